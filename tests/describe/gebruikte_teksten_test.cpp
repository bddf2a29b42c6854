// The texts of a pool that the family's records use (the text-list
// maintenance deletes every other one), the group menus, and the check that
// lets a pool compare without regard to letter case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/user_interface.h"
#include "describe/groep_menu.h"
#include "fixtures/familie.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "platform/endian.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;
using Teksten = std::set<std::string>;

// Keeps the messages the engine shows.
class Meldingen final : public UserInterface {
 public:
  Meldingen() { SetUserInterface(this); }
  ~Meldingen() override { SetUserInterface(nullptr); }
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    teksten.push_back(verzoek.tekst);
    return {};
  }
  std::vector<std::string> teksten;
};

class GebruikteTeksten : public ::testing::Test {
 protected:
  uint32_t T(int pool, const std::string& tekst) { return f.Tekst(pool, tekst); }

  FEIT Feit(uint32_t persoon, int32_t soort) {
    FEIT feit;
    feit.personId = persoon;
    feit.type = soort;
    return feit;
  }

  // One text in every kind of field that the family itself leaves empty.
  void VulVelden() {
    PERSOON_REC tom = boom.Personen().GetPersoon(Familie::kTom);
    PERSOON_REC nieuw = tom;
    nieuw.persoon.code = T(kPoolCode, "T1");
    nieuw.persoon.research1 = T(kPoolUitzoeken, "kerkboek");
    nieuw.persoon.note = T(kPoolNotitie, "persoonsnotitie");
    nieuw.persoon.birthPlace = T(kPoolPlaats, "Delft");
    ASSERT_TRUE(boom.SavePersoon(tom, nieuw, false));

    HUWELIJK h;
    boom.GetHuwelijk(Familie::kRelatieSophiePieter, Familie::kPieter, Familie::kSophie, h);
    h.divorceReason = T(kPoolRedenScheiding, "onenigheid");
    h.divorcePlace = T(kPoolPlaats, "Leiden");
    h.note = T(kPoolNotitie, "relatienotitie");
    h.bannsSource = T(kPoolBron, "bron ondertrouw");
    ASSERT_TRUE(boom.UpdateHuwelijk(h));

    GEBOORTE g;
    ASSERT_TRUE(boom.GetGeboorte(Familie::kTom, g));
    g.birthSource = T(kPoolBron, "bron geboorte");
    ASSERT_TRUE(boom.UpdateGeboorte(g));

    OVERLIJDEN o;
    o.personId = Familie::kJan;
    o.cause = T(kPoolOorzaak, "ouderdom");
    o.deathSource = T(kPoolBron, "bron overlijden");
    ASSERT_TRUE(boom.AddOverlijden(o));
    // A deleted slot of the death table counts for nothing.
    OVERLIJDEN weg;
    weg.personId = Familie::kGreet;
    weg.cause = T(kPoolOorzaak, "verdronken");
    ASSERT_TRUE(boom.AddOverlijden(weg));
    DataFile& overlijdens = boom.Records(Stamboom::kOverlijden);
    ASSERT_TRUE(overlijdens.Delete(overlijdens.Count() - 1, true));

    FEIT functie = Feit(Familie::kKees, kFeitFunctie);
    functie.value = T(kPoolFunctie, "burgemeester");
    functie.source = T(kPoolBron, "bron functie");
    // A lordship that names a place: the merge rewrites it, so it is in use.
    FEIT heerlijkheid = Feit(Familie::kKees, kFeitHeerlijkheid);
    heerlijkheid.value = T(kPoolHeerlijkheid, "Zuylen");
    heerlijkheid.place = T(kPoolPlaats, "Zuylen");
    FEIT religie = Feit(Familie::kKees, kFeitReligie);
    religie.religion = T(kPoolReligie, "rooms-katholiek");
    FEIT onderscheiding = Feit(Familie::kKees, kFeitOnderscheiding);
    onderscheiding.value = T(kPoolOnderscheiding, "lintje");
    FEIT opleiding = Feit(Familie::kKees, kFeitOpleiding);
    opleiding.value = T(kPoolOpleiding, "HBS");
    FEIT predikaat = Feit(Familie::kKees, kFeitPredikaat);
    predikaat.value = T(kPoolPredikaat, "jonkheer");
    FEIT titel = Feit(Familie::kKees, kFeitTitel);
    titel.value = T(kPoolTitel, "dr.");
    FEIT vermeld = Feit(Familie::kKees, kFeitVermelding);
    vermeld.value = T(kPoolVermeld, "krant");
    for (FEIT feit :
         {functie, heerlijkheid, religie, onderscheiding, opleiding, predikaat, titel, vermeld}) {
      ASSERT_TRUE(boom.AddFeit(feit.personId, feit));
    }
    T(kPoolAantekening, "aantekening");
    T(kPoolMatchUrl, "https://www.example.org/match");
  }

