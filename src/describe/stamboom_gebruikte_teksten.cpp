// Which texts of a pool the records use (for the text-list maintenance,
// which deletes the others), the groups of the group menus, and the check
// that lets a pool compare without regard to letter case.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>
#include <span>
#include <string>

#include "app/exception.h"
#include "app/log.h"
#include "app/tekst_case.h"
#include "app/tekst_compare.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/groep_menu.h"
#include "describe/tekst_velden.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "records/text_pools.h"

namespace {

// Adds the ids of the pool's fields of one record, as the field table
// names them.
template <class Rec>
void Voeg(int pool, TekstRecord soort, const Rec& rec, int32_t feitSoort, std::set<uint32_t>& set) {
  for (const TekstVeld& veld : TekstVelden()) {
    if (veld.pool != pool || veld.record != soort || !veld.Geldt(feitSoort)) continue;
    const uint32_t id = LeesTekstVeld(rec, veld.offset);
    // A fact leaves most of its fields empty; those say nothing.
    if (id != 0 || soort != TekstRecord::Feit) set.insert(id);
  }
}

bool Heeft(int pool, TekstRecord soort) {
  for (const TekstVeld& veld : TekstVelden()) {
    if (veld.pool == pool && veld.record == soort) return true;
  }
  return false;
}

// Reads records for the collection; the first one that cannot be read ends
// it, and the message names its table and record.
class Lezer {
 public:
  explicit Lezer(Stamboom& boom) : boom_(boom) {}

  // Every record an index names, in index order.
  template <class Rec, class Index, class F>
  bool VanIndex(size_t slot, const Index& index, F&& f) {
    DataFile& file = boom_.Records(slot);
    for (const auto& entry : index) {
      std::array<uint8_t, Rec::kSize> bytes{};
      try {
        if (!file.Read(bytes, entry.recordNr)) return Onleesbaar(file, entry.recordNr, "");
      } catch (const Exception& e) {
        return Onleesbaar(file, entry.recordNr, e.Message());
      }
      f(record_codec::Decode<Rec>(bytes, file.alias()));
    }
    return true;
  }

  // Every live slot of a table, in slot order; deleted slots are passed.
  template <class Rec, class F>
  bool PerSlot(size_t slot, F&& f) {
    DataFile& file = boom_.Records(slot);
    uint32_t aantal = 0;
    try {
      aantal = file.Count();
    } catch (const Exception& e) {
      return Onleesbaar(file, 0, e.Message());
    }
    for (uint32_t n = 0; n < aantal; ++n) {
      std::array<uint8_t, Rec::kSize> bytes{};
      try {
        if (!file.Read(bytes, n)) continue;
      } catch (const Exception& e) {
        return Onleesbaar(file, n, e.Message());
      }
      f(record_codec::Decode<Rec>(bytes, file.alias()));
    }
    return true;
  }

  const std::string& Melding() const { return melding_; }

 private:
  bool Onleesbaar(const DataFile& file, uint32_t recordNr, const std::string& reden) {
    melding_ = TranslateTekst("Het gebruik van de teksten kan niet worden bepaald.") + "\r\n" +
               TranslateTekst("Tabel") + " " + file.alias() + ", " + TranslateTekst("record") +
               " " + std::to_string(recordNr) + ": " +
               (reden.empty() ? TranslateTekst("het record kan niet worden gelezen") : reden) + ".";
    return false;
  }

  Stamboom& boom_;
  std::string melding_;
};

}  // namespace

