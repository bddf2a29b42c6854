// The person-list window `TFrmPersonen`: one person-list frame filling a
// window of its own, titled with the tree's counts. The main window creates
// it on first use and keeps it; while it is the active window the tree
// carries the mark that keeps the main window's rebuild from refilling it.
// Main-thread-only.
#pragma once

#include <QWidget>

#include "app/forms/frm_vensters.h"

class Stamboom;
class TcmpPersonenlijst;

class TFrmPersonen : public QWidget, public VernieuwbaarVenster {
  Q_OBJECT

 public:
  // owner: the main window (the window stays a window of its own).
  TFrmPersonen(QWidget* owner, Stamboom* boom);
  ~TFrmPersonen() override;

  TcmpPersonenlijst* Frame() const { return frame_; }
  Stamboom* OpenStamboom() const { return boom_; }

  // VernieuwbaarVenster.
  void RefreshPersonenlijst() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Left, top, client width and client height into the settings.
  void BewaarPlaats();
  void Afmelden();

  Stamboom* boom_ = nullptr;
  TcmpPersonenlijst* frame_ = nullptr;
  bool aangemeld_ = false;
};

// The window, once the main window made it; null before.
extern TFrmPersonen* FrmPersonen;
