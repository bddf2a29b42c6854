// The template dialog's window, offscreen: the four control kinds, answers
// written back only on OK, plain-text captions, the height held to the
// screen with scrolling, widths that follow a resize, and screenshots.
#include "reports/forms/sjab_dialoog_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <climits>
#include <memory>
#include <string>

#include "fixtures/lettergrootte.h"
#include "fixtures/systeem_invoer.h"
#include "platform/cp1252.h"
#include "reports/engine/sjab_dialoog.h"
#include "reports/engine/sjab_sets.h"

namespace {

// The caller must keep the returned set alive as long as a form built on it, since
// SchrijfAntwoorden writes the answers back into that same set. The asked width is fixed at 170,
// which the radio test's width check relies on.
std::unique_ptr<DSet> Dialoog(int16_t soort, std::initializer_list<SjabDialog> regels,
                              const char* groep = "Groep") {
  auto d = std::make_unique<DSet>(soort, "Vraag van het sjabloon", groep, 170);
  for (const SjabDialog& r : regels) d->Add(r);
  return d;
}

// sendEvent delivers the key at once, so the edit's text can be checked right after the call.
// Apart from backspace the key code is unknown and the character travels only as the event's text.
void Typ(QLineEdit* edit, char c) {
  const QString t(QChar::fromLatin1(c));
  QKeyEvent druk(QEvent::KeyPress, c == '\b' ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier,
                 t);
  QApplication::sendEvent(edit, &druk);
}

// The folder is made first because saving a picture does not create missing folders.
QString Schermen() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  QDir().mkpath(map);
  return map;
}

TEST(SjabDialogForm, RadioButtonsExcludeEachOtherAndAnswerOnOk) {
  // The three start values cover an entry with INT32_MIN, which shows as unchecked, one that is on
  // and one that is off. On OK each entry gets a plain 0 or 1, so the INT32_MIN of the first
  // becomes 0.
  auto d_ = Dialoog(kDialoogRadio, {{"een", "", INT32_MIN}, {"twee", "", 1}, {"drie", "", 0}});
  DSet& d = *d_;
  TSjabDialogForm f(nullptr, d, 768, 1024);
  ASSERT_EQ(f.knoppen.size(), 3u);
  EXPECT_FALSE(f.knoppen[0]->isChecked());
  EXPECT_TRUE(f.knoppen[1]->isChecked());
  f.knoppen[2]->click();
  EXPECT_FALSE(f.knoppen[1]->isChecked());
  EXPECT_EQ(d.entries[1].waarde, 1);  // nothing written before OK
  f.SchrijfAntwoorden();
  EXPECT_EQ(d.entries[0].waarde, 0);
  EXPECT_EQ(d.entries[1].waarde, 0);
  EXPECT_EQ(d.entries[2].waarde, 1);
  EXPECT_EQ(f.windowTitle(), "Vraag van het sjabloon");
  EXPECT_EQ(f.GroupBox->title(), "Groep");
  EXPECT_EQ(f.width(), 200);
  // At least the rule's 167 pixels, and room for every row at this font.
  EXPECT_GE(f.height(), 167);
  // The scroll range is settled by the layout that follows showing, so events are pumped before it
  // is read. A maximum of 0 means that there is nothing to scroll.
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.ScrollBox1->verticalScrollBar()->maximum(), 0);
}

TEST(SjabDialogForm, CheckBoxesTextsAndNumbers) {
  auto c_ = Dialoog(kDialoogCheck, {{"a", "", 1}, {"b", "", INT32_MIN}});
  DSet& c = *c_;
  {
    // The form is gone before the entries are checked, so the answers must live in the set itself.
    // The click turns b on from INT32_MIN, while a keeps its 1 untouched.
    TSjabDialogForm f(nullptr, c, 768, 1024);
    f.knoppen[1]->click();
    f.SchrijfAntwoorden();
  }
  EXPECT_EQ(c.entries[0].waarde, 1);
  EXPECT_EQ(c.entries[1].waarde, 1);

  auto e_ = Dialoog(kDialoogEdit, {{"Naam", "Jan", INT32_MIN}});
  DSet& e = *e_;
  {
    TSjabDialogForm f(nullptr, e, 768, 1024);
    ASSERT_EQ(f.edits.size(), 1u);
    EXPECT_EQ(f.labels[0]->text(), "Naam");
    EXPECT_EQ(f.edits[0]->text(), "Jan");
    // The two UTF-8 bytes C3 A9 make one letter in the edit, and come back in the entry as the
    // single Windows-1252 byte E9.
    f.edits[0]->setText(QString::fromUtf8("Ren\xC3\xA9"));
    f.SchrijfAntwoorden();
  }
  EXPECT_EQ(e.entries[0].tekst, "Ren\xE9");

  // A number field starts from the number inside its text, so "Aantal: 12 stuks" shows 12. With an
  // empty text it falls back on the entry's value, here 3.
  auto n_ = Dialoog(kDialoogGetal, {{"Aantal", "Aantal: 12 stuks", INT32_MIN}, {"Jaar", "", 3}});
  DSet& n = *n_;
  TSjabDialogForm f(nullptr, n, 768, 1024);
  f.show();
  QLineEdit* aantal = f.edits[0];
  EXPECT_EQ(aantal->text(), "12");
  EXPECT_EQ(f.edits[1]->text(), "3");
  aantal->setFocus();
  // The cursor stands behind "12". The letter is refused, the minus is refused because it is not
  // at the start, and the 5 is taken, which gives 125.
  aantal->setCursorPosition(2);
  Typ(aantal, 'a');
  Typ(aantal, '-');
  Typ(aantal, '5');
  EXPECT_EQ(aantal->text(), "125");
  aantal->setCursorPosition(0);
  Typ(aantal, '-');
  EXPECT_EQ(aantal->text(), "-125");
  // The cursor is now in front of the minus, where neither a sign nor a digit may come, so both
  // keys leave -125 as it was.
  aantal->setCursorPosition(0);
  Typ(aantal, '+');
  Typ(aantal, '1');
  EXPECT_EQ(aantal->text(), "-125");
  f.edits[1]->setText("12x");  // a paste passes the keys: not a number, so 0
  f.SchrijfAntwoorden();
  EXPECT_EQ(n.entries[0].waarde, -125);
  EXPECT_EQ(n.entries[1].waarde, 0);
}

