/*
 * Asks for the path of a tree file and, if ticked, a folder for its material, and accepts them
 * only after RestoreBevestig has agreed. UpdateLayout picks the rows from toonStamboomVak and
 * enkelBestand; showEvent runs it again and fills the fields from stamboomPad and materiaalMap.
 * The browse buttons put their choice in the fields and Button1Click reads those fields, so typed
 * and browsed paths take the same way. The results are stored together just before accept, though
 * showEvent and butMateriaalClick can set materiaalMap earlier.
 */
#include "store/forms/dlg_restore.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/stamboom.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "store/restore_locatie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/select_folder.h"

namespace {

// "Name (*.a)|*.a|..." as Qt writes a filter list.
QString QtFilter(const std::string& filter) {
  QStringList delen = Cp1252ToQString(filter).split(QLatin1Char('|'));
  QStringList uit;
  // Keeps the even parts: "A (*.a)|*.a|B (*.b)|*.b" splits into four, parts 0 and 2 stay and give
  // "A (*.a);;B (*.b)". A last part without a partner, such as the empty one after a closing bar,
  // is left out.
  for (int i = 0; i + 1 < delen.size(); i += 2) uit << delen[i];
  return uit.join(QStringLiteral(";;"));
}

}  // namespace

TDlgRestore::TDlgRestore(QWidget* owner, Stamboom* open) : QDialog(owner), open_(open) {
  setObjectName(QStringLiteral("DlgRestore"));
  setWindowTitle(QStringLiteral("Nieuw Helmrodbestand"));
  SetHelpContext(this, 11114200);

  LblHeader = new QLabel(this);
  LblHeader->setObjectName(QStringLiteral("LblHeader"));
  SetControlTag(LblHeader, 1);  // translated by UpdateLayout
  QFont vet = LblHeader->font();
  vet.setBold(true);
  LblHeader->setFont(vet);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::StyledPanel);

  chkStamboom = new QCheckBox(Bevel1);
  chkStamboom->setObjectName(QStringLiteral("chkStamboom"));
  chkStamboom->setChecked(true);
  LblStamboom = new QLabel(QStringLiteral("Stamboombestand"), Bevel1);
  LblStamboom->setObjectName(QStringLiteral("LblStamboom"));
  edtStamboom = new QLineEdit(Bevel1);
  edtStamboom->setObjectName(QStringLiteral("edtStamboom"));
  butStamboom = new QToolButton(Bevel1);
  butStamboom->setObjectName(QStringLiteral("butStamboom"));
  butStamboom->setText(QStringLiteral("..."));

  chkMateriaal = new QCheckBox(Bevel1);
  chkMateriaal->setObjectName(QStringLiteral("chkMateriaal"));
  LblMateriaal = new QLabel(QStringLiteral("Materiaal"), Bevel1);
  LblMateriaal->setObjectName(QStringLiteral("LblMateriaal"));
  edtMateriaal = new QLineEdit(Bevel1);
  edtMateriaal->setObjectName(QStringLiteral("edtMateriaal"));
  butMateriaal = new QToolButton(Bevel1);
  butMateriaal->setObjectName(QStringLiteral("butMateriaal"));
  butMateriaal->setText(QStringLiteral("..."));

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Annuleer"), this);
  Button2->setObjectName(QStringLiteral("Button2"));

  // A hidden check box takes no room, so the tree's label then starts the
  // row; the paths get room for about forty characters.
  auto* rijen = new QGridLayout(Bevel1);
  const struct {
    QCheckBox* vak;
    QLabel* label;
    QLineEdit* edit;
    QToolButton* knop;
  } rij[] = {{chkStamboom, LblStamboom, edtStamboom, butStamboom},
             {chkMateriaal, LblMateriaal, edtMateriaal, butMateriaal}};
  for (int i = 0; i < 2; ++i) {
    auto* kop = new QHBoxLayout;
    kop->addWidget(rij[i].vak);
    kop->addWidget(rij[i].label, 1);
    rijen->addLayout(kop, i, 0);
    rijen->addWidget(rij[i].edit, i, 1);
    rijen->addWidget(rij[i].knop, i, 2);
    rij[i].edit->setMinimumWidth(40 * rij[i].edit->fontMetrics().averageCharWidth());
  }
  rijen->setColumnStretch(1, 1);

  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  knoppen->addWidget(Button1);
  knoppen->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LblHeader);
  layout->addWidget(Bevel1);
  layout->addLayout(knoppen);
  // A dialog border: the window is as large as its rows need, no larger.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  DlgNew = new QFileDialog(this);
  DlgNew->setObjectName(QStringLiteral("DlgNew"));
  DlgNew->setAcceptMode(QFileDialog::AcceptSave);
  DlgNew->setWindowTitle(QStringLiteral("Geef locatie en naam van de nieuwe stamboom..."));
  DlgNew->setDefaultSuffix(QStringLiteral("hrd"));
  DlgNew->selectFile(QStringLiteral("familie"));

  VoerDlgNewUit = [](QFileDialog& dlg) -> std::optional<std::string> {
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().front().toStdString();
  };
  KiesMap = [this](std::string& map) {
    // Works on a copy, so a cancelled choice leaves the caller's folder as it was.
    std::string gekozen = map;
    if (!SelectFolder(parentWidget(), gekozen)) return false;
    map = gekozen;
    return true;
  };

  // QLabel has no clicked signal; eventFilter catches the mouse release on these two labels
  // instead.
  LblStamboom->installEventFilter(this);
  LblMateriaal->installEventFilter(this);
  connect(butStamboom, &QToolButton::clicked, this, &TDlgRestore::butStamboomClick);
  connect(butMateriaal, &QToolButton::clicked, this, &TDlgRestore::butMateriaalClick);
  // setChecked does not send clicked, so code that changes a box must also call its handler or set
  // the row's fields, as LblStamboomClick and UpdateLayout do.
  connect(chkStamboom, &QCheckBox::clicked, this, &TDlgRestore::chkStamboomClick);
  connect(chkMateriaal, &QCheckBox::clicked, this, &TDlgRestore::chkMateriaalClick);
  connect(edtStamboom, &QLineEdit::textChanged, this, &TDlgRestore::edtStamboomChange);
  connect(Button1, &QPushButton::clicked, this, &TDlgRestore::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts each layout with the tree row enabled and the material box off, its fields disabled until
// it is ticked. Because showEvent calls this too, a material tick from an earlier show is lost.
void TDlgRestore::UpdateLayout() {
  const RestoreIndeling r = MaakRestoreIndeling(toonStamboomVak, enkelBestand);
  chkStamboom->setVisible(r.boom_vak_zichtbaar);
  // A hidden box keeps its tick, which the constructor sets: Button1Click reads the box even when
  // it cannot be seen.
  if (r.boom_vak_zichtbaar) chkStamboom->setChecked(r.boom_vak_aan);
  boom_label_klikbaar_ = r.boom_label_klikbaar;
  edtStamboom->setEnabled(true);
  butStamboom->setEnabled(true);
  chkMateriaal->setChecked(false);
  edtMateriaal->setEnabled(false);
  butMateriaal->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(chkMateriaal), static_cast<QWidget*>(edtMateriaal),
                     static_cast<QWidget*>(butMateriaal), static_cast<QWidget*>(LblMateriaal)}) {
    w->setVisible(r.materiaal_zichtbaar);
  }
  LblHeader->setText(Cp1252ToQString(r.kop));
}

