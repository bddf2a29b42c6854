// A path the user picked or typed, kept in a field of program text (the
// settings record, a tree's header, a template's text): as plain
// Windows-1252 where that holds every letter of it, else as its own UTF-8
// between kPadBegin and kPadEinde, the form PathToMessageText gives.
// ProgramTextToPath reads either back as the path on disk, and so does
// StoredTextToPath, which also reads the unmarked UTF-8 that earlier
// versions kept in such fields. Pure; safe from any thread. Inline, so that
// the batches of the unity build stay as they are.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp1252.h"

namespace platform {

// Unmarked text that is valid UTF-8 and not all ASCII: what earlier
// versions wrote as a path's own bytes. A name in Windows-1252 is hardly
// ever such text as well.
inline bool IsOngemarkeerdeUtf8(std::string_view text) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
      text.find(kPadBegin) != std::string_view::npos) {
    return false;
  }
  const Cp1252Result r = Utf8ToCp1252(text);
  return std::none_of(r.unmapped.begin(), r.unmapped.end(),
                      [](const Unmapped& u) { return u.malformed; });
}

// The stored form of a native path; none where no form holds it: a name
// that is no valid UTF-8, or one holding the marks' own control bytes.
inline std::optional<std::string> PathToStoredText(std::string_view path) {
  const char marks[] = {kPadBegin, kPadEinde};
  if (path.find_first_of(std::string_view(marks, 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  Cp1252Result r = Utf8ToCp1252(path);
  // Plain letters that would read as UTF-8 ("\xC3\xA9") keep the marks.
  if (r.Complete() && !IsOngemarkeerdeUtf8(r.text)) return std::move(r.text);
  for (const Unmapped& u : r.unmapped) {
    if (u.malformed) return std::nullopt;
  }
  return kPadBegin + std::string(path) + kPadEinde;
}

// The path on disk of a field's stored text, whether it holds plain
// Windows-1252, the marked form, or the unmarked UTF-8 of earlier versions.
inline std::string StoredTextToPath(std::string_view text) {
  if (IsOngemarkeerdeUtf8(text)) return std::string(text);
  return ProgramTextToPath(text);
}

// Stores text whole in a fixed field with its NUL, the rest of the field
// zero; false, with the field untouched, where it does not fit or holds a
// NUL. A text cut to the field would be another text, a path another path.
inline bool StoreWhole(std::span<char> field, std::string_view text) {
  if (text.size() >= field.size() || text.find('\0') != std::string_view::npos) return false;
  std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), '\0');
  return true;
}

}  // namespace platform
