/*
 * Builds the diagnostics text as a list of lines that the caller shows. DebugDump writes the
 * material list, the person's heading with the privacy verdict, and the person's links, then
 * repeats the link list for each linked person. It goes one link deep and does not recurse, so
 * links that point back cannot make it loop. Both levels get their links sorted through
 * Koppelingen and their labels from one table.
 */
#include "mainwin/debug_dump.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

// The index is the link kind, so the order is fixed by the stored values. Entry 0 also serves for
// kinds outside the table.
constexpr std::array<const char*, 19> kLabels = {
    "<GEEN>              ", "PARTNER             ", "OUDER               ", "KIND                ",
    "VADER               ", "MOEDER              ", "GEZIN               ", "GETUIGE HUWELIJK    ",
    "GETUIGE REGISTRATIE ", "GETUIGE GEBOORTE    ", "GETUIGE OVRLIJDEN   ", "GETUIGE DOOP        ",
    "GETUIGE BEGRAFENIS  ", "ALS GETUIGE HUW     ", "ALS GETUIGE REG     ", "ALS GETUIGE GEB     ",
    "ALS GETUIGE OVL     ", "ALS GETUIGE DOOP    ", "ALS GETUIGE BGR     "};

// The parent-kind and marriage-witness suffixes; with partnerVorm also the
// relation form of a partner link.
std::string Achtervoegsel(const Koppeling& k, bool partnerVorm) {
  static constexpr std::array<const char*, 5> kOuderSoort = {", BIOLOGISCH", ", ADOPTIE", ", PLEEG",
                                                             ", STIEF", ", WETTIG"};
  static constexpr std::array<const char*, 2> kHuwelijk = {", BURGERLIJK", ", KERKELIJK"};
  static constexpr std::array<const char*, 5> kVorm = {", HUWELIJK", ", GEREGISTREERD",
                                                       ", SAMENWONEN", ", OVERIG", ", GEEN"};
  const int32_t sub = k.subKind;
  // A subKind outside its table gives no suffix, so damaged links can still be printed.
  const auto uit = [sub](const auto& tabel) -> std::string {
    return sub >= 0 && static_cast<size_t>(sub) < tabel.size() ? tabel[sub] : "";
  };
  // The same subKind means something else per kind: 1 gives ", ADOPTIE" on a parent or child link
  // (2, 3), ", KERKELIJK" on a marriage witness link (7, 13) and ", GEREGISTREERD" on a partner
  // link (1).
  if (k.kind == 2 || k.kind == 3) return uit(kOuderSoort);
  if (k.kind == 7 || k.kind == 13) return uit(kHuwelijk);
  if (k.kind == 1 && partnerVorm) return uit(kVorm);
  return {};
}

std::string Naam(Stamboom& boom, const PERSOON_REC& p) { return boom.GetNaamTekst(p, 2, false); }

// Every stored link of the person, in the order of the tree's relation
// query, also those to a person that no longer exists: the dump is there
// to show such links.
std::vector<Koppeling> Koppelingen(Stamboom& boom, uint32_t persoonId) {
  std::vector<Koppeling> lijst;
  for (const Koppeling& k : relaties::KoppelingenVan(boom.koppelingen, persoonId))
    lijst.push_back(k);
  // Sorts the copies and leaves the tree's own link index in its order. Links of one relation end
  // up together, and personB and subKind settle ties.
  std::sort(lijst.begin(), lijst.end(), [](const Koppeling& x, const Koppeling& y) {
    return std::tie(x.relationId, x.kind, x.personB, x.subKind) <
           std::tie(y.relationId, y.kind, y.personB, y.subKind);
  });
  return lijst;
}

}  // namespace

std::string KoppelingLabel(int16_t soort) {
  return soort >= 0 && static_cast<size_t>(soort) < kLabels.size() ? kLabels[soort] : kLabels[0];
}

void DumpKoppelingen(Stamboom& boom, uint32_t persoonId, std::vector<std::string>& regels) {
  regels.push_back("PERSOON             " + std::to_string(persoonId));
  for (const Koppeling& k : Koppelingen(boom, persoonId)) {
    // The relation form of a partner is left out here; the headings in DebugDump show it.
    regels.push_back(KoppelingLabel(k.kind) + std::to_string(k.personB) + ", RELATIE ID " +
                     std::to_string(k.relationId) + Achtervoegsel(k, false));
  }
}

std::vector<std::string> DebugDump(Stamboom& boom, const PersonComplete& persoon) {
  std::vector<std::string> regels;
  regels.push_back("Huidige: " + std::to_string(persoon.huidigMateriaal));
  for (const ARCHIVE& a : persoon.materiaal) {
    regels.push_back("Volgorde: " + std::to_string(a.position));
    regels.push_back(PoolTekstOfLeeg(&boom, kPoolMateriaal, a.path, false));
  }
  regels.emplace_back();
  regels.emplace_back();
  regels.push_back(std::string(80, '='));
  const uint32_t id = persoon.persoonId;
  const PERSOON_REC p = boom.Personen().GetPersoon(id);
  regels.push_back("KOPPELINGEN         " + std::to_string(id) + " (" + Naam(boom, p) + ")");
  regels.push_back("record              " + std::to_string(p.persoon.recordNr));
  bool publiek = false;
  {
    // The filter's own decision, not the windows' "show everyone".
    const PrivacycontroleScope scope(0);
    // The inner block ends the scope object right after this check, before any links are listed.
    publiek = boom.CheckPrivacyfilterById(id, false);
  }
  regels.push_back(publiek ? "Niet privacygevoelig" : "Privacygevoelig");
  regels.push_back(std::string(80, '-'));
  DumpKoppelingen(boom, id, regels);

  // The list has an entry per link, not per person: someone linked in two ways gets two blocks.
  for (const Koppeling& k : Koppelingen(boom, id)) {
    regels.emplace_back();
    regels.push_back(std::string(80, '='));
    const PERSOON_REC ander = boom.Personen().GetPersoon(k.personB);
    std::string regel = KoppelingLabel(k.kind) + std::to_string(k.personB) + " (";
    // An id of 0 in the fetched record means that the person does not exist.
    regel += ander.persoon.id != 0 ? Naam(boom, ander) + ")" : "niet gevonden)";
    regels.push_back(regel + ", RELATIE ID " + std::to_string(k.relationId) +
                     Achtervoegsel(k, true));
    regels.push_back(std::string(80, '-'));
    // Also done for a person that was not found, since links may still be stored under that id.
    DumpKoppelingen(boom, k.personB, regels);
  }
  return regels;
}