void TDlgRestore::butStamboomClick() {
  const QFileInfo pad(QString::fromStdString(stamboomPad));
  // A stamboomPad that is an existing folder is opened itself; for a file path the dialog opens
  // the folder around it, so "C:/bomen/a.hrd" starts in "C:/bomen". With an empty path the
  // dialog's folder is not touched.
  if (!stamboomPad.empty()) DlgNew->setDirectory(pad.isDir() ? pad.filePath() : pad.absolutePath());
  const bool sqlite = platform::FileExists(platform::ExecutableFolder() + "/sqlite3.dll");
  DlgNew->setNameFilter(QtFilter(RestoreFilter(sqlite)));
  const std::optional<std::string> gekozen = VoerDlgNewUit(*DlgNew);
  if (!gekozen) return;
  edtStamboom->setText(QString::fromStdString(RestoreGekozenNaam(*gekozen)));
}

void TDlgRestore::butMateriaalClick() {
  std::string map = materiaalMap;
  if (!KiesMap(map)) return;
  materiaalMap = map;
  edtMateriaal->setText(QString::fromStdString(materiaalMap));
}

void TDlgRestore::chkStamboomClick() {
  edtStamboom->setEnabled(chkStamboom->isChecked());
  butStamboom->setEnabled(chkStamboom->isChecked());
}

