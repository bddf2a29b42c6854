/*
 * Works out where a picture lands in its area and whether a material file may be handed to the
 * desktop. For the latter the resolved path must first lie in the resolved material folder; only
 * then is the kind of file judged.
 */
#include "model/foto_viewer.h"

#include <filesystem>
#include <system_error>

#include "model/materiaal_pad.h"

FotoViewerPlaats GedeeldeFotoViewerPlaats;

Rechthoek FotoIndeling(int foto_breedte, int foto_hoogte, int vlak_breedte, int vlak_hoogte) {
  int b = foto_breedte;
  int h = foto_hoogte;
  // A 400 x 200 picture in a 100 x 100 area becomes 100 x 50 at left 0, top 25.
  if (b > vlak_breedte || h > vlak_hoogte)
    ScaleToFit(foto_breedte, foto_hoogte, vlak_breedte, vlak_hoogte, b, h);
  Rechthoek r;
  r.left = (vlak_breedte - b) / 2;
  r.top = (vlak_hoogte - h) / 2;
  r.right = r.left + b;
  r.bottom = r.top + h;
  return r;
}

OpenBesluit MateriaalOpenBesluit(const std::string& pad, const std::string& materiaal_map) {
  OpenBesluit geweigerd;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Links are followed on both sides: a link inside the folder that points
  // elsewhere leads outside it.
  const fs::path map = fs::weakly_canonical(fs::absolute(materiaal_map, ec), ec);
  // Skipped after an error, since a second call that succeeds would clear ec and hide it.
  const fs::path echt = ec ? fs::path() : fs::weakly_canonical(fs::absolute(pad, ec), ec);
  if (materiaal_map.empty() || ec || !LigtInMap(map.string(), echt.string())) {
    geweigerd.reden = "Het bestand staat niet in de map met materiaal en wordt niet geopend.";
    return geweigerd;
  }
  OpenBesluit besluit = ControleerOpenDoel(echt.string());
  if (besluit.soort != OpenDoel::Document) {
    besluit.soort = OpenDoel::Geweigerd;
    if (besluit.reden.empty()) besluit.reden = "Dit soort bestand wordt niet geopend.";
  }
  return besluit;
}
