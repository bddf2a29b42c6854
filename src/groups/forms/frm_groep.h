// The groups window ("Groepen"): the groups of the open tree with their
// tick boxes on the left, the persons of the chosen groups in the set mode
// of the tool bar on the right, and the group commands and outputs. Made
// on demand for the open tree and kept until the tree closes. The rules
// live in plain classes (groups/groepen_*.h); this window shows them.
// Main thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "groups/groepen_modus.h"
#include "records/groep.h"

class HtmlGrid;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class Stamboom;
class TFrmInfo;
class Voortgang;

// What the window asks of the main window, which installs it; each part
// may be empty (tests).
struct GroepenHoofdvenster {
  // Saves the visible person list as a new tree, after asking where
  // (voorstel: the proposed tree path).
  std::function<void(QWidget* eigenaar, const std::string& voorstel)> bewaarAlsStamboom;
  // The GEDCOM export of the visible person list (with its own privacy
  // question and, with Shift, the preferences first).
  std::function<void()> exporteerGedcom;
};
GroepenHoofdvenster& GroepenHoofd();

class TFrmGroep : public QWidget {
  Q_OBJECT

 public:
  TFrmGroep(QWidget* owner, Stamboom* boom);
  ~TFrmGroep() override;

  // Reloads the groups and selects the group (0: the first).
  void FillGroepen(uint32_t groepId);
  // Reloads keeping the current group; after the model changed groups.
  void RefreshGroepen();
  // Evaluates the group's members again; false when stopped or failed.
  bool RefreshGroep(uint32_t groepId);
  void UpdateAppearance();
  void ShowPersonen();
  void UpdateKnoppen();

  Stamboom* OpenStamboom() const { return boom_; }
  uint32_t GekozenGroep() const;
  const std::vector<GROEP>& Groepen() const { return groepen_; }
  const std::vector<uint32_t>& GetoondePersonen() const { return getoond_; }
  GroepModus Modus() const { return modus_; }
  // The group rows that count as chosen: ticked, else selected.
  std::vector<int> GekozenRijen() const;
  int AantalAangevinkt() const;
  QAction* Actie(const char* naam) const;
  std::string StatusTekst(int paneel) const;
  std::string GroepHint(int rij) const;

  // Commands, public for the window tests.
  void ButNieuwClick();
  void ButWijzigClick();
  void ButKopieerClick();
  void ButVerwijderClick();
  void ButRefreshClick();
  void ButLijstGroepClick();
  void ButLijstPersonenClick();
  void ButSplitstClick();
  void ButGedcomClick();
  void ZetModus(GroepModus modus);
  // The idle step: online matching and the Ctrl hover over both grids.
  bool IdleHandler();
  void ClearCheckBoxes();
  void TickRij(int rij, bool aan);

  HtmlGrid* GrdGroep = nullptr;
  HtmlGrid* GrdPersonen = nullptr;
  QSplitter* Splitter = nullptr;
  QMenu* PopGroep = nullptr;
  std::vector<QToolBar*> ToolBars;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Bouw();
  void SelectGroep(uint32_t groepId);
  void GroepHover(const QPoint& punt, bool ctrl, bool shift);
  void SpringNaar(int rij, bool toon);
  std::string GrdGroepTekst(int col, int row) const;
  std::string GrdPersonenTekst(int col, int row) const;
  void ZetStatus();
  bool HeeftGroepen() const { return !groepen_.empty(); }
  int GroepRij() const;
  std::vector<GROEP> GekozenGroepen() const;
  // Ends a command as every group command does.
  void NaCommando(bool hoofdvenster);

  Stamboom* boom_;
  std::vector<GROEP> groepen_;
  std::vector<uint32_t> getoond_;
  GroepModus modus_ = GroepModus::Alles;
  QLabel* status0_ = nullptr;
  QLabel* status1_ = nullptr;
  bool aangemeld_ = false;
  bool vullen_ = false;
};

// The program's one groups window; null until first made.
extern TFrmGroep* FrmGroep;
