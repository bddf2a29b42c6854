// A family command whose edit fails anywhere, in a child that is killed
// right after: a write refused part way (the third child's record), or the
// end of the edit not on the disk (the journal and the checkpoint refused).
// The command is refused with the file and the system's reason, the tree in
// memory stands as before it, and the tree opened again after the kill
// holds it as before too.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/exception.h"
#include "describe/person_complete.h"
#include "fixtures/kill_punten.h"
#include "mainwin/familie_commandos.h"
#include "mainwin/nieuw_persoon.h"
#include "mainwin/relatie_verzoek.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "store/open_test_helpers.h"

namespace {

using familie::FamilieCommandos;
using open_test::Omgeving;

// The add-or-link dialog choosing a person of the tree as the partner.
class KiesPartner : public NieuwPersoonDialoog {
 public:
  KiesPartner(Stamboom& boom, uint32_t id) : boom_(boom), id_(id) {}
  void SetNieuwPersoon(Stamboom&, int, const NieuwPersoon&, bool) override {}
  int Toon() override { return std::exchange(getoond_, true) ? 2 : kDialoogOk; }
  bool GetNieuwPersoon(NieuwPersoon& v) override {
    v.soort = kHuwelijk;
    v.persoon = boom_.Personen().GetPersoon(id_);
    return true;
  }

 private:
  Stamboom& boom_;
  uint32_t id_;
  bool getoond_ = false;
};

// What a command may change: the persons' records, the links and the
// relations.
struct Stand {
  std::map<uint32_t, std::vector<uint8_t>> personen;
  std::vector<std::vector<uint8_t>> koppelingen;
  size_t relaties = 0;
  uint32_t relatieRecords = 0;
  bool operator==(const Stand&) const = default;
};

Stand StandVan(Stamboom& boom) {
  Stand s;
  for (const PERSOON* p : boom.Personen().Alle()) {
    const auto bytes = record_codec::Encode(*p);
    s.personen[p->id].assign(bytes.begin(), bytes.end());
    // The record on the disk too, not only the person index.
    std::vector<uint8_t> slot(PERSOON::kSize);
    if (!boom.Records(Stamboom::kPersoon).Read(slot, p->recordNr)) slot.clear();
    s.personen[p->id].insert(s.personen[p->id].end(), slot.begin(), slot.end());
  }
  for (const Koppeling& k : boom.koppelingen.ToVector()) {
    const auto bytes = record_codec::Encode(k);
    s.koppelingen.emplace_back(bytes.begin(), bytes.end());
  }
  s.relaties = boom.huwelijkIndex.size();
  s.relatieRecords = boom.Records(Stamboom::kHuwelijk).Count();
  return s;
}

// What the child saw of its command.
enum Uitkomst : uint8_t {
  kGeweigerdMetReden = 1,  // refused, with the file and the system's reason
  kNietGeweigerd = 2,      // it returned as if done
  kGeenReden = 4,          // refused without the system's reason
  kGeheugenAnders = 8,     // the tree in memory is not as it stood
};

constexpr const char* kReden = "Geen ruimte meer op de schijf";

class BewerkingTerugTest : public ::testing::Test {
 protected:
  // A mother with three children and no father; János Kovács, who becomes
  // her partner and their father. One child's name is in Cyrillic.
  void SetUp() override {
    pad_ = o_.NieuweBoom("Smit");
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad_));
    moeder_ = Persoon(boom, kVrouw, "Truus", "Smit");
    partner_ = Persoon(boom, kMan, "János", "Kovács");
    for (const char* naam : {"Anna", "Документы", "Bram"}) {
      const uint32_t kind = Persoon(boom, kVrouw, naam, "Smit");
      Koppeling k{};
      k.personA = moeder_;
      k.personB = kind;
      k.kind = kKind;
      k.subKind = kBiologisch;
      ASSERT_TRUE(boom.AddKoppeling(k));
      kinderen_.push_back(kind);
    }
    ASSERT_TRUE(boom.Save(""));
    voor_ = StandVan(boom);
  }

  static uint32_t Persoon(Stamboom& boom, uint8_t geslacht, const std::string& voornaam,
                          const std::string& achternaam) {
    NieuwPersoon vraag;
    vraag.relatieSoort = -1;
    relatie_verzoek::Verzoek v;
    v.Laad(&boom, vraag, false);
    relatie_verzoek::Invoer in;
    in.geslacht = geslacht;
    in.achternaam = achternaam;
    in.voornamen = voornaam;
    in.geborenDatum = "1-2-1950";
    in.overlijdenPlaats = "Delft";
    const uint32_t id = boom.Personen().NextId();
    EXPECT_TRUE(v.Bevestig(in));
    EXPECT_NE(boom.Personen().FindPersoon(id), nullptr);
    return id;
  }

  // Runs the command in a child on the tree opened from its file, with the
  // faults given, then kills the child; the child's Uitkomst bits.
  uint8_t Draai(const std::function<void()>& fouten,
                const std::function<void(Stamboom&)>& commando) {
    return kill_punten::MeldEnDood([&](const std::function<void(uint8_t)>& meld) {
      Stamboom boom(nullptr, true);
      if (!boom.Open(pad_)) ::_exit(2);
      o_.Meldingen();
      uint8_t uit = 0;
      fouten();
      try {
        commando(boom);
      } catch (const Exception& e) {
        VraagVerzoek melding;
        melding.soort = VraagSoort::Fout;
        melding.tekst = e.Message();
        o_.vraag.gevraagd.push_back(melding);
      }
      platform::ClearFaults();
      platform::ClearDiskFree();
      // The messages, not the questions.
      std::vector<std::string> meldingen;
      for (const VraagVerzoek& v : o_.vraag.gevraagd) {
        if (v.soort != VraagSoort::Vraag) meldingen.push_back(v.tekst);
      }
      bool reden = false;
      for (const std::string& m : meldingen) reden = reden || m.find(kReden) != std::string::npos;
      uit |= meldingen.empty() ? kNietGeweigerd : reden ? kGeweigerdMetReden : kGeenReden;
      if (!(StandVan(boom) == voor_)) uit |= kGeheugenAnders;
      meld(uit);
    });
  }

  // The tree opened after the kill holds what it held before the command.
  void ZoalsHetStond() {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad_));
    const Stand na = StandVan(boom);
    EXPECT_EQ(na.personen, voor_.personen);
    EXPECT_EQ(na.koppelingen.size(), voor_.koppelingen.size());
    EXPECT_TRUE(na.koppelingen == voor_.koppelingen);
    EXPECT_EQ(na.relaties, voor_.relaties);
    EXPECT_EQ(na.relatieRecords, voor_.relatieRecords);
  }

  Omgeving o_;
  std::string pad_;
  uint32_t moeder_ = 0, partner_ = 0;
  std::vector<uint32_t> kinderen_;
  Stand voor_;
};

