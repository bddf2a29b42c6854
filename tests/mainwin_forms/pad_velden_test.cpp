// Every path field of the preferences, the report wizard and the tree
// properties, picked through its own button with the folder dialog answered
// as a user answers it, the folders the program chooses itself from the
// environment, and the material folder of a copy: a folder named with
// letters Windows-1252 lacks is the folder the program writes to, kept as
// it is on disk, and no other folder is made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/omgevingsvariabelen.h"
#include "fixtures/pad_veld_bytes.h"
#include "fixtures/temp_dir.h"
#include "groups/forms/frm_groep.h"
#include "mainwin/forms/dlg_eigenschappen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/stamboom_sluiten.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "records/archive.h"
#include "records/text_pools.h"
#include "reports/engine/sjab.h"
#include "reports/forms/frm_wizzard.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"
#include "store/stamboom_header.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;

// "Łódź 日本" on disk (UTF-8).
const std::string kNaam =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";

// A file that cannot be opened gives an empty string, which callers then see as missing content.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder of a generated description's _METAPATH, as the text holds it.
std::string MetaPad(const std::string& sjabloon) {
  // Takes the text between the opening quote of the first _METAPATH and the next quote: _METAPATH(
  // "/tmp/site/") gives /tmp/site/. Without the mark it returns a remark that can match no
  // expected path, so the comparison shows what went wrong.
  const std::string tekst = Lees(sjabloon);
  const std::string kop = "_METAPATH( \"";
  const size_t van = tekst.find(kop);
  if (van == std::string::npos) return "(geen _METAPATH)";
  const size_t begin = van + kop.size();
  return tekst.substr(begin, tekst.find('"', begin) - begin);
}

// Answers the next file or folder dialog with pad, once it shows; begin
// gets the folder it showed first.
void Antwoord(const std::string& pad, std::string* begin = nullptr) {
  // Call this before the click that opens the dialog: the dialog blocks, and the timer fires
  // inside its event loop. pad is copied because this function has returned by then; begin is a
  // bare pointer, so its target must live until the dialog closes.
  QTimer::singleShot(0, [pad, begin] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) {
      ADD_FAILURE() << "no file dialog showed";
      return;
    }
    // Read before the folder is changed, so it is the place the program itself chose to start
    // from.
    if (begin != nullptr) *begin = d->directory().absolutePath().toStdString();
    d->setDirectory(QString::fromStdString(fs::path(pad).parent_path().string()));
    d->selectFile(QString::fromStdString(pad));
    // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(d)->accept();
  });
}

// Lists all files and folders below map, at every depth. Taken before and after a row, the two
// sets show what was made.
std::set<std::string> Inhoud(const fs::path& map) {
  std::set<std::string> uit;
  for (const auto& e : fs::recursive_directory_iterator(map)) uit.insert(e.path().string());
  return uit;
}

// Answers as an open tree that is saved and unchanged, so MaakDatumVeiligheidskopie has no reason
// to ask or save anything. The copy is a small real file, and its path is kept so the test can see
// where the program wanted it.
class NepSluiten final : public SluitOmgeving {
 public:
  void StopWerk() override {}
  void BewaarLayout() override {}
  bool BoomOpen() override { return true; }
  bool IsGewijzigd() override { return false; }
  bool IsBewaard() override { return true; }
  std::string BoomNaam() override { return "Boom"; }
  bool Bewaar() override { return true; }
  void SluitVensters() override {}
  bool MaakVeiligheidskopie(const std::string& pad) override {
    std::ofstream(pad, std::ios::binary) << "kopie";
    gemaakt = pad;
    return true;
  }
  void GeefVrij() override {}
  void HervatWerk() override {}
  std::string gemaakt;
};

