#include "groups/forms/dlg_groep_selectie.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/exception.h"
#include "app/log.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/groep.h"
#include "records/text_pools.h"
#include "ui/form_translator.h"

TDlgGroepSelectie* DlgGroepSelectie = nullptr;

TDlgGroepSelectie::TDlgGroepSelectie(QWidget* parent) : QDialog(parent) { Bouw(); }

TDlgGroepSelectie::TDlgGroepSelectie(QWidget* owner, const std::string& naamVoorstel, bool,
                                     bool toonNaam, bool, Stamboom* boom)
    : QDialog(owner), boom_(boom), toon_naam_(toonNaam) {
  Bouw();
  EdtNaam->setText(Cp1252ToQString(naamVoorstel));
  EdtNaam->setVisible(toonNaam);
  if (auto* l = findChild<QLabel*>(QStringLiteral("LblNaam"))) l->setVisible(toonNaam);
}

void TDlgGroepSelectie::Bouw() {
  setObjectName(QStringLiteral("DlgGroepSelectie"));
  setWindowTitle(QStringLiteral("Groep"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  EdtNaam = new QLineEdit(this);
  EdtNaam->setObjectName(QStringLiteral("EdtNaam"));
  EdtNaam->setMaxLength(63);
  auto* lblNaam = new QLabel(QStringLiteral("Naam van de groep"), this);
  lblNaam->setObjectName(QStringLiteral("LblNaam"));
  form->addRow(lblNaam, EdtNaam);
  layout->addLayout(form);
  auto* uitleg = new QLabel(
      QStringLiteral("De keuze van verwanten volgt in een latere versie; alleen de persoon zelf "
                     "wordt toegevoegd."),
      this);
  uitleg->setObjectName(QStringLiteral("LblVolgt"));
  uitleg->setWordWrap(true);
  layout->addWidget(uitleg);
  auto* knoppen = new QDialogButtonBox(this);
  ButOK = knoppen->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButAnnuleren = knoppen->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
  ButAnnuleren->setObjectName(QStringLiteral("ButAnnuleren"));
  connect(knoppen, &QDialogButtonBox::accepted, this, &TDlgGroepSelectie::accept);
  connect(knoppen, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(knoppen);
  TranslateControl(this);
}

Conditie TDlgGroepSelectie::GetVerwantenKeuze() const {
  Conditie c;
  c.kind = 2;
  c.keuze.composition1 = 1;  // the person only
  c.keuze.degree = 3;
  return c;
}

void TDlgGroepSelectie::accept() {
  if (toon_naam_ && boom_ != nullptr) {
    const std::string naam = QStringToCp1252(EdtNaam->text().trimmed());
    if (naam.empty()) {
      ShowFout("Geef de groep een naam.", this);
      return;
    }
    try {
      GROEP g{};
      g.kind = kGroepVast;
      g.name = boom_->Pool(PoolSlot(kPoolGroepnaam))->AddText(naam, true);
      if (boom_->AddGroep(g)) {
        groep_id_ = g.groupId;
        boom_->Groepen().Nieuw(g.groupId);
      }
    } catch (const Exception& e) {
      ShowFout(e.Message(), this);
      return;
    }
  }
  QDialog::accept();
}
