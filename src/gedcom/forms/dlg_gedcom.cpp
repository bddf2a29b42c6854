/*
 * Takes the user's choices for a GEDCOM import, turns them into one order for the import engine
 * and shows the run as a log, a status text and a bar. The engine runs inside ButImportClick on
 * the same thread and calls back through DialoogMelder. The window therefore repaints and takes
 * clicks only when DoorGaan or ShowStatus lets events through. state_ ties the parts together: it
 * decides whether an import may start, whether closing means cancelling, and whether log lines
 * wait or are written at once. The folders last chosen and the bar's last total stand at file
 * scope, so they outlive a single use of the dialog.
 */
#include "gedcom/forms/dlg_gedcom.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <tuple>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "gedcom/import/gedcom_import.h"
#include "gedcom/import/import_rit.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/restore_locatie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"

namespace fs = std::filesystem;

TDlgGedcom* DlgGedcom = nullptr;

namespace {

// The text is taken as it stands, in UTF-8 and without trimming.
std::string Pad(const QLineEdit* edit) { return edit->text().toStdString(); }

// Kept for the whole run of the program, shared by every use of the dialog.
std::string gekozenGedcomMap;
// Empty until a tree file has been picked in OutputClick; from then on BoomMap answers with the
// folder of that pick.
std::string gekozenBoomMap;
// Counts the picks made in OutputClick, cancelled ones excluded, and numbers the proposed name
// when no GEDCOM file was chosen.
int aantalGekozenBomen = 0;
// The total for which ShowProgress last set the bar's range. ButImportClick puts it back to 0
// together with the range.
int64_t laatsteTotaal = 0;

std::string DataMap() {
  return GetMyDocumentsFolder() + "/" + platform::ProgramTextToPath(GetProgrammaTitel());
}

std::string BoomMap() { return gekozenBoomMap.empty() ? DataMap() + "/Stambomen" : gekozenBoomMap; }

// The import's callbacks onto the dialog.
class DialoogMelder final : public gedcom::ImportMelder {
 public:
  // Keeps only a reference. ButImportClick makes the object on its own stack, so it lives no
  // longer than the one run it reports on.
  explicit DialoogMelder(TDlgGedcom& d) : d_(d) {}
  // Draws first and then asks DoorGaan, which may process events and put the cancel question. The
  // answer false tells the import to stop.
  bool Voortgang(int64_t totaal, int64_t gedaan) override {
    d_.ShowProgress(totaal, gedaan);
    return d_.DoorGaan();
  }
  void Melding(const std::string& tekst, bool fout, int64_t regel) override {
    d_.ShowMessage(gedcom::MetRegelnummer(tekst, regel), fout);
  }
  // The same message in two forms: tekst goes to the program's log, getoond to the screen.
  void MeldingGetoond(const std::string& tekst, const std::u16string& getoond, bool fout,
                      int64_t regel) override {
    const std::string t = gedcom::MetRegelnummer(tekst, regel);
    // The line number is taken to stand in front of the message, so the first t.size() -
    // tekst.size() bytes are the prefix. With 9 bytes added, the first 9 are converted and put
    // before getoond. When nothing was added the prefix is empty.
    d_.ShowMessage(
        t, fout,
        (t == tekst ? QString() : Cp1252ToQString(t.substr(0, t.size() - tekst.size()))) +
            QString::fromStdU16String(getoond));
  }
  void Status(const std::string& tekst) override { d_.ShowStatus(tekst); }

 private:
  TDlgGedcom& d_;
};

QGroupBox* Groep(const char* titel, const char* naam, QWidget* ouder) {
  auto* g = new QGroupBox(QString::fromLatin1(titel), ouder);
  g->setObjectName(QString::fromLatin1(naam));
  return g;
}

}  // namespace

