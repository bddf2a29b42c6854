// The header record of a family tree: the first 1956 bytes of its container
// and the header file of a new tree's work folder. It is read and written
// whole, so the bytes this program does not interpret survive. A default
// StamboomHeader is the blank header of a tree object: kinship degree 3,
// everything else zero and every text empty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "app/hrd_version.h"

struct StamboomHeader {
  static constexpr size_t kSize = 1956;

  uint32_t formatWord{};    // kFormatHuidig in every tree this program writes
  uint32_t lastPersonId{};  // person shown last
  std::array<uint8_t, 16> reserved8{};
  std::array<uint8_t, 16> treeGuid{};  // identity of the tree
  std::array<uint8_t, 96> reserved40{};
  int32_t kinshipDegree{3};      // maximum degree of kinship
  int32_t kinshipGenerations{};  // generations of the kinship window
  std::array<char, 252> reservedText144{};
  std::array<char, 256> pathVariable1{};  // folder of "$HELMROD1"
  std::array<char, 256> reservedText652{};
  uint32_t reserved908{};
  uint32_t referencePersonId{};  // 0 = none
  uint32_t programVersion{};     // packed version that created or last packed the tree
  uint32_t nextPersonNumber{};   // person-number counter kept with the tree
  std::array<char, 256> materialFolder{};
  uint32_t personCount{};                 // persons at the last pack or rebuild
  uint32_t changed{};                     // 1 after a change that writes no table file
  std::array<char, 256> pathVariable2{};  // folder of "$HELMROD2"
  std::array<char, 256> pathVariable3{};  // folder of "$HELMROD3"
  std::array<char, 256> pathVariable4{};  // folder of "$HELMROD4"

  // Format words, compared as unsigned numbers.
  static constexpr uint32_t kFormatOudeMapVan = 0x5E1B7300;  // older tree of separate files
  static constexpr uint32_t kFormatOudeMapTot = 0x5E1B7341;  // inclusive
  static constexpr uint32_t kFormatContainer = 0x5E1B7350;   // first container word
  static constexpr uint32_t kFormatGroepen = 0x5E1B7360;     // containers with group files
  static constexpr uint32_t kFormatHuidig = 0x5E1B7600;      // containers with match files

  // The kinship settings are kept in 1..62; below 1 means the default 3.
  static int32_t ClampVerwantschap(int32_t value);

  // A text field as a string (up to its NUL), and set from one. SetTekst
  // refuses (false, field unchanged) a text that leaves no room for the NUL.
  static std::string Tekst(const std::array<char, 256>& field);
  [[nodiscard]] static bool SetTekst(std::array<char, 256>& field, const std::string& text);

  // A folder field (materialFolder, pathVariable1..4) as the path on disk,
  // whether it holds plain Windows-1252 (every tree written before), the
  // stored form of a path Windows-1252 cannot hold (platform/stored_path.h)
  // or the unmarked UTF-8 some earlier versions wrote.
  static std::string Pad(const std::array<char, 256>& field);
  // Stores a path on disk in the form Pad reads back, a trailing "/" kept
  // after it. False, field unchanged, when no form holds the path or its
  // form does not fit: a marked form is never stored cut off.
  [[nodiscard]] static bool SetPad(std::array<char, 256>& field, const std::string& pad);

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("formatWord", 0, r.formatWord);
    f("lastPersonId", 4, r.lastPersonId);
    f("reserved8", 8, r.reserved8);
    f("treeGuid", 24, r.treeGuid);
    f("reserved40", 40, r.reserved40);
    f("kinshipDegree", 136, r.kinshipDegree);
    f("kinshipGenerations", 140, r.kinshipGenerations);
    f("reservedText144", 144, r.reservedText144);
    f("pathVariable1", 396, r.pathVariable1);
    f("reservedText652", 652, r.reservedText652);
    f("reserved908", 908, r.reserved908);
    f("referencePersonId", 912, r.referencePersonId);
    f("programVersion", 916, r.programVersion);
    f("nextPersonNumber", 920, r.nextPersonNumber);
    f("materialFolder", 924, r.materialFolder);
    f("personCount", 1180, r.personCount);
    f("changed", 1184, r.changed);
    f("pathVariable2", 1188, r.pathVariable2);
    f("pathVariable3", 1444, r.pathVariable3);
    f("pathVariable4", 1700, r.pathVariable4);
  }
};

static_assert(sizeof(StamboomHeader) == StamboomHeader::kSize);
static_assert(std::is_standard_layout_v<StamboomHeader>);
static_assert(offsetof(StamboomHeader, formatWord) == 0);
static_assert(offsetof(StamboomHeader, lastPersonId) == 4);
static_assert(offsetof(StamboomHeader, reserved8) == 8);
static_assert(offsetof(StamboomHeader, treeGuid) == 24);
static_assert(offsetof(StamboomHeader, reserved40) == 40);
static_assert(offsetof(StamboomHeader, kinshipDegree) == 136);
static_assert(offsetof(StamboomHeader, kinshipGenerations) == 140);
static_assert(offsetof(StamboomHeader, reservedText144) == 144);
static_assert(offsetof(StamboomHeader, pathVariable1) == 396);
static_assert(offsetof(StamboomHeader, reservedText652) == 652);
static_assert(offsetof(StamboomHeader, reserved908) == 908);
static_assert(offsetof(StamboomHeader, referencePersonId) == 912);
static_assert(offsetof(StamboomHeader, programVersion) == 916);
static_assert(offsetof(StamboomHeader, nextPersonNumber) == 920);
static_assert(offsetof(StamboomHeader, materialFolder) == 924);
static_assert(offsetof(StamboomHeader, personCount) == 1180);
static_assert(offsetof(StamboomHeader, changed) == 1184);
static_assert(offsetof(StamboomHeader, pathVariable2) == 1188);
static_assert(offsetof(StamboomHeader, pathVariable3) == 1444);
static_assert(offsetof(StamboomHeader, pathVariable4) == 1700);

// What a format word says about a file (the opening classifies by it).
enum class FormatSoort {
  kOudeMap,        // header file of an older tree of separate files
  kVersie2,        // below the container words and not an old tree: refused
  kZonderGroepen,  // container before group files existed
  kZonderMatches,  // container before match files existed
  kHuidig,         // current container
  kNieuwer,        // made by a newer program: refused
};
FormatSoort ClassifyFormatWord(uint32_t word);

// The version of the program that wrote the tree file at pad: the header's
// programVersion of a file that starts with a container's format word, else
// the version word of the first file of an older tree of separate files.
// The status Geen when the file is missing or shorter than its header.
HrdVersion LeesStamboomVersie(const std::string& pad);

// A new identity for a tree: 16 random bytes as a version-4 GUID. Throws an
// Exception when the system gives no random bytes.
std::array<uint8_t, 16> NieuweGuid();
