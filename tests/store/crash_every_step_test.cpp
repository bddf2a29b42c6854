// Kills at every step of a phase of single edits: each write and flush of
// the edits, and each write, flush, rename and truncation of the save after
// them and of the replay when the tree opens again, one round on a fresh
// copy per kill point.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "store/crash_kind.h"

using namespace crash_kind;

// A child that opens the tree (armed at bijOpen), makes the edits numbered
// in nummers armed at bijBewerken, reports each that returned, then saves
// armed at bijOpslaan when opslaan. Ends with 0 when no kill came: its
// work folder stays as a kill would leave it. With vanafUitpakken the
// power cut takes the unpack of the open along too.
[[noreturn]] void KindVan(const std::string& pad, int uit, Punt bijOpen,
                          const std::vector<uint32_t>& nummers, Punt bijBewerken, bool opslaan,
                          Punt bijOpslaan, bool vanafUitpakken = false) {
  try {
    Wapen(bijOpen);
    const bool voorOpen = nummers.empty() || vanafUitpakken;
    if (voorOpen) platform::KeepUnflushed(Ongeflusht(pad));
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    if (!voorOpen) platform::KeepUnflushed(Ongeflusht(pad));
    Wapen(bijBewerken);
    for (uint32_t i : nummers) {
      if (!Bewerking(boom, i)) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    if (opslaan) {
      Wapen(bijOpslaan);
      if (!boom.Save("")) ::_exit(6);
    }
    ::_exit(0);
  } catch (...) {
    ::_exit(5);
  }
}

// Kills, each with a power cut, at every write and flush of single edits (a
// person added, a fact changed, a person changed, a link added, a person
// deleted, from the first edit after the open on), and at every write, flush,
// rename and truncation of the save after them and of the replay when the
// tree opens again. Every reopen holds every edit that had returned, without
// a message.
class ElkeStap {
 public:
  using Kind = KindRol;
  using FaultOp = platform::FaultOp;
  struct Soort {
    FaultOp op;
    const char* deel;
  };
  // In the edits every write and flush counts: an edit of records only
  // appends to its files and the journal, and renames and truncates nothing
  // unless a write fails. In the save and the replay the writes of the index
  // files' side files and of the journal, and every flush, rename and
  // truncation.
  static constexpr Soort kInBewerking[] = {{FaultOp::Write, ""}, {FaultOp::Flush, ""}};
  static constexpr Soort kDaarna[] = {{FaultOp::Write, ".nieuw-"},
                                      {FaultOp::Write, ".jrn"},
                                      {FaultOp::Flush, ""},
                                      {FaultOp::Rename, ""},
                                      {FaultOp::Truncate, ""}};

  // The kill points van .. tot - 1 of one kind. A kind with many points runs
  // in several ranges, each a test of its own, so that each stays well
  // within the time a test may take on a busy machine; the last range of a
  // kind must reach the point where a child lives.
  static constexpr int kTot = 400;
  struct Reeks {
    Soort soort;
    int van = 1;
    int tot = kTot;
    bool laatste = true;
  };
  // Each kind as one range, but the kind lang cut at grenzen (from 1 on,
  // the last one the end).
  static std::vector<Reeks> Reeksen(std::span<const Soort> soorten, Soort lang,
                                    std::vector<int> grenzen) {
    std::vector<Reeks> r;
    for (const Soort& s : soorten) {
      if (s.op != lang.op || std::string(s.deel) != lang.deel) {
        r.push_back({s});
        continue;
      }
      for (size_t i = 0; i + 1 < grenzen.size(); ++i) {
        r.push_back({s, grenzen[i], grenzen[i + 1], i + 2 == grenzen.size()});
      }
    }
    return r;
  }
  static std::vector<Reeks> Reeksen(std::span<const Soort> soorten) {
    std::vector<Reeks> r;
    for (const Soort& s : soorten) r.push_back({s});
    return r;
  }

  ElkeStap() : basis_(o_.Pad("Basis.hrdf")) { MaakSynth(basis_); }
  ~ElkeStap() { EXPECT_EQ(verloren_, 0u); }

  Kind Bewerk(Punt bijBewerken, bool opslaan, Punt bijOpslaan, bool vanafUitpakken = false) const {
    const std::vector<uint32_t> nummers = kNummers;
    return [=](const std::string& pad, int uit) {
      KindVan(pad, uit, kNergens, nummers, bijBewerken, opslaan, bijOpslaan, vanafUitpakken);
    };
  }
  static Kind Open(Punt bijOpen) {
    return [=](const std::string& pad, int uit) {
      KindVan(pad, uit, bijOpen, {}, kNergens, false, kNergens);
    };
  }

  // The kill points of the range, one round each, until a child lives; the
  // count of kills. The first range of a kind kills at least once; the last
  // reaches its kind's end.
  int Elk(const Reeks& r, const std::function<Kind(Punt)>& kind,
          const std::function<std::vector<Kind>(Kind)>& rondeVan, bool allesGemeld) {
    int n = r.van;
    while (n < r.tot && Ronde(rondeVan(kind({r.soort.op, r.soort.deel, n})), allesGemeld)) ++n;
    if (r.van == 1) {
      EXPECT_GT(n, 1) << "no kill at this kind of step";
    }
    if (r.laatste) {
      EXPECT_LT(n, r.tot) << "more kill points than the ranges hold: add a range";
    }
    return n - r.van;
  }
  static std::vector<Kind> Alleen(Kind k) { return {k}; }

 private:
  // Edit kinds by number: 4 and 11 add a person, 5 and 12 change a fact,
  // 6 and 13 change a person, 0 adds a link, 3 deletes a person; a person
  // comes first after the open, a changed person last.
  static inline const std::vector<uint32_t> kNummers = {4, 5, 6, 0, 3, 11, 12, 13};

  // One round on a fresh copy: the children one after another, then the
  // check. True when the last child was killed.
  bool Ronde(const std::vector<Kind>& kinderen, bool allesGemeld) {
    ++ronde_;
    const std::string naam = "ronde " + std::to_string(ronde_);
    const RondeUitkomst u =
        SpeelRonde(o_, basis_, o_.Pad("stap" + std::to_string(ronde_)), kinderen, naam);
    if (allesGemeld) {
      EXPECT_EQ(u.gemeld.size(), kNummers.size()) << naam;
    }
    for (uint32_t i : u.kwijt) ADD_FAILURE() << naam << ": edit " << i << " lost";
    verloren_ += u.kwijt.size();
    return u.laatsteGedood;
  }

  Omgeving o_;
  const std::string basis_;
  int ronde_ = 0;
  size_t verloren_ = 0;
};

// Each kind of kill point of a phase (a long one in ranges) is a test of its
// own: they run side by side, and each stays well within the time a test
// may take.
std::string NaamVan(const ElkeStap::Reeks& reeks) {
  std::string naam;
  switch (reeks.soort.op) {
    case platform::FaultOp::Write:
      naam = "Write";
      break;
    case platform::FaultOp::Flush:
      naam = "Flush";
      break;
    case platform::FaultOp::Rename:
      naam = "Rename";
      break;
    case platform::FaultOp::Truncate:
      naam = "Truncate";
      break;
    default:
      naam = "Op" + std::to_string(static_cast<int>(reeks.soort.op));
  }
  for (const char* c = reeks.soort.deel; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) naam += *c;
  }
  if (reeks.van != 1 || reeks.tot != ElkeStap::kTot) {
    naam += "_" + std::to_string(reeks.van) + "to" + std::to_string(reeks.tot - 1);
  }
  return naam;
}
std::string ReeksNaam(const testing::TestParamInfo<ElkeStap::Reeks>& info) {
  return NaamVan(info.param);
}
// The same name where the test lists its parameter.
void PrintTo(const ElkeStap::Reeks& reeks, std::ostream* uit) { *uit << NaamVan(reeks); }

