/*
 * Builds Qt's own folder dialog apart from running it, so that the same dialog can be had without
 * its modal loop.
 */
#include "ui/select_folder.h"

#include <QFileDialog>

#include "ui/form_translator.h"

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const std::string& folder) {
  auto dialog = std::make_unique<QFileDialog>(owner, Cp1252ToQString("Selecteer map"));
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  // The platform dialog would not show the title text, and has no
  // offscreen form for tests.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setLabelText(QFileDialog::LookIn, Cp1252ToQString("Selecteer of maak de gewenste map"));
  dialog->setDirectory(QString::fromStdString(folder));
  return dialog;
}

bool SelectFolder(QWidget* owner, std::string& folder) {
  const auto dialog = MakeFolderDialog(owner, folder);
  const bool confirmed = dialog->exec() == QDialog::Accepted;
  const QStringList chosen = dialog->selectedFiles();
  // A cancel, or a confirmation without a selection, falls back on the folder the dialog stood in
  // last, so the caller's start folder is overwritten either way.
  const QString result =
      confirmed && !chosen.isEmpty() ? chosen.first() : dialog->directory().absolutePath();
  folder = result.toStdString();
  return confirmed;
}
