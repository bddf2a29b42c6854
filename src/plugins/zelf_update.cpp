/*
 * Updates the installed program: VoerZelfUpdateUit checks the addresses and the folders, lets a
 * plug-in thread in install mode fill the waiting folder, and then has VervangProgramma swap the
 * executable. The cheap checks come before the download, and the program's path changes only in
 * the final rename, so an earlier failure leaves the old program where it was. The waiting folder
 * is cleared before the run and again after it. RuimOudProgramma later deletes the old executable
 * that was kept.
 */
#include "plugins/zelf_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/log.h"
#include "app/translate.h"
#include "model/stamboom_open.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "plugins/thread_plugin.h"

namespace {

namespace fs = std::filesystem;

// The error_code overload does not throw on a file system error, which matters because Opruimen
// calls this from its destructor; a missing folder is no error.
void WegUitUpdate(const std::string& pad) {
  std::error_code ec;
  fs::remove_all(pad, ec);
}

// Writes data to pad through the platform layer and flushes it to disk.
bool SchrijfBestand(const std::string& pad, const std::string& data) {
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Create)) return false;
  // A failed write skips the flush, and the partial file is then removed so that no truncated
  // program is left behind.
  const bool goed = f.WriteAt(0, data.data(), data.size()) && f.Flush();
  f.Close();
  if (!goed) platform::RemoveFile(pad);
  return goed;
}

}  // namespace

std::string HandmatigInstallerenMelding() {
  return TranslateTekst(
             "De nieuwe versie van Helmrod kan niet automatisch ge\xEFnstalleerd worden. "
             "Download Helmrod van") +
         " " + kWebsite + " " + TranslateTekst("om het handmatig te kunnen installeren.");
}

bool ZelfUpdateVeilig(const Plugin& p, std::string& melding) {
  for (const std::string* adres : {&p.versie_bestand, &p.download}) {
    // The first address that is not https decides the message: with both on http it names the
    // version file.
    if (platform::UrlScheme(*adres) == "https") continue;
    std::string tekst = TranslateTekst(
        "De nieuwe versie van Helmrod is niet ge\xEFnstalleerd, omdat het adres %s niet beveiligd "
        "is (https).");
    // A translation may lack the %s, and replace at npos would throw std::out_of_range.
    const size_t plek = tekst.find("%s");
    if (plek != std::string::npos) tekst.replace(plek, 2, *adres);
    melding = tekst;
    return false;
  }
  return true;
}

bool MapSchrijfbaar(const std::string& map) {
  const std::string proef = map + "/.helmrod-schrijfproef";
  platform::RawFile f;
  // Creating a file tests what counts: permission bits alone would miss, for example, a read-only
  // mount.
  if (!f.Open(proef, platform::FileMode::Create)) return false;
  f.Close();
  platform::RemoveFile(proef);
  return true;
}

std::string OudProgrammaPad(const std::string& programmaPad) { return programmaPad + ".old"; }

std::string ZelfUpdateWachtMap(const PluginOmgeving& omgeving) {
  return omgeving.programmaMap + "/.helmrod-update";
}

