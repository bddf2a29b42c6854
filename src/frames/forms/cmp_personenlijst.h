// The person-list frame `TcmpPersonenlijst`: every person of the open tree's
// visible list in one virtual grid, sorted by the program-wide keys (or by
// keys of its own, for a list shown beside another), with a
// search edit above each sort column. Its cell texts are made per painted
// cell (frames/personenlijst_cel.h); the column layout is one for all live
// frames (frames/personenlijst_kolommen.h), and a change made in one is
// copied to the others. The person-list window, the add-or-link dialog and
// the kinship window embed it. Main-thread-only.
#pragma once

#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frames/personenlijst_hint.h"
#include "frames/personenlijst_kolommen.h"
#include "records/conditie.h"
#include "records/persoon_rec.h"

class EigenVolgorde;
class HtmlGrid;
class PersonenFilter;
class QAction;
class QContextMenuEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class Stamboom;

// What the frame asks of the main window, which installs it; each part may
// be empty (tests, or a part not built yet).
struct PersonenlijstHoofdvenster {
  // Makes the person the main window's current person (with history).
  std::function<void(uint32_t persoonId, bool historie)> gotoPersoon;
  // The person the main window shows (0: none): where gotoPersoon went, or
  // the person it stayed at when a text it holds stopped the move.
  std::function<uint32_t()> getoondePersoon;
  // Brings the main window to the front.
  std::function<void()> toon;
  // Writes the default column layout and sorts the person lists again.
  std::function<void()> standaardKolommen;
  // The person summary pop-up of Ctrl over the rows.
  std::function<void(QPoint globaal, uint32_t persoonId, bool vast, QWidget* eigenaar)>
      toonSamenvatting;
  std::function<void()> verbergSamenvatting;
  // Whether the shared pop-up is shown, and whether a person list showed it.
  std::function<bool()> samenvattingZichtbaar;
  std::function<bool()> samenvattingVanLijst;
  // One step of online matching for the tree.
  std::function<void(Stamboom&)> onlineMatchingStap;
  // After persons were deleted: the main window refreshes its person, or
  // when it was deleted drops it from the history, refreshes the
  // reference person and goes to eersteId (0: none left).
  std::function<void(uint32_t eersteId)> naVerwijderen;
  // After a group changed: the rebuild of the main window, then the groups
  // window at the group (0: none in particular).
  std::function<void()> refreshPersoon;
  std::function<void(uint32_t groepId)> toonGroepen;
  // The group dialog: the name (shown with its field when naamVeld), the
  // relatives choice and the id of the group it made; false when cancelled.
  std::function<bool(QWidget* eigenaar, std::string& naam, bool naamVeld, uint32_t& groepId,
                     Conditie& keuze)>
      groepDialoog;
};

class TcmpPersonenlijst : public QWidget {
  Q_OBJECT

 public:
  using StatusTekstHandler = std::function<void(const std::string&)>;

  // boom may be null (no tree); kiesModus is the add-or-link dialog's
  // single-selection mode.
  TcmpPersonenlijst(QWidget* owner, Stamboom* boom, bool kiesModus,
                    StatusTekstHandler onStatusTekst = {});
  ~TcmpPersonenlijst() override;
  TcmpPersonenlijst(const TcmpPersonenlijst&) = delete;
  TcmpPersonenlijst& operator=(const TcmpPersonenlijst&) = delete;

  static PersonenlijstHoofdvenster& Hoofdvenster();
  // One idle step of the summary pop-up over a grid of persons (Ctrl shows
  // it for the person under the mouse, Ctrl+Shift pins it); persoonOnder
  // gives the person of a cell, 0 for none.
  static void SamenvattingStap(
      HtmlGrid* grid, PersonenlijstHintStaat& staat, Qt::KeyboardModifiers toetsen, QWidget* bron,
      const std::function<uint32_t(const QPoint& lokaal, int row)>& persoonOnder);
  // The live frames.
  static const std::map<TcmpPersonenlijst*, TcmpPersonenlijst*>& Lijsten();
  // Copies the shared layout into every live frame but the sender.
  static void SyncLayout(TcmpPersonenlijst* zender);

  // Gives the list sort keys of its own, starting from the settings' keys:
  // its header clicks then sort this list alone and change neither the
  // settings nor the tree's lists. For lists shown beside another one.
  void SetEigenSortering();
  bool EigenSortering() const { return eigen_sortering_; }
  // The sort keys in force (19 codes, ended by a 0): the list's own or the
  // settings'.
  const int32_t* Sleutels() const;
  // The persons in the order of the rows; only with a tree.
  const PersonenFilter& Lijst() const;

  void SetStamboom(Stamboom* boom);
  Stamboom* OpenStamboom() const { return boom_; }
  // Rebuilds the grid; a given person becomes the current row (where it
  // would sort in when it is not listed) and is scrolled to the top.
  void FillGrid(const PERSOON_REC* persoon);
  void Refresh();
  void ApplyVoorkeuren();
  void RefreshStatus();
  void ClearSelectie();
  void Activate();
  void Deactivate();
  // The person of the current row; 0 without a tree or past the list.
  uint32_t GetHuidigePersoon() const;
  // Makes the person the main window's current person without refilling
  // the person-list window. When the main window stops the move, the list
  // goes back to terug (0: stays), once the key that moved it is done.
  void GaNaarPersoon(uint32_t persoonId, uint32_t terug = 0);
  // The idle work; false (nothing more to do at once).
  bool IdleHandler();

