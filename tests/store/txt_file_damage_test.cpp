// Damaged pool files and failing writes: a pool must report them by an
// exception naming its alias, never read outside its image, and never let a
// failed write change what it holds in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/exception.h"
#include "platform/file_io.h"
#include "store/side_files.h"
#include "store/txt_file.h"
#include "store_test_util.h"

using store_test::Bytes;
using store_test::PutBytes;
using store_test::TempDir;

namespace {

constexpr uint32_t kC0 = TxtFile::kMagicCaseInsensitive;
constexpr uint32_t kC2 = TxtFile::kMagicNext;

std::vector<uint8_t> Record(uint32_t magic, uint32_t id, uint32_t link, const std::string& text,
                            uint32_t length = 0) {
  std::vector<uint8_t> out;
  store_test::PutLe32(out, magic);
  store_test::PutLe32(out, id);
  store_test::PutLe32(out, link);
  store_test::PutLe32(out, length ? length : static_cast<uint32_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return out;
}

std::vector<uint8_t> HeaderOnly(uint32_t magic, uint32_t id, uint32_t link, uint32_t length) {
  std::vector<uint8_t> out;
  for (uint32_t word : {magic, id, link, length}) store_test::PutLe32(out, word);
  return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::string> Texts(const TxtFile& pool) {
  std::vector<std::string> out;
  for (int32_t row = 0; row < pool.count(); ++row) {
    uint32_t id = 0, link = 0;
    out.emplace_back(pool.GetRow(row, &id, &link).value());
  }
  return out;
}

}  // namespace

TEST(TxtFileDamage, RecordsRunningPastTheEndAreReportedWithTheAlias) {
  const auto good = Record(kC0, 1, 0, "Jansen");
  auto truncated = Concat({good, Record(kC2, 2, 0, "Pietersen")});
  truncated.resize(truncated.size() - 3);
  auto cut_header = good;
  cut_header.insert(cut_header.end(), {0xC2, 0xB9, 0xE2, 0x06, 2, 0, 0});
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"text cut off", truncated},
      {"header cut off", cut_header},
      {"length past the end", Concat({good, Record(kC2, 2, 0, "Bos", 400)})},
      // 16 + L wraps round to 7 in 32 bits: the walk would go backwards.
      {"length wraps", Concat({good, Record(kC2, 2, 0, "Bos", 0xFFFFFFF7u)})},
      {"no text bytes", Concat({good, HeaderOnly(kC2, 2, 0, 0), Record(kC2, 3, 0, "Bos")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("t_an.hlf");
    const std::vector<uint8_t>& bytes = c.bytes;
    PutBytes(path, bytes);
    TxtFile pool(path, "Achternaam");
    try {
      pool.Open(1, true);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Geen index gemaakt voor Achternaam");
    }
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(Bytes(path), bytes) << "the damaged file is left for the repair";
  }
}

TEST(TxtFileDamage, JunkBeforeTheFirstMagicWordIsSkipped) {
  TempDir dir;
  const std::string path = dir.File("t_vn.hlf");
  PutBytes(path, Concat({{'x', 'y', 'z'}, Record(kC2, 1, 0, "Piet"), Record(kC2, 2, 0, "Klaas")}));
  TxtFile pool(path, "Voornaam");
  EXPECT_TRUE(pool.Open(3, true));
  EXPECT_TRUE(pool.case_sensitive()) << "the passed rule stays";
  EXPECT_EQ(Texts(pool), (std::vector<std::string>{"Klaas", "Piet"}));
  // Switching the rule must not write a magic word over the junk.
  pool.SetCaseSensitive(false);
  EXPECT_EQ(Bytes(path)[0], 'x');
  EXPECT_EQ(Texts(pool), (std::vector<std::string>{"Klaas", "Piet"}));
}

TEST(TxtFileDamage, PackResynchronisesWithoutDroppingReadableTexts) {
  // Five damaged bytes: a walk in steps of four would miss the next record.
  for (size_t junk = 1; junk <= 8; ++junk) {
    SCOPED_TRACE(junk);
    TempDir dir;
    const std::string path = dir.File("t_bp.hlf");
    PutBytes(path, Concat({Record(kC0, 1, 0, "Aap"), std::vector<uint8_t>(junk, 0xEE),
                           Record(kC2, 2, 0, "Noot"), Record(kC2, 3, 1, "Mies")}));
    TxtFile pool(path, "Beroep");
    pool.Open(7, false);
    ASSERT_EQ(pool.count(), 3);
    pool.Pack(nullptr);
    EXPECT_EQ(Bytes(path), Concat({Record(kC0, 1, 0, "Aap"), Record(kC2, 2, 0, "Noot"),
                                   Record(kC2, 3, 1, "Mies")}));
    EXPECT_EQ(Texts(pool), (std::vector<std::string>{"Aap", "Mies", "Noot"}));
  }
}

TEST(TxtFileDamage, FailedWritesLeaveThePoolAsTheFileHoldsIt) {
  TempDir dir;
  const std::string path = dir.File("t_pl.hlf");
  TxtFile pool(path, "Plaats");
  ASSERT_TRUE(pool.Create());
  pool.Open(5, false);
  pool.AddText("Arnhem", true);
  pool.AddText("Zwolle", true);
  pool.dirty = pool.realdirty = false;
  const auto before = Bytes(path);

  platform::InjectFault(platform::FaultOp::Write, "t_pl.hlf");
  try {
    pool.DeleteText(1, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The file that refused and the system's reason follow.
    EXPECT_EQ(e.Message(), "Kan tekst niet verwijderen in Plaats\r\n\r\nKan niet schrijven naar " +
                               path + " (Invoer-/uitvoerfout)");
  }
  EXPECT_EQ(pool.GetText(1).value(), "Arnhem") << "memory changes only after the write";
  EXPECT_EQ(pool.FindId("Arnhem"), 1u);
  EXPECT_EQ(pool.count(), 2);

  // Header and text go in one write: when it fails, no part of the record
  // is in the file.
  platform::InjectFault(platform::FaultOp::Write, "t_pl.hlf");
  try {
    pool.AddText("Venlo", true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The file that refused and the system's reason follow.
    EXPECT_EQ(e.Message(),
              "Kan recordinformatie niet schrijven naar Plaats\r\n\r\nKan niet schrijven naar " +
                  path + " (Invoer-/uitvoerfout)");
  }
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(pool.FindRow("Venlo"), 1);
  EXPECT_EQ(pool.count(), 2);
  EXPECT_EQ(pool.NextId(), 3u);
  EXPECT_FALSE(pool.dirty);
  EXPECT_FALSE(pool.realdirty);
  platform::ClearFaults();

  // A later write goes where the image ends, over any partial bytes.
  EXPECT_EQ(pool.AddText("Venlo", true), 3u);
  pool.Close();
  pool.Open(5, false);
  EXPECT_EQ(Texts(pool), (std::vector<std::string>{"Arnhem", "Venlo", "Zwolle"}));
  EXPECT_EQ(Bytes(path).size(), before.size() + 16 + 6);
}

TEST(TxtFileDamage, FailedPackKeepsThePoolUsable) {
  TempDir dir;
  const std::string path = dir.File("t_rl.hlf");
  TxtFile pool(path, "Religie");
  ASSERT_TRUE(pool.Create());
  pool.Open(8, false);
  pool.AddText("Doopsgezind", true);
  pool.AddText("Luthers", true);
  pool.DeleteText(1, true);
  const auto before = Bytes(path);
  platform::InjectFault(platform::FaultOp::Rename, "t_rl.hlf$$$");
  EXPECT_THROW(pool.Pack(nullptr), Exception);
  platform::ClearFaults();
  EXPECT_EQ(Bytes(path), before);
  EXPECT_FALSE(store_test::Exists(store::BakPath(path)));
  EXPECT_EQ(pool.GetText(2).value(), "Luthers");
  EXPECT_EQ(pool.AddText("Remonstrants", true), 3u);
}

TEST(TxtFileDamage, RandomImagesNeverReadOutsideThePool) {
  // Bounded fuzzing: random bytes with magic words and plausible lengths
  // planted in them. Opening either works or reports the damage; when it
  // works every text can be read, packing works and the packed pool holds
  // the same texts.
  std::mt19937 engine(20261213);
  auto random = [&engine] { return static_cast<uint32_t>(engine()); };
  const uint32_t magics[] = {kC0, TxtFile::kMagicCaseSensitive, kC2};
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> bytes(random() % 300);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    for (int planted = 0; planted < 6 && bytes.size() >= 16; ++planted) {
      const size_t at = random() % (bytes.size() - 15);
      const uint32_t words[4] = {magics[random() % 3], random() % 5, random() % 4,
                                 random() % 3 == 0 ? random() : random() % 40};
      for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i)
          bytes[at + 4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
    }
    TempDir dir;
    const std::string path = dir.File("t_nt.hlf");
    PutBytes(path, bytes);
    TxtFile pool(path, "Notitie");
    try {
      pool.Open(12, false);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Geen index gemaakt voor Notitie");
      continue;
    }
    std::vector<std::string> texts = Texts(pool);
    for (uint32_t id = 0; id < 6; ++id) pool.GetText(id, nullptr, true);
    pool.Pack(nullptr);
    std::vector<std::string> after = Texts(pool);
    std::sort(texts.begin(), texts.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, texts);
  }
}

TEST(TxtFileDamage, TextsAreFoundByIdAcrossGapsDeletionsAndASharedId) {
  // Ids out of order, with gaps, a deleted record (id 0) and id 5 twice: the
  // first record of an id in the file is the one its lookups give.
  TempDir dir;
  const std::string path = dir.File("t_pl.hlf");
  PutBytes(path,
           Concat({Record(kC0, 6, 0, "Zes"), Record(kC2, 2, 0, "Twee"), Record(kC2, 0, 0, "Weg"),
                   Record(kC2, 5, 0, "Vijf"), Record(kC2, 3, 0, "Drie"),
                   Record(kC2, 5, 0, "Ook vijf"), Record(kC2, 9, 2, "Negen")}));
  TxtFile pool(path, "Plaats");
  pool.Open(5, false);
  const std::vector<std::pair<uint32_t, const char*>> cases = {
      {0, nullptr}, {1, nullptr}, {2, "Twee"},  {3, "Drie"},  {4, nullptr},  {5, "Vijf"},
      {6, "Zes"},   {7, nullptr}, {8, nullptr}, {9, "Negen"}, {10, nullptr}, {11, nullptr}};
  for (const auto& [id, tekst] : cases) {
    SCOPED_TRACE(id);
    const auto gevonden = pool.GetText(id, nullptr, false);
    ASSERT_EQ(gevonden.has_value(), tekst != nullptr);
    if (tekst) EXPECT_EQ(*gevonden, tekst);
  }
  EXPECT_EQ(pool.GetText(9, nullptr, true), std::optional<std::string_view>("Twee"))
      << "a link is found by id too";
}
