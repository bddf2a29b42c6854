#include "test_home.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/folders.h"

namespace {

struct RealFolders {
  std::string home, config, data, cache, documents;
};

RealFolders& Real() {
  static RealFolders real;
  return real;
}

}  // namespace

TestHome::TestHome() {
  // Read with the program's own rules, before they are pointed elsewhere.
  Real() = {platform::HomeFolder(), platform::UserConfigFolder(), platform::UserDataFolder(),
            platform::UserCacheFolder(), platform::DocumentsFolder()};

  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {
      {"HOME", "home"},
      {"XDG_CONFIG_HOME", "config"},
      {"XDG_DATA_HOME", "data"},
      {"XDG_CACHE_HOME", "cache"},
      {"XDG_STATE_HOME", "state"},
      {"XDG_RUNTIME_DIR", "runtime"},
      // Temporary files too: a name that another user's run left in the
      // shared temporary folder cannot be replaced.
      {"TMPDIR", "tmp"},
  };
  for (const auto& f : folders) {
    const std::filesystem::path path = scratch_.Path() / f.folder;
    std::filesystem::create_directories(path);
    setenv(f.variable, path.c_str(), 1);
  }
  // The runtime folder must be private to the user, or Qt refuses it.
  ::chmod((scratch_.Path() / "runtime").c_str(), 0700);
  // A documents folder given by the environment would lead out of the home
  // folder; without it the documents folder lies in the scratch home.
  unsetenv("XDG_DOCUMENTS_DIR");
}

TestHome::~TestHome() = default;

const std::string& TestHome::RealHome() { return Real().home; }
const std::string& TestHome::RealConfigFolder() { return Real().config; }
const std::string& TestHome::RealDataFolder() { return Real().data; }
const std::string& TestHome::RealCacheFolder() { return Real().cache; }
const std::string& TestHome::RealDocumentsFolder() { return Real().documents; }
