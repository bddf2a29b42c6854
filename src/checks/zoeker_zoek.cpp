/*
 * Walks folders and turns the trees, backups and program files it meets into rows. Zoek trims a
 * root and hands it to Loop, which descends folder by folder and gives each regular file to
 * Bestand; that picks the row builder by name and passes the rows to the melder. Trees on disk and
 * trees inside a backup share BoomRij, which gets the first bytes and a callback that finds the
 * person file in either place. The set of visited folders carries over from root to root, so
 * overlapping roots are walked once. The mount functions supply the roots to choose from.
 */
#include "checks/zoeker_zoek.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <sstream>

#include "app/hrd_version.h"
#include "app/tekst_case.h"
#include "platform/endian.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "store/stamboom_header.h"

namespace {

constexpr size_t kKop = StamboomHeader::kSize;
// The bytes before the first person record, taken off the file size before records are counted.
constexpr size_t kPersoonKop = 20;
// An entry this large is no tree anybody made; its bytes are not read.
constexpr uint64_t kMaxEntry = 4ull << 30;

std::string Lower(const std::string& s) { return LowerCaseTekst(s); }

bool EindigtOp(const std::string& s, const std::string& eind) {
  // The size test comes first, because the subtraction would wrap for a text shorter than the
  // ending.
  return s.size() >= eind.size() && s.compare(s.size() - eind.size(), eind.size(), eind) == 0;
}

std::string ZonderExtensie(const std::string& naam) {
  const size_t punt = naam.find_last_of('.');
  return punt == std::string::npos ? naam : naam.substr(0, punt);
}

bool IsBoomNaam(const std::string& naam) {
  const std::string l = Lower(naam);
  return EindigtOp(l, ".hrd") || EindigtOp(l, ".hrdf");
}

// The mounts text unescapes "\040" and the like in its fields.
std::string Ontsnap(const std::string& veld) {
  std::string uit;
  for (size_t i = 0; i < veld.size(); ++i) {
    // A backslash with three characters after it is read as an octal code: "\040" is 32, a space,
    // so "/media/usb\040stick" becomes "/media/usb stick". The index moves on by 3 here and by 1
    // in the loop.
    if (veld[i] == '\\' && i + 3 < veld.size() &&
        std::isdigit(static_cast<unsigned char>(veld[i + 1]))) {
      uit += static_cast<char>(std::stoi(veld.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      uit += veld[i];
    }
  }
  return uit;
}

bool IsBinnen(const std::string& pad, const std::string& wortel) {
  // The root needs its own case, since the test below would look for a slash just after it. That
  // slash test keeps "/mediabox" from counting as inside "/media".
  if (wortel == "/") return true;
  return pad == wortel || (pad.size() > wortel.size() &&
                           pad.compare(0, wortel.size(), wortel) == 0 && pad[wortel.size()] == '/');
}

std::string Pad(const std::string& map, const std::string& naam) {
  return map.empty() || map.back() == '/' ? map + naam : map + "/" + naam;
}

// Gives -1 when the path cannot be examined, which ZoekerDatum shows as "-".
int64_t Tijd(const std::string& pad) {
  struct stat st;
  if (::lstat(pad.c_str(), &st) != 0) return -1;
  return st.st_mtime;
}

// The name in a folder that equals naam without regard to letter case: the
// exact name first.
std::string ZoekNaam(const std::string& map, const std::string& naam) {
  struct stat st;
  // Besides saving a folder scan, this makes the exact name win when two names differ only in
  // case. Without an exact match, the first one in readdir order is taken.
  if (::lstat(Pad(map, naam).c_str(), &st) == 0) return naam;
  if (platform::FaultHits(platform::FaultOp::ReadDir, map)) return {};
  DIR* d = ::opendir(map.c_str());
  if (d == nullptr) return {};
  std::string gevonden;
  const std::string l = Lower(naam);
  while (dirent* e = ::readdir(d)) {
    if (Lower(e->d_name) == l) {
      gevonden = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return gevonden;
}

// Up to n bytes from the start of a regular file; false when it cannot be
// opened or read.
bool LeesBegin(const std::string& pad, size_t n, std::vector<uint8_t>& uit, uint64_t& grootte) {
  struct stat st;
  // Anything but a regular file is turned away before the open, which on a named pipe could block.
  if (::lstat(pad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Read)) return false;
  uit.resize(n);
  const int64_t gelezen = f.ReadAt(0, uit.data(), n);
  if (gelezen < 0) return false;
  // A short file leaves a short buffer, so users of these bytes must check its size before reading
  // a field.
  uit.resize(static_cast<size_t>(gelezen));
  const int64_t size = f.Size();
  grootte = size < 0 ? 0 : static_cast<uint64_t>(size);
  return true;
}

// What a search for the person file yields: grootte is the size of the whole file, while kop holds
// no more than its first 20 bytes.
struct PersoonBestand {
  bool gevonden = false;
  uint64_t grootte = 0;
  std::vector<uint8_t> kop;
};
using PersoonZoeker = std::function<PersoonBestand(const std::string& naam)>;

// The row of a tree from its first bytes; persoon finds the person file of
// an older tree by its name in the tree's "Genealogie" folder.
ZoekerRij BoomRij(const std::string& naam, const std::vector<uint8_t>& kop, uint64_t grootte,
                  const PersoonZoeker& persoon, bool inKopie, bool& isBoom) {
  ZoekerRij rij;
  rij.naam = naam;
  isBoom = true;
  // Too short for the first word. The callers also pass empty bytes for a file they could not
  // read, so that it shows up as a "Fout" row and does not vanish from the list.
  if (kop.size() < 4) {
    rij.soort = ZoekerSoort::Fout;
    rij.versie = "-";
    rij.personen = "-";
    return rij;
  }
  const uint32_t woord = platform::GetLe32(kop.data());
  // Any other first word means that only the name looked like a tree; the callers then drop the
  // row.
  if (woord != 999 && (woord < 0x5E1B7300u || woord > 0x5E1B7999u)) {
    isBoom = false;
    return rij;
  }
  // Where the program's version sits: in the header of a container, at the
  // end of the first record of an older tree's first file.
  uint32_t nummer = 0;
  // Each read is covered by a size test, such as 840 + 4 = 844 for the older kind. When the bytes
  // are too few, nummer stays 0.
  if (woord >= StamboomHeader::kFormatOudeMapVan) {
    if (kop.size() >= kKop) nummer = platform::GetLe32(kop.data() + 916);
  } else if (kop.size() >= 844) {
    nummer = platform::GetLe32(kop.data() + 840);
  }
  const HrdVersion v(nummer);
  rij.versie = v.ToDisplayTekst("-");
  std::string personen = "-";
  uint64_t size = 0;
  // Versions before 3.4 keep their persons in "jan.sp" for a tree "jan.hrd", and 3.4 keeps them in
  // "jan_sp.hlf". Later versions have the count in the tree's own header.
  const bool oud = v.GetMajor() < 3 || (v.GetMajor() == 3 && v.GetMinor() < 4);
  const bool hlf = v.GetMajor() == 3 && v.GetMinor() == 4;
  if (oud || hlf) {
    const std::string basis = ZonderExtensie(naam);
    const PersoonBestand p = persoon(oud ? basis + ".sp" : basis + "_sp.hlf");
    if (p.gevonden) {
      size = p.grootte;
      // The record length sits at byte 8 of the person file. A file of 1020 bytes with length 100
      // gives (1020 - 20) / 100 = 10 persons; the division drops an incomplete last record.
      const uint32_t deler = p.kop.size() >= kPersoonKop ? platform::GetLe32(p.kop.data() + 8) : 0;
      // A header with 0 at its record length gives no count at all.
      if (deler != 0 && size >= kPersoonKop)
        personen = std::to_string((size - kPersoonKop) / deler);
    }
  } else {
    size = grootte;
    // The count takes bytes 1180 to 1183. A header cut off before that gives "0", not "-".
    personen = std::to_string(kop.size() >= 1184 ? platform::GetLe32(kop.data() + 1180) : 0u);
  }
  // Size 0 means that the person file of an older tree is missing or empty, or that a newer tree's
  // own size is unknown or zero.
  if (size == 0) {
    rij.soort = ZoekerSoort::Fout;
    rij.personen = "-";
  } else {
    const bool beta = v.IsBeta();
    rij.soort = inKopie ? (beta ? ZoekerSoort::TestVeiligKopie : ZoekerSoort::VeiligKopie)
                        : (beta ? ZoekerSoort::TestStamboom : ZoekerSoort::Stamboom);
    rij.personen = personen;
  }
  return rij;
}

struct ZipSluiter {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);  // discard: never writes the archive back
  }
};

// The entry name's folders and file name, or false for a name that is no
// plain relative path (absolute, "..", a folder entry, control characters).
bool VeiligeEntry(const std::string& naam, std::string& map, std::string& bestand) {
  if (naam.empty() || naam[0] == '/' || naam[0] == '\\' || naam.back() == '/') return false;
  std::string s = naam;
  // Backslashes become slashes first, so that both kinds of separator pass the same checks.
  // "boom\Genealogie\jan.sp" gives the folder "boom/Genealogie/" and the file "jan.sp".
  std::replace(s.begin(), s.end(), '\\', '/');
  size_t begin = 0;
  while (begin <= s.size()) {
    // find gives npos for the last piece, which min turns into the end of the text; begin then
    // passes the end and the loop stops.
    const size_t eind = std::min(s.find('/', begin), s.size());
    const std::string deel = s.substr(begin, eind - begin);
    // A colon in second place marks a drive letter, as in "C:".
    if (deel == ".." || (deel.size() >= 2 && deel[1] == ':')) return false;
    for (unsigned char c : deel) {
      if (c < 0x20) return false;
    }
    begin = eind + 1;
  }
  const size_t slash = s.find_last_of('/');
  // The folder keeps its slash, because callers join it to a file name without adding one.
  map = slash == std::string::npos ? "" : s.substr(0, slash + 1);
  bestand = slash == std::string::npos ? s : s.substr(slash + 1);
  return !bestand.empty();
}

// Up to n bytes from the start of an entry, in memory; false when the entry
// is not to be read (sizes beyond reason) or cannot be read.
bool LeesEntry(zip_t* z, zip_uint64_t index, const zip_stat_t& st, uint64_t archief, size_t n,
               std::vector<uint8_t>& uit) {
  // libzip fills a field only when its bit in valid is set, so the sizes may not be used before
  // this test.
  if ((st.valid & ZIP_STAT_SIZE) == 0 || (st.valid & ZIP_STAT_COMP_SIZE) == 0) return false;
  // Packed data cannot be larger than the archive that holds it, so such an entry contradicts
  // itself.
  if (st.comp_size > archief || st.size > kMaxEntry) return false;
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(z, index, 0), &zip_fclose);
  if (!in) return false;
  // At most n bytes are reserved, whatever size the entry claims.
  uit.resize(static_cast<size_t>(std::min<uint64_t>(n, st.size)));
  size_t klaar = 0;
  while (klaar < uit.size()) {
    const zip_int64_t r = zip_fread(in.get(), uit.data() + klaar, uit.size() - klaar);
    // An error or an early end stops the reading but still returns true with the bytes so far; the
    // buffer's size tells how many there are.
    if (r <= 0) break;
    klaar += static_cast<size_t>(r);
  }
  uit.resize(klaar);
  return true;
}

}  // namespace

// Names are compared whole, so "fuse.sshfs" is not caught by the other fuse types and can become a
// network root.
bool ZoekerIsPseudoFs(const std::string& type) {
  static const char* const kPseudo[] = {
      "proc",    "sysfs",     "devtmpfs", "devpts",      "tmpfs",           "cgroup",     "cgroup2",
      "pstore",  "bpf",       "tracefs",  "debugfs",     "securityfs",      "configfs",   "fusectl",
      "mqueue",  "hugetlbfs", "autofs",   "binfmt_misc", "efivarfs",        "rpc_pipefs", "nsfs",
      "overlay", "squashfs",  "ramfs",    "selinuxfs",   "fuse.gvfsd-fuse", "fuse.portal"};
  for (const char* p : kPseudo) {
    if (type == p) return true;
  }
  return false;
}

std::vector<ZoekerWortel> ZoekerWortelsUit(
    const std::string& mounts, const std::string& home,
    const std::function<bool(const std::string&)>& verwisselbaar) {
  std::vector<ZoekerWortel> wortels;
  // The home folder goes first, so a mount on the same path is dropped as a duplicate and home
  // stays switched on.
  if (!home.empty()) wortels.push_back({home, ZoekerGroep::Vast, true});
  std::istringstream in(mounts);
  std::string regel;
  while (std::getline(in, regel)) {
    std::istringstream velden(regel);
    std::string bron, punt, type;
    if (!(velden >> bron >> punt >> type)) continue;
    bron = Ontsnap(bron);
    punt = Ontsnap(punt);
    if (ZoekerIsPseudoFs(type) || punt.empty() || punt[0] != '/') continue;
    ZoekerWortel w{punt, ZoekerGroep::Vast, false};
    // The type decides before the place: a disc mounted under "/media" is still Cdrom, and a
    // network share there is still Netwerk.
    if (type == "iso9660" || type == "udf") {
      w.groep = ZoekerGroep::Cdrom;
    } else if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" ||
               type == "smbfs" || type == "fuse.sshfs" || type == "sshfs" || type == "9p" ||
               type == "afs" || type == "ceph" || type == "glusterfs" || type == "fuse.rclone") {
      w.groep = ZoekerGroep::Netwerk;
    } else if (IsBinnen(punt, "/media") || IsBinnen(punt, "/run/media") ||
               (bron.rfind("/dev/", 0) == 0 && verwisselbaar && verwisselbaar(bron))) {
      w.groep = ZoekerGroep::Verwisselbaar;
    }
    // Only fixed disks start switched on; the other groups wait for the user's choice.
    w.aan = w.groep == ZoekerGroep::Vast;
    bool dubbel = false;
    // The first root with a path wins, so two mounts on one point give one root.
    for (const auto& o : wortels) dubbel = dubbel || o.pad == punt;
    if (!dubbel) wortels.push_back(w);
  }
  return wortels;
}

