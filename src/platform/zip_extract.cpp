/*
 * Unpacks a zip archive through libzip in two passes. The first judges the names, kinds and
 * declared sizes of the entries and collects them as Entry records; the second makes folders and
 * writes files from those records, so a refusal in the first pass leaves dest untouched.
 * SplitZipEntryName turns a stored name into components, and the paths on disk are built from
 * these components, not from the raw name. On failure the reason is filled in and the open handles
 * close through their owners.
 */
#include "platform/zip_extract.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <set>

#include "platform/file_io.h"

namespace platform {

namespace {

// The archive is opened for reading only, so the handle is dropped with zip_discard, which writes
// nothing back; zip_close is the call that saves changes.
struct ZipCloser {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};

struct Entry {
  zip_uint64_t index = 0;
  std::vector<std::string> parts;
  bool folder = false;
  uint64_t size = 0;
};

// Joins the first n components: {a, b, c} with n = 2 gives "a/b", and n = 0 gives an empty text. n
// must not exceed parts.size().
std::string Join(const std::vector<std::string>& parts, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += (i ? "/" : "") + parts[i];
  return s;
}

// lstat does not follow links, so a link standing at path makes this fail, even one that leads to
// a folder. A folder already there is accepted with the mode it has, since several entries share
// parents. The chmod after mkdir is needed because the umask may have taken bits from 0755.
bool MakeFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return ::mkdir(path.c_str(), 0755) == 0 && ::chmod(path.c_str(), 0755) == 0;
}

}  // namespace

