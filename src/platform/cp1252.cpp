/*
 * Converts text between Windows-1252 and Unicode and carries file paths inside Windows-1252
 * messages without losing letters. Conversions from Unicode decode their input into code points
 * and feed an Encoder, which gathers the bytes and the list of what did not map. PathToMessageText
 * puts marks around a path that Windows-1252 cannot hold, and LeesMelding later splits a message
 * at those marks. The MessageText functions differ only in what they do with the two kinds of
 * stretches. There is no mutable shared state.
 */
#include "platform/cp1252.h"

#include <algorithm>

namespace platform {

namespace {

// Bytes 0x80-0x9F; the rest of Windows-1252 equals Latin-1. The five bytes
// the code page leaves undefined keep their C1 control code point.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char32_t kReplacementChar = 0xFFFD;

// The surrogates D800-DFFF are excluded: they are halves of UTF-16 pairs, not characters.
bool IsScalar(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Collects the converted bytes and what did not map.
class Encoder {
 public:
  explicit Encoder(Unmappable policy) : policy_(policy) {}
  void Add(char32_t cp, size_t position) {
    if (auto b = CodePointToCp1252(cp)) {
      result_.text += static_cast<char>(*b);
      return;
    }
    Fail(cp, position, false);
  }
  // The entry is recorded under either policy. With Omit no byte is written, so the text becomes
  // shorter than the input and only the position tells where something is gone.
  void Fail(char32_t cp, size_t position, bool malformed) {
    result_.unmapped.push_back({position, cp, malformed});
    if (policy_.action == Unmappable::Action::Replace) result_.text += policy_.replacement;
  }
  // Moves the result out, so it is called once, as the last step.
  Cp1252Result Take() { return std::move(result_); }

 private:
  Unmappable policy_;
  Cp1252Result result_;
};

// Decodes one UTF-8 sequence at s[i]. Returns the bytes it spans; cp is the
// code point, or U+FFFD for a malformed sequence, which then spans its
// longest valid prefix (at least one byte) as Unicode recommends.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp, bool& malformed) {
  // The caller guarantees i < s.size(); this read is not checked.
  const auto b0 = static_cast<uint8_t>(s[i]);
  malformed = false;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  int more;
  uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the first continuation byte
  // C0 and C1 could only start overlong forms and F5-FF only values above U+10FFFF, so these fall
  // to the malformed branch, as does a stray continuation byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    cp = kReplacementChar;
    malformed = true;
    return 1;
  }
  size_t len = 1;
  // The narrowed range holds for the first continuation byte only; the loop step restores 80-BF.
  // For E2 82 AC, cp goes from 2 to 0x82 to 0x20AC, the euro sign.
  for (int k = 0; k < more; ++k, lo = 0x80, hi = 0xBF) {
    if (i + len >= s.size()) break;
    const auto b = static_cast<uint8_t>(s[i + len]);
    if (b < lo || b > hi) break;
    cp = (cp << 6) | (b & 0x3F);
    ++len;
  }
  // Stopped early by the end of the text or a wrong byte. E2 82 41 gives one U+FFFD spanning 2
  // bytes, and 41 is then decoded on its own as "A".
  if (len != static_cast<size_t>(more) + 1) {
    cp = kReplacementChar;
    malformed = true;
  }
  return len;
}

}  // namespace

char32_t Cp1252ToCodePoint(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// Code points 80-9F are not taken over directly but looked up: U+0081 is in the table and maps to
// byte 81, while U+0080 is not and gives none.
std::optional<uint8_t> CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (!IsScalar(cp)) cp = kReplacementChar;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For U+00E9 this writes C3 (C0 | 3) and then A9 (80 | 29).
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (!IsScalar(cp)) cp = kReplacementChar;
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // U+1F600 leaves 0xF600, which splits into D83D and DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (cp >> 10));
    out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
  }
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // A lower bound: bytes from 80 up take two or three bytes in UTF-8, and the string grows as
  // needed.
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp1252ToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // One unit per byte is enough, since the table holds nothing above U+FFFF and no surrogates.
  for (char c : text) out += static_cast<char16_t>(Cp1252ToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

std::u32string Cp1252ToCodePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char c : text) out += Cp1252ToCodePoint(static_cast<uint8_t>(c));
  return out;
}

Cp1252Result Utf8ToCp1252(std::string_view utf8, Unmappable policy) {
  Encoder enc(policy);
  // DecodeUtf8 spans at least one byte, also for malformed input, so the loop ends.
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    bool malformed;
    const size_t len = DecodeUtf8(utf8, i, cp, malformed);
    if (malformed)
      enc.Fail(cp, i, true);
    else
      enc.Add(cp, i);
    i += len;
  }
  return enc.Take();
}

