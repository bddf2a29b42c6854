/*
 * Puts one calendar frame in a top-level window and keeps that window's place in the settings.
 * Showing it restores the stored rectangle and adds it to the window list; hiding it, or
 * activating another window, writes the rectangle back. A flag tracks the registration, so that
 * destruction removes only an entry that hiding has not removed already.
 */
#include "frames/forms/frm_kalender.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/forms/frm_vensters.h"
#include "app/vensters.h"
#include "frames/forms/cmp_kalender.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/idle_scheduler.h"
#include "ui/screen_helpers.h"

TFrmkalender* Frmkalender = nullptr;

TFrmkalender::TFrmkalender(QWidget* owner, Stamboom* boom)
    : QWidget(owner, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("Frmkalender"));
  setWindowTitle(QStringLiteral("Kalender"));
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  frame_ = new TcmpKalender(this, boom);
  lagen->addWidget(frame_);
}

TFrmkalender::~TFrmkalender() {
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  // The global may point to another window by now; that one is left alone.
  if (Frmkalender == this) Frmkalender = nullptr;
}

void TFrmkalender::Vernieuw() {
  frame_->ClearKalender();
  frame_->FillKalender();
}

void TFrmkalender::BewaarPlaats() {
  // Top comes before left, and showEvent reads them back in that order. Qt counts x and y with the
  // window frame, width and height without it.
  int32_t* p = Configuratie.Voorkeur.KalenderVenster;
  p[0] = y();
  p[1] = x();
  p[2] = width();
  p[3] = height();
}

void TFrmkalender::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterKalender);
  aangemeld_ = true;
  const int32_t* p = Configuratie.Voorkeur.KalenderVenster;
  // Each size falls back on its own, but the stored position counts only when both are positive:
  // 600 by 0 opens at 600 by 400 with an empty rectangle.
  const QSize maat(p[2] > 0 ? p[2] : 500, p[3] > 0 ? p[3] : 400);
  resize(maat);
  PlaatsVenster(this, parentWidget(),
                p[2] > 0 && p[3] > 0 ? QRect(QPoint(p[1], p[0]), maat) : QRect());
  QWidget::showEvent(event);
}

void TFrmkalender::hideEvent(QHideEvent* event) {
  BewaarPlaats();
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  QWidget::hideEvent(event);
}

void TFrmkalender::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isVisible()) {
    if (isActiveWindow()) {
      if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
      // Its own hover and matching step while it is the active window.
      IdleScheduler::Instance().Install(frame_, [f = frame_] { return f->IdleHandler(); });
    } else {
      BewaarPlaats();
    }
  }
  QWidget::changeEvent(event);
}

void TFrmkalender::keyPressEvent(QKeyEvent* event) {
  if (VensterToets(this, *event)) return;
  QWidget::keyPressEvent(event);
}

void TFrmkalender::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  frame_->Repaint();
}
