// One field of a record shown by two widgets of the main window (the
// baptism and burial date and place, in the person panel and on their
// pages) is one field: both show what the user typed, as typed; a text kept
// out of the tree at the letters question ("Nee") holds in both, red;
// leaving either stores nothing; Ctrl+Z in either gives the text up in both
// and shows the stored value again. Keys and clicks come through the window
// system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <map>
#include <string>
#include <vector>

#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/letters_antwoorder.h"
#include "fixtures/systeem_invoer.h"
#include "mainwin/forms/frm_persoon.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

const QColor kGedeeldRood(0xB0, 0x00, 0x00);

class GedeeldeVelden : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    // The panel's baptism and burial rows show whatever the person holds.
    Configuratie.Voorkeur.DtbVast = 1;
    W().GotoPersoon(Familie::kPieter, true);
    fixtures::Activeer(W());
  }

  // Every two one-line data fields of the window that hold one tag.
  std::vector<std::pair<QLineEdit*, QLineEdit*>> Paren() {
    std::map<int16_t, std::vector<QLineEdit*>> perTag;
    for (QWidget* w : W().DataVelden()) {
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        perTag[PersonComplete::GetTagNummer(e->objectName().toStdString())].push_back(e);
      }
    }
    std::vector<std::pair<QLineEdit*, QLineEdit*>> paren;
    for (const auto& [tag, velden] : perTag) {
      for (size_t i = 0; i < velden.size(); ++i) {
        for (size_t j = i + 1; j < velden.size(); ++j) paren.emplace_back(velden[i], velden[j]);
      }
    }
    return paren;
  }

  bool Overleden() {
    return PersonComplete(W().OpenStamboom, Familie::kPieter, true)
        .AccessVlag(false, "_DEAT", false);
  }

  // Pieter holds only this value of the pairs' fields, and is not deceased.
  void ZetAlleen(const std::vector<std::pair<QLineEdit*, QLineEdit*>>& paren,
                 const std::string& tag, const std::string& waarde) {
    fixtures::SysteemKlik(W().DataVeld(QStringLiteral("_CODE")));
    PersonComplete p(W().OpenStamboom, Familie::kPieter, true);
    for (const auto& [a, b] : paren) {
      ASSERT_FALSE(p.SetTekst(a->objectName().toStdString(), "").Geweigerd());
    }
    p.SetVlag("_DEAT", false);
    ASSERT_FALSE(p.SetTekst(tag, waarde).Geweigerd());
    W().RefreshPersoon(false, false);
    QApplication::processEvents();
  }

  fixtures::LettersAntwoorder antwoorder_;
};

TEST_F(GedeeldeVelden, ARefusedTextHoldsInBothWidgetsOfItsFieldAndIsGivenUpInBoth) {
  const auto paren = Paren();
  ASSERT_FALSE(paren.empty());
  const QString letter(QChar(0x0141));  // "Ł": not in Windows-1252
  for (const auto& paar : paren) {
    const std::string tag = paar.first->objectName().toStdString();
    const bool datum = tag.find("DATE") != std::string::npos;
    const QString getypt =
        datum ? QStringLiteral("12 ") + letter + QStringLiteral("ut 1900") : letter + "ask";
    for (const int in : {0, 1}) {
      for (const bool gevuld : {false, true}) {
        for (const bool opgevenInAnder : {false, true}) {
          QLineEdit* veld = in == 0 ? paar.first : paar.second;
          QLineEdit* ander = in == 0 ? paar.second : paar.first;
          SCOPED_TRACE(veld->objectName().toStdString() + (gevuld ? ", stored" : ", empty") +
                       (opgevenInAnder ? ", undone in the other" : ", undone in the one typed in"));
          ZetAlleen(paren, tag, gevuld ? (datum ? "1-1-1900" : "Leiden") : "");
          if (HasFatalFailure()) return;
          const std::string voor = Opgeslagen(tag.c_str());
          const QString getoond = Cp1252ToQString(voor);
          ASSERT_EQ(veld->text(), getoond);
          ASSERT_EQ(ander->text(), getoond);
          const bool overleden = Overleden();

          // Typed over the stored value: the other widget shows it as typed.
          fixtures::ToonPagina(veld);
          fixtures::SysteemKlik(veld);
          ASSERT_EQ(QApplication::focusWidget(), veld);
          fixtures::SysteemToets(veld, Qt::Key_A, Qt::ControlModifier);
          fixtures::SysteemTyp(veld, getypt);
          EXPECT_EQ(veld->text(), getypt);
          EXPECT_EQ(ander->text().toStdString(), getypt.toStdString());

          // Left: "Nee", twice, the second time after one key more. Both
          // widgets show what was typed, red; nothing is stored.
          QString gehouden = getypt;
          for (int ronde = 0; ronde < 2; ++ronde) {
            SCOPED_TRACE(ronde);
            const size_t vragen = antwoorder_.letterVragen;
            fixtures::SysteemToets(veld, Qt::Key_Tab);
            EXPECT_TRUE(fixtures::Tot([&] {
              return antwoorder_.letterVragen > vragen && QApplication::focusWidget() == veld;
            }));
            EXPECT_EQ(antwoorder_.letterVragen, vragen + 1);
            for (QLineEdit* w : {veld, ander}) {
              EXPECT_EQ(w->text().toStdString(), gehouden.toStdString())
                  << w->objectName().toStdString();
              EXPECT_EQ(w->palette().color(QPalette::Text), kGedeeldRood)
                  << w->objectName().toStdString();
            }
            EXPECT_EQ(Opgeslagen(tag.c_str()), voor);
            if (ronde == 0) {
              fixtures::SysteemToets(veld, Qt::Key_End);
              fixtures::SysteemTyp(veld, letter);
              gehouden += letter;
            }
          }

          // The other widget entered and left without a key: no question,
          // nothing stored, no date erased, no death ticked.
          const size_t vragen = antwoorder_.letterVragen;
          fixtures::ToonPagina(ander);
          fixtures::SysteemKlik(ander);
          ASSERT_EQ(QApplication::focusWidget(), ander);
          fixtures::SysteemToets(ander, Qt::Key_Tab);
          fixtures::NagekomenWerk();
          EXPECT_EQ(antwoorder_.letterVragen, vragen);
          EXPECT_EQ(Opgeslagen(tag.c_str()), voor);
          EXPECT_EQ(Overleden(), overleden);

          // Ctrl+Z in either gives the text up in both: the stored value,
          // in black, and leaving stores nothing.
          QLineEdit* opgeven = opgevenInAnder ? ander : veld;
          fixtures::ToonPagina(opgeven);
          fixtures::SysteemKlik(opgeven);
          ASSERT_EQ(QApplication::focusWidget(), opgeven);
          fixtures::SysteemToets(opgeven, Qt::Key_Z, Qt::ControlModifier);
          for (QLineEdit* w : {veld, ander}) {
            EXPECT_EQ(w->text().toStdString(), getoond.toStdString())
                << w->objectName().toStdString();
            EXPECT_NE(w->palette().color(QPalette::Text), kGedeeldRood)
                << w->objectName().toStdString();
          }
          fixtures::SysteemToets(opgeven, Qt::Key_Tab);
          fixtures::NagekomenWerk();
          EXPECT_EQ(antwoorder_.letterVragen, vragen);
          EXPECT_EQ(Opgeslagen(tag.c_str()), voor);
          EXPECT_EQ(Overleden(), overleden);
        }
      }
    }
  }
}

}  // namespace
