/*
 * Runs the question functions against the real Qt dialog and a registry kept in an INI file, from
 * the click on a button to the stored answer. Such a function blocks until its dialog closes, so a
 * Bediening object is set up first; its timer fires inside the blocking call, finds the dialog and
 * operates it. The first two tests show TdlgQuestion by itself to check what a kind and mode
 * display. For the others the fixture supplies a temporary folder, a fresh registry and the
 * installed dialog.
 */
#include "app/forms/dlg_question.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/registry.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "startup/qt_user_interface.h"
#include "ui/registry.h"

namespace {

const std::string kData = TEST_DATA_DIR;

// Gives null when no modal window is up or when it is of another class, so the timer simply tries
// again at its next tick.
TdlgQuestion* OpenDialoog() {
  return qobject_cast<TdlgQuestion*>(QApplication::activeModalWidget());
}

// Runs the action on the dialog as soon as the next modal dialog is up.
class Bediening {
 public:
  // The action has to close the dialog, because the call that opened it does not return before
  // that. getoond ends as 0 or 1 and tells whether a dialog came up at all.
  explicit Bediening(std::function<void(TdlgQuestion*)> action) : action_(std::move(action)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (TdlgQuestion* d = OpenDialoog()) {
        // Stopped before the action runs, since an action may process events itself; a tick at
        // that moment would run it a second time.
        timer_.stop();
        ++getoond;
        action_(d);
      }
    });
    timer_.start();
  }
  int getoond = 0;

 private:
  std::function<void(TdlgQuestion*)> action_;
  // Declared after action_ and therefore destroyed before it, so no tick can reach an action that
  // is gone.
  QTimer timer_;
};

// The real dialog and the INI registry in a folder of its own.
class DlgQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reg = std::make_unique<IniRegister>(ini_path);
    SetRegister(reg.get());
    InstallUserInterface();
  }
  // The registry is withdrawn before reg is destroyed, so that the question functions are not left
  // with a pointer to a deleted object.
  void TearDown() override {
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    reg.reset();
    Vertaler.Clear();
  }
  // Reads the file itself instead of asking reg, so a value that is held in memory but not yet
  // written shows up as missing.
  std::string IniTekst() const {
    std::string text;
    platform::ReadWholeFile(ini_path.toStdString(), text);
    return text;
  }

  // Members are initialised in order of declaration and ini_path is built from map, so map has to
  // come first.
  fixtures::TempDir map;
  const QString ini_path = QString::fromStdString(map.File("dlg_question.ini"));
  std::unique_ptr<IniRegister> reg;
};

// click() acts as the user would and emits clicked, which setChecked() does not.
void Aanvinken(TdlgQuestion* d) { d->chkRememberAnswer->click(); }

}  // namespace

TEST(TdlgQuestion, ShowHandlerSetsUpEachKind) {
  // soort is 0 for a question, 1 for information and 2 for an error, and one icon goes with each.
  // The last two have a single button: butNo with the text OK, while butYes is hidden.
  struct Geval {
    int32_t soort;
    int32_t modus;
    bool ja_zichtbaar;
    QString nee_caption;
    bool vak_zichtbaar;
    QString vak_caption;
  };
  const Geval gevallen[] = {
      {0, kGeenOnthouden, true, "Nee", false, ""},
      {0, kOnthoudAntwoord, true, "Nee", true, "Onthoud het antwoord"},
      {0, kAltijdJa, true, "Nee", true, "Deze vraag altijd met 'Ja' beantwoorden"},
      {0, kAltijdNee, true, "Nee", true, "Deze vraag altijd met 'Nee' beantwoorden"},
      {1, kGeenOnthouden, false, "OK", false, ""},
      {2, kGeenOnthouden, false, "OK", false, ""},
  };
  for (const Geval& g : gevallen) {
    TdlgQuestion d;
    // The fields are filled in before show(), because the dialog arranges its buttons, icon and
    // box when it is shown.
    d.soort = g.soort;
    d.onthoudModus = g.modus;
    d.show();
    EXPECT_EQ(d.imgQuestion->isVisible(), g.soort == 0);
    EXPECT_EQ(d.imgInfo->isVisible(), g.soort == 1);
    EXPECT_EQ(d.imgError->isVisible(), g.soort == 2);
    EXPECT_EQ(d.butYes->isVisible(), g.ja_zichtbaar) << g.soort;
    EXPECT_TRUE(d.butNo->isVisible());
    EXPECT_EQ(d.butNo->text(), g.nee_caption);
    EXPECT_EQ(d.chkRememberAnswer->isVisible(), g.vak_zichtbaar) << g.modus;
    if (g.vak_zichtbaar) {
      EXPECT_EQ(d.chkRememberAnswer->text(), g.vak_caption);
    }
    d.hide();
  }
}

