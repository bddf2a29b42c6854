// Kinship words between two persons, and the ancestor and generation
// numbers that the reference person gives its ancestors and descendants.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/translate.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/persoon.h"

namespace {

std::string OuderWoord(uint8_t geslacht) { return KiesWoord(geslacht, "moeder", "vader", "ouder"); }
std::string KindWoord(uint8_t geslacht) { return KiesWoord(geslacht, "dochter", "zoon", "kind"); }

// A lookup that found no one (0) matches nothing.
bool Zelfde(uint32_t a, uint32_t b) { return a != 0 && a == b; }

// From here on a father and a mother get the same two numbers: doubling
// again would leave 32 bits.
constexpr int64_t kKwartierGrens = -1073741823;

}  // namespace

std::string Stamboom::GetVerwantschapTekst(const PERSOON_REC& p, const PERSOON_REC& r,
                                           int lijstSoort, const std::string& tekst, bool html,
                                           bool metWoord) const {
  const uint32_t pId = p.persoon.id;
  const uint32_t rId = r.persoon.id;
  if (pId == rId) return html ? GetKleurFontTag(p) + "<i>" : "";

  // In a list of parents (2) or children (3) only the other person counts
  // as a parent.
  const bool alleenOuders = lijstSoort == 2;
  const bool alleenAnderen = lijstSoort == 2 || lijstSoort == 3;
  const uint32_t vaderP = GetVaderVanSoort(pId, kBiologisch, alleenOuders ? rId : 0);
  const uint32_t moederP = GetMoederVanSoort(pId, kBiologisch, alleenOuders ? rId : 0);
  const uint32_t vaderR = GetVaderVanSoort(rId, kBiologisch, alleenOuders ? pId : 0);
  const uint32_t moederR = GetMoederVanSoort(rId, kBiologisch, alleenOuders ? pId : 0);
  const uint8_t geslacht = r.persoon.sex;

  std::string merk;
  std::string woord;
  bool gevonden = true;
  // The biological cases do not depend on the other parent kinds: they are
  // tested once, before them.
  if (Zelfde(vaderP, rId) || Zelfde(moederP, rId)) {
    woord = OuderWoord(geslacht);
  } else if (Zelfde(vaderR, pId) || Zelfde(moederR, pId)) {
    woord = KindWoord(geslacht);
  } else if ((vaderP != 0 || moederP != 0 || vaderR != 0 || moederR != 0) && vaderP == vaderR &&
             moederP == moederR) {
    woord = KiesWoord(geslacht, "zus", "broer", "broer of zus");
  } else if ((vaderP != 0 && vaderP == vaderR && moederP != moederR) ||
             (moederP != 0 && moederP == moederR && vaderP != vaderR)) {
    merk = "half";
    woord = KiesWoord(geslacht, "zus", "broer", "broer of -zus");
  } else {
    gevonden = false;
    static constexpr std::array<std::pair<int16_t, const char*>, 4> kSoorten = {
        {{kAdoptie, "adoptie"}, {kPleeg, "pleeg"}, {kStief, "stief"}, {kWettig, "wettig"}}};
    const uint32_t alleenR = alleenAnderen ? rId : 0;
    const uint32_t alleenP = alleenAnderen ? pId : 0;
    for (const auto& [soort, naam] : kSoorten) {
      const uint32_t vaderPk = GetVaderVanSoort(pId, soort, alleenR);
      const uint32_t moederPk = GetMoederVanSoort(pId, soort, alleenR);
      const uint32_t vaderRk = GetVaderVanSoort(rId, soort, alleenP);
      const uint32_t moederRk = GetMoederVanSoort(rId, soort, alleenP);
      merk = naam;
      gevonden = true;
      if (Zelfde(vaderPk, rId) || Zelfde(moederPk, rId)) {
        woord = OuderWoord(geslacht);
      } else if (Zelfde(vaderRk, pId) || Zelfde(moederRk, pId)) {
        woord = KindWoord(geslacht);
      } else if (Zelfde(vaderPk, vaderR) || Zelfde(vaderRk, vaderP) || Zelfde(moederPk, moederR) ||
                 Zelfde(moederRk, moederP)) {
        woord = KiesWoord(geslacht, "zus", "broer", "broer of zus");
      } else {
        gevonden = false;
      }
      if (gevonden) break;
    }
    if (!gevonden) merk = HeeftGemeenschappelijkeOuder(p, r) ? "..." : "";
  }

  if (!metWoord) woord.clear();
  if (!html) return (merk.empty() ? "" : TranslateTekst("[" + merk + "] ")) + woord;
  const std::string kleur = GetKleurFontTag(p);
  return kleur + (merk.empty() ? "</font>" : TranslateTekst("[" + merk + "] </font>")) + tekst +
         kleur + woord;
}

