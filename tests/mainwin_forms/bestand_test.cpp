// The tree-file commands of the real main window, offscreen: opening,
// saving and closing through the menus, a failed save, new trees, backup
// and restore, and start-up.
#include <gtest/gtest.h>
#include <zip.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/registry.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/afgekapt.h"
#include "fixtures/familie.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/sneltoets.h"
#include "fixtures/sortering_rem.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/nieuw_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "plugins/forms/dlg_plugins.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "reports/forms/frm_preview.h"
#include "settings/configuratie.h"
#include "store/file_record_check.h"
#include "store/forms/dlg_restore.h"
#include "store/stamboom_header.h"
#include "store/txt_file.h"
#include "ui/qt_dispatcher.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;

class LogRegels : public LogSink {
 public:
  LogRegels() : debug_(DebugModus) {
    DebugModus = true;
    ProgrammaLog().SetVensterSink(this);
  }
  ~LogRegels() override {
    ProgrammaLog().SetVensterSink(FrmLog);
    DebugModus = debug_;
  }
  void LogTekst(const std::string& text) override { regels.push_back(text); }
  bool Bevat(const std::string& tekst) const {
    return std::find(regels.begin(), regels.end(), tekst) != regels.end();
  }
  std::vector<std::string> regels;

 private:
  bool debug_;
};

// Counts how often the add-or-link dialog is shown; adds nobody.
// A backup archive with these entries (stored name, content), in this order.
void MaakArchief(const std::string& pad,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
  int code = 0;
  zip_t* z = zip_open(pad.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const auto& [naam, inhoud] : entries) {
    ASSERT_GE(
        zip_file_add(z, naam.c_str(), zip_source_buffer(z, inhoud.data(), inhoud.size(), 0), 0), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

class TellendeDialoog : public NieuwPersoonDialoog {
 public:
  void SetNieuwPersoon(Stamboom&, int, const NieuwPersoon&, bool) override {}
  int Toon() override {
    ++getoond;
    return 0;
  }
  bool GetNieuwPersoon(NieuwPersoon&) override { return false; }
  int getoond = 0;
};

// Holds the sorting thread of the next loads before it sorts, until Los()
// or the end of this object (or 20 s, should a wait for it be a fault).
class SorteringVast : public fixtures::SorteringRem {
 public:
  SorteringVast() { Personen::voorAchtergrondSortering = Haak(); }
  ~SorteringVast() {
    Los();
    Personen::voorAchtergrondSortering = nullptr;
  }
};

QString Screenshots() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

class Bestand : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    // The family saved into its container, copied where the window opens it.
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    venster_ = std::make_unique<TFrmPersoon>();
    W().RelatieDialoog = &dialoog_;
    fixtures::ToonHoofdvenster(W());
  }
  void TearDown() override { fixtures::RuimHoofdvensterOp(venster_); }
  TFrmPersoon& W() { return *venster_; }
  std::string Boom() const { return map_.File("Smit.hrdf"); }
  void Antwoord(bool ja) { vraag_.antwoorden.push_back({ja ? 1 : 2, false}); }
  std::vector<std::string> Gevraagd() const { return vraag_.Teksten(); }
  // Smit opened and backed up through the menu; the archive's path.
  std::string KopieVanSmit() {
    W().OpenBestand(Boom());
    const std::string kopie = map_.File("Smit_kopie.hrx");
    W().KiesBackupBestand = [=](const std::string&) { return kopie; };
    W().ShiftIngedrukt = [] { return false; };
    W().Actie(QStringLiteral("MenuBestandVeiligheidskopie"))->trigger();
    return kopie;
  }
  void Kies(const std::string& boom, const std::string& materiaal, bool boomAan, bool matAan) {
    W().ToonLocatieDialoog = [=](TDlgRestore& d) {
      d.stamboomPad = boom;
      d.materiaalMap = materiaal;
      d.stamboomGekozen = boomAan;
      d.materiaalGekozen = matAan;
      return true;
    };
  }

  fixtures::TempDir map_;
  Familie familie_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  TellendeDialoog dialoog_;
  std::unique_ptr<TFrmPersoon> venster_;
};

TEST_F(Bestand, OpenSaveCloseAndReopenThroughTheMenus) {
  LogRegels log;
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_TRUE(W().OpenStamboom->IsOpen());
  EXPECT_EQ(W().windowTitle().toStdString().rfind(map_.File("Smit ("), 0), 0u);
  EXPECT_EQ(Configuratie.LaatsteBestand.Pad(), Boom());
  EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), Boom());
  ASSERT_NE(W().HuidigePersoon, nullptr);

  W().GotoPersoon(Familie::kTom, true);
  EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].PersoonId(), Familie::kTom);
  W().OpenStamboom->SetModified(true);
  W().UpdateMenus();
  W().Actie(QStringLiteral("MitOpslaan"))->trigger();
  EXPECT_TRUE(log.Bevat("***** Wijzigingen zijn bewaard *****"));
  EXPECT_FALSE(W().OpenStamboom->IsModified());

  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  EXPECT_EQ(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().HuidigePersoon, nullptr);
  EXPECT_EQ(W().windowTitle(), QStringLiteral("Geen stamboom open"));
  EXPECT_TRUE(Gevraagd().empty());  // saved and unchanged, no backup asked

  // Reopened, the remembered person is shown.
  W().OpenBestand(Boom());
  ASSERT_NE(W().HuidigePersoon, nullptr);
  EXPECT_EQ(W().HuidigePersoon->persoonId, Familie::kTom);
}

