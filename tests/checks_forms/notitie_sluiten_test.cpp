// A note the user kept out of the tree at the letters question ("Nee") is
// not lost by any way its window closes: the close asks again, "Nee" keeps
// the window on the screen and on the window list with the typed text, and
// the tree's close stays stopped afterwards, with the tree file untouched.
// While a question is open the note shows what the user typed. Between the
// real main window, the window list and the notes window, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWindow>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/forms/frm_vensters.h"
#include "app/vensters.h"
#include "checks/forms/notitie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/geweigerde_notitie.h"
#include "fixtures/letters_antwoorder.h"
#include "fixtures/sneltoets.h"
#include "fixtures/venster_sluiten.h"
#include "model/stamboom.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

// "Ł" is not in Windows-1252.
const QString kLask = QString::fromUtf8(
    "Graf in \xC5\x81"
    "ask");
const QColor kRood(0xB0, 0x00, 0x00);

// Runs the events until klaar holds; bounded, so that a fault fails the test.
bool WachtTot(const std::function<bool()>& klaar) {
  QElapsedTimer klok;
  klok.start();
  while (!klaar()) {
    if (klok.elapsed() > 10000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

std::string Bytes(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mouse button pressed and let go at a point of a widget, through its
// window as the window system delivers it.
void Klik(QWidget* doel, const QPoint& plek, Qt::MouseButton knop) {
  QWidget* venster = doel->window();
  const QPointF inVenster(doel->mapTo(venster, plek));
  const QPointF scherm(venster->mapToGlobal(inVenster));
  QMouseEvent druk(QEvent::MouseButtonPress, inVenster, scherm, knop, knop, Qt::NoModifier);
  QGuiApplication::sendEvent(venster->windowHandle(), &druk);
  QMouseEvent los(QEvent::MouseButtonRelease, inVenster, scherm, knop, Qt::NoButton,
                  Qt::NoModifier);
  QGuiApplication::sendEvent(venster->windowHandle(), &los);
}

class NotitieSluiten : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FrmVensters = &vensters_;
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    vensters_.AddVenster(&W(), kVensterHoofd);
    // What the note shows while the letters question is open.
    antwoorder_.kijk = [] { return Notitie->Memo1->toPlainText().toStdString(); };
  }
  void TearDown() override {
    delete Notitie;
    Notitie = nullptr;
    FamilieBestandTest::TearDown();
    FrmVensters = nullptr;
  }

  // "Venster sluiten" from the window list's popup on the notes window's row.
  void SluitInVensterlijst() {
    vensters_.ShowList();
    ASSERT_TRUE(WachtTot([&] { return vensters_.isVisible(); }));
    const int rij = vensters_.Register().IndexVan(Notitie);
    ASSERT_GT(rij, 0);
    HtmlGrid* grid = vensters_.GrdVenster;
    Klik(grid->viewport(), grid->CellRect(0, rij).center(), Qt::RightButton);
    QMenu* menu = vensters_.PopupMenu1;
    ASSERT_TRUE(WachtTot([&] { return menu->isVisible(); }));
    ASSERT_EQ(vensters_.VensterOp(grid->CurrentRow()), Notitie);
    ASSERT_TRUE(vensters_.Venstersluiten1->isEnabled());
    Klik(menu, menu->actionGeometry(vensters_.Venstersluiten1).center(), Qt::LeftButton);
  }

  // The tree's close stopped at the note: the tree open and its file as it
  // was, the notes window on the screen and on the list, saying why, with the
  // text as typed, marked and unstored.
  void TreeKeptWithTheNote(const Stamboom* boom, const std::string& boomBytes) {
    ASSERT_EQ(W().OpenStamboom, boom) << "the tree went";
    EXPECT_EQ(Bytes(Boom()), boomBytes);
    EXPECT_TRUE(Notitie->isVisible());
    EXPECT_GE(vensters_.Register().IndexVan(Notitie), 0);
    EXPECT_EQ(
        Notitie->statusBar()->currentMessage().toStdString(),
        Tr("Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen").toStdString());
    EXPECT_EQ(Notitie->Memo1->toPlainText().toStdString(), notitie_.getypt.toStdString());
    EXPECT_EQ(Notitie->Memo1->palette().color(QPalette::Text).name().toStdString(),
              kRood.name().toStdString());
    EXPECT_EQ(fixtures::NotitieOpgeslagen(W()), notitie_.voor);
  }

  TFrmVensters vensters_;
  fixtures::LettersAntwoorder antwoorder_;
  fixtures::GeweigerdeNotitie notitie_;
};

TEST_F(NotitieSluiten, EveryWayTheWindowClosesKeepsTheRefusedNoteAndTheTreeOpen) {
  struct Sluiting {
    const char* naam;
    std::function<void()> doe;
    bool vraagt = true;  // a close: asked once more, "Nee" keeps the window
  };
  const Sluiting kSluitingen[] = {
      {"Venster sluiten in de vensterlijst", [this] { SluitInVensterlijst(); }},
      {"sluitknop of Alt+F4", [] { fixtures::SluitDoorVensterbeheer(*Notitie); }},
      {"Escape",
       [] {
         fixtures::Activeer(*Notitie);
         fixtures::Toets(Notitie->Memo1, Qt::Key_Escape);
       }},
      {"door het programma", [] { Notitie->close(); }},
      {"alle vensters, bij het sluiten van de stamboom", [this] { vensters_.CloseAll(); }},
      // No close, no question: the window just goes from the screen.
      {"verborgen door het programma", [] { Notitie->hide(); }, false},
  };
  const std::string boomBytes = Bytes(Boom());
  for (const Sluiting& s : kSluitingen) {
    SCOPED_TRACE(s.naam);
    fixtures::WeigerNotitie(W(), antwoorder_, kLask, notitie_);
    if (HasFatalFailure()) return;
    const Stamboom* boom = W().OpenStamboom;

    const size_t vragen = antwoorder_.vragen.size();
    s.doe();
    QApplication::processEvents();
    EXPECT_EQ(antwoorder_.vragen.size() - vragen, s.vraagt ? 1u : 0u);
    if (s.vraagt) {
      EXPECT_TRUE(Notitie->isVisible());
      EXPECT_GE(vensters_.Register().IndexVan(Notitie), 0);
    }

    // The tree's close from the main window, Ctrl+Q, stops at the note and
    // asks nothing.
    Notitie->statusBar()->clearMessage();
    fixtures::Activeer(W());
    QWidget* focus = QApplication::focusWidget();
    fixtures::Toets(focus != nullptr ? focus : &W(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(antwoorder_.vragen.size() - vragen, s.vraagt ? 1u : 0u);
    TreeKeptWithTheNote(boom, boomBytes);
  }
  // Each question was asked over the text as the user typed it.
  ASSERT_FALSE(antwoorder_.opgeslagenBijVraag.empty());
  for (const std::string& getoond : antwoorder_.opgeslagenBijVraag) {
    EXPECT_EQ(getoond, notitie_.getypt.toStdString());
  }
}

// A close that stops at the refused note while the main window has the
// front brings the notes window in front of it, with the keys in the note:
// the user sees the text that was kept for them, also when the window list
// asked and the question came over the main window.
TEST_F(NotitieSluiten, AfterNeeTheNotesWindowIsInFrontWithTheKeysInTheNote) {
  struct Ingang {
    const char* naam;
    std::function<void()> doe;
  };
  const Ingang kIngangen[] = {
      {"Venster sluiten in de vensterlijst", [this] { SluitInVensterlijst(); }},
      {"Ctrl+Q in het hoofdvenster",
       [this] {
         QWidget* focus = QApplication::focusWidget();
         fixtures::Toets(focus != nullptr ? focus : &W(), Qt::Key_Q, Qt::ControlModifier);
       }},
      {"sluitknop van het hoofdvenster", [this] { fixtures::SluitDoorVensterbeheer(W()); }},
  };
  const auto naamActief = [] {
    const QWidget* actief = QApplication::activeWindow();
    return actief != nullptr ? actief->objectName().toStdString() : std::string("(geen)");
  };
  for (const Ingang& ingang : kIngangen) {
    SCOPED_TRACE(ingang.naam);
    fixtures::WeigerNotitie(W(), antwoorder_, kLask, notitie_);
    if (HasFatalFailure()) return;
    fixtures::Activeer(W());
    if (HasFatalFailure()) return;

    ingang.doe();
    EXPECT_TRUE(WachtTot([] { return QApplication::activeWindow() == Notitie; }))
        << "actief: " << naamActief();
    // What the close left to run (the return of the window a dialog came
    // over) does not take the front back.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), Notitie) << "actief: " << naamActief();
    EXPECT_TRUE(Notitie->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Notitie->Memo1);
    EXPECT_EQ(Notitie->Memo1->toPlainText().toStdString(), notitie_.getypt.toStdString());
  }
}

// The tree's close reached while the notes window still has the front, the
// letters not asked about yet (the main window's menu, or its close button
// clicked straight from the note): the note is asked about before anything
// else, and "Nee" stops the close there.
TEST_F(NotitieSluiten, TheTreesCloseAsksAboutAnUnansweredNoteFirst) {
  const std::string boomBytes = Bytes(Boom());
  fixtures::TypInNotitie(W(), kLask, notitie_);
  ASSERT_TRUE(Notitie->isActiveWindow());
  const Stamboom* boom = W().OpenStamboom;
  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  QApplication::processEvents();
  ASSERT_EQ(antwoorder_.vragen.size(), 1u);
  EXPECT_TRUE(antwoorder_.vragen[0].startsWith(QStringLiteral("Niet elk teken")));
  TreeKeptWithTheNote(boom, boomBytes);
}

}  // namespace
