// The rules of the photo viewer (model/forms/frm_foto_viewer.h): where its
// picture lands in the picture area, the placement that all viewers share
// for the life of the process, and which material files may be handed to the
// desktop to open. Main-thread-only.
#pragma once

#include <string>

#include "app/geometry.h"
#include "app/open_check.h"

// Top, left, width and height of the last viewer that was hidden; all 0
// until then. Not stored in the settings.
struct FotoViewerPlaats {
  int top = 0;
  int left = 0;
  int width = 0;
  int height = 0;
};
extern FotoViewerPlaats GedeeldeFotoViewerPlaats;

// The picture at its own size when it fits the area, else scaled down by one
// factor to the largest size that fits; centred, offsets rounded down.
Rechthoek FotoIndeling(int foto_breedte, int foto_hoogte, int vlak_breedte, int vlak_hoogte);

// Whether a material file may be opened by the desktop: it must lie inside
// the tree's material folder, also after its links are followed, and be an
// existing document of a known type that is no program or script
// (app/open_check.h). The reason of a refusal is Dutch.
OpenBesluit MateriaalOpenBesluit(const std::string& pad, const std::string& materiaal_map);
