// The character sets of GEDCOM files: a file's bytes become program text
// (Windows-1252) split into physical lines, and program text becomes the
// bytes of the set chosen for an export. A character that the target cannot
// hold is folded or replaced and reported, never dropped in silence. Pure
// functions; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/tekenvouw.h"
#include "platform/large_memory.h"

namespace gedcom {

// The import's character-set codes; the dialog offers 0-4. Ibmpc is the
// IBMPC value of the CHAR line (code page 437); Oem, the dialog's choice and
// every CHAR value we do not know, is code page 850.
enum class Tekenset : uint8_t {
  Automatisch = 0,
  Ansi = 1,
  Ansel = 2,
  Utf8 = 3,
  Oem = 4,
  Utf16BE = 5,
  Utf16LE = 6,
  Utf32BE = 7,
  Utf32LE = 8,
  Ibmpc = 9,
};

// "ANSI", "ANSEL", "UTF-8", ... as the import log names the set.
std::string TekensetNaam(Tekenset set);

// The set a CHAR value names (the whole value, blanks inside included, letter
// case ignored): ANSI for ANSI, ASCII and IBM WINDOWS.
Tekenset TekensetVanChar(std::string_view waarde);

// The largest file the import reads (1 GiB); a larger one is refused.
inline constexpr int64_t kMaxGedcomBytes = int64_t{1} << 30;

// One character of the file that the program text could not hold as it was,
// or a fault of the encoding, at its physical line (1 is the first).
struct TekenMelding {
  int64_t regel = 0;
  char32_t teken = 0;      // U+FFFD for a malformed sequence, 0 for a NUL byte
  std::string vervanging;  // Windows-1252 text put in its place ("" = left out)
  enum class Soort : uint8_t { NietInSet, Ongeldig, Nul, AccentZonderLetter } soort{};
  // The Dutch message, through the translation table; it names the
  // character by its code point ("U+0141").
  std::string Tekst() const;
  // The same message as a screen shows it, with the character itself.
  std::u16string Getoond() const;

 private:
  VraagTekst Zin() const;
};

// Text that can be large: from some megabytes on it takes huge pages.
using GedcomBuffer =
    std::basic_string<char, std::char_traits<char>, platform::GrootAllocator<char>>;

// The text of a GEDCOM file as program text. Line i (from 0) is physical
// line i + 1 of the file: CR LF, LF CR, LF and CR each end exactly one line.
struct GedcomTekst {
  Tekenset set = Tekenset::Ansi;
  int64_t bom_lengte = 0;
  GedcomBuffer tekst;  // the lines one after another, no line ends
  // Start of each line in tekst, plus its end. The text is never longer than
  // the file, and a file of more than kMaxGedcomBytes is not read.
  std::vector<uint32_t, platform::GrootAllocator<uint32_t>> begin;
  std::vector<TekenMelding> tekens;
  std::vector<std::string> berichten;    // further messages (Dutch, translated)
  std::vector<std::string> opmerkingen;  // notes that are no fault (likewise)

  size_t AantalRegels() const { return begin.empty() ? 0 : begin.size() - 1; }
  std::string_view Regel(size_t i) const {
    return std::string_view(tekst).substr(static_cast<size_t>(begin[i]),
                                          static_cast<size_t>(begin[i + 1] - begin[i]));
  }
};

// The set of the bytes: a byte-order mark wins; else the user's choice
// (not Automatisch); else the first CHAR line of the header; else UTF-8 when
// the bytes are valid UTF-8 with at least one character above ASCII
// (utf8Herkend, when given, becomes true then); else ANSI. bom_lengte
// receives the length of the mark (0 without one).
Tekenset BepaalTekenset(std::string_view bytes, Tekenset keuze, int64_t& bom_lengte,
                        bool* utf8Herkend = nullptr);

// Decodes a whole file. "@@" stays as it is: the lexer unescapes values.
GedcomTekst DecodeerGedcom(std::string_view bytes, Tekenset keuze);
// The same over the file's own bytes, which become the text.
GedcomTekst DecodeerGedcomBytes(GedcomBuffer bytes, Tekenset keuze);
// As DecodeerGedcomBytes, with an 8-bit or UTF-8 text cut into parts of
// about deelGrootte bytes (0: one part) that are decoded side by side.
GedcomTekst DecodeerGedcomBytesInDelen(GedcomBuffer bytes, Tekenset keuze, size_t deelGrootte);

// Reads a file's bytes; false with a Dutch message when it cannot be read or
// is larger than kMaxGedcomBytes.
bool LeesGedcomBytes(const std::string& pad, GedcomBuffer& bytes, std::string& fout);

// --- Export ---

enum class UitvoerSet : uint8_t { Ansi, Ansel, Ascii, Utf8 };

// The CHAR value of the HEAD record for a set.
const char* UitvoerSetChar(UitvoerSet set);

// The bytes of one Windows-1252 byte in a set; false when the set cannot
// hold it and the bytes are a fold or a replacement.
bool EncodeerTeken(UitvoerSet set, uint8_t teken, std::string& uit);

// The ASCII fold of a Windows-1252 byte: the byte itself below 0x80, else
// the letters that stand in for it ("?" when nothing does).
std::string_view AsciiVouw(uint8_t teken);

// The ANSEL byte of a special character, and the code point of an ANSEL byte
// from 0xA0 on (0 when the byte is not defined; marks included).
char32_t AnselNaarCodePunt(uint8_t byte);
bool IsAnselAccent(uint8_t byte);

}  // namespace gedcom
