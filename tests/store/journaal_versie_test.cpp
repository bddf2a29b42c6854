// The journal of a later build: its version (the journal's first record)
// is newer than this build replays, or it holds a record of a kind this
// build does not know. Such a journal is neither replayed in part nor taken
// for damage and built over: the replay leaves every byte of the folder as
// it is, and the open refuses the tree in words that name the folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/stamboom_open.h"
#include "store/index_journaal.h"
#include "store/open_test_helpers.h"
#include "store/store_test_util.h"

namespace {

namespace fs = std::filesystem;
using open_test::Omgeving;

// The journal's head as a later build writes it: kind 7, version 2.
const std::vector<uint8_t> kVersie2 = {0x4B, 0x48, 0x52, 0x4A, 0x05, 0x00, 0x00, 0x00, 0x86,
                                       0xE3, 0x0B, 0xDE, 0x07, 0x02, 0x00, 0x00, 0x00};
// The head this build writes: version 1.
const std::vector<uint8_t> kVersie1 = {0x4B, 0x48, 0x52, 0x4A, 0x05, 0x00, 0x00, 0x00, 0x68,
                                       0x4C, 0xBE, 0xCC, 0x07, 0x01, 0x00, 0x00, 0x00};
// A record of kind 200 with three bytes, whole (its CRC-32 fits).
const std::vector<uint8_t> kSoort200 = {0x4B, 0x48, 0x52, 0x4A, 0x04, 0x00, 0x00, 0x00,
                                        0xFA, 0x40, 0x40, 0x38, 0xC8, 0x01, 0x02, 0x03};
// Record 6: T_gl.hlf written whole as "nieuw".
const std::vector<uint8_t> kGroeplijstNieuw = {0x4B, 0x48, 0x52, 0x4A, 0x17, 0x00, 0x00, 0x00, 0xCA,
                                               0xA2, 0xC3, 0x01, 0x06, 0x08, 0x54, 0x5F, 0x67, 0x6C,
                                               0x2E, 0x68, 0x6C, 0x66, 0x05, 0x00, 0x00, 0x00, 0x00,
                                               0x00, 0x00, 0x00, 0x6E, 0x69, 0x65, 0x75, 0x77};

std::vector<uint8_t> Samen(std::initializer_list<const std::vector<uint8_t>*> delen) {
  std::vector<uint8_t> r;
  for (const auto* d : delen) r.insert(r.end(), d->begin(), d->end());
  return r;
}

// Every file of the folder with its bytes.
std::map<std::string, std::vector<uint8_t>> Inhoud(const std::string& map) {
  std::map<std::string, std::vector<uint8_t>> r;
  for (const auto& e : fs::directory_iterator(map)) {
    r[e.path().filename().string()] = store_test::Bytes(e.path().string());
  }
  return r;
}

TEST(JournaalVersie, AReplayLeavesALaterBuildsJournalAndItsFolderAsTheyAre) {
  struct Geval {
    const char* naam;
    std::vector<uint8_t> journaal;
    uint32_t versie;  // VanLatereVersie's, 0 for none
    std::optional<uint8_t> soort;
  } gevallen[] = {
      {"a newer version", Samen({&kVersie2, &kGroeplijstNieuw}), 2, std::nullopt},
      {"a record of an unknown kind", Samen({&kVersie1, &kGroeplijstNieuw, &kSoort200}), 0, 200},
      // As this build's journals of before the version met a later record.
      {"an unknown kind without a version", Samen({&kGroeplijstNieuw, &kSoort200}), 0, 200},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    store_test::TempDir dir;
    const std::string jrn = dir.File("T.jrn");
    const std::string index = dir.File("T_xgi.hlf");
    store_test::PutBytes(dir.File("T_gl.hlf"), {'o', 'u', 'd'});
    store_test::PutBytes(index, std::vector<uint8_t>(IndexFile::kHeaderSize, 0));
    store_test::PutBytes(dir.File("T_xgi.hlf.nieuw-7"), {1, 2, 3});
    store_test::PutBytes(jrn, g.journaal);
    const auto voor = Inhoud(dir.Path().string());

    const auto later = IndexJournaal::VanLatereVersie(jrn);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->versie, g.versie);
    EXPECT_EQ(later->soort, g.soort);
    std::string melding;
    std::vector<uint8_t> mislukt = {1};
    EXPECT_FALSE(IndexJournaal::Herstel(jrn, {{4, index, IndexEntry::kSize}}, melding, &mislukt));
    EXPECT_FALSE(melding.empty());
    EXPECT_TRUE(mislukt.empty());
    EXPECT_EQ(Inhoud(dir.Path().string()), voor);
  }
  // This build's own journal replays.
  store_test::TempDir dir;
  const std::string jrn = dir.File("T.jrn");
  store_test::PutBytes(dir.File("T_gl.hlf"), {'o', 'u', 'd'});
  store_test::PutBytes(jrn, Samen({&kVersie1, &kGroeplijstNieuw}));
  EXPECT_FALSE(IndexJournaal::VanLatereVersie(jrn).has_value());
  std::string melding;
  EXPECT_TRUE(IndexJournaal::Herstel(jrn, {}, melding)) << melding;
  EXPECT_EQ(store_test::Bytes(dir.File("T_gl.hlf")),
            std::vector<uint8_t>({'n', 'i', 'e', 'u', 'w'}));
}

