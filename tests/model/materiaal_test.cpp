/*
 * Checks the material records of a person in the tree: their order, the photo counts, the choice
 * of a portrait and what an update writes. The records are built for kTom, with their paths in the
 * text pool of the fixture family. Adding one gives it the record number by which later checks and
 * deletes refer to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/toevoegen_familie.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;
using toevoegen_test::BoomMetFamilie;

// The record holds a reference into the material pool and not the text, so it only makes sense
// with the tree of the same t.
ARCHIVE Item(BoomMetFamilie& t, const std::string& pad, int32_t soort, bool publiek,
             uint32_t positie) {
  ARCHIVE a;
  a.personId = Familie::kTom;
  a.path = t.fam.Tekst(kPoolMateriaal, pad);
  a.kind = soort;
  a.flags = publiek ? ARCHIVE::kPubliek : 0;
  a.position = positie;
  return a;
}

// Items are added out of order and must come back by position. Read as a signed number, 0x80000000
// would be negative and come first; here it has to be last.
TEST(Materiaal, ListsInPositionOrderAndCountsPhotos) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  std::vector<ARCHIVE> items = {
      Item(t, "c.jpg", kFoto, true, 3),   Item(t, "a.txt", kTekst, true, 1),
      Item(t, "b.jpg", kFoto, false, 2),  Item(t, "d.avi", kFilm, true, 0x80000000u),
      Item(t, "e.wav", kGeluid, true, 4),
  };
  // By reference, because the record number of items[0] is needed for the delete below.
  for (ARCHIVE& a : items) ASSERT_TRUE(boom.AddMateriaal(Familie::kTom, a));
  std::vector<ARCHIVE> lijst;
  boom.GetMateriaal(Familie::kTom, lijst);
  std::vector<uint32_t> posities;
  for (const ARCHIVE& a : lijst) posities.push_back(a.position);
  EXPECT_EQ(posities, (std::vector<uint32_t>{1, 2, 3, 4, 0x80000000u}));  // unsigned
  // Only photos count, so c.jpg and b.jpg make 2; of these only c.jpg is public.
  EXPECT_EQ(boom.CountMateriaal(Familie::kTom), 2);
  EXPECT_EQ(boom.CountMateriaalGemarkeerd(Familie::kTom), 1);
  EXPECT_TRUE(boom.HeeftMateriaal(Familie::kTom));
  EXPECT_FALSE(boom.HeeftMateriaal(Familie::kLisa));
  // This is c.jpg: one photo remains, and a second delete of the same record returns false.
  EXPECT_TRUE(boom.DeleteMateriaal(Familie::kTom, items[0].recordNr));
  EXPECT_FALSE(boom.DeleteMateriaal(Familie::kTom, items[0].recordNr));
  EXPECT_EQ(boom.CountMateriaal(Familie::kTom), 1);
}

// A portrait must be of the photo kind, be public and end in jpg or jpeg in any case. In the first
// case the png fails on its extension and b.jpg on its flag, so index 2 is taken.
TEST(Materiaal, PortraitIsTheFirstPublicJpegPhoto) {
  struct Geval {
    const char* naam;
    std::vector<std::tuple<std::string, int32_t, bool>> items;  // in position order
    int verwacht;                                               // index of the portrait, -1 none
  };
  const Geval gevallen[] = {
      {"png and private jpg skipped, mixed-case Jpeg taken",
       {{"a.png", kFoto, true}, {"b.jpg", kFoto, false}, {"C:\\foto's\\c.Jpeg", kFoto, true}},
       2},
      {"upper-case JPG", {{"x.tekst.JPG", kFoto, true}}, 0},
      {"a text file named jpg is no photo", {{"brief.jpg", kTekst, true}}, -1},
      {"no extension, or jpg inside the name only",
       {{"jpg", kFoto, true}, {"a.jpg.bak", kFoto, true}},
       -1},
      {"nothing", {}, -1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A new tree for each case, or photos of an earlier case could be chosen.
    BoomMetFamilie t;
    Stamboom& boom = t.boom;
    std::vector<ARCHIVE> items;
    uint32_t positie = 1;
    for (const auto& [pad, soort, publiek] : g.items) {
      items.push_back(Item(t, pad, soort, publiek, positie++));
      ASSERT_TRUE(boom.AddMateriaal(Familie::kTom, items.back()));
    }
    ARCHIVE portret;
    EXPECT_EQ(boom.GetPortret(Familie::kTom, portret), g.verwacht >= 0);
    if (g.verwacht >= 0) {
      // Compared by record number, which tells apart items that look alike.
      EXPECT_EQ(portret.recordNr, items[static_cast<size_t>(g.verwacht)].recordNr);
    }
  }
}

TEST(Materiaal, UpdateComparesOnlyThePublicBitOfTheFlags) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  ARCHIVE a = Item(t, "a.jpg", kFoto, false, 1);
  ASSERT_TRUE(boom.AddMateriaal(Familie::kTom, a));
  DataFile& bestand = boom.Records(Stamboom::kMateriaal);
  bestand.realdirty = false;
  ARCHIVE andereBits = a;
  // 0xFE sets bits 1 to 7 and leaves the public bit clear, so the update succeeds without writing.
  andereBits.flags = 0xFE;
  EXPECT_TRUE(boom.UpdateMateriaal(andereBits));
  EXPECT_FALSE(bestand.realdirty);
  // Made from a and not from andereBits, so the public bit is the only difference from the stored
  // record.
  ARCHIVE publiek = a;
  publiek.flags = ARCHIVE::kPubliek;
  EXPECT_TRUE(boom.UpdateMateriaal(publiek));
  EXPECT_TRUE(bestand.realdirty);
  std::vector<ARCHIVE> lijst;
  boom.GetMateriaal(Familie::kTom, lijst);
  ASSERT_EQ(lijst.size(), 1u);
  EXPECT_TRUE(lijst[0].Publiek());
}

}  // namespace
