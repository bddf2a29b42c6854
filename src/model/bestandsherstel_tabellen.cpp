// The table steps of the file repair: each packs one record file and builds
// its index again from the packed records.
#include <algorithm>
#include <memory>
#include <optional>

#include "app/exception.h"
#include "app/log.h"
#include "app/progress.h"
#include "model/bestandsherstel.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "platform/endian.h"
#include "records/archive.h"
#include "records/conditie.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/groep.h"
#include "records/huwelijk.h"
#include "records/index_entries.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/overlijden.h"
#include "records/record_codec.h"
#include "store/packed_file.h"

// Compacts a record table, walks the packed slots once and makes the in-memory index and its file
// from what stands there. The Repair methods below supply what differs per record type: names and
// slots, a drop test, a way to make an entry, the field for a record's own number and a sort;
// Tabel does the work for all of them. The drop tests count in thorough mode (grondig_) only.
// Tables whose index found no memory go into mislukteTabellen_, which the text step consults
// before it removes texts, since it finds most records through these indexes.
struct BestandsherstelStappen::TabelStap {
  size_t recordSlot;
  size_t indexSlot;
  const char* woord;   // in the log lines
  const char* eof;     // the message of a short packed image
  bool geheugenRegel;  // whether a missing index array is logged
};

// Both laatVallen and recordNr may be null: then no record is dropped, or no record number is
// stored. laatVallen gets the record by reference and may change it; for a record that stays, the
// change reaches the file through the byte comparison in the loop.
template <class Rec, class Entry>
void BestandsherstelStappen::Tabel(const TabelStap& stap, IndexArray<Entry>& doel,
                                   const std::function<bool(Rec&)>& laatVallen,
                                   const std::function<Entry(const Rec&, uint32_t)>& maakEntry,
                                   uint32_t Rec::*recordNr, bool (*sorteer)(int, int, Entry*)) {
  const std::string kop = std::string("Bestandsherstel ") + stap.woord;
  DataFile& tabel = boom_.Records(stap.recordSlot);
  WriteLog(kop + ": pack bestand.");
  std::unique_ptr<PackedFile> packed = tabel.Pack(&bestand_);
  // Without a packed file the step ends here with the old index still in place, and the table is
  // not counted as failed.
  if (!packed) return;

  // The entries the file and the journal knew the index by, when they did.
  const std::optional<uint32_t> voor =
      doel.Heel() ? std::nullopt : std::optional(static_cast<uint32_t>(doel.size()));
  // From here on the old entries are gone: an early return or an exception below leaves the index
  // empty.
  doel.clear();
  std::vector<Entry> index;
  const uint32_t aantal = tabel.Count();
  bool ruimte = ReserveerIndex(stap.woord, aantal);
  if (ruimte) {
    try {
      // At most one entry per record follows, so with this room taken push_back does not
      // reallocate, and running out of memory shows here, before any record is changed.
      index.reserve(aantal);
    } catch (const std::bad_alloc&) {
      ruimte = false;
    }
  }
  // An empty table goes on even without room: it needs no entries, and its empty index must still
  // be written.
  if (!ruimte && aantal != 0) {
    if (stap.geheugenRegel) WriteLog(kop + ": onvoldoende geheugen voor index.");
    mislukteTabellen_.push_back(stap.recordSlot);
    return;
  }

  bestand_.SetMax(static_cast<int>(aantal));
  bestand_.SetPos(0);
  WriteLog(kop + ": maak index.");
  std::vector<uint8_t> bytes(Rec::kSize);
  // The slot number i is the record number in the index. A dropped record leaves its slot behind,
  // so later numbers do not shift: of 5 records with slot 2 dropped, the entries point at 0, 1, 3
  // and 4.
  for (uint32_t i = 0; i < aantal; ++i) {
    bestand_.SetPos(static_cast<int>(i + 1));
    uint32_t status = 0;
    if (!packed->ReadSlot(status, bytes)) throw Exception(stap.eof);
    Rec rec = record_codec::Decode<Rec>(bytes, tabel.alias());
    if (grondig_ && laatVallen && laatVallen(rec)) {
      Geschreven(tabel.Delete(i, true), tabel.alias());
      continue;
    }
    // Set before the record is encoded, so that a number made stale by the packing shows up as a
    // difference and is written.
    if (recordNr) rec.*recordNr = i;
    index.push_back(maakEntry(rec, i));
    // Only a record whose bytes differ from those read is written back; an unchanged one costs no
    // write.
    const auto nieuw = record_codec::Encode(rec);
    if (!std::equal(nieuw.begin(), nieuw.end(), bytes.begin()))
      Geschreven(tabel.Write(nieuw, i, true), tabel.alias());
  }
  // The packed file with its rewritten records is the table's from here on.
  tabel.LegPackVast(packed.get());
  packed.reset();

  WriteLog(kop + ": sorteer index.");
  // The sort works on one contiguous array and gets the entry count as its second argument, which
  // is below aantal when records were dropped.
  sorteer(0, static_cast<int>(index.size()), index.data());
  doel.Assign(index);
  WriteLog(kop + ": schrijf index.");
  // The bytes for the file are asked for by slot, not taken from the local vector, so the sorted
  // entries must be in doel before this.
  IndexFile& bestand = boom_.Index(stap.indexSlot);
  Geschreven(bestand.VervangHeel(boom_.IndexBytes(stap.indexSlot), voor, true), bestand.alias());
}