bool SplitZipEntryName(const std::string& raw, bool backslash_separates,
                       std::vector<std::string>& parts, bool& is_folder) {
  parts.clear();
  is_folder = false;
  std::string s = raw;
  if (!backslash_separates && s.find('\\') != std::string::npos) return false;
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  if (s.empty() || s.front() == '/') return false;
  if (s.size() >= 2 && s[1] == ':') return false;  // a drive letter
  size_t begin = 0;
  // The bound is inclusive so that the empty piece after a trailing slash ends the loop: "a//b/./"
  // gives the pieces a, empty, b, "." and empty, of which a and b are kept.
  while (begin <= s.size()) {
    const size_t end = std::min(s.find('/', begin), s.size());
    const std::string part = s.substr(begin, end - begin);
    if (part == "..") return false;
    for (unsigned char c : part) {
      if (c < 0x20 || c == ':') return false;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    begin = end + 1;
  }
  is_folder = s.back() == '/';
  // A name such as "./" passes the checks above but leaves no component, and is refused here.
  // Callers can therefore use parts.back() after a true result.
  return !parts.empty();
}

bool SafeExtractZip(const std::string& archive, const std::string& dest, const ZipLimits& limits,
                    const std::function<void(int)>& progress, std::string& reason) {
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text belongs to the error object, so it is copied into reason before zip_error_fini
    // releases it.
    reason = std::string("not a readable zip archive: ") + zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  if (n < 0 || static_cast<uint64_t>(n) > limits.max_entries) {
    reason = "more than " + std::to_string(limits.max_entries) + " entries";
    return false;
  }

  // Every entry is judged before the first byte is written.
  std::vector<Entry> entries;
  std::set<std::string> files;
  std::set<std::string> folders;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      reason = "entry " + std::to_string(i) + " cannot be read";
      return false;
    }
    const std::string name = st.name;
    Entry e;
    e.index = index;
    if (!SplitZipEntryName(name, false, e.parts, e.folder)) {
      reason = "entry name refused: " + name;
      return false;
    }
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z.get(), index, 0, &os, &attr) != 0) {
      reason = "entry " + name + " cannot be read";
      return false;
    }
    if (os == ZIP_OPSYS_UNIX) {
      // For Unix entries the high 16 bits hold the file mode: 0x41ED0000 gives 0x41ED, octal
      // 040755, a folder. A mode of 0 says nothing about the kind, and the name alone decides
      // then.
      const mode_t mode = static_cast<mode_t>(attr >> 16);
      if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) {
        reason = "link or special entry refused: " + name;
        return false;
      }
      if (S_ISDIR(mode)) e.folder = true;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      reason = "encrypted entry: " + name;
      return false;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
      reason = "unknown compression of " + name;
      return false;
    }
    // An entry without a declared size counts as 0 bytes, so it passes the second pass only if it
    // is really empty.
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (e.folder && e.size != 0) {
      reason = "folder entry with data: " + name;
      return false;
    }
    if (e.size > limits.max_entry_bytes) {
      reason = "entry " + name + " larger than " + std::to_string(limits.max_entry_bytes);
      return false;
    }
    total += e.size;
    if (total > limits.max_total_bytes) {
      reason = "archive larger than " + std::to_string(limits.max_total_bytes) + " bytes unpacked";
      return false;
    }
    const std::string path = Join(e.parts, e.parts.size());
    // A folder may be named again or after it was implied: "a/b" followed by "a/" is fine. "a/b"
    // followed by a file "a" is refused.
    if (files.count(path) || (!e.folder && folders.count(path))) {
      reason = "two entries for " + path;
      return false;
    }
    // Registers the parents, from the first component up to the one before the last: for "a/b/c"
    // these are "a" and "a/b". A parent already known as a file ends the extraction.
    for (size_t k = 1; k < e.parts.size(); ++k) {
      if (files.count(Join(e.parts, k))) {
        reason = "entry below a file: " + path;
        return false;
      }
      folders.insert(Join(e.parts, k));
    }
    if (e.folder)
      folders.insert(path);
    else
      files.insert(path);
    entries.push_back(std::move(e));
  }
  for (const Entry& e : entries) {
    if (!e.folder && folders.count(Join(e.parts, e.parts.size()))) {
      reason = "entry is both file and folder: " + Join(e.parts, e.parts.size());
      return false;
    }
  }

  uint64_t done = 0;
  std::vector<char> buffer(64 * 1024);
  for (const Entry& e : entries) {
    std::string path = dest;
    // For a file the last component is the file itself, so one folder fewer is made. Parents are
    // made here even when the archive has no entry for them.
    const size_t folder_parts = e.folder ? e.parts.size() : e.parts.size() - 1;
    for (size_t k = 0; k < folder_parts; ++k) {
      path += "/" + e.parts[k];
      if (!MakeFolder(path)) {
        reason = "cannot make folder " + path;
        return false;
      }
    }
    if (!e.folder) {
      path += "/" + e.parts.back();
      std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(z.get(), e.index, 0),
                                                           &zip_fclose);
      if (!in) {
        reason = "cannot read " + Join(e.parts, e.parts.size()) + ": " + zip_strerror(z.get());
        return false;
      }
      RawFile out;
      if (!out.Open(path, FileMode::Create)) {
        reason = "cannot write " + path;
        return false;
      }
      uint64_t written = 0;
      for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
          // Among others the CRC check of libzip at the end of the entry.
          reason = "damaged entry " + Join(e.parts, e.parts.size()) + ": " +
                   zip_error_strerror(zip_file_get_error(in.get()));
          return false;
        }
        if (got == 0) break;
        written += static_cast<uint64_t>(got);
        // Tested before the block is appended, so no more than the declared size reaches the disk,
        // whatever the compressed data unfolds to.
        if (written > e.size) {
          reason = "entry " + Join(e.parts, e.parts.size()) + " longer than it says";
          return false;
        }
        if (!out.Append(buffer.data(), static_cast<size_t>(got))) {
          reason = "cannot write " + path;
          return false;
        }
      }
      if (written != e.size) {
        reason = "entry " + Join(e.parts, e.parts.size()) + " shorter than it says";
        return false;
      }
      if (!out.Flush()) {
        reason = "cannot write " + path;
        return false;
      }
      out.Close();
      ::chmod(path.c_str(), 0644);
      done += e.size;
    }
    // A total of 0, with only folders or empty files, would divide by zero and counts as finished.
    // Otherwise 300 of 1200 bytes gives 25; a folder entry repeats the last value.
    if (progress) progress(total == 0 ? 100 : static_cast<int>(done * 100 / total));
  }
  return true;
}

}  // namespace platform
