// A synthetic family tree built through the model, for benchmarks: a real
// tree created and opened in a scratch folder, filled inside one bulk scope
// by AddPersoon, AddGeboorte, AddOverlijden, SaveHuwelijk and AddFeit. Founder
// couples marry, every couple gets children, children marry newcomers or
// (now and then) a cousin, so that lines of descent meet again; marriages
// have witnesses, adults have occupations and addresses, the dead a death
// record. Names, places and occupations come from fixed Dutch word lists
// with a few common surnames and many rare ones.
//
// Links are the exception: a sorted insert per link costs a move of the
// whole link list, so they are collected, sorted once and written once, the
// way a bulk fill of the link list is made (record_indexes.h). The same seed
// gives the same tree.
//
// Header-only, so that any benchmark can include it. Main thread only.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/datum.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace synthetic {

// A write of the generator that fails stops it: no half-made tree is
// measured or tested as if it were whole.
inline void Vereist(bool gelukt, const char* wat) {
  // Thrown from inside the constructor or Vul, so the caller sees an exception and not a return
  // value; wat names the step that failed.
  if (!gelukt) throw std::runtime_error(std::string("synthetische stamboom: ") + wat + " mislukt");
}

// Owns a scratch folder and the tree in it. The constructor creates the tree, opens it and loads
// the word pools; Vul then grows families from a queue of couples. Persons, marriages and facts go
// straight to the model, while links wait in nieuweKoppelingen_ until the end of a fill. Cousins
// are therefore looked up in the maps ouders_ and relatieOuders_, since the links are not in the
// tree yet. Every random choice comes from Getal, so the order of the calls is part of the result.
class FamilieBoom {
 public:
  // Counted while generating, not read back from the tree, and added up over successive calls of
  // Vul. The number of persons also steers the work: it sets the target of a fill and the range
  // from which witnesses are drawn.
  struct Telling {
    size_t personen = 0;
    size_t relaties = 0;
    size_t koppelingen = 0;  // mirrors included
    size_t feiten = 0;
    size_t neefNichtHuwelijken = 0;  // partners with common grandparents
  };

  // Makes the tree; with vullen the n persons go in at once (Vul).
  FamilieBoom(size_t n, uint32_t seed = 1, bool vullen = true) : rnd_(seed) {
    // One counter for the process; with the process id it gives each tree its own folder, also
    // when several are alive at once or two benchmarks run side by side. It is a plain int, one
    // reason to stay on one thread.
    static int teller = 0;
    map_ = std::filesystem::temp_directory_path() /
           ("helmrod_familieboom_" + std::to_string(::getpid()) + "_" + std::to_string(teller++));
    std::filesystem::create_directories(map_);
    const std::string pad = (map_ / "Synth.hrdf").string();
    {
      // The tree that creates the container lives only in this block, so it is destroyed before
      // boom_ opens the same path.
      Stamboom nieuw(nullptr, true);
      Vereist(nieuw.Create(pad, std::nullopt), "Create");
    }
    boom_ = std::make_unique<Stamboom>(nullptr, true);
    // A failed open does not throw, unlike a failed Create: the object then exists without pools
    // or persons, and the caller has to ask IsOpen.
    open_ = boom_->Open(pad);
    // Also done when vullen is false, because Persoon and a later Vul draw from these lists.
    if (open_) MaakPools();
    if (open_ && vullen) Vul(n);
  }

  ~FamilieBoom() {
    // The tree goes first, so that it no longer uses its files when the folder is deleted. The
    // error code keeps a failed delete from throwing out of the destructor.
    boom_.reset();
    std::error_code ec;
    std::filesystem::remove_all(map_, ec);
  }
  // The destructor deletes map_, so the folder must have one owner. Declaring these also leaves
  // the class without a move.
  FamilieBoom(const FamilieBoom&) = delete;
  FamilieBoom& operator=(const FamilieBoom&) = delete;

