// The words and number formats that Qt chooses follow the interface language,
// whatever the system's locale says: the date picker and the memory monitor
// shown offscreen under an English and a C locale.
#include "ui/taal_locale.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/dlg_date_time.h"
#include "app/forms/frm_memory.h"
#include "app/forms/frm_vensters.h"
#include "app/registry.h"
#include "app/translate.h"
#include "settings/configuratie.h"
#include "ui/registry.h"

namespace {

const QDate kDatum(2026, 12, 15);

class TaalLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    FrmVensters = &lijst_;
  }
  void TearDown() override {
    FrmVensters = nullptr;
    Vertaler.Clear();
    ZetSysteem(oud_);
  }
  // What a system of that locale gives a program that sets none.
  static void ZetSysteem(const QLocale& locale) {
    QLocale::setDefault(locale);
    QEvent verandering(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &verandering);
  }

  QLocale oud_;
  TFrmVensters lijst_;
};

// What the date picker shows of a date: the month above the calendar, the
// day names in the calendar's head row and the date in its edit field.
struct Kalender {
  std::string maand;
  std::vector<std::string> dagen;
  std::string veld;
};

Kalender Toon(TdlgDateTime& dlg, QDate datum) {
  dlg.Calender->setSelectedDate(datum);
  dlg.Calender->setCurrentPage(datum.year(), datum.month());
  QApplication::processEvents();
  Kalender k;
  const auto* knop =
      dlg.Calender->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  if (knop) k.maand = knop->text().toStdString();
  const auto* view =
      dlg.Calender->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  // Column 0 holds the week numbers.
  for (int kolom = 1; view && kolom <= 7; ++kolom)
    k.dagen.push_back(view->model()->index(0, kolom).data().toString().toStdString());
  k.veld = dlg.DateTimePicker->text().toStdString();
  return k;
}

const std::vector<std::string> kDutchDagen = {"ma", "di", "wo", "do", "vr", "za", "zo"};

// The figures of the monitor: digits in groups of three, split by sep.
QRegularExpression Groepen(QChar sep) {
  return QRegularExpression(QStringLiteral("^\\d{1,3}(\\%1\\d{3})+$").arg(sep));
}

TEST_F(TaalLocaleTest, WindowsSpeakDutchOnAnEnglishOrCSystem) {
  for (const QLocale& systeem : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
    SCOPED_TRACE(systeem.name().toStdString());
    ZetSysteem(systeem);
    ZetLocaleVoorTaal("nederlands");

    TdlgDateTime dlg;
    dlg.show();
    const Kalender k = Toon(dlg, kDatum);
    EXPECT_EQ(k.maand, "december");
    EXPECT_EQ(k.dagen, kDutchDagen);  // the week starts on Monday
    EXPECT_EQ(k.veld, "dinsdag 15 december 2026");

    TFrmMemory monitor;
    monitor.show();
    EXPECT_EQ(TFrmMemory::Scheiding(), '.');
    // A machine has more than a thousand bytes of memory.
    EXPECT_TRUE(Groepen('.').match(monitor.TotalFysical->text()).hasMatch())
        << monitor.TotalFysical->text().toStdString();
    monitor.hide();
  }
}

// What Qt words itself: the labels and buttons of its file dialog and the
// menu of a text field.
struct QtTeksten {
  std::string zoekIn, bestandsnaam, soort, openen;
  std::vector<std::string> menu;
};

QtTeksten LeesQtTeksten(const QString& beeld) {
  QtTeksten t;
  QFileDialog dlg(nullptr, QString(), QString(), QStringLiteral("Stamboom (*.hrdf)"));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.show();
  QApplication::processEvents();
  const auto label = [&](const char* naam) {
    const auto* l = dlg.findChild<QLabel*>(QString::fromLatin1(naam));
    return l ? l->text().toStdString() : std::string("?");
  };
  t.zoekIn = label("lookInLabel");
  t.bestandsnaam = label("fileNameLabel");
  t.soort = label("fileTypeLabel");
  if (const auto* knoppen = dlg.findChild<QDialogButtonBox*>()) {
    if (const QPushButton* open = knoppen->button(QDialogButtonBox::Open)) {
      t.openen = open->text().toStdString();
    }
  }
  dlg.resize(640, 420);
  QApplication::processEvents();
  const QString map = QStringLiteral(HELMROD_BINARY_DIR "/screenshots");
  EXPECT_TRUE(QDir().mkpath(map));
  EXPECT_TRUE(dlg.grab().save(map + "/" + beeld));
  dlg.hide();
  QLineEdit veld;
  veld.setText(QStringLiteral("Smit"));
  std::unique_ptr<QMenu> menu(veld.createStandardContextMenu());
  for (const QAction* a : menu->actions()) {
    if (!a->isSeparator()) t.menu.push_back(a->text().toStdString());
  }
  return t;
}

