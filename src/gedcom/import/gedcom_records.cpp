// The INDI and FAM records of the GEDCOM import and the texts they gather.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

#include "app/tekst_case.h"
#include "app/translate.h"
#include "describe/tussenvoegsels.h"
#include "gedcom/format/tekst_vul.h"
#include "gedcom/import/gedcom_import.h"
#include "model/stamboom.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"

namespace gedcom {

namespace {

bool IsWit(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Lower(std::string_view t) { return LowerCaseTekst(t); }

// Whether the text in lower case is the lower-case word, without a copy.
bool IsWoord(std::string_view t, std::string_view woord) {
  return t.size() == woord.size() &&
         std::equal(t.begin(), t.end(), woord.begin(), [](char a, char b) {
           return static_cast<char>(LowerCase1252(static_cast<unsigned char>(a))) == b;
         });
}

// Where the surname goes on after a prefix it starts with, the prefix read
// word for word with any run of blanks between the words and letter case
// ignored; a prefix that ends in an apostrophe may stand against the rest
// ("d'Ancona"). The surname's size, or a place where only blanks follow,
// when it holds the prefix alone; npos when it does not start with it.
size_t NaVoorvoegsel(std::string_view achternaam, std::string_view voorvoegsel) {
  constexpr size_t kGeen = std::string_view::npos;
  size_t a = 0, v = 0;
  while (true) {
    while (v < voorvoegsel.size() && voorvoegsel[v] == ' ') ++v;
    if (v == voorvoegsel.size()) break;
    size_t eind = voorvoegsel.find(' ', v);
    if (eind == std::string_view::npos) eind = voorvoegsel.size();
    const std::string_view woord = voorvoegsel.substr(v, eind - v);
    while (a < achternaam.size() && achternaam[a] == ' ') ++a;
    if (!IsWoord(achternaam.substr(a, woord.size()), Lower(woord))) return kGeen;
    a += woord.size();
    v = eind;
    const bool tegenaan =
        woord.back() == '\'' && voorvoegsel.find_first_not_of(' ', v) == std::string_view::npos;
    if (!tegenaan && a < achternaam.size() && achternaam[a] != ' ') return kGeen;
  }
  return v == 0 ? kGeen : a;
}

// A NAME value taken apart: the given names before the first slash, the
// surname between the slashes, and what follows the last closing slash.
// A second surname in slashes of its own ("Juan /Garcia/ /Lopez/") belongs
// to the surname, with what stands between the two; a slash left open runs
// to the end, as the first one does.
struct GedcomNaamDelen {
  bool metSlash = false;
  std::string voornamen, achternaam, rest;
  bool inDelen = false;  // the surname stood in more than one pair of slashes
};

GedcomNaamDelen SplitsGedcomNaam(std::string w) {
  std::replace(w.begin(), w.end(), '~', ' ');
  std::replace(w.begin(), w.end(), '_', ' ');
  GedcomNaamDelen d;
  const size_t s1 = w.find('/');
  if (s1 == std::string::npos) {
    d.achternaam = std::move(w);
    return d;
  }
  d.metSlash = true;
  d.voornamen = w.substr(0, s1);
  const size_t s2 = w.find('/', s1 + 1);
  // An even number of slashes: the text after the last one stands after a
  // closing slash.
  const bool dicht = std::count(w.begin() + static_cast<std::ptrdiff_t>(s1), w.end(), '/') % 2 == 0;
  const size_t eind = dicht ? w.rfind('/') : w.size();
  // The comma of "Robert /Smith/, Jr." only stands between the parts.
  if (dicht) {
    const std::string_view na = std::string_view(w).substr(eind + 1);
    const size_t b = na.find_first_not_of(", \t");
    d.rest = Trim(na.substr(b == std::string_view::npos ? na.size() : b));
  }
  d.inDelen = s2 != std::string::npos && s2 < eind;
  if (!d.inDelen) {
    d.achternaam = w.substr(s1 + 1, eind - s1 - 1);
    return d;
  }
  for (size_t b = s1 + 1; b < eind;) {
    const size_t e = std::min(w.find('/', b), eind);
    const std::string_view t = Trim(std::string_view(w).substr(b, e - b));
    if (!t.empty()) {
      if (!d.achternaam.empty()) d.achternaam += ' ';
      d.achternaam += t;
    }
    b = e + 1;
  }
  return d;
}

// Quotes and brackets around a word ("Jack", (Jimmy)) are no part of it.
bool IsOmhulsel(char c) {
  switch (static_cast<unsigned char>(c)) {
    case '"':
    case '(':
    case ')':
    case '[':
    case ']':
    case 0x84:  // low double quote
    case 0x93:  // left double quote
    case 0x94:  // right double quote
    case 0xAB:  // guillemets
    case 0xBB:
      return true;
    default:
      return false;
  }
}

// The words of a name text: apart at blanks, "~", "_", "/" and ",", and
// after an apostrophe or a hyphen, so a name split into a prefix and a
// surname ("d'" and "Ancona", "al-" and "Hashimi") holds the words it held
// whole. Each word comes with its core, without the quotes and brackets
// around it ("Jack" of "\"Jack\"") or a hyphen after it, and its place in
// the text.
template <class Doe>
void NaamWoorden(std::string_view t, Doe&& doe) {
  size_t b = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    const bool scheiding = i == t.size() || static_cast<unsigned char>(t[i]) <= ' ' ||
                           t[i] == '~' || t[i] == '_' || t[i] == '/' || t[i] == ',';
    if (scheiding || t[i] == '\'' || t[i] == '-') {
      const size_t e = scheiding ? i : i + 1;
      size_t kb = b, ke = e;
      while (ke > kb && (IsOmhulsel(t[ke - 1]) || t[ke - 1] == '-')) --ke;
      while (kb < ke && IsOmhulsel(t[kb])) ++kb;
      if (ke > kb) doe(t.substr(kb, ke - kb), b, e);
      b = e + (scheiding ? 1 : 0);
    }
  }
}

// The words of the texts read that the kept texts do not hold, letter case
// ignored, each once, in the order read; lost words that stand against
// each other are told as they stand ("al-Hashimi"). A word a text read
// holds twice ("van Van") needs two in the kept texts; a word kept in the
// spelling read is matched first.
std::string VerlorenNaamWoorden(const std::vector<std::string>& gelezen,
                                const std::vector<std::string>& bewaard) {
  std::map<std::string, int, std::less<>> precies, klein;
  for (const std::string& t : bewaard)
    NaamWoorden(t, [&](std::string_view w, size_t, size_t) {
      ++precies[std::string(w)];
      ++klein[LowerCaseTekst(w)];
    });
  struct Woord {
    std::string_view kern;
    size_t begin, eind;
    bool bewaard = false;
  };
  std::vector<std::string> weg;
  std::string uit;
  for (const std::string& t : gelezen) {
    std::vector<Woord> woorden;
    NaamWoorden(t, [&](std::string_view w, size_t b, size_t e) { woorden.push_back({w, b, e}); });
    auto p = precies;
    auto k = klein;
    for (Woord& w : woorden) {
      const auto it = p.find(w.kern);
      if (it == p.end() || it->second == 0) continue;
      --it->second;
      --k[LowerCaseTekst(w.kern)];
      w.bewaard = true;
    }
    for (Woord& w : woorden) {
      if (w.bewaard) continue;
      int& n = k[LowerCaseTekst(w.kern)];
      if (n > 0) {
        --n;
        w.bewaard = true;
      }
    }
    for (size_t i = 0; i < woorden.size();) {
      size_t j = i + 1;
      if (!woorden[i].bewaard) {
        while (j < woorden.size() && !woorden[j].bewaard && woorden[j].begin == woorden[j - 1].eind)
          ++j;
        std::string_view deel =
            std::string_view(t).substr(woorden[i].begin, woorden[j - 1].eind - woorden[i].begin);
        // "Jan" of "Jan-Piet" where Piet was kept.
        if (j < woorden.size() && woorden[j].begin == woorden[j - 1].eind && deel.back() == '-')
          deel.remove_suffix(1);
        std::string laag = LowerCaseTekst(deel);
        if (std::find(weg.begin(), weg.end(), laag) == weg.end()) {
          weg.push_back(std::move(laag));
          if (!uit.empty()) uit += ' ';
          uit += deel;
        }
      }
      i = j;
    }
  }
  return uit;
}

bool IsGelijkeNaam(std::string_view a, std::string_view b) {
  return LowerCaseTekst(Trim(a)) == LowerCaseTekst(Trim(b));
}

// The words of a text with one blank between them.
std::string EenSpatie(std::string_view t) {
  std::string uit;
  for (const char c : Trim(t)) {
    const bool wit = IsWit(c);
    if (wit && !uit.empty() && uit.back() == ' ') continue;
    uit += wit ? ' ' : c;
  }
  return uit;
}

// Whether the words of deel stand together in the text, letter case
// ignored.
bool HeeftWoorden(std::string_view tekst, std::string_view deel) {
  const std::string t = " " + LowerCaseTekst(EenSpatie(tekst)) + " ";
  return t.find(" " + LowerCaseTekst(EenSpatie(deel)) + " ") != std::string::npos;
}

// Whether the text is a prefix and nothing more ("van", "van der").
bool IsAlleenVoorvoegsel(std::string_view t) {
  const std::string laag = LowerCaseTekst(EenSpatie(t));
  if (laag.empty()) return false;
  return std::find(kTussenvoegsels.begin(), kTussenvoegsels.end(), laag) != kTussenvoegsels.end() ||
         SplitsTussenvoegsel(laag).achternaam.empty();
}

// The text without the part where that stands in it as whole words at its
// end or its start, letter case ignored; the text itself otherwise.
std::string ZonderNaamDeel(std::string_view tekst, std::string_view deel) {
  tekst = Trim(tekst);
  deel = Trim(deel);
  if (deel.empty()) return std::string(tekst);
  if (IsGelijkeNaam(tekst, deel)) return {};
  const size_t n = deel.size();
  if (n >= tekst.size()) return std::string(tekst);
  if (tekst[tekst.size() - n - 1] == ' ' && IsGelijkeNaam(tekst.substr(tekst.size() - n), deel))
    return std::string(Trim(tekst.substr(0, tekst.size() - n)));
  if (tekst[n] == ' ' && IsGelijkeNaam(tekst.substr(0, n), deel))
    return std::string(Trim(tekst.substr(n)));
  return std::string(tekst);
}

// A generational or regnal suffix: "Jr.", "Sr", "Junior", a roman numeral
// in capitals ("III", "XIV"), an ordinal ("3rd"). One letter with a point
// ("I.", "V.") is an initial.
bool IsAchtervoegselWoord(std::string_view w) {
  if (!w.empty() && w.back() == '.') {
    w.remove_suffix(1);
    if (w.size() == 1) return false;
  }
  if (w.empty()) return false;
  const std::string l = LowerCaseTekst(w);
  for (const std::string_view s : {"jr", "sr", "jnr", "snr", "junior", "senior"})
    if (l == s) return true;
  size_t cijfers = 0;
  while (cijfers < l.size() && l[cijfers] >= '0' && l[cijfers] <= '9') ++cijfers;
  if (cijfers > 0) {
    const std::string_view rest = std::string_view(l).substr(cijfers);
    return rest == "st" || rest == "nd" || rest == "rd" || rest == "th";
  }
  // Of L, C, D and M only names would be made ("LI", "MI", "DI").
  size_t tientallen = 0;
  while (tientallen < 3 && tientallen < w.size() && w[tientallen] == 'X') ++tientallen;
  static constexpr std::string_view kEenheden[] = {"",  "I",  "II",  "III",  "IV",
                                                   "V", "VI", "VII", "VIII", "IX"};
  const std::string_view eenheden = w.substr(tientallen);
  return std::find(std::begin(kEenheden), std::end(kEenheden), eenheden) != std::end(kEenheden);
}

// Whether every word of the text is such a suffix ("Jr., III").
bool IsAchtervoegsel(std::string_view t) {
  bool woord = false, alle = true;
  NaamWoorden(t, [&](std::string_view w, size_t, size_t) {
    woord = true;
    alle = alle && IsAchtervoegselWoord(w);
  });
  return woord && alle;
}

// A title as it is compared: letter case and punctuation left out ("Jr."
// and "jr" are one title).
std::string TitelSleutel(std::string_view t) {
  std::string uit;
  bool tussen = false;
  for (const char c : t) {
    const auto b = static_cast<unsigned char>(c);
    const bool teken =
        (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0x80;
    if (!teken) {
      tussen = !uit.empty();
      continue;
    }
    if (tussen) uit += ' ';
    tussen = false;
    uit += static_cast<char>(LowerCase1252(b));
  }
  return uit;
}

// The words of the text that the other texts do not hold, compared as
// titles are, each word of the others taken once; what is left stands as in
// the text, runs of words that stood apart joined by a blank. The text
// itself when every word is left.
std::string WoordenNietIn(std::string_view tekst, const std::vector<std::string>& andere) {
  tekst = Trim(tekst);
  std::map<std::string, int, std::less<>> over;
  for (const std::string& a : andere)
    NaamWoorden(a, [&](std::string_view w, size_t, size_t) {
      const std::string s = TitelSleutel(w);
      if (!s.empty()) ++over[s];
    });
  struct Woord {
    size_t begin, eind;
    bool blijft;
  };
  std::vector<Woord> woorden;
  bool weg = false;
  NaamWoorden(tekst, [&](std::string_view w, size_t b, size_t e) {
    const auto it = over.find(TitelSleutel(w));
    const bool gevonden = it != over.end() && it->second > 0;
    if (gevonden) --it->second;
    weg = weg || gevonden;
    woorden.push_back({b, e, !gevonden});
  });
  if (!weg) return std::string(tekst);
  std::string uit;
  for (size_t i = 0; i < woorden.size();) {
    if (!woorden[i].blijft) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < woorden.size() && woorden[j].blijft && woorden[j].begin == woorden[j - 1].eind) ++j;
    if (!uit.empty()) uit += ' ';
    uit += Trim(tekst.substr(woorden[i].begin, woorden[j - 1].eind - woorden[i].begin));
    i = j;
  }
  return uit;
}

// A NAME with nothing before its first slash writes the surname first
// ("/Kovacs/ Janos", "/Mao/ Zedong"): what follows the surname are the given
// names, up to a generational or regnal suffix, which stays after them.
void VoornamenNaAchternaam(GedcomNaamDelen& d) {
  if (!d.metSlash || !Trim(d.voornamen).empty() || d.rest.empty()) return;
  size_t achtervoegsel = std::string::npos;
  NaamWoorden(d.rest, [&](std::string_view w, size_t b, size_t) {
    if (achtervoegsel == std::string::npos && IsAchtervoegselWoord(w)) achtervoegsel = b;
  });
  const std::string_view rest = d.rest;
  const std::string_view voornamen = rest.substr(0, std::min(achtervoegsel, rest.size()));
  d.voornamen = Trim(voornamen.substr(0, voornamen.find_last_not_of(", \t") + 1));
  d.rest = achtervoegsel == std::string::npos ? std::string() : d.rest.substr(achtervoegsel);
}

// Whether a surname holds the words of a SURN line other than as its
// prefix: "van Van" holds "Van", "van der Berg" does not hold "van der".
bool NaamHeeftAchternaam(std::string_view naam, std::string_view surn) {
  const size_t na = NaVoorvoegsel(naam, surn);
  return HeeftWoorden(na == std::string_view::npos ? naam : naam.substr(na), surn);
}

uint64_t KindSleutel(uint32_t kind, uint32_t relatie) {
  return (static_cast<uint64_t>(kind) << 32) | relatie;
}

}  // namespace

// --- Texts ---

uint32_t Gedcom::StoreText(size_t poolNummer, std::string_view tekst) {
  if (tekst.empty()) return 0;
  TxtFile* pool = boom_->Pool(PoolSlot(static_cast<int>(poolNummer)));
  return pool ? pool->AddText(tekst, true) : 0;
}

std::string Gedcom::PoolTekst(size_t poolNummer, uint32_t id) const {
  if (id == 0) return {};
  const TxtFile* pool = boom_->Pool(PoolSlot(static_cast<int>(poolNummer)));
  if (!pool) return {};
  const auto t = pool->GetText(id);
  return t ? std::string(*t) : std::string();
}

// Notes are gathered in memory and stored once per record: the trimmed text
// on a new line after what the note holds.
void Gedcom::AppendNote(std::string& note, std::string_view tekst, std::string_view prefix) {
  if (!note.empty()) note += "\r\n";
  note += prefix;
  note += tekst;
  size_t b = 0;
  while (b < note.size() && IsWit(note[b])) ++b;
  if (b > 0) note.erase(0, b);
  while (!note.empty() && IsWit(note.back())) note.pop_back();
}

Gedcom::Xref* Gedcom::ZoekPointer() {
  Xref* x = nullptr;
  if (vooraf_ != nullptr && vooraf_->Vind(curPointer_, x)) return x;
  return xrefs_.Zoek(XrefTabel::Sleutel(curPointer_));
}

// The record a pointer names, when it is one of the kinds asked for; a
// pointer to nothing or to another kind is reported and yields nothing.
Gedcom::Xref* Gedcom::Verwijzing(TagType soort1, TagType soort2) {
  Xref* x = ZoekPointer();
  if (x == nullptr) {
    Melding(Vul(TranslateTekst("Regel %s: %s verwijst naar %s, dat niet bestaat"),
                {std::to_string(CurRegel()), CurTagTekst(), std::string(curPointer_)}),
            true, CurRegel());
    return nullptr;
  }
  if (x->soort != soort1 && (soort2 == 0 || x->soort != soort2)) {
    Melding(Vul(TranslateTekst("Regel %s: %s verwijst naar %s, een record van een andere soort"),
                {std::to_string(CurRegel()), CurTagTekst(), std::string(curPointer_)}),
            true, CurRegel());
    return nullptr;
  }
  return x;
}

bool Gedcom::LeesGetal(std::string& note, int32_t& uit) {
  const std::string_view w = Trim(curValue_);
  const auto r = std::from_chars(w.data(), w.data() + w.size(), uit);
  if (!w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size()) return true;
  Melding(Vul(TranslateTekst("Regel %s: de waarde van %s is geen getal: %s"),
              {std::to_string(CurRegel()), CurTagTekst(), std::string(w)}),
          true, CurRegel());
  AppendNote(note, std::string(curTagText_) + " " + std::string(curValue_));
  return false;
}

// The text of the record at a line, stored in the pool; the cursor goes on
// after the pointer line as if the record had not been visited.
uint32_t Gedcom::RecordTekst(uint32_t regel, size_t poolNummer, std::string (Gedcom::*verzamel)()) {
  const size_t terug = nextIndex_;
  const uint32_t curLevel = curLevel_;
  const int64_t curFysiek = curFysiek_;
  nextIndex_ = regel;
  NextLine();
  const uint32_t id = StoreText(poolNummer, (this->*verzamel)());
  nextIndex_ = terug;
  curLevel_ = curLevel;
  curFysiek_ = curFysiek;
  return id;
}

// The text of a NOTE line and everything below it, or of the record it
// points to (gathered once, kept per pool).
std::string Gedcom::ReadNoteText() {
  if (!curPointer_.empty()) {
    Xref* x = Verwijzing(tag::kRecNote, tag::kRecSour);
    SkipSubtree();
    if (!x) return {};
    Xref& r = *x;
    if (!r.noteKlaar) {
      r.noteId = RecordTekst(r.line, kPoolNotitie, &Gedcom::GatherNote);
      r.noteKlaar = true;
    }
    return PoolTekst(kPoolNotitie, r.noteId);
  }
  return GatherNote();
}

std::string Gedcom::GatherNote() {
  std::string tekst(curValue_);
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    if (curTag_ == tag::kNote || curTag_ == tag::kText) tekst += curValue_;
  }
  HandBack();
  return tekst;
}

