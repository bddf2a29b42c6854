/*
 * Puts a question, an information text or an error on screen as a modal dialog and returns the
 * chosen button as a number. ToonVraagDialoog copies a request into the public fields of a new
 * TdlgQuestion and then runs it; showEvent reads those fields, so they must be filled before exec.
 * The buttons and reject end in done, and the number given there becomes modal_result. The button
 * texts are set in Dutch at each show, translated after that, and handed to TranslateControlBack
 * on hiding.
 */
#include "app/forms/dlg_question.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "app/log.h"
#include "platform/cp1252.h"
#include "ui/form_translator.h"
#include "ui/screen_helpers.h"
#include "ui/toets_wacht.h"

TdlgQuestion* dlgQuestion = nullptr;

namespace {

QLabel* Icoon(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(32, 32));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

TdlgQuestion::TdlgQuestion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgQuestion"));
  setWindowTitle(QStringLiteral("Dialog"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  imgQuestion = Icoon(this, "imgQuestion", QStyle::SP_MessageBoxQuestion);
  imgInfo = Icoon(this, "imgInfo", QStyle::SP_MessageBoxInformation);
  imgError = Icoon(this, "imgError", QStyle::SP_MessageBoxCritical);

  memContent = new QPlainTextEdit(this);
  memContent->setObjectName(QStringLiteral("memContent"));
  memContent->setReadOnly(true);
  memContent->setFrameShape(QFrame::NoFrame);
  memContent->setBackgroundRole(QPalette::Window);
  QPalette palette = memContent->palette();
  // The editor fills its text area with the Base colour; giving that the Window colour makes the
  // read-only text look like part of the dialog instead of an input field.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memContent->setPalette(palette);
  // Room for a short question at any font: forty characters, three lines.
  const QFontMetrics maat(memContent->font());
  memContent->setMinimumSize(maat.averageCharWidth() * 40, maat.lineSpacing() * 3);
  // The text arrives translated already.
  SetControlTag(memContent, 1);
  // Mouse events on the text go to the viewport, not to the QPlainTextEdit itself, so the filter
  // has to sit there.
  memContent->viewport()->installEventFilter(this);

  chkRememberAnswer = new QCheckBox(QStringLiteral("Deze vraag niet weer tonen"), this);
  chkRememberAnswer->setObjectName(QStringLiteral("chkRememberAnswer"));
  connect(chkRememberAnswer, &QCheckBox::clicked, this, &TdlgQuestion::chkRememberAnswerClick);

  butYes = new QPushButton(QStringLiteral("Ja"), this);
  butYes->setObjectName(QStringLiteral("butYes"));
  butYes->setDefault(true);
  connect(butYes, &QPushButton::clicked, this, [this] { done(1); });
  butNo = new QPushButton(QStringLiteral("Nee"), this);
  butNo->setObjectName(QStringLiteral("butNo"));
  // annuleren is read at the click, because the caller fills the field after construction. With
  // three buttons, 2 belongs to "Annuleren", so "Nee" needs a code of its own.
  connect(butNo, &QPushButton::clicked, this, [this] { done(annuleren ? kModalNee : 2); });
  butCancel = new QPushButton(QStringLiteral("Annuleren"), this);
  butCancel->setObjectName(QStringLiteral("butCancel"));
  butCancel->setVisible(false);
  connect(butCancel, &QPushButton::clicked, this, [this] { done(2); });

  // The three icons share one column. A layout gives no room to hidden widgets, so the one icon
  // that FormShow leaves visible sits at the top, with the stretch below it.
  auto* icons = new QVBoxLayout();
  icons->addWidget(imgQuestion);
  icons->addWidget(imgInfo);
  icons->addWidget(imgError);
  icons->addStretch();
  auto* top = new QHBoxLayout();
  top->addLayout(icons);
  top->addWidget(memContent, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(chkRememberAnswer);
  buttons->addStretch();
  buttons->addWidget(butYes);
  buttons->addWidget(butNo);
  buttons->addWidget(butCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  // A question can come while the user types, from a field that is left.
  new ToetsWacht(this);
}

// QDialog sends both Escape and closing the window here. With annuleren set the answer is 2, the
// same as butCancel, even when escapeTerug is set too.
void TdlgQuestion::reject() { done(escapeTerug && !annuleren ? kModalTerug : 2); }

void TdlgQuestion::FormShow() {
  chkRememberAnswer->setVisible(onthoudModus != kGeenOnthouden);
  switch (onthoudModus) {
    case kOnthoudAntwoord:
      chkRememberAnswer->setText(QStringLiteral("Onthoud het antwoord"));
      break;
    case kAltijdJa:
      chkRememberAnswer->setText(QStringLiteral("Deze vraag altijd met 'Ja' beantwoorden"));
      break;
    case kAltijdNee:
      chkRememberAnswer->setText(QStringLiteral("Deze vraag altijd met 'Nee' beantwoorden"));
      break;
    default:
      break;
  }
  imgQuestion->setVisible(soort == 0);
  imgInfo->setVisible(soort == 1);
  imgError->setVisible(soort == 2);
  butCancel->setVisible(soort == 0 && annuleren);
  if (soort == 0) {
    butYes->setVisible(true);
    butYes->setText(QStringLiteral("Ja"));
    butNo->setVisible(true);
    butNo->setText(QStringLiteral("Nee"));
  } else {
    butYes->setVisible(false);
    butNo->setText(QStringLiteral("OK"));
  }
  // Each showing starts at its own default, whatever the last one answered.
  QPushButton* standaard = soort == 0 && !focusNee ? butYes : butNo;
  // A dialog has one default button at a time, so this also takes that role away from the other
  // button.
  standaard->setDefault(true);
  standaard->setFocus(Qt::OtherFocusReason);
  // Must follow the setText calls above, since those put the Dutch texts back.
  TranslateControl(this);
  QApplication::beep();
}

void TdlgQuestion::PasGrootteAan() {
  // As large as the text, wrapped at sixty characters and at most twenty lines.
  const QFontMetrics maat(memContent->font());
  const int breedte = maat.averageCharWidth() * 60;
  const QRect tekst =
      maat.boundingRect(QRect(0, 0, breedte, 100000), Qt::TextWordWrap, memContent->toPlainText());
  const int marge = 2 * (memContent->document()->documentMargin() + memContent->frameWidth()) + 4;
  // Turns the height in pixels into a line count. With a line spacing of 16, a text 400 high gives
  // 25, cut to 20, so the memo becomes 320 plus marge high; a single line still gets the height of
  // three. The inner max keeps a line spacing of zero from being a divisor.
  const int regels = std::clamp(tekst.height() / std::max(maat.lineSpacing(), 1), 1, 20);
  memContent->setFixedSize(std::max(tekst.width(), maat.averageCharWidth() * 40) + marge,
                           std::max(regels, 3) * maat.lineSpacing() + marge);
  adjustSize();
}

// The order matters: adjustSize in PasGrootteAan counts only visible widgets and their current
// texts, so FormShow goes first, and the window is placed once its size is known.
void TdlgQuestion::showEvent(QShowEvent* event) {
  FormShow();
  PasGrootteAan();
  PlaatsVenster(this, parentWidget());
  QDialog::showEvent(event);
}

void TdlgQuestion::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

// Ticking an "always" box blocks the button that contradicts it: with kAltijdJa ticked butNo is
// disabled and butYes stays enabled. Unticking enables both again, and with kOnthoudAntwoord
// neither is ever blocked.
void TdlgQuestion::chkRememberAnswerClick() {
  const bool ticked = chkRememberAnswer->isChecked();
  butYes->setEnabled(!(ticked && onthoudModus == kAltijdNee));
  butNo->setEnabled(!(ticked && onthoudModus == kAltijdJa));
}

// Moves the focus from the read-only text back to a button that can be pressed. butYes is hidden
// for information and errors and may be disabled by the remember box; butNo takes over then.
void TdlgQuestion::memContentClick() {
  if (butYes->isEnabled() && butYes->isVisible()) {
    butYes->setFocus();
  } else {
    butNo->setFocus();
  }
}

bool TdlgQuestion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memContent->viewport() && event->type() == QEvent::MouseButtonRelease) {
    memContentClick();
  }
  // The release is not swallowed, so the editor still handles it and text can be selected with the
  // mouse.
  return QDialog::eventFilter(watched, event);
}

VraagAntwoord ToonVraagDialoog(const VraagVerzoek& verzoek) {
  if (QThread::currentThread() != qApp->thread()) {
    // A dialog cannot be shown off the main thread; keep the text at least.
    WriteLog(verzoek.caption + ": " + verzoek.tekst);
    return VraagAntwoord{};
  }
  // The cast is not checked at run time: owner has to be null or really point to a QWidget.
  TdlgQuestion dialoog(static_cast<QWidget*>(verzoek.owner));
  dialoog.soort = static_cast<int32_t>(verzoek.soort);
  dialoog.onthoudModus = verzoek.onthoud_modus;
  dialoog.focusNee = verzoek.focus_nee;
  dialoog.annuleren = verzoek.annuleren;
  dialoog.escapeTerug = verzoek.escape_terug;
  dialoog.setWindowTitle(Cp1252ToQString(verzoek.caption));
  // A letter the question names is shown as itself.
  dialoog.memContent->setPlainText(verzoek.tekst_getoond.empty()
                                       ? Cp1252ToQString(verzoek.tekst)
                                       : QString::fromStdU16String(verzoek.tekst_getoond));
  VraagAntwoord antwoord;
  antwoord.modal_result = dialoog.exec();
  // After exec the dialog is hidden, so isVisible would be false for each child. isVisibleTo asks
  // whether the box would show if the dialog did, so a box that was not offered yields false.
  antwoord.onthouden =
      dialoog.chkRememberAnswer->isVisibleTo(&dialoog) && dialoog.chkRememberAnswer->isChecked();
  return antwoord;
}