// Gives the test a scratch folder, a picked folder with letters outside Windows-1252 and a main
// window on the family tree. The constructor keeps a copy of the global settings and the
// destructor puts it back, together with the hooks and the environment. Because w_ is the last
// member it is destroyed first, while the tree and the question handler are still there.
class PadVelden : public ::testing::Test {
 protected:
  PadVelden() : bewaard_(Configuratie) {
    Configuratie = CONFIGURATIE_REC{};
    // The ordinary folders exist beforehand. Writing to one of them by mistake therefore leaves a
    // new path that the comparison in the test can find.
    for (const char* map : {"Rapportuitvoer", "Eigen sjablonen", "Veiligheidskopie", "oud"})
      fs::create_directories(tmp_.File(map));
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, tmp_.File("Rapportuitvoer") + "/");
    ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, tmp_.File("Eigen sjablonen") + "/");
    ZetVeldPad(Configuratie.Voorkeur.MapVeiligheidskopie, tmp_.File("Veiligheidskopie") + "/");
    doel_ = tmp_.File(kNaam);
    fs::create_directories(doel_);
    Configuratie.Voorkeur.MateriaalZichtbaar = 1;
    SetUserInterface(&vragen_);
    SetRegister(&register_);
    // A fixed time text and a viewer that does nothing: reports are written as usual, but no
    // window opens.
    RapportIntern::Nu = [] { return std::string("NU"); };
    RapportIntern::OpenVoorbeeld = [](const std::string&, int32_t) {};
    EXPECT_TRUE(
        StamboomHeader::SetTekst(f_.Boom().Header().materialFolder, tmp_.File("oud") + "/"));
    w_.OpenStamboom = &f_.Boom();
    // The window needs a current person for its actions. The pointer is deleted by hand in the
    // destructor, after the thread has been stopped.
    w_.HuidigePersoon = new PersonComplete(&f_.Boom(), Familie::kTom, true);
    w_.show();
    w_.RefreshPersoon(false, true);
  }
  ~PadVelden() override {
    omgeving_.Herstel();
    w_.ToonLocatieDialoog = nullptr;
    w_.VerwantenThread.Stop(false);
    delete w_.HuidigePersoon;
    w_.HuidigePersoon = nullptr;
    w_.OpenStamboom = nullptr;
    RapportIntern::Nu = nullptr;
    RapportIntern::OpenVoorbeeld = nullptr;
    SetRegister(nullptr);
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }

  // The preferences: the field's "..." picks the folder (or file), then OK.
  void Voorkeur(const char* knop, const std::string& gekozen, std::string* begin = nullptr) {
    // Works on a copy of the preferences. The global settings change only after the dialog has
    // closed on OK and has handed its values back. An ASSERT in here ends this helper but not the
    // test that called it.
    TVoorkeuren d;
    d.ProgrammaMap = tmp_.File("programma");
    VOORKEUR_REC blok = Configuratie.Voorkeur;
    d.LoadInstellingen(blok);
    d.show();
    QApplication::processEvents();
    // Armed before the click, since the click does not return until the folder dialog is closed.
    Antwoord(gekozen, begin);
    d.findChild<QToolButton*>(knop)->click();
    d.ButOK->click();
    ASSERT_FALSE(d.isVisible());
    ASSERT_TRUE(d.SaveInstellingen(blok));
    Configuratie.Voorkeur = blok;
  }

  // The wizard from its first page to OK; kies picks the folder on the page
  // that asks for it. The description written.
  std::string Wizard(bool web, const std::string& naam,
                     const std::function<void(TFrmWizzard&)>& kies) {
    // Drives the wizard page by page and checks the number of every page it lands on. The web
    // route goes 1, 2, 3, 7, 6 and the conversion route 10, 8, 9. kies runs on page 1 or page 8,
    // where the folder is asked for.
    TFrmWizzard w;
    // Replaces the file dialog of the conversion route: kaart_ is the file the user would have
    // chosen.
    w.KiesBestand = [this](std::string& b) {
      b = kaart_;
      return true;
    };
    w.show();
    QApplication::processEvents();
    const auto volgende = [&w] {
      // A click on a disabled button does nothing, so this names the page on which the wizard got
      // stuck.
      EXPECT_TRUE(w.WizzardVolgend->isEnabled()) << "page " << w.Route().page();
      w.WizzardVolgend->click();
      QApplication::processEvents();
      return w.Route().page();
    };
    if (web) {
      EXPECT_EQ(volgende(), 1);
      kies(w);
      for (int pagina : {2, 3, 7, 6}) EXPECT_EQ(volgende(), pagina);
      w.NaamMenuNaam->setText(QString::fromStdString(naam));
    } else {
      w.SoortBestaand->click();
      EXPECT_EQ(volgende(), 10);
      EXPECT_EQ(volgende(), 8);
      w.imp8naamEdit1->setText(QString::fromStdString(naam));
      // Setting the text moves no focus, so the handler for leaving the field is called by hand.
      w.imp8naamEdit1Exit();
      kies(w);
      EXPECT_EQ(volgende(), 9);
      w.imp9toevButton1->click();
      w.imp9button1->click();
    }
    w.WizzardVolgend->click();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    // The folder comes from the settings as they are now, so the row that picks another template
    // folder gets its path inside that folder.
    return Configuratie.Voorkeur.SjablonenMap.Pad() + naam + ".hsj";
  }

  // A description run through the report dialog, to its end.
  void Draai(const std::string& sjabloon) {
    // Declared before the dialog, so it is still there while the dialog is being destroyed.
    QtDispatcher dispatcher;
    TRapport dlg(nullptr, 15, "", &f_.Boom());
    ASSERT_TRUE(
        dlg.Voorbereid(f_.Boom().Personen().GetPersoon(Familie::kJan), false, true, sjabloon));
    dlg.show();
    // Failure and abort count as finished too. A report that goes wrong ends the wait at once, and
    // the status check below then prints its log.
    const auto klaar = [&] {
      const int st = dlg.Resultaten().status;
      return st == kRapportKlaar || st == kRapportFouten || st == kRapportAfgebroken;
    };
    QElapsedTimer klok;
    klok.start();
    // Keeps the events moving while the report runs and gives up after 120 seconds, so a report
    // that hangs becomes a failed check and not an endless test.
    while (!klaar() && klok.elapsed() < 120000) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QApplication::processEvents();
    EXPECT_EQ(dlg.Resultaten().status, kRapportKlaar) << dlg.Log->toPlainText().toStdString();
  }

  // The tree properties: the folder button of the field picks, then OK.
  void Eigenschap(const std::function<QToolButton*(TDlgEigenschappen&)>& knop) {
    // Takes over running the properties dialog: it is shown without blocking, the field's button
    // is clicked, and true is returned as if OK had been pressed. Eigenschappen1Click then carries
    // the values to the tree.
    w_.ToonEigenschappen = [&](TDlgEigenschappen& d) {
      d.show();
      QApplication::processEvents();
      Antwoord(doel_);
      knop(d)->click();
      d.hide();
      return true;
    };
    w_.Eigenschappen1Click();
  }

  // Must stay the first member: it is filled from the global settings before any other member is
  // constructed.
  CONFIGURATIE_REC bewaard_;
  fixtures::Omgevingsvariabelen omgeving_;
  fixtures::TempDir tmp_;
  // The folder that gets picked, kept without a separator at the end; the checks add one where
  // they need it.
  std::string doel_;
  // Empty until the test fills it, which has to happen before the conversion wizard runs.
  std::string kaart_;
  NepVraagHandler vragen_;
  GeheugenRegister register_;
  Familie f_;
  TFrmPersoon w_;
};

