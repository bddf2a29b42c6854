/*
 * Walks the records that can hold texts of one pool and hands each such field to a callback, which
 * may replace the text id. Loop picks the record kinds from the field table, Bezoek runs the
 * callback on the fields of a record, and a changed record goes back to its file, or for persons
 * through the tree's own save. Both searches use this walk with a callback that only collects
 * person and field code; the summaries and the sorting come after it. Group names bypass the walk
 * and take their users from the group members.
 */
#include "textlists/tekst_gebruik.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "app/exception.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"

namespace textlists {

namespace {

using R = TekstRecord;

bool Heeft(int pool, R soort) {
  for (const TekstVeld& veld : TekstVelden()) {
    if (veld.pool == pool && veld.record == soort) return true;
  }
  return false;
}

// Visits the pool's fields of one record; true when one of them changed.
template <class Rec>
bool Bezoek(int pool, R soort, Rec& rec, uint32_t persoon, int32_t feitSoort, const VeldBezoek& f) {
  bool gewijzigd = false;
  for (const TekstVeld& veld : TekstVelden()) {
    // Geldt limits a field to certain fact types; the walks pass 0 for records that are not facts.
    if (veld.pool != pool || veld.record != soort || !veld.Geldt(feitSoort)) continue;
    uint32_t id = LeesTekstVeld(rec, veld.offset);
    const uint32_t was = id;
    f(veld, persoon, id);
    if (id != was) {
      ZetTekstVeld(rec, veld.offset, id);
      gewijzigd = true;
    }
  }
  return gewijzigd;
}

// Good for one Run: the error counts and the progress position are not reset. The callback is held
// by reference and has to outlive the object.
class Loop {
 public:
  Loop(Stamboom& boom, int pool, Voortgang* voortgang, const VeldBezoek& f)
      : boom_(boom), pool_(pool), voortgang_(voortgang), f_(f) {}

  LoopFouten Run() {
    int max = 0;
    if (Heeft(pool_, R::Persoon)) max += static_cast<int>(boom_.Personen().Alle().size());
    if (Heeft(pool_, R::Huwelijk)) max += static_cast<int>(boom_.huwelijkIndex.size());
    if (Heeft(pool_, R::Geboorte)) max += static_cast<int>(boom_.geboorteIndex.size());
    if (Heeft(pool_, R::Feit)) max += static_cast<int>(boom_.feitIndex.size());
    if (Heeft(pool_, R::Materiaal)) max += static_cast<int>(boom_.materiaalIndex.size());
    // Deaths and matches are walked slot by slot, so their share of the steps is the file's record
    // count and not an index size.
    if (Heeft(pool_, R::Overlijden)) max += static_cast<int>(Aantal(Stamboom::kOverlijden));
    if (Heeft(pool_, R::Match)) max += static_cast<int>(Aantal(Stamboom::kMatch));
    if (voortgang_) {
      voortgang_->SetMax(max);
      voortgang_->SetPos(0);
    }
    // The walk order of the lists: persons, births, relations, deaths,
    // facts, material, matches.
    if (Heeft(pool_, R::Persoon)) Personen();
    if (Heeft(pool_, R::Geboorte)) {
      VanIndex<GEBOORTE>(Stamboom::kGeboorte, boom_.geboorteIndex, R::Geboorte,
                         [](const GEBOORTE& g) {
                           return std::pair{g.personId, int32_t{0}};
                         });
    }
    if (Heeft(pool_, R::Huwelijk)) {
      VanIndex<HUWELIJK>(Stamboom::kHuwelijk, boom_.huwelijkIndex, R::Huwelijk,
                         [](const HUWELIJK& h) {
                           // A relation is reported under partner1 alone, so a text in it gives
                           // one use per field and not one for each partner.
                           return std::pair{h.partner1, int32_t{0}};
                         });
    }
    if (Heeft(pool_, R::Overlijden)) {
      PerSlot<OVERLIJDEN>(Stamboom::kOverlijden, R::Overlijden);
    }
    if (Heeft(pool_, R::Feit)) {
      VanIndex<FEIT>(Stamboom::kFeit, boom_.feitIndex, R::Feit, [](const FEIT& f) {
        return std::pair{f.personId, f.type};
      });
    }
    if (Heeft(pool_, R::Materiaal)) {
      VanIndex<ARCHIVE>(Stamboom::kMateriaal, boom_.materiaalIndex, R::Materiaal,
                        [](const ARCHIVE& a) {
                          return std::pair{a.personId, int32_t{0}};
                        });
    }
    // Every slot, deleted ones passed: the match index may count fewer
    // entries than the file has slots.
    if (Heeft(pool_, R::Match)) PerSlot<MyHeritageMatch>(Stamboom::kMatch, R::Match);
    return fouten_;
  }

