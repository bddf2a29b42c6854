// How the main window fills a data control from the current person: the
// control carries its kind in a property, set where the control is made, so
// that the fill does not go by class names. A control without the property
// (a combo box named after a tag, say) is not filled. Pure.
#pragma once

#include <string_view>

inline constexpr const char* kVulSoortEigenschap = "vulSoort";

enum class VulSoort {
  Geen,
  Tekst,     // an edit or memo: its text
  Label,     // a label: its caption
  Vlag,      // a check box or radio button: its checked state
  MenuVlag,  // a menu item: its check mark
};

inline constexpr std::string_view kVulSoortTekst = "tekst";
inline constexpr std::string_view kVulSoortLabel = "label";
inline constexpr std::string_view kVulSoortVlag = "vlag";
inline constexpr std::string_view kVulSoortMenuVlag = "menuvlag";

inline VulSoort VulSoortVan(std::string_view waarde) {
  if (waarde == kVulSoortTekst) return VulSoort::Tekst;
  if (waarde == kVulSoortLabel) return VulSoort::Label;
  if (waarde == kVulSoortVlag) return VulSoort::Vlag;
  if (waarde == kVulSoortMenuVlag) return VulSoort::MenuVlag;
  return VulSoort::Geen;
}

// A data control's name begins with "_"; the rest names the template tag.
inline bool IsDataNaam(std::string_view naam) { return !naam.empty() && naam[0] == '_'; }
