#include "model/record_indexes.h"

#include <utility>

#include "app/sorteren.h"
#include "model/feit_tekst.h"

namespace {

template <class T>
int Cmp(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CmpSoort(uint8_t a, uint8_t b) { return Cmp(static_cast<int8_t>(a), static_cast<int8_t>(b)); }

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

// A search key of up to three words; which words count is the search's.
struct Sleutel {
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;
};

template <class T, int (*F)(const Sleutel&, const T&)>
int Zoekvergelijk(void*, const void* key, const void* element) {
  return F(*static_cast<const Sleutel*>(key), *static_cast<const T*>(element));
}

template <class T, int (*F)(const Sleutel&, const T&)>
bool Zoek(const std::vector<T>& lijst, const Sleutel& sleutel, int& index) {
  return BinarySearch(&sleutel, index, lijst.data(), sizeof(T), static_cast<int>(lijst.size()),
                      &Zoekvergelijk<T, F>, nullptr);
}

int OpPersoonA(const Sleutel& s, const Koppeling& k) { return Cmp(s.a, k.personA); }
int OpPersonen(const Sleutel& s, const Koppeling& k) {
  if (int c = Cmp(s.a, k.personA)) return c;
  return Cmp(s.b, k.personB);
}
int OpSleutel(const Sleutel& s, const IndexEntry& e) { return Cmp(s.a, e.key); }
int OpRelatie(const Sleutel& s, const HuwelijkIndexEntry& e) { return Cmp(s.a, e.relationId); }
int OpMatch(const Sleutel& s, const MatchIndexEntry& e) {
  if (int c = Cmp(s.a, e.personId)) return c;
  return CmpSoort(static_cast<uint8_t>(s.b), e.kind);
}
int OpValueAdd(const Sleutel& s, const ValueAddIndexEntry& e) {
  if (int c = Cmp(s.a, e.personId)) return c;
  return CmpSoort(static_cast<uint8_t>(s.b), e.kind);
}
int OpValueAddSoort(const Sleutel& s, const ValueAddIndexEntry& e) {
  if (int c = OpValueAdd(s, e)) return c;
  return CmpSoort(static_cast<uint8_t>(s.c), e.matchKind);
}

int KoppelingVergelijk(void*, const void* key, const void* element) {
  return CompareKoppeling(*static_cast<const Koppeling*>(key),
                          *static_cast<const Koppeling*>(element));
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

int CompareKoppeling(const Koppeling& a, const Koppeling& b) {
  if (int c = Cmp(a.personA, b.personA)) return c;
  if (int c = Cmp(a.personB, b.personB)) return c;
  if (int c = Cmp(a.kind, b.kind)) return c;
  if (int c = Cmp(a.subKind, b.subKind)) return c;
  return Cmp(a.relationId, b.relationId);
}

bool SortKoppelingIndex(int first, int count, Koppeling* array) { return Sorteer(first, count, array); }
bool SortGeboorteIndex(int first, int count, IndexEntry* array) { return Sorteer(first, count, array); }
bool SortHuwelijkIndex(int first, int count, HuwelijkIndexEntry* array) {
  return Sorteer(first, count, array);
}
bool SortOverlijdenIndex(int first, int count, IndexEntry* array) { return Sorteer(first, count, array); }
bool SortFeitIndex(int first, int count, IndexEntry* array) { return Sorteer(first, count, array); }
bool SortMateriaalIndex(int first, int count, IndexEntry* array) { return Sorteer(first, count, array); }
bool SortGroepIndex(int first, int count, IndexEntry* array) { return Sorteer(first, count, array); }
bool SortConditieIndex(int first, int count, IndexEntry* array) { return Sorteer(first, count, array); }
bool SortMatchIndex(int first, int count, MatchIndexEntry* array) { return Sorteer(first, count, array); }
bool SortValueAddIndex(int first, int count, ValueAddIndexEntry* array) {
  return Sorteer(first, count, array);
}

bool ZoekKoppeling(const std::vector<Koppeling>& lijst, uint32_t personA, int& index) {
  return Zoek<Koppeling, OpPersoonA>(lijst, {personA}, index);
}

bool ZoekKoppeling(const std::vector<Koppeling>& lijst, uint32_t personA, uint32_t personB,
                   int& index) {
  return Zoek<Koppeling, OpPersonen>(lijst, {personA, personB}, index);
}

bool ZoekKoppeling(const std::vector<Koppeling>& lijst, const Koppeling& k, int& index) {
  return BinarySearch(&k, index, lijst.data(), sizeof(Koppeling), static_cast<int>(lijst.size()),
                      &KoppelingVergelijk, nullptr);
}

bool ZoekIndexEntry(const std::vector<IndexEntry>& lijst, uint32_t sleutel, int& index) {
  return Zoek<IndexEntry, OpSleutel>(lijst, {sleutel}, index);
}

bool ZoekHuwelijkEntry(const std::vector<HuwelijkIndexEntry>& lijst, uint32_t relatieId,
                       int& index) {
  return Zoek<HuwelijkIndexEntry, OpRelatie>(lijst, {relatieId}, index);
}

bool ZoekMatchEntry(const std::vector<MatchIndexEntry>& lijst, uint32_t persoonId, uint8_t soort,
                    int& index) {
  return Zoek<MatchIndexEntry, OpMatch>(lijst, {persoonId, soort}, index);
}

bool ZoekValueAddEntry(const std::vector<ValueAddIndexEntry>& lijst, uint32_t persoonId,
                       uint8_t soort, int& index) {
  return Zoek<ValueAddIndexEntry, OpValueAdd>(lijst, {persoonId, soort}, index);
}

bool ZoekValueAddEntry(const std::vector<ValueAddIndexEntry>& lijst, uint32_t persoonId,
                       uint8_t soort, uint8_t matchSoort, int& index) {
  return Zoek<ValueAddIndexEntry, OpValueAddSoort>(lijst, {persoonId, soort, matchSoort}, index);
}

void SortGroepen(Stamboom& boom, std::vector<GROEP>& groepen) {
  GroepContext context{&boom, groepen.data()};
  QuickSort(0, static_cast<int>(groepen.size()), &GroepVergelijk, &context, &Wissel<GROEP>, nullptr,
            groepen.data());
}
