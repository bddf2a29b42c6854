// The program's main window: one current person with parents, partners,
// children and relatives around it. Main-thread only.
//
// The class is split by concern over several sources, one header:
//   frm_persoon.cpp          construction, destruction, the control tree
//   frm_persoon_grids.cpp    the fifteen run-time grids
//   frm_persoon_panelen.cpp  the left pane, the toolbars and the status bar
//   frm_persoon_tabs.cpp     the tab sheets of the right pane
//   frm_persoon_<concern>*.cpp one concern each, the sections below
//   frm_persoon_menus.cpp    the menus, popups and actions, built from one table
//   frm_persoon_state.cpp    menu and action state applied from the program state
//   frm_persoon_edit.cpp     the edit menu over the focused field
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <unordered_map>

// ---- composition and lifetime ----
#include <QImage>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "app/plugin.h"
#include "frames/rapport_privacy.h"
#include "mainwin/hoofdvenster_leden.h"
#include "mainwin/hoofdvenster_opbouw.h"
#include "mainwin/nieuw_persoon.h"
#include "mainwin/online_instellingen.h"
#include "model/obj_personen.h"
#include "records/persoon_rec.h"
#include "settings/configuratie.h"

class QAction;
class QMenu;
// ---- online matching ----
class HoofdvensterMatchKoppeling;
class MatchWerkstroom;
class Tovan;
// ---- extra commands ----
class QDialog;
struct Conditie;
struct RapportMappen;
// ---- composition and lifetime ----
class HtmlGrid;
struct Levensloop;
class PersonComplete;
class QCheckBox;
class QDockWidget;
class QFileIconProvider;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class Register;
class Stamboom;
class TCGauge;

// ---- navigation ----
class QKeyEvent;
// ---- family commands ----
namespace familie {
class FamilieCommandos;
}
class QPrinter;
enum class GotoKnop;

class TFrmPersoon : public QMainWindow, public ConfiguratieVenster {
  Q_OBJECT

 public:
  explicit TFrmPersoon(QWidget* parent = nullptr);
  ~TFrmPersoon() override;

  // Start-up with the raw command line (see app/command_line.h); the result
  // is not used by the caller.
  bool Startup(const std::string& commandLine);

  // ---- composition and lifetime (frm_persoon.cpp, frm_persoon_panelen.cpp,
  // frm_persoon_tabs.cpp, frm_persoon_grids.cpp) ----
  // The steps of creation that follow the control tree: panes hidden, symbol
  // pictures, toolbar layout, diagnostics-only menus and tabs, plain goto
  // buttons. Run once by the constructor.
  void FormCreate();
  // The common style of every run-time grid.
  void InitGrid(HtmlGrid* grid);
  // Restores the toolbar layout from the registry under the key of a beta
  // or released build. A missing value, or one Qt cannot restore, leaves the
  // layout as it was; true when a layout was restored.
  bool HerstelToolbarIndeling(Register& reg, bool beta);
  // The toolbar layout as HerstelToolbarIndeling reads it back.
  std::string ToolbarIndelingTekst() const;
  // A data control (named after the template tag of its value); null when
  // the window has none of that name.
  QWidget* DataVeld(const QString& naam) const;
  // Every data control, in the order of the control tree.
  const std::vector<QWidget*>& DataVelden() const { return data_velden_; }
  // Status bar panel 0 to 6.
  QLabel* StatusPanel(int index) const;

  // ConfiguratieVenster.
  void SetStandaardKolommen(CONFIGURATIE_REC& rec) override;
  void PlaatsVenster(int left, int top, int height, int width) override;

  // ---- entries other windows and commands call; each is defined in the
  // source of its concern ----
  void BuildVenster(bool laadVlag, bool ookAndereVensters);
  void RefreshPersoon(bool laadVlag, bool ookAndereVensters);
  // The tree's texts changed under the window (the text lists): the person
  // is reloaded and shown; what the field with the focus showed is the old
  // text, no edit, and is not stored.
  void HerlaadPersoon();
  // False when a refused text stopped the move: nothing changed.
  bool GotoPersoon(uint32_t persoonId, bool historie);
  void VulVelden(QWidget* component);
  void FillVerwanten();
  void ResizeGrids();
  void SplitLeftRightMoved();
  void ApplyVoorkeuren();
  void ApplyOnlineInstellingen();
  void MenuTaalClick();
  void CheckClick(QObject* sender);
  void MenuClick(QObject* sender);
  void DivMouseUp(QObject* sender, bool shift);
  void TrackBarFotoChange();
  void GotoOudersClick(QObject* sender);
  void GotoPartnerClick(QObject* sender);
  void GotoKindClick(QObject* sender);
  void GotoGezinClick(QObject* sender);
  void ButPrevOudClick();
  void AddPersoon();
  void SetReferentie(const PERSOON_REC& persoon, int modus);
  void UpdateReferentie();
  void MenuStamboomReferentieOpheffenClick();
  // True when the tree was repaired and saved.
  bool RunBestandsherstel(int modus);
  void OpenBestand(const std::string& pad);
  bool SaveStamboom();
  void FreeStamboom();
  void SaveLayout();
  // Puts the window, its toolbars and panels where the settings keep them.
  void PasLayoutToe();
  void SaveLaatstePersoon();
  // Stores a changed data field; true when something was stored, and then
  // the flags say whether a date and whether a name changed.
  bool SaveVeld(QWidget* control, bool* datumGewijzigd = nullptr, bool* naamGewijzigd = nullptr);
  // After the field being edited was stored for a command: true, with the
  // field focused and the status bar saying so, when a field keeps text
  // that the user did not want stored with its letters replaced. The
  // command then stops: it would lose that text or act without it.
  bool GeweigerdVeldHoudtOpdrachtTegen();
  // The field being edited stored for a command; false when the command
  // stops for a refused field.
  bool VeldKlaarVoorOpdracht();
  void VeldEnter(QWidget* control);
  void VeldExit(QWidget* control);
  void FormShow();
  void FormActivate();
  void AppActivate();
  // The idle handler; true to be called again at once.
  bool AppIdle();
  // The cell text of both kinship-line grids, told apart by their Tag.
  std::string GrdVerwantenLeftGetDisplText(const HtmlGrid& grid, int col, int row);

  // Members, in their documented order.
  ThreadVerwanten VerwantenThread;
  ThreadPlugin PluginThread;
  ThreadTovan TovanThread;
  std::vector<Plugin> NieuwePlugins;
  MyHeritageAccessToken Toegangstoken;
  bool GridHints = false;
  std::string VeldTekst;
  int VeldWaarde = 0;
  bool VeldOpgeslagen = true;
  // The record whose value a field shows: the person, and for a field of a
  // relation or of a material item that relation or item as well.
  struct VeldRecord {
    uint32_t persoon = 0;
    uint32_t relatie = 0;    // the relation's id; 0 for a field of no relation
    int64_t materiaal = -1;  // the item's slot; -1 for a field of no item
    bool operator==(const VeldRecord&) const = default;
  };
  // The fields of the current person whose typed text was not to be stored
  // with its letters replaced: each keeps its text, marked, and is not
  // asked about again while the text stays, until it is mended or stored,
  // or the person or the tree is given up. One refused field never frees
  // another. The text belongs to the record and tag it was typed for: while
  // it holds, that record stays the one the field shows.
  struct GeweigerdVeld {
    QPointer<QWidget> veld;
    std::string tag;
    VeldRecord record;
    QString tekst;
    QColor tekstKleur;  // the field's own
  };
  std::vector<GeweigerdVeld> Geweigerd;
  // A question of SaveVeld is open: the focus change it brings stores
  // nothing.
  bool VeldVraagOpen = false;
  SelectieCriterium ZoekCriterium = SelectieCriterium::Zoekregel();
  HtmlGrid* GrdLevensloop = nullptr;
  HtmlGrid* GrdVerwanten = nullptr;
  HtmlGrid* GrdVerwantenLeft = nullptr;
  HtmlGrid* GrdVerwantenRight = nullptr;
  HtmlGrid* GrdGroep = nullptr;
  HtmlGrid* GrdGroepPersonen = nullptr;
  HtmlGrid* GrdKind = nullptr;
  HtmlGrid* GrdOuders = nullptr;
  HtmlGrid* GrdGezin = nullptr;
  HtmlGrid* GrdGetuigen = nullptr;
  HtmlGrid* GrdHuwGetuigen = nullptr;
  HtmlGrid* GrdOvlGetuigen = nullptr;
  HtmlGrid* GrdWasGetuige = nullptr;
  HtmlGrid* GrdFeit = nullptr;
  HtmlGrid* GrdRelatie = nullptr;
  AscentList LijnLinks;
  AscentList LijnRechts;
  objPersonen Verwanten;
  PersonComplete* HuidigePersoon = nullptr;  // owned; deleted by the tree's close
  std::deque<uint32_t> HistorieTerug;
  std::deque<uint32_t> HistorieVooruit;
  Stamboom* OpenStamboom = nullptr;  // owned; deleted by the tree's close

