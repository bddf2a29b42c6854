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
  grid->SetIcons(GridIconen(std::max(13, grid->fontMetrics().height() - 2)));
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

  OpGebeurtenis(grid, QEvent::FocusIn, [this](QEvent*) { Standin("GrdRelatieEnter"); });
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
  const char* dubbelklik;
  const char* toets_neer;
  const char* toets_op;
  const char* selectie;
  const char* kolombreedte;
};

}  // namespace

void TFrmPersoon::MaakGrids() {
  const char* const kGetuigeHint = "Gebruik rechter muisknop voor het (ont)koppelen van getuige|3";
  // In the order of creation.
  const GridOpzet opzet[] = {
      {&TFrmPersoon::GrdRelatie, "GrdRelatie",
       "Gebruik rechter muisknop voor het (ont)koppelen van partner|3", "PupPartner", 0, false,
       "ButRelatieOpenClick", "GrdRelatieKeyDown", nullptr, "GrdRelatieSelectCell", nullptr},
      {&TFrmPersoon::GrdKind, "GrdKind",
       "Gebruik rechter muisknop voor het (ont)koppelen van kind|3", "PupKind", 0, false,
       "ButKindDoubleClick", "GrdKindKeyDown", "GrdKindKeyUp", "GrdKindSelectCell", nullptr},
      {&TFrmPersoon::GrdOuders, "GrdOuders",
       "Gebruik rechter muisknop voor het (ont)koppelen van ouder|3", "pupOuder", 0, false,
       "GrdOudersDblClick", nullptr, nullptr, nullptr, nullptr},
      {&TFrmPersoon::GrdGezin, "GrdGezin", "|2", nullptr, 0, false, "GrdGezinOpenClick", nullptr,
       nullptr, nullptr, nullptr},
      {&TFrmPersoon::GrdLevensloop, "GrdLevensloop", "|2", nullptr, 2, true,
       "GrdLevensloopDblClick", nullptr, nullptr, nullptr, "GrdLevensloopEndColumnSize"},
      {&TFrmPersoon::GrdGetuigen, "GrdGetuigen", kGetuigeHint, "PupGebGetuigen", 0, false,
       "GrdGetuigenDblClick", nullptr, nullptr, nullptr, nullptr},
      {&TFrmPersoon::GrdHuwGetuigen, "GrdHuwGetuigen", kGetuigeHint, "PupHuwGetuigen", 0, false,
       "GrdHuwGetuigenDblClick", nullptr, nullptr, nullptr, nullptr},
      {&TFrmPersoon::GrdOvlGetuigen, "GrdOvlGetuigen", kGetuigeHint, "PupOvlGetuigen", 0, false,
       "GrdOvlGetuigenDblClick", nullptr, nullptr, nullptr, nullptr},
      {&TFrmPersoon::GrdWasGetuige, "GrdWasGetuige", "|2", nullptr, 0, false,
       "GrdWasGetuigeDblClick", nullptr, nullptr, nullptr, nullptr},
      {&TFrmPersoon::GrdFeit, "GrdFeit",
       "Gebruik rechter muisknop voor toevoegen, wijzigen of verwijderen van feit|4", "PupFeit", 4,
       true, "FeitWijzigenClick", "GrdFeitKeyDown", nullptr, nullptr, "GrdFeitEndColumnSize"},
      {&TFrmPersoon::GrdVerwanten, "GrdVerwanten", "|2", nullptr, 2, true, "GrdVerwantenDblClick",
       nullptr, "GrdVerwantenKeyUp", "GrdVerwantenSelectCell", "GrdVerwantenEndColumnSize"},
      {&TFrmPersoon::GrdVerwantenLeft, "GrdVerwantenLeft", "|2", nullptr, 2, true,
       "GrdVerwantenLeftDblClick", nullptr, nullptr, nullptr, "GrdVerwantenLeftEndColumnSize"},
      {&TFrmPersoon::GrdVerwantenRight, "GrdVerwantenRight", "|2", nullptr, 2, true,
       "GrdVerwantenRightDblClick", nullptr, nullptr, nullptr, "GrdVerwantenRightEndColumnSize"},
      {&TFrmPersoon::GrdGroep, "GrdGroep", "Gebruik rechter muisknop voor groepopties|7",
       "PupGroep", 0, false, "GrdGroepDblClick", nullptr, nullptr, "GrdGroepSelectCell", nullptr},
      {&TFrmPersoon::GrdGroepPersonen, "GrdGroepPersonen", "|2", nullptr, 0, false,
       "GrdGroepPersonenDblClick", nullptr, "GrdGroepPersonenKeyUp", nullptr, nullptr},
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
    if (o.dubbelklik != nullptr) {
      const char* naam = o.dubbelklik;
      grid->OnDblClick = [this, naam](int, int) { Standin(naam); };
    }
    if (o.toets_neer != nullptr) {
      const char* naam = o.toets_neer;
      grid->OnKeyDown = [this, naam](QKeyEvent*) {
        Standin(naam);
        return false;
      };
    }
    if (o.toets_op != nullptr) {
      const char* naam = o.toets_op;
      grid->OnKeyUp = [this, naam](QKeyEvent*) { Standin(naam); };
    }
    if (o.selectie != nullptr) {
      const char* naam = o.selectie;
      grid->OnSelectionChanged = [this, naam] { Standin(naam); };
    }
    if (o.kolombreedte != nullptr) {
      const char* naam = o.kolombreedte;
      grid->OnColumnSized = [this, naam](int, int) { Standin(naam); };
    }
  }

  // Own settings beyond the table.
  OpGebeurtenis(GrdRelatie->viewport(), QEvent::MouseButtonPress,
                [this](QEvent*) { Standin("GrdRelatieMouseDown"); });
  OpGebeurtenis(GrdRelatie->viewport(), QEvent::MouseButtonRelease,
                [this](QEvent*) { Standin("GrdRelatieMouseUp"); });
  OpGebeurtenis(GrdKind->viewport(), QEvent::MouseButtonPress,
                [this](QEvent*) { Standin("GrdKindMouseDown"); });
  OpGebeurtenis(GrdKind->viewport(), QEvent::MouseButtonRelease,
                [this](QEvent*) { Standin("GrdKindMouseUp"); });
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
