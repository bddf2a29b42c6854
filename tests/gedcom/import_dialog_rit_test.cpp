// The road of the import dialog without its window: a new tree appears in
// the target's place only after a complete import, and the open tree comes
// back byte for byte after a failed or stopped import into it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "../../tools/gedcom_vermenigvuldig.h"
#include "app/file_utils.h"
#include "app/vraag.h"
#include "fixtures/proces_uitvoer.h"
#include "gedcom/import/import_rit.h"
#include "gedcom_hulp.h"
#include "import_hulp.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/werkmap_vast.h"

namespace {

namespace fs = std::filesystem;
using gedcom::ImportAfloop;
using gedcom::ImportOpdracht;

const char* const kKlein =
    "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Smit/\r\n1 SEX M\r\n"
    "0 @I2@ INDI\r\n1 NAME Marie /Bos/\r\n1 SEX F\r\n0 @I3@ INDI\r\n1 NAME Kees /Smit/\r\n"
    "1 NOTE Zoon\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n0 @N1@ NOTE Een notitie\r\n"
    "0 TRLR\r\n";

void Schrijf(const std::string& pad, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteWholeFileAtomic(pad, bytes.data(), bytes.size()));
}

std::string Lees(const std::string& pad) {
  std::string uit;
  platform::ReadWholeFile(pad, uit);
  return uit;
}

// Every regular file of a folder by name, with its bytes; the lock file and
// the mark of a folder not yet on the disk left out.
std::map<std::string, std::string> Bestanden(const std::string& map) {
  std::map<std::string, std::string> uit;
  for (const auto& e : fs::directory_iterator(map)) {
    // The folder's own records, not the tree: an import names its base in
    // the copy it may put back.
    if (!e.is_regular_file() || e.path().filename() == ".helmrod.lock" ||
        e.path().filename() == store::kOnvastBestand ||
        e.path().filename() == IndexJournaal::kBasisBestand) {
      continue;
    }
    uit[e.path().filename().string()] = Lees(e.path().string());
  }
  return uit;
}

// The table files of a work folder: the journal left out, since the open
// that brings a tree back writes what it holds into them, and so the
// folder's record of its base, which that open makes.
std::map<std::string, std::string> Tabellen(const std::string& map) {
  std::map<std::string, std::string> uit = Bestanden(map);
  std::erase_if(uit, [](const auto& e) {
    return e.first.ends_with(".jrn") || e.first == IndexJournaal::kBasisBestand;
  });
  return uit;
}

std::set<std::string> Namen(const fs::path& map) {
  std::set<std::string> uit;
  for (const auto& e : fs::directory_iterator(map)) uit.insert(e.path().filename().string());
  return uit;
}

// Stops at half of the conversion pass, or throws there as a full memory.
class HalfwegMelder : public gedcom::ImportMelder {
 public:
  enum class Wat { Niets, Stop, GeenGeheugen };
  explicit HalfwegMelder(Wat wat) : wat_(wat) {}
  bool Voortgang(int64_t totaal, int64_t gedaan) override {
    if (!verwerken_ || totaal == 0 || gedaan < totaal / 2) return true;
    halfweg = true;
    if (wat_ == Wat::GeenGeheugen) throw std::bad_alloc();
    return wat_ != Wat::Stop;
  }
  void Status(const std::string& tekst) override {
    verwerken_ = tekst == "GEDCOM bestand verwerken";
  }
  void Melding(const std::string& tekst, bool, int64_t) override { meldingen.push_back(tekst); }
  bool halfweg = false;
  std::vector<std::string> meldingen;

 private:
  Wat wat_;
  bool verwerken_ = false;
};

class ImportRit : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&vraag_); }
  void TearDown() override {
    platform::ClearFaults();
    SetUserInterface(nullptr);
  }
  // A GEDCOM file of copies of the small family.
  std::string Gedcom(size_t kopieen) {
    const std::string pad = map_.File("familie.ged");
    Schrijf(pad, vermenigvuldig::Vermenigvuldig(kKlein, kopieen));
    return pad;
  }

  NepVraagHandler vraag_;
  fixtures::TempDir map_;
};

