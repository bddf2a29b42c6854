// What killed saves, copies, backups and restores leave beside a tree (the
// container's "_tmp", the archive's "$$$" files, the restore's ".~herstel")
// goes at the next open, save or backup in that folder, unless a running
// program still writes it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/progress.h"
#include "fixtures/stille_voortgang.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/file_io.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using open_test::Omgeving;

bool MaakBackup(Stamboom& boom, const std::string& archief) {
  fixtures::StilleVoortgang voortgang;
  Veiligheidskopie kopie(boom, archief, voortgang);
  return kopie.Run({false, 1});
}

// Runs kind in a child that is to be killed at the armed point; fails when
// it ends otherwise.
void DoodIn(const platform::FaultOp op, const std::string& deel, int n,
            const std::function<void(const std::function<void()>&)>& kind) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    kind([&] {
      platform::ClearFaults();
      platform::InjectKill(op, deel, n);
    });
    ::_exit(9);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << deel << ": " << WEXITSTATUS(status);
}

// The temporary files in a folder.
std::set<std::string> Tijdelijk(const std::string& map) {
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(map)) {
    const std::string n = e.path().filename().string();
    if (n.find("_tmp") != std::string::npos || n.find("$$$") != std::string::npos ||
        n.find(".~herstel") != std::string::npos) {
      namen.insert(n);
    }
  }
  return namen;
}

// A save that waits half-way in a child, until it is let go: a program that
// writes its container's temporary file now.
class WachtendeSave final : public UserInterface {
 public:
  WachtendeSave(int meld, int wacht) : meld_(meld), wacht_(wacht) {}
  bool ContainerVenster(Stamboom& boom, bool pack, const std::string& doel, const std::string& naam,
                        const std::string& bron, bool& gelukt) override {
    if (!pack) return false;
    struct Halt final : Voortgang {
      int meld, wacht;
      void SetMax(int) override {}
      void SetPos(int pos) override {
        if (pos != 2) return;
        char c = 1;
        if (::write(meld, &c, 1) != 1 || ::read(wacht, &c, 1) != 1) ::_exit(8);
      }
      void SetTekst(const std::string&) override {}
      bool Gestopt() override { return false; }
    } halt;
    halt.meld = meld_;
    halt.wacht = wacht_;
    gelukt = PackStamboomMet(boom, bron, naam, doel, halt);
    return true;
  }

 private:
  int meld_, wacht_;
};

enum class Aanleiding { Open, Save, Backup };

