/*
 * Copies a work folder before an import and, after an import that was cut off, decides from mark
 * files whether that copy goes back or is thrown away. Maak fills a copy and marks it kGeldig
 * last, Voltooi turns the mark into kKlaar, and RuimOp reads the marks and either exchanges the
 * copy with the work folder or removes it. The progress lies on disk, in folder names and marks,
 * so the order of writes, flushes and renames decides what a crash leaves to read. The same
 * copying serves BewaarKopieVanWerkmap, which keeps a copy under a dated name.
 */
#include "model/werkmap_kopie.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/stamboom_open.h"
#include "model/tijdelijke_boom.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/werkmap_vast.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace importkopie {

namespace {

std::string ImportKopieTekst(const std::string& pad) { return platform::PathToMessageText(pad); }

bool HeeftMerk(const std::string& map, const char* merk) {
  return platform::FileExists(map + "/" + merk);
}

// Every file and folder of van into the new folder naar, each file flushed,
// with its permission bits (read-only and the archive mark among them).
bool KopieerMap(const std::string& van, const std::string& naar, bool bovenste) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(van, ec)) {
    const std::string naam = e.path().filename().string();
    // Left out at the top level alone: the lock file stays with the folder it locks, which is why
    // ZetTerug has to move it after an exchange. A file of the same name in a subfolder is copied.
    if (bovenste && (naam == WerkmapSlot::kBestandsnaam || naam == store::kOnvastBestand)) {
      continue;
    }
    const std::string doel = naar + "/" + naam;
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
      // Made with 0700 and given its real bits after it is filled; a folder without write
      // permission could not take its files otherwise.
      if (::mkdir(doel.c_str(), 0700) != 0 || !KopieerMap(e.path().string(), doel, false)) {
        return false;
      }
      ::chmod(doel.c_str(), st.st_mode & 07777);
      continue;
    }
    // lstat does not follow links, so a symbolic link ends here too and is left out without
    // failing the copy.
    if (!S_ISREG(st.st_mode)) continue;
    platform::RawFile bron;
    platform::RawFile kopie;
    if (!bron.Open(e.path().string(), platform::FileMode::Read) ||
        !kopie.Open(doel, platform::FileMode::Create, false)) {
      return false;
    }
    const int64_t n = bron.Size();
    // An empty file skips CopyFrom but is still created and flushed.
    if (n < 0 || (n > 0 && !kopie.CopyFrom(bron, 0, 0, static_cast<uint64_t>(n))) ||
        !kopie.Flush()) {
      return false;
    }
    if (::chmod(doel.c_str(), st.st_mode & 07777) != 0) return false;
  }
  // ec is set when van could not be opened; the loop then ran zero times, and without this test an
  // unreadable folder would pass for an empty one.
  return !ec && platform::FlushFolder(naar);
}

bool SchrijfMerk(const std::string& map, const char* merk) {
  platform::RawFile f;
  return f.Open(map + "/" + merk, platform::FileMode::Create, false) && f.Flush();
}

// Removes a copy so that it never looks whole on the way: its files first,
// its marks last.
void VerwijderKopie(const std::string& kopie) {
  SetFolderAttributes(kopie, platform::kAttrNormal);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kopie, ec)) {
    const std::string naam = e.path().filename().string();
    if (naam == kGeldig || naam == kKlaar) continue;
    std::error_code ec2;
    // symlink_status keeps a link to a folder from being entered: the link itself is deleted, not
    // what it points to.
    if (e.symlink_status(ec2).type() == fs::file_type::directory) {
      RuimWerkmap(e.path().string());
    } else {
      DeleteFileLogged(e.path().string());
    }
  }
  platform::RemoveFile(kopie + "/" + kGeldig);
  platform::RemoveFile(kopie + "/" + kKlaar);
  ::rmdir(kopie.c_str());
}

// Exchanges two folders in one step; false where the file system does not
// offer it.
bool Verwissel(const std::string& a, const std::string& b) {
  if (platform::FaultHits(platform::FaultOp::Rename, a) ||
      platform::FaultHits(platform::FaultOp::Rename, b)) {
    return false;
  }
  // Both names exist throughout, so a crash cannot leave the work folder's name empty. Afterwards
  // each name holds what the other held.
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

}  // namespace

