// Groups on the family tree: member order from the stored records, a
// damaged group file at open, the set modes, the enabling of the groups
// window, its pages, and the commands that rebuild, copy and store groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/exception.h"
#include "app/progress.h"
#include "app/tekst_escapes.h"
#include "describe/online_match_status.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"
#include "groups/groep_eigenschappen.h"
#include "groups/groepen_beheer.h"
#include "groups/groepen_knoppen.h"
#include "groups/groepen_modus.h"
#include "groups/groepen_overzicht.h"
#include "groups/selectie.h"
#include "groups/selectie_tekst.h"
#include "groups/verwanten_uitbreiding.h"
#include "groups/zichtbare_lijst.h"
#include "model/personen_tekst.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"
#include "store/open_test_helpers.h"
#include "store/store_test_util.h"

namespace {

using fixtures::Familie;
using Ids = std::vector<uint32_t>;

// The number is no constructor argument, so it is set on the finished criterion. Text rules pass
// waarde and leave getal at 0; the rule for men below does the reverse. Both trailing flags of the
// constructor stay false in every rule made here.
SelectieCriterium R(int32_t rubriek, int32_t veld, int16_t op, const char* waarde = "",
                    int32_t getal = 0) {
  SelectieCriterium r(rubriek, veld, op, waarde, false, false);
  r.getal = getal;
  return r;
}
// The value sits in getal, with no text. On the whole tree this rule gives eight persons, all of
// sex kMan, as the refresh test checks.
const SelectieCriterium kManRegel = R(81, 46, -2000, "", 1);

// Stops at the first look at the stop button.
class StopVoortgang final : public Voortgang {
 public:
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string&) override {}
  // True from the first call on, so a command that asks before it stores anything has to leave
  // everything as it was.
  bool Gestopt() override { return true; }
};

// GoogleTest makes a new fixture object for each test, so changes to f_ and its tree do not reach
// the next one. Injected faults and the relatives runner are set through free functions and live
// outside it; the test that sets them also clears them.
class GroepenFamilieTest : public ::testing::Test {
 protected:
  Stamboom& B() { return f_.Boom(); }
  // The group is added first because AddGroep fills in groupId, which the conditions need to
  // belong to it. The checks are EXPECT and not ASSERT, since ASSERT can only be used in a
  // function that returns void.
  uint32_t Groep(const std::string& naam, uint8_t soort, const std::vector<Conditie>& condities) {
    GROEP g{};
    g.kind = soort;
    // The record holds a reference into the pool of group names, not the text, so the text has to
    // be stored first.
    g.name = f_.Tekst(kPoolGroepnaam, naam);
    EXPECT_TRUE(B().AddGroep(g));
    // Each condition is copied on purpose: the group number goes into the copy and the caller's
    // list stays as it was.
    for (Conditie c : condities) {
      c.groupId = g.groupId;
      EXPECT_TRUE(B().AddConditie(c));
    }
    return g.groupId;
  }
  Ids Leden(uint32_t groep) { return B().Groepen().Find(groep).Ids(); }
  // Reads the group from the tree again, so it shows what was stored and not the state of a GROEP
  // copy held by a test.
  bool Gemarkeerd(uint32_t groep) { return B().GetGroep(groep).MoetHerevalueren(); }

  Familie f_;
};

// ---- member order ----

TEST_F(GroepenFamilieTest, AListIsLoadedInMemberOrderWithEachIdOnceAndALogLine) {
  store_test::TempDir dir;
  std::vector<uint8_t> b;
  // One record by hand, in 32-bit little-endian numbers: magic, group number, number of members,
  // then the member ids. The count of 5 includes the second Pieter, so five ids follow and four
  // members are left after loading.
  store_test::PutLe32(b, KoppelLijst::kMagic);
  store_test::PutLe32(b, 9);
  store_test::PutLe32(b, 5);
  for (uint32_t id :
       {Familie::kPieter, Familie::kKees, Familie::kJan, Familie::kPieter, Familie::kBram}) {
    store_test::PutLe32(b, id);
  }
  store_test::PutBytes(dir.File("t_gl.hlf"), b);
  // The capture has to exist before Load, or the line about the doubled member would be missed.
  LogOpvang log("Groepbestand");
  KoppelLijst lijst;
  // Member order goes by the names of the persons, which the file does not hold, so the list needs
  // the tree before it can be put in order.
  lijst.SetStamboom(&B());
  lijst.SetFileName(dir.File("t_gl.hlf"));
  lijst.Load();
  lijst.Orden();
  // Bakker Kees, Smit Bram, Smit Jan, Smit Pieter.
  EXPECT_EQ(lijst.Find(9).Ids(),
            (Ids{Familie::kKees, Familie::kBram, Familie::kJan, Familie::kPieter}));
  EXPECT_TRUE(log.Bevat("Groepbestand: groep 9 had 1 dubbele leden; die zijn weggelaten"));
  EXPECT_TRUE(lijst.HasPersoon(Familie::kBram, 9));
}

