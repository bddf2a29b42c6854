// The group list of a tree: one member list (Koppel) per group that has
// members, kept in the tree's group file (base path + "_gl.hlf"). The file
// has no header: records back to back, each u32 magic 0x06E2B9C2, i32 group
// id, u32 n and n u32 person ids in member order, little-endian. Every
// change of a membership rewrites the whole file at once. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Stamboom;

// The members of one group, in member order (Koppel::ComparePersonen),
// each id once. Beside the list it keeps the same ids sorted by number, so
// that a membership test is a binary search and not a scan.
class Koppel {
 public:
  explicit Koppel(const Stamboom* boom = nullptr, uint32_t groepId = 0)
      : boom_(boom), groepId_(groepId) {}
  uint32_t GroepId() const { return groepId_; }
  const std::vector<uint32_t>& Ids() const { return ids_; }
  // Inserts the id at its place in member order. An id that is there
  // already is moved to its place (its names may have changed since), never
  // added twice. The position of the id.
  size_t Add(uint32_t persoonId);
  // Removes the id when present.
  void Delete(uint32_t persoonId);
  bool Has(uint32_t persoonId) const;
  // Takes ids as the new members in one sort: repeated ids are dropped. The
  // number of repeats dropped.
  size_t Vervang(std::vector<uint32_t> ids);
  // Sorts the members again by their keys as they are now; true when the
  // order changed.
  bool Orden();

  // Member order: surname, name prefix, given names (else call name), birth
  // (else baptism) date, birth time, death (else burial) date, then the id;
  // read from the stored person records, never from filtered copies.
  static bool ComparePersonen(const Stamboom* boom, uint32_t a, uint32_t b);
  // Sorts ids into member order, looking the keys of each person up once.
  static void SorteerPersonen(const Stamboom* boom, std::vector<uint32_t>& ids);

 private:
  friend class KoppelLijst;
  // The ids as the file holds them, repeats dropped (the first kept), before
  // the persons are there to order them. The number of repeats.
  size_t ZetGeladen(std::vector<uint32_t> ids);

  const Stamboom* boom_;
  uint32_t groepId_;
  std::vector<uint32_t> ids_;
  std::vector<uint32_t> opNummer_;  // ids_ sorted by number
};

class KoppelLijst {
 public:
  static constexpr uint32_t kMagic = 0x06E2B9C2;

  KoppelLijst() = default;
  KoppelLijst(const KoppelLijst&) = delete;
  KoppelLijst& operator=(const KoppelLijst&) = delete;

  // The tree whose persons order the member lists.
  void SetStamboom(const Stamboom* boom) { boom_ = boom; }
  const Stamboom* GetStamboom() const { return boom_; }

  void SetFileName(const std::string& path) { path_ = path; }
  const std::string& FileName() const { return path_; }
  // Creates the file empty and read-only when no file of that name exists;
  // false when it exists or cannot be made.
  [[nodiscard]] bool CreateFile(const std::string& path);
  // Appends the member lists of the group file, each list with repeated ids
  // dropped (logged). Throws "Groepbestand niet gevonden" when it cannot be
  // read. A record with another magic word or one that runs past the end of
  // the file ends the reading: the lists before it stay, and Schade() tells
  // the byte where the damage begins.
  void Load();
  // The byte of the group file where the last Load met damage; none when
  // it read the whole file.
  std::optional<size_t> Schade() const { return schade_; }
  // Puts every list in member order by the keys as they are now (after the
  // persons are loaded); the ids of the groups whose order changed.
  std::vector<uint32_t> Orden();
  // Rewrites the whole file (through a side file renamed over it): read-only
  // afterwards, with the archive mark while the list counts as changed.
  // When it cannot be written the file is as it was, and the exception
  // names the file and the system's reason (a list with no file name yet:
  // "Groepbestand niet gevonden").
  void Save();
  // Frees every member list, forgets the file name, clears the changed flag.
  void Clear();
  // Removes the member list of the group, marks the list changed and saves;
  // nothing when the group has none. When the save fails the group keeps
  // its members, the changed flag its old value, and the exception goes on.
  void Delete(uint32_t groepId);
  // Appends a member list (the group must have none yet) and gives it back.
  Koppel& Nieuw(uint32_t groepId);
  // Makes ids the members of the group (in one sort, repeats dropped),
  // marks the list changed and saves. When the save fails the group keeps
  // its old members, the changed flag its old value, and the exception
  // goes on.
  void Vervang(uint32_t groepId, std::vector<uint32_t> ids);
  // The same in memory only, without saving or marking.
  void Zet(uint32_t groepId, std::vector<uint32_t> ids);

  // The member list of the group; the list's own empty one when the group
  // has none (group 0 included), never none.
  const Koppel& Find(uint32_t groepId) const;
  Koppel* FindVoorWijziging(uint32_t groepId);
  bool HasPersoon(uint32_t persoonId, uint32_t groepId) const;
  const std::vector<std::unique_ptr<Koppel>>& Groepen() const { return groepen_; }

  // The file bytes of the list as Save writes them.
  std::vector<uint8_t> Bytes() const;

  // Set when a membership changed since the tree was last saved; the tree
  // reads and clears it with its other change flags.
  bool gewijzigd = false;

 private:
  // Marks the list changed and saves; when that fails, terug puts the
  // change back, the flag gets its old value and the exception goes on.
  void SlaOpOf(const std::function<void()>& terug);

  const Stamboom* boom_ = nullptr;
  std::string path_;
  std::vector<std::unique_ptr<Koppel>> groepen_;
  Koppel leeg_;
  std::optional<size_t> schade_;
  uint64_t herlaadGeneratie_ = 0;  // the edit that reads the list again when put back
};
