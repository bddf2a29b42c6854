// The GEDCOM import dialog, as far as it is built: it takes the tree of the
// main window, the file to import (Import) and the tree to make (Output),
// and shows them; the import itself comes with its own subsystem, so OK
// imports nothing. Main-thread-only.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class Stamboom;

class TDlgGedcom : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGedcom(QWidget* parent = nullptr);

  // The main window's tree, or null.
  Stamboom* stamboom = nullptr;
  QLineEdit* Import = nullptr;
  QLineEdit* Output = nullptr;
  QCheckBox* ChkHuidig = nullptr;  // "Importeren in huidige stamboom"
  QLabel* LblStamboom = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TDlgGedcom* DlgGedcom;
