#include "store/werkmap_vast.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/side_files.h"
#include "store/stamboom_tables.h"

namespace fs = std::filesystem;

namespace store {

namespace {

std::string MerkPad(const std::string& map) { return map + "/" + kOnvastBestand; }

bool LegVast(const std::string& map, const std::atomic<bool>* stop) {
  std::vector<std::string> paden;
  std::error_code ec;
  // The table files, as the unpack wrote them; the journal flushes itself.
  for (const auto& e : fs::directory_iterator(map, ec)) {
    std::error_code ec2;
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != kExtensieTabel || e.symlink_status(ec2).type() != fs::file_type::regular) continue;
    paden.push_back(e.path().string());
  }
  if (ec) return false;
  for (const std::string& pad : paden) {
    if (stop && stop->load(std::memory_order_relaxed)) return false;
    platform::RawFile f;
    if (!f.Open(pad, platform::FileMode::Read)) {
      // Removed since the listing: nothing of it needs to last.
      if (!platform::FileExists(pad)) continue;
      return false;
    }
    if (!f.Flush()) return false;
  }
  // The names of the files before the mark goes.
  if (!platform::FlushFolder(map)) return false;
  const std::string merk = MerkPad(map);
  if (platform::FileExists(merk) && !platform::RemoveFile(merk)) return false;
  // The folder's own name too: the journal of every edit lives in it.
  return platform::FlushFolder(map) && platform::FlushFolderOf(map);
}

// The thread waits this long before it flushes: by then the kernel has
// written most of the folder back by itself (its dirty pages expire after
// 30 seconds), and the first edits of a session, often right after the
// open, have the disk to themselves. A waiter starts it at once.
constexpr std::chrono::seconds kUitstel{30};

struct Achtergrond {
  std::string map;
  std::thread draad;
  std::atomic<bool> stop{false};
  std::mutex wacht;  // held while joining and flushing again
  bool goed = false;
  std::mutex beginMutex;
  std::condition_variable begin;
  bool nu = false;  // a waiter wants the flush now

