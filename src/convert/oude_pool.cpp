/*
 * Reads the texts of the older format from three files that share a base name. The .id file leads
 * from a text id to a slot number, the .ft file holds slots of a fixed size, and the .vt file
 * holds the texts that a slot refers to by offset. hrString loads all three when it is made, and
 * GetText then works from memory.
 */
#include "convert/oude_pool.h"

#include <algorithm>
#include <cstring>

#include "platform/file_io.h"

// A file that cannot be opened, is empty or fails to read gives an empty vector, and a short read
// gives just the bytes that were read, so callers must check sizes.
std::vector<uint8_t> LeesHeelBestand(const std::string& pad) {
  std::vector<uint8_t> bytes;
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Read)) return bytes;
  const int64_t grootte = f.Size();
  if (grootte <= 0) return bytes;
  bytes.resize(static_cast<size_t>(grootte));
  const int64_t gelezen = f.ReadAt(0, bytes.data(), bytes.size());
  bytes.resize(gelezen < 0 ? 0 : static_cast<size_t>(gelezen));
  return bytes;
}

std::optional<std::string> oldTxtFile::ReadText(uint32_t offset) const {
  const uint64_t begin = offset;
  if (begin + 4 > bytes_.size()) return std::nullopt;
  const uint32_t lengte = LeesU32(&bytes_[begin]);
  // 64-bit sums: a length that wraps in 32 bits is past the end too.
  if (lengte == 0 || begin + 4 + uint64_t(lengte) > bytes_.size()) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(&bytes_[begin + 4]), lengte);
}

namespace {

// A record is 12 fixed bytes plus the room for inline text, so kind 1 takes 12 + 32 = 44 bytes.
// Kind 2 falls under the default of 64.
void Soortmaten(int soort, uint32_t& inl, uint32_t& record) {
  switch (soort) {
    case 0:
      inl = 0;
      break;
    case 1:
      inl = 32;
      break;
    case 3:
      inl = 128;
      break;
    default:
      inl = 64;
      break;
  }
  record = 12 + inl;
}
}  // namespace

hrString::hrString(const std::string& pad, int soort) : vt_(LeesHeelBestand(pad + ".vt")) {
  Soortmaten(soort, inline_, recordSize_);
  const auto id = LeesHeelBestand(pad + ".id");
  // The size test keeps id.size() - 16 from wrapping around for a short file.
  for (size_t p = kOudeKop; id.size() >= 16 && p <= id.size() - 16; p += 16) {
    ids_.push_back({LeesU32(&id[p]), LeesU32(&id[p + 4]), LeesU32(&id[p + 12])});
  }
  // The file is kept in id order; a damaged one must still be searchable.
  std::stable_sort(ids_.begin(), ids_.end(),
                   [](const Ingang& a, const Ingang& b) { return a.id < b.id; });
  ft_ = LeesHeelBestand(pad + ".ft");
}

std::optional<std::string> hrString::GetText(uint32_t id, uint32_t* link) const {
  if (link) *link = 0;
  if (id == 0) return std::nullopt;
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), id,
                                   [](const Ingang& e, uint32_t v) { return e.id < v; });
  if (it == ids_.end() || it->id != id) return std::nullopt;
  // Set before the slot is read, so the caller gets the link even when there is no text. An entry
  // that links to itself counts as having none.
  if (link) *link = it->link == id ? 0 : it->link;
  // Each slot has 4 bytes in front of its record; for kind 1 that makes 48, so slot 3 starts 144
  // bytes after the header.
  const uint64_t slot = 4 + uint64_t(recordSize_);
  const uint64_t begin = kOudeKop + uint64_t(it->recordNr) * slot;
  if (begin + slot > ft_.size()) return std::nullopt;
  if (LeesU32(&ft_[begin]) != 0) return std::nullopt;  // deleted slot
  const uint8_t* rec = &ft_[begin + 4];
  const uint32_t offset = LeesU32(rec + 8);
  std::optional<std::string> tekst;
  // Offset 0 means that the text is in the record itself, which kind 0 has no room for. strnlen is
  // used because a text that fills the field has no closing zero.
  if (offset == 0) {
    if (inline_ == 0) return std::nullopt;
    const char* p = reinterpret_cast<const char*>(rec + 12);
    tekst = std::string(p, strnlen(p, inline_));
  } else {
    tekst = vt_.ReadText(offset);
  }
  if (!tekst) return std::nullopt;
  // Trailing spaces and line ends are cut off, and a text with nothing else in it counts as no
  // text.
  const size_t eind = tekst->find_last_not_of(" \r\n");
  if (eind == std::string::npos) return std::nullopt;
  tekst->resize(eind + 1);
  return tekst;
}

int OudePoolSoort(const std::string& code) {
  if (code == "nt" || code == "br" || code == "op") return 0;
  if (code == "cd" || code == "rd" || code == "oz" || code == "uz" || code == "fu" ||
      code == "hh" || code == "os" || code == "ol" || code == "pk" || code == "ti")
    return 1;
  return 2;
}
