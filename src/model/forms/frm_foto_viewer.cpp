#include "model/forms/frm_foto_viewer.h"

TFrmFotoViewer* FrmFotoViewer = nullptr;

TFrmFotoViewer::TFrmFotoViewer(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("FrmFotoViewer")); }
