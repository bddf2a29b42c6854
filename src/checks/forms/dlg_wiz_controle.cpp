/*
 * Shows the wizard's three pages and performs the check when the last one is reached. User input
 * goes from the widgets into regels_ through LeesVakken, the rules decide, and Toon puts the
 * outcome back on the buttons, boxes and page; ZetVakken carries flags the other way when options
 * are loaded. The check runs inside TabStap4Show on the main thread, and handling events in
 * between keeps the buttons alive. The flag bezig_ links the two: it is set for the run, and
 * clearing it from a button or a close asks the run to stop. Findings are handed to a separate
 * TfrmControle window, after which the dialog closes.
 */
#include "checks/forms/dlg_wiz_controle.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "app/user_interface.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "checks/controle_run.h"
#include "checks/forms/frm_controle.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"

TdlgWizControle* dlgWizControle = nullptr;
std::function<void(TfrmControle&)> TdlgWizControle::VensterGemaakt;

namespace {

constexpr int kHelpStap1 = 11513000;
constexpr int kHelpStap2 = 11513100;

// The run's progress on the page's bar; the stop is "Annuleer".
class WizardVoortgang final : public Voortgang {
 public:
  // bezig is kept by reference and not copied, so a change made by ButOKClick or reject during the
  // run is seen at the next call of Gestopt. Both referenced objects must outlive this one.
  WizardVoortgang(QProgressBar& balk, const bool& bezig) : balk_(balk), bezig_(bezig) {}
  // A QProgressBar whose minimum and maximum are both 0 shows a busy animation instead of
  // progress, hence at least 1.
  void SetMax(int max) override { balk_.setMaximum(std::max(max, 1)); }
  void SetPos(int pos) override { balk_.setValue(pos); }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override {
    // The run occupies the main thread, so without this call a click on "Annuleer" would not be
    // delivered until the run was over. Events are handled first, so that a stop clicked just now
    // counts in this same answer.
    QApplication::processEvents();
    return !bezig_;
  }

