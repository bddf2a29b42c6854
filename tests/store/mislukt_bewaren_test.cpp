// A save that fails at any step of writing the new container: the work
// folder outlives the close, and the next open takes it up as changed, with
// every edit that had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "app/hrd_version.h"
#include "fixtures/nieuwe_persoon.h"
#include "model/personen.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/open_test_helpers.h"
#include "store/stamboom_header.h"

namespace {

using open_test::Omgeving;
namespace fs = std::filesystem;

constexpr int kPersonen = 25;

std::string Achternaam(int i) { return "Onbewaard " + std::to_string(i); }

// The surnames of the persons of an open tree.
std::set<std::string> Achternamen(const Stamboom& boom) {
  std::set<std::string> namen;
  const TxtFile* pool = boom.Pool(PoolSlot(kPoolAchternaam));
  for (uint32_t id = 1; id < boom.Personen().NextId(); ++id) {
    const PERSOON* p = boom.Personen().FindPersoon(id);
    if (p == nullptr) continue;
    if (const auto tekst = pool->GetText(p->surname)) namen.emplace(*tekst);
  }
  return namen;
}

// An edit as the new-person dialog makes it (person, birth, death and
// their indexes), or a person alone (its record and its surname text).
using Bewerking = bool (*)(Stamboom&, const std::string&);

bool PersoonMetGeboorte(Stamboom& boom, const std::string& achternaam) {
  return fixtures::BevestigNieuwePersoon(boom, achternaam);
}

bool AlleenPersoon(Stamboom& boom, const std::string& achternaam) {
  PERSOON_REC rec;
  rec.persoon.surname = boom.Pool(PoolSlot(kPoolAchternaam))->AddText(achternaam, true);
  return rec.persoon.surname != 0 && boom.AddPersoon(rec);
}

struct Soort {
  const char* naam;
  Bewerking bewerk;
  bool direct;  // the tables on disk, or in memory images
};
constexpr Soort kSoorten[] = {
    {"personen met geboorte", PersoonMetGeboorte, true},
    {"alleen personen", AlleenPersoon, true},
    {"alleen personen in het geheugen", AlleenPersoon, false},
};

struct Stap {
  const char* naam;
  platform::FaultOp op;
  int n;         // the n-th call of op on the temporary container fails
  int64_t vrij;  // the free bytes on the disk meanwhile
};

constexpr int64_t kRuim = int64_t{1} << 30;
constexpr int64_t kVol = 4096;

// Every step of writing <tree>.hrdf_tmp and putting it in place (n 0: the
// last write), and a disk that has no room for it.
constexpr Stap kStappen[] = {
    {"open", platform::FaultOp::Open, 1, kRuim},
    {"eerste schrijven", platform::FaultOp::Write, 1, kRuim},
    {"schrijven halverwege", platform::FaultOp::Write, 40, kRuim},
    {"laatste schrijven", platform::FaultOp::Write, 0, kRuim},
    {"flush", platform::FaultOp::Flush, 1, kRuim},
    {"hernoemen", platform::FaultOp::Rename, 1, kRuim},
    {"schijf vol", platform::FaultOp::Write, 30, kVol},
};

// The writes of a save into its temporary container: the header, then per
// table file its name's length, its name, its length and its content.
int SchrijfactiesVanBewaren(const std::string& werkmap) {
  int n = 1;
  for (const auto& e : fs::directory_iterator(werkmap)) {
    if (e.path().extension() == ".hlf") n += 4;
  }
  return n;
}

const std::string kFout = "Er is een fout opgetreden tijdens het bewaren.";

TEST(MisluktBewaren, EveryFailingStepOfTheSaveKeepsEveryReturnedEdit) {
  int teruggemeld = 0;
  int verloren = 0;
  int pogingen = 0;
  for (const Soort& soort : kSoorten) {
    for (const Stap& stap : kStappen) {
      SCOPED_TRACE(std::string(soort.naam) + ", " + stap.naam);
      ++pogingen;
      Omgeving o;
      const std::string pad = o.NieuweBoom("Smit");
      const auto voor = store_test::Bytes(pad);
      std::set<std::string> gemeld;
      {
        Stamboom boom(nullptr, soort.direct);
        ASSERT_TRUE(boom.Open(pad));
        for (int i = 0; i < kPersonen; ++i) {
          if (soort.bewerk(boom, Achternaam(i))) gemeld.insert(Achternaam(i));
        }
        const int n = stap.n > 0 ? stap.n : SchrijfactiesVanBewaren(o.Werkmap("Smit"));
        platform::InjectFault(stap.op, "Smit.hrdf_tmp", n);
        platform::InjectDiskFree(stap.vrij);
        EXPECT_FALSE(boom.Save(""));
        platform::ClearFaults();
        platform::ClearDiskFree();
        const auto meldingen = o.Meldingen();
        ASSERT_EQ(meldingen.size(), 1u);
        // The file that could not be written, and why.
        EXPECT_EQ(meldingen[0].rfind(kFout + "\r\n\r\nKan ", 0), 0u) << meldingen[0];
        EXPECT_NE(meldingen[0].find("Smit.hrdf"), std::string::npos) << meldingen[0];
        EXPECT_NE(meldingen[0].find(" (Invoer-/uitvoerfout)"), std::string::npos) << meldingen[0];
        if (stap.vrij == kVol) {
          // The disk is named as the cause, with what to do.
          EXPECT_NE(meldingen[0].find("\r\n\r\nDe schijf is vol"), std::string::npos)
              << meldingen[0];
          EXPECT_NE(meldingen[0].find("Maak ruimte vrij op de schijf en bewaar de stamboom "
                                      "opnieuw."),
                    std::string::npos);
        } else {
          EXPECT_EQ(meldingen[0].find("De schijf is vol"), std::string::npos) << meldingen[0];
        }
        EXPECT_EQ(store_test::Bytes(pad), voor);
        EXPECT_FALSE(fs::exists(pad + "_tmp"));
        EXPECT_TRUE(boom.IsModified());
      }
      ASSERT_TRUE(fs::is_directory(o.Werkmap("Smit")));
      teruggemeld += static_cast<int>(gemeld.size());
      EXPECT_EQ(gemeld.size(), static_cast<size_t>(kPersonen));
      Stamboom weer(nullptr, true);
      ASSERT_TRUE(weer.Open(pad));
      // Taken up as after a crash: no question, the tree counts as changed,
      // so that the user is asked to save it.
      EXPECT_TRUE(o.Meldingen().empty());
      EXPECT_TRUE(weer.IsModified());
      const auto namen = Achternamen(weer);
      for (const auto& naam : gemeld) {
        if (!namen.count(naam)) ++verloren;
      }
      EXPECT_EQ(namen, gemeld);
      // Saved this time, the container holds them and the folder goes.
      ASSERT_TRUE(weer.Save(""));
      weer.Close();
      EXPECT_FALSE(fs::exists(o.Werkmap("Smit")));
      Stamboom daarna(nullptr, true);
      ASSERT_TRUE(daarna.Open(pad));
      EXPECT_FALSE(daarna.IsModified());
      EXPECT_EQ(Achternamen(daarna), gemeld);
    }
  }
  std::printf("Failed saves: %d, returned edits: %d, lost edits: %d\n", pogingen, teruggemeld,
              verloren);
  EXPECT_EQ(verloren, 0);
}

// A run killed while it takes up the kept folder, its files opened (which
// takes their archive marks) and its persons not read yet: the run after
// it takes the folder up all the same.
TEST(MisluktBewaren, AKillWhileTheKeptFolderIsTakenUpLosesNothing) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  std::set<std::string> gemeld;
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    for (int i = 0; i < kPersonen; ++i) {
      if (AlleenPersoon(boom, Achternaam(i))) gemeld.insert(Achternaam(i));
    }
    platform::InjectFault(platform::FaultOp::Rename, "Smit.hrdf_tmp");
    EXPECT_FALSE(boom.Save(""));
    platform::ClearFaults();
  }
  o.Meldingen();
  for (int keer = 0; keer < 2; ++keer) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      platform::InjectKill(platform::FaultOp::Read, "Smit_sp.hlf", 1);
      Stamboom boom(nullptr, true);
      boom.Open(pad);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << keer;
  }
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_TRUE(weer.IsModified());
  EXPECT_EQ(Achternamen(weer), gemeld);
}

}  // namespace

