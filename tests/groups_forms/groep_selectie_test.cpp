// The relatives composition dialog and the window of the expansion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "../kinship/kin_boom.h"
#include "fixtures/lettergrootte.h"
#include "groups/forms/dlg_groep_selectie.h"
#include "groups/forms/dlg_selectie_persoon_bewaar.h"
#include "groups/verwanten_uitbreiding.h"
#include "settings/configuratie.h"
#include "store/koppel_lijst.h"
#include "ui/gauge.h"
#include "ui/helmrod_help.h"

namespace {

using G = GroepSelectieKeuze;
namespace vv = verwanten_vlag;

// A click with the modifiers held: the release event tells the dialog which
// modifiers came with the click, then the button is clicked.
void Klik(QAbstractButton* knop, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The centre is in the button's own coordinates; the event also wants it in screen coordinates,
  // so it is mapped below.
  const QPointF midden(knop->width() / 2.0, knop->height() / 2.0);
  QMouseEvent uit(QEvent::MouseButtonRelease, midden, knop->mapToGlobal(midden), Qt::LeftButton,
                  Qt::NoButton, mods);
  // sendEvent returns only after the event is handled, so the modifiers are known before click()
  // fires the handlers; click() carries no modifiers itself. A release without a press before it
  // does not click the button, so there is one click and not two.
  QApplication::sendEvent(knop, &uit);
  knop->click();
}

// Typing as the user does: each character through the validator.
void Typ(QLineEdit* veld, const QString& tekst) {
  for (const QChar c : tekst) {
    // The line edit inserts the event's text, so key code 0 is enough. setText would bypass the
    // validator, which is why typing goes through key events.
    QKeyEvent in(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(veld, &in);
  }
}

QString Map() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  // mkpath also succeeds when the folder is already there, so each test can ask for it in any
  // order.
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

class GroepSelectieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy must come before Onthoud, which writes the default choices over the global
    // preferences; TearDown puts the copy back so that no choice leaks into the next test.
    bewaard_ = Configuratie.Voorkeur;
    G().Onthoud(Configuratie.Voorkeur);  // Persoon, nothing included, degree 3
  }
  void TearDown() override { Configuratie.Voorkeur = bewaard_; }
  VOORKEUR_REC bewaard_;
};

TEST_F(GroepSelectieTest, ShiftOnABoxSetsEveryBoxAndSubBoxesFollowTheirMainBox) {
  TDlgGroepSelectie d(nullptr, "", true, false, true, nullptr);
  d.show();
  // All boxes start cleared, so a Shift click on this one box sets the whole row, which gives all
  // eight bits of composition2.
  Klik(d.Chk[G::kGetuigen], Qt::ShiftModifier);
  for (QCheckBox* c : d.Chk) EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
  EXPECT_EQ(d.GetVerwantenKeuze().keuze.composition2, 0xFF);
  // Clearing "Kinderen" disables its sub-boxes; their marks stay and count.
  Klik(d.Chk[G::kKinderen]);
  EXPECT_FALSE(d.Chk[G::kKinderen]->isChecked());
  EXPECT_FALSE(d.Chk[G::kPartnersKinderen]->isEnabled());
  EXPECT_FALSE(d.Chk[G::kOudersPartnersKinderen]->isEnabled());
  EXPECT_TRUE(d.Chk[G::kPartnersKinderen]->isChecked());
  const VerwantenKeuze k = d.GetVerwantenKeuze().keuze;
  // The main bit goes while the partners' bit stays: a disabled sub-box is still read for the
  // composition. The sub-box under another main box stays enabled.
  EXPECT_EQ(k.composition2 & vv::k2Kinderen, 0);
  EXPECT_NE(k.composition2 & vv::k2KinderenPartners, 0);
  EXPECT_TRUE(d.Chk[G::kPartnersBroersEnZusters]->isEnabled());
  // The clicked box is still set at this point, so the same Shift click now clears every box,
  // including the disabled ones.
  Klik(d.Chk[G::kGetuigen], Qt::ShiftModifier);
  for (QCheckBox* c : d.Chk) EXPECT_FALSE(c->isChecked());
  EXPECT_FALSE(d.Chk[G::kOudersPartners]->isEnabled());
  d.reject();
}