TEST_F(ImportRit, ANewTreeTakesTheTargetsPlaceOnlyWhenCompleteAndOpensWithItsCounts) {
  ImportOpdracht o;
  o.gedcom = Gedcom(3);
  o.doel = map_.File("Familie.hrdf");
  gedcom::Gedcom g;
  HalfwegMelder melder(HalfwegMelder::Wat::Niets);
  bool gesloten = false;
  const ImportAfloop a = gedcom::VoerImportUit(g, o, &melder, [&] { return gesloten = true; });
  ASSERT_TRUE(a.gelukt) << a.fout;
  EXPECT_TRUE(gesloten);
  EXPECT_EQ(a.boomPad, o.doel);
  EXPECT_EQ(a.personen, 9);
  EXPECT_EQ(a.families, 3);
  EXPECT_EQ(a.notities, 3);
  // Nothing of the temporary container or its work folder stays behind;
  // its log went into the new tree's log.
  EXPECT_EQ(Namen(map_.Path()),
            (std::set<std::string>{"Familie.hrdf", "Familie.log", "familie.ged"}));
  EXPECT_EQ(gedcom::SamenvattingRegels(a).front(), "Personen overgenomen: 9");

  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(o.doel));
  EXPECT_EQ(weer.Personen().Aantal(), 9u);
  EXPECT_EQ(weer.Header().personCount, 9u);
  EXPECT_EQ(weer.huwelijkIndex.size(), 3u);
  EXPECT_EQ(weer.koppelingen.size(), 3u * 6);
}

TEST_F(ImportRit, TheUserKeepingTheOpenTreeDropsTheNewOne) {
  Schrijf(map_.File("Familie.hrdf"), "eerder");
  ImportOpdracht o;
  o.gedcom = Gedcom(1);
  o.doel = map_.File("Familie.hrdf");
  gedcom::Gedcom g;
  const ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, [] { return false; });
  EXPECT_FALSE(a.gelukt);
  EXPECT_TRUE(a.sluitenGeweigerd);
  EXPECT_EQ(Lees(o.doel), "eerder");
  EXPECT_EQ(Namen(map_.Path()), (std::set<std::string>{"Familie.hrdf", "familie.ged"}));
}

// A stop at half of the conversion, a table file that refuses a write half
// way and a full memory, each with and without an earlier file at the
// target: that file keeps its bytes, none appears where there was none, and
// the open tree is neither closed nor changed.
TEST_F(ImportRit, AFailedNewTreeLeavesTargetAndOpenTreeAsTheyWere) {
  enum class Fout { Stop, Schrijven, Geheugen };
  for (const Fout fout : {Fout::Stop, Fout::Schrijven, Fout::Geheugen}) {
    for (const bool bestaat : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "fout " << static_cast<int>(fout) << " bestaat " << bestaat);
      fixtures::TempDir map;
      import_hulp::Import open;
      ASSERT_TRUE(open.Tekst(kKlein));
      const auto voorWerkmap = Bestanden(open.Boom().Werkmap());
      const std::string doel = map.File("Groot.hrdf");
      if (bestaat) Schrijf(doel, "de stamboom van de gebruiker");
      const std::string ged = map.File("groot.ged");
      Schrijf(ged, vermenigvuldig::Vermenigvuldig(kKlein, 100));

      ImportOpdracht o;
      o.gedcom = ged;
      o.doel = doel;
      o.open = &open.Boom();
      o.direct = fout == Fout::Schrijven;
      if (fout == Fout::Schrijven) {
        platform::InjectFault(platform::FaultOp::Write, "helmrod-import-", 400);
      }
      HalfwegMelder melder(fout == Fout::Stop       ? HalfwegMelder::Wat::Stop
                           : fout == Fout::Geheugen ? HalfwegMelder::Wat::GeenGeheugen
                                                    : HalfwegMelder::Wat::Niets);
      gedcom::Gedcom g;
      bool gesloten = false;
      const ImportAfloop a = gedcom::VoerImportUit(g, o, &melder, [&] { return gesloten = true; });
      platform::ClearFaults();
      EXPECT_FALSE(a.gelukt);
      EXPECT_FALSE(gesloten);
      EXPECT_TRUE(melder.halfweg || fout == Fout::Schrijven);
      EXPECT_NE(a.fout.find("Het importeren van de GEDCOM is mislukt"), std::string::npos);
      EXPECT_NE(a.fout.find("De vorige stamboom is ongewijzigd."), std::string::npos);
      std::set<std::string> verwacht{"groot.ged"};
      if (bestaat) verwacht.insert("Groot.hrdf");
      EXPECT_EQ(Namen(map.Path()), verwacht);
      if (bestaat) {
        EXPECT_EQ(Lees(doel), "de stamboom van de gebruiker");
      }
      EXPECT_TRUE(open.Boom().IsOpen());
      EXPECT_EQ(open.Boom().Personen().Aantal(), 3u);
      EXPECT_EQ(Bestanden(open.Boom().Werkmap()), voorWerkmap);
    }
  }
}