// The persons of a load are sorted on a thread of their own; the window
// shows the remembered person, its menus and its first paint while that
// sort is held back, and refreshes the list-order actions once it ends.
TEST_F(Bestand, TheWindowShowsATreeBeforeItsPersonsAreSorted) {
  // The person the order puts first, remembered as the one shown.
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  const uint32_t eerste = W().OpenStamboom->Personen().Zichtbaar()[0]->id;
  W().GotoPersoon(eerste, true);
  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  ASSERT_EQ(W().OpenStamboom, nullptr);

  SorteringVast vast;
  QtDispatcher dispatcher;
  W().OpenBestand(Boom());
  // The first paint, and what the window does when idle after it.
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const QPixmap beeld = W().grab();
  EXPECT_TRUE(beeld.save(Screenshots() + "/open_voor_sortering.png"));
  ASSERT_NE(W().OpenStamboom, nullptr);
  const Personen& personen = W().OpenStamboom->Personen();
  // Nothing on the way to the first paint waited for the sort.
  EXPECT_TRUE(personen.SorteertOpAchtergrond());
  EXPECT_FALSE(personen.VolgordeBekend());
  ASSERT_NE(W().HuidigePersoon, nullptr);
  EXPECT_EQ(W().HuidigePersoon->persoonId, eerste);
  EXPECT_TRUE(W().Actie(QStringLiteral("ActPersoonNieuw"))->isEnabled());
  QAction* vorige = W().Actie(QStringLiteral("ActGotoVorigePersoon"));
  QAction* volgende = W().Actie(QStringLiteral("ActGotoVolgendePersoon"));
  EXPECT_TRUE(vorige->isEnabled());
  EXPECT_TRUE(volgende->isEnabled());

  vast.Los();
  for (int i = 0; i < 200 && vorige->isEnabled(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The first of the list has no one before it.
  EXPECT_FALSE(vorige->isEnabled());
  EXPECT_TRUE(volgende->isEnabled());
  EXPECT_FALSE(personen.SorteertOpAchtergrond());
}

// Ctrl+Q closes the window, and the close closes the tree with its
// questions: a changed tree is saved when the user says so.
TEST_F(Bestand, TheExitCommandClosesTheWindowAndWithItTheTree) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  W().OpenStamboom->SetModified(true);
  W().UpdateMenus();
  Antwoord(true);   // save the changes
  Antwoord(false);  // no backup
  QAction* afsluiten = W().Actie(QStringLiteral("MenuBestandAfsluiten"));
  ASSERT_NE(afsluiten, nullptr);
  EXPECT_EQ(afsluiten->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
  afsluiten->trigger();
  EXPECT_FALSE(W().isVisible());
  EXPECT_EQ(W().OpenStamboom, nullptr);
  EXPECT_FALSE(Gevraagd().empty());
}

// A file that is no tree is refused, through the open command, with a
// message that names it and says what is wrong; the open tree stays open,
// and the refused file enters neither the recent files nor the last file.
TEST_F(Bestand, AFileThatIsNoTreeIsRefusedWithItsReasonAndCostsNothing) {
  W().OpenBestand(Boom());
  Stamboom* open = W().OpenStamboom;
  ASSERT_NE(open, nullptr);
  std::ofstream(map_.File("notities.txt")) << "boodschappen";
  std::ofstream(map_.File("Tekst.hrdf")) << "Dit is geen stamboom\r\n";
  std::ofstream(map_.File("Leeg.hrdf"));
  std::ofstream(map_.File("Tekst.hrx")) << "ook geen archief";
  {
    // A container cut off inside its packed files.
    const std::vector<char> bytes = [&] {
      std::ifstream in(Boom(), std::ios::binary);
      return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(map_.File("Afgebroken.hrdf"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    // A file of version 2: a format word below the containers, binary.
    std::string oud(2000, '\0');
    oud[0] = 0x01;
    std::ofstream(map_.File("Versie2.hrdf"), std::ios::binary) << oud;
  }
  struct Geval {
    const char* naam;
    const char* reden;  // in the one message
    bool noemtPad;      // the message names the file's path
  } gevallen[] = {
      {"weg.hrdf", "Bestand bestaat niet", false},
      {"notities.txt", " kan niet worden geopend: het is geen stamboom (.hrdf, .hrd)", true},
      {"Tekst.hrdf", " is geen stamboom: het bevat gewone tekst.", true},
      {"Leeg.hrdf", "is korter dan het stamboomrecord: ", true},
      {"Afgebroken.hrdf", " is beschadigd: het bestand is afgebroken", true},
      {"Versie2.hrdf", "Deze bestanden zijn gemaakt in versie 2", false},
      {"Tekst.hrx", " is geen veiligheidskopie: het is geen zip-archief.", true},
  };
  bool dialoog = false;
  W().ToonLocatieDialoog = [&](TDlgRestore&) { return dialoog = true; };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string pad = map_.File(g.naam);
    W().KiesOpenBestand = [&](const std::string&) { return std::optional<std::string>(pad); };
    vraag_.gevraagd.clear();
    W().Actie(QStringLiteral("ActBestandOpen"))->trigger();
    ASSERT_EQ(Gevraagd().size(), 1u);
    const std::string melding = Gevraagd()[0];
    EXPECT_NE(melding.find(g.reden), std::string::npos) << melding;
    EXPECT_EQ(melding.find(pad) != std::string::npos, g.noemtPad) << melding;
    EXPECT_EQ(W().OpenStamboom, open);
    EXPECT_TRUE(open->IsOpen());
    EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), Boom());
    EXPECT_EQ(Configuratie.LaatsteBestand.Pad(), Boom());
    EXPECT_TRUE(fs::exists(pad) || std::string(g.naam) == "weg.hrdf");
  }
  EXPECT_FALSE(dialoog);

  // The old tree X.hrd beside X.hrdf: the rename is refused.
  std::ofstream(map_.File("Smit.hrd")) << "oud";
  vraag_.gevraagd.clear();
  W().OpenBestand(map_.File("Smit.hrd"));
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_NE(Gevraagd()[0].find("Smit.hrdf, omdat het laatstgenoemde"), std::string::npos);
  EXPECT_EQ(W().OpenStamboom, open);
  EXPECT_TRUE(fs::exists(map_.File("Smit.hrd")));
}

TEST_F(Bestand, APageGoesToThePreviewAndAnOldNameIsRenamedFirst) {
  W().OpenBestand(Boom());
  Stamboom* open = W().OpenStamboom;
  const std::string recent = Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad();
  std::ofstream(map_.File("Overzicht.HTML")) << "<html><body>Overzicht</body></html>";
  W().OpenBestand(map_.File("Overzicht.HTML"));
  const auto voorbeelden = W().findChildren<TFrmPreview*>();
  ASSERT_EQ(voorbeelden.size(), 1);
  EXPECT_TRUE(voorbeelden[0]->isVisible());
  EXPECT_EQ(W().OpenStamboom, open);
  EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), recent);
  voorbeelden[0]->close();

  // X.hrd alone: renamed to X.hrdf, opened, and listed under the new name.
  fs::copy_file(Boom(), map_.File("Oud.hrd"));
  W().OpenBestand(map_.File("Oud.hrd"));
  EXPECT_FALSE(fs::exists(map_.File("Oud.hrd")));
  EXPECT_TRUE(platform::IsReadOnly(map_.File("Oud.hrdf")));
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->Naam(), "Oud");
  EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), map_.File("Oud.hrdf"));
  EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[1].Pad.Pad(), Boom());
}

TEST_F(Bestand, AFailedSaveStopsTheOpenOfAnotherTree) {
  LogRegels log;
  W().OpenBestand(Boom());
  Stamboom* open = W().OpenStamboom;
  ASSERT_NE(open, nullptr);
  open->SetModified(true);
  fs::copy_file(Boom(), map_.File("Ander.hrdf"));
  platform::InjectFault(platform::FaultOp::Rename, "Smit.hrdf");
  Antwoord(true);  // save the changes
  W().OpenBestand(map_.File("Ander.hrdf"));
  platform::ClearFaults();
  EXPECT_EQ(Gevraagd(),
            (std::vector<std::string>{"Wijzigingen opslaan?",
                                      "Er is een fout opgetreden tijdens het bewaren.\r\n\r\nKan "
                                      "het bestand niet vervangen: " +
                                          Boom() + " (Invoer-/uitvoerfout)"}));
  EXPECT_EQ(W().OpenStamboom, open);
  EXPECT_TRUE(open->IsOpen());
  EXPECT_TRUE(open->IsModified());
  EXPECT_TRUE(fs::is_directory(open->Werkmap()));
  EXPECT_FALSE(log.Bevat("***** Wijzigingen zijn bewaard *****"));
  EXPECT_NE(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), map_.File("Ander.hrdf"));
}

