// The grids of the person window as the complete person view fills them:
// golden HTML rows for every grid on the family, the partner numbers of
// children, the icons by the preferences, and escaped group names.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/datum.h"
#include "describe/grid_sink.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/groep.h"
#include "records/persoon.h"
#include "records/tag_tabel.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;
using F = Familie;

uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// A grid that keeps what it is told.
class Grid : public GridSink {
 public:
  void SetRowCount(int rows) override {
    rijen = rows;
    // Merges go with their rows, as on the window's grid.
    std::erase_if(cellen, [rows](const auto& c) { return c.first.first >= rows; });
    std::erase_if(samen, [rows](const auto& c) { return c.first.first >= rows; });
  }
  void SetCel(int col, int row, const std::string& tekst) override { cellen[{row, col}] = tekst; }
  void MergeCells(int col, int row, int cols, int rows) override {
    ASSERT_EQ(rows, 1);
    samen[{row, col}] = cols;
  }
  void SplitCells(int col, int row) override { samen.erase({row, col}); }
  void FitRowHeight(int row) override { gepast.insert(row); }
  void SelectRowStil(int row) override { gekozen.push_back(row); }

  std::string Cel(int col, int row) const {
    const auto it = cellen.find({row, col});
    return it == cellen.end() ? std::string() : it->second;
  }
  // Column 0 of every row.
  std::vector<std::string> Rijen() const {
    std::vector<std::string> uit;
    for (int r = 0; r < rijen; ++r) uit.push_back(Cel(0, r));
    return uit;
  }

  int rijen = -1;
  std::map<std::pair<int, int>, std::string> cellen;  // (row, col)
  std::map<std::pair<int, int>, int> samen;           // (row, col) -> columns
  std::set<int> gepast;
  std::vector<int> gekozen;
};

constexpr const char* kZwart = "<FONT color=\"#000000\">";
constexpr const char* kEigen = "<FONT color=\"#ABCDEF\">";  // Bram's own colour

class PersoonGrids : public testing::Test {
 protected:
  PersoonGrids() : configuratie_(Configuratie), status_(OnlineMatchStatus) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.KleurStandaard = 0;
    v.SetZekerheidZichtbaar(false);
    v.SetGeslachtZichtbaar(false);
    v.Vlaggen273 = 0;  // no symbols
    OnlineMatchStatus = kOnlineMatchUit;
    PERSOON* bram = f.Index().FindPersoon(F::kBram);
    bram->flagsD |= persoon_vlag::kDEigenKleur;
    bram->colour = 0x00EFCDAB;
  }
  ~PersoonGrids() override {
    Configuratie = configuratie_;
    OnlineMatchStatus = status_;
  }

  std::unique_ptr<PersonComplete> Laad(uint32_t id) {
    return std::make_unique<PersonComplete>(&boom, id, true);
  }
  std::vector<std::string> Vul(uint32_t id, int16_t tag) {
    Grid grid;
    Laad(id)->FillGrid(tag, grid);
    return grid.Rijen();
  }
  // The age is the one part of a summary that moves with the calendar.
  std::string L(uint32_t id) { return Stamboom::GetLeeftijd(boom.Personen().GetPersoon(id)); }
  void Persoon(uint32_t id, const char* voornaam, uint8_t geslacht, uint32_t geboren) {
    f.VoegToe(f.Persoon(id, voornaam, "Smit", geslacht, geboren));
    f.Index().Sort(true);
  }

  Familie f;
  Stamboom& boom = f.Boom();

 private:
  CONFIGURATIE_REC configuratie_;
  uint8_t status_;
};

TEST_F(PersoonGrids, OneFamilyTellsWhetherChildrenNeedPartnerNumbers) {
  struct {
    uint32_t id;
    bool gezin;
  } gevallen[] = {
      {F::kEls, true},      // one partner, every child of their relation, foster child too
      {F::kJan, true},      // one partner and three children of theirs
      {F::kHenk, true},     // no partner
      {F::kPieter, false},  // two partners
      {F::kSophie, false},  // Daan is adopted by her, Pieter's own
  };
  for (const auto& g : gevallen) EXPECT_EQ(Laad(g.id)->IsEenGezin(), g.gezin) << g.id;

  // A child of Els alone, by no relation: not one family any more.
  Persoon(20, "Bas", kMan, D(1948));
  f.Koppel(20, F::kEls, kOuder, 0);
  EXPECT_FALSE(Laad(F::kEls)->IsEenGezin());
}

