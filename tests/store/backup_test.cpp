#include "model/backup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"
#include "records/archive.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/stamboom_tables.h"
#include "store_test_util.h"

namespace fs = std::filesystem;
using store_test::Bytes;
using store_test::TempDir;

namespace {

constexpr VraagAntwoord kJa{1, false};
constexpr VraagAntwoord kNee{2, false};

// Gauges that remember what they showed; the stop button is "pressed" at the
// stopBij-th check.
class NepBackupVoortgang final : public BackupVoortgang {
 public:
  void SetMax(int max) override { this->max = max; }
  void SetPos(int pos) override { posities.push_back(pos); }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return ++checks == stopBij; }
  void SetTotaal(int procent) override { totaal.push_back(procent); }
  void Doorgaan() override { ++doorgegaan; }

  int max = 0;
  int checks = 0;
  int stopBij = -1;
  int doorgegaan = 0;
  std::vector<int> posities;
  std::vector<int> totaal;
};

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

void Schrijf(const std::string& pad, const std::string& inhoud) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

std::set<std::string> Regels(const std::string& tekst) {
  std::set<std::string> regels;
  size_t begin = 0;
  while (begin < tekst.size()) {
    size_t eind = tekst.find('\n', begin);
    if (eind == std::string::npos) eind = tekst.size();
    if (eind > begin) regels.insert(tekst.substr(begin, eind - begin));
    begin = eind + 1;
  }
  return regels;
}

// A saved tree "Smit" in a scratch folder, with its log, a material folder
// and the material table and pool open.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map_ = fs::path(dir_.File("stambomen"));
    fs::create_directories(map_);
    materiaal_ = (map_ / "foto's").string();
    fs::create_directories(materiaal_);
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create((map_ / "Smit.hrdf").string(), materiaal_));
    }
    boom_ = std::make_unique<Stamboom>(nullptr, true);
    boom_->SetPaden(map_.string() + "/", "Smit", ".hrdf");
    boom_->SetWerkmap(Stamboom::WerkmapVan(boom_->Folder(), boom_->Naam()));
    ASSERT_TRUE(UnpackStamboom(*boom_, (map_ / "Smit.hrdf").string(), "Smit", boom_->Werkmap()));
    const auto& info = kRecordBestanden[Stamboom::kMateriaal];
    ASSERT_TRUE(boom_->Records(Stamboom::kMateriaal)
                    .Open(boom_->TabelPad(info.suffix), info.recordSize, info.alias));
    const size_t slot = PoolSlot(kPoolMateriaal);
    auto pool = std::make_unique<TxtFile>(boom_->TabelPad(kPools[slot].suffix), kPools[slot].alias);
    pool->Open(kPools[slot].nummer, kPools[slot].hoofdlettergevoelig);
    boom_->SetPool(slot, std::move(pool));
    ASSERT_TRUE(StamboomHeader::SetTekst(boom_->Header().materialFolder, materiaal_));
    Schrijf((map_ / "Smit.log").string(), "regel 1\r\nregel 2\r\n");
    SetUserInterface(&vraag_);
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // A material record whose path text is tekst; deleted when weg.
  void Materiaal(const std::string& tekst, bool weg = false) {
    ARCHIVE rec;
    rec.personId = 1;
    rec.path = boom_->Pool(PoolSlot(kPoolMateriaal))->AddText(tekst, true);
    DataFile& tabel = boom_->Records(Stamboom::kMateriaal);
    rec.recordNr = tabel.Count();
    ASSERT_TRUE(tabel.Append(record_codec::Encode(rec), true));
    if (weg) {
      ASSERT_TRUE(tabel.Delete(rec.recordNr, true));
    }
  }
  // The entry name of a file of the scratch folder: its path below "/".
  static std::string Entry(const fs::path& pad) {
    return pad.lexically_normal().relative_path().generic_string();
  }
  std::string Archief() const { return (map_ / "kopie.hrx").string(); }

  TempDir dir_;
  fs::path map_;
  std::string materiaal_;
  std::unique_ptr<Stamboom> boom_;
  NepVraagHandler vraag_;
};

