/*
 * Decides whether a person satisfies a set of selection rules. Conditions come from a group's
 * stored list or are added one by one; those of the rule kind are also turned into prepared rules,
 * and a person matches when every prepared rule does. Test routes a rule first by its rubriek,
 * then offers it to the tests on the person record itself, and only then by field token to the
 * tests that need other records. Tokens that no route knows make the rule fail.
 */
#include "groups/selectie.h"

#include <algorithm>
#include <array>

#include "app/datum_parser.h"
#include "app/log.h"
#include "model/personen_tekst.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/geboorte.h"
#include "records/overlijden.h"
#include "records/text_pools.h"

namespace {

// Field tokens whose value depends on other persons.
constexpr std::array<int32_t, 14> kRelatieVelden = {71,  89,  93,  95,  273, 278,  279,
                                                    280, 281, 282, 283, 284, -985, -984};

constexpr uint8_t kSelectieRegel = 1;
constexpr int32_t kAlleGegevens = -980;

// Works on a copy, so the stored condition keeps its own token. A rule with field 12 is therefore
// judged as field 9, which MatchPersoon compares with the burial date.
SelectieCriterium Voorbereid(const SelectieCriterium& regel) {
  SelectieCriterium r = regel;
  // The tag numbers of the cremation date and place read as the burial's.
  if (r.veld == 12) r.veld = 9;
  if (r.veld == 13) r.veld = 10;
  return r;
}

// Runs for every rule, also for fields that hold no date; there the result is simply not
// consulted. A stored text takes precedence over the number, and the cast gives back the unsigned
// date value that the rule keeps in its signed number.
Datum Vergelijkdatum(const SelectieCriterium& r) {
  // The editor keeps the date in the number; rules stored with the typed
  // date as text (older ones of "Alle gegevens" and of the registration
  // dates) are read from the text.
  if (!r.Waarde().empty()) return TekstToDatum(r.Waarde());
  return Datum(static_cast<uint32_t>(r.getal));
}

bool Vlag(uint8_t byte, uint8_t bit) { return (byte & bit) != 0; }

}  // namespace

// The members are initialised in the order in which the struct declares them, and the last three
// read criterium. It must stay declared first, or they would read a rule that does not exist yet.
Selectie::Regel::Regel(const SelectieCriterium& regel)
    : criterium(Voorbereid(regel)),
      tekst(criterium.Waarde(), criterium.operatorToken, criterium.Hoofdlettergevoelig(),
            criterium.HeleWoorden()),
      datum(Vergelijkdatum(criterium), criterium.Waarde(), criterium.operatorToken),
      vast(criterium.Waarde(), criterium.operatorToken, false, true) {}

Selectie::Selectie(Stamboom* boom, uint32_t groepId) : boom_(boom) {
  // A null tree leaves both lists empty. Conditions of other kinds stay in condities_, so
  // Condities() shows the whole group, but they get no entry in regels_ and cannot reject a
  // person.
  if (boom_) boom_->GetCondities(groepId, condities_);
  for (const Conditie& c : condities_)
    if (c.kind == kSelectieRegel) regels_.emplace_back(c.criterium);
}

Conditie ZoekConditie(const SelectieCriterium& regel) {
  Conditie c;
  c.kind = kSelectieRegel;
  c.criterium = regel;
  c.keuze.composition1 = verwanten_vlag::k1Persoon;
  c.keuze.degree = 3;
  return c;
}

// Both lists must grow together: HasRelatieVelden reads condities_, while IsMatch reads regels_.
void Selectie::AddCriterium(const SelectieCriterium& regel) {
  condities_.push_back(ZoekConditie(regel));
  regels_.emplace_back(regel);
}

bool Selectie::IsMatch(const PERSOON_REC& persoon) const {
  // Stops at the first rule that fails. With no rules all_of yields true, which is what makes an
  // empty selection accept everybody.
  return std::all_of(regels_.begin(), regels_.end(),
                     [&](const Regel& r) { return Test(persoon, r); });
}

