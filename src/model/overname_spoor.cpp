#include "model/overname_spoor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/log.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/container_stempel.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "platform/endian.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "records/record_codec.h"
#include "store/stamboom_header.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSpoorMerk[4] = {'H', 'O', 'V', 'N'};
constexpr uint32_t kSpoorVersie = 3;

void VoegLe32Toe(std::vector<uint8_t>& uit, uint32_t w) {
  uint8_t b[4];
  platform::PutLe32(b, w);
  uit.insert(uit.end(), b, b + 4);
}

// A reader that refuses to run past the end instead of trusting a length.
struct SpoorLezer {
  const std::string& bytes;
  size_t pos = 0;
  bool Neem(size_t n, const uint8_t*& p) {
    if (bytes.size() - pos < n) return false;
    p = reinterpret_cast<const uint8_t*>(bytes.data()) + pos;
    pos += n;
    return true;
  }
  bool Le32(uint32_t& w) {
    const uint8_t* p = nullptr;
    if (!Neem(4, p)) return false;
    w = platform::GetLe32(p);
    return true;
  }
};

// The tree file as the user named it, made absolute: the message shows it.
std::string AbsoluutPad(const std::string& pad) {
  std::error_code ec;
  const fs::path p = fs::absolute(pad, ec);
  return (ec ? fs::path(pad) : p).lexically_normal().string();
}

// The same tree file by name or, through a link or another spelling, on disk.
bool ZelfdeBoomBestand(const std::string& a, const std::string& b) {
  std::error_code ec;
  return AbsoluutPad(a) == AbsoluutPad(b) || fs::equivalent(a, b, ec);
}

void SchrijfOvernames(const std::vector<Overname>& overnames) {
  const std::string bestand = OvernameSpoorBestand();
  const std::vector<uint8_t> bytes = CodeerOvernames(overnames);
  platform::MaakPriveMap(platform::ProgramConfigFolder());
  if (!platform::WriteWholeFileAtomic(bestand, bytes.data(), bytes.size())) {
    WriteLog("Spoor van overgenomen wijzigingen niet bewaard: " +
             platform::PathToProgramText(bestand));
  }
}

// Whether the file that took the edits up holds them still: saved into the
// content it has now, or unsaved in its work folder (its session runs, or
// was killed). Closed without a save, or gone, it holds nothing.
bool HoudtOvername(const Overname& o) {
  std::error_code ec;
  if (!fs::is_regular_file(o.doel, ec)) return false;
  if (!o.bewaard.empty()) return IsContainerVan(o.bewaard, o.doel);
  const std::string map = Stamboom::WerkmapVanPad(o.doel);
  return platform::DirectoryExists(map) && WerkmapGewijzigd(map);
}

// Whether the work folder of the tree file pad holds edits of its own made
// on the content stempel: the open takes those up, and they are the ones
// its user looks for.
bool HeeftEigenWijzigingenOp(const std::string& pad, const std::vector<uint8_t>& stempel) {
  const std::string map = Stamboom::WerkmapVanPad(pad);
  if (!platform::DirectoryExists(map)) return false;
  const auto stempels = StempelsVanWijzigingen(map, fs::path(pad).stem().string());
  return std::find(stempels.begin(), stempels.end(), stempel) != stempels.end();
}

}  // namespace

std::string OvernameSpoorBestand() { return platform::ProgramConfigFolder() + "/overnames.dat"; }

std::vector<uint8_t> CodeerOvernames(const std::vector<Overname>& overnames) {
  std::vector<uint8_t> uit(kSpoorMerk, kSpoorMerk + 4);
  VoegLe32Toe(uit, kSpoorVersie);
  VoegLe32Toe(uit, static_cast<uint32_t>(overnames.size()));
  for (const Overname& o : overnames) {
    VoegLe32Toe(uit, static_cast<uint32_t>(o.stempel.size()));
    uit.insert(uit.end(), o.stempel.begin(), o.stempel.end());
    VoegLe32Toe(uit, static_cast<uint32_t>(o.doel.size()));
    uit.insert(uit.end(), o.doel.begin(), o.doel.end());
    uint8_t b[8];
    platform::PutLe64(b, static_cast<uint64_t>(o.tijd));
    uit.insert(uit.end(), b, b + 8);
    VoegLe32Toe(uit, static_cast<uint32_t>(o.bewaard.size()));
    uit.insert(uit.end(), o.bewaard.begin(), o.bewaard.end());
    VoegLe32Toe(uit, static_cast<uint32_t>(o.bron.size()));
    uit.insert(uit.end(), o.bron.begin(), o.bron.end());
  }
  return uit;
}

std::optional<std::vector<Overname>> DecodeerOvernames(const std::string& bytes) {
  SpoorLezer l{bytes};
  const uint8_t* p = nullptr;
  uint32_t versie = 0;
  uint32_t aantal = 0;
  if (!l.Neem(4, p) || std::memcmp(p, kSpoorMerk, 4) != 0 || !l.Le32(versie) || versie < 1 ||
      versie > kSpoorVersie || !l.Le32(aantal)) {
    return std::nullopt;
  }
  std::vector<Overname> r;
  for (uint32_t i = 0; i < aantal; ++i) {
    Overname o;
    uint32_t n = 0;
    if (!l.Le32(n) || !l.Neem(n, p)) return std::nullopt;
    o.stempel.assign(p, p + n);
    if (!l.Le32(n) || !l.Neem(n, p)) return std::nullopt;
    o.doel.assign(reinterpret_cast<const char*>(p), n);
    if (!l.Neem(8, p)) return std::nullopt;
    o.tijd = static_cast<int64_t>(platform::GetLe64(p));
    if (versie >= 2) {
      if (!l.Le32(n) || !l.Neem(n, p)) return std::nullopt;
      o.bewaard.assign(p, p + n);
    }
    if (versie >= 3) {
      if (!l.Le32(n) || !l.Neem(n, p)) return std::nullopt;
      o.bron.assign(reinterpret_cast<const char*>(p), n);
    }
    r.push_back(std::move(o));
  }
  if (l.pos != bytes.size()) return std::nullopt;
  return r;
}