bool Stamboom::HeeftGemeenschappelijkeOuder(const PERSOON_REC& a, const PERSOON_REC& b) const {
  PERSOON_RELATIE ouders;
  PERSOON_RELATIE andere;
  GetOudersVanSoort(a.persoon.id, ouders, kBiologisch);
  GetOudersVanSoort(b.persoon.id, andere, kBiologisch);
  // By the links, which the publication filter never masks.
  for (const PEREL& o : ouders) {
    for (const PEREL& x : andere) {
      if (Zelfde(o.koppeling.personB, x.koppeling.personB)) return true;
    }
  }
  return false;
}

// Both numberings visit the persons in the order of a depth-first walk that
// follows each person's list as it was read when the person was visited,
// but keep the pending persons on a stack of their own instead of the call
// stack: a pedigree of any depth cannot exhaust it. Whether a pending person
// is to be visited depends only on its number at the time its list was read
// and on the number it is offered, so it is decided when it is stacked.
bool Stamboom::SetKwartierNummers(const PERSOON_REC& persoon, int64_t nummer) {
  // An ancestor is numbered whatever a report's publication filter hides.
  PrivacycontroleScope iedereen(1);
  const auto bezoeken = [](int64_t gehouden, int64_t n) { return gehouden == 0 || gehouden < n; };
  if (!bezoeken(persoon.kwartiernummer, nummer)) return false;

  struct Bezoek {
    uint32_t id;
    int64_t nummer;
  };
  std::vector<Bezoek> stapel{{persoon.persoon.id, nummer}};
  ::Personen& index = Personen();
  PERSOON_RELATIE ouders;
  while (!stapel.empty()) {
    const Bezoek b = stapel.back();
    stapel.pop_back();
    index.SetKwartiernummer(b.id, b.nummer);
    int64_t vader = kKwartierGrens;
    int64_t moeder = kKwartierGrens - 1;
    if (b.nummer > kKwartierGrens) {
      vader = static_cast<int32_t>(2 * b.nummer);
      moeder = static_cast<int32_t>(2 * b.nummer - 1);
    }
    GetRelaties(b.id, kOuder, 0, ouders);
    // Stacked last to first, so that the first parent is visited first.
    for (auto it = ouders.rbegin(); it != ouders.rend(); ++it) {
      if (it->koppeling.subKind != kBiologisch) continue;
      const int64_t n = it->persoon.persoon.sex != kVrouw ? vader : moeder;
      if (bezoeken(it->persoon.kwartiernummer, n)) stapel.push_back({it->persoon.persoon.id, n});
    }
  }
  return true;
}

bool Stamboom::SetGeneratieNummers(const PERSOON_REC& persoon, int64_t diepte) {
  if (persoon.kwartiernummer != 0) return false;
  PrivacycontroleScope iedereen(1);

  struct Bezoek {
    uint32_t id;
    uint8_t vlaggen;  // flag byte 3, with the person's own child order
    int64_t diepte;
  };
  std::vector<Bezoek> stapel{{persoon.persoon.id, persoon.persoon.flagsC, diepte}};
  ::Personen& index = Personen();
  PERSOON_RELATIE kinderen;
  while (!stapel.empty()) {
    Bezoek b = stapel.back();
    stapel.pop_back();
    // The reference person keeps the -1 of the ancestor numbering.
    if (b.diepte == -1) {
      b.diepte = 0;
    } else {
      index.SetKwartiernummer(b.id, b.diepte);
    }
    const int16_t eigenVolgorde = (b.vlaggen & persoon_vlag::kCKinderVolgorde) != 0 ? 1 : 0;
    GetRelaties(b.id, kKind, eigenVolgorde, kinderen);
    for (auto it = kinderen.rbegin(); it != kinderen.rend(); ++it) {
      if (it->koppeling.subKind != kBiologisch || it->persoon.kwartiernummer != 0) continue;
      stapel.push_back({it->persoon.persoon.id, it->persoon.persoon.flagsC, b.diepte + 1});
    }
  }
  return true;
}