  // The control tree. Data controls have no member: DataVeld finds them.
  QSplitter* Splitter2 = nullptr;
  QToolBar* TBOverzicht = nullptr;
  QToolButton* ButRapporten = nullptr;
  QAction* ToolButton3 = nullptr;
  QToolButton* ButPrnKwartier = nullptr;
  QToolButton* ButPrnGKwartier = nullptr;
  QToolButton* ButPrnPersoon = nullptr;
  QToolButton* ButPreview = nullptr;
  QToolButton* ButPrnGGenealogie = nullptr;
  QToolBar* TBFamilie = nullptr;
  QToolButton* ButGotoVader = nullptr;
  QToolButton* ButGotoMoeder = nullptr;
  QToolButton* ButGotoGezin = nullptr;
  QToolButton* ButGotoPartner = nullptr;
  QToolButton* ButGotoKind = nullptr;
  QToolBar* TBBestand = nullptr;
  QToolButton* ButNew = nullptr;
  QToolButton* ButOpen = nullptr;
  QToolButton* butBestandBewaren = nullptr;
  QToolBar* TBHelp = nullptr;
  QToolButton* ButHelp = nullptr;
  QToolBar* TBGoto = nullptr;
  QToolButton* ButPrev = nullptr;
  QToolButton* ButHome = nullptr;
  QToolButton* ButNext = nullptr;
  QToolBar* TBVenster = nullptr;
  QToolButton* ButIndex = nullptr;
  QToolButton* ButGroep = nullptr;
  QToolButton* Butkalender = nullptr;
  QToolButton* ButVerwantschap = nullptr;
  QToolBar* TBPersoon = nullptr;
  QToolButton* ButNieuwPersoon = nullptr;
  QToolButton* ButVerwijderPersoon = nullptr;
  QToolBar* TBExtra = nullptr;
  QToolButton* ButVeiligheidskopie = nullptr;
  QToolButton* ButInstellingen = nullptr;
  QToolBar* TBZoek = nullptr;
  QToolButton* ButZoek = nullptr;

  QWidget* PnlLinks = nullptr;
  QSplitter* mdPersoon = nullptr;
  QDockWidget* dchGezin = nullptr;
  QDockWidget* dckOuder = nullptr;
  QDockWidget* dckKind = nullptr;
  QDockWidget* dckPartner = nullptr;
  QToolButton* ButRelatieDown = nullptr;
  QToolButton* ButKinderenDown = nullptr;
  QDockWidget* dckPersoon = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* LblCode = nullptr;
  QLabel* LblNaam = nullptr;
  QLabel* LblGeboorte = nullptr;
  QLabel* LblGedoopt = nullptr;
  QLabel* LblOverlijden = nullptr;
  QLabel* LblBegraven = nullptr;
  QLabel* LblGeboorteTe = nullptr;
  QLabel* LblGedooptTe = nullptr;
  QLabel* LblOverlijdenTe = nullptr;
  QLabel* LblBegravenTe = nullptr;
  QLabel* imgGeslacht = nullptr;
  QFrame* ButOnlineResult = nullptr;
  QLabel* LblMatchCount = nullptr;
  QWidget* PnlInvisible = nullptr;

  QWidget* PnlRechts = nullptr;
  QTabWidget* PageMain = nullptr;
  QWidget* TabPersoon = nullptr;
  QSplitter* mdTabPersoon = nullptr;
  QDockWidget* dckPersoonNotitie = nullptr;
  QDockWidget* dckChronologie = nullptr;
  QWidget* pnlChronologieEnMateriaal = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* pnlMateriaal = nullptr;
  QFrame* PnlFoto = nullptr;
  QLabel* Foto = nullptr;
  QLabel* StaticTextMelding = nullptr;
  QWidget* PnlKnoppen = nullptr;
  QLabel* LblMateriaal = nullptr;
  QToolButton* ButFotoStart = nullptr;
  QToolButton* ButFotoPrev = nullptr;
  QToolButton* ButFotoNext = nullptr;
  QToolButton* ButFotoEnd = nullptr;
  QToolButton* ButMediaPlay = nullptr;
  QToolButton* ButMatDown = nullptr;
  QSlider* TrackBarFoto = nullptr;
  QWidget* pnlChronologie = nullptr;
  QWidget* TabGeboorte = nullptr;
  QSplitter* mdTabGeboorte = nullptr;
  QDockWidget* dckGeboorteNotitie = nullptr;
  QDockWidget* dckGeboorteGetuigen = nullptr;
  QDockWidget* dckGeboorteGeboorte = nullptr;
  QDockWidget* dckGeboorteAangifte = nullptr;
  QDockWidget* dckGeboorteDoop = nullptr;
  QWidget* TabPersHuwelijk = nullptr;
  QFrame* PnlHuwelijkNotitie = nullptr;
  QSplitter* mdHuwelijk = nullptr;
  QDockWidget* dckHuwelijkNotitie = nullptr;
  QDockWidget* dckHuwelijkGetuigen = nullptr;
  QDockWidget* dckHuwelijkHuwelijk = nullptr;
  QWidget* PnlTabHuwelijk = nullptr;
  QLabel* imgHuwelijk = nullptr;
  QLabel* lblHuwelijk = nullptr;
  QTabWidget* PageHuwelijk = nullptr;
  QWidget* TabTHHOndertrouw = nullptr;
  QWidget* TabTHHKHuwelijk = nullptr;
  QWidget* TabTHHOntbintenis = nullptr;
  QWidget* pnlBeeindiging = nullptr;
  QCheckBox* chkKinderloos = nullptr;
  QWidget* TabOverlijden = nullptr;
  QSplitter* mdOverlijden = nullptr;
  QDockWidget* dckOverlijdenNotitie = nullptr;
  QDockWidget* dckOverlijdenGetuigen = nullptr;
  QDockWidget* dckOverlijdenBegrafenis = nullptr;
  QLabel* imgBegrafenis = nullptr;
  QLabel* lblBegrafenis = nullptr;
  QDockWidget* dckOverlijdenAangifte = nullptr;
  QDockWidget* dckOverlijdenOverlijden = nullptr;
  QWidget* TabFeit = nullptr;
  QSplitter* mdFeit = nullptr;
  QDockWidget* dckFeitGetuige = nullptr;
  QDockWidget* dckFeitFeit = nullptr;
  QWidget* TabSheet1 = nullptr;
  QSplitter* mdVerwanten = nullptr;
  QDockWidget* dckVerwanten = nullptr;
  QWidget* Panel3 = nullptr;
  QDockWidget* dckVerwantschapslijn = nullptr;
  QWidget* Panel6 = nullptr;
  QSplitter* mdVerwantschapslijn = nullptr;
  QDockWidget* dckVerwantschapRight = nullptr;
  QDockWidget* dckVerwantschapLeft = nullptr;
  QWidget* TabGroep = nullptr;
  QSplitter* mdGroep = nullptr;
  QDockWidget* dckGroep = nullptr;
  QDockWidget* dckGroepPersonen = nullptr;
  QWidget* TabDiversen = nullptr;
  QLabel* LblPrivacy = nullptr;
  QLabel* LblPresentatie = nullptr;  // the preview "Voorbeeld"
  QLabel* LblOpmaak = nullptr;
  QLabel* LblUitzoeken = nullptr;
  QLabel* LblControle = nullptr;
  QLabel* LblMemoToestemming = nullptr;
  QToolButton* ButKleur = nullptr;
  QWidget* TabDebug = nullptr;
  QPlainTextEdit* DebugMemo = nullptr;
  QWidget* TabOnlineInformatie = nullptr;
  QWidget* PnlOnlineInformatieClient = nullptr;
  QTreeWidget* ListResult = nullptr;
  QWidget* PnlOnlineTop = nullptr;
  QToolButton* ButTovanMatch = nullptr;
  QLineEdit* EdtTovanStatus = nullptr;
  QLineEdit* EdtRequestId = nullptr;
  QLineEdit* EdtCall = nullptr;
  QLineEdit* EdtCallNext = nullptr;
  QLabel* LblMatchesWaarde = nullptr;
  QLabel* LblSearchedWaarde = nullptr;
  QLabel* LblErrorWaarde = nullptr;
  QLabel* LblWaitWaarde = nullptr;

