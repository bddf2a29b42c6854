// Sorting by header clicks and the search edits of the person-list frame.
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <exception>

#include "app/forms/frm_log.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/personenlijst_kolommen.h"
#include "frames/personenlijst_zoeken.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/tekst_ruimte.h"

namespace {

// The left-most visible column; the last one seen by any person list.
int VorigeLinkerKolom = 0;

void LogFout(const std::string& tekst) {
  if (FrmLog != nullptr) {
    FrmLog->Log(tekst);
  } else {
    WriteLog(tekst);
  }
}

}  // namespace

void TcmpPersonenlijst::GrdPersonenClickCell(int row, int col, bool shift) {
  if (row != 0 || Configuratie.Voorkeur.PersonenlijstVast()) return;
  bool wacht = false;
  try {
    const int soort = KolomSoortOp(Configuratie.Voorkeur, col);
    if (soort == kKolSymbolen || soort == kKolRelatie) {
      ShowInformatie("Deze kolom kan niet gesorteerd worden.", window());
      return;
    }
    // The person on the first selected row keeps its distance from the top.
    int eerste = -1;
    for (const QItemSelectionRange& r : GrdPersonen->selectionModel()->selection()) {
      if (eerste < 0 || r.top() + 1 < eerste) eerste = r.top() + 1;
    }
    if (eerste < 0) eerste = GrdPersonen->CurrentRow();
    const uint32_t id = RijInLijst(eerste) ? Lijst()[static_cast<size_t>(eerste - 1)]->id : 0;
    const int afstand = eerste - GrdPersonen->TopRow();
    const KopKlik klik = eigen_sortering_
                             ? KlikKop(Configuratie.Voorkeur, eigen_sleutels_.data(), col, shift)
                             : KlikKop(Configuratie.Voorkeur, col, shift);
    if (klik != KopKlik::kGewijzigd) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wacht = true;
    VergeetGemetenBreedtes();
    if (eigen_sortering_) {
      // This list alone: the settings and the tree's lists keep their order.
      MaakVolgorde();
    } else if (boom_ != nullptr) {
      boom_->Personen().SortPersonen();
    }
    GrdPersonen->setUpdatesEnabled(false);
    ClearSelectie();
    if (boom_ != nullptr && id != 0) {
      if (const PERSOON* p = boom_->Personen().FindPersoon(id)) {
        const size_t plaats = Lijst().Find(p);
        if (plaats < Lijst().size()) {
          const int rij = static_cast<int>(plaats) + 1;
          GrdPersonen->SetCurrentRow(rij);
          GrdPersonen->SetTopRow(rij - afstand > 0 ? rij - afstand : rij);
        }
      }
    }
    GrdPersonen->Repaint();
    GrdPersonen->setUpdatesEnabled(true);
    PlaatsZoekvelden(true);
    QApplication::restoreOverrideCursor();
    wacht = false;
    SyncLayout(this);
  } catch (const std::exception& fout) {
    GrdPersonen->setUpdatesEnabled(true);
    if (wacht) QApplication::restoreOverrideCursor();
    LogFout("Fout bij sorteren personenlijst " + std::string(fout.what()));
  }
}

void TcmpPersonenlijst::butLockClick() {
  if (boom_ == nullptr) return;
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.SetPersonenlijstVast(!v.PersonenlijstVast());
  ZetSlot();
}

int TcmpPersonenlijst::LinkerKolom() const {
  // The first column whose left edge is in view.
  const QHeaderView* kop = GrdPersonen->horizontalHeader();
  int links = std::max(kop->visualIndexAt(0), 0);
  while (links < kAantalPersonenKolommen - 1 && kop->sectionViewportPosition(links) < 0) ++links;
  return links;
}

