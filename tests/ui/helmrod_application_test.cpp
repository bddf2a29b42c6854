// The event boundary of the program's application object.
#include "ui/helmrod_application.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

#include "app/exception.h"

namespace {

// A decoder's std::out_of_range and the program's own Exception, thrown by
// a slot, are shown in a message box and the event loop goes on.
TEST(HelmrodApplication, AnExceptionInASlotIsShownAndTheLoopGoesOn) {
  ASSERT_NE(qobject_cast<HelmrodApplication*>(qApp), nullptr);
  struct Case {
    std::function<void()> gooi;
    QString tekst;
  };
  const std::vector<Case> cases = {
      {[] { throw std::out_of_range("PERSOON: record te kort"); }, "PERSOON: record te kort"},
      {[] { throw Exception("Kan bestand niet openen: x"); }, "Kan bestand niet openen: x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tekst.toStdString());
    QStringList getoond;
    QTimer sluiter;
    QObject::connect(&sluiter, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        getoond << box->text();
        box->done(QMessageBox::Ok);
      }
    });
    sluiter.start(10);
    bool daarna = false;
    QTimer::singleShot(0, qApp, c.gooi);
    QTimer::singleShot(0, qApp, [&] { daarna = true; });
    QElapsedTimer klok;
    klok.start();
    while (!daarna && klok.elapsed() < 10000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(daarna);
    EXPECT_EQ(getoond, QStringList{c.tekst});
  }
}

}  // namespace
