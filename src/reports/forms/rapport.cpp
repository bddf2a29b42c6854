#include "reports/forms/rapport.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "ui/form_translator.h"

TFrmRapporten* FrmRapporten = nullptr;

TRapport::TRapport(QWidget* owner, int startModus, const std::string& dataMap, Stamboom* boom)
    : QDialog(owner), start_modus_(startModus), data_map_(dataMap), boom_(boom) {
  setObjectName(QStringLiteral("Rapport"));
}

int TRapport::RunModal(const PERSOON_REC& persoon, bool alt, bool ctrl,
                       const std::string& sjabloon) {
  (void)boom_;
  WriteLog("Rapport: sjabloon " + platform::PathToProgramText(sjabloon) + ", persoon " +
           std::to_string(persoon.persoon.id) + ", modus " + std::to_string(start_modus_) +
           ", datamap " + platform::PathToProgramText(data_map_) + (alt ? ", alt" : "") +
           (ctrl ? ", ctrl" : ""));
  ShowInformatie("Het maken van rapporten volgt in een latere versie.", this);
  return 0;
}

TFrmRapporten::TFrmRapporten(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FrmRapporten"));
  setWindowTitle(QStringLiteral("Rapporten"));
  auto* layout = new QVBoxLayout(this);
  auto* label =
      new QLabel(QStringLiteral("Het rapportenoverzicht volgt in een latere versie."), this);
  label->setObjectName(QStringLiteral("LblVolgt"));
  layout->addWidget(label);
  TranslateControl(this);
}

TFrmRapporten::~TFrmRapporten() {
  if (FrmRapporten == this) FrmRapporten = nullptr;
}

void TFrmRapporten::SetPrivacyFilterCaption() {}
