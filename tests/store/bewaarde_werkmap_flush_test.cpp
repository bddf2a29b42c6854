// A kept work folder that cannot be loaded is moved aside under a dated
// name, which the message tells the user: that name must outlast a power
// cut, also when the open that follows never gets as far as its own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_io_observer.h"
#include "store/file_record_check.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using file_record::MapVan;
using file_record::Schoon;
using open_test::Omgeving;
using platform::FileStep;

TEST(BewaardeWerkmapFlush, TheFolderMovedAsideIsFlushedIntoItsNewName) {
  Omgeving o;
  const std::string pad = open_test::OnlaadbareWerkmap(o, "Groep");
  // The open from the container that follows is refused for want of room.
  platform::InjectDiskFree(1000);
  platform::StartFileRecord();
  Stamboom boom(nullptr, true);
  EXPECT_FALSE(boom.Open(pad));
  const auto record = platform::StopFileRecord();
  platform::ClearDiskFree();

  const auto meldingen = o.Meldingen();
  ASSERT_EQ(meldingen.size(), 2u);
  EXPECT_NE(meldingen[0].find("zijn bewaard in de map"), std::string::npos) << meldingen[0];
  std::string bewaard;
  for (const auto& e : fs::directory_iterator(o.dir.Path())) {
    if (e.path().filename().string().find(".bewaard-") != std::string::npos)
      bewaard = Schoon(e.path().string());
  }
  ASSERT_FALSE(bewaard.empty());
  bool hernoemd = false;
  bool vast = false;
  for (const auto& e : record) {
    if (e.step == FileStep::Rename && Schoon(e.to) == bewaard) hernoemd = true;
    if (hernoemd && e.step == FileStep::FolderFlush && Schoon(e.path) == MapVan(bewaard))
      vast = true;
  }
  EXPECT_TRUE(hernoemd);
  EXPECT_TRUE(vast);
}

}  // namespace
