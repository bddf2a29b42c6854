// A work folder set aside because its load failed once stays in view: every
// later open of its tree names it, also after the tree was saved, until the
// file it was made on is back and takes it up; a take-up whose load fails
// is not recorded as done; and every failure of a take-up, a load or a
// restore's setting aside says the system's own reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/stille_voortgang.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/overname_spoor.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/index_journaal.h"
#include "store/open_test_helpers.h"
#include "store/restore_locatie.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;
using platform::FaultOp;

constexpr int kOud = 6;
constexpr int kOudHernoemd = 3;  // the persons HernoemdMetKopie saves
constexpr int kEdits = 2;

// One failed open (an I/O error) of the person file of the folder werkmap.
void EenmaligeLeesfout(const std::string& werkmap, const std::string& naam) {
  platform::InjectFault(FaultOp::Open, fs::path(werkmap).filename().string() + "/" + naam +
                                           "_sp.hlf",
                        1, EIO);
}

// T.hrdf crashed with two adds; its next open meets one failed open of a
// table file. The folder is set aside with the system's reason; after an
// add and a save (of the tree, or of the tree renamed since) every open
// names it, until the file it was made on is put back and takes it up, or
// the folder is removed.
TEST(WerkmapEenmaligeFout, AFolderSetAsideByAFailedLoadIsNamedUntilTakenUpOrRemoved) {
  struct Geval {
    const char* naam;
    bool hernoemd;  // T.hrdf renamed to T-2.hrdf after the failed open
    bool terug;     // the old file put back, else the folder removed
  };
  for (const Geval& g : {Geval{"the old file put back", false, true},
                         Geval{"the folder removed", false, false},
                         Geval{"the tree renamed, the folder removed", true, false}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(pad, kOud, kEdits));
    const std::string toen = o.Pad("toen.hrdf");
    fs::copy_file(pad, toen);
    o.Meldingen();
    {
      EenmaligeLeesfout(o.Werkmap("T"), "T");
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      platform::ClearFaults();
      EXPECT_EQ(boom.Personen().Aantal(), static_cast<size_t>(kOud));
      const auto opzij = Opzij(o.dir.File(""));
      ASSERT_EQ(opzij.size(), 1u);
      EXPECT_EQ(PersonenInMap(opzij[0], "T"), static_cast<size_t>(kOud + kEdits));
      const auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_NE(meldingen[0].find(opzij[0]), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find(MapFoutReden(EIO)), std::string::npos) << meldingen[0];
      if (!g.hernoemd) {
        ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Later"));
        ASSERT_TRUE(boom.Save(""));
      }
    }
    const std::string opzij = Opzij(o.dir.File("")).at(0);
    const std::string nu = g.hernoemd ? o.Pad("T-2.hrdf") : pad;
    if (g.hernoemd) {
      fs::rename(pad, nu);
      Stamboom boom(nullptr, true);  // "Nee" to the offer
      ASSERT_TRUE(boom.Open(nu));
      EXPECT_TRUE(Noemt(o.Meldingen(), opzij)) << "the folder is offered";
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Later"));
      ASSERT_TRUE(boom.Save(""));
    }
    for (int keer = 1; keer <= 2; ++keer) {
      SCOPED_TRACE("open " + std::to_string(keer) + " after the save");
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(nu));
      EXPECT_EQ(boom.Personen().Aantal(), static_cast<size_t>(kOud) + 1);
      const auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_NE(meldingen[0].find(opzij), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find(nu), std::string::npos) << meldingen[0];
    }
    EXPECT_EQ(PersonenInMap(opzij, "T"), static_cast<size_t>(kOud + kEdits));

    if (g.terug) {
      Vervang(nu, toen);
      o.vraag.standaard.modal_result = 1;
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(nu));
      o.vraag.standaard.modal_result = 2;
      EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
      EXPECT_TRUE(Noemt(o.Meldingen(), opzij)) << "the offer names the folder";
      EXPECT_TRUE(Opzij(o.dir.File("")).empty());
    } else {
      fs::remove_all(opzij);
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(nu));
      for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
    }
  }
}

// Familie.hrdf crashed with two adds and was renamed; a byte-identical copy
// B/T.hrdf takes its folder up with "Ja", and the load after the take-up
// meets one failed open; the retry from the file opens it, or fails in its
// turn (a full disk at its unpack). The folder is set aside beside the
// copy, which offers it at its next open; no take-up is recorded, and the
// renamed file is not told that the edits went into the copy.
TEST(WerkmapEenmaligeFout, ATakeUpWhoseLoadFailsIsNotRecorded) {
  for (const bool opnieuwMislukt : {false, true}) {
    SCOPED_TRACE(opnieuwMislukt ? "the retry fails too" : "the retry opens the file");
    Omgeving o;
    fs::remove(OvernameSpoorBestand());
    std::string hernoemd;
    std::string kopie;
    ASSERT_NO_FATAL_FAILURE(HernoemdMetKopie(o, kEdits, hernoemd, kopie));
    {
      EenmaligeLeesfout(o.Pad("B/_0x5E1B7350_T"), "T");
      if (opnieuwMislukt) {
        platform::InjectFault(FaultOp::Write, "B/_0x5E1B7350_T/T_sp.hlf", 1, ENOSPC);
      }
      o.vraag.standaard.modal_result = 1;
      Stamboom boom(nullptr, true);
      EXPECT_EQ(boom.Open(kopie), !opnieuwMislukt);
      o.vraag.standaard.modal_result = 2;
      platform::ClearFaults();
      EXPECT_TRUE(Noemt(o.Meldingen(), MapFoutReden(EIO)));
    }
    EXPECT_TRUE(LeesOvernames().empty()) << "a take-up whose load failed is recorded";
    const auto opzij = Opzij(o.Pad("B"));
    ASSERT_EQ(opzij.size(), 1u);
    EXPECT_EQ(PersonenInMap(opzij[0], "T"), static_cast<size_t>(kOudHernoemd + kEdits));
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(hernoemd));
      for (const std::string& m : o.Meldingen()) {
        EXPECT_EQ(m.find(kopie), std::string::npos) << "names the copy as holding the edits: " << m;
      }
    }
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(kopie));
      EXPECT_TRUE(Noemt(o.Meldingen(), opzij[0])) << "the copy offers the folder";
    }
    Configuratie = CONFIGURATIE_REC{};
    fs::remove(OvernameSpoorBestand());
  }
}