  // To be asked before Vul or Persoon: without an open tree the word lists are empty, and a draw
  // from an empty list divides by zero.
  bool IsOpen() const { return open_; }
  Stamboom& Tree() { return *boom_; }
  const Telling& Tellingen() const { return telling_; }

  // Adds n persons in families inside one bulk scope, as the GEDCOM import
  // fills a tree: into memory images of the tables, which go to their files
  // whole, each with one flush, at the end.
  void Vul(size_t n) {
    // The mode that was in force is kept and put back after the flush. The bulk scope opens and
    // finishes inside VulInScope, thus before FlushIndexes runs.
    const bool direct = boom_->SetDirectMode(false, true);
    VulInScope(n);
    Vereist(boom_->FlushIndexes(), "FlushIndexes");
    boom_->SetDirectMode(direct, false);
    Vereist(boom_->SchrijfIndexen(), "SchrijfIndexen");
  }

 private:
  // Works through the couples first in, first out, so the tree grows roughly generation by
  // generation. Each couple gets its children, and those who marry form new couples at the back of
  // the queue. When the target is reached, the couples still waiting stay childless.
  void VulInScope(size_t n) {
    BulkToevoegen bulk(*boom_);
    // Counted from the persons made so far, so a second call adds n more. With 1000 made and n =
    // 500 the loop runs to 1500.
    const size_t doel = telling_.personen + n;
    std::deque<Paar> paren;
    while (telling_.personen < doel) {
      // At the start, and whenever all lines have died out, a new founder couple begins. It always
      // adds two persons, so a fill can end one above its target: with n = 1 the tree gets 2. The
      // other places that add a person test the target first.
      if (paren.empty()) {
        const uint32_t man = NieuwePersoon(kMan, Achternaam(), 1850 + Getal(40));
        const uint32_t vrouw = NieuwePersoon(kVrouw, Achternaam(), 1850 + Getal(40));
        paren.push_back(Trouw(man, vrouw));
        continue;
      }
      const Paar paar = paren.front();
      paren.pop_front();
      // 0 to 5 children, 2 to 3 on average.
      static constexpr std::array<int, 10> kKinderen = {0, 1, 2, 2, 2, 3, 3, 3, 4, 5};
      const int aantal = kKinderen[Getal(10)];
      std::vector<uint32_t> kinderen;
      for (int i = 0; i < aantal && telling_.personen < doel; ++i) {
        const uint8_t geslacht = Getal(2) == 0 ? kMan : kVrouw;
        // The base is the year of marriage, and the steps of two years keep the children in order
        // of birth. Married in 1880, the first is born in 1881 or 1882, the second in 1883 or
        // 1884.
        const int jaar = paar.jaar + 1 + 2 * i + Getal(2);
        const uint32_t kind = NieuwePersoon(geslacht, paar.achternaam, jaar);
        // Both parent links carry the relation of the couple. Only the link to the mother can be
        // an adoption, one time in 40.
        Koppel(kind, paar.man, kOuder, paar.relatie, kBiologisch);
        Koppel(kind, paar.vrouw, kOuder, paar.relatie, Getal(40) == 0 ? kAdoptie : kBiologisch);
        // Neef finds parents and grandparents through this entry; without it the child could never
        // be matched as a cousin.
        ouders_[kind] = paar.relatie;
        kinderen.push_back(kind);
      }
      for (uint32_t kind : kinderen) {
        // Seven in ten marry as long as there is room for a partner. The draw comes before the
        // test of the target, so it is used up either way.
        if (Getal(10) >= 7 || telling_.personen >= doel) continue;
        const PERSOON& p = *boom_->Personen().FindPersoon(kind);
        const int jaar = Datum(p.birthDate).GetJaar();
        // A cousin adds no person, a newcomer does. Neef is given the person's own sex and skips
        // candidates who have it.
        std::optional<uint32_t> partner = Neef(kind, p.sex);
        if (partner) {
          ++telling_.neefNichtHuwelijken;
        } else {
          const uint8_t anders = p.sex == kMan ? kVrouw : kMan;
          // Born from three years before to three years after the child: for 1900, from 1897 to
          // 1903.
          partner = NieuwePersoon(anders, Achternaam(), jaar - 3 + Getal(7));
        }
        // Trouw expects the man first, because the year of marriage and the family name of the
        // children come from him. If the child is a daughter, the partner takes that place.
        const uint32_t man = p.sex == kMan ? kind : *partner;
        paren.push_back(Trouw(man, man == kind ? *partner : kind));
        // A chosen cousin leaves the list so that Neef cannot pick the same one again. For a
        // newcomer, who was never in it, nothing is removed.
        ongetrouwd_.erase(std::remove(ongetrouwd_.begin(), ongetrouwd_.end(), *partner),
                          ongetrouwd_.end());
      }
      for (uint32_t kind : kinderen) ongetrouwd_.push_back(kind);
      // Neef walks this list from the front, so its length bounds the cost of a search. Above 400
      // the oldest 200 go: 403 becomes 203. What remains is the latest born, the likeliest to be
      // of the same generation.
      if (ongetrouwd_.size() > 400)
        ongetrouwd_.erase(ongetrouwd_.begin(), ongetrouwd_.begin() + 200);
    }
    // The links are written while the bulk scope is still open; Finish closes it after them.
    SchrijfKoppelingen();
    Vereist(bulk.Finish(), "Finish");
  }

