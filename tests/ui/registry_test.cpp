// The registry file holds the client key of the online matching: from its
// first byte on it is readable by its owner alone, whatever the umask, and
// it stays so when it is written again.
#include "ui/registry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/registry.h"
#include "fixtures/geweigerde_map.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSleutelNaam[] = "MatchClientSleutel";

std::string LeesBestand(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The permission bits of a path; -1 when it is missing.
int Modus(const std::string& pad) {
  struct stat st {};
  if (::lstat(pad.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

// Sets the umask for the life of the object.
class Umask {
 public:
  explicit Umask(mode_t m) : oud_(::umask(m)) {}
  ~Umask() { ::umask(oud_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t oud_;
};

bool Schrijf(const std::string& ini, const std::string& sleutel) {
  IniRegister reg(QString::fromStdString(ini));
  return reg.WriteString(kHelmrodKey, kSleutelNaam, sleutel) && reg.WriteDword(kDialogsKey, "7", 1);
}

std::string Lees(const std::string& ini) {
  IniRegister reg(QString::fromStdString(ini));
  return reg.ReadString(kHelmrodKey, kSleutelNaam).value_or("(geen)");
}

TEST(IniRegisterTest, TheFileIsTheOwnersAloneAndStaysSo) {
  const fixtures::TempDir map;
  const Umask umask(022);
  const std::string folder = map.File("config/helmrod");
  const std::string ini = folder + "/registry.ini";

  ASSERT_TRUE(Schrijf(ini, "sleutel-een"));
  EXPECT_EQ(Modus(ini), 0600);
  EXPECT_EQ(Modus(folder), 0700);
  EXPECT_EQ(Lees(ini), "sleutel-een");

  // Written again, by a new object and by the same one.
  ASSERT_TRUE(Schrijf(ini, "sleutel-twee"));
  EXPECT_EQ(Modus(ini), 0600);
  EXPECT_EQ(Lees(ini), "sleutel-twee");

  // A file an older version left open to others is closed at once.
  ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
  {
    IniRegister reg(QString::fromStdString(ini));
    EXPECT_EQ(Modus(ini), 0600);
    ASSERT_TRUE(reg.WriteString(kHelmrodKey, kSleutelNaam, "sleutel-drie"));
    EXPECT_EQ(Modus(ini), 0600);
  }
  EXPECT_EQ(Lees(ini), "sleutel-drie");
  // Only the file and the lock of its writes stand in the folder.
  for (const auto& e : fs::directory_iterator(folder)) {
    EXPECT_TRUE(e.path().filename() == "registry.ini" || e.path().filename() == "registry.ini.lock")
        << e.path();
  }
}

// A child writes the key with umask 022 and is killed by the system at its
// first write beyond 1 kB: whatever the write left in the folder, finished
// or not, no one but the owner can read it, and a file that was there is
// whole.
TEST(IniRegisterTest, AWriteCutOffHalfwayLeavesNothingOthersCanRead) {
  const std::string sleutel(4096, 'k');
  enum Vooraf { kNiets, kMap, kBestand };
  for (const Vooraf vooraf : {kNiets, kMap, kBestand}) {
    SCOPED_TRACE(vooraf == kNiets ? "the first write"
                 : vooraf == kMap ? "the first write, in a folder others may read"
                                  : "over an existing file");
    const fixtures::TempDir map;
    const std::string folder = map.File("config/helmrod");
    const std::string ini = folder + "/registry.ini";
    if (vooraf == kMap) {
      fs::create_directories(folder);
      ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    if (vooraf == kBestand) {
      const Umask umask(022);
      ASSERT_TRUE(Schrijf(ini, "oud"));
    }
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      ::umask(022);
      const rlimit geenKern{0, 0};
      ::setrlimit(RLIMIT_CORE, &geenKern);
      const rlimit klein{1024, 1024};  // the lock file fits, the key does not
      ::setrlimit(RLIMIT_FSIZE, &klein);
      std::signal(SIGXFSZ, SIG_DFL);
      Schrijf(ini, sleutel);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    // The folder is the owner's alone; in it, the file is private and no
    // file others might read (the lock of the writes) holds the key.
    if (vooraf != kMap) EXPECT_EQ(Modus(folder) & 077, 0) << std::oct << Modus(folder);
    EXPECT_EQ(Modus(ini) & 077, 0) << std::oct << Modus(ini);
    for (const auto& e : fs::directory_iterator(folder)) {
      std::string inhoud;
      if ((Modus(e.path().string()) & 044) == 0 || !platform::ReadWholeFile(e.path(), inhoud)) {
        continue;
      }
      EXPECT_EQ(inhoud.find(sleutel.substr(0, 16)), std::string::npos) << e.path();
    }
    if (vooraf == kBestand) EXPECT_EQ(Lees(ini), "oud");
  }
}

// Every text reads back as it was written, also in a new run: one in
// Windows-1252 as those bytes, one with letters Windows-1252 lacks (a
// language file's name, a path, in the marked form of the program's texts)
// in that marked form, never with "?" in their place. The file holds such
// letters as they are.
TEST(IniRegisterTest, EveryTextReadsBackAsItWasWrittenInAnyScript) {
  fixtures::TempDir map;
  const std::string ini = map.File("registry.ini");
  struct Geval {
    const char* naam;
    std::string waarde;
    const char* opSchijf;  // UTF-8 in the file
  } gevallen[] = {
      {"Frysk", "Frysk", "Frysk"},
      {"Frans",
       "fran\xE7"
       "ais",
       "fran\xC3\xA7"
       "ais"},
      {"Vraag", "???", "???"},
      {"Russisch", "\x1E\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\x1F",
       "\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
      {"Pad",
       "\x1E/home/\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC/a.hsj\x1F",
       "/home/\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC/a.hsj"},
      // A value named in another script, as a template's path may be named.
      {"\x1E\xE6\x97\xA5\xE6\x9C\xAC\x1F", "\x1E\xE6\x97\xA5\xE6\x9C\xAC\x1F",
       "\xE6\x97\xA5\xE6\x9C\xAC"},
  };
  {
    IniRegister reg(QString::fromStdString(ini));
    for (const Geval& g : gevallen) ASSERT_TRUE(reg.WriteString(kHelmrodKey, g.naam, g.waarde));
  }
  std::string bestand;
  ASSERT_TRUE(platform::ReadWholeFile(ini, bestand));
  IniRegister reg(QString::fromStdString(ini));
  for (const Geval& g : gevallen) {
    EXPECT_EQ(reg.ReadString(kHelmrodKey, g.naam), g.waarde) << g.naam;
    EXPECT_NE(bestand.find(g.opSchijf), std::string::npos) << g.naam << "\n" << bestand;
  }
}

// A folder that refuses the file (read-only, its disk full): each write says
// false with the file and the system's reason, the file and the values read
// stay as they were, and a later write that succeeds carries none of the
// refused values with it.
TEST(IniRegisterWeigering, ARefusedWriteLeavesFileAndValuesAsTheyWere) {
  const fixtures::TempDir map;
  // "Łódź 日本" in the path.
  const std::string folder = map.File(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC/helmrod");
  fixtures::KleineSchijf schijf(folder);
  const std::string ini = folder + "/registry.ini";
  for (const fixtures::Weigering weigering :
       {fixtures::Weigering::AlleenLezen, fixtures::Weigering::Vol}) {
    SCOPED_TRACE(fixtures::WeigeringNaam(weigering));
    fs::remove(ini);
    IniRegister reg(QString::fromStdString(ini));
    ASSERT_TRUE(reg.WriteString(kHelmrodKey, "Language", "english.atr"));
    ASSERT_TRUE(reg.WriteDword(kDialogsKey, "7", 1));
    const std::string voor = LeesBestand(ini);
    {
      fixtures::GeweigerdeMap geweigerd(weigering, folder, schijf, {"/helmrod/registry.ini"});
      const std::string fout = "Kan niet schrijven naar " + platform::PathToMessageText(ini) +
                               " (" + geweigerd.Reden() + ")";
      EXPECT_FALSE(reg.WriteString(kHelmrodKey, "Language", "deutsch.atr"));
      EXPECT_EQ(reg.Fout(), fout);
      EXPECT_FALSE(reg.WriteDword(kDialogsKey, "8", 2));
      EXPECT_FALSE(reg.DeleteKey(kDialogsKey));
      EXPECT_EQ(reg.Fout(), fout);
      EXPECT_EQ(reg.ReadString(kHelmrodKey, "Language"), "english.atr");
      EXPECT_EQ(reg.ReadDword(kDialogsKey, "7"), 1u);
      EXPECT_EQ(reg.ReadDword(kDialogsKey, "8"), std::nullopt);
      EXPECT_EQ(LeesBestand(ini), voor);
    }
    ASSERT_TRUE(reg.WriteDword(kDialogsKey, "9", 1)) << reg.Fout();
    IniRegister opnieuw(QString::fromStdString(ini));
    EXPECT_EQ(opnieuw.ReadString(kHelmrodKey, "Language"), "english.atr");
    EXPECT_EQ(opnieuw.ReadDword(kDialogsKey, "7"), 1u);
    EXPECT_EQ(opnieuw.ReadDword(kDialogsKey, "8"), std::nullopt);
    EXPECT_EQ(opnieuw.ReadDword(kDialogsKey, "9"), 1u);
  }
  EXPECT_EQ(Modus(folder + "/registry.ini.proef~"), -1) << "no side file is left";
}

}  // namespace
