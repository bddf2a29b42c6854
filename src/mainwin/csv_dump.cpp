#include "mainwin/csv_dump.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/exception.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/record_codec.h"

namespace fs = std::filesystem;

namespace {

// Appends the fields of one record to a line of text.
class Regel {
 public:
  Regel(std::span<const uint8_t> rec, std::string& uit) : rec_(rec), uit_(uit) {}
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
  void Klaar() { uit_ += "\r\n"; }

 private:
  uint32_t U32(size_t o) const {
    return static_cast<uint32_t>(rec_[o]) | (static_cast<uint32_t>(rec_[o + 1]) << 8) |
           (static_cast<uint32_t>(rec_[o + 2]) << 16) | (static_cast<uint32_t>(rec_[o + 3]) << 24);
  }
  static uint32_t Veld(uint32_t w, int van, int tot) {
    return (w >> van) & ((1u << (tot - van + 1)) - 1u);
  }
  Regel& Getal(int64_t v) {
    // Digits straight into the line: no text per value.
    char buf[24];
    char* p = buf;
    if (!eerste_) *p++ = ',';
    eerste_ = false;
    p = std::to_chars(p, buf + sizeof buf, v).ptr;
    uit_.append(buf, p);
    return *this;
  }
  std::span<const uint8_t> rec_;
  std::string& uit_;
  bool eerste_ = true;
};

void RelatieRegel(std::span<const uint8_t> rec, std::string& uit) {
  Regel r(rec, uit);
  r.I32(8).I32(0).I32(4).U16(12).Bits16(14, 0, 1).Bits16(14, 2, 2).Bits16(14, 3, 15);
  for (size_t o = 16; o <= 68; o += 4) r.I32(o);
  r.Klaar();
}

void KoppelingRegel(std::span<const uint8_t> rec, std::string& uit) {
  Regel r(rec, uit);
  r.I32(8).I32(0).I32(4).S16(12).I32(16).I32(20).I32(24);
  r.Klaar();
}

void PersoonRegel(std::span<const uint8_t> rec, std::string& uit) {
  Regel r(rec, uit);
  for (size_t o = 0; o <= 16; o += 4) r.I32(o);
  r.S8(20).S8(21).I32(24).I32(28).U8(32);
  for (size_t byte = 33; byte <= 35; ++byte) {
    for (int bit = 0; bit < 8; ++bit) r.Bits8(byte, bit, bit);
  }
  r.Bits8(36, 0, 0).Bits8(36, 4, 7).I32(40).Bits8(36, 1, 1).Bits8(36, 2, 2).I32(44);
  for (size_t o = 48; o <= 64; o += 4) r.I32(o);
  r.S8(68).I32(72);
  for (size_t o = 76; o <= 140; o += 4) r.I32(o);
  r.Klaar();
}

// A file written through a side file renamed over the old one at the end,
// its lines gathered in a block of fixed size: the whole text is never
// held at once, so the memory touched stays the same for any tree.
class CsvBestand {
 public:
  static constexpr size_t kBlok = size_t{1} << 18;

  explicit CsvBestand(const std::string& pad)
      : pad_(pad), tijdelijk_(pad + ".tmp"), uit_(tijdelijk_, std::ios::binary | std::ios::trunc) {
    geopend_ = goed_ = static_cast<bool>(uit_);
    blok_.reserve(kBlok + 1024);
  }
  std::string& Blok() { return blok_; }
  // After each line: a full block goes to the file.
  void Verder() {
    if (blok_.size() >= kBlok) Schrijf();
  }
  // Writes the rest and renames; false (and no side file left) on failure.
  bool Klaar() {
    if (!geopend_) return false;
    Schrijf();
    if (goed_) {
      uit_.close();
      goed_ = static_cast<bool>(uit_);
    }
    std::error_code ec;
    if (goed_) {
      fs::rename(tijdelijk_, pad_, ec);
      if (!ec) return true;
    }
    Afbreken();
    return false;
  }
  // Removes the side file; the old file stays as it was.
  void Afbreken() {
    if (!geopend_) return;
    uit_.close();
    std::error_code ec;
    fs::remove(tijdelijk_, ec);
    geopend_ = false;
  }

 private:
  void Schrijf() {
    if (goed_ && !blok_.empty()) {
      uit_.write(blok_.data(), static_cast<std::streamsize>(blok_.size()));
      goed_ = static_cast<bool>(uit_);
    }
    blok_.clear();
  }
  std::string pad_;
  std::string tijdelijk_;
  std::ofstream uit_;
  std::string blok_;
  bool geopend_ = false;
  bool goed_ = false;
};

}  // namespace

std::string CsvRelatieRegel(std::span<const uint8_t> rec) {
  std::string uit;
  RelatieRegel(rec, uit);
  return uit;
}

std::string CsvKoppelingRegel(std::span<const uint8_t> rec) {
  std::string uit;
  KoppelingRegel(rec, uit);
  return uit;
}

std::string CsvPersoonRegel(std::span<const uint8_t> rec) {
  std::string uit;
  PersoonRegel(rec, uit);
  return uit;
}

std::vector<std::string> SchrijfCsvDump(Stamboom& boom) {
  std::vector<std::string> fouten;
  const std::string basis = boom.Folder() + boom.Naam();
  const auto schrijf = [&](const std::string& achter, const auto& vul) {
    const std::string pad = basis + achter;
    CsvBestand bestand(pad);
    try {
      vul(bestand);
    } catch (...) {
      bestand.Afbreken();
      throw;
    }
    if (!bestand.Klaar()) {
      fouten.push_back("Kan het bestand " + platform::PathToMessageText(pad) + " niet schrijven.");
    }
  };
  // Every live slot of a record file, read in large blocks.
  const auto perSlot = [&](size_t tabel, void (*regel)(std::span<const uint8_t>, std::string&)) {
    return [&boom, tabel, regel](CsvBestand& bestand) {
      boom.Records(tabel).ForEachLive([&](uint32_t, std::span<const uint8_t> rec) {
        regel(rec, bestand.Blok());
        bestand.Verder();
      });
    };
  };
  schrijf("_relaties.csv", perSlot(Stamboom::kHuwelijk, RelatieRegel));
  schrijf("_koppelingen.csv", [&](CsvBestand& bestand) {
    for (const Koppeling& k : boom.koppelingen) {
      KoppelingRegel(record_codec::Encode(k), bestand.Blok());
      bestand.Verder();
    }
  });
  schrijf("_personen.csv", perSlot(Stamboom::kPersoon, PersoonRegel));
  return fouten;
}
