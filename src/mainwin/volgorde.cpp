/*
 * Turns move commands into new orders for partners and children. A partner move reads the
 * positions from the person's list, lets PartnerWaarden compute new ones without side effects, and
 * writes the differences to the link index. Child moves go to PersonComplete; the code here works
 * out which row to select afterwards.
 */
#include "mainwin/volgorde.h"

#include "describe/person_complete.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"

namespace volgorde {

namespace {

// The sign is tested before the cast, so -1 for no selection is no row.
bool HeeftRij(size_t n, int r) { return r >= 0 && static_cast<size_t>(r) < n; }

}  // namespace

std::vector<uint32_t> PartnerWaarden(const std::vector<uint32_t>& waarden, int r, Zet zet) {
  std::vector<uint32_t> v = waarden;
  const size_t n = v.size();
  if (!HeeftRij(n, r)) return v;
  const auto s = static_cast<size_t>(r);
  switch (zet) {
    case Zet::Bovenaan: {
      if (r == 0) return v;
      uint32_t volgende = 2;
      // Renumbers the whole list from 1, whatever the old values were: {1, 2, 3} with r = 2
      // becomes {2, 3, 1}.
      for (size_t i = 0; i < n; ++i) v[i] = i == s ? 1 : volgende++;
      break;
    }
    case Zet::NaarBoven:
      if (r == 0) return v;
      // Reads from waarden, as v[s - 1] is already overwritten in v: {1, 2, 3} with r = 2 becomes
      // {1, 3, 2}.
      v[s - 1] = waarden[s];
      v[s] = waarden[s] - 1;
      break;
    case Zet::NaarOnderen:
      if (s + 1 >= n) return v;
      v[s + 1] = waarden[s];
      v[s] = waarden[s] + 1;
      break;
    case Zet::Onderaan: {
      uint32_t a = waarden[s];
      // The rows below close up from the value of the moved row, which takes the next one: {1, 2,
      // 3, 4} with r = 1 becomes {1, 4, 2, 3}. For the last row the loop does not run and nothing
      // changes.
      for (size_t i = s + 1; i < n; ++i) v[i] = a++;
      v[s] = a;
      break;
    }
  }
  return v;
}

bool VerplaatsPartner(PersonComplete& p, int r, Zet zet) {
  if (p.boom == nullptr) return false;
  std::vector<uint32_t> oud;
  oud.reserve(p.partners.size());
  for (const PEREL& partner : p.partners) oud.push_back(partner.koppeling.position);
  const std::vector<uint32_t> nieuw = PartnerWaarden(oud, r, zet);
  if (nieuw == oud) return false;
  Stamboom& boom = *p.boom;
  std::vector<std::pair<size_t, Koppeling>> terug;
  for (size_t i = 0; i < nieuw.size(); ++i) {
    if (nieuw[i] == oud[i]) continue;
    Koppeling& k = p.partners[i].koppeling;
    k.position = nieuw[i];
    // A link the index lacks stays as it is; the list shows the new value
    // until the next reload.
    int plek = 0;
    if (!ZoekKoppeling(boom.koppelingen, k, plek)) continue;
    // Starts from the stored link and changes only its position, so its other fields stay as the
    // index has them.
    Koppeling opgeslagen = boom.koppelingen[static_cast<size_t>(plek)];
    terug.emplace_back(static_cast<size_t>(plek), opgeslagen);
    opgeslagen.position = nieuw[i];
    boom.koppelingen.Zet(static_cast<size_t>(plek), opgeslagen);
  }
  if (terug.empty()) return true;
  if (boom.SlaIndexOp(Stamboom::kKoppelingIdx)) return true;
  // After a failed write the old links go back, so the index in memory does not keep positions
  // that were not saved.
  for (const auto& [plek, k] : terug) boom.koppelingen.Zet(plek, k);
  return false;
}

void PartnersHandmatig(PersonComplete& p) { p.SetPartnerVolgordeHandmatig(); }

void PartnersAutomatisch(PersonComplete& p) { p.SetVlag("_RELASORT", false); }

void KinderenAutomatisch(PersonComplete& p) {
  p.SetVlag("_CHILSORT", false);
  for (size_t i = 0; i < p.kinderen.size(); ++i) {
    p.SetKindVolgordeAutomatisch(static_cast<int32_t>(i), false);
  }
}

void KinderenHandmatig(PersonComplete& p) { p.SetKindVolgordeHandmatig(); }

int VerplaatsKind(PersonComplete& p, int r, Zet zet) {
  const int n = static_cast<int>(p.kinderen.size());
  if (!HeeftRij(p.kinderen.size(), r)) return r;
  switch (zet) {
    case Zet::NaarBoven:
      p.MoveKind(r, -1);
      // The row is computed, not looked up: of 4 children, row 3 moved up gives 2, and row 0 stays
      // 0.
      return r == 0 ? r : r - 1;
    case Zet::NaarOnderen:
      p.MoveKind(r, 1);
      return r == n - 1 ? r : r + 1;
    case Zet::Bovenaan:
      p.MoveKindNaar(r, 0);
      return 0;
    case Zet::Onderaan:
      p.MoveKindNaar(r, n - 1);
      return n - 1;
  }
  return r;
}

int ShiftPijlKind(PersonComplete& p, int r, int richting) {
  if (!HeeftRij(p.kinderen.size(), r) || (richting != -1 && richting != 1)) return -1;
  // The child is remembered by id because LoadKinderen can change the rows. If it stands at row 2
  // in automatic order and at row 0 in manual order, Shift+Down has to start from 0.
  const uint32_t kind = p.kinderen[static_cast<size_t>(r)].persoon.persoon.id;
  if (!p.AccessVlag(false, "_CHILSORT", false)) {
    p.SetKindVolgordeHandmatig();
    // The list in its manual order, so that the move starts where the
    // child now stands.
    p.LoadKinderen();
  }
  const auto rijVan = [&p](uint32_t id) {
    for (size_t i = 0; i < p.kinderen.size(); ++i) {
      if (p.kinderen[i].persoon.persoon.id == id) return static_cast<int>(i);
    }
    return -1;
  };
  const int van = rijVan(kind);
  if (van < 0) return -1;
  p.MoveKind(van, richting);
  // Searched again after the move, so the answer is where the child really stands, even if it did
  // not move.
  return rijVan(kind);
}

// With 3 partners in manual order row 0 can only go down, row 1 both ways and row 2 only up; r =
// -1 enables neither.
PartnerMenuStaat PartnerMenu(bool handmatig, int n, int r) {
  PartnerMenuStaat s;
  s.omhoog = handmatig && n > 0 && r > 0;
  s.omlaag = handmatig && n > 0 && r >= 0 && r < n - 1;
  return s;
}

}  // namespace volgorde
