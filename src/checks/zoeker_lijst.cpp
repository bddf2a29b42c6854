/*
 * Sorts the finder's rows, writes them out as text and deletes the files they stand for. Sorting
 * and saving both take their cells from ZoekerKolom, so they follow the texts on screen. Deletion
 * goes by the row's kind, and a question comes before the first file is touched. A tree takes the
 * longest path: lock checks, two questions, its own files, then what belongs to it in the
 * subfolders. Of all those deletions, only the tree's own files decide the result.
 */
#include "checks/zoeker_lijst.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "app/file_utils.h"
#include "app/hrd_version.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "store/restore_locatie.h"
#include "store/work_folder_lock.h"

namespace {

std::string Lower(const std::string& s) { return LowerCaseTekst(s); }

bool IsBoom(ZoekerSoort s) { return s == ZoekerSoort::Stamboom || s == ZoekerSoort::TestStamboom; }
bool IsKopie(ZoekerSoort s) {
  return s == ZoekerSoort::VeiligKopie || s == ZoekerSoort::TestVeiligKopie;
}

// An empty folder stays empty, so a name joined to it does not become a path from the root.
std::string MetSlash(const std::string& map) {
  return map.empty() || map.back() == '/' ? map : map + "/";
}

// Cuts at the last dot only: "jan.oud.hrd" gives "jan.oud". A name without a dot comes back whole.
std::string ZonderExtensie(const std::string& naam) {
  const size_t punt = naam.find_last_of('.');
  return punt == std::string::npos ? naam : naam.substr(0, punt);
}

// lstat looks at the link itself, so a symbolic link to a folder is no folder here.
bool IsMap(const std::string& pad) {
  struct stat st;
  return ::lstat(pad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsGewoonBestand(const std::string& pad) {
  struct stat st;
  return ::lstat(pad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads the whole folder before returning, so that callers can delete entries while they loop over
// the names. A folder that cannot be read gives the same empty list as an empty one.
std::vector<std::string> Namen(const std::string& map) {
  std::vector<std::string> namen;
  if (platform::FaultHits(platform::FaultOp::ReadDir, map)) return namen;
  DIR* d = ::opendir(map.c_str());
  if (d == nullptr) return namen;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") namen.push_back(n);
  }
  ::closedir(d);
  std::sort(namen.begin(), namen.end());
  return namen;
}

// name + "_" + 8 to 12 digits + ".hrx": the dated backups made at closing.
bool IsDatumKopie(const std::string& bestand, const std::string& basis) {
  const std::string b = Lower(bestand);
  const std::string l = Lower(basis) + "_";
  // The 4 is the length of ".hrx"; this test keeps the length computed for cijfers from wrapping
  // below zero. With basis "jan", "jan_20240131.hrx" has 16 characters, less 4 for "jan_" and 4
  // for the extension, which leaves 8 digits.
  if (b.size() < l.size() + 4 || b.compare(0, l.size(), l) != 0) return false;
  if (b.compare(b.size() - 4, 4, ".hrx") != 0) return false;
  const std::string cijfers = b.substr(l.size(), b.size() - l.size() - 4);
  return cijfers.size() >= 8 && cijfers.size() <= 12 &&
         std::all_of(cijfers.begin(), cijfers.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsBoomBestand(const std::string& naam) {
  const std::string l = Lower(naam);
  auto eindigt = [&l](const std::string& e) {
    return l.size() >= e.size() && l.compare(l.size() - e.size(), e.size(), e) == 0;
  };
  return eindigt(".hrd") || eindigt(".hrdf");
}

bool Vraag(const std::string& regel1, const std::string& regel2, void* owner) {
  std::string tekst = TranslateTekst(regel1);
  if (!regel2.empty()) tekst += "\r\n" + TranslateTekst(regel2);
  return ShowVraag(tekst, owner);
}

ZoekerVerwijderd Mislukt(const std::string& pad, void* owner) {
  ShowFout(TranslateTekst("Het bestand kan niet verwijderd worden:") + "\r\n" +
               platform::PathToMessageText(pad),
           owner);
  return ZoekerVerwijderd::Mislukt;
}

// A regular file only: a symbolic link or a folder of that name stays.
ZoekerVerwijderd VerwijderBestand(const std::string& pad, void* owner) {
  if (!IsGewoonBestand(pad) || !DeleteFileLogged(pad)) return Mislukt(pad, owner);
  return ZoekerVerwijderd::Ja;
}

// The question comes once, at the first regular file, so a folder without one raises none. A
// refusal leaves everything in place. Subfolders are skipped, and one that is there makes the
// final rmdir fail, which keeps the folder.
void VerwijderMateriaal(const std::string& map, void* owner) {
  bool gevraagd = false;
  for (const std::string& n : Namen(map)) {
    const std::string pad = map + "/" + n;
    if (!IsGewoonBestand(pad)) continue;
    if (!gevraagd) {
      if (!Vraag("Materiaal ook verwijderen?", "", owner)) return;
      gevraagd = true;
    }
    DeleteFileLogged(pad);
  }
  ::rmdir(map.c_str());
}

ZoekerVerwijderd VerwijderBoom(const ZoekerRij& rij, const std::string& inGebruik, void* owner) {
  const std::string d = MetSlash(rij.map);
  const std::string basis = ZonderExtensie(rij.naam);
  // Checked before any question: the tree may be the one in the main window, or its work folder or
  // its file may be locked elsewhere. An empty inGebruik means no tree is open and skips only the
  // first test.
  if ((!inGebruik.empty() && IsZelfdeBestand(rij.pad, inGebruik)) ||
      WerkmapSlot::IsVastElders(Stamboom::WerkmapVanPad(rij.pad)) ||
      WerkmapSlot::IsBestandVastElders(rij.pad)) {
    ShowFout("Deze stamboom is in gebruik en kan niet verwijderd worden.", owner);
    return ZoekerVerwijderd::Niets;
  }
  if (!Vraag("Stamboom verwijderen?", "", owner)) return ZoekerVerwijderd::Niets;
  if (!Vraag("De gegevens gaan voorgoed verloren. Doorgaan?", "", owner))
    return ZoekerVerwijderd::Niets;

  // Listed once for both loops below; names that the first loop deletes are still in it, so each
  // use checks the disk again.
  const std::vector<std::string> namen = Namen(d);
  // The tree's own files first: when they stay, nothing else goes.
  bool anderBoom = false;
  for (const std::string& n : namen) {
    if (!IsBoomBestand(n) || !IsGewoonBestand(d + n)) continue;
    // Compared without extension and letter case, so "jan.hrd" and "Jan.hrdf" both count as this
    // tree.
    if (Lower(ZonderExtensie(n)) == Lower(basis)) {
      if (VerwijderBestand(d + n, owner) != ZoekerVerwijderd::Ja) return ZoekerVerwijderd::Mislukt;
      const std::string log = d + ZonderExtensie(n) + ".log";
      if (IsGewoonBestand(log)) DeleteFileLogged(log);
    } else {
      // Another tree lives in the same folder, so the shared material must stay.
      anderBoom = true;
    }
  }
  // The person, family and index extensions differ by version. Each piece must begin with a dot,
  // because the search below looks for an extension with a dot on both sides.
  const std::string lijst = rij.versie.rfind("3", 0) == 0
                                ? ".sp.sr.sh.so.sf.ma.xpi.xpn.xri.xgi.xhi.xoi.xfi.xmi.id.it.ft.vt"
                                : ".sh.so.sp.sr.sts.xgi.xhi.xoi.xpi.xpn.xri";
  for (const std::string& n : namen) {
    const std::string pad = d + n;
    if (!IsMap(pad)) continue;
    const std::string l = Lower(n);
    if (l == "materiaal") {
      // Material belongs to the folder, not to one tree of it.
      if (!anderBoom) VerwijderMateriaal(pad, owner);
    } else if (l == "genealogie") {
      for (const std::string& f : Namen(pad)) {
        const size_t punt = f.find('.');
        if (punt == std::string::npos || Lower(f.substr(0, punt)) != Lower(basis)) continue;
        // The extension must be a whole piece of the list, not a part of one.
        const std::string ext = Lower(f.substr(punt)) + ".";
        // "jan.sp" gives ".sp.", which is in the list; "jan.s" gives ".s.", which is not.
        // "jan.sp.bak" gives ".sp.bak.", whose second dot is not the last character, so it is
        // skipped.
        if (ext.find('.', 1) != ext.size() - 1 || (lijst + ".").find(ext) == std::string::npos)
          continue;
        if (IsGewoonBestand(pad + "/" + f)) DeleteFileLogged(pad + "/" + f);
      }
      ::rmdir(pad.c_str());
    } else if (l == "archief") {
      for (const std::string& f : Namen(pad)) {
        if (IsDatumKopie(f, basis) && IsGewoonBestand(pad + "/" + f))
          DeleteFileLogged(pad + "/" + f);
      }
      ::rmdir(pad.c_str());
    }
  }
  // rmdir removes only an empty folder, so whatever else the user keeps beside the tree holds the
  // folder in place. The loop stops at one character to leave "/" whole.
  std::string zonder = d;
  while (zonder.size() > 1 && zonder.back() == '/') zonder.pop_back();
  ::rmdir(zonder.c_str());
  return ZoekerVerwijderd::Ja;
}

}  // namespace

std::string ZoekerKolom(const ZoekerRij& rij, int kolom) {
  switch (kolom) {
    case 0:
      return rij.naam;
    case 1:
      return TranslateTekst(ZoekerSoortTekst(rij.soort));
    case 2:
      return rij.versie;
    case 3:
      return rij.personen;
    case 4:
      return rij.datum;
    default:
      return rij.map;
  }
}

void ZoekerSortering::Klik(int nieuw) {
  if (nieuw == kolom) {
    richting = -richting;
  } else {
    kolom = nieuw;
    richting = 1;
  }
}

std::string ZoekerSortering::Tekst(const std::string& kop) const {
  return kop + (richting == 1 ? " v" : " ^");
}

int ZoekerSortering::Vergelijk(const ZoekerRij& a, const ZoekerRij& b) const {
  int r = 0;
  // Persons compare as numbers, so "9" comes before "10", which as text would be the other way
  // round. A "-" ranks below every number, and two of them are equal.
  if (kolom == 3) {
    const bool ga = a.personen == "-";
    const bool gb = b.personen == "-";
    if (ga || gb) {
      r = ga == gb ? 0 : (ga ? -1 : 1);
    } else {
      const long long x = std::strtoll(a.personen.c_str(), nullptr, 10);
      const long long y = std::strtoll(b.personen.c_str(), nullptr, 10);
      r = x < y ? -1 : (x > y ? 1 : 0);
    }
  } else {
    const std::string x = Lower(ZoekerKolom(a, kolom));
    const std::string y = Lower(ZoekerKolom(b, kolom));
    r = x < y ? -1 : (x > y ? 1 : 0);
  }
  // Turning the sign reverses the order but keeps ties at 0.
  return r * richting;
}

void ZoekerSortering::Sorteer(std::vector<ZoekerRij>& rijen) const {
  // Stable, so rows that tie keep the order they had: sorting the same list by name and then by
  // kind leaves the names in order within each kind.
  std::stable_sort(rijen.begin(), rijen.end(),
                   [this](const ZoekerRij& a, const ZoekerRij& b) { return Vergelijk(a, b) < 0; });
}

// For a backup this is the path of the archive, so all trees found in one archive open with the
// same path.
std::string ZoekerOpenPad(const ZoekerRij& rij) {
  return IsBoom(rij.soort) || IsKopie(rij.soort) ? rij.pad : std::string();
}

ZoekerVerwijderd ZoekerVerwijder(const ZoekerRij& rij, const std::string& inGebruik, void* owner) {
  static const char* const kNietNodig =
      "(Dit bestand is niet meer nodig of kan opnieuw worden opgehaald)";
  switch (rij.soort) {
    case ZoekerSoort::Stamboom:
    case ZoekerSoort::TestStamboom:
      return VerwijderBoom(rij, inGebruik, owner);
    case ZoekerSoort::VeiligKopie:
    case ZoekerSoort::TestVeiligKopie:
      // The second question appears only after a yes to the first.
      if (!Vraag("Veiligheidskopie verwijderen?", "", owner) ||
          !Vraag("Veiligheidskopie verwijderen?", "(Alle gegevens in deze kopie gaan verloren)",
                 owner))
        return ZoekerVerwijderd::Niets;
      // The path is the archive's, so this removes every tree in it, also those shown in other
      // rows.
      return VerwijderBestand(rij.pad, owner);
    case ZoekerSoort::Programma: {
      const std::string eigen = HrdVersion::Programma().ToDisplayTekst("-");
      // Refused on either ground: a copy elsewhere with the same version text counts as the
      // current program too.
      if (rij.versie == eigen || IsZelfdeBestand(rij.pad, HrdVersion::ProgrammaBestand())) {
        ShowFout("Huidig programma kan niet worden verwijderd", owner);
        return ZoekerVerwijderd::Niets;
      }
      if (!Vraag("Programmabestand verwijderen?", kNietNodig, owner))
        return ZoekerVerwijderd::Niets;
      return VerwijderBestand(rij.pad, owner);
    }
    case ZoekerSoort::Helpbestand: {
      if (!Vraag("Helpbestand verwijderen?", kNietNodig, owner)) return ZoekerVerwijderd::Niets;
      // The help folder: its own files, never what a link points to.
      if (!IsMap(rij.pad)) return Mislukt(rij.pad, owner);
      // Only the files directly in the folder go. A subfolder or link makes the rmdir below fail,
      // and the row is then reported as failed although the files are gone.
      for (const std::string& n : Namen(rij.pad)) {
        if (IsGewoonBestand(rij.pad + "/" + n)) DeleteFileLogged(rij.pad + "/" + n);
      }
      if (::rmdir(rij.pad.c_str()) != 0) return Mislukt(rij.pad, owner);
      return ZoekerVerwijderd::Ja;
    }
    case ZoekerSoort::Configuratie:
      if (!Vraag("Configuratie verwijderen?",
                 "(Alle instellingen van Helmrod moeten dan opnieuw gedaan worden)", owner))
        return ZoekerVerwijderd::Niets;
      return VerwijderBestand(rij.pad, owner);
    // These kinds are left alone, without a question or a message.
    case ZoekerSoort::TestProgramma:
    case ZoekerSoort::Fout:
      break;
  }
  return ZoekerVerwijderd::Niets;
}

std::string ZoekerLijstTekst(const std::vector<ZoekerRij>& rijen) {
  std::string uit;
  for (const ZoekerRij& r : rijen) {
    uit += ZoekerKolom(r, 0);
    // The tab goes before each column after the first, so a line has five tabs and none at its
    // end.
    for (int k = 1; k < 6; ++k) uit += "\t" + ZoekerKolom(r, k);
    uit += "\r\n";
  }
  return uit;
}

bool ZoekerBewaar(const std::string& pad, const std::vector<ZoekerRij>& rijen) {
  const std::string tekst = ZoekerLijstTekst(rijen);
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Create)) return false;
  return f.WriteAt(0, tekst.data(), tekst.size());
}
