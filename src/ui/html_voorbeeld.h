// The HTML preview of reports, overviews and the program's own pages, in
// place of a web-browser control: it shows a local page or an HTML text, runs
// no scripts, loads nothing from the network, and hands every link click to
// its owner, who decides what happens (jumps within the page excepted).
// Main-thread-only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class BeperkteBrowser;

class HtmlVoorbeeld : public QWidget {
  Q_OBJECT

 public:
  explicit HtmlVoorbeeld(QWidget* parent = nullptr);

  // Shows an HTML text (Windows-1252); relative pictures come from
  // basis_map (a native path), when given.
  void SetHtml(const std::string& html, const std::string& basis_map = {});
  // Shows a local HTML file (native path); false when it cannot be read.
  bool Navigate(const std::string& path);
  // The file shown (native path); empty for a text or nothing.
  const std::string& HuidigBestand() const { return bestand_; }

  // The link exactly as the page writes it (Windows-1252).
  std::function<void(const std::string& href)> OnLinkClick;

  BeperkteBrowser* Browser() const { return browser_; }

 private:
  BeperkteBrowser* browser_;
  std::string bestand_;
};
