// Values of the complete person view by template tag: the texts of the
// person window's data controls, and the flags and numbers of its check
// boxes, radio buttons and menu items. Every write goes to the tree at once.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "app/datum.h"
#include "app/datum_invoer.h"
#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "app/tekst_helpers.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "describe/person_complete.h"
#include "model/publicatie_filter.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/persoon.h"
#include "records/tag_tabel.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace {

// The record that holds the value of a text tag.
enum Bron { kOpPersoon, kOpGeboorte, kOpOverlijden, kOpRelatie, kOpMateriaal };
// How the field holds it.
enum Codering { kAlsPool, kAlsDatum, kAlsTijd, kAlsGetal };

// One row per text tag. Veld uses it to find the value, AlsTekst and AccessTekst to convert it,
// and SchrijfVeld to choose the record to write. A new row makes a tag readable and writable at
// once, unless the switch at the start of AccessTekst handles that tag first.
struct TagTekstVeld {
  int16_t tag;
  Bron bron;
  Codering codering;
  int pool = -1;           // the pool number of a kAlsPool field
  bool overleden = false;  // a value other than 0 marks the person deceased
  // Of the five member pointers just the one that belongs to bron is set; the others stay null.
  // Veld follows the pointer that bron names without a test, so the two must agree. The builders
  // below see to that.
  uint32_t PERSOON::*persoon = nullptr;
  uint32_t GEBOORTE::*geboorte = nullptr;
  uint32_t OVERLIJDEN::*overlijden = nullptr;
  uint32_t HUWELIJK::*huwelijk = nullptr;
  uint32_t ARCHIVE::*materiaal = nullptr;
};

// Of the builders this one alone takes overleden as an argument, because the person record mixes
// fields of life and death: a burial place marks the person deceased, a birth place does not.
constexpr TagTekstVeld P(int16_t tag, uint32_t PERSOON::*veld, Codering c, int pool = -1,
                         bool overleden = false) {
  TagTekstVeld v{tag, kOpPersoon, c, pool, overleden};
  v.persoon = veld;
  return v;
}
// Leaves overleden at false, so birth details do not touch the deceased mark.
constexpr TagTekstVeld G(int16_t tag, uint32_t GEBOORTE::*veld, Codering c, int pool = -1) {
  TagTekstVeld v{tag, kOpGeboorte, c, pool};
  v.geboorte = veld;
  return v;
}
// Passes true for overleden: each field of the death record implies a death, so typing a cause of
// death also marks the person deceased.
constexpr TagTekstVeld O(int16_t tag, uint32_t OVERLIJDEN::*veld, Codering c, int pool = -1) {
  TagTekstVeld v{tag, kOpOverlijden, c, pool, true};
  v.overlijden = veld;
  return v;
}
// The pointer is applied to the relation that is current at the time of the call, so one tag can
// read a different record after the user picks another partner.
constexpr TagTekstVeld H(int16_t tag, uint32_t HUWELIJK::*veld, Codering c, int pool = -1) {
  TagTekstVeld v{tag, kOpRelatie, c, pool};
  v.huwelijk = veld;
  return v;
}
// Works on the current material item, in the same way as H does on the current relation.
constexpr TagTekstVeld M(int16_t tag, uint32_t ARCHIVE::*veld, Codering c, int pool = -1) {
  TagTekstVeld v{tag, kOpMateriaal, c, pool};
  v.materiaal = veld;
  return v;
}