 private:
  QProgressBar& balk_;
  const bool& bezig_;
};

QLabel* Kop(const char* tekst, QWidget* ouder) {
  auto* label = new QLabel(QString::fromLatin1(tekst), ouder);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

// Builds all widgets first and then fills them from the defaults in regels_; ZetVakken and Toon
// touch nearly every widget, so they can come only at the end. The pages are added to PageControl
// in the order of the page numbers in ControleWizard, which makes TabStap4 index 2. Changing that
// order would show the wrong page.
TdlgWizControle::TdlgWizControle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgWizControle"));
  setWindowTitle(QStringLiteral("Controleren gegevens"));
  SetHelpContext(this, kHelpStap1);
  auto* laag = new QVBoxLayout(this);
  PageControl = new QStackedWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  laag->addWidget(PageControl);

  const auto vak = [this](const char* naam, const char* tekst, QWidget* ouder) {
    auto* v = new QCheckBox(QString::fromLatin1(tekst), ouder);
    v->setObjectName(QString::fromLatin1(naam));
    // The filter lets eventFilter see a Shift-click before the box itself handles it.
    v->installEventFilter(this);
    // The clicked signal comes from the user and not from setChecked, so filling the boxes in code
    // does not run VakGeklikt for each one.
    connect(v, &QCheckBox::clicked, this, [this, v] { VakGeklikt(v); });
    return v;
  };

  // Page 1: what to check.
  TabStap1 = new QWidget(PageControl);
  TabStap1->setObjectName(QStringLiteral("TabStap1"));
  SetHelpContext(TabStap1, kHelpStap1);
  auto* l1 = new QVBoxLayout(TabStap1);
  l1->addWidget(Kop("Te controleren", TabStap1));
  auto* kolommen = new QGridLayout;
  kolommen->addWidget(new QLabel(QStringLiteral("Stamboom:"), TabStap1), 0, 0);
  kolommen->addWidget(new QLabel(QStringLiteral("Per persoon:"), TabStap1), 0, 1);
  ChkGR = vak("ChkGR", "Personen zonder relatie", TabStap1);
  ChkDubbel = vak("ChkDubbel", "Mogelijke dubbele personen", TabStap1);
  ChkInconsistentie = vak("ChkInconsistentie", "Fouten in database", TabStap1);
  auto* links = new QVBoxLayout;
  for (QCheckBox* v : {ChkGR, ChkDubbel, ChkInconsistentie}) links->addWidget(v);
  links->addStretch();
  ChkLeeftijd = vak("ChkLeeftijd", "Leeftijd", TabStap1);
  ChkGeslacht = vak("ChkGeslacht", "Geslachtsaanduiding", TabStap1);
  ChkLevenloos = vak("ChkLevenloos", "Levenloos", TabStap1);
  ChkData = vak("ChkData", "Logische volgorde data", TabStap1);
  ChkPersoon = vak("ChkPersoon", "Persoon", TabStap1);
  ChkPartner = vak("ChkPartner", "Partner", TabStap1);
  ChkKinderen = vak("ChkKinderen", "Kinderen", TabStap1);
  ChkOuders = vak("ChkOuders", "Ouders", TabStap1);
  ChkFeit = vak("ChkFeit", "Feiten", TabStap1);
  auto* rechts = new QVBoxLayout;
  for (QCheckBox* v : {ChkLeeftijd, ChkGeslacht, ChkLevenloos, ChkData}) rechts->addWidget(v);
  auto* ingesprongen = new QVBoxLayout;
  // The date parts are indented by twice the width of a check mark, which shows that they belong
  // to the box above.
  ingesprongen->setContentsMargins(style()->pixelMetric(QStyle::PM_IndicatorWidth) * 2, 0, 0, 0);
  for (QCheckBox* v : {ChkPersoon, ChkPartner, ChkKinderen, ChkOuders, ChkFeit})
    ingesprongen->addWidget(v);
  rechts->addLayout(ingesprongen);
  kolommen->addLayout(links, 1, 0);
  kolommen->addLayout(rechts, 1, 1);
  l1->addLayout(kolommen);
  ChkUitgesloten =
      vak("ChkUitgesloten", "Controleer ook van controle uitgesloten personen", TabStap1);
  l1->addWidget(ChkUitgesloten);
  ChkVerlorenTeksten = vak("ChkVerlorenTeksten", "Verloren teksten", TabStap1);
  // Hidden, but still read and set with the others, so its flag survives a round trip. Shift-click
  // passes over it because it is not visible.
  ChkVerlorenTeksten->setVisible(false);
  l1->addStretch();
  PageControl->addWidget(TabStap1);

  // Page 2: the action on old persons.
  TabStap2 = new QWidget(PageControl);
  TabStap2->setObjectName(QStringLiteral("TabStap2"));
  SetHelpContext(TabStap2, kHelpStap2);
  auto* l2 = new QVBoxLayout(TabStap2);
  l2->addWidget(Kop("Actie", TabStap2));
  auto* regel = new QHBoxLayout;
  regel->addWidget(
      new QLabel(QStringLiteral("Toon niet-overleden personen die ouder zijn dan"), TabStap2));
  EdtLeeftijd = new QLineEdit(QStringLiteral("100"), TabStap2);
  EdtLeeftijd->setObjectName(QStringLiteral("EdtLeeftijd"));
  // Six characters keep the number well within 32 bits: the largest that can be entered is 999999.
  EdtLeeftijd->setMaxLength(6);
  EdtLeeftijd->setMaximumWidth(
      EdtLeeftijd->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
  // textEdited is sent for typing and not for setText, so ZetVakken does not trigger a read of
  // half-filled widgets.
  connect(EdtLeeftijd, &QLineEdit::textEdited, this, [this] { LeesVakken(); });
  regel->addWidget(EdtLeeftijd);
  regel->addWidget(new QLabel(QStringLiteral("jaar"), TabStap2));
  regel->addStretch();
  l2->addLayout(regel);
  ChkActieOverleden = vak("ChkActieOverleden", "Markeer als overleden", TabStap2);
  l2->addWidget(ChkActieOverleden);
  l2->addStretch();
  PageControl->addWidget(TabStap2);

  // Page 3: the run.
  TabStap4 = new QWidget(PageControl);
  TabStap4->setObjectName(QStringLiteral("TabStap4"));
  SetHelpContext(TabStap4, kHelpStap1);
  auto* l4 = new QVBoxLayout(TabStap4);
  LblBestand = Kop("Controle", TabStap4);
  LblBestand->setObjectName(QStringLiteral("LblBestand"));
  l4->addWidget(LblBestand);
  PB = new QProgressBar(TabStap4);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setRange(0, 100);
  PB->setValue(0);
  l4->addWidget(PB);
  l4->addStretch();
  PageControl->addWidget(TabStap4);

  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  ButVorige = new QPushButton(QStringLiteral("Vorige"), this);
  ButVorige->setObjectName(QStringLiteral("ButVorige"));
  ButVolgende = new QPushButton(QStringLiteral("Volgende"), this);
  ButVolgende->setObjectName(QStringLiteral("ButVolgende"));
  ButOK = new QPushButton(QStringLiteral("Annuleer"), this);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  for (QPushButton* b : {ButVorige, ButVolgende, ButOK}) knoppen->addWidget(b);
  laag->addLayout(knoppen);
  connect(ButVorige, &QPushButton::clicked, this, &TdlgWizControle::ButVorigeClick);
  connect(ButVolgende, &QPushButton::clicked, this, &TdlgWizControle::ButVolgendeClick);
  connect(ButOK, &QPushButton::clicked, this, &TdlgWizControle::ButOKClick);

  ZetVakken();
  Toon();
}

TdlgWizControle::~TdlgWizControle() {
  // When a dialog is destroyed while still visible, the hideEvent of this class is no longer
  // reached, so the entry in the window list is removed here. aangemeld_ tells whether that is
  // still to be done.
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  // The global may already point to another instance, which must keep it.
  if (dlgWizControle == this) dlgWizControle = nullptr;
}

void TdlgWizControle::SetOpties(const ControleOpties& opties) {
  // The rules take the options first, then the boxes follow the rules, and Toon comes last because
  // what is enabled depends on both.
  regels_.SetOpties(opties);
  ZetVakken();
  Toon();
}

void TdlgWizControle::GetOpties(ControleOpties& opties) const { regels_.GetOpties(opties); }

void TdlgWizControle::LeesVakken() {
  // While ZetVakken is busy the widgets hold a mix of old and new values; reading them then would
  // overwrite flags not yet shown.
  if (bijwerken_) return;
  ControleWizardVakken& v = regels_.vakken;
  v.gr = ChkGR->isChecked();
  v.dubbel = ChkDubbel->isChecked();
  v.inconsistentie = ChkInconsistentie->isChecked();
  v.leeftijd = ChkLeeftijd->isChecked();
  v.geslacht = ChkGeslacht->isChecked();
  v.levenloos = ChkLevenloos->isChecked();
  v.data = ChkData->isChecked();
  v.persoon = ChkPersoon->isChecked();
  v.partner = ChkPartner->isChecked();
  v.kinderen = ChkKinderen->isChecked();
  v.ouders = ChkOuders->isChecked();
  v.feit = ChkFeit->isChecked();
  v.uitgesloten = ChkUitgesloten->isChecked();
  v.verlorenTeksten = ChkVerlorenTeksten->isChecked();
  v.actieOverleden = ChkActieOverleden->isChecked();
  // Stored as typed, without a test. Volgende judges the text when the user leaves the age page,
  // so a half-typed number gives no message.
  v.leeftijdTekst = QStringToCp1252(EdtLeeftijd->text());
}

void TdlgWizControle::ZetVakken() {
  bijwerken_ = true;
  const ControleWizardVakken& v = regels_.vakken;
  ChkGR->setChecked(v.gr);
  ChkDubbel->setChecked(v.dubbel);
  ChkInconsistentie->setChecked(v.inconsistentie);
  ChkLeeftijd->setChecked(v.leeftijd);
  ChkGeslacht->setChecked(v.geslacht);
  ChkLevenloos->setChecked(v.levenloos);
  ChkData->setChecked(v.data);
  ChkPersoon->setChecked(v.persoon);
  ChkPartner->setChecked(v.partner);
  ChkKinderen->setChecked(v.kinderen);
  ChkOuders->setChecked(v.ouders);
  ChkFeit->setChecked(v.feit);
  ChkUitgesloten->setChecked(v.uitgesloten);
  ChkVerlorenTeksten->setChecked(v.verlorenTeksten);
  ChkActieOverleden->setChecked(v.actieOverleden);
  EdtLeeftijd->setText(Cp1252ToQString(v.leeftijdTekst));
  bijwerken_ = false;
}

// Brings every state that depends on the rules up to date in one place. It changes nothing in
// regels_, so it can be called after any change, and each handler that alters the rules ends with
// it.
void TdlgWizControle::Toon() {
  // A disabled date box keeps its tick; GetOpties leaves it out as long as the main date box is
  // off.
  for (QCheckBox* v : {ChkPersoon, ChkPartner, ChkKinderen, ChkOuders, ChkFeit})
    v->setEnabled(regels_.vakken.data);
  ChkUitgesloten->setEnabled(regels_.IetsGekozen());
  ButVolgende->setEnabled(regels_.VolgendeAan());
  ButVorige->setEnabled(regels_.VorigeAan());
  const int pagina = regels_.Getoond();
  PageControl->setCurrentIndex(pagina);
  SetHelpContext(this, pagina == 1 ? kHelpStap2 : kHelpStap1);
  // The caption depends on the page, so it is translated here at each change and not just once
  // when the dialog is shown.
  ButOK->setText(Cp1252ToQString(TranslateTekst(regels_.OkIsOK() ? "OK" : "Annuleer")));
  (regels_.OkIsOK() || !regels_.VolgendeAan() ? ButOK : ButVolgende)->setDefault(true);
}

void TdlgWizControle::VakGeklikt(QCheckBox*) {
  // The order matters: LeeftijdGewijzigd reads the age flag that LeesVakken has just stored, and
  // Toon needs the route that results.
  LeesVakken();
  regels_.LeeftijdGewijzigd();
  Toon();
}

bool TdlgWizControle::eventFilter(QObject* watched, QEvent* event) {
  // Shift-click gives every visible box beside the clicked one its state.
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* vak = qobject_cast<QCheckBox*>(watched);
    auto* muis = static_cast<QMouseEvent*>(event);
    // A release outside the box does not toggle it, so in that case the other boxes must stay as
    // they are too.
    if (vak != nullptr && (muis->modifiers() & Qt::ShiftModifier) &&
        vak->rect().contains(muis->position().toPoint())) {
      const bool staat = !vak->isChecked();  // the click toggles it after this event
      // Direct children of the same parent are the boxes of this page alone, so a Shift-click does
      // not reach the other pages.
      for (QCheckBox* ander :
           vak->parentWidget()->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        // setChecked sends no clicked signal. The new states enter the rules when the click on the
        // box itself arrives a moment later and VakGeklikt reads all boxes at once.
        if (ander != vak && ander->isVisible()) ander->setChecked(staat);
      }
    }
  }
  // The event is passed on, since the clicked box still has to toggle.
  return QDialog::eventFilter(watched, event);
}

void TdlgWizControle::ButVolgendeClick() {
  LeesVakken();
  std::string fout;
  // Two kinds of refusal come back: with a message when the age is not a whole number, and without
  // one when there is no next page to go to. Only the first puts the user back in the age field.
  if (!regels_.Volgende(&fout)) {
    if (!fout.empty()) {
      ShowFout(fout, this);
      EdtLeeftijd->setFocus();
      EdtLeeftijd->selectAll();
    }
    return;
  }
  Toon();
  // Toon comes first so that the last page is current before the run takes over the thread. The
  // call returns after the run has ended and the dialog has been accepted.
  if (regels_.Getoond() == 2) TabStap4Show();
}

void TdlgWizControle::ButVorigeClick() {
  // The boxes are read before the move, so what was entered on the page being left is kept.
  LeesVakken();
  regels_.Vorige();
  Toon();
}

void TdlgWizControle::ButOKClick() {
  if (bezig_) {
    bezig_ = false;  // the run stops at its next step and closes the dialog
    return;
  }
  accept();
}

// Performs the check from the boxes as they stand now and ends in accept on every path, with or
// without a result. The local opties start from their defaults and get from GetOpties what the
// boxes stand for.
void TdlgWizControle::TabStap4Show() {
  if (boom_ == nullptr) {
    accept();
    return;
  }
  // repaint draws at once; an ordinary update would wait for the event loop, which the run is
  // about to hold up.
  LblBestand->repaint();
  ControleOpties opties;
  GetOpties(opties);
  // The limit goes into the settings before the question below, so it is remembered whatever the
  // answer is.
  Configuratie.Voorkeur.OvlLeeftijd = opties.leeftijdsgrens;
  // A limit of 100 or more marks without asking. For a limit of 80 the question names 81, the
  // first age that would be marked.
  if (static_cast<uint32_t>(opties.leeftijdsgrens) < 100 && opties.MarkeerOverleden() &&
      !ShowVraagOnthoudAntwoord(9, kAltijdJa, ControleMarkeerVraag(opties.leeftijdsgrens), this)) {
    // A no takes the marking out of this run only: opties is a local copy, the box stays ticked
    // and the check itself goes on.
    opties.acties &= ~ControleOpties::kMarkeerOverleden;
  }

  // Must be true before the run starts, because Gestopt answers with its opposite and would end
  // the run at the first step.
  bezig_ = true;
  WizardVoortgang voortgang(*PB, bezig_);
  ControleRunUitkomst uitkomst;
  try {
    ControleRun run(*boom_, voortgang);
    uitkomst = run.Voer(opties);
  } catch (const std::exception& e) {
    // Cleared before the message appears. If it stayed true, a later close would only reset the
    // flag and leave the dialog open.
    bezig_ = false;
    ProgrammaLog().Log(std::string("Controle personen: ") + e.what());
    ShowFout(e.what(), this);
    accept();
    return;
  }
  bezig_ = false;

  // A stopped run shows no results window; the findings made up to then are dropped with uitkomst.
  if (uitkomst.gestopt) {
    ShowInformatie(TranslateTekst("De controle is onderbroken."), this);
  } else if (uitkomst.regels.empty()) {
    ShowInformatie(TranslateTekst("Er is geen resultaat gevonden."));
  } else {
    // The window has no parent, because it must stay after this dialog is gone. WA_DeleteOnClose
    // makes closing it free the memory, as nobody here keeps the pointer.
    auto* venster = new TfrmControle(nullptr, boom_);
    venster->setAttribute(Qt::WA_DeleteOnClose);
    venster->SetRegels(std::move(uitkomst.regels));
    // Called after the rows are set and before show, so the hook gets a filled window that is not
    // yet on screen.
    if (VensterGemaakt) VensterGemaakt(*venster);
    venster->show();
  }
  accept();
}

void TdlgWizControle::reject() {
  // Escape or the close box while running is "Annuleer": the run ends and
  // closes the dialog itself, never a close under the run.
  if (bezig_) {
    bezig_ = false;
    return;
  }
  QDialog::reject();
}

void TdlgWizControle::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterControleWizard);
  aangemeld_ = true;
  // A dialog that is shown again starts idle. Toon comes after the translation because it sets the
  // caption of ButOK itself.
  bezig_ = false;
  Toon();
  QDialog::showEvent(event);
}

void TdlgWizControle::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  // Matches the registration in showEvent and keeps the destructor from removing the window a
  // second time.
  aangemeld_ = false;
  QDialog::hideEvent(event);
}

void TdlgWizControle::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}
