#include "model/stamboom_container.h"

#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

#include "app/hrd_version.h"
#include "app/progress.h"
#include "app/user_interface.h"
#include "model/container_stempel.h"
#include "model/stamboom.h"
#include "store/container.h"

bool PackStamboom(Stamboom& boom, const std::string& werkmap, const std::string& naam,
                  const std::string& doel) {
  // The container holds the index files, not their journal.
  if (!boom.inpakPlan && !boom.SchrijfIndexen()) {
    boom.containerMelding = "Kan de indexbestanden niet bijwerken";
    return false;
  }
  bool gelukt = false;
  if (CurrentUserInterface().ContainerVenster(boom, true, doel, naam, werkmap, gelukt))
    return gelukt;
  GeenVoortgang geen;
  return PackStamboomMet(boom, werkmap, naam, doel, geen);
}

bool UnpackStamboom(Stamboom& boom, const std::string& bron, const std::string& naam,
                    const std::string& doelmap) {
  bool gelukt = false;
  if (CurrentUserInterface().ContainerVenster(boom, false, doelmap, naam, bron, gelukt)) {
    return gelukt;
  }
  GeenVoortgang geen;
  return UnpackStamboomMet(boom, bron, naam, doelmap, geen);
}

bool PackStamboomMet(Stamboom& boom, const std::string& werkmap, const std::string& naam,
                     const std::string& doel, Voortgang& voortgang) {
  boom.containerMelding.clear();
  // A copy under another name saves nothing into the tree's own container:
  // its work files keep the marks of the changes that container lacks.
  const bool eigen = std::filesystem::path(doel).lexically_normal() ==
                     std::filesystem::path(boom.ContainerPad()).lexically_normal();
  const InpakPlan* plan = eigen ? boom.inpakPlan : nullptr;
  std::function<bool(const std::string&)> voorHernoemen;
  if (eigen) {
    // A folder that records its base takes the new container as one too
    // before it replaces the old: a kill in between leaves it on either.
    voorHernoemen = [&boom, plan](const std::string& tmp) {
      if (plan && plan->voorHernoemen && !plan->voorHernoemen(tmp)) return false;
      boom.KondigContainerAan(tmp);
      return true;
    };
  }
  // The stamp of the new container, which the save needs once it is in
  // place, is read while the disk takes its bytes; it is kept for that file.
  std::function<void(const std::string&)> tijdensFlush;
  if (eigen) {
    tijdensFlush = [plan](const std::string& tmp) {
      std::thread ook;
      if (plan && plan->tijdensFlush) {
        try {
          ook = std::thread(plan->tijdensFlush);
        } catch (const std::system_error&) {
          plan->tijdensFlush();
        }
      }
      ContainerStempel(tmp);
      if (ook.joinable()) ook.join();
    };
  }
  return PackContainer(boom.Header(), boom.AantalZichtbarePersonen(), ProgrammaVersieNummer(),
                       werkmap, naam, doel, voortgang, &boom.containerMelding,
                       plan ? plan->beelden : container::Geheugenbeelden{}, eigen, voorHernoemen,
                       tijdensFlush);
}

bool UnpackStamboomMet(Stamboom& boom, const std::string& bron, const std::string& naam,
                       const std::string& doelmap, Voortgang& voortgang) {
  boom.containerMelding.clear();
  // A tree is unpacked to be opened: every file it always has must be there.
  return UnpackContainer(boom.Header(), bron, naam, doelmap, voortgang, &boom.containerMelding,
                         true, boom.uitpakNaast);
}

uint32_t ProgrammaVersieNummer() { return HrdVersion::Programma().ToNumber(); }
