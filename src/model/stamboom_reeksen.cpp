// Batch entry points for bulk work that adds or reads records of many
// persons at once (a filtered copy): each does what the single call does
// for every person in turn, with one write or one pass over a table.
#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/exception.h"
#include "app/log.h"
#include "app/vraag.h"
#include "model/personen.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/record_codec.h"

namespace {

// The record that the first entry of each person of ids points at, as the
// single read finds it. Many persons are read in one pass over the index and
// one over the table; a few are looked up.
template <class Rec>
std::vector<std::optional<Rec>> LeesEerste(Stamboom& boom, const IndexArray<IndexEntry>& index,
                                           size_t slot, std::span<const uint32_t> ids) {
  std::vector<std::optional<Rec>> uit(ids.size());
  if (ids.empty()) return uit;
  DataFile& file = boom.Records(slot);
  const uint32_t aantal = file.Count();
  const auto eerste = [&index](uint32_t id) {
    return std::lower_bound(index.begin(), index.end(), id,
                            [](const IndexEntry& e, uint32_t k) { return e.key < k; });
  };
  if (16 * uint64_t{ids.size()} < aantal) {
    std::array<uint8_t, Rec::kSize> bytes{};
    for (size_t i = 0; i < ids.size(); ++i) {
      const auto it = eerste(ids[i]);
      if (it == index.end() || it->key != ids[i] || !file.Read(bytes, it->recordNr)) continue;
      uit[i] = record_codec::Decode<Rec>(bytes, file.alias());
    }
    return uit;
  }
  // Per slot the place that reads it, plus one; 0 for none.
  std::vector<uint32_t> plaatsVan(aantal, 0);
  // An id given twice reads what its first place read: (place, first place).
  std::vector<std::pair<uint32_t, uint32_t>> dubbel;
  // Calls f(entry) for the first entry of each person of the index: the newest.
  const auto perPersoon = [&index](auto&& f) {
    bool vorige = false;
    uint32_t vorigeSleutel = 0;
    for (const IndexEntry& e : index) {
      const bool eerder = vorige && e.key == vorigeSleutel;
      vorige = true;
      vorigeSleutel = e.key;
      if (!eerder) f(e);
    }
  };
  const auto [laagste, hoogste] = std::minmax_element(ids.begin(), ids.end());
  const uint64_t breedte = uint64_t{*hoogste} - *laagste + 1;
  if (breedte <= 4 * uint64_t{ids.size()} + (1u << 20)) {
    // Ids handed out one after another lie close: a table over their range
    // finds the place of each, without a sort.
    std::vector<uint32_t> plaatsVanId(static_cast<size_t>(breedte), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
      uint32_t& plek = plaatsVanId[ids[i] - *laagste];
      if (plek != 0) {
        dubbel.emplace_back(static_cast<uint32_t>(i), plek - 1);
      } else {
        plek = static_cast<uint32_t>(i) + 1;
      }
    }
    perPersoon([&](const IndexEntry& e) {
      if (e.key < *laagste || e.key - *laagste >= breedte || e.recordNr >= aantal) return;
      plaatsVan[e.recordNr] = plaatsVanId[e.key - *laagste];
    });
  } else {
    // The ids in order beside their places, walked along the index.
    std::vector<std::pair<uint32_t, uint32_t>> opId(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) opId[i] = {ids[i], static_cast<uint32_t>(i)};
    std::sort(opId.begin(), opId.end());
    // By place within an id: each reads what the one before it read.
    for (size_t k = 1; k < opId.size(); ++k) {
      if (opId[k].first == opId[k - 1].first)
        dubbel.emplace_back(opId[k].second, opId[k - 1].second);
    }
    size_t j = 0;
    perPersoon([&](const IndexEntry& e) {
      while (j < opId.size() && opId[j].first < e.key) ++j;
      if (j < opId.size() && opId[j].first == e.key && e.recordNr < aantal) {
        plaatsVan[e.recordNr] = opId[j].second + 1;
      }
    });
  }
  file.ForEachLive([&](uint32_t n, std::span<const uint8_t> bytes) {
    if (plaatsVan[n] != 0) uit[plaatsVan[n] - 1] = record_codec::Decode<Rec>(bytes, file.alias());
  });
  for (const auto& [plaats, eerste] : dubbel) uit[plaats] = uit[eerste];
  return uit;
}

}  // namespace

