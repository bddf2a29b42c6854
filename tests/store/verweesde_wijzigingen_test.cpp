// The edits a crash left in the work folder of a tree whose file was then
// renamed or moved stay in view whatever follows: a take-up that cannot
// finish leaves the folder as it found it, and a folder whose file was
// saved since is named at the open of that file instead of being passed
// over in silence.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/stille_voortgang.h"
#include "gedcom/import/import_rit.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/verweesde_werkmap.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;

constexpr int kEdits = 2;

// "Nee", then a save of the renamed tree: its content is no longer what the
// edits stand on, so no open can take them up any more. Every later open of
// that tree names the folder, which stays as it was.
TEST(VerweesdeWijzigingen, AfterNoAndASaveTheOpenOfTheTreeStillNamesTheFolder) {
  Omgeving o;
  const std::string oud = o.Pad("Familie.hrdf");
  const std::string map = o.Werkmap("Familie");
  ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(oud, 3, kEdits));
  const std::string nieuw = o.Pad("Familie-2.hrdf");
  fs::rename(oud, nieuw);
  ZetRecent(oud);
  o.Meldingen();
  {
    Stamboom boom(nullptr, true);  // "Nee" is the handler's answer
    ASSERT_TRUE(boom.Open(nieuw));
    const auto vraag = o.Meldingen();
    ASSERT_TRUE(Noemt(vraag, map));
    EXPECT_TRUE(Noemt(vraag, nieuw)) << "the question names the file the edits would go into";
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Later"));
    ASSERT_TRUE(boom.Save(""));
  }
  for (int keer = 1; keer <= 2; ++keer) {
    SCOPED_TRACE(keer);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(nieuw));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Later"), 1u);
    const auto meldingen = o.Meldingen();
    EXPECT_TRUE(Noemt(meldingen, map)) << "the edits are never hidden";
    EXPECT_TRUE(Noemt(meldingen, oud)) << "and the file they were made in";
  }
  EXPECT_EQ(PersonenInMap(map, "Familie"), 3u + kEdits);
  Configuratie = CONFIGURATIE_REC{};
}

// A take-up whose last step (the folder into the tree's own place) fails
// puts the files back under the name they had: the renamed original then
// still finds its edits.
TEST(VerweesdeWijzigingen, ATakeUpThatCannotFinishLeavesTheFolderAsItFoundIt) {
  Omgeving o;
  const std::string map = o.Werkmap("Familie");
  std::string nieuw;
  std::string kopie;
  ASSERT_NO_FATAL_FAILURE(HernoemdMetKopie(o, kEdits, nieuw, kopie));
  {
    platform::InjectFault(platform::FaultOp::Rename, "B/_0x5E1B7350_T", 1, EACCES);
    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(kopie));
    o.vraag.standaard.modal_result = 2;
    platform::ClearFaults();
    EXPECT_TRUE(Noemt(o.Meldingen(), map)) << "the message names where the edits are";
  }
  EXPECT_TRUE(fs::exists(map + "/Familie_sp.hlf")) << "the files keep their name";
  EXPECT_FALSE(fs::exists(map + "/T_sp.hlf"));
  o.vraag.standaard.modal_result = 1;
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(nieuw));
  o.vraag.standaard.modal_result = 2;
  EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
  Configuratie = CONFIGURATIE_REC{};
}

// A take-up into a byte-identical copy killed half-way: after some of the
// files took the copy's name, or after all of them when only the folder's
// move was left. The renamed original still finds the folder and takes
// every edit up, whatever name each file carries.
TEST(VerweesdeWijzigingen, ATakeUpKilledHalfWayIsFinishedByTheRenamedOriginal) {
  struct Geval {
    const char* naam;
    const char* deel;  // the rename the kill comes at
    int keer;
  };
  for (const Geval& g : {Geval{"after two files", "Familie/T_", 3},
                         Geval{"before the folder's move", "B/_0x5E1B7350_T", 1}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string map = o.Werkmap("Familie");
    std::string nieuw;
    std::string kopie;
    ASSERT_NO_FATAL_FAILURE(HernoemdMetKopie(o, kEdits, nieuw, kopie));
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      o.vraag.standaard.modal_result = 1;
      platform::InjectKill(platform::FaultOp::Rename, g.deel, g.keer);
      Stamboom boom(nullptr, true);
      boom.Open(kopie);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the kill did not come";
    ASSERT_TRUE(fs::is_directory(map)) << "the folder had not moved yet";
    o.Meldingen();

    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(nieuw));
    o.vraag.standaard.modal_result = 2;
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
    EXPECT_TRUE(Opzij(o.dir.File("")).empty());
    Configuratie = CONFIGURATIE_REC{};
  }
}

