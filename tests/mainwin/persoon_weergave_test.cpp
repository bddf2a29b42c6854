// What the main window shows of its current person, on the family fixture
// without widgets: caption, person panel, tab captions and markers, the
// Huwelijk sub-pages, status texts, selection colours and goto menus; and
// that looking at persons leaves the tree unchanged.
#include "mainwin/persoon_weergave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/test_omgeving.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/koppeling.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

class PersoonWeergaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
    SetDatumScheidingsteken("-");
    SelectieKleur = 0xE8E8E8;
    HuwelijkTabVerlaten = false;
    GetoondeGroep = 0;
    OnthoudenPaneelRijen.reset();
  }
  void TearDown() override {
    SetDatumScheidingsteken("");
    Configuratie = CONFIGURATIE_REC{};
  }
  VOORKEUR_REC& V() { return Configuratie.Voorkeur; }

  Familie f;
};

// --- Caption ----------------------------------------------------------------

TEST_F(PersoonWeergaveTest, CaptionNamesFolderTreeCountAndPersonWithTheAncestorMark) {
  Stamboom& boom = f.Boom();
  // Jan van Dijk (19), father of the reference person (20); the tree grows
  // to 1234 persons.
  PERSOON_REC jan = f.Persoon(19, "Jan", "Dijk", kMan);
  jan.persoon.prefix = f.Tekst(kPoolVoorvoegsel, "van");
  f.VoegToe(jan);
  f.VoegToe(f.Persoon(20, "Kees", "Dijk", kMan));
  f.Koppel(20, 19, kOuder, 0);
  for (uint32_t id = 21; boom.Personen().Alle().size() < 1234; ++id) {
    f.VoegToe(f.Persoon(id, "Vul", "Persoon", kVrouw));
  }
  boom.SetPaden("D:\\Stambomen\\", "Familie", ".hrdf");
  boom.Header().referencePersonId = 20;
  ASSERT_TRUE(boom.SetKwartierNummers(boom.Personen().GetPersoon(20), -1));

  PersonComplete vader(&boom, 19, true);
  EXPECT_EQ(VensterTitel(boom, vader), "D:\\Stambomen\\Familie (1234 personen) - Jan van Dijk [2]");
  PersonComplete referentie(&boom, 20, true);
  EXPECT_EQ(VensterTitel(boom, referentie),
            "D:\\Stambomen\\Familie (1234 personen) - Kees Dijk [1]");
  // Without a prefix one blank; without given names the person part
  // begins with a blank.
  PersonComplete tom(&boom, Familie::kTom, true);
  EXPECT_EQ(VensterTitel(boom, tom), "D:\\Stambomen\\Familie (1234 personen) - Tom Smit");
  PersonComplete levenloos(&boom, Familie::kLevenloos, true);
  EXPECT_EQ(VensterTitel(boom, levenloos), "D:\\Stambomen\\Familie (1234 personen) -  Smit");
}

TEST_F(PersoonWeergaveTest, TheAncestorMarkFollowsTheNumber) {
  Stamboom& boom = f.Boom();
  boom.SetPaden("/s/", "F", ".hrdf");
  const size_t n = boom.Personen().Alle().size();
  const std::string kop = "/s/F (" + std::to_string(n) + " personen) - Tom Smit";
  struct Geval {
    int64_t nummer;
    uint32_t referentie;
    const char* merk;
  };
  const Geval gevallen[] = {
      {-1, 0, " [1]"},
      {-3, 0, " [3]"},
      {-1073741824, 0, " [1073741824]"},
      {-1073741823, 0, " [...]"},
      {0, Familie::kTom, " [1]"},  // the reference person before any numbering
      {5, Familie::kTom, " [1]"},
      {0, Familie::kLisa, ""},
      {2, 0, ""},  // a descendant's generation is no mark
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.nummer);
    PersonComplete tom(&boom, Familie::kTom, true);
    tom.persoon.kwartiernummer = g.nummer;
    boom.Header().referencePersonId = g.referentie;
    EXPECT_EQ(VensterTitel(boom, tom), kop + g.merk);
  }
}

// --- Person panel -------------------------------------------------------------

