/*
 * Combines the member lists of the chosen groups into one list of persons. Each list that is not
 * empty first becomes an ascending set without duplicates, the form the standard set algorithms
 * need. The mode then decides how the sets are combined, and SorteerPersonen puts the result in
 * member order at the end. With no members in any chosen group, GeenVan gives everyone in alle and
 * the other modes give nobody.
 */
#include "groups/groepen_modus.h"

#include <algorithm>

#include "store/koppel_lijst.h"

namespace {

std::vector<uint32_t> OpNummer(const std::vector<uint32_t>& ids) {
  std::vector<uint32_t> uit = ids;
  std::sort(uit.begin(), uit.end());
  // std::unique drops only equal neighbours, so the sort has to come first.
  uit.erase(std::unique(uit.begin(), uit.end()), uit.end());
  return uit;
}

}  // namespace

const char* GroepModusKop(GroepModus modus) {
  switch (modus) {
    case GroepModus::Alles:
      return "Alle personen";
    case GroepModus::Elk:
      return "Personen in ELK van de geselecteerde groepen";
    case GroepModus::EenVan:
      return "Personen in \xC9\xC9N van de geselecteerde groepen";
    case GroepModus::GeenVan:
      return "Personen in GEEN van de geselecteerde groepen";
    case GroepModus::Geen:
      break;
  }
  return "";
}

std::vector<uint32_t> GroepPersonen(const Stamboom* boom, GroepModus modus,
                                    const std::vector<const std::vector<uint32_t>*>& leden,
                                    const std::vector<uint32_t>& alle) {
  std::vector<std::vector<uint32_t>> sets;
  for (const auto* l : leden) {
    // Skipping empty lists matters most for Elk: {1,2}, {} and {2,3} give {2}, not an empty
    // result.
    if (l != nullptr && !l->empty()) sets.push_back(OpNummer(*l));
  }
  std::vector<uint32_t> uit;
  switch (modus) {
    case GroepModus::Elk: {
      if (sets.empty()) break;
      uit = sets.front();
      std::vector<uint32_t> deel;
      // Narrows the first set by each next one and ends early once nobody is left.
      for (size_t i = 1; i < sets.size() && !uit.empty(); ++i) {
        // The inserter appends, and after the swap deel still holds the previous result.
        deel.clear();
        std::set_intersection(uit.begin(), uit.end(), sets[i].begin(), sets[i].end(),
                              std::back_inserter(deel));
        uit.swap(deel);
      }
      break;
    }
    case GroepModus::EenVan: {
      // Counted, for any number of groups: a person in two or more chosen
      // groups is left out.
      std::vector<uint32_t> samen;
      for (const auto& s : sets) samen.insert(samen.end(), s.begin(), s.end());
      std::sort(samen.begin(), samen.end());
      // Walks over runs of equal numbers. No set holds a number twice, so the run length is the
      // number of groups with that person: {1,2} and {2,3} join to 1, 2, 2, 3, which leaves 1 and
      // 3.
      for (size_t i = 0; i < samen.size();) {
        size_t j = i + 1;
        while (j < samen.size() && samen[j] == samen[i]) ++j;
        if (j - i == 1) uit.push_back(samen[i]);
        i = j;
      }
      break;
    }
    case GroepModus::GeenVan: {
      std::vector<uint32_t> samen;
      for (const auto& s : sets) samen.insert(samen.end(), s.begin(), s.end());
      samen = OpNummer(samen);
      // Needs number order too, as set_difference walks both ranges side by side: 4, 1, 3 without
      // {3} gives 1, 4.
      const std::vector<uint32_t> iedereen = OpNummer(alle);
      std::set_difference(iedereen.begin(), iedereen.end(), samen.begin(), samen.end(),
                          std::back_inserter(uit));
      break;
    }
    case GroepModus::Alles:
    case GroepModus::Geen: {
      for (const auto& s : sets) uit.insert(uit.end(), s.begin(), s.end());
      uit = OpNummer(uit);
      break;
    }
  }
  Koppel::SorteerPersonen(boom, uit);
  return uit;
}
