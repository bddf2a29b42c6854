// The rule dialog offscreen: a rule composed in the lists, read back,
// reopened and shown the same; the focus rule; a screenshot.
#include "groups/forms/dlg_selectie.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "groups/forms/cmp_selectie.h"
#include "ui/helmrod_help.h"

namespace {

// The folder is made on demand below the build directory; mkpath also succeeds when it already
// exists.
QString Map() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// Qt emits activated only for a choice by the user, not for setCurrentIndex, so it is emitted by
// hand. findText gives -1 for an unknown label; the ASSERT then leaves this helper, while the
// calling test goes on.
void Kies(QComboBox* lijst, const char* label) {
  const int i = lijst->findText(QString::fromLatin1(label));
  ASSERT_GE(i, 0) << label;
  lijst->setCurrentIndex(i);
  emit lijst->activated(i);
}

// As typed: the frame follows the user's edits, not programmatic ones.
void Typ(QLineEdit* edit, const char* tekst) {
  // setText does not emit textEdited, so the signal follows separately, with the text as the field
  // holds it.
  edit->setText(QString::fromLatin1(tekst));
  emit edit->textEdited(edit->text());
}

class DlgSelectieTest : public ::testing::Test {
 protected:
  fixtures::Familie f_;
};

TEST_F(DlgSelectieTest, ARuleComposedInTheListsIsReadBackAndShownTheSame) {
  // Declared outside the block, because the second dialog is opened with what the first one gave
  // after it is gone.
  SelectieCriterium regel;
  {
    TDlgSelectie d(nullptr, SelectieCriterium::Zoekregel(), &f_.Boom());
    d.show();
    TcmpSelectie& f = *d.cmpSelectie;
    Kies(f.CmbParent, "Geboorte");
    Kies(f.CmbToken, "Datum geboorte");
    Kies(f.CmbConditie, "is kleiner dan");
    // A condition without a value cannot be confirmed yet. The boxes for case and whole words stay
    // hidden with this date field.
    EXPECT_FALSE(d.ButOK->isEnabled());
    EXPECT_TRUE(f.ChkCase->isHidden());
    EXPECT_TRUE(f.ChkWord->isHidden());
    Typ(f.TxtWaarde, "1850");
    EXPECT_TRUE(d.ButOK->isEnabled());
    d.ButOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    regel = d.Criterium();
  }
  EXPECT_EQ(regel.rubriek, -982);
  EXPECT_EQ(regel.veld, 35);
  EXPECT_EQ(regel.operatorToken, -1993);
  // The date typed as "1850" is kept as a number in getal, and the text value stays empty.
  EXPECT_EQ(regel.Waarde(), "");
  EXPECT_NE(regel.getal, 0);

  TDlgSelectie d(nullptr, regel, &f_.Boom());
  d.show();
  const TcmpSelectie& f = *d.cmpSelectie;
  EXPECT_EQ(f.CmbParent->currentText(), QStringLiteral("Geboorte"));
  EXPECT_EQ(f.CmbToken->currentText(), QStringLiteral("Datum geboorte"));
  EXPECT_EQ(f.CmbConditie->currentText(), QStringLiteral("is kleiner dan"));
  // A Datum made from the stored number must give the same number back, so getal holds a date in
  // the form that Datum uses itself.
  EXPECT_EQ(Datum(static_cast<uint32_t>(regel.getal)).GetWaarde(),
            static_cast<uint32_t>(regel.getal));
  EXPECT_FALSE(f.TxtWaarde->text().isEmpty());
  EXPECT_TRUE(d.ButOK->isEnabled());
  d.ButOK->click();
  // Confirming without a change must return an equal rule, or merely opening and closing the
  // dialog would alter it.
  EXPECT_EQ(d.Criterium(), regel);
}

TEST_F(DlgSelectieTest, FocusCancelAndAnUnreadableCount) {
  {
    TDlgSelectie d(nullptr, SelectieCriterium::Zoekregel(), &f_.Boom());
    d.show();
    QApplication::processEvents();
    // A new search rule starts in the value field, so the user can type at once. The next block
    // shows that an existing rule with a value does not put the focus there.
    EXPECT_EQ(QApplication::focusWidget(), d.cmpSelectie->TxtWaarde);
    EXPECT_EQ(HelpContextOf(&d), TDlgSelectie::kHelpContext);
  }
  {
    const SelectieCriterium persoon(81, 3, -1991, "Smit", false, false);
    TDlgSelectie d(nullptr, persoon, &f_.Boom());
    d.show();
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), d.cmpSelectie->TxtWaarde);
    Typ(d.cmpSelectie->TxtWaarde, "Smitje");
    d.ButAnnuleer->click();
    // After Cancel the dialog still gives the rule it was opened with, and "Smitje" is dropped.
    EXPECT_EQ(d.Criterium(), persoon);
  }
  {
    SelectieCriterium telling(86, 88, -1994, "", false, true);
    // A count is kept in getal, not in the text value, so it is set apart from the constructor.
    telling.getal = 2;
    TDlgSelectie d(nullptr, telling, &f_.Boom());
    d.show();
    Typ(d.cmpSelectie->TxtWaarde, "twee");
    EXPECT_FALSE(d.ButOK->isEnabled());
    // Enter must not get past the disabled OK button: with "twee" in the field the rule keeps its
    // old count of 2. With "3" the button works again and getal becomes 3.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&d, &enter);
    EXPECT_EQ(d.Criterium(), telling);
    Typ(d.cmpSelectie->TxtWaarde, "3");
    EXPECT_TRUE(d.ButOK->isEnabled());
    d.ButOK->click();
    EXPECT_EQ(d.Criterium().getal, 3);
  }
}

TEST_F(DlgSelectieTest, Screenshot) {
  for (const double schaal : {1.0, 1.5}) {
    // Made before the dialog, so that the dialog is laid out at this size. It lives for one pass
    // of the loop.
    Lettergrootte letter(schaal);
    TDlgSelectie d(nullptr, SelectieCriterium(81, 3, -1991, "Smit", true, false), &f_.Boom());
    d.show();
    QApplication::processEvents();
    // A visible widget narrower than its own minimum hint would show cut-off text. Hidden ones are
    // skipped, as their size says nothing about what the user sees.
    for (QWidget* w : d.findChildren<QWidget*>()) {
      if (w->isVisible()) {
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << schaal;
      }
    }
    const QString naam = schaal > 1.0 ? QStringLiteral("_150") : QString();
    EXPECT_TRUE(d.grab().save(Map() + "/selectieregel" + naam + ".png"));
  }
}

}  // namespace
