/*
 * Rebuilds the caller's list of installed plug-ins from the descriptors on disk, then refreshes
 * the records that update automatically from their version files. Execute picks the work by
 * modus_: a scan clears the list, adds the add-ons from the templates subfolders and puts the
 * program's own descriptors in front, after which ReadVersionFile takes the records by index. A
 * file that cannot be read or parsed is logged and the run goes on with the next. The list and the
 * gauges belong to the caller and must outlive the thread.
 */
#include "plugins/thr_plugin.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "app/exception.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/tijd.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "plugins/plugin_locatie.h"
#include "settings/configuratie.h"

namespace {

constexpr int64_t kDescriptorMax = 1 << 20;

// Compares in lower case, so "Help.HPLG" is reserved too. An add-on folder that holds only such
// names adds no record, which keeps these three names for the program's own folder.
bool IsGereserveerd(const std::string& naam) {
  const std::string k = Klein(naam);
  return k == "rapporten.hplg" || k == "helmrod.hplg" || k == "help.hplg";
}

// The entries of a folder of one kind (plain files or folders, no links),
// without hidden ones, sorted by name so that a scan gives one order.
std::vector<std::string> Namen(const std::string& map, bool mappen) {
  std::vector<std::string> namen;
  DIR* d = ::opendir(map.c_str());
  if (d == nullptr) return namen;
  while (const dirent* e = ::readdir(d)) {
    const std::string naam = e->d_name;
    if (naam.empty() || naam[0] == '.') continue;
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link is neither a folder nor a plain file here
    // and drops out; an entry that vanished since readdir is skipped.
    if (::lstat((map + "/" + naam).c_str(), &st) != 0) continue;
    if (mappen ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) namen.push_back(naam);
  }
  ::closedir(d);
  std::sort(namen.begin(), namen.end());
  return namen;
}

}  // namespace

PluginOmgeving StandaardPluginOmgeving() {
  PluginOmgeving o;
  o.programmaMap = platform::ProgramDataFolder();
  o.sjablonenMap = ZonderSlash(Configuratie.Voorkeur.SjablonenMap.Pad());
  if (o.sjablonenMap.empty()) o.sjablonenMap = o.programmaMap + "/Helmrod sjablonen";
  o.tempMap = platform::TempFolder();
  return o;
}

thrPlugin::thrPlugin(std::vector<Plugin>* lijst, int modus, PluginCallback* download,
                     PluginCallback* unzip, PluginCallback* totaal, PluginOmgeving omgeving)
    : lijst_(lijst),
      modus_(modus),
      download_(download),
      unzip_(unzip),
      totaal_(totaal),
      omgeving_(std::move(omgeving)) {
  // Paths are built below as folder + "/" + name, so trailing slashes go here once, whoever filled
  // omgeving.
  omgeving_.programmaMap = ZonderSlash(omgeving_.programmaMap);
  omgeving_.sjablonenMap = ZonderSlash(omgeving_.sjablonenMap);
}

thrPlugin::~thrPlugin() {
  // The body uses this object's members: it must end before they go.
  if (!Suspended() && !Finished()) {
    Terminate();
    WaitFor();
  }
}

void thrPlugin::Execute() {
  if (modus_ >= 0 && modus_ <= 2) {
    ScanPlugins();
    // A stop request is tested here before each record; ReadVersionFile does not test it itself.
    for (size_t i = 0; i < lijst_->size() && !Terminated(); ++i) ReadVersionFile(i);
  } else if (modus_ == 3) {
    Install();
  }
}

// For "/s/Stam/stam.v2.hplg" the folder becomes "/s/Stam/" and the name "stam.v2", since only the
// last extension goes; a path without a slash gets "./". Both are filled in before the file is
// opened, so VoegToe can still list a file that fails. The size is tested before the text is
// loaded.
bool thrPlugin::ReadDescriptor(const std::string& pad, Plugin& plugin) {
  const size_t slash = pad.find_last_of('/');
  plugin.bestand =
      platform::PathToMessageText(slash == std::string::npos ? "./" : pad.substr(0, slash + 1));
  std::string naam = slash == std::string::npos ? pad : pad.substr(slash + 1);
  const size_t punt = naam.find_last_of('.');
  if (punt != std::string::npos) naam.erase(punt);
  // The file's name keeps its letters, in any script, as the tree shows it.
  plugin.naam = platform::PathToMessageText(naam);
  platform::RawFile f;
  std::string inhoud;
  if (!f.Open(pad, platform::FileMode::Read) || f.Size() > kDescriptorMax ||
      !platform::ReadWholeFile(pad, inhoud)) {
    throw Exception("Het bestand " + platform::PathToMessageText(pad) + " kan niet worden gelezen");
  }
  return Plugin::Parse(plugin, PluginRegels(inhoud));
}

void thrPlugin::VoegToe(const std::string& pad, uint8_t soort, bool vooraan) {
  Plugin p("", "");
  try {
    // A file without a descriptor still names its folder; the manager shows
    // it with an unknown version.
    if (!ReadDescriptor(pad, p))
      Log("FOUT: " + platform::PathToProgramText(pad) + ": " +
          TranslateTekst("Het gekozen bestand bevat geen invoegtoepassing."));
  } catch (const Exception& e) {
    p.versie_onbekend = 2;
    Log("FOUT: Invoegtoepassing " + platform::PathToProgramText(pad) +
        " is onleesbaar: " + e.Message());
  }
  // Set after the reading, so the kind follows from the place where the file was found and not
  // from its contents.
  p.soort = soort;
  if (vooraan)
    lijst_->insert(lijst_->begin(), p);
  else
    lijst_->push_back(p);
}

