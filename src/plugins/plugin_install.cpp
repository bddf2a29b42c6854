// The installation of plug-in packages (mode 3 of the plug-in thread), and
// the removal of an add-on's folder, which moves it aside the same way. A
// package is fetched into a private folder, unpacked whole into a staging
// folder and checked there; only then are the old files moved aside and the
// new ones moved in, by renames that are undone in reverse on any failure.
// Nothing downloaded is ever run.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/exception.h"
#include "app/log.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/stored_path.h"
#include "plugins/plugin_keuzes.h"
#include "plugins/plugin_locatie.h"
#include "plugins/thr_plugin.h"
#include "store/restore_locatie.h"

namespace {

namespace fs = std::filesystem;

bool Bestaat(const std::string& pad) {
  struct stat st {};
  return ::lstat(pad.c_str(), &st) == 0;
}

bool IsMap(const std::string& pad) {
  struct stat st {};
  return ::lstat(pad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A fresh folder from a mkdtemp pattern ending in XXXXXX; empty on failure.
std::string NieuweMap(const std::string& patroon) {
  std::string s = patroon;
  if (::mkdtemp(s.data()) == nullptr) return {};
  return s;
}

void Weg(const std::string& pad) {
  if (pad.empty()) return;
  std::error_code ec;
  fs::remove_all(pad, ec);
}

// A write of our own that failed, for the installation's message.
void NoteerSchrijfFout(const std::string& pad, int fout) {
  platform::FileError e;
  e.op = platform::FaultOp::Write;
  e.write = true;
  e.path = pad;
  e.code = fout;
  platform::NoteFileError(e);
}

bool IsBewaarExtensie(const std::string& naam) {
  const std::string k = Klein(naam);
  return k.ends_with(".cfg") || k.ends_with(".hplg");
}

// The report templates' files and folders that an update replaces, below
// the program folder.
std::vector<std::string> RapportBestanden() {
  std::vector<std::string> l = {"Helmrod sjablonen/helmrod.css",
                                "Helmrod sjablonen/Standaard rapporten.html",
                                "Helmrod sjablonen/Grafische rapporten.html",
                                "Helmrod sjablonen/Hooks.html",
                                "Helmrod sjablonen/Grafischerapporten.png",
                                "Helmrod sjablonen/Tekstrapporten.png"};
  for (int i = 0; i < 20; ++i) l.push_back("Helmrod bestanden/" + std::to_string(i) + ".bmp");
  for (int i = 1; i <= 8; ++i) l.push_back("Helmrod bestanden/sj" + std::to_string(i) + ".dat");
  for (const char* n : {"rubriek.dat", "geenbestand.bmp", "foutbestand.bmp", "noreportinfo.html"})
    l.push_back(std::string("Helmrod bestanden/") + n);
  return l;
}

const std::vector<std::string>& RapportMappen() {
  static const std::vector<std::string> mappen = {
      "Helmrod sjablonen/Helmrod rapporten", "Helmrod sjablonen/ZUV rapporten",
      "Helmrod sjablonen/Grafische rapporten", "Helmrod sjablonen/Lib Helmrod"};
  return mappen;
}

// Every plain file below root, as paths relative to it.
std::vector<std::string> BestandenOnder(const std::string& root) {
  std::vector<std::string> uit;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), eind; !ec && it != eind; it.increment(ec)) {
    if (it->is_regular_file() && !it->is_symlink())
      uit.push_back(fs::path(it->path()).lexically_relative(root).string());
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// The ".cfg" and ".hplg" files below oud that the package does not bring
// are copied into nieuw. False when one cannot be copied.
bool KopieerBewaarBestanden(const std::string& oud, const std::string& nieuw) {
  for (const std::string& rel : BestandenOnder(oud)) {
    if (!IsBewaarExtensie(fs::path(rel).filename().string())) continue;
    const std::string doel = nieuw + "/" + rel;
    if (Bestaat(doel)) continue;
    std::error_code ec;
    fs::create_directories(fs::path(doel).parent_path(), ec);
    if (ec || !fs::copy_file(oud + "/" + rel, doel, ec) || ec) {
      NoteerSchrijfFout(doel, ec ? ec.value() : EIO);
      return false;
    }
    ::chmod(doel.c_str(), 0644);
  }
  return true;
}

// Renames that can be undone, newest first, with the folders made for them.
class Verhuizing {
 public:
  ~Verhuizing() { Terug(); }
  bool Verplaats(const std::string& van, const std::string& naar) {
    if (!MaakOuders(naar)) return false;
    if (!platform::RenameReplace(van, naar)) return false;
    stappen_.push_back({van, naar});
    return true;
  }
  void Klaar() {
    stappen_.clear();
    gemaakt_.clear();
  }
  // Puts everything back as it was.
  void Terug() {
    for (auto it = stappen_.rbegin(); it != stappen_.rend(); ++it)
      std::rename(it->second.c_str(), it->first.c_str());
    for (auto it = gemaakt_.rbegin(); it != gemaakt_.rend(); ++it) ::rmdir(it->c_str());
    Klaar();
  }

 private:
  bool MaakOuders(const std::string& pad) {
    std::vector<std::string> nodig;
    for (fs::path p = fs::path(pad).parent_path(); !p.empty() && !Bestaat(p.string());
         p = p.parent_path())
      nodig.push_back(p.string());
    for (auto it = nodig.rbegin(); it != nodig.rend(); ++it) {
      if (::mkdir(it->c_str(), 0755) != 0) {
        NoteerSchrijfFout(*it, errno);
        return false;
      }
      gemaakt_.push_back(*it);
    }
    return true;
  }
  std::vector<std::pair<std::string, std::string>> stappen_;
  std::vector<std::string> gemaakt_;
};

// Opens every folder from map down for the removal (owner may read, write
// and enter), as the removal's attributes are made normal first. False with
// the folder that stays closed and its errno.
bool OpenVoorVerwijderen(const std::string& map, std::string& dicht, int& fout) {
  struct stat st {};
  if (::lstat(map.c_str(), &st) != 0) {
    fout = errno;
    dicht = map;
    return false;
  }
  if (!S_ISDIR(st.st_mode)) return true;
  if ((st.st_mode & S_IRWXU) != S_IRWXU && ::chmod(map.c_str(), st.st_mode | S_IRWXU) != 0) {
    fout = errno;
    dicht = map;
    return false;
  }
  if (::access(map.c_str(), R_OK | W_OK | X_OK) != 0) {
    fout = errno;
    dicht = map;
    return false;
  }
  std::error_code ec;
  for (fs::directory_iterator it(map, ec), eind; !ec && it != eind; it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec) &&
        !OpenVoorVerwijderen(it->path().string(), dicht, fout))
      return false;
  }
  if (ec) {
    fout = ec.value();
    dicht = map;
    return false;
  }
  return true;
}

}  // namespace