// The text of a SOUR line: of the record it points to (gathered once) with
// the citation's own lines after it (PAGE, TEXT, NOTE), or of the line
// itself and what stands below it.
uint32_t Gedcom::ReadSourceText() {
  if (curPointer_.empty()) return StoreText(kPoolBron, GatherSource());
  Xref* x = Verwijzing(tag::kRecSour);
  const std::string citaat = GatherSource();
  if (!x) return StoreText(kPoolBron, citaat);
  Xref& r = *x;
  if (!r.bronKlaar) {
    r.bronId = RecordTekst(r.line, kPoolBron, &Gedcom::GatherSource);
    r.bronKlaar = true;
  }
  if (citaat.empty()) return r.bronId;
  std::string tekst = PoolTekst(kPoolBron, r.bronId);
  if (!tekst.empty()) tekst += ' ';
  return StoreText(kPoolBron, tekst += citaat);
}

// What a source gathers; every other line with a value is told, since its
// text is left out.
std::string Gedcom::GatherSource() {
  std::string tekst(curValue_);
  if (!tekst.empty()) tekst += ' ';
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    switch (curTag_) {
      case tag::kAbbr:
      case tag::kAuth:
      case tag::kName:
      case tag::kPage:
      case tag::kPubl:
      case tag::kRefn:
      case tag::kText:
      case tag::kTitl:
        if (!tekst.empty() || !curValue_.empty()) {
          tekst += curValue_;
          tekst += ' ';
        }
        break;
      case tag::kNote:
        tekst += ReadNoteText();
        tekst += ' ';
        break;
      // The bookkeeping of the record: nothing of the source.
      case tag::kChan:
        SkipSubtree();
        break;
      case tag::kRin:
        break;
      default:
        if (!curValue_.empty() || !curPointer_.empty()) MeldNietOndersteund(tag::kSour);
        break;
    }
  }
  HandBack();
  return std::string(Trim(tekst));
}