  // What a couple must pass on to its children: the ids of both partners, their relation, the
  // surname id of the man and the year of marriage, from which the years of birth are counted.
  struct Paar {
    uint32_t man;
    uint32_t vrouw;
    uint32_t relatie;
    uint32_t achternaam;
    int jaar;
  };

  // The order matters: Achternaam favours the front of the list, so a name moved forward becomes
  // more common. Adding or removing one changes the draws for a given seed.
  static constexpr const char* kAchternamen[] = {"Jansen",
                                                 "de Jong",
                                                 "de Vries",
                                                 "van den Berg",
                                                 "van Dijk",
                                                 "Bakker",
                                                 "Janssen",
                                                 "Visser",
                                                 "Smit",
                                                 "Meijer",
                                                 "de Boer",
                                                 "Mulder",
                                                 "de Groot",
                                                 "Bos",
                                                 "Vos",
                                                 "Peters",
                                                 "Hendriks",
                                                 "van Leeuwen",
                                                 "Dekker",
                                                 "Brouwer",
                                                 "de Wit",
                                                 "Dijkstra",
                                                 "Smits",
                                                 "de Graaf",
                                                 "van der Meer",
                                                 "van der Linden",
                                                 "Kok",
                                                 "Jacobs",
                                                 "de Haan",
                                                 "Vermeulen",
                                                 "van den Heuvel",
                                                 "van der Veen",
                                                 "van den Broek",
                                                 "de Bruijn",
                                                 "de Bruin",
                                                 "van der Heijden",
                                                 "Schouten",
                                                 "van Beek",
                                                 "Willems",
                                                 "van Vliet",
                                                 "van de Ven",
                                                 "Hoekstra",
                                                 "Maas",
                                                 "Verhoeven",
                                                 "Koster",
                                                 "van Dam",
                                                 "van der Wal",
                                                 "Prins",
                                                 "Blom",
                                                 "Huisman",
                                                 "Peeters",
                                                 "de Jonge",
                                                 "Kuipers",
                                                 "van Veen",
                                                 "Post",
                                                 "Kuiper",
                                                 "Veenstra",
                                                 "Kramer",
                                                 "van den Brink",
                                                 "Scholten",
                                                 "van Wijk",
                                                 "Postma",
                                                 "Martens",
                                                 "Vink",
                                                 "de Ruiter",
                                                 "Timmermans",
                                                 "Groen",
                                                 "Gerritsen",
                                                 "Jonker",
                                                 "van Loon",
                                                 "Boer",
                                                 "van der Velde",
                                                 "Willemsen",
                                                 "Smeets",
                                                 "de Lange",
                                                 "de Vos",
                                                 "Bosch",
                                                 "van Dongen",
                                                 "Schipper",
                                                 "de Koning",
                                                 "van der Laan",
                                                 "Koning",
                                                 "van der Velden",
                                                 "Driessen",
                                                 "van Doorn",
                                                 "Hermans",
                                                 "Evers",
                                                 "van den Bosch",
                                                 "van der Meulen",
                                                 "Hofman",
                                                 "Bosman",
                                                 "Wolters",
                                                 "Sanders",
                                                 "van der Horst",
                                                 "Mol",
                                                 "Kuijpers",
                                                 "Molenaar",
                                                 "van de Pol",
                                                 "de Leeuw",
                                                 "Verbeek"};
  static constexpr const char* kMannen[] = {
      "Jan",     "Johannes", "Cornelis", "Hendrik",   "Willem",   "Pieter",
      "Gerrit",  "Jacob",    "Dirk",     "Hendrikus", "Adrianus", "Johannes Cornelis",
      "Petrus",  "Antonius", "Klaas",    "Teunis",    "Arie",     "Albert",
      "Maarten", "Gijsbert", "Bastiaan", "Leendert",  "Huibert",  "Frederik",
      "Kees",    "Henk",     "Wim",      "Piet",      "Sjoerd",   "Douwe"};
  static constexpr const char* kVrouwen[] = {
      "Maria",      "Johanna",   "Anna",       "Cornelia",  "Elisabeth",  "Hendrika",
      "Wilhelmina", "Catharina", "Geertruida", "Adriana",   "Jannetje",   "Neeltje",
      "Grietje",    "Aaltje",    "Trijntje",   "Pietertje", "Margaretha", "Alida",
      "Sophia",     "Helena",    "Jacoba",     "Dirkje",    "Aagje",      "Klaasje",
      "Geesje",     "Els",       "Ria",        "Truus",     "Mien",       "Sjoukje"};
  static constexpr const char* kPlaatsen[] = {
      "Amsterdam",  "Rotterdam", "Utrecht",   "Leiden",     "Haarlem",    "Delft",     "Gouda",
      "Alkmaar",    "Hoorn",     "Enkhuizen", "Zwolle",     "Deventer",   "Kampen",    "Groningen",
      "Leeuwarden", "Dokkum",    "Harlingen", "Middelburg", "Vlissingen", "Zierikzee", "Breda",
      "Tilburg",    "Eindhoven", "Den Bosch", "Nijmegen",   "Arnhem",     "Zutphen",   "Maastricht",
      "Venlo",      "Assen",     "Meppel",    "Schiedam",   "Dordrecht",  "Gorinchem", "Woerden"};
  static constexpr const char* kBeroepen[] = {
      "landbouwer", "arbeider",    "timmerman",   "smid",         "bakker",
      "schipper",   "koopman",     "schoenmaker", "kleermaker",   "dienstbode",
      "naaister",   "onderwijzer", "winkelier",   "metselaar",    "visser",
      "molenaar",   "veehouder",   "koetsier",    "herbergier",   "predikant",
      "notaris",    "klerk",       "boekhouder",  "verpleegster", "loodgieter"};

