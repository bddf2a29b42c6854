/*
 * Turns two ancestor numbers into a Dutch kinship name, a description of the path, or both. In
 * such a number the father of k is 2k and the mother 2k + 1, so parity gives the sex and halving
 * goes one step back towards the person. NaamVan and OmschrijvingVan compose the texts while the
 * table is built; the constructor then sorts the rows for the binary search in Zoek.
 * GetVerwantschap tries a composed ancestor name, then the table, then the degree, and the three
 * functions at the end only choose its modus.
 */
#include "model/verwantschap_naam.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "app/translate.h"

namespace {

// The generation of an ancestor number: 0 for 1, 1 for 2-3, 2 for 4-7, ...
int Generatie(uint64_t k) { return k == 0 ? 0 : static_cast<int>(std::bit_width(k)) - 1; }

// The words of a number from the reference person's side: the bits after
// the leading 1, most significant first; 0 a father, 1 a mother.
std::vector<std::string> Keten(uint64_t k) {
  std::vector<std::string> woorden;
  // For 6, binary 110, this gives "moeder", "vader": the mother's father. For 0 and 1 the loop
  // does not run and the list is empty.
  for (int bit = Generatie(k) - 1; bit >= 0; --bit) {
    woorden.push_back(((k >> bit) & 1) != 0 ? "moeder" : "vader");
  }
  return woorden;
}

// Knows "zuster" but not "zus", so callers must pass the long form; any word not listed counts as
// male.
std::string Bezit(const std::string& woord) {
  return woord == "moeder" || woord == "zuster" || woord == "halfzuster" ? "haar" : "zijn";
}

// Two words give "vaders moeder", three "vaders moeder haar vader". With four the last word moves
// to the front: "moeder van vaders moeder haar vader". An empty or longer list gives the empty
// text.
std::string Zin(const std::vector<std::string>& w) {
  switch (w.size()) {
    case 1:
      return w[0];
    case 2:
      return w[0] + "s " + w[1];
    case 3:
      return w[0] + "s " + w[1] + " " + Bezit(w[1]) + " " + w[2];
    case 4:
      return w[3] + " van " + Zin({w[0], w[1], w[2]});
    default:
      return "";
  }
}

std::string Kind(uint64_t k) { return k % 2 != 0 ? "dochter" : "zoon"; }
std::string Sib(uint64_t k) { return k % 2 != 0 ? "zus" : "broer"; }

std::string NaamVan(uint64_t ka, uint64_t kb, uint32_t sex, bool vol) {
  const int ga = Generatie(ka);
  const int gb = Generatie(kb);
  const auto kies = [sex](const std::string& v, const std::string& m, const std::string& x) {
    return sex == 0 ? v : sex == 1 ? m : x;
  };
  if (ka == 1 && kb == 1) return "proband";
  // The prefix counts the person as generation 1, hence the + 1: ka 4 has ga 2, asks for
  // generation 3 and becomes "grootvader".
  if (kb == 1) return GetGeneratieVoorvoegsel(ga + 1) + (ka % 2 == 0 ? "vader" : "moeder");
  if (ka == 1) {
    static const char* kVoor[] = {"", "", "klein", "achterklein"};
    // kVoor ends at index 3, so kb must stay below 16 here; the constructor goes no further than
    // 15.
    return std::string(kVoor[gb]) + kies("dochter", "zoon", "kind");
  }
  if (gb == 1 && ga == 1) {
    return vol ? kies("zus", "broer", "broer of zus")
               : kies("[half] zus", "[half] broer", "[half] broer of -zus");
  }
  if (gb == 1) {
    // One prefix for each generation further up: "oom" at ga 2, "oudoom" at 3, "overoudoom" at 4.
    const std::string voor = ga == 2 ? "" : ga == 3 ? "oud" : "overoud";
    return kies(voor + "tante", voor + "oom", voor + "oom of " + voor + "tante");
  }
  // Covers both a sibling's child (ga 1) and a cousin (ga 2), which share one Dutch word.
  if (gb == 2 && ga <= 2) return kies("nicht", "neef", "neef of nicht");
  return kies("achternicht", "achterneef", "achterneef of achternicht");
}

std::string OmschrijvingVan(uint64_t ka, uint64_t kb, uint32_t sex, bool vol) {
  const int ga = Generatie(ka);
  const int gb = Generatie(kb);
  const std::string sw = sex == 0 ? "dochter" : sex == 1 ? "zoon" : "kind";
  const std::string h = vol ? "" : "half";
  // The parity of ka tells which parent two half siblings share: ka 4 with kb 2 gives "vaders
  // halfbroer van vaderskant" for a man.
  const std::string kant = ka % 2 == 0 ? " van vaderskant" : " van moederskant";
  // anker and S are the two children of the common ancestor, one on each side; T is one step
  // further down towards the person. With ka 6 and kb 12 they are 3, 6 and 3, and a woman in the
  // full line becomes "dochter van moeders broer zijn dochter".
  const uint64_t anker = ka / 2;
  const uint64_t S = kb / 2;
  const uint64_t T = kb / 4;
  const std::vector<std::string> ankerKeten = Keten(anker);
  const std::string laatste = ankerKeten.empty() ? "" : ankerKeten.back();
  const std::string ankerZin = Zin(ankerKeten);

  // For these nearest relatives the name already says everything; the empty text makes
  // GetVerwantschap leave out the brackets.
  if (ka == 1 && kb == 1) return "";
  if ((ka == 2 || ka == 3) && kb == 1) return "";
  if (ka == 1 && (kb == 2 || kb == 3)) return "";
  if (ga == 1 && gb == 1 && vol) return "";
  if (kb == 1) return Zin(Keten(ka));
  if (ka == 1) {
    if (gb == 2) return sw + " van " + Kind(S);
    // Reads downwards from the reference person: kb 12 has S 6 and T 3, so "kind van zoons
    // dochter".
    return sw + " van " + Kind(S) + "s " + Kind(T);
  }
  if (ga == 1 && gb == 1) {
    return (sex == 0 ? "halfzus" : sex == 1 ? "halfbroer" : "halfbroer of -zus") + kant;
  }
  if (gb == 1) {
    const std::string s = sex == 0   ? h + "zus"
                          : sex == 1 ? h + "broer"
                                     : h + "broer of " + h + "zus";
    // The wording changes with the length of the chain: "moeders zus", then "vaders moeder haar
    // zus", then "zus van vaders moeder haar vader".
    if (ga == 2) return laatste + "s " + s + (vol ? "" : kant);
    if (ga == 3) return ankerZin + " " + Bezit(laatste) + " " + s;
    return s + " van " + ankerZin;
  }
  if (gb == 2) {
    const std::string s = h + Sib(S);
    if (ga == 1) return sw + " van " + s + (vol ? "" : kant);
    if (ga == 2) return sw + " van " + laatste + "s " + s;
    if (ga == 3) return sw + " van " + ankerZin + " " + Bezit(laatste) + " " + s;
    return sw + " van de " + s + " van " + ankerZin;
  }
  // "zuster" instead of Sib's "zus", because Bezit must recognise the word and it takes an "s"
  // below.
  const std::string s2 = h + (S % 2 != 0 ? "zuster" : "broer");
  if (ga == 1) return sw + " van " + s2 + "s " + Kind(T);
  if (ga == 2) return sw + " van " + laatste + "s " + s2 + " " + Bezit(s2) + " " + Kind(T);
  return sw + " van " + ankerZin + " " + Bezit(laatste) + " " + s2 + "s " + Kind(T);
}

}  // namespace

