/*
 * Keeps the state of the wizard without any widget: option bits become box flags and go back
 * again, and the page moves are worked out here. The flags in vakken are shared by all steps:
 * SetOpties fills them, GetOpties writes them out and IetsGekozen decides from them whether a next
 * page is allowed. The route is held in three page numbers, for the shown, the next and the
 * previous page. After a change of the age flag on the first page LeeftijdGewijzigd has to run,
 * because it decides whether page 1 is passed over.
 */
#include "checks/controle_wizard.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "app/tekst_helpers.h"
#include "app/translate.h"

std::optional<int32_t> ControleLeesGetal(const std::string& tekst) {
  size_t b = 0;
  size_t e = tekst.size();
  while (b < e && std::isspace(static_cast<unsigned char>(tekst[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(tekst[e - 1]))) --e;
  const std::string kern = tekst.substr(b, e - b);
  size_t i = (!kern.empty() && (kern[0] == '-' || kern[0] == '+')) ? 1 : 0;
  // Blank text and a lone sign both stop here, before strtoll would turn them into 0.
  if (i >= kern.size()) return std::nullopt;
  for (size_t j = i; j < kern.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(kern[j]))) return std::nullopt;
  // strtoll reports overflow through errno and does not clear it on success, so an old error would
  // otherwise reject a good number. The range test then refuses values such as 2147483648, which
  // fit a long long but not an int32_t.
  errno = 0;
  const long long v = std::strtoll(kern.c_str(), nullptr, 10);
  if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::string ControleMarkeerVraag(int32_t leeftijdsgrens) {
  std::string tekst = TranslateTekst(
      "Hierdoor worden alle personen van %s jaar en ouder automatisch gemarkeerd als overleden. "
      "Wilt u dit?");
  const size_t plek = tekst.find("%s");
  // The sum is made in 64 bits, so the largest int32_t limit does not overflow. A limit of 99 puts
  // 100 in the question.
  const std::string getal = std::to_string(static_cast<int64_t>(leeftijdsgrens) + 1);
  if (plek != std::string::npos) tekst.replace(plek, 2, getal);
  return tekst;
}

void ControleWizard::SetOpties(const ControleOpties& o) {
  vakken.gr = o.Een(ControleOpties::kZonderRelatie);
  vakken.dubbel = o.Een(ControleOpties::kDubbel);
  vakken.uitgesloten = o.Twee(ControleOpties::kUitgesloten);
  vakken.leeftijd = o.Een(ControleOpties::kLeeftijd);
  vakken.geslacht = o.Twee(ControleOpties::kGeslacht);
  vakken.data = o.Twee(ControleOpties::kVolgordeData);
  vakken.persoon = o.Een(ControleOpties::kPersoon);
  vakken.partner = o.Een(ControleOpties::kPartner);
  vakken.kinderen = o.Een(ControleOpties::kKinderen);
  vakken.ouders = o.Een(ControleOpties::kOuders);
  vakken.feit = o.Een(ControleOpties::kFeiten);
  vakken.levenloos = o.Twee(ControleOpties::kLevenloos);
  vakken.actieOverleden = o.MarkeerOverleden();
  vakken.leeftijdTekst = IntToTekst(o.leeftijdsgrens);
  // The age flag may just have changed, and the page after the first depends on it.
  LeeftijdGewijzigd();
}

void ControleWizard::GetOpties(ControleOpties& o) const {
  // Sets or clears one bit and leaves the other bits of the byte as the caller had them.
  const auto zet = [](uint8_t& byte, uint8_t bit, bool aan) {
    byte = static_cast<uint8_t>(aan ? (byte | bit) : (byte & ~bit));
  };
  const ControleWizardVakken& v = vakken;
  zet(o.controles1, ControleOpties::kZonderRelatie, v.gr);
  zet(o.controles1, ControleOpties::kDubbel, v.dubbel);
  zet(o.controles2, ControleOpties::kUitgesloten, v.uitgesloten);
  zet(o.controles1, ControleOpties::kLeeftijd, v.leeftijd);
  zet(o.controles2, ControleOpties::kGeslacht, v.geslacht);
  zet(o.controles2, ControleOpties::kVolgordeData, v.data);
  // With the main date box off, the five boxes below it are written as off, but their flags in
  // vakken stay, so ticking the main box again brings the earlier choice back.
  zet(o.controles1, ControleOpties::kPersoon, v.data && v.persoon);
  zet(o.controles1, ControleOpties::kPartner, v.data && v.partner);
  zet(o.controles1, ControleOpties::kKinderen, v.data && v.kinderen);
  zet(o.controles1, ControleOpties::kOuders, v.data && v.ouders);
  zet(o.controles1, ControleOpties::kFeiten, v.data && v.feit);
  zet(o.controles2, ControleOpties::kLevenloos, v.levenloos);
  zet(o.controles2, ControleOpties::kInconsistentie, v.inconsistentie);
  zet(o.controles2, ControleOpties::kVerlorenTeksten, v.verlorenTeksten);
  o.acties = v.actieOverleden ? (o.acties | ControleOpties::kMarkeerOverleden)
                              : (o.acties & ~ControleOpties::kMarkeerOverleden);
  if (const std::optional<int32_t> grens = ControleLeesGetal(v.leeftijdTekst))
    o.leeftijdsgrens = *grens;
}

bool ControleWizard::IetsGekozen() const {
  const ControleWizardVakken& v = vakken;
  // The main date box alone checks nothing; it counts only together with one of its five parts.
  // Boxes that merely widen the check or add an action are left out.
  return v.dubbel || v.gr || v.inconsistentie || v.leeftijd || v.geslacht || v.levenloos ||
         (v.data && (v.persoon || v.partner || v.kinderen || v.ouders || v.feit));
}

void ControleWizard::LeeftijdGewijzigd() {
  // Past the first page volgende_ already follows from the page shown, so it is left alone there.
  if (getoond_ == 0) volgende_ = vakken.leeftijd ? 1 : 2;
}

bool ControleWizard::Volgende(std::string* foutmelding) {
  if (!VolgendeAan()) return false;
  // The age text is tested only when leaving the page that shows it. If that page was passed over,
  // GetOpties still guards against unusable text.
  if (getoond_ == 1 && !ControleLeesGetal(vakken.leeftijdTekst)) {
    if (foutmelding != nullptr)
      *foutmelding = TranslateTekst("De leeftijd moet een geheel getal zijn.");
    return false;
  }
  vorigeAan_ = true;
  vorige_ = getoond_;
  getoond_ = volgende_;
  // From page 0 to 1, volgende_ is 1 and 1 + 1 < 3, so it becomes 2. On reaching page 2 there is
  // nothing beyond, so the button goes off and OK gets its final meaning.
  if (volgende_ + 1 < kPaginas) {
    ++volgende_;
  } else {
    volgendeAan_ = false;
    okIsOK_ = true;
  }
  return true;
}

void ControleWizard::Vorige() {
  if (!vorigeAan_) return;
  // The page being left becomes the next one, so going forward again retraces the same route.
  // After a jump from 0 to 2, one step back shows page 0 with volgende_ at 2; after 0, 1, 2 it
  // shows page 1 and vorige_ drops to 0.
  volgende_ = getoond_;
  volgendeAan_ = true;
  okIsOK_ = false;
  getoond_ = vorige_;
  if (vorige_ == 0) {
    vorigeAan_ = false;
  } else {
    --vorige_;
  }
}