  template <size_t N>
  std::vector<uint32_t> Pool(int nummer, const char* const (&woorden)[N]) {
    // Returns one id per word, in the order of the list, so that a position in the result still
    // means the same word. The ids hold for this tree's pool only.
    TxtFile* pool = boom_->Pool(PoolSlot(nummer));
    std::vector<uint32_t> ids;
    for (const char* w : woorden) ids.push_back(pool->AddText(w, true));
    return ids;
  }

  void MaakPools() {
    // Needs an open tree. Men's and women's names share one pool of given names; only the two id
    // lists keep them apart.
    achternamen_ = Pool(kPoolAchternaam, kAchternamen);
    mannen_ = Pool(kPoolVoornaam, kMannen);
    vrouwen_ = Pool(kPoolVoornaam, kVrouwen);
    plaatsen_ = Pool(kPoolPlaats, kPlaatsen);
    beroepen_ = Pool(kPoolBeroep, kBeroepen);
  }

  uint32_t Getal(uint32_t n) {
    // A linear congruential step on 64 bits that wraps by design. The seed is added at each step,
    // so it selects another sequence from the same starting state. The low bits of such a
    // generator repeat quickly, hence the shift before the remainder. The result runs from 0 to n
    // - 1, and n must not be 0. An extra call anywhere changes everything drawn after it.
    s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL + rnd_;
    return static_cast<uint32_t>((s_ >> 33) % n);
  }

