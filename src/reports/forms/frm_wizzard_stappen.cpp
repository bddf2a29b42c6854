// The handlers of the report wizard's pages: showing, the route, the
// checks of Next, the colours and the list of page 9, and the writing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <exception>

#include "app/translate.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/stored_path.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/forms/frm_wizzard.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/pad_veld.h"

namespace {

// The platform's colour value: red in the low byte.
uint32_t KleurWaarde(const QColor& c) {
  // Orange (255, 128, 0) becomes 255 + 128 * 256 + 0 = 33023, or 0x0080FF.
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

// An empty message empties and hides the label. Other messages are untranslated keys, which Tr
// turns into the user's language only here.
void ZetFout(QLabel* label, const std::string& fout) {
  label->setText(fout.empty() ? QString() : Tr(fout.c_str()));
  label->setVisible(!fout.empty());
}

// A path as the wizard keeps it: the one on disk, a letter Windows-1252
// lacks kept in the stored form. What no form holds is refused on OK.
std::string WizardPadTekst(const QString& tekst) {
  // The plain conversion stands in where PathToStoredText has no result, so the page state can
  // still be filled while a path is half typed.
  return platform::PathToStoredText(tekst.toStdString()).value_or(QStringToCp1252(tekst));
}

// A folder field's path without the separators at its end: the
// description puts its one separator after the stored form.
QString WizardZonderScheiding(QString map) {
  while (map.size() > 1 && map.endsWith(QLatin1Char('/'))) map.chop(1);
  // "/data/web//" has become "/data/web" here. A lone "/" is kept, because the root would
  // otherwise turn into an empty path.
  return map;
}

std::string SjabloonMap() { return Configuratie.Voorkeur.SjablonenMap.Pad(); }

// The stored form of the folder a folder field names: "~" is the home
// folder; any other path not from the root is refused in words, with the
// focus in the field.
std::optional<std::string> WizardMapVeld(QLineEdit* veld) {
  // Either step can refuse: the first resolves the text to a path, the second turns that path into
  // its stored form. Callers go on with the returned value, not with the text of the field.
  const std::optional<std::string> pad = MapVeldPad(veld, WizardZonderScheiding(veld->text()));
  if (!pad) return std::nullopt;
  return PadVeldOpslag(veld, QString::fromStdString(*pad));
}

}  // namespace

// Spontaneous shows come from the window system, such as restoring a minimised window. They must
// not reach FormShow, which would throw away what the user has filled in.
void TFrmWizzard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// Puts the untranslated texts back once the dialog is really hidden, so that the next FormShow
// translates from the source texts again. Minimising is spontaneous and leaves the translation
// alone.
void TFrmWizzard::hideEvent(QHideEvent* event) {
  if (vertaald_ && !event->spontaneous()) {
    TranslateControlBack(this);
    vertaald_ = false;
  }
  QDialog::hideEvent(event);
}

void TFrmWizzard::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Leaving a name field triggers its check from here. The event still goes on to the base class, so
// the field handles its own loss of focus as usual.
bool TFrmWizzard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reden = static_cast<QFocusEvent*>(event)->reason();
    // A dialog of our own takes the focus too: that is no leaving.
    if (reden != Qt::ActiveWindowFocusReason && reden != Qt::PopupFocusReason) {
      if (watched == imp8naamEdit1) imp8naamEdit1Exit();
      if (watched == imp9toevEdit1) imp9toevEdit1Exit();
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Resets the pages and starts the route at its beginning. While bijwerken_ is set UpdateVolgend
// returns at once, so the setters below cannot trigger checks on a half-filled form; the flag is
// cleared just before the one real check at the end.
void TFrmWizzard::FormShow() {
  bijwerken_ = true;
  if (!vertaald_) {
    TranslateControl(this);
    vertaald_ = true;
  }
  imp9listview->setHeaderLabels({Tr("naam"), Tr("S"), Tr("naam uit"), Tr("Mode")});
  FontDialoogFont = QFont(QStringLiteral("Tahoma"));
  FontDialoogFont.setPointSize(10);
  SoortWeb->setChecked(true);
  SoortBestaand->setChecked(false);
  PlaatsGenereer->setChecked(true);
  PlaatsMap->setText(QString::fromStdString(WizardMetScheiding(RapportMapOfTemp())));
  BereikVolledig->setChecked(true);
  BereikVoor->setChecked(false);
  BereikNa->setChecked(true);
  BereikBeide->setChecked(true);
  SetBereik(false);
  ExtraNaam->setChecked(false);
  ExtraNaam->setEnabled(true);
  ExtraHoofd->setChecked(false);
  ExtraHoofd->setEnabled(false);
  ExtraLetters->setValue(1);
  ExtraLetters->setEnabled(false);
  imp8naamEdit1->clear();
  imp8naamEdit2->clear();
  imp9toevEdit1->clear();
  imp9toevEdit2->clear();
  imp9toevEdit2->setEnabled(false);
  imp9toevLabel2->setEnabled(false);
  imp9button1->setEnabled(false);
  imp9button3->setEnabled(false);
  imp9modeRadiog->button(0)->setChecked(true);
  for (QLabel* l : {PlaatsFout, NaamFout, imp8Fout}) ZetFout(l, {});
  // The rows survive from the previous show, so the list is rebuilt from rijen_ with its texts
  // translated anew.
  VulLijst();
  WizzardPrevious->setText(Tr("Vorige"));
  WizzardPrevious->setEnabled(false);
  WizzardVolgend->setText(Tr("Volgende"));
  WizzardVolgend->setEnabled(false);
  // Must come before ToonPagina, which reads the page and the step from the route.
  route_.Start();
  ToonPagina();
  bijwerken_ = false;
  UpdateVolgend();
  ToonDemo();
}

// The page number picks the widget, while the title shows the step along the chosen route. The two
// can differ, since a route need not visit the pages in numerical order.
void TFrmWizzard::ToonPagina() {
  const int p = route_.page();
  PageControl->setCurrentWidget(paginas_[static_cast<size_t>(p)]);
  stap_vakken_[static_cast<size_t>(p)]->setTitle(Tr("Stap") +
                                                 QStringLiteral(" %1").arg(route_.step()));
  ZetHelpTeksten();
}

// Takes a snapshot of the widgets, so that WizardRoute can judge a page without knowing the
// window. Paths and names go in as WizardPadTekst gives them, without a message to the user.
WizardPaginaStaat TFrmWizzard::Staat() const {
  WizardPaginaStaat s;
  s.soortImport = SoortBestaand->isChecked();
  s.soortWeb = SoortWeb->isChecked();
  s.bereikGekozen =
      BereikVolledig->isChecked() || BereikDeel->isChecked() || BereikPersoon->isChecked();
  s.plaatsMap = WizardPadTekst(PlaatsMap->text());
  s.menuNaam = WizardPadTekst(NaamMenuNaam->text());
  s.importNaam = WizardPadTekst(imp8naamEdit1->text());
  s.importMap = WizardPadTekst(imp8naamEdit2->text());
  s.importRijen = static_cast<int>(rijen_.size());
  return s;
}

// Decides whether Next is enabled and shows why not. The button is off during the checks and gets
// its final state in the last line, so an early result is never visible.
void TFrmWizzard::UpdateVolgend() {
  if (bijwerken_) return;
  WizzardVolgend->setEnabled(false);
  const WizardPaginaStaat s = Staat();
  bool aan = route_.VolgendeAan(s);
  switch (route_.page()) {
    case 1:
      ZetFout(PlaatsFout, WizardMapFout(s.plaatsMap));
      break;
    case 6:
      // An empty name gets no message, though the route still decides whether Next is on. Someone
      // who has just opened the page is not met by an error.
      ZetFout(NaamFout, s.menuNaam.empty() ? std::string() : WizardNaamFout(s.menuNaam));
      break;
    case 8: {
      // One label serves two fields: a fault in a filled-in name goes first, otherwise the
      // folder's fault is shown. With a bad name and a bad folder, only the name is reported until
      // it is corrected.
      const std::string fout = s.importNaam.empty() ? WizardMapFout(s.importMap)
                               : WizardNaamFout(s.importNaam).empty()
                                   ? WizardMapFout(s.importMap)
                                   : WizardNaamFout(s.importNaam);
      ZetFout(imp8Fout, fout);
      // Asked only when the page is otherwise in order. A refusal keeps Next off and returns the
      // focus to the name, so that another one can be typed.
      if (aan && !WizardMagSchrijven(SjabloonMap(), WizardSjabloonNaam(s.importNaam), this)) {
        aan = false;
        imp8naamEdit1->setFocus();
      }
      break;
    }
    default:
      break;
  }
  WizzardVolgend->setEnabled(aan);
}

// Moves one page on, or writes the description when the route reports its end. A refused folder
// stops here before the route has moved, so the user stays on the page with the faulty field.
void TFrmWizzard::WizzardVolgendClick() {
  // A folder is read as it is typed: the next page goes on with it.
  QLineEdit* mapVeld = route_.page() == 1   ? PlaatsMap
                       : route_.page() == 8 ? imp8naamEdit2
                                            : nullptr;
  if (mapVeld != nullptr && !WizardMapVeld(mapVeld)) return;
  try {
    // True means there is no further page and the writing starts. The route decides which of the
    // two writers runs.
    if (route_.Volgende()) {
      const bool klaar = route_.route() == kWizardRouteImport ? GenereerImport() : GenereerWeb();
      if (klaar) {
        accept();
        return;
      }
      // The writing did not finish the wizard, so the route is put back on its OK page and the
      // user can change something and try again. If the dialog was hidden meanwhile, there is no
      // page left to refresh.
      route_.TerugNaarOK();
      if (!isVisible()) return;
    }
  } catch (const std::exception& e) {
    ShowFout(e.what(), this);
  }
  ToonPagina();
  WizzardPrevious->setEnabled(true);
  WizzardVolgend->setText(route_.IsOK() ? Tr("OK") : Tr("Volgende"));
  UpdateVolgend();
}

void TFrmWizzard::WizzardPreviousClick() {
  route_.Vorige();
  ToonPagina();
  WizzardPrevious->setEnabled(route_.VorigeAan());
  WizzardVolgend->setText(Tr("Volgende"));
  UpdateVolgend();
}

void TFrmWizzard::SoortWebClick() { UpdateVolgend(); }
void TFrmWizzard::SoortBestaandClick() { UpdateVolgend(); }

// The chooser works on a copy, and the field changes only after OK. An unset KiesMap counts as a
// cancel.
void TFrmWizzard::PlaatsMapKnopClick() {
  std::string map = PlaatsMap->text().toStdString();
  if (KiesMap && KiesMap(map)) PlaatsMap->setText(QString::fromStdString(map));
}

void TFrmWizzard::PlaatsMapChange() { UpdateVolgend(); }
void TFrmWizzard::PlaatsGenereerClick() { UpdateVolgend(); }

// These choices belong to a partial range only; the other two ranges switch them off but keep
// their ticks. The list type is spelled out because check boxes and radio buttons have different
// pointer types, from which none could be deduced.
void TFrmWizzard::SetBereik(bool aan) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{BereikVoor, BereikNa, BereikMan, BereikVrouw, BereikBeide})
    w->setEnabled(aan);
}

