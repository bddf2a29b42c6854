// The kinship lines of Relation against a brute-force enumeration of pairs
// of ascent paths that meet only in their common ancestor, written here
// from the tree's own parent arrays, on random small trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "kin_boom.h"
#include "kinship/relation.h"

namespace {

// One kinship line: the ancestor numbers of the common ancestor as seen from either person. The
// default comparison covers all five fields, so a wrong certainty or ancestor fails as well.
struct Lijn {
  uint64_t ka, kb;
  bool vol;
  uint32_t zekerheid, voorouder;
  bool operator==(const Lijn&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Lijn& l) {
  return os << "(" << l.ka << "," << l.kb << (l.vol ? ",vol" : "") << ",z" << l.zekerheid << ",v"
            << l.voorouder << ")";
}

// A random tree kept twice: in the Stamboom and in plain arrays.
struct RandomBoom {
  kin::Boom boom;
  // Keyed by child. Both parents are always entered together, so a person missing from vader is a
  // founder and is missing from moeder too.
  std::map<uint32_t, uint32_t> vader, moeder, zVader, zMoeder;
  std::map<uint32_t, int> generatie;
  std::vector<uint32_t> laatste;  // the last generation

  // Each generation's children get parents from small pools of the two
  // generations before, so that half siblings, cousins, double cousins and
  // persons descending twice from one couple marry. zonderInteelt: only
  // parents without a common ancestor.
  RandomBoom(uint32_t seed, int generaties, int breedte, bool zonderInteelt) {
    std::mt19937 rnd(seed);
    std::vector<std::vector<uint32_t>> mannen(1), vrouwen(1);
    for (int i = 0; i < breedte; ++i) {
      mannen[0].push_back(Nieuw(kMan, 0));
      vrouwen[0].push_back(Nieuw(kVrouw, 0));
    }
    for (int g = 1; g < generaties; ++g) {
      mannen.emplace_back();
      vrouwen.emplace_back();
      for (int i = 0; i < 2 * breedte; ++i) {
        const auto kies = [&](std::vector<std::vector<uint32_t>>& uit) {
          // One choice in four reaches back two generations. The test on g comes first, so
          // generation 1 never looks before the founders.
          const int van = g >= 2 && rnd() % 4 == 0 ? g - 2 : g - 1;
          return uit[van][rnd() % uit[van].size()];
        };
        uint32_t v = kies(mannen), m = kies(vrouwen);
        if (zonderInteelt) {
          bool gevonden = false;
          for (int poging = 0; poging < 50 && !gevonden; ++poging) {
            v = kies(mannen), m = kies(vrouwen);
            gevonden = Vreemd(v, m);
          }
          // After 50 failed tries the child is left out, so a generation can be smaller than 2 *
          // breedte.
          if (!gevonden) continue;
        }
        const uint8_t sex = rnd() % 2 == 0 ? kMan : kVrouw;
        const uint32_t k = Nieuw(sex, g);
        // One link in five draws a quality from 0 to 3; the others keep 0. The same value goes
        // into the tree and into the arrays.
        const uint32_t zv = rnd() % 5 == 0 ? rnd() % 4 : 0;
        const uint32_t zm = rnd() % 5 == 0 ? rnd() % 4 : 0;
        boom.Ouder(k, v, kBiologisch, static_cast<int32_t>(zv));
        boom.Ouder(k, m, kBiologisch, static_cast<int32_t>(zm));
        vader[k] = v, moeder[k] = m, zVader[k] = zv, zMoeder[k] = zm;
        // Links that never count: an adoptive father and a parent of
        // unknown sex.
        if (rnd() % 6 == 0) boom.Ouder(k, kies(mannen), kAdoptie);
        if (rnd() % 8 == 0) {
          // Made without Nieuw, so this person is in none of the arrays and is never drawn for a
          // pair.
          const uint32_t x = boom.Persoon(kGeslachtOnbekend);
          boom.Ouder(k, x);
        }
        (sex == kMan ? mannen : vrouwen).back().push_back(k);
        if (g == generaties - 1) laatste.push_back(k);
      }
      // A generation of one sex only would leave an empty pool, and the choice takes a remainder
      // by the pool's size. The previous pool is used again instead.
      if (mannen.back().empty()) mannen.back() = mannen[g - 1];
      if (vrouwen.back().empty()) vrouwen.back() = vrouwen[g - 1];
    }
  }

  uint32_t Nieuw(uint8_t sex, int g) {
    const uint32_t id = boom.Persoon(sex);
    generatie[id] = g;
    return id;
  }

