// Replacing the whole text of a field of the main window that was just
// filled (nothing to undo yet): select all with the keys, then a letter,
// Ctrl+V, Shift+Insert, Delete, or the menu's paste or cut. The key returns,
// the field holds the new text, the edit menu follows it and leaving the
// field stores it. On a grid the same leave the menu alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_venster.h"
#include "fixtures/sneltoets.h"
#include "mainwin/edit_menu.h"
#include "mainwin/forms/frm_persoon.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

// A main thread stuck in a key press cannot report through the test
// library: the run ends with a failure instead of hanging.
class Waakhond {
 public:
  explicit Waakhond(std::string wat)
      : wat_(std::move(wat)), draad_([this] {
          std::unique_lock<std::mutex> slot(mutex_);
          if (!klaar_cv_.wait_for(slot, std::chrono::seconds(60), [this] { return klaar_; })) {
            std::fprintf(stderr, "FAILED: %s did not return within a minute\n", wat_.c_str());
            std::fflush(stderr);
            std::_Exit(1);
          }
        }) {}
  ~Waakhond() {
    {
      const std::lock_guard<std::mutex> slot(mutex_);
      klaar_ = true;
    }
    klaar_cv_.notify_one();
    draad_.join();
  }

 private:
  std::string wat_;
  std::mutex mutex_;
  std::condition_variable klaar_cv_;
  bool klaar_ = false;
  std::thread draad_;
};

// A key pressed and released as the keyboard does it: the window's
// shortcuts first, then the widget.
void Toets(QWidget* doel, int key, Qt::KeyboardModifiers mods, const QString& tekst,
           const std::string& wat) {
  const Waakhond waak(wat);
  if (qt_sendShortcutOverrideEvent(doel, 0, key, mods, tekst)) return;
  QKeyEvent druk(QEvent::KeyPress, key, mods, tekst);
  QApplication::sendEvent(doel, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, mods, tekst);
  QApplication::sendEvent(doel, &los);
}

