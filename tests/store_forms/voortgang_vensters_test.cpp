// The progress windows of long operations: while one shows, the user cannot
// close it; only the operation that opened it takes it away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <functional>
#include <memory>

#include "app/forms/frm_progressbar.h"
#include "store/forms/bestandsherstel.h"
#include "store/forms/dlg_backup.h"
#include "store/forms/dlg_close.h"
#include "store/forms/dlg_save.h"

namespace {

TEST(VoortgangVenstersTest, NoWayForTheUserToCloseThem) {
  const struct {
    const char* naam;
    const char* titel;  // the caption until the operation sets its own
    std::function<std::unique_ptr<QDialog>()> maak;
  } vensters[] = {
      {"frmProgressbar", "", [] { return std::make_unique<TfrmProgressbar>(); }},
      {"DlgBackup", "Veiligheidskopie", [] { return std::make_unique<TDlgBackup>(); }},
      {"DlgClose", "Sluiten", [] { return std::make_unique<TDlgClose>(); }},
      {"Bestandsherstel", "Bestandsherstel", [] { return std::make_unique<TBestandsherstel>(); }},
      {"DlgSave", "Opslaan", [] { return std::make_unique<TDlgSave>(); }},
  };
  for (const auto& v : vensters) {
    SCOPED_TRACE(v.naam);
    const std::unique_ptr<QDialog> venster = v.maak();
    EXPECT_EQ(venster->objectName(), v.naam);
    EXPECT_EQ(venster->windowTitle(), v.titel);
    venster->show();
    EXPECT_FALSE(venster->windowFlags() & Qt::WindowCloseButtonHint);  // no close box

    QCloseEvent sluit;  // the window manager's close, Alt+F4
    QApplication::sendEvent(venster.get(), &sluit);
    EXPECT_FALSE(sluit.isAccepted());
    EXPECT_FALSE(venster->close());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(venster.get(), &escape);
    QApplication::processEvents();
    EXPECT_TRUE(venster->isVisible());

    venster->hide();  // its operation ends it
    EXPECT_FALSE(venster->isVisible());
  }
}

}  // namespace
