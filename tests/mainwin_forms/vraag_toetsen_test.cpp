// Questions that come while the user types, offscreen, with keys as the
// window system hands them over: to the window with the focus, stamped in
// a clock of its own (like an X server's, unknown to the program). A key
// typed before a question showed, or just after, never answers it, however
// late the program gets to it; a key typed once the question has been up a
// moment does. A question shown again starts at its default button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/forms/dlg_question.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/dlg_privacyfilter.h"
#include "mainwin/forms/frm_persoon.h"
#include "settings/configuratie.h"
#include "startup/qt_user_interface.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;
using namespace std::chrono_literals;

// The window system's clock: far from the program's, as an X server's is.
quint64 Nu() {
  static QElapsedTimer klok = [] {
    QElapsedTimer k;
    k.start();
    return k;
  }();
  return 3'000'000'000ULL + static_cast<quint64>(klok.elapsed());
}

// A key pressed and released, typed at getypt, as the window system hands
// it to the window that has the focus.
void Toets(QWidget* venster, Qt::Key toets, quint64 getypt, const QString& tekst = {}) {
  QPointer<QWindow> w = venster->window()->windowHandle();
  ASSERT_NE(w, nullptr);
  for (const QEvent::Type soort : {QEvent::KeyPress, QEvent::KeyRelease}) {
    if (w == nullptr) return;
    QKeyEvent e(soort, toets, Qt::NoModifier, tekst);
    e.setTimestamp(getypt);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
  }
}

class VraagToetsen : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    InstallUserInterface();
    veld_.setObjectName(QStringLiteral("Veld"));
    veld_.resize(300, 40);
    veld_.show();
    fixtures::Activeer(veld_);
    // The user is typing.
    Toets(&veld_, Qt::Key_A, Nu(), QStringLiteral("a"));
  }
  void TearDown() override { Configuratie = CONFIGURATIE_REC{}; }

  GeheugenRegister register_;
  QLineEdit veld_;
};

// The program is busy as the question shows: a key typed at that moment
// is handled 700 ms later and answers nothing; one typed then answers.
TEST_F(VraagToetsen, AKeyTypedAsTheQuestionShowsDoesNotAnswerItHoweverLateItIsHandled) {
  TDlgPrivacyfilter privacy(&veld_);
  struct Vraag {
    const char* naam;
    Qt::Key toets;
    QString tekst;
    // Asks and tells whether the answer was "Ja".
    std::function<bool()> vraag;
  };
  const auto privacyJa = [&] {
    return privacy.Execute("Het privacyfilter is actief.") == PrivacyKeuze::MetFilter;
  };
  const auto vraagJa = [&] { return ShowVraag("Doorgaan?", &veld_); };
  const Vraag vragen[] = {
      {"privacy, Return", Qt::Key_Return, QStringLiteral("\r"), privacyJa},
      {"privacy, Space", Qt::Key_Space, QStringLiteral(" "), privacyJa},
      {"vraag, Return", Qt::Key_Return, QStringLiteral("\r"), vraagJa},
      {"vraag, Space", Qt::Key_Space, QStringLiteral(" "), vraagJa},
  };
  for (const Vraag& v : vragen) {
    SCOPED_TRACE(v.naam);
    bool openNaVroeg = false;
    bool openNaLaat = true;
    fixtures::InDialoog([&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      const quint64 getypt = Nu();
      std::this_thread::sleep_for(700ms);
      Toets(d, v.toets, getypt, v.tekst);
      openNaVroeg = d->isVisible();
      // Typed now, 700 ms after it showed.
      if (openNaVroeg) Toets(d, v.toets, Nu(), v.tekst);
      openNaLaat = d->isVisible();
      if (openNaLaat) d->close();
    });
    const bool ja = v.vraag();
    EXPECT_TRUE(openNaVroeg);
    EXPECT_FALSE(openNaLaat);
    EXPECT_TRUE(ja);
  }
}

