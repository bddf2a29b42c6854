/*
 * Checks the list of material items that a report walks through. The first test stores records of
 * several kinds for one person and loads them, which turns each accepted record into the item
 * class of its kind. The second builds a list by hand, without a tree, and checks the links
 * between the nodes. The list is a ring, so a walk has to stop by count and not at a null pointer.
 */
#include "model/materiaal_lijst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/toevoegen_familie.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace fs = std::filesystem;

namespace {

// Six records give four items: the private photo and the record of unknown kind 7 are passed over.
TEST(MemoListTest, LoadsThePublicMaterialOfAPersonByKind) {
  toevoegen_test::Privacy uit(toevoegen_test::Privacy::kUitsluiten, false);
  toevoegen_test::BoomMetFamilie t;
  fixtures::Familie& f = t.fam;
  Stamboom& boom = t.boom;
  const fs::path map = f.Map() / "materiaal";
  fs::create_directories(map / "reis");
  // Only this file exists on disk; the other records name missing files, which are loaded all the
  // same.
  std::ofstream(map / "reis" / "strand.jpg") << "x";
  ASSERT_TRUE(StamboomHeader::SetTekst(boom.Header().materialFolder, map.string()));

  struct Item {
    int32_t soort;
    bool publiek;
    const char* pad;
    const char* omschrijving;
  };
  const std::vector<Item> items = {{kFoto, true, "reis\\strand.jpg", "Aan zee"},
                                   {kFoto, false, "prive.jpg", "Geheim"},
                                   {kTekst, true, "brief.txt", "Brief"},
                                   {kFilm, true, "film.avi", ""},
                                   {kGeluid, true, "lied.wav", ""},
                                   {7, true, "vreemd.xyz", ""}};
  uint32_t positie = 0;
  for (const Item& i : items) {
    ARCHIVE rec;
    rec.personId = fixtures::Familie::kLisa;
    rec.kind = i.soort;
    rec.flags = i.publiek ? ARCHIVE::kPubliek : 0;
    rec.path = f.Tekst(kPoolMateriaal, i.pad);
    // An absent description is stored as 0 and not as an empty text in the pool.
    rec.description = *i.omschrijving ? f.Tekst(kPoolMateriaal, i.omschrijving) : 0;
    // Positions 1 to 6 follow the table, so the list is expected in table order.
    rec.position = ++positie;
    ASSERT_TRUE(boom.AddMateriaal(fixtures::Familie::kLisa, rec));
  }

  MemoList lijst(&boom);
  lijst.LoadMateriaal(fixtures::Familie::kLisa, MemoList::kAlles);
  ASSERT_EQ(lijst.Count(), 4);
  MemoNode* node = lijst.First();
  auto* foto = dynamic_cast<MemoPhoto*>(node->item.get());
  ASSERT_NE(foto, nullptr);
  // The stored backslash path is split into a folder, with a slash at its end, and a bare name.
  EXPECT_EQ(foto->map, (map / "reis").string() + "/");
  EXPECT_EQ(foto->bestandsnaam, "strand.jpg");
  EXPECT_EQ(foto->omschrijving, "Aan zee");
  node = node->next;
  EXPECT_NE(dynamic_cast<MemoText*>(node->item.get()), nullptr);
  EXPECT_EQ(node->item->omschrijving, "");  // texts carry no description
  EXPECT_NE(dynamic_cast<MemoMovie*>(node->next->item.get()), nullptr);
  EXPECT_NE(dynamic_cast<MemoSound*>(node->next->next->item.get()), nullptr);
  // A missing file is named where it belongs, in the material folder.
  EXPECT_EQ(node->item->map, map.string() + "/");

  // Photos only, appended to what the list holds.
  lijst.LoadMateriaal(fixtures::Familie::kLisa, MemoList::kFoto);
  // Loading does not clear the list first: four items plus the one public photo make five.
  ASSERT_EQ(lijst.Count(), 5);
  EXPECT_EQ(lijst.Last()->item->bestandsnaam, "strand.jpg");
}

TEST(MemoListTest, CircularListThatOwnsItsItems) {
  MemoList lijst(nullptr);
  EXPECT_EQ(lijst.First(), nullptr);
  for (const char* naam : {"/a/1.jpg", "/a/2.jpg", "/a/3.jpg"}) {
    lijst.Append(std::make_unique<MemoPhoto>(nullptr, naam, std::nullopt));
  }
  ASSERT_EQ(lijst.Count(), 3);
  std::string volgorde;
  MemoNode* node = lijst.First();
  // Six steps over three nodes go round twice, which shows that the last node leads back to the
  // first.
  for (int i = 0; i < 6; ++i, node = node->next) volgorde += node->item->bestandsnaam[0];
  EXPECT_EQ(volgorde, "123123");
  EXPECT_EQ(lijst.First()->prev, lijst.Last());
  EXPECT_EQ(lijst.Last()->next, lijst.First());
  EXPECT_EQ(lijst.Last()->prev->item->bestandsnaam, "2.jpg");
  // After Clear the list must be usable again, with First() null as in a new list.
  lijst.Clear();
  EXPECT_EQ(lijst.Count(), 0);
  EXPECT_EQ(lijst.First(), nullptr);
  lijst.Append(std::make_unique<MemoText>(nullptr, "/a/brief.txt", std::nullopt));
  // A single node is its own neighbour on both sides.
  EXPECT_EQ(lijst.First()->next, lijst.First());
  EXPECT_EQ(lijst.First()->prev, lijst.First());
}

}  // namespace