// What the user changes in the tree's header (the tree's properties, the
// reference person) lives in memory until a save: a failed save leaves it
// with the folder, also what changed after the failure, before the close.
TEST(MisluktBewaren, TheHeaderOfAFailedSaveComesBackWithTheFolder) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  const StamboomHeader container = [&] {
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Open(pad));
    return boom.Header();
  }();
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_TRUE(AlleenPersoon(boom, "Referentie"));
    StamboomHeader& kop = boom.Header();
    kop.kinshipDegree = 9;
    ASSERT_TRUE(StamboomHeader::SetTekst(kop.materialFolder, "/foto/materiaal/"));
    kop.changed = 1;
    platform::InjectFault(platform::FaultOp::Rename, "Smit.hrdf_tmp");
    EXPECT_FALSE(boom.Save(""));
    platform::ClearFaults();
    kop.kinshipGenerations = 12;
    kop.referencePersonId = 1;
    ASSERT_TRUE(StamboomHeader::SetTekst(kop.pathVariable2, "/foto/oud/"));
  }
  o.Meldingen();
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  const StamboomHeader& kop = weer.Header();
  EXPECT_EQ(kop.kinshipDegree, 9);
  EXPECT_EQ(kop.kinshipGenerations, 12);
  EXPECT_EQ(kop.referencePersonId, 1u);
  EXPECT_EQ(StamboomHeader::Tekst(kop.materialFolder), "/foto/materiaal/");
  EXPECT_EQ(StamboomHeader::Tekst(kop.pathVariable2), "/foto/oud/");
  EXPECT_EQ(kop.treeGuid, container.treeGuid);
  EXPECT_TRUE(weer.IsModified());
  // Saved, the container holds them.
  ASSERT_TRUE(weer.Save(""));
  weer.Close();
  Stamboom daarna(nullptr, true);
  ASSERT_TRUE(daarna.Open(pad));
  EXPECT_EQ(daarna.Header().kinshipDegree, 9);
  EXPECT_EQ(StamboomHeader::Tekst(daarna.Header().pathVariable2), "/foto/oud/");
}

