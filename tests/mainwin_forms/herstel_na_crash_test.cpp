// The restore command of the real main window over a tree whose program
// was killed in the middle of its edits: the window opens exactly the
// backup's persons and the killed run's work folder is kept aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "fixtures/familie_venster.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;

std::set<uint32_t> Ids(Stamboom& boom) {
  std::set<uint32_t> r;
  for (uint32_t id = 1; id < boom.Personen().NextId(); ++id) {
    if (boom.Personen().FindPersoon(id) != nullptr) r.insert(id);
  }
  return r;
}

// A child that opens the tree, adds three persons and is killed right
// after, while its unpacked folder is not yet on the disk; the number of
// persons it added, or -1 when it did not die so.
int BewerkInKindEnDood(const std::string& pad) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    try {
      Stamboom boom(nullptr, true);
      if (!boom.Open(pad)) ::_exit(2);
      for (int i = 1; i <= 3; ++i) {
        if (!fixtures::BevestigNieuwePersoon(boom, "Na" + std::to_string(i))) ::_exit(3);
      }
      ::kill(::getpid(), SIGKILL);
    } catch (...) {
    }
    ::_exit(4);
  }
  // A child stuck on a lock it inherited would hang the test.
  const auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > einde) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 3 : -1;
}

// The window without a tree, the family saved where it opens it.
class HerstelVenster : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    venster_ = std::make_unique<TFrmPersoon>();
    W().ToonModaal = [](QDialog&) { return 0; };
    W().show();
    QApplication::processEvents();
  }
  void TearDown() override {
    W().FreeStamboom();
    FamilieVensterTest::TearDown();
  }
  std::string Boom() const { return map_.File("Smit.hrdf"); }

  fixtures::TempDir map_;
};

TEST_F(HerstelVenster, ARestoreOverAKilledRunOpensExactlyTheBackup) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  const std::set<uint32_t> backup = Ids(*W().OpenStamboom);
  const std::string kopie = map_.File("Smit_kopie.hrx");
  W().KiesBackupBestand = [&](const std::string&) { return kopie; };
  W().ShiftIngedrukt = [] { return false; };
  W().Actie(QStringLiteral("MenuBestandVeiligheidskopie"))->trigger();
  ASSERT_TRUE(fs::exists(kopie));
  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  ASSERT_EQ(W().OpenStamboom, nullptr);

  ASSERT_EQ(BewerkInKindEnDood(Boom()), 3);
  vraag_.gevraagd.clear();
  W().ToonLocatieDialoog = [&](TDlgRestore& d) {
    d.stamboomPad = Boom();
    d.materiaalMap = map_.File("Materiaal");
    d.stamboomGekozen = true;
    d.materiaalGekozen = false;
    return true;
  };
  W().OpenBestand(kopie);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(W().OpenStamboom->ContainerPad(), Boom());
  EXPECT_EQ(Ids(*W().OpenStamboom), backup);
  EXPECT_NE(W().OpenStamboom->Personen().FindPersoon(Familie::kTom), nullptr);
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_NE(vraag_.gevraagd[0].tekst.find("bewaard als"), std::string::npos)
      << vraag_.gevraagd[0].tekst;
  bool opzij = false;
  for (const auto& e : fs::directory_iterator(map_.Path())) {
    opzij = opzij || e.path().filename().string().find(".bewaard-") != std::string::npos;
  }
  EXPECT_TRUE(opzij);
}

}  // namespace
