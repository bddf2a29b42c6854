// Kinship names of a person seen from the reference person, by the ancestor
// numbers of their common ancestor (K_A from the reference person, K_B from
// the person). This is the small part the person records need: the direct
// line up and down and the generation prefixes. The full table of names and
// descriptions of cousins, uncles and their kin comes with the kinship
// window; until then those give the empty text.
#pragma once

#include <cstdint>
#include <string>

// The one kinship-name table of the process. Safe to share once made.
class VerwantschapTabel {
 public:
  static const VerwantschapTabel& Instance();
  VerwantschapTabel(const VerwantschapTabel&) = delete;
  VerwantschapTabel& operator=(const VerwantschapTabel&) = delete;

 private:
  VerwantschapTabel() = default;
};

// The kinship name: "proband" for the reference person, "vader",
// "grootmoeder", ... for direct ancestors, "zoon", "kleinkind", ... for
// direct descendants; the empty text for every other line (not yet known).
// tweedeLijn and optie are taken for the full table and not used here.
std::string GetVerwantschapNaam(const VerwantschapTabel& tabel, uint64_t K_A, uint64_t K_B,
                                uint8_t geslacht, bool tweedeLijn, uint8_t optie);
// The name followed by " (" + its description + ")" when it has one.
std::string GetVerwantschapNaamOmschrijving(const VerwantschapTabel& tabel, uint64_t K_A,
                                            uint64_t K_B, uint8_t geslacht, bool tweedeLijn,
                                            uint8_t optie);

// The direct-line prefix of a generation (1 the person, 2 the parents):
// "" up to 2, "groot" for 3, "overgroot", "betovergroot", "oud", ...,
// "vooredelstamoudbetovergroot" for 65, "" above 65. Translated.
std::string GetGeneratieVoorvoegsel(int generatie);
