/*
 * Collects the data of a new person, or lets the user pick an existing one, and gives the outcome
 * to the caller. The caller loads a request with SetNieuwPersoon, runs Toon and then reads the
 * result with GetNieuwPersoon. The working request lives in logica_: ToonVerzoek copies it to the
 * controls and Invoer reads the controls back. Typing in an input, leaving it or clicking a sex
 * leads to ZoekInLijst, which searches the person list with what the inputs hold. Since showEvent
 * limits the tree to the choosable persons and hideEvent shows all again, the two must stay
 * paired.
 */
#include "mainwin/forms/dlg_relatie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/datum_parser.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "frames/forms/cmp_personenlijst.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/datum_veld.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/screen_helpers.h"
#include "ui/tekst_veld.h"

// The constructor does not set this pointer, so it is null until the creator of the dialog assigns
// it.
TDlgRelatie* DlgRelatie = nullptr;

namespace {

// The pool number an input completes from; the inputs without one have -1.
constexpr const char* kPoolEigenschap = "AanvulPool";

// Width and height for a first show; showEvent uses each one only where the saved setting holds 0.
constexpr int kStandaardBreedte = 484;
constexpr int kStandaardHoogte = 400;

// Makes an input and stores its pool number as a dynamic property, so that EdtKeyUp can handle
// every input alike without knowing which one it has. The input has no parent yet; the layout it
// is added to gives it one, and with that an owner.
QLineEdit* Invoerveld(const char* naam, const char* hint, int pool) {
  auto* e = new QLineEdit();
  e->setObjectName(QString::fromLatin1(naam));
  e->setToolTip(QString::fromLatin1(hint));
  e->setFrame(false);
  e->setProperty(kPoolEigenschap, pool);
  return e;
}

QLabel* Label(const char* tekst) { return new QLabel(QString::fromLatin1(tekst)); }

}  // namespace