AddOnVerwijdering VerwijderAddOnMap(const std::string& map, const std::string& sjablonenMap) {
  AddOnVerwijdering uit;
  const auto zeg = [&uit](const char* tekst, const std::string& pad, int fout) {
    uit.melding = TranslateTekst(tekst) + "\r\n" + platform::PathToMessageText(pad) + " (" +
                  MapFoutReden(fout) + ")";
    WriteLog(uit.melding);
    return uit;
  };
  const char* kNiet =
      "De invoegtoepassing is niet verwijderd, omdat deze map niet kan worden gewijzigd:";
  // Aside first, beside the folder: a templates folder that cannot be
  // changed refuses here, before any file goes.
  const std::string opzij = NieuweMap(ZonderSlash(sjablonenMap) + "/.helmrod-oud-XXXXXX");
  if (opzij.empty()) return zeg(kNiet, sjablonenMap, errno);
  const std::string oud = opzij + "/oud";
  if (::rename(map.c_str(), oud.c_str()) != 0) {
    const int fout = errno;
    ::rmdir(opzij.c_str());
    return zeg(kNiet, map, fout);
  }
  // Back under its own name; false when it stays aside, which is then said.
  const auto terug = [&] {
    if (::rename(oud.c_str(), map.c_str()) != 0) return false;
    ::rmdir(opzij.c_str());
    return true;
  };
  const char* kElders =
      "De invoegtoepassing is niet verwijderd en kon niet terug; haar bestanden staan in deze map:";
  std::string dicht;
  int fout = 0;
  if (!OpenVoorVerwijderen(oud, dicht, fout)) {
    if (terug()) return zeg(kNiet, map + dicht.substr(oud.size()), fout);
    uit.aangeraakt = true;
    return zeg(kElders, oud, fout);
  }
  std::error_code ec;
  fs::remove_all(oud, ec);
  if (ec) {
    // Files went after all: what is left goes back under its name.
    uit.aangeraakt = true;
    if (terug())
      return zeg(
          "De invoegtoepassing is niet geheel verwijderd; wat over is staat weer in deze map:", map,
          ec.value());
    return zeg(kElders, oud, ec.value());
  }
  ::rmdir(opzij.c_str());
  uit.verwijderd = true;
  return uit;
}

