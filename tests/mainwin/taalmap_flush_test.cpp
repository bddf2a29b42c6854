// A delivered language file that cannot be renamed into the template
// folder (another file system) is copied: the delivered file may go only
// once the copy and its name are on the disk, or a power cut loses both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/temp_dir.h"
#include "mainwin/bestand_openen.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"

namespace {

namespace fs = std::filesystem;
using platform::FileStep;

TEST(TaalmapFlush, ACopiedFileIsOnTheDiskBeforeTheDeliveredOneGoes) {
  fixtures::TempDir map;
  const std::string bron = map.File("bron");
  const std::string doel = map.File("doel");
  fs::create_directories(bron);
  fs::create_directories(doel);
  std::ofstream(bron + "/english.atr") << "nieuw";
  platform::InjectFault(platform::FaultOp::Rename, "english.atr");
  platform::StartFileRecord();
  EXPECT_TRUE(VoegMapSamen(bron, doel));
  const auto record = platform::StopFileRecord();
  platform::ClearFaults();
  EXPECT_FALSE(fs::exists(bron + "/english.atr"));
  std::string tekst;
  std::ifstream(doel + "/english.atr") >> tekst;
  EXPECT_EQ(tekst, "nieuw");

  bool kopieVast = false;
  bool naamVast = false;
  bool weg = false;
  for (const auto& e : record) {
    const std::string pad = fs::path(e.path).lexically_normal().string();
    if (e.step == FileStep::Flush && pad == doel + "/english.atr") kopieVast = true;
    if (e.step == FileStep::FolderFlush && fs::path(pad) == fs::path(doel)) naamVast = true;
    if (e.step == FileStep::Remove && pad == bron + "/english.atr") {
      weg = true;
      EXPECT_TRUE(kopieVast) << "removed before the copy was flushed";
      EXPECT_TRUE(naamVast) << "removed before the copy's folder was flushed";
    }
  }
  EXPECT_TRUE(weg);
}

}  // namespace
