// Closing a tree: releasing its table files and removing its work folder.
#include <filesystem>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "model/personen.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "settings/configuratie.h"
#include "store/restore_locatie.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWerkmapTeken = "_0x5E1B7350_";

// The files an older tree keeps in its "Genealogie" folder.
bool IsTabelbestand(const fs::path& pad) {
  const std::string ext = pad.extension().string();
  return ext == ".hlf" || ext == ".vt" || ext == ".ft" || ext == ".id" || ext == ".it";
}

}  // namespace

void Stamboom::Close() {
  voorgelezen_.reset();
  viewsVooruit_.reset();
  // The sort of the load reads the pools that go here.
  if (personen_) personen_->StopSortering();
  zonderPartner.Vergeet();
  if (!open_ && !HoudtWerkmap()) {
    // Nothing was loaded from a folder of ours: release what there is and
    // touch no file.
    for (auto& p : pools_) {
      if (p) p->Close();
      p.reset();
    }
    koppelLijst_.Clear();
    return;
  }
  // Adds refused since the last message are counted up to here.
  schrijf_weigering::Voorbij();
  const std::string naam = platform::PathToProgramText(naam_);
  WriteLog("Sluit stamboom " + naam);
  if (!CurrentUserInterface().SluitVenster(*this)) {
    GeenVoortgang geen;
    SluitMet(geen);
  }
  WriteLog("=== STAMBOOM " + naam + " IS GESLOTEN ===");
  WriteLog("");
  ProgrammaLog().CloseLogFile();
}

void Stamboom::SluitMet(Voortgang& voortgang) {
  int pos = 0;
  voortgang.SetMax(7);
  voortgang.SetPos(0);
  auto stap = [&] { voortgang.SetPos(++pos); };

  // Changes that a failed save could not put into the container live only
  // in the work folder; it must outlast the close.
  const bool bewaarMap = bewarenMislukt_ && IsModified();
  // With the header as the user left it, not as the close resets it.
  if (bewaarMap && werkmap_.find(kWerkmapTeken) != std::string::npos) {
    BewaarKopInWerkmap(werkmap_, header_);
  }
  SetModified(false);
  header_.nextPersonNumber = static_cast<uint32_t>(Configuratie.StamboomTeller) + 1;
  header_.lastPersonId = 0;
  header_.referencePersonId = 0;
  header_.programVersion = 0;
  header_.reserved908 = 0;
  header_.reservedText652.fill(0);

  // A folder that stays (a failed save, an older tree's own folder) gets
  // its index files up to date; one that goes takes its journal along.
  if (bewaarMap || werkmap_.find(kWerkmapTeken) == std::string::npos) {
    const platform::FileErrorWatch fouten;
    if (!SchrijfIndexen()) {
      ShowFout(MetBestandFout(
          TranslateTekst("Kan bestand niet schrijven: ") + platform::PathToMessageText(werkmap_),
          fouten.First()));
    }
  }
  journaal_.Sluit();
  KoppelJournaal(nullptr);
  stap();
  WriteLog("Sluit bestanden");
  for (size_t slot = 0; slot < records_.size(); ++slot) {
    records_[slot]->Close();
    indexen_[slot]->Close();
  }
  stap();
  WriteLog("Verwijder bestanden uit geheugen");
  for (auto& p : pools_) {
    if (p) p->Close();
    p.reset();
  }
  WriteLog("Verwijder indexen uit geheugen");
  koppelingen.clear();
  geboorteIndex.clear();
  huwelijkIndex.clear();
  overlijdenIndex.clear();
  feitIndex.clear();
  materiaalIndex.clear();
  groepIndex.clear();
  conditieIndex.clear();
  matchIndex.clear();
  valueAddIndex.clear();
  koppelLijst_.Clear();
  ZetVeldPad(Configuratie.LaatsteBestand, "");
  open_ = false;
  stap();

  if (!HoudtWerkmap()) return;
  if (werkmap_.find(kWerkmapTeken) != std::string::npos) {
    stap();
    if (bewaarMap) {
      WriteLog("Tijdelijke map blijft bewaard: het bewaren van de stamboom is mislukt");
      // Closing the tables took their archive marks.
      MarkeerWerkmapGewijzigd(werkmap_);
      werkmapSlot_->Geef();
    } else if (WerkmapInGebruik(werkmap_)) {
      WriteLog("Kan tijdelijke map niet verwijderen: er zijn nog bestanden in gebruik");
      werkmapSlot_->Geef();
    } else {
      WriteLog("Verwijder tijdelijke datamap");
      RuimWerkmap(werkmap_);
      werkmapSlot_->VerwijderEnGeef();
    }
    stap();
    return;
  }
  // The folder of an older tree keeps everything that is not a table file.
  werkmapSlot_->VerwijderEnGeef();
  if (bewaarMap) {
    // Its tables hold what the container could not take, so they stay; a
    // container that never took the tree has the next open upgrade them.
    WriteLog("Tabellen blijven bewaard: het bewaren van de stamboom is mislukt");
    stap();
    stap();
    return;
  }
  int anders = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(werkmap_, ec)) {
    std::error_code ec2;
    if (e.symlink_status(ec2).type() == fs::file_type::regular && IsTabelbestand(e.path())) {
      SetFileAttributesLogged(e.path().string(), platform::kAttrNormal);
      DeleteFileLogged(e.path().string());
    } else {
      ++anders;
    }
  }
  stap();
  if (anders == 0) {
    DeleteFilesInFolder(werkmap_, {}, false);
    // A converted tree worked inside the old tree's folder, which its
    // conversion emptied: that folder goes too when nothing else is in it.
    const fs::path oud = (fs::path(folder_) / "Genealogie").lexically_normal();
    if (fs::path(werkmap_).lexically_normal().parent_path() == oud) fs::remove(oud, ec);
  }
  stap();
}
