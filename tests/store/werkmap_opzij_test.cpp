// Everything a work folder left by a killed run consists of stays together:
// the copy an import left beside it goes wherever the folder goes, and is
// judged by the base the folder is; a take-up that cannot record its base
// keeps the journal and the folder; a tree file cut short sets nothing
// aside; and a new tree made under the name of a tree with unsaved edits
// sets those aside with a message, never removes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fixtures/kill_punten.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/stille_voortgang.h"
#include "gedcom/import/import_rit.h"
#include "mainwin/opslaan_als.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/personen.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "model/werkmap_kopie.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using open_test::MetVoorvoegsel;
using open_test::Noemt;
using open_test::PersonenInMap;
using open_test::Vervang;
using open_test::Achternamen;
using open_test::InKindEnDood;
using open_test::Omgeving;
using open_test::Opzij;
using open_test::VoegPersonenToe;
using open_test::VoegToeEnBewaar;

constexpr int kOud = 6;

const char* const kFamilie =
    "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Gedcom/\r\n1 SEX M\r\n"
    "0 @I2@ INDI\r\n1 NAME Marie /Gedcom/\r\n1 SEX F\r\n0 TRLR\r\n";

// Entries beside the tree whose name begins with that of its work folder,
// the folder itself and what was set aside left out: what a later open of
// the tree could take for its own.
std::vector<std::string> LosNaast(const std::string& map, const std::string& naam) {
  const std::string werkmap = "_0x5E1B7350_" + naam;
  std::vector<std::string> los;
  for (const auto& e : fs::directory_iterator(map)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(werkmap, 0) == 0 && n != werkmap && n.find(".bewaard-") == std::string::npos) {
      los.push_back(n);
    }
  }
  return los;
}

std::string SchrijfGedcom(Omgeving& o) {
  const std::string ged = o.Pad("familie.ged");
  if (!fs::exists(ged)) {
    EXPECT_TRUE(platform::WriteWholeFileAtomic(ged, kFamilie, std::strlen(kFamilie)));
  }
  return ged;
}

void MaakVeiligheidskopie(const std::string& pad, const std::string& archief) {
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  fixtures::StilleVoortgang voortgang;
  Veiligheidskopie kopie(boom, archief, voortgang);
  ASSERT_TRUE(kopie.Run({}));
}

void ZetTerug(const std::string& archief, const std::string& pad, const std::string& materiaal) {
  std::vector<ZipItem> items;
  std::string fout;
  ASSERT_TRUE(LeesZipItems(archief, items, fout)) << fout;
  const HerstelPlan plan =
      MaakHerstelPlan(items, fs::file_size(archief), pad, materiaal, true, false);
  ASSERT_TRUE(plan.fout.empty()) << plan.fout;
  ASSERT_TRUE(VoerHerstelUit(archief, plan, nullptr, fout)) << fout;
}