  QTabBar* pagTabPersoon = nullptr;
  TCGauge* pbStatus = nullptr;
  QTimer* TimerTovan = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BouwToolbars();
  void BouwLinkerPaneel();
  void BouwRechterPaneel();
  void BouwTabPersoon();
  void BouwTabGeboorte();
  void BouwTabHuwelijk();
  void BouwTabOverlijden();
  void BouwTabFeitVerwantenGroep();
  void BouwTabDiversen();
  void BouwTabDebugEnOnline();
  void BouwStatusBalk();
  void MaakGrids();
  // A toolbar button: its action when the table has it, else its own
  // caption; a drop-down menu or a right-click popup by name.
  QToolButton* Knop(QToolBar* balk, const char* naam, const char* hint, const char* actie,
                    const char* dropdown = nullptr, const char* popup = nullptr);
  // Shows the popup menu of that name at a point of the widget.
  void ZetPopup(QWidget* control, const char* popup);
  // Registers a data control of the tree.
  void DataVeldToevoegen(QWidget* control);
  // A drop-down button in the caption of a panel: its popup opens at the
  // mouse on a press of any button.
  QToolButton* PaneelKnop(QDockWidget* dock, const char* naam, const char* popup);

  std::vector<QWidget*> data_velden_;
  std::unordered_map<QString, QWidget*> data_veld_namen_;
  std::vector<QLabel*> status_panelen_;
  std::unique_ptr<QFileIconProvider> systeem_iconen_;

 public:
  // ---- menus and actions (frm_persoon_menus.cpp) ----
  // A menu item, popup item, separator or action by its name; a menu of the
  // menu bar or a submenu gives its own item (menuAction) under its name;
  // null when the table has no such name.
  QAction* Actie(const QString& naam) const;
  // A menu of the menu bar, submenu or popup menu by its name; null when
  // absent.
  QMenu* Menu(const QString& naam) const;
  // The Tag of the item, action or menu that fired a handler; 0 when none.
  static int CommandoTag(const QObject* bron);

  // ---- menu and action state (frm_persoon_state.cpp) ----
  // Sets the enabled, visible and checked state of every menu, action,
  // toolbar button, popup item and panel from the state of the program
  // (mainwin/menu_staat.h); with no tree it also removes the idle handler.
  void UpdateMenus();

  // ---- edit menu (frm_persoon_edit.cpp) ----
  // Sets the six edit commands for the focused field (edit_menu.h). Fields
  // take part through the property kVeldSoortEigenschap.
  void EditChange();
  void EditMouseUp() { EditChange(); }
  void MemoMouseUp() { EditChange(); }
  void DisableEditMenu();
  // The commands on the focused field, each followed by EditChange.
  void MenuBewerkenOngedaanMakenClick();
  void MenuBewerkenKnipClick();
  void MenuBewerkenKopieClick();
  void MenuBewerkenPlakClick();
  void MenuBewerkenVerwijderClick();
  void MenuBewerkenAllesSelecterenClick();
  // One of the six commands by its handler name; null for any other name.
  std::function<void()> EditMenuHandler(const QString& handler);
  // Connects the marked fields and the window's focus changes to EditChange;
  // once, after the controls exist.
  void KoppelEditVelden();

 private:
  // ---- menus and actions (frm_persoon_menus.cpp) ----
  // Builds every menu, popup and action once; called by the constructor
  // before the toolbars, which show actions.
  void BouwMenus();
  // Whether an edit command or a concern serves the handler name.
  bool HeeftHandler(const std::string& handler);
  // Runs a handler of the table for the object that fired it.
  void VoerHandlerUit(const std::string& handler, QObject* bron);
  std::unordered_map<QString, QAction*> acties_;
  std::unordered_map<QString, QMenu*> menus_;

  // ---- menu and action state (frm_persoon_state.cpp) ----

  // ---- edit menu (frm_persoon_edit.cpp) ----

 public:
  // Handlers of the command table by name (frm_persoon_menus.cpp asks every
  // concern below for its own); a name that none gives is an internal fault
  // that the building of the menus logs.
  using Handler = void (TFrmPersoon::*)(QObject* bron);
  using HandlerTabel = std::unordered_map<std::string, Handler>;

  // ---- showing the current person: rebuild, refreshes, field fill, status
  // bar, preferences, activation (frm_persoon_vullen.cpp and further
  // frm_persoon_vullen_*.cpp) ----
  static void HandlersVullen(HandlerTabel& tabel);
  // The caption, the person panel, the goto menus, the grid widths, every
  // tab, the online tab and the status bar for the current person.
  void RefreshInterface(bool startVerwanten, bool online);
  void RefreshStatusbar();
  void RefreshTabPersoon();
  void RefreshTabGeboorte();
  void RefreshTabHuwelijk();
  void RefreshTabOverlijden();
  void RefreshTabVerwanten(bool startVerwanten);
  void RefreshTabFeiten();
  void RefreshTabGroepen();
  void RefreshTabDiversen();
  // Refills a goto popup (FillGotoButtonMenu) or a submenu of "Ga naar"
  // (FillGotoMenu) from a list of the current person; each item's Tag is
  // its position in the list and its click runs the handler.
  void FillGotoButtonMenu(QMenu* menu, const PERSOON_RELATIE& lijst, Handler handler,
                          int verwantschapSoort, int geslachtFilter);
  void FillGotoMenu(QMenu* menu, const PERSOON_RELATIE& lijst, Handler handler,
                    int verwantschapSoort, int geslachtFilter);
  // The text value of a data field's tag for the current person.
  std::string GetVeldTekst(const std::string& tag);
  void FormDeactivate();
  void imgGeslachtMouseDown();
  // Shift restores the standard colour; otherwise the colour dialog.
  void ButKleurClick(bool shift);
  // The add-or-link dialog that the commands show; null for the program's
  // one instance DlgRelatie (a test puts a scripted one here).
  NieuwPersoonDialoog* RelatieDialoog = nullptr;
  // The colour dialog of ButKleurClick; a test puts its answer here.
  std::function<std::optional<uint32_t>(uint32_t huidige)> KiesKleur;

