/*
 * Manages the columns of the person lists: their order, widths, visibility and sort keys. A column
 * has a kind (soort, 0-18) that never changes and a position that the user can move; KolomVolgorde
 * maps position to kind, while widths and visibility are stored by kind. Sort keys are kind plus 1
 * in a list that ends at the first 0. Functions with a sleutels parameter work on a caller's key
 * list, and their shorter overloads pass the keys of the settings.
 */
#include "frames/personenlijst_kolommen.h"

#include <algorithm>

#include "app/translate.h"

namespace {

// Indexed by kind, so the order here is fixed. The kinds 6 and 9 have no header word.
constexpr const char* kKopWoorden[kAantalPersonenKolommen] = {"Tussenvoegsel",
                                                              "Achternaam",
                                                              "Voornaam",
                                                              "Roepnaam",
                                                              "Geboren/gedoopt",
                                                              "Plaats geboren/gedoopt",
                                                              nullptr,
                                                              "Overleden/begraven",
                                                              "Plaats overleden/begraven",
                                                              nullptr,
                                                              "Uitzoeken",
                                                              "M/V",
                                                              "Code",
                                                              "Symbolen",
                                                              "Gewijzigd",
                                                              "Intern#",
                                                              "Relatie",
                                                              "Generatie",
                                                              "Match"};

bool GeldigeSoort(int soort) { return soort >= 0 && soort < kAantalPersonenKolommen; }

// The number of keys in use: up to the first 0.
int AantalSleutels(const int32_t* sleutels) {
  // Zero can mark the end because keys are kind plus 1: kind 0 is stored as 1. The bound covers a
  // full list, which has no 0 left.
  int n = 0;
  while (n < kAantalPersonenKolommen && sleutels[n] != 0) ++n;
  return n;
}

}  // namespace

const char* KolomKopWoord(int soort) { return GeldigeSoort(soort) ? kKopWoorden[soort] : nullptr; }

const char* KolomKiezerTitel(int soort) {
  if (soort == kKolIntern) return "Intern nummer";
  return KolomKopWoord(soort);
}

// Stored settings may hold a kind out of range; -1 tells callers to skip that position, so no
// array is indexed with it.
int KolomSoortOp(const VOORKEUR_REC& v, int positie) {
  if (positie < 0 || positie >= kAantalPersonenKolommen) return -1;
  const int soort = v.KolomVolgorde[positie];
  return GeldigeSoort(soort) ? soort : -1;
}

// Gives the 1-based place, so that 0 is free to mean "not a sort key". With the keys 3, 5, 2, code
// 5 gives 2.
int SorteerPlaats(const int32_t* sleutels, int32_t code) {
  const int n = AantalSleutels(sleutels);
  for (int i = 0; i < n; ++i) {
    if (sleutels[i] == code) return i + 1;
  }
  return 0;
}

int SorteerPlaats(const VOORKEUR_REC& v, int32_t code) {
  return SorteerPlaats(v.Sorteersleutels, code);
}

std::string PersonenlijstKopTekst(const VOORKEUR_REC& v, int positie) {
  return PersonenlijstKopTekst(v, positie, v.Sorteersleutels);
}

// A sorted column is bold with its rank behind it: the second key on Voornaam gives "<b>Voornaam
// (2)</b>", with the word translated.
std::string PersonenlijstKopTekst(const VOORKEUR_REC& v, int positie, const int32_t* sleutels) {
  const int soort = KolomSoortOp(v, positie);
  if (soort < 0) return {};
  const int plaats = SorteerPlaats(sleutels, soort + 1);
  std::string tekst;
  if (plaats > 0) tekst += "<b>";
  if (const char* woord = KolomKopWoord(soort)) tekst += TranslateTekst(woord);
  if (plaats > 0) tekst += " (" + std::to_string(plaats) + ")</b>";
  return tekst;
}

std::array<int, kAantalPersonenKolommen> KolomBreedtesOpPositie(const VOORKEUR_REC& v) {
  std::array<int, kAantalPersonenKolommen> breedtes{};
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    const int soort = KolomSoortOp(v, i);
    // The grid wants widths by position, the settings hold them by kind. An invalid position and a
    // negative width both become 0.
    breedtes[i] = soort < 0 ? 0 : std::max(0, v.KolomBreedte[soort]);
  }
  return breedtes;
}

// The way back from KolomBreedtesOpPositie: the widths must be in the column order that v holds
// now, so save them before VerplaatsKolom changes that order.
void BewaarKolomBreedtes(VOORKEUR_REC& v,
                         const std::array<int, kAantalPersonenKolommen>& breedtes) {
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    const int soort = KolomSoortOp(v, i);
    if (soort >= 0) v.KolomBreedte[soort] = breedtes[i];
  }
}