// An import into the open tree, after one unsaved edit, killed at sampled
// opens of the tree's files; then the file is replaced by a newer version
// of the tree (copied in, or a backup of it restored). The start shows the
// newer file with the edit set aside and said, and nothing stays beside the
// work folder: a later run killed without an edit brings back no state of
// before, and the open after it names the folder with the edit again.
TEST(WerkmapOpzij, AnImportCutOffLeavesNothingThatALaterStartPutsBack) {
  Omgeving o;
  const std::string basis = o.Pad("basis/T.hrdf");
  fs::create_directories(o.Pad("basis"));
  VoegToeEnBewaar(basis, "Oud", kOud);
  const std::string nieuwer = o.Pad("nieuwer/T.hrdf");
  fs::create_directories(o.Pad("nieuwer"));
  fs::copy_file(basis, nieuwer);
  VoegToeEnBewaar(nieuwer, "Nieuwer", 3);
  MaakVeiligheidskopie(nieuwer, o.Pad("nieuwer.hrx"));
  const std::string ged = SchrijfGedcom(o);
  o.Meldingen();

  enum Wijziging { kGekopieerd, kTeruggezet };
  struct Geval {
    const char* naam;
    bool bewerkt;  // an unsaved edit before the import
    Wijziging wijziging;
    int eerste;  // the first kill point; then every kStap-th
  };
  // Every 34th open, from another first one in each case: together they
  // fall in each stretch of the import (its copy, its tables, the copy's
  // removal), and each case in the stretch where the copy is whole.
  constexpr int kStap = 34;
  int ronde = 0;
  for (const Geval& g :
       {Geval{"an edit, then a newer file copied in", true, kGekopieerd, 18},
        Geval{"no edit, then a newer file copied in", false, kGekopieerd, 12},
        Geval{"an edit, then a backup of a newer file restored", true, kTeruggezet, 29}}) {
    SCOPED_TRACE(g.naam);
    int kills = 0;
    for (int n = g.eerste;; n += kStap) {
      SCOPED_TRACE("killed at open " + std::to_string(n));
      const std::string map = o.Pad("r" + std::to_string(++ronde));
      fs::create_directories(map);
      const std::string pad = map + "/T.hrdf";
      fs::copy_file(basis, pad);
      int code = 0;
      const bool gedood = kill_punten::Draai(
          {platform::FaultOp::Open, n}, map,
          [&](const std::function<void()>& wapen) {
            auto* boom = new Stamboom(nullptr, true);
            if (!boom->Open(pad)) ::_exit(2);
            if (g.bewerkt && !fixtures::BevestigNieuwePersoon(*boom, "Voor")) ::_exit(3);
            wapen();
            gedcom::ImportOpdracht opdracht;
            opdracht.gedcom = ged;
            opdracht.open = boom;
            opdracht.inOpenBoom = true;
            gedcom::Gedcom gedcom;
            ::_exit(gedcom::VoerImportUit(gedcom, opdracht, nullptr, {}).gelukt ? 0 : 1);
          },
          code);
      if (!gedood) {
        EXPECT_EQ(code, 0);
        break;
      }
      ++kills;
      o.Meldingen();
      if (g.wijziging == kGekopieerd) {
        Vervang(pad, nieuwer);
      } else {
        ZetTerug(o.Pad("nieuwer.hrx"), pad, map + "/M");
      }
      {
        Stamboom boom(nullptr, true);
        ASSERT_TRUE(boom.Open(pad));
        const auto namen = Achternamen(boom);
        EXPECT_EQ(namen.size(), static_cast<size_t>(kOud) + 3);
        EXPECT_EQ(MetVoorvoegsel(namen, "Nieuwer"), 3u);
        EXPECT_FALSE(boom.IsModified());
      }
      // A returned edit is aside, and a message names where.
      const auto meldingen = o.Meldingen();
      const auto opzij = Opzij(map);
      size_t metEdit = 0;
      std::vector<std::string> metEditMappen;
      for (const std::string& m : opzij) {
        // A copy an import left goes with its folder, beside it.
        if (m.find(".kopie") != std::string::npos) continue;
        if (fs::exists(m + "/T_sp.hlf") && PersonenInMap(m, "T") > static_cast<size_t>(kOud)) {
          ++metEdit;
          metEditMappen.push_back(m);
          bool genoemd = false;
          for (const std::string& tekst : meldingen) {
            genoemd = genoemd || tekst.find(m) != std::string::npos;
          }
          EXPECT_TRUE(genoemd) << m;
        }
      }
      if (g.bewerkt) EXPECT_GE(metEdit, 1u);
      for (const std::string& los : LosNaast(map, "T")) ADD_FAILURE() << "left beside: " << los;

      // A later run killed without an edit.
      constexpr int kNu = kOud + 3;
      EXPECT_EQ(InKindEnDood(pad,
                             [](Stamboom& boom, int fd) {
                               const int aantal = static_cast<int>(boom.Personen().Aantal());
                               if (::write(fd, &aantal, sizeof aantal) != sizeof aantal) {
                                 ::_exit(4);
                               }
                             }),
                std::vector<int>{kNu});
      o.Meldingen();
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      EXPECT_EQ(boom.Personen().Aantal(), static_cast<size_t>(kNu));
      EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Nieuwer"), 3u);
      EXPECT_FALSE(boom.IsModified());
      // The folder with the edit is named again, as at every open; nothing
      // else is said.
      const auto later = o.Meldingen();
      for (const std::string& m : metEditMappen) EXPECT_TRUE(Noemt(later, m)) << m;
      for (const std::string& m : later) {
        if (std::none_of(metEditMappen.begin(), metEditMappen.end(), [&](const std::string& map) {
              return m.find(map) != std::string::npos;
            })) {
          ADD_FAILURE() << m;
        }
      }
      if (::testing::Test::HasFailure()) break;
    }
    std::printf("%s: %d kills in an import into the open tree\n", g.naam, kills);
    EXPECT_GT(kills, 0);
  }
}