  // The set includes the person itself, so Vreemd also refuses a parent and its own child. Persons
  // met before are skipped, which keeps repeated ancestors from being climbed twice.
  std::set<uint32_t> Voorouders(uint32_t p) const {
    std::set<uint32_t> uit;
    std::vector<uint32_t> rij{p};
    while (!rij.empty()) {
      const uint32_t x = rij.back();
      rij.pop_back();
      if (!uit.insert(x).second) continue;
      if (auto it = vader.find(x); it != vader.end()) rij.push_back(it->second);
      if (auto it = moeder.find(x); it != moeder.end()) rij.push_back(it->second);
    }
    return uit;
  }
  bool Vreemd(uint32_t a, uint32_t b) const {
    const auto x = Voorouders(a), y = Voorouders(b);
    return std::none_of(x.begin(), x.end(), [&](uint32_t i) { return y.contains(i); });
  }

  struct Pad {
    uint64_t K;
    std::vector<uint32_t> knopen;
    uint32_t zekerheid;
  };
  // The list grows while it is walked, shortest paths first. The limit counts persons, the start
  // included: 1 gives only the path to the person itself, 2 adds the parents as numbers 2 and 3.
  std::vector<Pad> Paden(uint32_t p, int limiet) const {
    std::vector<Pad> uit{{1, {p}, 0}};
    for (size_t i = 0; i < uit.size(); ++i) {
      // A copy and not a reference, because push_back below can move the elements.
      const Pad pad = uit[i];
      if (static_cast<int>(pad.knopen.size()) >= limiet) continue;
      const uint32_t x = pad.knopen.back();
      if (auto it = vader.find(x); it != vader.end()) {
        Pad n = pad;
        n.K = 2 * pad.K, n.knopen.push_back(it->second);
        // The highest value along the path is kept, so one doubtful link marks everything above
        // it.
        n.zekerheid = std::max(pad.zekerheid, zVader.at(x));
        uit.push_back(n);
      }
      if (auto it = moeder.find(x); it != moeder.end()) {
        Pad n = pad;
        n.K = 2 * pad.K + 1, n.knopen.push_back(it->second);
        n.zekerheid = std::max(pad.zekerheid, zMoeder.at(x));
        uit.push_back(n);
      }
    }
    return uit;
  }

  // Every pair of paths that meet only at their ends; nearest: the pair of
  // the smallest degree (then K_B, then K_A) and its partner pair.
  std::vector<Lijn> Orakel(uint32_t a, uint32_t b, int limiet, bool nearest, double& som) const {
    std::vector<Lijn> lijnen;
    som = 0;
    // A person with itself is one line (1,1) with sum 1, whatever the limit.
    if (a == b) {
      som = 1;
      return {{1, 1, false, 0, a}};
    }
    std::set<std::pair<uint64_t, uint64_t>> sleutels;
    for (const Pad& pa : Paden(a, limiet)) {
      for (const Pad& pb : Paden(b, limiet)) {
        if (pa.knopen.back() != pb.knopen.back()) continue;
        // The shared end is left out on both sides; any other person in both paths rejects the
        // pair. Full siblings thus keep (2,2) and (3,3), while (4,4) fails because both paths run
        // through the father.
        std::set<uint32_t> sa(pa.knopen.begin(), pa.knopen.end() - 1);
        bool los = true;
        for (size_t i = 0; i + 1 < pb.knopen.size(); ++i) los &= !sa.contains(pb.knopen[i]);
        if (!los) continue;
        lijnen.push_back(
            {pa.K, pb.K, false, std::max(pa.zekerheid, pb.zekerheid), pa.knopen.back()});
        sleutels.insert({pa.K, pb.K});
      }
    }
    // Needs the complete set of keys, hence a second pass. With (2,2) and (3,3) both present, the
    // mother's line (3,3) is the one marked full.
    for (Lijn& l : lijnen) l.vol = l.ka % 2 == 1 && sleutels.contains({l.ka - 1, l.kb - 1});
    const auto graad = [](const Lijn& l) { return std::bit_width(l.ka) + std::bit_width(l.kb); };
    if (nearest && !lijnen.empty()) {
      const Lijn eerste = *std::min_element(lijnen.begin(), lijnen.end(), [&](auto& x, auto& y) {
        return std::tuple(graad(x), x.kb, x.ka) < std::tuple(graad(y), y.kb, y.ka);
      });
      std::vector<Lijn> twee{eerste};
      for (const Lijn& l : lijnen) {
        // The partner pair exists only when both numbers are even, so both paths end at a father:
        // (2,2) takes (3,3) along. The nearest mode therefore gives at most two lines.
        if (eerste.ka % 2 == 0 && eerste.kb % 2 == 0 && l.ka == eerste.ka + 1 &&
            l.kb == eerste.kb + 1) {
          twee.push_back(l);
        }
      }
      lijnen = twee;
    }
    // The degree counts the persons of both paths, so 2 minus the degree is minus the number of
    // links. Siblings have degree 4 per line, 0.25 each and 0.5 together.
    for (const Lijn& l : lijnen) som += std::ldexp(1.0, 2 - static_cast<int>(graad(l)));
    std::sort(lijnen.begin(), lijnen.end(), [](const Lijn& x, const Lijn& y) {
      return std::pair(x.ka, x.kb) < std::pair(y.ka, y.kb);
    });
    return lijnen;
  }

