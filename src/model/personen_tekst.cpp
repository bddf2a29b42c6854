#include "model/personen_tekst.h"

#include "model/stamboom.h"
#include "records/text_pools.h"

std::optional<std::string_view> PoolTekst(const Stamboom* boom, int poolNummer, uint32_t id,
                                          bool volgLink) {
  if (!boom || id == 0) return std::nullopt;
  const size_t slot = PoolSlot(poolNummer);
  if (slot >= kAantalPools) return std::nullopt;
  const TxtFile* pool = boom->Pool(slot);
  if (!pool) return std::nullopt;
  return pool->GetText(id, nullptr, volgLink);
}

std::string PoolTekstOfLeeg(const Stamboom* boom, int poolNummer, uint32_t id, bool volgLink) {
  const auto t = PoolTekst(boom, poolNummer, id, volgLink);
  return t ? std::string(*t) : std::string();
}

const char* PoolCTekst(const Stamboom* boom, int poolNummer, uint32_t id, bool volgLink,
                       std::deque<std::string>& reserve) {
  if (!boom || id == 0) return nullptr;
  const size_t slot = PoolSlot(poolNummer);
  if (slot >= kAantalPools) return nullptr;
  const TxtFile* pool = boom->Pool(slot);
  if (!pool) return nullptr;
  uint32_t lengte = 0;
  const auto eigen = pool->GetText(id, &lengte, false);
  if (!eigen) return nullptr;
  // A linked text is rare (a sort form set for a text): copy it, since the
  // length of the target's record is not known here.
  if (volgLink) {
    if (const auto doel = pool->GetLinkedText(id, nullptr)) {
      reserve.emplace_back(*doel);
      return reserve.back().c_str();
    }
  }
  // The view ends at the text's NUL when the record holds one.
  if (eigen->size() < lengte) return eigen->data();
  reserve.emplace_back(*eigen);
  return reserve.back().c_str();
}
