// No key may reach two enabled commands at once: Qt fires neither then. An
// item bound to an action is the same command as that action.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mainwin/menu_staat.h"
#include "mainwin/menu_tabel.h"
#include "mainwin/menu_toestanden.h"

namespace {

using namespace menu_toestanden;

// "Shift+Ctrl+V" and "Ctrl+Shift+V" are one key.
std::string Toets(std::string_view tekst) {
  std::vector<std::string> delen;
  std::string deel;
  for (char c : tekst) {
    if (c == '+' && !deel.empty()) {
      delen.push_back(deel);
      deel.clear();
    } else {
      deel += c;
    }
  }
  std::string toets = deel;
  std::sort(delen.begin(), delen.end());
  std::string uit;
  for (const std::string& d : delen) uit += d + "+";
  return uit + toets;
}

std::string Commando(const MenuRegel& r) { return std::string(r.actie.empty() ? r.naam : r.actie); }

// The enabled and visible state of every command as the window holds it.
class Commandos {
 public:
  Commandos() {
    for (const MenuRegel& r : MenuTabel()) {
      if (r.soort != MenuSoort::Actie && r.soort != MenuSoort::Item) continue;
      if (r.soort == MenuSoort::Item && !r.actie.empty()) continue;  // the action's state
      aan_[std::string(r.naam)] = !r.uitgeschakeld;
      zichtbaar_[std::string(r.naam)] = !r.verborgen;
    }
  }
  void Pas(const MenuStaat& staat) {
    for (const auto& [naam, c] : staat.controls) {
      const MenuRegel* r = ZoekMenuRegel(naam);
      if (r == nullptr || (r->soort != MenuSoort::Actie && r->soort != MenuSoort::Item)) continue;
      if (c.enabled) aan_[Commando(*r)] = *c.enabled;
      if (c.visible) zichtbaar_[Commando(*r)] = *c.visible;
    }
  }
  // Keys that reach more than one enabled, visible command, with them.
  std::string Dubbel() const {
    std::map<std::string, std::set<std::string>> perToets;
    for (const MenuRegel& r : MenuTabel()) {
      if (!HoudtSneltoets(r)) continue;
      // A popup's key only shows; nothing reaches a popup that is not open.
      if (r.soort == MenuSoort::Item && !InHoofdmenu(r)) continue;
      const std::string cmd = Commando(r);
      if (aan_.at(cmd) && zichtbaar_.at(cmd)) perToets[Toets(r.sneltoets)].insert(cmd);
    }
    std::ostringstream uit;
    for (const auto& [toets, cmds] : perToets) {
      if (cmds.size() < 2) continue;
      uit << toets << ":";
      for (const std::string& c : cmds) uit << " " << c;
      uit << "\n";
    }
    return uit.str();
  }

 private:
  std::map<std::string, bool> aan_;
  std::map<std::string, bool> zichtbaar_;
};

TEST(MenuSneltoetsTest, NoKeyReachesTwoEnabledCommandsInAnyState) {
  Familie f;
  VoegKinderenToe(f);
  const std::vector<Toestand> toestanden = AlleToestanden(f);
  EXPECT_EQ(Commandos().Dubbel(), "") << "as built";
  for (const Toestand& t : toestanden) {
    Commandos c;
    c.Pas(BerekenMenuStaat(t.invoer));
    EXPECT_EQ(c.Dubbel(), "") << t.naam;
  }
  // One after the other, as the window lives through them, and back again.
  Commandos venster;
  for (int ronde = 0; ronde < 2; ++ronde) {
    for (const Toestand& t : toestanden) {
      venster.Pas(BerekenMenuStaat(t.invoer));
      EXPECT_EQ(venster.Dubbel(), "") << t.naam << ", round " << ronde;
    }
  }
}

// The state table names only controls that exist: a misspelt name in it
// would silently leave the real control as it is.
TEST(MenuSneltoetsTest, EveryMenuNameOfTheStateIsInTheTable) {
  Familie f;
  VoegKinderenToe(f);
  std::set<std::string> onbekend;
  for (const Toestand& t : AlleToestanden(f)) {
    for (const auto& [naam, c] : BerekenMenuStaat(t.invoer).controls) {
      // Toolbar buttons, panels, data controls, docks and the group button
      // of the person panel are widgets.
      const bool widget = naam == "MitPersoonGroep" || naam.starts_with("But") ||
                          naam.starts_with("Pnl") || naam.starts_with("pb") ||
                          naam.starts_with("dck") || naam.starts_with("_INQUVAR") ||
                          naam == "_PHOTPRIV";
      if (!widget && ZoekMenuRegel(naam) == nullptr) onbekend.insert(naam);
    }
  }
  EXPECT_EQ(onbekend, std::set<std::string>{});
}

// An item bound to an action shows the action's state: the state must not
// give the two different values, or the window would show whichever came last.
TEST(MenuSneltoetsTest, BoundItemsAndTheirActionsAgree) {
  Familie f;
  VoegKinderenToe(f);
  for (const Toestand& t : AlleToestanden(f)) {
    std::map<std::string, std::pair<std::string, bool>> gezet;  // command: name, enabled
    std::string strijd;
    for (const auto& [naam, c] : BerekenMenuStaat(t.invoer).controls) {
      const MenuRegel* r = ZoekMenuRegel(naam);
      if (r == nullptr || !c.enabled) continue;
      const auto [it, nieuw] = gezet.try_emplace(Commando(*r), naam, *c.enabled);
      if (!nieuw && it->second.second != *c.enabled) strijd += it->second.first + "/" + naam + " ";
    }
    EXPECT_EQ(strijd, "") << t.naam;
  }
}

}  // namespace