TEST_F(PersoonGrids, ChildrenCarryTheNumberOfTheirParentsRelation) {
  // Mila: Pieter's own and Els's adopted child, by no relation; Kim:
  // Pieter's and Ria's, who is no partner of his.
  Persoon(21, "Mila", kVrouw, D(1970));
  Persoon(22, "Kim", kVrouw, D(1971));
  Persoon(23, "Ria", kVrouw, D(1940));
  f.Koppel(21, F::kPieter, kOuder, 0);
  f.Koppel(21, F::kEls, kOuder, 0, kAdoptie);
  f.Koppel(22, F::kPieter, kOuder, 0);
  f.Koppel(22, 23, kOuder, 0);

  const std::string z = kZwart;
  auto pieter = Laad(F::kPieter);
  Grid grid;
  pieter->FillGrid(Tag("_CHIL"), grid);
  EXPECT_EQ(grid.Rijen(),
            (std::vector<std::string>{
                z + "(1) Tom Smit, " + L(F::kTom) + ", geb. 1952</font>",
                z + "(1) Lisa Smit, " + L(F::kLisa) + ", geb. 1955</font>",
                z + "[pleeg] (1) Fenna Mulder, " + L(F::kFenna) + ", geb. 1957</font>",
                z + "(1)  Smit, 1958 levenloos</font>",
                kEigen + std::string("(2) Bram Smit, ") + L(F::kBram) + ", geb. 1961</font>",
                z + "(2) Daan Smit, " + L(F::kDaan) + ", geb. 1962</font>",
                z + "(1 adoptie) Mila Smit, " + L(21) + ", geb. 1970</font>",
                z + "(0) Kim Smit, " + L(22) + ", geb. 1971</font>",
            }));
  // The first child of the current relation is selected, quietly.
  EXPECT_EQ(grid.gekozen, std::vector<int>{0});
  ASSERT_TRUE(pieter->SelectHuidige(Tag("_RELA"), 1));
  grid.gekozen.clear();
  pieter->FillGrid(Tag("_CHIL"), grid);
  EXPECT_EQ(grid.gekozen, std::vector<int>{4});
}

TEST_F(PersoonGrids, OneFamilyNumbersNoChildAndNoPartner) {
  const std::string z = kZwart;
  Grid grid;
  auto els = Laad(F::kEls);
  els->FillGrid(Tag("_CHIL"), grid);
  EXPECT_EQ(grid.Rijen(), (std::vector<std::string>{
                              z + "Tom Smit, " + L(F::kTom) + ", geb. 1952</font>",
                              z + "Lisa Smit, " + L(F::kLisa) + ", geb. 1955</font>",
                              z + "[pleeg] Fenna Mulder, " + L(F::kFenna) + ", geb. 1957</font>",
                              z + " Smit, 1958 levenloos</font>",
                          }));
  EXPECT_TRUE(grid.gekozen.empty());
  els->FillGrid(Tag("_RELA"), grid);
  EXPECT_EQ(grid.Rijen(), (std::vector<std::string>{
                              z + "</font>" + z + "Pieter Smit, " + L(F::kPieter) +
                                  ", geb. 1925 (x1950, s1960-1965, 6k) </font>",
                          }));

  // An adopted child shows its mark before its partner number.
  EXPECT_EQ(Vul(F::kSophie, Tag("_CHIL")),
            (std::vector<std::string>{
                kEigen + std::string("(1) Bram Smit, ") + L(F::kBram) + ", geb. 1961</font>",
                z + "[adoptie] (1) Daan Smit, " + L(F::kDaan) + ", geb. 1962</font>",
            }));
}

TEST_F(PersoonGrids, PartnersAreNumberedOnlyWhenTheirChildrenAre) {
  const std::string z = kZwart;
  const auto rijen = [&](const std::string& een, const std::string& twee) {
    return std::vector<std::string>{
        z + "</font>" + een + z + "Els Bakker, " + L(F::kEls) + ", geb. 1927 (x1950, 4k) </font>",
        z + "</font>" + twee + z + "Sophie Jansen, " + L(F::kSophie) +
            ", geb. 1930 (s1960-1965, 2k) </font>"};
  };
  auto pieter = Laad(F::kPieter);
  Grid grid;
  pieter->FillGrid(Tag("_RELA"), grid);
  EXPECT_EQ(grid.Rijen(), rijen("(1) ", "(2) "));

  // Two partners without children: no numbers. A current relation outside
  // the list becomes the first.
  pieter->kinderen.clear();
  pieter->huidigeRelatie = 7;
  pieter->FillGrid(Tag("_RELA"), grid);
  EXPECT_EQ(grid.Rijen(), rijen("", ""));
  EXPECT_EQ(pieter->huidigeRelatie, 0);
  EXPECT_EQ(pieter->huidigeRelatieId, F::kRelatieElsPieter);
}

