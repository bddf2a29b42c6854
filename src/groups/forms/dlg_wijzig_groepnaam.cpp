/*
 * Edits a group's name and conditions, with GroepEigenschappen holding the data and deciding what
 * is allowed. The grid stores no texts but asks regels_ for each cell, so an edit goes to regels_
 * first and UpdateKnoppen then brings rows and buttons in line. Adding or changing opens a nested
 * dialog whose result is taken over only when it is accepted. OK stores through regels_, and the
 * dialog's result tells the caller whether the group must be evaluated again. While the window is
 * active, an idle handler follows the mouse to show a condition as a hint.
 */
#include "groups/forms/dlg_wijzig_groepnaam.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/exception.h"
#include "app/forms/frm_hint.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "frames/personenlijst_hint.h"
#include "groups/forms/dlg_groep_selectie.h"
#include "groups/forms/dlg_selectie.h"
#include "groups/forms/groep_dialoog.h"
#include "groups/groep_eigenschappen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/tekst_veld.h"

namespace {

PersonenlijstHintStaat& GroepnaamHintStaat() {
  // Made at first use and kept until the program ends, so successive dialogs share one hover
  // state.
  static PersonenlijstHintStaat staat;
  return staat;
}

QLabel* VetLabel(const char* tekst, const char* naam, QWidget* ouder) {
  auto* l = new QLabel(QString::fromLatin1(tekst), ouder);
  l->setObjectName(QString::fromLatin1(naam));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QPushButton* Knop(const char* tekst, const char* naam, QWidget* ouder) {
  auto* b = new QPushButton(QString::fromLatin1(tekst), ouder);
  b->setObjectName(QString::fromLatin1(naam));
  // An auto-default button would take over Enter as soon as it has the focus; with this off, Enter
  // stays with OK.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TDlgWijzigGroepnaam::TDlgWijzigGroepnaam(QWidget* owner, std::vector<Conditie>& condities,
                                         const GROEP* groep, Stamboom* boom)
    : QDialog(owner),
      boom_(boom),
      regels_(std::make_unique<GroepEigenschappen>(boom, condities, groep)) {
  setObjectName(QStringLiteral("DlgWijzigGroepnaam"));
  setWindowTitle(QStringLiteral("Groepeigenschappen"));
  SetHelpContext(this, kHelpContext);
  auto* lagen = new QVBoxLayout(this);
  LblGroep = VetLabel("Groepnaam", "LblGroep", this);
  EdtNaam = new QLineEdit(this);
  EdtNaam->setObjectName(QStringLiteral("EdtNaam"));
  Label1 = VetLabel("Selectie", "Label1", this);
  GrdConditie = new HtmlGrid(this);
  GrdConditie->setObjectName(QStringLiteral("GrdConditie"));
  GrdConditie->SetColCount(1);
  GrdConditie->SetFixedRows(0);
  // The font's height plus 6, but at least 21: a height of 14 gives 21, a height of 20 gives 26.
  // changeEvent repeats this sum when the font changes.
  GrdConditie->SetDefaultRowHeight(std::max(21, QFontMetrics(font()).height() + 6));
  GrdConditie->SetSelectieModus(HtmlGrid::SelectieModus::Enkel);
  // A long rule wraps onto more lines rather than lose its value.
  GrdConditie->SetCellWordWrap(true);
  GrdConditie->SetRowsFitted(true);
  // The text is fetched when the grid asks for it, so after a change a new row count and a repaint
  // are enough.
  GrdConditie->SetCelTekstBron(
      [this](int col, int row) { return col == 0 ? regels_->CelTekst(row) : std::string(); });
  GrdConditie->OnDblClick = [this](int, int row) { WijzigConditie(row); };
  // Room for a condition line and a few rows, in the window's own font.
  const QFontMetrics maat(font());
  GrdConditie->setMinimumSize(maat.averageCharWidth() * 50, maat.height() * 6);
  lagen->addWidget(LblGroep);
  lagen->addWidget(EdtNaam);
  lagen->addWidget(Label1);
  auto* midden = new QHBoxLayout;
  midden->addWidget(GrdConditie, 1);
  auto* knoppen = new QVBoxLayout;
  ButToevoegen = Knop("Toevoegen", "ButToevoegen", this);
  ButWijzigen = Knop("Wijzigen", "ButWijzigen", this);
  ButVerwijderen = Knop("Verwijderen", "ButVerwijderen", this);
  for (QPushButton* b : {ButToevoegen, ButWijzigen, ButVerwijderen}) knoppen->addWidget(b);
  knoppen->addStretch(1);
  midden->addLayout(knoppen);
  lagen->addLayout(midden, 1);
  auto* onder = new QHBoxLayout;
  onder->addStretch(1);
  ButOK = Knop("OK", "ButOK", this);
  ButOK->setDefault(true);
  ButAnnuleer = Knop("Annuleer", "ButAnnuleer", this);
  onder->addWidget(ButOK);
  onder->addWidget(ButAnnuleer);
  lagen->addLayout(onder);
  connect(ButToevoegen, &QPushButton::clicked, this, [this] { ButToevoegenClick(); });
  connect(ButWijzigen, &QPushButton::clicked, this, [this] { ButWijzigenClick(); });
  connect(ButVerwijderen, &QPushButton::clicked, this, [this] { ButVerwijderenClick(); });
  connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
  connect(ButAnnuleer, &QPushButton::clicked, this, &QDialog::reject);
  // For a new group the field stays empty here; showEvent fills in a proposal after the first
  // rule.
  if (!regels_->Nieuw()) EdtNaam->setText(Cp1252ToQString(regels_->Naam()));
  UpdateKnoppen();
}

TDlgWijzigGroepnaam::~TDlgWijzigGroepnaam() {
  // The idle handler and the hint's callback both hold this pointer, so neither may outlive the
  // dialog.
  IdleScheduler::Instance().Remove(this);
  if (FrmHint != nullptr && FrmHint->isVisible()) FrmHint->hide();
}

const GROEP& TDlgWijzigGroepnaam::GroepRecord() const { return regels_->Record(); }

void TDlgWijzigGroepnaam::UpdateKnoppen() {
  // The row count goes first, so that the repaint covers the rows as they are after the edit.
  // ButWijzigen is not set here; WijzigConditie itself ignores a row without a condition.
  GrdConditie->SetRowCount(regels_->Rijen());
  GrdConditie->Repaint();
  ButOK->setEnabled(regels_->OkAan());
  ButToevoegen->setEnabled(regels_->ToevoegenAan());
  ButVerwijderen->setEnabled(regels_->VerwijderenAan());
}

void TDlgWijzigGroepnaam::showEvent(QShowEvent* event) {
  TranslateControl(this);
  // Follows the real width of the viewport: 300 pixels give a column of 295, and below 45 the
  // column stays at 40.
  GrdConditie->SetColWidth(0, std::max(40, GrdConditie->viewport()->width() - 5));
  QDialog::showEvent(event);
  // A show event can come more than once, but the first rule of a new group is asked for once
  // only.
  if (getoond_) return;
  getoond_ = true;
  if (regels_->Nieuw()) {
    // A new group starts with its first rule; the name comes after it.
    QTimer::singleShot(0, this, [this] {
      ButToevoegenClick();
      // Asked after the rule dialog has closed, whether it was accepted or cancelled, and selected
      // so that typing replaces it.
      EdtNaam->setText(Cp1252ToQString(regels_->VoorgesteldeNaam()));
      EdtNaam->selectAll();
      EdtNaam->setFocus();
    });
  }
}

void TDlgWijzigGroepnaam::ButToevoegenClick() {
  // Checked again here because showEvent calls this method directly, without the button's enabled
  // state in between.
  if (!regels_->ToevoegenAan()) return;
  TDlgSelectie dialoog(this, regels_->LaatsteCriterium(), boom_);
  dialoog.RegelWordtBewaard = true;
  if (ToonGroepDialoog(dialoog) == QDialog::Accepted) regels_->VoegRegelToe(dialoog.Criterium());
  UpdateKnoppen();
}

void TDlgWijzigGroepnaam::ButWijzigenClick() { WijzigConditie(GrdConditie->CurrentRow()); }

void TDlgWijzigGroepnaam::WijzigConditie(int rij) {
  // Null when the row holds no condition, which makes a double click or the Wijzigen button
  // harmless there.
  const Conditie* c = regels_->ConditieVan(rij);
  if (c == nullptr) return;
  if (regels_->IsRegel(rij)) {
    // A rule starts from its own criterion; a relatives condition, in the other branch, starts
    // from its choice and shows its reference person in the title.
    TDlgSelectie dialoog(this, c->criterium, boom_);
    dialoog.RegelWordtBewaard = true;
    if (ToonGroepDialoog(dialoog) == QDialog::Accepted) {
      regels_->WijzigRegel(rij, dialoog.Criterium());
    }
  } else {
    TDlgGroepSelectie dialoog(this, boom_, c->keuze);
    dialoog.setWindowTitle(Cp1252ToQString(
        boom_->GetPersoonSamenvatting(boom_->Personen().GetPersoon(c->referencePersonId), false)));
    if (ToonGroepDialoog(dialoog) == QDialog::Accepted) {
      regels_->WijzigVerwanten(rij, dialoog.GetVerwantenKeuze().keuze);
    }
  }
  UpdateKnoppen();
}

void TDlgWijzigGroepnaam::ButVerwijderenClick() {
  if (!ShowVraag(TranslateTekst("Selectieregel verwijderen?"), this)) return;
  // The grid is refreshed only when a condition was really removed.
  if (regels_->Verwijder(GrdConditie->CurrentRow())) UpdateKnoppen();
}

void TDlgWijzigGroepnaam::ButOKClick() {
  // A name that the text field check refuses keeps the dialog open, and nothing is stored.
  if (!regels_->OkAan() || !TekstVeldBewaarbaar(EdtNaam)) return;
  bool evalueren = false;
  try {
    // Runs before the dialog closes, because its result picks the dialog's own: true ends as
    // accepted, false as rejected although the name was stored.
    evalueren = regels_->Bewaar(QStringToCp1252(EdtNaam->text()));
  } catch (const Exception& e) {
    // Nothing was stored: the dialog stays with its edits for another try.
    ShowFout(e.Message(), this);
    return;
  }
  // Only the name changed: the caller need not evaluate the group again.
  done(evalueren ? QDialog::Accepted : QDialog::Rejected);
}

bool TDlgWijzigGroepnaam::IdleHandler() {
  const QPoint punt = QCursor::pos();
  const Qt::KeyboardModifiers toetsen = QGuiApplication::queryKeyboardModifiers();
  const QPoint lokaal = GrdConditie->viewport()->mapFromGlobal(punt);
  int col = 0, row = -1;
  // widgetAt rules out a grid covered by another window. CellAt fills col and row only when that
  // test holds, and a row without a condition does not count as hovered.
  const bool over = QApplication::widgetAt(punt) == GrdConditie->viewport() &&
                    GrdConditie->CellAt(lokaal, col, row) && regels_->ConditieVan(row) != nullptr;
  const bool zichtbaar = FrmHint != nullptr && FrmHint->isVisible();
  // The step function compares this moment with the shared state and answers with one action, so
  // calling it again and again with a still mouse is normal use.
  switch (PersonenlijstHintStap(GroepnaamHintStaat(), (toetsen & Qt::ControlModifier) != 0, false,
                                {punt.x(), punt.y()}, over, false)) {
    case HintActie::kToon:
    case HintActie::kToonVast:
      if (FrmHint != nullptr) {
        FrmHint->ShowAt(
            punt.x() + 10, punt.y() + 10, [this] { return IdleHandler(); },
            regels_->HintTekst(row));
      }
      break;
    case HintActie::kVerberg:
      if (zichtbaar) FrmHint->hide();
      break;
    case HintActie::kNiets:
      break;
  }
  return false;
}

void TDlgWijzigGroepnaam::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    GrdConditie->SetDefaultRowHeight(std::max(21, QFontMetrics(font()).height() + 6));
  }
  if (event->type() == QEvent::ActivationChange) {
    // Opening a nested dialog takes the activation away, so the hover step pauses there and
    // returns with the window.
    if (isActiveWindow()) {
      IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
    } else {
      IdleScheduler::Instance().Remove(this);
    }
  }
  QDialog::changeEvent(event);
}

void TDlgWijzigGroepnaam::keyPressEvent(QKeyEvent* event) {
  // F1 ends here and does not reach QDialog.
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}
