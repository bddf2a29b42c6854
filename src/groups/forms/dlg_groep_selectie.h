// The group dialog: the name of a new group and which relatives of a person
// go into it. A stand-in until the groups window exists: it offers the name
// field and takes only the person itself. Main thread only.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "records/conditie.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Stamboom;

class TDlgGroepSelectie : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGroepSelectie(QWidget* parent = nullptr);
  // With the name field shown, OK makes a new group of persons with their
  // relatives, named by the field, and GroepId gives its id.
  TDlgGroepSelectie(QWidget* owner, const std::string& naamVoorstel, bool vlag, bool toonNaam,
                    bool toonVerwanten, Stamboom* boom);

  // The relatives chosen: the person alone until the real choice exists.
  Conditie GetVerwantenKeuze() const;
  // The group made by OK; 0 when none was made.
  uint32_t GroepId() const { return groep_id_; }

  QLineEdit* EdtNaam = nullptr;
  QPushButton* ButOK = nullptr;
  QPushButton* ButAnnuleren = nullptr;

  void accept() override;

 private:
  void Bouw();
  Stamboom* boom_ = nullptr;
  bool toon_naam_ = false;
  uint32_t groep_id_ = 0;
};

extern TDlgGroepSelectie* DlgGroepSelectie;