TEST_F(PersoonGrids, ParentsAndSiblingsRows) {
  const std::string z = kZwart;
  EXPECT_EQ(Vul(F::kPieter, Tag("_FATH")),
            (std::vector<std::string>{
                z + "Jan Smit, 70, 1900-1970 (x1923, 3k) </font>",
                z + "Maria de Vries, " + L(F::kMaria) + ", geb. 1902 (x1923, 3k) </font>",
            }));
  EXPECT_EQ(
      Vul(F::kDaan, Tag("_FATH")),
      (std::vector<std::string>{
          z + "Pieter Smit, " + L(F::kPieter) + ", geb. 1925 (x1950, s1960-1965, 6k) </font>",
          z + "[adoptie] Sophie Jansen, " + L(F::kSophie) + ", geb. 1930 (s1960-1965, 2k) </font>",
      }));
  // Tom among his brothers and sisters: the kinship marks of each.
  EXPECT_EQ(Vul(F::kTom, Tag("_FAMI")),
            (std::vector<std::string>{
                z + "<i>Tom Smit, " + L(F::kTom) + ", geb. 1952</font>",
                z + "</font>" + z + "Lisa Smit, " + L(F::kLisa) + ", geb. 1955</font>",
                z + "[pleeg] </font>" + z + "Fenna Mulder, " + L(F::kFenna) + ", geb. 1957</font>",
                z + "</font>" + z + " Smit, 1958 levenloos</font>",
                kEigen + std::string("[half] </font>") + kEigen + "Bram Smit, " + L(F::kBram) +
                    ", geb. 1961</font>",
                z + "[half] </font>" + z + "Daan Smit, " + L(F::kDaan) + ", geb. 1962</font>",
            }));
}

TEST_F(PersoonGrids, WitnessesOfBirthDeathAndMarriage) {
  const std::string z = kZwart;
  const std::string henk = "Henk de Boer, " + L(F::kHenk) + ", geb. 1920</font>";
  const std::string jan = "Jan Smit, 70, 1900-1970 (x1923, 3k) </font>";
  // Jan witnessed Tom's baptism.
  f.Koppel(F::kJan, F::kTom, kIsGetuigeGeboorte, 0, 1);
  EXPECT_EQ(Vul(F::kTom, Tag("_BIRW")), (std::vector<std::string>{
                                            z + "</font>[doop] " + z + jan,
                                            z + "</font>[aangifte] " + z + henk,
                                        }));

  // Greet's death was registered by Henk; Jan was at her burial or
  // cremation.
  f.Koppel(F::kHenk, F::kGreet, kIsGetuigeOverlijden, 0, 0);
  f.Koppel(F::kJan, F::kGreet, kIsGetuigeOverlijden, 0, 1);
  struct {
    uint8_t soort;
    const char* woord;
  } begrafenissen[] = {{kBegraven, "[begrafenis] "},
                       {kGecremeerd, "[crematie] "},
                       {kTerBeschikking, "[begrafenis] "}};
  for (const auto& b : begrafenissen) {
    auto greet = Laad(F::kGreet);
    greet->persoon.persoon.burialKind = b.soort;
    Grid grid;
    greet->FillGrid(Tag("_DERW"), grid);
    EXPECT_EQ(grid.Rijen(), (std::vector<std::string>{
                                z + "</font>" + b.woord + z + jan,
                                z + "</font>[aangifte] " + z + henk,
                            }))
        << int(b.soort);
  }

  // The marriage of Pieter and Els: Henk at the civil wedding, and a
  // witness of each other kind.
  f.Koppel(F::kJan, F::kPieter, kIsGetuigeHuwelijk, F::kRelatieElsPieter, 2);
  f.Koppel(F::kKees, F::kPieter, kIsGetuigeHuwelijk, F::kRelatieElsPieter, 1);
  f.Koppel(F::kAnna, F::kPieter, kIsGetuigeHuwelijk, F::kRelatieElsPieter, 3);
  const std::string kees = "Kees Bakker, " + L(F::kKees) + ", geb. 1898 (x1924, 2k) </font>";
  const std::string anna = "Anna Visser, " + L(F::kAnna) + ", geb. ~1901 (x1924, 2k) </font>";
  auto pieter = Laad(F::kPieter);
  Grid grid;
  pieter->FillGrid(Tag("_MARW"), grid);
  EXPECT_EQ(grid.Rijen(), (std::vector<std::string>{
                              z + "</font>[kerkelijk] " + z + kees,
                              z + "</font>[ondertrouw] " + z + jan,
                              z + "</font>" + z + anna,
                              z + "</font>[burgerlijk] " + z + henk,
                          }));
  // A registered partnership has no word for its civil event.
  pieter->relaties[0].huwelijk.form = kGeregistreerdPartnerschap;
  pieter->FillGrid(Tag("_MARW"), grid);
  EXPECT_EQ(grid.Rijen()[3], z + "</font>" + z + henk);
  // The relation with Sophie had no witnesses; without partners one empty
  // row.
  ASSERT_TRUE(pieter->SelectHuidige(Tag("_RELA"), 1));
  pieter->FillGrid(Tag("_MARW"), grid);
  EXPECT_EQ(grid.Rijen(), std::vector<std::string>{""});
  grid.SetCel(0, 0, "oud");
  Laad(F::kHenk)->FillGrid(Tag("_MARW"), grid);
  EXPECT_EQ(grid.Rijen(), std::vector<std::string>{""});
}

