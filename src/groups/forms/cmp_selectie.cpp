/*
 * Keeps a set of Qt controls and a SelectieEditor in step. A choice or typed text goes into
 * editor_ first, and Toon then refills the controls from it, so the editor and not the widgets
 * holds the rule that GetCriterium returns. The two check boxes write to the editor without a Toon
 * after it. The OK button lies outside this frame, but the same Toon switches it on and off.
 */
#include "groups/forms/cmp_selectie.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/form_translator.h"

namespace {

constexpr int kWaardeMaxTekens = 63;

// An index of -1 leaves the list with no item chosen.
void Vul(QComboBox* lijst, const std::vector<std::string>& labels, int index) {
  lijst->clear();
  for (const std::string& label : labels) lijst->addItem(Cp1252ToQString(label));
  lijst->setCurrentIndex(index);
}

}  // namespace

TcmpSelectie::TcmpSelectie(QWidget* owner, QAbstractButton* okKnop, Stamboom* boom)
    : QWidget(owner), okKnop_(okKnop), boom_(boom) {
  setObjectName(QStringLiteral("cmpSelectie"));
  auto* laag = new QVBoxLayout(this);
  laag->setContentsMargins(0, 0, 0, 0);
  CmbParent = new QComboBox(this);
  CmbParent->setObjectName(QStringLiteral("CmbParent"));
  CmbToken = new QComboBox(this);
  CmbToken->setObjectName(QStringLiteral("CmbToken"));
  CmbConditie = new QComboBox(this);
  CmbConditie->setObjectName(QStringLiteral("CmbConditie"));
  TxtWaarde = new QLineEdit(this);
  TxtWaarde->setObjectName(QStringLiteral("TxtWaarde"));
  TxtWaarde->setMaxLength(kWaardeMaxTekens);
  ChkCase = new QCheckBox(this);
  ChkCase->setObjectName(QStringLiteral("ChkCase"));
  ChkWord = new QCheckBox(this);
  ChkWord->setObjectName(QStringLiteral("ChkWord"));
  for (QComboBox* lijst : {CmbParent, CmbToken, CmbConditie}) {
    lijst->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    laag->addWidget(lijst);
  }
  laag->addWidget(TxtWaarde);
  auto* vinkjes = new QVBoxLayout;
  vinkjes->setContentsMargins(8, 0, 0, 0);
  vinkjes->addWidget(ChkCase);
  vinkjes->addWidget(ChkWord);
  laag->addLayout(vinkjes);
  laag->addStretch(1);

  // activated comes from a choice by the user and not from setCurrentIndex, so the refill in Toon
  // does not lead back into these handlers.
  connect(CmbParent, qOverload<int>(&QComboBox::activated), this, &TcmpSelectie::CmbParentChange);
  connect(CmbToken, qOverload<int>(&QComboBox::activated), this, &TcmpSelectie::CmbTokenChange);
  connect(CmbConditie, qOverload<int>(&QComboBox::activated), this,
          &TcmpSelectie::CmbConditieChange);
  connect(TxtWaarde, &QLineEdit::textEdited, this, &TcmpSelectie::TxtWaardeChange);
  // toggled, unlike activated and textEdited, also fires for a change made in code; the blockers
  // in Toon keep its setChecked calls from writing back to the editor.
  connect(ChkCase, &QCheckBox::toggled, this,
          [this](bool aan) { editor_.SetHoofdlettergevoelig(aan); });
  connect(ChkWord, &QCheckBox::toggled, this, [this](bool aan) { editor_.SetHeleWoorden(aan); });
  Toon();
}

void TcmpSelectie::CmbParentChange(int index) {
  editor_.KiesParent(index);
  Toon();
}

void TcmpSelectie::CmbTokenChange(int index) {
  editor_.KiesToken(index);
  Toon();
}

void TcmpSelectie::CmbConditieChange(int index) {
  editor_.KiesConditie(index);
  Toon();
}

void TcmpSelectie::TxtWaardeChange(const QString& tekst) {
  editor_.SetWaarde(QStringToCp1252(tekst));
  Toon();
}

void TcmpSelectie::SetCriterium(const SelectieCriterium& regel) {
  editor_.SetCriterium(regel);
  Toon();
}

std::optional<SelectieCriterium> TcmpSelectie::GetCriterium() const {
  return editor_.GetCriterium();
}

void TcmpSelectie::Toon() {
  const QSignalBlocker b1(CmbParent), b2(CmbToken), b3(CmbConditie), b4(TxtWaarde), b5(ChkCase),
      b6(ChkWord);
  // Dutch labels in, translated on the way out: the lists never hold a
  // translated label that could be translated twice.
  Vul(CmbParent, editor_.ParentLabels(), editor_.ParentIndex());
  Vul(CmbToken, editor_.TokenLabels(), editor_.TokenIndex());
  Vul(CmbConditie, editor_.ConditieLabels(), editor_.ConditieIndex());
  // Typed letters the tree cannot hold stay in the field until OK, which
  // asks about them where the rule is stored.
  if (QStringToCp1252(TxtWaarde->text()) != editor_.Waarde()) {
    // setText puts the cursor at the end, so the field is left alone while both sides agree in
    // cp1252, as they normally do during typing.
    TxtWaarde->setText(Cp1252ToQString(editor_.Waarde()));
  }
  // Dutch again at each pass, like the lists, because TranslateControl below works on what the
  // controls then show.
  ChkCase->setText(QStringLiteral("Hoofdlettergevoelig"));
  ChkWord->setText(QStringLiteral("Hele woorden"));
  ChkCase->setChecked(editor_.Hoofdlettergevoelig());
  ChkWord->setChecked(editor_.HeleWoorden());
  TxtWaarde->setVisible(editor_.WaardeZichtbaar());
  ChkCase->setVisible(editor_.CaseZichtbaar());
  ChkWord->setVisible(editor_.WordZichtbaar());
  // The button is not owned here: one that was passed in must live as long as rules are still
  // shown.
  if (okKnop_) okKnop_->setEnabled(editor_.OkToegestaan());
  TranslateControl(this);
}
