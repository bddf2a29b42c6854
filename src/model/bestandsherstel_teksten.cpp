// The text step of the file repair: the used texts of every record are
// collected, and in thorough mode the texts nothing uses are removed; every
// pool but the annotations is packed.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <unordered_map>

#include "app/globals.h"
#include "app/log.h"
#include "app/progress.h"
#include "model/bestandsherstel.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/archive.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/groep.h"
#include "records/huwelijk.h"
#include "records/myheritage_match.h"
#include "records/overlijden.h"
#include "records/record_codec.h"
#include "records/text_pools.h"

namespace {

struct TekstPool {
  int nummer;
  const char* woord;  // in the log line; not the pool's alias
};

constexpr std::array<TekstPool, BestandsherstelStappen::kAantalTekstPools> kTekstPools = {{
    {kPoolCode, "Code"},
    {kPoolAchternaam, "Achternaam"},
    {kPoolVoorvoegsel, "tussenvoegsel"},
    {kPoolVoornaam, "Voornaam"},
    {kPoolStraat, "Straat"},
    {kPoolPlaats, "Plaats"},
    {kPoolLand, "Land"},
    {kPoolBeroep, "Beroep"},
    {kPoolReligie, "Religie"},
    {kPoolBron, "Bron"},
    {kPoolRedenScheiding, "Reden"},
    {kPoolOorzaak, "Oorzaak"},
    {kPoolMateriaal, "Opmerking"},
    {kPoolUitzoeken, "Uitzoeken"},
    {kPoolNotitie, "Notitie"},
    {kPoolHeerlijkheid, "Heerlijkheid"},
    {kPoolOnderscheiding, "Onderscheiding"},
    {kPoolPredikaat, "Predikaat"},
    {kPoolTitel, "Titel"},
    {kPoolOpleiding, "Opleiding"},
    {kPoolFunctie, "Functie"},
    {kPoolVermeld, "Vermeld"},
    {kPoolCategorie, "Categorie"},
    {kPoolGroepnaam, "Groepsnaam"},
    {kPoolMatchUrl, "MyHeritage URL prefix"},
}};

// The place of a pool number in the table above.
size_t Plek(int nummer) {
  for (size_t i = 0; i < kTekstPools.size(); ++i) {
    if (kTekstPools[i].nummer == nummer) return i;
  }
  return kTekstPools.size();
}

// The pool of a fact's value, by its type.
int WaardePool(int32_t soort) {
  static constexpr std::array<int, 11> kPools = {
      kPoolStraat,    kPoolBeroep,       kPoolReligie,        kPoolCategorie,
      kPoolFunctie,   kPoolHeerlijkheid, kPoolOnderscheiding, kPoolOpleiding,
      kPoolPredikaat, kPoolTitel,        kPoolVermeld};
  return soort >= 0 && soort < static_cast<int32_t>(kPools.size()) ? kPools[soort] : -1;
}

// The pools whose uses are read from the records of a table; a table whose
// index could not be rebuilt leaves them uncleaned.
std::vector<int> PoolsVanTabel(size_t tabel) {
  switch (tabel) {
    case Stamboom::kGeboorte:
      return {kPoolBron};
    case Stamboom::kHuwelijk:
      return {kPoolPlaats, kPoolBron, kPoolRedenScheiding, kPoolNotitie};
    case Stamboom::kFeit:
      return {kPoolStraat, kPoolPlaats,    kPoolLand,         kPoolBeroep,         kPoolReligie,
              kPoolBron,   kPoolNotitie,   kPoolHeerlijkheid, kPoolOnderscheiding, kPoolPredikaat,
              kPoolTitel,  kPoolOpleiding, kPoolFunctie,      kPoolVermeld,        kPoolCategorie};
    case Stamboom::kMateriaal:
      return {kPoolMateriaal};
    case Stamboom::kGroep:
      return {kPoolGroepnaam};
    case Stamboom::kMatch:
      return {kPoolMatchUrl};
    default:
      return {};  // deaths are read from their file; conditions and value-adds use no text
  }
}

// Reads the records of an index's entries (live slots only).
template <class Rec, class Entry, class F>
void LeesVia(Stamboom& boom, size_t tabel, const IndexArray<Entry>& index, F&& f) {
  DataFile& file = boom.Records(tabel);
  std::vector<uint8_t> bytes(Rec::kSize);
  for (const Entry& e : index) {
    if (file.Read(bytes, e.recordNr)) f(record_codec::Decode<Rec>(bytes, file.alias()));
  }
}

}  // namespace

