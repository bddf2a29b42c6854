// The container file of a family tree (".hrdf"): the tree's header record
// (1956 bytes) followed by every file of its work folder, each packed as
// u32 name length, stored name, u32 content length, content; little-endian,
// no trailer. In a stored name the tree's name before the table suffix is
// replaced by the word "file", so a container that is renamed unpacks under
// its new name. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/stamboom_header.h"

class Voortgang;

namespace platform {
class RawFile;
}

namespace container {

inline constexpr size_t kMaxNaam = 259;
inline constexpr const char* kVervangwoord = "file";

// The stored name (Windows-1252) of a file of the tree named boomnaam: the
// tree name at the start, in any case, replaced by "file"; the suffix after
// it stays as it is, whatever letters the name shares with it. None when
// the result cannot be written in Windows-1252.
std::optional<std::string> OpgeslagenNaam(const std::string& bestandsnaam,
                                          const std::string& boomnaam);

// The native file name of a stored name: a leading "file", in any case,
// becomes the tree name.
std::string BestandsnaamVan(const std::string& opgeslagen, const std::string& boomnaam);

// Checks a stored name read from a container. Accepted only when it is a
// plain name (1..259 bytes, no separator, no "..", no control byte) that
// names a file of the tree's file set; bestandsnaam then receives that
// file's name as the tree writes it. Otherwise the reason, as a Dutch text.
std::string ControleerNaam(const std::string& opgeslagen, const std::string& boomnaam,
                           std::string& bestandsnaam);

// The file names of all stored names of one container, in their order.
// Containers written before had every occurrence of the packing tree's
// name replaced, also inside the suffixes ("C_cd.hlf" of the tree "C" as
// "file_filed.hlf"); those are read when one packing name explains every
// stored name. Otherwise the reason of the refusal, naming the stored name.
std::string BepaalBestandsnamen(const std::vector<std::string>& opgeslagen,
                                const std::string& boomnaam,
                                std::vector<std::string>& bestandsnamen);

// A work file whose content stands in memory: pieces that follow one
// another, then, when stroom is set, stroomLengte bytes that stroom hands
// to the writer only once the pack reaches the file. A large index goes so
// from its array straight into the container: a copy of its own would cost
// the save a wait before its first write, and the memory of the copy.
struct Geheugenbeeld {
  // Writes n bytes; false fails the pack.
  using Schrijver = std::function<bool(const void* data, size_t n)>;
  // Writes the n bytes at offset in bestand, copied in the kernel; false
  // fails the pack.
  using Kopieerder = std::function<bool(platform::RawFile& bestand, uint64_t offset, size_t n)>;

  Geheugenbeeld() = default;
  Geheugenbeeld(std::initializer_list<std::span<const uint8_t>> s) : stukken(s) {}

  std::vector<std::span<const uint8_t>> stukken;
  uint64_t stroomLengte = 0;
  // False, or other than stroomLengte bytes, fails the pack.
  std::function<bool(const Schrijver&, const Kopieerder&)> stroom;
};

// Work files whose content stands in memory, by file name (as in the work
// folder): the pack takes them in place of the file, which then need not
// exist or be current.
using Geheugenbeelden = std::map<std::string, Geheugenbeeld>;

}  // namespace container

// Packs every "*.hlf" file of werkmap into the container doel, after the
// header. The header is stamped first: the current format word, the person
// count and the program version. The container is written as doel + "_tmp",
// flushed and renamed over doel, so a failure at any point leaves the old
// container whole. On success every work file is read-only without the
// archive mark, unless werkmapBewaard is false (a copy under another name:
// the tree's own container still lacks the changes). On failure melding
// (when given) receives the reason.
[[nodiscard]] bool PackContainer(StamboomHeader& header, uint32_t aantalPersonen,
                                 uint32_t programmaVersie, const std::string& werkmap,
                                 const std::string& naam, const std::string& doel,
                                 Voortgang& voortgang, std::string* melding = nullptr);
// The same with the files of beelden taken from memory: the container is
// the one the folder would give with those files written. voorHernoemen,
// when given, is called with the new container's temporary path once that
// is complete on disk, before it replaces doel; false fails the pack.
// tijdensFlush, when given, runs on another thread with that path while the
// disk takes its bytes (to read it from the cache meanwhile).
[[nodiscard]] bool PackContainer(StamboomHeader& header, uint32_t aantalPersonen,
                                 uint32_t programmaVersie, const std::string& werkmap,
                                 const std::string& naam, const std::string& doel,
                                 Voortgang& voortgang, std::string* melding,
                                 const container::Geheugenbeelden& beelden,
                                 bool werkmapBewaard = true,
                                 const std::function<bool(const std::string&)>& voorHernoemen = {},
                                 const std::function<void(const std::string&)>& tijdensFlush = {});

// Why the container bron of the tree naam cannot be unpacked, read without
// writing anything: a header that is not whole, or a packed file's name or
// length that does not fit (the checks of UnpackContainer); with
// heleStamboom also a file missing that every tree of its format holds (the
// container stops where one of its files ends). Empty when it is sound or
// cannot be opened.
std::string ControleerContainer(const std::string& bron, const std::string& naam,
                                bool heleStamboom = false);

// Unpacks the container bron of the tree naam into doelmap: the header into
// header (its changed word cleared), every packed file as a read-only file.
// The whole container is checked before anything is written: a truncated
// container, a length past its end or a stored name that is not a file of
// the tree is refused with nothing written. When writing fails half-way the
// files written so far are removed again, and doelmap when it is then empty.
// With heleStamboom a container that lacks a file every tree of its format
// holds is refused as well, as ControleerContainer does; without it any
// set of the tree's files unpacks.
//
// naast: work on the packed bytes of one file beside the copies, in the
// container as the unpack reads it: doe(bron, offset, lengte) runs on a
// thread of its own, and the unpack returns only when it has ended. Not
// run when the container is refused, lacks the file or no thread is to be
// had; doe must not throw.
struct NaastUitpakken {
  std::string bestandsnaam;
  std::function<void(platform::RawFile& bron, uint64_t offset, uint64_t lengte)> doe;
};
[[nodiscard]] bool UnpackContainer(StamboomHeader& header, const std::string& bron,
                                   const std::string& naam, const std::string& doelmap,
                                   Voortgang& voortgang, std::string* melding = nullptr,
                                   bool heleStamboom = false,
                                   const NaastUitpakken* naast = nullptr);
