// What a work folder left by a killed run stands on: the folder records the
// container it was made from, so that a tree file replaced after a crash is
// opened as it now is also when the journal holds nothing (after a take-up,
// after an import), while a file whose time alone changed is the same file.
// A restore onto a name that shares the folder leaves the other tree's
// unsaved edits where that tree finds them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/nieuwe_persoon.h"
#include "fixtures/stille_voortgang.h"
#include "gedcom/import/import_rit.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/personen.h"
#include "model/stamboom_open.h"
#include "platform/file_io_observer.h"
#include "records/text_pools.h"
#include "store/file_record_check.h"
#include "store/index_journaal.h"
#include "store/open_test_helpers.h"
#include "store/werkmap_vast.h"

namespace {

namespace fs = std::filesystem;
using open_test::Achternamen;
using open_test::InKindEnDood;
using open_test::MetVoorvoegsel;
using open_test::Omgeving;
using open_test::Opzij;
using open_test::PersonenInMap;
using open_test::Vervang;
using open_test::VoegPersonenToe;
using open_test::VoegToeEnBewaar;

void Meld(int fd, int waarde) { ASSERT_EQ(::write(fd, &waarde, sizeof waarde), sizeof waarde); }

// The child opens and reports how many persons the open gave it.
void MeldAantal(Stamboom& boom, int fd) { Meld(fd, static_cast<int>(boom.Personen().Aantal())); }

const char* const kFamilie =
    "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Gedcom/\r\n1 SEX M\r\n"
    "0 @I2@ INDI\r\n1 NAME Marie /Gedcom/\r\n1 SEX F\r\n0 TRLR\r\n";

// A tree with edits that only its work folder holds, its file then replaced
// by a newer copy of the same tree with one person more: when the journal
// no longer carries those edits (a second run took them up and was killed
// without an edit; an import into the open tree wrote them straight into
// the tables; a save failed and the close kept the folder), the open still
// sees that the folder stands on another file, shows the file as it is now
// with one message, and the edits stay aside.
TEST(WerkmapBasis, AFileReplacedAfterTheJournalWasEmptiedIsOpenedAsItIsNow) {
  constexpr int kOud = 10;
  enum Wat { kTweeKills, kImport, kMisluktBewaren };
  struct Geval {
    const char* naam;
    Wat wat;
  };
  for (const Geval& g : {Geval{"two kills, the second after the take-up", kTweeKills},
                         Geval{"a kill after an import into the open tree", kImport},
                         Geval{"a failed save, then closed", kMisluktBewaren}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string map = o.Pad("boom");
    fs::create_directories(map);
    const std::string pad = map + "/T.hrdf";
    VoegToeEnBewaar(pad, "Oud", kOud);
    // The newer file: the same tree, saved elsewhere with three more.
    fs::create_directories(o.Pad("elders"));
    fs::copy_file(pad, o.Pad("elders/T.hrdf"));
    VoegToeEnBewaar(o.Pad("elders/T.hrdf"), "Nieuwer", 3);
    o.Meldingen();

    int kills = 0;
    size_t teruggemeld = 0;
    size_t verwacht = 0;  // persons in the killed run's folder
    if (g.wat == kMisluktBewaren) {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Na" + std::to_string(i)));
      }
      platform::InjectFault(platform::FaultOp::Rename, "T.hrdf_tmp");
      EXPECT_FALSE(boom.Save(""));
      platform::ClearFaults();
      teruggemeld = 2;
      verwacht = kOud + 2;
    } else if (g.wat == kImport) {
      const std::string ged = o.Pad("familie.ged");
      ASSERT_TRUE(platform::WriteWholeFileAtomic(ged, kFamilie, std::strlen(kFamilie)));
      const auto gemeld = InKindEnDood(pad, [&](Stamboom& boom, int fd) {
        gedcom::ImportOpdracht opdracht;
        opdracht.gedcom = ged;
        opdracht.open = &boom;
        opdracht.inOpenBoom = true;
        gedcom::Gedcom gedcom;
        if (!gedcom::VoerImportUit(gedcom, opdracht, nullptr, {}).gelukt) ::_exit(3);
        Meld(fd, static_cast<int>(boom.Personen().Aantal()));
      });
      ++kills;
      ASSERT_EQ(gemeld, std::vector<int>{kOud + 2});
      teruggemeld = 2;
      verwacht = kOud + 2;
    } else {
      ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
      // The second run takes the two up, edits nothing and is killed.
      ASSERT_EQ(InKindEnDood(pad, MeldAantal), std::vector<int>{kOud + 2});
      kills += 2;
      teruggemeld = 2;
      verwacht = kOud + 2;
    }
    ASSERT_TRUE(fs::is_directory(map + "/_0x5E1B7350_T"));
    o.Meldingen();
    Vervang(pad, o.Pad("elders/T.hrdf"));

    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      const auto namen = Achternamen(boom);
      EXPECT_EQ(namen.size(), static_cast<size_t>(kOud) + 3);
      EXPECT_EQ(MetVoorvoegsel(namen, "Nieuwer"), 3u);
      EXPECT_FALSE(boom.IsModified());
      const auto meldingen = o.Meldingen();
      const auto opzij = Opzij(map);
      ASSERT_EQ(meldingen.size(), 1u);
      ASSERT_EQ(opzij.size(), 1u);
      EXPECT_NE(meldingen[0].find("vervangen"), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find(opzij[0]), std::string::npos) << meldingen[0];
      // The edits the killed runs returned are kept there, none lost.
      const size_t inMap = PersonenInMap(opzij[0], "T");
      EXPECT_EQ(inMap, verwacht);
      std::printf(
          "%s: 1 file, %d kills, returned edits %zu, kept aside %zu, taken over the new "
          "file 0\n",
          g.naam, kills, teruggemeld, inMap - kOud);
      // A save writes the file's own persons.
      ASSERT_TRUE(boom.Save(""));
    }
    Stamboom weer(nullptr, true);
    ASSERT_TRUE(weer.Open(pad));
    EXPECT_EQ(weer.Personen().Aantal(), static_cast<size_t>(kOud) + 3);
  }
}

