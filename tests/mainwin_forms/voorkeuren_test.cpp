// The preferences dialog and the commands around it on the real main
// window, offscreen: save as with its length and space checks, the CSV dump,
// the GEDCOM import and export hand-over, the preferences command and the
// kinship window's pair of persons.
#include "mainwin/forms/voorkeuren.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/datum_parser.h"
#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "describe/symbool_tabel.h"
#include "fixtures/familie.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/pad_veld_bytes.h"
#include "fixtures/sneltoets.h"
#include "fixtures/temp_dir.h"
#include "gedcom/forms/dlg_export.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "kinship/forms/frm_verwantschap.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/nieuw_persoon.h"
#include "mainwin/stamboom_sluiten.h"
#include "mainwin/voorkeuren_model.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "online/online_instellingen.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;
// Container sizes and injected free space are given in this unit, so the Mb figures in the
// messages can be compared directly with the numbers in the tests.
constexpr int64_t kMiB = 1048576;

// Takes the place of the new-person dialog on the main window, so that no test waits for a user.
// Toon returns 0 and GetNieuwPersoon false, so no data is ever handed back.
class StilDialoog : public NieuwPersoonDialoog {
 public:
  void SetNieuwPersoon(Stamboom&, int, const NieuwPersoon&, bool) override {}
  int Toon() override { return 0; }
  bool GetNieuwPersoon(NieuwPersoon&) override { return false; }
};

QString Screenshots() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  // EXPECT and not ASSERT, because an ASSERT needs a function that returns void. If the folder
  // cannot be made, the test is marked failed but still gets a path.
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// The first grab makes the widget lay itself out and paint, and its result is thrown away. Events
// posted by that are then handled, so the second grab shows the settled state.
QPixmap Beeld(QWidget& w) {
  w.grab();
  QApplication::processEvents();
  return w.grab();
}

// Runs the real main window on a private copy of the family tree. The questions it asks go to
// vraag_, which records them and gives the queued answers.
class Voorkeur : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are a global, so they are zeroed here to keep one test from seeing what another
    // left. The 100 years differ from the 90 that the preferences test types, which makes that
    // change visible.
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.PrivacyJaren[0] = 100;
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    // Saved in the fixture's own folder first and then copied, so that the window works on the
    // file in map_. A failing ASSERT here skips the test body but not TearDown, which then finds
    // venster_ still null.
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    venster_ = std::make_unique<TFrmPersoon>();
    // The window keeps a bare pointer, so dialoog_ has to outlive it.
    W().RelatieDialoog = &dialoog_;
    W().ProgrammaMap = prog_.Path().string();
    W().resize(1024, 720);
    W().show();
    QApplication::processEvents();
    W().OpenBestand(Boom());
    ASSERT_NE(W().OpenStamboom, nullptr);
    // Drops whatever opening the tree has asked, so that the counts in the tests cover only their
    // own commands.
    vraag_.gevraagd.clear();
  }
  void TearDown() override { fixtures::RuimHoofdvensterOp(venster_); }
  TFrmPersoon& W() { return *venster_; }
  std::string Boom() const { return map_.File("Smit.hrdf"); }
  // Queues one answer, 1 for yes and 2 for no. It has to be queued before the command that asks,
  // because the command runs to its end in a single call.
  void Antwoord(bool ja) { vraag_.antwoorden.push_back({ja ? 1 : 2, false}); }
  std::vector<std::string> Gevraagd() const { return vraag_.Teksten(); }
  // The size of the open container, as the space check reads it. The tree
  // keeps its container read-only: the owner makes it writable for the
  // change and gives it its mode back.
  void ContainerGrootte(int64_t bytes) {
    // Works on the tree that is open at this moment, so OpenStamboom may not be null. After a save
    // as, this is the new container and no longer Smit.hrdf.
    Stamboom& b = *W().OpenStamboom;
    const std::string pad = b.Folder() + b.Naam() + b.Extensie();
    const fs::perms voor = fs::status(pad).permissions();
    fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
    // Growing fills up with zero bytes and shrinking cuts the end off, so afterwards the file is
    // good for its size only.
    fs::resize_file(pad, static_cast<uintmax_t>(bytes));
    fs::permissions(pad, voor);
  }

  // The order of the members matters: they are destroyed from last to first, so venster_ goes
  // before the dialog, the handler, the register and the folders it uses.
  fixtures::TempDir map_;
  fixtures::TempDir prog_;
  Familie familie_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  StilDialoog dialoog_;
  std::unique_ptr<TFrmPersoon> venster_;
};

// ---- save as ----

TEST_F(Voorkeur, SaveAsThroughTheMenuOpensTheNewFileAndKeepsAnOldTreeOfThatName) {
  // 100 GiB free, far more than the small tree needs, so the space check stays out of this test.
  platform::InjectDiskFree(100 * 1024 * kMiB);
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // command runs.
  std::ofstream(map_.File("Nieuw.hrd")) << "oud";
  // Stands in for the location dialog. It gets the path of the open tree without extension and
  // returns the new path the same way; true means accepted. The command adds .hrdf itself, which
  // is why Nieuw.hrd with the same stem can be left alone.
  W().ToonLocatieDialoog = [&](TDlgRestore& d) {
    EXPECT_TRUE(d.enkelBestand);
    EXPECT_EQ(d.stamboomPad, map_.File("Smit"));
    d.stamboomPad = map_.File("Nieuw");
    return true;
  };
  W().GotoPersoon(Familie::kTom, true);
  W().Actie(QStringLiteral("MitOpslaanAls"))->trigger();
  EXPECT_TRUE(fs::is_regular_file(map_.File("Nieuw.hrdf")));
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->Naam(), "Nieuw");
  // The person is looked up by the old number in the newly opened tree, so this also shows that
  // save as keeps the numbers.
  EXPECT_EQ(W().OpenStamboom->Personen().FindPersoon(Familie::kTom) != nullptr, true);
  std::ifstream oud(map_.File("Nieuw.hrd"));
  std::string inhoud;
  oud >> inhoud;
  EXPECT_EQ(inhoud, "oud");
  // The old container was left as it was saved.
  EXPECT_TRUE(fs::is_regular_file(Boom()));
}