void TFrmWizzard::BereikVolledigClick() {
  SetBereik(false);
  UpdateVolgend();
}

void TFrmWizzard::BereikDeelClick() {
  SetBereik(true);
  UpdateVolgend();
}

void TFrmWizzard::BereikPersoonClick() {
  SetBereik(false);
  UpdateVolgend();
}

// The number of letters needs both boxes ticked. Switching the name off greys out ExtraHoofd
// without clearing it, so switching the name on again brings the earlier choice back.
void TFrmWizzard::ExtraNaamClick() {
  const bool aan = ExtraNaam->isChecked();
  ExtraHoofd->setEnabled(aan);
  ExtraLetters->setEnabled(aan && ExtraHoofd->isChecked());
  UpdateVolgend();
}

// ExtraHoofd builds on ExtraNaam, so ticking it ticks the name as well.
void TFrmWizzard::ExtraHoofdClick() {
  if (ExtraHoofd->isChecked()) {
    ExtraLetters->setEnabled(true);
    ExtraNaam->setChecked(true);
  } else {
    ExtraLetters->setEnabled(false);
  }
  UpdateVolgend();
}

// The dialog gets copies of font and colour, so a cancel leaves both members as they were.
void TFrmWizzard::StijlTekstClick() {
  QFont f = FontDialoogFont;
  QColor c = TekstKleur;
  if (KiesFont && KiesFont(f, c)) {
    FontDialoogFont = f;
    TekstKleur = c;
  }
  ToonDemo();
}

