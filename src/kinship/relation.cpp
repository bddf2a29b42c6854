#include "kinship/relation.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_set>

#include "app/exception.h"
#include "app/progress.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "model/verwantschap_naam.h"
#include "records/codes.h"

int KinGeneratie(uint64_t k) { return k == 0 ? 0 : static_cast<int>(std::bit_width(k)) - 1; }

double KinCode::Coefficient() const {
  return std::ldexp(1.0, -(KinGeneratie(K_A) + KinGeneratie(K_B)));
}

bool KinCodeEqual(const KinCode& x, const KinCode& y) {
  return x.K_A == y.K_A && x.K_B == y.K_B && x.full == y.full;
}

namespace {

// The key a line is inserted by: a direct ancestor sorts with his wife.
std::pair<uint64_t, uint64_t> InvoegSleutel(const KinCode& c) {
  if (c.K_B == 1)
    return c.K_A % 2 != 0 ? std::pair{c.K_A - 1, uint64_t{1}} : std::pair{c.K_A, uint64_t{0}};
  return {c.K_A, c.K_B};
}

}  // namespace

bool KinCodeLess(const KinCode& x, const KinCode& y) {
  const auto a = InvoegSleutel(x);
  const auto b = InvoegSleutel(y);
  if (a != b) return a < b;
  return (x.full != 0) < (y.full != 0);
}

bool KinCodeSortLess(const KinCode& x, const KinCode& y) {
  if (x.K_A == 0) return false;
  if (y.K_A == 0) return true;
  if ((x.full != 0 || y.full != 0) && x.K_A % 2 != y.K_A % 2) {
    // The woman's line compared as her husband's.
    std::pair<uint64_t, uint64_t> a{x.K_A, x.K_B};
    std::pair<uint64_t, uint64_t> b{y.K_A, y.K_B};
    if (x.K_A % 2 != 0) a = {x.K_A - 1, x.K_B - 1};
    if (y.K_A % 2 != 0) b = {y.K_A - 1, y.K_B - 1};
    if (a != b) return a < b;
  }
  return std::pair{x.K_A, x.K_B} < std::pair{y.K_A, y.K_B};
}

namespace {

// The parents that count for kinship: the first biological father (any sex
// but woman and unknown) and the first biological mother, with the
// certainty of their links.
struct BiologischeOuders {
  uint32_t vader = 0, moeder = 0;
  uint32_t zekerheidVader = 0, zekerheidMoeder = 0;
};

uint32_t Kwaliteit(const Koppeling& k) {
  return static_cast<uint32_t>(std::clamp(k.quality, 0, 3));
}

}  // namespace

AncestorList::AncestorList(Stamboom* boom, uint32_t persoonId, unsigned limiet, bool alleNummers,
                           const AncestorList* tweede)
    : boom_(boom),
      persoon_(persoonId),
      limiet_(limiet == 0 || limiet > 64 ? 64 : limiet),
      alleNummers_(alleNummers),
      tweede_(tweede) {}

uint32_t AncestorList::Zekerheid(uint64_t K) const {
  const auto it = zekerheden_.find(K);
  return it == zekerheden_.end() ? 0 : it->second;
}

uint64_t AncestorList::Nummer(uint32_t persoonId) const {
  const auto it = idNaarNummer_.find(persoonId);
  return it == idNaarNummer_.end() ? 0 : it->second;
}

