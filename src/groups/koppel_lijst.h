// The group list of a tree: one member list (Koppel) per group, stored
// whole in the tree's group file. This is the part the storage layer needs
// (file name, creating the empty file, the changed flag, lookups); reading
// and writing member lists in the group file come with the groups
// subsystem. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The members of one group, in member order.
class Koppel {
 public:
  explicit Koppel(uint32_t groepId = 0) : groepId_(groepId) {}
  uint32_t GroepId() const { return groepId_; }
  const std::vector<uint32_t>& Ids() const { return ids_; }
  // Adds an id once. Until the person comparator exists the order is the
  // order of the ids.
  void Add(uint32_t persoonId);
  void Delete(uint32_t persoonId);

 private:
  uint32_t groepId_;
  std::vector<uint32_t> ids_;
};

class KoppelLijst {
 public:
  KoppelLijst() = default;
  KoppelLijst(const KoppelLijst&) = delete;
  KoppelLijst& operator=(const KoppelLijst&) = delete;

  void SetFileName(const std::string& path) { path_ = path; }
  const std::string& FileName() const { return path_; }
  // Creates the file empty and read-only when no file of that name exists;
  // false when it exists or cannot be made.
  bool CreateFile(const std::string& path);
  // Reads the group file; throws "Groepbestand niet gevonden" when it cannot
  // be opened.
  void Load();
  // Frees every member list, forgets the file name, clears the changed flag.
  void Clear();
  // The member list of the group; an empty list for an unknown group.
  const Koppel& Find(uint32_t groepId) const;
  bool HasPersoon(uint32_t persoonId, uint32_t groepId) const;
  const std::vector<std::unique_ptr<Koppel>>& Groepen() const { return groepen_; }

  bool gewijzigd = false;

 private:
  std::string path_;
  std::vector<std::unique_ptr<Koppel>> groepen_;
  Koppel leeg_;
};
