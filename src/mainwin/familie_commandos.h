// The commands that make a family, as operations on the open tree and the
// current person's complete view: partners, children and parents added,
// linked and unlinked, and the quality of a link. Free of widgets: the
// add-or-link dialog comes through NieuwPersoonDialoog, questions and
// messages through app/vraag.h, so that a test scripts both. The window
// (frm_persoon_familie*.cpp) binds them to its menus and rebuilds itself
// afterwards. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "mainwin/nieuw_persoon.h"
#include "records/koppeling.h"

class PersonComplete;
class Stamboom;

namespace familie {

// Modes of the add-or-link request (NieuwPersoon::relatieSoort).
inline constexpr int16_t kModusPartner = 1;
inline constexpr int16_t kModusOuder = 2;
inline constexpr int16_t kModusKind = 3;

// Every ancestor (through has-parent links of any kind) or descendant
// (has-child links) of the person, the person itself excluded. Walked with
// a work list, never recursively; a parent-link loop in a damaged file
// ends the walk instead of running forever.
std::unordered_set<uint32_t> Voorouders(const Stamboom& boom, uint32_t persoonId);
std::unordered_set<uint32_t> Nakomelingen(const Stamboom& boom, uint32_t persoonId);

// Whether a relation record has the id.
bool HuwelijkBestaat(const Stamboom& boom, uint32_t relatieId);
// Whether a relation record or any link of the tree carries the id.
bool RelatieIdInGebruik(const Stamboom& boom, uint32_t relatieId);
// The id for a new relation: 1 in a tree without relation records, else
// the next value of the counter that no relation record and no link uses
// yet, so that a new relation never takes over another couple's record.
uint32_t NieuweRelatieId(const Stamboom& boom, const std::function<uint32_t()>& teller);

// Why a parent of that sex may not become a parent of that kind of the
// child under the biological-parent rules (translated), or empty when it
// may. Depends on the parent's sex only, not on who the parent is.
std::string BiologischeWeigering(const Stamboom& boom, uint8_t ouderGeslacht, uint32_t kindId,
                                 int32_t ouderSoort);

class FamilieCommandos {
 public:
  FamilieCommandos(Stamboom& boom, NieuwPersoonDialoog& dialoog);

  // The source of new relation ids (NextUniqueId); a test scripts it.
  std::function<uint32_t()> teller;
  // Run before every dialog pass (the window takes its idle handler away)
  // and after a biological refusal (it puts it back).
  std::function<void()> voorDialoog;
  std::function<void()> naWeigering;
  // Run after every pass that reached the tree (the window rebuilds).
  std::function<void()> naGang;

  // The loop of "Partner koppelen": the modal result of the last pass. The
  // view is reloaded with the relation of the last linked partner current;
  // nieuwePartner receives that partner (0 when none was linked).
  int PartnerToevoegen(PersonComplete& huidige, uint32_t* nieuwePartner = nullptr);
  // Unlinks the partner of row rij of the view's partner list, with the
  // relation record and its witnesses. False when refused or cancelled.
  bool PartnerOntkoppelen(PersonComplete& huidige, int rij);
  // The loops of "Kind koppelen..." and "Ouder koppelen...". geslacht is the
  // sex proposed (0, 1, 2, or 4 for none); partnerRij the selected row of
  // the partner grid (-1 for none).
  int KindToevoegen(PersonComplete& huidige, int partnerRij, uint8_t geslacht);
  int OuderToevoegen(PersonComplete& huidige, uint8_t geslacht);
  // Links parent and child and decides the relation the child belongs to;
  // false, with nothing written, when refused.
  bool KoppelOuderKind(uint32_t ouderId, uint32_t andereOuderId, int partnerRij, uint32_t kindId,
                       int32_t ouderSoort);
  // Removes the parent-child link and offers to unlink the other
  // biological parent too; false when nothing changed.
  bool OntkoppelOuderKind(uint32_t ouderId, int partnerRij, uint32_t kindId,
                          const Koppeling& koppeling);
  // Stores the quality (0 to 3) in the link and its mirror; false for
  // another value or a link the tree lacks.
  bool ZetKwaliteit(const Koppeling& koppeling, int32_t kwaliteit);

 private:
  // One dialog pass for the current person: fills verzoek from the dialog;
  // the modal result. A person the pass wrote is reported in nieuw. The
  // dialog's list leaves out the persons the command of the mode refuses.
  int Gang(PersonComplete& huidige, int helpContext, NieuwPersoon& verzoek, bool& nieuw);
  // Removes a person the dialog wrote in a pass that was then refused.
  void VerwijderWees(uint32_t persoonId);
  bool LinkPartner(PersonComplete& huidige, const PERSOON_REC& partner, uint16_t vorm);

  Stamboom& boom_;
  NieuwPersoonDialoog& dialoog_;
};

}  // namespace familie
