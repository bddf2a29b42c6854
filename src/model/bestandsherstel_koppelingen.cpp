// The links of a tree: the look the open takes at them and the repair step
// that makes every one of them valid.
#include <algorithm>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/bestandsherstel.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "platform/thread.h"
#include "records/codes.h"

namespace {

// 1-18: the kinds of the kind table, those without a current meaning too.
bool BekendeKoppelingSoort(int16_t soort) {
  return soort >= kPartner && soort <= kIsGetuigeBegrafenis;
}

bool KoppelingVoor(const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; }

// "1 koppeling" or "n koppelingen", with the rest of the phrase.
std::string AantalKoppelingen(size_t n, const char* rest) {
  return std::to_string(n) + " " + TranslateTekst(n == 1 ? "koppeling" : "koppelingen") + " " +
         TranslateTekst(rest);
}

struct KoppelingTelling {
  size_t onbekend = 0;
  size_t zonderPersoon = 0;
  size_t buitenVolgorde = 0;
  bool Leeg() const { return onbekend == 0 && zonderPersoon == 0 && buitenVolgorde == 0; }
};

// The key order of the list, in line: the look of an open takes it for
// every link.
bool SleutelVoor(const Koppeling& a, const Koppeling& b) {
  if (a.personA != b.personA) return a.personA < b.personA;
  if (a.personB != b.personB) return a.personB < b.personB;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.subKind != b.subKind) return a.subKind < b.subKind;
  return a.relationId < b.relationId;
}

// One pass over the links van to tot. The links of one person stand
// together: its id is looked up once. Person B is looked up only with elkeB:
// when every link has its mirror, each B is the A of a mirror. With som,
// the mirror sum of the links is counted along.
KoppelingTelling TelKoppelingSchade(const IndexArray<Koppeling>& lijst, const Personen& personen,
                                    bool elkeB, size_t van, size_t tot, uint64_t* som) {
  const auto bestaat = [&personen](uint32_t id) {
    return id != 0 && personen.FindPersoon(id) != nullptr;
  };
  KoppelingTelling t;
  const Koppeling* vorige = van > 0 && van < tot ? &lijst[van - 1] : nullptr;
  bool aBestaat = false;
  uint64_t spiegels = 0;
  for (size_t i = van; i < tot; ++i) {
    const Koppeling& k = lijst[i];
    if (!BekendeKoppelingSoort(k.kind)) ++t.onbekend;
    if (i == van || k.personA != vorige->personA) aBestaat = bestaat(k.personA);
    if (!aBestaat || (elkeB && !bestaat(k.personB))) ++t.zonderPersoon;
    if (vorige != nullptr && !SleutelVoor(*vorige, k)) ++t.buitenVolgorde;
    if (som) spiegels += IndexArray<Koppeling>::SpiegelTerm(k);
    vorige = &k;
  }
  if (som) *som = spiegels;
  return t;
}

// The whole list, in parts side by side: the pass waits on memory. The
// mirror sum is counted along when the list does not know it yet.
KoppelingTelling TelKoppelingSchade(const IndexArray<Koppeling>& lijst, const Personen& personen,
                                    bool elkeB) {
  const bool spiegels = !lijst.SpiegelVerschilBekend();
  std::mutex m;
  KoppelingTelling t;
  uint64_t som = 0;
  platform::InDelen(lijst.size(), size_t{1} << 16, [&](size_t van, size_t tot) {
    uint64_t deelSom = 0;
    const KoppelingTelling d =
        TelKoppelingSchade(lijst, personen, elkeB, van, tot, spiegels ? &deelSom : nullptr);
    std::lock_guard lock(m);
    t.onbekend += d.onbekend;
    t.zonderPersoon += d.zonderPersoon;
    t.buitenVolgorde += d.buitenVolgorde;
    som += deelSom;
  });
  if (spiegels) lijst.ZetSpiegelVerschil(som);
  return t;
}

}  // namespace