  // The coefficient of relationship by the kinship-coefficient recursion.
  double Phi(uint32_t a, uint32_t b, std::map<std::pair<uint32_t, uint32_t>, double>& memo) const {
    if (a == 0 || b == 0) return 0;
    if (a == b) {
      const auto v = vader.find(a), m = moeder.find(a);
      // m is used without a check because both parents are recorded together. A founder gives 0.5.
      return 0.5 * (1 + (v == vader.end() ? 0 : Phi(v->second, m->second, memo)));
    }
    // The recursion must climb from the younger person: the older one cannot descend from the
    // younger, and parents are always of an earlier generation, so it ends.
    if (generatie.at(a) < generatie.at(b)) std::swap(a, b);
    if (auto it = memo.find({a, b}); it != memo.end()) return it->second;
    const auto v = vader.find(a), m = moeder.find(a);
    const double r =
        v == vader.end() ? 0 : 0.5 * (Phi(v->second, b, memo) + Phi(m->second, b, memo));
    memo[{a, b}] = r;
    return r;
  }
};

std::vector<Lijn> Lijnen(const Relation& r) {
  std::vector<Lijn> uit;
  for (size_t i = 0; i < r.Count(); ++i) {
    uit.push_back({r[i].K_A, r[i].K_B, r[i].full != 0, r[i].certainty, r[i].voorouder});
  }
  // The same order as in Orakel, so the comparison does not depend on the order in which Relation
  // finds its lines.
  std::sort(uit.begin(), uit.end(), [](const Lijn& x, const Lijn& y) {
    return std::pair(x.ka, x.kb) < std::pair(y.ka, y.kb);
  });
  return uit;
}

TEST(RelationOrakel, LinesAndConsanguinityEqualTheBruteForceInBothModesAndAtEveryLimit) {
  int metLijnen = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    RandomBoom t(seed, 5, 3, false);
    std::mt19937 rnd(seed * 77);
    std::vector<uint32_t> ids;
    for (const auto& [id, g] : t.generatie) ids.push_back(id);
    for (int paar = 0; paar < 25; ++paar) {
      // One time in three the person comes from the whole tree, which brings in ancestors with
      // their descendants and persons paired with themselves.
      const uint32_t a =
          rnd() % 3 == 0 ? ids[rnd() % ids.size()] : t.laatste[rnd() % t.laatste.size()];
      const uint32_t b =
          rnd() % 3 == 0 ? ids[rnd() % ids.size()] : t.laatste[rnd() % t.laatste.size()];
      // Five generations give paths of at most five persons, so 1 and 2 cut the search off while 6
      // and 16 do not.
      for (const int limiet : {1, 2, 6, 16}) {
        for (const bool nearest : {false, true}) {
          SCOPED_TRACE(testing::Message() << "seed " << seed << " " << a << "-" << b << " limiet "
                                          << limiet << (nearest ? " nearest" : ""));
          double som = 0;
          const auto verwacht = t.Orakel(a, b, limiet, nearest, som);
          const Relation r(&t.boom.S(), a, b, limiet, nearest);
          EXPECT_TRUE(r.Volledig());
          EXPECT_EQ(Lijnen(r), verwacht);
          EXPECT_NEAR(r.Bloedverwantschap(), som, 1e-12);
          // Only the mode with all lines can add to this count, as the nearest mode stops at two.
          metLijnen += verwacht.size() > 2 ? 1 : 0;
        }
      }
    }
  }
  // The trees do collapse: many pairs are related more than twice.
  EXPECT_GT(metLijnen, 50);
}

TEST(RelationOrakel, WithoutInbreedingTheConsanguinityIsTheCoefficientOfRelationship) {
  for (uint32_t seed = 11; seed <= 14; ++seed) {
    RandomBoom t(seed, 5, 4, true);
    // New for each tree, because the key holds only ids and these can mean other persons in the
    // next tree.
    std::map<std::pair<uint32_t, uint32_t>, double> memo;
    for (size_t i = 0; i < t.laatste.size(); ++i) {
      for (size_t j = i + 1; j < t.laatste.size(); ++j) {
        const uint32_t a = t.laatste[i], b = t.laatste[j];
        const Relation r(&t.boom.S(), a, b, 16, false);
        // Twice the kinship coefficient: for full siblings Phi gives 0.25, and the two lines of
        // Relation add up to 0.5.
        EXPECT_NEAR(r.Bloedverwantschap(), 2 * t.Phi(a, b, memo), 1e-12) << a << "-" << b;
      }
    }
  }
}

}  // namespace