TEST_F(Bestand, ANewTreeNeedsFiveMebibytesAndGetsItsFirstPerson) {
  const std::string pad = map_.File("Nieuw/stamboom.hrdf");
  fs::create_directories(map_.File("Nieuw"));
  Kies(pad, map_.File("Nieuw/Materiaal/"), true, false);

  platform::InjectDiskFree(5242879);
  W().Actie(QStringLiteral("MenuBestandNieuw"))->trigger();
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_NE(Gevraagd()[0].find("minimaal 5 Mb"), std::string::npos);
  EXPECT_FALSE(fs::exists(pad));
  EXPECT_EQ(dialoog_.getoond, 0);

  platform::InjectDiskFree(5242880);
  W().Actie(QStringLiteral("MenuBestandNieuw"))->trigger();
  EXPECT_TRUE(fs::exists(pad));
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().windowTitle().toStdString(), pad);  // no person yet
  EXPECT_EQ(dialoog_.getoond, 1);
}

TEST_F(Bestand, ANewTreeThatDoesNotOpenGetsNoPerson) {
  W().OpenBestand(Boom());
  W().OpenStamboom->SetModified(true);
  fs::create_directories(map_.File("Nieuw"));
  Kies(map_.File("Nieuw/stamboom.hrdf"), "", true, false);
  platform::InjectFault(platform::FaultOp::Rename, "Smit.hrdf");
  Antwoord(true);  // save the open tree: fails, so the new one is not opened
  W().MenuBestandNieuwClick();
  platform::ClearFaults();
  EXPECT_EQ(dialoog_.getoond, 0);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->Naam(), "Smit");
}

TEST_F(Bestand, BackupAndRestoreOpenTheRestoredTree) {
  const std::string kopie = KopieVanSmit();
  ASSERT_TRUE(fs::exists(kopie));
  const std::string doel = map_.File("terug/Hersteld.hrdf");
  Kies(doel, map_.File("terug/Materiaal"), true, false);
  W().OpenBestand(kopie);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().windowTitle().toStdString().rfind(map_.File("terug/Hersteld ("), 0), 0u);
  EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), doel);
  EXPECT_EQ(W().OpenStamboom->Naam(), "Hersteld");
  EXPECT_NE(W().OpenStamboom->Personen().FindPersoon(Familie::kTom), nullptr);
  EXPECT_TRUE(fs::exists(kopie));  // the archive stays where it is
  EXPECT_TRUE(platform::IsReadOnly(doel));
  // Without its material the tree keeps the material folder it had.
  EXPECT_EQ(StamboomHeader::Tekst(W().OpenStamboom->Header().materialFolder),
            StamboomHeader::Tekst(familie_.Boom().Header().materialFolder));
}

// A restore whose log cannot be put on the disk once the tree file is in
// place: the window says that the tree is back and which file is not, and
// opens the restored tree, never calling the restore a failure.
TEST_F(Bestand, ARestoreWhoseLogFailsAfterTheTreeOpensTheTreeAndSaysSo) {
  const std::string kopie = KopieVanSmit();
  ASSERT_TRUE(fs::exists(kopie));
  const std::string doel = map_.File("terug/Hersteld.hrdf");
  Kies(doel, map_.File("terug/Materiaal"), true, false);
  vraag_.gevraagd.clear();
  platform::InjectFault(platform::FaultOp::Flush, "Hersteld.log.~herstel");
  W().OpenBestand(kopie);
  platform::ClearFaults();
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->ContainerPad(), doel);
  EXPECT_NE(W().OpenStamboom->Personen().FindPersoon(Familie::kTom), nullptr);
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_EQ(Gevraagd()[0], "De stamboom is teruggezet: " + doel + "\r\nNiet teruggezet: " +
                               map_.File("terug/Hersteld.log") + " (Invoer-/uitvoerfout)");
  EXPECT_EQ(vraag_.gevraagd[0].soort, VraagSoort::Fout);
}

// A backup holds its material before its tree. The restore puts the tree in
// place first: a tree that cannot be put in place leaves every file as it
// was and says so; once it is in place, the message names everything that
// was replaced and what was not, with the system's reason.
TEST_F(Bestand, ARestorePutsTheTreeFirstAndNamesWhatItReplaced) {
  std::string boom;
  ASSERT_TRUE(platform::ReadWholeFile(Boom(), boom));
  const std::string archief = map_.File("Materiaal eerst.hrx");
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"home/u/Materiaal/a/1.jpg", "een"},
      {"home/u/Materiaal/b/c/2.jpg", "twee"},
      {"home/u/Stambomen/Smit.hrdf", boom},
      {"home/u/Stambomen/Smit.log", "log"}};
  MaakArchief(archief, entries);
  const std::string terug = map_.File("terug");
  const std::string doel = terug + "/Hersteld.hrdf";
  const std::string log = terug + "/Hersteld.log";
  const std::string materiaal = terug + "/Materiaal";
  struct Geval {
    const char* wat;
    platform::FaultOp op;
    const char* deel;
    bool open;
    std::vector<std::string> inhoud;  // log, 1.jpg, 2.jpg afterwards
    std::string melding;
  } gevallen[] = {
      {"the tree cannot be put in place",
       platform::FaultOp::Rename,
       "Hersteld.hrdf",
       false,
       {"vorige log", "oud 1", "oud 2"},
       "Het terugzetten van de veiligheidskopie is mislukt: " + doel +
           " (Invoer-/uitvoerfout)\r\nEr is niets vervangen."},
      {"a material file fails after the tree",
       platform::FaultOp::Flush,
       "2.jpg.~herstel",
       true,
       {"log", "een", "oud 2"},
       "De stamboom is teruggezet: " + doel + "\r\nTeruggezet: " + log +
           "\r\nHet materiaal is teruggezet: " + materiaal +
           " (1 bestand)\r\nNiet teruggezet: " + materiaal + "/b/c/2.jpg (Invoer-/uitvoerfout)"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    W().FreeStamboom();
    fs::remove_all(terug);
    fs::create_directories(materiaal + "/a");
    fs::create_directories(materiaal + "/b/c");
    fs::copy_file(Boom(), doel);
    std::ofstream(log) << "vorige log";
    std::ofstream(materiaal + "/a/1.jpg") << "oud 1";
    std::ofstream(materiaal + "/b/c/2.jpg") << "oud 2";
    Kies(doel, materiaal + "/", true, true);
    vraag_.gevraagd.clear();
    platform::InjectFault(g.op, g.deel);
    W().OpenBestand(archief);
    platform::ClearFaults();
    // Each file's first line: the open of a restored tree adds to its log.
    std::vector<std::string> inhoud;
    for (const std::string& pad : {log, materiaal + "/a/1.jpg", materiaal + "/b/c/2.jpg"}) {
      std::string tekst;
      platform::ReadWholeFile(pad, tekst);
      inhoud.push_back(tekst.substr(0, tekst.find("\r\n")));
    }
    EXPECT_EQ(inhoud, g.inhoud);
    ASSERT_FALSE(vraag_.gevraagd.empty());
    EXPECT_EQ(vraag_.gevraagd[0].soort, VraagSoort::Fout);
    EXPECT_EQ(vraag_.gevraagd[0].tekst, g.melding);
    EXPECT_EQ(W().OpenStamboom != nullptr, g.open);
  }
}

