// The thorough repair of stored material paths: a path whose file is not
// where it says is looked for by its name below the material folder.
#include <algorithm>
#include <filesystem>

#include "app/tekst_case.h"
#include "model/bestandsherstel.h"
#include "model/materiaal_pad.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/text_pools.h"

namespace fs = std::filesystem;

namespace {

bool IsScheiding(char c) { return c == '\\' || c == '/'; }

// The native path of a program text below the folder (both separators).
std::string Natief(const std::string& basis, const std::string& tekst) {
  std::string pad = platform::ProgramTextToPath(tekst);
  std::replace(pad.begin(), pad.end(), '\\', '/');
  return basis + "/" + pad;
}

// A folder part of a stored path that stays below the material folder: no
// ".." step and no drive, so the search never walks outside it.
bool BlijftInMap(const std::string& folder) {
  if (folder.find(':') != std::string::npos) return false;
  size_t begin = 0;
  while (begin <= folder.size()) {
    size_t eind = folder.find('\\', begin);
    if (eind == std::string::npos) eind = folder.size();
    if (folder.compare(begin, eind - begin, "..") == 0 && eind - begin == 2) return false;
    begin = eind + 1;
  }
  return true;
}

}  // namespace

std::string BestandsherstelStappen::StripBackslashes(const std::string& pad) {
  const size_t eerste = pad.find_first_not_of('\\');
  return eerste == std::string::npos ? std::string() : pad.substr(eerste);
}

std::string BestandsherstelStappen::ZoekBestand(const std::string& basis, const std::string& map,
                                                const std::string& naam) {
  std::string folder = map;
  if (!folder.empty() && !IsScheiding(folder.back())) folder += '\\';
  // Entries in name order, so that the first match does not depend on the
  // file system; hidden entries and links are passed over, so a walk
  // never leaves the material folder.
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(Natief(basis, folder), ec), einde; !ec && it != einde;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with(".")) continue;
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  const std::string gezocht = LowerCaseTekst(naam);
  for (const auto& entry : entries) {
    // A name as a message keeps it: every letter, so that the line found
    // leads to the file.
    const std::string entryNaam = platform::PathToMessageText(entry.path().filename().string());
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      std::string gevonden = ZoekBestand(basis, folder + entryNaam + "\\", naam);
      if (!gevonden.empty()) return gevonden;
    }
    if (LowerCaseTekst(entryNaam) == gezocht) return folder + entryNaam;
  }
  return {};
}

bool BestandsherstelStappen::RepairMateriaalPad(uint32_t& padId) {
  TxtFile* pool = boom_.Pool(PoolSlot(kPoolMateriaal));
  const std::string map = StamboomHeader::Pad(boom_.Header().materialFolder);
  if (!pool || map.empty()) return false;
  const auto tekst = pool->GetText(padId);
  if (!tekst) return false;
  const uint32_t oud = padId;
  auto bewaar = [&](const std::string& nieuw) { padId = pool->Store(0, nieuw.c_str(), true); };

  std::string naam(*tekst);
  if (!naam.empty() && naam[0] == '\\') {
    naam = StripBackslashes(naam);
    bewaar(naam);
  }
  if (platform::FileExists(MateriaalPad(map, naam).pad)) return padId != oud;

  // A path stored with the material folder in front: compared, split and
  // checked as both are on disk, whatever form the header and the line keep
  // them in; the parts go back into program text with every letter.
  std::string voor = map;
  std::replace(voor.begin(), voor.end(), '/', '\\');
  std::string opSchijf = platform::ProgramTextToPath(naam);
  std::replace(opSchijf.begin(), opSchijf.end(), '/', '\\');
  while (opSchijf.starts_with(voor)) opSchijf.erase(0, voor.size());
  const size_t scheiding = opSchijf.find_last_of('\\');
  const std::string folderOpSchijf =
      scheiding == std::string::npos ? "" : opSchijf.substr(0, scheiding + 1);
  const std::string bestand = platform::PathToMessageText(
      scheiding == std::string::npos ? opSchijf : opSchijf.substr(scheiding + 1));
  const std::string folder = platform::PathToMessageText(folderOpSchijf);

  std::string gevonden =
      BlijftInMap(folderOpSchijf) ? ZoekBestand(map, folder, bestand) : std::string();
  if (!gevonden.empty() && platform::FileExists(Natief(map, gevonden))) {
    bewaar(StripBackslashes(gevonden));
    return padId != oud;
  }
  if (folder != "\\") {
    gevonden = ZoekBestand(map, "\\", bestand);
    if (!gevonden.empty()) bewaar(StripBackslashes(gevonden));
  }
  return padId != oud;
}
