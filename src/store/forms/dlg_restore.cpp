#include "store/forms/dlg_restore.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "store/restore_locatie.h"
#include "model/stamboom.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/select_folder.h"

namespace {

// "Name (*.a)|*.a|..." as Qt writes a filter list.
QString QtFilter(const std::string& filter) {
  QStringList delen = Cp1252ToQString(filter).split(QLatin1Char('|'));
  QStringList uit;
  for (int i = 0; i + 1 < delen.size(); i += 2) uit << delen[i];
  return uit.join(QStringLiteral(";;"));
}

}  // namespace

TDlgRestore::TDlgRestore(QWidget* owner, Stamboom* open) : QDialog(owner), open_(open) {
  setObjectName(QStringLiteral("DlgRestore"));
  setWindowTitle(QStringLiteral("Nieuw Helmrodbestand"));
  setFixedSize(478, 176);
  SetHelpContext(this, 11114200);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::StyledPanel);
  Bevel1->setGeometry(8, 30, 462, 96);

  LblHeader = new QLabel(this);
  LblHeader->setObjectName(QStringLiteral("LblHeader"));
  SetControlTag(LblHeader, 1);  // translated by UpdateLayout
  QFont vet = LblHeader->font();
  vet.setBold(true);
  LblHeader->setFont(vet);
  LblHeader->setGeometry(16, 8, 440, 18);

  chkStamboom = new QCheckBox(this);
  chkStamboom->setObjectName(QStringLiteral("chkStamboom"));
  chkStamboom->setChecked(true);
  chkStamboom->setGeometry(16, 48, 16, 17);
  LblStamboom = new QLabel(QStringLiteral("Stamboombestand"), this);
  LblStamboom->setObjectName(QStringLiteral("LblStamboom"));
  LblStamboom->setGeometry(16, 48, 100, 17);
  edtStamboom = new QLineEdit(this);
  edtStamboom->setObjectName(QStringLiteral("edtStamboom"));
  edtStamboom->setGeometry(120, 46, 316, 21);
  butStamboom = new QToolButton(this);
  butStamboom->setObjectName(QStringLiteral("butStamboom"));
  butStamboom->setText(QStringLiteral("..."));
  butStamboom->setGeometry(440, 45, 23, 23);

  chkMateriaal = new QCheckBox(this);
  chkMateriaal->setObjectName(QStringLiteral("chkMateriaal"));
  chkMateriaal->setGeometry(16, 88, 16, 17);
  LblMateriaal = new QLabel(QStringLiteral("Materiaal"), this);
  LblMateriaal->setObjectName(QStringLiteral("LblMateriaal"));
  LblMateriaal->setGeometry(34, 88, 82, 17);
  edtMateriaal = new QLineEdit(this);
  edtMateriaal->setObjectName(QStringLiteral("edtMateriaal"));
  edtMateriaal->setGeometry(120, 86, 316, 21);
  butMateriaal = new QToolButton(this);
  butMateriaal->setObjectName(QStringLiteral("butMateriaal"));
  butMateriaal->setText(QStringLiteral("..."));
  butMateriaal->setGeometry(440, 85, 23, 23);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button1->setGeometry(310, 140, 75, 25);
  Button2 = new QPushButton(QStringLiteral("Annuleer"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(394, 140, 75, 25);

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
    std::string gekozen = map;
    if (!SelectFolder(parentWidget(), gekozen)) return false;
    map = gekozen;
    return true;
  };

  LblStamboom->installEventFilter(this);
  LblMateriaal->installEventFilter(this);
  connect(butStamboom, &QToolButton::clicked, this, &TDlgRestore::butStamboomClick);
  connect(butMateriaal, &QToolButton::clicked, this, &TDlgRestore::butMateriaalClick);
  connect(chkStamboom, &QCheckBox::clicked, this, &TDlgRestore::chkStamboomClick);
  connect(chkMateriaal, &QCheckBox::clicked, this, &TDlgRestore::chkMateriaalClick);
  connect(edtStamboom, &QLineEdit::textChanged, this, &TDlgRestore::edtStamboomChange);
  connect(Button1, &QPushButton::clicked, this, &TDlgRestore::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgRestore::UpdateLayout() {
  const RestoreIndeling r = MaakRestoreIndeling(toonStamboomVak, enkelBestand);
  chkStamboom->setVisible(r.boom_vak_zichtbaar);
  if (r.boom_vak_zichtbaar) chkStamboom->setChecked(r.boom_vak_aan);
  LblStamboom->move(r.boom_label_links, LblStamboom->y());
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
  if (!boom_label_klikbaar_) return;
  chkStamboom->setChecked(!chkStamboom->isChecked());
  chkStamboomClick();
}

void TDlgRestore::LblMateriaalClick() {
  chkMateriaal->setChecked(!chkMateriaal->isChecked());
  chkMateriaalClick();
}

void TDlgRestore::edtStamboomChange() { Button1->setEnabled(!edtStamboom->text().trimmed().isEmpty()); }

void TDlgRestore::Button1Click() {
  RestoreInvoer in;
  in.boom_aangevinkt = chkStamboom->isChecked();
  in.materiaal_aangevinkt = chkMateriaal->isChecked();
  in.boom = edtStamboom->text().toStdString();
  in.materiaal = edtMateriaal->text().toStdString();
  if (open_ != nullptr) in.open_boom = open_->Folder() + open_->Naam() + open_->Extensie();
  in.owner = this;
  RestoreUitvoer uit;
  uit.boom_gekozen = stamboomGekozen;
  uit.materiaal_gekozen = materiaalGekozen;
  uit.overschrijven = overschrijvenBevestigd;
  uit.materiaal_map = materiaalMap;
  const bool ok = RestoreBevestig(in, uit);
  edtStamboom->setText(QString::fromStdString(in.boom));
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
  edtStamboomChange();
  QDialog::showEvent(event);
  edtStamboom->setFocus();
}

void TDlgRestore::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

void TDlgRestore::keyPressEvent(QKeyEvent* event) {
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