// Add on an existing member must find him by id and not by name: after the change of surname a
// search by name looks in the wrong place and would put a second Kees in the list.
TEST_F(GroepenFamilieTest, AMemberWhoseNameChangedIsMovedNotCopiedByAdd) {
  // A list of its own that is not part of the tree's groups; the tree only supplies the names to
  // sort by.
  Koppel k(&B(), 9);
  k.Vervang({Familie::kJan, Familie::kKees, Familie::kPieter});
  ASSERT_EQ(k.Ids(), (Ids{Familie::kKees, Familie::kJan, Familie::kPieter}));
  // Kees Bakker becomes Kees Zwart: his place in the list is now wrong.
  B().Personen().FindPersoon(Familie::kKees)->surname = f_.Tekst(kPoolAchternaam, "Zwart");
  // Add returns the position of the member. The first round moves Kees from 0 to 2, the second
  // finds him already in place; both must return 2 and leave three members.
  for (int keer = 0; keer < 2; ++keer) {
    EXPECT_EQ(k.Add(Familie::kKees), 2u) << keer;
    EXPECT_EQ(k.Ids(), (Ids{Familie::kJan, Familie::kPieter, Familie::kKees})) << keer;
  }
  // The binary search needs the order: Anna Visser goes between Smit and Zwart.
  EXPECT_EQ(k.Add(Familie::kAnna), 2u);
  // Anna at position 2 pushes Kees on to 3, where he must still be found.
  EXPECT_TRUE(k.Has(Familie::kKees));
}

TEST_F(GroepenFamilieTest, MemberOrderIsTheSameWhileThePublicationFilterMasksPersons) {
  Ids alle;
  for (const PERSOON* p : B().Personen().Alle()) alle.push_back(p->id);
  // Sorted before any filter is set, this is the order the masked run has to match.
  Ids zonder = alle;
  Koppel::SorteerPersonen(&B(), zonder);
  // Masked as the filter masks: no names, the surname marked.
  B().Personen().SetPublicatieFilter([](PERSOON_REC& p) {
    // Both masked persons get the same surname marker and no given names. A sort that read these
    // masked fields could no longer place Jan and Truus by their own names.
    if (p.persoon.id == Familie::kJan || p.persoon.id == Familie::kTruus) {
      p.persoon.surname = 0xFFFFFFFF;
      p.persoon.givenNames = 0;
    }
  });
  // Starts from the unsorted list again; a copy of zonder would already be in order and the sort
  // would have nothing to prove.
  Ids met = alle;
  Koppel::SorteerPersonen(&B(), met);
  EXPECT_EQ(met, zonder);
  // Each pair of neighbours is compared both ways. Had two persons compared as equal, the first
  // check would fail, and the binary search of Add could not tell their places apart.
  for (size_t i = 1; i < met.size(); ++i) {
    EXPECT_TRUE(Koppel::ComparePersonen(&B(), met[i - 1], met[i])) << i;
    EXPECT_FALSE(Koppel::ComparePersonen(&B(), met[i], met[i - 1])) << i;
  }
  B().Personen().SetPublicatieFilter({});
}

// ---- a damaged group file at open ----