// The file at the tree's path after the killed run: the same file with
// only a new time (a backup or sync tool), once when the journal carries
// the edit and once after a take-up emptied it, is the same file, and the
// edit comes back without a word; a copy of an older version of the same
// tree with the same size and the same time, but other bytes, is another
// file, and the edit is set aside.
TEST(WerkmapBasis, TheStampTellsTheFileByItsContentNotByItsTime) {
  constexpr int kOud = 6;
  struct Geval {
    const char* naam;
    bool tweeKills;
    bool ouder;  // an older version copied in, else only touched
  };
  for (const Geval& g : {Geval{"touched, journal holds the edit", false, false},
                         Geval{"touched after a take-up", true, false},
                         Geval{"older version, same size and time", false, true},
                         Geval{"older version after a take-up", true, true}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    VoegToeEnBewaar(pad, "Oud", kOud);
    // An older version of the tree that differs in its header only.
    const std::string ouder = o.Pad("ouder.hrdf");
    fs::copy_file(pad, ouder);
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      boom.Header().referencePersonId = 3;
      boom.SetModified(true);
      ASSERT_TRUE(boom.Save(""));
    }
    ASSERT_EQ(fs::file_size(pad), fs::file_size(ouder));
    ASSERT_NE(store_test::Bytes(pad), store_test::Bytes(ouder));

    ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(1)).size(), 1u);
    int kills = 1;
    if (g.tweeKills) {
      ASSERT_EQ(InKindEnDood(pad, MeldAantal), std::vector<int>{kOud + 1});
      ++kills;
    }
    o.Meldingen();
    struct stat st {};
    ASSERT_EQ(::stat(pad.c_str(), &st), 0);
    timespec tijden[2] = {st.st_atim, st.st_mtim};
    if (g.ouder) {
      Vervang(pad, ouder);
    } else {
      tijden[1].tv_sec += 3600;
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, pad.c_str(), tijden, 0), 0);

    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    const auto meldingen = o.Meldingen();
    const size_t terug = MetVoorvoegsel(Achternamen(boom), "Na");
    if (g.ouder) {
      EXPECT_EQ(terug, 0u);
      EXPECT_EQ(boom.Header().referencePersonId, 0u);
      EXPECT_FALSE(boom.IsModified());
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_NE(meldingen[0].find("vervangen"), std::string::npos) << meldingen[0];
      const auto opzij = Opzij(o.dir.File(""));
      ASSERT_EQ(opzij.size(), 1u);
      EXPECT_EQ(PersonenInMap(opzij[0], "T"), static_cast<size_t>(kOud) + 1);
    } else {
      EXPECT_EQ(terug, 1u);
      EXPECT_EQ(boom.Header().referencePersonId, 3u);
      EXPECT_TRUE(boom.IsModified());
      for (const std::string& m : meldingen) ADD_FAILURE() << m;
      EXPECT_TRUE(Opzij(o.dir.File("")).empty());
    }
    std::printf("%s: %d kills, returned edits 1, taken up %zu, lost %zu\n", g.naam, kills, terug,
                g.ouder ? size_t{0} : 1 - terug);
  }
}

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// A killed run's journal whose base is in the form of earlier versions
// (tree id, size, time of the last write): the open still compares it as
// it was made, so the untouched file takes the edit up without a word and
// a file with another time is another file, as it was. A stamp of a file
// cut short or gone matches nothing.
TEST(WerkmapBasis, ABaseOfTheEarlierFormComparesByTime) {
  for (const bool anderTijdstip : {false, true}) {
    SCOPED_TRACE(anderTijdstip ? "another time" : "the same file");
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    VoegToeEnBewaar(pad, "Oud", 3);
    ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(1)).size(), 1u);
    // The base in the earlier form, first in the journal as those versions
    // wrote it, without the journal's version before it.
    const std::string jrn = o.Werkmap("T") + "/T.jrn";
    std::vector<uint8_t> j = store_test::Bytes(jrn);
    ASSERT_GT(j.size(), 12u + 5u);
    ASSERT_EQ(j[12], 7);
    j.erase(j.begin(), j.begin() + 12 + 5);
    ASSERT_GT(j.size(), 12u + 33u);
    ASSERT_EQ(j[12], 5);
    const uint32_t lengte = platform::GetLe32(j.data() + 4);
    struct stat st {};
    ASSERT_EQ(::stat(pad.c_str(), &st), 0);
    std::vector<uint8_t> payload(j.begin() + 12, j.begin() + 12 + 17);  // kind, tree id
    for (const uint64_t w :
         {static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_mtim.tv_sec),
          static_cast<uint64_t>(st.st_mtim.tv_nsec)}) {
      uint8_t b[8];
      platform::PutLe64(b, w);
      payload.insert(payload.end(), b, b + 8);
    }
    std::vector<uint8_t> record(12);
    platform::PutLe32(record.data(), 0x4A52484Bu);
    platform::PutLe32(record.data() + 4, static_cast<uint32_t>(payload.size()));
    platform::PutLe32(record.data() + 8, Crc32(payload.data(), payload.size()));
    record.insert(record.end(), payload.begin(), payload.end());
    record.insert(record.end(), j.begin() + 12 + lengte, j.end());
    store_test::PutBytes(jrn, record);
    const std::vector<uint8_t> oud(payload.begin() + 1, payload.end());
    EXPECT_TRUE(IsContainerVan(oud, pad));
    if (anderTijdstip) {
      const timespec tijden[2] = {st.st_atim, {st.st_mtim.tv_sec + 60, st.st_mtim.tv_nsec}};
      ASSERT_EQ(::utimensat(AT_FDCWD, pad.c_str(), tijden, 0), 0);
      EXPECT_FALSE(IsContainerVan(oud, pad));
    }
    o.Meldingen();
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      const auto meldingen = o.Meldingen();
      EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), anderTijdstip ? 0u : 1u);
      if (anderTijdstip) {
        ASSERT_EQ(meldingen.size(), 1u);
        EXPECT_NE(meldingen[0].find("vervangen"), std::string::npos) << meldingen[0];
      } else {
        for (const std::string& m : meldingen) ADD_FAILURE() << m;
      }
    }
    const auto stempel = ContainerStempel(pad);
    ASSERT_FALSE(stempel.empty());
    EXPECT_TRUE(IsContainerVan(stempel, pad));
    fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
    fs::resize_file(pad, 100);
    EXPECT_TRUE(ContainerStempel(pad).empty());
    EXPECT_FALSE(IsContainerVan(stempel, pad));
    fs::remove(pad);
    EXPECT_FALSE(IsContainerVan(stempel, pad));
    EXPECT_FALSE(IsContainerVan({}, pad));
  }
}

