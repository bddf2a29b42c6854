/*
 * Asks whether the privacy filter is to be obeyed and turns the answer into a PrivacyKeuze.
 * Execute puts the current year limits and the message in the window, runs it modally and
 * translates its result code. The same window serves again and again, so whatever the last
 * question left behind is set anew: the texts in Execute, the focus and the default button in
 * showEvent. The settings can be changed while the question is open, after which the year limits
 * are read again.
 */
#include "mainwin/forms/dlg_privacyfilter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/translate.h"
#include "frames/rapport_privacy.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"

TDlgPrivacyfilter* DlgPrivacyfilter = nullptr;

namespace {
// The dialog's result for "Nee"; Rejected is what Escape and the close give.
constexpr int kNee = 2;
}  // namespace

TDlgPrivacyfilter::TDlgPrivacyfilter(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgPrivacyfilter"));
  setWindowTitle(QStringLiteral("Privacyfilter"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* lagen = new QHBoxLayout(this);
  lagen->setContentsMargins(16, 16, 16, 16);
  lagen->setSpacing(16);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
  Image1->setAlignment(Qt::AlignTop);
  lagen->addWidget(Image1, 0, Qt::AlignTop);
  auto* rechts = new QVBoxLayout;
  lagen->addLayout(rechts, 1);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setFrameShape(QFrame::NoFrame);
  // The message cannot take the focus, so Tab goes round the buttons only and keys do not end up
  // in the text.
  Memo->setFocusPolicy(Qt::NoFocus);
  QPalette pal = Memo->palette();
  // The text area takes the colour of a button instead of that of an input field, so the message
  // does not look like something to fill in.
  pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
  Memo->setPalette(pal);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setMinimumWidth(441);
  // Room for four lines of the message.
  Memo->setFixedHeight(Memo->fontMetrics().lineSpacing() * 4 + 2 * Memo->frameWidth() + 8);
  rechts->addWidget(Memo);
  Label54 = new QLabel(QStringLiteral("Publiceer een persoon:"), this);
  Label54->setObjectName(QStringLiteral("Label54"));
  QFont vet = Label54->font();
  vet.setBold(true);
  Label54->setFont(vet);
  rechts->addWidget(Label54);
  // The loop goes over the addresses of the members, so that it fills the members themselves;
  // their order here is their order on the screen.
  for (QLabel** lbl : {&LblGeboorte, &LblRelatie, &LblOverlijden}) {
    *lbl = new QLabel(this);
    rechts->addWidget(*lbl);
  }
  LblGeboorte->setObjectName(QStringLiteral("LblGeboorte"));
  LblRelatie->setObjectName(QStringLiteral("LblRelatie"));
  LblOverlijden->setObjectName(QStringLiteral("LblOverlijden"));
  rechts->addSpacing(8);
  auto* knoppen = new QHBoxLayout;
  ButInstellingen = new QPushButton(QStringLiteral("Instellingen"), this);
  ButInstellingen->setObjectName(QStringLiteral("ButInstellingen"));
  BtnJa = new QPushButton(QStringLiteral("Ja"), this);
  BtnJa->setObjectName(QStringLiteral("BtnJa"));
  BtnJa->setDefault(true);
  BtnNee = new QPushButton(QStringLiteral("Nee"), this);
  BtnNee->setObjectName(QStringLiteral("BtnNee"));
  knoppen->addWidget(ButInstellingen);
  knoppen->addStretch(1);
  knoppen->addWidget(BtnJa);
  knoppen->addWidget(BtnNee);
  rechts->addLayout(knoppen);
  connect(BtnJa, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  // kNee differs from Accepted (1) and Rejected (0), so Execute can tell a "Nee" from a dialog
  // that was closed without an answer.
  connect(BtnNee, &QPushButton::clicked, this, [this] { done(kNee); });
  connect(ButInstellingen, &QPushButton::clicked, this, [this] { ButInstellingenClick(); });
  // The question comes while the user types; Escape publishes nothing.
  new ToetsWacht(this, ToetsWacht::Escape::Direct);
}

// Reads the preferences at the moment of the call and keeps no copy. It must therefore run again
// after each change of the settings, as Execute and ButInstellingenClick make it do.
void TDlgPrivacyfilter::VulJaren() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const PrivacyJarenTeksten t = PrivacyJarenTekst(v.PrivacyJaren[0], v.PrivacyJaren[1],
                                                  v.PrivacyJaren[2], v.PrivacyAlleVoorwaarden != 0);
  LblGeboorte->setText(Cp1252ToQString(t.geboorte));
  LblRelatie->setText(Cp1252ToQString(t.relatie));
  LblOverlijden->setText(Cp1252ToQString(t.overlijden));
}

PrivacyKeuze TDlgPrivacyfilter::Execute(const std::string& bericht) {
  // The limits may have changed since the previous question, so the labels are filled before each
  // show.
  VulJaren();
  Memo->setPlainText(Cp1252ToQString(TranslateTekst(bericht)));
  switch (exec()) {
    case QDialog::Accepted:
      return PrivacyKeuze::MetFilter;
    case kNee:
      return PrivacyKeuze::ZonderFilter;
    // Any result other than the two buttons ends here, so closing the window never counts as
    // consent to publish.
    default:
      return PrivacyKeuze::Gestopt;
  }
}

// Leaves the question open: the user still has to answer it after the settings close. The function
// is tested before the call, because calling an empty std::function throws. The labels are
// refreshed only when it returns true.
void TDlgPrivacyfilter::ButInstellingenClick() {
  // The settings file is written later with the rest of the settings.
  if (ToonInstellingen && ToonInstellingen()) VulJaren();
}

void TDlgPrivacyfilter::showEvent(QShowEvent* event) {
  // The dialog is shown again for each command: a click on "Nee" last time
  // left the focus, and with it Return, there.
  BtnJa->setDefault(true);
  // The default button alone is not enough: in a dialog a push button that has the focus takes
  // over Return from the default one. Focus and default therefore go to "Ja" together.
  BtnJa->setFocus(Qt::OtherFocusReason);
  TranslateControl(this);
  QDialog::showEvent(event);
}

void TDlgPrivacyfilter::hideEvent(QHideEvent* event) {
  // Turns back the translation made in showEvent, which is done anew each time this one instance
  // is shown.
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
