// The fact dialog's rules and the fact commands on the family fixture, with
// a scripted dialog and scripted questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "mainwin/feit_commandos.h"
#include "mainwin/feit_invoer.h"
#include "mainwin/nep_feit_dialoog.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

using feit::FeitCommandos;
using feit_invoer::FeitVelden;
using fixtures::Familie;
using fixtures::NepFeitDialoog;
using Pas = NepFeitDialoog::Pas;

namespace {

// ---- the dialog's rules ----

TEST(FeitInvoer, EveryKindMapsBothWays) {
  // Ties a position in the kind list to its label, the type code that is stored and the pool its
  // value text lives in. Position and code are different numbers: "Religie" stands at position 7
  // but is stored as 2, and "Overig" at position 10 is stored as 3.
  struct Rij {
    int positie;
    const char* label;
    int32_t code;
    int pool;
  };
  // Positions 0 to 9 run alphabetically and "Overig" closes the list. The codes 0 to 10 each occur
  // once, so the mapping can be undone in both directions.
  const Rij tabel[] = {
      {0, "Adres", 0, kPoolStraat},
      {1, "Beroep", 1, kPoolBeroep},
      {2, "Functie", 4, kPoolFunctie},
      {3, "Heerlijkheid", 5, kPoolHeerlijkheid},
      {4, "Onderscheiding", 6, kPoolOnderscheiding},
      {5, "Opleiding", 7, kPoolOpleiding},
      {6, "Predikaat", 8, kPoolPredikaat},
      {7, "Religie", 2, kPoolReligie},
      {8, "Titel", 9, kPoolTitel},
      {9, "Vermelding", 10, kPoolVermeld},
      {10, "Overig", 3, kPoolCategorie},
  };
  for (const Rij& r : tabel) {
    SCOPED_TRACE(r.label);
    EXPECT_STREQ(feit_invoer::SoortLabel(r.positie), r.label);
    EXPECT_EQ(feit_invoer::SoortVanPositie(r.positie), r.code);
    // The second argument is the position that comes back for a code the list does not know.
    EXPECT_EQ(feit_invoer::PositieVanSoort(r.code, 5), r.positie);
    EXPECT_EQ(feit_invoer::WaardePool(r.positie), r.pool);
  }
  // No kind used yet opens on "Adres"; an unknown code leaves the list.
  EXPECT_EQ(feit_invoer::PositieVanSoort(-1, 7), 0);
  // Code 10 is the last known one, so 11 returns the given position 7. Of the negative codes tried
  // here only -1 means that no kind was used yet; -2 counts as unknown.
  EXPECT_EQ(feit_invoer::PositieVanSoort(11, 7), 7);
  EXPECT_EQ(feit_invoer::PositieVanSoort(-2, 4), 4);
  // A position past the last one, 10, gives -1, which PositieVanSoort in turn reads as no kind
  // used yet.
  EXPECT_EQ(feit_invoer::SoortVanPositie(11), -1);
}

TEST(FeitInvoer, CompletionPoolByTag) {
  EXPECT_EQ(feit_invoer::AanvulPool(4, 0), kPoolPlaats);
  EXPECT_EQ(feit_invoer::AanvulPool(5, 0), kPoolLand);
  // Tag 7 is the value field, so here the position decides the pool: 8 gives titles and 1 gives
  // occupations, as WaardePool does.
  EXPECT_EQ(feit_invoer::AanvulPool(7, 8), kPoolTitel);
  EXPECT_EQ(feit_invoer::AanvulPool(7, 1), kPoolBeroep);
  // Position 3 has kPoolHeerlijkheid as its value pool, yet these three tags give street, source
  // and category: for them the field decides and not the kind.
  EXPECT_EQ(feit_invoer::AanvulPool(8, 3), kPoolStraat);
  EXPECT_EQ(feit_invoer::AanvulPool(9, 3), kPoolBron);
  EXPECT_EQ(feit_invoer::AanvulPool(10, 3), kPoolCategorie);
  EXPECT_FALSE(feit_invoer::AanvulPool(7, 0)) << "no value field on the address page";
  EXPECT_FALSE(feit_invoer::AanvulPool(6, 1));
  EXPECT_FALSE(feit_invoer::AanvulPool(0, 1));
}

TEST(FeitInvoer, EnableRuleLooksAtTheTextFieldsOnly) {
  FeitVelden leeg;
  EXPECT_FALSE(feit_invoer::KnoppenAan(leeg));
  FeitVelden alleenCategorie;
  alleenCategorie.positie = feit_invoer::kPositieOverig;
  alleenCategorie.categorie = "Hobby";
  EXPECT_FALSE(feit_invoer::KnoppenAan(alleenCategorie)) << "a category alone cannot be confirmed";
  // Pointers to members let one loop try eleven text fields. A text field added to the enable rule
  // needs an entry here as well, or it goes untested.
  std::string FeitVelden::*velden[] = {
      &FeitVelden::van,      &FeitVelden::tot,        &FeitVelden::bron,  &FeitVelden::straat,
      &FeitVelden::postcode, &FeitVelden::plaats,     &FeitVelden::land,  &FeitVelden::opmAdres,
      &FeitVelden::religie,  &FeitVelden::opmReligie, &FeitVelden::inhoud};
  for (auto veld : velden) {
    // A new FeitVelden in each round keeps the other fields empty, so the one blank alone has to
    // switch the buttons on.
    FeitVelden v;
    v.*veld = " ";  // blanks count
    EXPECT_TRUE(feit_invoer::KnoppenAan(v));
  }
}

TEST(FeitInvoer, OwnCategoryNeedsACategory) {
  FeitVelden v;
  v.positie = feit_invoer::kPositieOverig;
  v.inhoud = "zingen";
  // Blanks do not make a category, although a single blank in a text field is enough for
  // KnoppenAan. The two rules therefore judge the same kind of input differently.
  v.categorie = "   ";
  EXPECT_EQ(feit_invoer::BevestigFout(v), "Er is geen categorie opgeven");
  v.categorie = "Hobby";
  // An empty result means that the input may be confirmed; any other text is the message to show.
  EXPECT_EQ(feit_invoer::BevestigFout(v), "");
  v.positie = 1;
  v.categorie.clear();
  EXPECT_EQ(feit_invoer::BevestigFout(v), "") << "only the own category needs one";
}

// Runs the real commands on the family tree. The dialog plays the passes in dialoog.passen,
// questions take their replies from vraag.antwoorden, and wachtrij records who gets queued. Each
// test has its own fixture object, so facts stored by one test do not reach the next.
class FeitenTest : public ::testing::Test {
 protected:
  FeitenTest() : cmd(f.Boom(), dialoog) {
    SetUserInterface(&vraag);
    SetRegister(&reg);
    // These two are globals that outlive a fixture. Without the reset, a kind used by an earlier
    // test would be proposed here instead of "Adres".
    LaatsteFeitSoort = -1;
    LaatsteFeitCategorie = 0;
    // Records the queueing instead of doing it. In these tests the mode is 2 after adding and 3
    // after deleting.
    cmd.wachtrij = [this](uint32_t id, int modus) { wachtrij.push_back({id, modus}); };
  }
  ~FeitenTest() override {
    // The globals point at members that are destroyed right after this body, so they are cleared
    // first to leave no dangling pointers.
    SetRegister(nullptr);
    SetUserInterface(nullptr);
  }
  // Builds the view of a person and has it reloaded through naGang, so that its fact rows are
  // current after a command. The hook keeps a bare pointer: the caller must hold on to the result
  // while commands run. A second call replaces the hook, after which only the person viewed last
  // is reloaded.
  std::unique_ptr<PersonComplete> Bekijk(uint32_t id) {
    auto p = std::make_unique<PersonComplete>(&f.Boom(), id, true);
    PersonComplete* ruw = p.get();
    cmd.naGang = [ruw] { ruw->Load(false); };
    return p;
  }
  // Reads from the tree and not from a view, so a test sees what was really stored. The -1 does
  // not narrow the list to one type: titles and occupations come back together.
  std::vector<FEIT> Feiten(uint32_t id) {
    std::vector<FEIT> feiten;
    f.Boom().GetFeiten(id, feiten, -1, false);
    return feiten;
  }
  std::string Tekst(int pool, uint32_t id) { return PoolTekstOfLeeg(&f.Boom(), pool, id, false); }
  // Scripts a pass that fills in a title: position 8, stored as type 9. The text goes into
  // religie, the value field that occupations and mentions use too. The result is 1 for OK, 2 for
  // cancel and 4 for next. The lambda captures by value because it runs later, when the arguments
  // are gone.
  static Pas Titel(int resultaat, std::string titel, bool gezin = false) {
    return Pas{resultaat, [titel, gezin](FeitVelden& v) {
                 v.positie = 8;
                 v.religie = titel;
                 v.gezin = gezin;
               }};
  }
  // Queues the reply to one question, 1 for yes and 2 for no, and so has to be called before the
  // command that asks.
  void Antwoord(bool ja, bool onthoud = false) {
    vraag.antwoorden.push_back(VraagAntwoord{ja ? 1 : 2, onthoud});
  }