// The same faults into the open tree, Ctrl held or not: every table file
// byte for byte as before, the person index and the link list as before.
TEST_F(ImportRit, AFailedImportIntoTheOpenTreeBringsItBackWhole) {
  struct Geval {
    const char* naam;
    bool schrijffout;
    bool direct;
    bool eerstGewijzigd;
  };
  for (const Geval& geval :
       {Geval{"stop", false, false, false}, Geval{"stop, Ctrl", false, true, false},
        Geval{"schrijffout, Ctrl", true, true, false},
        Geval{"stop, niet bewaard", false, false, true}}) {
    SCOPED_TRACE(geval.naam);
    import_hulp::Import open;
    ASSERT_TRUE(open.Tekst(kKlein));
    Stamboom& boom = open.Boom();
    ASSERT_TRUE(boom.Save(""));
    if (geval.eerstGewijzigd) {
      // Unsaved work that lives only in the work folder must come back too.
      PERSOON_REC p{};
      p.persoon.sex = 1;
      ASSERT_TRUE(boom.AddPersoon(p));
    }
    const std::string werkmap = boom.Werkmap();
    const auto voor = Tabellen(werkmap);
    const std::vector<Koppeling> koppelingen = boom.koppelingen.ToVector();
    std::vector<uint32_t> ids;
    for (const PERSOON* p : boom.Personen().Zichtbaar()) ids.push_back(p->id);
    const bool gewijzigd = boom.IsModified();

    ImportOpdracht o;
    o.gedcom = map_.File("groot.ged");
    Schrijf(o.gedcom, vermenigvuldig::Vermenigvuldig(kKlein, 100));
    o.open = &boom;
    o.inOpenBoom = true;
    o.direct = geval.direct;
    if (geval.schrijffout) {
      platform::InjectFault(platform::FaultOp::Write, "_0x5E1B7350_Import/", 300);
    }
    HalfwegMelder melder(geval.schrijffout ? HalfwegMelder::Wat::Niets : HalfwegMelder::Wat::Stop);
    gedcom::Gedcom g;
    const ImportAfloop a = gedcom::VoerImportUit(g, o, &melder, [] {
      ADD_FAILURE() << "the open tree is not closed for an import into it";
      return false;
    });
    platform::ClearFaults();
    EXPECT_FALSE(a.gelukt);
    EXPECT_NE(a.fout.find("De vorige stamboom is ongewijzigd."), std::string::npos) << a.fout;
    ASSERT_TRUE(boom.IsOpen());
    EXPECT_EQ(boom.Werkmap(), werkmap);
    const auto na = Tabellen(werkmap);
    ASSERT_EQ(na.size(), voor.size());
    for (const auto& [naam, bytes] : voor) {
      EXPECT_TRUE(na.count(naam) && na.at(naam) == bytes) << naam;
    }
    std::vector<uint32_t> idsNa;
    for (const PERSOON* p : boom.Personen().Zichtbaar()) idsNa.push_back(p->id);
    EXPECT_EQ(idsNa, ids);
    const std::vector<Koppeling> koppelingenNa = boom.koppelingen.ToVector();
    ASSERT_EQ(koppelingenNa.size(), koppelingen.size());
    for (size_t i = 0; i < koppelingen.size(); ++i) {
      EXPECT_EQ(CompareKoppeling(koppelingenNa[i], koppelingen[i]), 0) << i;
    }
    EXPECT_EQ(boom.IsModified(), gewijzigd);
    // Nothing of the copy stays beside the work folder.
    for (const auto& e : fs::directory_iterator(fs::path(werkmap).parent_path())) {
      EXPECT_EQ(e.path().filename().string().find(".kopie"), std::string::npos) << e.path();
    }
  }
}

