// The kinship window's person lists after a key that the main window
// stopped (a refused text in one of its fields, the letters question
// answered "Nee"), under a home named in Polish and Japanese: the list goes
// back to the person it showed, and once the text is given up the same key
// goes on from there, one person on, with the main window along. Clicks and
// keys come through the window system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <memory>
#include <string>

#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/letters_antwoorder.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/vreemde_thuis.h"
#include "frames/forms/cmp_personenlijst.h"
#include "kinship/forms/frm_verwantschap.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "ui/html_grid.h"

namespace verwantschap_gestopt {

using fixtures::Familie;

// " Łomża": the Ł is not in Windows-1252.
const QString kLomza = QString::fromUtf8(
    " \xC5\x81om\xC5\xBC"
    "a");

void Voor(QWidget& venster) {
  venster.show();
  venster.raise();
  venster.activateWindow();
  fixtures::NagekomenWerk();
}

// The person of a grid row of a list (row 0 is the header).
uint32_t PersoonOp(const TcmpPersonenlijst& lijst, int rij) {
  return lijst.Lijst()[static_cast<size_t>(rij - 1)]->id;
}

class VerwantschapGestopt : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    FrmInfo = new TFrmInfo();
  }
  void TearDown() override {
    venster_.reset();
    delete FrmInfo;
    FrmInfo = nullptr;
    FamilieBestandTest::TearDown();
  }
  // " Łomża" after the place of Pieter's marriage.
  QWidget* TypPlaats() {
    W().PageMain->setCurrentWidget(W().TabPersHuwelijk);
    fixtures::NagekomenWerk();
    fixtures::Activeer(W());
    QWidget* veld = W().DataVeld(QStringLiteral("_RELAPLAC"));
    EXPECT_NE(veld, nullptr);
    if (veld == nullptr) return nullptr;
    fixtures::SysteemKlik(veld);
    fixtures::SysteemToets(&W(), Qt::Key_End);
    for (const QChar c : kLomza) fixtures::SysteemToets(&W(), 0, {}, QString(c));
    return veld;
  }
  // A plain click on the row of the list that shows its person: the keys go
  // to the list, and nothing moves.
  void KlikHuidigeRij(TcmpPersonenlijst& lijst) {
    HtmlGrid* grid = lijst.GrdPersonen;
    const QModelIndex index =
        grid->model()->index(grid->CurrentRow() - 1, std::max(grid->columnAt(0), 0));
    fixtures::SysteemKlik(grid->viewport(), grid->visualRect(index).center());
  }

  fixtures::VreemdeThuis thuis_;
  std::unique_ptr<TfrmVerwantschap> venster_;
};

TEST_F(VerwantschapGestopt, AListGoesBackToItsPersonAfterAStoppedKeyAndGoesOnFromThere) {
  struct Geval {
    const char* naam;
    bool rechts;  // the relative list, else the proband list
    int toets;
    int stap;  // the row the key moves to, from the person shown
  };
  const Geval gevallen[] = {
      {"Down in the relative list", true, Qt::Key_Down, 1},
      {"Up in the relative list", true, Qt::Key_Up, -1},
      {"Down in the proband list", false, Qt::Key_Down, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    W().GotoPersoon(Familie::kPieter, false);
    venster_ = std::make_unique<TfrmVerwantschap>(W().OpenStamboom, &W());
    TfrmVerwantschap& v = *venster_;
    const Personen& personen = W().OpenStamboom->Personen();
    // As the kinship command picks them: the person shown in both lists.
    v.FillProband(personen.GetPersoon(Familie::kPieter));
    v.FillRelatie(personen.GetPersoon(Familie::kPieter));
    v.resize(900, 640);
    TcmpPersonenlijst& lijst = g.rechts ? *v.lstRight : *v.lstLeft;
    ASSERT_EQ(lijst.GetHuidigePersoon(), Familie::kPieter);
    const int naar = lijst.GrdPersonen->CurrentRow() + g.stap;
    ASSERT_GE(naar, 1);
    ASSERT_LT(naar, lijst.GrdPersonen->RowCount());
    const uint32_t volgende = PersoonOp(lijst, naar);
    ASSERT_NE(volgende, Familie::kPieter);

    QWidget* veld = TypPlaats();
    ASSERT_NE(veld, nullptr);
    const QString getypt = fixtures::VeldTekst(veld);
    fixtures::LettersAntwoorder antwoorder;
    // Twice: the question once, then stopped without one.
    for (int poging = 0; poging < 2; ++poging) {
      SCOPED_TRACE(poging == 0 ? "first key" : "second key");
      Voor(v);
      KlikHuidigeRij(lijst);
      fixtures::SysteemToets(&v, g.toets);
      fixtures::NagekomenWerk();
      EXPECT_EQ(Huidig(), Familie::kPieter);
      EXPECT_EQ(fixtures::VeldTekst(veld), getypt);
      EXPECT_EQ(lijst.GetHuidigePersoon(), Familie::kPieter);
    }
    EXPECT_EQ(antwoorder.letterVragen, 1u);

    // Given up with Ctrl+Z in the field: the same key goes one person on.
    fixtures::Activeer(W());
    fixtures::SysteemKlik(veld);
    fixtures::SysteemToets(&W(), Qt::Key_Z, Qt::ControlModifier);
    fixtures::NagekomenWerk();
    ASSERT_FALSE(fixtures::VeldTekst(veld).contains(kLomza));
    Voor(v);
    KlikHuidigeRij(lijst);
    fixtures::SysteemToets(&v, g.toets);
    fixtures::NagekomenWerk();
    EXPECT_EQ(lijst.GetHuidigePersoon(), volgende);
    EXPECT_EQ(Huidig(), volgende);
    venster_.reset();
  }
}

}  // namespace verwantschap_gestopt