// The folder's record: written whole, read back, and anything cut or
// changed in it is no record.
TEST(WerkmapBasis, TheFoldersRecordOfItsBaseIsReadOnlyWhole) {
  Omgeving o;
  const std::string map = o.Pad("map");
  fs::create_directories(map);
  EXPECT_TRUE(IndexJournaal::LeesBasisBestand(map).empty());
  const std::vector<std::vector<uint8_t>> stempels = {{1, 2, 3}, std::vector<uint8_t>(32, 7)};
  ASSERT_TRUE(IndexJournaal::SchrijfBasisBestand(map, stempels));
  EXPECT_EQ(IndexJournaal::LeesBasisBestand(map), stempels);
  const std::string pad = map + "/" + IndexJournaal::kBasisBestand;
  // "HRBB", count 2, length 3 and its bytes, length 32 and its bytes, CRC.
  const auto bytes = store_test::Bytes(pad);
  ASSERT_EQ(bytes.size(), 4u + 4 + 4 + 3 + 4 + 32 + 4);
  EXPECT_EQ(platform::GetLe32(bytes.data()), 0x42425248u);
  EXPECT_EQ(platform::GetLe32(bytes.data() + 4), 2u);
  EXPECT_EQ(platform::GetLe32(bytes.data() + 8), 3u);
  for (const size_t lengte : {bytes.size() - 1, size_t{8}}) {
    auto kort = bytes;
    kort.resize(lengte);
    store_test::PutBytes(pad, kort);
    EXPECT_TRUE(IndexJournaal::LeesBasisBestand(map).empty()) << lengte;
  }
  auto anders = bytes;
  anders[13] ^= 1;
  store_test::PutBytes(pad, anders);
  EXPECT_TRUE(IndexJournaal::LeesBasisBestand(map).empty());
}