void Gedcom::MeldNietOndersteund(TagType context) {
  std::string sleutel = std::to_string(context) + "/" + std::to_string(curLevel_) + "/";
  sleutel += curTagText_;
  if (!reported_.insert(sleutel).second) return;
  // The context's name is looked up only for a message that goes out.
  std::string prefix;
  if (context > 0) (prefix = TagNaam(context)) += "::";
  Melding(Vul(TranslateTekst("Regel %s: GEDCOM-tag %s%s wordt niet ondersteund"),
              {std::to_string(CurRegel()), prefix, CurTagTekst()}),
          true, CurRegel());
}

void Gedcom::ReportUnsupported(std::string& note, TagType context, bool naarNotitie) {
  MeldNietOndersteund(context);
  if (naarNotitie || optUnsupportedToNote) {
    std::string regel(curTagText_);
    if (!curPointer_.empty()) (regel += ' ') += curPointer_;
    if (!curValue_.empty()) (regel += ' ') += curValue_;
    AppendNote(note, regel);
  }
}

// --- INDI ---

void Gedcom::ConvertIndi(const Record& rec) {
  PERSOON_REC r;
  PERSOON& p = r.persoon;
  p.id = rec.number;
  p.origin = kHerkomstGedcom;
  std::string note;
  uint32_t materiaal = 0;
  BeginZijrecords(p.id);
  naamGelezen_ = false;
  naamTitels_.clear();
  titlTeksten_.clear();
  const uint32_t level = curLevel_;
  // Lines under a handler that belongs in another record keep their text
  // in the note.
  uint32_t laterTot = UINT32_MAX;
  while (NextLine() && curLevel_ > level) {
    if (curLevel_ <= laterTot) laterTot = UINT32_MAX;
    const bool later = laterTot != UINT32_MAX;
    if (later) {
      ReportUnsupported(note, tag::kIndi, true);
      continue;
    }
    switch (curHandler_) {
      case Handler::Name:
        ConvertName(r, note);
        continue;
      case Handler::Famc:
        ConvertFamc(r, note);
        continue;
      case Handler::Asso:
        ConvertAsso(r, note);
        continue;
      case Handler::Obje:
        ConvertObje(r, note, materiaal);
        continue;
      default:
        break;
    }
    if (IsPersoonHandler(curHandler_)) {
      ConvertPersoonHandler(r, note);
      continue;
    }
    if (IsRelatieHandler(curHandler_)) {
      // A relation event in a person: kept in the person's note, never
      // written into a relation.
      ReportUnsupported(note, tag::kIndi, true);
      laterTot = curLevel_;
      continue;
    }
    const auto vlag = [&](uint8_t& byte, uint8_t bit) { byte |= bit; };
    switch (curTag_) {
      case tag::kSex: {
        const char c = curValue_.empty() ? 0 : curValue_[0];
        p.sex = c == 'M' ? kMan : (c == 'F' ? kVrouw : kGeslachtOnbekend);
        break;
      }
      case tag::kRefn:
        p.code = StoreText(kPoolCode, Trim(curValue_));
        break;
      case tag::kRefnAs:
        if (p.code != 0 && !curValue_.empty()) {
          TxtFile* pool = boom_->Pool(PoolSlot(kPoolCode));
          // The code is in the pool (p.code is not 0); a disk failure throws.
          static_cast<void>(pool->SetLink(p.code, pool->AddText(Trim(curValue_), true), true));
        }
        break;
      case tag::kPatr: {
        std::string w(curValue_);
        ConvertNameCase(w);
        std::string namen = PoolTekst(kPoolVoornaam, p.givenNames) + " " + w;
        p.givenNames = StoreText(kPoolVoornaam, Trim(namen));
        break;
      }
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        break;
      case tag::kSour:
        AppendNote(note, PoolTekst(kPoolBron, ReadSourceText()));
        break;
      case tag::kChan:
        ReadChange(r);
        break;
      case tag::kAddr: {
        FEIT f;
        f.personId = p.id;
        f.type = kFeitAdres;
        std::string feitNotitie;
        ReadAddress(f, feitNotitie);
        f.note = StoreText(kPoolNotitie, feitNotitie);
        if (!boom_->AddFeit(p.id, f)) SchrijfFout();
        break;
      }
      case tag::kFams:
      case tag::kPedi:
      case tag::kRfn:
      case tag::kRin:
        SkipLine();
        break;
      case tag::kBold:
        vlag(p.flagsA, persoon_vlag::kAVet);
        break;
      case tag::kItalic:
        vlag(p.flagsA, persoon_vlag::kACursief);
        break;
      case tag::kUnderline:
        vlag(p.flagsA, persoon_vlag::kAOnderstreept);
        break;
      case tag::kInquBirt:
        vlag(p.flagsA, persoon_vlag::kAUitzoekenGeboorte);
        break;
      case tag::kInquRela:
        vlag(p.flagsA, persoon_vlag::kAUitzoekenRelatie);
        break;
      case tag::kInquChil:
        vlag(p.flagsA, persoon_vlag::kAUitzoekenKinderen);
        break;
      case tag::kInquDeat:
        vlag(p.flagsA, persoon_vlag::kAUitzoekenOverlijden);
        break;
      case tag::kInquVar1:
        vlag(p.flagsB, persoon_vlag::kBUitzoeken1);
        break;
      case tag::kInquVar2:
        vlag(p.flagsB, persoon_vlag::kBUitzoeken2);
        break;
      case tag::kInquVar3:
        vlag(p.flagsB, persoon_vlag::kBUitzoeken3);
        break;
      case tag::kPrivate:
      case tag::kObjection:
        vlag(p.flagsB, persoon_vlag::kBNietPubliceren);
        break;
      case tag::kNoChild:
        vlag(p.flagsB, persoon_vlag::kBGeenKinderen);
        break;
      case 158:
        vlag(p.flagsB, persoon_vlag::kBNotitieVerbergen);
        break;  // _HIDENOTE
      case tag::kNoPartner:
        vlag(p.flagsC, persoon_vlag::kCGeenPartner);
        break;
      case tag::kSortPartner:
        vlag(p.flagsC, persoon_vlag::kCPartnerVolgorde);
        break;
      case tag::kSortChild:
        vlag(p.flagsC, persoon_vlag::kCKinderVolgorde);
        break;
      case tag::kNoCheck:
        vlag(p.flagsC, persoon_vlag::kCGeenControle);
        break;
      case 160:
        vlag(p.flagsC, persoon_vlag::kCToestemmingPubliceren);
        break;  // _PUBLISH
      case tag::kInquVar1Cat:
        p.research1 = StoreText(kPoolUitzoeken, Trim(curValue_));
        break;
      case tag::kInquVar2Cat:
        p.research2 = StoreText(kPoolUitzoeken, Trim(curValue_));
        break;
      case tag::kInquVar3Cat:
        p.research3 = StoreText(kPoolUitzoeken, Trim(curValue_));
        break;
      case tag::kColor: {
        int32_t kleur = 0;
        if (!curValue_.empty() && LeesGetal(note, kleur)) {
          p.colour = static_cast<uint32_t>(kleur);
          vlag(p.flagsD, persoon_vlag::kDEigenKleur);
        }
        break;
      }
      case tag::kReference:
        if (boom_->Header().referencePersonId == 0 && !referentieGezet_) {
          boom_->Header().referencePersonId = p.id;
          referentieGezet_ = true;
        }
        break;
      default:
        ReportUnsupported(note, tag::kIndi, later);
        break;
    }
  }
  HandBack();
  p.note = StoreText(kPoolNotitie, note);
  SchrijfZijrecords(r);
  if (!boom_->AddPersoon(r)) SchrijfFout();
  if (heeftGeboorte_ && !boom_->UpdateGeboorte(geboorte_)) SchrijfFout();
  if (heeftOverlijden_ && !boom_->UpdateOverlijden(overlijden_)) SchrijfFout();
}

