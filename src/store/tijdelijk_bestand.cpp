#include "store/tijdelijk_bestand.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/file_utils.h"
#include "app/log.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

bool EindigtOpZonderCase(const std::string& tekst, const std::string& eind) {
  if (tekst.size() < eind.size()) return false;
  for (size_t i = 0; i < eind.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tekst[tekst.size() - eind.size() + i])) !=
        eind[i]) {
      return false;
    }
  }
  return true;
}

// For an archive's temporary file: the "$$$" file whose writer (in earlier
// versions) also wrote the zip library's file beside it; empty for other
// names.
std::string ArchiefHouder(const std::string& pad) {
  const size_t teken = pad.rfind("$$$");
  if (teken == std::string::npos) return {};
  const std::string archief = pad.substr(0, teken);
  if (!EindigtOpZonderCase(archief, ".zip") && !EindigtOpZonderCase(archief, ".hrx")) return {};
  const std::string rest = pad.substr(teken + 3);
  // Earlier versions let the zip library write "<name>.XXXXXX" and rename
  // it over <name>.
  if (!rest.empty() && (rest.size() != 7 || rest[0] != '.')) return {};
  return pad.substr(0, teken + 3);
}

bool ZelfdeBestand(int fd, const std::string& pad) {
  struct stat open {};
  struct stat op_pad {};
  return ::fstat(fd, &open) == 0 && ::lstat(pad.c_str(), &op_pad) == 0 &&
         open.st_dev == op_pad.st_dev && open.st_ino == op_pad.st_ino;
}

// Removes pad while this process holds it, so that no writer takes it in
// between; a writer that took it before finds its name gone (TijdelijkSlot).
bool VerwijderOnbeheerd(const std::string& pad, const std::string& houder) {
  if (IsFileLocked(pad) || (houder != pad && IsFileLocked(houder))) return false;
  const int fd = ::open(pad.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool weg = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ZelfdeBestand(fd, pad)) {
    weg = platform::RemoveFile(pad);
  }
  ::close(fd);
  return weg;
}

}  // namespace

namespace store {

bool TijdelijkSlot::Neem(const std::string& pad) {
  Geef();
  for (int poging = 0; poging < 3; ++poging) {
    const int fd = ::open(pad.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      platform::FileError fout;
      fout.write = true;
      fout.path = pad;
      fout.code = errno;
      platform::NoteFileError(fout);
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    // A clean-up may have removed the name between the open and the hold.
    if (ZelfdeBestand(fd, pad)) {
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void TijdelijkSlot::Geef() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  fd_ = -1;
}

bool IsTijdelijkBestand(const std::string& naam) {
  return EindigtOpZonderCase(naam, ".hrdf_tmp") || EindigtOpZonderCase(naam, ".~herstel") ||
         !ArchiefHouder(naam).empty();
}

int RuimTijdelijkeBestandenOp(const std::string& map) {
  const std::string waar = map.empty() ? "." : map;
  int weg = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(waar, ec)) {
    const std::string naam = e.path().filename().string();
    std::error_code ec2;
    if (!IsTijdelijkBestand(naam) || e.symlink_status(ec2).type() != fs::file_type::regular) {
      continue;
    }
    const std::string pad = e.path().string();
    const std::string houder = ArchiefHouder(pad);
    if (!VerwijderOnbeheerd(pad, houder.empty() ? pad : houder)) continue;
    WriteLog("Achtergebleven tijdelijk bestand verwijderd: " + platform::PathToProgramText(pad));
    ++weg;
  }
  if (weg > 0) platform::FlushFolder(waar);
  return weg;
}

}  // namespace store
