// Partner-relation records: reading behind the publication decision, adding,
// changing and deleting, and the file repair's choice between two records
// of one relation id.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/log.h"
#include "app/translate.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

using Index = IndexArray<HuwelijkIndexEntry>;

// Gives the place where relatieId stands or would have to be put in. The index is kept in
// ascending order of relation id, and each insertion goes through here or through a batch sorted
// on the same key. With ids 3, 7 and 9, asking for 12 gives the end without a search; asking for 9
// does search.
Index::iterator Invoegpunt(Index& index, uint32_t relatieId) {
  // An import adds the relations in the order of their ids: past the last.
  if (index.empty() || index.back().relationId < relatieId) return index.end();
  return record_indexes::EersteVan(index, relatieId,
                                   [](const HuwelijkIndexEntry& e) { return e.relationId; });
}

// The entry of the relation id, or the end.
Index::iterator Zoek(Index& index, uint32_t relatieId) {
  // The place found may belong to a higher id: with 3 and 7 in the index, 5 leads to the entry of
  // 7. Hence the test on the id as well as on the end.
  const auto it = Invoegpunt(index, relatieId);
  return it != index.end() && it->relationId == relatieId ? it : index.end();
}

constexpr uint8_t kVergelekenBits = HUWELIJK::kScheidingssoortMask | HUWELIJK::kKinderloos;

// The fields an update compares: everything but the reserved byte and the
// flag bits 3-7.
bool ZelfdeInhoud(const HUWELIJK& a, const HUWELIJK& b) {
  // Works on copies, so the masking does not reach the caller's records. The comparison is byte by
  // byte: a field that must not count has to be made equal in both copies first.
  HUWELIJK x = a;
  HUWELIJK y = b;
  x.divorceBits &= kVergelekenBits;
  y.divorceBits &= kVergelekenBits;
  x.reserved15 = y.reserved15 = 0;
  return relaties::GelijkeBytes(x, y);
}

// The fourteen words from the banns date to the note.
std::array<uint32_t, 14> Velden(const HUWELIJK& h) {
  // The ids, the form and the flag byte are left out; CountHuwelijkVelden adds the flags itself. A
  // word added here also changes the array size in the return type.
  return {h.bannsDate,    h.bannsPlace,    h.bannsSource,   h.civilDate,    h.civilPlace,
          h.civilSource,  h.churchDate,    h.churchPlace,   h.churchSource, h.divorceDate,
          h.divorcePlace, h.divorceReason, h.divorceSource, h.note};
}

// Gives huwelijk the stored record of the entry when both partners of the
// entry may be published; with the names of hidden persons shown, only its
// ids and form; otherwise huwelijk stays as it is.
void Gefilterd(Stamboom& boom, const HuwelijkIndexEntry entry, const HUWELIJK& opgeslagen,
               HUWELIJK& huwelijk) {
  // The decision rests on the partner ids of the index entry, not on those in the record.
  if (relaties::MagPubliceren(boom, entry.partner1) &&
      relaties::MagPubliceren(boom, entry.partner2)) {
    huwelijk = opgeslagen;
  } else if (relaties::ToonNamenVanVerborgen()) {
    // Dates, places, sources and the note keep whatever the caller had in them, so a record that
    // is used again for another relation should be emptied first.
    huwelijk.relationId = opgeslagen.relationId;
    huwelijk.partner1 = opgeslagen.partner1;
    huwelijk.partner2 = opgeslagen.partner2;
    huwelijk.form = opgeslagen.form;
  }
}

// Gefilterd with the record read from its slot; a slot that holds no live
// record leaves huwelijk as it is.
void LeesGefilterd(Stamboom& boom, const HuwelijkIndexEntry entry, HUWELIJK& huwelijk) {
  HUWELIJK opgeslagen{};
  if (!relaties::LeesRecord(boom, Stamboom::kHuwelijk, entry.recordNr, opgeslagen)) return;
  Gefilterd(boom, entry, opgeslagen, huwelijk);
}

}  // namespace

// Reads a relation as it may be shown. The two partner ids serve only when the relation id has no
// entry; otherwise the stored ones count.
void Stamboom::GetHuwelijk(uint32_t relatieId, uint32_t partner1, uint32_t partner2,
                           HUWELIJK& huwelijk) {
  // Set before the lookup, so that a hidden relation, an unreadable slot and an id without an
  // entry all come back with the unknown form instead of an old value.
  huwelijk.form = kOnbekendeRelatievorm;
  const auto it = Zoek(huwelijkIndex, relatieId);
  if (it != huwelijkIndex.end()) {
    LeesGefilterd(*this, *it, huwelijk);
    return;
  }
  // The relation as a record made up for it would read; nothing is stored.
  huwelijk.relationId = relatieId;
  huwelijk.partner1 = partner1;
  huwelijk.partner2 = partner2;
}

