// The groups tab of the main window: the members of the chosen group, the
// walk through them, the group popup and the commands that put the current
// person into a group.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>

#include "app/log.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "describe/groep_menu.h"
#include "describe/person_complete.h"
#include "groups/forms/dlg_groep_selectie.h"
#include "groups/forms/frm_groep.h"
#include "groups/selectie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/persoon_weergave.h"
#include "model/personen.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/groep.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"
#include "store/stamboom_header.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

// Two linked grids run on one list: choosing a row in GrdGroep loads that group's member ids into
// HuidigePersoon->groepPersonen, from which GrdGroepPersonen draws its cells and finds the person
// to go to. Grid rows and vector positions share the same index, so the handlers check the row
// against the vector before using it. Adding the current person to a group stores a condition,
// runs the selection for that group, then refreshes the groups window and the person. FrmGroep
// belongs to one tree and is replaced when OpenStamboom is another.
void TFrmPersoon::KoppelGroepGrids() {
  GrdGroep->OnSelectionChanged = [this] { GrdGroepSelectionChanged(); };
  GrdGroep->OnDblClick = [this](int, int) { GrdGroepDblClick(); };
  GrdGroepPersonen->OnDblClick = [this](int, int) { GrdGroepPersonenDblClick(); };
  GrdGroepPersonen->OnKeyUp = [this](QKeyEvent* e) { GrdGroepPersonenKeyUp(e->key()); };
  GrdGroepPersonen->SetCelTekstBron(
      [this](int col, int row) { return GrdGroepPersonenGetDisplText(col, row); });
}

// The ids go into HuidigePersoon before the grid is resized and repainted, because the cell
// callback reads them there and not from the local vector. Without a current person the title
// still gets its count, but the cells stay blank.
void TFrmPersoon::FillGroepPersonen(uint32_t groepId) {
  GetoondeGroep = groepId;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<uint32_t> leden;
  if (OpenStamboom != nullptr) leden = OpenStamboom->Groepen().Find(groepId).Ids();
  if (HuidigePersoon != nullptr) HuidigePersoon->groepPersonen = leden;
  // The grid keeps one row even for an empty list; GrdGroepPersonenGetDisplText answers that row
  // with an empty text.
  GrdGroepPersonen->SetRowCount(std::max<int>(1, static_cast<int>(leden.size())));
  GrdGroepPersonen->Repaint();
  std::string titel = TranslateTekst("Personen");
  if (!leden.empty()) titel += " (" + std::to_string(leden.size()) + ")";
  dckGroepPersonen->setWindowTitle(Cp1252ToQString(titel));
  QApplication::restoreOverrideCursor();
}

std::string TFrmPersoon::GrdGroepPersonenGetDisplText(int col, int row) {
  if (HuidigePersoon == nullptr || OpenStamboom == nullptr || col != 0 || row < 0) return {};
  const std::vector<uint32_t>& leden = HuidigePersoon->groepPersonen;
  // An empty list meets row 0 here: 0 >= 0 holds, so nothing is indexed.
  if (static_cast<size_t>(row) >= leden.size()) return {};
  const PERSOON_REC p = OpenStamboom->Personen().GetPersoon(leden[static_cast<size_t>(row)]);
  // The summary is escaped because the cell text is markup, while the symbols are already HTML and
  // go in as they are. The closing tag belongs to the font tag that GetKleurFontTag puts in front.
  return OpenStamboom->GetKleurFontTag(p) +
         EscapeAngleBracketsLtFirst(OpenStamboom->GetPersoonSamenvatting(p, true)) +
         OpenStamboom->GetSymbolenHtml(p.persoon.id, true) + "</FONT>";
}

void TFrmPersoon::GrdGroepPersonenDblClick() {
  if (HuidigePersoon == nullptr || HuidigePersoon->groepPersonen.empty()) return;
  const int rij = GeselecteerdeRij(GrdGroepPersonen);
  if (rij < 0 || static_cast<size_t>(rij) >= HuidigePersoon->groepPersonen.size()) return;
  GotoPersoon(HuidigePersoon->groepPersonen[static_cast<size_t>(rij)], true);
}

// Without a valid row it still fills, with id 0, so that GetoondeGroep does not keep the id of the
// group chosen before.
void TFrmPersoon::GrdGroepSelectionChanged() {
  if (HuidigePersoon == nullptr) return;
  const auto& groepen = HuidigePersoon->groepen;
  const int rij = GeselecteerdeRij(GrdGroep);
  if (!groepen.empty() && rij >= 0 && static_cast<size_t>(rij) < groepen.size()) {
    FillGroepPersonen(groepen[static_cast<size_t>(rij)].groupId);
  } else {
    FillGroepPersonen(0);
  }
}

