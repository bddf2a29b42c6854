/*
 * Shows the settings of the open tree in a dialog built in code. Showing it translates the texts
 * and then fills the fields from the tree's header and pools; hiding it translates them back. A
 * click on a case box changes its pool at once, while the folders and the degree just sit in their
 * fields, and LeesMappen checks and converts the folders for the caller. FormShow overwrites what
 * was typed, so VullenBijTonen must be false before the dialog is shown again with the user's
 * input.
 */
#include "mainwin/forms/dlg_eigenschappen.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "mainwin/materiaal_eigenschappen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/text_pools.h"
#include "store/stamboom_header.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/pad_veld.h"
#include "ui/select_folder.h"

TDlgEigenschappen* DlgEigenschappen = nullptr;

namespace {

QLabel* Kop(const char* tekst) {
  auto* l = new QLabel(Cp1252ToQString(tekst));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLineEdit* Edit(const char* naam) {
  auto* e = new QLineEdit;
  e->setObjectName(QString::fromLatin1(naam));
  // Room for a folder path of ordinary length.
  e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40);
  return e;
}

QToolButton* MapKnop(const char* naam) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(naam));
  b->setText(QStringLiteral("..."));
  return b;
}

// The folder as it is on disk, whatever form the field keeps it in.
QString Tekst(const std::array<char, 256>& veld) {
  // Pad turns the fixed header field into a path, so the raw array is not shown.
  return QString::fromStdString(StamboomHeader::Pad(veld));
}

}  // namespace

TDlgEigenschappen::TDlgEigenschappen(QWidget* parent, Stamboom* stamboom)
    : QDialog(parent), boom(stamboom) {
  setObjectName(QStringLiteral("DlgEigenschappen"));
  setWindowTitle(QStringLiteral("Eigenschappen"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  SetHelpContext(this, 11515000);

  // Has no parent yet. Its widgets become children of the dialog when this grid joins the dialog's
  // layout at the end, and Qt then deletes them with the dialog.
  auto* raster = new QGridLayout;
  // Goes up with the last widget of a row, so the widgets before it pass rij unchanged.
  int rij = 0;
  raster->addWidget(Kop("Mappen"), rij++, 0, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("Materiaal")), rij, 0);
  EdtMapMateriaal = Edit("EdtMapMateriaal");
  ButMapMateriaal = MapKnop("ButMapMateriaal");
  raster->addWidget(EdtMapMateriaal, rij, 1);
  raster->addWidget(ButMapMateriaal, rij++, 2);
  connect(ButMapMateriaal, &QToolButton::clicked, this, [this] { ButMapMateriaalClick(); });

  raster->addWidget(Kop("Verwantschap"), rij++, 0, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("Maximum verwantschapsgraad:")), rij, 0);
  edtVerwantschapGeneraties = new QLineEdit(QStringLiteral("16"));
  edtVerwantschapGeneraties->setObjectName(QStringLiteral("edtVerwantschapGeneraties"));
  edtVerwantschapGeneraties->setMaximumWidth(
      edtVerwantschapGeneraties->fontMetrics().averageCharWidth() * 8);
  raster->addWidget(edtVerwantschapGeneraties, rij++, 1, Qt::AlignLeft);

  raster->addWidget(Kop("Verwijzingen"), rij++, 0, 1, 3);
  // The array counts from 0 and the names from 1: index 0 is EdtHelmrod1 for $HELMROD1, and its
  // button calls the handler with 1. The lambda must capture i by value, as it runs long after the
  // loop.
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    raster->addWidget(new QLabel(QString::fromStdString("$HELMROD" + n)), rij, 0);
    EdtHelmrod[i] = Edit(("EdtHelmrod" + n).c_str());
    ButMapHELMROD[i] = MapKnop(("ButMapHELMROD" + n).c_str());
    raster->addWidget(EdtHelmrod[i], rij, 1);
    raster->addWidget(ButMapHELMROD[i], rij++, 2);
    connect(ButMapHELMROD[i], &QToolButton::clicked, this,
            [this, i] { ButMapHELMRODClick(i + 1); });
  }

  raster->addWidget(Kop("Hoofdlettergevoelig"), rij++, 0, 1, 3);
  chkTussenvoegsel = new QCheckBox(QStringLiteral("Tussenvoegsel"));
  chkTussenvoegsel->setObjectName(QStringLiteral("chkTussenvoegsel"));
  chkAchternaam = new QCheckBox(QStringLiteral("Achternaam"));
  chkAchternaam->setObjectName(QStringLiteral("chkAchternaam"));
  raster->addWidget(chkTussenvoegsel, rij++, 1);
  raster->addWidget(chkAchternaam, rij++, 1);
  // clicked is not emitted by setChecked, unlike toggled, so setting a box from the pool's state
  // is not taken for a user's choice.
  connect(chkTussenvoegsel, &QCheckBox::clicked, this, [this] { chkTussenvoegselClick(); });
  connect(chkAchternaam, &QCheckBox::clicked, this, [this] { chkAchternaamClick(); });
  raster->setColumnStretch(1, 1);

  butOK = new QPushButton(QStringLiteral("OK"));
  butOK->setObjectName(QStringLiteral("butOK"));
  butOK->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Annuleer"));
  Button2->setObjectName(QStringLiteral("Button2"));
  // Closes without looking at the fields; checking the folders is left to LeesMappen.
  connect(butOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  knoppen->addWidget(butOK);
  knoppen->addWidget(Button2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(raster);
  layout->addSpacing(fontMetrics().height() / 2);
  layout->addLayout(knoppen);
  // Ties the dialog to its size hint, so it grows or shrinks when translated labels change width.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgEigenschappen::FormShow() {
  // Without a tree the fields keep what the constructor gave them, such as degree 16.
  if (boom == nullptr) return;
  // Filling the boxes must not switch a pool.
  const QSignalBlocker a(chkTussenvoegsel);
  const QSignalBlocker b(chkAchternaam);
  setWindowTitle(Cp1252ToQString(TranslateTekst("Eigenschappen")) + QLatin1Char(' ') +
                 Cp1252ToQString(platform::PathToMessageText(boom->Folder() + boom->Naam() +
                                                             boom->Extensie())));
  const StamboomHeader& kop = boom->Header();
  EdtMapMateriaal->setText(Tekst(kop.materialFolder));
  edtVerwantschapGeneraties->setText(QString::number(kop.kinshipDegree));
  // Pointers save copying four arrays of 256 bytes. Their order must match EdtHelmrod, with
  // variable 1 at index 0.
  const std::array<const std::array<char, 256>*, 4> paden = {
      &kop.pathVariable1, &kop.pathVariable2, &kop.pathVariable3, &kop.pathVariable4};
  for (size_t i = 0; i < 4; ++i) EdtHelmrod[i]->setText(Tekst(*paden[i]));
  const TxtFile* vv = boom->Pool(PoolSlot(kPoolVoorvoegsel));
  const TxtFile* an = boom->Pool(PoolSlot(kPoolAchternaam));
  // An absent pool shows as an unchecked box.
  chkTussenvoegsel->setChecked(vv != nullptr && vv->case_sensitive());
  chkAchternaam->setChecked(an != nullptr && an->case_sensitive());
}

// Starts at the folder in the field, or at leegStart when the field is empty. The field changes
// only when a folder was chosen, so a cancel leaves the typed text.
void TDlgEigenschappen::KiesMapVoor(QLineEdit* edit, const std::string& leegStart) {
  std::string start = edit->text().toStdString();
  if (start.empty()) start = leegStart;
  std::optional<std::string> gekozen;
  if (KiesMap) {
    gekozen = KiesMap(start);
  } else {
    // SelectFolder takes its starting folder and returns the choice through the same string.
    std::string map = start;
    if (SelectFolder(this, map)) gekozen = map;
  }
  if (gekozen) edit->setText(QString::fromStdString(*gekozen));
}

bool TDlgEigenschappen::LeesMappen(std::string& materiaal, std::array<std::string, 4>& paden) {
  // Works in two steps: MapVeldPad reads the typed text as a folder, and PadVeldOpslag turns that
  // into the form to store. Either may refuse, and uit is then left alone.
  const auto lees = [](QLineEdit* edit, std::string& uit) {
    const std::optional<std::string> map = MapVeldPad(edit, edit->text().trimmed());
    if (!map) return false;
    std::optional<std::string> opslag = PadVeldOpslag(edit, QString::fromStdString(*map));
    if (opslag) uit = std::move(*opslag);
    return opslag.has_value();
  };
  // Stops at the first refused field. Earlier results are already written by then, so the caller
  // may use them only when the result is true.
  if (!lees(EdtMapMateriaal, materiaal)) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (!lees(EdtHelmrod[i], paden[i])) return false;
  }
  return true;
}

