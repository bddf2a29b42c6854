// File repair of an open tree, in place: every record file is packed and its
// index rebuilt from the packed records, sorted and saved; persons and
// relations that occur more than once are resolved; every link is made
// valid (a link of an unknown kind or to a person that does not exist goes,
// a link without its mirror gets it back when its other half is known, else
// it goes too); the text pools are packed. The thorough mode
// also drops records of persons that no longer exist, repairs the stored
// paths of material and removes texts that nothing uses. Everything a step
// changes is on disk when the step ends; the caller saves the container.
//
// The steps (bestandsherstel.cpp the run and persons;
// bestandsherstel_koppelingen.cpp the links; bestandsherstel_tabellen.cpp the
// table steps; bestandsherstel_materiaal.cpp the material paths;
// bestandsherstel_teksten.cpp the texts) log what they do. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/index_array.h"

class Stamboom;
class Voortgang;
struct Koppeling;
struct PackedFile;

class BestandsherstelStappen {
 public:
  // The pools the text step cleans, in its order.
  static constexpr size_t kAantalTekstPools = 25;

  // bestand is the gauge of the current file; totaal the gauge of the whole
  // run, whose Gestopt is the stop button (checked between steps). Both are
  // borrowed, as is the tree.
  BestandsherstelStappen(Stamboom& boom, bool grondig, Voortgang& bestand, Voortgang& totaal);
  virtual ~BestandsherstelStappen() = default;
  BestandsherstelStappen(const BestandsherstelStappen&) = delete;
  BestandsherstelStappen& operator=(const BestandsherstelStappen&) = delete;

  // The whole repair. An Exception of a step ends the run with a message to
  // the user; the steps done stay done. True when every step ran.
  [[nodiscard]] bool Run();

  // The steps, in the order Run takes them.
  void RepairPersonen();
  void RepairGeboorten();
  void RepairOverlijden();
  void RepairHuwelijken();
  void RepairGroepen();
  void RepairCondities();
  void RepairKoppelingen();
  void RepairFeiten();
  // Also used alone, after a backup with its material was put back.
  void RepairMateriaal();
  void RepairMatch();
  void RepairValueAdd();
  void RepairTeksten();

  // Whether link i of the tree's list may stay as it is: its kind is known
  // and both its persons exist.
  bool CheckKoppeling(size_t i) const;
  // The links the link step removed and the mirrors it put back.
  size_t KoppelingenVerwijderd() const { return koppelingenWeg_; }
  size_t SpiegelsHersteld() const { return spiegelsErbij_; }
  // The path, relative to basis, of the first entry named naam (case
  // ignored) below basis + map, sub-folders first; empty when none.
  static std::string ZoekBestand(const std::string& basis, const std::string& map,
                                 const std::string& naam);
  static std::string StripBackslashes(const std::string& pad);

  // The used text ids of each cleaned pool, ascending without duplicates.
  void VerzamelGebruikteTeksten();
  const std::vector<uint32_t>& GebruikteTeksten(size_t pool) const { return gebruikt_.at(pool); }
  bool IsGebruikt(size_t pool, uint32_t id) const;

  int RunGauge() const { return runGauge_; }

 protected:
  // Obtains the room for a rebuilt index of n entries; false when there is
  // none (the step then leaves its index empty). A seam for tests.
  [[nodiscard]] virtual bool ReserveerIndex(const char* woord, size_t n);

 private:
  struct TabelStap;
  // The table-step pattern over one record file and its index.
  template <class Rec, class Entry>
  void Tabel(const TabelStap& stap, IndexArray<Entry>& doel,
             const std::function<bool(Rec&)>& laatVallen,
             const std::function<Entry(const Rec&, uint32_t)>& maakEntry, uint32_t Rec::*recordNr,
             bool (*sorteer)(int, int, Entry*));
  void RepairTekstBestand(size_t pool);
  // The material record's path repaired in thorough mode; true when its
  // path id changed.
  [[nodiscard]] bool RepairMateriaalPad(uint32_t& padId);
  // A write of the repair that failed ends it: throws "Kan bestand <alias>
  // niet schrijven", and the one edit of the repair is not made.
  static void Geschreven(bool gelukt, const std::string& alias);
  bool Bestaat(uint32_t persoonId) const;
  bool KoppelingGeldig(const Koppeling& k) const;
  // Of two halves of a link that lack their mirror and differ in their
  // relation id or sub-kind, whether this one is the sound one: its
  // relation is one the tree holds (none for the witnesses of a birth or
  // death) and its sub-kind one its kind knows.
  bool HalfHerstelbaar(const Koppeling& k) const;
  void VolgendeStap();
  // Tells the user what the link step changed, when it changed anything.
  void MeldKoppelingen() const;

  Stamboom& boom_;
  bool grondig_;
  Voortgang& bestand_;
  Voortgang& totaal_;
  bool running_ = false;
  int runGauge_ = 0;
  std::array<std::vector<uint32_t>, kAantalTekstPools> gebruikt_;
  // Tables whose index could not be rebuilt: their records are missing from
  // the used texts, so the pools they feed are not cleaned.
  std::vector<size_t> mislukteTabellen_;
  size_t koppelingenWeg_ = 0;
  size_t spiegelsErbij_ = 0;
};

// What a cheap look at the link list of a tree just loaded finds wrong (links
// of an unknown kind or to persons that do not exist, links out of their
// order, links without their mirror), as a text for the user; empty when
// nothing is. One pass over the list. bestand: the index file the list was
// read from, while the list holds just what it holds; the pass then reads
// the file, not the list's view of it, whose pages cost a fault each.
std::string KoppelingSchade(const Stamboom& boom, const std::string& bestand = {});
