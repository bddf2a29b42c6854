// The paths one report run may touch. Templates come from outside (add-on
// packages bring them), so every open, create, copy and folder creation of a
// run asks here first, with the path as the template made it: it is compared
// in its canonical spelling (absolute, normal, symbolic links resolved as far
// as the path exists), so that neither ".." nor a link leads out of a root.
// Paths are native (UTF-8 on this platform). One object per run.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class RapportZandbak {
 public:
  RapportZandbak() = default;
  ~RapportZandbak();
  RapportZandbak(const RapportZandbak&) = delete;
  RapportZandbak& operator=(const RapportZandbak&) = delete;

  // Absolute, normal, links resolved for the part that exists and dangling
  // links followed; no trailing separator. Empty for an empty path or a
  // chain of too many links.
  static std::string Canoniek(const std::string& pad);
  // Whether pad lies in map or is map itself (both canonical).
  static bool LigtIn(const std::string& map, const std::string& pad);

  // Roots. A write root may also be read: a run reads its own output back.
  void VoegSchrijfMap(const std::string& map);
  void VoegLeesMap(const std::string& map);
  void VoegLeesBestand(const std::string& bestand);
  // Folders no agreement may open for writing: the program's own folders
  // and the tree's.
  void VoegVerbodenMap(const std::string& map);

  // True when pad may be written, created, copied onto or made as a folder;
  // its canonical spelling in canon.
  bool MagSchrijven(const std::string& pad, std::string* canon = nullptr) const;
  bool MagLezen(const std::string& pad, std::string* canon = nullptr) const;
  // In or above a forbidden folder: no agreed folder may lie there.
  bool IsVerboden(const std::string& map) const;

  const std::vector<std::string>& SchrijfMappen() const { return schrijf_; }

  // The folder map (as the run spells it) held open, for writing by name
  // into it: looked up once per run, walked down from the write root that
  // holds it folder by folder, made where missing when maken, and never
  // through a link. A folder moved or swapped for a link afterwards is not
  // followed: the writes stay in the folder that was checked. -1 when map
  // lies under no write root or cannot be reached or made.
  int SchrijfMap(const std::string& map, bool maken);
  // The kept folder of an earlier SchrijfMap, or -1.
  int BewaardeMap(const std::string& map) const;
  // Whether SchrijfMap made the folder fd itself: all it holds is then the
  // run's own.
  bool IsNieuweMap(int fd) const;

 private:
  struct BewaardeMapInfo {
    std::string map;
    int fd = -1;
    bool nieuw = false;
  };
  std::vector<BewaardeMapInfo> mappen_;
  std::vector<std::string> schrijf_;
  std::vector<std::string> lees_;
  std::vector<std::string> lees_bestanden_;
  std::vector<std::string> verboden_;
};

// Folders outside the report output folder that the user allowed a template
// to write into, remembered for good per template and folder in the registry
// beside the remembered answers of numbered questions. Main thread only.
namespace rapport_mappen {

// The question, translated.
std::string Vraag(const std::string& sjabloon, const std::string& map);
bool IsAfgesproken(const std::string& sjabloon, const std::string& map);
// Records that the template may write into the folder (the report wizard
// does so for the folder the user chose in it).
void ZetAfgesproken(const std::string& sjabloon, const std::string& map);
// An agreement, asked through vraag when there is none yet; a yes is
// remembered, a no is not.
bool VraagAfspraak(const std::string& sjabloon, const std::string& map,
                   const std::function<bool(const std::string&)>& vraag);

}  // namespace rapport_mappen
