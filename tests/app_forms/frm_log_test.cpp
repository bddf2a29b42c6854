/*
 * Drives the log window against the program's log and compares its memo, popup menu, log file and
 * place in the window list with what is expected. Lines come in through WriteLog or the form's own
 * Log and show up in the memo while DebugModus is on. A line from another thread waits for the
 * event loop, so tests run processEvents before they look for it. DebugModus, Vertaler and
 * FrmVensters are globals, so whatever a test sets there has to be put back before the next one.
 */
#include "app/forms/frm_log.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <memory>
#include <thread>

#include "app/forms/frm_vensters.h"
#include "app/globals.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "fixtures/temp_dir.h"
#include "platform/file_io.h"

namespace {

const std::string kData = TEST_DATA_DIR;

class FrmLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    debug_ = DebugModus;
    DebugModus = true;
  }
  void TearDown() override {
    DebugModus = debug_;
    Vertaler.Clear();
  }
  bool debug_ = false;
};

}  // namespace

TEST_F(FrmLogTest, ShowsTheTextOfEveryLineInDiagnosticsMode) {
  TFrmLog form;
  WriteLog("Open stamboom Kopi\xEBren");
  WriteLog("");  // an empty line reaches only the file
  form.Log("tweede");
  DebugModus = false;
  WriteLog("niet getoond");
  DebugModus = true;
  // The join makes sure the line is queued before processEvents runs; without it the memo could be
  // read too early.
  std::thread t([] { WriteLog("uit een thread"); });
  t.join();
  QApplication::processEvents();
  // The byte EB comes out as ë, and the empty line and the one written with DebugModus off are
  // absent.
  EXPECT_EQ(form.MemoLog->toPlainText(),
            QString::fromUtf8("Open stamboom Kopiëren\ntweede\nuit een thread"));
}

TEST_F(FrmLogTest, DestroyedWindowNoLongerReceivesLines) {
  auto eerste = std::make_unique<TFrmLog>();
  WriteLog("een");
  std::thread t([] { WriteLog("onderweg"); });  // queued for the first window
  t.join();
  // Joining the thread runs no events, so its line is still waiting and the memo holds only the
  // direct one.
  EXPECT_EQ(eerste->MemoLog->toPlainText(), "een");
  // Destroyed with a line still pending: neither the next WriteLog nor the event loop may touch
  // the dead window.
  eerste.reset();
  WriteLog("na het sluiten");
  QApplication::processEvents();  // the queued line goes with its window

  TFrmLog tweede;
  WriteLog("voor het tweede");
  QApplication::processEvents();
  EXPECT_EQ(tweede.MemoLog->toPlainText(), "voor het tweede");
}

TEST_F(FrmLogTest, FileCommandsReachTheProgramLog) {
  const fixtures::TempDir map;
  const std::string path = map.File("frm_log_test.log");
  TFrmLog form;
  form.OpenLogFile(path);
  form.Log("regel");
  // The file is read back through a separate call, so the line has to be flushed to it first.
  form.FlushLogFiles();
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  EXPECT_NE(bytes.find("]  -> regel\r\n"), std::string::npos) << bytes;
  form.ClearLogFile();
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "");
  form.CloseLogFile();
  EXPECT_FALSE(ProgrammaLog().IsOpen());
}

TEST_F(FrmLogTest, PopupMenuWorksOnTheMemo) {
  TFrmLog form;
  struct Item {
    QAction* action;
    const char* name;
    QString caption;
    QKeySequence shortcut;
  };
  const Item items[] = {
      {form.MitKnippen, "MitKnippen", "Knippen", QKeySequence::Cut},
      {form.MitKopieren, "MitKopieren", QString::fromUtf8("Kopiëren"), QKeySequence::Copy},
      {form.MitPlakken, "MitPlakken", "Plakken", QKeySequence::Paste},
      {form.MitVerwijderen, "MitVerwijderen", "Verwijderen", QKeySequence()},
      {form.MitSelecteren, "MitSelecteren", "Alles selecteren", QKeySequence::SelectAll},
  };
  for (const Item& item : items) {
    ASSERT_NE(item.action, nullptr) << item.name;
    EXPECT_EQ(item.action->objectName(), item.name);
    EXPECT_EQ(item.action->text(), item.caption) << item.name;
    EXPECT_EQ(item.action->shortcut(), item.shortcut) << item.name;
  }
  // Five actions and one separator make six; the separator at index 4 sets the select-all action
  // apart from the editing ones.
  ASSERT_EQ(form.EditMenu->actions().size(), 6);
  EXPECT_TRUE(form.EditMenu->actions()[4]->isSeparator());

  form.MemoLog->setPlainText("eerste regel");
  form.MitSelecteren->trigger();
  EXPECT_EQ(form.MemoLog->textCursor().selectedText(), "eerste regel");
  QTextCursor cursor = form.MemoLog->textCursor();
  cursor.setPosition(0);
  // Positions 0 to 7 cover "eerste" and the space after it, so deleting the selection leaves
  // exactly "regel".
  cursor.setPosition(7, QTextCursor::KeepAnchor);
  form.MemoLog->setTextCursor(cursor);
  form.MitVerwijderen->trigger();
  EXPECT_EQ(form.MemoLog->toPlainText(), "regel");
}

TEST_F(FrmLogTest, TranslatedWhenShownAndBackWhenHidden) {
  ASSERT_TRUE(Vertaler.Load(kData + "/english.atr", ""));
  TFrmLog form;
  // The logged word is also a menu caption that the loaded file translates, which shows that
  // translating the form skips the memo.
  WriteLog("Knippen");
  form.ShowLog();
  EXPECT_EQ(form.MitKnippen->text(), "Cut");
  EXPECT_EQ(form.MitKopieren->text(), "Copy");
  EXPECT_EQ(form.MitSelecteren->text(), "Select all");
  EXPECT_EQ(form.MemoLog->toPlainText(), "Knippen");  // the log's own lines stay
  form.hide();
  EXPECT_EQ(form.MitKnippen->text(), "Knippen");
  EXPECT_EQ(form.MitKopieren->text(), QString::fromUtf8("Kopiëren"));
  EXPECT_EQ(form.windowTitle(), "Log");
  EXPECT_EQ(form.PageControl->tabText(0), "Log");
}

TEST_F(FrmLogTest, ShownItIsInTheWindowListAndHiddenItIsNot) {
  // Declared outside the block so that the list outlives the form, which takes itself off the list
  // when it is destroyed.
  TFrmVensters lijst;
  FrmVensters = &lijst;
  {
    TFrmLog form;
    form.show();
    ASSERT_EQ(lijst.Register().Count(), 1);
    EXPECT_EQ(lijst.Register().IndexVan(&form), 0);
    EXPECT_EQ(lijst.Register().At(0).soort, kVensterLog);
    form.hide();
    EXPECT_EQ(lijst.Register().Count(), 0);
    form.show();
    EXPECT_EQ(lijst.Register().Count(), 1);
  }
  // Gone with the window.
  EXPECT_EQ(lijst.Register().Count(), 0);
  FrmVensters = nullptr;
}