TEST_F(GroepSelectieTest, TheDegreeTakesDigitsOnlyAndIsStoredValidAlsoOnCancel) {
  {
    TDlgGroepSelectie d(nullptr, "", true, false, true, nullptr);
    d.show();
    Klik(d.Rad[G::kVerwanten]);
    EXPECT_TRUE(d.EdtGraad->isEnabled());
    // Choosing a line kind after "Verwanten" leaves the degree box as it is.
    Klik(d.Rad[G::kStamreeks]);
    EXPECT_TRUE(d.EdtGraad->isEnabled());
    Klik(d.Rad[G::kVerwanten]);
    d.EdtGraad->clear();
    // The letters and the comma are refused one at a time, so "x1,5a" leaves "15" in the box.
    Typ(d.EdtGraad, "x1,5a");
    EXPECT_EQ(d.EdtGraad->text(), "15");
    d.EdtGraad->clear();
    // A zero can be typed, but it is read back as 1, the lowest degree.
    Typ(d.EdtGraad, "0");
    EXPECT_EQ(d.GetVerwantenKeuze().keuze.degree, 1u);
    Klik(d.Chk[G::kPartners]);
    d.reject();  // Cancel keeps the shown choices for the next time
  }
  // For "Verwanten" the stored kind is the degree itself: 1 here, from the typed zero, and 62 at
  // the end of the test.
  EXPECT_EQ(Configuratie.Voorkeur.GroepSelectieSoort, 1);
  EXPECT_TRUE(Configuratie.Voorkeur.GroepSelectieOptie());
  {
    // A second dialog proves that the choices come back from the preferences, with the corrected 1
    // in the box instead of the 0 that was typed.
    TDlgGroepSelectie d(nullptr, "", true, false, true, nullptr);
    d.show();
    EXPECT_TRUE(d.Rad[G::kVerwanten]->isChecked());
    EXPECT_TRUE(d.Chk[G::kPartners]->isChecked());
    EXPECT_EQ(d.EdtGraad->text(), "1");
    // A degree beyond the ancestor numbers is held to 62.
    d.EdtGraad->setText("999");
    EXPECT_EQ(d.GetVerwantenKeuze().keuze.degree, 62u);
    d.accept();
  }
  // OK stores the limited degree, not the 999 that stood in the box.
  EXPECT_EQ(Configuratie.Voorkeur.GroepSelectieSoort, 62);
}

TEST_F(GroepSelectieTest, WithoutTheCompositionPanelTheKindIsPersoon) {
  // Choices are remembered first, so that the dialog has a kind other than Persoon to ignore.
  G herinnerd;
  herinnerd.soort = G::kGenealogie;
  herinnerd.insluiting[G::kOuders] = true;
  herinnerd.Onthoud(Configuratie.Voorkeur);
  TDlgGroepSelectie d(nullptr, "", true, false, false, nullptr);
  d.show();
  EXPECT_FALSE(d.PnlBottomLeft->isVisible());
  // The remembered kind still marks its radio button, yet the result below holds Persoon; the
  // remembered box for the parents does count.
  EXPECT_TRUE(d.Rad[G::kGenealogie]->isChecked());
  const VerwantenKeuze k = d.GetVerwantenKeuze().keuze;
  EXPECT_EQ(k.composition1, vv::k1Persoon | vv::k1Ouders);
  EXPECT_EQ(k.composition3, 0);
  EXPECT_EQ(HelpContextOf(&d), 11417200);
  d.reject();
}

