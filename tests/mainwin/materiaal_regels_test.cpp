// The material rules and commands on the family fixture with a real material
// folder in a scratch folder: where a chosen file is stored, copies and moves
// with the overwrite question and injected faults, the order values after
// each change, and names from a tree that leave the folder.
#include "mainwin/materiaal_regels.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;
using materiaal::Herordening;

// Creates the parent folders first, because a stream does not make them, and replaces an existing
// file's content. The temporary stream closes at the end of its statement, so the text can be read
// back at once.
void Schrijf(const std::string& pad, const std::string& inhoud) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// A missing file reads as an empty string, so a comparison with "" cannot tell the two apart.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ARCHIVE MetOrder(uint32_t order) {
  ARCHIVE a;
  a.position = order;
  return a;
}

// The values come out in list order, unsorted. After a reorder in place they therefore still line
// up with the items' old places.
std::vector<uint32_t> Orders(const std::vector<ARCHIVE>& items) {
  std::vector<uint32_t> uit;
  for (const ARCHIVE& a : items) uit.push_back(a.position);
  return uit;
}

TEST(MateriaalSoort, EveryExtensionOfTheListGivesItsKind) {
  for (const char* ext :
       {".bmp", ".jpg", ".jpeg", ".gif", ".tiff", ".tif", ".png", ".wmf", ".emf", ".fax",
        ".bw",  ".rgb", ".rgba", ".sgi", ".cel",  ".pic", ".tga", ".vst", ".icb", ".vda",
        ".win", ".pcx", ".pcc",  ".scr", ".pcd",  ".ppm", ".pgm", ".pbm", ".cut", ".pal",
        ".rla", ".rpf", ".rle",  ".dib", ".psd",  ".pdd", ".psp"}) {
    EXPECT_EQ(materiaal::SoortVanBestand(std::string("/m/x") + ext), kFoto) << ext;
  }
  // Upper and lower case are equal, and only the last extension of the file name counts:
  // "archief.jpg.zip" is no photo, and the dot in the folder "m.d" is ignored. What matches no
  // known extension becomes kTekst, "a.mp4" included.
  const struct {
    const char* pad;
    int32_t soort;
  } gevallen[] = {
      {"/m/film.avi", kFilm}, {"/m/FILM.MPE", kFilm},   {"/m/geluid.wav", kGeluid},
      {"/m/Foto.JPG", kFoto}, {"/m/akte.pdf", kTekst},  {"/m/zonder", kTekst},
      {"/m/a.mp4", kTekst},   {"/m.d/leesmij", kTekst}, {"/m/archief.jpg.zip", kTekst},
  };
  for (const auto& g : gevallen) EXPECT_EQ(materiaal::SoortVanBestand(g.pad), g.soort) << g.pad;
  EXPECT_EQ(materiaal::OmschrijvingVan("/m/sub/Oma in 1950.jpg"), "Oma in 1950");
}

