// The bounds of a run on its output: a text held in memory and the files
// written to disk stop the run with a line that says which, through the
// harness; the command-line runner reads the program's settings file or the
// one it is given, and writes none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/proces_uitvoer.h"
#include "fixtures/temp_dir.h"
#include "settings/configuratie.h"
#include "sjabloon_proef.h"

namespace {

namespace fs = std::filesystem;
constexpr int64_t kMiB = 1024 * 1024;

TEST(UitvoerGrens, ARunStopsWhenItsOutputInMemoryOrOnDiskPassesItsBound) {
  const struct {
    const char* naam;
    const char* sjabloon;
    int64_t geheugen;
    int64_t schijf;
    const char* melding;
  } kGevallen[] = {
      {"a page built in memory without end",
       "_FILENAME(\"a.txt\")_WRITBEGI\n_LOOPBEGI\nnog een regel van de pagina\n_LOOPEND\n"
       "_WRITEND\n",
       kMiB, 0, "\nHet sjabloon is gestopt na 1 MB uitvoer in het geheugen\n"},
      {"a file written without end",
       "_FILENAME(\"a.txt\")_SJABFOR _LIST(_PERS)\n_LOOPBEGI\nnog een regel van het bestand\n"
       "_LOOPEND\n_LISTEND _SJABEFOR\n",
       0, 3 * kMiB / 2, "\nHet sjabloon is gestopt na 1,5 MB uitvoer op schijf\n"},
  };
  for (const auto& g : kGevallen) {
    sjabloon_proef::Proef proef;
    proef.res.uitvoer_type = "TXT";
    proef.res.max_geheugen = g.geheugen;
    proef.res.max_schijf = g.schijf;
    const HarnasUitkomst u = proef.Draai(g.sjabloon);
    EXPECT_EQ(u.status, SjabloonStatus::kGestopt) << g.naam;
    const std::string melding = g.melding;
    ASSERT_GE(u.log.size(), melding.size()) << g.naam << ": " << u.log.substr(0, 200);
    EXPECT_EQ(u.log.substr(u.log.size() - melding.size()), melding) << g.naam;
    // Nothing on disk grew far past the bound, and no half page was written.
    std::error_code fout;
    for (const auto& e : fs::recursive_directory_iterator(proef.res.data_map, fout)) {
      if (e.is_regular_file()) EXPECT_LT(e.file_size(), 2u * kMiB) << g.naam;
    }
  }
}

// The runner as a process: the preferences are those of the settings file
// the program uses, or of the file named; a named file that cannot be read
// stops it before anything is written.
TEST(SjabloonRunner, ReadsTheProgramsSettingsOrTheFileNamed) {
  fixtures::TempDir map;
  const std::string sjabloon = map.File("proef.hsj");
  sjabloon_proef::SchrijfBestand(sjabloon, "[_PREFFONTSIZE]");
  const auto draai = [&](const std::string& instellingen, std::string& log) {
    const std::string switch_ =
        instellingen.empty() ? "" : "--instellingen '" + instellingen + "' ";
    return fixtures::DraaiOpdracht(std::string(HELMROD_BINARY_DIR) + "/sjabloon_run " + switch_ +
                                       "'" + sjabloon + "' '" + map.File("uit") +
                                       "' TXT 2>/dev/null",
                                   log);
  };
  std::string log;
  EXPECT_EQ(draai(map.File("ontbreekt.cfg"), log), 1);
  EXPECT_EQ(log, "");
  EXPECT_FALSE(fs::exists(map.File("uit")));

  CONFIGURATIE_REC rec{};
  rec.Voorkeur.RapportLettergrootte = 13;
  SchrijfConfiguratie(rec, map.File("eigen.cfg"));
  log.clear();
  EXPECT_EQ(draai(map.File("eigen.cfg"), log), 0);
  EXPECT_EQ(log, "[13]");

  const std::string programma = ConfiguratieBestandsnaam();
  ASSERT_FALSE(fs::exists(programma));
  rec.Voorkeur.RapportLettergrootte = 17;
  SchrijfConfiguratie(rec, programma);
  const auto voor = fs::last_write_time(programma);
  log.clear();
  EXPECT_EQ(draai("", log), 0);
  EXPECT_EQ(log, "[17]");
  EXPECT_EQ(fs::last_write_time(programma), voor);
  fs::remove(programma);
}

}  // namespace
