// Trees whose names also occur inside the names of the table files ("C" in
// "_cd", "Ma" in "_ma", "hlf" in ".hlf"): saved under another name, renamed,
// backed up and restored under another name, each opens again with every
// edit; and containers whose stored names were made the way they were
// before still open, under their own name or another.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fixtures/nieuwe_persoon.h"
#include "fixtures/stille_voortgang.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/personen.h"
#include "model/stamboom_open.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "store/open_test_helpers.h"
#include "store/stamboom_tables.h"

namespace fs = std::filesystem;

namespace {

// Names found inside the suffixes, then ordinary ones.
const std::vector<std::string> kNamen = {"C",  "a",  "d",   "s", "t",    "Ma",
                                         "St", "Gr", "hlf", "_", "Smit", "De Vries"};

using fixtures::StilleVoortgang;

// The surnames of the persons of the tree at pad, read by a fresh open;
// one line that says so when it does not open.
std::set<std::string> Achternamen(const std::string& pad) {
  Stamboom boom(nullptr, true);
  if (!boom.Open(pad)) return {"<opent niet: " + pad + ">"};
  std::set<std::string> namen;
  const TxtFile* pool = boom.Pool(PoolSlot(kPoolAchternaam));
  for (const PERSOON* p : boom.Personen().Alle())
    namen.insert(std::string(pool->GetText(p->surname).value_or("")));
  return namen;
}

// Every occurrence of wat, in any ASCII case, replaced by door.
std::string VervangOveral(const std::string& tekst, const std::string& wat,
                          const std::string& door) {
  const auto klein = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string t = klein(tekst);
  const std::string w = klein(wat);
  std::string uit;
  size_t i = 0;
  while (i < tekst.size()) {
    if (t.compare(i, w.size(), w) == 0) {
      uit += door;
      i += w.size();
    } else {
      uit += tekst[i++];
    }
  }
  return uit;
}

// The container at van rewritten to naar with its stored names made as
// before: every occurrence of the tree name naam replaced by "file".
void SchrijfVroegereNamen(const std::string& van, const std::string& naar,
                          const std::string& naam) {
  const std::vector<uint8_t> bytes = store_test::Bytes(van);
  std::vector<uint8_t> uit(bytes.begin(), bytes.begin() + StamboomHeader::kSize);
  for (const auto& [opgeslagen, inhoud] : open_test::LeesContainer(van)) {
    ASSERT_EQ(opgeslagen.rfind("file", 0), 0u) << opgeslagen;
    const std::string vroeger = VervangOveral(naam + opgeslagen.substr(4), naam, "file");
    store_test::PutLe32(uit, static_cast<uint32_t>(vroeger.size()));
    uit.insert(uit.end(), vroeger.begin(), vroeger.end());
    store_test::PutLe32(uit, static_cast<uint32_t>(inhoud.size()));
    uit.insert(uit.end(), inhoud.begin(), inhoud.end());
  }
  store_test::PutBytes(naar, uit);
}

class OpslaanAlsNamen : public ::testing::Test {
 protected:
  std::string Map(size_t i) {
    const std::string map = omgeving_.Pad("boom" + std::to_string(i));
    fs::create_directories(map);
    return map + "/";
  }
  // Creates the tree at pad and opens it in boom with one person saved.
  static void Begin(const std::string& pad, Stamboom& boom, const std::string& achternaam) {
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
    }
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, achternaam));
    ASSERT_TRUE(boom.Save(""));
  }

  open_test::Omgeving omgeving_;
};

TEST_F(OpslaanAlsNamen, SaveAsRenameAndRestoreKeepEveryEditWhateverTheTreeIsCalled) {
  for (size_t i = 0; i < kNamen.size(); ++i) {
    const std::string naam = kNamen[i];
    // The copy takes the next name of the table: short into short as well.
    const std::string kopieNaam = kNamen[(i + 1) % kNamen.size()] + " kopie";
    SCOPED_TRACE(naam);
    const std::string map = Map(i);
    const std::string pad = map + naam + ".hrdf";
    Stamboom boom(nullptr, true);
    ASSERT_NO_FATAL_FAILURE(Begin(pad, boom, "Bewaard"));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Onbewaard"));
    ASSERT_TRUE(WerkmapGewijzigd(boom.Werkmap()));

    // The tree name goes before the suffix only.
    std::set<std::string> opgeslagen;
    for (const auto& [o, inhoud] : open_test::LeesContainer(pad)) opgeslagen.insert(o);
    std::set<std::string> verwacht;
    for (const std::string& suffix : StamboomSuffixen()) {
      verwacht.insert("file" + suffix + ".hlf");
    }
    for (const std::string& o : opgeslagen) EXPECT_EQ(verwacht.count(o), 1u) << o;

    const std::string kopie = map + kopieNaam + ".hrdf";
    ASSERT_TRUE(boom.SaveAs(kopie));
    // Its own container lacks the edit still: a crash now keeps the folder.
    EXPECT_TRUE(WerkmapGewijzigd(boom.Werkmap()));
    EXPECT_FALSE(WeigerStamboom(kopie).has_value());
    const std::set<std::string> beide = {"Bewaard", "Onbewaard"};
    EXPECT_EQ(Achternamen(kopie), beide);

    const std::string hernoemd = map + "Hernoemd.hrdf";
    fs::copy_file(pad, hernoemd);
    EXPECT_EQ(Achternamen(hernoemd), std::set<std::string>{"Bewaard"});

    const std::string archief = map + "kopie.hrx";
    StilleVoortgang voortgang;
    Veiligheidskopie backup(boom, archief, voortgang);
    ASSERT_TRUE(backup.Run({false, 6}));
    std::vector<ZipItem> items;
    std::string fout;
    ASSERT_TRUE(LeesZipItems(archief, items, fout)) << fout;
    fs::create_directories(map + "terug");
    const std::string terug = map + "terug/Terug.hrdf";
    const HerstelPlan plan = MaakHerstelPlan(items, fs::file_size(archief), terug, "", true, false);
    ASSERT_EQ(plan.fout, "");
    ASSERT_TRUE(VoerHerstelUit(
        archief, plan, [](int) {}, fout))
        << fout;
    EXPECT_EQ(Achternamen(terug), std::set<std::string>{"Bewaard"});
    // The copy's own renamed container opens too.
    const std::string kopieHernoemd = map + "terug/" + naam + ".hrdf";
    fs::copy_file(kopie, kopieHernoemd);
    EXPECT_EQ(Achternamen(kopieHernoemd), beide);
  }
  EXPECT_EQ(omgeving_.Meldingen(), std::vector<std::string>{});
}