// Two unsaved adds left by a kill; the next start cannot write the folder's
// record of its base (a full disk): the open stops, says so and leaves the
// folder with its journal, so that a newer file copied in later is still
// seen as another file, and the adds stay aside.
TEST(WerkmapOpzij, ATakeUpThatCannotRecordItsBaseKeepsTheJournal) {
  Omgeving o;
  const std::string pad = o.Pad("T.hrdf");
  VoegToeEnBewaar(pad, "Oud", kOud);
  const std::string nieuwer = o.Pad("nieuwer/T.hrdf");
  fs::create_directories(o.Pad("nieuwer"));
  fs::copy_file(pad, nieuwer);
  VoegToeEnBewaar(nieuwer, "Nieuwer", 3);
  ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
  o.Meldingen();

  // The start with the disk full, killed once the open returned.
  int code = 0;
  const bool gedood = kill_punten::Draai(
      {platform::FaultOp::Open, 0}, "",
      [&](const std::function<void()>&) {
        platform::ClearFaults();
        platform::InjectFault(platform::FaultOp::Write, IndexJournaal::kBasisBestand, 1);
        auto* boom = new Stamboom(nullptr, true);
        const bool open = boom->Open(pad);
        const auto meldingen = o.Meldingen();
        // 10: refused with the one message; 11: opened.
        if (!open && meldingen.size() == 1 &&
            meldingen[0].find("kunnen niet worden teruggezet") != std::string::npos &&
            meldingen[0].find(o.Werkmap("T")) != std::string::npos) {
          ::_exit(10);
        }
        if (open) ::kill(::getpid(), SIGKILL);
        ::_exit(12);
      },
      code);
  EXPECT_FALSE(gedood) << "the open took the folder up";
  EXPECT_EQ(code, 10);
  EXPECT_TRUE(IndexJournaal::LeesBasis(o.Werkmap("T") + "/T.jrn").records);

  Vervang(pad, nieuwer);
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Nieuwer"), 3u);
  EXPECT_EQ(boom.Personen().Aantal(), static_cast<size_t>(kOud) + 3);
  EXPECT_FALSE(boom.IsModified());
  const auto meldingen = o.Meldingen();
  const auto opzij = Opzij(o.dir.File(""));
  ASSERT_EQ(meldingen.size(), 1u);
  ASSERT_EQ(opzij.size(), 1u);
  EXPECT_NE(meldingen[0].find("vervangen"), std::string::npos) << meldingen[0];
  EXPECT_EQ(PersonenInMap(opzij[0], "T"), static_cast<size_t>(kOud) + 2);
}

