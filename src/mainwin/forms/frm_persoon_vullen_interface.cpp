// The interface refresh of the current person: caption, person panel, goto
// menus, grid widths and status bar. The values come from the view model
// (mainwin/persoon_weergave.h); this file puts them on the controls.
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/globals.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/hoofdvenster_iconen.h"
#include "mainwin/persoon_weergave.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/html_grid_sink.h"

namespace {

// Turns a stored 32-bit colour into a QColor. With the top bit clear, the lowest byte is red, the
// next green and the third blue, so 0x0000FF gives pure red and 0xFF0000 pure blue. With the top
// bit set, the value holds an index to a palette role instead of a mixed colour.
QColor AlsKleur(uint32_t kleur, const QPalette& palet) {
  if ((kleur & 0x80000000u) != 0) {
    // Just the low byte selects the role: 0x80000005 gives Base. An index without a case of its
    // own falls back to the Window colour, so the caller gets a usable colour for each input.
    switch (kleur & 0xFFu) {
      case 5:
        return palet.color(QPalette::Base);
      case 8:
        return palet.color(QPalette::Text);
      case 15:
        return palet.color(QPalette::Button);
      default:
        return palet.color(QPalette::Window);
    }
  }
  return QColor(kleur & 0xFF, (kleur >> 8) & 0xFF, (kleur >> 16) & 0xFF);
}

// Puts the text on a dock's title or on a label, whichever the widget turns out to be. Null and
// widgets of another class are passed over, since qobject_cast gives null for both.
void ZetTekst(QWidget* w, const std::string& tekst) {
  if (auto* dock = qobject_cast<QDockWidget*>(w)) {
    dock->setWindowTitle(Cp1252ToQString(tekst));
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(Cp1252ToQString(tekst));
  }
}

}  // namespace

// Opens the file-local conversion to the other member functions, with the window's own palette. A
// palette index is resolved at the moment of the call, so a colour set earlier does not follow a
// later palette change.
QColor TFrmPersoon::KleurVanInstelling(uint32_t kleur) const { return AlsKleur(kleur, palette()); }

// Needs a current person and an open tree: the title is guarded, but the tab refreshes below
// dereference them without a check. The fields must be filled beforehand, as BuildVenster does,
// because the tabs derive their note markers from the text in the controls.
void TFrmPersoon::RefreshInterface(bool startVerwanten, bool online) {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  if (QAction* notitie = Actie(QStringLiteral("MitToonNotitie"))) {
    notitie->setChecked(v.NotitieZichtbaar != 0);
  }
  if (OpenStamboom != nullptr && HuidigePersoon != nullptr) {
    setWindowTitle(Cp1252ToQString(VensterTitel(*OpenStamboom, *HuidigePersoon)));
  }
  RefreshPersoonPaneel();
  RefreshTabPersoon();
  RefreshTabGeboorte();
  RefreshTabHuwelijk();
  RefreshTabOverlijden();
  RefreshTabVerwanten(startVerwanten);
  RefreshTabFeiten();
  RefreshTabGroepen();
  RefreshTabDiversen();
  ShowOnlineResult(online ? 1 : 0);
  RefreshStatusbar();
}

