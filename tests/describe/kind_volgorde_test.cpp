// The manual order of children and partners of the complete person view.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/datum.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/persoon.h"
#include "records/record_codec.h"
#include "store/index_journaal.h"

namespace {

using fixtures::Familie;

// Month and day may be left at 0, so D(1950) is a date of which only the year is known.
uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// The ids come in list order, so a comparison with the result checks the order as well as the
// members.
std::vector<uint32_t> Ids(const PERSOON_RELATIE& lijst) {
  std::vector<uint32_t> ids;
  for (const PEREL& e : lijst) ids.push_back(e.persoon.persoon.id);
  return ids;
}

// Asks the tree for the person again and not a PersonComplete, so it sees what was stored and not
// what a view holds.
bool KinderVolgorde(Stamboom& boom, uint32_t id) {
  return (boom.Personen().GetPersoon(id).persoon.flagsC & persoon_vlag::kCKinderVolgorde) != 0;
}

// The direction counts: parent to child (kKind) and child to parent (kOuder) are two links, each
// with a position of its own.
uint32_t Positie(Stamboom& boom, uint32_t a, uint32_t b, int16_t soort) {
  return boom.GetKoppelingTussen(a, b, soort).position;
}

// The link index file, brought up to date, holds the list.
void VerwachtBestandGelijk(Stamboom& boom) {
  // The indexes must be written out first; only then can the bytes of the file be compared with
  // the list in memory.
  ASSERT_TRUE(boom.SchrijfIndexen());
  IndexFile& f = boom.Index(Stamboom::kKoppelingIdx);
  std::vector<uint8_t> bestand(static_cast<size_t>(f.Count()) * f.entry_size());
  if (!bestand.empty()) f.ReadAll(bestand);
  EXPECT_EQ(bestand, boom.IndexBytes(Stamboom::kKoppelingIdx));
}

// The family with a couple of the given sexes (ids 40 and 41, relation 9)
// and their children.
class Gezin {
 public:
  static constexpr uint32_t kA = 40;
  static constexpr uint32_t kB = 41;
  static constexpr uint32_t kRelatie = 9;
  static constexpr uint32_t kEersteKind = 100;

  Gezin(uint8_t geslachtA, uint8_t geslachtB, int kinderen) {
    f.VoegToe(f.Persoon(kA, "Ad", "Roos", geslachtA, D(1950)));
    f.VoegToe(f.Persoon(kB, "Bo", "Roos", geslachtB, D(1951)));
    // A month counts 28 days here: child 0 is born on 1 January 1980, child 28 on 1 February and
    // child 59, the last of the largest family below, on 4 March. Order by birth and order by id
    // are therefore the same until a test moves a child.
    for (int i = 0; i < kinderen; ++i) {
      // Born in the order of their ids, a day apart.
      f.VoegToe(
          f.Persoon(Kind(i), "Kind", "Roos", kMan, D(1980 + i / 300, 1 + i / 28 % 10, 1 + i % 28)));
    }
    f.Index().Sort(true);
    HUWELIJK h;
    h.partner1 = kA;
    h.partner2 = kB;
    h.relationId = kRelatie;
    h.civilDate = D(1975);
    f.Relatie(h);
    f.Koppel(kA, kB, kPartner, kRelatie);
    // Every child is linked to both parents under the same relation, which makes each of them the
    // other parent when the children of one are put in order.
    for (int i = 0; i < kinderen; ++i) {
      f.Koppel(Kind(i), kA, kOuder, kRelatie);
      f.Koppel(Kind(i), kB, kOuder, kRelatie);
    }
    f.SchrijfIndexen();
  }
  static uint32_t Kind(int i) { return kEersteKind + static_cast<uint32_t>(i); }
  Stamboom& Boom() { return f.Boom(); }
  // The constructor has already written the index, so tests compare two readings of this counter
  // and never its bare value.
  uint64_t Schrijfbeurten() { return f.Boom().Index(Stamboom::kKoppelingIdx).writes; }