  void Wek(bool stoppen) {
    {
      std::lock_guard lock(beginMutex);
      nu = true;
      if (stoppen) stop.store(true, std::memory_order_relaxed);
    }
    begin.notify_all();
  }
  void Draai() {
    {
      std::unique_lock lock(beginMutex);
      begin.wait_for(lock, kUitstel, [this] { return nu; });
    }
    // Stopped before it began (a save or a close): nothing to list.
    if (!stop.load(std::memory_order_relaxed)) goed = LegVast(map, &stop);
  }
};

// The running and finished flushes, joined at the latest when the program
// ends.
class Lopend {
 public:
  ~Lopend() {
    std::vector<std::shared_ptr<Achtergrond>> alle;
    {
      std::lock_guard lock(mutex_);
      alle.swap(lijst_);
    }
    for (auto& a : alle) Stop(*a);
  }
  void Voeg(std::shared_ptr<Achtergrond> a) {
    std::lock_guard lock(mutex_);
    lijst_.push_back(std::move(a));
  }
  std::vector<std::shared_ptr<Achtergrond>> Van(const std::string& pad) {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Achtergrond>> uit;
    for (const auto& a : lijst_) {
      if (pad == a->map || pad.starts_with(a->map + "/")) uit.push_back(a);
    }
    return uit;
  }
  std::vector<std::shared_ptr<Achtergrond>> Neem(const std::string& map) {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Achtergrond>> uit;
    for (auto it = lijst_.begin(); it != lijst_.end();) {
      if ((*it)->map == map) {
        uit.push_back(std::move(*it));
        it = lijst_.erase(it);
      } else {
        ++it;
      }
    }
    return uit;
  }
  static void Stop(Achtergrond& a) {
    a.Wek(true);
    std::lock_guard lock(a.wacht);
    if (a.draad.joinable()) a.draad.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<Achtergrond>> lijst_;
};

Lopend& Lopende() {
  static Lopend lopend;
  return lopend;
}

std::string ZonderSlash(std::string map) {
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  return map;
}

// A folder that is only packed and removed never needs to last.
bool Vergankelijk(const std::string& map) { return InUnflushedFolder(MerkPad(map)); }

}  // namespace

bool MarkeerOnvast(const std::string& map) {
  if (Vergankelijk(ZonderSlash(map))) return true;
  platform::RawFile f;
  if (!f.Open(MerkPad(ZonderSlash(map)), platform::FileMode::Create)) return false;
  f.Close();
  return platform::FlushFolder(ZonderSlash(map)) && platform::FlushFolderOf(ZonderSlash(map));
}

bool IsOnvast(const std::string& map) { return platform::FileExists(MerkPad(ZonderSlash(map))); }

bool ZetMerkStempel(const std::string& map, const std::vector<uint8_t>& stempel) {
  // The mark's name is on the disk since the open: its bytes need only
  // their own flush. A save before left it read-only with the folder.
  const std::string merk = MerkPad(ZonderSlash(map));
  if (!platform::FileExists(merk)) return false;
  platform::SetFileAttributes(merk, platform::kAttrNormal);
  platform::RawFile f;
  return f.Open(merk, platform::FileMode::ReadWrite) &&
         (stempel.empty() || f.WriteAt(0, stempel.data(), stempel.size())) &&
         f.Truncate(stempel.size()) && f.Flush();
}

std::vector<uint8_t> MerkStempel(const std::string& map) {
  // A stamp is a few dozen bytes; anything longer is no stamp of a save.
  constexpr int64_t kMax = 1024;
  platform::RawFile f;
  if (!f.Open(MerkPad(ZonderSlash(map)), platform::FileMode::Read)) return {};
  const int64_t grootte = f.Size();
  if (grootte <= 0 || grootte > kMax) return {};
  std::vector<uint8_t> stempel(static_cast<size_t>(grootte));
  if (f.ReadAt(0, stempel.data(), stempel.size()) != grootte) return {};
  return stempel;
}

bool LegMapVast(const std::string& map) {
  return Vergankelijk(ZonderSlash(map)) || LegVast(ZonderSlash(map), nullptr);
}

void LegMapVastOpAchtergrond(const std::string& map) {
  if (Vergankelijk(ZonderSlash(map))) return;
  auto a = std::make_shared<Achtergrond>();
  a->map = ZonderSlash(map);
  Achtergrond* p = a.get();
  try {
    a->draad = std::thread([p] { p->Draai(); });
  } catch (...) {
    // No thread to be had: the first that waits flushes the folder.
  }
  Lopende().Voeg(std::move(a));
}

bool WachtOpMap(const std::string& path) {
  bool goed = true;
  for (const auto& a : Lopende().Van(path)) {
    a->Wek(false);
    std::lock_guard lock(a->wacht);
    if (a->draad.joinable()) a->draad.join();
    if (!a->goed && !a->stop.load(std::memory_order_relaxed)) a->goed = LegVast(a->map, nullptr);
    goed = goed && a->goed;
  }
  return goed;
}

void StopMap(const std::string& map) {
  for (const auto& a : Lopende().Neem(ZonderSlash(map))) Lopend::Stop(*a);
}

namespace {

struct BasisVastlegger {
  std::string map;
  std::weak_ptr<const void> houder;
  std::function<bool(bool)> leg;
};

std::mutex g_vastleggers_mutex;
std::vector<BasisVastlegger> g_vastleggers;

}  // namespace

void ZetBasisVastlegger(const std::string& map, std::weak_ptr<const void> houder,
                        std::function<bool(bool)> leg) {
  std::lock_guard lock(g_vastleggers_mutex);
  std::erase_if(g_vastleggers, [&](const BasisVastlegger& v) {
    const bool zelfdeHouder = !v.houder.owner_before(houder) && !houder.owner_before(v.houder);
    return v.houder.expired() || zelfdeHouder || v.map == ZonderSlash(map);
  });
  g_vastleggers.push_back({ZonderSlash(map), std::move(houder), std::move(leg)});
}

bool LegBasisVastVoor(const std::string& path, bool wachtende) {
  // Only the folder's own files: a folder beside it shares its start.
  const std::string map = ZonderSlash(fs::path(path).parent_path().string());
  // A folder built only to be packed and removed (an import into a new
  // tree, a filtered copy) keeps nothing past a crash: its writes are not
  // flushed, and a record of its base would only cost flushes.
  if (Vergankelijk(map)) return true;
  std::function<bool(bool)> leg;
  std::shared_ptr<const void> houder;
  {
    std::lock_guard lock(g_vastleggers_mutex);
    if (g_vastleggers.empty()) return true;
    for (const BasisVastlegger& v : g_vastleggers) {
      if (v.map != map) continue;
      houder = v.houder.lock();
      if (houder) leg = v.leg;
      break;
    }
  }
  // Outside the lock: the step writes files of its own.
  return !leg || leg(wachtende);
}

}  // namespace store