TEST(SjabDialogForm, TemplateTextsStayPlainText) {
  auto r_ =
      Dialoog(kDialoogRadio, {{"<img src=x>", "", 0}, {"Jan & Piet", "", 0}}, "<b>&Groep</b>");
  DSet& r = *r_;
  TSjabDialogForm f(nullptr, r, 768, 1024);
  // Qt buttons read a single "&" in their text as the mark of a shortcut key. An empty shortcut
  // shows that the caption's "&" was not taken for one.
  EXPECT_TRUE(f.knoppen[1]->shortcut().isEmpty());
  EXPECT_EQ(f.knoppen[0]->text(), "<img src=x>");

  auto e_ = Dialoog(kDialoogEdit, {{"<img src=x>", "<b>t</b>", INT32_MIN}});
  DSet& e = *e_;
  TSjabDialogForm g(nullptr, e, 768, 1024);
  // A QLabel left on its default format guesses, and would render a text like this one as rich
  // text. Only the fixed plain format shows the tag literally.
  EXPECT_EQ(g.labels[0]->textFormat(), Qt::PlainText);
  EXPECT_EQ(g.labels[0]->text(), "<img src=x>");
  EXPECT_EQ(g.edits[0]->text(), "<b>t</b>");
}

TEST(SjabDialogForm, HeldToTheScreenScrollingAndFollowingResizes) {
  DSet d(kDialoogEdit, "Veel", "", 170);
  for (int i = 0; i < 60; ++i) d.Add({"Regel " + std::to_string(i), "tekst", INT32_MIN});
  TSjabDialogForm f(nullptr, d, 768, 1024);
  // Sixty rows ask for more than the screen has, so the height stops at 728, which is 40 below the
  // screen's 768.
  EXPECT_EQ(f.height(), 728);
  f.show();
  QApplication::processEvents();
  EXPECT_GT(f.ScrollBox1->verticalScrollBar()->maximum(), 0);
  const int smal = f.edits[0]->width();
  EXPECT_TRUE(f.grab().save(Schermen() + "/sjab_dialoog_scrollend.png"));
  // The new height of 400 is lower still, so the scroll bar stays and takes the same room as
  // before. The 200 extra pixels can then go to the edit in full.
  f.resize(f.width() + 200, 400);
  QApplication::processEvents();
  EXPECT_EQ(f.edits[0]->width(), smal + 200);
  EXPECT_TRUE(f.grab().save(Schermen() + "/sjab_dialoog_breder.png"));

  // A width asked past the screen stops at the screen.
  DSet breed(kDialoogCheck, "Breed", "", 5000);
  breed.Add({"x", "", 0});
  TSjabDialogForm b(nullptr, breed, 768, 1024);
  EXPECT_LE(b.width(), 1024);
}

TEST(SjabDialogForm, ShowingWaitsForOkAndCancelKeepsTheEntries) {
  auto d_ = Dialoog(kDialoogCheck, {{"a", "", 0}});
  DSet& d = *d_;
  // Must be called before Toon, which blocks until the dialog ends. The zero timer fires inside
  // the dialog's own event loop and finds it as the active modal widget. Both ways click the check
  // box first, so a cancel has a change to throw away.
  const auto druk = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* f = qobject_cast<TSjabDialogForm*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      f->knoppen[0]->click();
      if (ok) {
        f->OkKnop->click();
      } else {
        f->reject();
      }
    });
  };
  druk(false);
  EXPECT_FALSE(TSjabDialogForm::Toon(nullptr, d));
  EXPECT_EQ(d.entries[0].waarde, 0);
  druk(true);
  EXPECT_TRUE(TSjabDialogForm::Toon(nullptr, d));
  EXPECT_EQ(d.entries[0].waarde, 1);
  // This set's kind is none of the four the dialog knows. No button press is queued for it, so
  // Toon has to return false by itself without waiting for an answer.
  DSet anders(Tag("_SURN"), "x", "", 170);
  anders.Add({"a", "", 0});
  EXPECT_FALSE(TSjabDialogForm::Toon(nullptr, anders));
}