void TFrmPersoon::RefreshPersoonPaneel() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  PersonComplete* p = HuidigePersoon;

  // The baptism and burial rows come and go; the layout places the rest.
  const PaneelRijen rijen = BerekenPaneelRijen(p, v);
  // The rows are shown or hidden just when their state changed, and the grids are then fitted to
  // the room that is left.
  if (PaneelRijenVeranderd(rijen)) {
    for (const char* naam : {"_BAPTDATE", "_BAPTPLAC"}) {
      if (QWidget* w = DataVeld(QString::fromLatin1(naam))) w->setVisible(rijen.doop);
    }
    LblGedoopt->setVisible(rijen.doop);
    LblGedooptTe->setVisible(rijen.doop);
    for (const char* naam : {"_BURIDATE", "_BURIPLAC"}) {
      if (QWidget* w = DataVeld(QString::fromLatin1(naam))) w->setVisible(rijen.begrafenis);
    }
    LblBegraven->setVisible(rijen.begrafenis);
    LblBegravenTe->setVisible(rijen.begrafenis);
    ResizeGrids();
  }

  // Without a result the burial label, its hints and the tab caption keep the texts they had.
  if (const auto labels = BerekenBegrafenisLabels(p)) {
    LblBegraven->setToolTip(Cp1252ToQString(labels->hintLabel));
    LblBegraven->setText(Cp1252ToQString(labels->captionLabel));
    if (QWidget* datum = DataVeld(QStringLiteral("_BURIDATE"))) {
      datum->setToolTip(Cp1252ToQString(labels->hintDatum));
    }
    if (QWidget* plaats = DataVeld(QStringLiteral("_BURIPLAC"))) {
      plaats->setToolTip(Cp1252ToQString(labels->hintPlaats));
    }
    lblBegrafenis->setText(Cp1252ToQString(labels->captionTab));
  }
  // The rows and labels above are also worked out without a person; everything from here on reads
  // the person's lists.
  if (p == nullptr) return;

  // Both parent menus draw on the same list and differ only in the last argument: 1 here, 0 for
  // the other.
  FillGotoButtonMenu(Menu(QStringLiteral("PupGotoVader")), p->ouders, &TFrmPersoon::GotoOudersClick,
                     2, 1);
  FillGotoButtonMenu(Menu(QStringLiteral("PupGotoMoeder")), p->ouders,
                     &TFrmPersoon::GotoOudersClick, 2, 0);
  // Clears the pressed look of the buttons; setDown does this without sending a click.
  ButGotoVader->setDown(false);
  ButGotoMoeder->setDown(false);
  ZetSelectieKleur(GrdOuders, p->ouders.size());

  // The current relation's row, without a selection event.
  {
    const QSignalBlocker stil(GrdRelatie);
    // A negative index, meaning no relation is chosen, selects row 0. The blocker ends with this
    // block, so later selections by the user signal again.
    GrdRelatie->SetCurrentRow(std::max(p->huidigeRelatie, 0));
  }

  FillGotoButtonMenu(Menu(QStringLiteral("PupGotoPartner")), p->partners,
                     &TFrmPersoon::GotoPartnerClick, 1, 2);
  // The second menu gets items of its own from the same list and handler, so both must be refilled
  // whenever the partners change.
  FillGotoMenu(Menu(QStringLiteral("PupGotoPartner2")), p->partners, &TFrmPersoon::GotoPartnerClick,
               1, 2);
  ButGotoPartner->setDown(false);

  ZetTekst(dckKind, KinderenTitel(*p));
  FillGotoButtonMenu(Menu(QStringLiteral("PupGotoKind")), p->kinderen, &TFrmPersoon::GotoKindClick,
                     3, 2);
  FillGotoMenu(Menu(QStringLiteral("PupGotoKind2")), p->kinderen, &TFrmPersoon::GotoKindClick, 3,
               2);
  ZetSelectieKleur(GrdKind, p->kinderen.size());
  ButGotoKind->setDown(false);

  FillGotoButtonMenu(Menu(QStringLiteral("PupGotoGezin")), p->gezin, &TFrmPersoon::GotoGezinClick,
                     6, 2);
  FillGotoMenu(Menu(QStringLiteral("PupGotoGezin2")), p->gezin, &TFrmPersoon::GotoGezinClick, 6, 2);
  ButGotoGezin->setDown(false);
  ResizeGrids();
}

void TFrmPersoon::FillGotoButtonMenu(QMenu* menu, const PERSOON_RELATIE& lijst, Handler handler,
                                     int verwantschapSoort, int geslachtFilter) {
  VulGotoMenu(menu, lijst, handler, verwantschapSoort, geslachtFilter);
}

void TFrmPersoon::FillGotoMenu(QMenu* menu, const PERSOON_RELATIE& lijst, Handler handler,
                               int verwantschapSoort, int geslachtFilter) {
  VulGotoMenu(menu, lijst, handler, verwantschapSoort, geslachtFilter);
}

