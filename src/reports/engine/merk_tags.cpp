// The research, publication and check marks of the current person, the sort
// form of its surname, the photo name without the picture, the moments the
// record was made and changed, and the intent event and the ending of the
// current relation.
#include <memory>

#include "model/materiaal_item.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "reports/engine/waarde_tags.h"
#include "reports/persoon_data.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"

namespace {

using Tabel = WaardeTags::Tabel;

// One row ties a tag to one bit in one flag byte of the person record. The pointer to member lets
// a single handler serve flagsA, flagsB and flagsC alike.
struct Merk {
  int16_t tag;
  uint8_t PERSOON::*byte;
  uint8_t bit;
};
// These rows drive both the lookup in MerkTag and the registration in RegistreerMerken, so a new
// mark needs only a row here. The flag byte and the bit must belong together: a bit constant of
// flagsB paired with flagsA compiles too, but tests another mark.
constexpr Merk kMerken[] = {
    {Tag("_INQUBIRT"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenGeboorte},
    {Tag("_INQURELA"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenRelatie},
    {Tag("_INQUCHIL"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenKinderen},
    {Tag("_INQUDEAT"), &PERSOON::flagsA, persoon_vlag::kAUitzoekenOverlijden},
    {Tag("_INQUVAR1"), &PERSOON::flagsB, persoon_vlag::kBUitzoeken1},
    {Tag("_INQUVAR2"), &PERSOON::flagsB, persoon_vlag::kBUitzoeken2},
    {Tag("_INQUVAR3"), &PERSOON::flagsB, persoon_vlag::kBUitzoeken3},
    {Tag("_PERMCHCK"), &PERSOON::flagsC, persoon_vlag::kCToestemmingPubliceren},
    {Tag("_EXCLVERI"), &PERSOON::flagsC, persoon_vlag::kCGeenControle},
    {Tag("_EXCLPUBL"), &PERSOON::flagsB, persoon_vlag::kBNietPubliceren},
    {Tag("_HIDENOTE"), &PERSOON::flagsB, persoon_vlag::kBNotitieVerbergen},
};

// Gives 1 when the bit of the called tag is set, else 0. Without a person n keeps its 0, so a
// template test still gets a number instead of an empty value.
int MerkTag(Sjab&, TagAanroep& a) {
  int32_t n = 0;
  if (const PERSOON* p = P(a)) {
    for (const Merk& m : kMerken)
      if (m.tag == a.tag) n = (p->*(m.byte) & m.bit) != 0 ? 1 : 0;
  }
  Getal(a, n);
  return 0;
}

// The sum of the separate research marks: 1 as soon as one of the seven bits is set or one of the
// three research texts is filled. A person with only research2 filled and no bits set therefore
// also gives 1.
int Inqu(Sjab&, TagAanroep& a) {
  const PERSOON* p = P(a);
  const uint8_t a_bits = persoon_vlag::kAUitzoekenGeboorte | persoon_vlag::kAUitzoekenRelatie |
                         persoon_vlag::kAUitzoekenKinderen | persoon_vlag::kAUitzoekenOverlijden;
  const uint8_t b_bits =
      persoon_vlag::kBUitzoeken1 | persoon_vlag::kBUitzoeken2 | persoon_vlag::kBUitzoeken3;
  // The test of p comes first, so a block without a person gives 0 and the record is not read.
  Getal(a, p && ((p->flagsA & a_bits) != 0 || (p->flagsB & b_bits) != 0 || p->research1 != 0 ||
                 p->research2 != 0 || p->research3 != 0)
               ? 1
               : 0);
  return 0;
}

// The texts that go with the marks. Without a person the value is left as it was; an id of 0
// becomes an empty text in PoolTekst.
int MerkTekst(Sjab& s, TagAanroep& a) {
  const PERSOON* p = P(a);
  if (!p) return 0;
  switch (a.tag) {
    case Tag("_INQUVAR1CAT"):
      a.waarde.tekst = s.PoolTekst(kPoolUitzoeken, p->research1, a.in);
      break;
    case Tag("_INQUVAR2CAT"):
      a.waarde.tekst = s.PoolTekst(kPoolUitzoeken, p->research2, a.in);
      break;
    case Tag("_INQUVAR3CAT"):
      a.waarde.tekst = s.PoolTekst(kPoolUitzoeken, p->research3, a.in);
      break;
    // This branch serves _PERMNOTE, the one other tag registered for this handler. A further tag
    // bound to it without a case of its own would also read the publication note.
    default:
      a.waarde.tekst = s.PoolTekst(kPoolNotitie, p->publicationNote, a.in);
      break;
  }
  return 0;
}

// The environment holds the kind of member as a tag number, so comparing it with the called tag
// answers both _STEP and _LEGA.
int MemberType(Sjab&, TagAanroep& a) {
  Getal(a, a.env.memberType == a.tag ? 1 : 0);
  return 0;
}

// Gives 1 only for a deceased person whose burial kind is unknown. A living person gives 0,
// although the burial kind may be unknown there as well.
int Unbu(Sjab&, TagAanroep& a) {
  const PERSOON* p = P(a);
  Getal(a, p && p->Overleden() && p->burialKind == kBegrafenisOnbekend ? 1 : 0);
  return 0;
}

// Without a person this gives 0, whereas _SEX then gives 2, its number for an unknown sex.
int SexUn(Sjab&, TagAanroep& a) {
  Getal(a, P(a) && P(a)->sex == kGeslachtOnbekend ? 1 : 0);
  return 0;
}

// The surname through its sort link, read as every other tree text is.
int NameSort(Sjab& s, TagAanroep& a) {
  const PERSOON* p = P(a);
  Stamboom* boom = WaardeTags::Boom(s);
  if (!p || !boom || p->surname == 0) return 0;
  // The masked surname is a mark and not the id of a pool text, so it must be caught before the
  // pool is read. The replacement text comes from the settings.
  if (p->surname == PERSOON::kMaskedSurname) {
    a.waarde.tekst = VeldTekst(Configuratie.Voorkeur.TekstNietPubliek);
    WaardeTags::BoomTekst(s);
    return 0;
  }
  const TxtFile* pool = boom->Pool(PoolSlot(kPoolAchternaam));
  if (!pool) return 0;
  const auto tekst = pool->GetText(p->surname, nullptr, true);
  if (!tekst) return 0;
  const std::string naam(*tekst);
  // Needs the text with its macros still in it, because the files to copy are found through them.
  // Hence it runs before the result of ExpandMacros is used.
  s.KopieerMateriaal(naam, a.in);
  a.waarde.tekst = boom->ExpandMacros(naam, true);
  WaardeTags::BoomTekst(s);
  return 0;
}

// Gives the name a photo would have in the report without copying its file. Inside a photo loop it
// is the photo of the pass, otherwise the first photo of the person.
int PhotNoCy(Sjab& s, TagAanroep& a) {
  // Owns the photo fetched here. It stands outside the if block so that item still points to a
  // living object when BenoemFoto is called.
  std::unique_ptr<Memo> eerste;
  Memo* item = a.env.item;
  if (!item && a.persoon) {
    eerste = s.EersteFoto(*a.persoon);
    item = eerste.get();
  }
  if (item) a.waarde.tekst = s.BenoemFoto(*item);
  return 0;
}

// One handler for dates and times: soort 1 means that datum holds the value, soort 2 that tijd
// does. The kind is set without a person too, with a value of 0, so the tag keeps its type.
int Moment(Sjab&, TagAanroep& a) {
  const PERSOON* p = P(a);
  switch (a.tag) {
    case Tag("_CREADATE"):
    case Tag("_MODIDATE"):
      a.waarde.soort = 1;
      a.waarde.datum = Datum(p ? (a.tag == Tag("_CREADATE") ? p->entryDate : p->changeDate) : 0);
      break;
    // Reached by _CREATIME and _MODITIME; the inner comparison picks between them, with the change
    // time as the remaining choice.
    default:
      a.waarde.soort = 2;
      a.waarde.tijd =
          static_cast<int32_t>(p ? (a.tag == Tag("_CREATIME") ? p->entryTime : p->changeTime) : 0);
      break;
  }
  return 0;
}

// The relation-event tags by field; the message names the tag family.
enum RelatieVeld : uint8_t {
  // Several tags can share one field: _DIVDATE, _RELADIV, _REDIDATE, _CODIDATE and _OTDIDATE all
  // lead to kVeldEindeDatum and read the same date.
  kVeldBron,
  kVeldOndertrouwDatum,
  kVeldOndertrouwPlaats,
  kVeldOndertrouwBron,
  kVeldEinde,
  kVeldUitgesproken,
  kVeldGeregistreerdEinde,
  kVeldEindeDatum,
  kVeldEindePlaats,
  kVeldEindeBron,
  kVeldEindeReden,
};
struct RelatieGebeurtenis {
  int16_t tag;
  RelatieVeld veld;
  const char* melding;
};
// Shared by the tags for the date, place, source and reason of the ending, so that message does
// not say which of them was used.
constexpr const char* kEindeMelding = "Relatietag zonder geldige relatie";
constexpr RelatieGebeurtenis kRelatieGebeurtenissen[] = {
    {Tag("_RELASOUR"), kVeldBron, "_RELASOUR zonder geldige relatie"},
    {Tag("_MARLDATE"), kVeldOndertrouwDatum, "_MARLDATE zonder geldige relatie"},
    {Tag("_REREDATE"), kVeldOndertrouwDatum, "_MARLDATE zonder geldige relatie"},
    {Tag("_MARLPLAC"), kVeldOndertrouwPlaats, "_MARLPLAC zonder geldige relatie"},
    {Tag("_REREPLAC"), kVeldOndertrouwPlaats, "_MARLPLAC zonder geldige relatie"},
    {Tag("_MARLSOUR"), kVeldOndertrouwBron, "_MARLSOUR zonder geldige relatie"},
    {Tag("_RERESOUR"), kVeldOndertrouwBron, "_MARLSOUR zonder geldige relatie"},
    {Tag("_DIV"), kVeldEinde, "_DIV zonder geldige relatie"},
    {Tag("_DIVSPOK"), kVeldUitgesproken, "_DIVSPOK zonder geldige relatie"},
    {Tag("_DIVREG"), kVeldGeregistreerdEinde, "_DIVREG zonder geldige relatie"},
    {Tag("_DIVDATE"), kVeldEindeDatum, kEindeMelding},
    {Tag("_RELADIV"), kVeldEindeDatum, kEindeMelding},
    {Tag("_REDIDATE"), kVeldEindeDatum, kEindeMelding},
    {Tag("_CODIDATE"), kVeldEindeDatum, kEindeMelding},
    {Tag("_OTDIDATE"), kVeldEindeDatum, kEindeMelding},
    {Tag("_DIVPLAC"), kVeldEindePlaats, kEindeMelding},
    {Tag("_REDIPLAC"), kVeldEindePlaats, kEindeMelding},
    {Tag("_CODIPLAC"), kVeldEindePlaats, kEindeMelding},
    {Tag("_OTDIPLAC"), kVeldEindePlaats, kEindeMelding},
    {Tag("_DIVSOUR"), kVeldEindeBron, kEindeMelding},
    {Tag("_REDISOUR"), kVeldEindeBron, kEindeMelding},
    {Tag("_CODISOUR"), kVeldEindeBron, kEindeMelding},
    {Tag("_OTDISOUR"), kVeldEindeBron, kEindeMelding},
    {Tag("_DIVREAS"), kVeldEindeReden, kEindeMelding},
    {Tag("_REDIREAS"), kVeldEindeReden, kEindeMelding},
    {Tag("_CODIREAS"), kVeldEindeReden, kEindeMelding},
    {Tag("_OTDIREAS"), kVeldEindeReden, kEindeMelding},
};

// Finds the row of the tag, reads the relation record once and takes the field the row names.
// Without a relation it reports the row's message and leaves the value as it was.
int RelatieGebeurtenisTag(Sjab& s, TagAanroep& a) {
  // Stays null only for a tag outside the table. RegistreerMerken binds this handler to the tags
  // of the table alone, which is why r is used below without a test.
  const RelatieGebeurtenis* r = nullptr;
  for (const RelatieGebeurtenis& g : kRelatieGebeurtenissen)
    if (g.tag == a.tag) r = &g;
  if (!a.env.relation) {
    s.Error(r->melding, 2, a.in);
    return 0;
  }
  HUWELIJK h{};
  // When the record cannot be read the handler stops without a message, and before soort is set,
  // so a date tag then has no date kind either.
  if (!s.GetHuwelijk(*a.env.relation, h)) return 0;
  switch (r->veld) {
    case kVeldBron:
      a.waarde.tekst = s.PoolTekst(kPoolBron, h.civilSource, a.in);
      break;
    case kVeldOndertrouwDatum:
      a.waarde.soort = 1;
      a.waarde.datum = Datum(h.bannsDate);
      break;
    case kVeldOndertrouwPlaats:
      a.waarde.tekst = s.PoolTekst(kPoolPlaats, h.bannsPlace, a.in);
      break;
    case kVeldOndertrouwBron:
      a.waarde.tekst = s.PoolTekst(kPoolBron, h.bannsSource, a.in);
      break;
    case kVeldEinde:
      // One filled field is enough: a relation with only a divorce place gives 1 here, while
      // _DIVSPOK and _DIVREG look solely at the kind of ending and can both give 0.
      Getal(a, h.divorceDate != 0 || h.divorcePlace != 0 || h.divorceSource != 0 ||
                       h.divorceReason != 0 || h.Scheiding() != 0
                   ? 1
                   : 0);
      break;
    case kVeldUitgesproken:
      Getal(a, h.Scheiding() == kUitgesproken ? 1 : 0);
      break;
    case kVeldGeregistreerdEinde:
      Getal(a, h.Scheiding() == kGeregistreerd ? 1 : 0);
      break;
    case kVeldEindeDatum:
      a.waarde.soort = 1;
      a.waarde.datum = Datum(h.divorceDate);
      break;
    case kVeldEindePlaats:
      a.waarde.tekst = s.PoolTekst(kPoolPlaats, h.divorcePlace, a.in);
      break;
    case kVeldEindeBron:
      a.waarde.tekst = s.PoolTekst(kPoolBron, h.divorceSource, a.in);
      break;
    case kVeldEindeReden:
      a.waarde.tekst = s.PoolTekst(kPoolRedenScheiding, h.divorceReason, a.in);
      break;
  }
  return 0;
}

}  // namespace

// Fills the slots of this group, with the tag number as index. The two tables are walked instead
// of listing their tags again, which keeps each handler bound to tags it can find a row or branch
// for.
void WaardeTags::RegistreerMerken(Tabel& t) {
  for (const Merk& m : kMerken) t[static_cast<size_t>(m.tag)] = &MerkTag;
  for (const RelatieGebeurtenis& g : kRelatieGebeurtenissen)
    t[static_cast<size_t>(g.tag)] = &RelatieGebeurtenisTag;
  t[Tag("_INQU")] = &Inqu;
  for (const char* naam : {"_INQUVAR1CAT", "_INQUVAR2CAT", "_INQUVAR3CAT", "_PERMNOTE"})
    t[static_cast<size_t>(TagNummer(naam))] = &MerkTekst;
  t[Tag("_STEP")] = &MemberType;
  t[Tag("_LEGA")] = &MemberType;
  t[Tag("_UNBU")] = &Unbu;
  t[Tag("_SEXUN")] = &SexUn;
  t[Tag("_NAMESORT")] = &NameSort;
  t[Tag("_PHOTNOCY")] = &PhotNoCy;
  for (const char* naam : {"_CREADATE", "_CREATIME", "_MODIDATE", "_MODITIME"})
    t[static_cast<size_t>(TagNummer(naam))] = &Moment;
}