// A complete import into the open tree outlives a power cut right after it,
// Ctrl held or not, and leaves its journal empty.
TEST_F(ImportRit, ACompleteImportIntoTheOpenTreeOutlivesAPowerCut) {
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "Ctrl" : "zonder Ctrl");
    fixtures::TempDir map;
    const std::string pad = map.File("Stroom.hrdf");
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
    }
    const std::string ged = map.File("groot.ged");
    Schrijf(ged, vermenigvuldig::Vermenigvuldig(kKlein, 100));
    const std::string ongeflusht = map.File("ongeflusht");
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      // The power goes as the import returns: nothing is closed.
      auto* boom = new Stamboom(nullptr, true);
      if (!boom->Open(pad)) ::_exit(2);
      platform::KeepUnflushed(ongeflusht);
      ImportOpdracht o;
      o.gedcom = ged;
      o.open = boom;
      o.inOpenBoom = true;
      o.direct = direct;
      gedcom::Gedcom g;
      const ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, [] { return false; });
      if (!a.gelukt) ::_exit(3);
      const int64_t journaal = GetFileSize64((fs::path(boom->Werkmap()) / "Stroom.jrn").string());
      ::_exit(journaal > 0 ? 4 : 0);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(platform::LoseUnflushed(ongeflusht));
    Stamboom weer(nullptr, true);
    ASSERT_TRUE(weer.Open(pad));
    EXPECT_EQ(weer.Personen().Aantal(), 300u);
    EXPECT_EQ(weer.huwelijkIndex.size(), 100u);
  }
}

TEST_F(ImportRit, ACompleteImportIntoTheOpenTreeStaysAndKeepsItsIds) {
  import_hulp::Import open;
  ASSERT_TRUE(open.Tekst(kKlein));
  ImportOpdracht o;
  o.gedcom = Gedcom(2);
  o.open = &open.Boom();
  o.inOpenBoom = true;
  gedcom::Gedcom g;
  const ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, {});
  ASSERT_TRUE(a.gelukt) << a.fout;
  EXPECT_EQ(a.personen, 6);
  EXPECT_EQ(open.Boom().Personen().Aantal(), 9u);
  EXPECT_NE(open.Boom().Personen().FindPersoon(9), nullptr);
  open.ControleerSamenhang();
}