TEST(GroepbestandOpenTest, ADamagedFileKeepsTheGroupsBeforeItMarksAllAndOpensTheTree) {
  namespace fs = std::filesystem;
  struct Geval {
    const char* naam;
    size_t byte;  // where the damage is put
    // True cuts the file to the length in byte; false inverts the single byte at that offset.
    bool afkappen;
  };
  // Records: group 1 {7} at 0, group 2 {8, 9} at 16, group 3 {} at 36.
  for (const Geval& g :
       {Geval{"second record damaged", 16, false}, Geval{"last record cut off", 40, true}}) {
    open_test::Omgeving o;
    const std::string pad = o.NieuweBoom("Smit");
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      // The new tree numbers its groups from 1 in this order; the member lists below and the
      // checks after the second open rely on 1, 2 and 3.
      for (const char* naam : {"een", "twee", "drie"}) open_test::NieuweGroep(boom, naam);
      boom.Groepen().Nieuw(1).Add(7);
      boom.Groepen().Nieuw(2).Vervang({8, 9});
      // A group without members still gets a record, of magic, number and a count of 0: 12 bytes.
      boom.Groepen().Nieuw(3);
      boom.Groepen().Save();
      // The list on the disk alone: no record of the journal brings it back.
      ASSERT_TRUE(boom.SchrijfIndexen());
      // Copied while the tree is still open, so the copy holds the working files as they stand at
      // this moment and not what closing the tree makes of them.
      open_test::KopieerWerkmap(o.Werkmap("Smit"), o.Pad("kopie"));
    }
    // Comes after the block in which the tree is closed, because a directory can be renamed onto
    // another only if that one is absent or empty.
    fs::rename(o.Pad("kopie"), o.Werkmap("Smit"));
    const std::string bestand = o.Werkmap("Smit") + "/Smit_gl.hlf";
    auto bytes = store_test::Bytes(bestand);
    // 16 + 20 + 12 bytes for members {7}, {8, 9} and {}. The offsets in the table depend on this
    // layout: byte 16 is the first of the second record's magic, and a cut at 40 leaves only the
    // magic of the third.
    ASSERT_EQ(bytes.size(), 48u) << g.naam;
    if (g.afkappen) {
      bytes.resize(g.byte);
    } else {
      bytes[g.byte] ^= 0xFF;
    }
    // Attributes go back to normal first, so that none of them stands in the way of overwriting
    // the file.
    platform::SetFileAttributes(bestand, platform::kAttrNormal);
    store_test::PutBytes(bestand, bytes);
    // Takes away the messages so far, so that the count of one below covers only the open of the
    // damaged file.
    o.Meldingen();

    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad)) << g.naam;
    EXPECT_EQ(boom.Groepen().Find(1).Ids(), (Ids{7})) << g.naam;
    // Group 1 is marked too, although its members were read in full.
    for (uint32_t id : {1u, 2u, 3u}) EXPECT_TRUE(boom.GetGroep(id).MoetHerevalueren()) << id;
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u) << g.naam;
    // The message gives the start of the record that could not be read, not the point of damage: a
    // cut at 40 is reported as byte 36.
    EXPECT_NE(meldingen[0].find("Smit_gl.hlf\", byte " + std::to_string(g.afkappen ? 36 : 16)),
              std::string::npos)
        << meldingen[0];
  }
}

// ---- set modes ----

TEST_F(GroepenFamilieTest, SetModesFormUnionEveryExactlyOneAndNone) {
  // Maria is in all three groups and Jan, Kees and Anna are in one each, so union, every and
  // exactly one have different answers.
  const Ids a{Familie::kJan, Familie::kMaria};
  const Ids b{Familie::kMaria, Familie::kKees};
  const Ids c{Familie::kMaria, Familie::kAnna};
  const Ids leeg;
  Ids alle;
  for (const PERSOON* p : B().Personen().Zichtbaar()) alle.push_back(p->id);
  // The persons in none of the groups, found by id. This holds only as long as the members of a, b
  // and c are exactly the persons with ids up to kAnna; a group with a later person needs another
  // test here.
  Ids buiten;
  for (uint32_t id : alle) {
    if (id > Familie::kAnna) buiten.push_back(id);
  }
  std::stable_sort(buiten.begin(), buiten.end(),
                   [&](uint32_t x, uint32_t y) { return Koppel::ComparePersonen(&B(), x, y); });
  struct Geval {
    const char* naam;
    GroepModus modus;
    std::vector<const Ids*> groepen;
    Ids verwacht;  // member order: Bakker Kees, Smit Jan, Visser Anna, de Vries Maria
  };
  // Exactly one counts groups, not persons: with a, a and b, Jan is counted twice, Maria three
  // times and Kees once, so only Kees is left. An empty group is passed over in every; otherwise
  // a, leeg and b would give nobody instead of Maria. Without a mode the result is that of the
  // union.
  const Geval gevallen[] = {
      {"union",
       GroepModus::Alles,
       {&a, &b, &c},
       {Familie::kKees, Familie::kJan, Familie::kAnna, Familie::kMaria}},
      {"every", GroepModus::Elk, {&a, &b, &c}, {Familie::kMaria}},
      {"exactly one",
       GroepModus::EenVan,
       {&a, &b, &c},
       {Familie::kKees, Familie::kJan, Familie::kAnna}},
      {"none", GroepModus::GeenVan, {&a, &b, &c}, buiten},
      {"two identical groups, exactly one", GroepModus::EenVan, {&a, &a}, {}},
      {"and a third", GroepModus::EenVan, {&a, &a, &b}, {Familie::kKees}},
      {"an empty group in every", GroepModus::Elk, {&a, &leeg, &b}, {Familie::kMaria}},
      {"no mode (no box ticked)", GroepModus::Geen, {&b}, {Familie::kKees, Familie::kMaria}},
      {"order of the grid does not count",
       GroepModus::Alles,
       {&c, &a},
       {Familie::kJan, Familie::kAnna, Familie::kMaria}},
      {"none of nothing", GroepModus::Elk, {&leeg}, {}},
  };
  for (const Geval& g : gevallen) {
    // The last argument is the whole from which "none" takes the members away.
    EXPECT_EQ(GroepPersonen(&B(), g.modus, g.groepen, alle), g.verwacht) << g.naam;
  }
  // Texts are in a single-byte code page, where \xC9 is a capital E with acute accent. A hex
  // escape runs on over any hex digit after it, so a following letter from A to F would need a
  // split string.
  EXPECT_STREQ(GroepModusKop(GroepModus::EenVan),
               "Personen in \xC9\xC9N van de geselecteerde groepen");
  EXPECT_STREQ(GroepModusKop(GroepModus::Geen), "");
}

