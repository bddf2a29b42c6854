// The stored result of the online matching for one person, table _mm.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A fixed 124-byte record of plain fields, zero when value-initialised. The settings word packs
// four values that are read and written through accessors, the count getters add up stored
// counters on demand, and Velden walks the fields with their byte offsets. The asserts below pin
// that layout at compile time.
struct MyHeritageMatch {
  static constexpr size_t kSize = 124;

  uint32_t personId{};
  uint8_t kind{};  // 1 for the results of the online search
  std::array<uint8_t, 3> reserved5{};
  uint32_t requestDate{};            // Datum of the last request
  uint32_t requestTime{};            // packed Tijd, not ms
  uint32_t nextDate{};               // Datum of the earliest next request
  uint32_t nextTime{};               // packed Tijd
  uint32_t urlPrefix{};              // text id _mu
  std::array<char, 33> requestId{};  // NUL-terminated
  // Fills bytes 61-63 explicitly, so that confidence starts at the 4-byte boundary 64 and no
  // hidden padding arises.
  std::array<uint8_t, 3> reserved61{};
  int32_t confidence{};
  int32_t count{};
  int32_t recordPending{};
  int32_t recordConfirmed{};
  int32_t recordRejected{};
  int32_t recordValueAdd{};
  int32_t smartPending{};
  int32_t smartConfirmed{};
  int32_t smartRejected{};
  int32_t smartValueAdd{};
  int32_t allPending{};
  int32_t allConfirmed{};
  int32_t allRejected{};
  int32_t allValueAdd{};
  uint32_t settings{};  // see the accessors

  // The settings word: match type bits 0-1, match status bits 2-4, minimal
  // confidence bits 5-11, bit 12 from the reply, bits 13-31 zero.
  uint32_t MatchType() const { return settings & 0x3u; }
  uint32_t MatchStatus() const { return (settings >> 2) & 0x7u; }
  // Seven bits, so the range is 0-127.
  uint32_t MinConfidence() const { return (settings >> 5) & 0x7Fu; }
  bool ReplyBit() const { return (settings >> 12) & 1u; }
  // Replaces the whole word, so a caller changing one part must pass the other three as they are.
  // Values too large for their bits are cut, not rejected: a minConfidence of 130 is stored as 2.
  void SetSettings(uint32_t type, uint32_t status, uint32_t minConfidence, bool replyBit) {
    // Example: type 2, status 5, minConfidence 80 and the reply bit give 2 + 20 + 2560 + 4096 =
    // 6678; shifting that right by 5 and masking with 0x7F returns 80.
    settings = (type & 0x3u) | ((status & 0x7u) << 2) | ((minConfidence & 0x7Fu) << 5) |
               (replyBit ? 1u << 12 : 0u);
  }

  // The match counts; the "all" counts are not part of GetMatchCount.
  uint32_t GetRecordMatchCount() const {
    // The casts come before the additions, so an overflowing sum wraps as unsigned instead of
    // being undefined signed overflow. The value-add counter is not included.
    return static_cast<uint32_t>(recordPending) + static_cast<uint32_t>(recordConfirmed) +
           static_cast<uint32_t>(recordRejected);
  }
  uint32_t GetSmartMatchCount() const {
    return static_cast<uint32_t>(smartPending) + static_cast<uint32_t>(smartConfirmed) +
           static_cast<uint32_t>(smartRejected);
  }
  uint32_t GetMatchCount() const { return GetRecordMatchCount() + GetSmartMatchCount(); }

  // Self is deduced as const or non-const, so one field list serves both reading and changing a
  // record. The callback gets name, byte offset and a reference, in offset order; reserved bytes
  // are passed too, so the calls cover all 124 bytes. A new or moved field needs its entry here
  // and its assert below.
  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("kind", 4, r.kind);
    f("reserved5", 5, r.reserved5);
    f("requestDate", 8, r.requestDate);
    f("requestTime", 12, r.requestTime);
    f("nextDate", 16, r.nextDate);
    f("nextTime", 20, r.nextTime);
    f("urlPrefix", 24, r.urlPrefix);
    f("requestId", 28, r.requestId);
    f("reserved61", 61, r.reserved61);
    f("confidence", 64, r.confidence);
    f("count", 68, r.count);
    f("recordPending", 72, r.recordPending);
    f("recordConfirmed", 76, r.recordConfirmed);
    f("recordRejected", 80, r.recordRejected);
    f("recordValueAdd", 84, r.recordValueAdd);
    f("smartPending", 88, r.smartPending);
    f("smartConfirmed", 92, r.smartConfirmed);
    f("smartRejected", 96, r.smartRejected);
    f("smartValueAdd", 100, r.smartValueAdd);
    f("allPending", 104, r.allPending);
    f("allConfirmed", 108, r.allConfirmed);
    f("allRejected", 112, r.allRejected);
    f("allValueAdd", 116, r.allValueAdd);
    f("settings", 120, r.settings);
  }
};

static_assert(sizeof(MyHeritageMatch) == MyHeritageMatch::kSize);
// Standard layout is what makes the offsetof checks below well defined.
static_assert(std::is_standard_layout_v<MyHeritageMatch>);
// These check the struct itself, not the offset literals in Velden, so both lists must be kept
// equal by hand.
static_assert(offsetof(MyHeritageMatch, personId) == 0);
static_assert(offsetof(MyHeritageMatch, kind) == 4);
static_assert(offsetof(MyHeritageMatch, reserved5) == 5);
static_assert(offsetof(MyHeritageMatch, requestDate) == 8);
static_assert(offsetof(MyHeritageMatch, requestTime) == 12);
static_assert(offsetof(MyHeritageMatch, nextDate) == 16);
static_assert(offsetof(MyHeritageMatch, nextTime) == 20);
static_assert(offsetof(MyHeritageMatch, urlPrefix) == 24);
static_assert(offsetof(MyHeritageMatch, requestId) == 28);
static_assert(offsetof(MyHeritageMatch, reserved61) == 61);
static_assert(offsetof(MyHeritageMatch, confidence) == 64);
static_assert(offsetof(MyHeritageMatch, count) == 68);
static_assert(offsetof(MyHeritageMatch, recordPending) == 72);
static_assert(offsetof(MyHeritageMatch, recordConfirmed) == 76);
static_assert(offsetof(MyHeritageMatch, recordRejected) == 80);
static_assert(offsetof(MyHeritageMatch, recordValueAdd) == 84);
static_assert(offsetof(MyHeritageMatch, smartPending) == 88);
static_assert(offsetof(MyHeritageMatch, smartConfirmed) == 92);
static_assert(offsetof(MyHeritageMatch, smartRejected) == 96);
static_assert(offsetof(MyHeritageMatch, smartValueAdd) == 100);
static_assert(offsetof(MyHeritageMatch, allPending) == 104);
static_assert(offsetof(MyHeritageMatch, allConfirmed) == 108);
static_assert(offsetof(MyHeritageMatch, allRejected) == 112);
static_assert(offsetof(MyHeritageMatch, allValueAdd) == 116);
// The last field ends at 120 + 4 = 124, which is kSize, so there is no tail padding.
static_assert(offsetof(MyHeritageMatch, settings) == 120);
