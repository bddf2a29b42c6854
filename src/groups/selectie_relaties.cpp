// The tests that search several records of a person: partner relations,
// links, facts, material, the online result and all data together.
#include <algorithm>
#include <cstring>

#include "groups/selectie.h"
#include "model/personen_tekst.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/huwelijk.h"
#include "records/myheritage_match.h"
#include "records/overlijden.h"
#include "records/text_pools.h"

namespace {

// The counts are compared with the rule's signed number, so they are made signed here.
int32_t Aantal(size_t n) { return static_cast<int32_t>(n); }

// The text pool of a fact's value text, by fact kind.
int WaardePool(int32_t soort) {
  switch (soort) {
    case kFeitAdres:
      return kPoolStraat;
    case kFeitCategorie:
      return kPoolCategorie;
    case kFeitFunctie:
      return kPoolFunctie;
    case kFeitHeerlijkheid:
      return kPoolHeerlijkheid;
    case kFeitOnderscheiding:
      return kPoolOnderscheiding;
    case kFeitOpleiding:
      return kPoolOpleiding;
    case kFeitPredikaat:
      return kPoolPredikaat;
    case kFeitTitel:
      return kPoolTitel;
    case kFeitVermelding:
      return kPoolVermeld;
    default:
      // No pool for this kind. Occupation and religion facts end up here too, since their text
      // sits in fields of their own, which MatchTekstvelden reads before it turns to this
      // function.
      return -1;
  }
}

}  // namespace

// With opSoort false and soort -1 MatchFeiten obtains the facts of all kinds; with true it obtains
// one kind.
std::vector<FEIT> Selectie::Feiten(uint32_t persoonId, int32_t soort, bool opSoort) const {
  std::vector<FEIT> feiten;
  boom_->GetFeiten(persoonId, feiten, soort, opSoort);
  return feiten;
}

// Passes as soon as one partner relation satisfies the rule. A person without relations never
// passes, not even with "is leeg" or with Nee on a yes/no field, because there is no relation to
// test.
bool Selectie::MatchRelaties(const PERSOON_REC& p, const Regel& r) const {
  PERSOON_RELATIE relaties;
  boom_->GetRelaties(p.persoon.id, kPartner, 0, relaties);
  const int32_t veld = r.criterium.veld;
  const int32_t getal = r.criterium.getal;
  for (const PEREL& rel : relaties) {
    const uint32_t vorm = rel.relatie.vorm;
    // Form and note are stored with the link itself, so both are settled before the marriage
    // record is fetched. The form is compared for equality only; the rule's operator plays no
    // part.
    if (veld == 95) {
      if (static_cast<int32_t>(vorm) == getal) return true;
      continue;
    }
    if (veld == 71) {
      if (r.tekst.Match(Tekst(kPoolNotitie, rel.relatie.notitie))) return true;
      continue;
    }
    // The form decides which block an event of the first and third block is.
    const bool huwelijk = vorm == kHuwelijk, partnerschap = vorm == kGeregistreerdPartnerschap,
               samen = vorm == kSamenleven;
    // The same stored fields serve several forms: 274 and 291 both read bannsDate. Without this
    // test a rule on the registration of a partnership would also hit the banns of a marriage. It
    // moves on instead of returning, because another relation of the same person may have the
    // right form.
    if (((veld == 274 || veld == 275 || veld == 276) && !huwelijk) ||
        ((veld == 131 || veld == 132 || veld == 133) && !huwelijk) ||
        ((veld == 290 || veld == 291 || veld == 292) && !partnerschap) ||
        ((veld == 297 || veld == 298 || veld == 299) && !samen)) {
      continue;
    }
    // Starts at zero for each relation, so nothing is carried over from the previous one, and a
    // field that is not filled reads as an absent text or date.
    HUWELIJK h{};
    boom_->GetHuwelijk(rel.koppeling.relationId, p.persoon.id, rel.koppeling.personB, h);
    // Keeps only the bits for the kind of ending; the other bits of the byte must not influence
    // the comparisons below.
    const uint8_t einde = h.divorceBits & HUWELIJK::kScheidingssoortMask;
    bool ok = false;
    switch (veld) {
      // The civil block is read for each form of relation; fields 89, 93 and 273 are not in the
      // form test above.
      case 89:
        ok = r.datum.Match(Datum(h.civilDate));
        break;
      case 93:
        ok = r.tekst.Match(Tekst(kPoolPlaats, h.civilPlace));
        break;
      case 273:
        ok = r.tekst.Match(Tekst(kPoolBron, h.civilSource));
        break;
      case 274:
      case 291:
        ok = r.datum.Match(Datum(h.bannsDate));
        break;
      case 275:
      case 290:
        ok = r.tekst.Match(Tekst(kPoolPlaats, h.bannsPlace));
        break;
      case 276:
      case 292:
        ok = r.tekst.Match(Tekst(kPoolBron, h.bannsSource));
        break;
      // The church block also holds the cohabitation contract, so 131 and 299 share a date and are
      // kept apart only by the form test.
      case 131:
      case 299:
        ok = r.datum.Match(Datum(h.churchDate));
        break;
      case 132:
      case 297:
        ok = r.tekst.Match(Tekst(kPoolPlaats, h.churchPlace));
        break;
      case 133:
      case 298:
        ok = r.tekst.Match(Tekst(kPoolBron, h.churchSource));
        break;
      case 278: {
        // Any trace of an ending counts, even a place alone: with only divorcePlace filled the
        // outcome is 1, which matches Ja (1) and not Nee (0).
        const bool beeindigd = einde != 0 || h.divorceDate != 0 || h.divorcePlace != 0 ||
                               h.divorceReason != 0 || h.divorceSource != 0;
        ok = (beeindigd ? 1 : 0) == getal;
        break;
      }
      case 283:
        ok = r.datum.Match(Datum(h.divorceDate));
        break;
      case 284:
        ok = r.tekst.Match(Tekst(kPoolPlaats, h.divorcePlace));
        break;
      case 279:
        ok = r.tekst.Match(Tekst(kPoolRedenScheiding, h.divorceReason));
        break;
      case 280:
        ok = r.tekst.Match(Tekst(kPoolBron, h.divorceSource));
        break;
      case 282:
        // Any other value of einde counts as 0, so Nee also accepts a relation that ended in
        // another way.
        ok = (einde == kGeregistreerd ? 1 : 0) == getal;
        break;
      case 281:
        ok = (einde == kUitgesproken ? 1 : 0) == getal;
        break;
      default:
        // A field that is not a relation field fails for the whole person, whatever the remaining
        // relations hold.
        return false;
    }
    if (ok) return true;
  }
  return false;
}

