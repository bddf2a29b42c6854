// An import into a new tree builds it in a folder of its own that is packed
// and then removed: of its files only the container has to reach the disk,
// once, before the rename that puts it in the target's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "gedcom/import/import_rit.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"
#include "store/file_record_check.h"

namespace {

using platform::FileStep;

const char* const kFamilie =
    "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Smit/\r\n1 SEX M\r\n1 BIRT\r\n"
    "2 DATE 1 JAN 1900\r\n2 PLAC Delft\r\n0 @I2@ INDI\r\n1 NAME Marie /Bos/\r\n1 SEX F\r\n"
    "0 @N1@ NOTE een notitie\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 NOTE @N1@\r\n"
    "0 TRLR\r\n";

TEST(ImportFlush, ANewTreeFlushesOnlyItsContainerBeforeItIsPutInPlace) {
  const fixtures::TempDir map;
  const std::string ged = map.File("familie.ged");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(ged, kFamilie, std::string(kFamilie).size()));
  gedcom::ImportOpdracht o;
  o.gedcom = ged;
  o.doel = map.File("Nieuw.hrdf");
  gedcom::Gedcom g;
  platform::StartFileRecord();
  const gedcom::ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, {});
  const std::vector<platform::FileRecordEntry> record = platform::StopFileRecord();
  ASSERT_TRUE(a.gelukt) << a.fout;
  using file_record::Schoon;
  // The container reaches the target in two renames: from the file the
  // pack wrote to its name in the build's folder, and from there to the
  // target. The pack's file is flushed after its last write, and the
  // target's folder after the last rename.
  auto rename = [&](const std::string& naar, size_t voor) {
    for (size_t i = voor; i-- > 0;) {
      if (record[i].step == FileStep::Rename && Schoon(record[i].to) == Schoon(naar)) return i;
    }
    return record.size();
  };
  const size_t naarDoel = rename(o.doel, record.size());
  ASSERT_LT(naarDoel, record.size());
  const size_t naarBouw = rename(record[naarDoel].path, naarDoel);
  ASSERT_LT(naarBouw, record.size());
  const std::string pak = Schoon(record[naarBouw].path);
  bool geflusht = false;
  for (size_t i = naarBouw; i-- > 0;) {
    if (Schoon(record[i].path) != pak) continue;
    if (record[i].step == FileStep::Write) break;
    if (record[i].step == FileStep::Flush) geflusht = true;
  }
  EXPECT_TRUE(geflusht) << pak << " is renamed without a flush after its last write";
  bool mapGeflusht = false;
  for (size_t i = naarDoel + 1; i < record.size(); ++i) {
    mapGeflusht = mapGeflusht || (record[i].step == FileStep::FolderFlush &&
                                  Schoon(record[i].path) == file_record::MapVan(o.doel));
  }
  EXPECT_TRUE(mapGeflusht) << "the target's folder is not flushed after the rename";
  // Nothing else is flushed: the tables of the build are packed from the
  // page cache and removed.
  for (const platform::FileRecordEntry& e : record) {
    if (e.step == FileStep::Flush) EXPECT_TRUE(e.path.ends_with(".hrdf_tmp")) << e.path;
  }
}

}  // namespace