// --- FAM ---

void Gedcom::ConvertFam(const Record& rec) {
  const uint32_t R = rec.number;
  const uint32_t level = curLevel_;
  const int64_t famRegel = curFysiek_;
  const std::string famId(curTagText_);
  const size_t eerste = nextIndex_;
  std::string note;

  // First pass: the partners.
  uint32_t slot[2] = {0, 0};
  int32_t kwaliteit = 0;
  uint16_t formVooraf = kHuwelijk;
  while (NextLine() && curLevel_ > level) {
    // The form is known before the events are read: a MARB of a registered
    // partnership is its notice, kept with the church's fields.
    if (curHandler_ == Handler::Marr && curLevel_ == level + 1) {
      HUWELIJK vorm;
      const uint32_t marrLevel = curLevel_;
      while (NextLine() && curLevel_ > marrLevel)
        if (curTag_ == tag::kType && curLevel_ == marrLevel + 1) ReadRelationType(vorm);
      HandBack();
      formVooraf = vorm.form;
      continue;
    }
    if ((curTag_ != tag::kHusb && curTag_ != tag::kWife) || curPointer_.empty()) continue;
    const Xref* x = Verwijzing(tag::kRecIndi);
    const uint32_t id = x ? x->number : 0;
    if (id != 0) {
      if (curTag_ == tag::kHusb)
        slot[slot[0] == 0 ? 0 : 1] = id;
      else
        slot[slot[1] == 0 ? 1 : 0] = id;
    }
    kwaliteit = ReadQuality(note);
  }
  const bool paar = slot[0] != 0 && slot[1] != 0;
  // One partner is ordinary GEDCOM; a family without any has no one to
  // show it.
  if (slot[0] == 0 && slot[1] == 0) {
    Melding(Vul(TranslateTekst("Regel %s: gezin %s heeft geen twee partners; wat het over de "
                               "partners zegt staat in de notitie van de relatie"),
                {std::to_string(famRegel), famId}),
            true, famRegel);
  }
  HUWELIJK h;
  h.relationId = R;
  h.form = formVooraf;
  // A single partner stays in the record: the relation and its events are
  // that person's, also without a partner link.
  h.partner1 = slot[0];
  h.partner2 = slot[1];
  if (paar) {
    ZetEerstePartner(R, slot[0]);
    Koppeling k;
    k.personA = slot[1];
    k.personB = slot[0];
    k.relationId = R;
    k.kind = kPartner;
    k.quality = kwaliteit;
    k.position = static_cast<uint32_t>(boom_->koppelingen.size() + koppelingen_.size());
    koppelingen_.push_back(k);
    koppelingen_.push_back(k.Spiegel());
  }

  // Second pass: children, notes and the rest.
  nextIndex_ = eerste;
  uint32_t laterTot = UINT32_MAX;
  while (NextLine() && curLevel_ > level) {
    if (curLevel_ <= laterTot) laterTot = UINT32_MAX;
    const bool later = laterTot != UINT32_MAX;
    if (later) {
      ReportUnsupported(note, tag::kFam, true);
      continue;
    }
    if (IsRelatieHandler(curHandler_)) {
      ConvertRelatieHandler(h, note);
      continue;
    }
    if (IsPersoonHandler(curHandler_)) {
      // A person's event or fact in a family: kept in the relation's note,
      // never written into a person.
      ReportUnsupported(note, tag::kFam, true);
      laterTot = curLevel_;
      continue;
    }
    switch (curTag_) {
      case tag::kChil: {
        if (curPointer_.empty()) break;
        const Xref* x = Verwijzing(tag::kRecIndi);
        const std::string kindId(curPointer_);
        const int64_t kindRegel = curFysiek_;
        int32_t vader = 0, moeder = 0;
        ReadChildQuality(note, vader, moeder);
        if (!x) break;
        const uint32_t kind = x->number;
        if (slot[0] == 0 && slot[1] == 0) {
          // A child needs a parent to be linked to: the relation keeps it
          // in its note.
          AppendNote(note, kindId, "Kind: ");
          Melding(Vul(TranslateTekst("Regel %s: kind %s van gezin %s zonder partners staat in de "
                                     "notitie van de relatie"),
                      {std::to_string(kindRegel), kindId, famId}),
                  true, kindRegel);
          break;
        }
        for (int s = 0; s < 2; ++s) {
          if (slot[s] == 0) continue;
          Koppeling k;
          k.personA = slot[s];
          k.personB = kind;
          k.relationId = R;
          k.kind = kKind;
          k.quality = s == 0 ? vader : moeder;
          k.subKind = kBiologisch;
          k.position = kind;
          koppelingen_.push_back(k);
          koppelingen_.push_back(k.Spiegel());
        }
        break;
      }
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        break;
      case tag::kSour:
        AppendNote(note, PoolTekst(kPoolBron, ReadSourceText()));
        break;
      case tag::kWitn:
        AppendNote(note, curValue_, "Getuige: ");
        break;
      case tag::kChan:
      case tag::kRefn:
      case tag::kRfn:
        SkipLine();
        break;
      case tag::kHusb:
      case tag::kWife:
      case tag::kQuay:
        break;
      default:
        ReportUnsupported(note, tag::kFam, later);
        break;
    }
  }
  HandBack();
  h.note = StoreText(kPoolNotitie, note);
  if (!boom_->SaveHuwelijk(h)) SchrijfFout();
}

