// Reading the ordered record of file steps (platform::StartFileRecord):
// what a power cut keeps of a rename that puts a file in place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io_observer.h"

namespace file_record {

inline std::string Schoon(const std::string& pad) {
  std::string s = std::filesystem::path(pad).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

inline std::string MapVan(const std::string& pad) {
  return Schoon(std::filesystem::path(Schoon(pad)).parent_path());
}

inline std::string Beschrijf(const platform::FileRecordEntry& e) {
  static const char* kNamen[] = {"write", "flush", "folder flush", "sync", "rename", "remove"};
  return std::string(kNamen[static_cast<int>(e.step)]) + " " + e.path +
         (e.to.empty() ? "" : " -> " + e.to);
}

// Every rename over doel in the record: the renamed file was flushed after
// its last write, the folder of doel is flushed after the rename, and no
// file is removed in between. The faults found, empty when sound.
inline std::vector<std::string> ControleerCommits(
    const std::vector<platform::FileRecordEntry>& r, const std::string& doel) {
  using platform::FileStep;
  std::vector<std::string> fouten;
  int gevonden = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i].step != FileStep::Rename || Schoon(r[i].to) != Schoon(doel)) continue;
    ++gevonden;
    const std::string van = Schoon(r[i].path);
    bool geflusht = false;
    for (size_t j = i; j-- > 0;) {
      if (Schoon(r[j].path) != van) continue;
      if (r[j].step == FileStep::Flush) geflusht = true;
      if (r[j].step == FileStep::Flush || r[j].step == FileStep::Write) break;
    }
    if (!geflusht) fouten.push_back(van + " renamed without a flush after its last write");
    bool mapGeflusht = false;
    bool verwijderd = false;
    for (size_t j = i + 1; j < r.size() && !mapGeflusht; ++j) {
      if (r[j].step == FileStep::Remove && !verwijderd) {
        verwijderd = true;
        fouten.push_back("before the folder of " + doel + " was flushed: " + Beschrijf(r[j]));
      }
      mapGeflusht = (r[j].step == FileStep::FolderFlush && Schoon(r[j].path) == MapVan(doel)) ||
                    r[j].step == FileStep::SyncAll;
    }
    if (!mapGeflusht) fouten.push_back("the folder of " + doel + " is not flushed after its rename");
  }
  if (gevonden == 0) fouten.push_back("no rename over " + doel);
  return fouten;
}

}  // namespace file_record
