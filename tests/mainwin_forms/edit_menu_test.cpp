/*
 * Checks that the six edit actions follow the focused field, its selection and the clipboard, and
 * that the edit commands act on that field. EditVenster holds marked and unmarked controls plus
 * actions named from kEditActies, and hands KoppelEditVelden a callback that runs
 * EditMenuBijwerken with the window's own action finder. The tests built on the fixture move the
 * focus, change a field or run a command, then compare the enabled states as six digits. They
 * depend on an active window and on a clipboard cleared beforehand, since the clipboard is shared
 * by the application. The last test asks a TFrmPersoon for its handlers by name.
 */
#include "mainwin/edit_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <string>

#include "mainwin/forms/edit_menu_venster.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"

namespace {

// Shows and activates the window; false when it did not become active.
bool Activeer(QWidget& w) {
  w.show();
  w.activateWindow();
  QElapsedTimer klok;
  // The window system grants activation later, through events, so they are pumped until it
  // arrives. After five seconds the loop gives up and the caller's assertion reports it.
  klok.start();
  while (!w.isActiveWindow() && klok.elapsed() < 5000) QApplication::processEvents();
  return w.isActiveWindow();
}

// A window with the six edit actions, two marked fields, an unmarked one and
// the controls that must leave the menu alone.
class EditVenster : public QMainWindow {
 public:
  // The controls already exist here, because member initialisers run before the constructor body.
  // Adding them to the layout makes midden their parent, so they are deleted with the window.
  EditVenster() {
    auto* midden = new QWidget(this);
    auto* layout = new QVBoxLayout(midden);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, memo, kaal, vink, grid, keuze}) {
      layout->addWidget(w);
    }
    setCentralWidget(midden);
    edit->setProperty(kVeldSoortEigenschap, QString::fromLatin1(kVeldSoortEdit));
    memo->setProperty(kVeldSoortEigenschap, QString::fromLatin1(kVeldSoortMemo));
    keuze->setEditable(true);
    for (std::string_view naam : kEditActies) {
      auto* a = new QAction(QString::fromLatin1(naam), this);
      // The object name is the key by which Zoeker, Menu and Zet find the action again.
      a->setObjectName(QString::fromLatin1(naam));
      addAction(a);
    }
    KoppelEditVelden(this, [this] { EditMenuBijwerken(this, Zoeker()); });
  }
  EditActieZoeker Zoeker() {
    return [this](const QString& naam) { return findChild<QAction*>(naam); };
  }
  // The six enabled states in menu order, as "101010".
  std::string Menu() {
    std::string s;
    for (std::string_view naam : kEditActies) {
      s += findChild<QAction*>(QString::fromLatin1(naam))->isEnabled() ? '1' : '0';
    }
    return s;
  }
  // Forces the states without any field being involved. The pattern needs one character per
  // action: '1' enables, anything else disables.
  void Zet(const std::string& patroon) {
    for (size_t i = 0; i < kEditActies.size(); ++i) {
      findChild<QAction*>(QString::fromLatin1(kEditActies[i]))->setEnabled(patroon[i] == '1');
    }
  }
  void Focus(QWidget* w) {
    w->setFocus();
    // Work queued by the focus change is finished before a test reads the menu.
    QApplication::processEvents();
  }
  void Voer(EditCommando c) { EditCommandoUitvoeren(this, c, Zoeker()); }

  QLineEdit* edit = new QLineEdit;
  QPlainTextEdit* memo = new QPlainTextEdit;
  QLineEdit* kaal = new QLineEdit;  // not a data field of the window
  QCheckBox* vink = new QCheckBox(QStringLiteral("vink"));
  QTableWidget* grid = new QTableWidget(2, 2);
  QComboBox* keuze = new QComboBox;
};

class EditMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Activeer(v));
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
  EditVenster v;
};