namespace {

IndexEntry Sleutel(uint32_t sleutel, uint32_t slot) { return {sleutel, slot}; }

}  // namespace

void BestandsherstelStappen::RepairGeboorten() {
  Tabel<GEBOORTE, IndexEntry>(
      {Stamboom::kGeboorte, Stamboom::kGeboorteIdx, "geboorte", "Pack geboorte: onverwachte eof.",
       true},
      boom_.geboorteIndex, [this](GEBOORTE& r) { return !Bestaat(r.personId); },
      [](const GEBOORTE& r, uint32_t i) { return Sleutel(r.personId, i); }, nullptr,
      &SortGeboorteIndex);
}

void BestandsherstelStappen::RepairOverlijden() {
  Tabel<OVERLIJDEN, IndexEntry>(
      {Stamboom::kOverlijden, Stamboom::kOverlijdenIdx, "overlijden",
       "Pack overlijden: onverwachte eof.", true},
      boom_.overlijdenIndex, [this](OVERLIJDEN& r) { return !Bestaat(r.personId); },
      [](const OVERLIJDEN& r, uint32_t i) { return Sleutel(r.personId, i); }, nullptr,
      &SortOverlijdenIndex);
}

void BestandsherstelStappen::RepairHuwelijken() {
  // The index is sorted by relation id: records of one id stand together,
  // and each pair loses its worse record until one is left.
  auto& index = boom_.huwelijkIndex;
  // Uses the old index, so it has to come before Tabel, which clears it. After a successful repair
  // i stays put, because the index has become shorter: ids 7, 7, 7 are compared at i = 1 twice,
  // until a single 7 is left. A pair that could not be repaired is passed over.
  for (size_t i = 1; i < index.size();) {
    if (index[i - 1].relationId == index[i].relationId &&
        boom_.RepairDubbelHuwelijk(static_cast<int>(i - 1), static_cast<int>(i))) {
      continue;
    }
    ++i;
  }
  Tabel<HUWELIJK, HuwelijkIndexEntry>(
      {Stamboom::kHuwelijk, Stamboom::kHuwelijkIdx, "huwelijk", "Pack huwelijk: onverwachte eof.",
       true},
      index,
      [this](HUWELIJK& r) {
        // Partner 0 is no partner (a family of one parent, or of children
        // only), not a missing person: such a relation is the user's data.
        const auto weg = [this](uint32_t id) { return id != 0 && !Bestaat(id); };
        // A relation with id 0 goes whatever its partners are. With a valid id, partners 12 and 0
        // stay as long as person 12 exists, and partners 0 and 0 stay too.
        return r.relationId == 0 || weg(r.partner1) || weg(r.partner2);
      },
      [](const HUWELIJK& r, uint32_t i) {
        const auto bytes = record_codec::Encode(r);
        // The last field is taken from bytes 12 to 15 of the encoded record, little-endian, so it
        // follows the file layout and changes with it.
        return HuwelijkIndexEntry{r.partner1, r.partner2, i, r.relationId,
                                  platform::GetLe32(bytes.data() + 12)};
      },
      nullptr, &SortHuwelijkIndex);
  // Also needed when Tabel stopped early, since the index may have been emptied by then.
  boom_.zonderPartner.Vergeet();
}

