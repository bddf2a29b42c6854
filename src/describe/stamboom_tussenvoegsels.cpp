// Name prefixes: the prefix table, the split of a surname text, and the
// conversion of a tree whose surnames still hold their prefixes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "app/progress.h"
#include "app/tekst_case.h"
#include "describe/tussenvoegsels.h"
#include "model/personen.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/record_codec.h"
#include "records/text_pools.h"

constexpr std::array<std::string_view, kAantalTussenvoegsels> kTussenvoegsels = {
    "de die le",  "de van der", "uijt te de", "uit te de", "uyt te de", "aan den",    "aan der",
    "aan de",     "aan het",    "aan t",      "aan 't",    "auf dem",   "auf den",    "auf der",
    "auf ter",    "aus 'm",     "aus dem",    "aus den",   "aus der",   "aus m",      "am de",
    "an de",      "bij de",     "bij den",    "bij het",   "bij t",     "bij 't",     "by 't",
    "by de",      "by den",     "by het",     "by t",      "boven d",   "boven de",   "boven d'",
    "de die",     "de l'",      "de l",       "de las",    "de la",     "de les",     "de le",
    "de los",     "de ls",      "die le",     "door t",    "door 't",   "door het",   "dr ht",
    "dr t",       "in 't",      "in den",     "in der",    "in de",     "in dn",      "in dr",
    "in het",     "in ht",      "in t",       "met de",    "onder 't",  "onder den",  "onder de",
    "onder het",  "onder t",    "op 't",      "op den",    "op de",     "op dn",      "op der",
    "op gen",     "op het",     "op ht",      "op ten",    "op t",      "over 't",    "over de",
    "over den",   "over het",   "over t",     "tussen de", "tussen t",  "tussen 't",  "tussen het",
    "uijt 't",    "uijt den",   "uijt der",   "uijt de",   "uijt het",  "uijt ten",   "uijt t",
    "uit 't",     "uit den",    "uit der",    "uit de",    "uit het",   "uit ten",    "uit t",
    "ut de",      "ut dn",      "ut dr",      "ut ht",     "ut t",      "uyt 't",     "uyt den",
    "uyt der",    "uyt de",     "uyt het",    "uyt t",     "uyt ten",   "van van de", "van den",
    "van der",    "van gen",    "van het",    "van de l'", "van de l",  "van de",     "van 't",
    "van la",     "van s",      "van t",      "van ter",   "vn de",     "vn dn",      "vn dr",
    "vn ht",      "vn la",      "vn s",       "vn t",      "von 't",    "von dem",    "von den",
    "von der",    "von t",      "voor 't",    "voor den",  "voor der",  "voor de",    "voor in t",
    "voor in 't", "vor der",    "a d",        "a h",       "a t",       "b d",        "b h",
    "b t",        "d l",        "i d",        "i h",       "i t",       "o d",        "o h",
    "o t",        "u d",        "u h",        "u t",       "v d",       "v h",        "v s",
    "v t",        "'s",         "'t",         "aan",       "ad",        "af",         "ah",
    "al",         "am",         "at",         "auf",       "aus",       "au",         "bd",
    "bel",        "ben",        "be",         "bh",        "bij",       "bin",        "by",
    "bt",         "by",         "d'",         "dalla",     "dal'",      "dal",        "da",
    "das",        "ddl",        "dc",         "dd",        "dds",       "dh",         "deca",
    "dedie",      "degli",      "dei",        "della",     "del",       "den",        "der",
    "des",        "de",         "di",         "dl",        "dn",        "do",         "don",
    "dos",        "dr",         "ds",         "du",        "dvd",       "el",         "het",
    "ht",         "id",         "ih",         "im",        "in",        "it",         "l'",
    "las",        "la",         "les",        "le",        "los",       "lo",         "ls",
    "mac",        "mc",         "od",         "of",        "og",        "oh",         "onder",
    "on",         "op",         "ot",         "over",      "ov",        "s'",         "ten",
    "ter",        "te",         "thoe",       "tho",       "thor",      "to",         "tn",
    "toe",        "tot",        "tr",         "ud",        "uh",        "uijt",       "uit",
    "unter",      "un",         "utd",        "ut",        "uyt",       "vanden",     "vander",
    "vande",      "van",        "vd",         "vdl",       "vdm",       "ver",        "vg",
    "vh",         "vit",        "vl",         "vn",        "vom",       "von",        "voor",
    "vor",        "v",          "vs",         "vt",        "vvd",       "zum",        "zur",
    "zua",        "b",          "d",          "i",         "l",         "o",          "s",
    "t",          "u",          "z"};