void AncestorList::AddAncestor(uint32_t persoonId, uint64_t K, uint32_t zekerheid,
                               uint32_t linkZekerheid) {
  if (boom_ == nullptr) return;
  struct Stap {
    uint32_t id;
    uint64_t K;
    uint32_t d, c;
  };
  std::vector<Stap> stapel{{persoonId, K, zekerheid, linkZekerheid}};
  PERSOON_RELATIE rijen;
  while (!stapel.empty()) {
    const Stap s = stapel.back();
    stapel.pop_back();
    if (s.id == 0 || nummerNaarId_.contains(s.K)) continue;
    if (!alleNummers_) {
      const auto it = idNaarNummer_.find(s.id);
      if (it != idNaarNummer_.end()) {
        const uint64_t N = it->second;
        if (N <= s.K) continue;
        // Moves to the smaller number; his ancestors keep theirs.
        zekerheden_[s.K] = Zekerheid(N);
        nummerNaarId_[s.K] = s.id;
        it->second = s.K;
        continue;
      }
    }
    const int generatie = KinGeneratie(s.K);
    if (static_cast<unsigned>(generatie) > limiet_ - 1) continue;
    const uint32_t d = std::max(s.d, s.c);
    const auto neem = [&] {
      zekerheden_[s.K] = d;
      nummerNaarId_[s.K] = s.id;
      idNaarNummer_[s.id] = s.K;
    };
    if (tweede_ != nullptr) {
      if (tweede_->Nummer(s.id) != 0 || s.id == tweede_->persoon_) {
        neem();
        if (!alleNummers_) continue;
      }
    } else {
      neem();
    }
    if (generatie >= 63) continue;  // the parents' numbers would not fit
    boom_->GetRelaties(s.id, kOuder, 0, rijen);
    // Pushed in reverse, so that the first row is walked first.
    for (auto r = rijen.rbegin(); r != rijen.rend(); ++r) {
      if (r->koppeling.subKind != kBiologisch || r->persoon.persoon.sex == kGeslachtOnbekend)
        continue;
      const uint64_t K2 = 2 * s.K + (r->persoon.persoon.sex == kVrouw ? 1 : 0);
      stapel.push_back({r->persoon.persoon.id, K2, d, Kwaliteit(r->koppeling)});
    }
  }
}

namespace {

constexpr uint32_t kGeen = std::numeric_limits<uint32_t>::max();

// The parent graph of the ancestors of two persons within a limit, read
// once per person.
class OuderGraaf {
 public:
  explicit OuderGraaf(Stamboom& boom) : boom_(boom) {}

  struct Ouderknoop {
    uint32_t id = 0;
    uint32_t vader = kGeen, moeder = kGeen;
    uint32_t zVader = 0, zMoeder = 0;
    bool gelezen = false;
  };

  uint32_t Knoop(uint32_t id) {
    const auto [it, nieuw] = index_.try_emplace(id, static_cast<uint32_t>(knopen_.size()));
    if (nieuw) knopen_.push_back(Ouderknoop{id});
    return it->second;
  }

  void Lees(uint32_t n) {
    if (knopen_[n].gelezen) return;
    knopen_[n].gelezen = true;
    boom_.GetRelaties(knopen_[n].id, kOuder, 0, rijen_);
    uint32_t vader = 0, moeder = 0, zv = 0, zm = 0;
    for (const PEREL& r : rijen_) {
      if (r.koppeling.subKind != kBiologisch) continue;
      const uint8_t sex = r.persoon.persoon.sex;
      if (sex == kGeslachtOnbekend || r.persoon.persoon.id == 0) continue;
      if (sex == kVrouw) {
        if (moeder == 0) moeder = r.persoon.persoon.id, zm = Kwaliteit(r.koppeling);
      } else if (vader == 0) {
        vader = r.persoon.persoon.id, zv = Kwaliteit(r.koppeling);
      }
    }
    if (vader != 0) {
      const uint32_t v = Knoop(vader);
      knopen_[n].vader = v, knopen_[n].zVader = zv;
    }
    if (moeder != 0) {
      const uint32_t m = Knoop(moeder);
      knopen_[n].moeder = m, knopen_[n].zMoeder = zm;
    }
  }

  std::vector<Ouderknoop>& Knopen() { return knopen_; }

 private:
  Stamboom& boom_;
  std::vector<Ouderknoop> knopen_;
  std::unordered_map<uint32_t, uint32_t> index_;
  PERSOON_RELATIE rijen_;
};

// One step of an ascent path: the person, the step below, the ancestor
// number and the certainty of the path so far.
struct PadStap {
  uint32_t knoop;
  uint32_t vorige;
  uint64_t K;
  uint32_t zekerheid;
  uint32_t generatie;
};

// The ends of one side's paths at one common ancestor, grouped by generation.
struct Eindgroep {
  uint32_t generatie;
  std::vector<uint32_t> paden;
};

struct PaarHash {
  size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
    return std::hash<uint64_t>()(p.first * 0x9E3779B97F4A7C15ULL ^ p.second);
  }
};

}  // namespace