// Tests numbers derived from a person's links: parents, children, partners, witnesses and
// generations. The lambdas fetch nothing until a case calls them, so each rule pays only for the
// lists it needs.
bool Selectie::MatchKoppelingen(const PERSOON_REC& p, const Regel& r) const {
  const uint32_t id = p.persoon.id;
  const int32_t getal = r.criterium.getal;
  const int16_t op = r.criterium.operatorToken;
  auto lijst = [&](int16_t soort) {
    PERSOON_RELATIE l;
    boom_->GetRelaties(id, soort, 0, l);
    return l;
  };
  // Counts the links of one kind that belong to one event. Birth and death pass 0 as the relation,
  // because those events belong to the person alone.
  auto van = [&](uint32_t persoon, int16_t soort, uint32_t relatie) {
    PERSOON_RELATIE l;
    boom_->GetKoppelingenVanRelatie(persoon, soort, relatie, l);
    return Aantal(l.size());
  };
  auto getuigenRelatie = [&] {
    int32_t n = 0;
    for (const PEREL& rel : lijst(kPartner)) {
      HUWELIJK h{};
      boom_->GetHuwelijk(rel.koppeling.relationId, id, rel.koppeling.personB, h);
      // The witnesses are looked up under the record's partner1, who may be the other partner, and
      // not under id. GetHuwelijk must therefore have filled h first. Both witness kinds are
      // added, so the form of the relation does not matter.
      n += van(h.partner1, kGetuigeHuwelijk, rel.koppeling.relationId) +
           van(h.partner1, kGetuigeRegistratie, rel.koppeling.relationId);
    }
    return n;
  };
  // The opposite direction from van: it counts the occasions on which this person was a witness
  // for someone else, limited to the given kinds.
  auto rollen = [&](std::initializer_list<int16_t> soorten) {
    PERSOON_RELATIE l;
    boom_->GetGetuigenissen(id, l);
    return Aantal(std::count_if(l.begin(), l.end(), [&](const PEREL& e) {
      return std::find(soorten.begin(), soorten.end(), e.koppeling.kind) != soorten.end();
    }));
  };
  // One link with the rule's value is enough, in spite of the name. The value is compared for
  // equality without the operator, and a person without such links does not pass.
  auto ieder = [&](int16_t soort, auto veld) {
    const PERSOON_RELATIE l = lijst(soort);
    return std::any_of(l.begin(), l.end(), [&](const PEREL& e) { return veld(e) == getal; });
  };
  // With a rule number of 3 the depth is 4: a count of 4 already settles "groter dan" as true and
  // "is gelijk aan" as false, so there is no need to go further up or down the tree. The max keeps
  // a negative number from becoming a huge unsigned depth; -2 gives a depth of 1.
  auto generaties = [&](bool voor) {
    // One generation past the rule's number decides every comparison.
    const uint32_t diepte = static_cast<uint32_t>(std::max(0, getal) + 1);
    uint32_t teller = 0;
    if (voor)
      boom_->CountVoorgeslacht(id, diepte, teller);
    else
      boom_->CountNageslacht(id, diepte, teller);
    return static_cast<int32_t>(teller);
  };
  // These pick the link field that ieder compares, which lets one search serve both the kind and
  // the certainty rules.
  const auto subsoort = [](const PEREL& e) { return e.koppeling.subKind; };
  const auto zekerheid = [](const PEREL& e) { return e.koppeling.quality; };
  switch (r.criterium.veld) {
    case 101:
      return MatchGetal(Aantal(lijst(kOuder).size()), getal, op);
    case 50:
      return MatchGetal(Aantal(lijst(kKind).size()), getal, op);
    case 88:
      return MatchGetal(Aantal(lijst(kPartner).size()), getal, op);
    case 54:
      return ieder(kOuder, subsoort);
    case 53:
      return ieder(kKind, subsoort);
    case -969:
      return ieder(kOuder, zekerheid);
    case -968:
      return ieder(kPartner, zekerheid);
    case -967:
      return ieder(kKind, zekerheid);
    case 266:
      return MatchGetal(van(id, kGetuigeGeboorte, 0), getal, op);
    case 270:
      return MatchGetal(van(id, kGetuigeOverlijden, 0), getal, op);
    case 288:
      return MatchGetal(getuigenRelatie(), getal, op);
    case 470:
      // The sum of what fields 266, 270 and 288 count separately.
      return MatchGetal(
          van(id, kGetuigeGeboorte, 0) + van(id, kGetuigeOverlijden, 0) + getuigenRelatie(), getal,
          op);
    case 41:
      return MatchGetal(rollen({13, 14, 15, 16, 17, 18}), getal, op);
    case 27:
      return MatchGetal(rollen({kIsGetuigeGeboorte, kIsGetuigeDoop}), getal, op);
    case 32:
      return MatchGetal(rollen({kIsGetuigeOverlijden, kIsGetuigeBegrafenis}), getal, op);
    case 29:
      return MatchGetal(rollen({kIsGetuigeHuwelijk, kIsGetuigeRegistratie}), getal, op);
    case -985:
      return MatchGetal(generaties(true), getal, op);
    case -984:
      return MatchGetal(generaties(false), getal, op);
    default:
      return false;
  }
}