void TcmpPersonenlijst::VerwijderZoekvelden() {
  // A pending search would read edits that are gone.
  Timer->stop();
  laatste_zoekveld_ = nullptr;
  bool focus = false;
  while (!zoekvelden_.empty()) {
    QLineEdit* edit = zoekvelden_.back().edit;
    zoekvelden_.pop_back();
    focus = focus || edit->hasFocus();
    // The edit may be inside its own focus change: a field of the main window
    // that is saved when it loses the focus refills this list. It goes once
    // that change is over.
    edit->removeEventFilter(this);
    edit->disconnect(this);
    edit->setObjectName(QString());
    edit->hide();
    edit->deleteLater();
  }
  // The focus goes on with the new first search field once they are made.
  if (focus) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!zoekvelden_.empty() && isActiveWindow()) zoekvelden_.front().edit->setFocus();
        },
        Qt::QueuedConnection);
  }
}

void TcmpPersonenlijst::PlaatsZoekvelden(bool opnieuw) {
  const std::vector<ZoekveldPlaats> plaatsen =
      ZoekveldPlaatsen(Configuratie.Voorkeur, LinkerKolom(), Sleutels());
  bool zelfde = !opnieuw && plaatsen.size() == zoekvelden_.size();
  for (size_t i = 0; zelfde && i < plaatsen.size(); ++i) {
    zelfde = plaatsen[i].sleutel == zoekvelden_[i].sleutel;
  }
  if (!zelfde) {
    // Scrolling takes keys in or out of view: the texts stay with their keys.
    std::vector<std::pair<int32_t, QString>> teksten;
    if (!opnieuw) {
      for (const Zoekveld& z : zoekvelden_) teksten.emplace_back(z.sleutel, z.edit->text());
    }
    VerwijderZoekvelden();
    QWidget* vorige = nullptr;
    for (size_t i = 0; i < plaatsen.size(); ++i) {
      auto* edit = new QLineEdit(zoek_strook_);
      edit->setObjectName(QStringLiteral("Zoekveld%1").arg(i));
      edit->setFrame(false);
      edit->setFocusPolicy(Qt::StrongFocus);
      SetControlTag(edit, static_cast<int>(i));
      for (const auto& [sleutel, tekst] : teksten) {
        if (sleutel == plaatsen[i].sleutel) edit->setText(tekst);
      }
      const bool zichtbaar = i == 0 || !zoekvelden_.back().edit->text().isEmpty();
      edit->setEnabled(zichtbaar);
      edit->setVisible(zichtbaar);
      connect(edit, &QLineEdit::textChanged, this, [this, edit] { ZoekveldChange(edit); });
      edit->installEventFilter(this);
      if (vorige != nullptr) QWidget::setTabOrder(vorige, edit);
      vorige = edit;
      zoekvelden_.push_back({edit, plaatsen[i].sleutel, plaatsen[i].positie});
    }
  }
  const QHeaderView* kop = GrdPersonen->horizontalHeader();
  for (size_t i = 0; i < zoekvelden_.size(); ++i) {
    Zoekveld& z = zoekvelden_[i];
    z.positie = plaatsen[i].positie;
    const QPoint links = zoek_strook_->mapFrom(
        this,
        GrdPersonen->viewport()->mapTo(this, QPoint(kop->sectionViewportPosition(z.positie), 0)));
    z.edit->setGeometry(links.x() + 3, 0, std::max(kop->sectionSize(z.positie) - 3, 0),
                        zoek_strook_->height());
    // The box names its column: a first name typed into the surname box
    // jumps to a surname. Set here, so a sort or language change shows.
    const char* kolom = KolomKiezerTitel(z.sleutel - 1);
    const QString zoekt = Cp1252ToQString(TranslateTekst("Zoek op") + " " +
                                          (kolom != nullptr ? TranslateTekst(kolom) : ""));
    // A narrow column keeps the name alone, which its header shows whole.
    const bool past = z.edit->fontMetrics().horizontalAdvance(zoekt) <= TekstRuimte(*z.edit);
    z.edit->setPlaceholderText(past || kolom == nullptr ? zoekt
                                                        : Cp1252ToQString(TranslateTekst(kolom)));
    z.edit->setToolTip(zoekt);
  }
  kop->viewport()->update();
}

void TcmpPersonenlijst::GrdPersonenTopLeftChanged() {
  // Scrolled by pixels: the edits follow their columns at every step.
  PlaatsZoekvelden(false);
  PasKolommenAanInhoud();  // columns that came into view
  const int links = LinkerKolom();
  if (links == VorigeLinkerKolom) return;
  VorigeLinkerKolom = links;
  GrdPersonen->Repaint();
}