  Familie f;
};

TEST(KindVolgorde, ManualOrderNumbersTheChildrenByTheirIds) {
  Familie f;
  Stamboom& boom = f.Boom();
  constexpr uint32_t kGerrit = 30;
  constexpr uint32_t kAart = 12;
  f.VoegToe(f.Persoon(kGerrit, "Gerrit", "Smit", kMan, D(1895)));
  f.VoegToe(f.Persoon(kAart, "Aart", "Smit", kMan, D(1920)));
  f.Index().Sort(true);
  // Linked without a relation (0). Aart has the highest id of the three but the earliest birth, so
  // order by birth and order by id differ.
  for (uint32_t kind : {kAart, uint32_t{Familie::kPieter}, uint32_t{Familie::kLisa}}) {
    f.Koppel(kind, kGerrit, kOuder, 0);
  }
  f.SchrijfIndexen();

  PersonComplete pc(&boom, kGerrit, true);
  ASSERT_EQ(Ids(pc.kinderen), (std::vector<uint32_t>{12, 5, 9})) << "by birth";
  pc.SetKindVolgordeHandmatig();
  EXPECT_TRUE(KinderVolgorde(boom, kGerrit));
  EXPECT_TRUE(pc.persoon.persoon.flagsC & persoon_vlag::kCKinderVolgorde);
  // Comparing the encoded records covers all the stored fields, not only the flag.
  EXPECT_EQ(record_codec::Encode(pc.persoon.persoon), record_codec::Encode(pc.opgeslagen.persoon))
      << "the view holds the person as written";
  // After the reload the positions decide: each is the child's own id, so 12, 5, 9 by birth
  // becomes 5, 9, 12.
  pc.Load(false);
  EXPECT_EQ(Ids(pc.kinderen), (std::vector<uint32_t>{5, 9, 12}));
  for (uint32_t kind : {kAart, uint32_t{Familie::kPieter}, uint32_t{Familie::kLisa}}) {
    EXPECT_EQ(Positie(boom, kGerrit, kind, kKind), kind);
    EXPECT_EQ(Positie(boom, kind, kGerrit, kOuder), 0u) << "the child's own link keeps its value";
  }
  // The mothers of Pieter and Lisa count as their other parents: they get
  // the same values and a manual order of their own.
  EXPECT_EQ(Positie(boom, Familie::kMaria, Familie::kPieter, kKind), 5u);
  EXPECT_EQ(Positie(boom, Familie::kEls, Familie::kLisa, kKind), 9u);
  // Tom was not linked to Gerrit, so his link from Els keeps 0 although Els herself now has a
  // manual order.
  EXPECT_EQ(Positie(boom, Familie::kEls, Familie::kTom, kKind), 0u);
  EXPECT_TRUE(KinderVolgorde(boom, Familie::kMaria));
  EXPECT_TRUE(KinderVolgorde(boom, Familie::kEls));
  EXPECT_FALSE(KinderVolgorde(boom, Familie::kJan));
  VerwachtBestandGelijk(boom);
}

TEST(KindVolgorde, ManualPartnerOrderNumbersThePartnersAsShown) {
  Familie f;
  Stamboom& boom = f.Boom();
  constexpr uint32_t kRia = 23;
  constexpr uint32_t kRelatieRia = 7;
  f.VoegToe(f.Persoon(kRia, "Ria", "Roos", kVrouw, D(1926)));
  f.Index().Sort(true);
  HUWELIJK h;
  h.partner1 = Familie::kPieter;
  h.partner2 = kRia;
  h.relationId = kRelatieRia;
  // Earlier than the other relations of Pieter, so Ria comes first in spite of her high id.
  h.civilDate = D(1946);
  f.Relatie(h);
  f.Koppel(Familie::kPieter, kRia, kPartner, kRelatieRia);
  f.SchrijfIndexen();

  PersonComplete pc(&boom, Familie::kPieter, true);
  const std::vector<uint32_t> getoond = {kRia, Familie::kEls, Familie::kSophie};
  ASSERT_EQ(Ids(pc.partners), getoond) << "by relation date, not by id";
  pc.SetPartnerVolgordeHandmatig();
  EXPECT_NE(
      boom.Personen().GetPersoon(Familie::kPieter).persoon.flagsC & persoon_vlag::kCPartnerVolgorde,
      0);
  // Unlike children, partners are numbered by their place in the list, from 1: Ria, id 23, gets 1,
  // Els 2 and Sophie 3.
  for (uint32_t i = 0; i < getoond.size(); ++i) {
    EXPECT_EQ(Positie(boom, Familie::kPieter, getoond[i], kPartner), i + 1);
    EXPECT_EQ(Positie(boom, getoond[i], Familie::kPieter, kPartner), 0u)
        << "the partners' own links are left alone";
  }
  pc.Load(false);
  EXPECT_EQ(Ids(pc.partners), getoond);
  VerwachtBestandGelijk(boom);
}

TEST(KindVolgorde, AMoveIsMirroredToTheOtherParent) {
  struct Geval {
    const char* naam;
    uint8_t geslachtA;
    uint8_t geslachtB;
  };
  // The sexes vary so that the mirroring cannot lean on one parent being the father and the other
  // the mother.
  const Geval gevallen[] = {
      {"father and mother", kMan, kVrouw},
      {"mother and father", kVrouw, kMan},
      {"two mothers", kVrouw, kVrouw},
      {"two fathers", kMan, kMan},
      {"a parent of unknown sex and a father", kGeslachtOnbekend, kMan},
      {"a parent of unknown sex and a mother", kGeslachtOnbekend, kVrouw},
  };
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    Gezin g(geval.geslachtA, geval.geslachtB, 3);
    Stamboom& boom = g.Boom();
    PersonComplete a(&boom, Gezin::kA, true);
    a.SetKindVolgordeHandmatig();
    a.Load(false);
    // The child at index 2 goes up one place: 0, 1, 2 becomes 0, 2, 1.
    a.MoveKind(2, -1);
    const std::vector<uint32_t> verwacht = {Gezin::Kind(0), Gezin::Kind(2), Gezin::Kind(1)};
    // There is no Load in between: the move must rearrange the view's own list too.
    EXPECT_EQ(Ids(a.kinderen), verwacht);
    EXPECT_TRUE(KinderVolgorde(boom, Gezin::kB));
    // The position values themselves must agree, not merely the order that follows from them.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Positie(boom, Gezin::kB, Gezin::Kind(i), kKind),
                Positie(boom, Gezin::kA, Gezin::Kind(i), kKind));
    }
    // A view built afresh from the other parent takes its order from the stored links alone.
    PersonComplete b(&boom, Gezin::kB, true);
    EXPECT_EQ(Ids(b.kinderen), verwacht);
    VerwachtBestandGelijk(boom);
  }
}

