#include "model/stamboom.h"

#include <filesystem>

#include "model/personen.h"
#include "records/record_codec.h"

Stamboom::Stamboom(Voortgang* gauge, bool direct) : gauge_(gauge), direct_(direct) {
  for (size_t i = 0; i < records_.size(); ++i) {
    records_[i] = std::make_unique<DataFile>(kRecordBestanden[i].altijdDirect || direct);
  }
  for (size_t i = 0; i < indexen_.size(); ++i) {
    indexen_[i] = std::make_unique<IndexFile>(kIndexBestanden[i].altijdDirect || direct);
  }
}

Stamboom::~Stamboom() {
  Close();
  for (auto& i : indexen_) i->Close();
  for (auto& r : records_) r->Close();
}

std::string Stamboom::TabelPad(const std::string& suffix) const {
  return basisPad_ + suffix + kExtensieTabel;
}

std::string Stamboom::WerkmapVan(const std::string& folder, const std::string& naam) {
  const std::string map = folder + "_0x5E1B7350_" + naam;
  const size_t begin = map.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return map.substr(begin, map.find_last_not_of(' ') - begin + 1);
}

void Stamboom::SetPaden(const std::string& folder, const std::string& naam,
                        const std::string& extensie) {
  folder_ = folder;
  naam_ = naam;
  extensie_ = extensie;
}

void Stamboom::SetWerkmap(const std::string& werkmap) {
  werkmap_ = werkmap;
  basisPad_ = werkmap + "/" + naam_;
}

void Stamboom::SetAutoComplete(bool on) {
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    const bool eigen = slot == 14 || slot == kSlotAantekening || slot == 22 ||
                       slot == kSlotGroepnaam || slot == 25;
    if (!eigen && pools_[slot]) pools_[slot]->SetAutoComplete(on);
  }
}

std::optional<std::string> Stamboom::GetVoornaam(const PERSOON_REC& persoon) const {
  const TxtFile* pool = Pool(PoolSlot(kPoolVoornaam));
  if (!pool) return std::nullopt;
  const uint32_t id = persoon.persoon.callName != 0 ? persoon.persoon.callName
                                                    : persoon.persoon.givenNames;
  if (id == 0) return std::nullopt;
  const auto tekst = pool->GetText(id);
  if (!tekst) return std::nullopt;
  return std::string(*tekst);
}

namespace {

template <class E>
std::vector<uint8_t> Bytes(const std::vector<E>& entries) {
  std::vector<uint8_t> uit;
  uit.reserve(entries.size() * E::kSize);
  for (const E& e : entries) {
    const auto b = record_codec::Encode(e);
    uit.insert(uit.end(), b.begin(), b.end());
  }
  return uit;
}

}  // namespace

std::vector<uint8_t> Stamboom::IndexBytes(size_t slot) const {
  switch (slot) {
    case kKoppelingIdx: return Bytes(koppelingen);
    case kGeboorteIdx: return Bytes(geboorteIndex);
    case kHuwelijkIdx: return Bytes(huwelijkIndex);
    case kOverlijdenIdx: return Bytes(overlijdenIndex);
    case kFeitIdx: return Bytes(feitIndex);
    case kMateriaalIdx: return Bytes(materiaalIndex);
    case kGroepIdx: return Bytes(groepIndex);
    case kConditieIdx: return Bytes(conditieIndex);
    case kMatchIdx: return Bytes(matchIndex);
    case kValueAddIdx: return Bytes(valueAddIndex);
    default: return {};
  }
}

uint32_t Stamboom::AantalZichtbarePersonen() const {
  return personen_ ? static_cast<uint32_t>(personen_->Zichtbaar().size()) : 0;
}
