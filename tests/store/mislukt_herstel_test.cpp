// A restore that fails after it set the tree's work folder aside puts the
// folder back, or says where it is; a folder set aside while another file
// lay at the tree's name is offered again once the file it was made on is
// back; and the open and the take-up name the file and the system's reason
// when the disk refuses them.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/stille_voortgang.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/werkmap_kopie.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;

constexpr int kOud = 6;

bool Bevat(const std::string& tekst, const std::string& deel) {
  return tekst.find(deel) != std::string::npos;
}

// The tree T with two unsaved adds left by a kill, and a backup of another
// tree of that name; the backup's path.
std::string BoomMetWijzigingenEnKopie(Omgeving& o) {
  const std::string pad = o.Pad("T.hrdf");
  VoegToeEnBewaar(pad, "Oud", kOud);
  fs::create_directories(o.Pad("ander"));
  VoegToeEnBewaar(o.Pad("ander/T.hrdf"), "Ander", 2);
  const std::string archief = o.Pad("ander.hrx");
  {
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Open(o.Pad("ander/T.hrdf")));
    fixtures::StilleVoortgang voortgang;
    Veiligheidskopie kopie(boom, archief, voortgang);
    EXPECT_TRUE(kopie.Run({}));
  }
  EXPECT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
  o.Meldingen();
  return archief;
}

bool Herstel(const std::string& archief, const std::string& pad, std::string& fout) {
  std::vector<ZipItem> items;
  if (!LeesZipItems(archief, items, fout)) return false;
  const HerstelPlan plan =
      MaakHerstelPlan(items, fs::file_size(archief), pad, pad + ".materiaal", true, false);
  EXPECT_TRUE(plan.fout.empty()) << plan.fout;
  return VoerHerstelUit(archief, plan, nullptr, fout);
}

// The restore cannot put the tree file in place (the folder refuses the
// rename); the work folder it had set aside goes back, or, when that too
// fails, the message names where it is and the next open offers it. Either
// way the unchanged tree opens with the two adds.
TEST(MisluktHerstel, AFailedRestorePutsTheSetAsideFolderBackOrSaysWhereItIs) {
  struct Geval {
    const char* naam;
    bool terugMislukt;
  };
  for (const Geval& g :
       {Geval{"the folder goes back", false}, Geval{"the folder cannot go back either", true}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string archief = BoomMetWijzigingenEnKopie(o);
    const std::string pad = o.Pad("T.hrdf");
    const auto voor = store_test::Bytes(pad);

    platform::ClearFaults();
    platform::InjectFault(platform::FaultOp::Rename, "T.hrdf.~herstel", 1, EACCES);
    // The set-aside's rename is the first to name the dated folder.
    if (g.terugMislukt) platform::InjectFault(platform::FaultOp::Rename, ".bewaard-", 2, EACCES);
    std::string fout;
    EXPECT_FALSE(Herstel(archief, pad, fout));
    platform::ClearFaults();
    EXPECT_EQ(store_test::Bytes(pad), voor);
    EXPECT_TRUE(Bevat(fout, "Het terugzetten van de veiligheidskopie is mislukt: ")) << fout;
    EXPECT_TRUE(Bevat(fout, "T.hrdf (Geen toegang)")) << fout;
    const auto opzij = Opzij(o.dir.File(""));
    if (!g.terugMislukt) {
      EXPECT_TRUE(opzij.empty());
      EXPECT_TRUE(Bevat(
          fout, "De opzij gezette tijdelijke map staat weer op zijn plaats: " + o.Werkmap("T")))
          << fout;
      EXPECT_TRUE(Bevat(fout, "Er is niets vervangen.")) << fout;
    } else {
      ASSERT_EQ(opzij.size(), 1u);
      EXPECT_TRUE(Bevat(fout, "De tijdelijke map " + o.Werkmap("T") + " is verplaatst naar " +
                                  opzij[0] + " en kan niet worden teruggezet (Geen toegang)"))
          << fout;
      EXPECT_FALSE(Bevat(fout, "Er is niets vervangen.")) << fout;
    }
    o.Meldingen();

    // "Ja" at the offer of the folder that stayed aside.
    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 2u);
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Ander"), 0u);
    EXPECT_TRUE(boom.IsModified());
    EXPECT_TRUE(Opzij(o.dir.File("")).empty());
    const auto meldingen = o.Meldingen();
    EXPECT_EQ(meldingen.size(), g.terugMislukt ? 1u : 0u);
  }
}

