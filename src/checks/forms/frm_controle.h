// The results window of the data checks ("Controle"): one grid row per
// finding, the person lines bold. A double click or Home, End, Up and Down
// make a finding's person the main window's current person; the pop-up menu
// excludes a person from later checks; the tool button writes the findings
// as an HTML check list. The cell texts and the list are
// checks/controle_weergave.h's. Main-thread-only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "checks/controle.h"
#include "frames/personenlijst_hint.h"

class HtmlGrid;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class Stamboom;

class TfrmControle : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmControle(QWidget* parent = nullptr, Stamboom* boom = nullptr);
  ~TfrmControle() override;

  // The rows, shown from the first; at least one grid row.
  void SetRegels(std::vector<CONTROLE_REGEL> regels);
  const std::vector<CONTROLE_REGEL>& Regels() const { return regels_; }

  // The person line under a point of the grid's viewport; 0 for none.
  uint32_t GetAangekliktePersoon(QPoint lokaal);

  // Handlers, public for the window tests.
  void ListClickCell(int row, QPoint lokaal);
  void ListKeyUp(int key);
  void PopActiePopup(QPoint lokaal);
  void MitUitsluitenClick();
  void ButInstellingClick();
  bool AppIdle();

  HtmlGrid* List = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* ButInstelling = nullptr;
  QMenu* popActie = nullptr;
  QAction* mitUitsluiten = nullptr;
  QLabel* StatusPaneel1 = nullptr;
  QLabel* StatusPaneel2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ga(uint32_t persoonId);
  void BewaarPlaats();

  Stamboom* boom_;
  std::vector<CONTROLE_REGEL> regels_;
  uint32_t uitsluitenId_ = 0;  // the person the pop-up menu was opened on
  PersonenlijstHintStaat hint_;
  QPoint muis_;  // where the last click on the grid was, in the viewport
  bool aangemeld_ = false;
};

extern TfrmControle* frmControle;
