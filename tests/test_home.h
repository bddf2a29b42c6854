// Each test executable runs with HOME, the XDG folders and TMPDIR in a
// scratch folder of its own, so that nothing a test does (nor what Qt does on
// its behalf: the file dialog's history, QSettings) reaches the user's real
// home folder or a name in the shared temporary folder. The mains make one
// TestHome before anything else runs; it removes the folder with all it holds
// at the end of the run.
#pragma once

#include <string>

#include "fixtures/temp_dir.h"

class TestHome {
 public:
  TestHome();
  ~TestHome();
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  // The user's folders as the process found them, for tests that check that
  // they stay untouched; empty before a TestHome exists.
  static const std::string& RealHome();
  static const std::string& RealConfigFolder();
  static const std::string& RealDataFolder();
  static const std::string& RealCacheFolder();
  static const std::string& RealDocumentsFolder();

  // The scratch folder that stands in for them.
  const std::filesystem::path& Path() const { return scratch_.Path(); }

 private:
  fixtures::TempDir scratch_;
};