TEST_F(PersoonGrids, WitnessRolesNameTheEventAndItsPersons) {
  // Henk at the civil marriage of Pieter and Els and the birth registration
  // of Tom (the family's), and at Greet's cremation.
  f.Index().FindPersoon(F::kGreet)->burialKind = kGecremeerd;
  f.Koppel(F::kHenk, F::kGreet, kIsGetuigeOverlijden, 0, 1);
  const std::string z = kZwart;
  EXPECT_EQ(Vul(F::kHenk, Tag("_WITN")),
            (std::vector<std::string>{
                "[burgerlijk huwelijk] " + z + "Pieter Smit</FONT> en " + z +
                    "Els Bakker</FONT>, 20-05-1950",
                "[crematie] " + z + "Greet Smit</FONT>, 12-10-1995",
                "[geboorte-aangifte] " + z + "Tom Smit</FONT>, 12-10-1952",
            }));
}

TEST_F(PersoonGrids, WitnessRoleWordByLinkKindSubKindAndBurial) {
  struct {
    int16_t soort;
    int32_t sub;
    uint8_t begrafenis;
    const char* woord;
  } gevallen[] = {
      {kIsGetuigeHuwelijk, 0, kBegraven, "[burgerlijk huwelijk] "},
      {kIsGetuigeHuwelijk, 1, kBegraven, "[kerkelijk huwelijk] "},
      {kIsGetuigeHuwelijk, 2, kBegraven, "[ondertrouw] "},
      {kIsGetuigeHuwelijk, 3, kBegraven, ""},
      {kIsGetuigeRegistratie, 0, kBegraven, "[geregistreerd partner] "},
      {kIsGetuigeGeboorte, 0, kBegraven, "[geboorte-aangifte] "},
      {kIsGetuigeGeboorte, 1, kBegraven, "[doop] "},
      {kIsGetuigeDoop, 0, kBegraven, "[geboorte-aangifte] "},
      {kIsGetuigeDoop, 2, kBegraven, "[doop] "},
      {kIsGetuigeOverlijden, 0, kGecremeerd, "[overlijdensaangifte] "},
      {kIsGetuigeOverlijden, 1, kBegraven, "[begrafenis] "},
      {kIsGetuigeOverlijden, 1, kGecremeerd, "[crematie] "},
      {kIsGetuigeBegrafenis, 1, kVermist, "[begrafenis] "},
      {kIsGetuigeBegrafenis, 1, kGecremeerd, "[crematie] "},
      {kGetuigeHuwelijk, 0, kBegraven, ""},
  };
  auto henk = Laad(F::kHenk);
  for (const auto& g : gevallen) {
    PEREL rol;
    rol.koppeling.personA = F::kHenk;
    rol.koppeling.personB = F::kGreet;
    rol.koppeling.kind = g.soort;
    rol.koppeling.subKind = g.sub;
    rol.persoon = boom.Personen().GetPersoon(F::kGreet);
    rol.persoon.persoon.burialKind = g.begrafenis;
    henk->getuigenissen.assign(1, rol);
    Grid grid;
    henk->FillGrid(Tag("_WITN"), grid);
    ASSERT_EQ(grid.rijen, 1);
    EXPECT_EQ(grid.Cel(0, 0).substr(0, grid.Cel(0, 0).find("<FONT")), g.woord)
        << g.soort << "/" << g.sub << "/" << int(g.begrafenis);
  }
}

