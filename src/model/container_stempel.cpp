#include "model/container_stempel.h"

#include <sys/stat.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/endian.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "store/stamboom_header.h"

namespace {

// The forms a stamp has had, told apart by their length: tree id, then
// size and time of the last write (first versions); size and the word hash
// below; size, XXH3 and its tag.
constexpr size_t kTijdStempel = 40;
constexpr size_t kWoordStempel = 32;
constexpr size_t kXxhStempel = 36;
constexpr uint8_t kXxhMerk[4] = {'X', 'X', 'H', '3'};

// The hash of the stamps of one earlier version, kept so that what they
// recorded (a journal, a folder's record) still compares. Folds a word at a
// time.
struct WoordHash {
  uint64_t h = 0x84222325CBF29CE4ull;
  void Voeg(const uint8_t* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) Meng(platform::GetLe64(p + i));
    uint64_t rest = 0;
    for (size_t k = 0; i + k < n; ++k) rest |= uint64_t{p[i + k]} << (8 * k);
    if (i < n) Meng(rest ^ (uint64_t{n - i} << 56));
  }
  void Meng(uint64_t w) {
    h = (h ^ (w * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  uint64_t Uitkomst(uint64_t lengte) const {
    uint64_t x = h ^ lengte;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }
};

void VoegWoordToe(std::vector<uint8_t>& stempel, uint64_t w) {
  uint8_t b[8];
  platform::PutLe64(b, w);
  stempel.insert(stempel.end(), b, b + 8);
}

bool LeesKop(platform::RawFile& f, StamboomHeader& header) {
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (f.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) return false;
  header = record_codec::Decode<StamboomHeader>(kop, "Stamboom");
  return true;
}

std::vector<uint8_t> TijdStempel(const std::string& pad) {
  struct stat st {};
  platform::RawFile f;
  StamboomHeader header;
  if (::stat(pad.c_str(), &st) != 0 || !f.Open(pad, platform::FileMode::Read) ||
      !LeesKop(f, header)) {
    return {};
  }
  std::vector<uint8_t> stempel(header.treeGuid.begin(), header.treeGuid.end());
  VoegWoordToe(stempel, static_cast<uint64_t>(st.st_size));
  VoegWoordToe(stempel, static_cast<uint64_t>(st.st_mtim.tv_sec));
  VoegWoordToe(stempel, static_cast<uint64_t>(st.st_mtim.tv_nsec));
  return stempel;
}

// The file's content, not its time: a copy or a restore that keeps the size
// changes it, a backup or sync tool that only sets the time does not. The
// container has no directory of its own to read instead, so the whole file
// is read, once per state of the file and form of the stamp.
bool Zelfde(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The stamps of the file read last, kept across calls; a save and an open
// may ask from different threads.
struct OnthoudenStempel {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  timespec mtim{}, ctim{};
  std::vector<uint8_t> stempel[2];  // by form: XXH3, word hash

  bool Van(const struct stat& st, bool metCtime = true) const {
    return size == st.st_size && dev == st.st_dev && ino == st.st_ino && Zelfde(mtim, st.st_mtim) &&
           (!metCtime || Zelfde(ctim, st.st_ctim));
  }
};
std::mutex stempelSlot;
OnthoudenStempel vorigeStempel;
// One whole read at a time: an open reads the stamp beside its unpack, and
// a take-up that asks for it meanwhile waits for that read, not a second.
std::mutex leesSlot;

std::vector<uint8_t> InhoudStempel(const std::string& pad, bool woord) {
  struct stat st {};
  if (::stat(pad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const auto onthouden = [&] {
    const std::lock_guard lock(stempelSlot);
    return vorigeStempel.Van(st) ? vorigeStempel.stempel[woord] : std::vector<uint8_t>{};
  };
  if (auto stempel = onthouden(); !stempel.empty()) return stempel;
  const std::lock_guard lezen(leesSlot);
  if (auto stempel = onthouden(); !stempel.empty()) return stempel;
  platform::RawFile f;
  StamboomHeader header;
  if (!f.Open(pad, platform::FileMode::Read) || !LeesKop(f, header)) return {};
  XXH3_state_t* xxh = XXH3_createState();
  if (xxh == nullptr) return {};
  XXH3_64bits_reset(xxh);
  WoordHash woordHash;
  // Small enough to stay in the cache between the copy and the hash.
  std::vector<uint8_t> buffer(size_t{256} << 10);
  // As far as the size it had: a file that grows meanwhile ends there.
  const auto einde = static_cast<uint64_t>(st.st_size);
  uint64_t pos = 0;
  while (pos < einde) {
    const int64_t n = f.ReadAt(pos, buffer.data(),
                               static_cast<size_t>(std::min<uint64_t>(buffer.size(), einde - pos)));
    if (n < 0) {
      XXH3_freeState(xxh);
      return {};
    }
    if (n == 0) break;
    if (woord) {
      woordHash.Voeg(buffer.data(), static_cast<size_t>(n));
    } else {
      XXH3_64bits_update(xxh, buffer.data(), static_cast<size_t>(n));
    }
    pos += static_cast<uint64_t>(n);
  }
  const uint64_t xxh64 = XXH3_64bits_digest(xxh);
  XXH3_freeState(xxh);
  std::vector<uint8_t> stempel(header.treeGuid.begin(), header.treeGuid.end());
  VoegWoordToe(stempel, pos);
  if (woord) {
    VoegWoordToe(stempel, woordHash.Uitkomst(pos));
  } else {
    VoegWoordToe(stempel, xxh64);
    stempel.insert(stempel.end(), std::begin(kXxhMerk), std::end(kXxhMerk));
  }
  const std::lock_guard lock(stempelSlot);
  if (!vorigeStempel.Van(st)) {
    vorigeStempel = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, {}};
  }
  vorigeStempel.stempel[woord] = stempel;
  return stempel;
}

}  // namespace

std::vector<uint8_t> ContainerStempel(const std::string& pad) { return InhoudStempel(pad, false); }

void ContainerHernoemd(const std::string& pad) {
  struct stat st {};
  if (::stat(pad.c_str(), &st) != 0) return;
  const std::lock_guard lock(stempelSlot);
  if (vorigeStempel.Van(st, false)) vorigeStempel.ctim = st.st_ctim;
}

bool IsContainerVan(const std::vector<uint8_t>& stempel, const std::string& pad) {
  std::vector<uint8_t> nu;
  switch (stempel.size()) {
    case kTijdStempel:
      nu = TijdStempel(pad);
      break;
    case kWoordStempel:
      nu = InhoudStempel(pad, true);
      break;
    case kXxhStempel:
      nu = InhoudStempel(pad, false);
      break;
    default:
      return false;
  }
  return !nu.empty() && nu == stempel;
}
