// Kinship names of a person seen from the reference person, by the ancestor
// numbers of their common ancestor (K_A from the reference person, K_B from
// the person): a short name (oom, achternicht), a description of the path
// (vaders moeder haar zus), or both. Lines up to four generations above the
// reference person come from a table of 799 rows; direct ancestors further
// up get a composed name; other lines fall back to the degree of kinship.
// Every text is translated when it is produced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one kinship-name table of the process, made and sorted on first use.
// Safe to share once made.
class VerwantschapTabel {
 public:
  struct Rij {
    uint64_t K_A = 0;
    uint64_t K_B = 0;
    uint32_t geslacht = 0;  // 0 woman, 1 man, 2 either
    bool vol = false;       // full line; false: the relative descends from one of the couple
    std::string naam;
    std::string omschrijving;
  };

  static const VerwantschapTabel& Instance();
  VerwantschapTabel(const VerwantschapTabel&) = delete;
  VerwantschapTabel& operator=(const VerwantschapTabel&) = delete;

  // The rows in key order (K_A, K_B, sex, full).
  const std::vector<Rij>& Rijen() const { return rijen_; }
  // The row of the key with this sex and full flag (a direct line has no
  // full flag), else the row of that kind naming both sexes; nullptr when
  // the table has no such row.
  const Rij* Zoek(uint64_t K_A, uint64_t K_B, uint32_t geslacht, bool vol) const;

 private:
  VerwantschapTabel();
  std::vector<Rij> rijen_;
};

// modus 0 the name, 1 the description, 2 the name with " (description)"
// when there is one; any other modus the empty text. graadAlsTerugval:
// lines without a name of equal parity are named by their degree.
std::string GetVerwantschap(const VerwantschapTabel& tabel, uint64_t K_A, uint64_t K_B,
                            int geslacht, bool vol, int modus, bool graadAlsTerugval);

// The person helpers' forms: tweedeLijn is the full flag (the relative also
// descends from the partner of the common ancestor); optie not 0 asks for
// the degree where a line has no name.
std::string GetVerwantschapNaam(const VerwantschapTabel& tabel, uint64_t K_A, uint64_t K_B,
                                uint8_t geslacht, bool tweedeLijn, uint8_t optie);
std::string GetVerwantschapOmschrijving(const VerwantschapTabel& tabel, uint64_t K_A, uint64_t K_B,
                                        uint8_t geslacht, bool tweedeLijn, uint8_t optie);
std::string GetVerwantschapNaamOmschrijving(const VerwantschapTabel& tabel, uint64_t K_A,
                                            uint64_t K_B, uint8_t geslacht, bool tweedeLijn,
                                            uint8_t optie);

// The direct-line prefix of a generation (1 the person, 2 the parents):
// "" up to 2, "groot" for 3, "overgroot", "betovergroot", "oud", ...,
// "vooredelstamoudbetovergroot" for 65, "" above 65. Translated.
std::string GetGeneratieVoorvoegsel(int generatie);