TEST(MateriaalOrder, InsertRemoveAndEachReorderGiveTheValuesOfTheRules) {
  std::vector<ARCHIVE> items = {MetOrder(0), MetOrder(1), MetOrder(2)};
  // A new item behind the middle one: the last moves up, the new one gets 2.
  EXPECT_EQ(materiaal::MaakRuimteAchter(items, 1), (std::vector<size_t>{2}));
  // The returned indexes name the items whose order changed, here just the last one, which went
  // from 2 to 3. That leaves 2 free for the new item: the current item's order plus one.
  EXPECT_EQ(Orders(items), (std::vector<uint32_t>{0, 1, 3}));
  EXPECT_EQ(materiaal::OrderVoorNieuw(items, 1), 2u);
  std::vector<ARCHIVE> leeg;
  EXPECT_EQ(materiaal::OrderVoorNieuw(leeg, -1), 0u);

  items = {MetOrder(0), MetOrder(1), MetOrder(2)};
  // Item 2 drops from 2 to 1 to close the gap. Item 1 keeps its own value, so for a moment two
  // items hold order 1, until the caller takes the removed one out.
  EXPECT_EQ(materiaal::SluitGatNa(items, 1), (std::vector<size_t>{2}));
  EXPECT_EQ(Orders(items), (std::vector<uint32_t>{0, 1, 1}));  // item 1 is the removed one

  const struct {
    Herordening wat;
    int32_t huidig;
    // For Vooraan at index 2 this reads {1, 2, 0, 3}: the chosen item takes 0, the two before it
    // move up one, and the item behind it stays as it was.
    std::vector<uint32_t> orders;  // after, in the old list order
    int32_t nieuw;                 // -1: nothing happens
  } gevallen[] = {
      {Herordening::NaarVoren, 2, {0, 2, 1, 3}, 1},
      {Herordening::NaarVoren, 0, {0, 1, 2, 3}, -1},
      {Herordening::NaarAchteren, 1, {0, 2, 1, 3}, 2},
      {Herordening::NaarAchteren, 3, {0, 1, 2, 3}, -1},
      {Herordening::Vooraan, 2, {1, 2, 0, 3}, 0},
      {Herordening::Vooraan, 0, {0, 1, 2, 3}, -1},
      {Herordening::Achteraan, 1, {0, 3, 1, 2}, 3},
      {Herordening::Achteraan, 3, {0, 1, 2, 3}, -1},
  };
  for (const auto& g : gevallen) {
    // Herorden changes the list in place, so each row needs a fresh one.
    std::vector<ARCHIVE> lijst = {MetOrder(0), MetOrder(1), MetOrder(2), MetOrder(3)};
    const auto uit = materiaal::Herorden(lijst, g.huidig, g.wat);
    EXPECT_EQ(Orders(lijst), g.orders) << static_cast<int>(g.wat) << " at " << g.huidig;
    EXPECT_EQ(uit ? uit->nieuweIndex : -1, g.nieuw) << static_cast<int>(g.wat);
  }
  std::vector<ARCHIVE> niets;
  EXPECT_FALSE(materiaal::Herorden(niets, -1, Herordening::Vooraan));
}

TEST(MateriaalOrder, OrdersCountedFromOneNeverLeaveTheListNorTie) {
  // Trees of older versions count from 1: the first item has order 1.
  std::vector<ARCHIVE> lijst = {MetOrder(1), MetOrder(2), MetOrder(3)};
  // The refusal must rest on the index and not on the order value. A check for "order above 0"
  // would let this first item drop from 1 to 0.
  EXPECT_FALSE(materiaal::Herorden(lijst, 0, Herordening::NaarVoren));
  lijst = {MetOrder(1), MetOrder(2), MetOrder(3)};
  ASSERT_TRUE(materiaal::Herorden(lijst, 0, Herordening::Achteraan));
  // The moved item takes the last item's order, 3, and the others go down one. Using the count
  // minus one would give it 2, a tie with the last item, which drops from 3 to 2.
  EXPECT_EQ(Orders(lijst), (std::vector<uint32_t>{3, 1, 2}));
  lijst = {MetOrder(1), MetOrder(2), MetOrder(3)};
  ASSERT_TRUE(materiaal::Herorden(lijst, 1, Herordening::NaarAchteren));
  EXPECT_EQ(Orders(lijst), (std::vector<uint32_t>{1, 3, 2}));
}

