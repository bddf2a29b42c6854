/*
 * Turns each question or message into a VraagVerzoek, hands it to the current user interface and
 * reads the modal_result that comes back as a bool or a VraagKeuze. Questions that can be
 * remembered come together in ShowVraagDialoog, which looks for a stored answer before it asks and
 * stores a new one afterwards; the three-way questions come together in Kies. Stored answers lie
 * under one registry key with the question number as value name, so ToonAlleDialogen can drop them
 * in one go. Captions are passed on as given, without translation here.
 */
#include "app/vraag.h"

#include <optional>

#include "app/log.h"
#include "app/registry.h"
#include "app/translate.h"

namespace {

VraagAntwoord Toon(const VraagVerzoek& verzoek) { return CurrentUserInterface().Vraag(verzoek); }

// 0 when nothing is remembered or the registry cannot be read.
uint32_t Onthouden(int number) {
  Register* reg = HuidigRegister();
  if (reg == nullptr) return 0;
  // Question 12 is read from the value named "12". A missing value and a missing registry both
  // give 0, which ShowVraagDialoog takes as not yet answered.
  return reg->ReadDword(kDialogsKey, std::to_string(number)).value_or(0);
}

void Toon(VraagSoort soort, const std::string& caption, const std::string& text, void* owner) {
  VraagVerzoek verzoek;
  verzoek.soort = soort;
  verzoek.caption = caption;
  verzoek.tekst = TranslateTekst(text);
  verzoek.owner = owner;
  Toon(verzoek);
}

// With the third button "Annuleren", or (terug) with "Ja" and "Nee" only,
// where Escape and the close box still answer "Annuleren".
VraagKeuze Kies(bool terug, const std::string& text, const std::string& caption, void* owner,
                bool focusNee = false) {
  VraagVerzoek verzoek;
  verzoek.soort = VraagSoort::Vraag;
  verzoek.focus_nee = focusNee;
  verzoek.annuleren = !terug;
  verzoek.escape_terug = terug;
  verzoek.caption = caption;
  verzoek.tekst = TranslateTekst(text);
  verzoek.owner = owner;
  const int antwoord = Toon(verzoek).modal_result;
  if (antwoord == 1) return VraagKeuze::Ja;
  // With two buttons, just kModalTerug becomes "Annuleren"; every other result except 1 counts as
  // "Nee".
  if (terug) return antwoord == kModalTerug ? VraagKeuze::Annuleren : VraagKeuze::Nee;
  // With three buttons it is the other way round: an explicit "Nee" is needed, and whatever else
  // comes back, such as a closed dialog, falls to "Annuleren", the choice that changes nothing.
  return antwoord == kModalNee ? VraagKeuze::Nee : VraagKeuze::Annuleren;
}

}  // namespace

bool ShowVraag(const std::string& text, void* owner) {
  // Number 0 switches the memory off: ShowVraagDialoog then neither looks up nor stores an answer.
  return ShowVraagDialoog(0, kGeenOnthouden, text, "Vraag", owner);
}

bool ShowVraagOnthoud(int number, const std::string& text, void* owner) {
  return ShowVraagDialoog(number, kOnthoudAntwoord, text, "Vraag", owner);
}

bool ShowVraagOnthoudAntwoord(int number, int32_t mode, const std::string& text, void* owner) {
  return ShowVraagDialoog(number, mode, text, "Vraag", owner);
}

