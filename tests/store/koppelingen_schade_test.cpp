// A damaged link file: the open says so, and the file repair gives every
// link its mirror back or removes it, and says how many it changed. The
// damage is done to the packed link file in the container of the family of
// the fixture, whose 56 links begin with
//   link 0: Jan (1) -> Maria (2), partner (kind 1), relation 3
//   link 1: Jan (1) -> Pieter (5), has child (kind 3), relation 3, biological
//   link 42: Henk (11) -> Pieter (5), witness of the civil marriage (kind 13)
//            of relation 1
//   link 43: Henk (11) -> Tom (8), witness of the birth registration (15)
// and end with the links of Lisa (9), Daan (10), Henk and of the persons
// 13 to 18, none of which is the mirror of another of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/progress.h"
#include "fixtures/familie.h"
#include "model/bestandsherstel.h"
#include "model/record_indexes.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;
using open_test::Omgeving;

constexpr size_t kKop = 20;  // the zero header of an index file
constexpr size_t kLink = Koppeling::kSize;

// Rewrites the container at pad with the content of one packed file changed.
void WijzigInContainer(const std::string& pad, const std::string& naam,
                       const std::function<void(std::vector<uint8_t>&)>& wijzig) {
  open_test::Inhoud inhoud = open_test::LeesContainer(pad);
  const std::vector<uint8_t> alles = store_test::Bytes(pad);
  std::vector<uint8_t> uit(alles.begin(), alles.begin() + StamboomHeader::kSize);
  bool gevonden = false;
  for (auto& [n, bytes] : inhoud) {
    if (n == naam) {
      wijzig(bytes);
      gevonden = true;
    }
    store_test::PutLe32(uit, static_cast<uint32_t>(n.size()));
    uit.insert(uit.end(), n.begin(), n.end());
    store_test::PutLe32(uit, static_cast<uint32_t>(bytes.size()));
    uit.insert(uit.end(), bytes.begin(), bytes.end());
  }
  ASSERT_TRUE(gevonden) << naam;
  store_test::PutBytes(pad, uit);
}

std::vector<Koppeling> Links(const Stamboom& boom) { return boom.koppelingen.ToVector(); }

bool Gelijk(const std::vector<Koppeling>& a, const std::vector<Koppeling>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return CompareKoppeling(x, y) == 0 && x.quality == y.quality && x.position == y.position;
  });
}

const std::string kOpenKop =
    "Bij het openen van de stamboom is de volgende fout opgetreden:\r\n\r\n"
    "Het bestand met de koppelingen tussen personen is beschadigd: ";
const std::string kOpenStaart =
    ".\r\n\r\nHet is verstandig om een bestandsherstel uit te voeren (zie menu Stamboom)";

struct Schade {
  const char* naam;
  std::function<void(std::vector<uint8_t>&)> doe;
  const char* gevonden;  // what the open says between kOpenKop and kOpenStaart
  const char* hersteld;  // what the repair says
};

std::function<void(std::vector<uint8_t>&)> Flip(size_t link, size_t byte, uint8_t was) {
  return [=](std::vector<uint8_t>& b) {
    const size_t i = kKop + link * kLink + byte;
    ASSERT_LT(i, b.size());
    ASSERT_EQ(b[i], was) << "byte " << i;
    b[i] = static_cast<uint8_t>(~b[i]);
  };
}

