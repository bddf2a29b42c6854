/*
 * Exercises loading, upgrading, completing and writing the program's settings, mostly by comparing
 * whole files and records with expected bytes. Small helpers build raw files, and a fixture gives
 * each test its own temporary folder, folder settings and fake window. A typical test puts a file
 * at the fixture's path, runs LoadConfiguratie, then checks the returned outcome, the decoded
 * record and what is now on disk. Some tests change state of the whole process, such as the
 * current folder, injected file faults, an environment variable or the global Configuratie, and
 * put it back so that later tests start from the same point.
 */
#include "settings/configuratie.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "fixtures/pad_veld_bytes.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

std::vector<uint8_t> LeesBestand(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void SchrijfBestand(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::error_code ec;
  // Saved settings files can be read-only, so owner write permission is added before the file is
  // opened for overwriting. On a first write there is no file yet; the overload with an error code
  // keeps that from throwing, and the code is ignored on purpose.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The span has a fixed extent, so the vector must have exactly kConfiguratieGrootte bytes.
// Comparing encoded records instead of structs keeps compiler padding out of the comparison.
std::vector<uint8_t> Encode(const CONFIGURATIE_REC& rec) {
  std::vector<uint8_t> bytes(kConfiguratieGrootte);
  EncodeConfiguratie(rec, std::span<uint8_t, kConfiguratieGrootte>(bytes.data(), bytes.size()));
  return bytes;
}

// A settings file: the zero header, the status word and the record bytes.
std::vector<uint8_t> Bestand(uint32_t status, const std::vector<uint8_t>& record) {
  std::vector<uint8_t> b(24 + record.size(), 0);
  // Little-endian, at file bytes 20 to 23: status 7 gives 07 00 00 00. The record therefore starts
  // at file byte 24, and a record offset elsewhere in these tests is a file offset less 24.
  for (int i = 0; i < 4; ++i) b[20 + i] = static_cast<uint8_t>(status >> (8 * i));
  for (size_t i = 0; i < record.size(); ++i) b[24 + i] = record[i];
  return b;
}

// Finds the field whose half-open range holds the record offset, so the byte just past a field
// belongs to the next one. Bytes that no field covers give "?". Used to make a failing byte
// readable in the messages of VerwachtRecord.
std::string VeldOp(size_t offset) {
  for (const auto& v : ConfiguratieVelden())
    if (offset >= v.offset && offset < v.offset + v.grootte) return v.naam;
  return "?";
}

// Fake window that records what the loader asks of it. It fills the columns with the real
// SchrijfStandaardKolommen, so defaults and upgrades produce a complete record without a user
// interface, and it counts the calls so that a test can tell how often the columns were reset.
class NepVenster : public ConfiguratieVenster {
 public:
  void SetStandaardKolommen(CONFIGURATIE_REC& rec) override {
    ++kolommen;
    SchrijfStandaardKolommen(rec, matching_uit);
  }
  void PlaatsVenster(int left, int top, int height, int width) override {
    geplaatst = {left, top, height, width};
  }
  int kolommen = 0;
  bool matching_uit = false;
  // Starts at -1 so that a window that was never placed can't be mistaken for one placed at 0.
  std::array<int, 4> geplaatst = {-1, -1, -1, -1};
};

// Record bytes built by hand from the documented defaults.
class Beeld {
 public:
  // Stores each value as four little-endian bytes, one after another from off: I32(260, {1})
  // writes 01 00 00 00 to bytes 260 to 263, and a second value would go to 264. The int64_t
  // elements take signed and unsigned 32-bit values alike without a narrowing error; only the low
  // 32 bits are kept.
  void I32(size_t off, std::initializer_list<int64_t> waarden) {
    for (int64_t w : waarden) {
      for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<uint8_t>(static_cast<uint64_t>(w) >> (8 * i));
      off += 4;
    }
  }
  void U8(size_t off, std::initializer_list<uint8_t> waarden) {
    for (uint8_t w : waarden) b[off++] = w;
  }
  // Writes no terminator. The zero-filled buffer supplies it, along with the zero rest of the
  // field, so a text must not be written over bytes that were already set.
  void Tekst(size_t off, const std::string& t) { std::memcpy(&b[off], t.data(), t.size()); }
  std::vector<uint8_t> b = std::vector<uint8_t>(kConfiguratieGrootte, 0);
};

// Fixture for tests that load and save. The documents folder and the settings file lie under a
// temporary folder because loading really creates them; the other folders are fixed names, so that
// the expected record can spell them out.
class ConfiguratieBestand : public ::testing::Test {
 protected:
  ConfiguratieBestand() {
    omgeving.documenten_map = dir.File("docs");
    omgeving.programma_titel = "Helmrod";
    omgeving.programma_map = "/opt/helmrod/data/";
    omgeving.huidige_map = "/werk/map";
    omgeving.temp_map = "/tmp/helmrod-tmp";
    pad = dir.File("config/helmrod.cfg");
  }
  // A test that stops halfway may leave a fault armed; clearing it here keeps it from hitting the
  // file operations of the next test.
  ~ConfiguratieBestand() override { platform::ClearFaults(); }

  std::string Data(const std::string& sub) const {
    return omgeving.documenten_map + "/Helmrod/" + sub;
  }

  // The record of a new settings file, byte for byte.
  std::vector<uint8_t> Standaard() const {
    // Offsets count from the start of the record, without the 24 bytes before it in the file.
    // Bytes not set here stay zero, so the comparison also requires reserved space and the rest of
    // each text field to be zero.
    Beeld e;
    e.I32(260, {1});
    e.U8(264, {0x40, 0x03, 0x04});
    e.I32(268, {3});
    e.U8(272, {0x21, 0xFC, 0x3F, 0x38, 0x1E, 0x11});
    e.Tekst(278, "/werk/map");
    e.I32(552, {0x000000, 0x494949, 0x494949, 0x77003C, 0x000000, 0x0000FF, 0, 0x00FFFFFF});
    // Four rows of 19 columns, 80 bytes apart, so one zero int follows each row. They must agree
    // with each other: the row at 1268 has a 1 exactly where this row is not zero, and there the
    // width equals the one at 1348. For example the first column is 0 here, 0 at 1268 and keeps 55
    // at 1348. The row at 1188 is a permutation of 0 to 18.
    e.I32(1108, {0, 125, 125, 0, 70, 110, 0, 70, 110, 0, 55, 0, 0, 90, 140, 0, 250, 0, 50});
    e.I32(1188, {13, 18, 15, 12, 11, 0, 17, 1, 2, 3, 4, 5, 16, 6, 7, 8, 9, 10, 14});
    e.I32(1268, {0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1});
    e.I32(1348,
          {55, 125, 125, 75, 70, 110, 60, 70, 110, 60, 55, 25, 100, 90, 140, 70, 250, 75, 50});
    e.U8(1428, {1});
    e.Tekst(1949, Data("Rapportuitvoer"));
    e.I32(6632, {0x3FC00000, 0x40000000, 0x3FC00000, 0x3FC00000});  // 1.5, 2.0, 1.5, 1.5
    e.Tekst(6648, "Verdana");
    e.I32(6712, {10});
    e.Tekst(6748, "waarschijnlijk");
    e.Tekst(6780, "misschien");
    e.Tekst(6812, "misschien");
    e.U8(6845, {0xA0, 0xC5});
    e.I32(6852, {0, 240, 350, 11, 2, 227, 2, 593, 2, 415, 2});
    // A program text like every text of the record, not the folder's UTF-8.
    e.Tekst(6896, Data("Veiligheidskopie\xEBn"));
    e.I32(7156, {10, 10, 18, 100, 2, 3});
    e.Tekst(7252, ";");
    e.I32(7256, {30, 30, 600, 800, 0, 0, 0, 0, 50, 50, 500, 300});
    e.I32(7352, {80, 612, 158, 177});
    e.U8(7384, {0xFF, 0x03, 0x0E, 0x00});
    e.I32(7392, {4});
    e.I32(7428, {7});
    e.Tekst(8124, "/opt/helmrod/data/Helmrod sjablonen/Helmrod rapporten/Kwartierstaat.hsj");
    e.Tekst(8384, "/opt/helmrod/data/Helmrod sjablonen/Helmrod rapporten/Persoonskaart.hsj");
    e.Tekst(8644, "/opt/helmrod/data/Helmrod sjablonen/Helmrod rapporten/Parenteel.hsj");
    e.Tekst(8908, Data("Invoegtoepassingen"));
    e.Tekst(9168, "/opt/helmrod/data/");
    e.I32(9436, {100});
    e.Tekst(9440, "is overleden");
    e.U8(9696, {1, 0});
    e.I32(9700, {200, 200, 484, 400, 0xE8E8E8, 0xD3D9DC, 0xF0FBFF, 3, 0xFFFFFF});
    e.I32(9740, {100, 75, 0});
    e.U8(9752, {1, 1, 0, 0});
    e.Tekst(9756, "Niet publiek");
    e.U8(9820, {0, 0, 0, 1});
    e.I32(9824, {3, 0, 10, 10, 750, 580, 325, 300, 0, 0, 50, 50, 300, 500});
    e.U8(9880, {1});
    e.I32(9896, {1000, 100, 100, 600, 450, 200, 75});
    e.U8(9924, {0x00, 0xFF, 0xF7, 0xFF, 0xB4, 0x01, 0x02, 0x02});
    e.I32(9932, {3, 721, 2, 75, 75, 45, 95, 85});
    e.U8(9964, {1, 1});
    e.Tekst(10000,
            "/opt/helmrod/data/Helmrod sjablonen/Grafische rapporten/Kwartierstaat (Grafisch).hsj");
    e.Tekst(10260,
            "/opt/helmrod/data/Helmrod sjablonen/Grafische rapporten/Parenteel (Grafisch).hsj");
    e.I32(10520, {0xCCFFFF, 0xFFCCFF, 0xFFFFFF, 5, 5});
    e.I32(10548, {100, 400, 200, 100});
    e.I32(10580, {8, 0, 0, 480, 640});
    e.Tekst(10600, kStandaardTovanUrl);
    e.I32(10860, {0, 20, 200});
    return e.b;
  }

  // Reports at most ten differing bytes, so that a shifted field doesn't bury the log. The size
  // check is an ASSERT in a helper: it ends this function only, and the calling test goes on. The
  // int casts print the bytes as numbers instead of characters.
  void VerwachtRecord(const std::vector<uint8_t>& werkelijk, const std::vector<uint8_t>& verwacht) {
    ASSERT_EQ(werkelijk.size(), verwacht.size());
    int fouten = 0;
    for (size_t i = 0; i < verwacht.size() && fouten < 10; ++i) {
      if (werkelijk[i] != verwacht[i]) {
        ++fouten;
        ADD_FAILURE() << "record byte " << i << " (" << VeldOp(i) << "): " << int(werkelijk[i])
                      << " instead of " << int(verwacht[i]);
      }
    }
  }

  TempDir dir;
  ConfiguratieOmgeving omgeving;
  std::string pad;
  NepVenster venster;
};

TEST_F(ConfiguratieBestand, NewFileHoldsTheDocumentedDefaults) {
  CONFIGURATIE_REC rec{};
  const auto uitkomst = LoadConfiguratie(rec, pad, omgeving, venster);
  EXPECT_TRUE(uitkomst.nieuw);
  EXPECT_TRUE(uitkomst.herschreven);
  EXPECT_EQ(uitkomst.stappen, 0u);
  EXPECT_EQ(std::strlen(kStandaardTovanUrl), 32u);

  const auto bestand = LeesBestand(pad);
  // 24 bytes before the record plus the 10872 bytes of the record itself.
  ASSERT_EQ(bestand.size(), 10896u);
  EXPECT_EQ(std::vector<uint8_t>(bestand.begin(), bestand.begin() + 24),
            std::vector<uint8_t>(24, 0));
  VerwachtRecord(std::vector<uint8_t>(bestand.begin() + 24, bestand.end()), Standaard());
  VerwachtRecord(Encode(rec), Standaard());

  // The window takes the stored size less one pixel; the data folders exist.
  EXPECT_EQ(venster.geplaatst, (std::array<int, 4>{30, 30, 599, 799}));
  EXPECT_EQ(venster.kolommen, 1);
  // On disk the folder name is UTF-8, with C3 AB for the e with diaeresis, while the record holds
  // the same name with the single byte EB. The test needs both forms to be right.
  for (const char* sub : {"Invoegtoepassingen", "Rapportuitvoer", "Veiligheidskopie\xC3\xABn",
                          "Gedcom", "Stambomen", "Materiaal"})
    EXPECT_TRUE(fs::is_directory(Data(sub))) << sub;

  // Read again: a current file is taken as it is and not written.
  const auto voor = fs::last_write_time(pad);
  CONFIGURATIE_REC opnieuw{};
  const auto tweede = LoadConfiguratie(opnieuw, pad, omgeving, venster);
  EXPECT_FALSE(tweede.nieuw);
  EXPECT_FALSE(tweede.herschreven);
  EXPECT_EQ(fs::last_write_time(pad), voor);
  EXPECT_EQ(Encode(opnieuw), Encode(rec));
}

TEST_F(ConfiguratieBestand, DataFolderThatCannotBeMadeStopsBeforeTheFileIsWritten) {
  SchrijfBestand(omgeving.documenten_map, {'x'});  // a file where the folder should go
  CONFIGURATIE_REC rec{};
  try {
    LoadConfiguratie(rec, pad, omgeving, venster);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Padnaam onjuist: " + Data("Invoegtoepassingen"));
  }
  // The data folders come before the settings file, so a failure there must leave no file behind.
  // Otherwise the next start would find a current file and not treat it as new.
  EXPECT_FALSE(fs::exists(pad));
}

// An empty documents folder would put the data folders at the file system's
// root, a relative one in whatever folder the program started in: both are
// refused before anything is made.
TEST_F(ConfiguratieBestand, DocumentsFolderThatIsEmptyOrRelativeIsRefused) {
  // The current folder belongs to the whole process. The test moves into an empty folder so that
  // anything created through a relative path would show up there, and moves back at the end.
  const fs::path was = fs::current_path();
  fs::create_directories(dir.File("hier"));
  fs::current_path(dir.File("hier"));
  for (const std::string map : {"", "docs", "./docs", "docs/"}) {
    SCOPED_TRACE("documents folder '" + map + "'");
    omgeving.documenten_map = map;
    omgeving.programma_titel = map.empty() ? "" : "Helmrod";
    CONFIGURATIE_REC rec{};
    try {
      LoadConfiguratie(rec, pad, omgeving, venster);
      // ADD_FAILURE rather than FAIL, which would return from the test at once and skip the step
      // back to the old current folder.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Padnaam onjuist: " + map);
    }
    EXPECT_FALSE(fs::exists(pad));
    EXPECT_TRUE(fs::is_empty(dir.File("hier")));
    // The refusal must also leave the record alone: no default folder has been stored in it yet.
    EXPECT_TRUE(rec.Voorkeur.SjablonenMap.Leeg());
  }
  fs::current_path(was);
}

// Sizes on both sides of every boundary of the upgrade table.
TEST_F(ConfiguratieBestand, OlderFilesGetTheStepsOfTheirSize) {
  struct Case {
    uint64_t grootte;
    unsigned stappen;
  };
  // The cases come in pairs around a boundary: the last file size that still needs a step and the
  // first that doesn't. A file of 10587 bytes gets C, D and E, one of 10588 only D and E. From
  // 10624 bytes on no step is due, although the record may still be shorter than a full one.
  const unsigned ABCDE = kStapA | kStapB | kStapC | kStapD | kStapE;
  const Case cases[] = {
      {24, ABCDE},
      {9847, ABCDE},
      {9848, ABCDE & ~kStapA},
      {10567, ABCDE & ~kStapA},
      {10568, kStapC | kStapD | kStapE},
      {10587, kStapC | kStapD | kStapE},
      {10588, kStapD | kStapE},
      {10607, kStapD | kStapE},
      {10608, kStapE},
      {10623, kStapE},
      {10624, 0},
      {10896, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.grootte) + " bytes");
    EXPECT_EQ(UpgradeStappenVoorGrootte(c.grootte), c.stappen);

    // The old record: 0x11 everywhere, photo sizes in tenths.
    std::vector<uint8_t> record(c.grootte - 24, 0x11);
    // Writes the value only if all four bytes fit, because the smallest file here has no record at
    // all after its first 24 bytes.
    const auto zet32 = [&](size_t off, uint32_t w) {
      if (off + 4 > record.size()) return;
      for (int i = 0; i < 4; ++i) record[off + i] = static_cast<uint8_t>(w >> (8 * i));
    };
    // 95 and 100 show that step B cuts off instead of rounding: 95 tenths become 9, 100 tenths
    // become 10. Files that skip step B must keep 95 and 100 as they are.
    zet32(7156, 95);
    zet32(7160, 100);
    SchrijfBestand(pad, Bestand(0, record));
    NepVenster v;
    CONFIGURATIE_REC rec{};
    const auto uitkomst = LoadConfiguratie(rec, pad, omgeving, v);
    EXPECT_FALSE(uitkomst.nieuw);
    EXPECT_EQ(uitkomst.stappen, c.stappen);
    // The file is written back only when a step ran. A file without steps keeps its own size, even
    // if it is shorter than a full one, as with 10624 bytes.
    EXPECT_EQ(uitkomst.herschreven, c.stappen != 0);
    EXPECT_EQ(LeesBestand(pad).size(), c.stappen != 0 ? 10896u : c.grootte);
    const VOORKEUR_REC& p = rec.Voorkeur;

    // Comparing the test result with the step bit checks both directions: step A must set this
    // colour, and without step A the field must hold something else. The checks for steps C and D
    // below work the same way.
    EXPECT_EQ(p.KleurInvoer == 0x80000005u, (c.stappen & kStapA) != 0);
    if (c.stappen & kStapA) {
      EXPECT_EQ(p.Reserve9728, 3);
      EXPECT_EQ(VeldTekst(p.TekstNietPubliek), "Niet publiek");
    }
    // The two photo fields fill record bytes 7156 to 7163. The empty record of the 24-byte file
    // doesn't reach them, so there the converted values are not checked.
    const bool foto_in_bestand = record.size() >= 7164;
    if (c.stappen & kStapB) {
      // Tenths become whole em; emptied templates get the current paths.
      if (foto_in_bestand) {
        EXPECT_EQ(p.FotoBreedte, 9);
        EXPECT_EQ(p.FotoHoogte, 10);
      }
      EXPECT_EQ(p.Reserve9896, 1000);
      // Only bits 1 to 5 are compared. 0x28 means that bits 3 and 5 are set and bits 1, 2 and 4
      // are clear; the bits outside the mask may have any value.
      EXPECT_EQ(p.Vlaggen9929 & 0x3E, 0x28);
      EXPECT_EQ(p.SjabloonNageslacht.Pad(),
                "/opt/helmrod/data/Helmrod sjablonen/Helmrod rapporten/Parenteel.hsj");
      EXPECT_EQ(p.PluginVenster[3], 450);
    } else {
      EXPECT_EQ(p.FotoBreedte, 95);
      EXPECT_EQ(p.FotoHoogte, 100);
    }
    EXPECT_EQ(p.KolombreedteFeiten2 == 100, (c.stappen & kStapC) != 0);
    EXPECT_EQ(p.TekstKwartierHerhaling == 0, (c.stappen & kStapD) != 0);
    if (c.stappen & kStapE) {
      EXPECT_EQ(p.Lettergrootte, 8);
      EXPECT_EQ(p.MinimaleBetrouwbaarheid, 10);
      EXPECT_EQ(p.MatchFoutcode, 200);
      EXPECT_EQ(p.MatchType(), 0);
      EXPECT_EQ(VeldTekst(p.TovanUrl), kStandaardTovanUrl);
      EXPECT_TRUE(p.MyHeritageDirect());
      EXPECT_FALSE(p.NieuweVersieGetoond());
    }
    if (c.grootte == 10624) {
      // The fields from record offset 10600 on were not in the file.
      EXPECT_EQ(VeldTekst(p.TovanUrl), "");
      EXPECT_EQ(p.MinimaleBetrouwbaarheid, 0);
      EXPECT_EQ(p.MatchFoutcode, 0);
    }
    // Steps C and E each end with the column defaults.
    EXPECT_EQ(v.kolommen, ((c.stappen & kStapC) ? 1 : 0) + ((c.stappen & kStapE) ? 1 : 0));
    if (v.kolommen > 0) {
      EXPECT_EQ(p.KolomVolgorde[1], 18);
    }
    EXPECT_EQ(p.Samenhang[0], '\0');

    // What was written is the upgraded record, read back without steps.
    if (c.stappen != 0) {
      CONFIGURATIE_REC terug{};
      // A second load must find nothing left to do. If step B ran again, the photo width that is
      // now 9 would be taken for tenths and shrink once more.
      EXPECT_EQ(LoadConfiguratie(terug, pad, omgeving, v).stappen, 0u);
      EXPECT_EQ(Encode(terug), Encode(rec));
    }
  }
}

// The steps must run in order. D leaves the font size at 0 and E then sets 8; the other way round
// the user would end up with size 0. Each size in the table above that needs D needs E as well.
TEST_F(ConfiguratieBestand, StepDClearsTheFontSizeThatStepESets) {
  CONFIGURATIE_REC rec{};
  rec.Voorkeur.Lettergrootte = 12;
  PasUpgradeToe(rec, kStapD, venster);
  EXPECT_EQ(rec.Voorkeur.Lettergrootte, 0);
  PasUpgradeToe(rec, kStapE, venster);
  EXPECT_EQ(rec.Voorkeur.Lettergrootte, 8);
}

// Collects the log lines so that a test can search them afterwards.
class Logvanger : public LogSink {
 public:
  void LogTekst(const std::string& text) override { regels.push_back(text); }
  std::vector<std::string> regels;
};

TEST_F(ConfiguratieBestand, DamagedFilesLoadAsDefaultsWithALogLine) {
  std::vector<uint8_t> volledig(kConfiguratieGrootte, 0x11);
  struct Case {
    const char* naam;
    std::vector<uint8_t> bytes;
  };
  // Each case spoils one thing. With status 1 the size is right but the status alone makes the
  // file unusable. The status 7 file has 9848 bytes, a size that would otherwise get upgrade steps
  // B to E, so the status must win over the upgrade. 23 bytes is one short of what comes before a
  // record.
  const Case cases[] = {
      {"status 1, full size", Bestand(1, volledig)},
      {"status 7, older size", Bestand(7, std::vector<uint8_t>(9824, 0x11))},
      {"23 bytes", std::vector<uint8_t>(23, 0)},
      {"empty", {}},
  };
  Logvanger log;
  const bool debug = DebugModus;
  DebugModus = true;
  ProgrammaLog().SetVensterSink(&log);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.naam);
    log.regels.clear();
    SchrijfBestand(pad, c.bytes);
    CONFIGURATIE_REC rec{};
    // Starts from a record full of rubbish, so that the comparison below fails if the defaults
    // leave even one byte of the caller's old content in place.
    std::memset(&rec, 0x5A, sizeof rec);
    const auto uitkomst = LoadConfiguratie(rec, pad, omgeving, venster);
    EXPECT_TRUE(uitkomst.nieuw);
    EXPECT_TRUE(uitkomst.herschreven);
    VerwachtRecord(Encode(rec), Standaard());
    const auto bestand = LeesBestand(pad);
    ASSERT_EQ(bestand.size(), 10896u);
    VerwachtRecord(std::vector<uint8_t>(bestand.begin() + 24, bestand.end()), Standaard());
    // Other lines may be logged as well; it is enough that one line holds both words.
    bool gelogd = false;
    for (const auto& r : log.regels)
      gelogd = gelogd || (r.find("standaardinstellingen") != std::string::npos &&
                          r.find("stamboomconfiguratie") != std::string::npos);
    EXPECT_TRUE(gelogd);
  }
  ProgrammaLog().SetVensterSink(nullptr);
  DebugModus = debug;
}