// An older tree is upgraded in its own folder of tables. When neither the
// open nor a save could write its container, those tables are all there is
// of the tree: the close leaves them, and the next open upgrades them again
// with the edits.
TEST(MisluktBewaren, AnOlderTreeThatWasNeverPackedKeepsItsTables) {
  Omgeving o;
  const std::string nieuw = o.NieuweBoom("Oud");
  const std::string map = o.Pad("Genealogie");
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(UnpackStamboom(boom, nieuw, "Oud", map));
  }
  store_test::PutBytes(map + "/Oud.vt", {4});
  StamboomHeader h{};
  h.formatWord = 0x5E1B7320;
  h.programVersion = HrdVersion(3, 4, 0, 0).ToNumber();
  const auto kop = record_codec::Encode(h);
  const std::string pad = o.Pad("Oud.hrdf");
  store_test::PutBytes(pad, std::vector<uint8_t>(kop.begin(), kop.end()));
  std::set<std::string> gemeld;
  {
    // The pack of the open and the save both fail.
    platform::InjectFault(platform::FaultOp::Rename, "Oud.hrdf_tmp");
    platform::InjectFault(platform::FaultOp::Rename, "Oud.hrdf_tmp");
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_EQ(boom.BestandsKlasse(), Stamboom::kKlasseUpgrade);
    for (int i = 0; i < kPersonen; ++i) {
      if (AlleenPersoon(boom, Achternaam(i))) gemeld.insert(Achternaam(i));
    }
    EXPECT_FALSE(boom.Save(""));
    platform::ClearFaults();
  }
  o.Meldingen();
  EXPECT_TRUE(fs::exists(map + "/Oud_sp.hlf"));
  EXPECT_TRUE(fs::exists(map + "/Oud.vt"));
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_EQ(weer.BestandsKlasse(), Stamboom::kKlasseUpgrade);
  EXPECT_EQ(Achternamen(weer), gemeld);
  EXPECT_EQ(Stamboom::ClassifyFile(pad), Stamboom::kKlasseContainer);
}
