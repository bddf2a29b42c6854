#include "store/index_journaal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "store/index_file.h"
#include "store/restore_locatie.h"
#include "store/side_files.h"
#include "store/werkmap_vast.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMagie = 0x4A52484Bu;  // "KHRJ"
// A record this large goes to the journal file at once, unflushed, as
// the records of a long edit do: it would wait as a copy in memory.
constexpr size_t kGrootRecord = size_t{1} << 20;
// A checkpoint flushes at most this many table files, and this many
// indexes, one by one.
constexpr size_t kLosseFlushes = 4;
constexpr size_t kKop = 12;
constexpr uint8_t kSplices = 1;
constexpr uint8_t kVastgelegd = 2;
constexpr uint8_t kData = 3;
constexpr uint8_t kDataGeflusht = 4;
constexpr uint8_t kBasisRecord = 5;
constexpr uint8_t kHeel = 6;
constexpr uint8_t kVersieRecord = 7;
// Where the new version of a small file waits for its record: beside it,
// under its name with this and a unique ending, as every file written
// whole waits for its rename.
constexpr const char* kNieuweVersie = ".tmp~";
// A base longer than this is no base of ours.
constexpr uint32_t kMaxBasis = 1024;
// Records of a later build passed over to the base at most.
constexpr int kMaxVreemdVoorBasis = 16;

// Whether this build knows records of the kind.
bool BekendeSoort(uint8_t soort) { return soort >= kSplices && soort <= kVersieRecord; }

// vorig: the checksum of the bytes before p, for a record checked in pieces.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t vorig = 0) {
  static const std::array<uint32_t, 256> tabel = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = vorig ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = tabel[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Put32(std::vector<uint8_t>& uit, uint32_t v) {
  uint8_t b[4];
  platform::PutLe32(b, v);
  uit.insert(uit.end(), b, b + 4);
}

// Appends the head of a record of lengte bytes of payload with checksum crc.
void VoegKopToe(std::vector<uint8_t>& uit, size_t lengte, uint32_t crc) {
  Put32(uit, kMagie);
  Put32(uit, static_cast<uint32_t>(lengte));
  Put32(uit, crc);
}

// Appends the record of payload.
void VoegRecordToe(std::vector<uint8_t>& uit, const std::vector<uint8_t>& payload) {
  VoegKopToe(uit, payload.size(), Crc32(payload.data(), payload.size()));
  uit.insert(uit.end(), payload.begin(), payload.end());
}

std::vector<uint8_t> MaakRecord(const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> record;
  record.reserve(kKop + payload.size());
  VoegRecordToe(record, payload);
  return record;
}

std::string ZijPad(const std::string& pad, uint64_t nummer) {
  return pad + ".nieuw-" + std::to_string(nummer);
}

uint64_t NieuwNummer() {
  static uint64_t vorig = 0;
  const auto nu = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                        std::chrono::nanoseconds(1));
  vorig = std::max(vorig + 1, nu);
  return vorig;
}

// The folder of a file, whose entries a flush makes lasting.
std::string MapVan(const std::string& pad) { return fs::path(pad).parent_path().string(); }

void Verwijder(const std::string& pad) {
  if (!platform::FileExists(pad)) return;
  SetFileAttributesLogged(pad, platform::kAttrNormal);
  DeleteFileLogged(pad);
}

// The mark of a table file changed since its folder was saved.
constexpr uint32_t kGewijzigd = platform::kAttrArchive | platform::kAttrReadOnly;

// Marks each file that carries edits the journal is about to let go of as
// changed, so that a recovery takes its folder up: a mark that a power cut
// can take is no mark. A file that is gone carries nothing, and one in al
// bears the mark on the disk already. False when one could not be marked.
bool MarkeerGewijzigdVast(const std::set<std::string>& paden,
                          const std::set<std::string>& al = {}) {
  bool goed = true;
  for (const std::string& pad : paden) {
    if (al.contains(pad) || !platform::FileExists(pad)) continue;
    if (!SetFileAttributesLogged(pad, kGewijzigd) || !platform::FlushAttributes(pad)) {
      WriteLog("Tabel niet als gewijzigd gemarkeerd: " + pad);
      goed = false;
    }
  }
  return goed;
}

// One file of a checkpoint: writes itself whole to a side file.
struct Zijbestand {
  uint8_t slot;
  std::string pad;
  std::function<bool(const std::string&)> schrijf;
  IndexFile* file;  // null in a replay
};

// The checkpoint protocol over journal (open, records in it). The files
// renamed into place go into hernoemd, when given. Not vast: nothing is
// flushed; the caller makes the journal lasting once it is emptied.
// vooraf: the number of side files of doelen written before (unflushed).
// samen: the side files were written unflushed, and reach the disk with
// their names in one flush of the file system.
bool Leg(platform::RawFile& journal, uint64_t& einde, std::vector<Zijbestand>& doelen,
         std::set<std::string>* hernoemd = nullptr, bool vast = true,
         std::optional<uint64_t> vooraf = std::nullopt, bool samen = false) {
  const uint64_t nummer = vooraf ? *vooraf : NieuwNummer();
  std::vector<std::string> geschreven;
  auto ruimOp = [&] {
    for (const std::string& p : geschreven) Verwijder(p);
    return false;
  };
  uint32_t masker = 0;
  for (Zijbestand& d : doelen) {
    const std::string zij = ZijPad(d.pad, nummer);
    if (!vooraf && !d.schrijf(zij)) return ruimOp();
    geschreven.push_back(zij);
    masker |= uint32_t{1} << d.slot;
  }
  // The commit must not outlive the names of its side files.
  const std::string map = MapVan(journal.Path());
  if (vast && !(samen ? platform::SyncFileSystems({map}) : platform::FlushFolder(map))) {
    return ruimOp();
  }
  std::vector<uint8_t> payload{kVastgelegd};
  uint8_t b[8];
  platform::PutLe64(b, nummer);
  payload.insert(payload.end(), b, b + 8);
  Put32(payload, masker);
  const std::vector<uint8_t> record = MaakRecord(payload);
  if (!journal.WriteAt(einde, record.data(), record.size()) || (vast && !journal.Flush())) {
    journal.Truncate(einde);
    return ruimOp();
  }
  einde += record.size();
  // Committed: from here a replay completes what is left.
  bool goed = true;
  for (Zijbestand& d : doelen) {
    // ext4 starts writing out a file renamed over another, and the flush of
    // the journal would then wait for it: unflushed, the old one goes first.
    if (!vast) platform::RemoveFile(d.pad);
    if (platform::RenameReplace(ZijPad(d.pad, nummer), d.pad)) {
      SetFileAttributesLogged(d.pad, kGewijzigd);
      if (hernoemd) hernoemd->insert(d.pad);
      if (d.file) d.file->Bijgewerkt();
    } else {
      WriteLog("Indexbestand niet vervangen: " + d.pad);
      goed = false;
    }
  }
  if (vast) {
    platform::FlushFolder(map);
  } else if (!goed) {
    // The replay completes the checkpoint: its side files, names and commit
    // must last as in a checkpoint that flushes.
    for (Zijbestand& d : doelen) {
      platform::RawFile f;
      if (f.Open(ZijPad(d.pad, nummer), platform::FileMode::Read)) f.Flush();
    }
    platform::FlushFolder(map);
    journal.Flush();
  }
  return goed;
}

// A whole record at pos: its magic, a length that fits and its checksum.
bool JournaalRecordOp(const uint8_t* b, size_t n, size_t pos, uint32_t& lengte) {
  if (n - pos < kKop || platform::GetLe32(b + pos) != kMagie) return false;
  lengte = platform::GetLe32(b + pos + 4);
  return lengte > 0 && lengte <= n - pos - kKop &&
         Crc32(b + pos + kKop, lengte) == platform::GetLe32(b + pos + 8);
}

