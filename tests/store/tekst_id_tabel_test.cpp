// The ids of short texts by their bytes: every text given is found with
// its id, through the growth of the table and after a clear; a text that
// differs in one byte or in its length is not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/tekst_id_tabel.h"

namespace {

// Texts of every length up to 64 that share their start and their length
// with many others: the hash takes eight bytes at a time.
std::string Tekst(uint32_t i, char vul) {
  std::string t(i % 57 + 1, vul);
  t += std::to_string(i);
  return t;
}

}  // namespace

TEST(TekstIdTabel, FindsEveryTextGivenAndNoOther) {
  store::TekstIdTabel tabel;
  EXPECT_EQ(tabel.Zoek("Jansen"), 0u) << "an empty table";
  struct Geval {
    std::string tekst;
    uint32_t id;
  };
  const std::vector<Geval> gevallen = {
      {"", 1},           {"Jansen", 2},         {"jansen", 3},         {"Jansen ", 4},
      {"Jansens", 5},    {"12345678", 6},       {"1234567", 7},        {"123456789", 8},
      {"12345679", 9},   {"\xC9pe", 10},        {std::string(64, 'x'), 11},
      {std::string(63, 'x'), 12},
  };
  for (const Geval& g : gevallen) tabel.VoegToe(g.tekst, g.id);
  tabel.VoegToe("Kok", 0);  // no id: nothing to remember
  constexpr uint32_t kVeel = 100000;
  for (uint32_t i = 0; i < kVeel; ++i) tabel.VoegToe(Tekst(i, 'a'), 100 + i);

  for (const Geval& g : gevallen) EXPECT_EQ(tabel.Zoek(g.tekst), g.id) << '"' << g.tekst << '"';
  EXPECT_EQ(tabel.Zoek("Kok"), 0u);
  EXPECT_EQ(tabel.Zoek("JANSEN"), 0u);
  EXPECT_EQ(tabel.Zoek(std::string(65, 'x')), 0u);
  for (uint32_t i = 0; i < kVeel; ++i) {
    ASSERT_EQ(tabel.Zoek(Tekst(i, 'a')), 100 + i) << i;
    ASSERT_EQ(tabel.Zoek(Tekst(i, 'b')), 0u) << i;
  }

  tabel.clear();
  EXPECT_TRUE(tabel.empty());
  EXPECT_EQ(tabel.Zoek("Jansen"), 0u) << "forgotten";
  tabel.VoegToe("Jansen", 7);
  EXPECT_EQ(tabel.Zoek("Jansen"), 7u) << "and taken again";
  tabel.GeefVrij();
  EXPECT_EQ(tabel.Zoek("Jansen"), 0u);
  tabel.VoegToe("Jansen", 8);
  EXPECT_EQ(tabel.Zoek("Jansen"), 8u);
}