  // The collected set as the texts of its ids; "" for id 0.
  Teksten Verzamel(int pool) {
    EXPECT_TRUE(boom.CollectGebruikteTeksten(pool)) << pool;
    Teksten teksten;
    for (uint32_t id : boom.gebruikteTeksten) {
      if (id == 0) {
        teksten.insert("");
      } else {
        const auto tekst = PoolTekst(&boom, pool, id, false);
        teksten.insert(tekst ? std::string(*tekst) : "<id " + std::to_string(id) + " ontbreekt>");
      }
    }
    return teksten;
  }

  Familie f;
  Stamboom& boom = f.Boom();
};

TEST_F(GebruikteTeksten, EveryPoolCollectsTheFieldsOfItsKindOnly) {
  VulVelden();
  const std::map<int, Teksten> verwacht = {
      {kPoolCode, {"", "T1"}},
      {kPoolAchternaam, {"Smit", "Vries", "Bakker", "Visser", "Jansen", "Boer", "Mulder"}},
      {kPoolVoorvoegsel, {"", "de"}},
      // The stillborn child has no given names, and nobody a call name.
      {kPoolVoornaam,
       {"", "Jan", "Maria", "Kees", "Anna", "Pieter", "Els", "Sophie", "Tom", "Lisa", "Daan",
        "Henk", "Bram", "Fenna", "Willem", "Greet", "Truus"}},
      {kPoolStraat, {"Dorpsstraat"}},
      // Persons' and relations' places and those of facts of every type.
      {kPoolPlaats, {"", "Delft", "Leiden", "Utrecht", "Zuylen"}},
      {kPoolLand, {"Nederland"}},
      {kPoolBeroep, {"smid", "naaister"}},
      {kPoolReligie, {"rooms-katholiek"}},
      {kPoolRedenScheiding, {"", "onenigheid"}},
      {kPoolOorzaak, {"ouderdom"}},
      {kPoolUitzoeken, {"", "kerkboek"}},
      // Persons without notes give 0; the hobby's content is its note.
      {kPoolNotitie, {"", "persoonsnotitie", "relatienotitie", "zingen"}},
      {kPoolBron, {"", "bron geboorte", "bron ondertrouw", "bron overlijden", "bron functie"}},
      {kPoolMateriaal, {"pieter.jpg", "Pieter in 1950", "akte.pdf", "Trouwakte"}},
      {kPoolFunctie, {"burgemeester"}},
      {kPoolHeerlijkheid, {"Zuylen"}},
      {kPoolOnderscheiding, {"lintje"}},
      {kPoolOpleiding, {"HBS"}},
      {kPoolPredikaat, {"jonkheer"}},
      {kPoolTitel, {"dr."}},
      {kPoolCategorie, {"Hobby"}},
      {kPoolAantekening, {}},
      {kPoolGroepnaam, {"b", "A", "a"}},
      {kPoolVermeld, {"krant"}},
      {kPoolMatchUrl, {}},
  };
  ASSERT_EQ(verwacht.size(), kAantalPools);
  for (const auto& [pool, teksten] : verwacht) EXPECT_EQ(Verzamel(pool), teksten) << pool;
  // Each collection starts from an empty set.
  for (int pool : {-1, 26, 1000}) {
    EXPECT_TRUE(boom.CollectGebruikteTeksten(kPoolAchternaam));
    EXPECT_TRUE(boom.CollectGebruikteTeksten(pool));
    EXPECT_TRUE(boom.gebruikteTeksten.empty()) << pool;
  }
}