// Count fields are compared as numbers and return before the loop, so "Aantal is gelijk aan 0"
// does match a person without facts. The other fields need one fact that passes; without facts
// they fail, even with "is leeg".
bool Selectie::MatchFeiten(const PERSOON_REC& p, const Regel& r) const {
  const int32_t veld = r.criterium.veld;
  const int32_t getal = r.criterium.getal;
  const int16_t op = r.criterium.operatorToken;
  if (veld == 149) return MatchGetal(Aantal(Feiten(p.persoon.id, -1, false).size()), getal, op);
  // The kind comes from the rubriek, not from the field, because the fact groups share their field
  // tokens: 141 is the start of an address in one group and of an occupation in another.
  const int32_t soort = GetFeitSoort(r.criterium.rubriek);
  const std::vector<FEIT> feiten = Feiten(p.persoon.id, soort, true);
  // These eleven tokens can be treated alike, since the list already holds only the facts of the
  // rule's own rubriek.
  if (veld >= -996 && veld <= -986) return MatchGetal(Aantal(feiten.size()), getal, op);
  for (const FEIT& f : feiten) {
    bool ok = false;
    switch (veld) {
      case 141:
        ok = r.datum.Match(Datum(f.fromDate));
        break;
      case 142:
        ok = r.datum.Match(Datum(f.untilDate));
        break;
      case 143:
        ok = r.tekst.Match(Tekst(kPoolBron, f.source));
        break;
      case 144:
        ok = r.tekst.Match(Tekst(kPoolNotitie, f.note));
        break;
      case 145:
        // An address keeps its street in value, the same field that holds the title, function or
        // category in other kinds. The pool must therefore fit the field, or the id would be
        // looked up among the wrong texts.
        ok = r.tekst.Match(Tekst(kPoolStraat, f.value));
        break;
      case 146: {
        // The code is an array of fixed size that may be filled to its last character without a
        // NUL; strnlen stops at the end of the array. The text comes from the record itself and
        // not from a pool, and it is tested with r.vast instead of r.tekst.
        const std::string_view code(f.postalCode.data(),
                                    strnlen(f.postalCode.data(), f.postalCode.size()));
        ok = r.vast.Match(code);
        break;
      }
      case 147:
        ok = r.tekst.Match(Tekst(kPoolPlaats, f.place));
        break;
      case 148:
        ok = r.tekst.Match(Tekst(kPoolLand, f.country));
        break;
      case 150:
        ok = r.tekst.Match(Tekst(kPoolBeroep, f.occupation));
        break;
      case 151:
        ok = r.tekst.Match(Tekst(kPoolReligie, f.religion));
        break;
      case 152:
        ok = r.tekst.Match(Tekst(kPoolTitel, f.value));
        break;
      case 153:
        ok = r.tekst.Match(Tekst(kPoolOnderscheiding, f.value));
        break;
      case 154:
        ok = r.tekst.Match(Tekst(kPoolPredikaat, f.value));
        break;
      case 156:
        ok = r.tekst.Match(Tekst(kPoolOpleiding, f.value));
        break;
      case 157:
        ok = r.tekst.Match(Tekst(kPoolFunctie, f.value));
        break;
      case 158:
        ok = r.tekst.Match(Tekst(kPoolHeerlijkheid, f.value));
        break;
      case 159:
        ok = r.tekst.Match(Tekst(kPoolCategorie, f.value));
        break;
      case 175:
        ok = r.tekst.Match(Tekst(kPoolVermeld, f.value));
        break;
      default:
        return false;
    }
    if (ok) return true;
  }
  return false;
}