std::vector<ZoekerWortel> ZoekerWortels() {
  std::string mounts;
  platform::ReadWholeFile("/proc/self/mounts", mounts);
  auto verwisselbaar = [](const std::string& dev) {
    // /dev/sdb1 -> /sys/block/sdb/removable; a partition's disk is its name
    // less the trailing digits (and a "p" before them for nvme/mmcblk).
    std::string naam = dev.substr(5);
    // The callback is asked only about sources that start with "/dev/", so cutting 5 characters is
    // within the text. For "sdb1" the names tried are "sdb1" and "sdb". For "nvme0n1p2" they are
    // "nvme0n1p2", "nvme0n1p" and "nvme0n1", the "p" going only after the second try.
    std::string flag;
    for (int poging = 0; poging < 3 && !naam.empty(); ++poging) {
      if (platform::ReadWholeFile("/sys/block/" + naam + "/removable", flag))
        return !flag.empty() && flag[0] == '1';
      while (!naam.empty() && std::isdigit(static_cast<unsigned char>(naam.back())))
        naam.pop_back();
      if (poging == 1 && !naam.empty() && naam.back() == 'p') naam.pop_back();
    }
    return false;
  };
  return ZoekerWortelsUit(mounts, platform::HomeFolder(), verwisselbaar);
}

