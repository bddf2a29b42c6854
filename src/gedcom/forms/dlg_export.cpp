/*
 * Asks for the path of a GEDCOM file, runs the export to it and shows the outcome in the same
 * window. Showing the dialog resets its widgets, and one click on Export then does the whole run
 * on the GUI thread. The run stays responsive because the progress object handles pending events
 * whenever the exporter asks whether to stop. User input can therefore arrive in the middle of a
 * run, and bezig_ keeps it from closing the dialog or starting a second run. Stop merely sets
 * gestopt_, which the exporter reads through that same progress object.
 */
#include "gedcom/forms/dlg_export.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>
#include <vector>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "gedcom/export/gedcom_exporter.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/stored_path.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"

TDlgExport* DlgExport = nullptr;

namespace {

// The engine's progress over the dialog's bar and stop flag.
class BalkVoortgang final : public Voortgang {
 public:
  // Keeps a reference to the flag, not a copy: a Stop click changes it after construction and
  // Gestopt must see the new value.
  BalkVoortgang(QProgressBar& bar, const bool& gestopt) : bar_(bar), gestopt_(gestopt) {}
  void SetMax(int max) override { bar_.setMaximum(max); }
  // QProgressBar ignores a value above its maximum, so a position that overshoots is cut back:
  // with maximum 100, position 103 fills the bar instead of leaving it where it was.
  void SetPos(int pos) override { bar_.setValue(std::min(pos, bar_.maximum())); }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override {
    // Delivers the waiting clicks and repaints first, so that a Stop click already counts in the
    // value returned below.
    QApplication::processEvents();
    return gestopt_;
  }

 private:
  QProgressBar& bar_;
  const bool& gestopt_;
};

}  // namespace

