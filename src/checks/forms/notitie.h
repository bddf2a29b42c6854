// The notes window ("Aantekeningen"), one for the whole program. A stand-in
// until the notes exist: it takes the open tree and shows a notice.
#pragma once

#include <QWidget>

class Stamboom;

class TNotitie : public QWidget {
  Q_OBJECT

 public:
  explicit TNotitie(QWidget* parent = nullptr);

  void SetStamboom(Stamboom* boom) { boom_ = boom; }
  Stamboom* OpenStamboom() const { return boom_; }

 private:
  Stamboom* boom_ = nullptr;
};

extern TNotitie* Notitie;
