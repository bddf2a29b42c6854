// Sizes, free space, tests of a file's kind and shortcut files.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/shell_link.h"
#include "app/tekst_case.h"
#include "platform/cp1252.h"
#include "platform/endian.h"
#include "platform/file_io.h"

namespace {

// Shortcuts hold one path; anything longer than this is not a shortcut.
constexpr size_t kMaxShortcutBytes = 64 * 1024;

// Callers test for existence first, so a missing file gets their own quiet answer and the
// exception is left for a file that is there but does not open.
platform::RawFile OpenExisting(const std::string& path) {
  platform::RawFile file;
  if (!file.Open(path, platform::FileMode::Read)) {
    throw Exception("Bestand " + platform::PathToMessageText(path) + " kan niet worden geopend.");
  }
  return file;
}

// The extension with its dot, upper-cased; "" when the name has none.
std::string UpperExtension(const std::string& path) {
  std::string extension;
  // INT_MAX lifts the length bound, so a long extension is compared whole and not by its first
  // letters.
  if (!ExtractFileExtC(path, extension, INT_MAX)) return "";
  return "." + UpperCaseTekst(extension);
}

// Characters that are well formed but have no place in Windows-1252 are also listed as unmapped;
// only malformed bytes make the text invalid.
bool IsValidUtf8(std::string_view text) {
  for (const auto& u : platform::Utf8ToCp1252(text).unmapped) {
    if (u.malformed) return false;
  }
  return true;
}

// A path text read from a shortcut, as a native path: Windows-1252 unless it
// is valid UTF-8 already, and "\" between names.
std::string ShortcutPathText(std::string_view text) {
  // A lone byte E9 is malformed UTF-8 and is converted as Windows-1252, while C3 A9 stays as it
  // is. Plain ASCII reads the same either way.
  std::string path = IsValidUtf8(text) ? std::string(text) : platform::Cp1252ToUtf8(text);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// target taken relative to the folder of the shortcut, "." and ".." resolved.
std::string RelativeToShortcut(const std::string& shortcut, const std::string& target) {
  // A bare name such as "x.hlnk" has no parent folder in its text, so the current folder is put in
  // front first.
  std::string base = ExtractParentFolder(ExpandRelativePath(shortcut));
  // The base ends in "/", so one of two meeting slashes is dropped: "/a/" and "/b" give "/a/b". A
  // target that starts with "/" thus also lands below the shortcut's folder.
  if (!target.empty() && target.front() == '/' && !base.empty()) base.pop_back();
  // "/a/links/" with "../foto/b.jpg" becomes "/a/foto/b.jpg".
  return std::filesystem::path(base + target).lexically_normal().string();
}

bool ReadShortcutBytes(const std::string& path, std::string& bytes) {
  platform::RawFile file = OpenExisting(path);
  const int64_t size = file.Size();
  if (size < 0) return false;
  // At most 64 KiB is read; a result of exactly that size may have been cut off, which
  // ResolveShellLink checks.
  bytes.resize(static_cast<size_t>(std::min<int64_t>(size, kMaxShortcutBytes)));
  const int64_t got = file.ReadAt(0, bytes.data(), bytes.size());
  if (got < 0) return false;
  bytes.resize(static_cast<size_t>(got));
  return true;
}

std::string ResolveTextShortcut(const std::string& path) {
  std::string bytes;
  if (!ReadShortcutBytes(path, bytes)) return "";
  // The length 3 is needed to get the zero byte into the set, as the literal would otherwise end
  // there. Without any of the three signs the whole text is the target.
  const size_t end = bytes.find_first_of(std::string("\r\n\0", 3));
  const std::string target = ShortcutPathText(std::string_view(bytes).substr(0, end));
  // Unlike a shell link, the target is returned without a check that it exists.
  return RelativeToShortcut(path, target);
}

std::string ResolveShellLink(const std::string& path) {
  const std::string shown = platform::PathToProgramText(path);
  std::string bytes;
  if (!ReadShortcutBytes(path, bytes)) return "";
  ShellLink link;
  std::string error;
  // A file that fills the limit is refused without being parsed; error is then still empty and the
  // log line says "te groot".
  if (bytes.size() >= kMaxShortcutBytes || !ReadShellLink(bytes, link, error)) {
    WriteLog("Snelkoppeling " + shown +
             " niet gelezen: " + (error.empty() ? std::string("te groot") : error));
    return "";
  }
  // The relative path goes first, so a link that moved together with its target is still found;
  // the stored absolute path is the fallback.
  if (!link.relative_path.empty()) {
    const std::string target = RelativeToShortcut(path, ShortcutPathText(link.relative_path));
    if (platform::FileExists(target) || platform::DirectoryExists(target)) return target;
  }
  const std::string local = ShortcutPathText(link.local_path);
  // A drive path such as "C:/x" does not start with "/" and would otherwise be looked up below the
  // current folder.
  if (!local.empty() && local.front() == '/' &&
      (platform::FileExists(local) || platform::DirectoryExists(local))) {
    return local;
  }
  // A link made on Windows names a drive path that does not exist here.
  WriteLog(
      "Snelkoppeling " + shown + " wijst naar " +
      platform::PathToProgramText(link.local_path.empty() ? link.relative_path : link.local_path) +
      ", dat op dit systeem niet bestaat");
  return "";
}

}  // namespace

int64_t GetFileSize64(const std::string& path) {
  if (!platform::FileExists(path)) return 0;
  platform::RawFile file = OpenExisting(path);
  // A negative Size, meaning no answer, becomes 0.
  return std::max<int64_t>(file.Size(), 0);
}

int32_t GetFileSizeStat(const std::string& path) {
  if (!platform::FileExists(path)) return 0;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  // 2147483647 bytes still fit; one byte more gives -1. The file is not opened, so read permission
  // on it is not needed.
  if (st.st_size > INT32_MAX) return -1;
  return static_cast<int32_t>(st.st_size);
}

int64_t GetDiskFree(const std::string& path) {
  if (path.empty()) return -1;
  // When this call supplies a value, that is the answer and the file system is not asked.
  if (int64_t vast = -1; platform::InjectedDiskFree(vast)) return vast;
  // A file that is still to be made is answered by its nearest folder.
  std::string probe = path;
  for (;;) {
    struct statvfs fs;
    if (::statvfs(probe.c_str(), &fs) == 0) {
      // f_bavail leaves out the blocks reserved for the superuser and is counted in units of
      // f_frsize. Both are widened before the multiplication.
      return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
    }
    // Only a missing name, or a file where a folder was expected, is a reason to climb:
    // "/data/new/x" is followed by "/data/new/" and "/data/".
    if (errno != ENOENT && errno != ENOTDIR) return -1;
    std::string parent = ExtractParentFolder(probe);
    // A relative path runs out of parents and ends at the current folder. If that fails too, its
    // parent is "." again and the next test ends the loop.
    if (parent.empty()) parent = ".";
    if (parent == probe) return -1;
    probe = parent;
  }
}

bool IsZipFile(const std::string& path) {
  if (!platform::FileExists(path)) return false;
  platform::RawFile file = OpenExisting(path);
  uint8_t signature[4];
  if (file.ReadAt(0, signature, sizeof signature) != 4) return false;
  // The bytes 50 4B 03 04 read as a little-endian number. An archive without entries starts with
  // another record and gives false.
  return platform::GetLe32(signature) == 0x04034B50;
}

bool IsImageFile(const std::string& path) {
  static const char* const kExtensions[] = {
      ".bmp", ".jpg", ".jpeg", ".gif", ".tiff", ".tif", ".png", ".wmf", ".emf", ".fax",
      ".bw",  ".rgb", ".rgba", ".sgi", ".cel",  ".pic", ".tga", ".vst", ".icb", ".vda",
      ".win", ".pcx", ".pcc",  ".scr", ".pcd",  ".ppm", ".pgm", ".pbm", ".cut", ".pal",
      ".rla", ".rpf", ".rle",  ".dib", ".psd",  ".pdd", ".psp",
  };
  // Goes by the name alone; the contents are not read. The table must stay in lower case with the
  // dot to match.
  const std::string extension = LowerCaseTekst(UpperExtension(path));
  if (extension.empty()) return false;
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* e) { return extension == e; });
}