// A tree file that is a symbolic link (into a sync folder) is restored
// where the link points, as a save writes it: the link stays, the tree
// opens through it, and its log lands beside the file it names.
TEST_F(Bestand, ARestoreOntoALinkedTreeFileWritesWhereTheLinkPoints) {
  std::string boom;
  ASSERT_TRUE(platform::ReadWholeFile(Boom(), boom));
  const std::string kopie = KopieVanSmit();
  ASSERT_TRUE(fs::exists(kopie));
  const std::string echt = map_.File("sync/Echt.hrdf");
  const std::string link = map_.File("terug/Hersteld.hrdf");
  fs::create_directories(map_.File("sync"));
  fs::create_directories(map_.File("terug"));
  std::ofstream(echt) << "vorige boom";
  fs::create_symlink(echt, link);
  Kies(link, map_.File("terug/Materiaal"), true, false);
  vraag_.gevraagd.clear();
  W().OpenBestand(kopie);
  EXPECT_TRUE(Gevraagd().empty()) << Gevraagd()[0];
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), echt);
  std::string terug;
  ASSERT_TRUE(platform::ReadWholeFile(echt, terug));
  EXPECT_EQ(terug, boom);
  EXPECT_TRUE(fs::exists(map_.File("sync/Echt.log")));
  EXPECT_FALSE(fs::exists(map_.File("terug/Hersteld.log")));
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->ContainerPad(), echt);
  EXPECT_NE(W().OpenStamboom->Personen().FindPersoon(Familie::kTom), nullptr);
}

// The dated backup at the close whose archive is whole but whose folder
// could not be flushed: the message says that it is written and what could
// not be flushed, and no older backup is pruned on its account.
TEST_F(Bestand, ABackupAtTheCloseWhoseFolderIsNotFlushedSaysItIsWritten) {
  const std::string kopieen = map_.File("kopieen");
  fs::create_directories(kopieen);
  const std::string oud = kopieen + "/Smit_202001010000.hrx";
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  W().KiesBackupBestand = [&](const std::string&) { return oud; };
  W().ShiftIngedrukt = [] { return false; };
  W().Actie(QStringLiteral("MenuBestandVeiligheidskopie"))->trigger();
  ASSERT_TRUE(fs::exists(oud));
  fs::last_write_time(oud, fs::last_write_time(oud) - std::chrono::hours(24 * 365));
  ZetVeldPad(Configuratie.Voorkeur.MapVeiligheidskopie, kopieen);
  Configuratie.Voorkeur.MaxVeiligheidskopieen = 1;
  Configuratie.Voorkeur.SetVeiligheidskopieBijAfsluiten(true);
  W().OpenStamboom->SetModified(true);
  vraag_.gevraagd.clear();
  Antwoord(true);  // save
  Antwoord(true);  // backup
  // The archive's own flush, then its folder's.
  platform::InjectFault(platform::FaultOp::Flush, kopieen, 2);
  W().CloseStamboom();
  platform::ClearFaults();
  EXPECT_EQ(W().OpenStamboom, nullptr);
  std::vector<std::string> archieven;
  for (const auto& e : fs::directory_iterator(kopieen)) archieven.push_back(e.path().string());
  std::sort(archieven.begin(), archieven.end());
  ASSERT_EQ(archieven.size(), 2u);
  EXPECT_EQ(archieven[0], oud);
  const auto gevraagd = Gevraagd();
  ASSERT_EQ(gevraagd.size(), 3u);
  EXPECT_EQ(gevraagd[2], "De veiligheidskopie is geschreven: " + archieven[1] + "\r\n\r\nDe map " +
                             kopieen +
                             " kon niet naar de schijf worden geschreven (Invoer-/uitvoerfout): "
                             "na een stroomstoring kan de veiligheidskopie daar ontbreken. Oudere "
                             "veiligheidskopie\xEBn blijven daarom staan.");
}

// The material folder of a restored tree moves only with its material: a
// restore without it leaves the folder of the backed-up tree, one with it
// takes the folder the material went to.
TEST_F(Bestand, OnlyRestoredMaterialMovesTheMaterialFolder) {
  const std::string eigen = map_.File("eigen materiaal/");
  fs::create_directories(eigen);
  std::ofstream(eigen + "foto.jpg") << "jpg";
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  ASSERT_TRUE(StamboomHeader::SetTekst(W().OpenStamboom->Header().materialFolder, eigen));
  W().OpenStamboom->SetModified(true);
  ASSERT_TRUE(W().OpenStamboom->Save(""));
  const std::string kopie = map_.File("met_map.hrx");
  W().KiesBackupBestand = [&](const std::string&) { return kopie; };
  W().ShiftIngedrukt = [] { return false; };
  W().Actie(QStringLiteral("MenuBestandVeiligheidskopie"))->trigger();
  ASSERT_TRUE(fs::exists(kopie));

  const struct {
    bool materiaal;
    const char* doel;
    std::string verwacht;
  } gevallen[] = {
      {false, "zonder/T.hrdf", eigen},
      {true, "met/T.hrdf", map_.File("met/Materiaal/")},
  };
  for (const auto& g : gevallen) {
    Kies(map_.File(g.doel), map_.File(fs::path(g.doel).parent_path().string() + "/Materiaal/"),
         true, g.materiaal);
    W().OpenBestand(kopie);
    ASSERT_NE(W().OpenStamboom, nullptr) << g.doel;
    EXPECT_EQ(W().OpenStamboom->ContainerPad(), map_.File(g.doel));
    EXPECT_EQ(StamboomHeader::Tekst(W().OpenStamboom->Header().materialFolder), g.verwacht)
        << g.doel;
  }
}