bool ShowVraagDialoog(int number, int32_t mode, const std::string& text, const std::string& caption,
                      void* owner) {
  if (number != 0) {
    const uint32_t remembered = Onthouden(number);
    // Returns before a request is built, so the user sees nothing. Any stored value other than 0
    // and 1 counts as "Nee".
    if (remembered != 0) return remembered == 1;
  }
  VraagVerzoek verzoek;
  verzoek.soort = VraagSoort::Vraag;
  verzoek.onthoud_modus = mode;
  verzoek.caption = caption;
  verzoek.tekst = TranslateTekst(text);
  verzoek.owner = owner;
  const VraagAntwoord antwoord = Toon(verzoek);
  // Everything but 1 becomes 2, so closing the dialog answers "Nee", and can be stored as such.
  int answer = antwoord.modal_result == 1 ? 1 : 2;
  if (number != 0 && antwoord.onthouden) {
    // The box of a fixed answer gives that answer, however the dialog closed.
    if (mode != kOnthoudAntwoord) answer = mode;
    // Looked up again after the dialog; without a registry the answer holds for this one time and
    // no error is shown.
    Register* reg = HuidigRegister();
    if (reg != nullptr &&
        !reg->WriteDword(kDialogsKey, std::to_string(number), static_cast<uint32_t>(answer))) {
      // The answer holds for this question; the next one is asked again.
      ShowFout(TranslateTekst("Het antwoord kan niet worden onthouden:") + "\r\n" + reg->Fout(),
               owner);
    }
  }
  // Read after mode may have replaced the answer, so the caller gets now what the registry will
  // give next time.
  return answer == 1;
}

bool ShowVraagNee(const std::string& text, void* owner) {
  return ShowVraagDialoogNee(0, kGeenOnthouden, text, "Vraag", owner);
}

bool ShowVraagNee(const VraagTekst& vraag, void* owner) {
  VraagVerzoek verzoek;
  verzoek.soort = VraagSoort::Vraag;
  verzoek.focus_nee = true;
  verzoek.caption = "Vraag";
  // Not passed through TranslateTekst, because a VraagTekst arrives translated; getoond travels
  // beside it for the dialog to show.
  verzoek.tekst = vraag.tekst;
  verzoek.tekst_getoond = vraag.getoond;
  verzoek.owner = owner;
  return Toon(verzoek).modal_result == 1;
}

// The number has no name because it plays no part: nothing is looked up or stored, and the
// onthouden field of the answer is not read.
bool ShowVraagDialoogNee(int, int32_t mode, const std::string& text, const std::string& caption,
                         void* owner) {
  VraagVerzoek verzoek;
  verzoek.soort = VraagSoort::Vraag;
  verzoek.onthoud_modus = mode;
  verzoek.focus_nee = true;
  verzoek.caption = caption;
  verzoek.tekst = TranslateTekst(text);
  verzoek.owner = owner;
  return Toon(verzoek).modal_result == 1;
}

VraagKeuze ShowVraagJaNeeAnnuleren(const std::string& text, const std::string& caption,
                                   void* owner) {
  return Kies(false, text, caption, owner);
}

VraagKeuze ShowVraagJaNeeAnnulerenNee(const std::string& text, const std::string& caption,
                                      void* owner) {
  return Kies(false, text, caption, owner, true);
}

VraagKeuze ShowVraagJaNeeTerug(const std::string& text, const std::string& caption, void* owner) {
  return Kies(true, text, caption, owner);
}

void ShowFout(const std::string& text, void* owner) { Toon(VraagSoort::Fout, "Fout", text, owner); }

void ShowInformatie(const std::string& text, void* owner) {
  Toon(VraagSoort::Informatie, "Informatie", text, owner);
}

bool ToonAlleDialogen(void* owner) {
  Register* reg = HuidigRegister();
  // Without a registry nothing can have been remembered, so that counts as success; the test also
  // keeps DeleteKey from being called on null.
  if (reg == nullptr || reg->DeleteKey(kDialogsKey)) return true;
  ShowFout(
      TranslateTekst("De onthouden antwoorden kunnen niet worden vergeten:") + "\r\n" + reg->Fout(),
      owner);
  return false;
}

VraagAntwoord NepVraagHandler::Vraag(const VraagVerzoek& verzoek) {
  // Recorded before an answer is chosen, so questions that get the default answer are in the list
  // too. Scripted answers are used up from the front.
  gevraagd.push_back(verzoek);
  if (antwoorden.empty()) return standaard;
  VraagAntwoord a = antwoorden.front();
  antwoorden.pop_front();
  return a;
}

std::vector<std::string> NepVraagHandler::Teksten() const {
  std::vector<std::string> uit;
  for (const VraagVerzoek& v : gevraagd) uit.push_back(v.tekst);
  return uit;
}
