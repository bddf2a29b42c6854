// The keyboard table of the main window, and its agreement with the keys of
// the command table: a key an enabled command takes acts once, through that
// command.
#include "mainwin/navigatie_toetsen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwin/menu_tabel.h"
#include "records/codes.h"

namespace {

// A person with a partner of a real relation, two children and both
// parents; the back command enabled; the focus in a grid; all ten pages with
// the diagnostics pages hidden.
ToetsInvoer Basis() {
  ToetsInvoer in;
  in.paginaAantal = 10;
  in.verborgenPaginas = (1u << 8) | (1u << 9);
  in.persoon = true;
  in.aantalPartners = 1;
  in.huidigeRelatieVorm = kHuwelijk;
  in.aantalKinderen = 2;
  in.vader = 1;
  in.moeder = 2;
  in.terugMogelijk = true;
  return in;
}

struct Geval {
  const char* naam;
  Toets toets;
  bool shift, ctrl;
  void (*zet)(ToetsInvoer&);
  ToetsActie::Soort soort;
  int waarde = 0;  // the page, the child or partner index, the person id
};

void Niks(ToetsInvoer&) {}
void GeenPartner(ToetsInvoer& in) {
  in.aantalPartners = 0;
  in.huidigeRelatieVorm = -1;
}
void GeenRelatie(ToetsInvoer& in) { in.huidigeRelatieVorm = kGeenRelatie; }
void OpGeboorte(ToetsInvoer& in) { in.pagina = 1; }
void OpGeboorteZonderPartner(ToetsInvoer& in) {
  GeenPartner(in);
  in.pagina = 1;
}
void OpOverlijden(ToetsInvoer& in) { in.pagina = 3; }
void AlleZichtbaar(ToetsInvoer& in) { in.verborgenPaginas = 0; }
void OpLaatsteRonde(ToetsInvoer& in) { in.pagina = 7; }
void GeenHistorie(ToetsInvoer& in) { in.terugMogelijk = false; }
void InTekstveld(ToetsInvoer& in) { in.focusInTekstveld = true; }
void GeenOuders(ToetsInvoer& in) { in.vader = in.moeder = 0; }
void TweePartners(ToetsInvoer& in) { in.aantalPartners = 2; }
void GeenPersoon(ToetsInvoer& in) {
  in.persoon = false;
  in.aantalPartners = in.aantalKinderen = 0;
}

TEST(NavigatieToetsen, TheTable) {
  using S = ToetsActie;
  const Geval gevallen[] = {
      // Ctrl+Tab cycles the pages but the last, passing "Huwelijk" over for a
      // person without a partner or with "Geen relatie", and hidden pages.
      {"Ctrl+Tab with a partner", Toets::Tab, false, true, OpGeboorte, S::Pagina, 2},
      {"Ctrl+Tab without partners skips Huwelijk", Toets::Tab, false, true, OpGeboorteZonderPartner,
       S::Pagina, 3},
      {"Ctrl+Tab from Persoon without partners", Toets::Tab, false, true, GeenPartner, S::Pagina,
       1},
      {"Ctrl+Tab with Geen relatie skips Huwelijk", Toets::Tab, false, true,
       [](ToetsInvoer& in) {
         GeenRelatie(in);
         in.pagina = 1;
       },
       S::Pagina, 3},
      {"Ctrl+Shift+Tab back over Huwelijk", Toets::Tab, true, true,
       [](ToetsInvoer& in) {
         GeenPartner(in);
         OpOverlijden(in);
       },
       S::Pagina, 1},
      {"Ctrl+Shift+Tab from the first page: count - 2", Toets::Tab, true, true, AlleZichtbaar,
       S::Pagina, 8},
      {"Ctrl+Shift+Tab from the first page, DEBUG hidden", Toets::Tab, true, true, Niks, S::Pagina,
       7},
      {"Ctrl+Tab after the last visible page: the first", Toets::Tab, false, true, OpLaatsteRonde,
       S::Pagina, 0},
      {"plain Tab is the focus's", Toets::Tab, false, false, Niks, S::Niets},
      // F2 and F3, and Shift or Ctrl with F1 to F10.
      {"F2 the father", Toets::F2, false, false, Niks, S::Persoon, 1},
      {"F3 the mother", Toets::F3, false, false, Niks, S::Persoon, 2},
      {"F2 without a father", Toets::F2, false, false, GeenOuders, S::Niets},
      {"Shift+F1 the first child", Toets::F1, true, false, Niks, S::Kind, 0},
      {"Shift+F2 the second child", Toets::F2, true, false, Niks, S::Kind, 1},
      {"Shift+F3 with two children", Toets::F3, true, false, Niks, S::Niets},
      {"Ctrl+Shift+F2 counts children", Toets::F2, true, true, Niks, S::Kind, 1},
      {"Ctrl+F1 the first partner", Toets::F1, false, true, Niks, S::Partner, 0},
      {"Ctrl+F1 without partners", Toets::F1, false, true, GeenPartner, S::Niets},
      {"Ctrl+F2 the second of two partners", Toets::F2, false, true, TweePartners, S::Partner, 1},
      {"Ctrl+F2 with one partner", Toets::F2, false, true, Niks, S::Niets},
      {"Shift+F10 without a person", Toets::F10, true, false, GeenPersoon, S::Niets},
      // Escape, with any modifier, when the back command is enabled.
      {"Escape goes back", Toets::Escape, false, false, Niks, S::Terug},
      {"Shift+Escape goes back", Toets::Escape, true, false, Niks, S::Terug},
      {"Escape with no history", Toets::Escape, false, false, GeenHistorie, S::Niets},
      // The plain keys.
      {"F1 context help", Toets::F1, false, false, Niks, S::Help},
      {"F9 the window list", Toets::F9, false, false, Niks, S::Vensterlijst},
      {"F12 prints", Toets::F12, false, false, Niks, S::Afdrukken},
      {"Shift+F12", Toets::F12, true, false, Niks, S::Niets},
      {"F11 is the command table's", Toets::F11, false, false, Niks, S::Niets},
      {"Left outside a text field", Toets::Links, false, false, Niks, S::MateriaalVorige},
      {"Right outside a text field", Toets::Rechts, false, false, Niks, S::MateriaalVolgende},
      {"Left in a text field moves the caret", Toets::Links, false, false, InTekstveld, S::Niets},
      {"Shift+Left", Toets::Links, true, false, Niks, S::Niets},
      {"Ctrl+G the sex", Toets::G, false, true, Niks, S::Geslacht},
      {"G alone", Toets::G, false, false, Niks, S::Niets},
      // The dialog keys.
      {"Ctrl+Up", Toets::Omhoog, false, true, Niks, S::VorigeInLijst},
      {"Ctrl+Down", Toets::Omlaag, false, true, Niks, S::VolgendeInLijst},
      {"Up alone", Toets::Omhoog, false, false, Niks, S::Niets},
      {"Ctrl+Down without a person", Toets::Omlaag, false, true, GeenPersoon, S::Niets},
  };
  for (const Geval& g : gevallen) {
    ToetsInvoer in = Basis();
    g.zet(in);
    in.toets = g.toets;
    in.shift = g.shift;
    in.ctrl = g.ctrl;
    const ToetsActie a = BepaalToetsActie(in);
    EXPECT_EQ(a.soort, g.soort) << g.naam;
    if (a.soort != g.soort) continue;
    switch (a.soort) {
      case S::Pagina:
        EXPECT_EQ(a.pagina, g.waarde) << g.naam;
        break;
      case S::Kind:
      case S::Partner:
        EXPECT_EQ(a.index, static_cast<size_t>(g.waarde)) << g.naam;
        break;
      case S::Persoon:
        EXPECT_EQ(a.persoonId, static_cast<uint32_t>(g.waarde)) << g.naam;
        break;
      default:
        break;
    }
  }
}

TEST(NavigatieToetsen, PageCycleStaysPutWhenNothingElseIsShown) {
  // Only the first page visible: Ctrl+Tab has nowhere to go.
  EXPECT_EQ(VolgendePagina(0, 10, false, 0x3FEu), 0);
  EXPECT_EQ(VolgendePagina(0, 10, true, 0x3FEu), 0);
  EXPECT_EQ(VolgendePagina(0, 1, false, 0), 0);
}

TEST(NavigatieToetsen, ShortcutTextsMeetTheCommandTable) {
  EXPECT_EQ(NormaliseerSneltoets("Shift+Ctrl+Tab"), ToetsTekst(Toets::Tab, true, true, false));
  EXPECT_EQ(NormaliseerSneltoets("Ctrl+Alt+T"), "Alt+Ctrl+T");
  EXPECT_EQ(NormaliseerSneltoets("Ctrl++"), "Ctrl++");
  EXPECT_EQ(ToetsTekst(Toets::Overig, true, false, false), "");
  // The keys of the window that the command table also gives.
  const std::set<std::string> alle = BezetteToetsen([](const MenuRegel&) { return true; });
  for (const char* toets : {"F1", "F2", "F3", "F9", "F11", "Ctrl+Up", "Ctrl+Down", "Left", "Right",
                            "Alt+F1", "Alt+Ctrl+T"}) {
    EXPECT_TRUE(alle.count(toets)) << toets;
  }
  EXPECT_TRUE(BezetteToetsen([](const MenuRegel&) { return false; }).empty());
}

// Every key, with every combination of Shift, Ctrl and Alt: where an
// enabled command of the table takes the key the table does nothing, and
// with those commands disabled it acts as without them.
TEST(NavigatieToetsen, AKeyAnEnabledCommandTakesActsOnce) {
  const std::set<std::string> aan = BezetteToetsen([](const MenuRegel&) { return true; });
  // As the window asks: an item bound to an action is enabled with it.
  const std::set<std::string> uit = BezetteToetsen([](const MenuRegel& r) {
    const std::string_view commando = r.actie.empty() ? r.naam : r.actie;
    return commando != "MenuVensterGanaarVader" && commando != "ActGotoVorigePersoon";
  });
  int genomen = 0;
  for (int t = static_cast<int>(Toets::Links); t <= static_cast<int>(Toets::F12); ++t) {
    for (int mods = 0; mods < 8; ++mods) {
      ToetsInvoer in = Basis();
      in.toets = static_cast<Toets>(t);
      in.shift = mods & 1;
      in.ctrl = mods & 2;
      in.alt = mods & 4;
      const std::string tekst = ToetsTekst(in.toets, in.shift, in.ctrl, in.alt);
      const ToetsActie vrij = BepaalToetsActie(in);
      in.bezet = &aan;
      const ToetsActie bezet = BepaalToetsActie(in);
      if (aan.count(tekst)) {
        EXPECT_EQ(bezet.soort, ToetsActie::Niets) << tekst;
        genomen += vrij.soort != ToetsActie::Niets;
      } else {
        EXPECT_EQ(bezet.soort, vrij.soort) << tekst;
      }
      in.bezet = &uit;
      if (!uit.count(tekst)) {
        EXPECT_EQ(BepaalToetsActie(in).soort, vrij.soort) << tekst;
      }
    }
  }
  // F1, F2, F3, F9, Left, Right, Ctrl+Up and Ctrl+Down at least.
  EXPECT_GE(genomen, 8);

  // With "Vader" of the "Ga naar" menu disabled, F2 is the window's again.
  ToetsInvoer in = Basis();
  in.toets = Toets::F2;
  in.bezet = &uit;
  EXPECT_EQ(BepaalToetsActie(in).soort, ToetsActie::Persoon);
  in.toets = Toets::Omhoog;
  in.ctrl = true;
  EXPECT_EQ(BepaalToetsActie(in).soort, ToetsActie::VorigeInLijst);
}

}  // namespace