void TDlgRestore::chkMateriaalClick() {
  edtMateriaal->setEnabled(chkMateriaal->isChecked());
  butMateriaal->setEnabled(chkMateriaal->isChecked());
}

void TDlgRestore::LblStamboomClick() {
  // UpdateLayout sets this per layout; when it is false, a click on the label leaves the tick and
  // the row alone.
  if (!boom_label_klikbaar_) return;
  chkStamboom->setChecked(!chkStamboom->isChecked());
  chkStamboomClick();
}

void TDlgRestore::LblMateriaalClick() {
  chkMateriaal->setChecked(!chkMateriaal->isChecked());
  chkMateriaalClick();
}

void TDlgRestore::edtStamboomChange() {
  // A name of spaces alone counts as empty, so it cannot be confirmed with OK.
  Button1->setEnabled(!edtStamboom->text().trimmed().isEmpty());
}

void TDlgRestore::Button1Click() {
  RestoreInvoer in;
  in.boom_aangevinkt = chkStamboom->isChecked();
  in.materiaal_aangevinkt = chkMateriaal->isChecked();
  in.boom = edtStamboom->text().toStdString();
  in.materiaal = edtMateriaal->text().toStdString();
  if (open_ != nullptr) in.open_boom = open_->Folder() + open_->Naam() + open_->Extensie();
  in.owner = this;
  RestoreUitvoer uit;
  // uit starts from the present members, so an answer that RestoreBevestig leaves unset keeps its
  // old value when it is copied back.
  uit.boom_gekozen = stamboomGekozen;
  uit.materiaal_gekozen = materiaalGekozen;
  uit.overschrijven = overschrijvenBevestigd;
  uit.materiaal_map = materiaalMap;
  const bool ok = RestoreBevestig(in, uit);
  // Written back before ok is looked at, so a path that RestoreBevestig has changed shows in its
  // field even on a refusal.
  edtStamboom->setText(QString::fromStdString(in.boom));
  edtMateriaal->setText(QString::fromStdString(in.materiaal));
  // On a refusal the dialog stays open and the members keep their values; the user can correct the
  // fields and press OK again.
  if (!ok) return;
  stamboomPad = uit.boom_pad;
  materiaalMap = uit.materiaal_map;
  stamboomGekozen = uit.boom_gekozen;
  materiaalGekozen = uit.materiaal_gekozen;
  overschrijvenBevestigd = uit.overschrijven;
  accept();
}

void TDlgRestore::showEvent(QShowEvent* event) {
  TranslateControl(this);
  UpdateLayout();
  edtStamboom->setText(QString::fromStdString(stamboomPad));
  if (materiaalMap.empty()) materiaalMap = StandaardMateriaalMap(stamboomPad);
  edtMateriaal->setText(QString::fromStdString(materiaalMap));
  // Called by hand because setText sends no textChanged when the text stays the same: with an
  // empty stamboomPad on the first show the field was already empty, and OK would stay enabled.
  edtStamboomChange();
  QDialog::showEvent(event);
  edtStamboom->setFocus();
}

void TDlgRestore::hideEvent(QHideEvent* event) {
  // Undoes the TranslateControl of showEvent, so that the next show starts from the source texts
  // and not from their translation.
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

void TDlgRestore::keyPressEvent(QKeyEvent* event) {
  // F1 ends here; other keys go on to QDialog, which for instance closes the dialog on Escape.
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TDlgRestore::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == LblStamboom) LblStamboomClick();
    if (watched == LblMateriaal) LblMateriaalClick();
  }
  return QDialog::eventFilter(watched, event);
}