// The number of files can be compared even when there are none. The two text fields need at least
// one item, so a person without material fails them with any operator.
bool Selectie::MatchMateriaal(const PERSOON_REC& p, const Regel& r) const {
  std::vector<ARCHIVE> materiaal;
  boom_->GetMateriaal(p.persoon.id, materiaal);
  switch (r.criterium.veld) {
    case -975:
      return MatchGetal(Aantal(materiaal.size()), r.criterium.getal, r.criterium.operatorToken);
    case 383:
      // File name and caption are both ids in the material pool; only the field of the record
      // differs.
      return std::any_of(materiaal.begin(), materiaal.end(), [&](const ARCHIVE& a) {
        return r.tekst.Match(Tekst(kPoolMateriaal, a.path));
      });
    case 21:
      return std::any_of(materiaal.begin(), materiaal.end(), [&](const ARCHIVE& a) {
        return r.tekst.Match(Tekst(kPoolMateriaal, a.description));
      });
    default:
      return false;
  }
}

bool Selectie::MatchOnlineZoekresultaat(const PERSOON_REC& p, const Regel& r) const {
  const MyHeritageMatch m = boom_->GetMatchVanPersoon(p.persoon.id, 1);
  // A personId of 0 means there is no result for this person. The rule then fails before any
  // number is compared, so "is gelijk aan 0" matches only persons who do have a result.
  if (m.personId == 0) return false;
  // The totals per kind are added up from the three states: 2 pending, 1 confirmed and 0 rejected
  // make 3. Field 504 adds both kinds together, while 505 to 507 take the all fields of the result
  // as they are.
  const int32_t record = m.recordPending + m.recordConfirmed + m.recordRejected;
  const int32_t smart = m.smartPending + m.smartConfirmed + m.smartRejected;
  int32_t n = 0;
  switch (r.criterium.veld) {
    case 504:
      n = record + smart;
      break;
    case 505:
      n = m.allPending;
      break;
    case 506:
      n = m.allConfirmed;
      break;
    case 507:
      n = m.allRejected;
      break;
    case 508:
      n = smart;
      break;
    case 509:
      n = m.smartPending;
      break;
    case 510:
      n = m.smartConfirmed;
      break;
    case 511:
      n = m.smartRejected;
      break;
    case 512:
      n = record;
      break;
    case 513:
      n = m.recordPending;
      break;
    case 514:
      n = m.recordConfirmed;
      break;
    case 515:
      n = m.recordRejected;
      break;
    default:
      return false;
  }
  return MatchGetal(n, r.criterium.getal, r.criterium.operatorToken);
}

