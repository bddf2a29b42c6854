/*
 * Adds persons to a family tree and checks what each add leaves behind in the person lists, the
 * record slots and the recorded messages. The tests of single adds note the counts or the next id
 * beforehand, so that a refused or failed add can be seen to leave the person list as it was. The
 * bulk tests put their adds inside a scope object and judge the sorted lists after it has
 * finished, since the visible list lags behind until then. The last test takes a generated tree
 * and compares the index files with the arrays in memory byte for byte.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "app/datum.h"
#include "model/bulk_toevoegen.h"
#include "model/toevoegen_familie.h"
#include "platform/file_io.h"
#include "records/codes.h"

namespace {

using fixtures::Familie;
using toevoegen_test::BoomMetFamilie;

TEST(AddPersoon, NumbersStampsAndOrigin) {
  struct Geval {
    const char* naam;
    uint8_t herkomst;
    uint32_t ingevoerd;
    uint8_t verwachteHerkomst;
    bool gestempeld;
  };
  // A date long past, so that a kept stamp cannot be mistaken for one set today.
  const uint32_t eerder = Datum::Maak(2001, 2, 3).GetWaarde();
  const Geval gevallen[] = {
      {"origin 0 becomes 1 with today's stamp", 0, 0, kHerkomstProgramma, true},
      {"origin 3 stays without a stamp", kHerkomstZonderStempel, 0, kHerkomstZonderStempel, false},
      {"GEDCOM origin is stamped", kHerkomstGedcom, 0, kHerkomstGedcom, true},
      {"an existing stamp is kept", 0, eerder, kHerkomstProgramma, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Each case gets its own tree, because the slot count and the expected id below hold only for
    // the first add.
    BoomMetFamilie t;
    Stamboom& boom = t.boom;
    // Seventeen persons and one deleted slot: the new person takes slot 18
    // and, without an id of its own, the id after the highest.
    const uint32_t slots = boom.Records(Stamboom::kPersoon).Count();
    ASSERT_EQ(slots, 18u);
    PERSOON_REC rec;
    rec.persoon.origin = g.herkomst;
    rec.persoon.entryDate = g.ingevoerd;
    ASSERT_TRUE(boom.AddPersoon(rec));
    EXPECT_EQ(rec.persoon.id, 0u);  // the caller's record is not changed

    // The record went in with id 0, so the person has to be looked up under the id the tree hands
    // out: one above kTruus, the highest in the family.
    const PERSOON* p = boom.Personen().FindPersoon(Familie::kTruus + 1);
    ASSERT_NE(p, nullptr);
    // Slots count from 0: the 18 existing ones are 0 to 17, so the new record is appended as 18
    // and the deleted slot is not used again.
    EXPECT_EQ(p->recordNr, slots);
    EXPECT_EQ(p->origin, g.verwachteHerkomst);
    if (g.gestempeld) {
      EXPECT_EQ(p->entryDate, DatumVandaag().GetWaarde());
    } else {
      // Covers two cases: origin 3 keeps its date of 0 and the existing stamp keeps its 2001 date.
      // In neither is the time filled in on its own.
      EXPECT_EQ(p->entryDate, g.ingevoerd);
      EXPECT_EQ(p->entryTime, 0u);
    }
    PERSOON opgeslagen;
    ASSERT_TRUE(t.LeesSlot(slots, opgeslagen));
    // Comparing the encoded bytes covers all encoded fields at once and shows that the stored
    // record equals the one in memory.
    EXPECT_EQ(record_codec::Encode(opgeslagen), record_codec::Encode(*p));
    EXPECT_EQ(boom.Personen().Zichtbaar().size(), boom.Personen().Alle().size());
    EXPECT_TRUE(t.vragen.gevraagd.empty());
  }
}

TEST(AddPersoon, RefusesAnIdInUseEvenWhenTheFilterHidesItsPerson) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  toevoegen_test::Privacy privacy;
  const uint32_t slots = boom.Records(Stamboom::kPersoon).Count();
  const size_t aantal = boom.Personen().Aantal();
  // The value goes into GeenPrivacycontrole, so 1 turns the check off and 0 turns it on. The id
  // must count as taken in both states, also when the filter hides its owner.
  for (uint8_t controle : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(controle));
    PrivacycontroleScope scope(controle);
    PERSOON_REC dubbel;
    dubbel.persoon.id = Familie::kTom;  // living, withheld while the check is on
    EXPECT_FALSE(boom.AddPersoon(dubbel));
  }
  EXPECT_EQ(boom.Records(Stamboom::kPersoon).Count(), slots);
  EXPECT_EQ(boom.Personen().Aantal(), aantal);
  // One message for each of the two refused adds.
  ASSERT_EQ(t.vragen.gevraagd.size(), 2u);
  EXPECT_EQ(t.vragen.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_EQ(t.vragen.gevraagd[0].tekst, "Intern nummer is niet uniek");
}

TEST(AddPersoon, AFailedWriteLeavesThePersonIndexAsItWas) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  const size_t aantal = boom.Personen().Aantal();
  const uint32_t volgende = boom.Personen().NextId();
  platform::InjectFault(platform::FaultOp::Write, "_sp", 1, EACCES);
  PERSOON_REC rec;
  EXPECT_FALSE(boom.AddPersoon(rec));
  // Cleared before the first ASSERT, which would leave the test early on failure and let the fault
  // reach later tests. The second add below also needs working writes.
  platform::ClearFaults();
  EXPECT_EQ(boom.Personen().Aantal(), aantal);
  EXPECT_EQ(boom.Personen().FindPersoon(volgende), nullptr);
  ASSERT_FALSE(t.vragen.gevraagd.empty());
  // Searching backwards from position 0 can only match at the start, so this is a test for a
  // prefix. The path that follows varies with the temporary directory, which is why the end of the
  // message is checked separately.
  EXPECT_EQ(
      t.vragen.gevraagd.back().tekst.rfind("Helmrod kan record niet schrijven\r\n\r\nKan niet "
                                           "schrijven naar ",
                                           0),
      0u);
  EXPECT_NE(t.vragen.gevraagd.back().tekst.find("_sp.hlf (Geen toegang)"), std::string::npos)
      << t.vragen.gevraagd.back().tekst;
  // The next add gets the same id.
  EXPECT_TRUE(boom.AddPersoon(rec));
  EXPECT_NE(boom.Personen().FindPersoon(volgende), nullptr);
}

TEST(AddPersoon, TheHighestIdComesBackAfterItsDelete) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  boom.DeletePersoon(Familie::kTruus);
  PERSOON_REC rec;
  ASSERT_TRUE(boom.AddPersoon(rec));
  // The next id follows from the highest one still present, not from a counter that only goes up:
  // once kTruus is gone, the new person gets that same id.
  EXPECT_NE(boom.Personen().FindPersoon(Familie::kTruus), nullptr);
}

TEST(BulkToevoegen, SortsTheNewPersonsIntoBothListsAtTheEnd) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  const size_t voor = boom.Personen().Aantal();
  {
    BulkToevoegen bulk(boom);
    for (const char* naam : {"Zwart", "Aalders", "Mulder"}) {
      // The surnames are deliberately out of alphabetical order, so that appending alone would not
      // do.
      PERSOON_REC p = t.fam.Persoon(0, "Kees", naam, kMan);
      ASSERT_TRUE(boom.AddPersoon(p));
    }
    // Inside the scope the visible list waits for the end.
    EXPECT_EQ(boom.Personen().Zichtbaar().size(), voor);
    EXPECT_TRUE(bulk.Finish());
  }
  const Personen& personen = boom.Personen();
  ASSERT_EQ(personen.Alle().size(), voor + 3);
  ASSERT_EQ(personen.Zichtbaar().size(), voor + 3);
  for (size_t i = 1; i < personen.Alle().size(); ++i) {
    // Strictly less, so two equal neighbours, such as one person listed twice, fail as well. The
    // sizes asserted above let one index serve both lists.
    EXPECT_LT(personen.ComparePersonen(*personen.Alle()[i - 1], *personen.Alle()[i]), 0);
    EXPECT_LT(personen.ComparePersonen(*personen.Zichtbaar()[i - 1], *personen.Zichtbaar()[i]), 0);
  }
}

}  // namespace

#include "../../tools/synthetic_family_tree.h"

namespace {

TEST(BulkToevoegen, ASyntheticFamilyTreeIsWholeAfterTheScope) {
  synthetic::FamilieBoom gen(400, 3);
  ASSERT_TRUE(gen.IsOpen());
  Stamboom& boom = gen.Tree();
  const auto& telling = gen.Tellingen();
  EXPECT_EQ(telling.personen, 400u);
  // The lower bounds make sure the loops below have relations and links to check.
  EXPECT_GT(telling.relaties, 50u);
  EXPECT_GT(telling.feiten, 50u);
  const Personen& personen = boom.Personen();
  ASSERT_EQ(personen.Alle().size(), 400u);
  ASSERT_EQ(personen.Zichtbaar().size(), 400u);
  for (size_t i = 1; i < personen.Alle().size(); ++i) {
    ASSERT_LT(personen.ComparePersonen(*personen.Alle()[i - 1], *personen.Alle()[i]), 0);
  }
  EXPECT_EQ(boom.Records(Stamboom::kPersoon).Count(), 400u);
  // Every link has its mirror, every partner link its relation record.
  ASSERT_EQ(boom.koppelingen.size(), telling.koppelingen);
  for (const Koppeling& k : boom.koppelingen) {
    int i = 0;
    EXPECT_TRUE(ZoekKoppeling(boom.koppelingen, k.Spiegel(), i));
    if (k.kind == kPartner) {
      HUWELIJK h;
      // ReadHuwelijk looks the record up by the relation id set here and fills in the rest. Each
      // link is met from both ends, so personA may be either partner.
      h.relationId = k.relationId;
      boom.ReadHuwelijk(h);
      EXPECT_TRUE(h.partner1 == k.personA || h.partner2 == k.personA);
    }
  }
  // The scope wrote every index file once, from the arrays.
  for (size_t slot = 0; slot < Stamboom::kAantalIndexBestanden; ++slot) {
    IndexFile& f = boom.Index(slot);
    // The buffer gets the size the file itself reports. An empty file is not read and must then
    // match an empty array.
    std::vector<uint8_t> bestand(static_cast<size_t>(f.Count()) * f.entry_size());
    if (!bestand.empty()) f.ReadAll(bestand);
    EXPECT_EQ(bestand, boom.IndexBytes(slot)) << f.alias();
  }
}

}  // namespace