TEST(TijdelijkeBestanden, LeftoversOfKilledWritersGoUnlessARunningProgramWritesThem) {
  for (const Aanleiding aanleiding : {Aanleiding::Open, Aanleiding::Save, Aanleiding::Backup}) {
    SCOPED_TRACE(static_cast<int>(aanleiding));
    Omgeving o;
    const std::string x = o.NieuweBoom("X");
    const std::string ander = o.NieuweBoom("Ander");
    const std::string archief = o.Pad("R.hrx");
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(x));
      ASSERT_TRUE(MaakBackup(boom, archief));
    }
    // A save, a save as, two backups and a restore, each killed half-way,
    // each in a folder of its own (the others' opens and saves would clear
    // what it leaves); what it left is then moved beside X.
    int apart = 0;
    const auto dood = [&](platform::FaultOp op, const std::string& deel, int n,
                          const std::function<void(Stamboom&, const std::string&)>& werk) {
      const std::string map = o.Pad("k" + std::to_string(++apart));
      fs::create_directories(map);
      fs::copy_file(x, map + "/X.hrdf");
      DoodIn(op, deel, n, [&](const auto& wapen) {
        Stamboom boom(nullptr, true);
        if (!boom.Open(map + "/X.hrdf")) ::_exit(2);
        open_test::NieuweGroep(boom, "Onbewaard");
        wapen();
        werk(boom, map);
      });
      for (const std::string& naam : Tijdelijk(map)) fs::rename(map + "/" + naam, o.Pad(naam));
    };
    dood(platform::FaultOp::Write, "X.hrdf_tmp", 2,
         [](Stamboom& boom, const std::string&) { static_cast<void>(boom.Save("")); });
    dood(platform::FaultOp::Write, "Kopie.hrdf_tmp", 2, [](Stamboom& boom, const std::string& map) {
      static_cast<void>(boom.SaveAs(map + "/Kopie.hrdf"));
    });
    // Half-way through the archive, then once it is whole.
    dood(platform::FaultOp::Read, "X.hrdf", 1,
         [](Stamboom& boom, const std::string& map) { MaakBackup(boom, map + "/B.zip"); });
    dood(platform::FaultOp::Flush, "C.zip$$$", 1,
         [](Stamboom& boom, const std::string& map) { MaakBackup(boom, map + "/C.zip"); });
    dood(platform::FaultOp::Rename, ".~herstel", 1, [&](Stamboom&, const std::string& map) {
      std::vector<ZipItem> items;
      std::string fout;
      if (!LeesZipItems(archief, items, fout)) ::_exit(2);
      const HerstelPlan plan = MaakHerstelPlan(items, fs::file_size(archief), map + "/T.hrdf",
                                               map + "/Materiaal", true, false);
      VoerHerstelUit(archief, plan, nullptr, fout);
    });
    // What the zip library of earlier versions wrote beside the archive.
    std::ofstream(o.Pad("E.zip$$$.a1B2c3")) << "PK";
    const std::set<std::string> achtergelaten = Tijdelijk(o.dir.Path().string());
    for (const char* naam : {"X.hrdf_tmp", "Kopie.hrdf_tmp", "B.zip$$$", "C.zip$$$",
                             "E.zip$$$.a1B2c3", "T.hrdf.~herstel"}) {
      EXPECT_TRUE(achtergelaten.count(naam)) << naam;
    }

    // Another tree's save writes its temporary file now, and waits.
    int meld[2], wacht[2];
    ASSERT_EQ(::pipe(meld), 0);
    ASSERT_EQ(::pipe(wacht), 0);
    const pid_t bezig = ::fork();
    if (bezig == 0) {
      WachtendeSave ui(meld[1], wacht[0]);
      SetUserInterface(&ui);
      Stamboom boom(nullptr, true);
      if (!boom.Open(ander)) ::_exit(2);
      open_test::NieuweGroep(boom, "Bezig");
      ::_exit(boom.Save("") ? 0 : 3);
    }
    char c = 0;
    ASSERT_EQ(::read(meld[0], &c, 1), 1);
    ASSERT_TRUE(fs::exists(o.Pad("Ander.hrdf_tmp")));

    {
      Stamboom boom(nullptr, true);
      switch (aanleiding) {
        case Aanleiding::Open:
          ASSERT_TRUE(boom.Open(x));
          break;
        case Aanleiding::Save:
          ASSERT_TRUE(boom.Open(o.NieuweBoom("Derde")));
          ASSERT_TRUE(boom.Save(""));
          break;
        case Aanleiding::Backup:
          // A tree in another folder, backed up into this one.
          fs::create_directories(o.Pad("elders"));
          ASSERT_TRUE(boom.Create(o.Pad("elders/Vierde.hrdf"), std::nullopt));
          ASSERT_TRUE(boom.Open(o.Pad("elders/Vierde.hrdf")));
          ASSERT_TRUE(MaakBackup(boom, o.Pad("D.hrx")));
          break;
      }
    }
    EXPECT_EQ(Tijdelijk(o.dir.Path().string()), std::set<std::string>{"Ander.hrdf_tmp"});

    // Let go, the running save ends well.
    ASSERT_EQ(::write(wacht[1], &c, 1), 1);
    int status = 0;
    ::waitpid(bezig, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {meld[0], meld[1], wacht[0], wacht[1]}) ::close(fd);
    EXPECT_TRUE(Tijdelijk(o.dir.Path().string()).empty());
  }
}

}  // namespace