 private:
  // A count that fails becomes 0, so PerSlot passes over the table and the walk continues. The
  // failure concerns no single record, hence number 0 in the log.
  uint32_t Aantal(size_t slot) {
    try {
      return boom_.Records(slot).Count();
    } catch (const Exception& e) {
      Onleesbaar(boom_.Records(slot).alias(), 0, e.Message());
      return 0;
    }
  }

  void Stap() {
    if (voortgang_) voortgang_->SetPos(++pos_);
  }

  void Onleesbaar(const std::string& tabel, uint32_t nr, const std::string& reden) {
    ++fouten_.onleesbaar;
    WriteLog(TranslateTekst("Tabel") + " " + tabel + ", " + TranslateTekst("record") + " " +
             std::to_string(nr) + ": " + reden);
  }

  void Onschrijfbaar(const std::string& tabel, uint32_t nr) {
    ++fouten_.onschrijfbaar;
    WriteLog(TranslateTekst("Tabel") + " " + tabel + ", " + TranslateTekst("record") + " " +
             std::to_string(nr) + ": " + TranslateTekst("het record kan niet worden geschreven"));
  }

  // A thrown error and a refused write both count as one onschrijfbaar; an exception also has its
  // own text logged. Neither stops the walk.
  template <class Rec>
  void Schrijf(size_t slot, const Rec& rec, uint32_t nr) {
    DataFile& file = boom_.Records(slot);
    bool geschreven = false;
    try {
      geschreven = file.Write(record_codec::Encode(rec), nr, true);
    } catch (const Exception& e) {
      WriteLog(e.Message());
    }
    if (!geschreven) Onschrijfbaar(file.alias(), nr);
  }

  void Personen() {
    // Changed persons are saved after the walk: a save moves the person
    // inside the index being walked.
    std::vector<std::pair<PERSOON_REC, PERSOON_REC>> gewijzigd;
    for (const PERSOON* p : boom_.Personen().Alle()) {
      PERSOON kopie = *p;
      if (Bezoek(pool_, R::Persoon, kopie, p->id, 0, f_)) {
        // The save takes the person before and after: nieuw is the full copy of the tree's record
        // with only its PERSOON part replaced.
        PERSOON_REC oud = boom_.Personen().Kopie(*p);
        PERSOON_REC nieuw = oud;
        nieuw.persoon = kopie;
        gewijzigd.emplace_back(std::move(oud), std::move(nieuw));
      }
      Stap();
    }
    // One flush for them all.
    const auto bewerking = boom_.Bewerking();
    bool geweigerd = false;
    // With five changed persons and the second refused, one is saved and four are counted as
    // onschrijfbaar, without SavePersoon being called for the last three.
    for (const auto& [oud, nieuw] : gewijzigd) {
      // A refused save says so itself: once is enough, the persons after it
      // wait for the next run.
      if (geweigerd || !boom_.SavePersoon(oud, nieuw, false)) {
        geweigerd = true;
        Onschrijfbaar(boom_.Records(Stamboom::kPersoon).alias(), oud.persoon.recordNr);
      }
    }
    if (!gewijzigd.empty()) {
      // Unstamped writes do not mark the file; the tree did change.
      boom_.Records(Stamboom::kPersoon).dirty = true;
      boom_.Personen().Sort(true);
    }
  }

