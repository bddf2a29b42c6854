/*
 * Settles whether a report obeys the publication filter and holds that answer while the report
 * runs. The answer becomes a scope object, and a count of living scopes tells other code that the
 * question was settled.
 */
#include "frames/rapport_privacy.h"

#include "app/translate.h"

const char* const kPrivacyVraagTekst =
    "Het privacyfilter is actief. Daardoor worden mogelijk niet alle gegevens in het rapport "
    "opgenomen. Moet bij het maken van het rapport rekening gehouden worden met het "
    "privacyfilter?";

std::function<PrivacyKeuze(const std::string&)> PrivacyVraag;

PrivacyKeuze VraagPrivacy(bool filterAan, const std::string& bericht) {
  // The second test matters because calling an empty std::function throws.
  if (!filterAan || !PrivacyVraag) return PrivacyKeuze::ZonderFilter;
  return PrivacyVraag(bericht);
}

uint8_t GeenControleVoor(PrivacyKeuze keuze) { return keuze == PrivacyKeuze::MetFilter ? 0 : 1; }

namespace {
// A count and not a flag, so that ending an inner scope leaves the outer one in force.
int besluiten = 0;
}  // namespace

PrivacyBesluit::PrivacyBesluit(PrivacyKeuze keuze) : scope_(GeenControleVoor(keuze)) {
  ++besluiten;
}

PrivacyBesluit::~PrivacyBesluit() { --besluiten; }

bool PrivacyBeslist() { return besluiten > 0; }

bool RapportMetPrivacy(bool filterAan, const std::function<void()>& rapport) {
  const PrivacyKeuze keuze = VraagPrivacy(filterAan);
  if (keuze == PrivacyKeuze::Gestopt) return false;
  // Needs its name: an unnamed temporary would end before rapport() runs.
  const PrivacyBesluit besluit(keuze);
  rapport();
  return true;
}

PrivacyJarenTeksten PrivacyJarenTekst(int32_t geboorte, int32_t relatie, int32_t overlijden,
                                      bool alleVoorwaarden) {
  // The joining word closes the first two lines only, as in "100 jaar na geboorte of".
  const std::string c = TranslateTekst(alleVoorwaarden ? "en" : "of");
  PrivacyJarenTeksten t;
  t.geboorte = std::to_string(geboorte) + " " + TranslateTekst("jaar na geboorte") + " " + c;
  t.relatie = std::to_string(relatie) + " " + TranslateTekst("jaar na relatie") + " " + c;
  t.overlijden = std::to_string(overlijden) + " " + TranslateTekst("jaar na overlijden");
  return t;
}
