/*
 * Works out what the location dialog shows and turns the user's input into paths for the caller. A
 * chosen name first gets its extension settled; on OK, RestoreBevestig makes the paths absolute,
 * creates the folders of the ticked rows, compares the tree with the open one, asks about
 * replacing and fills the output. A ".sqlite3" name leaves that path right after the folders.
 * Failures travel as an errno, which MapFoutReden words for folder and file messages alike.
 * Nothing is remembered between calls.
 */
#include "store/restore_locatie.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/file_utils.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// Gives the extension without its dot and in lower case, so "X.SQLITE3" meets the same comparisons
// as "x.sqlite3".
std::string Extensie(const std::string& pad) {
  std::string ext;
  ExtractFileExtC(pad, ext, 12);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The size test spares the root: "/a//" becomes "/a", but "/" stays "/".
std::string ZonderSlotScheiding(std::string pad) {
  while (pad.size() > 1 && pad.back() == '/') pad.pop_back();
  return pad;
}

// An empty path stays empty: a lone "/" would name the root, and RestoreBevestig would then take
// an empty material folder as chosen.
std::string MetSlotScheiding(std::string pad) {
  if (!pad.empty() && pad.back() != '/') pad += '/';
  return pad;
}

// Makes the folder with all its parents. On failure *melding is the message
// that names the folder, the part that failed and why.
bool MaakMap(const std::string& map, std::string* melding) {
  // Without the trailing slashes the last part equals doel, which is how MapNietGemaaktMelding
  // sees that no parent has to be named.
  const std::string doel = ZonderSlotScheiding(map);
  // From the top down, so that the first part that cannot be a folder is
  // the one named.
  for (size_t eind = doel.find('/', 1);; eind = doel.find('/', eind + 1)) {
    // The search began at 1 to pass over the root slash: "/a/b" gives "/a" first, then, with npos,
    // the whole path.
    const std::string deel = doel.substr(0, eind);
    struct stat st {};
    if (stat(deel.c_str(), &st) == 0) {
      // stat follows links, so a link to a folder counts as a folder here.
      if (!S_ISDIR(st.st_mode)) {
        *melding = MapNietGemaaktMelding(doel, deel, ENOTDIR);
        return false;
      }
    } else if (mkdir(deel.c_str(), 0777) != 0 && errno != EEXIST) {
      *melding = MapNietGemaaktMelding(doel, deel, errno);
      return false;
    }
    // With npos the whole path has been handled; going on would wrap eind + 1 to 0 and start
    // again.
    if (eind == std::string::npos) return true;
  }
}

}  // namespace

RestoreIndeling MaakRestoreIndeling(bool toon_boom_vak, bool enkel_bestand) {
  RestoreIndeling r;
  r.boom_vak_zichtbaar = toon_boom_vak;
  r.boom_vak_aan = true;
  r.boom_label_klikbaar = toon_boom_vak;
  r.materiaal_zichtbaar = !enkel_bestand;
  r.kop = TranslateTekst(enkel_bestand ? "Geef locatie voor bestand"
                                       : "Geef locatie voor de bestanden");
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
  // An accepted name keeps its letter case here; "A.HRDF" becomes "A.hrdf" only when
  // RestoreBevestig runs.
  return ext == "hrdf" || ext == "sqlite3" ? gekozen : MetHrdfExtensie(gekozen);
}

std::string StandaardMateriaalMap(const std::string& boom_pad) {
  return MetSlotScheiding(boom_pad) + "Materiaal";
}

bool IsZelfdeBestand(const std::string& a, const std::string& b) {
  // An empty path names no file, so two empty ones are not the same file either.
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  // Compares the files themselves, so hard links match too. It reports an error when a file is
  // missing, and the names then decide.
  if (fs::equivalent(a, b, ec) && !ec) return true;
  // weakly_canonical resolves the part of the path that exists and keeps the rest, so a file that
  // is still to be made can be compared.
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return a == b;
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  if (ec) return a == b;
  return ca == cb;
}

std::string MapFoutReden(int fout) {
  switch (fout) {
    case EACCES:
      return TranslateTekst("Geen toegang");
    case EPERM:
      return TranslateTekst("Bewerking niet toegestaan");
    case ENOENT:
      return TranslateTekst("Bestand of map bestaat niet");
    case ENOTDIR:
      return TranslateTekst("Is geen map");
    case EROFS:
      return TranslateTekst("Alleen-lezen bestandssysteem");
    case ENOSPC:
      return TranslateTekst("Geen ruimte meer op de schijf");
    case EDQUOT:
      return TranslateTekst("Schijfquotum overschreden");
    case ENAMETOOLONG:
      return TranslateTekst("Naam te lang");
    case ELOOP:
      return TranslateTekst("Te veel symbolische koppelingen");
    case EINVAL:
      return TranslateTekst("Ongeldige naam");
    case EIO:
      return TranslateTekst("Invoer-/uitvoerfout");
    default:
      return platform::PathToProgramText(std::strerror(fout));
  }
}