bool IsAnimatedGif(const std::string& path) {
  platform::RawFile file;
  if (!file.Open(path, platform::FileMode::Read)) return false;
  std::string buffer(1 << 16, '\0');
  size_t pos = 0;
  size_t filled = 0;
  uint64_t offset = 0;
  // Hands out the file one byte at a time and refills the buffer when it is used up, so a block
  // that lies across two reads is still found whole. False means the end of the file or a failed
  // read.
  auto next = [&](uint8_t& byte) {
    if (pos == filled) {
      const int64_t got = file.ReadAt(offset, buffer.data(), buffer.size());
      if (got <= 0) return false;
      offset += static_cast<uint64_t>(got);
      filled = static_cast<size_t>(got);
      pos = 0;
    }
    byte = static_cast<uint8_t>(buffer[pos++]);
    return true;
  };
  uint8_t byte = 0;
  // Searches the bytes for 21 FF 0B, the start of an application block with an 11-byte identifier,
  // without following the GIF's block structure. The first one found decides.
  while (next(byte)) {
    if (byte != 0x21) continue;
    if (!next(byte)) return false;
    if (byte != 0xFF) continue;
    if (!next(byte)) return false;
    if (byte != 0x0B) continue;
    std::string identifier;
    for (int i = 0; i < 11; ++i) {
      if (!next(byte)) return false;
      identifier += static_cast<char>(byte);
    }
    return UpperCaseTekst(identifier) == "NETSCAPE2.0";
  }
  return false;
}

std::string ResolveShortcut(const std::string& path) {
  if (!platform::FileExists(path)) return "";
  // Comes before the extension tests, so an empty ".lnk" gives its own path. It also opens the
  // file, so one that cannot be opened throws here whatever its extension.
  if (GetFileSize64(path) == 0) return path;
  const std::string extension = UpperExtension(path);
  if (extension == ".HLNK") return ResolveTextShortcut(path);
  if (extension == ".LNK") return ResolveShellLink(path);
  return path;
}