bool JournaalMagieOp(const uint8_t* b, size_t n, size_t pos) {
  return n - pos >= 4 && platform::GetLe32(b + pos) == kMagie;
}

// A journal as read: its whole records, and what lies between them that
// fails its check. A record cut off at the end is where a kill stopped a
// write; bytes that fail with whole records after them, or a last record
// that is there whole and fails, are damage: no kill leaves those.
struct JournaalLezing {
  struct Record {
    const uint8_t* p;
    uint32_t lengte;
    int schadeVoor;  // damaged stretches before it
  };
  // A damaged stretch: the payload lengths of its records, where the
  // length in each head led to the next record; else its extent is unknown.
  struct Schade {
    size_t naRecords;  // the whole records before it
    bool onbekend = false;
    std::vector<uint64_t> lengtes;
  };
  std::vector<Record> records;
  std::vector<Schade> schade;
  size_t einde = 0;    // the end of the last whole record
  int onleesbaar = 0;  // records that could not be read
  bool afgebroken = false;

  // Whether a damaged record after record r may have been a commit or the
  // flush mark of the file named by naamLengte characters, either of which
  // covers the table bytes of r.
  bool MagGedektZijn(size_t r, size_t naamLengte) const {
    for (const Schade& s : schade) {
      if (s.naRecords <= r) continue;
      if (s.onbekend) return true;
      for (const uint64_t l : s.lengtes) {
        if (l == 13 || l == 2 + naamLengte) return true;
      }
    }
    return false;
  }
};

// Counts the records in the damaged stretch [a, eind) by their magic.
void TelBeschadigd(const uint8_t* b, size_t a, size_t eind, JournaalLezing& l) {
  JournaalLezing::Schade s{l.records.size()};
  size_t p = a;
  while (p < eind) {
    ++l.onleesbaar;
    if (p + kKop <= eind && JournaalMagieOp(b, eind, p)) {
      const uint64_t volgende = p + kKop + uint64_t{platform::GetLe32(b + p + 4)};
      if (volgende == eind || (volgende < eind && JournaalMagieOp(b, eind, volgende))) {
        s.lengtes.push_back(volgende - p - kKop);
        p = static_cast<size_t>(volgende);
        continue;
      }
    }
    s.onbekend = true;
    ++p;
    while (p < eind && !JournaalMagieOp(b, eind, p)) ++p;
  }
  l.schade.push_back(std::move(s));
}

JournaalLezing LeesJournaal(const uint8_t* b, size_t n) {
  JournaalLezing l;
  size_t pos = 0;
  while (pos < n) {
    uint32_t lengte = 0;
    if (JournaalRecordOp(b, n, pos, lengte)) {
      l.records.push_back({b + pos + kKop, lengte, static_cast<int>(l.schade.size())});
      pos += kKop + lengte;
      l.einde = pos;
      continue;
    }
    size_t volgende = pos + 1;
    while (volgende < n && !JournaalRecordOp(b, n, volgende, lengte)) ++volgende;
    if (volgende >= n) {
      // Nothing whole follows: the start of a record whose write was cut
      // off is no damage, nor the zeros a file system may leave where a
      // write had not reached the disk.
      uint8_t magie[4];
      platform::PutLe32(magie, kMagie);
      const size_t rest = n - pos;
      const bool afgebroken =
          std::all_of(b + pos, b + n, [](uint8_t x) { return x == 0; }) ||
          (rest < kKop
               ? std::equal(b + pos, b + pos + std::min<size_t>(rest, 4), magie)
               : JournaalMagieOp(b, n, pos) && platform::GetLe32(b + pos + 4) > rest - kKop);
      if (afgebroken) {
        l.afgebroken = true;
        break;
      }
    }
    TelBeschadigd(b, pos, volgende, l);
    pos = volgende;
  }
  return l;
}

}  // namespace

int IndexJournaal::OnleesbareRecords(const std::string& pad) {
  std::string inhoud;
  if (!platform::FileExists(pad) || !platform::ReadWholeFile(pad, inhoud)) return 0;
  return LeesJournaal(reinterpret_cast<const uint8_t*>(inhoud.data()), inhoud.size()).onleesbaar;
}

std::set<std::string> IndexJournaal::HeelGeschreven(const std::string& pad) {
  std::set<std::string> namen;
  std::string inhoud;
  if (!platform::FileExists(pad) || !platform::ReadWholeFile(pad, inhoud)) return namen;
  const JournaalLezing l =
      LeesJournaal(reinterpret_cast<const uint8_t*>(inhoud.data()), inhoud.size());
  for (const JournaalLezing::Record& rec : l.records) {
    if (rec.p[0] == kHeel && rec.lengte >= 2u + rec.p[1]) {
      namen.emplace(reinterpret_cast<const char*>(rec.p + 2), rec.p[1]);
    }
  }
  return namen;
}

void IndexJournaal::SetPad(const std::string& pad) {
  Sluit();
  pad_ = pad;
  einde_ = 0;
  vooruitGeschreven_ = false;
  vooruitMislukt_ = false;
  basis_.clear();
  basisInMap_ = false;
  dragers_.clear();
}

void IndexJournaal::MetKop(std::vector<uint8_t>& bytes) const {
  if (einde_ > 0) return;
  std::vector<uint8_t> versie{kVersieRecord};
  Put32(versie, kVersie);
  std::vector<uint8_t> kop = MaakRecord(versie);
  if (!basis_.empty()) {
    std::vector<uint8_t> payload{kBasisRecord};
    payload.insert(payload.end(), basis_.begin(), basis_.end());
    const std::vector<uint8_t> record = MaakRecord(payload);
    kop.insert(kop.end(), record.begin(), record.end());
  }
  bytes.insert(bytes.begin(), kop.begin(), kop.end());
}

namespace {

constexpr uint32_t kBasisMagie = 0x42425248u;  // "HRBB"
// A record longer than this is no record of ours.
constexpr int64_t kMaxBasisBestand = 4096;

}  // namespace

std::vector<std::vector<uint8_t>> IndexJournaal::LeesBasisBestand(const std::string& map) {
  const std::string pad = map + "/" + kBasisBestand;
  platform::RawFile f;
  if (!platform::FileExists(pad) || !f.Open(pad, platform::FileMode::Read)) return {};
  const int64_t grootte = f.Size();
  if (grootte < 12 || grootte > kMaxBasisBestand) return {};
  std::vector<uint8_t> b(static_cast<size_t>(grootte));
  if (f.ReadAt(0, b.data(), b.size()) != grootte) return {};
  const size_t n = b.size();
  if (platform::GetLe32(b.data()) != kBasisMagie ||
      Crc32(b.data(), n - 4) != platform::GetLe32(b.data() + n - 4)) {
    return {};
  }
  std::vector<std::vector<uint8_t>> stempels;
  const uint32_t aantal = platform::GetLe32(b.data() + 4);
  size_t pos = 8;
  for (uint32_t i = 0; i < aantal; ++i) {
    if (n - 4 - pos < 4) return {};
    const uint32_t lengte = platform::GetLe32(b.data() + pos);
    pos += 4;
    if (lengte == 0 || n - 4 - pos < lengte) return {};
    stempels.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(pos),
                          b.begin() + static_cast<std::ptrdiff_t>(pos + lengte));
    pos += lengte;
  }
  if (pos != n - 4) return {};
  return stempels;
}