TEST_F(GebruikteTeksten, PlacesAreThoseOfPersonsRelationsAndFactsGolden) {
  // The family alone: only the address has a place.
  EXPECT_TRUE(boom.CollectGebruikteTeksten(kPoolPlaats));
  EXPECT_EQ(boom.gebruikteTeksten, (std::set<uint32_t>{0, T(kPoolPlaats, "Utrecht")}));

  VulVelden();
  EXPECT_TRUE(boom.CollectGebruikteTeksten(kPoolPlaats));
  EXPECT_EQ(boom.gebruikteTeksten,
            (std::set<uint32_t>{0, T(kPoolPlaats, "Utrecht"), T(kPoolPlaats, "Delft"),
                                T(kPoolPlaats, "Leiden"), T(kPoolPlaats, "Zuylen")}));
}

TEST_F(GebruikteTeksten, NotesAndTheEmptyKindsGolden) {
  EXPECT_TRUE(boom.CollectGebruikteTeksten(kPoolNotitie));
  EXPECT_EQ(boom.gebruikteTeksten, (std::set<uint32_t>{0, T(kPoolNotitie, "zingen")}));

  T(kPoolAantekening, "aantekening");
  for (int pool : {kPoolAantekening, kPoolMatchUrl}) {
    EXPECT_TRUE(boom.CollectGebruikteTeksten(pool));
    EXPECT_EQ(boom.gebruikteTeksten, std::set<uint32_t>{}) << pool;
  }
}

// Marks the slot of a table deleted behind the tree's back, as a damaged
// file may have it: the index still names the record, the table gives
// nothing for it.
void BeschadigStatus(DataFile& file, uint32_t slot, uint64_t& byte) {
  namespace fs = std::filesystem;
  const std::string pad = file.path();
  file.Close();
  byte = DataFile::kHeaderSize + static_cast<uint64_t>(slot) * file.slot_size();
  fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
  std::fstream bestand(pad, std::ios::in | std::ios::out | std::ios::binary);
  bestand.seekp(static_cast<std::streamoff>(byte));
  bestand.put(1);
  ASSERT_TRUE(bestand.good());
}

TEST_F(GebruikteTeksten, AnUnreadableFactFailsTheCollectionWithTheTableAndTheRecord) {
  // The hobby of Els is the third fact (slot 2); its note "zingen" is in use.
  std::vector<FEIT> hobby;
  boom.GetFeiten(Familie::kEls, hobby, -1, false);
  ASSERT_EQ(hobby.size(), 1u);
  ASSERT_EQ(hobby[0].recordNr, 2u);
  DataFile& feiten = boom.Records(Stamboom::kFeit);
  ASSERT_EQ(feiten.slot_size(), 68u);
  uint64_t byte = 0;
  BeschadigStatus(feiten, 2, byte);
  // The first byte of the status word of slot 2: 20 + 2 * 68.
  ASSERT_EQ(byte, 156u);

  Meldingen meldingen;
  EXPECT_FALSE(boom.CollectGebruikteTeksten(kPoolNotitie));
  // Nothing the caller could take for the texts in use.
  EXPECT_TRUE(boom.gebruikteTeksten.empty());
  ASSERT_EQ(meldingen.teksten.size(), 1u);
  EXPECT_EQ(meldingen.teksten[0],
            "Het gebruik van de teksten kan niet worden bepaald.\r\n"
            "Tabel Feit, record 2: het record kan niet worden gelezen.");

  // Every pool whose texts stand in facts fails; the others do not read the
  // fact table and are collected as before.
  for (int pool = 0; pool < static_cast<int>(kAantalPools); ++pool) {
    const bool inFeiten = pool == kPoolStraat || pool == kPoolPlaats || pool == kPoolLand ||
                          pool == kPoolBeroep || pool == kPoolReligie || pool == kPoolNotitie ||
                          pool == kPoolBron || (pool >= kPoolFunctie && pool <= kPoolCategorie) ||
                          pool == kPoolVermeld;
    EXPECT_EQ(boom.CollectGebruikteTeksten(pool), !inFeiten) << pool;
  }
  EXPECT_TRUE(boom.CollectGebruikteTeksten(kPoolMateriaal));
  EXPECT_EQ(boom.gebruikteTeksten.size(), 4u);
}

