#include "groups/forms/dlg_selectie.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/translate.h"
#include "ui/form_translator.h"

TDlgSelectie::TDlgSelectie(QWidget* owner, const SelectieCriterium& regel, Stamboom*)
    : QDialog(owner), regel_(regel) {
  setObjectName(QStringLiteral("DlgSelectie"));
  setWindowTitle(Cp1252ToQString(TranslateTekst("Zoeken")));
  auto* laag = new QFormLayout(this);
  EdtWaarde = new QLineEdit(Cp1252ToQString(regel.waarde), this);
  laag->addRow(Cp1252ToQString(TranslateTekst("Waarde")), EdtWaarde);
  auto* knoppen = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  laag->addRow(knoppen);
  connect(knoppen, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoppen, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

SelectieCriterium TDlgSelectie::Criterium() const {
  SelectieCriterium r = regel_;
  r.waarde = QStringToCp1252(EdtWaarde->text());
  return r;
}
