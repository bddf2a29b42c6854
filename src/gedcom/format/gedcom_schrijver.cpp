#include "gedcom/format/gedcom_schrijver.h"

#include <cstdio>
#include <cstring>

#include "app/translate.h"
#include "gedcom/format/gedcom_datum.h"
#include "gedcom/format/tekst_vul.h"
#include "platform/cp1252.h"

namespace gedcom {
namespace {

bool IsBreuk(char c) { return c == '\r' || c == '\n'; }

// A cut at c would part the two halves of a doubled "@": the run of "@"
// before c holds an odd number of them (runs of a doubled text are even).
bool BinnenAtPaar(std::string_view r, size_t c) {
  if (c == 0 || c >= r.size() || r[c - 1] != '@' || r[c] != '@') return false;
  size_t begin = c;
  while (begin > 0 && r[begin - 1] == '@') --begin;
  return (c - begin) % 2 == 1;
}

}  // namespace

std::string UitvoerMelding::Tekst(UitvoerSet set) const {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X",
                static_cast<unsigned>(platform::Cp1252ToCodePoint(teken)));
  return Vul(
      TranslateTekst("%s: het teken %s (%s) komt niet voor in de tekenset %s; vervangen "
                     "door %s"),
      {wie, std::string(1, static_cast<char>(teken)), code, UitvoerSetChar(set), vervanging});
}

GedcomSchrijver::GedcomSchrijver(UitvoerSet set, std::string& uit) : GedcomSchrijver(set, Sink()) {
  uit_ = &uit;
}

GedcomSchrijver::GedcomSchrijver(UitvoerSet set, Sink sink) : set_(set), sink_(std::move(sink)) {
  for (size_t b = 0; b < tekens_.size(); ++b) {
    const auto teken = static_cast<uint8_t>(b);
    exact_[b] = EncodeerTeken(set_, teken, tekens_[b]);
    zelf_[b] = exact_[b] && tekens_[b].size() == 1 && static_cast<uint8_t>(tekens_[b][0]) == teken;
    gewoon_[b] = zelf_[b] && !IsBreuk(static_cast<char>(teken));
  }
}

void GedcomSchrijver::Encodeer(std::string_view tekst) {
  size_t i = 0;
  while (i < tekst.size()) {
    size_t j = i;
    while (j < tekst.size() && zelf_[static_cast<uint8_t>(tekst[j])]) ++j;
    buffer_.append(tekst.data() + i, j - i);
    if (j == tekst.size()) return;
    const auto b = static_cast<uint8_t>(tekst[j]);
    buffer_ += tekens_[b];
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
  if (set_ == UitvoerSet::Utf8) Geef("\xEF\xBB\xBF");
}

void GedcomSchrijver::WriteTagLine(int level, std::string_view regel, bool escape_at) {
  if (escape_at && regel.find('@') != std::string_view::npos) {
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

void GedcomSchrijver::WriteSplit(int level, std::string_view r) {
  if (r.empty()) return;
  // Most lines are short and hold only bytes the set writes as they are.
  if (r.size() <= kMaxRegelBytes) {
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
  const std::string niveau = std::to_string(level + 1);
  const std::string cont = niveau + " CONT ", conc = niveau + " CONC ";
  std::string_view prefix;
  // On the first line a cut must fall inside the value, behind the tag.
  size_t eerste_waarde = 0;
  if (RegelDelen d; SplitsRegel(r, d) && d.heeft_waarde)
    eerste_waarde = static_cast<size_t>(d.waarde.data() - r.data());
  while (!r.empty()) {
    size_t ruimte = kMaxRegelBytes;
    for (const char c : prefix) ruimte -= Lengte(static_cast<uint8_t>(c));
    // n: how many characters fit; breuk: the first line break.
    size_t n = 0, bytes = 0;
    while (n < r.size() && !IsBreuk(r[n])) {
      const size_t l = Lengte(static_cast<uint8_t>(r[n]));
      if (bytes + l > ruimte) break;
      bytes += l;
      ++n;
    }
    if (n == r.size() || IsBreuk(r[n])) {
      Regel(prefix, r.substr(0, n));
      if (n == r.size()) return;
      const char eerste = r[n];
      size_t weg = 1;
      if (n + 1 < r.size() && IsBreuk(r[n + 1]) && r[n + 1] != eerste) weg = 2;
      r.remove_prefix(n + weg);
      eerste_waarde = 0;
      prefix = cont;
      continue;
    }
    // Too long: cut between two characters that are not blanks, so that no
    // reader that trims values loses a blank; else at the limit.
    if (n == 0) n = 1;
    // A reader undoes "@@" line by line, so a pair is never parted either.
    size_t cut = n;
    while (cut > eerste_waarde && (IsBlank(r[cut - 1]) || IsBlank(r[cut]) || BinnenAtPaar(r, cut)))
      --cut;
    if (cut <= eerste_waarde) {
      cut = n;
      if (BinnenAtPaar(r, cut) && cut > 1) --cut;
    }
    eerste_waarde = 0;
    Regel(prefix, r.substr(0, cut));
    r.remove_prefix(cut);
    prefix = conc;
  }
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
  if (standaard(van, a) && standaard(tot, b)) {
    WriteTagLine(level, gelijk ? n + " DATE " + a : n + " DATE FROM " + a + " TO " + b, false);
    return;
  }
  if (uitbreidingen) {
    DateText(van, false, a);
    DateText(tot, false, b);
    WriteTagLine(level, gelijk ? n + " _DATE " + a : n + " _DATE FROM " + a + " TO " + b, false);
  }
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
    if (tekst[i] == '@' && i + 1 < tekst.size() && tekst[i + 1] == '@') ++i;
    uit += tekst[i];
  }
  return uit;
}

bool SplitsRegel(std::string_view r, RegelDelen& d) {
  d = RegelDelen();
  size_t i = 0;
  while (i < r.size() && IsBlank(r[i])) ++i;
  const size_t a = i;
  while (i < r.size() && r[i] >= '0' && r[i] <= '9' && i - a < 4) ++i;
  if (i == a || i >= r.size() || r[i] != ' ') return false;
  d.level = std::stoi(std::string(r.substr(a, i - a)));
  while (i < r.size() && r[i] == ' ') ++i;
  auto woord = [&] {
    const size_t b = i;
    while (i < r.size() && r[i] != ' ') ++i;
    return r.substr(b, i - b);
  };
  if (i < r.size() && r[i] == '@') {
    d.xref = woord();
    while (i < r.size() && r[i] == ' ') ++i;
  }
  d.tag = woord();
  if (d.tag.empty()) return false;
  if (i < r.size()) {
    d.heeft_waarde = true;
    d.waarde = r.substr(i + 1);
  }
  return true;
}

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