TEST_F(ConfiguratieBestand, LongerFileGivesOnlyTheRecordBytes) {
  std::vector<uint8_t> bytes = Bestand(0, std::vector<uint8_t>(kConfiguratieGrootte, 0x11));
  bytes.resize(20000, 0xEE);  // what a newer version keeps after the record
  SchrijfBestand(pad, bytes);
  CONFIGURATIE_REC rec{};
  const auto uitkomst = LoadConfiguratie(rec, pad, omgeving, venster);
  EXPECT_FALSE(uitkomst.nieuw);
  EXPECT_EQ(uitkomst.stappen, 0u);
  EXPECT_FALSE(uitkomst.herschreven);
  // The file isn't cut back to the known length. The 9104 bytes after the first 10896 must survive
  // loading, or opening the file here would destroy them.
  EXPECT_EQ(LeesBestand(pad), bytes);

  std::vector<uint8_t> verwacht(kConfiguratieGrootte, 0x11);
  // The filler 0x11 runs through to the end of each text field, which leaves the text without a
  // terminator. Loading sets the last byte of such a field to 0, so the expected record gets the
  // same byte.
  for (const auto& v : ConfiguratieVelden())
    if (v.soort == ConfiguratieVeld::Soort::Tekst) verwacht[v.offset + v.grootte - 1] = 0;
  verwacht[585] = 0;  // Samenhang is emptied at every load
  VerwachtRecord(Encode(rec), verwacht);
}

