// The family commands on the family fixture, with a scripted add-or-link
// dialog and scripted questions.
#include "mainwin/familie_commandos.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/sorteren.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "mainwin/nep_familie_dialoog.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"

using familie::FamilieCommandos;
using fixtures::Familie;
using fixtures::NepFamilieDialoog;
using Stap = NepFamilieDialoog::Stap;

namespace {

// Each test gets its own family tree, a dialog that plays back its script, and a handler that
// answers questions from a queue. The commands run against these three, and the tests then read
// the links and relation records straight from the tree.
class FamilieCommandosTest : public ::testing::Test {
 protected:
  FamilieCommandosTest() : dialoog(f), cmd(f.Boom(), dialoog) {
    SetUserInterface(&vraag);
    // Ids queued by a test are handed out first, and after that the count runs from 9000. A test
    // can so force an id that is already in use, or recognise 9000 as the first one drawn.
    cmd.teller = [this] {
      if (ids.empty()) return volgendeTeller++;
      const uint32_t id = ids.front();
      ids.pop_front();
      return id;
    };
  }
  // The body of a destructor runs before the members are destroyed, so the global pointer is
  // cleared while the handler still exists.
  ~FamilieCommandosTest() override { SetUserInterface(nullptr); }

  Stamboom& B() { return f.Boom(); }
  // The view holds what it loaded. A test that changes links directly in the tree has to call Load
  // before it passes the view to a next command.
  std::unique_ptr<PersonComplete> Bekijk(uint32_t id) {
    return std::make_unique<PersonComplete>(&f.Boom(), id, true);
  }
  // Answers are used in the order they were added, with 1 for yes and 2 for no. A test must queue
  // them in the order in which the command asks.
  void Antwoord(bool ja) { vraag.antwoorden.push_back(VraagAntwoord{ja ? 1 : 2, false}); }
  Koppeling Link(uint32_t a, uint32_t b, int16_t soort) {
    // A link that does not exist comes back with personA 0, which is how the tests below check
    // that one is absent.
    return B().GetKoppelingTussen(a, b, soort);
  }
  HUWELIJK Record(uint32_t relatieId) {
    HUWELIJK h{};
    h.relationId = relatieId;
    B().ReadHuwelijk(h);
    return h;
  }
  std::vector<std::string> Teksten() const {
    std::vector<std::string> t;
    for (const VraagVerzoek& v : vraag.gevraagd) t.push_back(v.tekst);
    return t;
  }
  // The commands take a row of the list and not a person id. ADD_FAILURE marks the test as failed
  // but lets it run on, so the caller then gets -1.
  int RijVan(const PersonComplete& p, const PERSOON_RELATIE& lijst, uint32_t id) {
    for (size_t i = 0; i < lijst.size(); ++i) {
      if (lijst[i].persoon.persoon.id == id) return static_cast<int>(i);
    }
    ADD_FAILURE() << "not in the list of " << p.persoonId << ": " << id;
    return -1;
  }

