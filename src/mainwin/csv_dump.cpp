#include "mainwin/csv_dump.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/exception.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/record_codec.h"

namespace fs = std::filesystem;

namespace {

class Regel {
 public:
  explicit Regel(std::span<const uint8_t> rec) : rec_(rec) {}
  Regel& I32(size_t o) {
    const uint32_t w = U32(o);
    return Getal(static_cast<int64_t>(static_cast<int32_t>(w)));
  }
  Regel& U16(size_t o) { return Getal(rec_[o] | (rec_[o + 1] << 8)); }
  Regel& S16(size_t o) {
    return Getal(static_cast<int16_t>(static_cast<uint16_t>(rec_[o] | (rec_[o + 1] << 8))));
  }
  Regel& S8(size_t o) { return Getal(static_cast<int8_t>(rec_[o])); }
  Regel& U8(size_t o) { return Getal(rec_[o]); }
  // Bits van..tot (inclusive) of the byte or little-endian word at o.
  Regel& Bits8(size_t o, int van, int tot) { return Getal(Veld(rec_[o], van, tot)); }
  Regel& Bits16(size_t o, int van, int tot) {
    return Getal(Veld(static_cast<uint32_t>(rec_[o] | (rec_[o + 1] << 8)), van, tot));
  }
  std::string Klaar() {
    tekst_ += "\r\n";
    return std::move(tekst_);
  }

 private:
  uint32_t U32(size_t o) const {
    return static_cast<uint32_t>(rec_[o]) | (static_cast<uint32_t>(rec_[o + 1]) << 8) |
           (static_cast<uint32_t>(rec_[o + 2]) << 16) | (static_cast<uint32_t>(rec_[o + 3]) << 24);
  }
  static uint32_t Veld(uint32_t w, int van, int tot) {
    return (w >> van) & ((1u << (tot - van + 1)) - 1u);
  }
  Regel& Getal(int64_t v) {
    if (!tekst_.empty()) tekst_ += ',';
    tekst_ += std::to_string(v);
    return *this;
  }
  std::span<const uint8_t> rec_;
  std::string tekst_;
};

bool SchrijfVia(const std::string& pad, const std::string& inhoud) {
  const std::string tijdelijk = pad + ".tmp";
  {
    std::ofstream uit(tijdelijk, std::ios::binary | std::ios::trunc);
    if (!uit) return false;
    uit.write(inhoud.data(), static_cast<std::streamsize>(inhoud.size()));
    uit.close();
    if (!uit) {
      std::error_code ec;
      fs::remove(tijdelijk, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tijdelijk, pad, ec);
  if (ec) {
    fs::remove(tijdelijk, ec);
    return false;
  }
  return true;
}

// Every live slot of a record file, line by line, read in large blocks.
template <class F>
std::string PerSlot(DataFile& file, F&& regel) {
  std::string inhoud;
  file.ForEachLive([&](uint32_t, std::span<const uint8_t> rec) { inhoud += regel(rec); });
  return inhoud;
}

}  // namespace

std::string CsvRelatieRegel(std::span<const uint8_t> rec) {
  Regel r(rec);
  r.I32(8).I32(0).I32(4).U16(12).Bits16(14, 0, 1).Bits16(14, 2, 2).Bits16(14, 3, 15);
  for (size_t o = 16; o <= 68; o += 4) r.I32(o);
  return r.Klaar();
}

std::string CsvKoppelingRegel(std::span<const uint8_t> rec) {
  Regel r(rec);
  r.I32(8).I32(0).I32(4).S16(12).I32(16).I32(20).I32(24);
  return r.Klaar();
}

std::string CsvPersoonRegel(std::span<const uint8_t> rec) {
  Regel r(rec);
  for (size_t o = 0; o <= 16; o += 4) r.I32(o);
  r.S8(20).S8(21).I32(24).I32(28).U8(32);
  for (size_t byte = 33; byte <= 35; ++byte) {
    for (int bit = 0; bit < 8; ++bit) r.Bits8(byte, bit, bit);
  }
  r.Bits8(36, 0, 0).Bits8(36, 4, 7).I32(40).Bits8(36, 1, 1).Bits8(36, 2, 2).I32(44);
  for (size_t o = 48; o <= 64; o += 4) r.I32(o);
  r.S8(68).I32(72);
  for (size_t o = 76; o <= 140; o += 4) r.I32(o);
  return r.Klaar();
}

std::vector<std::string> SchrijfCsvDump(Stamboom& boom) {
  std::vector<std::string> fouten;
  const std::string basis = boom.Folder() + boom.Naam();
  const auto schrijf = [&](const std::string& achter, const std::string& inhoud) {
    const std::string pad = basis + achter;
    if (!SchrijfVia(pad, inhoud)) {
      fouten.push_back("Kan het bestand " + platform::PathToProgramText(pad) + " niet schrijven.");
    }
  };
  schrijf("_relaties.csv", PerSlot(boom.Records(Stamboom::kHuwelijk), CsvRelatieRegel));
  std::string koppelingen;
  for (const Koppeling& k : boom.koppelingen) {
    const auto bytes = record_codec::Encode(k);
    koppelingen += CsvKoppelingRegel(bytes);
  }
  schrijf("_koppelingen.csv", koppelingen);
  schrijf("_personen.csv", PerSlot(boom.Records(Stamboom::kPersoon), CsvPersoonRegel));
  return fouten;
}
