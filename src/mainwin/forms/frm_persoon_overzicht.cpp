// Person summaries, the person-list actions and report, the calendar and
// its report, and the privacy question before a page leaves the program.
#include <QApplication>
#include <QCursor>
#include <filesystem>

#include "app/log.h"
#include "describe/person_complete.h"
#include "frames/forms/cmp_kalender.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_kalender.h"
#include "frames/forms/frm_personen.h"
#include "frames/rapport_privacy.h"
#include "mainwin/forms/dlg_privacyfilter.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/forms/frm_preview.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_intern.h"

namespace {

// Marks the shared pop-up as shown by a Ctrl hover of a list.
const char kLijstHover = 0;

// A pinned summary gets a window of its own for each call, so several can stand side by side; a
// hover reuses the one shared FrmInfo and replaces what it showed.
void ToonSamenvatting(QPoint globaal, uint32_t persoonId, bool vast, QWidget* eigenaar) {
  if (FrmPersoon == nullptr) return;
  Stamboom* boom = FrmPersoon->OpenStamboom;
  if (vast) {
    auto* info = new TFrmInfo(eigenaar != nullptr ? eigenaar->window() : FrmPersoon, true);
    // ShowSamenvatting leaves the window invisible when it has nobody to show, which is why
    // visibility is tested after it to decide whether the window stays.
    info->ShowSamenvatting(globaal.x(), globaal.y(), persoonId, true, {}, boom);
    if (!info->isVisible()) info->deleteLater();  // nobody: no pinned window
    return;
  }
  if (FrmInfo == nullptr) return;
  // Only the address of kLijstHover counts, not its value. samenvattingVanLijst compares with it
  // to tell a list's pop-up from one shown by other code.
  FrmInfo->Eigenaar = &kLijstHover;
  FrmInfo->Popup(globaal.x(), globaal.y(), persoonId, {}, boom);
}

}  // namespace

// Besides its own two menu handlers this fills the hooks through which the lists, reports and
// previews reach the main window. The hooks read the global window pointers when they are called,
// so those windows may be made or removed after this has run.
void TFrmPersoon::HandlersOverzicht(HandlerTabel& tabel) {
  tabel["Kalender1Click"] = &TFrmPersoon::Kalender1Click;
  tabel["MenuVensterSamenvattingClick"] = &TFrmPersoon::MenuVensterSamenvattingClick;

  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  h.toonSamenvatting = ToonSamenvatting;
  h.verbergSamenvatting = [] {
    if (FrmInfo != nullptr) FrmInfo->hide();
  };
  h.samenvattingZichtbaar = [] { return FrmInfo != nullptr && FrmInfo->isVisible(); };
  h.samenvattingVanLijst = [] { return FrmInfo != nullptr && FrmInfo->Eigenaar == &kLijstHover; };
  h.naVerwijderen = [](uint32_t eersteId) {
    if (FrmPersoon != nullptr) FrmPersoon->NaVerwijderen(eersteId);
  };
  h.refreshPersoon = [] {
    if (FrmPersoon != nullptr) FrmPersoon->RefreshPersoon(false, true);
  };
  h.toonGroepen = [](uint32_t groepId) {
    if (FrmPersoon != nullptr) FrmPersoon->ShowGroepen(groepId, true);
  };
  // Answers false without a main window, just as for a dialog that was not confirmed. The widget
  // argument is not used.
  h.groepDialoog = [](QWidget*, std::string& naam, bool toonNaam, uint32_t& groepId,
                      Conditie& keuze) {
    return FrmPersoon != nullptr && FrmPersoon->ToonGroepDialoog(naam, toonNaam, groepId, keuze);
  };

  // Internal reports are shown as html whatever their path says; OpenPreview below takes the type
  // from the path instead, so "lijst.pdf" gives ".pdf".
  RapportIntern::OpenVoorbeeld = [](const std::string& pad, int32_t soort) {
    auto* preview = new TFrmPreview(FrmPersoon);
    preview->vensterSoort = soort;
    preview->ShowFile(pad, "html", true, false, false);
    preview->show();
  };
  TRapport::OpenPreview = [](const std::string& pad, int32_t soort, bool bewaarMap) {
    auto* preview = new TFrmPreview(FrmPersoon);
    preview->vensterSoort = soort;
    preview->ShowFile(pad, std::filesystem::path(pad).extension().string(), true, true, bewaarMap);
    preview->show();
  };
  TFrmPreview::GaNaarPersoon = [](uint32_t persoonId) {
    if (FrmPersoon != nullptr) FrmPersoon->GotoPersoon(persoonId, true);
  };
  PrivacyVraag = [](const std::string& bericht) {
    return DlgPrivacyfilter != nullptr ? DlgPrivacyfilter->Execute(bericht)
                                       : PrivacyKeuze::ZonderFilter;
  };
}

void TFrmPersoon::Kalender1Click(QObject*) {
  if (OpenStamboom == nullptr) return;
  if (Frmkalender != nullptr && Frmkalender->OpenStamboom() != OpenStamboom) {
    // The pointer must be cleared along with the delete, because the next test decides by it
    // whether a new calendar is made for the present tree.
    delete Frmkalender;  // made for a tree that has been closed since
    Frmkalender = nullptr;
  }
  if (Frmkalender == nullptr) {
    Frmkalender = new TFrmkalender(this, OpenStamboom);
  } else {
    // A calendar just made is not refreshed; one that already existed may show data from before
    // later edits.
    Frmkalender->Vernieuw();
  }
  Frmkalender->show();
  // show() does nothing for a calendar that is already open behind other windows, so it is raised
  // and activated as well.
  Frmkalender->raise();
  Frmkalender->activateWindow();
}

void TFrmPersoon::VernieuwKalender() {
  // A hidden calendar is skipped without loss, as Kalender1Click refreshes it before showing it
  // again. One that belongs to another tree is left for that method to replace.
  if (Frmkalender == nullptr || !Frmkalender->isVisible()) return;
  if (Frmkalender->OpenStamboom() != OpenStamboom) return;
  Frmkalender->Vernieuw();
}

void TFrmPersoon::MenuVensterSamenvattingClick(QObject*) {
  if (HuidigePersoon == nullptr || HuidigePersoon->persoonId == 0) return;
  auto* info = new TFrmInfo(this, true);
  info->ShowSamenvatting(5, 5, HuidigePersoon->persoonId, true, {}, OpenStamboom);
  if (!info->isVisible()) info->deleteLater();
}

void TFrmPersoon::NaVerwijderen(uint32_t eersteId) {
  if (HuidigePersoon == nullptr || OpenStamboom == nullptr) return;
  // Kept as a copy, because moving to another person changes HuidigePersoon while the old id is
  // still needed at the end.
  const uint32_t huidig = HuidigePersoon->persoonId;
  if (huidig == 0) return;
  // The person shown survived the deletion, so the window stays on that person and only refreshes,
  // since relatives may be gone; eersteId is not used then.
  if (OpenStamboom->Personen().FindPersoon(huidig) != nullptr) {
    RefreshPersoon(true, true);
    return;
  }
  RemoveFromHistorie(huidig);
  UpdateReferentie();
  // The person-list window keeps its list: it was refilled by the deletion.
  if (FrmPersonen != nullptr) {
    // With the person-list window open the list makes the move, so that its selection goes to
    // eersteId too; without it the main window goes there directly.
    FrmPersonen->Frame()->GaNaarPersoon(eersteId);
  } else {
    GotoPersoon(eersteId, true);
  }
  // The move recorded the deleted person it left.
  RemoveFromHistorie(huidig);
}
