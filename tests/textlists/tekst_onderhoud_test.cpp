// The text-list commands on the family: who uses a text, rename and merge,
// sort keys, the removal of unused texts and the overviews.
#include "textlists/tekst_onderhoud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/myheritage_match.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/txt_file.h"
#include "textlists/tekst_gebruik.h"
#include "textlists/tekst_lijsten.h"

namespace {

using fixtures::Familie;
using namespace textlists;

// GoogleTest builds a new fixture for each test, so the texts and records that one test adds to
// its family are not there in the next. The helpers work on that one tree, and a test can mix them
// freely with direct calls on boom.
class TekstOnderhoud : public ::testing::Test {
 protected:
  // Injected faults live in the platform layer, outside the fixture. Clearing them here covers a
  // test that an ASSERT ends before its own ClearFaults call; a fault left behind would hit the
  // tests that run after it.
  ~TekstOnderhoud() override { platform::ClearFaults(); }

  // Gives the id of the text in that pool. A wording that the pool already holds gives its
  // existing id, so a test may also call this to look up a family text.
  uint32_t T(int pool, const std::string& tekst) { return f.Tekst(pool, tekst); }
  TxtFile& Pool(int pool) { return *boom.Pool(PoolSlot(pool)); }
  bool Bestaat(int pool, uint32_t id) { return Pool(pool).GetText(id).has_value(); }

  FEIT Feit(uint32_t persoon, int32_t soort) {
    FEIT feit;
    feit.personId = persoon;
    feit.type = soort;
    EXPECT_TRUE(boom.AddFeit(persoon, feit));
    return feit;
  }

  // The save takes the record as it was and as it must become, so the change is made on a copy and
  // oud stays as read. The change is a plain function pointer, which a capturing lambda does not
  // convert to; that is why the text id travels as a parameter.
  void ZetPersoon(uint32_t id, void (*wijzig)(PERSOON&, uint32_t), uint32_t tekst) {
    PERSOON_REC oud = boom.Personen().GetPersoon(id);
    PERSOON_REC nieuw = oud;
    wijzig(nieuw.persoon, tekst);
    ASSERT_TRUE(boom.SavePersoon(oud, nieuw, false));
  }

  // Pairs of person and field code, one for each row found, so a person who uses the text in two
  // fields comes twice. Sorting makes the comparison independent of the order in which the search
  // walks the records.
  std::vector<std::pair<uint32_t, int32_t>> Gebruikers(int pool, uint32_t id) {
    std::vector<std::pair<uint32_t, int32_t>> uit;
    for (const PersoonRegel& r : ZoekPersonen(boom, pool, id, nullptr)) {
      uit.emplace_back(r.Persoon, r.Veld);
    }
    std::sort(uit.begin(), uit.end());
    return uit;
  }