TEST_F(PersoonWeergaveTest, BaptismAndBurialRowsShowOnlyWithoutTheMainDate) {
  PersonComplete willem(&f.Boom(), Familie::kWillem, true);  // baptised, no birth date
  PersonComplete greet(&f.Boom(), Familie::kGreet, true);    // buried, no death date
  PersonComplete tom(&f.Boom(), Familie::kTom, true);
  V().DtbVast = 0;
  EXPECT_EQ(BerekenPaneelRijen(&willem, V()), (PaneelRijen{true, false}));
  EXPECT_EQ(BerekenPaneelRijen(&greet, V()), (PaneelRijen{false, true}));
  EXPECT_EQ(BerekenPaneelRijen(&tom, V()), (PaneelRijen{false, false}));
  EXPECT_EQ(BerekenPaneelRijen(nullptr, V()), (PaneelRijen{false, false}));

  // The first layout always happens; the same rows again change nothing;
  // a birth date entered hides the baptism row at the next refresh.
  EXPECT_TRUE(PaneelRijenVeranderd(BerekenPaneelRijen(&willem, V())));
  EXPECT_FALSE(PaneelRijenVeranderd(BerekenPaneelRijen(&willem, V())));
  willem.persoon.persoon.birthDate = D(1927, 1, 2);
  EXPECT_EQ(BerekenPaneelRijen(&willem, V()), (PaneelRijen{false, false}));
  EXPECT_TRUE(PaneelRijenVeranderd(BerekenPaneelRijen(&willem, V())));
  // A baptism place alone shows the row too.
  willem.persoon.persoon.birthDate = 0;
  willem.persoon.persoon.baptismDate = 0;
  willem.persoon.persoon.baptismPlace = f.Tekst(kPoolPlaats, "Kampen");
  EXPECT_TRUE(BerekenPaneelRijen(&willem, V()).doop);

  // The setting shows both rows always, even without a person.
  V().DtbVast = 1;
  EXPECT_EQ(BerekenPaneelRijen(&tom, V()), (PaneelRijen{true, true}));
  EXPECT_EQ(BerekenPaneelRijen(nullptr, V()), (PaneelRijen{true, true}));
}

TEST_F(PersoonWeergaveTest, BurialLabelsFollowTheBurialKind) {
  PersonComplete tom(&f.Boom(), Familie::kTom, true);
  const std::string dubbel = " (Dubbelklik om tabblad Overlijden te openen)";
  struct Geval {
    uint8_t soort;
    BegrafenisLabels labels;
  };
  const Geval gevallen[] = {
      {0, {"Gecremeerd" + dubbel, "Datum crematie", "Crm", "Plaats crematie", "Crematie"}},
      {1, {"Begraven" + dubbel, "Datum begrafenis", "Bgr", "Plaats begrafenis", "Begrafenis"}},
      {2,
       {"Ter beschikking gesteld aan de medische wetenschap" + dubbel,
        "Datum ter beschikking stelling aan de medische wetenschap", "Wtn",
        "Plaats ter beschikking stelling", "Wetenschap"}},
      {3, {"Vermist" + dubbel, "Datum vermist", "Vrm", "Plaats vermist", "Vermist"}},
      {4, {"Onbekend" + dubbel, "Datum", "Onb", "Plaats", "Onbekend"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.soort));
    tom.persoon.persoon.burialKind = g.soort;
    const auto labels = BerekenBegrafenisLabels(&tom);
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(labels->hintLabel, g.labels.hintLabel);
    EXPECT_EQ(labels->hintDatum, g.labels.hintDatum);
    EXPECT_EQ(labels->captionLabel, g.labels.captionLabel);
    EXPECT_EQ(labels->hintPlaats, g.labels.hintPlaats);
    EXPECT_EQ(labels->captionTab, g.labels.captionTab);
  }
  // A kind outside the table leaves the labels alone; without a person the
  // labels are those of a burial, without the double-click remark.
  tom.persoon.persoon.burialKind = 7;
  EXPECT_FALSE(BerekenBegrafenisLabels(&tom).has_value());
  const auto geen = BerekenBegrafenisLabels(nullptr);
  ASSERT_TRUE(geen.has_value());
  EXPECT_EQ(geen->hintLabel, "Begraven");
  EXPECT_EQ(geen->captionLabel, "Bgr");
}

