/*
 * Makes numbered output folders and keeps the resolved path of each in one process-wide set behind
 * one mutex. Asking about a folder and giving it up go through the same key, so another spelling
 * of the path finds the same entry. The set lives in memory: a folder made by an earlier process
 * is not in it. The report folder of the settings is worked out apart from that set.
 */
#include "reports/engine/uitvoer_map.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "app/file_utils.h"
#include "app/sorteren.h"
#include "platform/cp1252.h"
#include "platform/stored_path.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"

namespace {

std::mutex& Slot() {
  static std::mutex slot;
  return slot;
}

std::set<std::string>& Eigen() {
  static std::set<std::string> mappen;
  return mappen;
}

// One spelling per folder: absolute, normal, links resolved where they exist.
std::string Sleutel(const std::string& map) {
  std::error_code fout;
  // The last parts of the path need not exist, so a folder already removed from disk can still be
  // given up.
  std::filesystem::path p = std::filesystem::weakly_canonical(map, fout);
  if (fout) p = std::filesystem::absolute(map, fout).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string MaakEigenMap(const std::string& root, const std::function<uint32_t()>& bron,
                         std::string* fout) {
  std::error_code ec;
  const std::filesystem::path basis(root);
  std::filesystem::create_directories(basis, ec);
  if (ec || !std::filesystem::is_directory(basis, ec)) {
    if (fout) *fout = platform::PathToMessageText(root);
    return {};
  }
  uint32_t nummer = 0;
  // A fixed source (tests) keeps giving one number: then count on from it.
  for (int poging = 0; poging < 10000; ++poging) {
    const uint32_t nieuw = bron ? bron() : NextUniqueId();
    // With a source fixed at 7 and folders 7 and 8 present, the tries are 7, 8 and 9.
    nummer = poging == 0 ? nieuw : std::max(nieuw, nummer + 1);
    const std::filesystem::path map = basis / std::to_string(nummer);
    // create_directory is mkdir: false, without an error, when it exists.
    if (std::filesystem::create_directory(map, ec)) {
      const std::string s = map.string();
      std::lock_guard<std::mutex> slot(Slot());
      Eigen().insert(Sleutel(s));
      return s;
    }
    // A folder that exists leaves ec clear and the loop goes on; a real error would return for
    // each number, so it stops here.
    if (ec) break;
  }
  if (fout) *fout = platform::PathToMessageText((basis / std::to_string(nummer)).string());
  return {};
}

bool IsEigenMap(const std::string& map) {
  if (map.empty()) return false;
  // The key is worked out before the lock, so other threads do not wait on the disk.
  const std::string sleutel = Sleutel(map);
  std::lock_guard<std::mutex> slot(Slot());
  return Eigen().count(sleutel) != 0;
}

bool GeefEigenMapOp(const std::string& map) {
  if (map.empty()) return false;
  const std::string sleutel = Sleutel(map);
  std::lock_guard<std::mutex> slot(Slot());
  return Eigen().erase(sleutel) != 0;
}

std::string RapportMapOfTemp() {
  if (!Configuratie.Voorkeur.RapportMap.Leeg()) return Configuratie.Voorkeur.RapportMap.Pad();
  // Kept only whole, else worked out again next time.
  std::string pad = GetTempFolder();
  while (pad.size() > 1 && (pad.back() == '/' || pad.back() == '\\')) pad.pop_back();
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, pad);
  // The caller gets the folder whether or not the setting took it.
  return pad;
}