// --- Names, parentage, witnesses, material ---

void Gedcom::ConvertNameCase(std::string& t) const {
  if (!optNameCase || t.empty()) return;
  bool lower = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (i == 1) {
      if ((t[0] == 'i' || t[0] == 'I') && (c == 'j' || c == 'J')) lower = false;
    } else if (i + 1 < t.size() && t[i + 1] == '\'') {
      lower = true;
    }
    t[i] = static_cast<char>(lower ? LowerCase1252(c) : UpperCase1252(c));
    lower = !(c == ' ' || c == '\'' || c == '(');
  }
}

void Gedcom::ConvertName(PERSOON_REC& r, std::string& note) {
  PERSOON& p = r.persoon;
  // The first NAME that names the person is the name, with or without a
  // surname; every later one is an alias.
  if (naamGelezen_) {
    TweedeNaam(p);
    return;
  }
  const int64_t regel = CurRegel();
  const auto naamveld = [&](size_t pool, std::string_view waarde) {
    std::string w(waarde);
    ConvertNameCase(w);
    return StoreText(pool, Trim(w));
  };
  // What the NAME value and the part lines read, to tell at the end what
  // of it the name does not hold.
  GedcomNaamDelen d;
  std::vector<std::string> gelezen;
  if (!curValue_.empty()) {
    d = SplitsGedcomNaam(std::string(curValue_));
    VoornamenNaAchternaam(d);
    if (d.metSlash) p.givenNames = naamveld(kPoolVoornaam, d.voornamen);
    if (optPrefixes) {
      uint32_t prefix = 0;
      // Blanks inside the slashes ("/ van Dijk/") would hide the prefix.
      boom_->SplitTussenvoegsel(std::string(Trim(d.achternaam)), p.surname, prefix);
      if (prefix != 0) p.prefix = prefix;
      if (optNameCase && p.surname != 0) {
        // A pool that ignores letter case would give back the id of the text
        // as it was: there the stored text itself is changed.
        std::string w = PoolTekst(kPoolAchternaam, p.surname);
        ConvertNameCase(w);
        TxtFile* pool = boom_->Pool(PoolSlot(kPoolAchternaam));
        if (pool->case_sensitive())
          p.surname = StoreText(kPoolAchternaam, Trim(w));
        else
          pool->ReplaceText(Trim(w), true);
      }
    } else {
      p.surname = naamveld(kPoolAchternaam, d.achternaam);
    }
  }
  // Only a line that replaces a part by another text can leave a word of
  // the name out: every word after the surname is kept somewhere.
  bool vervangen = false;
  const uint32_t naamAchternaam = p.surname;
  // A part line without a value clears the part: the export writes one
  // where slashes inside a part would move the parts of the NAME line.
  const auto deel = [&](uint32_t& veld, size_t pool) {
    if (!curValue_.empty()) gelezen.emplace_back(curValue_);
    const uint32_t oud = veld;
    veld = naamveld(pool, curValue_);
    vervangen |= oud != 0 && veld != oud;
    return veld != 0;
  };
  const auto sorteer = [&](size_t pool, uint32_t veld) {
    if (veld == 0 || curValue_.empty()) return;
    TxtFile* t = boom_->Pool(PoolSlot(static_cast<int>(pool)));
    std::string w(curValue_);
    ConvertNameCase(w);
    // A name part the record lacks (veld 0) has no alias to keep; a disk
    // failure throws.
    static_cast<void>(t->SetLink(veld, t->AddText(Trim(w), true), true));
  };
  std::vector<std::string> titels;  // predicates and titles, kept as facts
  const auto feit = [&](int32_t soort, size_t pool, std::string_view waarde, bool alsNotitie) {
    FEIT f;
    f.personId = p.id;
    f.type = soort;
    if (alsNotitie) {
      f.value = StoreText(pool, "Alias");
      f.note = StoreText(kPoolNotitie, Trim(waarde));
    } else {
      f.value = StoreText(pool, Trim(waarde));
      titels.emplace_back(Trim(waarde));
    }
    if (!boom_->AddFeit(p.id, f)) SchrijfFout();
    if (soort == kFeitTitel) naamTitels_.push_back({f.recordNr, TitelSleutel(waarde)});
  };
  bool givn = false, spfx = false, surn = false, surnGevuld = false;
  std::vector<std::string> voornaamRegels;  // GIVN, NICK and FORE as read
  std::string surnGelezen;
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    switch (curTag_) {
      case tag::kGivn:
        deel(p.givenNames, kPoolVoornaam);
        voornaamRegels.emplace_back(curValue_);
        givn = true;
        break;
      case tag::kNick:
      case tag::kFore:
        deel(p.callName, kPoolVoornaam);
        voornaamRegels.emplace_back(curValue_);
        break;
      case tag::kSurn:
        surnGevuld = deel(p.surname, kPoolAchternaam);
        surnGelezen = curValue_;
        ConvertNameCase(surnGelezen);
        surn = true;
        break;
      case tag::kSpfx:
        deel(p.prefix, kPoolVoorvoegsel);
        spfx = true;
        break;
      case tag::kAlia:
        feit(kFeitCategorie, kPoolCategorie, curValue_, true);
        break;
      case tag::kNpfx:
        feit(kFeitPredikaat, kPoolPredikaat, curValue_, false);
        break;
      case tag::kNsfx:
        feit(kFeitTitel, kPoolTitel, curValue_, false);
        break;
      case tag::kSurnAs:
        sorteer(kPoolAchternaam, p.surname);
        break;
      case tag::kNameFirsAs:
        sorteer(kPoolVoornaam, p.givenNames);
        break;
      case tag::kNamePrefAs:
      case tag::kSpfxAs:
        sorteer(kPoolVoorvoegsel, p.prefix);
        break;
      case tag::kNickAs:
        sorteer(kPoolVoornaam, p.callName);
        break;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        break;
      case tag::kSour:
        AppendNote(note, PoolTekst(kPoolBron, ReadSourceText()));
        break;
      // A nested line is never handed to a handler: no walk recurses.
      default:
        ReportUnsupported(note, tag::kIndi, curHandler_ != Handler::Geen);
        break;
    }
  }
  HandBack();
  // The NAME value holds the prefix as well ("/de Vries/"), and so does the
  // SURN line of many writers ("van der Berg"): the surname keeps only its
  // own part, so the prefix is not doubled.
  const std::string voorvoegsel = PoolTekst(kPoolVoorvoegsel, p.prefix);
  // The surname the NAME gave, without the prefix; 0 when it gave no more
  // than the prefix ("/van/"). A surname that is the prefix's word stays
  // ("/van Van/").
  const auto naamEigen = [&]() -> uint32_t {
    if (naamAchternaam == 0 || voorvoegsel.empty()) return naamAchternaam;
    std::string heel(Trim(d.achternaam));
    ConvertNameCase(heel);
    const size_t na = NaVoorvoegsel(heel, voorvoegsel);
    if (na == std::string::npos) return naamAchternaam;
    const std::string_view rest = Trim(std::string_view(heel).substr(na));
    // Spelled as the prefix it is that prefix ("/van/"); in other capitals
    // a surname of its own ("/Van/" beside "van").
    if (rest.empty()) return EenSpatie(heel) == EenSpatie(voorvoegsel) ? 0 : naamAchternaam;
    return IsGelijkeNaam(rest, PoolTekst(kPoolAchternaam, naamAchternaam))
               ? naamAchternaam
               : StoreText(kPoolAchternaam, rest);
  };
  // A NAME without slashes beside a SURN line that names the surname names
  // the person as a whole: what the surname does not hold are the given
  // names.
  bool naamZonderAchternaam = false;
  if (surnGevuld) {
    const std::string surnTekst = PoolTekst(kPoolAchternaam, p.surname);
    const std::string naamTekst = PoolTekst(kPoolAchternaam, naamAchternaam);
    const size_t na =
        voorvoegsel.empty() ? std::string::npos : NaVoorvoegsel(surnTekst, voorvoegsel);
    const std::string_view rest =
        na == std::string::npos ? std::string_view() : Trim(std::string_view(surnTekst).substr(na));
    if (na != std::string::npos && rest.empty() &&
        EenSpatie(surnGelezen) == EenSpatie(voorvoegsel)) {
      // The SURN line holds the prefix alone: the surname is the NAME's.
      p.surname = naamEigen();
    } else if (na == std::string::npos && voorvoegsel.empty() && d.metSlash &&
               naamAchternaam != 0 && IsAlleenVoorvoegsel(surnTekst) &&
               NaVoorvoegsel(surnTekst, naamTekst) == std::string::npos &&
               !NaamHeeftAchternaam(naamTekst, surnTekst)) {
      // A SURN line of prefix words, one or more, beside a NAME without
      // them ("/Berg/", "van"): the prefix of that surname.
      if (optPrefixes) {
        p.prefix = StoreText(kPoolVoorvoegsel, surnTekst);
        p.surname = naamAchternaam;
      } else if (NaVoorvoegsel(naamTekst, surnTekst) != std::string::npos) {
        p.surname = naamAchternaam;
      } else {
        const char* tussen = surnTekst.back() == '\'' ? "" : " ";
        p.surname = StoreText(kPoolAchternaam, surnTekst + tussen + naamTekst);
      }
    } else {
      if (!rest.empty()) p.surname = StoreText(kPoolAchternaam, rest);
      naamZonderAchternaam = !d.metSlash;
    }
  } else if (spfx && !surn) {
    p.surname = naamEigen();
  }
  if (naamZonderAchternaam && !givn) {
    std::string voornamen = ZonderNaamDeel(d.achternaam, PoolTekst(kPoolAchternaam, p.surname));
    voornamen = ZonderNaamDeel(voornamen, PoolTekst(kPoolVoorvoegsel, p.prefix));
    p.givenNames = naamveld(kPoolVoornaam, voornamen);
  }
  // What follows the surname is a title, as an NSFX line gives one: a
  // suffix ("Jr.", "III") or any other text, which is told so that it can be
  // found. Its words that a GIVN or NICK line holds are given names, and a
  // title that NSFX or an earlier TITL line gives is not doubled.
  if (!d.rest.empty()) {
    std::vector<std::string> bekend = titels;
    bekend.insert(bekend.end(), titlTeksten_.begin(), titlTeksten_.end());
    const std::string titel = WoordenNietIn(WoordenNietIn(d.rest, voornaamRegels), bekend);
    if (!titel.empty()) {
      feit(kFeitTitel, kPoolTitel, titel, false);
      if (!IsAchtervoegsel(titel))
        Melding(Vul(TranslateTekst("Regel %s: tekst na de achternaam als titel bewaard: %s"),
                    {std::to_string(regel), titel}),
                false, regel);
    }
  }
  naamGelezen_ = p.surname != 0 || p.givenNames != 0 || p.prefix != 0 || p.callName != 0;
  if (d.inDelen && !surn)
    Melding(Vul(TranslateTekst("Regel %s: achternaam in delen tussen schuine strepen, samen "
                               "bewaard: %s"),
                {std::to_string(regel), d.achternaam}),
            false, regel);
  if (!vervangen) return;
  // Every word after the surname went into a title or a part line.
  gelezen.insert(gelezen.begin(), {d.voornamen, d.achternaam});
  std::vector<std::string> bewaard = std::move(titels);
  bewaard.push_back(PoolTekst(kPoolVoornaam, p.givenNames));
  bewaard.push_back(PoolTekst(kPoolVoornaam, p.callName));
  bewaard.push_back(PoolTekst(kPoolVoorvoegsel, p.prefix));
  bewaard.push_back(PoolTekst(kPoolAchternaam, p.surname));
  const std::string weg = VerlorenNaamWoorden(gelezen, bewaard);
  if (!weg.empty())
    Melding(Vul(TranslateTekst("Regel %s: deel van de naam niet bewaard: %s"),
                {std::to_string(regel), weg}),
            true, regel);
}