// A material folder named in letters Windows-1252 lacks (or in one it has)
// is the folder on disk for a new tree made from the open one and for a
// restore that puts the material back there.
TEST_F(Bestand, AMaterialFolderStaysTheFolderOnDiskInANewTreeAndARestore) {
  const std::string lodz =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";
  // The backup takes the material in; the setting goes back as it was.
  struct MetMateriaal {
    bool was = Configuratie.Voorkeur.VeiligheidskopieMetMateriaal();
    MetMateriaal() { Configuratie.Voorkeur.SetVeiligheidskopieMetMateriaal(true); }
    ~MetMateriaal() { Configuratie.Voorkeur.SetVeiligheidskopieMetMateriaal(was); }
  } metMateriaal;
  int rij = 0;
  for (const std::string& naam : {lodz, std::string("caf\xC3\xA9")}) {
    SCOPED_TRACE(naam);
    const std::string plek = "rij" + std::to_string(++rij) + "/";
    const std::string eigen = map_.File(plek + naam + "/");
    fs::create_directories(eigen);
    std::ofstream(eigen + "foto.jpg") << "jpg";
    W().OpenBestand(Boom());
    ASSERT_NE(W().OpenStamboom, nullptr);
    Stamboom& open = *W().OpenStamboom;
    ASSERT_TRUE(StamboomHeader::SetPad(open.Header().materialFolder, eigen));
    ARCHIVE foto;
    foto.personId = Familie::kLisa;
    foto.kind = kFoto;
    foto.flags = ARCHIVE::kPubliek;
    foto.path = open.Pool(PoolSlot(kPoolMateriaal))->AddText("foto.jpg", true);
    foto.position = 1;
    ASSERT_TRUE(open.AddMateriaal(Familie::kLisa, foto));
    open.SetModified(true);
    ASSERT_TRUE(open.Save(""));

    // The new tree: the dialog offers the folder as it is on disk, and the
    // tree keeps it.
    const std::string nieuw = map_.File(plek + "Nieuw.hrdf");
    std::string aangeboden;
    W().ToonLocatieDialoog = [&](TDlgRestore& d) {
      aangeboden = d.materiaalMap;
      d.stamboomPad = nieuw;
      d.materiaalGekozen = true;
      return true;
    };
    W().Actie(QStringLiteral("MenuBestandNieuw"))->trigger();
    EXPECT_EQ(aangeboden, eigen);
    ASSERT_NE(W().OpenStamboom, nullptr);
    ASSERT_EQ(W().OpenStamboom->ContainerPad(), nieuw);
    EXPECT_EQ(StamboomHeader::Pad(W().OpenStamboom->Header().materialFolder), eigen);

    // The restore: the material goes to the folder picked, and the tree
    // names that folder.
    W().OpenBestand(Boom());
    ASSERT_NE(W().OpenStamboom, nullptr);
    const std::string kopie = map_.File(plek + "kopie.hrx");
    W().KiesBackupBestand = [&](const std::string&) { return kopie; };
    W().ShiftIngedrukt = [] { return false; };
    W().Actie(QStringLiteral("MenuBestandVeiligheidskopie"))->trigger();
    ASSERT_TRUE(fs::exists(kopie));
    const std::string terug = map_.File(plek + "terug/" + naam + "/");
    Kies(map_.File(plek + "terug/T.hrdf"), terug, true, true);
    W().OpenBestand(kopie);
    ASSERT_NE(W().OpenStamboom, nullptr);
    EXPECT_TRUE(fs::is_regular_file(terug + "foto.jpg"));
    EXPECT_EQ(StamboomHeader::Pad(W().OpenStamboom->Header().materialFolder), terug);
  }
}

// Ctrl+B pressed in the window says where the backup went, in the chosen
// language; a backup that fails says only that.
TEST_F(Bestand, CtrlBSaysWhereTheBackupWent) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  W().ShiftIngedrukt = [] { return false; };
  std::string naam;
  W().KiesBackupBestand = [&](const std::string&) {
    return std::optional<std::string>(map_.File(naam));
  };
  struct Geval {
    const char* naam;
    const char* vertaling;  // a table of one pair, or none
    bool mislukt;
    std::string melding;
  } gevallen[] = {
      {"Zaterdag", nullptr, false, "Veiligheidskopie gemaakt: " + map_.File("Zaterdag.hrx")},
      {"Zondag.hrx", "\"Veiligheidskopie gemaakt\" \"Backup made\"\r\n", false,
       "Backup made: " + map_.File("Zondag.hrx")},
      {"Maandag", nullptr, true,
       "Het maken van een veiligheidskopie is mislukt.\r\n\r\nKan het bestand niet vervangen: " +
           map_.File("Maandag.hrx") + " (Invoer-/uitvoerfout)"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The backup's own window took the focus the time before.
    QApplication::setActiveWindow(&W());
    QApplication::processEvents();
    if (!W().isActiveWindow()) GTEST_SKIP() << "this platform does not activate windows";
    naam = g.naam;
    if (g.vertaling != nullptr) ASSERT_TRUE(Vertaler.LoadTekst(g.vertaling, "", "en.atr"));
    if (g.mislukt) platform::InjectFault(platform::FaultOp::Rename, "Maandag.hrx");
    vraag_.gevraagd.clear();
    EXPECT_TRUE(qt_sendShortcutOverrideEvent(&W(), 0, Qt::Key_B, Qt::ControlModifier));
    platform::ClearFaults();
    Vertaler.Clear();
    ASSERT_EQ(vraag_.gevraagd.size(), 1u);
    EXPECT_EQ(vraag_.gevraagd[0].soort, g.mislukt ? VraagSoort::Fout : VraagSoort::Informatie);
    EXPECT_EQ(vraag_.gevraagd[0].tekst, g.melding);
    const std::string kopie = map_.File(fs::path(g.naam).replace_extension(".hrx").string());
    EXPECT_EQ(fs::exists(kopie), !g.mislukt);
  }
}

TEST_F(Bestand, AConvertedTreeOpensWithTheStandardColumns) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.KolomVolgorde[0] = 5;
  v.KolomBreedte[1] = 999;
  // As the open leaves it after converting an older tree.
  ConversieKlaar = true;
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_FALSE(ConversieKlaar);
  EXPECT_EQ(v.KolomVolgorde[0], 13);
  EXPECT_EQ(v.KolomBreedte[1], 125);
}