// Only a lower-case .hrdf counts as the extension of a tree. Anything else is seen as part of the
// name and gets .hrdf added, so B.HRDF becomes B.HRDF.hrdf.
TEST_F(Voorkeur, SaveAsExtensionsAndPathLengths) {
  platform::InjectDiskFree(100 * 1024 * kMiB);
  W().SaveStamboomAs(map_.File("A.txt"), "", true);
  EXPECT_TRUE(fs::is_regular_file(map_.File("A.txt.hrdf")));
  W().SaveStamboomAs(map_.File("B.HRDF"), "", true);
  EXPECT_TRUE(fs::is_regular_file(map_.File("B.HRDF.hrdf")));
  // A SQLite target writes nothing and says nothing.
  vraag_.gevraagd.clear();
  W().SaveStamboomAs(map_.File("C.sqlite3"), "", true);
  EXPECT_TRUE(Gevraagd().empty());
  EXPECT_FALSE(fs::exists(map_.File("C.sqlite3")));
  EXPECT_FALSE(fs::exists(map_.File("C.sqlite3.hrdf")));

  const std::string map = map_.Path().string() + "/";
  // Builds a path of exactly lengte bytes: the folder, a run of p and the five bytes of .hrdf.
  // With a folder of 30 bytes, 261 gives 226 times p. A lengte below the folder plus five would
  // wrap around, as size_t has no negative values.
  const auto pad = [&](size_t lengte) {
    return map + std::string(lengte - map.size() - 5, 'p') + ".hrdf";
  };
  vraag_.gevraagd.clear();
  W().SaveStamboomAs(pad(261), "", true);
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_EQ(Gevraagd()[0], "Padnaam is te lang: " + pad(261));
  EXPECT_FALSE(fs::exists(pad(261)));
  // 260 passes the limit of the command, but not the tree's own one, which
  // counts the name twice: nothing is written that could not be opened.
  vraag_.gevraagd.clear();
  W().SaveStamboomAs(pad(260), "", true);
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_EQ(Gevraagd()[0], "Padnaam is te lang: " + pad(260));
  EXPECT_FALSE(fs::exists(pad(260)));
  // The longest name the tree takes is saved and opened.
  const size_t stam = (229 - map.size()) / 2;
  // The name counts twice, so stam is half of what 229 leaves after the folder. A folder of 29
  // bytes gives 100 (29 + 200 = 229); one of 30 gives 99, because the division rounds down.
  const std::string langste = map + std::string(stam, 'q') + ".hrdf";
  vraag_.gevraagd.clear();
  W().SaveStamboomAs(langste, "", true);
  EXPECT_TRUE(Gevraagd().empty());
  EXPECT_TRUE(fs::is_regular_file(langste));
  // The name of the open tree shows that the file was not only written but also opened.
  EXPECT_EQ(W().OpenStamboom->Naam(), std::string(stam, 'q'));
}

// Three outcomes by container size and free space: enough for the container but less than the
// named room asks a question, and less than the container itself is an error. For 10 MiB the named
// room is 20 Mb; for 1 MiB it is 5 Mb, not 2.
TEST_F(Voorkeur, SaveAsAsksOrRefusesByTheFreeSpace) {
  // 1 MiB and 3 MiB free: the question names 5 Mb, and Yes saves.
  ContainerGrootte(1 * kMiB);
  platform::InjectDiskFree(3 * kMiB);
  Antwoord(true);
  W().SaveStamboomAs(map_.File("Een"), "", true);
  ASSERT_FALSE(Gevraagd().empty());
  EXPECT_NE(Gevraagd()[0].find("minimaal 5 Mb beschikbare"), std::string::npos) << Gevraagd()[0];
  EXPECT_TRUE(fs::is_regular_file(map_.File("Een.hrdf")));
  // As the question warned: too little room to open it from this disk.
  ASSERT_EQ(Gevraagd().size(), 2u);
  // The second message comes from opening the copy, after the save itself has succeeded. That is
  // why the file exists although it was not opened.
  EXPECT_NE(Gevraagd()[1].find("Een.hrdf te openen"), std::string::npos);
  // Takes the injected figure away so that the open goes through. The next steps need an open
  // tree, because ContainerGrootte changes the file of OpenStamboom, which is Een.hrdf from here
  // on.
  platform::ClearDiskFree();
  W().OpenBestand(map_.File("Een.hrdf"));
  ASSERT_NE(W().OpenStamboom, nullptr);

  // 10 MiB and 15 MiB: 20 Mb; No writes nothing.
  ContainerGrootte(10 * kMiB);
  // 15 MiB would hold the 10 MiB container but is below the 20 Mb asked for, so this is a question
  // and not an error.
  platform::InjectDiskFree(15 * kMiB);
  vraag_.gevraagd.clear();
  Antwoord(false);
  W().SaveStamboomAs(map_.File("Twee"), "", true);
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_NE(Gevraagd()[0].find("minimaal 20 Mb beschikbare"), std::string::npos);
  EXPECT_FALSE(fs::exists(map_.File("Twee.hrdf")));

  // 10 MiB and 8 MiB: the error names 20 Mb; nothing is written.
  platform::InjectDiskFree(8 * kMiB);
  // With 8 MiB free not even the 10 MiB container fits. There is nothing to choose, so no answer
  // is queued and the message has to be of the kind Fout.
  vraag_.gevraagd.clear();
  W().SaveStamboomAs(map_.File("Drie"), "", true);
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_NE(Gevraagd()[0].find("minimaal 20 Mb beschikbare ruimte."), std::string::npos);
  EXPECT_FALSE(fs::exists(map_.File("Drie.hrdf")));
  // Neither the refused nor the impossible save may have closed or replaced the open tree.
  EXPECT_EQ(W().OpenStamboom->Naam(), "Een");
}

