// Name prefixes: the table, the split of one surname text and the
// conversion of a whole tree.
#include "describe/tussenvoegsels.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/progress.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

TEST(Tussenvoegsels, TableHoldsItsRowsInSearchOrder) {
  EXPECT_EQ(kTussenvoegsels.size(), 297u);
  EXPECT_EQ(kTussenvoegsels[0], "de die le");
  // Counted from 0: "by" stands twice, between "bin" and "bt".
  EXPECT_EQ(kTussenvoegsels[180], "bin");
  EXPECT_EQ(kTussenvoegsels[181], "by");
  EXPECT_EQ(kTussenvoegsels[182], "bt");
  EXPECT_EQ(kTussenvoegsels[183], "by");
  EXPECT_EQ(kTussenvoegsels[296], "z");
}

TEST(Tussenvoegsels, SplitsAPrefixAtEitherEnd) {
  struct Geval {
    const char* tekst;
    const char* achternaam;
    const char* tussenvoegsel;
  };
  const std::vector<Geval> gevallen = {
      {"van der Berg", "Berg", "van der"},
      {"Berg van der", "Berg", "van der"},     // surname first
      {"van den Bosch", "Bosch", "van den"},   // not "van de" nor "van"
      {"Van Der Berg", "Berg", "Van Der"},     // found in lower case, kept as written
      {"BERG VAN DER", "BERG", "VAN DER"},     //
      {"van der", "", "van der"},              // a whole prefix
      {"van", "van", ""},                      // one word is never split
      {"'t Hart", "Hart", "'t"},               // the apostrophe row, then a blank
      {"'t", "", "'t"},                        //
      {"d'Artagnan", "Artagnan", "d'"},        // an apostrophe needs no blank
      {"D'Artagnan", "Artagnan", "D'"},        //
      {"de l'Orme", "Orme", "de l'"},          // before "de l" and "l'"
      {"van de l'Isle", "Isle", "van de l'"},  //
      {"Vandenberg", "Vandenberg", ""},        // neither blank nor apostrophe
      {"  Jansen ", "Jansen", ""},             // blanks only trimmed
      {"van der  Berg ", "Berg", "van der"},   //
      // "de" first stands inside the name, so it is not looked for at the end.
      {"Modeste de", "Modeste de", ""},
      {"", "", ""},
  };
  for (const Geval& g : gevallen) {
    const TussenvoegselSplitsing s = SplitsTussenvoegsel(g.tekst);
    EXPECT_EQ(s.achternaam, g.achternaam) << '"' << g.tekst << '"';
    EXPECT_EQ(s.tussenvoegsel, g.tussenvoegsel) << '"' << g.tekst << '"';
  }
}

TEST(Tussenvoegsels, SplitStoresBothPartsInTheirPools) {
  Familie familie;
  Stamboom& boom = familie.Boom();
  TxtFile& achternamen = *boom.Pool(PoolSlot(kPoolAchternaam));
  TxtFile& voorvoegsels = *boom.Pool(PoolSlot(kPoolVoorvoegsel));

  uint32_t achternaam = 99;
  uint32_t voorvoegsel = 99;
  boom.SplitTussenvoegsel("van der Berg", achternaam, voorvoegsel);
  ASSERT_NE(achternaam, 0u);
  ASSERT_NE(voorvoegsel, 0u);
  EXPECT_EQ(achternamen.GetText(achternaam), "Berg");
  EXPECT_EQ(voorvoegsels.GetText(voorvoegsel), "van der");

  // A text the pool holds keeps its id; an empty part stores nothing.
  const uint32_t volgende = voorvoegsels.NextId();
  uint32_t smit = 0;
  uint32_t geen = 99;
  boom.SplitTussenvoegsel("Smit", smit, geen);
  EXPECT_EQ(smit, familie.Tekst(kPoolAchternaam, "Smit"));
  EXPECT_EQ(geen, 0u);
  uint32_t zelfde = 0;
  boom.SplitTussenvoegsel("van der", geen, zelfde);
  EXPECT_EQ(geen, 0u);
  EXPECT_EQ(zelfde, voorvoegsel);
  EXPECT_EQ(voorvoegsels.NextId(), volgende);
}