TEST(MateriaalNaam, InsideOnlyBelowTheFolderItselfNeverBesideIt) {
  fixtures::TempDir tmp;
  const std::string map = tmp.File("Foto");
  Schrijf(map + "/sub/x.jpg", "x");
  Schrijf(map + "/y.jpg", "y");
  Schrijf(tmp.File("Fotoalbum/x.jpg"), "album");
  // The link lies inside the folder but its target beside it. Comparing path texts would accept
  // it, so links have to be resolved before the comparison.
  fs::create_symlink(tmp.File("Fotoalbum"), map + "/link");

  const struct {
    std::string map;
    std::string pad;
    // The name is relative to the folder and written with backslashes; nullopt means the file lies
    // outside. Dot-dot parts are resolved first, so "sub/../y.jpg" gives "y.jpg", and an empty
    // folder contains nothing.
    std::optional<std::string> naam;
  } gevallen[] = {
      {map, map + "/sub/x.jpg", "sub\\x.jpg"},
      {map + "/", map + "/y.jpg", "y.jpg"},
      {map, map + "/sub/../y.jpg", "y.jpg"},
      {map, tmp.File("Fotoalbum/x.jpg"), std::nullopt},  // "Foto" is part of the name only
      {map, map + "/../Fotoalbum/x.jpg", std::nullopt},
      {map, map + "/link/x.jpg", std::nullopt},  // a link that leads out
      {"", map + "/y.jpg", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(materiaal::NaamBinnenMap(g.map, g.pad), g.naam) << g.pad;
  // A copied file gets a name with a leading backslash and without its old folders, whereas a file
  // already inside is named without that backslash. WeergaveVan finds the file under either form.
  EXPECT_EQ(materiaal::NaamNaKopie(tmp.File("elders/oma.png")), "\\oma.png");
  EXPECT_EQ(materiaal::DoelInMap(map + "/", "/elders/oma.png"), map + "/oma.png");
  EXPECT_EQ(materiaal::DoelInMap(map, "/elders/oma.png"), map + "/oma.png");
}

TEST(MateriaalNaam, StoredNamesThatLeaveTheFolderCountAsMissing) {
  fixtures::TempDir tmp;
  const std::string map = tmp.File("m");
  Schrijf(map + "/a.jpg", "a");
  // This file really exists beside the folder. A "bestaat" of false for "..\geheim.txt" therefore
  // comes from the name leading out, not from an absent file.
  Schrijf(tmp.File("geheim.txt"), "geheim");
  const struct {
    const char* naam;
    // A single leading separator is dropped, which keeps "/etc/passwd" inside the folder. A drive
    // letter, a server name or a climbing ".." puts the name outside.
    bool binnen;
    bool bestaat;
  } gevallen[] = {
      {"a.jpg", true, true},
      {"\\a.jpg", true, true},
      {"..\\geheim.txt", false, false},
      {"../../etc/passwd", false, false},
      {"/etc/passwd", true, false},  // the folder's own "etc\passwd": not there
      {"C:\\Windows\\win.ini", false, false},
      {"\\\\server\\share\\a.jpg", false, false},
  };
  for (const auto& g : gevallen) {
    const materiaal::Weergave w = materiaal::WeergaveVan(map, g.naam);
    EXPECT_EQ(w.binnen, g.binnen) << g.naam;
    EXPECT_EQ(w.bestaat, g.bestaat) << g.naam;
  }
}

TEST(MateriaalKopie, AFailedCopyLeavesSourceAndOldTargetWhole) {
  fixtures::TempDir tmp;
  const std::string bron = tmp.File("bron.jpg");
  const std::string doel = tmp.File("m/bron.jpg");
  Schrijf(bron, "nieuw");
  Schrijf(doel, "oud");
  // The two faults hit different moments: a refused write while the new content is being stored,
  // and a refused rename when it should take the target's place. After both, the old target must
  // still be complete.
  for (platform::FaultOp op : {platform::FaultOp::Write, platform::FaultOp::Rename}) {
    platform::InjectFault(op, "bron.jpg");
    EXPECT_FALSE(materiaal::KopieerOver(bron, doel));
    platform::ClearFaults();
    EXPECT_EQ(Lees(bron), "nieuw");
    EXPECT_EQ(Lees(doel), "oud");
    for (const auto& e : fs::directory_iterator(tmp.File("m"))) {
      EXPECT_EQ(e.path().filename(), "bron.jpg") << "no temporary file left";
    }
  }
  // The same call without a fault replaces the target, which shows that the refusals above came
  // from the fault.
  EXPECT_TRUE(materiaal::KopieerOver(bron, doel));
  EXPECT_EQ(Lees(doel), "nieuw");
}

// Each test links files through the helpers, which run one command and then reload the person, so
// the checks see what the tree holds. The person points into the tree and is declared after it;
// members are destroyed in reverse order, so it goes first.
class MateriaalCommandosTest : public ::testing::Test {
 protected:
  MateriaalCommandosTest() : filter_(1) {
    SetUserInterface(&vraag);
    map = tmp.File("materiaal");
    fs::create_directories(map);
    // The folder is stored with its trailing separator, and that is the text the file dialog later
    // gets as its starting folder.
    EXPECT_TRUE(StamboomHeader::SetTekst(f.Boom().Header().materialFolder, map + "/"));
    p = std::make_unique<PersonComplete>(&f.Boom(), Familie::kTom, true);
  }
  // This body runs before the members are destroyed, so the global handler is unset while "vraag"
  // still exists. Clearing the faults here also covers a test that stopped early on an ASSERT.
  ~MateriaalCommandosTest() override {
    SetUserInterface(nullptr);
    platform::ClearFaults();
  }

  // Links the file with the location dialog's answer; reloads like the window.
  bool Koppel(const std::string& pad, int keuze = 2) {
    materiaal::KoppelKeuzes k;
    // An empty path is handed on as an empty string, not as nullopt; that is how a test plays
    // Cancel in the file dialog.
    k.kiesBestand = [&](const std::string& m) -> std::optional<std::string> {
      startMap = m;
      return pad;
    };
    // Runs only for a file outside the material folder. Answer 1 copies, 4 moves and 2 cancels;
    // with 2 as the default, a test that forgets the answer links nothing.
    k.buitenMap = [&] {
      ++buitenGevraagd;
      return keuze;
    };
    const bool uit = materiaal::MateriaalCommandos(f.Boom(), *p).Koppel(k);
    // The reload follows a refusal too, so items left behind in memory cannot pass for stored
    // ones. The current index survives it, which later tests rely on.
    p->Load(false);
    return uit;
  }
  bool Doe(const std::function<bool(materiaal::MateriaalCommandos&)>& werk) {
    materiaal::MateriaalCommandos c(f.Boom(), *p);
    const bool uit = werk(c);
    p->Load(false);
    return uit;
  }
  // The stored names in list order, and the orders read back from the tree.
  std::vector<std::string> Namen() {
    std::vector<std::string> uit;
    const TxtFile* pool = f.Boom().Pool(PoolSlot(kPoolMateriaal));
    // An id without a text becomes "?", so a broken link shows up as a wrong name instead of
    // stopping the helper.
    for (const ARCHIVE& a : p->materiaal) uit.emplace_back(pool->GetText(a.path).value_or("?"));
    return uit;
  }
  std::string Bestand(const std::string& naam, const std::string& inhoud = "x") {
    const std::string pad = map + "/" + naam;
    Schrijf(pad, inhoud);
    return pad;
  }
  // Queue the answer before running the command that asks. Code 1 means yes and 2 means no.
  void Antwoord(bool ja) { vraag.antwoorden.push_back(VraagAntwoord{ja ? 1 : 2, false}); }

  PrivacycontroleScope filter_;
  fixtures::TempDir tmp;
  Familie f;
  NepVraagHandler vraag;
  std::string map;
  std::unique_ptr<PersonComplete> p;
  std::string startMap;
  int buitenGevraagd = 0;
};

TEST_F(MateriaalCommandosTest, AFileInASubfolderIsStoredWithItsSubfolderAndShown) {
  ASSERT_TRUE(Koppel(Bestand("familie/oma.jpg")));
  EXPECT_EQ(startMap, map + "/");
  EXPECT_EQ(buitenGevraagd, 0);
  EXPECT_EQ(Namen(), (std::vector<std::string>{"familie\\oma.jpg"}));
  const ARCHIVE& a = p->materiaal[0];
  EXPECT_EQ(a.kind, kFoto);
  EXPECT_TRUE(a.Publiek());
  EXPECT_EQ(a.position, 0u);
  EXPECT_EQ(f.Boom().Pool(PoolSlot(kPoolMateriaal))->GetText(a.description).value_or(""), "oma");
  const materiaal::Weergave w = materiaal::WeergaveVan(map, Namen()[0]);
  EXPECT_TRUE(w.bestaat);
  EXPECT_EQ(w.pad, map + "/familie/oma.jpg");
}

// A name the tree's text cannot hold would link a name that no file bears:
// it is refused in words, before anything is copied or moved. A letter the
// text holds is kept.
TEST_F(MateriaalCommandosTest, ANameWithLettersTheTreeCannotKeepIsRefusedBeforeACopy) {
  // The literal is split because a hex escape takes in as many hex digits as follow: "\xB3d" would
  // be read as one escape, since "d" is a hex digit.
  const std::string lodz =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA";  // Łódź
  const struct {
    std::string pad;
    int keuze;  // the location dialog's answer for a file outside the folder
  } gevallen[] = {
      {Bestand(lodz + ".jpg"), 2},
      {Bestand(lodz + "/oma.jpg"), 2},
      {tmp.File("elders/" + lodz + ".jpg"), 1},
      {tmp.File("weg/" + lodz + ".jpg"), 4},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.pad);
    Schrijf(g.pad, "beeld");
    // Emptied for each row, so that exactly one message can be demanded: the refusal, with no
    // overwrite question before it.
    vraag.gevraagd.clear();
    EXPECT_FALSE(Koppel(g.pad, g.keuze));
    ASSERT_EQ(vraag.gevraagd.size(), 1u);
    EXPECT_EQ(vraag.gevraagd[0].soort, VraagSoort::Fout);
    // Finding the text at position 0 makes this a test on how the message begins; the rest of its
    // wording is left free.
    EXPECT_EQ(vraag.gevraagd[0].tekst.rfind("De naam van dit bestand bevat tekens", 0), 0u);
    EXPECT_TRUE(p->materiaal.empty());
    EXPECT_EQ(Lees(g.pad), "beeld") << "the source stays";
  }
  EXPECT_FALSE(fs::exists(map + "/" + lodz + ".jpg.~kopie0"));
  EXPECT_EQ(Lees(map + "/" + lodz + ".jpg"), "beeld") << "only the file that was there";

  ASSERT_TRUE(Koppel(Bestand("caf\xC3\xA9.jpg")));
  // The tree keeps this letter as the single byte E9 where the disk name has C3 A9. The lookup on
  // the next line works only because the stored name is converted back.
  EXPECT_EQ(Namen(), (std::vector<std::string>{"caf\xE9.jpg"}));
  EXPECT_TRUE(materiaal::WeergaveVan(map, Namen()[0]).bestaat);
}

TEST_F(MateriaalCommandosTest, AFileBesideTheFolderWithALongerNameIsCopiedNotStoredAsAPart) {
  // "materiaalalbum" begins with the folder's text "materiaal".
  const std::string album = tmp.File("materiaalalbum/x.jpg");
  Schrijf(album, "album");
  // A plain comparison of text beginnings would take this file for a part of the folder. That the
  // location question is asked proves that whole folder names are compared.
  ASSERT_TRUE(Koppel(album, 1));
  EXPECT_EQ(buitenGevraagd, 1);
  EXPECT_EQ(Namen(), (std::vector<std::string>{"\\x.jpg"}));
  EXPECT_EQ(Lees(map + "/x.jpg"), "album");
  EXPECT_TRUE(fs::exists(album)) << "a copy keeps the source";
}

TEST_F(MateriaalCommandosTest, MoveCopiesInDeletesTheSourceAndAsksBeforeOverwriting) {
  const std::string buiten = tmp.File("elders/brief.pdf");
  Schrijf(buiten, "eerste");
  // Answer 4 moves: the file is copied in and the source is removed afterwards.
  ASSERT_TRUE(Koppel(buiten, 4));
  EXPECT_FALSE(fs::exists(buiten));
  EXPECT_EQ(Lees(map + "/brief.pdf"), "eerste");
  EXPECT_EQ(Namen(), (std::vector<std::string>{"\\brief.pdf"}));
  EXPECT_EQ(p->materiaal[0].kind, kTekst);
  EXPECT_TRUE(vraag.gevraagd.empty()) << "nothing to overwrite yet";

  // The same name again: "Nee" keeps the file and links nothing.
  Schrijf(buiten, "tweede");
  Antwoord(false);
  // "Nee" ends the command before the copy and before the link, so both the old file and the
  // number of items stay as they were.
  EXPECT_FALSE(Koppel(buiten, 1));
  ASSERT_EQ(vraag.gevraagd.size(), 1u);
  EXPECT_EQ(vraag.gevraagd[0].tekst, "Bestand " + map + "/brief.pdf overschrijven?");
  EXPECT_EQ(Lees(map + "/brief.pdf"), "eerste");
  EXPECT_EQ(p->materiaal.size(), 1u);
  // "Ja" replaces it.
  Antwoord(true);
  EXPECT_TRUE(Koppel(buiten, 1));
  EXPECT_EQ(Lees(map + "/brief.pdf"), "tweede");
  EXPECT_TRUE(fs::exists(buiten));
}

TEST_F(MateriaalCommandosTest, AFailedCopyLinksNothingAndKeepsBothFiles) {
  const std::string buiten = tmp.File("elders/oma.png");
  Schrijf(buiten, "nieuw");
  Schrijf(map + "/oma.png", "oud");
  Antwoord(true);
  // The overwrite has already been agreed to, so the fault strikes at the replacement itself. The
  // source may be deleted only after that step succeeds, or a failed move would lose the file.
  platform::InjectFault(platform::FaultOp::Rename, "oma.png");
  EXPECT_FALSE(Koppel(buiten, 4));
  EXPECT_EQ(Lees(buiten), "nieuw") << "a failed move keeps its source";
  EXPECT_EQ(Lees(map + "/oma.png"), "oud");
  EXPECT_TRUE(p->materiaal.empty());
  // The first entry is the overwrite question, the second the report of the failed copy.
  ASSERT_EQ(vraag.gevraagd.size(), 2u);
  EXPECT_EQ(vraag.gevraagd[1].soort, VraagSoort::Fout);
}

TEST_F(MateriaalCommandosTest, CancelAnywhereAndBadInputLinkAndCopyNothing) {
  const std::string buiten = tmp.File("elders/a.jpg");
  Schrijf(buiten, "a");
  // The location dialog's Annuleer.
  EXPECT_FALSE(Koppel(buiten, 2));
  EXPECT_FALSE(fs::exists(map + "/a.jpg"));
  // The file dialog's Cancel.
  EXPECT_FALSE(Koppel(""));
  // An animated GIF: the NETSCAPE2.0 block.
  const std::string gif =
      Bestand("anim.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13) +
                              "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00;");
  // The file lies inside the folder and its extension is that of a photo, so it is the content
  // that gets it refused.
  EXPECT_FALSE(Koppel(gif));
  ASSERT_FALSE(vraag.gevraagd.empty());
  EXPECT_EQ(vraag.gevraagd.back().soort, VraagSoort::Fout);
  // No material folder: the information message.
  ASSERT_TRUE(StamboomHeader::SetTekst(f.Boom().Header().materialFolder, ""));
  EXPECT_FALSE(Koppel(Bestand("b.jpg")));
  EXPECT_EQ(vraag.gevraagd.back().soort, VraagSoort::Informatie);
  EXPECT_EQ(vraag.gevraagd.back().tekst,
            "Het pad naar de map met materiaal is niet bekend. Voer deze bij de eigenschappen in "
            "(menu Stamboom - Eigenschappen).");
  EXPECT_TRUE(p->materiaal.empty());
  // Asks the tree itself, beside the check on the person's loaded list.
  EXPECT_FALSE(f.Boom().HeeftMateriaal(Familie::kTom));
}

TEST_F(MateriaalCommandosTest, ANewItemGoesRightBehindTheCurrentOneAndBecomesCurrent) {
  // A newly linked item becomes the current one, so the next lands behind it and the three keep
  // the order in which they were linked.
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) ASSERT_TRUE(Koppel(Bestand(n)));
  EXPECT_EQ(Namen(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
  p->SetMateriaalIndex(0);
  // With "a.jpg" current at order 0, the new item gets 1, and "b.jpg" and "c.jpg" move up to 2 and
  // 3.
  ASSERT_TRUE(Koppel(Bestand("nieuw.png")));
  EXPECT_EQ(Namen(), (std::vector<std::string>{"a.jpg", "nieuw.png", "b.jpg", "c.jpg"}));
  EXPECT_EQ(p->huidigMateriaal, 1);
  EXPECT_EQ(Orders(p->materiaal), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(MateriaalCommandosTest, UnlinkingTheMiddleAndTheLastItem) {
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) ASSERT_TRUE(Koppel(Bestand(n)));
  // "Nee" to question 12 changes nothing.
  p->SetMateriaalIndex(1);
  Antwoord(false);
  EXPECT_FALSE(Doe([](auto& c) { return c.Ontkoppel(); }));
  ASSERT_EQ(vraag.gevraagd.size(), 1u);
  EXPECT_EQ(vraag.gevraagd[0].tekst, "Bestand ontkoppelen?");
  EXPECT_EQ(vraag.gevraagd[0].onthoud_modus, 1);
  EXPECT_EQ(p->materiaal.size(), 3u);

  Antwoord(true);
  // Index 1 is removed and "c.jpg" drops from order 2 to 1. The current index stays 1 and so
  // points at the item that followed.
  ASSERT_TRUE(Doe([](auto& c) { return c.Ontkoppel(); }));
  EXPECT_EQ(Namen(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  EXPECT_EQ(Orders(p->materiaal), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(p->huidigMateriaal, 1) << "the item that followed is current";
  EXPECT_TRUE(fs::exists(map + "/b.jpg")) << "the file stays on disk";

  Antwoord(true);
  // Now the current item is also the last one. No item follows it, so the index steps back from 1
  // to 0.
  ASSERT_TRUE(Doe([](auto& c) { return c.Ontkoppel(); }));
  EXPECT_EQ(Namen(), (std::vector<std::string>{"a.jpg"}));
  EXPECT_EQ(p->huidigMateriaal, 0) << "the new last item is current";
}

TEST_F(MateriaalCommandosTest, ReordersAreWrittenAndKeepTheItemCurrent) {
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) ASSERT_TRUE(Koppel(Bestand(n)));
  const struct {
    Herordening wat;
    // The index made current before the step, counted in the list the previous step left behind.
    // The rows therefore build on each other and cannot be swapped.
    int32_t van;
    std::vector<std::string> namen;
    int32_t huidig;
  } stappen[] = {
      {Herordening::NaarVoren, 2, {"a.jpg", "c.jpg", "b.jpg", "d.jpg"}, 1},
      {Herordening::NaarAchteren, 0, {"c.jpg", "a.jpg", "b.jpg", "d.jpg"}, 1},
      {Herordening::Achteraan, 0, {"a.jpg", "b.jpg", "d.jpg", "c.jpg"}, 3},
      {Herordening::Vooraan, 2, {"d.jpg", "a.jpg", "b.jpg", "c.jpg"}, 0},
  };
  for (const auto& s : stappen) {
    p->SetMateriaalIndex(s.van);
    ASSERT_TRUE(Doe([&](auto& c) { return c.Herorden(s.wat); }));
    EXPECT_EQ(Namen(), s.namen) << static_cast<int>(s.wat);
    // The orders must again run from 0 without a gap or a tie, as the next step starts from them.
    EXPECT_EQ(Orders(p->materiaal), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(p->huidigMateriaal, s.huidig);
  }
  p->SetMateriaalIndex(0);
  // The first item cannot go further forward, so the command reports false.
  EXPECT_FALSE(Doe([](auto& c) { return c.Herorden(Herordening::Vooraan); }));
}

}  // namespace
