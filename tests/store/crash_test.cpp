// A program killed in the middle of a series of edits: while it runs its
// work folder is refused to others; after the kill the next open takes up
// the folder with every edit that had returned.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <set>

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

}  // namespace
