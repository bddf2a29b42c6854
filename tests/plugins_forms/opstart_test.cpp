// The start-up's update check in the real main window against the local
// test server: nothing is fetched with the setting off; with it on only the
// version files of entries that ask for automatic checks, and the update
// window comes once. The old program an update left behind goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/pump_until.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_server.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "plugins/forms/dlg_plugins.h"
#include "settings/configuratie.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

// Missing parent folders are made first, so a caller can name a file in a folder that is not there
// yet. Binary mode keeps the "\r\n" of the descriptions as given, and the temporary stream closes
// the file before the function returns.
void Schrijf(const std::string& pad, const std::string& tekst) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << tekst;
}

TEST(OpstartUpdates, OnlyAutomaticVersionFilesAndTheWindowOnce) {
  std::string fout;
  std::unique_ptr<fixtures::TestServer> server(fixtures::TestServer::Start(fout));
  ASSERT_NE(server, nullptr) << fout;
  ::setenv("HELMROD_TEST_CA_FILE", server->CaFile().c_str(), 1);
  Configuratie = CONFIGURATIE_REC{};
  GeheugenRegister reg;
  SetRegister(&reg);
  NepVraagHandler vraag;
  SetUserInterface(&vraag);
  QtDispatcher dispatcher;
  fixtures::TempDir tmp;
  // A copy by value, taken before the reference below changes the shared object; the end of the
  // test puts it back.
  const PluginVensterOmgeving oud = PluginVensters();
  PluginVensterOmgeving& o = PluginVensters();
  o.thread.programmaMap = tmp.File("programma");
  o.thread.sjablonenMap = tmp.File("sjablonen");
  o.thread.tempMap = tmp.Path();
  o.programmaPad = tmp.File("programma/helmrod");
  // The name goes into both the description and the server path, so a logged request tells which
  // entry caused it. The description says version 1 and the server offers 2.
  const auto beschrijving = [&](const std::string& pad, const std::string& naam, bool automatisch) {
    Schrijf(pad, "pluginname=" + naam +
                     "\r\nversion=1\r\nversionfile=" + server->HttpsUrl("/" + naam + ".txt") +
                     (automatisch ? "\r\ncheckautoupdate=true\r\n" : "\r\n"));
    server->PutFile(naam + ".txt", "currentversion=2\r\nhelmrodversion=1\r\n");
  };
  // Both folders get one entry that asks for automatic checks and one that does not, so of the
  // four only Helmrod and Kaart may be fetched.
  beschrijving(tmp.File("programma/helmrod.hplg"), "Helmrod", true);
  beschrijving(tmp.File("programma/help.hplg"), "Help", false);
  beschrijving(tmp.File("sjablonen/Kaart/kaart.hplg"), "Kaart", true);
  beschrijving(tmp.File("sjablonen/Los/los.hplg"), "Los", false);
  Schrijf(tmp.File("programma/helmrod"), "nieuw");
  Schrijf(tmp.File("programma/helmrod.old"), "oud");
  {
    TFrmPersoon w;
    Configuratie.Voorkeur.SetZoekUpdatesBijStart(false);
    w.OpstartUpdates();
    EXPECT_FALSE(fs::exists(tmp.File("programma/helmrod.old")));
    EXPECT_TRUE(w.PluginThread.Gestopt());
    QApplication::processEvents();
    EXPECT_TRUE(server->Requests().empty());

    Configuratie.Voorkeur.SetZoekUpdatesBijStart(true);
    // Cleared here so that the true expected below can only come from this second run.
    ToonAutoUpdate = false;
    w.OpstartUpdates();
    ASSERT_TRUE(fixtures::PumpUntil([&] { return w.PluginThread.Gestopt(); }));
    std::vector<std::string> paden;
    for (const fixtures::RecordedRequest& r : server->Requests()) paden.push_back(r.path);
    // Sorted because the order in which the requests arrive is not part of the expectation.
    std::sort(paden.begin(), paden.end());
    EXPECT_EQ(paden, (std::vector<std::string>{"/Helmrod.txt", "/Kaart.txt"}));
    EXPECT_TRUE(ToonAutoUpdate);

    int getoond = 0;
    const auto sluit = [&getoond] {
      for (QWidget* t : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<TDlgAutoUpdate*>(t);
        if (d == nullptr || !d->isVisible()) continue;
        ++getoond;
        d->ButAnnuleer->click();
      }
    };
    // Queued before the call, so that it can fire in an event loop running inside AppIdle.
    QTimer::singleShot(0, sluit);
    w.AppIdle();
    QTimer::singleShot(0, sluit);
    w.AppIdle();
    // Runs a closer that is still pending if the second AppIdle opened nothing; it then finds no
    // visible window and the count stays 1.
    QApplication::processEvents();
    EXPECT_EQ(getoond, 1);
    EXPECT_EQ(server->Requests().size(), 2u);  // "Annuleer" fetched nothing more
  }
  PluginVensters() = oud;
  // The handler and the register are locals of this test, so the global pointers to them are
  // cleared before they go.
  SetUserInterface(nullptr);
  SetRegister(nullptr);
}

}  // namespace
