/*
 * Turns a checked target into a URL and opens it, using the target the check returned rather than
 * the text passed in.
 */
#include "ui/open_document.h"

#include <QDesktopServices>

#include "app/log.h"
#include "app/open_check.h"
#include "app/vraag.h"

namespace {

// A function-local static exists from its first use, so an opener can be set at any moment during
// startup.
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

}  // namespace

void SetDocumentOpener(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

bool OpenVeilig(const std::string& doel, QWidget* parent) {
  const OpenBesluit besluit = ControleerOpenDoel(doel);
  if (besluit.soort == OpenDoel::Geweigerd) {
    WriteLog("OpenVeilig: [FOUT] " + besluit.reden);
    ShowFout(besluit.reden, parent);
    return false;
  }
  // Strict mode makes a malformed address invalid instead of letting QUrl repair it.
  const QUrl url = besluit.soort == OpenDoel::WebAdres
                       ? QUrl(QString::fromUtf8(besluit.doel), QUrl::StrictMode)
                       : QUrl::fromLocalFile(QString::fromUtf8(besluit.doel));
  if (!url.isValid()) {
    ShowFout("Dit adres wordt niet geopend: het is geen geldig webadres.", parent);
    return false;
  }
  return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}
