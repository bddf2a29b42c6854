// The block list behaves as one vector, also across block splits, blocks
// that empty and blocks filled elsewhere: a random walk of inserts and
// erases against std::vector.
#include "model/blok_lijst.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

void VerwachtGelijk(const BlokLijst<int>& l, const std::vector<int>& v) {
  ASSERT_EQ(l.size(), v.size());
  EXPECT_EQ(l.ToVector(), v);
  std::vector<int> gelopen(l.begin(), l.end());
  EXPECT_EQ(gelopen, v);
  for (size_t i = 0; i < v.size(); i += 97) EXPECT_EQ(l[i], v[i]) << i;
  if (!v.empty()) {
    EXPECT_EQ(l[v.size() - 1], v.back());
  }
}

TEST(BlokLijst, FollowsAVectorThroughInsertsAndErases) {
  std::mt19937 gen(20261213);
  BlokLijst<int> l;
  std::vector<int> v;
  // Grow past several splits, mostly at one spot so that one block fills.
  for (int n = 0; n < 9000; ++n) {
    const size_t i = gen() % 4 == 0 ? gen() % (v.size() + 1) : v.size() / 3;
    l.insert(i, n);
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), n);
  }
  VerwachtGelijk(l, v);
  // Empty the front blocks completely, then mix.
  for (int n = 0; n < 3000; ++n) {
    l.erase(0);
    v.erase(v.begin());
  }
  VerwachtGelijk(l, v);
  for (int n = 0; n < 6000 && !v.empty(); ++n) {
    const size_t i = gen() % v.size();
    if (gen() % 3 == 0) {
      l.insert(i, -n);
      v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), -n);
    } else {
      l.erase(i);
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  VerwachtGelijk(l, v);
  l.Assign(v);
  VerwachtGelijk(l, v);
  for (int n = 0; n < 2500; ++n) {
    l.push_back(n);
    v.push_back(n);
  }
  VerwachtGelijk(l, v);
  // Blocks filled elsewhere, of every size a block may have, some empty;
  // then the walk goes on over them.
  std::vector<std::vector<int>> blokken;
  for (const size_t grootte : {size_t{1}, size_t{0}, BlokLijst<int>::kBlok, size_t{7},
                               2 * BlokLijst<int>::kBlok, size_t{0}, size_t{300}}) {
    std::vector<int>& blok = blokken.emplace_back();
    for (size_t i = 0; i < grootte; ++i) blok.push_back(static_cast<int>(100000 + v.size() + i));
    v.insert(v.end(), blok.begin(), blok.end());
  }
  l.AppendBlokken(std::move(blokken));
  VerwachtGelijk(l, v);
  for (int n = 0; n < 6000 && !v.empty(); ++n) {
    const size_t i = gen() % (v.size() + 1);
    if (gen() % 2 == 0) {
      l.insert(i, 7 * n);
      v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), 7 * n);
    } else if (i < v.size()) {
      l.erase(i);
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  VerwachtGelijk(l, v);
  l.clear();
  VerwachtGelijk(l, {});
  EXPECT_TRUE(l.begin() == l.end());
}

}  // namespace