// Takes the id from the record itself. Unlike GetHuwelijk it fills in no partners when there is no
// entry: then only the form changes.
void Stamboom::ReadHuwelijk(HUWELIJK& huwelijk) {
  huwelijk.form = kOnbekendeRelatievorm;
  const auto it = Zoek(huwelijkIndex, huwelijk.relationId);
  if (it != huwelijkIndex.end()) LeesGefilterd(*this, *it, huwelijk);
}

// Finds the relation or stores a new one with the unknown form. For an id that already has an
// entry the partner ids passed in change nothing, and on failure huwelijk is not touched.
bool Stamboom::MaakHuwelijk(uint32_t relatieId, uint32_t partner1, uint32_t partner2,
                            HUWELIJK& huwelijk) {
  if (relatieId == 0) return false;
  if (Zoek(huwelijkIndex, relatieId) == huwelijkIndex.end()) {
    HUWELIJK nieuw{};
    nieuw.relationId = relatieId;
    nieuw.partner1 = partner1;
    nieuw.partner2 = partner2;
    nieuw.form = kOnbekendeRelatievorm;
    if (!SaveHuwelijk(nieuw)) return false;
  }
  // Read back through the publication check, also right after storing: true means that the
  // relation exists, not that its contents were handed over.
  GetHuwelijk(relatieId, partner1, partner2, huwelijk);
  return true;
}

// Saves a new relation or passes a known one on to UpdateHuwelijk, which in turn sends an unknown
// id back here. Both decide by the same lookup, so the two do not keep calling each other.
bool Stamboom::SaveHuwelijk(const HUWELIJK& huwelijk) {
  if (Zoek(huwelijkIndex, huwelijk.relationId) != huwelijkIndex.end()) {
    return UpdateHuwelijk(huwelijk);
  }
  // Record first, entry second: a failure leaves an unused slot at most.
  uint32_t nr = 0;
  if (!relaties::VoegRecordToe(*this, kHuwelijk, huwelijk, nr)) return false;
  const HuwelijkIndexEntry nieuw{huwelijk.partner1, huwelijk.partner2, nr, huwelijk.relationId, 0};
  const auto it = huwelijkIndex.insert(Invoegpunt(huwelijkIndex, huwelijk.relationId), nieuw);
  // zonderPartner is kept in step with huwelijkIndex: it is told of a change after the index has
  // been altered, and again when that change is undone.
  zonderPartner.Erbij(nieuw, huwelijkIndex);
  if (!relaties::SlaIndexOp(*this, kHuwelijkIdx)) {
    huwelijkIndex.erase(it);
    zonderPartner.Eruit(nieuw, huwelijkIndex);
    static_cast<void>(Records(kHuwelijk).Delete(nr, true));  // just appended: it is there
    return false;
  }
  relaties::HerberekenGroepenVoor(*this, huwelijk.partner1);
  relaties::HerberekenGroepenVoor(*this, huwelijk.partner2);
  return true;
}

