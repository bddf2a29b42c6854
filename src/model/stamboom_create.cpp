// Creating a new, empty family tree on disk.
#include <stdlib.h>

#include <filesystem>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/sorteren.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

// Removes the folder a new tree was built in, also when creating failed or
// threw half-way.
class BouwMap {
 public:
  explicit BouwMap(std::string pad) : pad_(std::move(pad)) {}
  ~BouwMap() {
    if (pad_.empty()) return;
    SetFolderAttributes(pad_, platform::kAttrNormal);
    DeleteFilesInFolder(pad_, {}, false);
  }
  BouwMap(const BouwMap&) = delete;
  BouwMap& operator=(const BouwMap&) = delete;

 private:
  std::string pad_;
};

std::string PoolAlias(const std::string& suffix) {
  for (const PoolInfo& info : kPools) {
    if (suffix == info.suffix) return TranslateTekst(info.alias);
  }
  return suffix;
}

}  // namespace

bool Stamboom::Create(const std::string& path, const std::optional<std::string>& materiaalPad) {
  if (!IsStamboomPathLengthOk(path)) {
    ShowFout(TranslateTekst("Padnaam is te lang: ") + platform::PathToMessageText(path));
    return false;
  }
  const std::string materiaal = materiaalPad.value_or("");
  if (!materiaal.empty() && !IsStamboomPathLengthOk(materiaal)) {
    ShowFout(TranslateTekst("Padnaam voor materiaal is te lang: ") +
             platform::PathToMessageText(materiaal));
    return false;
  }

  const fs::path p(path);
  const std::string map = p.parent_path().string();
  SetPaden(map.empty() ? "" : map + "/", p.stem().string(),
           ContainerExtensie(p.extension().string()));
  SetWerkmap(WerkmapVan(folder_, naam_, extensie_));

  header_ = StamboomHeader{};
  header_.formatWord = StamboomHeader::kFormatHuidig;
  header_.lastPersonId = NextUniqueId();
  header_.treeGuid = NieuweGuid();
  header_.programVersion = ProgrammaVersieNummer();
  header_.nextPersonNumber = static_cast<uint32_t>(Configuratie.StamboomTeller) + 1;
  header_.kinshipDegree = 3;
  if (!StamboomHeader::SetPad(header_.materialFolder, materiaal)) {
    ShowFout(TranslateTekst("Padnaam voor materiaal is te lang: ") +
             platform::PathToMessageText(materiaal));
    return false;
  }

  // The tree is built in a folder of its own, never in the work folder of
  // the same name: that one may belong to a tree that is open, or hold the
  // unsaved changes of a run that ended badly.
  std::string sjabloon = werkmap_ + ".nieuwXXXXXX";
  if (!mkdtemp(sjabloon.data())) {
    WriteLog("Stamboom aanmaken: [FOUT] Kan map " + platform::PathToProgramText(werkmap_) +
             " niet aanmaken");
    return false;
  }
  const std::string bouwmap = sjabloon;
  BouwMap opruimen(bouwmap);
  const std::string basis = bouwmap + "/" + naam_;
  auto pad = [&](const char* suffix) { return basis + suffix + kExtensieTabel; };
  auto fout = [&](const std::string& wat) {
    WriteLog("Stamboom aanmaken: [FOUT] " + wat);
    return false;
  };

  const auto kop = record_codec::Encode(header_);
  // Like every file of the folder it is only packed and removed: the
  // container is what goes to the disk.
  if (!platform::WriteWholeFileAtomic(pad(kSuffixHeader), kop.data(), kop.size(),
                                      platform::Durability::kLater)) {
    return fout("Kan stamboomrecord niet schrijven");
  }
  for (size_t i = 0; i < records_.size(); ++i) {
    if (!records_[i]->Create(pad(kRecordBestanden[i].suffix))) {
      throw Exception("Kan geen header maken voor " + TranslateTekst(kRecordBestanden[i].alias));
    }
  }
  if (!koppelLijst_.CreateFile(pad(kSuffixGroeplijst))) return fout("Kan groepbestand niet maken");
  for (size_t i = 0; i < indexen_.size(); ++i) {
    if (!indexen_[i]->Create(pad(kIndexBestanden[i].suffix))) {
      return fout("Kan index " + std::string(kIndexBestanden[i].aliasWoord) + " niet maken");
    }
  }
  for (const char* suffix : kPoolAanmaakVolgorde) {
    TxtFile pool(pad(suffix), PoolAlias(suffix), direct_);
    if (!pool.Create()) return fout("Kan tekstbestand " + std::string(suffix) + " niet maken");
  }
  return PackStamboom(*this, bouwmap, naam_, ContainerPad());
}
