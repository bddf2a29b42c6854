// The GEDCOM export dialog: the file name, the export options, and the run
// of the export engine with its progress, a stop button and the result in
// words. While the export runs nothing else of the dialog can be used, so
// that neither a second export nor a change of the options can reach the
// file being written. Main-thread-only.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class Stamboom;

class TDlgExport : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgExport(QWidget* parent = nullptr);

  // The tree to export; set before the dialog is shown. Its visible person
  // list is what is exported.
  Stamboom* stamboom = nullptr;
  // The preferences on their export page; true when closed with OK.
  // Installed by the main window.
  std::function<bool()> ToonInstellingen;
  // The save dialog: the chosen file (native path), empty when cancelled.
  // Empty: the real dialog. Tests set it.
  std::function<std::string(const std::string& map)> KiesBestand;

  QLabel* Label1 = nullptr;
  QLineEdit* Edit = nullptr;
  QToolButton* ButPath = nullptr;
  QLabel* LblSchrijf = nullptr;
  QProgressBar* Bar = nullptr;
  QPlainTextEdit* Resultaat = nullptr;
  QPushButton* ButExport = nullptr;
  QPushButton* ButStop = nullptr;
  QPushButton* butAnnuleer = nullptr;
  QPushButton* ButInstellingen = nullptr;

  void EditChange();
  void ButPathClick();
  void ButInstellingenClick();
  void ButExportClick();
  bool Bezig() const { return bezig_; }
  // Ignored while the file is written: only Stop ends the run.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool bezig_ = false;
  bool gestopt_ = false;
};

extern TDlgExport* DlgExport;
