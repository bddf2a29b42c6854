// Shared helpers of the table-file tests: a scratch folder, whole-file bytes
// and a guard that clears injected faults.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace store_test {

class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("helmrod_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    platform::ClearFaults();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

inline std::vector<uint8_t> Bytes(const std::string& path) {
  std::string s;
  if (!platform::ReadWholeFile(path, s)) return {};
  return std::vector<uint8_t>(s.begin(), s.end());
}

inline void PutBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  platform::RawFile f;
  f.Open(path, platform::FileMode::Create);
  f.WriteAt(0, bytes.data(), bytes.size());
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline bool Exists(const std::string& path) { return platform::FileExists(path); }

}  // namespace store_test