// Order of the letters: undo, cut, copy, paste, delete, select all.
TEST_F(EditMenuTest, FollowsTheFocusedFieldItsSelectionAndTheClipboard) {
  v.Focus(v.edit);
  EXPECT_EQ(v.Menu(), "000000") << "empty field, empty clipboard";
  v.edit->insert(QStringLiteral("Jansen"));  // as typed: undoable
  EXPECT_EQ(v.Menu(), "100001") << "typed";
  v.edit->setSelection(0, 3);
  EXPECT_EQ(v.Menu(), "111011") << "selected";
  QGuiApplication::clipboard()->setText(QStringLiteral("klad"));
  QApplication::processEvents();
  EXPECT_EQ(v.Menu(), "111111") << "clipboard text";

  // The memo has its own state: a selection made there counts at once.
  v.Focus(v.memo);
  // Only paste is on, because "klad" is still on the clipboard; the undo step of the edit field
  // does not count here.
  EXPECT_EQ(v.Menu(), "000100") << "empty memo";
  v.memo->insertPlainText(QStringLiteral("regel een"));
  // Moving to the start of the line with the anchor kept at the end selects "regel een".
  v.memo->moveCursor(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
  EXPECT_EQ(v.Menu(), "111111") << "memo selection";
  v.memo->moveCursor(QTextCursor::End);
  EXPECT_EQ(v.Menu(), "100101") << "memo selection gone";

  // Back in the edit field its own selection counts again.
  v.Focus(v.edit);
  // Makes the expected state independent of whether the old selection survived the loss of focus.
  v.edit->deselect();
  EXPECT_EQ(v.Menu(), "100101");
}

TEST_F(EditMenuTest, OtherControlsLeaveTheMenuAlone) {
  v.Focus(v.edit);
  v.edit->insert(QStringLiteral("abc"));
  v.edit->selectAll();
  ASSERT_EQ(v.Menu(), "111011");
  for (QWidget* w : std::initializer_list<QWidget*>{v.vink, v.grid, v.keuze, v.kaal}) {
    SCOPED_TRACE(w->metaObject()->className());
    // This differs from the field's own state "111011" and from an all-off menu, so an unwanted
    // update would show.
    v.Zet("010101");
    v.Focus(w);
    EditMenuBijwerken(&v, v.Zoeker());
    EXPECT_EQ(v.Menu(), "010101");
  }
}

TEST_F(EditMenuTest, ChangesWhileTheWindowFillsItsFieldsDoNotTouchIt) {
  v.Focus(v.edit);
  ASSERT_EQ(v.Menu(), "000000");
  {
    VensterVullenScope vullen;
    v.edit->setText(QStringLiteral("Pieter"));
    v.edit->selectAll();
    EditMenuBijwerken(&v, v.Zoeker());
    EXPECT_EQ(v.Menu(), "000000");
  }
  EditMenuBijwerken(&v, v.Zoeker());
  // Undo is off because setText clears the history of a QLineEdit, and paste is off because the
  // clipboard is empty. The selection made inside the scope counts from now on.
  EXPECT_EQ(v.Menu(), "011011");
}

TEST_F(EditMenuTest, CommandsActOnTheFocusedFieldAndUpdateTheMenu) {
  v.Focus(v.edit);
  v.edit->insert(QStringLiteral("de Vries"));
  v.edit->setSelection(0, 3);
  v.Voer(kEditKnip);
  EXPECT_EQ(v.edit->text(), QStringLiteral("Vries"));
  // The three selected characters include the space, so "Vries" remains and "de " is pasted later.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("de "));
  EXPECT_EQ(v.Menu(), "100101") << "after cut nothing is selected";
  v.Voer(kEditAlles);
  EXPECT_EQ(v.Menu(), "111111") << "after select all";
  v.Voer(kEditVerwijder);
  EXPECT_EQ(v.edit->text(), QString());
  EXPECT_EQ(v.Menu(), "100100");
  v.Voer(kEditPlak);
  EXPECT_EQ(v.edit->text(), QStringLiteral("de "));
  // The first undo takes back the paste, the second brings back the deleted "Vries".
  v.Voer(kEditOngedaan);
  EXPECT_EQ(v.edit->text(), QString());
  v.Voer(kEditOngedaan);
  EXPECT_EQ(v.edit->text(), QStringLiteral("Vries"));

  // In the memo likewise; delete without a selection removes nothing.
  v.Focus(v.memo);
  v.memo->insertPlainText(QStringLiteral("tekst"));
  v.Voer(kEditVerwijder);
  EXPECT_EQ(v.memo->toPlainText(), QStringLiteral("tekst"));
  v.Voer(kEditAlles);
  v.Voer(kEditKopie);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tekst"));
  v.Voer(kEditVerwijder);
  EXPECT_EQ(v.memo->toPlainText(), QString());
}

TEST_F(EditMenuTest, CommandsNeedTheActiveWindow) {
  v.Focus(v.edit);
  v.edit->insert(QStringLiteral("abc"));
  v.edit->selectAll();
  // The text in v stays selected while another window is active, so a delete that looked only at
  // v's own field would empty it.
  QWidget ander;
  ASSERT_TRUE(Activeer(ander));
  v.Voer(kEditVerwijder);
  EXPECT_EQ(v.edit->text(), QStringLiteral("abc"));
}

TEST(EditMenuHandlerTest, TheWindowFindsItsSixHandlersByName) {
  TFrmPersoon venster;
  for (std::string_view naam : kEditHandlers) {
    EXPECT_TRUE(venster.EditMenuHandler(QString::fromLatin1(naam))) << naam;
  }
  EXPECT_FALSE(venster.EditMenuHandler(QStringLiteral("MenuBestandNieuwClick")));
  EXPECT_FALSE(venster.EditMenuHandler(QStringLiteral("ActEditUndo")));
}

}  // namespace