std::optional<uint32_t> Gedcom::TitelVanNaam(std::string_view titel) {
  titlTeksten_.emplace_back(titel);
  const std::string sleutel = TitelSleutel(titel);
  if (sleutel.empty()) return std::nullopt;
  for (auto it = naamTitels_.begin(); it != naamTitels_.end(); ++it) {
    if (it->sleutel != sleutel) continue;
    const uint32_t nr = it->recordNr;
    naamTitels_.erase(it);
    return nr;
  }
  return std::nullopt;
}

// A further NAME of a person: the tree holds one name, so this one is kept
// as an alias fact with its lines below it, and told (nothing is lost, so
// it is no error).
void Gedcom::TweedeNaam(const PERSOON& p) {
  const int64_t regel = CurRegel();
  std::string tekst(Trim(curValue_));
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    std::string sub(curTagText_);
    // Notes and sources by their text: an id means nothing in the tree.
    if (curTag_ == tag::kNote) {
      (sub += ' ') += ReadNoteText();
    } else if (curTag_ == tag::kSour) {
      (sub += ' ') += PoolTekst(kPoolBron, ReadSourceText());
    } else {
      if (!curPointer_.empty()) (sub += ' ') += curPointer_;
      if (!curValue_.empty()) (sub += ' ') += curValue_;
    }
    AppendNote(tekst, sub);
  }
  HandBack();
  if (tekst.empty()) return;
  FEIT f;
  f.personId = p.id;
  f.type = kFeitCategorie;
  f.value = StoreText(kPoolCategorie, "Alias");
  f.note = StoreText(kPoolNotitie, tekst);
  if (!boom_->AddFeit(p.id, f)) SchrijfFout();
  Melding(Vul(TranslateTekst("Regel %s: nog een naam, als alias bewaard: %s"),
              {std::to_string(regel), tekst.substr(0, tekst.find('\r'))}),
          false, regel);
}

