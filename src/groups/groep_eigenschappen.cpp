/*
 * Edits one group for a dialog: its record and its list of conditions. The list belongs to the
 * caller and changes in place, while record_ is a private copy that takes new values only after a
 * successful store. Row numbers index the list directly, and the row methods check them with
 * Geldig before use. A change to the list sets gewijzigd_, which Bewaar reads to decide whether
 * the conditions are stored too.
 */
#include "groups/groep_eigenschappen.h"

#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "groups/selectie.h"
#include "groups/selectie_tekst.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

GroepEigenschappen::GroepEigenschappen(Stamboom* boom, std::vector<Conditie>& condities,
                                       const GROEP* groep)
    : boom_(boom),
      condities_(condities),
      nieuw_(groep == nullptr),
      laatste_(SelectieCriterium::Zoekregel()) {
  // For a new group record_ stays zeroed, so its conditions carry group number 0 while they are
  // edited.
  if (groep != nullptr) record_ = *groep;
}

std::string GroepEigenschappen::VoorgesteldeNaam() const {
  // A count, not the highest number in use: three groups give 4, and no tree gives 1.
  const size_t n = boom_ != nullptr ? boom_->groepIndex.size() : 0;
  return TranslateTekst("Groep") + " " + std::to_string(n + 1);
}

std::string GroepEigenschappen::Naam() const {
  return PoolTekstOfLeeg(boom_, kPoolGroepnaam, record_.name, false);
}

bool GroepEigenschappen::IsRegel(int rij) const {
  return Geldig(rij) && condities_[static_cast<size_t>(rij)].kind == kConditieRegel;
}

const Conditie* GroepEigenschappen::ConditieVan(int rij) const {
  // The pointer looks into the vector, so adding or deleting a condition can leave it dangling.
  return Geldig(rij) ? &condities_[static_cast<size_t>(rij)] : nullptr;
}

std::string GroepEigenschappen::HintTekst(int rij) const {
  return Geldig(rij) ? ConditieToTekst(condities_[static_cast<size_t>(rij)]) : std::string();
}

std::string GroepEigenschappen::CelTekst(int rij) const {
  // Rijen gives 1 for an empty list, so a grid can ask for row 0 when there is no condition; that
  // row is blank.
  if (!Geldig(rij)) return {};
  const Conditie& c = condities_[static_cast<size_t>(rij)];
  std::string tekst;
  if (c.kind == kConditieVerwanten && boom_ != nullptr) {
    tekst =
        boom_->GetPersoonSamenvatting(boom_->Personen().GetPersoon(c.referencePersonId), false) +
        ": ";
  }
  // Person summary and condition text are joined before the escaping, so only the FONT tags remain
  // markup.
  return "<FONT>" + EscapeHtmlNaam(tekst + ConditieToTekst(c)) + "</FONT>";
}

void GroepEigenschappen::VoegRegelToe(const SelectieCriterium& regel) {
  if (!ToevoegenAan() || boom_ == nullptr || boom_->Personen().Aantal() == 0) return;
  Conditie c = ZoekConditie(regel);
  c.groupId = record_.groupId;
  condities_.push_back(c);
  gewijzigd_ = true;
  laatste_ = regel;
}

void GroepEigenschappen::WijzigRegel(int rij, const SelectieCriterium& regel) {
  if (!IsRegel(rij) || boom_ == nullptr || boom_->Personen().Aantal() == 0) return;
  // Only the criterion is replaced; the kind and group number of the row stay.
  condities_[static_cast<size_t>(rij)].criterium = regel;
  gewijzigd_ = true;
}

void GroepEigenschappen::WijzigVerwanten(int rij, const VerwantenKeuze& keuze) {
  if (!Geldig(rij)) return;
  Conditie& c = condities_[static_cast<size_t>(rij)];
  c.keuze = keuze;
  // The kind is set as well, because the row may have been a rule; from here on IsRegel is false
  // for it.
  c.kind = kConditieVerwanten;
  gewijzigd_ = true;
}

bool GroepEigenschappen::Verwijder(int rij) {
  // The row's own condition: two rules that differ only in letter case are
  // two rules.
  if (condities_.size() < 2 || !Geldig(rij)) return false;
  // Later rows move up one: after deleting row 1 of three, the old row 2 is row 1.
  condities_.erase(condities_.begin() + rij);
  gewijzigd_ = true;
  return true;
}

bool GroepEigenschappen::Bewaar(const std::string& naam) {
  // The name and the conditions last together, with one flush, or not at
  // all (the model then throws the refusal).
  const bool evalueren = nieuw_ || gewijzigd_;
  // The store works on a copy, so a throw leaves record_ as it was.
  GROEP record = record_;
  if (nieuw_) record.kind = kGroepCondities;
  boom_->BewaarGroep(record, naam, evalueren ? &condities_ : nullptr);
  record_ = record;
  return evalueren;
}
