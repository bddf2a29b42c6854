// A report run beside the main window: the report thread reads persons and
// their names while the main thread repaints the window's grids and pumps
// the run's log and progress. Built with -fsanitize=thread this shows that
// the two share no file position, scratch buffer or sort state; without it,
// that the run and the repaints both finish with the expected output.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "describe/online_match_status.h"
#include "fixtures/familie_venster.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "reports/engine/sjab.h"
#include "reports/forms/rapport.h"
#include "ui/html_grid.h"
#include "ui/qt_dispatcher.h"

namespace {

class RapportNaastVensterTest : public fixtures::FamilieVensterTest {};

TEST_F(RapportNaastVensterTest, TheRunReadsTheTreeWhileTheWindowRepaints) {
  QtDispatcher dispatcher;
  fixtures::TempDir map;
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, map.File("uit"));
  OpenVenster();
  Stamboom& boom = familie_.Boom();
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < boom.Personen().Zichtbaar().size(); ++i)
    ids.push_back(boom.Personen().Zichtbaar()[i]->id);
  ASSERT_FALSE(ids.empty());

  const std::string sjabloon = map.File("namen.hsj");
  std::ofstream(sjabloon) << "Namen\n_NAME";
  TRapport dlg(nullptr, 15, "", &boom);
  ASSERT_TRUE(dlg.Voorbereid(boom.Personen().GetPersoon(Huidig()), false, true, sjabloon));
  std::atomic<int> gelezen{0};
  dlg.Thread()->ZetVoorbereiding([&](Sjab& s) {
    s.ZetTagHandler(Tag("_NAME"), [&](Sjab& sj, TagAanroep&) {
      for (int ronde = 0; ronde < 200; ++ronde) {
        for (uint32_t id : ids) {
          const PERSOON_REC p = boom.Personen().GetPersoon(id);
          const std::string naam = boom.GetNaamTekst(p, 0, false);
          if (!naam.empty()) ++gelezen;
          if (ronde == 0) sj.gebruiker().Log(naam + "\n");
        }
        sj.gebruiker().StepProgress();
      }
      return -1;
    });
  });
  dlg.show();
  EXPECT_TRUE(BewerkingBezig);  // no online matching writes meanwhile
  HtmlGrid* grids[] = {W().GrdLevensloop, W().GrdVerwanten};
  while (dlg.Afbreken->text() != QStringLiteral("OK")) {
    for (HtmlGrid* g : grids) {
      if (g != nullptr) g->viewport()->repaint();
    }
    W().repaint();
    QApplication::processEvents();
  }
  EXPECT_FALSE(BewerkingBezig);
  EXPECT_EQ(dlg.Resultaten().status, kRapportKlaar);
  EXPECT_EQ(gelezen.load(), 200 * static_cast<int>(ids.size()));
  EXPECT_TRUE(dlg.Log->toPlainText().startsWith("Namen"));
}

}  // namespace
