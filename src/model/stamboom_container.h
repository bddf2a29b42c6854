// Packing the work folder of a tree into its container and unpacking a
// container into a work folder, shown in the pack/unpack window of the
// user interface (app/user_interface.h); without one the work runs without
// a window. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/container.h"

class Stamboom;
class Voortgang;

// How a save packs when its work folder is not on the disk yet: the index
// files that lag behind the journal come from memory, and voorHernoemen
// runs before the new container's rename (PackContainer). Set on the tree
// (Stamboom::inpakPlan) for the pack into its own container; the journal
// is then left as it is.
struct InpakPlan {
  container::Geheugenbeelden beelden;
  std::function<bool(const std::string&)> voorHernoemen;
  // Runs on a thread of its own while the disk takes the new container.
  std::function<void()> tijdensFlush;
};

// Packs werkmap into the container doel under the tree name naam.
[[nodiscard]] bool PackStamboom(Stamboom& boom, const std::string& werkmap, const std::string& naam,
                                const std::string& doel);
// Unpacks the container bron into doelmap.
[[nodiscard]] bool UnpackStamboom(Stamboom& boom, const std::string& bron, const std::string& naam,
                                  const std::string& doelmap);

// The work of both, with the given progress: the header goes from and to
// the tree, a failure's reason into the tree's containerMelding.
[[nodiscard]] bool PackStamboomMet(Stamboom& boom, const std::string& werkmap,
                                   const std::string& naam, const std::string& doel,
                                   Voortgang& voortgang);
[[nodiscard]] bool UnpackStamboomMet(Stamboom& boom, const std::string& bron,
                                     const std::string& naam, const std::string& doelmap,
                                     Voortgang& voortgang);

// The running program's packed version number, written into every tree it
// creates or packs.
uint32_t ProgrammaVersieNummer();
