// The person summary: the shared hover pop-up `FrmInfo` that the idle
// handlers show next to the cursor while Ctrl is held over a person, and
// pinned copies (Shift as well, or "Samenvatting...") that stay until the
// user closes them. The lines come from mainwin/samenvatting.h.
// Main-thread-only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mainwin/samenvatting.h"

class QAction;
class QKeyEvent;
class QToolBar;
class QToolButton;
class Stamboom;

class TFrmInfo : public QWidget {
  Q_OBJECT

 public:
  // The hover pop-up.
  explicit TFrmInfo(QWidget* parent = nullptr);
  // A pinned summary: a sizeable tool window with its tool bar.
  TFrmInfo(QWidget* owner, bool vast);
  ~TFrmInfo() override;

  // Builds the lines and shows them at (x, y) (screen pixels), kept inside
  // the person window. A person id that names nobody hides the pop-up and
  // shows no pinned one.
  void ShowSamenvatting(int x, int y, uint32_t persoonId, bool vervangbaar,
                        std::function<bool()> idle, Stamboom* boom);
  void Popup(int x, int y, uint32_t persoonId, std::function<bool()> idle, Stamboom* boom);

  bool Vast() const { return vast_; }
  bool Vervangbaar() const { return vervangbaar_; }
  const std::vector<Regel>& Regels() const { return regels_; }
  int Breedste() const { return breedste_; }
  // The height of a line: 13 pixels, or the font's when that is larger.
  int RegelHoogte() const;
  // Who showed the shared pop-up (a caller's own mark).
  const void* Eigenaar = nullptr;

  // Handlers, public for the window tests.
  void Action1Execute();
  void ButLijstClick();
  // Double click at a point of the window (from its outer top left).
  void FormClick(QPoint punt);

  QToolBar* ControlBar = nullptr;
  QToolButton* ButLijst = nullptr;
  QWidget* PaintBox = nullptr;
  QAction* Action1 = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Bouw();
  void FormShow();
  void Teken();
  bool IsKopieToets(const QKeyEvent& toets) const;

  Stamboom* boom_ = nullptr;
  std::vector<Regel> regels_;
  int breedste_ = 0;
  int x_ = 0;
  int y_ = 0;
  bool vervangbaar_ = true;
  bool vast_ = false;
  bool aangemeld_ = false;
  std::function<bool()> idle_;
};

extern TFrmInfo* FrmInfo;