// These texts are also the keys for translation, which ZoekerKolom does when it shows them.
const char* ZoekerSoortTekst(ZoekerSoort soort) {
  switch (soort) {
    case ZoekerSoort::Stamboom:
      return "Stamboom";
    case ZoekerSoort::TestStamboom:
      return "TEST-Stamboom";
    case ZoekerSoort::VeiligKopie:
      return "Veiligh.Kopie";
    case ZoekerSoort::TestVeiligKopie:
      return "TEST-Veiligh.Kopie";
    case ZoekerSoort::Programma:
      return "Programma";
    case ZoekerSoort::TestProgramma:
      return "TEST-Programma";
    case ZoekerSoort::Helpbestand:
      return "Helpbestand";
    case ZoekerSoort::Configuratie:
      return "Configuratie";
    case ZoekerSoort::Fout:
      return "Fout";
  }
  return "Fout";
}

// Local time with the year first and fixed widths, so that sorting the column as text also sorts
// it by time. A negative time gives "-".
std::string ZoekerDatum(int64_t tijd) {
  if (tijd < 0) return "-";
  const time_t t = static_cast<time_t>(tijd);
  struct tm tm {};
  if (localtime_r(&t, &tm) == nullptr) return "-";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

void ZoekerStamboom(const std::string& map, const std::string& naam, std::vector<ZoekerRij>& uit) {
  const std::string pad = Pad(map, naam);
  std::vector<uint8_t> kop;
  uint64_t grootte = 0;
  const bool gelezen = LeesBegin(pad, kKop, kop, grootte);
  if (!gelezen) kop.clear();
  // Both the folder and the file are found without regard to letter case, so "GENEALOGIE/JAN.SP"
  // serves for "jan.hrd" too.
  auto persoon = [&map](const std::string& bestand) {
    PersoonBestand p;
    const std::string gen = ZoekNaam(map, "Genealogie");
    if (gen.empty()) return p;
    const std::string genMap = Pad(map, gen);
    const std::string echt = ZoekNaam(genMap, bestand);
    if (echt.empty()) return p;
    p.gevonden = LeesBegin(Pad(genMap, echt), kPersoonKop, p.kop, p.grootte);
    return p;
  };
  bool isBoom = false;
  ZoekerRij rij = BoomRij(naam, kop, grootte, persoon, false, isBoom);
  if (!isBoom) return;
  rij.datum = ZoekerDatum(Tijd(pad));
  rij.map = map;
  rij.pad = pad;
  uit.push_back(rij);
}

void ZoekerVeiligheidskopie(const std::string& map, const std::string& naam,
                            std::vector<ZoekerRij>& uit) {
  const std::string pad = Pad(map, naam);
  // One row for the archive as a whole, used when it cannot be opened or its entries cannot be
  // counted. The name loses its last four characters, so "jan.hrx" shows as "jan". An archive that
  // opens but holds no tree gives no row.
  auto geheel = [&] {
    ZoekerRij rij;
    rij.naam = naam.size() > 4 ? naam.substr(0, naam.size() - 4) : naam;
    rij.soort = ZoekerSoort::VeiligKopie;
    rij.versie = "-";
    rij.personen = "-";
    rij.datum = ZoekerDatum(Tijd(pad));
    rij.map = map;
    rij.pad = pad;
    uit.push_back(rij);
  };
  struct stat st;
  if (::lstat(pad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const uint64_t archief = static_cast<uint64_t>(st.st_size);
  int code = 0;
  std::unique_ptr<zip_t, ZipSluiter> z(zip_open(pad.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    geheel();
    return;
  }
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  if (n < 0) {
    geheel();
    return;
  }
  // The entries by their lower-case names, for the person files of older trees.
  struct Entry {
    zip_uint64_t index;
    zip_stat_t st;
    std::string map, bestand;
  };
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < n; ++i) {
    Entry e{static_cast<zip_uint64_t>(i), {}, {}, {}};
    zip_stat_init(&e.st);
    // The raw flag returns names as the bytes stored in the archive, without conversion. Entries
    // without usable data or with an unfit name are left out, which is why each Entry keeps its
    // own index: its place in the vector may differ.
    if (zip_stat_index(z.get(), e.index, ZIP_FL_ENC_RAW, &e.st) != 0 || e.st.name == nullptr)
      continue;
    if (!VeiligeEntry(e.st.name, e.map, e.bestand)) continue;
    entries.push_back(e);
  }
  // Each tree in the archive gets its own row, and all of them carry the archive's path.
  for (const Entry& e : entries) {
    if (!IsBoomNaam(e.bestand)) continue;
    std::vector<uint8_t> kop;
    const bool gelezen = LeesEntry(z.get(), e.index, e.st, archief, kKop, kop);
    if (!gelezen) kop.clear();
    auto persoon = [&](const std::string& bestand) {
      PersoonBestand p;
      // For "boom/jan.hrd" with "jan.sp" this looks for "boom/genealogie/jan.sp", so a tree finds
      // only the person file beside it, not one of the same name in another folder of the archive.
      const std::string gezocht = Lower(e.map + "Genealogie/" + bestand);
      for (const Entry& o : entries) {
        if (Lower(o.map + o.bestand) != gezocht) continue;
        p.gevonden = LeesEntry(z.get(), o.index, o.st, archief, kPersoonKop, p.kop);
        // The size comes from the archive's directory, because only the first bytes are unpacked.
        p.grootte = p.gevonden ? o.st.size : 0;
        break;
      }
      return p;
    };
    bool isBoom = false;
    ZoekerRij rij = BoomRij(e.bestand, kop, gelezen ? e.st.size : 0, persoon, true, isBoom);
    if (!isBoom) continue;
    if (!gelezen) {
      rij.soort = ZoekerSoort::Fout;
      rij.versie = "-";
      rij.personen = "-";
    }
    // The entry's own time, not that of the archive file.
    rij.datum = (e.st.valid & ZIP_STAT_MTIME) ? ZoekerDatum(e.st.mtime) : "-";
    rij.map = pad;
    rij.pad = pad;
    uit.push_back(rij);
  }
}

void ZoekerProgramma(const std::string& map, const std::string& naam, std::vector<ZoekerRij>& uit) {
  const std::string pad = Pad(map, naam);
  ZoekerRij rij;
  rij.naam = naam;
  rij.personen = "-";
  rij.datum = ZoekerDatum(Tijd(pad));
  rij.map = map;
  rij.pad = pad;
  // These names must match exactly, with their letter case; any other name adds no row.
  if (naam == "helmrod") {
    const HrdVersion v(pad);
    rij.soort = v.IsBeta() ? ZoekerSoort::TestProgramma : ZoekerSoort::Programma;
    rij.versie = v.ToDisplayTekst("-");
  } else if (naam == "helmrod.cfg") {
    rij.soort = ZoekerSoort::Configuratie;
  } else if (naam == "help") {
    rij.soort = ZoekerSoort::Helpbestand;
  } else {
    return;
  }
  uit.push_back(rij);
}

// Without trailing slashes the last part of the path is the folder's name, which Loop compares. A
// root of "/" stays as it is.
bool ZoekerZoektocht::Zoek(const std::string& wortel) {
  std::string w = wortel;
  while (w.size() > 1 && w.back() == '/') w.pop_back();
  return Loop(w, 0);
}

// Returns false only when the walk must stop, and each level passes that up at once. A folder that
// cannot be read is counted and gives true, so the walk goes on with the next one.
bool ZoekerZoektocht::Loop(const std::string& map, int diepte) {
  melder_.Map(map);
  struct stat eigen;
  if (::lstat(map.c_str(), &eigen) != 0 || !S_ISDIR(eigen.st_mode)) {
    ++onleesbaar_;
    return true;
  }
  // Device and inode identify a folder whatever path led to it. A second visit, for example to the
  // home folder after it was a root itself, ends here without counting as unreadable.
  if (!bezocht_.insert({static_cast<uint64_t>(eigen.st_dev), static_cast<uint64_t>(eigen.st_ino)})
           .second)
    return true;
  DIR* d = platform::FaultHits(platform::FaultOp::ReadDir, map) ? nullptr : ::opendir(map.c_str());
  if (d == nullptr) {
    ++onleesbaar_;
    return true;
  }
  // All names are read and the folder is closed before descending, so a deep walk does not hold an
  // open folder per level, and the sort gives a fixed order.
  std::vector<std::string> namen;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") namen.push_back(n);
  }
  ::closedir(d);
  std::sort(namen.begin(), namen.end());
  const bool binnenHelmrod = Lower(map.substr(map.find_last_of('/') + 1)) == "helmrod";
  for (const std::string& n : namen) {
    // Asked before each name: it blocks during a pause and gives false after a stop.
    if (!melder_.Stap()) return false;
    const std::string pad = Pad(map, n);
    struct stat st;
    // lstat: a symbolic link is never followed, to a folder or a file.
    if (::lstat(pad.c_str(), &st) != 0) continue;
    // A root has depth 0, so with maxDiepte 2 the walk enters folders down to depth 2 and skips
    // those below.
    if (S_ISDIR(st.st_mode)) {
      // Another file system is a root of its own (or a pseudo one); the depth
      // bound ends any walk that the visited set would not.
      if (st.st_dev != eigen.st_dev || diepte >= opties_.maxDiepte) continue;
      // The help folder gets a row of its own and is still searched like any other folder.
      if (opties_.programma && binnenHelmrod && n == "help") {
        std::vector<ZoekerRij> rijen;
        ZoekerProgramma(map, n, rijen);
        for (const auto& r : rijen) melder_.Rij(r);
      }
      if (!Loop(pad, diepte + 1)) return false;
    } else if (S_ISREG(st.st_mode)) {
      // Links, sockets and devices match neither branch and are passed over.
      Bestand(map, n, st.st_mtime);
    }
  }
  return true;
}

void ZoekerZoektocht::Bestand(const std::string& map, const std::string& naam, int64_t) {
  std::vector<ZoekerRij> rijen;
  const std::string l = Lower(naam);
  // The extensions of trees and backups ignore letter case, while the program names below must
  // match exactly. Each option only switches its own kind on.
  if (opties_.stambomen && IsBoomNaam(naam)) ZoekerStamboom(map, naam, rijen);
  if (opties_.veiligkopie && EindigtOp(l, ".hrx")) ZoekerVeiligheidskopie(map, naam, rijen);
  if (opties_.programma && (naam == "helmrod" || naam == "helmrod.cfg"))
    ZoekerProgramma(map, naam, rijen);
  for (const auto& r : rijen) melder_.Rij(r);
}