std::string KoppelingSchade(const Stamboom& boom) {
  const IndexArray<Koppeling>& lijst = boom.koppelingen;
  KoppelingTelling t = TelKoppelingSchade(lijst, boom.Personen(), false);
  // Counted by now: the mirrors cost no search here.
  const bool spiegelsKloppen = lijst.SpiegelVerschil() == 0;
  if (t.Leeg() && spiegelsKloppen) return {};
  // Something is wrong: counted again, every link's two persons.
  t = TelKoppelingSchade(lijst, boom.Personen(), true);
  std::vector<std::string> delen;
  if (t.onbekend > 0) delen.push_back(AantalKoppelingen(t.onbekend, "van een onbekende soort"));
  if (t.zonderPersoon > 0) {
    delen.push_back(AantalKoppelingen(t.zonderPersoon, "naar een persoon die niet bestaat"));
  }
  if (t.buitenVolgorde > 0) {
    delen.push_back(AantalKoppelingen(t.buitenVolgorde, "buiten de volgorde"));
  }
  if (!spiegelsKloppen) delen.push_back(TranslateTekst("koppelingen zonder hun tegenhanger"));
  std::string tekst =
      TranslateTekst("Het bestand met de koppelingen tussen personen is beschadigd") + ": ";
  for (size_t i = 0; i < delen.size(); ++i) tekst += (i > 0 ? ", " : "") + delen[i];
  return tekst + ".";
}

bool BestandsherstelStappen::KoppelingGeldig(const Koppeling& k) const {
  return BekendeKoppelingSoort(k.kind) && Bestaat(k.personA) && Bestaat(k.personB);
}

bool BestandsherstelStappen::CheckKoppeling(size_t i) const {
  return KoppelingGeldig(boom_.koppelingen[i]);
}

bool BestandsherstelStappen::HalfHerstelbaar(const Koppeling& k) const {
  // A damaged byte in the relation id or the sub-kind of one half leaves
  // both halves without their mirror; the damaged one names what the tree
  // does not know.
  const auto& relaties = boom_.huwelijkIndex;
  const auto relatieBestaat = [&relaties](uint32_t id) {
    const auto it =
        std::lower_bound(relaties.begin(), relaties.end(), id,
                         [](const HuwelijkIndexEntry& e, uint32_t v) { return e.relationId < v; });
    return it != relaties.end() && it->relationId == id;
  };
  const bool getuigeSub = k.subKind >= 0 && k.subKind <= 2;  // the witnessed event
  switch (k.kind) {
    case kPartner:
      return relatieBestaat(k.relationId);
    case kOuder:
    case kKind:
      return k.subKind >= kBiologisch && k.subKind <= kWettig &&
             (k.relationId == 0 || relatieBestaat(k.relationId));
    case kGetuigeHuwelijk:
    case kGetuigeRegistratie:
    case kIsGetuigeHuwelijk:
    case kIsGetuigeRegistratie:
      return getuigeSub && relatieBestaat(k.relationId);
    case kGetuigeGeboorte:
    case kGetuigeOverlijden:
    case kGetuigeDoop:
    case kGetuigeBegrafenis:
    case kIsGetuigeGeboorte:
    case kIsGetuigeOverlijden:
    case kIsGetuigeDoop:
    case kIsGetuigeBegrafenis:
      return getuigeSub && k.relationId == 0;
    default:
      return true;
  }
}

