/*
 * Turns a link list sorted by personA into generation counts and answers lookups from the stored
 * result. Bereken reduces the list to distinct ids plus the offset where the links of each id
 * start, then walks that structure twice, once per link kind. The three member vectors share one
 * index, so they are filled and cleared together. Van finds that index by binary search, which is
 * why ids_ must be ascending.
 */
#include "model/personen_generaties.h"

#include <algorithm>

#include "records/codes.h"

namespace {

constexpr size_t kGeen = static_cast<size_t>(-1);

struct Graaf {
  const std::vector<Koppeling>& links;
  const std::vector<uint32_t>& ids;
  std::vector<size_t> begin;  // first link of ids[i]; begin[n] = links.size()

  size_t Index(uint32_t id) const {
    const auto it = std::lower_bound(ids.begin(), ids.end(), id);
    return it != ids.end() && *it == id ? static_cast<size_t>(it - ids.begin()) : kGeen;
  }
};

// Longest chain along links of one kind from every person, capped at diepte.
// Depth-first with an explicit stack: a link to a person still on the stack
// closes a cycle and counts the full depth.
void Tel(const Graaf& g, int16_t soort, uint32_t diepte, std::vector<uint32_t>& waarde) {
  const size_t n = g.ids.size();
  waarde.assign(n, 0);
  if (diepte == 0) return;
  enum : uint8_t { kWit, kGrijs, kZwart };
  std::vector<uint8_t> kleur(n, kWit);
  struct Stap {
    size_t knoop;
    size_t link;
    uint32_t beste;
  };
  std::vector<Stap> stapel;
  // Adds one generation without passing the cap: with diepte 3, the values 0, 1, 2, 3 become 1, 2,
  // 3, 3.
  auto plus1 = [diepte](uint32_t v) { return v >= diepte ? diepte : v + 1; };

  for (size_t start = 0; start < n; ++start) {
    if (kleur[start] != kWit) continue;
    kleur[start] = kGrijs;
    stapel.push_back({start, g.begin[start], 0});
    while (!stapel.empty()) {
      Stap& top = stapel.back();
      const size_t eind = g.begin[top.knoop + 1];
      while (top.link < eind && g.links[top.link].kind != soort) ++top.link;
      if (top.link < eind) {
        const size_t volgende = g.Index(g.links[top.link].personB);
        // Advance before the push below: push_back may reallocate the stack and leave top
        // dangling, and the scan must later resume at the next link.
        ++top.link;
        if (volgende == kGeen) {
          // A personB that does not occur as personA has no links of its own, so the chain ends
          // there.
          top.beste = std::max(top.beste, plus1(0));
        } else if (kleur[volgende] == kGrijs) {
          top.beste = diepte;
        } else if (kleur[volgende] == kZwart) {
          top.beste = std::max(top.beste, plus1(waarde[volgende]));
        } else {
          kleur[volgende] = kGrijs;
          stapel.push_back({volgende, g.begin[volgende], 0});
        }
        continue;
      }
      const size_t klaar = top.knoop;
      waarde[klaar] = std::min(top.beste, diepte);
      kleur[klaar] = kZwart;
      stapel.pop_back();
      if (!stapel.empty()) {
        stapel.back().beste = std::max(stapel.back().beste, plus1(waarde[klaar]));
      }
    }
  }
}

}  // namespace

void GeneratieTeller::Bereken(const std::vector<Koppeling>& koppelingen, uint32_t diepte) {
  Clear();
  // g refers to ids_ itself, so Tel sees the ids pushed in the loop below.
  Graaf g{koppelingen, ids_, {}};
  for (size_t i = 0; i < koppelingen.size(); ++i) {
    if (i == 0 || koppelingen[i].personA != koppelingen[i - 1].personA) {
      ids_.push_back(koppelingen[i].personA);
      g.begin.push_back(i);
    }
  }
  g.begin.push_back(koppelingen.size());
  Tel(g, kOuder, diepte, voor_);
  Tel(g, kKind, diepte, na_);
}

GeneratieTelling GeneratieTeller::Van(uint32_t persoonId) const {
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), persoonId);
  // A person found gets true even when both counts are 0, as when all its links are of other
  // kinds.
  if (it == ids_.end() || *it != persoonId) return {};
  const size_t i = static_cast<size_t>(it - ids_.begin());
  return {true, voor_[i], na_[i]};
}

void GeneratieTeller::Clear() {
  ids_.clear();
  voor_.clear();
  na_.clear();
}
