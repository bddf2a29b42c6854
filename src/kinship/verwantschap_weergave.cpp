/*
 * Turns the result of a kinship computation into the label, combo and cell texts of the window.
 * Kies clears the state and takes the pair. ZetResultaat then takes the result, builds the label
 * and combo, and ends in ToonLijn, which builds the two paths of one line. The pair has to be set
 * before a result, because the paths start from its two ids. The row, cell and person getters work
 * from this state at each call and store nothing, so a switch of view needs no rebuild.
 */
#include "kinship/verwantschap_weergave.h"

#include <cmath>
#include <cstdio>

#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "kinship/relation.h"
#include "model/personen.h"
#include "model/stamboom.h"

// A share of 0.125 becomes 12.5, the quotient lands next to 125000 and rounds to it, and times the
// step it is 12.5 again, shown as "12,5" with a comma. Printing 15 digits hides the binary noise
// of that last multiplication. The smallest result above zero, 0.0001, still prints without an
// exponent.
std::string VerwantschapPercentage(double waarde, char decimaalteken) {
  // The quotient in extended precision by 0.0001 held as a double, which
  // lies just above it: an exact tie in the fifth decimal goes down.
  const double stap = 0.0001;
  const long double q = static_cast<long double>(waarde * 100.0) / static_cast<long double>(stap);
  const double afgerond = static_cast<double>(std::nearbyintl(q)) * stap;
  char tekst[40];
  std::snprintf(tekst, sizeof tekst, "%.15g", afgerond);
  std::string s = tekst;
  for (char& c : s) {
    if (c == '.') c = decimaalteken;
  }
  return s;
}

VerwantschapWeergave::VerwantschapWeergave(Stamboom* boom) : boom_(boom) {}

VerwantschapWeergave::~VerwantschapWeergave() = default;

bool VerwantschapWeergave::HeeftLijnen() const { return resultaat_ && resultaat_->Count() > 0; }

// The tree, the decimal sign and the choice between Totaal and Detail survive this.
void VerwantschapWeergave::Wis() {
  resultaat_.reset();
  kwartieren_proband_ = AscentList();
  kwartieren_verwant_ = AscentList();
  combo_.clear();
  label_.clear();
  naam_links_.clear();
  naam_rechts_.clear();
  proband_ = verwant_ = 0;
  gekozen_ = 0;
}

std::string VerwantschapWeergave::Samenvatting(uint32_t id) const {
  if (boom_ == nullptr || id == 0) return "";
  const PERSOON_REC p = boom_->Personen().GetPersoon(id);
  if (p.persoon.id == 0) return "";
  return boom_->GetPersoonSamenvatting(p, false);
}

// Clearing comes before the checks, so a refused pair leaves nothing of the previous one behind.
// The ids are stored only once both persons are found.
bool VerwantschapWeergave::Kies(uint32_t proband, uint32_t verwant) {
  Wis();
  if (boom_ == nullptr || proband == 0 || verwant == 0) return false;
  if (boom_->Personen().FindPersoon(proband) == nullptr ||
      boom_->Personen().FindPersoon(verwant) == nullptr) {
    return false;
  }
  proband_ = proband;
  verwant_ = verwant;
  naam_links_ = Samenvatting(proband);
  naam_rechts_ = Samenvatting(verwant);
  return true;
}

// Takes ownership of the result. The old texts and paths go first, so a null or empty result
// leaves no label, combo or path, while the pair and its names stay.
void VerwantschapWeergave::ZetResultaat(std::unique_ptr<Relation> resultaat) {
  resultaat_ = std::move(resultaat);
  combo_.clear();
  label_.clear();
  gekozen_ = 0;
  kwartieren_proband_ = AscentList();
  kwartieren_verwant_ = AscentList();
  if (!HeeftLijnen()) return;
  const Relation& r = *resultaat_;
  label_ = TranslateTekst("Verwantschap");
  if (r.Count() > 1) {
    label_ += " (" + std::to_string(r.Count()) + " " + TranslateTekst("lijnen") + ")";
  }
  label_ += " " + TranslateTekst("consangu\xEFniteit") + ": " +
            VerwantschapPercentage(r.Bloedverwantschap(), decimaalteken_) + "%";
  if (!r.Volledig() && !r.Gestopt()) label_ += "\n" + r.Melding();
  for (size_t i = 0; i < r.Count(); ++i) {
    const uint32_t id = r[i].voorouder;
    if (boom_ == nullptr || boom_->Personen().GetPersoon(id).persoon.id == 0) continue;
    combo_.push_back({VerwantschapTekst(r, i, false) + " " + Samenvatting(id), i});
  }
  ToonLijn(0);
}

void VerwantschapWeergave::Bereken(uint32_t proband, uint32_t verwant, int generaties) {
  if (!Kies(proband, verwant)) return;
  ZetResultaat(std::make_unique<Relation>(boom_, proband, verwant, generaties, false));
}

// Both paths are replaced together, so they belong to the same line as gekozen_.
void VerwantschapWeergave::ToonLijn(size_t lijn) {
  if (!HeeftLijnen() || lijn >= resultaat_->Count()) return;
  gekozen_ = lijn;
  const KinLijn& l = (*resultaat_)[lijn];
  kwartieren_proband_ = AscentList(boom_, proband_, l.K_A);
  kwartieren_verwant_ = AscentList(boom_, verwant_, l.K_B);
}

int VerwantschapWeergave::ComboIndex(size_t lijn) const {
  for (size_t i = 0; i < combo_.size(); ++i) {
    if (combo_[i].lijn == lijn) return static_cast<int>(i);
  }
  return -1;
}

