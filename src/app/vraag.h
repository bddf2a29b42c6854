// Questions, error and information messages, as engine code asks them. The
// ui installs a handler that shows the program's own question dialog; tests
// install NepVraagHandler. Numbered questions may be answered once for good:
// the answer is then remembered in the registry (app/registry.h) under
// kDialogsKey, value 1 for "Ja" and 2 for "Nee", and given back at once.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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
  std::string tekst;    // translated already
  std::string caption;  // Dutch; the dialog translates it with its other texts
  void* owner = nullptr;  // the owner window as the ui knows it, or null
};

// How the dialog was closed: modal result 1 is "Ja", anything else "Nee"
// (the button, Escape or closing the window).
struct VraagAntwoord {
  int modal_result = 2;
  bool onthouden = false;  // the remember box was ticked
};

class VraagHandler {
 public:
  virtual ~VraagHandler() = default;
  virtual VraagAntwoord Toon(const VraagVerzoek& verzoek) = 0;
};

// Borrows the handler; null removes it. Without a handler every question is
// answered "Nee" and every message goes to the log.
void SetVraagHandler(VraagHandler* handler);
VraagHandler* HuidigeVraagHandler();

// The texts are Dutch and are translated here. Questions return true for "Ja".
// owner is the owner window as the ui knows it (a QWidget*), or null.
bool ShowVraag(const std::string& text, void* owner = nullptr);
bool ShowVraagOnthoud(int number, const std::string& text, void* owner = nullptr);
bool ShowVraagOnthoudAntwoord(int number, int32_t mode, const std::string& text,
                              void* owner = nullptr);
bool ShowVraagDialoog(int number, int32_t mode, const std::string& text,
                      const std::string& caption, void* owner = nullptr);
// With "Nee" focused; never remembers, whatever the number.
bool ShowVraagNee(const std::string& text, void* owner = nullptr);
bool ShowVraagDialoogNee(int number, int32_t mode, const std::string& text,
                         const std::string& caption, void* owner = nullptr);
void ShowFout(const std::string& text, void* owner = nullptr);
void ShowInformatie(const std::string& text, void* owner = nullptr);

// Forgets every remembered answer, so that all questions are asked again.
void ToonAlleDialogen();

// A handler for tests: records what was asked and answers from a script,
// then with the default answer.
class NepVraagHandler final : public VraagHandler {
 public:
  VraagAntwoord Toon(const VraagVerzoek& verzoek) override;

  std::vector<VraagVerzoek> gevraagd;
  std::deque<VraagAntwoord> antwoorden;
  VraagAntwoord standaard;
};