// A tree whose file ends in ".HRDF" is saved into that file and reopened
// from it with its edit; no second container appears beside it. A new tree
// named so is created and opened under that name, and Ctrl+B backs it up.
TEST_F(Bestand, ATreeNamedInCapitalsKeepsItsOwnFile) {
  const std::string hoofd = map_.File("FAMILIE.HRDF");
  fs::copy_file(Boom(), hoofd);
  const auto bomen = [&] {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(map_.Path())) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".hrdf" || ext == ".HRDF")) {
        r.insert(e.path().filename().string());
      }
    }
    return r;
  };
  W().OpenBestand(hoofd);
  ASSERT_NE(W().OpenStamboom, nullptr);
  W().OpenStamboom->Header().kinshipDegree = 9;
  W().OpenStamboom->SetModified(true);
  W().UpdateMenus();
  W().Actie(QStringLiteral("MitOpslaan"))->trigger();
  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  ASSERT_EQ(W().OpenStamboom, nullptr);
  EXPECT_EQ(bomen(), (std::set<std::string>{"FAMILIE.HRDF", "Smit.hrdf"}));
  W().OpenBestand(hoofd);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->Header().kinshipDegree, 9);
  EXPECT_TRUE(Gevraagd().empty());

  fs::create_directories(map_.File("Nieuw"));
  const std::string getypt = map_.File("Nieuw/Nieuw.HRDF");
  // The name in capitals typed into the location dialog itself, and OK: the
  // dialog gives a new tree the extension ".hrdf", and no second file comes.
  const std::string nieuw = map_.File("Nieuw/Nieuw.hrdf");
  W().ToonLocatieDialoog = nullptr;
  int ingevuld = 0;
  QTimer invuller;
  QObject::connect(&invuller, &QTimer::timeout, [&] {
    auto* d = qobject_cast<TDlgRestore*>(QApplication::activeModalWidget());
    if (d == nullptr || !d->isVisible()) return;
    ++ingevuld;
    d->edtStamboom->setText(QString::fromStdString(getypt));
    d->Button1->click();
    if (d->isVisible()) d->reject();  // refused: the asserts below say so
  });
  invuller.start(5);
  W().Actie(QStringLiteral("MenuBestandNieuw"))->trigger();
  invuller.stop();
  EXPECT_EQ(ingevuld, 1);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->ContainerPad(), nieuw);
  EXPECT_EQ(dialoog_.getoond, 1);  // its first person is asked for
  EXPECT_FALSE(fs::exists(getypt));
  W().KiesBackupBestand = [&](const std::string&) { return map_.File("Nieuw/kopie.hrx"); };
  W().ShiftIngedrukt = [] { return false; };
  W().Veiligheidskopiemaken1Click();
  EXPECT_TRUE(fs::exists(map_.File("Nieuw/kopie.hrx")));
  EXPECT_EQ(Gevraagd(), (std::vector<std::string>{"Veiligheidskopie gemaakt: " +
                                                  map_.File("Nieuw/kopie.hrx")}));
}

// Ctrl+B proposes the tree's name with ".hrx" in the backup folder; a name
// typed without it gets it, and the open command restores that archive. An
// archive that an earlier version wrote without the extension is restored
// by the open command too.
TEST_F(Bestand, AManualBackupUnderATypedNameIsRestoredThroughTheOpenCommand) {
  ZetVeldPad(Configuratie.Voorkeur.MapVeiligheidskopie, map_.File("kopieen"));
  fs::create_directories(map_.File("kopieen"));
  W().OpenBestand(Boom());
  std::string voorstel;
  W().KiesBackupBestand = [&](const std::string& v) {
    voorstel = v;
    return std::optional<std::string>(map_.File("kopieen/Zaterdag"));
  };
  W().ShiftIngedrukt = [] { return false; };
  W().Actie(QStringLiteral("MenuBestandVeiligheidskopie"))->trigger();
  EXPECT_EQ(voorstel, map_.File("kopieen/Smit.hrx"));
  const std::string kopie = map_.File("kopieen/Zaterdag.hrx");
  ASSERT_TRUE(fs::exists(kopie));
  EXPECT_FALSE(fs::exists(map_.File("kopieen/Zaterdag")));
  EXPECT_EQ(Gevraagd(), (std::vector<std::string>{"Veiligheidskopie gemaakt: " + kopie}));
  vraag_.gevraagd.clear();
  fs::copy_file(kopie, map_.File("kopieen/Zonder extensie"));

  struct Geval {
    std::string archief;
    std::string doel;
  } gevallen[] = {
      {kopie, map_.File("terug/Zaterdag.hrdf")},
      {map_.File("kopieen/Zonder extensie"), map_.File("terug/Oud.hrdf")},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.archief);
    Kies(g.doel, map_.File("terug/Materiaal"), true, false);
    W().KiesOpenBestand = [&](const std::string&) { return std::optional<std::string>(g.archief); };
    W().Actie(QStringLiteral("ActBestandOpen"))->trigger();
    ASSERT_NE(W().OpenStamboom, nullptr);
    EXPECT_EQ(W().OpenStamboom->ContainerPad(), g.doel);
    EXPECT_NE(W().OpenStamboom->Personen().FindPersoon(Familie::kTom), nullptr);
    EXPECT_EQ(Configuratie.Voorkeur.RecenteBestanden[0].Pad.Pad(), g.doel);
  }
  EXPECT_TRUE(Gevraagd().empty());
}

// Answers questions like the scripted fake and records the conversion that
// an old-format tree asks for; the conversion itself is not there.
class ConversieOpvang final : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    meldingen.push_back(verzoek.tekst);
    return {};
  }
  bool ConversieVenster(Stamboom&, const std::string& basis) override {
    oudeBasis = basis;
    return false;
  }
  std::vector<std::string> meldingen;
  std::string oudeBasis;
};

TEST_F(Bestand, AnOldBackupRestoresIntoItsSubfolderAndAsksForTheConversion) {
  W().OpenBestand(Boom());
  StamboomHeader kop{};
  kop.formatWord = 0x5E1B7300;
  kop.programVersion = HrdVersion(3, 3, 2, 0).ToNumber();
  const auto bytes = record_codec::Encode(kop);
  const std::string oud(bytes.begin(), bytes.end());
  const std::string archief = map_.File("Oud.hrx");
  int code = 0;
  zip_t* z = zip_open(archief.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  zip_file_add(z, "STAMBOMEN\\OUD.HRD", zip_source_buffer(z, oud.data(), oud.size(), 0), 0);
  zip_file_add(z, "STAMBOMEN\\GENEALOGIE\\OUD.DAT", zip_source_buffer(z, "tabel", 5, 0), 0);
  ASSERT_EQ(zip_close(z), 0);

  ConversieOpvang ui;
  SetUserInterface(&ui);
  const std::string doel = map_.File("terug/Oud.hrdf");
  Kies(doel, map_.File("terug/Materiaal"), true, false);
  W().OpenBestand(archief);
  SetUserInterface(&vraag_);

  EXPECT_TRUE(fs::exists(map_.File("terug/Genealogie/OUD.DAT")));
  EXPECT_TRUE(fs::exists(doel));
  EXPECT_EQ(ui.oudeBasis, map_.File("terug/Genealogie/Oud"));
  ASSERT_EQ(ui.meldingen.size(), 1u);
  EXPECT_NE(ui.meldingen[0].find("moet eerst worden geconverteerd"), std::string::npos);
  // The open tree was closed for the restore; the old one does not open.
  EXPECT_EQ(W().OpenStamboom, nullptr);
}

// A restore through the open command puts each file in place as a save
// does: its bytes on the disk before the rename over the old file, and the
// folder that names it flushed after, up to the folder that holds the
// chosen folders. A power cut after it keeps the restored files, never an
// empty one where an old tree was.
TEST_F(Bestand, ARestoredFileIsOnTheDiskBeforeItsNameAndItsFoldersAfter) {
  std::string boom;
  ASSERT_TRUE(platform::ReadWholeFile(Boom(), boom));
  const std::string archief = map_.File("Schijf.hrx");
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"home/u/Stambomen/Smit.hrdf", boom},
      {"home/u/Stambomen/Smit.log", "log"},
      {"home/u/Materiaal/a/1.jpg", "een"},
      {"home/u/Materiaal/b/c/2.jpg", "twee"}};
  MaakArchief(archief, entries);
  const std::string terug = map_.File("terug");
  const std::string doel = terug + "/Hersteld.hrdf";
  const std::string materiaal = terug + "/Materiaal";
  // An old tree where the restored one lands.
  fs::create_directories(terug);
  fs::copy_file(Boom(), doel);

  Kies(doel, materiaal + "/", true, true);
  W().KiesOpenBestand = [&](const std::string&) { return std::optional<std::string>(archief); };
  platform::StartFileRecord();
  W().Actie(QStringLiteral("ActBestandOpen"))->trigger();
  const std::vector<platform::FileRecordEntry> r = platform::StopFileRecord();
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->ContainerPad(), doel);

  const std::vector<std::string> geplaatst = {doel, terug + "/Hersteld.log", materiaal + "/a/1.jpg",
                                              materiaal + "/b/c/2.jpg"};
  for (const std::string& pad : geplaatst) {
    SCOPED_TRACE(pad);
    EXPECT_TRUE(fs::exists(pad));
    size_t hernoemd = r.size();
    for (size_t i = 0; i < r.size() && hernoemd == r.size(); ++i) {
      if (r[i].step == platform::FileStep::Rename && r[i].to == pad) hernoemd = i;
    }
    ASSERT_LT(hernoemd, r.size()) << "not put in place by a rename";
    for (const std::string& f : file_record::ControleerCommits(r, pad)) ADD_FAILURE() << f;
    // The folders made for it are named lastingly too.
    for (fs::path map = fs::path(pad).parent_path(); map != map_.Path() && map.has_relative_path();
         map = map.parent_path()) {
      const auto geflusht = std::find_if(r.begin() + hernoemd, r.end(), [&](const auto& e) {
        return e.step == platform::FileStep::FolderFlush &&
               file_record::Schoon(e.path) == file_record::Schoon(map.string());
      });
      EXPECT_NE(geflusht, r.end()) << map << " not flushed after the rename";
    }
  }
}

