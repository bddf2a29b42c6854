// The file-location dialog's results, however it is closed.
#include "model/forms/bestand_niet_in_voorkeur.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

TEST(BestandNietInVoorkeurTest, EachWayOutGivesItsResult) {
  TBestandNietInVoorkeur dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Bestand niet in voorkeurslocatie"));
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  const struct {
    std::function<void()> actie;
    int resultaat;
  } gevallen[] = {
      {[&] { dlg.ButKopie->click(); }, 1},
      {[&] { dlg.ButVerplaats->click(); }, 4},
      {[&] { dlg.ButAnnuleer->click(); }, 2},
      {[&] { dlg.close(); }, 2},  // the system's close command
      {[&] {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&dlg, &esc);
       },
       2},
  };
  for (const auto& g : gevallen) {
    // exec blocks in its own event loop, so the action is queued first and runs once the dialog is
    // open. The same dialog serves all the cases, so the results 1 and 4 of the first rounds must
    // not linger when cancel, close and Escape have to give 2.
    QTimer::singleShot(0, &dlg, g.actie);
    EXPECT_EQ(dlg.exec(), g.resultaat);
  }
}

}  // namespace
