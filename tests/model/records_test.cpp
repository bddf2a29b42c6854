// Layout, defaults and byte round trips of every fixed record of a tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/archive.h"
#include "records/conditie.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/groep.h"
#include "records/huwelijk.h"
#include "records/index_entries.h"
#include "records/koppeling.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/overlijden.h"
#include "records/persoon.h"
#include "records/persoon_rec.h"
#include "records/record_codec.h"

namespace {

using Layout = std::vector<std::pair<size_t, size_t>>;  // offset, size of every field

// The fields of each record tile it exactly: every byte belongs to one field,
// in ascending order, and each field's offset and size are the stored ones.
template <class Rec>
void ExpectLayout(const Layout& expected) {
  // Velden gives the record's own field list in visiting order, which is compared entry by entry
  // with the hand-written layout. next holds the end of the previous field, so a gap or an overlap
  // shows as an offset that differs from it.
  const auto velden = record_codec::Velden<Rec>();
  // The fatal form leaves this helper on a count mismatch, because the loop below indexes expected
  // with the position from velden and could run past its end.
  ASSERT_EQ(velden.size(), expected.size());
  size_t next = 0;
  for (size_t i = 0; i < velden.size(); ++i) {
    SCOPED_TRACE(velden[i].naam);
    EXPECT_EQ(velden[i].offset, next);
    EXPECT_EQ(velden[i].offset, expected[i].first);
    EXPECT_EQ(velden[i].size, expected[i].second);
    next = velden[i].offset + velden[i].size;
  }
  // Checks the tail: a last field that stops before kSize would pass every test inside the loop.
  EXPECT_EQ(next, Rec::kSize);
}

// The offset that each field's visitor entry names is the member's real place.
template <class Rec>
void ExpectVisitorMatchesMembers() {
  Rec rec{};
  const auto* base = reinterpret_cast<const uint8_t*>(&rec);
  // The visitor must take v by reference. A copy would have an address of its own, and its
  // distance from base would say nothing about the record.
  Rec::Velden(rec, [&](const char* naam, size_t off, auto& v) {
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&v) - base, static_cast<std::ptrdiff_t>(off))
        << naam;
  });
}

// Decoding and encoding again must give back the same bytes for any pattern, also in filler and in
// enum or flag fields. With all bits set, a field whose type or mask drops a bit comes back
// different.
template <class Rec>
void ExpectAllBitsRoundTrip() {
  std::vector<uint8_t> ones(Rec::kSize, 0xFF);
  const Rec rec = record_codec::Decode<Rec>(ones, "Test");
  const auto back = record_codec::Encode(rec);
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()), ones);
  // A distinct byte in every position survives as well, so no two fields
  // share bytes and none is written in the wrong order.
  std::vector<uint8_t> counting(Rec::kSize);
  // 7 is odd, so i * 7 + 1 modulo 256 does not repeat within 256 positions, and the largest record
  // here has 144. Position 37, for example, gets 260, stored as 4.
  for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i * 7 + 1);
  const auto back2 = record_codec::Encode(record_codec::Decode<Rec>(counting, "Test"));
  EXPECT_EQ(std::vector<uint8_t>(back2.begin(), back2.end()), counting);
}

// The three checks complement each other: the stored layout, the members in memory, and the bytes
// through the codec. A fatal failure in the first one ends only that helper, so the other two
// still run.
template <class Rec>
void ExpectWholeRecord(const Layout& layout) {
  ExpectLayout<Rec>(layout);
  ExpectVisitorMatchesMembers<Rec>();
  ExpectAllBitsRoundTrip<Rec>();
}

// Words(0, 20) gives offsets 0, 4, 8, 12 and 16. The range must be a multiple of 4 long, or the
// last field would reach past to. An empty range gives no fields.
Layout Words(size_t from, size_t to) {  // consecutive uint32 fields [from, to)
  Layout l;
  for (size_t o = from; o < to; o += 4) l.push_back({o, 4});
  return l;
}

// The parts are appended as given, without sorting, so callers must list them in ascending offset
// order to match the walk in ExpectLayout.
Layout Join(std::initializer_list<Layout> parts) {
  Layout l;
  for (const auto& p : parts) l.insert(l.end(), p.begin(), p.end());
  return l;
}

