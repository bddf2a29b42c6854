// The main window as the constructor builds it, offscreen: its control tree,
// grids, symbol pictures, toolbar layout and diagnostics-only parts, in the
// three states of no tree, an empty tree and the family.
#include "mainwin/forms/frm_persoon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <set>

#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/registry.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/html_grid.h"
#include "ui/html_grid_sink.h"
#include "ui/symbool_beelden.h"

namespace {

// A registry that notes every key it is asked about.
class TellendRegister : public Register {
 public:
  std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) override {
    sleutels.insert(key);
    return echt.ReadDword(key, name);
  }
  bool WriteDword(const std::string& key, const std::string& name, uint32_t value) override {
    sleutels.insert(key);
    return echt.WriteDword(key, name, value);
  }
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override {
    sleutels.insert(key);
    return echt.ReadString(key, name);
  }
  bool WriteString(const std::string& key, const std::string& name,
                   const std::string& value) override {
    sleutels.insert(key);
    return echt.WriteString(key, name, value);
  }
  bool DeleteKey(const std::string& key) override {
    sleutels.insert(key);
    return echt.DeleteKey(key);
  }
  GeheugenRegister echt;
  std::set<std::string> sleutels;
};

class FrmPersoonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SymboolBitmapsGeladen = true;
    SetRegister(&register_);
  }
  void TearDown() override {
    SetRegister(nullptr);
    delete FrmLog;
    FrmLog = nullptr;
    DebugModus = GeheugenModus = MatchModus = false;
  }

  static QString Map() {
    const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(QDir().mkpath(map));
    return map;
  }

  TellendRegister register_;
};