bool Selectie::IsMatchCriterium(const PERSOON_REC& persoon, const SelectieCriterium& regel) const {
  // The rule is folded and parsed anew on each call. To test many persons against one rule, add it
  // with AddCriterium and call IsMatch.
  return Test(persoon, Regel(regel));
}

// Looks at the field tokens as stored, before Voorbereid. That gives the same answer, because
// neither 12 and 13 nor their replacements 9 and 10 are in the table.
bool Selectie::HasRelatieVelden() const {
  return std::any_of(condities_.begin(), condities_.end(), [](const Conditie& c) {
    return std::find(kRelatieVelden.begin(), kRelatieVelden.end(), c.criterium.veld) !=
           kRelatieVelden.end();
  });
}

SelectieVeldTekst Selectie::Tekst(int pool, uint32_t id) const {
  // Id 0 stands for a field without text. It is passed on as an absent value, not as an empty
  // string, and the pool is not consulted.
  if (id == 0) return std::nullopt;
  return PoolTekst(boom_, pool, id, false);
}

// The order of the steps matters. The rubriek decides first, so a rule under a fact rubriek goes
// to MatchFeiten whatever its field token is. Rubriek 167 is not among these and is routed by its
// field like the others.
bool Selectie::Test(const PERSOON_REC& p, const Regel& r) const {
  if (boom_ == nullptr) return false;
  const int32_t rubriek = r.criterium.rubriek;
  if (rubriek == kAlleGegevens) return MatchAlleGegevens(p, r);
  if (rubriek == 165 || rubriek == 166 || (rubriek >= 168 && rubriek <= 176))
    return MatchFeiten(p, r);
  bool gevonden = false;
  // The flag tells a real "no" from "not a field of the person record". Without it a person whose
  // surname does not match would fall through to the switch below.
  const bool uitkomst = MatchPersoon(p, r, gevonden);
  if (gevonden) return uitkomst;
  const int32_t veld = r.criterium.veld;
  switch (veld) {
    case 1:
    case 2:
    case 16:
    case 34:
    case 36:
    case 37:
    case 39:
      return MatchGeboorte(p, r);
    case 6:
    case 8:
    case 74:
    case 76:
    case 78:
    case 114:
    case 115:
      return MatchOverlijden(p, r);
    case 71:
    case 89:
    case 93:
    case 95:
    case 131:
    case 132:
    case 133:
    case 273:
    case 274:
    case 275:
    case 276:
    case 278:
    case 279:
    case 280:
    case 281:
    case 282:
    case 283:
    case 284:
    case 290:
    case 291:
    case 292:
    case 297:
    case 298:
    case 299:
      return MatchRelaties(p, r);
    case 27:
    case 29:
    case 32:
    case 41:
    case 50:
    case 53:
    case 54:
    case 88:
    case 101:
    case 266:
    case 270:
    case 288:
    case 470:
    case -985:
    case -984:
    case -969:
    case -968:
    case -967:
      return MatchKoppelingen(p, r);
    case 149:
      return MatchFeiten(p, r);
    case 21:
    case 383:
    case -975:
      return MatchMateriaal(p, r);
    default:
      // The bounds are inclusive: 504 and 515 are both passed on, 503 and 516 fail the rule.
      if (veld >= 504 && veld <= 515) return MatchOnlineZoekresultaat(p, r);
      return false;
  }
}

