#include "store/restore_locatie.h"

#include <filesystem>
#include <system_error>

#include "app/file_utils.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

std::string Extensie(const std::string& pad) {
  std::string ext;
  ExtractFileExtC(pad, ext, 12);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

std::string ZonderSlotScheiding(std::string pad) {
  while (pad.size() > 1 && pad.back() == '/') pad.pop_back();
  return pad;
}

std::string MetSlotScheiding(std::string pad) {
  if (!pad.empty() && pad.back() != '/') pad += '/';
  return pad;
}

// The folder exists or could be made with all its parents.
bool MaakMap(const std::string& map) {
  if (map.empty()) return false;
  std::error_code ec;
  fs::create_directories(map, ec);
  return platform::DirectoryExists(map);
}

}  // namespace

RestoreIndeling MaakRestoreIndeling(bool toon_boom_vak, bool enkel_bestand) {
  RestoreIndeling r;
  r.boom_vak_zichtbaar = toon_boom_vak;
  r.boom_vak_aan = true;
  r.boom_label_klikbaar = toon_boom_vak;
  r.materiaal_zichtbaar = !enkel_bestand;
  r.kop = TranslateTekst(enkel_bestand ? "Geef locatie voor bestand" : "Geef locatie voor de bestanden");
  return r;
}

std::string RestoreFilter(bool sqlite_aanwezig) {
  std::string filter = "Helmrod (*.hrdf)|*.hrdf";
  if (sqlite_aanwezig) filter += "|SQLite3 (*.sqlite3)|*.sqlite3";
  return filter;
}

std::string MetHrdfExtensie(const std::string& pad) {
  std::string zonder = pad;
  RemoveFileExtC(zonder);
  return zonder + ".hrdf";
}

std::string RestoreGekozenNaam(const std::string& gekozen) {
  const std::string ext = Extensie(gekozen);
  return ext == "hrdf" || ext == "sqlite3" ? gekozen : MetHrdfExtensie(gekozen);
}

std::string StandaardMateriaalMap(const std::string& boom_pad) {
  return MetSlotScheiding(boom_pad) + "Materiaal";
}

bool IsZelfdeBestand(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return a == b;
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  if (ec) return a == b;
  return ca == cb;
}

bool RestoreBevestig(RestoreInvoer& in, RestoreUitvoer& uit) {
  if (in.boom_aangevinkt) {
    // A name without a folder lies in the current folder.
    const bool goed = !in.boom.empty() && IsStamboomPathLengthOk(in.boom) &&
                      MaakMap(ExtractParentFolder(ExpandRelativePath(in.boom)));
    if (!goed) {
      ShowFout("Padnaam stamboombestand te lang of onjuist", in.owner);
      return false;
    }
  }
  if (in.materiaal_aangevinkt) {
    const bool goed = !in.materiaal.empty() && IsStamboomPathLengthOk(in.materiaal) &&
                      MaakMap(in.materiaal);
    if (!goed) {
      ShowFout("Padnaam materiaal te lang onjuist", in.owner);
      return false;
    }
  }
  if (Extensie(in.boom) == "sqlite3") {
    uit.boom_pad = ZonderSlotScheiding(in.boom);
    return true;
  }

  in.boom = MetHrdfExtensie(ExpandRelativePath(in.boom));
  // Another spelling of the open tree's path must not slip through: the
  // container would be replaced under the open tree.
  if (!in.open_boom.empty() && IsZelfdeBestand(in.boom, in.open_boom)) {
    ShowFout(in.boom + " is momenteel geopend en kan niet overschreven worden.", in.owner);
    return false;
  }

  bool vragen = false;
  std::string vraag;
  if (platform::FileExists(in.boom)) {
    vragen = true;
    vraag = in.boom + " bestaat al.\r\n\r\nWilt u het vervangen?";
  } else {
    const std::string oud = RemoveFileExt(in.boom) + ".hrd";
    if (platform::FileExists(oud)) {
      vragen = true;
      vraag = oud + " bestaat al en wordt overschreven door " + in.boom + ". \r\n\r\nWilt u doorgaan?";
    }
  }
  if (vragen) {
    if (!ShowVraag(vraag, in.owner)) return false;
    SetFileAttributesLogged(in.boom, platform::kAttrNormal);
    uit.overschrijven = true;
  }

  uit.boom_pad = ZonderSlotScheiding(in.boom);
  uit.materiaal_map = MetSlotScheiding(in.materiaal);
  uit.materiaal_gekozen = !uit.materiaal_map.empty() && in.materiaal_aangevinkt;
  uit.boom_gekozen = !uit.boom_pad.empty() && in.boom_aangevinkt;
  return true;
}
