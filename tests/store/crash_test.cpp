// A program killed in the middle of a series of edits: while it runs its
// work folder is refused to others; after the kill the next open takes up
// the folder with every edit that had returned.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "model/record_indexes.h"
#include "records/text_pools.h"
#include "store/crash_kind.h"
#include "store/index_journaal.h"
#include "store/open_test_helpers.h"
#include "store/stamboom_tables.h"
#include "store/werkmap_vast.h"
#include "store/work_folder_lock.h"

using namespace crash_kind;

namespace {

std::string Naam(uint32_t i) { return "Groep " + std::to_string(i); }

// The child: opens the tree and edits until it is killed (armed at
// bijBewerken once the tree is open). Each edit adds a group with its name
// text, a member and a condition; its id goes on the pipe once every write
// of the edit has returned.
[[noreturn]] void Bewerk(const std::string& pad, int uit, Punt bijBewerken = kNergens) {
  try {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    Wapen(bijBewerken);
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

// The reopened tree holds every group in gemeld whole, without a message,
// and asks to be saved when there were any.
void ControleerGroepen(Omgeving& o, Stamboom& boom, const std::set<uint32_t>& gemeld) {
  for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
  if (!gemeld.empty()) {
    EXPECT_TRUE(boom.IsModified());
  }
  for (uint32_t id : gemeld) {
    const GROEP g = boom.GetGroep(id);
    ASSERT_EQ(g.groupId, id);
    EXPECT_EQ(boom.Pool(kSlotGroepnaam)->GetText(g.name).value_or(""), Naam(id));
    std::vector<Conditie> condities;
    boom.GetCondities(id, condities);
    EXPECT_EQ(condities.size(), 1u) << id;
    EXPECT_TRUE(boom.IsPersoonInGroep(1000 + id, id)) << id;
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
  ControleerGroepen(o, boom, gemeld);
  // Saved, the recovered edits are in the container.
  ASSERT_TRUE(boom.Save(""));
  boom.Close();
  Stamboom weer(nullptr, true);
  ASSERT_TRUE(weer.Open(pad));
  EXPECT_EQ(weer.GetGroep(*gemeld.rbegin()).groupId, *gemeld.rbegin());
}

// Kills at each of the first writes of the group-name pool: before, inside
// and after the append of a name, in the first edit and in the next. The
// reopen holds every group that had returned, without a message.
TEST(CrashTest, AKillAtAWriteOfATextPoolLosesNoEditThatReturned) {
  Omgeving o;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    const std::string pad = o.NieuweBoom("Smit" + std::to_string(n));
    std::set<uint32_t> gemeld;
    const Afloop a = Draai(
        [&](int uit) {
          Bewerk(pad, uit, {platform::FaultOp::Write, "_gt.hlf", n});
        },
        gemeld);
    ASSERT_TRUE(a.gedood) << a.code;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ControleerGroepen(o, boom, gemeld);
  }
}

// Kills before each of the first renames that put a new group list in
// place: an edit of a group writes the whole list beside it and renames it
// over the old one. The reopen holds every group that had returned, without
// a message.
TEST(CrashTest, AKillBeforeARenameOfTheGroupListLosesNoEditThatReturned) {
  Omgeving o;
  // The new list's own name, never the old one's: one look per rename.
  const std::string nieuweLijst = std::string(kSuffixGroeplijst) + kExtensieTabel + ".tmp~";
  int kills = 0;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("rename " + std::to_string(n));
    const std::string pad = o.NieuweBoom("Smit" + std::to_string(n));
    std::set<uint32_t> gemeld;
    const Afloop a = Draai(
        [&](int uit) {
          Bewerk(pad, uit, {platform::FaultOp::Rename, nieuweLijst.c_str(), n});
        },
        gemeld);
    ASSERT_TRUE(a.gedood) << a.code;
    ++kills;
    EXPECT_EQ(gemeld.size(), static_cast<size_t>(n - 1));
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ControleerGroepen(o, boom, gemeld);
  }
  EXPECT_EQ(kills, 3);
}

// --- Edits of the indexes, records and texts --------------------------------

// The child: opens the tree and makes edit after edit until it is killed;
// the number of each goes on the pipe once it has returned.
[[noreturn]] void BewerkIndexen(const std::string& pad, int uit) {
  try {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    platform::KeepUnflushed(Ongeflusht(pad));
    for (uint32_t i = 0;; ++i) {
      if (!Bewerking(boom, i)) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    }
  } catch (...) {
    ::_exit(5);
  }
}

TEST(CrashTest, EveryIndexEditThatReturnedSurvivesAKill) {
  Omgeving o;
  const std::string pad = o.Pad("Synth.hrdf");
  MaakSynth(pad);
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
  StroomWeg(pad);

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_TRUE(o.Meldingen().empty());
  for (uint32_t i : gemeld) EXPECT_TRUE(Aanwezig(boom, i)) << i;
  // The recovered link list is whole: sorted, every link with its mirror.
  EXPECT_TRUE(std::is_sorted(
      boom.koppelingen.begin(), boom.koppelingen.end(),
      [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; }));
  EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
}

}  // namespace

// --- Kills inside a save and inside the replay --------------------------------

// A child of a kill round: opens the tree (armed at bijOpen, so that a
// replay is killed there), makes edits 0 .. aantal - 1 and reports each
// that returned. Then it saves, armed at bijOpslaan, or with opslaan false
// is killed at once, its edits in the journal. Ends with 0 when it lived.
[[noreturn]] void Kind(const std::string& pad, int uit, Punt bijOpen, uint32_t aantal, bool opslaan,
                       Punt bijOpslaan) {
  try {
    Wapen(bijOpen);
    if (aantal == 0) platform::KeepUnflushed(Ongeflusht(pad));
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    if (aantal > 0) platform::KeepUnflushed(Ongeflusht(pad));
    platform::ClearFaults();
    for (uint32_t i = 0; i < aantal; ++i) {
      if (!Bewerking(boom, i)) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    if (aantal > 0 && !opslaan) ::kill(::getpid(), SIGKILL);
    if (opslaan) {
      Wapen(bijOpslaan);
      if (!boom.Save("")) ::_exit(6);
    }
    // Leaves the work folder as a kill would.
    ::_exit(0);
  } catch (...) {
    ::_exit(5);
  }
}

// Kills inside the checkpoint of a save, before each of its renames and
// before the journal goes; kills inside the replay of the next open at the
// same points, once and twice in a row; and a replay after a save cut off
// halfway. Every reopen holds every edit that had returned, without a
// message.
TEST(CrashTest, KillsInsideASaveAndInsideTheReplayLoseNoEdit) {
  Omgeving o;
  const std::string basis = o.Pad("Basis.hrdf");
  MaakSynth(basis);
  constexpr uint32_t kBewerkingen = 12;
  int kills = 0;
  size_t teruggemeld = 0;
  size_t verloren = 0;
  int ronde = 0;

  // A round: a fresh copy of the tree, the children one after another,
  // then the check. False when the last child lived (no kill point left).
  auto Ronde = [&](const std::vector<KindRol>& kinderen) {
    ++ronde;
    const std::string naam = "ronde " + std::to_string(ronde);
    const RondeUitkomst u =
        SpeelRonde(o, basis, o.Pad("ronde" + std::to_string(ronde)), kinderen, naam);
    kills += u.kills;
    teruggemeld += u.gemeld.size();
    EXPECT_EQ(u.gemeld.size(), kBewerkingen) << naam;
    verloren += u.kwijt.size();
    return u.laatsteGedood;
  };
  auto Bewerk = [&](bool opslaan, Punt bijOpslaan) {
    return [=](const std::string& pad, int uit) {
      Kind(pad, uit, kNergens, kBewerkingen, opslaan, bijOpslaan);
    };
  };
  auto Open = [](Punt bijOpen) {
    return [=](const std::string& pad, int uit) { Kind(pad, uit, bijOpen, 0, false, kNergens); };
  };

  // Inside the save: before every rename until the save runs through.
  int hernoemingen = 0;
  while (hernoemingen < 40 && Ronde({Bewerk(true, VoorHernoeming(hernoemingen + 1))}))
    ++hernoemingen;
  EXPECT_GE(hernoemingen, 3);
  Ronde({Bewerk(true, kVoorJournaalWeg)});
  // Inside the replay of edits that only the journal holds, and inside the
  // replay of that replay.
  int inReplay = 0;
  while (inReplay < 40 && Ronde({Bewerk(false, kNergens), Open(VoorHernoeming(inReplay + 1))})) {
    ++inReplay;
    Ronde({Bewerk(false, kNergens), Open(VoorHernoeming(inReplay)), Open(VoorHernoeming(1))});
  }
  EXPECT_GE(inReplay, 3);
  Ronde({Bewerk(false, kNergens), Open(kVoorJournaalWeg)});
  // A save cut off halfway, then its replay cut off.
  Ronde({Bewerk(true, VoorHernoeming(2)), Open(VoorHernoeming(1))});

  std::printf(
      "Kills: %d (%d renames in a save, %d in a replay), returned edits: %zu, lost "
      "edits: %zu\n",
      kills, hernoemingen, inReplay, teruggemeld, verloren);
  EXPECT_EQ(verloren, 0u);
}

// --- A power cut soon after an open -------------------------------------------

namespace {

// What a tree holds, counted for a power-cut check.
struct Telling {
  size_t personen = 0;
  size_t links = 0;
  size_t feiten = 0;
};
Telling Tel(Stamboom& boom) {
  return {boom.Personen().Aantal(), boom.koppelingen.size(), boom.feitIndex.size()};
}

// A child that logs every unflushed write from before its open on, so that
// the unpack of the work folder counts as unflushed too; armed at bijOpen
// (a failure instead of a kill when falen), it makes the edits numbered in
// nummers, reports each that returned, waits for its folder to reach the
// disk when wachten, and is killed.
[[noreturn]] void BewerkVanafUitpakken(const std::string& pad, int uit,
                                       const std::vector<uint32_t>& nummers, Punt bijOpen,
                                       bool falen, bool wachten) {
  try {
    platform::KeepUnflushed(Ongeflusht(pad));
    Wapen(falen ? kNergens : bijOpen);
    if (falen) platform::InjectFault(bijOpen.op, bijOpen.deel, bijOpen.n);
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    for (uint32_t i : nummers) {
      if (!Bewerking(boom, i)) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    if (wachten && !store::WachtOpMap(boom.Werkmap())) ::_exit(5);
    ::kill(::getpid(), SIGKILL);
  } catch (...) {
  }
  ::_exit(5);
}

// A child that logs every unflushed write from before its open on, makes
// edits 0 and 4, saves with the flush of the tree's folder after the new
// container's rename failing (the third flush in that folder: the mark's
// stamp, the new container, its folder), makes edits 1, 5 and 6 and is
// killed. Each edit that returned goes on the pipe.
[[noreturn]] void BewaarMisluktNaOpen(const std::string& pad, int uit) {
  try {
    platform::KeepUnflushed(Ongeflusht(pad));
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    const auto bewerk = [&](uint32_t i) {
      if (!Bewerking(boom, i)) ::_exit(3);
      if (::write(uit, &i, sizeof i) != sizeof i) ::_exit(4);
    };
    bewerk(0);
    bewerk(4);
    platform::InjectFault(platform::FaultOp::Flush, std::filesystem::path(pad).parent_path(), 3);
    const bool bewaard = boom.Save("");
    platform::ClearFaults();
    if (bewaard || boom.containerMelding.find("niet naar schijf") == std::string::npos) ::_exit(6);
    for (uint32_t i : {1u, 5u, 6u}) bewerk(i);
    ::kill(::getpid(), SIGKILL);
  } catch (...) {
  }
  ::_exit(5);
}

}  // namespace

// A power cut soon after an open: after the first edits, while the unpacked
// work folder is not on the disk yet; after the folder's flush, also when
// its first try failed; and killed inside that flush. The next open holds
// the whole tree with every edit that had returned, without a message, and
// so does the container it saves.
TEST(CrashTest, APowerCutSoonAfterAnOpenKeepsTheWholeTree) {
  Omgeving o;
  const std::string basis = o.Pad("Basis.hrdf");
  MaakSynth(basis);
  Telling voor;
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(basis));
    voor = Tel(boom);
  }
  // Edits: a link, a fact, a new person.
  const std::vector<uint32_t> nummers = {0, 1, 4};
  struct Geval {
    const char* naam;
    Punt bijOpen;
    bool falen;
    bool wachten;
  };
  const Punt eersteFlush{platform::FaultOp::Flush, ".hlf", 1};
  const Geval gevallen[] = {
      {"after the first edits", kNergens, false, false},
      {"after the folder's flush", kNergens, false, true},
      {"after a flush of the folder that failed once", eersteFlush, true, true},
      {"killed at the first flush of the folder", eersteFlush, false, true},
      {"killed as the folder's mark goes", {platform::FaultOp::Remove, ".onvast", 1}, false, true},
      // After the flush of the marked folder, the flush of its name in the
      // tree's folder, before the unpack.
      {"killed at the flush of the new folder's name",
       {platform::FaultOp::Flush, "/stroom", 2},
       false,
       true},
  };
  int ronde = 0;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string map = o.Pad("stroom" + std::to_string(++ronde));
    const std::string pad = VerseKopie(basis, map);
    std::set<uint32_t> gemeld;
    const Afloop a = Draai(
        [&](int uit) { BewerkVanafUitpakken(pad, uit, nummers, g.bijOpen, g.falen, g.wachten); },
        gemeld);
    ASSERT_TRUE(a.gedood) << a.code;
    StroomWeg(pad);

    for (int keer = 0; keer < 2; ++keer) {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
      const Telling na = Tel(boom);
      const auto erbij = [&](uint32_t i) { return gemeld.contains(i) ? 1u : 0u; };
      EXPECT_EQ(na.personen, voor.personen + erbij(4));
      EXPECT_EQ(na.links, voor.links + 2 * erbij(0));
      EXPECT_GE(na.feiten, voor.feiten + erbij(1));
      for (uint32_t i : gemeld) EXPECT_TRUE(Aanwezig(boom, i)) << i;
      EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
      // The second round reads the container this one saved.
      if (keer == 0) {
        ASSERT_TRUE(boom.Save(""));
      }
    }
  }
}