// With false as the last argument SaveStamboomAs writes a copy without switching to it. Comparing
// the pointers proves that the tree was not closed and opened again, which a comparison of names
// would miss.
TEST_F(Voorkeur, AFilteredCopyLeavesTheOpenTreeAndReportsAFailure) {
  platform::InjectDiskFree(100 * 1024 * kMiB);
  Stamboom* open = W().OpenStamboom;
  W().SaveStamboomAs(map_.File("Deel"), "", false);
  EXPECT_EQ(W().OpenStamboom, open);
  EXPECT_TRUE(fs::is_regular_file(map_.File("Deel.hrdf")));
  EXPECT_TRUE(Gevraagd().empty());

  // Makes a write fail on a path with Mislukt_sp, which is not the final name Mislukt.hrdf. After
  // the failure there may be no file under the final name, not even a partial one.
  platform::InjectFault(platform::FaultOp::Write, "Mislukt_sp", 1);
  W().SaveStamboomAs(map_.File("Mislukt"), "", false);
  ASSERT_EQ(Gevraagd().size(), 1u);
  // rfind with position 0 can match only at the start, so this means "begins with" and leaves room
  // for details after the sentence.
  EXPECT_EQ(Gevraagd()[0].rfind("Bestand is niet als nieuw stamboombestand bewaard.", 0), 0u);
  EXPECT_FALSE(fs::exists(map_.File("Mislukt.hrdf")));
  EXPECT_EQ(W().OpenStamboom, open);
}

// ---- the CSV dump ----

TEST_F(Voorkeur, DumpWritesTheThreeFilesBesideTheTree) {
  W().Actie(QStringLiteral("Dump1"))->trigger();
  for (const char* achter : {"_relaties.csv", "_koppelingen.csv", "_personen.csv"}) {
    EXPECT_TRUE(fs::is_regular_file(map_.File(std::string("Smit") + achter))) << achter;
  }
  EXPECT_TRUE(Gevraagd().empty());
  fs::remove(map_.File("Smit_personen.csv"));
  // A folder that bears the name of the file cannot be opened for writing, on any platform and
  // with any rights. The message has to name the file that failed.
  fs::create_directory(map_.File("Smit_personen.csv"));
  W().Dump1Click();
  ASSERT_EQ(Gevraagd().size(), 1u);
  EXPECT_NE(Gevraagd()[0].find("Smit_personen.csv"), std::string::npos);
}

// ---- import and export ----

TEST_F(Voorkeur, ImportHandsOverTheFileAndACancelChangesNothing) {
  W().GotoPersoon(Familie::kTom, true);
  std::string import, output;
  Stamboom* boom = nullptr;
  bool uitgeschakeld = false;
  bool vullen = false;
  // Stands in for the import dialog and notes the state while it is open, as that state is gone
  // once ImportGedcom returns. False is Cancel.
  W().ToonGedcomImport = [&](TDlgGedcom& d) {
    import = QStringToCp1252(d.Import->text());
    output = QStringToCp1252(d.Output->text());
    boom = d.stamboom;
    uitgeschakeld = !W().isEnabled();
    vullen = VensterVullen;
    return false;
  };
  W().OpenBestand(map_.File("bron.ged"));  // does not exist: refused before
  // The path is handed to the dialog although the file does not exist. The proposed output is the
  // same path without .ged.
  W().ImportGedcom(map_.File("bron.ged"));
  EXPECT_EQ(import, map_.File("bron.ged"));
  EXPECT_EQ(output, map_.File("bron"));
  EXPECT_EQ(boom, W().OpenStamboom);
  EXPECT_TRUE(uitgeschakeld);
  EXPECT_TRUE(vullen);
  // The window is disabled and VensterVullen is set only for as long as the dialog is open. Both
  // have to be put back after a Cancel too, or the window would stay unusable.
  EXPECT_TRUE(W().isEnabled());
  EXPECT_FALSE(VensterVullen);
  EXPECT_EQ(W().HuidigePersoon->persoonId, Familie::kTom);

  W().ToonGedcomImport = [&](TDlgGedcom& d) {
    import = QStringToCp1252(d.Import->text());
    return true;
  };
  // From the menu there is no file to propose, so the import field starts empty.
  W().Actie(QStringLiteral("ActBestandGedcomImport"))->trigger();
  EXPECT_EQ(import, "");
  const PersonenFilter& lijst = W().OpenStamboom->Personen().Zichtbaar();
  // After an accepted import the window does not stay on Tom but goes to the first person of the
  // visible list.
  EXPECT_EQ(W().HuidigePersoon->persoonId, lijst[0]->id);
}

TEST_F(Voorkeur, ExportAsksAboutThePrivacyFilterOnlyWhenItIsOn) {
  int gevraagd = 0;
  // Holds GeenPrivacycontrole as it was during each export, because its value afterwards no longer
  // tells which choice was made.
  std::vector<uint8_t> tijdens;
  Stamboom* boom = nullptr;
  W().ToonGedcomExport = [&](TDlgExport& d) {
    boom = d.stamboom;
    tijdens.push_back(GeenPrivacycontrole);
    return true;
  };
  std::deque<PrivacyKeuze> antwoorden;
  W().PrivacyfilterVraag = [&](const std::string& vraag) {
    ++gevraagd;
    EXPECT_EQ(vraag.rfind("Het privacyfilter is actief.", 0), 0u);
    // front on an empty deque is undefined behaviour, so one answer has to be queued for each
    // question that is expected. With the filter off none is queued, as nothing may be asked.
    const PrivacyKeuze keuze = antwoorden.front();
    antwoorden.pop_front();
    return keuze;
  };
  // Replaces the reading of the real keyboard, so a key held down while the tests run has no
  // influence.
  W().ShiftIngedrukt = [] { return false; };
  Configuratie.Voorkeur.PrivacyfilterAan = 0;
  W().MitExportGedcomClick();
  EXPECT_EQ(gevraagd, 0);
  EXPECT_EQ(boom, W().OpenStamboom);

  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  antwoorden = {PrivacyKeuze::ZonderFilter, PrivacyKeuze::MetFilter};
  W().MitExportGedcomClick();
  EXPECT_EQ(GeenPrivacycontrole, 1);
  W().MitExportGedcomClick();
  // MetFilter sets the flag to 0 for the export alone; afterwards it is 1 again. A flag left at 0
  // would carry the choice of one export over to what follows.
  EXPECT_EQ(GeenPrivacycontrole, 1);
  EXPECT_EQ(gevraagd, 2);
  // In order: filter off gives 1, ZonderFilter gives 1 and MetFilter gives 0.
  EXPECT_EQ(tijdens, (std::vector<uint8_t>{1, 1, 0}));

  // Shift: the preferences on the export page first; Cancel exports nothing.
  W().ShiftIngedrukt = [] { return true; };
  W().CtrlIngedrukt = [] { return false; };
  // No page has index -1, so the value also shows whether the dialog was opened at all.
  int pagina = -1;
  W().ToonVoorkeurenDialoog = [&](TVoorkeuren& d) {
    pagina = d.PageMain->currentIndex();
    return false;
  };
  W().MitExportGedcomClick();
  EXPECT_EQ(pagina, kPaginaUitvoer);
  // Still the three exports from before: the Cancel in the preferences stopped the fourth.
  EXPECT_EQ(tijdens.size(), 3u);
}

