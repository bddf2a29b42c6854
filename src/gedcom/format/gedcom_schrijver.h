// The line writer of the GEDCOM export and its reverse, the joiner of CONT
// and CONC lines. Every byte goes through the encoder of the chosen set into
// a byte sink; what the set cannot hold is folded and reported per person or
// record. Used on the export's thread only.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/datum.h"
#include "gedcom/format/tekenset.h"

namespace gedcom {

// No physical line, CR LF not counted, is longer than this in encoded bytes.
inline constexpr size_t kMaxRegelBytes = 255;

// One character of the tree that the export's set could not hold.
struct UitvoerMelding {
  std::string wie;  // the person or record being written
  uint8_t teken = 0;
  std::string vervanging;  // what was written in its place
  char32_t codepunt = 0;   // a letter Windows-1252 lacks (teken is then 0)
  // The Dutch message, through the translation table.
  std::string Tekst(UitvoerSet set) const;
};

// A number in decimal digits, without a string made for it.
class Getal {
 public:
  explicit Getal(int64_t n) : eind_(std::to_chars(tekens_, tekens_ + sizeof tekens_, n).ptr) {}
  operator std::string_view() const { return {tekens_, static_cast<size_t>(eind_ - tekens_)}; }

 private:
  char tekens_[24];
  char* eind_;
};

class GedcomSchrijver {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  GedcomSchrijver(UitvoerSet set, Sink sink);
  // Appends every line to uit, which its owner empties when it likes: no
  // call per line.
  GedcomSchrijver(UitvoerSet set, std::string& uit);

  UitvoerSet Set() const { return set_; }
  // The program's own extension tags (_DATE lines, sort forms).
  bool uitbreidingen = false;
  // Names the person or record that the following lines belong to.
  void SetWie(std::string_view wie) { wie_.assign(wie); }
  const std::vector<UitvoerMelding>& Meldingen() const { return meldingen_; }
  // Those of lines written by another writer, in the order of the file.
  void NeemMeldingen(std::span<const UitvoerMelding> m) {
    meldingen_.insert(meldingen_.end(), m.begin(), m.end());
  }
  void LeegMeldingen() { meldingen_.clear(); }

  // Encodes and writes program text; an empty text writes nothing.
  void WriteEncoded(std::string_view tekst);
  // The byte-order mark of a UTF-8 file; nothing for the other sets.
  void WriteBom();
  // One line with its continuation lines; escape_at doubles every "@" first.
  void WriteTagLine(int level, std::string_view regel, bool escape_at);
  // The line and its CONT and CONC lines, each ended by CR LF.
  void WriteSplit(int level, std::string_view regel);
  // WriteTagLine of "<level> <a><b><c>", the line not made first when it is
  // short and holds only bytes the set writes as they are.
  void WriteDelen(int level, std::string_view a, std::string_view b = {}, std::string_view c = {},
                  bool escape_at = false);
  // "<level> <tag>AS <linked>" when the extensions are on and a linked text
  // (the sort form) is given and not empty.
  void WriteSortAs(int level, std::string_view tag, const std::string* gekoppeld);
  // The DATE (and with the extensions the _DATE) line of a date or period.
  void WriteDate(int level, Datum d);
  void WritePeriod(int level, Datum van, Datum tot);
  // Whether WriteDate writes a line for the date: a line below it (TIME)
  // needs one to stand under.
  bool SchrijftDatum(Datum d) const;

 private:
  size_t Lengte(uint8_t teken) const { return tekens_[teken].size(); }
  // Appends the encoded text to buffer_ (or uit).
  void Encodeer(std::string_view tekst) { Encodeer(tekst, buffer_); }
  void Encodeer(std::string_view tekst, std::string& uit);
  // A letter of a marked path (platform/cp1252.h): its bytes in the set, or
  // its folded form with a report where the set lacks it.
  void EncodeerCodePunt(char32_t teken, std::string& uit);
  // WriteSplit of a line that holds a marked path: each of its letters is
  // one character, never cut.
  void WriteSplitGemerkt(int level, std::string_view r);
  size_t PrefixLengte(std::string_view prefix) const;
  // Where the value of a line begins: no cut falls before it.
  static size_t EersteWaarde(std::string_view r);
  void Regel(std::string_view prefix, std::string_view stuk);
  void Geef(std::string_view bytes) {
    if (uit_ != nullptr) {
      uit_->append(bytes);
    } else {
      sink_(bytes);
    }
  }

  UitvoerSet set_;
  Sink sink_;
  std::string* uit_ = nullptr;
  std::string wie_;
  std::vector<UitvoerMelding> meldingen_;
  std::string buffer_;
  // Whether every byte is written as it is, none a line break.
  bool Gewoon(std::string_view t) const {
    for (const char c : t) {
      if (!gewoon_[static_cast<uint8_t>(c)]) return false;
    }
    return true;
  }

  std::string verdubbeld_;  // the line with its "@" doubled
  std::string delen_;       // a line of WriteDelen made after all
  std::string sorteer_;     // a sort-form line
  std::string datum_;       // a date
  // Every byte's encoding in the set, made once: a line is encoded by
  // table, and a byte the set holds as it is goes in with its neighbours.
  std::array<std::string, 256> tekens_;
  std::array<bool, 256> exact_{};
  std::array<bool, 256> zelf_{};
  std::array<bool, 256> gewoon_{};  // zelf_, and no line break
};

// Every "@" doubled.
std::string VerdubbelAt(std::string_view tekst);
void VoegVerdubbeldToe(std::string_view tekst, std::string& uit);
// Every "@@" back to one "@" (the lexer does this for a value).
std::string OntdubbelAt(std::string_view tekst);

// A physical line taken apart. The value is everything after the one blank
// that follows the tag, blanks included; a line without it has no value.
struct RegelDelen {
  int level = -1;
  std::string_view xref;  // "@I1@" of a record line
  std::string_view tag;
  std::string_view waarde;
  bool heeft_waarde = false;
};
// false when the line has no level and tag.
bool SplitsRegel(std::string_view regel, RegelDelen& delen);

// Adds a CONT or CONC line to the value it continues: CONT starts a new line
// (CR LF), CONC goes on in the same one; false for any other tag.
bool VoegVervolgToe(std::string& waarde, const RegelDelen& vervolg);

}  // namespace gedcom
