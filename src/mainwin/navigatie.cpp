/*
 * Decides where a move between persons leads and leaves the move itself to the caller. Both
 * histories are stacks with the newest entry at the back: a recorded jump pushes on one and
 * empties the other, while a step pops from one and pushes the person left behind on the other.
 * Ids can outlive their persons in a history, so bestaat is asked before an id is offered. The
 * list functions return positions, which hold only while the caller's list is unchanged.
 */
#include "mainwin/navigatie.h"

#include <algorithm>

#include "model/personen.h"
#include "records/codes.h"

void RegistreerSprong(Historie& terug, Historie& vooruit, uint32_t huidig) {
  if (huidig == 0) return;
  vooruit.clear();
  terug.push_back(huidig);
}

namespace {

std::optional<uint32_t> Stap(Historie& van, Historie& naar, uint32_t huidig,
                             const std::function<bool(uint32_t)>& bestaat) {
  // With van {4, 7, 9}, person 9 gone and huidig 2, the loop drops 9, returns 7, leaves {4} and
  // puts 2 on naar.
  while (!van.empty()) {
    const uint32_t doel = van.back();
    van.pop_back();
    if (!bestaat(doel)) continue;
    naar.push_back(huidig);
    return doel;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> StapTerug(Historie& terug, Historie& vooruit, uint32_t huidig,
                                  const std::function<bool(uint32_t)>& bestaat) {
  return Stap(terug, vooruit, huidig, bestaat);
}

std::optional<uint32_t> StapVooruit(Historie& terug, Historie& vooruit, uint32_t huidig,
                                    const std::function<bool(uint32_t)>& bestaat) {
  return Stap(vooruit, terug, huidig, bestaat);
}

void VerwijderUitHistorie(Historie& historie, uint32_t id) {
  historie.erase(std::remove(historie.begin(), historie.end(), id), historie.end());
}

HistorieMenu HistorieKandidaten(const Historie& terug, const Historie& vooruit, uint32_t referentie,
                                const std::function<bool(uint32_t)>& bestaat) {
  HistorieMenu menu;
  if (referentie != 0 && bestaat(referentie)) menu.referentie = referentie;
  size_t onderzocht = 0;
  const auto bekijk = [&](uint32_t id) {
    if (onderzocht == kMaxHistorieKandidaten) return;
    // Counted before the tests below, so that a history full of duplicates or vanished persons
    // cannot stretch the search past the limit.
    ++onderzocht;
    if (id == referentie) return;
    if (std::find(menu.personen.begin(), menu.personen.end(), id) != menu.personen.end()) return;
    if (!bestaat(id)) return;
    menu.personen.push_back(id);
  };
  for (auto it = vooruit.rbegin(); it != vooruit.rend(); ++it) bekijk(*it);
  for (auto it = terug.rbegin(); it != terug.rend(); ++it) bekijk(*it);
  return menu;
}

std::optional<size_t> GotoKnopDoel(GotoKnop knop, const PERSOON_RELATIE& lijst, uint32_t huidig) {
  if (lijst.empty()) return std::nullopt;
  switch (knop) {
    case GotoKnop::Vader:
    case GotoKnop::Moeder:
      for (size_t i = 0; i < lijst.size(); ++i) {
        const bool vrouw = lijst[i].persoon.persoon.sex == kVrouw;
        if (vrouw == (knop == GotoKnop::Moeder)) return i;
      }
      return std::nullopt;
    case GotoKnop::Gezin:
      for (size_t i = 0; i < lijst.size(); ++i) {
        // An only child gets its own position back: (0 + 1) % 1 is 0.
        if (lijst[i].persoon.persoon.id == huidig) return (i + 1) % lijst.size();
      }
      return std::nullopt;
    case GotoKnop::Partner:
    case GotoKnop::Kind:
      return 0;
  }
  return std::nullopt;
}

std::optional<size_t> BuurInLijst(const PersonenFilter& lijst, const PERSOON& huidig,
                                  int richting) {
  if (lijst.empty()) return std::nullopt;
  // LowerBound, not IndexOf: IndexOf gives 0 for a person that sorts after
  // everybody, which would make "next" the second person of the list.
  const size_t plaats = lijst.LowerBound(huidig);
  const bool aanwezig = plaats < lijst.size() && lijst[plaats]->id == huidig.id;
  if (richting < 0) {
    if (plaats == 0) return std::nullopt;
    return plaats - 1;
  }
  // For an absent person plaats already holds the one sorting after it. In a list A, C with B as
  // huidig, plaats is 1: next is 1 (C), previous is 0 (A).
  const size_t volgende = aanwezig ? plaats + 1 : plaats;
  if (volgende >= lijst.size()) return std::nullopt;
  return volgende;
}

std::vector<MuisIcoon> HintIconen(const std::string& langeHint) {
  if (langeHint.size() != 1) return {};
  switch (langeHint[0]) {
    case '1':
      return {{16, 0}};
    case '2':
      return {{16, 0}, {19, 13}};
    case '3':
      return {{17, 0}};
    case '4':
      return {{16, 0}, {20, 13}, {19, 26}};
    case '5':
      return {{20, 0}, {19, 13}};
    case '6':
      return {{19, 0}};
    default:
      return {};
  }
}
