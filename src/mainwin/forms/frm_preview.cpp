/*
 * Shows an HTML page in a window of its own. ShowFile puts the path in the title, lets the
 * embedded viewer load the page and passes on its result. Each show translates the controls and
 * enters the window in FrmVensters; hiding turns the translation back, and the destructor takes
 * the window off the list.
 */
#include "mainwin/forms/frm_preview.h"

#include <QVBoxLayout>

#include "app/forms/frm_vensters.h"
#include "app/translate.h"
#include "ui/form_translator.h"
#include "ui/html_voorbeeld.h"

TFrmPreview::TFrmPreview(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FrmPreview"));
  // Closing also deletes the window, so a pointer kept elsewhere is no longer valid after that.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Voorbeeld = new HtmlVoorbeeld(this);
  Voorbeeld->setObjectName(QStringLiteral("Voorbeeld"));
  layout->addWidget(Voorbeeld);
  resize(800, 600);
}

TFrmPreview::~TFrmPreview() {
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

bool TFrmPreview::ShowFile(const std::string& pad, const std::string&) {
  setWindowTitle(Cp1252ToQString(TranslateTekst("Voorbeeld")) + QStringLiteral(" - ") +
                 QString::fromStdString(pad));
  return Voorbeeld->Navigate(pad);
}

void TFrmPreview::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, -1);
  QWidget::showEvent(event);
}

void TFrmPreview::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QWidget::hideEvent(event);
}
