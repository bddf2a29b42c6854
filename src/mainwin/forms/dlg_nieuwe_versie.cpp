/*
 * Shows a local HTML page with notes about the running version next to a drawn picture. The
 * constructor builds the window once; the page is chosen and loaded at each show, so DataMap and
 * Beta have to be set before that. When the page cannot be loaded, a short translated message
 * takes its place.
 */
#include "mainwin/forms/dlg_nieuwe_versie.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/hrd_version.h"
#include "app/translate.h"
#include "platform/folders.h"
#include "ui/form_translator.h"
#include "ui/html_voorbeeld.h"

namespace {

// The program's picture: a small tree.
QPixmap Boom() {
  QPixmap pm(153, 195);
  // A new pixmap has undefined contents, so it is filled before anything is drawn on it.
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 80, 40));
  p.drawRect(66, 100, 20, 80);
  p.setBrush(QColor(40, 140, 60));
  // Drawn after the trunk and over its top: the crown runs from y 14 to 130, while the trunk
  // starts at 100.
  p.drawEllipse(QPointF(76, 72), 62, 58);
  return pm;
}

}  // namespace

TDlgNieuweVersie::TDlgNieuweVersie(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgNieuweVersie"));
  // The version the information window names too, not a fixed number.
  setWindowTitle(Cp1252ToQString(TranslateTekst("Informatie over") + " " + ProgrammaVersieTekst()));
  // CustomizeWindowHint with only a title asks for a title bar without a close button. The button
  // below or Escape ends the dialog.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // A plain child widget does not paint its own background; without this the white palette would
  // not show.
  Panel1->setAutoFillBackground(true);
  QPalette wit = Panel1->palette();
  wit.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(wit);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(Boom());
  Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Browser = new HtmlVoorbeeld(Panel1);
  Browser->setObjectName(QStringLiteral("Browser"));
  // A page of notes readable without scrolling sideways, at any font.
  const QFontMetrics maat(Browser->font());
  Browser->setMinimumSize(maat.averageCharWidth() * 70, maat.lineSpacing() * 25);
  // The pages have no links of their own that lead anywhere.
  Browser->OnLinkClick = [](const std::string&) {};
  auto* boven = new QHBoxLayout(Panel1);
  boven->addWidget(Image1, 0, Qt::AlignTop);
  boven->addWidget(Browser, 1);

  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  // The member is declared as a QWidget, so the frame settings need a cast. It holds only as long
  // as the object made above is a QFrame.
  static_cast<QFrame*>(Panel2)->setFrameShape(QFrame::StyledPanel);
  static_cast<QFrame*>(Panel2)->setFrameShadow(QFrame::Sunken);
  ButOK = new QPushButton(QStringLiteral("Sluit"), Panel2);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButOK->setDefault(true);
  connect(ButOK, &QPushButton::clicked, this, &QDialog::accept);
  auto* onder = new QHBoxLayout(Panel2);
  onder->addStretch();
  onder->addWidget(ButOK);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1, 1);
  layout->addWidget(Panel2);
}

std::string TDlgNieuweVersie::PaginaVoor(const std::string& dataMap, bool beta) {
  std::string map = dataMap;
  // Adds the slash only where it is missing: "/data" and "/data/" both give
  // "/data/nieuw/versie.html". An empty folder gets none, which would make the path absolute, and
  // so gives the relative "nieuw/versie.html".
  if (!map.empty() && map.back() != '/') map += '/';
  return map + (beta ? "nieuw/versie_beta.html" : "nieuw/versie.html");
}

void TDlgNieuweVersie::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TDlgNieuweVersie::FormShow() {
  TranslateControl(this);
  // A Beta that is set counts even when it holds false; only an empty one lets the program's own
  // version decide.
  const bool beta = Beta.has_value() ? *Beta : HrdVersion::Programma().IsBeta();
  const std::string map = DataMap.empty() ? platform::ProgramDataFolder() : DataMap;
  if (!Browser->Navigate(PaginaVoor(map, beta))) {
    Browser->SetHtml("<html><body><p>" +
                     TranslateTekst("De informatie over deze versie kon niet gelezen worden.") +
                     "</p></body></html>");
  }
}