void Gedcom::ConvertFamc(PERSOON_REC& r, std::string& note) {
  (void)note;
  if (curPointer_.empty()) {
    SkipLine();
    return;
  }
  const Xref* x = Verwijzing(tag::kRecFam);
  const uint32_t relatie = x ? x->number : 0;
  int32_t soort = -1;
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    if (curTag_ != tag::kPedi) continue;
    const std::string w = Lower(Trim(curValue_));
    if (w == "adopted" || w == "adoptie")
      soort = kAdoptie;
    else if (w == "foster" || w == "pleeg")
      soort = kPleeg;
    else if (w == "stief" || w == "steph")
      soort = kStief;
    else if (w == "sealing" || w == "legal" || w == "wettig")
      soort = kWettig;
  }
  HandBack();
  if (relatie == 0 || soort < 0) return;
  // The parent kind goes on the links later (ZetOuderSoorten); the last
  // FAMC of a child and family decides.
  ouderSoort_[KindSleutel(r.persoon.id, relatie)] = soort;
}

// The links keep the family's relation id, so the child stays in its family.
void Gedcom::ZetOuderSoorten() {
  if (ouderSoort_.empty()) return;
  const size_t n = std::min(gezinKoppelingen_, koppelingen_.size());
  for (size_t i = 0; i < n; ++i) {
    Koppeling& k = koppelingen_[i];
    uint32_t kind = 0;
    if (k.kind == kKind) {
      kind = k.personB;
    } else if (k.kind == kOuder) {
      kind = k.personA;
    } else {
      continue;
    }
    const auto it = ouderSoort_.find(KindSleutel(kind, k.relationId));
    if (it != ouderSoort_.end()) k.subKind = it->second;
  }
  LaatLos(ouderSoort_);
}