TEST_F(PersoonGrids, FactsUnderTheirHeadingsWithOwnCategoriesMerged) {
  // Pieter has the family's address of 1955; two occupations and three facts
  // of own categories join it.
  const auto feit = [&](int32_t soort, uint32_t van, uint32_t tot, uint32_t waarde,
                        const char* notitie) {
    FEIT r;
    r.personId = F::kPieter;
    r.type = soort;
    r.fromDate = van;
    r.untilDate = tot;
    if (soort == kFeitBeroep)
      r.occupation = waarde;
    else
      r.value = waarde;
    if (notitie) r.note = f.Tekst(kPoolNotitie, notitie);
    ASSERT_TRUE(boom.AddFeit(F::kPieter, r));
  };
  feit(kFeitBeroep, D(1945), D(1950), f.Tekst(kPoolBeroep, "<b>bakker</b> & zoon"), nullptr);
  feit(kFeitBeroep, D(1950), D(1960), f.Tekst(kPoolBeroep, "smid"), "op de \"Hoek\"");
  const uint32_t hobby = f.Tekst(kPoolCategorie, "Hobby");
  feit(kFeitCategorie, D(1970), 0, hobby, "zingen in <a href=\"koor.htm\">het koor</a>");
  feit(kFeitCategorie, D(1980), D(1980), hobby, "schaken");
  feit(kFeitCategorie, 0, 0, f.Tekst(kPoolCategorie, "Sport"), nullptr);

  Grid grid;
  grid.SetRowCount(9);
  grid.SetCel(3, 8, "oud");
  Laad(F::kPieter)->FillGrid(Tag("_FACT"), grid);
  ASSERT_EQ(grid.rijen, 7);
  const std::vector<std::vector<std::string>> verwacht = {
      {"<FONT>Feit</FONT>", "<FONT>Periode</FONT>", "<FONT>Inhoud</FONT>", ""},
      {"<FONT><b>Adres</b></FONT>", "vanaf 1955",
       "<FONT>Dorpsstraat, 12, Utrecht, Nederland</FONT>", "<FONT></FONT>"},
      {"<FONT><b>Beroep</b></FONT>", "1945 - 1950",
       "<FONT>&lt;b&gt;bakker&lt;/b&gt; &amp; zoon</FONT>", "<FONT></FONT>"},
      {"", "1950 - 1960", "<FONT>smid</FONT>", "<FONT>op de \"Hoek\"</FONT>"},
      {"<FONT><b>Hobby</b></FONT>", "vanaf 1970",
       "<FONT>zingen in <a href=\"koor.htm\">het koor</a></FONT>", ""},
      {"", "1980", "<FONT>schaken</FONT>", ""},
      {"<FONT><b>Sport</b></FONT>", "", "<FONT></FONT>", ""},
  };
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(grid.Cel(c, r), verwacht[r][c]) << "row " << r << " col " << c;
  EXPECT_EQ(grid.samen,
            (std::map<std::pair<int, int>, int>{{{4, 2}, 2}, {{5, 2}, 2}, {{6, 2}, 2}}));
  EXPECT_EQ(grid.gepast, (std::set<int>{1, 2, 3, 4, 5, 6}));

  // The next person's rows are split again where they hold no own category.
  Laad(F::kEls)->FillGrid(Tag("_FACT"), grid);
  Laad(F::kJan)->FillGrid(Tag("_FACT"), grid);
  EXPECT_TRUE(grid.samen.empty());
  ASSERT_EQ(grid.rijen, 2);
  EXPECT_EQ(grid.Cel(0, 1), "<FONT><b>Beroep</b></FONT>");
  EXPECT_EQ(grid.Cel(2, 1), "<FONT>smid</FONT>");
  // Without facts: the header and one empty row.
  Laad(F::kTom)->FillGrid(Tag("_FACT"), grid);
  ASSERT_EQ(grid.rijen, 2);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.Cel(c, 1), "") << c;
  EXPECT_EQ(grid.Cel(1, 0), "<FONT>Periode</FONT>");
}

