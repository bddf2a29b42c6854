#include "gedcom/format/tekenset.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "app/tekenvouw.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "gedcom/format/tekst_vul.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/large_memory_touch.h"
#include "platform/thread.h"

namespace gedcom {
namespace {

// ANSEL from 0xA0: the special characters (with the additions of the GEDCOM
// form of ANSEL: BE, BF, CD, CE, CF, and C7/C8 as later ANSEL tables give
// them) and the combining marks E0-FE. 0 is not defined.
constexpr std::array<char32_t, 96> kAnsel = [] {
  std::array<char32_t, 96> t{};
  auto z = [&t](int b, char32_t c) { t[static_cast<size_t>(b - 0xA0)] = c; };
  z(0xA1, 0x0141), z(0xA2, 0x00D8), z(0xA3, 0x0110), z(0xA4, 0x00DE), z(0xA5, 0x00C6);
  z(0xA6, 0x0152), z(0xA7, 0x02B9), z(0xA8, 0x00B7), z(0xA9, 0x266D), z(0xAA, 0x00AE);
  z(0xAB, 0x00B1), z(0xAC, 0x01A0), z(0xAD, 0x01AF), z(0xAE, 0x02BC), z(0xB0, 0x02BB);
  z(0xB1, 0x0142), z(0xB2, 0x00F8), z(0xB3, 0x0111), z(0xB4, 0x00FE), z(0xB5, 0x00E6);
  z(0xB6, 0x0153), z(0xB7, 0x02BA), z(0xB8, 0x0131), z(0xB9, 0x00A3), z(0xBA, 0x00F0);
  z(0xBC, 0x01A1), z(0xBD, 0x01B0), z(0xBE, 0x25A1), z(0xBF, 0x25A0), z(0xC0, 0x00B0);
  z(0xC1, 0x2113), z(0xC2, 0x2117), z(0xC3, 0x00A9), z(0xC4, 0x266F), z(0xC5, 0x00BF);
  z(0xC6, 0x00A1), z(0xC7, 0x00DF), z(0xC8, 0x20AC), z(0xCD, 'e'), z(0xCE, 'o');
  z(0xCF, 0x00DF);
  // Combining marks, written before their letter.
  z(0xE0, 0x0309), z(0xE1, 0x0300), z(0xE2, 0x0301), z(0xE3, 0x0302), z(0xE4, 0x0303);
  z(0xE5, 0x0304), z(0xE6, 0x0306), z(0xE7, 0x0307), z(0xE8, 0x0308), z(0xE9, 0x030C);
  z(0xEA, 0x030A), z(0xEB, 0xFE20), z(0xEC, 0xFE21), z(0xED, 0x0315), z(0xEE, 0x030B);
  z(0xEF, 0x0310), z(0xF0, 0x0327), z(0xF1, 0x0328), z(0xF2, 0x0323), z(0xF3, 0x0324);
  z(0xF4, 0x0325), z(0xF5, 0x0333), z(0xF6, 0x0332), z(0xF7, 0x0326), z(0xF8, 0x031C);
  z(0xF9, 0x032E), z(0xFA, 0xFE22), z(0xFB, 0xFE23), z(0xFE, 0x0313);
  return t;
}();

// The ASCII folding of Windows-1252 0x80-0xFF, our own transliteration.
constexpr const char* kAscii[128] = {
    "EUR", "?",   ",",   "f", "\"", "...", "+",  "+", "^", "%", "S",  "<",   "OE", "?",  "Z",
    "?",   "?",   "'",   "'", "\"", "\"",  "*",  "-", "-", "~", "TM", "s",   ">",  "oe", "?",
    "z",   "Y",   " ",   "!", "c",  "L",   "*",  "Y", "|", "S", "\"", "(c)", "a",  "<<", "-",
    "-",   "(R)", "-",   "o", "+-", "2",   "3",  "'", "u", "P", ".",  ",",   "1",  "o",  ">>",
    "1/4", "1/2", "3/4", "?", "A",  "A",   "A",  "A", "A", "A", "AE", "C",   "E",  "E",  "E",
    "E",   "I",   "I",   "I", "I",  "D",   "N",  "O", "O", "O", "O",  "O",   "x",  "O",  "U",
    "U",   "U",   "U",   "Y", "Th", "ss",  "a",  "a", "a", "a", "a",  "a",   "ae", "c",  "e",
    "e",   "e",   "e",   "i", "i",  "i",   "i",  "d", "n", "o", "o",  "o",   "o",  "o",  "/",
    "o",   "u",   "u",   "u", "u",  "y",   "th", "y"};

// Windows-1252 -> ANSEL, built once from the tables above.
struct AnselUit {
  std::array<std::string, 256> bytes;
  std::array<bool, 256> exact{};
};

const AnselUit& AnselTabel() {
  static const AnselUit tabel = [] {
    AnselUit t;
    for (int b = 0; b < 0x80; ++b) {
      t.bytes[static_cast<size_t>(b)] = std::string(1, static_cast<char>(b));
      t.exact[static_cast<size_t>(b)] = true;
    }
    for (int a = 0xA0; a < 0xE0; ++a) {
      const char32_t cp = kAnsel[static_cast<size_t>(a - 0xA0)];
      if (cp < 0x80) continue;  // the midline letters are not written
      const std::optional<uint8_t> c = platform::CodePointToCp1252(cp);
      if (c && t.bytes[*c].empty()) {
        t.bytes[*c] = std::string(1, static_cast<char>(a));
        t.exact[*c] = true;
      }
    }
    // D-stroke stands in for the capital eth, which ANSEL lacks.
    t.bytes[0xD0].assign(1, '\xA3');
    t.exact[0xD0] = true;
    for (const TekenSamenstelling& s : TekenSamenstellingen()) {
      if (s.basis >= 0x80) continue;
      const std::optional<uint8_t> c = platform::CodePointToCp1252(s.samen);
      if (!c || !t.bytes[*c].empty()) continue;
      for (int a = 0xE0; a <= 0xFE; ++a) {
        if (kAnsel[static_cast<size_t>(a - 0xA0)] == s.accent) {
          t.bytes[*c] = std::string{static_cast<char>(a), static_cast<char>(s.basis)};
          t.exact[*c] = true;
        }
      }
    }
    for (int b = 0x80; b < 0x100; ++b) {
      if (t.bytes[static_cast<size_t>(b)].empty())
        t.bytes[static_cast<size_t>(b)] = kAscii[b - 0x80];
    }
    return t;
  }();
  return tabel;
}

// Code points of the bytes of an OEM code page, read once from iconv.
struct OemTabel {
  std::array<char32_t, 256> cp{};
};

OemTabel MaakOemTabel(const char* naam) {
  OemTabel t;
  for (int b = 0; b < 0x80; ++b) t.cp[static_cast<size_t>(b)] = static_cast<char32_t>(b);
  iconv_t cd = iconv_open("UTF-32LE", naam);
  for (int b = 0x80; b < 0x100; ++b) {
    t.cp[static_cast<size_t>(b)] = 0xFFFD;
    if (cd == reinterpret_cast<iconv_t>(-1)) continue;
    char in = static_cast<char>(b);
    unsigned char uit[8] = {};
    char* ip = &in;
    size_t il = 1;
    char* op = reinterpret_cast<char*>(uit);
    size_t ol = sizeof uit;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == 4) {
      t.cp[static_cast<size_t>(b)] =
          static_cast<char32_t>(uit[0] | (uit[1] << 8) | (uit[2] << 16) | (uit[3] << 24));
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return t;
}

const OemTabel& Oem(Tekenset set) {
  static const OemTabel cp437 = MaakOemTabel("CP437");
  static const OemTabel cp850 = MaakOemTabel("CP850");
  return set == Tekenset::Ibmpc ? cp437 : cp850;
}

// Collects the decoded lines and the reports. The text is written over the
// file's own bytes: no character takes more room than it had in the file
// (the tests hold every table to that), and the writer never passes the
// reader, so a large file needs one buffer, not two.
class Uitvoer {
 public:
  explicit Uitvoer(GedcomTekst& doel) : Uitvoer(doel, doel.tekst.data()) {}
  // Lines written from buf on, which lies in the bytes being read.
  Uitvoer(GedcomTekst& doel, char* buf) : t_(doel), buf_(buf) {}
  size_t size() const { return w_; }
  void BeginRegel() {
    ++regel_;
    t_.begin.push_back(static_cast<uint32_t>(w_));
  }
  // A byte or a run of the file that stays as it is (read, not yet passed).
  void Byte(char c) { buf_[w_++] = c; }
  void Bytes(std::string_view r) {
    char* doel = buf_ + w_;
    const char* van = r.data();
    const size_t n = r.size();
    w_ += n;
    // Eight bytes at a time, front to back: once the text lags the file by
    // eight bytes, no word is written over one still to be read.
    if (van - doel >= 8 && n >= 8) {
      size_t k = 0;
      for (; k + 8 <= n; k += 8) std::memcpy(doel + k, van + k, 8);
      if (k < n) std::memcpy(doel + n - 8, van + n - 8, 8);
      return;
    }
    std::memmove(doel, van, n);
  }
  void Melding(char32_t teken, std::string vervanging, TekenMelding::Soort soort) {
    t_.tekens.push_back({regel_, teken, std::move(vervanging), soort});
  }
  // One character of the file as program text; gelezen is the end of its
  // bytes in the file. Returns what was written.
  std::string CodePunt(char32_t cp, const char* gelezen) {
    grens_ = static_cast<size_t>(gelezen - buf_);
    if (cp == 0) return Vervang(0, "?", TekenMelding::Soort::Nul);
    if (cp == 0xFFFD) return Vervang(cp, "?", TekenMelding::Soort::Ongeldig);
    if (IsCombinerendTeken(cp)) return Accent(cp), "";
    if (const std::optional<uint8_t> c = platform::CodePointToCp1252(cp)) {
      return Schrijf(std::string(1, static_cast<char>(*c)));
    }
    const std::string door = Schrijf(VouwCodePunt(cp));
    Melding(cp, door, TekenMelding::Soort::NietInSet);
    return door;
  }

 private:
  std::string Vervang(char32_t teken, const char* door, TekenMelding::Soort soort) {
    std::string geschreven = Schrijf(door);
    Melding(teken, geschreven, soort);
    return geschreven;
  }
  // Never past the bytes already read: a fold that would not fit is cut.
  std::string Schrijf(std::string tekst) {
    if (w_ + tekst.size() > grens_) tekst.resize(grens_ > w_ ? grens_ - w_ : 0);
    std::memcpy(buf_ + w_, tekst.data(), tekst.size());
    w_ += tekst.size();
    return tekst;
  }
  // A combining mark of Unicode text joins the letter before it.
  void Accent(char32_t accent) {
    const bool letter = w_ > 0 && w_ > t_.begin.back();
    const char32_t basis =
        letter ? platform::Cp1252ToCodePoint(static_cast<uint8_t>(buf_[w_ - 1])) : 0;
    const char32_t samen = letter ? SamenTeken(basis, accent) : 0;
    if (samen != 0) {
      if (const std::optional<uint8_t> c = platform::CodePointToCp1252(samen)) {
        buf_[w_ - 1] = static_cast<char>(*c);
        return;
      }
      return Melding(samen, std::string(1, buf_[w_ - 1]), TekenMelding::Soort::NietInSet);
    }
    Melding(accent, "", TekenMelding::Soort::NietInSet);
  }

  GedcomTekst& t_;
  char* buf_;
  size_t w_ = 0;
  size_t grens_ = 0;
  int64_t regel_ = 0;
};

// Calls regel(a, b) for the unit range of every physical line of n units.
template <class Eenheid, class Regel>
void SplitsRegels(size_t n, Eenheid eenheid, Regel regel) {
  size_t a = 0;
  size_t i = 0;
  while (i < n) {
    const char32_t u = eenheid(i);
    if (u != 0x0D && u != 0x0A) {
      ++i;
      continue;
    }
    regel(a, i);
    ++i;
    if (i < n) {
      const char32_t v = eenheid(i);
      if ((v == 0x0D || v == 0x0A) && v != u) ++i;
    }
    a = i;
  }
  if (a < n) regel(a, n);
}

// Length of a valid UTF-8 sequence at p (at most n bytes), 0 when invalid.
size_t Utf8Reeks(const unsigned char* p, size_t n, char32_t& cp) {
  const unsigned char b = p[0];
  size_t len;
  char32_t min;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    len = 2, min = 0x80, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, min = 0x800, cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, min = 0x10000, cp = b & 0x07;
  } else {
    return 0;
  }
  if (n < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Eight bytes at a time: a word's bytes that equal zero get their high bit
// set; only the lowest such bit is sure, and only that one is used.
constexpr uint64_t kEen = 0x0101010101010101ull, kHoog = 0x8080808080808080ull;
inline uint64_t NulBytes(uint64_t x) { return (x - kEen) & ~x & kHoog; }
inline uint64_t LeesWoord(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

// The first '\r' or '\n' from a on, or e.
const char* RegelEinde(const char* a, const char* e) {
  for (; e - a >= 8; a += 8) {
    const uint64_t x = LeesWoord(a);
    const uint64_t m = NulBytes(x ^ (kEen * '\n')) | NulBytes(x ^ (kEen * '\r'));
    if (m != 0) return a + (std::countr_zero(m) >> 3);
  }
  while (a < e && *a != '\n' && *a != '\r') ++a;
  return a;
}

// The first line end or NUL from a on, or e; with hoog also the first byte
// from 0x80 on.
const char* EersteBijzondere(const char* a, const char* e, bool hoog) {
  const uint64_t h = hoog ? kHoog : 0;
  for (; e - a >= 8; a += 8) {
    const uint64_t x = LeesWoord(a);
    const uint64_t m =
        (x & h) | NulBytes(x) | NulBytes(x ^ (kEen * '\n')) | NulBytes(x ^ (kEen * '\r'));
    if (m != 0) return a + (std::countr_zero(m) >> 3);
  }
  while (a < e && *a != 0 && *a != '\n' && *a != '\r' &&
         (!hoog || static_cast<unsigned char>(*a) < 0x80))
    ++a;
  return a;
}

// The first byte of an invalid UTF-8 sequence, or npos.
size_t EersteFoutUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    const size_t len = Utf8Reeks(p + i, s.size() - i, cp);
    if (len == 0) return i;
    i += len;
  }
  return std::string_view::npos;
}

int64_t RegelVanPositie(std::string_view s, size_t pos) {
  int64_t regel = 1;
  for (size_t i = 0; i < pos && i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') continue;
    ++regel;
    if (i + 1 < pos && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != s[i]) ++i;
  }
  return regel;
}

void DecodeerAnselRegel(std::string_view r, Uitvoer& uit) {
  const auto* p = reinterpret_cast<const unsigned char*>(r.data());
  size_t i = 0;
  while (i < r.size()) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (b == 0) {
        uit.CodePunt(0, r.data() + i + 1);
      } else {
        uit.Byte(static_cast<char>(b));
      }
      ++i;
      continue;
    }
    if (!IsAnselAccent(b)) {
      const char32_t cp = b >= 0xA0 ? kAnsel[b - 0xA0] : 0;
      uit.CodePunt(cp == 0 ? 0xFFFD : cp, r.data() + i + 1);
      ++i;
      continue;
    }
    const size_t eerste = i;
    while (i < r.size() && IsAnselAccent(p[i])) ++i;
    if (i == r.size()) {
      for (size_t k = eerste; k < i; ++k)
        uit.Melding(kAnsel[p[k] - 0xA0], "", TekenMelding::Soort::AccentZonderLetter);
      break;
    }
    const unsigned char basis = p[i++];
    char32_t c = basis < 0x80 ? basis : (basis >= 0xA0 ? kAnsel[basis - 0xA0] : 0);
    if (c == 0) c = 0xFFFD;
    std::vector<char32_t> los;
    for (size_t k = eerste; k < i - 1; ++k) {
      const char32_t accent = kAnsel[p[k] - 0xA0];
      const char32_t s = SamenTeken(c, accent);
      if (s != 0) {
        c = s;
      } else {
        los.push_back(accent);
      }
    }
    if (los.empty()) {
      uit.CodePunt(c, r.data() + i);
      continue;
    }
    // The mark has no letter of its own with this base: the letter stays.
    const std::string letter = uit.CodePunt(c, r.data() + i);
    for (const char32_t accent : los) uit.Melding(accent, letter, TekenMelding::Soort::NietInSet);
  }
}

// The lines of an 8-bit or UTF-8 text from a, which starts a line, to eind.
void DecodeerRegels8(Tekenset set, const char* a, const char* const eind, Uitvoer& uit) {
  // Each kind of line end ends one line, as in SplitsRegels.
  const auto naEinde = [&](const char* b) {
    const char c = *b++;
    if (b < eind && (*b == '\r' || *b == '\n') && *b != c) ++b;
    return b;
  };
  if (set == Tekenset::Ansel) {
    while (a < eind) {
      const char* b = RegelEinde(a, eind);
      uit.BeginRegel();
      DecodeerAnselRegel(std::string_view(a, static_cast<size_t>(b - a)), uit);
      if (b == eind) break;
      a = naEinde(b);
    }
    return;
  }
  // Plain bytes go over in runs, found eight at a time: most lines are
  // nothing else.
  const bool hoog = set != Tekenset::Ansi;
  const auto* q = reinterpret_cast<const unsigned char*>(a);
  const char* const van = a;
  while (a < eind) {
    uit.BeginRegel();
    while (a < eind) {
      const char* b = EersteBijzondere(a, eind, hoog);
      if (b > a) {
        uit.Bytes(std::string_view(a, static_cast<size_t>(b - a)));
        a = b;
        if (a == eind) break;
      }
      const size_t i = static_cast<size_t>(a - van);
      const unsigned char b0 = q[i];
      if (b0 == '\r' || b0 == '\n') {
        a = naEinde(a);
        break;
      }
      if (b0 == 0) {
        uit.CodePunt(0, a + 1);
        ++a;
      } else if (set == Tekenset::Utf8) {
        char32_t cp = 0;
        const size_t len = Utf8Reeks(q + i, static_cast<size_t>(eind - a), cp);
        a += len == 0 ? 1 : len;
        uit.CodePunt(len == 0 ? 0xFFFD : cp, a);
      } else {
        uit.CodePunt(Oem(set).cp[b0], a + 1);
        ++a;
      }
    }
  }
}

// Smaller texts are decoded in one part.
constexpr size_t kMinDeel = size_t{4} << 20;

size_t TelRegelEinden(const char* a, const char* e) {
  size_t einden = 0;
  for (; a < e; ++a) einden += static_cast<size_t>((*a == '\n') | (*a == '\r'));
  return einden;
}

// The 8-bit or UTF-8 text s, which lies in t.tekst, as lines of t; returns
// the length of the text. Parts of about deelGrootte bytes, cut where a line
// starts, are decoded side by side, each over its own bytes, and then moved
// together: a line never reaches over a cut, and no character takes more
// room than it had in the file, so a part needs nothing of the parts before
// it and the lines and the reports are those of one pass.
size_t Decodeer8Bits(GedcomTekst& t, std::string_view s, size_t deelGrootte) {
  // Only a 0x1A at the very end of an 8-bit file is an end-of-file mark.
  if (!s.empty() && s.back() == '\x1A') s.remove_suffix(1);
  const char* const in = s.data();
  const size_t n = s.size();
  // A cut lies after a run of line-end bytes: whatever pairs they form, a
  // line starts behind them.
  std::vector<size_t> grens{0};
  for (size_t p = deelGrootte; deelGrootte > 0 && p < n; p += deelGrootte) {
    size_t g = static_cast<size_t>(RegelEinde(in + std::max(p, grens.back()), in + n) - in);
    while (g < n && (in[g] == '\r' || in[g] == '\n')) ++g;
    if (g >= n) break;
    grens.push_back(g);
  }
  grens.push_back(n);
  const size_t delen = grens.size() - 1;
  if (delen == 1) {
    // Every line end counted once, so that the line starts never move.
    t.begin.reserve(TelRegelEinden(in, in + n) + 2);
    Uitvoer uit(t);
    DecodeerRegels8(t.set, in, in + n, uit);
    return uit.size();
  }
  // The code page's table is made here: made on a part's thread, it would
  // take memory of that thread's own.
  if (t.set == Tekenset::Oem || t.set == Tekenset::Ibmpc) Oem(t.set);
  struct Deel {
    GedcomTekst t;
    size_t lengte = 0;
  };
  std::vector<Deel> deel(delen);
  char* const buf = t.tekst.data();
  char* const bron = buf + (in - buf);  // s, to be written over
  platform::InDelen(delen, 2, [&](size_t van, size_t tot) {
    for (size_t k = van; k < tot; ++k) {
      const char* a = in + grens[k];
      const char* e = in + grens[k + 1];
      Deel& d = deel[k];
      d.t.begin.reserve(TelRegelEinden(a, e) + 1);
      // The first part writes where the text starts, the others over their
      // own bytes until they are moved into place.
      Uitvoer uit(d.t, k == 0 ? buf : bron + grens[k]);
      DecodeerRegels8(t.set, a, e, uit);
      d.lengte = uit.size();
    }
  });
  std::vector<size_t> plek(delen + 1, 0), regel(delen + 1, 0);
  for (size_t k = 0; k < delen; ++k) {
    plek[k + 1] = plek[k] + deel[k].lengte;
    regel[k + 1] = regel[k] + deel[k].t.begin.size();
  }
  const auto schuif = [&] {
    // Front to back: a part moves down over the bytes of the part before it,
    // which are in place by then.
    for (size_t k = 1; k < delen; ++k) std::memmove(buf + plek[k], bron + grens[k], deel[k].lengte);
  };
  const auto regelBegin = [&] {
    t.begin.reserve(regel[delen] + 1);
    const size_t beginBytes = (regel[delen] + 1) * sizeof(uint32_t);
    if (beginBytes >= platform::kHugePage) {
      // Fresh pages are cleared on their first touch: on several threads
      // rather than one by one under the resize.
      const auto begin = reinterpret_cast<uintptr_t>(t.begin.data());
      platform::InDelen(beginBytes, 2, [&](size_t van, size_t tot) {
        const uintptr_t a = (begin + van) & ~uintptr_t{4095};
        platform::MaakPrivePaginas(reinterpret_cast<void*>(a), begin + tot - a);
      });
    }
    t.begin.resize(regel[delen]);
    platform::InDelen(delen, 2, [&](size_t van, size_t tot) {
      for (size_t k = van; k < tot; ++k) {
        const auto plus = static_cast<uint32_t>(plek[k]);
        uint32_t* doel = t.begin.data() + regel[k];
        for (const uint32_t b : deel[k].t.begin) *doel++ = b + plus;
        deel[k].t.begin = {};
      }
    });
  };
  // The text moves together while the line starts are put in place.
  {
    std::jthread helper;
    try {
      helper = std::jthread(schuif);
    } catch (const std::system_error&) {
      schuif();
    }
    regelBegin();
  }
  for (size_t k = 0; k < delen; ++k) {
    for (TekenMelding& m : deel[k].t.tekens) {
      m.regel += static_cast<int64_t>(regel[k]);
      t.tekens.push_back(std::move(m));
    }
  }
  return plek[delen];
}

}  // namespace

