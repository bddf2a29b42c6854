// The test run leaves the user's real home folder alone: a window with a
// file dialog writes Qt's dialog history and the program's own files into
// the run's scratch home, never into the folders the process was started with.
#include "test_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/registry.h"
#include "fixtures/temp_dir.h"
#include "platform/folders.h"
#include "ui/registry.h"
#include "ui/select_folder.h"

namespace fs = std::filesystem;

namespace {

// Every file and folder under the given paths, with its size, change time and
// bytes; a path that does not exist gives nothing.
std::map<std::string, std::string> Opname(const std::vector<std::string>& paden) {
  std::map<std::string, std::string> opname;
  auto neem = [&opname](const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return;
    std::ostringstream regel;
    regel << st.st_mode << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
          << st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(p, std::ios::binary);
      regel << '\n' << in.rdbuf();
    }
    opname[p.string()] = regel.str();
  };
  for (const std::string& pad : paden) {
    std::error_code ec;
    neem(pad);
    for (fs::recursive_directory_iterator it(pad, ec), einde; !ec && it != einde; it.increment(ec))
      neem(it->path());
  }
  return opname;
}

TEST(TestHomeTest, AFileDialogLeavesTheRealHomeFolderAlone) {
  ASSERT_FALSE(TestHome::RealHome().empty());
  const std::vector<std::string> echt = {
      TestHome::RealConfigFolder() + "/QtProject.conf", TestHome::RealConfigFolder() + "/helmrod",
      TestHome::RealDataFolder() + "/helmrod",          TestHome::RealCacheFolder() + "/helmrod",
      TestHome::RealDocumentsFolder() + "/Helmrod",
  };
  const auto voor = Opname(echt);

  // The folder dialog keeps its history in Qt's settings when it goes, and
  // the registry keeps a remembered answer.
  const fixtures::TempDir map;
  fs::create_directories(map.Path() / "gekozen");
  std::string folder = map.Path().string();
  QTimer::singleShot(0, [&map] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(QString::fromStdString((map.Path() / "gekozen").string()));
    static_cast<QDialog*>(dialog)->accept();
  });
  ASSERT_TRUE(SelectFolder(nullptr, folder));
  {
    IniRegister reg(IniRegister::StandaardPad());
    ASSERT_TRUE(reg.WriteDword(kDialogsKey, "7", 1));
  }

  // Both landed in the scratch home ...
  const std::string config = platform::UserConfigFolder();
  EXPECT_NE(config, TestHome::RealConfigFolder());
  EXPECT_TRUE(fs::exists(config + "/QtProject.conf"));
  EXPECT_TRUE(fs::exists(config + "/helmrod/registry.ini"));
  // ... and nothing of the real one changed.
  EXPECT_EQ(Opname(echt), voor);
}

}  // namespace