// A left click at a point of the widget.
void Klik(QWidget* doel, const QPoint& plek) {
  const QPointF p(plek);
  const QPointF scherm(doel->mapToGlobal(plek));
  QMouseEvent druk(QEvent::MouseButtonPress, p, scherm, Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(doel, &druk);
  QMouseEvent los(QEvent::MouseButtonRelease, p, scherm, Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
  QApplication::sendEvent(doel, &los);
}

// The ways to replace or remove a selection: keys, and the menu's commands.
enum class Invoer { Letter, CtrlV, ShiftInsert, Delete, MenuPlakken, MenuKnippen };

struct Manier {
  Invoer invoer;
  const char* naam;
  const char* resultaat;
  // Undo, cut, copy, paste, delete, select all.
  const char* menu;
};

const Manier kManieren[] = {
    {Invoer::Letter, "letter", "x", "100101"},
    {Invoer::CtrlV, "Ctrl+V", "klad", "100101"},
    {Invoer::ShiftInsert, "Shift+Insert", "klad", "100101"},
    {Invoer::Delete, "Delete", "", "100100"},
    {Invoer::MenuPlakken, "Plakken", "klad", "100101"},
    {Invoer::MenuKnippen, "Knippen", "", "100100"},
};

struct Veld {
  const char* tag;
  const char* tekst;  // as stored, Windows-1252
};

const Veld kVelden[] = {
    {"_NOTE", "Geboren\tthuis\nna de oorlog: \x80 5 en \xE9\xE9n \x93pak\x94"},
    {"_PERMNOTE", "toestemming\tgegeven\nmondeling"},
    {"_BIRTNOTE", "thuis"},
    {"_NAMENICK", "Piet\xEB"},
    {"_BIRTPLAC", "Utrecht"},
};

class EditVeldenTest : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.NotitieZichtbaar = 1;  // the notes of the pages too
    OpenVenster();
    W().activateWindow();
    QElapsedTimer klok;
    klok.start();
    while (!W().isActiveWindow() && klok.elapsed() < 5000) QApplication::processEvents();
    ASSERT_TRUE(W().isActiveWindow());
    QGuiApplication::clipboard()->setText(QStringLiteral("klad"));
    QApplication::processEvents();
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    FamilieVensterTest::TearDown();
    Configuratie = CONFIGURATIE_REC{};
  }

  // Shows the page of the field and gives it the focus as a click would.
  void Focus(QWidget* veld) {
    for (int i = 0; i < W().PageMain->count(); ++i) {
      if (W().PageMain->widget(i)->isAncestorOf(veld)) W().PageMain->setCurrentIndex(i);
    }
    veld->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), veld) << veld->objectName().toStdString();
  }
  // Select all, then the way of replacing it.
  void Vervang(QWidget* veld, Invoer invoer, const std::string& wat) {
    Toets(veld, Qt::Key_A, Qt::ControlModifier, {}, wat + ": Ctrl+A");
    switch (invoer) {
      case Invoer::Letter:
        Toets(veld, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), wat);
        break;
      case Invoer::CtrlV:
        Toets(veld, Qt::Key_V, Qt::ControlModifier, {}, wat);
        break;
      case Invoer::ShiftInsert:
        Toets(veld, Qt::Key_Insert, Qt::ShiftModifier, {}, wat);
        break;
      case Invoer::Delete:
        Toets(veld, Qt::Key_Delete, Qt::NoModifier, {}, wat);
        break;
      case Invoer::MenuPlakken:
      case Invoer::MenuKnippen: {
        QAction* a = W().Actie(QString::fromLatin1(
            kEditActies[invoer == Invoer::MenuPlakken ? kEditPlak : kEditKnip]));
        ASSERT_NE(a, nullptr);
        const Waakhond waak(wat);
        a->trigger();
        break;
      }
    }
  }
  // The six enabled states in menu order, as "101010".
  std::string Menu() {
    std::string s;
    for (std::string_view naam : kEditActies) {
      QAction* a = W().Actie(QString::fromLatin1(naam));
      s += a != nullptr && a->isEnabled() ? '1' : '0';
    }
    return s;
  }
  void ZetMenu(const std::string& patroon) {
    for (size_t i = 0; i < kEditActies.size(); ++i) {
      if (QAction* a = W().Actie(QString::fromLatin1(kEditActies[i]))) {
        a->setEnabled(patroon[i] == '1');
      }
    }
  }
  static QString Tekst(QWidget* veld) {
    if (auto* e = qobject_cast<QLineEdit*>(veld)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) return m->toPlainText();
    return {};
  }
  std::string Opgeslagen(const char* tag) {
    return PersonComplete(&familie_.Boom(), Familie::kPieter, true).AccessTekst(false, tag, "");
  }
};

// Order of the menu letters: undo, cut, copy, paste, delete, select all.
TEST_F(EditVeldenTest, ReplacingAllTextOfAFreshlyFilledFieldTakesTheKeysAndIsStored) {
  QWidget* code = W().DataVeld(QStringLiteral("_CODE"));
  ASSERT_NE(code, nullptr);
  for (const Veld& v : kVelden) {
    QWidget* veld = W().DataVeld(QString::fromLatin1(v.tag));
    ASSERT_NE(veld, nullptr) << v.tag;
    for (const Manier& m : kManieren) {
      const std::string wat = std::string(v.tag) + " " + m.naam;
      SCOPED_TRACE(wat);
      // Filled from the stored person, as a rebuild does: nothing to undo.
      Focus(code);
      ASSERT_FALSE(PersonComplete(&familie_.Boom(), Familie::kPieter, true)
                       .SetTekst(v.tag, v.tekst)
                       .Geweigerd());
      W().RefreshPersoon(false, false);
      ASSERT_EQ(Tekst(veld), Cp1252ToQString(v.tekst));

      QGuiApplication::clipboard()->setText(QStringLiteral("klad"));
      Focus(veld);
      Vervang(veld, m.invoer, wat);
      EXPECT_EQ(Tekst(veld), QString::fromLatin1(m.resultaat));
      EXPECT_EQ(Menu(), m.menu) << "at once";
      QApplication::processEvents();
      EXPECT_EQ(Menu(), m.menu) << "after the queued events";
      if (m.invoer == Invoer::MenuKnippen) {
        EXPECT_EQ(QGuiApplication::clipboard()->text(), Cp1252ToQString(v.tekst));
      }

      Focus(code);
      EXPECT_EQ(Opgeslagen(v.tag), m.resultaat);
    }
  }

  // A grid takes the same keys and commands without a word to the menu.
  HtmlGrid* grid = W().GrdKind;
  ASSERT_NE(grid, nullptr);
  Focus(grid);
  for (const Manier& m : kManieren) {
    if (m.invoer == Invoer::Delete) continue;  // removes the row of some grids
    SCOPED_TRACE(std::string("grid ") + m.naam);
    ZetMenu("010101");
    Vervang(grid, m.invoer, std::string("grid ") + m.naam);
    QApplication::processEvents();
    EXPECT_EQ(Menu(), "010101");
  }
}

