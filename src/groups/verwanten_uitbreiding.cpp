/*
 * Expands the relatives conditions of a group into person ids and merges these into the group's
 * stored list. Run handles the conditions in turn: Breid picks the walk for each, the walks add
 * persons through VoegPersoonToe, and Bewaar stores the result. They share selectie_, the persons
 * found so far, and actief_, which turns false once the user stops. RunVerwantenGroep is the entry
 * point and hands the work to an installed runner when there is one.
 */
#include "groups/verwanten_uitbreiding.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "app/progress.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/groep.h"
#include "records/huwelijk.h"
#include "store/koppel_lijst.h"

namespace vv = verwanten_vlag;

namespace {

// One relation row reduced to what the walks need: the other person, their sex, the subkind that
// tells biological links apart, and the relation id used to find a marriage and its witnesses.
struct Verwijzing {
  uint32_t id;
  uint8_t geslacht;
  int32_t subsoort;
  uint32_t relatie;
};

// Keeps the order of the rows, which LijnStap relies on, and drops rows without a second person.
std::vector<Verwijzing> Relaties(Stamboom& boom, uint32_t id, int16_t soort) {
  PERSOON_RELATIE lijst;
  boom.GetRelaties(id, soort, 0, lijst);
  std::vector<Verwijzing> uit;
  uit.reserve(lijst.size());
  for (const PEREL& r : lijst) {
    if (r.koppeling.personB == 0) continue;
    uit.push_back(
        {r.koppeling.personB, r.persoon.persoon.sex, r.koppeling.subKind, r.koppeling.relationId});
  }
  return uit;
}

std::vector<uint32_t> Gekoppeld(Stamboom& boom, uint32_t id, int16_t soort, uint32_t relatie) {
  PERSOON_RELATIE lijst;
  boom.GetKoppelingenVanRelatie(id, soort, relatie, lijst);
  std::vector<uint32_t> uit;
  for (const PEREL& r : lijst) {
    if (r.koppeling.personB != 0) uit.push_back(r.koppeling.personB);
  }
  return uit;
}

// The position is capped at the maximum, so callers may count past it: 6 with a maximum of 4 shows
// as 4.
void Zet(Voortgang& v, int max, int pos) {
  v.SetMax(max);
  v.SetPos(std::min(pos, max));
}

// A static inside a function is constructed on first use, so a runner can be installed even during
// static initialisation elsewhere.
VerwantenGroepRunner& Runner() {
  static VerwantenGroepRunner runner;
  return runner;
}

}  // namespace

// Limits the degree to 1 through 62: 0 becomes 1 and 90 becomes 62.
int VerwantenGraad(const VerwantenKeuze& keuze) {
  return static_cast<int>(std::clamp<uint32_t>(keuze.degree, 1, 62));
}

// The tree and the conditions are kept as pointers, so both must outlive Run. The zoeker may be
// empty; Verwanten then adds only the start person.
VerwantenUitbreiding::VerwantenUitbreiding(Stamboom* boom, const std::vector<Conditie>* condities,
                                           uint32_t persoonFilter, VerwantenZoeker zoeker)
    : boom_(boom),
      condities_(condities),
      persoonFilter_(persoonFilter),
      zoeker_(std::move(zoeker)) {}

// Returns false when the user stopped. With a nonzero persoonFilter only conditions that refer to
// that person are expanded.
bool VerwantenUitbreiding::Run(Voortgang& pb, Voortgang& totaal) {
  pb_ = &pb;
  selectie_.clear();
  if (boom_ == nullptr || condities_ == nullptr || condities_->empty()) return true;
  const int max = persoonFilter_ != 0 ? 2 : static_cast<int>(condities_->size()) + 1;
  int stand = 0;
  Zet(totaal, max, 0);
  groepId_ = condities_->front().groupId;
  actief_ = true;
  for (const Conditie& c : *condities_) {
    if (!actief_) break;
    if (c.kind == 2 && (persoonFilter_ == 0 || persoonFilter_ == c.referencePersonId)) {
      Breid(c);
      Zet(totaal, max, ++stand);
    }
    if (persoonFilter_ == 0) Zet(totaal, max, ++stand);
  }
  // Also reached after a stop, so the persons found until then are stored.
  Bewaar();
  return actief_;
}

