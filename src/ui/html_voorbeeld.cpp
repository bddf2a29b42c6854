/*
 * Wraps a restricted browser widget that fills it entirely, passes link clicks on as text, and
 * tracks which file is showing.
 */
#include "ui/html_voorbeeld.h"

#include <QVBoxLayout>

#include "ui/beperkte_browser.h"
#include "ui/form_translator.h"

HtmlVoorbeeld::HtmlVoorbeeld(QWidget* parent)
    : QWidget(parent), browser_(new BeperkteBrowser(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->OnLink = [this](const QUrl&, const QString& href) {
    // A link may name a file in any script: its letters are kept.
    if (OnLinkClick) OnLinkClick(QStringToMessageText(href));
  };
}

void HtmlVoorbeeld::SetHtml(const std::string& html, const std::string& basis_map) {
  bestand_.clear();
  // The base folder is set first, so that relative pictures can be resolved while the text loads.
  browser_->SetBasis(QString::fromStdString(basis_map));
  browser_->setHtml(Cp1252ToQString(html));
}

bool HtmlVoorbeeld::Navigate(const std::string& path) {
  // On failure the earlier file name is kept.
  if (!browser_->ToonBestand(QString::fromStdString(path))) return false;
  bestand_ = path;
  return true;
}