VerwantschapTabel::VerwantschapTabel() {
  const auto voeg = [this](uint64_t ka, uint64_t kb, bool zesRijen) {
    for (uint32_t sex = 0; sex <= 2; ++sex) {
      for (const bool vol : {false, true}) {
        // Without zesRijen a pair gets only its three rows with vol false; outside the direct
        // line, Zoek then finds nothing for a full line.
        if (!vol || zesRijen) {
          rijen_.push_back(
              {ka, kb, sex, vol, NaamVan(ka, kb, sex, vol), OmschrijvingVan(ka, kb, sex, vol)});
        }
      }
    }
  };
  // One row for each ancestor, since the number itself gives the sex; Zoek returns it whatever sex
  // and vol are asked.
  for (uint64_t ka = 1; ka <= 31; ++ka) {
    rijen_.push_back({ka, 1, 0, true, NaamVan(ka, 1, 0, true), OmschrijvingVan(ka, 1, 0, true)});
  }
  voeg(1, 2, true);
  voeg(1, 3, true);
  for (uint64_t kb = 4; kb <= 15; ++kb) voeg(1, kb, false);
  // Both numbers name the same ancestor, so their parity must agree: even with even here, odd with
  // odd below.
  for (uint64_t ka = 2; ka <= 14; ka += 2) {
    for (uint64_t kb = 2; kb <= 14; kb += 2) voeg(ka, kb, true);
  }
  for (uint64_t ka = 3; ka <= 15; ka += 2) {
    for (uint64_t kb : {3, 5, 7}) voeg(ka, kb, true);
    for (uint64_t kb : {9, 11, 13, 15}) voeg(ka, kb, false);
  }
  for (uint64_t ka = 16; ka <= 30; ka += 2) {
    for (uint64_t kb : {2, 4, 6}) voeg(ka, kb, true);
  }
  for (uint64_t ka = 17; ka <= 31; ka += 2) {
    for (uint64_t kb : {3, 5, 7}) voeg(ka, kb, false);
  }
  // K_A and K_B must stay the first keys: the binary search in Zoek compares those two alone and
  // expects the rows of a pair side by side.
  std::sort(rijen_.begin(), rijen_.end(), [](const Rij& a, const Rij& b) {
    return std::tie(a.K_A, a.K_B, a.geslacht, a.vol) < std::tie(b.K_A, b.K_B, b.geslacht, b.vol);
  });
}

