// The members a relatives composition gives, and how a run stores them.
#include "groups/verwanten_uitbreiding.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../kinship/kin_boom.h"
#include "app/progress.h"
#include "groups/selectie.h"
#include "kinship/verwanten_zoeker.h"
#include "model/stamboom.h"
#include "records/groep.h"
#include "store/koppel_lijst.h"

namespace {

namespace vv = verwanten_vlag;
using Ids = std::set<uint32_t>;

// A stop after a number of questions.
class StopNa final : public Voortgang {
 public:
  // With n = 3 the first three questions get "no" and the fourth gets "yes"; with n = 0 the first
  // question already stops the run. The count keeps falling below zero, so the answer stays "yes"
  // once it has been given.
  explicit StopNa(int n) : n_(n) {}
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return --n_ < 0; }

 private:
  int n_;
};

// A tree with one empty group of kind 2, and helpers that run conditions against that group. The
// group has to exist before C() is used, because C() copies its id into the condition.
struct Uitbreiding {
  kin::Boom b;
  uint32_t groep = 0;

  Uitbreiding() {
    GROEP g;
    g.kind = 2;
    EXPECT_TRUE(b.S().AddGroep(g));
    groep = g.groupId;
  }
  // k1, k2 and k3 are the three sets of composition bits and graad is the degree limit, stored as
  // the last element of keuze. A test that passes no degree gets 3.
  Conditie C(uint32_t p, uint8_t k1, uint8_t k2 = 0, uint8_t k3 = 0, uint32_t graad = 3) {
    Conditie c;
    c.groupId = groep;
    c.referencePersonId = p;
    c.kind = 2;
    c.keuze = {k1, k2, k3, 0, graad};
    return c;
  }
  // Runs the conditions and gives back what the run selected, as a set, so order does not matter
  // in the comparisons. The run also stores its result in the group, which Leden() reads back
  // separately. Without a stop the run gets a progress object of the GeenVoortgang kind.
  Ids Run(const std::vector<Conditie>& cs, uint32_t filter = 0, Voortgang* stop = nullptr,
          bool* voltooid = nullptr) {
    GeenVoortgang pb, totaal;
    VerwantenUitbreiding u(&b.S(), &cs, filter, ZoekVerwanten);
    const bool klaar = u.Run(stop != nullptr ? *stop : pb, totaal);
    if (voltooid != nullptr) *voltooid = klaar;
    Ids uit;
    for (const auto& [id, x] : u.Selectie()) uit.insert(id);
    return uit;
  }
  // Reads the members from the tree and not from the run, so a comparison with Run() shows that
  // the selection was really stored.
  Ids Leden() {
    const auto& ids = b.S().Groepen().Find(groep).Ids();
    return Ids(ids.begin(), ids.end());
  }
};

// Three generations with an adoptive parent, half- and step-siblings and
// sons and daughters on both lines.
struct Familie : Uitbreiding {
  // The member initialisers run in the order of declaration, after the base has built the tree and
  // the group. Each line may use only persons declared above it: moving v above ovv would pass an
  // id that has no value yet.
  uint32_t ovv = b.Man(), ovm = b.Vrouw(), omv = b.Man(), omm = b.Vrouw();
  uint32_t v = b.Kind(ovv, ovm, kMan), m = b.Kind(omv, omm, kVrouw);
  uint32_t ik = b.Kind(v, m, kMan);
  uint32_t adoptief = b.Man();
  uint32_t zus = b.Kind(v, m, kVrouw);
  // Shares only the mother m with ik; the father is a new man without a name in this fixture.
  uint32_t halfbroer = b.Kind(b.Man(), m, kMan);
  uint32_t stiefmoeder = b.Vrouw();
  // Has no link to ik of her own. Her mother is stiefmoeder, who becomes a parent of ik in the
  // constructor below, and that is the one path between the two.
  uint32_t stiefzus = b.Kind(0, stiefmoeder, kVrouw);
  uint32_t onbekend = b.Persoon(kGeslachtOnbekend);
  // Every b.Vrouw() makes a new woman, so zoon and dochter have different mothers. These women are
  // in none of the expected sets, which shows that a walk down does not pick up the other parent.
  uint32_t zoon = b.Kind(ik, b.Vrouw(), kMan), dochter = b.Kind(ik, b.Vrouw(), kVrouw);
  uint32_t kleinzoon = b.Kind(zoon, b.Vrouw(), kMan),
           kleindochter = b.Kind(zoon, b.Vrouw(), kVrouw);
  uint32_t zoonVanOnbekend = b.Kind(onbekend, 0, kMan),
           dochterVanOnbekend = b.Kind(onbekend, 0, kVrouw);
  // Gives ik a third and a fourth parent beside v and m. The kind of link is what lets the walks
  // tell them from the parents by birth.
  Familie() {
    b.Ouder(ik, adoptief, kAdoptie);
    b.Ouder(ik, stiefmoeder, kStief);
  }
};

