/*
 * Turns a typed or stored location into a web address and decides which paths count as an add-on's
 * folder. The folder tests work on text alone and never touch the disk. IsAddOnMap strips slashes,
 * checks the parent and leaves the last part to IsAddOnMapNaam.
 */
#include "plugins/plugin_locatie.h"

#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "platform/stored_path.h"

// Keeps the last character, so "/" stays "/".
std::string ZonderSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Klein(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// On failure url is emptied and melding filled; on success melding is left as it was.
bool PluginUrl(const std::string& locatie, std::string& url, std::string& melding) {
  const std::string schema = platform::UrlScheme(locatie);
  if (schema == "http" || schema == "https") {
    url = locatie;
    return true;
  }
  const char* kGeenAdres =
      "Alleen adressen die met http:// of https:// beginnen kunnen worden opgehaald:";
  if (schema.empty() && IsLokaalPakket(locatie)) {
    // A path on this computer is no web address: "http://" in front would
    // make its first folder a host name.
    url.clear();
    const std::string pad = platform::StoredTextToPath(locatie);
    melding =
        platform::FileExists(pad)
            ? TranslateTekst(kGeenAdres) + " " + platform::PathToMessageText(pad)
            : TranslateTekst("Bestand bestaat niet") + ": " + platform::PathToMessageText(pad);
    return false;
  }
  if (schema.empty()) {
    url = "http://" + locatie;
    return true;
  }
  url.clear();
  melding = TranslateTekst(kGeenAdres) + " " + locatie;
  return false;
}

bool IsAddOnMapNaam(const std::string& naam) {
  if (naam.empty() || naam == "." || naam == "..") return false;
  // Unsigned, because a signed char would make accented bytes negative and refuse them as control
  // characters.
  for (unsigned char c : naam) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

bool IsAddOnMap(const std::string& sjablonenMap, const std::string& map) {
  const std::string wortel = ZonderSlash(sjablonenMap);
  const std::string pad = ZonderSlash(map);
  if (wortel.empty() || pad.size() <= wortel.size() + 1) return false;
  // The slash test matters: below "/s/t", "/s/tx/a" has the right prefix but 'x' at offset 4.
  if (pad.compare(0, wortel.size(), wortel) != 0 || pad[wortel.size()] != '/') return false;
  return IsAddOnMapNaam(pad.substr(wortel.size() + 1));
}
