// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TBestandNietInVoorkeur : public QDialog {
  Q_OBJECT

 public:
  explicit TBestandNietInVoorkeur(QWidget* parent = nullptr);
};

extern TBestandNietInVoorkeur* BestandNietInVoorkeur;
