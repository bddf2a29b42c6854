/*
 * Keeps the members of each group in two vectors, one in person order for show and one ascending
 * by number for lookups, and reads and writes all groups as one file. Load takes the members in
 * file order without comparing persons; Orden must then sort them before Koppel::Add can search by
 * person order. Deleting or replacing a group through KoppelLijst saves the whole file at once and
 * undoes the change in memory when that throws. Zet, Nieuw and FindVoorWijziging touch memory only
 * and leave the saving to the caller.
 */
#include "store/koppel_lijst.h"

#include <algorithm>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/restore_locatie.h"
#include "store/werkmap_vast.h"

size_t Koppel::Add(uint32_t persoonId) {
  // A member whose names changed since the list was sorted stands at its old
  // place; it is taken out first, so that it lands where it belongs now.
  if (Has(persoonId)) ids_.erase(std::find(ids_.begin(), ids_.end(), persoonId));
  // The search needs ids_ to be in the order of ComparePersonen, so a loaded list must have gone
  // through Orden first.
  const auto it =
      std::lower_bound(ids_.begin(), ids_.end(), persoonId,
                       [this](uint32_t a, uint32_t b) { return ComparePersonen(boom_, a, b); });
  const auto nieuw = ids_.insert(it, persoonId);
  // A member that was only moved still has its number here, hence the test before inserting.
  const auto n = std::lower_bound(opNummer_.begin(), opNummer_.end(), persoonId);
  if (n == opNummer_.end() || *n != persoonId) opNummer_.insert(n, persoonId);
  return static_cast<size_t>(nieuw - ids_.begin());
}

// A plain search finds the member in ids_, because its place by name may be out of date. Both
// vectors must hold the same ids, or the erase would get the end iterator.
void Koppel::Delete(uint32_t persoonId) {
  const auto n = std::lower_bound(opNummer_.begin(), opNummer_.end(), persoonId);
  if (n == opNummer_.end() || *n != persoonId) return;
  opNummer_.erase(n);
  ids_.erase(std::find(ids_.begin(), ids_.end(), persoonId));
}

bool Koppel::Has(uint32_t persoonId) const {
  return std::binary_search(opNummer_.begin(), opNummer_.end(), persoonId);
}

// Returns how many repeats were dropped: {7, 3, 7} leaves {3, 7} in opNummer_, so 3 - 2 = 1.
size_t Koppel::Vervang(std::vector<uint32_t> ids) {
  opNummer_ = ids;
  std::sort(opNummer_.begin(), opNummer_.end());
  opNummer_.erase(std::unique(opNummer_.begin(), opNummer_.end()), opNummer_.end());
  const size_t dubbel = ids.size() - opNummer_.size();
  ids = opNummer_;
  SorteerPersonen(boom_, ids);
  ids_ = std::move(ids);
  return dubbel;
}

// Keeps the given order and the first of each repeat, without looking at persons. {7, 3, 7, 5}
// gives opNummer_ {3, 5, 7}; the second 7 finds place 2 already marked, so ids_ becomes {7, 3, 5}
// and the result is 1.
size_t Koppel::ZetGeladen(std::vector<uint32_t> ids) {
  opNummer_ = ids;
  std::sort(opNummer_.begin(), opNummer_.end());
  opNummer_.erase(std::unique(opNummer_.begin(), opNummer_.end()), opNummer_.end());
  const size_t dubbel = ids.size() - opNummer_.size();
  if (dubbel != 0) {
    std::vector<bool> gezien(opNummer_.size());
    std::vector<uint32_t> enkel;
    enkel.reserve(opNummer_.size());
    for (uint32_t id : ids) {
      const auto plek = static_cast<size_t>(
          std::lower_bound(opNummer_.begin(), opNummer_.end(), id) - opNummer_.begin());
      if (gezien[plek]) continue;
      gezien[plek] = true;
      enkel.push_back(id);
    }
    ids = std::move(enkel);
  }
  ids_ = std::move(ids);
  return dubbel;
}

// True when the order changed. opNummer_ needs no update, as the set of members stays the same.
bool Koppel::Orden() {
  std::vector<uint32_t> ids = ids_;
  SorteerPersonen(boom_, ids);
  if (ids == ids_) return false;
  ids_ = std::move(ids);
  return true;
}

// An empty file is a valid list without groups: Load then reads no record.
bool KoppelLijst::CreateFile(const std::string& path) {
  if (platform::FileExists(path) || platform::DirectoryExists(path)) return false;
  platform::RawFile f;
  if (!f.Open(path, platform::FileMode::Create)) return false;
  f.Close();
  return SetFileAttributesLogged(path, platform::kAttrReadOnly);
}

