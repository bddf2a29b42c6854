// A person comes into a tree only through AddPersoon and leaves it only
// through DeletePersoon, which takes along everything that refers to it.
// Both look persons up unfiltered: whether a person exists is no question
// for the publication filter.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/datum.h"
#include "app/exception.h"
#include "app/log.h"
#include "app/tijd.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/record_indexes.h"
#include "model/relatie_wording.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "store/restore_locatie.h"

namespace schrijf_weigering {

namespace {

struct Run {
  bool actief = false;
  int code = 0;
  std::string pad;
  std::string oorzaak;  // as the message words it
  int aantal = 0;
};

Run& Huidig() {
  static Run run;
  return run;
}

}  // namespace

void Geweigerd(const std::optional<platform::FileError>& oorzaak) {
  Run& run = Huidig();
  const int code = oorzaak ? oorzaak->code : 0;
  const std::string pad = oorzaak ? oorzaak->path : std::string();
  if (run.actief && run.code == code && run.pad == pad) {
    ++run.aantal;
    return;
  }
  Voorbij();
  run.actief = true;
  run.code = code;
  run.pad = pad;
  run.oorzaak = oorzaak ? BestandFoutTekst(*oorzaak) : std::string();
  run.aantal = 1;
  std::string tekst = TranslateTekst("Helmrod kan record niet schrijven");
  if (!run.oorzaak.empty()) tekst += "\r\n\r\n" + run.oorzaak;
  tekst += "\r\n\r\n" +
           TranslateTekst(
               "Zolang dit duurt, worden volgende personen die niet kunnen worden geschreven "
               "niet steeds gemeld maar geteld. Het aantal volgt zodra het schrijven weer lukt of "
               "de stamboom wordt bewaard of gesloten.");
  ShowFout(tekst);
}

void Voorbij() {
  Run& run = Huidig();
  if (!run.actief) return;
  const Run klaar = run;
  run = Run{};
  if (klaar.aantal < 2) return;
  WriteLog("Personen niet toegevoegd: " + std::to_string(klaar.aantal));
  std::string tekst = TranslateTekst("Helmrod kon ") + std::to_string(klaar.aantal) +
                      TranslateTekst(" nieuwe personen niet schrijven; ze zijn niet toegevoegd.");
  if (!klaar.oorzaak.empty()) tekst += "\r\n\r\n" + klaar.oorzaak;
  ShowInformatie(tekst);
}

}  // namespace schrijf_weigering

void relaties::StempelNieuwePersoon(PERSOON& p) {
  if (p.entryDate == 0 && p.origin != kHerkomstZonderStempel) {
    p.entryDate = DatumVandaag().GetWaarde();
    p.entryTime = TijdMsNu();
  }
  if (p.origin == 0) p.origin = kHerkomstProgramma;
}

void relaties::PersoonToevoegenFout(uint32_t id, const std::string& logTekst,
                                    const std::string& melding) {
  WriteLog("Persoon toevoegen (" + std::to_string(id) + "): [FOUT] " + logTekst);
  ShowFout(melding);
}

void relaties::PersoonNietGeschreven(uint32_t id, const platform::FileErrorWatch& fouten) {
  WriteLog("Persoon toevoegen (" + std::to_string(id) +
           "): [FOUT] Helmrod kan record niet schrijven.");
  schrijf_weigering::Geweigerd(fouten.First());
}