  // ---- relatives, life course, kinship line, reference person
  // (frm_persoon_verwanten.cpp and further frm_persoon_verwanten_*.cpp) ----
  static void HandlersVerwanten(HandlerTabel& tabel);
  // Empties the relatives views and, for a person (id not 0), starts the
  // relatives run; a running one is stopped first and delivers nothing.
  void StartVerwanten(PERSOON_REC& huidige);
  // Completes the set with the family members the blood numbering cannot
  // reach (mainwin/verwanten_gezin.h), with the tree's maximum degree.
  void AddGezinsleden(unsigned persoonId, objPersonen& set);
  void AddBroersEnZussen(unsigned ouderId, const std::string& mark, objPersonen& set,
                         bool viaNietBiologischeOuder);
  void AddNakomelingen(unsigned kindId, const std::string& mark, objPersonen& set, int resterend);
  // Joins two life-course rows of one relation and day (levensloop_opbouw.h).
  size_t MergeLevensloop(size_t positie, std::vector<Levensloop>& lijst);
  // Cell texts of the life course and the relatives grid.
  std::string GrdLevensloopGetDisplText(int col, int row);
  std::string GrdVerwantenGetDisplText(int col, int row);
  // The kinship line of the relative selected in GrdVerwanten.
  void ToonVerwantschapslijn();
  // The gauge of the relatives run.
  void VerwantenVoortgang(int maximum, int positie);
  // After the user sized a column: the widths go to the settings and the
  // last column takes the rest of the grid.
  void GrdVerwantenEndColumnSize();
  void GrdVerwantenLeftEndColumnSize();
  void GrdVerwantenRightEndColumnSize();
  void GrdLevensloopEndColumnSize();
  void GrdFeitEndColumnSize();
  // Navigation by double click on a relative or a person of a kinship line.
  void GrdVerwantenDblClick();
  void GrdVerwantenLeftDblClick();
  void GrdVerwantenRightDblClick();
  // A double click on a label or grid of the person panel opens its tab.
  void ControlClick(QObject* sender);
  // Shift shows the path of the current material file; Ctrl alone opens it
  // when it is a document inside the material folder.
  void FotoClick(Qt::KeyboardModifiers toetsen);
  // Remembers the relation tab chosen for the form of the current relation.
  void PageHuwelijkChange();
  // The popups of the relation-form and burial-kind images.
  void imgHuwelijkMouseDown();
  void imgBegrafenisMouseDown();
  // The commands "Maak referentiepersoon" and "Referentie opheffen".
  void MenuPersoonMaakReferentiepersoonClick(QObject* bron);
  void ReferentieOpheffenCommando(QObject* bron);

  // ---- navigation, history, bookmarks, goto buttons, keys
  // (frm_persoon_navigatie.cpp and further frm_persoon_navigatie_*.cpp) ----
  static void HandlersNavigatie(HandlerTabel& tabel);
  // Back and forward through the history (ButPrevOudClick is an entry).
  void ButNextOudClick(QObject* bron = nullptr);
  // The first parent who is not a woman, the first woman; recorded.
  void ButGotoVaderClick(QObject* bron = nullptr);
  void ButGotoMoederClick(QObject* bron = nullptr);
  // The person before or after the current one in the visible sorted list.
  void GaNaarBuurInLijst(int richting);
  // A click on a goto button of the family toolbar: the right button drops
  // its list down at the mouse, any other goes to the button's target.
  void GotoKnopMuisDown(GotoKnop knop, bool rechts);
  // The history popup of the status bar, rebuilt as it opens.
  void pupReferentiePopup(QObject* bron = nullptr);
  void mitReferentieClick(QObject* bron);
  // The first item of the history popup with that Tag, or null.
  QAction* FindHistorieItem(int persoonId) const;
  // Forgets a deleted person: its back-history entries, its bookmark tab and
  // its history popup item. The tree calls it (verwijderUitHistorie).
  void RemoveFromHistorie(uint32_t persoonId);

  // Bookmarks: the tab strip pagTabPersoon (tab data = person id).
  void MenuPersoonMaakTabClick(QObject* bron = nullptr);
  void MenuPersoonVerwijderTabClick(QObject* bron = nullptr);
  void Alletabsverwijderen1Click(QObject* bron = nullptr);
  void pagTabPersoonChange();
  void pupTabPersonPopup(QObject* bron = nullptr);
  void MitTabPersoon1Click(QObject* bron);
  // The first tab of the person, or -1.
  int FindBladwijzer(uint32_t persoonId) const;
  // Makes the current person's tab the active one (none when it has none)
  // without counting as a click; every rebuild calls it.
  void VolgBladwijzer();
  // The bookmark file of the open tree: read after the tree was loaded
  // (the tabs of known persons), written before the container is packed.
  void LaadBladwijzers();
  bool BewaarBladwijzers();

  // The keyboard, the main pages and the window's layout and closing.
  // True when the key was used.
  bool FormKeyDown(QKeyEvent* event);
  void FormKeyPress(QKeyEvent* event, bool& gebruikt);
  void PageMainChange();
  void FormResize();
  // False when the window stays: the user went back at the save question.
  bool FormClose();
  // The default layout (F11).
  void Label4DblClick(QObject* bron = nullptr);
  // The window as it looks, on one page of the printer (F12 after its
  // dialog).
  void PrintVenster(QPrinter& printer);
  // The window's layout as the settings keep it.
  HoofdvensterLayout Layout() const;
  // The icon number of the hint under the mouse (0 for none): status panel
  // 2 shows its mouse-button icons.
  int HintIcoon() const { return hint_icoon_; }
  void ZetHintIcoonVan(int icoon);

  // ---- the person-list window and the embedded person lists
  // (frm_persoon_personenlijst.cpp) ----
  // Also installs what the person lists ask of the main window.
  static void HandlersPersonenlijst(HandlerTabel& tabel);

  // ---- start-up, opening, saving, closing, new trees, backup and restore
  // (frm_persoon_bestand.cpp and further frm_persoon_bestand_*.cpp) ----
  static void HandlersBestand(HandlerTabel& tabel);
  // Closes the open tree with its questions (mainwin/stamboom_sluiten.h);
  // false when its save failed or the user went back at its question
  // (then teruggegaan is set): the tree then stays open with its changes
  // and the caller stops.
  bool CloseStamboom(bool* teruggegaan = nullptr);
  // True, with the field or the notes window in front saying so, when a
  // text kept out of the tree holds it open. For the close itself (sluiten)
  // notes the disk cannot take are asked about: the user may let them go.
  bool GeweigerdeTekstHoudtStamboom(bool sluiten = false);
  // Makes the backup of the open tree at that path, the file repair first;
  // true when the archive is complete.
  bool MakeVeiligheidskopie(const std::string& pad);
  // The space checks of a restore (mainwin/veiligheidskopie_herstel.h);
  // false stops the restore before anything is touched.
  bool CheckRuimteVoorTerugzetten(const std::string& backup, const std::string& boomPad,
                                  const std::string& materiaalMap, bool boom, bool materiaal);
  bool CheckSchijfruimte(const std::string& map, uint64_t bytes);
  // Restores the backup into the chosen places; the restored tree's path in
  // pad. True when old-format tables came along.
  bool RestoreVeiligheidskopie(std::string& pad, const std::string& boomPad,
                               const std::string& materiaalMap, bool boom, bool materiaal);
  // Puts the files delivered beside the program in place.
  void InstallBestanden();
  void UpdateCheckKlaar();
  // The start-up's removal of an old program and its update check.
  void OpstartUpdates();
  // Commands of the file menu.
  void MenuBestandNieuwClick(QObject* bron = nullptr);
  void MenuBestandOpenClick(QObject* bron = nullptr);
  void MitOpslaanClick(QObject* bron = nullptr);
  void menuBestandSluitenClick(QObject* bron = nullptr);
  void Veiligheidskopiemaken1Click(QObject* bron = nullptr);
  void PupBestandenlijstPopup(QObject* bron = nullptr);
  void ImportGedcom(const std::string& pad);

