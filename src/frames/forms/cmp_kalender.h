// The calendar frame `TcmpKalender`: the anniversaries of the persons of the
// open tree (births and deaths by day of the year, starting at today) and
// the feast days of the years 326 to 4098, both in virtual grids, with a
// report of either list. The lists are frames/kalender_lijst.h.
// Main-thread-only.
#pragma once

#include <QWidget>
#include <cstdint>

#include "frames/kalender_lijst.h"

class HtmlGrid;
class QKeyEvent;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class Stamboom;

class TcmpKalender : public QWidget {
  Q_OBJECT

 public:
  TcmpKalender(QWidget* owner, Stamboom* boom);
  ~TcmpKalender() override;

  // Builds (or keeps, when no person changed) the sorted anniversaries and
  // shows them; the first fill starts at today.
  void FillKalender();
  // Remembers the selected row; the owner calls it before FillKalender.
  void ClearKalender();
  void Repaint();
  bool IdleHandler();
  Stamboom* OpenStamboom() const { return boom_; }
  const KalenderLijst& Lijst() const { return lijst_; }

  // Handlers, public for the window tests.
  void butUitvoerClick();
  void GrdKalenderClick();
  void GrdKalenderDblClick();
  void GrdKalenderKeyUp(QKeyEvent* event);
  // The person of a grid row; 0 for none.
  uint32_t PersoonVanRij(int rij) const;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabPersonen = nullptr;
  QWidget* TabFeestdagen = nullptr;
  HtmlGrid* GrdKalender = nullptr;
  HtmlGrid* GrdFeestdagen = nullptr;
  QStatusBar* StatusBar = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* butUitvoer = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ZetDerdeKolom();
  void GaNaar(uint32_t persoonId);

  Stamboom* boom_ = nullptr;
  KalenderLijst lijst_;
  Datum vandaag_;
  int onthouden_rij_ = -1;
};
