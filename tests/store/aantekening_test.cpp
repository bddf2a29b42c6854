// The notes file: the exact bytes a tree of notes is written as, and the
// reading of those bytes back into the same tree.
#include "store/aantekening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Aantekening Notitie(const std::string& naam, uint32_t ouder, uint32_t tekst, bool open) {
  Aantekening a;
  a.naam = naam;
  a.ouder = ouder;
  a.tekstId = tekst;
  a.uitgeklapt = open;
  return a;
}

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A with children B and C, B with child D; D has no name, B and C no text.
std::vector<Aantekening> Voorbeeld() {
  std::vector<Aantekening> n(1);
  n.push_back(Notitie("A", 0, 7, true));
  n.push_back(Notitie("B", 1, 0, false));
  n.push_back(Notitie("", 2, 9, false));
  n.push_back(Notitie("C", 1, 0x01020304, false));
  Aantekening::Koppel(n);
  return n;
}

// One record a line: L, name, text id, C, expanded.
// clang-format off
const std::string kVoorbeeldBytes(
    "\x04\x00\x00\x00"                                                    // N = 4
    "\x01\x00\x00\x00" "A" "\x07\x00\x00\x00" "\x02\x00\x00\x00" "\x01"  // A
    "\x01\x00\x00\x00" "B" "\x00\x00\x00\x00" "\x01\x00\x00\x00" "\x00"  // B
    "\x00\x00\x00\x00"     "\x09\x00\x00\x00" "\x00\x00\x00\x00" "\x00"  // D
    "\x01\x00\x00\x00" "C" "\x04\x03\x02\x01" "\x00\x00\x00\x00" "\x00",  // C
    4 + 14 + 14 + 13 + 14);
// clang-format on

TEST(AantekeningBestand, WritesTheGoldenBytes) {
  EXPECT_EQ(Aantekening::Schrijf(std::vector<Aantekening>(1)), std::string(4, '\0'));
  EXPECT_EQ(Aantekening::Schrijf(Voorbeeld()), kVoorbeeldBytes);
}

TEST(AantekeningBestand, ReadsTheGoldenBytesBackAsTheSameTree) {
  const Aantekening::Lezing l = Aantekening::Lees(Bytes(kVoorbeeldBytes));
  EXPECT_FALSE(l.beschadigd) << l.reden;
  EXPECT_EQ(l.aantalInBestand, 4u);
  const std::vector<Aantekening> verwacht = Voorbeeld();
  ASSERT_EQ(l.notities.size(), verwacht.size());
  for (size_t i = 0; i < verwacht.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.notities[i].naam, verwacht[i].naam);
    EXPECT_EQ(l.notities[i].tekstId, verwacht[i].tekstId);
    EXPECT_EQ(l.notities[i].uitgeklapt, verwacht[i].uitgeklapt);
    EXPECT_EQ(l.notities[i].ouder, verwacht[i].ouder);
    EXPECT_EQ(l.notities[i].eersteKind, verwacht[i].eersteKind);
    EXPECT_EQ(l.notities[i].volgende, verwacht[i].volgende);
    EXPECT_EQ(l.notities[i].aantalKinderen, verwacht[i].aantalKinderen);
  }
  // The root's first child is A, A's children B then C.
  EXPECT_EQ(l.notities[0].eersteKind, 1u);
  EXPECT_EQ(l.notities[2].volgende, 4u);
  EXPECT_EQ(Aantekening::Schrijf(l.notities), kVoorbeeldBytes);
}

TEST(AantekeningBestand, AnyNonZeroExpandedByteReadsAsExpanded) {
  std::string b = kVoorbeeldBytes;
  b[4 + 14 + 13] = '\x7F';  // B's flag
  const Aantekening::Lezing l = Aantekening::Lees(Bytes(b));
  EXPECT_TRUE(l.notities[2].uitgeklapt);
  EXPECT_FALSE(l.beschadigd);
}

TEST(AantekeningBestand, SeveralTopLevelNotesFollowEachOtherToTheEnd) {
  std::vector<Aantekening> n(1);
  n.push_back(Notitie("X", 0, 1, false));
  n.push_back(Notitie("Y", 0, 2, false));
  n.push_back(Notitie("Z", 2, 3, true));
  Aantekening::Koppel(n);
  const Aantekening::Lezing l = Aantekening::Lees(Bytes(Aantekening::Schrijf(n)));
  ASSERT_EQ(l.notities.size(), 4u);
  EXPECT_FALSE(l.beschadigd);
  EXPECT_EQ(l.notities[2].ouder, 0u);
  EXPECT_EQ(l.notities[3].ouder, 2u);
  EXPECT_EQ(l.notities[1].volgende, 2u);
}

TEST(AantekeningBestand, AChainAMillionDeepReadsWithoutRecursion) {
  constexpr uint32_t kDiepte = 1000000;
  std::vector<Aantekening> n(1);
  n.reserve(kDiepte + 1);
  for (uint32_t i = 0; i < kDiepte; ++i) n.push_back(Notitie("", i, 0, true));
  Aantekening::Koppel(n);
  const std::string bytes = Aantekening::Schrijf(n);
  ASSERT_EQ(bytes.size(), 4 + kDiepte * size_t{Aantekening::kRecordVast});
  const Aantekening::Lezing l = Aantekening::Lees(Bytes(bytes));
  EXPECT_FALSE(l.beschadigd) << l.reden;
  ASSERT_EQ(l.notities.size(), kDiepte + 1);
  EXPECT_EQ(l.notities[kDiepte].ouder, kDiepte - 1);
  EXPECT_EQ(l.notities[kDiepte - 1].eersteKind, kDiepte);
}

}  // namespace
