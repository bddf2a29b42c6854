// Context help: F1 opens the help page of the focused control. A control's
// help context is a number kept as a widget property; the first non-zero one
// up the parent chain counts. The help folder holds the pages and the map
// "contexts.txt" of lines "number=page.html" ('#' starts a comment); context
// 0 is the default topic. The help window opens where the user last left it
// (the settings' help-window rectangle). Main-thread-only.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QWidget;
class HelpVenster;

// The map of a contexts file; lines that are not "number=page" with a page
// that is a plain .html or .htm file name are left out.
std::map<int, std::string> LeesHelpContexten(std::string_view tekst);

void SetHelpContext(QWidget* widget, int context);
// The first non-zero context from widget up through its parents; 0 when none.
int HelpContextOf(const QWidget* widget);

class HelmrodHelp {
 public:
  // Over the help folder of the program's data folder.
  HelmrodHelp();
  explicit HelmrodHelp(const std::string& help_map);
  // Remembers the window's rectangle and closes it.
  ~HelmrodHelp();
  HelmrodHelp(const HelmrodHelp&) = delete;
  HelmrodHelp& operator=(const HelmrodHelp&) = delete;

  // The one help object, created on first use; Destroy ends it (the main
  // window does so when it closes).
  static HelmrodHelp& Get();
  static HelmrodHelp* Instance();
  static void Destroy();
  // The forms' F1 rule: help for the form's focused control, or the form.
  static void F1(QWidget* form);

  void ShowHelpFor(const QWidget* control);
  void ShowHelp(int context);
  // Stores the window's rectangle in the settings while it is shown and not
  // minimised (the main window's idle work calls this too).
  void BewaarPlaats();
  // Whether the help window is shown minimised (the main window's idle work
  // then waits until it is restored or closed).
  bool Geminimaliseerd() const;

  HelpVenster* Venster() const;

 private:
  std::string map_;
  QPointer<HelpVenster> venster_;
};