TEST_F(PadVelden, EveryPathFieldKeepsAFolderWithLettersOutsideWindows1252AndWritesThere) {
  kaart_ = tmp_.File("oud/kaart.html");
  std::ofstream(kaart_, std::ios::binary) << "_RECO(_PERS)<h1>_NAME</h1>_RECOEND";
  const std::string bron = tmp_.File("oud/foto.png");
  std::ofstream(bron, std::ios::binary) << "geen beeld";
  // Makes a reader for one text field of the tree's header. The field is read when the reader is
  // called, so the row sees what was stored after its pick and not the value from when the table
  // was built.
  const auto kop = [this](std::array<char, 256> StamboomHeader::*veld) {
    return [this, veld] { return StamboomHeader::Tekst(f_.Boom().Header().*veld); };
  };

  // One path field. The loop calls kies, then opgeslagen, then schrijf, and the later two may use
  // what the earlier one left behind. bestand, standaard and instelling decide which stored form
  // is expected.
  struct Rij {
    const char* veld;
    std::function<void()> kies;
    // The field's stored text after OK.
    std::function<std::string()> opgeslagen;
    // Writes through the program's own use of the field; the file written,
    // empty where the program only reads it.
    std::function<std::string()> schrijf;
    const char* bestand = "";  // a template file picked in the folder
    // The folder the program chose itself, with a variable of the
    // environment set to the folder: kept without the separator.
    std::function<std::string()> standaard;
    // A folder of the settings: its one writer keeps the whole path, the
    // separator too, between the marks.
    bool instelling = false;
  };
  const auto niets = [] { return std::string(); };
  // Builds the row for a preference that names a template file. The template is written inside
  // kies and not here, because the loop empties the folder before every row. knop, naam and veld
  // are captured by value, as these parameters are gone by the time the row runs.
  const auto voorkeurSjabloon = [&](const char* knop, PadVeld<260> VOORKEUR_REC::*veld,
                                    const char* naam) {
    return Rij{naam,
               [this, knop, naam] {
                 const std::string bestand = doel_ + "/" + naam;
                 std::ofstream(bestand, std::ios::binary) << "_RECO(_PERS)_NAME_RECOEND";
                 Voorkeur(knop, bestand);
               },
               [veld] { return fixtures::VeldBytes(Configuratie.Voorkeur.*veld); }, niets, naam};
  };
  // Shared by the steps of the two wizard rows: kies fills it with the path of the description,
  // which is then read for the stored folder and run to write the result.
  std::string sjabloon;
  // A tree's material folder elsewhere with the same letters, and a file in
  // it that belongs to Pieter.
  const std::string bronMateriaal = tmp_.File(kNaam + " bron");
  fs::create_directories(bronMateriaal);
  std::ofstream(bronMateriaal + "/foto.png", std::ios::binary) << "geen beeld";
  const Rij rijen[] = {
      {"Instellingen: Rapportuitvoer", [&] { Voorkeur("ButMapOverzichten", doel_); },
       [] { return fixtures::VeldBytes(Configuratie.Voorkeur.RapportMap); },
       [] {
         // Closing the report writes it to the report folder and returns the path of the page,
         // which the loop checks.
         RapportIntern r("T", 15);
         r += "<p>x</p>";
         return r.Sluit();
       },
       "", nullptr, true},
      {"Instellingen: eigen sjablonen", [&] { Voorkeur("ButMapSjablonen", doel_); },
       [] { return fixtures::VeldBytes(Configuratie.Voorkeur.SjablonenMap); },
       [&] {
         // This wizard run is there to write a description into the newly picked template folder;
         // the site folder typed here is not what the row checks.
         return Wizard(true, "Naar sjablonen", [this](TFrmWizzard& w) {
           w.PlaatsMap->setText(QString::fromStdString(tmp_.File("Rapportuitvoer/site")));
         });
       },
       "", nullptr, true},
      {"Instellingen: veiligheidskopie", [&] { Voorkeur("ButMapVeiligheidskopie", doel_); },
       [] { return fixtures::VeldBytes(Configuratie.Voorkeur.MapVeiligheidskopie); },
       [] {
         NepSluiten sluiten;
         EXPECT_TRUE(MaakDatumVeiligheidskopie(sluiten));
         return sluiten.gemaakt;
       },
       "", nullptr, true},
      voorkeurSjabloon("ButSjabloonVG", &VOORKEUR_REC::SjabloonVoorgeslacht, "Kwartierstaat.hsj"),
      voorkeurSjabloon("ButSjabloonPersoon", &VOORKEUR_REC::SjabloonPersoonskaart,
                       "Persoonskaart.hsj"),
      voorkeurSjabloon("ButSjabloonNG", &VOORKEUR_REC::SjabloonNageslacht, "Parenteel.hsj"),
      voorkeurSjabloon("ButSjabloonGrafischVG", &VOORKEUR_REC::SjabloonVoorgeslachtGrafisch,
                       "Kwartierstaat (Grafisch).hsj"),
      voorkeurSjabloon("ButSjabloonGrafischNG", &VOORKEUR_REC::SjabloonNageslachtGrafisch,
                       "Parenteel (Grafisch).hsj"),
      {"Wizard: plaats van de website",
       [&] {
         sjabloon = Wizard(true, "Site", [this](TFrmWizzard& w) {
           Antwoord(doel_);
           w.PlaatsMapKnop->click();
         });
       },
       [&] { return MetaPad(sjabloon); },
       [&] {
         Draai(sjabloon);
         return doel_ + "/index.html";
       }},
      {"Wizard: map van de conversie",
       [&] {
         sjabloon = Wizard(false, "Conversie", [this](TFrmWizzard& w) {
           Antwoord(doel_);
           w.imp8naamButton1->click();
         });
       },
       [&] { return MetaPad(sjabloon); },
       [&] {
         Draai(sjabloon);
         // The conversion chooses its own file name, so the first entry found is taken. If the
         // folder is empty, the remark that is returned fails the check on the folder.
         for (const auto& e : fs::directory_iterator(doel_)) return e.path().string();
         return std::string("(niets geschreven)");
       }},
      {"Eigenschappen: materiaal",
       [&] { Eigenschap([](TDlgEigenschappen& d) { return d.ButMapMateriaal; }); },
       kop(&StamboomHeader::materialFolder),
       [&] {
         // Offers a file that lies outside the material folder and answers that it should be
         // copied in. The copy must land in the folder picked through the properties.
         w_.KiesMateriaalBestand = [&](const std::string&) -> std::optional<std::string> {
           return bron;
         };
         w_.ToonBuitenMateriaalMap = [] { return 1; };  // copy it in
         w_.MitMatToevoegenClick();
         return doel_ + "/foto.png";
       }},
      {"Eigenschappen: $HELMROD1",
       [&] { Eigenschap([](TDlgEigenschappen& d) { return d.ButMapHELMROD[0]; }); },
       kop(&StamboomHeader::pathVariable1), niets},
      {"Eigenschappen: $HELMROD2",
       [&] { Eigenschap([](TDlgEigenschappen& d) { return d.ButMapHELMROD[1]; }); },
       kop(&StamboomHeader::pathVariable2), niets},
      {"Eigenschappen: $HELMROD3",
       [&] { Eigenschap([](TDlgEigenschappen& d) { return d.ButMapHELMROD[2]; }); },
       kop(&StamboomHeader::pathVariable3), niets},
      {"Eigenschappen: $HELMROD4",
       [&] { Eigenschap([](TDlgEigenschappen& d) { return d.ButMapHELMROD[3]; }); },
       kop(&StamboomHeader::pathVariable4), niets},
      {"Instellingen: sjabloon opnieuw kiezen",
       [&] {
         const std::string bestand = doel_ + "/Kwartierstaat.hsj";
         std::ofstream(bestand, std::ios::binary) << "_RECO(_PERS)_NAME_RECOEND";
         // Here the setting already names the template, so this row also checks where the picker
         // starts.
         ZetVeldPad(Configuratie.Voorkeur.SjabloonVoorgeslacht, bestand);
         std::string begin;
         Voorkeur("ButSjabloonVG", bestand, &begin);
         // The picker opens where the template lies.
         EXPECT_EQ(begin, doel_);
       },
       [] { return fixtures::VeldBytes(Configuratie.Voorkeur.SjabloonVoorgeslacht); }, niets,
       "Kwartierstaat.hsj"},
      {"Standaard: veiligheidskopie",
       [&] {
         // With an empty setting the program has to choose the folder itself. Both variables lead
         // its data folder to the one under test. The first backup makes the program store its
         // choice, and the backup in schrijf then uses the stored text.
         ZetVeldPad(Configuratie.Voorkeur.MapVeiligheidskopie, "");
         omgeving_.Zet("HOME", doel_);
         omgeving_.Zet("XDG_DATA_HOME", doel_);
         NepSluiten eerste;
         EXPECT_TRUE(MaakDatumVeiligheidskopie(eerste));
       },
       [] { return fixtures::VeldBytes(Configuratie.Voorkeur.MapVeiligheidskopie); },
       [] {
         NepSluiten sluiten;
         EXPECT_TRUE(MaakDatumVeiligheidskopie(sluiten));
         return sluiten.gemaakt;
       },
       "",
       [] {
         // \xEB is the ë of Windows-1252. The program's own name for the folder is converted to
         // the form on disk before it is compared.
         return platform::ProgramUserDataFolder() + "/" +
                platform::ProgramTextToPath("Veiligheidskopie\xEBn");
       }},
      {"Standaard: rapportuitvoer",
       [&] {
         ZetVeldPad(Configuratie.Voorkeur.RapportMap, "");
         // TMPDIR names the temporary folder on Unix systems. The first report fills the empty
         // setting from it, and the second one in schrijf works from what was stored.
         omgeving_.Zet("TMPDIR", doel_);
         RapportIntern r("T", 15);
         r += "<p>eerste</p>";
         r.Sluit();
       },
       [] { return fixtures::VeldBytes(Configuratie.Voorkeur.RapportMap); },
       [] {
         RapportIntern r("T", 15);
         r += "<p>x</p>";
         return r.Sluit();
       },
       "", [this] { return doel_; }},
      {"Opslaan als: materiaal van de kopie",
       [&] {
         // Stores the source folder in the tree's form: the path between the marks 0x1E and 0x1F,
         // with the separator after them.
         EXPECT_TRUE(StamboomHeader::SetTekst(f_.Boom().Header().materialFolder,
                                              "\x1E" + bronMateriaal + "\x1F/"));
         // Gives Pieter a material file, so that saving under another name has something to copy
         // along.
         ARCHIVE a{};
         a.personId = Familie::kPieter;
         a.path = f_.Tekst(kPoolMateriaal, "foto.png");
         a.kind = 1;
         ASSERT_TRUE(f_.Boom().AddMateriaal(Familie::kPieter, a));
         std::string begin;
         // Answers the location dialog. It first notes the folder the dialog was offered, then
         // fills in the new tree path and the new material folder and marks the latter as chosen.
         // The hook refers to the local begin, so it is taken away again before kies returns.
         w_.ToonLocatieDialoog = [&](TDlgRestore& d) {
           begin = d.materiaalMap;
           d.stamboomPad = doel_ + "/Kopie.hrdf";
           d.materiaalMap = doel_ + "/";
           d.materiaalGekozen = true;
           return true;
         };
         w_.ShowGroepen(0, false);
         GroepenHoofd().bewaarAlsStamboom(&w_, doel_ + "/Kopie.hrdf");
         w_.ToonLocatieDialoog = nullptr;
         // The dialog starts from the tree's own folder as it is on disk.
         EXPECT_EQ(begin, bronMateriaal + "/");
       },
       [this] {
         // Opens the saved copy from disk and reads its own header, since the open tree still
         // names the source folder.
         Stamboom kopie(nullptr, true);
         if (!kopie.Open(doel_ + "/Kopie.hrdf")) return std::string("(geen kopie)");
         return StamboomHeader::Tekst(kopie.Header().materialFolder);
       },
       [this] { return doel_ + "/foto.png"; }},
  };
  // Taken once before the first row and put back at the start of every row, so a folder picked in
  // one row cannot make a later one pass.
  const CONFIGURATIE_REC begin = Configuratie;
  for (const Rij& r : rijen) {
    SCOPED_TRACE(r.veld);
    Configuratie = begin;
    // Empties the picked folder but keeps the folder itself. The listing is made after this, so
    // files of an earlier row do not count as already present.
    for (const auto& e : fs::directory_iterator(doel_)) fs::remove_all(e.path());
    const std::set<std::string> voor = Inhoud(tmp_.Path());
    vragen_.gevraagd.clear();
    r.kies();
    // Stored as its own UTF-8 between the path marks: a folder of the tree or
    // a description with the separator after them, the rest within them.
    const std::string pad = *r.bestand    ? doel_ + "/" + r.bestand
                            : r.standaard ? r.standaard()
                                          : doel_ + "/";
    // Two stored forms, with the marks shown here as [ and ]. For the folder /t/x a setting holds
    // [/t/x/], while a tree or a description holds [/t/x]/. A file or a default folder stands
    // whole within the marks.
    const std::string vorm = *r.bestand || r.standaard || r.instelling ? "\x1E" + pad + "\x1F"
                                                                       : "\x1E" + doel_ + "\x1F/";
    const std::string opgeslagen = r.opgeslagen();
    EXPECT_EQ(opgeslagen, vorm);
    // Both forms must lead back to the same path, so the marks disappear and the separator is kept
    // once.
    EXPECT_EQ(platform::ProgramTextToPath(opgeslagen), pad);
    const std::string geschreven = r.schrijf();
    if (!geschreven.empty()) {
      // rfind with position 0 tests for a prefix. The slash belongs to it, because a neighbour
      // such as the " bron" folder starts with the same name.
      EXPECT_EQ(geschreven.rfind(doel_ + "/", 0), 0u) << geschreven;
      EXPECT_TRUE(fs::is_regular_file(geschreven)) << geschreven;
    }
    // Nothing was asked, and nothing new lies outside the folder picked.
    for (const VraagVerzoek& v : vragen_.gevraagd) {
      // Plain messages are allowed. A question or an error would mean that the program stumbled
      // over the folder.
      EXPECT_NE(v.soort, VraagSoort::Vraag) << v.tekst;
      EXPECT_NE(v.soort, VraagSoort::Fout) << v.tekst;
    }
    for (const std::string& nieuw : Inhoud(tmp_.Path())) {
      // Passes over what was there before, the picked folder itself and what lies inside it;
      // whatever is left was made somewhere else.
      if (voor.count(nieuw) != 0 || nieuw == doel_ || nieuw.rfind(doel_ + "/", 0) == 0) continue;
      // What the row writes by design: a description.
      if (nieuw.rfind(tmp_.File("Eigen sjablonen") + "/", 0) == 0) continue;
      ADD_FAILURE() << "made outside the folder picked: " << nieuw;
    }
    // The settings are put back at the start of the next row, but the environment is not, so a
    // changed HOME or TMPDIR has to be undone here.
    omgeving_.Herstel();
  }
}

}  // namespace
