// Hostile templates through the report dialog and its thread, offscreen:
// the folder question reaches the user on the main thread, a No ends the
// run with nothing written, and a page written into the report output
// folder itself is never deleted by its preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "reports/engine/sjab.h"
#include "reports/forms/frm_preview.h"
#include "reports/forms/rapport.h"
#include "settings/configuratie.h"
#include "ui/open_document.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

// Pumps the main thread's event loop between checks, so work the report thread hands over to it
// can run while the test waits. It gives up after 20000 turns of at least 1 ms each, some 20
// seconds, and returns the outcome of one last check, so a timeout gives false and no hang. klaar
// is called many times and must bear repeating.
template <typename F>
bool Wacht(F klaar) {
  for (int i = 0; i < 20000 && !klaar(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return klaar();
}

std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts the program's global hooks and settings on test doubles for one test and takes them off
// again. The member order counts: bewaard_ copies Configuratie before the constructor body changes
// it. The destructor body runs before the members go, so the hooks are cleared while vragen_ and
// register_ still exist.
class RapportZandbakDialoogTest : public ::testing::Test {
 protected:
  RapportZandbakDialoogTest() : bewaard_(Configuratie) {
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.File("Rapportuitvoer"));
    SetUserInterface(&vragen_);
    SetRegister(&register_);
    SetDocumentOpener([](const QUrl&) { return true; });
    fs::create_directories(map_.File("sjablonen"));
    fs::create_directories(map_.File("thuis"));
    sjabloon_ = map_.File("sjablonen/web.hsj");
  }
  ~RapportZandbakDialoogTest() override {
    // The previews are gathered first because deleting one changes the list of top-level widgets.
    // If one takes another with it, that QPointer turns null and the delete does nothing.
    std::vector<QPointer<TFrmPreview>> previews;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* p = qobject_cast<TFrmPreview*>(w)) previews.emplace_back(p);
    }
    for (auto& p : previews) delete p.data();
    SetDocumentOpener(nullptr);
    SetRegister(nullptr);
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }

  // Runs the template to its end; the dialog's run parameters afterwards.
  int Draai(const std::string& tekst) {
    // The unnamed stream closes at the end of this statement, so the whole template is on disk
    // before the dialog gets its path.
    std::ofstream(sjabloon_, std::ios::binary) << tekst;
    auto dlg = std::make_unique<TRapport>(nullptr, 15, "", nullptr);
    EXPECT_TRUE(dlg->Voorbereid(PERSOON_REC{}, false, false, sjabloon_));
    dlg->show();
    EXPECT_TRUE(Wacht([&] {
      const int s = dlg->Resultaten().status;
      return s != kRapportVoorbereid && s != kRapportBezig && s != kRapportGestart;
    }));
    // The status can reach its end value while the thread is still finishing, and the dialog is
    // destroyed on return, so the thread's end is awaited as well.
    EXPECT_TRUE(Wacht([&] { return dlg->Thread() == nullptr || dlg->Thread()->Finished(); }));
    return dlg->Resultaten().status;
  }

  CONFIGURATIE_REC bewaard_;
  fixtures::TempDir map_;
  QtDispatcher dispatcher_;
  NepVraagHandler vragen_;
  GeheugenRegister register_;
  std::string sjabloon_;
};

TEST_F(RapportZandbakDialoogTest, AFolderOutsideIsAskedAndANoWritesNothing) {
  const std::string thuis = map_.File("thuis");
  vragen_.standaard.modal_result = 2;  // Nee
  const int status =
      Draai("_METAPATH(\"" + thuis + "\",\"g\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND\n");
  EXPECT_EQ(status, kRapportAfgebroken);
  // An ASSERT, because the next check indexes the first question.
  ASSERT_FALSE(vragen_.gevraagd.empty());
  EXPECT_EQ(vragen_.gevraagd[0].tekst,
            "Het sjabloon web.hsj wil schrijven in de map " + thuis + ". Toestaan?");
  EXPECT_TRUE(fs::is_empty(thuis));
}

TEST_F(RapportZandbakDialoogTest, TemplatesAndLinksInTheTemplateFolderStayUntouched) {
  // The link sits inside the template folder but leads to its sibling thuis, so a copy that
  // followed it would leave g.css there and the folder would no longer be empty.
  fs::create_symlink(map_.File("thuis"), map_.File("sjablonen/naar_thuis"));
  const std::string voor = "_FILENAME(\"g.css\")_WRITBEGI\nx\n_WRITEND\n";
  EXPECT_EQ(Draai(voor + "_FILECOPYBACK(\"naar_thuis\\\\g.css\",\"g.css\")\n"), kRapportFouten);
  EXPECT_TRUE(fs::is_empty(map_.File("thuis")));
  const std::string hsj =
      "_FILENAME(\"g.hsj\")_WRITBEGI\nx\n_WRITEND\n"
      "_FILECOPYBACK(\"web.hsj\",\"g.hsj\")\n";
  // The copy aims at web.hsj, the very template being run. Had it gone through, the file would
  // hold "x\n" in place of its own text.
  EXPECT_EQ(Draai(hsj), kRapportFouten);
  EXPECT_EQ(Lees(sjabloon_), hsj);
}

TEST_F(RapportZandbakDialoogTest, APageInTheReportOutputFolderItselfIsNotDeletedByItsPreview) {
  EXPECT_EQ(Draai("_METAWINDOW\n_FILEMODE(\"html\",\"overwrite\")_FILENAME(\"index.html\")"
                  "_WRITBEGI\n<p>x</p>\n_WRITEND\n"),
            kRapportKlaar);
  const std::string pagina = map_.File("Rapportuitvoer/index.html");
  EXPECT_EQ(Lees(pagina), "<p>x</p>\n");
  std::vector<QPointer<TFrmPreview>> previews;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* p = qobject_cast<TFrmPreview*>(w)) previews.emplace_back(p);
  }
  ASSERT_FALSE(previews.empty());
  // Closing one preview may destroy another from the list, hence the null check on each turn.
  for (auto& p : previews) {
    if (!p) continue;
    // The preview shows the report output folder itself, which the program
    // did not make for it.
    EXPECT_EQ(fs::weakly_canonical(p->Map()), fs::weakly_canonical(map_.File("Rapportuitvoer")));
    p->close();
  }
  // A QPointer turns null once its preview is destroyed, so this lets any cleanup at destruction
  // happen before the page is read again.
  Wacht([&] {
    for (auto& p : previews)
      if (p) return false;
    return true;
  });
  QApplication::processEvents();
  EXPECT_EQ(Lees(pagina), "<p>x</p>\n");
}

}  // namespace