  // Seams that tests set: the keyboard at start-up and in the backup
  // command, the file dialogs, the location dialog's run (true for OK) and
  // the file repair before a backup (empty until the repair is built).
  std::function<bool()> CtrlIngedrukt;
  std::function<bool()> ShiftIngedrukt;
  std::function<std::optional<std::string>(const std::string& map)> KiesOpenBestand;
  // The backup's save dialog, given the proposed path.
  std::function<std::optional<std::string>(const std::string& voorstel)> KiesBackupBestand;
  std::function<bool(class TDlgRestore& dialoog)> ToonLocatieDialoog;
  // The preferences dialog of the backup command with Shift; true for OK.
  std::function<bool()> ToonVoorkeuren;
  std::function<void()> BestandsherstelVoorKopie;
  // The folder of the files delivered with the program.
  std::string ProgrammaMap;

  // ---- field binding and the add-or-link dialog
  // (frm_persoon_velden.cpp and further frm_persoon_velden_*.cpp) ----
  static void HandlersVelden(HandlerTabel& tabel);
  // The mirrored baptism and burial fields: the twin shows the changed
  // field's text as typed.
  void TweelingChange(QLineEdit* veld);
  // Completion while typing in a text field from the list its property
  // kAanvulLijstEigenschap names.
  void VeldKeyUp(QWidget* control, int key, Qt::KeyboardModifiers toetsen);
  // The history and material keys: set outside text fields, cleared inside
  // them, so that the caret keys work there.
  void ZetNavigatieToetsen(bool aan);
  static constexpr const char* kAanvulLijstEigenschap = "AanvulLijst";

  // ---- partners, children, parents and persons: add, link, unlink, delete
  // (frm_persoon_familie.cpp and further frm_persoon_familie_*.cpp) ----
  static void HandlersFamilie(HandlerTabel& tabel);
  // "Open bestaand overzicht...": a page of the report folder in a new
  // preview window.
  void Openbestaandoverzicht1Click(QObject* bron = nullptr);
  // Partners: add or link (a loop of dialog passes), unlink the selected.
  void RelatieNieuwClick(QObject* bron = nullptr);
  void RelatieVerwijderenClick(QObject* bron = nullptr);
  // Children and parents; the Tag of the item is the sex proposed.
  void KindNieuwClick(QObject* bron);
  void Oudertoevoegen1Click(QObject* bron);
  void KindVerwijderenClick(QObject* bron = nullptr);
  void Ouderverwijderen1Click(QObject* bron = nullptr);
  bool KoppelOuderKind(uint32_t ouderId, uint32_t andereOuderId, int partnerRij, uint32_t kindId,
                       int32_t ouderSoort);
  bool OntkoppelOuderKind(uint32_t ouderId, int partnerRij, uint32_t kindId,
                          const Koppeling& koppeling);
  // The quality items of the parents (Zeker1Click), partner (Primairebron1)
  // and child popups (Primairebron2), by Tag 0 to 3.
  void Zeker1Click(QObject* bron);
  void Primairebron1Click(QObject* bron);
  void Primairebron2Click(QObject* bron);
  // Popup states, set as each popup opens.
  void pupOuderPopup(QObject* bron = nullptr);
  void PupPartnerPopup(QObject* bron = nullptr);
  void PupKindPopup(QObject* bron = nullptr);
  // Persons: a new unrelated person, and deleting the current one.
  void MenuPersoonNieuwClick(QObject* bron = nullptr);
  void MenuPersoonVerwijderClick(QObject* bron = nullptr);
  // The sex label: a click cycles Man, Vrouw, M/V; the popup sets one.
  void _SEXClick(QObject* bron = nullptr);
  void _MALEClick(QObject* bron);
  // Double clicks on the family grids go to the row's person.
  void ButRelatieOpenClick();
  void ButKindDoubleClick();
  void GrdGezinOpenClick();
  void GrdLevensloopDblClick();
  void GrdOudersDblClick();
  // Shift+Up and Shift+Down move the selected partner; true when used.
  bool GrdRelatieKeyDown(QKeyEvent* event);
  // A row of the partner or children grid chosen by the user; for the
  // children, vorige is the row chosen before (-1 for none).
  void GrdRelatieSelectCell(int rij);
  bool GrdKindSelectCell(int rij, int vorige);
  // Empties every line edit and text box of the owner, at any depth.
  static void ClearEdits(QWidget* eigenaar);

  // ---- person summaries, person-list actions and report, calendar
  // (frm_persoon_overzicht.cpp and further frm_persoon_overzicht_*.cpp) ----
  static void HandlersOverzicht(HandlerTabel& tabel);
  // "Personenlijst...": the person-list window, made once, refilled for the
  // current person and shown.
  void MenuVensterPersonenlijstClick(QObject* bron);
  // "Kalender...": the calendar window, made once, refilled and shown.
  void Kalender1Click(QObject* bron);
  // "Samenvatting...": a pinned summary of the current person at (5, 5).
  void MenuVensterSamenvattingClick(QObject* bron);
  // Refills an open calendar (every rebuild).
  void VernieuwKalender();
  // After the person list deleted persons (eersteId: the list's first
  // person, 0 when none is left).
  void NaVerwijderen(uint32_t eersteId);

  // ---- facts, witnesses, relation forms and the manual orders of children
  // and partners (frm_persoon_feiten.cpp and further frm_persoon_feiten_*.cpp)
  // ----
  static void HandlersFeiten(HandlerTabel& tabel);
  // Facts: add (a loop of dialog passes), change and delete the fact of the
  // selected row of GrdFeit (row 0 is the header); the popup's state; the
  // Delete key of the grid (true when used).
  void Feittoevoegen1Click(QObject* bron = nullptr);
  void FeitWijzigenClick(QObject* bron = nullptr);
  void FeitVerwijderenClick(QObject* bron = nullptr);
  void PupFeitPopup(QObject* bron = nullptr);
  bool GrdFeitKeyDown(QKeyEvent* event);
  // The fact dialog that the commands show; null for the program's one
  // instance DlgFeit (a test puts a scripted one here).
  class FeitDialoog* FeitDialoogInstantie = nullptr;
  // Manual orders of children and partners: the "Sortering" submenus and
  // the order popups; Shift+Up and Shift+Down in the children grid.
  void MitKindAutomatischClick(QObject* bron = nullptr);
  void MitKindHandmatigClick(QObject* bron = nullptr);
  void MitKindBovenaanClick(QObject* bron = nullptr);
  void MitKindNaarbovenClick(QObject* bron = nullptr);
  void MitKindNaaronderenClick(QObject* bron = nullptr);
  void MitKindOnderaanClick(QObject* bron = nullptr);
  void MitPartnerAutomatischClick(QObject* bron = nullptr);
  void MitPartnerHandmatigClick(QObject* bron = nullptr);
  void MitPartnerBovenaanClick(QObject* bron = nullptr);
  void MitPartnerNaarbovenClick(QObject* bron = nullptr);
  void MitPartnerNaaronderenClick(QObject* bron = nullptr);
  void MitPartnerOnderaanClick(QObject* bron = nullptr);
  void PupPartnerVolgordePopup(QObject* bron = nullptr);
  bool GrdKindKeyDown(QKeyEvent* event);
  // The form of the selected relation, from either relation-form menu.
  void _MARR2Click(QObject* bron);
  // Witnesses: link (a loop of dialog passes) to the current relation, the
  // birth or the death; unlink; quality and sub-kind by the item's Tag; the
  // popups' states; from a witness to its role and from a role to its event.
  void GetuigeHNieuwClick(QObject* bron = nullptr);
  void GetuigeGNieuwClick(QObject* bron = nullptr);
  void GetuigeOvlNieuwClick(QObject* bron = nullptr);
  void KoppelGetuige(uint32_t relatieId, uint32_t persoonId, int32_t& onthouden, int16_t soort);
  void GetuigeHVerwijderenClick(QObject* bron = nullptr);
  void GetuigeGVerwijderenClick(QObject* bron = nullptr);
  void GetuigeOvlVerwijderenClick(QObject* bron = nullptr);
  void Primairebron5Click(QObject* bron);
  void Primairebron7Click(QObject* bron);
  void Primairebron8Click(QObject* bron);
  void PupHuwGetuigenPopup(QObject* bron = nullptr);
  void PupGebGetuigenPopup(QObject* bron = nullptr);
  void PupOvlGetuigenPopup(QObject* bron = nullptr);
  void GrdGetuigenDblClick();
  void GrdHuwGetuigenDblClick();
  void GrdOvlGetuigenDblClick();
  void GrdWasGetuigeDblClick();

