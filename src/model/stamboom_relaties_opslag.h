// Reading and writing the records and index files behind the birth, death,
// relation and link operations. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/record_codec.h"

namespace relaties {

// A new person's entry date and time (unless its origin asks for none) and
// origin, where they are not set.
void StempelNieuwePersoon(PERSOON& p);
// A person that cannot be added: the log line and the message shown.
void PersoonToevoegenFout(uint32_t id, const std::string& logTekst, const std::string& melding);
// A person whose record could not be written: the log line, and the
// message of schrijf_weigering with the first failure the watch saw.
void PersoonNietGeschreven(uint32_t id, const platform::FileErrorWatch& fouten);

// Reads the live record of slot nr; false (rec untouched) beyond the end or
// for a deleted slot.
template <class Rec>
bool LeesRecord(Stamboom& boom, size_t slot, uint32_t nr, Rec& rec) {
  std::array<uint8_t, Rec::kSize> bytes{};
  DataFile& file = boom.Records(slot);
  if (!file.Read(bytes, nr)) return false;
  rec = record_codec::Decode<Rec>(bytes, file.alias());
  return true;
}

template <class Rec>
[[nodiscard]] bool SchrijfRecord(Stamboom& boom, size_t slot, uint32_t nr, const Rec& rec) {
  return boom.Records(slot).Write(record_codec::Encode(rec), nr, true);
}

// Appends the record and gives its record number.
template <class Rec>
[[nodiscard]] bool VoegRecordToe(Stamboom& boom, size_t slot, const Rec& rec, uint32_t& nr) {
  DataFile& file = boom.Records(slot);
  nr = file.Count();
  return file.Append(record_codec::Encode(rec), true);
}

// Appends the records in runs through one small buffer (no copy of them
// all), their numbers following the file's count. A run that fails leaves
// the runs before it as unused slots, as a failed single add leaves its
// slot.
template <class Rec>
[[nodiscard]] bool VoegRecordsToe(DataFile& file, std::span<const Rec> recs) {
  constexpr size_t kRun = 4096;
  std::vector<uint8_t> bytes;
  bytes.reserve(std::min(kRun, recs.size()) * Rec::kSize);
  for (size_t begin = 0; begin < recs.size(); begin += kRun) {
    bytes.clear();
    for (const Rec& r : recs.subspan(begin, std::min(kRun, recs.size() - begin))) {
      const auto b = record_codec::Encode(r);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    if (!file.AppendMany(bytes, true)) return false;
  }
  return true;
}

template <class Rec>
bool GelijkeBytes(const Rec& a, const Rec& b) {
  return record_codec::Encode(a) == record_codec::Encode(b);
}

// The links of one person: the run of the link list that starts at the
// first link with that person A.
struct KoppelingRun {
  IndexArray<Koppeling>::const_iterator begin_;
  IndexArray<Koppeling>::const_iterator end_;
  auto begin() const { return begin_; }
  auto end() const { return end_; }
};

inline KoppelingRun KoppelingenVan(const IndexArray<Koppeling>& lijst, uint32_t persoonId) {
  const auto begin =
      record_indexes::EersteVan(lijst, persoonId, [](const Koppeling& k) { return k.personA; });
  auto end = begin;
  while (end != lijst.end() && end->personA == persoonId) ++end;
  return {begin, end};
}

// The index file of slot takes the change of its array, with the changed
// mark (Stamboom::SlaIndexOp). False when that failed.
[[nodiscard]] bool SlaIndexOp(Stamboom& boom, size_t slot);

}  // namespace relaties
