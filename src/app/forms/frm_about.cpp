/*
 * Builds a frameless about window in code and refreshes its changing parts at each show. The
 * constructor creates the labels, memos and links once; showEvent then fills in the versions, the
 * years and the shuffled makers, and centres the window. Mouse clicks on labels and focus on the
 * memos arrive through eventFilter, which closes the dialog, opens a site or passes the focus to
 * ButOK. Labels whose text is a name or is composed at run time carry control tag 1, to keep them
 * out of the translation that showEvent and hideEvent switch on and off.
 */
#include "app/forms/frm_about.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <random>

#include "app/hrd_version.h"
#include "app/log.h"
#include "app/translate.h"
#include "platform/folders.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/open_document.h"

TFrmAbout* FrmAbout = nullptr;

const char* const TFrmAbout::kMakers[3] = {"Anneke Verhoef", "Joost van Dijk", "Marieke Smit"};
const char* const TFrmAbout::kSiteStichting = "https://www.helmrod.test/";
const char* const TFrmAbout::kSiteKnot = "https://www.knotsysteem.test/";
const char* const TFrmAbout::kSiteGrafiek = "https://www.grafiekmodule.test/";
const char* const TFrmAbout::kSiteOnline = "https://www.myheritage.nl/";

namespace {

constexpr int kEersteJaar = 1999;

// Changes a copy of the label's own font, so that family and size stay those of the style and only
// the weight differs.
QLabel* Vet(const char* tekst, QWidget* ouder, const char* naam) {
  auto* l = new QLabel(Cp1252ToQString(tekst), ouder);
  l->setObjectName(QString::fromLatin1(naam));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// With both scroll bars off, text that does not fit cannot be reached, so the caller has to run
// ToonAlles after filling the memo.
QPlainTextEdit* Memo(QWidget* ouder, const char* naam) {
  auto* m = new QPlainTextEdit(ouder);
  m->setObjectName(QString::fromLatin1(naam));
  m->setReadOnly(true);
  m->setFrameShape(QFrame::NoFrame);
  m->setStyleSheet(QStringLiteral("background: transparent"));
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetControlTag(m, 1);  // names are not translated
  return m;
}

// A memo of names shows every name whole, whatever the font: it is read,
// never scrolled.
void ToonAlles(QPlainTextEdit* m) {
  const QFontMetrics fm(m->font());
  const QStringList regels = m->toPlainText().split(QLatin1Char('\n'));
  int breedste = 0;
  for (const QString& regel : regels) breedste = std::max(breedste, fm.horizontalAdvance(regel));
  // Room around the text on both sides: with a document margin of 4 and no frame this is 2 * (4 +
  // 0) + 2 = 10. Four names at a line spacing of 16 then need a height of 4 * 16 + 10 = 74.
  const int rand = 2 * (qCeil(m->document()->documentMargin()) + m->frameWidth()) + 2;
  m->setMinimumSize(breedste + rand, static_cast<int>(regels.size()) * fm.lineSpacing() + rand);
}

// A picture of the program: a small tree.
QPixmap Plaatje() {
  QPixmap pm(96, 96);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(120, 80, 40));
  p.setPen(Qt::NoPen);
  p.drawRect(42, 54, 12, 36);
  p.setBrush(QColor(40, 140, 60));
  // Drawn after the trunk on purpose: the crown reaches down to y = 38 + 30 = 68 and so covers the
  // top of the trunk, which starts at 54.
  p.drawEllipse(QPointF(48, 38), 34, 30);
  return pm;
}

}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAbout"));
  setWindowTitle(QStringLiteral("Helmrod "));
  // Without a frame there is no title bar or close box; the ways out are ButOK, Escape and a click
  // on one of the labels that eventFilter closes on.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("PnlTop"));
  // A plain child widget does not paint its own background unless this is set. Without it the
  // white text of the strip would stand on the white dialog.
  strip->setAutoFillBackground(true);
  QPalette zwart = strip->palette();
  zwart.setColor(QPalette::Window, Qt::black);
  zwart.setColor(QPalette::WindowText, Qt::white);
  strip->setPalette(zwart);
  lblVersieNummer = Vet("Helmrod", strip, "lblVersieNummer");
  lblRapportModule = Vet("Rapport versie", strip, "lblRapportModule");
  SetControlTag(lblVersieNummer, 1);
  SetControlTag(lblRapportModule, 1);
  auto* strip_layout = new QVBoxLayout(strip);
  for (QLabel* l : {lblVersieNummer, lblRapportModule}) {
    l->setAlignment(Qt::AlignRight);
    l->setPalette(zwart);
    strip_layout->addWidget(l);
  }

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(Plaatje());
  QLabel* team = Vet("Helmrod-team:", this, "Label2");
  // Inside the class the plain name means the field, so the leading :: is needed to reach the
  // helper function.
  Memo = ::Memo(this, "Memo");

  auto* grijs = new QWidget(this);
  grijs->setObjectName(QStringLiteral("PnlDank"));
  grijs->setAutoFillBackground(true);
  QPalette gp = grijs->palette();
  gp.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));  // 15790320
  grijs->setPalette(gp);
  QLabel* dank = Vet("Met speciale dank aan:", grijs, "Label5");
  Memo1 = ::Memo(grijs, "Memo1");
  Memo1->setPlainText(QStringLiteral("Gerda Bos\nHenk Visser\nLies Mulder\nWillem de Graaf"));
  // This text never changes, so measuring it once is enough; the other memo is measured again at
  // each show.
  ToonAlles(Memo1);
  QLabel* derden = Vet("Auteursrechten van derden:", grijs, "Label6");

  // Makes a label that acts as a link. The dynamic property "site" holds the address and is also
  // the mark by which eventFilter recognises a link, so a new link needs no change there.
  auto link = [this](QWidget* ouder, const char* naam, const char* tekst, const char* site) {
    auto* l = new QLabel(Cp1252ToQString(tekst), ouder);
    l->setObjectName(QString::fromLatin1(naam));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: blue"));
    l->setCursor(Qt::PointingHandCursor);
    l->setProperty("site", QString::fromLatin1(site));
    l->installEventFilter(this);
    return l;
  };
  auto regel = [grijs](const char* naam, const char* tekst) {
    auto* l = new QLabel(Cp1252ToQString(tekst), grijs);
    l->setObjectName(QString::fromLatin1(naam));
    return l;
  };
  Label1 = regel("Label1", "Verwantschapsnotatie:");
  LblKnotSystem = link(grijs, "LblKnotSystem", "Knot-systeem", kSiteKnot);
  Label3 = regel("Label3", "Grafische module:");
  Label4 = link(grijs, "Label4", "Grafiekmodule", kSiteGrafiek);
  LblInfoMH = regel("LblInfoMH", "Online vergelijken:");
  LblMHInfoURL = link(grijs, "LblMHInfoURL", "MyHeritage", kSiteOnline);
  SetControlTag(LblKnotSystem, 1);
  SetControlTag(Label4, 1);
  SetControlTag(LblMHInfoURL, 1);
  Label9 = regel("Label9", "Zweeds:");
  Label12 = regel("Label12", "Sven Lindqvist");
  // The grid leaves out hidden widgets, so row 6 takes no room although both labels are added to
  // it below.
  Label9->setVisible(false);
  Label12->setVisible(false);

  auto* g = new QGridLayout(grijs);
  g->addWidget(dank, 0, 0, 1, 2);
  g->addWidget(Memo1, 1, 0, 1, 2);
  g->addWidget(derden, 2, 0, 1, 2);
  g->addWidget(Label1, 3, 0);
  g->addWidget(LblKnotSystem, 3, 1);
  g->addWidget(Label3, 4, 0);
  g->addWidget(Label4, 4, 1);
  g->addWidget(LblInfoMH, 5, 0);
  g->addWidget(LblMHInfoURL, 5, 1);
  g->addWidget(Label9, 6, 0);
  g->addWidget(Label12, 6, 1);

  LblJaren = new QLabel(this);
  LblJaren->setObjectName(QStringLiteral("LblJaren"));
  SetControlTag(LblJaren, 1);
  lblStichtingHelmrod = link(this, "lblStichtingHelmrod", "Stichting Helmrod", kSiteStichting);
  SetControlTag(lblStichtingHelmrod, 1);
  ButOK = new QPushButton(QStringLiteral("OK"), this);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButOK->setDefault(true);
  connect(ButOK, &QPushButton::clicked, this, [this] { done(1); });

  // QLabel has no clicked signal for plain text, so clicks are caught with the event filter. The
  // links are not in this list because the lambda link has installed the filter on them already.
  for (QObject* o : {static_cast<QObject*>(lblVersieNummer),
                     static_cast<QObject*>(lblRapportModule), static_cast<QObject*>(LblJaren),
                     static_cast<QObject*>(Memo), static_cast<QObject*>(Memo1)}) {
    o->installEventFilter(this);
  }

  auto* links = new QVBoxLayout;
  links->addWidget(Image1);
  links->addWidget(team);
  links->addWidget(Memo);
  auto* midden = new QHBoxLayout;
  midden->addLayout(links, 1);
  midden->addWidget(grijs, 1);
  auto* onder = new QHBoxLayout;
  onder->addWidget(LblJaren);
  onder->addWidget(lblStichtingHelmrod);
  onder->addStretch();
  onder->addWidget(ButOK);
  // The black strip runs from edge to edge; the rest keeps the style's
  // margins on both sides.
  auto* inhoud = new QVBoxLayout;
  inhoud->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                             style()->pixelMetric(QStyle::PM_LayoutRightMargin),
                             style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
  inhoud->addLayout(midden);
  inhoud->addLayout(onder);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(strip);
  layout->addLayout(inhoud);
  resize(520, 340);
}