// The caller passes the colour member itself, which lets one handler serve several buttons. It is
// overwritten only after OK.
void TFrmWizzard::StijlKleurClick(QColor& kleur) {
  QColor c = kleur;
  if (KiesKleur && KiesKleur(c)) kleur = c;
  ToonDemo();
}

void TFrmWizzard::ToonDemo() {
  // Changes one role in a copy of the widget's palette, so that its other colours stay as they
  // are.
  const auto vul = [](QWidget* w, QPalette::ColorRole rol, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(rol, c);
    w->setPalette(p);
  };
  vul(DemoBlad, QPalette::Window, BladKleur);
  vul(DemoTekst, QPalette::Window, AchtergrondKleur);
  // The order must match DemoRegels: text, link, visited, hover. Index 2, for example, gives
  // VisitedKleur to the label "Bezocht".
  const QColor kleuren[] = {TekstKleur, LinkKleur, VisitedKleur, HoverKleur};
  for (size_t i = 0; i < DemoRegels.size(); ++i) {
    DemoRegels[i]->setFont(FontDialoogFont);
    vul(DemoRegels[i], QPalette::WindowText, kleuren[i]);
  }
}

void TFrmWizzard::NaamMenuNaamChange() { UpdateVolgend(); }

void TFrmWizzard::imp8naamButton1Click() {
  std::string map = imp8naamEdit2->text().toStdString();
  if (KiesMap && KiesMap(map)) imp8naamEdit2->setText(QString::fromStdString(map));
  UpdateVolgend();
}