bool IndexJournaal::SchrijfBasisBestand(const std::string& map,
                                        const std::vector<std::vector<uint8_t>>& stempels) {
  std::vector<uint8_t> b;
  Put32(b, kBasisMagie);
  Put32(b, static_cast<uint32_t>(stempels.size()));
  for (const auto& s : stempels) {
    Put32(b, static_cast<uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  }
  Put32(b, Crc32(b.data(), b.size()));
  if (static_cast<int64_t>(b.size()) > kMaxBasisBestand) return false;
  // Whole or not at all, and on the disk with its name before it counts.
  if (!platform::WriteWholeFileAtomic(map + "/" + kBasisBestand, b.data(), b.size())) {
    WriteLog("Basis van de tijdelijke map niet geschreven: " + map);
    return false;
  }
  return true;
}

bool IndexJournaal::LegBasisVast() {
  if (basis_.empty() || basisInMap_ || pad_.empty()) return true;
  basisInMap_ = SchrijfBasisBestand(MapVan(pad_), {basis_});
  return basisInMap_;
}

void IndexJournaal::KondigBasisAan(const std::vector<uint8_t>& volgende) {
  if (!basisInMap_ || volgende.empty() || volgende == basis_) return;
  // Should this fail, the record names the old container alone: a kill
  // before the save ends then sets the folder aside, which loses nothing.
  basisInMap_ = false;
  if (SchrijfBasisBestand(MapVan(pad_), {basis_, volgende})) basisInMap_ = true;
}

bool IndexJournaal::SetBasis(std::vector<uint8_t> stempel, bool inMap) {
  basis_ = std::move(stempel);
  if (!pad_.empty()) {
    const auto bestand = LeesBasisBestand(MapVan(pad_));
    basisInMap_ = bestand.size() == 1 && bestand[0] == basis_;
    if (inMap) {
      if (!LegBasisVast()) WriteLog("Basis van de map niet vastgelegd: " + pad_);
    } else if (!basisInMap_ && platform::FileExists(MapVan(pad_) + "/" + kBasisBestand)) {
      // A saved folder holds nothing to record: the next edit's journal
      // names the new base, a checkpoint the folder's record.
      Verwijder(MapVan(pad_) + "/" + kBasisBestand);
    }
  }
  // Edits in the journal stand on the old base: they go to the files first,
  // which empties the journal; the next edit writes the new base before it.
  return !HeeftRecords() || Vastleggen();
}

IndexJournaal::Basis IndexJournaal::LeesBasis(const std::string& pad) {
  Basis b;
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Read)) return b;
  const int64_t grootte = f.Size();
  // The record at pos when it is whole and of kind soort; its end, or 0.
  const auto kopRecord = [&](uint64_t pos, uint8_t soort, std::vector<uint8_t>& payload) {
    uint8_t kop[kKop];
    if (f.ReadAt(pos, kop, kKop) != static_cast<int64_t>(kKop) || platform::GetLe32(kop) != kMagie)
      return uint64_t{0};
    const uint32_t lengte = platform::GetLe32(kop + 4);
    if (lengte <= 1 || lengte > kMaxBasis) return uint64_t{0};
    payload.resize(lengte);
    if (f.ReadAt(pos + kKop, payload.data(), lengte) != static_cast<int64_t>(lengte) ||
        Crc32(payload.data(), lengte) != platform::GetLe32(kop + 8) || payload[0] != soort) {
      return uint64_t{0};
    }
    return pos + kKop + lengte;
  };
  // The payload length of the record whose head is at pos when it is one of
  // a kind this build does not know that ends in the file; else 0.
  const auto vreemdRecord = [&](uint64_t pos) {
    uint8_t kop[kKop + 1];
    if (f.ReadAt(pos, kop, sizeof kop) != static_cast<int64_t>(sizeof kop) ||
        platform::GetLe32(kop) != kMagie || BekendeSoort(kop[kKop])) {
      return uint32_t{0};
    }
    const uint32_t lengte = platform::GetLe32(kop + 4);
    return pos + kKop + lengte <= static_cast<uint64_t>(grootte) ? lengte : 0;
  };
  std::vector<uint8_t> payload;
  // The version comes first in a journal that has one, then the base. A
  // later build may put records of its own between them: they are passed
  // over to the base, and are edits.
  uint64_t kopEinde = kopRecord(0, kVersieRecord, payload);
  uint64_t pos = kopEinde;
  int vreemd = 0;
  for (uint32_t lengte = 0; vreemd < kMaxVreemdVoorBasis && (lengte = vreemdRecord(pos)) > 0;
       ++vreemd) {
    pos += kKop + lengte;
  }
  if (const uint64_t basisEinde = kopRecord(pos, kBasisRecord, payload)) {
    b.bekend = true;
    b.stempel.assign(payload.begin() + 1, payload.end());
    kopEinde = basisEinde;
    if (vreemd > 0) {
      WriteLog("Basis van het journaal gelezen na records van een latere versie: " + pad);
    }
  }
  b.records = vreemd > 0 || grootte > static_cast<int64_t>(kopEinde);
  return b;
}

namespace {

// What of the journal read a build of format IndexJournaal::kVersie cannot
// replay.
std::optional<IndexJournaal::LatereVersie> LatereVersieIn(const JournaalLezing& l) {
  IndexJournaal::LatereVersie later;
  for (const JournaalLezing::Record& rec : l.records) {
    const uint8_t soort = rec.p[0];
    if (soort == kVersieRecord && rec.lengte >= 5) {
      const uint32_t versie = platform::GetLe32(rec.p + 1);
      if (versie > IndexJournaal::kVersie) later.versie = std::max(later.versie, versie);
    } else if (!BekendeSoort(soort) && !later.soort) {
      later.soort = soort;
    }
  }
  if (later.versie == 0 && !later.soort) return std::nullopt;
  return later;
}

}  // namespace

std::optional<IndexJournaal::LatereVersie> IndexJournaal::VanLatereVersie(const std::string& pad) {
  std::string inhoud;
  if (!platform::FileExists(pad) || !platform::ReadWholeFile(pad, inhoud)) return std::nullopt;
  return LatereVersieIn(
      LeesJournaal(reinterpret_cast<const uint8_t*>(inhoud.data()), inhoud.size()));
}

namespace {

// The journals that take the small files of their folder: main thread only.
std::vector<IndexJournaal*>& GenomenJournalen() {
  static std::vector<IndexJournaal*> journalen;
  return journalen;
}

}  // namespace

bool IndexJournaal::Maak() {
  auto& genomen = GenomenJournalen();
  if (!pad_.empty() && std::find(genomen.begin(), genomen.end(), this) == genomen.end()) {
    genomen.push_back(this);
  }
  return Open();
}

IndexJournaal* IndexJournaal::VanMap(const std::string& path) {
  // A folder that is only packed needs no journal.
  if (store::InUnflushedFolder(path)) return nullptr;
  const fs::path map = fs::path(path).parent_path();
  for (IndexJournaal* j : GenomenJournalen()) {
    if (fs::path(j->pad_).parent_path() == map) return j;
  }
  return nullptr;
}

bool IndexJournaal::NeemtOp(const std::string& path) { return VanMap(path) != nullptr; }

std::optional<std::string> IndexJournaal::WachtendeVersie(const std::string& path) {
  const IndexJournaal* j = VanMap(path);
  if (j == nullptr) return std::nullopt;
  for (auto it = j->plaatsen_.rbegin(); it != j->plaatsen_.rend(); ++it) {
    if (it->pad == path) return it->nieuw;
  }
  return std::nullopt;
}

TerugLog* IndexJournaal::TerugVoor(const std::string& path) {
  IndexJournaal* j = VanMap(path);
  return j != nullptr && j->terug_.Volledig() ? &j->terug_ : nullptr;
}

bool IndexJournaal::NeemtOpInBundel(const std::string& path) {
  const IndexJournaal* j = VanMap(path);
  return j != nullptr && j->InBundel();
}

std::optional<bool> IndexJournaal::SchrijfInWerkmap(const std::string& path, const void* data,
                                                    size_t n) {
  IndexJournaal* j = VanMap(path);
  if (j == nullptr) return std::nullopt;
  return j->SchrijfHeel(path, data, n);
}

