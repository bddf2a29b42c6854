// The incremental search: which keys get an edit, the probe, where it sorts
// in and the count of status panel 3.
#include "frames/personenlijst_zoeken.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/datum_parser.h"
#include "fixtures/personenlijst_familie.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;
using fixtures::PersonenlijstFamilie;

// Restores the settings at the end of a test. It has to be built before the first change, since it
// copies what it finds at that moment.
class Bewaar {
 public:
  Bewaar() : configuratie_(Configuratie) {}
  ~Bewaar() { Configuratie = configuratie_; }

 private:
  CONFIGURATIE_REC configuratie_;
};

// Writes every slot, with 0 after the given keys, so nothing of a longer earlier list remains
// behind.
void ZetSleutels(VOORKEUR_REC& v, std::vector<int32_t> sleutels) {
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    v.Sorteersleutels[i] = i < static_cast<int>(sleutels.size()) ? sleutels[i] : 0;
  }
}

TEST(ZoekveldPlaatsen, EveryEditServesTheKeyOfItsOwnColumn) {
  Bewaar bewaar;
  SchrijfStandaardKolommen(Configuratie, false);
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  using P = std::vector<std::pair<int32_t, int>>;
  // Reduces each edit to its key and column position, so the result can be compared as a list of
  // pairs. The argument is the position of the first column in view.
  const auto plaatsen = [&v](int links) {
    P uit;
    for (const ZoekveldPlaats& z : ZoekveldPlaatsen(v, links))
      uit.push_back({z.sleutel, z.positie});
    return uit;
  };
  struct Geval {
    const char* wat;
    std::vector<int32_t> sleutels;
    int links;
    P verwacht;
  };
  // Keys 12 and 18 are skipped without shifting the others: {12, 2, 3} still puts key 2 at
  // position 7 and key 3 at 8. With the view starting at 8 the surname at 7 drops out; starting at
  // 9 leaves neither.
  const Geval gevallen[] = {
      {"default keys", {2, 3}, 0, {{2, 7}, {3, 8}}},
      // M/V and Generatie get no edit; the later keys keep their own.
      {"M/V first", {12, 2, 3}, 0, {{2, 7}, {3, 8}}},
      {"Generatie between", {2, 18, 5}, 0, {{2, 7}, {5, 10}}},
      // A column left of the view gets none; the next edit still serves
      // its own key.
      {"surname scrolled away", {2, 3}, 8, {{3, 8}}},
      {"all scrolled away", {2, 3}, 9, {}},
  };
  for (const Geval& g : gevallen) {
    ZetSleutels(v, g.sleutels);
    EXPECT_EQ(plaatsen(g.links), g.verwacht) << g.wat;
  }
}

class Zoeken : public ::testing::Test {
 protected:
  // The search relies on a list sorted by the current keys. A test that changes the keys has to
  // call SortPersonen again before it searches.
  Zoeken() {
    SchrijfStandaardKolommen(Configuratie, false);
    familie_.Index().SortPersonen();
  }
  Stamboom& Boom() { return familie_.Boom(); }
  const PersonenFilter& Lijst() { return Boom().Personen().Zichtbaar(); }
  ZoekPersoon Probe(std::vector<ZoekTekst> teksten) { return MaakZoekPersoon(Boom(), teksten); }
  std::string Achternaam(size_t positie) {
    return PoolTekstOfLeeg(&Boom(), kPoolAchternaam, Lijst()[positie]->surname, false);
  }

  // Declared first, so the settings are saved before the constructor body replaces them.
  Bewaar bewaar_;
  PersonenlijstFamilie familie_;
};

TEST_F(Zoeken, TypedNameFindsTheFirstPersonAtOrAfterItAndCountsTheRun) {
  const ZoekPersoon probe = Probe({{2, "Jan"}});
  EXPECT_FALSE(probe.cijferFout);
  const size_t positie = ZoekPositie(Lijst(), probe);
  // The row before the match is read below, so position 0 has to be excluded first.
  ASSERT_GT(positie, 0u);
  EXPECT_EQ(Achternaam(positie), "Jansen");
  // Shows that the search stops at the first Jansen and not somewhere within the run.
  EXPECT_NE(Achternaam(positie - 1), "Jansen");
  EXPECT_EQ(ZoekTelling(Boom(), positie, 2), "Aantal met naam Jansen: 12");
  // The second key narrows within the surname.
  const size_t sophie = ZoekPositie(Lijst(), Probe({{2, "jansen"}, {3, "So"}}));
  EXPECT_EQ(Lijst()[sophie]->id, Familie::kSophie);
  // The count starts at the given row and not at the start of the run: 12 from the first Jansen,
  // but 1 from Sophie, who is the last of them. The lower-case "jansen" also shows that case does
  // not matter.
  EXPECT_EQ(ZoekTelling(Boom(), sophie, 2), "Aantal met naam Jansen: 1");
}