// The target may not be the open tree in any spelling, nor lie in its work
// folder or in the GEDCOM folder; a neighbour of either is fine.
TEST_F(ImportRit, TargetsThatAliasTheOpenTreeOrLieInTheGedcomFolderAreRefused) {
  import_hulp::Import open;
  const Stamboom& boom = open.Boom();
  const std::string container = boom.Folder() + boom.Naam() + boom.Extensie();
  const fs::path map = fs::path(container).parent_path();
  fs::create_directories(map / "sub");
  fs::create_symlink(container, map / "link.hrdf");
  const std::string gedcomMap = map_.File("Gedcom");
  fs::create_directories(gedcomMap);
  fs::create_directories(map_.File("Gedcom2"));
  fs::create_directory_symlink(gedcomMap, map_.Path() / "naarGedcom");
  struct Geval {
    std::string doel;
    bool geweigerd;
  };
  for (const Geval& g : std::vector<Geval>{
           {container, true},
           {(map / "sub" / ".." / "Import.hrdf").string(), true},
           {(map / "link.hrdf").string(), true},
           {boom.Werkmap() + "/binnen.hrdf", true},
           {(map / "Ander.hrdf").string(), false},
           {gedcomMap + "/boom.hrdf", true},
           {(map_.Path() / "naarGedcom" / "boom.hrdf").string(), true},
           {map_.File("Gedcom2/boom.hrdf"), false},
       }) {
    EXPECT_EQ(!gedcom::DoelWeigering(g.doel, &boom, gedcomMap).empty(), g.geweigerd) << g.doel;
  }
}

TEST_F(ImportRit, TheTypedTargetGetsItsExtensionAndFolderAndNoLengthLimit) {
  const std::string lang(300, 'a');
  struct Geval {
    std::string invoer, verwacht;
  };
  for (const Geval& g : std::vector<Geval>{
           {"Familie", "/g/Familie.hrdf"},
           {"Familie.hrdf", "/g/Familie.hrdf"},
           {"Familie.HRDF", "/g/Familie.HRDF.hrdf"},
           {"/t/Familie.hrdf", "/t/Familie.hrdf"},
           {"/t/" + lang, "/t/" + lang + ".hrdf"},
       }) {
    EXPECT_EQ(gedcom::NieuwDoelPad(g.invoer, "/g/bron.ged"), g.verwacht) << g.invoer;
  }
}

// Each shared GEDCOM file through the dialog's road: a tree that opens again
// with the counts of its import, or a refusal that leaves nothing behind.
TEST_F(ImportRit, EverySharedFileEndsInATreeThatOpensAgainWithTheSameCounts) {
  int bomen = 0;
  for (const auto& e : fs::recursive_directory_iterator(gedcom_hulp::FixtureMap())) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".ged" && ext != ".GED")) continue;
    SCOPED_TRACE(e.path().string());
    fixtures::TempDir map;
    ImportOpdracht o;
    o.gedcom = e.path().string();
    o.doel = map.File("boom.hrdf");
    gedcom::Gedcom g;
    const ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, {});
    if (!a.gelukt) {
      EXPECT_TRUE(Namen(map.Path()).empty());
      continue;
    }
    ++bomen;
    EXPECT_EQ(Namen(map.Path()), (std::set<std::string>{"boom.hrdf", "boom.log"}));
    Stamboom weer(nullptr, true);
    ASSERT_TRUE(weer.Open(o.doel));
    EXPECT_EQ(static_cast<int64_t>(weer.Personen().Aantal()), a.personen);
    EXPECT_EQ(static_cast<int64_t>(weer.huwelijkIndex.size()), a.families);
    ASSERT_TRUE(weer.Save(""));
    weer.Close();
    Stamboom derde(nullptr, true);
    ASSERT_TRUE(derde.Open(o.doel));
    EXPECT_EQ(static_cast<int64_t>(derde.Personen().Aantal()), a.personen);
    EXPECT_EQ(static_cast<int64_t>(derde.huwelijkIndex.size()), a.families);
  }
  EXPECT_GT(bomen, 30);
}

// ---- damaged files ----

// The level-0 records of a text, by a reader of the test's own: all of
// them, and those that are persons.
struct Records {
  size_t alle = 0, personen = 0;
};
Records TelRecords(const std::string& bytes) {
  Records r;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t eind = bytes.find('\n', begin);
    if (eind == std::string::npos) eind = bytes.size();
    const std::string regel = bytes.substr(begin, eind - begin);
    if (regel.rfind("0 ", 0) == 0) {
      ++r.alle;
      if (regel.size() > 2 && regel[2] == '@' && regel.find(" INDI") != std::string::npos)
        ++r.personen;
    }
    begin = eind + 1;
  }
  return r;
}