Cp1252Result Utf16ToCp1252(std::u16string_view utf16, Unmappable policy) {
  Encoder enc(policy);
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char32_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // A pair counts as one character at the position of its first unit. Its code point is at
      // least 0x10000 and has no byte, so it yields one unmapped entry and at most one
      // replacement, not two.
      enc.Add(0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), i);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      enc.Fail(kReplacementChar, i, true);
    } else {
      enc.Add(u, i);
    }
  }
  return enc.Take();
}

Cp1252Result CodePointsToCp1252(std::u32string_view code_points, Unmappable policy) {
  Encoder enc(policy);
  for (size_t i = 0; i < code_points.size(); ++i) {
    if (IsScalar(code_points[i]))
      enc.Add(code_points[i], i);
    else
      enc.Fail(code_points[i], i, true);
  }
  return enc.Take();
}

// Keeps the text and drops the list of unmapped characters, so the caller cannot tell a replaced
// letter from a real "?".
std::string PathToProgramText(std::string_view path) {
  return Utf8ToCp1252(path, Unmappable::ReplaceWith('?')).text;
}

namespace {

bool IsGeldigeUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    bool malformed;
    i += DecodeUtf8(s, i, cp, malformed);
    if (malformed) return false;
  }
  return true;
}

// Calls tekst for each stretch of Windows-1252 and pad for each marked path.
template <typename Tekst, typename Pad>
void LeesMelding(std::string_view text, Tekst tekst, Pad pad) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t begin = text.find(kPadBegin, i);
    // Without an opening mark this is npos as well, so the one test below covers both a missing
    // opening and a missing closing mark.
    const size_t einde = begin == std::string_view::npos ? begin : text.find(kPadEinde, begin + 1);
    if (einde == std::string_view::npos) break;
    const std::string_view binnen = text.substr(begin + 1, einde - begin - 1);
    // Not a path that PathToMessageText marked. The text up to and including the opening mark goes
    // out as plain text and the search resumes right after it. In 1E a 1E b 1F, the first 1E and
    // "a" become text and "b" is the path.
    if (!IsGeldigeUtf8(binnen) || binnen.find(kPadBegin) != std::string_view::npos) {
      tekst(text.substr(i, begin + 1 - i));
      i = begin + 1;
      continue;
    }
    tekst(text.substr(i, begin - i));
    pad(binnen);
    i = einde + 1;
  }
  // The rest, with an unclosed mark if there is one. It may be empty, as may the stretches before
  // it.
  tekst(text.substr(std::min(i, text.size())));
}

}  // namespace

std::string PathToMessageText(std::string_view path) {
  Cp1252Result r = Utf8ToCp1252(path, Unmappable::ReplaceWith('?'));
  // Marks are added only if letters would be lost, the path is valid UTF-8 and it holds no mark
  // bytes itself; LeesMelding could not read it back otherwise.
  if (r.Complete() || !IsGeldigeUtf8(path) ||
      path.find_first_of(std::string{kPadBegin, kPadEinde}) != std::string_view::npos) {
    return std::move(r.text);
  }
  return kPadBegin + std::string(path) + kPadEinde;
}

std::string MessageTextToUtf8(std::string_view text) {
  std::string uit;
  LeesMelding(
      text, [&](std::string_view t) { uit += Cp1252ToUtf8(t); },
      [&](std::string_view pad) { uit += pad; });
  return uit;
}

// The parts are views into text, so the caller must keep its bytes alive as long as the parts are
// used.
std::vector<MessageTextPart> MessageTextParts(std::string_view text) {
  std::vector<MessageTextPart> delen;
  LeesMelding(
      text,
      [&](std::string_view t) {
        // LeesMelding also passes empty stretches, such as before a path at the very start; they
        // are left out here.
        if (!t.empty()) delen.push_back({t, false});
      },
      [&](std::string_view pad) {
        delen.push_back({pad, true});
      });
  return delen;
}

std::string MessageTextToProgramText(std::string_view text) {
  if (text.find(kPadBegin) == std::string_view::npos) return std::string(text);
  std::string uit;
  LeesMelding(
      text, [&](std::string_view t) { uit += t; },
      [&](std::string_view pad) { uit += PathToProgramText(pad); });
  return uit;
}

// A path kept in its marked form (PathToStoredText) is the path on disk.
std::string ProgramTextToPath(std::string_view text) {
  if (text.find(kPadBegin) == std::string_view::npos) return Cp1252ToUtf8(text);
  return MessageTextToUtf8(text);
}

std::u16string MessageTextToUtf16(std::string_view text) {
  if (text.find(kPadBegin) == std::string_view::npos) return Cp1252ToUtf16(text);
  std::u16string uit;
  LeesMelding(
      text, [&](std::string_view t) { uit += Cp1252ToUtf16(t); },
      [&](std::string_view pad) {
        // LeesMelding has already checked that the path is valid UTF-8, so malformed needs no test
        // here.
        for (size_t i = 0; i < pad.size();) {
          char32_t cp;
          bool malformed;
          i += DecodeUtf8(pad, i, cp, malformed);
          AppendUtf16(uit, cp);
        }
      });
  return uit;
}

}  // namespace platform