// Two unsaved adds left by a kill; the tree file is replaced by another
// tree's file of the same size (the open sets the adds aside and says so),
// then the right file is put back: the next open offers the folder. "Ja"
// takes the adds up and leaves nothing aside; "Nee" opens the file as saved
// and keeps the folder, which the open after that offers again.
// Two unsaved adds on T.hrdf left by a kill; the file is replaced by
// another version of the same tree of the same size, whose open sets the
// adds aside; eigen keeps the file they were made on. The folder set aside.
void ZetOpzijDoorAnderBestand(Omgeving& o, const std::string& pad, const std::string& eigen,
                              std::string& map) {
  VoegToeEnBewaar(pad, "Oud", kOud);
  fs::copy_file(pad, eigen);
  // Only its header differs.
  const std::string ander = o.Pad("ander/T.hrdf");
  fs::create_directories(o.Pad("ander"));
  fs::copy_file(pad, ander);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(ander));
    boom.Header().referencePersonId = 3;
    boom.SetModified(true);
    ASSERT_TRUE(boom.Save(""));
  }
  ASSERT_EQ(fs::file_size(ander), fs::file_size(pad));
  ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
  Vervang(pad, ander);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 0u);
  }
  ASSERT_EQ(Opzij(o.dir.File("")).size(), 1u);
  map = Opzij(o.dir.File(""))[0];
  o.Meldingen();
}

TEST(OpzijGezetteMap, AFolderSetAsideIsOfferedAgainOnceItsFileIsBack) {
  for (const bool ja : {true, false}) {
    SCOPED_TRACE(ja ? "Ja" : "Nee");
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    const std::string eigen = o.Pad("eigen.hrdf");
    std::string map;
    ASSERT_NO_FATAL_FAILURE(ZetOpzijDoorAnderBestand(o, pad, eigen, map));

    Vervang(pad, eigen);
    o.vraag.standaard.modal_result = ja ? 1 : 2;
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      const auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_TRUE(Bevat(meldingen[0], map)) << meldingen[0];
      EXPECT_TRUE(Bevat(meldingen[0], "Wilt u deze wijzigingen overnemen?")) << meldingen[0];
      EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), ja ? 2u : 0u);
      EXPECT_EQ(boom.IsModified(), ja);
      EXPECT_EQ(Opzij(o.dir.File("")).size(), ja ? 0u : 1u);
    }
    if (ja) continue;
    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(o.Meldingen().size(), 1u);
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 2u);
  }
}

// The folder set aside has a whole copy beside it that an import left
// when it was cut off; "Ja" at the offer, and the folder's own move to
// the work folder's name is refused. The copy, which went first, goes
// back beside its folder: no open may find the copy without the folder it
// belongs to, and the next open offers both again.
TEST(OpzijGezetteMap, AnOfferThatCannotMoveTheFolderPutsItsCopyBackBesideIt) {
  Omgeving o;
  const std::string pad = o.Pad("T.hrdf");
  const std::string eigen = o.Pad("eigen.hrdf");
  std::string map;
  ASSERT_NO_FATAL_FAILURE(ZetOpzijDoorAnderBestand(o, pad, eigen, map));
  std::string kopie;
  std::string fout;
  ASSERT_TRUE(importkopie::Maak(map, {}, kopie, fout)) << fout;
  o.Meldingen();

  Vervang(pad, eigen);
  o.vraag.standaard.modal_result = 1;
  platform::ClearFaults();
  // The copy's move is the first rename from the set-aside name, the
  // folder's the second.
  platform::InjectFault(platform::FaultOp::Rename, ".bewaard-", 2, EACCES);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    platform::ClearFaults();
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 0u);
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 2u);
    EXPECT_TRUE(Bevat(meldingen[1], "De wijzigingen kunnen niet worden overgenomen: Geen toegang"))
        << meldingen[1];
  }
  EXPECT_EQ(importkopie::KopieenNaast(map), std::vector<std::string>{kopie});
  EXPECT_TRUE(importkopie::KopieenNaast(o.Werkmap("T")).empty());
  auto opzij = Opzij(o.dir.File(""));
  std::sort(opzij.begin(), opzij.end());
  EXPECT_EQ(opzij, (std::vector<std::string>{map, kopie}));
}