std::string Broskeep() {
  return gedcom_hulp::LeesBestand(gedcom_hulp::FixtureMap() / "encoding" /
                                  "ibmpc-cp437-broskeep.ged");
}

// A file cut off after 20,000 bytes goes into a new tree, whose last line
// says that the file is damaged; into the open tree it changes nothing
// until the user agrees (Nee is the default).
TEST_F(ImportRit, ACutOffFileSaysSoLastAndEntersTheOpenTreeOnlyWhenAgreed) {
  const std::string deel = Broskeep().substr(0, 20000);
  ASSERT_NE(deel.back(), '\n');
  const size_t regels = static_cast<size_t>(std::count(deel.begin(), deel.end(), '\n')) + 1;
  const Records tel = TelRecords(deel);
  ASSERT_GT(tel.personen, 50u);
  const std::string ged = map_.File("afgebroken.ged");
  Schrijf(ged, deel);
  const std::string eerste =
      "Regel " + std::to_string(regels) +
      ": het bestand eindigt zonder TRLR; het laatste record is mogelijk afgebroken";

  ImportOpdracht nieuw;
  nieuw.gedcom = ged;
  nieuw.doel = map_.File("nieuw.hrdf");
  gedcom::Gedcom g;
  const ImportAfloop a = gedcom::VoerImportUit(g, nieuw, nullptr, {});
  ASSERT_TRUE(a.gelukt) << a.fout;
  EXPECT_EQ(a.personen, static_cast<int64_t>(tel.personen));
  EXPECT_EQ(a.structuurFouten, 1);
  EXPECT_EQ(a.eersteStructuurFout, eerste);
  EXPECT_EQ(
      gedcom::EindRegel(a),
      "GEDCOM import gereed; het bestand is beschadigd: 1 structuurfouten, de eerste: " + eerste);
  EXPECT_TRUE(vraag_.gevraagd.empty());

  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja);
    import_hulp::Import open;
    ASSERT_TRUE(open.Tekst(kKlein));
    Stamboom& boom = open.Boom();
    ASSERT_TRUE(boom.Save(""));
    const auto voor = Bestanden(boom.Werkmap());
    vraag_.gevraagd.clear();
    vraag_.standaard = VraagAntwoord{ja ? 1 : 2, false};
    ImportOpdracht o;
    o.gedcom = ged;
    o.open = &boom;
    o.inOpenBoom = true;
    const ImportAfloop b = gedcom::VoerImportUit(g, o, nullptr, {});
    ASSERT_EQ(vraag_.gevraagd.size(), 1u);
    EXPECT_EQ(vraag_.gevraagd[0].tekst,
              "Het GEDCOM bestand is beschadigd: 1 structuurfouten, de eerste: " + eerste +
                  "\r\nToch importeren in de huidige stamboom?");
    EXPECT_TRUE(vraag_.gevraagd[0].focus_nee);
    EXPECT_EQ(b.gelukt, ja) << b.fout;
    EXPECT_EQ(b.structuurGeweigerd, !ja);
    EXPECT_EQ(b.structuurFouten, 1);
    ASSERT_TRUE(boom.IsOpen());
    EXPECT_EQ(boom.Personen().Aantal(), 3 + (ja ? tel.personen : 0));
    if (!ja) {
      EXPECT_EQ(b.fout,
                "Niet ge\xEFmporteerd: het GEDCOM bestand is beschadigd.\r\nDe vorige stamboom is "
                "ongewijzigd.");
      EXPECT_EQ(Bestanden(boom.Werkmap()), voor);
    }
  }
}

