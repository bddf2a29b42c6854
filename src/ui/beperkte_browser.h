// A QTextBrowser that only shows: it runs no scripts (QTextBrowser has none),
// loads nothing from the network, and follows no link by itself. Every link
// click goes to OnLink, except jumps within the page. Local pictures and
// style sheets load from the folder of the page, or only from inside the root
// folder when one is set. Main-thread-only.
#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <functional>

class BeperkteBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit BeperkteBrowser(QWidget* parent = nullptr);

  // Local resources must lie inside this folder (after resolving links).
  void SetRoot(const QString& folder);
  const QString& Root() const { return root_; }
  // The folder against which relative resources of SetHtml texts resolve.
  void SetBasis(const QString& folder);

  // Shows a local HTML file; false when it is missing or outside the root.
  bool ToonBestand(const QString& path);
  // The canonical local path a link or resource leads to, resolved against
  // the current page; empty when it is not local or lies outside the root.
  QString LokaalPad(const QUrl& url) const;

  // url as Qt reads it; href exactly as the page writes it.
  std::function<void(const QUrl& url, const QString& href)> OnLink;

  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void LinkGeklikt(const QUrl& url);

  QString root_;
  QString basis_;
  QString gedrukt_;  // the href under the last mouse press
};

// The text of an HTML file: UTF-8 when the file says so, else Windows-1252,
// the program's own encoding.
QString LeesHtmlBestand(const QString& path, bool* ok = nullptr);
