// The rules for where plug-ins come from and where add-ons live, shared by
// the plug-in thread and the plug-in windows. Safe from any thread.
#pragma once

#include <string>

// The address to fetch for a location: "https://..." and "http://..." (any
// letter case) as they are, a location without a scheme with "http://" in
// front. A location with any other scheme, or an absolute path (a file that
// is not there), gives false and the translated message; nothing may then
// be fetched.
bool PluginUrl(const std::string& locatie, std::string& url, std::string& melding);

// A package location that is a path on this computer (it begins with "/").
inline bool IsLokaalPakket(const std::string& locatie) {
  return !locatie.empty() && locatie[0] == '/';
}

// An add-on folder's name: one plain path component, not empty, not "." or
// "..", without "/", "\" or control bytes.
bool IsAddOnMapNaam(const std::string& naam);

// Whether map (with or without a trailing "/") is an add-on folder: a
// direct child of the templates folder whose name follows IsAddOnMapNaam.
// The paths are compared as written, not resolved.
bool IsAddOnMap(const std::string& sjablonenMap, const std::string& map);

// A folder path without its trailing slashes ("/" stays "/").
std::string ZonderSlash(std::string s);

// ASCII letters in lower case; file names of plug-ins compare this way.
std::string Klein(std::string s);