void TcmpPersonenlijst::ZoekveldChange(QLineEdit* edit) {
  if (boom_ == nullptr) return;
  laatste_zoekveld_ = edit;
  Timer->stop();
  Timer->start(333);
}

void TcmpPersonenlijst::TimerTimer() {
  Timer->stop();
  if (boom_ == nullptr) return;
  size_t c = zoekvelden_.size();
  for (size_t i = 0; i < zoekvelden_.size(); ++i) {
    if (zoekvelden_[i].edit == laatste_zoekveld_) c = i;
  }
  if (c == zoekvelden_.size()) return;
  // Typing in the edit of one key offers the edit of the next.
  const bool gevuld = !zoekvelden_[c].edit->text().isEmpty();
  for (size_t i = c + 1; i < zoekvelden_.size(); ++i) {
    QLineEdit* edit = zoekvelden_[i].edit;
    const QSignalBlocker stil(edit);
    edit->clear();
    const bool aan = i == c + 1 && gevuld;
    edit->setEnabled(aan);
    edit->setVisible(aan);
  }

  std::vector<ZoekTekst> teksten;
  for (const Zoekveld& z : zoekvelden_) {
    teksten.push_back({z.sleutel, QStringToCp1252(z.edit->text())});
  }
  const ZoekPersoon probe = MaakZoekPersoon(*boom_, teksten);
  if (probe.cijferFout) ShowFout("Alleen cijfers zijn toegestaan.", window());
  const PersonenFilter& lijst = Lijst();
  const size_t positie = ZoekPositie(lijst, probe);
  GrdPersonen->setUpdatesEnabled(false);
  GrdPersonen->SetCurrentRow(static_cast<int>(positie) + 1);
  GrdPersonen->SetTopRow(static_cast<int>(positie) + 1);
  GrdPersonen->setUpdatesEnabled(true);
  StatusPanel(3)->setText(Cp1252ToQString(
      zoekvelden_.empty() ? std::string()
                          : ZoekTelling(*boom_, lijst, positie, zoekvelden_[0].sleutel)));
}

bool TcmpPersonenlijst::ZoekveldToets(QLineEdit*, QKeyEvent* event) {
  if (boom_ == nullptr || kies_modus_) return false;
  switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // A search typed just before goes first: the move starts from its row.
      if (Timer->isActive()) TimerTimer();
      // The grid moves; its key release makes the row's person current.
      GrdPersonen->setFocus();
      QKeyEvent kopie(QEvent::KeyPress, event->key(), event->modifiers());
      QApplication::sendEvent(GrdPersonen, &kopie);
      return true;
    }
    default:
      return GrdPersonenKeyDown(event);
  }
}

void TcmpPersonenlijst::NaamKeyUp(QLineEdit* edit, QKeyEvent* event) {
  if (boom_ == nullptr || kies_modus_) return;
  switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Reached only when the release came to the edit after all.
      GaNaarPersoon(GetHuidigePersoon(), voor_toets_);
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Clear:
    case Qt::Key_End:
    case Qt::Key_Delete:
      return;
    default:
      AutoAanvullen(edit);
  }
}

void TcmpPersonenlijst::AutoAanvullen(QLineEdit* edit) {
  int32_t sleutel = 0;
  for (const Zoekveld& z : zoekvelden_) {
    if (z.edit == edit) sleutel = z.sleutel;
  }
  const TxtFile* pool = ZoekPool(*boom_, sleutel);
  if (pool == nullptr) return;
  const int begin = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const int lengte = edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0;
  // Not over letters the tree cannot hold: the completion would put a
  // name of the list in their place without a word.
  bool compleet = true;
  const std::string tekst = QStringToCp1252(edit->text(), &compleet);
  if (!compleet) return;
  const auto aanvulling = pool->AutoComplete(tekst, begin, lengte);
  if (!aanvulling) return;
  edit->setText(Cp1252ToQString(aanvulling->text));
  edit->setSelection(aanvulling->selection_start, aanvulling->selection_length);
}
