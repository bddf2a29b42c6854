// The fifteen grids of the main window, made at run time on their panels.
#include <QDockWidget>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <algorithm>

#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/forms/hoofdvenster_iconen.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

using namespace frm_persoon_bouw;

void TFrmPersoon::InitGrid(HtmlGrid* grid) {
  grid->setFrameShape(QFrame::NoFrame);
  // The grid in the colour of the panels it lies on, selection included.
  const QColor vlak = palette().color(QPalette::Button);
  QPalette kleuren = grid->palette();
  kleuren.setColor(QPalette::Base, vlak);
  grid->setPalette(kleuren);
  grid->SetSelectionColor(vlak);
  grid->SetDefaultRowHeight(std::max(16, grid->fontMetrics().height() + 2));
  grid->SetIcons(GridIconen());
  grid->SetFixedRows(0);
  grid->SetColCount(1);
  grid->SetRowCount(1);
  grid->setShowGrid(false);
  grid->SetSelectieModus(HtmlGrid::SelectieModus::Enkel);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  grid->SetCellWordWrap(true);
  grid->SetRowsFitted(true);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();

  grid->OnCellHint = [this](int, int, std::string& hint) {
    if (!GridHints) hint.clear();
  };
  grid->OnAnchorClick = [this, grid](int col, int row, const std::string& anker, bool& zelf) {
    GridAnchorClick(grid, row, col, anker, zelf);
  };
  grid->OnAnchorHint = [this, grid](int col, int row, const std::string& anker, std::string& hint) {
    GridAnchorHint(grid, row, col, anker, hint);
  };
  grid->OnAnchorEnter = [this, grid](int col, int row, const std::string& anker) {
    GridAnchorEnter(grid, row, col, anker);
  };
  grid->OnAnchorExit = [this, grid](int col, int row, const std::string& anker) {
    GridAnchorExit(grid, row, col, anker);
  };
}

namespace {

// What sets one grid apart from the common style.
struct GridOpzet {
  HtmlGrid* TFrmPersoon::*grid;
  const char* naam;
  const char* hint;
  const char* popup;
  int kolommen;  // 0: the common one
  bool kop;      // a header row
};

}  // namespace

void TFrmPersoon::MaakGrids() {
  const char* const kGetuigeHint = "Gebruik rechter muisknop voor het (ont)koppelen van getuige|3";
  // In the order of creation; the events of each grid are connected by the
  // part of the window that fills it.
  const GridOpzet opzet[] = {
      {&TFrmPersoon::GrdRelatie, "GrdRelatie",
       "Gebruik rechter muisknop voor het (ont)koppelen van partner|3", "PupPartner", 0, false},
      {&TFrmPersoon::GrdKind, "GrdKind",
       "Gebruik rechter muisknop voor het (ont)koppelen van kind|3", "PupKind", 0, false},
      {&TFrmPersoon::GrdOuders, "GrdOuders",
       "Gebruik rechter muisknop voor het (ont)koppelen van ouder|3", "pupOuder", 0, false},
      {&TFrmPersoon::GrdGezin, "GrdGezin", "|2", nullptr, 0, false},
      {&TFrmPersoon::GrdLevensloop, "GrdLevensloop", "|2", nullptr, 2, true},
      {&TFrmPersoon::GrdGetuigen, "GrdGetuigen", kGetuigeHint, "PupGebGetuigen", 0, false},
      {&TFrmPersoon::GrdHuwGetuigen, "GrdHuwGetuigen", kGetuigeHint, "PupHuwGetuigen", 0, false},
      {&TFrmPersoon::GrdOvlGetuigen, "GrdOvlGetuigen", kGetuigeHint, "PupOvlGetuigen", 0, false},
      {&TFrmPersoon::GrdWasGetuige, "GrdWasGetuige", "|2", nullptr, 0, false},
      {&TFrmPersoon::GrdFeit, "GrdFeit",
       "Gebruik rechter muisknop voor toevoegen, wijzigen of verwijderen van feit|4", "PupFeit", 4,
       true},
      {&TFrmPersoon::GrdVerwanten, "GrdVerwanten", "|2", nullptr, 2, true},
      {&TFrmPersoon::GrdVerwantenLeft, "GrdVerwantenLeft", "|2", nullptr, 2, true},
      {&TFrmPersoon::GrdVerwantenRight, "GrdVerwantenRight", "|2", nullptr, 2, true},
      {&TFrmPersoon::GrdGroep, "GrdGroep", "Gebruik rechter muisknop voor groepopties|7",
       "PupGroep", 0, false},
      {&TFrmPersoon::GrdGroepPersonen, "GrdGroepPersonen", "|2", nullptr, 0, false},
  };
  // The panel each grid lies on.
  const std::pair<const char*, QWidget*> plaats[] = {
      {"GrdRelatie", dckPartner},
      {"GrdKind", dckKind},
      {"GrdOuders", dckOuder},
      {"GrdGezin", dchGezin},
      {"GrdLevensloop", pnlChronologie},
      {"GrdGetuigen", dckGeboorteGetuigen},
      {"GrdHuwGetuigen", dckHuwelijkGetuigen},
      {"GrdOvlGetuigen", dckOverlijdenGetuigen},
      {"GrdWasGetuige", dckFeitGetuige},
      {"GrdFeit", dckFeitFeit},
      {"GrdVerwanten", Panel3},
      {"GrdVerwantenLeft", dckVerwantschapLeft},
      {"GrdVerwantenRight", dckVerwantschapRight},
      {"GrdGroep", dckGroep},
      {"GrdGroepPersonen", dckGroepPersonen},
  };

  for (size_t i = 0; i < std::size(opzet); ++i) {
    const GridOpzet& o = opzet[i];
    auto* grid = new HtmlGrid();
    grid->setObjectName(QString::fromLatin1(o.naam));
    this->*o.grid = grid;
    InitGrid(grid);
    QWidget* paneel = plaats[i].second;
    if (auto* dock = qobject_cast<QDockWidget*>(paneel)) {
      dock->setWidget(grid);
      // The family lists beside the person scroll; three lines each let the
      // five panels share a low screen.
      if (dock->parentWidget() == mdPersoon)
        grid->setMinimumHeight(3 * grid->fontMetrics().lineSpacing() + 2 * grid->frameWidth());
    } else {
      paneel->layout()->addWidget(grid);
    }

    ZetHint(grid, o.hint);
    if (o.popup != nullptr) ZetPopup(grid, o.popup);
    if (o.kolommen != 0) grid->SetColCount(o.kolommen);
    if (o.kop) {
      // A ruled header row whose columns the user sizes.
      grid->SetFixedRows(1);
      grid->SetRowCount(2);
      grid->SetColumnsSizable(true);
      grid->setShowGrid(true);
      grid->SetRowHeight(0, std::max(18, grid->fontMetrics().height() + 4));
    }
  }

  // Own settings beyond the table.
  GrdLevensloop->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The two kinship lines share one text handler; their Tag tells them apart.
  SetControlTag(GrdVerwantenLeft, 0);
  SetControlTag(GrdVerwantenRight, 1);
  KoppelVerwantenGrids();
  KoppelFamilieGrids();
  KoppelFeitenGrids();
  GrdGroepPersonen->setShowGrid(true);
  GrdGroepPersonen->SetColumnsSizable(true);
  GrdGroepPersonen->OnCellHint = [](int, int, std::string& hint) { hint.clear(); };
  KoppelGroepGrids();
}
