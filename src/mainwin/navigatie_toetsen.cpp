/*
 * Turns one key press and a snapshot of the window into at most one action, which the caller
 * carries out. The set of taken keys is compared as text, so NormaliseerSneltoets, which fills it,
 * and ToetsTekst, which is looked up in it, must spell a key alike. That lookup comes first and
 * ends the matter; then follow the Ctrl keys, the fixed keys and last the function keys, whose
 * number picks a parent, child or partner.
 */
#include "mainwin/navigatie_toetsen.h"

#include <algorithm>
#include <vector>

#include "mainwin/menu_tabel.h"
#include "records/codes.h"

namespace {

// The names must be spelled as in the command table's shortcut texts ("Esc", not "Escape"), or a
// taken key would not be recognised.
const char* ToetsNaam(Toets toets) {
  switch (toets) {
    case Toets::Overig:
      return "";
    case Toets::Links:
      return "Left";
    case Toets::Rechts:
      return "Right";
    case Toets::Omhoog:
      return "Up";
    case Toets::Omlaag:
      return "Down";
    case Toets::Tab:
      return "Tab";
    case Toets::Escape:
      return "Esc";
    case Toets::G:
      return "G";
    case Toets::F1:
      return "F1";
    case Toets::F2:
      return "F2";
    case Toets::F3:
      return "F3";
    case Toets::F4:
      return "F4";
    case Toets::F5:
      return "F5";
    case Toets::F6:
      return "F6";
    case Toets::F7:
      return "F7";
    case Toets::F8:
      return "F8";
    case Toets::F9:
      return "F9";
    case Toets::F10:
      return "F10";
    case Toets::F11:
      return "F11";
    case Toets::F12:
      return "F12";
  }
  return "";
}

// F1 to F10 as 1 to 10; 0 for any other key.
int FunctietoetsNummer(Toets toets) {
  // Relies on F1 to F10 standing next to each other and in order in Toets; a key inserted between
  // them would shift the numbers.
  if (toets < Toets::F1 || toets > Toets::F10) return 0;
  return static_cast<int>(toets) - static_cast<int>(Toets::F1) + 1;
}

ToetsActie Actie(ToetsActie::Soort soort) {
  ToetsActie a;
  a.soort = soort;
  return a;
}

}  // namespace

std::string ToetsTekst(Toets toets, bool shift, bool ctrl, bool alt) {
  const std::string naam = ToetsNaam(toets);
  if (naam.empty()) return {};
  std::string tekst;
  if (alt) tekst += "Alt+";
  if (ctrl) tekst += "Ctrl+";
  if (shift) tekst += "Shift+";
  return tekst + naam;
}

std::string NormaliseerSneltoets(const std::string& sneltoets) {
  // The key is the last part; "Ctrl++" has "+" as its key.
  std::vector<std::string> delen;
  std::string deel;
  for (char c : sneltoets) {
    if (c == '+' && !deel.empty()) {
      delen.push_back(deel);
      deel.clear();
    } else {
      deel += c;
    }
  }
  std::sort(delen.begin(), delen.end());  // Alt, Ctrl, Shift: the order of ToetsTekst
  std::string tekst;
  for (const std::string& d : delen) tekst += d + "+";
  return tekst + deel;
}

std::set<std::string> BezetteToetsen(const std::function<bool(const MenuRegel&)>& aan) {
  std::set<std::string> bezet;
  for (const MenuRegel& r : MenuTabel()) {
    if (!HoudtSneltoets(r)) continue;
    // A popup's key only shows: nothing reaches a popup that is not open.
    if (r.soort == MenuSoort::Item && !InHoofdmenu(r)) continue;
    // Rows with the same key fall together in the set: one enabled holder is enough to take it.
    if (aan(r)) bezet.insert(NormaliseerSneltoets(std::string(r.sneltoets)));
  }
  return bezet;
}