TEST_F(PersoonWeergaveTest, ChildrenCaptionCountsOrSaysChildless) {
  PersonComplete jan(&f.Boom(), Familie::kJan, true);
  EXPECT_EQ(KinderenTitel(jan), "Kinderen (3)");
  PersonComplete tom(&f.Boom(), Familie::kTom, true);
  EXPECT_EQ(KinderenTitel(tom), "Kinderen");
  ASSERT_TRUE(tom.SetVlag("_CHILLESS", true));
  EXPECT_EQ(KinderenTitel(tom), "Kinderloos");
}

// --- Goto menus ---------------------------------------------------------------

std::vector<int> Tags(const std::vector<GotoItem>& items) {
  std::vector<int> tags;
  for (const GotoItem& i : items) tags.push_back(i.tag);
  return tags;
}

TEST_F(PersoonWeergaveTest, GotoMenusFilterBySexAndKeepTheirListPositions) {
  Stamboom& boom = f.Boom();
  PersonComplete daan(&boom, Familie::kDaan, true);  // Pieter, and Sophie by adoption
  ASSERT_EQ(daan.ouders.size(), 2u);
  const auto vader = GotoMenuItems(boom, daan.persoon, daan.ouders, 2, 1);
  const auto moeder = GotoMenuItems(boom, daan.persoon, daan.ouders, 2, 0);
  ASSERT_EQ(vader.size(), 1u);
  ASSERT_EQ(moeder.size(), 1u);
  EXPECT_EQ(vader[0].caption, boom.GetPersoonSamenvatting(daan.ouders[0].persoon, false));
  EXPECT_EQ(vader[0].tag, 0);
  // The adoptive mother: the mark, then the summary; Tag her place in the
  // whole list.
  EXPECT_EQ(moeder[0].caption,
            "[adoptie] " + boom.GetPersoonSamenvatting(daan.ouders[1].persoon, false));
  EXPECT_EQ(moeder[0].tag, 1);

  // A parent without a recorded sex is in neither menu; the counts that the
  // menu state reads agree.
  daan.ouders[0].persoon.persoon.sex = kGeslachtOnbekend;
  EXPECT_TRUE(GotoMenuItems(boom, daan.persoon, daan.ouders, 2, 1).empty());
  EXPECT_EQ(GotoMenuAantal(daan.ouders, 1), 0u);
  EXPECT_EQ(GotoMenuAantal(daan.ouders, 0), 1u);
  EXPECT_EQ(GotoMenuAantal(daan.ouders, 2), 2u);

  // The family holds the person itself; every entry with its position.
  PersonComplete tom(&boom, Familie::kTom, true);
  const auto gezin = GotoMenuItems(boom, tom.persoon, tom.gezin, 6, 2);
  ASSERT_EQ(gezin.size(), tom.gezin.size());
  std::vector<int> verwacht(tom.gezin.size());
  for (size_t i = 0; i < verwacht.size(); ++i) verwacht[i] = static_cast<int>(i);
  EXPECT_EQ(Tags(gezin), verwacht);
  // Pieter's foster daughter carries her mark among his children.
  PersonComplete pieter(&boom, Familie::kPieter, true);
  bool pleeg = false;
  for (const GotoItem& i : GotoMenuItems(boom, pieter.persoon, pieter.kinderen, 3, 2)) {
    if (i.caption.rfind("[pleeg] Fenna Mulder", 0) == 0) pleeg = true;
  }
  EXPECT_TRUE(pleeg);
}

// --- Tabs -----------------------------------------------------------------------

TEST_F(PersoonWeergaveTest, FactsCaptionCountsFactsAndWitnessRoles) {
  V().SetAanduidingFeitenTab(true);
  struct Geval {
    uint32_t id;
    const char* caption;
    int marker;
  };
  const Geval gevallen[] = {
      {Familie::kHenk, "Feiten 0:2", -1},  // two witness roles, no facts
      {Familie::kTom, "Feiten ", -1},      // neither: the trailing blank stays
      {Familie::kJan, "Feiten 1", 4},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.caption);
    PersonComplete p(&f.Boom(), g.id, true);
    const FeitenTab tab = BerekenFeitenTab(p, V());
    EXPECT_EQ(tab.caption, g.caption);
    EXPECT_EQ(tab.marker, g.marker);
  }
  V().SetAanduidingFeitenTab(false);
  PersonComplete jan(&f.Boom(), Familie::kJan, true);
  EXPECT_EQ(BerekenFeitenTab(jan, V()).marker, -1);
}

