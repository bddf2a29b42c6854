#include "model/record_indexes.h"

#include <utility>

#include "app/sorteren.h"
#include "model/feit_tekst.h"

namespace {

using record_indexes::Cmp;

// The quicksort's callbacks over an array of T, ordered by CompareKey.
template <class T>
int SorteerVergelijk(void*, int i, int j, void* data) {
  const T* a = static_cast<const T*>(data);
  if constexpr (std::is_same_v<T, Koppeling>) {
    return CompareKoppeling(a[i], a[j]);
  } else {
    return CompareKey(a[i], a[j]);
  }
}

template <class T>
void Wissel(void*, int i, int j, void* data) {
  T* a = static_cast<T*>(data);
  std::swap(a[i], a[j]);
}

template <class T>
bool Sorteer(int first, int count, T* array) {
  QuickSort(first, count, &SorteerVergelijk<T>, nullptr, &Wissel<T>, nullptr, array);
  return true;
}

struct GroepContext {
  Stamboom* boom;
  GROEP* groepen;
};

int GroepVergelijk(void* context, int i, int j, void*) {
  auto* g = static_cast<GroepContext*>(context);
  return CompareGroep(*g->boom, g->groepen[i], g->groepen[j]);
}

}  // namespace

bool SortKoppelingIndex(int first, int count, Koppeling* array) {
  return Sorteer(first, count, array);
}
bool SortGeboorteIndex(int first, int count, IndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortHuwelijkIndex(int first, int count, HuwelijkIndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortOverlijdenIndex(int first, int count, IndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortFeitIndex(int first, int count, IndexEntry* array) { return Sorteer(first, count, array); }
bool SortMateriaalIndex(int first, int count, IndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortGroepIndex(int first, int count, IndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortConditieIndex(int first, int count, IndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortMatchIndex(int first, int count, MatchIndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortValueAddIndex(int first, int count, ValueAddIndexEntry* array) {
  return Sorteer(first, count, array);
}

void SortGroepen(Stamboom& boom, std::vector<GROEP>& groepen) {
  GroepContext context{&boom, groepen.data()};
  QuickSort(0, static_cast<int>(groepen.size()), &GroepVergelijk, &context, &Wissel<GROEP>, nullptr,
            groepen.data());
}
