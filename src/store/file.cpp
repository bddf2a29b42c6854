/*
 * Reads and writes one named file through platform::RawFile, with a small state machine around it.
 * SetName comes first and moves the object to kClosed; Open needs that state and a name, and Read,
 * Write and Seek work only until Close. The offset is kept in position_ and handed to ReadAt and
 * WriteAt, so reading and writing share it; an append leaves it alone and adds at the end.
 */
#include "store/file.h"

#include "app/file_utils.h"
#include "platform/file_attributes.h"

// A writer closes itself and hears of a failure there; this close only lets
// go of a file that an early return or an exception left open.
File::~File() { static_cast<void>(Close()); }

bool File::SetName(const std::string& name) {
  if (state_ == kOpen || name.size() > kMaxName) return false;
  name_ = name;
  // An empty name gets this far too, but Open then refuses it.
  state_ = kClosed;
  return true;
}

bool File::Open(const std::string& mode) {
  if (state_ != kClosed || name_.empty() || mode.empty()) return false;
  const bool plus = mode.find('+') != std::string::npos;
  const bool writes = mode[0] == 'w' || (mode.size() > 1 && mode[1] == 'w');
  platform::FileMode raw_mode;
  switch (mode[0]) {
    case 'r':
      if (!platform::FileExists(name_)) return false;
      raw_mode = plus ? platform::FileMode::ReadWrite : platform::FileMode::Read;
      break;
    case 'w':
      raw_mode = platform::FileMode::Create;
      break;
    case 'a':
      raw_mode = platform::FileMode::Append;
      break;
    default:
      return false;
  }
  if (writes && platform::FileExists(name_)) SetFileAttributesLogged(name_, platform::kAttrNormal);
  if (!stream_.Open(name_, raw_mode)) return false;
  append_ = raw_mode == platform::FileMode::Append;
  position_ = 0;
  state_ = kOpen;
  return true;
}

bool File::Close() {
  if (state_ != kOpen) return false;
  stream_.Close();
  state_ = kClosed;
  return true;
}

bool File::Write(const void* buffer, size_t length) {
  if (state_ != kOpen || length == 0) return false;
  if (append_) return stream_.Append(buffer, length);
  if (!stream_.WriteAt(position_, buffer, length)) return false;
  position_ += length;
  return true;
}

bool File::Read(void* buffer, size_t length) {
  if (state_ != kOpen) return false;
  const int64_t got = stream_.ReadAt(position_, buffer, length);
  if (got < 0) return false;
  position_ += static_cast<uint64_t>(got);
  // A short read still moves position_: 20 bytes asked at position 90 of a 100-byte file give 10,
  // position_ becomes 100 and the result is false.
  return static_cast<size_t>(got) == length;
}

bool File::Seek(int64_t position) {
  if (state_ != kOpen || position < 0 || position > stream_.Size()) return false;
  position_ = static_cast<uint64_t>(position);
  return true;
}

int32_t File::Size() {
  int64_t size = -1;
  if (state_ == kOpen) {
    size = stream_.Size();
  } else if (!name_.empty()) {
    platform::RawFile f;
    if (f.Open(name_, platform::FileMode::Read)) size = f.Size();
  }
  // A size above INT32_MAX gives 0 as well, so 0 can mean empty, unreadable or too large.
  if (size < 0 || size > INT32_MAX) return 0;
  return static_cast<int32_t>(size);
}

bool RenameFileStr(const std::string& from, const std::string& to) {
  // Like the rename of the platform it stands in for: an existing target is
  // not replaced.
  if (platform::FileExists(to) || platform::DirectoryExists(to)) return false;
  return platform::RenameReplace(from, to);
}
