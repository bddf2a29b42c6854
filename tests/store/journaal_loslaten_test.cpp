// The journal lets go of its records only once the files that carry their
// edits are marked as changed, lastingly: a kill or a power cut at any
// point of a file repair run over unsaved edits, or of the take-up of a
// crashed session, leaves a folder that the next open takes up whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/progress.h"
#include "model/bestandsherstel.h"
#include "store/crash_kind.h"

using namespace crash_kind;

namespace {

using FaultOp = platform::FaultOp;

// Edits 6, 13, .. change a person's record only: the journal carries their
// table bytes and nothing marks a table until a checkpoint.
const std::vector<uint32_t> kAlleenPersonen = {6, 13, 20, 27, 34};

// A child that opens the tree, makes the edits, reports each that returned
// and then runs the file repair as its window does, armed at bijHerstel.
// Ends with 0 when no kill came.
[[noreturn]] void HerstelNaBewerken(const std::string& pad, int uit,
                                    const std::vector<uint32_t>& nummers, bool grondig,
                                    Punt bijHerstel) {
  try {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    for (uint32_t i : nummers) {
      if (!Bewerking(boom, i)) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    Wapen(bijHerstel);
    GeenVoortgang bestand;
    GeenVoortgang totaal;
    BestandsherstelStappen herstel(boom, grondig, bestand, totaal);
    if (!herstel.Run()) ::_exit(6);
    ::_exit(0);
  } catch (...) {
    ::_exit(5);
  }
}

// Rounds on fresh copies of the synthetic tree, one per sampled kill point
// (1, 1 + stap, ..) until a child lives; every reopen must hold every edit
// that had returned, without a message.
class Bemonsterd : public testing::Test {
 protected:
  void SetUp() override {
    basis_ = o_.Pad("Basis.hrdf");
    MaakSynth(basis_);
  }

  // rondeVan gives the children of the round with kill point p. Returns the
  // count of kills.
  int Loop(int stap, const std::function<std::vector<KindRol>(Punt)>& rondeVan, FaultOp op,
           const char* deel, const std::string& naam) {
    int kills = 0;
    for (int n = 1; n < kGrens; n += stap) {
      const std::string ronde = naam + " bij " + std::to_string(n);
      const RondeUitkomst u =
          SpeelRonde(o_, basis_, o_.Pad("r" + std::to_string(++rondes_)), rondeVan({op, deel, n}),
                     ronde);
      for (uint32_t i : u.kwijt) ADD_FAILURE() << ronde << ": edit " << i << " lost";
      if (!u.laatsteGedood) return kills;
      ++kills;
    }
    ADD_FAILURE() << naam << ": still killed at " << kGrens;
    return kills;
  }

  static constexpr int kGrens = 2000;
  Omgeving o_;
  std::string basis_;
  int rondes_ = 0;
};

struct HerstelGeval {
  const char* naam;
  bool grondig;
};

void PrintTo(const HerstelGeval& g, std::ostream* uit) { *uit << g.naam; }

class KillsInAFileRepairOverUnsavedEdits : public Bemonsterd,
                                           public testing::WithParamInterface<HerstelGeval> {};

// Killed at sampled file opens of the repair, in either mode.
TEST_P(KillsInAFileRepairOverUnsavedEdits, LoseNoEdit) {
  const HerstelGeval g = GetParam();
  const std::vector<uint32_t> nummers = kAlleenPersonen;
  const int kills = Loop(
      7,
      [&](Punt p) {
        return std::vector<KindRol>{[=](const std::string& pad, int uit) {
          HerstelNaBewerken(pad, uit, nummers, g.grondig, p);
        }};
      },
      FaultOp::Open, "", g.naam);
  EXPECT_GT(kills, 0);
  std::printf("Kills in the repair (%s): %d\n", g.naam, kills);
}

INSTANTIATE_TEST_SUITE_P(
    CrashTest, KillsInAFileRepairOverUnsavedEdits,
    testing::Values(HerstelGeval{"Plain", false}, HerstelGeval{"Thorough", true}),
    [](const testing::TestParamInfo<HerstelGeval>& info) { return std::string(info.param.naam); });

// A child that opens the tree (a take-up when a crash left its folder),
// armed at bijOpen, and makes the edits when there are any; its work folder
// stays as a kill leaves it, and a power cut follows: from the open on when
// it only opens, else from its edits on.
[[noreturn]] void OpenEnBewerk(const std::string& pad, int uit,
                               const std::vector<uint32_t>& nummers, Punt bijOpen) {
  try {
    Wapen(bijOpen);
    if (nummers.empty()) platform::KeepUnflushed(Ongeflusht(pad));
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    if (!nummers.empty()) platform::KeepUnflushed(Ongeflusht(pad));
    for (uint32_t i : nummers) {
      if (!Bewerking(boom, i)) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    ::_exit(0);
  } catch (...) {
    ::_exit(5);
  }
}

class KillsInATakeUp : public Bemonsterd {};

// The edits are left by a crash with a power cut; the next open takes them
// up, replays the journal and removes it, and is killed at sampled flushes,
// each followed by a power cut that takes the marks no flush of their
// file's attributes made lasting.
TEST_F(KillsInATakeUp, WithAPowerCutLoseNoEdit) {
  const std::vector<uint32_t> nummers = kAlleenPersonen;
  const int kills = Loop(
      3,
      [&](Punt p) {
        return std::vector<KindRol>{
            [=](const std::string& pad, int uit) { OpenEnBewerk(pad, uit, nummers, kNergens); },
            [=](const std::string& pad, int uit) { OpenEnBewerk(pad, uit, {}, p); }};
      },
      FaultOp::Flush, "", "take-up");
  EXPECT_GT(kills, 0);
  std::printf("Kills in the take-up: %d\n", kills);
}

}  // namespace