// ---- the preferences command ----

std::vector<uint8_t> LeesBestand(const std::string& pad) {
  // Binary, so that no byte is translated on the way. A file that is missing gives an empty
  // vector, which the size check of the caller then reports.
  std::ifstream in(pad, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Voorkeur, PreferencesAreAppliedAndWrittenOnlyAfterOk) {
  const std::string bestand = ConfiguratieBestandsnaam();
  std::error_code ec;
  // Removed beforehand, so that a file found later can only have been written by this test. The
  // error code keeps a failing removal from throwing.
  fs::remove(bestand, ec);
  const CONFIGURATIE_REC voor = Configuratie;
  W().ToonVoorkeurenDialoog = [&](TVoorkeuren& d) {
    d.Tekst(QStringLiteral("edtPrivacyGeboorte"))->setText(QStringLiteral("90"));
    return false;
  };
  W().Actie(QStringLiteral("ActBestandInstellingen"))->trigger();
  // Compares the whole record and not only the field that was typed in, so a Cancel that changes
  // any other setting is caught as well.
  EXPECT_EQ(std::memcmp(&voor, &Configuratie, sizeof voor), 0);
  EXPECT_FALSE(fs::exists(bestand));

  W().ToonVoorkeurenDialoog = [&](TVoorkeuren& d) {
    // Stands in for the colour picker. In the colour value red is the lowest byte: 0x00112233 has
    // red 0x33, green 0x22 and blue 0x11, as the palette check at the end spells out.
    d.KiesKleur = [](uint32_t) { return std::optional<uint32_t>(0x00112233); };
    d.KleurClick(QStringLiteral("ButColInput"));
    d.Tekst(QStringLiteral("edtPrivacyGeboorte"))->setText(QStringLiteral("90"));
    d.Tekst(QStringLiteral("GeboorteNa"))->setText(QStringLiteral("1-1-1900"));
    d.Tekst(QStringLiteral("OverlijdenNa"))->setText(QStringLiteral("2-2-1950"));
    return true;
  };
  W().MitVoorkeurenClick();
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  EXPECT_EQ(v.PrivacyJaren[0], 90);
  EXPECT_EQ(v.KleurAchtergrond, 0x00112233u);
  EXPECT_EQ(v.KalenderGeborenNa, TekstToDatum("1-1-1900").GetWaarde());
  EXPECT_EQ(v.KalenderOverledenNa, TekstToDatum("2-2-1950").GetWaarde());
  const auto bytes = LeesBestand(bestand);
  ASSERT_EQ(bytes.size(), kConfigBestandGrootte);
  // Fixed positions in the file, counted after the header, so a shift of the fields in the record
  // is noticed. The colour starts with its lowest byte: of 0x00112233 the first byte on disk is
  // 0x33.
  EXPECT_EQ(bytes[kConfigHeaderGrootte + 9740], 90);
  EXPECT_EQ(bytes[kConfigHeaderGrootte + 9724], 0x33);
  // The note fields take the background colour at once.
  QWidget* code = W().DataVeld(QStringLiteral("_CODE"));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->palette().color(QPalette::Base), QColor(0x33, 0x22, 0x11));
}

// ---- the dialog ----

class VoorkeurDialoog : public ::testing::Test {
 protected:
  // Tests the dialog by itself, without a main window. d_ is a member and so is built before SetUp
  // runs; the settings reach it later, through LoadInstellingen.
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    d_.ProgrammaMap = prog_.Path().string();
  }
  // The dialog is hidden while the handler and the register still exist. The two globals are then
  // cleared, because they point to members that are destroyed with this fixture.
  void TearDown() override {
    d_.hide();
    SetUserInterface(nullptr);
    SetRegister(nullptr);
  }
  fixtures::TempDir prog_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  TVoorkeuren d_;
  VOORKEUR_REC blok_{};
};

TEST_F(VoorkeurDialoog, EveryPageOpensAndLooksRight) {
  blok_.KGeslachten = 4;
  ZetVeldTekst(blok_.GebruikerNaam, "Jan Smit");
  for (double schaal : {1.0, 1.5}) {
    // Declared before the dialog, so the letter size is in force when the controls are made and
    // until they are gone. That is also why each scale builds a dialog of its own instead of using
    // d_.
    const Lettergrootte letters(schaal);
    TVoorkeuren d;
    d.ProgrammaMap = prog_.Path().string();
    d.LoadInstellingen(blok_);
    d.show();
    QApplication::processEvents();
    for (int i = 0; i < kAantalPaginas; ++i) {
      d.ZetPagina(i);
      QApplication::processEvents();
      ASSERT_EQ(d.PageMain->currentIndex(), i);
      const QString naam = d.PageMain->currentWidget()->objectName();
      // The picture is for a person to look at; the test only checks that it could be saved. The
      // suffix _150 keeps the second scale from overwriting the first.
      EXPECT_TRUE(Beeld(d).save(Screenshots() + "/voorkeuren_" + naam + (schaal > 1 ? "_150" : "") +
                                ".png"));
    }
    d.hide();
  }
}

