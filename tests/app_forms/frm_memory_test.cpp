// The memory monitor shown offscreen: its figures, its buttons, its place in
// the window list and the memory log beside the program's log.
#include "app/forms/frm_memory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "app/forms/frm_vensters.h"
#include "app/geheugen.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/memory_pool.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

// Points the documents folder at a temporary one, because the memory log is written there, and
// gives each test fresh settings and a window list of its own.
class FrmMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DOCUMENTS_DIR", documenten_.Path().c_str(), 1);
    Configuratie = CONFIGURATIE_REC{};
    FrmVensters = &lijst_;
    // Forgets the figure remembered from an earlier press, so that a test's first press counts as
    // the first whatever ran before it.
    VergeetGealloceerd();
  }
  void TearDown() override {
    FrmVensters = nullptr;
    GeheugenModus = false;
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  QStringList Memo(const TFrmMemory& m) const { return m.MemoLog->toPlainText().split('\n'); }

  fixtures::TempDir documenten_;
  TFrmVensters lijst_;
};

TEST_F(FrmMemoryTest, ShowsFiguresWhileVisibleAndListsItself) {
  TFrmMemory monitor;
  EXPECT_TRUE(PoolMonitorBestaat.load());
  EXPECT_FALSE(monitor.Timer->isActive());
  monitor.show();
  // The timer runs only between show and hide, so a hidden monitor does no periodic work.
  EXPECT_TRUE(monitor.Timer->isActive());
  EXPECT_EQ(monitor.Timer->interval(), 250);
  EXPECT_EQ(lijst_.Register().IndexVan(&monitor), 0);
  EXPECT_EQ(lijst_.Register().At(0).soort, kVensterGeheugen);
  EXPECT_EQ(monitor.width(), 476);
  // The real figures differ by machine and run, so they are only required to have moved off "0".
  EXPECT_NE(monitor.TotalFysical->text(), QStringLiteral("0"));
  EXPECT_NE(monitor.TotalAllocated->text(), QStringLiteral("0"));
  // Without memory-log mode the pool keeps no count.
  EXPECT_EQ(monitor.HelmrodReserved->text(), QStringLiteral("0"));

  monitor.hide();
  EXPECT_FALSE(monitor.Timer->isActive());
  EXPECT_EQ(lijst_.Register().Count(), 0);
}

TEST_F(FrmMemoryTest, ButtonsFillAndEmptyTheMemo) {
  TFrmMemory monitor;
  monitor.show();
  monitor.ButLog->click();
  QStringList regels = Memo(monitor);
  ASSERT_EQ(regels.size(), 12);  // eleven lines and the empty one
  EXPECT_TRUE(regels[0].startsWith("Dump "));
  EXPECT_EQ(regels[1], QStringLiteral("Systeem"));
  EXPECT_EQ(regels[10], QStringLiteral("Vrij in Helmrod MM pool: 0"));
  EXPECT_EQ(regels[11], QString());

  monitor.ButLogWis->click();
  EXPECT_TRUE(monitor.MemoLog->toPlainText().isEmpty());
  monitor.ButLog->click();
  EXPECT_TRUE(monitor.MemoLog->toPlainText().startsWith("Dump "));

  monitor.ButLogWis->click();
  monitor.ButGealloceerd->click();
  regels = Memo(monitor);
  ASSERT_EQ(regels.size(), 1);
  // The first press shows the whole figure as the change.
  const QString eerste = regels[0];
  // Takes what follows the first "): " up to the next space: from a line ending in "): 1234
  // [1234]" it gets "1234", which must return between the brackets.
  const QString getal = eerste.section(QStringLiteral("): "), 1).section(' ', 0, 0);
  EXPECT_TRUE(eerste.endsWith("[" + getal + "]")) << eerste.toStdString();
}

TEST_F(FrmMemoryTest, DumpOfAnOpenTreeCountsItsTables) {
  fixtures::Familie familie;
  TFrmMemory monitor;
  // With a tree set the dump gets a second part. The first eleven lines stay, so the tree's part
  // starts at index 11, and the 51 pieces are fifty lines and the empty one after the last line
  // end. The button works although the monitor is never shown.
  monitor.stamboom = &familie.Boom();
  monitor.ButLog->click();
  const QStringList regels = Memo(monitor);
  ASSERT_EQ(regels.size(), 51);
  const Stamboom& boom = familie.Boom();
  EXPECT_EQ(regels[11].toStdString(), "Stamboom: " + boom.Folder() + boom.Naam() + boom.Extensie());
  const BoomGeheugen cijfers = TFrmMemory::BoomCijfers(boom);
  EXPECT_EQ(cijfers.personen, boom.AantalZichtbarePersonen());
  EXPECT_GT(cijfers.personen, 0u);
  EXPECT_EQ(cijfers.index[0], boom.koppelingen.size());
  // Each link counts for 32 bytes, so ten links would give 320, written with the same thousands
  // separator as the dump.
  EXPECT_EQ(regels[16].toStdString(),
            "Index koppelingen: " +
                GeheugenGetal(32 * int64_t(boom.koppelingen.size()), TFrmMemory::Scheiding()));
}

TEST_F(FrmMemoryTest, MemoryLogStartsAtTheFirstLogLineInMemoryLogMode) {
  TFrmMemory monitor;
  const fs::path log = documenten_.Path() / "Helmrod" / "Helmrod MM.log";
  ProgrammaLog().Log("zonder geheugenmodus");
  EXPECT_FALSE(fs::exists(log));

  // Switching the mode on creates no file by itself; the next line logged does.
  GeheugenModus = true;
  EXPECT_FALSE(fs::exists(log));
  ProgrammaLog().Log("Stamboom geopend");
  ASSERT_TRUE(fs::exists(log));
  std::string inhoud;
  ASSERT_TRUE(platform::ReadWholeFile(log.string(), inhoud));
  // A find from the back limited to position 0 matches only at the start, so the column header
  // must come first.
  EXPECT_EQ(inhoud.rfind("allocated\tfree\treserved\tmessage\r\n", 0), 0u);
  EXPECT_NE(inhoud.find(" Stamboom geopend\r\n"), std::string::npos);
  // The line logged before the mode was on is not added afterwards.
  EXPECT_EQ(inhoud.find("zonder"), std::string::npos);
}

}  // namespace
