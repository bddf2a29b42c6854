// The choices of the relatives composition dialog without its widgets: the
// kind of composition, the linked persons to include and the degree; how
// they pack into a VerwantenKeuze, which boxes depend on which, and how they
// are remembered in the settings. Main thread only (the settings).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/conditie.h"

struct VOORKEUR_REC;

class GroepSelectieKeuze {
 public:
  // The nine kinds, one chosen at a time.
  enum Soort {
    kPersoon,
    kVoorgeslacht,
    kVoorEnNageslacht,
    kNageslacht,
    kVerwanten,
    kStamreeks,
    kMatrilineair,
    kGenealogie,
    kVrouwelijkeLijn,
    kAantalSoorten
  };
  // The eleven inclusions.
  enum Insluiting {
    kOudersPartners,
    kOuders,
    kBroersEnZusters,
    kPartners,
    kKinderen,
    kPartnersKinderen,
    kOudersPartnersKinderen,
    kPartnersBroersEnZusters,
    kOudersPartnersBroersEnZusters,
    kGetuigen,
    kKoppelingenInclusief,
    kAantalInsluitingen
  };

  Soort soort = kPersoon;
  std::array<bool, kAantalInsluitingen> insluiting{};
  uint32_t graad = 3;

  // The degree a typed text stands for: digits only (anything else counts as
  // none), none and 0 read as 1, and at most 62 (the ancestor numbers of the
  // relatives walk hold no more generations).
  static uint32_t LeesGraad(const std::string& tekst);

  // metSamenstelling false: the kind is Persoon whatever was chosen.
  VerwantenKeuze Pak(bool metSamenstelling) const;
  static GroepSelectieKeuze Uit(const VerwantenKeuze& keuze);

  // Whether an inclusion's box can be changed: the sub-boxes follow their
  // main box; a disabled box keeps its mark and still counts.
  bool Ingeschakeld(Insluiting i) const;
  // A click on a box; with Shift its new state goes to every box.
  void Klik(Insluiting i, bool aan, bool shift);

  // The remembered choices of the settings record.
  static GroepSelectieKeuze Herinnerd(const VOORKEUR_REC& voorkeur);
  void Onthoud(VOORKEUR_REC& voorkeur) const;
};