bool IsAnselAccent(uint8_t byte) { return byte >= 0xE0 && kAnsel[byte - 0xA0] != 0; }

char32_t AnselNaarCodePunt(uint8_t byte) {
  if (byte < 0x80) return byte;
  return byte >= 0xA0 ? kAnsel[byte - 0xA0] : 0;
}

std::string_view AsciiVouw(uint8_t teken) {
  static const std::array<char, 128> laag = [] {
    std::array<char, 128> a{};
    for (int i = 0; i < 128; ++i) a[static_cast<size_t>(i)] = static_cast<char>(i);
    return a;
  }();
  if (teken < 0x80) return std::string_view(&laag[teken], 1);
  return kAscii[teken - 0x80];
}

bool EncodeerTeken(UitvoerSet set, uint8_t teken, std::string& uit) {
  switch (set) {
    case UitvoerSet::Ansi:
      uit.push_back(static_cast<char>(teken));
      return true;
    case UitvoerSet::Utf8:
      platform::AppendUtf8(uit, platform::Cp1252ToCodePoint(teken));
      return true;
    case UitvoerSet::Ansel: {
      const AnselUit& t = AnselTabel();
      uit += t.bytes[teken];
      return t.exact[teken];
    }
    case UitvoerSet::Ascii:
      uit += AsciiVouw(teken);
      return teken < 0x80;
  }
  return false;
}

