// A typed text with letters the tree cannot hold, the letters question
// answered "Nee" in the program's own dialog, offscreen: the dialog takes
// the focus and the front as it opens, so the field is left and the window
// deactivated while it asks. Whatever command asked, the refused text is
// not stored: the field keeps it, marked, with the focus, and the command
// stops and says so. Keys typed elsewhere after that meet no question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/dlg_question.h"
#include "app/registry.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/letters_antwoorder.h"
#include "fixtures/personenlijst_haken.h"
#include "fixtures/sneltoets.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "startup/qt_user_interface.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;
using fixtures::LettersAntwoorder;
using fixtures::Toets;

// "Ł": the letter Windows-1252 lacks.
const QString kL = QString(QChar(0x0141));

void Muis(QWidget* w, QEvent::Type soort, QPoint plek, Qt::MouseButtons knoppen) {
  QMouseEvent e(soort, QPointF(plek), w->mapToGlobal(QPointF(plek)), Qt::LeftButton, knoppen,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Klik(QWidget* w, QPoint plek) {
  Muis(w, QEvent::MouseButtonPress, plek, Qt::LeftButton);
  Muis(w, QEvent::MouseButtonRelease, plek, Qt::NoButton);
}

class GeweigerdeTekst : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    // Jan, then his son Pieter: Back goes to Jan; Pieter's children are Tom
    // and Lisa.
    W().GotoPersoon(Familie::kJan, true);
    W().GotoPersoon(Familie::kPieter, true);
    // An earlier change waits to be saved.
    ASSERT_FALSE(
        PersonComplete(W().OpenStamboom, Familie::kJan, true).SetTekst("_CODE", "J1").Geweigerd());
    W().UpdateMenus();
    ASSERT_TRUE(W().OpenStamboom->IsModified());
    fixtures::Activeer(W());
  }
  void TearDown() override {
    delete FrmPersonen;
    FrmPersonen = nullptr;
    FamilieBestandTest::TearDown();
  }
  // The field back as the tree holds it, left without a change.
  void Herstel(QWidget* veld, const char* tag) {
    const QString opgeslagen = Cp1252ToQString(Opgeslagen(tag));
    fixtures::Focus(veld);
    if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) m->setPlainText(opgeslagen);
    if (auto* e = qobject_cast<QLineEdit*>(veld)) e->setText(opgeslagen);
    fixtures::Focus(W().DataVeld(QStringLiteral("_CODE")));
  }
  fixtures::PersonenlijstHaken lijstHaken_;
};