// Gives for each link, at the same position, what GetHuwelijk would put in an empty record for its
// relation id and two persons. The parameter hides the member koppelingen inside this method.
std::vector<HUWELIJK> Stamboom::LeesHuwelijken(std::span<const Koppeling> koppelingen) {
  std::vector<HUWELIJK> uit(koppelingen.size());
  // The links whose relation has an entry, by the slot of its record.
  struct Te {
    uint32_t recordNr;
    // The position in both koppelingen and uit; it survives the sort on slot number below.
    uint32_t plaats;
    HuwelijkIndexEntry entry;
  };
  std::vector<Te> te;
  for (size_t i = 0; i < koppelingen.size(); ++i) {
    const Koppeling& k = koppelingen[i];
    HUWELIJK& h = uit[i];
    h.form = kOnbekendeRelatievorm;
    const auto it = Zoek(huwelijkIndex, k.relationId);
    if (it == huwelijkIndex.end()) {
      h.relationId = k.relationId;
      h.partner1 = k.personA;
      h.partner2 = k.personB;
      continue;
    }
    te.push_back({it->recordNr, static_cast<uint32_t>(i), *it});
  }
  DataFile& file = Records(kHuwelijk);
  // Few relations are looked up one by one, many are read in one pass. With 1600 slots, 99 links
  // give 1584 and are looked up; 100 give 1600, which is not less, and take the pass.
  if (16 * uint64_t{te.size()} < file.Count()) {
    for (const Te& t : te) LeesGefilterd(*this, t.entry, uit[t.plaats]);
    return uit;
  }
  // In slot order the list can be walked along with the file in a single pass. The second key
  // gives links to the same record a fixed order.
  std::sort(te.begin(), te.end(), [](const Te& a, const Te& b) {
    return a.recordNr != b.recordNr ? a.recordNr < b.recordNr : a.plaats < b.plaats;
  });
  // Shared by all calls of the lambda and only moves forward, so the pass must visit the slots in
  // ascending order. Entries whose slot is not visited are stepped over and keep the unknown form.
  size_t j = 0;
  file.ForEachLive([&](uint32_t n, std::span<const uint8_t> bytes) {
    while (j < te.size() && te[j].recordNr < n) ++j;
    if (j == te.size() || te[j].recordNr != n) return;
    const HUWELIJK opgeslagen = record_codec::Decode<HUWELIJK>(bytes, file.alias());
    // Several links may name one relation, for instance one from each partner. The record is
    // decoded once and handed to each of them.
    for (; j < te.size() && te[j].recordNr == n; ++j) {
      Gefilterd(*this, te[j].entry, opgeslagen, uit[te[j].plaats]);
    }
  });
  return uit;
}

// Adds the whole batch or nothing. An id that already has an entry refuses the batch, where
// SaveHuwelijk would update that relation. Both checks on ids come before the first write.
bool Stamboom::AddHuwelijken(std::span<const HUWELIJK> huwelijken) {
  if (huwelijken.empty()) return true;
  std::vector<HuwelijkIndexEntry> erbij;
  erbij.reserve(huwelijken.size());
  for (const HUWELIJK& h : huwelijken) {
    if (Zoek(huwelijkIndex, h.relationId) != huwelijkIndex.end()) return false;
    erbij.push_back({h.partner1, h.partner2, 0, h.relationId, 0});
  }
  DataFile& file = Records(kHuwelijk);
  const uint32_t eerste = file.Count();
  // Slots are given out in the order of huwelijken, in which the records are appended, so this
  // must come before the sort. With eerste 40 and ids 9 and 4, id 9 gets slot 40 and id 4 slot 41,
  // and the sort then moves the entries with their slots.
  for (size_t k = 0; k < erbij.size(); ++k) erbij[k].recordNr = eerste + static_cast<uint32_t>(k);
  const auto kleiner = [](const HuwelijkIndexEntry& a, const HuwelijkIndexEntry& b) {
    return a.relationId < b.relationId;
  };
  std::sort(erbij.begin(), erbij.end(), kleiner);
  // After the sort equal ids are neighbours, so one look at each pair finds an id given twice
  // within the batch.
  if (std::adjacent_find(erbij.begin(), erbij.end(), [](const auto& a, const auto& b) {
        return a.relationId == b.relationId;
      }) != erbij.end()) {
    return false;
  }
  // Records first, entries second, as the single save: a failure leaves
  // unused slots at most.
  if (!relaties::VoegRecordsToe(file, huwelijken)) return false;
  if (huwelijkIndex.empty()) {
    huwelijkIndex.Assign(erbij);
  } else {
    // The places are all taken in the index as it stands before the insertion. With 10 and 20
    // present, new ids 5, 15 and 17 get the places 0, 1 and 1.
    std::vector<size_t> plaats;
    plaats.reserve(erbij.size());
    for (const HuwelijkIndexEntry& e : erbij) {
      plaats.push_back(Invoegpunt(huwelijkIndex, e.relationId).index());
    }
    huwelijkIndex.VoegGesorteerdIn(erbij, plaats);
  }
  zonderPartner.Vergeet();
  if (!relaties::SlaIndexOp(*this, kHuwelijkIdx)) {
    // The new entries are known by their slot: the batch was given the slots from eerste on.
    huwelijkIndex.VerwijderAls([&](const HuwelijkIndexEntry& e) { return e.recordNr >= eerste; });
    zonderPartner.Vergeet();
    for (size_t k = 0; k < huwelijken.size(); ++k) {
      // Just appended: the slots are there.
      static_cast<void>(file.Delete(eerste + static_cast<uint32_t>(k), true));
    }
    return false;
  }
  for (const HUWELIJK& h : huwelijken) {
    relaties::HerberekenGroepenVoor(*this, h.partner1);
    relaties::HerberekenGroepenVoor(*this, h.partner2);
  }
  return true;
}