TEST_F(ConfiguratieBestand, CompletionsReplaceEmptyAndStandardEntries) {
  const std::string rapporten = "/opt/helmrod/data/Helmrod sjablonen/Helmrod rapporten/";
  CONFIGURATIE_REC rec{};
  VOORKEUR_REC& v = rec.Voorkeur;
  // A template path with "Standaard" in it counts as a standard entry and is replaced by the
  // current path, even though it isn't empty. The match is case-sensitive, and a path of the
  // user's own stays.
  ZetVeldPad(v.SjabloonNageslacht, "/home/a/Standaard sjablonen/Parenteel.hsj");
  ZetVeldPad(v.SjabloonVoorgeslacht, "/home/a/eigen/Kwartierstaat.hsj");
  ZetVeldPad(v.SjabloonPersoonskaart, "/home/a/standaard/Persoonskaart.hsj");  // lower case stays
  ZetVeldPad(v.SjablonenMap, "/home/a/sjablonen");
  // Set while the font name is left empty: completion looks at each field by itself, so the name
  // becomes Verdana and the size stays 12. In the empty record further down the size becomes 10.
  v.RapportLettergrootte = 12;
  VulConfiguratieAan(rec, omgeving);

  EXPECT_EQ(v.SjabloonNageslacht.Pad(), rapporten + "Parenteel.hsj");
  EXPECT_EQ(v.SjabloonVoorgeslacht.Pad(), "/home/a/eigen/Kwartierstaat.hsj");
  EXPECT_EQ(v.SjabloonPersoonskaart.Pad(), "/home/a/standaard/Persoonskaart.hsj");
  EXPECT_EQ(v.SjablonenMap.Pad(), "/home/a/sjablonen");
  EXPECT_EQ(VeldTekst(v.RapportLettertype), "Verdana");
  EXPECT_EQ(v.RapportLettergrootte, 12);
  // An empty report folder becomes the temporary folder here, whereas a new settings file gets
  // Rapportuitvoer under the documents folder. SjablonenMap differs in the same way: Helmrod
  // sjablonen here, Invoegtoepassingen in a new file.
  EXPECT_EQ(v.RapportMap.Pad(), "/tmp/helmrod-tmp");
  // The graphic templates get the very names the defaults use.
  EXPECT_EQ(v.SjabloonVoorgeslachtGrafisch.Pad(),
            "/opt/helmrod/data/Helmrod sjablonen/Grafische rapporten/Kwartierstaat (Grafisch).hsj");
  EXPECT_EQ(v.SjabloonNageslachtGrafisch.Pad(),
            "/opt/helmrod/data/Helmrod sjablonen/Grafische rapporten/Parenteel (Grafisch).hsj");

  CONFIGURATIE_REC leeg{};
  VulConfiguratieAan(leeg, omgeving);
  EXPECT_EQ(leeg.Voorkeur.SjablonenMap.Pad(), "/opt/helmrod/data/Helmrod sjablonen/");
  EXPECT_EQ(leeg.Voorkeur.RapportLettergrootte, 10);
}