const VerwantschapTabel& VerwantschapTabel::Instance() {
  static const VerwantschapTabel tabel;
  return tabel;
}

namespace {
constexpr uint32_t kBeideGeslachten = 2;  // a row whose texts name both sexes
}  // namespace

const VerwantschapTabel::Rij* VerwantschapTabel::Zoek(uint64_t K_A, uint64_t K_B, uint32_t geslacht,
                                                      bool vol) const {
  // Lands on the first row of the pair; the loop below walks the rest.
  auto it = std::lower_bound(rijen_.begin(), rijen_.end(), std::pair{K_A, K_B},
                             [](const Rij& r, const std::pair<uint64_t, uint64_t>& k) {
                               return std::pair{r.K_A, r.K_B} < k;
                             });
  if (it == rijen_.end() || it->K_A != K_A || it->K_B != K_B) return nullptr;
  // A direct ancestor's name follows from the number alone; a direct
  // descendant has no half or full line.
  if (K_B == 1) return &*it;
  const Rij* beide = nullptr;
  for (auto j = it; j != rijen_.end() && j->K_A == K_A && j->K_B == K_B; ++j) {
    if (K_A != 1 && j->vol != vol) continue;
    // An exact sex wins at once. A value such as 9 matches no row and ends at the one for both
    // sexes.
    if (j->geslacht == geslacht) return &*j;
    if (j->geslacht == kBeideGeslachten) beide = &*j;
  }
  // Never a row of the other sex or of the other kind of line.
  return beide;
}

