#include "model/verwantschap_naam.h"

#include <bit>

#include "app/translate.h"

namespace {

// The generation of an ancestor number: 0 for 1, 1 for 2-3, 2 for 4-7, ...
int Generatie(uint64_t k) { return k == 0 ? 0 : static_cast<int>(std::bit_width(k)) - 1; }

}  // namespace

const VerwantschapTabel& VerwantschapTabel::Instance() {
  static const VerwantschapTabel tabel;
  return tabel;
}

std::string GetGeneratieVoorvoegsel(int generatie) {
  if (generatie < 3 || generatie > 65) return "";
  const int m = generatie - 2;
  static constexpr const char* kStam[] = {"voor", "edel", "stam", "oud"};
  static constexpr const char* kEinde[] = {"", "groot", "overgroot", "betovergroot"};
  std::string prefix;
  const int stam = m / 4;
  for (int bit = 3; bit >= 0; --bit) {
    if (stam & (1 << bit)) prefix += kStam[3 - bit];
  }
  prefix += kEinde[m % 4];
  return TranslateTekst(prefix);
}

std::string GetVerwantschapNaam(const VerwantschapTabel&, uint64_t K_A, uint64_t K_B,
                                uint8_t geslacht, bool, uint8_t) {
  if (K_A == 1 && K_B == 1) return TranslateTekst("proband");
  if (K_A >= 2 && K_B == 1) {
    const int g = Generatie(K_A);
    if (g + 1 > 65) return "";
    std::string woord;
    if (K_A < 32) {
      woord = K_A % 2 == 0 ? "vader" : "moeder";
    } else {
      woord = geslacht == 0 ? "moeder" : geslacht == 1 ? "vader" : "ouder";
    }
    return GetGeneratieVoorvoegsel(g + 1) + TranslateTekst(woord);
  }
  if (K_A == 1 && K_B >= 2 && K_B <= 15) {
    static constexpr const char* kVoor[] = {"", "", "klein", "achterklein"};
    const char* kind = geslacht == 0 ? "dochter" : geslacht == 1 ? "zoon" : "kind";
    return TranslateTekst(std::string(kVoor[Generatie(K_B)]) + kind);
  }
  return "";
}

std::string GetVerwantschapNaamOmschrijving(const VerwantschapTabel& tabel, uint64_t K_A,
                                            uint64_t K_B, uint8_t geslacht, bool tweedeLijn,
                                            uint8_t optie) {
  // Descriptions come with the full table; the direct lines have none yet.
  return GetVerwantschapNaam(tabel, K_A, K_B, geslacht, tweedeLijn, optie);
}
