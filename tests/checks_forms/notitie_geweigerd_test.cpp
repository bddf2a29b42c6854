// The notes window's letters question in the program's own dialog, offscreen,
// between two real windows: the user types letters the tree cannot hold,
// goes to the other window and answers "Nee". The answer stands: going back
// and forth asks nothing more and stores nothing, the editor keeps the text
// marked, and a command that would pass it by is held up by the window. An
// edit asks again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/dlg_question.h"
#include "checks/forms/notitie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/notitie_twee_vensters.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "startup/qt_user_interface.h"
#include "store/aantekening.h"
#include "store/txt_file.h"

namespace {

using fixtures::kBewaard;
using fixtures::kGetypt;

const QColor kRood(0xB0, 0x00, 0x00);
const char* const kWaarom = "Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen";

// Lets the events run for a while: a question that comes back after the
// front moved has its time to show.
void Wacht(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One key, pressed and let go.
void Toets(QWidget* doel, Qt::Key toets) {
  QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &druk);
  QKeyEvent los(QEvent::KeyRelease, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &los);
}

// Answers every question dialog that shows while it lives, as the user
// does: antwoord gets the dialog and the question's number. From the tenth
// question on it says "Ja", so that a question that keeps coming back ends.
class Antwoorder {
 public:
  using Antwoord = std::function<void(TdlgQuestion*, size_t)>;
  explicit Antwoorder(Antwoord antwoord) : antwoord_(std::move(antwoord)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<TdlgQuestion*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible() || d == laatste_) return;
      laatste_ = d;
      vragen.push_back(d->memContent->toPlainText());
      if (vragen.size() >= 10) {
        d->butYes->click();
      } else {
        antwoord_(d, vragen.size() - 1);
      }
    });
    timer_.start();
  }
  std::vector<QString> vragen;

 private:
  Antwoord antwoord_;
  QTimer timer_;
  QPointer<QWidget> laatste_;
};

void KlikNee(TdlgQuestion* d, size_t) { d->butNo->click(); }
void KlikJa(TdlgQuestion* d, size_t) { d->butYes->click(); }

class NotitieGeweigerdTest : public fixtures::NotitieTweeVensters {
 protected:
  void SetUp() override {
    OpenNotities(map_.File("Boom.hrdf"), {"Archieven", "Bronnen"});
    if (HasFatalFailure()) return;
    ASSERT_EQ(W().tlList->currentItem()->text(0), QStringLiteral("Archieven"));
    tekstKleur_ = W().Memo1->palette().color(QPalette::Text);
    ASSERT_NE(tekstKleur_, kRood);
  }
  // What the note holds in the tree: its text in the notes pool.
  std::string Opgeslagen() {
    const uint32_t id = W().tlList->currentItem()->data(0, Qt::UserRole).toUInt();
    return std::string(boom_->Pool(kSlotAantekening)->GetText(id).value_or(""));
  }
  // Letters the tree cannot hold typed after what the note holds, in the
  // notes window as the user has it in front.
  void TypInNotitie(const QString& tekst) {
    fixtures::Activeer(W());
    fixtures::Focus(W().Memo1);
    W().Memo1->moveCursor(QTextCursor::End);
    fixtures::Typ(W().Memo1, tekst);
  }
  // The user goes to the other window; the notes window loses the front.
  void NaarElders() {
    fixtures::Activeer(elders_);
    Wacht(100);
  }
  QColor Kleur() { return W().Memo1->palette().color(QPalette::Text); }

  fixtures::TempDir map_;
  QColor tekstKleur_;
};

