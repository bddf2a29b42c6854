// A tree on disk built by each test from nothing: persons, links with their
// mirrors, relation records and facts, so that every check meets exactly
// the case it is about. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "app/datum.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "records/index_entries.h"
#include "records/koppeling.h"
#include "records/persoon_rec.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"

namespace controle_test {

inline uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

class KleineBoom {
 public:
  KleineBoom() {
    {
      Stamboom nieuw(nullptr, true);
      EXPECT_TRUE(nieuw.Create(map_.File("Klein.hrdf"), std::nullopt));
    }
    boom_ = std::make_unique<Stamboom>(nullptr, true);
    EXPECT_TRUE(boom_->Open(map_.File("Klein.hrdf")));
  }

  Stamboom& Boom() { return *boom_; }
  const std::filesystem::path& Map() const { return map_.Path(); }

  // A person with names through the pools; added to file and index.
  PERSOON_REC& Persoon(uint32_t id, const std::string& voornaam, const std::string& achternaam,
                       uint8_t geslacht = kMan, uint32_t geboren = 0) {
    PERSOON_REC p;
    p.persoon.id = id;
    p.persoon.givenNames = voornaam.empty() ? 0 : Tekst(kPoolVoornaam, voornaam);
    p.persoon.surname = achternaam.empty() ? 0 : Tekst(kPoolAchternaam, achternaam);
    p.persoon.sex = geslacht;
    p.persoon.birthDate = geboren;
    wachtend_.push_back(p);
    return wachtend_.back();
  }
  uint32_t Tekst(int pool, const std::string& tekst) {
    return boom_->Pool(PoolSlot(pool))->AddText(tekst, true);
  }
  void Koppel(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie, int32_t subsoort = 0) {
    ::Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = soort;
    k.relationId = relatie;
    k.subKind = subsoort;
    for (const ::Koppeling& l : {k, k.Spiegel()}) {
      int i = 0;
      ZoekKoppeling(boom_->koppelingen, l, i);
      boom_->koppelingen.insert(boom_->koppelingen.begin() + i, l);
    }
  }
  // A couple with its relation record (without a record when h is null).
  void Paar(uint32_t a, uint32_t b, uint32_t relatie, HUWELIJK* h) {
    Koppel(a, b, kPartner, relatie);
    if (h == nullptr) return;
    h->partner1 = a;
    h->partner2 = b;
    h->relationId = relatie;
    DataFile& bestand = boom_->Records(Stamboom::kHuwelijk);
    HuwelijkIndexEntry e;
    e.partner1 = a;
    e.partner2 = b;
    e.relationId = relatie;
    e.recordNr = bestand.Count();
    EXPECT_TRUE(bestand.Append(record_codec::Encode(*h), true));
    int i = 0;
    ZoekHuwelijkEntry(boom_->huwelijkIndex, relatie, i);
    boom_->huwelijkIndex.insert(boom_->huwelijkIndex.begin() + i, e);
  }
  // Stores the persons given so far, sorts the index and writes the index
  // files; call once the persons and links are in place.
  void Klaar() {
    for (PERSOON_REC p : wachtend_) {
      DataFile& bestand = boom_->Records(Stamboom::kPersoon);
      p.persoon.recordNr = bestand.Count();
      EXPECT_TRUE(bestand.Append(record_codec::Encode(p.persoon), true));
      boom_->Personen().AddUnsorted(p);
    }
    wachtend_.clear();
    boom_->Personen().Sort(true);
    for (size_t slot : {Stamboom::kKoppelingIdx, Stamboom::kHuwelijkIdx})
      EXPECT_TRUE(boom_->Index(slot).Save(boom_->IndexBytes(slot), true));
  }

 private:
  fixtures::TempDir map_;
  std::unique_ptr<Stamboom> boom_;
  std::deque<PERSOON_REC> wachtend_;
};

}  // namespace controle_test
