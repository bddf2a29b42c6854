// Birth and death records and the dates of a person's events, on the
// family of the fixture.
#include <gtest/gtest.h>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/relaties_test_util.h"
#include "platform/file_io.h"
#include "records/persoon.h"
#include "records/record_codec.h"
#include "store/store_test_util.h"

namespace {

using fixtures::Familie;

uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// The weight doubles as a mark, so a test can tell which of several records was read back.
GEBOORTE Geboorte(uint32_t id, uint32_t gewicht) {
  GEBOORTE g;
  g.personId = id;
  g.weight = gewicht;
  return g;
}

OVERLIJDEN Overlijden(uint32_t id, uint32_t aangifte) {
  OVERLIJDEN o;
  o.personId = id;
  o.registrationDate = aangifte;
  return o;
}

// The index file holds exactly the in-memory array after every write.
void VerwachtIndexBestand(Stamboom& b, size_t slot) {
  // Index changes need not be in the file yet, so they are written out before it is read. The file
  // is expected to be a header of zero bytes followed by the entries exactly as they stand in
  // memory.
  EXPECT_TRUE(b.SchrijfIndexen());
  std::vector<uint8_t> verwacht(IndexFile::kHeaderSize, 0);
  const auto array = b.IndexBytes(slot);
  verwacht.insert(verwacht.end(), array.begin(), array.end());
  EXPECT_EQ(store_test::Bytes(b.Index(slot).path()), verwacht);
}

// A second birth is accepted and does not replace the first: both records and both index entries
// stay. The lookup gives the newest, because its entry is placed ahead of the older ones with the
// same key.
TEST(Geboorte, TweedeGeboorteVanEenPersoonWordtVoortaanGelezen) {
  Familie f;
  Stamboom& b = f.Boom();
  ASSERT_TRUE(b.AddGeboorte(Geboorte(Familie::kTom, 3100)));
  ASSERT_TRUE(b.AddGeboorte(Geboorte(Familie::kLisa, 2900)));
  ASSERT_TRUE(b.AddGeboorte(Geboorte(Familie::kTom, 3500)));

  // Slot 0 holds the registration of Tom's birth of the fixture.
  EXPECT_EQ(b.Records(Stamboom::kGeboorte).Count(), 4u);
  GEBOORTE g;
  ASSERT_TRUE(b.GetGeboorte(Familie::kTom, g));
  EXPECT_EQ(g.weight, 3500u);
  ASSERT_TRUE(b.GetGeboorte(Familie::kLisa, g));
  EXPECT_EQ(g.weight, 2900u);
  ASSERT_EQ(b.geboorteIndex.size(), 4u);
  EXPECT_EQ(b.geboorteIndex[0].key, static_cast<uint32_t>(Familie::kTom));
  // Slot 0 is from the fixture, 1 and 2 are the first adds for Tom and Lisa, so Tom's second birth
  // is in slot 3 and its entry stands in front.
  EXPECT_EQ(b.geboorteIndex[0].recordNr, 3u);
  VerwachtIndexBestand(b, Stamboom::kGeboorteIdx);

  // A lookup that finds nothing leaves the caller's record as it was, so the weight of 1 must
  // survive.
  GEBOORTE onaangeroerd = Geboorte(99, 1);
  EXPECT_FALSE(b.GetGeboorte(Familie::kDaan, onaangeroerd));
  EXPECT_EQ(onaangeroerd.weight, 1u);
}

TEST(Geboorte, TweedeOverlijdenWordtGeweigerdEnGelijkeUpdateSchrijftNiets) {
  Familie f;
  Stamboom& b = f.Boom();
  const OVERLIJDEN jan = Overlijden(Familie::kJan, D(1970, 5, 4));
  ASSERT_TRUE(b.AddOverlijden(jan));
  // Unlike a birth, a second death is refused, and before a slot is appended: both the record
  // count and the index stay at one.
  EXPECT_FALSE(b.AddOverlijden(Overlijden(Familie::kJan, D(1971))));
  EXPECT_EQ(b.Records(Stamboom::kOverlijden).Count(), 1u);
  EXPECT_EQ(b.overlijdenIndex.size(), 1u);

  // With the flag cleared, an update with equal contents must leave it so, which shows that
  // nothing was written.
  b.Records(Stamboom::kOverlijden).realdirty = false;
  EXPECT_TRUE(b.UpdateOverlijden(jan));
  EXPECT_FALSE(b.Records(Stamboom::kOverlijden).realdirty);

  OVERLIJDEN later = jan;
  later.cause = 7;
  EXPECT_TRUE(b.UpdateOverlijden(later));
  // A changed record is rewritten in its own slot, so the count does not grow.
  EXPECT_EQ(b.Records(Stamboom::kOverlijden).Count(), 1u);
  OVERLIJDEN gelezen;
  ASSERT_TRUE(b.GetOverlijden(Familie::kJan, gelezen));
  EXPECT_EQ(gelezen.cause, 7u);
  EXPECT_EQ(gelezen.marker16, 1u);

  // A person without a death record gets one from an update.
  EXPECT_TRUE(b.UpdateOverlijden(Overlijden(Familie::kKees, D(1980))));
  EXPECT_EQ(b.Records(Stamboom::kOverlijden).Count(), 2u);
  VerwachtIndexBestand(b, Stamboom::kOverlijdenIdx);
}

TEST(Geboorte, NietTePublicerenPersoonHeeftGeenGeboorteOfOverlijden) {
  Familie f;
  Stamboom& b = f.Boom();
  ASSERT_TRUE(b.AddGeboorte(Geboorte(Familie::kTom, 3100)));
  ASSERT_TRUE(b.AddOverlijden(Overlijden(Familie::kTom, D(2000))));
  // Sets the flag straight on the person in memory, after the records were added, so they exist
  // and only the reading is affected.
  f.Index().FindPersoon(Familie::kTom)->flagsB |= persoon_vlag::kBNietPubliceren;
  GEBOORTE g = Geboorte(0, 1);
  OVERLIJDEN o = Overlijden(0, 2);
  {
    // The setting holds until the end of this block. Inside it both lookups fail and leave the
    // marks 1 and 2 untouched; after it the same records can be read again, so they were hidden
    // and not removed.
    relaties_test::PublicatieAan aan(false);
    EXPECT_FALSE(b.GetGeboorte(Familie::kTom, g));
    EXPECT_FALSE(b.GetOverlijden(Familie::kTom, o));
    EXPECT_EQ(g.weight, 1u);
    EXPECT_EQ(o.registrationDate, 2u);
  }
  EXPECT_TRUE(b.GetGeboorte(Familie::kTom, g));
  EXPECT_TRUE(b.GetOverlijden(Familie::kTom, o));
  EXPECT_EQ(g.weight, 3100u);
}

TEST(Geboorte, MisluktIndexBestandLaatIndexEnRecordZonderNieuweGeboorte) {
  Familie f;
  Stamboom& b = f.Boom();
  ASSERT_TRUE(b.AddGeboorte(Geboorte(Familie::kTom, 3100)));
  // Brings the index file up to date before its bytes are kept. Otherwise Tom's own pending entry
  // would make the file differ later on, whatever the failed add did.
  ASSERT_TRUE(b.SchrijfIndexen());
  const auto voor = store_test::Bytes(b.Index(Stamboom::kGeboorteIdx).path());

  // The change goes to the journal first.
  platform::InjectFault(platform::FaultOp::Write, IndexJournaal::kExtensie);
  EXPECT_FALSE(b.AddGeboorte(Geboorte(Familie::kLisa, 2900)));
  // The fault has to go before the index is written again below. That write must succeed and give
  // the old bytes, which shows that no trace of Lisa's entry stayed in memory.
  platform::ClearFaults();

  EXPECT_EQ(b.geboorteIndex.size(), 2u);  // with Tom's of the fixture
  EXPECT_TRUE(b.SchrijfIndexen());
  EXPECT_EQ(store_test::Bytes(b.Index(Stamboom::kGeboorteIdx).path()), voor);
  GEBOORTE g;
  EXPECT_FALSE(b.GetGeboorte(Familie::kLisa, g));
  // The slot that was appended is marked deleted, so a repair drops it.
  std::vector<uint8_t> slot(GEBOORTE::kSize);
  EXPECT_EQ(b.Records(Stamboom::kGeboorte).Count(), 3u);
  // Slot 0 is from the fixture and slot 1 is Tom's, so slot 2 is the one of the failed add. It
  // still counts as a slot, but reading it fails.
  EXPECT_FALSE(b.Records(Stamboom::kGeboorte).Read(slot, 2));
}

TEST(Geboorte, DatumVanEenGebeurtenis) {
  Familie f;
  Stamboom& b = f.Boom();
  GEBOORTE g = Geboorte(Familie::kAnna, 0);
  g.registrationDate = D(1901, 2, 1);
  ASSERT_TRUE(b.AddGeboorte(g));
  ASSERT_TRUE(b.AddOverlijden(Overlijden(Familie::kJan, D(1970, 5, 4))));
  PERSOON* jan = f.Index().FindPersoon(Familie::kJan);
  ASSERT_NE(jan, nullptr);
  // The burial date is a field of the person and not of the death record, so it is set on the
  // person directly.
  jan->burialDate = D(1970, 5, 8);
  // Relation 5 of Pieter with a partner the tree does not hold.
  HUWELIJK zonderPartner;
  zonderPartner.partner1 = Familie::kPieter;
  zonderPartner.partner2 = 99;
  zonderPartner.relationId = 5;
  zonderPartner.civilDate = D(1970);
  f.Relatie(zonderPartner);
  // The link is needed as well as the relation: with it, only the missing partner 99 can be the
  // reason that relation 5 gives no date.
  f.Koppel(Familie::kPieter, 99, kPartner, 5);
  f.SchrijfIndexen();

  struct Geval {
    uint32_t persoon;
    int soort;
    int subsoort;
    uint32_t relatie;
    uint32_t verwacht;
  };
  // The kind chooses the event and the subkind the date within it. For a birth 0 is the
  // registration and 1 the baptism, for a death 0 is the registration and 1 the burial, for a
  // marriage 0 is civil and 1 is church. An expected 0 means no date: Lisa has no birth record,
  // relation 77 does not exist, and person 0 is nobody. The last row passes kGetuigeHuwelijk
  // instead of kIsGetuigeHuwelijk, which gives no date even for an existing relation.
  const Geval gevallen[] = {
      {Familie::kAnna, kIsGetuigeGeboorte, 0, 0, D(1901, 2, 1)},
      {Familie::kAnna, kIsGetuigeGeboorte, 1, 0, D(1901, 2, 3)},  // baptism of the person
      {Familie::kTom, kIsGetuigeGeboorte, 0, 0, D(1952, 10, 12)},
      {Familie::kLisa, kIsGetuigeGeboorte, 0, 0, 0},
      {Familie::kJan, kIsGetuigeOverlijden, 0, 0, D(1970, 5, 4)},
      {Familie::kJan, kIsGetuigeOverlijden, 1, 0, D(1970, 5, 8)},
      // Pieter and Els: civil 20 May, church 21 May 1950.
      {Familie::kPieter, kIsGetuigeHuwelijk, 0, Familie::kRelatieElsPieter, D(1950, 5, 20)},
      {Familie::kPieter, kIsGetuigeHuwelijk, 1, Familie::kRelatieElsPieter, D(1950, 5, 21)},
      // Pieter and Sophie: banns only.
      {Familie::kPieter, kIsGetuigeRegistratie, 0, Familie::kRelatieSophiePieter, D(1960)},
      // Jan and Maria: church only.
      {Familie::kJan, kIsGetuigeHuwelijk, 2, Familie::kRelatieJanMaria, D(1923, 9, 1)},
      {Familie::kJan, kIsGetuigeHuwelijk, 0, 77, 0},
      // Only the person's own relations count, and only with their partner.
      {Familie::kTom, kIsGetuigeHuwelijk, 0, Familie::kRelatieElsPieter, 0},
      {Familie::kHenk, kIsGetuigeHuwelijk, 1, Familie::kRelatieElsPieter, 0},
      {Familie::kPieter, kIsGetuigeHuwelijk, 0, 5, 0},
      {0, kIsGetuigeHuwelijk, 0, Familie::kRelatieElsPieter, 0},
      {Familie::kJan, kGetuigeHuwelijk, 0, Familie::kRelatieJanMaria, 0},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(b.GetGebeurtenisDatum(g.persoon, g.soort, g.subsoort, g.relatie).GetWaarde(),
              g.verwacht)
        << "persoon " << g.persoon << " soort " << g.soort << "/" << g.subsoort;
  }
}

TEST(Geboorte, GeslachtEnExportnummer) {
  Familie f;
  Stamboom& b = f.Boom();
  EXPECT_EQ(b.GetGeslacht(Familie::kMaria), kVrouw);
  EXPECT_EQ(b.GetGeslacht(Familie::kJan), kMan);
  // A person the tree does not hold gives the unknown sex and not an error.
  EXPECT_EQ(b.GetGeslacht(4711), kGeslachtOnbekend);
  EXPECT_EQ(b.GetExportId(Familie::kLisa), static_cast<uint32_t>(Familie::kLisa));
}

}  // namespace

