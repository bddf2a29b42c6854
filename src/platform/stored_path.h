// A path the user picked or typed, kept in a field of program text (the
// settings record, a tree's header, a template's text): as plain
// Windows-1252 where that holds every letter of it, else as its own UTF-8
// between kPadBegin and kPadEinde, the form PathToMessageText gives.
// ProgramTextToPath reads either back as the path on disk, so that every
// reader of such a field stays as it is. Pure; safe from any thread.
// Inline, so that the batches of the unity build stay as they are.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp1252.h"

namespace platform {

// The stored form of a native path; none where no form holds it: a name
// that is no valid UTF-8, or one holding the marks' own control bytes.
inline std::optional<std::string> PathToStoredText(std::string_view path) {
  const char marks[] = {kPadBegin, kPadEinde};
  if (path.find_first_of(std::string_view(marks, 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  Cp1252Result r = Utf8ToCp1252(path);
  if (r.Complete()) return std::move(r.text);
  for (const Unmapped& u : r.unmapped) {
    if (u.malformed) return std::nullopt;
  }
  return kPadBegin + std::string(path) + kPadEinde;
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
