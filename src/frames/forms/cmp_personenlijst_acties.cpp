// The person list's menus and its actions on the selection: the column
// chooser, the row menu, the group actions, the deletion, the overview page
// and the Match column's links; and the columns widened to the texts in view.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

#include "app/forms/frm_hint.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "describe/online_match_status.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/lijst_voortgang.h"
#include "frames/personenlijst_kolommen.h"
#include "frames/personenlijst_rapport.h"
#include "frames/rapport_privacy.h"
#include "groups/selectie.h"
#include "model/personen.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/groep_menu_qt.h"
#include "ui/html_grid.h"

namespace {

bool AlleenCijfers(const std::string& tekst) {
  return !tekst.empty() &&
         std::all_of(tekst.begin(), tekst.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void TcmpPersonenlijst::MitSelectAllClick() {
  const int rijen = GrdPersonen->RowCount();
  GrdPersonen->SelectRows(1, rijen - 1);
  panelen_[1]->setText(Cp1252ToQString(TranslateTekst("Groep") + ": " + std::to_string(rijen - 1)));
  ZetSelectieStatus();
}

void TcmpPersonenlijst::MitFilterGeenClick() {
  FillGrid(nullptr);
  ClearSelectie();
  panelen_[1]->clear();
  ZetSelectieStatus();
  ButSaveAs->setEnabled(false);
  ButGedcom->setEnabled(false);
}

std::vector<uint32_t> TcmpPersonenlijst::GeselecteerdeIds() const {
  std::vector<uint32_t> ids;
  if (boom_ == nullptr) return ids;
  const PersonenFilter& lijst = Lijst();
  // From the selection's ranges: asking row by row costs the ranges per row.
  for (int rij : GrdPersonen->SelectedRows()) {
    if (rij < 1 || static_cast<size_t>(rij - 1) >= lijst.size()) continue;
    ids.push_back(lijst[static_cast<size_t>(rij - 1)]->id);
  }
  return ids;
}

QMenu* TcmpPersonenlijst::MaakKolomMenu() {
  PopupMenu->clear();
  for (const KolomKiezerItem& item : KolomKiezer(Configuratie.Voorkeur, Sleutels())) {
    if (item.tag == 19) {
      PopupMenu->addSeparator();
      continue;
    }
    QAction* actie = PopupMenu->addAction(Cp1252ToQString(item.titel));
    SetControlTag(actie, item.tag);
    if (item.tag != 20) {
      actie->setCheckable(true);
      actie->setChecked(item.aangevinkt);
    }
    actie->setEnabled(item.ingeschakeld);
    const int tag = item.tag;
    connect(actie, &QAction::triggered, this, [this, tag] { MitKolomClick(tag); });
  }
  return PopupMenu;
}

void TcmpPersonenlijst::ToonPopup(QPoint globaal, bool kop) {
  if (kop) {
    MaakKolomMenu()->popup(globaal);
    return;
  }
  QMenu* menu = PopupMenuPopup(GrdPersonen->viewport()->mapFromGlobal(globaal));
  if (!menu->isEmpty()) menu->popup(globaal);
}

void TcmpPersonenlijst::MitKolomClick(int tag) {
  if (tag == 19) return;
  if (tag == 20) {
    if (Hoofdvenster().standaardKolommen) {
      Hoofdvenster().standaardKolommen();
    } else {
      SchrijfStandaardKolommen(Configuratie, OnlineMatchStatus == kOnlineMatchUit);
      if (boom_ != nullptr && boom_->Personen().Aantal() > 0) boom_->Personen().SortPersonen();
    }
    // A list with keys of its own takes the default keys as well.
    if (eigen_sortering_) SetEigenSortering();
  } else if (!WisselKolom(Configuratie.Voorkeur, tag, Sleutels())) {
    return;
  }
  VergeetGemetenBreedtes();  // the default layout sorts again
  ZetKolomBreedtes();
  PlaatsZoekvelden(true);
  ApplyVoorkeuren();
  SyncLayout(this);
}

bool TcmpPersonenlijst::RijMenuGebeurtenis(QObject* watched, QContextMenuEvent* event) {
  QPoint plek;
  if (watched == GrdPersonen->viewport()) {
    plek = event->pos();
  } else if (event->reason() == QContextMenuEvent::Keyboard) {
    // The Menu key: the menu of the current row, wherever the mouse is.
    plek = HuidigeRijPunt();
  } else {
    return false;
  }
  ToonPopup(GrdPersonen->viewport()->mapToGlobal(plek), false);
  return true;
}

QPoint TcmpPersonenlijst::HuidigeRijPunt() {
  int rij = GrdPersonen->CurrentRow();
  if (rij < 1) rij = GrdPersonen->TopRow();
  QRect cel = GrdPersonen->CellRect(LinkerKolom(), rij);
  if (!GrdPersonen->viewport()->rect().contains(QPoint(0, cel.center().y()))) {
    GrdPersonen->SetTopRow(rij);
    cel = GrdPersonen->CellRect(LinkerKolom(), rij);
  }
  // A few pixels into the row: its left-most column may be a hidden one.
  return {std::min(20, GrdPersonen->viewport()->width() / 2), cel.center().y()};
}

QMenu* TcmpPersonenlijst::PopupMenuPopup(QPoint viewportPos) {
  PopupMenu->clear();
  int col = 0, row = 0;
  if (!MetSelectieMenu || !GrdPersonen->CellAt(viewportPos, col, row) || row < 1 ||
      boom_ == nullptr) {
    return PopupMenu;
  }
  const auto item = [this](const char* naam, const QString& tekst, auto klik) {
    QAction* a = PopupMenu->addAction(tekst);
    a->setObjectName(QString::fromLatin1(naam));
    connect(a, &QAction::triggered, this, klik);
    return a;
  };
  item("MitSelectAll", Tr("Selecteer alle personen"), [this] { MitSelectAllClick(); });
  PopupMenu->addSeparator();
  item("MitSelectieNieuweGroepOpties",
       Tr("Geselecteerde personen toevoegen aan nieuwe groep") + "...",
       [this] { MitSelectieNieuweGroepOptiesClick(); });
  QMenu* bestaand =
      PopupMenu->addMenu(Tr("Geselecteerde personen toevoegen aan bestaande groep") + "...");
  bestaand->setObjectName(QStringLiteral("MitBestaandeGroep"));
  VulGroepMenu(*bestaand, boom_->FillGroepMenu(0, false),
               [this](uint32_t groepId) { MitBestaandeGroepClick(groepId); });
  bestaand->menuAction()->setEnabled(bestaand->isEnabled());
  PopupMenu->addSeparator();
  item("MitOverzicht", Tr("Overzicht van geselecteerde personen") + "...",
       [this] { ButLijstClick(); });
  item("MitVerwijder", Tr("Geselecteerde personen verwijderen uit stamboom") + "...",
       [this] { VerwijderSelectie(); });
  PopupMenu->addSeparator();
  return PopupMenu;
}

void TcmpPersonenlijst::PopFilterPopup() {
  if (MitSelectieUitbreiden == nullptr) {
    MitSelectieUitbreiden =
        PopFilter->addMenu(Tr("Geselecteerde personen toevoegen aan bestaande groep"));
    MitSelectieUitbreiden->setObjectName(QStringLiteral("MitSelectieUitbreiden"));
  }
  GroepMenu groepen;
  if (boom_ != nullptr) groepen = boom_->FillGroepMenu(0, false);
  VulGroepMenu(*MitSelectieUitbreiden, groepen,
               [this](uint32_t groepId) { MitBestaandeGroepClick(groepId); });
  MitSelectieUitbreiden->menuAction()->setEnabled(MitSelectieUitbreiden->isEnabled());
}

void TcmpPersonenlijst::MitSelectieNieuweGroepOptiesClick() {
  if (boom_ == nullptr) return;
  const std::vector<uint32_t> ids = GeselecteerdeIds();
  std::string naam = TranslateTekst("Selectie personenlijst");
  if (ids.size() == 1) {
    naam = boom_->GetPersoonSamenvatting(boom_->Personen().GetPersoon(ids[0]), false);
  }
  PersonenlijstHoofdvenster& h = Hoofdvenster();
  uint32_t groepId = 0;
  Conditie keuze;
  if (!h.groepDialoog || !h.groepDialoog(this, naam, true, groepId, keuze)) return;
  if (groepId != 0) {
    VoegSelectieToe(groepId, keuze);
    if (h.refreshPersoon) h.refreshPersoon();
  }
  if (h.toonGroepen) h.toonGroepen(groepId);
}

void TcmpPersonenlijst::MitBestaandeGroepClick(uint32_t groepId) {
  PersonenlijstHoofdvenster& h = Hoofdvenster();
  std::string naam;
  uint32_t gemaakt = 0;
  Conditie keuze;
  if (!h.groepDialoog || !h.groepDialoog(this, naam, false, gemaakt, keuze)) return;
  VoegSelectieToe(groepId, keuze);
  if (h.refreshPersoon) h.refreshPersoon();
  if (h.toonGroepen) h.toonGroepen(gemaakt);
}

void TcmpPersonenlijst::VoegSelectieToe(uint32_t groepId, const Conditie& keuze) {
  if (boom_ == nullptr) return;
  for (uint32_t id : GeselecteerdeIds()) {
    schrijf_weigering::Vereis(
        [&] { return boom_->AddVerwantenConditie(groepId, id, keuze.keuze); });
  }
  Selectie selectie(boom_, groepId);
  // A stopped run marked the group to be built again; nothing to refuse.
  static_cast<void>(selectie.MakeVerwantenGroep(0));
}

void TcmpPersonenlijst::VerwijderSelectie() {
  if (boom_ == nullptr) return;
  if (!ShowVraag("Geselecteerde personen verwijderen uit de stamboom?", this)) return;
  std::vector<uint32_t> ids;
  {
    LijstVoortgang voortgang(TranslateTekst("Personen verwijderen"));
    (*voortgang).SetMax(static_cast<int>(Lijst().size()));
    ids = GeselecteerdeIds();
    (*voortgang).SetPos(static_cast<int>(Lijst().size()));
    ClearSelectie();
    VergeetGemetenBreedtes();
    (*voortgang).SetMax(static_cast<int>(ids.size()));
    (*voortgang).SetPos(0);
    // One pass over the link list for all of them.
    boom_->DeletePersonen(ids);
    (*voortgang).SetPos(static_cast<int>(ids.size()));
  }
  const PersonenFilter& lijst = Lijst();
  GrdPersonen->SetRowCount(lijst.empty() ? 2 : static_cast<int>(lijst.size()) + 1);
  SyncLayout(this);
  GrdPersonen->Repaint();
  RefreshStatus();
  PersonenlijstHoofdvenster& h = Hoofdvenster();
  if (h.naVerwijderen) h.naVerwijderen(lijst.empty() ? 0 : lijst[0]->id);
}

void TcmpPersonenlijst::ButLijstClick() {
  if (boom_ == nullptr) return;
  const auto schrijf = [this] {
    LijstVoortgang voortgang(TranslateTekst("Personenlijst"));
    RapportIntern rapport(TranslateTekst("Personenlijst"), kVensterPreview);
    std::vector<bool> gekozen(Lijst().size() + 1, false);
    for (int rij : GrdPersonen->SelectedRows()) {
      if (rij >= 1 && static_cast<size_t>(rij) < gekozen.size())
        gekozen[static_cast<size_t>(rij)] = true;
    }
    rapport += PersonenlijstRapport(
        *boom_, Configuratie.Voorkeur, Lijst(), [&gekozen](size_t i) { return gekozen[i + 1]; },
        *voortgang);
    rapport.Sluit();
  };
  RapportMetPrivacy(Configuratie.Voorkeur.PrivacyfilterAan != 0, schrijf);
}

void TcmpPersonenlijst::GrdPersonenAnchorClick(const std::string& anchor) {
  if (boom_ == nullptr || !AlleenCijfers(anchor)) return;
  const uint32_t id = static_cast<uint32_t>(std::stoul(anchor));
  boom_->ShowZoekresultaat(boom_->GetMatchVanPersoon(id, 1));
}

void TcmpPersonenlijst::GrdPersonenAnchorEnter(const std::string& anchor) {
  if (boom_ == nullptr || !AlleenCijfers(anchor) || QApplication::activeWindow() != window()) {
    return;
  }
  const uint32_t id = static_cast<uint32_t>(std::stoul(anchor));
  const PERSOON_REC p = boom_->Personen().GetPersoon(id);
  if (p.persoon.id == 0 || p.persoon.matchCount == 0 || FrmHint == nullptr) return;
  const QPoint plek = QCursor::pos() + QPoint(15, 15);
  FrmHint->ShowAt(plek.x(), plek.y(), {}, boom_->GetMatchHint(id, true));
}

void TcmpPersonenlijst::GrdPersonenAnchorExit() {
  if (FrmHint != nullptr) FrmHint->hide();
}

void TcmpPersonenlijst::PasKolommenAanInhoud() {
  // Only the rows in view are read: the list stays virtual. A date keeps its
  // year, a name shows as far as one reads it by. A cell measured before
  // keeps its width: a scroll measures only the rows it brings into view.
  constexpr int kLeesbaar = 25;
  // Bounds what a long scroll through a large tree keeps; the columns stay
  // as wide as they became.
  constexpr size_t kMeesteRijen = 20000;
  // A width set below that scrolls the view sideways waits for the next call.
  if (breedtes_zetten_) return;
  if (gemeten_.size() > kMeesteRijen) gemeten_.clear();
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const int boven = GrdPersonen->TopRow();
  const int tot = std::min(GrdPersonen->RowCount(), boven + GrdPersonen->VisibleRowCount());
  std::array<int, kAantalPersonenKolommen> breedtes{};
  std::array<int, kAantalPersonenKolommen> nodig{};
  for (int i = 0; i < kAantalPersonenKolommen; ++i) breedtes[i] = GrdPersonen->ColWidth(i);
  // A column scrolled out of sight sideways waits until it comes into view.
  std::array<bool, kAantalPersonenKolommen> in_zicht{};
  const int zicht = GrdPersonen->viewport()->width();
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    const int x = GrdPersonen->columnViewportPosition(i);
    in_zicht[i] = breedtes[i] > 0 && x < zicht && x + breedtes[i] > 0;
  }
  // The header's words count too; measured again only when they change (a
  // sort mark, another language).
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    if (breedtes[i] == 0) continue;
    const std::string kop = PersonenlijstKopTekst(v, i, Sleutels());
    auto& [tekst, breedte] = kop_breedtes_[static_cast<size_t>(i)];
    if (breedte < 0 || tekst != kop) {
      tekst = kop;
      breedte = GrdPersonen->ContentWidth(i, false, 0, 0, kLeesbaar);
    }
    nodig[i] = breedte;
  }
  // Every row shows as many marks, each as wide as the next: measured once.
  int symbolen = -1;
  for (int rij = std::max(boven, GrdPersonen->FixedRows()); rij < tot; ++rij) {
    auto [plek, nieuw] = gemeten_.try_emplace(rij);
    std::array<int, kAantalPersonenKolommen>& rij_breedtes = plek->second;
    if (nieuw) rij_breedtes.fill(-1);
    for (int i = 0; i < kAantalPersonenKolommen; ++i) {
      if (!in_zicht[i]) continue;
      const int soort = KolomSoortOp(v, i);
      int los = -1;  // a column of no known kind is measured each time
      int& breedte = soort >= 0 ? rij_breedtes[static_cast<size_t>(soort)] : los;
      if (breedte < 0 && soort == kKolSymbolen && symbolen >= 0) breedte = symbolen;
      if (breedte < 0) {
        breedte = GrdPersonen->ContentWidth(i, false, rij - GrdPersonen->FixedRows(), 1, kLeesbaar,
                                            false);
        if (soort == kKolSymbolen) symbolen = breedte;
      }
      nodig[i] = std::max(nodig[i], breedte);
    }
  }
  bool breder = false;
  breedtes_zetten_ = true;
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    if (breedtes[i] == 0 || nodig[i] <= breedtes[i]) continue;
    breedtes[i] = nodig[i];
    GrdPersonen->SetColWidth(i, nodig[i]);
    breder = true;
  }
  breedtes_zetten_ = false;
  if (!breder) return;
  // The lists share their layout: the others widen with this one.
  BewaarKolomBreedtes(Configuratie.Voorkeur, breedtes);
  SyncLayout(this);
}
