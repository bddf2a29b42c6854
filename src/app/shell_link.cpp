/*
 * Walks a link front to back: ReadShellLink checks the fixed header and class id, then takes the
 * optional parts in file order. Each part starts where the previous one ends, so a part whose
 * content is not wanted must still be measured to move offset past it. ReadLinkInfo fills the
 * local path and ReadCountedString the relative one, both reading through Bytes. The link is
 * cleared first, but after a false return it may still hold a local path read before the failure.
 */
#include "app/shell_link.h"

#include "platform/cp1252.h"
#include "platform/endian.h"

namespace {

constexpr uint8_t kShellLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Offsets inside the link-info block.
constexpr size_t kInfoHeaderSize = 4;
constexpr size_t kInfoFlags = 8;
constexpr size_t kInfoLocalBasePath = 16;
constexpr size_t kInfoCommonPathSuffix = 24;
constexpr size_t kInfoLocalBasePathUnicode = 28;
constexpr size_t kInfoCommonPathSuffixUnicode = 32;
constexpr uint32_t kInfoHasLocalPath = 0x01;

// A bounds-checked reader over the link's bytes.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  size_t size() const { return data_.size(); }
  // Does no check itself; callers establish the range with Has first.
  const uint8_t* At(size_t offset) const {
    return reinterpret_cast<const uint8_t*>(data_.data()) + offset;
  }
  bool Has(size_t offset, size_t n) const {
    // The first test keeps the subtraction from going below zero, and no sum is formed that could
    // wrap. With 10 bytes, offset 8 and n 4 fail because 4 > 2.
    return offset <= data_.size() && n <= data_.size() - offset;
  }
  bool Le16(size_t offset, uint16_t& v) const {
    if (!Has(offset, 2)) return false;
    v = platform::GetLe16(At(offset));
    return true;
  }
  bool Le32(size_t offset, uint32_t& v) const {
    if (!Has(offset, 4)) return false;
    v = platform::GetLe32(At(offset));
    return true;
  }
  // An 8-bit text ending at a NUL inside [offset, end).
  bool Ansi(size_t offset, size_t end, std::string& out) const {
    for (size_t i = offset; i < end && i < data_.size(); ++i) {
      if (data_[i] == '\0') {
        out = platform::Cp1252ToUtf8(data_.substr(offset, i - offset));
        return true;
      }
    }
    return false;
  }
  // A UTF-16 text ending at a NUL unit inside [offset, end).
  bool Unicode(size_t offset, size_t end, std::string& out) const {
    std::u16string text;
    // Both bytes of a unit must lie before end, so an odd last byte is never read as half a unit.
    for (size_t i = offset; i + 1 < end && Has(i, 2); i += 2) {
      const char16_t unit = platform::GetLe16(At(i));
      if (unit == 0) return Utf16ToUtf8(text, out);
      text += unit;
    }
    return false;
  }
  static bool Utf16ToUtf8(const std::u16string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t cp = text[i];
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else if (cp >= 0xD800 && cp <= 0xDFFF) {
        // A lone surrogate has no valid UTF-8 form, so the whole text is refused.
        return false;
      }
      platform::AppendUtf8(out, cp);
    }
    return true;
  }

 private:
  std::string_view data_;
};

