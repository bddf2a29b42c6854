// Shared helpers of the table-file tests: a scratch folder, whole-file bytes
// and a guard that clears injected faults.
#pragma once

#include <cstdint>
#include <string>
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