// A family given twice keeps its first pair.
void Gedcom::ZetEerstePartner(uint32_t relatie, uint32_t partner) {
  if (eerstePartner_.empty()) eersteRelatie_ = relatie;
  if (relatie < eersteRelatie_) {
    eerstePartner_.insert(eerstePartner_.begin(), eersteRelatie_ - relatie, 0);
    eersteRelatie_ = relatie;
  }
  const size_t i = relatie - eersteRelatie_;
  if (i >= eerstePartner_.size()) eerstePartner_.resize(i + 1, 0);
  if (eerstePartner_[i] == 0) eerstePartner_[i] = partner;
}

uint32_t Gedcom::EerstePartner(uint32_t relatie) const {
  if (relatie < eersteRelatie_ || relatie - eersteRelatie_ >= eerstePartner_.size()) return 0;
  return eerstePartner_[relatie - eersteRelatie_];
}

void Gedcom::ConvertAsso(PERSOON_REC& r, std::string& note) {
  if (curPointer_.empty()) {
    SkipLine();
    return;
  }
  const int64_t regel = CurRegel();
  const std::string doel(curPointer_);
  const Xref* doelRecord = ZoekPointer();
  struct Woord {
    const char* tekst;
    TagType soort;
    int16_t kind;
    int32_t sub;
  };
  static constexpr Woord kWoorden[] = {
      {"civil", tag::kRecFam, kGetuigeHuwelijk, 0},
      {"religious", tag::kRecFam, kGetuigeHuwelijk, 1},
      {"licence", tag::kRecFam, kGetuigeHuwelijk, 2},
      {"registered", tag::kRecFam, kGetuigeRegistratie, 0},
      {"birth registration", tag::kRecIndi, kGetuigeGeboorte, 0},
      {"baptize", tag::kRecIndi, kGetuigeGeboorte, 1},
      {"death registration", tag::kRecIndi, kGetuigeOverlijden, 0},
      {"burial", tag::kRecIndi, kGetuigeOverlijden, 1},
  };
  // The last RELA counts.
  const Woord* w = nullptr;
  TagType soort = 0;
  int32_t kwaliteit = 0;
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    if (curTag_ == tag::kRela) {
      w = nullptr;
      for (const Woord& k : kWoorden)
        if (IsWoord(Trim(curValue_), k.tekst)) w = &k;
    } else if (curTag_ == tag::kType) {
      if (IsWoord(Trim(curValue_), "indi")) soort = tag::kRecIndi;
      if (IsWoord(Trim(curValue_), "fam")) soort = tag::kRecFam;
    } else if (curTag_ == tag::kQuay) {
      if (!LeesGetal(note, kwaliteit)) kwaliteit = 0;
    }
  }
  HandBack();
  if (soort == 0 || !w) return;
  const auto meld = [&](const char* tekst) {
    Melding(Vul(TranslateTekst(tekst), {std::to_string(regel), doel}), true, regel);
  };
  if (doelRecord == nullptr) return meld("Regel %s: ASSO verwijst naar %s, dat niet bestaat");
  if (doelRecord->soort != soort || w->soort != soort)
    return meld("Regel %s: ASSO naar %s past niet bij zijn soort; geen getuige gemaakt");
  Koppeling k;
  k.personB = r.persoon.id;
  k.kind = w->kind;
  k.subKind = w->sub;
  k.quality = kwaliteit;
  if (soort == tag::kRecFam) {
    k.personA = EerstePartner(doelRecord->number);
    if (k.personA == 0)
      return meld("Regel %s: het gezin %s heeft geen twee partners; geen getuige gemaakt");
    k.relationId = doelRecord->number;
  } else {
    k.personA = doelRecord->number;
  }
  koppelingen_.push_back(k);
  koppelingen_.push_back(k.Spiegel());
}

void Gedcom::LeesObjeRegels(uint32_t level, uint32_t& pad, uint32_t& beschrijving, int32_t& soort,
                            uint8_t& vlaggen) {
  static constexpr const char* kFotoVormen[] = {
      "bmp", "jpg", "jpeg", "gif", "tiff", "tif", "png", "wmf", "emf", "fax", "bw",  "rgb", "rgba",
      "sgi", "cel", "pic",  "tga", "vst",  "icb", "vda", "win", "pcx", "pcc", "scr", "pcd", "ppm",
      "pgm", "pbm", "cut",  "pal", "rla",  "rpf", "rle", "dib", "psd", "pdd", "psp"};
  while (NextLine() && curLevel_ > level) {
    switch (curTag_) {
      case tag::kFile:
        pad = StoreText(kPoolMateriaal, curValue_);
        break;
      case tag::kForm: {
        const std::string f = Lower(Trim(curValue_));
        soort = 4;
        for (const char* k : kFotoVormen)
          if (f == k) soort = kFoto;
        if (f == "wav") soort = kGeluid;
        if (f == "avi" || f == "mpe") soort = kFilm;
        break;
      }
      case tag::kTitl:
        beschrijving = StoreText(kPoolMateriaal, curValue_);
        break;
      case tag::kNote: {
        std::string t = PoolTekst(kPoolMateriaal, beschrijving);
        AppendNote(t, ReadNoteText());
        beschrijving = StoreText(kPoolMateriaal, t);
        break;
      }
      case tag::kPrivate:
        vlaggen &= static_cast<uint8_t>(~ARCHIVE::kPubliek);
        break;
      case tag::kTitlAs:
        if (beschrijving != 0 && !curValue_.empty()) {
          TxtFile* t = boom_->Pool(PoolSlot(kPoolMateriaal));
          // The description is in the pool (not 0); a disk failure throws.
          static_cast<void>(t->SetLink(beschrijving, t->AddText(Trim(curValue_), true), true));
        }
        break;
      default:
        break;
    }
  }
  HandBack();
}

// File names are stored as the file gives them: the material folder rule
// decides when they are used.
void Gedcom::ConvertObje(PERSOON_REC& r, std::string& note, uint32_t& materiaal) {
  (void)note;
  ARCHIVE a;
  a.personId = r.persoon.id;
  a.flags = ARCHIVE::kPubliek;
  a.kind = 4;
  const uint32_t level = curLevel_;
  if (!curPointer_.empty()) {
    const Xref* x = Verwijzing(tag::kRecObje);
    SkipSubtree();
    if (!x) return;
    const size_t terug = nextIndex_;
    nextIndex_ = x->line;
    NextLine();
    LeesObjeRegels(curLevel_, a.path, a.description, a.kind, a.flags);
    nextIndex_ = terug;
  } else {
    LeesObjeRegels(level, a.path, a.description, a.kind, a.flags);
  }
  a.position = ++materiaal;
  if (!boom_->AddMateriaal(r.persoon.id, a)) SchrijfFout();
}

}  // namespace gedcom