// The privacy question is one dialog for every command: after "Nee" was
// clicked, the next question's Return (once it may answer) is "Ja".
TEST_F(VraagToetsen, ThePrivacyQuestionStartsAtJaWhateverWasAnsweredBefore) {
  TDlgPrivacyfilter privacy(&veld_);
  fixtures::InDialoog([&] { QTest::mouseClick(privacy.BtnNee, Qt::LeftButton); });
  ASSERT_EQ(privacy.Execute("Het privacyfilter is actief."), PrivacyKeuze::ZonderFilter);
  QWidget* focus = nullptr;
  bool openNaReturn = true;
  fixtures::InDialoog([&] {
    focus = privacy.focusWidget();
    QTest::qWait(600);
    Toets(&privacy, Qt::Key_Return, Nu(), QStringLiteral("\r"));
    openNaReturn = privacy.isVisible();
    if (openNaReturn) privacy.close();
  });
  EXPECT_EQ(privacy.Execute("Het privacyfilter is actief."), PrivacyKeuze::MetFilter);
  EXPECT_EQ(focus, privacy.BtnJa);
  EXPECT_FALSE(openNaReturn);
}

// A place with a letter the tree cannot hold, left by a key or a click,
// and a Space typed straight after: the letters question stays up, the
// Space answers nothing, and the question's own answer counts.
class LettersVraag : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    W().GotoPersoon(Familie::kPieter, true);
    fixtures::Activeer(W());
  }
};

TEST_F(LettersVraag, ASpaceTypedRightAfterLeavingTheFieldDoesNotAnswerTheQuestion) {
  // Each leaves another text, or the last one would store nothing new.
  struct Weg {
    const char* naam;
    const char* na;
    std::function<void(TFrmPersoon&, QWidget*)> verlaat;
  };
  const Weg wegen[] = {
      {"Tab", "ask",
       [](TFrmPersoon& w, QWidget*) { Toets(&w, Qt::Key_Tab, Nu(), QStringLiteral("\t")); }},
      {"Ctrl+S", "aski",
       [](TFrmPersoon&, QWidget* veld) {
         qt_sendShortcutOverrideEvent(veld, Nu(), Qt::Key_S, Qt::ControlModifier);
       }},
      {"klik in een ander veld", "askie",
       [](TFrmPersoon& w, QWidget*) {
         w.DataVeld(QStringLiteral("_CODE"))->setFocus(Qt::MouseFocusReason);
       }},
  };
  venster_->PageMain->setCurrentIndex(1);
  QWidget* plaats = venster_->DataVeld(QStringLiteral("_BIRTPLAC"));
  ASSERT_NE(plaats, nullptr);
  for (const Weg& weg : wegen) {
    SCOPED_TRACE(weg.naam);
    fixtures::Activeer(*venster_);
    fixtures::Focus(plaats);
    qobject_cast<QLineEdit*>(plaats)->clear();
    // Typed: the last letter comes from the keyboard.
    const QString getypt = QString(QChar(0x0141)) + QLatin1String(weg.na);
    fixtures::Typ(plaats, getypt.chopped(1));
    const QChar laatste = getypt.back();
    Toets(venster_.get(), static_cast<Qt::Key>(Qt::Key_A + (laatste.unicode() - 'a')), Nu(),
          laatste);
    ASSERT_EQ(fixtures::VeldTekst(plaats), getypt);
    QString vraag;
    bool openNaSpatie = false;
    fixtures::InDialoog([&] {
      auto* d = qobject_cast<TdlgQuestion*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      vraag = d->memContent->toPlainText();
      Toets(d, Qt::Key_Space, Nu(), QStringLiteral(" "));
      openNaSpatie = d->isVisible();
      if (openNaSpatie) d->butYes->click();
    });
    weg.verlaat(*venster_, plaats);
    QApplication::processEvents();
    EXPECT_TRUE(vraag.startsWith(QStringLiteral("Niet elk teken"))) << vraag.toStdString();
    EXPECT_TRUE(openNaSpatie);
    const QString bewaard = QStringLiteral("L") + getypt.mid(1);
    EXPECT_EQ(Opgeslagen("_BIRTPLAC"), bewaard.toStdString());
    EXPECT_EQ(fixtures::VeldTekst(plaats), bewaard);
  }
}

}  // namespace