bool Stamboom::UpdateHuwelijk(const HUWELIJK& huwelijk) {
  const auto bewerking = Bewerking();
  const auto it = Zoek(huwelijkIndex, huwelijk.relationId);
  if (it == huwelijkIndex.end()) return SaveHuwelijk(huwelijk);
  HUWELIJK opgeslagen{};
  // Equal contents count as success without a write. A difference in only the reserved byte or
  // flag bits 3-7 is therefore not stored. A record that cannot be read is simply written again.
  if (relaties::LeesRecord(*this, kHuwelijk, it->recordNr, opgeslagen) &&
      ZelfdeInhoud(opgeslagen, huwelijk)) {
    return true;
  }
  if (!relaties::SchrijfRecord(*this, kHuwelijk, it->recordNr, huwelijk)) return false;
  // The entry's partner ids decide the publication check of later reads, so
  // they follow the record.
  if (it->partner1 != huwelijk.partner1 || it->partner2 != huwelijk.partner2) {
    // Copied before Zet overwrites the entry, because Vervangen needs the old as well as the new
    // partners. The relation id is the same, so the entry can keep its place in the order.
    const HuwelijkIndexEntry oud = *it;
    HuwelijkIndexEntry entry = oud;
    entry.partner1 = huwelijk.partner1;
    entry.partner2 = huwelijk.partner2;
    huwelijkIndex.Zet(it.index(), entry);
    zonderPartner.Vervangen(oud, entry, huwelijkIndex);
    if (!relaties::SlaIndexOp(*this, kHuwelijkIdx)) return false;
  }
  AddTovanEntries(huwelijk.partner1, 3, 0);
  AddTovanEntries(huwelijk.partner2, 3, 0);
  relaties::HerberekenGroepenVoor(*this, huwelijk.partner1);
  relaties::HerberekenGroepenVoor(*this, huwelijk.partner2);
  return true;
}

// The relation is found by its id alone; the two partner ids only say whose groups are worked out
// again afterwards.
void Stamboom::DeleteHuwelijk(uint32_t partner1, uint32_t partner2, uint32_t relatieId) {
  const auto bewerking = Bewerking();
  WriteLog("Verwijder huwelijk ID " + std::to_string(relatieId));
  const auto it = Zoek(huwelijkIndex, relatieId);
  if (it == huwelijkIndex.end()) {
    WriteLog("Niet gevonden");
    return;
  }
  const HuwelijkIndexEntry oud = *it;
  // The entry first: when its index cannot be written the relation stays.
  const auto plek = huwelijkIndex.erase(it);
  zonderPartner.Eruit(oud, huwelijkIndex);
  {
    // Started before the write, so that it covers the errors of that write when the refusal is
    // reported.
    const platform::FileErrorWatch fouten;
    if (!relaties::SlaIndexOp(*this, kHuwelijkIdx)) {
      // plek is the place after the erased entry, and inserting there puts the entry back where it
      // stood.
      huwelijkIndex.insert(plek, oud);
      zonderPartner.Erbij(oud, huwelijkIndex);
      schrijf_weigering::Weiger(fouten);
    }
  }
  // The entry named it: its slot is there.
  static_cast<void>(Records(kHuwelijk).Delete(oud.recordNr, true));
  relaties::HerberekenGroepenVoor(*this, partner1);
  relaties::HerberekenGroepenVoor(*this, partner2);
}

// Counts the filled fields, 16 at most: fourteen words and two flags. A civil date, a civil place
// and the childless flag make 3. Ids and form do not count.
int Stamboom::CountHuwelijkVelden(const HUWELIJK& huwelijk) {
  int n = (huwelijk.Scheiding() != 0 ? 1 : 0) + (huwelijk.Kinderloos() ? 1 : 0);
  for (uint32_t v : Velden(huwelijk)) n += v != 0 ? 1 : 0;
  return n;
}