// The base a journal's head names, as the judging of a folder reads it: a
// later build's records between the version and the base are passed over,
// and are edits.
TEST(JournaalVersie, TheBaseIsReadPastALaterBuildsRecordsAndTheyCountAsEdits) {
  // Record 5: the base "ABCD".
  const std::vector<uint8_t> kBasis = {0x4B, 0x48, 0x52, 0x4A, 0x05, 0x00, 0x00, 0x00, 0xD4,
                                       0x87, 0x91, 0xF4, 0x05, 0x41, 0x42, 0x43, 0x44};
  struct Geval {
    const char* naam;
    std::vector<uint8_t> journaal;
    bool bekend;
    bool records;
  } gevallen[] = {
      {"this build's head alone", Samen({&kVersie1, &kBasis}), true, false},
      {"this build's head and an edit", Samen({&kVersie1, &kBasis, &kGroeplijstNieuw}), true, true},
      {"a later kind before the base", Samen({&kVersie1, &kSoort200, &kBasis}), true, true},
      {"two later kinds before the base and an edit",
       Samen({&kVersie1, &kSoort200, &kSoort200, &kBasis, &kGroeplijstNieuw}), true, true},
      {"a newer version", Samen({&kVersie2, &kBasis, &kGroeplijstNieuw}), true, true},
      {"a later kind and no base", Samen({&kVersie1, &kSoort200, &kGroeplijstNieuw}), false, true},
      // This build's records are no later build's: the base is only at the head.
      {"an edit before a base", Samen({&kVersie1, &kGroeplijstNieuw, &kBasis}), false, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    store_test::TempDir dir;
    const std::string jrn = dir.File("T.jrn");
    store_test::PutBytes(jrn, g.journaal);
    const IndexJournaal::Basis b = IndexJournaal::LeesBasis(jrn);
    EXPECT_EQ(b.bekend, g.bekend);
    EXPECT_EQ(b.stempel,
              g.bekend ? std::vector<uint8_t>({'A', 'B', 'C', 'D'}) : std::vector<uint8_t>());
    EXPECT_EQ(b.records, g.records);
  }
}

// A killed run's folder whose journal a later build wrote on: the open
// says so, names the folder, and opens nothing; not a byte of the folder
// changes, nothing is set aside. Once that build has taken its edits up,
// the run's adds are there.
TEST(JournaalVersie, AnOpenRefusesAFolderWithALaterBuildsEditsAndKeepsItAsItIs) {
  for (const bool nieuwereKop : {false, true}) {
    SCOPED_TRACE(nieuwereKop ? "a newer version" : "a record of a later kind");
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    ASSERT_NO_FATAL_FAILURE(open_test::BewaarEnSterfNaEdits(pad, 3, 2));
    const std::string werkmap = o.Werkmap("T");
    const std::string jrn = werkmap + "/T.jrn";
    const std::vector<uint8_t> eigen = store_test::Bytes(jrn);
    ASSERT_GT(eigen.size(), kVersie1.size());
    ASSERT_TRUE(std::equal(kVersie1.begin(), kVersie1.end(), eigen.begin()));
    std::vector<uint8_t> later = eigen;
    if (nieuwereKop) {
      std::copy(kVersie2.begin(), kVersie2.end(), later.begin());
    } else {
      later.insert(later.end(), kSoort200.begin(), kSoort200.end());
    }
    store_test::PutBytes(jrn, later);
    const auto voor = Inhoud(werkmap);
    o.Meldingen();
    {
      Stamboom boom(nullptr, true);
      EXPECT_FALSE(boom.Open(pad));
    }
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find("nieuwere versie"), std::string::npos) << meldingen[0];
    EXPECT_NE(meldingen[0].find(werkmap), std::string::npos) << meldingen[0];
    EXPECT_EQ(Inhoud(werkmap), voor);
    EXPECT_TRUE(open_test::Opzij(o.dir.Path().string()).empty());

    // The later build took its record up; this one goes on from there.
    store_test::PutBytes(jrn, eigen);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(open_test::MetVoorvoegsel(open_test::Achternamen(boom), "Na"), 2u);
  }
}

}  // namespace