// What the tests over all data need of one person, fetched once. MatchTekstvelden runs the four
// other tests on the same set, so none of them has to go back to the tree for it.
struct Selectie::Gegevens {
  // A reference, so a Gegevens may not outlive the person record it was made from;
  // MatchAlleGegevens keeps it as a local variable.
  const PERSOON& p;
  GEBOORTE geboorte{};
  OVERLIJDEN overlijden{};
  std::vector<HUWELIJK> relaties;
  std::vector<FEIT> feiten;
};

bool Selectie::MatchAlleGegevens(const PERSOON_REC& rec, const Regel& r) const {
  // A missing birth or death record counts as one whose texts and dates are
  // all absent.
  Gegevens g{rec.persoon, {}, {}, {}, {}};
  // The fields come in pairs, "minimaal één" and "geen", and each pair shares one test. Everything
  // except the material is collected before the choice, whichever pair the rule uses.
  const uint32_t id = rec.persoon.id;
  boom_->GetGeboorte(id, g.geboorte);
  boom_->GetOverlijden(id, g.overlijden);
  PERSOON_RELATIE relaties;
  boom_->GetRelaties(id, kPartner, 0, relaties);
  for (const PEREL& rel : relaties) {
    HUWELIJK h{};
    boom_->GetHuwelijk(rel.koppeling.relationId, id, rel.koppeling.personB, h);
    // One entry for each partner link; h is zeroed every time, so a record that is not filled
    // contributes only absent values.
    g.relaties.push_back(h);
  }
  boom_->GetFeiten(id, g.feiten, -1, false);
  switch (r.criterium.veld) {
    case -983:
      return MatchTekstvelden(g, r);
    case -966:
      // The outcome is negated, not the operator: "geen" with "bevat jan" passes when no text
      // field contains jan. A person whose fields are all absent passes as well.
      return !MatchTekstvelden(g, r);
    case -977:
      return MatchBronnen(g, r);
    case -963:
      return !MatchBronnen(g, r);
    case -976:
      return MatchDatums(g, r);
    case -962:
      return !MatchDatums(g, r);
    case 69:
      return MatchNotities(g, r);
    case -965:
      return !MatchNotities(g, r);
    case -978:
      return MatchPlaatsen(g, r);
    case -964:
      return !MatchPlaatsen(g, r);
    default:
      return false;
  }
}

// Sources that are absent are tested like the others, so "is leeg" already passes on the first
// event without a source. The same goes for the places, notes and dates below.
bool Selectie::MatchBronnen(const Gegevens& g, const Regel& r) const {
  auto bron = [&](uint32_t id) { return r.tekst.Match(Tekst(kPoolBron, id)); };
  if (bron(g.geboorte.registrationSource) || bron(g.geboorte.birthSource) ||
      bron(g.geboorte.baptismSource) || bron(g.overlijden.deathSource) ||
      bron(g.overlijden.burialSource) || bron(g.overlijden.registrationSource)) {
    return true;
  }
  for (const HUWELIJK& h : g.relaties)
    if (bron(h.bannsSource) || bron(h.civilSource) || bron(h.churchSource) || bron(h.divorceSource))
      return true;
  return std::any_of(g.feiten.begin(), g.feiten.end(),
                     [&](const FEIT& f) { return bron(f.source); });
}

bool Selectie::MatchPlaatsen(const Gegevens& g, const Regel& r) const {
  auto plaats = [&](uint32_t id) { return r.tekst.Match(Tekst(kPoolPlaats, id)); };
  // The places of birth, baptism, death and burial come from the person record and not from the
  // birth and death records, which are used for sources and registration dates.
  if (plaats(g.p.birthPlace) || plaats(g.p.deathPlace) || plaats(g.p.baptismPlace) ||
      plaats(g.p.burialPlace)) {
    return true;
  }
  for (const HUWELIJK& h : g.relaties)
    if (plaats(h.bannsPlace) || plaats(h.civilPlace) || plaats(h.churchPlace) ||
        plaats(h.divorcePlace))
      return true;
  // Only an address fact takes part with its place; the place field of other kinds is passed over.
  return std::any_of(g.feiten.begin(), g.feiten.end(),
                     [&](const FEIT& f) { return f.type == kFeitAdres && plaats(f.place); });
}