namespace {

// Marks every record of the person in one table deleted (a person may hold
// several births, facts or items) and removes their entries; the index file
// is written once.
// The records of the person's entries in one index are deleted; the entries
// themselves leave with WisEnkel, for every deleted person at once.
void MarkeerEnkel(Stamboom& boom, size_t recordSlot, const IndexArray<IndexEntry>& index,
                  uint32_t id) {
  int i = 0;
  if (!ZoekIndexEntry(index, id, i)) return;
  for (size_t n = static_cast<size_t>(i); n < index.size() && index[n].key == id; ++n) {
    // The entry named it: its slot is there.
    static_cast<void>(boom.Records(recordSlot).Delete(index[n].recordNr, true));
  }
}

// A few persons are looked up; many leave in one pass over the array.
constexpr size_t kWeinig = 16;

// The entries of the persons (ids sorted) leave the index.
void WisEnkel(Stamboom& boom, size_t indexSlot, IndexArray<IndexEntry>& index,
              const std::vector<uint32_t>& ids) {
  size_t aantal = 0;
  if (ids.size() <= kWeinig) {
    for (uint32_t id : ids) {
      int i = 0;
      if (!ZoekIndexEntry(index, id, i)) continue;
      auto eind = index.begin() + i;
      while (eind != index.end() && eind->key == id) ++eind;
      aantal += static_cast<size_t>(eind - (index.begin() + i));
      index.erase(index.begin() + i, eind);
    }
  } else {
    aantal = index.VerwijderAls(
        [&ids](const IndexEntry& e) { return std::binary_search(ids.begin(), ids.end(), e.key); });
  }
  if (aantal > 0) schrijf_weigering::Vereis([&] { return relaties::SlaIndexOp(boom, indexSlot); });
}

void VerwijderGroepen(Stamboom& boom, uint32_t id) {
  KoppelLijst& lijst = boom.Groepen();
  // Every relatives composition of the person, not only the first of a
  // group, in groups with or without members: a later person who gets the
  // id must inherit none.
  std::vector<uint32_t> groepIds;
  for (const auto& k : lijst.Groepen()) groepIds.push_back(k->GroepId());
  for (const IndexEntry& e : boom.groepIndex) groepIds.push_back(e.key);
  std::sort(groepIds.begin(), groepIds.end());
  groepIds.erase(std::unique(groepIds.begin(), groepIds.end()), groepIds.end());
  for (uint32_t groepId : groepIds) {
    std::vector<Conditie> condities;
    boom.GetCondities(groepId, condities);
    for (const Conditie& c : condities) {
      if (c.kind == kConditieVerwanten && c.referencePersonId == id) {
        schrijf_weigering::Vereis([&] { return boom.DeleteConditie(groepId, c.recordNr); });
      }
    }
  }
  bool gewijzigd = false;
  for (uint32_t groepId : groepIds) {
    if (!lijst.HasPersoon(id, groepId)) continue;
    if (Koppel* k = lijst.FindVoorWijziging(groepId)) {
      k->Delete(id);
      gewijzigd = true;
    }
  }
  if (!gewijzigd) return;
  lijst.gewijzigd = true;
  try {
    lijst.Save();
  } catch (const Exception& e) {
    // The rest of the delete must still run; the message is in the log.
    WriteLog(e.Message());
  }
  relaties::VernieuwGroepenVenster();
}

// What leaving the link list means for the others: partners and
// biological parents and children are queued for matching, and the
// relations with the person's partners go.
void VoorVerwijderenKoppelingen(Stamboom& boom, uint32_t id,
                                const std::unordered_set<uint32_t>& alVerwijderd) {
  const IndexArray<Koppeling>& lijst = boom.koppelingen;
  int i = 0;
  const bool eigen = ZoekKoppeling(lijst, id, i);
  std::vector<Koppeling> weg;
  for (size_t n = static_cast<size_t>(i); eigen && n < lijst.size() && lijst[n].personA == id;
       ++n) {
    weg.push_back(lijst[n]);
  }
  for (const Koppeling& k : weg) {
    if (alVerwijderd.contains(k.personB)) continue;
    if (k.kind == kPartner || ((k.kind == kOuder || k.kind == kKind) && k.subKind == kBiologisch)) {
      boom.AddTovanEntry(k.personB, 3, k.kind, false);
    }
    if (k.kind == kPartner) boom.DeleteHuwelijk(id, k.personB, k.relationId);
  }
}

// The persons' links and every link to them (mirrors, and links whose
// mirror is missing) leave the list. ids is sorted. When every link has
// its mirror, the links to a person are the mirrors of its own: a few
// persons are looked up. Otherwise, and for many, one pass over the list.
void VerwijderKoppelingen(Stamboom& boom, const std::vector<uint32_t>& ids) {
  IndexArray<Koppeling>& lijst = boom.koppelingen;
  size_t aantal = 0;
  if (ids.size() <= kWeinig && lijst.SpiegelVerschil() == 0) {
    std::vector<Koppeling> weg;
    for (uint32_t id : ids) {
      for (const Koppeling& k : relaties::KoppelingenVan(lijst, id)) {
        weg.push_back(k);
        weg.push_back(k.Spiegel());
      }
    }
    for (const Koppeling& k : weg) {
      int i = 0;
      if (!ZoekKoppeling(lijst, k, i)) continue;
      lijst.erase(lijst.begin() + i);
      ++aantal;
    }
  } else {
    const auto geraakt = [&ids](uint32_t id) {
      return std::binary_search(ids.begin(), ids.end(), id);
    };
    aantal = lijst.VerwijderAls(
        [&](const Koppeling& k) { return geraakt(k.personA) || geraakt(k.personB); });
  }
  if (aantal > 0) {
    schrijf_weigering::Vereis([&] { return relaties::SlaIndexOp(boom, Stamboom::kKoppelingIdx); });
  }
}

// The kind of the person's first entry in a match or value-add index.
template <class E>
std::optional<uint8_t> EersteSoort(const IndexArray<E>& index, uint32_t id) {
  // Kinds order as signed bytes, so 0x80 is the lowest of a person.
  E sleutel;
  sleutel.personId = id;
  sleutel.kind = 0x80;
  if constexpr (requires { sleutel.matchKind; }) sleutel.matchKind = 0x80;
  const auto it = std::lower_bound(index.begin(), index.end(), sleutel,
                                   [](const E& a, const E& b) { return CompareKey(a, b) < 0; });
  if (it == index.end() || it->personId != id) return std::nullopt;
  return it->kind;
}

// Every match record of the person, of any kind, with its value-adds, and
// value-adds whose match record is gone already.
void VerwijderMatches(Stamboom& boom, uint32_t id) {
  MyHeritageMatch m{};
  m.personId = id;
  while (const auto soort = EersteSoort(boom.matchIndex, id)) {
    m.kind = *soort;
    schrijf_weigering::Vereis([&] { return boom.DeleteMatch(m, true); });
  }
  while (const auto soort = EersteSoort(boom.valueAddIndex, id)) {
    m.kind = *soort;
    schrijf_weigering::Vereis([&] { return boom.DeleteValueAdds(m, true); });
  }
}

}  // namespace