namespace {

// Flushes first, since records just added may still wait in memory and would be missing from the
// bytes read from disk.
std::vector<uint8_t> Bestand(Stamboom& b, size_t slot) {
  b.Records(slot).Flush();
  return store_test::Bytes(b.Records(slot).path());
}

}  // namespace

TEST(Geboorte, ReeksGeeftWatLosseToevoegingenGeven) {
  // Small and large batches take different ways into the index, the
  // largest goes into the table in more than one run; persons come twice
  // and out of order, Tom already has a birth.
  for (const size_t aantal : {5u, 200u, 4096u * 2 + 5}) {
    SCOPED_TRACE(aantal);
    std::vector<GEBOORTE> geboorten;
    for (size_t k = 0; k < aantal; ++k) {
      // The remainder runs from 0 to kTruus - 1, so the id stays between 1 and kTruus and never
      // becomes 0. The steps of seven keep the ids out of order.
      const uint32_t id = static_cast<uint32_t>(Familie::kTruus - (k * 7) % Familie::kTruus);
      // The position in the batch serves as the weight, so no two records are equal and a swap of
      // two births of one person shows up in the bytes.
      geboorten.push_back(Geboorte(id == 12 ? Familie::kTom : id, static_cast<uint32_t>(k)));
    }
    Familie los;
    Familie reeks;
    // Thousands of single adds go to memory, not each to the disk.
    if (aantal > 4096) los.Boom().SetDirectMode(false, false);
    for (const GEBOORTE& g : geboorten) ASSERT_TRUE(los.Boom().AddGeboorte(g));
    ASSERT_TRUE(reeks.Boom().AddGeboorten(geboorten));
    // Comparing bytes also fixes the order of entries with the same key: the batch must put the
    // later birth of a person first, just as the single adds do.
    EXPECT_EQ(reeks.Boom().IndexBytes(Stamboom::kGeboorteIdx),
              los.Boom().IndexBytes(Stamboom::kGeboorteIdx));
    EXPECT_EQ(Bestand(reeks.Boom(), Stamboom::kGeboorte), Bestand(los.Boom(), Stamboom::kGeboorte));
    VerwachtIndexBestand(reeks.Boom(), Stamboom::kGeboorteIdx);
  }

  Familie los;
  Familie reeks;
  std::vector<OVERLIJDEN> overlijdens;
  // Runs from high to low, so the deaths arrive against the order of their keys. The counter is
  // unsigned, so the loop only ends because kJan is above 0.
  for (uint32_t id = Familie::kTruus; id >= Familie::kJan; --id) {
    // The single adds decide which persons take part. One refused death would make the whole batch
    // fail, so only accepted ones are collected. The year follows from the id, so person 3 would
    // get 1993 and no two dates are equal.
    if (los.Boom().AddOverlijden(Overlijden(id, D(1990 + static_cast<int>(id))))) {
      overlijdens.push_back(Overlijden(id, D(1990 + static_cast<int>(id))));
    }
  }
  // Guards against a comparison that holds only because next to nothing was added.
  ASSERT_GT(overlijdens.size(), 2u);
  ASSERT_TRUE(reeks.Boom().AddOverlijdens(overlijdens));
  EXPECT_EQ(reeks.Boom().IndexBytes(Stamboom::kOverlijdenIdx),
            los.Boom().IndexBytes(Stamboom::kOverlijdenIdx));
  EXPECT_EQ(Bestand(reeks.Boom(), Stamboom::kOverlijden),
            Bestand(los.Boom(), Stamboom::kOverlijden));
}