// Earlier versions stored folders as their UTF-8 bytes; such a field reads
// as the path it was, and the completion after loading stores it again in
// the form of every other folder. Real Windows-1252 names stay as they are.
TEST_F(ConfiguratieBestand, FoldersStoredAsUtf8BytesAreRepairedOnLoading) {
  // The bytes in the field before completion, the bytes after it, and the UTF-8 path that Pad()
  // gives. Valid UTF-8 is converted to Windows-1252 if every letter exists there, so C3 AB becomes
  // EB. If a letter doesn't, as with C5 82, the UTF-8 stays and is marked by 1E in front and 1F
  // behind. A lone EB or C3 isn't valid UTF-8, so it is read as Windows-1252 and left alone.
  struct Geval {
    const char* was;
    const char* wordt;
    const char* opSchijf;
  };
  const Geval gevallen[] = {
      {"/home/zo\xC3\xAB/Helmrod/Veiligheidskopie\xC3\xABn/",
       "/home/zo\xEB/Helmrod/Veiligheidskopie\xEBn/",
       "/home/zo\xC3\xAB/Helmrod/Veiligheidskopie\xC3\xABn/"},
      {"/home/a/Veiligheidskopie\xEBn/", "/home/a/Veiligheidskopie\xEBn/",
       "/home/a/Veiligheidskopie\xC3\xABn/"},
      {"/home/a/Veiligheidskopie\xC3n/", "/home/a/Veiligheidskopie\xC3n/",  // no UTF-8
       "/home/a/Veiligheidskopie\xC3\x83n/"},
      {"/home/a/\xE2\x82\xAC/", "/home/a/\x80/", "/home/a/\xE2\x82\xAC/"},  // the euro sign
      {"/home/a/\xC5\x82/", "\x1E/home/a/\xC5\x82/\x1F",
       "/home/a/\xC5\x82/"},  // no Windows-1252 letter
      {"/home/a/kopie/", "/home/a/kopie/", "/home/a/kopie/"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.was);
    CONFIGURATIE_REC rec{};
    VOORKEUR_REC& v = rec.Voorkeur;
    fixtures::ZetVeldBytes(v.MapVeiligheidskopie, g.was);
    fixtures::ZetVeldBytes(v.SjablonenMap, g.was);
    fixtures::ZetVeldBytes(v.GedcomExportMap, g.was);
    fixtures::ZetVeldBytes(rec.LaatsteBestand, std::string(g.was) + "Fam.hrdf");
    // Already right before the completion: reading recognises the old form by itself. Completion
    // changes the stored bytes, not the path they stand for, so the same check is repeated after
    // it.
    EXPECT_EQ(v.GedcomExportMap.Pad(), g.opSchijf);
    VulConfiguratieAan(rec, omgeving);
    EXPECT_EQ(fixtures::VeldBytes(v.MapVeiligheidskopie), g.wordt);
    EXPECT_EQ(fixtures::VeldBytes(v.SjablonenMap), g.wordt);
    EXPECT_EQ(fixtures::VeldBytes(v.GedcomExportMap), g.wordt);
    EXPECT_EQ(v.GedcomExportMap.Pad(), g.opSchijf);
    EXPECT_EQ(rec.LaatsteBestand.Pad(), std::string(g.opSchijf) + "Fam.hrdf");
  }
}