// One family and one composition at a time, each compared with the full expected set, so a person
// too many fails as well as a person missing.
TEST(VerwantenUitbreiding, TheWalksOfEachComposition) {
  Familie f;
  EXPECT_EQ(f.Run({f.C(f.ik, vv::k1Persoon)}), Ids({f.ik}));
  EXPECT_EQ(f.Run({f.C(f.ik, vv::k1Voorouders)}),
            Ids({f.ik, f.v, f.m, f.ovv, f.ovm, f.omv, f.omm}));
  // The adoptive parent only through the "Ouders" inclusion.
  EXPECT_TRUE(f.Run({f.C(f.ik, vv::k1Voorouders | vv::k1Ouders)}).contains(f.adoptief));
  // The male line goes up through fathers: ik, his father v, then v's father ovv. The next line
  // does the same through mothers: ik, m, omm.
  EXPECT_EQ(f.Run({f.C(f.ik, 0, 0, vv::k3Stamreeks)}), Ids({f.ik, f.v, f.ovv}));
  EXPECT_EQ(f.Run({f.C(f.ik, 0, 0, vv::k3Matrilineair)}), Ids({f.ik, f.m, f.omm}));
  EXPECT_EQ(f.Run({f.C(f.ik, vv::k1Nazaten)}),
            Ids({f.ik, f.zoon, f.dochter, f.kleinzoon, f.kleindochter}));
  // Descent through sons: zoon is followed to kleinzoon, while dochter and kleindochter stay out.
  EXPECT_EQ(f.Run({f.C(f.ik, 0, 0, vv::k3Genealogie)}), Ids({f.ik, f.zoon, f.kleinzoon}));
  // A woman as start gives an empty set, without even herself. The next line shows that a start
  // person of unknown sex is accepted, with the son included and the daughter left out.
  EXPECT_EQ(f.Run({f.C(f.m, 0, 0, vv::k3Genealogie)}), Ids());
  EXPECT_EQ(f.Run({f.C(f.onbekend, 0, 0, vv::k3Genealogie)}), Ids({f.onbekend, f.zoonVanOnbekend}));
  // The mirror case: a man as start gives nothing. From m the line reaches her daughter zus, but
  // not her sons ik and halfbroer.
  EXPECT_EQ(f.Run({f.C(f.ik, 0, 0, vv::k3VrouwelijkeLijn)}), Ids());
  EXPECT_EQ(f.Run({f.C(f.m, 0, 0, vv::k3VrouwelijkeLijn)}), Ids({f.m, f.zus}));
  // Both walks: no other descendants of the ancestors.
  EXPECT_EQ(f.Run({f.C(f.ik, vv::k1VoorEnNazaten)}),
            Ids({f.ik, f.v, f.m, f.ovv, f.ovm, f.omv, f.omm, f.zoon, f.dochter, f.kleinzoon,
                 f.kleindochter}));
  // Blood relatives to degree 2: also the sister and the half-brother.
  EXPECT_EQ(f.Run({f.C(f.ik, vv::k1TotGraad, 0, 0, 2)}),
            Ids({f.ik, f.v, f.m, f.ovv, f.ovm, f.omv, f.omm, f.zus, f.halfbroer, f.zoon, f.dochter,
                 f.kleinzoon, f.kleindochter}));
  // Degree 0 reads as 1: parents and children only.
  EXPECT_EQ(f.Run({f.C(f.ik, vv::k1TotGraad, 0, 0, 0)}), Ids({f.ik, f.v, f.m, f.zoon, f.dochter}));
  // No kind bit: nothing.
  EXPECT_EQ(f.Run({f.C(f.ik, 0, vv::k2Partners)}), Ids());
}

