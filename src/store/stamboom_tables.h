// The table files of a family tree: their file-name suffixes, record and
// entry sizes, aliases and the labels of the changed-tables text. A tree
// named N keeps them in its work folder as N + suffix + ".hlf".
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "records/archive.h"
#include "records/conditie.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/groep.h"
#include "records/huwelijk.h"
#include "records/index_entries.h"
#include "records/koppeling.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/overlijden.h"
#include "records/persoon.h"

struct RecordBestandInfo {
  const char* suffix;
  size_t recordSize;
  const char* alias;  // translated when the file is opened
  const char* label;  // word in the changed-tables text
  bool altijdDirect;  // works on its disk file whatever the tree's mode
};

// In slot order.
inline constexpr std::array<RecordBestandInfo, 10> kRecordBestanden = {{
    {"_sp", PERSOON::kSize, "Persoon", "Persoon ", false},
    {"_sr", GEBOORTE::kSize, "Geboorte", "Geboorte ", false},
    {"_sh", HUWELIJK::kSize, "Huwelijk", "Huwelijk ", false},
    {"_so", OVERLIJDEN::kSize, "Overlijden", "Overlijden ", false},
    {"_sf", FEIT::kSize, "Feit", "Feiten ", false},
    {"_ma", ARCHIVE::kSize, "Materiaal", "Materiaal ", false},
    {"_gr", GROEP::kSize, "Groep", "Groep ", false},
    {"_ci", Conditie::kSize, "Conditie", "Conditie ", true},
    {"_mm", MyHeritageMatch::kSize, "MyHeritage Match", "Match ", false},
    {"_mv", MyHeritageValueAdd::kSize, "MyHeritage Value Add", "MatchValue ", false},
}};

struct IndexBestandInfo {
  const char* suffix;
  size_t entrySize;
  const char* aliasWoord;  // the alias is this word (translated) + " index"
  const char* label;
  bool altijdDirect;
};

// In slot order; slot 0 holds the links themselves.
inline constexpr std::array<IndexBestandInfo, 10> kIndexBestanden = {{
    {"_kp", Koppeling::kSize, "Koppelingen", "RelatieIdx ", false},
    {"_xpi", IndexEntry::kSize, "Geboorte", "fileGeboorteIdx ", false},
    {"_xhi", HuwelijkIndexEntry::kSize, "Huwelijk", "fileHuwelijkIdx ", false},
    {"_xoi", IndexEntry::kSize, "Overlijden", "fileOverlijdenIdx ", false},
    {"_xfi", IndexEntry::kSize, "Feit", "fileFeitenIdx ", false},
    {"_xmi", IndexEntry::kSize, "Materiaal", "fileMateriaalIdx ", false},
    {"_gri", IndexEntry::kSize, "Groep", "fileGroepIdx ", false},
    {"_cii", IndexEntry::kSize, "Conditie", "fileConditieIdx ", true},
    {"_mmi", MatchIndexEntry::kSize, "MyHeritage Match", "fileMatchIdx ", true},
    {"_mvi", ValueAddIndexEntry::kSize, "MyHeritage Value Add", "fileMatchValueIdx ", true},
}};

// Suffixes of the other files of a tree: the header file has none.
inline constexpr const char* kSuffixHeader = "";
inline constexpr const char* kSuffixGroeplijst = "_gl";
inline constexpr const char* kSuffixNotities = "_at";
inline constexpr const char* kSuffixBladwijzers = "_tb";
inline constexpr const char* kExtensieTabel = ".hlf";

// The order in which a new tree's text pools are made.
inline constexpr std::array<const char*, 26> kPoolAanmaakVolgorde = {
    "_cd", "_an", "_vv", "_vn", "_pl", "_nt", "_ct", "_aa", "_ti", "_pk", "_ol", "_os", "_hh",
    "_fu", "_uz", "_op", "_oz", "_rd", "_br", "_rl", "_bp", "_ld", "_st", "_gt", "_mt", "_mu"};

// Every suffix a file of a tree can have: the header file, the record and
// index files, the pools, the group list, the notes and the bookmarks.
std::vector<std::string> StamboomSuffixen();
