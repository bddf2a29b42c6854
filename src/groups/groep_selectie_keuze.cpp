/*
 * Converts the dialog's choices between three forms: the fields of the class, the bits of a
 * VerwantenKeuze and the bytes of the settings record. Pak and Uit share the two bit tables, and
 * Herinnerd and Onthoud share the field numbering, so a change to either applies to writing and
 * reading alike. The tables are indexed by enum value, so their rows must keep the order of the
 * enums.
 */
#include "groups/groep_selectie_keuze.h"

#include <algorithm>

#include "settings/configuratie_rec.h"

namespace vv = verwanten_vlag;

namespace {

using G = GroepSelectieKeuze;

// The bit of each inclusion: byte (0 or 1) and mask.
constexpr std::array<std::pair<int, uint8_t>, G::kAantalInsluitingen> kInsluitBits = {{
    {0, vv::k1OudersPartners},
    {0, vv::k1Ouders},
    {0, vv::k1BroersZussen},
    {1, vv::k2Partners},
    {1, vv::k2Kinderen},
    {1, vv::k2KinderenPartners},
    {1, vv::k2KinderenPartnersOuders},
    {1, vv::k2BroersZussenPartners},
    {1, vv::k2BroersZussenPartnersOuders},
    {1, vv::k2Getuigen},
    {1, vv::k2Koppelingen},
}};

// The bit of each kind: byte (0 or 2) and mask.
constexpr std::array<std::pair<int, uint8_t>, G::kAantalSoorten> kSoortBits = {{
    {0, vv::k1Persoon},
    {0, vv::k1Voorouders},
    {0, vv::k1VoorEnNazaten},
    {0, vv::k1Nazaten},
    {0, vv::k1TotGraad},
    {2, vv::k3Stamreeks},
    {2, vv::k3Matrilineair},
    {2, vv::k3Genealogie},
    {2, vv::k3VrouwelijkeLijn},
}};

}  // namespace

uint32_t GroepSelectieKeuze::LeesGraad(const std::string& tekst) {
  uint32_t graad = 0;
  for (const char c : tekst) {
    // One character that is not a digit, even a space or a sign, decides the result: "12a" gives
    // 1.
    if (c < '0' || c > '9') return 1;
    // The cap after each digit keeps the product from overflowing however long the text is:
    // "99999" runs 9, 99, 999, 1000, 1000 and ends as 62.
    graad = std::min<uint32_t>(graad * 10 + static_cast<uint32_t>(c - '0'), 1000);
  }
  return std::clamp<uint32_t>(graad, 1, 62);
}

VerwantenKeuze GroepSelectieKeuze::Pak(bool metSamenstelling) const {
  VerwantenKeuze k{};
  // The first number of a table row picks the byte. Kinds and inclusions share composition1, so
  // bits are added with |= and never assigned.
  uint8_t* bytes[3] = {&k.composition1, &k.composition2, &k.composition3};
  const Soort s = metSamenstelling ? soort : kPersoon;
  *bytes[kSoortBits[s].first] |= kSoortBits[s].second;
  for (int i = 0; i < kAantalInsluitingen; ++i) {
    if (insluiting[i]) *bytes[kInsluitBits[i].first] |= kInsluitBits[i].second;
  }
  k.degree = std::clamp<uint32_t>(graad, 1, 62);
  return k;
}

GroepSelectieKeuze GroepSelectieKeuze::Uit(const VerwantenKeuze& keuze) {
  GroepSelectieKeuze g;
  const uint8_t bytes[3] = {keuze.composition1, keuze.composition2, keuze.composition3};
  // The first bit found in table order wins when several kinds are set; with none set the kind
  // stays kPersoon.
  for (int s = 0; s < kAantalSoorten; ++s) {
    if (bytes[kSoortBits[s].first] & kSoortBits[s].second) {
      g.soort = static_cast<Soort>(s);
      break;
    }
  }
  for (int i = 0; i < kAantalInsluitingen; ++i) {
    g.insluiting[i] = (bytes[kInsluitBits[i].first] & kInsluitBits[i].second) != 0;
  }
  // Taken over as stored, without limits; Pak and Onthoud clamp it when they write.
  g.graad = keuze.degree;
  return g;
}