// Appends to groepen_, so a reload must clear that first. Groups read before a damaged record are
// kept, and schade_ holds the offset where that record starts.
void KoppelLijst::Load() {
  schade_.reset();
  std::string bytes;
  if (path_.empty() || !platform::ReadWholeFile(path_, bytes)) {
    throw Exception("Groepbestand niet gevonden");
  }
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t grootte = bytes.size();
  size_t pos = 0;
  // A record is kMagic, group id and member count, 4 bytes each, then 4 bytes per member. The
  // count is held against the bytes left before it sizes a vector: with 22 bytes left, (22 - 12) /
  // 4 = 2, so a count of 3 is damage. The size test comes first because the other two read the
  // header.
  while (pos < grootte) {
    // Memberships can be computed again: damage ends the reading, never the
    // load of the tree.
    if (grootte - pos < 12 || platform::GetLe32(p + pos) != kMagic ||
        (grootte - pos - 12) / 4 < platform::GetLe32(p + pos + 8)) {
      schade_ = pos;
      WriteLog("Groepbestand corrupt vanaf byte " + std::to_string(pos) + ": " + path_);
      break;
    }
    const uint32_t groepId = platform::GetLe32(p + pos + 4);
    const uint32_t n = platform::GetLe32(p + pos + 8);
    pos += 12;
    std::vector<uint32_t> ids(n);
    for (uint32_t i = 0; i < n; ++i) ids[i] = platform::GetLe32(p + pos + 4 * i);
    pos += 4 * static_cast<size_t>(n);
    auto koppel = std::make_unique<Koppel>(boom_, groepId);
    // Member order by names waits for the persons (Orden); repeats go now.
    const size_t dubbel = koppel->ZetGeladen(std::move(ids));
    if (dubbel != 0) {
      WriteLog("Groepbestand: groep " + std::to_string(groepId) + " had " + std::to_string(dubbel) +
               " dubbele leden; die zijn weggelaten");
    }
    groepen_.push_back(std::move(koppel));
  }
}

// Returns the groups whose order changed; the file is not rewritten here.
std::vector<uint32_t> KoppelLijst::Orden() {
  std::vector<uint32_t> geordend;
  for (auto& k : groepen_) {
    if (k->Orden()) geordend.push_back(k->GroepId());
  }
  for (const uint32_t g : geordend) {
    WriteLog("Groepbestand: de leden van groep " + std::to_string(g) +
             " zijn opnieuw in volgorde gezet");
  }
  return geordend;
}

std::vector<uint8_t> KoppelLijst::Bytes() const {
  std::vector<uint8_t> uit;
  for (const auto& k : groepen_) {
    const size_t begin = uit.size();
    uit.resize(begin + 12 + 4 * k->Ids().size());
    // Taken after the resize, which may move the buffer.
    uint8_t* p = uit.data() + begin;
    platform::PutLe32(p, kMagic);
    platform::PutLe32(p + 4, k->GroepId());
    platform::PutLe32(p + 8, static_cast<uint32_t>(k->Ids().size()));
    for (size_t i = 0; i < k->Ids().size(); ++i) platform::PutLe32(p + 12 + 4 * i, k->Ids()[i]);
  }
  return uit;
}

void KoppelLijst::Save() {
  if (path_.empty()) throw Exception("Groepbestand niet gevonden");
  // What the system refused, and why: a full disk is no missing file.
  const platform::FileErrorWatch fouten;
  // Built only at the throw, when fouten has seen the failing step.
  const auto mislukt = [&] {
    return Exception(
        MetBestandFout(TranslateTekst("De leden van de groep kunnen niet worden opgeslagen in ") +
                           platform::PathToMessageText(path_),
                       fouten.First()));
  };
  const std::vector<uint8_t> bytes = Bytes();
  // A written list carries the archive mark: a later run tells from it that
  // the work folder holds changes that were never saved.
  const uint32_t merk =
      gewijzigd ? platform::kAttrReadOnly | platform::kAttrArchive : platform::kAttrReadOnly;
  // An edit that is put back reads the list again as its file holds it:
  // the new version the edit wrote never takes the file's name.
  if (TerugLog* log = IndexJournaal::TerugVoor(path_);
      log && herlaadGeneratie_ != log->Generatie()) {
    // Further saves under the same generation add no second reload.
    herlaadGeneratie_ = log->Generatie();
    // The reload makes every Koppel anew, so a reference to a group does not survive an edit that
    // is put back. A failed Load is logged and leaves the later groups out, so that the undo
    // itself does not throw on it.
    log->Noteer([this, was = gewijzigd] {
      groepen_.clear();
      try {
        Load();
      } catch (const Exception& e) {
        WriteLog(e.Message());
      }
      gewijzigd = was;
    });
  }
  // In an open tree's folder the list goes the way an edit does.
  if (const auto goed = IndexJournaal::SchrijfInWerkmap(path_, bytes.data(), bytes.size())) {
    SetFileAttributesLogged(path_, merk);
    if (!*goed) throw mislukt();
    return;
  }
  // No journal carries the list: the folder names its base, and the list
  // lasts on its own. The container could not bring it back onto a fresh
  // unpack, so the rest of the folder goes to the disk first.
  if (!store::LegBasisVastVoor(path_)) throw mislukt();
  if (!store::WachtOpMap(path_)) throw mislukt();
  // The list is read-only between saves, which would stand in the way of replacing it. The mark
  // goes back on below even when the write failed.
  if (platform::FileExists(path_)) SetFileAttributesLogged(path_, platform::kAttrNormal);
  const bool goed = platform::WriteWholeFileAtomic(path_, bytes.data(), bytes.size());
  SetFileAttributesLogged(path_, merk);
  if (!goed) throw mislukt();
}