// Each block has its own scope so that its trace ends there and a failure names just the record it
// concerns.
TEST(Records, EveryFieldOffsetAndSizeAndAllBitsRoundTrip) {
  {
    SCOPED_TRACE("PERSOON");
    // Filler counts as a field here: the three bytes at 37 run up to the word at 40, and those at
    // 69 up to the word at 72. Leaving one out would break both the count and the tiling.
    ExpectWholeRecord<PERSOON>(Join({Words(0, 20),
                                     {{20, 1}, {21, 1}, {22, 2}},
                                     Words(24, 32),
                                     {{32, 1}, {33, 1}, {34, 1}, {35, 1}, {36, 1}, {37, 3}},
                                     Words(40, 68),
                                     {{68, 1}, {69, 3}},
                                     Words(72, 144)}));
  }
  {
    SCOPED_TRACE("GEBOORTE");
    ExpectWholeRecord<GEBOORTE>(Words(0, 40));
  }
  {
    SCOPED_TRACE("OVERLIJDEN");
    ExpectWholeRecord<OVERLIJDEN>(Join({Words(0, 16), {{16, 1}, {17, 3}}, Words(20, 40)}));
  }
  {
    SCOPED_TRACE("HUWELIJK");
    ExpectWholeRecord<HUWELIJK>(Join({Words(0, 12), {{12, 2}, {14, 1}, {15, 1}}, Words(16, 72)}));
  }
  {
    SCOPED_TRACE("FEIT");
    // The 16 bytes at 12 are one field, not four words; Words(12, 28) would cover the same bytes
    // but fail on count and size.
    ExpectWholeRecord<FEIT>(Join({Words(0, 12), {{12, 16}}, Words(28, 64)}));
  }
  {
    SCOPED_TRACE("ARCHIVE");
    ExpectWholeRecord<ARCHIVE>(Join({Words(0, 12), {{12, 1}, {13, 3}}, Words(16, 28)}));
  }
  {
    SCOPED_TRACE("GROEP");
    ExpectWholeRecord<GROEP>(Join({Words(0, 12), {{12, 1}, {13, 3}}, Words(16, 20)}));
  }
  {
    SCOPED_TRACE("Conditie");
    ExpectWholeRecord<Conditie>(Join({Words(0, 12),
                                      {{12, 1}, {13, 3}},
                                      Words(16, 24),
                                      {{24, 2}, {26, 66}},
                                      Words(92, 96),
                                      {{96, 1}, {97, 3}, {100, 1}, {101, 1}, {102, 1}, {103, 1}},
                                      Words(104, 108)}));
  }
  {
    SCOPED_TRACE("MyHeritageMatch");
    // The 33-byte field at 28 ends at 61, and three filler bytes bring the next word to 64.
    ExpectWholeRecord<MyHeritageMatch>(
        Join({{{0, 4}, {4, 1}, {5, 3}}, Words(8, 28), {{28, 33}, {61, 3}}, Words(64, 124)}));
  }
  {
    SCOPED_TRACE("MyHeritageValueAdd");
    ExpectWholeRecord<MyHeritageValueAdd>(
        {{0, 4}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 4}, {12, 4}});
  }
  {
    SCOPED_TRACE("Koppeling");
    ExpectWholeRecord<Koppeling>(Join({Words(0, 12), {{12, 2}, {14, 2}}, Words(16, 32)}));
  }
  {
    SCOPED_TRACE("index entries");
    ExpectWholeRecord<IndexEntry>(Words(0, 8));
    ExpectWholeRecord<HuwelijkIndexEntry>(Words(0, 20));
    ExpectWholeRecord<MatchIndexEntry>({{0, 4}, {4, 1}, {5, 3}, {8, 4}});
    ExpectWholeRecord<ValueAddIndexEntry>({{0, 4}, {4, 1}, {5, 1}, {6, 2}, {8, 4}});
  }
}

// Golden bytes: fields land little-endian at their offsets.
TEST(Records, PersonEncodesToGoldenBytes) {
  // A round trip also passes when reading and writing share the same wrong byte order. Comparing
  // with fixed bytes pins the order itself.
  PERSOON p;
  p.id = 0x01020304;
  p.sex = kMan;
  p.flagsB = persoon_vlag::kBOverleden;
  p.matchCount = -2;
  p.surname = 0xAABBCCDD;
  p.publicationNote = 7;
  const auto bytes = record_codec::Encode(p);
  std::array<uint8_t, PERSOON::kSize> want{};
  const uint8_t id[] = {0x04, 0x03, 0x02, 0x01};
  std::memcpy(&want[0], id, 4);
  want[21] = 1;  // burial kind of a new record
  want[32] = 1;
  want[34] = 0x08;
  // The signed count is stored in two's complement, so -2 is 0xFFFFFFFE with its low byte first.
  const uint8_t minus2[] = {0xFE, 0xFF, 0xFF, 0xFF};
  std::memcpy(&want[44], minus2, 4);
  const uint8_t surname[] = {0xDD, 0xCC, 0xBB, 0xAA};
  std::memcpy(&want[80], surname, 4);
  want[140] = 7;
  EXPECT_EQ(bytes, want);
}

