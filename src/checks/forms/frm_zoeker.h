// The tree finder ("Stamboomzoeker"): searches the chosen folders for family
// trees, backups and the program's files on a worker thread, and sorts,
// opens, deletes and saves what it found. Each use makes a new window that
// frees itself when closed; closing ends the search first. Main thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/zoeker_lijst.h"
#include "checks/zoeker_werker.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class TFrmZoeker : public QWidget {
  Q_OBJECT

 public:
  // inGebruik answers the path of the tree open in the main window (empty
  // for none) when a delete asks; openen hands a tree or backup to the main
  // window's open command.
  TFrmZoeker(QWidget* owner, std::function<std::string()> inGebruik,
             std::function<void(const std::string&)> openen);
  ~TFrmZoeker() override;

  // Rebuilds the folder check boxes (the constructor uses this machine's).
  void SetWortels(const std::vector<ZoekerWortel>& wortels);

  void Zoek();             // "Zoek"
  void StopOfGaDoor();     // "Stop" / "Ga door"
  void OpenRij();          // "Open stamboom", double click
  void VerwijderRij();     // Shift+Delete
  void BewaarResultaat();  // "Bewaar resultaat"
  void KolomKlik(int kolom);
  bool Zoekt() const { return werker_ != nullptr && !klaar_; }
  const std::vector<ZoekerRij>& Rijen() const { return rijen_; }

  // Test seams: the save dialog's answer, and the worker's step hook.
  std::function<std::optional<std::string>()> KiesBewaarPad;
  std::function<void(int)> StapHaak;
  ZoekerWerker* Werker() const { return werker_.get(); }

  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QCheckBox* Stambomen;
  QCheckBox* Veiligkopie;
  QCheckBox* Helmrod;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button5;
  QPushButton* Button3;
  QTreeWidget* ListView1;
  QLabel* Paneel[3];

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void RijErbij(const ZoekerRij& rij);
  void Klaar(int onleesbaar);
  void ToonRijen();
  void ZetSorteerTekst();
  void ZetInvoer(bool aan);
  void Selectie();
  void StopWerker();

  std::function<std::string()> inGebruik_;
  std::function<void(const std::string&)> openen_;
  std::vector<ZoekerWortel> wortels_;
  std::vector<QCheckBox*> wortelBoxen_;
  std::vector<QCheckBox*> legeBoxen_;
  std::vector<ZoekerRij> rijen_;
  ZoekerSortering sortering_;
  std::unique_ptr<ZoekerWerker> werker_;
  bool klaar_ = true;
  bool aangemeld_ = false;
};