// Who holds whom: each control lies inside the pane, dock or page the form
// puts it on.
TEST_F(FrmPersoonTest, EveryControlLiesWhereTheFormPutsIt) {
  TFrmPersoon w;
  const std::pair<const char*, const char*> binnen[] = {
      {"PnlLinks", "Splitter2"},
      {"PnlRechts", "Splitter2"},
      {"mdPersoon", "PnlLinks"},
      {"dchGezin", "mdPersoon"},
      {"dckOuder", "mdPersoon"},
      {"dckKind", "mdPersoon"},
      {"dckPartner", "mdPersoon"},
      {"dckPersoon", "mdPersoon"},
      {"_SURN", "dckPersoon"},
      {"_BURIPLAC", "dckPersoon"},
      {"LblMatchCount", "ButOnlineResult"},
      {"ButOnlineResult", "Panel1"},
      {"GrdRelatie", "dckPartner"},
      {"GrdKind", "dckKind"},
      {"GrdOuders", "dckOuder"},
      {"GrdGezin", "dchGezin"},
      {"GrdLevensloop", "pnlChronologie"},
      {"pnlChronologie", "dckChronologie"},
      {"pnlMateriaal", "dckChronologie"},
      {"TrackBarFoto", "pnlMateriaal"},
      {"_PHOTPRIV", "PnlKnoppen"},
      {"_NOTE", "dckPersoonNotitie"},
      {"GrdGetuigen", "dckGeboorteGetuigen"},
      {"_STIL", "dckGeboorteGeboorte"},
      {"_BIRRDATE", "dckGeboorteAangifte"},
      {"_BAPTDATE2", "dckGeboorteDoop"},
      {"_BIRTNOTE", "dckGeboorteNotitie"},
      {"GrdHuwGetuigen", "dckHuwelijkGetuigen"},
      {"_MARLDATE", "TabTHHOndertrouw"},
      {"_MARCPLAC", "TabTHHKHuwelijk"},
      {"_DIVREG", "pnlBeeindiging"},
      {"pnlBeeindiging", "TabTHHOntbintenis"},
      {"chkKinderloos", "PnlTabHuwelijk"},
      {"_RELANOTE", "dckHuwelijkNotitie"},
      {"GrdOvlGetuigen", "dckOverlijdenGetuigen"},
      {"_BURIPLAC2", "dckOverlijdenBegrafenis"},
      {"_DEARSOUR", "dckOverlijdenAangifte"},
      {"_DEAT", "dckOverlijdenOverlijden"},
      {"_DEATNOTE", "dckOverlijdenNotitie"},
      {"GrdWasGetuige", "dckFeitGetuige"},
      {"GrdFeit", "dckFeitFeit"},
      {"GrdVerwanten", "Panel3"},
      {"Panel3", "dckVerwanten"},
      {"dckVerwanten", "mdVerwanten"},
      {"GrdVerwantenLeft", "dckVerwantschapLeft"},
      {"GrdVerwantenRight", "dckVerwantschapRight"},
      {"dckVerwantschapLeft", "mdVerwantschapslijn"},
      {"mdVerwantschapslijn", "dckVerwantschapslijn"},
      {"GrdGroep", "dckGroep"},
      {"GrdGroepPersonen", "dckGroepPersonen"},
      {"_PERMNOTE", "TabDiversen"},
      {"LblMemoToestemming", "TabDiversen"},
      {"LblUitzoeken", "TabDiversen"},
      {"LblPresentatie", "TabDiversen"},
      {"_INQUVAR3CAT", "TabDiversen"},
      {"DebugMemo", "TabDebug"},
      {"ListResult", "PnlOnlineInformatieClient"},
      {"EdtCallNext", "PnlOnlineTop"},
      {"pbStatus", "StatusBar"},
  };
  for (const auto& [naam, ouder] : binnen) {
    SCOPED_TRACE(naam);
    const QWidget* kind = w.findChild<QWidget*>(QString::fromLatin1(naam));
    ASSERT_NE(kind, nullptr);
    const QWidget* bij = kind->parentWidget();
    while (bij != nullptr && bij->objectName() != QLatin1String(ouder)) bij = bij->parentWidget();
    EXPECT_NE(bij, nullptr) << "not inside " << ouder;
  }

  // The ten pages in their order, with their captions.
  const std::pair<const char*, const char*> paginas[] = {
      {"TabPersoon", "Persoon"},       {"TabGeboorte", "Geboorte"},
      {"TabPersHuwelijk", "Huwelijk"}, {"TabOverlijden", "Overlijden"},
      {"TabFeit", "Feiten"},           {"TabSheet1", "Verwanten"},
      {"TabGroep", "Groepen"},         {"TabDiversen", "Diversen"},
      {"TabDebug", "DEBUG"},           {"TabOnlineInformatie", "Online informatie"},
  };
  ASSERT_EQ(w.PageMain->count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(w.PageMain->widget(i)->objectName().toStdString(), paginas[i].first);
    EXPECT_EQ(w.PageMain->tabText(i).toStdString(), paginas[i].second);
  }

  // The left pane's docks with their captions and popups.
  const std::pair<QDockWidget*, const char*> docks[] = {{w.dchGezin, "Gezin"},
                                                        {w.dckOuder, "Ouders"},
                                                        {w.dckKind, "Kinderen"},
                                                        {w.dckPartner, "Partner"},
                                                        {w.dckPersoon, "Persoon"}};
  for (const auto& [dock, titel] : docks) {
    EXPECT_EQ(dock->windowTitle().toStdString(), titel);
    EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetFloatable) << titel;
  }
  EXPECT_EQ(w.dckKind->toolTip().toStdString(),
            "Gebruik rechter muisknop voor toevoegen en verwijderen van kind");
  EXPECT_EQ(w.dckKind->property(kHintIcoonProperty).toInt(), 3);

  // Nine toolbars, each button on its own bar.
  const std::pair<QToolBar*, std::vector<const char*>> balken[] = {
      {w.TBOverzicht,
       {"ButRapporten", "ButPrnKwartier", "ButPrnGKwartier", "ButPrnPersoon", "ButPreview",
        "ButPrnGGenealogie"}},
      {w.TBFamilie,
       {"ButGotoVader", "ButGotoMoeder", "ButGotoGezin", "ButGotoPartner", "ButGotoKind"}},
      {w.TBBestand, {"ButNew", "ButOpen", "butBestandBewaren"}},
      {w.TBHelp, {"ButHelp"}},
      {w.TBGoto, {"ButPrev", "ButHome", "ButNext"}},
      {w.TBVenster, {"ButIndex", "ButGroep", "Butkalender", "ButVerwantschap"}},
      {w.TBPersoon, {"ButNieuwPersoon", "ButVerwijderPersoon"}},
      {w.TBExtra, {"ButVeiligheidskopie", "ButInstellingen"}},
      {w.TBZoek, {"ButZoek"}},
  };
  EXPECT_EQ(w.findChildren<QToolBar*>().size(), 9);
  for (const auto& [balk, knoppen] : balken) {
    for (const char* knop : knoppen) {
      const auto* b = balk->findChild<QToolButton*>(QString::fromLatin1(knop));
      ASSERT_NE(b, nullptr) << knop;
      EXPECT_FALSE(b->icon().isNull()) << knop << " shows nothing";
      EXPECT_FALSE(b->toolTip().isEmpty()) << knop;
    }
  }

  // Seven status panels and the gauge.
  for (int i = 0; i < 7; ++i) EXPECT_NE(w.StatusPanel(i), nullptr) << i;
  EXPECT_EQ(w.StatusPanel(7), nullptr);
  EXPECT_EQ(w.pbStatus->parentWidget(), w.statusBar());
}