int VolgendePagina(int pagina, int aantal, bool terug, uint32_t overslaan) {
  if (aantal < 2) return pagina;
  const auto stap = [aantal, terug](int p) {
    // The last page, aantal - 1, is never a target, though it can be the start. With 5 pages,
    // forward from 3 or 4 gives 0, and back from 0 gives 3.
    if (!terug) return p < aantal - 2 ? p + 1 : 0;
    return p > 0 ? p - 1 : aantal - 2;
  };
  int doel = stap(pagina);
  // From the last page doel never comes back to pagina, so n is what ends the walk there. The test
  // on 32 must precede the shift, which is undefined from 32 on for a 32-bit mask.
  for (int n = 0; n < aantal && doel != pagina && doel < 32 && (overslaan >> doel) & 1u; ++n) {
    doel = stap(doel);
  }
  return doel;
}

ToetsActie BepaalToetsActie(const ToetsInvoer& in) {
  // A key that an enabled command takes was served by that command.
  if (in.bezet != nullptr && in.bezet->count(ToetsTekst(in.toets, in.shift, in.ctrl, in.alt))) {
    return {};
  }
  if (in.ctrl && in.toets == Toets::G) return Actie(ToetsActie::Geslacht);
  if (in.ctrl && in.toets == Toets::Tab) {
    uint32_t overslaan = in.verborgenPaginas;
    const bool huwelijk = in.aantalPartners > 0 && in.huidigeRelatieVorm != kGeenRelatie;
    if (!huwelijk) overslaan |= 1u << kPaginaHuwelijk;
    ToetsActie a = Actie(ToetsActie::Pagina);
    a.pagina = VolgendePagina(in.pagina, in.paginaAantal, in.shift, overslaan);
    // No other page to show: the key yields no action rather than a switch to the page already
    // active.
    if (a.pagina == in.pagina) return {};
    return a;
  }
  const bool plain = !in.shift && !in.ctrl;
  switch (in.toets) {
    case Toets::Links:
    case Toets::Rechts:
      // In a text field the arrows are left to the caret.
      if (!plain || in.focusInTekstveld) return {};
      return Actie(in.toets == Toets::Links ? ToetsActie::MateriaalVorige
                                            : ToetsActie::MateriaalVolgende);
    case Toets::F12:
      return plain ? Actie(ToetsActie::Afdrukken) : ToetsActie{};
    case Toets::F9:
      return plain ? Actie(ToetsActie::Vensterlijst) : ToetsActie{};
    case Toets::Escape:
      return in.terugMogelijk ? Actie(ToetsActie::Terug) : ToetsActie{};
    case Toets::Omhoog:
    case Toets::Omlaag:
      // The dialog keys: only with Ctrl.
      if (!in.ctrl || !in.persoon) return {};
      return Actie(in.toets == Toets::Omhoog ? ToetsActie::VorigeInLijst
                                             : ToetsActie::VolgendeInLijst);
    default:
      break;
  }
  const int n = FunctietoetsNummer(in.toets);
  if (n == 0) return {};
  if (plain) {
    if (n == 1) return Actie(ToetsActie::Help);
    // The other function keys get 0 here, and so end at the same return as an unknown parent.
    const uint32_t ouder = n == 2 ? in.vader : n == 3 ? in.moeder : 0;
    if (ouder == 0) return {};
    ToetsActie a = Actie(ToetsActie::Persoon);
    a.persoonId = ouder;
    return a;
  }
  // Shift counts children, also with Ctrl held; Ctrl alone partners.
  const size_t aantal = in.shift ? in.aantalKinderen : in.aantalPartners;
  // n is at least 1 here, so index cannot wrap below zero. Shift+F3 with three children gives
  // index 2; with two children it does nothing.
  if (!in.persoon || static_cast<size_t>(n) > aantal) return {};
  ToetsActie a = Actie(in.shift ? ToetsActie::Kind : ToetsActie::Partner);
  a.index = static_cast<size_t>(n) - 1;
  return a;
}