// Progress that records what it is told; its stop button is pressed all the
// time, which the conversion does not heed.
class Meter : public Voortgang {
 public:
  void SetMax(int max) override { maxima.push_back(max); }
  void SetPos(int pos) override { posities.push_back(pos); }
  void SetTekst(const std::string& tekst) override { teksten.push_back(tekst); }
  bool Gestopt() override {
    ++gevraagd;
    return true;
  }
  std::vector<int> maxima;
  std::vector<int> posities;
  std::vector<std::string> teksten;
  int gevraagd = 0;
};

// The person record in its slot of the person table.
PERSOON OpSchijf(Stamboom& boom, uint32_t slot) {
  std::array<uint8_t, PERSOON::kSize> bytes{};
  EXPECT_TRUE(boom.Records(Stamboom::kPersoon).Read(bytes, slot));
  return record_codec::Decode<PERSOON>(bytes, "_sp");
}

std::string Naam(Stamboom& boom, int pool, uint32_t id) {
  const auto tekst = boom.Pool(PoolSlot(pool))->GetText(id);
  return tekst ? std::string(*tekst) : "";
}

// The whole person file, for a run that must change nothing.
std::vector<uint8_t> PersoonBestand(Stamboom& boom) {
  DataFile& bestand = boom.Records(Stamboom::kPersoon);
  std::vector<uint8_t> alles;
  std::array<uint8_t, PERSOON::kSize> bytes{};
  for (uint32_t n = 0; n < bestand.Count(); ++n) {
    bytes.fill(0);
    bestand.Read(bytes, n, true);
    alles.insert(alles.end(), bytes.begin(), bytes.end());
  }
  return alles;
}

