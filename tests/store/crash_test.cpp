// A program killed in the middle of a series of edits: while it runs its
// work folder is refused to others; after the kill the next open takes up
// the folder with every edit that had returned.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "../../tools/synthetic_family_tree.h"
#include "model/publicatie_filter.h"
#include "model/record_indexes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "store/open_test_helpers.h"

namespace {

using open_test::Omgeving;

std::string Naam(uint32_t i) { return "Groep " + std::to_string(i); }

// The child: opens the tree and edits until it is killed. Each edit adds a
// group with its name text, a member and a condition; its id goes on the
// pipe once every write of the edit has returned.
[[noreturn]] void Bewerk(const std::string& pad, int uit) {
  try {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    for (uint32_t i = 1;; ++i) {
      const uint32_t id = open_test::NieuweGroep(boom, Naam(i), 2);
      Conditie c{};
      c.groupId = id;
      c.kind = 2;
      if (id != i || !boom.AddConditie(c)) ::_exit(3);
      boom.Groepen().Nieuw(id).Add(1000 + i);
      boom.Groepen().gewijzigd = true;
      boom.Groepen().Save();
      if (::write(uit, &id, sizeof id) != sizeof id) ::_exit(4);
    }
  } catch (...) {
    ::_exit(5);
  }
}

TEST(CrashTest, EveryEditThatReturnedSurvivesAKill) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  int pijp[2];
  ASSERT_EQ(::pipe(pijp), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    ::close(pijp[0]);
    Bewerk(pad, pijp[1]);
  }
  ::close(pijp[1]);