TEST_F(OpslaanAlsNamen, ContainersWithTheFormerStoredNamesStillOpen) {
  for (size_t i = 0; i < kNamen.size(); ++i) {
    const std::string naam = kNamen[i];
    SCOPED_TRACE(naam);
    const std::string map = Map(i);
    const std::string pad = map + naam + ".hrdf";
    {
      Stamboom boom(nullptr, true);
      ASSERT_NO_FATAL_FAILURE(Begin(pad, boom, "Oud"));
    }
    // Under its own name, under its name in other letters (as a restore may
    // write it) and under another name (a renamed file, a copy saved as).
    std::string andereLetters = naam;
    for (char& c : andereLetters) {
      c = static_cast<char>(std::isupper(static_cast<unsigned char>(c))
                                ? std::tolower(static_cast<unsigned char>(c))
                                : std::toupper(static_cast<unsigned char>(c)));
    }
    const std::vector<std::string> doelen = {naam, andereLetters, "Ander",
                                             kNamen[(i + 3) % kNamen.size()]};
    for (size_t k = 0; k < doelen.size(); ++k) {
      const std::string& doel = doelen[k];
      SCOPED_TRACE(doel);
      const std::string sub = map + "onder" + std::to_string(k) + "/";
      fs::create_directories(sub);
      ASSERT_NO_FATAL_FAILURE(SchrijfVroegereNamen(pad, sub + doel + ".hrdf", naam));
      EXPECT_EQ(WeigerStamboom(sub + doel + ".hrdf").value_or(StamboomWeigering{}).melding, "");
      EXPECT_EQ(Achternamen(sub + doel + ".hrdf"), std::set<std::string>{"Oud"});
    }
  }
  EXPECT_EQ(omgeving_.Meldingen(), std::vector<std::string>{});
}

// A program killed during or right after a Save as: the tree it had open
// comes back with every edit that returned, and a copy that was written
// whole holds them too.
TEST_F(OpslaanAlsNamen, AKillDuringOrAfterSaveAsLosesNoEditOfTheTree) {
  struct Punt {
    const char* wat;
    platform::FaultOp op;
    int n;  // 0: a kill once Save as returned
  };
  const Punt punten[] = {{"before the flush of the copy", platform::FaultOp::Flush, 1},
                         {"before the rename of the copy", platform::FaultOp::Rename, 1},
                         {"after Save as", platform::FaultOp::Flush, 0}};
  for (size_t i = 0; i < std::size(punten); ++i) {
    const Punt& p = punten[i];
    SCOPED_TRACE(p.wat);
    const std::string map = Map(i);
    const std::string pad = map + "C.hrdf";
    const std::string kopie = map + "Kopie.hrdf";
    {
      Stamboom boom(nullptr, true);
      ASSERT_NO_FATAL_FAILURE(Begin(pad, boom, "Bewaard"));
    }
    int pijp[2];
    ASSERT_EQ(::pipe(pijp), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      ::close(pijp[0]);
      Stamboom boom(nullptr, true);
      if (!boom.Open(pad) || !fixtures::BevestigNieuwePersoon(boom, "Onbewaard")) ::_exit(2);
      const char klaar = 1;
      if (::write(pijp[1], &klaar, 1) != 1) ::_exit(3);
      if (p.n > 0) platform::InjectKill(p.op, "Kopie.hrdf_tmp", p.n);
      static_cast<void>(boom.SaveAs(kopie));  // the kill comes inside it
      ::kill(::getpid(), SIGKILL);
      ::_exit(4);
    }
    ::close(pijp[1]);
    char klaar = 0;
    const bool bewerkt = ::read(pijp[0], &klaar, 1) == 1;
    ::close(pijp[0]);
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(bewerkt);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::set<std::string> beide = {"Bewaard", "Onbewaard"};
    EXPECT_EQ(Achternamen(pad), beide);
    if (fs::exists(kopie)) {
      EXPECT_EQ(Achternamen(kopie), beide);
    }
  }
}

}  // namespace
