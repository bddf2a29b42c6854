// The entries that other windows and commands call on the main window, and
// handlers bound in the control tree, whose work belongs to parts of the
// window that are not built yet: each logs its name until then.
#include "mainwin/forms/frm_persoon.h"
#include "ui/html_grid.h"

void TFrmPersoon::BuildVenster(bool, int) { Standin("BuildVenster"); }
void TFrmPersoon::RefreshPersoon(bool, int) { Standin("RefreshPersoon"); }
void TFrmPersoon::GotoPersoon(uint32_t, bool) { Standin("GotoPersoon"); }
void TFrmPersoon::VulVelden(QWidget*) { Standin("VulVelden"); }
void TFrmPersoon::ResizeGrids() { Standin("ResizeGrids"); }
void TFrmPersoon::SplitLeftRightMoved() { StandinEenmaal("SplitLeftRightMoved"); }
void TFrmPersoon::ApplyVoorkeuren() { Standin("ApplyVoorkeuren"); }
void TFrmPersoon::ApplyOnlineInstellingen() { Standin("ApplyOnlineInstellingen"); }
void TFrmPersoon::MenuTaalClick() { Standin("MenuTaalClick"); }
void TFrmPersoon::CheckClick(QObject*) { Standin("CheckClick"); }
void TFrmPersoon::MenuClick(QObject*) { Standin("MenuClick"); }
void TFrmPersoon::DivMouseUp(QObject*, bool) { Standin("DivMouseUp"); }
void TFrmPersoon::TrackBarFotoChange() { Standin("TrackBarFotoChange"); }
void TFrmPersoon::GotoOudersClick(QObject*) { Standin("GotoOudersClick"); }
void TFrmPersoon::GotoPartnerClick(QObject*) { Standin("GotoPartnerClick"); }
void TFrmPersoon::GotoKindClick(QObject*) { Standin("GotoKindClick"); }
void TFrmPersoon::GotoGezinClick(QObject*) { Standin("GotoGezinClick"); }
void TFrmPersoon::ButPrevOudClick() { Standin("ButPrevOudClick"); }
void TFrmPersoon::AddPersoon() { Standin("AddPersoon"); }
void TFrmPersoon::RunBestandsherstel(int) { Standin("RunBestandsherstel"); }
void TFrmPersoon::OpenBestand(const std::string&) { Standin("OpenBestand"); }
bool TFrmPersoon::SaveStamboom() {
  Standin("SaveStamboom");
  return false;
}
void TFrmPersoon::FreeStamboom() { Standin("FreeStamboom"); }
void TFrmPersoon::SaveLayout() { Standin("SaveLayout"); }
void TFrmPersoon::SaveLaatstePersoon() { Standin("SaveLaatstePersoon"); }
void TFrmPersoon::SaveVeld(QWidget*) { Standin("SaveVeld"); }
void TFrmPersoon::VeldEnter(QWidget*) { StandinEenmaal("VeldEnter"); }
void TFrmPersoon::VeldExit(QWidget*) { StandinEenmaal("VeldExit"); }
void TFrmPersoon::FormShow() { Standin("FormShow"); }
void TFrmPersoon::FormActivate() { StandinEenmaal("FormActivate"); }
void TFrmPersoon::AppActivate() { StandinEenmaal("AppActivate"); }
bool TFrmPersoon::AppIdle() {
  Standin("AppIdle");
  return false;
}