TEST_F(PersoonGrids, GroupsWithMemberCountsAndEscapedNames) {
  GROEP g;
  g.kind = kGroepVast;
  g.name = f.Tekst(kPoolGroepnaam, "Tom & <Jerry>");
  g.flags = GROEP::kHerevalueren;
  ASSERT_TRUE(boom.AddGroep(g));
  Koppel& leden = boom.Groepen().Nieuw(g.groupId);
  for (uint32_t id : {F::kPieter, F::kTom}) leden.Add(id);
  boom.Groepen().Save();
  EXPECT_EQ(Vul(F::kPieter, Tag("_GROU")),
            (std::vector<std::string>{
                "<FONT>A (1)</FONT>",
                "<FONT>b (1)</FONT>",
                "<FONT><IMG src=\"idx:17\">Tom &amp; &lt;Jerry&gt; (2)</FONT>",
            }));
  EXPECT_EQ(Vul(F::kTom, Tag("_GROU")),
            (std::vector<std::string>{
                "<FONT><IMG src=\"idx:17\">Tom &amp; &lt;Jerry&gt; (2)</FONT>",
            }));
}

TEST_F(PersoonGrids, EmptyListsAndOtherTags) {
  // A stranger: no witness role, child, sibling, partner, parent, witness or
  // group.
  Persoon(30, "Vreemd", kMan, D(1990));
  auto vreemd = Laad(30);
  for (const char* tag :
       {"_WITN", "_CHIL", "_FAMI", "_RELA", "_FATH", "_BIRW", "_DERW", "_MARW", "_GROU"}) {
    Grid grid;
    grid.SetRowCount(3);
    grid.SetCel(0, 0, "oud");
    grid.SetCel(0, 2, "oud");
    vreemd->FillGrid(TagNummer(tag), grid);
    EXPECT_EQ(grid.Rijen(), std::vector<std::string>{""}) << tag;
  }
  // A tag of no grid empties cell (0, 0) and leaves the rest.
  Grid grid;
  grid.SetRowCount(3);
  grid.SetCel(0, 0, "oud");
  grid.SetCel(1, 2, "blijft");
  Laad(F::kPieter)->FillGrid(Tag("_SURN"), grid);
  EXPECT_EQ(grid.rijen, 3);
  EXPECT_EQ(grid.Cel(0, 0), "");
  EXPECT_EQ(grid.Cel(1, 2), "blijft");
  EXPECT_TRUE(grid.gekozen.empty());
  // An empty view fills nothing.
  PersonComplete leeg(nullptr, F::kPieter, true);
  leeg.FillGrid(Tag("_CHIL"), grid);
  EXPECT_EQ(grid.rijen, 3);
}