  // ---- idle-time work, the online-match queue, grid anchors and hints,
  // diagnostics, the tree search, panel, plug-in and online commands
  // (frm_persoon_achtergrond.cpp and further frm_persoon_achtergrond_*.cpp)
  // ----
  static void HandlersAchtergrond(HandlerTabel& tabel);
  // The online matching (frm_persoon_online.cpp): thin bindings of the
  // workflow (online/match_werkstroom.h) and the online tab and badge.
  void VraagMatches();
  void VraagMatchesViaTovan();
  void VraagToegangstoken(uint32_t persoonId, const std::string& digest, const std::string& body);
  void SendMatchRequest(const std::string& digest, const std::string& body);
  void TokenRequestDone(Tovan& thread);
  void MatchRequestDone(Tovan& thread);
  void RelayedMatchRequestDone(Tovan& thread);
  void RefreshAfterMatch(uint32_t persoonId);
  void ShowOnlineResult(uint8_t modus);
  void RefreshMyHeritageMonitor();
  static std::string MatchReasonText(int reden);
  static std::string RelationshipTypeText(int relatie);
  void ButOnlineResultMouseEnter();
  void ButOnlineResultMouseLeave();
  void TimerTovanTimer();
  // The DEBUG tab in diagnostics mode (mainwin/debug_dump.h).
  void FillDebugTab();
  void DumpKoppelingen(unsigned persoonId);
  // "Controleer gegevens": the data checks on the current person.
  void MenuPersoonControleerClick(QObject* bron = nullptr);
  // "Zoeken...": one rule over the visible person list.
  void ActStamboomZoekenExecute(QObject* bron = nullptr);
  // Panel toggles, plug-ins, diagnostics and online matching.
  void MitToonLeeftijdoverzichtClick(QObject* bron = nullptr);
  void MitToonMateriaalClick(QObject* bron = nullptr);
  void MitToonNotitieClick(QObject* bron = nullptr);
  void MitPluginBeheerClick(QObject* bron = nullptr);
  void MitPluginNieuwClick(QObject* bron = nullptr);
  void MitGeheugenMonitorClick(QObject* bron = nullptr);
  void mitLogClick(QObject* bron = nullptr);
  void MitTestClick(QObject* bron = nullptr);
  void MitDropMatchesClick(QObject* bron = nullptr);
  void MitPauzeerMatchesClick(QObject* bron = nullptr);
  void MitMyHeritageMonitorClick(QObject* bron = nullptr);
  void MitPrivacyFilterMHClick(QObject* bron = nullptr);
  void MenuPersoonOnlineZoekresultaatClick(QObject* bron = nullptr);
  void BtnTovanResultClick(QObject* bron = nullptr);
  void MenuExtraClick(QObject* bron = nullptr);
  // The anchor handlers of every run-time grid.
  void GridAnchorClick(HtmlGrid* grid, int row, int col, const std::string& anker, bool& zelf);
  void GridAnchorHint(HtmlGrid* grid, int row, int col, const std::string& anker,
                      std::string& hint);
  void GridAnchorEnter(HtmlGrid* grid, int row, int col, const std::string& anker);
  void GridAnchorExit(HtmlGrid* grid, int row, int col, const std::string& anker);
  // The person a hover over the grid row shows; false for a row that is
  // not valid for that grid (a relative missing from the set gives 0).
  bool HoverPersoon(const HtmlGrid* grid, int row, uint32_t& persoonId) const;
  // The text of the group hint of the person's group at that row.
  std::string GroepHint(int row) const;
  // The rule dialog of the search; a test puts its answer here (true for OK).
  std::function<bool(SelectieCriterium& regel)> KiesZoekregel;
  // The rule's test of one person; the selection evaluator unless a test
  // puts another here.
  std::function<bool(const PERSOON_REC&)> ZoekMatcher;

  // ---- material of a person, tree properties, field maintenance, text
  // dialogs (frm_persoon_materiaal.cpp and further frm_persoon_materiaal_*.cpp)
  // ----
  static void HandlersMateriaal(HandlerTabel& tabel);
  // The material panel of the current person: counter, track bar, the
  // picture or the file's icon, and the red notice for a file that cannot
  // be shown (mainwin/materiaal_regels.h).
  void RefreshMateriaal();
  void UpdateMateriaalActies();
  void ShowMateriaal(const std::string& naam);
  void ShowMateriaalMelding(const std::string& melding, const std::string& pad);
  // Link, unlink and reorder the current person's material.
  void MitMatToevoegenClick(QObject* bron = nullptr);
  void MitMatVerwijderenClick(QObject* bron = nullptr);
  void MitMatVooraanClick(QObject* bron = nullptr);
  void MitMatNaarvorenClick(QObject* bron = nullptr);
  void MitMatNaarachterenClick(QObject* bron = nullptr);
  void MitMatAchteraanClick(QObject* bron = nullptr);
  void ButFotoPrevClick(QObject* bron = nullptr);
  void ButFotoNextClick(QObject* bron = nullptr);
  void ButFotoStartClick(QObject* bron = nullptr);
  void ButFotoEndClick(QObject* bron = nullptr);
  // Opens the current item: a photo in a viewer window, a document through
  // the checked desktop open.
  void FotoDblClick();
  // The text-list window for the focused field, or for a list by the Tag.
  void Onderhoud1Click(QObject* bron = nullptr);
  void Voorenroepnaam1Click(QObject* bron);
  // The tree's properties dialog.
  void Eigenschappen1Click(QObject* bron = nullptr);
  // Seams that tests set: the open dialog of a link (the material folder in,
  // the chosen native path out), the location dialog's result (1 copy, 4
  // move), the properties dialog's run (true for OK) and whether Shift or
  // Ctrl is held for the double click.
  std::function<std::optional<std::string>(const std::string& map)> KiesMateriaalBestand;
  std::function<int()> ToonBuitenMateriaalMap;
  std::function<bool(class TDlgEigenschappen& dialoog)> ToonEigenschappen;
  std::function<Qt::KeyboardModifiers()> MateriaalToetsen;

  // ---- save as and filtered copies, the CSV dump, preferences, import,
  // export and kinship commands (frm_persoon_voorkeuren.cpp and further
  // frm_persoon_voorkeuren_*.cpp) ----
  static void HandlersVoorkeuren(HandlerTabel& tabel);
  // "Opslaan als...": the location dialog, then the tree saved under the
  // new name and opened in place of the old one.
  void MitOpslaanAlsClick(QObject* bron = nullptr);
  // Saves the open tree at doel (".hrdf" added unless it has it) after the
  // length and space checks: opened in place of the old one (openKopie), or
  // as a filtered copy of the visible persons that leaves the open tree as
  // it was. A ".sqlite3" target writes nothing.
  void SaveStamboomAs(const std::string& doel, const std::string& materiaalMap, bool openKopie);
  // The filtered copy (mainwin/opslaan_als.h) with its progress window;
  // false, with the message shown and nothing left behind, when it failed.
  bool SaveGefilterdeKopie(const std::string& doel, const std::string& materiaalMap);
  // The id in the target pool of the source text of id (KopieerTekst).
  uint32_t CopyTekst(uint32_t id, const class TxtFile& bron, class TxtFile& doel);
  // "Maak CSV-bestanden": the three raw dumps beside the tree; a file that
  // cannot be written is reported.
  void Dump1Click(QObject* bron = nullptr);
  // "Importeer GEDCOM...", "Exporteer GEDCOM..." and "Instellingen...".
  void Import1Click(QObject* bron = nullptr);
  void MitExportGedcomClick(QObject* bron = nullptr);
  void MitVoorkeurenClick(QObject* bron = nullptr);
  // The colours of the settings on the grids, edits, panels and gauge.
  void ApplyKleuren();
  // "Verwantschap...": a new kinship window for the pair most likely wanted.
  void MitVerwantschapClick(QObject* bron = nullptr);
  // The kinship window the command opened last (null when none).
  QWidget* LaatsteVerwantschapVenster() const { return laatste_verwantschap_; }
  // Seams that tests set: the runs of the GEDCOM dialogs, the preferences
  // dialog (true for OK) and the privacy question of the export (true for
  // Ja). Empty: the real dialogs.
  std::function<bool(class TDlgGedcom& dialoog)> ToonGedcomImport;
  std::function<bool(class TDlgExport& dialoog)> ToonGedcomExport;
  std::function<bool(class TVoorkeuren& dialoog)> ToonVoorkeurenDialoog;
  std::function<PrivacyKeuze(const std::string& vraag)> PrivacyfilterVraag;