TEST(TdlgQuestion, RememberBoxEnablesOnlyTheFixedAnswer) {
  // ja and nee tell which buttons stay enabled once the box is ticked. With a fixed answer the
  // opposite button is disabled, so the button pressed cannot contradict what is stored. Unticking
  // the box frees both again.
  struct Geval {
    int32_t modus;
    bool ja;
    bool nee;
  };
  for (const Geval& g : {Geval{kOnthoudAntwoord, true, true}, Geval{kAltijdJa, true, false},
                         Geval{kAltijdNee, false, true}}) {
    TdlgQuestion d;
    d.onthoudModus = g.modus;
    d.show();
    d.chkRememberAnswer->click();
    EXPECT_EQ(d.butYes->isEnabled(), g.ja) << g.modus;
    EXPECT_EQ(d.butNo->isEnabled(), g.nee) << g.modus;
    d.chkRememberAnswer->click();
    EXPECT_TRUE(d.butYes->isEnabled());
    EXPECT_TRUE(d.butNo->isEnabled());
  }
}

TEST_F(DlgQuestionTest, RememberedAnswerSuppressesTheQuestionUntilReset) {
  {
    Bediening b([](TdlgQuestion* d) {
      Aanvinken(d);
      d->butNo->click();
    });
    EXPECT_FALSE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
    EXPECT_EQ(b.getoond, 1);
  }
  // The first key part becomes the section, the space in a name is written as %20, the other parts
  // are joined with backslashes, and the number is written as a dword of eight hex digits.
  EXPECT_EQ(IniTekst(),
            "[Software]\n"
            "Stichting%20Helmrod\\Helmrod\\Dialogs\\2=dword:00000002\n");
  {
    // Stands ready to click yes although no dialog is expected: if one did appear, the test would
    // fail on the result instead of waiting for a click.
    Bediening b([](TdlgQuestion* d) { d->butYes->click(); });
    EXPECT_FALSE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
    EXPECT_EQ(b.getoond, 0);
  }
  EXPECT_TRUE(ToonAlleDialogen());
  {
    Bediening b([](TdlgQuestion* d) { d->butYes->click(); });
    EXPECT_TRUE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
    EXPECT_EQ(b.getoond, 1);
  }
  // A fresh registry object reads what an earlier one wrote.
  IniRegister later(ini_path);
  // The yes after the reset was given without ticking the box, so the value must still be absent.
  EXPECT_EQ(later.ReadDword(kDialogsKey, "2"), std::nullopt);
}

TEST_F(DlgQuestionTest, FixedAnswerWinsHoweverTheDialogCloses) {
  // The box is ticked and the dialog is then left with Escape, without using either button. The
  // fixed yes must still be returned and stored as 1.
  Bediening b([](TdlgQuestion* d) {
    Aanvinken(d);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d, &escape);
  });
  EXPECT_TRUE(ShowVraagOnthoudAntwoord(3, kAltijdJa, "Feit verwijderen?"));
  EXPECT_EQ(b.getoond, 1);
  EXPECT_EQ(reg->ReadDword(kDialogsKey, "3"), 1u);
}

