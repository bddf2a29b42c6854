// Packing the work folder of a tree into its container and unpacking a
// container into a work folder, shown in the pack/unpack window of the
// user interface (app/user_interface.h); without one the work runs without
// a window. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Stamboom;
class Voortgang;

// Packs werkmap into the container doel under the tree name naam.
bool PackStamboom(Stamboom& boom, const std::string& werkmap, const std::string& naam,
                  const std::string& doel);
// Unpacks the container bron into doelmap.
bool UnpackStamboom(Stamboom& boom, const std::string& bron, const std::string& naam,
                    const std::string& doelmap);

// The work of both, with the given progress: the header goes from and to
// the tree, a failure's reason into the tree's containerMelding.
bool PackStamboomMet(Stamboom& boom, const std::string& werkmap, const std::string& naam,
                     const std::string& doel, Voortgang& voortgang);
bool UnpackStamboomMet(Stamboom& boom, const std::string& bron, const std::string& naam,
                       const std::string& doelmap, Voortgang& voortgang);

// The running program's packed version number, written into every tree it
// creates or packs.
uint32_t ProgrammaVersieNummer();
