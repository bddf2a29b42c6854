#include "app/hrd_version.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/exception.h"
#include "app/plugin.h"
#include "app/translate.h"
#include "platform/endian.h"
#include "platform/file_io.h"

namespace {

const HrdVersion& Grens() {
  static const HrdVersion grens(3, 0, 1, 0);  // between the old and new number forms
  return grens;
}

std::string KleineLetters(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Extensie(const std::string& pad) {
  const size_t slash = pad.find_last_of('/');
  const size_t punt = pad.find_last_of('.');
  if (punt == std::string::npos || (slash != std::string::npos && punt < slash)) return "";
  return KleineLetters(pad.substr(punt));
}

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
  if (i >= eind) throw Exception("'" + deel + "' is geen geldig getal");
  int64_t n = 0;
  for (; i < eind; ++i) {
    if (deel[i] < '0' || deel[i] > '9') throw Exception("'" + deel + "' is geen geldig getal");
    n = n * 10 + (deel[i] - '0');
    if (n > int64_t{INT32_MAX} + 1) throw Exception("'" + deel + "' is geen geldig getal");
  }
  if (negatief) n = -n;
  if (n > INT32_MAX) throw Exception("'" + deel + "' is geen geldig getal");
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
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  return std::string(buf.data(), static_cast<size_t>(n));
}

void HrdVersion::Read() {
  if (!platform::FileExists(bestand_)) {
    status_ = VersieStatus::Geen;
    return;
  }
  const std::string ext = Extensie(bestand_);
  if (ext == ".hplg") {
    const std::string bestand = bestand_;
    *this = LeesPluginVersie(bestand);
    bestand_ = bestand;
  } else if (ext == ".exe" || IsZelfdeBestand(bestand_, "/proc/self/exe"))
    ReadExe();
  else
    ReadFileDate();
}

void HrdVersion::ReadExe() {
  if (!IsZelfdeBestand(bestand_, "/proc/self/exe")) {
    status_ = VersieStatus::Geen;
    return;
  }
  const HrdVersion zelf = Programma();
  major_ = zelf.major_;
  minor_ = zelf.minor_;
  release_ = zelf.release_;
  build_ = zelf.build_;
  status_ = VersieStatus::Geldig;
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
  major_ = static_cast<uint32_t>(tm.tm_year + 1900);
  minor_ = static_cast<uint32_t>(tm.tm_mon + 1);
  release_ = static_cast<uint32_t>(tm.tm_mday);
  build_ = 0;
  beta_regels_ = false;
  status_ = VersieStatus::Geldig;
}

void HrdVersion::SetNumber(uint32_t n) {
  if (n == 0) {
    status_ = VersieStatus::Geen;
    return;
  }
  if (n < 10000) {
    major_ = n / 1000 % 10;
    minor_ = n / 100 % 10;
    release_ = n / 10 % 10;
    build_ = n % 10;
  } else {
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
    const size_t punt = i < 3 ? rest.find('.') : std::string::npos;
    delen[i] = LeesDeel(rest.substr(0, punt));
    rest = punt == std::string::npos ? "" : rest.substr(punt + 1);
  }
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
  return TranslateTekst("versie") + " " + HrdVersion::Programma().ToDisplayTekst("-");
}
