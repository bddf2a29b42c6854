// Links between persons: the mirror of every kind, the guarded changes of
// the link list and its file, and the lookups over a person's links.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/user_interface.h"
#include "fixtures/familie.h"
#include "model/record_indexes.h"
#include "model/relatie_wording.h"
#include "model/relaties_test_util.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "store/store_test_util.h"

namespace {

using fixtures::Familie;
using relaties_test::Link;

// Every stored field, the reserved ones included.
std::vector<uint8_t> Bytes(const Koppeling& k) {
  const auto b = record_codec::Encode(k);
  return {b.begin(), b.end()};
}

const Koppeling* Opgeslagen(const Stamboom& b, const Koppeling& sleutel) {
  for (const Koppeling& k : b.koppelingen) {
    if (k.personA == sleutel.personA && k.personB == sleutel.personB && k.kind == sleutel.kind &&
        k.subKind == sleutel.subKind && k.relationId == sleutel.relationId) {
      return &k;
    }
  }
  return nullptr;
}

std::vector<uint8_t> LijstBytes(const Stamboom& b) {
  std::vector<uint8_t> uit(IndexFile::kHeaderSize, 0);
  const auto array = b.IndexBytes(Stamboom::kKoppelingIdx);
  uit.insert(uit.end(), array.begin(), array.end());
  return uit;
}

// The index file once the journal's records are in it.
std::vector<uint8_t> Bestand(Stamboom& b) {
  EXPECT_TRUE(b.SchrijfIndexen());
  return store_test::Bytes(b.Index(Stamboom::kKoppelingIdx).path());
}

IndexArray<Koppeling>::const_iterator Plek(const Stamboom& b, const Koppeling* k) {
  return b.koppelingen.begin() + (std::find_if(b.koppelingen.begin(), b.koppelingen.end(),
                                               [k](const Koppeling& x) { return &x == k; }) -
                                  b.koppelingen.begin());
}

class Koppelingen : public ::testing::Test {
 protected:
  Familie f;
  Stamboom& b = f.Boom();
};

TEST_F(Koppelingen, SpiegelVanElkeSoort) {
  const std::pair<int16_t, int16_t> gevallen[] = {
      {0, 0},  {1, 1},  {2, 3},   {3, 2},   {4, 4},   {5, 5},   {6, 6},
      {7, 13}, {8, 14}, {9, 15},  {10, 16}, {11, 17}, {12, 18}, {13, 7},
      {14, 8}, {15, 9}, {16, 10}, {17, 11}, {18, 12}, {19, 19},
  };
  // Every kind and its mirror has a key of its own, so one tree holds them all.
  Stamboom& s = b;
  const size_t voor = s.koppelingen.size();
  for (const auto& [soort, spiegel] : gevallen) {
    Koppeling k = Link(Familie::kTom, Familie::kHenk, soort, 6, 2);
    k.quality = 3;
    k.position = 4;
    k.reserved14 = {0xAB, 0xCD};
    k.reserved28 = 0x01020304;
    ASSERT_TRUE(s.AddKoppeling(k)) << soort;
    Koppeling m = k;
    m.personA = Familie::kHenk;
    m.personB = Familie::kTom;
    m.kind = spiegel;
    const Koppeling* heen = Opgeslagen(s, k);
    const Koppeling* terug = Opgeslagen(s, m);
    ASSERT_NE(heen, nullptr) << soort;
    ASSERT_NE(terug, nullptr) << soort;
    EXPECT_EQ(Bytes(*heen), Bytes(k)) << soort;
    EXPECT_EQ(Bytes(*terug), Bytes(m)) << soort;
    EXPECT_EQ(Bestand(s), LijstBytes(s)) << soort;
  }
  // Every link and mirror went in at its place: lookups by binary search
  // depend on it.
  EXPECT_TRUE(std::is_sorted(
      s.koppelingen.begin(), s.koppelingen.end(),
      [](const Koppeling& x, const Koppeling& y) { return CompareKoppeling(x, y) < 0; }));
  EXPECT_EQ(s.koppelingen.size(), voor + 2 * std::size(gevallen));
}

TEST_F(Koppelingen, NieuweKoppelingStaatOpHaarPlaatsInHetBestand) {
  // Golden bytes of the two entries Tom -> Henk partner (relation 9) and its
  // mirror, which sort apart: Tom is 8, Henk 11.
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kTom, Familie::kHenk, kPartner, 9)));
  const std::vector<uint8_t> heen = {8, 0, 0, 0, 11, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0,
                                     0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> terug = {11, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0,
                                      0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto bestand = Bestand(b);
  ASSERT_EQ(bestand, LijstBytes(b));
  const auto zoek = [&](const std::vector<uint8_t>& entry) {
    for (size_t off = IndexFile::kHeaderSize; off + 32 <= bestand.size(); off += 32) {
      if (std::equal(entry.begin(), entry.end(), bestand.begin() + static_cast<long>(off))) {
        return (off - IndexFile::kHeaderSize) / 32;
      }
    }
    return size_t{9999};
  };
  const size_t i = zoek(heen);
  const size_t j = zoek(terug);
  ASSERT_NE(i, 9999u);
  ASSERT_NE(j, 9999u);
  // Tom's links come after Pieter's and before Henk's; Henk's witness link to
  // Pieter sorts before the new one (B 5 before B 8).
  EXPECT_EQ(b.koppelingen[i - 1].personA, static_cast<uint32_t>(Familie::kTom));
  EXPECT_EQ(b.koppelingen[j - 1].personA, static_cast<uint32_t>(Familie::kHenk));
  EXPECT_EQ(b.koppelingen[j - 1].personB, static_cast<uint32_t>(Familie::kPieter));
}

TEST_F(Koppelingen, BestaandeSleutelOfSpiegelWordtGeweigerd) {
  const auto lijst = b.koppelingen.ToVector();
  const auto bestand = Bestand(b);

  Koppeling alleenKwaliteit =
      Link(Familie::kPieter, Familie::kEls, kPartner, Familie::kRelatieElsPieter);
  alleenKwaliteit.quality = 2;
  alleenKwaliteit.position = 7;
  EXPECT_FALSE(b.AddKoppeling(alleenKwaliteit));

  // Only the mirror is stored: the link itself would be the second copy.
  b.koppelingen.erase(Plek(b, Opgeslagen(b, Link(Familie::kEls, Familie::kPieter, kPartner,
                                                 Familie::kRelatieElsPieter))));
  const auto zonderEen = b.koppelingen.ToVector();
  EXPECT_FALSE(
      b.AddKoppeling(Link(Familie::kEls, Familie::kPieter, kPartner, Familie::kRelatieElsPieter)));
  EXPECT_EQ(b.koppelingen.size(), zonderEen.size());
  EXPECT_EQ(b.koppelingen.size() + 1, lijst.size());
  EXPECT_EQ(Bestand(b), bestand);
}

TEST_F(Koppelingen, VerwijderenNeemtDeSpiegelMee) {
  const size_t voor = b.koppelingen.size();
  // Henk witnessed the marriage of Pieter: 13 from Henk, 7 from Pieter.
  ASSERT_NE(Opgeslagen(b, Link(Familie::kPieter, Familie::kHenk, kGetuigeHuwelijk,
                               Familie::kRelatieElsPieter)),
            nullptr);
  EXPECT_TRUE(b.DeleteKoppeling(
      Link(Familie::kHenk, Familie::kPieter, kIsGetuigeHuwelijk, Familie::kRelatieElsPieter)));
  EXPECT_EQ(b.koppelingen.size(), voor - 2);
  // He also witnessed the registration of Tom's birth.
  EXPECT_TRUE(b.HeeftKoppelingen(Familie::kHenk));
  EXPECT_TRUE(b.DeleteKoppeling(Link(Familie::kHenk, Familie::kTom, kIsGetuigeGeboorte, 0)));
  EXPECT_FALSE(b.HeeftKoppelingen(Familie::kHenk));
  EXPECT_EQ(Bestand(b), LijstBytes(b));

  // A link whose mirror is missing: the one entry goes, the file follows.
  Koppeling vader = Link(Familie::kTom, Familie::kPieter, kOuder, Familie::kRelatieElsPieter);
  const Koppeling* spiegel = Opgeslagen(b, vader.Spiegel());
  b.koppelingen.erase(Plek(b, spiegel));
  EXPECT_TRUE(b.DeleteKoppeling(vader));
  EXPECT_EQ(Opgeslagen(b, vader), nullptr);
  EXPECT_EQ(b.koppelingen.size(), voor - 6);
  EXPECT_EQ(Bestand(b), LijstBytes(b));
}

TEST_F(Koppelingen, SoortWijzigenBehoudtDeKoppelingAlsDeNieuweSleutelBestaat) {
  // Pieter -> Els is a partner link; changing it to "has parent" would make
  // Els a parent of Pieter, and that link is made first.
  ASSERT_TRUE(
      b.AddKoppeling(Link(Familie::kPieter, Familie::kEls, kOuder, Familie::kRelatieElsPieter)));
  const auto lijst = b.koppelingen.ToVector();
  const auto bestand = Bestand(b);
  Koppeling k = Link(Familie::kPieter, Familie::kEls, kPartner, Familie::kRelatieElsPieter);
  EXPECT_FALSE(b.SetKoppelingSoort(k, kOuder));
  EXPECT_EQ(k.kind, kPartner);
  EXPECT_EQ(b.koppelingen.size(), lijst.size());
  EXPECT_NE(Opgeslagen(b, k), nullptr);
  EXPECT_NE(Opgeslagen(b, k.Spiegel()), nullptr);
  EXPECT_EQ(Bestand(b), bestand);
}

TEST_F(Koppelingen, VeelKoppelingenIneensAllesOfNiets) {
  const auto lijst = b.koppelingen.ToVector();
  const auto bestand = Bestand(b);
  const std::vector<Koppeling> nieuw = {
      Link(Familie::kLisa, Familie::kHenk, kGetuigeGeboorte, 0),
      Link(Familie::kLisa, Familie::kHenk, kGetuigeDoop, 0),
      Link(Familie::kDaan, Familie::kJan, kGetuigeGeboorte, 0),
  };

  // One link of the batch is stored already: nothing changes.
  std::vector<Koppeling> metBestaande = nieuw;
  metBestaande.push_back(
      Link(Familie::kPieter, Familie::kEls, kPartner, Familie::kRelatieElsPieter));
  EXPECT_FALSE(b.AddKoppelingen(metBestaande));
  EXPECT_EQ(b.koppelingen.size(), lijst.size());
  EXPECT_EQ(Bestand(b), bestand);

  // A failed write of the file leaves list and file as they were.
  // The change goes to the journal first.
  platform::InjectFault(platform::FaultOp::Write, IndexJournaal::kExtensie);
  EXPECT_FALSE(b.AddKoppelingen(nieuw));
  platform::ClearFaults();
  ASSERT_EQ(b.koppelingen.size(), lijst.size());
  for (size_t i = 0; i < lijst.size(); ++i) EXPECT_EQ(Bytes(b.koppelingen[i]), Bytes(lijst[i]));
  EXPECT_EQ(Bestand(b), bestand);

  // Otherwise every link comes in with its mirror, in key order, as one
  // link at a time would have stored them.
  ASSERT_TRUE(b.AddKoppelingen(nieuw));
  const auto ineens = b.koppelingen.ToVector();
  EXPECT_EQ(ineens.size(), lijst.size() + 2 * nieuw.size());
  EXPECT_TRUE(std::is_sorted(
      ineens.begin(), ineens.end(),
      [](const Koppeling& x, const Koppeling& y) { return CompareKoppeling(x, y) < 0; }));
  EXPECT_EQ(Bestand(b), LijstBytes(b));

  Familie apart;
  for (const Koppeling& k : nieuw) ASSERT_TRUE(apart.Boom().AddKoppeling(k));
  ASSERT_EQ(apart.Boom().koppelingen.size(), ineens.size());
  for (size_t i = 0; i < ineens.size(); ++i) {
    EXPECT_EQ(Bytes(apart.Boom().koppelingen[i]), Bytes(ineens[i]));
  }
}

TEST_F(Koppelingen, SoortWijzigenBehoudtDeKoppelingAlsHetBestandNietGeschrevenWordt) {
  const auto lijst = b.koppelingen.ToVector();
  const auto bestand = Bestand(b);
  Koppeling k =
      Link(Familie::kDaan, Familie::kSophie, kOuder, Familie::kRelatieSophiePieter, kAdoptie);
  // The change goes to the journal first.
  platform::InjectFault(platform::FaultOp::Write, IndexJournaal::kExtensie);
  EXPECT_FALSE(b.SetKoppelingSubsoort(k, kPleeg));
  platform::ClearFaults();
  EXPECT_EQ(k.subKind, kAdoptie);
  ASSERT_EQ(b.koppelingen.size(), lijst.size());
  for (size_t i = 0; i < lijst.size(); ++i) EXPECT_EQ(Bytes(b.koppelingen[i]), Bytes(lijst[i]));
  EXPECT_EQ(Bestand(b), bestand);

  // Without the fault the change goes through, mirror included.
  EXPECT_TRUE(b.SetKoppelingSubsoort(k, kPleeg));
  EXPECT_EQ(k.subKind, kPleeg);
  EXPECT_TRUE(b.IsKindVan(Familie::kSophie, Familie::kDaan, kPleeg));
  EXPECT_FALSE(b.IsKindVan(Familie::kSophie, Familie::kDaan, kAdoptie));
  EXPECT_EQ(b.koppelingen.size(), lijst.size());
  EXPECT_EQ(Bestand(b), LijstBytes(b));

  Koppeling partner =
      Link(Familie::kSophie, Familie::kPieter, kPartner, Familie::kRelatieSophiePieter);
  EXPECT_TRUE(b.SetKoppelingSoort(partner, kGetuigeRegistratie));
  EXPECT_NE(Opgeslagen(b, Link(Familie::kPieter, Familie::kSophie, kIsGetuigeRegistratie,
                               Familie::kRelatieSophiePieter)),
            nullptr);
  EXPECT_EQ(Opgeslagen(b, Link(Familie::kPieter, Familie::kSophie, kPartner,
                               Familie::kRelatieSophiePieter)),
            nullptr);
}

TEST_F(Koppelingen, KwaliteitAlleenOokZonderSpiegel) {
  Koppeling k = Link(Familie::kLisa, Familie::kEls, kOuder, Familie::kRelatieElsPieter);
  b.koppelingen.erase(Plek(b, Opgeslagen(b, k.Spiegel())));
  const auto lijst = b.koppelingen.ToVector();
  k.quality = 2;
  EXPECT_TRUE(b.SetKoppelingKwaliteit(k));
  ASSERT_EQ(b.koppelingen.size(), lijst.size());
  for (size_t i = 0; i < lijst.size(); ++i) {
    EXPECT_EQ(b.koppelingen[i].personA, lijst[i].personA);
    EXPECT_EQ(b.koppelingen[i].personB, lijst[i].personB);
    EXPECT_EQ(b.koppelingen[i].kind, lijst[i].kind);
  }
  EXPECT_EQ(Opgeslagen(b, k)->quality, 2);
  EXPECT_EQ(Bestand(b), LijstBytes(b));
}

TEST_F(Koppelingen, KindAanRelatieKoppelenLaatEenKoppelingOver) {
  // Pieter (5) has Daan (10) twice as biological child, in relations 2 and
  // 1; Daan has Jan (1) twice as parent, the child below the parent's id.
  struct Geval {
    uint32_t ouder;
    uint32_t kind;
  };
  for (const Geval g :
       {Geval{Familie::kPieter, Familie::kDaan}, Geval{Familie::kDaan, Familie::kJan}}) {
    Familie schoon;
    Stamboom& s = schoon.Boom();
    // The family holds some of them already: those adds are refused.
    static_cast<void>(s.AddKoppeling(Link(g.ouder, g.kind, kKind, 1)));
    static_cast<void>(s.AddKoppeling(Link(g.ouder, g.kind, kKind, 2)));
    ASSERT_TRUE(s.SetKindRelatie(Link(g.ouder, g.kind, kKind, 0), 4));
    int heen = 0;
    int terug = 0;
    for (const Koppeling& k : s.koppelingen) {
      if (k.personA == g.ouder && k.personB == g.kind && k.kind == kKind) {
        ++heen;
        EXPECT_EQ(k.relationId, 4u);
      }
      if (k.personA == g.kind && k.personB == g.ouder && k.kind == kOuder) {
        ++terug;
        EXPECT_EQ(k.relationId, 4u);
      }
    }
    EXPECT_EQ(heen, 1);
    EXPECT_EQ(terug, 1);
    EXPECT_EQ(Bestand(s), LijstBytes(s));
  }
}

TEST_F(Koppelingen, OudersEnKinderenOpzoeken) {
  EXPECT_EQ(b.GetVader(Familie::kTom), static_cast<uint32_t>(Familie::kPieter));
  EXPECT_EQ(b.GetMoeder(Familie::kTom), static_cast<uint32_t>(Familie::kEls));
  // Daan's mother is adoptive only.
  EXPECT_EQ(b.GetMoeder(Familie::kDaan), 0u);
  EXPECT_EQ(b.GetMoederVanSoort(Familie::kDaan, kAdoptie, 0),
            static_cast<uint32_t>(Familie::kSophie));
  EXPECT_EQ(b.GetMoederVanSoort(Familie::kDaan, kAdoptie, Familie::kEls), 0u);
  EXPECT_EQ(b.GetVaderVanSoort(Familie::kDaan, kAdoptie, 0), 0u);
  // A female biological parent is no father.
  Koppeling k = Link(Familie::kEls, Familie::kKees, kOuder, Familie::kRelatieKeesAnna);
  ASSERT_TRUE(b.DeleteKoppeling(k));
  EXPECT_EQ(b.GetVader(Familie::kEls), 0u);
  EXPECT_EQ(b.GetMoeder(Familie::kEls), static_cast<uint32_t>(Familie::kAnna));

  // Tom, Lisa, Daan, Bram, the foster child Fenna and the stillborn child.
  EXPECT_EQ(b.CountKinderen(Familie::kPieter), 6u);
  EXPECT_EQ(b.CountKinderen(Familie::kHenk), 0u);
  EXPECT_EQ(b.CountKinderen(4711), 0u);
  EXPECT_EQ(b.CountOuders(Familie::kDaan, kBiologisch), 1u);
  EXPECT_EQ(b.CountOuders(Familie::kDaan, kAdoptie), 1u);
  EXPECT_TRUE(b.IsKindVan(Familie::kSophie, Familie::kDaan, kAdoptie));
  EXPECT_FALSE(b.IsKindVan(Familie::kSophie, Familie::kDaan, kBiologisch));

  PERSOON_RELATIE ouders;
  b.GetOudersVanSoort(Familie::kLisa, ouders, kBiologisch);
  ASSERT_EQ(ouders.size(), 2u);
  EXPECT_EQ(ouders[0].persoon.persoon.id, static_cast<uint32_t>(Familie::kPieter));
  EXPECT_EQ(ouders[1].persoon.persoon.id, static_cast<uint32_t>(Familie::kEls));
  EXPECT_EQ(ouders[1].koppeling.kind, kOuder);
}

TEST_F(Koppelingen, KoppelingVanRelatieEnTussenTweePersonen) {
  Koppeling k;
  ASSERT_TRUE(b.GetKoppeling(Familie::kPieter, Familie::kRelatieSophiePieter, k));
  // Pieter's run: Jan (parent), Maria (parent), Els, Sophie, ... the first
  // link with relation 2 is the one to Sophie.
  EXPECT_EQ(k.personB, static_cast<uint32_t>(Familie::kSophie));
  EXPECT_EQ(k.kind, kPartner);
  Koppeling onaangeroerd = Link(1, 2, 3);
  EXPECT_FALSE(b.GetKoppeling(Familie::kPieter, 99, onaangeroerd));
  EXPECT_EQ(onaangeroerd.kind, 3);

  const Koppeling tussen = b.GetKoppelingTussen(Familie::kDaan, Familie::kSophie, kOuder);
  EXPECT_EQ(tussen.subKind, kAdoptie);
  const Koppeling geen = b.GetKoppelingTussen(Familie::kTom, Familie::kHenk, kPartner);
  EXPECT_EQ(Bytes(geen), Bytes(Koppeling{}));
}

TEST_F(Koppelingen, KoppelingMarkeertDeVerwantengroepenVanBeidePersonen) {
  GROEP verwanten;
  verwanten.kind = kGroepVast;
  ASSERT_TRUE(b.AddGroep(verwanten));
  ASSERT_TRUE(b.AddVerwantenConditie(verwanten.groupId, Familie::kJan, VerwantenKeuze{}));
  GROEP vast;
  vast.kind = kGroepVast;
  ASSERT_TRUE(b.AddGroep(vast));
  b.Groepen().Nieuw(verwanten.groupId).Add(Familie::kHenk);
  b.Groepen().Nieuw(vast.groupId).Add(Familie::kTom);
  struct TelVernieuwingen : UserInterface {
    void VernieuwGroepenVenster() override { ++vernieuwd; }
    int vernieuwd = 0;
  } ui;
  SetUserInterface(&ui);

  EXPECT_FALSE(b.AddKoppeling(
      Link(Familie::kHenk, Familie::kPieter, kIsGetuigeHuwelijk, Familie::kRelatieElsPieter)));
  EXPECT_FALSE(b.GetGroep(verwanten.groupId).MoetHerevalueren());
  EXPECT_TRUE(b.AddKoppeling(Link(Familie::kTom, Familie::kHenk, kIsGetuigeGeboorte)));
  SetUserInterface(nullptr);
  EXPECT_TRUE(b.GetGroep(verwanten.groupId).MoetHerevalueren());
  EXPECT_FALSE(b.GetGroep(vast.groupId).MoetHerevalueren());
  EXPECT_EQ(ui.vernieuwd, 1);
}

}  // namespace