// The folder's record of its base is on the disk, flushed and named in its
// flushed folder, before the folder holds edits that no journal record
// carries: before the take-up's replay removes the journal, and before an
// import into the open tree writes its first table byte.
TEST(WerkmapBasis, TheFolderRecordsItsBaseOnTheDiskBeforeTheJournalLetsGo) {
  for (const bool import : {false, true}) {
    SCOPED_TRACE(import ? "an import into the open tree" : "a take-up");
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    VoegToeEnBewaar(pad, "Oud", 3);
    const std::string werkmap = file_record::Schoon(o.Werkmap("T"));
    const std::string record = werkmap + "/" + IndexJournaal::kBasisBestand;
    std::vector<platform::FileRecordEntry> stappen;
    size_t los = 0;  // the first step that leaves edits outside the journal
    if (import) {
      const std::string ged = o.Pad("familie.ged");
      ASSERT_TRUE(platform::WriteWholeFileAtomic(ged, kFamilie, std::strlen(kFamilie)));
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      EXPECT_TRUE(store::WachtOpMap(boom.Werkmap()));
      gedcom::ImportOpdracht opdracht;
      opdracht.gedcom = ged;
      opdracht.open = &boom;
      opdracht.inOpenBoom = true;
      gedcom::Gedcom gedcom;
      platform::StartFileRecord();
      ASSERT_TRUE(gedcom::VoerImportUit(gedcom, opdracht, nullptr, {}).gelukt);
      stappen = platform::StopFileRecord();
      for (los = 0; los < stappen.size(); ++los) {
        const std::string p = file_record::Schoon(stappen[los].path);
        // A table, or its side file on the way to replace it.
        if (stappen[los].step == platform::FileStep::Write && file_record::MapVan(p) == werkmap &&
            p.find(".hlf") != std::string::npos) {
          break;
        }
      }
    } else {
      ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
      platform::StartFileRecord();
      {
        Stamboom boom(nullptr, true);
        ASSERT_TRUE(boom.Open(pad));
        EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 2u);
      }
      stappen = platform::StopFileRecord();
      for (los = 0; los < stappen.size(); ++los) {
        if (stappen[los].step == platform::FileStep::Remove &&
            file_record::Schoon(stappen[los].path) == werkmap + "/T.jrn") {
          break;
        }
      }
    }
    ASSERT_LT(los, stappen.size());
    stappen.resize(los);
    for (const std::string& fout : file_record::ControleerCommits(stappen, record)) {
      ADD_FAILURE() << fout;
    }
  }
}