// ---- the window's enabling ----

TEST(GroepKnoppenTest, CommandsAndModeFollowGroupsSelectionTicksAndPersons) {
  struct Geval {
    const char* naam;
    GroepKnoppenStand stand;
    // lijstGroep wijzig verwijder kopieer alles elk refresh uitvoer
    std::array<bool, 8> aan;
    GroepModus modus;
  };
  auto S = [](int g, int s, int t, int p, GroepModus m, bool her = false) {
    GroepKnoppenStand st;
    st.groepen = g;
    st.geselecteerd = s;
    st.aangevinkt = t;
    st.personen = p;
    st.modus = m;
    st.herevaluerenGekozen = her;
    return st;
  };
  // Without a tick the mode drops to Geen. With one tick, Elk and Geen become Alles while GeenVan
  // stays, and elk is enabled from two ticks. Changing a group needs exactly one selected and no
  // tick, and export needs at least one person: the last case has none, so uitvoer is off there
  // while refresh is on.
  const Geval gevallen[] = {
      {"no groups", S(0, 0, 0, 0, GroepModus::Alles), {0, 0, 0, 0, 0, 0, 0, 0}, GroepModus::Geen},
      {"one selected",
       S(3, 1, 0, 2, GroepModus::Alles),
       {1, 1, 1, 1, 0, 0, 0, 1},
       GroepModus::Geen},
      {"two selected", S(3, 2, 0, 0, GroepModus::Geen), {1, 0, 1, 1, 0, 0, 0, 0}, GroepModus::Geen},
      {"one tick after every",
       S(3, 1, 1, 2, GroepModus::Elk),
       {1, 0, 1, 1, 1, 0, 0, 1},
       GroepModus::Alles},
      {"one tick without mode",
       S(3, 1, 1, 2, GroepModus::Geen),
       {1, 0, 1, 1, 1, 0, 0, 1},
       GroepModus::Alles},
      {"one tick keeps none",
       S(3, 1, 1, 2, GroepModus::GeenVan),
       {1, 0, 1, 1, 1, 0, 0, 1},
       GroepModus::GeenVan},
      {"two ticks keep exactly one",
       S(3, 1, 2, 2, GroepModus::EenVan),
       {1, 0, 1, 1, 1, 1, 0, 1},
       GroepModus::EenVan},
      {"a chosen group needs a refresh",
       S(3, 1, 0, 0, GroepModus::Geen, true),
       {1, 1, 1, 1, 0, 0, 1, 0},
       GroepModus::Geen},
  };
  for (const Geval& g : gevallen) {
    const GroepKnoppen k = BepaalGroepKnoppen(g.stand);
    const std::array<bool, 8> aan = {k.lijstGroep, k.wijzig, k.verwijder, k.kopieer,
                                     k.alles,      k.elk,    k.refresh,   k.uitvoer};
    EXPECT_EQ(aan, g.aan) << g.naam;
    EXPECT_EQ(k.modus, g.modus) << g.naam;
    // Holds in every case, also with no groups at all, and so has no column in the table.
    EXPECT_TRUE(k.nieuw) << g.naam;
  }
  GroepKnoppenStand privacy = S(1, 1, 0, 1, GroepModus::Alles);
  EXPECT_EQ(BepaalGroepKnoppen(privacy).splitsIcoon, 3);
  privacy.privacyfilter = true;
  EXPECT_EQ(BepaalGroepKnoppen(privacy).splitsIcoon, 12);
  EXPECT_EQ(BepaalGroepKnoppen(privacy).gedcomIcoon, 11);
  // One tick turns Elk into Alles, so the persons on screen no longer fit the mode and have to be
  // drawn again.
  EXPECT_TRUE(BepaalGroepKnoppen(S(3, 1, 1, 2, GroepModus::Elk)).personenHertekenen);
}