// The file repair before the dated backup frees the tree and opens it
// again; the close goes on with the reopened tree and frees that one.
TEST_F(Bestand, TheCloseGoesOnWithTheTreeTheRepairLeaves) {
  W().OpenBestand(Boom());
  fs::create_directories(map_.File("kopieen"));
  ZetVeldPad(Configuratie.Voorkeur.MapVeiligheidskopie, map_.File("kopieen"));
  Configuratie.Voorkeur.MaxVeiligheidskopieen = 2;
  Configuratie.Voorkeur.SetVeiligheidskopieBijAfsluiten(true);
  Configuratie.Voorkeur.SetBestandsherstelBijVeiligheidskopie(true);
  Stamboom* tweede = nullptr;
  W().BestandsherstelVoorKopie = [&] {
    W().FreeStamboom();
    W().OpenBestand(Boom());
    tweede = W().OpenStamboom;
  };
  W().OpenStamboom->SetModified(true);
  Antwoord(true);  // save
  Antwoord(true);  // backup
  W().CloseStamboom();
  ASSERT_NE(tweede, nullptr);
  EXPECT_EQ(W().OpenStamboom, nullptr);
  EXPECT_EQ(Gevraagd(),
            (std::vector<std::string>{"Wijzigingen opslaan?", "Veiligheidskopie maken?"}));
  std::vector<std::string> kopieen;
  for (const auto& e : fs::directory_iterator(map_.File("kopieen"))) {
    kopieen.push_back(e.path().filename().string());
  }
  ASSERT_EQ(kopieen.size(), 1u);
  EXPECT_EQ(kopieen[0].rfind("Smit_", 0), 0u);
}

TEST_F(Bestand, ShiftOnTheBackupCommandAsksThePreferencesFirst) {
  W().OpenBestand(Boom());
  bool gevraagd = false;
  W().KiesBackupBestand = [&](const std::string&) {
    gevraagd = true;
    return std::optional<std::string>(map_.File("x.hrx"));
  };
  W().ShiftIngedrukt = [] { return true; };
  W().ToonVoorkeuren = [] { return false; };  // cancelled
  W().Veiligheidskopiemaken1Click();
  EXPECT_FALSE(gevraagd);
  EXPECT_FALSE(fs::exists(map_.File("x.hrx")));
  W().ToonVoorkeuren = [] { return true; };  // OK: the backup follows
  W().Veiligheidskopiemaken1Click();
  EXPECT_TRUE(gevraagd);
  EXPECT_TRUE(fs::exists(map_.File("x.hrx")));
}

