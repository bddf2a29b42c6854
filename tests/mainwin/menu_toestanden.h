// The program states the menu-state tests run through: no tree, a closed
// tree object, an empty tree, and persons of the family with odd families
// (only a mother, an only child, one sibling) on both tabs that matter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "mainwin/menu_staat.h"
#include "records/codes.h"

namespace menu_toestanden {

using fixtures::Familie;

// Added to the family: a daughter of Greet alone, and the only child of
// Willem and Truus.
constexpr uint32_t kAlleenMoeder = 19;
constexpr uint32_t kEnigKind = 20;

inline void VoegKinderenToe(Familie& f) {
  f.VoegToe(f.Persoon(kAlleenMoeder, "Mia", "Smit", kVrouw));
  f.VoegToe(f.Persoon(kEnigKind, "Ivo", "Smit", kMan));
  f.Index().Sort(true);
  f.Koppel(kAlleenMoeder, Familie::kGreet, kOuder, 0);
  f.Koppel(kEnigKind, Familie::kWillem, kOuder, 0);
  f.Koppel(kEnigKind, Familie::kTruus, kOuder, 0);
  f.SchrijfIndexen();
}

// The input for a person of the family as the window would gather it.
inline MenuInvoer VoorPersoon(Familie& f, uint32_t id, HoofdPagina pagina = HoofdPagina::Persoon) {
  PersonComplete pc(&f.Boom(), id, true);
  VensterInvoer venster;
  venster.pagina = pagina;
  return MaakMenuInvoer(&f.Boom(), &pc, venster);
}

inline MenuInvoer GeenBoom() { return MenuInvoer{}; }

inline MenuInvoer LegeBoom() {
  MenuInvoer in;
  in.boomObject = true;
  in.boomOpen = true;
  return in;
}

struct Toestand {
  std::string naam;
  MenuInvoer invoer;
};

// Every state; f must have had VoegKinderenToe.
inline std::vector<Toestand> AlleToestanden(Familie& f) {
  MenuInvoer dicht = LegeBoom();
  dicht.boomOpen = false;
  MenuInvoer zonderMatching = VoorPersoon(f, Familie::kPieter);
  zonderMatching.onlineMatchStatus = kOnlineMatchUit;
  MenuInvoer metMatching = VoorPersoon(f, Familie::kPieter);
  metMatching.onlineMatchStatus = kOnlineMatchActief;
  metMatching.matchAantal = 2;
  MenuInvoer zonderPersoon = VoorPersoon(f, Familie::kPieter);
  zonderPersoon.persoon = false;
  return {
      {"geen boom", GeenBoom()},
      {"dichte boom", dicht},
      {"lege boom", LegeBoom()},
      {"Pieter, tab Persoon", VoorPersoon(f, Familie::kPieter)},
      {"Pieter, tab Feiten", VoorPersoon(f, Familie::kPieter, HoofdPagina::Feiten)},
      {"alleen een moeder", VoorPersoon(f, kAlleenMoeder)},
      {"enig kind", VoorPersoon(f, kEnigKind)},
      {"een zus", VoorPersoon(f, Familie::kTruus)},
      {"matching uit", zonderMatching},
      {"matching aan", metMatching},
      {"geen huidige persoon", zonderPersoon},
  };
}

}  // namespace menu_toestanden