TEST(KindVolgorde, MovesPastTheEndsChangeNothing) {
  Gezin g(kMan, kVrouw, 3);
  PersonComplete a(&g.Boom(), Gezin::kA, true);
  a.SetKindVolgordeHandmatig();
  a.Load(false);
  // Taken after the manual order is set, so a later difference can only come from the moves.
  const std::vector<uint8_t> voor = g.Boom().IndexBytes(Stamboom::kKoppelingIdx);
  const uint64_t beurten = g.Schrijfbeurten();
  // With three children the valid indexes are 0 to 2. The pairs try the first child upwards, the
  // last one downwards, an index past either end, and steps of 2 and 0, which are not a move by
  // one place.
  for (auto [index, richting] : {std::pair{0, -1}, {2, 1}, {3, -1}, {-1, 1}, {1, 2}, {1, 0}}) {
    a.MoveKind(index, richting);
  }
  // The first call names the place where the child already is, the second a target one past the
  // last index.
  a.MoveKindNaar(1, 1);
  a.MoveKindNaar(1, 3);
  EXPECT_EQ(g.Boom().IndexBytes(Stamboom::kKoppelingIdx), voor);
  EXPECT_EQ(g.Schrijfbeurten(), beurten);
}

// "To the top" on the 60th of 60 children: the caller's run of moves gives
// what one move after another gives, with one write of the link index.
TEST(KindVolgorde, ToTheTopAndToTheBottomWriteTheLinkIndexOnce) {
  constexpr int kAantal = 60;
  // Two equal families, one moved step by step and one in a single call, so that their link
  // indexes can be compared byte for byte at the end.
  Gezin eenVoorEen(kMan, kVrouw, kAantal);
  Gezin ineens(kMan, kVrouw, kAantal);
  PersonComplete los(&eenVoorEen.Boom(), Gezin::kA, true);
  PersonComplete pc(&ineens.Boom(), Gezin::kA, true);
  for (PersonComplete* p : {&los, &pc}) {
    p->SetKindVolgordeHandmatig();
    p->Load(false);
    // The other parent back to automatic order: the moves set it again.
    p->SetKindVolgordeAutomatisch(0, false);
    EXPECT_FALSE(KinderVolgorde(*p->boom, Gezin::kB));
  }

  uint64_t beurten = eenVoorEen.Schrijfbeurten();
  // The index follows the child on its way up: it starts at 59 and the last step goes from 1 to 0.
  // That makes 59 moves, each with its own write.
  for (int i = kAantal - 1; i > 0; --i) los.MoveKind(i, -1);
  EXPECT_EQ(eenVoorEen.Schrijfbeurten() - beurten, uint64_t{kAantal - 1});

  beurten = ineens.Schrijfbeurten();
  pc.MoveKindNaar(kAantal - 1, 0);
  EXPECT_EQ(ineens.Schrijfbeurten() - beurten, 1u);

  std::vector<uint32_t> verwacht(kAantal);
  // Slots 1 to 59 get the ids 100 to 158, then slot 0 gets 159, the child that was last.
  std::iota(verwacht.begin() + 1, verwacht.end(), Gezin::Kind(0));
  verwacht[0] = Gezin::Kind(kAantal - 1);
  EXPECT_EQ(Ids(pc.kinderen), verwacht);
  EXPECT_EQ(Ids(los.kinderen), verwacht);
  // Equal bytes mean that the positions and the links of the other parent agree too, not just the
  // order shown.
  EXPECT_EQ(ineens.Boom().IndexBytes(Stamboom::kKoppelingIdx),
            eenVoorEen.Boom().IndexBytes(Stamboom::kKoppelingIdx));
  for (Gezin* g : {&eenVoorEen, &ineens}) EXPECT_TRUE(KinderVolgorde(g->Boom(), Gezin::kB));
  PersonComplete b(&ineens.Boom(), Gezin::kB, true);
  EXPECT_EQ(Ids(b.kinderen), verwacht) << "mirrored to the other parent";
  VerwachtBestandGelijk(ineens.Boom());

  // And back to the bottom.
  beurten = ineens.Schrijfbeurten();
  // Undoes the move to the top, so the list is again 100 to 159 in order of birth.
  pc.MoveKindNaar(0, kAantal - 1);
  EXPECT_EQ(ineens.Schrijfbeurten() - beurten, 1u);
  std::iota(verwacht.begin(), verwacht.end(), Gezin::Kind(0));
  EXPECT_EQ(Ids(pc.kinderen), verwacht);
  VerwachtBestandGelijk(ineens.Boom());
}