// p and q are positions in the index, not relation ids. At most one of the two is removed; the
// result is false for a position outside the index or the same one twice.
bool Stamboom::RepairDubbelHuwelijk(int p, int q) {
  const auto n = static_cast<int>(huwelijkIndex.size());
  if (p < 0 || q < 0 || p >= n || q >= n || p == q) return false;
  HUWELIJK a{};
  HUWELIJK b{};
  if (!relaties::LeesRecord(*this, kHuwelijk, huwelijkIndex[static_cast<size_t>(p)].recordNr, a)) {
    a = HUWELIJK{};
  }
  if (!relaties::LeesRecord(*this, kHuwelijk, huwelijkIndex[static_cast<size_t>(q)].recordNr, b)) {
    b = HUWELIJK{};
  }
  bool weg_p = true;
  if (ZelfdeInhoud(a, b)) {
    weg_p = true;
  } else if (a.form == kOnbekendeRelatievorm && b.form != kOnbekendeRelatievorm) {
    weg_p = true;
  } else if (b.form == kOnbekendeRelatievorm && a.form != kOnbekendeRelatievorm) {
    weg_p = false;
  } else {
    // The record with fewer filled fields goes: with 3 against 5, p is removed. On a tie p goes as
    // well, as it does for equal contents.
    weg_p = CountHuwelijkVelden(a) <= CountHuwelijkVelden(b);
  }
  // Logged before the deletion, so that the contents can still be found in the log.
  LogVerwijderdHuwelijk(weg_p ? a : b);
  return DeleteHuwelijkOpIndex(weg_p ? p : q);
}

// Later entries move up one place, so positions a caller noted beyond this one no longer hold
// after the call.
bool Stamboom::DeleteHuwelijkOpIndex(int positie) {
  if (positie < 0 || positie >= static_cast<int>(huwelijkIndex.size())) return false;
  const auto it = huwelijkIndex.begin() + positie;
  // A copy, since the entry is gone from the index by the time zonderPartner needs it.
  const HuwelijkIndexEntry oud = *it;
  // File repair: the index file is written later, whole.
  static_cast<void>(Records(kHuwelijk).Delete(oud.recordNr, true));  // the entry named it
  huwelijkIndex.erase(it);
  zonderPartner.Eruit(oud, huwelijkIndex);
  return true;
}

std::string Stamboom::VerwijderdHuwelijkTekst(const HUWELIJK& h) const {
  const auto datum = [](uint32_t d) {
    return d == 0 ? std::string() : DatumToTekst(Datum(d), 0, false);
  };
  const auto tekst = [this](PoolNummer pool, uint32_t id) {
    // An id of 0, an absent pool and an id without text all give an empty string: the line then
    // shows its label alone.
    const TxtFile* txt = Pool(PoolSlot(pool));
    if (id == 0 || txt == nullptr) return std::string();
    const auto t = txt->GetText(id);
    return t ? std::string(*t) : std::string();
  };
  const std::string vorm = RelatievormNaam(h.form);
  // Stays empty for any other divorce kind.
  std::string scheiding;
  if (h.Scheiding() == kUitgesproken) scheiding = TranslateTekst("scheiding uitgesproken");
  if (h.Scheiding() == kGeregistreerd) scheiding = TranslateTekst("scheiding geregistreerd");
  const std::string regels[] = {
      "Het volgende relatierecord is tijdens het bestandsherstel verwijderd:",
      "relatie id: " + std::to_string(h.relationId),
      "persoon 1: " + std::to_string(h.partner1),
      "persoon 2: " + std::to_string(h.partner2),
      "type: " + (vorm.empty() ? std::string() : TranslateTekst(vorm)),
      std::string("kinderloos: ") + (h.Kinderloos() ? "ja" : "nee"),
      "datum: " + datum(h.civilDate),
      "plaats: " + tekst(kPoolPlaats, h.civilPlace),
      "bron: " + tekst(kPoolBron, h.civilSource),
      "ondertrouw datum: " + datum(h.bannsDate),
      "ondertrouw plaats: " + tekst(kPoolPlaats, h.bannsPlace),
      "ondertrouw bron: " + tekst(kPoolBron, h.bannsSource),
      "kerkelijk huwelijk datum: " + datum(h.churchDate),
      "kerkelijk huwelijk plaats: " + tekst(kPoolPlaats, h.churchPlace),
      "kerkelijk huwelijk bron: " + tekst(kPoolBron, h.churchSource),
      "scheiding datum: " + datum(h.divorceDate),
      "scheiding plaats: " + tekst(kPoolPlaats, h.divorcePlace),
      "scheiding bron: " + tekst(kPoolBron, h.divorceSource),
      "scheiding reden: " + tekst(kPoolRedenScheiding, h.divorceReason),
      "scheiding type: " + scheiding,
      "notitie: " + tekst(kPoolNotitie, h.note),
  };
  std::string uit;
  for (const auto& regel : regels) {
    // The first line is never empty, so an empty uit means the first line: separators come between
    // lines, none at the end.
    if (!uit.empty()) uit += "\r\n";
    uit += regel;
  }
  return uit;
}

void Stamboom::LogVerwijderdHuwelijk(const HUWELIJK& huwelijk) {
  ProgrammaLog().Log(VerwijderdHuwelijkTekst(huwelijk));
}
