/*
 * Makes the translated texts that count a tree's records. The title line takes its counts from the
 * person list and the tree's indexes, and adds slot counts only with diagnostics.
 */
#include "frames/personenlijst_status.h"

#include <cstddef>
#include <exception>

#include "app/translate.h"
#include "model/personen.h"
#include "model/stamboom.h"

std::string PersonenAantalTekst(const Stamboom& boom) {
  return TranslateTekst("Personen") + ": " + std::to_string(boom.Personen().AantalAlle());
}

std::string PersonenlijstStatusTekst(Stamboom& boom, bool diagnose) {
  // The slots of a table file; 0 when the file cannot be read.
  const auto slots = [&boom, diagnose](size_t slot) -> size_t {
    // Returns before the table is touched, so a plain title never depends on reading one.
    if (!diagnose) return 0;
    try {
      return boom.Records(slot).Count();
    } catch (const std::exception&) {
      // One unreadable table shows as (0) and the rest of the line is still made.
      return 0;
    }
  };
  struct Deel {
    const char* label;
    size_t aantal;
    size_t slots;
  };
  // The order here is the order in the title. Koppelingen counts half its entries and repeats that
  // as its slots: 6 entries give 3 and (3).
  const Deel delen[] = {
      {"Personen", boom.Personen().AantalAlle(), slots(Stamboom::kPersoon)},
      {"Geboorte", boom.geboorteIndex.size(), slots(Stamboom::kGeboorte)},
      {"Relatie", boom.huwelijkIndex.size(), slots(Stamboom::kHuwelijk)},
      {"Overlijden", boom.overlijdenIndex.size(), slots(Stamboom::kOverlijden)},
      {"Koppelingen", boom.koppelingen.size() / 2, boom.koppelingen.size() / 2},
      {"Feiten", boom.feitIndex.size(), slots(Stamboom::kFeit)},
      {"Materiaal", boom.materiaalIndex.size(), slots(Stamboom::kMateriaal)},
  };
  std::string tekst;
  for (const Deel& deel : delen) {
    if (!tekst.empty()) tekst += ", ";
    tekst += TranslateTekst(deel.label) + ": " + std::to_string(deel.aantal) + " ";
    if (diagnose) tekst += "(" + std::to_string(deel.slots) + ") ";
  }
  return tekst;
}
