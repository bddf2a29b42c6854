// Witness commands and relation form changes on the family fixture, with
// the scripted add-or-link dialog and scripted questions.
#include "mainwin/getuigen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/relatie_dialoog_nep.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"

using fixtures::Familie;
using fixtures::NepRelatieDialoog;
using getuigen::GetuigeCommandos;

namespace {

// Runs the witness commands and relation form changes on a small family tree and reads the stored
// links and marriage records back from that tree. A test loads a person, queues dialog or question
// answers where needed, calls the command, and then checks the tree itself, often in both link
// directions. The loaded person is a snapshot, so tests call Load(false) before they look at its
// lists again. The question handler and the three remembered sub-kinds are global, so the fixture
// sets them up for each test.
class GetuigenTest : public ::testing::Test {
 protected:
  GetuigenTest() {
    SetUserInterface(&vraag);
    // These globals outlive a test. Without the reset, a sub-kind remembered by one test would
    // become the first proposal in the next.
    LaatsteGetuigeHuwelijk = 0;
    LaatsteGetuigeGeboorte = 0;
    LaatsteGetuigeOverlijden = 0;
  }
  // The handler is a member of this fixture, so the global pointer must be cleared before the
  // member is destroyed.
  ~GetuigenTest() override { SetUserInterface(nullptr); }
  Stamboom& B() { return f.Boom(); }
  std::unique_ptr<PersonComplete> Bekijk(uint32_t id) {
    return std::make_unique<PersonComplete>(&f.Boom(), id, true);
  }
  // Answers are queued before the command that asks: 1 stands for yes, 2 for no.
  void Antwoord(bool ja) { vraag.antwoorden.push_back(VraagAntwoord{ja ? 1 : 2, false}); }
  Koppeling Link(uint32_t a, uint32_t b, int16_t soort) {
    return B().GetKoppelingTussen(a, b, soort);
  }
  // The lookup returns a link by value whether or not there is one, so presence is judged by
  // comparing both persons and the kind. The order of a and b matters: the mirror link is a
  // separate check with the persons swapped.
  bool Bestaat(uint32_t a, uint32_t b, int16_t soort) {
    const Koppeling k = Link(a, b, soort);
    return k.personA == a && k.personB == b && k.kind == soort;
  }
  HUWELIJK Record(uint32_t relatieId) {
    HUWELIJK h{};
    h.relationId = relatieId;
    B().ReadHuwelijk(h);
    return h;
  }
  // Pieter with his marriage to Els current and a second witness, Truus.
  std::unique_ptr<PersonComplete> PieterMetTweeGetuigen() {
    // The fixture already has Henk as witness of this marriage. Truus is added before Pieter is
    // loaded, so that the loaded relation lists both.
    Koppeling k{};
    k.personA = Familie::kPieter;
    k.personB = Familie::kTruus;
    k.relationId = Familie::kRelatieElsPieter;
    k.kind = kGetuigeHuwelijk;
    EXPECT_TRUE(B().AddKoppeling(k));
    auto p = Bekijk(Familie::kPieter);
    // Pieter also has a relation with Sophie, so the marriage to Els has to be selected; its row
    // is looked up instead of assumed. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    EXPECT_TRUE(p->SelectHuidige(PersonComplete::GetTagNummer("_RELA"), RijVan(*p, Familie::kEls)));
    return p;
  }
  static int RijVan(const PersonComplete& p, uint32_t partner) {
    return getuigen::RijVan(p.partners, partner);
  }

