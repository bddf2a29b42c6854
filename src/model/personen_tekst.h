// Texts of the open tree's pools by pool number, as the comparators and the
// text functions of the model read them. Main thread only, like the pools.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

class Stamboom;

// The text of id in the pool, or of its link target when volgLink; none for
// id 0, a missing text, an unknown pool or a tree without pools.
std::optional<std::string_view> PoolTekst(const Stamboom* boom, int poolNummer, uint32_t id,
                                          bool volgLink);
// The same as a string; the empty text for none.
std::string PoolTekstOfLeeg(const Stamboom* boom, int poolNummer, uint32_t id, bool volgLink);
// The same as a NUL-terminated pointer for the text comparisons; null for
// none. A text that is not NUL-terminated in its pool is copied into
// reserve, which must outlive the pointer.
const char* PoolCTekst(const Stamboom* boom, int poolNummer, uint32_t id, bool volgLink,
                       std::deque<std::string>& reserve);
// Sign of a text comparison result: -1, 0 or 1.
inline int Teken(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }
