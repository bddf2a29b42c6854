// "Personenlijst..." of the main window: the person-list window is made
// once, refilled for the current person and shown, and its list reaches
// the main window's person through the main window's own entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/log.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

bool WachtOp(const std::function<bool()>& klaar) {
  QElapsedTimer klok;
  klok.start();
  while (!klaar() && klok.elapsed() < 5000) QApplication::processEvents();
  return klaar();
}

// The main window on the family's tree, at Pieter.
void ToonPieter(TFrmPersoon& w, Familie& familie) {
  w.OpenStamboom = &familie.Boom();
  w.HuidigePersoon = new PersonComplete(&familie.Boom(), Familie::kPieter, true);
}

// Lets go of the tree before the main window goes; the tree is the test's.
void LaatLos(TFrmPersoon& w) {
  delete w.HuidigePersoon;
  w.HuidigePersoon = nullptr;
  w.OpenStamboom = nullptr;
  FrmPersoon = nullptr;
}

// Typed as the user types: each key pressed and released on the edit.
void Typ(QWidget* edit, const QString& tekst) {
  for (QChar c : tekst) {
    const int toets = QKeySequence(c.toUpper())[0].key();
    QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &druk);
    QKeyEvent los(QEvent::KeyRelease, toets, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &los);
  }
}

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

    ToonPieter(w, familie);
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

    LaatLos(w);
  }
  // The window went with the main window.
  EXPECT_EQ(FrmPersonen, nullptr);
  TcmpPersonenlijst::Hoofdvenster() = {};
}

// Another tree opened, a note typed, the person list asked for: the list's
// first search field takes the focus on activation, the note is saved as it
// loses it, and that save refills the list with new search fields. The old
// one was deleted in the middle of its own focus change.
TEST(PersonenlijstVenster, ANoteSavedAsTheListTakesTheFocusAfterAnotherTreeWasOpened) {
  Configuratie = CONFIGURATIE_REC{};
  SchrijfStandaardKolommen(Configuratie, false);
  GeheugenRegister registerOpslag;
  NepVraagHandler vraag;
  SetRegister(&registerOpslag);
  SetUserInterface(&vraag);
  fixtures::TempDir map;
  {
    Familie familie;
    ASSERT_TRUE(familie.Boom().Save(""));
    for (const char* naam : {"Eerste.hrdf", "Tweede.hrdf"}) {
      std::filesystem::copy_file(familie.Map() / "Smit.hrdf", map.File(naam));
    }
  }
  {
    TFrmPersoon w;
    FrmPersoon = &w;
    w.ToonModaal = [](QDialog&) { return 0; };
    w.resize(1024, 720);
    w.show();
    QApplication::processEvents();
    w.OpenBestand(map.File("Eerste.hrdf"));
    w.Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
    QApplication::processEvents();
    ASSERT_NE(FrmPersonen, nullptr);

    w.OpenBestand(map.File("Tweede.hrdf"));
    ASSERT_NE(w.OpenStamboom, nullptr);
    ASSERT_NE(w.HuidigePersoon, nullptr);
    w.activateWindow();
    QApplication::processEvents();
    auto* notitie = qobject_cast<QPlainTextEdit*>(w.DataVeld(QStringLiteral("_NOTE")));
    ASSERT_NE(notitie, nullptr);
    w.PageMain->setCurrentWidget(w.TabPersoon);
    notitie->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), notitie);
    notitie->insertPlainText(QStringLiteral("Verhuisd naar Leiden"));
    QApplication::processEvents();

    w.Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_NE(FrmPersonen, nullptr);
    EXPECT_EQ(FrmPersonen->OpenStamboom(), w.OpenStamboom);
    ASSERT_FALSE(FrmPersonen->Frame()->Zoekvelden().empty());
    QLineEdit* zoek = FrmPersonen->Frame()->Zoekvelden().front().edit;
    EXPECT_EQ(QApplication::focusWidget(), zoek);
    EXPECT_NE(w.GetVeldTekst("_NOTE").find("Verhuisd naar Leiden"), std::string::npos);

    w.FreeStamboom();
    FrmPersoon = nullptr;
  }
  EXPECT_EQ(FrmPersonen, nullptr);
  TcmpPersonenlijst::Hoofdvenster() = {};
  SetUserInterface(nullptr);
  SetRegister(nullptr);
  OpstartBezig = true;
  ProgrammaStopt = false;
}

// The list opened again still shows the last search; the text is selected
// when the search edit takes the focus, so the next name replaces it.
TEST(PersonenlijstVenster, ANameTypedWhenTheListOpensAgainReplacesTheLastSearch) {
  Configuratie = CONFIGURATIE_REC{};
  SchrijfStandaardKolommen(Configuratie, false);
  Familie familie;
  familie.Index().SortPersonen();
  {
    TFrmPersoon w;
    FrmPersoon = &w;
    ToonPieter(w, familie);
    w.resize(1024, 720);
    w.show();
    const auto achternaam = [&](uint32_t id) {
      const uint32_t tekst = familie.Boom().Personen().GetPersoon(id).persoon.surname;
      return std::string(
          familie.Boom().Pool(PoolSlot(kPoolAchternaam))->GetText(tekst).value_or(""));
    };
    for (const char* naam : {"Smit", "Bakker", "Visser"}) {
      SCOPED_TRACE(naam);
      w.activateWindow();
      ASSERT_TRUE(WachtOp([&] { return w.isActiveWindow(); }));
      w.Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
      ASSERT_NE(FrmPersonen, nullptr);
      TcmpPersonenlijst* lijst = FrmPersonen->Frame();
      ASSERT_TRUE(WachtOp([&] {
        return FrmPersonen->isActiveWindow() && !lijst->Zoekvelden().empty() &&
               QApplication::focusWidget() == lijst->Zoekvelden().front().edit;
      }));
      QLineEdit* zoek = lijst->Zoekvelden().front().edit;
      Typ(zoek, QString::fromLatin1(naam));
      EXPECT_EQ(zoek->text(), QString::fromLatin1(naam));
      ASSERT_TRUE(WachtOp([&] { return !lijst->Timer->isActive(); }));
      EXPECT_EQ(achternaam(lijst->GetHuidigePersoon()), naam);
    }
    LaatLos(w);
  }
  EXPECT_EQ(FrmPersonen, nullptr);
  TcmpPersonenlijst::Hoofdvenster() = {};
}

}  // namespace
