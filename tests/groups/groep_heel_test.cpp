// A group's rules stored and a group deleted on a full disk, in a child
// that is killed right after: the change is refused with the system's
// reason, the group stands as before in memory, and the tree opened again
// holds it as before too (rules, members, and no members for a new group).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/exception.h"
#include "fixtures/kill_punten.h"
#include "fixtures/nieuwe_persoon.h"
#include "groups/groep_eigenschappen.h"
#include "groups/groepen_beheer.h"
#include "model/personen.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "store/buiten_bewerking.h"
#include "store/open_test_helpers.h"

namespace {

using open_test::NieuweGroep;
using open_test::Omgeving;

// What the child saw of its change.
enum Uitkomst : uint8_t {
  kGeweigerdMetReden = 1,  // refused, with the file and the system's reason
  kNietGeweigerd = 2,      // it returned as if stored
  kGeenReden = 4,          // refused without the system's reason
  kGeheugenAnders = 8,     // the group in memory is not as it stood
};

// The disk as it fills: every write refused, or only the journal and the
// side files of a checkpoint (the last blocks went to writes in place and
// to the new version of the group list), or only new files (the group
// list's new version; the rules need none, and are stored then).
struct Schijf {
  const char* naam;
  std::vector<const char*> delen;
};
const Schijf kSchijven[] = {
    {"every write refused", {""}},
    {"only the journal refused", {".jrn", ".nieuw-", "$$$", ".helmrod.basis"}},
    {"only new files refused", {".tmp~", ".nieuw-", "$$$", ".helmrod.basis"}},
};

void Vul(const Schijf& schijf) {
  platform::InjectDiskFree(0);
  for (const char* deel : schijf.delen) {
    for (int k = 0; k < 4000; ++k) platform::InjectFault(platform::FaultOp::Write, deel, 1, ENOSPC);
  }
}

struct Stand {
  std::vector<Conditie> condities;
  std::vector<uint32_t> leden;
  bool bestaat = false;
  friend bool operator==(const Stand& a, const Stand& b) {
    if (a.bestaat != b.bestaat || a.leden != b.leden || a.condities.size() != b.condities.size())
      return false;
    for (size_t i = 0; i < a.condities.size(); ++i) {
      if (!(a.condities[i].criterium == b.condities[i].criterium)) return false;
    }
    return true;
  }
};

Stand StandVan(Stamboom& boom, uint32_t groep) {
  Stand s;
  s.bestaat = boom.GetGroep(groep).groupId == groep;
  boom.GetCondities(groep, s.condities);
  s.leden = boom.Groepen().Find(groep).Ids();
  return s;
}

class GroepHeelTest : public ::testing::Test {
 protected:
  // Six persons; the group "Regels" with one rule, and the groups "A" and
  // "B" of three members each, A with a rule of its own.
  void SetUp() override {
    pad_ = o_.NieuweBoom("Smit");
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad_));
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Smit" + std::to_string(i)));
    }
    std::vector<uint32_t> ids;
    for (const PERSOON* p : boom.Personen().Zichtbaar()) ids.push_back(p->id);
    ASSERT_EQ(ids.size(), 6u);
    regels_ = NieuweGroep(boom, "Regels");
    a_ = NieuweGroep(boom, "A");
    b_ = NieuweGroep(boom, "B");
    for (const auto& [groep, veld] : {std::pair{regels_, 7}, std::pair{a_, 9}}) {
      Conditie c{};
      c.groupId = groep;
      c.kind = 1;
      c.criterium.veld = veld;
      ASSERT_TRUE(boom.AddConditie(c));
    }
    boom.Groepen().Vervang(a_, {ids[0], ids[1], ids[2]});
    boom.Groepen().Vervang(b_, {ids[3], ids[4], ids[5]});
    ASSERT_TRUE(boom.Save(""));
    for (uint32_t g : {regels_, a_, b_, b_ + 1}) voor_.push_back(StandVan(boom, g));
  }

  // Runs the change in a child on the full disk and kills it; the child's
  // Uitkomst bits.
  uint8_t Draai(const Schijf& schijf, const std::function<void(Stamboom&)>& wijzig,
                uint32_t groep) {
    const Stand voor = voor_[groep == regels_ ? 0 : groep == a_ ? 1 : groep == b_ ? 2 : 3];
    return kill_punten::MeldEnDood([&](const std::function<void(uint8_t)>& meld) {
      Stamboom boom(nullptr, true);
      if (!boom.Open(pad_)) ::_exit(2);
      uint8_t uit = 0;
      Vul(schijf);
      try {
        wijzig(boom);
        uit |= kNietGeweigerd;
      } catch (const Exception& e) {
        uit |= e.Message().find("Geen ruimte meer op de schijf") != std::string::npos
                   ? kGeweigerdMetReden
                   : kGeenReden;
      }
      platform::ClearFaults();
      platform::ClearDiskFree();
      if (!(StandVan(boom, groep) == voor)) uit |= kGeheugenAnders;
      meld(uit);
    });
  }

  // The tree opened after the kill holds every group as it stood, and a
  // new group starts without members.
  void ZoalsHetStond() {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad_));
    EXPECT_TRUE(StandVan(boom, regels_) == voor_[0])
        << "rules: " << StandVan(boom, regels_).condities.size();
    EXPECT_TRUE(StandVan(boom, a_) == voor_[1])
        << "members of A: " << StandVan(boom, a_).leden.size();
    EXPECT_TRUE(StandVan(boom, b_) == voor_[2]);
    EXPECT_TRUE(StandVan(boom, b_ + 1) == voor_[3]) << "a group that was refused";
    const uint32_t nieuw = NieuweGroep(boom, "Nieuw");
    EXPECT_TRUE(boom.Groepen().Find(nieuw).Ids().empty());
  }

  Omgeving o_;
  std::string pad_;
  uint32_t regels_ = 0, a_ = 0, b_ = 0;
  std::vector<Stand> voor_;
};