std::vector<Overname> LeesOvernames(const std::string& bestand) {
  std::string bytes;
  if (!platform::FileExists(bestand) || !platform::ReadWholeFile(bestand, bytes)) return {};
  auto r = DecodeerOvernames(bytes);
  if (!r) {
    WriteLog("Spoor van overgenomen wijzigingen onleesbaar: " +
             platform::PathToProgramText(bestand));
    return {};
  }
  return *r;
}

void OnthoudOvername(const std::vector<uint8_t>& stempel, const std::string& doel,
                     const std::string& bron) {
  if (stempel.empty()) return;
  const std::string bestand = OvernameSpoorBestand();
  std::vector<Overname> overnames = LeesOvernames(bestand);
  const auto nu = static_cast<int64_t>(std::time(nullptr));
  // The same content made elsewhere holds other edits: that take-up stays.
  std::erase_if(overnames, [&](const Overname& o) {
    return o.stempel == stempel && (o.bron.empty() || ZelfdeBoomBestand(o.bron, bron));
  });
  for (Overname& o : overnames) {
    if (o.stempel == stempel && o.bewaard.empty() && ZelfdeBoomBestand(o.doel, bron)) {
      o.doel = AbsoluutPad(doel);
      o.tijd = nu;
    }
  }
  overnames.push_back({stempel, AbsoluutPad(doel), nu, {}, AbsoluutPad(bron)});
  if (overnames.size() > kMaxOvernames) {
    overnames.erase(overnames.begin(),
                    overnames.end() - static_cast<std::ptrdiff_t>(kMaxOvernames));
  }
  SchrijfOvernames(overnames);
}

void OvernameBewaard(const std::string& doel, const std::vector<uint8_t>& voor,
                     const std::vector<uint8_t>& na) {
  if (voor.empty() || na.empty() || voor == na) return;
  std::vector<Overname> overnames = LeesOvernames();
  bool veranderd = false;
  for (Overname& o : overnames) {
    if ((o.bewaard.empty() ? o.stempel : o.bewaard) != voor || !ZelfdeBoomBestand(o.doel, doel)) {
      continue;
    }
    o.bewaard = na;
    veranderd = true;
  }
  if (veranderd) SchrijfOvernames(overnames);
}

void VergeetOnbewaardeOvernames(const std::string& doel) {
  std::vector<Overname> overnames = LeesOvernames();
  const size_t weg = std::erase_if(overnames, [&](const Overname& o) {
    return o.bewaard.empty() && ZelfdeBoomBestand(o.doel, doel);
  });
  if (weg > 0) SchrijfOvernames(overnames);
}

std::vector<std::string> VerdwenenOvernameDoelen() {
  std::vector<std::string> r;
  for (const Overname& o : LeesOvernames()) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(o.doel, ec)) &&
        std::find(r.begin(), r.end(), o.doel) == r.end()) {
      r.push_back(o.doel);
    }
  }
  return r;
}

void MeldOvernameElders(const std::string& pad) {
  const std::vector<Overname> overnames = LeesOvernames();
  if (overnames.empty()) return;
  // The tree id comes first in every stamp: a file of another tree is
  // passed over on its header alone, never hashed.
  platform::RawFile f;
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (!f.Open(pad, platform::FileMode::Read) ||
      f.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) {
    return;
  }
  f.Close();
  const auto guid = record_codec::Decode<StamboomHeader>(kop, "Stamboom").treeGuid;
  // The latest take-up of this content is the one that holds the edits now.
  for (auto o = overnames.rbegin(); o != overnames.rend(); ++o) {
    // A copy elsewhere never had these edits; a record without its source
    // cannot tell.
    if (o->stempel.size() < guid.size() ||
        !std::equal(guid.begin(), guid.end(), o->stempel.begin()) ||
        (!o->bron.empty() && !ZelfdeBoomBestand(o->bron, pad)) ||
        !IsContainerVan(o->stempel, pad)) {
      continue;
    }
    // Only while it is so, and where these are the edits looked for.
    if (ZelfdeBoomBestand(o->doel, pad) || !HoudtOvername(*o) ||
        HeeftEigenWijzigingenOp(pad, o->stempel)) {
      return;
    }
    WriteLog("Wijzigingen op de inhoud van " + platform::PathToProgramText(pad) +
             " eerder overgenomen in " + platform::PathToProgramText(o->doel));
    ShowInformatie(
        TranslateTekst("De niet bewaarde wijzigingen die op de inhoud van dit bestand waren "
                       "gemaakt, zijn op ") +
        MomentTekst(o->tijd) + TranslateTekst(" overgenomen in ") + "\"" +
        platform::PathToMessageText(o->doel) + "\"" +
        TranslateTekst(". Ze staan niet in dit bestand."));
    return;
  }
}
