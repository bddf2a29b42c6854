// The one way in which the engine reaches the user and the program's
// windows: questions and messages, and the windows that show the steps of
// packing, closing, converting and repairing a tree and the groups window.
// Progress with its stop flag is the Voortgang the engine is handed
// (app/progress.h). The ui installs its implementation explicitly at
// start-up; until then, and in tests, the silent default answers every
// question "Nee", writes every message to the log and runs every step
// without a window. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Stamboom;

enum class VraagSoort : int32_t { Vraag = 0, Informatie = 1, Fout = 2 };

// Remember modes: no remember box, remember the answer given, or a box that
// always answers "Ja" or always "Nee".
inline constexpr int32_t kGeenOnthouden = -1;
inline constexpr int32_t kOnthoudAntwoord = 0;
inline constexpr int32_t kAltijdJa = 1;
inline constexpr int32_t kAltijdNee = 2;

// What the dialog is to show.
struct VraagVerzoek {
  VraagSoort soort = VraagSoort::Vraag;
  int32_t onthoud_modus = kGeenOnthouden;
  bool focus_nee = false;
  // A third button "Annuleren" (a question only); Escape and the close box
  // then answer it.
  bool annuleren = false;
  // "Ja" and "Nee" only, for a "Nee" that throws work away: Escape and the
  // close box then answer kModalTerug, not "Nee".
  bool escape_terug = false;
  std::string tekst;  // translated already
  // When set, what the dialog shows in place of tekst: the same text with
  // characters that Windows-1252 lacks, which tekst can only name.
  std::u16string tekst_getoond;
  std::string caption;    // Dutch; the dialog translates it with its other texts
  void* owner = nullptr;  // the owner window as the ui knows it, or null
};

// How the dialog was closed: modal result 1 is "Ja", anything else "Nee"
// (the button, Escape or closing the window). With the third button,
// kModalNee is "Nee" and anything but 1 and kModalNee is "Annuleren", so
// that Escape, the close box and a silent interface lose nothing.
inline constexpr int kModalNee = 7;
// Escape or the close box of a question asked with escape_terug.
inline constexpr int kModalTerug = 8;
struct VraagAntwoord {
  int modal_result = 2;
  bool onthouden = false;  // the remember box was ticked
};

// The outcome of converting an older tree: on success the folder that
// holds the converted tables and the exact old files to remove once the
// container is packed; on failure the reason, and nothing was changed.
struct ConversieUitkomst {
  bool gelukt = false;
  std::string fout;
  std::string werkmap;
  std::vector<std::string> oudeBestanden;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // Shows a question or message (asked through app/vraag.h).
  virtual VraagAntwoord Vraag(const VraagVerzoek& verzoek);

  // Each step runs its work in a window of its own and answers true; false
  // means "no window here", and the engine then runs the step itself.
  // Packs (pack true: bron the work folder, doel the container) or unpacks
  // (bron the container, doel the work folder); gelukt is the outcome.
  virtual bool ContainerVenster(Stamboom& boom, bool pack, const std::string& doel,
                                const std::string& naam, const std::string& bron, bool& gelukt);
  // Closes the tree (Stamboom::SluitMet).
  virtual bool SluitVenster(Stamboom& boom);
  // Converts an older tree of separate files under its old base path.
  virtual bool ConversieVenster(Stamboom& boom, const std::string& oudeBasis);
  // The conversion itself; false when no conversion is available here (the
  // default asks ConversieVenster), else true with the outcome filled in.
  virtual bool Converteer(Stamboom& boom, const std::string& oudeBasis,
                          ConversieUitkomst& uitkomst);
  // The file repair that follows a conversion.
  virtual bool HerstelVenster(Stamboom& boom);

  // Refreshes the groups window when it exists.
  virtual void VernieuwGroepenVenster() {}
};

// Borrows the interface; null goes back to the silent default.
void SetUserInterface(UserInterface* ui);
// The installed interface, or the silent default.
UserInterface& CurrentUserInterface();
// The installed interface, or null for the silent default.
UserInterface* InstalledUserInterface();