TEST_F(Bestand, AHostileOrTreelessArchiveIsRefusedBeforeTheTreeCloses) {
  W().OpenBestand(Boom());
  Stamboom* open = W().OpenStamboom;
  struct Geval {
    const char* naam;
    const char* entry;
  } gevallen[] = {{"kwaad.hrx", "../x.hrdf"}, {"leeg.hrx", "home/u/Materiaal/a.jpg"}};
  for (const Geval& g : gevallen) {
    const std::string archief = map_.File(g.naam);
    int code = 0;
    zip_t* z = zip_open(archief.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    zip_file_add(z, g.entry, zip_source_buffer(z, "x", 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    Kies(map_.File("terug/T.hrdf"), map_.File("terug/Materiaal"), true, true);
    vraag_.gevraagd.clear();
    W().OpenBestand(archief);
    EXPECT_EQ(Gevraagd().size(), 1u) << g.naam;
    EXPECT_EQ(W().OpenStamboom, open);
    EXPECT_TRUE(fs::exists(archief));
    EXPECT_FALSE(fs::exists(map_.File("terug/T.hrdf")));
    EXPECT_FALSE(fs::exists(map_.Path().parent_path() / "x.hrdf"));
  }
}

TEST_F(Bestand, StartupOpensTheCommandLineUnlessCtrlIsHeld) {
  W().CtrlIngedrukt = [] { return true; };
  W().Startup(Boom());
  EXPECT_EQ(W().OpenStamboom, nullptr);
  EXPECT_FALSE(OpstartBezig);
  EXPECT_TRUE(fs::exists(ConfiguratieBestandsnaam()));

  OpstartBezig = true;
  W().CtrlIngedrukt = [] { return false; };
  W().Startup(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(Configuratie.LaatsteBestand.Pad(), Boom());
}

// Without a toolbar layout in the registry the start-up places the toolbars
// from the settings: the defaults in one row, a lower top on a row below.
TEST_F(Bestand, StartupPlacesTheToolbarsFromTheSettingsWithoutARegistryLayout) {
  W().CtrlIngedrukt = [] { return true; };
  W().Startup("");
  QApplication::processEvents();
  const auto rij = [&](QToolBar* a, QToolBar* b) {
    return a->isVisible() && b->isVisible() && a->y() == b->y() && a->x() < b->x();
  };
  EXPECT_TRUE(rij(W().TBBestand, W().TBExtra));
  EXPECT_TRUE(rij(W().TBExtra, W().TBPersoon));
  EXPECT_TRUE(rij(W().TBPersoon, W().TBGoto));
  EXPECT_TRUE(rij(W().TBZoek, W().TBHelp));

  // The window keeps the places it shows, within the dock.
  EXPECT_EQ(Configuratie.Voorkeur.PositieTBBestand[1], 2);
  EXPECT_EQ(Configuratie.Voorkeur.PositieTBZoek[1], 2);
  Configuratie.Voorkeur.PositieTBZoek[0] = 0;
  Configuratie.Voorkeur.PositieTBZoek[1] = 60;
  ResetConfigFile();
  OpstartBezig = true;
  W().Startup("");
  QApplication::processEvents();
  EXPECT_GT(W().TBZoek->y(), W().TBBestand->y());
  EXPECT_EQ(W().TBZoek->x(), W().TBBestand->x());
  EXPECT_TRUE(rij(W().TBFamilie, W().TBHelp));
}

TEST_F(Bestand, TheInstallationStepMergesLanguagesAndRetiresOldBonusReports) {
  const std::string prog = map_.File("prog");
  W().ProgrammaMap = prog;
  ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, map_.File("sjablonen"));
  fs::create_directories(prog + "/Helmrod bestanden/Language Helmrod");
  std::ofstream(prog + "/Helmrod bestanden/Language Helmrod/english.atr") << "nieuw";
  fs::create_directories(map_.File("sjablonen/Language Helmrod"));
  std::ofstream(map_.File("sjablonen/Language Helmrod/deutsch.atr")) << "blijft";
  fs::create_directories(prog + "/Helmrod sjablonen/Bonus rapporten/Lib Bonus");

  // The new bonus reports are offered; "Annuleer" leaves everything.
  bool aangeboden = false;
  std::string adres;
  QTimer::singleShot(0, [&aangeboden, &adres] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      auto* w = qobject_cast<TDlgAutoUpdate*>(t);
      if (w == nullptr || !w->isVisible()) continue;
      aangeboden =
          w->TeInstalleren().size() == 1 && w->TeInstalleren()[0].naam == "Bonus rapporten";
      if (aangeboden) adres = w->TeInstalleren()[0].download;
      w->ButAnnuleer->click();
    }
  });
  W().InstallBestanden();
  EXPECT_TRUE(aangeboden);
  // The package lies where the maker's site keeps its downloads.
  const std::string pad = "/site/files/downloads/bonus.zip";
  EXPECT_TRUE(adres.size() > pad.size() &&
              adres.compare(adres.size() - pad.size(), pad.size(), pad) == 0)
      << adres;
  EXPECT_TRUE(fs::exists(map_.File("sjablonen/Language Helmrod/english.atr")));
  EXPECT_TRUE(fs::exists(map_.File("sjablonen/Language Helmrod/deutsch.atr")));
  EXPECT_FALSE(fs::exists(prog + "/Helmrod bestanden/Language Helmrod"));
  EXPECT_TRUE(fs::is_directory(prog + "/Helmrod sjablonen/-Oude bonus rapporten/Lib Bonus"));

  // Current bonus reports stay, and nothing is offered; a language that
  // came with the program is merged all the same.
  fs::remove_all(prog + "/Helmrod sjablonen/-Oude bonus rapporten");
  fs::create_directories(prog + "/Helmrod sjablonen/Bonus rapporten/Lib Bonus");
  std::ofstream(prog + "/Helmrod sjablonen/Bonus rapporten/bonus.hplg") << "x";
  fs::create_directories(prog + "/Helmrod bestanden/Language Helmrod");
  std::ofstream(prog + "/Helmrod bestanden/Language Helmrod/frysk.atr") << "nij";
  bool opnieuwAangeboden = false;
  QTimer::singleShot(0, [&opnieuwAangeboden] {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      auto* w = qobject_cast<TDlgAutoUpdate*>(t);
      if (w == nullptr || !w->isVisible()) continue;
      opnieuwAangeboden = true;
      w->ButAnnuleer->click();
    }
  });
  W().InstallBestanden();
  QApplication::processEvents();
  EXPECT_TRUE(fs::exists(prog + "/Helmrod sjablonen/Bonus rapporten/bonus.hplg"));
  EXPECT_FALSE(opnieuwAangeboden);
  EXPECT_TRUE(fs::exists(map_.File("sjablonen/Language Helmrod/frysk.atr")));
}

// The location dialog in its three uses as the user sees it, at the default
// font and half again as large: on the screen, its heading, the rows of its
// use and the start of its paths, no caption cut.
TEST(LocatieDialoog, ScreenshotsShowTheRowsOfEachUseWhole) {
  const std::string boom = "/home/gebruiker/Documenten/Helmrod/Stambomen/stamboom.hrdf";
  const std::string materiaal = "/home/gebruiker/Documenten/Helmrod/Materiaal/";
  struct Modus {
    const char* naam;
    bool boomVak;
    bool enkel;
    const char* kop;
  } modi[] = {{"nieuwe_stamboom", false, false, "Geef locatie voor de bestanden"},
              {"terugzetten", true, false, "Geef locatie voor de bestanden"},
              {"enkel_bestand", false, true, "Geef locatie voor bestand"}};
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, ""}, std::pair{1.5, "_150"}}) {
    const Lettergrootte letters(schaal);
    for (const Modus& m : modi) {
      SCOPED_TRACE(std::string(m.naam) + achtervoegsel);
      TDlgRestore d;
      d.stamboomPad = boom;
      d.materiaalMap = materiaal;
      d.toonStamboomVak = m.boomVak;
      d.enkelBestand = m.enkel;
      d.UpdateLayout();
      d.show();
      QApplication::processEvents();
      EXPECT_TRUE(d.grab().save(Screenshots() + "/locatie_" + m.naam + achtervoegsel + ".png"));
      for (const QString& fout : fixtures::BuitenBeeld(d)) ADD_FAILURE() << fout.toStdString();
      for (const QString& fout : fixtures::Afgekapt(d)) ADD_FAILURE() << fout.toStdString();
      EXPECT_EQ(d.LblHeader->text().toStdString(), m.kop);
      EXPECT_EQ(d.chkStamboom->isVisible(), m.boomVak);
      EXPECT_EQ(d.edtMateriaal->isVisible(), !m.enkel);
      EXPECT_EQ(d.LblMateriaal->isVisible(), !m.enkel);
      EXPECT_EQ(d.edtStamboom->text().toStdString(), boom);
      if (!m.enkel) EXPECT_EQ(d.edtMateriaal->text().toStdString(), materiaal);
      for (QPushButton* knop : {d.Button1, d.Button2}) EXPECT_TRUE(knop->isVisible());
    }
  }
}

}  // namespace