  // Visits only the records the index names. sleutel takes the person and the fact type from the
  // decoded record, as the kinds keep their person in different members. Unlike persons, changed
  // records are written inside the loop, straight to the file.
  template <class Rec, class Index, class Sleutel>
  void VanIndex(size_t slot, const Index& index, R soort, Sleutel sleutel) {
    DataFile& file = boom_.Records(slot);
    for (const auto& entry : index) {
      std::array<uint8_t, Rec::kSize> bytes{};
      bool gelezen = false;
      try {
        gelezen = file.Read(bytes, entry.recordNr);
      } catch (const Exception& e) {
        Onleesbaar(file.alias(), entry.recordNr, e.Message());
        Stap();
        continue;
      }
      // An index entry should lead to a readable record, so a plain false counts as a failure
      // here, while PerSlot passes over it.
      if (!gelezen) {
        Onleesbaar(file.alias(), entry.recordNr,
                   TranslateTekst("het record kan niet worden gelezen"));
        Stap();
        continue;
      }
      Rec rec = record_codec::Decode<Rec>(bytes, file.alias());
      const auto [persoon, feitSoort] = sleutel(rec);
      if (Bezoek(pool_, soort, rec, persoon, feitSoort, f_)) Schrijf(slot, rec, entry.recordNr);
      Stap();
    }
  }

  template <class Rec>
  void PerSlot(size_t slot, R soort) {
    DataFile& file = boom_.Records(slot);
    const uint32_t aantal = Aantal(slot);
    for (uint32_t n = 0; n < aantal; ++n) {
      std::array<uint8_t, Rec::kSize> bytes{};
      bool gelezen = false;
      try {
        gelezen = file.Read(bytes, n);
      } catch (const Exception& e) {
        Onleesbaar(file.alias(), n, e.Message());
      }
      if (gelezen) {
        Rec rec = record_codec::Decode<Rec>(bytes, file.alias());
        if (Bezoek(pool_, soort, rec, rec.personId, 0, f_)) Schrijf(slot, rec, n);
      }
      Stap();
    }
  }

