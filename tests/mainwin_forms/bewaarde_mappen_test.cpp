// Every folder and file the program keeps in its settings, under a home and
// a documents folder named in other scripts ("Łódź 日本", "Дом/Документы"):
// a first start makes the settings, a second one reads them back from the
// file, and each reader of each kept folder finds the path on disk: the
// language files and the menu "Taal", the user's own translations, add-on
// install, update and removal, the report overview and menus, the start
// folders of the dialogs, the export folder, the backups and the recent
// list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/frm_vensters.h"
#include "app/registry.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "checks/forms/frm_zoeker.h"
#include "fixtures/familie.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/omgevingsvariabelen.h"
#include "fixtures/pakket_zip.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "gedcom/forms/dlg_export.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/stamboom_sluiten.h"
#include "model/stamboom.h"
#include "plugins/forms/dlg_plugins.h"
#include "reports/forms/frm_rapporten.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"
#include "ui/open_document.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

// Names on disk (UTF-8).
const std::string kJapans = "\xE6\x97\xA5\xE6\x9C\xAC";
// Spelled as byte escapes, so these names are the same bytes on disk whatever encoding the
// compiler assumes for the source.
const std::string kGrieks = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";

// Binary mode keeps "\r\n" as it stands. A file that can't be opened reads as "", so a missing
// file shows up as a failed comparison, not as an exception.
std::string Lees(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An ofstream makes no folders, so the parents come first. The stream is a temporary that closes
// at the end of the statement; the text is on disk before the caller goes on. An existing file is
// replaced.
void Schrijf(const fs::path& pad, const std::string& inhoud) {
  fs::create_directories(pad.parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// The user's folders: a home, and the documents folder in it.
struct Thuis {
  // Labels the case, both in failure messages and, with its spaces replaced, in the test's name.
  const char* wat;
  std::string home;
  // Relative to the home folder; SetUp joins the two.
  std::string documenten;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Thuis.
// It prints the plain label where the struct's raw bytes would otherwise appear.
void PrintTo(const Thuis& thuis, std::ostream* uit) { *uit << thuis.wat; }

// Points the program's globals at fakes and scratch folders that live in the fixture. The window
// itself is left to the test body, because the environment and these globals have to be in place
// before it starts.
class BewaardeMappen : public ::testing::TestWithParam<Thuis> {
 protected:
  void SetUp() override {
    home_ = scratch_.File(GetParam().home);
    documenten_ = home_ + "/" + GetParam().documenten;
    for (const std::string& map :
         {documenten_, home_ + "/.config", home_ + "/.local/share", home_ + "/tmp"})
      fs::create_directories(map);
    omgeving_.Zet("HOME", home_);
    omgeving_.Zet("XDG_DOCUMENTS_DIR", documenten_);
    omgeving_.Zet("XDG_CONFIG_HOME", home_ + "/.config");
    omgeving_.Zet("XDG_DATA_HOME", home_ + "/.local/share");
    omgeving_.Zet("TMPDIR", home_ + "/tmp");
    werk_ = scratch_.File("werk");
    fs::create_directories(werk_);
    // Kept before the change of folder, for TearDown to return to. The new working folder starts
    // out empty, so a path that is wrongly taken as relative leaves a trace there, which the end
    // of the test looks for.
    oudeMap_ = fs::current_path();
    fs::current_path(werk_);
    // The settings are one global record; a blank one keeps values of an earlier test in the same
    // process from passing for a first start.
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vragen_);
    vragen_.standaard.modal_result = 1;
    FrmVensters = &vensters_;
    // Stands in for the desktop: the path is only noted, and true reports that the opening
    // succeeded. AlsTekst reads the noted file afterwards.
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toLocalFile().toStdString());
      return true;
    });
  }
  // Runs after a failed ASSERT as well. The windows go first, while the globals they may use still
  // stand; then the globals that point into this fixture are cleared, before its members are
  // destroyed.
  void TearDown() override {
    if (FrmRapporten != nullptr) {
      delete FrmRapporten;
      FrmRapporten = nullptr;
    }
    fixtures::RuimHoofdvensterOp(venster_);
    SetDocumentOpener(nullptr);
    FrmVensters = nullptr;
    Vertaler.Clear();
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Configuratie = CONFIGURATIE_REC{};
    // Leaves the scratch folder before scratch_ itself is destroyed.
    fs::current_path(oudeMap_);
    omgeving_.Herstel();
  }

  // Valid only after the test body has made venster_.
  TFrmPersoon& W() { return *venster_; }
  // EXPECT does not leave the function, so an unknown name is reported here and null is still
  // returned to the caller.
  QAction* A(const char* naam) {
    QAction* a = W().Actie(QString::fromLatin1(naam));
    EXPECT_NE(a, nullptr) << naam;
    return a;
  }
  // The caption of the first menu serves as the probe for the language in use: "Archeio", "File"
  // or "Bestand".
  std::string Kopje() { return W().menuBar()->actions().front()->text().toStdString(); }

  // A language of the menu "Taal" chosen by its caption as shown.
  void KiesTaal(const std::string& naam) {
    // Returns straight after the trigger, so the walk over the menu does not go on once the
    // language has changed.
    for (QAction* a : W().Menu(QStringLiteral("MenuTaal"))->actions()) {
      if (a->text().toStdString() == naam) {
        a->trigger();
        QApplication::processEvents();
        return;
      }
    }
    ADD_FAILURE() << "no language " << naam;
  }

  // The file the command opened as a text (Ctrl+Shift): the copy of the
  // template it found, read.
  std::string AlsTekst(QAction* actie) {
    geopend_.clear();
    // Replaces the reading of the keyboard, so the command sees both keys held down. It is taken
    // away again after the run, or later commands would also open as text.
    W().ToetsenNu = [] { return Qt::ControlModifier | Qt::ShiftModifier; };
    actie->trigger();
    QApplication::processEvents();
    W().ToetsenNu = nullptr;
    // Any count but one yields a text such as "(0 geopend)", which matches no template, so the
    // caller's comparison fails and shows the count.
    if (geopend_.size() != 1) return "(" + std::to_string(geopend_.size()) + " geopend)";
    return Lees(geopend_[0]);
  }

  // One step of the walk: a failed assertion ends the step, not the walk.
  static void Stap(const std::string& wat, const std::function<void()>& stap) {
    // An ASSERT returns from the function it stands in, here the lambda passed as stap; that is
    // why the steps are void lambdas. The trace adds the step's name to failures inside it.
    SCOPED_TRACE(wat);
    stap();
  }

  // The folder the next file dialog starts in; the dialog is cancelled.
  std::string DialoogMap(const std::function<void()>& open) {
    std::string begin = "(geen dialoog)";
    // Queued before open(), because a modal dialog blocks there: the timer fires inside the
    // dialog's own event loop, reads the folder and rejects it. If another window is modal at that
    // moment, begin keeps its placeholder.
    QTimer::singleShot(0, [&begin] {
      if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        begin = d->directory().absolutePath().toStdString();
        d->reject();
      }
    });
    open();
    return begin;
  }

  // Members are destroyed in reverse order, so the scratch folder, declared first, outlasts the
  // others, and the window, declared last, goes before the fakes it works with.
  fixtures::TempDir scratch_;
  std::string home_;
  std::string documenten_;
  std::string werk_;  // the folder the program was started from
  fs::path oudeMap_;
  fixtures::Omgevingsvariabelen omgeving_;
  GeheugenRegister register_;
  NepVraagHandler vragen_;
  TFrmVensters vensters_;
  QtDispatcher dispatcher_;
  std::vector<std::string> geopend_;
  std::unique_ptr<TFrmPersoon> venster_;
};

