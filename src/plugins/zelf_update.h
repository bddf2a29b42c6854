// The update of the running program itself. The plug-in thread fetches,
// checks and unpacks the program's package into a waiting folder; then the
// new executable is written beside the old one under a temporary name,
// flushed and made executable, the old one is kept as "<program>.old" and
// the new one is renamed over the program's path in one step, so that the
// path never lacks a working program. Nothing from the package runs here.
// Main thread; the thread run blocks until it ends.
#pragma once

#include <string>

#include "app/plugin.h"
#include "plugins/thr_plugin.h"

// "De nieuwe versie van Helmrod kan niet automatisch ..." with the web site.
std::string HandmatigInstallerenMelding();

// Only an update offered by an https version file with an https package is
// installed; else false and the message naming the insecure address.
bool ZelfUpdateVeilig(const Plugin& p, std::string& melding);

// Whether a file can be made in the folder (a probe file, made and removed
// through the platform layer).
bool MapSchrijfbaar(const std::string& map);

// Where the old program waits until the new one has started.
std::string OudProgrammaPad(const std::string& programmaPad);

// The waiting folder that the thread fills for the program's entry.
std::string ZelfUpdateWachtMap(const PluginOmgeving& omgeving);

struct ZelfUpdateUitkomst {
  bool vervangen = false;
  std::string melding;  // for the user when not replaced; empty when nothing was offered
};

// The whole update of p (the program's entry, kind 0): the checks above,
// the thread's install run, the replacement. On any failure the program's
// path keeps the old executable byte for byte and no waiting folder stays.
[[nodiscard]] ZelfUpdateUitkomst VoerZelfUpdateUit(Plugin& p, const std::string& programmaPad,
                                                   const PluginOmgeving& omgeving,
                                                   PluginCallback* download = nullptr,
                                                   PluginCallback* unzip = nullptr);

// Replaces programmaPad with the file of the same name from wachtMap; the
// waiting folder is removed whatever happens.
[[nodiscard]] bool VervangProgramma(const std::string& programmaPad, const std::string& wachtMap,
                                    std::string& reden);

// At start-up: the old program that an update left behind goes.
void RuimOudProgramma(const std::string& programmaPad);
