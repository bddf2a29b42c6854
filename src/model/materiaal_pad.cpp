/*
 * Turns the path text of a material record into a native path and tells whether it lies below the
 * material folder. ZoekMateriaal starts from the answer of MateriaalPad and turns to the tree's
 * folder only when no file is there. LigtInMap is the shared test for lying inside, and
 * MateriaalBuitenMapToestaan puts the question about files outside. Paths are compared as text
 * after normalising, so LigtInMap needs no existing file.
 */
#include "model/materiaal_pad.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/file_utils.h"
#include "app/tekst_helpers.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace {

bool IsDriveOfNetwerk(std::string_view tekst) {
  if (tekst.size() >= 2 && std::isalpha(static_cast<unsigned char>(tekst[0])) && tekst[1] == ':') {
    return true;
  }
  // "\\server\share": a leading single "\" is the material folder, two are a
  // network path.
  return tekst.size() >= 2 && (tekst[0] == '\\' || tekst[0] == '/') &&
         (tekst[1] == '\\' || tekst[1] == '/');
}

}  // namespace

MateriaalBestand MateriaalPad(const std::string& map, std::string_view tekst) {
  MateriaalBestand uit;
  if (tekst.empty()) return uit;
  std::string rest = platform::ProgramTextToPath(tekst);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  // Tested on the original text, since stripping the leading slashes below makes a network path
  // look relative.
  const bool absoluut = IsDriveOfNetwerk(tekst);
  rest.erase(0, rest.find_first_not_of('/'));
  // A text of slashes alone means the folder itself, which LigtInMap does not count as inside.
  if (rest.empty()) rest = ".";

  std::string basis = map;
  if (!basis.empty() && basis.back() != '/') basis += '/';
  // With map "/m", "\foto\a.jpg" gives "/m/foto/a.jpg", and "..\a.jpg" gives "/a.jpg", which is
  // outside.
  uit.pad = std::filesystem::path(basis + rest).lexically_normal().string();
  uit.binnenMap = !absoluut && LigtInMap(map, uit.pad);
  return uit;
}

MateriaalBestand ZoekMateriaal(const std::string& map, const std::string& boomMap,
                               std::string_view tekst) {
  MateriaalBestand uit = MateriaalPad(map, tekst);
  // A file that is there stays the one of the text, also outside the folder:
  // its callers ask before they use such a file.
  if (uit.pad.empty() || boomMap.empty() || platform::FileExists(uit.pad)) return uit;
  // The colon counts as a separator too, so "C:a.jpg" leaves "a.jpg".
  const size_t scheiding = tekst.find_last_of("\\/:");
  const std::string_view naam =
      scheiding == std::string_view::npos ? tekst : tekst.substr(scheiding + 1);
  // An empty or dot name would lead to a folder instead of a file.
  if (naam.empty() || naam == "." || naam == "..") return uit;
  std::string basis = boomMap;
  if (basis.back() != '/') basis += '/';
  const std::string bijBoom = basis + platform::ProgramTextToPath(naam);
  if (!platform::FileExists(bijBoom)) return uit;
  uit.pad = bijBoom;
  uit.binnenMap = false;
  uit.bijBoom = true;
  return uit;
}

bool LigtInMap(const std::string& map, const std::string& pad) {
  if (map.empty() || pad.empty()) return false;
  std::string basis = std::filesystem::path(map).lexically_normal().string();
  // The closing slash keeps "/m" from matching "/mx/a.jpg".
  if (basis.back() != '/') basis += '/';
  const std::string normaal = std::filesystem::path(pad).lexically_normal().string();
  return normaal.size() > basis.size() && normaal.compare(0, basis.size(), basis) == 0;
}

std::string VoorgesteldeMateriaalMap(const std::string& openMap) {
  std::string map = openMap;
  if (map.empty()) {
    map = GetMyDocumentsFolder() + "/" + platform::ProgramTextToPath(GetProgrammaTitel()) +
          "/Materiaal";
  }
  if (map.back() != '/') map += '/';
  return map;
}

bool MateriaalBuitenMapToestaan(const std::vector<std::string>& paden, void* owner) {
  if (paden.empty()) return true;
  std::string lijst;
  // Six paths show five and then "...".
  const size_t getoond = std::min<size_t>(paden.size(), 5);
  for (size_t i = 0; i < getoond; ++i) lijst += "\r\n" + platform::PathToMessageText(paden[i]);
  if (paden.size() > getoond) lijst += "\r\n...";
  return ShowVraagNee("Deze materiaalbestanden staan buiten de map met materiaal:" + lijst +
                          "\r\n\r\nDe stamboom verwijst ernaar, maar ze horen niet bij de "
                          "stamboom. Toch gebruiken?",
                      owner);
}