// The first save after an open fails once its new container is in place
// (the flush of its folder fails), and the edits go on: a power cut then
// keeps every edit, those before the save and those after it, without a
// message.
TEST(CrashTest, APowerCutAfterAFailedFirstSaveKeepsTheEditsAfterIt) {
  Omgeving o;
  const std::string pad = o.Pad("Synth.hrdf");
  MaakSynth(pad);
  std::set<uint32_t> gemeld;
  const Afloop a = Draai([&](int uit) { BewaarMisluktNaOpen(pad, uit); }, gemeld);
  ASSERT_TRUE(a.gedood) << a.code;
  ASSERT_EQ(gemeld.size(), 5u);
  StroomWeg(pad);
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
  for (uint32_t i : gemeld) EXPECT_TRUE(Aanwezig(boom, i)) << i;
  EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
}

// --- A damaged journal ----------------------------------------------------------

namespace {

// The files of a work folder by name, its lock and unflushed mark aside.
std::map<std::string, std::vector<uint8_t>> Werkbestanden(const std::string& map) {
  std::map<std::string, std::vector<uint8_t>> uit;
  for (const auto& e : std::filesystem::directory_iterator(map)) {
    const std::string naam = e.path().filename().string();
    // The folder's own records, not its edits: the base record is written
    // before the replay that finds the damage.
    if (naam == WerkmapSlot::kBestandsnaam || naam == store::kOnvastBestand ||
        naam == IndexJournaal::kBasisBestand) {
      continue;
    }
    uit[naam] = store_test::Bytes(e.path().string());
  }
  return uit;
}

// The folders beside map whose name begins with map's + ".bewaard-".
std::vector<std::string> BewaardNaast(const std::string& map) {
  std::vector<std::string> uit;
  const std::string begin = std::filesystem::path(map).filename().string() + ".bewaard-";
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(map).parent_path())) {
    if (e.path().filename().string().rfind(begin, 0) == 0) uit.push_back(e.path().string());
  }
  return uit;
}

