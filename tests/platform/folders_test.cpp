/*
 * Checks how the platform code picks its folders from the environment, from a user-dirs file and
 * from what exists on disk. The fixture points HOME into a scratch folder and unsets the variables
 * that would override it, so each test starts from the defaults and adds one source at a time.
 * Later expectations build on folders, files and variables left by earlier lines, so the order of
 * statements within a test matters.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    // Saves on the first call for a name alone. XDG_CONFIG_HOME is set three times in one test;
    // saving again would record the test's own "/srv/cfg/" as the value to restore.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // An empty string still sets the variable, which differs from nullopt: one test needs
    // XDG_DATA_HOME present but empty.
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.Path() / "home");
    env_.Set("HOME", root_.File("home"));
    for (const char* v :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "TMPDIR"})
      env_.Set(v, std::nullopt);
  }
  std::string Home() const { return root_.File("home"); }

  fixtures::TempDir root_;
  // Declared after root_, so it is destroyed first: the old environment is back before the scratch
  // folder's object goes.
  EnvGuard env_;
};

TEST_F(FoldersTest, DefaultsUnderHomeAndXdgVariablesWin) {
  EXPECT_EQ(platform::UserConfigFolder(), Home() + "/.config");
  EXPECT_EQ(platform::UserDataFolder(), Home() + "/.local/share");
  EXPECT_EQ(platform::UserCacheFolder(), Home() + "/.cache");
  EXPECT_EQ(platform::TempFolder(), "/tmp");
  EXPECT_EQ(platform::ProgramConfigFolder(), Home() + "/.config/helmrod");

  // The trailing slash must be gone from the result, here "/srv/cfg".
  env_.Set("XDG_CONFIG_HOME", "/srv/cfg/");
  env_.Set("XDG_DATA_HOME", "/srv/data");
  env_.Set("XDG_CACHE_HOME", "/srv/cache");
  env_.Set("TMPDIR", "/var/tmp");
  EXPECT_EQ(platform::UserConfigFolder(), "/srv/cfg");
  EXPECT_EQ(platform::ProgramUserDataFolder(), "/srv/data/helmrod");
  EXPECT_EQ(platform::UserCacheFolder(), "/srv/cache");
  EXPECT_EQ(platform::TempFolder(), "/var/tmp");

  // Relative or empty values are invalid under the XDG rules and ignored.
  env_.Set("XDG_CONFIG_HOME", "relative/cfg");
  env_.Set("XDG_DATA_HOME", "");
  EXPECT_EQ(platform::UserConfigFolder(), Home() + "/.config");
  EXPECT_EQ(platform::UserDataFolder(), Home() + "/.local/share");
}

// Home is passed in as "/h", so no environment is involved. An empty result means no usable entry:
// a relative path, or a key that merely begins with the one asked for. With two entries the last
// one wins.
TEST(UserDirsParse, Lines) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documenten\"\n", "/h/Documenten"},
      {"# comment\n  XDG_DOCUMENTS_DIR=\"/data/docs/\"\n", "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/h"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Mijn \\\"stukken\\\"\"\n", "/h/Mijn \"stukken\""},
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", ""},
      {"XDG_DOCUMENTS_DIRX=\"/x\"\nXDG_DESKTOP_DIR=\"/d\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"/first\"\r\nXDG_DOCUMENTS_DIR=\"/second\"\r\n", "/second"},
      {"XDG_DOCUMENTS_DIR=$HOME/plain\n", "/h/plain"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::ParseUserDirsValue(c.text, "XDG_DOCUMENTS_DIR", "/h"), c.want) << c.text;
}

TEST_F(FoldersTest, DocumentsFolderOrder) {
  // Nothing set up: the home folder itself.
  EXPECT_EQ(platform::DocumentsFolder(), Home());
  fs::create_directories(Home() + "/Documents");
  EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Documents");

  fs::create_directories(Home() + "/.config");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next lookup. Stukken is never created, yet it is returned; Documents counted only once it
  // existed.
  std::ofstream(Home() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Stukken\"\n";
  EXPECT_EQ(platform::DocumentsFolder(), Home() + "/Stukken");

  env_.Set("XDG_DOCUMENTS_DIR", "/elders/docs");
  EXPECT_EQ(platform::DocumentsFolder(), "/elders/docs");
}

// Adds candidates from the weakest to the strongest: the source tree, then share/helmrod beside
// bin, then data beside the program. Each must displace the one before it while that still exists.
TEST_F(FoldersTest, ProgramDataFolderPrefersInstalledLayout) {
  const std::string exe = (root_.Path() / "inst" / "bin").string();
  const std::string src = root_.File("src");
  fs::create_directories(exe);
  EXPECT_EQ(platform::FindProgramDataFolder(exe, src), src + "/data");
  fs::create_directories(root_.Path() / "inst" / "share" / "helmrod");
  EXPECT_EQ(platform::FindProgramDataFolder(exe, src), root_.File("inst/share/helmrod"));
  fs::create_directories(root_.Path() / "inst" / "bin" / "data");
  EXPECT_EQ(platform::FindProgramDataFolder(exe, src), exe + "/data");
  // With no program folder the source tree is used, and its trailing slash does not double the
  // separator.
  EXPECT_EQ(platform::FindProgramDataFolder("", src + "/"), src + "/data");
}

TEST(Folders, ExecutableFolderHoldsThisTest) {
  const std::string folder = platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(fs::path(folder) / "platform_tests"));
  // Tests run from the build tree, so the data comes from the source tree.
  EXPECT_EQ(platform::ProgramDataFolder(), std::string(HELMROD_SOURCE_DIR) + "/data");
}

}  // namespace
