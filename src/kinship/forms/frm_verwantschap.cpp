#include "kinship/forms/frm_verwantschap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/forms/frm_vensters.h"
#include "model/personen_tekst.h"
#include "records/text_pools.h"
#include "ui/form_translator.h"

namespace {
constexpr int32_t kVensterSoort = 17;
}

TfrmVerwantschap::TfrmVerwantschap(Stamboom* boom, QWidget* owner)
    : QWidget(owner, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("frmVerwantschap"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Verwantschap"));
  auto* lagen = new QHBoxLayout(this);
  const auto kolom = [&](const char* kop, QLabel*& label, const char* naam) {
    auto* vak = new QVBoxLayout;
    auto* titel = new QLabel(QString::fromLatin1(kop), this);
    QFont vet = titel->font();
    vet.setBold(true);
    titel->setFont(vet);
    vak->addWidget(titel);
    label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(naam));
    label->setMinimumWidth(220);
    vak->addWidget(label);
    vak->addStretch(1);
    lagen->addLayout(vak, 1);
  };
  kolom("Persoon", LblProband, "LblProband");
  kolom("Verwant", LblRelatie, "LblRelatie");
  TranslateControl(this);
}

TfrmVerwantschap::~TfrmVerwantschap() {
  if (geregistreerd_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

QString TfrmVerwantschap::Naam(const PERSOON_REC& persoon) const {
  const PERSOON& p = persoon.persoon;
  if (p.id == 0) return QString();
  std::string naam = PoolTekstOfLeeg(boom_, kPoolVoornaam, p.givenNames, true);
  const std::string achternaam = PoolTekstOfLeeg(boom_, kPoolAchternaam, p.surname, true);
  if (!achternaam.empty()) naam += (naam.empty() ? "" : " ") + achternaam;
  return Cp1252ToQString(naam + " (" + std::to_string(p.id) + ")");
}

void TfrmVerwantschap::FillProband(const PERSOON_REC& persoon) {
  proband_ = persoon.persoon.id;
  LblProband->setText(Naam(persoon));
}

void TfrmVerwantschap::FillRelatie(const PERSOON_REC& persoon) {
  relatie_ = persoon.persoon.id;
  LblRelatie->setText(Naam(persoon));
}

void TfrmVerwantschap::showEvent(QShowEvent* event) {
  if (!geregistreerd_ && FrmVensters != nullptr) {
    FrmVensters->AddVenster(this, kVensterSoort);
    geregistreerd_ = true;
  }
  QWidget::showEvent(event);
}
