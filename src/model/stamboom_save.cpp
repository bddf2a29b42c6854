// Saving a tree: packing its work folder into the container.
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/file_io.h"

bool Stamboom::Save(const std::string& naam) {
  bool gelukt = false;
  if (platform::DirectoryExists(werkmap_)) {
    // Changes that still live in memory images belong in the container.
    if (!direct_) FlushIndexes();
    gelukt = PackStamboom(*this, werkmap_, naam.empty() ? naam_ : naam, ContainerPad());
  }
  if (!gelukt) {
    // The tree stays unsaved, so that the close keeps the work folder.
    bewarenMislukt_ = true;
    ShowFout(TranslateTekst("Er is een fout opgetreden tijdens het bewaren."));
    return false;
  }
  bewarenMislukt_ = false;
  SetModified(false);
  saved_ = true;
  return true;
}

bool Stamboom::SaveAs(const std::string& containerPad) {
  if (!direct_) FlushIndexes();
  return PackStamboom(*this, werkmap_, naam_, containerPad);
}
