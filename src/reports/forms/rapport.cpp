/*
 * Runs one report in a worker thread behind a dialog with a progress bar and a log, then opens the
 * result or lets the user save it. Voorbereid fills the ExportResultaten and creates the thread,
 * the first show starts it, and RapportKlaar handles its end. Dialog and run share that one
 * record: its status tells the stage and its afbreken flag asks the run to stop. A single button
 * starts, cancels and closes, and its current text decides which. The run reaches the user and the
 * disk through the small methods at the end.
 */
#include "reports/forms/rapport.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <atomic>
#include <filesystem>

#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/online_match_status.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "reports/engine/sjab.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/forms/frm_preview.h"
#include "reports/forms/sjab_dialoog_form.h"
#include "reports/rapport_uitvoer.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/open_document.h"

namespace {

// One report at a time: the engine's run parameters and the tree's quiet
// are the run's alone.
std::atomic<bool> rapport_loopt{false};

// Returns an empty string on cancel. The index of the chosen filter goes out through gekozen and
// is -1 when the filter is not in the list, so callers check its range before using it.
std::string KiesMetDialoog(QWidget* eigenaar, const std::string& voorstel,
                           const std::vector<BewaarFilter>& filters, int& gekozen) {
  QFileDialog dlg(eigenaar, Tr("Rapport Naamgeving"), QString::fromStdString(voorstel));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  QStringList lijst;
  for (const BewaarFilter& f : filters) lijst << Cp1252ToQString(f.filter);
  dlg.setNameFilters(lijst);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  gekozen = static_cast<int>(lijst.indexOf(dlg.selectedNameFilter()));
  return dlg.selectedFiles().first().toStdString();
}

}  // namespace

// Replaceable hooks, shared by all instances. While they are empty, RapportKlaar uses the file
// dialog above and Open creates its own preview window.
std::function<std::string(QWidget*, const std::string&, const std::vector<BewaarFilter>&, int&)>
    TRapport::KiesBewaarNaam;
std::function<void(const std::string&, int32_t, bool)> TRapport::OpenPreview;

// Only builds the window; there is no run until Voorbereid. The results record is made here and
// lives as long as the dialog, because the thread works on a reference to it.
TRapport::TRapport(QWidget* owner, int startModus, const std::string& libMap, Stamboom* boom)
    : QDialog(owner),
      start_modus_(startModus),
      lib_map_(libMap),
      boom_(boom),
      res_(std::make_unique<ExportResultaten>()) {
  setObjectName(QStringLiteral("Rapport"));
  setWindowTitle(QStringLiteral("Rapport"));
  Naam = new QLabel(this);
  Naam->setObjectName(QStringLiteral("Naam"));
  Naam->setWordWrap(true);
  // Room for the line with a template's name at any font size.
  Naam->setMinimumWidth(Naam->fontMetrics().averageCharWidth() * 55);
  Voortgang = new QProgressBar(this);
  Voortgang->setObjectName(QStringLiteral("Voortgang"));
  Voortgang->setRange(0, 100);
  Voortgang->setTextVisible(false);
  Afbreken = new QPushButton(QStringLiteral("Annuleer"), this);
  Afbreken->setObjectName(QStringLiteral("Afbreken"));
  Details = new QPushButton(QStringLiteral("<< Details"), this);
  Details->setObjectName(QStringLiteral("Details"));
  // Keeps Enter for the button that starts, cancels or closes.
  Details->setAutoDefault(false);
  Log = new QPlainTextEdit(this);
  Log->setObjectName(QStringLiteral("Log"));
  Log->setReadOnly(true);
  Log->setLineWrapMode(QPlainTextEdit::NoWrap);  // both scroll bars
  Log->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Log->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  auto* lagen = new QVBoxLayout(this);
  lagen->addWidget(Naam);
  lagen->addWidget(Voortgang);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(Details);
  knoppen->addStretch(1);
  knoppen->addWidget(Afbreken);
  lagen->addLayout(knoppen);
  lagen->addWidget(Log, 1);

  connect(Afbreken, &QPushButton::clicked, this, [this] { AfbrekenClick(); });
  connect(Details, &QPushButton::clicked, this, [this] { DetailsClick(); });
}