// Builds two panels in one layout, the input and the log, of which ToonLog shows one at a time.
// The buttons stand below both and so stay in reach during the import. The widgets belong to their
// Qt parents and are not deleted by hand.
TDlgGedcom::TDlgGedcom(QWidget* parent)
    : QDialog(parent), gedcom_(std::make_unique<gedcom::Gedcom>()) {
  setObjectName(QStringLiteral("DlgGedcom"));
  setWindowTitle(QStringLiteral("GEDCOM Import"));
  SetHelpContext(this, 11115000);
  auto* lagen = new QVBoxLayout(this);

  PnlDialog = new QWidget(this);
  PnlDialog->setObjectName(QStringLiteral("PnlDialog"));
  auto* dialoog = new QVBoxLayout(PnlDialog);
  dialoog->setContentsMargins(0, 0, 0, 0);
  ChkHuidig = new QCheckBox(QStringLiteral("Importeren in huidige stamboom"), PnlDialog);
  ChkHuidig->setObjectName(QStringLiteral("ChkHuidig"));
  dialoog->addWidget(ChkHuidig);

  QGroupBox* bestanden = Groep("Bestanden", "GrpBestanden", PnlDialog);
  auto* rooster = new QGridLayout(bestanden);
  LblGEDCOM = new QLabel(QStringLiteral("GEDCOM"), bestanden);
  LblGEDCOM->setObjectName(QStringLiteral("LblGEDCOM"));
  Import = new QLineEdit(bestanden);
  Import->setObjectName(QStringLiteral("Import"));
  Import->setMinimumWidth(Import->fontMetrics().averageCharWidth() * 50);
  LblGEDCOM->setBuddy(Import);
  SpeedButton1 = new QToolButton(bestanden);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("..."));
  LblStamboom = new QLabel(QStringLiteral("Stamboom"), bestanden);
  LblStamboom->setObjectName(QStringLiteral("LblStamboom"));
  Output = new QLineEdit(bestanden);
  Output->setObjectName(QStringLiteral("Output"));
  LblStamboom->setBuddy(Output);
  SpeedButton2 = new QToolButton(bestanden);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setText(QStringLiteral("..."));
  rooster->addWidget(LblGEDCOM, 0, 0);
  rooster->addWidget(Import, 0, 1);
  rooster->addWidget(SpeedButton1, 0, 2);
  rooster->addWidget(LblStamboom, 1, 0);
  rooster->addWidget(Output, 1, 1);
  rooster->addWidget(SpeedButton2, 1, 2);
  rooster->setColumnStretch(1, 1);
  dialoog->addWidget(bestanden);

  auto* opties = new QHBoxLayout;
  QGroupBox* karakterset = Groep("Karakterset", "GrpKarakterset", PnlDialog);
  auto* sets = new QVBoxLayout(karakterset);
  // All five buttons get the same parent, which makes Qt treat them as one exclusive group:
  // checking one clears the others. A button with another parent would fall outside that group.
  auto radio = [&](const char* tekst, const char* naam) {
    auto* r = new QRadioButton(QString::fromLatin1(tekst), karakterset);
    r->setObjectName(QString::fromLatin1(naam));
    sets->addWidget(r);
    return r;
  };
  RadAutomatisch = radio("Automatisch", "RadAutomatisch");
  RadANSI = radio("ANSI", "RadANSI");
  RadANSEL = radio("ANSEL", "RadANSEL");
  RadOEM = radio("OEM", "RadOEM");
  RadUTF8 = radio("UTF-8", "RadUTF8");
  RadAutomatisch->setChecked(true);
  opties->addWidget(karakterset);
  auto* rechts = new QVBoxLayout;
  QGroupBox* onbekend = Groep("Onbekende gegevens", "GrpOnbekend", PnlDialog);
  auto* onbekendLagen = new QVBoxLayout(onbekend);
  ChkNotitie = new QCheckBox(QStringLiteral("Opnemen in notitie of opmerking"), onbekend);
  ChkNotitie->setObjectName(QStringLiteral("ChkNotitie"));
  ChkNotitie->setChecked(true);
  onbekendLagen->addWidget(ChkNotitie);
  rechts->addWidget(onbekend);
  QGroupBox* overig = Groep("Overig", "GrpOverig", PnlDialog);
  auto* overigLagen = new QVBoxLayout(overig);
  ChkNaamconversie =
      new QCheckBox(QStringLiteral("Namen omzetten in hoofdletters en kleine letters"), overig);
  ChkNaamconversie->setObjectName(QStringLiteral("ChkNaamconversie"));
  ChkTussenvoegsel = new QCheckBox(QStringLiteral("Tussenvoegsels in apart veld"), overig);
  ChkTussenvoegsel->setObjectName(QStringLiteral("ChkTussenvoegsel"));
  ChkTussenvoegsel->setChecked(true);
  overigLagen->addWidget(ChkNaamconversie);
  overigLagen->addWidget(ChkTussenvoegsel);
  rechts->addWidget(overig);
  rechts->addStretch(1);
  opties->addLayout(rechts, 1);
  dialoog->addLayout(opties);
  lagen->addWidget(PnlDialog, 1);

  PnlLog = new QWidget(this);
  PnlLog->setObjectName(QStringLiteral("PnlLog"));
  auto* log = new QVBoxLayout(PnlLog);
  log->setContentsMargins(0, 0, 0, 0);
  auto* logLabel = new QLabel(QStringLiteral("Log"), PnlLog);
  logLabel->setObjectName(QStringLiteral("LblLog"));
  log->addWidget(logLabel);
  MemoLog = new QTextEdit(PnlLog);
  MemoLog->setObjectName(QStringLiteral("MemoLog"));
  MemoLog->setReadOnly(true);
  MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoLog->setLineWrapMode(QTextEdit::NoWrap);
  log->addWidget(MemoLog, 1);
  LblBar = new QLabel(QStringLiteral("Records toevoegen"), PnlLog);
  LblBar->setObjectName(QStringLiteral("LblBar"));
  LblBar->setWordWrap(true);
  log->addWidget(LblBar);
  Bar = new QProgressBar(PnlLog);
  Bar->setObjectName(QStringLiteral("Bar"));
  Bar->setTextVisible(false);
  log->addWidget(Bar);
  lagen->addWidget(PnlLog, 1);
  PnlLog->setVisible(false);

  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  ButImport = new QPushButton(QStringLiteral("Import"), this);
  ButImport->setObjectName(QStringLiteral("ButImport"));
  ButImport->setDefault(true);
  // Both paths are still empty here; CanImport decides from the first change on.
  ButImport->setEnabled(false);
  butOK = new QPushButton(QStringLiteral("Annuleer"), this);
  butOK->setObjectName(QStringLiteral("butOK"));
  knoppen->addWidget(ButImport);
  knoppen->addWidget(butOK);
  lagen->addLayout(knoppen);

  // clicked comes only from the user, not from setChecked. Code that sets the box itself has to
  // call ChkHuidigClick afterwards, as showEvent does.
  connect(ChkHuidig, &QCheckBox::clicked, this, [this] { ChkHuidigClick(); });
  // textChanged also fires on setText, so a path filled in by ImportClick or OutputClick passes
  // the same check as a typed one.
  connect(Import, &QLineEdit::textChanged, this, [this] { ImportChange(); });
  connect(Output, &QLineEdit::textChanged, this, [this] { ImportChange(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { ImportClick(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { OutputClick(); });
  connect(ButImport, &QPushButton::clicked, this, [this] { ButImportClick(); });
  connect(butOK, &QPushButton::clicked, this, [this] { butOKClick(); });
}

// Defaulted here and not in the header, because unique_ptr needs the complete gedcom::Gedcom to
// delete it and the header only declares that class.
TDlgGedcom::~TDlgGedcom() = default;

std::string TDlgGedcom::GedcomMap() { return DataMap() + "/Gedcom"; }

bool TDlgGedcom::BoomMagIn(const std::string& pad) { return !gedcom::LigtIn(pad, GedcomMap()); }

// For /data/smit.ged the proposal is /data/smit. If that lies in the GEDCOM folder it becomes smit
// in the folder given by BoomMap. An empty path gives an empty proposal.
std::string TDlgGedcom::BoomVoorstel(const std::string& gedcomPad) {
  if (gedcomPad.empty()) return {};
  const fs::path ged(gedcomPad);
  const std::string naast = (ged.parent_path() / ged.stem()).string();
  return BoomMagIn(naast) ? naast : BoomMap() + "/" + ged.stem().string();
}

bool TDlgGedcom::OutsideGedcomFolder() const { return BoomMagIn(Pad(Output)); }

// Importing into the open tree needs only the GEDCOM path. A new tree also needs a target outside
// the GEDCOM folder. False in any state but idle, so handlers that refresh the button cannot
// enable it during a run.
bool TDlgGedcom::CanImport() const {
  if (state_ != 0) return false;
  if (ChkHuidig->isChecked()) return !Import->text().isEmpty();
  return !Import->text().isEmpty() && !Output->text().isEmpty() && OutsideGedcomFolder();
}

// Prepares the dialog for a new use, since one object may be shown many times. The paths of the
// previous use stay in their fields; the outcome of the previous import is forgotten.
void TDlgGedcom::showEvent(QShowEvent* event) {
  TranslateControl(this);
  ChkHuidig->setChecked(false);
  RadAutomatisch->setChecked(true);
  ChkNotitie->setChecked(true);
  ChkTussenvoegsel->setChecked(true);
  // Without an open tree there is nothing to import into, so the box, just cleared, cannot be
  // checked.
  ChkHuidig->setEnabled(stamboom != nullptr && stamboom->IsOpen());
  ChkHuidigClick();
  ToonLog(false);
  // This text is more than a label: butOKClick reads it to choose between accepting and rejecting.
  butOK->setText(Cp1252ToQString(TranslateTekst("Annuleer")));
  nieuweBoom_.clear();
  openBoomGeraakt_ = false;
  state_ = 0;
  afbrekenGevraagd_ = false;
  // Asked again after state_ is set to idle, because CanImport depends on it.
  ButImport->setEnabled(CanImport());
  QDialog::showEvent(event);
}

void TDlgGedcom::hideEvent(QHideEvent* event) {
  MemoLog->clear();
  // Lines still waiting would otherwise appear at the top of the log in the next use.
  wachtend_.clear();
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

void TDlgGedcom::closeEvent(QCloseEvent* event) {
  // The close box during the import is the cancel question.
  if (state_ == 1) {
    event->ignore();
    butOKClick();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape arrives here too. During a run it only leaves the cancel request, and the dialog stays
// open until the import has come to its end.
void TDlgGedcom::reject() {
  if (state_ == 1) {
    butOKClick();
    return;
  }
  QDialog::reject();
}

void TDlgGedcom::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The two panels are never visible together.
void TDlgGedcom::ToonLog(bool log) {
  PnlDialog->setVisible(!log);
  PnlLog->setVisible(log);
}

void TDlgGedcom::ChkHuidigClick() {
  const bool huidig = ChkHuidig->isChecked();
  LblStamboom->setEnabled(!huidig);
  Output->setEnabled(!huidig);
  SpeedButton2->setEnabled(!huidig);
  ButImport->setEnabled(CanImport());
}

void TDlgGedcom::ImportChange() {
  if (!OutsideGedcomFolder()) {
    ShowFout(TranslateTekst("Stamboombestand mag niet opgeslagen worden in de map ") +
                 platform::PathToMessageText(GedcomMap()),
             this);
  }
  ButImport->setEnabled(CanImport());
}

void TDlgGedcom::ImportClick() {
  const std::string map = gekozenGedcomMap.empty() ? GedcomMap() : gekozenGedcomMap;
  std::string gekozen;
  if (KiesGedcom) {
    gekozen = KiesGedcom(map);
  } else {
    gekozen = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(map),
                                           QStringLiteral("GEDCOM (*.ged)"))
                  .toStdString();
  }
  // A cancelled dialog gives an empty path and changes neither the fields nor the remembered
  // folder.
  if (!gekozen.empty()) {
    gekozenGedcomMap = fs::path(gekozen).parent_path().string();
    gekozenGedcom_ = gekozen;
    Import->setText(QString::fromStdString(gekozen));
    const std::string voorstel = BoomVoorstel(gekozen) + ".hrdf";
    // True when the proposal is the very file of the open tree, for instance when smit.ged lies
    // beside an opened smit.hrdf.
    const bool isOpen =
        stamboom != nullptr && stamboom->IsOpen() &&
        IsZelfdeBestand(voorstel, stamboom->Folder() + stamboom->Naam() + stamboom->Extensie());
    if (!importIntoCurrent_ && !isOpen && BoomMagIn(voorstel)) {
      Output->setText(QString::fromStdString(voorstel));
    } else {
      // With the field empty CanImport refuses a new tree, so the user has to name a target
      // himself.
      Output->clear();
    }
  }
  ButImport->setEnabled(CanImport());
}

void TDlgGedcom::OutputClick() {
  const std::string map = BoomMap();
  std::string voorstel;
  if (!gekozenGedcom_.empty()) {
    voorstel = map + "/" + fs::path(gekozenGedcom_).stem().string();
  } else {
    voorstel = "Familie";
    // The first proposal is "Familie"; after one pick it is "Familie1", after two "Familie2".
    if (aantalGekozenBomen != 0) voorstel += std::to_string(aantalGekozenBomen);
  }
  std::string gekozen;
  if (KiesStamboom) {
    gekozen = KiesStamboom(map, voorstel);
  } else {
    // A proposal made from the GEDCOM name already contains the folder; the bare "Familie" does
    // not and gets it here.
    const std::string begin =
        voorstel.find('/') == std::string::npos ? map + "/" + voorstel : voorstel;
    // The dialog's own overwrite question is off because ButImportClick asks it, on the path that
    // NieuwDoelPad finally gives.
    gekozen = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(begin),
                                           QStringLiteral("Helmrod (*.hrdf)"), nullptr,
                                           QFileDialog::DontConfirmOverwrite)
                  .toStdString();
  }
  if (!gekozen.empty()) {
    gekozenBoomMap = fs::path(gekozen).parent_path().string();
    ++aantalGekozenBomen;
    Output->setText(QString::fromStdString(gekozen));
  }
  ButImport->setEnabled(CanImport());
}

// Checks the input, runs the whole import and shows its outcome before it returns. Up to the
// overwrite question each early return leaves the input panel and state_ untouched, so the user
// can correct the input and try again.
void TDlgGedcom::ButImportClick() {
  if (state_ != 0) return;
  // Read at the start, before any question or the import itself can take time. Ctrl becomes the
  // order's direct flag; Shift closes the dialog as soon as the run is over.
  bool ctrl = false, shift = false;
  if (Toetsen) {
    std::tie(ctrl, shift) = Toetsen();
  } else {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    ctrl = m.testFlag(Qt::ControlModifier);
    shift = m.testFlag(Qt::ShiftModifier);
  }
  importIntoCurrent_ = ChkHuidig->isChecked() && stamboom != nullptr && stamboom->IsOpen();
  const std::string gedcomPad = Pad(Import);
  if (!platform::FileExists(gedcomPad)) {
    ShowFout(TranslateTekst("GEDCOM bestand ") + platform::PathToMessageText(gedcomPad) +
                 TranslateTekst(" bestaat niet."),
             this);
    Import->setFocus();
    Import->selectAll();
    return;
  }
  gedcom::ImportOpdracht opdracht;
  opdracht.gedcom = gedcomPad;
  opdracht.open = stamboom;
  opdracht.inOpenBoom = importIntoCurrent_;
  opdracht.direct = ctrl;
  opdracht.gedcomMap = GedcomMap();
  if (!importIntoCurrent_) {
    opdracht.doel = gedcom::NieuwDoelPad(Pad(Output), gedcomPad);
    {
      // Without the blocker setText would run ImportChange, which can show its own error about the
      // folder just before DoelWeigering gives its verdict on the same path.
      const QSignalBlocker stil(Output);
      Output->setText(QString::fromStdString(opdracht.doel));
    }
    // A refusal comes before the overwrite question, so nobody is asked to confirm a target that
    // cannot be used.
    const std::string weigering =
        gedcom::DoelWeigering(opdracht.doel, stamboom, opdracht.gedcomMap);
    if (!weigering.empty()) {
      ShowFout(weigering, this);
      return;
    }
    if (platform::FileExists(opdracht.doel) &&
        !ShowVraag(platform::PathToMessageText(opdracht.doel) +
                       TranslateTekst(" bestaat al. Overschrijven?"),
                   this)) {
      return;
    }
  }
  opdracht.optPrefixes = ChkTussenvoegsel->isChecked();
  opdracht.optNameCase = ChkNaamconversie->isChecked();
  opdracht.optUnsupportedToNote = ChkNotitie->isChecked();
  opdracht.charset = RadANSI->isChecked()    ? gedcom::Tekenset::Ansi
                     : RadANSEL->isChecked() ? gedcom::Tekenset::Ansel
                     : RadUTF8->isChecked()  ? gedcom::Tekenset::Utf8
                     : RadOEM->isChecked()   ? gedcom::Tekenset::Oem
                                             : gedcom::Tekenset::Automatisch;

  WriteLog("");
  WriteLog("START GEDCOM IMPORT");
  // A range of 0 to 0 makes Qt show a busy bar until the first total is known.
  Bar->setRange(0, 0);
  Bar->setValue(0);
  // Needed when the same file is imported twice: with the old total of, say, 5000 still stored,
  // ShowProgress would see no change and leave the bar at its busy range.
  laatsteTotaal = 0;
  butOK->setText(Cp1252ToQString(TranslateTekst("Annuleer")));
  ToonLog(true);
  Bar->setVisible(true);
  ButImport->setEnabled(false);
  // Must be set before the engine starts. From here on ShowMessage lets lines wait, closing the
  // window becomes a cancel request, and DoorGaan is willing to ask the question.
  state_ = 1;
  afbrekenGevraagd_ = false;
  nieuweBoom_.clear();

  DialoogMelder melder(*this);
  Stamboom* open = stamboom;
  // Returns only when the import has ended. The last argument is the engine's means of having the
  // open tree closed: true when there was none or it was closed, false when the user kept it or no
  // closing function is installed.
  gedcom::ImportAfloop af = gedcom::VoerImportUit(*gedcom_, opdracht, &melder, [&] {
    if (open == nullptr) return true;
    if (!SluitOpenBoom || !SluitOpenBoom()) return false;
    stamboom = nullptr;  // freed by the main window
    return true;
  });
  // Read before state_ goes back to idle, which wipes out the difference between a finished and a
  // cancelled run.
  const bool gestopt = state_ == 2;
  // Idle before the outcome is reported, so the summary lines below go into the log at once and
  // the dialog can be closed normally again.
  state_ = 0;
  // Stays true after a failed or cancelled run into the open tree; only a refusal counts as not
  // having touched it.
  openBoomGeraakt_ = importIntoCurrent_ && !af.geweigerd;

  if (af.geweigerd) {
    // Nothing was done: back to the input, with the reason in sight.
    SchrijfLog();
    ShowFout(af.fout, this);
    WriteLog("GEDCOM import: [FOUT] " + af.fout);
    ToonLog(false);
    ButImport->setEnabled(CanImport());
    return;
  }
  if (af.gelukt) {
    for (const std::string& regel : gedcom::SamenvattingRegels(af)) ShowMessage(regel, false);
    if (importIntoCurrent_) {
      stamboom->Header().programVersion = ProgrammaVersieNummer();
    } else {
      nieuweBoom_ = af.boomPad;
    }
  } else {
    for (const std::string& regel : gedcom::SamenvattingRegels(af)) ShowMessage(regel, false);
    if (!af.fout.empty()) {
      size_t begin = 0;
      // Shows the error text line by line. For "AB\r\nCD", 6 long, begin runs 0, 4, 8: it shows
      // "AB" and "CD", and 8 is past the end. At the last line eind equals the size, so the step
      // of 2 always ends the loop. Because of <=, a text ending in a line break gives one empty
      // line more.
      while (begin <= af.fout.size()) {
        size_t eind = af.fout.find("\r\n", begin);
        if (eind == std::string::npos) eind = af.fout.size();
        ShowMessage(af.fout.substr(begin, eind - begin), true);
        begin = eind + 2;
      }
    }
  }
  // A damaged file says so in the last line of the log and in the status.
  const std::string eind = gedcom::EindRegel(af);
  if (af.structuurFouten > 0) ShowMessage(eind, true);
  ShowStatus(eind);
  SchrijfLog();
  Bar->setVisible(false);
  butOK->setText(Cp1252ToQString(TranslateTekst("OK")));
  if (af.gelukt) {
    WriteLog("EINDE GEDCOM IMPORT");
    WriteLog("");
  }
  // The result is then Rejected even when the import succeeded. nieuweBoom_ keeps its path all the
  // same, so NieuweBoom() and not the dialog's result tells whether there is a new tree.
  if (gestopt || shift) {
    QDialog::reject();
    return;
  }
  setResult(QDialog::Accepted);
  // The dialog stays open for the user to read the log. The button now reads OK, so the next press
  // accepts.
  butOK->setFocus();
}

// One button with three meanings: a cancel request during the run, accept when its text is the
// translated "OK", and reject otherwise.
void TDlgGedcom::butOKClick() {
  if (state_ == 1) {
    // Asked by the import between two lines, not from inside this click.
    afbrekenGevraagd_ = true;
    return;
  }
  if (butOK->text() == Cp1252ToQString(TranslateTekst("OK"))) {
    accept();
  } else {
    QDialog::reject();
  }
}

// Called very often, so it refreshes the window at most once every 50 ms: after a refresh at 120
// the next comes at 170 or later. The cancel request is looked at in each call, directly after the
// events, so a click just processed is answered in the same call.
bool TDlgGedcom::DoorGaan() {
  // One clock for the whole program run, never restarted. The time of the last refresh is a member
  // and is only compared with this clock.
  static QElapsedTimer klok;
  if (!klok.isValid()) klok.start();
  if (klok.elapsed() - laatsteVerversing_ >= 50) {
    laatsteVerversing_ = klok.elapsed();
    SchrijfLog();
    QApplication::processEvents();
  }
  if (afbrekenGevraagd_ && state_ == 1) {
    // Cleared before the question, so that after a "no" the import goes on and a later press asks
    // again.
    afbrekenGevraagd_ = false;
    if (ShowVraag(TranslateTekst("GEDCOM import afbreken?"), this)) state_ = 2;
  }
  // Once the user has said yes, every further call gives false as well, until ButImportClick sets
  // the state back to idle.
  return state_ != 2;
}

void TDlgGedcom::ShowProgress(int64_t totaal, int64_t gedaan) {
  // The bar counts in thousandths, so that any total fits its int.
  if (totaal != laatsteTotaal) {
    Bar->setRange(0, totaal > 0 ? 1000 : 0);
    laatsteTotaal = totaal;
  }
  // The product is formed in 64 bits and only the result, in thousandths, becomes an int: 250 of
  // 2000 gives 125. A total of 0 is skipped, which also avoids dividing by it.
  if (totaal > 0) Bar->setValue(static_cast<int>(gedaan * 1000 / totaal));
}

// Lets events through without the 50 ms limit of DoorGaan, so a new status is visible even if the
// next step takes long. A cancel click handled here only leaves its request for DoorGaan.
void TDlgGedcom::ShowStatus(const std::string& tekst) {
  LblBar->setText(Cp1252ToQString(tekst));
  SchrijfLog();
  QApplication::processEvents();
}

// Puts a time before the line and lets it wait for the log panel. The program's log gets tekst at
// once, even when getoond is what the screen shows.
void TDlgGedcom::ShowMessage(const std::string& tekst, bool fout, const QString& getoond) {
  const QString regel = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) +
                        QStringLiteral(" -> ") +
                        (getoond.isEmpty() ? Cp1252ToQString(tekst) : getoond);
  wachtend_.emplace_back(regel, fout);
  WriteLog((fout ? "GEDCOM import: [FOUT] " : "GEDCOM import: ") + tekst);
  // Outside a run no DoorGaan follows to write the waiting lines, so they are written here.
  if (state_ == 0) SchrijfLog();
}

// The waiting lines go to the top of the log at once, newest first.
void TDlgGedcom::SchrijfLog() {
  if (wachtend_.empty()) return;
  QString html;
  // Walks backwards because the whole batch is inserted at the top: with A, B and C waiting, the
  // log begins C, B, A, followed by the older lines.
  for (auto it = wachtend_.rbegin(); it != wachtend_.rend(); ++it) {
    html += it->second ? QStringLiteral("<font color=\"red\">") : QStringLiteral("<font>");
    // Message text can contain < or &, which insertHtml would otherwise read as markup.
    html += it->first.toHtmlEscaped();
    html += QStringLiteral("</font><br>");
  }
  wachtend_.clear();
  QTextCursor c(MemoLog->document());
  c.movePosition(QTextCursor::Start);
  c.insertHtml(html);
  // Moves the visible cursor as well, so the view scrolls to the newest line; the cursor used for
  // inserting is a separate one.
  MemoLog->moveCursor(QTextCursor::Start);
}
