// The shared layout of the person lists: the 19 column kinds, their header
// words and chooser captions, the order, widths and visibility kept in the
// settings record, and the sort keys that header clicks choose. Every live
// person list shows this one layout. Plain functions over VOORKEUR_REC, so
// that they are tested without windows. Main thread only, like the settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/configuratie_rec.h"

inline constexpr int kAantalPersonenKolommen = 19;

// Column kinds; a sort key is kind + 1.
enum PersonenKolom : int {
  kKolTussenvoegsel = 0,
  kKolAchternaam = 1,
  kKolVoornaam = 2,
  kKolRoepnaam = 3,
  kKolGeboren = 4,
  kKolGeboorteplaats = 5,
  kKolDoopdatum = 6,  // no header, its cells stay empty
  kKolOverleden = 7,
  kKolOverlijdensplaats = 8,
  kKolBegraafdatum = 9,  // no header, its cells stay empty
  kKolUitzoeken = 10,
  kKolGeslacht = 11,
  kKolCode = 12,
  kKolSymbolen = 13,
  kKolGewijzigd = 14,
  kKolIntern = 15,
  kKolRelatie = 16,
  kKolGeneratie = 17,
  kKolMatch = 18,
};

// The Dutch header word of a kind (untranslated); null for kinds 6 and 9 and
// for a value outside 0-18.
const char* KolomKopWoord(int soort);
// The Dutch caption of a kind in the column chooser (untranslated).
const char* KolomKiezerTitel(int soort);

// The kind shown at a display position; -1 when the settings hold no valid
// kind there.
int KolomSoortOp(const VOORKEUR_REC& v, int positie);
// The place (1-based) of a key code among the sort keys, 0 when it is none.
// The keys are the settings' or a list's own: 19 codes, ended by a 0.
int SorteerPlaats(const int32_t* sleutels, int32_t code);
int SorteerPlaats(const VOORKEUR_REC& v, int32_t code);

// The header text of a display position: the translated word, bold with its
// key place for a sort column ("<b>Achternaam (1)</b>").
std::string PersonenlijstKopTekst(const VOORKEUR_REC& v, int positie);
std::string PersonenlijstKopTekst(const VOORKEUR_REC& v, int positie, const int32_t* sleutels);

// The widths of the display positions 0-18 in their order.
std::array<int, kAantalPersonenKolommen> KolomBreedtesOpPositie(const VOORKEUR_REC& v);
// Stores the widths of the display positions into the kinds shown there.
void BewaarKolomBreedtes(VOORKEUR_REC& v, const std::array<int, kAantalPersonenKolommen>& breedtes);
// After the grid moved the column at display position van to naar: the
// kinds between shift one place, the moved kind lands at naar (both clamped
// to 0-18).
void VerplaatsKolom(VOORKEUR_REC& v, int van, int naar);

// One item of the column chooser.
struct KolomKiezerItem {
  int tag = 0;        // the kind; 19 the separator, 20 "Standaardinstelling"
  std::string titel;  // translated; "-" for the separator
  bool aangevinkt = false;
  bool ingeschakeld = true;
};
// The chooser in display order (kinds 6 and 9 left out); the columns of the
// sort keys are disabled, so a sorted column cannot be hidden.
std::vector<KolomKiezerItem> KolomKiezer(const VOORKEUR_REC& v);
std::vector<KolomKiezerItem> KolomKiezer(const VOORKEUR_REC& v, const int32_t* sleutels);
// Shows or hides a kind; a hidden kind keeps its width to show it again
// with. False for a kind that may not be toggled (6, 9, a sort column,
// outside 0-18).
bool WisselKolom(VOORKEUR_REC& v, int soort);
bool WisselKolom(VOORKEUR_REC& v, int soort, const int32_t* sleutels);

// What a click on a header did to the sort keys.
enum class KopKlik {
  kGeenKop,          // not the header row, or no valid kind there
  kVergrendeld,      // the sort lock is set: nothing changed
  kNietSorteerbaar,  // Symbolen or Relatie: the caller tells the user
  kOngewijzigd,      // Shift on the only key, or every slot taken
  kGewijzigd,
};
// The keys after a click on the header of a display position: without
// Shift the column becomes the only key; with Shift it is added at the end,
// or removed unless it is the only key.
KopKlik KlikKop(VOORKEUR_REC& v, int positie, bool shift);
// The same on keys of a list's own (the lock and the layout still those of
// the settings).
KopKlik KlikKop(const VOORKEUR_REC& v, int32_t* sleutels, int positie, bool shift);

// The text of the sort-lock button's hint, translated.
std::string SorteerSlotHint(const VOORKEUR_REC& v);
