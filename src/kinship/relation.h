// How two persons are related: their common ancestors along biological
// parent links, each turned into a kinship line (the ancestor's number seen
// from the proband, K_A, and from the relative, K_B), and the consanguinity,
// the sum of the lines' coefficients.
//
// A line is a pair of ascent paths, one from each person, that meet only in
// the common ancestor. Under pedigree collapse the number of such pairs grows
// with the power of the generations, so the computation walks nearest first,
// leaves out every path that can no longer reach a common ancestor within
// the limit, and stops at fixed bounds with the lines found so far (then
// Volledig() is false and Melding() says so). Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/kin_code.h"

class Relation;
class Stamboom;
class Voortgang;

// The generation of an ancestor number: 0 for 1, 1 for 2-3, 2 for 4-7, ...
int KinGeneratie(uint64_t k);

// Same K_A, K_B and full flag.
bool KinCodeEqual(const KinCode& x, const KinCode& y);
// The order lines are inserted in: a direct ancestor (K, 1) counts as
// (K - 1, 1) when K is odd, as (K, 0) when even, so a father comes right
// before the mother and both before the lines through him.
bool KinCodeLess(const KinCode& x, const KinCode& y);
// The order of a finished result: a woman's line of a full couple follows
// the man's line.
bool KinCodeSortLess(const KinCode& x, const KinCode& y);

// A line of a result, with the person id of its common ancestor.
struct KinLijn : KinCode {
  uint32_t voorouder = 0;
};

// The ancestors of one person with their ancestor numbers. Without the
// all-numbers flag each ancestor keeps the smallest number found first
// (his own ancestors keep the numbers of the path they were reached by);
// with a second list only the ancestors of that list's person are kept.
class AncestorList {
 public:
  AncestorList(Stamboom* boom, uint32_t persoonId, unsigned limiet, bool alleNummers,
               const AncestorList* tweede = nullptr);
  // The walk from one person: a list is filled by one call with K 1 and both
  // certainties 0. Depth-first in the order of the parent rows, on an
  // explicit stack.
  void AddAncestor(uint32_t persoonId, uint64_t K, uint32_t zekerheid, uint32_t linkZekerheid);

  const std::map<uint64_t, uint32_t>& Personen() const { return nummerNaarId_; }
  // The path certainty of a number, 0 when unknown.
  uint32_t Zekerheid(uint64_t K) const;
  // The number of a person, 0 when not in the list.
  uint64_t Nummer(uint32_t persoonId) const;

 private:
  Stamboom* boom_;
  uint32_t persoon_;
  unsigned limiet_;
  bool alleNummers_;
  const AncestorList* tweede_;
  std::map<uint64_t, uint32_t> zekerheden_;
  std::map<uint64_t, uint32_t> nummerNaarId_;
  std::unordered_map<uint32_t, uint64_t> idNaarNummer_;
};

class Relation {
 public:
  // Bounds of one computation: the lines kept, the path steps walked on
  // each side and the pairs of paths compared.
  static constexpr size_t kMaxLijnen = 100000;
  static constexpr size_t kMaxPadStappen = 500000;
  static constexpr uint64_t kMaxParen = 5000000;

  // Computes at once. maxGeneraties counts the person (1 keeps only him) and
  // is held to 1 to 63. nearestOnly: only the line of the smallest degree and
  // its partner line. voortgang, when given, sees the work and may stop it.
  Relation(Stamboom* boom, uint32_t proband, uint32_t verwant, int maxGeneraties, bool nearestOnly,
           Voortgang* voortgang = nullptr);

  size_t Count() const { return lijnen_.size(); }
  // Line i; on a result without lines raises "Geen verwantschap tussen de
  // personen.".
  const KinLijn& operator[](size_t i) const;
  double Bloedverwantschap() const { return bloedverwantschap_; }
  // False when a bound or a stop cut the computation short.
  bool Volledig() const { return volledig_; }
  bool Gestopt() const { return gestopt_; }
  // The notice of a cut result (translated), else empty.
  std::string Melding() const;

  // The name of line index: modus 0 the name, 1 the description, 2 both.
  std::string GetNaam(size_t index, int modus) const;
  std::string GetNaamOmschrijving(size_t index) const { return GetNaam(index, 2); }

  // Inserts a line in KinCodeLess order; an equal line is not added twice.
  void AddLijn(const KinLijn& lijn);

 private:
  friend class RelationBerekening;
  // Empty, for RelationBerekening to fill.
  Relation(Stamboom* boom, uint32_t proband, uint32_t verwant, int maxGeneraties, bool nearestOnly,
           std::nullptr_t);

  Stamboom* boom_;
  uint32_t proband_;
  uint32_t verwant_;
  int limiet_;
  bool nearestOnly_;
  std::vector<KinLijn> lijnen_;
  double bloedverwantschap_ = 0;
  bool volledig_ = true;
  bool gestopt_ = false;
};

// One computation of a Relation in its two stages, for a job that reads the
// tree on the main thread in slices and compares the paths on a worker,
// where the tree is not touched.
class RelationBerekening {
 public:
  RelationBerekening(Stamboom* boom, uint32_t proband, uint32_t verwant, int maxGeneraties,
                     bool nearestOnly);
  ~RelationBerekening();
  RelationBerekening(const RelationBerekening&) = delete;
  RelationBerekening& operator=(const RelationBerekening&) = delete;

  // Main thread: reads the parents of both persons' ancestors within the
  // limit until done (true) or until the time tot has passed (false: the
  // next call goes on).
  bool Lees(std::chrono::steady_clock::time_point tot);
  // Any thread, once Lees is done: finds the lines. stop (may be empty) is
  // asked between pieces of work; voortgang (may be empty) hears the
  // progress in thousandths.
  void Bereken(const std::function<bool()>& stop, const std::function<void(int)>& voortgang);
  // The result, once.
  std::unique_ptr<Relation> Resultaat();

 private:
  friend class Relation;
  void Vul(Relation& relatie);

  Stamboom* boom_;
  uint32_t proband_, verwant_;
  int maxGeneraties_;
  bool nearestOnly_;
  struct Staat;
  std::unique_ptr<Staat> staat_;
};

// The code text of line index (KinCode::GetTekst); on a result without
// lines raises "Geen verwantschap tussen de personen.".
std::string VerwantschapTekst(const Relation& relatie, size_t index, bool metPartner);
