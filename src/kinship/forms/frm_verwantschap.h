// The kinship window: the proband in the left person list, the relative in
// the right one, and below them how the two are related: the kinship label,
// the lines with their kin codes and common ancestors (Totaal) or the
// proband's path up to the chosen line's ancestor (Detail), and the paths
// to that ancestor; printable pages of them through the report button. The
// texts come from VerwantschapWeergave; the computation runs as a job that
// the user can stop. Main-thread-only.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "frames/personenlijst_hint.h"
#include "records/persoon_rec.h"

class HtmlGrid;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QSplitter;
class QToolButton;
class RelationJob;
class Stamboom;
class TcmpPersonenlijst;
class VerwantschapWeergave;

class TfrmVerwantschap : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, owned by owner; deleted when closed.
  TfrmVerwantschap(Stamboom* boom, QWidget* owner);
  ~TfrmVerwantschap() override;

  // Selects the person in the proband (left) or relative (right) list.
  void FillProband(const PERSOON_REC& persoon);
  void FillRelatie(const PERSOON_REC& persoon);
  // The persons selected in the lists (0: none).
  uint32_t ProbandId() const;
  uint32_t RelatieId() const;
  Stamboom* Boom() const { return boom_; }
  // The main window's grid images (certainties 0 to 3, 13 the path's start).
  void SetGridIconen(std::vector<QPixmap> iconen);

  const VerwantschapWeergave& Weergave() const { return *weergave_; }
  // A computation is running.
  bool Bezig() const;

  // Handlers, public for the window tests.
  void butBerekenClick();
  void Stop();
  void butTotaalClick();
  void butDetailClick();
  void cmbVerwantschapChange(int index);
  void GrdLinksSelectCell(int row);
  void GrdLinksDblClick(int row);
  void GrdRechtsDblClick(int row);
  void SelectieGewijzigd();
  void edtGeneratiesChange(int waarde);
  // shift: the kin-code table.
  void butUitvoerClick(bool shift);
  bool AppIdle();
  void Herschik();

  TcmpPersonenlijst* lstLeft = nullptr;
  TcmpPersonenlijst* lstRight = nullptr;
  QSplitter* splTop = nullptr;
  QSplitter* splTopLeft = nullptr;
  QSplitter* splBottomLeft = nullptr;
  QLabel* lblNaamLinks = nullptr;
  QLabel* lblNaamRechts = nullptr;
  QPushButton* butBereken = nullptr;
  QCheckBox* chkAutomatisch = nullptr;
  QToolButton* butUitvoer = nullptr;
  QComboBox* cmbVerwantschap = nullptr;
  QToolButton* butTotaal = nullptr;
  QToolButton* butDetail = nullptr;
  QLabel* lblGeneraties = nullptr;
  QSpinBox* edtGeneraties = nullptr;
  HtmlGrid* GrdLinks = nullptr;
  HtmlGrid* GrdRechts = nullptr;
  QLabel* lblVerwantschap = nullptr;
  QProgressBar* pbBerekening = nullptr;
  QPushButton* butStop = nullptr;
  int PctLinks = 0;
  int PctBoven = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Bereken();
  void ToonResultaat();
  void ToonLijn();
  void ZetGrids();
  void ZetGeneratiesStil(int waarde);
  void SplitterVerplaatst(QSplitter* van);
  void PasKolommenAan();
  int TreeGeneraties() const;

  Stamboom* boom_;
  std::unique_ptr<VerwantschapWeergave> weergave_;
  std::unique_ptr<RelationJob> job_;
  PersonenlijstHintStaat hint_;
  bool geregistreerd_ = false;
  bool getoond_ = false;
  bool stil_ = false;       // programmatic changes: no handler runs
  bool zandloper_ = false;  // the hourglass of a running computation
};
