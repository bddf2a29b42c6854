/*
 * Maps property values and handler names to their enums and works out which edit commands are
 * enabled.
 */
#include "mainwin/edit_menu.h"

VeldSoort VeldSoortVan(std::string_view eigenschap) {
  if (eigenschap == kVeldSoortEdit) return VeldSoort::Edit;
  if (eigenschap == kVeldSoortMemo) return VeldSoort::Memo;
  return VeldSoort::Anders;
}

std::optional<EditCommando> EditCommandoVan(std::string_view handler) {
  for (size_t i = 0; i < kEditHandlers.size(); ++i) {
    // The position in kEditHandlers is the enum value, so both must keep the same order.
    if (kEditHandlers[i] == handler) return static_cast<EditCommando>(i);
  }
  return std::nullopt;
}

std::optional<EditMenuStaat> BerekenEditMenu(const EditVeld& veld, bool klembordHeeftTekst,
                                             bool vensterVullen) {
  // An empty result differs from six times false, which would disable the whole menu.
  if (vensterVullen || veld.soort == VeldSoort::Anders) return std::nullopt;
  const bool selectie = veld.selectieLengte > 0;
  EditMenuStaat staat{};
  staat[kEditOngedaan] = veld.kanOngedaan;
  staat[kEditKnip] = selectie;
  staat[kEditKopie] = selectie;
  staat[kEditVerwijder] = selectie;
  // Paste needs no selection, only text on the clipboard.
  staat[kEditPlak] = klembordHeeftTekst;
  staat[kEditAlles] = !veld.tekstLeeg;
  return staat;
}