TEST(Geboorte, GeweigerdeOfMislukteReeksVoegtNietsToe) {
  Familie f;
  Stamboom& b = f.Boom();
  ASSERT_TRUE(b.AddOverlijden(Overlijden(Familie::kLisa, D(2001))));
  ASSERT_TRUE(b.SchrijfIndexen());
  const uint32_t slots = b.Records(Stamboom::kOverlijden).Count();
  const auto index = b.IndexBytes(Stamboom::kOverlijdenIdx);
  // A person with a death already, and a person twice in one batch.
  const std::vector<OVERLIJDEN> geweigerd[] = {
      {Overlijden(Familie::kDaan, D(2002)), Overlijden(Familie::kLisa, D(2003))},
      {Overlijden(Familie::kDaan, D(2002)), Overlijden(Familie::kDaan, D(2003))},
  };
  // In both batches the first death is acceptable and the second is not. The slot count stays the
  // same, so the whole batch is judged before anything is appended, and Daan's valid death is not
  // kept either.
  for (const auto& reeks : geweigerd) {
    EXPECT_FALSE(b.AddOverlijdens(reeks));
    EXPECT_EQ(b.Records(Stamboom::kOverlijden).Count(), slots);
    EXPECT_EQ(b.IndexBytes(Stamboom::kOverlijdenIdx), index);
  }

  // An index file that cannot be written: the entries go, the slots are
  // marked deleted.
  const std::vector<GEBOORTE> geboorten = {Geboorte(Familie::kLisa, 2900),
                                           Geboorte(Familie::kDaan, 3000)};
  // Taken before the fault is set, as the state to which the index must return.
  const auto geboorteIndex = b.IndexBytes(Stamboom::kGeboorteIdx);
  const uint32_t eerste = b.Records(Stamboom::kGeboorte).Count();
  platform::InjectFault(platform::FaultOp::Write, IndexJournaal::kExtensie);
  EXPECT_FALSE(b.AddGeboorten(geboorten));
  platform::ClearFaults();
  EXPECT_EQ(b.IndexBytes(Stamboom::kGeboorteIdx), geboorteIndex);
  std::vector<uint8_t> slot(GEBOORTE::kSize);
  // Here the failure comes after the records were appended, so the count does grow by two, unlike
  // with a refused batch. Both slots must then be unreadable; checking only the first would miss a
  // clean-up that stops after one.
  EXPECT_EQ(b.Records(Stamboom::kGeboorte).Count(), eerste + 2);
  EXPECT_FALSE(b.Records(Stamboom::kGeboorte).Read(slot, eerste));
  EXPECT_FALSE(b.Records(Stamboom::kGeboorte).Read(slot, eerste + 1));
}