// Every data control carries its tag as name and is found by it; memos hold
// person data that the translator must leave alone.
TEST_F(FrmPersoonTest, DataControlsAreFoundByTheirTag) {
  TFrmPersoon w;
  const char* const tags[] = {
      "_CODE",     "_SURN",     "_NAMEFIRS",  "_NAMEPREF",    "_NAMENICK",    "_BIRTDATE",
      "_BIRTPLAC", "_BAPTDATE", "_BAPTPLAC",  "_DEATDATE",    "_DEATPLAC",    "_BURIDATE",
      "_BURIPLAC", "_SEX",      "_AGE",       "_NOTE",        "_PHOTTITL",    "_PHOTPRIV",
      "_BIRTNOTE", "_BIRTTIME", "_BIRTLENG",  "_BIRTWEIG",    "_STIL",        "_BIRTSOUR",
      "_BIRRDATE", "_BIRRSOUR", "_BAPTDATE2", "_BAPTPLAC2",   "_BAPTSOUR",    "_RELANOTE",
      "_RELASTAR", "_RELAPLAC", "_RELASOUR",  "_MARLDATE",    "_MARLPLAC",    "_MARLSOUR",
      "_MARCDATE", "_MARCPLAC", "_MARCSOUR",  "_DIVREAS",     "_DIVDATE",     "_DIVPLAC",
      "_DIVSOUR",  "_DIVREG",   "_DIVSPOK",   "_DEATNOTE",    "_BURIDATE2",   "_BURIPLAC2",
      "_BURISOUR", "_DEARDATE", "_DEARSOUR",  "_DEATCAUS",    "_DEATTIME",    "_DEATSOUR",
      "_DEAT",     "_PRIVREAS", "_PRIV",      "_PERMCHCK",    "_PERSUNDE",    "_PERSITAL",
      "_PERSBOLD", "_PERSCOLO", "_INQUBIRT",  "_INQURELA",    "_INQUDEAT",    "_INQUCHIL",
      "_INQUVAR1", "_INQUVAR2", "_INQUVAR3",  "_INQUVAR1CAT", "_INQUVAR2CAT", "_INQUVAR3CAT",
      "_EXCLVERI", "_PERMNOTE",
  };
  EXPECT_EQ(w.DataVelden().size(), std::size(tags));
  for (const char* tag : tags) {
    QWidget* veld = w.DataVeld(QString::fromLatin1(tag));
    ASSERT_NE(veld, nullptr) << tag;
    EXPECT_EQ(veld->objectName().toStdString(), tag);
    EXPECT_EQ(w.findChildren<QWidget*>(QString::fromLatin1(tag)).size(), 1) << tag;
  }
  EXPECT_EQ(w.DataVeld(QStringLiteral("_GEEN")), nullptr);
  ASSERT_NE(w.findChild<QRadioButton*>(QStringLiteral("_DIVSPOK")), nullptr);

  // A note that happens to be a word of the translation table stays as
  // the person wrote it.
  Translate tabel;
  ASSERT_TRUE(tabel.LoadTekst("\"Notitie\" \"Note\"\r\n", "", "x.atr"));
  auto* notitie = static_cast<QPlainTextEdit*>(w.DataVeld(QStringLiteral("_NOTE")));
  notitie->setPlainText(QStringLiteral("Notitie"));
  TranslateControl(&w, tabel);
  EXPECT_EQ(notitie->toPlainText(), QStringLiteral("Notitie"));
  EXPECT_EQ(w.LblMemoToestemming->text(), QStringLiteral("Note"));
}

