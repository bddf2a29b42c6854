// A path kept in a fixed text field of the settings record. The field holds
// the path's stored form (platform/stored_path.h), which no caller reads as
// a path: PadVeld gives it back only as the path on disk, and ZetVeldPad is
// its one writer. A form cut to the field is another path (a stored form
// loses its end mark), so a text that does not fit whole leaves the field as
// it was and the caller hears it: a path the user named is refused in words,
// one the program works out itself is worked out again next time. Inline, so
// that the batches of the unity build stay as they are.
#pragma once

#include <cstddef>
#include <cstring>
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

// N bytes of the record, laid out as a plain char array (the record is
// written whole): the stored form, NUL-ended, the rest zero.
template <size_t N>
class PadVeld {
 public:
  // The path on disk; empty for an empty field. The unmarked UTF-8 that
  // earlier versions kept reads as the path it was.
  std::string Pad() const { return platform::StoredTextToPath(std::string_view(tekst_, Lengte())); }
  bool Leeg() const { return tekst_[0] == '\0'; }
  // The most bytes a stored form may have here.
  static constexpr size_t kRuimte = N - 1;

 private:
  size_t Lengte() const {
    const void* nul = std::memchr(tekst_, 0, N);
    return nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - tekst_) : N;
  }
  template <size_t M>
  friend bool ZetVeldPad(PadVeld<M>& veld, std::string_view pad);

  char tekst_[N];
};

// Stores the path on disk pad in its stored form (an empty one empties the
// field); false, with the field untouched, where no form holds it or the
// form does not fit whole.
template <size_t N>
bool ZetVeldPad(PadVeld<N>& veld, std::string_view pad) {
  const std::optional<std::string> opslag = PadVeldVorm(pad, PadVeld<N>::kRuimte);
  return opslag && platform::StoreWhole(std::span<char>(veld.tekst_), *opslag);
}