// The map value tells two states apart: false is a member whose own relatives have not been added,
// true one that has been expanded.
bool VerwantenUitbreiding::Uitgebreid(uint32_t x) const {
  const auto it = selectie_.find(x);
  return it != selectie_.end() && it->second;
}

// The first matching flag decides the walk. Results of successive conditions pile up in selectie_.
void VerwantenUitbreiding::Breid(const Conditie& c) {
  keuze_ = c.keuze;
  const uint32_t p = c.referencePersonId;
  if (boom_->Personen().Aantal() > 0 && p != 0) {
    const uint8_t k1 = keuze_.composition1;
    const uint8_t k3 = keuze_.composition3;
    if (k1 & vv::k1Persoon) {
      VoegPersoonToe(p, selectie_);
    } else if ((k1 & vv::k1Voorouders) || (k3 & (vv::k3Stamreeks | vv::k3Matrilineair))) {
      Voorouders(p);
    } else if (k1 & vv::k1VoorEnNazaten) {
      VoegPersoonToe(p, selectie_);
      KindStap(p);
      OuderStap(p);
    } else if ((k1 & vv::k1Nazaten) || (k3 & (vv::k3Genealogie | vv::k3VrouwelijkeLijn))) {
      Nazaten(p);
    } else if (k1 & vv::k1TotGraad) {
      Verwanten(p);
    }
  }
  // Runs after the walk, because the closure starts from everybody already in selectie_.
  if (keuze_.composition2 & vv::k2Koppelingen) Sluiting();
}

// Marks x as expanded in the given set and adds the relatives the composition includes, without
// expanding those in turn. Returns false if x was already expanded. A stop is only recorded here:
// x is still completed, and the callers end their loops on actief_.
bool VerwantenUitbreiding::VoegPersoonToe(uint32_t x, std::map<uint32_t, bool>& set) {
  if (pb_ != nullptr && pb_->Gestopt()) actief_ = false;
  const auto gevonden = set.find(x);
  if (gevonden != set.end() && gevonden->second) return false;
  const uint8_t k1 = keuze_.composition1;
  const uint8_t k2 = keuze_.composition2;
  // try_emplace leaves an existing entry alone, so a person already expanded never falls back to
  // false.
  const auto neem = [&set](uint32_t y) { set.try_emplace(y, false); };
  const auto ouders = [&](uint32_t y) {
    for (const Verwijzing& o : Relaties(*boom_, y, kOuder)) neem(o.id);
  };
  if (k1 & vv::k1Ouders) ouders(x);
  if (k1 & vv::k1BroersZussen) {
    for (const Verwijzing& o : Relaties(*boom_, x, kOuder)) {
      for (const Verwijzing& s : Relaties(*boom_, o.id, kKind)) {
        // Among the children of a parent is x itself. A sibling found through both parents is
        // added once, since the set holds unique ids.
        if (s.id == x) continue;
        neem(s.id);
        if (!(k2 & vv::k2BroersZussenPartners)) continue;
        for (const Verwijzing& pa : Relaties(*boom_, s.id, kPartner)) {
          neem(pa.id);
          if (k2 & vv::k2BroersZussenPartnersOuders) ouders(pa.id);
        }
      }
    }
  }
  if (k2 & vv::k2Partners) {
    for (const Verwijzing& pa : Relaties(*boom_, x, kPartner)) {
      neem(pa.id);
      if (k1 & vv::k1OudersPartners) ouders(pa.id);
      if (k2 & vv::k2Getuigen) {
        HUWELIJK h;
        // The form of the relation selects the kind of witness. The lookup goes through partner1,
        // whichever of the two partners x is.
        boom_->GetHuwelijk(pa.relatie, 0, 0, h);
        const int16_t soort = h.form == 0 ? kGetuigeHuwelijk : kGetuigeRegistratie;
        for (const uint32_t g : Gekoppeld(*boom_, h.partner1, soort, pa.relatie)) neem(g);
      }
    }
  }
  if (k2 & vv::k2Kinderen) {
    for (const Verwijzing& k : Relaties(*boom_, x, kKind)) {
      neem(k.id);
      if (!(k2 & vv::k2KinderenPartners)) continue;
      for (const Verwijzing& pa : Relaties(*boom_, k.id, kPartner)) {
        neem(pa.id);
        if (k2 & vv::k2KinderenPartnersOuders) ouders(pa.id);
      }
    }
  }
  if (k2 & vv::k2Getuigen) {
    for (const int16_t soort : {kGetuigeGeboorte, kGetuigeOverlijden}) {
      for (const uint32_t g : Gekoppeld(*boom_, x, soort, 0)) neem(g);
    }
  }
  set[x] = true;
  return true;
}

