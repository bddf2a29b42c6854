// The calendar window `TFrmkalender`: one calendar frame filling a window
// of its own. The main window makes it on the first "Kalender..." and
// refills it at every later one and at every rebuild. Main-thread-only.
#pragma once

#include <QWidget>

class Stamboom;
class TcmpKalender;

class TFrmkalender : public QWidget {
  Q_OBJECT

 public:
  TFrmkalender(QWidget* owner, Stamboom* boom);
  ~TFrmkalender() override;

  TcmpKalender* Frame() const { return frame_; }
  Stamboom* OpenStamboom() const { return boom_; }
  // ClearKalender and FillKalender.
  void Vernieuw();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BewaarPlaats();

  Stamboom* boom_ = nullptr;
  TcmpKalender* frame_ = nullptr;
  bool aangemeld_ = false;
};

// The window, once the main window made it; null before (and while a key
// in the calendar moves the main window, so that it keeps its list).
extern TFrmkalender* Frmkalender;