bool Stamboom::AddPersonen(std::vector<PERSOON> personen) {
  if (personen.empty()) return true;
  uint32_t hoogste = Personen().NextId() - 1;
  std::vector<uint32_t> ids;
  ids.reserve(personen.size());
  for (PERSOON& p : personen) {
    if (p.id == 0) p.id = hoogste + 1;
    hoogste = std::max(hoogste, p.id);
    if (Personen().FindPersoon(p.id)) {
      relaties::PersoonToevoegenFout(p.id, "intern nummer is niet uniek.",
                                     "Intern nummer is niet uniek");
      return false;
    }
    ids.push_back(p.id);
  }
  std::sort(ids.begin(), ids.end());
  if (const auto dubbel = std::adjacent_find(ids.begin(), ids.end()); dubbel != ids.end()) {
    relaties::PersoonToevoegenFout(*dubbel, "intern nummer is niet uniek.",
                                   "Intern nummer is niet uniek");
    return false;
  }
  std::vector<uint32_t>().swap(ids);
  DataFile& file = Records(kPersoon);
  // Written in runs through one small buffer: no second copy of them all.
  constexpr size_t kRun = 4096;
  uint32_t eerste = 0;
  size_t geschreven = 0;
  const platform::FileErrorWatch fouten;
  try {
    eerste = file.Count();
    std::vector<uint8_t> bytes;
    bytes.reserve(std::min(kRun, personen.size()) * PERSOON::kSize);
    while (geschreven < personen.size()) {
      const size_t eind = std::min(personen.size(), geschreven + kRun);
      bytes.clear();
      for (size_t i = geschreven; i < eind; ++i) {
        PERSOON& p = personen[i];
        relaties::StempelNieuwePersoon(p);
        p.recordNr = eerste + static_cast<uint32_t>(i);
        const auto b = record_codec::Encode(p);
        bytes.insert(bytes.end(), b.begin(), b.end());
      }
      if (!file.AppendMany(bytes, true)) break;
      geschreven = eind;
    }
  } catch (const Exception&) {
    // logged by the record file
  }
  if (geschreven < personen.size()) {
    // The runs written before stay as deleted slots: no person of them
    // enters the index.
    for (size_t i = 0; i < geschreven; ++i) {
      try {
        // Just appended: the slots are there.
        static_cast<void>(file.Delete(eerste + static_cast<uint32_t>(i), true));
      } catch (const Exception&) {
        break;
      }
    }
    relaties::PersoonNietGeschreven(personen[geschreven].id, fouten);
    return false;
  }
  schrijf_weigering::Voorbij();
  if (bulkToevoegen > 0) {
    for (const PERSOON& p : personen) Personen().AddUnsorted(p);
  } else {
    for (const PERSOON& p : personen) {
      PERSOON_REC rec;
      rec.persoon = p;
      Personen().Insert(rec);
    }
    Personen().ResortPersonen();
  }
  return true;
}

std::vector<std::optional<GEBOORTE>> Stamboom::LeesGeboorten(std::span<const uint32_t> ids) {
  return LeesEerste<GEBOORTE>(*this, geboorteIndex, kGeboorte, ids);
}

std::vector<std::optional<OVERLIJDEN>> Stamboom::LeesOverlijdens(std::span<const uint32_t> ids) {
  return LeesEerste<OVERLIJDEN>(*this, overlijdenIndex, kOverlijden, ids);
}
