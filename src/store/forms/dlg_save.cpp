#include "store/forms/dlg_save.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "mainwin/configuratie.h"
#include "store/stamboom.h"
#include "store/stamboom_container.h"
#include "ui/form_translator.h"

TDlgSave* DlgSave = nullptr;

namespace {

// A settings colour 0x00BBGGRR as a style-sheet colour; system colours
// (high bit set) keep the style's own.
QString KleurTekst(uint32_t kleur) {
  if (kleur & 0x80000000u) return {};
  return QStringLiteral("#%1%2%3")
      .arg(kleur & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((kleur >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((kleur >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Once the ui library is linked in, packing and unpacking show this window.
[[maybe_unused]] const bool kVensterGeinstalleerd = [] {
  SetContainerVenster(&ToonContainerVenster);
  return true;
}();

}  // namespace

TDlgSave::TDlgSave(QWidget* parent) : QDialog(parent) { Bouw(); }

TDlgSave::TDlgSave(Stamboom* boom, bool pack, const std::string& doel, const std::string& naam,
                   const std::string& bron)
    : QDialog(nullptr), boom_(boom), bron_(bron), naam_(naam), doel_(doel), pack_(pack) {
  Bouw();
}

void TDlgSave::Bouw() {
  setObjectName(QStringLiteral("DlgSave"));
  setWindowTitle(QStringLiteral("Opslaan"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::StyledPanel);
  auto* binnen = new QVBoxLayout(bevel);
  lblBestand = new QLabel(QStringLiteral("Bestand"), bevel);
  lblBestand->setObjectName(QStringLiteral("lblBestand"));
  pbBestand = new QProgressBar(bevel);
  pbBestand->setObjectName(QStringLiteral("pbBestand"));
  pbBestand->setTextVisible(false);
  binnen->addWidget(lblBestand);
  binnen->addWidget(pbBestand);
  layout->addWidget(bevel);
  setMinimumWidth(360);
}

bool TDlgSave::Run() {
  if (!boom_) return false;
  if (pack_) {
    setWindowTitle(QString::fromStdString(boom_->Naam()) + QStringLiteral(".hrdf inpakken"));
    return PackStamboomMet(*boom_, bron_, naam_, doel_, *this);
  }
  setWindowTitle(QString::fromStdString(boom_->Naam() + boom_->Extensie()) +
                 QStringLiteral(" uitpakken"));
  return UnpackStamboomMet(*boom_, bron_, naam_, doel_, *this);
}

void TDlgSave::SetMax(int max) { pbBestand->setMaximum(max); }

void TDlgSave::SetPos(int pos) { pbBestand->setValue(std::min(pos, pbBestand->maximum())); }

void TDlgSave::SetTekst(const std::string& text) { lblBestand->setText(Cp1252ToQString(text)); }

bool TDlgSave::Gestopt() {
  QApplication::processEvents();
  return false;  // the window has no stop button
}

void TDlgSave::showEvent(QShowEvent* event) {
  TranslateControl(this);
  const QString achter = KleurTekst(Configuratie.Voorkeur.KleurAchtergrond);
  const QString voor = KleurTekst(Configuratie.Voorkeur.KleurSelectie);
  QString stijl;
  if (!achter.isEmpty()) stijl += QStringLiteral("QProgressBar { background: %1; }").arg(achter);
  if (!voor.isEmpty()) stijl += QStringLiteral("QProgressBar::chunk { background: %1; }").arg(voor);
  pbBestand->setStyleSheet(stijl);
  pbBestand->setMaximum(41);
  pbBestand->setValue(0);
  QDialog::showEvent(event);
}

void TDlgSave::closeEvent(QCloseEvent* event) { event->ignore(); }

void TDlgSave::reject() {}

bool ToonContainerVenster(Stamboom& boom, bool pack, const std::string& doel,
                          const std::string& naam, const std::string& bron) {
  if (!QApplication::instance()) {
    GeenVoortgang geen;
    return pack ? PackStamboomMet(boom, bron, naam, doel, geen)
                : UnpackStamboomMet(boom, bron, naam, doel, geen);
  }
  TDlgSave venster(&boom, pack, doel, naam, bron);
  venster.show();
  QApplication::processEvents();
  return venster.Run();
}
