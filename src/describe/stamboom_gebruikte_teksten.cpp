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
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "records/text_pools.h"

namespace {

// The tables whose records hold texts of a pool, as bits. (Named apart
// from the tree's record slots, which share some of the words.)
constexpr unsigned kInPersonen = 1u << 0;
constexpr unsigned kInRelaties = 1u << 1;
constexpr unsigned kInGeboortes = 1u << 2;
constexpr unsigned kInOverlijdens = 1u << 3;
constexpr unsigned kInFeiten = 1u << 4;
constexpr unsigned kInMateriaal = 1u << 5;
constexpr unsigned kInGroepen = 1u << 6;

// The fact type whose value field holds texts of the pool, -1 for none.
int WaardeSoort(int pool) {
  for (int soort = 0; soort <= kFeitSoortMax; ++soort) {
    if (FeitWaardeVan(soort).pool == pool) return soort;
  }
  return -1;
}

unsigned TabellenVan(int pool) {
  switch (pool) {
    case kPoolCode:
    case kPoolAchternaam:
    case kPoolVoorvoegsel:
    case kPoolVoornaam:
    case kPoolUitzoeken:
      return kInPersonen;
    case kPoolPlaats:
    case kPoolNotitie:
      return kInPersonen | kInRelaties | kInFeiten;
    case kPoolRedenScheiding:
      return kInRelaties;
    case kPoolOorzaak:
      return kInOverlijdens;
    case kPoolBron:
      return kInGeboortes | kInRelaties | kInOverlijdens | kInFeiten;
    case kPoolMateriaal:
      return kInMateriaal;
    case kPoolGroepnaam:
      return kInGroepen;
    case kPoolLand:
      return kInFeiten;
    case kPoolAantekening:
    case kPoolMatchUrl:
      return 0;
    default:
      return WaardeSoort(pool) >= 0 ? kInFeiten : 0;
  }
}

class Verzamelaar {
 public:
  Verzamelaar(int pool, std::set<uint32_t>& set) : pool_(pool), set_(set) {}

  void Persoon(const PERSOON& p) {
    switch (pool_) {
      case kPoolCode:
        Voeg({p.code});
        break;
      case kPoolAchternaam:
        Voeg({p.surname});
        break;
      case kPoolVoorvoegsel:
        Voeg({p.prefix});
        break;
      case kPoolVoornaam:
        Voeg({p.givenNames, p.callName});
        break;
      case kPoolPlaats:
        Voeg({p.birthPlace, p.baptismPlace, p.deathPlace, p.burialPlace});
        break;
      case kPoolUitzoeken:
        Voeg({p.research1, p.research2, p.research3});
        break;
      case kPoolNotitie:
        Voeg({p.note, p.birthNote, p.deathNote, p.publicationNote});
        break;
    }
  }

  void Relatie(const HUWELIJK& h) {
    switch (pool_) {
      case kPoolPlaats:
        Voeg({h.bannsPlace, h.civilPlace, h.churchPlace, h.divorcePlace});
        break;
      case kPoolRedenScheiding:
        Voeg({h.divorceReason});
        break;
      case kPoolNotitie:
        Voeg({h.note});
        break;
      case kPoolBron:
        Voeg({h.bannsSource, h.civilSource, h.churchSource, h.divorceSource});
        break;
    }
  }

  void Geboorte(const GEBOORTE& g) {
    if (pool_ == kPoolBron) Voeg({g.registrationSource, g.birthSource, g.baptismSource});
  }

  void Overlijden(const OVERLIJDEN& o) {
    if (pool_ == kPoolOorzaak) Voeg({o.cause});
    if (pool_ == kPoolBron) Voeg({o.deathSource, o.burialSource, o.registrationSource});
  }

  void Feit(const FEIT& f) {
    switch (pool_) {
      case kPoolPlaats:
        // Only an address has a place; other facts keep their values in
        // pools of their own.
        if (f.type == kFeitAdres) Voeg({f.place});
        return;
      case kPoolLand:
        if (f.type == kFeitAdres) Voeg({f.country});
        return;
      case kPoolNotitie:
        Voeg({f.note});
        return;
      case kPoolBron:
        Voeg({f.source});
        return;
    }
    if (f.type != WaardeSoort(pool_)) return;
    const int offset = FeitWaardeVan(f.type).offset;
    Voeg({offset == 52 ? f.occupation : offset == 56 ? f.religion : f.value});
  }

  void Materiaal(const ARCHIVE& a) {
    if (pool_ == kPoolMateriaal) Voeg({a.path, a.description});
  }

  void Groep(const GROEP& g) {
    if (pool_ == kPoolGroepnaam) Voeg({g.name});
  }

 private:
  void Voeg(std::initializer_list<uint32_t> ids) { set_.insert(ids); }

  int pool_;
  std::set<uint32_t>& set_;
};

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
  gebruikteTeksten.clear();
  const unsigned tabellen = TabellenVan(poolNummer);
  Verzamelaar v(poolNummer, gebruikteTeksten);
  Lezer lezer(*this);

  if (tabellen & kInPersonen) {
    for (const PERSOON* p : Personen().Alle()) v.Persoon(*p);
  }
  const bool gelezen =
      (!(tabellen & kInRelaties) ||
       lezer.VanIndex<HUWELIJK>(kHuwelijk, huwelijkIndex,
                                [&](const HUWELIJK& h) { v.Relatie(h); })) &&
      (!(tabellen & kInGeboortes) ||
       lezer.VanIndex<GEBOORTE>(kGeboorte, geboorteIndex,
                                [&](const GEBOORTE& g) { v.Geboorte(g); })) &&
      (!(tabellen & kInOverlijdens) ||
       lezer.PerSlot<OVERLIJDEN>(kOverlijden, [&](const OVERLIJDEN& o) { v.Overlijden(o); })) &&
      (!(tabellen & kInFeiten) ||
       lezer.VanIndex<FEIT>(kFeit, feitIndex, [&](const FEIT& f) { v.Feit(f); })) &&
      (!(tabellen & kInMateriaal) ||
       lezer.VanIndex<ARCHIVE>(kMateriaal, materiaalIndex,
                               [&](const ARCHIVE& a) { v.Materiaal(a); })) &&
      (!(tabellen & kInGroepen) ||
       lezer.VanIndex<GROEP>(kGroep, groepIndex, [&](const GROEP& g) { v.Groep(g); }));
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
