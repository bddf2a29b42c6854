// The properties of one tree (material folder, the four path variables, the
// maximum kinship degree, the case rule of the surname and prefix pools) as
// the properties dialog edits them. Every value is checked before any is
// stored, so that a refused value leaves the tree as it was. Main thread
// only.
#pragma once

#include <array>
#include <functional>
#include <string>

class Stamboom;
class TxtFile;

struct EigenschappenInvoer {
  std::string materiaalMap;            // stored form (platform/stored_path.h)
  std::array<std::string, 4> paden{};  // $HELMROD1 .. $HELMROD4
  std::string graad;                   // the degree as typed
};

struct EigenschappenUitkomst {
  bool opgeslagen = false;  // false: nothing stored, fout says why
  std::string fout;         // translated message
  bool graadGewijzigd = false;
  bool gewijzigd = false;  // something was stored
};

// A folder as stored: the text with one trailing separator, or empty.
std::string MapMetScheiding(const std::string& tekst);

// Checks all values (a folder that cannot be made or does not fit its
// 255-byte field, a degree that is not a whole number) and stores them only
// when every one is good. maakMap makes a native folder; the default makes it
// with its parents.
EigenschappenUitkomst BewaarEigenschappen(
    Stamboom& boom, const EigenschappenInvoer& invoer,
    const std::function<bool(const std::string&)>& maakMap = {});

// The switch of a pool to case-insensitive from the dialog's check box:
// refused, with the message naming the pair, while two of its texts differ in
// letter case only. Empty when the pool switched. A switch on always works.
std::string ZetHoofdlettergevoelig(TxtFile& pool, bool aan, bool achternamen);

// The state before the dialog, to put back on Cancel and to compare on OK.
struct EigenschappenBegin {
  bool gewijzigd = false;
  bool tussenvoegsel = false;
  bool achternaam = false;
};
EigenschappenBegin EigenschappenBeginVan(const Stamboom& boom);
// After OK (true) or Cancel (false): Cancel puts the pools' case rules back;
// both clear the change marks the switches left when the tree was unchanged
// before. OK re-sorts the persons when a case rule changed (true then) and
// marks the header changed for that or for opgeslagen (what
// BewaarEigenschappen stored).
bool EigenschappenAfsluiten(Stamboom& boom, const EigenschappenBegin& begin, bool ok,
                            bool opgeslagen = false);
