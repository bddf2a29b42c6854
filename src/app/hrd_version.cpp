#include "app/hrd_version.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "app/exception.h"
#include "app/plugin.h"
#include "app/translate.h"
#include "platform/endian.h"
#include "platform/file_io.h"

// Two levels are needed: the outer macro expands its argument first, so the number behind a
// constant is turned into text and not the constant's name.
#define HELMROD_TEKST2(x) #x
#define HELMROD_TEKST(x) HELMROD_TEKST2(x)
#define HELMROD_VERSIE_TEKST                                  \
  HELMROD_TEKST(HELMROD_VERSION_MAJOR)                        \
  "." HELMROD_TEKST(HELMROD_VERSION_MINOR) "." HELMROD_TEKST( \
      HELMROD_VERSION_RELEASE) "." HELMROD_TEKST(HELMROD_VERSION_BUILD)

namespace {

// Where a version resource would carry it: the key with its NUL, then the
// dotted version with its NUL, in the program file's data. Another program
// file is read for the same bytes.
[[gnu::used]] constexpr char kVersieMerk[] = "HelmrodFileVersion\0" HELMROD_VERSIE_TEKST;
#undef HELMROD_VERSIE_TEKST
#undef HELMROD_TEKST
#undef HELMROD_TEKST2
constexpr size_t kVersieSleutel = sizeof("HelmrodFileVersion");  // with its NUL

// The container's format words start here; below it, an older tree's
// first file (a record file of 20 header bytes and a 4-byte slot status).
constexpr uint32_t kContainerWoord = 0x5E1B7300;
constexpr size_t kContainerKop = 1964;
constexpr size_t kContainerVersie = 916;
// In the older layout the version word is the last four bytes of the head: offset 840 in 844
// bytes.
constexpr size_t kOudeKop = 20 + 4 + 820;
constexpr size_t kOudeVersie = 20 + 4 + 816;

// Built on first use, so it is ready even for a comparison made during static initialisation.
const HrdVersion& Grens() {
  static const HrdVersion grens(3, 0, 1, 0);  // between the old and new number forms
  return grens;
}

std::string KleineLetters(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A dot counts only after the last slash: "/a.b/boom" has no extension, "/a.b/boom.HRD" gives
// ".hrd".
std::string Extensie(const std::string& pad) {
  const size_t slash = pad.find_last_of('/');
  const size_t punt = pad.find_last_of('.');
  if (punt == std::string::npos || (slash != std::string::npos && punt < slash)) return "";
  return KleineLetters(pad.substr(punt));
}

// Compares device and inode, so links and different spellings of a path still match. stat follows
// links, which "/proc/self/exe" depends on. If either file cannot be examined the answer is false.
bool IsZelfdeBestand(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A whole decimal number as the class library's conversion reads it:
// blanks around it and a sign are allowed, nothing else.
uint32_t LeesDeel(const std::string& deel) {
  size_t i = 0;
  while (i < deel.size() && deel[i] == ' ') ++i;
  size_t eind = deel.size();
  while (eind > i && deel[eind - 1] == ' ') --eind;
  bool negatief = false;
  if (i < eind && (deel[i] == '+' || deel[i] == '-')) negatief = deel[i++] == '-';
  // Catches an empty part, a part of blanks only and a sign with no digits after it.
  if (i >= eind) throw Exception("'" + deel + "' is geen geldig getal");
  int64_t n = 0;
  for (; i < eind; ++i) {
    if (deel[i] < '0' || deel[i] > '9') throw Exception("'" + deel + "' is geen geldig getal");
    n = n * 10 + (deel[i] - '0');
    // Tested after each digit, so n stays far from the 64-bit limit however long the text is. The
    // one value above INT32_MAX is let through here because with a minus sign it is INT32_MIN.
    if (n > int64_t{INT32_MAX} + 1) throw Exception("'" + deel + "' is geen geldig getal");
  }
  if (negatief) n = -n;
  // Rejects 2147483648 without a minus sign, which the loop still accepted.
  if (n > INT32_MAX) throw Exception("'" + deel + "' is geen geldig getal");
  // A negative part wraps around in the unsigned result: "-1" becomes 4294967295.
  return static_cast<uint32_t>(static_cast<int32_t>(n));
}

}  // namespace

HrdVersion::HrdVersion(const std::string& bestand)
    : status_(VersieStatus::NietGelezen), bestand_(bestand) {
  Read();
}

HrdVersion::HrdVersion(uint32_t major, uint32_t minor, uint32_t release, uint32_t build)
    : major_(major), minor_(minor), release_(release), build_(build) {}

HrdVersion::HrdVersion(uint32_t nummer) { SetNumber(nummer); }

HrdVersion HrdVersion::Programma() {
  return HrdVersion(HELMROD_VERSION_MAJOR, HELMROD_VERSION_MINOR, HELMROD_VERSION_RELEASE,
                    HELMROD_VERSION_BUILD);
}

std::string HrdVersion::ProgrammaBestand() {
  std::vector<char> buf(4096);
  // readlink writes no closing NUL and returns the length, so the string is built from n.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  return std::string(buf.data(), static_cast<size_t>(n));
}

void HrdVersion::Read() {
  if (!platform::FileExists(bestand_)) {
    status_ = VersieStatus::Geen;
    return;
  }
  // The extension decides first; the content is looked at only when no known extension matches.
  const std::string ext = Extensie(bestand_);
  if (ext == ".hrd" || ext == ".hrdf") {
    ReadStamboom();
  } else if (ext == ".hplg") {
    // The assignment below replaces the whole object, bestand_ included, so the path is copied
    // first and put back afterwards.
    const std::string bestand = bestand_;
    *this = LeesPluginVersie(bestand);
    bestand_ = bestand;
  } else if (ext == ".exe" || IsProgrammaBestand(bestand_)) {
    ReadExe();
  } else {
    ReadFileDate();
  }
}

// True for a file that starts with the four ELF magic bytes; a shorter or unreadable file is no
// program file.
bool HrdVersion::IsProgrammaBestand(const std::string& pad) {
  platform::RawFile f;
  uint8_t kop[4] = {};
  return f.Open(pad, platform::FileMode::Read) && f.ReadAt(0, kop, 4) == 4 && kop[0] == 0x7F &&
         kop[1] == 'E' && kop[2] == 'L' && kop[3] == 'F';
}

void HrdVersion::ReadExe() {
  // Geen stands until a mark is found, so each early return below reports a file without a
  // version.
  status_ = VersieStatus::Geen;
  // The running program carries the build's version: no need to read it.
  if (IsZelfdeBestand(bestand_, "/proc/self/exe")) {
    *this = HrdVersion(kVersieMerk + kVersieSleutel, bestand_);
    return;
  }
  platform::RawFile f;
  if (!f.Open(bestand_, platform::FileMode::Read)) return;
  // The key is searched with its NUL included, so a longer word that begins with the same letters
  // does not match.
  const std::string_view sleutel(kVersieMerk, kVersieSleutel);
  constexpr size_t kBlok = size_t{1} << 20;
  std::vector<char> buf;
  int64_t plaats = 0;
  for (;;) {
    // Each block keeps the end of the one before, where a key may begin.
    const size_t rest = buf.size() >= sleutel.size() + 32 ? sleutel.size() + 32 : buf.size();
    // On the first pass the buffer is empty and rest is 0. Later the last 51 bytes (19 of key, 32
    // more) move to the front. A mark of at most 51 bytes that is cut by the block's end starts
    // within them, so the next pass sees it whole.
    buf.erase(buf.begin(), buf.end() - static_cast<std::ptrdiff_t>(rest));
    buf.resize(rest + kBlok);
    const int64_t n = f.ReadAt(plaats, buf.data() + rest, kBlok);
    // The end of the file and a read error both end the search here, with the status still Geen.
    if (n <= 0) return;
    // Cut to what was really read; otherwise the search would also run over the filler bytes after
    // a short read.
    buf.resize(rest + static_cast<size_t>(n));
    plaats += n;
    const std::string_view inhoud(buf.data(), buf.size());
    for (size_t i = inhoud.find(sleutel); i != std::string_view::npos;
         i = inhoud.find(sleutel, i + 1)) {
      const size_t begin = i + sleutel.size();
      const size_t eind = inhoud.find('\0', begin);
      if (eind == std::string_view::npos) break;  // the value goes on in the next block
      // Only a value that is a version: the key may stand alone elsewhere.
      if (eind == begin || inhoud[begin] < '0' || inhoud[begin] > '9') continue;
      *this = HrdVersion(inhoud.substr(begin, eind - begin), bestand_);
      return;
    }
  }
}

HrdVersion::HrdVersion(std::string_view waarde, const std::string& bestand) : bestand_(bestand) {
  // Digits into each part up to a character that is not one, which is
  // skipped; never past the value.
  uint32_t* delen[] = {&major_, &minor_, &release_, &build_};
  size_t i = 0;
  for (uint32_t* deel : delen) {
    while (i < waarde.size() && waarde[i] >= '0' && waarde[i] <= '9')
      *deel = *deel * 10 + static_cast<uint32_t>(waarde[i++] - '0');
    ++i;
  }
  status_ = VersieStatus::Geldig;
}

void HrdVersion::ReadStamboom() {
  uint32_t nummer = 0;
  platform::RawFile f;
  uint8_t woord[4];
  if (f.Open(bestand_, platform::FileMode::Read) && f.ReadAt(0, woord, 4) == 4) {
    // The first four bytes, read as a little-endian number, choose the layout, and with it both
    // the length to read and the place of the version word.
    const bool container = platform::GetLe32(woord) >= kContainerWoord;
    const size_t lengte = container ? kContainerKop : kOudeKop;
    std::vector<uint8_t> kop(lengte);
    // The whole head must be present, even though only one word of it is used.
    if (f.ReadAt(0, kop.data(), lengte) == static_cast<int64_t>(lengte))
      nummer = platform::GetLe32(kop.data() + (container ? kContainerVersie : kOudeVersie));
  }
  // nummer is still 0 when the file could not be opened or was too short, and SetNumber turns 0
  // into Geen.
  SetNumber(nummer);
}

void HrdVersion::ReadFileDate() {
  platform::RawFile f;
  struct stat st {};
  if (!f.Open(bestand_, platform::FileMode::Read) || stat(bestand_.c_str(), &st) != 0) {
    status_ = VersieStatus::Geen;
    return;
  }
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0. The date is in local time, so the time zone can
  // shift the day.
  major_ = static_cast<uint32_t>(tm.tm_year + 1900);
  minor_ = static_cast<uint32_t>(tm.tm_mon + 1);
  release_ = static_cast<uint32_t>(tm.tm_mday);
  build_ = 0;
  beta_regels_ = false;
  status_ = VersieStatus::Geldig;
}

// Undoes the packing of ToNumber. For 0 only the status changes; the parts keep their values.
void HrdVersion::SetNumber(uint32_t n) {
  if (n == 0) {
    status_ = VersieStatus::Geen;
    return;
  }
  if (n < 10000) {
    // One digit per part: 2503 becomes 2.5.0.3.
    major_ = n / 1000 % 10;
    minor_ = n / 100 % 10;
    release_ = n / 10 % 10;
    build_ = n % 10;
  } else {
    // Two digits per part: 4020105 becomes 4.2.1.5.
    major_ = n / 1000000 % 100;
    minor_ = n / 10000 % 100;
    release_ = n / 100 % 100;
    build_ = n % 100;
  }
  status_ = VersieStatus::Geldig;
}

void HrdVersion::SetFromTekst(const std::string& tekst) {
  uint32_t delen[4] = {0, 0, 0, 0};
  std::string rest = tekst;
  for (int i = 0; i < 4 && !rest.empty(); ++i) {
    // The fourth part takes all that is left, so "1.2.3.4.5" fails on "4.5" and is not silently
    // shortened.
    const size_t punt = i < 3 ? rest.find('.') : std::string::npos;
    delen[i] = LeesDeel(rest.substr(0, punt));
    rest = punt == std::string::npos ? "" : rest.substr(punt + 1);
  }
  // Members are written only after every part has been read, so an exception leaves the object as
  // it was.
  major_ = delen[0];
  minor_ = delen[1];
  release_ = delen[2];
  build_ = delen[3];
  status_ = VersieStatus::Geldig;
}

std::string HrdVersion::ToTekst() const {
  if (status_ != VersieStatus::Geldig) return "";
  std::string staart;
  if (build_ != 0) staart = "." + std::to_string(build_);
  if (release_ != 0 || !staart.empty()) staart = "." + std::to_string(release_) + staart;
  if (minor_ != 0 || !staart.empty()) staart = "." + std::to_string(minor_) + staart;
  return std::to_string(major_) + staart;
}

std::string HrdVersion::ToDisplayTekst(const std::string& fallback) const {
  if (status_ != VersieStatus::Geldig) return fallback;
  const bool beta = IsBeta();
  const bool oud = IsOlderThan(Grens());
  std::string tekst = std::to_string(major_) + "." + std::to_string(minor_);
  if (release_ != 0 || beta || oud) tekst += "." + std::to_string(release_);
  if (beta)
    tekst += "." + std::to_string(build_) + " (Beta)";
  else if (oud)
    tekst += "." + std::to_string(build_);
  return tekst;
}

uint32_t HrdVersion::ToNumber() const {
  if (IsNewerThan(Grens())) return major_ * 1000000 + minor_ * 10000 + release_ * 100 + build_;
  return major_ * 1000 + minor_ * 100 + release_ * 10 + build_;
}

bool HrdVersion::IsNewerThan(const HrdVersion& other) const {
  if (major_ != other.major_) return major_ > other.major_;
  if (minor_ != other.minor_) return minor_ > other.minor_;
  if (release_ != other.release_) return release_ > other.release_;
  if ((beta_regels_ || other.beta_regels_) && (build_ == 0) != (other.build_ == 0))
    return build_ == 0;
  return build_ > other.build_;
}

bool HrdVersion::IsOlderThan(const HrdVersion& other) const { return other.IsNewerThan(*this); }

bool HrdVersion::IsEqual(const HrdVersion& other) const {
  return major_ == other.major_ && minor_ == other.minor_ && release_ == other.release_ &&
         build_ == other.build_;
}

bool HrdVersion::IsBeta() const { return beta_regels_ && build_ != 0 && IsNotOlderThan(Grens()); }

std::string ProgrammaVersieTekst() {
  // Programma always has the status Geldig, so the "-" does not appear.
  return TranslateTekst("versie") + " " + HrdVersion::Programma().ToDisplayTekst("-");
}