TEST_F(VoorkeurDialoog, ShiftOnHintsSetsTheNineBoxesAndTheThreeOnlineBoxes) {
  d_.ShiftIngedrukt = [] { return true; };
  d_.LoadInstellingen(blok_);
  d_.show();
  QWidget* type = d_.findChild<QComboBox*>(QStringLiteral("CmbMatchtype"));
  ASSERT_FALSE(type->isEnabled());
  // With Shift held, one click on this box checks all twelve boxes listed below: nine for the
  // hints and three for the online services.
  d_.Vink(QStringLiteral("ChkHint"))->click();
  for (const char* naam : {"ChkHint", "ChkZekerheid", "ChkGeslacht", "ChkDtbVast", "ChkVisLeeftijd",
                           "ChkVisMateriaal", "ChkVisNotitie", "ChkAutoTab", "ChkVerwantGraad",
                           "ChkTabOnlineInformatie", "ChkStamboomNederland", "ChkTovan"}) {
    EXPECT_TRUE(d_.Vink(QString::fromLatin1(naam))->isChecked()) << naam;
  }
  EXPECT_FALSE(d_.Vink(QStringLiteral("ChkKCode"))->isChecked());
  // The matching page keeps its state until an online box is clicked.
  EXPECT_FALSE(type->isEnabled());
  d_.ShiftIngedrukt = [] { return false; };
  // Checked by the Shift click and yet still disabled: the boxes were set without the handling
  // that a click of their own brings.
  EXPECT_FALSE(d_.Vink(QStringLiteral("ChkTovan"))->isEnabled());
  // The box is already checked, so the first click turns it off and leaves the matching controls
  // disabled. Only the second click turns it on and enables them.
  d_.Vink(QStringLiteral("ChkTabOnlineInformatie"))->click();
  EXPECT_FALSE(type->isEnabled());
  d_.Vink(QStringLiteral("ChkTabOnlineInformatie"))->click();
  EXPECT_TRUE(d_.Vink(QStringLiteral("ChkTovan"))->isEnabled());
  EXPECT_TRUE(type->isEnabled());
  // Without Shift a click changes its own box only.
  d_.Vink(QStringLiteral("ChkHint"))->click();
  EXPECT_FALSE(d_.Vink(QStringLiteral("ChkHint"))->isChecked());
  EXPECT_TRUE(d_.Vink(QStringLiteral("ChkZekerheid"))->isChecked());
}

TEST_F(VoorkeurDialoog, DependentControlsFollowTheirBoxes) {
  d_.LoadInstellingen(blok_);
  QLineEdit* generaties = d_.Tekst(QStringLiteral("KGeslachten"));
  // The block is all zeros, so the box that governs this field starts unchecked.
  EXPECT_FALSE(generaties->isEnabled());
  d_.Vink(QStringLiteral("ChkKAantal"))->click();
  EXPECT_TRUE(generaties->isEnabled());
  EXPECT_FALSE(d_.Tekst(QStringLiteral("edtAanduiding"))->isEnabled());
  d_.Vink(QStringLiteral("chkPrivacyAanduiding"))->click();
  EXPECT_TRUE(d_.Tekst(QStringLiteral("edtAanduiding"))->isEnabled());
  EXPECT_EQ(d_.Tekst(QStringLiteral("edtNaam"))->maxLength(), 63);
  // Two characters, so the largest number that can be typed is 99.
  EXPECT_EQ(d_.Tekst(QStringLiteral("KGeslachten"))->maxLength(), 2);
}

TEST_F(VoorkeurDialoog, ShowAllDialogsForgetsTheRememberedAnswers) {
  // Puts a remembered answer in the register as if the user had once ticked it away; the button
  // has to remove it.
  EXPECT_TRUE(register_.WriteDword(kDialogsKey, "2", 1));
  d_.LoadInstellingen(blok_);
  d_.show();
  ASSERT_TRUE(d_.butToonDialogen->isEnabled());
  d_.butToonDialogen->click();
  EXPECT_FALSE(register_.ReadDword(kDialogsKey, "2").has_value());
  EXPECT_FALSE(d_.butToonDialogen->isEnabled());
  d_.hide();
  d_.show();
  // Showing the dialog enables the button again, even though the answer is already gone from the
  // register.
  EXPECT_TRUE(d_.butToonDialogen->isEnabled());
}

// The default backup folder "Veiligheidskopie\xEBn" from a new settings file
// through the dialog and back: shown with its "\xEB", stored as a program
// text, and no second folder with a garbled name on disk.
TEST_F(VoorkeurDialoog, AFolderWithAnAccentSurvivesTheRoundTrip) {
  fixtures::TempDir documenten;
  ConfiguratieOmgeving omgeving;
  // All folders of the environment lie in temporary ones, because ZetStandaardWaarden creates the
  // backup folder on disk.
  omgeving.documenten_map = documenten.Path().string();
  omgeving.programma_titel = "Helmrod";
  omgeving.programma_map = prog_.Path().string() + "/";
  omgeving.huidige_map = documenten.Path().string();
  omgeving.temp_map = documenten.Path().string();
  ZetStandaardWaarden(blok_, omgeving);
  const std::string map = omgeving.documenten_map + "/Helmrod/Veiligheidskopie\xC3\xABn";
  ASSERT_TRUE(fs::is_directory(map));

  d_.LoadInstellingen(blok_);
  d_.show();
  d_.ZetPagina(10);
  QApplication::processEvents();
  const QString getoond = d_.Tekst(QStringLiteral("EdtMapVeiligheidskopie"))->text();
  EXPECT_EQ(getoond.toStdString(), map);
  EXPECT_TRUE(Beeld(d_).save(Screenshots() + "/voorkeuren_veiligheidskopie_map.png"));
  // OK checks the fields and closes the dialog but does not fill the block. That is done by
  // SaveInstellingen, which the caller has to call afterwards.
  d_.ButOK->click();
  ASSERT_FALSE(d_.isVisible());
  ASSERT_TRUE(d_.SaveInstellingen(blok_));
  // Unchanged, it stays as the new settings file has it.
  EXPECT_EQ(fixtures::VeldBytes(blok_.MapVeiligheidskopie),
            platform::PathToProgramText(omgeving.documenten_map) +
                "/Helmrod/Veiligheidskopie\xEB"
                "n");
  std::vector<std::string> mappen;
  for (const auto& e : fs::directory_iterator(omgeving.documenten_map + "/Helmrod")) {
    // Looks at the start of the name only, so that a second folder with a wrongly converted accent
    // is found too.
    if (e.path().filename().string().rfind("Veilig", 0) == 0) {
      mappen.push_back(e.path().filename().string());
    }
  }
  EXPECT_EQ(mappen, std::vector<std::string>{"Veiligheidskopie\xC3\xABn"});

  // The backups go into that very folder.
  const VOORKEUR_REC bewaard = Configuratie.Voorkeur;
  // VeiligheidskopieMap reads the global settings, so the block takes their place for a moment. An
  // EXPECT does not leave the function, so the old settings are put back even if it fails.
  Configuratie.Voorkeur = blok_;
  EXPECT_EQ(VeiligheidskopieMap(), map);
  Configuratie.Voorkeur = bewaard;
}

