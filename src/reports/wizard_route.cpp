/*
 * Keeps the wizard's position as a route and a step, and looks the page up from those two in a
 * fixed table. A route's end is not stored: it shows when the next step gives the same page again,
 * which both Volgende and IsOK test. VolgendeAan has to run on page 0 before Volgende, since it
 * sets the route there.
 */
#include "reports/wizard_route.h"

#include <array>

#include "platform/cp1252.h"

namespace {

// Pages by step 1..8 for the import and the web route.
constexpr std::array<std::array<int, 8>, 2> kRouteTabel = {{
    {0, 10, 8, 9, 9, 9, 9, 9},
    {0, 1, 2, 3, 7, 6, 6, 6},
}};

}  // namespace

// The upper clamp lets callers ask for a step past the table: step 9 of the web route is page 6,
// like step 8. The route is checked before it serves as an index.
int WizardRoute::PaginaVoor(int8_t route, int step) {
  if (step < 1) step = 1;
  if (route != kWizardRouteImport && route != kWizardRouteWeb) return 0;
  if (step > 8) step = 8;
  return kRouteTabel[static_cast<size_t>(route)][static_cast<size_t>(step - 1)];
}

void WizardRoute::Start() {
  route_ = kWizardRouteGeen;
  page_ = 0;
  step_ = 1;
}

void WizardRoute::SetRoute(bool soortImport, bool soortWeb) {
  if (soortImport) {
    route_ = kWizardRouteImport;
  } else if (soortWeb) {
    route_ = kWizardRouteWeb;
  }
}

// On the import route, step 4 shows page 9 and step 5 does too, so this returns true with step_ at
// 5; TerugNaarOK undoes that. Without a route, step 2 is page 0 again and would count as the end.
bool WizardRoute::Volgende() {
  ++step_;
  const int nieuw = PaginaVoor(route_, step_);
  const bool genereer = nieuw == page_;
  page_ = nieuw;
  return genereer;
}

void WizardRoute::Vorige() {
  if (step_ > 1) --step_;
  page_ = PaginaVoor(route_, step_);
}

bool WizardRoute::VolgendeAan(const WizardPaginaStaat& staat) {
  switch (page_) {
    case 0:
      SetRoute(staat.soortImport, staat.soortWeb);
      return route_ != kWizardRouteGeen;
    case 1:
      return WizardMapFout(staat.plaatsMap).empty();
    case 2:
      return staat.bereikGekozen;
    case 6:
      return WizardNaamFout(staat.menuNaam).empty();
    case 8:
      return WizardNaamFout(staat.importNaam).empty() && WizardMapFout(staat.importMap).empty();
    case 9:
      return staat.importRijen > 0;
    default:
      return true;
  }
}

std::string WizardNaamFout(const std::string& naam) {
  if (naam.empty()) return "Geef een naam";
  if (naam.find_first_of("/\\") != std::string::npos)
    return "Geef alleen een bestandsnaam, zonder map";
  if (naam.find(':') != std::string::npos) return "Geef alleen een bestandsnaam, zonder schijf";
  if (naam.find("..") != std::string::npos) return "Gebruik .. in de naam niet toegestaan";
  // Unsigned, because as a signed char an accented letter would be negative and pass for a control
  // character.
  for (unsigned char c : naam) {
    // The marks around a name Windows-1252 cannot hold are no part of it.
    if (c < 0x20 && c != platform::kPadBegin && c != platform::kPadEinde)
      return "Geef alleen een bestandsnaam, zonder map";
  }
  // Catches names that are nothing but an extension, such as "." or ".txt".
  const std::string hsj = WizardSjabloonNaam(naam);
  if (hsj == ".hsj") return "Geef een naam";
  return {};
}

std::string WizardMapFout(const std::string& map) {
  if (map.find('"') != std::string::npos) return "Een map met een aanhalingsteken kan niet";
  return {};
}

std::string WizardSjabloonNaam(const std::string& naam) {
  const size_t punt = naam.rfind('.');
  return (punt == std::string::npos ? naam : naam.substr(0, punt)) + ".hsj";
}