  // The order of these members matters: cmd is constructed with the tree of f and with dialoog,
  // and C++ initialises members in the order they are declared.
  Familie f;
  NepVraagHandler vraag;
  GeheugenRegister reg;
  NepFeitDialoog dialoog;
  FeitCommandos cmd;
  std::vector<std::pair<uint32_t, int>> wachtrij;
};

TEST_F(FeitenTest, FirstAddOpensOnAddressWithNothingTicked) {
  auto tom = Bekijk(Familie::kTom);
  dialoog.velden.positie = 7;  // as a previous use left it
  dialoog.passen = {Pas{2, nullptr}};
  // The arguments after the person are the selected row, where 0 is the header, and the selected
  // relation, where -1 is none. The result of the last pass is returned.
  EXPECT_EQ(cmd.Toevoegen(*tom, 0, -1), 2);
  ASSERT_EQ(dialoog.geladen.size(), 1u);
  const FeitVelden& v = dialoog.geladen[0];
  EXPECT_EQ(v.positie, 0);
  EXPECT_FALSE(v.ouders || v.gezin || v.partner || v.kinderen);
  EXPECT_TRUE(v.toevoegenAan);
  EXPECT_TRUE(v.volgendeZichtbaar);
  EXPECT_TRUE(Feiten(Familie::kTom).empty()) << "a cancelled pass writes nothing";
}

TEST_F(FeitenTest, AddressStoredWithTrimmedTextsAndParsedDates) {
  auto tom = Bekijk(Familie::kTom);
  dialoog.passen = {Pas{1, [](FeitVelden& v) {
                          v.van = "1-2-1970";
                          v.straat = "  Kerkstraat ";
                          v.postcode = " 1234 AB ";
                          v.plaats = "Utrecht";
                          v.bron = "akte ";
                        }}};
  cmd.Toevoegen(*tom, 0, -1);
  const std::vector<FEIT> feiten = Feiten(Familie::kTom);
  ASSERT_EQ(feiten.size(), 1u);
  const FEIT& a = feiten[0];
  EXPECT_EQ(a.type, 0);
  EXPECT_EQ(Tekst(kPoolStraat, a.value), "Kerkstraat");
  EXPECT_STREQ(a.postalCode.data(), "1234 AB");
  EXPECT_EQ(a.place, f.Boom().Pool(kPoolPlaats)->FindId("Utrecht")) << "find-or-add";
  EXPECT_EQ(Tekst(kPoolBron, a.source), "akte ") << "the source is stored as typed";
  // The typed date becomes a nonzero number, while the end date that was left empty stays 0.
  EXPECT_NE(a.fromDate, 0u);
  EXPECT_EQ(a.untilDate, 0u);
  // An address counts for matching, so the person is queued.
  EXPECT_EQ(wachtrij, (std::vector<std::pair<uint32_t, int>>{{Familie::kTom, 2}}));
}

TEST_F(FeitenTest, OwnCategoryWithoutCategoryIsRefusedAndNothingStored) {
  // The content is filled in, so the missing category is the only reason left to refuse this pass.
  auto tom = Bekijk(Familie::kTom);
  dialoog.passen = {Pas{1, [](FeitVelden& v) {
                          v.positie = feit_invoer::kPositieOverig;
                          v.categorie = "";
                          v.inhoud = "zingen";
                        }}};
  cmd.Toevoegen(*tom, 0, -1);
  EXPECT_EQ(dialoog.meldingen, std::vector<std::string>{"Er is geen categorie opgeven"});
  EXPECT_TRUE(Feiten(Familie::kTom).empty());
}

TEST_F(FeitenTest, CategoryTypedInOtherCaseTakesThatItemsIndex) {
  auto tom = Bekijk(Familie::kTom);
  dialoog.categorieen = {"Hobby", "Sport"};
  dialoog.passen = {Pas{1, [](FeitVelden& v) {
                          v.positie = feit_invoer::kPositieOverig;
                          // Matches "Sport" at index 1 when case is ignored, so that index is
                          // remembered and the list keeps its two items.
                          v.categorie = "sPORT";
                          v.inhoud = "voetbal";
                        }}};
  cmd.Toevoegen(*tom, 0, -1);
  EXPECT_EQ(LaatsteFeitCategorie, 1);
  EXPECT_EQ(dialoog.categorieen.size(), 2u) << "no item added for a known category";
  // This is the stored code of "Overig" and not its position 10.
  EXPECT_EQ(LaatsteFeitSoort, 3);
  // A new category is appended and takes its position.
  dialoog.passen.push_back(Pas{1, [](FeitVelden& v) {
                                 // No position is set in this pass: the dialog opens on the last
                                 // kind used, which is still the own category.
                                 v.categorie = "Muziek";
                                 v.inhoud = "piano";
                               }});
  cmd.Toevoegen(*tom, 0, -1);
  EXPECT_EQ(dialoog.categorieen, (std::vector<std::string>{"Hobby", "Sport", "Muziek"}));
  EXPECT_EQ(LaatsteFeitCategorie, 2);
  EXPECT_TRUE(wachtrij.empty()) << "an own category is no matching fact";
}

TEST_F(FeitenTest, AddOnAnOwnCategoryRowProposesItsCategoryByText) {
  auto els = Bekijk(Familie::kEls);
  ASSERT_EQ(els->feiten.size(), 1u);
  dialoog.passen = {Pas{2, nullptr}};
  // Row 1 is the first fact, because row 0 is the header. The kind of that row is proposed for the
  // new fact.
  cmd.Toevoegen(*els, 1, -1);
  ASSERT_EQ(dialoog.verzoeken.size(), 1u);
  EXPECT_EQ(dialoog.verzoeken[0].feit.type, 3);
  // No index is given, so the dialog has to find the category by its text.
  EXPECT_EQ(dialoog.verzoeken[0].categorieIndex, -1);
  EXPECT_EQ(dialoog.geladen[0].positie, feit_invoer::kPositieOverig);
  EXPECT_EQ(dialoog.geladen[0].categorie, "Hobby");
}

TEST_F(FeitenTest, ChangingShowsTheFactWithoutAddToBoxes) {
  auto els = Bekijk(Familie::kEls);
  // A box left ticked by an earlier use must not show up when a fact is changed.
  dialoog.velden.ouders = true;
  dialoog.passen = {Pas{1, [](FeitVelden& v) { v.inhoud = "zingen en dansen"; }}};
  EXPECT_TRUE(cmd.Wijzigen(*els, 1));
  const FeitVelden& v = dialoog.geladen[0];
  EXPECT_EQ(v.categorie, "Hobby");
  EXPECT_EQ(v.inhoud, "zingen");
  EXPECT_EQ(v.opmReligie, "") << "the note of the other pages stays empty";
  EXPECT_FALSE(v.volgendeZichtbaar);
  EXPECT_FALSE(v.toevoegenAan);
  EXPECT_FALSE(v.ouders);
  const std::vector<FEIT> feiten = Feiten(Familie::kEls);
  ASSERT_EQ(feiten.size(), 1u);
  EXPECT_EQ(feiten[0].recordNr, els->feiten[0].recordNr) << "rewritten in place";
  // The content of an own category is stored as the note of the fact.
  EXPECT_EQ(Tekst(kPoolNotitie, feiten[0].note), "zingen en dansen");
}

TEST_F(FeitenTest, SiblingsGetTheFactButThePersonOnlyOnce) {
  auto tom = Bekijk(Familie::kTom);
  std::vector<uint32_t> broers;
  for (const PEREL& g : tom->gezin) {
    // The family list contains Tom himself, so he is left out of the siblings.
    if (g.persoon.persoon.id != Familie::kTom) broers.push_back(g.persoon.persoon.id);
  }
  ASSERT_GE(broers.size(), 2u);
  dialoog.passen = {Titel(1, "jonkheer", true)};
  cmd.Toevoegen(*tom, 0, -1);
  // Tom is in the family list too. Copying to everyone in it, on top of his own fact, would give
  // him two.
  EXPECT_EQ(Feiten(Familie::kTom).size(), 1u);
  for (uint32_t id : broers) {
    const std::vector<FEIT> feiten = Feiten(id);
    ASSERT_EQ(feiten.size(), 1u) << id;
    EXPECT_EQ(Tekst(kPoolTitel, feiten[0].value), "jonkheer");
  }
  EXPECT_TRUE(wachtrij.empty()) << "a title is no matching fact";
}

TEST_F(FeitenTest, PartnerCopyOnlyForTheSelectedRelation) {
  auto pieter = Bekijk(Familie::kPieter);
  ASSERT_EQ(pieter->partners.size(), 2u);
  const uint32_t tweede = pieter->partners[1].persoon.persoon.id;
  const uint32_t eerste = pieter->partners[0].persoon.persoon.id;
  // Counted beforehand, so that facts the first partner already has do not disturb the comparison.
  const size_t eersteVoor = Feiten(eerste).size();
  dialoog.passen = {Pas{1, [](FeitVelden& v) {
                          v.positie = 1;
                          v.religie = "bakker";
                          v.opmReligie = "eigen zaak";
                          v.bron = "krant";
                          v.partner = true;
                        }}};
  // The last argument is an index into partners: 1 selects the second partner, and the first must
  // keep the same number of facts.
  cmd.Toevoegen(*pieter, 0, 1);
  const std::vector<FEIT> kopie = Feiten(tweede);
  ASSERT_EQ(kopie.size(), 1u);
  const std::vector<FEIT> eigen = Feiten(Familie::kPieter);
  // Pieter already has a fact in the fixture, so the new one is looked up by its type.
  const auto beroep =
      std::find_if(eigen.begin(), eigen.end(), [](const FEIT& x) { return x.type == 1; });
  ASSERT_NE(beroep, eigen.end());
  EXPECT_EQ(kopie[0].note, beroep->note) << "equal texts, equal ids";
  EXPECT_EQ(kopie[0].source, beroep->source);
  EXPECT_EQ(kopie[0].occupation, beroep->occupation);
  EXPECT_EQ(Feiten(eerste).size(), eersteVoor);

  // Without partners nothing is copied and nothing is said.
  auto tom = Bekijk(Familie::kTom);
  dialoog.passen.push_back(Pas{1, [](FeitVelden& v) { v.religie = "bakker"; }});
  cmd.Toevoegen(*tom, 0, -1);
  EXPECT_EQ(Feiten(Familie::kTom).size(), 1u);
  EXPECT_TRUE(vraag.gevraagd.empty());
}

TEST_F(FeitenTest, ParentsAndChildrenGetCopies) {
  auto pieter = Bekijk(Familie::kPieter);
  std::vector<uint32_t> ontvangers;
  for (const PEREL& o : pieter->ouders) ontvangers.push_back(o.persoon.persoon.id);
  for (const PEREL& k : pieter->kinderen) ontvangers.push_back(k.persoon.persoon.id);
  std::vector<size_t> voor;
  // Receivers may already have facts, so each must grow by exactly one instead of ending at a
  // fixed count.
  for (uint32_t id : ontvangers) voor.push_back(Feiten(id).size());
  dialoog.passen = {Pas{1, [](FeitVelden& v) {
                          v.positie = 9;
                          v.religie = "krant";
                          v.ouders = true;
                          v.kinderen = true;
                        }}};
  // No relation is selected here: unlike the copy for a partner, those for parents and children do
  // not depend on one.
  cmd.Toevoegen(*pieter, 0, -1);
  for (size_t i = 0; i < ontvangers.size(); ++i) {
    EXPECT_EQ(Feiten(ontvangers[i]).size(), voor[i] + 1) << ontvangers[i];
  }
}

TEST_F(FeitenTest, ThreeNextPassesAndOkGiveFourFactsAndOneQueueing) {
  auto tom = Bekijk(Familie::kTom);
  // Result 4 stores the fact and opens the dialog again, 1 stores it and closes. The third pass
  // sets only the text and so stays an occupation, which makes the stored types 9, 1, 1 and 9.
  dialoog.passen = {
      Titel(4, "jonkheer", true),
      Pas{4,
          [](FeitVelden& v) {
            v.positie = 1;
            v.religie = "smid";
          }},
      Pas{4, [](FeitVelden& v) { v.religie = "timmerman"; }},
      Titel(1, "baron"),
  };
  EXPECT_EQ(cmd.Toevoegen(*tom, 0, -1), 1);
  EXPECT_EQ(Feiten(Familie::kTom).size(), 4u);
  ASSERT_EQ(dialoog.verzoeken.size(), 4u);
  EXPECT_EQ(dialoog.verzoeken[1].gezin, 1) << "the add-to boxes carry over to the next pass";
  EXPECT_EQ(dialoog.verzoeken[1].feit.type, 9) << "the last kind is proposed";
  EXPECT_EQ(dialoog.verzoeken[2].feit.type, 1);
  // Two of the four facts are occupations, which count for matching, yet the person is queued once
  // for the whole command.
  EXPECT_EQ(wachtrij, (std::vector<std::pair<uint32_t, int>>{{Familie::kTom, 2}}));
  EXPECT_EQ(tom->feiten.size(), 4u) << "every pass rebuilt the view";
}

TEST_F(FeitenTest, CancelledPassKeepsEarlierPasses) {
  auto tom = Bekijk(Familie::kTom);
  // The first fact is already stored when the second pass opens, so cancelling ends the command
  // without undoing it.
  dialoog.passen = {Titel(4, "jonkheer"), Pas{2, nullptr}};
  EXPECT_EQ(cmd.Toevoegen(*tom, 0, -1), 2);
  EXPECT_EQ(Feiten(Familie::kTom).size(), 1u);
}

TEST_F(FeitenTest, DeletingQueuesOnlyMatchingFacts) {
  auto tom = Bekijk(Familie::kTom);
  dialoog.passen = {Titel(4, "jonkheer"), Pas{1, [](FeitVelden& v) {
                                                v.positie = 0;
                                                v.straat = "Laan";
                                              }}};
  cmd.Toevoegen(*tom, 0, -1);
  // Adding the address queued Tom, and that entry must not be taken for one made by a deletion.
  wachtrij.clear();
  ASSERT_EQ(tom->feiten.size(), 2u);
  // Gives the row of a fact by its stored type, one above its index because of the header. It is
  // looked up again for each deletion, since the rows can shift once the first fact is gone.
  const auto rijVan = [&](int32_t type) {
    for (size_t i = 0; i < tom->feiten.size(); ++i) {
      if (tom->feiten[i].type == type) return static_cast<int>(i) + 1;
    }
    return -1;
  };
  Antwoord(true);
  EXPECT_TRUE(cmd.Verwijderen(*tom, rijVan(9)));
  EXPECT_TRUE(wachtrij.empty());
  Antwoord(true);
  EXPECT_TRUE(cmd.Verwijderen(*tom, rijVan(0)));
  EXPECT_EQ(wachtrij, (std::vector<std::pair<uint32_t, int>>{{Familie::kTom, 3}}));
  EXPECT_TRUE(Feiten(Familie::kTom).empty());
}

TEST_F(FeitenTest, QuestionThreeNoKeepsTheFactAndARememberedYesAsksNoMore) {
  auto pieter = Bekijk(Familie::kPieter);
  Antwoord(false);
  EXPECT_FALSE(cmd.Verwijderen(*pieter, 1));
  ASSERT_EQ(vraag.gevraagd.size(), 1u);
  EXPECT_EQ(vraag.gevraagd[0].tekst, "Feit verwijderen?");
  EXPECT_EQ(vraag.gevraagd[0].onthoud_modus, kAltijdJa);
  EXPECT_EQ(Feiten(Familie::kPieter).size(), 1u);
  Antwoord(false, true);  // the box remembers Yes, however the dialog closed
  EXPECT_TRUE(cmd.Verwijderen(*pieter, 1));
  EXPECT_TRUE(Feiten(Familie::kPieter).empty());
  // No reply is queued for Jan: the deletion has to go through on the remembered yes alone.
  auto jan = Bekijk(Familie::kJan);
  EXPECT_TRUE(cmd.Verwijderen(*jan, 1));
  EXPECT_EQ(vraag.gevraagd.size(), 2u) << "asked no more";
  EXPECT_TRUE(Feiten(Familie::kJan).empty());
}

// Change and delete act on a fact row only: the header row, no row and a
// row past the list do nothing (no dialog, no question).
TEST_F(FeitenTest, ChangeAndDeleteIgnoreTheHeaderRow) {
  auto pieter = Bekijk(Familie::kPieter);
  auto tom = Bekijk(Familie::kTom);
  // Pieter has one fact, so 1 is his only valid row and 2 is the first one past the list.
  for (int rij : {0, -1, 2}) {
    SCOPED_TRACE(rij);
    EXPECT_FALSE(cmd.Wijzigen(*pieter, rij));
    EXPECT_FALSE(cmd.Verwijderen(*pieter, rij));
  }
  EXPECT_FALSE(cmd.Wijzigen(*tom, 1)) << "a person without facts";
  EXPECT_FALSE(cmd.Verwijderen(*tom, 1));
  EXPECT_EQ(dialoog.getoond, 0u);
  EXPECT_TRUE(vraag.gevraagd.empty());
  EXPECT_EQ(Feiten(Familie::kPieter).size(), 1u);
}

}  // namespace