// A journal that cannot take a move loses it not: the other parent's mark
// and the links of a move are one edit, and when its journal write fails a
// checkpoint puts the link index on disk at once.
TEST(KindVolgorde, AJournalThatCannotBeWrittenLosesNoMove) {
  struct Geval {
    const char* naam;
    bool ineens;
    std::vector<uint32_t> volgorde;
  };
  // Both cases take the last of four children: one step up gives 0, 1, 3, 2, and a run to the top
  // gives 3, 0, 1, 2.
  const Geval gevallen[] = {
      {"one move", false, {Gezin::Kind(0), Gezin::Kind(1), Gezin::Kind(3), Gezin::Kind(2)}},
      {"a run of moves", true, {Gezin::Kind(3), Gezin::Kind(0), Gezin::Kind(1), Gezin::Kind(2)}},
  };
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    Gezin g(kVrouw, kVrouw, 4);
    Stamboom& boom = g.Boom();
    PersonComplete a(&boom, Gezin::kA, true);
    a.SetKindVolgordeHandmatig();
    a.Load(false);
    // Brings the index file up to date before the fault is set, so that only the move itself is
    // still to be stored.
    ASSERT_TRUE(boom.SchrijfIndexen());
    platform::InjectFault(platform::FaultOp::Write, IndexJournaal::kExtensie);
    if (geval.ineens) {
      a.MoveKindNaar(3, 0);
    } else {
      a.MoveKind(3, -1);
    }
    // Cleared before anything else happens; a fault left in place would also hit the family built
    // for the next case.
    platform::ClearFaults();
    EXPECT_EQ(Ids(a.kinderen), geval.volgorde);
    // The file is read as the move left it. VerwachtBestandGelijk would not do here, since it
    // writes the indexes first and would hide a checkpoint that never came.
    IndexFile& f = boom.Index(Stamboom::kKoppelingIdx);
    std::vector<uint8_t> bestand(static_cast<size_t>(f.Count()) * f.entry_size());
    if (!bestand.empty()) f.ReadAll(bestand);
    EXPECT_EQ(bestand, boom.IndexBytes(Stamboom::kKoppelingIdx));
    PersonComplete b(&boom, Gezin::kB, true);
    EXPECT_EQ(Ids(b.kinderen), geval.volgorde) << "mirrored to the other parent";
  }
}

}  // namespace