// A documents folder with letters Windows-1252 lacks: the data folders are
// stored as they are on disk, in the marked form of a path, and read so
// again from the file.
TEST_F(ConfiguratieBestand, DataFoldersWithLettersOutsideWindows1252StayTheFoldersOnDisk) {
  omgeving.documenten_map = dir.File("\xC5\x81ukasz");
  CONFIGURATIE_REC rec{};
  LoadConfiguratie(rec, pad, omgeving, venster);
  CONFIGURATIE_REC opnieuw{};
  LoadConfiguratie(opnieuw, pad, omgeving, venster);
  struct Geval {
    // A pointer to member, so that one loop can check the same three things for different fields
    // in both records.
    PadVeld<260> VOORKEUR_REC::*veld;
    const char* map;
  };
  const Geval gevallen[] = {{&VOORKEUR_REC::SjablonenMap, "Invoegtoepassingen"},
                            {&VOORKEUR_REC::RapportMap, "Rapportuitvoer"},
                            {&VOORKEUR_REC::MapVeiligheidskopie, "Veiligheidskopie\xC3\xABn"}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.map);
    EXPECT_EQ(fixtures::VeldBytes(rec.Voorkeur.*g.veld), "\x1E" + Data(g.map) + "\x1F");
    // Compares the field as read from the file with the field as first filled in, so the marks
    // must survive both encoding and decoding.
    EXPECT_EQ(fixtures::VeldBytes(opnieuw.Voorkeur.*g.veld),
              fixtures::VeldBytes(rec.Voorkeur.*g.veld));
    EXPECT_EQ((opnieuw.Voorkeur.*g.veld).Pad(), Data(g.map));
    EXPECT_TRUE(fs::is_directory(Data(g.map)));
  }
}

