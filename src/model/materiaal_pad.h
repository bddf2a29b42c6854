// Where the file of a material record lies. The tree stores a material path
// as program text relative to its material folder, with "\" between names; a
// leading "\" also means the material folder itself. A text that leaves the
// folder (a drive or network name, or a ".." step) comes from the tree file,
// not from the user of this computer: such a file is not read into a backup
// or copied without the user's consent. Pure functions but the question;
// main thread only for that.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct MateriaalBestand {
  std::string pad;         // native path; empty for an empty text
  bool binnenMap = false;  // lies below the material folder
  bool bijBoom = false;    // found beside the tree file instead (ZoekMateriaal)
};

// The file of a material text, below map (a native folder, with or without
// its trailing "/"). Without a folder nothing lies inside it.
MateriaalBestand MateriaalPad(const std::string& map, std::string_view tekst);

// Where every user that shows, opens or reports a material file finds it:
// where the text leads from the material folder map (MateriaalPad); when no
// file is there, the file of the text's last name in boomMap, the folder of
// the tree file, where the pictures of an imported GEDCOM file lie beside
// the file and the tree made from it. Only that one folder is looked in,
// whatever folders the text names. A file found in neither place is named
// where the text leads.
MateriaalBestand ZoekMateriaal(const std::string& map, const std::string& boomMap,
                               std::string_view tekst);

// Whether the native path lies below the folder map, after "." and ".."
// steps are resolved.
bool LigtInMap(const std::string& map, const std::string& pad);

// The material folder a new tree is offered, with its trailing "/": that of
// the open tree (openMap) when it has one, else the folder "Materiaal" of
// the program in the user's documents.
std::string VoorgesteldeMateriaalMap(const std::string& openMap);

// Asks whether material files that lie outside the material folder may be
// used after all (the first few paths are named); true for "Ja". No question
// for an empty list.
bool MateriaalBuitenMapToestaan(const std::vector<std::string>& paden, void* owner = nullptr);