void BestandsherstelStappen::RepairKoppelingen() {
  IndexArray<Koppeling>& lijst = boom_.koppelingen;
  std::vector<Koppeling> alle = lijst.ToVector();
  bestand_.SetMax(static_cast<int>(alle.size()));
  bestand_.SetPos(0);
  // A damaged person id puts its link out of its place; of equal keys one
  // stays.
  const bool opVolgorde = std::is_sorted(alle.begin(), alle.end(), KoppelingVoor);
  if (!opVolgorde) std::stable_sort(alle.begin(), alle.end(), KoppelingVoor);
  const auto verwijder = [this] {
    ++koppelingenWeg_;
    WriteLog("Bestandsherstel koppelingen: record verwijderd");
  };
  const size_t wegVoor = koppelingenWeg_;
  std::vector<Koppeling> goed;
  goed.reserve(alle.size());
  for (size_t i = 0; i < alle.size(); ++i) {
    bestand_.SetPos(static_cast<int>(i));
    const Koppeling& k = alle[i];
    if ((!goed.empty() && CompareKoppeling(goed.back(), k) == 0) || !KoppelingGeldig(k)) {
      verwijder();
      continue;
    }
    goed.push_back(k);
  }
  alle = {};
  // The links without their mirror.
  std::vector<bool> zonder(goed.size(), false);
  const auto vind = [&goed](const Koppeling& k) {
    return std::lower_bound(goed.begin(), goed.end(), k, KoppelingVoor) - goed.begin();
  };
  for (size_t i = 0; i < goed.size(); ++i) {
    const Koppeling spiegel = goed[i].Spiegel();
    const auto j = static_cast<size_t>(vind(spiegel));
    zonder[i] = j == goed.size() || CompareKoppeling(goed[j], spiegel) != 0;
  }
  // A damaged relation id or sub-kind leaves both halves of a link without
  // their mirror, each the other's but for that field: of such a pair the
  // half that names what the tree does not know goes. Every other link
  // without its mirror gets it back.
  std::vector<bool> weg(goed.size(), false);
  std::vector<bool> besloten(goed.size(), false);
  std::vector<Koppeling> spiegels;
  for (size_t i = 0; i < goed.size(); ++i) {
    if (!zonder[i] || besloten[i]) continue;
    Koppeling van = goed[i].Spiegel();
    van.subKind = std::numeric_limits<int32_t>::min();
    van.relationId = 0;
    size_t ander = goed.size();
    for (auto j = static_cast<size_t>(vind(van));
         j < goed.size() && goed[j].personA == van.personA && goed[j].personB == van.personB &&
         goed[j].kind == van.kind;
         ++j) {
      if (zonder[j] && !besloten[j] && j != i) {
        ander = j;
        break;
      }
    }
    // Each half found: whether it stays (and gets its mirror back).
    std::vector<std::pair<size_t, bool>> halven{{i, true}};
    if (ander < goed.size()) {
      const bool eerste = HalfHerstelbaar(goed[i]);
      const bool tweede = HalfHerstelbaar(goed[ander]);
      halven[0].second = eerste || !tweede;
      halven.emplace_back(ander, tweede || !eerste);
    }
    for (const auto& [h, blijft] : halven) {
      besloten[h] = true;
      if (blijft) {
        spiegels.push_back(goed[h].Spiegel());
        ++spiegelsErbij_;
        WriteLog("Bestandsherstel koppelingen: tegenhanger hersteld");
      } else {
        weg[h] = true;
        verwijder();
      }
    }
  }
  if (opVolgorde && koppelingenWeg_ == wegVoor && spiegels.empty()) return;
  std::sort(spiegels.begin(), spiegels.end(), KoppelingVoor);
  std::vector<Koppeling> nieuw;
  nieuw.reserve(goed.size() + spiegels.size());
  size_t s = 0;
  for (size_t i = 0; i < goed.size(); ++i) {
    if (weg[i]) continue;
    while (s < spiegels.size() && KoppelingVoor(spiegels[s], goed[i]))
      nieuw.push_back(spiegels[s++]);
    nieuw.push_back(goed[i]);
  }
  nieuw.insert(nieuw.end(), spiegels.begin() + static_cast<std::ptrdiff_t>(s), spiegels.end());
  lijst.Assign(std::move(nieuw));
  IndexFile& bestand = boom_.Index(Stamboom::kKoppelingIdx);
  if (!bestand.Save(boom_.IndexBytes(Stamboom::kKoppelingIdx), true)) {
    throw Exception("Kan bestand " + bestand.alias() + " niet schrijven");
  }
}

void BestandsherstelStappen::MeldKoppelingen() const {
  if (koppelingenWeg_ == 0 && spiegelsErbij_ == 0) return;
  const std::string tekst =
      TranslateTekst("Het bestandsherstel heeft") + " " +
      AantalKoppelingen(koppelingenWeg_ + spiegelsErbij_, "tussen personen hersteld") + ": " +
      std::to_string(koppelingenWeg_) + " " + TranslateTekst("verwijderd") + ", " +
      std::to_string(spiegelsErbij_) + " " +
      TranslateTekst(spiegelsErbij_ == 1 ? "tegenhanger teruggezet" : "tegenhangers teruggezet") +
      ".";
  WriteLog(tekst);
  ShowInformatie(tekst);
}