bool IndexJournaal::Open() {
  if (file_.IsOpen()) return true;
  if (pad_.empty()) return false;
  if (platform::FileExists(pad_)) {
    // Left by a checkpoint whose journal could not be removed: its records
    // are all in the files.
    SetFileAttributesLogged(pad_, platform::kAttrNormal);
  }
  if (!file_.Open(pad_, platform::FileMode::Create)) return false;
  // The first record is lasting only with the journal's name.
  if (!platform::FlushFolder(MapVan(pad_))) {
    file_.Close();
    return false;
  }
  einde_ = 0;
  return true;
}

void IndexJournaal::Sluit() {
  std::erase(GenomenJournalen(), this);
  VergeetVooruit();
  if ((!wacht_.empty() || !plaatsen_.empty()) && !PlaatsWachtende(SchrijfWacht(true)))
    WriteLog("Journaal niet geschreven bij het sluiten: " + pad_);
  // What the journal holds stays for a replay; the files no longer report
  // to it.
  data_.clear();
  if (!file_.IsOpen()) return;
  file_.Close();
  // An empty journal holds nothing a replay needs.
  if (einde_ == 0) Verwijder(pad_);
}

size_t IndexJournaal::WachtGrens() const {
  // A batch of table writes only (a walk over every person) need not
  // wait in memory: the flush at its end takes them along. Nor need the
  // files and indexes of a rewrite of the whole tree (the file repair).
  return wachtSlots_.empty() ? size_t{1} << 20 : size_t{64} << 20;
}

bool IndexJournaal::Schrijf(const std::vector<uint8_t>& payload) {
  if (bundel_ > 0) {
    if (payload[0] == kSplices) wachtSlots_.push_back(payload[1]);
    // Should that fail, the bundle's end fails too: its edit is not on the
    // disk whole.
    if (wacht_.size() + kKop + payload.size() >= WachtGrens() || payload.size() >= kGrootRecord) {
      // A large record (an index rebuilt whole) goes from where it is, on
      // its way to the bundle's flush, and waits in no copy.
      VoegKopToe(wacht_, payload.size(), Crc32(payload.data(), payload.size()));
      if (!SchrijfWacht(false, payload)) vooruitMislukt_ = true;
      return true;
    }
    VoegRecordToe(wacht_, payload);
    return true;
  }
  std::vector<uint8_t> record;
  if (!wacht_.empty()) {
    // Table bytes written before this record go first, in the same write.
    VoegRecordToe(wacht_, payload);
    record.swap(wacht_);
    wacht_.clear();
    wachtSlots_.clear();
  } else {
    record = MaakRecord(payload);
  }
  if (!Open()) return false;
  MetKop(record);
  if (!file_.WriteAt(einde_, record.data(), record.size()) || !file_.Flush()) {
    // A part that did reach the file would end the journal there.
    file_.Truncate(einde_);
    return false;
  }
  einde_ += record.size();
  // Its flush took what went ahead along.
  vooruitGeschreven_ = false;
  vooruitSlots_.clear();
  return true;
}

bool IndexJournaal::SchrijfWacht(bool flush, std::span<const uint8_t> staart) {
  // The splices of records that do not reach the disk are gone: their
  // arrays go to their files whole.
  const auto markeerHeel = [this] {
    for (IndexFile* f : bestanden_) {
      const uint8_t slot = f->slot();
      if (f->bron() &&
          (std::find(wachtSlots_.begin(), wachtSlots_.end(), slot) != wachtSlots_.end() ||
           std::find(vooruitSlots_.begin(), vooruitSlots_.end(), slot) != vooruitSlots_.end())) {
        f->bron()->MarkeerHeel();
      }
    }
    vooruitSlots_.clear();
  };
  if (wacht_.empty()) {
    // What went ahead unflushed needs its flush all the same.
    if (!flush || !vooruitGeschreven_) return true;
    if (!file_.Flush()) {
      markeerHeel();
      return false;
    }
    vooruitGeschreven_ = false;
    vooruitSlots_.clear();
    return true;
  }
  const bool open = Open();
  if (open) MetKop(wacht_);
  const bool ok =
      open && file_.WriteAt(einde_, wacht_.data(), wacht_.size()) &&
      (staart.empty() || file_.WriteAt(einde_ + wacht_.size(), staart.data(), staart.size())) &&
      (!flush || file_.Flush());
  if (ok) {
    einde_ += wacht_.size() + staart.size();
    vooruitGeschreven_ = !flush;
    if (flush) {
      vooruitSlots_.clear();
    } else {
      vooruitSlots_.insert(vooruitSlots_.end(), wachtSlots_.begin(), wachtSlots_.end());
    }
  } else {
    if (file_.IsOpen()) file_.Truncate(einde_);
    markeerHeel();
  }
  wacht_.clear();
  wachtSlots_.clear();
  return ok;
}

IndexJournaal::Bundel::Bundel(IndexJournaal& j, bool terugzetbaar)
    : j_(j), uitzonderingen_(std::uncaught_exceptions()) {
  if (j_.bundel_++ > 0) return;
  j_.moetTerug_ = false;
  if (!terugzetbaar || j_.alleenMerken_ > 0) return;
  j_.voor_.einde = j_.einde_;
  j_.voor_.checkpoints = j_.checkpoints_;
  j_.voor_.wacht = j_.wacht_;
  j_.voor_.wachtSlots = j_.wachtSlots_;
  j_.voor_.vooruitGeschreven = j_.vooruitGeschreven_;
  j_.voor_.vooruitSlots = j_.vooruitSlots_;
  j_.voor_.plaatsen = j_.plaatsen_.size();
  j_.terug_.Begin();
  fouten_.emplace();
}

IndexJournaal::Bundel::~Bundel() noexcept(false) {
  if (!open_) return;
  open_ = false;
  const bool ontrold = std::uncaught_exceptions() > uitzonderingen_;
  if (j_.EindeBundel(ontrold) || ontrold || !fouten_) return;
  throw SchrijfFout(
      MetBestandFout(TranslateTekst("Helmrod kan het record niet schrijven."), fouten_->First()));
}

bool IndexJournaal::EindeBundel(bool terug) {
  if (--bundel_ > 0) {
    // The outer edit is refused with it, unless it cannot be put back.
    if (terug && terug_.Volledig()) moetTerug_ = true;
    return true;
  }
  if (std::exchange(moetTerug_, false)) terug = true;
  if (terug && terug_.Volledig()) {
    ZetBundelTerug();
    return false;
  }
  if (wacht_.empty() && !vooruitGeschreven_ && plaatsen_.empty() && !vooruitMislukt_) {
    terug_.Laat();
    return true;
  }
  const bool geschreven = SchrijfWacht(true);
  const bool vast = geschreven && !std::exchange(vooruitMislukt_, false);
  const bool goed = PlaatsWachtende(vast);
  // Neither its records nor a checkpoint in their place are on the disk:
  // the edit is put back. Records on the disk make it last, whatever
  // became of a small file they name.
  if (!goed && !vast && terug_.Volledig()) {
    ZetBundelTerug();
    return false;
  }
  terug_.Laat();
  return goed;
}

void IndexJournaal::ZetBundelTerug() {
  WriteLog("Bewerking teruggezet: " + pad_);
  for (size_t i = voor_.plaatsen; i < plaatsen_.size(); ++i) Verwijder(plaatsen_[i].nieuw);
  if (plaatsen_.size() > voor_.plaatsen) plaatsen_.resize(voor_.plaatsen);
  // Without a checkpoint meanwhile the journal is cut back to where the
  // edit began: none of its records stays. After one, what the edit wrote
  // to the index files is written over by the arrays put back.
  bool tussendoor = checkpoints_ != voor_.checkpoints || terug_.Tussendoor();
  if (!tussendoor && einde_ != voor_.einde) {
    if (file_.IsOpen() && file_.Truncate(voor_.einde)) {
      einde_ = voor_.einde;
    } else {
      WriteLog("Journaal niet teruggezet: " + pad_);
      tussendoor = true;
    }
  }
  if (!tussendoor) {
    wacht_ = voor_.wacht;
    wachtSlots_ = voor_.wachtSlots;
    vooruitGeschreven_ = voor_.vooruitGeschreven;
    vooruitSlots_ = voor_.vooruitSlots;
  } else {
    wacht_.clear();
    wachtSlots_.clear();
    terug_.MarkeerTussendoor();
  }
  vooruitMislukt_ = false;
  voor_.wacht = {};
  terug_.ZetTerug();
  if (bijTerug_) bijTerug_();
  if (!tussendoor) return;
  for (IndexFile* f : bestanden_) {
    if (f->bron() && f->bron()->Heel() && !f->SchrijfHeel(true)) {
      WriteLog("Indexbestand niet teruggezet: " + f->path());
    }
  }
}

