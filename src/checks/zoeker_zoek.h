// The tree finder's search: which folders it offers to search (the mounted
// file systems in four groups), the walk of one root, and how a found file
// becomes a row. The walk only reads: it never follows a symbolic link,
// never enters a folder twice, skips pseudo file systems and never writes.
// A search object is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

enum class ZoekerGroep { Vast, Verwisselbaar, Netwerk, Cdrom };

struct ZoekerWortel {
  std::string pad;
  ZoekerGroep groep = ZoekerGroep::Vast;
  bool aan = false;  // the check box starts checked (fixed roots only)
};

// The roots from the text of /proc/self/mounts and the home folder: the home
// folder first, then one root per mount point that is no pseudo file system,
// in the order of the text. verwisselbaar answers whether a device (its
// /dev path) is removable. A mount point inside an earlier root of the same
// device is left out, as the walk of that root finds it.
std::vector<ZoekerWortel> ZoekerWortelsUit(
    const std::string& mounts, const std::string& home,
    const std::function<bool(const std::string&)>& verwisselbaar);
// The roots of this machine (/proc/self/mounts and /sys/block).
std::vector<ZoekerWortel> ZoekerWortels();
// File-system types the walk never enters.
bool ZoekerIsPseudoFs(const std::string& type);

// The kinds of rows; the texts are the Dutch source texts of the kind column.
enum class ZoekerSoort {
  Stamboom,
  TestStamboom,
  VeiligKopie,
  TestVeiligKopie,
  Programma,
  TestProgramma,
  Helpbestand,
  Configuratie,
  Fout,
};
const char* ZoekerSoortTekst(ZoekerSoort soort);

struct ZoekerRij {
  std::string naam;  // "Naam"
  ZoekerSoort soort = ZoekerSoort::Fout;
  std::string versie;    // "Versie"
  std::string personen;  // "#Personen"
  std::string datum;     // "Datum"
  std::string map;       // "Map"
  // What opening or deleting the row acts on: the tree file, the backup
  // (also for a tree found inside it) or the program file.
  std::string pad;
};

struct ZoekerOpties {
  bool stambomen = true;
  bool veiligkopie = true;
  bool programma = true;
  int maxDiepte = 64;  // folders below the root
};

// Where the walk reports to. Stap is asked before every file and folder; it
// may wait (a pause) and returns false to end the walk.
class ZoekerMelder {
 public:
  virtual ~ZoekerMelder() = default;
  virtual bool Stap() { return true; }
  virtual void Map(const std::string& map) { (void)map; }
  virtual void Rij(const ZoekerRij& rij) = 0;
};

class ZoekerZoektocht {
 public:
  ZoekerZoektocht(ZoekerOpties opties, ZoekerMelder& melder) : opties_(opties), melder_(melder) {}

  // Walks one root; false when the walk was ended by Stap.
  bool Zoek(const std::string& wortel);
  // Folders that could not be read so far.
  int Onleesbaar() const { return onleesbaar_; }

 private:
  bool Loop(const std::string& map, int diepte);
  void Bestand(const std::string& map, const std::string& naam, int64_t tijd);

  ZoekerOpties opties_;
  ZoekerMelder& melder_;
  std::set<std::pair<uint64_t, uint64_t>> bezocht_;  // (device, inode) of every folder entered
  int onleesbaar_ = 0;
};

// One file, as the walk classifies it; each adds its rows to uit.
void ZoekerStamboom(const std::string& map, const std::string& naam, std::vector<ZoekerRij>& uit);
void ZoekerVeiligheidskopie(const std::string& map, const std::string& naam,
                            std::vector<ZoekerRij>& uit);
void ZoekerProgramma(const std::string& map, const std::string& naam, std::vector<ZoekerRij>& uit);

// "yyyy-mm-dd hh:mm" in local time, "-" for no time (-1).
std::string ZoekerDatum(int64_t tijd);