  // The hosts' parts.
  bool KiesModus() const { return kies_modus_; }
  bool MetSelectieMenu = false;
  // Choose mode: the host takes the current row (double-click, Enter).
  std::function<void()> OnKies;
  void SetTopPanelZichtbaar(bool zichtbaar);
  void SetStatusBalkZichtbaar(bool zichtbaar);
  void SetToolBalkZichtbaar(bool zichtbaar);

  // Handlers, public for the window tests.
  void GrdPersonenClickCell(int row, int col, bool shift);
  void butLockClick();
  void GrdPersonenColumnMoved(int van, int naar);
  void GrdPersonenEndColumnSize();
  void MitKolomClick(int tag);
  void MitSelectAllClick();
  void MitFilterGeenClick();
  void PlaatsZoekvelden(bool opnieuw);
  void TimerTimer();
  // The person under a point of the grid's viewport (the partner on that
  // line in the Relatie column); 0 when none.
  uint32_t PersoonOnder(QPoint viewportPos) const;
  // The column chooser as it pops up now.
  QMenu* MaakKolomMenu();

  // The selection's actions (cmp_personenlijst_acties.cpp).
  // The row menu over a data row (only with MetSelectieMenu); over the
  // header the column chooser; else empty.
  QMenu* PopupMenuPopup(QPoint viewportPos);
  // Pops the row menu (or the column chooser over the header) up at a point
  // of the screen.
  void ToonPopup(QPoint globaal, bool kop);
  void PopFilterPopup();
  void MitSelectieNieuweGroepOptiesClick();
  void MitBestaandeGroepClick(uint32_t groepId);
  void VoegSelectieToe(uint32_t groepId, const Conditie& keuze);
  // Asks, then deletes the selected persons from the tree.
  void VerwijderSelectie();
  void ButLijstClick();
  // The person ids of the selected rows, in row order.
  std::vector<uint32_t> GeselecteerdeIds() const;
  void GrdPersonenAnchorClick(const std::string& anchor);
  void GrdPersonenAnchorEnter(const std::string& anchor);
  void GrdPersonenAnchorExit();

  // Controls, in their documented order.
  QWidget* PnlTop = nullptr;
  QLineEdit* Naam = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ButLijst = nullptr;
  QToolButton* butLock = nullptr;
  HtmlGrid* GrdPersonen = nullptr;
  QMenu* PopupMenu = nullptr;
  QMenu* MitSelectieUitbreiden = nullptr;
  QStatusBar* StatusBar = nullptr;
  QToolButton* ButFilter = nullptr;
  QMenu* PopFilter = nullptr;
  QAction* MitGroepNieuw = nullptr;
  QToolButton* ButSaveAs = nullptr;
  QToolButton* ButGedcom = nullptr;
  QTimer* Timer = nullptr;

  // A search edit and the sort key it serves.
  struct Zoekveld {
    QLineEdit* edit = nullptr;
    int32_t sleutel = 0;
    int positie = 0;  // display position of its column
  };
  const std::vector<Zoekveld>& Zoekvelden() const { return zoekvelden_; }
  QLabel* StatusPanel(int index) const;
  QWidget* ZoekStrook() const { return zoek_strook_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BouwToolBalk();
  void ZetKolomBreedtes();
  void PasKolommenAanInhoud();
  // The rows' texts may have changed: their kept widths no longer hold.
  void VergeetGemetenBreedtes() {
    gemeten_.clear();
    for (auto& kop : kop_breedtes_) kop.second = -1;
  }
  void ZetSlot();
  void ZetSelectieStatus();
  void ZoekveldChange(QLineEdit* edit);
  bool ZoekveldToets(QLineEdit* edit, QKeyEvent* event);
  void NaamKeyUp(QLineEdit* edit, QKeyEvent* event);
  void AutoAanvullen(QLineEdit* edit);
  void VerwijderZoekvelden();
  void GrdPersonenTopLeftChanged();
  bool GrdPersonenKeyDown(QKeyEvent* event);
  void GrdPersonenKeyUp(QKeyEvent* event);
  void GrdPersonenDblClick(int col, int row);
  bool FrameMouseWheel(int delta);
  // A context-menu event of the grid or its viewport: a right-click on a
  // cell, or the Menu key for the current row.
  bool RijMenuGebeurtenis(QObject* watched, QContextMenuEvent* event);
  // A point of the viewport on the current row, scrolled into view.
  QPoint HuidigeRijPunt();
  int LinkerKolom() const;
  bool RijInLijst(int row) const;

  void MaakVolgorde();

  Stamboom* boom_ = nullptr;
  bool kies_modus_ = false;
  // The person of the current row before a key moved it.
  uint32_t voor_toets_ = 0;
  bool eigen_sortering_ = false;
  std::array<int32_t, 19> eigen_sleutels_{};
  std::unique_ptr<EigenVolgorde> volgorde_;  // with keys of its own and a tree
  StatusTekstHandler on_status_tekst_;
  std::vector<Zoekveld> zoekvelden_;
  QLineEdit* laatste_zoekveld_ = nullptr;  // LaatsteZoekveld
  QWidget* zoek_strook_ = nullptr;
  std::vector<QLabel*> panelen_;
  bool breedtes_zetten_ = false;  // the frame sets widths: no size handler
  // The width each cell of a row in view needed, by row and column kind (-1:
  // not measured), so that a scroll measures only the rows it brings in.
  std::unordered_map<int, std::array<int, kAantalPersonenKolommen>> gemeten_;
  // The header's width by position, with the words it was measured for.
  std::array<std::pair<std::string, int>, kAantalPersonenKolommen> kop_breedtes_ = [] {
    std::array<std::pair<std::string, int>, kAantalPersonenKolommen> a;
    a.fill({std::string(), -1});
    return a;
  }();
};