TEST_F(Zoeken, ATextPastEveryPersonSelectsTheLastRow) {
  const ZoekPersoon probe = Probe({{2, "Zzz"}});
  // The flag marks a text that comes after every name in use. The position is then held at the
  // last row, so the selection stays inside the list.
  EXPECT_TRUE(probe.voorbijEinde);
  EXPECT_EQ(ZoekPositie(Lijst(), probe), Lijst().size() - 1);
  // An id past the last person sorts after everybody too.
  ZetSleutels(Configuratie.Voorkeur, {16});
  familie_.Index().SortPersonen();
  EXPECT_EQ(ZoekPositie(Lijst(), Probe({{16, "99999999"}})), Lijst().size() - 1);
  // Typing 5 finds the fifth row, which is index 4. The list was sorted by key 16 just before, as
  // the search needs.
  EXPECT_EQ(ZoekPositie(Lijst(), Probe({{16, "5"}})), 4u);
}

TEST_F(Zoeken, NumbersOnlyInInternAndMatch) {
  struct Geval {
    int32_t sleutel;
    const char* tekst;
    bool fout;
    uint32_t id;
    int32_t matches;
  };
  // Wrong input sets cijferFout and leaves the field at 0; an empty text also gives 0 but is no
  // error. A typed 2 for Match is stored as 3, one higher. The long number does not fit in 32 bits
  // and counts as wrong, as does a minus sign.
  const Geval gevallen[] = {
      {16, "12", false, 12, 0},        {16, "1a", true, 0, 0}, {16, "", false, 0, 0},
      {16, "-4", true, 0, 0},          {19, "2", false, 0, 3}, {19, "x", true, 0, 0},
      {16, "99999999999", true, 0, 0},
  };
  for (const Geval& g : gevallen) {
    const ZoekPersoon probe = Probe({{g.sleutel, g.tekst}});
    EXPECT_EQ(probe.cijferFout, g.fout) << g.tekst;
    EXPECT_EQ(probe.persoon.id, g.id) << g.tekst;
    EXPECT_EQ(probe.persoon.matchCount, g.matches) << g.tekst;
  }
}

// A place or code is stored as a reference into a text pool, so an incomplete text has to land on
// an existing entry: "Gou" becomes Gouda and "A" becomes A&B. The sex is 2 although no key asks
// for it.
TEST_F(Zoeken, ProbeFieldsOfDatesAndPlaces) {
  const ZoekPersoon probe =
      Probe({{5, "1-6-1925"}, {6, "Gou"}, {9, "Delft"}, {15, "2021"}, {13, "A"}});
  EXPECT_EQ(probe.persoon.birthDate, Datum::Maak(1925, 6, 1).GetWaarde());
  EXPECT_EQ(PoolTekstOfLeeg(&Boom(), kPoolPlaats, probe.persoon.birthPlace, false), "Gouda");
  EXPECT_EQ(PoolTekstOfLeeg(&Boom(), kPoolPlaats, probe.persoon.deathPlace, false), "Delft");
  EXPECT_EQ(probe.persoon.changeDate, TekstToDatum("2021").GetWaarde());
  EXPECT_EQ(PoolTekstOfLeeg(&Boom(), kPoolCode, probe.persoon.code, false), "A&B");
  EXPECT_EQ(probe.persoon.sex, 2);
}

TEST_F(Zoeken, CountsOfPlacesAndOfKeysThatCountToTheEnd) {
  ZetSleutels(Configuratie.Voorkeur, {6});
  familie_.Index().SortPersonen();
  const size_t gouda = ZoekPositie(Lijst(), Probe({{6, "Gouda"}}));
  // This person has Gouda as place of baptism, so the sort and the search on birthplace both fall
  // back on it.
  EXPECT_EQ(Lijst()[gouda]->id, PersonenlijstFamilie::kGedoopt);
  EXPECT_EQ(ZoekTelling(Boom(), gouda, 6), "Aantal geboren in Gouda: 1");
  // Key 11 counts from the row to the end of the list without naming a value, so the third row
  // from the end gives 3. A date key gives no count, nor does a row past the end.
  EXPECT_EQ(ZoekTelling(Boom(), Lijst().size() - 3, 11), ": 3");
  EXPECT_EQ(ZoekTelling(Boom(), 0, 5), "");
  EXPECT_EQ(ZoekTelling(Boom(), Lijst().size(), 2), "");
}

