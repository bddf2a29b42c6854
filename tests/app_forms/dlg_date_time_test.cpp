/*
 * Drives the real calendar dialog by sending Qt events to its widgets and checks when it closes.
 * The month calendar and the date field must hold the same date, whichever of the two is changed.
 * A double-click or Enter accepts the dialog, except on the title area of the calendar with its
 * month arrows. The fixture opens a fresh dialog for each test, and events are delivered directly,
 * so their effect can be checked on the next line.
 */
#include "app/forms/dlg_date_time.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

namespace {

class DlgDateTimeTest : public ::testing::Test {
 protected:
  // open() does not wait for the dialog to close, so events are processed for up to 20 rounds
  // until it is visible. A failed ASSERT here keeps the test body from running against a dialog
  // that is not up.
  void SetUp() override {
    dlg_ = std::make_unique<TdlgDateTime>();
    dlg_->move(200, 150);
    dlg_->open();
    for (int i = 0; i < 20 && !dlg_->isVisible(); ++i) QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(dlg_->isVisible());
  }

  // Finds an inner widget of the calendar by the object name that Qt itself gives it. That name is
  // internal to Qt, so the result can be null and the tests check it before use.
  QWidget* Navigatie() const {
    return dlg_->Calender->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
  }
  // Item views receive their mouse events on the viewport, so that is returned instead of the
  // table.
  QWidget* Dagen() const {
    auto* view = dlg_->Calender->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    return view ? view->viewport() : nullptr;
  }

  // Sends the double-click alone, without the press and release that a real mouse gives before it.
  // sendEvent returns after the widget has handled it.
  static void DubbelKlik(QWidget* widget, QPoint lokaal) {
    const QPoint globaal = widget->mapToGlobal(lokaal);
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(lokaal), QPointF(globaal),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  static void Enter(QWidget* widget) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &event);
  }

  std::unique_ptr<TdlgDateTime> dlg_;
};

TEST_F(DlgDateTimeTest, StartsOnTodayWithWeekNumbers) {
  EXPECT_EQ(dlg_->windowTitle(), QStringLiteral("Kalender"));
  EXPECT_EQ(dlg_->Calender->selectedDate(), QDate::currentDate());
  EXPECT_EQ(dlg_->DateTimePicker->date(), QDate::currentDate());
  EXPECT_EQ(dlg_->Calender->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
  EXPECT_FALSE(dlg_->DateTimePicker->calendarPopup());
  EXPECT_LT(dlg_->Calender->geometry().bottom(), dlg_->DateTimePicker->geometry().top());
}

TEST_F(DlgDateTimeTest, ControlsFollowEachOtherWithoutEchoes) {
  // Counting the signals shows that the update from one control to the other does not bounce back:
  // a change on either side gives one signal from both.
  int picker = 0;
  int kalender = 0;
  QObject::connect(dlg_->DateTimePicker, &QDateEdit::dateChanged, [&picker] { ++picker; });
  QObject::connect(dlg_->Calender, &QCalendarWidget::selectionChanged, [&kalender] { ++kalender; });

  dlg_->DateTimePicker->setDate(QDate(1900, 6, 5));
  EXPECT_EQ(dlg_->Calender->selectedDate(), QDate(1900, 6, 5));
  EXPECT_EQ(picker, 1);
  EXPECT_EQ(kalender, 1);

  dlg_->Calender->setSelectedDate(QDate(1820, 12, 31));
  EXPECT_EQ(dlg_->DateTimePicker->date(), QDate(1820, 12, 31));
  EXPECT_EQ(picker, 2);
  EXPECT_EQ(kalender, 2);
}

TEST_F(DlgDateTimeTest, DoubleClickOnADayCloses) {
  ASSERT_NE(Dagen(), nullptr);
  dlg_->Calender->setSelectedDate(QDate(2001, 2, 14));
  DubbelKlik(Dagen(), Dagen()->rect().center());
  EXPECT_FALSE(dlg_->isVisible());
  EXPECT_EQ(dlg_->result(), QDialog::Accepted);
  // The date stays for the next use.
  EXPECT_EQ(dlg_->DateTimePicker->date(), QDate(2001, 2, 14));
}

TEST_F(DlgDateTimeTest, DoubleClickOnTheTitleAreaDoesNotClose) {
  QWidget* balk = Navigatie();
  ASSERT_NE(balk, nullptr);
  // The single visibility check at the end covers this double-click and the one on the arrow, as a
  // closed dialog stays closed.
  DubbelKlik(balk, balk->rect().center());
  // The arrows turn the month and leave the dialog open.
  auto* terug = dlg_->Calender->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
  ASSERT_NE(terug, nullptr);
  DubbelKlik(terug, terug->rect().center());
  EXPECT_TRUE(dlg_->isVisible());
}

TEST_F(DlgDateTimeTest, DoubleClickOnThePickerCloses) {
  DubbelKlik(dlg_->DateTimePicker, dlg_->DateTimePicker->rect().center());
  EXPECT_FALSE(dlg_->isVisible());
  EXPECT_EQ(dlg_->result(), QDialog::Accepted);
}

TEST_F(DlgDateTimeTest, EnterClosesUnlessTheCursorIsOnTheTitleArea) {
  QWidget* balk = Navigatie();
  ASSERT_NE(balk, nullptr);
  const QPoint titel = balk->mapToGlobal(balk->rect().center());
  QCursor::setPos(titel);
  // The position is read back because some platforms ignore setPos; without it neither half of the
  // test would mean anything.
  if (QCursor::pos() != titel) GTEST_SKIP() << "this platform cannot place the cursor";
  // Both key presses go to the date field, so the difference in outcome comes from the cursor
  // position alone.
  Enter(dlg_->DateTimePicker);
  EXPECT_TRUE(dlg_->isVisible());

  QCursor::setPos(Dagen()->mapToGlobal(Dagen()->rect().center()));
  Enter(dlg_->DateTimePicker);
  EXPECT_FALSE(dlg_->isVisible());
  EXPECT_EQ(dlg_->result(), QDialog::Accepted);
}

}  // namespace
