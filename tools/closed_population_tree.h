// A closed population for the kinship benchmarks and tests: a few hundred
// founder couples, then generation after generation whose parents are
// couples of the generation before, drawn at random, with no newcomers. The
// pedigree of a person of the last generation collapses again and again:
// each founder is reached through hundreds of paths. Every couple is linked
// as partners; the children have biological parent links. The same seed
// gives the same tree.
//
// Header-only, like synthetic_family_tree.h, whose empty tree it fills.
// Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/koppeling.h"
#include "synthetic_family_tree.h"

namespace synthetic {

class GeslotenPopulatie {
 public:
  // n persons (at least the founders) over the generations.
  GeslotenPopulatie(size_t n, int generaties = 20, size_t stamparen = 300, uint32_t seed = 1)
      : leeg_(0, seed, false), s_(0x9E3779B97F4A7C15ULL ^ seed) {
    Stamboom& b = leeg_.Tree();
    BulkToevoegen bulk(b);
    std::vector<uint32_t> mannen, vrouwen;
    for (size_t i = 0; i < stamparen; ++i) {
      mannen.push_back(Nieuw(kMan));
      vrouwen.push_back(Nieuw(kVrouw));
    }
    const size_t rest = n > 2 * stamparen ? n - 2 * stamparen : 0;
    const size_t perGeneratie = generaties > 1 ? rest / static_cast<size_t>(generaties - 1) : 0;
    for (int g = 1; g < generaties; ++g) {
      // The couples of the generation before, drawn at random.
      Schud(mannen);
      Schud(vrouwen);
      const size_t paren = std::min(mannen.size(), vrouwen.size());
      for (size_t p = 0; p < paren; ++p)
        Link(mannen[p], vrouwen[p], kPartner, static_cast<uint32_t>(++relaties_));
      std::vector<uint32_t> m2, v2;
      const size_t aantal = g == generaties - 1 ? (n > aantal_ ? n - aantal_ : 0) : perGeneratie;
      for (size_t i = 0; i < aantal && paren > 0; ++i) {
        const size_t p = Getal(paren);
        const uint8_t sex = Getal(2) == 0 ? kMan : kVrouw;
        const uint32_t kind = Nieuw(sex);
        Link(kind, mannen[p], kOuder, 0);
        Link(kind, vrouwen[p], kOuder, 0);
        (sex == kMan ? m2 : v2).push_back(kind);
      }
      if (m2.empty() || v2.empty()) break;
      mannen = std::move(m2);
      vrouwen = std::move(v2);
    }
    laatste_ = mannen;
    laatste_.insert(laatste_.end(), vrouwen.begin(), vrouwen.end());
    std::sort(laatste_.begin(), laatste_.end());
    std::vector<Koppeling> lijst = b.koppelingen.ToVector();
    lijst.insert(lijst.end(), links_.begin(), links_.end());
    links_.clear();
    SortKoppelingIndex(0, static_cast<int>(lijst.size()), lijst.data());
    b.koppelingen.Assign(lijst);
    synthetic::Vereist(b.SlaIndexOp(Stamboom::kKoppelingIdx), "SlaIndexOp");
    synthetic::Vereist(bulk.Finish(), "Finish");
  }

  bool IsOpen() const { return leeg_.IsOpen(); }
  Stamboom& Tree() { return leeg_.Tree(); }
  size_t Aantal() const { return aantal_; }
  // The persons of the last generation, in id order.
  const std::vector<uint32_t>& LaatsteGeneratie() const { return laatste_; }

 private:
  uint32_t Nieuw(uint8_t geslacht) {
    PERSOON_REC r;
    r.persoon.id = leeg_.Tree().Personen().NextId();
    r.persoon.sex = geslacht;
    synthetic::Vereist(leeg_.Tree().AddPersoon(r), "AddPersoon");
    ++aantal_;
    return r.persoon.id;
  }
  void Link(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie) {
    Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = soort;
    k.relationId = relatie;
    links_.push_back(k);
    links_.push_back(k.Spiegel());
  }
  size_t Getal(size_t n) {
    s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<size_t>((s_ >> 33) % n);
  }
  void Schud(std::vector<uint32_t>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Getal(i)]);
  }

  FamilieBoom leeg_;
  uint64_t s_;
  size_t aantal_ = 0;
  uint32_t relaties_ = 0;
  std::vector<Koppeling> links_;
  std::vector<uint32_t> laatste_;
};

}  // namespace synthetic