// The grids: fifteen, each with its own header row, columns, hint and
// status-bar icon on top of the common style.
TEST_F(FrmPersoonTest, TheFifteenGridsHaveTheirOwnSettings) {
  TFrmPersoon w;
  struct Verwacht {
    HtmlGrid* grid;
    int kop;
    int kolommen;
    const char* hint;
    int icoon;
  };
  const char* getuige = "Gebruik rechter muisknop voor het (ont)koppelen van getuige";
  const Verwacht grids[] = {
      {w.GrdLevensloop, 1, 2, "", 2},
      {w.GrdVerwanten, 1, 2, "", 2},
      {w.GrdVerwantenLeft, 1, 2, "", 2},
      {w.GrdVerwantenRight, 1, 2, "", 2},
      {w.GrdGroep, 0, 1, "Gebruik rechter muisknop voor groepopties", 7},
      {w.GrdGroepPersonen, 0, 1, "", 2},
      {w.GrdKind, 0, 1, "Gebruik rechter muisknop voor het (ont)koppelen van kind", 3},
      {w.GrdOuders, 0, 1, "Gebruik rechter muisknop voor het (ont)koppelen van ouder", 3},
      {w.GrdGezin, 0, 1, "", 2},
      {w.GrdGetuigen, 0, 1, getuige, 3},
      {w.GrdHuwGetuigen, 0, 1, getuige, 3},
      {w.GrdOvlGetuigen, 0, 1, getuige, 3},
      {w.GrdWasGetuige, 0, 1, "", 2},
      {w.GrdFeit, 1, 4, "Gebruik rechter muisknop voor toevoegen, wijzigen of verwijderen van feit",
       4},
      {w.GrdRelatie, 0, 1, "Gebruik rechter muisknop voor het (ont)koppelen van partner", 3},
  };
  EXPECT_EQ(w.findChildren<HtmlGrid*>().size(), std::size(grids));
  for (const Verwacht& v : grids) {
    ASSERT_NE(v.grid, nullptr);
    SCOPED_TRACE(v.grid->objectName().toStdString());
    EXPECT_EQ(v.grid->FixedRows(), v.kop);
    EXPECT_EQ(v.grid->RowCount(), v.kop + 1);
    EXPECT_EQ(v.grid->ColCount(), v.kolommen);
    EXPECT_EQ(v.grid->toolTip().toStdString(), v.hint);
    EXPECT_EQ(v.grid->property(kHintIcoonProperty).toInt(), v.icoon);
    EXPECT_EQ(v.grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(v.grid->selectionBehavior(), QAbstractItemView::SelectRows);
  }
  // With a grid's popup, a right click reaches the popup of that name (none
  // until the menus exist).
  EXPECT_EQ(w.GrdKind->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_EQ(w.GrdGezin->contextMenuPolicy(), Qt::DefaultContextMenu);
}

// The right kinship line shows its cells through the left line's handler,
// which tells the two apart by Tag.
TEST_F(FrmPersoonTest, TheRightKinshipLineUsesTheLeftLinesHandlerWithTagOne) {
  fixtures::Familie familie;
  TFrmPersoon w;
  EXPECT_EQ(ControlTag(w.GrdVerwantenLeft), 0);
  EXPECT_EQ(ControlTag(w.GrdVerwantenRight), 1);
  w.OpenStamboom = &familie.Boom();
  w.LijnLinks = AscentList(&familie.Boom(), fixtures::Familie::kTom, 2);    // up to his father
  w.LijnRechts = AscentList(&familie.Boom(), fixtures::Familie::kLisa, 3);  // up to her mother
  EXPECT_EQ(w.GrdVerwantenLeft->CelTekst(0, 1).toStdString(), "<b><FONT>2</b></FONT>");
  EXPECT_EQ(w.GrdVerwantenRight->CelTekst(0, 1).toStdString(), "<b><FONT>3</b></FONT>");
  w.OpenStamboom = nullptr;
}

// The shipped files are numbered: each meaning the summary or the settings
// dialog shows lies under the number they read it by, every meaning has a
// picture of its own, and the summary's slots hold the files 0 to 14.
TEST_F(FrmPersoonTest, EveryMeaningHasItsOwnShippedPicture) {
  const std::string map = platform::ProgramDataFolder();
  const std::pair<int, Symbool> genummerd[] = {{0, Symbool::Zeker},
                                               {1, Symbool::Waarschijnlijk},
                                               {2, Symbool::Twijfelachtig},
                                               {3, Symbool::Onbetrouwbaar},
                                               {4, Symbool::Vrouw},
                                               {5, Symbool::Man},
                                               {6, Symbool::GeslachtOnbekend},
                                               {8, Symbool::Notities},
                                               {10, Symbool::Materiaal},
                                               {11, Symbool::Feiten},
                                               {12, Symbool::Uitzoekpunten},
                                               {19, Symbool::Uitgesloten}};
  for (const auto& [n, s] : genummerd) {
    SCOPED_TRACE(n);
    const QImage bestand(
        QString::fromStdString(map + "/Helmrod bestanden/" + std::to_string(n) + ".bmp"));
    ASSERT_EQ(bestand.size(), QSize(13, 13));
    const QImage beeld = LaadSymboolBeeld(map, s);
    ASSERT_FALSE(beeld.isNull());
    for (int y = 0; y < 13; ++y) {
      for (int x = 0; x < 13; ++x) {
        const bool achtergrond = bestand.pixel(x, y) == bestand.pixel(0, 0);
        EXPECT_EQ(qAlpha(beeld.pixel(x, y)) == 0, achtergrond) << x << "," << y;
        if (!achtergrond) {
          EXPECT_EQ(beeld.pixel(x, y) & 0xFFFFFF, bestand.pixel(x, y) & 0xFFFFFF);
        }
      }
    }
  }
  std::vector<QImage> beelden;
  for (size_t i = 0; i < kAantalSymboolBetekenissen; ++i) {
    SCOPED_TRACE(i);
    const QImage beeld = LaadSymboolBeeld(map, static_cast<Symbool>(i));
    ASSERT_EQ(beeld.size(), QSize(13, 13));
    EXPECT_EQ(qAlpha(beeld.pixel(0, 0)), 0);  // the background shows through
    for (const QImage& ander : beelden) EXPECT_NE(beeld, ander);
    beelden.push_back(beeld);
  }
  for (int n = 0; n < 20; ++n) {
    EXPECT_FALSE(LaadSymboolBeeld(map, n).isNull()) << n;
  }
  ASSERT_TRUE(LaadSymboolBitmaps(map));
  EXPECT_TRUE(SymboolBitmapsGeladen);
  for (size_t n = 0; n < SymboolBitmaps.size(); ++n) {
    EXPECT_EQ(SymboolBitmaps[n], LaadSymboolBeeld(map, static_cast<int>(n))) << n;
  }
  TFrmPersoon w;  // the window loads the same files
  EXPECT_TRUE(SymboolBitmapsGeladen);
}

TEST_F(FrmPersoonTest, AMissingSymbolPictureLeavesAnEmptySlotAndClearsTheFlag) {
  fixtures::TempDir map;
  std::filesystem::create_directories(map.Path() / "Helmrod bestanden");
  for (int n = 0; n < kAantalSymbolen; ++n) {
    if (n == 9) continue;
    std::filesystem::copy_file(SymboolBestand(platform::ProgramDataFolder(), n),
                               SymboolBestand(map.Path().string(), n));
  }
  EXPECT_FALSE(LaadSymboolBitmaps(map.Path().string()));
  EXPECT_FALSE(SymboolBitmapsGeladen);
  EXPECT_TRUE(SymboolBitmaps[9].isNull());
  EXPECT_EQ(SymboolBitmaps[8].size(), QSize(13, 13));
  EXPECT_EQ(SymboolBitmaps[10].size(), QSize(13, 13));
  // A later load of all files does not set the flag again.
  EXPECT_TRUE(LaadSymboolBitmaps(platform::ProgramDataFolder()));
  EXPECT_FALSE(SymboolBitmapsGeladen);
}

// The toolbar layout comes from the key of the build's kind only; a value
// Qt cannot read leaves the default layout.
TEST_F(FrmPersoonTest, TheToolbarLayoutComesFromTheKeyOfTheBuild) {
  std::string verborgen_help;
  std::string standaard;
  {
    TFrmPersoon bron;
    standaard = bron.ToolbarIndelingTekst();
    bron.TBHelp->hide();
    verborgen_help = bron.ToolbarIndelingTekst();
  }
  struct Geval {
    const char* naam;
    bool beta;
    bool onder_beta;  // the value is stored under the beta key
    std::string waarde;
    bool hersteld;
  };
  const Geval gevallen[] = {
      {"beta build, beta key", true, true, verborgen_help, true},
      {"beta build, released key only", true, false, verborgen_help, false},
      {"released build, released key", false, false, verborgen_help, true},
      {"released build, beta key only", false, true, verborgen_help, false},
      {"not base64", false, false, "#### geen indeling ####", false},
      {"base64 of no layout", false, false, "AAAAAQAAAAI=", false},
      {"empty", false, false, "", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TFrmPersoon w;
    TellendRegister reg;
    EXPECT_TRUE(reg.echt.WriteString(ToolbarSleutel(g.onder_beta), kToolbarWaarde, g.waarde));
    EXPECT_EQ(w.HerstelToolbarIndeling(reg, g.beta), g.hersteld);
    EXPECT_EQ(w.TBHelp->isHidden(), g.hersteld);
    if (!g.hersteld) {
      EXPECT_EQ(w.ToolbarIndelingTekst(), standaard);
    }
    EXPECT_EQ(reg.sleutels, std::set<std::string>{ToolbarSleutel(g.beta)});
  }
  EXPECT_NE(ToolbarSleutel(true), ToolbarSleutel(false));

  // The window reads the layout itself when it is made.
  EXPECT_TRUE(register_.echt.WriteString(ToolbarSleutel(HrdVersion::Programma().IsBeta()),
                                         kToolbarWaarde, verborgen_help));
  TFrmPersoon w;
  EXPECT_TRUE(w.TBHelp->isHidden());
  EXPECT_EQ(register_.sleutels,
            std::set<std::string>{ToolbarSleutel(HrdVersion::Programma().IsBeta())});
}

// The product menu, the log and memory items, the DEBUG tab and the online
// tab show only with their diagnostics switch.
TEST_F(FrmPersoonTest, DiagnosticsOnlyPartsFollowTheirSwitches) {
  struct Geval {
    bool debug, geheugen, match;
  };
  for (const Geval g : {Geval{false, false, false}, Geval{true, false, false},
                        Geval{false, true, false}, Geval{false, false, true}}) {
    SCOPED_TRACE(testing::Message() << g.debug << g.geheugen << g.match);
    DebugModus = g.debug;
    GeheugenModus = g.geheugen;
    MatchModus = g.match;
    TFrmPersoon w;
    EXPECT_EQ(w.PageMain->isTabVisible(w.PageMain->indexOf(w.TabDebug)), g.debug);
    EXPECT_EQ(w.PageMain->isTabVisible(w.PageMain->indexOf(w.TabOnlineInformatie)), g.match);
    EXPECT_FALSE(w.PageMain->isTabVisible(w.PageMain->indexOf(w.TabPersHuwelijk)));
    EXPECT_EQ(w.PageMain->currentIndex(), 0);
    // The menus come from the menu table; they are checked when it has them.
    if (QMenu* product = w.Menu(QStringLiteral("menuHelmrod"))) {
      EXPECT_EQ(product->menuAction()->isVisible(), g.debug || g.geheugen);
    }
    if (QAction* log = w.Actie(QStringLiteral("mitLog"))) {
      EXPECT_EQ(log->isVisible(), g.debug);
    }
    if (QAction* m = w.Actie(QStringLiteral("MitGeheugenMonitor"))) {
      EXPECT_EQ(m->isVisible(), g.geheugen);
    }
    if (QMenu* taal = w.Menu(QStringLiteral("MenuTaal"))) {
      EXPECT_FALSE(taal->menuAction()->isVisible());
    }
  }
}

// The goto buttons are plain buttons: no drop-down, no arrow.
TEST_F(FrmPersoonTest, TheGotoButtonsArePlain) {
  TFrmPersoon w;
  for (QToolButton* knop :
       {w.ButGotoVader, w.ButGotoMoeder, w.ButGotoGezin, w.ButGotoPartner, w.ButGotoKind}) {
    SCOPED_TRACE(knop->objectName().toStdString());
    EXPECT_EQ(knop->menu(), nullptr);
    EXPECT_NE(knop->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(knop->property(kHintIcoonProperty).toInt(), 4);
  }
  EXPECT_EQ(w.ButGotoVader->toolTip().toStdString(), "Ga naar vader (F2)");
  // Other drop-downs stay when the menu exists.
  if (QMenu* lijst = w.Menu(QStringLiteral("PupBestandenlijst"))) {
    EXPECT_EQ(w.ButOpen->menu(), lijst);
  }
}

// SetStandaardKolommen writes the defaults with the window's matching state
// and sorts the open tree's lists by them.
TEST_F(FrmPersoonTest, DefaultColumnsFollowTheMatchingStateAndResortTheTree) {
  fixtures::Familie familie;
  TFrmPersoon w;
  const uint8_t status = OnlineMatchStatus;
  for (const auto& [toestand, breedte] :
       {std::pair{kOnlineMatchUit, 0}, std::pair{kOnlineMatchActief, 50}}) {
    OnlineMatchStatus = toestand;
    CONFIGURATIE_REC rec{};
    w.SetStandaardKolommen(rec);
    EXPECT_EQ(rec.Voorkeur.KolomBreedte[18], breedte);
  }
  OnlineMatchStatus = status;

  // Sorted on birth dates first; the defaults sort on surname, then first
  // names: Els Bakker comes first.
  Configuratie.Voorkeur.Sorteersleutels[0] = 5;
  familie.Index().SortPersonen();
  ASSERT_NE(familie.Index().Zichtbaar()[0]->id, fixtures::Familie::kEls);
  w.OpenStamboom = &familie.Boom();
  w.SetStandaardKolommen(Configuratie);
  EXPECT_EQ(familie.Index().Zichtbaar()[0]->id, fixtures::Familie::kEls);
  w.OpenStamboom = nullptr;
}

// --- The three states, with pictures to look at ---------------------------

void ToonPanelen(TFrmPersoon& w) {
  // With a tree open the menu state shows the panes.
  w.PnlLinks->show();
  w.PnlRechts->show();
}

// The family's person as the rebuild will show it: the fields by their tag,
// the grids through the person view.
void VulMetPersoon(TFrmPersoon& w, std::vector<std::unique_ptr<HtmlGridSink>>& sinks) {
  PersonComplete& p = *w.HuidigePersoon;
  // The marks a user usually has on: certainty, sex and the symbols.
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.SetZekerheidZichtbaar(true);
  v.SetGeslachtZichtbaar(true);
  v.SetAanduidingNotitieTab(true);
  v.SetAanduidingBestandTab(true);
  v.SetAanduidingFeitenTab(true);
  v.SetAanduidingTodoTab(true);
  for (QWidget* veld : w.DataVelden()) {
    const std::string tag = veld->objectName().toStdString();
    const QString tekst = Cp1252ToQString(p.AccessTekst(false, tag, ""));
    if (auto* e = qobject_cast<QLineEdit*>(veld)) e->setText(tekst);
    if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) m->setPlainText(tekst);
    if (auto* c = qobject_cast<QAbstractButton*>(veld)) {
      c->setChecked(p.AccessVlag(false, tag, false));
    }
  }
  const std::pair<const char*, HtmlGrid*> lijsten[] = {
      {"_RELA", w.GrdRelatie},    {"_CHIL", w.GrdKind},        {"_FATH", w.GrdOuders},
      {"_FAMI", w.GrdGezin},      {"_FACT", w.GrdFeit},        {"_GROU", w.GrdGroep},
      {"_WITN", w.GrdWasGetuige}, {"_MARW", w.GrdHuwGetuigen}, {"_BIRW", w.GrdGetuigen},
  };
  for (const auto& [tag, grid] : lijsten) {
    sinks.push_back(std::make_unique<HtmlGridSink>(*grid));
    p.FillGrid(PersonComplete::GetTagNummer(tag), *sinks.back());
  }
}

// A picture after the grids fitted their rows to the texts they painted.
QPixmap Beeld(QWidget& w) {
  w.grab();
  QApplication::processEvents();
  return w.grab();
}

struct Toestand {
  const char* naam;
  int boom;  // 0 none, 1 empty, 2 the family
};

void PrintTo(const Toestand& t, std::ostream* os) { *os << t.naam; }

class FrmPersoonToestandTest : public FrmPersoonTest,
                               public ::testing::WithParamInterface<Toestand> {};

TEST_P(FrmPersoonToestandTest, BuildsAndShowsEveryPaneToolbarTabAndGrid) {
  const Toestand t = GetParam();
  const QString map = Map();
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    SCOPED_TRACE(achtervoegsel);
    const Lettergrootte letters(schaal);
    std::unique_ptr<fixtures::Familie> familie;
    std::unique_ptr<fixtures::TempDir> leeg_map;
    std::unique_ptr<Stamboom> leeg;
    TFrmPersoon w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Geen stamboom open"));
    EXPECT_TRUE(w.PnlLinks->isHidden());
    EXPECT_TRUE(w.PnlRechts->isHidden());
    EXPECT_EQ(w.OpenStamboom, nullptr);
    EXPECT_EQ(w.HuidigePersoon, nullptr);
    EXPECT_TRUE(w.VeldOpgeslagen);
    EXPECT_EQ(w.ZoekCriterium.rubriek, -980);
    EXPECT_EQ(w.ZoekCriterium.veld, -983);
    EXPECT_EQ(w.ZoekCriterium.operatorToken, -1991);
    EXPECT_NE(FrmLog, nullptr);
    std::vector<std::unique_ptr<HtmlGridSink>> sinks;
    if (t.boom == 1) {
      leeg_map = std::make_unique<fixtures::TempDir>();
      {
        Stamboom nieuw(nullptr, true);
        ASSERT_TRUE(nieuw.Create(leeg_map->File("Leeg.hrdf"), std::nullopt));
      }
      leeg = std::make_unique<Stamboom>(nullptr, true);
      ASSERT_TRUE(leeg->Open(leeg_map->File("Leeg.hrdf")));
      w.OpenStamboom = leeg.get();
      w.setWindowTitle(QStringLiteral("Leeg.hrdf"));
      ToonPanelen(w);
    } else if (t.boom == 2) {
      familie = std::make_unique<fixtures::Familie>();
      w.OpenStamboom = &familie->Boom();
      w.HuidigePersoon = new PersonComplete(&familie->Boom(), fixtures::Familie::kPieter, true);
      w.setWindowTitle(QStringLiteral("Smit.hrdf"));
      ToonPanelen(w);
      VulMetPersoon(w, sinks);
    }
    w.resize(w.sizeHint().expandedTo(QSize(1024, 720)));
    w.show();
    QApplication::processEvents();
    // The activation applied the menu state, which hides the panes of an
    // empty tree; the pictures show them all the same.
    if (t.boom != 0) {
      ToonPanelen(w);
      QApplication::processEvents();
    }

    const QString basis = map + "/hoofdvenster_" + t.naam + "_" + achtervoegsel;
    EXPECT_TRUE(Beeld(w).save(basis + ".png"));
    for (QToolBar* balk : w.findChildren<QToolBar*>()) {
      EXPECT_TRUE(balk->isVisible()) << balk->objectName().toStdString();
      EXPECT_EQ(w.toolBarArea(balk), Qt::TopToolBarArea);
    }
    EXPECT_TRUE(w.statusBar()->isVisible());
    // The activation applies the menu state, which hides the gauge until a
    // long operation shows it.
    EXPECT_TRUE(w.pbStatus->isHidden());
    if (t.boom == 0) continue;

    // Left pane beside the right one, each pane's docks and grids shown
    // with room of their own.
    EXPECT_LT(w.PnlLinks->geometry().right(), w.PnlRechts->geometry().left());
    for (QDockWidget* d : {w.dckPersoon, w.dckOuder, w.dckPartner, w.dckKind, w.dchGezin}) {
      EXPECT_TRUE(d->isVisible()) << d->objectName().toStdString();
      EXPECT_GT(d->height(), d->fontMetrics().height() * 2) << d->objectName().toStdString();
    }
    // Every visible page once, as a picture, with its grids on screen.
    for (int i = 0; i < w.PageMain->count(); ++i) {
      if (!w.PageMain->isTabVisible(i)) continue;
      w.PageMain->setCurrentIndex(i);
      // A page change applies the menu state, which hides the panes of an
      // empty tree; the pictures show them all the same.
      if (t.boom == 1) ToonPanelen(w);
      QApplication::processEvents();
      QWidget* pagina = w.PageMain->widget(i);
      for (HtmlGrid* grid : pagina->findChildren<HtmlGrid*>()) {
        EXPECT_TRUE(grid->isVisible()) << grid->objectName().toStdString();
        EXPECT_GT(grid->viewport()->height(), grid->DefaultRowHeight())
            << grid->objectName().toStdString();
      }
      if (t.boom == 2) {
        EXPECT_TRUE(Beeld(w).save(basis + "_" + pagina->objectName() + ".png"));
      }
    }
    w.PageMain->setCurrentIndex(0);
    delete w.HuidigePersoon;
    w.HuidigePersoon = nullptr;
    w.OpenStamboom = nullptr;
  }
}

INSTANTIATE_TEST_SUITE_P(Toestanden, FrmPersoonToestandTest,
                         ::testing::Values(Toestand{"geen_stamboom", 0},
                                           Toestand{"lege_stamboom", 1}, Toestand{"familie", 2}),
                         [](const auto& info) { return std::string(info.param.naam); });

}  // namespace
