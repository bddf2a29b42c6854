// Walks over folder trees. Entries are listed without following symbolic
// links, so a link inside a work folder can never make a delete or an
// attribute change reach files outside it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace {

// Links are a kind of their own, so the walks below do not descend into them. Other covers what is
// left, such as sockets and pipes: deleted and counted like files, but without a part in sizes,
// lock tests or attribute changes.
enum class Kind { File, Folder, Link, Other };

struct Entry {
  std::string name;
  std::string path;
  Kind kind;
  int64_t size;
  bool archive;
};

// The slash must go before a folder is opened without following links: with "/" behind it, the
// system would resolve a link first. The root keeps its only slash.
std::string WithoutTrailingSlash(const std::string& folder) {
  std::string p = folder;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entries of folder, "." and ".." left out. A folder that is itself a
// symbolic link, or that cannot be read, has no entries.
std::vector<Entry> ListFolder(const std::string& folder) {
  // The whole list is read and the folder closed before a caller acts on it. Deleting entries
  // therefore cannot disturb the reading, and a deep walk does not hold a descriptor per level.
  std::vector<Entry> entries;
  const int fd =
      ::open(WithoutTrailingSlash(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return entries;
  // On success the directory stream takes over the descriptor and closedir closes it; on failure
  // it is still ours to close.
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return entries;
  }
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // An entry that vanished since it was read is skipped. The flag describes a link itself
    // instead of its target.
    if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    Kind kind = Kind::Other;
    if (S_ISLNK(st.st_mode)) {
      kind = Kind::Link;
    } else if (S_ISDIR(st.st_mode)) {
      kind = Kind::Folder;
    } else if (S_ISREG(st.st_mode)) {
      kind = Kind::File;
    }
    // The sticky bit stands for the archive mark, on regular files only; on folders that bit has
    // its usual Unix meaning.
    const bool archive = S_ISREG(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
    entries.push_back({name, Join(folder, name), kind, static_cast<int64_t>(st.st_size), archive});
  }
  ::closedir(dir);
  return entries;
}

// Changes only A to Z, so the bytes of UTF-8 letters stay intact and the locale plays no part.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An entry of keep needs its dot: ".jpg" matches "x.JPG", "jpg" matches nothing. A name without a
// dot is not kept.
bool Kept(const std::string& name, const std::vector<std::string>& keep) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = LowerAscii(name.substr(dot));
  for (const auto& k : keep) {
    if (LowerAscii(k) == extension) return true;
  }
  return false;
}

void DeleteBelow(const std::string& folder, const std::vector<std::string>& keep,
                 bool keep_folder) {
  for (const auto& entry : ListFolder(folder)) {
    if (entry.kind == Kind::Folder) {
      DeleteBelow(entry.path, keep, false);
    } else if (!Kept(entry.name, keep)) {
      // A link is removed as a link; what it points to stays.
      DeleteFileLogged(entry.path);
    }
  }
  // Runs after the contents are handled. rmdir refuses a folder that still holds something, so one
  // kept file also preserves every folder above it: with ".jpg" kept, "w/a/x.jpg" leaves "w/a" and
  // "w" standing, while "w/b" goes once it is empty.
  if (!keep_folder) ::rmdir(WithoutTrailingSlash(folder).c_str());
}

}  // namespace

bool DeleteFilesInFolder(const std::string& folder, const std::vector<std::string>& keep,
                         bool keep_folder) {
  if (DebugModus) {
    std::string line = "Verwijder ";
    if (keep_folder) line += "bestanden uit ";
    line += "map " + platform::PathToProgramText(folder);
    if (!keep.empty()) {
      line += " behalve ";
      for (size_t i = 0; i < keep.size(); ++i) {
        if (i > 0) line += ", ";
        line += keep[i];
      }
    }
    WriteLog(line);
  }
  DeleteBelow(folder, keep, keep_folder);
  return true;
}

bool SetFolderAttributes(const std::string& folder, uint32_t attributes) {
  bool ok = SetFileAttributesLogged(WithoutTrailingSlash(folder) + "/", attributes);
  if (!ok) return false;
  // Links and other special entries are passed over and do not stop the walk. What was set before
  // a failure stays set.
  for (const auto& entry : ListFolder(folder)) {
    if (entry.kind == Kind::Folder) {
      ok = SetFileAttributesLogged(entry.path, attributes) &&
           SetFolderAttributes(entry.path, attributes);
    } else if (entry.kind == Kind::File) {
      ok = SetFileAttributesLogged(entry.path, attributes);
    }
    if (!ok) return false;
  }
  return ok;
}

bool IsFileLocked(const std::string& path) {
  // Tested first, because a failed open below counts as locked.
  if (!platform::FileExists(path)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  bool locked = false;
  // A record lock of any open file, this process's own included.
  struct flock probe = {};
  // A write lock conflicts with read and write locks alike, so the probe finds both. The zeroed
  // start and length cover the whole file.
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  // The call takes no lock: it leaves F_UNLCK in the probe when nothing conflicts. A failing query
  // counts as locked.
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK) locked = true;
  // A whole-file lock of another open file.
  if (!locked) {
    // flock has no query, so the lock is tried without waiting and given back at once when
    // granted.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      locked = true;
    } else {
      ::flock(fd, LOCK_UN);
    }
  }
  ::close(fd);
  return locked;
}

bool IsFolderLocked(const std::string& folder) {
  for (const auto& entry : ListFolder(folder)) {
    if (entry.kind == Kind::Folder) {
      if (IsFolderLocked(entry.path)) return true;
    } else if (entry.kind == Kind::File && IsFileLocked(entry.path)) {
      return true;
    }
  }
  return false;
}

bool HasArchiveAttribute(const std::string& folder, bool recursive) {
  for (const auto& entry : ListFolder(folder)) {
    // Without recursive a folder falls to the next test, which it cannot pass, since archive is
    // set for regular files alone.
    if (entry.kind == Kind::Folder && recursive) {
      if (HasArchiveAttribute(entry.path, true)) return true;
    } else if (entry.archive) {
      return true;
    }
  }
  return false;
}

int32_t CountFilesInFolder(const std::string& folder, bool recursive) {
  int32_t count = 0;
  for (const auto& entry : ListFolder(folder)) {
    // Two files beside a subfolder with three files give 5 with recursive and 3 without. An empty
    // subfolder counts 0 with recursive and 1 without; links count as one.
    count += (entry.kind == Kind::Folder && recursive) ? CountFilesInFolder(entry.path, true) : 1;
  }
  return count;
}

int64_t GetFolderSize(const std::string& folder) {
  int64_t size = 0;
  for (const auto& entry : ListFolder(folder)) {
    if (entry.kind == Kind::Folder) {
      size += GetFolderSize(entry.path);
    } else if (entry.kind == Kind::File) {
      // Adds file lengths, not disk blocks; a file with two hard links in the tree counts twice.
      size += entry.size;
    }
  }
  return size;
}
