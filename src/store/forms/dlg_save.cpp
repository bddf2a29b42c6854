/*
 * Runs one pack or unpack of a tree while a bar shows its progress. ToonContainerVenster makes the
 * window, shows it and calls Run, which picks PackStamboomMet or UnpackStamboomMet by pack_ and
 * passes the window itself as the Voortgang. The engine then drives pbBestand and lblBestand, and
 * its Gestopt calls let waiting events run.
 */
#include "store/forms/dlg_save.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "ui/form_translator.h"

TDlgSave* DlgSave = nullptr;

TDlgSave::TDlgSave(QWidget* parent) : VoortgangVenster(parent) { Bouw(); }

TDlgSave::TDlgSave(Stamboom* boom, bool pack, const std::string& doel, const std::string& naam,
                   const std::string& bron)
    : VoortgangVenster(nullptr), boom_(boom), bron_(bron), naam_(naam), doel_(doel), pack_(pack) {
  Bouw();
}

void TDlgSave::Bouw() {
  setObjectName(QStringLiteral("DlgSave"));
  setWindowTitle(QStringLiteral("Opslaan"));
  lblBestand = MaakLabel(QStringLiteral("Bestand"), QStringLiteral("lblBestand"));
  pbBestand = MaakBalk(QStringLiteral("pbBestand"));
}

bool TDlgSave::Run() {
  if (!boom_) return false;
  if (pack_) {
    setWindowTitle(QString::fromStdString(boom_->Naam()) + QStringLiteral(".hrdf inpakken"));
    // The engine takes source, name, target, while the constructor takes target, name, source. All
    // are strings, so a swapped pair would compile unnoticed.
    return PackStamboomMet(*boom_, bron_, naam_, doel_, *this);
  }
  setWindowTitle(QString::fromStdString(boom_->Naam() + boom_->Extensie()) +
                 QStringLiteral(" uitpakken"));
  return UnpackStamboomMet(*boom_, bron_, naam_, doel_, *this);
}

void TDlgSave::SetMax(int max) { pbBestand->setMaximum(max); }

// QProgressBar ignores a value above its maximum, so it is cut off first: with a maximum of 41,
// position 45 fills the bar instead of leaving it where it was.
void TDlgSave::SetPos(int pos) { pbBestand->setValue(std::min(pos, pbBestand->maximum())); }

void TDlgSave::SetTekst(const std::string& text) { lblBestand->setText(Cp1252ToQString(text)); }

bool TDlgSave::Gestopt() {
  QApplication::processEvents();
  return false;  // the window has no stop button
}

void TDlgSave::showEvent(QShowEvent* event) {
  TranslateControl(this);
  ZetVoortgangKleuren(*pbBestand);
  pbBestand->setMaximum(41);
  pbBestand->setValue(0);
  VoortgangVenster::showEvent(event);
}

bool ToonContainerVenster(Stamboom& boom, bool pack, const std::string& doel,
                          const std::string& naam, const std::string& bron) {
  // With no application object there can be no widget; the work is the same, only unseen.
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
