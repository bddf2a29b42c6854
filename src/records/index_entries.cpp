/*
 * Three-way key comparisons for the index entries: key fields are compared in order of
 * significance and the first difference decides, while record numbers take no part.
 */
#include "records/index_entries.h"

namespace {

template <class T>
int Cmp(T a, T b) {
  // Compares rather than subtracts, because a difference of unsigned ids wraps: 1 - 2 gives
  // 4294967295, not a negative number.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The one-byte kinds order as signed bytes.
int CmpSoort(uint8_t a, uint8_t b) { return Cmp(static_cast<int8_t>(a), static_cast<int8_t>(b)); }

}  // namespace

int CompareKey(const IndexEntry& a, const IndexEntry& b) { return Cmp(a.key, b.key); }

int CompareKey(const HuwelijkIndexEntry& a, const HuwelijkIndexEntry& b) {
  return Cmp(a.relationId, b.relationId);
}

int CompareKey(const MatchIndexEntry& a, const MatchIndexEntry& b) {
  if (int c = Cmp(a.personId, b.personId)) return c;
  return CmpSoort(a.kind, b.kind);
}

int CompareKey(const ValueAddIndexEntry& a, const ValueAddIndexEntry& b) {
  if (int c = Cmp(a.personId, b.personId)) return c;
  if (int c = CmpSoort(a.kind, b.kind)) return c;
  return CmpSoort(a.matchKind, b.matchKind);
}
