#include "store/work_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/globals.h"
#include "app/log.h"
#include "platform/cp1252.h"
#include "store/werkmap_vast.h"

namespace {

// The lock file of a folder that is removed while another program waits for
// it is a file no path names any more; such a hold is worth nothing.
bool NogDezelfde(int fd, const std::string& pad) {
  struct stat open {};
  struct stat op_pad {};
  if (::fstat(fd, &open) != 0 || ::stat(pad.c_str(), &op_pad) != 0) return false;
  return open.st_dev == op_pad.st_dev && open.st_ino == op_pad.st_ino;
}

void LaatLos(int& fd) {
  if (fd >= 0) {
    ::flock(fd, LOCK_UN);
    ::close(fd);
  }
  fd = -1;
}

}  // namespace

WerkmapSlot::~WerkmapSlot() { Geef(); }

std::string WerkmapSlot::Pad(const std::string& map) { return map + "/" + kBestandsnaam; }

bool WerkmapSlot::Neem(const std::string& map) {
  GeefMap();
  const std::string pad = Pad(map);
  for (int poging = 0; poging < 3; ++poging) {
    // Read-only is enough for flock, and a save leaves every file in the
    // folder read-only, the lock file included.
    const int fd = ::open(pad.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      WriteLog("Kan vergrendeling van " + platform::PathToProgramText(map) + " niet maken");
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      if (DebugModus) WriteLog("Map " + platform::PathToProgramText(map) + " is in gebruik");
      return false;
    }
    if (NogDezelfde(fd, pad)) {
      fd_ = fd;
      map_ = map;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void WerkmapSlot::Geef() {
  GeefMap();
  LaatLos(bestandFd_);
  LaatLos(bewaardFd_);
}

void WerkmapSlot::GeefMap() {
  // A folder given up is no longer flushed for this program.
  if (!map_.empty()) store::StopMap(map_);
  LaatLos(fd_);
  map_.clear();
}

bool WerkmapSlot::NeemBestand(const std::string& pad) {
  // The lock goes with the file, not its name: a hard link or a symbolic
  // link reaches the same inode.
  const int fd = ::open(pad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    WriteLog("Kan stamboombestand niet vergrendelen: " + platform::PathToProgramText(pad));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  int& plek = bestandFd_ < 0 ? bestandFd_ : bewaardFd_;
  LaatLos(plek);
  plek = fd;
  return true;
}

bool WerkmapSlot::IsBestandVastElders(const std::string& pad) {
  const int fd = ::open(pad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool vast = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!vast) ::flock(fd, LOCK_UN);
  ::close(fd);
  return vast;
}

void WerkmapSlot::VerwijderEnGeef() {
  if (fd_ >= 0) ::unlink(Pad(map_).c_str());
  Geef();
}

bool WerkmapSlot::IsVastElders(const std::string& map) { return IsBestandVastElders(Pad(map)); }