bool IndexJournaal::PlaatsWachtende(bool vast) {
  std::vector<Plaatsing> plaatsen;
  plaatsen.swap(plaatsen_);
  bool opEigen = false;
  if (!vast) {
    WriteLog("Journaal niet geschreven: " + pad_);
    // The edit is in the arrays: a checkpoint makes it lasting now, and each
    // small file goes to the disk on its own after it.
    opEigen = Vastleggen();
    if (!opEigen) WriteLog("Indexbestanden niet bijgewerkt na een mislukt journaal");
  }
  bool alle = true;
  for (const Plaatsing& p : plaatsen) {
    if (vast ? Plaats(p.nieuw, p.pad) : opEigen && PlaatsVast(p.nieuw, p.pad)) continue;
    WriteLog("Bestand niet vervangen: " + p.pad);
    Verwijder(p.nieuw);
    alle = false;
  }
  return alle && (vast || opEigen);
}

bool IndexJournaal::Plaats(const std::string& nieuw, const std::string& pad) {
  if (platform::FileExists(pad)) SetFileAttributesLogged(pad, platform::kAttrNormal);
  if (!platform::RenameReplace(nieuw, pad)) return false;
  SetFileAttributesLogged(pad, kGewijzigd);
  // The next checkpoint flushes it before its commit; a recovery takes its
  // mark.
  data_.insert(pad);
  dragers_.insert(pad);
  return true;
}

bool IndexJournaal::PlaatsVast(const std::string& nieuw, const std::string& pad) {
  // No record names the file: the folder names its base, and the file is
  // on the disk under its name before the caller hears it is there.
  platform::RawFile f;
  const bool geflusht = LegBasisVast() && f.Open(nieuw, platform::FileMode::Read) && f.Flush();
  f.Close();
  if (!geflusht) return false;
  if (platform::FileExists(pad)) SetFileAttributesLogged(pad, platform::kAttrNormal);
  return platform::RenameReplace(nieuw, pad) && platform::FlushFolder(MapVan(pad));
}

bool IndexJournaal::Voeg(uint8_t slot, uint32_t entrySize, uint32_t aantalNa,
                         std::span<const IndexBron::Splice> splices) {
  std::vector<uint8_t> payload{kSplices, slot};
  Put32(payload, entrySize);
  Put32(payload, aantalNa);
  Put32(payload, static_cast<uint32_t>(splices.size()));
  for (const IndexBron::Splice& s : splices) {
    Put32(payload, s.positie);
    Put32(payload, s.weg);
    Put32(payload, static_cast<uint32_t>(s.erbij.size() / entrySize));
    payload.insert(payload.end(), s.erbij.begin(), s.erbij.end());
  }
  return Schrijf(payload);
}

namespace {

// The start of a payload of kind soort about the table file at pad; false
// when the file is not in the journal's folder.
bool DataKop(std::vector<uint8_t>& payload, uint8_t soort, const std::string& pad,
             const std::string& journaal) {
  const fs::path p(pad);
  const std::string naam = p.filename().string();
  if (naam.empty() || naam.size() > 255 || p.parent_path() != fs::path(journaal).parent_path())
    return false;
  payload = {soort, static_cast<uint8_t>(naam.size())};
  payload.insert(payload.end(), naam.begin(), naam.end());
  return true;
}

}  // namespace

void IndexJournaal::VoegData(const std::string& pad, uint64_t offset, const void* data, size_t n) {
  std::vector<uint8_t> payload;
  if (n == 0 || !DataKop(payload, kData, pad, pad_)) return;
  if (alleenMerken_ > 0) {
    data_.insert(pad);
    return;
  }
  uint8_t b[8];
  platform::PutLe64(b, offset);
  payload.insert(payload.end(), b, b + 8);
  const auto* p = static_cast<const uint8_t*>(data);
  payload.insert(payload.end(), p, p + n);
  // Also when the journal cannot take them: the checkpoint flushes the file.
  data_.insert(pad);
  dragers_.insert(pad);
  // Outside a bundle they wait for the next record, the next flush or the
  // checkpoint, and go to the file in one write with it.
  ++bundel_;
  // Inside a bundle it only waits: a failure is heard at the bundle's end.
  static_cast<void>(Schrijf(payload));
  --bundel_;
}

bool IndexJournaal::SchrijfHeel(const std::string& pad, const void* data, size_t n) {
  std::vector<uint8_t> payload;
  if (!DataKop(payload, kHeel, pad, pad_)) return false;
  if (alleenMerken_ > 0) {
    // Bulk work that brings the tree back itself: the checkpoint at its end
    // flushes the file.
    if (platform::FileExists(pad)) SetFileAttributesLogged(pad, platform::kAttrNormal);
    if (!platform::WriteWholeFileAtomic(pad, data, n, platform::Durability::kLater)) return false;
    data_.insert(pad);
    return true;
  }
  // The new version first, beside the file: should that fail (a full disk),
  // no record names it and the file is as it was.
  platform::RawFile f;
  const bool geschreven = f.CreateUnique(pad + kNieuweVersie) && f.WriteAt(0, data, n);
  const std::string nieuw = f.Path();
  f.Close();
  if (!geschreven) {
    if (!nieuw.empty()) Verwijder(nieuw);
    return false;
  }
  uint8_t b[8];
  platform::PutLe64(b, n);
  payload.insert(payload.end(), b, b + 8);
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), n);
  // A large file (a packed table or pool) goes to the journal from the
  // caller's bytes, behind the records that wait.
  const size_t lengte = kKop + payload.size() + n;
  if (lengte >= kGrootRecord || wacht_.size() + lengte >= WachtGrens()) {
    const uint32_t crc = Crc32(bytes.data(), n, Crc32(payload.data(), payload.size()));
    VoegKopToe(wacht_, payload.size() + n, crc);
    wacht_.insert(wacht_.end(), payload.begin(), payload.end());
    const bool ok = SchrijfWacht(bundel_ == 0, bytes);
    if (bundel_ > 0 && !ok) {
      // No record names the new version: the file stays as it was.
      Verwijder(nieuw);
      return false;
    }
    plaatsen_.push_back({nieuw, pad});
    // In place once the bundle's records are on the disk.
    return bundel_ > 0 || PlaatsWachtende(ok);
  }
  payload.insert(payload.end(), bytes.begin(), bytes.end());
  if (bundel_ > 0) {
    // In place once the bundle's records are on the disk; a failure is
    // heard at the bundle's end.
    static_cast<void>(Schrijf(payload));
    plaatsen_.push_back({nieuw, pad});
    return true;
  }
  plaatsen_.push_back({nieuw, pad});
  return PlaatsWachtende(Schrijf(payload));
}

void IndexJournaal::DataVastgelegd(const std::string& pad) {
  std::vector<uint8_t> payload;
  if (!data_.contains(pad) || !DataKop(payload, kDataGeflusht, pad, pad_)) return;
  // Bytes of the file that still wait belong before the mark, and the mark
  // holds only for a file on disk.
  platform::RawFile f;
  bool ok = store::WachtOpMap(pad) && SchrijfWacht(false) &&
            f.Open(pad, platform::FileMode::Read) && f.Flush();
  f.Close();
  if (ok) {
    const int bundel = bundel_;
    bundel_ = 0;
    ok = Schrijf(payload);
    bundel_ = bundel;
  }
  if (ok) {
    data_.erase(pad);
  } else if (!Vastleggen()) {
    WriteLog("Journaal niet afgesloten voor " + pad);
  }
}