// Acts on release of a key that moves the selection, so that walking through the list with the
// keyboard shows the person of the row reached. Other keys leave the current person alone.
void TFrmPersoon::GrdGroepPersonenKeyUp(int key) {
  if (VensterVullen || HuidigePersoon == nullptr || HuidigePersoon->groepPersonen.empty()) return;
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      break;
    default:
      return;
  }
  const int rij = GeselecteerdeRij(GrdGroepPersonen);
  if (rij < 0 || static_cast<size_t>(rij) >= HuidigePersoon->groepPersonen.size()) return;
  uint8_t& tabbladen = Configuratie.Voorkeur.AutomatischTabbladen;
  const uint8_t was = tabbladen;
  tabbladen = 0;
  // Puts the preference back when the function is left, also by an exception. With a value of 3,
  // GotoPersoon sees 0 and afterwards the setting is 3 again. Since v refers to the setting
  // itself, a change made to it during the jump is overwritten.
  struct Terug {
    uint8_t& v;
    uint8_t was;
    ~Terug() { v = was; }
  } terug{tabbladen, was};
  GotoPersoon(HuidigePersoon->groepPersonen[static_cast<size_t>(rij)], true);
}

void TFrmPersoon::GrdGroepDblClick() {
  if (HuidigePersoon == nullptr || HuidigePersoon->groepen.empty()) return;
  const int rij = GeselecteerdeRij(GrdGroep);
  if (rij < 0 || static_cast<size_t>(rij) >= HuidigePersoon->groepen.size()) return;
  ShowGroepen(HuidigePersoon->groepen[static_cast<size_t>(rij)].groupId, true);
}

namespace {

// The groups window's outputs that run through the main window.
void KoppelGroepenHoofd(TFrmPersoon* hoofd) {
  // The callbacks keep the bare pointer hoofd, so they may run only while that window exists. They
  // are set again at every call, which replaces the earlier ones.
  GroepenHoofdvenster& h = GroepenHoofd();
  h.bewaarAlsStamboom = [hoofd](QWidget* eigenaar, const std::string& voorstel) {
    // Read when the callback runs, not when it is set, so it follows a tree opened later.
    Stamboom* boom = hoofd->OpenStamboom;
    if (boom == nullptr) return;
    TDlgRestore dialoog(eigenaar, boom);
    dialoog.stamboomPad = voorstel;
    dialoog.materiaalMap =
        StamboomHeader::Pad(boom->Header().materialFolder);
    dialoog.toonStamboomVak = false;
    dialoog.enkelBestand = true;
    dialoog.UpdateLayout();
    // A ToonLocatieDialoog that has been set takes the place of the modal run. Either way the
    // chosen paths are read back from the fields of dialoog.
    const bool ok = hoofd->ToonLocatieDialoog ? hoofd->ToonLocatieDialoog(dialoog)
                                              : dialoog.exec() == QDialog::Accepted;
    if (!ok) return;
    hoofd->SaveStamboomAs(dialoog.stamboomPad, dialoog.materiaalGekozen ? dialoog.materiaalMap : "",
                          false);
  };
  h.exporteerGedcom = [hoofd] { hoofd->MitExportGedcomClick(nullptr); };
}

}  // namespace

// With tonen false the window is made and filled but not brought up, which the commands use to
// bring its contents up to date without disturbing the user.
void TFrmPersoon::ShowGroepen(uint32_t groepId, bool tonen) {
  if (FrmGroep != nullptr && FrmGroep->OpenStamboom() != OpenStamboom) {
    // Made for a tree that has been closed since.
    delete FrmGroep;
    // The test for null below then builds a window for the current tree.
    FrmGroep = nullptr;
  }
  KoppelGroepenHoofd(this);
  if (FrmGroep == nullptr) FrmGroep = new TFrmGroep(this, OpenStamboom);
  FrmGroep->FillGroepen(groepId);
  if (tonen) {
    FrmGroep->show();
    FrmGroep->raise();
  }
}

void TFrmPersoon::VulGroepBestaandMenu(QMenu* menu) {
  if (menu == nullptr) return;
  // Clearing also deletes the actions the menu owns, and with them their connections, so refilling
  // leaves no double items.
  menu->clear();
  GroepMenu groepen;
  if (OpenStamboom != nullptr) {
    const uint32_t persoon = HuidigePersoon != nullptr ? HuidigePersoon->persoonId : 0;
    groepen = OpenStamboom->FillGroepMenu(persoon, false);
  }
  for (const GroepMenuItem& g : groepen.items) {
    QAction* a = menu->addAction(Cp1252ToQString(g.caption));
    // The group id travels with the action; AanBestaandeGroepClick takes it back through
    // CommandoTag.
    a->setData(static_cast<int>(g.groepId));
    connect(a, &QAction::triggered, this, [this, a] { AanBestaandeGroepClick(a); });
  }
  menu->menuAction()->setEnabled(groepen.enabled);
}

