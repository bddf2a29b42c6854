/*
 * Operates the modal folder dialog from a queued action, because SelectFolder does not return
 * until the dialog closes. Its folder argument carries the start folder in and the result out.
 */
#include "ui/select_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <string>

#include "fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs action on the modal folder dialog once it is shown.
void WhenShown(std::function<void(QFileDialog*)> action) {
  // Fires only once an event loop runs, so WhenShown must be called before SelectFolder. The
  // action is copied, as the parameter is gone by then.
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    action(dialog);
  });
}

class SelectFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ + "/start");
    fs::create_directories(root_ + "/gekozen");
  }
  fixtures::TempDir tmp_;
  // Must stay declared after tmp_, from which it is initialised.
  const std::string root_ = tmp_.Path().string();
};

TEST_F(SelectFolderTest, TextsAndStartFolder) {
  const auto dialog = MakeFolderDialog(nullptr, root_ + "/start");
  EXPECT_EQ(dialog->windowTitle(), "Selecteer map");
  EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), "Selecteer of maak de gewenste map");
  EXPECT_EQ(dialog->directory().absolutePath().toStdString(), root_ + "/start");
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
}

TEST_F(SelectFolderTest, ConfirmedAndCancelledChoices) {
  std::string folder = root_ + "/start";
  WhenShown([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(root_));
    dialog->selectFile(QString::fromStdString(root_ + "/gekozen"));
    // accept() is protected in QFileDialog but public in QDialog; the virtual call still reaches
    // the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_TRUE(SelectFolder(nullptr, folder));
  EXPECT_EQ(folder, root_ + "/gekozen");

  // Cancelled: false, and the folder the dialog was showing comes back.
  folder = root_ + "/start";
  WhenShown([&](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(root_ + "/gekozen"));
    dialog->reject();
  });
  EXPECT_FALSE(SelectFolder(nullptr, folder));
  // Differs from the start folder set before the call, so the cancelled dialog must have supplied
  // it.
  EXPECT_EQ(folder, root_ + "/gekozen");
}

}  // namespace
