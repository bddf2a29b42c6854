// The container a filtered copy of a seeded synthetic tree writes, byte for
// byte: a faster copy must give the same records in the same slots and the
// same texts under the same numbers. The golden is the SHA-256 and size of
// what the copy gave when it added record by record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "fixtures/gemaskeerde_container.h"
#include "fixtures/sha256.h"
#include "mainwin/opslaan_als.h"
#include "model/personen.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace {

TEST(GefilterdeKopieGolden, HalfASyntheticTreeCopiesToTheGoldenContainer) {
  open_test::Omgeving stil;
  struct Teller {
    int32_t oud = Configuratie.StamboomTeller;
    ~Teller() { Configuratie.StamboomTeller = oud; }
  } teller;
  Configuratie.StamboomTeller = 0;
  synthetic::FamilieBoom gen(3000, 17);
  ASSERT_TRUE(gen.IsOpen());
  Stamboom& boom = gen.Tree();
  // Every second person of the name-sorted list, so that the copy meets the
  // persons in another order than their numbers.
  Personen& p = boom.Personen();
  std::vector<const PERSOON*> weg;
  for (size_t i = 0; i < p.Zichtbaar().size(); i += 2) weg.push_back(p.Zichtbaar()[i]);
  for (const PERSOON* rec : weg) p.RemoveFromFilter(*rec);

  const std::string doel = boom.Folder() + "Kopie.hrdf";
  const KopieUitkomst u = MaakGefilterdeKopie(boom, doel, "", nullptr);
  ASSERT_TRUE(u.gelukt) << u.fout;
  EXPECT_TRUE(stil.Meldingen().empty());

  const auto bytes = store_test::Bytes(doel);
  EXPECT_EQ(bytes.size(), 572879u);
  EXPECT_EQ(fixtures::Sha256Hex(fixtures::GemaskeerdeContainer(bytes)),
            "1cd068d9e63b5db46e557222f9834aff105bc1911e0f2e4d93d2bb11b91f9c1c");
}

}  // namespace