Relation::Relation(Stamboom* boom, uint32_t proband, uint32_t verwant, int maxGeneraties,
                   bool nearestOnly, Voortgang* voortgang)
    : boom_(boom),
      proband_(proband),
      verwant_(verwant),
      limiet_(std::clamp(maxGeneraties, 1, 63)),
      nearestOnly_(nearestOnly) {
  RelationBerekening berekening(boom, proband, verwant, maxGeneraties, nearestOnly);
  berekening.Lees(std::chrono::steady_clock::time_point::max());
  if (voortgang != nullptr) voortgang->SetMax(1000);
  berekening.Bereken([voortgang] { return voortgang != nullptr && voortgang->Gestopt(); },
                     [voortgang](int promille) {
                       if (voortgang != nullptr) voortgang->SetPos(promille);
                     });
  berekening.Vul(*this);
}

Relation::Relation(Stamboom* boom, uint32_t proband, uint32_t verwant, int maxGeneraties,
                   bool nearestOnly, std::nullptr_t)
    : boom_(boom),
      proband_(proband),
      verwant_(verwant),
      limiet_(std::clamp(maxGeneraties, 1, 63)),
      nearestOnly_(nearestOnly) {}

// The state between the stages: the parent graph read from the tree, the
// reading walk where it stopped, and the lines found.
struct RelationBerekening::Staat {
  explicit Staat(Stamboom& boom) : graaf(boom) {}
  OuderGraaf graaf;
  uint32_t a = 0, b = 0;
  int limiet = 1;
  bool nearestOnly = false;
  bool zelf = false, leeg = true;
  // The reading walk: side 0 from the proband, 1 from the relative.
  int kant = 0;
  std::deque<uint32_t> rij;
  std::vector<int> afstand[2];
  bool gelezen = false;
  std::vector<KinLijn> lijnen;
  double bloedverwantschap = 0;
  bool volledig = true, gestopt = false;
};

RelationBerekening::RelationBerekening(Stamboom* boom, uint32_t proband, uint32_t verwant,
                                       int maxGeneraties, bool nearestOnly)
    : boom_(boom),
      proband_(proband),
      verwant_(verwant),
      maxGeneraties_(maxGeneraties),
      nearestOnly_(nearestOnly) {
  if (boom == nullptr || proband == 0 || verwant == 0) return;
  staat_ = std::make_unique<Staat>(*boom);
  Staat& s = *staat_;
  s.limiet = std::clamp(maxGeneraties, 1, 63);
  s.nearestOnly = nearestOnly;
  if (proband == verwant) {
    s.gelezen = true;
    if (boom->Personen().FindPersoon(proband) == nullptr) return;
    s.zelf = true;
    KinLijn zelf;
    zelf.K_A = 1;
    zelf.K_B = 1;
    zelf.voorouder = proband;
    s.lijnen.push_back(zelf);
    s.bloedverwantschap = 1.0;
    return;
  }
  s.leeg = false;
  s.a = s.graaf.Knoop(proband);
  s.b = s.graaf.Knoop(verwant);
  s.afstand[0].assign(1, 0);
  s.rij.push_back(s.a);
}

RelationBerekening::~RelationBerekening() = default;

bool RelationBerekening::Lees(std::chrono::steady_clock::time_point tot) {
  if (!staat_ || staat_->gelezen) return true;
  Staat& s = *staat_;
  const int maxDiepte = s.limiet - 1;
  int teller = 0;
  while (true) {
    if (s.rij.empty()) {
      if (s.kant == 1) break;
      s.kant = 1;
      s.afstand[1].assign(s.graaf.Knopen().size(), -1);
      s.afstand[1][s.b] = 0;
      s.rij.push_back(s.b);
      continue;
    }
    if ((++teller & 63) == 0 && std::chrono::steady_clock::now() >= tot) return false;
    std::vector<int>& afstand = s.afstand[s.kant];
    const uint32_t n = s.rij.front();
    s.rij.pop_front();
    const int d = afstand[n];
    if (d >= maxDiepte) continue;
    s.graaf.Lees(n);
    const auto& k = s.graaf.Knopen()[n];
    for (const uint32_t o : {k.vader, k.moeder}) {
      if (o == kGeen) continue;
      if (afstand.size() < s.graaf.Knopen().size()) afstand.resize(s.graaf.Knopen().size(), -1);
      if (afstand[o] < 0) {
        afstand[o] = d + 1;
        s.rij.push_back(o);
      }
    }
  }
  s.gelezen = true;
  return true;
}

