/*
 * Closes a tree while a window shows how far it is. ToonSluitVenster builds the window, shows it
 * and calls Run, which passes the window to SluitMet as its Voortgang; the engine's calls then
 * move pbTotaal and change Label. SetPos and Gestopt also run waiting events, as the close holds
 * the main thread.
 */
#include "store/forms/dlg_close.h"

#include <QApplication>
#include <QLabel>

#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "platform/cp1252.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"

TDlgClose* DlgClose = nullptr;

TDlgClose::TDlgClose(QWidget* parent) : VoortgangVenster(parent) { Bouw(); }

TDlgClose::TDlgClose(Stamboom* boom, QWidget* owner) : VoortgangVenster(owner), boom_(boom) {
  Bouw();
}

void TDlgClose::Bouw() {
  setObjectName(QStringLiteral("DlgClose"));
  setWindowTitle(QStringLiteral("Sluiten"));
  Label = MaakLabel(QStringLiteral("Bestand"), QStringLiteral("Label"));
  pbTotaal = MaakGauge(QStringLiteral("pbTotaal"));
}

void TDlgClose::Run() {
  if (boom_) boom_->SluitMet(*this);
}

void TDlgClose::SetMax(int max) { pbTotaal->SetMaxValue(max); }

void TDlgClose::SetPos(int pos) {
  pbTotaal->SetProgress(pos);
  QApplication::processEvents();
}

void TDlgClose::SetTekst(const std::string& text) { Label->setText(Cp1252ToQString(text)); }

bool TDlgClose::Gestopt() {
  QApplication::processEvents();
  return false;  // a close runs to its end
}

void TDlgClose::showEvent(QShowEvent* event) {
  TranslateControl(this);
  ZetVoortgangKleuren(*pbTotaal);
  pbTotaal->SetMaxValue(7);
  pbTotaal->SetProgress(0);
  if (boom_) {
    // Set after TranslateControl, so that the caption with the tree's name is the one that stays.
    setWindowTitle(QStringLiteral("Sluit ") +
                   Cp1252ToQString(platform::PathToMessageText(boom_->Naam())));
  }
  VoortgangVenster::showEvent(event);
}

void ToonSluitVenster(Stamboom& boom) {
  // Without an application object Qt cannot make a widget, so the close then runs with no window.
  if (!QApplication::instance()) {
    GeenVoortgang geen;
    boom.SluitMet(geen);
    return;
  }
  TDlgClose venster(&boom, nullptr);
  venster.show();
  QApplication::processEvents();
  venster.Run();
}