TEST_F(PersoonGrids, IconsFollowThePreferences) {
  auto pieter = Laad(F::kPieter);
  PEREL link;
  link.koppeling.quality = 2;
  struct {
    bool zekerheid, geslacht;
    int16_t soort;
    uint8_t geslachtCode;
    const char* html;
  } gevallen[] = {
      {false, false, kKind, kMan, ""},
      {true, false, kKind, kMan, "<IMG src=\"idx:2\">"},
      {false, true, kKind, kVrouw, "<IMG src=\"idx:4\">"},
      {false, true, kKind, kMan, "<IMG src=\"idx:5\">"},
      {false, true, kOuder, kGeslachtOnbekend, "<IMG src=\"idx:6\">"},
      {true, true, kPartner, kMan, "<IMG src=\"idx:2\"><IMG src=\"idx:5\">"},
      // Witnesses of a marriage or a registration: two persons, no sex.
      {true, true, kIsGetuigeHuwelijk, kMan, "<IMG src=\"idx:2\">"},
      {true, true, kIsGetuigeRegistratie, kVrouw, "<IMG src=\"idx:2\">"},
      {true, true, kIsGetuigeGeboorte, kVrouw, "<IMG src=\"idx:2\"><IMG src=\"idx:4\">"},
  };
  for (const auto& g : gevallen) {
    Configuratie.Voorkeur.SetZekerheidZichtbaar(g.zekerheid);
    Configuratie.Voorkeur.SetGeslachtZichtbaar(g.geslacht);
    link.koppeling.kind = g.soort;
    PERSOON_REC p;
    p.persoon.sex = g.geslachtCode;
    EXPECT_EQ(pieter->GetIconenHtml(p, link), g.html) << g.zekerheid << g.geslacht << g.soort;
  }

  // In a grid the icons come first, the symbols last.
  Configuratie.Voorkeur.SetZekerheidZichtbaar(true);
  Configuratie.Voorkeur.SetGeslachtZichtbaar(true);
  Configuratie.Voorkeur.Vlaggen273 = 0x10;  // the facts symbol
  const std::string z = kZwart;
  EXPECT_EQ(Vul(F::kTom, Tag("_FATH")),
            (std::vector<std::string>{
                "<IMG src=\"idx:0\"><IMG src=\"idx:5\">" + z + "Pieter Smit, " + L(F::kPieter) +
                    ", geb. 1925 (x1950, s1960-1965, 6k) </font><IMG src=\"idx:9\">",
                "<IMG src=\"idx:0\"><IMG src=\"idx:4\">" + z + "Els Bakker, " + L(F::kEls) +
                    ", geb. 1927 (x1950, 4k) </font><IMG src=\"idx:9\">",
            }));
}

TEST_F(PersoonGrids, APersonRowEscapesItsSummary) {
  Persoon(31, "Kees <de>", kMan, D(1990));
  auto pieter = Laad(F::kPieter);
  const PERSOON_REC kees = boom.Personen().GetPersoon(31);
  PEREL link;
  link.koppeling.subKind = kWettig;
  EXPECT_EQ(pieter->GetPersoonRegel(kees, link, 3, "(3) ", 12),
            std::string("<IMG src=\"idx:12\">") + kZwart + "[wettig] (3) Kees &lt;de&gt; Smit, " +
                L(31) + ", geb. 1990</font>");
  link.koppeling.subKind = kStief;
  EXPECT_EQ(pieter->GetPersoonRegel(kees, link, 2, "", -1),
            std::string(kZwart) + "[stief] Kees &lt;de&gt; Smit, " + L(31) + ", geb. 1990</font>");
}

}  // namespace

namespace {

// A relation whose record names one partner only (as a GEDCOM family with
// one spouse comes in) has no partner link: it shows as a partner row
// without a partner, with its marriage, and its children find it.
TEST_F(PersoonGrids, ARelationWithOnePartnerShowsWithItsMarriage) {
  HUWELIJK h{};
  h.partner1 = F::kHenk;
  h.relationId = 40;
  h.form = kHuwelijk;
  h.civilDate = D(1897, 5, 3);
  f.Relatie(h);
  Persoon(24, "Roos", kVrouw, D(1899));
  f.Koppel(F::kHenk, 24, kKind, 40);
  f.SchrijfIndexen();

  auto henk = Laad(F::kHenk);
  ASSERT_EQ(henk->partners.size(), 1u);
  EXPECT_EQ(henk->partners[0].persoon.persoon.id, 0u);
  EXPECT_EQ(henk->partners[0].koppeling.relationId, 40u);
  EXPECT_EQ(henk->partners[0].relatie.datum, D(1897, 5, 3));
  ASSERT_EQ(henk->relaties.size(), 1u);
  EXPECT_EQ(henk->relaties[0].huwelijk.civilDate, D(1897, 5, 3));
  EXPECT_EQ(henk->huidigeRelatieId, 40u);
  EXPECT_TRUE(henk->IsEenGezin());
  Grid grid;
  henk->FillGrid(Tag("_RELA"), grid);
  EXPECT_EQ(grid.Rijen(), std::vector<std::string>{"Onbekende partner"});
  // Roos is the child of that relation: one family, no partner numbers.
  henk->FillGrid(Tag("_CHIL"), grid);
  EXPECT_EQ(grid.Rijen(), std::vector<std::string>{kZwart + std::string("Roos Smit, ") + L(24) +
                                                   ", geb. 1899</font>"});

  // The other partner of a couple is no relation of one partner only.
  EXPECT_EQ(Laad(F::kEls)->partners.size(), 1u);
}

}  // namespace