std::string BestandFoutTekst(const platform::FileError& fout) {
  std::string wat;
  std::string pad = fout.path;
  // A failure on a folder gets one wording whatever the operation was, so it is settled before op
  // is looked at.
  if (fout.folder) {
    wat = TranslateTekst("Kan de map niet naar de schijf schrijven: ");
  } else {
    switch (fout.op) {
      case platform::FaultOp::Rename:
        // What the user knows is the file that was to be replaced.
        wat = TranslateTekst("Kan het bestand niet vervangen: ");
        pad = fout.to;
        break;
      case platform::FaultOp::Remove:
        wat = TranslateTekst("Kan het bestand niet verwijderen: ");
        break;
      case platform::FaultOp::Read:
      case platform::FaultOp::ReadDir:
        wat = TranslateTekst("Kan het bestand niet lezen: ");
        break;
      case platform::FaultOp::Open:
        // Opening fails for readers and writers alike; the write flag tells which of the two the
        // user was waiting for.
        wat = fout.write ? TranslateTekst("Kan niet schrijven naar ")
                         : TranslateTekst("Kan het bestand niet lezen: ");
        break;
      case platform::FaultOp::Write:
      case platform::FaultOp::Flush:
      case platform::FaultOp::Truncate:
        wat = TranslateTekst("Kan niet schrijven naar ");
        break;
    }
  }
  return wat + platform::PathToMessageText(pad) + " (" + MapFoutReden(fout.code) + ")";
}

std::string MetBestandFout(const std::string& melding,
                           const std::optional<platform::FileError>& fout) {
  return fout ? melding + "\r\n\r\n" + BestandFoutTekst(*fout) : melding;
}

std::string MapNietGemaaktMelding(const std::string& map, const std::string& mislukt, int fout) {
  // For map "/a/b" failing at "/a" the second line reads "/a: " and the reason; when "/a/b" itself
  // failed it holds the reason alone.
  const std::string waar =
      mislukt == map ? std::string() : platform::PathToMessageText(mislukt) + ": ";
  return TranslateTekst("Kan de map niet maken:") + " " + platform::PathToMessageText(map) +
         "\r\n" + waar + MapFoutReden(fout);
}

bool RestoreBevestig(RestoreInvoer& in, RestoreUitvoer& uit) {
  // A name without a folder lies in the current folder; the tree and its
  // material are both taken from there, and handed back absolute.
  const std::string boom = in.boom.empty() ? in.boom : ExpandRelativePath(in.boom);
  const std::string materiaal =
      in.materiaal.empty() ? in.materiaal : ExpandRelativePath(in.materiaal);
  std::string melding;
  if (in.boom_aangevinkt) {
    // The length is judged on the absolute path, and before MaakMap, so a refused path leaves no
    // folders behind.
    if (boom.empty() || !IsStamboomPathLengthOk(boom)) {
      ShowFout("Padnaam stamboombestand te lang of onjuist", in.owner);
      return false;
    }
    if (!MaakMap(ExtractParentFolder(boom), &melding)) {
      ShowFout(melding, in.owner);
      return false;
    }
  }
  if (in.materiaal_aangevinkt) {
    if (materiaal.empty() || !IsStamboomPathLengthOk(materiaal)) {
      ShowFout("Padnaam materiaal te lang onjuist", in.owner);
      return false;
    }
    if (!MaakMap(materiaal, &melding)) {
      ShowFout(melding, in.owner);
      return false;
    }
  }
  // Must come before the rewriting below, which would turn the ".sqlite3" name into an ".hrdf"
  // one.
  if (Extensie(in.boom) == "sqlite3") {
    uit.boom_pad = ZonderSlotScheiding(in.boom);
    return true;
  }

  // The checks below see the final name: "x.ged" is compared and looked up as "x.hrdf", the file
  // that would really be replaced.
  in.boom = MetHrdfExtensie(boom);
  in.materiaal = materiaal;
  // Another spelling of the open tree's path must not slip through: the
  // container would be replaced under the open tree.
  if (!in.open_boom.empty() && IsZelfdeBestand(in.boom, in.open_boom)) {
    ShowFout(platform::PathToMessageText(in.boom) +
                 " is momenteel geopend en kan niet overschreven worden.",
             in.owner);
    return false;
  }

  bool vragen = false;
  std::string vraag;
  if (platform::FileExists(in.boom)) {
    vragen = true;
    vraag = platform::PathToMessageText(in.boom) + " bestaat al.\r\n\r\nWilt u het vervangen?";
  } else {
    // Looked for only when the new name is free: for "/t/x.hrdf" this is "/t/x.hrd", and the
    // question names both files.
    const std::string oud = RemoveFileExt(in.boom) + ".hrd";
    if (platform::FileExists(oud)) {
      vragen = true;
      vraag = platform::PathToMessageText(oud) + " bestaat al en wordt overschreven door " +
              platform::PathToMessageText(in.boom) + ". \r\n\r\nWilt u doorgaan?";
    }
  }
  if (vragen) {
    // A refusal returns before the attributes on disk or the output are touched, and needs no
    // message of its own.
    if (!ShowVraag(vraag, in.owner)) return false;
    SetFileAttributesLogged(in.boom, platform::kAttrNormal);
    uit.overschrijven = true;
  }

  uit.boom_pad = ZonderSlotScheiding(in.boom);
  uit.materiaal_map = MetSlotScheiding(in.materiaal);
  // The path is handed over even when its box is not ticked, so the caller has to go by this flag
  // and not by a filled path; the same holds for the tree.
  uit.materiaal_gekozen = !uit.materiaal_map.empty() && in.materiaal_aangevinkt;
  uit.boom_gekozen = !uit.boom_pad.empty() && in.boom_aangevinkt;
  return true;
}
