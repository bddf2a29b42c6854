// The values of the current relation of a partner loop and of the current
// fact of a fact loop, and the declarations that the per-member file run
// reads in its pre-scan.
#include <algorithm>

#include "model/stamboom.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "reports/engine/persoon_tags.h"
#include "reports/persoon_data.h"

namespace {

using Tabel = PersoonTags::Tabel;

// The relation tags with the message each reports outside a relation.
struct RelatieTag {
  int16_t tag;
  const char* melding;
};
// RegistreerRelatie installs Relatie for each row here, and Relatie tells the tags apart by a.tag.
// A new row therefore also needs a case in the switch there; without one the tag would fall into
// the default branch and give the church source.
constexpr RelatieTag kRelatieTags[] = {
    {Tag("_RELAINTE"), "_RELAINT zonder geldige relatie"},
    {Tag("_RELAPLAC"), "_RELAPLAC zonder geldige relatie"},
    {Tag("_RELANOTE"), "_RELANOTE zonder geldige relatie"},
    {Tag("_MARL"), "_MARL zonder geldige relatie"},
    {Tag("_RERE"), "_MARL zonder geldige relatie"},
    {Tag("_RELACONT"), "_MARC zonder geldige relatie"},
    {Tag("_MARC"), "_MARC zonder geldige relatie"},
    {Tag("_MARCDATE"), "_MARCDATE zonder geldige relatie"},
    {Tag("_RELACDAT"), "_MARCDATE zonder geldige relatie"},
    {Tag("_MARCPLAC"), "_MARCPLAC zonder geldige relatie"},
    {Tag("_CONTPLAC"), "_MARCPLAC zonder geldige relatie"},
    {Tag("_MARCSOUR"), "_MARCSOUR zonder geldige relatie"},
    {Tag("_CONTSOUR"), "_MARCSOUR zonder geldige relatie"},
};

// Outside a relation the tag's own row supplies a level-2 message, so the use counts as an error
// of the run. The value then stays as it came in, an empty text.
int Relatie(Sjab& s, TagAanroep& a) {
  const Koppeling* k = a.env.relation;
  if (!k) {
    for (const RelatieTag& r : kRelatieTags)
      if (r.tag == a.tag) s.Error(r.melding, 2, a.in);
    return 0;
  }
  // Answered before the record is looked up, so a relation without a stored record still gives its
  // number.
  if (a.tag == Tag("_RELAINTE")) {
    Getal(a, static_cast<int32_t>(k->relationId));
    return 0;
  }
  HUWELIJK h{};
  // A relation without a usable record gives an empty text and no message, for the yes/no tags
  // below as well: they do not give 0 then.
  if (!s.GetHuwelijk(*k, h)) return 0;
  switch (a.tag) {
    case Tag("_RELAPLAC"):
      a.waarde.tekst = s.PoolTekst(kPoolPlaats, h.civilPlace, a.in);
      break;
    case Tag("_RELANOTE"):
      a.waarde.tekst = s.PoolTekst(kPoolNotitie, h.note, a.in);
      break;
    case Tag("_MARL"):
    case Tag("_RERE"):
      // The test is one condition over three fields, since || binds tighter than ?:. A record with
      // only bannsPlace filled gives 1; with the three fields at 0 it gives 0.
      Getal(a, h.bannsDate != 0 || h.bannsPlace != 0 || h.bannsSource != 0 ? 1 : 0);
      break;
    case Tag("_RELACONT"):
    case Tag("_MARC"):
      Getal(a, h.churchDate != 0 || h.churchPlace != 0 || h.churchSource != 0 ? 1 : 0);
      break;
    case Tag("_MARCDATE"):
    case Tag("_RELACDAT"):
      a.waarde.soort = 1;
      a.waarde.datum = Datum(h.churchDate);
      break;
    case Tag("_MARCPLAC"):
    case Tag("_CONTPLAC"):
      a.waarde.tekst = s.PoolTekst(kPoolPlaats, h.churchPlace, a.in);
      break;
    // The default serves _MARCSOUR and _CONTSOUR, the two rows of kRelatieTags without a case of
    // their own.
    default:
      a.waarde.tekst = s.PoolTekst(kPoolBron, h.churchSource, a.in);
      break;
  }
  return 0;
}

// Takes the date from the person's data and not from a.env.relation, so it reports nothing outside
// a relation. The kind is set to date first, which makes the value an empty date, not an empty
// text, when the person has no data.
int RelaStar(Sjab&, TagAanroep& a) {
  a.waarde.soort = 1;
  const PersoonData* p = PersoonTags::Data(a);
  a.waarde.datum = p ? p->relatieDatum : Datum();
  return 0;
}

// The fact tags whose value is a pool text of one field.
struct FeitPool {
  int16_t tag;
  int pool;
  // A pointer to member lets FeitPoolTag read whichever field the row names. The same number can
  // so be looked up in different pools: a value of 7 is entry 7 of kPoolStraat for _FACTSTRE and
  // entry 7 of kPoolTitel for _FACTTITL.
  uint32_t FEIT::*veld;
};
constexpr FeitPool kFeitPools[] = {
    {Tag("_FACTSOUR"), kPoolBron, &FEIT::source},
    {Tag("_FACTREMA"), kPoolNotitie, &FEIT::note},
    {Tag("_FACTNOTE"), kPoolNotitie, &FEIT::note},
    {Tag("_FACTDES1"), kPoolNotitie, &FEIT::note},
    {Tag("_FACTSTRE"), kPoolStraat, &FEIT::value},
    {Tag("_FACTCITY"), kPoolPlaats, &FEIT::place},
    {Tag("_FACTCOUN"), kPoolLand, &FEIT::country},
    {Tag("_FACTOCCU"), kPoolBeroep, &FEIT::occupation},
    {Tag("_FACTRELI"), kPoolReligie, &FEIT::religion},
    // The pool is the tag's, whatever the fact's type: the template picks
    // the tag that fits the type.
    {Tag("_FACTTITL"), kPoolTitel, &FEIT::value},
    {Tag("_FACTPROM"), kPoolOnderscheiding, &FEIT::value},
    {Tag("_FACTPRED"), kPoolPredikaat, &FEIT::value},
    {Tag("_FACTMENT"), kPoolVermeld, &FEIT::value},
    {Tag("_FACTEDUC"), kPoolOpleiding, &FEIT::value},
    {Tag("_FACTSOCF"), kPoolFunctie, &FEIT::value},
    {Tag("_FACTESTA"), kPoolHeerlijkheid, &FEIT::value},
    {Tag("_FACTCAT"), kPoolCategorie, &FEIT::value},
};

int FeitPoolTag(Sjab& s, TagAanroep& a) {
  // Unlike Relatie, the fact tags stay silent outside their loop: the value is simply empty.
  if (!a.env.fact) return 0;
  for (const FeitPool& r : kFeitPools)
    if (r.tag == a.tag) a.waarde.tekst = s.PoolTekst(r.pool, a.env.fact->*(r.veld), a.in);
  return 0;
}

// Registered for two tags; whatever is not _FACTSTAR reads the end date. Without a fact the value
// is still of the date kind, with an empty date.
int FeitDatum(Sjab&, TagAanroep& a) {
  a.waarde.soort = 1;
  if (a.env.fact)
    a.waarde.datum =
        Datum(a.tag == Tag("_FACTSTAR") ? a.env.fact->fromDate : a.env.fact->untilDate);
  return 0;
}

int FeitZip(Sjab& s, TagAanroep& a) {
  Stamboom* boom = PersoonTags::Boom(s);
  if (!a.env.fact || !boom) return 0;
  const auto& veld = a.env.fact->postalCode;
  // The search ends at the first NUL or at the end of the field, so a code that fills the whole
  // field needs no terminator.
  const std::string zip(veld.data(), std::find(veld.begin(), veld.end(), '\0'));
  a.waarde.tekst = boom->ExpandMacros(zip, true);
  PersoonTags::BoomTekst(s);
  return 0;
}

int Nul(Sjab&, TagAanroep& a) {
  Getal(a, 0);
  return 0;
}

// The position in this array is the fact's type number, so the order must not change: type 5
// belongs to _ESTA, type 10 to _MENT. The 0 at position 2 keeps the later entries in place; no tag
// tests for that type.
constexpr int16_t kFeitSoortTags[] = {Tag("_ADDR"), Tag("_OCCU"), 0,
                                      Tag("_MISC"), Tag("_SOCF"), Tag("_ESTA"),
                                      Tag("_PROM"), Tag("_EDUC"), Tag("_PRED"),
                                      Tag("_TITL"), Tag("_MENT")};

// Gives 1 when the type of the current fact maps to the tag that was called. With type 5, _ESTA
// gives 1 and _TITL gives 0. A type outside the array, such as -1 or 11, gives 0, as does a
// missing fact.
int FeitTypeTest(Sjab&, TagAanroep& a) {
  int32_t n = 0;
  if (a.env.fact) {
    const int32_t soort = a.env.fact->type;
    n = soort >= 0 && soort < static_cast<int32_t>(std::size(kFeitSoortTags)) &&
                kFeitSoortTags[soort] == a.tag
            ? 1
            : 0;
  }
  Getal(a, n);
  return 0;
}

// _RECO and _LIST declare the members of a per-member file run, _SORT their
// keys; outside that run's pre-scan they do nothing.
int Declaratie(Sjab& s, TagAanroep& a) {
  if (a.env.mode != kModusVerzamel) return -1;
  // A parameter that is not a tag counts as 0, no tag.
  const auto tagVan = [&](int i) {
    return a.parms[i].soort == Parm::kTag ? a.parms[i].tag : static_cast<int16_t>(0);
  };
  if (a.aantal >= 1) s.declared_tag = tagVan(0);
  if (a.aantal >= 2) s.declared_tag2 = tagVan(1);
  s.record_flag = a.tag == Tag("_RECO") ? 1 : 0;
  std::string weg_tekst;
  extendedFile weg(&weg_tekst);
  int32_t index = 0;
  // Reads ahead to see whether a _SORT follows, throwing away the plain text before it. The old
  // keys are cleared first, so a declaration without _SORT does not inherit them; a _SORT found is
  // pushed back, and the executor then reads it as its next token and runs Sort.
  const int16_t volgend = s.tags().NextToken(a.in, weg, index, false, 0);
  std::fill(std::begin(s.declared_sort), std::end(s.declared_sort), int16_t{0});
  if (volgend == Tag("_SORT")) s.tags().PushBack(index);
  return -1;
}

// Fills the three key slots in the order given. One key leaves the other two at 0, a parameter
// that is not a tag gives 0 in its slot, and parameters past the third are ignored.
int Sort(Sjab& s, TagAanroep& a) {
  if (a.env.mode != kModusVerzamel) return -1;
  for (int i = 0; i < 3; ++i)
    s.declared_sort[i] = i < a.aantal && a.parms[i].soort == Parm::kTag ? a.parms[i].tag : 0;
  return -1;
}

}  // namespace

