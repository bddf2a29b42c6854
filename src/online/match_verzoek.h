// What a match request says about a person: the name parts, the JSON body
// for the matching service and the settings block of the broker messages.
// Main thread only: the builders switch the program-wide privacy check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PersonComplete;
class Stamboom;
struct HUWELIJK;
struct FEIT;
struct PERSOON_REC;

// The name parts of one person (Windows-1252).
struct MMAPINames {
  std::string voornaam;
  std::string roepnaam;
  std::string achternaam;            // name prefix, a blank when it has one, surname
  std::string gehuwdeAchternaam;     // never filled
  std::string vaderAchternaam;       // the father's, when his surname id differs
  std::string echtgenootAchternaam;  // a woman's partners', joined by ","

  // A person without any surname is never sent.
  bool HeeftAchternaam() const {
    return !achternaam.empty() || !gehuwdeAchternaam.empty() || !vaderAchternaam.empty() ||
           !echtgenootAchternaam.empty();
  }
  bool Leeg() const { return voornaam.empty() && roepnaam.empty() && !HeeftAchternaam(); }
};

// One life event as sent.
struct MMAPIEvent {
  uint8_t soort = 255;  // 0 person event, 1 family event, 255 unset
  std::string type;     // "BIRT" or a word
  std::string kop;      // free text of a fact
  uint32_t datum = 0;
  uint32_t einddatum = 0;
  uint32_t plaats = 0;  // text id in the place pool
};

// The name parts of the person; all empty for an unknown id. With online
// privacy on, a father or partner whom the publication filter hides gives
// no surname.
MMAPINames MakeMMAPINames(Stamboom& boom, uint32_t persoonId);

// Moves a trailing name prefix ("van") from the first name to the last
// name, only when it stands as a word of its own.
void VerplaatsVoorvoegsel(MMAPINames& namen, const std::string& voorvoegsel);

// The non-empty name parts as JSON pairs, each followed by a comma.
std::string MMAPINamesJson(const MMAPINames& namen);

// The events array (",\"events\" : [...]"), empty when no event has any
// content. Removes the empty events from the list.
std::string BouwEventsJson(const Stamboom& boom, std::vector<MMAPIEvent>& events, bool komma);

// The object of one person without its closing brace; empty when the
// person has no name part or no client key is set. feiten is given for
// the proband only, huwelijk for a spouse only.
std::string BouwPersoonJson(Stamboom& boom, const std::string& rol, const PERSOON_REC& persoon,
                            const std::vector<FEIT>* feiten, const HUWELIJK* huwelijk, bool komma);

// The request body of the proband: one line of JSON in Windows-1252 (the
// queue converts it to UTF-8). Empty when no client key is set or when,
// with online privacy on, the publication filter hides the proband.
std::string BouwMatchVerzoek(Stamboom& boom, const PersonComplete& persoon);

// The <TovanSettings> block of every broker message.
std::string TovanSettingsXml();

// The tree's GUID in registry form without braces, upper-case hex.
std::string GuidTekst(const std::array<uint8_t, 16>& guid);