  // A few surnames are common, most rare.
  uint32_t Achternaam() {
    const uint32_t r = Getal(static_cast<uint32_t>(achternamen_.size()));
    // Squaring pulls the draw to the front. With 100 names, r from 0 to 9 gives index 0, so the
    // first name has one chance in ten; 10 to 14 gives index 1, 50 gives 25 and 99 gives 98.
    return achternamen_[r * r / achternamen_.size()];
  }

  uint32_t NieuwePersoon(uint8_t geslacht, uint32_t achternaam, int jaar) {
    // Persoon draws a surname of its own, which is replaced below by the one passed in: the
    // family's for a child, a drawn one for a founder or newcomer. The unused draw still moves the
    // sequence on.
    PERSOON_REC r = Persoon(geslacht, jaar);
    PERSOON& p = r.persoon;
    p.id = boom_->Personen().NextId();
    p.surname = achternaam;
    // The person goes in before Records, whose birth, death and fact records refer to the id.
    Vereist(boom_->AddPersoon(r), "AddPersoon");
    ++telling_.personen;
    Records(p, jaar);
    return p.id;
  }

 public:
  // A person record with drawn names, places and dates, not yet added.
  PERSOON_REC Persoon(uint8_t geslacht, int jaar) {
    // The id is left for the caller to fill in. Drawing the names and places needs the pools, so
    // the tree must be open.
    PERSOON_REC r;
    PERSOON& p = r.persoon;
    p.sex = geslacht;
    p.surname = Achternaam();
    const auto& namen = geslacht == kMan ? mannen_ : vrouwen_;
    p.givenNames = Kies(namen);
    p.birthDate =
        Datum::Maak(jaar, 1 + static_cast<int>(Getal(12)), 1 + static_cast<int>(Getal(28)))
            .GetWaarde();
    p.birthPlace = Kies(plaatsen_);
    // Dies at 40 to 94, but only a year before 2020 is recorded; otherwise the person counts as
    // living. Born in 1950, a draw of 15 gives 2005 and a death date, a draw of 30 gives 2020 and
    // none.
    const int sterfjaar = jaar + 40 + static_cast<int>(Getal(55));
    if (sterfjaar < 2020) {
      p.flagsB |= persoon_vlag::kBOverleden;
      p.deathDate = Datum::Maak(sterfjaar, 1 + static_cast<int>(Getal(12)), 1).GetWaarde();
      p.deathPlace = Kies(plaatsen_);
    }
    return r;
  }