// The menu "Bewerken", opened with a click on the menu bar, offers what the
// focused field allows at that moment, and its items act on that field.
TEST_F(EditVeldenTest, TheEditMenuOffersWhatTheFocusedFieldAllowsWhenItOpens) {
  QWidget* code = W().DataVeld(QStringLiteral("_CODE"));
  QMenuBar* balk = W().menuBar();
  QMenu* menu = W().Menu(QStringLiteral("MenuBewerken"));
  ASSERT_NE(menu, nullptr);
  // Undo, cut, copy, paste, delete, select all, as the open menu shows them.
  const char* const kItems[] = {"MenuBewerkenOngedaanMaken", "MenuBewerkenKnip",
                                "MenuBewerkenKopie",         "MenuBewerkenPlak",
                                "MenuBewerkenVerwijder",     "MenuBewerkenAllesSelecteren"};
  const auto item = [&](const char* naam) -> QAction* {
    for (QAction* a : menu->actions()) {
      if (a->objectName() == QLatin1String(naam)) return a;
    }
    return nullptr;
  };
  // Opens the menu, reads it and clicks the item, or closes it again.
  const auto kies = [&](const char* naam) {
    Klik(balk, balk->actionGeometry(menu->menuAction()).center());
    QApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
    std::string getoond;
    for (const char* i : kItems) getoond += item(i) != nullptr && item(i)->isEnabled() ? '1' : '0';
    if (naam != nullptr && item(naam) != nullptr) {
      Klik(menu, menu->actionGeometry(item(naam)).center());
    }
    menu->hide();
    QApplication::processEvents();
    return getoond;
  };
  // A one-line field undoes the typing and the cut at once.
  struct Rij {
    const char* tag;
    const char* naOngedaan;
    const char* menuNaOngedaan;
  };
  const Rij kRijen[] = {
      {"_NOTE", "", "100100"}, {"_BIRTNOTE", "", "100100"}, {"_BIRTPLAC", "Utrecht", "011111"}};
  for (const auto& [tag, naOngedaan, menuNaOngedaan] : kRijen) {
    SCOPED_TRACE(tag);
    QWidget* veld = W().DataVeld(QString::fromLatin1(tag));
    ASSERT_NE(veld, nullptr);
    Focus(code);
    ASSERT_FALSE(PersonComplete(&familie_.Boom(), Familie::kPieter, true)
                     .SetTekst(tag, "Utrecht")
                     .Geweigerd());
    W().RefreshPersoon(false, false);
    QGuiApplication::clipboard()->setText(QStringLiteral("klad"));
    Focus(veld);

    Toets(veld, Qt::Key_A, Qt::ControlModifier, {}, "Ctrl+A");
    EXPECT_EQ(kies("MenuBewerkenKnip"), "011111") << "all selected";
    EXPECT_EQ(Tekst(veld), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Utrecht"));
    EXPECT_EQ(QApplication::focusWidget(), veld);

    Toets(veld, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), "x");
    EXPECT_EQ(kies("MenuBewerkenOngedaanMaken"), "100101") << "typed";
    EXPECT_EQ(Tekst(veld), QString::fromLatin1(naOngedaan));
    EXPECT_EQ(kies(nullptr), menuNaOngedaan) << "undone";

    Focus(code);
    EXPECT_EQ(Opgeslagen(tag), naOngedaan);
  }
}

}  // namespace