// Shared by both fill methods above. Clearing first removes the previous person's items, so a
// repeated call does not double them; without a tree or a person the menu is left as it was.
void TFrmPersoon::VulGotoMenu(QMenu* menu, const PERSOON_RELATIE& lijst, Handler handler,
                              int verwantschapSoort, int geslachtFilter) {
  if (menu == nullptr || OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  menu->clear();
  for (const GotoItem& item : GotoMenuItems(*OpenStamboom, HuidigePersoon->persoon, lijst,
                                            verwantschapSoort, geslachtFilter)) {
    // A person's name is no word to translate: the item keeps its text.
    QAction* a = menu->addAction(Cp1252ToQString(item.caption));
    SetControlTag(a, 1);
    // The action carries the item's tag and is itself passed to the handler, so one handler can
    // serve a whole list.
    a->setData(item.tag);
    connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
  }
}

void TFrmPersoon::ZetSelectieKleur(HtmlGrid* grid, size_t aantal) {
  grid->SetSelectionColor(AlsKleur(LegeLijstKleur(aantal, Configuratie.Voorkeur), palette()));
  // The rows are painted on the viewport, so the repaint is requested there and not on the grid
  // itself.
  grid->viewport()->update();
}

void TFrmPersoon::ResizeGrids() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Single-column grids take their whole width through their last section;
  // the two-column ones keep their first column's stored width, or more
  // when its texts need it.
  const std::pair<HtmlGrid*, int32_t> tweeKolommen[] = {
      {GrdVerwanten, v.KolombreedteVerwanten},
      {GrdVerwantenLeft, v.KolombreedteVerwantschap[0]},
      {GrdVerwantenRight, v.KolombreedteVerwantschap[1]},
      {GrdLevensloop, v.KolombreedteChronologie},
  };
  for (const auto& [grid, breedte] : tweeKolommen) PasEersteKolomAan(grid, breedte);
  // The third width is stored in a separate field; gathering the three lets one loop treat them
  // alike.
  const int32_t feiten[3] = {v.KolombreedtesFeiten[0], v.KolombreedtesFeiten[1],
                             v.KolombreedteFeiten2};
  for (int k = 0; k < 3; ++k) {
    // A stored width of zero or less leaves the column as it is.
    if (feiten[k] > 0) GrdFeit->SetColWidth(k, feiten[k]);
  }
  // Fills the facts again now that the widths are set. The check is needed because the person
  // panel can call this without a person.
  if (HuidigePersoon != nullptr) {
    HtmlGridSink sink(*GrdFeit);
    HuidigePersoon->FillGrid(PersonComplete::GetTagNummer("_FACT"), sink);
  }
  // The window's place and the panes' widths go into the settings; the
  // layout save writes them with the toolbars.
  Configuratie.Voorkeur.VensterPositie[0] = x();
  Configuratie.Voorkeur.VensterPositie[1] = y();
  // Height is stored before width: a window 1200 wide and 800 high gives 800 at index 2 and 1200
  // at index 3. Code that reads the setting must keep this order.
  Configuratie.Voorkeur.VensterPositie[2] = height();
  Configuratie.Voorkeur.VensterPositie[3] = width();
  Configuratie.Voorkeur.HoofdTabPositie = PageMain->tabPosition();
  Configuratie.Voorkeur.BreedteChronologie = pnlChronologie->width();
  Configuratie.Voorkeur.BreedteLinks = PnlLinks->width();
  // The pointers lead straight into the settings arrays, so the loop below changes the settings
  // themselves.
  const std::pair<QToolBar*, int32_t*> balken[] = {
      {TBBestand, Configuratie.Voorkeur.PositieTBBestand},
      {TBGoto, Configuratie.Voorkeur.PositieTBGoto},
      {TBFamilie, Configuratie.Voorkeur.PositieTBFamilie},
      {TBOverzicht, Configuratie.Voorkeur.PositieTBOverzicht},
      {TBZoek, Configuratie.Voorkeur.PositieTBZoek},
  };
  for (const auto& [balk, positie] : balken) {
    const auto plek = WerkbalkPlek(balk);
    positie[0] = plek[0];
    positie[1] = plek[1];
  }
}

// In debug mode BuildVenster writes the elapsed time over panel 1 afterwards, so this has to run
// before that.
void TFrmPersoon::RefreshStatusbar() {
  if (HuidigePersoon == nullptr) return;
  const std::string scheiding = QStringToCp1252(QLocale().groupSeparator());
  const StatusTeksten s =
      BerekenStatusTeksten(*HuidigePersoon, OpenStamboom, DebugModus, OnlineMatchStatus, scheiding);
  for (int i = 0; i < 7; ++i) {
    if (i == 4) continue;  // the gauge's panel
    if (QLabel* panel = StatusPanel(i)) {
      panel->setText(Cp1252ToQString(s.panelen[static_cast<size_t>(i)]));
      // Dates and numbers are read whole; the label indents by half an x,
      // the hint's panel by its row of icons.
      const QFontMetrics maten = panel->fontMetrics();
      // An unset indent is -1, so the width of an x is used then. With a text of 60 pixels, a
      // frame of 1, no margin and an x of 6, the need is 60 + 2 + 0 + 6 + 4 = 72. An average
      // character of 7 sets a floor of 56, or 28 for panel 0, which keeps an empty panel from
      // collapsing.
      const int inspringen = std::max(panel->indent(), maten.horizontalAdvance(QLatin1Char('x')));
      panel->setMinimumWidth(std::max(maten.averageCharWidth() * (i == 0 ? 4 : 8),
                                      maten.horizontalAdvance(panel->text()) +
                                          2 * panel->frameWidth() + 2 * panel->margin() +
                                          inspringen + 4));
      if (i == 6) panel->setProperty("icoon", s.icoonPaneel6);
    }
  }
}
