// A small, strictly bounded JSON reader for the replies of the matching
// service and its broker: keys are keys of the object they stand in,
// strings are unescaped, integers must fit 32 bits, and nesting, text
// length and reply size have bounds. A reply that breaks one is
// unreadable; nothing is read past the end of the given bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonWaarde {
  enum class Soort { kNull, kBool, kGetal, kTekst, kLijst, kObject };
  Soort soort = Soort::kNull;
  bool waar = false;
  std::optional<int32_t> geheel;  // a number that is a 32-bit integer
  std::string tekst;              // unescaped UTF-8
  std::vector<JsonWaarde> lijst;
  std::vector<std::pair<std::string, JsonWaarde>> velden;

  // The member of an object (the first with that key); null otherwise.
  const JsonWaarde* Veld(std::string_view sleutel) const;
  // A member that is a 32-bit integer / a string; empty otherwise.
  std::optional<int32_t> Geheel(std::string_view sleutel) const;
  std::optional<std::string> Tekst(std::string_view sleutel) const;
};

struct JsonGrenzen {
  size_t maxBytes = 1 << 20;
  int maxDiepte = 32;
  size_t maxTekst = 64 * 1024;
};

// The value of the whole text, or empty when it is no JSON within bounds.
std::optional<JsonWaarde> LeesJson(std::string_view bytes, const JsonGrenzen& grenzen = {});