void Weiger(const char* deel, int n) {
  platform::InjectFault(platform::FaultOp::Write, deel, n, ENOSPC);
}

// The disk full for the journal and the side files of a checkpoint only:
// the writes in place of the edit go, its end does not.
void EindeVol() {
  platform::InjectDiskFree(0);
  for (const char* deel : {".jrn", ".nieuw-", "$$$", ".helmrod.basis"}) {
    for (int k = 0; k < 4000; ++k) Weiger(deel, 1);
  }
}

TEST_F(BewerkingTerugTest, AFamilyCommandThatFailsAnywhereIsRefusedAndLeavesTheTreeAsItWas) {
  struct Geval {
    const char* naam;
    std::function<void()> fouten;
    std::function<void(Stamboom&)> commando;
  };
  const auto partnerMetKinderen = [this](Stamboom& boom) {
    KiesPartner dialoog(boom, partner_);
    FamilieCommandos cmd(boom, dialoog);
    o_.vraag.antwoorden.push_back(VraagAntwoord{1, false});  // the father of her children
    PersonComplete moeder(&boom, moeder_, true);
    cmd.PartnerToevoegen(moeder);
  };
  const auto verwijderKind = [this](Stamboom& boom) { boom.DeletePersoon(kinderen_[1]); };
  const Geval gevallen[] = {
      {"the third child's record refused", [] { Weiger("_sp", 3); }, partnerMetKinderen},
      {"the end of the edit not on the disk", EindeVol, partnerMetKinderen},
      {"a child deleted, its death record refused after its person and birth",
       [] { Weiger("_so", 1); }, verwijderKind},
      {"a child deleted, the end of the edit not on the disk", EindeVol, verwijderKind},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const uint8_t uit = Draai(g.fouten, g.commando);
    EXPECT_EQ(uit, kGeweigerdMetReden);
    ZoalsHetStond();
  }
  // Then, without a fault, the command is done, and lasts past the kill: the
  // partner and the father of each child.
  EXPECT_EQ(Draai([] {}, partnerMetKinderen), kNietGeweigerd | kGeheugenAnders);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad_));
    EXPECT_EQ(boom.koppelingen.size(), voor_.koppelingen.size() + 2 + 2 * kinderen_.size());
    for (const uint32_t kind : kinderen_) EXPECT_EQ(boom.GetVader(kind), partner_);
  }
}

}  // namespace