TEST_F(VoorkeurDialoog, OkWithABadTextKeepsTheDialogOpenAndTheBlock) {
  d_.LoadInstellingen(blok_);
  d_.show();
  // One field is made invalid and another gets a valid change. The block must stay the same in
  // full, so the valid one may not be taken over alone.
  d_.Tekst(QStringLiteral("EdtGrafischBreed"))->setText(QStringLiteral("abc"));
  d_.Tekst(QStringLiteral("edtStraat"))->setText(QStringLiteral("Dorpsstraat"));
  const VOORKEUR_REC voor = blok_;
  d_.ButOK->click();
  EXPECT_TRUE(d_.isVisible());
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_NE(vraag_.gevraagd[0].tekst.find("Breedte"), std::string::npos);
  EXPECT_EQ(std::memcmp(&voor, &blok_, sizeof voor), 0);
  d_.Tekst(QStringLiteral("EdtGrafischBreed"))->setText(QStringLiteral("12"));
  d_.ButOK->click();
  EXPECT_FALSE(d_.isVisible());
  EXPECT_TRUE(d_.SaveInstellingen(blok_));
  EXPECT_EQ(blok_.GrafischVeldBreedte, 12);
  // The street typed before the refused OK is still in the dialog, so nothing has to be entered
  // again.
  EXPECT_STREQ(blok_.GebruikerStraat, "Dorpsstraat");
}

TEST_F(VoorkeurDialoog, MissingPicturesLeaveTheirPlaceEmpty) {
  d_.LoadInstellingen(blok_);
  d_.show();
  QLabel* zeker = d_.findChild<QLabel*>(QStringLiteral("ImgZeker0"));
  ASSERT_NE(zeker, nullptr);
  EXPECT_TRUE(zeker->pixmap().isNull());
  d_.hide();
  fs::create_directories(prog_.Path() / "Helmrod bestanden");
  QImage beeld(16, 16, QImage::Format_RGB32);
  beeld.fill(Qt::red);
  ASSERT_TRUE(
      beeld.save(QString::fromStdString((prog_.Path() / "Helmrod bestanden/0.bmp").string())));
  // The pictures are looked up again at each show, so a file added while the dialog was hidden
  // appears. Only 0.bmp was made, and the other place stays empty.
  d_.show();
  EXPECT_FALSE(zeker->pixmap().isNull());
  EXPECT_TRUE(d_.findChild<QLabel*>(QStringLiteral("ImgZeker1"))->pixmap().isNull());
}

// The program's own pictures: the numbered symbol files it ships, drawn as
// every window draws them: the colour of the corner pixel is see-through,
// the symbol itself shows in its colours.
TEST_F(VoorkeurDialoog, TheShippedPicturesShowTheirMeanings) {
  // Without a program folder of its own the dialog uses the shipped files, the same ones that are
  // read below for comparison.
  d_.ProgrammaMap.clear();
  d_.LoadInstellingen(blok_);
  d_.show();
  for (const auto& [naam, nummer] : {std::pair{"ImgZeker0", 0},
                                     {"ImgNotitie", 8},
                                     {"ImgBestand", 10},
                                     {"ImgFeiten", 11},
                                     {"ImgPrivacy", 19}}) {
    SCOPED_TRACE(naam);
    QLabel* label = d_.findChild<QLabel*>(QString::fromLatin1(naam));
    ASSERT_NE(label, nullptr);
    // Both images are brought to one format without transparency, so that their pixel values can
    // be compared directly.
    const QImage getoond = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bestand =
        QImage(QString::fromStdString(SymboolBestand(platform::ProgramDataFolder(), nummer)))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(bestand.isNull());
    EXPECT_EQ(getoond.size(), bestand.size());

    std::map<QRgb, int> inBestand;
    for (int y = 0; y < bestand.height(); ++y)
      for (int x = 0; x < bestand.width(); ++x) ++inBestand[bestand.pixel(x, y)];
    std::map<QRgb, int> gezien;
    QWidget* pagina = label;
    // Climbs from the label to the widget that is itself a page of PageMain and brings it to the
    // front. This way the test does not depend on which page a picture is on.
    while (pagina->parentWidget() != nullptr && d_.PageMain->indexOf(pagina) < 0)
      pagina = pagina->parentWidget();
    d_.PageMain->setCurrentWidget(pagina);
    QApplication::processEvents();
    const QImage scherm = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < scherm.height(); ++y)
      for (int x = 0; x < scherm.width(); ++x) ++gezien[scherm.pixel(x, y)];
    const QRgb achtergrond = bestand.pixel(0, 0);
    // Index with a colour that was not seen adds it with count 0, so this also holds when the
    // colour does not occur at all.
    EXPECT_EQ(gezien[achtergrond], 0)
        << "the square behind the symbol is drawn, colour " << std::hex << achtergrond;
    for (const auto& [kleur, aantal] : inBestand) {
      // At least and not exactly: the dialog's own background shows through around the symbol and
      // may add pixels of the same colour.
      if (kleur != achtergrond) EXPECT_GE(gezien[kleur], aantal) << std::hex << kleur;
    }
  }
  d_.hide();
}

