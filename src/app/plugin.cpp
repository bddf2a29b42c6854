#include "app/plugin.h"

#include <cctype>

#include "app/exception.h"
#include "platform/file_io.h"

namespace {

std::string Trim(const std::string& s) {
  size_t begin = 0;
  size_t eind = s.size();
  while (begin < eind && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
  while (eind > begin && std::isspace(static_cast<unsigned char>(s[eind - 1]))) --eind;
  return s.substr(begin, eind - begin);
}

std::string Klein(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

Plugin::Plugin(const std::string& naam_, const std::string& bestand_)
    : naam(naam_),
      versie(0, 0, 0, 0),
      huidige_versie(0, 0, 0, 0),
      helmrod_versie(HrdVersion::Programma()),
      bestand(bestand_) {}

bool Plugin::Parse(Plugin& plugin, const std::vector<std::string>& regels) {
  if (regels.empty()) return false;
  bool eerste = true;
  for (const std::string& regel : regels) {
    const size_t is = regel.find('=');
    const std::string sleutel = Klein(Trim(regel.substr(0, is)));
    const std::string waarde = is == std::string::npos ? "" : Trim(regel.substr(is + 1));
    HrdVersion* versie = nullptr;
    if (sleutel == "version")
      versie = &plugin.versie;
    else if (sleutel == "currentversion")
      versie = &plugin.huidige_versie;
    else if (sleutel == "helmrodversion")
      versie = &plugin.helmrod_versie;
    bool bekend = true;
    if (versie) {
      // The descriptor's versions belong to no file.
      const bool beta = versie->GetBetaRegels();
      *versie = HrdVersion(0, 0, 0, 0);
      versie->SetBetaRegels(beta);
      versie->SetFromTekst(waarde);
    } else if (sleutel == "pluginname")
      plugin.naam = waarde;
    else if (sleutel == "download")
      plugin.download = waarde;
    else if (sleutel == "info")
      plugin.info = waarde;
    else if (sleutel == "versionfile")
      plugin.versie_bestand = waarde;
    else if (sleutel == "author")
      plugin.auteur = waarde;
    else if (sleutel == "checkautoupdate")
      plugin.auto_update = Klein(waarde) == "true" ? 1 : 0;
    else
      bekend = false;
    if (eerste && !bekend) return false;
    eerste = false;
  }
  return true;
}

HrdVersion LeesPluginVersie(const std::string& bestand) {
  std::string inhoud;
  std::vector<std::string> regels;
  if (!platform::FileExists(bestand)) return HrdVersion(0u);
  if (platform::ReadWholeFile(bestand, inhoud)) {
    size_t begin = 0;
    while (begin < inhoud.size()) {
      size_t eind = inhoud.find('\n', begin);
      if (eind == std::string::npos) eind = inhoud.size();
      std::string regel = inhoud.substr(begin, eind - begin);
      if (!regel.empty() && regel.back() == '\r') regel.pop_back();
      regels.push_back(regel);
      begin = eind + 1;
    }
  }
  Plugin plugin("", "");
  try {
    Plugin::Parse(plugin, regels);
  } catch (const Exception&) {
    // A version line that is no number makes the file unreadable as a
    // version; readers report that in the status, never by an exception.
    return HrdVersion(0u);
  }
  HrdVersion versie(plugin.versie.GetMajor(), plugin.versie.GetMinor(), plugin.versie.GetRelease(),
                    plugin.versie.GetBuild());
  versie.SetBetaRegels(versie.GetBuild() != 0);
  return versie;
}
