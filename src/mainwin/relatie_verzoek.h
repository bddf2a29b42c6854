// The add-or-link dialog without its window: the modes with their kind
// lists, the presets, choosing a person from the list, validating and
// writing a new person. The Qt dialog and the scripted dialog of the tests
// both drive this. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mainwin/nieuw_persoon.h"

class Stamboom;

namespace relatie_verzoek {

// One mode of the dialog. Texts are Dutch, translated where shown.
struct Modus {
  const char* toevoegen = "";        // caption of the add-only form
  const char* koppelen = "";         // caption of the link form
  std::vector<const char*> soorten;  // the kind list; empty: list disabled
  bool levenloos = false;            // the "Levenloos" box is shown
};
const Modus& ModusVan(int16_t modus);
// The stored code of a kind list position: partners map 4 and 5 to the
// relation forms 5 and 4; a position outside the list (or a mode without a
// list) gives 0.
int32_t CodeVanPositie(int16_t modus, int positie);

// What the inputs of the dialog hold, as Windows-1252 texts.
struct Invoer {
  uint8_t geslacht = 4;  // 1 Man, 0 Vrouw, 2 M/V, 4 none
  std::string code, achternaam, tussenvoegsel, voornamen, roepnaam;
  std::string geborenDatum, geborenPlaats, doopDatum, doopPlaats;
  std::string overlijdenDatum, overlijdenPlaats, begravenDatum, begravenPlaats;
  bool overleden = false;
  bool levenloos = false;
};

// Ctrl+G: Man to Vrouw, Vrouw to M/V, anything else to Man.
uint8_t VolgendGeslacht(uint8_t geslacht);

// The message for an incomplete new person (Dutch, to translate).
inline constexpr const char* kOnvolledig =
    "Voer in ieder geval de geslachtsaanduiding in en minimaal een van de volgende velden: "
    "achternaam, voornaam of roepnaam.";

class Verzoek {
 public:
  // Loads a request; with onthoud its sex, surname and prefix become the
  // presets of WisInvoer. The kind position is the request's soort.
  void Laad(Stamboom* boom, const NieuwPersoon& verzoek, bool onthoud);
  // The inputs for the current request (texts from the tree's lists).
  Invoer InvoerVan() const;
  const NieuwPersoon& Huidig() const { return verzoek_; }
  bool NieuwInvoer() const { return nieuw_invoer_; }
  int Positie() const { return positie_; }
  // The user picked another kind in the list.
  void ZetPositie(int positie) {
    positie_ = positie;
    verzoek_.soort = positie;
  }
  // "Kies uit lijst": takes the person; false (nothing changes) for an
  // add-only request, id 0 or a person the tree does not know.
  bool Kies(uint32_t persoonId);
  // "Wis invoer": an empty new person with the presets; mode, kind and the
  // add-only flag stay.
  void WisInvoer();
  // Reads the answer. For new input: validates (false with the message, Dutch
  // as ShowFout takes it; nothing stored), takes an id (the one already given, else the
  // next free one), stores the texts in their lists and fills the person.
  bool GetNieuwPersoon(const Invoer& invoer, NieuwPersoon& uit, std::string* melding = nullptr);
  // OK or the next button: GetNieuwPersoon, then for new input the person
  // with its birth and death records goes into the tree. False keeps the
  // dialog open.
  bool Bevestig(const Invoer& invoer, std::string* melding = nullptr);

 private:
  Stamboom* boom_ = nullptr;
  NieuwPersoon verzoek_;
  int positie_ = 0;
  bool nieuw_invoer_ = true;
  uint8_t preset_geslacht_ = 4;
  uint32_t preset_achternaam_ = 0;
  uint32_t preset_tussenvoegsel_ = 0;
};

}  // namespace relatie_verzoek
