// Showing the current person: the rebuild after every navigation and change, the
// refreshes of the interface and the tabs, the field fill, the status bar,
// the preferences applied and the activation of the window.
//
// This file: the rebuild, the new-person command and the field fill; the
// interface refresh is in frm_persoon_vullen_interface.cpp, the tabs in
// frm_persoon_vullen_tabs.cpp, preferences and activation in
// frm_persoon_vullen_voorkeuren.cpp.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <vector>

#include "app/globals.h"
#include "app/log.h"
#include "app/tijd.h"
#include "app/tijd_tekst.h"
#include "describe/person_complete.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/forms/dlg_relatie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/persoon_weergave.h"
#include "mainwin/veld_vulling.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/forms/frm_rapporten.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/html_grid_sink.h"
#include "ui/idle_scheduler.h"

void TFrmPersoon::HandlersVullen(HandlerTabel& tabel) {
  tabel["MenuClick"] = &TFrmPersoon::MenuClick;
}

void TFrmPersoon::RefreshPersoon(bool laadVlag, bool ookAndereVensters) {
  // The field that has the focus is stored first.
  if (!VeldOpgeslagen) SaveVeld(focusWidget());
  if (HuidigePersoon == nullptr) return;
  HuidigePersoon->Load(laadVlag);
  BuildVenster(laadVlag, ookAndereVensters);
}

void TFrmPersoon::HerlaadPersoon() {
  VeldOpgeslagen = true;
  RefreshPersoon(false, true);
  // The field takes the shown text as its stored one, as after navigation.
  VeldEnter(focusWidget());
}

void TFrmPersoon::BuildVenster(bool laadVlag, bool ookAndereVensters) {
  if (ProgrammaStopt || HuidigePersoon == nullptr) return;
  int64_t start = 0;
  if (DebugModus) {
    WriteLog("Venster opbouwen: start (persoon " + std::to_string(HuidigePersoon->persoonId) + ")");
    start = TijdMsNu();
  }
  // The window shows every person in full; reports switch the filter on
  // for their own run.
  GeenPrivacycontrole = 1;
  {
    const VensterVullenScope vullen;
    const QSignalBlocker foto(TrackBarFoto);
    HoudGeweigerdeRecords();
    VulVelden(this);
    HerstelGeweigerdVeld();
    IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });

    const std::pair<const char*, HtmlGrid*> grids[] = {
        {"_FATH", GrdOuders},      {"_RELA", GrdRelatie},    {"_CHIL", GrdKind},
        {"_FAMI", GrdGezin},       {"_BIRW", GrdGetuigen},   {"_MARW", GrdHuwGetuigen},
        {"_DERW", GrdOvlGetuigen}, {"_WITN", GrdWasGetuige}, {"_FACT", GrdFeit},
        {"_GROU", GrdGroep},
    };
    for (const auto& [tag, grid] : grids) {
      HtmlGridSink sink(*grid);
      HuidigePersoon->FillGrid(PersonComplete::GetTagNummer(tag), sink);
    }

    RefreshInterface(laadVlag, ookAndereVensters);
    UpdateMenus();

    // While the person-list window is the active one it leads: it is only
    // refilled when the other windows are asked for.
    if (ookAndereVensters || OpenStamboom == nullptr || !OpenStamboom->personenlijstActief) {
      RefreshAndereVensters();
    }

    if (OpenStamboom != nullptr && OpenStamboom->IsOpen()) {
      BewaarLaatstePersoon(*OpenStamboom, HuidigePersoon->persoon.persoon.id);
    }
    SaveLaatstePersoon();
    IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });
  }
  if (DebugModus) {
    WriteLog("Venster opbouwen: gereed");
    WriteLog("------------------------------");
    FillDebugTab();
    if (QLabel* panel = StatusPanel(1)) {
      panel->setText(Cp1252ToQString(
          TijdMsToTekst(static_cast<uint32_t>(std::max<int64_t>(TijdMsNu() - start, 0)), 3)));
    }
  }
}

void TFrmPersoon::RefreshAndereVensters() {
  if (FrmPersonen != nullptr && HuidigePersoon != nullptr) {
    FrmPersonen->Frame()->FillGrid(&HuidigePersoon->persoon);
  }
  VernieuwKalender();
  if (FrmRapporten != nullptr) FrmRapporten->SetPrivacyFilterCaption();
}