// The count from every row, for keys that sort first and keys that do not,
// against a walk of the list by the persons' own texts.
TEST_F(Zoeken, EveryRowCountsTheRunOfItsValue) {
  struct Sleutel {
    int32_t code;
    int pool;
    uint32_t (*veld)(const PERSOON&);
  };
  // The place fields repeat the fallback of the list: baptism when there is no birthplace, burial
  // when there is no place of death.
  const Sleutel sleutels[] = {
      {2, kPoolAchternaam, [](const PERSOON& p) { return p.surname; }},
      {3, kPoolVoornaam, [](const PERSOON& p) { return p.givenNames; }},
      {6, kPoolPlaats,
       [](const PERSOON& p) { return p.birthPlace != 0 ? p.birthPlace : p.baptismPlace; }},
      {9, kPoolPlaats,
       [](const PERSOON& p) { return p.deathPlace != 0 ? p.deathPlace : p.burialPlace; }},
      {13, kPoolCode, [](const PERSOON& p) { return p.code; }},
  };
  // Runs are compared without regard to case. The cast to unsigned char is needed because toupper
  // is undefined for negative values, which a plain char can hold.
  const auto groot = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  };
  // Some orders start with a key that is not counted here, such as {12, 2} and {5, 2}, so equal
  // values can lie scattered and a run may end early.
  for (const std::vector<int32_t>& volgorde :
       std::vector<std::vector<int32_t>>{{2, 3}, {3}, {6}, {9, 2}, {13}, {12, 2}, {5, 2}}) {
    ZetSleutels(Configuratie.Voorkeur, volgorde);
    familie_.Index().SortPersonen();
    for (const Sleutel& k : sleutels) {
      const auto tekst = [&](size_t i) {
        return groot(PoolTekstOfLeeg(&Boom(), k.pool, k.veld(*Lijst()[i]), false));
      };
      for (size_t positie = 0; positie < Lijst().size(); ++positie) {
        const std::string waarde = tekst(positie);
        size_t einde = positie;
        while (einde < Lijst().size()) {
          const std::string ander = tekst(einde);
          const bool plaats = k.pool == kPoolPlaats;
          // An empty text ends a run of names or codes, so a row without one counts 0. In a run of
          // places it is counted along: Gouda, empty, Gouda, Delft gives 3 from the first row.
          if (ander.empty() ? !plaats : ander != waarde) break;
          ++einde;
        }
        const std::string telling = ZoekTelling(Boom(), positie, k.code);
        // Looks for the last ": ", because the number stands at the end and the name before it
        // could contain the same characters. An empty text has none and counts as 0.
        const size_t dubbelepunt = telling.rfind(": ");
        const size_t aantal =
            dubbelepunt == std::string::npos ? 0 : std::stoul(telling.substr(dubbelepunt + 2));
        EXPECT_EQ(aantal, einde - positie)
            << "key " << k.code << " sorted by " << volgorde[0] << " from row " << positie;
      }
    }
  }
}

TEST(ZoekPositie, AnEmptyListGivesTheFirstRow) {
  PersonenlijstFamilie familie;
  Personen& index = familie.Index();
  // Walks over a copy of the list, since RemoveFromFilter changes the list itself and would upset
  // a loop running over it.
  for (const PERSOON* p :
       std::vector<PERSOON*>(index.Zichtbaar().begin(), index.Zichtbaar().end())) {
    index.RemoveFromFilter(*p);
  }
  ASSERT_TRUE(index.Zichtbaar().empty());
  // The result 0 does not mean that row 0 exists; a caller has to check for an empty list before
  // using it as a row.
  EXPECT_EQ(ZoekPositie(index.Zichtbaar(), MaakZoekPersoon(familie.Boom(), {{2, "Jan"}})), 0u);
  EXPECT_EQ(ZoekTelling(familie.Boom(), 0, 2), "");
}

}  // namespace