TDlgExport::TDlgExport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgExport"));
  setWindowTitle(QStringLiteral("GEDCOM Export"));
  auto* lagen = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("GEDCOM-bestand"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  lagen->addWidget(Label1);
  auto* regel = new QHBoxLayout;
  Edit = new QLineEdit(this);
  Edit->setObjectName(QStringLiteral("Edit"));
  Edit->setMinimumWidth(Edit->fontMetrics().averageCharWidth() * 50);
  Label1->setBuddy(Edit);
  ButPath = new QToolButton(this);
  ButPath->setObjectName(QStringLiteral("ButPath"));
  ButPath->setText(QStringLiteral("..."));
  ButPath->setAutoRaise(true);
  regel->addWidget(Edit, 1);
  regel->addWidget(ButPath);
  lagen->addLayout(regel);
  LblSchrijf = new QLabel(QStringLiteral("GEDCOM Exporteren"), this);
  LblSchrijf->setObjectName(QStringLiteral("LblSchrijf"));
  QFont vet = LblSchrijf->font();
  vet.setBold(true);
  LblSchrijf->setFont(vet);
  lagen->addWidget(LblSchrijf);
  Bar = new QProgressBar(this);
  Bar->setObjectName(QStringLiteral("Bar"));
  Bar->setTextVisible(false);
  lagen->addWidget(Bar);
  Resultaat = new QPlainTextEdit(this);
  Resultaat->setObjectName(QStringLiteral("Resultaat"));
  Resultaat->setReadOnly(true);
  Resultaat->setVisible(false);
  lagen->addWidget(Resultaat, 1);
  auto* knoppen = new QHBoxLayout;
  ButInstellingen = new QPushButton(QStringLiteral("Instellingen"), this);
  ButInstellingen->setObjectName(QStringLiteral("ButInstellingen"));
  knoppen->addWidget(ButInstellingen);
  knoppen->addStretch(1);
  ButExport = new QPushButton(QStringLiteral("Export"), this);
  ButExport->setObjectName(QStringLiteral("ButExport"));
  ButExport->setDefault(true);
  ButStop = new QPushButton(QStringLiteral("Stop"), this);
  ButStop->setObjectName(QStringLiteral("ButStop"));
  ButStop->setVisible(false);
  butAnnuleer = new QPushButton(QStringLiteral("Annuleer"), this);
  butAnnuleer->setObjectName(QStringLiteral("butAnnuleer"));
  // Export and Stop sit side by side, but one is hidden while the other shows, so they seem to
  // swap in place.
  for (QPushButton* b : {ButExport, ButStop, butAnnuleer}) knoppen->addWidget(b);
  lagen->addLayout(knoppen);

  connect(Edit, &QLineEdit::textChanged, this, [this] { EditChange(); });
  connect(ButPath, &QToolButton::clicked, this, [this] { ButPathClick(); });
  connect(ButInstellingen, &QPushButton::clicked, this, [this] { ButInstellingenClick(); });
  connect(ButExport, &QPushButton::clicked, this, [this] { ButExportClick(); });
  connect(ButStop, &QPushButton::clicked, this, [this] { gestopt_ = true; });
  // reject is virtual, so this reaches the override below and its bezig_ check.
  connect(butAnnuleer, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgExport::showEvent(QShowEvent* event) {
  // An earlier run left its result heading here and "OK" on the button; both go back to the source
  // text before TranslateControl runs.
  LblSchrijf->setText(QStringLiteral("GEDCOM export"));
  butAnnuleer->setText(QStringLiteral("Annuleer"));
  TranslateControl(this);
  butAnnuleer->setEnabled(true);
  ButInstellingen->setEnabled(true);
  Edit->setEnabled(true);
  ButPath->setEnabled(true);
  ButExport->setVisible(true);
  ButStop->setVisible(false);
  Resultaat->clear();
  Resultaat->setVisible(false);
  // Export was disabled by the previous run; this enables it again if a path is still filled in.
  EditChange();
  Bar->setVisible(true);
  // Clears a value left by the last run. The range then becomes 0 to 1 with value 0, an empty bar,
  // because a range of 0 to 0 would show the busy animation.
  Bar->setRange(0, 0);
  Bar->setMaximum(1);
  Bar->setValue(0);
  QDialog::showEvent(event);
}

void TDlgExport::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

void TDlgExport::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDlgExport::closeEvent(QCloseEvent* event) {
  // The file is half written: only Stop ends the run.
  if (bezig_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TDlgExport::reject() {
  // Escape and the cancel button both come here, so neither closes the dialog during a run.
  if (!bezig_) QDialog::reject();
}

void TDlgExport::EditChange() { ButExport->setEnabled(!bezig_ && !Edit->text().isEmpty()); }

void TDlgExport::ButPathClick() {
  std::string map = Configuratie.Voorkeur.GedcomExportMap.Pad();
  if (map.empty()) {
    map =
        GetMyDocumentsFolder() + "/" + platform::ProgramTextToPath(GetProgrammaTitel()) + "/Gedcom";
  }
  std::string gekozen;
  // When KiesBestand is set it replaces the file dialog; either way an empty answer means
  // cancelled, and both the stored folder and the edit field stay as they were.
  if (KiesBestand) {
    gekozen = KiesBestand(map);
  } else {
    gekozen = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(map),
                                           QStringLiteral("GEDCOM 5.5 (*.ged)"), nullptr,
                                           QFileDialog::DontConfirmOverwrite)
                  .toStdString();
  }
  if (gekozen.empty()) return;
  // The folder for next time, whole or not at all: a cut one is another.
  ZetVeldPad(Configuratie.Voorkeur.GedcomExportMap,
             std::filesystem::path(gekozen).parent_path().string());
  Edit->setText(QString::fromStdString(gekozen));
}

void TDlgExport::ButInstellingenClick() {
  if (ToonInstellingen) ToonInstellingen();
}

void TDlgExport::ButExportClick() {
  // The bezig_ test matters because events are handled during the run, so this method could be
  // entered again.
  if (bezig_ || stamboom == nullptr || Edit->text().isEmpty()) return;
  bezig_ = true;
  // A Stop from an earlier run would otherwise still be set and end this one at the first check.
  gestopt_ = false;
  for (QWidget* w :
       std::initializer_list<QWidget*>{butAnnuleer, ButInstellingen, ButExport, Edit, ButPath}) {
    w->setEnabled(false);
  }
  ButExport->setVisible(false);
  ButStop->setVisible(true);
  ButStop->setEnabled(true);
  gedcom::ExportResultaat r;
  try {
    std::vector<uint32_t> personen;
    // The exporter gets ids, not pointers, and just of the persons that Zichtbaar yields.
    for (const PERSOON* p : stamboom->Personen().Zichtbaar()) personen.push_back(p->id);
    gedcom::GedcomExporter exporter(*stamboom,
                                    gedcom::ExportOpties::UitVoorkeur(Configuratie.Voorkeur));
    BalkVoortgang voortgang(*Bar, gestopt_);
    r = exporter.Export(Edit->text().toStdString(), personen, voortgang,
                        [this](const std::string& vraag) { return ShowVraag(vraag, this); });
  } catch (const std::exception& e) {
    // An exception becomes an ordinary failed result, so the code below can show it like any other
    // outcome. If it escaped, bezig_ would stay true and the dialog could no longer be closed.
    r.afloop = gedcom::ExportResultaat::Afloop::Mislukt;
    r.reden = e.what();
    WriteLog(r.Kop() + ": " + r.reden);
  }
  bezig_ = false;
  ButStop->setVisible(false);
  // Program text is Windows-1252 and must be converted before Qt shows it.
  LblSchrijf->setText(Cp1252ToQString(r.Kop()));
  std::string tekst;
  for (const std::string& regel : r.Regels()) tekst += regel + "\n";
  for (const std::string& regel : r.log) tekst += regel + "\n";
  Resultaat->setPlainText(Cp1252ToQString(tekst));
  Resultaat->setVisible(true);
  Bar->setVisible(false);
  // Just the caption changes: the button still calls reject, so the dialog's result code is
  // Rejected even after a successful export.
  butAnnuleer->setText(Cp1252ToQString(TranslateTekst("OK")));
  butAnnuleer->setEnabled(true);
  // Focus comes after enabling, since a disabled widget cannot take it. The path field and the
  // other buttons stay disabled until the dialog is shown again.
  butAnnuleer->setFocus();
}