TEST(VerwantenUitbreiding, BrothersAndSistersComeThroughEveryParentLink) {
  Familie f;
  // zus shares both parents, halfbroer comes through m alone and stiefzus through the step link to
  // stiefmoeder. The parents themselves are not in the result, although the walk passes through
  // them.
  EXPECT_EQ(f.Run({f.C(f.ik, vv::k1Persoon | vv::k1BroersZussen)}),
            Ids({f.ik, f.zus, f.halfbroer, f.stiefzus}));
}

TEST(VerwantenUitbreiding, PartnersWithWitnessesAndTheWitnessesOfOwnEvents) {
  Uitbreiding u;
  const uint32_t ik = u.b.Man(), vrouw = u.b.Vrouw(), vriendin = u.b.Vrouw();
  // The ids of both relationships are kept because a witness link names the relationship it
  // belongs to.
  const uint32_t h1 = u.b.Partners(ik, vrouw, kHuwelijk);
  const uint32_t h2 = u.b.Partners(ik, vriendin, kSamenleven);
  const uint32_t getuige1 = u.b.Man(), getuige2 = u.b.Man(), fout = u.b.Man();
  u.b.Link(ik, getuige1, kGetuigeHuwelijk, 0, 0, h1);
  u.b.Link(ik, getuige2, kGetuigeRegistratie, 0, 0, h2);
  u.b.Link(ik, fout, kGetuigeRegistratie, 0, 0, h1);  // wrong kind for a marriage
  const uint32_t geboorte = u.b.Man(), overlijden = u.b.Vrouw();
  u.b.Link(ik, geboorte, kGetuigeGeboorte);
  u.b.Link(ik, overlijden, kGetuigeOverlijden);
  const uint32_t schoonvader = u.b.Man();
  u.b.Ouder(vrouw, schoonvader);
  // Partners alone bring neither witnesses nor parents-in-law. With the two extra bits, the next
  // expectation adds the witnesses of both relationships, those of the birth and the death, and
  // the father of vrouw, but not fout.
  EXPECT_EQ(u.Run({u.C(ik, vv::k1Persoon, vv::k2Partners)}), Ids({ik, vrouw, vriendin}));
  EXPECT_EQ(u.Run({u.C(ik, vv::k1Persoon | vv::k1OudersPartners, vv::k2Partners | vv::k2Getuigen)}),
            Ids({ik, vrouw, vriendin, getuige1, getuige2, geboorte, overlijden, schoonvader}));
}

TEST(VerwantenUitbreiding, TheClosureFollowsLinksOfLinkedPersons) {
  Uitbreiding u;
  // a x b, b x c, c x d: partners of partners of partners.
  const uint32_t a = u.b.Man(), b = u.b.Vrouw(), c = u.b.Man(), d = u.b.Vrouw();
  u.b.Partners(a, b);
  // Entered with c first, so going from b to c means following the link from its second person.
  u.b.Partners(c, b);
  u.b.Partners(c, d);
  // Without the closure bit the run stops one link from a. With it, b brings in c and c brings in
  // d.
  EXPECT_EQ(u.Run({u.C(a, vv::k1Persoon, vv::k2Partners)}), Ids({a, b}));
  EXPECT_EQ(u.Run({u.C(a, vv::k1Persoon, vv::k2Partners | vv::k2Koppelingen)}), Ids({a, b, c, d}));
}

TEST(VerwantenUitbreiding, LoopsOfLinksEndInEveryWalk) {
  Uitbreiding u;
  const uint32_t x = u.b.Man(), y = u.b.Vrouw();
  const uint32_t z = u.b.Kind(x, y, kMan);
  u.b.Ouder(x, z);  // z is his own grandfather
  // That the run ends at all is the main check here. The exact set differs between the walks, so
  // only the two men of the loop are asked for.
  for (const uint8_t k1 : {vv::k1Voorouders, vv::k1Nazaten, vv::k1VoorEnNazaten, vv::k1TotGraad}) {
    const Ids r = u.Run({u.C(z, k1, vv::k2Partners | vv::k2Kinderen | vv::k2Koppelingen, 0, 62)});
    EXPECT_TRUE(r.contains(z)) << int(k1);
    EXPECT_TRUE(r.contains(x)) << int(k1);
  }
  // From z to his father x, whose father is z again: z is already in the selection, so the line
  // ends there. The mother y is not on it.
  EXPECT_EQ(u.Run({u.C(z, 0, 0, vv::k3Stamreeks)}), Ids({z, x}));
}

