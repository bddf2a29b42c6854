// A date typed to be stored: stored as meant, or not without asking. Every
// window that stores a typed date asks here. Main thread only. Inline, so
// that the batches of the unity build stay as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "app/translate.h"
#include "app/vraag.h"

enum class DatumBesluit {
  Opslaan,       // empty, read whole, or read in part and confirmed
  Geweigerd,     // nothing read in the text; the message was shown
  NietBevestigd  // read in part and the user kept the old value
};

// The message of a text in which nothing was read as a date.
inline std::string GeenDatumMelding() {
  return TranslateTekst("De datum is niet opgeslagen: de tekst is niet als datum gelezen.");
}
// The question for a text read in part (translated): it names the typed
// text and gelezen, the date text of what was read.
inline std::string DeelsGelezenVraag(std::string_view getypt, std::string_view gelezen) {
  std::string vraag = TranslateTekst(
      "'%1' is niet helemaal als datum gelezen: gelezen is %2. Deze datum opslaan?");
  // The typed text goes in last: it may hold a "%".
  for (const auto& [teken, deel] : {std::pair<std::string_view, std::string_view>{"%2", gelezen},
                                    std::pair<std::string_view, std::string_view>{"%1", getypt}}) {
    const size_t plek = vraag.find(teken);
    if (plek != std::string::npos) vraag.replace(plek, teken.size(), deel);
  }
  return vraag;
}

// Reads the typed text (LeesGetypteDatum). Blanks only give 0 and Opslaan.
// A text read in part is shown first through toon, as the field's date
// text of what was read, and then asked with "Nee" first. waarde receives
// the date to store for Opslaan only.
inline DatumBesluit BevestigDatum(std::string_view tekst, uint32_t& waarde,
                                  const std::function<void(const std::string&)>& toon = {},
                                  void* owner = nullptr) {
  if (tekst.find_first_not_of(' ') == std::string_view::npos) {
    waarde = 0;
    return DatumBesluit::Opslaan;
  }
  const GetypteDatum gelezen = LeesGetypteDatum(tekst);
  if (gelezen.datum.GetWaarde() == 0) {
    ShowFout(GeenDatumMelding(), owner);
    return DatumBesluit::Geweigerd;
  }
  if (!gelezen.heel) {
    const std::string als = DatumToTekst(gelezen.datum, 0, false);
    if (toon) toon(als);
    if (!ShowVraagNee(DeelsGelezenVraag(tekst, als), owner)) return DatumBesluit::NietBevestigd;
  }
  waarde = gelezen.datum.GetWaarde();
  return DatumBesluit::Opslaan;
}

