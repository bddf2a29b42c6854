// One quicksort and one binary search for every in-memory record array of
// the program (index entries, text-pool orders, pair tables, symbols), driven
// entirely by callbacks so that any element type and key can use them.
//
// A compare callback's result counts only in its low 16 bits, read as a
// signed number: negative sorts before, 0 equal, positive after. Callers that
// return differences of large numbers must reduce them to -1, 0 or 1 first.
//
// Main-thread-only, as every caller is; the functions keep no state between
// calls except the counter of NextUniqueId.
#pragma once

#include <cstddef>
#include <cstdint>

// compare(context, i, j, data): element i against element j.
using SortCompare = int (*)(void* context, int i, int j, void* data);
// swap(context, i, j, data): exchanges elements i and j.
using SortSwap = void (*)(void* context, int i, int j, void* data);

// Sorts elements first .. count - 1 in place (count is the end, exclusive).
// Equal elements are never swapped, but their final order is not kept;
// callers that need a fixed order break ties in compare. Callbacks may not
// start another sort from inside.
void QuickSort(int first, int count, SortCompare compare, void* compare_context, SortSwap swap,
               void* swap_context, void* data);

// compare(context, key, element): the key against one element.
using SearchCompare = int (*)(void* context, const void* key, const void* element);

// Searches a sorted array of count elements of element_size bytes. True with
// index = the lowest element equal to the key; false with index = the
// insertion point (the number of elements that sort before the key). A null
// array gives false with index 0.
bool BinarySearch(const void* key, int& index, const void* array, size_t element_size, int count,
                  SearchCompare compare, void* context);

// The next value of a process-wide counter that starts at the current time
// in seconds since 1970, so numbers differ between runs as well.
uint32_t NextUniqueId();