TEST_F(BackupTest, ArchiveUnzipsToContainerLogAndMaterialWithComment) {
  const std::string groot(300000, 'x');
  Schrijf(materiaal_ + "/a.jpg", "plaatje a");
  Schrijf(materiaal_ + "/reis/b c.png", groot);
  Schrijf(map_.string() + "/buiten.jpg", "niet van de stamboom");
  Materiaal("a.jpg");
  Materiaal("\\reis\\b c.png");  // a leading "\" is the material folder
  Materiaal("weg.jpg", true);    // deleted record
  Materiaal("ontbreekt.jpg");    // no such file
  Materiaal("..\\buiten.jpg");   // outside the material folder: refused below
  Materiaal("a.jpg");            // the same file twice gives one entry
  vraag_.antwoorden.push_back(kNee);

  NepBackupVoortgang voortgang;
  Veiligheidskopie kopie(*boom_, Archief(), voortgang);
  ASSERT_TRUE(kopie.Run({true, 9}));

  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_NE(vraag_.gevraagd[0].tekst.find("buiten.jpg"), std::string::npos);
  const std::set<std::string> verwacht = {Entry(fs::path(materiaal_) / "a.jpg"),
                                          Entry(fs::path(materiaal_) / "reis" / "b c.png"),
                                          Entry(map_ / "Smit.hrdf"), Entry(map_ / "Smit.log")};
  EXPECT_EQ(Regels(Shell("unzip -Z1 '" + Archief() + "'")), verwacht);
  for (const auto& naam : verwacht) EXPECT_EQ(naam.find(".."), std::string::npos) << naam;
  EXPECT_EQ(Shell("unzip -z -q '" + Archief() + "'"), "Helmrod\n");
  EXPECT_NE(Shell("unzip -tq '" + Archief() + "'").find("No errors detected"), std::string::npos);

  const fs::path uit = dir_.File("uit");
  Shell("unzip -q '" + Archief() + "' -d '" + uit.string() + "'");
  for (const char* pad : {"a.jpg", "reis/b c.png"}) {
    EXPECT_EQ(Bytes((uit / Entry(fs::path(materiaal_) / pad)).string()),
              Bytes(materiaal_ + "/" + pad));
  }
  EXPECT_EQ(Bytes((uit / Entry(map_ / "Smit.hrdf")).string()),
            Bytes((map_ / "Smit.hrdf").string()));
  EXPECT_EQ(Bytes((uit / Entry(map_ / "Smit.log")).string()), Bytes((map_ / "Smit.log").string()));

  EXPECT_EQ(voortgang.totaal.back(), 100);
  EXPECT_EQ(voortgang.posities.back(), 100);
  EXPECT_FALSE(store_test::Exists(Archief() + "$$$"));
}

TEST_F(BackupTest, WhatGoesInDependsOnThePreferenceAndTheMaterialFolder) {
  Schrijf(materiaal_ + "/a.jpg", "plaatje a");
  Materiaal("a.jpg");
  const std::set<std::string> zonder = {Entry(map_ / "Smit.hrdf"), Entry(map_ / "Smit.log")};
  struct Geval {
    const char* wat;
    bool metMateriaal;
    std::string map;
    std::set<std::string> entries;
  };
  std::set<std::string> met = zonder;
  met.insert(Entry(fs::path(materiaal_) / "a.jpg"));
  for (const Geval& g :
       {Geval{"preference off", false, materiaal_, zonder},
        Geval{"no material folder", true, "", zonder}, Geval{"both", true, materiaal_, met}}) {
    SCOPED_TRACE(g.wat);
    ASSERT_TRUE(StamboomHeader::SetTekst(boom_->Header().materialFolder, g.map));
    NepBackupVoortgang voortgang;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    ASSERT_TRUE(kopie.Run({g.metMateriaal, 1}));
    EXPECT_EQ(Regels(Shell("unzip -Z1 '" + Archief() + "'")), g.entries);
  }
  EXPECT_TRUE(vraag_.gevraagd.empty());
}