// The text tags that are a field of a record. _DIVDATE and _RELADIV share
// one number, so the row of _DIVDATE serves both.
constexpr TagTekstVeld kTekstVelden[] = {
    P(Tag("_CODE"), &PERSOON::code, kAlsPool, kPoolCode),
    P(Tag("_SURN"), &PERSOON::surname, kAlsPool, kPoolAchternaam),
    P(Tag("_NAMEPREF"), &PERSOON::prefix, kAlsPool, kPoolVoorvoegsel),
    P(Tag("_NAMEFIRS"), &PERSOON::givenNames, kAlsPool, kPoolVoornaam),
    P(Tag("_NAMENICK"), &PERSOON::callName, kAlsPool, kPoolVoornaam),
    P(Tag("_BIRTDATE"), &PERSOON::birthDate, kAlsDatum),
    P(Tag("_BIRTPLAC"), &PERSOON::birthPlace, kAlsPool, kPoolPlaats),
    P(Tag("_BAPTDATE"), &PERSOON::baptismDate, kAlsDatum),
    P(Tag("_BAPTPLAC"), &PERSOON::baptismPlace, kAlsPool, kPoolPlaats),
    P(Tag("_DEATDATE"), &PERSOON::deathDate, kAlsDatum, -1, true),
    P(Tag("_DEATPLAC"), &PERSOON::deathPlace, kAlsPool, kPoolPlaats, true),
    P(Tag("_BURIDATE"), &PERSOON::burialDate, kAlsDatum, -1, true),
    P(Tag("_BURIPLAC"), &PERSOON::burialPlace, kAlsPool, kPoolPlaats, true),
    P(Tag("_NOTE"), &PERSOON::note, kAlsPool, kPoolNotitie),
    P(Tag("_BIRTNOTE"), &PERSOON::birthNote, kAlsPool, kPoolNotitie),
    P(Tag("_DEATNOTE"), &PERSOON::deathNote, kAlsPool, kPoolNotitie, true),
    P(Tag("_PERMNOTE"), &PERSOON::publicationNote, kAlsPool, kPoolNotitie),
    P(Tag("_INQUVAR1CAT"), &PERSOON::research1, kAlsPool, kPoolUitzoeken),
    P(Tag("_INQUVAR2CAT"), &PERSOON::research2, kAlsPool, kPoolUitzoeken),
    P(Tag("_INQUVAR3CAT"), &PERSOON::research3, kAlsPool, kPoolUitzoeken),
    G(Tag("_BIRRDATE"), &GEBOORTE::registrationDate, kAlsDatum),
    G(Tag("_BIRRSOUR"), &GEBOORTE::registrationSource, kAlsPool, kPoolBron),
    G(Tag("_BIRTSOUR"), &GEBOORTE::birthSource, kAlsPool, kPoolBron),
    G(Tag("_BAPTSOUR"), &GEBOORTE::baptismSource, kAlsPool, kPoolBron),
    G(Tag("_BIRTWEIG"), &GEBOORTE::weight, kAlsGetal),
    G(Tag("_BIRTLENG"), &GEBOORTE::length, kAlsGetal),
    G(Tag("_BIRTTIME"), &GEBOORTE::birthTime, kAlsTijd),
    O(Tag("_DEATTIME"), &OVERLIJDEN::deathTime, kAlsTijd),
    O(Tag("_DEATCAUS"), &OVERLIJDEN::cause, kAlsPool, kPoolOorzaak),
    O(Tag("_DEATSOUR"), &OVERLIJDEN::deathSource, kAlsPool, kPoolBron),
    O(Tag("_DEARDATE"), &OVERLIJDEN::registrationDate, kAlsDatum),
    O(Tag("_DEARSOUR"), &OVERLIJDEN::registrationSource, kAlsPool, kPoolBron),
    O(Tag("_BURISOUR"), &OVERLIJDEN::burialSource, kAlsPool, kPoolBron),
    H(Tag("_RELASTAR"), &HUWELIJK::civilDate, kAlsDatum),
    H(Tag("_RELAPLAC"), &HUWELIJK::civilPlace, kAlsPool, kPoolPlaats),
    H(Tag("_RELASOUR"), &HUWELIJK::civilSource, kAlsPool, kPoolBron),
    H(Tag("_MARLDATE"), &HUWELIJK::bannsDate, kAlsDatum),
    H(Tag("_MARLPLAC"), &HUWELIJK::bannsPlace, kAlsPool, kPoolPlaats),
    H(Tag("_MARLSOUR"), &HUWELIJK::bannsSource, kAlsPool, kPoolBron),
    H(Tag("_MARCDATE"), &HUWELIJK::churchDate, kAlsDatum),
    H(Tag("_MARCPLAC"), &HUWELIJK::churchPlace, kAlsPool, kPoolPlaats),
    H(Tag("_MARCSOUR"), &HUWELIJK::churchSource, kAlsPool, kPoolBron),
    H(Tag("_DIVDATE"), &HUWELIJK::divorceDate, kAlsDatum),
    H(Tag("_DIVPLAC"), &HUWELIJK::divorcePlace, kAlsPool, kPoolPlaats),
    H(Tag("_DIVREAS"), &HUWELIJK::divorceReason, kAlsPool, kPoolRedenScheiding),
    H(Tag("_DIVSOUR"), &HUWELIJK::divorceSource, kAlsPool, kPoolBron),
    H(Tag("_RELANOTE"), &HUWELIJK::note, kAlsPool, kPoolNotitie),
    M(Tag("_PHOTTITL"), &ARCHIVE::description, kAlsPool, kPoolMateriaal),
};
// The lookup compares numbers, not names. If the two numbers ever came apart, _RELADIV would find
// no row and read as empty, so the build stops instead.
static_assert(Tag("_DIVDATE") == Tag("_RELADIV"));

// The first row with the number wins. Null means the tag is no record field, and AccessTekst then
// answers with an empty text.
const TagTekstVeld* ZoekTekstVeld(int16_t tag) {
  for (const TagTekstVeld& v : kTekstVelden) {
    if (v.tag == tag) return &v;
  }
  return nullptr;
}

// The yes/no fields of the person: a bit of one of its flag bytes.
struct PersoonVlag {
  int16_t tag;
  uint8_t PERSOON::*byte;
  uint8_t bit;
};

