/*
 * Sends the pack or unpack of a tree to the installed window, or runs it at once with a
 * GeenVoortgang as gauge when none is installed. The Met functions do the work through the
 * container code, using the tree's own header, and leave the reason for a failure in
 * containerMelding.
 */
#include "store/stamboom_container.h"

#include "app/hrd_version.h"
#include "app/progress.h"
#include "store/container.h"
#include "store/stamboom.h"

namespace {

ContainerVenster& Venster() {
  static ContainerVenster venster;
  return venster;
}

}  // namespace

void SetContainerVenster(ContainerVenster venster) { Venster() = std::move(venster); }

bool PackStamboom(Stamboom& boom, const std::string& werkmap, const std::string& naam,
                  const std::string& doel) {
  // The window takes the destination third and the source last, in both directions.
  if (Venster()) return Venster()(boom, true, doel, naam, werkmap);
  GeenVoortgang geen;
  return PackStamboomMet(boom, werkmap, naam, doel, geen);
}

bool UnpackStamboom(Stamboom& boom, const std::string& bron, const std::string& naam,
                    const std::string& doelmap) {
  if (Venster()) return Venster()(boom, false, doelmap, naam, bron);
  GeenVoortgang geen;
  return UnpackStamboomMet(boom, bron, naam, doelmap, geen);
}

bool PackStamboomMet(Stamboom& boom, const std::string& werkmap, const std::string& naam,
                     const std::string& doel, Voortgang& voortgang) {
  // The message of an earlier failure must not outlast a run that succeeds.
  boom.containerMelding.clear();
  return PackContainer(boom.Header(), boom.AantalZichtbarePersonen(), ProgrammaVersieNummer(),
                       werkmap, naam, doel, voortgang, &boom.containerMelding);
}

bool UnpackStamboomMet(Stamboom& boom, const std::string& bron, const std::string& naam,
                       const std::string& doelmap, Voortgang& voortgang) {
  boom.containerMelding.clear();
  return UnpackContainer(boom.Header(), bron, naam, doelmap, voortgang, &boom.containerMelding);
}

uint32_t ProgrammaVersieNummer() { return HrdVersion::Programma().ToNumber(); }