std::vector<std::string> KopieenNaast(const std::string& werkmap) {
  // "<name>.kopie" and six characters.
  std::vector<std::string> uit;
  const fs::path w(werkmap);
  const std::string begin = w.filename().string() + ".kopie";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(w.parent_path(), ec)) {
    const std::string naam = e.path().filename().string();
    std::error_code ec2;
    // For a work folder "stam" begin is "stam.kopie", 10 characters, so "stam.kopieAb12Cd" with 16
    // matches, while the same name with anything after it does not.
    if (naam.size() == begin.size() + 6 && naam.compare(0, begin.size(), begin) == 0 &&
        e.symlink_status(ec2).type() == fs::file_type::directory) {
      uit.push_back(e.path().string());
    }
  }
  return uit;
}

bool HeeftHeleKopie(const std::string& werkmap) {
  for (const std::string& kopie : KopieenNaast(werkmap)) {
    if (HeeftMerk(kopie, kGeldig)) return true;
  }
  return false;
}

void VerwijderKopieen(const std::string& werkmap) {
  // The list is complete before the first removal, so the parent folder is not changed while it is
  // being read.
  const std::vector<std::string> kopieen = KopieenNaast(werkmap);
  for (const std::string& kopie : kopieen) VerwijderKopie(kopie);
  if (!kopieen.empty()) platform::FlushFolder(fs::path(werkmap).parent_path());
}

Vasthouden::Vasthouden(const std::string& werkmap) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(werkmap, ec)) {
    std::error_code ec2;
    // A table file: the close removes the folder's own marks and records
    // (".helmrod.*") first, and a hold on one of those would go with it.
    if (e.path().filename().string().starts_with('.') ||
        e.symlink_status(ec2).type() != fs::file_type::regular) {
      continue;
    }
    fd_ = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) continue;
    // A shared lock goes together with other shared ones. LOCK_NB makes a file that another holds
    // exclusively fail at once, and the next file is tried; the first lock gained is kept until
    // the destructor.
    if (::flock(fd_, LOCK_SH | LOCK_NB) == 0) return;
    ::close(fd_);
    fd_ = -1;
  }
}

Vasthouden::~Vasthouden() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

bool Maak(const std::string& werkmap, const std::vector<uint8_t>& basis, std::string& kopie,
          std::string& fout) {
  // mkdtemp replaces the six X's in place, which gives the six characters KopieenNaast looks for.
  std::string sjabloon = werkmap + ".kopieXXXXXX";
  if (!mkdtemp(sjabloon.data())) {
    fout = TranslateTekst("Kan geen kopie van de stamboom maken: ") + std::strerror(errno);
    return false;
  }
  // The order matters: kGeldig is written after every file and the basis record, so a crash before
  // it leaves a copy that RuimOp does not put back. The last flush makes the copy's name in the
  // parent folder lasting. An empty basis writes no record.
  if (!KopieerMap(werkmap, sjabloon, true) ||
      (!basis.empty() && !IndexJournaal::SchrijfBasisBestand(sjabloon, {basis})) ||
      !SchrijfMerk(sjabloon, kGeldig) || !platform::FlushFolder(sjabloon) ||
      !platform::FlushFolder(fs::path(werkmap).parent_path())) {
    fout = TranslateTekst("Kan geen kopie van de stamboom maken: ") + ImportKopieTekst(werkmap);
    VerwijderKopie(sjabloon);
    return false;
  }
  kopie = sjabloon;
  return true;
}

void Voltooi(const std::string& kopie) {
  // Renamed before anything is deleted: from here RuimOp no longer finds kGeldig, so a crash
  // during the removal is reported as Voltooid and the work folder keeps the import.
  if (platform::RenameReplace(kopie + "/" + kGeldig, kopie + "/" + kKlaar)) {
    platform::FlushFolder(kopie);
  }
  VerwijderKopie(kopie);
}

bool ZetTerug(const std::string& kopie, const std::string& werkmap) {
  // The exchange carries kGeldig into the work folder along with the files. That is how RuimOp
  // sees, after a crash just past this point, that the copy is already back.
  if (!Verwissel(kopie, werkmap)) {
    WriteLog("Kan de kopie niet terugzetten: " + ImportKopieTekst(kopie) + ": " +
             std::strerror(errno));
    return false;
  }
  // The hold of the program on the work folder belongs to the name.
  const std::string slot = WerkmapSlot::Pad(kopie);
  // KopieerMap left the lock file out, so after the exchange it lies under the copy's name. It is
  // moved only when the work folder has none, so that an existing lock is not replaced.
  if (platform::FileExists(slot) && !platform::FileExists(WerkmapSlot::Pad(werkmap))) {
    platform::RenameReplace(slot, WerkmapSlot::Pad(werkmap));
  }
  platform::FlushFolder(werkmap);
  platform::FlushFolder(fs::path(werkmap).parent_path());
  return true;
}