// A folder that cannot be made and a settings file that cannot be written
// are named in the message as they are on disk, in any script.
TEST_F(ConfiguratieBestand, AFolderOrFileThatFailsIsNamedAsItIsOnDisk) {
  const std::string russisch =
      "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B";
  // Runs the action and returns its message. The text for "no exception" can't equal an expected
  // message, so a missing error shows up as an ordinary difference.
  const auto melding = [](const std::function<void()>& doe) {
    try {
      doe();
    } catch (const Exception& e) {
      return e.Message();
    }
    return std::string("(geen fout)");
  };
  // A file where the documents folder should go; a relative folder.
  SchrijfBestand(dir.File(russisch), {'x'});
  for (const std::string& map : {dir.File(russisch), russisch}) {
    omgeving.documenten_map = map;
    // An absolute folder gets as far as creating the first data folder, and that one is named. A
    // relative folder is refused beforehand and is named itself.
    const std::string gemeld = map.front() == '/' ? map + "/Helmrod/Invoegtoepassingen" : map;
    CONFIGURATIE_REC rec{};
    EXPECT_EQ(melding([&] { LoadConfiguratie(rec, pad, omgeving, venster); }),
              "Padnaam onjuist: \x1E" + gemeld + "\x1F");
  }
  // A settings file in a folder named in Japanese that the disk refuses,
  // with what failed and the system's reason.
  const std::string bestand = dir.File("\xE6\x97\xA5\xE6\x9C\xAC/helmrod.cfg");
  CONFIGURATIE_REC rec{};
  const std::string kop =
      "Kan stamboomconfiguratie niet opslaan in \x1E" + bestand + "\x1F\r\n\r\n";
  // Saving writes a side file ending in .nieuw~ first and then renames it over the settings file.
  // A failed rename is therefore reported with the final name and a failed write with the side
  // file's name. The last argument is the system error, whose Dutch text ends the message.
  platform::InjectFault(platform::FaultOp::Rename, "helmrod.cfg", 1, ENOSPC);
  EXPECT_EQ(melding([&] { SchrijfConfiguratie(rec, bestand); }),
            kop + "Kan het bestand niet vervangen: \x1E" + bestand +
                "\x1F (Geen ruimte meer op de schijf)");
  platform::InjectFault(platform::FaultOp::Write, "helmrod.cfg", 1, EACCES);
  EXPECT_EQ(melding([&] { SchrijfConfiguratie(rec, bestand); }),
            kop + "Kan niet schrijven naar \x1E" + bestand + ".nieuw~\x1F (Geen toegang)");
  platform::ClearFaults();
}