bool Stamboom::CollectGebruikteTeksten(int poolNummer) {
  using R = TekstRecord;
  gebruikteTeksten.clear();
  std::set<uint32_t>& set = gebruikteTeksten;
  const int pool = poolNummer;
  Lezer lezer(*this);

  if (Heeft(pool, R::Persoon)) {
    for (const PERSOON* p : Personen().Alle()) Voeg(pool, R::Persoon, *p, 0, set);
  }
  const bool gelezen =
      (!Heeft(pool, R::Huwelijk) ||
       lezer.VanIndex<HUWELIJK>(kHuwelijk, huwelijkIndex,
                                [&](const HUWELIJK& h) { Voeg(pool, R::Huwelijk, h, 0, set); })) &&
      (!Heeft(pool, R::Geboorte) ||
       lezer.VanIndex<GEBOORTE>(kGeboorte, geboorteIndex,
                                [&](const GEBOORTE& g) { Voeg(pool, R::Geboorte, g, 0, set); })) &&
      (!Heeft(pool, R::Overlijden) ||
       lezer.PerSlot<OVERLIJDEN>(
           kOverlijden, [&](const OVERLIJDEN& o) { Voeg(pool, R::Overlijden, o, 0, set); })) &&
      (!Heeft(pool, R::Feit) ||
       lezer.VanIndex<FEIT>(kFeit, feitIndex,
                            [&](const FEIT& f) { Voeg(pool, R::Feit, f, f.type, set); })) &&
      (!Heeft(pool, R::Materiaal) ||
       lezer.VanIndex<ARCHIVE>(kMateriaal, materiaalIndex,
                               [&](const ARCHIVE& a) { Voeg(pool, R::Materiaal, a, 0, set); })) &&
      (!Heeft(pool, R::Groep) ||
       lezer.VanIndex<GROEP>(kGroep, groepIndex,
                             [&](const GROEP& g) { Voeg(pool, R::Groep, g, 0, set); })) &&
      // Every slot of the match file: a deleted slot must not hide the
      // live records after it.
      (!Heeft(pool, R::Match) ||
       lezer.PerSlot<MyHeritageMatch>(
           kMatch, [&](const MyHeritageMatch& m) { Voeg(pool, R::Match, m, 0, set); }));
  if (gelezen) return true;

  // A set that misses texts in use must not reach the caller.
  gebruikteTeksten.clear();
  WriteLog(lezer.Melding());
  ShowFout(lezer.Melding());
  return false;
}

GroepMenu Stamboom::FillGroepMenu(uint32_t persoonId, bool lid) const {
  GroepMenu menu;
  DataFile& file = *records_[kGroep];
  try {
    file.ForEachLive([&](uint32_t, std::span<const uint8_t> bytes) {
      const GROEP groep = record_codec::Decode<GROEP>(bytes, file.alias());
      if (groep.kind != kGroepVast) return;
      if (persoonId != 0 && IsPersoonInGroep(persoonId, groep.groupId) != lid) return;
      menu.items.push_back(
          {TranslateTekst(PoolTekstOfLeeg(this, kPoolGroepnaam, groep.name, false)),
           groep.groupId});
    });
  } catch (const Exception& e) {
    WriteLog(e.Message());
  }
  // Equal names keep the order of the table.
  std::stable_sort(menu.items.begin(), menu.items.end(),
                   [](const GroepMenuItem& a, const GroepMenuItem& b) {
                     return CompareStrNull(LowerCaseTekst(a.caption).c_str(),
                                           LowerCaseTekst(b.caption).c_str()) < 0;
                   });
  menu.enabled = !menu.items.empty();
  return menu;
}

bool Stamboom::FindHoofdletterDubbel(TxtFile& pool, std::string& paar) {
  if (pool.count() == 0 && !pool.case_sensitive()) return false;
  pool.SetCaseSensitive(false);
  bool gevonden = false;
  std::string vorige;
  for (int32_t rij = 0; rij < pool.count() && !gevonden; ++rij) {
    uint32_t id = 0;
    const std::string tekst(pool.GetRowText(rij, &id, false).value_or(""));
    if (rij > 0 && CompareTextNull(vorige.c_str(), tekst.c_str()) == 0) {
      paar = vorige + " " + TranslateTekst("en") + " " + tekst;
      gevonden = true;
    }
    vorige = tekst;
  }
  if (gevonden) pool.SetCaseSensitive(true);
  return gevonden;
}