// Focus can also be lost after the route has moved on; the guard keeps that from running the check
// of a different page.
void TFrmWizzard::imp8naamEdit1Exit() {
  if (route_.page() == 8) UpdateVolgend();
}

// ---- page 9 ----

void TFrmWizzard::UpdateToevoegen() {
  const std::string bestand = WizardPadTekst(imp9toevEdit1->text());
  if (!bestand.empty()) {
    if (!platform::FileExists(platform::ProgramTextToPath(bestand))) {
      ShowFout(TranslateTekst("Het sjabloon ") + bestand + TranslateTekst(" bestaat niet"), this);
      imp9toevEdit1->setFocus();
      // Clears the kind of an earlier file, which would otherwise be taken for the kind of this
      // missing one.
      soort_ = 0;
    } else {
      soort_ = BepaalSoort(bestand, this);
      if (soort_ != 0) List_Record->setText(Tr(WizardSoortTekst(soort_)));
    }
  }
  // A tree can have a current item that is not selected, so removal asks for both.
  const WizardToevoegStaat s = WizardToevoegen(
      !bestand.empty(), soort_, !imp9toevEdit2->text().isEmpty(),
      imp9listview->currentItem() != nullptr && !imp9listview->selectedItems().isEmpty());
  imp9toevLabel2->setEnabled(s.naamUitAan);
  imp9toevEdit2->setEnabled(s.naamUitAan);
  imp9button1->setEnabled(s.voegToeAan);
  imp9button3->setEnabled(s.verwijderAan);
}

void TFrmWizzard::imp9toevButton1Click() {
  std::string bestand = WizardPadTekst(imp9toevEdit1->text());
  if (!KiesBestand || !KiesBestand(bestand)) return;
  imp9toevEdit1->setText(Cp1252ToQString(bestand));
  UpdateToevoegen();
}

void TFrmWizzard::imp9toevEdit1Exit() {
  if (route_.page() == 9) UpdateToevoegen();
}

void TFrmWizzard::imp9toevEdit2KeyUp() { UpdateToevoegen(); }
void TFrmWizzard::imp9modeRadiogClick() { UpdateToevoegen(); }
void TFrmWizzard::imp9listviewSelectItem() { UpdateToevoegen(); }

// Turns the fields into a row of rijen_. The file is checked again, as it may have gone since
// UpdateToevoegen saw it. Duplicates are not filtered: adding a file twice gives two rows.
void TFrmWizzard::imp9button1Click() {
  const std::optional<std::string> bestand = PadVeldOpslag(imp9toevEdit1);
  if (!bestand) return;
  const std::string native = platform::ProgramTextToPath(*bestand);
  if (bestand->empty() || !platform::FileExists(native)) {
    ShowFout(TranslateTekst("File bestaat niet"), this);
    return;
  }
  imp9button1->setEnabled(false);
  WizardImportRij rij;
  // Split on disk, so that each part keeps its own stored form.
  const size_t scheiding = native.find_last_of('/');
  rij.naam = WizardPadTekst(QString::fromStdString(
      scheiding == std::string::npos ? native : native.substr(scheiding + 1)));
  rij.map = scheiding == std::string::npos
                ? std::string()
                : WizardPadTekst(QString::fromStdString(native.substr(0, scheiding + 1)));
  // Kind and mode are kept as untranslated texts; VulLijst translates them for display only.
  rij.soort = WizardSoortTekst(BepaalSoort(*bestand, this));
  rij.naamUit = WizardPadTekst(imp9toevEdit2->text());
  rij.mode = WizardModeTekst(imp9modeRadiog->checkedId());
  rijen_.push_back(rij);
  VulLijst();
  imp9toevEdit1->clear();
  imp9toevEdit2->clear();
  imp9toevEdit2->setEnabled(false);
  imp9toevLabel2->setEnabled(false);
  UpdateVolgend();
}