void TFrmPersoon::PupGroepPopup(QObject*) {
  VulGroepBestaandMenu(Menu(QStringLiteral("MitToevoegenGroepBestaand")));
  // Refreshing is offered only if the selected group carries the kHerevalueren flag; without a
  // valid row it stays off.
  bool verversen = false;
  if (HuidigePersoon != nullptr && !HuidigePersoon->groepen.empty()) {
    const int rij = GeselecteerdeRij(GrdGroep);
    if (rij >= 0 && static_cast<size_t>(rij) < HuidigePersoon->groepen.size()) {
      verversen =
          (HuidigePersoon->groepen[static_cast<size_t>(rij)].flags & GROEP::kHerevalueren) != 0;
    }
  }
  if (QAction* a = Actie(QStringLiteral("MitGroepVerversen"))) a->setEnabled(verversen);
}

void TFrmPersoon::MitGroepVerversenClick(QObject*) {
  if (HuidigePersoon == nullptr || HuidigePersoon->groepen.empty()) return;
  // RefreshGroep is a method of the groups window, so a hidden one is made first if none exists
  // for this tree.
  if (FrmGroep == nullptr || FrmGroep->OpenStamboom() != OpenStamboom) ShowGroepen(0, false);
  int rij = GeselecteerdeRij(GrdGroep);
  // Falls back to the first group, which exists because the empty list was turned away above.
  if (rij < 0 || static_cast<size_t>(rij) >= HuidigePersoon->groepen.size()) rij = 0;
  const uint32_t groepId = HuidigePersoon->groepen[static_cast<size_t>(rij)].groupId;
  FrmGroep->RefreshGroep(groepId);
  FrmGroep->FillGroepen(groepId);
  RefreshPersoon(false, true);
}

void TFrmPersoon::MenuPersoonClick(QObject*) {
  VulGroepBestaandMenu(Menu(QStringLiteral("MitSelectieAanBestaandeGroep")));
}

// On cancel groepId and keuze keep the values the caller gave them; they are written only after
// acceptance.
bool TFrmPersoon::ToonGroepDialoog(const std::string& naam, bool toonNaam, uint32_t& groepId,
                                   Conditie& keuze) {
  TDlgGroepSelectie dialoog(this, naam, true, toonNaam, true, OpenStamboom);
  if (ToonModaalDialoog(dialoog) != QDialog::Accepted) return false;
  keuze = dialoog.GetVerwantenKeuze();
  groepId = dialoog.GroepId();
  return true;
}

// Needs an open tree and a current person; both callers check this first. The condition must be
// stored before the selection runs, and the window and the person are refreshed last so that they
// show the new membership.
void TFrmPersoon::VoegHuidigeToeAanGroep(uint32_t groepId, const Conditie& keuze) {
  const uint32_t persoon = HuidigePersoon->persoonId;
  schrijf_weigering::Vereis(
      [&] { return OpenStamboom->AddVerwantenConditie(groepId, persoon, keuze.keuze); });
  Selectie selectie(OpenStamboom, groepId);
  // A stopped run marked the group to be built again; nothing to refuse.
  static_cast<void>(selectie.MakeVerwantenGroep(static_cast<int>(persoon)));
  ShowGroepen(groepId, false);
  RefreshPersoon(false, true);
}

void TFrmPersoon::AanBestaandeGroepClick(QObject* bron) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr || HuidigePersoon->persoonId == 0) {
    return;
  }
  const auto groepId = static_cast<uint32_t>(CommandoTag(bron));
  // The group is already known from the menu, so the id the dialog returns is ignored and only the
  // choice of relatives counts.
  uint32_t gemaakt = 0;
  Conditie keuze;
  if (!ToonGroepDialoog("", false, gemaakt, keuze)) return;
  VoegHuidigeToeAanGroep(groepId, keuze);
}

void TFrmPersoon::MitSelectieAanNieuweGroepClick(QObject*) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr || HuidigePersoon->persoonId == 0) {
    return;
  }
  const std::string voorstel = OpenStamboom->GetPersoonSamenvatting(
      OpenStamboom->Personen().GetPersoon(HuidigePersoon->persoonId), false);
  uint32_t groepId = 0;
  Conditie keuze;
  // An accepted dialog can still leave id 0, and then there is no group to add the person to.
  if (!ToonGroepDialoog(voorstel, true, groepId, keuze) || groepId == 0) return;
  VoegHuidigeToeAanGroep(groepId, keuze);
}

void TFrmPersoon::ActVensterGroepExecute(QObject*) {
  if (OpenStamboom == nullptr) return;
  KoppelGroepenHoofd(this);
  // Unlike ShowGroepen, this does not refill a window that already fits the tree.
  if (FrmGroep != nullptr && FrmGroep->OpenStamboom() == OpenStamboom) {
    FrmGroep->UpdateAppearance();
  } else {
    delete FrmGroep;
    FrmGroep = new TFrmGroep(this, OpenStamboom);
  }
  FrmGroep->show();
  FrmGroep->raise();
}