void TDlgEigenschappen::ButMapMateriaalClick() {
  // The Materiaal folder is a mere starting point for an empty field; nothing is created or filled
  // in here.
  KiesMapVoor(EdtMapMateriaal, GetMyDocumentsFolder() + "/" + GetProgrammaTitel() + "/Materiaal");
}

void TDlgEigenschappen::ButMapHELMRODClick(int nummer) {
  // Tested before 1 is taken off, since 0 would otherwise become a huge index.
  if (nummer < 1 || nummer > 4) return;
  KiesMapVoor(EdtHelmrod[static_cast<size_t>(nummer - 1)], {});
}

// Applies a click to a pool. Qt has already flipped the box when this runs, so isChecked is the
// wish and not the present rule; on an exception or a message the box has to be set again to
// match.
void TDlgEigenschappen::CaseKlik(QCheckBox* box, int pool, bool achternamen) {
  TxtFile* p = boom != nullptr ? boom->Pool(PoolSlot(pool)) : nullptr;
  if (p == nullptr) return;
  std::string melding;
  try {
    melding = ZetHoofdlettergevoelig(*p, box->isChecked(), achternamen);
  } catch (const Exception& e) {
    // The pool keeps its rule as its file holds it; the box shows that rule.
    WriteLog(e.Message());
    ShowFout(e.Message(), this);
    const QSignalBlocker stil(box);
    box->setChecked(p->case_sensitive());
    return;
  }
  if (melding.empty()) return;
  // After a message the box ends up checked, whichever way the click went.
  ShowInformatie(melding);
  const QSignalBlocker stil(box);
  box->setChecked(true);
}

void TDlgEigenschappen::chkTussenvoegselClick() {
  CaseKlik(chkTussenvoegsel, kPoolVoorvoegsel, false);
}

void TDlgEigenschappen::chkAchternaamClick() { CaseKlik(chkAchternaam, kPoolAchternaam, true); }

void TDlgEigenschappen::showEvent(QShowEvent* event) {
  // Comes before FormShow, which sets a title that is already translated and followed by the
  // tree's path.
  TranslateControl(this);
  if (VullenBijTonen) FormShow();
  QDialog::showEvent(event);
}

void TDlgEigenschappen::hideEvent(QHideEvent* event) {
  // Undoes the translation of showEvent, so that the next showing starts again from the source
  // texts.
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

void TDlgEigenschappen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    // F1 ends here; the other keys go on to QDialog, which handles Escape and Enter.
    HelmrodHelp::F1(this);
    return;
  }
  QDialog::keyPressEvent(event);
}
