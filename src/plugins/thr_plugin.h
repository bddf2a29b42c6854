// The plug-in worker thread: it rebuilds the list of installed plug-ins from
// their descriptors, fetches their version files and installs packages.
// Everything it has to show (log lines, gauge values) reaches the main
// thread through the dispatcher; it never touches a window. The list is the
// caller's, who reads it again only after the thread has ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/plugin.h"
#include "platform/http_client.h"
#include "platform/thread.h"
#include "platform/zip_extract.h"

// A gauge of a window that shows the progress of a download, an unpacking
// or the whole run. Called on the main thread only.
class PluginCallback {
 public:
  virtual ~PluginCallback() = default;
  virtual void ToonVoortgang(int maximum, int positie) = 0;
};

// Where the thread looks and how far it goes.
struct PluginOmgeving {
  std::string programmaMap;  // holds the program's own three descriptors
  std::string sjablonenMap;  // the add-ons are its subfolders
  std::string tempMap;       // private download folders are made here
  platform::HttpLimits http;
  int64_t versieBestandMax = 64 * 1024;  // bytes of a version file
  platform::ZipLimits zip;
};

// The program's data folder, the templates folder of the settings and the
// system's temporary folder, with the default bounds.
PluginOmgeving StandaardPluginOmgeving();

class thrPlugin : public platform::Thread {
 public:
  // modus 0: scan the templates and program folders and check versions;
  // 1: the program folder only; 2: the templates folder only; 3: install
  // every record of the list. Created suspended.
  thrPlugin(std::vector<Plugin>* lijst, int modus, PluginCallback* download, PluginCallback* unzip,
            PluginCallback* totaal, PluginOmgeving omgeving);
  ~thrPlugin() override;

  // Reads one descriptor into the record: its folder (with "/") and its
  // file name without extension as the name, then its lines; the result of
  // Plugin::Parse. Throws Exception for a file that cannot be read (or is
  // larger than 1 MB) and for a version text that is no number, after the
  // name and folder are set.
  static bool ReadDescriptor(const std::string& pad, Plugin& plugin);

 protected:
  void Execute() override;

 private:
  void ScanPlugins();
  void ScanFolder(const std::string& map);
  // A descriptor into a new record of the list; one that cannot be read is
  // kept with its name, marked unreadable, and logged.
  void VoegToe(const std::string& pad, uint8_t soort, bool vooraan);
  void ReadVersionFile(size_t index);
  void Install();
  void InstallOne(Plugin& p);

  void Log(const std::string& tekst);
  void ShowTotal();
  void ShowUnzip();
  void ShowDownload();

  std::vector<Plugin>* lijst_;
  int modus_;
  PluginCallback* download_;
  PluginCallback* unzip_;
  PluginCallback* totaal_;
  PluginOmgeving omgeving_;
  int totaalMax_ = 0, totaalPos_ = 0;
  int unzipMax_ = 100, unzipPos_ = 0;
  int downloadMax_ = 100, downloadPos_ = 0;
};