TEST_F(BackupTest, StoppedOrFailedBackupLeavesThePreviousArchiveByteForByte) {
  // Enough material that the stop falls in the middle of the reading.
  Schrijf(materiaal_ + "/film.avi", std::string(2000000, 'f'));
  Materiaal("film.avi");
  const std::vector<uint8_t> vorige = {'P', 'K', 5, 6, 'o', 'u', 'd', 0, 0xFF};
  store_test::PutBytes(Archief(), vorige);

  {
    SCOPED_TRACE("stop confirmed");
    vraag_.antwoorden.push_back(kJa);
    NepBackupVoortgang voortgang;
    voortgang.stopBij = 20;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    EXPECT_FALSE(kopie.Run({true, 6}));
    EXPECT_TRUE(kopie.StopBevestigd());
    EXPECT_GT(voortgang.totaal.back(), 0);
    EXPECT_LT(voortgang.totaal.back(), 100);
    ASSERT_EQ(vraag_.gevraagd.size(), 1u);
    EXPECT_EQ(vraag_.gevraagd[0].tekst, "Het maken van een veiligheidskopie afbreken?");
    EXPECT_EQ(Bytes(Archief()), vorige);
    EXPECT_FALSE(store_test::Exists(Archief() + "$$$"));
  }
  {
    SCOPED_TRACE("read fails");
    vraag_.gevraagd.clear();
    platform::InjectFault(platform::FaultOp::Read, "film.avi", 3);
    NepBackupVoortgang voortgang;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    EXPECT_FALSE(kopie.Run({true, 6}));
    platform::ClearFaults();
    ASSERT_EQ(vraag_.gevraagd.size(), 1u);
    EXPECT_EQ(vraag_.gevraagd[0].soort, VraagSoort::Fout);
    // The file that could not be read, and why.
    const std::string& melding = vraag_.gevraagd[0].tekst;
    EXPECT_EQ(melding.rfind("Het maken van een veiligheidskopie is mislukt.\r\n\r\nKan het "
                            "bestand niet lezen: ",
                            0),
              0u)
        << melding;
    EXPECT_NE(melding.find("/film.avi (Invoer-/uitvoerfout)"), std::string::npos) << melding;
    EXPECT_EQ(Bytes(Archief()), vorige);
    EXPECT_FALSE(store_test::Exists(Archief() + "$$$"));
  }
  {
    SCOPED_TRACE("stop declined");
    vraag_.gevraagd.clear();
    vraag_.antwoorden.push_back(kNee);
    NepBackupVoortgang voortgang;
    voortgang.stopBij = 20;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    EXPECT_TRUE(kopie.Run({true, 6}));
    EXPECT_EQ(voortgang.doorgegaan, 1);
    EXPECT_EQ(vraag_.gevraagd.size(), 1u);
    EXPECT_EQ(Regels(Shell("unzip -Z1 '" + Archief() + "'")).size(), 3u);
  }
}

// The archive's own file steps, as a complete backup takes them: each
// write, flush and rename of the archive and the flush of its folder.
struct ArchiefStap {
  platform::FaultOp op;
  std::string deel;  // of the path the step names
  int n;             // the n-th such step
};

