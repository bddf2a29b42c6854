/*
 * Decides where a template may read and write by comparing paths with lists of folders. Paths are
 * first brought to one canonical form by Canoniek, with links followed, and LigtIn then compares
 * them as text. The Voeg methods fill the lists, so they have to run before the questions that
 * depend on them. SchrijfMap goes further and opens a write folder, keeping its descriptor until
 * the object is destroyed. The functions in rapport_mappen ask the user about a folder and
 * remember a yes in the registry.
 */
#include "reports/rapport_zandbak.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/log.h"
#include "app/registry.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// weakly_canonical stops at the first part that does not exist, and a
// dangling link is such a part: an open that creates the file would follow
// it. Such a link is followed here by hand. Empty after too many links.
fs::path Volg(const std::string& pad) {
  std::error_code fout;
  fs::path p = fs::absolute(pad, fout);
  // Each round replaces one link and resolves the path again, since the target may hold links too.
  // With "/a/link" pointing to a missing "uit", "/a/link/x.txt" becomes "/a/uit/x.txt", and the
  // next round finds no link and returns it.
  for (int sprongen = 0; sprongen < 40; ++sprongen) {
    const fs::path echt = fs::weakly_canonical(p, fout);
    if (fout) return fs::absolute(p, fout).lexically_normal();
    fs::path deel;
    bool verder = false;
    for (auto it = echt.begin(); it != echt.end(); ++it) {
      deel /= *it;
      const fs::file_status st = fs::symlink_status(deel, fout);
      // Below a part that does not exist there can be no link left to follow.
      if (fout || !fs::exists(st)) break;
      if (!fs::is_symlink(st)) continue;
      const fs::path doel = fs::read_symlink(deel, fout);
      if (fout) break;
      fs::path rest;
      for (auto r = std::next(it); r != echt.end(); ++r) rest /= *r;
      // A relative target counts from the folder that holds the link, not from the current folder.
      p = (doel.is_absolute() ? doel : deel.parent_path() / doel) / rest;
      verder = true;
      break;
    }
    if (!verder) return echt;
  }
  return {};
}

}  // namespace