void thrPlugin::Install() {
  totaalMax_ = static_cast<int>(2 * lijst_->size());
  totaalPos_ = 0;
  ShowTotal();
  for (Plugin& p : *lijst_) {
    if (Terminated()) break;
    InstallOne(p);
    ShowTotal();
  }
}

void thrPlugin::InstallOne(Plugin& p) {
  downloadPos_ = 0;
  unzipPos_ = 0;
  ShowDownload();
  ShowUnzip();
  Log("*** invoegtoepassing installeren ***");
  Log("Invoegtoepassing " + p.naam);
  Log("Type " + std::to_string(p.soort));
  Log("Bron " + platform::PathToMessageText(platform::StoredTextToPath(p.download)));
  Log("Doel " + p.bestand);

  // Where it goes: an add-on only into its own folder below the templates
  // folder, the program's parts only into the program folder.
  const std::string map = ZonderSlash(platform::ProgramTextToPath(p.bestand));
  const bool eigenDeel = p.soort <= 2;
  const std::string ouder = eigenDeel ? map : omgeving_.sjablonenMap;

  // A write that the disk refuses, in the download or the unpacking, is said
  // with its folder and the system's reason, not as a broken package.
  platform::FileErrorWatch schrijfFouten;
  std::string downloadMap;
  std::string staging;
  const auto einde = [&](PluginUitkomst uitkomst, int stappen) {
    Weg(staging);
    Weg(downloadMap);
    p.uitkomst = uitkomst;
    totaalPos_ += stappen;
  };
  // The folder that took no files: the add-on's parent or the temporary one.
  const auto nietOpgenomen = [&](const std::string& pad, int fout, int stappen) {
    std::string waar = ouder;
    const std::string temp = ZonderSlash(omgeving_.tempMap);
    if (pad.rfind(ouder + "/", 0) != 0 && pad != ouder && !temp.empty() &&
        pad.rfind(temp + "/", 0) == 0)
      waar = temp;
    p.fout = platform::PathToMessageText(waar) + " (" + MapFoutReden(fout) + ")";
    Log("[FOUT] Invoegtoepassing " + p.naam +
        " kan niet worden ge\xEFnstalleerd: " + platform::MessageTextToProgramText(p.fout));
    einde(PluginUitkomst::NietOpgenomen, stappen);
  };
  // A rename that fails otherwise is taken for a file in use.
  const auto geweigerdeSchrijf = [&]() -> const platform::FileError* {
    const std::optional<platform::FileError>& f = schrijfFouten.First();
    if (!f) return nullptr;
    const bool weigering = f->code == EACCES || f->code == EPERM || f->code == EROFS ||
                           f->code == ENOSPC || f->code == EDQUOT;
    const bool schrijf =
        f->op == platform::FaultOp::Rename
            ? weigering
            : f->write || f->op == platform::FaultOp::Write || f->op == platform::FaultOp::Flush;
    return schrijf ? &*f : nullptr;
  };
  const auto inGebruik = [&](int stappen) {
    if (const platform::FileError* f = geweigerdeSchrijf()) {
      nietOpgenomen(f->path, f->code, stappen);
      return;
    }
    Log("[FOUT] Invoegtoepassing " + p.naam +
        " kan niet worden ge\xEFnstalleerd (er zijn nog \xE9\xE9n of meer bestanden in gebruik)");
    p.in_gebruik = 1;
    einde(PluginUitkomst::InGebruik, stappen);
  };
  if (eigenDeel ? map != omgeving_.programmaMap : !IsAddOnMap(omgeving_.sjablonenMap, map)) {
    Log("[FOUT] Invoegtoepassing " + p.naam + " heeft een ongeldige map: " + p.bestand);
    einde(PluginUitkomst::Geweigerd, 2);
    return;
  }

  // 1. The package: a local file stays where it is; a download goes into a
  // private folder under a fixed name.
  // The location as its descriptor wrote it: in Windows-1252, or in UTF-8
  // when it names a path in another script.
  std::string pakket = platform::StoredTextToPath(p.download);
  struct stat st {};
  if (pakket.empty() || ::stat(pakket.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string url, melding;
    if (!PluginUrl(p.download, url, melding)) {
      Log("FOUT: Downloaden is niet gelukt");
      Log("   " + melding);
      // A local package that is not there is no package, not a refusal.
      einde(
          IsLokaalPakket(p.download) ? PluginUitkomst::DownloadMislukt : PluginUitkomst::Geweigerd,
          2);
      return;
    }
    Log("Invoegtoepassing " + p.naam + " downloaden");
    downloadMap = NieuweMap(omgeving_.tempMap + "/helmrod-plugin-XXXXXX");
    pakket = downloadMap + "/pakket.zip";
    std::string reden = "no private download folder";
    int procent = -1;
    const auto voortgang = [&](int64_t ontvangen, int64_t totaal) {
      const int nu =
          totaal > 0 ? static_cast<int>(std::min<int64_t>(100, ontvangen * 100 / totaal)) : 0;
      if (nu != procent) {
        procent = nu;
        downloadMax_ = 100;
        downloadPos_ = nu;
        ShowDownload();
      }
      return !Terminated();
    };
    const auto client = platform::MakeHttpClient(omgeving_.http);
    if (downloadMap.empty()) {
      nietOpgenomen(omgeving_.tempMap + "/", errno, 2);
      return;
    }
    if (!client->GetFile(url, pakket, voortgang, reden)) {
      Log("FOUT: Downloaden is niet gelukt");
      Log("   " + reden);
      if (const platform::FileError* f = geweigerdeSchrijf()) {
        nietOpgenomen(f->path, f->code, 2);
        return;
      }
      einde(PluginUitkomst::DownloadMislukt, 2);
      return;
    }
  }
  totaalPos_ += 1;
  ShowTotal();

  // 2. Unpacked whole into a staging folder beside the target, so that the
  // renames below stay on one file system.
  if (!IsMap(ouder) || ::access(ouder.c_str(), W_OK) != 0 ||
      (staging = NieuweMap(ouder + "/.helmrod-nieuw-XXXXXX")).empty()) {
    const int fout = IsMap(ouder) ? errno : ENOTDIR;
    Log("   De map " + platform::PathToProgramText(ouder) + " is niet beschrijfbaar");
    nietOpgenomen(ouder, fout, 1);
    return;
  }
  ::chmod(staging.c_str(), 0755);
  downloadMax_ = unzipMax_ = 100;
  downloadPos_ = unzipPos_ = 100;
  ShowDownload();
  ShowUnzip();
  const std::string pakketNaam = platform::PathToProgramText(fs::path(pakket).filename().string());
  Log("Invoegtoepassing " + pakketNaam + " uitpakken in " + p.bestand);
  std::string reden;
  unzipPos_ = 0;
  const bool goed = platform::SafeExtractZip(
      pakket, staging, omgeving_.zip,
      [this](int procent) {
        unzipMax_ = 100;
        unzipPos_ = procent;
        ShowUnzip();
      },
      reden);
  if (!goed) {
    Log("   " + reden);
    if (const platform::FileError* f = geweigerdeSchrijf()) {
      nietOpgenomen(f->path, f->code, 1);
      return;
    }
    Log("   FOUT: invoegtoepassing corrupt.");
    einde(PluginUitkomst::Beschadigd, 1);
    return;
  }
  Log("Invoegtoepassing " + pakketNaam + " uitgepakt");
  if (!downloadMap.empty()) {
    Weg(downloadMap);
    Log(pakket + " verwijderd");
    downloadMap.clear();
  }

  // 3. Into place.
  if (p.soort == 0) {
    // The program replaces itself only at a restart: its package waits
    // unpacked in a fixed folder.
    const std::string wacht = map + "/.helmrod-update";
    Weg(wacht);
    if (!platform::RenameReplace(staging, wacht)) {
      inGebruik(1);
      return;
    }
    staging.clear();
    Log("Invoegtoepassing " + p.naam + " klaargezet in " + platform::PathToProgramText(wacht));
    einde(PluginUitkomst::Klaargezet, 1);
    return;
  }

  const std::string opzij = NieuweMap(ouder + "/.helmrod-oud-XXXXXX");
  if (opzij.empty()) {
    nietOpgenomen(ouder, errno, 1);
    return;
  }
  Verhuizing verhuizing;
  bool gelukt = true;
  if (p.soort == 3) {
    // The old folder's settings and descriptors stay unless the package
    // brings its own.
    if (IsMap(map) && !KopieerBewaarBestanden(map, staging)) gelukt = false;
    if (gelukt && Bestaat(map)) gelukt = IsMap(map) && verhuizing.Verplaats(map, opzij + "/oud");
    if (gelukt) gelukt = verhuizing.Verplaats(staging, map);
  } else {
    // Help pages: every file the package brings. Report templates: also the
    // fixed files and template folders, which go even when the package
    // lacks them; a template folder keeps its own settings files.
    std::vector<std::string> delen;
    std::set<std::string> vast;
    if (p.soort == 2) {
      for (const std::string& f : RapportBestanden()) vast.insert(f);
      for (const std::string& m : RapportMappen()) {
        vast.insert(m);
        if (IsMap(map + "/" + m) && !KopieerBewaarBestanden(map + "/" + m, staging + "/" + m))
          gelukt = false;
      }
    }
    delen.assign(vast.begin(), vast.end());
    for (const std::string& rel : BestandenOnder(staging)) {
      bool binnen = vast.count(rel) > 0;
      for (const std::string& m : RapportMappen())
        binnen = binnen || (p.soort == 2 && rel.rfind(m + "/", 0) == 0);
      if (!binnen) delen.push_back(rel);
    }
    for (size_t i = 0; gelukt && i < delen.size(); ++i) {
      const std::string& rel = delen[i];
      if (Bestaat(map + "/" + rel))
        gelukt = verhuizing.Verplaats(map + "/" + rel, opzij + "/" + rel);
      if (gelukt && Bestaat(staging + "/" + rel))
        gelukt = verhuizing.Verplaats(staging + "/" + rel, map + "/" + rel);
    }
  }
  if (!gelukt) {
    verhuizing.Terug();
    Weg(opzij);
    inGebruik(1);
    return;
  }
  verhuizing.Klaar();
  Weg(opzij);
  if (p.soort == 3) staging.clear();  // it is the add-on's folder now
  Log("Invoegtoepassing " + p.naam + " ge\xEFnstalleerd");
  einde(PluginUitkomst::Geinstalleerd, 1);
}