bool Stamboom::AddPersoon(const PERSOON_REC& persoon) {
  PERSOON_REC rec = persoon;
  PERSOON& p = rec.persoon;
  if (p.id == 0) p.id = Personen().NextId();
  if (Personen().FindPersoon(p.id)) {
    relaties::PersoonToevoegenFout(p.id, "intern nummer is niet uniek.",
                                   "Intern nummer is niet uniek");
    return false;
  }
  relaties::StempelNieuwePersoon(p);
  const auto bewerking = Bewerking();
  DataFile& file = Records(kPersoon);
  bool geschreven = false;
  const platform::FileErrorWatch fouten;
  try {
    p.recordNr = file.Count();
    geschreven = file.Append(record_codec::Encode(p), true);
  } catch (const Exception&) {
    geschreven = false;  // logged by the record file
  }
  // Only a written person enters the index: the index never holds a person
  // the file lacks.
  if (!geschreven) {
    relaties::PersoonNietGeschreven(p.id, fouten);
    return false;
  }
  schrijf_weigering::Voorbij();
  if (bulkToevoegen > 0) {
    Personen().AddUnsorted(rec);
  } else {
    Personen().Insert(rec);
    Personen().ResortPersonen();
  }
  return true;
}

void Stamboom::DeletePersoon(uint32_t id) { DeletePersonen({id}); }

void Stamboom::DeletePersonen(const std::vector<uint32_t>& persoonIds) {
  const auto bewerking = Bewerking();
  std::unordered_set<uint32_t> alVerwijderd;
  std::vector<uint32_t> verwijderd;
  std::unordered_set<const PERSOON*> records;
  for (uint32_t id : persoonIds) {
    const PERSOON* rec = alVerwijderd.contains(id) ? nullptr : Personen().FindPersoon(id);
    if (!DeletePersoonBehalveKoppelingen(id, alVerwijderd)) continue;
    alVerwijderd.insert(id);
    verwijderd.push_back(id);
    records.insert(rec);
  }
  if (verwijderd.empty()) return;
  std::sort(verwijderd.begin(), verwijderd.end());
  WisEnkel(*this, kGeboorteIdx, geboorteIndex, verwijderd);
  WisEnkel(*this, kOverlijdenIdx, overlijdenIndex, verwijderd);
  WisEnkel(*this, kFeitIdx, feitIndex, verwijderd);
  WisEnkel(*this, kMateriaalIdx, materiaalIndex, verwijderd);
  VerwijderKoppelingen(*this, verwijderd);
  if (records.size() <= kWeinig) {
    // Each found where it sorts; the pass over the lists is for many.
    for (const PERSOON* rec : records) {
      if (rec) Personen().Remove(*rec);
    }
  } else {
    Personen().RemoveMany(records);
  }
  if (bulkToevoegen == 0) Personen().ResortPersonen();
}

bool Stamboom::DeletePersoonBehalveKoppelingen(uint32_t id,
                                               const std::unordered_set<uint32_t>& alVerwijderd) {
  // Persons of the batch stay in the lists until its end: one deleted
  // before counts as gone.
  if (alVerwijderd.contains(id)) return false;
  const PERSOON* opgeslagen = id == 0 ? nullptr : Personen().FindPersoon(id);
  if (!opgeslagen) return false;
  // Relatives are looked up whole, also when a publishing run has the
  // filter on.
  PrivacycontroleScope geenControle(1);
  WriteLog("Persoon verwijderen (" + std::to_string(id) + ")");

  PERSOON_RELATIE ouders;
  PERSOON_RELATIE kinderen;
  LoadRelaties(id, kOuder, 0, ouders);
  GetKinderenVanRelaties(ouders, kinderen, 0);
  for (const PEREL& kind : kinderen) {
    const uint32_t kindId = kind.persoon.persoon.id;
    if (kindId != id && !alVerwijderd.contains(kindId)) AddTovanEntry(kindId, 3, 6, false);
  }

  if (verwijderUitHistorie) verwijderUitHistorie(id);
  if (header_.lastPersonId == id) header_.lastPersonId = 0;
  if (header_.referencePersonId == id) header_.referencePersonId = 0;

  MarkeerEnkel(*this, kGeboorte, geboorteIndex, id);
  MarkeerEnkel(*this, kOverlijden, overlijdenIndex, id);
  MarkeerEnkel(*this, kFeit, feitIndex, id);
  MarkeerEnkel(*this, kMateriaal, materiaalIndex, id);
  VerwijderGroepen(*this, id);
  VoorVerwijderenKoppelingen(*this, id, alVerwijderd);
  VerwijderMatches(*this, id);

  // The person list named it: its slot is there.
  static_cast<void>(Records(kPersoon).Delete(opgeslagen->recordNr, true));
  return true;
}