std::string RapportZandbak::Canoniek(const std::string& pad) {
  if (pad.empty()) return {};
  const fs::path p = Volg(pad);
  if (p.empty()) return {};
  // Slashes at the end go, because LigtIn expects a folder without one; the root "/" keeps its
  // own.
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool RapportZandbak::LigtIn(const std::string& map, const std::string& pad) {
  // Both paths must be canonical. The character after the prefix decides: "/a/rap" holds
  // "/a/rap/x" but not "/a/rapport". The root needs its own case, since its slash is already part
  // of the prefix.
  if (map.empty() || pad.size() < map.size() || pad.compare(0, map.size(), map) != 0) return false;
  return pad.size() == map.size() || pad[map.size()] == '/' || map == "/";
}

void RapportZandbak::VoegSchrijfMap(const std::string& map) {
  const std::string c = Canoniek(map);
  if (!c.empty()) schrijf_.push_back(c);
}

void RapportZandbak::VoegLeesMap(const std::string& map) {
  const std::string c = Canoniek(map);
  if (!c.empty()) lees_.push_back(c);
}

void RapportZandbak::VoegLeesBestand(const std::string& bestand) {
  const std::string c = Canoniek(bestand);
  if (!c.empty()) lees_bestanden_.push_back(c);
}

void RapportZandbak::VoegVerbodenMap(const std::string& map) {
  const std::string c = Canoniek(map);
  if (!c.empty()) verboden_.push_back(c);
}

// Looks both ways: with "/a/b" on the list, "/a/b/c" is refused because it lies inside, and "/a"
// because it would take "/a/b" along.
bool RapportZandbak::IsVerboden(const std::string& map) const {
  const std::string c = Canoniek(map);
  for (const std::string& v : verboden_)
    if (LigtIn(v, c) || LigtIn(c, v)) return true;
  return false;
}

bool RapportZandbak::MagSchrijven(const std::string& pad, std::string* canon) const {
  const std::string c = Canoniek(pad);
  // Filled in for a refusal too, so the caller has the path that was judged.
  if (canon) *canon = c;
  if (c.empty()) return false;
  for (const std::string& r : schrijf_)
    if (LigtIn(r, c)) return true;
  return false;
}

RapportZandbak::~RapportZandbak() {
  // The descriptors given out by SchrijfMap belong to this object; a caller that closed one would
  // leave a stale number here.
  for (const BewaardeMapInfo& m : mappen_) platform::CloseFolder(m.fd);
}

int RapportZandbak::BewaardeMap(const std::string& map) const {
  for (const BewaardeMapInfo& m : mappen_)
    if (m.map == map) return m.fd;
  return -1;
}

bool RapportZandbak::IsNieuweMap(int fd) const {
  for (const BewaardeMapInfo& m : mappen_)
    if (m.fd == fd) return m.nieuw;
  return false;
}

int RapportZandbak::SchrijfMap(const std::string& map, bool maken) {
  // A folder opened before is found by its text as passed in, and then maken has no effect and the
  // answer of IsNieuweMap stays what it was.
  if (const int fd = BewaardeMap(map); fd >= 0) return fd;
  const std::string c = Canoniek(map);
  if (c.empty()) return -1;
  for (const std::string& r : schrijf_) {
    if (!LigtIn(r, c)) continue;
    bool nieuw = false;
    int fd = platform::OpenFolder(r);
    if (fd < 0 && maken) {
      // The report output folder itself may be missing still.
      std::error_code fout;
      nieuw = fs::create_directories(r, fout);
      fd = platform::OpenFolder(r);
    }
    // Walks down from the write folder one part at a time, each opened relative to the one before:
    // for "/uit" and "/uit/a/b" it opens "/uit", then "a", then "b". When both paths are equal the
    // relative path is ".", which is skipped.
    for (const auto& deel : fs::path(c).lexically_relative(r)) {
      if (fd < 0) break;
      if (deel.empty() || deel == ".") continue;
      bool gemaakt = false;
      const int volgende = maken ? platform::MakeFolderAt(fd, deel.string(), &gemaakt)
                                 : platform::OpenFolderAt(fd, deel.string());
      nieuw = nieuw || gemaakt;
      // The parent is closed whether or not the next part opened, so at a failure fd is -1 and
      // nothing stays open.
      platform::CloseFolder(fd);
      fd = volgende;
    }
    // A failure under this write folder still leaves the later ones that hold the path to try.
    if (fd < 0) continue;
    mappen_.push_back({map, fd, nieuw});
    return fd;
  }
  return -1;
}

bool RapportZandbak::MagLezen(const std::string& pad, std::string* canon) const {
  const std::string c = Canoniek(pad);
  if (canon) *canon = c;
  if (c.empty()) return false;
  // A single file must match exactly; folders admit what lies below them, and write folders may be
  // read as well.
  for (const std::string& b : lees_bestanden_)
    if (b == c) return true;
  for (const std::string& r : lees_)
    if (LigtIn(r, c)) return true;
  for (const std::string& r : schrijf_)
    if (LigtIn(r, c)) return true;
  return false;
}

namespace rapport_mappen {
namespace {

constexpr const char* kSleutel = "\\Software\\Stichting Helmrod\\Helmrod\\Rapportmappen";

// One value per template and folder; its name is a hash, so that no path
// character meets the registry's naming rules, its text the pair itself.
std::string Naam(const std::string& sjabloon, const std::string& map) {
  // The line break keeps the two paths apart, so that moving characters from one to the other
  // gives a different key.
  const std::string sleutel =
      RapportZandbak::Canoniek(sjabloon) + '\n' + RapportZandbak::Canoniek(map);
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : sleutel) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char tekst[17];
  std::snprintf(tekst, sizeof tekst, "%016llx", static_cast<unsigned long long>(h));
  return tekst;
}

std::string Paar(const std::string& sjabloon, const std::string& map) {
  return RapportZandbak::Canoniek(sjabloon) + '\n' + RapportZandbak::Canoniek(map);
}

}  // namespace

std::string Vraag(const std::string& sjabloon, const std::string& map) {
  const std::string naam = platform::PathToMessageText(fs::path(sjabloon).filename().string());
  return TranslateTekst("Het sjabloon ") + naam + TranslateTekst(" wil schrijven in de map ") +
         platform::PathToMessageText(map) + TranslateTekst(". Toestaan?");
}

bool IsAfgesproken(const std::string& sjabloon, const std::string& map) {
  Register* reg = HuidigRegister();
  if (!reg || sjabloon.empty() || map.empty()) return false;
  const auto waarde = reg->ReadString(kSleutel, Naam(sjabloon, map));
  // The stored text is compared with the pair itself, so two pairs with the same hash do not share
  // a permission.
  return waarde && *waarde == Paar(sjabloon, map);
}

void ZetAfgesproken(const std::string& sjabloon, const std::string& map) {
  Register* reg = HuidigRegister();
  if (!reg || sjabloon.empty() || map.empty()) return;
  // The permission holds for this run; the next one asks again.
  if (!reg->WriteString(kSleutel, Naam(sjabloon, map), Paar(sjabloon, map)))
    WriteLog("Toestemming voor de map niet onthouden: " + reg->Fout());
}

bool VraagAfspraak(const std::string& sjabloon, const std::string& map,
                   const std::function<bool(const std::string&)>& vraag) {
  // A remembered yes skips the question. A no is not stored, so the same pair is asked again next
  // time, and without a vraag function the answer is no.
  if (IsAfgesproken(sjabloon, map)) return true;
  if (!vraag || !vraag(Vraag(sjabloon, map))) return false;
  ZetAfgesproken(sjabloon, map);
  return true;
}

}  // namespace rapport_mappen
