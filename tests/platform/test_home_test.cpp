// The engine tests run in a home folder of their own, as the window tests do:
// HOME and every XDG folder lie in one scratch folder, apart from the user's.
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/folders.h"

namespace fs = std::filesystem;

namespace {

TEST(TestHomeTest, EveryFolderOfTheRunLiesInItsScratchFolder) {
  const fs::path home = platform::HomeFolder();
  EXPECT_NE(home.string(), TestHome::RealHome());
  const fs::path kras = home.parent_path();
  for (const char* variabele : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
    const char* waarde = std::getenv(variabele);
    ASSERT_NE(waarde, nullptr) << variabele;
    EXPECT_EQ(fs::path(waarde).parent_path(), kras) << variabele;
    EXPECT_TRUE(fs::is_directory(waarde)) << variabele;
  }
  EXPECT_EQ(fs::status(std::getenv("XDG_RUNTIME_DIR")).permissions() & fs::perms::all,
            fs::perms::owner_all);
  EXPECT_EQ(fs::path(platform::DocumentsFolder()), home);
}

}  // namespace
