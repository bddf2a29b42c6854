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
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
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

// "Ł": the letter Windows-1252 lacks.
const QString kL = QString(QChar(0x0141));

// Every modal dialog that comes up while it lives, with its text: the
// letters question is answered by antwoord (its number among the questions
// given), any other dialog closed, which stops what opened it.
class Antwoorder {
 public:
  using Antwoord = std::function<void(TdlgQuestion*, size_t)>;
  explicit Antwoorder(Antwoord antwoord) : antwoord_(std::move(antwoord)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* m = QApplication::activeModalWidget();
      if (m == nullptr || !m->isVisible() || m == laatste_) return;
      laatste_ = m;
      auto* d = qobject_cast<TdlgQuestion*>(m);
      const QString tekst = d != nullptr ? d->memContent->toPlainText() : m->objectName();
      vragen.push_back(tekst);
      if (d != nullptr && tekst.startsWith(QStringLiteral("Niet elk teken"))) {
        // What the tree holds while the question is still open.
        if (kijk) opgeslagenBijVraag.push_back(kijk());
        antwoord_(d, letterVragen++);
      } else {
        m->close();
      }
    });
    timer_.start();
  }
  std::vector<QString> vragen;
  std::function<std::string()> kijk;
  std::vector<std::string> opgeslagenBijVraag;
  size_t letterVragen = 0;

 private:
  Antwoord antwoord_;
  QTimer timer_;
  QPointer<QWidget> laatste_;
};

void Nee(TdlgQuestion* d, size_t) { d->butNo->click(); }

// A key as the keyboard gives it: the window's shortcuts first.
void Toets(QWidget* doel, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
           const QString& tekst = QString()) {
  if (qt_sendShortcutOverrideEvent(doel, 0, key, mods, tekst)) return;
  QKeyEvent druk(QEvent::KeyPress, key, mods, tekst);
  QApplication::sendEvent(doel, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, mods, tekst);
  QApplication::sendEvent(doel, &los);
}

void Muis(QWidget* w, QEvent::Type soort, QPoint plek, Qt::MouseButtons knoppen) {
  QMouseEvent e(soort, QPointF(plek), w->mapToGlobal(QPointF(plek)), Qt::LeftButton, knoppen,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Klik(QWidget* w, QPoint plek) {
  Muis(w, QEvent::MouseButtonPress, plek, Qt::LeftButton);
  Muis(w, QEvent::MouseButtonRelease, plek, Qt::NoButton);
}

class GeweigerdeTekst : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.NotitieZichtbaar = 1;
    SetRegister(&register_);
    InstallUserInterface();
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", map_.File("Smit.hrdf"));
    venster_ = std::make_unique<TFrmPersoon>();
    FrmPersoon = venster_.get();
    fixtures::ToonHoofdvenster(W(), 1100, 760);
    W().OpenBestand(map_.File("Smit.hrdf"));
    ASSERT_NE(W().OpenStamboom, nullptr);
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
    FrmPersoon = nullptr;
    TcmpPersonenlijst::Hoofdvenster() = {};
    fixtures::RuimHoofdvensterOp(venster_);
    Configuratie = CONFIGURATIE_REC{};
  }
  TFrmPersoon& W() { return *venster_; }
  uint32_t Huidig() { return W().HuidigePersoon != nullptr ? W().HuidigePersoon->persoonId : 0; }
  std::string Opgeslagen(const char* tag) {
    return PersonComplete(W().OpenStamboom, Familie::kPieter, true).AccessTekst(false, tag, "");
  }
  // The field, clicked into, holding only what was typed.
  QWidget* Typ(const char* tag, const QString& tekst) {
    QWidget* veld = W().DataVeld(QString::fromLatin1(tag));
    EXPECT_NE(veld, nullptr) << tag;
    if (veld == nullptr) return nullptr;
    // The main window in front, as the user clicks into it.
    fixtures::Activeer(W());
    fixtures::Focus(veld);
    if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) m->clear();
    if (auto* e = qobject_cast<QLineEdit*>(veld)) e->clear();
    fixtures::Typ(veld, tekst);
    return veld;
  }
  // The field back as the tree holds it, left without a change.
  void Herstel(QWidget* veld, const char* tag) {
    const QString opgeslagen = Cp1252ToQString(Opgeslagen(tag));
    fixtures::Focus(veld);
    if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) m->setPlainText(opgeslagen);
    if (auto* e = qobject_cast<QLineEdit*>(veld)) e->setText(opgeslagen);
    fixtures::Focus(W().DataVeld(QStringLiteral("_CODE")));
  }

  fixtures::TempDir map_;
  Familie familie_;
  GeheugenRegister register_;
  std::unique_ptr<TFrmPersoon> venster_;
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
      QWidget* veld = Typ(v.tag, v.getypt);
      ASSERT_NE(veld, nullptr);
      const QColor gewoon = veld->palette().color(QPalette::Text);
      W().statusBar()->clearMessage();
      const std::deque<uint32_t> historie = W().HistorieTerug;
      Antwoorder antwoorder(Nee);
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
  QWidget* plaats = Typ("_BIRTPLAC", kL + QStringLiteral("odz"));
  ASSERT_NE(plaats, nullptr);
  const std::string voor = Opgeslagen("_BIRTPLAC");
  QWidget* notitie = W().DataVeld(QStringLiteral("_NOTE"));
  ASSERT_NE(notitie, nullptr);
  {
    // The first question is answered "Nee"; a later one meets the user's
    // next key, as it would land.
    Antwoorder antwoorder([](TdlgQuestion* d, size_t n) {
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
  QWidget* veld = Typ("_NAMENICK", kL + QStringLiteral("ucja"));
  ASSERT_NE(veld, nullptr);
  Antwoorder antwoorder(Nee);
  W().DataVeld(QStringLiteral("_CODE"))->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(antwoorder.vragen.size(), 1u);
  EXPECT_EQ(antwoorder.vragen[0].toStdString(),
            "Niet elk teken komt voor in de tekenset van de stamboom (\xC5\x81 wordt L). "
            "Opgeslagen wordt 'Lucja'. Deze tekst opslaan?");
}

}  // namespace
