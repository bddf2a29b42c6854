/*
 * Checks the text edit popup menu: first the order, names, captions and shortcuts of its items,
 * then what each item does to the field handed over with SetVeld. The second test works on the
 * application's clipboard, so every case refills it before an item is triggered.
 */
#include "mainwin/forms/frm_generic.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <functional>
#include <string>

namespace {

TEST(FrmGenericTest, TheMenuHoldsTheSixItemsInOrder) {
  TFrmGeneric venster;
  const QList<QAction*> acties = venster.GenericTextEditMenu->actions();
  struct Verwacht {
    const char* naam;
    QString caption;
    QString toets;
  } verwacht[] = {
      {"MitKnippen", "Knippen", "Ctrl+X"},
      {"MitKopieren", QString::fromUtf8("Kopi\u00EBren"), "Ctrl+C"},
      {"MitPlakken", "Plakken", "Ctrl+V"},
      {"MitVerwijderen", "Verwijderen", ""},
      {"N1", "", ""},
      {"MitSelecteren", "Alles selecteren", "Ctrl+A"},
  };
  // Stops the test on a wrong count, since the loop below would otherwise index past the end of
  // the shorter list.
  ASSERT_EQ(acties.size(), static_cast<qsizetype>(std::size(verwacht)));
  for (size_t i = 0; i < std::size(verwacht); ++i) {
    SCOPED_TRACE(verwacht[i].naam);
    QAction* a = acties[static_cast<qsizetype>(i)];
    EXPECT_EQ(a->objectName(), QString::fromLatin1(verwacht[i].naam));
    EXPECT_EQ(a->isSeparator(), verwacht[i].naam == std::string("N1"));
    if (!a->isSeparator()) EXPECT_EQ(a->text(), verwacht[i].caption);
    // PortableText spells the keys the same on every platform and in every language; an item
    // without a shortcut gives an empty string.
    EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), verwacht[i].toets);
  }
  EXPECT_TRUE(venster.isHidden());
}

// Each item on a one-line field, and nothing on a memo.
TEST(FrmGenericTest, ItemsActOnALineEditOnly) {
  TFrmGeneric venster;
  struct Geval {
    const char* naam;
    QAction* TFrmGeneric::*item;
    QString tekst;  // of the field afterwards
    QString klembord;
  } gevallen[] = {
      {"knippen", &TFrmGeneric::MitKnippen, "Vries", "de "},
      {"kopieren", &TFrmGeneric::MitKopieren, "de Vries", "de "},
      {"plakken", &TFrmGeneric::MitPlakken, "klad Vries", "klad "},
      {"verwijderen", &TFrmGeneric::MitVerwijderen, "Vries", "klad "},
      {"alles selecteren", &TFrmGeneric::MitSelecteren, "de Vries", "klad "},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    QGuiApplication::clipboard()->setText(QStringLiteral("klad "));
    QLineEdit edit(QStringLiteral("de Vries"));
    // Selects "de ", so cutting leaves "Vries" and pasting over it gives "klad Vries".
    edit.setSelection(0, 3);
    QPlainTextEdit memo(QStringLiteral("de Vries"));
    memo.selectAll();
    // The memo goes first, while the clipboard still holds "klad "; with all its text selected, a
    // cut, paste or delete that did act would show.
    venster.SetVeld(&memo);
    (venster.*g.item)->trigger();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("de Vries"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("klad "));
    venster.SetVeld(&edit);
    (venster.*g.item)->trigger();
    EXPECT_EQ(edit.text(), g.tekst);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), g.klembord);
  }
  // Select all leaves the whole text selected.
  QLineEdit edit(QStringLiteral("Jan"));
  // Calls the handler directly with the field as argument, without SetVeld or the menu item.
  venster.MitSelecterenClick(&edit);
  EXPECT_EQ(edit.selectedText(), QStringLiteral("Jan"));
  // A field that is gone is no field.
  venster.SetVeld(nullptr);
  // Nothing is compared here: the step passes when triggering without a field does not crash.
  venster.MitKnippen->trigger();
  QGuiApplication::clipboard()->clear();
}

}  // namespace
