// The help window: the program's help pages (HTML in the help folder) in a
// browser that follows links only between those pages; web addresses go to
// the desktop's browser through the safe opener, anything else is ignored.
// Main-thread-only.
#pragma once

#include <QWidget>

class BeperkteBrowser;

class HelpVenster : public QWidget {
  Q_OBJECT

 public:
  explicit HelpVenster(const QString& help_map, QWidget* parent = nullptr);

  // Shows a page of the help folder; false when it is not there.
  bool ToonPagina(const QString& pagina);
  // The file shown, canonical; empty before the first page.
  QString HuidigePagina() const { return pagina_; }
  BeperkteBrowser* Browser() const { return browser_; }

 private:
  BeperkteBrowser* browser_;
  QString pagina_;
};
