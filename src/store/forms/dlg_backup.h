// The backup window ("Veiligheidskopie"): two gauges (the current file and
// the whole archive) and a stop button while the engine (store/backup.h)
// writes the archive. The tree-file commands build one per backup, show it
// without making it modal, call Run and delete it; the global DlgBackup made
// at start-up is never used for it. The user cannot close it. Main thread
// only.
#pragma once

#include <string>

#include "model/backup.h"
#include "ui/voortgang_venster.h"

class QFrame;
class QLabel;
class QPushButton;
class Stamboom;
class TCGauge;

class TDlgBackup : public VoortgangVenster, public BackupVoortgang {
  Q_OBJECT

 public:
  // The plain form, as the start-up makes it.
  explicit TDlgBackup(QWidget* parent = nullptr);
  // A window that backs up boom into the archive at archief.
  TDlgBackup(QWidget* owner, const std::string& archief, Stamboom* boom);

  // Makes the archive with the backup preferences of the settings; true when
  // it is complete.
  bool Run();
  bool Run(const BackupInstellingen& instellingen);

  // BackupVoortgang: the file gauge, the archive gauge and the stop button.
  void SetMax(int max) override;
  void SetPos(int pos) override;
  void SetTekst(const std::string& text) override;
  bool Gestopt() override;
  void SetTotaal(int procent) override;
  void Doorgaan() override;

  QFrame* Bevel2 = nullptr;
  TCGauge* pbTotaal = nullptr;
  QLabel* lblBestand = nullptr;
  TCGauge* pbBestand = nullptr;
  QLabel* lblTotaal = nullptr;
  QPushButton* butStop = nullptr;

 public slots:
  void butStopClick();

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  void Bouw();

  Stamboom* boom_ = nullptr;
  std::string archief_;
};

extern TDlgBackup* DlgBackup;
