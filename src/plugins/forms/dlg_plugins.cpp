#include "plugins/forms/dlg_plugins.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/log.h"
#include "app/translate.h"
#include "ui/form_translator.h"

TDlgAutoUpdate::TDlgAutoUpdate(QWidget* owner, bool, const std::vector<Plugin>& plugins)
    : QDialog(owner), plugins_(plugins) {
  setObjectName(QStringLiteral("DlgAutoUpdate"));
}

int TDlgAutoUpdate::Uitvoeren() {
  // Nothing was fetched, so nothing is offered.
  if (plugins_.empty()) return QDialog::Rejected;
  return exec();
}

TDlgWaitForPlugin::TDlgWaitForPlugin(QWidget* owner, std::vector<Plugin>&, int modus)
    : QDialog(owner), modus_(modus) {
  setObjectName(QStringLiteral("DlgWaitForPlugin"));
}

int TDlgWaitForPlugin::Uitvoeren() {
  WriteLog("Versiecontrole (modus " + std::to_string(modus_) +
           ") niet uitgevoerd: deze versie haalt niets van internet.");
  return 0;
}

TDlgPluginNieuw::TDlgPluginNieuw(QWidget* owner, const std::vector<Plugin>&, int modus)
    : QDialog(owner), modus_(modus) {
  setObjectName(QStringLiteral("DlgPluginNieuw"));
  setWindowTitle(Cp1252ToQString(TranslateTekst(
      modus == 1 ? "Versiebeheer Helmrod..." : "Versiebeheer invoegtoepassingen...")));
  auto* laag = new QVBoxLayout(this);
  laag->addWidget(
      new QLabel(Cp1252ToQString(TranslateTekst("Er zijn geen nieuwe versies.")), this));
}
