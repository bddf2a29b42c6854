/*
 * Shows local HTML pages and hands link clicks to the OnLink callback instead of following them.
 * The path of a page, and of each picture or style sheet it asks for, is made canonical and held
 * against root_, when one is set, before the file is read. basis_ follows the shown page and
 * resolves its relative names; gedrukt_ carries the link under a mouse press to the click handler.
 */
#include "ui/beperkte_browser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTextDocument>

#include "ui/form_translator.h"

namespace {

// Local files a page may pull in; anything larger is not shown.
constexpr qint64 kMaxBronGrootte = 64 * 1024 * 1024;

// The added slash keeps siblings out: "/data/foto2/a.jpg" starts with "/data/foto" but not with
// "/data/foto/". Both paths must already be canonical.
bool IsOnder(const QString& pad, const QString& root) {
  return pad == root || pad.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

}  // namespace

// Through ok a caller can tell an empty file, which succeeds, from one that cannot be opened or is
// over the limit.
QString LeesHtmlBestand(const QString& path, bool* ok) {
  QFile bestand(path);
  if (ok) *ok = false;
  if (!bestand.open(QIODevice::ReadOnly) || bestand.size() > kMaxBronGrootte) return {};
  const QByteArray bytes = bestand.readAll();
  if (ok) *ok = true;
  const QByteArray kop = bytes.left(2048).toLower();
  if (kop.contains("charset=utf-8") || kop.contains("charset=\"utf-8\"") ||
      bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes);
  return Cp1252ToQString(bytes.toStdString());
}

BeperkteBrowser::BeperkteBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &BeperkteBrowser::LinkGeklikt);
}

void BeperkteBrowser::SetRoot(const QString& folder) {
  const QString echt = QFileInfo(folder).canonicalFilePath();
  // A missing folder has no canonical path; the cleaned absolute one stands in, as an empty root_
  // would switch the checks off.
  root_ = echt.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : echt;
}

void BeperkteBrowser::SetBasis(const QString& folder) { basis_ = folder; }

QString BeperkteBrowser::LokaalPad(const QUrl& url) const {
  if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) return {};
  if (!url.host().isEmpty()) return {};
  QString pad = url.path();
  if (pad.isEmpty()) return {};
  if (QDir::isRelativePath(pad)) {
    QString map = basis_;
    if (map.isEmpty()) map = root_;
    if (map.isEmpty()) return {};
    pad = QDir(map).filePath(pad);
  }
  const QString echt = QFileInfo(pad).canonicalFilePath();  // links resolved; empty when missing
  if (echt.isEmpty()) return {};
  // Tested on the resolved path, so that ".." and links are judged by where they lead.
  if (!root_.isEmpty() && !IsOnder(echt, root_)) return {};
  return echt;
}

bool BeperkteBrowser::ToonBestand(const QString& path) {
  const QString echt = QFileInfo(path).canonicalFilePath();
  if (echt.isEmpty() || (!root_.isEmpty() && !IsOnder(echt, root_))) return false;
  bool ok = false;
  const QString html = LeesHtmlBestand(echt, &ok);
  if (!ok) return false;
  // Set as the document's source without letting QTextBrowser load it, so
  // that the encoding rule above holds.
  document()->setBaseUrl(QUrl::fromLocalFile(echt));
  // Set before setHtml, which may already ask loadResource for the page's files.
  basis_ = QFileInfo(echt).absolutePath();
  setHtml(html);
  return true;
}

QVariant BeperkteBrowser::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource) return {};
  const QString pad = LokaalPad(name);
  if (pad.isEmpty()) return {};
  QFile bestand(pad);
  if (bestand.size() > kMaxBronGrootte || !bestand.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = bestand.readAll();
  if (type == QTextDocument::ImageResource) {
    QImage beeld;
    if (!beeld.loadFromData(bytes)) return {};
    return beeld;
  }
  return QString::fromUtf8(bytes);
}

// Noted before the base class handles the press. LinkGeklikt uses it only if it matches the
// clicked url, as a link followed by keyboard has no press of its own.
void BeperkteBrowser::mousePressEvent(QMouseEvent* event) {
  gedrukt_ = anchorAt(event->position().toPoint());
  QTextBrowser::mousePressEvent(event);
}

void BeperkteBrowser::LinkGeklikt(const QUrl& url) {
  if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
    scrollToAnchor(url.fragment());
    return;
  }
  // Qt's reading of a link may escape characters ("[JUMP]27"); owners
  // get the text of the page as well.
  const QString href = !gedrukt_.isEmpty() && QUrl(gedrukt_) == url ? gedrukt_ : url.toString();
  if (OnLink) OnLink(url, href);
}
