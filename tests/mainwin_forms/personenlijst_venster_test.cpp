// "Personenlijst..." of the main window: the person-list window is made
// once, refilled for the current person and shown, and its list reaches
// the main window's person through the main window's own entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/log.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/forms/frm_persoon.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

TEST(PersonenlijstVenster, MadeOnceRefilledForTheCurrentPersonAndShown) {
  Configuratie = CONFIGURATIE_REC{};
  SchrijfStandaardKolommen(Configuratie, false);
  Familie familie;
  familie.Index().SortPersonen();
  {
    TFrmPersoon w;
    FrmPersoon = &w;
    // Without a tree the command does nothing.
    w.Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
    EXPECT_EQ(FrmPersonen, nullptr);

    w.OpenStamboom = &familie.Boom();
    w.HuidigePersoon = new PersonComplete(&familie.Boom(), Familie::kPieter, true);
    w.Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
    ASSERT_NE(FrmPersonen, nullptr);
    TFrmPersonen* venster = FrmPersonen;
    EXPECT_TRUE(venster->isVisible());
    EXPECT_TRUE(venster->isWindow());
    EXPECT_EQ(venster->Frame()->GetHuidigePersoon(), Familie::kPieter);

    delete w.HuidigePersoon;
    w.HuidigePersoon = new PersonComplete(&familie.Boom(), Familie::kTom, true);
    w.Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
    EXPECT_EQ(FrmPersonen, venster);
    EXPECT_EQ(venster->Frame()->GetHuidigePersoon(), Familie::kTom);

    // Enter in the list goes to the row's person through the main window.
    QKeyEvent neer(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(venster->Frame()->GrdPersonen, &neer);
    const uint32_t rij = venster->Frame()->GetHuidigePersoon();
    ASSERT_NE(rij, Familie::kTom);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(venster->Frame()->GrdPersonen, &enter);
    ASSERT_NE(w.HuidigePersoon, nullptr);
    EXPECT_EQ(w.HuidigePersoon->persoonId, rij);
    // ... without the rebuild's refill: the window is found again after.
    EXPECT_EQ(FrmPersonen, venster);

    delete w.HuidigePersoon;
    w.HuidigePersoon = nullptr;
    w.OpenStamboom = nullptr;
    FrmPersoon = nullptr;
  }
  // The window went with the main window.
  EXPECT_EQ(FrmPersonen, nullptr);
  TcmpPersonenlijst::Hoofdvenster() = {};
}

}  // namespace
