// The window that maintains one of the tree's text lists: the texts with
// their sort keys, the users of a text, rename and merge, sort keys, the
// removal of unused texts and the overviews. Not modal; several may be
// open. The main window's own services (the text dialog, going to a person)
// come in through hooks, as this folder sits below the main window. Main
// thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/forms/frm_vensters.h"
#include "describe/tekst_velden.h"
#include "reports/rapport_intern.h"
#include "textlists/tekst_gebruik.h"
#include "textlists/tekst_lijsten.h"

class HtmlGrid;
class QCheckBox;
class QSplitter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Stamboom;
class TCGauge;
class TxtFile;

class TFrmString : public QWidget, public VernieuwbaarVenster {
  Q_OBJECT

 public:
  TFrmString(QWidget* owner, Stamboom* boom);
  ~TFrmString() override;

  // The list the window opens on and its (translated) name.
  void SetLijst(TxtFile* lijst, const std::string& naam);
  TxtFile* Lijst() const { return Bestand; }
  const std::string& LijstNaam() const { return naam_; }

  // Asks for a text: caption and label (translated), the text to edit; false
  // when cancelled. The main window gives its text dialog.
  static inline std::function<bool(QWidget* owner, const std::string& kop, std::string& tekst)>
      VraagTekst;
  // Makes the person current in the main window and opens the field's tab;
  // showMain brings the main window to the front.
  std::function<void(uint32_t persoon, TekstTab tab, bool showMain)> GaNaarPersoon;
  // The texts of the tree changed: the main window shows its person again
  // as the tree holds it, without storing what its field showed before.
  std::function<void()> TekstenGewijzigd;
  // The main window's person summary: toon shows the person at a screen
  // point, pinned in a window of its own (owned by owner) or in the shared
  // pop-up; verberg hides the shared pop-up; gedeeldVast tells whether the
  // shared pop-up shows a summary that no hover put there.
  struct SamenvattingHooks {
    std::function<void(QWidget* owner, QPoint punt, uint32_t persoon, bool vast,
                       std::function<bool()> idle, Stamboom* boom)>
        toon;
    std::function<void()> verberg;
    std::function<bool()> gedeeldVast;
  };
  static inline SamenvattingHooks Samenvatting;
  // Set by the command-line switch of the hidden matching settings: the
  // match-URL-prefix list is offered too.
  static inline bool MatchInstellingen = false;

  void FillLijst() override;
  void butZoekClick();
  void GotoRegelPersoon(bool showMain);
  void TekstWijzigen();
  void SorteerAls();
  void ButOnderhoudClick();
  // Shift+Delete of the selected text.
  void VerwijderHuidige();
  void ZoekVolgende();
  void chkCaseClick();
  // The overview HTML bodies; the buttons hand them to the report preview.
  std::string LijstOverzicht();
  std::string TotaalOverzicht();
  std::string ResultaatOverzicht();
  // The text position of the current row, -1 for none.
  int32_t Positie() const;
  // The typed search text; none where it holds a letter no text of the tree
  // can hold, so that it finds nothing ("?" would stand in for it).
  std::optional<std::string> Zoektekst() const;
  // The idle turn while the window is active: a matching step, then the
  // summary of the result row under the cursor while Ctrl is held.
  bool IdleHandler();

  Stamboom* boom = nullptr;
  TCGauge* gauge = nullptr;  // the owner's progress bar, not owned
  TxtFile* Bestand = nullptr;
  PersoonRegels Regels;
  uint32_t TekstId = 0;
  std::string Titel;

  QToolButton* ToolButton1 = nullptr;  // total overview
  QToolButton* ToolButton2 = nullptr;  // list overview
  QToolButton* ButModify = nullptr;
  QToolButton* butSort = nullptr;
  QToolButton* ButOnderhoud = nullptr;
  QToolButton* butZoeken = nullptr;  // find next
  QComboBox* cmbBestand = nullptr;
  QCheckBox* chkCase = nullptr;
  QLineEdit* EdtZoek = nullptr;
  QPushButton* butRapport = nullptr;
  QPushButton* butZoek = nullptr;
  HtmlGrid* GrdLijst = nullptr;
  HtmlGrid* grdResultaat = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* pnlTree = nullptr;  // the right pane with the result grid
  QLabel* StatusTeksten = nullptr;
  QLabel* StatusGevonden = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  const textlists::TekstLijst* HuidigeLijst() const;
  int KopRijen() const;
  std::string LijstCel(int col, int row) const;
  std::string ResultaatCel(int col, int row) const;
  void EdtZoekChange();
  void ToonBovenaan(int row);
  void ZetKnoppen();
  void ZetKolommen();
  void KolomGezet(HtmlGrid* grid, int col);
  void ZetPaneel();
  void ZetRijHoogte(int row, const std::string& html) const;
  void InstalleerIdle();
  void ToonStatus();
  void ToonRapport(const std::string& html, PaginaPrivacy privacy = PaginaPrivacy::NaVraag);
  void MeldTekstenGewijzigd();
  int PoolNummer() const;

  std::string naam_;
  bool kolommenZetten_ = false;  // our own column sizing, not the user's
};