// Where each record of a journal begins and how long its payload is, read
// from the length in each record's head.
std::vector<std::pair<size_t, uint32_t>> JournaalRecords(const std::vector<uint8_t>& j) {
  std::vector<std::pair<size_t, uint32_t>> uit;
  for (size_t pos = 0; pos + 12 <= j.size();) {
    const uint32_t n = platform::GetLe32(j.data() + pos + 4);
    uit.emplace_back(pos, n);
    pos += 12 + n;
  }
  return uit;
}

}  // namespace

// A killed run leaves five edits in its journal, which is then damaged:
// three bytes flipped in its first record, in the record in its middle and
// in its last. Each time the damage is told with the number of records that
// could not be read, the folder is kept aside as it was, and the reopen
// still holds every edit. A last record cut off, or zeros after the last
// record (where a file system lost a write), are the end of a kill and
// pass silently.
TEST(CrashTest, ADamagedJournalIsToldKeptAsideAndItsEditsKept) {
  Omgeving o;
  const std::string basis = o.Pad("Basis.hrdf");
  MaakSynth(basis);
  // A fact, a relation, a new person, a fact changed, a person changed.
  const std::vector<uint32_t> nummers = {1, 2, 4, 5, 6};
  enum Plek { kEerste, kMidden, kLaatste, kAfgebroken, kNullen };
  const struct {
    const char* naam;
    Plek plek;
  } gevallen[] = {{"first record", kEerste},
                  {"middle record", kMidden},
                  {"last record", kLaatste},
                  {"last record cut off", kAfgebroken},
                  {"zeros after the last record", kNullen}};
  int ronde = 0;
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string map = o.Pad("schade" + std::to_string(++ronde));
    const std::string pad = VerseKopie(basis, map);
    std::set<uint32_t> gemeld;
    // Killed once its folder is on the disk: the table files hold every
    // edit, and only the indexes wait for the journal.
    const Afloop a = Draai(
        [&](int uit) { BewerkVanafUitpakken(pad, uit, nummers, kNergens, false, true); }, gemeld);
    ASSERT_TRUE(a.gedood) << a.code;
    ASSERT_EQ(gemeld.size(), nummers.size());
    std::filesystem::remove(Ongeflusht(pad));

    const std::string werkmap = map + "/_0x5E1B7350_Synth";
    const std::string jrn = werkmap + "/Synth.jrn";
    std::vector<uint8_t> j = store_test::Bytes(jrn);
    const auto records = JournaalRecords(j);
    ASSERT_GE(records.size(), 2 * nummers.size());
    ASSERT_EQ(records.back().first + 12 + records.back().second, j.size());
    if (g.plek == kAfgebroken) {
      j.resize(j.size() - 3);
    } else if (g.plek == kNullen) {
      j.resize(j.size() + 40, 0);
    } else {
      const auto [begin, lengte] = g.plek == kEerste   ? records.front()
                                   : g.plek == kMidden ? records[records.size() / 2]
                                                       : records.back();
      ASSERT_GE(lengte, 4u);
      const size_t plek = begin + 12 + lengte / 2 - 1;
      for (size_t i = plek; i < plek + 3; ++i) j[i] ^= 0xFF;
    }
    store_test::PutBytes(jrn, j);
    const auto voor = Werkbestanden(werkmap);

    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    const auto meldingen = o.Meldingen();
    const auto bewaard = BewaardNaast(werkmap);
    if (g.plek == kAfgebroken || g.plek == kNullen) {
      EXPECT_TRUE(meldingen.empty()) << meldingen.front();
      EXPECT_TRUE(bewaard.empty());
      // The last edit's last record was cut off: it had not returned.
      if (g.plek == kAfgebroken) gemeld.erase(nummers.back());
    } else {
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_NE(meldingen[0].find("Records die niet konden worden gelezen: 1."), std::string::npos)
          << meldingen[0];
      ASSERT_EQ(bewaard.size(), 1u);
      EXPECT_NE(meldingen[0].find(bewaard[0]), std::string::npos) << meldingen[0];
      const auto na = Werkbestanden(bewaard[0]);
      for (const auto& [naam, inhoud] : voor) {
        EXPECT_TRUE(na.contains(naam) && na.at(naam) == inhoud) << naam;
      }
      EXPECT_EQ(na.size(), voor.size());
    }
    for (uint32_t i : gemeld) EXPECT_TRUE(Aanwezig(boom, i)) << i;
    EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
  }
}
