/*
 * Feeds chosen inputs to BerekenMenuStaat and compares the enabled, visible, checked and hints
 * values it gives per control name with expectations written out here. Inputs come from GeenBoom,
 * LegeBoom and VoorPersoon, or from a real tree through MaakMenuInvoer, and many tests change a
 * few fields before the calculation. The values are optional: a missing name or an unset field
 * tells the window to keep what it has, which is not the same as false. Toegepast replays a series
 * of results for the test in which that difference carries over from one state to the next.
 */
#include "mainwin/menu_staat.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mainwin/menu_toestanden.h"

namespace {

using namespace menu_toestanden;

// Collects the names whose enabled value is set and true. A control without an enabled value drops
// out just like one set to false, so where "off" and "left alone" must be told apart the tests ask
// Enabled() or Zoek() as well.
std::set<std::string> Ingeschakeld(const MenuStaat& staat) {
  std::set<std::string> namen;
  for (const auto& [naam, c] : staat.controls) {
    if (c.enabled.value_or(false)) namen.insert(naam);
  }
  return namen;
}

// What a tree state alone enables, before any person: exactly these names.
TEST(MenuStaatTest, TreeStatesEnableExactlyTheirItems) {
  // The sets are compared whole, so a control that the state newly enables without a person has to
  // be added to altijd, object or open, or the cases that turn it on fail.
  const std::set<std::string> altijd = {"MenuBestand",
                                        "ActBestandNieuw",
                                        "ActBestandOpen",
                                        "ActBestandGedcomImport",
                                        "ActBestandInstellingen",
                                        "ActBestandAfsluiten",
                                        "MenuTaal",
                                        "MenuHelp"};
  // Opslaan als, Sluiten, Veiligheidskopie, the Stamboom menu, Eigenschappen
  // and Aantekeningen need a tree object; Persoon > Nieuw an open one.
  const std::set<std::string> object = {
      "MitOpslaanAls", "menuBestandSluiten", "ActBestandVeiligheidskopie",
      "MenuVenster",   "Eigenschappen1",     "MenuExtraNotities"};
  const std::set<std::string> open = {"MenuPersoon", "ActPersoonNieuw", "ButNieuwPersoon"};
  // Takes its first set by value, so the shared sets stay as they are and calls can be nested.
  // With 8 names in altijd, 6 in object and 3 in open, the closed tree expects 14 names and the
  // empty open tree 17.
  auto plus = [](std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  // A tree object that is there but not open: it earns the names of object, but not those of open.
  MenuInvoer dicht = LegeBoom();
  dicht.boomOpen = false;
  MenuInvoer leegGewijzigd = LegeBoom();
  leegGewijzigd.gewijzigd = true;
  struct Geval {
    const char* naam;
    MenuInvoer invoer;
    std::set<std::string> aan;
    // The expected idleVerwijderen: true without an open tree, false as soon as one is open, even
    // if it holds nobody.
    bool idleWeg;
  } gevallen[] = {
      {"geen boom", GeenBoom(), altijd, true},
      {"dichte boom", dicht, plus(altijd, object), true},
      {"lege boom", LegeBoom(), plus(plus(altijd, object), open), false},
      // Saving an empty tree waits for a person, whatever the change flag says.
      {"lege boom, gewijzigd", leegGewijzigd, plus(plus(altijd, object), open), false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const MenuStaat staat = BerekenMenuStaat(g.invoer);
    EXPECT_EQ(Ingeschakeld(staat), g.aan);
    // PnlInvisible goes against the two panes: it shows while they are hidden, and the next test
    // expects the reverse for a tree with persons.
    EXPECT_EQ(staat.Visible("PnlInvisible"), true);
    EXPECT_EQ(staat.Visible("PnlLinks"), false);
    EXPECT_EQ(staat.Visible("PnlRechts"), false);
    EXPECT_EQ(staat.Visible("pbStatus"), false);
    EXPECT_TRUE(staat.statusLegen);
    EXPECT_EQ(staat.idleVerwijderen, g.idleWeg);
    // The edit items are off without persons; the focused field decides later.
    EXPECT_EQ(staat.Enabled("ActEditPaste"), false);
    // Person-step rows are off, not forgotten.
    EXPECT_EQ(staat.Enabled("ActPersoonVerwijder"), false);
    EXPECT_EQ(staat.Enabled("ButGotoGezin"), false);
  }
}

// With persons in the tree the edit actions must get no row at all, so applying the state leaves
// them as they were. An explicit value here, true or false, would overwrite that on every
// recalculation. Without persons they do get a row, set to off.
TEST(MenuStaatTest, TreeWithPersonsShowsThePanesAndKeepsTheEditItems) {
  Familie f;
  MenuInvoer in = VoorPersoon(f, Familie::kPieter);
  // Checks the helper's input first: in another tree state the expectations below would not apply.
  EXPECT_EQ(in.Toestand(), BoomToestand::MetPersonen);
  // Set by hand because saving depends on it: with persons in the tree, ActBestandSave is on when
  // this is true and off when it is false.
  in.gewijzigd = true;
  const MenuStaat staat = BerekenMenuStaat(in);
  EXPECT_EQ(staat.Visible("PnlInvisible"), false);
  EXPECT_EQ(staat.Visible("PnlLinks"), true);
  EXPECT_FALSE(staat.statusLegen);
  EXPECT_FALSE(staat.idleVerwijderen);
  EXPECT_EQ(staat.Enabled("ActBestandSave"), true);
  EXPECT_EQ(staat.Enabled("MenuBewerken"), true);
  for (const char* naam : {"ActEditUndo", "ActEditCut", "ActEditPaste", "ActEditCopy",
                           "ActEditDelete", "ActEditSelectAll"}) {
    EXPECT_EQ(staat.Zoek(naam), nullptr) << naam;
  }
}

// The goto items of persons of the family, gathered from their person view.
TEST(MenuStaatTest, GotoItemsFollowTheFamilyOfThePerson) {
  Familie f;
  VoegKinderenToe(f);
  struct Geval {
    const char* naam;
    uint32_t id;
    // The expected values per group of goto items. Having parents is not enough for gezin: the
    // only child has both and still expects false, while Truus, who has siblings, expects true.
    bool vader, moeder, gezin, partner, kind;
  } gevallen[] = {
      {"alleen een moeder", kAlleenMoeder, false, true, false, false, false},
      {"enig kind met ouders", kEnigKind, true, true, false, false, false},
      {"een zus, moeder van Ivo", Familie::kTruus, true, true, true, false, true},
      {"Pieter", Familie::kPieter, true, true, true, true, true},
      {"Jan, zonder ouders", Familie::kJan, false, false, false, true, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const MenuStaat staat = BerekenMenuStaat(VoorPersoon(f, g.id));
    // The button, the menu item and the action lead to the same parent but are separate names in
    // the state, so each must be set; leaving one out would show up here as an unset value.
    for (const char* naam : {"ButGotoVader", "MenuVensterGanaarVader", "ActGotoVader"}) {
      EXPECT_EQ(staat.Enabled(naam), g.vader) << naam;
    }
    for (const char* naam : {"ButGotoMoeder", "MenuVensterGanaarMoeder", "ActGotoMoeder"}) {
      EXPECT_EQ(staat.Enabled(naam), g.moeder) << naam;
    }
    EXPECT_EQ(staat.Enabled("ButGotoGezin"), g.gezin);
    EXPECT_EQ(staat.Enabled("PupGotoGezin2"), g.gezin);
    EXPECT_EQ(staat.Enabled("ButGotoPartner"), g.partner);
    EXPECT_EQ(staat.Enabled("MenuGezinVerwijderenPartner"), g.partner);
    EXPECT_EQ(staat.Enabled("_MARR2"), g.partner);
    // Runs opposite to the partner items: enabled just when there is no partner, as _CHILLESS is
    // just when there is no child. Jan has a partner and a child but no parents, so both are off
    // for him.
    EXPECT_EQ(staat.Enabled("_RELALESS"), !g.partner);
    EXPECT_EQ(staat.Enabled("ButGotoKind"), g.kind);
    EXPECT_EQ(staat.Enabled("_CHILLESS"), !g.kind);
    // One parent is enough. For kAlleenMoeder this is false || true, so the item is on although
    // the father's goto items are off.
    EXPECT_EQ(staat.Enabled("MenuGezinVerwijderenOuder"), g.vader || g.moeder);
    // The submenu that holds the goto items stays on for every case here, also where some of its
    // items are off.
    EXPECT_EQ(staat.Enabled("MenuVensterGanaar"), true);
  }
}

// "Feit wijzigen..." and "Verwijderen" of material follow the tab as well
// as the person's facts and material.
TEST(MenuStaatTest, FactAndMaterialItemsFollowTheTab) {
  Familie f;
  struct Geval {
    const char* naam;
    uint32_t id;
    HoofdPagina pagina;
    // Both need two things at once: feit the tab Feiten and a fact, materiaal the tab Persoon and
    // some material. Pieter has both records, so his rows vary the tab; Tom's rows have the right
    // tab and lack the record.
    bool feit, materiaal;
  } gevallen[] = {
      {"Pieter, tab Persoon", Familie::kPieter, HoofdPagina::Persoon, false, true},
      {"Pieter, tab Feiten", Familie::kPieter, HoofdPagina::Feiten, true, false},
      {"Pieter, andere tab", Familie::kPieter, HoofdPagina::Anders, false, false},
      {"Tom zonder feiten, tab Feiten", Familie::kTom, HoofdPagina::Feiten, false, false},
      {"Tom zonder materiaal, tab Persoon", Familie::kTom, HoofdPagina::Persoon, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const MenuStaat staat = BerekenMenuStaat(VoorPersoon(f, g.id, g.pagina));
    EXPECT_EQ(staat.Enabled("ActPersoonFeitWijzig"), g.feit);
    EXPECT_EQ(staat.Enabled("ActPersoonFeitVerwijder"), g.feit);
    EXPECT_EQ(staat.Enabled("ActPersoonMateriaalVerwijderen"), g.materiaal);
    // Adding stays possible everywhere.
    EXPECT_EQ(staat.Enabled("ActPersoonFeitNieuw"), true);
  }
}

// One input field changed from Pieter's, and what it turns.
TEST(MenuStaatTest, PersonStepReadsEachInput) {
  Familie f;
  const MenuInvoer pieter = VoorPersoon(f, Familie::kPieter);
  struct Geval {
    const char* naam;
    // Changes a copy of Pieter's input. An empty body leaves it alone, so that row states what
    // Pieter himself gives.
    std::function<void(MenuInvoer&)> zet;
    const char* control;
    std::optional<bool> enabled;
    // An empty value is an expectation too: {} means that the state must leave checked unset for
    // this control, not that the check is skipped. "_CHILLESS" in the row "niet kinderloos"
    // expects false instead, so there the mark is actively cleared.
    std::optional<bool> checked;
  } gevallen[] = {
      {"man", [](MenuInvoer&) {}, "Genealogie1", true, {}},
      {"man", [](MenuInvoer&) {}, "Nageslachtvrouwelijkelijn1", false, {}},
      {"vrouw",
       [](MenuInvoer& in) { in.geslacht = kVrouw; },
       "Nageslachtvrouwelijkelijn2",
       true,
       {}},
      {"vrouw", [](MenuInvoer& in) { in.geslacht = kVrouw; }, "GenealogieZUV1", false, {}},
      {"onbekend", [](MenuInvoer& in) { in.geslacht = 2; }, "GenealogieGrafisch1", false, {}},
      {"kinderloos", [](MenuInvoer& in) { in.kinderloos = true; }, "KindNieuw", false, {}},
      {"kinderloos", [](MenuInvoer& in) { in.kinderloos = true; }, "_CHILLESS", false, true},
      {"niet kinderloos", [](MenuInvoer&) {}, "_CHILLESS", false, false},
      {"ongehuwd", [](MenuInvoer& in) { in.ongehuwd = true; }, "RelatieNieuw", false, {}},
      {"ongehuwd zonder partners",
       [](MenuInvoer& in) {
         // Both fields are needed. Pieter has a partner, and _RELALESS is enabled only without
         // one; ongehuwd gives the check mark, partners = 0 makes the box available.
         in.ongehuwd = true;
         in.partners = 0;
       },
       "_RELALESS", true, true},
      {"geen terug", [](MenuInvoer&) {}, "ActGotoVorige", false, {}},
      {"terug", [](MenuInvoer& in) { in.historieTerug = 1; }, "ActGotoVorige", true, {}},
      {"vooruit", [](MenuInvoer& in) { in.historieVooruit = 3; }, "ActGotoVolgende", true, {}},
      {"eerste in de lijst",
       [](MenuInvoer& in) { in.filterIndex = 0; },
       "ActGotoVorigePersoon",
       false,
       {}},
      {"tweede in de lijst",
       [](MenuInvoer& in) { in.filterIndex = 1; },
       "ActGotoVorigePersoon",
       true,
       {}},
      {"laatste in de lijst",
       [](MenuInvoer& in) { in.filterIndex = static_cast<int>(in.aantalGefilterd) - 1; },
       "ActGotoVolgendePersoon",
       false,
       {}},
      {"voorlaatste in de lijst",
       [](MenuInvoer& in) { in.filterIndex = static_cast<int>(in.aantalGefilterd) - 2; },
       "ActGotoVolgendePersoon",
       true,
       {}},
      // While the order is being sorted both neighbours count as there.
      {"plaats nog onbekend",
       [](MenuInvoer& in) { in.filterIndex = kPlaatsOnbekend; },
       "ActGotoVorigePersoon",
       true,
       {}},
      {"plaats nog onbekend",
       [](MenuInvoer& in) { in.filterIndex = kPlaatsOnbekend; },
       "ActGotoVolgendePersoon",
       true,
       {}},
      {"plaats nog onbekend, alleen in de lijst",
       [](MenuInvoer& in) {
         // An unknown place normally turns both neighbours on. A list of one person has no
         // neighbours whatever the place, so the count must win over kPlaatsOnbekend; the next row
         // checks the same for the other direction.
         in.filterIndex = kPlaatsOnbekend;
         in.aantalGefilterd = 1;
       },
       "ActGotoVolgendePersoon",
       false,
       {}},
      {"plaats nog onbekend, alleen in de lijst",
       [](MenuInvoer& in) {
         in.filterIndex = kPlaatsOnbekend;
         in.aantalGefilterd = 1;
       },
       "ActGotoVorigePersoon",
       false,
       {}},
      {"geen referentie",
       [](MenuInvoer& in) { in.referentie = 0; },
       "ActGotoReferentie",
       false,
       {}},
      {"referentie", [](MenuInvoer& in) { in.referentie = 1; }, "ActGotoReferentie", true, {}},
      {"referentie", [](MenuInvoer& in) { in.referentie = 1; }, "ActReferentieOpheffen", true, {}},
      {"uitgesloten van controle",
       [](MenuInvoer& in) { in.uitsluitenControle = true; },
       "MenuPersoonControleer",
       false,
       {}},
      {"gecontroleerd", [](MenuInvoer&) {}, "MenuPersoonControleer", true, {}},
      {"bladwijzer",
       [](MenuInvoer& in) { in.heeftBladwijzer = true; },
       "MenuPersoonMaakTab",
       false,
       {}},
      {"bladwijzer",
       [](MenuInvoer& in) { in.heeftBladwijzer = true; },
       "MenuPersoonVerwijderTab",
       true,
       {}},
      {"geen bladwijzers", [](MenuInvoer&) {}, "Alletabsverwijderen1", false, {}},
      {"bladwijzers",
       [](MenuInvoer& in) { in.aantalBladwijzers = 2; },
       "Alletabsverwijderen1",
       true,
       {}},
      {"uitzoeken 2", [](MenuInvoer& in) { in.uitzoeken[1] = true; }, "_INQUVAR2CAT", true, {}},
      {"uitzoeken 2", [](MenuInvoer& in) { in.uitzoeken[1] = true; }, "_INQUVAR3CAT", false, {}},
      {"eigen kleur", [](MenuInvoer& in) { in.eigenKleur = true; }, "ButKleur", true, {}},
      {"geen eigen kleur", [](MenuInvoer&) {}, "ButKleur", false, {}},
      {"materiaal publiek", [](MenuInvoer& in) { in.materiaalPubliek = true; }, "_PHOTPRIV", true,
       true},
      {"geen materiaal", [](MenuInvoer& in) { in.materiaal = 0; }, "_PHOTPRIV", false, false},
      {"gewijzigd", [](MenuInvoer& in) { in.gewijzigd = true; }, "ActBestandSave", true, {}},
      {"ongewijzigd", [](MenuInvoer& in) { in.gewijzigd = false; }, "ActBestandSave", false, {}},
  };
  for (const Geval& g : gevallen) {
    // The control is part of the trace because case names repeat: "man" and "bladwijzer" each
    // stand for two rows.
    SCOPED_TRACE(std::string(g.naam) + ": " + g.control);
    // A fresh copy for each row, so that a field changed by one case can't leak into the next.
    MenuInvoer in = pieter;
    g.zet(in);
    const MenuStaat staat = BerekenMenuStaat(in);
    EXPECT_EQ(staat.Enabled(g.control), g.enabled);
    EXPECT_EQ(staat.Checked(g.control), g.checked);
  }
}

// The check boxes of the Diversen tab are read from the record, not the window.
TEST(MenuStaatTest, CheckBoxStatesComeFromThePersonRecord) {
  Familie f;
  PersonComplete pc(&f.Boom(), Familie::kPieter, true);
  ASSERT_TRUE(pc.SetVlag("_EXCLVERI", true));
  ASSERT_TRUE(pc.SetVlag("_INQUVAR3", true));
  ASSERT_TRUE(pc.SetVlag("_PERSCOLO", true));
  ASSERT_TRUE(pc.SetVlag("_CHILLESS", true));
  // A second view of the same person, made after the flags were set. The state below then rests on
  // what SetVlag stored in the tree, not on values held by pc.
  PersonComplete opnieuw(&f.Boom(), Familie::kPieter, true);
  const MenuStaat staat = BerekenMenuStaat(MaakMenuInvoer(&f.Boom(), &opnieuw, {}));
  EXPECT_EQ(staat.Enabled("MenuPersoonControleer"), false);
  EXPECT_EQ(staat.Enabled("_INQUVAR3CAT"), true);
  EXPECT_EQ(staat.Enabled("_INQUVAR1CAT"), false);
  EXPECT_EQ(staat.Enabled("ButKleur"), true);
  // The mark shows as checked although Pieter has children. It also switches off adding a child,
  // which is why Zoon1 is expected off below, just as kinderloos does with KindNieuw in the table
  // above.
  EXPECT_EQ(staat.Checked("_CHILLESS"), true);
  EXPECT_EQ(staat.Enabled("Zoon1"), false);
}

TEST(MenuStaatTest, SwitchedOffMatchingHidesItsItems) {
  Familie f;
  struct Geval {
    uint8_t status;
    int32_t aantal;
    // zichtbaar follows the status alone, zoekresultaat the count alone. Status kOnlineMatchUit
    // with 4 results is therefore hidden yet enabled, and kOnlineMatchActief with 0 is visible yet
    // disabled. A count of -1 enables as well, so the rule is "not zero" and not "more than zero".
    bool zichtbaar, zoekresultaat;
  } gevallen[] = {
      {kOnlineMatchUit, 0, false, false},      {kOnlineMatchUit, 4, false, true},
      {kOnlineMatchActief, 0, true, false},    {kOnlineMatchActief, 4, true, true},
      {kOnlineMatchGepauzeerd, 1, true, true}, {kOnlineMatchTokenGeweigerd, -1, true, true},
  };
  for (const Geval& g : gevallen) {
    // The cast prints the status as a number; a uint8_t sent to a stream comes out as a character.
    SCOPED_TRACE(testing::Message() << "status " << int(g.status) << ", aantal " << g.aantal);
    MenuInvoer in = VoorPersoon(f, Familie::kPieter);
    in.onlineMatchStatus = g.status;
    in.matchAantal = g.aantal;
    const MenuStaat staat = BerekenMenuStaat(in);
    EXPECT_EQ(staat.Visible("MenuPersoonOnlineZoekresultaat"), g.zichtbaar);
    EXPECT_EQ(staat.Visible("MitPrivacyFilterMH"), g.zichtbaar);
    EXPECT_EQ(staat.Enabled("MenuPersoonOnlineZoekresultaat"), g.zoekresultaat);
  }
  // Without persons the privacy item's visibility is left alone.
  MenuInvoer leeg = LegeBoom();
  leeg.onlineMatchStatus = kOnlineMatchUit;
  EXPECT_EQ(BerekenMenuStaat(leeg).Visible("MitPrivacyFilterMH"), std::nullopt);
  // Unlike the privacy item, this one gets an explicit value without persons too, so the two are
  // not always set together.
  EXPECT_EQ(BerekenMenuStaat(leeg).Visible("MenuPersoonOnlineZoekresultaat"), false);
}

// The states of the window's controls after a series of calls: each call
// changes only what it sets.
class Toegepast {
 public:
  // Takes over enabled values that are set and nothing else. A name that is missing from a later
  // state keeps the value of an earlier one, so a control that a state fails to switch off stays
  // on here.
  void Pas(const MenuStaat& staat) {
    for (const auto& [naam, c] : staat.controls) {
      if (c.enabled) enabled_[naam] = *c.enabled;
    }
  }
  // A name that no call has set yet reads as true. A control that the states never mention thus
  // fails the steps that expect it off, instead of passing unnoticed.
  bool Enabled(const std::string& naam) const {
    auto it = enabled_.find(naam);
    return it == enabled_.end() || it->second;  // enabled as built
  }

 private:
  std::map<std::string, bool> enabled_;
};

// F2 and F3 reach ActGotoVader / ActGotoMoeder and the "Ga naar" items; after
// a close and a new open they work again, and while closed nothing takes them.
TEST(MenuStaatTest, F2AndF3ComeBackAfterCloseAndOpen) {
  Familie f;
  const MenuInvoer pieter = VoorPersoon(f, Familie::kPieter);
  const std::vector<std::pair<const char*, MenuInvoer>> stappen = {
      {"geopend", pieter},           {"gesloten", GeenBoom()}, {"leeg", LegeBoom()},
      {"weer gesloten", GeenBoom()}, {"weer geopend", pieter},
  };
  // One value per step. If the state for "gesloten" left a row out, the true of "geopend" would
  // remain and fail at index 1; if the last state left it out, the false of the earlier steps
  // would remain and fail at index 4.
  const std::vector<bool> verwacht = {true, false, false, false, true};
  Toegepast venster;
  for (size_t i = 0; i < stappen.size(); ++i) {
    SCOPED_TRACE(stappen[i].first);
    venster.Pas(BerekenMenuStaat(stappen[i].second));
    for (const char* naam : {"ActGotoVader", "ActGotoMoeder", "MenuVensterGanaarVader",
                             "MenuVensterGanaarMoeder", "ButGotoVader", "ButGotoMoeder"}) {
      EXPECT_EQ(venster.Enabled(naam), verwacht[i]) << naam;
    }
  }
}

// A tree with persons but no current view: nothing that needs a person is on.
TEST(MenuStaatTest, NoCurrentPersonLeavesPersonItemsOff) {
  Familie f;
  MenuInvoer in = VoorPersoon(f, Familie::kPieter);
  // Only persoon is cleared; Pieter's parents and children are still counted in the input. Those
  // counts alone must not enable anything.
  in.persoon = false;
  const MenuStaat staat = BerekenMenuStaat(in);
  for (const char* naam : {"ActPersoonVerwijder", "ActGotoVader", "ButGotoKind",
                           "MenuVensterGanaar", "MenuPersoonOnlineZoekresultaat"}) {
    EXPECT_EQ(staat.Enabled(naam), false) << naam;
  }
  // Needs persons in the tree but no current one; in the tree states without persons it is not
  // among the enabled names.
  EXPECT_EQ(staat.Enabled("ActVensterPersonenlijst"), true);
  // No row at all, so applying this state leaves the check box as it is.
  EXPECT_EQ(staat.Zoek("_CHILLESS"), nullptr);
}

// MaakMenuInvoer draws on three sources, each given values here that can be recognised: the tree
// with its header and index, the person view, and the window's own fields. The second half sends
// the result through BerekenMenuStaat to see that those fields reach the controls.
TEST(MenuStaatTest, BuilderReadsTheTreeAndTheWindow) {
  Familie f;
  f.Boom().Header().referencePersonId = Familie::kTom;
  PersonComplete pc(&f.Boom(), Familie::kPieter, true);
  VensterInvoer venster;
  venster.historieTerug = 2;
  venster.aantalBladwijzers = 1;
  venster.heeftBladwijzer = true;
  venster.pagina = HoofdPagina::Feiten;
  venster.hintsZichtbaar = true;
  venster.monitorLog = true;
  const MenuInvoer in = MaakMenuInvoer(&f.Boom(), &pc, venster);
  EXPECT_EQ(in.Toestand(), BoomToestand::MetPersonen);
  EXPECT_EQ(in.referentie, Familie::kTom);
  EXPECT_EQ(in.aantalPersonen, f.Index().Alle().size());
  EXPECT_EQ(in.aantalGefilterd, f.Index().Zichtbaar().size());
  EXPECT_EQ(in.filterIndex, f.Index().GetFilterIndex(pc.persoon));
  // The goto fields are counts, not ids. gotoGezin includes the person himself, so a count of 1
  // there means no siblings, and there is nobody else to go to.
  EXPECT_EQ(in.gotoVader, 1u);
  EXPECT_EQ(in.gotoMoeder, 1u);
  EXPECT_EQ(in.gotoGezin, 3u);  // Pieter, Willem and Greet
  EXPECT_EQ(in.materiaal, 2u);
  const MenuStaat staat = BerekenMenuStaat(in);
  EXPECT_EQ(staat.Zoek("dckPartner")->hints, true);
  EXPECT_EQ(staat.Visible("MitMyHeritageMonitor"), true);
  EXPECT_EQ(staat.Enabled("MenuPersoonVerwijderTab"), true);
  EXPECT_EQ(staat.Enabled("ActGotoVorige"), true);

  // A closed tree object counts as no tree; a null tree too.
  f.Boom().SetOpen(false);
  EXPECT_EQ(MaakMenuInvoer(&f.Boom(), nullptr, {}).Toestand(), BoomToestand::Geen);
  EXPECT_FALSE(MaakMenuInvoer(nullptr, nullptr, {}).boomObject);
  f.Boom().SetOpen(true);
}

}  // namespace
