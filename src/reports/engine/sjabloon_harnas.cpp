/*
 * Runs a template without a user at the screen and gathers what came of it. DraaiSjabloon lets a
 * Sjab run against a HarnasGebruiker, then collects the result, the error count, the log and a
 * sorted list of the output folder. HarnasGebruiker keeps the log in memory, accepts dialogs as
 * they stand and writes files only below the output root or an agreed folder. The two share the
 * stop flag in the ExportResultaten: a full log sets it, and it counts in the final status.
 */
#include "reports/engine/sjabloon_harnas.h"

#include <algorithm>
#include <filesystem>

#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "reports/engine/sjab_dialoog.h"

namespace {

// True when pad lies under root, both made absolute and normal.
bool HarnasOnderRoot(const std::filesystem::path& r, const std::filesystem::path& p) {
  // Compares whole path elements, so "/uit" is no root of "/uitvoer". A root written with a slash
  // at its end has an empty last element, which the second test allows for.
  auto [ri, pi] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
  return ri == r.end() || (ri->empty() && std::next(ri) == r.end());
}

}  // namespace

HarnasGebruiker::~HarnasGebruiker() {
  for (const auto& [map, fd] : mappen_) platform::CloseFolder(fd);
}

int HarnasGebruiker::Map(const std::string& map) {
  // The descriptors belong to mappen_ and stay open until the destructor, so a caller must not
  // close them. A refused folder gives -1 and is not remembered.
  if (const auto it = mappen_.find(map); it != mappen_.end()) return it->second;
  // Without an output root the report output folder setting is the root.
  std::vector<std::string> roots{root_.empty() ? RapportMap() : root_};
  roots.insert(roots.end(), afgesproken_.begin(), afgesproken_.end());
  std::error_code fout;
  const auto echt = std::filesystem::weakly_canonical(map, fout);
  if (fout) return -1;
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    const auto r = std::filesystem::weakly_canonical(root, fout);
    if (fout || !HarnasOnderRoot(r, echt)) continue;
    // Down from the root folder by folder: a link met on the way is
    // refused, also one that came after the lookup above.
    int fd = platform::OpenFolder(r.string());
    // For the root itself the relative path is ".", and the root's own descriptor is kept.
    for (const auto& deel : echt.lexically_relative(r)) {
      if (deel.empty() || deel == ".") continue;
      const int volgende = platform::OpenFolderAt(fd, deel.string());
      platform::CloseFolder(fd);
      fd = volgende;
    }
    if (fd < 0) continue;
    mappen_[map] = fd;
    return fd;
  }
  return -1;
}

void HarnasGebruiker::Log(const std::string& tekst) {
  if (vol_) return;
  // The piece that would pass the limit is left out, and later pieces are ignored because vol_ is
  // set. The closing message comes on top of the limit.
  if (log.size() + tekst.size() <= max_log) {
    log += tekst;
    return;
  }
  vol_ = true;
  log += "\n" + TranslateTekst("Het sjabloon is gestopt: het log is groter dan ") +
         std::to_string(max_log / (1024 * 1024)) + " MB\n";
  if (afbreken_ != nullptr) *afbreken_ = true;
}

bool HarnasGebruiker::SchrijfBestand(const std::string& pad, const std::string& inhoud) {
  // Normalised before it is split, so that "a/../b.txt" is judged as "b.txt". A path ending in a
  // slash has no file name and is refused.
  const std::filesystem::path p = std::filesystem::path(pad).lexically_normal();
  const std::string naam = p.filename().string();
  if (naam.empty() || naam == "." || naam == "..") return false;
  const std::string map = p.parent_path().string();
  const int fd = Map(map);
  if (fd < 0) return false;
  return platform::WriteWholeFileAtomicAt(fd, map, naam, inhoud.data(), inhoud.size());
}

bool HarnasGebruiker::ToonDialoog(DSet& dialoog) {
  SjabDialoogOngewijzigd(dialoog);
  return true;
}

HarnasUitkomst DraaiSjabloon(Stamboom* boom, const PERSOON_REC* start, ExportResultaten& res,
                             const std::function<void(Sjab&)>& voorbereiding) {
  HarnasGebruiker gebruiker(res.data_map, &res.afbreken);
  if (res.max_ms == 0) res.max_ms = kHarnasMaxMs;
  HarnasUitkomst uitkomst;
  {
    // The inner block destroys the run and its files before the log is taken over below.
    Sjab sjab(boom, gebruiker, res);
    if (voorbereiding) voorbereiding(sjab);
    extendedFile in(res.sjabloon, extendedFile::kGewoon);
    in.Open("rb");  // a template that cannot be read runs as an empty text
    extendedFile log(&gebruiker);
    log.Open("w");
    uitkomst.resultaat = sjab.Run(in, log, start);
    uitkomst.fouten = sjab.fouten();
    uitkomst.bibliotheken = sjab.bibliotheek_resultaten();
    // Errors outweigh a stop: a run with both is reported as kFouten.
    if (sjab.fouten() != 0) {
      uitkomst.status = SjabloonStatus::kFouten;
    } else if (res.afbreken || sjab.afgebroken()) {
      uitkomst.status = SjabloonStatus::kGestopt;
    }
  }
  uitkomst.log = gebruiker.log;
  std::error_code fout;
  if (!res.data_map.empty() && std::filesystem::is_directory(res.data_map, fout)) {
    for (auto it = std::filesystem::recursive_directory_iterator(res.data_map, fout);
         !fout && it != std::filesystem::recursive_directory_iterator(); it.increment(fout)) {
      // The listing's paths begin with the root as given: no lookup needed.
      uitkomst.bestanden.push_back(it->path().lexically_relative(res.data_map).generic_string() +
                                   (it->is_directory() ? "/" : ""));
    }
    // Directory iteration has no fixed order; sorting makes the lists of two runs comparable.
    std::sort(uitkomst.bestanden.begin(), uitkomst.bestanden.end());
  }
  return uitkomst;
}
