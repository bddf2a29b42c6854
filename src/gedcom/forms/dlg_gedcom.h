// The GEDCOM import dialog: the GEDCOM file, the new tree's file (or the
// open tree) and the options; then the import with its log, newest line
// first, and a stop through the cancel question. The import runs on the
// main thread through gedcom/import/import_rit.h, which leaves either the
// complete new tree or the tree that was there before. Main-thread-only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class QWidget;
class Stamboom;

namespace gedcom {
class Gedcom;
}

class TDlgGedcom : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGedcom(QWidget* parent = nullptr);
  ~TDlgGedcom() override;

  // The main window's tree, or null; set before the dialog is shown. After
  // an import into a new tree it is null: the tree was closed.
  Stamboom* stamboom = nullptr;
  // Closes the main window's tree with its questions; false when the user
  // kept it. Installed by the main window.
  std::function<bool()> SluitOpenBoom;
  // The file dialogs (native paths; empty when cancelled). Empty: the real
  // dialogs. Tests set them.
  std::function<std::string(const std::string& map)> KiesGedcom;
  std::function<std::string(const std::string& map, const std::string& voorstel)> KiesStamboom;
  // Ctrl and Shift at the click of Import; empty: the keyboard's state.
  std::function<std::pair<bool, bool>()> Toetsen;

  // The new tree's container after a complete import into a new tree,
  // empty otherwise; the main window opens it.
  const std::string& NieuweBoom() const { return nieuweBoom_; }
  bool Bezig() const { return state_ == 1; }
  // Whether the last import went into the open tree, whatever its outcome:
  // its lists were then changed or read again from its files.
  bool OpenBoomGeraakt() const { return openBoomGeraakt_; }

  QWidget* PnlDialog = nullptr;
  QCheckBox* ChkHuidig = nullptr;
  QLabel* LblGEDCOM = nullptr;
  QLineEdit* Import = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QLabel* LblStamboom = nullptr;
  QLineEdit* Output = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QRadioButton* RadAutomatisch = nullptr;
  QRadioButton* RadANSI = nullptr;
  QRadioButton* RadANSEL = nullptr;
  QRadioButton* RadOEM = nullptr;
  QRadioButton* RadUTF8 = nullptr;
  QCheckBox* ChkNotitie = nullptr;
  QCheckBox* ChkNaamconversie = nullptr;
  QCheckBox* ChkTussenvoegsel = nullptr;
  QWidget* PnlLog = nullptr;
  QTextEdit* MemoLog = nullptr;
  QLabel* LblBar = nullptr;
  QProgressBar* Bar = nullptr;
  QPushButton* ButImport = nullptr;
  QPushButton* butOK = nullptr;

  bool CanImport() const;
  bool OutsideGedcomFolder() const;
  void ChkHuidigClick();
  void ImportChange();
  void ImportClick();
  void OutputClick();
  void ButImportClick();
  void butOKClick();

  // The import's callbacks.
  void ShowProgress(int64_t totaal, int64_t gedaan);
  // getoond, when given, is the line as shown: with the characters that
  // the program text names by code point.
  void ShowMessage(const std::string& tekst, bool fout, const QString& getoond = QString());
  void ShowStatus(const std::string& tekst);
  // Between lines and records: keeps the window alive and asks the cancel
  // question once Annuleer was pressed; false when the import is to stop.
  bool DoorGaan();

  // The program's GEDCOM folder, where no tree may go.
  static std::string GedcomMap();
  // Whether a tree may go at pad: anywhere but in the GEDCOM folder.
  static bool BoomMagIn(const std::string& pad);
  // The tree proposed for a GEDCOM file, without extension: beside it, or
  // in the folder of trees where no tree may go beside it. Every proposal
  // is one the dialog takes.
  static std::string BoomVoorstel(const std::string& gedcomPad);

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ToonLog(bool log);
  void SchrijfLog();

  std::unique_ptr<gedcom::Gedcom> gedcom_;
  bool importIntoCurrent_ = false;
  int state_ = 0;  // 0 idle, 1 running, 2 cancelled
  bool afbrekenGevraagd_ = false;
  std::string nieuweBoom_;
  bool openBoomGeraakt_ = false;
  // The file chosen in the open dialog, which names the next proposal.
  std::string gekozenGedcom_;
  // Lines waiting for the log, oldest first, with their colour.
  std::vector<std::pair<QString, bool>> wachtend_;
  int64_t laatsteVerversing_ = 0;
};

extern TDlgGedcom* DlgGedcom;