// Builds all controls in code. Most are made without a parent and pass to the dialog when their
// layout is installed, so a control left out of the layouts would have no owner. The request, the
// tree and the translated texts come later, through SetNieuwPersoon and showEvent.
TDlgRelatie::TDlgRelatie(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgRelatie"));
  setWindowTitle(QStringLiteral("Relatie"));
  setSizeGripEnabled(true);

  EdtCode = Invoerveld("EdtCode", "Eigen code van de persoon", kPoolCode);
  EdtNaam = Invoerveld("EdtNaam", "Achternaam", kPoolAchternaam);
  EdtTussenvoegsel = Invoerveld("EdtTussenvoegsel", "Tussenvoegsel(s)", kPoolVoorvoegsel);
  EdtVoornaam = Invoerveld("EdtVoornaam", "Voornamen", kPoolVoornaam);
  EdtRoepnaam = Invoerveld("EdtRoepnaam", "Roepnaam", kPoolVoornaam);
  EdtGeborenDatum = Invoerveld("EdtGeborenDatum", "Datum geboorte", -1);
  EdtGeborenPlaats = Invoerveld("EdtGeborenPlaats", "Plaats geboorte", kPoolPlaats);
  EdtDoopDatum = Invoerveld("EdtDoopDatum", "Datum doop", -1);
  EdtDoopPlaats = Invoerveld("EdtDoopPlaats", "Plaats gedoopt", kPoolPlaats);
  EdtOverlijdenDatum = Invoerveld("EdtOverlijdenDatum", "Datum overlijden", -1);
  EdtOverlijdenPlaats = Invoerveld("EdtOverlijdenPlaats", "Plaats overlijden", kPoolPlaats);
  EdtBegravenDatum = Invoerveld("EdtBegravenDatum", "Datum begraven", -1);
  EdtBegravenPlaats = Invoerveld("EdtBegravenPlaats", "Plaats begraven", kPoolPlaats);
  // From here on eventFilter can be called for the inputs, while Personenlijst is still null; that
  // is why the filter tests it first.
  for (QLineEdit* e : Invoervelden()) e->installEventFilter(this);

  CmbSoort = new QComboBox();
  CmbSoort->setObjectName(QStringLiteral("CmbSoort"));
  // The longest kind may be cut rather than widen the inputs.
  CmbSoort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CmbSoort->setMinimumContentsLength(14);
  connect(CmbSoort, &QComboBox::currentIndexChanged, this, &TDlgRelatie::CmbSoortChange);

  PnlGeslacht = new QWidget();
  PnlGeslacht->setObjectName(QStringLiteral("PnlGeslacht"));
  PnlGeslacht->setFocusPolicy(Qt::StrongFocus);
  auto* geslacht = new QHBoxLayout(PnlGeslacht);
  geslacht->setContentsMargins(0, 0, 0, 0);
  geslacht->setSpacing(5);
  const auto knop = [this, geslacht](const char* naam, const char* tekst) {
    auto* k = new QRadioButton(QString::fromLatin1(tekst));
    k->setObjectName(QString::fromLatin1(naam));
    // None checked is a state of its own: the user must choose.
    k->setAutoExclusive(false);
    // The signal clicked comes from the user only, whereas setChecked does not send it.
    // ZetGeslacht and GeslachtClick can therefore set the buttons without starting this handler
    // again.
    connect(k, &QRadioButton::clicked, this, [this, k] { GeslachtClick(k); });
    geslacht->addWidget(k);
    return k;
  };
  RadGeslachtMan = knop("RadGeslachtMan", "Man");
  RadGeslachtVrouw = knop("RadGeslachtVrouw", "Vrouw");
  RadGeslachtMV = knop("RadGeslachtMV", "M/V");
  ChkOvl = new QCheckBox(QStringLiteral("Ovl"));
  ChkOvl->setObjectName(QStringLiteral("ChkOvl"));
  ChkLevenloos = new QCheckBox(QStringLiteral("Levenloos"));
  ChkLevenloos->setObjectName(QStringLiteral("ChkLevenloos"));
  ButWisInvoer = new QPushButton(QStringLiteral("Wis invoer"));
  ButWisInvoer->setObjectName(QStringLiteral("ButWisInvoer"));
  // A push button in a QDialog is auto-default unless told otherwise, and would take over Enter
  // while it has the focus. With this off, Enter stays with ButOK.
  ButWisInvoer->setAutoDefault(false);
  connect(ButWisInvoer, &QPushButton::clicked, this, &TDlgRelatie::ButWisInvoerClick);
  ButKiesUItLijst = new QPushButton(QStringLiteral("Kies uit lijst"));
  ButKiesUItLijst->setObjectName(QStringLiteral("ButKiesUItLijst"));
  ButKiesUItLijst->setAutoDefault(false);
  connect(ButKiesUItLijst, &QPushButton::clicked, this, &TDlgRelatie::ButKiesUItLijstClick);

  // The inputs: kind and sex; code; first names and call name; prefix and
  // surname; one row per event with date and place.
  auto* top = new QFrame();
  top->setObjectName(QStringLiteral("PnlTop"));
  top->setFrameShape(QFrame::StyledPanel);
  PnlTop = top;
  auto* raster = new QGridLayout(top);
  raster->setContentsMargins(6, 6, 6, 6);
  raster->setHorizontalSpacing(6);
  raster->setVerticalSpacing(3);
  // The kind beside the two marks, the code beside the sex.
  raster->addWidget(Label("Type"), 0, 0);
  raster->addWidget(CmbSoort, 0, 1, 1, 2);
  auto* vinken = new QHBoxLayout();
  vinken->setSpacing(8);
  vinken->addWidget(ChkOvl);
  vinken->addWidget(ChkLevenloos);
  vinken->addStretch(1);
  raster->addLayout(vinken, 0, 3);
  raster->addWidget(Label("Code"), 1, 0);
  raster->addWidget(EdtCode, 1, 1);
  raster->addWidget(PnlGeslacht, 1, 2, 1, 2);
  raster->addWidget(Label("Voornamen"), 2, 0);
  raster->addWidget(EdtVoornaam, 2, 1);
  raster->addWidget(Label("Roepnaam"), 2, 2);
  raster->addWidget(EdtRoepnaam, 2, 3);
  raster->addWidget(Label("Achternaam"), 3, 0);
  raster->addWidget(EdtNaam, 3, 1);
  raster->addWidget(Label("Tussenv."), 3, 2);
  raster->addWidget(EdtTussenvoegsel, 3, 3);
  // One line per event keeps the date and place inputs paired; a new event needs a line here and
  // its fields in Invoervelden, ToonVerzoek and Invoer.
  const struct {
    const char* label;
    QLineEdit* datum;
    QLineEdit* plaats;
  } regels[] = {
      {"Geboren", EdtGeborenDatum, EdtGeborenPlaats},
      {"Gedoopt", EdtDoopDatum, EdtDoopPlaats},
      {"Overleden", EdtOverlijdenDatum, EdtOverlijdenPlaats},
      {"Begraven", EdtBegravenDatum, EdtBegravenPlaats},
  };
  int rij = 4;
  for (const auto& r : regels) {
    raster->addWidget(Label(r.label), rij, 0);
    raster->addWidget(r.datum, rij, 1);
    raster->addWidget(Label("te"), rij, 2);
    raster->addWidget(r.plaats, rij, 3);
    ++rij;
  }
  raster->setColumnStretch(1, 1);
  raster->setColumnStretch(3, 1);
  auto* knoppen = new QHBoxLayout();
  knoppen->addStretch(1);
  knoppen->addWidget(ButWisInvoer);
  knoppen->addWidget(ButKiesUItLijst);
  // The loop starts at row 4 and adds four events in rows 4 to 7, so rij is 8 here and the buttons
  // come below them, across all four columns.
  raster->addLayout(knoppen, rij, 0, 1, 4);

  PnlLijst = new QWidget();
  PnlLijst->setObjectName(QStringLiteral("PnlLijst"));
  auto* lijst = new QVBoxLayout(PnlLijst);
  lijst->setContentsMargins(10, 10, 10, 0);
  Personenlijst = new TcmpPersonenlijst(this, nullptr, true);
  Personenlijst->SetStatusBalkZichtbaar(false);
  Personenlijst->SetTopPanelZichtbaar(false);
  // The list reports a choice through this callback, which takes the same path as the button,
  // including its check on add-only requests.
  Personenlijst->OnKies = [this] { ButKiesUItLijstClick(); };
  // Enter on a row chooses it, as a double-click does.
  Personenlijst->GrdPersonen->installEventFilter(this);
  lijst->addWidget(Personenlijst);
  // Room for ten rows under the header, so that a choice can be made.
  HtmlGrid* grid = Personenlijst->GrdPersonen;
  // Eleven row heights are the header and ten rows; the frame and a horizontal scroll bar come on
  // top, so that neither covers a row. With rows of 18 pixels and a frame of 1 this is 198 + 2
  // plus the scroll bar.
  grid->setMinimumHeight(11 * grid->DefaultRowHeight() + 2 * grid->frameWidth() +
                         grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

  ButVolgende = new QPushButton(QStringLiteral("Volgende koppelen"));
  ButVolgende->setObjectName(QStringLiteral("ButVolgende"));
  ButVolgende->setAutoDefault(false);
  connect(ButVolgende, &QPushButton::clicked, this, [this] { OKBtnClick(kDialoogVolgende); });
  ButOK = new QPushButton(QStringLiteral("OK"));
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButOK->setDefault(true);
  connect(ButOK, &QPushButton::clicked, this, [this] { OKBtnClick(kDialoogOk); });
  CancelBtn = new QPushButton(QStringLiteral("Annuleer"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  // The code 2 is also what Toon returns for every other way of closing without a confirmed
  // result.
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
  auto* onder = new QHBoxLayout();
  onder->setContentsMargins(6, 0, 6, 0);
  onder->addStretch(1);
  onder->addWidget(ButVolgende);
  onder->addWidget(ButOK);
  onder->addWidget(CancelBtn);

  StatusBar = new QStatusBar();
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  StatusPersonen = new QLabel();
  StatusPersonen->setObjectName(QStringLiteral("StatusPersonen"));
  SetControlTag(StatusPersonen, 1);  // translated when written
  StatusPersonen->setMinimumWidth(150);
  StatusBar->addWidget(StatusPersonen);
  pbStatus = new QProgressBar();
  pbStatus->setObjectName(QStringLiteral("pbStatus"));
  pbStatus->setMaximumWidth(100);
  pbStatus->hide();
  StatusBar->addWidget(pbStatus);

  auto* hoofd = new QVBoxLayout(this);
  hoofd->setContentsMargins(0, 0, 0, 0);
  hoofd->setSpacing(6);
  hoofd->addWidget(top);
  // The list alone has a stretch factor, so it takes the extra height when the user enlarges the
  // dialog.
  hoofd->addWidget(PnlLijst, 1);
  hoofd->addLayout(onder);
  hoofd->addWidget(StatusBar);
}

// The idle callback holds a bare pointer to this dialog, so it must be gone before the object is.
TDlgRelatie::~TDlgRelatie() { IdleScheduler::Instance().Remove(this); }

// ToonVerzoek and Invoer walk this array by index next to their own arrays of texts, so the three
// orders must be equal. Index 5, for example, is EdtGeborenDatum here and geborenDatum there; a
// swap would compile and silently exchange two fields.
std::array<QLineEdit*, 13> TDlgRelatie::Invoervelden() const {
  return {EdtCode,
          EdtNaam,
          EdtTussenvoegsel,
          EdtVoornaam,
          EdtRoepnaam,
          EdtGeborenDatum,
          EdtGeborenPlaats,
          EdtDoopDatum,
          EdtDoopPlaats,
          EdtOverlijdenDatum,
          EdtOverlijdenPlaats,
          EdtBegravenDatum,
          EdtBegravenPlaats};
}

// Only the address of the tree is kept, so the tree must stay alive as long as the dialog works
// with it. It is set before LaadVerzoek, which passes it on to logica_.
void TDlgRelatie::SetNieuwPersoon(Stamboom& boom, int helpContext, const NieuwPersoon& verzoek,
                                  bool onthoud) {
  boom_ = &boom;
  SetHelpContext(this, helpContext);
  LaadVerzoek(verzoek, onthoud);
}

// Escape and the close button of the window end exec with 0, which becomes 2 here, so callers have
// one value for a cancelled dialog.
int TDlgRelatie::Toon() {
  const int resultaat = exec();
  return resultaat == kDialoogOk || resultaat == kDialoogVolgende ? resultaat : 2;
}

// The controls are read again at this moment, so call it before the next LaadVerzoek, which
// overwrites them.
bool TDlgRelatie::GetNieuwPersoon(NieuwPersoon& verzoek) {
  return logica_.GetNieuwPersoon(Invoer(), verzoek);
}

// Replaces the working request and refills the controls from it, so typed input that was not
// confirmed is lost.
void TDlgRelatie::LaadVerzoek(const NieuwPersoon& verzoek, bool onthoud) {
  logica_.Laad(boom_, verzoek, onthoud);
  ToonVerzoek();
}

// Runs after each change of the working request: a load, a choice from the list or a clear. While
// it fills the controls verzoek_laden_ is set, because clearing and filling the combo box sends
// index changes that CmbSoortChange would otherwise take for a choice by the user and write back
// to logica_.
void TDlgRelatie::ToonVerzoek() {
  verzoek_laden_ = true;
  const NieuwPersoon& v = logica_.Huidig();
  const relatie_verzoek::Modus& modus = relatie_verzoek::ModusVan(v.relatieSoort);
  setWindowTitle(
      Cp1252ToQString(TranslateTekst(v.toevoegen != 0 ? modus.toevoegen : modus.koppelen)));
  CmbSoort->clear();
  for (const char* soort : modus.soorten) {
    CmbSoort->addItem(Cp1252ToQString(TranslateTekst(soort)));
  }
  const bool lijst = !modus.soorten.empty();
  // A position beyond the list selects nothing: with three kinds, position 2 is the last one and
  // position 3 gives -1. Without kinds the box is empty and disabled.
  CmbSoort->setCurrentIndex(lijst && logica_.Positie() < CmbSoort->count() ? logica_.Positie()
                                                                           : -1);
  CmbSoort->setEnabled(lijst && v.toevoegen == 0);
  ChkLevenloos->setVisible(modus.levenloos);
  ZetGeslacht(v.geslacht);
  const relatie_verzoek::Invoer in = logica_.InvoerVan();
  const std::string* teksten[] = {
      &in.code,          &in.achternaam,      &in.tussenvoegsel,    &in.voornamen,
      &in.roepnaam,      &in.geborenDatum,    &in.geborenPlaats,    &in.doopDatum,
      &in.doopPlaats,    &in.overlijdenDatum, &in.overlijdenPlaats, &in.begravenDatum,
      &in.begravenPlaats};
  const auto velden = Invoervelden();
  for (size_t i = 0; i < velden.size(); ++i) velden[i]->setText(Cp1252ToQString(*teksten[i]));
  ChkOvl->setChecked(in.overleden);
  ChkLevenloos->setChecked(in.levenloos);
  verzoek_laden_ = false;
}

// The reverse of ToonVerzoek: takes the present state of the controls and leaves logica_ as it is.
relatie_verzoek::Invoer TDlgRelatie::Invoer() const {
  relatie_verzoek::Invoer in;
  in.geslacht = GetGeslacht();
  std::string* teksten[] = {
      &in.code,          &in.achternaam,      &in.tussenvoegsel,    &in.voornamen,
      &in.roepnaam,      &in.geborenDatum,    &in.geborenPlaats,    &in.doopDatum,
      &in.doopPlaats,    &in.overlijdenDatum, &in.overlijdenPlaats, &in.begravenDatum,
      &in.begravenPlaats};
  const auto velden = Invoervelden();
  for (size_t i = 0; i < velden.size(); ++i) *teksten[i] = QStringToCp1252(velden[i]->text());
  in.overleden = ChkOvl->isChecked();
  // A mark left in the box does not count in a mode that hides it. The test is isHidden, not
  // isVisible, because isVisible is also false for a shown box once the dialog itself has closed,
  // and the mark would then be lost.
  in.levenloos = !ChkLevenloos->isHidden() && ChkLevenloos->isChecked();
  return in;
}

uint8_t TDlgRelatie::GetGeslacht() const {
  if (RadGeslachtVrouw->isChecked()) return 0;
  if (RadGeslachtMan->isChecked()) return 1;
  if (RadGeslachtMV->isChecked()) return 2;
  return 4;
}

// Any other value, such as 4, clears all three buttons, which GetGeslacht reads back as 4.
void TDlgRelatie::ZetGeslacht(uint8_t geslacht) {
  RadGeslachtMan->setChecked(geslacht == 1);
  RadGeslachtVrouw->setChecked(geslacht == 0);
  RadGeslachtMV->setChecked(geslacht == 2);
}

// The buttons are not auto-exclusive, so this loop keeps one checked at most. A click on the
// checked button first unchecks it; the loop checks it again, so a click cannot return to no
// choice.
void TDlgRelatie::GeslachtClick(QRadioButton* knop) {
  for (QRadioButton* k : {RadGeslachtMan, RadGeslachtVrouw, RadGeslachtMV}) {
    k->setChecked(k == knop);
  }
  VernieuwLijst();
}

// CmbSoort is left out on purpose of the caller's flow: it stays usable after a person is picked,
// while the person's own data is locked.
void TDlgRelatie::EnableInvoer(bool aan) {
  for (QLineEdit* e : Invoervelden()) e->setEnabled(aan);
  for (QWidget* w : std::initializer_list<QWidget*>{RadGeslachtMan, RadGeslachtVrouw, RadGeslachtMV,
                                                    ChkOvl, ChkLevenloos}) {
    w->setEnabled(aan);
  }
}

// Builds a search person from the inputs and gives it to the list. Names, code and places are
// stored in the tree as numbers into text pools, so each text is looked up first; an empty text or
// a missing pool gives 0. First names and call name share one pool, as do the four places. Nothing
// is added to the pools here.
void TDlgRelatie::ZoekInLijst() {
  if (boom_ == nullptr) return;
  // Override cursors form a stack, so each path from here must reach the restore at the end; the
  // return for a missing tree therefore comes before it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PERSOON_REC zoek;
  PERSOON& p = zoek.persoon;
  p.sex = GetGeslacht();
  const auto id = [this](QLineEdit* e, int pool) -> uint32_t {
    const TxtFile* lijst = boom_->Pool(PoolSlot(pool));
    // A letter the tree cannot hold matches no text, as any text the list
    // lacks; "?" in its place would match a "?".
    bool compleet = true;
    const std::string tekst = QStringToCp1252(e->text(), &compleet);
    return lijst != nullptr && compleet && !tekst.empty() ? lijst->FindId(tekst) : 0;
  };
  const auto datum = [](QLineEdit* e) {
    return TekstToDatum(QStringToCp1252(e->text())).GetWaarde();
  };
  p.code = id(EdtCode, kPoolCode);
  p.surname = id(EdtNaam, kPoolAchternaam);
  p.prefix = id(EdtTussenvoegsel, kPoolVoorvoegsel);
  p.givenNames = id(EdtVoornaam, kPoolVoornaam);
  p.callName = id(EdtRoepnaam, kPoolVoornaam);
  p.birthPlace = id(EdtGeborenPlaats, kPoolPlaats);
  p.baptismPlace = id(EdtDoopPlaats, kPoolPlaats);
  p.deathPlace = id(EdtOverlijdenPlaats, kPoolPlaats);
  p.burialPlace = id(EdtBegravenPlaats, kPoolPlaats);
  p.birthDate = datum(EdtGeborenDatum);
  p.baptismDate = datum(EdtDoopDatum);
  p.deathDate = datum(EdtOverlijdenDatum);
  p.burialDate = datum(EdtBegravenDatum);
  Personenlijst->FillGrid(&zoek);
  // Counts the persons now visible in the tree, not the whole tree. With 57 of them and the word
  // untranslated, the label reads "personen: 57".
  StatusPersonen->setText(Cp1252ToQString(TranslateTekst("personen") + ": " +
                                          std::to_string(boom_->Personen().Zichtbaar().size())));
  QApplication::restoreOverrideCursor();
}

// The visible persons are reset first, because ZoekInLijst fills the grid and counts from that
// set. During a load the controls are half filled, so the call does nothing then.
void TDlgRelatie::VernieuwLijst() {
  if (verzoek_laden_ || boom_ == nullptr) return;
  boom_->ToonKiesbarePersonen();
  ZoekInLijst();
}

void TDlgRelatie::ButKiesUItLijstClick() {
  // The button is hidden for an add-only request, but Enter and the callback of the list still
  // arrive here, so the check cannot be left to the button.
  if (logica_.Huidig().toevoegen != 0) return;
  if (!logica_.Kies(Personenlijst->GetHuidigePersoon())) return;
  // The kind list keeps the position the user chose.
  ToonVerzoek();
  // The inputs now show an existing person and stay locked until "Wis invoer" or the next show
  // enables them.
  EnableInvoer(false);
}

// The list is refreshed last because it searches with the contents of the controls, which
// ToonVerzoek has to replace first.
void TDlgRelatie::ButWisInvoerClick() {
  logica_.WisInvoer();
  ToonVerzoek();
  EnableInvoer(true);
  VernieuwLijst();
}

// Each date is checked along with the text that was loaded into it. The chain stops at the first
// field that fails, so the user deals with one date at a time.
bool TDlgRelatie::DatumsGelezen() {
  if (!logica_.NieuwInvoer()) return true;
  const relatie_verzoek::Invoer geladen = logica_.InvoerVan();
  return DatumVeldGelezen(EdtGeborenDatum, geladen.geborenDatum) &&
         DatumVeldGelezen(EdtDoopDatum, geladen.doopDatum) &&
         DatumVeldGelezen(EdtOverlijdenDatum, geladen.overlijdenDatum) &&
         DatumVeldGelezen(EdtBegravenDatum, geladen.begravenDatum);
}

bool TDlgRelatie::TekstenBewaarbaar() {
  // Only a new person's texts are stored; to link, they only search.
  if (!logica_.NieuwInvoer()) return true;
  // The nine text inputs only; the four dates are left to DatumsGelezen.
  return TekstVeldenBewaarbaar({EdtCode, EdtNaam, EdtTussenvoegsel, EdtVoornaam, EdtRoepnaam,
                                EdtGeborenPlaats, EdtDoopPlaats, EdtOverlijdenPlaats,
                                EdtBegravenPlaats});
}

// Checks the dates, then the texts, and only then lets logica_ confirm, so nothing is confirmed
// from input that was refused. The code given to done is what exec returns in Toon.
void TDlgRelatie::OKBtnClick(int resultaat) {
  if (!DatumsGelezen()) return;      // stays open with the focus in the date
  if (!TekstenBewaarbaar()) return;  // stays open with the typed text
  std::string melding;
  if (!logica_.Bevestig(Invoer(), &melding)) {
    // A refusal can come without a message; the dialog then stays open and shows nothing.
    if (!melding.empty()) ShowFout(melding, this);
    return;  // stays open with all input
  }
  done(resultaat);
}

void TDlgRelatie::CmbSoortChange(int positie) {
  if (verzoek_laden_) return;
  logica_.ZetPositie(positie);
  const int16_t modus = logica_.Huidig().relatieSoort;
  // Only modes 2 and 3 reset the list on a change of kind; in the others the new position is
  // stored and the list stays as it was.
  if (modus == 2 || modus == 3) VernieuwLijst();
}

bool TDlgRelatie::IdleHandler() {
  // Done once per show, after showEvent has set up the tree and the list. The focus goes to the
  // first thing still to fill in: the sex when it is 4, the first names when a surname is present,
  // else the surname.
  if (eerste_idle_) {
    eerste_idle_ = false;
    ZoekInLijst();
    if (logica_.Huidig().geslacht == 4) {
      PnlGeslacht->setFocus();
    } else if (!EdtNaam->text().isEmpty()) {
      EdtVoornaam->setFocus();
    } else {
      EdtNaam->setFocus();
    }
  }
  // Online matching goes on while the dialog is open.
  const auto& stap = TcmpPersonenlijst::Hoofdvenster().onlineMatchingStap;
  if (boom_ != nullptr && stap) stap(*boom_);
  if (Personenlijst->GrdPersonen->viewport()->underMouse()) Personenlijst->IdleHandler();
  return false;
}

// Runs when a key is released, so the input already holds the new text. It completes the text from
// the input's pool where allowed, and then searches the list for every key, also for those that
// skip completion.
void TDlgRelatie::EdtKeyUp(QLineEdit* veld, int key) {
  // After Backspace or Delete a completion could put back what the user just removed.
  if (key != Qt::Key_Backspace && key != Qt::Key_Clear && key != Qt::Key_End &&
      key != Qt::Key_Delete && !Configuratie.Voorkeur.GeenAutoAanvullen() && boom_ != nullptr) {
    const int pool = veld->property(kPoolEigenschap).toInt();
    const TxtFile* lijst = pool >= 0 ? boom_->Pool(PoolSlot(pool)) : nullptr;
    // Not over characters the tree cannot hold: the completion would put
    // the list's text in their place without a word.
    bool compleet = true;
    const std::string tekst = QStringToCp1252(veld->text(), &compleet);
    if (lijst != nullptr && compleet) {
      // Without a selection the cursor position and length 0 are passed, so AutoComplete gets a
      // valid range in both cases.
      const int begin = veld->hasSelectedText() ? veld->selectionStart() : veld->cursorPosition();
      const int lengte = veld->hasSelectedText() ? veld->selectionLength() : 0;
      if (auto a = lijst->AutoComplete(tekst, begin, lengte)) {
        veld->setText(Cp1252ToQString(a->text));
        // The returned range is selected, so the next typed character replaces that part. Since
        // setText sends no key event, this does not start the handler again.
        veld->setSelection(a->selection_start, a->selection_length);
      }
    }
  }
  // Tab moves the focus when pressed, so its release arrives in the input just entered; it must
  // not count as typing there.
  getypt_ = key != Qt::Key_Tab && key != Qt::Key_Backtab;
  ZoekInLijst();
}

// The choosable persons are restored only when something was typed; tabbing through the inputs
// only searches again.
void TDlgRelatie::EdtExit() {
  if (getypt_ && boom_ != nullptr) boom_->ToonKiesbarePersonen();
  getypt_ = false;
  ZoekInLijst();
}

bool TDlgRelatie::eventFilter(QObject* watched, QEvent* event) {
  if (Personenlijst != nullptr && watched == Personenlijst->GrdPersonen &&
      event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ButKiesUItLijstClick();
      // Taking the key here keeps Enter from reaching the dialog, where it would press the default
      // button ButOK.
      return true;
    }
  }
  auto* veld = qobject_cast<QLineEdit*>(watched);
  // Events of the inputs that arrive while the dialog is not on screen, such as during
  // construction, start no search.
  if (veld != nullptr && isVisible()) {
    if (event->type() == QEvent::KeyRelease) {
      EdtKeyUp(veld, static_cast<QKeyEvent*>(event)->key());
    } else if (event->type() == QEvent::FocusOut) {
      EdtExit();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDlgRelatie::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers m = event->modifiers();
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  const bool ctrl = (m & Qt::ControlModifier) != 0;
  const bool shift = (m & Qt::ShiftModifier) != 0;
  if ((ctrl && event->key() == Qt::Key_G) || (ctrl && shift)) {
    ZetGeslacht(relatie_verzoek::VolgendGeslacht(GetGeslacht()));
    return;
  }
  // QDialog handles Enter through the default button, and Escape by closing with 0.
  QDialog::keyPressEvent(event);
}

// Prepares each show: place and size, translation, the state of the buttons, the list and the idle
// work. The request must already be loaded, since logica_ decides which buttons appear.
void TDlgRelatie::showEvent(QShowEvent* event) {
  // Kept until hideEvent puts it back, so a change of this setting during the show does not
  // outlast the dialog.
  bewaard_geen_auto_aanvullen_ = Configuratie.Voorkeur.GeenAutoAanvullen();
  const int32_t* plaats = Configuratie.Voorkeur.RelatieVenster;
  const QSize maat(plaats[2] != 0 ? plaats[2] : kStandaardBreedte,
                   plaats[3] != 0 ? plaats[3] : kStandaardHoogte);
  // The settings' first place (200, 200) was never chosen by the user.
  const bool onthouden =
      (plaats[0] != 0 || plaats[1] != 0) && (plaats[0] != 200 || plaats[1] != 200);
  resize(maat);
  PlaatsVenster(this, parentWidget(),
                onthouden ? QRect(QPoint(plaats[1], plaats[0]), maat) : QRect());
  pbStatus->hide();
  // Guards against index changes of the combo box during the translation, which are no choice by
  // the user.
  verzoek_laden_ = true;
  TranslateControl(this);
  verzoek_laden_ = false;
  const bool alleenToevoegen = logica_.Huidig().toevoegen != 0;
  ButKiesUItLijst->setVisible(!alleenToevoegen);
  CmbSoort->setEnabled(!alleenToevoegen && CmbSoort->count() > 0);
  // Set after TranslateControl, because this text is already translated when it is assigned.
  ButVolgende->setText(Cp1252ToQString(
      TranslateTekst(alleenToevoegen ? "Volgende toevoegen" : "Volgende koppelen")));
  getypt_ = false;
  // Undoes the lock that a choice in an earlier show may have left.
  EnableInvoer(true);
  // Every person the caller did not exclude (Stamboom::ExcludePersonen).
  if (boom_ != nullptr) boom_->ToonKiesbarePersonen();
  Personenlijst->SetStamboom(boom_);
  Personenlijst->ClearSelectie();
  // Set before the callback is installed, so that its first call does the search and sets the
  // focus.
  eerste_idle_ = true;
  IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
  QDialog::showEvent(event);
}

// Writes top before left, the order in which showEvent reads them back.
void TDlgRelatie::BewaarPlaats() {
  int32_t* plaats = Configuratie.Voorkeur.RelatieVenster;
  plaats[0] = y();
  plaats[1] = x();
  plaats[2] = width();
  plaats[3] = height();
}

void TDlgRelatie::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
    IdleScheduler::Instance().Remove(this);
    BewaarPlaats();
  }
  QDialog::changeEvent(event);
}

// Undoes what showEvent set up: the completion setting, the limited set of persons, the idle
// callback and the translation. Without ToonAlle the rest of the program would still see only the
// choosable persons.
void TDlgRelatie::hideEvent(QHideEvent* event) {
  BewaarPlaats();
  Configuratie.Voorkeur.SetGeenAutoAanvullen(bewaard_geen_auto_aanvullen_);
  if (boom_ != nullptr) boom_->Personen().ToonAlle();
  IdleScheduler::Instance().Remove(this);
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
