#include "store/side_files.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/werkmap_vast.h"

namespace store {

namespace {

[[noreturn]] void LogAndThrow(const std::string& message) {
  WriteLog(message);
  throw Exception(message);
}

std::mutex g_unflushed_mutex;
std::vector<std::string> g_unflushed;  // path prefixes

}  // namespace

bool InUnflushedFolder(const std::string& path) {
  std::lock_guard lock(g_unflushed_mutex);
  return std::any_of(g_unflushed.begin(), g_unflushed.end(),
                     [&](const std::string& prefix) { return path.starts_with(prefix); });
}

UnflushedFolder::UnflushedFolder(std::string prefix) : prefix_(std::move(prefix)) {
  if (prefix_.empty()) return;  // an empty prefix would hold every path
  std::lock_guard lock(g_unflushed_mutex);
  g_unflushed.push_back(prefix_);
}

UnflushedFolder::~UnflushedFolder() {
  if (prefix_.empty()) return;
  std::lock_guard lock(g_unflushed_mutex);
  const auto it = std::find(g_unflushed.begin(), g_unflushed.end(), prefix_);
  if (it != g_unflushed.end()) g_unflushed.erase(it);
}

bool FlushTable(platform::RawFile& f, const std::string& path) {
  if (InUnflushedFolder(path)) return true;
  // A file written whole outlasts what the journal can bring back onto a
  // fresh unpack: the rest of the folder goes to the disk first.
  if (!WachtOpMap(path)) return false;
  return f.Flush();
}

bool FlushTableEnAttributen(const std::string& path) {
  if (InUnflushedFolder(path)) return true;
  if (!WachtOpMap(path)) return false;
  return platform::FlushAttributes(path);
}

void SetTableAttributes(const std::string& path, uint32_t attributes) {
  SetFileAttributesLogged(path, attributes);
}

bool CreateEmptyTable(const std::string& path) {
  if (platform::FileExists(path) || platform::DirectoryExists(path)) return false;
  if (!LegBasisVastVoor(path)) return false;
  platform::RawFile f;
  if (!f.Open(path, platform::FileMode::Create)) return false;
  f.Close();
  SetFileAttributesLogged(path, platform::kAttrReadOnly);
  return true;
}

bool RenameTableOver(const std::string& from, const std::string& path) {
  // ext4 starts writing out a file that is renamed over another (its rule
  // for replacing by rename); a folder that is only packed never needs that.
  if (InUnflushedFolder(path) && platform::FileExists(path)) platform::RemoveFile(path);
  return platform::RenameReplace(from, path);
}

bool FlushTableFolder(const std::string& path) {
  return InUnflushedFolder(path) || platform::FlushFolderOf(path);
}

void ResolveSideFiles(const std::string& path, const std::string& alias) {
  const std::string bak = BakPath(path);
  const std::string fresh = NewPath(path);
  if (!platform::FileExists(path) && platform::FileExists(fresh)) {
    // Cut off between the two renames: the $$$ file is complete (it was
    // flushed before the first). Its name lasts before the bak file goes.
    SetFileAttributesLogged(fresh, platform::kAttrNormal);
    if (!platform::RenameReplace(fresh, path) || !FlushTableFolder(path))
      LogAndThrow("Bestand " + alias + " niet ge\xEFnitialiseerd ($$$ bestand niet hernoemd).");
  }
  if (platform::FileExists(bak)) {
    SetFileAttributesLogged(bak, platform::kAttrNormal);
    if (!DeleteFileLogged(bak))
      LogAndThrow("Bestand " + alias + " niet ge\xEFnitialiseerd (bak bestand niet verwijderd).");
  }
  if (platform::FileExists(fresh)) {
    SetFileAttributesLogged(fresh, platform::kAttrNormal);
    if (!DeleteFileLogged(fresh))
      LogAndThrow("Bestand " + path + " niet ge\xEFnitialiseerd (bak bestand niet verwijderd).");
  }
}

bool WriteAndRenameOver(const std::string& temp, const std::string& path, const void* head,
                        size_t head_n, const void* data, size_t n) {
  if (!LegBasisVastVoor(path)) return false;
  if (platform::FileExists(temp)) {
    SetFileAttributesLogged(temp, platform::kAttrNormal);
    DeleteFileLogged(temp);
  }
  platform::RawFile f;
  if (!f.Open(temp, platform::FileMode::Create)) return false;
  const bool written = (head_n == 0 || f.WriteAt(0, head, head_n)) &&
                       (n == 0 || f.WriteAt(head_n, data, n)) && FlushTable(f, path);
  f.Close();
  if (!written || !RenameTableOver(temp, path)) {
    DeleteFileLogged(temp);
    return false;
  }
  return FlushTableFolder(path);
}

void ReplaceThroughSideFiles(const std::string& path, const std::string& alias, const void* data,
                             size_t n) {
  if (!LegBasisVastVoor(path)) throw Exception("Kan bestand niet schrijven: " + alias);
  const std::string fresh = NewPath(path);
  const std::string bak = BakPath(path);
  if (platform::FileExists(fresh)) {
    SetFileAttributesLogged(fresh, platform::kAttrNormal);
    DeleteFileLogged(fresh);
  }
  {
    platform::RawFile f;
    const bool written = f.Open(fresh, platform::FileMode::Create) &&
                         (n == 0 || f.WriteAt(0, data, n)) && FlushTable(f, path);
    f.Close();
    if (!written) {
      DeleteFileLogged(fresh);
      throw Exception("Kan bestand niet schrijven: " + alias);
    }
  }
  SetFileAttributesLogged(path, platform::kAttrArchive);
  if (!platform::RenameReplace(path, bak)) {
    DeleteFileLogged(fresh);
    throw Exception("Kan bestand niet hernoemen: " + alias);
  }
  if (!platform::RenameReplace(fresh, path)) {
    // The old version goes back under its name, so nothing is lost; should
    // that fail too, the complete $$$ file stays for the next open.
    if (platform::RenameReplace(bak, path)) DeleteFileLogged(fresh);
    throw Exception("Kan bestand niet hernoemen: " + alias);
  }
  // The old version goes only once the new one's name is on the disk.
  if (!FlushTableFolder(path)) throw Exception("Kan bestand niet schrijven: " + alias);
  if (!DeleteFileLogged(bak)) {
    // The new file is in place; the next open removes the leftover.
    if (DebugModus) WriteLog("Kan .bak bestand niet verwijderen: " + alias);
  }
}

}  // namespace store
