// "Opslaan als..." on the real main window onto "C2 .hrdf" while "C2.hrdf"
// is open: the two names share one work folder, and the message says so
// and nothing else, neither another program nor a full disk; the open tree
// and its folder stay.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <filesystem>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"

namespace fs = std::filesystem;

namespace {

TEST(OpslaanAlsSpatie, ANameWithATrailingBlankSaysItSharesTheOpenTreesWorkFolder) {
  Configuratie = CONFIGURATIE_REC{};
  GeheugenRegister reg;
  SetRegister(&reg);
  NepVraagHandler vraag;
  SetUserInterface(&vraag);
  platform::InjectDiskFree(int64_t{100} * 1073741824);
  fixtures::TempDir map;
  fixtures::TempDir prog;
  fixtures::Familie familie;
  ASSERT_TRUE(familie.Boom().Save(""));
  fs::copy_file(familie.Map() / "Smit.hrdf", map.File("C2.hrdf"));
  auto venster = std::make_unique<TFrmPersoon>();
  venster->ProgrammaMap = prog.Path().string();
  venster->show();
  QApplication::processEvents();
  venster->OpenBestand(map.File("C2.hrdf"));
  ASSERT_NE(venster->OpenStamboom, nullptr);
  Stamboom* open = venster->OpenStamboom;
  ASSERT_TRUE(fixtures::BevestigNieuwePersoon(*open, "Onbewaard"));
  venster->ToonLocatieDialoog = [&](TDlgRestore& d) {
    d.stamboomPad = map.File("C2 .hrdf");
    return true;
  };
  vraag.gevraagd.clear();

  venster->Actie(QStringLiteral("MitOpslaanAls"))->trigger();
  const std::vector<std::string> gevraagd = vraag.Teksten();
  ASSERT_EQ(gevraagd.size(), 1u);
  EXPECT_EQ(gevraagd[0].find("ander programma"), std::string::npos) << gevraagd[0];
  // Only the reason: nothing was written, so no word of a full disk.
  EXPECT_EQ(gevraagd[0].rfind("De stamboom kan nu niet worden gebruikt: ", 0), 0u) << gevraagd[0];
  EXPECT_EQ(gevraagd[0].find("schijf"), std::string::npos) << gevraagd[0];
  EXPECT_NE(gevraagd[0].find(" is geopend en werkt in dezelfde tijdelijke map"), std::string::npos)
      << gevraagd[0];
  EXPECT_EQ(venster->OpenStamboom, open);
  EXPECT_TRUE(open->IsModified());
  EXPECT_TRUE(fs::is_directory(open->Werkmap()));
  EXPECT_FALSE(fs::exists(map.File("C2 .hrdf")));

  fixtures::RuimHoofdvensterOp(venster);
  platform::ClearDiskFree();
  SetUserInterface(nullptr);
  SetRegister(nullptr);
}

}  // namespace
