/*
 * Turns the code numbers of the records into fixed Dutch words, mirrored link kinds and the places
 * where fact values live. The tables are indexed by the code itself, so their order must follow
 * the enums in codes.h; a number outside a table gives an empty text or, for facts, offset 0 and
 * pool -1.
 */
#include "records/codes.h"

#include <array>

#include "records/text_pools.h"

namespace {

// N comes from the table, so the bound follows its declared size. That size must equal the number
// of words: a spare slot would hold a null pointer, from which no std::string can be made.
template <size_t N>
std::string Uit(const std::array<const char*, N>& tabel, int i) {
  return i >= 0 && static_cast<size_t>(i) < N ? tabel[static_cast<size_t>(i)] : "";
}

}  // namespace

std::string BegrafenissoortTekst(int soort) {
  static constexpr std::array<const char*, 5> kTekst = {
      "gecremeerd", "begraven", "ter beschikking aan de wetenschap gesteld", "vermist", "onbekend"};
  return Uit(kTekst, soort);
}

std::string RelatievormNaam(int vorm) {
  static constexpr std::array<const char*, 6> kTekst = {
      "huwelijk",     "geregistreerd partnerschap", "samenleven", "overig",
      "geen relatie", "onbekende relatievorm"};
  return Uit(kTekst, vorm);
}

std::string OuderSoortTekst(int soort) {
  static constexpr std::array<const char*, 5> kTekst = {"", "[adoptie]", "[pleeg]", "[stief]",
                                                        "[wettig]"};
  return Uit(kTekst, soort);
}

std::string KoppelingKwaliteitTekst(int kwaliteit) {
  static constexpr std::array<const char*, 4> kTekst = {"Zeker", "Waarschijnlijk", "Twijfelachtig",
                                                        "Onbetrouwbaar"};
  return Uit(kTekst, kwaliteit);
}

int SpiegelSoort(int soort) {
  switch (soort) {
    case kOuder:
      return kKind;
    case kKind:
      return kOuder;
    default:
      break;
  }
  // Birth witness 9 becomes 15 and 15 becomes 9 again, so mirroring twice gives the first kind.
  if (soort >= kGetuigeHuwelijk && soort <= kGetuigeBegrafenis) return soort + 6;
  if (soort >= kIsGetuigeHuwelijk && soort <= kIsGetuigeBegrafenis) return soort - 6;
  return soort;
}

FeitWaarde FeitWaardeVan(int soort) {
  static constexpr std::array<int, 11> kPool = {
      kPoolStraat,    kPoolBeroep,       kPoolReligie,        kPoolCategorie,
      kPoolFunctie,   kPoolHeerlijkheid, kPoolOnderscheiding, kPoolOpleiding,
      kPoolPredikaat, kPoolTitel,        kPoolVermeld};
  if (soort < 0 || soort > kFeitSoortMax) return {0, -1};
  // Type 1 gives offset 52, type 2 gives 56 and the others 40: type 4 yields {40, kPoolFunctie}.
  const int offset = soort == kFeitBeroep ? 52 : soort == kFeitReligie ? 56 : 40;
  return {offset, kPool[static_cast<size_t>(soort)]};
}

std::string FeitNaam(int soort) {
  static constexpr std::array<const char*, 11> kTekst = {
      "Adres",          "Beroep",    "Religie",   "",      "Functie",   "Heerlijkheid",
      "Onderscheiding", "Opleiding", "Predikaat", "Titel", "Vermelding"};
  return Uit(kTekst, soort);
}