// Two unsaved adds left by a kill (in the journal, or after a take-up in
// the tables alone), then the tree file cut short as a sync tool in the
// middle of a copy leaves it: the open says the file is damaged and leaves
// the folder where it is; once the file is whole again the adds come back.
TEST(WerkmapOpzij, ATreeFileCutShortSetsNothingAside) {
  for (const bool overgenomen : {false, true}) {
    SCOPED_TRACE(overgenomen ? "after a take-up" : "the journal holds the adds");
    Omgeving o;
    const std::string pad = o.Pad("T.hrdf");
    VoegToeEnBewaar(pad, "Oud", kOud);
    const std::string heel = o.Pad("heel.hrdf");
    fs::copy_file(pad, heel);
    ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
    if (overgenomen) {
      ASSERT_EQ(InKindEnDood(pad,
                             [](Stamboom& boom, int fd) {
                               const int n = static_cast<int>(boom.Personen().Aantal());
                               if (::write(fd, &n, sizeof n) != sizeof n) ::_exit(4);
                             }),
                std::vector<int>{kOud + 2});
    }
    o.Meldingen();
    fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
    fs::resize_file(pad, fs::file_size(heel) / 2);
    {
      Stamboom boom(nullptr, true);
      EXPECT_FALSE(boom.Open(pad));
      const auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_NE(meldingen[0].find("beschadigd"), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find(o.Werkmap("T")), std::string::npos) << meldingen[0];
    }
    EXPECT_TRUE(Opzij(o.dir.File("")).empty());
    ASSERT_TRUE(fs::is_directory(o.Werkmap("T")));

    Vervang(pad, heel);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 2u);
    EXPECT_TRUE(boom.IsModified());
    for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
  }
}

// Two unsaved adds of Familie.hrdf left by a kill; the tree is moved to
// another folder, or stays and is replaced; a new tree is made under its
// name by a GEDCOM import or a filtered copy: the adds are set aside with a
// message naming where, nothing of them stays beside the name, and the new
// tree opens as made.
TEST(WerkmapOpzij, ANewTreeUnderTheNameOfATreeWithUnsavedEditsSetsThemAside) {
  enum Bouw { kImport, kGefilterd };
  struct Geval {
    const char* naam;
    Bouw bouw;
    bool verplaatst;
  };
  for (const Geval& g : {Geval{"import into a new tree, the tree moved away", kImport, true},
                         Geval{"import into a new tree over the tree", kImport, false},
                         Geval{"filtered copy, the tree moved away", kGefilterd, true},
                         Geval{"filtered copy over the tree", kGefilterd, false}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string pad = o.Pad("Familie.hrdf");
    VoegToeEnBewaar(pad, "Oud", kOud);
    ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
    const std::string elders = o.Pad("elders/Familie.hrdf");
    if (g.verplaatst) {
      fs::create_directories(o.Pad("elders"));
      fs::rename(pad, elders);
    }
    const std::string bron = o.Pad("bron/Bron.hrdf");
    fs::create_directories(o.Pad("bron"));
    VoegToeEnBewaar(bron, "Bron", 1);
    const std::string ged = SchrijfGedcom(o);
    o.Meldingen();

    if (g.bouw == kImport) {
      gedcom::ImportOpdracht opdracht;
      opdracht.gedcom = ged;
      opdracht.doel = pad;
      gedcom::Gedcom gedcom;
      const gedcom::ImportAfloop af = gedcom::VoerImportUit(gedcom, opdracht, nullptr, {});
      ASSERT_TRUE(af.gelukt) << af.fout;
    } else {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(bron));
      const KopieUitkomst u = MaakGefilterdeKopie(boom, pad, "", nullptr);
      ASSERT_TRUE(u.gelukt) << u.fout;
    }
    const auto meldingen = o.Meldingen();
    const auto opzij = Opzij(o.dir.File(""));
    ASSERT_EQ(opzij.size(), 1u);
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find(opzij[0]), std::string::npos) << meldingen[0];
    EXPECT_EQ(PersonenInMap(opzij[0], "Familie"), static_cast<size_t>(kOud) + 2);
    for (const std::string& los : LosNaast(o.dir.File(""), "Familie")) {
      ADD_FAILURE() << "left beside: " << los;
    }
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), g.bouw == kImport ? "Gedcom" : "Bron"),
                g.bouw == kImport ? 2u : 1u);
      EXPECT_FALSE(boom.IsModified());
      for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
    }
  }
}

