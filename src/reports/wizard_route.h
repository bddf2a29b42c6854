// The report wizard's route as plain data: which page each step shows on
// the web and the import route, the Next and Previous rules, when Next may
// be pressed and the checks on the names and folders the user types. The
// window (reports/forms/frm_wizzard.h) mirrors this state into its widgets.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

// route: 0 import of release-2 templates, 1 web publication, 2 none chosen.
inline constexpr int8_t kWizardRouteImport = 0;
inline constexpr int8_t kWizardRouteWeb = 1;
inline constexpr int8_t kWizardRouteGeen = 2;

// The pages of the wizard (4 and 5 do not exist).
inline constexpr int kWizardPaginas = 11;

// What UpdateVolgend needs to know of the page shown.
struct WizardPaginaStaat {
  bool soortImport = false;  // "Import sjabloon" checked
  bool soortWeb = false;     // "Webpublicaties" checked
  bool bereikGekozen = false;
  std::string plaatsMap;   // PlaatsMap
  std::string menuNaam;    // NaamMenuNaam
  std::string importNaam;  // imp8naamEdit1
  std::string importMap;   // imp8naamEdit2
  int importRijen = 0;     // rows of the list on page 9
};

class WizardRoute {
 public:
  // The page a route shows at a 1-based step; the last page of a route
  // repeats for the steps after it, and step 1 is page 0 for every route.
  static int PaginaVoor(int8_t route, int step);

  // Every show: step 1 on page 0, no route.
  void Start();
  // "Import sjabloon" -> import, "Webpublicaties" -> web, else unchanged.
  void SetRoute(bool soortImport, bool soortWeb);

  // Next: true when the step was the route's last (the button read "OK")
  // and the description is to be written; the page and step move on
  // either way, as the window shows them.
  bool Volgende();
  void Vorige();
  // After a generator said no (an overwrite refused): back to the step
  // whose "OK" was pressed.
  void TerugNaarOK() { --step_; }

  // The caption of Next reads "OK" on the route's last page.
  bool IsOK() const { return PaginaVoor(route_, step_ + 1) == page_; }
  bool VorigeAan() const { return step_ > 1; }

  // Whether Next is enabled for the page shown (not the question of page
  // 8, which the window asks when this says yes and the file exists). Sets
  // the route on page 0.
  bool VolgendeAan(const WizardPaginaStaat& staat);

  int8_t route() const { return route_; }
  int page() const { return page_; }
  int step() const { return step_; }

 private:
  int8_t route_ = kWizardRouteGeen;
  int page_ = 0;
  int step_ = 1;
};

// A name typed for a description is one plain file name: not empty, no
// folder separator, no drive, no "..". Empty when it is fine, else the
// Dutch message (untranslated) that says why.
std::string WizardNaamFout(const std::string& naam);
// A folder written into a description between quotes: the template language
// has no escape for a double quote inside a quoted text. Empty when fine.
std::string WizardMapFout(const std::string& map);
// The description's file name: the name with its extension replaced by
// ".hsj" (the part after the last dot counts as the extension).
std::string WizardSjabloonNaam(const std::string& naam);