TEST(Tussenvoegsels, ConversionSplitsStoredRecordsAndRebuildsTheIndex) {
  Familie familie;
  Stamboom& boom = familie.Boom();
  Personen& index = familie.Index();
  struct Nieuw {
    uint32_t id;
    const char* achternaam;
    const char* voorvoegsel;  // already set, or null
    const char* naDeConversie;
    const char* voorvoegselNa;
  };
  const std::vector<Nieuw> nieuw = {
      {101, "van der Berg", nullptr, "Berg", "van der"},
      {102, "Berg van der", nullptr, "Berg", "van der"},
      {103, "'t Hart", nullptr, "Hart", "'t"},
      {104, "D'Artagnan", nullptr, "Artagnan", "D'"},
      {105, "van der", nullptr, "", "van der"},
      {108, "van", nullptr, "van", ""},
      {106, "Vandenberg", nullptr, "Vandenberg", ""},
      // A person with a prefix keeps its surname as it is.
      {107, "van Dam", "de", "van Dam", "de"},
  };
  for (const Nieuw& n : nieuw) {
    PERSOON_REC p = familie.Persoon(n.id, "Kees", n.achternaam, kMan);
    if (n.voorvoegsel) p.persoon.prefix = familie.Tekst(kPoolVoorvoegsel, n.voorvoegsel);
    familie.VoegToe(p);
  }
  index.Sort(true);
  const size_t aantal = index.Alle().size();
  // The reference person's kinship lives only in the index.
  ASSERT_TRUE(index.SetKwartiernummer(Familie::kPieter, -1));
  // A publication filter that masks every copy: the conversion must work on
  // the stored records, never write a mask back.
  index.SetPublicatieFilter([](PERSOON_REC& p) {
    p.persoon.surname = PERSOON::kMaskedSurname;
    p.persoon.givenNames = 0;
  });

  Meter meter;
  boom.ConvertTussenvoegsels(meter);

  for (const Nieuw& n : nieuw) {
    const PERSOON* p = index.FindPersoon(n.id);
    ASSERT_NE(p, nullptr) << n.achternaam;
    EXPECT_EQ(Naam(boom, kPoolAchternaam, p->surname), n.naDeConversie) << n.achternaam;
    EXPECT_EQ(Naam(boom, kPoolVoorvoegsel, p->prefix), n.voorvoegselNa) << n.achternaam;
    const PERSOON schijf = OpSchijf(boom, p->recordNr);
    EXPECT_EQ(schijf.surname, p->surname) << n.achternaam;
    EXPECT_EQ(schijf.prefix, p->prefix) << n.achternaam;
    EXPECT_EQ(Naam(boom, kPoolVoornaam, schijf.givenNames), "Kees") << n.achternaam;
  }
  EXPECT_EQ(Naam(boom, kPoolAchternaam, OpSchijf(boom, 0).surname), "Smit");  // Jan, untouched
  // The index holds the live records again, sorted, with what it held in
  // memory; the visible list shows all of them.
  EXPECT_EQ(index.Alle().size(), aantal);
  EXPECT_EQ(index.Zichtbaar().size(), aantal);
  EXPECT_EQ(index.FindPersoon(12), nullptr);  // the deleted slot
  for (size_t i = 1; i < index.Alle().size(); ++i) {
    EXPECT_LT(index.ComparePersonen(*index.Alle()[i - 1], *index.Alle()[i]), 0) << i;
  }
  EXPECT_EQ(index.Kopie(*index.FindPersoon(Familie::kPieter)).kwartiernummer, -1);
  // Gauge: 2N + 1 with N the persons of the index; a step per person and
  // one per live record read back; the label empty.
  EXPECT_EQ(meter.maxima, std::vector<int>{2 * static_cast<int>(aantal) + 1});
  ASSERT_FALSE(meter.posities.empty());
  EXPECT_EQ(meter.posities.front(), 0);
  EXPECT_EQ(meter.posities.back(), 2 * static_cast<int>(aantal));
  EXPECT_EQ(meter.teksten, std::vector<std::string>{""});
  EXPECT_GE(meter.gevraagd, static_cast<int>(aantal));

  // A second run finds every prefix split off already.
  const std::vector<uint8_t> voor = PersoonBestand(boom);
  const uint32_t achternamen = boom.Pool(PoolSlot(kPoolAchternaam))->NextId();
  const uint32_t voorvoegsels = boom.Pool(PoolSlot(kPoolVoorvoegsel))->NextId();
  Meter nogmaals;
  boom.ConvertTussenvoegsels(nogmaals);
  EXPECT_EQ(PersoonBestand(boom), voor);
  EXPECT_EQ(boom.Pool(PoolSlot(kPoolAchternaam))->NextId(), achternamen);
  EXPECT_EQ(boom.Pool(PoolSlot(kPoolVoorvoegsel))->NextId(), voorvoegsels);
  EXPECT_EQ(index.Alle().size(), aantal);
}

// A name without a prefix is left as it is, blanks and all, and the pools
// get no trimmed copy of it.
TEST(Tussenvoegsels, ConversionWithoutPrefixesChangesNothing) {
  Familie familie;
  Stamboom& boom = familie.Boom();
  familie.VoegToe(familie.Persoon(101, "Kees", " Zwart ", kMan));
  familie.Index().Sort(true);
  const std::vector<uint8_t> voor = PersoonBestand(boom);
  const uint32_t achternamen = boom.Pool(PoolSlot(kPoolAchternaam))->NextId();
  const uint32_t voorvoegsels = boom.Pool(PoolSlot(kPoolVoorvoegsel))->NextId();
  Meter meter;
  boom.ConvertTussenvoegsels(meter);
  EXPECT_EQ(PersoonBestand(boom), voor);
  EXPECT_EQ(boom.Pool(PoolSlot(kPoolAchternaam))->NextId(), achternamen);
  EXPECT_EQ(boom.Pool(PoolSlot(kPoolVoorvoegsel))->NextId(), voorvoegsels);
  EXPECT_EQ(Naam(boom, kPoolAchternaam, familie.Index().FindPersoon(101)->surname), " Zwart ");
}

}  // namespace
