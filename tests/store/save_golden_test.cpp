// The container a save writes after single edits of a seeded synthetic tree,
// byte for byte: any change in how the person list, the indexes or their
// files are kept in memory and written must leave the saved file as it is.
// The golden is the SHA-256 and size of the container the whole-file
// rewrites gave for the same edits.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "app/datum.h"
#include "fixtures/gemaskeerde_container.h"
#include "fixtures/sha256.h"
#include "model/personen.h"
#include "records/codes.h"
#include "settings/configuratie.h"
#include "store/data_file.h"
#include "store/open_test_helpers.h"

namespace {

constexpr size_t kPersonen = 3000;
constexpr uint32_t kZaad = 11;
constexpr uint32_t kStempelDatum = 0x07E80615;  // any fixed value will do
constexpr uint32_t kStempelTijd = 12345678;

// The edits, one at a time and each written through as the program does
// outside a bulk scope.
class Bewerkingen {
 public:
  explicit Bewerkingen(synthetic::FamilieBoom& gen)
      : boom_(gen.Tree()), volgendeRelatie_(static_cast<uint32_t>(gen.Tellingen().relaties) + 1) {}

  // A living person, spread over the tree; deleted ids are passed over.
  uint32_t Persoon(uint64_t i) {
    const uint32_t hoogste = boom_.Personen().NextId() - 1;
    for (;; ++i) {
      const uint32_t id = 1 + static_cast<uint32_t>((i * 7919) % hoogste);
      if (boom_.Personen().FindPersoon(id)) return id;
    }
  }

  void Getuige(uint64_t i) {
    Koppeling k;
    k.personA = Persoon(i);
    k.personB = Persoon(i + 1009);
    if (k.personB == k.personA) k.personB = Persoon(i + 1);
    k.kind = kIsGetuigeGeboorte;
    k.subKind = static_cast<int32_t>(i % 1000);
    ASSERT_TRUE(boom_.AddKoppeling(k));
    getuigen_.push_back(k);
  }

  void VerwijderGetuige() {
    ASSERT_FALSE(getuigen_.empty());
    EXPECT_TRUE(boom_.DeleteKoppeling(getuigen_.front()));
    getuigen_.erase(getuigen_.begin());
  }

  // A new relation of two persons with its partner link.
  void Relatie(uint64_t i) {
    HUWELIJK h;
    h.relationId = volgendeRelatie_++;
    h.partner1 = Persoon(i);
    h.partner2 = Persoon(i + 31);
    h.form = kHuwelijk;
    h.civilDate = Datum::Maak(1900 + static_cast<int>(i % 100), 5, 1).GetWaarde();
    ASSERT_TRUE(boom_.SaveHuwelijk(h));
    Koppeling k;
    k.personA = h.partner1;
    k.personB = h.partner2;
    k.kind = kPartner;
    k.relationId = h.relationId;
    ASSERT_TRUE(boom_.AddKoppeling(k));
    relaties_.push_back(h);
  }

  void VerwijderRelatie() {
    ASSERT_FALSE(relaties_.empty());
    const HUWELIJK h = relaties_.back();
    relaties_.pop_back();
    boom_.DeleteHuwelijk(h.partner1, h.partner2, h.relationId);
  }

  // The first fact of a person with facts, its dates moved.
  void WijzigFeit(uint64_t& i) {
    std::vector<FEIT> feiten;
    for (;; ++i) {
      boom_.GetFeiten(Persoon(i), feiten, -1, false);
      if (!feiten.empty()) break;
    }
    ++i;
    FEIT f = feiten.front();
    f.fromDate = Datum::Maak(1950, 1 + static_cast<int>(i % 12), 1).GetWaarde();
    f.untilDate = Datum::Maak(1960, 1, 1).GetWaarde();
    ASSERT_TRUE(boom_.UpdateFeit(f));
  }

  void NieuwFeit(uint64_t i) {
    FEIT f;
    f.personId = Persoon(i);
    f.type = kFeitAdres;
    f.fromDate = Datum::Maak(1930, 3, 1 + static_cast<int>(i % 28)).GetWaarde();
    f.place = 1;
    ASSERT_TRUE(boom_.AddFeit(f.personId, f));
    nieuweFeiten_.push_back(f);
  }

  void VerwijderFeit() {
    ASSERT_FALSE(nieuweFeiten_.empty());
    const FEIT f = nieuweFeiten_.front();
    nieuweFeiten_.erase(nieuweFeiten_.begin());
    if (boom_.Personen().FindPersoon(f.personId)) {
      EXPECT_TRUE(boom_.DeleteFeit(f.personId, f.recordNr));
    }
  }