bool VervangProgramma(const std::string& programmaPad, const std::string& wachtMap,
                      std::string& reden) {
  struct Opruimen {
    std::string map;
    ~Opruimen() { WegUitUpdate(map); }
  } opruimen{wachtMap};

  // For "/opt/helmrod/helmrod" the package must have put "helmrod" at the top of the waiting
  // folder.
  const std::string naam = fs::path(programmaPad).filename().string();
  const std::string nieuwBron = wachtMap + "/" + naam;
  struct stat st {};
  // lstat refuses a symbolic link, which could otherwise bring in a file from outside the waiting
  // folder.
  if (::lstat(nieuwBron.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    reden = "the package holds no " + naam;
    return false;
  }
  std::string data;
  if (!platform::ReadWholeFile(nieuwBron, data) || data.empty()) {
    reden = "cannot read the new program";
    return false;
  }
  // Beside the program and thus in the same folder, because a rename is atomic only within one
  // file system.
  const std::string tijdelijk = programmaPad + ".nieuw";
  const std::string oud = OudProgrammaPad(programmaPad);
  if (!SchrijfBestand(tijdelijk, data)) {
    reden = "cannot write " + tijdelijk;
    return false;
  }
  if (::chmod(tijdelijk.c_str(), 0755) != 0) {
    platform::RemoveFile(tijdelijk);
    reden = "cannot make the new program executable";
    return false;
  }
  // The old program stays under a second name for the way back; a hard link
  // costs no space, a copy serves where links are not allowed.
  platform::RemoveFile(oud);
  // link fails when the second name exists, hence the removal just before. The later rename
  // replaces only the directory entry, so this name keeps the old contents.
  if (::link(programmaPad.c_str(), oud.c_str()) != 0) {
    std::string oudData;
    if (!platform::ReadWholeFile(programmaPad, oudData) || !SchrijfBestand(oud, oudData)) {
      platform::RemoveFile(tijdelijk);
      reden = "cannot keep the old program";
      return false;
    }
    ::chmod(oud.c_str(), 0755);
  }
  if (!platform::RenameReplace(tijdelijk, programmaPad)) {
    platform::RemoveFile(tijdelijk);
    platform::RemoveFile(oud);
    reden = "cannot rename the new program into place";
    return false;
  }
  // The descriptor tells the manager the installed version; its loss only
  // shows an old version until the next update.
  std::string hplg;
  const std::string doelMap = fs::path(programmaPad).parent_path().string();
  if (platform::ReadWholeFile(wachtMap + "/helmrod.hplg", hplg))
    platform::WriteWholeFileAtomic(doelMap + "/helmrod.hplg", hplg.data(), hplg.size());
  return true;
}

ZelfUpdateUitkomst VoerZelfUpdateUit(Plugin& p, const std::string& programmaPad,
                                     const PluginOmgeving& omgeving, PluginCallback* download,
                                     PluginCallback* unzip) {
  ZelfUpdateUitkomst uit;
  const std::string wacht = ZelfUpdateWachtMap(omgeving);
  WegUitUpdate(wacht);
  if (!ZelfUpdateVeilig(p, uit.melding)) {
    WriteLog(uit.melding);
    return uit;
  }
  const std::string programmaMap = fs::path(programmaPad).parent_path().string();
  if (!MapSchrijfbaar(programmaMap) || !MapSchrijfbaar(omgeving.programmaMap)) {
    uit.melding = HandmatigInstallerenMelding();
    return uit;
  }
  // The thread works on a copy, so the forced kind and folder do not reach p; only uitkomst and
  // in_gebruik are copied back.
  std::vector<Plugin> lijst{p};
  lijst[0].soort = 0;
  lijst[0].bestand = platform::PathToMessageText(omgeving.programmaMap) + "/";
  {
    ThreadPlugin thread;
    thread.SetOmgeving(omgeving);
    thread.Start(&lijst, 3, nullptr, download, unzip, nullptr);
    thread.WaitFor();
  }
  p.uitkomst = lijst[0].uitkomst;
  p.in_gebruik = lijst[0].in_gebruik;
  if (p.uitkomst != PluginUitkomst::Klaargezet) {
    // VervangProgramma, which removes the folder itself, is not reached on this path.
    WegUitUpdate(wacht);
    uit.melding = HandmatigInstallerenMelding();
    return uit;
  }
  std::string reden;
  if (!VervangProgramma(programmaPad, wacht, reden)) {
    WriteLog("[FOUT] Helmrod niet vervangen: " + reden);
    uit.melding = HandmatigInstallerenMelding();
    return uit;
  }
  WriteLog("Helmrod vervangen; de oude versie staat in " + OudProgrammaPad(programmaPad));
  uit.vervangen = true;
  return uit;
}

void RuimOudProgramma(const std::string& programmaPad) {
  const std::string oud = OudProgrammaPad(programmaPad);
  // Having no such file is the normal case at start-up; a removal that fails is not reported, and
  // the next start tries again.
  if (platform::FileExists(oud)) {
    ::chmod(oud.c_str(), 0755);
    platform::RemoveFile(oud);
  }
}