// ---- pages ----

TEST_F(GroepenFamilieTest, TheGroupsOverviewNumbersOnlyCompositionsAndEscapesTreeText) {
  Conditie regel = ZoekConditie(R(81, 3, -1991, "a<b&c"));
  Conditie verwanten{};
  verwanten.kind = kConditieVerwanten;
  verwanten.referencePersonId = Familie::kPieter;
  verwanten.keuze.composition1 = verwanten_vlag::k1Persoon;
  verwanten.keuze.degree = 3;
  // The name already looks like escaped HTML. It must be escaped once more, so &amp; becomes
  // &amp;amp; and the page shows the name literally.
  const uint32_t g = Groep("<b>&amp;</b>", kGroepCondities, {regel, verwanten});
  B().Groepen().Vervang(g, {Familie::kJan, Familie::kTom});
  // The expected page is built from the same text functions, so this test is about layout,
  // numbering and escaping and does not break when the wording of a condition changes.
  const std::string regelTekst = ConditieToTekst(regel);
  const std::string verwantenTekst = ConditieToTekst(verwanten);
  const std::string pieter =
      B().GetPersoonSamenvatting(B().Personen().GetPersoon(Familie::kPieter), false);
  // Makes sure the raw text really has the characters to escape; without it the last search for
  // "a<b" could succeed for the wrong reason.
  EXPECT_NE(regelTekst.find("a<b&c"), std::string::npos) << regelTekst;
  // The number is the place in the list of conditions, not a count of compositions: the text rule
  // comes first without a number, and the relatives condition after it gets 2.
  EXPECT_EQ(GroepenOverzichtHtml(B(), {B().GetGroep(g)}),
            "<table><tr><td colspan=\"2\"><b>Groepen</b></td></tr>"
            "<tr><td colspan=\"2\" bgcolor=\"#F0F0F0\">&lt;b&gt;&amp;amp;&lt;/b&gt; (2)</td></tr>"
            "<tr><td valign=\"top\">selectie:</td><td align=\"left\">" +
                EscapeHtmlNaam(regelTekst) + "</br >2.&nbsp;" + EscapeHtmlNaam(pieter) + ": " +
                EscapeHtmlNaam(verwantenTekst) + "</br ></br ></td></tr></table>");
  EXPECT_EQ(EscapeHtmlNaam(regelTekst).find("a<b"), std::string::npos);
  // A group without conditions has no conditions block.
  EXPECT_EQ(GroepConditiesHtml(B(), Familie::kGroepGroteA), "");
}

TEST_F(GroepenFamilieTest, ThePersonOverviewSaysWhichPersonsFollowInEachMode) {
  const uint32_t g = Groep("<b>&amp;</b>", kGroepVast, {});
  B().Groepen().Vervang(g, {Familie::kJan});
  const std::string jan =
      EscapeHtmlNaam(B().GetPersoonSamenvatting(B().Personen().GetPersoon(Familie::kJan), true));
  const std::string kop =
      "<tr><td  bgcolor=\"#F0F0F0\" colspan=\"2\">&lt;b&gt;&amp;amp;&lt;/b&gt; (1)</td></tr>";
  struct Geval {
    GroepModus modus;
    int geselecteerd;
    int aangevinkt;
    const char* titel;
    const char* zin;
  };
  // Title and sentence follow the two counts and not the number of groups passed, which is one in
  // every case. Two selected or two ticked both give the plural; Elk has no sentence for a single
  // group.
  const Geval gevallen[] = {
      {GroepModus::Geen, 1, 0, "Groep", ""},
      {GroepModus::Alles, 1, 1, "Groep", "Alle personen:"},
      {GroepModus::GeenVan, 1, 1, "Groep", "Personen die niet in de bovenstaand groep voorkomen:"},
      {GroepModus::Elk, 1, 1, "Groep", ""},
      {GroepModus::Alles, 1, 2, "Groepen", "Alle personen in bovenstaande groepen:"},
      {GroepModus::EenVan, 1, 2, "Groepen",
       "Personen die slechts in \xE9\xE9n van de bovenstaande groepen voorkomen:"},
      {GroepModus::Elk, 2, 0, "Groepen",
       "Personen die in elk van de bovenstaande groepen voorkomen:"},
      {GroepModus::GeenVan, 1, 3, "Groepen",
       "Personen die in geen van de bovenstaande groepen voorkomen:"},
  };
  for (const Geval& c : gevallen) {
    GeenVoortgang geen;
    EXPECT_EQ(PersonenOverzichtHtml(B(), {B().GetGroep(g)}, c.geselecteerd, c.aangevinkt, c.modus,
                                    {Familie::kJan}, geen),
              std::string("<table><tr><td colspan = \"2\"><b>") + c.titel + "</b></td></tr>" + kop +
                  "<tr><td colspan=\"2\"><br /><i>" + c.zin + "</i></td></tr>" +
                  "<tr><td colspan=\"2\">" + jan + "</td></tr></table>")
        << c.zin;
  }
  // A person the filter returns empty is left out, and the gauge does not count it.
  class Teller final : public Voortgang {
   public:
    void SetMax(int) override {}
    void SetPos(int p) override { pos = p; }
    void SetTekst(const std::string&) override {}
    bool Gestopt() override { return false; }
    int pos = 0;
  } teller;
  // No person has id 12345. Two ids go in, yet the last position reported is 1.
  const std::string html = PersonenOverzichtHtml(B(), {B().GetGroep(g)}, 1, 0, GroepModus::Geen,
                                                 {Familie::kJan, 12345}, teller);
  EXPECT_EQ(teller.pos, 1);
  EXPECT_EQ(html.find("12345"), std::string::npos);
}

