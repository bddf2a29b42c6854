// The data checks of a tree, as far as the person window asks for them. A
// stand-in until the check subsystem is built: it finds nothing. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

class Stamboom;

struct ControleOpties {
  uint8_t controles1 = 0;  // bits 0 person .. 7 age
  uint8_t controles2 = 0;  // bits 0 sex .. 7 database errors
  uint32_t acties = 0;     // bit 0 "Markeer als overleden"
  int32_t leeftijdsgrens = 0;
};

struct CONTROLE_REGEL {
  uint32_t persoonId1 = 0;
  uint32_t persoonId2 = 0;  // 0: none
  int32_t regel = 0;
  std::string tekst;
};

class hrControle {
 public:
  explicit hrControle(Stamboom* boom) : boom_(boom) {}
  // Every message of the chosen checks for the person, separated by CR LF;
  // empty when there are none.
  std::string ControlePersoon(uint32_t persoonId, const ControleOpties& opties);

 private:
  Stamboom* boom_;
};
