// Shared helpers of the table-file tests: a scratch folder, whole-file bytes
// and a guard that clears injected faults.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fixtures/temp_dir.h"
#include "platform/file_io.h"

namespace store_test {

// The scratch folder of the table-file tests; the faults a test injected
// end with it.
class TempDir : public fixtures::TempDir {
 public:
  ~TempDir() { platform::ClearFaults(); }
};

inline std::vector<uint8_t> Bytes(const std::string& path) {
  std::string s;
  if (!platform::ReadWholeFile(path, s)) return {};
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Writes the file whole as its owner can, also one that the engine made
// read-only (as it stands only root could write that); the file keeps its
// mode, so what the engine set stays for the test to see.
inline void PutBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status voor = fs::symlink_status(path, ec);
  const bool bestond = fs::is_regular_file(voor);
  if (bestond) fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  platform::RawFile f;
  const bool geschreven =
      f.Open(path, platform::FileMode::Create) && f.WriteAt(0, bytes.data(), bytes.size());
  f.Close();
  if (bestond) fs::permissions(path, voor.permissions(), fs::perm_options::replace, ec);
  if (!geschreven) ADD_FAILURE() << "the test could not write " << path;
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline bool Exists(const std::string& path) { return platform::FileExists(path); }

}  // namespace store_test
