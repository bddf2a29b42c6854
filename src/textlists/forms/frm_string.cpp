#include "textlists/forms/frm_string.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/form_translator.h"

namespace {

// The lists of the chooser, in its order.
constexpr const char* kLijsten[] = {
    "Code",
    "Voor- en roepnaam",
    "Tussenvoegsel",
    "Achternaam",
    "Vermeld",
    "Straat",
    "Plaats",
    "Land",
    "Heerlijkheid",
    "Onderscheiding",
    "Predikaat",
    "Titel",
    "Opleiding",
    "Beroep",
    "Functie",
    "Religie",
    "Oorzaak overlijden",
    "Reden scheiding",
    "Uitzoeken",
    "Bronnen",
    "Notities",
    "Categorie",
    "Materiaal",
    "Groepen",
};

}  // namespace

TFrmString::TFrmString(QWidget* owner, Stamboom* stamboom)
    : QWidget(owner, Qt::Window), boom(stamboom) {
  setObjectName(QStringLiteral("FrmString"));
  setAttribute(Qt::WA_DeleteOnClose);

  cmbBestand = new QComboBox;
  cmbBestand->setObjectName(QStringLiteral("cmbBestand"));
  for (const char* naam : kLijsten) cmbBestand->addItem(Cp1252ToQString(naam));
  EdtZoek = new QLineEdit;
  EdtZoek->setObjectName(QStringLiteral("EdtZoek"));
  EdtZoek->setMinimumWidth(EdtZoek->fontMetrics().averageCharWidth() * 30);
  LblLijst = new QLabel;
  LblLijst->setObjectName(QStringLiteral("LblLijst"));
  SetControlTag(LblLijst, 1);  // the list name, translated by the caller

  auto* velden = new QFormLayout;
  velden->addRow(new QLabel(QStringLiteral("Lijst")), cmbBestand);
  velden->addRow(new QLabel(QStringLiteral("Zoek")), EdtZoek);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LblLijst);
  layout->addLayout(velden);
  layout->addStretch(1);
}

void TFrmString::SetLijst(TxtFile* lijst, const std::string& naam) {
  lijst_ = lijst;
  naam_ = naam;
  LblLijst->setText(Cp1252ToQString(naam));
}

void TFrmString::showEvent(QShowEvent* event) {
  TranslateControl(this);
  QWidget::showEvent(event);
}

void TFrmString::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QWidget::hideEvent(event);
}