bool GroepSelectieKeuze::Ingeschakeld(Insluiting i) const {
  switch (i) {
    case kPartnersBroersEnZusters:
    case kOudersPartnersBroersEnZusters:
      return insluiting[kBroersEnZusters];
    case kOudersPartners:
      return insluiting[kPartners];
    case kPartnersKinderen:
    case kOudersPartnersKinderen:
      return insluiting[kKinderen];
    default:
      return true;
  }
}

void GroepSelectieKeuze::Klik(Insluiting i, bool aan, bool shift) {
  insluiting[i] = aan;
  // Shift also reaches the sub-boxes that Ingeschakeld reports as disabled.
  if (shift) insluiting.fill(aan);
}

namespace {

// Where each box is remembered: the first thirteen bytes, then two, then
// the four line kinds; the Verwanten choice is a bit of a shared byte.
uint8_t* Plaats(VOORKEUR_REC& v, int veld) {
  if (veld < 13) return &v.GroepSelectieOpties[veld];
  if (veld < 15) return &v.GroepSelectieOpties2[veld - 13];
  return &v.GroepSelectieOpties3[veld - 15];
}

// The order of the remembered fields: kinds Persoon to Nageslacht, the
// inclusions up to the witnesses' box, the last two inclusions, the four
// line kinds.
constexpr int kVelden = 19;
// Must not be called for kVerwanten: 4 would give 15 + (4 - 5) = 14, the field of the last
// inclusion. Both callers skip that kind. kStamreeks (5) gives 15.
int VeldVanSoort(int s) { return s < 4 ? s : 15 + (s - 5); }
// Inclusions 0 to 8 take fields 4 to 12, and 9 and 10 take 13 and 14.
int VeldVanInsluiting(int i) { return i < 9 ? 4 + i : 13 + (i - 9); }

}  // namespace

GroepSelectieKeuze GroepSelectieKeuze::Herinnerd(const VOORKEUR_REC& voorkeur) {
  // Plaats returns a pointer that can be written through, so it needs a record that is not const;
  // the copy serves only for reading.
  VOORKEUR_REC v = voorkeur;
  GroepSelectieKeuze g;
  g.soort = kPersoon;
  // The Verwanten bit goes before the separate kind bytes. Without it the first nonzero byte
  // decides, and with none the kind stays kPersoon.
  if (v.GroepSelectieOptie()) {
    g.soort = kVerwanten;
  } else {
    for (int s = 0; s < kAantalSoorten; ++s) {
      if (s != kVerwanten && *Plaats(v, VeldVanSoort(s)) != 0) {
        g.soort = static_cast<Soort>(s);
        break;
      }
    }
  }
  for (int i = 0; i < kAantalInsluitingen; ++i)
    g.insluiting[i] = *Plaats(v, VeldVanInsluiting(i)) != 0;
  // The degree is kept in GroepSelectieSoort, whatever that name suggests; values outside 1 to 62
  // are pulled in.
  g.graad = static_cast<uint32_t>(std::clamp(v.GroepSelectieSoort, 1, 62));
  return g;
}

void GroepSelectieKeuze::Onthoud(VOORKEUR_REC& v) const {
  static_assert(kVelden == 13 + 2 + 4);
  for (int s = 0; s < kAantalSoorten; ++s) {
    // Writes 0 for the kinds not chosen too, otherwise an earlier choice could be found first by
    // Herinnerd.
    if (s != kVerwanten) *Plaats(v, VeldVanSoort(s)) = soort == s ? 1 : 0;
  }
  v.SetGroepSelectieOptie(soort == kVerwanten);
  for (int i = 0; i < kAantalInsluitingen; ++i)
    *Plaats(v, VeldVanInsluiting(i)) = insluiting[i] ? 1 : 0;
  v.GroepSelectieSoort = static_cast<int32_t>(std::clamp<uint32_t>(graad, 1, 62));
}