class KillsAtEveryStepOfSingleEdits : public testing::TestWithParam<ElkeStap::Reeks> {};
class KillsAtEveryStepOfTheSaveAfterSingleEdits : public testing::TestWithParam<ElkeStap::Reeks> {};
// The same save, the first after the open, with a power cut that also
// takes whatever of the unpacked work folder had not reached the disk.
class KillsAtEveryStepOfTheFirstSaveAfterAnOpen : public testing::TestWithParam<ElkeStap::Reeks> {};
class KillsAtEveryStepOfTheReplayOfSingleEdits : public testing::TestWithParam<ElkeStap::Reeks> {};

TEST_P(KillsAtEveryStepOfSingleEdits, LoseNoEdit) {
  ElkeStap stap;
  const int kills = stap.Elk(
      GetParam(), [&](Punt p) { return stap.Bewerk(p, false, kNergens); }, ElkeStap::Alleen, false);
  std::printf("Kills in single edits: %d\n", kills);
}

TEST_P(KillsAtEveryStepOfTheSaveAfterSingleEdits, LoseNoEdit) {
  ElkeStap stap;
  const int kills = stap.Elk(
      GetParam(), [&](Punt p) { return stap.Bewerk(kNergens, true, p); }, ElkeStap::Alleen, true);
  std::printf("Kills in the save: %d\n", kills);
}

TEST_P(KillsAtEveryStepOfTheFirstSaveAfterAnOpen, LoseNoEditNorTheUnpack) {
  ElkeStap stap;
  const int kills = stap.Elk(
      GetParam(), [&](Punt p) { return stap.Bewerk(kNergens, true, p, true); }, ElkeStap::Alleen,
      true);
  std::printf("Kills in the first save, the unpack unflushed: %d\n", kills);
}

TEST_P(KillsAtEveryStepOfTheReplayOfSingleEdits, LoseNoEdit) {
  ElkeStap stap;
  const auto naBewerken = [&](ElkeStap::Kind k) {
    return std::vector<ElkeStap::Kind>{stap.Bewerk(kNergens, false, kNergens), k};
  };
  const int kills = stap.Elk(GetParam(), ElkeStap::Open, naBewerken, true);
  std::printf("Kills in the replay: %d\n", kills);
}

INSTANTIATE_TEST_SUITE_P(CrashTest, KillsAtEveryStepOfSingleEdits,
                         testing::ValuesIn(ElkeStap::Reeksen(ElkeStap::kInBewerking)), ReeksNaam);
INSTANTIATE_TEST_SUITE_P(CrashTest, KillsAtEveryStepOfTheSaveAfterSingleEdits,
                         testing::ValuesIn(ElkeStap::Reeksen(ElkeStap::kDaarna)), ReeksNaam);
INSTANTIATE_TEST_SUITE_P(CrashTest, KillsAtEveryStepOfTheFirstSaveAfterAnOpen,
                         testing::ValuesIn(ElkeStap::Reeksen(ElkeStap::kDaarna)), ReeksNaam);
// Every flush of the replay of eight edits: over a hundred rounds, in ranges.
INSTANTIATE_TEST_SUITE_P(CrashTest, KillsAtEveryStepOfTheReplayOfSingleEdits,
                         testing::ValuesIn(ElkeStap::Reeksen(ElkeStap::kDaarna,
                                                             {platform::FaultOp::Flush, ""},
                                                             {1, 31, 61, 91, 131})),
                         ReeksNaam);