const char* UitvoerSetChar(UitvoerSet set) {
  switch (set) {
    case UitvoerSet::Ansi:
      return "ANSI";
    case UitvoerSet::Ansel:
      return "ANSEL";
    case UitvoerSet::Ascii:
      return "ASCII";
    case UitvoerSet::Utf8:
      return "UTF-8";
  }
  return "ANSI";
}

std::string TekensetNaam(Tekenset set) {
  switch (set) {
    case Tekenset::Automatisch:
      return "";
    case Tekenset::Ansi:
      return "ANSI";
    case Tekenset::Ansel:
      return "ANSEL";
    case Tekenset::Utf8:
      return "UTF-8";
    case Tekenset::Oem:
      return "OEM";
    case Tekenset::Utf16BE:
      return "UTF-16 Big Endian";
    case Tekenset::Utf16LE:
      return "UTF-16 Little Endian";
    case Tekenset::Utf32BE:
      return "UTF-32 Big Endian";
    case Tekenset::Utf32LE:
      return "UTF-32 Little Endian";
    case Tekenset::Ibmpc:
      return "IBMPC";
  }
  return "";
}

Tekenset TekensetVanChar(std::string_view waarde) {
  while (!waarde.empty() && (waarde.front() == ' ' || waarde.front() == '\t'))
    waarde.remove_prefix(1);
  while (!waarde.empty() && (waarde.back() == ' ' || waarde.back() == '\t'))
    waarde.remove_suffix(1);
  const std::string w = AsciiHoofdletters(waarde);
  if (w == "ANSEL") return Tekenset::Ansel;
  if (w == "UTF8" || w == "UTF-8" || w == "UNICODE") return Tekenset::Utf8;
  if (w == "ANSI" || w == "ASCII" || w == "IBM WINDOWS" || w == "WINDOWS" || w == "CP1252" ||
      w == "WINDOWS-1252")
    return Tekenset::Ansi;
  if (w == "IBMPC" || w == "IBM PC" || w == "CP437" || w == "IBM DOS") return Tekenset::Ibmpc;
  return Tekenset::Oem;
}

