/*
 * Shows help pages from one folder in an embedded browser and sorts the links clicked in it: http
 * and https go to OpenVeilig, local .html and .htm pages open here, and the rest does nothing.
 */
#include "ui/help_venster.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "ui/beperkte_browser.h"
#include "ui/open_document.h"

HelpVenster::HelpVenster(const QString& help_map, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new BeperkteBrowser(this)) {
  setWindowTitle(QStringLiteral("Helmrod help"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->SetRoot(help_map);
  browser_->OnLink = [this](const QUrl& url, const QString&) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
      OpenVeilig(url.toString().toStdString(), this);
      return;
    }
    const QString pad = browser_->LokaalPad(url);
    const QString suffix = QFileInfo(pad).suffix().toLower();
    if (pad.isEmpty() || (suffix != QLatin1String("html") && suffix != QLatin1String("htm")))
      return;
    if (browser_->ToonBestand(pad)) {
      // Changed only once the page is shown, so a link that fails leaves the current page as it
      // was. The anchor comes last, because it is looked up in the page just loaded.
      pagina_ = pad;
      if (url.hasFragment()) browser_->scrollToAnchor(url.fragment());
    }
  };
}

bool HelpVenster::ToonPagina(const QString& pagina) {
  const QString pad = QDir(browser_->Root()).filePath(pagina);
  if (!browser_->ToonBestand(pad)) return false;
  pagina_ = QFileInfo(pad).canonicalFilePath();
  return true;
}
