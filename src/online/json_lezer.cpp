/*
 * Parses a JSON text into a tree of JsonWaarde by recursive descent, within the limits of
 * JsonGrenzen. LeesJson checks the total size and starts a Lezer, whose Waarde picks a reader by
 * the next character; Object and Lijst call Waarde again for what they contain. The readers share
 * the position i_, and a failure in one of them ends the whole parse, so the caller gets a
 * complete value or nullopt. Veld, Geheel and Tekst then look up members by key.
 */
#include "online/json_lezer.h"

#include <limits>

namespace {

// Holds a view of the text and a reference to the limits, so both must outlive it. After a
// failure, i_ and the output may be half-way; LeesJson then drops both.
class Lezer {
 public:
  Lezer(std::string_view s, const JsonGrenzen& g) : s_(s), g_(g) {}

  bool Lees(JsonWaarde& uit) {
    if (!Waarde(uit, 0)) return false;
    Ruimte();
    // Only white space may follow the value: "{} x" fails.
    return i_ == s_.size();
  }

 private:
  void Ruimte() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  bool Is(char c) {
    Ruimte();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // i_ moves only on a full match, so Waarde can try one word after another.
  bool Woord(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  // Depth is checked before descending, so a deep reply never recurses
  // past the bound.
  bool Waarde(JsonWaarde& uit, int diepte) {
    Ruimte();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{' || c == '[') {
      // With maxDiepte 2, "[[1]]" passes, but the third bracket of "[[[1]]]" arrives with diepte 2
      // and fails.
      if (diepte >= g_.maxDiepte) return false;
      ++i_;
      return c == '{' ? Object(uit, diepte + 1) : Lijst(uit, diepte + 1);
    }
    if (c == '"') {
      uit.soort = JsonWaarde::Soort::kTekst;
      return Tekst(uit.tekst);
    }
    // The callers pass a freshly built uit; null leaves it as it was built, and false below sets
    // only soort.
    if (Woord("null")) return true;
    if (Woord("true")) {
      uit.soort = JsonWaarde::Soort::kBool;
      uit.waar = true;
      return true;
    }
    if (Woord("false")) {
      uit.soort = JsonWaarde::Soort::kBool;
      return true;
    }
    return Getal(uit);
  }

  bool Object(JsonWaarde& uit, int diepte) {
    uit.soort = JsonWaarde::Soort::kObject;
    if (Is('}')) return true;
    do {
      Ruimte();
      std::string sleutel;
      // A key is required after each comma, so "{\"a\":1,}" fails. Repeated keys are all stored,
      // in order.
      if (i_ >= s_.size() || s_[i_] != '"' || !Tekst(sleutel) || !Is(':')) return false;
      JsonWaarde w;
      if (!Waarde(w, diepte)) return false;
      uit.velden.emplace_back(std::move(sleutel), std::move(w));
    } while (Is(','));
    return Is('}');
  }

  bool Lijst(JsonWaarde& uit, int diepte) {
    uit.soort = JsonWaarde::Soort::kLijst;
    if (Is(']')) return true;
    do {
      JsonWaarde w;
      // After a trailing comma, as in "[1,]", the bracket falls through to Getal, which finds no
      // digit and fails.
      if (!Waarde(w, diepte)) return false;
      uit.lijst.push_back(std::move(w));
    } while (Is(','));
    return Is(']');
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Vier(uint32_t& cp) {
    // i_ never passes the end, so this subtraction cannot wrap.
    if (s_.size() - i_ < 4) return false;
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = Hex(s_[i_ + k]);
      if (h < 0) return false;
      cp = cp * 16 + static_cast<uint32_t>(h);
    }
    i_ += 4;
    return true;
  }

  // For 0xE9 the second branch gives 0xC3 0xA9. The caller has already joined or refused
  // surrogates.
  static void Utf8(uint32_t cp, std::string& uit) {
    if (cp < 0x80) {
      uit += static_cast<char>(cp);
    } else if (cp < 0x800) {
      uit += static_cast<char>(0xC0 | (cp >> 6));
      uit += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      uit += static_cast<char>(0xE0 | (cp >> 12));
      uit += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      uit += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      uit += static_cast<char>(0xF0 | (cp >> 18));
      uit += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      uit += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      uit += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Expects i_ on the opening quote and an empty uit, as the length check counts what uit holds.
  bool Tekst(std::string& uit) {
    ++i_;  // the opening quote
    while (i_ < s_.size()) {
      // Counts bytes of the decoded text: exactly maxTekst bytes still pass, one more fails.
      if (uit.size() > g_.maxTekst) return false;
      const char c = s_[i_++];
      if (c == '"') return true;
      // Without the cast, a signed char would make bytes from 0x80 up negative, and they would be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        uit += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          uit += e;
          break;
        case 'b':
          uit += '\b';
          break;
        case 'f':
          uit += '\f';
          break;
        case 'n':
          uit += '\n';
          break;
        case 'r':
          uit += '\r';
          break;
        case 't':
          uit += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Vier(cp)) return false;
          // A high surrogate needs a low one directly after it. D83D with DE00 gives 0x10000 +
          // 0xF400 + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp < 0xDC00) {
            uint32_t laag = 0;
            if (!Woord("\\u") || !Vier(laag) || laag < 0xDC00 || laag > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (laag - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
          }
          Utf8(cp, uit);
          break;
        }
        default:
          return false;
      }
    }
    return false;  // unterminated
  }

  bool Getal(JsonWaarde& uit) {
    bool negatief = false;
    if (i_ < s_.size() && s_[i_] == '-') negatief = true, ++i_;
    const size_t cijfers = i_;
    int64_t waarde = 0;
    bool past = true;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      waarde = waarde * 10 + (s_[i_] - '0');
      // Holding the value at 2^32 keeps the next multiplication within 64 bits however many digits
      // follow; past remembers that it was cut.
      if (waarde > int64_t{1} << 32) past = false, waarde = int64_t{1} << 32;
      ++i_;
    }
    if (i_ == cijfers) return false;
    bool geheel = true;
    if (i_ < s_.size() && s_[i_] == '.') {
      geheel = false;
      ++i_;
      const size_t f = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      if (i_ == f) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      geheel = false;
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      const size_t f = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      if (i_ == f) return false;
    }
    uit.soort = JsonWaarde::Soort::kGetal;
    // Negated before the range check, so that -2147483648 passes while 2147483648 fails.
    if (negatief) waarde = -waarde;
    // With a fraction or an exponent only the form is checked: soort is kGetal, but geheel stays
    // as it was built.
    if (!geheel) return true;
    // An integer past 32 bits makes the reply unreadable.
    if (!past || waarde < std::numeric_limits<int32_t>::min() ||
        waarde > std::numeric_limits<int32_t>::max())
      return false;
    uit.geheel = static_cast<int32_t>(waarde);
    return true;
  }

  std::string_view s_;
  const JsonGrenzen& g_;
  size_t i_ = 0;
};

}  // namespace

// Returns the first match when a key is repeated. The pointer leads into velden and lasts only as
// long as that does.
const JsonWaarde* JsonWaarde::Veld(std::string_view sleutel) const {
  if (soort != Soort::kObject) return nullptr;
  for (const auto& [k, w] : velden)
    if (k == sleutel) return &w;
  return nullptr;
}

// A missing key, a value of another kind and a parent that is no object all give nullopt.
std::optional<int32_t> JsonWaarde::Geheel(std::string_view sleutel) const {
  const JsonWaarde* w = Veld(sleutel);
  if (w == nullptr || w->soort != Soort::kGetal) return std::nullopt;
  return w->geheel;
}

std::optional<std::string> JsonWaarde::Tekst(std::string_view sleutel) const {
  const JsonWaarde* w = Veld(sleutel);
  if (w == nullptr || w->soort != Soort::kTekst) return std::nullopt;
  return w->tekst;
}

std::optional<JsonWaarde> LeesJson(std::string_view bytes, const JsonGrenzen& grenzen) {
  if (bytes.size() > grenzen.maxBytes) return std::nullopt;
  JsonWaarde w;
  Lezer lezer(bytes, grenzen);
  if (!lezer.Lees(w)) return std::nullopt;
  return w;
}