// Load and Save throw until path_ is set again.
void KoppelLijst::Clear() {
  groepen_.clear();
  path_.clear();
  gewijzigd = false;
  schade_.reset();
}

void KoppelLijst::Delete(uint32_t groepId) {
  const auto it = std::find_if(groepen_.begin(), groepen_.end(),
                               [groepId](const auto& k) { return k->GroepId() == groepId; });
  if (it == groepen_.end()) return;
  // The place is remembered because the order of groepen_ is the order in the file.
  const auto plek = it - groepen_.begin();
  std::unique_ptr<Koppel> oud = std::move(*it);
  groepen_.erase(it);
  SlaOpOf([&] { groepen_.insert(groepen_.begin() + plek, std::move(oud)); });
}

void KoppelLijst::SlaOpOf(const std::function<void()>& terug) {
  const bool wasGewijzigd = gewijzigd;
  // Set before Save, which derives the archive mark from it.
  gewijzigd = true;
  try {
    Save();
  } catch (...) {
    terug();
    gewijzigd = wasGewijzigd;
    throw;
  }
}

// Does not look for an existing group with this id; Find would return the older one. The reference
// stays valid when groepen_ grows, since the vector holds pointers.
Koppel& KoppelLijst::Nieuw(uint32_t groepId) {
  groepen_.push_back(std::make_unique<Koppel>(boom_, groepId));
  return *groepen_.back();
}

void KoppelLijst::Zet(uint32_t groepId, std::vector<uint32_t> ids) {
  Koppel* k = FindVoorWijziging(groepId);
  if (k == nullptr) k = &Nieuw(groepId);
  k->Vervang(std::move(ids));
}

// The new list is built and sorted before groepen_ is touched, and the old object is kept whole,
// so undoing is a move back.
void KoppelLijst::Vervang(uint32_t groepId, std::vector<uint32_t> ids) {
  auto nieuw = std::make_unique<Koppel>(boom_, groepId);
  nieuw->Vervang(std::move(ids));
  const auto it = std::find_if(groepen_.begin(), groepen_.end(),
                               [groepId](const auto& k) { return k->GroepId() == groepId; });
  const bool had = it != groepen_.end();
  std::unique_ptr<Koppel> oud;
  if (had) {
    oud = std::move(*it);
    *it = std::move(nieuw);
  } else {
    groepen_.push_back(std::move(nieuw));
  }
  SlaOpOf([&] {
    // Searched again, because the push_back may have made the earlier iterator invalid.
    const auto terug = std::find_if(groepen_.begin(), groepen_.end(),
                                    [groepId](const auto& k) { return k->GroepId() == groepId; });
    if (had) {
      *terug = std::move(oud);
    } else {
      groepen_.erase(terug);
    }
  });
}

// An unknown group gives leeg_, which a caller cannot tell from a group without members.
const Koppel& KoppelLijst::Find(uint32_t groepId) const {
  for (const auto& k : groepen_) {
    if (k->GroepId() == groepId) return *k;
  }
  return leeg_;
}

// Null for an unknown group, so that the shared leeg_ is never handed out for changing.
Koppel* KoppelLijst::FindVoorWijziging(uint32_t groepId) {
  for (const auto& k : groepen_) {
    if (k->GroepId() == groepId) return k.get();
  }
  return nullptr;
}

bool KoppelLijst::HasPersoon(uint32_t persoonId, uint32_t groepId) const {
  return Find(groepId).Has(persoonId);
}