TEST_F(PersoonWeergaveTest, MarriageTabCaptionsAndItsPagesByRelationForm) {
  Stamboom& boom = f.Boom();
  PersonComplete pieter(&boom, Familie::kPieter, true);
  ASSERT_EQ(pieter.partners.size(), 2u);
  ASSERT_EQ(pieter.huidigeRelatie, 0);  // Els, married
  V().HuwelijkTab[0] = 0;
  HuwelijkTab els = BerekenHuwelijkTab(boom, pieter, V());
  EXPECT_TRUE(els.zichtbaar);
  EXPECT_EQ(els.tabCaption, "Huwelijk");
  EXPECT_EQ(els.partnerCaption, "Huwelijk 20-05-1950");
  EXPECT_TRUE(els.geldig);
  EXPECT_TRUE(els.ondertrouw);
  EXPECT_TRUE(els.kerkelijk);
  EXPECT_EQ(els.ondertrouwCaption, "Ondertrouw");
  EXPECT_EQ(els.kerkelijkCaption, "Kerkelijk huwelijk");
  EXPECT_EQ(els.actief, HuwelijkTab::kOndertrouw);
  EXPECT_TRUE(els.beeindiging);
  EXPECT_TRUE(els.getuigen);

  // Living together: only "Contract" and the ending, no witnesses, no
  // end-of-relation panel; the ended relation shows "tot" in parentheses.
  ASSERT_TRUE(pieter.SelectHuidige(PersonComplete::GetTagNummer("_RELA"), 1));
  const std::pair<uint8_t, int> paginas[] = {{0, HuwelijkTab::kKerkelijk},
                                             {1, HuwelijkTab::kKerkelijk},
                                             {2, HuwelijkTab::kOntbinding},
                                             {9, HuwelijkTab::kOngewijzigd}};
  for (const auto& [onthouden, actief] : paginas) {
    SCOPED_TRACE(static_cast<int>(onthouden));
    V().HuwelijkTab[2] = onthouden;
    const HuwelijkTab samen = BerekenHuwelijkTab(boom, pieter, V());
    EXPECT_TRUE(samen.zichtbaar);
    EXPECT_EQ(samen.tabCaption, "Samenleven");
    EXPECT_EQ(samen.partnerCaption, "Samenleven " + DatumToTekst(Datum(D(1960)), 0, false) +
                                        " (tot " + DatumToTekst(Datum(D(1965)), 0, false) + ")");
    EXPECT_FALSE(samen.ondertrouw);
    EXPECT_TRUE(samen.kerkelijk);
    EXPECT_EQ(samen.kerkelijkCaption, "Contract");
    EXPECT_EQ(samen.actief, actief);
    EXPECT_FALSE(samen.beeindiging);
    EXPECT_FALSE(samen.getuigen);
  }

  // "Geen relatie": no tab, and the pages stay as they were.
  pieter.partners[1].relatie.vorm = kGeenRelatie;
  pieter.relaties[1].huwelijk.form = kGeenRelatie;
  const HuwelijkTab geen = BerekenHuwelijkTab(boom, pieter, V());
  EXPECT_FALSE(geen.zichtbaar);
  EXPECT_FALSE(geen.geldig);

  // Without partners: the partner panel says "Partner" or "Ongehuwd".
  PersonComplete tom(&boom, Familie::kTom, true);
  const HuwelijkTab vrij = BerekenHuwelijkTab(boom, tom, V());
  EXPECT_FALSE(vrij.zichtbaar);
  EXPECT_TRUE(vrij.tabCaption.empty());
  EXPECT_EQ(vrij.partnerCaption, "Partner");
  ASSERT_TRUE(tom.SetVlag("_RELALESS", true));
  EXPECT_EQ(BerekenHuwelijkTab(boom, tom, V()).partnerCaption, "Ongehuwd");
}