class BackupStappen : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    // Material that does not shrink, so that the archive takes many writes.
    std::string ruis(400000, '\0');
    uint32_t x = 12345;
    for (char& c : ruis) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    Schrijf(materiaal_ + "/ruis.bin", ruis);
    Materiaal("ruis.bin");
    boom_bytes_ = Bytes((map_ / "Smit.hrdf").string());
    log_bytes_ = Bytes((map_ / "Smit.log").string());
    // An earlier backup of the same name.
    NepBackupVoortgang voortgang;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    ASSERT_TRUE(kopie.Run({true, 6}));
    vorige_ = Bytes(Archief());
    ASSERT_FALSE(vorige_.empty());
  }

  // The steps on the archive of a complete backup.
  std::vector<ArchiefStap> Stappen() {
    platform::StartFileRecord();
    NepBackupVoortgang voortgang;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    EXPECT_TRUE(kopie.Run({true, 6}));
    const auto record = platform::StopFileRecord();
    std::vector<ArchiefStap> stappen;
    int writes = 0, flushes = 0, renames = 0, mapFlushes = 0;
    for (const auto& e : record) {
      if (e.path.find("kopie.hrx") != std::string::npos) {
        if (e.step == platform::FileStep::Write) {
          stappen.push_back({platform::FaultOp::Write, "kopie.hrx$$$", ++writes});
        } else if (e.step == platform::FileStep::Flush) {
          stappen.push_back({platform::FaultOp::Flush, "kopie.hrx$$$", ++flushes});
        } else if (e.step == platform::FileStep::Rename) {
          stappen.push_back({platform::FaultOp::Rename, "kopie.hrx", ++renames});
        }
      } else if (e.step == platform::FileStep::FolderFlush && e.path == map_.string()) {
        stappen.push_back({platform::FaultOp::Flush, map_.string(), flushes + ++mapFlushes});
      }
    }
    EXPECT_GT(writes, 20) << "the archive's writes pass the platform layer";
    return stappen;
  }

  // The archive at its path is the earlier one byte for byte, or a whole
  // new one with this tree and its log; the tree and its log are as they
  // were. What is wrong, empty when nothing is.
  std::string Controle() {
    if (Bytes((map_ / "Smit.hrdf").string()) != boom_bytes_) return "the tree changed";
    if (Bytes((map_ / "Smit.log").string()) != log_bytes_) return "the log changed";
    const auto archief = Bytes(Archief());
    if (archief == vorige_) return {};
    int code = 0;
    zip_t* z = zip_open(Archief().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (z == nullptr) return "the archive cannot be read (" + std::to_string(code) + ")";
    std::string fout;
    for (const auto& [pad, bytes] :
         {std::pair{map_ / "Smit.hrdf", boom_bytes_}, std::pair{map_ / "Smit.log", log_bytes_},
          std::pair{fs::path(materiaal_) / "ruis.bin", Bytes(materiaal_ + "/ruis.bin")}}) {
      std::vector<uint8_t> gelezen(bytes.size() + 1);
      zip_file_t* f = zip_fopen(z, Entry(pad).c_str(), 0);
      const zip_int64_t n = f ? zip_fread(f, gelezen.data(), gelezen.size()) : -1;
      if (f) zip_fclose(f);
      gelezen.resize(n < 0 ? 0 : static_cast<size_t>(n));
      if (n < 0 || gelezen != bytes) fout += "entry " + pad.string() + " is not whole; ";
    }
    zip_discard(z);
    return fout;
  }

  std::vector<uint8_t> boom_bytes_;
  std::vector<uint8_t> log_bytes_;
  std::vector<uint8_t> vorige_;
};

std::string Naam(const ArchiefStap& s) {
  static const char* kOps[] = {"open", "read", "write", "flush", "truncate", "rename", "remove"};
  return std::string(kOps[static_cast<int>(s.op)]) + " " + std::to_string(s.n) + " of " + s.deel;
}

// A fault at a step before the archive's rename: the backup says it failed,
// the earlier archive, the tree and its log stay byte for byte, and nothing
// temporary is left beside them.
TEST_F(BackupStappen, AFaultBeforeTheRenameFailsTheBackupAndKeepsTheEarlierOne) {
  std::vector<ArchiefStap> stappen = Stappen();
  std::vector<ArchiefStap> gevallen = {{platform::FaultOp::Open, "kopie.hrx$$$", 1}};
  int writes = 0;
  for (const ArchiefStap& s : stappen) writes += s.op == platform::FaultOp::Write;
  for (const ArchiefStap& s : stappen) {
    const bool write = s.op == platform::FaultOp::Write;
    // The first write, one in the middle, and the last, which mends the
    // header at the front after the data.
    if (!write || s.n == 1 || s.n == writes / 2 || s.n == writes) gevallen.push_back(s);
    if (s.op == platform::FaultOp::Rename) break;
  }
  for (const ArchiefStap& g : gevallen) {
    SCOPED_TRACE(Naam(g));
    vraag_.gevraagd.clear();
    platform::InjectFault(g.op, g.deel, g.n);
    NepBackupVoortgang voortgang;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    EXPECT_FALSE(kopie.Run({true, 6}));
    platform::ClearFaults();
    ASSERT_EQ(vraag_.Teksten().size(), 1u);
    // The archive's file that could not be written, and why.
    const std::string melding = vraag_.Teksten()[0];
    EXPECT_EQ(melding.rfind("Het maken van een veiligheidskopie is mislukt.\r\n\r\nKan ", 0), 0u)
        << melding;
    EXPECT_NE(melding.find("kopie.hrx"), std::string::npos) << melding;
    EXPECT_NE(melding.find(" (Invoer-/uitvoerfout)"), std::string::npos) << melding;
    EXPECT_EQ(Bytes(Archief()), vorige_);
    EXPECT_EQ(Controle(), "");
    EXPECT_FALSE(store_test::Exists(Archief() + "$$$"));
  }
}