// A take-up refused by the system at a rename, a write or a flush: the
// message names the file and the system's reason, not a guess at it.
TEST(WerkmapEenmaligeFout, AFailedTakeUpSaysTheSystemsReason) {
  struct Geval {
    const char* naam;
    FaultOp op;
    const char* deel;
    int fout;
  };
  for (const Geval& g : {Geval{"the folder's move, read-only", FaultOp::Rename,
                               "B/_0x5E1B7350_T", EACCES},
                         Geval{"a file's rename, read-only file system", FaultOp::Rename,
                               "Familie/T_", EROFS},
                         Geval{"the flush of the folder", FaultOp::Flush, "_0x5E1B7350_", EIO}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    std::string hernoemd;
    std::string kopie;
    ASSERT_NO_FATAL_FAILURE(HernoemdMetKopie(o, kEdits, hernoemd, kopie));
    platform::InjectFault(g.op, g.deel, 1, g.fout);
    o.vraag.standaard.modal_result = 1;
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(kopie));
    o.vraag.standaard.modal_result = 2;
    platform::ClearFaults();
    const auto meldingen = o.Meldingen();
    ASSERT_FALSE(meldingen.empty());
    EXPECT_NE(meldingen.back().find(MapFoutReden(g.fout)), std::string::npos) << meldingen.back();
    EXPECT_EQ(meldingen.back().find("Controleer of de schijf vol is"), std::string::npos)
        << meldingen.back();
    EXPECT_EQ(PersonenInMap(o.Werkmap("Familie"), "Familie"),
              static_cast<size_t>(kOudHernoemd + kEdits));
    Configuratie = CONFIGURATIE_REC{};
  }
}

// Two adds in the journal of a killed run; the disk refuses the replay's
// first write into a table of the folder: the open stops with the file and
// the system's reason, and the next open brings the adds back.
TEST(WerkmapEenmaligeFout, AReplayThatTheDiskRefusesSaysTheFileAndTheReason) {
  Omgeving o;
  const std::string pad = o.Pad("T.hrdf");
  ASSERT_NO_FATAL_FAILURE(BewaarEnSterfNaEdits(pad, kOud, kEdits));
  const std::string werkmap = o.Werkmap("T");
  ASSERT_TRUE(IndexJournaal::LeesBasis(werkmap + "/T.jrn").records);
  o.Meldingen();
  {
    platform::InjectFault(FaultOp::Write, werkmap + "/T_", 1, ENOSPC);
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(pad));
    platform::ClearFaults();
  }
  const auto meldingen = o.Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_NE(meldingen[0].find("Kan niet schrijven naar " + werkmap + "/T_"), std::string::npos)
      << meldingen[0];
  EXPECT_NE(meldingen[0].find(MapFoutReden(ENOSPC)), std::string::npos) << meldingen[0];
  EXPECT_NE(meldingen[0].find("\"" + werkmap + "\""), std::string::npos) << meldingen[0];

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), static_cast<size_t>(kEdits));
}

// A restore over a tree whose work folder holds edits, refused because the
// folder cannot be set aside (a read-only folder, a read-only file system):
// it says why, and the folder keeps its edits.
TEST(WerkmapEenmaligeFout, ARestoreThatCannotSetTheFolderAsideSaysWhy) {
  for (const int fout : {EACCES, EROFS}) {
    SCOPED_TRACE(fout);
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    VoegToeEnBewaar(pad, "Oud", kOud);
    const std::string archief = o.Pad("T.hrx");
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      fixtures::StilleVoortgang voortgang;
      Veiligheidskopie kopie(boom, archief, voortgang);
      ASSERT_TRUE(kopie.Run({}));
    }
    ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(kEdits)).size(), static_cast<size_t>(kEdits));
    o.Meldingen();
    std::vector<ZipItem> items;
    std::string melding;
    ASSERT_TRUE(LeesZipItems(archief, items, melding)) << melding;
    const HerstelPlan plan =
        MaakHerstelPlan(items, fs::file_size(archief), pad, o.Pad("M"), true, false);
    ASSERT_TRUE(plan.fout.empty()) << plan.fout;
    platform::InjectFault(FaultOp::Rename, "_0x5E1B7350_T", 1, fout);
    EXPECT_FALSE(VoerHerstelUit(archief, plan, nullptr, melding));
    platform::ClearFaults();
    EXPECT_NE(melding.find(MapFoutReden(fout)), std::string::npos) << melding;
    EXPECT_NE(melding.find(o.Werkmap("T")), std::string::npos) << melding;
    EXPECT_EQ(PersonenInMap(o.Werkmap("T"), "T"), static_cast<size_t>(kOud + kEdits));
  }
}

}  // namespace
