// The children of the kill tests: a child process that edits a tree is
// killed at an exact file step, a power cut takes what no flush made
// lasting, and the parent reopens the tree and checks every edit that had
// returned.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "fixtures/kill_punten.h"
#include "fixtures/nieuwe_persoon.h"
#include "model/publicatie_filter.h"
#include "model/record_indexes.h"
#include "platform/file_io.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "store/open_test_helpers.h"

namespace crash_kind {

// Where a child is killed: at the n-th call of op on a path holding deel,
// before it takes effect (n 0: nowhere).
struct Punt {
  platform::FaultOp op;
  const char* deel;
  int n;
};
inline constexpr Punt kNergens{platform::FaultOp::Rename, "", 0};
// The renames of a checkpoint put its side files over the index files.
inline Punt VoorHernoeming(int n) { return {platform::FaultOp::Rename, ".nieuw-", n}; }
// After the renames of a replay, the journal goes (a save empties it).
inline constexpr Punt kVoorJournaalWeg{platform::FaultOp::Remove, ".jrn", 1};

inline void Wapen(Punt p) {
  platform::ClearFaults();
  if (p.n > 0) platform::InjectKill(p.op, p.deel, p.n);
}

using Afloop = kill_punten::Einde;

// Runs one child to its end; the edits it reported join gemeld.
inline Afloop Draai(const std::function<void(int)>& kind, std::set<uint32_t>& gemeld) {
  int pijp[2];
  if (::pipe(pijp) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  bool schrijfkantOpen = true;
  const Afloop e = kill_punten::Kind(
      [&] {
        ::close(pijp[0]);
        kind(pijp[1]);
      },
      [&] {
        ::close(pijp[1]);
        schrijfkantOpen = false;
        uint32_t i = 0;
        while (::read(pijp[0], &i, sizeof i) == sizeof i) gemeld.insert(i);
      },
      7);
  if (schrijfkantOpen) ::close(pijp[1]);
  ::close(pijp[0]);
  return e;
}

using open_test::Omgeving;

// --- Edits of the indexes, records and texts --------------------------------

// A tree big enough that its indexes are worth deferring: every edit below
// changes an index of tens of thousands of entries, which the journal
// carries until the next save.
inline constexpr size_t kPersonen = 20000;
inline constexpr uint32_t kRelatieBasis = 5000000;
inline constexpr uint32_t kDatumBasis = 7000000;
inline constexpr uint32_t kWijzigBasis = 8000000;
// Persons with a fact lie closer together than this.
inline constexpr uint32_t kFeitAfstand = 40;

// Edit i: its kind is i % 7, its persons follow from i, so that the parent
// can check it without being told more than i.
enum Soort { kLink, kFeit, kRelatie, kWeg, kNieuw, kFeitWijzigen, kPersoonWijzigen };
inline Soort SoortVan(uint32_t i) { return static_cast<Soort>(i % 7); }
inline uint32_t Eerste(uint32_t i) { return 1 + (i * 7919) % (kPersonen / 4); }
inline uint32_t Tweede(uint32_t i) { return kPersonen / 4 + 1 + (i * 104729) % (kPersonen / 4); }
inline uint32_t Weg(uint32_t i) { return kPersonen / 2 + 1 + i; }
inline uint32_t Gewijzigd(uint32_t i) { return kPersonen * 3 / 4 + 1 + i / 7; }
inline std::string Nieuwkomer(uint32_t i) { return "Nieuwkomer " + std::to_string(i); }

// The fact that edit i changes: the first one written of the first person
// with facts from its own stretch of persons on; none when there is none.
inline std::optional<FEIT> TeWijzigen(Stamboom& boom, uint32_t i) {
  PrivacycontroleScope geenControle(1);
  const uint32_t begin = kPersonen * 3 / 4 + 1 + kFeitAfstand * (i % 100);
  for (uint32_t id = begin; id < begin + kFeitAfstand; ++id) {
    std::vector<FEIT> feiten;
    boom.GetFeiten(id, feiten, -1, false);
    if (feiten.empty()) continue;
    return *std::min_element(feiten.begin(), feiten.end(),
                             [](const FEIT& a, const FEIT& b) { return a.recordNr < b.recordNr; });
  }
  return std::nullopt;
}

inline Koppeling Link(uint32_t i) {
  Koppeling k;
  k.personA = Eerste(i);
  k.personB = Tweede(i);
  k.kind = kGetuigeGeboorte;
  k.subKind = static_cast<int32_t>(i);
  return k;
}

// Edit i on the tree; false when it failed.
inline bool Bewerking(Stamboom& boom, uint32_t i) {
  switch (SoortVan(i)) {
    case kLink:
      return boom.AddKoppeling(Link(i));
    case kFeit: {
      FEIT f{};
      f.personId = Eerste(i);
      f.type = 1;
      f.fromDate = kDatumBasis + i;
      return boom.AddFeit(f.personId, f);
    }
    case kRelatie: {
      HUWELIJK h{};
      h.partner1 = Eerste(i);
      h.partner2 = Tweede(i);
      h.relationId = kRelatieBasis + i;
      return boom.SaveHuwelijk(h);
    }
    case kWeg:
      boom.DeletePersoon(Weg(i));
      return true;
    case kNieuw:
      return fixtures::BevestigNieuwePersoon(boom, Nieuwkomer(i));
    case kFeitWijzigen: {
      std::optional<FEIT> f = TeWijzigen(boom, i);
      if (!f) return false;
      f->fromDate = kWijzigBasis + i;
      return boom.UpdateFeit(*f);
    }
    case kPersoonWijzigen: {
      // As the person window stores a changed field.
      const PERSOON* p = boom.Personen().FindPersoon(Gewijzigd(i));
      if (p == nullptr) return false;
      const PERSOON_REC oud = boom.Personen().Kopie(*p);
      PERSOON_REC nieuw = oud;
      nieuw.persoon.matchCount = static_cast<int32_t>(kWijzigBasis + i);
      return boom.SavePersoonIfChanged(oud, nieuw);
    }
  }
  return false;
}

// Whether the tree holds edit i, whole.
inline bool Aanwezig(Stamboom& boom, uint32_t i) {
  int plek = 0;
  switch (SoortVan(i)) {
    case kLink:
      return ZoekKoppeling(boom.koppelingen, Link(i), plek) &&
             ZoekKoppeling(boom.koppelingen, Link(i).Spiegel(), plek);
    case kFeit: {
      std::vector<FEIT> feiten;
      PrivacycontroleScope geenControle(1);
      boom.GetFeiten(Eerste(i), feiten, -1, false);
      return std::any_of(feiten.begin(), feiten.end(),
                         [i](const FEIT& f) { return f.fromDate == kDatumBasis + i; });
    }
    case kRelatie:
      return ZoekHuwelijkEntry(boom.huwelijkIndex, kRelatieBasis + i, plek);
    case kWeg:
      return boom.Personen().FindPersoon(Weg(i)) == nullptr && !boom.HeeftKoppelingen(Weg(i)) &&
             !ZoekIndexEntry(boom.feitIndex, Weg(i), plek);
    case kNieuw: {
      const TxtFile* namen = boom.Pool(PoolSlot(kPoolAchternaam));
      for (const PERSOON* p : boom.Personen().Alle()) {
        if (namen->GetText(p->surname).value_or("") == Nieuwkomer(i) && p->Overleden()) {
          return ZoekIndexEntry(boom.geboorteIndex, p->id, plek) &&
                 ZoekIndexEntry(boom.overlijdenIndex, p->id, plek);
        }
      }
      return false;
    }
    case kFeitWijzigen: {
      const std::optional<FEIT> f = TeWijzigen(boom, i);
      return f && f->fromDate == kWijzigBasis + i;
    }
    case kPersoonWijzigen: {
      const PERSOON* p = boom.Personen().FindPersoon(Gewijzigd(i));
      return p != nullptr && p->matchCount == static_cast<int32_t>(kWijzigBasis + i);
    }
  }
  return false;
}

// What a power cut takes along with a kill: whatever no flush had put on
// disk. A child keeps a log of it (from its open on when it edits, the
// unpacked work folder counting as written back by then); once the child
// is gone, the parent puts the files back as the disk held them.
inline std::string Ongeflusht(const std::string& pad) { return pad + ".ongeflusht"; }
inline void StroomWeg(const std::string& pad) {
  if (!std::filesystem::exists(Ongeflusht(pad))) return;
  EXPECT_TRUE(platform::LoseUnflushed(Ongeflusht(pad)));
  std::filesystem::remove(Ongeflusht(pad));
}

// The synthetic tree of kPersonen persons, saved as a container at pad.
inline void MaakSynth(const std::string& pad) {
  synthetic::FamilieBoom gen(kPersonen, 5, false);
  ASSERT_TRUE(gen.IsOpen());
  {
    // The same tree, without a flush of the journal for every person: only
    // the save below needs to last.
    const auto zonderJournaal = gen.Tree().ZonderTabelJournaal();
    gen.Vul(kPersonen);
  }
  ASSERT_TRUE(gen.Tree().Save(""));
  std::filesystem::copy_file(gen.Tree().Folder() + gen.Tree().Naam() + ".hrdf", pad);
}

// A fresh copy of the tree at basis in the new folder map; its path.
inline std::string VerseKopie(const std::string& basis, const std::string& map) {
  std::filesystem::create_directories(map);
  const std::string pad = map + "/Synth.hrdf";
  std::filesystem::copy_file(basis, pad);
  return pad;
}

using KindRol = std::function<void(const std::string&, int)>;

// What one round of children left behind.
struct RondeUitkomst {
  std::set<uint32_t> gemeld;    // edits that returned
  std::vector<uint32_t> kwijt;  // of those, absent after the reopen
  int kills = 0;
  bool laatsteGedood = false;
};

// One round on a fresh copy of basis in map: the children one after
// another, each followed by a power cut, then the tree reopened and checked
// for messages and links.
inline RondeUitkomst SpeelRonde(Omgeving& o, const std::string& basis, const std::string& map,
                                const std::vector<KindRol>& kinderen, const std::string& naam) {
  const std::string pad = VerseKopie(basis, map);
  RondeUitkomst u;
  for (const KindRol& k : kinderen) {
    const Afloop a = Draai([&](int uit) { k(pad, uit); }, u.gemeld);
    StroomWeg(pad);
    EXPECT_TRUE(a.gedood || a.code == 0) << naam << ": " << a.code;
    u.kills += a.gedood ? 1 : 0;
    u.laatsteGedood = a.gedood;
  }
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(pad)) << naam;
  const auto meldingen = o.Meldingen();
  EXPECT_TRUE(meldingen.empty()) << naam << ": " << meldingen.front();
  for (uint32_t i : u.gemeld) {
    if (!Aanwezig(boom, i)) u.kwijt.push_back(i);
  }
  EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u) << naam;
  return u;
}

}  // namespace crash_kind
