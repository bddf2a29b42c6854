#include "store/forms/bestandsherstel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

#include "store/bestandsherstel.h"
#include "store/forms/dlg_backup.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"

TBestandsherstel* Bestandsherstel = nullptr;

TBestandsherstel::TBestandsherstel(QWidget* parent) : QDialog(parent) { Bouw(); }

TBestandsherstel::TBestandsherstel(QWidget* owner, bool grondig, Stamboom* boom)
    : QDialog(owner), boom_(boom), grondig_(grondig) {
  Bouw();
}

TBestandsherstel::~TBestandsherstel() = default;

void TBestandsherstel::Bouw() {
  setObjectName(QStringLiteral("Bestandsherstel"));
  setWindowTitle(QStringLiteral("Bestandsherstel"));
  static constexpr const char* kNamen[6] = {"Bevel2",    "lblBestand", "pb",
                                            "lblTotaal", "total",      "butStop"};
  const TweeMeters delen =
      BouwTweeMeters(*this, kNamen, QStringLiteral("Bestand"), QStringLiteral("Totaal"));
  Bevel2 = delen.bevel;
  lblBestand = delen.label1;
  pb = delen.gauge1;
  lblTotaal = delen.label2;
  total = delen.gauge2;
  butStop = delen.stop;
  connect(butStop, &QPushButton::clicked, this, &TBestandsherstel::butStopClick);
}

bool TBestandsherstel::Run() {
  if (!boom_) return false;
  running_ = true;
  sindsEvents_.invalidate();
  BestandsherstelStappen herstel(*boom_, grondig_, bestand_, totaal_);
  return herstel.Run();
}

void TBestandsherstel::RepairMateriaal() {
  if (!boom_) return;
  running_ = true;
  BestandsherstelStappen herstel(*boom_, grondig_, bestand_, totaal_);
  herstel.RepairMateriaal();
}

void TBestandsherstel::Meter::SetMax(int max) { gauge_->SetMaxValue(max); }

void TBestandsherstel::Meter::SetPos(int pos) { gauge_->SetProgress(pos); }

bool TBestandsherstel::Meter::Gestopt() {
  // The engine asks for every text row; the window needs far fewer.
  QElapsedTimer& sinds = venster_.sindsEvents_;
  if (!sinds.isValid() || sinds.elapsed() >= 40) {
    QApplication::processEvents();
    sinds.start();
  }
  return !venster_.running_;
}

void TBestandsherstel::butStopClick() {
  running_ = false;
  butStop->setText(QStringLiteral("Moment"));
  butStop->setEnabled(false);
  QApplication::processEvents();
}

void TBestandsherstel::showEvent(QShowEvent* event) {
  TranslateControl(this);
  butStop->setEnabled(true);
  ZetVoortgangKleuren(*pb);
  ZetVoortgangKleuren(*total);
  QDialog::showEvent(event);
}

void TBestandsherstel::closeEvent(QCloseEvent* event) { event->ignore(); }

void TBestandsherstel::reject() {}