  // Must stay declared before boom: members are initialised in the order of declaration, and boom
  // is bound to the tree inside f.
  Familie f;
  Stamboom& boom = f.Boom();
};

// A place that only the place field of a non-address fact holds is in use:
// the merge rewrites that field, so removing the text would leave its id
// dangling.
TEST_F(TekstOnderhoud, APlaceOfAnOccupationFactIsInUseEverywhere) {
  const uint32_t zwolle = T(kPoolPlaats, "Zwolle");
  const uint32_t los = T(kPoolPlaats, "Nergensdorp");
  FEIT beroep;
  beroep.personId = Familie::kKees;
  beroep.type = kFeitBeroep;
  beroep.place = zwolle;
  ASSERT_TRUE(boom.AddFeit(beroep.personId, beroep));

  // The fact's place is reported under its own field code, 146, which the label and the tab below
  // must know as well.
  EXPECT_EQ(Gebruikers(kPoolPlaats, zwolle),
            (std::vector<std::pair<uint32_t, int32_t>>{{Familie::kKees, 146}}));
  EXPECT_EQ(VeldLabel(kPoolPlaats, 146), "Plaats feit");
  EXPECT_EQ(VeldTab(kPoolPlaats, 146), TekstTab::Feiten);

  // The removal of one text and the clean-up of the whole pool each have to see the fact. The
  // clean-up may take only "Nergensdorp", which no record holds, hence the count of 1.
  EXPECT_EQ(VerwijderTekst(boom, Pool(kPoolPlaats), zwolle), EnkelVerwijderd::InGebruik);
  const OpruimUitkomst uit = VerwijderOverbodig(boom, Pool(kPoolPlaats), nullptr);
  EXPECT_TRUE(uit.gelukt);
  EXPECT_EQ(uit.verwijderd, 1);
  EXPECT_TRUE(Pool(kPoolPlaats).FindRow("Zwolle") < Pool(kPoolPlaats).count());
  EXPECT_EQ(Pool(kPoolPlaats).FindId("Zwolle"), zwolle);
  EXPECT_NE(Pool(kPoolPlaats).FindId("Nergensdorp"), los);
}

TEST_F(TekstOnderhoud, RowsPerFieldAndTheFirstPartnerOfARelation) {
  const uint32_t delft = T(kPoolPlaats, "Delft");
  ZetPersoon(
      Familie::kGreet,
      [](PERSOON& p, uint32_t t) {
        p.birthPlace = t;
        p.deathPlace = t;
      },
      delft);
  // The banns place belongs to the relation and not to a person. It must give a single row, under
  // the first partner, and none for Els.
  HUWELIJK h;
  boom.GetHuwelijk(Familie::kRelatieElsPieter, Familie::kPieter, Familie::kEls, h);
  h.bannsPlace = delft;
  ASSERT_TRUE(boom.UpdateHuwelijk(h));

  EXPECT_EQ(Gebruikers(kPoolPlaats, delft),
            (std::vector<std::pair<uint32_t, int32_t>>{
                {h.partner1, 275}, {Familie::kGreet, 38}, {Familie::kGreet, 77}}));
  EXPECT_EQ(h.partner1, Familie::kPieter);
  // Nobody uses a fresh text.
  EXPECT_TRUE(Gebruikers(kPoolPlaats, T(kPoolPlaats, "Ootmarsum")).empty());
}

TEST_F(TekstOnderhoud, RenameInPlaceAgainstMerge) {
  // A case-insensitive pool: only the wording changes, under the same id.
  const uint32_t amsterdam = T(kPoolPlaats, "amsterdam");
  ZetPersoon(
      Familie::kTom, [](PERSOON& p, uint32_t t) { p.birthPlace = t; }, amsterdam);
  // In this pool "Amsterdam" finds the text "amsterdam" itself, so there is nothing to merge with
  // and the id stays. The spaces around the new wording must not reach the pool.
  WijzigUitkomst uit = TekstWijzigen(boom, Pool(kPoolPlaats), amsterdam, " Amsterdam ", nullptr);
  EXPECT_EQ(uit.soort, WijzigUitkomst::Hernoemd);
  EXPECT_EQ(uit.nieuwId, amsterdam);
  EXPECT_EQ(Pool(kPoolPlaats).GetText(amsterdam).value_or(""), "Amsterdam");

  // Another spelling is another text: it merges.
  const uint32_t klein = T(kPoolAchternaam, "Janssen");
  const uint32_t groot = T(kPoolAchternaam, "Jansen");
  ZetPersoon(
      Familie::kBram, [](PERSOON& p, uint32_t t) { p.surname = t; }, klein);
  // A text sorted as the old one follows it to the new one.
  const uint32_t sorteer = T(kPoolAchternaam, "Janszen");
  // The sort key is a link to the id of another text. When that text is merged away the link has
  // to move along, which the IsLinked checks at the end verify.
  ASSERT_TRUE(Pool(kPoolAchternaam).SetLink(sorteer, klein, true));

  // The new wording "jansen" differs from the existing "Jansen" in case alone, so it finds that
  // text. Bram's surname moves to its id, and the stored spelling stays "Jansen".
  uit = TekstWijzigen(boom, Pool(kPoolAchternaam), klein, "jansen", nullptr);
  EXPECT_EQ(uit.soort, WijzigUitkomst::Samengevoegd);
  EXPECT_EQ(uit.nieuwId, groot);
  EXPECT_FALSE(Bestaat(kPoolAchternaam, klein));
  EXPECT_EQ(boom.Personen().GetPersoon(Familie::kBram).persoon.surname, groot);
  // Sophie had the target text from the start; the merge must leave her on it.
  EXPECT_EQ(boom.Personen().GetPersoon(Familie::kSophie).persoon.surname,
            T(kPoolAchternaam, "Jansen"));
  EXPECT_FALSE(Pool(kPoolAchternaam).IsLinked(klein));
  EXPECT_TRUE(Pool(kPoolAchternaam).IsLinked(groot));
}

TEST_F(TekstOnderhoud, APlaceMergeReachesEveryField) {
  const uint32_t oud = T(kPoolPlaats, "Dordt");
  const uint32_t nieuw = T(kPoolPlaats, "Dordrecht");
  ZetPersoon(
      Familie::kWillem,
      [](PERSOON& p, uint32_t t) {
        p.birthPlace = t;
        p.baptismPlace = t;
        p.burialPlace = t;
      },
      oud);
  GEBOORTE g;
  ASSERT_TRUE(boom.GetGeboorte(Familie::kTom, g));
  // This field holds a place id here, as reserved28 does in the death record below, so the merge
  // has to rewrite both like the other places.
  g.reserved24 = oud;
  ASSERT_TRUE(boom.UpdateGeboorte(g));
  OVERLIJDEN o;
  o.personId = Familie::kJan;
  o.reserved28 = oud;
  ASSERT_TRUE(boom.AddOverlijden(o));
  HUWELIJK h;
  boom.GetHuwelijk(Familie::kRelatieJanMaria, Familie::kJan, Familie::kMaria, h);
  h.civilPlace = oud;
  h.divorcePlace = oud;
  ASSERT_TRUE(boom.UpdateHuwelijk(h));
  // One fact of each kind, with both ends of the range included, so that a kind skipped by the
  // merge shows. That makes kFeitSoortMax + 1 facts, the number counted at the end.
  for (int soort = 0; soort <= kFeitSoortMax; ++soort) {
    FEIT feit;
    feit.personId = Familie::kAnna;
    feit.type = soort;
    feit.place = oud;
    ASSERT_TRUE(boom.AddFeit(feit.personId, feit));
  }

  EXPECT_EQ(TekstWijzigen(boom, Pool(kPoolPlaats), oud, "Dordrecht", nullptr).soort,
            WijzigUitkomst::Samengevoegd);
  EXPECT_FALSE(Bestaat(kPoolPlaats, oud));
  // No field anywhere holds the old id.
  EXPECT_TRUE(boom.CollectGebruikteTeksten(kPoolPlaats));
  // The set is filled by the collect call just before. It has to be collected after the merge, or
  // it would still describe the old state.
  EXPECT_FALSE(boom.gebruikteTeksten.contains(oud));
  const PERSOON w = boom.Personen().GetPersoon(Familie::kWillem).persoon;
  EXPECT_EQ(w.birthPlace, nieuw);
  EXPECT_EQ(w.baptismPlace, nieuw);
  EXPECT_EQ(w.burialPlace, nieuw);
  ASSERT_TRUE(boom.GetGeboorte(Familie::kTom, g));
  EXPECT_EQ(g.reserved24, nieuw);
  int feiten = 0;
  // The walk hands over each id by reference; this callback only reads it. Facts are counted for
  // Anna alone, while the old id may not turn up in the death record of anyone.
  textlists::LoopVelden(
      boom, kPoolPlaats, nullptr, [&](const TekstVeld& veld, uint32_t persoon, uint32_t& id) {
        if (veld.record == TekstRecord::Feit && persoon == Familie::kAnna && id == nieuw) {
          ++feiten;
        }
        if (veld.record == TekstRecord::Overlijden) {
          EXPECT_NE(id, oud);
        }
      });
  EXPECT_EQ(feiten, kFeitSoortMax + 1);
}

// A fact that cannot be written keeps the old id: the old text must stay,
// and a second run finishes the merge.
TEST_F(TekstOnderhoud, AFailedWriteKeepsBothTextsAndARerunCompletes) {
  const uint32_t oud = T(kPoolBeroep, "smit");
  const uint32_t nieuw = T(kPoolBeroep, "smid");
  FEIT feit;
  feit.personId = Familie::kHenk;
  feit.type = kFeitBeroep;
  feit.occupation = oud;
  ASSERT_TRUE(boom.AddFeit(feit.personId, feit));

  // Makes the write of the fact fail, so the merge cannot move the last use of "smit" and has to
  // report that it is incomplete.
  platform::InjectFault(platform::FaultOp::Write, "_sf.");
  EXPECT_EQ(TekstWijzigen(boom, Pool(kPoolBeroep), oud, "smid", nullptr).soort,
            WijzigUitkomst::Onvolledig);
  // The fault must be gone before the second attempt, or that would fail in the same way.
  platform::ClearFaults();
  EXPECT_TRUE(Bestaat(kPoolBeroep, oud));
  EXPECT_TRUE(Bestaat(kPoolBeroep, nieuw));
  // Henk's fact still points to the old id, which is why the old text had to survive.
  EXPECT_EQ(Gebruikers(kPoolBeroep, oud).size(), 1u);

  EXPECT_EQ(TekstWijzigen(boom, Pool(kPoolBeroep), oud, "smid", nullptr).soort,
            WijzigUitkomst::Samengevoegd);
  EXPECT_FALSE(Bestaat(kPoolBeroep, oud));
  EXPECT_TRUE(Gebruikers(kPoolBeroep, oud).empty());
}

TEST_F(TekstOnderhoud, RemovalKeepsSortKeysAndMatchPrefixesAfterADeletedSlot) {
  // Only a sort key: in use.
  const uint32_t bare = T(kPoolAchternaam, "Kuipers");
  const uint32_t deKuipers = T(kPoolAchternaam, "de Kuipers");
  // No person has the surname "Kuipers"; the link from "de Kuipers" is all that keeps it in use.
  ASSERT_TRUE(Pool(kPoolAchternaam).SetLink(deKuipers, bare, true));
  SorteerAls(Pool(kPoolAchternaam), T(kPoolAchternaam, "Smit"), "Smid");
  // "Kuipers" stays even though the one text sorted by it goes in this same run.
  OpruimUitkomst uit = VerwijderOverbodig(boom, Pool(kPoolAchternaam), nullptr);
  EXPECT_TRUE(Bestaat(kPoolAchternaam, bare));
  EXPECT_NE(Pool(kPoolAchternaam).FindId("Smid"), 0u);
  EXPECT_EQ(uit.verwijderd, 1);  // "de Kuipers" itself is used by nobody
  EXPECT_FALSE(Bestaat(kPoolAchternaam, deKuipers));

  // A match record behind a deleted slot.
  const uint32_t prefix = T(kPoolMatchUrl, "https://example.org/m/");
  MyHeritageMatch eerste;
  eerste.personId = Familie::kJan;
  eerste.kind = 1;
  ASSERT_TRUE(boom.AddMatch(eerste, true));
  MyHeritageMatch tweede;
  tweede.personId = Familie::kMaria;
  tweede.kind = 1;
  tweede.urlPrefix = prefix;
  ASSERT_TRUE(boom.AddMatch(tweede, true));
  // Leaves a deleted slot in front of the record that holds the prefix. A search for used texts
  // that stopped at the gap would miss that record, and the clean-up would remove a prefix still
  // in use.
  ASSERT_TRUE(boom.Records(Stamboom::kMatch).Delete(0, true));
  uit = VerwijderOverbodig(boom, Pool(kPoolMatchUrl), nullptr);
  EXPECT_TRUE(uit.gelukt);
  EXPECT_TRUE(Bestaat(kPoolMatchUrl, prefix));
}

TEST(TekstOnderhoudMelding, OneSeveralNone) {
  const struct {
    int n;
    const char* melding;
  } gevallen[] = {
      {0, "Er zijn geen overbodige teksten gevonden."},
      {1, "Er is 1 overbodige tekst verwijderd. Zie het log-bestand voor meer informatie."},
      {3, "Er zijn 3 overbodige teksten verwijderd. Zie het log-bestand voor meer informatie."},
  };
  for (const auto& g : gevallen) EXPECT_EQ(OpruimMelding(g.n), g.melding) << g.n;
}

// The search runs on the raw text, ignoring case, and the pieces are escaped afterwards. Searching
// the escaped text would let "amp" hit inside "&amp;". "am" marks both ends of "Amsterdam" and
// keeps their own case; an empty search marks nothing but still escapes.
TEST(TekstOnderhoudMarkering, HighlightsTheRawTextAndEscapesThePieces) {
  const struct {
    const char* tekst;
    const char* zoek;
    const char* html;
  } gevallen[] = {
      {"A & B", "amp", "A &amp; B"},
      {"A & B", "&", "A <b>&amp;</b> B"},
      {"Amsterdam", "am", "<b>Am</b>sterd<b>am</b>"},
      {"<i>", "", "&lt;i&gt;"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(MarkeerZoektekst(g.tekst, g.zoek), g.html) << g.zoek;
}

TEST_F(TekstOnderhoud, OverviewsEscapeTextsAndLinkOnlyTheNumber) {
  const uint32_t vreemd = T(kPoolPlaats, "<i>&");
  T(kPoolPlaats, "Leegstad");
  ZetPersoon(
      Familie::kTom, [](PERSOON& p, uint32_t t) { p.deathPlace = t; }, vreemd);
  TxtFile& pool = Pool(kPoolPlaats);
  const std::string html = TotaalOverzichtHtml(boom, pool, "Plaats <b>", 0, pool.count(), nullptr);
  EXPECT_NE(html.find("&lt;i&gt;&amp;"), std::string::npos);
  EXPECT_EQ(html.find("<i>&"), std::string::npos);
  EXPECT_NE(html.find("Plaats &lt;b&gt;"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"[JUMP]" + std::to_string(Familie::kTom) + "\">"),
            std::string::npos);
  // A text without users keeps its row in the overview, followed by a row that says there are no
  // persons.
  EXPECT_NE(html.find("Leegstad</td><td bgcolor=\"#F0F0F0\">&nbsp;</td></tr><tr><td>[Geen "
                      "personen]</td><td></td></tr>"),
            std::string::npos);
  // The one walk gives what a search per text gives.
  const auto alle = ZoekAllePersonen(boom, kPoolPlaats, nullptr);
  // A text that nobody uses has no entry in the map, which counts as zero rows here. Only the
  // number of rows per text is compared.
  for (int32_t rij = 0; rij < pool.count(); ++rij) {
    uint32_t id = 0;
    pool.GetRowText(rij, &id, false);
    const PersoonRegels los = ZoekPersonen(boom, kPoolPlaats, id, nullptr);
    const auto it = alle.find(id);
    EXPECT_EQ(it == alle.end() ? 0u : it->second.size(), los.size()) << id;
  }
  const std::string lijst = LijstOverzichtHtml(pool, "Plaats", 0, pool.count(), false);
  EXPECT_NE(lijst.find("<tr><td>&lt;i&gt;&amp;</td></tr>"), std::string::npos);
}

}  // namespace

namespace {

using fixtures::Familie;
using namespace textlists;

TEST(TekstLijstenTabel, CommandSwitchesPerListAndForAnEmptyPool) {
  // The flag adds one list, that of the match addresses, and it comes last, so the positions of
  // the other 24 do not shift.
  ASSERT_EQ(TekstLijsten(false).size(), 24u);
  ASSERT_EQ(TekstLijsten(true).size(), 25u);
  EXPECT_EQ(TekstLijsten(true)[24].pool, kPoolMatchUrl);
  for (const TekstLijst& lijst : TekstLijsten(true)) {
    const LijstKnoppen leeg = KnoppenVoor(lijst, 0);
    EXPECT_FALSE(leeg.zoek || leeg.wijzig || leeg.sorteer || leeg.overzicht) << lijst.naam;
    // Maintenance is the one command that stays available on an empty pool.
    EXPECT_TRUE(leeg.onderhoud);
    const LijstKnoppen vol = KnoppenVoor(lijst, 3);
    EXPECT_TRUE(vol.zoek && vol.overzicht) << lijst.naam;
    // Sorting goes with a second column, and changing a text is possible in each list but that of
    // kPoolMateriaal.
    EXPECT_EQ(vol.sorteer, lijst.kolommen == 2) << lijst.naam;
    EXPECT_EQ(vol.wijzig, lijst.pool != kPoolMateriaal) << lijst.naam;
    EXPECT_NE(lijst.pool, kPoolAantekening);
  }
}

TEST(TekstLijstenZoeken, JumpAndFindNextWrapWithABeep) {
  Familie f;
  TxtFile& pool = *f.Boom().Pool(PoolSlot(kPoolBeroep));
  for (const char* t : {"bakker", "smid", "naaister"}) f.Tekst(kPoolBeroep, t);
  // Existing texts of the family are "smid" and "naaister".
  ASSERT_EQ(pool.count(), 3);
  // The rows are in alphabetical order: bakker 0, naaister 1, smid 2. The jump goes to the first
  // text at or after the typed one, so "n" gives 1; past the end it falls back to row 0.
  EXPECT_EQ(SpringPositie(pool, "n"), 1);
  EXPECT_EQ(SpringPositie(pool, "zzz"), 0);  // past the last text

  bool piep = false;
  // The search starts at the row after the given one and matches anywhere in a text, whatever the
  // case. From row 0 the "I" is found in naaister, from row 1 in smid.
  EXPECT_EQ(ZoekVolgende(pool, 0, "I", piep), 1);  // naaister
  EXPECT_FALSE(piep);
  EXPECT_EQ(ZoekVolgende(pool, 1, "i", piep), 2);  // smid
  EXPECT_FALSE(piep);
  EXPECT_EQ(ZoekVolgende(pool, 2, "AK", piep), 0);  // wraps from the last text
  EXPECT_TRUE(piep);
  EXPECT_EQ(ZoekVolgende(pool, 0, "xyz", piep), -1);
  EXPECT_TRUE(piep);
  // An empty search finds nothing but does not beep; the flag, still true from the search before,
  // must be reset.
  EXPECT_EQ(ZoekVolgende(pool, 0, "", piep), -1);
  EXPECT_FALSE(piep);
}

TEST(TekstLijstenHoofdletters, TheCaseSwitchRefusesNamesDifferingInCaseAlone) {
  Familie f;
  TxtFile& pool = *f.Boom().Pool(PoolSlot(kPoolAchternaam));
  // Has to come before the two texts are added: a pool that ignores case would take "De Vries" for
  // the text it already has, and there would be no pair to find.
  pool.SetCaseSensitive(true);
  f.Tekst(kPoolAchternaam, "de Vries");
  f.Tekst(kPoolAchternaam, "De Vries");
  std::string paar;
  EXPECT_TRUE(Stamboom::FindHoofdletterDubbel(pool, paar));
  EXPECT_EQ(paar, "de Vries en De Vries");
  EXPECT_TRUE(pool.case_sensitive());
}

// The Ctrl hover over the result rows, turn by turn: what each idle turn
// decides from the keys, the cursor and the shared pop-up.
TEST(TekstLijstenHover, OneSummaryPerMoveAndOnePinnedPerCtrlPress) {
  struct Beurt {
    bool ctrl, shift;
    int x, y;
    bool gedeeldVast;
    HoverBesluit besluit;
    const char* waarom;
  };
  // The turns share one state, so their order matters: each outcome depends on the position and
  // the pin that earlier turns left. Releasing Ctrl ends the press, after which Shift may pin
  // again at the same spot.
  const Beurt kBeurten[] = {
      {false, false, 5, 5, false, HoverBesluit::Verberg, "no Ctrl"},
      {true, false, 5, 5, false, HoverBesluit::Bekijk, "Ctrl pressed"},
      {true, false, 5, 5, false, HoverBesluit::Klaar, "the cursor stays"},
      {true, false, 6, 5, false, HoverBesluit::Bekijk, "the cursor moves"},
      {true, false, 7, 5, true, HoverBesluit::Klaar, "a pinned shared summary is left alone"},
      {true, true, 7, 5, false, HoverBesluit::Bekijk, "Shift pins one"},
      {true, true, 8, 5, false, HoverBesluit::Klaar, "one pinned per Ctrl press"},
      {false, false, 8, 5, false, HoverBesluit::Verberg, "released"},
      {true, true, 8, 5, false, HoverBesluit::Bekijk, "a new press pins again"},
  };
  HoverStand stand;
  for (const Beurt& b : kBeurten) {
    EXPECT_EQ(VolgendeHover(stand, b.ctrl, b.shift, b.x, b.y, b.gedeeldVast), b.besluit)
        << b.waarom;
  }
  EXPECT_TRUE(stand.vast);
  Herstel(stand);
  EXPECT_FALSE(stand.vast);
  // The cursor is still at 8, 5, where the last turn left it. That this turn looks again shows
  // that the reset also forgets the position.
  EXPECT_EQ(VolgendeHover(stand, true, false, 8, 5, false), HoverBesluit::Bekijk);
}

}  // namespace