TEST_F(PersoonWeergaveTest, HiddenMarriageTabIsLeftAndComeBackToUnlessTheUserMovedOn) {
  // Active on the Huwelijk page when its tab goes: to the Persoon page.
  EXPECT_EQ(HuwelijkPaginaKeuze(2, false), 0);
  EXPECT_TRUE(HuwelijkTabVerlaten);
  // Another person without the tab: nothing moves.
  EXPECT_EQ(HuwelijkPaginaKeuze(0, false), -1);
  // A person with the tab: back to it; the mark stays.
  EXPECT_EQ(HuwelijkPaginaKeuze(0, true), 2);
  EXPECT_TRUE(HuwelijkTabVerlaten);
  // The user picked another tab in between (which clears the mark).
  HuwelijkTabVerlaten = false;
  EXPECT_EQ(HuwelijkPaginaKeuze(0, true), -1);
  EXPECT_EQ(HuwelijkPaginaKeuze(3, true), -1);
}

TEST_F(PersoonWeergaveTest, GroupsCaptionMarkerAndTheGroupShownLast) {
  PersonComplete pieter(&f.Boom(), Familie::kPieter, true);
  ASSERT_EQ(pieter.groepen.size(), 2u);
  GroepenTab tab = BerekenGroepenTab(pieter);
  EXPECT_EQ(tab.caption, "Groepen 2");
  EXPECT_EQ(tab.dockCaption, "Groepen (2)");
  EXPECT_EQ(tab.marker, -1);
  EXPECT_EQ(tab.rij, 0);
  EXPECT_EQ(tab.groep, pieter.groepen[0].groupId);
  GetoondeGroep = pieter.groepen[1].groupId;
  pieter.groepen[1].flags |= 1u;
  tab = BerekenGroepenTab(pieter);
  EXPECT_EQ(tab.rij, 1);
  EXPECT_EQ(tab.groep, GetoondeGroep);
  EXPECT_EQ(tab.marker, 23);
  PersonComplete tom(&f.Boom(), Familie::kTom, true);
  tab = BerekenGroepenTab(tom);
  EXPECT_EQ(tab.caption, "Groepen");
  EXPECT_EQ(tab.dockCaption, "Groepen");
  EXPECT_EQ(tab.groep, 0u);
}

TEST_F(PersoonWeergaveTest, MiscellaneousMarkersAndColours) {
  struct Geval {
    const char* naam;
    bool todo;
    std::vector<const char*> vlaggen;
    int marker;
    std::optional<uint32_t> kleur;
  };
  const Geval gevallen[] = {
      {"niets", true, {}, -1, kKleurVenstertekst},
      {"uitsluiten", true, {"_PRIV"}, 21, std::nullopt},
      {"toestemming", true, {"_PERMCHCK"}, 22, std::nullopt},
      {"uitzoeken", true, {"_INQUDEAT"}, 5, kKleurRood},
      {"uitzoeken zonder aanduiding", false, {"_INQUVAR2"}, -1, kKleurRood},
      {"uitsluiten met uitzoeken", true, {"_PRIV", "_INQUBIRT"}, 21, std::nullopt},
      {"uitsluiten zonder aanduiding", false, {"_PRIV"}, -1, std::nullopt},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    PersonComplete tom(&f.Boom(), Familie::kTom, true);
    for (const char* vlag : {"_PRIV", "_PERMCHCK", "_INQUBIRT", "_INQUDEAT", "_INQUVAR2"}) {
      tom.SetVlag(vlag, false);
    }
    for (const char* vlag : g.vlaggen) ASSERT_TRUE(tom.SetVlag(vlag, true));
    V().SetAanduidingTodoTab(g.todo);
    const DiversenTab tab = BerekenDiversenTab(tom, V());
    EXPECT_EQ(tab.marker, g.marker);
    EXPECT_EQ(tab.uitzoekenKleur, g.kleur);
  }

  // The preview in the person's own colour and style, else the standard.
  PersonComplete tom(&f.Boom(), Familie::kTom, true);
  V().KleurStandaard = 0x123456;
  EXPECT_EQ(BerekenDiversenTab(tom, V()).voorbeeldKleur, 0x123456u);
  tom.persoon.persoon.colour = 0x00FF00;
  ASSERT_TRUE(tom.SetVlag("_PERSCOLO", true));
  ASSERT_TRUE(tom.SetVlag("_PERSBOLD", true));
  ASSERT_TRUE(tom.SetVlag("_PERSUNDE", true));
  const DiversenTab tab = BerekenDiversenTab(tom, V());
  EXPECT_EQ(tab.voorbeeldKleur, 0x00FF00u);
  EXPECT_TRUE(tab.vet);
  EXPECT_FALSE(tab.schuin);
  EXPECT_TRUE(tab.onderstreept);

  // The two privacy items say what a click does.
  V().PrivacyfilterAan = 1;
  V().SetOnlinePrivacyfilterAan(false);
  const DiversenTab privacy = BerekenDiversenTab(tom, V());
  EXPECT_EQ(privacy.privacyCaption, "Algemeen privacyfilter uitzetten");
  EXPECT_EQ(privacy.privacyIcoon, 94);
  EXPECT_EQ(privacy.onlinePrivacyCaption, "Online privacyfilter aanzetten");
  EXPECT_EQ(privacy.onlinePrivacyIcoon, 95);
}

