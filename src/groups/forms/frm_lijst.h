// The search-result window: the persons a tree search found, in member
// order, with jumps to the main window, an overview page and "Bewaar als
// nieuwe groep...". Main thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "groups/selectie_criterium.h"

class HtmlGrid;
class QLabel;
class QToolBar;
class Stamboom;

class TFrmLijst : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmLijst(QWidget* parent = nullptr, Stamboom* boom = nullptr);
  ~TFrmLijst() override;

  void SetCriterium(const SelectieCriterium& regel) { criterium_ = regel; }
  void SetPersonen(std::vector<uint32_t> personen);
  const SelectieCriterium& Criterium() const { return criterium_; }
  const std::vector<uint32_t>& Personen() const { return personen_; }
  std::string StatusTekst() const;

  void ButLijstClick();
  void ButGroepClick();
  // The match link of a row: the person's online search result.
  void OpenMatch(const std::string& href);
  bool IdleHandler();

  QToolBar* ToolBar = nullptr;
  HtmlGrid* GrdPersonen = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::string CelTekst(int col, int row) const;
  void SpringNaar(int rij, bool toon);

  Stamboom* boom_;
  SelectieCriterium criterium_;
  std::vector<uint32_t> personen_;
  QLabel* status_ = nullptr;
  bool aangemeld_ = false;
};

extern TFrmLijst* FrmLijst;