TEST_F(VoorkeurDialoog, ThePrivacyPageOpensAsHttpsWithTheKeyOfTheSetting) {
  std::vector<std::string> geopend;
  // Catches the address instead of starting a browser. The first click comes before the key is set
  // and may not carry a partner part; the second must.
  d_.OpenAdres = [&](const std::string& a) {
    geopend.push_back(a);
    return true;
  };
  d_.LblLearnAboutMHClick();
  ASSERT_TRUE(ZetMatchClientSleutel("00ff00ff00ff00ff00ff00ff00ff00ff"));
  d_.LblLearnAboutMHClick();
  ASSERT_EQ(geopend.size(), 2u);
  EXPECT_EQ(geopend[0].rfind("https://", 0), 0u);
  EXPECT_EQ(geopend[0].find("partner="), std::string::npos);
  EXPECT_NE(geopend[1].find("partner=00ff00ff00ff00ff00ff00ff00ff00ff"), std::string::npos);
}

TEST_F(VoorkeurDialoog, DefaultsButtons) {
  d_.LoadInstellingen(blok_);
  d_.ButPFStandaard->click();
  EXPECT_EQ(d_.Tekst(QStringLiteral("edtPrivacyRelatie"))->text(), QStringLiteral("75"));
  EXPECT_EQ(d_.Tekst(QStringLiteral("edtPrivacyGeboorte"))->text(), QStringLiteral("100"));
  EXPECT_TRUE(d_.Vink(QStringLiteral("chkPrivacyNiets"))->isChecked());
  // Switched on by hand first, so that the check after ButStandaard proves a reset and not just
  // the starting value.
  d_.Vink(QStringLiteral("chkLijst"))->setChecked(true);
  d_.ButStandaard->click();
  EXPECT_EQ(d_.WerkKleur(kKleurReferentie), 0x0000FFu);
  EXPECT_FALSE(d_.Vink(QStringLiteral("chkLijst"))->isChecked());
  EXPECT_FALSE(d_.ButTovanDefault->isEnabled());
  // The order matters: ChkTovan is disabled until the online box is on, and click does nothing on
  // a disabled button.
  d_.Vink(QStringLiteral("ChkTabOnlineInformatie"))->click();
  d_.Vink(QStringLiteral("ChkTovan"))->click();
  ASSERT_TRUE(d_.ButTovanDefault->isEnabled());
  d_.ButTovanDefault->click();
  EXPECT_TRUE(d_.Vink(QStringLiteral("ChkMatchPending"))->isChecked());
  EXPECT_EQ(d_.TBMinimalmatchconfidence->value(), 10);
  EXPECT_TRUE(d_.SaveInstellingen(blok_));
  // The privacy defaults set by the first button are still there after ButStandaard and
  // ButTovanDefault.
  EXPECT_EQ(blok_.PrivacyJaren[1], 75);
  EXPECT_EQ(blok_.KleurReferentie, 0x0000FFu);
  EXPECT_EQ(blok_.MinimaleBetrouwbaarheid, 10);
}

// ---- the kinship window ----

TEST_F(Voorkeur, KinshipWindowGetsThePairMostLikelyWanted) {
  // Each call opens a further window owned by the main window, so v points to the latest one and
  // the earlier ones stay alive.
  const auto open = [&]() {
    W().MitVerwantschapClick();
    auto* v = qobject_cast<TfrmVerwantschap*>(W().LaatsteVerwantschapVenster());
    EXPECT_NE(v, nullptr);
    return v;
  };
  W().GotoPersoon(Familie::kTom, true);
  QApplication::processEvents();
  W().PageMain->setCurrentIndex(0);
  // 0 means that the tree has no reference person; the current person then fills both sides.
  W().OpenStamboom->Header().referencePersonId = 0;
  TfrmVerwantschap* v = open();
  EXPECT_EQ(v->ProbandId(), Familie::kTom);
  EXPECT_EQ(v->RelatieId(), Familie::kTom);

  W().OpenStamboom->Header().referencePersonId = Familie::kJan;
  v = open();
  EXPECT_EQ(v->ProbandId(), Familie::kJan);
  EXPECT_EQ(v->RelatieId(), Familie::kTom);
  EXPECT_EQ(W().findChildren<TfrmVerwantschap*>().size(), 2);

  // On this page the pair is the current person and the selected relative. The reference person,
  // still Jan, is not used here.
  W().PageMain->setCurrentIndex(5);
  const Personen& p = W().OpenStamboom->Personen();
  W().Verwanten.Clear();
  W().Verwanten.Add(p.GetPersoon(Familie::kLisa));
  W().Verwanten.Add(p.GetPersoon(Familie::kPieter));
  // Row 0 is the heading, so two relatives take three rows. Row 2 is the second relative, Pieter,
  // at index 1 of the list.
  W().GrdVerwanten->SetRowCount(3);
  W().GrdVerwanten->SetCurrentRow(2);
  v = open();
  EXPECT_EQ(v->ProbandId(), Familie::kTom);
  EXPECT_EQ(v->RelatieId(), Familie::kPieter);

  // Not computed yet: the current person on both sides.
  W().Verwanten.Clear();
  // Row 2 is still selected in the grid while the list is empty, so the row may not be used as an
  // index without a check.
  v = open();
  EXPECT_EQ(v->ProbandId(), Familie::kTom);
  EXPECT_EQ(v->RelatieId(), Familie::kTom);
}

}  // namespace