  Stamboom& boom_;
  int pool_;
  Voortgang* voortgang_;
  const VeldBezoek& f_;
  LoopFouten fouten_;
  int pos_ = 0;
};

void Sorteer(PersoonRegels& regels) {
  // char may be signed: byte 0xC3 would then be -61 and come before 'A' (65), while as unsigned it
  // is 195 and comes after 'z' (122). Rows with equal summaries, such as two fields of one person,
  // have no fixed order.
  std::sort(regels.begin(), regels.end(), [](const PersoonRegel& a, const PersoonRegel& b) {
    return std::lexicographical_compare(
        a.Tekst.begin(), a.Tekst.end(), b.Tekst.begin(), b.Tekst.end(), [](char x, char y) {
          return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
  });
}

// The summary of a person of a row; the publication filter applies.
std::string Samenvatting(Stamboom& boom, uint32_t persoon) {
  return boom.GetPersoonSamenvatting(boom.Personen().GetPersoon(persoon), true);
}

// The members of the first group carrying the name, one row each.
void GroepLeden(Stamboom& boom, uint32_t naamId, PersoonRegels& regels) {
  const GROEP groep = boom.FindGroepByNaam(naamId);
  // Group id 0 means that no group carries the name, and regels stays as it was. Members get field
  // code 0, which VeldLabel shows without a label.
  if (groep.groupId == 0) return;
  const std::vector<uint32_t> leden = boom.Groepen().Find(groep.groupId).Ids();
  for (uint32_t lid : leden) regels.push_back({lid, 0, Samenvatting(boom, lid)});
}

}  // namespace

LoopFouten LoopVelden(Stamboom& boom, int pool, Voortgang* voortgang, const VeldBezoek& f) {
  return Loop(boom, pool, voortgang, f).Run();
}

PersoonRegels ZoekPersonen(Stamboom& boom, int pool, uint32_t tekstId, Voortgang* voortgang,
                           LoopFouten* fouten) {
  PersoonRegels regels;
  // This path reads no record fields, so voortgang is not moved and fouten keeps the value the
  // caller gave it.
  if (pool == kPoolGroepnaam) {
    GroepLeden(boom, tekstId, regels);
  } else {
    const LoopFouten f = LoopVelden(boom, pool, voortgang,
                                    [&](const TekstVeld& veld, uint32_t persoon, uint32_t& id) {
                                      // Fields marked alleenKopie give no row, though the walk
                                      // does offer them, so that a callback that replaces ids
                                      // reaches them too. A person with the text in two other
                                      // fields gets two rows.
                                      if (id != tekstId || veld.alleenKopie) return;
                                      regels.push_back({persoon, veld.code, {}});
                                    });
    if (fouten) *fouten = f;
    for (PersoonRegel& r : regels) r.Tekst = Samenvatting(boom, r.Persoon);
  }
  Sorteer(regels);
  return regels;
}

std::map<uint32_t, PersoonRegels> ZoekAllePersonen(Stamboom& boom, int pool, Voortgang* voortgang,
                                                   LoopFouten* fouten) {
  std::map<uint32_t, PersoonRegels> gebruik;
  if (pool == kPoolGroepnaam) {
    std::vector<uint32_t> namen;
    for (const auto& entry : boom.groepIndex) {
      const GROEP g = boom.GetGroep(entry.key);
      if (g.groupId != 0) namen.push_back(g.name);
    }
    for (uint32_t naam : namen) {
      // GroepLeden finds just the first group of a name, so a second group with that name would
      // add the same members again. For names 7, 7, 9 it runs twice. gebruik[naam] makes the entry
      // even when the group has no members.
      if (!gebruik.contains(naam)) GroepLeden(boom, naam, gebruik[naam]);
    }
  } else {
    // Summaries are made once per person: a person may use many texts.
    std::map<uint32_t, std::string> samenvattingen;
    const LoopFouten f = LoopVelden(boom, pool, voortgang,
                                    [&](const TekstVeld& veld, uint32_t persoon, uint32_t& id) {
                                      // Id 0 is a field without text; without this test all empty
                                      // fields would be listed as users of one text.
                                      if (id == 0 || veld.alleenKopie) return;
                                      gebruik[id].push_back({persoon, veld.code, {}});
                                    });
    if (fouten) *fouten = f;
    for (auto& [id, regels] : gebruik) {
      for (PersoonRegel& r : regels) {
        auto it = samenvattingen.find(r.Persoon);
        if (it == samenvattingen.end()) {
          it = samenvattingen.emplace(r.Persoon, Samenvatting(boom, r.Persoon)).first;
        }
        r.Tekst = it->second;
      }
    }
  }
  for (auto& [id, regels] : gebruik) Sorteer(regels);
  return gebruik;
}

std::string VeldLabel(int pool, int32_t code) {
  if (code == 0 || code == 517) return {};
  for (const TekstVeld& veld : TekstVelden()) {
    if (veld.pool == pool && veld.code == code) return TranslateTekst(veld.label);
  }
  return {};
}

// Codes 0 and 517 get no special treatment here, unlike in VeldLabel: a row without a label can
// still have a tab. Geen comes back for a code the pool does not have.
TekstTab VeldTab(int pool, int32_t code) {
  for (const TekstVeld& veld : TekstVelden()) {
    if (veld.pool == pool && veld.code == code) return veld.tab;
  }
  return TekstTab::Geen;
}

}  // namespace textlists
