/*
 * Converts the header's text and folder fields to and from strings, sorts format words into kinds,
 * makes tree identities and reads the program version from a tree file. SetPad and Pad mirror each
 * other, both passing through the stored form of a path.
 */
#include "store/stamboom_header.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "app/exception.h"
#include "platform/endian.h"
#include "platform/file_io.h"
#include "platform/stored_path.h"

// Too low gives the default, not the nearest bound: 0 becomes 3, while 70 becomes 62.
int32_t StamboomHeader::ClampVerwantschap(int32_t value) {
  if (value < 1) return 3;
  if (value > 62) return 62;
  return value;
}

std::string StamboomHeader::Tekst(const std::array<char, 256>& field) {
  const void* nul = std::memchr(field.data(), 0, field.size());
  // A field without a NUL is taken whole, so the read never passes its 256 bytes.
  const size_t n =
      nul ? static_cast<size_t>(static_cast<const char*>(nul) - field.data()) : field.size();
  return std::string(field.data(), n);
}

bool StamboomHeader::SetTekst(std::array<char, 256>& field, const std::string& text) {
  return platform::StoreWhole(field, text);
}

std::string StamboomHeader::Pad(const std::array<char, 256>& field) {
  return platform::StoredTextToPath(Tekst(field));
}

bool StamboomHeader::SetPad(std::array<char, 256>& field, const std::string& pad) {
  // The separator stays outside the marks, so that a folder reads as one
  // with its separator whichever form it has.
  std::string map = pad;
  // Noted before the loop strips it: "/a/b//" is converted as "/a/b" and stored with one "/" after
  // it.
  const bool scheiding = !map.empty() && map.back() == '/';
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  std::optional<std::string> opslag = platform::PathToStoredText(map);
  if (!opslag) return false;
  if (scheiding && map != "/") *opslag += '/';
  return SetTekst(field, *opslag);
}

FormatSoort ClassifyFormatWord(uint32_t word) {
  // Tested first, because these words also lie below kFormatContainer and would otherwise count as
  // kVersie2, as 0x5E1B7345 between the two ranges does.
  if (word >= StamboomHeader::kFormatOudeMapVan && word <= StamboomHeader::kFormatOudeMapTot)
    return FormatSoort::kOudeMap;
  if (word < StamboomHeader::kFormatContainer) return FormatSoort::kVersie2;
  if (word < StamboomHeader::kFormatGroepen) return FormatSoort::kZonderGroepen;
  if (word < StamboomHeader::kFormatHuidig) return FormatSoort::kZonderMatches;
  if (word == StamboomHeader::kFormatHuidig) return FormatSoort::kHuidig;
  return FormatSoort::kNieuwer;
}

std::array<uint8_t, 16> NieuweGuid() {
  std::array<uint8_t, 16> guid{};
  size_t got = 0;
  while (got < guid.size()) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal; got marks where
    // the next call goes on.
    const ssize_t n = getrandom(guid.data() + got, guid.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Exception("Kan geen unieke code voor de stamboom maken");
    got += static_cast<size_t>(n);
  }
  guid[6] = static_cast<uint8_t>((guid[6] & 0x0F) | 0x40);  // version 4
  guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);  // variant 1
  return guid;
}

HrdVersion LeesStamboomVersie(const std::string& pad) {
  // The first file of an older tree: a record file header of 20 bytes, a
  // record length and its first record, with the version at its end.
  constexpr size_t kOudKop = 20 + 4 + 820;
  // The version is the last word of that part: bytes 840 to 843 of 844.
  constexpr size_t kOudVersie = 20 + 4 + 816;

  uint32_t nummer = 0;
  platform::RawFile f;
  if (f.Open(pad, platform::FileMode::Read)) {
    uint8_t woord[4];
    if (f.ReadAt(0, woord, 4) == 4) {
      // The old-tree header words count here too, so such a header file is read by the same layout
      // as a container.
      const bool container = platform::GetLe32(woord) >= StamboomHeader::kFormatOudeMapVan;
      const size_t lengte = container ? StamboomHeader::kSize : kOudKop;
      const size_t plaats = container ? offsetof(StamboomHeader, programVersion) : kOudVersie;
      std::vector<uint8_t> kop(lengte);
      if (f.ReadAt(0, kop.data(), lengte) == static_cast<int64_t>(lengte)) {
        nummer = platform::GetLe32(kop.data() + plaats);
      }
    }
    f.Close();
  }
  return HrdVersion(nummer);
}
