// Questions, error and information messages, as engine code asks them. They
// go to the installed user interface (app/user_interface.h), which shows the
// program's own question dialog; tests install NepVraagHandler. Numbered questions may be answered
// once for good: the answer is then remembered in the registry (app/registry.h) under kDialogsKey,
// value 1 for "Ja" and 2 for "Nee", and given back at once. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/tekenvouw.h"
#include "app/user_interface.h"

// The texts are Dutch and are translated here. Questions return true for "Ja".
// owner is the owner window as the ui knows it (a QWidget*), or null.
bool ShowVraag(const std::string& text, void* owner = nullptr);
bool ShowVraagOnthoud(int number, const std::string& text, void* owner = nullptr);
bool ShowVraagOnthoudAntwoord(int number, int32_t mode, const std::string& text,
                              void* owner = nullptr);
bool ShowVraagDialoog(int number, int32_t mode, const std::string& text, const std::string& caption,
                      void* owner = nullptr);
// With "Nee" focused; never remembers, whatever the number.
bool ShowVraagNee(const std::string& text, void* owner = nullptr);
// The same for a question translated already that names characters
// Windows-1252 lacks: the dialog shows them.
bool ShowVraagNee(const VraagTekst& vraag, void* owner);
bool ShowVraagDialoogNee(int number, int32_t mode, const std::string& text,
                         const std::string& caption, void* owner = nullptr);
// A question with "Ja", "Nee" and "Annuleren"; never remembered. Escape
// and closing the dialog answer "Annuleren".
enum class VraagKeuze { Ja, Nee, Annuleren };
VraagKeuze ShowVraagJaNeeAnnuleren(const std::string& text, const std::string& caption = "Vraag",
                                   void* owner = nullptr);
// The same with "Nee" the default button, so that Return answers "Nee".
VraagKeuze ShowVraagJaNeeAnnulerenNee(const std::string& text, const std::string& caption = "Vraag",
                                      void* owner = nullptr);
// A question with "Ja" and "Nee" whose "Nee" throws work away; never
// remembered. Escape and closing the dialog answer "Annuleren", so that no
// stray key loses the work; a silent interface answers "Nee".
VraagKeuze ShowVraagJaNeeTerug(const std::string& text, const std::string& caption = "Vraag",
                               void* owner = nullptr);
void ShowFout(const std::string& text, void* owner = nullptr);
void ShowInformatie(const std::string& text, void* owner = nullptr);

// Forgets every remembered answer, so that all questions are asked again.
// False, after saying why, when the registry keeps them.
[[nodiscard]] bool ToonAlleDialogen(void* owner = nullptr);

// A handler for tests: records what was asked and answers from a script,
// then with the default answer.
class NepVraagHandler final : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override;
  // The texts of the questions asked, in order.
  std::vector<std::string> Teksten() const;

  std::vector<VraagVerzoek> gevraagd;
  std::deque<VraagAntwoord> antwoorden;
  VraagAntwoord standaard;
};