namespace {

// Which parents or children a walk follows: all, men only or women only.
bool Volgt(uint8_t geslacht, int keus) {
  return keus == 0 || (keus == 1 && geslacht == kMan) || (keus == 2 && geslacht == kVrouw);
}

}  // namespace

void VerwantenUitbreiding::Voorouders(uint32_t p) {
  VoegPersoonToe(p, selectie_);
  OuderStap(p);
}

// The parent steps from below the start: its biological parents that the
// composition follows, and theirs, depth-first in the order of the rows.
void VerwantenUitbreiding::OuderStap(uint32_t start) {
  const int keus = (keuze_.composition1 & (vv::k1Voorouders | vv::k1VoorEnNazaten)) ? 0
                   : (keuze_.composition3 & vv::k3Stamreeks)                        ? 1
                                                                                    : 2;
  LijnStap(start, kOuder, keus);
}

// With k3Genealogie only sons are followed; a daughter becomes a member only if something else
// adds her, such as the k2Kinderen inclusion.
void VerwantenUitbreiding::KindStap(uint32_t start) {
  const int keus = (keuze_.composition1 & (vv::k1Nazaten | vv::k1VoorEnNazaten)) ? 0
                   : (keuze_.composition3 & vv::k3Genealogie)                    ? 1
                                                                                 : 2;
  LijnStap(start, kKind, keus);
}

// Biological parents or children of the start (soort), only men (keus 1) or
// only women (keus 2) where a line asks for it, followed depth-first in the
// order of the rows.
void VerwantenUitbreiding::LijnStap(uint32_t start, int16_t soort, int keus) {
  // An explicit stack keeps a long line of generations off the call stack.
  std::vector<uint32_t> stapel;
  const auto duw = [&](uint32_t x) {
    const auto rijen = Relaties(*boom_, x, soort);
    // Pushed in reverse so that the first row is popped first: for rows A, B the stack gets B, A,
    // and A's whole line is done before B.
    for (auto r = rijen.rbegin(); r != rijen.rend(); ++r) {
      if (r->subsoort == kBiologisch && Volgt(r->geslacht, keus)) stapel.push_back(r->id);
    }
  };
  duw(start);
  while (!stapel.empty()) {
    const uint32_t x = stapel.back();
    stapel.pop_back();
    // Someone reached along two lines is walked once, which also ends a cycle in the data. A
    // person added only as an inclusion is still false and does get walked. After a stop this
    // empties the stack without adding anyone.
    if (!actief_ || Uitgebreid(x)) continue;
    VoegPersoonToe(x, selectie_);
    duw(x);
  }
}

