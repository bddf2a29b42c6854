/*
 * Sorts whole index arrays, warms the memory for a person's lookups, and keeps key tables while
 * many lookups are made. The sorts share templates that QuickSort calls with positions, the array
 * travelling along as data; groups have their own comparison because it needs the tree.
 * Vooruitlezen works in steps 0, 1, 2 and beyond, each building on what the one before asked for.
 * OpzoekTabellen builds the tables in its constructor and drops them in its destructor.
 */
#include "model/record_indexes.h"

#include <utility>

#include "app/sorteren.h"
#include "model/feit_tekst.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_opslag.h"
#include "model/vooruitlezen.h"
#include "records/codes.h"

namespace {

using record_indexes::Cmp;

// The quicksort's callbacks over an array of T, ordered by CompareKey.
template <class T>
int SorteerVergelijk(void*, int i, int j, void* data) {
  const T* a = static_cast<const T*>(data);
  // Links have their own five-field order, defined in the header; the other entry types are
  // ordered by CompareKey.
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

// The comparison reads the groups from here while Wissel swaps them through data, so both must
// point at the same array.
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

// ---- reading ahead (model/vooruitlezen.h) ----

void Vooruitlezen(Stamboom& boom, uint32_t persoonId, int stap, bool eigen) {
  // Links of a person beyond this are not read ahead: a rare person with
  // many relatives waits for some of them.
  constexpr int kMaxKoppelingen = 16;
  const auto sleutel = [](const IndexEntry& e) { return e.key; };
  const auto persoonA = [](const Koppeling& k) { return k.personA; };
  // Without a key table the place is guessed by even spread: for keys 1 to 1001 in 1001 entries,
  // key 501 gives 500 * 1000 / 1000 = place 500. GokPlek reads the first and last entry, so the
  // index must not be empty.
  const auto gok = [](const auto& index, uint32_t s, auto sleutelVan) {
    if (!index.SleutelVooruit(s) && !index.empty())
      __builtin_prefetch(
          &index[record_indexes::GokPlek(index.begin(), index.size(), s, sleutelVan)]);
  };
  // Does the real search, and so reads memory at once; only the entry found is prefetched. For a
  // missing key that is the insertion point, which merely wastes a prefetch.
  const auto eerste = [&](const auto& index, auto sleutelVan) {
    const auto it = record_indexes::EersteVan(index, persoonId, sleutelVan);
    if (it != index.end()) __builtin_prefetch(&*it);
  };
  // Here the key must match, since the entry found for an absent person belongs to another one.
  // Only the person's first record in the index is read ahead.
  const auto record = [&](const IndexArray<IndexEntry>& index, size_t slot) {
    const auto it = record_indexes::EersteVan(index, persoonId, sleutel);
    if (it != index.end() && it->key == persoonId) boom.Records(slot).Vooruit(it->recordNr);
  };
  const Personen& personen = boom.Personen();
  switch (stap) {
    case 0:
      gok(boom.koppelingen, persoonId, persoonA);
      if (!eigen) return;
      personen.Vooruit(persoonId, false);
      gok(boom.geboorteIndex, persoonId, sleutel);
      gok(boom.overlijdenIndex, persoonId, sleutel);
      gok(boom.feitIndex, persoonId, sleutel);
      return;
    case 1:
      eerste(boom.koppelingen, persoonA);
      if (!eigen) return;
      personen.Vooruit(persoonId, true);
      eerste(boom.geboorteIndex, sleutel);
      eerste(boom.overlijdenIndex, sleutel);
      eerste(boom.feitIndex, sleutel);
      return;
    case 2: {
      int n = 0;
      for (const Koppeling& k : relaties::KoppelingenVan(boom.koppelingen, persoonId)) {
        if (++n > kMaxKoppelingen) break;
        personen.Vooruit(k.personB, false);
      }
      if (!eigen) return;
      record(boom.geboorteIndex, Stamboom::kGeboorte);
      record(boom.overlijdenIndex, Stamboom::kOverlijden);
      record(boom.feitIndex, Stamboom::kFeit);
      return;
    }
    default: {
      const relaties::KoppelingRun koppelingen =
          relaties::KoppelingenVan(boom.koppelingen, persoonId);
      int n = 0;
      int partners = 0;
      int kinderen = 0;
      // The totals must be known before the second loop can choose: by the counts alone, one
      // partner and three children bring in only the children. Both loops stop after the same 16
      // links, so a second partner at place 17 is not counted.
      for (const Koppeling& k : koppelingen) {
        if (++n > kMaxKoppelingen) break;
        partners += k.kind == kPartner ? 1 : 0;
        kinderen += k.kind == kKind ? 1 : 0;
      }
      n = 0;
      for (const Koppeling& k : koppelingen) {
        if (++n > kMaxKoppelingen) break;
        if ((k.kind == kPartner && partners > 1) || (k.kind == kKind && kinderen > 1) ||
            (eigen && k.kind > kGetuigeBegrafenis))
          personen.Vooruit(k.personB, true);
      }
      return;
    }
  }
}

OpzoekTabellen::OpzoekTabellen(Stamboom& boom) : boom_(boom) {
  // Only the opening sort reads the indexes on another thread.
  boom.Personen().WachtOpSortering();
  const auto sleutel = [](const IndexEntry& e) { return e.key; };
  // Each table must use the same key that the searches pass to EersteVan, which takes the table's
  // answer without comparing keys: personA for links, relationId for the relation index.
  boom.koppelingen.MaakSleutelTabel([](const Koppeling& k) { return k.personA; });
  boom.geboorteIndex.MaakSleutelTabel(sleutel);
  boom.overlijdenIndex.MaakSleutelTabel(sleutel);
  boom.feitIndex.MaakSleutelTabel(sleutel);
  boom.materiaalIndex.MaakSleutelTabel(sleutel);
  boom.huwelijkIndex.MaakSleutelTabel([](const HuwelijkIndexEntry& e) { return e.relationId; });
  boom.Personen().OnthoudFilter();
}

// Each table made in the constructor must be dropped here; searches then fall back on
// EersteMetSleutel.
OpzoekTabellen::~OpzoekTabellen() {
  boom_.koppelingen.VergeetSleutelTabel();
  boom_.geboorteIndex.VergeetSleutelTabel();
  boom_.overlijdenIndex.VergeetSleutelTabel();
  boom_.feitIndex.VergeetSleutelTabel();
  boom_.materiaalIndex.VergeetSleutelTabel();
  boom_.huwelijkIndex.VergeetSleutelTabel();
  boom_.Personen().VergeetFilter();
}