TEST_F(GebruikteTeksten, ARecordBeyondTheEndOfItsTableFailsTheCollection) {
  // The index of the relations names a slot that the table does not hold.
  HuwelijkIndexEntry entry = boom.huwelijkIndex[0];
  entry.recordNr = 1000;
  boom.huwelijkIndex.Zet(0, entry);
  Meldingen meldingen;
  EXPECT_FALSE(boom.CollectGebruikteTeksten(kPoolRedenScheiding));
  ASSERT_EQ(meldingen.teksten.size(), 1u);
  EXPECT_NE(meldingen.teksten[0].find("Tabel Huwelijk, record 1000:"), std::string::npos);
  EXPECT_TRUE(boom.CollectGebruikteTeksten(kPoolOorzaak));
}

TEST_F(GebruikteTeksten, GroupMenusListTheFixedGroupsByLowerCaseNameForAPerson) {
  // A group of rules and a deleted fixed group are never listed.
  GROEP regels;
  regels.kind = kGroepCondities;
  regels.name = T(kPoolGroepnaam, "Alle Smitten");
  ASSERT_TRUE(boom.AddGroep(regels));
  GROEP weg;
  weg.kind = kGroepVast;
  weg.name = T(kPoolGroepnaam, "B");
  ASSERT_TRUE(boom.AddGroep(weg));
  ASSERT_TRUE(boom.DeleteGroep(weg.groupId));

  const GroepMenuItem A{"A", Familie::kGroepGroteA};
  const GroepMenuItem a{"a", Familie::kGroepKleineA};
  const GroepMenuItem b{"b", Familie::kGroepKleineB};
  struct Geval {
    uint32_t persoon;
    bool lid;
    std::vector<GroepMenuItem> items;
  };
  const std::vector<Geval> gevallen = {
      // "b", "A", "a" as stored; "A" and "a" are equal in lower case and keep
      // their order.
      {0, false, {A, a, b}},
      {0, true, {A, a, b}},
      {Familie::kPieter, true, {A, b}},
      {Familie::kPieter, false, {a}},
      {Familie::kHenk, true, {}},
      {Familie::kHenk, false, {A, a, b}},
  };
  for (const Geval& g : gevallen) {
    const GroepMenu menu = boom.FillGroepMenu(g.persoon, g.lid);
    EXPECT_EQ(menu.items, g.items) << g.persoon << " " << g.lid;
    EXPECT_EQ(menu.enabled, !g.items.empty()) << g.persoon << " " << g.lid;
  }
}