TRapport::~TRapport() {
  // The run stops before the dialog it talks to goes.
  res_->afbreken = true;
  if (thread_) {
    // The callback goes first, so that the end of the run no longer calls RapportKlaar on a dialog
    // that is being taken down. Only after the wait may the thread object go.
    thread_->SetOnTerminate({});
    thread_->WaitFor();
    thread_.reset();
    rapport_loopt = false;
  }
  bezig_.reset();
  if (vertaald_) TranslateControlBack(this);
}

// A prepared thread that has not been resumed exists but is suspended, and does not count as
// running.
bool TRapport::Loopt() const { return thread_ && !thread_->Finished() && !thread_->Suspended(); }

void TRapport::ZetKnop(const char* tekst) { Afbreken->setText(*tekst ? Tr(tekst) : QString()); }

// Claims the single report slot, fills the run's input and creates the thread without starting it.
// On success the slot stays taken until RapportKlaar or the destructor gives it back.
bool TRapport::Voorbereid(const PERSOON_REC& persoon, bool alt, bool ctrl,
                          const std::string& sjabloon) {
  // exchange sets the flag and returns its old value in one step, so two callers cannot both find
  // it free.
  if (rapport_loopt.exchange(true)) {
    ShowFout(TranslateTekst("Er wordt al een rapport gemaakt"), this);
    return false;
  }
  WriteLog("Rapport: sjabloon " + platform::PathToProgramText(sjabloon) + ", persoon " +
           std::to_string(persoon.persoon.id) + ", datamap " +
           platform::PathToProgramText(lib_map_) + (alt ? ", alt" : "") + (ctrl ? ", ctrl" : ""));
  geen_openen_ = ctrl;
  ToonDetails();
  ExportResultaten& r = *res_;
  r.status = kRapportVoorbereid;
  r.sjabloon = sjabloon;
  r.pakket_lib_map = lib_map_;
  r.zonder_gebruiker_lib = alt;
  const std::string eigen = Configuratie.Voorkeur.SjablonenMap.Pad();
  // An own folder "/data/sjab" gives "/data/sjab/lib User". Without one the field is left alone,
  // since joining to an empty path would give a relative "lib User".
  if (!eigen.empty()) r.gebruiker_lib_map = (std::filesystem::path(eigen) / "lib User").string();
  if (!programma_map_.empty())
    r.programma_lib_map =
        (std::filesystem::path(programma_map_) / "Helmrod sjablonen" / "lib Helmrod").string();
  r.data_map = RapportMapOfTemp();
  r.uitvoer_naam = "HelmrodTmp";
  r.datum_dagnaam = Configuratie.Voorkeur.DatumDagnaam();
  r.datum_woorden = Configuratie.Voorkeur.DatumMaandnaam();
  r.versie = ProgrammaVersie;
  // A cancel or a text left by an earlier run must not reach this one: RapportKlaar takes a
  // non-empty text for a result held in memory.
  r.afbreken = false;
  r.resultaat_tekst.clear();

  thread_ = std::make_unique<SjabExp>(boom_, persoon, r, *this);
  // Set before the thread is resumed, so that even a very short run ends in RapportKlaar.
  thread_->SetOnTerminate([this](platform::Thread&) { RapportKlaar(); });
  sjabloon_naam_ = platform::PathToMessageText(std::filesystem::path(sjabloon).filename().string());
  Naam->setText(Tr("Gereed voor genereren van rapport") + QLatin1Char(' ') +
                Cp1252ToQString(sjabloon_naam_));
  ZetKnop("Start");
  return true;
}

// Returns 0 when another report is still being made, which is also the value of QDialog::Rejected.
// Otherwise it blocks until the dialog closes.
int TRapport::RunModal(const PERSOON_REC& persoon, bool alt, bool ctrl,
                       const std::string& sjabloon) {
  if (!Voorbereid(persoon, alt, ctrl, sjabloon)) return 0;
  return exec();
}

// Translates once, on the first show, and then starts a prepared run by pressing the button from
// code.
void TRapport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (getoond_) return;
  getoond_ = true;
  // These texts are already translated, and AfbrekenClick compares the button with Tr("Start").
  // They are put back after TranslateControl, so that it cannot disturb that comparison.
  const QString knop = Afbreken->text();
  const QString details = Details->text();
  TranslateControl(this);
  vertaald_ = true;
  Afbreken->setText(knop);
  Details->setText(details);
  // Showing the dialog starts the run.
  if (thread_ && res_->status == kRapportVoorbereid) AfbrekenClick();
}