  // A person like an existing one, with fixed stamps, and a parent link.
  void NieuwePersoon(uint64_t i) {
    const uint32_t voorbeeld = Persoon(i);
    PERSOON_REC rec = boom_.Personen().Kopie(*boom_.Personen().FindPersoon(voorbeeld));
    rec.persoon.id = 0;
    rec.persoon.entryDate = kStempelDatum;
    rec.persoon.entryTime = kStempelTijd;
    rec.persoon.changeDate = 0;
    rec.persoon.changeTime = 0;
    rec.persoon.birthDate = Datum::Maak(1990, 1 + static_cast<int>(i % 12), 1).GetWaarde();
    const uint32_t id = boom_.Personen().NextId();
    ASSERT_TRUE(boom_.AddPersoon(rec));
    ASSERT_NE(boom_.Personen().FindPersoon(id), nullptr);
    Koppeling k;
    k.personA = id;
    k.personB = voorbeeld;
    k.kind = kOuder;
    k.subKind = kBiologisch;
    ASSERT_TRUE(boom_.AddKoppeling(k));
  }

  // A person's birth date changed, without a change stamp.
  void WijzigPersoon(uint64_t i) {
    const PERSOON* gevonden = boom_.Personen().FindPersoon(Persoon(i));
    ASSERT_NE(gevonden, nullptr);
    const PERSOON_REC opgeslagen = boom_.Personen().Kopie(*gevonden);
    PERSOON_REC bewerkt = opgeslagen;
    bewerkt.persoon.birthDate = Datum::Maak(1875, 7, 1 + static_cast<int>(i % 28)).GetWaarde();
    ASSERT_TRUE(boom_.SavePersoon(opgeslagen, bewerkt, false));
  }

  void VerwijderPersoon(uint64_t i) {
    const uint32_t id = Persoon(i);
    boom_.DeletePersoon(id);
    ASSERT_EQ(boom_.Personen().FindPersoon(id), nullptr);
  }

 private:
  Stamboom& boom_;
  uint32_t volgendeRelatie_;
  std::vector<Koppeling> getuigen_;
  std::vector<HUWELIJK> relaties_;
  std::vector<FEIT> nieuweFeiten_;
};

TEST(SaveGoldenTest, Sha256MatchesKnownDigests) {
  const struct {
    std::string tekst;
    const char* digest;
  } gevallen[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first padding block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& g : gevallen) {
    const auto* p = reinterpret_cast<const uint8_t*>(g.tekst.data());
    EXPECT_EQ(fixtures::Sha256Hex({p, g.tekst.size()}), g.digest) << g.tekst.size();
  }
}

TEST(SaveGoldenTest, SingleEditsOfASyntheticTreeSaveTheGoldenContainer) {
  open_test::Omgeving stil;  // messages recorded, never shown
  // A new tree takes its person-number counter from the settings, which
  // tests before this one may have moved.
  struct Teller {
    int32_t oud = Configuratie.StamboomTeller;
    ~Teller() { Configuratie.StamboomTeller = oud; }
  } teller;
  Configuratie.StamboomTeller = 0;
  synthetic::FamilieBoom gen(kPersonen, kZaad);
  ASSERT_TRUE(gen.IsOpen());
  Stamboom& boom = gen.Tree();
  ASSERT_TRUE(boom.Direct());
  Bewerkingen b(gen);

  uint64_t i = 1;
  uint64_t feit = 500;
  for (int ronde = 0; ronde < 4; ++ronde) {
    for (int k = 0; k < 8; ++k) ASSERT_NO_FATAL_FAILURE(b.Getuige(i++));
    ASSERT_NO_FATAL_FAILURE(b.VerwijderGetuige());
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(b.Relatie(i++));
    ASSERT_NO_FATAL_FAILURE(b.VerwijderRelatie());
    for (int k = 0; k < 5; ++k) ASSERT_NO_FATAL_FAILURE(b.WijzigFeit(feit));
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(b.NieuwFeit(i++));
    ASSERT_NO_FATAL_FAILURE(b.VerwijderFeit());
    for (int k = 0; k < 6; ++k) ASSERT_NO_FATAL_FAILURE(b.VerwijderPersoon(i++ * 13));
    for (int k = 0; k < 4; ++k) ASSERT_NO_FATAL_FAILURE(b.NieuwePersoon(i++));
    for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(b.WijzigPersoon(i++));
  }
  EXPECT_TRUE(stil.Meldingen().empty());
  ASSERT_TRUE(boom.Save(""));

  const auto bytes = store_test::Bytes(boom.Folder() + boom.Naam() + ".hrdf");
  const auto gemaskeerd = fixtures::GemaskeerdeContainer(bytes);
  EXPECT_EQ(bytes.size(), 1090140u);
  EXPECT_EQ(fixtures::Sha256Hex(gemaskeerd),
            "c19b3beb9f56b22dad659e57c5f8bc69ea6a3fc1d630ed52883090d43e5c7dbd");
}

}  // namespace
