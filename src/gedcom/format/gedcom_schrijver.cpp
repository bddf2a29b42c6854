/*
 * Encodes program text in the chosen character set and cuts each logical line into physical lines
 * continued by CONT and CONC. The tag, date and sort-form writers build a line and hand it down to
 * WriteSplit, which picks the cheapest path: a plain copy, one encoded line, or the cutting loop
 * of SplitsIn. Encoding runs on tables filled by the constructor, and a replaced character is
 * reported under the name last given to SetWie, so that call must come before the lines it covers.
 * The free functions at the end undo the "@" doubling, take a line apart and join continuation
 * lines again.
 */
#include "gedcom/format/gedcom_schrijver.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/tekenvouw.h"
#include "app/translate.h"
#include "gedcom/format/gedcom_datum.h"
#include "gedcom/format/tekst_vul.h"
#include "platform/cp1252.h"

namespace gedcom {
namespace {

bool IsBreuk(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// The letter comes from codepunt when that is set, else from the Windows-1252 byte teken: byte
// 0x80 with codepunt 0 is reported as U+20AC.
std::string UitvoerMelding::Tekst(UitvoerSet set) const {
  char code[16];
  std::string getoond(1, static_cast<char>(teken));
  if (codepunt != 0) {
    std::string utf8;
    platform::AppendUtf8(utf8, codepunt);
    getoond = platform::PathToMessageText(utf8);
  }
  std::snprintf(
      code, sizeof code, "U+%04X",
      static_cast<unsigned>(codepunt != 0 ? codepunt : platform::Cp1252ToCodePoint(teken)));
  return Vul(TranslateTekst("%s: het teken %s (%s) komt niet voor in de tekenset %s; vervangen "
                            "door %s"),
             {wie, getoond, code, UitvoerSetChar(set), vervanging});
}

// The delegated constructor gets an empty Sink, which is harmless because each write looks at uit_
// first. The string must outlive the writer.
GedcomSchrijver::GedcomSchrijver(UitvoerSet set, std::string& uit) : GedcomSchrijver(set, Sink()) {
  uit_ = &uit;
}

GedcomSchrijver::GedcomSchrijver(UitvoerSet set, Sink sink) : set_(set), sink_(std::move(sink)) {
  for (size_t b = 0; b < tekens_.size(); ++b) {
    const auto teken = static_cast<uint8_t>(b);
    exact_[b] = EncodeerTeken(set_, teken, tekens_[b]);
    // The test is on the encoded form, not on exactness alone: in UTF-8 the byte 0xE9 is exact but
    // becomes two bytes, so it must go through the table.
    zelf_[b] = exact_[b] && tekens_[b].size() == 1 && static_cast<uint8_t>(tekens_[b][0]) == teken;
    gewoon_[b] = zelf_[b] && !IsBreuk(static_cast<char>(teken));
  }
  // A marked path is written by its letters (WriteSplitGemerkt).
  gewoon_[static_cast<uint8_t>(platform::kPadBegin)] = false;
}

// Appends without clearing, which lets Regel put a prefix and a piece in one buffer. Runs of
// unchanged bytes are copied whole; each other byte is looked up, and each replaced one adds its
// own report, repeats included.
void GedcomSchrijver::Encodeer(std::string_view tekst, std::string& uit) {
  size_t i = 0;
  while (i < tekst.size()) {
    size_t j = i;
    while (j < tekst.size() && zelf_[static_cast<uint8_t>(tekst[j])]) ++j;
    uit.append(tekst.data() + i, j - i);
    if (j == tekst.size()) return;
    const auto b = static_cast<uint8_t>(tekst[j]);
    uit += tekens_[b];
    if (!exact_[b]) meldingen_.push_back({wie_, b, tekens_[b]});
    i = j + 1;
  }
}

void GedcomSchrijver::WriteEncoded(std::string_view tekst) {
  if (tekst.empty()) return;
  buffer_.clear();
  Encodeer(tekst);
  Geef(buffer_);
}

void GedcomSchrijver::WriteBom() {
  // The mark skips the encoder, which would take its three bytes for Windows-1252 letters and
  // encode each of them again.
  if (set_ == UitvoerSet::Utf8) Geef("\xEF\xBB\xBF");
}

void GedcomSchrijver::WriteTagLine(int level, std::string_view regel, bool escape_at) {
  if (escape_at && regel.find('@') != std::string_view::npos) {
    // Doubling comes before splitting, so that the added bytes count towards the line length. The
    // result has its own buffer because regel may be a view of delen_ or sorteer_.
    verdubbeld_.clear();
    VoegVerdubbeldToe(regel, verdubbeld_);
    WriteSplit(level, verdubbeld_);
  } else {
    WriteSplit(level, regel);
  }
}

void GedcomSchrijver::WriteDelen(int level, std::string_view a, std::string_view b,
                                 std::string_view c, bool escape_at) {
  const auto heeftAt = [](std::string_view t) { return t.find('@') != std::string_view::npos; };
  // The level test comes first, as it keeps '0' + level a digit. Source bytes may stand for
  // encoded bytes here because Gewoon proves that each is written as itself; parts of 253 bytes
  // together still pass, 254 take the long way.
  if (level >= 0 && level < 10 && gewoon_['0' + level] && gewoon_[' '] &&
      2 + a.size() + b.size() + c.size() <= kMaxRegelBytes &&
      !(escape_at && (heeftAt(a) || heeftAt(b) || heeftAt(c))) && Gewoon(a) && Gewoon(b) &&
      Gewoon(c)) {
    // Made on the stack and appended at once: one call, one copy.
    char regel[kMaxRegelBytes + 2];
    regel[0] = static_cast<char>('0' + level);
    regel[1] = ' ';
    char* e = regel + 2;
    for (const std::string_view deel : {a, b, c}) {
      // An omitted part has a null data pointer, which memcpy may not be given even for zero
      // bytes.
      if (!deel.empty()) std::memcpy(e, deel.data(), deel.size());
      e += deel.size();
    }
    *e++ = '\r';
    *e++ = '\n';
    const std::string_view klaar(regel, static_cast<size_t>(e - regel));
    if (uit_ != nullptr) {
      uit_->append(klaar);
    } else {
      sink_(klaar);
    }
    return;
  }
  delen_ = std::to_string(level);
  delen_ += ' ';
  delen_ += a;
  delen_ += b;
  delen_ += c;
  WriteTagLine(level, delen_, escape_at);
}

void GedcomSchrijver::Regel(std::string_view prefix, std::string_view stuk) {
  buffer_.clear();
  Encodeer(prefix);
  Encodeer(stuk);
  buffer_ += "\r\n";
  Geef(buffer_);
}

namespace {

// Cuts a line of characters into its first line and its CONT and CONC
// lines of at most kMaxRegelBytes encoded bytes. t.size(), t.teken(i) (the
// character, for breaks, blanks and "@") and t.lengte(i) (its encoded
// bytes) describe the line; schrijf(prefix, van, tot) writes the characters
// [van, tot) behind the prefix as one physical line.
template <typename Tekens, typename Lengte, typename Schrijf>
void SplitsIn(int level, const Tekens& t, size_t eerste_waarde, Lengte prefixLengte,
              Schrijf schrijf) {
  // Each round writes one piece from b and moves b past it. Positions count characters, while the
  // room on a line is counted in encoded bytes.
  const size_t eind = t.size();
  const auto breuk = [&](size_t i) { return IsBreuk(t.teken(i)); };
  size_t b = 0;  // the first character not yet written
  // A cut at c would part the two halves of a doubled "@": the run of "@"
  // before c holds an odd number of them (runs of a doubled text are even).
  const auto binnenAtPaar = [&](size_t c) {
    // In "a@@b" a cut at 2 has one "@" before it in the run, which is odd, so it would part the
    // pair; cuts at 1 and 3 are fine.
    if (c == b || c >= eind || t.teken(c - 1) != '@' || t.teken(c) != '@') return false;
    size_t begin = c;
    while (begin > b && t.teken(begin - 1) == '@') --begin;
    return (c - begin) % 2 == 1;
  };
  const std::string niveau = std::to_string(level + 1);
  const std::string cont = niveau + " CONT ", conc = niveau + " CONC ";
  std::string_view prefix;
  while (b < eind) {
    // The first piece has no prefix and gets all 255 bytes; behind "2 CONC " 248 are left.
    const size_t ruimte = kMaxRegelBytes - prefixLengte(prefix);
    // n: the end of what fits; at a line break at the latest.
    size_t n = b, bytes = 0;
    while (n < eind && !breuk(n)) {
      const size_t l = t.lengte(n);
      if (bytes + l > ruimte) break;
      bytes += l;
      ++n;
    }
    if (n == eind || breuk(n)) {
      schrijf(prefix, b, n);
      if (n == eind) return;
      const char eerste = t.teken(n);
      size_t weg = 1;
      // Two different break characters, as in CR LF, form one line end; two equal ones are two,
      // and the empty line between them becomes an empty CONT line.
      if (n + 1 < eind && breuk(n + 1) && t.teken(n + 1) != eerste) weg = 2;
      b = n + weg;
      // A continuation line is all value behind its prefix, so from here on a cut may fall
      // anywhere after b.
      eerste_waarde = b;
      prefix = cont;
      continue;
    }
    // Too long: cut between two characters that are not blanks, so that no
    // reader that trims values loses a blank; else at the limit.
    if (n == b) n = b + 1;
    // A reader undoes "@@" line by line, so a pair is never parted either.
    size_t cut = n;
    // With "ab cd" and the limit just before "c", the cut moves back past the blank to between "a"
    // and "b", and the next line starts with "b cd".
    while (cut > eerste_waarde &&
           (IsBlank(t.teken(cut - 1)) || IsBlank(t.teken(cut)) || binnenAtPaar(cut)))
      --cut;
    // No good place was found, for instance in a value of blanks only. The cut returns to the
    // limit, and the test on b + 1 keeps at least one character in the piece, without which the
    // loop would not end.
    if (cut <= eerste_waarde) {
      cut = n;
      if (binnenAtPaar(cut) && cut > b + 1) --cut;
    }
    schrijf(prefix, b, cut);
    b = cut;
    eerste_waarde = b;
    prefix = conc;
  }
}

}  // namespace

void GedcomSchrijver::WriteSplit(int level, std::string_view r) {
  if (r.empty()) return;
  // Most lines are short and hold only bytes the set writes as they are.
  if (r.size() <= kMaxRegelBytes) {
    // Bytes marked in gewoon_ keep their length, so the test on r.size() is enough here. The path
    // marker is not among them, so a marked line falls through to the code below.
    size_t n = 0;
    while (n < r.size() && gewoon_[static_cast<uint8_t>(r[n])]) ++n;
    if (n == r.size()) {
      std::string& uit = uit_ != nullptr ? *uit_ : buffer_;
      if (uit_ == nullptr) buffer_.clear();
      uit.append(r);
      uit += "\r\n";
      if (uit_ == nullptr) sink_(buffer_);
      return;
    }
  }
  // This must precede the byte-wise path, which would encode the UTF-8 bytes of a marked path as
  // separate Windows-1252 letters.
  if (r.find(platform::kPadBegin) != std::string_view::npos) {
    WriteSplitGemerkt(level, r);
    return;
  }
  // Most lines hold no break and fit as they are.
  size_t n = 0, bytes = 0;
  while (n < r.size() && !IsBreuk(r[n])) {
    bytes += Lengte(static_cast<uint8_t>(r[n]));
    if (bytes > kMaxRegelBytes) break;
    ++n;
  }
  if (n == r.size()) {
    Regel({}, r);
    return;
  }
  // Shows the line to SplitsIn byte by byte, with lengths from the same table that Regel encodes
  // with, so the measured and written sizes agree.
  struct Bytes {
    std::string_view r;
    const std::array<std::string, 256>& codes;
    size_t size() const { return r.size(); }
    char teken(size_t i) const { return r[i]; }
    size_t lengte(size_t i) const { return codes[static_cast<uint8_t>(r[i])].size(); }
  };
  SplitsIn(
      level, Bytes{r, tekens_}, EersteWaarde(r),
      [&](std::string_view p) { return PrefixLengte(p); },
      [&](std::string_view prefix, size_t van, size_t tot) {
        Regel(prefix, r.substr(van, tot - van));
      });
}

size_t GedcomSchrijver::PrefixLengte(std::string_view prefix) const {
  size_t n = 0;
  for (const char c : prefix) n += Lengte(static_cast<uint8_t>(c));
  return n;
}

// The value is a view into r, so the pointer difference is its offset: 7 for "1 NOTE abc".
size_t GedcomSchrijver::EersteWaarde(std::string_view r) {
  // On the first line a cut must fall inside the value, behind the tag.
  if (RegelDelen d; SplitsRegel(r, d) && d.heeft_waarde)
    return static_cast<size_t>(d.waarde.data() - r.data());
  return 0;
}

void GedcomSchrijver::EncodeerCodePunt(char32_t teken, std::string& uit) {
  if (const std::optional<uint8_t> b = platform::CodePointToCp1252(teken)) {
    uit += tekens_[*b];
    if (!exact_[*b]) meldingen_.push_back({wie_, *b, tekens_[*b]});
    return;
  }
  if (set_ == UitvoerSet::Utf8) {
    platform::AppendUtf8(uit, teken);
    return;
  }
  // The set has no such letter: folded as a typed letter is, and said.
  std::string vervanging;
  // The fold is program text and goes through the table too, but only the original letter is
  // reported, not its parts.
  for (const char c : VouwCodePunt(teken)) vervanging += tekens_[static_cast<uint8_t>(c)];
  uit += vervanging;
  // A teken of 0 with a codepunt tells Tekst to name the letter by its code point.
  meldingen_.push_back({wie_, 0, vervanging, teken});
}

void GedcomSchrijver::WriteSplitGemerkt(int level, std::string_view r) {
  // One entry is one character however many bytes it takes, so a cut between entries cannot split
  // a letter.
  struct Teken {
    char bron;  // the byte of program text; a marked letter's first byte
    std::string code;
  };
  std::vector<Teken> tekens;
  for (const platform::MessageTextPart& d : platform::MessageTextParts(r)) {
    if (!d.path) {
      for (const char c : d.text) {
        tekens.push_back({c, {}});
        Encodeer(std::string_view(&c, 1), tekens.back().code);
      }
      continue;
    }
    for (size_t i = 0; i < d.text.size();) {
      // One letter: its lead byte and the continuation bytes after it.
      size_t n = 1;
      // Continuation bytes have the form 10xxxxxx: C5 81 is taken as one letter. Starting n at 1
      // makes the loop advance even on a stray byte.
      while (i + n < d.text.size() && (static_cast<unsigned char>(d.text[i + n]) & 0xC0) == 0x80)
        ++n;
      const platform::Cp1252Result r1 = platform::Utf8ToCp1252(d.text.substr(i, n));
      tekens.push_back({d.text[i], {}});
      EncodeerCodePunt(r1.Complete() ? platform::Cp1252ToCodePoint(static_cast<uint8_t>(r1.text[0]))
                                     : r1.unmapped.front().code_point,
                       tekens.back().code);
      i += n;
    }
  }
  struct Gemerkt {
    const std::vector<Teken>& t;
    size_t size() const { return t.size(); }
    char teken(size_t i) const { return t[i].bron; }
    size_t lengte(size_t i) const { return t[i].code.size(); }
  };
  // EersteWaarde counts bytes of r but serves as an index into tekens; the two agree as long as no
  // marked path stands before the value.
  SplitsIn(
      level, Gemerkt{tekens}, EersteWaarde(r), [&](std::string_view p) { return PrefixLengte(p); },
      [&](std::string_view prefix, size_t van, size_t tot) {
        buffer_.clear();
        Encodeer(prefix);
        // The codes were made once above, so writing them adds no second report.
        for (size_t i = van; i < tot; ++i) buffer_ += tekens[i].code;
        buffer_ += "\r\n";
        Geef(buffer_);
      });
}

void GedcomSchrijver::WriteSortAs(int level, std::string_view tag, const std::string* gekoppeld) {
  if (!uitbreidingen || gekoppeld == nullptr || gekoppeld->empty()) return;
  sorteer_ = std::to_string(level);
  sorteer_ += ' ';
  sorteer_ += tag;
  sorteer_ += "AS ";
  sorteer_ += *gekoppeld;
  WriteTagLine(level, sorteer_, true);
}

// A complete date gives a DATE line only. An incomplete one gives a looser DATE where that can be
// made and, with the extensions, a _DATE as well.
void GedcomSchrijver::WriteDate(int level, Datum d) {
  // A qualifier alone is no date.
  if (d.IsLeeg()) return;
  std::string& tekst = datum_;
  if (!IsIncompleteDate(d) && DateText(d, true, tekst)) {
    WriteDelen(level, "DATE ", tekst);
    return;
  }
  if (DateTextLoose(d, tekst)) WriteDelen(level, "DATE ", tekst);
  if (uitbreidingen) {
    DateText(d, false, tekst);
    WriteDelen(level, "_DATE ", tekst);
  }
}

// Must follow the choices of WriteDate. Without the extensions it asks only DateTextLoose, relying
// on that to accept whatever the strict form accepts.
bool GedcomSchrijver::SchrijftDatum(Datum d) const {
  std::string tekst;
  return !d.IsLeeg() && (uitbreidingen || DateTextLoose(d, tekst));
}

void GedcomSchrijver::WritePeriod(int level, Datum van, Datum tot) {
  const bool heeft_van = !van.IsLeeg(), heeft_tot = !tot.IsLeeg();
  if (!heeft_van && !heeft_tot) return;
  const std::string n = std::to_string(level);
  auto standaard = [](Datum d, std::string& t) {
    return !IsIncompleteDate(d) && DateText(d, true, t);
  };
  std::string a, b;
  // With one end given, the line says only FROM or TO, and the choice between DATE and _DATE is
  // made as in WriteDate.
  if (heeft_van != heeft_tot) {
    const Datum d = heeft_van ? van : tot;
    const char* woord = heeft_van ? " DATE FROM " : " DATE TO ";
    const char* ruw = heeft_van ? " _DATE FROM " : " _DATE TO ";
    if (standaard(d, a)) {
      WriteTagLine(level, n + woord + a, false);
      return;
    }
    if (DateTextLoose(d, a)) WriteTagLine(level, n + woord + a, false);
    if (uitbreidingen) {
      DateText(d, false, a);
      WriteTagLine(level, n + ruw + a, false);
    }
    return;
  }
  const bool gelijk = van == tot;
  // Both ends must have a standard form, since one line carries them both; equal ends shrink to a
  // single date without FROM and TO.
  if (standaard(van, a) && standaard(tot, b)) {
    WriteTagLine(level, gelijk ? n + " DATE " + a : n + " DATE FROM " + a + " TO " + b, false);
    return;
  }
  if (uitbreidingen) {
    DateText(van, false, a);
    DateText(tot, false, b);
    WriteTagLine(level, gelijk ? n + " _DATE " + a : n + " _DATE FROM " + a + " TO " + b, false);
  }
  // Nothing is written unless both ends have a loose form, so a period is not cut down to half of
  // itself.
  if (DateTextLoose(van, a) && DateTextLoose(tot, b))
    WriteTagLine(level, gelijk ? n + " DATE " + a : n + " DATE FROM " + a + " TO " + b, false);
}

void VoegVerdubbeldToe(std::string_view tekst, std::string& uit) {
  for (const char c : tekst) {
    if (c == '@') uit += '@';
    uit += c;
  }
}

std::string VerdubbelAt(std::string_view tekst) {
  std::string uit;
  uit.reserve(tekst.size());
  VoegVerdubbeldToe(tekst, uit);
  return uit;
}

std::string OntdubbelAt(std::string_view tekst) {
  std::string uit;
  uit.reserve(tekst.size());
  for (size_t i = 0; i < tekst.size(); ++i) {
    // Pairs are taken from the left and a lone "@" stays: "@@@" becomes "@@".
    if (tekst[i] == '@' && i + 1 < tekst.size() && tekst[i + 1] == '@') ++i;
    uit += tekst[i];
  }
  return uit;
}

// The parts are views into r and live no longer than its text. On false d may be partly filled.
bool SplitsRegel(std::string_view r, RegelDelen& d) {
  d = RegelDelen();
  size_t i = 0;
  while (i < r.size() && IsBlank(r[i])) ++i;
  const size_t a = i;
  while (i < r.size() && r[i] >= '0' && r[i] <= '9' && i - a < 4) ++i;
  // At most four digits are read, which keeps stoi in range; a fifth digit is not a blank, so such
  // a line is refused.
  if (i == a || i >= r.size() || r[i] != ' ') return false;
  d.level = std::stoi(std::string(r.substr(a, i - a)));
  while (i < r.size() && r[i] == ' ') ++i;
  auto woord = [&] {
    const size_t b = i;
    while (i < r.size() && r[i] != ' ') ++i;
    return r.substr(b, i - b);
  };
  // Only an "@" right behind the level starts an xref: "0 @I1@ INDI" has one, while in "1 FAMS
  // @F1@" it belongs to the value.
  if (i < r.size() && r[i] == '@') {
    d.xref = woord();
    while (i < r.size() && r[i] == ' ') ++i;
  }
  d.tag = woord();
  if (d.tag.empty()) return false;
  // The tag ended at a blank, so "1 NOTE " has an empty value but "1 NOTE" has none, and a second
  // blank belongs to the value.
  if (i < r.size()) {
    d.heeft_waarde = true;
    d.waarde = r.substr(i + 1);
  }
  return true;
}

// Continuing "ab" with "c" gives "abc" for CONC and "ab", CR LF, "c" for CONT; any other tag
// leaves waarde untouched.
bool VoegVervolgToe(std::string& waarde, const RegelDelen& v) {
  if (v.tag == "CONT") {
    waarde += "\r\n";
  } else if (v.tag != "CONC") {
    return false;
  }
  waarde += v.waarde;
  return true;
}

}  // namespace gedcom