void thrPlugin::ScanPlugins() {
  lijst_->clear();
  if (modus_ == 0 || modus_ == 2) {
    // The templates folder itself is never an add-on's folder: a
    // descriptor there is left alone, and only its subfolders are looked at.
    for (const std::string& naam : Namen(omgeving_.sjablonenMap, false)) {
      if (Klein(naam).ends_with(".hplg") && !IsGereserveerd(naam))
        Log("Invoegtoepassing " + platform::PathToProgramText(naam) +
            " ligt niet in een eigen map en wordt overgeslagen");
    }
    ScanFolder(omgeving_.sjablonenMap);
  }
  if (modus_ == 0 || modus_ == 1) {
    // Each one is inserted at the front of the list, so this order comes out reversed: helmrod
    // ends up first, then help, then rapporten, giving kinds 0, 1, 2 before the add-ons of kind 3.
    // The two arrays must stay in step.
    const char* namen[] = {"rapporten.hplg", "help.hplg", "helmrod.hplg"};
    const uint8_t soorten[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
      const std::string pad = omgeving_.programmaMap + "/" + namen[i];
      struct stat st {};
      // stat follows links, unlike the lstat in Namen, so a program descriptor may be a symbolic
      // link; a missing one is passed over without a log line.
      if (::stat(pad.c_str(), &st) == 0 && S_ISREG(st.st_mode)) VoegToe(pad, soorten[i], true);
    }
  }
}

void thrPlugin::ScanFolder(const std::string& sjablonen) {
  // Only the direct subfolders can hold an add-on (IsAddOnMap); the scan
  // only reads, it changes no folder's permissions.
  for (const std::string& map : Namen(sjablonen, true)) {
    const std::string k = Klein(map);
    if (k == "helmrod rapporten" || k == "zuv rapporten" || k == "grafische rapporten" ||
        k == "lib helmrod" || k == "lib user")
      continue;
    if (!IsAddOnMapNaam(map)) continue;
    const std::string pad = sjablonen + "/" + map;
    for (const std::string& naam : Namen(pad, false)) {
      if (Klein(naam).ends_with(".hplg") && !IsGereserveerd(naam)) {
        VoegToe(pad + "/" + naam, 3, false);
        // One folder gives at most one record: with "a.hplg" and "b.hplg" the sorted order makes
        // it "a.hplg".
        break;
      }
    }
  }
}

void thrPlugin::ReadVersionFile(size_t index) {
  Plugin& p = (*lijst_)[index];
  if (!p.auto_update) return;
  std::string url, melding;
  if (!PluginUrl(p.versie_bestand, url, melding)) {
    Log("FOUT: Versiebestand van " + p.naam + ": " + melding);
    return;
  }
  platform::HttpLimits grenzen = omgeving_.http;
  grenzen.max_bytes = std::min(grenzen.max_bytes, omgeving_.versieBestandMax);
  const auto client = platform::MakeHttpClient(grenzen);
  const uint32_t begin = TijdMsNu();
  std::string tekst, reden;
  if (!client->GetText(url, tekst, reden)) {
    Log("FOUT: Versiebestand " + url + " van " + p.naam + " is niet opgehaald: " + reden);
    return;
  }
  // Parsed into a copy, so that a broken file leaves the record as it was.
  Plugin nieuw = p;
  try {
    if (!Plugin::Parse(nieuw, PluginRegels(tekst))) {
      Log("FOUT: Versiebestand " + url + " van " + p.naam + " bevat geen invoegtoepassing");
      return;
    }
  } catch (const Exception& e) {
    // Unlike a failed fetch, which leaves the record untouched, contents that cannot be parsed
    // mark its version as unknown.
    p.versie_onbekend = 2;
    Log("FOUT: Versiebestand " + url + " van " + p.naam + " is onleesbaar: " + e.Message());
    return;
  }
  nieuw.versie_onbekend = 0;
  p = nieuw;
  // The unsigned difference stays right when the millisecond counter wraps once.
  if (DebugModus) Log(p.naam + " gelezen in " + TijdMsToTekst(TijdMsNu() - begin, 3));
}

void thrPlugin::Log(const std::string& tekst) {
  // tekst is captured by reference, so this counts on Synchronize returning only after the main
  // thread has run the lambda.
  Synchronize([&tekst] { WriteLog(tekst); });
}

void thrPlugin::ShowTotal() {
  if (totaal_) Synchronize([this] { totaal_->ToonVoortgang(totaalMax_, totaalPos_); });
}

void thrPlugin::ShowUnzip() {
  if (unzip_) Synchronize([this] { unzip_->ToonVoortgang(unzipMax_, unzipPos_); });
}

void thrPlugin::ShowDownload() {
  if (download_) Synchronize([this] { download_->ToonVoortgang(downloadMax_, downloadPos_); });
}