TEST_F(TaalLocaleTest, QtsOwnDialogsAndMenusSpeakTheInterfaceLanguageOnACSystem) {
  ZetSysteem(QLocale::c());
  ZetLocaleVoorTaal("nederlands");
  QtTeksten t = LeesQtTeksten(QStringLiteral("qt_bestandsdialoog_nl.png"));
  EXPECT_EQ(t.zoekIn, "Zoeken in:");
  EXPECT_EQ(t.bestandsnaam, "Bestands&naam:");
  EXPECT_EQ(t.soort, "Bestanden van type:");
  EXPECT_EQ(t.openen, "&Openen");
  ASSERT_FALSE(t.menu.empty());
  EXPECT_EQ(t.menu.front(), "&Ongedaan maken\tCtrl+Z");
  EXPECT_NE(std::find(t.menu.begin(), t.menu.end(), "Alles selecteren\tCtrl+A"), t.menu.end());

  ZetLocaleVoorTaal("english");
  t = LeesQtTeksten(QStringLiteral("qt_bestandsdialoog_en.png"));
  EXPECT_EQ(t.zoekIn, "Look in:");
  EXPECT_EQ(t.bestandsnaam, "File &name:");
  ASSERT_FALSE(t.menu.empty());
  EXPECT_EQ(t.menu.front(), "&Undo\tCtrl+Z");
  ZetLocaleVoorTaal("nederlands");
}

TEST_F(TaalLocaleTest, TheLanguageSwitchChangesTheOpenWindows) {
  ZetSysteem(QLocale::c());
  ZetLocaleVoorTaal("nederlands");
  TdlgDateTime dlg;
  dlg.show();
  TFrmMemory monitor;
  monitor.show();

  const std::string lang = HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/";
  lijst_.SwitchLanguage(lang + "english.atr", "");
  Kalender k = Toon(dlg, kDatum);
  EXPECT_EQ(k.maand, "December");
  EXPECT_EQ(k.dagen, std::vector<std::string>({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
  EXPECT_EQ(k.veld, "Tuesday, December 15, 2026");
  EXPECT_EQ(TFrmMemory::Scheiding(), ',');
  monitor.TimerTimer();
  EXPECT_TRUE(Groepen(',').match(monitor.TotalFysical->text()).hasMatch())
      << monitor.TotalFysical->text().toStdString();

  // Dutch has no language file of its own: the menu names one that is not there.
  lijst_.SwitchLanguage(lang + "nederlands.atr", "");
  k = Toon(dlg, kDatum);
  EXPECT_EQ(k.maand, "december");
  EXPECT_EQ(k.dagen, kDutchDagen);
  EXPECT_EQ(k.veld, "dinsdag 15 december 2026");
  monitor.TimerTimer();
  EXPECT_TRUE(Groepen('.').match(monitor.TotalFysical->text()).hasMatch())
      << monitor.TotalFysical->text().toStdString();
  monitor.hide();
}

TEST_F(TaalLocaleTest, StartUpTakesTheLanguageOfTheRegistry) {
  ZetSysteem(QLocale::c());
  GeheugenRegister leeg;
  EXPECT_EQ(GekozenTaal(leeg), "nederlands");

  // The registry file of this run lies in the test's own config folder.
  {
    IniRegister reg(IniRegister::StandaardPad());
    ASSERT_TRUE(reg.WriteString(kHelmrodKey, "Language", "English"));
    EXPECT_EQ(GekozenTaal(reg), "English");
  }
  ZetStartLocale();
  EXPECT_EQ(QLocale().language(), QLocale::English);

  {
    IniRegister reg(IniRegister::StandaardPad());
    ASSERT_TRUE(reg.DeleteKey(kHelmrodKey));
  }
  ZetStartLocale();
  EXPECT_EQ(QLocale(), QLocale(QLocale::Dutch, QLocale::Netherlands));
}

}  // namespace
