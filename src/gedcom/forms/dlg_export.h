// The GEDCOM export dialog, as far as it is built: it takes the tree and
// shows which tree, how many persons of its visible list and whether the
// publication filter applies; the export itself comes with its own
// subsystem. Main-thread-only.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class Stamboom;

class TDlgExport : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgExport(QWidget* parent = nullptr);

  // The tree to export; set before the dialog is shown.
  Stamboom* stamboom = nullptr;
  // The preferences on their export page; true when closed with OK.
  // Installed by the preferences window.
  std::function<bool()> ToonInstellingen;

  QLabel* LblStamboom = nullptr;
  QLabel* LblPersonen = nullptr;
  QLabel* LblPrivacy = nullptr;
  QPushButton* ButInstellingen = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TDlgExport* DlgExport;
