// Every window that exists, shown offscreen at the default font and at half
// again its size: no caption may be wider or taller than its widget, stick
// out of what holds it or lie under a neighbour, and no filled field may hide
// the start of its text (fixtures/afgekapt.h). The pictures are saved under
// the build folder (screenshots/indeling) for a look by eye.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <functional>
#include <memory>
#include <optional>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/forms/dlg_date_time.h"
#include "app/forms/dlg_question.h"
#include "app/forms/frm_about.h"
#include "app/forms/frm_log.h"
#include "app/forms/frm_memory.h"
#include "app/forms/frm_progressbar.h"
#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "app_forms/lange_namen.h"
#include "fixtures/afgekapt.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/tekst_ruimte.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/frm_groep.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/forms/bestand_niet_in_voorkeur.h"
#include "model/forms/frm_foto_viewer.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/forms/bestandsherstel.h"
#include "store/forms/dlg_backup.h"
#include "store/forms/dlg_close.h"
#include "store/forms/dlg_restore.h"
#include "store/forms/dlg_save.h"
#include "ui/gauge.h"
#include "ui/html_cell.h"
#include "ui/html_grid.h"
#include "ui/qt_dispatcher.h"

namespace {

using fixtures::Afgekapt;

// One case of the caption test. The name becomes part of the picture's file name, so two entries
// with the same name would overwrite each other's picture. The builder runs once for each font
// scale, which lays the widget out under the font in force at that moment, and hands ownership to
// the caller.
struct Venster {
  const char* naam;
  std::function<std::unique_ptr<QWidget>()> toon;  // builds it with realistic texts and shows it
};

// Takes over a window of its own type and hands it back as a plain QWidget, so builders of
// different windows fit one table. The later delete through QWidget is sound because its
// destructor is virtual.
template <class T>
std::unique_ptr<QWidget> Getoond(std::unique_ptr<T> w) {
  w->show();
  return w;
}

// The two flags pick the dialog's use: in the table below (false, false) is a new tree, (true,
// false) a restore and (false, true) a save under another name. They are set before UpdateLayout,
// and the dialog is shown only after it.
std::unique_ptr<QWidget> Locatie(bool boom_vak, bool enkel) {
  auto dlg = std::make_unique<TDlgRestore>();
  dlg->stamboomPad = "/home/gebruiker/Documenten/Helmrod/Stambomen/familie.hrdf";
  dlg->toonStamboomVak = boom_vak;
  dlg->enkelBestand = enkel;
  dlg->UpdateLayout();
  return Getoond(std::move(dlg));
}

// The text is read as Latin-1, one byte to a character, so a literal with UTF-8 letters beyond
// ASCII would come out garbled.
std::unique_ptr<QWidget> Vraag(VraagSoort soort, int32_t onthoud, const char* tekst) {
  auto dlg = std::make_unique<TdlgQuestion>();
  dlg->soort = static_cast<int32_t>(soort);
  dlg->onthoudModus = onthoud;
  dlg->setWindowTitle(QStringLiteral("Vraag"));
  dlg->memContent->setPlainText(QString::fromLatin1(tekst));
  return Getoond(std::move(dlg));
}

// The main window as with a tree open, on one of its pages.
std::unique_ptr<QWidget> Hoofdvenster(int pagina) {
  auto w = std::make_unique<TFrmPersoon>();
  w->PnlLinks->show();
  w->PnlRechts->show();
  // Made visible before it is made current, so that a page whose tab is hidden can be pictured
  // too.
  w->PageMain->setTabVisible(pagina, true);
  w->PageMain->setCurrentIndex(pagina);
  // Takes the larger of hint and minimum for width and height apart: a hint of 1100x600 gives
  // 1100x720. A larger font can thus widen the window but never leaves it smaller than 1024x720.
  w->resize(w->sizeHint().expandedTo(QSize(1024, 720)));
  return Getoond(std::move(w));
}

// The table is built once, on the first call, but holds only builders. No widget exists until one
// is called, so both font scales can share the table.
const std::vector<Venster>& Vensters() {
  static const std::vector<Venster> vensters = {
      {"locatie_nieuw", [] { return Locatie(false, false); }},
      {"locatie_terugzetten", [] { return Locatie(true, false); }},
      {"locatie_opslaan_als", [] { return Locatie(false, true); }},
      {"over", [] { return Getoond(std::make_unique<TFrmAbout>()); }},
      {"datumkiezer", [] { return Getoond(std::make_unique<TdlgDateTime>()); }},
      {"vraag", [] { return Vraag(VraagSoort::Vraag, kAltijdJa, "Wijzigingen opslaan?"); }},
      {"fout",
       [] {
         return Vraag(VraagSoort::Fout, kGeenOnthouden,
                      "Padnaam is te lang: /home/gebruiker/boom.hrdf");
       }},
      {"geheugenmonitor", [] { return Getoond(std::make_unique<TFrmMemory>()); }},
      {"vensterlijst",
       [] {
         auto lijst = std::make_unique<TFrmVensters>();
         // The list enters itself, so it has a row to show. The raw pointer stays good after the
         // move below, which passes on ownership and leaves the object where it is.
         lijst->AddVenster(lijst.get(), kVensterHoofd);
         return Getoond(std::move(lijst));
       }},
      {"log", [] { return Getoond(std::make_unique<TFrmLog>()); }},
      {"voortgang", [] { return Getoond(std::make_unique<TfrmProgressbar>()); }},
      {"bestand_niet_in_voorkeur",
       [] { return Getoond(std::make_unique<TBestandNietInVoorkeur>()); }},
      {"fotoviewer", [] { return Getoond(std::make_unique<TFrmFotoViewer>()); }},
      {"bestandsherstel", [] { return Getoond(std::make_unique<TBestandsherstel>()); }},
      {"veiligheidskopie", [] { return Getoond(std::make_unique<TDlgBackup>()); }},
      {"sluiten", [] { return Getoond(std::make_unique<TDlgClose>()); }},
      {"opslaan", [] { return Getoond(std::make_unique<TDlgSave>()); }},
      {"hoofdvenster_persoon", [] { return Hoofdvenster(0); }},
      {"hoofdvenster_geboorte", [] { return Hoofdvenster(1); }},
      {"hoofdvenster_huwelijk", [] { return Hoofdvenster(2); }},
      {"hoofdvenster_overlijden", [] { return Hoofdvenster(3); }},
      {"hoofdvenster_feiten", [] { return Hoofdvenster(4); }},
      {"hoofdvenster_verwanten", [] { return Hoofdvenster(5); }},
      {"hoofdvenster_groepen", [] { return Hoofdvenster(6); }},
      {"hoofdvenster_diversen", [] { return Hoofdvenster(7); }},
      {"hoofdvenster_debug", [] { return Hoofdvenster(8); }},
      {"hoofdvenster_online", [] { return Hoofdvenster(9); }},
      {"hoofdvenster_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<HoofdvensterLangeNamen>(); }},
      {"hoofdvenster_na_herstart", HoofdvensterNaHerstart},
      {"hoofdvenster_lange_namen_verwanten",
       []() -> std::unique_ptr<QWidget> {
         // No remembered preferences, and page 5, the same page that hoofdvenster_verwanten shows
         // with short texts.
         return std::make_unique<HoofdvensterLangeNamen>(nullptr, 5);
       }},
      {"personenlijst_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<PersonenlijstLangeNamen>(); }},
      {"groepen_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<GroepenLangeNamen>(); }},
      {"groepeigenschappen_lange_namen",
       []() -> std::unique_ptr<QWidget> {
         return std::make_unique<GroepeigenschappenLangeNamen>();
       }},
  };
  return vensters;
}

class VensterIndelingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are global and outlive a test, so each test starts from empty ones instead of
    // what an earlier test left.
    Configuratie = CONFIGURATIE_REC{};
    ProgrammaVersie = "versie 4.2.1";
  }
  void TearDown() override { ProgrammaVersie.clear(); }

  EigenDocumenten documenten_;  // the memory monitor keeps its log there
};

TEST_F(VensterIndelingTest, NoCaptionIsCutOffAtTheDefaultFontOrHalfAgainAsLarge) {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots/indeling";
  ASSERT_TRUE(QDir().mkpath(map));
  const QFont standaard = QApplication::font();
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    {
      // Has a block of its own, so that its destructor has run before the font is compared below.
      // A font left enlarged would spoil the next scale and later tests.
      const Lettergrootte letters(schaal);
      for (const Venster& v : Vensters()) {
        SCOPED_TRACE(std::string(v.naam) + " at " + achtervoegsel + "%");
        const std::unique_ptr<QWidget> venster = v.toon();
        // Laying out a window can post new events, so a few rounds let it settle before it is
        // pictured and measured.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(venster->grab().save(map + "/" + v.naam + "_" + achtervoegsel + ".png"));
        // A fault is recorded without ending the test, so one run reports the faults of all
        // windows at both scales.
        for (const QString& fout : Afgekapt(*venster)) ADD_FAILURE() << fout.toStdString();
      }
    }
    EXPECT_EQ(QApplication::font(), standaard);
  }
}


// A desktop's style that shortens tab titles with "..." where it may and
// would rather not scroll the tabs.
class ElidendeStijl : public QProxyStyle {
 public:
  // The base style is passed by name, which gives the proxy an instance of its own. Passing
  // QApplication::style() itself would hand over ownership, and the application's style would be
  // deleted along with this one.
  ElidendeStijl() : QProxyStyle(QApplication::style()->name()) {}
  int styleHint(StyleHint hint, const QStyleOption* optie, const QWidget* widget,
                QStyleHintReturn* terug) const override {
    // These two answers reach a tab bar that has not set its elide mode or scroll buttons itself.
    // One that has set them keeps its titles whole under this style.
    if (hint == SH_TabBar_ElideMode) return Qt::ElideRight;
    if (hint == SH_TabBar_PreferNoArrows) return 1;
    return QProxyStyle::styleHint(hint, optie, widget, terug);
  }
};

// The main window on a 1280x1024 screen at 100 % and at one and a half
// times (QT_SCALE_FACTOR=1.5 leaves 853x682 of the program's own pixels,
// the fonts as they are): fitted to the screen with its frame, it must fit
// and show every tab's title, status field and caption whole, on each page,
// at the first start and after a restart, also where the style would
// shorten tab titles.
TEST_F(VensterIndelingTest, TheMainWindowFitsA1280By1024ScreenAtOneAndAHalfTimes) {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots/indeling";
  ASSERT_TRUE(QDir().mkpath(map));
  const QMargins frame(4, 28, 4, 4);  // a window manager's title bar and border
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    // Rounded down, so the room is never larger than the screen. The frame takes 8 from the width
    // and 32 from the height, which leaves 1272x992 at 100 % and 845x650 at 150 %.
    const QSize ruimte =
        QSize(qFloor(1280 / schaal), qFloor(1024 / schaal)).shrunkBy(frame);
    for (const bool herstart : {false, true}) {
      // Stays empty at the first start, and the window then gets a null pointer for its
      // preferences.
      std::optional<VOORKEUR_REC> onthouden;
      if (herstart) {
        // Stands for the run before the restart. It is gone at the end of this block, before the
        // windows that start from its preferences are built.
        HoofdvensterLangeNamen eerste;
        eerste.resize(ruimte);
        QApplication::processEvents();
        onthouden = Configuratie.Voorkeur;
        // Index 3 holds the width and index 2 the height. Both are read back from the window, as
        // its minimum size may have made it larger than the size asked for.
        onthouden->VensterPositie[3] = eerste.width();
        onthouden->VensterPositie[2] = eerste.height();
      }
      for (int pagina = 0; pagina < 8; ++pagina) {
        const std::string naam = std::string("hoofdvenster_1280x1024_") + achtervoegsel +
                                 (herstart ? "_herstart_" : "_") + std::to_string(pagina);
        SCOPED_TRACE(naam);
        // Declared before the window, so that it is destroyed after it: setStyle takes no
        // ownership, and the tab bars use this style until they go.
        ElidendeStijl stijl;
        HoofdvensterLangeNamen w(onthouden ? &*onthouden : nullptr, pagina);
        for (QTabBar* tabs : w.findChildren<QTabBar*>()) tabs->setStyle(&stijl);
        w.resize(ruimte);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(map + "/" + QString::fromStdString(naam) + ".png"));
        // A window does not shrink below its minimum size, so a resize to the room that leaves it
        // larger means it does not fit. The message then tells how much it needs.
        EXPECT_LE(w.width(), ruimte.width()) << "needs " << w.minimumSizeHint().width();
        EXPECT_LE(w.height(), ruimte.height()) << "needs " << w.minimumSizeHint().height();
        for (const QString& fout : Afgekapt(w)) ADD_FAILURE() << fout.toStdString();
      }
    }
  }
}

}  // namespace