// A kill at sampled steps of the archive, each followed by a power cut that
// takes whatever no flush made lasting: the earlier archive or the whole new
// one is at the path, the tree and its log are untouched, and the next
// backup clears what the killed one left.
TEST_F(BackupStappen, AKillAtAnyStepOfTheArchiveLosesNothing) {
  const std::vector<ArchiefStap> stappen = Stappen();
  int writes = 0;
  for (const ArchiefStap& s : stappen) writes += s.op == platform::FaultOp::Write;
  std::vector<ArchiefStap> punten = {{platform::FaultOp::Open, "kopie.hrx$$$", 1}};
  for (const ArchiefStap& s : stappen) {
    // Every fifth write and the last; every other step.
    if (s.op != platform::FaultOp::Write || s.n % 5 == 1 || s.n == writes) punten.push_back(s);
  }
  const std::string ongeflusht = map_.string() + "/ongeflusht";
  for (const ArchiefStap& p : punten) {
    SCOPED_TRACE(Naam(p));
    const pid_t pid = ::fork();
    if (pid == 0) {
      platform::KeepUnflushed(ongeflusht);
      platform::InjectKill(p.op, p.deel, p.n);
      NepBackupVoortgang voortgang;
      Veiligheidskopie kopie(*boom_, Archief(), voortgang);
      const bool gelukt = kopie.Run({true, 6});
      ::_exit(gelukt ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "no kill at this step";
    EXPECT_TRUE(platform::LoseUnflushed(ongeflusht));
    fs::remove(ongeflusht);
    EXPECT_EQ(Controle(), "");

    NepBackupVoortgang voortgang;
    Veiligheidskopie kopie(*boom_, Archief(), voortgang);
    ASSERT_TRUE(kopie.Run({true, 6}));
    vorige_ = Bytes(Archief());
    EXPECT_EQ(Controle(), "");
    std::vector<std::string> naast;
    for (const auto& e : fs::directory_iterator(map_)) {
      const std::string naam = e.path().filename().string();
      if (naam.find("kopie") != std::string::npos) naast.push_back(naam);
    }
    EXPECT_EQ(naast, std::vector<std::string>{"kopie.hrx"});
  }
}

TEST(BackupNaam, DatedPathOfTheBackupAtClosing) {
  const Datum d = Datum::Maak(2024, 3, 7);
  EXPECT_EQ(DatumVeiligheidskopiePad("/kopie", "Smit", d, (9 * 60 + 5) * 60000 + 1234),
            "/kopie/Smit_202403070905.hrx");
  EXPECT_EQ(DatumVeiligheidskopiePad("/kopie/", "Smit", d, (23 * 60 + 59) * 60000),
            "/kopie/Smit_202403072359.hrx");
  // At exactly midnight the time text is empty.
  EXPECT_EQ(DatumVeiligheidskopiePad("/kopie", "Smit", d, 0), "/kopie/Smit_20240307.hrx");
}

TEST(BackupNaam, PruningKeepsTheNewestAndLeavesOtherTreesAlone) {
  struct Geval {
    int32_t bewaren;
    int verwijderd;
  };
  for (const Geval& g : {Geval{7, 3}, Geval{10, 0}, Geval{9, 1}, Geval{1, 9}, Geval{0, 9}}) {
    SCOPED_TRACE(g.bewaren);
    TempDir dir;
    const fs::path map = dir.File("kopie");
    fs::create_directories(map);
    const auto nu = fs::file_time_type::clock::now();
    for (int i = 0; i < 9; ++i) {
      const fs::path pad = map / ("Smit_2024010" + std::to_string(i + 1) + "1200.hrx");
      Schrijf(pad.string(), "kopie");
      // Names and times disagree on purpose: the times decide.
      fs::last_write_time(pad, nu - std::chrono::hours(i));
    }
    for (const char* ander :
         {"Smit_jr_202401011200.hrx", "Smit_20240101.hrx.txt", "Smit.hrx", "Smit_kopie.hrx"}) {
      Schrijf((map / ander).string(), "ander");
      fs::last_write_time(map / ander, nu - std::chrono::hours(100));
    }
    EXPECT_EQ(DeleteOudeVeiligheidskopieen(map.string(), "Smit", g.bewaren), g.verwijderd);
    std::set<std::string> over;
    for (const auto& e : fs::directory_iterator(map)) over.insert(e.path().filename().string());
    EXPECT_EQ(over.size(), 13u - g.verwijderd);
    for (const char* ander :
         {"Smit_jr_202401011200.hrx", "Smit_20240101.hrx.txt", "Smit.hrx", "Smit_kopie.hrx"}) {
      EXPECT_TRUE(over.count(ander)) << ander;
    }
    // The oldest (the highest day numbers here) went first.
    for (int i = 0; i < 9; ++i) {
      const bool weg = i >= 9 - g.verwijderd;
      EXPECT_EQ(over.count("Smit_2024010" + std::to_string(i + 1) + "1200.hrx"), weg ? 0u : 1u);
    }
  }
}

// With the clock set back, backups dated after now were made before it
// went back; their times and names come from that clock, so nothing places
// them among the others. The rotation leaves them alone and keeps its number
// among the rest, the backups made since.
TEST(BackupNaam, AClockSetBackNeverCostsTheBackupsMadeSince) {
  constexpr int64_t kUur = 3600;
  constexpr int64_t kNu = 1000000 * kUur;
  const std::string nieuw = "Smit_202501031200.hrx";
  const DatumKopie oud1{"Smit_202601011200.hrx", kNu + 48 * kUur};
  const DatumKopie oud2{"Smit_202601021200.hrx", kNu + 24 * kUur};
  const DatumKopie sinds1{"Smit_202501011200.hrx", kNu - 2 * kUur};
  const DatumKopie sinds2{"Smit_20250102.hrx", kNu - kUur};
  const DatumKopie nu{"Smit_202501021800.hrx", kNu};
  using V = std::set<std::string>;
  struct Geval {
    const char* wat;
    std::vector<DatumKopie> kopieen;
    int32_t bewaren;
    V weg;
  } gevallen[] = {
      {"room for all made since", {oud1, oud2, sinds1, sinds2, {nieuw, kNu}}, 3, {}},
      {"the oldest made since goes", {oud1, oud2, sinds1, sinds2, {nieuw, kNu}}, 2, {sinds1.naam}},
      {"only backups from before", {oud1, oud2, {nieuw, kNu}}, 1, {}},
      {"the new one dated before them all",
       {oud1, sinds1, {nieuw, kNu - 3 * kUur}},
       1,
       {sinds1.naam}},
      {"one dated exactly now takes part", {oud2, nu, {nieuw, kNu}}, 1, {nu.naam}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    const auto weg = KiesOudeKopieen(g.kopieen, "Smit", g.bewaren, nieuw, kNu);
    EXPECT_EQ(V(weg.begin(), weg.end()), g.weg);
    EXPECT_EQ(weg.size(), g.weg.size());
  }
}

TEST(BackupNaam, EntryNamesAreRelativeWithoutDotDot) {
  struct Geval {
    const char* pad;
    const char* naam;
  };
  for (const Geval& g :
       {Geval{"/home/jan/Smit.hrdf", "home/jan/Smit.hrdf"},
        Geval{"/home/jan/../piet/./a.jpg", "home/piet/a.jpg"}, Geval{"/../../etc/x", "etc/x"},
        Geval{"//srv//a", "srv/a"}, Geval{"/", ""}, Geval{"/map/", ""}}) {
    EXPECT_EQ(Veiligheidskopie::EntryNaam(g.pad), g.naam) << g.pad;
  }
}

}  // namespace