void RelationBerekening::Vul(Relation& r) {
  if (!staat_) return;
  r.lijnen_ = std::move(staat_->lijnen);
  r.bloedverwantschap_ = staat_->bloedverwantschap;
  r.volledig_ = staat_->volledig;
  r.gestopt_ = staat_->gestopt;
  staat_.reset();
}

std::unique_ptr<Relation> RelationBerekening::Resultaat() {
  std::unique_ptr<Relation> r(
      new Relation(boom_, proband_, verwant_, maxGeneraties_, nearestOnly_, nullptr));
  Vul(*r);
  return r;
}

void RelationBerekening::Bereken(const std::function<bool()>& stop,
                                 const std::function<void(int)>& voortgang) {
  if (!staat_ || staat_->zelf || staat_->leeg || !staat_->gelezen) return;
  Staat& st = *staat_;
  OuderGraaf& graaf = st.graaf;
  const int maxDiepte = st.limiet - 1;
  const uint32_t a = st.a;
  const uint32_t b = st.b;
  std::vector<int>& afA = st.afstand[0];
  std::vector<int>& afB = st.afstand[1];
  bool& volledig_ = st.volledig;
  bool& gestopt_ = st.gestopt;
  auto& knopen = graaf.Knopen();
  const size_t n = knopen.size();
  afA.resize(n, -1);
  afB.resize(n, -1);

  // The common ancestors, and the nearest degree for the nearest-only mode.
  std::vector<char> gemeen(n, 0);
  int kleinsteGraad = std::numeric_limits<int>::max();
  for (size_t i = 0; i < n; ++i) {
    if (afA[i] >= 0 && afB[i] >= 0) {
      gemeen[i] = 1;
      kleinsteGraad = std::min(kleinsteGraad, afA[i] + afB[i]);
    }
  }
  if (kleinsteGraad == std::numeric_limits<int>::max()) return;
  const int cap = nearestOnly_ ? std::min(maxDiepte, kleinsteGraad) : maxDiepte;

  // The generations from each ancestor up to the nearest common ancestor:
  // a path through a person with none within reach can give no line.
  std::vector<std::vector<uint32_t>> kinderen(n);
  for (uint32_t i = 0; i < n; ++i) {
    if (!knopen[i].gelezen) continue;
    for (const uint32_t o : {knopen[i].vader, knopen[i].moeder}) {
      if (o != kGeen) kinderen[o].push_back(i);
    }
  }
  std::vector<int> hoogte(n, -1);
  std::deque<uint32_t> rij;
  for (uint32_t i = 0; i < n; ++i) {
    if (gemeen[i]) hoogte[i] = 0, rij.push_back(i);
  }
  while (!rij.empty()) {
    const uint32_t x = rij.front();
    rij.pop_front();
    for (const uint32_t k : kinderen[x]) {
      if (hoogte[k] < 0) hoogte[k] = hoogte[x] + 1, rij.push_back(k);
    }
  }

  // Progress: the paths take the first fifth, the degrees the rest.
  uint64_t werk = 0;
  int promille = 0;
  const auto meld = [&](int p) {
    if (p > promille && voortgang) voortgang(promille = p);
  };
  const auto doorgaan = [&]() {
    if ((++werk & 0x3FFF) != 0) return true;
    if (stop && stop()) gestopt_ = true;
    return !gestopt_;
  };

  // Every path up to a common ancestor, level by level (nearest first, and
  // within a level in the order of the numbers).
  const auto paden = [&](uint32_t start, std::vector<PadStap>& stappen) {
    if (hoogte[start] < 0 || hoogte[start] > cap) return;
    stappen.push_back({start, kGeen, 1, 0, 0});
    size_t begin = 0;
    for (int t = 0; t < cap; ++t) {
      const size_t eind = stappen.size();
      for (size_t i = begin; i < eind; ++i) {
        const PadStap s = stappen[i];
        const auto& k = knopen[s.knoop];
        const uint32_t ouders[2] = {k.vader, k.moeder};
        const uint32_t zekerheden[2] = {k.zVader, k.zMoeder};
        for (int m = 0; m < 2; ++m) {
          const uint32_t o = ouders[m];
          if (o == kGeen || hoogte[o] < 0 || t + 1 + hoogte[o] > cap) continue;
          if (stappen.size() >= Relation::kMaxPadStappen || !doorgaan()) {
            volledig_ = false;
            return;
          }
          stappen.push_back({o, static_cast<uint32_t>(i), 2 * s.K + static_cast<uint64_t>(m),
                             std::max(s.zekerheid, zekerheden[m]), static_cast<uint32_t>(t + 1)});
        }
      }
      begin = eind;
    }
  };
  std::vector<PadStap> padA, padB;
  paden(a, padA);
  meld(100);
  if (!gestopt_) paden(b, padB);
  meld(200);

  // The ends of the paths at each common ancestor, per generation.
  std::unordered_map<uint32_t, std::pair<std::vector<Eindgroep>, std::vector<Eindgroep>>> einden;
  const auto verzamel = [&](const std::vector<PadStap>& stappen, bool kantB) {
    for (uint32_t i = 0; i < stappen.size(); ++i) {
      if (!gemeen[stappen[i].knoop]) continue;
      auto& groepen = kantB ? einden[stappen[i].knoop].second : einden[stappen[i].knoop].first;
      if (groepen.empty() || groepen.back().generatie != stappen[i].generatie) {
        groepen.push_back({stappen[i].generatie, {}});
      }
      groepen.back().paden.push_back(i);
    }
  };
  verzamel(padA, false);
  verzamel(padB, true);
  std::vector<uint32_t> voorouders;
  for (const auto& [x, e] : einden) {
    if (!e.first.empty() && !e.second.empty()) voorouders.push_back(x);
  }
  std::sort(voorouders.begin(), voorouders.end());

  // Pairs of paths that meet only in their common ancestor, by degree.
  std::vector<uint32_t> stempel(n, 0);
  uint32_t epoch = 0;
  uint64_t paren = 0;
  std::vector<KinLijn> gevonden;
  bool klaar = false;
  for (int graad = 0; graad <= 2 * cap && !klaar && !gestopt_; ++graad) {
    meld(200 + 800 * graad / (2 * cap + 1));
    const size_t begin = gevonden.size();
    for (const uint32_t x : voorouders) {
      if (klaar) break;
      const auto& [groepenA, groepenB] = einden[x];
      for (const Eindgroep& ga : groepenA) {
        if (klaar) break;
        const int gb = graad - static_cast<int>(ga.generatie);
        if (gb < 0) break;
        const auto gbIt = std::find_if(groepenB.begin(), groepenB.end(), [&](const Eindgroep& g) {
          return static_cast<int>(g.generatie) == gb;
        });
        if (gbIt == groepenB.end()) continue;
        for (const uint32_t pa : ga.paden) {
          if (klaar) break;
          ++epoch;
          bool goed = true;
          for (uint32_t s = padA[pa].vorige; s != kGeen; s = padA[s].vorige) {
            if (padA[s].knoop == x) goed = false;
            stempel[padA[s].knoop] = epoch;
          }
          if (!goed) continue;
          for (const uint32_t pb : gbIt->paden) {
            if (++paren > Relation::kMaxParen || !doorgaan()) {
              volledig_ = false;
              klaar = true;
              break;
            }
            bool los = true;
            for (uint32_t s = padB[pb].vorige; s != kGeen && los; s = padB[s].vorige) {
              los = padB[s].knoop != x && stempel[padB[s].knoop] != epoch;
            }
            if (!los) continue;
            KinLijn l;
            l.K_A = padA[pa].K;
            l.K_B = padB[pb].K;
            l.certainty = std::max(padA[pa].zekerheid, padB[pb].zekerheid);
            l.voorouder = knopen[x].id;
            gevonden.push_back(l);
            if (gevonden.size() >= Relation::kMaxLijnen) {
              volledig_ = false;
              klaar = true;
              break;
            }
          }
        }
      }
    }
    if (nearestOnly_ && gevonden.size() > begin) {
      // The nearest line, ties in the order of K_B, then K_A; and its
      // partner line when that is a line too.
      const auto eerste =
          std::min_element(gevonden.begin() + static_cast<std::ptrdiff_t>(begin), gevonden.end(),
                           [](const KinLijn& p, const KinLijn& q) {
                             return std::pair{p.K_B, p.K_A} < std::pair{q.K_B, q.K_A};
                           });
      std::vector<KinLijn> gekozen{*eerste};
      // Only a man's line (both numbers even) has a wife's line beside it.
      const bool paar = eerste->K_A % 2 == 0 && eerste->K_B % 2 == 0;
      for (auto it = gevonden.begin() + static_cast<std::ptrdiff_t>(begin);
           paar && it != gevonden.end(); ++it) {
        if (it->K_A == eerste->K_A + 1 && it->K_B == eerste->K_B + 1) {
          gekozen.push_back(*it);
          break;
        }
      }
      gevonden = std::move(gekozen);
      volledig_ = true;
      klaar = true;
    }
  }

  std::unordered_set<std::pair<uint64_t, uint64_t>, PaarHash> sleutels;
  for (const KinLijn& l : gevonden) sleutels.insert({l.K_A, l.K_B});
  double bloedverwantschap_ = 0;
  for (KinLijn& l : gevonden) {
    l.full = l.K_A % 2 != 0 && sleutels.contains({l.K_A - 1, l.K_B - 1}) ? 1 : 0;
    bloedverwantschap_ += l.Coefficient();
    l.width = std::max<int32_t>(2, static_cast<int32_t>(std::to_string(l.K_A).size()));
  }
  std::sort(gevonden.begin(), gevonden.end(), KinCodeSortLess);
  st.lijnen = std::move(gevonden);
  st.bloedverwantschap = bloedverwantschap_;
  meld(1000);
}

