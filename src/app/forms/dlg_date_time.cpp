#include "app/forms/dlg_date_time.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/form_translator.h"

TdlgDateTime* dlgDateTime = nullptr;

namespace {

// One dialog, one flag: keeps the two controls from echoing each other.
bool bezig = false;

// Top of the calendar that holds the month name and the arrows, when the
// style gives no navigation bar to measure.
constexpr int kTitelHoogte = 40;

void HoudFilterAan(QObject* object, QObject* filter) {
  object->installEventFilter(filter);
  for (QObject* kind : object->children())
    if (kind->isWidgetType()) HoudFilterAan(kind, filter);
}

}  // namespace

TdlgDateTime::TdlgDateTime(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDateTime"));
  setWindowTitle(QStringLiteral("Kalender"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  Calender = new QCalendarWidget(this);
  Calender->setObjectName(QStringLiteral("Calender"));
  Calender->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  Calender->setGridVisible(false);

  DateTimePicker = new QDateEdit(this);
  DateTimePicker->setObjectName(QStringLiteral("DateTimePicker"));
  DateTimePicker->setCalendarPopup(false);  // up-down mode
  DateTimePicker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));

  // The picker under the calendar, edge to edge; the window is as large as
  // the two need in the current font.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  layout->addWidget(Calender);
  layout->addWidget(DateTimePicker);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Calender, &QCalendarWidget::selectionChanged, this, &TdlgDateTime::CalenderClick);
  connect(DateTimePicker, &QDateEdit::dateChanged, this, &TdlgDateTime::DateTimePickerChange);
  // Key preview and double clicks of both controls, children included.
  HoudFilterAan(Calender, this);
  HoudFilterAan(DateTimePicker, this);

  FormCreate();
}

void TdlgDateTime::FormCreate() {
  bezig = true;
  const QDate vandaag = QDate::currentDate();
  Calender->setSelectedDate(vandaag);
  DateTimePicker->setDate(vandaag);
  bezig = false;
}

void TdlgDateTime::CalenderClick() {
  if (bezig) return;
  bezig = true;
  DateTimePicker->setDate(Calender->selectedDate());
  bezig = false;
}

void TdlgDateTime::DateTimePickerChange() {
  if (bezig) return;
  bezig = true;
  Calender->setSelectedDate(DateTimePicker->date());
  bezig = false;
}

bool TdlgDateTime::IsTitelGebied(const QPoint& global_pos) const {
  QWidget* onder = QApplication::widgetAt(global_pos);
  if (!onder || (onder != Calender && !Calender->isAncestorOf(onder))) return false;
  const QPoint in_kalender = Calender->mapFromGlobal(global_pos);
  const QWidget* balk = Calender->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
  const int titel = balk && balk->isVisible() ? balk->geometry().bottom() + 1 : kTitelHoogte;
  return in_kalender.y() < titel;
}

void TdlgDateTime::CalenderDblClick(const QPoint& global_pos) {
  if (IsTitelGebied(global_pos)) return;
  done(QDialog::Accepted);
}

void TdlgDateTime::FormKeyPress(char key) {
  if (key == 13) CalenderDblClick(QCursor::pos());
}

bool TdlgDateTime::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
      const auto* muis = static_cast<QMouseEvent*>(event);
      if (muis->button() == Qt::LeftButton) CalenderDblClick(muis->globalPosition().toPoint());
      break;
    }
    case QEvent::KeyPress: {
      const auto* toets = static_cast<QKeyEvent*>(event);
      if (toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter) {
        FormKeyPress(13);
        return true;
      }
      break;
    }
    case QEvent::ChildAdded:
      // Controls may create their inner widgets late.
      if (auto* kind = static_cast<QChildEvent*>(event)->child(); kind && kind->isWidgetType())
        HoudFilterAan(kind, this);
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TdlgDateTime::changeEvent(QEvent* event) {
  // The language switch brings another locale: the date's order follows it.
  if (event->type() == QEvent::LocaleChange && DateTimePicker != nullptr)
    DateTimePicker->setDisplayFormat(locale().dateFormat(QLocale::LongFormat));
  QDialog::changeEvent(event);
}

void TdlgDateTime::showEvent(QShowEvent* event) {
  TranslateControl(this);
  QDialog::showEvent(event);
}

void TdlgDateTime::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