  // ---- viewer commands and the file repair, report menus, the language
  // menu, what's new, the groups tab and the other person-window commands
  // (frm_persoon_extra.cpp and further frm_persoon_extra_*.cpp) ----
  static void HandlersExtra(HandlerTabel& tabel);
  // Viewer commands: name prefixes, the file repair (RunBestandsherstel is
  // an entry), about box, reference person, exit, help, window list, tree
  // finder, data checks, notes.
  void MenuSTamboomTussenvoegselsConverterenClick(QObject* bron = nullptr);
  void MenuStamboomIntegriteitClick(QObject* bron = nullptr);
  void MenuHelpInformatieClick(QObject* bron = nullptr);
  void ButHomeOldClick(QObject* bron = nullptr);
  void MenuBestandAfsluitenClick(QObject* bron = nullptr);
  void MenuHelpDocumentatieClick(QObject* bron = nullptr);
  void Venster1Click(QObject* bron = nullptr);
  void ActBestandZoekStambomenExecute(QObject* bron = nullptr);
  void MenuStamboomControleerClick(QObject* bron = nullptr);
  void MenuExtraNotitiesClick(QObject* bron = nullptr);
  // The report menus (reports/rapport_menu.h) and report runs.
  void BuildRapportMenu();
  std::string GetRapportMenuPad(const QAction* item) const;
  std::string GetRapportBestand(const std::string& pad, int soort,
                                std::string* weigering = nullptr) const;
  std::string GetRapportDataMap(const std::string& sjabloon) const;
  void RunRapport(const std::string& sjabloon, bool ctrl, bool shift, bool alt);
  void PupRapportPopup(QObject* bron = nullptr);
  void MenuRapportClick(QObject* bron);
  void ButRapportenMouseDown(Qt::MouseButton knop);
  void Rapporten1Click(QObject* bron = nullptr);
  void MenuOverzichtenTekstPersoonskaartClick(QObject* bron = nullptr);
  // Tag 0 the text template, else the graphic one.
  void Kwartierstaat1Click(QObject* bron);
  void MenuOverzichtenTekstGenealogieClick(QObject* bron);
  void Voorgeslacht3Click(QObject* bron = nullptr);
  void Nageslacht2Click(QObject* bron = nullptr);
  // The language menu (MenuTaalClick is an entry).
  void MenuTaalNederlandsClick(QObject* bron);
  // The groups tab and the group commands.
  void FillGroepPersonen(uint32_t groepId);
  std::string GrdGroepPersonenGetDisplText(int col, int row);
  void GrdGroepPersonenDblClick();
  void GrdGroepSelectionChanged();
  void GrdGroepPersonenKeyUp(int key);
  void GrdGroepDblClick();
  // Opens the groups window on a group, made once; shown when asked.
  void ShowGroepen(uint32_t groepId, bool tonen);
  void PupGroepPopup(QObject* bron = nullptr);
  void MitGroepVerversenClick(QObject* bron = nullptr);
  void MenuPersoonClick(QObject* bron = nullptr);
  void AanBestaandeGroepClick(QObject* bron);
  void MitSelectieAanNieuweGroepClick(QObject* bron = nullptr);
  void ActVensterGroepExecute(QObject* bron = nullptr);
  // The group dialog; true for OK. The person list asks it too.
  bool ToonGroepDialoog(const std::string& naam, bool toonNaam, uint32_t& groepId, Conditie& keuze);
  // Extra-menu switches, toolbar menus, wizard, support, relatives.
  void mitAutoCompleteClick(QObject* bron = nullptr);
  void MitPrivacyFilterClick(QObject* bron = nullptr);
  void PupTBPopup(QObject* bron = nullptr);
  void Knoppenbalk1Click(QObject* bron = nullptr);
  void MitTBBestandClick(QObject* bron);
  void SjabloonWizard1Click(QObject* bron = nullptr);
  void MenuHelpOnlineSupportClick(QObject* bron = nullptr);
  void VerwantenKlaar();
  // Seams that tests set: modal dialogs (the result of exec), the keys at
  // the moment of a command, the repair's run and its reopen, and a look at
  // the check wizard before it shows.
  std::function<int(QDialog&)> ToonModaal;
  std::function<Qt::KeyboardModifiers()> ToetsenNu;
  std::function<bool(bool uitgebreid)> HerstelRun;
  std::function<bool(const std::string& pad)> HeropenStamboom;
  std::function<void(class TdlgWizControle&)> WizardGeopend;

 private:
  // ---- showing the current person (private) ----
  void RefreshPersoonPaneel();
  // A colour of the settings (0x00BBGGRR or a system colour) on this window.
  QColor KleurVanInstelling(uint32_t kleur) const;
  void RefreshAndereVensters();
  // A refused field: marked with its text, or back to the plain field (one
  // field, or every one).
  void MarkeerGeweigerdVeld(QWidget* veld, const QString& tekst);
  void WisGeweigerdVeld(QWidget* veld);
  void WisGeweigerdeVelden();
  GeweigerdVeld* GeweigerdVeldVan(const QWidget* veld);
  // After the person's fields were filled again: the refused fields of the
  // records shown show their typed text again; another person's, or a
  // record's that is gone, are forgotten.
  void HerstelGeweigerdVeld();
  // The record the field of that tag shows now.
  VeldRecord HuidigRecord(const std::string& tag) const;
  // Before the fields are filled: a relation or material item that holds a
  // refused text of the current person is the one selected again, so that
  // no fill puts another record's value in its place.
  void HoudGeweigerdeRecords();
  // A refused field whose text is back at the stored value (undone or
  // retyped) frees its hold.
  void GeweigerdVeldGewijzigd(QWidget* veld);
  // The other field that shows the same value (the mirrored baptism and
  // burial fields); null for any other field. A refused text holds in both
  // and is given up in both.
  QWidget* TweelingVeld(const QWidget* veld) const;
  // The refused field's entry while its record is shown; null otherwise.
  GeweigerdVeld* HoudendGeweigerdVeld(const QWidget* veld);
  QWidget* EersteHoudendGeweigerdVeld();
  // Gives a refused text up, back to the stored value: the focused field's,
  // or the first that holds when the focused field has no typing of its
  // own to undo. False when there is none.
  bool GeefGeweigerdeTekstOp();
  // "Ongedaan maken" is enabled while a refused text holds.
  void ZetOngedaanVoorGeweigerd();
  // Before a command of the menu table: false when it must not run now.
  bool OpdrachtMagUitvoeren(const std::string& handler);
  void ZetSelectieKleur(HtmlGrid* grid, size_t aantal);
  void ZetTabMarker(QWidget* tab, int icoon);
  void VulGotoMenu(QMenu* menu, const PERSOON_RELATIE& lijst, Handler handler,
                   int verwantschapSoort, int geslachtFilter);
  void VlagKlik(QObject* bron, const std::string& tag, bool waarde);
  void RequeueResultaatPaginas();