void TFrmAbout::showEvent(QShowEvent* event) {
  // Runs before the texts below are set, so the composed labels get their final text last.
  TranslateControl(this);
  // Before the main window's start-up the version text is not set yet.
  lblVersieNummer->setText(Cp1252ToQString(
      "Helmrod " + (ProgrammaVersie.empty() ? ProgrammaVersieTekst() : ProgrammaVersie)));
  // The second year is today's, padded with zeros to four digits; in 2030 the label reads
  // "1999-2030".
  LblJaren->setText(QStringLiteral("%1-%2")
                        .arg(kEersteJaar)
                        .arg(QDate::currentDate().year(), 4, 10, QLatin1Char('0')));
  // Without a report package of its own the program uses the templates it
  // came with, which carry its own version.
  std::string rapport =
      HrdVersion(platform::ProgramDataFolder() + "/rapporten.hplg").ToDisplayTekst("");
  if (rapport.empty()) rapport = HrdVersion::Programma().ToDisplayTekst("-");
  // This label is tagged against translation because of the number in it, so its words are
  // translated here by hand.
  lblRapportModule->setText(Cp1252ToQString(TranslateTekst("Rapport versie") + " " + rapport));
  // kMakers is constant and cannot be shuffled in place, so a list of its pointers is shuffled
  // instead, with a newly seeded generator at each show.
  std::vector<const char*> namen(std::begin(kMakers), std::end(kMakers));
  std::shuffle(namen.begin(), namen.end(), std::mt19937(std::random_device{}()));
  // The dialog can be shown more than once; without this the names of the previous show would stay
  // and the list would grow by three each time.
  Memo->clear();
  for (const char* naam : namen) Memo->appendPlainText(Cp1252ToQString(naam));
  // Has to follow the loop, since it measures the text that is in the memo at that moment.
  ToonAlles(Memo);
  // Subtracting half the window's size turns the centre of the free screen area into a top left
  // corner. For an area of 1920 by 1040 at the origin and a window of 520 by 340 that is (959 -
  // 259, 519 - 169) = (700, 350).
  if (screen() != nullptr) move(screen()->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
  ButOK->setFocus();
}

void TFrmAbout::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
  // The memos are only for reading, so focus that lands on one, by Tab or by a click, goes
  // straight to ButOK. Returning false still lets the memo handle its own focus event.
  if (event->type() == QEvent::FocusIn && (watched == Memo || watched == Memo1)) {
    ButOK->setFocus();
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    // A click on the years or on either version label closes the box with 2, where ButOK gives 1.
    // Returning true keeps the release from the label once the dialog is done.
    if (watched == LblJaren || watched == lblVersieNummer || watched == lblRapportModule) {
      done(2);
      return true;
    }
    // property returns an invalid QVariant when the name was never set, so watched objects that
    // are not links fall through to the base class.
    const QVariant site = watched->property("site");
    if (site.isValid()) {
      OpenVeilig(site.toString().toStdString(), this);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