  Familie f;
  NepVraagHandler vraag;
};

// ---- relation forms ----

TEST_F(GetuigenTest, MarriageToPartnershipAndBackKeepsTheWitnesses) {
  auto p = PieterMetTweeGetuigen();
  // huidigeRelatie is a signed index into relaties, hence the cast. Starting from two witnesses
  // gives the loops below something to lose.
  ASSERT_EQ(p->relaties[static_cast<size_t>(p->huidigeRelatie)].getuigen.size(), 2u);
  EXPECT_TRUE(getuigen::WijzigVorm(*p, "_REGI", kGeregistreerdPartnerschap));
  // Both forms can have witnesses, so the links change kind and there is nothing to ask the user.
  EXPECT_TRUE(vraag.gevraagd.empty());
  EXPECT_EQ(Record(Familie::kRelatieElsPieter).form, kGeregistreerdPartnerschap);
  for (uint32_t g : {Familie::kHenk, Familie::kTruus}) {
    EXPECT_TRUE(Bestaat(Familie::kPieter, g, kGetuigeRegistratie)) << g;
    // The witness's own side of a link has the persons swapped and the kind raised by 6: a
    // registration witness is kind 8, its mirror 14. Both sides must follow the change of form.
    EXPECT_TRUE(Bestaat(g, Familie::kPieter, kGetuigeRegistratie + 6)) << "mirror of " << g;
    EXPECT_FALSE(Bestaat(Familie::kPieter, g, kGetuigeHuwelijk)) << g;
  }
  // The lists in p date from before the change; the reload shows that the relation finds its
  // witnesses under their new kind.
  p->Load(false);
  EXPECT_EQ(p->relaties[static_cast<size_t>(p->huidigeRelatie)].getuigen.size(), 2u)
      << "a partnership lists its witnesses";
  // Back, through the item of the other menu.
  EXPECT_TRUE(getuigen::WijzigVorm(*p, "_MARR2", kHuwelijk));
  EXPECT_EQ(Record(Familie::kRelatieElsPieter).form, kHuwelijk);
  for (uint32_t g : {Familie::kHenk, Familie::kTruus}) {
    EXPECT_TRUE(Bestaat(Familie::kPieter, g, kGetuigeHuwelijk)) << g;
    EXPECT_TRUE(Bestaat(g, Familie::kPieter, kGetuigeHuwelijk + 6)) << g;
  }
  EXPECT_TRUE(vraag.gevraagd.empty());
}

TEST_F(GetuigenTest, LivingTogetherAsksAndDeletesTheWitnesses) {
  auto p = PieterMetTweeGetuigen();
  Antwoord(false);
  // A refused question makes the call return false, and the checks below show that record and link
  // are as they were.
  EXPECT_FALSE(getuigen::WijzigVorm(*p, "_TOGE", kSamenleven));
  ASSERT_EQ(vraag.gevraagd.size(), 1u);
  EXPECT_EQ(vraag.gevraagd[0].tekst,
            "Door het wijzigen van de relatievorm worden de getuigen verwijderd. De relatievorm "
            "toch wijzigen?");
  EXPECT_EQ(Record(Familie::kRelatieElsPieter).form, kHuwelijk) << "No changes nothing";
  EXPECT_TRUE(Bestaat(Familie::kPieter, Familie::kHenk, kGetuigeHuwelijk));
  Antwoord(true);
  // The same loaded person can be used again, since the refusal changed nothing. This call takes
  // the second queued answer.
  EXPECT_TRUE(getuigen::WijzigVorm(*p, "_TOGE2", kSamenleven));
  EXPECT_EQ(Record(Familie::kRelatieElsPieter).form, kSamenleven);
  for (uint32_t g : {Familie::kHenk, Familie::kTruus}) {
    EXPECT_FALSE(Bestaat(Familie::kPieter, g, kGetuigeHuwelijk)) << g;
    EXPECT_FALSE(Bestaat(g, Familie::kPieter, kGetuigeHuwelijk + 6)) << g;
    // Only the links go, in both directions; the person record of the witness is left alone.
    EXPECT_NE(f.Index().FindPersoon(g), nullptr) << "the witness stays in the tree";
  }
}

TEST_F(GetuigenTest, NoRelationAsksAndClearsEverything) {
  auto p = PieterMetTweeGetuigen();
  Antwoord(false);
  EXPECT_FALSE(getuigen::WijzigVorm(*p, "_NORE", kGeenRelatie));
  HUWELIJK h = Record(Familie::kRelatieElsPieter);
  EXPECT_EQ(h.form, kHuwelijk);
  EXPECT_NE(h.civilDate, 0u) << "No leaves the data";
  EXPECT_TRUE(Bestaat(Familie::kPieter, Familie::kTruus, kGetuigeHuwelijk));
  Antwoord(true);
  EXPECT_TRUE(getuigen::WijzigVorm(*p, "_NORE", kGeenRelatie));
  // Each of the two calls asked one question, although this marriage has both witnesses and a date
  // to lose. Index 1 is the question that got the yes.
  ASSERT_EQ(vraag.gevraagd.size(), 2u);
  EXPECT_EQ(vraag.gevraagd[1].tekst,
            "Door het wijzigen van de relatievorm in 'Geen relatie' worden de gegevens van de "
            "huidige relatievorm verwijderd.\r\nWilt u doorgaan?");
  h = Record(Familie::kRelatieElsPieter);
  EXPECT_EQ(h.form, kGeenRelatie);
  // Besides the form, the values of the record must be gone, such as the civil date that was still
  // there after the no.
  EXPECT_FALSE(getuigen::HeeftRelatieWaarden(h));
  EXPECT_FALSE(Bestaat(Familie::kPieter, Familie::kHenk, kGetuigeHuwelijk));
  EXPECT_FALSE(Bestaat(Familie::kPieter, Familie::kTruus, kGetuigeHuwelijk));
}

TEST_F(GetuigenTest, MarriageWithoutWitnessesToRelationAsksNothing) {
  auto jan = Bekijk(Familie::kJan);
  // Jan's relation is current straight after loading, so this test needs no SelectHuidige.
  ASSERT_EQ(jan->huidigeRelatie, 0);
  EXPECT_TRUE(getuigen::WijzigVorm(*jan, "_OTHE", kOverigeRelatie));
  EXPECT_TRUE(vraag.gevraagd.empty());
  EXPECT_EQ(Record(Familie::kRelatieJanMaria).form, kOverigeRelatie);
  // Without a relation the item does nothing.
  auto tom = Bekijk(Familie::kTom);
  EXPECT_FALSE(getuigen::WijzigVorm(*tom, "_NORE", kGeenRelatie));
}

TEST_F(GetuigenTest, NoRelationWithoutWitnessesOrValuesAsksNothing) {
  HUWELIJK h = Record(Familie::kRelatieKeesAnna);
  // The civil date is the one value to clear here; the assertion below confirms that nothing else
  // in the record counts as a value, which is the precondition for not asking.
  h.civilDate = 0;
  ASSERT_TRUE(B().UpdateHuwelijk(h));
  ASSERT_FALSE(getuigen::HeeftRelatieWaarden(Record(Familie::kRelatieKeesAnna)));
  // Kees is loaded after the update, so the command works from the emptied record.
  auto kees = Bekijk(Familie::kKees);
  EXPECT_TRUE(getuigen::WijzigVorm(*kees, "_NORE2", kGeenRelatie));
  EXPECT_TRUE(vraag.gevraagd.empty());
  EXPECT_EQ(Record(Familie::kRelatieKeesAnna).form, kGeenRelatie);
}

// ---- linking ----

TEST_F(GetuigenTest, ThreeBirthWitnessesEachProposingThePreviousSubKind) {
  auto lisa = Bekijk(Familie::kLisa);
  // A pass that ends in kDialoogVolgende stores its witness and opens the dialog again; kDialoogOk
  // stores and stops. The last argument is the sub-kind chosen in that pass.
  NepRelatieDialoog dialoog({NepRelatieDialoog::Kies(kDialoogVolgende, Familie::kJan, 1),
                             NepRelatieDialoog::Kies(kDialoogVolgende, Familie::kKees, 0),
                             NepRelatieDialoog::Kies(kDialoogOk, Familie::kAnna, 1)});
  GetuigeCommandos cmd(B(), dialoog);
  int gangen = 0;
  // The callback runs once per pass, so three dialogs give a count of 3.
  cmd.naGang = [&] { ++gangen; };
  EXPECT_EQ(cmd.KoppelGeboorteGetuige(*lisa), kDialoogOk);
  EXPECT_EQ(gangen, 3);
  ASSERT_EQ(dialoog.verzoeken.size(), 3u);
  // The choices are 1, 0, 1. The first proposal is the reset value 0, the second is Jan's 1 and
  // the third is Kees's 0; Anna's 1 is left as the remembered value, checked at the end.
  EXPECT_EQ(dialoog.verzoeken[0].soort, 0);
  EXPECT_EQ(dialoog.verzoeken[1].soort, 1) << "proposed from the first pass";
  EXPECT_EQ(dialoog.verzoeken[2].soort, 0);
  for (const NieuwPersoon& v : dialoog.verzoeken) {
    EXPECT_EQ(v.relatieSoort, kGetuigeGeboorte);
    EXPECT_EQ(v.persoon.persoon.sex, kGeslachtOnbekend);
  }
  EXPECT_EQ(dialoog.helpContexten[0], getuigen::kHelpGeboorte);
  const std::pair<uint32_t, int32_t> verwacht[] = {
      {Familie::kJan, 1}, {Familie::kKees, 0}, {Familie::kAnna, 1}};
  for (const auto& [id, sub] : verwacht) {
    const Koppeling k = Link(Familie::kLisa, id, kGetuigeGeboorte);
    EXPECT_EQ(k.personB, id);
    EXPECT_EQ(k.subKind, sub) << id;
    EXPECT_EQ(k.quality, 0) << id;
    // A birth witness belongs to the person, not to one of the relations, so the relation id stays
    // zero.
    EXPECT_EQ(k.relationId, 0u);
  }
  EXPECT_EQ(LaatsteGetuigeGeboorte, 1);
}

TEST_F(GetuigenTest, CancelledPassKeepsEarlierWitnesses) {
  auto tom = Bekijk(Familie::kTom);
  // Jan is stored by the first pass. The second dialog closes with 2, which the command treats as
  // a cancel and returns, so Kees is not linked.
  NepRelatieDialoog dialoog({NepRelatieDialoog::Kies(kDialoogVolgende, Familie::kJan, 1),
                             NepRelatieDialoog::Kies(2, Familie::kKees)});
  GetuigeCommandos cmd(B(), dialoog);
  EXPECT_EQ(cmd.KoppelOverlijdenGetuige(*tom), 2);
  EXPECT_EQ(Link(Familie::kTom, Familie::kJan, kGetuigeOverlijden).subKind, 1);
  EXPECT_FALSE(Bestaat(Familie::kTom, Familie::kKees, kGetuigeOverlijden));
  // The remembered sub-kind is that of the last stored witness, Jan; the cancelled pass does not
  // touch it.
  EXPECT_EQ(LaatsteGetuigeOverlijden, 1);
}

// A witness of a relation of another form is stored as kind 8: the
// relation's grid does not list it, the witness's own roles do.
TEST_F(GetuigenTest, WitnessOfLivingTogetherIsKindEightAndListedOnlyWithTheWitness) {
  auto p = Bekijk(Familie::kPieter);
  ASSERT_TRUE(
      p->SelectHuidige(PersonComplete::GetTagNummer("_RELA"), RijVan(*p, Familie::kSophie)));
  // A value other than 0 makes two things visible: the proposal of 0 shows that the remembered
  // sub-kind was not used, and the 2 still there afterwards shows that it was not overwritten.
  LaatsteGetuigeHuwelijk = 2;
  NepRelatieDialoog dialoog({NepRelatieDialoog::Kies(kDialoogOk, Familie::kWillem)});
  GetuigeCommandos cmd(B(), dialoog);
  cmd.KoppelHuwelijksGetuige(*p);
  ASSERT_EQ(dialoog.verzoeken.size(), 1u);
  EXPECT_EQ(dialoog.verzoeken[0].soort, 0) << "a fresh proposal";
  EXPECT_EQ(dialoog.verzoeken[0].relatieSoort, kGetuigeRegistratie);
  EXPECT_EQ(LaatsteGetuigeHuwelijk, 2) << "not kept";
  const Koppeling k = Link(Familie::kPieter, Familie::kWillem, kGetuigeRegistratie);
  // Pieter has more than one relation, so the relation id is what ties this witness to Sophie and
  // not to Els.
  EXPECT_EQ(k.relationId, Familie::kRelatieSophiePieter);
  p->Load(false);
  EXPECT_TRUE(p->relaties[static_cast<size_t>(p->huidigeRelatie)].getuigen.empty());
  auto willem = Bekijk(Familie::kWillem);
  ASSERT_EQ(willem->getuigenissen.size(), 1u);
  // Seen from Willem the link is the mirror, 8 + 6 = 14.
  EXPECT_EQ(willem->getuigenissen[0].koppeling.kind, kGetuigeRegistratie + 6);
  // The way back from that role: Pieter's relation with Sophie, on the
  // relation page.
  const getuigen::RolDoel d = getuigen::DoelVanRol(*willem, 0);
  EXPECT_EQ(d.persoon, Familie::kPieter);
  EXPECT_EQ(d.relatieId, Familie::kRelatieSophiePieter);
  EXPECT_EQ(d.pagina, getuigen::kPaginaHuwelijk);
  // The target also carries the witness's own id, with which the row in the other person's witness
  // list can be found.
  EXPECT_EQ(d.getuige, Familie::kWillem);
}

TEST_F(GetuigenTest, MarriageWitnessKeepsTheRememberedSubKind) {
  auto p = Bekijk(Familie::kPieter);
  ASSERT_TRUE(p->SelectHuidige(PersonComplete::GetTagNummer("_RELA"), RijVan(*p, Familie::kEls)));
  // Here the current relation is a marriage, so the chosen sub-kind 2 is both stored in the link
  // and remembered, unlike with living together.
  NepRelatieDialoog dialoog({NepRelatieDialoog::Kies(kDialoogOk, Familie::kWillem, 2)});
  GetuigeCommandos cmd(B(), dialoog);
  cmd.KoppelHuwelijksGetuige(*p);
  EXPECT_EQ(dialoog.helpContexten[0], getuigen::kHelpHuwelijk);
  EXPECT_EQ(Link(Familie::kPieter, Familie::kWillem, kGetuigeHuwelijk).subKind, 2);
  EXPECT_EQ(LaatsteGetuigeHuwelijk, 2);
}

// ---- unlink, quality, sub-kind ----

TEST_F(GetuigenTest, SubKindAndQualityChangeBothDirections) {
  auto tom = Bekijk(Familie::kTom);
  ASSERT_EQ(tom->geboorteGetuigen.size(), 1u);
  // The constructor needs a dialog, but these commands open none, so the script is empty.
  NepRelatieDialoog geen({});
  GetuigeCommandos cmd(B(), geen);
  // One item number covers both settings: item 5 stores sub-kind 1, while item 2 further down
  // stores quality 2. Each change must reach the mirror link too.
  EXPECT_TRUE(cmd.ZetKwaliteitOfSubsoort(tom->geboorteGetuigen, 0, 5, false));
  EXPECT_EQ(Link(Familie::kTom, Familie::kHenk, kGetuigeGeboorte).subKind, 1);
  EXPECT_EQ(Link(Familie::kHenk, Familie::kTom, kGetuigeGeboorte + 6).subKind, 1);
  tom->Load(false);
  EXPECT_TRUE(cmd.ZetKwaliteitOfSubsoort(tom->geboorteGetuigen, 0, 2, false));
  EXPECT_EQ(Link(Familie::kTom, Familie::kHenk, kGetuigeGeboorte).quality, 2);
  EXPECT_EQ(Link(Familie::kHenk, Familie::kTom, kGetuigeGeboorte + 6).quality, 2);
  tom->Load(false);
  // Counting on from item 5, item 6 would be sub-kind 2, which a birth witness does not have, so
  // it is refused.
  EXPECT_FALSE(cmd.ZetKwaliteitOfSubsoort(tom->geboorteGetuigen, 0, 6, false))
      << "a birth witness has two sub-kinds";
  // Row -1 means that no row is selected.
  EXPECT_FALSE(cmd.ZetKwaliteitOfSubsoort(tom->geboorteGetuigen, -1, 1, false));
  EXPECT_TRUE(cmd.Ontkoppel(tom->geboorteGetuigen, 0));
  EXPECT_FALSE(Bestaat(Familie::kTom, Familie::kHenk, kGetuigeGeboorte));
  EXPECT_FALSE(Bestaat(Familie::kHenk, Familie::kTom, kGetuigeGeboorte + 6));
  tom->Load(false);
  EXPECT_FALSE(cmd.Ontkoppel(tom->geboorteGetuigen, 0)) << "an empty list";
}

TEST_F(GetuigenTest, PopupStates) {
  auto tom = Bekijk(Familie::kTom);
  getuigen::PopupStaat s = getuigen::GebeurtenisPopup(tom->geboorteGetuigen, 0);
  EXPECT_TRUE(s.ontkoppel && s.kwaliteit && s.subsoort);
  EXPECT_EQ(s.subsoortVink, 0);
  EXPECT_EQ(s.kwaliteitVink, 0);
  // Tom has no death witnesses, so row 0 does not exist: every item is off and -1 means that no
  // item is ticked.
  s = getuigen::GebeurtenisPopup(tom->overlijdenGetuigen, 0);
  EXPECT_FALSE(s.ontkoppel || s.kwaliteit || s.subsoort);
  EXPECT_EQ(s.subsoortVink, -1);
  EXPECT_EQ(s.kwaliteitVink, -1);

  PERSOON_RELATIE lijst;
  PEREL e;
  const struct {
    int16_t soort;
    int32_t sub;
    int32_t kwaliteit;
    bool subAan;
    int subVink;
    int kwaliteitVink;
  } gevallen[] = {
      {kGetuigeHuwelijk, 0, 1, true, 0, 1},  {kGetuigeHuwelijk, 1, 3, true, 1, 3},
      {kGetuigeHuwelijk, 7, 0, true, 2, 0},  {kGetuigeRegistratie, 0, 2, false, -1, 2},
      {kGetuigeHuwelijk, 0, 9, true, 0, -1},
  };
  for (const auto& g : gevallen) {
    // A new list per case keeps the tested link at row 0. The element e is reused, which works
    // because its kind, sub-kind and quality are all set again.
    PERSOON_RELATIE een;
    e.koppeling.kind = g.soort;
    e.koppeling.subKind = g.sub;
    e.koppeling.quality = g.kwaliteit;
    een.push_back(e);
    s = getuigen::RelatiePopup(een, 0);
    EXPECT_TRUE(s.ontkoppel);
    EXPECT_TRUE(s.kwaliteit);
    EXPECT_EQ(s.subsoort, g.subAan) << g.soort << "/" << g.sub;
    EXPECT_EQ(s.subsoortVink, g.subVink) << g.soort << "/" << g.sub;
    EXPECT_EQ(s.kwaliteitVink, g.kwaliteitVink) << g.kwaliteit;
  }
  // This list was never filled, so row 0 is out of range and everything is off.
  s = getuigen::RelatiePopup(lijst, 0);
  EXPECT_FALSE(s.ontkoppel || s.kwaliteit || s.subsoort);
}

// ---- from witness to event and back ----

TEST_F(GetuigenTest, FromABirthWitnessToTheRightRole) {
  auto tom = Bekijk(Familie::kTom);
  auto henk = Bekijk(Familie::kHenk);
  ASSERT_EQ(henk->getuigenissen.size(), 2u) << "the marriage and Tom's birth";
  // The order of Henk's two roles is not assumed; the row is found by the person he was a witness
  // for.
  const int rij = getuigen::RijVan(henk->getuigenissen, Familie::kTom);
  ASSERT_GE(rij, 0);
  EXPECT_EQ(henk->getuigenissen[static_cast<size_t>(rij)].koppeling.kind, kGetuigeGeboorte + 6);
  const getuigen::RolDoel d = getuigen::DoelVanRol(*henk, rij);
  EXPECT_EQ(d.persoon, Familie::kTom);
  EXPECT_EQ(d.pagina, getuigen::kPaginaGeboorte);
  // The round trip: the witness id from the target, looked up in Tom's list, leads back to Henk's
  // row.
  EXPECT_EQ(getuigen::RijVan(tom->geboorteGetuigen, d.getuige), 0);
  // With exactly two roles the other row is 1 - rij: 0 gives 1 and 1 gives 0.
  const int huwelijk = 1 - rij;
  const getuigen::RolDoel h = getuigen::DoelVanRol(*henk, huwelijk);
  EXPECT_EQ(h.persoon, Familie::kPieter);
  EXPECT_EQ(h.relatieId, Familie::kRelatieElsPieter);
  EXPECT_EQ(h.pagina, getuigen::kPaginaHuwelijk);
  // Row 2 lies past the two roles and gives a target with person 0, meaning nowhere to go. In the
  // same way RijVan gives -1 for Jan, who is not a witness of Tom's birth.
  EXPECT_EQ(getuigen::DoelVanRol(*henk, 2).persoon, 0u);
  EXPECT_EQ(getuigen::RijVan(tom->geboorteGetuigen, Familie::kJan), -1);
}

}  // namespace
