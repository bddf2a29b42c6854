#include "app/plugin.h"

#include <algorithm>

#include "app/exception.h"
#include "app/log.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/stored_path.h"

namespace {

// Blanks and control characters around a key or value go.
std::string Trim(const std::string& s) {
  size_t begin = 0;
  size_t eind = s.size();
  while (begin < eind && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
  while (eind > begin && static_cast<unsigned char>(s[eind - 1]) <= ' ') --eind;
  return s.substr(begin, eind - begin);
}

std::string Klein(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// A name or author as the window shows it. Descriptors are Windows-1252,
// but some are written in UTF-8: such a value keeps its letters, in any
// script, and the guess is logged.
std::string PluginTekst(const std::string& sleutel, const std::string& waarde) {
  if (!platform::IsOngemarkeerdeUtf8(waarde)) return waarde;
  const std::string tekst = platform::PathToMessageText(waarde);
  WriteLog("Invoegtoepassing: " + sleutel + " " + platform::MessageTextToProgramText(tekst) +
           " gelezen als UTF-8");
  return tekst;
}

HrdVersion PluginVersie(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  HrdVersion v(a, b, c, d);
  v.SetBetaRegels(false);
  return v;
}

}  // namespace

Plugin::Plugin(const std::string& naam_, const std::string& bestand_)
    : naam(naam_),
      versie(PluginVersie(0, 0, 0, 0)),
      huidige_versie(PluginVersie(0, 0, 0, 0)),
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
      // Converted first, so that a broken text leaves the field as it was.
      HrdVersion nieuw = PluginVersie(0, 0, 0, 0);
      nieuw.SetFromTekst(waarde);
      *versie = nieuw;
    } else if (sleutel == "pluginname")
      plugin.naam = PluginTekst(sleutel, waarde);
    else if (sleutel == "download")
      plugin.download = waarde;
    else if (sleutel == "info")
      plugin.info = waarde;
    else if (sleutel == "versionfile")
      plugin.versie_bestand = waarde;
    else if (sleutel == "author")
      plugin.auteur = PluginTekst(sleutel, waarde);
    else if (sleutel == "checkautoupdate")
      plugin.auto_update = Klein(waarde) == "true" ? 1 : 0;
    else
      bekend = false;
    if (eerste && !bekend) return false;
    eerste = false;
  }
  return true;
}

std::vector<std::string> PluginRegels(const std::string& tekst) {
  std::vector<std::string> regels;
  const size_t einde = std::min(tekst.find('\0'), tekst.size());
  size_t begin = 0;
  while (begin < einde) {
    size_t eind = tekst.find_first_of("\r\n", begin);
    if (eind == std::string::npos || eind > einde) eind = einde;
    regels.push_back(tekst.substr(begin, eind - begin));
    if (eind < einde && tekst[eind] == '\r' && eind + 1 < einde && tekst[eind + 1] == '\n') ++eind;
    begin = eind + 1;
  }
  return regels;
}

HrdVersion LeesPluginVersie(const std::string& bestand) {
  std::string inhoud;
  std::vector<std::string> regels;
  if (!platform::FileExists(bestand)) return HrdVersion(0u);
  if (platform::ReadWholeFile(bestand, inhoud)) regels = PluginRegels(inhoud);
  Plugin plugin("", "");
  try {
    Plugin::Parse(plugin, regels);
  } catch (const Exception&) {
    // A version line that is no number makes the file unreadable as a
    // version; readers report that in the status, never by an exception.
    return HrdVersion(0u);
  }
  return plugin.versie;
}