namespace {

// Every row fits the 16-byte slot of the table as the program once stored
// it (15 characters and a zero) and is lower case, since the search runs on
// a lower-case copy of the name.
constexpr size_t kLangsteRij = 15;
constexpr bool PastInTabel(std::string_view rij) {
  if (rij.empty() || rij.size() > kLangsteRij) return false;
  return std::none_of(rij.begin(), rij.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Drops blanks and control characters at both ends.
std::string Trim(std::string_view s) {
  size_t begin = 0;
  size_t eind = s.size();
  while (begin < eind && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
  while (eind > begin && static_cast<unsigned char>(s[eind - 1]) <= ' ') --eind;
  return std::string(s.substr(begin, eind - begin));
}

static_assert(std::all_of(kTussenvoegsels.begin(), kTussenvoegsels.end(), PastInTabel));

// Stores the parts that are not empty; 0 for the others.
void Bewaar(const TussenvoegselSplitsing& delen, TxtFile* achternamen, TxtFile* voorvoegsels,
            uint32_t& achternaamId, uint32_t& voorvoegselId) {
  achternaamId = 0;
  voorvoegselId = 0;
  if (achternamen && !delen.achternaam.empty()) {
    achternaamId = achternamen->Store(0, delen.achternaam.c_str(), true);
  }
  if (voorvoegsels && !delen.tussenvoegsel.empty()) {
    voorvoegselId = voorvoegsels->Store(0, delen.tussenvoegsel.c_str(), true);
  }
}

// The rows by first byte, by last byte and by length, one bit per row, so
// that a text is compared only with the rows that could fit it: by their
// first byte and a length that ends at a blank (or the text's end, or with
// an apostrophe) at its start, or by their last byte and a length that
// begins after a blank at its end. They are still tried in table order.
constexpr size_t kRijWoorden = (kAantalTussenvoegsels + 63) / 64;
using RijSet = std::array<uint64_t, kRijWoorden>;

struct RijIndex {
  std::array<RijSet, 256> begin{};
  std::array<RijSet, 256> eind{};
  std::array<RijSet, kLangsteRij + 1> lengte{};
};

constexpr RijIndex MaakRijIndex() {
  RijIndex index;
  for (size_t i = 0; i < kAantalTussenvoegsels; ++i) {
    const std::string_view rij = kTussenvoegsels[i];
    const uint64_t bit = uint64_t{1} << (i % 64);
    index.begin[static_cast<unsigned char>(rij.front())][i / 64] |= bit;
    index.eind[static_cast<unsigned char>(rij.back())][i / 64] |= bit;
    index.lengte[rij.size()][i / 64] |= bit;
  }
  return index;
}

constexpr RijIndex kRijIndex = MaakRijIndex();

void VoegToe(RijSet& naar, const RijSet& van) {
  for (size_t i = 0; i < kRijWoorden; ++i) naar[i] |= van[i];
}

}  // namespace

TussenvoegselSplitsing SplitsTussenvoegsel(std::string_view tekst) {
  // Lower case never makes a blank or an apostrophe: the common surname
  // without either needs no lower-case copy.
  if (tekst.find_first_of(" '") == std::string_view::npos) return {Trim(tekst), ""};
  const std::string laag = LowerCaseTekst(tekst);
  const std::string_view l = laag;
  RijSet vooraan = kRijIndex.eind[static_cast<unsigned char>('\'')];
  RijSet achteraan{};
  for (size_t n = 1; n <= kLangsteRij && n <= l.size(); ++n) {
    if (n == l.size() || l[n] == ' ') VoegToe(vooraan, kRijIndex.lengte[n]);
    if (n < l.size() && l[l.size() - n - 1] == ' ') VoegToe(achteraan, kRijIndex.lengte[n]);
  }
  const RijSet& begin = kRijIndex.begin[static_cast<unsigned char>(l.front())];
  const RijSet& eind = kRijIndex.eind[static_cast<unsigned char>(l.back())];
  for (size_t woord = 0; woord < kRijWoorden; ++woord) {
    uint64_t rijen = (begin[woord] & vooraan[woord]) | (eind[woord] & achteraan[woord]);
    for (; rijen != 0; rijen &= rijen - 1) {
      const std::string_view rij = kTussenvoegsels[woord * 64 + std::countr_zero(rijen)];
      // A row fits only at the start of the text or, when it stands nowhere
      // before, at its end: the text is searched only for a row at its end.
      // A row at the start that is not followed by a blank, nor ends in an
      // apostrophe, is no prefix; it cannot stand at the end either, as its
      // first occurrence is at the start. The bytes are compared last.
      const size_t n = rij.size();
      if (l.size() >= n && (l.size() == n || l[n] == ' ' || rij.back() == '\'') &&
          l.front() == rij.front() && l.starts_with(rij)) {
        if (l.size() == n || l[n] == ' ') {
          return {l.size() == n ? "" : Trim(tekst.substr(n + 1)), Trim(tekst.substr(0, n))};
        }
        return {Trim(tekst.substr(n)), Trim(tekst.substr(0, n))};
      }
      const size_t p = l.size() - n;
      if (l.size() > n && l.back() == rij.back() && l[p - 1] == ' ' && l.ends_with(rij) &&
          l.find(rij) == p) {
        return {Trim(tekst.substr(0, p)), Trim(tekst.substr(p, n))};
      }
    }
  }
  return {Trim(tekst), ""};
}

void Stamboom::SplitTussenvoegsel(const std::string& tekst, uint32_t& achternaamId,
                                  uint32_t& voorvoegselId) {
  Bewaar(SplitsTussenvoegsel(tekst), Pool(PoolSlot(kPoolAchternaam)),
         Pool(PoolSlot(kPoolVoorvoegsel)), achternaamId, voorvoegselId);
}

void Stamboom::ConvertTussenvoegsels(Voortgang& voortgang) {
  ::Personen& index = Personen();
  DataFile& bestand = Records(kPersoon);
  TxtFile* achternamen = Pool(PoolSlot(kPoolAchternaam));
  TxtFile* voorvoegsels = Pool(PoolSlot(kPoolVoorvoegsel));
  const int aantal = static_cast<int>(index.Alle().size());
  int stap = 0;
  voortgang.SetTekst("");
  voortgang.SetMax(2 * aantal + 1);
  voortgang.SetPos(0);

  // The stored records themselves: a copy from GetPersoon may be masked by
  // the publication filter, and writing it back would store the mask.
  std::unordered_map<uint32_t, PersoonGeheugen> geheugen;
  for (PERSOON* p : index.Alle()) {
    voortgang.Gestopt();  // keeps the window alive; the conversion cannot stop
    if (p->prefix == 0 && p->surname != 0 && achternamen && voorvoegsels) {
      const std::optional<std::string_view> naam = achternamen->GetText(p->surname);
      const TussenvoegselSplitsing delen =
          naam ? SplitsTussenvoegsel(*naam) : TussenvoegselSplitsing{};
      // A name without a prefix stores nothing, not even its trimmed form.
      if (!delen.tussenvoegsel.empty()) {
        Bewaar(delen, achternamen, voorvoegsels, p->surname, p->prefix);
        schrijf_weigering::Vereis(
            [&] { return bestand.Write(record_codec::Encode(*p), p->recordNr, true); });
      }
    }
    // What the index holds only in memory (the kinship to the reference
    // person) is not in the person table: carry it over the rebuild.
    const PERSOON_REC kopie = index.Kopie(*p);
    if (static_cast<const PersoonGeheugen&>(kopie) != PersoonGeheugen{}) geheugen[p->id] = kopie;
    voortgang.SetPos(++stap);
  }

  // The index again from the table, sorted once.
  index.Clear();
  index.Reserveer(bestand.Count());
  bestand.ForEachLive([&](uint32_t n, std::span<const uint8_t> bytes) {
    PERSOON_REC rec;
    rec.persoon = record_codec::Decode<PERSOON>(bytes, bestand.alias());
    rec.persoon.recordNr = n;
    if (const auto it = geheugen.find(rec.persoon.id); it != geheugen.end()) {
      static_cast<PersoonGeheugen&>(rec) = it->second;
    }
    index.AddUnsorted(rec);
    voortgang.SetPos(++stap);
    voortgang.Gestopt();
  });
  index.Sort(true);
}