// Expects the caller to have checked that size bytes from start lie in the data. Offsets stored in
// the block count from start. A block without a local path is well-formed, so that gives true with
// local_path left empty.
bool ReadLinkInfo(const Bytes& b, size_t start, uint32_t size, ShellLink& link) {
  uint32_t header_size = 0;
  uint32_t flags = 0;
  if (!b.Le32(start + kInfoHeaderSize, header_size) || !b.Le32(start + kInfoFlags, flags)) {
    return false;
  }
  if (header_size < 0x1C || header_size > size) return false;
  if ((flags & kInfoHasLocalPath) == 0) return true;
  const size_t end = start + size;
  uint32_t base_offset = 0;
  uint32_t suffix_offset = 0;
  std::string base;
  std::string suffix;
  // A header of 0x24 bytes is the first to cover both Unicode offsets, the last of which fills
  // bytes 32 to 35. That path is preferred; a zero base offset falls through to the 8-bit fields,
  // which overwrite both offsets.
  if (header_size >= 0x24) {
    if (!b.Le32(start + kInfoLocalBasePathUnicode, base_offset) ||
        !b.Le32(start + kInfoCommonPathSuffixUnicode, suffix_offset)) {
      return false;
    }
    if (base_offset != 0) {
      if (base_offset >= size || !b.Unicode(start + base_offset, end, base)) return false;
      if (suffix_offset != 0 &&
          (suffix_offset >= size || !b.Unicode(start + suffix_offset, end, suffix))) {
        return false;
      }
      // The path may be split in two, as in "C:\Rapporten\" and "x.hsj"; a suffix offset of 0
      // leaves the suffix empty.
      link.local_path = base + suffix;
      return true;
    }
  }
  if (!b.Le32(start + kInfoLocalBasePath, base_offset) ||
      !b.Le32(start + kInfoCommonPathSuffix, suffix_offset)) {
    return false;
  }
  if (base_offset >= size || !b.Ansi(start + base_offset, end, base)) return false;
  if (suffix_offset != 0 &&
      (suffix_offset >= size || !b.Ansi(start + suffix_offset, end, suffix))) {
    return false;
  }
  link.local_path = base + suffix;
  return true;
}

// One counted string of the string-data part; offset moves past it.
bool ReadCountedString(const Bytes& b, size_t& offset, bool unicode, std::string& out) {
  uint16_t count = 0;
  if (!b.Le16(offset, count)) return false;
  offset += 2;
  // The count is in characters, not bytes: 5 takes 10 bytes in Unicode and 5 otherwise. No end
  // mark is expected.
  const size_t bytes = static_cast<size_t>(count) * (unicode ? 2 : 1);
  if (!b.Has(offset, bytes)) return false;
  if (unicode) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i)
      text += static_cast<char16_t>(platform::GetLe16(b.At(offset + 2 * i)));
    if (!Bytes::Utf16ToUtf8(text, out)) return false;
  } else {
    out = platform::Cp1252ToUtf8(
        std::string_view(reinterpret_cast<const char*>(b.At(offset)), bytes));
  }
  offset += bytes;
  return true;
}

}  // namespace

bool ReadShellLink(std::string_view bytes, ShellLink& link, std::string& error) {
  link = ShellLink{};
  const Bytes b(bytes);
  uint32_t header_size = 0;
  // Once 76 bytes are known to be present, the class id and flags below can be read without
  // further range checks.
  if (!b.Has(0, kShellLinkHeaderSize) || !b.Le32(0, header_size) ||
      header_size != kShellLinkHeaderSize) {
    error = "geen snelkoppeling (kop onjuist)";
    return false;
  }
  for (size_t i = 0; i < sizeof kShellLinkClsid; ++i) {
    if (*b.At(4 + i) != kShellLinkClsid[i]) {
      error = "geen snelkoppeling (klasse onjuist)";
      return false;
    }
  }
  uint32_t flags = 0;
  b.Le32(20, flags);
  size_t offset = kShellLinkHeaderSize;
  if ((flags & kLinkHasTargetIdList) != 0) {
    uint16_t list_size = 0;
    if (!b.Le16(offset, list_size) || !b.Has(offset + 2, list_size)) {
      error = "snelkoppeling afgebroken (itemlijst)";
      return false;
    }
    // The list size does not count its own 2-byte field, unlike info_size below, which includes
    // its 4 bytes.
    offset += 2 + list_size;
  }
  if ((flags & kLinkHasLinkInfo) != 0) {
    uint32_t info_size = 0;
    if (!b.Le32(offset, info_size) || info_size < 0x1C || !b.Has(offset, info_size) ||
        !ReadLinkInfo(b, offset, info_size, link)) {
      error = "snelkoppeling beschadigd (doelinformatie)";
      return false;
    }
    offset += info_size;
  }
  const bool unicode = (flags & kLinkIsUnicode) != 0;
  std::string text;
  // The name is read only to bring offset to the relative path behind it.
  if ((flags & kLinkHasName) != 0 && !ReadCountedString(b, offset, unicode, text)) {
    error = "snelkoppeling afgebroken (naam)";
    return false;
  }
  if ((flags & kLinkHasRelativePath) != 0 &&
      !ReadCountedString(b, offset, unicode, link.relative_path)) {
    error = "snelkoppeling afgebroken (relatief pad)";
    return false;
  }
  return true;
}