void VerwantenUitbreiding::Nazaten(uint32_t p) {
  const uint8_t geslacht = boom_->GetGeslacht(p);
  if (!(keuze_.composition1 & vv::k1Nazaten)) {
    // A male line has no start in a woman, a female line none in a man.
    const bool genealogie = (keuze_.composition3 & vv::k3Genealogie) != 0;
    if (genealogie && geslacht == kVrouw) return;
    if (!genealogie && geslacht == kMan) return;
  }
  VoegPersoonToe(p, selectie_);
  KindStap(p);
}

void VerwantenUitbreiding::Verwanten(uint32_t p) {
  VoegPersoonToe(p, selectie_);
  if (!zoeker_ || !actief_) return;
  std::vector<uint32_t> ids;
  // Lets the search poll for a stop and records it in actief_, so Run reports it too.
  const auto gestopt = [this] {
    if (pb_ != nullptr && pb_->Gestopt()) actief_ = false;
    return !actief_;
  };
  if (!zoeker_(*boom_, p, VerwantenGraad(keuze_), ids, gestopt)) return;
  // Also after a stop: the relatives found so far are kept.
  for (const uint32_t id : ids) VoegPersoonToe(id, selectie_);
}

// Adds linked persons of linked persons until nobody new turns up. An id enters the queue at the
// start or when first inserted in selectie_, so the loop ends.
void VerwantenUitbreiding::Sluiting() {
  const int max = static_cast<int>(boom_->Personen().Aantal());
  int stand = 0;
  Zet(*pb_, max, 0);
  std::deque<uint32_t> rij;
  for (const auto& [id, uitgebreid] : selectie_) rij.push_back(id);
  std::map<uint32_t, bool> vers;
  while (!rij.empty() && actief_) {
    Zet(*pb_, max, ++stand);
    const uint32_t x = rij.front();
    rij.pop_front();
    if (Uitgebreid(x)) continue;
    vers.clear();
    // A separate empty set shows exactly what x brings in. If 2 is unexpanded and linked to 3,
    // vers holds 2 and 3; 2 is already in selectie_, so only 3 is queued.
    VoegPersoonToe(x, vers);
    selectie_[x] = true;
    for (const auto& [y, uitgebreid] : vers) {
      if (selectie_.try_emplace(y, false).second) rij.push_back(y);
    }
  }
  Zet(*pb_, max, max);
}

// Adds to the group's stored members and removes none, so ids already in the list remain.
void VerwantenUitbreiding::Bewaar() {
  Zet(*pb_, static_cast<int>(selectie_.size()), 0);
  pb_->Gestopt();  // lets the window paint
  KoppelLijst& lijst = boom_->Groepen();
  Koppel* koppel = lijst.FindVoorWijziging(groepId_);
  if (koppel == nullptr) koppel = &lijst.Nieuw(groepId_);
  // One sort instead of a sorted insert per member: a closure can hold the
  // whole tree.
  std::vector<uint32_t> ids = koppel->Ids();
  const size_t voor = ids.size();
  for (const auto& [id, uitgebreid] : selectie_) ids.push_back(id);
  koppel->Vervang(std::move(ids));
  // Members are only added, so a different count reveals a change. A list that started empty, such
  // as a new one, counts as changed regardless.
  if (koppel->Ids().size() != voor || voor == 0) lijst.gewijzigd = true;
  Zet(*pb_, static_cast<int>(selectie_.size()), static_cast<int>(selectie_.size()));
  lijst.Save();
}

// Replaces the earlier runner; an empty function restores the direct run in RunVerwantenGroep.
void SetVerwantenGroepRunner(VerwantenGroepRunner runner) { Runner() = std::move(runner); }

bool RunVerwantenGroep(Stamboom& boom, const std::vector<Conditie>& condities,
                       uint32_t persoonFilter) {
  if (Runner()) return Runner()(boom, condities, persoonFilter);
  GeenVoortgang pb, totaal;
  // Without a runner there is no zoeker, so a condition by degree starts from its reference person
  // alone.
  VerwantenUitbreiding uitbreiding(&boom, &condities, persoonFilter, {});
  return uitbreiding.Run(pb, totaal);
}