// Tests the fields that can be read from the person record without fetching another record. A new
// case here takes its token away from the switch in Test, since that switch is reached only when
// gevonden comes back false.
bool Selectie::MatchPersoon(const PERSOON_REC& rec, const Regel& r, bool& gevonden) const {
  namespace v = persoon_vlag;
  const PERSOON& p = rec.persoon;
  const int32_t getal = r.criterium.getal;
  auto gelijk = [getal](int32_t waarde) { return waarde == getal; };
  // The mask may hold several bits, and one set bit is enough. With a mask of three bits, getal 1
  // accepts a person who has at least one of them, and getal 0 only a person who has none.
  auto vlag = [&](uint8_t byte, uint8_t bit) { return gelijk(Vlag(byte, bit) ? 1 : 0); };
  auto tekst = [&](int pool, uint32_t id) { return r.tekst.Match(Tekst(pool, id)); };
  auto datum = [&](uint32_t d) { return r.datum.Match(Datum(d)); };
  // Set before the switch so that each case can return directly; only the default takes it back.
  gevonden = true;
  switch (r.criterium.veld) {
    case 106:
      return tekst(kPoolCode, p.code);
    case 46:
      return gelijk(p.sex);
    case 3:
      return tekst(kPoolAchternaam, p.surname);
    case 104:
      return tekst(kPoolVoorvoegsel, p.prefix);
    case 105:
      return tekst(kPoolVoornaam, p.givenNames);
    case 96:
      return tekst(kPoolVoornaam, p.callName);
    case -1000:
      return datum(p.entryDate);
    case -997:
      return datum(p.changeDate);
    case 61:
      return vlag(p.flagsB, v::kBGeenKinderen);
    case 62:
      return vlag(p.flagsC, v::kCGeenPartner);
    case 464:
      return vlag(p.flagsC, v::kCKinderVolgorde);
    case 465:
      return vlag(p.flagsC, v::kCPartnerVolgorde);
    case 69:
      return tekst(kPoolNotitie, p.note);
    case 84:
      return vlag(p.flagsB, v::kBNietPubliceren);
    case 263:
      return tekst(kPoolNotitie, p.publicationNote);
    case 462:
      return vlag(p.flagsD, v::kDEigenKleur);
    case 461:
      return vlag(p.flagsA, v::kAOnderstreept);
    case 460:
      return vlag(p.flagsA, v::kACursief);
    case 459:
      return vlag(p.flagsA, v::kAVet);
    case 262:
      return vlag(p.flagsC, v::kCToestemmingPubliceren);
    case 458:
      return vlag(p.flagsC, v::kCGeenControle);
    case -999:
      return MatchPublicatie(rec, r);
    case 256:
      return vlag(p.flagsB, v::kBUitzoeken1 | v::kBUitzoeken2 | v::kBUitzoeken3);
    case 259:
      return tekst(kPoolUitzoeken, p.research1) || tekst(kPoolUitzoeken, p.research2) ||
             tekst(kPoolUitzoeken, p.research3);
    case 252:
      return vlag(p.flagsA, v::kAUitzoekenGeboorte);
    case 253:
      return vlag(p.flagsA, v::kAUitzoekenRelatie);
    case 254:
      return vlag(p.flagsA, v::kAUitzoekenKinderen);
    case 255:
      return vlag(p.flagsA, v::kAUitzoekenOverlijden);
    case 251:
      return vlag(p.flagsA, v::kAUitzoekenGeboorte | v::kAUitzoekenRelatie |
                                v::kAUitzoekenKinderen | v::kAUitzoekenOverlijden);
    case 107:
      return vlag(p.flagsB, v::kBLevenloos);
    case 35:
      return datum(p.birthDate);
    case 38:
      return tekst(kPoolPlaats, p.birthPlace);
    case 17:
      return datum(p.baptismDate);
    case 18:
      return tekst(kPoolPlaats, p.baptismPlace);
    case 70:
      return tekst(kPoolNotitie, p.birthNote);
    case 73:
      return vlag(p.flagsB, v::kBOverleden);
    case 75:
      return datum(p.deathDate);
    // The death place is matched without case and by whole words, always.
    case 77:
      return r.vast.Match(Tekst(kPoolPlaats, p.deathPlace));
    case 72:
      return tekst(kPoolNotitie, p.deathNote);
    case 9:
      return datum(p.burialDate);
    case 10:
      return tekst(kPoolPlaats, p.burialPlace);
    default:
      gevonden = false;
      return false;
  }
}