// Takes the kind out and closes the gap by moving those in between one place. From 4 to 1,
// positions 1 to 3 go to 2 to 4 and the moved kind lands on 1. Widths and visibility need no
// change, as they belong to the kind.
void VerplaatsKolom(VOORKEUR_REC& v, int van, int naar) {
  van = std::clamp(van, 0, kAantalPersonenKolommen - 1);
  naar = std::clamp(naar, 0, kAantalPersonenKolommen - 1);
  const int32_t soort = v.KolomVolgorde[van];
  if (naar < van) {
    for (int i = van; i > naar; --i) v.KolomVolgorde[i] = v.KolomVolgorde[i - 1];
  } else {
    for (int i = van; i < naar; ++i) v.KolomVolgorde[i] = v.KolomVolgorde[i + 1];
  }
  v.KolomVolgorde[naar] = soort;
}

std::vector<KolomKiezerItem> KolomKiezer(const VOORKEUR_REC& v) {
  return KolomKiezer(v, v.Sorteersleutels);
}

std::vector<KolomKiezerItem> KolomKiezer(const VOORKEUR_REC& v, const int32_t* sleutels) {
  std::vector<KolomKiezerItem> items;
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    const int soort = KolomSoortOp(v, i);
    // WisselKolom refuses these two kinds as well, so they are not offered.
    if (soort < 0 || soort == kKolDoopdatum || soort == kKolBegraafdatum) continue;
    // The last value is false for a sort key, in line with WisselKolom, which does not switch such
    // a column.
    items.push_back({soort, TranslateTekst(KolomKiezerTitel(soort)), v.KolomZichtbaar[soort] != 0,
                     SorteerPlaats(sleutels, soort + 1) == 0});
  }
  // The numbers 19 and 20 lie just past the last kind. WisselKolom returns false for them, so the
  // caller has to handle these two items itself.
  items.push_back({19, "-", false, true});
  items.push_back({20, TranslateTekst("Standaardinstelling"), false, true});
  return items;
}

bool WisselKolom(VOORKEUR_REC& v, int soort) { return WisselKolom(v, soort, v.Sorteersleutels); }

bool WisselKolom(VOORKEUR_REC& v, int soort, const int32_t* sleutels) {
  if (!GeldigeSoort(soort) || soort == kKolDoopdatum || soort == kKolBegraafdatum) return false;
  // A sort key keeps its present state; the user must first remove it from the sorting.
  if (SorteerPlaats(sleutels, soort + 1) != 0) return false;
  if (v.KolomZichtbaar[soort] != 0) {
    v.KolomZichtbaar[soort] = 0;
    // The width is saved before it is set to 0, since showing the column again takes it from
    // KolomBreedteBewaard.
    v.KolomBreedteBewaard[soort] = v.KolomBreedte[soort];
    v.KolomBreedte[soort] = 0;
  } else {
    v.KolomZichtbaar[soort] = 1;
    v.KolomBreedte[soort] = v.KolomBreedteBewaard[soort];
  }
  return true;
}

KopKlik KlikKop(VOORKEUR_REC& v, int positie, bool shift) {
  return KlikKop(v, v.Sorteersleutels, positie, shift);
}

// Applies a header click to the keys. A plain click makes the column the only key; with Shift it
// is added at the end, or removed when it was already there. The array behind sleutels must have
// room for kAantalPersonenKolommen numbers, as a plain click clears them all.
KopKlik KlikKop(const VOORKEUR_REC& v, int32_t* sleutels, int positie, bool shift) {
  if (v.PersonenlijstVast()) return KopKlik::kVergrendeld;
  const int soort = KolomSoortOp(v, positie);
  if (soort < 0) return KopKlik::kGeenKop;
  if (soort == kKolSymbolen || soort == kKolRelatie) return KopKlik::kNietSorteerbaar;
  const int32_t code = soort + 1;
  const int n = AantalSleutels(sleutels);
  if (!shift) {
    std::fill(sleutels, sleutels + kAantalPersonenKolommen, 0);
    sleutels[0] = code;
    return KopKlik::kGewijzigd;
  }
  const int plaats = SorteerPlaats(sleutels, code);
  if (plaats > 0) {
    // The last remaining key cannot be removed, so the list does not lose its sorting.
    if (n <= 1) return KopKlik::kOngewijzigd;
    // Moves the later keys forward and clears the freed end: removing 5 from 3, 5, 2 leaves 3, 2,
    // 0.
    for (int i = plaats - 1; i < n - 1; ++i) sleutels[i] = sleutels[i + 1];
    sleutels[n - 1] = 0;
    return KopKlik::kGewijzigd;
  }
  if (n >= kAantalPersonenKolommen) return KopKlik::kOngewijzigd;
  sleutels[n] = code;
  return KopKlik::kGewijzigd;
}

// Names what a click on the lock will do, not the present state: a locked sorting offers to
// release it.
std::string SorteerSlotHint(const VOORKEUR_REC& v) {
  return TranslateTekst(v.PersonenlijstVast() ? "Sortering vrijgeven" : "Sortering vastzetten");
}