Tekenset BepaalTekenset(std::string_view bytes, Tekenset keuze, int64_t& bom_lengte,
                        bool* utf8Herkend) {
  bom_lengte = 0;
  if (utf8Herkend) *utf8Herkend = false;
  auto begint = [&](std::string_view m) { return bytes.substr(0, m.size()) == m; };
  using namespace std::string_view_literals;
  if (begint("\xEF\xBB\xBF"sv)) return bom_lengte = 3, Tekenset::Utf8;
  if (begint("\xFF\xFE\0\0"sv)) return bom_lengte = 4, Tekenset::Utf32LE;
  if (begint("\xFF\xFE"sv)) return bom_lengte = 2, Tekenset::Utf16LE;
  if (begint("\xFE\xFF"sv)) return bom_lengte = 2, Tekenset::Utf16BE;
  if (begint("\0\0\xFE\xFF"sv)) return bom_lengte = 4, Tekenset::Utf32BE;
  // Without a mark, the zero bytes around the leading "0" give the width away.
  if (bytes.size() >= 4) {
    const bool z0 = bytes[0] == 0, z1 = bytes[1] == 0, z2 = bytes[2] == 0, z3 = bytes[3] == 0;
    if (!z0 && z1 && z2 && z3) return Tekenset::Utf32LE;
    if (z0 && z1 && z2 && !z3) return Tekenset::Utf32BE;
    if (!z0 && z1 && !z2 && z3) return Tekenset::Utf16LE;
    if (z0 && !z1 && z2 && !z3) return Tekenset::Utf16BE;
  }
  if (keuze != Tekenset::Automatisch) return keuze;
  // The CHAR line of the header: up to the second record, read no further.
  Tekenset gevonden = Tekenset::Ansi;
  bool charGezien = false;
  int records = 0;
  for (size_t a = 0; a < bytes.size();) {
    size_t b = a;
    while (b < bytes.size() && bytes[b] != '\r' && bytes[b] != '\n') ++b;
    std::string_view r = bytes.substr(a, b - a);
    while (!r.empty() && (r.front() == ' ' || r.front() == '\t')) r.remove_prefix(1);
    if (!r.empty() && r.front() == '0' && ++records > 1) break;
    if (r.size() >= 6 && AsciiHoofdletters(r.substr(0, 6)) == "1 CHAR" &&
        (r.size() == 6 || r[6] == ' ' || r[6] == '\t')) {
      gevonden = TekensetVanChar(r.substr(6));
      charGezien = true;
      break;
    }
    a = b + 1;
  }
  if (!charGezien) {
    // No CHAR line: UTF-8 when every byte fits it and one is above ASCII
    // (text in Windows-1252 almost never does).
    const bool hoog = std::any_of(bytes.begin(), bytes.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (hoog && EersteFoutUtf8(bytes) == std::string_view::npos) {
      if (utf8Herkend) *utf8Herkend = true;
      return Tekenset::Utf8;
    }
  }
  return gevonden;
}

GedcomTekst DecodeerGedcom(std::string_view bytes, Tekenset keuze) {
  return DecodeerGedcomBytes(GedcomBuffer(bytes), keuze);
}

GedcomTekst DecodeerGedcomBytes(GedcomBuffer buffer, Tekenset keuze) {
  // Four parts side by side from some megabytes on.
  const size_t deelGrootte = std::max(kMinDeel, (buffer.size() + 3) / 4);
  return DecodeerGedcomBytesInDelen(std::move(buffer), keuze, deelGrootte);
}

GedcomTekst DecodeerGedcomBytesInDelen(GedcomBuffer buffer, Tekenset keuze, size_t deelGrootte) {
  GedcomTekst t;
  t.tekst = std::move(buffer);
  // The text is written over these bytes; the buffer never grows from here.
  const std::string_view bytes(t.tekst);
  bool utf8Herkend = false;
  t.set = BepaalTekenset(bytes, keuze, t.bom_lengte, &utf8Herkend);
  if (utf8Herkend) {
    t.opmerkingen.push_back(TranslateTekst(
        "Het bestand noemt geen karakterset; de tekst is geldige UTF-8 en wordt als UTF-8 "
        "gelezen"));
  }
  std::string_view s = bytes.substr(static_cast<size_t>(t.bom_lengte));
  if (t.set == Tekenset::Utf8 && t.bom_lengte == 0) {
    const size_t fout = EersteFoutUtf8(s);
    if (fout != std::string_view::npos) {
      t.set = Tekenset::Ansi;
      t.berichten.push_back(
          Vul(TranslateTekst("Regel %s: geen geldige UTF-8; het bestand wordt als "
                             "ANSI (Windows-1252) gelezen"),
              {std::to_string(RegelVanPositie(s, fout))}));
    }
  }
  size_t lengte = 0;
  switch (t.set) {
    case Tekenset::Utf16LE:
    case Tekenset::Utf16BE:
    case Tekenset::Utf32LE:
    case Tekenset::Utf32BE: {
      Uitvoer uit(t);
      const auto* p = reinterpret_cast<const unsigned char*>(s.data());
      const bool breed = t.set == Tekenset::Utf32LE || t.set == Tekenset::Utf32BE;
      const bool be = t.set == Tekenset::Utf16BE || t.set == Tekenset::Utf32BE;
      const size_t w = breed ? 4 : 2;
      const size_t n = s.size() / w;
      auto eenheid = [&](size_t i) -> char32_t {
        const unsigned char* q = p + i * w;
        char32_t v = 0;
        for (size_t k = 0; k < w; ++k) {
          const unsigned char byte = be ? q[k] : q[w - 1 - k];
          v = (v << 8) | byte;
        }
        return v;
      };
      // Read before the text is written over the last unit.
      const bool open = n > 0 && eenheid(n - 1) != 0x0D && eenheid(n - 1) != 0x0A;
      SplitsRegels(n, eenheid, [&](size_t a, size_t b) {
        uit.BeginRegel();
        for (size_t i = a; i < b; ++i) {
          char32_t u = eenheid(i);
          if (!breed && u >= 0xD800 && u <= 0xDBFF && i + 1 < b) {
            const char32_t v = eenheid(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
              u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
              ++i;
            }
          }
          if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = 0xFFFD;
          uit.CodePunt(u, s.data() + (i + 1) * w);
        }
      });
      if (s.size() % w != 0) {
        // Bytes of an incomplete last unit: a line of their own when the
        // text before them ended its line.
        if (!open) uit.BeginRegel();
        uit.CodePunt(0xFFFD, s.data() + s.size());
      }
      lengte = uit.size();
      break;
    }
    default:
      lengte = Decodeer8Bits(t, s, deelGrootte);
      break;
  }
  t.begin.push_back(static_cast<uint32_t>(lengte));
  t.tekst.resize(lengte);
  if (t.begin.size() == 1) t.begin.clear();
  return t;
}

VraagTekst TekenMelding::Zin() const {
  const VraagTekst r = AlsVraagTekst(std::to_string(regel));
  // Named as the letters question names it: U+0141 in the program text,
  // the letter itself on screen.
  const VraagTekst u{TekenNaam(teken), TekenGetoond(teken)};
  const VraagTekst door = AlsVraagTekst(vervanging);
  switch (soort) {
    case Soort::NietInSet:
      if (vervanging.empty())
        return VulVraagTekst(
            TranslateTekst("Regel %s: het teken %s komt niet voor in de tekenset van "
                           "de stamboom; weggelaten"),
            {r, u});
      return VulVraagTekst(
          TranslateTekst("Regel %s: het teken %s komt niet voor in de tekenset van de "
                         "stamboom; vervangen door %s"),
          {r, u, door});
    case Soort::Ongeldig:
      return VulVraagTekst(TranslateTekst("Regel %s: ongeldige tekencode; vervangen door %s"),
                           {r, door});
    case Soort::Nul:
      return VulVraagTekst(TranslateTekst("Regel %s: een nul-byte in de tekst; vervangen door %s"),
                           {r, door});
    case Soort::AccentZonderLetter:
      return VulVraagTekst(TranslateTekst("Regel %s: accentteken %s zonder letter; weggelaten"),
                           {r, u});
  }
  return {};
}

std::string TekenMelding::Tekst() const { return Zin().tekst; }

std::u16string TekenMelding::Getoond() const { return Zin().getoond; }

bool LeesGedcomBytes(const std::string& pad, GedcomBuffer& bytes, std::string& fout) {
  bytes.clear();
  fout.clear();
  std::ifstream in(pad, std::ios::binary | std::ios::ate);
  if (!in) {
    fout = TranslateTekst("Openen GEDCOM bestand mislukt");
    return false;
  }
  const std::streamoff grootte = in.tellg();
  if (grootte < 0 || std::filesystem::is_directory(pad)) {
    fout = TranslateTekst("Openen GEDCOM bestand mislukt");
    return false;
  }
  if (static_cast<int64_t>(grootte) > kMaxGedcomBytes) {
    fout = Vul(TranslateTekst("Het GEDCOM bestand is groter dan %s bytes en wordt niet gelezen"),
               {std::to_string(kMaxGedcomBytes)});
    return false;
  }
  // The fresh pages are cleared by the system on their first touch: on a
  // few threads at once rather than one by one under the read.
  bytes.reserve(static_cast<size_t>(grootte));
  platform::TouchLarge(bytes.data(), static_cast<size_t>(grootte));
  bytes.resize(static_cast<size_t>(grootte));
  // Read in parts side by side: one thread copying from the page cache
  // waits on memory.
  in.close();
  std::atomic<bool> gelukt = true;
  platform::InDelen(bytes.size(), kMinDeel, [&](size_t van, size_t tot) {
    platform::RawFile bestand;
    const size_t n = tot - van;
    if (!bestand.Open(pad, platform::FileMode::Read) ||
        bestand.ReadAt(van, bytes.data() + van, n) != static_cast<int64_t>(n))
      gelukt = false;
  });
  if (!gelukt) {
    bytes.clear();
    fout = TranslateTekst("Openen GEDCOM bestand mislukt");
    return false;
  }
  return true;
}

}  // namespace gedcom