bool Sjab::GetHuwelijk(const Koppeling& relatie, HUWELIJK& huwelijk) {
  if (!boom_ || relatie.relationId == 0) return false;
  // A relation the tree lacks has no values; a read must not add it.
  const auto& index = boom_->huwelijkIndex;
  // The binary search needs huwelijkIndex in ascending order of relationId. It finds the first
  // entry not below the wanted number, which is why the number is compared again afterwards.
  const auto it =
      std::lower_bound(index.begin(), index.end(), relatie.relationId,
                       [](const HuwelijkIndexEntry& e, uint32_t id) { return e.relationId < id; });
  if (it == index.end() || it->relationId != relatie.relationId) return false;
  // Cleared first, so that a relationId other than 0 afterwards shows that the tree really filled
  // the record.
  huwelijk = HUWELIJK{};
  boom_->GetHuwelijk(relatie.relationId, relatie.personA, relatie.personB, huwelijk);
  return huwelijk.relationId != 0;
}

void PersoonTags::RegistreerRelatie(Tabel& t) {
  for (const RelatieTag& r : kRelatieTags) t[static_cast<size_t>(r.tag)] = &Relatie;
  t[Tag("_RELASTAR")] = &RelaStar;
  for (const FeitPool& r : kFeitPools) t[static_cast<size_t>(r.tag)] = &FeitPoolTag;
  t[Tag("_FACTSTAR")] = &FeitDatum;
  t[Tag("_FACTSTOP")] = &FeitDatum;
  t[Tag("_FACTZIP")] = &FeitZip;
  for (const char* naam : {"_FACTDES2", "_FACTDES3", "_FACTDES4"})
    t[static_cast<size_t>(TagNummer(naam))] = &Nul;
  // The 0 is a gap in the numbering, not a tag; without the test the handler would land in slot 0
  // of the table.
  for (int16_t tag : kFeitSoortTags)
    if (tag != 0) t[static_cast<size_t>(tag)] = &FeitTypeTest;
  t[Tag("_RECO")] = &Declaratie;
  t[Tag("_LIST")] = &Declaratie;
  t[Tag("_SORT")] = &Sort;
}