// The steps form one walk and their order matters: the tree picked in the first step is the one
// the second start must open, and the folders set up here are read by the steps further down.
TEST_P(BewaardeMappen, EveryReaderOfAKeptFolderFindsThePathOnDisk) {
  // What the program ships beside itself: languages to install, one named
  // in Greek, and one that an update delivered.
  const fs::path data = scratch_.Path() / "data";
  const fs::path talen = data / "Helmrod sjablonen" / "Language Helmrod";
  fs::create_directories(talen);
  fs::copy_file(HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/english.atr",
                talen / "english.atr");
  // Empty on purpose for the checks below: with no translations in it, the first menu is expected
  // to show the source text "Bestand".
  Schrijf(talen / "nederlands.atr", "");
  Schrijf(talen / (kGrieks + ".atr"), "\"Bestand\" = \"Archeio\"\r\n");
  // Lies in another shipped folder than the three above, yet is expected among them after the
  // installation.
  Schrijf(data / "Helmrod bestanden" / "Language Helmrod" / "frysk.atr", "");

  // The first start, from a folder of its own: the settings of a new user,
  // with their folders below the documents folder.
  venster_ = std::make_unique<TFrmPersoon>();
  // Must be set before Startup, which is to install the languages from here.
  W().ProgrammaMap = data.string();
  W().CtrlIngedrukt = [] { return true; };  // no tree
  fixtures::ToonHoofdvenster(W());
  W().Startup("");
  const std::string sjablonen = documenten_ + "/Helmrod/Invoegtoepassingen";
  // Checked before anything is written below it: Schrijf makes missing parents, so a later check
  // would pass even if the start had made no folder.
  ASSERT_TRUE(fs::is_directory(sjablonen));

  // The user's own folders and templates, and a tree in the home folder.
  const std::string eigenTaal = home_ + "/Vertalingen " + kJapans;
  Schrijf(eigenTaal + "/english.utr", "\"Mijn eigen tekst\" = \"My own text\"\r\n");
  // Stored with a closing slash, while the report folder below is stored without one.
  ZetVeldPad(Configuratie.Voorkeur.TaalMapGebruiker, eigenTaal + "/");
  const std::string rapporten = home_ + "/Rapporten " + kJapans;
  fs::create_directories(rapporten);
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, rapporten);
  // One row for each fixed template. The setters capture nothing, which lets the lambdas convert
  // to plain function pointers.
  struct Vast {
    const char* item;   // the menu item that carries the template's name
    const char* actie;  // the command that runs it, "" where it is off
    std::string naam;
    void (*zet)(const std::string&);
  };
  const Vast vast[] = {
      {"Voorgeslacht1", "ActOvzKSTekst", "Kwartierstaat " + kJapans,
       [](const std::string& p) { ZetVeldPad(Configuratie.Voorkeur.SjabloonVoorgeslacht, p); }},
      {"Persoonskaart1", "ActOvzPRS", "Kaart " + kGrieks,
       [](const std::string& p) { ZetVeldPad(Configuratie.Voorkeur.SjabloonPersoonskaart, p); }},
      {"Nageslacht1", "ActOvzGENTekst", "Parenteel " + kJapans,
       [](const std::string& p) { ZetVeldPad(Configuratie.Voorkeur.SjabloonNageslacht, p); }},
      {"Voorgeslacht2", "ActOvzKSGrafisch", "Grafisch " + kGrieks,
       [](const std::string& p) {
         ZetVeldPad(Configuratie.Voorkeur.SjabloonVoorgeslachtGrafisch, p);
       }},
      {"Nageslachtgrafisch1", "", "Waaier " + kJapans,
       [](const std::string& p) {
         ZetVeldPad(Configuratie.Voorkeur.SjabloonNageslachtGrafisch, p);
       }},
  };
  const std::string sjabloonMap = home_ + "/Sjablonen " + kGrieks;
  for (const Vast& v : vast) {
    // The text repeats the template's own name, so the text read back after a run tells which of
    // the five was used.
    Schrijf(sjabloonMap + "/" + v.naam + ".hsj", "sjabloon " + v.naam);
    v.zet(sjabloonMap + "/" + v.naam + ".hsj");
  }
  const std::string eigenMap = sjablonen + "/Mijn " + kGrieks;
  Schrijf(eigenMap + "/Kaart " + kJapans + ".hsj", "eigen sjabloon");
  fixtures::Familie familie;
  ASSERT_TRUE(familie.Boom().Save(""));
  const std::string bomen = home_ + "/Bomen " + kJapans;
  fs::create_directories(bomen);
  const std::string boom = bomen + "/Smit.hrdf";
  fs::copy_file(familie.Map() / "Smit.hrdf", boom);
  // Compares the folders on disk, not their spelling, so a closing slash makes no difference. With
  // the error code a path that does not exist gives false and throws nothing; that covers the
  // placeholder texts too.
  const auto zelfde = [](const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
  };

  Stap("LaatsteOpenMap: the open dialog starts where the last tree was picked", [&] {
    std::vector<std::string> begin;
    // The first question is answered with the tree, the second is cancelled. Only begin[1] says
    // something about the kept folder, as it was asked after a pick.
    W().KiesOpenBestand = [&](const std::string& map) -> std::optional<std::string> {
      begin.push_back(map);
      if (begin.size() == 1) return boom;
      return std::nullopt;
    };
    A("ActBestandOpen")->trigger();
    ASSERT_NE(W().OpenStamboom, nullptr);
    A("ActBestandOpen")->trigger();
    ASSERT_EQ(begin.size(), 2u);
    EXPECT_TRUE(zelfde(begin[1], bomen)) << begin[1];
    // The lambda refers to locals of this step, so it must not stay behind in the window.
    W().KiesOpenBestand = nullptr;
  });
  Stap("RecenteBestanden: the list of recent trees", [&] {
    W().PupBestandenlijstPopup();
    std::vector<std::string> recent;
    for (QAction* a : W().Menu(QStringLiteral("PupBestandenlijst"))->actions())
      recent.push_back(a->text().toStdString());
    // One entry, with its full path: the cancelled second dialog adds nothing.
    EXPECT_EQ(recent, std::vector<std::string>{boom});
  });
  // The second start reads every kept folder back from the settings file.
  Stap("LaatsteBestand: the next start opens the last tree", [&] {
    // Closes the tree first, so that the one found open below can only come from the new start.
    W().FreeStamboom();
    OpstartBezig = true;
    // Undoes the held Ctrl key of the first start, which kept a tree from being opened.
    W().CtrlIngedrukt = [] { return false; };
    W().Startup("");
    ASSERT_NE(W().OpenStamboom, nullptr);
    const Stamboom& open = *W().OpenStamboom;
    EXPECT_EQ(open.Folder() + open.Naam() + open.Extensie(), boom);
  });
  Stap("SjablonenMap: the languages installed and the menu \"Taal\"", [&] {
    // The list needs one element type for the compiler to deduce, hence c_str() beside the
    // literals.
    for (const std::string naam : {"english", "nederlands", "frysk", kGrieks.c_str()})
      EXPECT_TRUE(fs::is_regular_file(sjablonen + "/Language Helmrod/" + naam + ".atr")) << naam;
    EXPECT_TRUE(A("MenuTaal")->isVisible());
    std::set<std::string> namen;
    for (QAction* a : W().Menu(QStringLiteral("MenuTaal"))->actions())
      namen.insert(a->text().toStdString());
    // Compared as a set, so the order of the menu does not matter, but a missing or an extra
    // language does.
    EXPECT_EQ(namen, (std::set<std::string>{"english", "frysk", "nederlands", kGrieks}));
    KiesTaal(kGrieks);
    EXPECT_EQ(Kopje(), "Archeio");
  });
  Stap("TaalMapGebruiker: the user's own translations", [&] {
    KiesTaal("english");
    EXPECT_EQ(Kopje(), "File");
    EXPECT_EQ(Vertaler.Tekst("Mijn eigen tekst"), "My own text");
    // Also leaves the window in the untranslated language for the steps that follow.
    KiesTaal("nederlands");
    EXPECT_EQ(Kopje(), "Bestand");
  });
  for (const Vast& v : vast) {
    Stap("the template of " + std::string(v.item) + ": its name and its run", [&] {
      EXPECT_EQ(A(v.item)->text().toStdString(), v.naam);
      // The row with an empty command is checked on its name alone.
      if (*v.actie != '\0') EXPECT_EQ(AlsTekst(A(v.actie)), "sjabloon " + v.naam);
    });
  }
  Stap("SjablonenMap: the report menu", [&] {
    W().PupRapportPopup();
    QAction* item = nullptr;
    for (QAction* map : W().Menu(QStringLiteral("MenuGebruiker"))->actions()) {
      // Only an entry that opens a submenu counts as the folder; its templates are the actions
      // inside.
      if (map->text().toStdString() != "Mijn " + kGrieks || map->menu() == nullptr) continue;
      for (QAction* a : map->menu()->actions())
        if (a->text().toStdString() == "Kaart " + kJapans) item = a;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(AlsTekst(item), "eigen sjabloon");
  });
  Stap("SjablonenMap: the report overview", [&] {
    A("ActVensterRapporten")->trigger();
    ASSERT_NE(FrmRapporten, nullptr);
    std::string gestart;
    // Takes the place of the real run and notes just the path; the three flags play no part here.
    FrmRapporten->RunRapport = [&](const std::string& sjabloon, bool, bool, bool) {
      gestart = sjabloon;
    };
    QTreeWidget* boomLijst = FrmRapporten->TreeViewRapporten;
    QTreeWidgetItem* kaart = nullptr;
    // Recursive, because without that flag findItems looks at the top level only.
    for (QTreeWidgetItem* map : boomLijst->findItems(QString::fromStdString("Mijn " + kGrieks),
                                                     Qt::MatchExactly | Qt::MatchRecursive)) {
      for (int i = 0; i < map->childCount(); ++i)
        if (map->child(i)->text(0).toStdString() == "Kaart " + kJapans) kaart = map->child(i);
    }
    ASSERT_NE(kaart, nullptr);
    // The click below goes to a point in the viewport, so the row has to be scrolled into view and
    // laid out before its rectangle is asked for.
    boomLijst->scrollToItem(kaart);
    QApplication::processEvents();
    fixtures::SysteemKlik(boomLijst->viewport(), boomLijst->visualItemRect(kaart).center());
    ASSERT_TRUE(FrmRapporten->ButRapport->isEnabled());
    fixtures::SysteemKlik(FrmRapporten->ButRapport);
    EXPECT_EQ(gestart, eigenMap + "/Kaart " + kJapans + ".hsj");
  });
  Stap("RapportMap: \"Open bestaand overzicht\" starts in the report folder", [&] {
    std::string begin = "(niet gevraagd)";
    W().KiesOpenBestand = [&](const std::string& map) -> std::optional<std::string> {
      begin = map;
      return std::nullopt;
    };
    A("Openbestaandoverzicht1")->trigger();
    EXPECT_TRUE(zelfde(begin, rapporten)) << begin;
    W().KiesOpenBestand = nullptr;
  });
  Stap("RapportMap: the finder saves its list in the report folder", [&] {
    TFrmZoeker zoeker(
        nullptr, [] { return std::string(); }, [](const std::string&) {});
    // The finder has no hook for the folder set here, so the real file dialog is caught and
    // cancelled.
    const std::string begin = DialoogMap([&] { zoeker.BewaarResultaat(); });
    EXPECT_TRUE(zelfde(begin, rapporten)) << begin;
  });
  Stap("GedcomExportMap: the export starts where the last file went", [&] {
    const std::string gedcom = home_ + "/Gedcom " + kJapans;
    fs::create_directories(gedcom);
    TDlgExport exporteer;
    std::vector<std::string> begin;
    // Gives the same file both times. The first call shows the folder from the first start, the
    // second the folder of the file just picked; that folder exists already because zelfde needs
    // it on disk.
    exporteer.KiesBestand = [&](const std::string& map) {
      begin.push_back(map);
      return gedcom + "/Smit.ged";
    };
    exporteer.show();
    QApplication::processEvents();
    fixtures::SysteemKlik(exporteer.ButPath);
    fixtures::SysteemKlik(exporteer.ButPath);
    ASSERT_EQ(begin.size(), 2u);
    EXPECT_TRUE(zelfde(begin[0], documenten_ + "/Helmrod/Gedcom")) << begin[0];
    EXPECT_TRUE(zelfde(begin[1], gedcom)) << begin[1];
  });
  Stap("MapVeiligheidskopie: the backups", [&] {
    EXPECT_EQ(VeiligheidskopieMap(), documenten_ + "/Helmrod/Veiligheidskopie\xC3\xABn");
  });
  Stap("SjablonenMap: add-on install, update and removal", [&] {
    const std::string downloads = home_ + "/Downloads " + kGrieks;
    // Version 1.0 announces 2.0 and names a file in the scratch folder as its download, so the
    // update can run without a network.
    Schrijf(downloads + "/Kaart.zip",
            fixtures::MaakPakket({{"kaart.hplg",
                                   "pluginname=Kaart\r\nversion=1.0\r\n"
                                   "currentversion=2.0\r\nauthor=Jan\r\ndownload=" +
                                       scratch_.File("Kaart2.zip") + "\r\n"},
                                  {"kaart.hsj", "oud"}}));
    Schrijf(
        scratch_.File("Kaart2.zip"),
        fixtures::MaakPakket({{"kaart.hplg", "pluginname=Kaart\r\nversion=2.0\r\nauthor=Jan\r\n"},
                              {"kaart.hsj", "nieuw"}}));
    PluginVensters().thread.tempMap = home_ + "/tmp";
    A("MitPluginNieuw")->trigger();
    auto* beheer = W().findChild<TDlgPluginNieuw*>();
    ASSERT_NE(beheer, nullptr);
    ASSERT_TRUE(beheer->isVisible());
    beheer->KiesBestand = [&] { return downloads + "/Kaart.zip"; };
    fixtures::SysteemKlik(beheer->ButOpenDialoog);
    ASSERT_TRUE(beheer->ButToevoegen->isEnabled());
    fixtures::SysteemKlik(beheer->ButToevoegen);
    // The template's text tells the versions apart: "oud" comes from the first package, "nieuw"
    // from the one the update fetches.
    EXPECT_EQ(Lees(sjablonen + "/Kaart/kaart.hsj"), "oud");
    ASSERT_NE(beheer->Tree->currentItem(), nullptr);
    EXPECT_EQ(beheer->Tree->currentItem()->text(0), "Kaart");
    ASSERT_TRUE(beheer->ButBijwerken->isEnabled());
    fixtures::SysteemKlik(beheer->ButBijwerken);
    EXPECT_EQ(Lees(sjablonen + "/Kaart/kaart.hsj"), "nieuw");
    // Looked up afresh after the update. Exactly one match means the new version took the place of
    // the old one and was not listed beside it.
    const QList<QTreeWidgetItem*> knopen = beheer->Tree->findItems("Kaart", Qt::MatchExactly);
    ASSERT_EQ(knopen.size(), 1);
    fixtures::SysteemKlik(beheer->Tree->viewport(),
                          beheer->Tree->visualItemRect(knopen[0]).center());
    ASSERT_TRUE(beheer->ButPluginDelete->isVisible());
    fixtures::SysteemKlik(beheer->ButPluginDelete);
    EXPECT_FALSE(fs::exists(sjablonen + "/Kaart"));
    // Goes through the questions the fake handler has recorded since SetUp, so an error message
    // from an earlier step fails here as well.
    for (const VraagVerzoek& v : vragen_.gevraagd) EXPECT_NE(v.soort, VraagSoort::Fout) << v.tekst;
    beheer->close();
  });
  // Nothing of it went into the folder the program was started from.
  std::vector<std::string> hier;
  for (const auto& e : fs::recursive_directory_iterator(werk_)) hier.push_back(e.path().string());
  // The streamed part is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(hier.empty()) << hier.front();
}

// The first name is split before its "d" because a hex escape takes in all hex digits that follow:
// "\xB3d" would be read as one escape. Adjacent literals are joined only after the escapes are
// read.
INSTANTIATE_TEST_SUITE_P(
    Thuis, BewaardeMappen,
    ::testing::Values(Thuis{"Polish and Japanese",
                            "\xC5\x81\xC3\xB3"
                            "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC",
                            "Documents"},
                      Thuis{"Cyrillic", "\xD0\x94\xD0\xBE\xD0\xBC",
                            "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82"
                            "\xD1\x8B"}),
    [](const ::testing::TestParamInfo<Thuis>& i) {
      // GoogleTest allows no spaces in these names, so "Polish and Japanese" becomes
      // "Polish_and_Japanese".
      std::string naam = i.param.wat;
      for (char& c : naam)
        if (c == ' ') c = '_';
      return naam;
    });

}  // namespace
