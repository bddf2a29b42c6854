// Asks what to do with a file to attach that does not lie in the tree's
// material folder: copy it there (result 1), move it there (4) or cancel
// (2, also when the dialog is closed in any other way). One instance lives
// from start-up to the end. Main-thread-only.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TBestandNietInVoorkeur : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kKopie = 1;
  static constexpr int kAnnuleer = 2;
  static constexpr int kVerplaats = 4;

  explicit TBestandNietInVoorkeur(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* ButKopie = nullptr;
  QPushButton* ButVerplaats = nullptr;
  QPushButton* ButAnnuleer = nullptr;

 public slots:
  void reject() override { done(kAnnuleer); }

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormClose
};

extern TBestandNietInVoorkeur* BestandNietInVoorkeur;
