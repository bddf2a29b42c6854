// Saving a tree: packing its work folder into the container.
#include <filesystem>
#include <vector>

#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/file_io.h"
#include "store/container.h"

bool Stamboom::Save(const std::string& naam) {
  bool gelukt = false;
  if (platform::DirectoryExists(werkmap_)) {
    // Changes that still live in memory images belong in the container.
    if (!direct_) FlushIndexes();
    gelukt = PackStamboom(*this, werkmap_, naam.empty() ? naam_ : naam, ContainerPad());
  }
  return NaBewaren(gelukt);
}

bool Stamboom::NaBewaren(bool gelukt) {
  if (!gelukt) {
    // The tree stays unsaved, so that the close keeps the work folder.
    bewarenMislukt_ = true;
    ShowFout(TranslateTekst("Er is een fout opgetreden tijdens het bewaren."));
    return false;
  }
  bewarenMislukt_ = false;
  ContainerBewaard();
  SetModified(false);
  saved_ = true;
  return true;
}

bool Stamboom::SaveAs(const std::string& containerPad) {
  if (!direct_) FlushIndexes();
  return PackStamboom(*this, werkmap_, naam_, containerPad);
}

bool Stamboom::BewaarUitGeheugenEnSluit() {
  if (direct_) {
    if (!Save("")) return false;
    Close();
    return true;
  }
  bool gelukt = false;
  if (platform::DirectoryExists(werkmap_) && SchrijfIndexen()) {
    // What FlushIndexes would write, file by file, taken as it stands.
    static constexpr uint8_t kIndexkop[IndexFile::kHeaderSize] = {};
    const auto bestandsnaam = [](const std::string& pad) {
      return std::filesystem::path(pad).filename().string();
    };
    std::vector<std::vector<uint8_t>> indexbytes;
    indexbytes.reserve(kMateriaalIdx - kKoppelingIdx + 1);
    container::Geheugenbeelden beelden;
    for (size_t i = kKoppelingIdx; i <= kMateriaalIdx; ++i) {
      if (indexen_[i]->direct()) continue;
      indexbytes.push_back(IndexBytes(i));
      beelden[bestandsnaam(indexen_[i]->path())] = {std::span<const uint8_t>(kIndexkop),
                                                    std::span<const uint8_t>(indexbytes.back())};
    }
    for (size_t i = 0; i < records_.size(); ++i) {
      if (!VolgtBoomModus(i)) continue;
      if (const auto beeld = records_[i]->OngeschrevenBeeld()) {
        beelden[bestandsnaam(records_[i]->path())] = {*beeld};
      } else {
        // Written already, or partly out in a side file: the file holds it.
        records_[i]->Flush();
      }
    }
    for (size_t slot = 0; slot < pools_.size(); ++slot) {
      if (slot == kSlotGroepnaam || !pools_[slot]) continue;
      if (const auto beeld = pools_[slot]->OngeschrevenBeeld()) {
        beelden[bestandsnaam(pools_[slot]->path())] = {*beeld};
      }
    }
    containerMelding.clear();
    GeenVoortgang geen;
    gelukt = PackContainer(header_, AantalZichtbarePersonen(), ProgrammaVersieNummer(), werkmap_,
                           naam_, ContainerPad(), geen, &containerMelding, beelden);
  }
  if (!NaBewaren(gelukt)) return false;
  // The images are in the container; the close writes none of them to the
  // folder it removes.
  for (size_t i = kKoppelingIdx; i <= kMateriaalIdx; ++i) indexen_[i]->set_direct(true);
  for (size_t i = 0; i < records_.size(); ++i) {
    if (VolgtBoomModus(i)) records_[i]->Close();
  }
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    if (slot != kSlotGroepnaam && pools_[slot]) pools_[slot]->Close();
  }
  Close();
  return true;
}