// A restore, and an open over a tree file replaced from outside, set the
// work folder a killed run left aside (with the copy an import left beside
// it, or alone), killed at each flush on the way: once a folder stands under
// its new name, the message that names it has been shown, since a kill at
// the flush after the move leaves it aside for good.
TEST(WerkmapOpzij, ASetAsideNamesTheFolderBeforeAnyKillAfterTheMove) {
  struct Weg {
    const char* naam;
    bool open;  // the open over a newer file, else the restore's setting aside
  };
  for (const Weg& weg : {Weg{"restore", false}, Weg{"open over a newer file", true}}) {
    for (const bool metKopie : {false, true}) {
      bool voorbij = false;
      for (int n = 1; n <= 200 && !voorbij; ++n) {
        SCOPED_TRACE(std::string(weg.naam) + (metKopie ? " with" : " without") +
                     " an import copy, killed at flush " + std::to_string(n));
        Omgeving o;
        const std::string pad = o.Pad("T.hrdf");
        VoegToeEnBewaar(pad, "Oud", kOud);
        const std::string nieuwer = o.Pad("nieuwer/T.hrdf");
        if (weg.open) {
          fs::create_directories(o.Pad("nieuwer"));
          fs::copy_file(pad, nieuwer);
          VoegToeEnBewaar(nieuwer, "Nieuwer", 3);
        }
        ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
        const std::string werkmap = o.Werkmap("T");
        if (metKopie) {
          const std::string kopie = werkmap + ".kopieABCDEF";
          fs::copy(werkmap, kopie, fs::copy_options::recursive);
          ASSERT_TRUE(platform::WriteWholeFileAtomic(kopie + "/" + importkopie::kGeldig, "", 0));
        }
        if (weg.open) Vervang(pad, nieuwer);
        o.Meldingen();
        const std::string getoond = o.Pad("getoond.txt");
        int code = 0;
        const bool gedood = kill_punten::Draai(
            {platform::FaultOp::Flush, n}, "",
            [&](const std::function<void()>& wapen) {
              // Each message as it is shown, so that it outlives the kill.
              struct Scherm final : UserInterface {
                std::string pad;
                VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
                  std::ofstream(pad, std::ios::app) << verzoek.tekst << '\n';
                  return {};
                }
              } scherm;
              scherm.pad = getoond;
              SetUserInterface(&scherm);
              wapen();
              if (weg.open) {
                Stamboom boom(nullptr, true);
                ::_exit(boom.Open(pad) ? 0 : 1);
              }
              std::string fout;
              ::_exit(ZetWerkmappenOpzijVoorHerstel(pad, fout) ? 0 : 1);
            },
            code);
        voorbij = !gedood;
        if (voorbij) EXPECT_EQ(code, 0);
        std::string meldingen;
        std::ifstream in(getoond);
        for (std::string regel; std::getline(in, regel);) meldingen += regel + "\n";
        const auto opzij = Opzij(o.dir.File(""));
        bool mapOpzij = false;
        for (const std::string& map : opzij) {
          const std::string naam = fs::path(map).filename().string();
          if (naam.find(".kopie") != std::string::npos) continue;
          mapOpzij = true;
          EXPECT_EQ(PersonenInMap(map, "T"), static_cast<size_t>(kOud) + 2);
          EXPECT_NE(meldingen.find(naam), std::string::npos)
              << naam << " set aside without a word; shown:\n" << meldingen;
        }
        if (!mapOpzij) EXPECT_TRUE(fs::exists(werkmap)) << "the folder is gone";
        // Past the setting aside the open only unpacks the new file.
        if (weg.open && mapOpzij) voorbij = true;
      }
      EXPECT_TRUE(voorbij) << "the set-aside took more flushes than tried";
    }
  }
}

}  // namespace