TEST_F(GroepSelectieTest, OkCreatesTheRelativesGroupAndAStoredCompositionIsShown) {
  kin::Boom b;
  TDlgGroepSelectie d(nullptr, "Familie Smit", false, true, true, &b.S());
  EXPECT_EQ(HelpContextOf(&d), 11417100);
  d.show();
  EXPECT_TRUE(d.PnlTop->isVisible());
  EXPECT_EQ(d.EdtGroepnaam->text(), "Familie Smit");
  d.accept();
  // An assertion that ends the test, because the group is looked up by this id next.
  ASSERT_NE(d.GroepId(), 0u);
  const GROEP g = b.S().GetGroep(d.GroepId());
  EXPECT_EQ(g.kind, 2);
  EXPECT_NE(g.name, 0u);

  // Degree 7 with brothers and sisters but without parents: the sub-box of the first is enabled
  // below and that of the second is not.
  const VerwantenKeuze opgeslagen{vv::k1TotGraad | vv::k1BroersZussen, vv::k2Getuigen, 0, 0, 7};
  TDlgGroepSelectie wijzig(nullptr, &b.S(), opgeslagen);
  wijzig.show();
  EXPECT_FALSE(wijzig.PnlTop->isVisible());
  EXPECT_TRUE(wijzig.Rad[G::kVerwanten]->isChecked());
  EXPECT_EQ(wijzig.EdtGraad->text(), "7");
  EXPECT_TRUE(wijzig.EdtGraad->isEnabled());
  EXPECT_TRUE(wijzig.Chk[G::kPartnersBroersEnZusters]->isEnabled());
  EXPECT_FALSE(wijzig.Chk[G::kOudersPartners]->isEnabled());
  // Reading the untouched dialog must give back what was put in, so opening a stored composition
  // and confirming it changes nothing.
  const VerwantenKeuze terug = wijzig.GetVerwantenKeuze().keuze;
  EXPECT_EQ(terug.composition1, opgeslagen.composition1);
  EXPECT_EQ(terug.composition2, opgeslagen.composition2);
  EXPECT_EQ(terug.degree, 7u);
  wijzig.reject();
}

TEST_F(GroepSelectieTest, Screenshots) {
  for (const double schaal : {1.0, 1.5}) {
    // Declared before the dialog, so the font scale is in place when the controls are built and
    // outlives them.
    Lettergrootte letters(schaal);
    TDlgGroepSelectie d(nullptr, "Familie Smit", false, true, true, nullptr);
    d.show();
    Klik(d.Rad[G::kVerwanten]);
    Klik(d.Chk[G::kBroersEnZusters]);
    const QString naam = schaal > 1 ? "dlg_groep_selectie_150.png" : "dlg_groep_selectie.png";
    EXPECT_TRUE(d.grab().save(Map() + "/" + naam));
    // Every control is fully inside the dialog.
    for (QWidget* w : d.findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      // Controls sit in nested panels, so each rectangle is mapped to the dialog's coordinates
      // before the comparison.
      const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
      EXPECT_TRUE(d.rect().contains(r)) << w->objectName().toStdString();
    }
    d.reject();
  }
}

TEST(SelectieVenster, AStopDuringALargeClosureStoresWhatWasFoundAndSaysMoment) {
  synthetic::FamilieBoom t(20000, 7);
  GROEP g;
  g.kind = 2;
  EXPECT_TRUE(t.Tree().AddGroep(g));
  Conditie c;
  c.groupId = g.groupId;
  c.referencePersonId = 1;
  c.kind = 2;
  c.keuze = {static_cast<uint8_t>(vv::k1Persoon | vv::k1Ouders),
             static_cast<uint8_t>(vv::k2Partners | vv::k2Kinderen | vv::k2Koppelingen), 0, 0, 3};
  const std::vector<Conditie> cs{c};
  TDlgSelectiePersoonBewaar w(nullptr, &t.Tree(), &cs, 0);
  bool opname = false;
  // Queued before Run, which does not return until the work ends. The timer fires once Run handles
  // events, so the click lands in the middle of the work.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Selectie samenstellen");
    EXPECT_TRUE(w.grab().save(Map() + "/dlg_selectie_persoon_bewaar.png"));
    opname = true;
    Klik(w.butStop);
    // The click only announces the stop: the button is disabled against a second click, and Run
    // ends afterwards.
    EXPECT_EQ(w.butStop->text(), "Moment");
    EXPECT_FALSE(w.butStop->isEnabled());
  });
  EXPECT_FALSE(w.Run());
  // Without this flag the checks inside the timer could be skipped unnoticed.
  EXPECT_TRUE(opname);
  EXPECT_FALSE(w.isVisible());
  const size_t leden = t.Tree().Groepen().Find(g.groupId).Ids().size();
  // More than one member proves that the partial result was stored; fewer than 20000 proves that
  // the work was cut short.
  EXPECT_GT(leden, 1u);
  EXPECT_LT(leden, 20000u);
}

}  // namespace
