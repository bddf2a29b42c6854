// The manual orders of a person's partners and children as commands of the
// person window: automatic or manual order, and moves to the top, one up,
// one down and to the bottom. The partner moves compute the new order
// values here and write them into the person's own links in one write of
// the link index; the children moves use the order operations of the
// complete view. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class PersonComplete;
class Stamboom;

namespace volgorde {

enum class Zet { Bovenaan, NaarBoven, NaarOnderen, Onderaan };

// The order values of the partners after a move of row r, in the list's
// order; equal to waarden when the move does nothing (no partners, the top
// row upwards, the last row downwards).
std::vector<uint32_t> PartnerWaarden(const std::vector<uint32_t>& waarden, int r, Zet zet);

// Moves the partner of row r. Each changed value goes into the link from
// the person to that partner in the link index, and the index file is
// written once. False when nothing changed or the write failed.
bool VerplaatsPartner(PersonComplete& p, int r, Zet zet);
// Manual and automatic partner order.
void PartnersHandmatig(PersonComplete& p);
void PartnersAutomatisch(PersonComplete& p);

// Children in automatic order again, also for the other parent of each.
void KinderenAutomatisch(PersonComplete& p);
void KinderenHandmatig(PersonComplete& p);
// Moves child r; the row to select afterwards (r itself when the move was
// refused at an end of the list).
int VerplaatsKind(PersonComplete& p, int r, Zet zet);
// Shift+Up (-1) or Shift+Down (+1) on child r: the list goes to manual
// order first when it is not; the row where the moved child now is, or -1
// without children or a row.
int ShiftPijlKind(PersonComplete& p, int r, int richting);

// Whether the items that move partners are enabled for row r of n partners
// in manual (handmatig) order: up holds for the top items, down for the
// bottom ones.
struct PartnerMenuStaat {
  bool omhoog = false;
  bool omlaag = false;
};
PartnerMenuStaat PartnerMenu(bool handmatig, int n, int r);

}  // namespace volgorde
