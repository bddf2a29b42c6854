/*
 * Builds a new tree in a locked folder beside its target and swaps the finished container in with
 * one rename. The caller runs Maak, builds and closes the tree at Container(), then calls Plaats;
 * the destructor clears up whatever is still there. map_ is filled only once the folder is locked,
 * so an empty map_ means there is nothing to clear. That same lock lets the sweep tell a cut-off
 * build from one still running. The program log is shared with the rest of the program: Maak notes
 * which one was open and LogTerug gives it back.
 */
#include "model/tijdelijke_boom.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "model/gedeelde_werkmap.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBouwBegin = "helmrod-";
// The sweep knows a build folder by these words alone: a Bouwplaats made with a soort not listed
// here would leave folders that RuimBouwplaatsenOp never removes.
constexpr const char* kBouwSoorten[] = {"import", "kopie"};

std::string BouwTekst(const std::string& pad) { return platform::PathToMessageText(pad); }

std::string MapVan(const std::string& pad) {
  const std::string map = fs::path(pad).parent_path().string();
  // A bare file name has no parent path; without the "." the later map + "/" would point at the
  // root of the disk.
  return map.empty() ? "." : map;
}

// "helmrod-<kind>-" and six characters, as mkdtemp makes it.
bool IsBouwplaatsNaam(const std::string& naam) {
  for (const char* soort : kBouwSoorten) {
    const std::string begin = std::string(kBouwBegin) + soort + "-";
    // Only the length and the beginning count: "helmrod-kopie-" is 14 characters, so a name of 20
    // that starts with it matches.
    if (naam.size() == begin.size() + 6 && naam.compare(0, begin.size(), begin) == 0) return true;
  }
  return false;
}

// An import cut off by an earlier version of the program left its tree as
// "helmrod-import-XXXXXX.hrdf" beside the target, with its side files and
// work folders; the id of such a tree, or empty.
std::string OudeImportId(const std::string& naam) {
  const std::string begin = "helmrod-import-";
  const std::string eind = ".hrdf";
  // The length is tested first, so both compares stay inside the string: 15 + 6 + 5 = 26
  // characters, and "helmrod-import-a1B2c3.hrdf" gives "a1B2c3".
  if (naam.size() != begin.size() + 6 + eind.size() || naam.compare(0, begin.size(), begin) != 0 ||
      naam.compare(begin.size() + 6, eind.size(), eind) != 0) {
    return {};
  }
  return naam.substr(begin.size(), 6);
}

// Removes such a tree unless a running program holds its work folder.
bool RuimOudeImport(const std::string& map, const std::string& id) {
  const std::string naam = "helmrod-import-" + id;
  const std::string werkmap = Stamboom::WerkmapVan(map + "/", naam);
  // Tested before anything is deleted; the false keeps this tree out of the caller's count.
  if (WerkmapSlot::IsVastElders(werkmap)) return false;
  WriteLog("Achtergebleven stamboom van een afgebroken import verwijderd: " +
           BouwTekst(map + "/" + naam + ".hrdf"));
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(map, ec)) {
    const std::string n = e.path().filename().string();
    std::error_code ec2;
    // The link itself is looked at, not what it points to, so a symbolic link to a folder is
    // passed over. The match is on the beginning of the name, which also takes folders whose names
    // go on after the work folder's.
    if (e.symlink_status(ec2).type() == fs::file_type::directory &&
        n.rfind(fs::path(werkmap).filename().string(), 0) == 0) {
      RuimWerkmap(e.path().string());
    }
  }
  for (const char* ext : {".hrdf", ".hrdf_tmp", ".log"}) {
    const std::string pad = map + "/" + naam + ext;
    platform::SetFileAttributes(pad, platform::kAttrNormal);
    platform::RemoveFile(pad);
  }
  return true;
}

}  // namespace

int RuimBouwplaatsenOp(const std::string& map, const std::string& behalve) {
  // Compared by file name alone, so behalve is taken to lie in map; an empty one matches no entry.
  const std::string eigen = fs::path(behalve).filename().string();
  int weg = 0;
  std::error_code ec;
  // Collected here and removed after the walk, because RuimOudeImport walks this same folder
  // itself and deletes from it.
  std::vector<std::string> oud;
  for (const auto& e : fs::directory_iterator(map.empty() ? "." : map, ec)) {
    std::error_code ec2;
    const std::string id = OudeImportId(e.path().filename().string());
    if (!id.empty() && e.path().filename().string() != eigen) oud.push_back(id);
    if (!IsBouwplaatsNaam(e.path().filename().string()) ||
        e.symlink_status(ec2).type() != fs::file_type::directory) {
      continue;
    }
    // A build that still runs holds its folder.
    WerkmapSlot slot;
    if (!slot.Neem(e.path().string())) continue;
    WriteLog("Achtergebleven map van een afgebroken stamboom verwijderd: " +
             BouwTekst(e.path().string()));
    // Emptied while the lock is still held, so a sweep by another program skips the folder
    // meanwhile.
    RuimWerkmap(e.path().string());
    slot.Geef();
    ++weg;
  }
  for (const std::string& id : oud) {
    if (RuimOudeImport(map.empty() ? "." : map, id)) ++weg;
  }
  if (weg > 0) platform::FlushFolder(map.empty() ? "." : map);
  return weg;
}

