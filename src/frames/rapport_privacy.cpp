#include "frames/rapport_privacy.h"

#include "app/translate.h"
#include "model/publicatie_filter.h"

const char* const kPrivacyVraagTekst =
    "Het privacyfilter is actief. Daardoor worden mogelijk niet alle gegevens in het rapport "
    "opgenomen. Moet bij het maken van het rapport rekening gehouden worden met het "
    "privacyfilter?";

std::function<bool(const std::string&)> PrivacyVraag;

uint8_t GeenControleVoorRapport(bool filterAan) {
  if (!filterAan) return 1;
  const bool ja = PrivacyVraag && PrivacyVraag(kPrivacyVraagTekst);
  return ja ? 0 : 1;
}

void RapportMetPrivacy(bool filterAan, const std::function<void()>& rapport) {
  const PrivacycontroleScope scope(GeenControleVoorRapport(filterAan));
  rapport();
}

PrivacyJarenTeksten PrivacyJarenTekst(int32_t geboorte, int32_t relatie, int32_t overlijden,
                                      bool alleVoorwaarden) {
  const std::string c = TranslateTekst(alleVoorwaarden ? "en" : "of");
  PrivacyJarenTeksten t;
  t.geboorte = std::to_string(geboorte) + " " + TranslateTekst("jaar na geboorte") + " " + c;
  t.relatie = std::to_string(relatie) + " " + TranslateTekst("jaar na relatie") + " " + c;
  t.overlijden = std::to_string(overlijden) + " " + TranslateTekst("jaar na overlijden");
  return t;
}