TEST_F(GeweigerdeTekst, NeeOnEveryCommandRouteStoresNothingAndTheCommandStops) {
  // The person list window is open beside the main window.
  W().Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
  ASSERT_NE(FrmPersonen, nullptr);
  fixtures::Activeer(*FrmPersonen);
  fixtures::Activeer(W());

  struct Route {
    const char* naam;
    std::function<void(QWidget* veld)> doe;
  };
  const Route routes[] = {
      {"Ctrl+S", [](QWidget* veld) { Toets(veld, Qt::Key_S, Qt::ControlModifier); }},
      {"Ctrl+F", [](QWidget* veld) { Toets(veld, Qt::Key_F, Qt::ControlModifier); }},
      {"Alt+F2", [](QWidget* veld) { Toets(veld, Qt::Key_F2, Qt::AltModifier); }},
      {"the toolbar's Back",
       [this](QWidget*) {
         auto* terug = W().findChild<QToolButton*>(QStringLiteral("ButPrev"));
         ASSERT_NE(terug, nullptr);
         ASSERT_TRUE(terug->isEnabled());
         Klik(terug, terug->rect().center());
       }},
      {"a pick in the person list",
       [](QWidget*) {
         fixtures::Activeer(*FrmPersonen);
         HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
         lijst->setFocus(Qt::MouseFocusReason);
         Toets(lijst, Qt::Key_Down);
         Toets(lijst, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
       }},
      {"a double click on a child",
       [this](QWidget*) {
         HtmlGrid* kinderen = W().GrdKind;
         QWidget* vlak = kinderen->viewport();
         const QPoint plek = kinderen->visualRect(kinderen->model()->index(0, 0)).center();
         Klik(vlak, plek);
         Muis(vlak, QEvent::MouseButtonDblClick, plek, Qt::LeftButton);
         Muis(vlak, QEvent::MouseButtonRelease, plek, Qt::NoButton);
       }},
      {"Ctrl+Q", [](QWidget* veld) { Toets(veld, Qt::Key_Q, Qt::ControlModifier); }},
  };
  struct Veld {
    const char* tag;
    QString getypt;
  };
  const Veld velden[] = {{"_NOTE", kL + QStringLiteral("ask is een stad")},
                         {"_BIRTPLAC", kL + QString::fromUtf8("\xC3\xB3"
                                                              "d\xC5\xBA")},
                         {"_NAMENICK", kL + QStringLiteral("ucja")}};
  const QString gestopt =
      Tr("Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen");
  for (const Veld& v : velden) {
    const std::string voor = Opgeslagen(v.tag);
    for (const Route& r : routes) {
      SCOPED_TRACE(std::string(v.tag) + ", " + r.naam);
      W().PageMain->setCurrentIndex(0);
      if (std::string(v.tag) == "_BIRTPLAC") W().PageMain->setCurrentIndex(1);
      QWidget* veld = TypInVeld(v.tag, v.getypt);
      ASSERT_NE(veld, nullptr);
      const QColor gewoon = veld->palette().color(QPalette::Text);
      W().statusBar()->clearMessage();
      const std::deque<uint32_t> historie = W().HistorieTerug;
      LettersAntwoorder antwoorder;
      antwoorder.kijk = [&] { return Opgeslagen(v.tag); };
      r.doe(veld);
      QApplication::processEvents();
      QApplication::processEvents();

      // One question, the letters question; nothing stored, not even while
      // it was open.
      ASSERT_EQ(antwoorder.vragen.size(), 1u);
      EXPECT_EQ(antwoorder.opgeslagenBijVraag, std::vector<std::string>{voor});
      ASSERT_NE(W().OpenStamboom, nullptr);
      EXPECT_EQ(Opgeslagen(v.tag), voor);
      // The command stopped, and says so: not saved, the same person, the
      // program open.
      EXPECT_TRUE(W().OpenStamboom->IsModified());
      EXPECT_EQ(Huidig(), Familie::kPieter);
      EXPECT_EQ(W().HistorieTerug, historie);
      EXPECT_TRUE(W().isVisible());
      EXPECT_FALSE(ProgrammaStopt);
      EXPECT_EQ(W().statusBar()->currentMessage().toStdString(), gestopt.toStdString());
      // The field holds what was typed, marked, with the focus.
      EXPECT_EQ(fixtures::VeldTekst(veld).toStdString(), v.getypt.toStdString());
      EXPECT_NE(veld->palette().color(QPalette::Text), gewoon);
      EXPECT_EQ(QApplication::focusWidget(), veld);

      Herstel(veld, v.tag);
      EXPECT_EQ(veld->palette().color(QPalette::Text), gewoon);
      fixtures::Activeer(W());
    }
  }
  EXPECT_TRUE(W().OpenStamboom->IsModified());
}

// After "Nee" the user clicks into the note and types: leaving the refused
// field again asks nothing, so no typed key answers a question; the note
// takes the keys, the refused field keeps its text unstored until it is
// mended, and then stores as usual.
TEST_F(GeweigerdeTekst, KeysTypedAfterNeeMeetNoQuestion) {
  W().PageMain->setCurrentIndex(1);
  QWidget* plaats = TypInVeld("_BIRTPLAC", kL + QStringLiteral("odz"));
  ASSERT_NE(plaats, nullptr);
  const std::string voor = Opgeslagen("_BIRTPLAC");
  QWidget* notitie = W().DataVeld(QStringLiteral("_NOTE"));
  ASSERT_NE(notitie, nullptr);
  {
    // The first question is answered "Nee"; a later one meets the user's
    // next key, as it would land.
    LettersAntwoorder antwoorder([](TdlgQuestion* d, size_t n) {
      if (n == 0) {
        d->butNo->click();
        return;
      }
      Toets(QApplication::focusWidget(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    });
    W().DataVeld(QStringLiteral("_CODE"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(antwoorder.letterVragen, 1u);
    ASSERT_EQ(QApplication::focusWidget(), plaats);
    // Into the note at once, typing.
    notitie->setFocus(Qt::MouseFocusReason);
    fixtures::Typ(notitie, QStringLiteral(" x"));
    QApplication::processEvents();
    EXPECT_EQ(antwoorder.letterVragen, 1u);
    EXPECT_EQ(fixtures::VeldTekst(notitie), QStringLiteral(" x"));
    EXPECT_EQ(fixtures::VeldTekst(plaats), kL + QStringLiteral("odz"));
    EXPECT_EQ(Opgeslagen("_BIRTPLAC"), voor);
    // The note is stored as it is left; the refused field keeps its text.
    fixtures::Focus(W().DataVeld(QStringLiteral("_CODE")));
    EXPECT_EQ(Opgeslagen("_NOTE"), "x");
    EXPECT_EQ(fixtures::VeldTekst(plaats), kL + QStringLiteral("odz"));
    EXPECT_EQ(antwoorder.letterVragen, 1u);
  }
  // Mended, it stores without a question.
  fixtures::Focus(plaats);
  qobject_cast<QLineEdit*>(plaats)->setText(QStringLiteral("Lodz"));
  fixtures::Focus(W().DataVeld(QStringLiteral("_CODE")));
  EXPECT_EQ(Opgeslagen("_BIRTPLAC"), "Lodz");
}

// The question shows the letters themselves.
TEST_F(GeweigerdeTekst, TheQuestionShowsTheLetter) {
  QWidget* veld = TypInVeld("_NAMENICK", kL + QStringLiteral("ucja"));
  ASSERT_NE(veld, nullptr);
  LettersAntwoorder antwoorder;
  W().DataVeld(QStringLiteral("_CODE"))->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(antwoorder.vragen.size(), 1u);
  EXPECT_EQ(antwoorder.vragen[0].toStdString(),
            "Niet elk teken komt voor in de tekenset van de stamboom (\xC5\x81 wordt L). "
            "Opgeslagen wordt 'Lucja'. Deze tekst opslaan?");
}

}  // namespace