// Answers typed in other scripts, through the window system, may name a
// file or folder: they keep every letter (in the marked form where
// Windows-1252 lacks one), and the dialog shown again starts from them.
TEST(SjabDialogForm, AnswersInOtherScriptsKeepTheirLetters) {
  // The second text is split before the "d" because a hex escape takes every hex digit that
  // follows: "\xB3d" would be read as one escape and not as a byte and a letter.
  const QString kGetypt[] = {QString::fromUtf8("\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBE\xD1\x82\xD1\x87"
                                               "\xD1\x91\xD1\x82"),
                             QString::fromUtf8("\xC5\x81\xC3\xB3"
                                               "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC"),
                             QString::fromUtf8("Ren\xC3\xA9")};
  auto d_ = Dialoog(kDialoogEdit,
                    {{"Naam", "", INT32_MIN}, {"Map", "", INT32_MIN}, {"Plaats", "", INT32_MIN}});
  DSet& d = *d_;
  QTimer::singleShot(0, [&] {
    TSjabDialogForm* f = nullptr;
    // Clicks and keys sent through the window system reach only a window that is on screen and
    // active, so the steps wait for both. The timer is queued before Toon because Toon blocks.
    ASSERT_TRUE(fixtures::Tot([&] {
      f = qobject_cast<TSjabDialogForm*>(QApplication::activeModalWidget());
      return f != nullptr && f->isActiveWindow() && f->windowHandle()->isExposed();
    }));
    // The scroll box lays its rows out after the show.
    fixtures::NagekomenWerk();
    // Each edit gets its focus from a real click, and the typing is sent to the form as a whole,
    // so the letters land in the right field only if the click worked.
    for (size_t i = 0; i < 3; ++i) {
      fixtures::SysteemKlik(f->edits[i]);
      EXPECT_TRUE(f->edits[i]->hasFocus()) << i;
      fixtures::SysteemTyp(f, kGetypt[i]);
    }
    fixtures::SysteemKlik(f->OkKnop);
    if (f->isVisible()) f->reject();  // a failed step ends the dialog all the same
  });
  ASSERT_TRUE(TSjabDialogForm::Toon(nullptr, d));
  EXPECT_EQ(d.entries[0].tekst, platform::PathToMessageText(kGetypt[0].toStdString()));
  EXPECT_EQ(d.entries[1].tekst, platform::PathToMessageText(kGetypt[1].toStdString()));
  EXPECT_EQ(d.entries[2].tekst, "Ren\xE9");  // plain Windows-1252 where it holds every letter
  // A second form on the same set must turn the stored text, marked form included, back into
  // exactly what was typed.
  TSjabDialogForm opnieuw(nullptr, d, 768, 1024);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(opnieuw.edits[i]->text(), kGetypt[i]);
}

TEST(SjabDialogForm, Screenshots) {
  for (const double schaal : {1.0, 1.5}) {
    // Made before the forms and kept for the whole pass, so that all four kinds are built and
    // drawn at this scale.
    Lettergrootte letter(schaal);
    const QString achter = schaal > 1 ? QStringLiteral("_150") : QString();
    const struct {
      int16_t soort;
      const char* naam;
    } soorten[] = {{kDialoogRadio, "radio"},
                   {kDialoogCheck, "vinkjes"},
                   {kDialoogEdit, "tekst"},
                   {kDialoogGetal, "getal"}};
    for (const auto& s : soorten) {
      // One set of entries serves all four kinds: the value 1 marks the second choice, "Aantal: 12
      // stuks" gives the number field something to pick out, and the long third caption tests the
      // width.
      auto d_ = Dialoog(s.soort, {{"Eerste keuze", "Aantal: 12 stuks", INT32_MIN},
                                  {"Tweede keuze", "tekst", 1},
                                  {"Derde keuze met een langere tekst", "", INT32_MIN}});
      DSet& d = *d_;
      TSjabDialogForm f(nullptr, d, 768, 1024);
      f.show();
      QApplication::processEvents();
      EXPECT_TRUE(f.grab().save(Schermen() + "/sjab_dialoog_" + s.naam + achter + ".png"));
      // A button narrower than its size hint could cut off its caption, which is most likely at
      // the larger scale.
      EXPECT_GE(f.OkKnop->width(), f.OkKnop->sizeHint().width());
      EXPECT_EQ(f.ScrollBox1->verticalScrollBar()->maximum(), 0) << s.naam;
      // The group box stays inside the window: nothing cut at the right.
      EXPECT_LE(f.GroupBox->mapTo(&f, QPoint(f.GroupBox->width(), 0)).x(), f.width()) << s.naam;
    }
  }
}

}  // namespace