TEST(Records, NewRecordsHoldTheirDefaultsAndZeroElsewhere) {
  struct Case {
    std::string naam;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<size_t, uint8_t>> nonZero;
  };
  // Encode returns arrays whose length differs per record, hence different types; as vectors they
  // fit in one table.
  auto vec = [](const auto& a) { return std::vector<uint8_t>(a.begin(), a.end()); };
  const std::vector<Case> cases = {
      {"PERSOON", vec(record_codec::Encode(PERSOON{})), {{21, 1}, {32, 2}}},
      {"OVERLIJDEN", vec(record_codec::Encode(OVERLIJDEN{})), {{16, 1}}},
      {"GEBOORTE", vec(record_codec::Encode(GEBOORTE{})), {}},
      {"HUWELIJK", vec(record_codec::Encode(HUWELIJK{})), {}},
      {"FEIT", vec(record_codec::Encode(FEIT{})), {}},
      {"ARCHIVE", vec(record_codec::Encode(ARCHIVE{})), {}},
      {"GROEP", vec(record_codec::Encode(GROEP{})), {}},
      {"Conditie", vec(record_codec::Encode(Conditie{})), {}},
      {"MyHeritageMatch", vec(record_codec::Encode(MyHeritageMatch{})), {}},
      {"MyHeritageValueAdd", vec(record_codec::Encode(MyHeritageValueAdd{})), {}},
      {"Koppeling", vec(record_codec::Encode(Koppeling{})), {}},
  };
  for (const auto& c : cases) {
    // Starting from zeros makes every byte not listed in nonZero part of the test, filler
    // included.
    std::vector<uint8_t> want(c.bytes.size(), 0);
    for (auto [off, v] : c.nonZero) want[off] = v;
    EXPECT_EQ(c.bytes, want) << c.naam;
  }
}

TEST(Records, EmptyPersonRecIsTheAbsentPerson) {
  const PERSOON_REC leeg;
  EXPECT_EQ(leeg.persoon.id, 0u);
  EXPECT_EQ(leeg.persoon.burialKind, kBegraven);
  EXPECT_EQ(leeg.persoon.sex, kGeslachtOnbekend);
  EXPECT_EQ(leeg.lijn1.K_A, 0u);
  EXPECT_EQ(leeg.kwartiernummer, 0);
  EXPECT_TRUE(leeg.verwantschapTekst.empty());
  EXPECT_TRUE(leeg.publicatieReden.empty());
}

// A short input names the table and the first field that is cut off.
TEST(Records, ShortInputNamesAliasAndField) {
  struct Case {
    size_t lengte;
    std::string veld;
  };
  // The lengths sit on field edges. With 3 bytes id lacks its last one; 80 bytes hold everything
  // before surname, which starts there; 143 bytes miss just the final byte of publicationNote at
  // 140.
  const std::vector<Case> cases = {{0, "id"}, {3, "id"}, {80, "surname"}, {143, "publicationNote"}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(c.lengte, 0);
    try {
      record_codec::Decode<PERSOON>(bytes, "Persoon");
      ADD_FAILURE() << "no error for " << c.lengte << " bytes";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Record te kort in Persoon (" + std::to_string(c.lengte) +
                                 " van 144 bytes), veld " + c.veld);
    }
  }
  // The record size is a minimum: input longer than 144 bytes is accepted.
  std::vector<uint8_t> langer(200, 0);
  EXPECT_NO_THROW(record_codec::Decode<PERSOON>(langer, "Persoon"));
}