TEST_F(PersoonWeergaveTest, NoteMarkerNeedsTextAndTheMark) {
  V().SetAanduidingNotitieTab(true);
  EXPECT_EQ(NotitieMarker("x", V()), 1);
  EXPECT_EQ(NotitieMarker("", V()), -1);
  V().SetAanduidingNotitieTab(false);
  EXPECT_EQ(NotitieMarker("x", V()), -1);
}

TEST_F(PersoonWeergaveTest, EmptyListsTakeTheSecondaryInputColourOrTheButtonFace) {
  SelectieKleur = 0xABCDEF;
  V().KleurAchtergrond = 0x010203;
  V().GekleurdeRasters = 0;
  EXPECT_EQ(LegeLijstKleur(1, V()), 0xABCDEFu);
  EXPECT_EQ(LegeLijstKleur(0, V()), kKleurKnopvlak);
  V().GekleurdeRasters = 1;
  EXPECT_EQ(LegeLijstKleur(0, V()), 0x010203u);
  EXPECT_EQ(LegeLijstKleur(3, V()), 0xABCDEFu);
}

// --- Status bar -------------------------------------------------------------------

TEST_F(PersoonWeergaveTest, StatusPanelsTellAddedChangedAndTheInternalNumber) {
  Stamboom& boom = f.Boom();
  PersonComplete tom(&boom, Familie::kTom, true);
  PERSOON& p = tom.persoon.persoon;
  p.id = 12345;
  p.entryDate = D(2001, 3, 12);
  p.entryTime = (14 * 60 + 5) * 60 * 1000;
  p.origin = 2;
  p.changeDate = D(2003, 4, 1);
  p.changeTime = 0;
  StatusTeksten s = BerekenStatusTeksten(tom, &boom, false, 0, ".");
  EXPECT_EQ(s.panelen[0], "Toegevoegd 12-03-2001 14:05 (GEDCOM)");
  EXPECT_EQ(s.panelen[1], "Gewijzigd 01-04-2003");  // a date without a time
  EXPECT_EQ(s.panelen[2], "Intern#: 12.345");
  for (size_t i : {3u, 4u, 5u, 6u}) EXPECT_EQ(s.panelen[i], "") << i;
  EXPECT_EQ(s.icoonPaneel6, -1);  // outside diagnostics mode never

  // Created before moments were kept: panel 0 empty, panel 1 filled.
  p.entryDate = 0;
  p.origin = 0;
  s = BerekenStatusTeksten(tom, &boom, false, 0, "");
  EXPECT_EQ(s.panelen[0], "");
  EXPECT_EQ(s.panelen[1], "Gewijzigd 01-04-2003");
  EXPECT_EQ(s.panelen[2], "Intern#: 12345");

  // Person id 0: everything empty.
  p.id = 0;
  p.entryDate = D(2001, 3, 12);
  s = BerekenStatusTeksten(tom, &boom, true, 3, ".");
  for (const std::string& tekst : s.panelen) EXPECT_EQ(tekst, "");
}

TEST_F(PersoonWeergaveTest, AnIdTheTreeLacksShowsTheEmptyView) {
  PersonComplete weg(&f.Boom(), 4242, true);
  EXPECT_EQ(weg.persoon.persoon.id, 0u);
  const StatusTeksten s = BerekenStatusTeksten(weg, &f.Boom(), false, 0, ".");
  for (const std::string& tekst : s.panelen) EXPECT_EQ(tekst, "");
  EXPECT_EQ(KinderenTitel(weg), "Kinderen");
  EXPECT_FALSE(BerekenHuwelijkTab(f.Boom(), weg, V()).zichtbaar);
  EXPECT_EQ(BerekenFeitenTab(weg, V()).caption, "Feiten ");
}

