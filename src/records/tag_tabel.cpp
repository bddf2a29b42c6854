#include "records/tag_tabel.h"

namespace {

// The binary searches rely on this order; a row added out of place, or a
// name given twice, stops the build here.
constexpr bool GesorteerdEnUniek() {
  for (int i = 1; i < kTagAantal; ++i) {
    if (VergelijkTagNaam(kTagTabel[i - 1].Naam(), kTagTabel[i].Naam()) >= 0) return false;
  }
  return true;
}
static_assert(GesorteerdEnUniek(), "tag names out of order or given twice");
static_assert(kTagTabel[0].Naam().empty() && kTagTabel[0].nummer == 0);

}  // namespace

int16_t TagNummer(std::string_view naam) {
  int index = ZoekTag(naam);
  if (index < 0 && !naam.empty()) index = ZoekTag(naam.substr(0, naam.size() - 1));
  return index < 0 ? 0 : static_cast<int16_t>(kTagTabel[index].nummer);
}