bool IndexJournaal::FlushData(std::set<std::string>& gemarkeerd) {
  // Many files (after a rewrite of the whole tree: the file repair) reach
  // the disk with one flush of their file system, their marks with them,
  // rather than with one flush each.
  if (data_.size() > kLosseFlushes) {
    for (const std::string& pad : data_) {
      if (dragers_.contains(pad) && !SetFileAttributesLogged(pad, kGewijzigd)) {
        WriteLog("Tabel niet als gewijzigd gemarkeerd: " + pad);
        return false;
      }
    }
    std::string mislukt;
    if (!platform::SyncFileSystems({MapVan(pad_)}, &mislukt)) {
      WriteLog("Tabellen niet naar schijf geschreven: " + mislukt);
      return false;
    }
    for (const std::string& pad : data_) {
      if (dragers_.contains(pad)) gemarkeerd.insert(pad);
    }
    data_.clear();
    return true;
  }
  for (auto it = data_.begin(); it != data_.end();) {
    // A file that carries edits of the journal is marked first: its one
    // flush then makes the mark lasting with its bytes.
    const bool drager = dragers_.contains(*it);
    platform::RawFile f;
    const bool vast =
        drager ? SetFileAttributesLogged(*it, kGewijzigd) && platform::FlushAttributes(*it)
               : f.Open(*it, platform::FileMode::Read) && f.Flush();
    if (!vast) {
      WriteLog("Tabel niet naar schijf geschreven: " + *it);
      return false;
    }
    if (drager) gemarkeerd.insert(*it);
    it = data_.erase(it);
  }
  return true;
}

bool IndexJournaal::Vastleggen(std::span<IndexFile* const> ook) { return Vastleggen(ook, true); }

bool IndexJournaal::SchrijfVooruit() {
  VergeetVooruit();
  if (einde_ == 0 || !wacht_.empty()) return false;
  Vooruit v{NieuwNummer(), {}};
  for (IndexFile* f : bestanden_) {
    if (f->achter()) v.files.push_back(f);
  }
  if (v.files.empty()) return false;
  for (size_t i = 0; i < v.files.size(); ++i) {
    if (!v.files[i]->SchrijfNaar(ZijPad(v.files[i]->path(), v.nummer), 0, false)) {
      for (size_t j = 0; j < i; ++j) Verwijder(ZijPad(v.files[j]->path(), v.nummer));
      return false;
    }
  }
  vooruit_ = std::move(v);
  return true;
}

void IndexJournaal::VergeetVooruit() {
  if (!vooruit_) return;
  for (IndexFile* f : vooruit_->files) Verwijder(ZijPad(f->path(), vooruit_->nummer));
  vooruit_.reset();
}

bool IndexJournaal::Vastleggen(std::span<IndexFile* const> ook, bool mapVast) {
  // Small files of an edit still open go in place first, their records on
  // the disk before them, so that the commit covers them.
  if (!plaatsen_.empty() && !PlaatsWachtende(SchrijfWacht(true)))
    WriteLog("Bestanden niet op hun plaats voor het vastleggen: " + pad_);
  // Records of an edit still open go first; the commit's flush takes them
  // along. Should they fail, their files are lagging and written whole.
  if (!SchrijfWacht(false)) WriteLog("Journaal niet geschreven voor het vastleggen: " + pad_);
  // The files whose changed mark is on the disk with their bytes.
  std::set<std::string> gemarkeerd;
  if (mapVast) {
    // Past the commit only the files count: the unpacked ones must be on disk.
    if (!store::WachtOpMap(pad_)) {
      WriteLog("Tijdelijke map niet naar schijf geschreven: " + pad_);
      return false;
    }
    // The commit passes over the table bytes before it: they must be on disk.
    if (!FlushData(gemarkeerd)) return false;
  }
  std::vector<IndexFile*> files;
  for (IndexFile* f : bestanden_) {
    if (f->achter()) files.push_back(f);
  }
  for (IndexFile* f : ook) {
    if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
  }
  // Emptied, or with files written whole, the journal no longer tells what
  // the folder stands on: the folder does, from before. Without that record
  // the journal keeps its records. Without mapVast the container in place
  // holds every edit and the folder's mark names it: a recovery unpacks
  // that container whatever the folder records, and a record of the base
  // the save has just replaced would only make the folder look foreign.
  bool magLegen = true;
  if (mapVast && (HeeftRecords() || !files.empty() || !data_.empty()) && !LegBasisVast()) {
    WriteLog("Tijdelijke map zonder vastgelegde basis: " + pad_);
    magLegen = false;
  }
  // Without mapVast the tables' bytes are in the container, and the flush
  // of the folder, before its mark goes, takes the tables along.
  if (!HeeftRecords()) {
    VergeetVooruit();
    bool goed = true;
    for (IndexFile* f : files) goed = f->SchrijfHeel(false) && goed;
    if (goed && !mapVast) data_.clear();
    return goed;
  }
  // With mapVast each side file bears the changed mark before its flush,
  // which the rename keeps. Without it the mark keeps recoveries off the
  // side files, their renames, the commit and the folder until the
  // folder's thread has flushed every table file and the folder, and only
  // then removes the mark. That thread leaves the journal alone: it is
  // flushed here once emptied, so that no recovery after the mark finds
  // the records of the base the save replaced.
  // Side files written ahead serve only the files they were written for.
  std::optional<uint64_t> vooraf;
  if (vooruit_ && !mapVast && vooruit_->files == files) vooraf = vooruit_->nummer;
  if (!vooraf) VergeetVooruit();
  vooruit_.reset();
  const uint32_t merk = mapVast ? kGewijzigd : 0;
  // Many indexes (after a rewrite of the whole tree) reach the disk with
  // one flush of their file system rather than with one each.
  const bool samen = mapVast && files.size() > kLosseFlushes;
  std::vector<Zijbestand> doelen;
  for (IndexFile* f : files) {
    doelen.push_back({f->slot(), f->path(),
                      [f, merk, vast = mapVast && !samen](const std::string& zij) {
                        return f->SchrijfNaar(zij, merk, vast);
                      },
                      f});
  }
  const uint64_t eindeVoor = einde_;
  const bool gelegd =
      Leg(file_, einde_, doelen, mapVast ? &gemarkeerd : nullptr, mapVast, vooraf, samen);
  // Committed: the records before it are in the index files.
  if (gelegd || einde_ != eindeVoor) {
    ++checkpoints_;
    terug_.MarkeerTussendoor();
  }
  if (!gelegd) return false;
  if (mapVast) {
    // Once emptied, only the marks of the files that carry its edits tell a
    // recovery that the folder holds them.
    for (IndexFile* f : files) dragers_.insert(f->path());
    magLegen = magLegen && MarkeerGewijzigdVast(dragers_, gemarkeerd);
  } else {
    data_.clear();
  }
  // Emptied, the journal serves the next edit. Whether the emptying lasts
  // does not matter: what it held is all before the commit. Not emptied,
  // its records stay before their commit, which a replay passes over.
  if (magLegen && file_.Truncate(0)) {
    einde_ = 0;
    vooruitGeschreven_ = false;
    dragers_.clear();
  } else {
    WriteLog("Journaal niet geleegd: " + pad_);
  }
  if (!mapVast && !file_.Flush()) {
    WriteLog("Journaal niet naar schijf geschreven: " + pad_);
    return false;
  }
  return true;
}

