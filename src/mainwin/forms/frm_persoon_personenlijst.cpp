// The person-list window and the person lists embedded in the main window.
#include <QApplication>
#include <QTimer>

#include "describe/person_complete.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

void TFrmPersoon::HandlersPersonenlijst(HandlerTabel& tabel) {
  tabel["MenuVensterPersonenlijstClick"] = &TFrmPersoon::MenuVensterPersonenlijstClick;

  // Every person list reaches the main window through these; the table is
  // built before any command runs, so before any list exists.
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  h.gotoPersoon = [](uint32_t persoonId, bool historie) {
    TFrmPersoon* venster = FrmPersoon;
    if (venster == nullptr || venster->GotoPersoon(persoonId, historie)) return;
    // Stopped: the person list shows the person shown again, once the list
    // that picked is done with its own row.
    QTimer::singleShot(0, venster, [venster] {
      const PersonComplete* p = venster->HuidigePersoon;
      if (FrmPersonen != nullptr && p != nullptr &&
          FrmPersonen->Frame()->GetHuidigePersoon() != p->persoonId) {
        FrmPersonen->Frame()->FillGrid(&p->persoon);
      }
    });
  };
  h.getoondePersoon = []() -> uint32_t {
    const TFrmPersoon* venster = FrmPersoon;
    if (venster == nullptr || venster->HuidigePersoon == nullptr) return 0;
    return venster->HuidigePersoon->persoonId;
  };
  h.toon = [] {
    if (FrmPersoon == nullptr) return;
    FrmPersoon->show();
    FrmPersoon->raise();
    FrmPersoon->activateWindow();
  };
  h.standaardKolommen = [] {
    if (FrmPersoon != nullptr) FrmPersoon->SetStandaardKolommen(Configuratie);
  };
}

void TFrmPersoon::MenuVensterPersonenlijstClick(QObject*) {
  if (OpenStamboom == nullptr) return;
  if (FrmPersonen != nullptr && FrmPersonen->OpenStamboom() != OpenStamboom) {
    // Made for a tree that has been closed since.
    delete FrmPersonen;
    FrmPersonen = nullptr;
  }
  if (FrmPersonen == nullptr) FrmPersonen = new TFrmPersonen(this, OpenStamboom);
  if (!VeldOpgeslagen) SaveVeld(QApplication::focusWidget());
  // Shown first, so that the grid knows how many rows fit when it scrolls
  // the current person to the top.
  FrmPersonen->show();
  const bool persoon = HuidigePersoon != nullptr && HuidigePersoon->persoonId != 0;
  FrmPersonen->Frame()->FillGrid(persoon ? &HuidigePersoon->opgeslagen : nullptr);
  FrmPersonen->raise();
  FrmPersonen->activateWindow();
}