const KinLijn& Relation::operator[](size_t i) const {
  if (i >= lijnen_.size()) throw Exception(TranslateTekst("Geen verwantschap tussen de personen."));
  return lijnen_[i];
}

std::string Relation::Melding() const {
  if (volledig_) return "";
  return TranslateTekst(
      "Er zijn meer verwantschapslijnen dan hier getoond; de getoonde bloedverwantschap is een "
      "ondergrens.");
}

void Relation::AddLijn(const KinLijn& lijn) {
  const auto plaats = std::lower_bound(lijnen_.begin(), lijnen_.end(), lijn, KinCodeLess);
  if (plaats != lijnen_.end() && KinCodeEqual(*plaats, lijn)) return;
  lijnen_.insert(plaats, lijn);
}

std::string Relation::GetNaam(size_t index, int modus) const {
  const KinLijn& l = (*this)[index];
  bool vol;
  if (l.K_A % 2 == 0) {
    vol = index + 1 < lijnen_.size() && lijnen_[index + 1].K_A == l.K_A + 1 &&
          lijnen_[index + 1].K_B == l.K_B + 1;
  } else {
    vol = index > 0 && lijnen_[index - 1].K_A == l.K_A - 1 && lijnen_[index - 1].K_B == l.K_B - 1;
  }
  const int sex =
      boom_ != nullptr ? boom_->GetGeslacht(verwant_) : static_cast<uint8_t>(kGeslachtOnbekend);
  return GetVerwantschap(VerwantschapTabel::Instance(), l.K_A, l.K_B, sex, vol, modus, true);
}

std::string VerwantschapTekst(const Relation& relatie, size_t index, bool metPartner) {
  return relatie[index].GetTekst(metPartner);
}