// A backup restored as "Fam .hrdf", whose name shares the work folder of
// "Fam.hrdf", while Fam.hrdf's killed run left three unsaved persons in
// it: the restore leaves that folder in place and says whose it is, and
// Fam.hrdf opened afterwards gives the three persons back.
TEST(WerkmapBasis, ARestoreOntoANameSharingTheFolderLeavesTheOtherTreesEdits) {
  Omgeving o;
  const std::string fam = o.Pad("Fam.hrdf");
  VoegToeEnBewaar(fam, "Oud", 4);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(fam));
    fixtures::StilleVoortgang voortgang;
    Veiligheidskopie kopie(boom, o.Pad("Fam.hrx"), voortgang);
    ASSERT_TRUE(kopie.Run({}));
  }
  ASSERT_EQ(InKindEnDood(fam, VoegPersonenToe(3)).size(), 3u);
  const std::string werkmap = o.Werkmap("Fam");
  ASSERT_TRUE(fs::is_directory(werkmap));
  o.Meldingen();

  std::vector<ZipItem> items;
  std::string fout;
  ASSERT_TRUE(LeesZipItems(o.Pad("Fam.hrx"), items, fout)) << fout;
  const std::string spatie = o.Pad("Fam .hrdf");
  const HerstelPlan plan =
      MaakHerstelPlan(items, fs::file_size(o.Pad("Fam.hrx")), spatie, o.Pad("M"), true, false);
  ASSERT_TRUE(plan.fout.empty()) << plan.fout;
  ASSERT_TRUE(VoerHerstelUit(o.Pad("Fam.hrx"), plan, nullptr, fout)) << fout;
  ASSERT_TRUE(fs::exists(spatie));
  const auto meldingen = o.Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_NE(meldingen[0].find(fam), std::string::npos) << meldingen[0];
  EXPECT_NE(meldingen[0].find("blijft voor die stamboom"), std::string::npos) << meldingen[0];
  EXPECT_TRUE(Opzij(o.dir.File("")).empty());
  ASSERT_TRUE(fs::is_directory(werkmap));

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(fam));
  const size_t terug = MetVoorvoegsel(Achternamen(boom), "Na");
  EXPECT_EQ(terug, 3u);
  EXPECT_TRUE(boom.IsModified());
  std::printf(
      "Restore onto \"Fam .hrdf\": 1 kill, returned edits 3, back in Fam.hrdf %zu, "
      "lost %zu\n",
      terug, 3 - terug);
}

}  // namespace