TEST(Records, FlagAccessorsUseTheirBits) {
  PERSOON p;
  // Setting stillborn also sets deceased, while clearing it below removes its own bit alone.
  p.SetLevenloos(true);
  EXPECT_EQ(p.flagsB, persoon_vlag::kBLevenloos | persoon_vlag::kBOverleden);
  p.SetLevenloos(false);
  EXPECT_EQ(p.flagsB, persoon_vlag::kBOverleden);  // clearing stillborn keeps deceased
  p.flagsD = 0xA1;
  EXPECT_TRUE(p.HeeftEigenKleur());
  // The spare value is the high nibble: 0xA1 shifted right by 4 is 0x0A.
  EXPECT_EQ(p.DSpare(), 0x0A);

  HUWELIJK h;
  h.divorceBits = 0xF8;  // bits 3-7 belong to nobody and stay
  h.SetScheiding(kGeregistreerd);
  h.SetKinderloos(true);
  // The two setters together add bits 1 and 2, so 0xF8 becomes 0xFE.
  EXPECT_EQ(h.divorceBits, 0xFE);
  EXPECT_EQ(h.Scheiding(), kGeregistreerd);
  h.SetScheiding(kGeenScheiding);
  h.SetKinderloos(false);
  EXPECT_EQ(h.divorceBits, 0xF8);

  MyHeritageMatch m;
  m.SetSettings(3, 5, 127, true);
  // The type takes 2 bits, the status 3, the confidence 7 and the reply 1. Here that is 3 + 20 +
  // 4064 + 4096 = 8183, with every field at full width except the status.
  EXPECT_EQ(m.settings, 0x3u | (5u << 2) | (127u << 5) | (1u << 12));
  EXPECT_EQ(m.MatchType(), 3u);
  EXPECT_EQ(m.MatchStatus(), 5u);
  EXPECT_EQ(m.MinConfidence(), 127u);
  EXPECT_TRUE(m.ReplyBit());
  // Each value is one past its field's maximum, so its low bits are zero: 4 in 2 bits, 8 in 3, 128
  // in 7. The zero result also shows that the old bits are cleared first.
  m.SetSettings(4, 8, 128, false);  // out-of-range values do not spill into neighbours
  EXPECT_EQ(m.settings, 0u);
}

TEST(Records, LinkMirrorSwapsPersonsAndKind) {
  Koppeling k;
  k.personA = 10;
  k.personB = 20;
  k.relationId = 5;
  k.kind = kIsGetuigeDoop;
  k.quality = 2;
  k.subKind = 1;
  k.position = 3;
  // The mirror is the same link seen from the other person: the persons trade places and the kind
  // becomes its counterpart, while the remaining fields are carried over.
  const Koppeling m = k.Spiegel();
  EXPECT_EQ(m.personA, 20u);
  EXPECT_EQ(m.personB, 10u);
  EXPECT_EQ(m.kind, kGetuigeDoop);
  EXPECT_EQ(m.relationId, 5u);
  EXPECT_EQ(m.quality, 2);
  EXPECT_EQ(m.subKind, 1);
  EXPECT_EQ(m.position, 3u);
  const Koppeling terug = m.Spiegel();
  // Mirroring twice must restore the link, and comparing encoded bytes covers every stored field
  // at once.
  EXPECT_EQ(record_codec::Encode(terug), record_codec::Encode(k));
}

TEST(Records, IndexKeysOrderKindsAsSignedBytes) {
  ValueAddIndexEntry niet{};
  niet.personId = 1;
  niet.kind = 1;
  niet.matchKind = MyHeritageValueAdd::kNietGegeven;
  ValueAddIndexEntry alle = niet;
  alle.matchKind = 0;
  EXPECT_LT(CompareKey(niet, alle), 0);
  ValueAddIndexEntry anderePersoon = alle;
  // Read as signed, this id would be negative and sort before person 1.
  anderePersoon.personId = 0x80000000u;  // ids compare unsigned
  EXPECT_LT(CompareKey(alle, anderePersoon), 0);

  MatchIndexEntry a{}, b{};
  a.personId = b.personId = 7;
  // As a signed byte 0xFF is -1 and sorts before 1; unsigned it would be 255 and sort after.
  a.kind = 0xFF;
  b.kind = 1;
  EXPECT_LT(CompareKey(a, b), 0);
  EXPECT_EQ(CompareKey(b, b), 0);

  HuwelijkIndexEntry h1{}, h2{};
  h1.relationId = 1;
  h2.relationId = 0xFFFFFFFFu;
  // h2.partner1 is 0, so a key that compared this partner first would put h1 after h2.
  h1.partner1 = 99;  // the partners take no part in the key
  EXPECT_LT(CompareKey(h1, h2), 0);
}

}  // namespace
