/*
 * Shows a GroepSelectieKeuze as radio buttons, check boxes and a degree box, and reads it back
 * from them. Each constructor runs Bouw, which makes the widgets, and then Opties, which picks the
 * panels and sets the default choices. Toon and Lees carry a choice to and from the widgets, which
 * hold the only copy while the dialog is open. On showing, the remembered choices may replace
 * those set before; on closing, whatever the result, the current ones are stored. accept makes the
 * group when there is both a name panel and a tree.
 */
#include "groups/forms/dlg_groep_selectie.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/tekst_veld.h"

TDlgGroepSelectie* DlgGroepSelectie = nullptr;

namespace {

using G = GroepSelectieKeuze;

// The text is read as Latin-1, so a caption with letters outside ASCII would need Latin-1 bytes,
// not UTF-8.
QLabel* Kop(const char* tekst, QWidget* ouder) {
  auto* l = new QLabel(QString::fromLatin1(tekst), ouder);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QFrame* Kader(QWidget* ouder) {
  auto* k = new QFrame(ouder);
  k->setFrameShape(QFrame::StyledPanel);
  return k;
}

}  // namespace

// Without a tree or a name panel, so OK closes the dialog and makes no group.
TDlgGroepSelectie::TDlgGroepSelectie(QWidget* parent) : QDialog(parent) {
  Bouw();
  Opties(false, false, true);
}

TDlgGroepSelectie::TDlgGroepSelectie(QWidget* owner, const std::string& naamVoorstel, bool herstel,
                                     bool toonNaam, bool toonVerwanten, Stamboom* boom)
    : QDialog(owner), boom_(boom) {
  Bouw();
  EdtGroepnaam->setText(Cp1252ToQString(naamVoorstel));
  Opties(herstel, toonNaam, toonVerwanten);
}

TDlgGroepSelectie::TDlgGroepSelectie(QWidget* owner, Stamboom* boom, const VerwantenKeuze& keuze)
    : QDialog(owner), boom_(boom) {
  Bouw();
  Opties(false, false, true);
  // After Opties, which puts the default choices in the widgets and would wipe these.
  SetVerwantenKeuze(keuze);
}

void TDlgGroepSelectie::Opties(bool herstel, bool toonNaam, bool toonVerwanten) {
  herstel_ = herstel;
  toonNaam_ = toonNaam;
  toonVerwanten_ = toonVerwanten;
  SetHelpContext(this, toonNaam ? 11417100 : 11417200);
  PnlTop->setVisible(toonNaam);
  PnlBottomLeft->setVisible(toonVerwanten);
  SetVerwantenKeuze(G().Pak(true));
}

// Has to run before anything else touches the widgets. Rad and Chk are filled by enum value, not
// by place on the screen, and Toon and Lees go through both arrays without a null check: a new
// kind or inclusion needs its widget here too.
void TDlgGroepSelectie::Bouw() {
  setObjectName(QStringLiteral("DlgGroepSelectie"));
  setWindowTitle(QStringLiteral("Groep"));
  auto* hoofd = new QVBoxLayout(this);

  PnlTop = new QWidget(this);
  PnlTop->setObjectName(QStringLiteral("PnlTop"));
  auto* top = new QHBoxLayout(PnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  auto* lblNaam = Kop("Groepnaam", PnlTop);
  lblNaam->setObjectName(QStringLiteral("LblGroepnaam"));
  EdtGroepnaam = new QLineEdit(PnlTop);
  EdtGroepnaam->setObjectName(QStringLiteral("EdtGroepnaam"));
  EdtGroepnaam->setMaxLength(63);
  lblNaam->setBuddy(EdtGroepnaam);
  top->addWidget(lblNaam);
  top->addWidget(EdtGroepnaam, 1);
  hoofd->addWidget(PnlTop);

  auto* midden = new QHBoxLayout();
  hoofd->addLayout(midden, 1);

  // The kinds, one radio group under sub-headings.
  PnlBottomLeft = new QWidget(this);
  PnlBottomLeft->setObjectName(QStringLiteral("PnlBottomLeft"));
  auto* links = new QVBoxLayout(PnlBottomLeft);
  links->setContentsMargins(0, 0, 0, 0);
  links->addWidget(Kop("Samenstelling", PnlBottomLeft));
  QFrame* soorten = Kader(PnlBottomLeft);
  auto* sl = new QVBoxLayout(soorten);
  // One exclusive group across all sub-headings, so that choosing a kind under one heading clears
  // the kind under another.
  auto* groep = new QButtonGroup(this);
  const auto radio = [&](G::Soort s, const char* naam, const char* tekst) {
    auto* r = new QRadioButton(QString::fromLatin1(tekst), soorten);
    r->setObjectName(QString::fromLatin1(naam));
    groep->addButton(r);
    Rad[s] = r;
    sl->addWidget(r);
    return r;
  };
  sl->addWidget(Kop("Individu", soorten));
  radio(G::kPersoon, "RadPersoon", "Persoon");
  sl->addWidget(Kop("Voorgeslacht", soorten));
  radio(G::kVoorgeslacht, "RadVoorgeslacht", "Kwartierstaat");
  radio(G::kStamreeks, "RadStamreeks", "Stamreeks");
  radio(G::kMatrilineair, "RadMatrilineaireReeks", "Matrilineaire reeks");
  sl->addWidget(Kop("Voor- en nageslacht", soorten));
  radio(G::kVoorEnNageslacht, "RadVoorEnNageslacht", "Kwartierstaat en Parenteel");
  sl->addWidget(Kop("Nageslacht", soorten));
  radio(G::kNageslacht, "RadNageslacht", "Parenteel");
  radio(G::kGenealogie, "RadGenealogie", "Genealogie");
  radio(G::kVrouwelijkeLijn, "RadNageslachtVrouwelijkeLijn", "Nageslacht vrouwelijke lijn");
  sl->addWidget(Kop("Overig", soorten));
  radio(G::kVerwanten, "RadVerwanten", "Verwanten");
  auto* graad = new QHBoxLayout();
  graad->setContentsMargins(20, 0, 0, 0);
  LblGraad = new QLabel(QStringLiteral("Graad"), soorten);
  LblGraad->setObjectName(QStringLiteral("LblGraad"));
  EdtGraad = new QLineEdit(soorten);
  EdtGraad->setObjectName(QStringLiteral("EdtGraad"));
  // Digits only: a degree is always a whole number.
  EdtGraad->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), EdtGraad));
  // The pattern also accepts an empty box, so Lees can pass LeesGraad an empty text as well as "0"
  // to "999".
  EdtGraad->setMaxLength(3);
  LblGraad->setBuddy(EdtGraad);
  graad->addWidget(LblGraad);
  graad->addWidget(EdtGraad);
  graad->addStretch(1);
  sl->addLayout(graad);
  sl->addStretch(1);
  links->addWidget(soorten, 1);
  midden->addWidget(PnlBottomLeft);
  // Only the five kinds with a handler update the degree box.
  for (const G::Soort s :
       {G::kPersoon, G::kVoorgeslacht, G::kVoorEnNageslacht, G::kNageslacht, G::kVerwanten}) {
    connect(Rad[s], &QRadioButton::clicked, this, &TDlgGroepSelectie::RadVerwantenClick);
  }

  // The inclusions in framed blocks, with the buttons below.
  PnlRechts = new QWidget(this);
  PnlRechts->setObjectName(QStringLiteral("PnlRechts"));
  auto* rechts = new QVBoxLayout(PnlRechts);
  rechts->setContentsMargins(0, 0, 0, 0);
  rechts->addWidget(Kop("Inclusief koppelingen met", PnlRechts));
  const auto blok =
      [&](std::initializer_list<std::tuple<G::Insluiting, const char*, const char*, bool>> vakken) {
        QFrame* k = Kader(PnlRechts);
        auto* kl = new QVBoxLayout(k);
        for (const auto& [i, naam, tekst, ingesprongen] : vakken) {
          auto* c = new QCheckBox(QString::fromLatin1(tekst), k);
          c->setObjectName(QString::fromLatin1(naam));
          Chk[i] = c;
          auto* rij = new QHBoxLayout();
          if (ingesprongen) rij->addSpacing(20);
          rij->addWidget(c, 1);
          kl->addLayout(rij);
          // The filter sees a release before the box does, so shift_ is up to date by the time the
          // box emits clicked.
          c->installEventFilter(this);
          // clicked does not fire for setChecked, so boxes changed in code do not come through
          // here. The capture i = i makes a copy, as C++17 does not let a lambda capture a
          // structured binding by its name.
          connect(c, &QCheckBox::clicked, this, [this, i = i] { ChkClick(i); });
        }
        rechts->addWidget(k);
      };
  blok({{G::kOuders, "ChkOuders", "Ouders", false}});
  blok({{G::kBroersEnZusters, "ChkBroersEnZusters", "Broers en zusters", false},
        {G::kPartnersBroersEnZusters, "ChkPartnersBroersEnZusters",
         "Partners van broers en zusters", true},
        {G::kOudersPartnersBroersEnZusters, "ChkOudersPartnersBroersEnZusters",
         "Ouders van partners", true}});
  blok({{G::kPartners, "ChkPartners", "Partners", false},
        {G::kOudersPartners, "ChkOudersPartners", "Ouders van partners", true}});
  blok({{G::kKinderen, "ChkKinderen", "Kinderen", false},
        {G::kPartnersKinderen, "ChkPartnersKinderen", "Partners van kinderen", true},
        {G::kOudersPartnersKinderen, "ChkOudersPartnersKinderen", "Ouders van partners", true}});
  blok({{G::kGetuigen, "ChkGetuigen", "Getuigen", false}});
  blok({{G::kKoppelingenInclusief, "ChkKoppelingenInclusief",
         "Inclusief koppelingen van gekoppelde personen", false}});
  rechts->addStretch(1);
  auto* knoppen = new QHBoxLayout();
  knoppen->addStretch(1);
  ButOK = new QPushButton(QStringLiteral("OK"), PnlRechts);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButOK->setDefault(true);
  ButAnnuleer = new QPushButton(QStringLiteral("Annuleer"), PnlRechts);
  ButAnnuleer->setObjectName(QStringLiteral("ButAnnuleer"));
  knoppen->addWidget(ButOK);
  knoppen->addWidget(ButAnnuleer);
  rechts->addLayout(knoppen);
  midden->addWidget(PnlRechts, 1);
  connect(ButOK, &QPushButton::clicked, this, &TDlgGroepSelectie::accept);
  connect(ButAnnuleer, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the marks and the degree but not which controls are enabled; showEvent works that out from
// the marks.
void TDlgGroepSelectie::SetVerwantenKeuze(const VerwantenKeuze& keuze) {
  bezig_ = true;
  Toon(G::Uit(keuze));
  bezig_ = false;
}

void TDlgGroepSelectie::Toon(const GroepSelectieKeuze& k) {
  // In an exclusive group setChecked(false) on the chosen button does nothing; it is the
  // setChecked(true) on the new kind that clears the old one. A soort outside the range would
  // therefore leave the earlier kind chosen.
  for (int s = 0; s < G::kAantalSoorten; ++s) Rad[s]->setChecked(k.soort == s);
  for (int i = 0; i < G::kAantalInsluitingen; ++i) Chk[i]->setChecked(k.insluiting[i]);
  // The maximum length holds for setText too: a degree of 1000 would show as "100".
  EdtGraad->setText(QString::number(k.graad));
}

// With no radio button checked, the kind stays what a new GroepSelectieKeuze has. Boxes that are
// disabled are read like the others, with the mark they still carry.
GroepSelectieKeuze TDlgGroepSelectie::Lees() const {
  G k;
  for (int s = 0; s < G::kAantalSoorten; ++s) {
    if (Rad[s]->isChecked()) k.soort = static_cast<G::Soort>(s);
  }
  for (int i = 0; i < G::kAantalInsluitingen; ++i) k.insluiting[i] = Chk[i]->isChecked();
  k.graad = G::LeesGraad(QStringToCp1252(EdtGraad->text()));
  return k;
}

// Reads the widgets at the moment of the call, so it also works after the dialog has closed, as
// long as the object exists.
Conditie TDlgGroepSelectie::GetVerwantenKeuze() const {
  Conditie c;
  c.kind = 2;
  c.keuze = Lees().Pak(toonVerwanten_);
  return c;
}

// By the time clicked arrives the box has its new state. With Shift that state is copied to every
// box, disabled ones included: a Shift-click that checks "Partners" checks them all, and one that
// clears it clears them all.
void TDlgGroepSelectie::ChkClick(int i) {
  if (bezig_) return;
  if (shift_ || (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0) {
    bezig_ = true;
    for (QCheckBox* c : Chk) c->setChecked(Chk[i]->isChecked());
    bezig_ = false;
  }
  // Last, because it reads the marks that the copying above may have changed.
  Afhankelijk();
}

// Tests each box against one reading taken beforehand, and changes only whether it is enabled. A
// box that is greyed keeps its mark and has it still when it is enabled again.
void TDlgGroepSelectie::Afhankelijk() {
  const G k = Lees();
  for (int i = 0; i < G::kAantalInsluitingen; ++i) {
    Chk[i]->setEnabled(k.Ingeschakeld(static_cast<G::Insluiting>(i)));
  }
}

// Toon does not trigger this, since setChecked emits no clicked; showEvent therefore calls it
// directly.
void TDlgGroepSelectie::RadVerwantenClick() {
  const bool aan = Rad[G::kVerwanten]->isChecked();
  LblGraad->setEnabled(aan);
  EdtGraad->setEnabled(aan);
}

// The remembered choices go in first, because the two calls after them derive the enabled states
// from the marks. With a name panel or herstel they overwrite whatever SetVerwantenKeuze put there
// before the dialog was shown.
void TDlgGroepSelectie::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (toonNaam_ || herstel_) {
    bezig_ = true;
    Toon(G::Herinnerd(Configuratie.Voorkeur));
    bezig_ = false;
  }
  RadVerwantenClick();
  Afhankelijk();
  QDialog::showEvent(event);
}

// QDialog::accept comes last: a name that cannot be stored returns before it, and the dialog
// remains open with its input.
void TDlgGroepSelectie::accept() {
  if (toonNaam_ && !TekstVeldBewaarbaar(EdtGroepnaam)) return;
  if (toonNaam_ && boom_ != nullptr) {
    // Starts from an empty record, so that a second press of OK carries nothing over from an
    // attempt that was refused.
    groep_ = GROEP{};
    groep_.kind = kGroepVast;  // a relatives group
    const std::string naam = QStringToCp1252(EdtGroepnaam->text());
    // An empty name is stored as no text.
    groep_.name = naam.empty() ? 0 : boom_->Pool(PoolSlot(kPoolGroepnaam))->AddText(naam, true);
    // Refused in words (the application shows it); the dialog stays open.
    schrijf_weigering::Vereis([&] { return boom_->AddGroep(groep_); });
  }
  QDialog::accept();
}

// OK, "Annuleer" and Escape all arrive here, as QDialog's accept and reject both call done. The
// choices are stored for every use of the dialog, also one that does not offer remembered choices
// itself.
void TDlgGroepSelectie::done(int r) {
  // Whatever the result, the shown choices are offered next time.
  Lees().Onthoud(Configuratie.Voorkeur);
  QDialog::done(r);
}

// Only takes note of Shift; the event goes on to the box, which still has to handle the click.
bool TDlgGroepSelectie::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    shift_ = (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier) != 0;
  } else if (event->type() == QEvent::KeyRelease) {
    shift_ = (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier) != 0;
  }
  return QDialog::eventFilter(object, event);
}

// F1 asks help for the control with the focus, or for the dialog when none has it. Other keys must
// reach QDialog, which handles Enter and Escape.
void TDlgGroepSelectie::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    QWidget* focus = focusWidget();
    HelmrodHelp::Get().ShowHelpFor(focus != nullptr ? focus : static_cast<QWidget*>(this));
    return;
  }
  QDialog::keyPressEvent(event);
}