void TFrmPersoon::AddPersoon() {
  if (OpenStamboom == nullptr) return;
  NieuwPersoonDialoog* gekozen = RelatieDialoog;
  if (gekozen == nullptr) gekozen = DlgRelatie;
  if (gekozen == nullptr) return;
  NieuwPersoonDialoog& dialoog = *gekozen;
  IdleScheduler::Instance().Remove(this);
  uint32_t laatste = 0;
  int resultaat = 0;
  do {
    NieuwPersoon verzoek;
    dialoog.SetNieuwPersoon(*OpenStamboom, 11411000, verzoek, true);
    IdleScheduler::Instance().Remove(this);
    resultaat = dialoog.Toon();
    if ((resultaat == kDialoogOk || resultaat == kDialoogVolgende) &&
        dialoog.GetNieuwPersoon(verzoek)) {
      laatste = verzoek.persoon.persoon.id;
    }
  } while (resultaat == kDialoogVolgende);
  if (laatste != 0) {
    GotoPersoon(laatste, true);
  } else {
    RefreshPersoon(false, true);
  }
}

std::string TFrmPersoon::GetVeldTekst(const std::string& tag) {
  if (HuidigePersoon == nullptr) return {};
  return HuidigePersoon->AccessTekst(false, tag, "");
}

void TFrmPersoon::VulVelden(QWidget* component) {
  if (component == nullptr || HuidigePersoon == nullptr) return;
  // Every object the root holds, at any depth, in the order they were made.
  // Setting a value may make or drop helper objects of a control, so the
  // data controls are gathered first and each is checked to still exist.
  std::vector<QPointer<QObject>> velden;
  for (QObject* c : component->findChildren<QObject*>()) {
    const QString naam = c->objectName();
    if (!naam.isEmpty() && naam[0] == QLatin1Char('_') &&
        c->property(kVulSoortEigenschap).isValid()) {
      velden.emplace_back(c);
    }
  }
  for (const QPointer<QObject>& veld : velden) {
    QObject* c = veld.data();
    if (c == nullptr) continue;
    const std::string tag = c->objectName().toStdString();
    switch (VulSoortVan(c->property(kVulSoortEigenschap).toString().toStdString())) {
      case VulSoort::Tekst: {
        const QString tekst = Cp1252ToQString(GetVeldTekst(tag));
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
          e->setText(tekst);
          // The start of a long place or name, not its end.
          if (!e->hasFocus()) e->setCursorPosition(0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
          m->setPlainText(tekst);
        }
        break;
      }
      case VulSoort::Label:
        if (auto* l = qobject_cast<QLabel*>(c)) l->setText(Cp1252ToQString(GetVeldTekst(tag)));
        break;
      case VulSoort::Vlag:
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
          b->setChecked(HuidigePersoon->AccessVlag(false, tag, false));
        }
        break;
      case VulSoort::MenuVlag:
        if (auto* a = qobject_cast<QAction*>(c)) {
          a->setChecked(HuidigePersoon->AccessVlag(false, tag, false));
        }
        break;
      case VulSoort::Geen:
        break;
    }
  }
}

void TFrmPersoon::DivMouseUp(QObject* sender, bool shift) {
  auto* knop = qobject_cast<QWidget*>(sender);
  if (knop == nullptr || HuidigePersoon == nullptr) return;
  VeldEnter(knop);
  if (shift) {
    // Shift+click takes the choice away: both buttons unticked.
    for (const char* tag : {"_DIVSPOK", "_DIVREG"}) {
      const bool waarde = HuidigePersoon->SetVlag(tag, false);
      if (auto* b = qobject_cast<QAbstractButton*>(DataVeld(QString::fromLatin1(tag)))) {
        // Radio buttons of one group untick only with exclusivity off.
        const bool exclusief = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(waarde);
        b->setAutoExclusive(exclusief);
      }
    }
  }
  VeldExit(knop);
}

void TFrmPersoon::TrackBarFotoChange() {
  if (HuidigePersoon == nullptr || TrackBarFoto->value() == HuidigePersoon->huidigMateriaal) {
    return;
  }
  // Another item's fields would take the place of a refused text: the bar
  // stays at the item shown.
  if (!VeldKlaarVoorOpdracht()) {
    const QSignalBlocker stil(TrackBarFoto);
    TrackBarFoto->setValue(std::max(HuidigePersoon->huidigMateriaal, 0));
    return;
  }
  HuidigePersoon->SetMateriaalIndex(TrackBarFoto->value());
  RefreshPersoon(false, true);
  VeldEnter(TrackBarFoto);
}

void TFrmPersoon::imgGeslachtMouseDown() {
  if (QMenu* menu = Menu(QStringLiteral("pupGeslacht"))) menu->popup(QCursor::pos());
}
