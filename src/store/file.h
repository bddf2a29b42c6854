// A plain file that is read or written in one go (translation files, export
// and report outputs, text pools of old trees). Every failure is reported by
// the result; nothing is thrown. Not copyable; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_io.h"

class File {
 public:
  // The name holds at most this many characters; a longer one is refused.
  static constexpr size_t kMaxName = 255;

  enum State : int16_t { kNoName = 0, kOpen = 2, kClosed = 3 };

  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Only while not open; false for a name longer than kMaxName.
  bool SetName(const std::string& name);
  // Mode as the C runtime spells it ("rb", "wb", "r+b", "ab", ...). A mode
  // that writes makes a read-only file writable first. "r" requires an
  // existing file.
  [[nodiscard]] bool Open(const std::string& mode);
  [[nodiscard]] bool Close();
  // True only when all length bytes were written (so length 0 gives false).
  [[nodiscard]] bool Write(const void* buffer, size_t length);
  // True only when all length bytes were read.
  bool Read(void* buffer, size_t length);
  // From the start; a position equal to the size is allowed.
  bool Seek(int64_t position);
  // The size in bytes, 0 when it cannot be told.
  int32_t Size();

  State state() const { return state_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  State state_ = kNoName;
  platform::RawFile stream_;
  uint64_t position_ = 0;
  bool append_ = false;
};

// Renames from to to; true on success.
[[nodiscard]] bool RenameFileStr(const std::string& from, const std::string& to);