// The button's text is the state: "Start" becomes "Annuleer", and a cancel leads through an empty
// text to "OK". A new text therefore needs its own branch here, or it acts as OK.
void TRapport::AfbrekenClick() {
  const QString knop = Afbreken->text();
  if (knop == Tr("Start") && thread_) {
    res_->status = kRapportGestart;
    // Nothing else writes to the tree while the run reads it.
    bezig_ = std::make_unique<BewerkingBezigScope>();
    ZetKnop("Annuleer");
    Naam->setText(Tr("Bezig met het genereren van rapport") + QLatin1Char(' ') +
                  Cp1252ToQString(sjabloon_naam_));
    thread_->Resume();
  } else if (knop == Tr("Annuleer")) {
    // The flag must be set before the wait, which lasts until the run has noticed it and ended.
    res_->afbreken = true;
    ZetKnop("");
    if (thread_) thread_->WaitFor();
    ZetKnop("OK");
  } else {
    // A failed Open keeps the dialog up but also clears resultaat_bestand_, so the next click
    // closes it.
    if (!resultaat_bestand_.empty() && !Open(resultaat_bestand_)) return;
    Sluit();
  }
}

void TRapport::DetailsClick() {
  Configuratie.Voorkeur.SetRapportDetails(!Configuratie.Voorkeur.RapportDetails());
  ToonDetails();
}