void BestandsherstelStappen::RepairGroepen() {
  // No drop test: groups stay in thorough mode too, whether or not a person still refers to them.
  Tabel<GROEP, IndexEntry>(
      {Stamboom::kGroep, Stamboom::kGroepIdx, "groep", "Pack groepen: onverwachte eof.", true},
      boom_.groepIndex, nullptr, [](const GROEP& r, uint32_t i) { return Sleutel(r.groupId, i); },
      &GROEP::recordNr, &SortGroepIndex);
}

void BestandsherstelStappen::RepairCondities() {
  // A failed index is not logged here but still lands in mislukteTabellen_. That holds back no
  // text pool, as conditions use no texts.
  Tabel<Conditie, IndexEntry>(
      {Stamboom::kConditie, Stamboom::kConditieIdx, "conditie", "Pack condities: onverwachte eof.",
       false},
      boom_.conditieIndex, nullptr,
      [](const Conditie& r, uint32_t i) { return Sleutel(r.groupId, i); }, &Conditie::recordNr,
      &SortConditieIndex);
}

void BestandsherstelStappen::RepairFeiten() {
  // If this index fails, fifteen text pools stay uncleaned, because the values and sources of
  // facts are spread over that many.
  Tabel<FEIT, IndexEntry>(
      {Stamboom::kFeit, Stamboom::kFeitIdx, "feiten", "Pack feiten: onverwachte eof.", true},
      boom_.feitIndex, [this](FEIT& r) { return !Bestaat(r.personId); },
      [](const FEIT& r, uint32_t i) { return Sleutel(r.personId, i); }, &FEIT::recordNr,
      &SortFeitIndex);
}

void BestandsherstelStappen::RepairMateriaal() {
  Tabel<ARCHIVE, IndexEntry>(
      {Stamboom::kMateriaal, Stamboom::kMateriaalIdx, "materiaal",
       "Pack materiaal: onverwachte eof.", true},
      boom_.materiaalIndex,
      [this](ARCHIVE& r) {
        // Whether the path changed: the record is written below by its bytes.
        static_cast<void>(RepairMateriaalPad(r.path));
        // The path is repaired inside the drop test, so this happens in thorough mode only, and
        // before it is known whether the record stays.
        return !Bestaat(r.personId);
      },
      [](const ARCHIVE& r, uint32_t i) { return Sleutel(r.personId, i); }, &ARCHIVE::recordNr,
      &SortMateriaalIndex);
}

void BestandsherstelStappen::RepairMatch() {
  Tabel<MyHeritageMatch, MatchIndexEntry>(
      {Stamboom::kMatch, Stamboom::kMatchIdx, "match", "Pack match: onverwachte eof.", true},
      boom_.matchIndex, [this](MyHeritageMatch& r) { return !Bestaat(r.personId); },
      [](const MyHeritageMatch& r, uint32_t i) {
        MatchIndexEntry e;
        e.personId = r.personId;
        e.kind = r.kind;
        // The packed slot, by which the text step later reads the record to find its URL prefix.
        e.recordNr = i;
        return e;
      },
      nullptr, &SortMatchIndex);
}

void BestandsherstelStappen::RepairValueAdd() {
  Tabel<MyHeritageValueAdd, ValueAddIndexEntry>(
      {Stamboom::kValueAdd, Stamboom::kValueAddIdx, "value add", "Pack value add: onverwachte eof.",
       true},
      boom_.valueAddIndex, [this](MyHeritageValueAdd& r) { return !Bestaat(r.personId); },
      [](const MyHeritageValueAdd& r, uint32_t i) {
        ValueAddIndexEntry e;
        e.personId = r.personId;
        e.kind = r.kind;
        e.matchKind = r.matchKind;
        e.recordNr = i;
        return e;
      },
      nullptr, &SortValueAddIndex);
}
