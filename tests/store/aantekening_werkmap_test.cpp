// Notes stored in the notes window alone: a crash after them leaves a work
// folder whose notes file and notes pool carry the edits, and whose journal
// holds them. That folder names the tree file it was made on, so that the
// start names it when the file is gone, the open of that file under a new
// name offers to take the notes up, the open under its own name takes them
// up, and the open of another file at that name leaves them aside with a
// message.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mainwin/bestand_openen.h"
#include "model/container_stempel.h"
#include "model/verweesde_werkmap.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using open_test::InKindEnDood;
using open_test::Omgeving;
using open_test::Opzij;

bool HeeftNotitie(Stamboom& boom, const std::string& tekst) {
  const auto teksten = open_test::NotitieTeksten(boom);
  return std::find(teksten.begin(), teksten.end(), tekst) != teksten.end();
}

bool Noemt(const std::vector<std::string>& meldingen, const std::string& wat) {
  for (const std::string& m : meldingen) {
    if (m.find(wat) != std::string::npos) return true;
  }
  return false;
}

// The tree Familie saved with persons, then a run that stores one note in
// the notes window and is killed: its folder holds that note only.
std::string NotitieEnSterf(Omgeving& o, const std::string& tekst) {
  const std::string pad = o.Pad("Familie.hrdf");
  open_test::VoegToeEnBewaar(pad, "Oud", 2);
  InKindEnDood(pad, [&](Stamboom& boom, int) {
    if (!open_test::BewaarNotitie(boom, "Brief", tekst)) ::_exit(3);
  });
  return pad;
}

void ZetRecent(const std::string& pad) {
  Configuratie = CONFIGURATIE_REC{};
  ZetVeldPad(Configuratie.Voorkeur.RecenteBestanden[0].Pad, pad);
}

// The killed run's folder names the content of the tree file the note was
// made on: in the journal that carries the notes file, else in its own
// record.
TEST(AantekeningWerkmap, ANoteStoredAloneLeavesAFolderThatNamesItsTreeFile) {
  Omgeving o;
  const std::string pad = NotitieEnSterf(o, "Geboren in Leiden");
  const std::string map = o.Werkmap("Familie");
  const IndexJournaal::Basis journaal =
      IndexJournaal::LeesBasis(map + "/Familie" + IndexJournaal::kExtensie);
  auto basis = IndexJournaal::LeesBasisBestand(map);
  if (journaal.bekend && journaal.records) basis = {journaal.stempel};
  ASSERT_EQ(basis.size(), 1u) << "the folder names no tree file";
  EXPECT_TRUE(IsContainerVan(basis[0], pad));
}

// Each way back to the file the note was made on: its own name, a new
// name, another folder. Under a new name or place the open asks, and "Ja"
// brings the note back; under its own name it is taken up as it is.
TEST(AantekeningWerkmap, TheOpenOfTheFileTheNoteWasMadeOnBringsItBack) {
  struct Geval {
    const char* naam;
    const char* nieuw;  // where the file goes; empty: it stays
  };
  for (const Geval g : {Geval{"own name", ""}, Geval{"renamed", "Familie-2.hrdf"},
                        Geval{"moved", "sub/Familie.hrdf"}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string tekst = "Geboren in Leiden";
    const std::string oud = NotitieEnSterf(o, tekst);
    const std::string map = o.Werkmap("Familie");
    std::string nu = oud;
    if (*g.nieuw != '\0') {
      nu = o.Pad(g.nieuw);
      fs::create_directories(fs::path(nu).parent_path());
      fs::rename(oud, nu);
    }
    ZetRecent(oud);
    o.Meldingen();
    if (nu != oud) {
      // The start names the folder beside the recent tree that is gone.
      MeldVerweesdeWerkmappen(RecenteBomen());
      EXPECT_TRUE(Noemt(o.Meldingen(), map)) << "the start says nothing";
    }
    {
      o.vraag.standaard.modal_result = 1;  // "Ja"
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(nu));
      o.vraag.standaard.modal_result = 2;
      const auto meldingen = o.Meldingen();
      if (nu != oud) {
        EXPECT_TRUE(Noemt(meldingen, map)) << "the open asks nothing";
      }
      EXPECT_TRUE(HeeftNotitie(boom, tekst)) << "the note is missing";
      EXPECT_EQ(open_test::MetVoorvoegsel(open_test::Achternamen(boom), "Oud"), 2u);
      ASSERT_TRUE(boom.Save(""));
    }
    EXPECT_FALSE(fs::exists(map)) << "the folder stays after its note was saved";
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(nu));
    EXPECT_TRUE(HeeftNotitie(boom, tekst)) << "the note is not in the saved file";
  }
  Configuratie = CONFIGURATIE_REC{};
}

// Another file at the tree's name (a newer version put there from
// outside): the note stands on the old one, so it is not laid over the new
// file, whose own persons stay; it is set aside with a message.
TEST(AantekeningWerkmap, ANoteMadeOnAnotherFileIsSetAsideNotLaidOverTheNewOne) {
  Omgeving o;
  const std::string tekst = "Geboren in Leiden";
  const std::string pad = NotitieEnSterf(o, tekst);
  const std::string nieuwer = o.Pad("n/Familie.hrdf");
  fs::create_directories(o.Pad("n"));
  fs::copy_file(pad, nieuwer);
  open_test::VoegToeEnBewaar(nieuwer, "Nieuwer", 2);
  open_test::Vervang(pad, nieuwer);
  o.Meldingen();
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_EQ(open_test::MetVoorvoegsel(open_test::Achternamen(boom), "Nieuwer"), 2u)
      << "the old folder was laid over the newer file";
  EXPECT_FALSE(HeeftNotitie(boom, tekst));
  const auto opzij = Opzij(o.dir.Path().string());
  ASSERT_EQ(opzij.size(), 1u);
  EXPECT_TRUE(Noemt(o.Meldingen(), fs::path(opzij[0]).filename().string()));
  EXPECT_TRUE(fs::exists(opzij[0] + "/Familie_at.hlf"));
}

}  // namespace