TEST_F(GroepenFamilieTest, TheSearchResultPageAndTheGroupStoredFromIt) {
  const SelectieCriterium regel = kManRegel;
  const std::string naam = CriteriumToTekst(regel);
  // rfind with position 0 only matches at the start, so this tests for a prefix.
  EXPECT_EQ(naam.rfind("Persoon: geslacht", 0), 0u) << naam;
  // Three of the men in the tree, in member order. The group must hold just these and not all
  // eight the rule would find, which shows that the given ids are stored and the rule is not run
  // again.
  const Ids mannen{Familie::kKees, Familie::kJan, Familie::kPieter};
  const std::string html = ZoekresultaatHtml(B(), regel, mannen);
  std::string verwacht =
      "<table><tr><td><b>Groep</b></td></tr><tr><td  bgcolor=\"#F0F0F0\">Zoekresultaat "
      "(3)</td></tr>"
      "<tr><td>Selectie: " +
      EscapeHtmlNaam(naam) +
      "</td></tr><tr><td>&nbsp;</td></tr><tr><td>&nbsp;</td></tr><tr><td><i>Personen:</i></td></"
      "tr>";
  for (uint32_t id : mannen) {
    verwacht += "<tr><td>" +
                EscapeHtmlNaam(B().GetPersoonSamenvatting(B().Personen().GetPersoon(id), true)) +
                "</td></tr>";
  }
  EXPECT_EQ(html, verwacht + "</table>");

  // Out of order and with Jan twice; the stored list has to come back sorted and with each person
  // once.
  const uint32_t g = BewaarZoekresultaat(
      B(), regel, {Familie::kPieter, Familie::kJan, Familie::kKees, Familie::kJan});
  const GROEP groep = B().GetGroep(g);
  EXPECT_EQ(PoolTekstOfLeeg(&B(), kPoolGroepnaam, groep.name, false), naam);
  EXPECT_EQ(groep.kind, kGroepCondities);
  // The members were just given, so there is nothing to evaluate again.
  EXPECT_FALSE(groep.MoetHerevalueren());
  EXPECT_EQ(Leden(g), mannen);
  std::vector<Conditie> condities;
  B().GetCondities(g, condities);
  ASSERT_EQ(condities.size(), 1u);
  EXPECT_EQ(condities[0].criterium, regel);
  // The criterion carries no degree; the stored condition gets 3 by itself.
  EXPECT_EQ(condities[0].keuze.degree, 3);

  // The group file cannot be written: no group is made, and the refusal
  // says what failed and why, not that the file is missing.
  platform::InjectFault(platform::FaultOp::Write, "_gl.hlf");
  try {
    BewaarZoekresultaat(B(), regel, mannen);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("De groep is niet opgeslagen.", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find("De leden van de groep kunnen niet worden opgeslagen in "),
              std::string::npos)
        << e.Message();
    EXPECT_NE(e.Message().find("Invoer-/uitvoerfout"), std::string::npos) << e.Message();
  }
  platform::ClearFaults();
  // The last group is still g, and g + 1 is the number the refused group would have had.
  // Conditions or members left under it would turn up in the next group made. The vector still
  // holds the rule of g, so GetCondities has to empty it as well.
  EXPECT_EQ(B().groepIndex.back().key, g);
  B().GetCondities(g + 1, condities);
  EXPECT_TRUE(condities.empty());
  EXPECT_TRUE(Leden(g + 1).empty());
}

// ---- commands ----