std::string GetGeneratieVoorvoegsel(int generatie) {
  if (generatie < 3 || generatie > 65) return "";
  // The remainder of m by 4 picks the ending, and each bit of the quotient adds a stem, highest
  // first. Generation 9 gives m 7, quotient 1 and remainder 3: "oudbetovergroot". The limit of 65
  // keeps m at 63 or less, so the quotient fits the four stems.
  const int m = generatie - 2;
  static constexpr const char* kStam[] = {"voor", "edel", "stam", "oud"};
  static constexpr const char* kEinde[] = {"", "groot", "overgroot", "betovergroot"};
  std::string prefix;
  const int stam = m / 4;
  for (int bit = 3; bit >= 0; --bit) {
    if (stam & (1 << bit)) prefix += kStam[3 - bit];
  }
  prefix += kEinde[m % 4];
  return TranslateTekst(prefix);
}

std::string GetVerwantschap(const VerwantschapTabel& tabel, uint64_t K_A, uint64_t K_B,
                            int geslacht, bool vol, int modus, bool graadAlsTerugval) {
  if (modus < 0 || modus > 2) return "";
  const int ga = Generatie(K_A);
  // Ancestors above the table. modus is not looked at, so a description is the name as well, and
  // the sex comes from geslacht: 32 with a man gives generation 6, "oudvader".
  if (K_A >= 32 && K_B == 1 && ga + 1 <= 65) {
    const char* woord = geslacht == 0 ? "moeder" : geslacht == 1 ? "vader" : "ouder";
    return GetGeneratieVoorvoegsel(ga + 1) + TranslateTekst(woord);
  }
  // A negative geslacht becomes a very large number in the cast and so finds only a row for both
  // sexes.
  if (const auto* rij = tabel.Zoek(K_A, K_B, static_cast<uint32_t>(geslacht), vol)) {
    if (modus == 0) return TranslateTekst(rij->naam);
    if (modus == 1) return rij->omschrijving.empty() ? "" : TranslateTekst(rij->omschrijving);
    std::string tekst = TranslateTekst(rij->naam);
    if (!rij->omschrijving.empty()) tekst += " (" + TranslateTekst(rij->omschrijving) + ")";
    return tekst;
  }
  // Numbers of unequal parity cannot name one ancestor, so they get no degree. A direct line gets
  // one even when graadAlsTerugval is false.
  if ((graadAlsTerugval && K_A % 2 == K_B % 2) || K_A == 1 || K_B == 1) {
    // The steps up plus the steps down: 16 and 16 have no row and give 4 + 4, so "8ste gr." as a
    // name and "verwant in 8ste graad" for the other two modes.
    const int n = ga + Generatie(K_B);
    const std::string einde = TranslateTekst(n == 1 || n == 8 || n >= 20 ? "ste" : "de");
    if (modus == 0) return std::to_string(n) + einde + " " + TranslateTekst("gr.");
    return TranslateTekst("verwant in") + " " + std::to_string(n) + einde + " " +
           TranslateTekst("graad");
  }
  return "";
}

std::string GetVerwantschapNaam(const VerwantschapTabel& tabel, uint64_t K_A, uint64_t K_B,
                                uint8_t geslacht, bool tweedeLijn, uint8_t optie) {
  return GetVerwantschap(tabel, K_A, K_B, geslacht, tweedeLijn, 0, optie != 0);
}

// Can be empty for a line that does have a name, such as a full sister.
std::string GetVerwantschapOmschrijving(const VerwantschapTabel& tabel, uint64_t K_A, uint64_t K_B,
                                        uint8_t geslacht, bool tweedeLijn, uint8_t optie) {
  return GetVerwantschap(tabel, K_A, K_B, geslacht, tweedeLijn, 1, optie != 0);
}

// For a line without a row this gives the same text as GetVerwantschapOmschrijving, with no
// brackets.
std::string GetVerwantschapNaamOmschrijving(const VerwantschapTabel& tabel, uint64_t K_A,
                                            uint64_t K_B, uint8_t geslacht, bool tweedeLijn,
                                            uint8_t optie) {
  return GetVerwantschap(tabel, K_A, K_B, geslacht, tweedeLijn, 2, optie != 0);
}