TEST_F(GebruikteTeksten, GroupMenusCompareLowerCaseNamesByteByByte) {
  // "B" comes after "b" in the table, and so in the menu; an accented
  // capital lowers to a byte above "z".
  for (const char* naam : {"\xC9\xE9n", "zus", "B", "Een", "ooms"}) {
    GROEP g;
    g.kind = kGroepVast;
    g.name = T(kPoolGroepnaam, naam);
    ASSERT_TRUE(boom.AddGroep(g));
  }
  std::vector<std::string> captions;
  for (const GroepMenuItem& item : boom.FillGroepMenu(0, false).items) {
    captions.push_back(item.caption);
  }
  EXPECT_EQ(captions,
            (std::vector<std::string>{"A", "a", "b", "B", "Een", "ooms", "zus", "\xC9\xE9n"}));
}

class HoofdletterDubbel : public GebruikteTeksten {
 protected:
  TxtFile& Pool(int nummer) { return *boom.Pool(PoolSlot(nummer)); }
  static uint32_t EersteWoord(const TxtFile& pool) {
    std::ifstream bestand(pool.path(), std::ios::binary);
    uint8_t woord[4] = {};
    bestand.read(reinterpret_cast<char*>(woord), 4);
    return platform::GetLe32(woord);
  }
};

TEST_F(HoofdletterDubbel, TwoTextsThatDifferInLetterCaseKeepThePoolCaseSensitive) {
  TxtFile& achternamen = Pool(kPoolAchternaam);
  achternamen.SetCaseSensitive(true);
  const uint32_t hoofdletter = T(kPoolAchternaam, "Jansen");
  const uint32_t klein = T(kPoolAchternaam, "jansen");
  ASSERT_NE(hoofdletter, klein);

  std::string paar;
  EXPECT_TRUE(Stamboom::FindHoofdletterDubbel(achternamen, paar));
  EXPECT_EQ(paar, "Jansen en jansen");
  EXPECT_TRUE(achternamen.case_sensitive());
  EXPECT_EQ(EersteWoord(achternamen), TxtFile::kMagicCaseSensitive);
  // Both texts are still there under their own ids.
  EXPECT_EQ(achternamen.GetText(hoofdletter).value_or(""), "Jansen");
  EXPECT_EQ(achternamen.GetText(klein).value_or(""), "jansen");
  EXPECT_NE(achternamen.FindId("jansen"), 0u);
}

TEST_F(HoofdletterDubbel, WithoutSuchAPairThePoolEndsCaseInsensitive) {
  TxtFile& voorvoegsels = Pool(kPoolVoorvoegsel);
  ASSERT_TRUE(voorvoegsels.case_sensitive());
  T(kPoolVoorvoegsel, "van");
  T(kPoolVoorvoegsel, "Van der");

  std::string paar = "onveranderd";
  EXPECT_FALSE(Stamboom::FindHoofdletterDubbel(voorvoegsels, paar));
  EXPECT_EQ(paar, "onveranderd");
  EXPECT_FALSE(voorvoegsels.case_sensitive());
  EXPECT_EQ(EersteWoord(voorvoegsels), TxtFile::kMagicCaseInsensitive);
  // Now a text in other letters is the one already stored.
  EXPECT_EQ(voorvoegsels.Store(0, "VAN", true), T(kPoolVoorvoegsel, "van"));
}

TEST_F(HoofdletterDubbel, AnEmptyPoolEndsCaseInsensitiveAndIsLeftAloneWhenItAlreadyWas) {
  TxtFile& titels = Pool(kPoolTitel);
  ASSERT_EQ(titels.count(), 0);
  ASSERT_FALSE(titels.case_sensitive());
  titels.dirty = false;
  std::string paar;
  EXPECT_FALSE(Stamboom::FindHoofdletterDubbel(titels, paar));
  EXPECT_FALSE(titels.case_sensitive());
  EXPECT_FALSE(titels.dirty);

  titels.SetCaseSensitive(true);
  EXPECT_FALSE(Stamboom::FindHoofdletterDubbel(titels, paar));
  EXPECT_FALSE(titels.case_sensitive());
  EXPECT_EQ(paar, "");
}

}  // namespace