// SchrijfPersoonVlag treats some of these tags in a special way: _CHILLESS, _RELALESS, _DEAT,
// _STIL and the two match marks. _PERSCOLO is also a tag of AccessNummer: here it is the bit for
// an own colour, there the colour itself.
constexpr PersoonVlag kPersoonVlaggen[] = {
    {Tag("_PERSBOLD"), &PERSOON::flagsA, persoon_vlag::kAVet},
    {Tag("_PERSITAL"), &PERSOON::flagsA, persoon_vlag::kACursief},
    {Tag("_PERSUNDE"), &PERSOON::flagsA, persoon_vlag::kAOnderstreept},
    {Tag("_INQUBIRT"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenGeboorte},
    {Tag("_INQURELA"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenRelatie},
    {Tag("_INQUCHIL"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenKinderen},
    {Tag("_INQUDEAT"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenOverlijden},
    {Tag("_INQUVAR1"), &PERSOON::flagsB, persoon_vlag::kBUitzoeken1},
    {Tag("_INQUVAR2"), &PERSOON::flagsB, persoon_vlag::kBUitzoeken2},
    {Tag("_INQUVAR3"), &PERSOON::flagsB, persoon_vlag::kBUitzoeken3},
    {Tag("_DEAT"), &PERSOON::flagsB, persoon_vlag::kBOverleden},
    {Tag("_PRIV"), &PERSOON::flagsB, persoon_vlag::kBNietPubliceren},
    {Tag("_STIL"), &PERSOON::flagsB, persoon_vlag::kBLevenloos},
    {Tag("_CHILLESS"), &PERSOON::flagsB, persoon_vlag::kBGeenKinderen},
    {Tag("_RELALESS"), &PERSOON::flagsC, persoon_vlag::kCGeenPartner},
    {Tag("_RELASORT"), &PERSOON::flagsC, persoon_vlag::kCPartnerVolgorde},
    {Tag("_CHILSORT"), &PERSOON::flagsC, persoon_vlag::kCKinderVolgorde},
    {Tag("_EXCLVERI"), &PERSOON::flagsC, persoon_vlag::kCGeenControle},
    {Tag("_PERMCHCK"), &PERSOON::flagsC, persoon_vlag::kCToestemmingPubliceren},
    {Tag("_PERSCOLO"), &PERSOON::flagsD, persoon_vlag::kDEigenKleur},
    {Tag("_MHSRCH"), &PERSOON::flagsD, persoon_vlag::kDOnlineGezocht},
    {Tag("_MHSRCHERR"), &PERSOON::flagsD, persoon_vlag::kDOnlineMislukt},
};

// The tags that choose one value of a field.
enum KeuzeVeld { kBegrafenis, kGeslacht, kVorm, kScheiding };

// Several tags share one field, like a group of radio buttons. A tag reads as true when the field
// holds its waarde, so at most one tag of a group is true at a time.
struct Keuze {
  int16_t tag;
  KeuzeVeld veld;
  uint8_t waarde;
};

// The burial kind and the sex belong to the person. The form and the divorce belong to the current
// relation and read as false while there is none.
constexpr Keuze kKeuzes[] = {
    {Tag("_CREM"), kBegrafenis, kGecremeerd},
    {Tag("_BURI"), kBegrafenis, kBegraven},
    {Tag("_SCIE"), kBegrafenis, kTerBeschikking},
    {Tag("_LOST"), kBegrafenis, kVermist},
    {Tag("_UNBU"), kBegrafenis, kBegrafenisOnbekend},
    {Tag("_FEMA"), kGeslacht, kVrouw},
    {Tag("_MALE"), kGeslacht, kMan},
    {Tag("_SEXUN"), kGeslacht, kGeslachtOnbekend},
    {Tag("_MARR"), kVorm, kHuwelijk},
    {Tag("_REGI"), kVorm, kGeregistreerdPartnerschap},
    {Tag("_TOGE"), kVorm, kSamenleven},
    {Tag("_OTHE"), kVorm, kOverigeRelatie},
    {Tag("_NORE"), kVorm, kGeenRelatie},
    {Tag("_UNRE"), kVorm, kOnbekendeRelatievorm},
    {Tag("_DIVSPOK"), kScheiding, kUitgesproken},
    {Tag("_DIVREG"), kScheiding, kGeregistreerd},
};

// Serves both tables above, as any row type with a tag member will do; the array size is deduced,
// so adding rows needs no change here.
template <class Rij, size_t N>
const Rij* Zoek(const Rij (&rijen)[N], int16_t tag) {
  for (const Rij& r : rijen) {
    if (r.tag == tag) return &r;
  }
  return nullptr;
}

// Writes need a person that the tree holds, unmasked: a masked copy has
// lost the data that it would write over.
bool KanSchrijven(const PersonComplete& pc) {
  // Looks at the stored person, not at the copy being edited. When this is false, the Access
  // methods treat a write as a read and answer with the present value.
  return pc.boom != nullptr && pc.opgeslagen.persoon.id != 0 &&
         pc.opgeslagen.persoon.surname != PERSOON::kMaskedSurname;
}

// The index must fit both lists, because SchrijfKeuze uses it for partners as well. With three
// partners but two relations, index 2 gives null. The pointer leads into the view's own list, so
// changes through it are made in place.
Relatie* HuidigeRelatie(PersonComplete& pc) {
  if (pc.huidigeRelatie < 0) return nullptr;
  const auto i = static_cast<size_t>(pc.huidigeRelatie);
  if (i >= pc.relaties.size() || i >= pc.partners.size()) return nullptr;
  return &pc.relaties[i];
}

// Null for a negative index or one past the end, so an empty list needs no test of its own.
ARCHIVE* HuidigMateriaal(PersonComplete& pc) {
  if (pc.huidigMateriaal < 0) return nullptr;
  const auto i = static_cast<size_t>(pc.huidigMateriaal);
  return i < pc.materiaal.size() ? &pc.materiaal[i] : nullptr;
}

// The field of the row in the view's records; null while the relation or
// material item it belongs to is not there.
uint32_t* Veld(PersonComplete& pc, const TagTekstVeld& v) {
  // The person, birth and death records are part of the view and give a field each time; only the
  // last two sources can give null. The result points at the view's own data, so assigning through
  // it changes the view before anything is saved.
  switch (v.bron) {
    case kOpPersoon:
      return &(pc.persoon.persoon.*v.persoon);
    case kOpGeboorte:
      return &(pc.geboorte.*v.geboorte);
    case kOpOverlijden:
      return &(pc.overlijden.*v.overlijden);
    case kOpRelatie: {
      Relatie* r = HuidigeRelatie(pc);
      return r != nullptr ? &(r->huwelijk.*v.huwelijk) : nullptr;
    }
    case kOpMateriaal: {
      ARCHIVE* a = HuidigMateriaal(pc);
      return a != nullptr ? &(a->*v.materiaal) : nullptr;
    }
  }
  return nullptr;
}

TxtFile* PoolVan(const Stamboom* boom, int pool) {
  return boom != nullptr ? boom->Pool(PoolSlot(pool)) : nullptr;
}

std::string AlsTekst(const Stamboom* boom, const TagTekstVeld& v, uint32_t waarde) {
  switch (v.codering) {
    case kAlsPool: {
      const TxtFile* pool = PoolVan(boom, v.pool);
      // Number 0 stands for no text, so it is not looked up. A missing pool or an unknown number
      // also shows as empty.
      if (pool == nullptr || waarde == 0) return {};
      const auto tekst = pool->GetText(waarde);
      return tekst ? std::string(*tekst) : std::string();
    }
    case kAlsDatum:
      return DatumToTekst(Datum(waarde), 0, false);
    case kAlsTijd:
      return TijdMsToTekst(waarde, 1);
    case kAlsGetal:
      // A stored 0 shows as an empty field, which matches HeelGetal turning the empty text into 0.
      return waarde == 0 ? std::string() : IntToTekst(static_cast<int32_t>(waarde));
  }
  return {};
}

// The number of a typed text: 0 for the empty text; none for a text that is
// not a whole number of 32 bits.
std::optional<int32_t> HeelGetal(std::string_view tekst) {
  if (tekst.empty()) return 0;
  // from_chars does not accept a leading plus, so it is taken off: "+12" gives 12. "+-5" keeps its
  // plus and is refused, instead of passing as -5.
  if (tekst.size() > 1 && tekst.front() == '+' && tekst[1] != '-') tekst.remove_prefix(1);
  int32_t getal = 0;
  const char* eind = tekst.data() + tekst.size();
  const auto [plek, fout] = std::from_chars(tekst.data(), eind, getal);
  // Both tests are needed. "3000000000" fails as out of range, while "12 g" does give 12 but stops
  // before the end of the text.
  if (fout != std::errc() || plek != eind) return std::nullopt;
  return getal;
}

// The two measures name their unit in the message. The last text is for other counts, such as that
// of _MHVLAD.
std::string GeenGetalMelding(int16_t tag) {
  if (tag == Tag("_BIRTWEIG")) {
    return TranslateTekst("Het gewicht is niet opgeslagen: geef een geheel aantal grammen.");
  }
  if (tag == Tag("_BIRTLENG")) {
    return TranslateTekst("De lengte is niet opgeslagen: geef een geheel aantal centimeters.");
  }
  return TranslateTekst("Het aantal is niet opgeslagen: geef een geheel getal.");
}

std::string GeenTijdMelding() {
  return TranslateTekst(
      "De tijd is niet opgeslagen: de tekst is niet als tijd gelezen (geef uu:mm).");
}

// Blanks and control characters only.
bool Leeg(std::string_view tekst) {
  // The cast matters where char is signed: bytes above 127, as in accented letters, would be
  // negative and count as blank. The empty text counts as blank too.
  return std::all_of(tekst.begin(), tekst.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Whether tag is the person's only name among surname, first names and call
// name, so that clearing it would leave a person without a name.
bool LaatstBekendeNaam(const PERSOON& p, int16_t tag) {
  // The field to be cleared is counted as empty already. With only a surname stored, _SURN gives
  // true but _NAMENICK gives false, since the surname would remain. Other tags give false through
  // naamveld.
  const uint32_t achternaam = tag == Tag("_SURN") ? 0 : p.surname;
  const uint32_t voornamen = tag == Tag("_NAMEFIRS") ? 0 : p.givenNames;
  const uint32_t roepnaam = tag == Tag("_NAMENICK") ? 0 : p.callName;
  const bool naamveld = tag == Tag("_SURN") || tag == Tag("_NAMEFIRS") || tag == Tag("_NAMENICK");
  return naamveld && achternaam == 0 && voornamen == 0 && roepnaam == 0;
}

void SetOverleden(PersonComplete& pc) {
  // Changes the view only; the caller saves the person afterwards. Nothing here takes the mark
  // away again.
  PERSOON::Set(pc.persoon.persoon.flagsB, persoon_vlag::kBOverleden, true);
}

// The save compares the two copies, so opgeslagen must still hold the old person at this point.
// That is why the Set methods renew it only after the Access call has returned.
void SchrijfPersoon(PersonComplete& pc) {
  // A refused save said so itself; the view goes back to the stored person.
  if (!pc.boom->SavePersoonIfChanged(pc.opgeslagen, pc.persoon)) pc.persoon = pc.opgeslagen;
}

// Stores the field of a row and writes its record (and the person, where
// the value changes it too).
void SchrijfVeld(PersonComplete& pc, const TagTekstVeld& v, uint32_t& veld, uint32_t waarde) {
  Stamboom& b = *pc.boom;
  veld = waarde;
  // Done before the save, so that the value and the mark go to the tree together. Clearing a
  // field, waarde 0, leaves the mark as it is.
  if (v.overleden && waarde != 0) SetOverleden(pc);
  switch (v.bron) {
    case kOpPersoon:
      SchrijfPersoon(pc);
      break;
    case kOpGeboorte:
      schrijf_weigering::Vereis([&] { return b.UpdateGeboorte(pc.geboorte); });
      // The birth time is held in the person record as well as in the birth record. Without this
      // second write the two would differ.
      if (v.tag == Tag("_BIRTTIME")) {
        pc.persoon.persoon.birthTime = waarde;
        SchrijfPersoon(pc);
      }
      break;
    case kOpOverlijden:
      schrijf_weigering::Vereis([&] { return b.UpdateOverlijden(pc.overlijden); });
      // The deceased mark set above is in the person record, which the death record's update does
      // not cover.
      SchrijfPersoon(pc);
      break;
    case kOpRelatie:
      // The relation cannot be null here: veld was found through the same function, and the index
      // has not changed since.
      schrijf_weigering::Vereis([&] { return b.UpdateHuwelijk(HuidigeRelatie(pc)->huwelijk); });
      break;
    case kOpMateriaal:
      schrijf_weigering::Vereis([&] { return b.UpdateMateriaal(*HuidigMateriaal(pc)); });
      break;
  }
}

// These are the words that AccessTekst compares a typed _SEX with, so the two places must use the
// same ones. Any value other than woman or man shows as "M/V".
std::string GeslachtTekst(uint8_t geslacht) {
  switch (geslacht) {
    case kVrouw:
      return TranslateTekst("Vrouw");
    case kMan:
      return TranslateTekst("Man");
    default:
      return TranslateTekst("M/V");
  }
}

// Whether the person has anything of a death: then it stays deceased.
bool HeeftOverlijdensgegevens(const PersonComplete& pc) {
  // A stillbirth counts as well as any filled field of the two records. The burial kind is not
  // looked at, so choosing only that does not hold the mark in place.
  const PERSOON& p = pc.persoon.persoon;
  const OVERLIJDEN& o = pc.overlijden;
  return p.deathDate != 0 || p.deathPlace != 0 || p.burialDate != 0 || p.burialPlace != 0 ||
         p.deathNote != 0 || p.Levenloos() || o.deathTime != 0 || o.cause != 0 ||
         o.deathSource != 0 || o.registrationDate != 0 || o.registrationSource != 0 ||
         o.burialSource != 0;
}

// Empties what a relation of no form cannot have: the kind of divorce with
// the bit after it, and every date, place, source, reason and note.
void LeegRelatie(HUWELIJK& h) {
  // Clears just these bits and keeps the others in the byte. The complement is an int, hence the
  // cast back.
  h.divorceBits = static_cast<uint8_t>(h.divorceBits &
                                       ~(HUWELIJK::kScheidingssoortMask | HUWELIJK::kKinderloos));
  // The ids and the form are left alone; the caller sets the form afterwards. A field added to the
  // record for a date, place, source or note belongs in this list too.
  for (uint32_t HUWELIJK::*veld :
       {&HUWELIJK::bannsDate, &HUWELIJK::bannsPlace, &HUWELIJK::bannsSource, &HUWELIJK::civilDate,
        &HUWELIJK::civilPlace, &HUWELIJK::civilSource, &HUWELIJK::churchDate,
        &HUWELIJK::churchPlace, &HUWELIJK::churchSource, &HUWELIJK::divorceDate,
        &HUWELIJK::divorcePlace, &HUWELIJK::divorceReason, &HUWELIJK::divorceSource,
        &HUWELIJK::note}) {
    h.*veld = 0;
  }
}

bool SchrijfPersoonVlag(PersonComplete& pc, const PersoonVlag& v, bool waarde) {
  // A reference into the view, not a copy. After a refused save SchrijfPersoon puts the old person
  // back, and the last line then reads the old bit, so the check box shows what is stored.
  uint8_t& byte = pc.persoon.persoon.*v.byte;
  const bool nu = (byte & v.bit) != 0;
  if (v.tag == Tag("_CHILLESS") || v.tag == Tag("_RELALESS")) {
    // The menu items pass their check state; the click turns it over.
    PERSOON::Set(byte, v.bit, !nu);
  } else if (v.tag == Tag("_DEAT")) {
    // Answers true without a write, so the box stays ticked as long as there are details of a
    // death.
    if (!waarde && HeeftOverlijdensgegevens(pc)) return true;
    PERSOON::Set(byte, v.bit, waarde);
  } else if (v.tag == Tag("_STIL")) {
    pc.persoon.persoon.SetLevenloos(waarde);
  } else {
    // The remaining flags take the given value as it is.
    PERSOON::Set(byte, v.bit, waarde);
    // The match marks travel with the person's next write.
    if (v.tag == Tag("_MHSRCH") || v.tag == Tag("_MHSRCHERR")) return (byte & v.bit) != 0;
  }
  SchrijfPersoon(pc);
  return (byte & v.bit) != 0;
}

// For the burial kind, the sex and the form waarde is not used: a call selects k.waarde even when
// it is false. Only the divorce can be switched off. The answers are read from the record after
// the write, so a person save that was refused shows its old choice again.
bool SchrijfKeuze(PersonComplete& pc, const Keuze& k, bool waarde) {
  PERSOON& p = pc.persoon.persoon;
  switch (k.veld) {
    case kBegrafenis:
      p.burialKind = k.waarde;
      SchrijfPersoon(pc);
      return p.burialKind == k.waarde;
    case kGeslacht:
      p.sex = k.waarde;
      SchrijfPersoon(pc);
      return p.sex == k.waarde;
    case kVorm: {
      Relatie* r = HuidigeRelatie(pc);
      if (r == nullptr) return false;
      HUWELIJK& h = r->huwelijk;
      PEREL& partner = pc.partners[static_cast<size_t>(pc.huidigeRelatie)];
      if (k.waarde == kHuwelijk) {
        // A relation without a record gets its identity here.
        const Koppeling& link = partner.koppeling;
        // A woman is put second; a man or a person of unknown sex comes first. For a woman with
        // personA 12 and personB 7, partner1 becomes 7 and partner2 becomes 12.
        const bool zelfEerst = p.sex != kVrouw;
        h.relationId = link.relationId;
        h.partner1 = zelfEerst ? link.personA : link.personB;
        h.partner2 = zelfEerst ? link.personB : link.personA;
      } else if (k.waarde == kGeenRelatie) {
        // The fields are emptied before the form is set below, and one update stores both.
        LeegRelatie(h);
      }
      h.form = k.waarde;
      // The partner list has its own copy of the form, which must follow the record.
      partner.relatie.vorm = k.waarde;
      schrijf_weigering::Vereis([&] { return pc.boom->UpdateHuwelijk(h); });
      return h.form == k.waarde;
    }
    case kScheiding: {
      Relatie* r = HuidigeRelatie(pc);
      if (r == nullptr) return false;
      // Switching off either kind sets no divorce at all, whichever of the two was stored.
      r->huwelijk.SetScheiding(waarde ? k.waarde : uint8_t{kGeenScheiding});
      schrijf_weigering::Vereis([&] { return pc.boom->UpdateHuwelijk(r->huwelijk); });
      return r->huwelijk.Scheiding() == k.waarde;
    }
  }
  return false;
}

// The reading side of SchrijfKeuze. Without a current relation each form tag is false, also the
// one for an unknown form, so no button of that group is selected.
bool LeesKeuze(PersonComplete& pc, const Keuze& k) {
  switch (k.veld) {
    case kBegrafenis:
      return pc.persoon.persoon.burialKind == k.waarde;
    case kGeslacht:
      return pc.persoon.persoon.sex == k.waarde;
    case kVorm: {
      const Relatie* r = HuidigeRelatie(pc);
      return r != nullptr && r->huwelijk.form == k.waarde;
    }
    case kScheiding: {
      const Relatie* r = HuidigeRelatie(pc);
      return r != nullptr && r->huwelijk.Scheiding() == k.waarde;
    }
  }
  return false;
}

}  // namespace

// The callers take 0 as an unknown name and answer with an empty text, false or 0.
int16_t PersonComplete::GetTagNummer(std::string_view naam) { return TagNummer(naam); }

// Reads a text tag and, with set, writes it first. Tags that need their own handling come before
// the table of record fields. Apart from _MHVLAD the answer is made from the data after the
// attempt, so a refused text gives way to the stored one. The reason for a refusal goes to melding
// where the caller passes one.
std::string PersonComplete::AccessTekst(bool set, std::string_view naam, const std::string& waarde,
                                        std::string* melding) {
  const int16_t tag = GetTagNummer(naam);
  if (tag == 0) return {};
  const bool schrijven = set && KanSchrijven(*this);
  PERSOON& p = persoon.persoon;
  switch (tag) {
    case Tag("_SEX"):
      if (schrijven) {
        // The typed word is compared with the translated one, so it must be in the language of the
        // window. Any other text, the empty one included, sets the sex to unknown.
        if (waarde == TranslateTekst("Vrouw")) {
          p.sex = kVrouw;
        } else if (waarde == TranslateTekst("Man")) {
          p.sex = kMan;
        } else {
          p.sex = kGeslachtOnbekend;
        }
        SchrijfPersoon(*this);
      }
      return GeslachtTekst(p.sex);
    case Tag("_MHVLAD"): {
      // Write only: the answer is the text given.
      if (!schrijven) return waarde;
      const std::optional<int32_t> getal = HeelGetal(waarde);
      if (!getal) {
        if (melding != nullptr) *melding = GeenGetalMelding(tag);
        return {};
      }
      // The record keeps the low byte of the count.
      p.valueAddScore = static_cast<uint8_t>(*getal);
      // The answer repeats the typed text rather than the stored byte: 300 is kept as 44 but
      // answered as "300".
      SchrijfPersoon(*this);
      return waarde;
    }
    case Tag("_AGE"):
      return Stamboom::GetLeeftijd(persoon);
    case Tag("_CODEINTE"):
      return std::to_string(p.id);
    case Tag("_PRIVREAS"): {
      if (boom == nullptr) return {};
      // The window keeps the check off; the reason is asked of the filter
      // itself.
      const PrivacycontroleScope metControle(0);
      // The filter leaves its reason in persoon, which is returned next. The scope object above
      // has to live until this call is done.
      boom->CheckPrivacyfilter(persoon, false);
      return persoon.publicatieReden;
    }
    default:
      break;
  }

  const TagTekstVeld* v = ZoekTekstVeld(tag);
  if (v == nullptr) return {};
  uint32_t* veld = Veld(*this, *v);
  // The tag is known, but its relation or material item is not there. Reading gives an empty text,
  // and a write has nowhere to go.
  if (veld == nullptr) return {};
  if (schrijven && Leeg(waarde) && LaatstBekendeNaam(p, tag)) {
    // The rule of the add dialog: a person keeps a surname, a first name
    // or a call name.
    if (melding != nullptr) {
      *melding = TranslateTekst(
          "De naam is niet gewist: een persoon houdt minimaal een van de volgende velden: "
          "achternaam, voornaam of roepnaam.");
    }
    // Returns the name that is still stored, so the window can put it back in the field.
    return AlsTekst(boom, *v, *veld);
  }
  if (schrijven) {
    // Stays without a value when the text is refused or there is no pool. That is not the same as
    // 0, which is written and clears the field.
    std::optional<uint32_t> nieuw;
    switch (v->codering) {
      case kAlsPool:
        // The field gets the number under which the pool stores the text, not the text itself.
        if (TxtFile* pool = PoolVan(boom, v->pool)) nieuw = pool->Store(0, waarde.c_str(), true);
        break;
      case kAlsDatum:
        // A typo never erases a stored date: a text the reader finds
        // nothing in is refused; only the empty text clears the field. A
        // text read in part is asked by the window before it comes here.
        nieuw = LeesGetypteDatum(waarde).datum.GetWaarde();
        if (*nieuw == 0 && !Leeg(waarde)) {
          nieuw.reset();
          if (melding != nullptr) *melding = GeenDatumMelding();
        }
        break;
      case kAlsTijd:
        nieuw = TekstToTijdMs(waarde);
        // A result of 0 is ambiguous: the text was empty, or it could not be read as a time. Only
        // the first may clear the field.
        if (*nieuw == 0 && !Leeg(waarde)) {
          nieuw.reset();
          if (melding != nullptr) *melding = GeenTijdMelding();
        }
        break;
      case kAlsGetal: {
        // Refused here rather than thrown: an error out of the window's
        // handler would end the program.
        const std::optional<int32_t> getal = HeelGetal(waarde);
        if (getal) {
          // A negative number survives the unsigned field: -5 is kept as 4294967291, and AlsTekst
          // casts it back to -5.
          nieuw = static_cast<uint32_t>(*getal);
        } else if (melding != nullptr) {
          *melding = GeenGetalMelding(tag);
        }
        break;
      }
    }
    if (nieuw) SchrijfVeld(*this, *v, *veld, *nieuw);
  }
  // The field is read again after the write. If the save of the person was refused, veld points at
  // the restored value, so the old text is returned.
  return AlsTekst(boom, *v, *veld);
}

PersonComplete::TekstResultaat PersonComplete::SetTekst(std::string_view tag,
                                                        const std::string& waarde) {
  TekstResultaat resultaat;
  resultaat.tekst = AccessTekst(true, tag, waarde, &resultaat.melding);
  // Makes the present person the base for the next comparison. Done any earlier, SchrijfPersoon
  // would compare the person with itself and find no change to save.
  opgeslagen = persoon;
  return resultaat;
}

// Answers with the state after the call, so the window can set its control from the result. The
// tag is looked for among the person's flags, then among the choices, then as _PHOTPRIV. Only that
// last tag uses shift.
bool PersonComplete::AccessVlag(bool set, std::string_view naam, bool waarde, bool shift) {
  const int16_t tag = GetTagNummer(naam);
  if (tag == 0) return false;
  const bool schrijven = set && KanSchrijven(*this);
  if (const PersoonVlag* v = Zoek(kPersoonVlaggen, tag)) {
    if (schrijven) return SchrijfPersoonVlag(*this, *v, waarde);
    return (persoon.persoon.*v->byte & v->bit) != 0;
  }
  if (const Keuze* k = Zoek(kKeuzes, tag)) {
    if (schrijven) return SchrijfKeuze(*this, *k, waarde);
    return LeesKeuze(*this, *k);
  }
  if (tag == Tag("_PHOTPRIV")) {
    ARCHIVE* huidig = HuidigMateriaal(*this);
    if (huidig == nullptr) return false;
    if (schrijven) {
      for (ARCHIVE& item : materiaal) {
        // Without shift only the current item is handled, with shift the whole list. Items already
        // in the wanted state are passed over: with four items of which two are public, shift and
        // true give two updates.
        if ((!shift && &item != huidig) || item.Publiek() == waarde) continue;
        item.flags = static_cast<uint8_t>(waarde ? (item.flags | ARCHIVE::kPubliek)
                                                 : (item.flags & ~ARCHIVE::kPubliek));
        schrijf_weigering::Vereis([&] { return boom->UpdateMateriaal(item); });
      }
    }
    // huidig points into the same list as the loop, so it shows the new state.
    return huidig->Publiek();
  }
  return false;
}

bool PersonComplete::SetVlag(std::string_view tag, bool waarde, bool shift) {
  const bool resultaat = AccessVlag(true, tag, waarde, shift);
  // As in SetTekst, the copy is renewed after the access, not before it.
  opgeslagen = persoon;
  return resultaat;
}

// Serves two tags of the person record, the colour and the match count; another tag gives 0. After
// a refused save p holds the old person again, so the old number is returned.
int32_t PersonComplete::AccessNummer(bool set, std::string_view naam, int32_t waarde) {
  const int16_t tag = GetTagNummer(naam);
  if (tag == 0) return 0;
  const bool schrijven = set && KanSchrijven(*this);
  PERSOON& p = persoon.persoon;
  if (tag == Tag("_PERSCOLO")) {
    if (schrijven) {
      // The colour is unsigned in the record and signed in the interface; the casts here and in
      // the answer carry the same 32 bits both ways.
      p.colour = static_cast<uint32_t>(waarde);
      SchrijfPersoon(*this);
    }
    return static_cast<int32_t>(p.colour);
  }
  if (tag == Tag("_MHALL")) {
    if (schrijven) {
      p.matchCount = waarde;
      SchrijfPersoon(*this);
    }
    return p.matchCount;
  }
  return 0;
}

int32_t PersonComplete::SetNummer(std::string_view tag, int32_t waarde) {
  const int32_t resultaat = AccessNummer(true, tag, waarde);
  // The stored copy follows last here too, for the same reason as in SetTekst.
  opgeslagen = persoon;
  return resultaat;
}