bool Selectie::MatchPublicatie(const PERSOON_REC& p, const Regel& r) const {
  // The decision needs the filter switched on; the scope puts back the
  // state the caller had, so an output running filtered stays filtered.
  PrivacycontroleScope scope(0);
  // The answer is compared as a number: getal 1 selects the persons for whom the check returns
  // true, getal 0 the others.
  const bool publiceren = boom_->CheckPrivacyfilterById(p.persoon.id, false);
  return (publiceren ? 1 : 0) == r.criterium.getal;
}

bool Selectie::MatchGeboorte(const PERSOON_REC& p, const Regel& r) const {
  GEBOORTE g{};
  // A person without a birth record fails here whatever the operator is, because there is no field
  // to compare.
  if (!boom_->GetGeboorte(p.persoon.id, g)) return false;
  switch (r.criterium.veld) {
    case 1:
      return r.tekst.Match(Tekst(kPoolBron, g.registrationSource));
    case 2:
      return r.datum.Match(Datum(g.registrationDate));
    case 16:
      return r.tekst.Match(Tekst(kPoolBron, g.baptismSource));
    case 34:
      return r.tekst.Match(Tekst(kPoolBron, g.birthSource));
    case 36:
      // Weight, length and birth time are compared as signed numbers under the rule's operator,
      // unlike the flags in MatchPersoon, which know only equality.
      return MatchGetal(static_cast<int32_t>(g.weight), r.criterium.getal,
                        r.criterium.operatorToken);
    case 37:
      return MatchGetal(static_cast<int32_t>(g.length), r.criterium.getal,
                        r.criterium.operatorToken);
    case 39:
      return MatchGetal(static_cast<int32_t>(g.birthTime), r.criterium.getal,
                        r.criterium.operatorToken);
    default:
      return false;
  }
}

bool Selectie::MatchOverlijden(const PERSOON_REC& p, const Regel& r) const {
  OVERLIJDEN o{};
  // As with the birth record, nothing is compared when the person has no death record.
  if (!boom_->GetOverlijden(p.persoon.id, o)) return false;
  switch (r.criterium.veld) {
    case 6:
      // The kind of burial is a choice from a list, so only equality counts and the operator is
      // not read. The value comes from the person record, yet the death record must exist to get
      // here.
      return p.persoon.burialKind == r.criterium.getal;
    case 8:
      return r.tekst.Match(Tekst(kPoolBron, o.burialSource));
    case 74:
      return r.tekst.Match(Tekst(kPoolBron, o.deathSource));
    case 76:
      return r.tekst.Match(Tekst(kPoolOorzaak, o.cause));
    case 78:
      return MatchGetal(static_cast<int32_t>(o.deathTime), r.criterium.getal,
                        r.criterium.operatorToken);
    case 114:
      return r.datum.Match(Datum(o.registrationDate));
    case 115:
      return r.tekst.Match(Tekst(kPoolBron, o.registrationSource));
    default:
      return false;
  }
}

int32_t Selectie::GetFeitSoort(int32_t rubriek) {
  switch (rubriek) {
    case 168:
      return kFeitAdres;
    case 165:
      return kFeitBeroep;
    case 166:
      return kFeitReligie;
    case 173:
      return kFeitFunctie;
    case 174:
      return kFeitHeerlijkheid;
    case 170:
      return kFeitOnderscheiding;
    case 172:
      return kFeitOpleiding;
    case 171:
      return kFeitPredikaat;
    case 169:
      return kFeitTitel;
    case 175:
      return kFeitVermelding;
    default:
      // Test also sends rubriek 176 and field 149 to the fact test; 176 has no case of its own and
      // ends here.
      return kFeitCategorie;
  }
}