// With the log hidden, the layout fixes the window at its own size. Showing the log must first
// lift that constraint and the size limits, or the resize would have no effect.
void TRapport::ToonDetails() {
  const bool toon = Configuratie.Voorkeur.RapportDetails();
  Log->setVisible(toon);
  if (toon) {
    Details->setText(QStringLiteral("<< ") + Tr("Details"));
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize hint = sizeHint();
    // The width does not shrink, and the height is at least 22 text lines: with a font height of
    // 16 that is 352 pixels.
    resize(std::max(width(), hint.width()), std::max(hint.height(), fontMetrics().height() * 22));
  } else {
    Details->setText(Tr("Details") + QStringLiteral(" >>"));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
}

// Handles the end of the run. The tree and the report slot are released before any outcome is
// judged, since the messages and file dialogs below can stay open for a long time.
void TRapport::RapportKlaar() {
  if (thread_) thread_->ToonWachtend();
  Voortgang->setValue(Voortgang->maximum());
  bezig_.reset();
  rapport_loopt = false;
  const int status = res_->status;
  if (status == kRapportNietPubliceerbaar) {
    ShowFout(TranslateTekst("Huidige persoon mag niet gepubliceerd worden"), this);
    ZetKnop("OK");
    Sluit();
    return;
  }
  if (status != kRapportKlaar) {
    // Also a run that stopped at one of its bounds, not by the user.
    if (status == kRapportFouten || status == kRapportAfgebroken) ZetKnop("OK");
    return;
  }
  const ExportResultaten& r = *res_;
  std::string bestand;
  // A file on disk wins, even when there is also text in memory. Only text without a file goes on
  // to the save dialog.
  if (r.resultaat_tekst.empty() || RapportResultaatBestand(r) != "") {
    bestand = RapportResultaatBestand(r);
  } else {
    // A result held in memory without a place: the user names its file.
    std::string map = !r.uitvoer_map.empty() ? r.uitvoer_map : r.data_map;
    const std::string voorstel = (std::filesystem::path(map) / r.uitvoer_naam).string();
    const std::vector<BewaarFilter> filters = RapportBewaarFilters(r.uitvoer_type);
    int gekozen = 0;
    std::string naam = KiesBewaarNaam ? KiesBewaarNaam(this, voorstel, filters, gekozen)
                                      : KiesMetDialoog(this, voorstel, filters, gekozen);
    if (naam.empty()) {
      ZetKnop("OK");
      return;
    }
    // Adds the extension of the chosen filter; an index of -1 leaves the name as the user typed
    // it.
    if (gekozen >= 0 && gekozen < static_cast<int>(filters.size()))
      naam = MetExtensie(naam, filters[static_cast<size_t>(gekozen)]);
    // A failed write returns before resultaat_bestand_ is set, so this run leaves no file name
    // behind for OK to open.
    if (!platform::WriteWholeFileAtomic(naam, r.resultaat_tekst.data(), r.resultaat_tekst.size())) {
      ShowFout(TranslateTekst("Het rapport kan niet worden bewaard in ") +
                   platform::PathToMessageText(naam),
               this);
      ZetKnop("OK");
      return;
    }
    bestand = naam;
  }
  resultaat_bestand_ = bestand;
  // With ctrl the result is not opened now. Its name has been kept, so the OK button still opens
  // it.
  if (!geen_openen_ && !bestand.empty()) {
    if (Open(bestand))
      Sluit();
    else
      ZetKnop("OK");
    return;
  }
  ZetKnop("OK");
}

// Opens HTML in the preview and other kinds through OpenVeilig. Both failures clear
// resultaat_bestand_, on which AfbrekenClick relies.
bool TRapport::Open(const std::string& bestand) {
  std::error_code fout;
  // With the error code a path that cannot be read counts as not found instead of throwing.
  if (!std::filesystem::is_regular_file(bestand, fout)) {
    ShowFout(TranslateTekst("Het resultaat van het rapport is niet gevonden: ") +
                 platform::PathToMessageText(bestand),
             this);
    resultaat_bestand_.clear();
    return false;
  }
  if (IsHtmlResultaat(bestand)) {
    const std::string naam = std::filesystem::path(bestand).filename().string();
    // rfind from position 0 matches only at the start: "HelmrodTmp.htm" gives false and
    // "Familie.htm" true. The prefix must stay equal to the uitvoer_naam that Voorbereid sets.
    const bool bewaarMap = naam.rfind("HelmrodTmp.", 0) != 0;
    if (OpenPreview) {
      OpenPreview(bestand, start_modus_, bewaarMap);
    } else {
      // Has no parent, because the preview must outlive this dialog, which closes right after a
      // successful open.
      auto* preview = new TFrmPreview(nullptr);
      preview->vensterSoort = start_modus_;
      preview->ShowFile(bestand, std::filesystem::path(bestand).extension().string(), true, true,
                        bewaarMap);
      preview->show();
    }
    return true;
  }
  // Anything else only as a document of a known, safe kind.
  if (!OpenVeilig(bestand, this)) {
    resultaat_bestand_.clear();
    return false;
  }
  return true;
}

void TRapport::Sluit() { done(QDialog::Accepted); }

void TRapport::closeEvent(QCloseEvent* event) {
  // Waits only for a run that was started and not yet told to stop. A prepared thread is still
  // suspended, and waiting for it here could block the window.
  if (res_->status != kRapportVoorbereid && !res_->afbreken && thread_ && !thread_->Finished()) {
    // The run stops at its next token.
    res_->afbreken = true;
    thread_->WaitFor();
  }
  QDialog::closeEvent(event);
}

// Writes through a cursor of its own, so a selection the user made in the log is left alone. No
// line break is added; the text must bring it along.
void TRapport::LogTekst(const std::string& tekst) {
  QTextCursor cursor(Log->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Cp1252ToQString(tekst));
  Log->verticalScrollBar()->setValue(Log->verticalScrollBar()->maximum());
}

void TRapport::ToonVoortgang(int32_t maximum, int32_t positie) {
  // The range ends at 1 or higher, because a progress bar from 0 to 0 shows an endless busy
  // animation.
  if (Voortgang->maximum() != maximum) Voortgang->setRange(0, std::max(maximum, 1));
  // Position 250 of 200 is shown as 200; QProgressBar ignores values outside its range.
  Voortgang->setValue(std::min(positie, maximum));
}

void TRapport::ToonFout(const std::string& tekst) { ShowFout(tekst, this); }
void TRapport::ToonInformatie(const std::string& tekst) { ShowInformatie(tekst, this); }
bool TRapport::StelVraag(const std::string& tekst) { return ShowVraag(tekst, this); }

// Files of the run are written with Durability::kLater, unlike the result saved in RapportKlaar,
// which uses the default.
bool TRapport::SchrijfBestand(const std::string& pad, const std::string& inhoud) {
  return platform::WriteWholeFileAtomic(pad, inhoud.data(), inhoud.size(),
                                        platform::Durability::kLater);
}

bool TRapport::ToonSjabloonDialoog(DSet& dialoog) { return TSjabDialogForm::Toon(this, dialoog); }
