/*
 * Lets the user edit one text in a memo and ends with Accepted or Rejected. The caller fills the
 * public label and memo before exec and reads the memo afterwards. Cancelling does not restore the
 * text, so the memo counts only after Accepted. Keys pressed in the memo pass through eventFilter
 * to FormKeyDown first, and those it does not use go on to the memo.
 */
#include "mainwin/forms/dlg_tekst_edit.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/form_translator.h"
#include "ui/memo_veld.h"

TDlgTekstEdit* DlgTekstEdit = nullptr;

TDlgTekstEdit::TDlgTekstEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgTekstEdit"));

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::StyledPanel);
  lblTekst = new QLabel(Bevel1);
  lblTekst->setObjectName(QStringLiteral("lblTekst"));
  QFont vet = lblTekst->font();
  vet.setBold(true);
  lblTekst->setFont(vet);
  SetControlTag(lblTekst, 1);  // the caller's text
  edtTekst = new MemoVeld(Bevel1);
  edtTekst->setObjectName(QStringLiteral("edtTekst"));
  edtTekst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edtTekst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetControlTag(edtTekst, 1);  // the user's text is never translated
  edtTekst->installEventFilter(this);
  auto* binnen = new QVBoxLayout(Bevel1);
  binnen->addWidget(lblTekst);
  binnen->addWidget(edtTekst, 1);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  // Off for both buttons, so the focus does not move the default away from OK.
  Button1->setAutoDefault(false);
  Button2 = new QPushButton(QStringLiteral("Annuleer"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  knoppen->addWidget(Button1);
  knoppen->addWidget(Button2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Bevel1, 1);
  layout->addLayout(knoppen);
  // About 475 by 402 at the usual font, larger with a larger one.
  const QFontMetrics m = fontMetrics();
  // With an average character of 7 pixels and a line of 16 this gives 476 by 400.
  resize(m.averageCharWidth() * 68, m.height() * 25);
}

// Enter without Ctrl returns false and so reaches the memo as a new line. Both the main Enter key
// and the one on the keypad are accepted.
bool TDlgTekstEdit::FormKeyDown(QKeyEvent* event) {
  const int toets = event->key();
  if (toets == Qt::Key_Escape) {
    done(QDialog::Rejected);
    return true;
  }
  if ((toets == Qt::Key_Return || toets == Qt::Key_Enter) &&
      event->modifiers().testFlag(Qt::ControlModifier)) {
    done(QDialog::Accepted);
    return true;
  }
  return false;
}

bool TDlgTekstEdit::eventFilter(QObject* watched, QEvent* event) {
  // The form sees the keys before the memo.
  if (watched == edtTekst && event->type() == QEvent::KeyPress &&
      FormKeyDown(static_cast<QKeyEvent*>(event))) {
    // The key has closed the dialog, so the memo must not also insert it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TDlgTekstEdit::showEvent(QShowEvent* event) {
  TranslateControl(this);
  QDialog::showEvent(event);
}

// Puts the source texts back, so that the next show translates from them and not from a
// translation.
void TDlgTekstEdit::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