// A person has four notes of their own, the one on publication included; the notes of relations
// and facts follow.
bool Selectie::MatchNotities(const Gegevens& g, const Regel& r) const {
  auto notitie = [&](uint32_t id) { return r.tekst.Match(Tekst(kPoolNotitie, id)); };
  if (notitie(g.p.note) || notitie(g.p.birthNote) || notitie(g.p.deathNote) ||
      notitie(g.p.publicationNote)) {
    return true;
  }
  for (const HUWELIJK& h : g.relaties)
    if (notitie(h.note)) return true;
  return std::any_of(g.feiten.begin(), g.feiten.end(),
                     [&](const FEIT& f) { return notitie(f.note); });
}

bool Selectie::MatchDatums(const Gegevens& g, const Regel& r) const {
  // The raw number is wrapped for the date test, which rejects an empty date in the six
  // comparisons, so unfilled dates cannot cause a hit there.
  auto datum = [&](uint32_t d) { return r.datum.Match(Datum(d)); };
  // The dates on which the person was entered and last changed count too, so "minimaal één van de
  // datums" can match on them alone.
  if (datum(g.p.birthDate) || datum(g.p.deathDate) || datum(g.p.baptismDate) ||
      datum(g.p.burialDate) || datum(g.p.entryDate) || datum(g.p.changeDate) ||
      datum(g.geboorte.registrationDate) || datum(g.overlijden.registrationDate)) {
    return true;
  }
  for (const HUWELIJK& h : g.relaties)
    if (datum(h.bannsDate) || datum(h.civilDate) || datum(h.churchDate) || datum(h.divorceDate))
      return true;
  return std::any_of(g.feiten.begin(), g.feiten.end(),
                     [&](const FEIT& f) { return datum(f.fromDate) || datum(f.untilDate); });
}

bool Selectie::MatchTekstvelden(const Gegevens& g, const Regel& r) const {
  // Sources, places, notes and dates count as text fields as well, and the dates are judged by
  // r.datum. What follows covers only the texts these four tests leave out.
  if (MatchBronnen(g, r) || MatchPlaatsen(g, r) || MatchNotities(g, r) || MatchDatums(g, r))
    return true;
  auto tekst = [&](int pool, uint32_t id) { return r.tekst.Match(Tekst(pool, id)); };
  const PERSOON& p = g.p;
  // Given names and call name are ids in the same pool, and so are the three research texts.
  if (tekst(kPoolCode, p.code) || tekst(kPoolAchternaam, p.surname) ||
      tekst(kPoolVoornaam, p.givenNames) || tekst(kPoolVoornaam, p.callName) ||
      tekst(kPoolVoorvoegsel, p.prefix) || tekst(kPoolUitzoeken, p.research1) ||
      tekst(kPoolUitzoeken, p.research2) || tekst(kPoolUitzoeken, p.research3) ||
      tekst(kPoolOorzaak, g.overlijden.cause)) {
    return true;
  }
  for (const HUWELIJK& h : g.relaties)
    if (tekst(kPoolRedenScheiding, h.divorceReason)) return true;
  for (const FEIT& f : g.feiten) {
    bool ok = false;
    // Only the text belonging to the kind itself is still open here; the note, source and dates of
    // each fact, and the place of an address, were tested above.
    switch (f.type) {
      case kFeitAdres: {
        const std::string_view code(f.postalCode.data(),
                                    strnlen(f.postalCode.data(), f.postalCode.size()));
        ok = tekst(kPoolStraat, f.value) || tekst(kPoolLand, f.country) || r.vast.Match(code);
        break;
      }
      case kFeitBeroep:
        ok = tekst(kPoolBeroep, f.occupation);
        break;
      case kFeitReligie:
        ok = tekst(kPoolReligie, f.religion);
        break;
      default: {
        const int pool = WaardePool(f.type);
        // The test on pool must come first, since -1 is not a pool and may not reach Tekst.
        ok = pool >= 0 && tekst(pool, f.value);
        break;
      }
    }
    if (ok) return true;
  }
  std::vector<ARCHIVE> materiaal;
  // Fetched last, because the material is not part of Gegevens and is needed only when nothing
  // else matched. Only the description is tested; the file name has its own field, 383.
  boom_->GetMateriaal(p.id, materiaal);
  return std::any_of(materiaal.begin(), materiaal.end(),
                     [&](const ARCHIVE& a) { return tekst(kPoolMateriaal, a.description); });
}