Bouwplaats::Bouwplaats(std::string doel, std::string soort)
    : doel_(std::move(doel)), soort_(std::move(soort)) {}

Bouwplaats::~Bouwplaats() { Ruim(); }

// Does its work once: map_ is empty afterwards, so the destructor finds nothing to do after
// Plaats. The log goes first, since it lies in the folder about to be removed and its path comes
// from container_.
void Bouwplaats::Ruim() {
  if (map_.empty()) return;
  // The lines of a build that was not placed go to the log open before it; without such a log they
  // are dropped.
  if (!geplaatst_) LogTerug(vorigLogOpen_ ? vorigLog_ : std::string());
  RuimWerkmap(map_);
  if (slot_) slot_->Geef();
  slot_.reset();
  map_.clear();
  container_.clear();
}

void Bouwplaats::LogTerug(const std::string& naar) {
  const std::string log = (fs::path(container_).replace_extension(".log")).string();
  // Only the build's own log is closed; if another log is open by now, it stays open.
  if (ProgrammaLog().IsOpen() && ProgrammaLog().LogFileName() == log) {
    ProgrammaLog().CloseLogFile();
  }
  std::string regels;
  platform::ReadWholeFile(log, regels);
  platform::SetFileAttributes(log, platform::kAttrNormal);
  platform::RemoveFile(log);
  // When nothing was read, naar is neither opened nor created.
  if (!naar.empty() && !regels.empty()) {
    platform::SetFileAttributes(naar, platform::kAttrNormal);
    platform::RawFile f;
    if (f.Open(naar, platform::FileMode::Append)) f.Append(regels.data(), regels.size());
  }
  // Comes last because naar may be this very file, and the lines are appended through a handle of
  // their own.
  if (vorigLogOpen_ && !ProgrammaLog().IsOpen()) ProgrammaLog().OpenLogFile(vorigLog_);
}

bool Bouwplaats::Maak(std::string& fout) {
  const std::string map = MapVan(doel_);
  if (!platform::DirectoryExists(map)) {
    fout = TranslateTekst("De map bestaat niet: ") + BouwTekst(map);
    return false;
  }
  RuimBouwplaatsenOp(map);
  // For "/data/gen.hrdf" and "import" this is "/data/helmrod-import-XXXXXX"; mkdtemp writes the
  // real name over the X's in place.
  std::string sjabloon = map + "/" + kBouwBegin + soort_ + "-XXXXXX";
  if (!mkdtemp(sjabloon.data())) {
    fout = TranslateTekst("Fout bij maken stamboom") + ": " + BouwTekst(map) + ": " +
           std::strerror(errno);
    return false;
  }
  slot_ = std::make_unique<WerkmapSlot>();
  if (!slot_->Neem(sjabloon)) {
    // Another program cleared it in the meantime.
    slot_.reset();
    ::rmdir(sjabloon.c_str());
    fout = TranslateTekst("Fout bij maken stamboom") + ": " + BouwTekst(map);
    return false;
  }
  // Set only now: after a failure above, map_ is still empty and Ruim leaves the disk alone.
  map_ = sjabloon;
  container_ = map_ + "/" + fs::path(doel_).filename().string();
  // The tree built here writes the program log beside it while it is open.
  vorigLogOpen_ = ProgrammaLog().IsOpen();
  vorigLog_ = ProgrammaLog().LogFileName();
  return true;
}

// Every step that can refuse comes before or at the rename; after it the target is replaced and
// the result is true.
bool Bouwplaats::Plaats(std::string& fout) {
  if (map_.empty() || !platform::FileExists(container_)) return false;
  const std::string map = MapVan(doel_);
  // Another name's folder is its tree's, and a held tree stays as it is.
  if (!DoelVrijVoorKopie(doel_, {}, fout)) return false;
  // Left by an earlier tree of this name, which the user chose to replace
  // or moved away.
  if (!RuimWerkmapVoorNieuweBoom(map + "/" + fs::path(doel_).filename().string(), fout)) {
    return false;
  }
  if (!platform::RenameReplace(container_, doel_)) {
    fout = TranslateTekst("Kan het bestand niet hernoemen: ") + BouwTekst(doel_);
    return false;
  }
  platform::FlushFolder(map);
  // Set before Ruim, which would otherwise treat the build as failed and handle its log a second
  // time.
  geplaatst_ = true;
  LogTerug((fs::path(doel_).replace_extension(".log")).string());
  platform::SetFileAttributes(doel_, platform::kAttrReadOnly);
  Ruim();
  return true;
}