// A trailer line inside a record ends nothing: every person after it
// arrives, and the fault is counted and named.
TEST_F(ImportRit, ATrailerInsideARecordEndsNothingAndIsReported) {
  std::string bytes = Broskeep();
  const Records tel = TelRecords(bytes);
  ASSERT_GT(tel.alle, 200u);
  // Behind the 100th record, before the 101st.
  size_t p = 0;
  for (size_t record = 0; record < 101; ++record) {
    p = bytes.find("\n0 ", p) + 1;
  }
  const size_t regel = static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + p, '\n')) + 1;
  bytes.insert(p, "1 TRLR\n");
  const std::string ged = map_.File("trailer.ged");
  Schrijf(ged, bytes);
  ImportOpdracht o;
  o.gedcom = ged;
  o.doel = map_.File("trailer.hrdf");
  gedcom::Gedcom g;
  const ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, {});
  ASSERT_TRUE(a.gelukt) << a.fout;
  EXPECT_EQ(a.personen, static_cast<int64_t>(tel.personen));
  EXPECT_EQ(a.structuurFouten, 1);
  EXPECT_EQ(a.eersteStructuurFout,
            "Regel " + std::to_string(regel) +
                ": TRLR op niveau 1, niet als laatste regel van het bestand; overgeslagen");
}

// ---- the command-line runner ----

int Draai(const std::string& argumenten, std::string& uitvoer) {
  const std::string opdracht =
      std::string(HELMROD_BINARY_DIR) + "/gedcom_import " + argumenten + " 2>&1";
  return fixtures::DraaiOpdracht(opdracht, uitvoer);
}

// Exit 0 with the counts last after a complete import; 1, and nothing on
// disk, for a missing file, an existing target or a file that is no GEDCOM.
TEST_F(ImportRit, TheRunnerPrintsTheMessagesAndTheCountsAndExitsByTheOutcome) {
  const std::string ged = map_.File("fout.ged");
  std::string tekst = kKlein;
  tekst.insert(tekst.find("0 TRLR"), "0 @I9@ INDI\r\n1 BIRT\r\n2 DATE morgen\r\n");
  Schrijf(ged, tekst);
  std::string uit;
  ASSERT_EQ(Draai(ged + " " + map_.File("boom"), uit), 0) << uit;
  EXPECT_NE(uit.find("Regel 19"), std::string::npos) << uit;
  const std::string laatste = uit.substr(uit.rfind('\n', uit.size() - 2) + 1);
  EXPECT_EQ(
      laatste.rfind("personen 4, families 1, notities 1, bronnen 0, materiaal 0, seconden ", 0), 0u)
      << laatste;
  EXPECT_NE(laatste.find("MB/s"), std::string::npos);
  EXPECT_TRUE(fs::exists(map_.File("boom.hrdf")));

  Schrijf(map_.File("binair.ged"), std::string("\x00\x01\x02 niets", 9));
  for (const std::string& argumenten :
       {map_.File("weg.ged") + " " + map_.File("weg"), ged + " " + map_.File("boom.hrdf"),
        map_.File("binair.ged") + " " + map_.File("binair")}) {
    std::string melding;
    EXPECT_EQ(Draai(argumenten, melding), 1) << argumenten << "\n" << melding;
  }
  EXPECT_FALSE(fs::exists(map_.File("weg.hrdf")));
  EXPECT_FALSE(fs::exists(map_.File("binair.hrdf")));

  // A damaged file: the counts, then its faults as the last line.
  tekst = kKlein;
  tekst.erase(tekst.find("0 TRLR"));
  Schrijf(ged, tekst);
  uit.clear();
  ASSERT_EQ(Draai(ged + " " + map_.File("kapot"), uit), 0) << uit;
  EXPECT_TRUE(
      uit.ends_with("FOUT GEDCOM import gereed; het bestand is beschadigd: 1 "
                    "structuurfouten, de eerste: Regel 16: het bestand eindigt zonder "
                    "TRLR; het laatste record is mogelijk afgebroken\n"))
      << uit;
}

}  // namespace