void TFrmWizzard::imp9button3Click() {
  QTreeWidgetItem* item = imp9listview->currentItem();
  if (item == nullptr) return;
  // The position in the list is also the index in rijen_, because VulLijst adds the rows in that
  // order. Sorting the list would break this. The item itself is gone after VulLijst, so the index
  // is taken first.
  const int index = imp9listview->indexOfTopLevelItem(item);
  if (index >= 0 && index < static_cast<int>(rijen_.size())) rijen_.erase(rijen_.begin() + index);
  VulLijst();
  UpdateToevoegen();
  UpdateVolgend();
}

void TFrmWizzard::VulLijst() {
  // Clearing the list would otherwise signal a changed selection and run UpdateToevoegen, possibly
  // with a message, while the list is half filled.
  const QSignalBlocker stil(imp9listview);
  imp9listview->clear();
  for (const WizardImportRij& r : rijen_) {
    auto* item =
        new QTreeWidgetItem(imp9listview, {Cp1252ToQString(r.naam), Tr(r.soort.c_str()),
                                           Cp1252ToQString(r.naamUit), Tr(r.mode.c_str())});
    // The folder has no column of its own and travels along as data of the first one.
    item->setData(0, Qt::UserRole, Cp1252ToQString(r.map));
  }
  for (int i = 0; i < 4; ++i) imp9listview->resizeColumnToContents(i);
}

// ---- writing ----

bool TFrmWizzard::GenereerWeb() {
  WizardWebKeuzes k;
  const std::optional<std::string> plaats = WizardMapVeld(PlaatsMap);
  if (!plaats) return false;
  // Only the field gets the separator at its end; the description receives the stored path without
  // it.
  PlaatsMap->setText(QString::fromStdString(WizardMetScheiding(PlaatsMap->text().toStdString())));
  k.plaats = *plaats;
  k.maakMap = PlaatsGenereer->isChecked();
  // The whole tree is 0, a part 1, a person 2, and -1 stands for no choice.
  k.bereik = BereikVolledig->isChecked()  ? 0
             : BereikDeel->isChecked()    ? 1
             : BereikPersoon->isChecked() ? 2
                                          : -1;
  k.voorgeslacht = BereikVoor->isChecked();
  k.nageslacht = BereikNa->isChecked();
  k.lijn = BereikMan->isChecked() ? 0 : BereikVrouw->isChecked() ? 1 : 2;
  k.extraNaam = ExtraNaam->isChecked();
  k.extraHoofd = ExtraHoofd->isChecked();
  k.letters = std::to_string(ExtraLetters->value());
  k.tekstKleur = KleurWaarde(TekstKleur);
  k.linkKleur = KleurWaarde(LinkKleur);
  k.visitedKleur = KleurWaarde(VisitedKleur);
  k.hoverKleur = KleurWaarde(HoverKleur);
  k.achtergrondKleur = KleurWaarde(AchtergrondKleur);
  k.bladKleur = KleurWaarde(BladKleur);
  k.font = QStringToCp1252(FontDialoogFont.family());
  k.fontPunten = FontDialoogFont.pointSize();
  k.naam = WizardPadTekst(NaamMenuNaam->text());
  WizardMappen mappen;
  mappen.fragmenten = platform::ProgramDataFolder() + "/Helmrod bestanden";
  mappen.sjablonen = SjabloonMap();
  // Closed also after a failure: nothing was replaced.
  return ::GenereerWeb(mappen, k, this) != WizardUitkomst::kGeweigerd;
}

// Stricter than GenereerWeb: only a finished import closes the wizard, so both a refusal and a
// failure lead back to the OK page.
bool TFrmWizzard::GenereerImport() {
  WizardImportKeuzes k;
  k.naam = WizardPadTekst(imp8naamEdit1->text());
  const std::optional<std::string> map = WizardMapVeld(imp8naamEdit2);
  if (!map) return false;
  k.map = *map;
  k.creeer = imp8naamCheck1->isChecked();
  k.maakLeeg = imp8naamCheck2->isChecked();
  k.rijen = rijen_;
  return ::GenereerImport(SjabloonMap(), k, this) == WizardUitkomst::kKlaar;
}