void RondAf(const std::string& werkmap) {
  // The neighbours go first and the mark last, with a flush between. A crash halfway leaves
  // kGeldig in the work folder, and RuimOp starts this again; without the mark, another whole copy
  // still beside it would be put back over the work folder.
  for (const std::string& naast : KopieenNaast(werkmap)) RuimWerkmap(naast);
  platform::FlushFolder(fs::path(werkmap).parent_path());
  platform::RemoveFile(werkmap + "/" + kGeldig);
  platform::FlushFolder(werkmap);
}

Afloop RuimOp(const std::string& werkmap) {
  // The mark in the work folder itself means the exchange was done but RondAf did not finish.
  if (HeeftMerk(werkmap, kGeldig)) {
    RondAf(werkmap);
    return Afloop::Teruggezet;
  }
  const std::vector<std::string> kopieen = KopieenNaast(werkmap);
  for (const std::string& kopie : kopieen) {
    // The first whole copy that can be exchanged wins; RondAf removes the others. When an exchange
    // fails, the next whole copy is tried.
    if (HeeftMerk(kopie, kGeldig) && ZetTerug(kopie, werkmap)) {
      RondAf(werkmap);
      return Afloop::Teruggezet;
    }
  }
  Afloop afloop = Afloop::Geen;
  for (const std::string& kopie : kopieen) {
    // A whole copy that could not go back stays for the next open.
    if (HeeftMerk(kopie, kGeldig)) continue;
    std::error_code ec;
    if (HeeftMerk(kopie, kKlaar)) {
      // Voltooid overrides Teruggezet whatever the order: with one copy holding kKlaar and one
      // half filled, the outcome is Voltooid. An empty copy, cut off right after mkdtemp, leaves
      // the outcome as it was, so on its own it gives Geen and no message.
      afloop = Afloop::Voltooid;
    } else if (afloop == Afloop::Geen && !fs::is_empty(kopie, ec)) {
      // Never whole: the import had not begun.
      afloop = Afloop::Teruggezet;
    }
    VerwijderKopie(kopie);
  }
  return afloop;
}

}  // namespace importkopie

// The outcome is returned, not shown; the user hears it when it is passed to MeldAfgebrokenImport.
importkopie::Afloop NeemAfgebrokenImportOp(const std::string& werkmap,
                                           const std::string& container) {
  RuimBouwplaatsenOp(fs::path(container).parent_path().string(), container);
  return importkopie::RuimOp(werkmap);
}

void MeldAfgebrokenImport(importkopie::Afloop afloop, const std::string& container) {
  if (afloop == importkopie::Afloop::Geen) return;
  const std::string pad = platform::PathToMessageText(container);
  if (afloop == importkopie::Afloop::Teruggezet) {
    WriteLog("Afgebroken GEDCOM import teruggedraaid: " + pad);
    ShowInformatie(TranslateTekst("Een GEDCOM import in stamboom ") + pad +
                   TranslateTekst(" is afgebroken. De stamboom is zoals hij voor de import was."));
  } else {
    WriteLog("Afgebroken GEDCOM import was voltooid: " + pad);
    ShowInformatie(TranslateTekst("Een GEDCOM import in stamboom ") + pad +
                   TranslateTekst(" is afgebroken nadat hij was voltooid. De stamboom bevat de "
                                  "hele import."));
  }
}

// Copies the work folder and leaves the original in its place. Returns the dated name, or an empty
// string when the copy or its renaming failed.
std::string BewaarKopieVanWerkmap(const std::string& werkmap) {
  // Whole before it takes its dated name: a copy cut off has another.
  std::string deel = werkmap + ".bewaard-deelXXXXXX";
  if (!mkdtemp(deel.data())) {
    WriteLog("FOUT: geen kopie van " + platform::PathToProgramText(werkmap) + ": " +
             std::strerror(errno));
    return {};
  }
  std::string bewaard;
  // Passing deel makes BewaarWerkmap give the dated name to the copy instead of to the work
  // folder. Until then the copy carries ".bewaard-deel", which OpzijGezetteMappen does not list.
  if (importkopie::KopieerMap(werkmap, deel, true)) bewaard = BewaarWerkmap(werkmap, deel);
  if (bewaard.empty()) RuimWerkmap(deel);
  return bewaard;
}