  // ---- relatives (private) ----
  // Hooks the relatives grids, the person-panel labels and images to their
  // handlers; once, after the controls exist.
  void KoppelVerwantenGrids();
  // Shows or hides the cell hints of one of the relatives grids.
  void ZetVerwantenHints(HtmlGrid* grid, bool aan);
  // Stores column 0 (and more) of a two-column grid and lays out the rest.
  void BewaarKolombreedtes(HtmlGrid* grid, int32_t* breedtes, int aantal);
  void PasEersteKolomAan(HtmlGrid* grid, int32_t onthouden);
  // Goes to the person of a kinship line's selected row.
  void GaNaarLijnPersoon(HtmlGrid* grid, const AscentList& lijn);
  std::unordered_map<const HtmlGrid*, bool> verwanten_hints_;

  // ---- navigation (private) ----
  // Connects the window's keys, hints, close and resize; once, from the
  // constructor.
  void KoppelNavigatie();
  // The table's handlers whose members take no sender.
  void ButPrevOudCommando(QObject* bron);
  void VorigeInLijstCommando(QObject* bron);
  void VolgendeInLijstCommando(QObject* bron);
  void GotoOuder(bool moeder);
  // F12: the print dialog, then the window as it looks.
  void DrukVensterAf();
  // Removes a bookmark tab, hiding the strip when none is left.
  void VerwijderBladwijzer(int tab);
  void VerwijderAlleBladwijzers();
  // Sets the active tab from code.
  void ZetActieveBladwijzer(int tab);
  QString PersoonTekst(uint32_t persoonId) const;
  int hint_icoon_ = 0;

  // ---- person lists (private) ----

  // ---- tree files (private) ----
  class SluitVenster;
  // The common end of an open: header, settings, caption, bookmarks, the
  // start person.
  void OpenEinde(const std::string& pad, bool gelukt);
  // Opens a tree file into a new tree object of the window.
  bool OpenBoom(const std::string& pad);
  void HerstelBackup(const std::string& backup);
  void ToonVoorbeeld(const std::string& pad);
  void VoorkeurMenus();
  // The report menu items carry the names of the templates they run.
  void RapportMenuTitels();
  // The tree the window made itself; a tree lent by another owner is only
  // let go, never deleted.
  Stamboom* eigen_boom_ = nullptr;
  // The registry gave the toolbar layout; without it the start-up places
  // the toolbars from the settings.
  bool toolbar_indeling_hersteld_ = false;
  // A toolbar's left and top within the toolbar dock, whose first row the
  // settings keep at top 2.
  std::array<int32_t, 2> WerkbalkPlek(const QToolBar* balk) const;

  // ---- field binding (private) ----
  // Connects the mirrored fields and completion; once, from the constructor.
  void KoppelVelden();

  // ---- family commands (private) ----
  // Hooks the family grids and the sex label; once, after the controls.
  void KoppelFamilieGrids();
  // The row of a grid's current cell, -1 when none.
  static int GeselecteerdeRij(const HtmlGrid* grid);
  // Runs a family command with the window's dialog, idle handler and
  // rebuild hooked in.
  void MetCommandos(const std::function<void(familie::FamilieCommandos&)>& werk);
  void ZetGeslachtTekst(const char* tekst);
  // After a stopped choice in a family grid: the row shown before (-1:
  // none) again, now and once the grid has finished the move it began.
  static void HerstelKeuzeRij(HtmlGrid* grid, int rij);
  // The children grid's selected row, -1 for none.
  int kind_rij_ = -1;

  // ---- summaries, lists and calendar (private) ----

  // ---- facts and orders (private) ----
  // Hooks the fact and witness grids and the children grid's order keys;
  // once, after the grids exist.
  void KoppelFeitenGrids();
  // The witnesses of the current relation (empty without one).
  const PERSOON_RELATIE& HuwelijksGetuigen() const;
  // Selects a grid row from code, not as the user's choice.
  static void KiesRijStil(HtmlGrid* grid, int rij);
  // From the witness of a row of an event's grid to that witness's roles.
  void NaarGetuige(const PERSOON_RELATIE& lijst, HtmlGrid* grid);

  // ---- idle work and online (private) ----
  void ToggleVoorkeurPaneel(uint8_t& waarde);
  // The timer, the session end and the online tab's buttons; once, from
  // the constructor.
  void KoppelAchtergrond();
  void ButOnlineResultClick();
  void ButTovanMatchClick();
  void PluginCommando(int modus);
  // The workflow and its side towards this window and ThreadTovan; made on
  // first use (shared: the types stay incomplete here).
  MatchWerkstroom& Werkstroom();
  std::shared_ptr<HoofdvensterMatchKoppeling> match_koppeling_;
  std::shared_ptr<MatchWerkstroom> werkstroom_;
  QWidget* plugin_beheer_ = nullptr;
  int plugin_beheer_modus_ = 0;
  HoverStaat hover_;

  // ---- material and tree properties (private) ----
  // Runs a material command; a change rebuilds the window.
  void MateriaalCommando(const std::function<bool()>& werk);
  void GaNaarMateriaal(int32_t index);
  // Cleared while the red notice stands: a double click on the picture
  // then opens nothing.
  bool materiaal_dubbelklik_ = false;
  // Opens a text-list window on a list, with its search text.
  class TFrmString* OpenOnderhoud(int pool, const std::string& naam, int keuze,
                                  const QString& zoek);

  // ---- preferences and save as (private) ----
  // The preferences dialog on a block, through the seam when set; bewaar
  // as TVoorkeuren::Bewaar for this showing.
  bool ToonVoorkeurenOp(VOORKEUR_REC& blok, int pagina,
                        std::function<bool(const VOORKEUR_REC&, QWidget*)> bewaar = {});
  void OpslaanAlsKopie(const std::string& doel);
  QWidget* laatste_verwantschap_ = nullptr;

  // ---- extra commands (private) ----
  // Hooks the group grids to their handlers; once, after the grids exist.
  void KoppelGroepGrids();
  int ToonModaalDialoog(QDialog& dialoog);
  // The what's-new notes of start-up.
  void ToonNieuweVersie();
  Qt::KeyboardModifiers ToetsenBijCommando() const;
  // Toolbar 0 (TBBestand) to 8 (TBZoek), see mainwin/extra_commandos.h.
  QToolBar* ToolbarNummer(int index) const;
  void VinkToolbarMenu(const QString& menuNaam);
  RapportMappen RapportFolders() const;
  void RapportSnelkoppeling(const PadVeld<260>& instelling);
  void OpenSjabloonAlsTekst(const std::string& pad);
  void VulGroepBestaandMenu(QMenu* menu);
  void VoegHuidigeToeAanGroep(uint32_t groepId, const Conditie& keuze);
};

extern TFrmPersoon* FrmPersoon;

// ---- composition and lifetime ----
// The symbol pictures 0 to 14, loaded when the main window is made; an empty
// picture where a file failed, and then SymboolBitmapsGeladen is false.
extern std::array<QImage, kAantalSymbolen> SymboolBitmaps;
extern bool SymboolBitmapsGeladen;
// Loads SymboolBitmaps from the data folder; false when one did not load.
bool LaadSymboolBitmaps(const std::string& data_map);
// The file icons of the material panel; lives as long as the main window.
extern QFileIconProvider* SysteemIconen;
// The dynamic property that holds the status-bar icon number of a control's
// hint (the digit after the bar of "text|4").
inline constexpr const char* kHintIcoonProperty = "HintIcoon";

// Enables, or checks, the window's action of that name when it has one.
inline void ZetActie(TFrmPersoon& w, const char* naam, bool aan) {
  if (QAction* a = w.Actie(QString::fromLatin1(naam))) a->setEnabled(aan);
}
inline void VinkActie(TFrmPersoon& w, const char* naam, bool aan) {
  if (QAction* a = w.Actie(QString::fromLatin1(naam))) a->setChecked(aan);
}