TEST_F(DlgQuestionTest, DialogIsShownInTheChosenLanguage) {
  ASSERT_TRUE(Vertaler.Load(kData + "/english.atr", ""));
  QString titel, tekst, ja, nee, vak;
  TdlgQuestion* gezien = nullptr;
  // The texts are copied while the dialog is open. Afterwards gezien only serves as proof that the
  // action ran and is not dereferenced.
  Bediening b([&](TdlgQuestion* d) {
    gezien = d;
    titel = d->windowTitle();
    tekst = d->memContent->toPlainText();
    ja = d->butYes->text();
    nee = d->butNo->text();
    vak = d->chkRememberAnswer->text();
    d->butYes->click();
  });
  EXPECT_TRUE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
  ASSERT_NE(gezien, nullptr);
  EXPECT_EQ(titel, "Question");
  EXPECT_EQ(tekst, "Make a safety copy?");
  EXPECT_EQ(ja, "Yes");
  EXPECT_EQ(nee, "No");
  EXPECT_EQ(vak, "Remember the answer");
}

// A path with letters Windows-1252 lacks is shown as it is on disk, in the
// program text around it.
TEST_F(DlgQuestionTest, APathInAMessageIsShownAsItIsOnDisk) {
  // The path is UTF-8. The literal is broken off after \xB3 because the d that follows is a hex
  // digit and would be read as part of the escape.
  const std::string pad =
      "/home/jos\xC3\xA9/\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC \xC5\xBC/"
      "_0x5E1B7350_Fam \xC5\x82.bewaard-20260101-120000";
  QString tekst;
  Bediening b([&](TdlgQuestion* d) {
    tekst = d->memContent->toPlainText();
    // With this variable set to a folder, a picture of the dialog is saved there for viewing. It
    // plays no part in the checks.
    if (const char* map = std::getenv("HELMROD_SCHERMAFDRUK")) {
      d->grab().save(QString::fromStdString(std::string(map) + "/pad_in_melding.png"));
    }
    d->butYes->click();
  });
  // The sentence is Windows-1252, with \xE9 as a single byte, while the path is UTF-8.
  // PathToMessageText turns the path into a form that can be joined to it, and the dialog must
  // show both parts with the right letters.
  ShowInformatie("De wijzigingen blijven bewaard in \xE9\xE9n map: " +
                 platform::PathToMessageText(pad));
  ASSERT_EQ(b.getoond, 1);
  EXPECT_EQ(tekst, QString::fromUtf8("De wijzigingen blijven bewaard in \xC3\xA9\xC3\xA9n map: ") +
                       QString::fromUtf8(pad));
}

TEST_F(DlgQuestionTest, ErrorAndInformationShowOneOkButton) {
  struct Geval {
    std::function<void()> toon;
    QString titel;
    // A pointer to member lets a row name its icon before any dialog exists; it is applied to the
    // dialog that opens.
    QLabel* TdlgQuestion::*icoon;
  };
  const Geval gevallen[] = {
      {[] { ShowFout("Kan bestand niet openen: x"); }, "Fout", &TdlgQuestion::imgError},
      {[] { ShowInformatie("Klaar"); }, "Informatie", &TdlgQuestion::imgInfo},
  };
  for (const Geval& g : gevallen) {
    bool ok = false;
    Bediening b([&](TdlgQuestion* d) {
      // Visibility can only be judged while the dialog is open, so the outcome is kept in ok and
      // checked after it has closed.
      ok = d->windowTitle() == g.titel && !d->butYes->isVisible() && d->butNo->isVisible() &&
           d->butNo->text() == "OK" && !d->chkRememberAnswer->isVisible() &&
           (d->*g.icoon)->isVisible();
      d->butNo->click();
    });
    g.toon();
    EXPECT_EQ(b.getoond, 1);
    EXPECT_TRUE(ok) << g.titel.toStdString();
  }
}