TEST_F(ConfiguratieBestand, ColumnDefaultsFollowTheMatchingState) {
  CONFIGURATIE_REC rec{};
  // 9 is not a default sort key, so it shows which of the keys the function writes.
  for (int i = 0; i < 19; ++i) rec.Voorkeur.Sorteersleutels[i] = 9;
  SchrijfStandaardKolommen(rec, true);
  EXPECT_EQ(rec.Voorkeur.KolomBreedte[18], 0);
  EXPECT_EQ(rec.Voorkeur.KolomBreedteBewaard[18], 0);
  EXPECT_EQ(rec.Voorkeur.KolomZichtbaar[18], 0);
  EXPECT_EQ(rec.Voorkeur.KolomVolgorde[1], 18);  // the order does not change
  // Only the first three sort keys are written.
  EXPECT_EQ((std::vector<int32_t>(rec.Voorkeur.Sorteersleutels, rec.Voorkeur.Sorteersleutels + 5)),
            (std::vector<int32_t>{2, 3, 0, 9, 9}));
}

TEST_F(ConfiguratieBestand, FailedWriteLeavesTheOldFileWhole) {
  CONFIGURATIE_REC rec{};
  LoadConfiguratie(rec, pad, omgeving, venster);
  const auto oud = LeesBestand(pad);
  rec.Voorkeur.KGeslachten = 42;
  // The two faults hit both halves of a save: while the side file is being filled, and when it is
  // complete but not yet in place. In both cases the old settings must remain byte for byte and
  // the side file must be gone.
  for (platform::FaultOp op : {platform::FaultOp::Write, platform::FaultOp::Rename}) {
    platform::InjectFault(op, "helmrod.cfg");
    EXPECT_THROW(SchrijfConfiguratie(rec, pad), Exception);
    platform::ClearFaults();
    EXPECT_EQ(LeesBestand(pad), oud);
    EXPECT_FALSE(fs::exists(pad + ".nieuw~"));
  }
  SchrijfConfiguratie(rec, pad);
  // KGeslachten lies at record offset 268, after the 24 bytes in front of the record. This is its
  // lowest byte, which is enough for 42; the file held 3 there before.
  EXPECT_EQ(LeesBestand(pad)[24 + 268], 42);
}

