// The refusal of an add-on whose folder is taken names that folder as it is
// on disk, also where Windows-1252 lacks its letters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "plugins/plugin_keuzes.h"

namespace {

TEST(PluginMapTekst, ARefusalNamesTheTakenFolderAsOnDisk) {
  fixtures::TempDir tmp;
  // "Łódź 日本" in UTF-8.
  const std::string sj = tmp.File(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC");
  std::filesystem::create_directories(sj + "/Bezet");
  Plugin p("", "");
  ASSERT_TRUE(Plugin::Parse(p, {"pluginname=Bezet", "version=1"}));
  const PluginOordeel o = CheckCompatible(p, {}, sj, HrdVersion(4, 2, 0, 0));
  EXPECT_FALSE(o.ok);
  const std::string getoond = platform::MessageTextToUtf8(o.melding);
  EXPECT_NE(getoond.find("De map " + sj + "/Bezet is in gebruik"), std::string::npos) << getoond;
}

}  // namespace