// A message box is as large as its text and opens centred on its owner.
TEST_F(DlgQuestionTest, MessageBoxFitsItsTextAndCentresOnItsOwner) {
  QWidget eigenaar;
  eigenaar.setGeometry(40, 60, 700, 500);
  eigenaar.show();
  const std::string lang =
      "Het bestand kon niet worden geopend omdat een ander programma het in gebruik heeft. "
      "Sluit dat programma en probeer het opnieuw.\nRegel twee.\nRegel drie.\nRegel vier.";
  for (const std::string& tekst : {std::string("Klaar"), lang}) {
    SCOPED_TRACE(tekst);
    QRect plek;
    int regelhoogte = 0;
    bool heel = false;
    int tekstHoogte = 0;
    Bediening b([&](TdlgQuestion* d) {
      // Handles the pending layout and window events before the sizes and the position are read.
      QApplication::processEvents();
      plek = d->frameGeometry();
      regelhoogte = QFontMetrics(d->memContent->font()).lineSpacing();
      // A scroll bar maximum of 0 means that there is nothing to scroll to, so the whole text is
      // in view.
      heel = d->memContent->verticalScrollBar()->maximum() == 0 &&
             d->memContent->horizontalScrollBar()->maximum() == 0;
      tekstHoogte = d->memContent->height();
      d->butNo->click();
    });
    ShowInformatie(tekst, &eigenaar);
    ASSERT_EQ(b.getoond, 1);
    EXPECT_TRUE(heel);
    // The text must fit, but the box may not be needlessly tall either: at most 4 line heights for
    // the single word and 8 for the text with three line breaks.
    EXPECT_LE(tekstHoogte, (tekst == lang ? 8 : 4) * regelhoogte);
    // One pixel of difference is allowed, as the centre of a rectangle is rounded to whole pixels.
    EXPECT_LE(std::abs(plek.center().x() - eigenaar.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(plek.center().y() - eigenaar.frameGeometry().center().y()), 1);
  }
}

TEST_F(DlgQuestionTest, IniRegistryKeepsNumbersAndTextsApart) {
  // The literal is split because the a after \xE7 is a hex digit and would become part of the
  // escape.
  ASSERT_TRUE(reg->WriteString(kHelmrodKey, "Language",
                               "fran\xE7"
                               "ais"));
  ASSERT_TRUE(reg->WriteDword(kDialogsKey, "9", 1));
  // Number 12 gets the text 1 where 9 got the number 1. The file must keep that difference, so
  // that reading either one as the other type gives nothing.
  ASSERT_TRUE(reg->WriteString(kDialogsKey, "12", "1"));

  IniRegister later(ini_path);
  EXPECT_EQ(later.ReadString(kHelmrodKey, "Language"),
            "fran\xE7"
            "ais");
  EXPECT_EQ(later.ReadDword(kHelmrodKey, "Language"), std::nullopt);
  EXPECT_EQ(later.ReadDword(kDialogsKey, "9"), 1u);
  EXPECT_EQ(later.ReadString(kDialogsKey, "9"), std::nullopt);
  EXPECT_EQ(later.ReadDword(kDialogsKey, "12"), std::nullopt);  // a text is no answer
  EXPECT_EQ(later.ReadDword(kDialogsKey, "13"), std::nullopt);

  EXPECT_FALSE(later.DeleteKey(""));  // never the whole registry
  // Takes away the answers below kDialogsKey, while the Language value stored under kHelmrodKey
  // must survive.
  EXPECT_TRUE(later.DeleteKey(kDialogsKey));
  EXPECT_EQ(later.ReadDword(kDialogsKey, "9"), std::nullopt);
  EXPECT_EQ(later.ReadString(kHelmrodKey, "Language"),
            "fran\xE7"
            "ais");

  // A registry file that cannot be written reports it.
  IniRegister kapot(ini_path + "/onder-een-bestand.ini");
  // ini_path is an existing file by now, so no file can be created beneath it as if it were a
  // folder, and the write has to return false.
  EXPECT_FALSE(kapot.WriteDword(kDialogsKey, "2", 1));
}
