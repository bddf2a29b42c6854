// Shared helpers of the open, load, save and close tests: a scratch folder
// with a question handler that records every message, a new tree on disk,
// and readers of container files.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/vraag.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/store_test_util.h"
#include "store/werkmap_vast.h"

namespace open_test {

// A scratch folder whose messages are recorded instead of shown.
class Omgeving {
 public:
  Omgeving() { SetUserInterface(&vraag); }
  ~Omgeving() { SetUserInterface(nullptr); }
  Omgeving(const Omgeving&) = delete;
  Omgeving& operator=(const Omgeving&) = delete;

  std::string Pad(const std::string& naam) const { return dir.File(naam); }
  std::string Werkmap(const std::string& naam) const { return Pad("_0x5E1B7350_" + naam); }
  // Creates the tree naam.hrdf; its path.
  std::string NieuweBoom(const std::string& naam = "Smit") {
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Create(Pad(naam + ".hrdf"), std::nullopt));
    return Pad(naam + ".hrdf");
  }
  // The texts of the messages shown since the last call.
  std::vector<std::string> Meldingen() {
    std::vector<std::string> teksten;
    for (const auto& v : vraag.gevraagd) teksten.push_back(v.tekst);
    vraag.gevraagd.clear();
    return teksten;
  }

  store_test::TempDir dir;
  NepVraagHandler vraag;
};

// Copies the work folder of an open tree aside, as a session that ran long
// enough for its unpacked files to reach the disk leaves it.
inline void KopieerWerkmap(const std::string& werkmap, const std::string& kopie) {
  store::WachtOpMap(werkmap);
  std::filesystem::copy(werkmap, kopie, std::filesystem::copy_options::recursive);
}

inline void SchrijfWoord(const std::string& pad, size_t offset, uint32_t woord) {
  platform::SetFileAttributes(pad, platform::kAttrNormal);
  platform::RawFile f;
  ASSERT_TRUE(f.Open(pad, platform::FileMode::ReadWrite));
  uint8_t b[4];
  platform::PutLe32(b, woord);
  ASSERT_TRUE(f.WriteAt(offset, b, 4));
}

// The packed files of a container, in file order: stored name and content.
using Inhoud = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

inline Inhoud LeesContainer(const std::string& pad) {
  const auto bytes = store_test::Bytes(pad);
  Inhoud inhoud;
  size_t pos = StamboomHeader::kSize;
  while (pos + 4 <= bytes.size()) {
    const uint32_t n = platform::GetLe32(bytes.data() + pos);
    pos += 4;
    std::string naam(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                     bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    const uint32_t m = platform::GetLe32(bytes.data() + pos);
    pos += 4;
    inhoud.emplace_back(naam,
                        std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(pos + m)));
    pos += m;
  }
  return inhoud;
}

inline const std::vector<uint8_t>* Bestand(const Inhoud& inhoud, const std::string& naam) {
  for (const auto& [n, b] : inhoud) {
    if (n == naam) return &b;
  }
  return nullptr;
}

// A group with a name in the group-name pool; its id.
inline uint32_t NieuweGroep(Stamboom& boom, const std::string& naam, uint8_t soort = 1) {
  GROEP g{};
  g.name = boom.Pool(kSlotGroepnaam)->AddText(naam, true);
  g.kind = soort;
  EXPECT_TRUE(boom.AddGroep(g));
  return g.groupId;
}

// Whether the tree holds a group of that name (among the first ids).
inline bool HeeftGroep(Stamboom& boom, const std::string& naam) {
  for (uint32_t id = 1; id < 20; ++id) {
    const GROEP g = boom.GetGroep(id);
    if (g.groupId == id && boom.Pool(kSlotGroepnaam)->GetText(g.name).value_or("") == naam) {
      return true;
    }
  }
  return false;
}

// Opens the tree in a child, adds the groups and kills the child: its work
// folder stays behind with them, unsaved.
inline void BewerkEnSterf(const std::string& pad, const std::vector<std::string>& groepen) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    for (const std::string& groep : groepen) NieuweGroep(boom, groep);
    store::WachtOpMap(boom.Werkmap());
    ::kill(::getpid(), SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
}

}  // namespace open_test
