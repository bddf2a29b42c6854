#include "mainwin/forms/frm_persoon.h"

#include "app/hrd_version.h"
#include "app/log.h"

TFrmPersoon* FrmPersoon = nullptr;

TFrmPersoon::TFrmPersoon(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmPersoon"));
  BouwMenus();
}

TFrmPersoon::~TFrmPersoon() = default;

// The rest of the start-up (settings, language, layout, opening a tree)
// comes with the main window itself.
bool TFrmPersoon::Startup(const std::string&) {
  ProgrammaVersie = ProgrammaVersieTekst();
  return true;
}
