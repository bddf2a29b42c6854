// The open family tree. One object holds everything of one tree on disk:
// where its files lie, its ten record files, ten index files and 26 text
// pools, the in-memory arrays of the index files, the group list and a copy
// of the header record. Every other part of the program reaches records
// through it. Creating a tree is stamboom_create.cpp, packing and unpacking
// the container stamboom_container.cpp, the change state
// stamboom_wijzigingen.cpp. Main thread only; the report thread reads it
// while its modal dialog keeps the user from changing it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "groups/koppel_lijst.h"
#include "model/index_entries.h"
#include "model/koppeling.h"
#include "model/persoon_rec.h"
#include "model/text_pools.h"
#include "store/data_file.h"
#include "store/index_file.h"
#include "store/stamboom_header.h"
#include "store/stamboom_tables.h"
#include "store/txt_file.h"

class Voortgang;

class Stamboom {
 public:
  // Record file slots.
  enum RecordSlot : size_t {
    kPersoon, kGeboorte, kHuwelijk, kOverlijden, kFeit, kMateriaal, kGroep, kConditie,
    kMatch, kValueAdd, kAantalRecordBestanden
  };
  // Index file slots.
  enum IndexSlot : size_t {
    kKoppelingIdx, kGeboorteIdx, kHuwelijkIdx, kOverlijdenIdx, kFeitIdx, kMateriaalIdx,
    kGroepIdx, kConditieIdx, kMatchIdx, kValueAddIdx, kAantalIndexBestanden
  };

  // gauge (may be null) is stepped by long operations; direct chooses
  // whether record files and pools work on their disk files or on memory
  // images (the condition file and the condition, match and value-add
  // indexes always work directly).
  Stamboom(Voortgang* gauge, bool direct);
  // Closes the tree first, whatever its state.
  ~Stamboom();
  Stamboom(const Stamboom&) = delete;
  Stamboom& operator=(const Stamboom&) = delete;

  // Makes a new, empty tree on disk as the container folder-of-path + name +
  // ".hrdf" (only the folder and the name without extension of path are
  // used) and removes its work folder again; the tree is not opened. False
  // with an error message for a path too long, false for a failed pack.
  bool Create(const std::string& path, const std::optional<std::string>& materiaalPad);

  // Releases the pools and the group list and marks the tree not open. The
  // rest of a close (header resets, removing the work folder) comes with
  // saving and closing a tree.
  void Close();

  // Change state. Every record file, index file and pool (the annotation
  // pool excepted, whose changes the notes window tracks) carries `dirty`
  // (writes the caller marks as changes) and `realdirty` (every write).
  void SetModified(bool flag);
  bool IsModified() const;
  bool IsAnyTableChanged() const;
  bool IsSaved() const { return saved_; }
  void SetSaved(bool saved) { saved_ = saved; }
  // The labels of everything with unsaved changes, each ending in a blank.
  std::string GetChangedTablesText() const;

  // Switches record files 0-5, 8, 9, index files 0-5 and every pool but the
  // group names between direct and memory mode; returns the previous mode.
  bool SetDirectMode(bool direct, bool flushFirst);
  // Writes the index arrays 0-5 and the memory images to disk; true.
  bool FlushIndexes();

  // Sets auto-completion of the pools whose texts are typed in edit fields:
  // every pool but notes, annotations, categories, group names and URL
  // prefixes (slots 14, 21, 22, 23, 25), which keep theirs.
  void SetAutoComplete(bool on);

  // The given name text of a person: its call name, else its given names;
  // none when it has neither or the pool is not loaded.
  std::optional<std::string> GetVoornaam(const PERSOON_REC& persoon) const;

  // Paths. D ends in "/"; the base path B is werkmap + "/" + N.
  const std::string& Folder() const { return folder_; }
  const std::string& Werkmap() const { return werkmap_; }
  const std::string& Naam() const { return naam_; }
  const std::string& Extensie() const { return extensie_; }
  const std::string& BasisPad() const { return basisPad_; }
  // B + suffix + ".hlf".
  std::string TabelPad(const std::string& suffix) const;
  // D + "_0x5E1B7350_" + N, trimmed of blanks at both ends.
  static std::string WerkmapVan(const std::string& folder, const std::string& naam);
  void SetPaden(const std::string& folder, const std::string& naam, const std::string& extensie);
  void SetWerkmap(const std::string& werkmap);

  bool IsOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  bool Direct() const { return direct_; }
  int BestandsKlasse() const { return bestandsKlasse_; }
  void SetBestandsKlasse(int klasse) { bestandsKlasse_ = klasse; }
  Voortgang* Gauge() const { return gauge_; }

  StamboomHeader& Header() { return header_; }
  const StamboomHeader& Header() const { return header_; }
  DataFile& Records(size_t slot) { return *records_.at(slot); }
  const DataFile& Records(size_t slot) const { return *records_.at(slot); }
  IndexFile& Index(size_t slot) { return *indexen_.at(slot); }
  const IndexFile& Index(size_t slot) const { return *indexen_.at(slot); }
  // The pool of a slot (model/text_pools.h), null while no tree is loaded.
  TxtFile* Pool(size_t slot) const { return pools_.at(slot).get(); }
  void SetPool(size_t slot, std::unique_ptr<TxtFile> pool) { pools_.at(slot) = std::move(pool); }
  KoppelLijst& Groepen() { return koppelLijst_; }

  // The in-memory arrays of the index files, in entry order.
  std::vector<Koppeling> koppelingen;
  std::vector<IndexEntry> geboorteIndex;
  std::vector<HuwelijkIndexEntry> huwelijkIndex;
  std::vector<IndexEntry> overlijdenIndex;
  std::vector<IndexEntry> feitIndex;
  std::vector<IndexEntry> materiaalIndex;
  std::vector<IndexEntry> groepIndex;
  std::vector<IndexEntry> conditieIndex;
  std::vector<MatchIndexEntry> matchIndex;
  std::vector<ValueAddIndexEntry> valueAddIndex;
  // The bytes of the array of an index slot, as its file holds them.
  std::vector<uint8_t> IndexBytes(size_t slot) const;

  // Text ids in use, gathered for the text-list maintenance.
  std::set<uint32_t> gebruikteTeksten;
  // Collection number of the next online-match queue entry.
  uint32_t matchCollectie = 1;
  // Set at the end of a successful load; the matching only queues persons
  // while it is set.
  bool onlineMatching = false;
  // Set by the person-list window while it is active.
  bool personenlijstActief = false;

  // Why the last pack or unpack failed, for the message of its caller.
  std::string containerMelding;

  // The number of persons in the person index's visible list, which the
  // header records at every pack. 0 until the person index is attached.
  uint32_t AantalZichtbarePersonen() const;

 private:
  Voortgang* gauge_;
  std::string folder_;
  std::string werkmap_;
  std::string naam_;
  std::string extensie_;
  std::string basisPad_;
  bool direct_;
  int bestandsKlasse_ = 0;
  bool open_ = false;
  std::array<std::unique_ptr<DataFile>, kAantalRecordBestanden> records_;
  std::array<std::unique_ptr<IndexFile>, kAantalIndexBestanden> indexen_;
  std::array<std::unique_ptr<TxtFile>, kAantalPools> pools_;
  StamboomHeader header_;
  KoppelLijst koppelLijst_;
  bool saved_ = false;
};
