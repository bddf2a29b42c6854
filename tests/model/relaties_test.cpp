// Partner-relation records: reads that never write, adds and updates that
// keep the relation index in step, deletes, and the file repair's choice
// between two records of one relation id with its log text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/globals.h"
#include "app/log.h"
#include "fixtures/familie.h"
#include "model/relatie_wording.h"
#include "model/relaties_test_util.h"
#include "records/persoon.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/store_test_util.h"

namespace {

using fixtures::Familie;

// Takes relation records through reading, adding, updating, deleting and repair, and compares the
// results with the record slots, the index in memory and the index file. The index file must be
// written out before it is compared, which IndexBestand does, while VerwachtIndexBestand builds
// the same bytes from memory. Each test starts with its own family, so edits don't carry over. The
// publication settings, the debug flag and the log sink are global, and the tests that change them
// put them back.
uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// Compares records in their stored form, so one check covers each encoded field.
std::vector<uint8_t> Bytes(const HUWELIJK& h) {
  const auto b = record_codec::Encode(h);
  return {b.begin(), b.end()};
}

// The index file once the journal's records are in it.
std::vector<uint8_t> IndexBestand(Stamboom& b) {
  // A failed write is reported, but the file is still read, so the comparison after it may fail as
  // well.
  EXPECT_TRUE(b.SchrijfIndexen());
  return store_test::Bytes(b.Index(Stamboom::kHuwelijkIdx).path());
}

// The expected file is a header of zero bytes followed by the entries as memory holds them. An
// equal file therefore has no stale, missing or misplaced entry.
std::vector<uint8_t> VerwachtIndexBestand(const Stamboom& b) {
  std::vector<uint8_t> uit(IndexFile::kHeaderSize, 0);
  const auto array = b.IndexBytes(Stamboom::kHuwelijkIdx);
  uit.insert(uit.end(), array.begin(), array.end());
  return uit;
}

// A partner of 0 means none. Dates, places, sources and note keep their defaults, so a record made
// here has no filled fields until a test sets them.
HUWELIJK Relatie(uint32_t id, uint32_t p1, uint32_t p2, uint16_t vorm) {
  HUWELIJK h;
  h.relationId = id;
  h.partner1 = p1;
  h.partner2 = p2;
  h.form = vorm;
  return h;
}

class Relaties : public ::testing::Test {
 protected:
  Familie f;
  // Refers to the tree inside f and so must be declared after it; members are built in order of
  // declaration.
  Stamboom& b = f.Boom();
};

TEST_F(Relaties, LezenVanEenOntbrekendeRelatieSchrijftNiets) {
  // Slot count and index file are taken before the first read, so a difference found later can
  // come only from reading.
  const size_t slots = b.Records(Stamboom::kHuwelijk).Count();
  const auto index = IndexBestand(b);

  HUWELIJK h;
  h.note = 12;  // the caller's own field stays
  // For an id without a record, the id and partners come from the arguments and the form becomes
  // unknown; the other fields are not cleared.
  b.GetHuwelijk(40, Familie::kTom, Familie::kHenk, h);
  EXPECT_EQ(h.relationId, 40u);
  EXPECT_EQ(h.partner1, static_cast<uint32_t>(Familie::kTom));
  EXPECT_EQ(h.partner2, static_cast<uint32_t>(Familie::kHenk));
  EXPECT_EQ(h.form, kOnbekendeRelatievorm);
  EXPECT_EQ(h.note, 12u);

  HUWELIJK r;
  r.relationId = 41;
  r.civilDate = 5;
  // Takes the id from the record passed in and has no partner arguments, so the partners stay 0
  // and the date of 5 survives.
  b.ReadHuwelijk(r);
  EXPECT_EQ(r.form, kOnbekendeRelatievorm);
  EXPECT_EQ(r.civilDate, 5u);
  EXPECT_EQ(r.partner1, 0u);

  EXPECT_EQ(b.Records(Stamboom::kHuwelijk).Count(), slots);
  EXPECT_EQ(b.huwelijkIndex.size(), 4u);
  EXPECT_EQ(IndexBestand(b), index);

  // A caller that needs the record asks for it.
  HUWELIJK nieuw;
  ASSERT_TRUE(b.MaakHuwelijk(40, Familie::kTom, Familie::kHenk, nieuw));
  EXPECT_EQ(Bytes(nieuw), Bytes(Relatie(40, Familie::kTom, Familie::kHenk, kOnbekendeRelatievorm)));
  EXPECT_EQ(b.Records(Stamboom::kHuwelijk).Count(), slots + 1);
  EXPECT_EQ(IndexBestand(b), VerwachtIndexBestand(b));
  // A second call for the same id finds the record made above, so the slot count must not rise
  // again.
  ASSERT_TRUE(b.MaakHuwelijk(40, Familie::kTom, Familie::kHenk, nieuw));
  EXPECT_EQ(b.Records(Stamboom::kHuwelijk).Count(), slots + 1);
  // Id 0 is refused, as it can't name a relation.
  EXPECT_FALSE(b.MaakHuwelijk(0, Familie::kTom, Familie::kHenk, nieuw));
}

TEST_F(Relaties, LezenGeeftHetOpgeslagenRecord) {
  HUWELIJK h;
  // Partners of 0 are passed on purpose: the stored ones must come back in their place.
  b.GetHuwelijk(Familie::kRelatieElsPieter, 0, 0, h);
  EXPECT_EQ(h.form, kHuwelijk);
  EXPECT_EQ(h.civilDate, D(1950, 5, 20));
  EXPECT_EQ(h.partner1, static_cast<uint32_t>(Familie::kPieter));
  HUWELIJK r;
  r.relationId = Familie::kRelatieSophiePieter;
  b.ReadHuwelijk(r);
  EXPECT_EQ(r.form, kSamenleven);
  EXPECT_EQ(r.divorceDate, D(1965));
}

TEST_F(Relaties, BijwerkenVergelijktAlleenDeBetekenisvolleVelden) {
  HUWELIJK h;
  b.GetHuwelijk(Familie::kRelatieElsPieter, 0, 0, h);
  // Cleared by hand so that the flag tells whether the next update changed the record file.
  b.Records(Stamboom::kHuwelijk).realdirty = false;
  HUWELIJK bits = h;
  // Sets the upper five bits and leaves the low three alone. Together with reserved15 this is a
  // difference without meaning: the update succeeds but writes nothing.
  bits.divorceBits |= 0xF8;
  bits.reserved15 = 9;
  EXPECT_TRUE(b.UpdateHuwelijk(bits));
  EXPECT_FALSE(b.Records(Stamboom::kHuwelijk).realdirty);

  HUWELIJK kinderloos = h;
  // Starts again from the record as read, so the childless mark is the one difference, and that
  // one must reach the file.
  kinderloos.SetKinderloos(true);
  EXPECT_TRUE(b.UpdateHuwelijk(kinderloos));
  EXPECT_TRUE(b.Records(Stamboom::kHuwelijk).realdirty);
  HUWELIJK gelezen;
  b.GetHuwelijk(Familie::kRelatieElsPieter, 0, 0, gelezen);
  EXPECT_TRUE(gelezen.Kinderloos());
}

TEST_F(Relaties, BijwerkenHoudtDePartnersVanDeIndexBij) {
  HUWELIJK h;
  b.GetHuwelijk(Familie::kRelatieSophiePieter, 0, 0, h);
  h.partner2 = Familie::kEls;
  ASSERT_TRUE(b.UpdateHuwelijk(h));
  // Position id - 1 works because the family's relations have ids 1 to 4 and the index is sorted
  // by id; the next line guards that assumption.
  const auto& entry = b.huwelijkIndex[Familie::kRelatieSophiePieter - 1];
  ASSERT_EQ(entry.relationId, static_cast<uint32_t>(Familie::kRelatieSophiePieter));
  EXPECT_EQ(entry.partner1, static_cast<uint32_t>(Familie::kPieter));
  EXPECT_EQ(entry.partner2, static_cast<uint32_t>(Familie::kEls));
  EXPECT_EQ(IndexBestand(b), VerwachtIndexBestand(b));
}

TEST_F(Relaties, OpslaanVoegtToeOfWerktBij) {
  const size_t slots = b.Records(Stamboom::kHuwelijk).Count();
  HUWELIJK h = Relatie(3000, Familie::kTom, Familie::kHenk, kGeregistreerdPartnerschap);
  ASSERT_TRUE(b.SaveHuwelijk(h));
  // Updating an id that doesn't exist adds it. 2000 arrives after 3000 but belongs before it, so
  // the index must insert and not just append.
  ASSERT_TRUE(b.UpdateHuwelijk(Relatie(2000, Familie::kLisa, Familie::kHenk, kSamenleven)));
  h.civilDate = D(2001);
  ASSERT_TRUE(b.SaveHuwelijk(h));
  // Three calls but two new slots: the second save of 3000 goes into the record it already has.
  EXPECT_EQ(b.Records(Stamboom::kHuwelijk).Count(), slots + 2);
  ASSERT_EQ(b.huwelijkIndex.size(), 6u);
  EXPECT_EQ(b.huwelijkIndex[4].relationId, 2000u);
  EXPECT_EQ(b.huwelijkIndex[5].relationId, 3000u);
  HUWELIJK gelezen;
  b.GetHuwelijk(3000, 0, 0, gelezen);
  EXPECT_EQ(gelezen.civilDate, D(2001));
  EXPECT_EQ(IndexBestand(b), VerwachtIndexBestand(b));
}

TEST_F(Relaties, EenVerborgenPartnerVerbergtDeRelatie) {
  // Bars Els from publication, which must hide her relation with Pieter although he may be shown
  // himself.
  f.Index().FindPersoon(Familie::kEls)->flagsB |= persoon_vlag::kBNietPubliceren;
  struct Geval {
    bool alleenNaam;
    uint32_t partner1;
    uint16_t vorm;
    uint32_t datum;
  };
  // Excluding persons leaves nothing but the relation id. The name-only mode also shows partner
  // and form, yet the date stays 0 in both.
  const Geval gevallen[] = {
      {false, 0, kOnbekendeRelatievorm, 0},
      {true, Familie::kPieter, kHuwelijk, 0},
  };
  for (const Geval& g : gevallen) {
    // The filter ends with each pass of the loop, so the read after the loop sees the tree without
    // it.
    relaties_test::PublicatieAan aan(g.alleenNaam);
    HUWELIJK h;
    h.relationId = Familie::kRelatieElsPieter;
    h.note = 12;
    b.ReadHuwelijk(h);
    EXPECT_EQ(h.relationId, static_cast<uint32_t>(Familie::kRelatieElsPieter));
    EXPECT_EQ(h.partner1, g.partner1);
    EXPECT_EQ(h.form, g.vorm);
    EXPECT_EQ(h.civilDate, g.datum);
    EXPECT_EQ(h.note, 12u);

    HUWELIJK eigen;
    // A value of the caller must survive a hidden relation, just as the note does above: hidden
    // fields are left alone, not overwritten.
    eigen.civilPlace = 3;
    b.GetHuwelijk(Familie::kRelatieElsPieter, 0, 0, eigen);
    EXPECT_EQ(eigen.form, g.vorm);
    EXPECT_EQ(eigen.civilDate, 0u);
    EXPECT_EQ(eigen.civilPlace, 3u);

    // A relation of two persons who may be published reads whole.
    HUWELIJK zichtbaar;
    b.GetHuwelijk(Familie::kRelatieJanMaria, 0, 0, zichtbaar);
    EXPECT_EQ(zichtbaar.churchDate, D(1923, 9, 1));
  }
  HUWELIJK h;
  // With the filter off the date is back, so hiding changed the copy handed out and not the stored
  // record.
  b.GetHuwelijk(Familie::kRelatieElsPieter, 0, 0, h);
  EXPECT_EQ(h.civilDate, D(1950, 5, 20));
}

class LogOpvang : public LogSink {
 public:
  // Diagnostics mode adds lines of the file layer; only the model's count.
  void LogTekst(const std::string& text) override {
    // rfind with position 0 tests for a prefix, since the id follows the first text; the second
    // has to match whole.
    if (text.rfind("Verwijder huwelijk", 0) == 0 || text == "Niet gevonden") regels.push_back(text);
  }
  std::vector<std::string> regels;
};

TEST_F(Relaties, VerwijderenSchrijftLogregels) {
  LogOpvang log;
  const bool debug = DebugModus;
  // The deletion lines are collected with debug mode on. No ASSERT stands between here and the
  // restoring lines, so a failure can't skip them.
  DebugModus = true;
  ProgrammaLog().SetVensterSink(&log);
  b.DeleteHuwelijk(Familie::kPieter, Familie::kSophie, Familie::kRelatieSophiePieter);
  // The same deletion again finds nothing: it logs "Niet gevonden" and leaves the index at the
  // three relations that remain of four.
  b.DeleteHuwelijk(Familie::kPieter, Familie::kSophie, Familie::kRelatieSophiePieter);
  // The sink is a local object, so the log must let go of it before the test returns.
  ProgrammaLog().SetVensterSink(nullptr);
  DebugModus = debug;

  EXPECT_EQ(log.regels, (std::vector<std::string>{"Verwijder huwelijk ID 2",
                                                  "Verwijder huwelijk ID 2", "Niet gevonden"}));
  EXPECT_EQ(b.huwelijkIndex.size(), 3u);
  EXPECT_EQ(IndexBestand(b), VerwachtIndexBestand(b));
  // The links between the partners stay.
  EXPECT_EQ(b.GetKoppelingTussen(Familie::kPieter, Familie::kSophie, kPartner).relationId,
            static_cast<uint32_t>(Familie::kRelatieSophiePieter));
}

// Fills the first velden of sixteen countable fields: fourteen numbers, then the divorce state,
// then the childless mark. With 15, for instance, all numbers and the divorce state are set. The
// numbers start at 1, because a 0 would count as empty.
HUWELIJK MetVelden(uint32_t id, uint16_t vorm, int velden) {
  HUWELIJK h = Relatie(id, 20, 21, vorm);
  uint32_t* woorden[] = {&h.bannsDate,     &h.bannsPlace,  &h.bannsSource,  &h.civilDate,
                         &h.civilPlace,    &h.civilSource, &h.churchDate,   &h.churchPlace,
                         &h.churchSource,  &h.divorceDate, &h.divorcePlace, &h.divorceReason,
                         &h.divorceSource, &h.note};
  for (int i = 0; i < velden && i < 14; ++i) *woorden[i] = static_cast<uint32_t>(i + 1);
  if (velden > 14) h.SetScheiding(kUitgesproken);
  if (velden > 15) h.SetKinderloos(true);
  return h;
}

TEST_F(Relaties, GevuldeVelden) {
  // Id, partners and form are not counted, so a record with just those has 0 filled fields.
  EXPECT_EQ(Stamboom::CountHuwelijkVelden(Relatie(5, 1, 2, 3)), 0);
  EXPECT_EQ(Stamboom::CountHuwelijkVelden(MetVelden(5, 0, 16)), 16);
  HUWELIJK alleenBits = Relatie(5, 1, 2, 0);
  // Bits outside the divorce state and the childless mark don't count as a filled field.
  alleenBits.divorceBits = 0xF8;
  EXPECT_EQ(Stamboom::CountHuwelijkVelden(alleenBits), 0);
}

TEST_F(Relaties, HerstelHoudtHetBetereVanTweeRecords) {
  struct Geval {
    const char* naam;
    HUWELIJK eerste;
    HUWELIJK tweede;
    // True when the record at the lower index position must go.
    bool eersteWeg;
  };
  // An unknown form loses first, even with 10 filled fields against 2. Otherwise the record with
  // fewer fields goes, and on a tie the first one goes, whatever its form.
  const Geval gevallen[] = {
      {"vorm 5 gaat voor vorm 0", MetVelden(60, kOnbekendeRelatievorm, 10),
       MetVelden(60, kHuwelijk, 2), true},
      {"vorm 5 als tweede", MetVelden(60, kHuwelijk, 2), MetVelden(60, kOnbekendeRelatievorm, 10),
       false},
      {"minder velden", MetVelden(60, kHuwelijk, 4), MetVelden(60, kHuwelijk, 6), true},
      {"minder velden als tweede", MetVelden(60, kHuwelijk, 6), MetVelden(60, kHuwelijk, 4), false},
      {"evenveel velden", MetVelden(60, kSamenleven, 3), MetVelden(60, kHuwelijk, 3), true},
      {"gelijk", MetVelden(60, kHuwelijk, 3), MetVelden(60, kHuwelijk, 3), true},
  };
  for (const Geval& g : gevallen) {
    // The repair deletes a record, so each case needs a new family.
    Familie schoon;
    Stamboom& s = schoon.Boom();
    // A new entry goes before an equal one: the first is added last.
    schoon.Relatie(g.tweede);
    schoon.Relatie(g.eerste);
    // The fixture's relations have ids 1-4; the two of id 60 follow.
    ASSERT_EQ(s.huwelijkIndex.size(), 6u) << g.naam;
    // Record numbers are noted before the repair, because the survivor moves to position 4 when
    // the first entry is removed.
    const uint32_t nrEerste = s.huwelijkIndex[4].recordNr;
    const uint32_t nrTweede = s.huwelijkIndex[5].recordNr;
    EXPECT_TRUE(s.RepairDubbelHuwelijk(4, 5)) << g.naam;
    ASSERT_EQ(s.huwelijkIndex.size(), 5u) << g.naam;
    EXPECT_EQ(s.huwelijkIndex[4].recordNr, g.eersteWeg ? nrTweede : nrEerste) << g.naam;
    std::vector<uint8_t> slot(HUWELIJK::kSize);
    // The slot of the rejected record must no longer be readable; dropping just its index entry is
    // not enough.
    EXPECT_FALSE(s.Records(Stamboom::kHuwelijk).Read(slot, g.eersteWeg ? nrEerste : nrTweede))
        << g.naam;
  }
  // This tree has four relations, at positions 0 to 3, so position 4 doesn't exist and both calls
  // must refuse.
  EXPECT_FALSE(b.RepairDubbelHuwelijk(3, 4));
  EXPECT_FALSE(b.DeleteHuwelijkOpIndex(4));
}

TEST_F(Relaties, LogtekstVanEenVerwijderdRecord) {
  HUWELIJK h = Relatie(7, 5, 6, kHuwelijk);
  h.SetScheiding(kUitgesproken);
  h.civilDate = D(1950, 5, 20);
  h.civilPlace = f.Tekst(kPoolPlaats, "Delft");
  h.civilSource = f.Tekst(kPoolBron, "Akte 12");
  // A church place without a church date: each field is printed by itself, and an empty one keeps
  // its label.
  h.churchPlace = h.civilPlace;
  h.divorceReason = f.Tekst(kPoolRedenScheiding, "Overspel");
  h.note = f.Tekst(kPoolNotitie, "Zie ook");
  // The date text is made with the same conversion, so the expectation doesn't fix a date notation
  // of its own.
  const std::string datum = Datum(D(1950, 5, 20)).ToTekst(0, false);
  const std::string verwacht =
      "Het volgende relatierecord is tijdens het bestandsherstel verwijderd:\r\n"
      "relatie id: 7\r\n"
      "persoon 1: 5\r\n"
      "persoon 2: 6\r\n"
      "type: huwelijk\r\n"
      "kinderloos: nee\r\n"
      "datum: " +
      datum +
      "\r\n"
      "plaats: Delft\r\n"
      "bron: Akte 12\r\n"
      "ondertrouw datum: \r\n"
      "ondertrouw plaats: \r\n"
      "ondertrouw bron: \r\n"
      "kerkelijk huwelijk datum: \r\n"
      "kerkelijk huwelijk plaats: Delft\r\n"
      "kerkelijk huwelijk bron: \r\n"
      "scheiding datum: \r\n"
      "scheiding plaats: \r\n"
      "scheiding bron: \r\n"
      "scheiding reden: Overspel\r\n"
      "scheiding type: scheiding uitgesproken\r\n"
      "notitie: Zie ook";
  EXPECT_EQ(b.VerwijderdHuwelijkTekst(h), verwacht);

  // Form 9, and divorce state 3 below, have no word; their lines stay, with nothing after the
  // label.
  HUWELIJK onbekend = Relatie(8, 1, 2, 9);
  onbekend.SetKinderloos(true);
  onbekend.SetScheiding(3);
  const std::string tekst = b.VerwijderdHuwelijkTekst(onbekend);
  EXPECT_NE(tekst.find("\r\ntype: \r\nkinderloos: ja\r\n"), std::string::npos);
  EXPECT_NE(tekst.find("\r\nscheiding type: \r\nnotitie: "), std::string::npos);
}

// The relations naming a person as their only partner, through the edits
// that add, link, unlink and delete them and through a reopen: each step
// against its expected list and, for every person, against a pass over the
// whole relation index.
TEST_F(Relaties, ZonderPartnerVolgtDeBewerkingen) {
  using Ids = std::vector<uint32_t>;
  // Collects the relation ids in the order given and checks each entry on the way: it starts from
  // the person asked for, has no related person (id 0) and carries the form of the stored record.
  const auto lijst = [&](uint32_t persoon) {
    PERSOON_RELATIE uit;
    b.GetRelatiesZonderPartner(persoon, uit);
    Ids ids;
    for (const PEREL& e : uit) {
      EXPECT_EQ(e.koppeling.personA, persoon);
      EXPECT_EQ(e.persoon.persoon.id, 0u);
      HUWELIJK h;
      b.GetHuwelijk(e.koppeling.relationId, 0, 0, h);
      EXPECT_EQ(e.relatie.vorm, h.form) << e.koppeling.relationId;
      ids.push_back(e.koppeling.relationId);
    }
    return ids;
  };
  const auto perScan = [&](uint32_t persoon) {
    Ids ids;
    // Without this, a relation with both partners empty, such as 60 when it is first saved, would
    // match person 0.
    if (persoon == 0) return ids;
    // The index is sorted by relation id, so the comparison with lijst covers the order as well as
    // the contents.
    for (const HuwelijkIndexEntry& e : b.huwelijkIndex) {
      if ((e.partner1 == persoon && e.partner2 == 0) || (e.partner2 == persoon && e.partner1 == 0))
        ids.push_back(e.relationId);
    }
    return ids;
  };
  const std::string pad = (f.Map() / "Smit.hrdf").string();
  struct Stap {
    const char* naam;
    // An ASSERT inside a step leaves only that function; the checks in the loop below still run
    // after it.
    std::function<void()> bewerk;
    uint32_t persoon;
    Ids verwacht;
  };
  // The steps build on each other and must keep this order: 70, for instance, is added with Pieter
  // alone and later leaves his list when Els is linked.
  const Stap stappen[] = {
      {"begin", [] {}, Familie::kPieter, {}},
      {"nieuw met partner 1",
       [&] { ASSERT_TRUE(b.SaveHuwelijk(Relatie(70, Familie::kPieter, 0, kHuwelijk))); },
       Familie::kPieter,
       {70}},
      {"nieuw met partner 2",
       [&] { ASSERT_TRUE(b.SaveHuwelijk(Relatie(50, 0, Familie::kPieter, kSamenleven))); },
       Familie::kPieter,
       {50, 70}},
      {"nieuw zonder partners",
       [&] { ASSERT_TRUE(b.SaveHuwelijk(Relatie(60, 0, 0, kHuwelijk))); },
       Familie::kPieter,
       {50, 70}},
      {"partner gekoppeld",
       [&] {
         // A second partner takes relation 70 off Pieter's list, leaving 50.
         ASSERT_TRUE(b.UpdateHuwelijk(Relatie(70, Familie::kPieter, Familie::kEls, kHuwelijk)));
       },
       Familie::kPieter,
       {50}},
      {"eerste partner bij een lege",
       [&] { ASSERT_TRUE(b.UpdateHuwelijk(Relatie(60, Familie::kAnna, 0, kHuwelijk))); },
       Familie::kAnna,
       {60}},
      {"partner ontkoppeld",
       [&] {
         // Removing the first partner makes Anna the only one, so this relation joins 60 on her
         // list, ahead of it by id.
         ASSERT_TRUE(
             b.UpdateHuwelijk(Relatie(Familie::kRelatieKeesAnna, 0, Familie::kAnna, kHuwelijk)));
       },
       Familie::kAnna,
       {Familie::kRelatieKeesAnna, 60}},
      {"verwijderd", [&] { b.DeleteHuwelijk(0, Familie::kPieter, 50); }, Familie::kPieter, {}},
      {"buiten de bewerkingen om",
       [&] { f.Relatie(Relatie(80, Familie::kAnna, 0, kHuwelijk)); },
       Familie::kAnna,
       {Familie::kRelatieKeesAnna, 60, 80}},
      {"heropend",
       [&] {
         // The same tree object is closed and opened again, so b stays valid, and the list must be
         // right again from what was saved, including 80, which the fixture added directly.
         ASSERT_TRUE(b.Save(""));
         b.Close();
         ASSERT_TRUE(b.Open(pad));
       },
       Familie::kAnna,
       {Familie::kRelatieKeesAnna, 60, 80}},
      {"na heropenen verwijderd",
       [&] { b.DeleteHuwelijk(Familie::kAnna, 0, 60); },
       Familie::kAnna,
       {Familie::kRelatieKeesAnna, 80}},
  };
  for (const Stap& s : stappen) {
    s.bewerk();
    EXPECT_EQ(lijst(s.persoon), s.verwacht) << s.naam;
    // Goes through the other persons too, and person 0, since an edit may leave a stale entry in a
    // list that the step itself doesn't look at.
    for (uint32_t p = 0; p <= Familie::kTruus; ++p) EXPECT_EQ(lijst(p), perScan(p)) << s.naam;
  }
}

}  // namespace