TEST_F(GroepenFamilieTest, ARefreshBuildsTheNewListAsideAndKeepsTheOldOneOnStopOrFailure) {
  const uint32_t g = Groep("Mannen", kGroepCondities, {ZoekConditie(kManRegel)});
  // Maria alone is the old list, easy to tell from the eight persons a completed refresh gives.
  B().Groepen().Vervang(g, {Familie::kMaria});
  GROEP m = B().GetGroep(g);
  m.flags |= GROEP::kHerevalueren;
  ASSERT_TRUE(B().UpdateGroep(m));

  StopVoortgang stop;
  // A stop returns false, while a failed write further down throws. Both must leave the old
  // members and the mark, so that the group can still be refreshed later.
  EXPECT_FALSE(RefreshGroep(B(), g, stop));
  EXPECT_EQ(Leden(g), (Ids{Familie::kMaria}));
  EXPECT_TRUE(Gemarkeerd(g));

  platform::InjectFault(platform::FaultOp::Write, "_gl.hlf");
  GeenVoortgang geen;
  EXPECT_THROW(static_cast<void>(RefreshGroep(B(), g, geen)), Exception);
  platform::ClearFaults();
  EXPECT_EQ(Leden(g), (Ids{Familie::kMaria}));
  EXPECT_TRUE(Gemarkeerd(g));

  EXPECT_TRUE(RefreshGroep(B(), g, geen));
  // Only the completed refresh takes the mark away.
  EXPECT_FALSE(Gemarkeerd(g));
  const Ids leden = Leden(g);
  EXPECT_EQ(leden.size(), 8u);
  EXPECT_TRUE(std::is_sorted(leden.begin(), leden.end(), [this](uint32_t a, uint32_t b) {
    return Koppel::ComparePersonen(&B(), a, b);
  }));
  for (uint32_t id : leden) EXPECT_EQ(B().Personen().FindPersoon(id)->sex, kMan) << id;

  // A relatives group stopped halfway gets its old members back.
  Conditie verwanten{};
  verwanten.kind = kConditieVerwanten;
  verwanten.referencePersonId = Familie::kPieter;
  verwanten.keuze.composition1 = verwanten_vlag::k1Persoon;
  const uint32_t v = Groep("Verwanten", kGroepVast, {verwanten});
  B().Groepen().Vervang(v, {Familie::kPieter, Familie::kTom});
  // The runner writes its members straight into the group and then reports a stop with false. The
  // old list is already overwritten by then, so RefreshGroep must have kept it to put it back.
  SetVerwantenGroepRunner([](Stamboom& boom, const std::vector<Conditie>& c, uint32_t) {
    boom.Groepen().Vervang(c.front().groupId, {Familie::kEls});
    return false;
  });
  EXPECT_FALSE(RefreshGroep(B(), v, geen));
  EXPECT_EQ(Leden(v), (Ids{Familie::kPieter, Familie::kTom}));
  EXPECT_TRUE(Gemarkeerd(v));
  SetVerwantenGroepRunner([](Stamboom& boom, const std::vector<Conditie>& c, uint32_t) {
    boom.Groepen().Vervang(c.front().groupId, {Familie::kEls});
    return true;
  });
  EXPECT_TRUE(RefreshGroep(B(), v, geen));
  EXPECT_EQ(Leden(v), (Ids{Familie::kEls}));
  EXPECT_FALSE(Gemarkeerd(v));
  // The runner outlives the fixture; left in place, it would answer for relatives groups in later
  // tests.
  SetVerwantenGroepRunner({});
}

TEST_F(GroepenFamilieTest, ACopyIsNamedAfterItsSourceAndCarriesItsConditions) {
  const uint32_t bron = Groep("Familie", kGroepCondities,
                              {ZoekConditie(kManRegel), ZoekConditie(R(81, 3, -1991, "Smit"))});
  const uint32_t een = KopieerGroep(B(), bron);
  const uint32_t twee = KopieerGroep(B(), bron);
  ASSERT_NE(een, 0u);
  EXPECT_EQ(PoolTekstOfLeeg(&B(), kPoolGroepnaam, B().GetGroep(een).name, false),
            "Kopie van Familie");
  // The same name text serves both copies.
  EXPECT_EQ(B().GetGroep(een).name, B().GetGroep(twee).name);
  std::vector<Conditie> van, naar;
  B().GetCondities(bron, van);
  B().GetCondities(een, naar);
  ASSERT_EQ(naar.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // A copied condition must carry the number of the copy, while its criterion stays equal to
    // that of the source.
    EXPECT_EQ(naar[i].groupId, een);
    EXPECT_EQ(naar[i].criterium, van[i].criterium);
  }
  // An unknown source gives 0, which is no group number, and no exception.
  EXPECT_EQ(KopieerGroep(B(), 999), 0u);
}

