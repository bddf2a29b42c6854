// A path kept in a fixed text field of the settings record. A form cut to
// the field is another path (a stored form loses its end mark), so a text
// that does not fit whole leaves the field as it was and the caller hears
// it: a path the user named is refused in words, one the program works out
// itself is worked out again next time. Inline, so that the batches of the
// unity build stay as they are.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/stored_path.h"

// The stored form of the path on disk pad, where there is one and it holds
// at most ruimte bytes.
inline std::optional<std::string> PadVeldVorm(std::string_view pad, size_t ruimte) {
  std::optional<std::string> opslag = platform::PathToStoredText(pad);
  if (opslag && opslag->size() > ruimte) return std::nullopt;
  return opslag;
}

// Stores the path on disk pad in its stored form; false, with the field
// untouched, where no form holds it or the form does not fit whole.
inline bool ZetVeldPad(std::span<char> veld, std::string_view pad) {
  if (veld.empty()) return false;
  const std::optional<std::string> opslag = PadVeldVorm(pad, veld.size() - 1);
  return opslag && platform::StoreWhole(veld, *opslag);
}
