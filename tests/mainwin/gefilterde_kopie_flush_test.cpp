// A filtered copy builds its tables in work folders that are only packed and
// removed: beyond the empty container it starts from it reaches the disk no
// more often than a save of the copy does, and its container is flushed as a
// save's is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "mainwin/opslaan_als.h"
#include "model/personen.h"
#include "platform/file_io_observer.h"
#include "store/open_test_helpers.h"
#include "store/werkmap_vast.h"

namespace {

struct Flushes {
  uint64_t bestanden = platform::FlushCount();
  uint64_t mappen = platform::FolderFlushCount();
  uint64_t Bestanden() const { return platform::FlushCount() - bestanden; }
  uint64_t Alle() const { return Bestanden() + platform::FolderFlushCount() - mappen; }
};

TEST(GefilterdeKopieFlush, ACopyFlushesNoMoreThanASaveOfItAndFlushesItsContainer) {
  open_test::Omgeving stil;
  synthetic::FamilieBoom gen(300, 5);
  ASSERT_TRUE(gen.IsOpen());
  Stamboom& bron = gen.Tree();
  Personen& p = bron.Personen();
  std::vector<const PERSOON*> weg;
  for (size_t i = 0; i < p.Zichtbaar().size(); i += 2) weg.push_back(p.Zichtbaar()[i]);
  for (const PERSOON* rec : weg) p.RemoveFromFilter(*rec);

  const std::string doel = bron.Folder() + "Kopie.hrdf";
  const Flushes kopieVoor;
  const KopieUitkomst u = MaakGefilterdeKopie(bron, doel, "", nullptr);
  const uint64_t kopieBestanden = kopieVoor.Bestanden();
  const uint64_t kopieAlle = kopieVoor.Alle();
  ASSERT_TRUE(u.gelukt) << u.fout;

  Stamboom kopie(nullptr, true);
  ASSERT_TRUE(kopie.Open(doel));
  // The unpacked folder goes to the disk on a thread of its own, which the
  // save waits for; those flushes are the open's.
  ASSERT_TRUE(store::WachtOpMap(kopie.Werkmap()));
  const Flushes bewaarVoor;
  ASSERT_TRUE(kopie.Save(""));
  const uint64_t bewaarBestanden = bewaarVoor.Bestanden();
  const uint64_t bewaarAlle = bewaarVoor.Alle();

  ASSERT_GT(bewaarBestanden, 0u);
  // Beyond the save, only the empty container the copy starts from reaches
  // the disk (its header, the container itself and the folder it is in),
  // and the target's folder once the finished copy is renamed into it.
  EXPECT_LE(kopieAlle, bewaarAlle + 4) << "kopie " << kopieAlle << ", bewaren " << bewaarAlle;
  EXPECT_GE(kopieBestanden, bewaarBestanden);
}

}  // namespace