  // Members are built in this order and destroyed in reverse. The dialog is constructed from the
  // family, and the commands from the tree and the dialog, so the family has to come first.
  Familie f;
  NepVraagHandler vraag;
  NepFamilieDialoog dialoog;
  FamilieCommandos cmd;
  std::deque<uint32_t> ids;
  uint32_t volgendeTeller = 9000;
};

TEST_F(FamilieCommandosTest, AWomanAddingAHusbandListsHimFirstAndCountsHerPartners) {
  auto els = Bekijk(Familie::kEls);
  // Id 0 with a name makes the dialog create a new person, whose id lands in its list of new ones.
  // Any other id picks someone from the tree.
  dialoog.script.push_back(Stap{kDialoogOk, 0, "Karel", "Dekker", kMan, kGeenRelatie});
  Antwoord(false);  // the father question: Fenna has no father
  uint32_t partner = 0;
  EXPECT_EQ(cmd.PartnerToevoegen(*els, &partner), kDialoogOk);

  ASSERT_EQ(dialoog.verzoeken.size(), 1u);
  EXPECT_EQ(dialoog.verzoeken[0].relatieSoort, familie::kModusPartner);
  EXPECT_EQ(dialoog.verzoeken[0].soort, 4);
  EXPECT_EQ(dialoog.verzoeken[0].geslacht, kMan);
  EXPECT_EQ(dialoog.helpContexten[0], 11413000);
  ASSERT_EQ(dialoog.nieuw.size(), 1u);
  EXPECT_EQ(partner, dialoog.nieuw[0]);

  const Koppeling k = Link(Familie::kEls, partner, kPartner);
  EXPECT_EQ(k.relationId, 9000u);
  EXPECT_EQ(k.position, 2u);  // one partner before
  EXPECT_EQ(k.quality, 0);
  EXPECT_EQ(k.subKind, 0);
  // A partner link is stored once from each side, and both must carry the same relation id.
  EXPECT_EQ(Link(partner, Familie::kEls, kPartner).relationId, 9000u);
  const HUWELIJK h = Record(9000);
  // The command was started from Els, yet the man is partner1 in the record and she is partner2.
  EXPECT_EQ(h.partner1, partner);
  EXPECT_EQ(h.partner2, static_cast<uint32_t>(Familie::kEls));
  EXPECT_EQ(h.form, kGeenRelatie);
  // The view shows the new relation as the current one.
  ASSERT_GE(els->huidigeRelatie, 0);
  // The index is signed. The check on the line before keeps a negative value from turning into a
  // huge one in the cast.
  EXPECT_EQ(els->partners[static_cast<size_t>(els->huidigeRelatie)].persoon.persoon.id, partner);
  EXPECT_EQ(Teksten(), (std::vector<std::string>{
                           "Is Karel Dekker de vader van die kinderen van Els Bakker waaraan nog "
                           "geen vader is gekoppeld?"}));
  EXPECT_EQ(B().CountOuders(Familie::kFenna, kBiologisch), 0u);  // answered no
}

TEST_F(FamilieCommandosTest, TheFirstRelationOfATreeWithoutRelationsHasId1) {
  // Removing these persons also takes their links and relation records away. The two asserts below
  // check that, because the test only means something in a tree without relations.
  for (uint32_t id = Familie::kJan; id <= Familie::kTruus; ++id) {
    if (id != 12 && id != Familie::kWillem && id != Familie::kTruus) B().DeletePersoon(id);
  }
  ASSERT_TRUE(B().huwelijkIndex.empty());
  ASSERT_TRUE(B().koppelingen.empty());
  auto willem = Bekijk(Familie::kWillem);
  dialoog.script.push_back(Stap{kDialoogOk, Familie::kTruus, "", "", 0, kHuwelijk});
  cmd.PartnerToevoegen(*willem);
  // With no relation in the tree the first id is 1. The counter would have given 9000.
  EXPECT_EQ(Link(Familie::kWillem, Familie::kTruus, kPartner).relationId, 1u);
  EXPECT_EQ(Record(1).partner1, static_cast<uint32_t>(Familie::kWillem));
  EXPECT_TRUE(ids.empty() && volgendeTeller == 9000) << "the counter was not asked";
}

// A woman whose children are Bram (father Pieter), Daan (father Pieter,
// adopted by her) and a new Kim without a father gains a partner: only Kim
// gets him as parent, whatever his sex other than female.
TEST_F(FamilieCommandosTest, TheFatherQuestionLinksOnlyTheFatherlessChild) {
  // Each pass builds a new family, since the first one leaves Kim with a father and the question
  // would then find no child to link.
  for (const uint8_t sex : {kMan, kGeslachtOnbekend}) {
    SCOPED_TRACE(static_cast<int>(sex));
    Familie g;
    NepVraagHandler v;
    SetUserInterface(&v);
    NepFamilieDialoog d(g);
    FamilieCommandos c(g.Boom(), d);
    uint32_t teller = 500;
    c.teller = [&teller] { return teller++; };
    auto sophie = std::make_unique<PersonComplete>(&g.Boom(), Familie::kSophie, true);
    d.script.push_back(Stap{kDialoogOk, 0, "Kim", "Jansen", kVrouw, kBiologisch});
    v.antwoorden.push_back(VraagAntwoord{2, false});  // not also to Pieter
    // Row -1 means that no partner was chosen for the child, so the command asks whether Pieter is
    // the other parent. The no puts Kim under a relation id of her own.
    c.KindToevoegen(*sophie, -1, kVrouw);
    const uint32_t kim = d.nieuw.at(0);
    const uint32_t kimRelatie =
        g.Boom().GetKoppelingTussen(Familie::kSophie, kim, kKind).relationId;

    // The view was loaded before Kim existed, so it is read again before the next command uses it.
    sophie->Load(false);
    d.script.push_back(Stap{kDialoogOk, 0, "Ruud", "Vos", sex, kHuwelijk});
    v.antwoorden.push_back(VraagAntwoord{1, false});
    uint32_t ruud = 0;
    c.PartnerToevoegen(*sophie, &ruud);
    const uint32_t relatie =
        g.Boom().GetKoppelingTussen(Familie::kSophie, ruud, kPartner).relationId;
    ASSERT_NE(relatie, 0u);
    // The new couple draws its own id and does not take over the one Kim had with her mother
    // alone.
    EXPECT_NE(relatie, kimRelatie);
    ASSERT_EQ(v.gevraagd.size(), 2u);
    EXPECT_EQ(v.gevraagd[1].tekst,
              "Is Ruud Vos de vader van die kinderen van Sophie Jansen waaraan nog geen vader is "
              "gekoppeld?");
    const Koppeling ruudKim = g.Boom().GetKoppelingTussen(ruud, kim, kKind);
    EXPECT_EQ(ruudKim.relationId, relatie);
    EXPECT_EQ(ruudKim.subKind, kBiologisch);
    // Sophie's link to Kim moves along to the new relation. Both parents must hold the child under
    // one id, or she would not count as a child of this couple.
    EXPECT_EQ(g.Boom().GetKoppelingTussen(Familie::kSophie, kim, kKind).relationId, relatie);
    for (const uint32_t kind : {Familie::kBram, Familie::kDaan}) {
      // Bram and Daan already have a father. They get no link to the new partner, and Sophie's
      // links to them stay under the relation with Pieter.
      EXPECT_EQ(g.Boom().GetKoppelingTussen(ruud, kind, kKind).personA, 0u) << kind;
      EXPECT_EQ(g.Boom().GetKoppelingTussen(Familie::kSophie, kind, kKind).relationId,
                Familie::kRelatieSophiePieter)
          << kind;
    }
    // The local handler ends with this pass, so the global pointer goes back to the one of the
    // fixture first.
    SetUserInterface(&vraag);
  }
}

TEST_F(FamilieCommandosTest, SelfAndUnmarriedAreRefusedAndTheNextPassStillRuns) {
  // The pointer leads into the index itself, so setting the flag changes the person the command
  // will see.
  PERSOON* willem = f.Index().FindPersoon(Familie::kWillem);
  willem->flagsC |= persoon_vlag::kCGeenPartner;
  auto pieter = Bekijk(Familie::kPieter);
  const size_t links = B().koppelingen.size();
  // The first two steps ask for a next pass. Both are refused, the dialog must still come back
  // after each, and the third step cancels with 2, which is also what the command returns.
  dialoog.script = {Stap{kDialoogVolgende, Familie::kPieter, "", "", 2, 0},
                    Stap{kDialoogVolgende, Familie::kWillem, "", "", 2, 0},
                    Stap{2, 0, "", "", 2, 0}};
  EXPECT_EQ(cmd.PartnerToevoegen(*pieter), 2);
  EXPECT_EQ(dialoog.verzoeken.size(), 3u);
  EXPECT_EQ(Teksten(), (std::vector<std::string>{"Persoon kan geen partner van zichzelf zijn",
                                                 "Partner is gekenmerkt als ongehuwd"}));
  EXPECT_EQ(vraag.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_EQ(B().koppelingen.size(), links);
}

// Pieter and Sophie have Bram and Daan under their relation 2.
TEST_F(FamilieCommandosTest, UnlinkingIsBlockedOnlyByAChildOfThisRelation) {
  auto pieter = Bekijk(Familie::kPieter);
  const int rij = RijVan(*pieter, pieter->partners, Familie::kSophie);
  EXPECT_FALSE(cmd.PartnerOntkoppelen(*pieter, rij));
  EXPECT_EQ(Teksten(), (std::vector<std::string>{"Er zijn kinderen aan deze relatie gekoppeld.\r\n"
                                                 "Verwijderen is niet mogelijk."}));
  EXPECT_NE(Link(Familie::kPieter, Familie::kSophie, kPartner).personA, 0u);

  // The same two children under another relation of the couple.
  for (const uint32_t kind : {Familie::kBram, Familie::kDaan}) {
    // All four parent-child links move to relation 77. The children are still those of this
    // couple, but no longer belong to the relation being removed, and only that blocks the
    // unlinking.
    for (const uint32_t ouder : {Familie::kPieter, Familie::kSophie}) {
      ASSERT_TRUE(B().SetKindRelatie(Link(ouder, kind, kKind), 77));
    }
  }
  // The links were changed directly in the tree, so the view has to be loaded again before it can
  // be used.
  pieter->Load(false);
  EXPECT_TRUE(cmd.PartnerOntkoppelen(*pieter, RijVan(*pieter, pieter->partners, Familie::kSophie)));
  // The one entry is the refusal from the first attempt, which was never cleared. A count of 1
  // therefore means that nothing new was asked.
  EXPECT_EQ(vraag.gevraagd.size(), 1u) << "no witnesses: no question";
  EXPECT_EQ(Link(Familie::kPieter, Familie::kSophie, kPartner).personA, 0u);
  EXPECT_EQ(Link(Familie::kSophie, Familie::kPieter, kPartner).personA, 0u);
  // The relation record goes together with both partner links, while the record of Pieter's
  // relation with Els stays.
  EXPECT_FALSE(familie::HuwelijkBestaat(B(), Familie::kRelatieSophiePieter));
  EXPECT_TRUE(familie::HuwelijkBestaat(B(), Familie::kRelatieElsPieter));
}

// In English each line of the message is looked up on its own.
TEST_F(FamilieCommandosTest, TheBlockedUnlinkSaysSoInTheUsersLanguage) {
  ASSERT_TRUE(Vertaler.Load(
      std::string(HELMROD_BINARY_DIR) + "/../data/Helmrod sjablonen/Language Helmrod/english.atr",
      ""));
  auto pieter = Bekijk(Familie::kPieter);
  EXPECT_FALSE(
      cmd.PartnerOntkoppelen(*pieter, RijVan(*pieter, pieter->partners, Familie::kSophie)));
  // The translation table is global. It is emptied as soon as the message has been recorded, so
  // the following tests see Dutch texts again.
  Vertaler.Clear();
  EXPECT_EQ(Teksten(), (std::vector<std::string>{"There are children linked to this relation.\r\n"
                                                 "Deleting is not possible."}));
}

struct BiologischGeval {
  const char* naam;
  uint32_t ouder;
  uint32_t kind;
  int32_t soort;
  const char* melding;  // empty: accepted
};

TEST_F(FamilieCommandosTest, BiologicalParentRulesAndBadInput) {
  // A parent of unknown sex for Fenna, who has foster parents only, then
  // Jan: she then has two biological parents and no mother.
  PERSOON_REC mv = f.Persoon(30, "Alex", "Kort", kGeslachtOnbekend);
  ASSERT_TRUE(B().AddPersoon(mv));
  PERSOON_REC kees2 = f.Persoon(31, "Kees", "Lang", kGeslachtOnbekend);
  ASSERT_TRUE(B().AddPersoon(kees2));
  // Fenna now gets Alex, of unknown sex, and then Willem as biological parents. Greet passes the
  // check for a second mother, since there is none, and is stopped only by the limit of two.
  ASSERT_TRUE(cmd.KoppelOuderKind(30, 0, -1, Familie::kFenna, kBiologisch));
  ASSERT_TRUE(cmd.KoppelOuderKind(Familie::kWillem, 0, -1, Familie::kFenna, kBiologisch));
  vraag.gevraagd.clear();

  // The one accepted case comes last because it adds links, so all the refused cases run on the
  // same tree. Person 31 has no known sex and is checked as a father, and 99 is an id that nobody
  // has.
  const BiologischGeval gevallen[] = {
      {"second father", Familie::kKees, Familie::kTom, kBiologisch,
       "Er is al een biologische vader aanwezig."},
      {"second mother", Familie::kAnna, Familie::kTom, kBiologisch,
       "Er is al een biologische moeder aanwezig."},
      {"unknown sex checked as a father", 31, Familie::kTom, kBiologisch,
       "Er is al een biologische vader aanwezig."},
      {"third parent", Familie::kGreet, Familie::kFenna, kBiologisch,
       "Er zijn al twee biologische ouders aanwezig."},
      {"unknown parent", 99, Familie::kTom, kBiologisch, "Ouder niet gevonden"},
      {"unknown child", Familie::kKees, 99, kBiologisch, "Kind niet gevonden"},
      {"parent is child", Familie::kTom, Familie::kTom, kAdoptie, "Ouder en kind zijn gelijk"},
      {"adoptive father beside the father", Familie::kKees, Familie::kTom, kAdoptie, ""},
  };
  for (const BiologischGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vraag.gevraagd.clear();
    const size_t links = B().koppelingen.size();
    const bool gelukt = cmd.KoppelOuderKind(g.ouder, 0, -1, g.kind, g.soort);
    if (*g.melding == '\0') {
      EXPECT_TRUE(gelukt);
      // One parent and child make two links, one from each side, so the total goes up by two.
      EXPECT_EQ(B().koppelingen.size(), links + 2);
      const Koppeling k = Link(g.ouder, g.kind, kKind);
      EXPECT_EQ(k.subKind, g.soort);
      EXPECT_EQ(k.position, g.kind);  // a child link's order is the child's id
      EXPECT_EQ(Link(g.kind, g.ouder, kOuder).subKind, g.soort);
      EXPECT_TRUE(vraag.gevraagd.empty());
    } else {
      EXPECT_FALSE(gelukt);
      EXPECT_EQ(Teksten(), std::vector<std::string>{g.melding});
      // A refusal may not leave half a pair behind: the number of links has to be the same as
      // before.
      EXPECT_EQ(B().koppelingen.size(), links);
    }
  }
}

// Willem becomes the father of a child whose mother is not his partner.
TEST_F(FamilieCommandosTest, TwoBiologicalParentsWithoutARelationGetAnImplicitOne) {
  PERSOON_REC moeder = f.Persoon(30, "Mies", "Kort", kVrouw);
  PERSOON_REC kind = f.Persoon(31, "Piet", "Kort", kMan);
  ASSERT_TRUE(B().AddPersoon(moeder) && B().AddPersoon(kind));
  // Only one id is queued. If the second call drew another one, it would be 9000 and the checks
  // below would fail.
  ids = {600};
  ASSERT_TRUE(cmd.KoppelOuderKind(30, 0, -1, 31, kBiologisch));
  ASSERT_EQ(Link(30, 31, kKind).relationId, 600u);
  ASSERT_TRUE(cmd.KoppelOuderKind(Familie::kWillem, 0, -1, 31, kBiologisch));

  const Koppeling impliciet = Link(Familie::kWillem, 30, kPartner);
  // The child already stood under 600 with its mother alone. The relation made for the two parents
  // takes over that id, so the mother's link to the child stays right.
  EXPECT_EQ(impliciet.relationId, 600u);
  EXPECT_EQ(impliciet.subKind, 4);
  // The position is 31, the id of the child, and not a number among the partners as when a partner
  // is added by command.
  EXPECT_EQ(impliciet.position, 31u);
  const HUWELIJK h = Record(600);
  EXPECT_EQ(h.partner1, static_cast<uint32_t>(Familie::kWillem));
  EXPECT_EQ(h.partner2, 30u);
  EXPECT_EQ(h.form, kGeenRelatie);
  EXPECT_EQ(Link(Familie::kWillem, 31, kKind).relationId, 600u);
  EXPECT_TRUE(vraag.gevraagd.empty());
}

// Sophie's new child Kim takes relation 2 (of Daan, whom Sophie adopted);
// Willem then fathers Kim: the implicit relation may not take over the
// record of Pieter and Sophie.
TEST_F(FamilieCommandosTest, AnImplicitRelationNeverRewritesAnotherCouplesRecord) {
  PERSOON_REC kim = f.Persoon(30, "Kim", "Jansen", kVrouw);
  ASSERT_TRUE(B().AddPersoon(kim));
  Antwoord(false);  // not also to Pieter
  ASSERT_TRUE(cmd.KoppelOuderKind(Familie::kSophie, 0, -1, 30, kBiologisch));
  // Although the answer was no, Kim still stands under relation 2, which belongs to Pieter and
  // Sophie. Reusing that id for Willem and Sophie would overwrite their record.
  ASSERT_EQ(Link(Familie::kSophie, 30, kKind).relationId, Familie::kRelatieSophiePieter);
  const HUWELIJK voor = Record(Familie::kRelatieSophiePieter);

  // The first id offered is taken by Els and Pieter, so it has to be skipped and 700 is used.
  ids = {Familie::kRelatieElsPieter, 700};
  ASSERT_TRUE(cmd.KoppelOuderKind(Familie::kWillem, 0, -1, 30, kBiologisch));
  const HUWELIJK na = Record(Familie::kRelatieSophiePieter);
  // Comparing with the copy read beforehand shows that neither the partners nor the form and date
  // were touched.
  EXPECT_EQ(na.partner1, voor.partner1);
  EXPECT_EQ(na.partner2, voor.partner2);
  EXPECT_EQ(na.form, voor.form);
  EXPECT_EQ(na.bannsDate, voor.bannsDate);
  EXPECT_EQ(Record(700).form, kGeenRelatie);
  EXPECT_EQ(Link(Familie::kWillem, Familie::kSophie, kPartner).relationId, 700u);
  EXPECT_EQ(Link(Familie::kWillem, 30, kKind).relationId, 700u);
  // Sophie's own link to Kim moves from relation 2 to 700, so that both parents again share one id
  // for the child.
  EXPECT_EQ(Link(Familie::kSophie, 30, kKind).relationId, 700u);
}

TEST_F(FamilieCommandosTest, AParentIsOfferedItsOnlyPartnerAsTheOtherParent) {
  PERSOON_REC kind = f.Persoon(30, "Kim", "Smit", kVrouw);
  ASSERT_TRUE(B().AddPersoon(kind));
  auto kim = Bekijk(30);
  dialoog.script.push_back(Stap{kDialoogOk, Familie::kEls, "", "", 0, kBiologisch});
  // The yes makes Pieter the second parent without another pass through the dialog.
  Antwoord(true);
  cmd.OuderToevoegen(*kim, 4);
  EXPECT_EQ(dialoog.verzoeken.at(0).relatieSoort, familie::kModusOuder);
  EXPECT_EQ(dialoog.verzoeken.at(0).geslacht, 4);
  EXPECT_EQ(dialoog.helpContexten.at(0), 11412000);
  EXPECT_EQ(Teksten(),
            std::vector<std::string>{"Ook koppelen aan Pieter Smit (de partner van Els Bakker)?"});
  // Both links stand under the relation the couple already has, so no new relation is needed.
  EXPECT_EQ(Link(Familie::kEls, 30, kKind).relationId, Familie::kRelatieElsPieter);
  EXPECT_EQ(Link(Familie::kPieter, 30, kKind).relationId, Familie::kRelatieElsPieter);
}

TEST_F(FamilieCommandosTest, UnlinkingAChildAsksAboutTheOtherParent) {
  // Every pass starts from a new family, because unlinking Tom changes the tree and the other
  // answer needs him linked to both parents.
  for (const bool ja : {true, false}) {
    SCOPED_TRACE(ja);
    Familie g;
    NepVraagHandler v;
    SetUserInterface(&v);
    NepFamilieDialoog d(g);
    FamilieCommandos c(g.Boom(), d);
    uint32_t teller = 4242;
    c.teller = [&teller] { return teller++; };
    v.antwoorden.push_back(VraagAntwoord{ja ? 1 : 2, false});
    PersonComplete pieter(&g.Boom(), Familie::kPieter, true);
    const Koppeling tom = g.Boom().GetKoppelingTussen(Familie::kPieter, Familie::kTom, kKind);
    ASSERT_TRUE(c.OntkoppelOuderKind(Familie::kPieter, 0, Familie::kTom, tom));
    ASSERT_EQ(v.gevraagd.size(), 1u);
    EXPECT_EQ(v.gevraagd[0].tekst,
              g.Boom().GetNaamTekst(g.Index().GetPersoon(Familie::kTom), 3, false) +
                  ": Ook ontkoppelen van de andere ouder?");
    // The link from the parent and the mirrored one from the child both have to go. One left
    // behind would still show the relation from that side.
    EXPECT_EQ(g.Boom().GetKoppelingTussen(Familie::kPieter, Familie::kTom, kKind).personA, 0u);
    EXPECT_EQ(g.Boom().GetKoppelingTussen(Familie::kTom, Familie::kPieter, kOuder).personA, 0u);
    const Koppeling els = g.Boom().GetKoppelingTussen(Familie::kEls, Familie::kTom, kKind);
    if (ja) {
      EXPECT_EQ(els.personA, 0u);
    } else {
      // With no, Els keeps Tom, but under a fresh id: 4242, the first one from this counter. Her
      // links may not stay under the relation with Pieter, who is no longer his parent.
      EXPECT_EQ(els.relationId, 4242u);
      EXPECT_EQ(g.Boom().GetKoppelingTussen(Familie::kTom, Familie::kEls, kOuder).relationId,
                4242u);
    }
    // From the parents grid the question has its other wording.
    v.gevraagd.clear();
    const Koppeling lisa = g.Boom().GetKoppelingTussen(Familie::kLisa, Familie::kPieter, kOuder);
    // A row in the parents grid holds the link from child to parent. Spiegel turns it round to the
    // direction the command works with, and row -1 goes with this use. No answer is queued for
    // this question, so only its wording is checked.
    ASSERT_TRUE(c.OntkoppelOuderKind(Familie::kPieter, -1, Familie::kLisa, lisa.Spiegel()));
    ASSERT_EQ(v.gevraagd.size(), 1u);
    EXPECT_EQ(v.gevraagd[0].tekst,
              g.Boom().GetNaamTekst(g.Index().GetPersoon(Familie::kLisa), 3, false) +
                  ": Andere ouder ook ontkoppelen?");
  }
  SetUserInterface(&vraag);
}

TEST_F(FamilieCommandosTest, AQualityIsStoredInBothDirections) {
  EXPECT_TRUE(cmd.ZetKwaliteit(Link(Familie::kTom, Familie::kPieter, kOuder), 2));
  EXPECT_EQ(Link(Familie::kTom, Familie::kPieter, kOuder).quality, 2);
  EXPECT_EQ(Link(Familie::kPieter, Familie::kTom, kKind).quality, 2);
  // The value 4 is refused, and the 2 stored before stays in both directions.
  EXPECT_FALSE(cmd.ZetKwaliteit(Link(Familie::kTom, Familie::kPieter, kOuder), 4));
  EXPECT_EQ(Link(Familie::kPieter, Familie::kTom, kKind).quality, 2);
}

struct KindVerzoekGeval {
  const char* naam;
  uint32_t persoon;
  int partnerRij;
  uint8_t geslacht;
  uint32_t achternaamVan;  // whose surname the dialog proposes; 0 none
};

// The proposed surname follows the father: Pieter for his own child, Pieter again when Els adds
// one with him in row 0, and the woman herself when she has no partner.
TEST_F(FamilieCommandosTest, TheChildRequestProposesTheFathersSurname) {
  const KindVerzoekGeval gevallen[] = {
      {"a son of a father", Familie::kPieter, 0, kMan, Familie::kPieter},
      {"a daughter of a mother with a husband", Familie::kEls, 0, kVrouw, Familie::kPieter},
      {"a child of a woman without partners", Familie::kTruus, -1, 2, Familie::kTruus},
  };
  for (const KindVerzoekGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    dialoog.verzoeken.clear();
    auto p = Bekijk(g.persoon);
    // The script is empty, so the dialog is cancelled with 2. The request has been recorded by
    // then, and no child is added that could affect the next case.
    EXPECT_EQ(cmd.KindToevoegen(*p, g.partnerRij, g.geslacht), 2);
    ASSERT_EQ(dialoog.verzoeken.size(), 1u);
    const NieuwPersoon& v = dialoog.verzoeken[0];
    EXPECT_EQ(v.relatieSoort, familie::kModusKind);
    EXPECT_EQ(v.geslacht, g.geslacht);
    const PERSOON* van = f.Index().FindPersoon(g.achternaamVan);
    // Prefix and surname are separate fields and both have to come from the same person, or the
    // proposed name would be a mix.
    EXPECT_EQ(v.persoon.persoon.surname, van->surname);
    EXPECT_EQ(v.persoon.persoon.prefix, van->prefix);
    EXPECT_EQ(dialoog.helpContexten.back(), 11414000);
  }
}

// ---- the faults ----

// The counter is seeded from the clock and nothing stops it from giving an
// id that relation records already have.
TEST_F(FamilieCommandosTest, ANewRelationIdSkipsIdsTheTreeUses) {
  // The next values of the real counter, taken by relation records.
  const uint32_t volgende = NextUniqueId() + 1;
  // Asking the counter for a value uses it up, so the next one is one higher. If it gave 100,
  // records now take 101 and 102.
  for (uint32_t id = volgende; id < volgende + 2; ++id) {
    HUWELIJK h{};
    h.partner1 = Familie::kKees;
    h.partner2 = Familie::kTruus;
    h.relationId = id;
    h.form = kSamenleven;
    h.civilDate = 12345;
    ASSERT_TRUE(B().SaveHuwelijk(h));
  }
  // This object keeps its default counter, unlike the one in the fixture, so the ids occupied
  // above are really the next ones it draws.
  FamilieCommandos echt(B(), dialoog);
  auto willem = Bekijk(Familie::kWillem);
  dialoog.script.push_back(Stap{kDialoogOk, Familie::kGreet, "", "", 0, kHuwelijk});
  echt.PartnerToevoegen(*willem);
  const uint32_t nieuw = Link(Familie::kWillem, Familie::kGreet, kPartner).relationId;
  // Both occupied ids have to be passed over: with 101 and 102 taken, the new one is 103 or
  // higher.
  EXPECT_GE(nieuw, volgende + 2);
  for (uint32_t id = volgende; id < volgende + 2; ++id) {
    const HUWELIJK h = Record(id);
    EXPECT_EQ(h.partner1, static_cast<uint32_t>(Familie::kKees)) << id;
    EXPECT_EQ(h.civilDate, 12345u) << id;
  }
  EXPECT_EQ(Record(nieuw).partner1, static_cast<uint32_t>(Familie::kWillem));

  // Ids used only by links count as well.
  ids = {Familie::kRelatieJanMaria, Familie::kRelatieKeesAnna, 800};
  // Two ids in use come first in the queue, so the function must draw three times before it can
  // return 800.
  EXPECT_EQ(familie::NieuweRelatieId(B(), cmd.teller), 800u);
}

TEST_F(FamilieCommandosTest, AGrandchildOfferedAsParentIsRefused) {
  auto jan = Bekijk(Familie::kJan);
  const size_t links = B().koppelingen.size();
  // Tom descends from Jan. Linking him as a parent, even an adoptive one, would make Jan his own
  // ancestor.
  dialoog.script.push_back(Stap{kDialoogOk, Familie::kTom, "", "", 0, kAdoptie});
  cmd.OuderToevoegen(*jan, 2);
  EXPECT_EQ(Teksten(), std::vector<std::string>{
                           "Nageslacht van de persoon kan niet als ouder gekoppeld worden"});
  EXPECT_EQ(B().koppelingen.size(), links);
  // The walk ends even where a damaged file has a parent-link loop.
  f.Koppel(Familie::kJan, Familie::kTom, kOuder, 0);
  // The link just added makes Tom a parent of his own ancestor Jan. The walk upwards comes back to
  // Tom, yet must stop there and leave him out of his own ancestors.
  EXPECT_EQ(familie::Voorouders(B(), Familie::kTom).count(Familie::kTom), 0u);
  EXPECT_EQ(familie::Voorouders(B(), Familie::kTom).count(Familie::kJan), 1u);
  EXPECT_EQ(familie::Nakomelingen(B(), Familie::kJan).size(), 9u);
}

TEST_F(FamilieCommandosTest, UnlinkingASecondPartnerKeepsTheFirstRelationsWitnesses) {
  auto pieter = Bekijk(Familie::kPieter);
  dialoog.script.push_back(Stap{kDialoogOk, Familie::kTruus, "", "", 0, kHuwelijk});
  // No, the new partner does not become the father or mother of children who lack one.
  Antwoord(false);
  uint32_t truus = 0;
  cmd.PartnerToevoegen(*pieter, &truus);
  // Els's relation, with Henk as witness, is the current one.
  ASSERT_TRUE(pieter->SelectHuidige(PersonComplete::GetTagNummer("_RELA"),
                                    RijVan(*pieter, pieter->partners, Familie::kEls)));
  // The test depends on this: the relation shown as current has a witness, and the one about to be
  // removed is another.
  ASSERT_FALSE(pieter->relaties[static_cast<size_t>(pieter->huidigeRelatie)].getuigen.empty());
  vraag.gevraagd.clear();
  // The witnesses have to be looked up for the relation in the given row. Taking those of the
  // current relation would ask a needless question and remove Henk from Els's.
  EXPECT_TRUE(cmd.PartnerOntkoppelen(*pieter, RijVan(*pieter, pieter->partners, truus)));
  EXPECT_TRUE(vraag.gevraagd.empty());
  EXPECT_NE(Link(Familie::kPieter, Familie::kHenk, kGetuigeHuwelijk).personA, 0u);
  EXPECT_NE(Link(Familie::kHenk, Familie::kPieter, kIsGetuigeHuwelijk).personA, 0u);
}

TEST_F(FamilieCommandosTest, UnlinkingARelationWithWitnessesAsksAndRemovesThem) {
  // Tom is the only child of relation 1 under its id after the others move.
  auto pieter = Bekijk(Familie::kPieter);
  // Children under the relation would block the unlinking before witnesses come up, so their links
  // move to relation 55. Each parent has a separate link to the child, and both are moved.
  for (const PEREL& k : pieter->kinderen) {
    for (const uint32_t ouder : {Familie::kPieter, Familie::kEls}) {
      const Koppeling l = Link(ouder, k.koppeling.personB, kKind);
      if (l.relationId == Familie::kRelatieElsPieter) ASSERT_TRUE(B().SetKindRelatie(l, 55));
    }
  }
  pieter->Load(false);
  const int rij = RijVan(*pieter, pieter->partners, Familie::kEls);
  // No must leave everything in place, which the witness link below shows. The view is then still
  // valid, so the second attempt can use the same row.
  Antwoord(false);
  EXPECT_FALSE(cmd.PartnerOntkoppelen(*pieter, rij));
  EXPECT_NE(Link(Familie::kPieter, Familie::kHenk, kGetuigeHuwelijk).personA, 0u);
  Antwoord(true);
  EXPECT_TRUE(cmd.PartnerOntkoppelen(*pieter, rij));
  // Witness links are stored from both sides as well, and neither may outlive the relation.
  EXPECT_EQ(Link(Familie::kPieter, Familie::kHenk, kGetuigeHuwelijk).personA, 0u);
  EXPECT_EQ(Link(Familie::kHenk, Familie::kPieter, kIsGetuigeHuwelijk).personA, 0u);
  EXPECT_FALSE(familie::HuwelijkBestaat(B(), Familie::kRelatieElsPieter));
}

struct WeesGeval {
  const char* naam;
  uint8_t geslacht;
  int32_t soort;
  const char* melding;  // empty: accepted, and the new person stays
};

// Tom has both biological parents. A new parent entered for him in a pass
// that is refused may not stay behind without a link.
TEST_F(FamilieCommandosTest, ARefusedNewParentLeavesNoPersonBehind) {
  // The three refused cases come first and must each leave the tree as it was. The accepted one
  // adds a person and a link for good, so it runs last.
  const WeesGeval gevallen[] = {
      {"a third parent, male", kMan, kBiologisch, "Er is al een biologische vader aanwezig."},
      {"a third parent, female", kVrouw, kBiologisch, "Er is al een biologische moeder aanwezig."},
      {"a third parent of unknown sex", kGeslachtOnbekend, kBiologisch,
       "Er is al een biologische vader aanwezig."},
      {"an adoptive parent", kVrouw, kAdoptie, ""},
  };
  for (const WeesGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vraag.gevraagd.clear();
    dialoog.nieuw.clear();
    // A new view is loaded for every case, so that it shows Tom's parents as they are at that
    // moment.
    auto tom = Bekijk(Familie::kTom);
    const size_t personen = f.Index().Aantal();
    dialoog.script.push_back(Stap{kDialoogOk, 0, "Nieuw", "Ouder", g.geslacht, g.soort});
    cmd.OuderToevoegen(*tom, 2);
    // The dialog creates the person before the command checks the link. This makes sure that
    // someone really was entered, so that an unchanged count below can only mean that the person
    // was removed again.
    ASSERT_EQ(dialoog.nieuw.size(), 1u);
    const uint32_t nieuw = dialoog.nieuw[0];
    if (*g.melding == '\0') {
      EXPECT_TRUE(vraag.gevraagd.empty());
      EXPECT_EQ(f.Index().Aantal(), personen + 1);
      // The accepted parent stays, linked with the kind that was chosen in the dialog.
      EXPECT_EQ(Link(nieuw, Familie::kTom, kKind).subKind, g.soort);
    } else {
      EXPECT_EQ(Teksten(), std::vector<std::string>{g.melding});
      EXPECT_EQ(f.Index().Aantal(), personen);
      EXPECT_EQ(f.Index().FindPersoon(nieuw), nullptr);
    }
  }
}

TEST_F(FamilieCommandosTest, ACancelledPassEndsTheLoopAndKeepsTheEarlierPasses) {
  auto pieter = Bekijk(Familie::kPieter);
  // Two passes each add a child and ask for a next one, and the third cancels. The fourth step is
  // there only to show that the loop does not go on.
  dialoog.script = {Stap{kDialoogVolgende, 0, "Ann", "Smit", kVrouw, kBiologisch},
                    Stap{kDialoogVolgende, 0, "Bob", "Smit", kMan, kBiologisch},
                    Stap{2, 0, "", "", 2, 0},
                    Stap{kDialoogOk, 0, "Never", "Shown", kMan, kBiologisch}};
  Antwoord(false);  // Ann: not also Els's
  Antwoord(false);  // Bob
  // The result is that of the last pass, 2, even though two children were added before it. A
  // caller may not read it as nothing changed.
  EXPECT_EQ(cmd.KindToevoegen(*pieter, 0, 2), 2);
  ASSERT_EQ(dialoog.nieuw.size(), 2u);
  for (const uint32_t kind : dialoog.nieuw) {
    EXPECT_NE(Link(Familie::kPieter, kind, kKind).personA, 0u) << kind;
  }
  // Only the step after the cancel is left in the script, so the dialog was opened exactly three
  // times.
  EXPECT_EQ(dialoog.script.size(), 1u);
  EXPECT_EQ(Teksten()[0], "Ook koppelen aan Els Bakker?");
}

}  // namespace