// The folders of the program under the scratch folder whose person file
// holds n persons of the tree naam: where the edits of a crash are.
std::vector<std::string> MappenMet(const Omgeving& o, const std::string& naam, size_t n) {
  std::vector<std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(o.Pad(""))) {
    if (!e.is_directory() || e.is_symlink() ||
        e.path().filename().string().find("_0x5E1B7350_") == std::string::npos ||
        !fs::exists(e.path() / (naam + "_sp.hlf"))) {
      continue;
    }
    if (PersonenInMap(e.path().string(), naam) == n) r.push_back(e.path().string());
  }
  return r;
}

// The tree at pad holding persons Ander1 .. Ander<n>, and a backup of it.
void AndereBoomMetKopie(const std::string& pad, const std::string& archief) {
  VoegToeEnBewaar(pad, "Ander", 1);
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  fixtures::StilleVoortgang voortgang;
  Veiligheidskopie kopie(boom, archief, voortgang);
  ASSERT_TRUE(kopie.Run({}));
}

// The open the program makes of a tree it has just put in place.
void OpenAlsHetProgramma(const std::string& pad) {
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(pad));
}

// A crash leaves edits in the folder of T; T is renamed U, and then another
// tree takes the name T, in each way the program or the user puts one
// there. The edits stand on U's content: the start names the folder with
// what stands at T now, every open of T names it, every open of U offers
// it until "Ja" takes it up.
TEST(VerweesdeWijzigingen, AnotherTreeAtTheOldNameHidesNoEditsAndUOffersThem) {
  struct Geval {
    const char* naam;
    void (*plaats)(Omgeving& o, const std::string& pad);
  };
  const Geval gevallen[] = {
      {"a GEDCOM import as a new tree",
       [](Omgeving& o, const std::string& pad) {
         const std::string ged = o.Pad("ander.ged");
         const std::string tekst =
             "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Gedcom/\r\n"
             "0 TRLR\r\n";
         ASSERT_TRUE(platform::WriteWholeFileAtomic(ged, tekst.data(), tekst.size()));
         gedcom::ImportOpdracht opdracht;
         opdracht.gedcom = ged;
         opdracht.doel = pad;
         gedcom::Gedcom gedcom;
         const gedcom::ImportAfloop a = gedcom::VoerImportUit(gedcom, opdracht, nullptr, {});
         ASSERT_TRUE(a.gelukt) << a.fout;
         OpenAlsHetProgramma(pad);
       }},
      {"a new tree made",
       [](Omgeving&, const std::string& pad) {
         {
           Stamboom nieuw(nullptr, true);
           ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
         }
         OpenAlsHetProgramma(pad);
       }},
      {"another tree's file copied there",
       [](Omgeving& o, const std::string& pad) {
         fs::create_directories(o.Pad("elders"));
         VoegToeEnBewaar(o.Pad("elders/A.hrdf"), "Ander", 1);
         fs::copy_file(o.Pad("elders/A.hrdf"), pad);
       }},
      {"a backup of another tree restored there",
       [](Omgeving& o, const std::string& pad) {
         fs::create_directories(o.Pad("elders"));
         const std::string archief = o.Pad("elders/A.hrx");
         ASSERT_NO_FATAL_FAILURE(AndereBoomMetKopie(o.Pad("elders/A.hrdf"), archief));
         std::vector<ZipItem> items;
         std::string fout;
         ASSERT_TRUE(LeesZipItems(archief, items, fout)) << fout;
         const HerstelPlan plan =
             MaakHerstelPlan(items, fs::file_size(archief), pad, o.Pad("materiaal"), true, false);
         ASSERT_TRUE(plan.fout.empty()) << plan.fout;
         ASSERT_TRUE(VoerHerstelUit(archief, plan, nullptr, fout)) << fout;
         OpenAlsHetProgramma(pad);
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string t = o.Pad("T.hrdf");
    const std::string u = o.Pad("U.hrdf");
    ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(t, 3, kEdits));
    fs::rename(t, u);
    ZetRecent(t);
    ASSERT_NO_FATAL_FAILURE(g.plaats(o, t));
    o.Meldingen();
    const auto mapNu = [&] {
      const auto mappen = MappenMet(o, "T", 3 + kEdits);
      EXPECT_EQ(mappen.size(), 1u) << "one folder holds the edits";
      return mappen.empty() ? std::string("?") : mappen.front();
    };

    MeldVerweesdeWerkmappen(RecenteBomen());
    const auto start = o.Meldingen();
    EXPECT_TRUE(Noemt(start, mapNu())) << "the start names the folder";
    for (const std::string& m : start) EXPECT_EQ(NietMeerMaarDaar(m), "") << m;

    // "Nee" at every question: T names the folder, U offers it too.
    for (const auto& [pad, aanbod] : {std::pair{t, false}, std::pair{u, true}}) {
      for (int keer = 1; keer <= 2; ++keer) {
        SCOPED_TRACE("open " + std::to_string(keer) + " of " + pad);
        EXPECT_EQ(NieuwNaOpen(pad, false, o), 0);
        const auto meldingen = o.Meldingen();
        EXPECT_TRUE(Noemt(meldingen, mapNu())) << "the folder is named";
        EXPECT_EQ(Noemt(meldingen, "Wilt u deze wijzigingen overnemen in \"" + pad), aanbod);
        for (const std::string& m : meldingen) EXPECT_EQ(NietMeerMaarDaar(m), "") << m;
      }
    }
    EXPECT_EQ(NieuwNaOpen(u, true, o), kEdits) << "\"Ja\" takes the edits up";
    EXPECT_TRUE(MappenMet(o, "T", 3 + kEdits).empty()) << "taken up";
    o.Meldingen();
    MeldVerweesdeWerkmappen(RecenteBomen());
    EXPECT_TRUE(o.Meldingen().empty()) << "nothing left to name";
    Configuratie = CONFIGURATIE_REC{};
  }
}

// The tree file T replaced after a crash by a symbolic link: to the file
// moved elsewhere, to another save of the tree, or to another tree. The
// start (T is a recent tree) and every open through the link name the
// folder the crash left beside it, saying a link stands at T and where it
// leads, never that T is gone; only the link to the content the edits
// stand on offers them.
TEST(VerweesdeWijzigingen, ALinkAtTheOldNameIsNamedAsWhatItIs) {
  enum class Doel { ZelfdeInhoud, AndereVersie, AndereBoom };
  const std::pair<const char*, Doel> gevallen[] = {
      {"a link to the file moved elsewhere", Doel::ZelfdeInhoud},
      {"a link to another save of the tree", Doel::AndereVersie},
      {"a link to another tree", Doel::AndereBoom},
  };
  for (const auto& [naam, doel] : gevallen) {
    SCOPED_TRACE(naam);
    Omgeving o;
    const std::string t = o.Pad("T.hrdf");
    const std::string map = o.Werkmap("T");
    ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(t, 3, kEdits));
    fs::create_directories(o.Pad("elders"));
    std::string naar = o.Pad("elders/T.hrdf");
    fs::rename(t, naar);
    if (doel == Doel::AndereVersie) VoegToeEnBewaar(naar, "Later", 1);
    if (doel == Doel::AndereBoom) {
      naar = o.Pad("elders/A.hrdf");
      VoegToeEnBewaar(naar, "Ander", 1);
    }
    fs::create_symlink(naar, t);
    ZetRecent(t);
    o.Meldingen();

    MeldVerweesdeWerkmappen(RecenteBomen());
    const auto start = o.Meldingen();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(Noemt(start, "\"" + map + "\"")) << start[0];
    EXPECT_TRUE(Noemt(start, "\"" + naar + "\"")) << "where the link leads: " << start[0];
    EXPECT_EQ(NietMeerMaarDaar(start[0]), "") << start[0];

    for (int keer = 1; keer <= 2; ++keer) {
      SCOPED_TRACE("open " + std::to_string(keer) + " through the link, \"Nee\"");
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(t));
      EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 0u);
      const auto meldingen = o.Meldingen();
      EXPECT_TRUE(Noemt(meldingen, "\"" + map + "\"")) << "the folder is named";
      EXPECT_EQ(Noemt(meldingen, "Wilt u deze wijzigingen overnemen"), doel == Doel::ZelfdeInhoud);
      for (const std::string& m : meldingen) EXPECT_EQ(NietMeerMaarDaar(m), "") << m;
    }
    EXPECT_EQ(PersonenInMap(map, "T"), 3u + kEdits);
    Configuratie = CONFIGURATIE_REC{};
  }
}

}  // namespace