TEST(KoppelingenSchadeTest, TheOpenSaysSoAndTheRepairMendsEveryLink) {
  const Schade gevallen[] = {
      {"byte 12 of link 1, its kind: has child (3) becomes 252", Flip(1, 12, 3),
       "1 koppeling van een onbekende soort, koppelingen zonder hun tegenhanger",
       "2 koppelingen tussen personen hersteld: 1 verwijderd, 1 tegenhanger teruggezet."},
      {"byte 7 of link 1, the high byte of Pieter's id: a person that does not exist, after "
       "Jan's next child",
       Flip(1, 7, 0),
       "1 koppeling naar een persoon die niet bestaat, 1 koppeling buiten de volgorde, koppelingen "
       "zonder hun tegenhanger",
       "2 koppelingen tussen personen hersteld: 1 verwijderd, 1 tegenhanger teruggezet."},
      {"byte 0 of link 0, Jan's id 1 becomes 254: gone, and out of its place", Flip(0, 0, 1),
       "1 koppeling naar een persoon die niet bestaat, 1 koppeling buiten de volgorde, koppelingen "
       "zonder hun tegenhanger",
       "2 koppelingen tussen personen hersteld: 1 verwijderd, 1 tegenhanger teruggezet."},
      {"byte 8 of link 0, relation 3 becomes 252, which the tree does not hold", Flip(0, 8, 3),
       "koppelingen zonder hun tegenhanger",
       "2 koppelingen tussen personen hersteld: 1 verwijderd, 1 tegenhanger teruggezet."},
      {"byte 20 of link 1, the parent kind: biological (0) becomes 255", Flip(1, 20, 0),
       "koppelingen zonder hun tegenhanger",
       "2 koppelingen tussen personen hersteld: 1 verwijderd, 1 tegenhanger teruggezet."},
      {"byte 20 of link 43, Henk witnessed Tom's birth registration (0) becomes 255",
       Flip(43, 20, 0), "koppelingen zonder hun tegenhanger",
       "2 koppelingen tussen personen hersteld: 1 verwijderd, 1 tegenhanger teruggezet."},
      {"byte 8 of link 42, the marriage Henk witnessed: relation 1 becomes 254", Flip(42, 8, 1),
       "koppelingen zonder hun tegenhanger",
       "2 koppelingen tussen personen hersteld: 1 verwijderd, 1 tegenhanger teruggezet."},
      {"the last 17 links cut off",
       [](std::vector<uint8_t>& b) {
         ASSERT_EQ(b.size(), kKop + 56 * kLink);
         b.resize(b.size() - 17 * kLink);
       },
       "koppelingen zonder hun tegenhanger",
       "17 koppelingen tussen personen hersteld: 0 verwijderd, 17 tegenhangers teruggezet."},
  };
  Familie f;
  f.SchrijfIndexen();
  ASSERT_TRUE(f.Boom().Save(""));
  const std::vector<Koppeling> heel = Links(f.Boom());
  ASSERT_EQ(heel.size(), 56u);
  const std::string bron = (f.Map() / "Smit.hrdf").string();

  for (const Schade& s : gevallen) {
    for (const bool grondig : {true, false}) {
      SCOPED_TRACE(std::string(s.naam) + (grondig ? ", thorough" : ", plain"));
      Omgeving o;
      const std::string pad = o.Pad("Smit.hrdf");
      fs::copy_file(bron, pad);
      WijzigInContainer(pad, "file_kp.hlf", s.doe);
      {
        Stamboom boom(nullptr, true);
        ASSERT_TRUE(boom.Open(pad));
        EXPECT_EQ(o.Meldingen(), std::vector<std::string>{kOpenKop + s.gevonden + kOpenStaart});

        GeenVoortgang bestand;
        GeenVoortgang totaal;
        BestandsherstelStappen herstel(boom, grondig, bestand, totaal);
        EXPECT_TRUE(herstel.Run());
        EXPECT_EQ(o.Meldingen(),
                  std::vector<std::string>{std::string("Het bestandsherstel heeft ") + s.hersteld});
        EXPECT_TRUE(Gelijk(Links(boom), heel));
        EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
        ASSERT_TRUE(boom.Save(""));
      }
      // Mended for good: the next open finds nothing.
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      EXPECT_EQ(o.Meldingen(), std::vector<std::string>{});
      EXPECT_TRUE(Gelijk(Links(boom), heel));
    }
  }
}

// A list long enough to be looked at in parts side by side, read from its
// file in runs: whole, nothing is said; the damage sits at the places where
// the parts meet (a quarter and half of the list).
TEST(KoppelingenSchadeTest, ALongListIsLookedAtWhole) {
  // A chain of partners: person p (from 2) has the links (p, p - 1) at
  // 2p - 3 and (p, p + 1) at 2p - 2; 71998 links.
  constexpr uint32_t kPersonen = 36000;
  Omgeving o;
  const std::string pad = open_test::KetenBoom(o, "Keten", kPersonen);
  std::vector<Koppeling> heel;
  o.Meldingen();
  {
    // Whole, it opens without a word.
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_TRUE(o.Meldingen().empty());
    EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
    heel = Links(boom);
  }
  ASSERT_EQ(heel.size(), 71998u);
  WijzigInContainer(pad, "file_kp.hlf", [](std::vector<uint8_t>& b) {
    // Link 17999 = (9001, 9000): its kind, partner (1), becomes 254.
    Flip(17999, 12, 1)(b);
    // Link 35998 = (18000, 18001): the high byte of person A, which then
    // names nobody and stands after the first link of the next part.
    Flip(35998, 3, 0)(b);
  });

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_EQ(o.Meldingen(), std::vector<std::string>{
                               kOpenKop +
                               "1 koppeling van een onbekende soort, 1 koppeling naar een persoon "
                               "die niet bestaat, 1 koppeling buiten de volgorde, koppelingen "
                               "zonder hun tegenhanger" +
                               kOpenStaart});
  GeenVoortgang bestand;
  GeenVoortgang totaal;
  BestandsherstelStappen herstel(boom, false, bestand, totaal);
  EXPECT_TRUE(herstel.Run());
  EXPECT_EQ(o.Meldingen(), std::vector<std::string>{"Het bestandsherstel heeft 4 koppelingen "
                                                    "tussen personen hersteld: 2 verwijderd, 2 "
                                                    "tegenhangers teruggezet."});
  EXPECT_TRUE(Gelijk(Links(boom), heel));
}

}  // namespace