 private:
  // The birth, death and fact records of a new person.
  void Records(const PERSOON& p, int jaar) {
    // One in three gets a birth record, registered two days after the birth.
    if (Getal(3) == 0) {
      GEBOORTE g;
      g.personId = p.id;
      g.registrationDate = DatumAddDagen(Datum(p.birthDate), 2).GetWaarde();
      Vereist(boom_->AddGeboorte(g), "AddGeboorte");
    }
    // Only for the dead, and of those one in three. The death date must already be in p, as
    // Persoon leaves it.
    if (p.deathDate != 0 && Getal(3) == 0) {
      OVERLIJDEN o;
      o.personId = p.id;
      o.registrationDate = p.deathDate;
      Vereist(boom_->AddOverlijden(o), "AddOverlijden");
    }
    // Two in five have an occupation, from the age of 18 to 27, and one in five an address, from
    // 20 to 39. Both start before 40, the earliest age at death that Persoon draws.
    if (Getal(5) < 2) {
      FEIT f = Feit(p.id, kFeitBeroep, jaar + 18 + static_cast<int>(Getal(10)));
      f.occupation = Kies(beroepen_);
      Vereist(boom_->AddFeit(p.id, f), "AddFeit");
    }
    if (Getal(5) == 0) {
      FEIT f = Feit(p.id, kFeitAdres, jaar + 20 + static_cast<int>(Getal(20)));
      f.place = Kies(plaatsen_);
      Vereist(boom_->AddFeit(p.id, f), "AddFeit");
    }
  }

  FEIT Feit(uint32_t persoon, int32_t soort, int vanaf) {
    FEIT f;
    f.personId = persoon;
    f.type = soort;
    // Only the year is given; month and day are passed as 0.
    f.fromDate = Datum::Maak(vanaf, 0, 0).GetWaarde();
    // Counted here, before the caller adds the fact; if that fails, Vereist stops the whole fill.
    ++telling_.feiten;
    return f;
  }

  uint32_t Kies(const std::vector<uint32_t>& ids) {
    // Every id has about the same chance, unlike in Achternaam. The list must not be empty.
    return ids[Getal(static_cast<uint32_t>(ids.size()))];
  }

  Paar Trouw(uint32_t man, uint32_t vrouw) {
    const PERSOON& m = *boom_->Personen().FindPersoon(man);
    // The man is 22 to 31 at the marriage; born in 1860, he marries between 1882 and 1891.
    const int jaar = Datum(m.birthDate).GetJaar() + 22 + static_cast<int>(Getal(10));
    HUWELIJK h;
    // Numbers run on from 1 over successive fills and are given out here, not by the tree. The
    // links of the couple, of its children and of a witness all carry this number.
    h.relationId = ++relaties_;
    h.partner1 = man;
    h.partner2 = vrouw;
    h.form = Getal(10) == 0 ? kSamenleven : kHuwelijk;
    h.civilDate =
        Datum::Maak(jaar, 1 + static_cast<int>(Getal(12)), 1 + static_cast<int>(Getal(28)))
            .GetWaarde();
    h.civilPlace = Kies(plaatsen_);
    Vereist(boom_->SaveHuwelijk(h), "SaveHuwelijk");
    ++telling_.relaties;
    // This call also enters the couple in relatieOuders_, which has to happen before Neef looks up
    // the grandparents of any descendant.
    Koppel(man, vrouw, kPartner, h.relationId, 0);
    if (Getal(10) < 3 && telling_.personen > 2) {
      // Picks any person made so far by number, which relies on the ids running from 1 without
      // gaps. Drawing one of the partners means no witness; the draw is not repeated.
      const uint32_t getuige = 1 + Getal(static_cast<uint32_t>(telling_.personen));
      if (getuige != man && getuige != vrouw) {
        Koppel(man, getuige, kGetuigeHuwelijk, h.relationId, 0);
      }
    }
    return {man, vrouw, h.relationId, m.surname, jaar};
  }

