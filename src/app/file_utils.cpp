/*
 * Deletes, marks and copies single files through the platform layer, and cuts path texts into
 * folder, name and extension. Much of the path work is done on the text alone, so such a path need
 * not exist; ToLongPathName does ask the disk and the expanding functions ask for the current or
 * home folder. Two private helpers set the rules for where an extension or a name starts. The
 * results feed each other: the length check for family trees first normalises the extension and
 * then takes the name from that outcome.
 */
#include "app/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/exception.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace {

std::string Shown(const std::string& path) { return platform::PathToProgramText(path); }

// Follows symbolic links, so a link to a folder counts as a folder; a path that cannot be examined
// does not.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Position of the dot that starts the file name's extension, npos when none.
size_t ExtensionDot(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return dot;
  const size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: in "/a.b/c" the dot is at 2 and the slash at
  // 4, so the name has no extension.
  if (slash != std::string::npos && slash > dot) return std::string::npos;
  return dot;
}

// The last "/" of the path, the first character left out; npos when none.
size_t LastSeparatorAfterFirst(const std::string& path) {
  const size_t i = path.rfind('/');
  // A slash at 0 is part of the name for the callers: "/a" is a whole name with an empty folder
  // part. When there is no slash at all, npos passes through unchanged.
  return i == 0 ? std::string::npos : i;
}

}  // namespace

bool DeleteFileLogged(const std::string& path) {
  const bool ok = !path.empty() && platform::RemoveFile(path);
  if (DebugModus) {
    if (ok) {
      WriteLog("Verwijder bestand " + Shown(path));
    } else {
      WriteLog("FOUT: Verwijderen bestand " + Shown(path) + " is niet gelukt");
    }
  }
  return ok;
}

// The words come in the order of the table and each brings its own trailing blank. Bits outside
// the table add nothing, so 0 gives an empty text.
std::string AttributeTekst(uint32_t attributes) {
  static const std::pair<uint32_t, const char*> kWords[] = {
      {platform::kAttrNormal, "lezen-schrijven "}, {platform::kAttrReadOnly, "alleen-lezen "},
      {platform::kAttrArchive, "archief "},        {platform::kAttrHidden, "verborgen "},
      {platform::kAttrOffline, "offline "},        {platform::kAttrSystem, "system "},
      {platform::kAttrTemporary, "tijdelijk "},
  };
  std::string text;
  for (const auto& [bit, word] : kWords) {
    if ((attributes & bit) != 0) text += word;
  }
  return text;
}

bool SetFileAttributesLogged(const std::string& path, uint32_t attributes) {
  uint32_t applied = attributes;
  // Linux would refuse new and deleted files in a folder without write
  // permission; Windows ignores the read-only mark of folders.
  if (IsFolder(path)) applied &= ~platform::kAttrReadOnly;
  const bool ok = platform::SetFileAttributes(path, applied);
  if (DebugModus) {
    // Names the attributes that were asked for; for a folder the read-only word can appear
    // although that bit was not applied.
    const std::string line = "Zet attribuut " + Shown(path) + " op " + AttributeTekst(attributes);
    WriteLog(ok ? line : "FOUT: " + line + " is niet gelukt.");
  }
  return ok;
}

bool CopyFileNoOverwrite(const std::string& source, const std::string& target) {
  platform::RawFile in;
  // The source is opened and examined before the target is made, so a missing source or a folder
  // leaves nothing behind.
  if (!in.Open(source, platform::FileMode::Read)) return false;
  struct stat st;
  if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // O_EXCL makes "the target exists" and "we made it" one atomic step, so
  // the clean-up below can only ever remove our own file.
  const int fd = platform::FaultHits(platform::FaultOp::Open, target)
                     ? -1
                     : ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A caller's message names the folder's refusal (read-only, full); a
    // target that is there already is the caller's to judge.
    if (errno != EEXIST) {
      platform::FileError fout;
      fout.write = true;
      fout.path = target;
      fout.code = errno;
      platform::NoteFileError(fout);
    }
    return false;
  }
  ::close(fd);
  // The target was made with mode 0600, so it can be reopened for writing here even when the
  // source itself is read-only.
  platform::RawFile out;
  bool ok = out.Open(target, platform::FileMode::ReadWrite);
  std::string buffer(1 << 16, '\0');
  uint64_t offset = 0;
  // Each round moves the offset by what was really read, so short reads do no harm. With full
  // reads 150000 bytes go as 65536, 65536 and 18928, and a read of 0 ends the loop.
  while (ok) {
    const int64_t got = in.ReadAt(offset, buffer.data(), buffer.size());
    if (got < 0) {
      ok = false;
    } else if (got == 0) {
      break;
    } else {
      ok = out.WriteAt(offset, buffer.data(), static_cast<size_t>(got));
      offset += static_cast<uint64_t>(got);
    }
  }
  ok = ok && out.Flush();
  out.Close();
  // The source's mode comes last, because a read-only mode set earlier would block the reopening
  // above. The mask 07777 takes the sticky bit along, which ListFolder reads as the archive mark.
  ok = ok && ::chmod(target.c_str(), st.st_mode & 07777) == 0;
  if (!ok) platform::RemoveFile(target);
  return ok;
}

