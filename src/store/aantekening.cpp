#include "store/aantekening.h"

#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/side_files.h"
#include "store/werkmap_vast.h"

namespace {

// A parent whose children are still being read.
struct OpenOuder {
  uint32_t index;
  uint64_t nogTeLezen;  // the file's C minus the children read so far
  uint32_t laatsteKind;
};

}  // namespace

Aantekening::Lezing Aantekening::Lees(std::span<const uint8_t> bytes) {
  Lezing uit;
  uit.notities.emplace_back();
  if (bytes.size() < 4) {
    if (!bytes.empty()) {
      uit.beschadigd = true;
      uit.reden = "te kort voor het aantal";
    }
    return uit;
  }
  uit.aantalInBestand = platform::GetLe32(bytes.data());
  size_t pos = 4;
  // The root reads top-level notes up to the end of the bytes.
  std::vector<OpenOuder> stapel{{0, UINT64_MAX, 0}};
  while (pos < bytes.size()) {
    const size_t rest = bytes.size() - pos;
    if (rest < kRecordVast) {
      uit.beschadigd = true;
      uit.reden = "onvolledig record op positie " + std::to_string(pos);
      break;
    }
    const uint32_t lengte = platform::GetLe32(bytes.data() + pos);
    if (lengte > rest - kRecordVast) {
      uit.beschadigd = true;
      uit.reden = "naamlengte voorbij het einde op positie " + std::to_string(pos);
      break;
    }
    const uint8_t* p = bytes.data() + pos + 4;
    Aantekening a;
    a.naam.assign(reinterpret_cast<const char*>(p), lengte);
    a.tekstId = platform::GetLe32(p + lengte);
    const uint32_t kinderen = platform::GetLe32(p + lengte + 4);
    a.uitgeklapt = p[lengte + 8] != 0;
    pos += kRecordVast + lengte;

    OpenOuder& top = stapel.back();
    const auto index = static_cast<uint32_t>(uit.notities.size());
    a.ouder = top.index;
    if (top.laatsteKind == 0) {
      uit.notities[top.index].eersteKind = index;
    } else {
      uit.notities[top.laatsteKind].volgende = index;
    }
    top.laatsteKind = index;
    --top.nogTeLezen;
    ++uit.notities[top.index].aantalKinderen;
    uit.notities.push_back(std::move(a));
    if (kinderen > 0) {
      stapel.push_back({index, kinderen, 0});
    } else {
      while (stapel.size() > 1 && stapel.back().nogTeLezen == 0) stapel.pop_back();
    }
  }
  if (!uit.beschadigd && stapel.size() > 1) {
    uit.beschadigd = true;
    uit.reden = "aantal onderliggende aantekeningen voorbij het einde";
  }
  const size_t gelezen = uit.notities.size() - 1;
  if (!uit.beschadigd && gelezen != uit.aantalInBestand) {
    uit.beschadigd = true;
    uit.reden = "aantal " + std::to_string(uit.aantalInBestand) + " in plaats van " +
                std::to_string(gelezen);
  }
  return uit;
}

std::string Aantekening::Schrijf(const std::vector<Aantekening>& notities) {
  std::string uit;
  uint8_t woord[4];
  const auto put = [&](uint32_t v) {
    platform::PutLe32(woord, v);
    uit.append(reinterpret_cast<const char*>(woord), 4);
  };
  put(notities.empty() ? 0 : static_cast<uint32_t>(notities.size() - 1));
  for (size_t i = 1; i < notities.size(); ++i) {
    const Aantekening& a = notities[i];
    put(static_cast<uint32_t>(a.naam.size()));
    uit += a.naam;
    put(a.tekstId);
    put(a.aantalKinderen);
    uit.push_back(a.uitgeklapt ? 1 : 0);
  }
  return uit;
}

void Aantekening::Koppel(std::vector<Aantekening>& notities) {
  std::vector<uint32_t> laatste(notities.size(), 0);
  for (auto& a : notities) {
    a.eersteKind = a.volgende = a.aantalKinderen = 0;
  }
  for (size_t i = 1; i < notities.size(); ++i) {
    const uint32_t ouder = notities[i].ouder;
    if (laatste[ouder] == 0) {
      notities[ouder].eersteKind = static_cast<uint32_t>(i);
    } else {
      notities[laatste[ouder]].volgende = static_cast<uint32_t>(i);
    }
    laatste[ouder] = static_cast<uint32_t>(i);
    ++notities[ouder].aantalKinderen;
  }
}

namespace store {

bool SchrijfAantekeningBestand(const std::string& pad, const std::string& bytes) {
  // In an open tree's folder the notes go the way an edit does, with the
  // texts of the pool they name in the same flush.
  if (const auto goed = IndexJournaal::SchrijfInWerkmap(pad, bytes.data(), bytes.size())) {
    platform::SetFileAttributes(pad, platform::kAttrReadOnly | platform::kAttrArchive);
    return *goed;
  }
  // Else those texts are on the disk, and the work folder names its base,
  // before the file that refers to them.
  if (!LegBasisVastVoor(pad, true)) return false;
  // The temporary name does not end in ".hlf", so a save of the tree never
  // packs a half-written file.
  if (!WriteAndRenameOver(NewPath(pad), pad, nullptr, 0, bytes.data(), bytes.size())) return false;
  platform::SetFileAttributes(pad, platform::kAttrReadOnly | platform::kAttrArchive);
  return true;
}

}  // namespace store