TEST_F(PersoonWeergaveTest, DiagnosticsIconShowsTheQueueOrActiveMatching) {
  Stamboom& boom = f.Boom();
  PersonComplete tom(&boom, Familie::kTom, true);
  EXPECT_EQ(BerekenStatusTeksten(tom, &boom, true, 0, ".").icoonPaneel6, 12);
  EXPECT_EQ(BerekenStatusTeksten(tom, &boom, true, 2, ".").icoonPaneel6, -1);
  boom.tovanWachtrij.emplace_back();
  EXPECT_EQ(BerekenStatusTeksten(tom, &boom, true, 2, ".").icoonPaneel6, 10);
  EXPECT_EQ(BerekenStatusTeksten(tom, &boom, false, 0, ".").icoonPaneel6, -1);
  EXPECT_EQ(BerekenStatusTeksten(tom, nullptr, true, 0, ".").icoonPaneel6, -1);
}

TEST(GetalGegroepeerdTest, GroupsOfThree) {
  EXPECT_EQ(GetalGegroepeerd(0, "."), "0");
  EXPECT_EQ(GetalGegroepeerd(999, "."), "999");
  EXPECT_EQ(GetalGegroepeerd(1000, "."), "1.000");
  EXPECT_EQ(GetalGegroepeerd(4294967295u, "\xA0"),
            "4\xA0"
            "294\xA0"
            "967\xA0"
            "295");
}

// --- Looking at persons changes nothing --------------------------------------------

std::vector<char> Bytes(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PersoonWeergaveTest, BrowsingWritesTheHeaderWithoutMarkingTheTreeChanged) {
  Stamboom& fixture = f.Boom();
  const std::string pad = fixture.Folder() + fixture.Naam() + fixture.Extensie();
  ASSERT_TRUE(fixture.Save(""));
  fixture.Close();
  const std::vector<char> voor = Bytes(pad);
  ASSERT_FALSE(voor.empty());

  const uint32_t bezocht[] = {Familie::kPieter, Familie::kEls, Familie::kTom, Familie::kHenk,
                              Familie::kJan};
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_FALSE(boom.IsModified());
    for (uint32_t id : bezocht) {
      // What a rebuild computes and writes for the person.
      PersonComplete p(&boom, id, true);
      VensterTitel(boom, p);
      BerekenHuwelijkTab(boom, p, V());
      BerekenStatusTeksten(p, &boom, false, 0, ".");
      BewaarLaatstePersoon(boom, id);
      EXPECT_EQ(boom.Header().lastPersonId, id);
    }
    EXPECT_EQ(boom.Header().personCount, boom.Records(Stamboom::kPersoon).Count());
    // The close would ask to save exactly when the tree counts as changed.
    EXPECT_FALSE(boom.IsModified()) << boom.GetChangedTablesText();
    boom.Close();
  }
  EXPECT_EQ(Bytes(pad), voor);

  // The last person does go into the container with a real save.
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    BewaarLaatstePersoon(boom, Familie::kLisa);
    ASSERT_TRUE(boom.Save(""));
    boom.Close();
  }
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_EQ(weer.Header().lastPersonId, Familie::kLisa);
}

}  // namespace

namespace {

// A relation of one partner only shows on the Huwelijk tab with its date,
// and no goto menu offers its missing partner.
TEST_F(PersoonWeergaveTest, ARelationWithOnePartnerShowsItsMarriageAndOffersNoPartner) {
  HUWELIJK h{};
  h.partner1 = Familie::kHenk;
  h.relationId = 40;
  h.form = kHuwelijk;
  h.civilDate = D(1897, 5, 3);
  f.Relatie(h);
  f.SchrijfIndexen();
  Stamboom& boom = f.Boom();
  PersonComplete henk(&boom, Familie::kHenk, true);
  const HuwelijkTab tab = BerekenHuwelijkTab(boom, henk, V());
  EXPECT_TRUE(tab.zichtbaar);
  EXPECT_EQ(tab.partnerCaption, "Huwelijk " + DatumToTekst(Datum(D(1897, 5, 3)), 0, false));
  EXPECT_TRUE(GotoMenuItems(boom, henk.persoon, henk.partners, 1, 2).empty());
  EXPECT_EQ(GotoMenuAantal(henk.partners, 2), 0u);
}

}  // namespace