std::string ExtractParentFolder(const std::string& path) {
  std::string p = path;
  // One trailing slash is dropped, not more: "/a/b/" becomes "/a/b" and gives "/a/", and "/a//"
  // gives "/a/" as well.
  if (!p.empty() && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return "";
  // The slash stays on the result, so a caller can put a name straight behind it.
  return p.substr(0, slash + 1);
}

std::string ExtractLastFolderName(const std::string& path) {
  std::string p = path;
  if (!p.empty() && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return "";
  return p.substr(slash + 1);
}

std::string RemoveFileExt(const std::string& path) {
  const size_t dot = ExtensionDot(path);
  if (dot == std::string::npos || dot + 1 == path.size()) return path;
  return path.substr(0, dot);
}

// Only puts text in front: "." and ".." stay in the path and nothing is checked on disk. When the
// current folder cannot be found, the path comes back as it was.
std::string ExpandRelativePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::error_code error;
  std::string current = std::filesystem::current_path(error).string();
  if (error) return path;
  if (current.empty() || current.back() != '/') current += '/';
  return current + path;
}

std::optional<std::string> TypedFolderPath(const std::string& typed) {
  if (typed.empty() || typed.front() == '/') return typed;
  if (typed == "~") return platform::HomeFolder();
  if (typed.rfind("~/", 0) == 0) {
    const std::string home = platform::HomeFolder();
    // With home "/home/x", "~/docs" gives "/home/x" plus "/docs". A home of "/" is left out, since
    // it would give "//docs".
    return (home == "/" ? "" : home) + typed.substr(1);
  }
  // "~name/docs" ends here too; other users' home folders are not looked up.
  return std::nullopt;
}

std::string PathTooLongText(const std::string& path) {
  return TranslateTekst("Dit pad is te lang om op te slaan: ") + platform::PathToMessageText(path);
}

std::string ToLongPathName(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (path.empty() || !fs::exists(fs::path(path), error)) return path;
  fs::path full = fs::absolute(fs::path(path), error);
  if (error) return path;
  // Works on the text, without reading links: "/a/./b/../c/" becomes "/a/c/", and the loop below
  // takes off the last slash.
  std::string text = full.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool ExtractFileNameC(const std::string& path, std::string& dest) {
  // Cleared before path is read, so dest and path must be different strings. A path that ends in
  // "/" gives an empty name and still true.
  dest.clear();
  if (path.empty()) return false;
  const size_t i = LastSeparatorAfterFirst(path);
  dest = i != std::string::npos ? path.substr(i + 1) : path;
  return true;
}

bool ExtractFilePathC(const std::string& path, std::string& dest) {
  const size_t i = LastSeparatorAfterFirst(path);
  dest = i != std::string::npos ? path.substr(0, i) : "";
  return true;
}

bool ExtractFileExtC(const std::string& path, std::string& dest, int max_length) {
  dest.clear();
  const size_t dot = ExtensionDot(path);
  // ".ini" has no extension here, but "/.ini" gives "ini", because its dot is at 1. "a." succeeds
  // with an empty text.
  if (dot == std::string::npos || dot == 0) return false;
  // A negative max_length counts as 0; cast directly it would become a huge length. With 3,
  // "x.jpeg" gives "jpe".
  dest = path.substr(dot + 1, static_cast<size_t>(std::max(max_length, 0)));
  return true;
}

bool RemoveFileExtC(std::string& path) {
  const size_t dot = ExtensionDot(path);
  // Unlike RemoveFileExt this also cuts a dot at the end: "a." becomes "a".
  if (dot != std::string::npos) path.resize(dot);
  return true;
}

std::string GetMyDocumentsFolder() { return platform::DocumentsFolder(); }

std::string GetTempFolder() { return ToLongPathName(platform::TempFolder()); }

// Example: "/a/boom" becomes "/a/boom.hrdf" (12) with the name "boom.hrdf" (9), and 12 + 9 + 20 =
// 41 fits. Path and name together may reach 239. Sizes are bytes, so an accented letter in UTF-8
// counts more than once.
bool IsStamboomPathLengthOk(const std::string& path) {
  const std::string p = RemoveFileExt(path) + ".hrdf";
  const std::string n = ExtractLastFolderName(p);
  // The work files carry the tree's name twice over, and trees move between
  // systems whose paths end at 260 characters.
  return p.size() + n.size() + 20 < 260;
}
