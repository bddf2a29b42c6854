// What a match request says about a person: the name parts and the request
// body. Until the exchange with the matching service is built these are a
// plain, deterministic text of the person's data and close family: the same
// data give the same text, so that an unchanged digest means unchanged
// data. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class PersonComplete;
class Stamboom;

struct MMAPINamen {
  std::string voornaam;
  std::string roepnaam;
  std::string achternaam;            // name prefix, a blank when it has one, surname
  std::string vaderAchternaam;       // the father's, when it differs from the person's own
  std::string echtgenootAchternaam;  // a woman's first husband's; empty otherwise

  // A person without any surname is never sent.
  bool HeeftAchternaam() const {
    return !achternaam.empty() || !vaderAchternaam.empty() || !echtgenootAchternaam.empty();
  }
};

// The name parts of the person (Windows-1252); all empty for an unknown id.
MMAPINamen MakeMMAPINames(Stamboom& boom, uint32_t persoonId);

// The request body of the proband: a one-line JSON text in Windows-1252
// with the person's names, sex, dates and places and the names and years of
// its parents, partners and children, in the person view's order.
std::string BouwMatchVerzoek(Stamboom& boom, const PersonComplete& persoon);