namespace {

TEST_F(Voorkeur, ShiftOnAReportOpensThePreferencesOnItsOwnPage) {
  fixtures::TempDir map;
  const std::string grafisch = map.File("Grafische kwartierstaat.hsj");
  const std::string tekst = map.File("Kwartierstaat.hsj");
  // Both files hold the same meaningless text, so only the name can tell a graphic report from a
  // text report. No report is read, because the dialog is cancelled each time.
  std::ofstream(grafisch) << "x";
  std::ofstream(tekst) << "x";
  W().ToonVoorkeuren = nullptr;
  std::vector<int> paginas;
  W().ToonVoorkeurenDialoog = [&](TVoorkeuren& d) {
    paginas.push_back(d.PageMain->currentIndex());
    return false;  // cancelled: no report runs
  };
  W().RunRapport(grafisch, false, true, false);
  W().RunRapport(tekst, false, true, false);
  // The graphic report once more after the text report: the page has to follow the report and not
  // stay where the last call left it.
  W().RunRapport(grafisch, false, true, false);
  EXPECT_EQ(paginas, (std::vector<int>{kPaginaRapportGrafisch, kPaginaRapportTekst,
                                       kPaginaRapportGrafisch}));
}

TEST_F(VoorkeurDialoog, EveryPageHasItsHelpAndF1OpensIt) {
  // The numbers skip 11610700 and 11611000, so they cannot be worked out from the page index. If
  // kAantalPaginas grows without a new entry here, the missing one is 0 and the check fails for
  // that page.
  const int kHelp[kAantalPaginas] = {11610100, 11610200, 11610300, 11610400, 11610500,
                                     11610600, 11610800, 11610900, 11611100, 11611200,
                                     11611300, 11611400, 11611500, 11611600};
  EXPECT_EQ(HelpContextOf(&d_), 11610000);
  d_.LoadInstellingen(blok_);
  d_.show();
  for (int i = 0; i < kAantalPaginas; ++i) {
    d_.ZetPagina(i);
    EXPECT_EQ(HelpContextOf(d_.TreeViewMenu), kHelp[i]) << i;
    EXPECT_EQ(HelpContextOf(d_.PageMain->currentWidget()), kHelp[i]) << i;
  }
  // A control of a page asks for the help of its page.
  d_.ZetPagina(kPaginaPrivacy);
  EXPECT_EQ(HelpContextOf(d_.Tekst(QStringLiteral("edtPrivacyGeboorte"))), 11611100);

  d_.activateWindow();
  QApplication::setActiveWindow(&d_);
  QApplication::processEvents();
  if (!d_.isActiveWindow()) GTEST_SKIP() << "this platform does not activate windows";
  // Any existing help is removed first, so an instance found after the key press was made by F1.
  // The second Destroy keeps the help window from staying open for later tests.
  HelmrodHelp::Destroy();
  EXPECT_TRUE(qt_sendShortcutOverrideEvent(&d_, 0, Qt::Key_F1, Qt::NoModifier));
  ASSERT_NE(HelmrodHelp::Instance(), nullptr);
  EXPECT_NE(HelmrodHelp::Instance()->Venster(), nullptr);
  HelmrodHelp::Destroy();
}

TEST_F(VoorkeurDialoog, TheMatchingKeyAndServiceAreHiddenSettingsKeptPerUser) {
  // Both values are set before LoadInstellingen, which copies them into the fields. They come from
  // their own store and not from the block.
  ASSERT_TRUE(ZetMatchClientSleutel("oude-sleutel"));
  ASSERT_TRUE(ZetMatchDienstAdres("http://127.0.0.1:1/dienst"));
  d_.LoadInstellingen(blok_);
  auto* sleutel = d_.findChild<QLineEdit*>(QStringLiteral("EdtClientSleutel"));
  auto* dienst = d_.findChild<QLineEdit*>(QStringLiteral("EdtMatchDienst"));
  ASSERT_NE(sleutel, nullptr);
  ASSERT_NE(dienst, nullptr);
  EXPECT_EQ(sleutel->echoMode(), QLineEdit::Password);  // never in the clear
  EXPECT_EQ(sleutel->text(), "oude-sleutel");
  EXPECT_EQ(dienst->text(), "http://127.0.0.1:1/dienst");
  // With the broker's address, in the group only the matching switch shows.
  EXPECT_TRUE(d_.BvlMatchNotVisibleFinal->isAncestorOf(sleutel));
  EXPECT_TRUE(d_.BvlMatchNotVisibleFinal->isAncestorOf(d_.Tekst(QStringLiteral("EdtUrlTovan"))));
  // Off comes before on, and the dialog is shown anew for each, as MatchModus is a global that is
  // read along the way. It is set back to false afterwards for the other tests.
  for (const bool modus : {false, true}) {
    MatchModus = modus;
    d_.ZetPagina(13);
    d_.show();
    EXPECT_EQ(sleutel->isVisible(), modus);
    if (modus) {
      EXPECT_TRUE(Beeld(d_).save(Screenshots() + "/voorkeuren_matchinstellingen.png"));
    }
    d_.hide();
  }
  MatchModus = false;

  // The spaces around the key have to be gone after saving, as they easily come along when a key
  // is pasted.
  sleutel->setText(QStringLiteral(" nieuwe-sleutel "));
  dienst->setText(QStringLiteral("http://127.0.0.1:2/dienst"));
  d_.Tekst(QStringLiteral("EdtUrlTovan"))->setText(QStringLiteral("http://127.0.0.1:3/broker"));
  ASSERT_TRUE(d_.SaveInstellingen(blok_));
  EXPECT_EQ(MatchClientSleutel(), "nieuwe-sleutel");
  EXPECT_EQ(MatchDienstAdres(), "http://127.0.0.1:2/dienst");
  EXPECT_STREQ(blok_.TovanUrl, "http://127.0.0.1:3/broker");
  // The key stays out of the settings record.
  const std::string_view bytes(reinterpret_cast<const char*>(&blok_), sizeof blok_);
  // The view has the full size of the record, so the search runs on past the zero bytes that end
  // the texts. A search in a plain C string would stop at the first one.
  EXPECT_EQ(bytes.find("nieuwe-sleutel"), std::string_view::npos);
}

}  // namespace
