/*
 * Checks how persons get into the queue of online match requests and how the next request is taken
 * from it. AddTovanEntry judges one person, AddTovanEntries a person with close relatives under
 * one collection number, and BuildTovanEntry gives the reason without queueing. Those decisions
 * rest on the mode, on entries already waiting and on the match record stored in the tree, so the
 * tests prepare a record first and read queue, counter and record afterwards. VolgendMatchVerzoek
 * and StepOnlineMatching are then tested against the conditions that hold them back. The settings
 * and the matching status are globals, which is why the fixture copies them before a test and
 * restores them after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/tijd.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"
#include "match_omgeving.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/tovan_entry.h"
#include "online/match_stap.h"
#include "online/match_verzoek.h"
#include "online/md5.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/myheritage_match.h"
#include "records/persoon.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// Matching switched on for the test, everything put back afterwards.
class Wachtrij : public testing::Test {
 protected:
  // The copies are made in the initializer list, before the body below overwrites the globals.
  // Copying them inside the body after the setters would make the destructor restore the test's
  // own values.
  Wachtrij()
      : configuratie_(Configuratie), status_(OnlineMatchStatus), privacy_(GeenPrivacycontrole) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.SetOnlineInformatieTonen(true);
    v.SetMyHeritageAan(true);
    v.SetOnlinePrivacyfilterAan(false);
    v.SetMatchType(1);
    // Pending and rejected on, confirmed off, with type 1 and confidence 60, is the same snapshot
    // that SlaMatchOp stores. Change one side without the other and every stored record looks like
    // one with changed settings.
    v.SetMatchOnbevestigd(true);
    v.SetMatchBevestigd(false);
    v.SetMatchAfgewezen(true);
    v.MinimaleBetrouwbaarheid = 60;
    OnlineMatchStatus = kOnlineMatchActief;
    f.Boom().onlineMatching = true;
  }
  ~Wachtrij() override {
    Configuratie = configuratie_;
    OnlineMatchStatus = status_;
    GeenPrivacycontrole = privacy_;
  }

  // Gives the ids in queue order and keeps doubles, so one comparison checks both the order and
  // whether a person waits twice.
  std::vector<uint32_t> Personen() {
    std::vector<uint32_t> ids;
    for (const TovanEntry& e : f.Boom().tovanWachtrij) ids.push_back(e.persoonId);
    return ids;
  }

  // A stored match record as the last answer leaves it: the current
  // settings, the next request an hour ahead, the request id given.
  void SlaMatchOp(uint32_t persoon, const std::string& requestId) {
    const DatumTijd nu = DatumTijdNu();
    // An hour ahead keeps the record from expiring while the test runs; an expired one would be
    // queued for that reason instead of the one under test.
    const DatumTijd volgende = DatumTijd::Add(nu, 1, 0, 0, 0);
    MyHeritageMatch m;
    m.personId = persoon;
    m.kind = 1;
    m.requestDate = nu.datum.GetWaarde();
    m.requestTime = nu.tijd.GetWaarde();
    m.nextDate = volgende.datum.GetWaarde();
    m.nextTime = volgende.tijd.GetWaarde();
    // At most 32 bytes are copied, which a hexadecimal MD5 digest fills exactly, so no terminating
    // zero is written.
    std::memcpy(m.requestId.data(), requestId.data(), std::min<size_t>(requestId.size(), 32));
    m.SetSettings(1, 0b101, 60, false);  // record matches; rejected and pending; 60
    // A failing ASSERT leaves only this helper, not the test that called it; the test then runs on
    // without the record.
    ASSERT_TRUE(f.Boom().AddMatch(m, true));
  }

  // The body is converted to UTF-8 before hashing. Hashing the cp1252 bytes would give another
  // digest as soon as a name holds a letter outside ASCII, and an unchanged person would seem
  // changed.
  std::string Digest(uint32_t persoon) {
    const PersonComplete pc(&f.Boom(), persoon, true);
    return Md5Hex(platform::Cp1252ToUtf8(BouwMatchVerzoek(f.Boom(), pc)));
  }

  online_test::Omgeving omgeving_;  // a client key: without one nothing is queued
  Familie f;

 private:
  // Members are constructed in order of declaration, so these copies are taken after omgeving_ and
  // f exist.
  CONFIGURATIE_REC configuratie_;
  uint8_t status_;
  uint8_t privacy_;
};

TEST_F(Wachtrij, SwitchedOffQueuesNobodyAndKeepsTheCounter) {
  const CONFIGURATIE_REC aan = Configuratie;
  const struct {
    const char* wat;
    // A plain function pointer accepts only lambdas without captures, so a case can reach the
    // globals and the tree it is handed, nothing local.
    void (*zet)(Stamboom&);
  } gevallen[] = {
      {"online services off",
       [](Stamboom&) { Configuratie.Voorkeur.SetOnlineInformatieTonen(false); }},
      {"MyHeritage off", [](Stamboom&) { Configuratie.Voorkeur.SetMyHeritageAan(false); }},
      {"status switched off", [](Stamboom&) { OnlineMatchStatus = kOnlineMatchUit; }},
      {"status paused", [](Stamboom&) { OnlineMatchStatus = kOnlineMatchGepauzeerd; }},
      {"the tree's matching flag clear", [](Stamboom& b) { b.onlineMatching = false; }},
  };
  for (const auto& g : gevallen) {
    // All three are reset before each case, so that exactly one switch is off when the modes are
    // tried.
    Configuratie = aan;
    OnlineMatchStatus = kOnlineMatchActief;
    f.Boom().onlineMatching = true;
    g.zet(f.Boom());
    for (const int modus : {1, 2, 3, 6}) f.Boom().AddTovanEntries(Familie::kPieter, modus, 1);
    EXPECT_TRUE(f.Boom().tovanWachtrij.empty()) << g.wat;
    // The counter of the fixture's tree starts at 1 and must not move when a batch queues nobody.
    EXPECT_EQ(f.Boom().matchCollectie, 1) << g.wat;
    // Nothing was looked at, so no match record was written either.
    EXPECT_EQ(f.Boom().GetMatchVanPersoon(Familie::kPieter, 1).personId, 0u) << g.wat;
  }
}

TEST_F(Wachtrij, APersonIsQueuedOnceAndOnlyChangedDataReplacesAWaitingEntry) {
  Stamboom& b = f.Boom();
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 2, kTovanPersoon, false));
  ASSERT_TRUE(b.AddTovanEntry(Familie::kLisa, 2, kTovanPersoon, false));
  // The counter starts at 1; Tom took 1 and Lisa 2, which leaves 3 as the next number.
  EXPECT_EQ(b.matchCollectie, 3);

  // For these modes a waiting entry is enough to refuse the person, even under another code and
  // whatever the last argument is.
  for (const int modus : {1, 2, 6}) {
    EXPECT_FALSE(b.AddTovanEntry(Familie::kTom, modus, kTovanPersoon, false)) << modus;
    EXPECT_FALSE(b.AddTovanEntry(Familie::kTom, modus, kTovanLos, true)) << modus;
  }
  EXPECT_EQ(Personen(), (std::vector<uint32_t>{Familie::kTom, Familie::kLisa}));
  EXPECT_EQ(b.matchCollectie, 3);

  // Mode 3 with the same code: the waiting entry moves to the back with a
  // new collection number.
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 3, kTovanPersoon, false));
  EXPECT_EQ(Personen(), (std::vector<uint32_t>{Familie::kLisa, Familie::kTom}));
  // The replacement takes the next free number, 3, instead of keeping Tom's old 1, and the counter
  // goes on to 4.
  EXPECT_EQ(b.tovanWachtrij.back().collectie, 3);
  EXPECT_EQ(b.tovanWachtrij.back().reden, kTovanGewijzigd);
  EXPECT_EQ(b.matchCollectie, 4);
  // With another code the waiting entry stays and a second one is appended.
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 3, kTovanLos, false));
  EXPECT_EQ(Personen(), (std::vector<uint32_t>{Familie::kLisa, Familie::kTom, Familie::kTom}));
  // Tom now stands at index 1 and at index 2; the search gives the later one.
  EXPECT_EQ(b.FindTovanEntry(Familie::kTom), 2u);
}

TEST_F(Wachtrij, ABusyEntryBlocksEveryMode) {
  Stamboom& b = f.Boom();
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 6, kTovanLos, false));
  // Set by hand, because no exchange runs in this test. A busy entry must stay as it is: even mode
  // 3, which replaces or adds to a waiting entry, is refused.
  b.tovanWachtrij.front().bezig = true;
  for (const int modus : {1, 2, 3, 6}) {
    for (const int32_t code : {kTovanPersoon, kTovanLos}) {
      EXPECT_FALSE(b.AddTovanEntry(Familie::kTom, modus, code, true)) << modus << " " << code;
    }
  }
  ASSERT_EQ(b.tovanWachtrij.size(), 1u);
  EXPECT_TRUE(b.tovanWachtrij.front().bezig);
}

TEST_F(Wachtrij, ABatchSharesOneCollectionNumberInRelationshipOrder) {
  // A person with two parents, one partner, two children and one sibling.
  enum : uint32_t { kVader = 40, kMoeder, kZelf, kPartner2, kKind1, kKind2, kZus };
  f.VoegToe(f.Persoon(kVader, "Otto", "Kuiper", kMan));
  f.VoegToe(f.Persoon(kMoeder, "Ria", "Kuiper", kVrouw));
  f.VoegToe(f.Persoon(kZelf, "Karel", "Kuiper", kMan));
  f.VoegToe(f.Persoon(kPartner2, "Ina", "Dekker", kVrouw));
  f.VoegToe(f.Persoon(kKind1, "Bas", "Kuiper", kMan));
  f.VoegToe(f.Persoon(kKind2, "Nel", "Kuiper", kVrouw));
  f.VoegToe(f.Persoon(kZus, "Jo", "Kuiper", kVrouw));
  f.Koppel(kVader, kMoeder, kPartner, 0);
  f.Koppel(kZelf, kPartner2, kPartner, 0);
  for (const uint32_t kind : {kZelf, kZus}) {
    f.Koppel(kind, kVader, kOuder, 0);
    f.Koppel(kind, kMoeder, kOuder, 0);
  }
  for (const uint32_t kind : {kKind1, kKind2}) {
    f.Koppel(kind, kZelf, kOuder, 0);
    f.Koppel(kind, kPartner2, kOuder, 0);
  }
  f.SchrijfIndexen();
  Stamboom& b = f.Boom();
  // A start other than the usual 1 shows that the batch really takes its number from the counter.
  b.matchCollectie = 7;

  b.AddTovanEntries(kZelf, 2, 0);
  std::vector<int32_t> codes;
  for (const TovanEntry& e : b.tovanWachtrij) {
    codes.push_back(e.relatieCode);
    EXPECT_EQ(e.collectie, 7) << e.persoonId;
    EXPECT_EQ(e.reden, kTovanNieuw) << e.persoonId;
  }
  // The person comes first with 0, then both parents with 2, the partner with 1, both children
  // with 3 and the sibling with 6: seven entries.
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 2, 2, 1, 3, 3, 6}));
  EXPECT_EQ(b.tovanWachtrij.back().persoonId, kZus);
  // Seven entries raise the counter by one, from 7 to 8, because the number belongs to the batch
  // and not to the entry.
  EXPECT_EQ(b.matchCollectie, 8);
  EXPECT_FALSE(b.matchBatch);

  // A second batch of the same persons queues nobody again, and the
  // counter stays where it was.
  b.AddTovanEntries(kZelf, 2, 0);
  EXPECT_EQ(b.tovanWachtrij.size(), 7u);
  EXPECT_EQ(b.matchCollectie, 8);
}

TEST_F(Wachtrij, APersonWithoutAnySurnameIsNeverQueued) {
  f.VoegToe(f.Persoon(40, "Anne", "", kVrouw));
  for (const int modus : {1, 2, 3, 6}) EXPECT_FALSE(f.Boom().AddTovanEntry(40, modus, 0, true));
  EXPECT_TRUE(f.Boom().tovanWachtrij.empty());
  // A personId of 0 means that no record was found, so the refusal comes before a record is
  // written.
  EXPECT_EQ(f.Boom().GetMatchVanPersoon(40, 1).personId, 0u);
  // A father's surname is enough.
  f.Koppel(40, Familie::kJan, kOuder, 0);
  f.SchrijfIndexen();
  EXPECT_EQ(MakeMMAPINames(f.Boom(), 40).vaderAchternaam, "Smit");
  EXPECT_TRUE(f.Boom().AddTovanEntry(40, 2, 0, false));
}

TEST_F(Wachtrij, ANewPersonGetsAMatchRecordTenMinutesAhead) {
  Stamboom& b = f.Boom();
  // Taken before the call as a lower bound; the clock runs on, so the stored moment can only be
  // this one or later.
  const DatumTijd voor = DatumTijdNu();
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 1, kTovanPersoon, false));
  const TovanEntry& e = b.tovanWachtrij.front();
  EXPECT_EQ(e.reden, kTovanNieuw);
  // No record existed yet, so the entry has no next moment to carry; for a person with a record it
  // carries the stored one.
  EXPECT_EQ(e.volgendeDatum, 0u);
  EXPECT_EQ(e.volgendeTijd, 0u);
  EXPECT_EQ(e.digest, Md5Hex(e.body));
  EXPECT_EQ(e.digest.size(), 32u);
  EXPECT_NE(e.body.find("\"Tom\""), std::string::npos);
  EXPECT_FALSE(e.samenvatting.empty());

  const MyHeritageMatch m = b.GetMatchVanPersoon(Familie::kTom, 1);
  ASSERT_EQ(m.personId, Familie::kTom);
  const Datum vraag(m.requestDate);
  const Tijd vraagTijd(m.requestTime);
  EXPECT_GE(CompareDatumTijd(vraag, vraagTijd, voor.datum, voor.tijd), 0);
  // Reckoned from the stored request moment instead of the present time, so the comparison is
  // exact. A request at 23:55 is followed by 00:05 on the next day, which is why date and time are
  // both checked.
  const DatumTijd verwacht = DatumTijd::Add({vraag, vraagTijd}, 0, 10, 0, 0);
  EXPECT_EQ(m.nextDate, verwacht.datum.GetWaarde());
  EXPECT_EQ(m.nextTime, verwacht.tijd.GetWaarde());
  EXPECT_EQ(m.requestId[0], '\0');
  EXPECT_EQ(m.settings, 0u);
  EXPECT_EQ(m.count, 0);
}

TEST_F(Wachtrij, ChangeDetectionAgainstTheStoredRecord) {
  Stamboom& b = f.Boom();
  SlaMatchOp(Familie::kTom, Digest(Familie::kTom));
  // Builds the entry without putting it in the queue, so one call cannot block the next as a
  // waiting entry would. The result is the reason, or -1 when the person is refused.
  const auto Reden = [&b](int modus) -> int {
    TovanEntry e;
    e.persoonId = Familie::kTom;
    return b.BuildTovanEntry(e, modus, false) ? e.reden : -1;
  };

  // Unchanged body, settings and next moment: not queued in mode 1; the
  // other modes give their own reason.
  EXPECT_EQ(Reden(1), -1);
  EXPECT_EQ(Reden(0), -1);
  EXPECT_EQ(Reden(2), kTovanNieuw);
  EXPECT_EQ(Reden(3), kTovanGewijzigd);
  EXPECT_EQ(Reden(6), kTovanGeforceerd);

  // Each setting of the snapshot on its own.
  const struct {
    const char* wat;
    void (*zet)(VOORKEUR_REC&);
  } instellingen[] = {
      {"minimal confidence", [](VOORKEUR_REC& v) { v.MinimaleBetrouwbaarheid = 70; }},
      {"match type", [](VOORKEUR_REC& v) { v.SetMatchType(2); }},
      {"pending", [](VOORKEUR_REC& v) { v.SetMatchOnbevestigd(false); }},
      {"confirmed", [](VOORKEUR_REC& v) { v.SetMatchBevestigd(true); }},
      {"rejected", [](VOORKEUR_REC& v) { v.SetMatchAfgewezen(false); }},
  };
  for (const auto& g : instellingen) {
    // Put back at the end of each pass, so that one setting at a time differs from the stored
    // snapshot.
    const CONFIGURATIE_REC bewaard = Configuratie;
    g.zet(Configuratie.Voorkeur);
    EXPECT_EQ(Reden(1), kTovanInstellingen) << g.wat;
    Configuratie = bewaard;
  }
  EXPECT_EQ(Reden(1), -1);
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 1, 0, false) == false);
}

TEST_F(Wachtrij, ABodyChangedOnlyByARelativeIsNotQueuedInMode1) {
  Stamboom& b = f.Boom();
  const std::string oud = Digest(Familie::kTom);
  SlaMatchOp(Familie::kTom, oud);
  // Tom's father gets another given name: Tom's body changes, Tom does not.
  b.Personen().FindPersoon(Familie::kPieter)->givenNames = f.Tekst(kPoolVoornaam, "Piet");
  // If the father's name did not reach Tom's body, the refusal below would prove nothing.
  ASSERT_NE(Digest(Familie::kTom), oud);
  EXPECT_FALSE(b.AddTovanEntry(Familie::kTom, 1, 0, false));

  // Tom himself changed after the last request: changed data.
  PERSOON* tom = b.Personen().FindPersoon(Familie::kTom);
  const DatumTijd later = DatumTijd::Add(DatumTijdNu(), 0, 1, 0, 0);
  tom->changeDate = later.datum.GetWaarde();
  // The change time is in milliseconds since midnight. The 59 seconds put it at the end of its
  // minute, so dropping the seconds of the clock cannot move it back; 14:30 becomes 50400000 +
  // 1800000 + 59000 = 52259000.
  tom->changeTime = later.tijd.GetUur() * 3600000u + later.tijd.GetMinuut() * 60000u + 59000u;
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 1, 0, false));
  EXPECT_EQ(b.tovanWachtrij.front().reden, kTovanGewijzigd);
}

TEST_F(Wachtrij, ExpiredRecordAndTheMatchErrorMark) {
  Stamboom& b = f.Boom();
  SlaMatchOp(Familie::kLisa, Digest(Familie::kLisa));
  MyHeritageMatch m = b.GetMatchVanPersoon(Familie::kLisa, 1);
  // Only the date is moved to the past; the time keeps its value, so the date by itself must make
  // the record expired.
  m.nextDate = Datum::Maak(2001, 1, 1).GetWaarde();
  ASSERT_TRUE(b.UpdateMatch(m, true));
  ASSERT_TRUE(b.AddTovanEntry(Familie::kLisa, 1, 0, false));
  EXPECT_EQ(b.tovanWachtrij.front().reden, kTovanVerlopen);
  EXPECT_EQ(b.tovanWachtrij.front().volgendeDatum, m.nextDate);

  // A person whose last answer was an error waits for a forced request.
  b.Personen().FindPersoon(Familie::kTom)->flagsD |= persoon_vlag::kDOnlineMislukt;
  EXPECT_FALSE(b.AddTovanEntry(Familie::kTom, 2, 0, false));
  EXPECT_TRUE(b.AddTovanEntry(Familie::kTom, 6, 0, true));
}

TEST_F(Wachtrij, TheNoCheckSwitchIsPutBackWhateverItWas) {
  for (const bool onlineFilter : {false, true}) {
    for (const uint8_t voor : {uint8_t{0}, uint8_t{1}}) {
      Configuratie.Voorkeur.SetOnlinePrivacyfilterAan(onlineFilter);
      GeenPrivacycontrole = voor;
      TovanEntry e;
      e.persoonId = Familie::kTom;
      // The result is ignored on purpose: only the global afterwards counts, for both start values
      // with the online filter off and on.
      f.Boom().BuildTovanEntry(e, 6, false);
      EXPECT_EQ(GeenPrivacycontrole, voor) << onlineFilter;
    }
  }
}

TEST_F(Wachtrij, TheStepDropsDeletedPersonsAndWaitsForItsConditions) {
  Stamboom& b = f.Boom();
  TovanEntry weg;
  weg.persoonId = 12;  // the deleted slot
  // Two in a row, placed directly in the queue, so the step has to go on dropping until it meets a
  // person who still exists.
  b.tovanWachtrij.push_back(weg);
  b.tovanWachtrij.push_back(weg);
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 6, kTovanLos, false));

  const struct {
    const char* wat;
    Stamboom* boom;
    bool bezig;
    uint8_t status;
    bool thread;
  } geblokkeerd[] = {
      {"no tree", nullptr, false, kOnlineMatchActief, false},
      {"busy", &b, true, kOnlineMatchActief, false},
      {"paused", &b, false, kOnlineMatchGepauzeerd, false},
      {"switched off", &b, false, kOnlineMatchUit, false},
      {"thread running", &b, false, kOnlineMatchActief, true},
  };
  for (const auto& g : geblokkeerd) {
    // Only one row needs the scope, hence the pointer. It is deleted before the next row, which
    // would otherwise be blocked by it too.
    BewerkingBezigScope* scope = g.bezig ? new BewerkingBezigScope : nullptr;
    OnlineMatchStatus = g.status;
    EXPECT_EQ(VolgendMatchVerzoek(g.boom, g.thread), nullptr) << g.wat;
    delete scope;
    // A blocked step leaves the queue alone, including the two entries it would otherwise drop.
    EXPECT_EQ(b.tovanWachtrij.size(), 3u) << g.wat;
  }
  // Waiting does not block the step, unlike paused or switched off.
  OnlineMatchStatus = kOnlineMatchWacht;
  LogOpvang log("Tovan:");
  TovanEntry* volgend = VolgendMatchVerzoek(&b, false);
  ASSERT_NE(volgend, nullptr);
  EXPECT_EQ(volgend->persoonId, Familie::kTom);
  // The entry that is returned stays in the queue; only the two before it are gone.
  EXPECT_EQ(b.tovanWachtrij.size(), 1u);
  EXPECT_EQ(log.regels, (std::vector<std::string>{"Tovan: persoon is inmiddels verwijderd",
                                                  "Tovan: persoon is inmiddels verwijderd"}));
}

TEST_F(Wachtrij, OtherWindowsStepOnlyWithoutThePauseFlag) {
  std::vector<bool> stappen;
  // The callback holds a reference to the local vector, so it must be taken off again before the
  // test returns.
  SetMatchStap([&stappen](bool direct) { stappen.push_back(direct); });
  Configuratie.Voorkeur.SetMyHeritageDirect(true);
  f.Boom().StepOnlineMatching();
  Configuratie.Voorkeur.SetMyHeritageDirect(false);
  f.Boom().StepOnlineMatching();
  // With this flag set the third call does not reach the callback, so two values remain: the
  // direct setting as it stood at each call.
  f.Boom().personenlijstActief = true;
  f.Boom().StepOnlineMatching();
  SetMatchStap(nullptr);
  EXPECT_EQ(stappen, (std::vector<bool>{true, false}));
}

}  // namespace