bool IndexJournaal::Herstel(const std::string& pad, const std::vector<Doel>& doelen,
                            std::string& melding, std::vector<uint8_t>* mislukt) {
  auto doelVan = [&](uint8_t slot) -> const Doel* {
    for (const Doel& d : doelen) {
      if (d.slot == slot) return &d;
    }
    return nullptr;
  };
  const std::string map = MapVan(pad);
  auto ruimZijbestandenOp = [&] {
    for (const Doel& d : doelen) {
      const fs::path p(d.pad);
      const std::string begin = p.filename().string() + ".nieuw-";
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(p.parent_path(), ec)) {
        if (e.path().filename().string().rfind(begin, 0) == 0) Verwijder(e.path().string());
      }
    }
    // New versions of small files whose record never reached the journal.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(map, ec)) {
      if (e.path().filename().string().find(kNieuweVersie) != std::string::npos) {
        Verwijder(e.path().string());
      }
    }
  };
  if (!platform::FileExists(pad)) {
    ruimZijbestandenOp();
    return true;
  }
  std::vector<uint8_t> misluktHier;
  // The files that carry the journal's edits, marked lastingly before it
  // goes (see below).
  std::set<std::string> dragers;
  auto markeerDragers = [&] {
    if (MarkeerGewijzigdVast(dragers)) return true;
    melding = "Kan de tabellen niet bijwerken uit het journaal";
    WriteLog(melding);
    if (mislukt) mislukt->clear();
    return false;
  };
  // Records that do not fit leave their indexes as they are; the journal
  // stays beside them for whoever looks into it.
  auto geefOp = [&](const std::string& waarom) {
    if (!markeerDragers()) return false;
    const std::string opzij = pad + ".beschadigd";
    if (platform::FileExists(opzij)) Verwijder(opzij);
    if (!platform::RenameReplace(pad, opzij)) DeleteFileLogged(pad);
    platform::FlushFolder(map);
    melding = "Het journaal van de indexbestanden is beschadigd (" + waarom + ")";
    WriteLog(melding);
    if (mislukt) *mislukt = misluktHier;
    return false;
  };
  std::string inhoud;
  if (!platform::ReadWholeFile(pad, inhoud)) {
    for (const Doel& d : doelen) misluktHier.push_back(d.slot);
    melding = "Kan journaal niet lezen: " + pad;
    if (mislukt) *mislukt = misluktHier;
    return false;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(inhoud.data());

  // The whole records. A last one cut off was an edit that had not
  // returned; records that fail their check before whole ones are damage.
  const JournaalLezing lezing = LeesJournaal(bytes, inhoud.size());
  // A later build's edits: not a byte of the folder is touched.
  if (const auto later = LatereVersieIn(lezing)) {
    melding = later->versie != 0 ? "Journaal van versie " + std::to_string(later->versie) +
                                       " (deze versie leest " + std::to_string(kVersie) + ")"
                                 : "Journaal met een onbekend record (soort " +
                                       std::to_string(static_cast<int>(*later->soort)) + ")";
    WriteLog(melding + ": " + pad);
    if (mislukt) mislukt->clear();
    return false;
  }
  using Record = JournaalLezing::Record;
  const std::vector<Record>& records = lezing.records;
  if (lezing.afgebroken) WriteLog("Journaal: onvolledig laatste record genegeerd");
  if (lezing.onleesbaar > 0) {
    WriteLog("Journaal: " + std::to_string(lezing.onleesbaar) + " records onleesbaar");
  }
  // Once the journal is gone, only the marks of these files tell a later
  // recovery that the folder holds its edits: the tables it wrote, and the
  // indexes it changed or committed.
  for (const Record& rec : records) {
    const uint8_t soort = rec.p[0];
    if ((soort == kData || soort == kDataGeflusht || soort == kHeel) &&
        rec.lengte >= 2u + rec.p[1]) {
      const std::string naam(reinterpret_cast<const char*>(rec.p + 2), rec.p[1]);
      if (!naam.empty() && naam != "." && naam != ".." && naam.find('/') == std::string::npos) {
        dragers.insert((fs::path(map) / naam).string());
      }
    } else if (soort == kSplices && rec.lengte >= 2) {
      if (const Doel* d = doelVan(rec.p[1])) dragers.insert(d->pad);
    } else if (soort == kVastgelegd && rec.lengte == 13) {
      const uint32_t masker = platform::GetLe32(rec.p + 9);
      for (const Doel& d : doelen) {
        if (masker & (uint32_t{1} << d.slot)) dragers.insert(d.pad);
      }
    }
  }

  // Each index starts from the last commit that wrote it: its side file
  // holds every record of that index before the commit. A side file that
  // is gone was renamed already.
  std::map<uint8_t, size_t> vanaf;
  std::map<uint8_t, uint64_t> nummerVan;
  // The splices of an index are changes at positions of the index as it
  // stood: after a damaged record, which may have changed any index, they
  // no longer fit for certain until a commit of that index. An index takes
  // only its records before the damage.
  auto schadeNa = [&](uint8_t slot, size_t r) {
    const auto v = vanaf.find(slot);
    const int basis = v == vanaf.end() ? 0 : records[v->second - 1].schadeVoor;
    return records[r].schadeVoor > basis;
  };
  for (size_t r = 0; r < records.size(); ++r) {
    const Record& rec = records[r];
    const uint8_t soort = rec.p[0];
    if (soort == kSplices && rec.lengte >= 6) {
      const Doel* d = doelVan(rec.p[1]);
      if (!d || platform::GetLe32(rec.p + 2) != d->entrySize) {
        for (const Doel& x : doelen) misluktHier.push_back(x.slot);
        return geefOp("onbekende index");
      }
    } else if ((soort == kData || soort == kDataGeflusht || soort == kHeel) && rec.lengte >= 2 &&
               rec.lengte >= 2u + rec.p[1] + (soort != kDataGeflusht ? 8u : 0u)) {
      const std::string naam(reinterpret_cast<const char*>(rec.p + 2), rec.p[1]);
      const bool heelKlopt = soort != kHeel || platform::GetLe64(rec.p + 2 + rec.p[1]) ==
                                                   rec.lengte - 2u - rec.p[1] - 8u;
      if (naam.empty() || naam == "." || naam == ".." || naam.find('/') != std::string::npos ||
          !heelKlopt) {
        for (const Doel& x : doelen) misluktHier.push_back(x.slot);
        return geefOp("onbekend bestand");
      }
    } else if (soort == kBasisRecord || soort == kVersieRecord) {
      // Checked by the open before the replay; nothing to apply.
    } else if (soort == kVastgelegd && rec.lengte == 13) {
      const uint32_t masker = platform::GetLe32(rec.p + 9);
      for (const Doel& d : doelen) {
        if (!(masker & (uint32_t{1} << d.slot))) continue;
        vanaf[d.slot] = r + 1;
        nummerVan[d.slot] = platform::GetLe64(rec.p + 1);
      }
    } else {
      for (const Doel& x : doelen) misluktHier.push_back(x.slot);
      return geefOp("onbekend record");
    }
  }
  // The table bytes that no later commit or flush mark of their file
  // covers go in first, in their order, and the last whole version of each
  // small file that no later commit covers; writing them again is harmless.
  {
    std::set<std::string> gedekt;
    std::set<std::string> heel;  // written whole later on
    std::vector<size_t> toepassen;
    for (size_t r = records.size(); r-- > 0;) {
      const uint8_t soort = records[r].p[0];
      if (soort == kVastgelegd) break;
      if (soort != kData && soort != kDataGeflusht && soort != kHeel) continue;
      const std::string naam(reinterpret_cast<const char*>(records[r].p + 2), records[r].p[1]);
      if (soort == kDataGeflusht) {
        gedekt.insert(naam);
      } else if (!gedekt.contains(naam) && !heel.contains(naam) &&
                 !lezing.MagGedektZijn(r, naam.size())) {
        // Bytes before a damaged record that may have been a commit or
        // their file's flush mark may be covered by it: their file keeps
        // what it holds.
        toepassen.push_back(r);
      }
      if (soort == kHeel) heel.insert(naam);
    }
    std::map<std::string, platform::RawFile> tabellen;
    bool goed = true;
    for (auto it = toepassen.rbegin(); it != toepassen.rend() && goed; ++it) {
      const Record& rec = records[*it];
      const uint8_t lengte = rec.p[1];
      const std::string tabel =
          (fs::path(map) / std::string(reinterpret_cast<const char*>(rec.p + 2), lengte)).string();
      if (rec.p[0] == kHeel) {
        // Whole or not at all: a replay cut off finds the old one or this.
        if (auto t = tabellen.find(tabel); t != tabellen.end()) {
          goed = t->second.Flush();
          tabellen.erase(t);
        }
        if (platform::FileExists(tabel)) SetFileAttributesLogged(tabel, platform::kAttrNormal);
        goed = goed && platform::WriteWholeFileAtomic(tabel, rec.p + 2 + lengte + 8,
                                                      rec.lengte - 2u - lengte - 8u);
        SetFileAttributesLogged(tabel, kGewijzigd);
        continue;
      }
      auto t = tabellen.find(tabel);
      if (t == tabellen.end()) {
        if (!platform::FileExists(tabel)) {
          WriteLog("Journaal: tabel ontbreekt: " + tabel);
          continue;
        }
        SetFileAttributesLogged(tabel, platform::kAttrNormal);
        t = tabellen.emplace(tabel, platform::RawFile()).first;
        goed = t->second.Open(tabel, platform::FileMode::ReadWrite);
        if (!goed) break;
      }
      const uint8_t* q = rec.p + 2 + lengte;
      goed = t->second.WriteAt(platform::GetLe64(q), q + 8, rec.lengte - 2u - lengte - 8u);
    }
    for (auto& [tabel, f] : tabellen) {
      goed = f.IsOpen() && f.Flush() && goed;
      f.Close();
      SetFileAttributesLogged(tabel, platform::kAttrArchive | platform::kAttrReadOnly);
    }
    if (!goed) {
      melding = "Kan de tabellen niet bijwerken uit het journaal";
      WriteLog(melding);
      return false;
    }
  }

  bool hernoemd = false;
  for (const auto& [slot, nummer] : nummerVan) {
    const Doel* d = doelVan(slot);
    const std::string zij = ZijPad(d->pad, nummer);
    if (!platform::FileExists(zij)) continue;
    if (!platform::RenameReplace(zij, d->pad)) {
      melding = "Kan de indexbestanden niet bijwerken uit het journaal";
      WriteLog(melding + ": " + zij);
      return false;
    }
    SetFileAttributesLogged(d->pad, platform::kAttrArchive | platform::kAttrReadOnly);
    hernoemd = true;
  }
  if (hernoemd) platform::FlushFolder(map);

  // The records after those commits, onto the file images.
  std::map<uint8_t, std::vector<uint8_t>> beelden;
  std::string waarom;
  for (size_t r = 0; r < records.size(); ++r) {
    const Record& rec = records[r];
    if (rec.p[0] != kSplices) continue;
    const uint8_t slot = rec.p[1];
    const auto v = vanaf.find(slot);
    if ((v != vanaf.end() && r < v->second) || schadeNa(slot, r) ||
        std::find(misluktHier.begin(), misluktHier.end(), slot) != misluktHier.end()) {
      continue;
    }
    const Doel& d = *doelVan(slot);
    try {
      auto it = beelden.find(slot);
      if (it == beelden.end()) {
        std::string file;
        if (!platform::ReadWholeFile(d.pad, file)) throw std::runtime_error("onleesbaar");
        std::vector<uint8_t> b;
        if (file.size() > IndexFile::kHeaderSize)
          b.assign(file.begin() + IndexFile::kHeaderSize, file.end());
        b.resize(b.size() / d.entrySize * d.entrySize);
        it = beelden.emplace(slot, std::move(b)).first;
      }
      std::vector<uint8_t>& b = it->second;
      const uint8_t* q = rec.p + 2;
      const uint8_t* einde = rec.p + rec.lengte;
      auto lees32 = [&] {
        if (einde - q < 4) throw std::runtime_error("record te kort");
        const uint32_t w = platform::GetLe32(q);
        q += 4;
        return w;
      };
      const uint32_t es = lees32();
      const uint32_t aantalNa = lees32();
      const uint32_t n = lees32();
      for (uint32_t i = 0; i < n; ++i) {
        const uint64_t positie = lees32();
        const uint64_t weg = lees32();
        const uint64_t erbij = lees32();
        const uint64_t aantal = b.size() / es;
        if (positie + weg > aantal || static_cast<uint64_t>(einde - q) < erbij * es) {
          throw std::runtime_error("wijziging buiten de index");
        }
        const auto plek = b.begin() + static_cast<std::ptrdiff_t>(positie * es);
        b.erase(plek, plek + static_cast<std::ptrdiff_t>(weg * es));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(positie * es), q, q + erbij * es);
        q += erbij * es;
      }
      if (b.size() / es != aantalNa) throw std::runtime_error("aantal klopt niet");
    } catch (const std::exception& e) {
      // This index keeps its file; its later records go with it.
      misluktHier.push_back(slot);
      beelden.erase(slot);
      if (waarom.empty()) waarom = e.what();
      WriteLog("Journaal: " + d.pad + ": " + e.what());
    }
  }
  ruimZijbestandenOp();

  // The replayed images go in by the same checkpoint, after the last whole
  // record: a kill during it is replayed again with the same result.
  // A damaged journal keeps its damage for a replay cut off: the commit
  // goes after all of it.
  SetFileAttributesLogged(pad, platform::kAttrNormal);
  platform::RawFile journal;
  const uint64_t pos = !lezing.schade.empty() ? inhoud.size() : lezing.einde;
  if (!journal.Open(pad, platform::FileMode::ReadWrite) || !journal.Truncate(pos)) {
    melding = "Kan journaal niet bijwerken: " + pad;
    return false;
  }
  uint64_t einde = pos;
  std::vector<Zijbestand> schrijf;
  for (auto& [slot, b] : beelden) {
    const Doel* d = doelVan(slot);
    const std::vector<uint8_t>* beeld = &b;
    schrijf.push_back({slot, d->pad,
                       [beeld](const std::string& zij) {
                         const uint8_t kop[IndexFile::kHeaderSize] = {};
                         std::vector<uint8_t> alles(kop, kop + IndexFile::kHeaderSize);
                         alles.insert(alles.end(), beeld->begin(), beeld->end());
                         platform::RawFile f;
                         const bool ok = f.Open(zij, platform::FileMode::Create) &&
                                         f.WriteAt(0, alles.data(), alles.size()) && f.Flush();
                         f.Close();
                         return ok;
                       },
                       nullptr});
  }
  if (!schrijf.empty() && !Leg(journal, einde, schrijf)) {
    melding = "Kan de indexbestanden niet bijwerken uit het journaal";
    return false;
  }
  journal.Close();
  if (!schrijf.empty()) WriteLog("Journaal van de indexbestanden verwerkt");
  if (!lezing.schade.empty()) {
    // What the lost records changed is known to no index: each is built
    // anew from its record file, also after a replay cut off, whose commit
    // stands after the damage.
    for (const Doel& d : doelen) {
      if (std::find(misluktHier.begin(), misluktHier.end(), d.slot) == misluktHier.end()) {
        misluktHier.push_back(d.slot);
      }
    }
    waarom = std::to_string(lezing.onleesbaar) + " records onleesbaar";
  }
  if (!misluktHier.empty() || !lezing.schade.empty()) return geefOp(waarom);
  if (!markeerDragers()) return false;
  DeleteFileLogged(pad);
  platform::FlushFolder(map);
  return true;
}