TEST_F(GroepHeelTest, ARuleAddedInTheGroupDialogOnAFullDiskIsRefusedAndTheGroupKeepsItsRule) {
  for (const Schijf& schijf : {kSchijven[0], kSchijven[1]}) {
    SCOPED_TRACE(schijf.naam);
    const uint8_t uit = Draai(
        schijf,
        [&](Stamboom& boom) {
          GROEP groep = boom.GetGroep(regels_);
          std::vector<Conditie> condities;
          boom.GetCondities(regels_, condities);
          GroepEigenschappen dialoog(&boom, condities, &groep);
          dialoog.VoegRegelToe(dialoog.LaatsteCriterium());
          ASSERT_EQ(condities.size(), 2u);
          (void)dialoog.Bewaar(dialoog.Naam());
        },
        regels_);
    EXPECT_EQ(uit, kGeweigerdMetReden);
    ZoalsHetStond();
  }
}

TEST_F(GroepHeelTest, AGroupDeletedOnAFullDiskIsRefusedAndStaysWholeWithItsMembers) {
  for (const Schijf& schijf : kSchijven) {
    SCOPED_TRACE(schijf.naam);
    const uint8_t uit = Draai(
        schijf, [&](Stamboom& boom) { (void)boom.DeleteGroep(a_); }, a_);
    EXPECT_EQ(uit, kGeweigerdMetReden);
    ZoalsHetStond();
  }
}

TEST_F(GroepHeelTest, ASearchResultKeptAsAGroupOnAFullDiskIsRefusedAndMakesNoGroup) {
  for (const Schijf& schijf : kSchijven) {
    SCOPED_TRACE(schijf.naam);
    const uint8_t uit = Draai(
        schijf,
        [&](Stamboom& boom) {
          std::vector<uint32_t> ids;
          for (const PERSOON* p : boom.Personen().Zichtbaar()) ids.push_back(p->id);
          (void)BewaarZoekresultaat(boom, buiten_bewerking::Mannen(), ids);
        },
        b_ + 1);
    EXPECT_EQ(uit, kGeweigerdMetReden);
    ZoalsHetStond();
  }
}

}  // namespace
