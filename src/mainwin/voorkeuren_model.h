// The preference block as the preferences dialog edits it, free of Qt: the
// pages, the check boxes and text fields with the field each one edits, the
// dependent controls and the Shift groups, the load of a block into the
// dialog's state and the save of that state into a block. A save checks
// every text and folder first and changes the block in one step, or not at
// all. Main thread only (folders are made on the file system).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/configuratie_rec.h"

// One page of the dialog, in the order of the page tree.
struct VoorkeurPagina {
  const char* naam;   // TabHelmrodAlgemeen
  const char* knoop;  // node text, "Algemeen"
  int index;          // page index
  int ouder;          // page index of the parent node, -1 for a root
};
std::span<const VoorkeurPagina> VoorkeurPaginas();
// Page indices the callers choose.
inline constexpr int kPaginaAlgemeen = 0;
inline constexpr int kPaginaRapportGrafisch = 3;
inline constexpr int kPaginaRapportTekst = 4;
inline constexpr int kPaginaPrivacy = 8;
inline constexpr int kPaginaUitvoer = 9;
inline constexpr int kPaginaVeiligheidskopie = 10;
inline constexpr int kAantalPaginas = 14;

// A check box or radio button that stands for one switch of the block.
struct VoorkeurVink {
  const char* naam;   // control name
  int pagina;         // page index
  const char* kop;    // group heading
  const char* tekst;  // caption
  bool (*lees)(const VOORKEUR_REC&);
  void (*zet)(VOORKEUR_REC&, bool);
  bool radio = false;      // one of the radio buttons under its heading
  bool verborgen = false;  // kept, never shown
};
std::span<const VoorkeurVink> VoorkeurVinken();

// How a text field's text becomes its value.
enum class TekstRegel {
  Tekst,       // text of its field; longer than the field is refused
  Map,         // folder: separator appended, made when missing; kept when unchanged
  Sjabloon,    // template path: empty gets the default
  Datum,       // date text; empty is 0
  Geheel,      // whole number, strictly
  MinTwee,     // whole number, at least 2
  MinEen,      // whole number, 0 becomes 1
  Foto,        // whole number, 0 or less becomes 10 (and 0 shows as "10")
  Generaties,  // decimal, not a number is 0, then 1..99
  Leeftijd,    // decimal, not a number is 0, negative is 0
};

struct VoorkeurTekst {
  const char* naam;  // control name
  int pagina;
  const char* kop;    // group heading
  const char* label;  // label before it
  TekstRegel regel;
  // The field: a text field, a whole number, a date or a path.
  std::span<char> (*tekst)(VOORKEUR_REC&) = nullptr;
  int32_t* (*getal)(VOORKEUR_REC&) = nullptr;
  uint32_t* (*datum)(VOORKEUR_REC&) = nullptr;
  PadVeld<260>* (*pad)(VOORKEUR_REC&) = nullptr;
  bool verborgen = false;
  // Characters the edit of a text allows: the field's room less its NUL, 0
  // for none. A path's edit has no limit: its stored form is measured at OK.
  int MaxLengte() const;
  // Bytes the field leaves for the stored form of the path on disk pad: its
  // room less its NUL and, for a folder, less the separator it gets (none
  // where the block holds that folder already and keeps it as it is).
  size_t PadRuimte(std::string_view pad, VOORKEUR_REC& blok) const;
};
std::span<const VoorkeurTekst> VoorkeurTeksten();

// The colour buttons: name, page, heading, caption and the working colour
// they show (index into VoorkeurStaat::kleuren).
struct VoorkeurKleur {
  const char* naam;
  int pagina;
  const char* kop;
  const char* tekst;
  int kleur;
  bool verborgen = false;
};
std::span<const VoorkeurKleur> VoorkeurKleuren();
inline constexpr int kAantalKleuren = 16;
// The working colours in their order.
enum KleurIndex : int {
  kKleurStandaard,
  kKleurNietBiologisch,
  kKleurHalfbroer,
  kKleurVoorouders,
  kKleurReferentie,
  kKleurNageslacht,
  kKleurVerwanten,
  kKleurGrafischMan,
  kKleurGrafischVrouw,
  kKleurGrafischMV,
  kKleurSelectie,
  kKleurPanelen,
  kKleurAchtergrond,
  kKleurInvoer,
  kKleurReserve576,
  kKleurReserve580,
};
uint32_t& KleurVeld(VOORKEUR_REC& v, int index);

// A control enabled only while all the boxes it depends on are checked.
struct VoorkeurAfhankelijk {
  const char* naam;
  std::vector<const char*> van;
};
const std::vector<VoorkeurAfhankelijk>& VoorkeurAfhankelijkheden();

// The boxes a Shift click on the named box sets to its state.
const std::vector<const char*>* VoorkeurShiftGroep(const std::string& box);

// The report font sizes offered.
inline constexpr std::array<int, 17> kRapportLettergroottes = {7,  8,  9,  10, 11, 12, 14, 16, 18,
                                                               20, 22, 24, 26, 28, 36, 48, 72};

// The state of the dialog's controls.
struct VoorkeurStaat {
  std::map<std::string, bool> vinken;          // by control name
  std::map<std::string, std::string> teksten;  // by control name
  std::array<uint32_t, kAantalKleuren> kleuren{};
  std::string lettertype;           // CmbFont; a name in another script marked
  std::string lettergrootteTekst;   // CmbFontSize text
  int lettergrootteIndex = -1;      // CmbFontSize item
  int compressie = 1;               // TbVKCompressie
  int matchType = 0;                // CmbMatchtype item
  int minimaleBetrouwbaarheid = 0;  // TBMinimalmatchconfidence
  int lettergrootte = 8;            // UpDownLettergrootte
};

// Where the template defaults lie (the program folder, with separator).
struct VoorkeurOmgeving {
  std::string programmaMap;
};

// The controls filled from a block. RapportLettergrootte 0 becomes 12 in
// the block first, as before.
VoorkeurStaat LaadVoorkeurStaat(VOORKEUR_REC& blok);

// The controls written into the block. Every text is checked and every
// folder made before anything is stored; on a failure the block is as it
// was and fout holds the message (Dutch), naming the field.
bool BewaarVoorkeurStaat(const VoorkeurStaat& staat, VOORKEUR_REC& blok,
                         const VoorkeurOmgeving& omgeving, std::string& fout);

// Whether a save changed anything the user can change: the mark every save
// leaves in the block is none.
bool VoorkeurenGewijzigd(const VOORKEUR_REC& voor, VOORKEUR_REC na);

// The default template path of a template edit (empty for another name).
std::string StandaardSjabloon(const std::string& naam, const VoorkeurOmgeving& omgeving);

// The working colours of "Standaardkleuren" (the graphic report colours
// and the reserves are left alone); grijs and venster are the system's
// grey-text and window colours.
void ZetStandaardKleuren(std::array<uint32_t, kAantalKleuren>& kleuren, uint32_t grijs,
                         uint32_t venster);

// The address of the matching service's privacy page; the client key of
// the setting is added only when it is set. Always https.
std::string MatchPrivacyAdres(const std::string& sleutel, const std::string& taal);
// The matching service's client key: a setting of the user (registry),
// empty when none; never logged.
std::string MatchClientSleutel();
// False when the registry refused it (Register::Fout says why).
[[nodiscard]] bool ZetMatchClientSleutel(const std::string& sleutel);
