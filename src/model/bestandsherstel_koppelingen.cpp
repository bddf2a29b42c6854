// The links of a tree: the look the open takes at them and the repair step
// that makes every one of them valid.
#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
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
#include "platform/file_io.h"
#include "platform/thread.h"
#include "records/codes.h"
#include "store/index_file.h"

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

// Counts the links handed to it in their order. The links of one person
// stand together: its id is looked up once. Person B is looked up only with
// elkeB: when every link has its mirror, each B is the A of a mirror. With
// som, the mirror sum of the links is counted along.
class KoppelingTeller {
 public:
  // vorige: the link before the first that comes, if any.
  KoppelingTeller(const Personen& personen, bool elkeB, bool som, const Koppeling* vorige)
      : personen_(personen), elkeB_(elkeB), som_(som) {
    if (vorige) {
      kopie_ = *vorige;
      vorige_ = &kopie_;
    }
  }

  void Tel(const Koppeling& k) {
    if (!BekendeKoppelingSoort(k.kind)) ++t_.onbekend;
    if (eerste_ || k.personA != vorige_->personA) aBestaat_ = Bestaat(k.personA);
    eerste_ = false;
    if (!aBestaat_ || (elkeB_ && !Bestaat(k.personB))) ++t_.zonderPersoon;
    if (vorige_ != nullptr && !SleutelVoor(*vorige_, k)) ++t_.buitenVolgorde;
    if (som_) spiegels_ += IndexArray<Koppeling>::SpiegelTerm(k);
    vorige_ = &k;
  }
  // The links handed in may go now: the last is kept for the next.
  void Bewaar() {
    if (vorige_ != nullptr) {
      kopie_ = *vorige_;
      vorige_ = &kopie_;
    }
  }

  const KoppelingTelling& Telling() const { return t_; }
  uint64_t Spiegels() const { return spiegels_; }

 private:
  bool Bestaat(uint32_t id) const { return id != 0 && personen_.FindPersoon(id) != nullptr; }

  const Personen& personen_;
  const bool elkeB_;
  const bool som_;
  KoppelingTelling t_;
  uint64_t spiegels_ = 0;
  Koppeling kopie_;
  const Koppeling* vorige_ = nullptr;
  bool eerste_ = true;
  bool aBestaat_ = false;
};

// The links van to tot of the index file at pad, which holds the list as
// it is: read in runs into a small buffer, where the list's view of the
// file would take a page fault per page. False when it does not read.
bool TelUitBestand(KoppelingTeller& teller, const std::string& pad, size_t van, size_t tot) {
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Read)) return false;
  constexpr size_t kRun = 4096;
  std::vector<Koppeling> run(kRun);
  const auto lees = [&](size_t i, size_t k) {
    const size_t bytes = k * sizeof(Koppeling);
    return f.ReadAt(IndexFile::kHeaderSize + uint64_t{i} * sizeof(Koppeling), run.data(), bytes) ==
           static_cast<int64_t>(bytes);
  };
  for (size_t i = van; i < tot; i += kRun) {
    const size_t k = std::min(kRun, tot - i);
    if (!lees(i, k)) return false;
    for (size_t j = 0; j < k; ++j) teller.Tel(run[j]);
    teller.Bewaar();
  }
  return true;
}

// The whole list, in parts side by side: the pass waits on memory. The
// mirror sum is counted along when the list does not know it yet. With
// bestand, the parts read the links from that file; nullopt when it does
// not read.
std::optional<KoppelingTelling> TelKoppelingSchade(const IndexArray<Koppeling>& lijst,
                                                   const Personen& personen, bool elkeB,
                                                   const std::string& bestand = {}) {
  const bool spiegels = !lijst.SpiegelVerschilBekend();
  std::mutex m;
  KoppelingTelling t;
  uint64_t som = 0;
  bool gelezen = true;
  platform::InDelen(lijst.size(), size_t{1} << 16, [&](size_t van, size_t tot) {
    if (van >= tot) return;
    std::optional<Koppeling> vorige;
    if (van > 0) vorige = lijst[van - 1];
    KoppelingTeller teller(personen, elkeB, spiegels, vorige ? &*vorige : nullptr);
    bool goed = true;
    if (bestand.empty()) {
      for (size_t i = van; i < tot; ++i) teller.Tel(lijst[i]);
    } else {
      goed = TelUitBestand(teller, bestand, van, tot);
    }
    std::lock_guard lock(m);
    gelezen = gelezen && goed;
    const KoppelingTelling& d = teller.Telling();
    t.onbekend += d.onbekend;
    t.zonderPersoon += d.zonderPersoon;
    t.buitenVolgorde += d.buitenVolgorde;
    som += teller.Spiegels();
  });
  if (!gelezen) return std::nullopt;
  if (spiegels) lijst.ZetSpiegelVerschil(som);
  return t;
}

}  // namespace

std::string KoppelingSchade(const Stamboom& boom, const std::string& bestand) {
  const IndexArray<Koppeling>& lijst = boom.koppelingen;
  // Only a long list is worth a file of its own.
  std::optional<KoppelingTelling> geteld;
  if (IndexArray<Koppeling>::kZelfdeIndeling && !bestand.empty() && lijst.size() >= (1u << 16)) {
    geteld = TelKoppelingSchade(lijst, boom.Personen(), false, bestand);
  }
  if (!geteld) geteld = TelKoppelingSchade(lijst, boom.Personen(), false);
  KoppelingTelling t = *geteld;
  // Counted by now: the mirrors cost no search here.
  const bool spiegelsKloppen = lijst.SpiegelVerschil() == 0;
  if (t.Leeg() && spiegelsKloppen) return {};
  // Something is wrong: counted again, every link's two persons.
  t = *TelKoppelingSchade(lijst, boom.Personen(), true);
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
  // The links the file and the journal knew the list by, when they did.
  const std::optional<uint32_t> voor =
      lijst.Heel() ? std::nullopt : std::optional(static_cast<uint32_t>(lijst.size()));
  lijst.Assign(std::move(nieuw));
  IndexFile& bestand = boom_.Index(Stamboom::kKoppelingIdx);
  Geschreven(bestand.VervangHeel(boom_.IndexBytes(Stamboom::kKoppelingIdx), voor, true),
             bestand.alias());
}

void BestandsherstelStappen::Geschreven(bool gelukt, const std::string& alias) {
  if (!gelukt) throw Exception("Kan bestand " + alias + " niet schrijven");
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
