#include "online/forms/frm_my_heritage_monitor.h"

TFrmMyHeritageMonitor* FrmMyHeritageMonitor = nullptr;

TFrmMyHeritageMonitor::TFrmMyHeritageMonitor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmMyHeritageMonitor"));
}