// The layout save and ResetConfigFile work on the real settings file, which
// lies in the XDG config folder.
class ConfiguratieGlobaal : public ConfiguratieBestand {
 protected:
  ConfiguratieGlobaal() {
    const char* oud = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // the setenv below.
    if (oud) oude_config_ = oud;
    // Kept apart from the value, so that a variable that was not set is removed again afterwards
    // instead of being left behind as an empty one.
    had_config_ = oud != nullptr;
    setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
    bewaard_ = Configuratie;
  }
  ~ConfiguratieGlobaal() override {
    if (had_config_)
      setenv("XDG_CONFIG_HOME", oude_config_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    Configuratie = bewaard_;
  }

 private:
  std::string oude_config_;
  bool had_config_ = false;
  CONFIGURATIE_REC bewaard_;
};

TEST_F(ConfiguratieGlobaal, SettingsFileLivesInTheConfigFolder) {
  EXPECT_EQ(ConfiguratieBestandsnaam(), dir.File("xdg") + "/helmrod/helmrod.cfg");
  Configuratie = CONFIGURATIE_REC{};
  Configuratie.StamboomTeller = 77;
  ResetConfigFile();
  const auto bestand = LeesBestand(ConfiguratieBestandsnaam());
  ASSERT_EQ(bestand.size(), 10896u);
  // Record offset 260 holds StamboomTeller. Finding 77 and not the default 1 shows that
  // ResetConfigFile writes the global record as it stands.
  EXPECT_EQ(bestand[24 + 260], 77);
}

TEST_F(ConfiguratieGlobaal, LayoutSaveStoresTheWindowAndKeepsTheRecordWhenItFails) {
  Configuratie = CONFIGURATIE_REC{};
  // A value that only a successful save may clear: it must still be there after the failed save
  // and be 0 after the second one.
  Configuratie.Voorkeur.Reserve6109 = 5;
  HoofdvensterLayout l;
  l.venster[0] = 11;
  l.venster[3] = 1024;
  l.hoofd_tab_positie = 2;
  l.tb_zoek[0] = 700;
  l.zichtbare_werkbalken = 0x7F;
  l.tb_zoek_zichtbaar = true;
  l.vensterlijst_open = true;
  l.kolommen_feiten[2] = 120;

  const auto voor = Encode(Configuratie);
  platform::InjectFault(platform::FaultOp::Write, "helmrod.cfg");
  EXPECT_THROW(SaveLayout(l), Exception);
  platform::ClearFaults();
  // A failed save must not leave the new layout in memory, or the running program and the file
  // would disagree. The global record may take the layout only once the file has been written.
  EXPECT_EQ(Encode(Configuratie), voor);
  EXPECT_FALSE(fs::exists(ConfiguratieBestandsnaam()));

  SaveLayout(l);
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  EXPECT_EQ(v.VensterPositie[0], 11);
  EXPECT_EQ(v.VensterPositie[3], 1024);
  EXPECT_EQ(v.HoofdTabPositie, 2);
  EXPECT_EQ(v.PositieTBZoek[0], 700);
  EXPECT_EQ(v.ZichtbareWerkbalken, 0x7F);
  EXPECT_TRUE(v.TBZoekZichtbaar());
  EXPECT_TRUE(v.VensterlijstOpen());
  EXPECT_EQ(v.KolombreedteFeiten2, 120);
  EXPECT_EQ(v.Reserve6109, 0);
  const auto bestand = LeesBestand(ConfiguratieBestandsnaam());
  ASSERT_EQ(bestand.size(), 10896u);
  EXPECT_EQ(std::vector<uint8_t>(bestand.begin() + 24, bestand.end()), Encode(Configuratie));
}

}  // namespace