TEST(VerwantenUitbreiding, TheResultIsStoredAlsoAfterAStopAndAddsToAMembership) {
  Familie f;
  // Stopped at once: the start person is found, stored, and the run says so.
  StopNa stop(0);
  bool voltooid = true;
  const Ids gevonden = f.Run({f.C(f.ik, vv::k1Voorouders)}, 0, &stop, &voltooid);
  EXPECT_FALSE(voltooid);
  EXPECT_FALSE(gevonden.empty());
  // The complete set of ancestors, with ik himself, has 7 persons, so fewer proves that the walk
  // was cut short.
  EXPECT_LT(gevonden.size(), 7u);
  EXPECT_EQ(f.Leden(), gevonden);

  // Only the conditions of the filter's person, added to the members.
  const std::vector<Conditie> cs = {f.C(f.ik, vv::k1Persoon), f.C(f.zoon, vv::k1Persoon)};
  // The first run's members are still in the group. The expected set is therefore the old members
  // plus zoon, not zoon alone.
  f.Run(cs, f.zoon);
  Ids verwacht = gevonden;
  verwacht.insert(f.zoon);
  EXPECT_EQ(f.Leden(), verwacht);
  // Stored in member order, each once.
  const auto& ids = f.b.S().Groepen().Find(f.groep).Ids();
  // The expected order is the one ComparePersonen gives, which need not be the order of the ids.
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
    return Koppel::ComparePersonen(&f.b.S(), a, b);
  }));
}

TEST(VerwantenUitbreiding, MakeVerwantenGroepMarksAStoppedGroupForRefresh) {
  Familie f;
  ASSERT_TRUE(f.b.S().AddVerwantenConditie(f.groep, f.ik, f.C(f.ik, vv::k1Voorouders).keuze));
  // The runner is state shared by the whole program, and it takes the place of the window that
  // would show the progress. This one answers the first question with "no" and stops at the
  // second.
  SetVerwantenGroepRunner([](Stamboom& boom, const std::vector<Conditie>& cs, uint32_t filter) {
    StopNa stop(1);
    GeenVoortgang totaal;
    VerwantenUitbreiding u(&boom, &cs, filter, {});
    return u.Run(stop, totaal);
  });
  EXPECT_FALSE(Selectie(&f.b.S(), f.groep).MakeVerwantenGroep(0));  // stopped
  EXPECT_TRUE(f.b.S().GetGroep(f.groep).MoetHerevalueren());
  // An empty runner makes the next call work without a window, and keeps this one from staying
  // behind for later tests.
  SetVerwantenGroepRunner({});
  // Without a window: runs to the end, the group is left as it is.
  GROEP g = f.b.S().GetGroep(f.groep);
  // Removes the mark that the stopped run left. The check after the complete run then shows that
  // such a run does not set it again.
  g.flags = 0;
  ASSERT_TRUE(f.b.S().UpdateGroep(g));
  ASSERT_TRUE(Selectie(&f.b.S(), f.groep).MakeVerwantenGroep(0));
  EXPECT_FALSE(f.b.S().GetGroep(f.groep).MoetHerevalueren());
  EXPECT_EQ(f.Leden(), Ids({f.ik, f.v, f.m, f.ovv, f.ovm, f.omv, f.omm}));
}

// A big tree and a high degree make the search long enough to be still busy at the fourth
// question. What was found by then has to be in the group as well, so the two sizes must agree.
TEST(VerwantenUitbreiding, AStopWhileTheRelativesAreSoughtStopsTheSearch) {
  synthetic::FamilieBoom t(20000, 5);
  GROEP g;
  g.kind = 2;
  ASSERT_TRUE(t.Tree().AddGroep(g));
  Conditie c;
  c.groupId = g.groupId;
  c.referencePersonId = 1;
  c.kind = 2;
  c.keuze = {vv::k1TotGraad, 0, 0, 0, 62};
  const std::vector<Conditie> cs{c};
  StopNa stop(3);
  GeenVoortgang totaal;
  VerwantenUitbreiding u(&t.Tree(), &cs, 0, ZoekVerwanten);
  EXPECT_FALSE(u.Run(stop, totaal));
  EXPECT_GE(u.Selectie().size(), 1u);
  EXPECT_EQ(t.Tree().Groepen().Find(g.groupId).Ids().size(), u.Selectie().size());
}

}  // namespace