void BestandsherstelStappen::VerzamelGebruikteTeksten() {
  for (auto& set : gebruikt_) set.clear();
  auto gebruik = [this](int pool, std::initializer_list<uint32_t> ids) {
    const size_t plek = Plek(pool);
    if (plek == kTekstPools.size()) return;
    for (uint32_t id : ids) {
      if (id != 0) gebruikt_[plek].push_back(id);
    }
  };

  for (const PERSOON* rec : boom_.Personen().Alle()) {
    const PERSOON& p = *rec;
    gebruik(kPoolCode, {p.code});
    gebruik(kPoolAchternaam, {p.surname});
    gebruik(kPoolVoorvoegsel, {p.prefix});
    gebruik(kPoolVoornaam, {p.givenNames, p.callName});
    gebruik(kPoolPlaats, {p.birthPlace, p.baptismPlace, p.deathPlace, p.burialPlace});
    gebruik(kPoolUitzoeken, {p.research1, p.research2, p.research3});
    gebruik(kPoolNotitie, {p.note, p.birthNote, p.deathNote, p.publicationNote});
  }
  LeesVia<GEBOORTE>(boom_, Stamboom::kGeboorte, boom_.geboorteIndex, [&](const GEBOORTE& r) {
    gebruik(kPoolBron, {r.registrationSource, r.birthSource, r.baptismSource});
  });
  LeesVia<HUWELIJK>(boom_, Stamboom::kHuwelijk, boom_.huwelijkIndex, [&](const HUWELIJK& r) {
    gebruik(kPoolPlaats, {r.bannsPlace, r.civilPlace, r.churchPlace, r.divorcePlace});
    gebruik(kPoolBron, {r.bannsSource, r.civilSource, r.churchSource, r.divorceSource});
    gebruik(kPoolRedenScheiding, {r.divorceReason});
    gebruik(kPoolNotitie, {r.note});
  });
  LeesVia<ARCHIVE>(boom_, Stamboom::kMateriaal, boom_.materiaalIndex, [&](const ARCHIVE& r) {
    gebruik(kPoolMateriaal, {r.path, r.description});
  });
  LeesVia<GROEP>(boom_, Stamboom::kGroep, boom_.groepIndex,
                 [&](const GROEP& r) { gebruik(kPoolGroepnaam, {r.name}); });
  LeesVia<MyHeritageMatch>(
      boom_, Stamboom::kMatch, boom_.matchIndex,
      [&](const MyHeritageMatch& r) { gebruik(kPoolMatchUrl, {r.urlPrefix}); });
  LeesVia<FEIT>(boom_, Stamboom::kFeit, boom_.feitIndex, [&](const FEIT& r) {
    gebruik(WaardePool(r.type), {r.value});
    // Every text field counts, whatever the type: a text kept too many is
    // better than one lost.
    gebruik(kPoolPlaats, {r.place});
    gebruik(kPoolLand, {r.country});
    gebruik(kPoolBeroep, {r.occupation});
    gebruik(kPoolReligie, {r.religion});
    gebruik(kPoolBron, {r.source});
    gebruik(kPoolNotitie, {r.note});
  });
  DataFile& overlijden = boom_.Records(Stamboom::kOverlijden);
  std::vector<uint8_t> bytes(OVERLIJDEN::kSize);
  const uint32_t aantal = overlijden.Count();
  for (uint32_t i = 0; i < aantal; ++i) {
    if (!overlijden.Read(bytes, i)) continue;
    const auto r = record_codec::Decode<OVERLIJDEN>(bytes, overlijden.alias());
    gebruik(kPoolOorzaak, {r.cause});
    gebruik(kPoolBron, {r.deathSource, r.burialSource, r.registrationSource});
  }
  for (auto& set : gebruikt_) {
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
  }
}

void BestandsherstelStappen::RepairTeksten() {
  VerzamelGebruikteTeksten();
  for (size_t k = 0; k < kTekstPools.size(); ++k) {
    WriteLog(std::string("Bestandsherstel teksten: bestand ") + kTekstPools[k].woord + ".");
    RepairTekstBestand(k);
    totaal_.SetPos(++runGauge_);
    if (k + 1 < kTekstPools.size() && totaal_.Gestopt()) {
      running_ = false;
      return;
    }
  }
}

void BestandsherstelStappen::RepairTekstBestand(size_t k) {
  TxtFile* pool = boom_.Pool(PoolSlot(kTekstPools[k].nummer));
  if (!pool) return;
  bool schoonmaken = grondig_;
  for (size_t tabel : mislukteTabellen_) {
    const auto pools = PoolsVanTabel(tabel);
    if (std::find(pools.begin(), pools.end(), kTekstPools[k].nummer) != pools.end()) {
      schoonmaken = false;
    }
  }
  if (grondig_ && !schoonmaken) {
    WriteLog(std::string("Bestandsherstel teksten: ") + kTekstPools[k].woord +
             " niet opgeschoond, de index van een tabel ontbreekt.");
  }
  if (schoonmaken) {
    // How many texts link to each id, kept up to date as texts go, so that
    // the question whether a text is a link target costs nothing per row.
    std::unordered_map<uint32_t, int> doelen;
    for (int32_t r = 0; r < pool->count(); ++r) {
      uint32_t id = 0, link = 0;
      if (pool->GetRow(r, &id, &link) && link != 0 && link != id) ++doelen[link];
    }
    bestand_.SetMax(pool->count());
    bestand_.SetPos(0);
    int voortgang = 0;
    for (int32_t r = 0; r < pool->count();) {
      bestand_.SetPos(++voortgang);
      bestand_.Gestopt();  // keeps the window alive; the stop waits for the next pool
      uint32_t id = 0;
      const auto tekst = pool->GetRowText(r, &id, false);
      if (!tekst) {
        if (MatchModus) {
          WriteLog(pool->alias() + ": niet gevonden [index " + std::to_string(r) + "] [id " +
                   std::to_string(id) + "]");
        }
        ++r;
        continue;
      }
      if (IsGebruikt(k, id) || doelen[id] > 0) {
        ++r;
        continue;
      }
      if (DebugModus) {
        WriteLog(pool->alias() + ": niet gebruikt [index " + std::to_string(r) + "] [id " +
                 std::to_string(id) + "]");
      }
      WriteLog("Tekst \"" + std::string(*tekst) + "\" verwijderd (wordt niet meer gebruikt).");
      uint32_t eigen = 0, link = 0;
      if (pool->GetRow(r, &eigen, &link) && link != 0 && link != id) --doelen[link];
      // False only for an id the pool lacks, and this one came from it.
      static_cast<void>(pool->ForgetText(id));
    }
  }
  pool->Pack(&bestand_);
}
