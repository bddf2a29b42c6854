// The config folder holds the remembered answers and the client key: it is
// its owner's alone whoever makes it first, under any umask, and so are the
// folders above it that the program makes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures/temp_dir.h"
#include "platform/folders.h"
#include "settings/configuratie.h"

namespace {

mode_t Rechten(const std::string& pad) {
  struct stat st {};
  if (::stat(pad.c_str(), &st) != 0) return 07777;
  return st.st_mode & 07777;
}

TEST(ConfigMap, TheSettingsFileMakesAFolderForItsOwnerAlone) {
  const char* oud = std::getenv("XDG_CONFIG_HOME");
  const std::string bewaard = oud ? oud : "";
  const CONFIGURATIE_REC bewaardRec = Configuratie;
  for (const mode_t masker : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(masker);
    fixtures::TempDir dir;
    const std::string xdg = dir.File("home/.config");
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    const mode_t vorig = ::umask(masker);
    Configuratie = CONFIGURATIE_REC{};
    ResetConfigFile();
    ::umask(vorig);
    EXPECT_TRUE(std::filesystem::exists(ConfiguratieBestandsnaam()));
    EXPECT_EQ(Rechten(platform::ProgramConfigFolder()), 0700u);
    EXPECT_EQ(Rechten(xdg), 0700u);
    // A folder that was there keeps what its owner gave it.
    EXPECT_EQ(Rechten(dir.Path().string()), 0700u);
  }
  if (oud) {
    setenv("XDG_CONFIG_HOME", bewaard.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  Configuratie = bewaardRec;
}

}  // namespace
