/*
 * Hosts one person-list frame in a top-level window and ties the frame's working state to the
 * window's. A show restores the stored size and place, registers the window and fills the grid;
 * hiding deactivates the frame, stores the place and undoes the registration. In between,
 * activation changes switch the tree's personenlijstActief mark on and off.
 */
#include "frames/forms/frm_personen.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/vensters.h"
#include "frames/forms/cmp_personenlijst.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/screen_helpers.h"

TFrmPersonen* FrmPersonen = nullptr;

namespace {

constexpr int kStandaardBreedte = 673;
constexpr int kStandaardHoogte = 403;

}  // namespace

TFrmPersonen::TFrmPersonen(QWidget* owner, Stamboom* boom)
    : QWidget(owner, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("FrmPersonen"));
  setWindowTitle(QStringLiteral("Personenlijst"));
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  frame_ = new TcmpPersonenlijst(this, boom, false, [this](const std::string& tekst) {
    setWindowTitle(Cp1252ToQString(tekst));
  });
  frame_->MetSelectieMenu = true;
  lagen->addWidget(frame_);
}

TFrmPersonen::~TFrmPersonen() {
  // Still registered means that hideEvent has not run since the last show. A hide from the QWidget
  // destructor would no longer reach this class's override, so the same steps run here, in the
  // same order. A non-null tree must still exist then, because Afmelden writes to it.
  if (aangemeld_) {
    frame_->Deactivate();
    BewaarPlaats();
    Afmelden();
  }
  if (FrmPersonen == this) FrmPersonen = nullptr;
}

void TFrmPersonen::RefreshPersonenlijst() { frame_->Refresh(); }

void TFrmPersonen::BewaarPlaats() {
  int32_t* p = Configuratie.Voorkeur.PersonenVenster;
  p[0] = y();
  p[1] = x();
  p[2] = width();
  p[3] = height();
}

void TFrmPersonen::Afmelden() {
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  if (boom_ != nullptr) boom_->personenlijstActief = false;
  aangemeld_ = false;
}

void TFrmPersonen::showEvent(QShowEvent* event) {
  TranslateControl(this);
  const int32_t* p = Configuratie.Voorkeur.PersonenVenster;
  // A stored 0 by 300 opens at 673 by 300, and the stored position is then dropped too, as it
  // needs both sizes.
  const QSize maat(p[2] > 0 ? p[2] : kStandaardBreedte, p[3] > 0 ? p[3] : kStandaardHoogte);
  resize(maat);
  PlaatsVenster(this, parentWidget(),
                p[2] > 0 && p[3] > 0 ? QRect(QPoint(p[1], p[0]), maat) : QRect());
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, 1);
  aangemeld_ = true;
  frame_->FillGrid(nullptr);
  QWidget::showEvent(event);
}

void TFrmPersonen::hideEvent(QHideEvent* event) {
  frame_->Deactivate();
  BewaarPlaats();
  Afmelden();
  QWidget::hideEvent(event);
}

void TFrmPersonen::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isVisible()) {
    if (isActiveWindow()) {
      // While BezigMetAfsluiten is set, gaining activation neither activates the frame nor sets
      // the mark; losing it still clears the mark.
      if (!BezigMetAfsluiten) {
        frame_->Activate();
        if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
        if (boom_ != nullptr) boom_->personenlijstActief = true;
      }
    } else {
      BewaarPlaats();
      if (boom_ != nullptr) boom_->personenlijstActief = false;
    }
  }
  QWidget::changeEvent(event);
}

void TFrmPersonen::keyPressEvent(QKeyEvent* event) {
  if (VensterToets(this, *event)) return;
  QWidget::keyPressEvent(event);
}

void TFrmPersonen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  frame_->update();
}