// The take-up of two unsaved adds cannot write the folder's record of its
// base (a full disk, a folder that refuses new files): the message names
// the file and the system's reason, and the folder keeps the adds.
TEST(RedenVanDeFout, ATakeUpThatTheDiskRefusesNamesTheFileAndTheReason) {
  struct Geval {
    const char* naam;
    platform::FaultOp op;
    int fout;
    const char* reden;
  };
  for (const Geval& g :
       {Geval{"full disk", platform::FaultOp::Write, ENOSPC, "(Geen ruimte meer op de schijf)"},
        Geval{"read-only folder", platform::FaultOp::Open, EACCES, "(Geen toegang)"}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(pad, kOud, 2));
    o.Meldingen();
    platform::ClearFaults();
    platform::InjectFault(g.op, IndexJournaal::kBasisBestand, 1, g.fout);
    {
      Stamboom boom(nullptr, true);
      EXPECT_FALSE(boom.Open(pad));
    }
    platform::ClearFaults();
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_TRUE(Bevat(meldingen[0], "kunnen niet worden teruggezet")) << meldingen[0];
    EXPECT_TRUE(Bevat(meldingen[0], o.Werkmap("T") + "/" + IndexJournaal::kBasisBestand))
        << meldingen[0];
    EXPECT_TRUE(Bevat(meldingen[0], g.reden)) << meldingen[0];
    EXPECT_TRUE(Bevat(meldingen[0], "\"" + o.Werkmap("T") + "\"")) << meldingen[0];

    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 2u);
  }
}

// A tree file the system will not let the program read: the message names
// it and why, in place of a guess.
TEST(RedenVanDeFout, AnUnreadableTreeFileNamesTheReason) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("T");
  struct Geval {
    const char* naam;
    std::string pad;
    int fout;
    const char* reden;
  };
  for (const Geval& g :
       {Geval{"no access", pad, EACCES, "(Geen toegang)"},
        Geval{"nothing there", o.Pad("Weg.hrdf"), 0, "(Bestand of map bestaat niet)"}}) {
    SCOPED_TRACE(g.naam);
    platform::ClearFaults();
    if (g.fout != 0) platform::InjectFault(platform::FaultOp::Open, "T.hrdf", 1, g.fout);
    {
      Stamboom boom(nullptr, true);
      EXPECT_FALSE(boom.Open(g.pad));
    }
    platform::ClearFaults();
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_EQ(meldingen[0],
              "De stamboom kan niet worden geopend.\r\n\r\nKan het bestand niet "
              "lezen: " +
                  g.pad + " " + g.reden);
  }
  // A file that reads whole and is too short says that.
  const std::string kort = o.Pad("Kort.hrdf");
  fs::copy_file(pad, kort);
  KapAf(kort, 100);
  Stamboom boom(nullptr, true);
  EXPECT_FALSE(boom.Open(kort));
  const auto meldingen = o.Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_EQ(meldingen[0],
            "De stamboom kan niet worden geopend: het bestand is korter dan het "
            "stamboomrecord: " +
                kort);
}

// A tree in a folder that does not take new entries (read-only: a file
// system mounted so when this runs as root, else the folder's permissions):
// the open names the work folder it could not make and the system's reason.
TEST(RedenVanDeFout, TheOpenOfATreeInAReadOnlyFolderNamesTheReason) {
  Omgeving o;
  const std::string map = o.Pad("alleen-lezen");
  fs::create_directories(map);
  bool gemount = false;
  if (::geteuid() == 0) {
    gemount = ::mount("tmpfs", map.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16m") == 0;
    if (!gemount) GTEST_SKIP() << "root writes into a read-only folder and may not mount here";
  }
  const std::string pad = map + "/T.hrdf";
  VoegToeEnBewaar(pad, "Oud", kOud);
  o.Meldingen();
  if (gemount) {
    ASSERT_EQ(::mount(nullptr, map.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  } else {
    fs::permissions(map, fs::perms::owner_read | fs::perms::owner_exec);
  }
  {
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(pad));
  }
  const auto meldingen = o.Meldingen();
  if (gemount) {
    ::umount2(map.c_str(), MNT_DETACH);
  } else {
    fs::permissions(map, fs::perms::owner_all);
  }
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_EQ(meldingen[0],
            "De stamboom kan niet worden geopend.\r\n\r\nKan de tijdelijke map niet "
            "maken: " +
                map + "/_0x5E1B7350_T (" +
                (gemount ? "Alleen-lezen bestandssysteem" : "Geen toegang") + ")");
}

}  // namespace
