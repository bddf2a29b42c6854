/*
 * Wraps the rule editor frame in a dialog and hands the edited rule back through criterium_. The
 * constructor loads the opening rule into the frame, which from then on holds the edits and
 * switches the OK button. criterium_ changes only when OK gets a rule from the frame, so after
 * "Annuleer" it is still the opening rule.
 */
#include "groups/forms/dlg_selectie.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "groups/forms/cmp_selectie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/tekst_veld.h"

namespace {
constexpr int32_t kAlleGegevens = -980;
}  // namespace

TDlgSelectie::TDlgSelectie(QWidget* owner, const SelectieCriterium& regel, Stamboom* boom)
    : QDialog(owner), criterium_(regel) {
  setObjectName(QStringLiteral("DlgSelectie"));
  setWindowTitle(QStringLiteral("Selectieregel"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  SetHelpContext(this, kHelpContext);

  auto* laag = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Selecteer de personen waarvoor geldt dat:"), this);
  QFont vet = Label1->font();
  vet.setBold(true);
  Label1->setFont(vet);
  laag->addWidget(Label1);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::StyledPanel);
  auto* paneel = new QVBoxLayout(bevel);

  // The buttons are made before the frame, whose constructor already enables or disables ButOK.
  ButOK = new QPushButton(QStringLiteral("OK"), this);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButOK->setDefault(true);
  ButAnnuleer = new QPushButton(QStringLiteral("Annuleer"), this);
  ButAnnuleer->setObjectName(QStringLiteral("ButAnnuleer"));

  cmpSelectie = new TcmpSelectie(bevel, ButOK, boom);
  paneel->addWidget(cmpSelectie);
  laag->addWidget(bevel, 1);

  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  knoppen->addWidget(ButOK);
  knoppen->addWidget(ButAnnuleer);
  laag->addLayout(knoppen);

  connect(ButOK, &QPushButton::clicked, this, &TDlgSelectie::ButOKClick);
  connect(ButAnnuleer, &QPushButton::clicked, this, &QDialog::reject);
  cmpSelectie->SetCriterium(criterium_);
}

// Done here while the child widgets still exist; QWidget's own destructor deletes them afterwards.
TDlgSelectie::~TDlgSelectie() { TranslateControlBack(this); }

// A refused text returns before the rule is read, leaving the dialog open and criterium_ as it
// was.
void TDlgSelectie::ButOKClick() {
  // isHidden tells whether the frame itself hid the box for this rule, whatever the state of the
  // windows around it.
  if (RegelWordtBewaard && !cmpSelectie->TxtWaarde->isHidden() &&
      !TekstVeldBewaarbaar(cmpSelectie->TxtWaarde)) {
    return;
  }
  // OK is enabled only for a rule the frame can deliver.
  if (const auto regel = cmpSelectie->GetCriterium()) {
    // Stored before accept, so that whoever reacts to the closing already reads the new rule.
    criterium_ = *regel;
    accept();
  }
}

void TDlgSelectie::showEvent(QShowEvent* event) {
  TranslateControl(this);
  QDialog::showEvent(event);
  // For "Alle gegevens" the search text can be typed at once.
  if (criterium_.rubriek == kAlleGegevens && !cmpSelectie->TxtWaarde->isHidden() &&
      cmpSelectie->TxtWaarde->isEnabled()) {
    cmpSelectie->TxtWaarde->setFocus();
  } else {
    cmpSelectie->CmbParent->setFocus();
  }
}

void TDlgSelectie::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}
