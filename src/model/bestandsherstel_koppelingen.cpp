// The links of a tree: the look the open takes at them and the repair step
// that makes every one of them valid.
#include <algorithm>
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

}  // namespace

std::string KoppelingSchade(const Stamboom& boom) {
  const IndexArray<Koppeling>& lijst = boom.koppelingen;
  const Personen& personen = boom.Personen();
  const auto bestaat = [&personen](uint32_t id) {
    return id != 0 && personen.FindPersoon(id) != nullptr;
  };
  size_t onbekend = 0;
  size_t zonderPersoon = 0;
  size_t buitenVolgorde = 0;
  // The links of one person stand together: its own id is looked up once.
  uint32_t vorigeA = 0;
  bool aBestaat = false;
  const Koppeling* vorige = nullptr;
  for (const Koppeling& k : lijst) {
    if (!BekendeKoppelingSoort(k.kind)) ++onbekend;
    if (vorige == nullptr || k.personA != vorigeA) {
      vorigeA = k.personA;
      aBestaat = bestaat(vorigeA);
    }
    if (!aBestaat || !bestaat(k.personB)) ++zonderPersoon;
    if (vorige != nullptr && !KoppelingVoor(*vorige, k)) ++buitenVolgorde;
    vorige = &k;
  }
  std::vector<std::string> delen;
  if (onbekend > 0) delen.push_back(AantalKoppelingen(onbekend, "van een onbekende soort"));
  if (zonderPersoon > 0) {
    delen.push_back(AantalKoppelingen(zonderPersoon, "naar een persoon die niet bestaat"));
  }
  if (buitenVolgorde > 0) delen.push_back(AantalKoppelingen(buitenVolgorde, "buiten de volgorde"));
  // Counted when the list was read: the mirrors cost no search here.
  if (lijst.SpiegelVerschil() != 0) {
    delen.push_back(TranslateTekst("koppelingen zonder hun tegenhanger"));
  }
  if (delen.empty()) return {};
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
  // A damaged byte in the relation id or the parent kind of one half leaves
  // both halves without their mirror; the damaged one names what the tree
  // does not know.
  const auto& relaties = boom_.huwelijkIndex;
  const auto relatieBestaat = [&relaties](uint32_t id) {
    const auto it =
        std::lower_bound(relaties.begin(), relaties.end(), id,
                         [](const HuwelijkIndexEntry& e, uint32_t v) { return e.relationId < v; });
    return it != relaties.end() && it->relationId == id;
  };
  switch (k.kind) {
    case kPartner:
      return relatieBestaat(k.relationId);
    case kOuder:
    case kKind:
      return k.subKind >= kBiologisch && k.subKind <= kWettig &&
             (k.relationId == 0 || relatieBestaat(k.relationId));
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
  // Every valid link needs its mirror: put back where the half is trusted,
  // else the half goes as well.
  std::vector<Koppeling> spiegels;
  std::vector<bool> weg(goed.size(), false);
  for (size_t i = 0; i < goed.size(); ++i) {
    const Koppeling spiegel = goed[i].Spiegel();
    const auto it = std::lower_bound(goed.begin(), goed.end(), spiegel, KoppelingVoor);
    if (it != goed.end() && CompareKoppeling(*it, spiegel) == 0) continue;
    if (HalfHerstelbaar(goed[i])) {
      spiegels.push_back(spiegel);
      ++spiegelsErbij_;
      WriteLog("Bestandsherstel koppelingen: tegenhanger hersteld");
    } else {
      weg[i] = true;
      verwijder();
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
