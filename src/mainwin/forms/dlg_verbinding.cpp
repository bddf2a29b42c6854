/*
 * Shows a small notice of fixed size while a connection is being made. The constructor lays out
 * the label and a read-only memo, and showEvent writes the translated label and lets the window
 * paint at once. It has no buttons.
 */
#include "mainwin/forms/dlg_verbinding.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include "ui/form_translator.h"

TdlgVerbinding* dlgVerbinding = nullptr;

namespace {
constexpr const char* kWebsiteAdres = "www.helmrod.nl";
}

TdlgVerbinding::TdlgVerbinding(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgVerbinding"));
  setWindowTitle(QStringLiteral("Verbinding maken"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Bevel2 = new QFrame(this);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setFrameShape(QFrame::StyledPanel);
  Label1 = new QLabel(Bevel2);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont vet = Label1->font();
  vet.setBold(true);
  Label1->setFont(vet);
  Memo1 = new QPlainTextEdit(Bevel2);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setBackgroundRole(QPalette::Button);
  QPalette palet = Memo1->palette();
  // The memo takes the button colour as its background, so it looks like plain text on the dialog
  // and not like an input.
  palet.setColor(QPalette::Base, palet.color(QPalette::Button));
  Memo1->setPalette(palet);
  Memo1->setPlainText(
      QStringLiteral("Als er geen verbinding gemaakt kan \nworden, verdwijnt dit venster na \n"
                     "enige tijd automatisch."));
  // Three lines, each as wide as its text, and no more.
  const QFontMetrics m = Memo1->fontMetrics();
  const int rand = static_cast<int>(2 * Memo1->document()->documentMargin());
  // Measures the first line of the text above, so this literal must change with it. The two extra
  // characters leave room against wrapping. With a margin of 4 and a line spacing of 15 the height
  // is 45 + 8 + 2 = 55.
  Memo1->setFixedSize(m.horizontalAdvance(QStringLiteral("Als er geen verbinding gemaakt kan ")) +
                          rand + m.averageCharWidth() * 2,
                      m.lineSpacing() * 3 + rand + 2);
  auto* binnen = new QVBoxLayout(Bevel2);
  binnen->addWidget(Label1);
  binnen->addWidget(Memo1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Bevel2);
  // Keeps the dialog at the size of its contents, also when showEvent makes the label longer.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgVerbinding::showEvent(QShowEvent* event) {
  TranslateControl(this);
  // Set after TranslateControl, since only the first words are translated and the address follows
  // as it is.
  Label1->setText(Cp1252ToQString(TranslateTekst("Verbinden met")) + QLatin1Char(' ') +
                  QString::fromLatin1(kWebsiteAdres));
  QDialog::showEvent(event);
  // Handles pending paint events now, so the notice can appear even if the caller goes straight on
  // to work that blocks the event loop.
  QCoreApplication::processEvents();
}

void TdlgVerbinding::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
