// The checks and repairs of an old tree's links: mirrors, relation ids of
// partner, parent and witness links, relation records made where missing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

using PersoonTabel = std::unordered_map<uint32_t, std::array<uint8_t, 144>>;

struct KoppelVlaggen {
  bool hersteld = false;  // a problem was found and solved
  bool letOp = false;     // a problem the user must look at
};

class KoppelControle {
 public:
  KoppelControle(const PersoonTabel& personen, std::vector<std::vector<uint8_t>>& relaties,
                 KoppelVlaggen& vlag, std::function<void(const std::string&)> regel,
                 std::function<std::string(uint32_t)> link)
      : personen_(personen),
        sh_(relaties),
        vlag_(vlag),
        regel_(std::move(regel)),
        link_(std::move(link)) {}
  // xri and xhi are the old files' bytes, rewritten in place (the link
  // index and the new relation index). Junk after the last whole entry is
  // reported and dropped.
  bool Run(std::vector<uint8_t>& xri, std::vector<uint8_t>& xhi);

  struct Link {
    uint32_t a, b, rel;
    uint16_t soort, x14;
    int32_t kwaliteit, sub;
    uint32_t volgorde, getuigeRel, nieuw;
    bool weg;
  };
  struct Relatie {
    uint32_t a, b, recordNr, rel;
    uint16_t vorm, x18;
    uint32_t nieuw;
  };

 private:
  bool Bestaat(uint32_t id) const { return personen_.count(id) > 0; }
  Link* FindSpiegel(size_t i, bool herstel);
  uint32_t Vers() { return teller_++; }
  uint32_t Zet(uint32_t v) { return v ? v : Vers(); }
  size_t Voeg(const Link& l);  // insert in link order, returns its place
  void Sorteer();

  const PersoonTabel& personen_;
  std::vector<std::vector<uint8_t>>& sh_;
  KoppelVlaggen& vlag_;
  std::function<void(const std::string&)> regel_;
  std::function<std::string(uint32_t)> link_;
  std::vector<Link> links_;
  std::vector<Relatie> rel_;
  std::vector<Link> erbij_;  // mirrors added by the repair pass
  uint32_t teller_ = 1;
};
