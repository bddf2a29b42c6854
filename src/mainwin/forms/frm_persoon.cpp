#include "mainwin/forms/frm_persoon.h"

#include "app/hrd_version.h"
#include "app/log.h"
#include "app/translate.h"

TFrmPersoon* FrmPersoon = nullptr;

TFrmPersoon::TFrmPersoon(QWidget* parent) : QMainWindow(parent) { setObjectName(QStringLiteral("FrmPersoon")); }

// The rest of the start-up (settings, language, layout, opening a tree)
// comes with the main window itself.
bool TFrmPersoon::Startup(const std::string&) {
  ProgrammaVersie = TranslateTekst("versie") + " " + HrdVersion::Programma().ToDisplayTekst("-");
  return true;
}