// "Nee", by a click, by Return or by Escape, stands: rounds of going back
// and forth ask nothing and store nothing, the editor keeps the typed text
// in red, and the window holds up a command until it is dealt with.
TEST_F(NotitieGeweigerdTest, NeeStandsOverRoundsOfActivationAndTheWindowHoldsUpACommand) {
  struct Nee {
    const char* naam;
    Antwoorder::Antwoord doe;
  };
  const Nee kManieren[] = {
      {"klik op Nee", KlikNee},
      {"Return", [](TdlgQuestion* d, size_t) { Toets(d->focusWidget(), Qt::Key_Return); }},
      {"Escape", [](TdlgQuestion* d, size_t) { Toets(d->focusWidget(), Qt::Key_Escape); }},
  };
  for (const Nee& m : kManieren) {
    SCOPED_TRACE(m.naam);
    const std::string voor = Opgeslagen();
    TypInNotitie(kGetypt);
    const QString getypt = W().Memo1->toPlainText();

    Antwoorder antwoorder(m.doe);
    NaarElders();
    ASSERT_EQ(antwoorder.vragen.size(), 1u);
    EXPECT_TRUE(antwoorder.vragen[0].startsWith(QStringLiteral("Niet elk teken")));
    EXPECT_EQ(W().Memo1->toPlainText(), getypt);
    EXPECT_EQ(Kleur(), kRood);
    for (int ronde = 0; ronde < 3; ++ronde) {
      fixtures::Activeer(W());
      NaarElders();
    }
    W().hide();  // nor does the program's hide ask; the text is kept
    W().show();
    Wacht(50);
    EXPECT_EQ(antwoorder.vragen.size(), 1u);
    EXPECT_EQ(Opgeslagen(), voor);
    EXPECT_TRUE(W().SchrijfWacht());

    // A command from the other window: the notes window comes forward
    // with the editor and says why.
    NaarElders();
    ASSERT_TRUE(elders_.isActiveWindow());
    EXPECT_TRUE(W().GeweigerdeTekstHoudtTegen());
    Wacht(100);
    EXPECT_TRUE(W().isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), W().Memo1);
    EXPECT_EQ(QStringToCp1252(W().statusBar()->currentMessage()), kWaarom);
    EXPECT_EQ(antwoorder.vragen.size(), 1u);
    EXPECT_EQ(Opgeslagen(), voor);

    // Mended by hand: nothing holds up, and it is stored as it stands.
    W().Memo1->selectAll();
    fixtures::Typ(W().Memo1, QStringLiteral("Graf in Lask"));
    EXPECT_EQ(Kleur(), tekstKleur_);
    EXPECT_FALSE(W().GeweigerdeTekstHoudtTegen());
    NaarElders();
    EXPECT_EQ(antwoorder.vragen.size(), 1u);
    EXPECT_EQ(Opgeslagen(), "Graf in Lask");
    EXPECT_FALSE(W().GeweigerdeTekstHoudtTegen());
  }
}

// After "Nee" an edit asks again at the next deactivation, even one that
// comes back to the same text; "Ja" then stores the replaced letters, and
// nothing holds up any longer.
TEST_F(NotitieGeweigerdTest, AnEditAfterNeeAsksAgainAndJaStores) {
  TypInNotitie(kGetypt);
  Antwoorder antwoorder([](TdlgQuestion* d, size_t n) { n == 0 ? KlikNee(d, n) : KlikJa(d, n); });
  NaarElders();
  ASSERT_EQ(antwoorder.vragen.size(), 1u);
  fixtures::Activeer(W());
  NaarElders();
  ASSERT_EQ(antwoorder.vragen.size(), 1u);
  ASSERT_TRUE(W().GeweigerdeTekstHoudtTegen());
  EXPECT_EQ(Opgeslagen(), "");

  TypInNotitie(QStringLiteral("a"));
  Toets(W().Memo1, Qt::Key_Backspace);
  ASSERT_EQ(W().Memo1->toPlainText(), kGetypt);
  EXPECT_EQ(Kleur(), tekstKleur_);
  NaarElders();
  ASSERT_EQ(antwoorder.vragen.size(), 2u);
  EXPECT_EQ(antwoorder.vragen[1], antwoorder.vragen[0]);
  EXPECT_EQ(Opgeslagen(), kBewaard);
  EXPECT_EQ(W().Memo1->toPlainText(), Cp1252ToQString(kBewaard));
  EXPECT_FALSE(W().GeweigerdeTekstHoudtTegen());
  EXPECT_FALSE(W().SchrijfWacht());
}

// The user's own steps past the text ask again: leaving the note for
// another, and closing the window. "Nee" to either keeps the text.
TEST_F(NotitieGeweigerdTest, LeavingTheNoteOrClosingTheWindowAsksAgain) {
  TypInNotitie(kGetypt);
  const QString getypt = W().Memo1->toPlainText();
  Antwoorder antwoorder(KlikNee);
  NaarElders();
  ASSERT_EQ(antwoorder.vragen.size(), 1u);

  fixtures::Activeer(W());
  QTreeWidgetItem* archieven = W().tlList->currentItem();
  W().tlList->setCurrentItem(W().tlList->topLevelItem(1));
  Wacht(50);
  EXPECT_EQ(antwoorder.vragen.size(), 2u);
  EXPECT_EQ(W().tlList->currentItem(), archieven);
  EXPECT_EQ(W().Memo1->toPlainText(), getypt);
  EXPECT_TRUE(W().GeweigerdeTekstHoudtTegen());

  // Escape, the user's own close: "Nee" keeps the window open.
  fixtures::Activeer(W());
  Toets(W().Memo1, Qt::Key_Escape);
  Wacht(50);
  EXPECT_EQ(antwoorder.vragen.size(), 3u);
  EXPECT_TRUE(W().isVisible());
  EXPECT_EQ(W().Memo1->toPlainText(), getypt);
  EXPECT_EQ(Opgeslagen(), "");
}

}  // namespace