  // An unmarried person of the other sex who shares a grandparent couple
  // with the person, one time in twenty.
  std::optional<uint32_t> Neef(uint32_t persoon, uint8_t geslacht) {
    // Nineteen times in twenty the search is skipped, which keeps cousin marriages rare and saves
    // the walk through the list.
    if (Getal(20) != 0) return std::nullopt;
    // Gives the relation numbers of the grandparent couples, at most two. A parent without an
    // entry in ouders_, a founder or newcomer, adds none. If someone's parents have relation 5,
    // and only the father is a child of relation 2, the result is {2}.
    const auto grootouders = [&](uint32_t id) {
      std::vector<uint32_t> r;
      const auto it = ouders_.find(id);
      if (it == ouders_.end()) return r;
      for (uint32_t ouder : relatieOuders_[it->second]) {
        const auto o = ouders_.find(ouder);
        if (o != ouders_.end()) r.push_back(o->second);
      }
      return r;
    };
    const std::vector<uint32_t> eigen = grootouders(persoon);
    if (eigen.empty()) return std::nullopt;
    for (uint32_t ander : ongetrouwd_) {
      const PERSOON* p = boom_->Personen().FindPersoon(ander);
      // The same parents' relation means brother or sister, who would share both grandparent
      // couples and must be ruled out before the comparison.
      if (!p || p->sex == geslacht || ouders_[ander] == ouders_[persoon]) continue;
      for (uint32_t r : grootouders(ander)) {
        // One shared couple is enough, and the first match in the list wins.
        if (std::find(eigen.begin(), eigen.end(), r) != eigen.end()) return ander;
      }
    }
    return std::nullopt;
  }

  void Koppel(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie, int32_t subsoort) {
    Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = soort;
    k.relationId = relatie;
    k.subKind = subsoort;
    // Nothing reaches the tree here. Each link is stored with its mirror, so that it can be found
    // from either person; one call therefore counts as two in the totals.
    nieuweKoppelingen_.push_back(k);
    nieuweKoppelingen_.push_back(k.Spiegel());
    // Only a partner link tells who the two partners of a relation are; parent and witness links
    // carry the same number and must not overwrite the entry.
    if (soort == kPartner) relatieOuders_[relatie] = {a, b};
  }

  void SchrijfKoppelingen() {
    // Starts from the links already in the tree, since Assign is given the whole list: without
    // them a second fill would lose those of the first.
    std::vector<Koppeling> lijst = boom_->koppelingen.ToVector();
    lijst.insert(lijst.end(), nieuweKoppelingen_.begin(), nieuweKoppelingen_.end());
    telling_.koppelingen += nieuweKoppelingen_.size();
    // Emptied once copied, so that the next fill neither writes nor counts these links again.
    nieuweKoppelingen_.clear();
    // The new links stand in order of creation, so the whole list has to be sorted before it is
    // assigned and saved.
    SortKoppelingIndex(0, static_cast<int>(lijst.size()), lijst.data());
    boom_->koppelingen.Assign(lijst);
    Vereist(boom_->SlaIndexOp(Stamboom::kKoppelingIdx), "SlaIndexOp");
  }

  std::filesystem::path map_;
  std::unique_ptr<Stamboom> boom_;
  bool open_ = false;
  // The seed, which does not change after construction; the moving part is s_.
  uint32_t rnd_;
  uint64_t s_ = 0x2545F4914F6CDD1DULL;
  Telling telling_;
  // The last relation number given out, 0 before the first marriage.
  uint32_t relaties_ = 0;
  // Ids from the text pools, filled once by MaakPools and only read after that.
  std::vector<uint32_t> achternamen_, mannen_, vrouwen_, plaatsen_, beroepen_;
  // Links with their mirrors, waiting for SchrijfKoppelingen; empty between fills.
  std::vector<Koppeling> nieuweKoppelingen_;
  // The children among whom Neef searches, oldest entries first. Founders and newcomers never
  // enter it, so each person in it has an entry in ouders_.
  std::vector<uint32_t> ongetrouwd_;
  std::unordered_map<uint32_t, uint32_t> ouders_;  // child -> parents' relation
  // Relation to its two partners, the man first. With ouders_ it forms the way up: child, parents'
  // relation, parents, and from each of them again.
  std::unordered_map<uint32_t, std::array<uint32_t, 2>> relatieOuders_;
};

}  // namespace synthetic