// At least the header and one row, which stays blank when there is nothing to show. In the Detail
// view a path of 4 entries needs 5 rows.
int VerwantschapWeergave::RijenLinks() const {
  if (!HeeftLijnen()) return 2;
  if (toon_totaal_) return static_cast<int>(resultaat_->Count()) + 1;
  return std::max<int>(2, static_cast<int>(kwartieren_proband_.Count()) + 1);
}

int VerwantschapWeergave::RijenRechts() const {
  if (!HeeftLijnen()) return 2;
  const size_t n = kwartieren_verwant_.Count() + (toon_totaal_ ? kwartieren_proband_.Count() : 0);
  return std::max<int>(2, static_cast<int>(n) + 1);
}

// The entry has to exist, as the callers check. The name is escaped, but the symbols are added as
// the markup they already are.
std::string VerwantschapWeergave::PadCel(const AscentList& pad, size_t entry, int col, bool vet,
                                         bool cursief) const {
  const AscentList::Entry& e = pad[entry];
  std::string s = vet ? "<b>" : "";
  if (cursief) s += "<i>";
  if (col == 0) {
    s += cursief ? std::string("<IMG src=\"idx:13\">")
                 : "<IMG src=\"idx:" + std::to_string(e.icoon) + "\">";
    s += std::to_string(e.kwartier);
  } else {
    s += EscapeHtmlNaam(Samenvatting(e.persoon));
    if (boom_ != nullptr) s += boom_->GetSymbolenHtml(e.persoon, false);
  }
  if (vet) s += "</b>";
  if (cursief) s += "</i>";
  return s;
}

std::string VerwantschapWeergave::CelLinks(int col, int row) const {
  if (row == 0) {
    if (toon_totaal_) {
      static const char* const kKoppen[] = {"KinCode", "Consangu\xEFniteit %", "Persoon"};
      return col >= 0 && col < 3 ? TranslateTekst(kKoppen[col]) : "";
    }
    return col == 0 ? TranslateTekst("Kwartier") : col == 1 ? TranslateTekst("Persoon") : "";
  }
  if (toon_totaal_) {
    if (!HeeftLijnen() || row < 1 || static_cast<size_t>(row) > resultaat_->Count()) return "";
    const size_t i = static_cast<size_t>(row) - 1;
    const KinLijn& l = (*resultaat_)[i];
    switch (col) {
      case 0:
        return "<IMG src=\"idx:" + std::to_string(l.certainty) + "\">" +
               (l.full != 0 ? "     " : "") + VerwantschapTekst(*resultaat_, i, false);
      case 1:
        return VerwantschapPercentage(l.Coefficient(), decimaalteken_);
      case 2:
        return EscapeHtmlNaam(Samenvatting(l.voorouder)) +
               (boom_ != nullptr ? boom_->GetSymbolenHtml(l.voorouder, false) : "");
      default:
        return "";
    }
  }
  const size_t n = kwartieren_proband_.Count();
  if (n == 0 || row < 1 || static_cast<size_t>(row) > n || col < 0 || col > 1) return "";
  // The path is stored from the start person up and shown from the top down: with 3 entries row 1
  // shows entry 2, the ancestor, and row 3 shows entry 0, the start.
  return PadCel(kwartieren_proband_, n - static_cast<size_t>(row), col, row == 1,
                static_cast<size_t>(row) == n);
}

// In the Totaal view the right grid climbs the proband's path and then descends the relative's.
// With 3 and 2 entries, rows 1 to 3 give proband entries 0, 1, 2, rows 4 and 5 give relative
// entries 1 and 0, and row 6 gives -1. The ancestor thus ends the first part and opens the second.
// The Detail view has the descending part alone.
long VerwantschapWeergave::EntryRechts(int row, bool& vanProband) const {
  vanProband = false;
  const size_t nP = kwartieren_proband_.Count();
  const size_t nV = kwartieren_verwant_.Count();
  if (nV == 0 || row < 1) return -1;
  const size_t r = static_cast<size_t>(row);
  if (toon_totaal_) {
    if (r <= nP) {
      vanProband = true;
      return static_cast<long>(r - 1);
    }
    if (r > nP + nV) return -1;
    return static_cast<long>(nP + nV - r);
  }
  if (r > nV) return -1;
  return static_cast<long>(nV - r);
}

std::string VerwantschapWeergave::CelRechts(int col, int row) const {
  if (row == 0)
    return col == 0 ? TranslateTekst("Kwartier") : col == 1 ? TranslateTekst("Persoon") : "";
  if (col < 0 || col > 1) return "";
  bool vanProband = false;
  const long e = EntryRechts(row, vanProband);
  if (e < 0) return "";
  const AscentList& pad = vanProband ? kwartieren_proband_ : kwartieren_verwant_;
  const size_t entry = static_cast<size_t>(e);
  return PadCel(pad, entry, col, entry + 1 == pad.Count(), entry == 0);
}

// Follows the row order of CelLinks, so both must change together. The header and rows past the
// end give 0.
uint32_t VerwantschapWeergave::PersoonLinks(int row) const {
  if (row < 1) return 0;
  if (toon_totaal_) {
    if (!HeeftLijnen() || static_cast<size_t>(row) > resultaat_->Count()) return 0;
    return (*resultaat_)[static_cast<size_t>(row) - 1].voorouder;
  }
  const size_t n = kwartieren_proband_.Count();
  if (static_cast<size_t>(row) > n) return 0;
  return kwartieren_proband_[n - static_cast<size_t>(row)].persoon;
}

uint32_t VerwantschapWeergave::PersoonRechts(int row) const {
  bool vanProband = false;
  const long e = EntryRechts(row, vanProband);
  if (e < 0) return 0;
  return (vanProband ? kwartieren_proband_ : kwartieren_verwant_)[static_cast<size_t>(e)].persoon;
}
