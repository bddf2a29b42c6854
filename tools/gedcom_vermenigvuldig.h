// Makes a large GEDCOM file from a small one: the HEAD record once, n copies
// of every other record with each record id and pointer renamed per copy,
// TRLR once. Works on the bytes, so the character set and the line ends stay
// as they were; only sets in which "@", digits and letters are single ASCII
// bytes qualify (not UTF-16 or UTF-32). An "@@" in a text is never touched.
// Header-only, for the tool of the same name and the parse benchmark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vermenigvuldig {

namespace detail {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The id "@X@" at position i of the line, renamed for copy k: "@X:k@" from
// the second copy on. Returns the end of the id, or i when none stands there.
inline size_t Hernoem(std::string_view regel, size_t i, size_t k, std::string& uit) {
  if (i + 2 >= regel.size() || regel[i] != '@' || regel[i + 1] == '@') return i;
  size_t e = i + 1;
  while (e < regel.size() && regel[e] != '@' && !IsBlank(regel[e])) ++e;
  if (e >= regel.size() || regel[e] != '@') return i;
  uit.append(regel.substr(i, e - i));
  if (k > 0) {
    uit += ':';
    uit += std::to_string(k);
  }
  uit += '@';
  return e + 1;
}

// One line (without its end) of copy k.
inline void Regel(std::string_view regel, size_t k, std::string& uit) {
  size_t i = 0;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  while (i < regel.size() && regel[i] >= '0' && regel[i] <= '9') ++i;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  uit.append(regel.substr(0, i));
  size_t j = Hernoem(regel, i, k, uit);  // a record's id
  if (j != i) {
    i = j;
    while (i < regel.size() && IsBlank(regel[i])) uit += regel[i++];
  }
  while (i < regel.size() && !IsBlank(regel[i])) uit += regel[i++];  // the tag
  while (i < regel.size() && IsBlank(regel[i])) uit += regel[i++];
  i = Hernoem(regel, i, k, uit);  // a pointer at the start of the value
  uit.append(regel.substr(i));
}

inline bool IsNiveau0(std::string_view regel) {
  size_t i = 0;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  return i < regel.size() && regel[i] == '0' && (i + 1 == regel.size() || IsBlank(regel[i + 1]));
}

inline bool IsRecordBegin(std::string_view regel, std::string_view tag) {
  size_t i = 0;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  if (i >= regel.size() || regel[i] != '0') return false;
  ++i;
  if (i < regel.size() && regel[i] >= '0' && regel[i] <= '9') return false;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  return regel.substr(i, tag.size()) == tag &&
         (i + tag.size() == regel.size() || IsBlank(regel[i + tag.size()]));
}

}  // namespace detail

// The bytes of the larger file; empty for a file in UTF-16 or UTF-32 (a NUL
// byte in its first bytes).
inline std::string Vermenigvuldig(std::string_view bytes, size_t n) {
  if (bytes.substr(0, 64).find('\0') != std::string_view::npos) return {};
  std::string kop, rest, trlr;
  // Lines with their own ends; a CR LF pair, LF or CR ends one.
  std::string* doel = &kop;
  size_t p = 0;
  bool eersteRegel = true;
  while (p < bytes.size()) {
    size_t e = p;
    while (e < bytes.size() && bytes[e] != '\n' && bytes[e] != '\r') ++e;
    size_t eind = e;
    if (eind < bytes.size()) {
      const char c = bytes[eind++];
      if (eind < bytes.size() && (bytes[eind] == '\n' || bytes[eind] == '\r') && bytes[eind] != c)
        ++eind;
    }
    const std::string_view regel = bytes.substr(p, e - p);
    std::string_view zonderBom = regel;
    if (eersteRegel && zonderBom.substr(0, 3) == "\xEF\xBB\xBF") zonderBom.remove_prefix(3);
    eersteRegel = false;
    if (detail::IsNiveau0(zonderBom)) {
      if (detail::IsRecordBegin(zonderBom, "HEAD"))
        doel = &kop;
      else if (detail::IsRecordBegin(zonderBom, "TRLR"))
        doel = &trlr;
      else
        doel = &rest;
    }
    doel->append(bytes.substr(p, eind - p));
    p = eind;
  }
  std::string uit = kop;
  uit.reserve(kop.size() + rest.size() * n + rest.size() / 4 * n + trlr.size());
  for (size_t k = 0; k < n; ++k) {
    size_t q = 0;
    while (q < rest.size()) {
      size_t e = q;
      while (e < rest.size() && rest[e] != '\n' && rest[e] != '\r') ++e;
      size_t eind = e;
      if (eind < rest.size()) {
        const char c = rest[eind++];
        if (eind < rest.size() && (rest[eind] == '\n' || rest[eind] == '\r') && rest[eind] != c)
          ++eind;
      }
      detail::Regel(std::string_view(rest).substr(q, e - q), k, uit);
      uit.append(rest, e, eind - e);
      q = eind;
    }
  }
  uit += trlr;
  return uit;
}

}  // namespace vermenigvuldig