  std::set<uint32_t> gemeld;
  auto lees = [&](int wachtMs) {
    pollfd p{pijp[0], POLLIN, 0};
    if (::poll(&p, 1, wachtMs) <= 0) return false;
    uint32_t id = 0;
    if (::read(pijp[0], &id, sizeof id) != sizeof id) return false;
    gemeld.insert(id);
    return true;
  };
  const auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (gemeld.size() < 30 && std::chrono::steady_clock::now() < einde) {
    if (!lees(1000)) {
      int status = 0;
      if (::waitpid(kind, &status, WNOHANG) == kind) break;
    }
  }
  {
    // While the child lives, its folder is its own: this process is refused.
    Stamboom ander(nullptr, true);
    EXPECT_FALSE(ander.Open(pad));
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find("al geopend"), std::string::npos);
  }
  ::kill(kind, SIGKILL);
  int status = 0;
  ::waitpid(kind, &status, 0);
  // What the child reported before it died had returned too.
  while (lees(0)) {
  }
  ::close(pijp[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
  ASSERT_GE(gemeld.size(), 30u);

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_TRUE(o.Meldingen().empty());
  EXPECT_TRUE(boom.IsModified());
  for (uint32_t id : gemeld) {
    const GROEP g = boom.GetGroep(id);
    ASSERT_EQ(g.groupId, id);
    EXPECT_EQ(boom.Pool(kSlotGroepnaam)->GetText(g.name).value_or(""), Naam(id));
    std::vector<Conditie> condities;
    boom.GetCondities(id, condities);
    EXPECT_EQ(condities.size(), 1u) << id;
    EXPECT_TRUE(boom.IsPersoonInGroep(1000 + id, id)) << id;
  }
  // Saved, the recovered edits are in the container.
  ASSERT_TRUE(boom.Save(""));
  boom.Close();
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_EQ(weer.GetGroep(*gemeld.rbegin()).groupId, *gemeld.rbegin());
}

// --- Edits of the link, relation and fact indexes ---------------------------

// A tree big enough that its indexes are worth deferring: every edit below
// changes an index of tens of thousands of entries, which the journal
// carries until the next save.
constexpr size_t kPersonen = 20000;
constexpr uint32_t kRelatieBasis = 5000000;
constexpr uint32_t kDatumBasis = 7000000;

// Edit i: its kind is i % 4, its persons follow from i, so that the parent
// can check it without being told more than i.
enum Soort { kLink, kFeit, kRelatie, kWeg };
Soort SoortVan(uint32_t i) { return static_cast<Soort>(i % 4); }
uint32_t Eerste(uint32_t i) { return 1 + (i * 7919) % (kPersonen / 4); }
uint32_t Tweede(uint32_t i) { return kPersonen / 4 + 1 + (i * 104729) % (kPersonen / 4); }
uint32_t Weg(uint32_t i) { return kPersonen / 2 + 1 + i; }

Koppeling Link(uint32_t i) {
  Koppeling k;
  k.personA = Eerste(i);
  k.personB = Tweede(i);
  k.kind = kGetuigeGeboorte;
  k.subKind = static_cast<int32_t>(i);
  return k;
}

// The child: opens the tree and makes edit after edit until it is killed;
// the number of each goes on the pipe once it has returned.
[[noreturn]] void BewerkIndexen(const std::string& pad, int uit) {
  try {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    for (uint32_t i = 0;; ++i) {
      bool goed = true;
      switch (SoortVan(i)) {
        case kLink:
          goed = boom.AddKoppeling(Link(i));
          break;
        case kFeit: {
          FEIT f{};
          f.personId = Eerste(i);
          f.type = 1;
          f.fromDate = kDatumBasis + i;
          goed = boom.AddFeit(f.personId, f);
          break;
        }
        case kRelatie: {
          HUWELIJK h{};
          h.partner1 = Eerste(i);
          h.partner2 = Tweede(i);
          h.relationId = kRelatieBasis + i;
          goed = boom.SaveHuwelijk(h);
          break;
        }
        case kWeg:
          boom.DeletePersoon(Weg(i));
          break;
      }
      if (!goed) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    }
  } catch (...) {
    ::_exit(5);
  }
}

TEST(CrashTest, EveryIndexEditThatReturnedSurvivesAKill) {
  Omgeving o;
  const std::string pad = o.Pad("Synth.hrdf");
  {
    synthetic::FamilieBoom gen(kPersonen, 5);
    ASSERT_TRUE(gen.IsOpen());
    ASSERT_TRUE(gen.Tree().Save(""));
    std::filesystem::copy_file(gen.Tree().Folder() + gen.Tree().Naam() + ".hrdf", pad);
  }
  size_t links = 0;
  {
    Stamboom voor(nullptr, true);
    ASSERT_TRUE(voor.Open(pad));
    links = voor.koppelingen.size();
    ASSERT_GT(links, 3 * kPersonen);
    // Every person the edits delete is there, and has links.
    ASSERT_TRUE(voor.HeeftKoppelingen(Weg(3)));
  }
  int pijp[2];
  ASSERT_EQ(::pipe(pijp), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    ::close(pijp[0]);
    BewerkIndexen(pad, pijp[1]);
  }
  ::close(pijp[1]);
  std::set<uint32_t> gemeld;
  auto lees = [&](int wachtMs) {
    pollfd p{pijp[0], POLLIN, 0};
    if (::poll(&p, 1, wachtMs) <= 0) return false;
    uint32_t i = 0;
    if (::read(pijp[0], &i, sizeof i) != sizeof i) return false;
    gemeld.insert(i);
    return true;
  };
  const auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (gemeld.size() < 60 && std::chrono::steady_clock::now() < einde) {
    if (!lees(1000)) {
      int status = 0;
      if (::waitpid(kind, &status, WNOHANG) == kind) break;
    }
  }
  ::kill(kind, SIGKILL);
  int status = 0;
  ::waitpid(kind, &status, 0);
  while (lees(0)) {
  }
  ::close(pijp[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
  ASSERT_GE(gemeld.size(), 60u);

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_TRUE(o.Meldingen().empty());
  for (uint32_t i : gemeld) {
    int plek = 0;
    switch (SoortVan(i)) {
      case kLink:
        EXPECT_TRUE(ZoekKoppeling(boom.koppelingen, Link(i), plek)) << i;
        EXPECT_TRUE(ZoekKoppeling(boom.koppelingen, Link(i).Spiegel(), plek)) << i;
        break;
      case kFeit: {
        std::vector<FEIT> feiten;
        PrivacycontroleScope geenControle(1);
        boom.GetFeiten(Eerste(i), feiten, -1, false);
        EXPECT_TRUE(std::any_of(feiten.begin(), feiten.end(), [i](const FEIT& f) {
          return f.fromDate == kDatumBasis + i;
        })) << i;
        break;
      }
      case kRelatie:
        EXPECT_TRUE(ZoekHuwelijkEntry(boom.huwelijkIndex, kRelatieBasis + i, plek)) << i;
        break;
      case kWeg:
        EXPECT_EQ(boom.Personen().FindPersoon(Weg(i)), nullptr) << i;
        EXPECT_FALSE(boom.HeeftKoppelingen(Weg(i))) << i;
        EXPECT_FALSE(ZoekIndexEntry(boom.feitIndex, Weg(i), plek)) << i;
        break;
    }
  }
  // The recovered link list is whole: sorted, every link with its mirror.
  EXPECT_TRUE(std::is_sorted(
      boom.koppelingen.begin(), boom.koppelingen.end(),
      [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; }));
  EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
}

}  // namespace