TEST_F(GroepenFamilieTest, TheGroupDialogRules) {
  // A new group: "Groep" and the count plus one; rules only with persons.
  std::vector<Conditie> nieuw;
  // A null record means a new group. The dialog works on the caller's own vector, which is why
  // nieuw shows the rules added and removed below.
  GroepEigenschappen regels(&B(), nieuw, nullptr);
  EXPECT_EQ(regels.VoorgesteldeNaam(), "Groep 4");
  EXPECT_FALSE(regels.OkAan());
  EXPECT_TRUE(regels.ToevoegenAan());
  // Two rules that differ only in case, so that removing row 1 shows whether the row or a
  // comparison of texts decides.
  regels.VoegRegelToe(R(81, 3, -1991, "Smit"));
  regels.VoegRegelToe(R(81, 3, -1991, "SMIT"));
  EXPECT_TRUE(regels.OkAan());
  EXPECT_TRUE(regels.VerwijderenAan());
  EXPECT_EQ(regels.LaatsteCriterium().Waarde(), "SMIT");
  // The row's own rule goes, not the first that equals it without case.
  EXPECT_TRUE(regels.Verwijder(1));
  ASSERT_EQ(nieuw.size(), 1u);
  EXPECT_EQ(nieuw[0].criterium.Waarde(), "Smit");
  EXPECT_FALSE(regels.Verwijder(0));  // never the last
  // True tells the caller that the members have to be evaluated; the change of name further down
  // returns false.
  EXPECT_TRUE(regels.Bewaar("Smitten"));
  const GROEP g = B().GetGroep(regels.Record().groupId);
  EXPECT_EQ(g.kind, kGroepCondities);
  EXPECT_EQ(PoolTekstOfLeeg(&B(), kPoolGroepnaam, g.name, false), "Smitten");
  std::vector<Conditie> opgeslagen;
  B().GetCondities(g.groupId, opgeslagen);
  ASSERT_EQ(opgeslagen.size(), 1u);
  // The rule was made before the group had a number, so Bewaar has to fill it in.
  EXPECT_EQ(opgeslagen[0].groupId, g.groupId);

  // Only the name of an existing group: stored, no evaluation.
  GroepEigenschappen bestaand(&B(), opgeslagen, &g);
  EXPECT_EQ(bestaand.Naam(), "Smitten");
  EXPECT_FALSE(bestaand.Bewaar("Smeden"));
  // Read from the tree again, since g is a copy that still refers to the old name.
  EXPECT_EQ(PoolTekstOfLeeg(&B(), kPoolGroepnaam, B().GetGroep(g.groupId).name, false), "Smeden");

  // A relatives group takes no new rules; its cell names the start person.
  Conditie verwanten{};
  verwanten.kind = kConditieVerwanten;
  verwanten.referencePersonId = Familie::kPieter;
  std::vector<Conditie> vlijst{verwanten};
  GROEP vast{};
  vast.kind = kGroepVast;
  GroepEigenschappen rel(&B(), vlijst, &vast);
  EXPECT_FALSE(rel.ToevoegenAan());
  EXPECT_EQ(rel.CelTekst(0).rfind("<FONT>Pieter Smit", 0), 0u) << rel.CelTekst(0);
  EXPECT_EQ(rel.CelTekst(1), "");
  // The cell begins with the start person; the hint gives the text of the condition itself.
  EXPECT_EQ(rel.HintTekst(0), ConditieToTekst(verwanten));
}

TEST_F(GroepenFamilieTest, NarrowingTheVisibleListIsUndoneAndThePauseClearedWhateverHappens) {
  const size_t voor = B().Personen().Zichtbaar().size();
  // Compared with its earlier value and not with false, because the scope has to restore the flag
  // and not just clear it.
  const bool bezig = BewerkingBezig;
  try {
    // Declared inside the try block, so the exception destroys it before the handler runs, and the
    // checks after the block see what its destructor restored.
    ZichtbareLijstScope scope(B());
    GeenVoortgang geen;
    // No person has id 4242, so three ids leave two visible persons.
    scope.Beperk({Familie::kJan, Familie::kTom, 4242}, geen);
    EXPECT_EQ(B().Personen().Zichtbaar().size(), 2u);
    EXPECT_TRUE(BewerkingBezig);
    throw Exception("onderweg");
  } catch (const Exception&) {
  }
  EXPECT_EQ(B().Personen().Zichtbaar().size(), voor);
  EXPECT_EQ(BewerkingBezig, bezig);
}

}  // namespace
