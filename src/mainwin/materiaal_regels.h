// The material of a person as the main window changes it: where a chosen file
// lands in the tree's material folder and under which name it is stored, its
// kind, the order values after an insert, a removal and each reorder, and
// the link, unlink and reorder commands on the open tree. Free of widgets:
// the file dialog and the location dialog come in as functions, questions
// and messages through app/vraag.h. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/archive.h"

class PersonComplete;
class Stamboom;

namespace materiaal {

// The kind of a file by its lower-case extension: movie, sound, photo or
// any other file (records/codes.h Materiaalsoort).
int32_t SoortVanBestand(const std::string& pad);
// The file's name without its folder and extension, as program text.
std::string OmschrijvingVan(const std::string& pad);

// The name under which a file inside the material folder is stored: the part
// of its path behind the folder, "\" between names, as program text. None
// when the file does not lie inside the folder once ".", ".." and symbolic
// links are resolved: a folder whose name only begins with the material
// folder's name ("Fotoalbum" beside "Foto") is outside.
std::optional<std::string> NaamBinnenMap(const std::string& map, const std::string& pad);
// The name of a file copied or moved into the folder: "\" and its name.
std::string NaamNaKopie(const std::string& pad);
// Where a copied or moved file lands: the folder, one "/", its name.
std::string DoelInMap(const std::string& map, const std::string& pad);
// Copies bron over doel through a temporary file beside doel that is renamed
// over it at the end, so that a failure leaves an existing doel whole and no
// half file behind.
bool KopieerOver(const std::string& bron, const std::string& doel);

// What the material panel shows for a stored name: the full path, and
// whether it may be shown at all. The file is found as ZoekMateriaal finds
// it for every user: in the material folder, else by its name beside the
// tree (boomMap, the tree file's folder). A name that leaves the folder (a
// ".." step, a drive or network name) and lies not beside the tree counts
// as missing and is never opened.
struct Weergave {
  std::string pad;       // native; empty for an empty name
  std::string map;       // the folder it lies in: the material folder or boomMap
  bool binnen = false;   // inside that folder
  bool bestaat = false;  // inside and present on disk
};
Weergave WeergaveVan(const std::string& map, const std::string& naam,
                     const std::string& boomMap = {});

// Order values. items is the person's material in list order, huidig the
// current index. Each gives the indexes whose order value changed.
//
// Room for a new item right behind huidig: every later item gets its index
// + 1. The new item's order is then OrderVoorNieuw.
std::vector<size_t> MaakRuimteAchter(std::vector<ARCHIVE>& items, int32_t huidig);
uint32_t OrderVoorNieuw(const std::vector<ARCHIVE>& items, int32_t huidig);
// After removing item verwijderd (still in items): every later item one
// lower.
std::vector<size_t> SluitGatNa(std::vector<ARCHIVE>& items, size_t verwijderd);

enum class Herordening { NaarVoren, NaarAchteren, Vooraan, Achteraan };
struct Herordend {
  std::vector<size_t> gewijzigd;
  int32_t nieuweIndex = -1;
};
// None when the move does nothing (no material, already first or last).
std::optional<Herordend> Herorden(std::vector<ARCHIVE>& items, int32_t huidig, Herordening wat);

// The choices a link asks of the user.
struct KoppelKeuzes {
  // The open dialog, starting in the folder; the chosen native path.
  std::function<std::optional<std::string>(const std::string& map)> kiesBestand;
  // For a file outside the folder: 1 copy, 4 move, anything else cancels.
  std::function<int()> buitenMap;
};

// The dialog filter of the open dialog, in its order (translated).
std::string BestandFilter();

class MateriaalCommandos {
 public:
  MateriaalCommandos(Stamboom& boom, PersonComplete& persoon);

  // Each gives true when the tree changed; the person's current item is then
  // set and the caller reloads the person and rebuilds.
  bool Koppel(const KoppelKeuzes& keuzes);
  bool Ontkoppel();
  bool Herorden(Herordening wat);

  // The material folder as a native path ("" for none).
  std::string Map() const;

 private:
  void Herschrijf(const std::vector<ARCHIVE>& items, const std::vector<size_t>& welke);

  Stamboom& boom_;
  PersonComplete& persoon_;
};

}  // namespace materiaal
