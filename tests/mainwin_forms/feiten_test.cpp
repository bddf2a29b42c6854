// Facts, witnesses, relation forms and orders in the main window offscreen,
// on the family of the fixture: a fact added through the real dialog, the
// fact grid's keys, the way from a witness to its role and back, the form
// menus and the order keys and popups; screenshots of the fact dialog's
// pages and of the "Feiten" page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/datum_parser.h"
#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_venster.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/relatie_dialoog_nep.h"
#include "mainwin/feit_commandos.h"
#include "mainwin/forms/dlg_feit.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

// Checks the fact, witness and order commands by working a real TDlgFeit and the grids' own
// handlers, and then reading the result from HuidigePersoon, the grids and the tree. The dialog is
// modal, so the code that fills it is handed to InDialoog before the command starts and runs
// inside the dialog's event loop. Grids with a header count facts from row 1, whereas the witness,
// partner and child grids start at row 0. SetUp and TearDown keep the global DlgFeit valid for as
// long as the window exists.
class FeitenVenster : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.KleurInvoer = 0xE0FFFF;  // light yellow, as a user may choose
    // The last used kind and category are globals that a stored fact changes. Resetting them makes
    // the dialog open on its first kind whatever test ran before.
    LaatsteFeitSoort = -1;
    LaatsteFeitCategorie = 0;
    dialoog_ = std::make_unique<TDlgFeit>();
    // DlgFeit only points to the dialog, which dialoog_ owns. It is set before OpenVenster so that
    // the window never runs without it.
    DlgFeit = dialoog_.get();
    OpenVenster();
  }
  void TearDown() override {
    // The order matters: the window goes first, since it may still use the dialog, then the global
    // pointer is cleared, and only then is the dialog destroyed.
    FamilieVensterTest::TearDown();
    DlgFeit = nullptr;
    dialoog_.reset();
  }

  // A row of a grid with a header row, counted as the grid counts: row 0 is
  // the header.
  static void KiesFeit(HtmlGrid* grid, int rij) {
    // The scope object lives until the end of the function, so the row changes while it is in
    // force.
    VensterVullenScope vullen;
    grid->SetCurrentRow(rij);
  }
  // Gives the current row, or -1 when there is none. Declaring it here hides the base class's
  // functions of the same name, and the using line that follows brings those back.
  static int Rij(const HtmlGrid* grid) {
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
  }
  using FamilieVensterTest::Rij;
  // Runs werk inside the next modal dialog's event loop.
  static void InDialoog(std::function<void()> werk) {
    // A timer of 0 ms fires once an event loop runs again, and for a modal dialog that is the
    // dialog's own. This must therefore be called before the command that opens it; processEvents
    // first lets the dialog finish showing.
    QTimer::singleShot(0, [werk = std::move(werk)] {
      QApplication::processEvents();
      werk();
    });
  }
  void Bewaar(QWidget* w, const char* naam) {
    QApplication::processEvents();  // a changed font reaches the layouts
    // The size is fitted after the pending events, as a page or font change alters the space
    // needed, and the events of the resize are handled before the picture is taken.
    w->adjustSize();
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(Map() + "/" + naam));
  }

  std::unique_ptr<TDlgFeit> dialoog_;
};

TEST_F(FeitenVenster, AFactThroughTheRealDialogWithScreenshotsOfItsPages) {
  TFrmPersoon& w = W();
  ASSERT_EQ(w.HuidigePersoon->feiten.size(), 1u);
  TDlgFeit& d = *dialoog_;
  std::vector<std::string> gezien;
  // These checks run later, while the trigger at the end of the test is waiting for the dialog.
  // The captured locals are still alive then, because the test does not return before the trigger
  // does.
  InDialoog([&] {
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.CmbSoort->currentIndex(), 0) << "no kind used yet: Adres";
    EXPECT_FALSE(d.ButOK->isEnabled());
    EXPECT_TRUE(d.ButVolgende->isVisible());
    EXPECT_EQ(d.EdtPostcode->maxLength(), 15);
    EXPECT_EQ(d.EdtVan->maxLength(), 31);
    EXPECT_EQ(d.EdtTot->maxLength(), 31);
    d.EdtStraat->setText(QStringLiteral("Kerkstraat"));
    d.EdtPostcode->setText(QStringLiteral("1234 AB"));
    Bewaar(&d, "feit_adres.png");
    // Several kinds share one page of the dialog. Kind 8 uses the religion page, so the label and
    // the window title are what tell the user that a title is being entered.
    d.CmbSoort->setCurrentIndex(8);
    EXPECT_EQ(d.PageControl1->currentWidget(), d.TabReligie);
    EXPECT_EQ(d.LblReligie->text(), QStringLiteral("Titel"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Titel"));
    d.EdtReligie->setText(QStringLiteral("baron"));
    Bewaar(&d, "feit_titel.png");
    d.CmbSoort->setCurrentIndex(10);
    EXPECT_EQ(d.PageControl1->currentWidget(), d.TabSheet1);
    d.EdtOv1->setPlainText(QStringLiteral("zingen"));
    d.CmbCategorie->setEditText(QString());
    Bewaar(&d, "feit_overig.png");
    // No category: refused, the dialog stays.
    d.ButOK->click();
    EXPECT_TRUE(d.isVisible());
    // The lower-case text has to find the existing category instead of adding a second one; the
    // stored fact is compared with the id of "Hobby" below.
    d.CmbCategorie->setEditText(QStringLiteral("hobby"));  // Els's category, other case
    {
      // Kept in a block of its own so that the larger font ends before OK is pressed.
      const Lettergrootte groot(1.5);
      Bewaar(&d, "feit_overig_150.png");
    }
    d.ButOK->click();
  });
  w.Actie(QStringLiteral("MenuPersoonFeitToevoegen"))->trigger();
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0].tekst, "Er is geen categorie opgeven");
  ASSERT_EQ(w.HuidigePersoon->feiten.size(), 2u);
  // The stored kind is not the row in the combo box: the user chose row 10, and the fact has type
  // 3.
  EXPECT_EQ(LaatsteFeitSoort, 3);
  EXPECT_EQ(LaatsteFeitCategorie, 0) << "the category list holds Hobby alone";
  bool hobby = false;
  for (const FEIT& f : w.HuidigePersoon->feiten) {
    // The new fact is found by its type, since its place in the list is not fixed; the flag makes
    // the test fail if no such fact turns up.
    if (f.type == 3) {
      hobby = true;
      EXPECT_EQ(f.value, familie_.Boom().Pool(PoolSlot(kPoolCategorie))->FindId("Hobby"));
      EXPECT_EQ(PoolTekstOfLeeg(&familie_.Boom(), kPoolNotitie, f.note, false), "zingen");
    }
  }
  EXPECT_TRUE(hobby);
  EXPECT_EQ(w.GrdFeit->RowCount(), 3) << "header and two facts";
  // The "Feiten" page as it now looks.
  w.PageMain->setCurrentWidget(w.TabFeit);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(Map() + "/feiten_pagina.png"));
}

TEST_F(FeitenVenster, ChangingAFactHidesTheNextButtonAndTheAddToBoxes) {
  TFrmPersoon& w = W();
  TDlgFeit& d = *dialoog_;
  // Row 0 is the header, so row 1 is the first fact. The double click further down names the
  // column first and then the row.
  KiesFeit(w.GrdFeit, 1);
  InDialoog([&] {
    EXPECT_FALSE(d.ButVolgende->isVisible());
    for (QCheckBox* c : {d.ChkOuders, d.ChkGezin, d.ChkPartner, d.ChkKinderen}) {
      EXPECT_FALSE(c->isEnabled());
      EXPECT_FALSE(c->isChecked());
    }
    EXPECT_EQ(d.EdtStraat->text(), QStringLiteral("Dorpsstraat"));
    EXPECT_EQ(d.EdtPlaats->text(), QStringLiteral("Utrecht"));
    d.EdtPlaats->setText(QStringLiteral("Zeist"));
    d.ButOK->click();
  });
  w.GrdFeit->OnDblClick(0, 1);
  // Still one fact: the change replaces the old one and does not add a second.
  ASSERT_EQ(w.HuidigePersoon->feiten.size(), 1u);
  EXPECT_EQ(
      PoolTekstOfLeeg(&familie_.Boom(), kPoolPlaats, w.HuidigePersoon->feiten[0].place, false),
      "Zeist");
}

// A date the reader finds nothing in keeps the dialog open with the focus in
// that field; the fact keeps its date.
TEST_F(FeitenVenster, ADateThatIsNotReadKeepsTheDialogAndTheStoredDate) {
  TFrmPersoon& w = W();
  TDlgFeit& d = *dialoog_;
  const uint32_t van = w.HuidigePersoon->feiten[0].fromDate;
  ASSERT_NE(van, 0u);
  KiesFeit(w.GrdFeit, 1);
  InDialoog([&] {
    // One field at a time gets an unreadable text and then its old text back, so each refusal is
    // caused by that field alone. Two fields give the two messages counted later.
    for (QLineEdit* veld : {d.EdtVan, d.EdtTot}) {
      const QString was = veld->text();
      veld->setText(QStringLiteral("abc"));
      d.ButOK->click();
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.focusWidget(), veld);
      veld->setText(was);
    }
    d.EdtTot->setText(QStringLiteral("voor 1960"));  // read in part: taken
    d.ButOK->click();
  });
  w.GrdFeit->OnDblClick(0, 1);
  ASSERT_EQ(vraag_.gevraagd.size(), 2u);
  EXPECT_EQ(vraag_.gevraagd[0].tekst,
            "De datum is niet opgeslagen: de tekst is niet als datum gelezen.");
  ASSERT_EQ(w.HuidigePersoon->feiten.size(), 1u);
  EXPECT_EQ(w.HuidigePersoon->feiten[0].fromDate, van);
  // The expected value comes from the same reader that the dialog's text goes through, so the test
  // holds however "voor 1960" is encoded.
  EXPECT_EQ(w.HuidigePersoon->feiten[0].untilDate, TekstToDatum("voor 1960").GetWaarde());
}

TEST_F(FeitenVenster, EscapeCancelsTheAddAndStoresNothing) {
  TFrmPersoon& w = W();
  TDlgFeit& d = *dialoog_;
  InDialoog([&] {
    d.EdtStraat->setText(QStringLiteral("Laan"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the dialog, so it arrives whichever field has the focus.
    QApplication::sendEvent(&d, &escape);
  });
  w.Actie(QStringLiteral("Feittoevoegen1"))->trigger();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(w.HuidigePersoon->feiten.size(), 1u);
  InDialoog([&] { d.ButCancel->click(); });
  // Here the dialog is shown without the main window, to see the result itself: pressing Cancel
  // makes Toon return 2.
  EXPECT_EQ(d.Toon(), 2);
}

// Change and delete take the fact of the selected row; the header row and
// no row select none, through the key, the action and the popup alike.
TEST_F(FeitenVenster, HeaderRowSelectsNoFact) {
  TFrmPersoon& w = W();
  KiesFeit(w.GrdFeit, 0);  // the grid cannot select its header row
  EXPECT_EQ(w.GrdFeit->CurrentRow(), -1);
  QKeyEvent wis(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // Delete counts as handled even with no fact selected, so the key goes no further, but nothing
  // is asked and nothing is removed.
  EXPECT_TRUE(w.GrdFeit->OnKeyDown(&wis));
  w.Actie(QStringLiteral("ActPersoonFeitVerwijder"))->trigger();
  w.Actie(QStringLiteral("FeitVerwijderen"))->trigger();
  // No InDialoog is waiting, so if this opened the dialog nobody would close it and the test would
  // hang rather than fail.
  w.Actie(QStringLiteral("ActPersoonFeitWijzig"))->trigger();  // would block in a modal dialog
  EXPECT_TRUE(vraag_.gevraagd.empty());
  EXPECT_EQ(w.HuidigePersoon->feiten.size(), 1u);
  QKeyEvent ander(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  EXPECT_FALSE(w.GrdFeit->OnKeyDown(&ander));
  // The fact row with the key: asked, and deleted on Yes.
  KiesFeit(w.GrdFeit, 1);
  EXPECT_EQ(w.GrdFeit->CurrentRow(), 1);
  vraag_.antwoorden.push_back(VraagAntwoord{1, false});
  EXPECT_TRUE(w.GrdFeit->OnKeyDown(&wis));
  EXPECT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_TRUE(w.HuidigePersoon->feiten.empty());
  // Emitting the signal runs the code that sets the items' states without opening a menu, which
  // would wait for the user. With no facts left, adding is the one thing still possible.
  emit w.Menu(QStringLiteral("PupFeit"))->aboutToShow();
  EXPECT_FALSE(w.Actie(QStringLiteral("FeitWijzigen"))->isEnabled());
  EXPECT_FALSE(w.Actie(QStringLiteral("FeitVerwijderen"))->isEnabled());
  EXPECT_TRUE(w.Actie(QStringLiteral("Feittoevoegen1"))->isEnabled());
}

TEST_F(FeitenVenster, FromAWitnessToItsRoleAndBack) {
  TFrmPersoon& w = W();
  w.GotoPersoon(Familie::kTom, true);
  w.PageMain->setCurrentWidget(w.TabGeboorte);
  KiesRij(w.GrdGetuigen, 0);
  w.GrdGetuigen->OnDblClick(0, 0);
  ASSERT_EQ(Huidig(), Familie::kHenk);
  EXPECT_EQ(w.PageMain->currentWidget(), w.TabFeit);
  // Henk is a witness in more than one place, so the row must be checked through the person it
  // names: the jump has to land on his role for Tom.
  const int rol = Rij(w.GrdWasGetuige);
  ASSERT_GE(rol, 0);
  EXPECT_EQ(w.HuidigePersoon->getuigenissen[static_cast<size_t>(rol)].persoon.persoon.id,
            Familie::kTom)
      << "the role at the birth, not the one at the marriage";
  w.GrdWasGetuige->OnDblClick(0, rol);
  ASSERT_EQ(Huidig(), Familie::kTom);
  EXPECT_EQ(w.PageMain->currentWidget(), w.TabGeboorte);
  // The way back restores the page and also the row of the witness from whom the jump started.
  EXPECT_EQ(Rij(w.GrdGetuigen), 0);

  // Henk's other role: Pieter's marriage, with the relation chosen.
  w.GotoPersoon(Familie::kHenk, true);
  const int huwelijk = Rij(w.HuidigePersoon->getuigenissen, Familie::kPieter);
  ASSERT_GE(huwelijk, 0);
  KiesRij(w.GrdWasGetuige, huwelijk);
  w.GrdWasGetuige->OnDblClick(0, huwelijk);
  ASSERT_EQ(Huidig(), Familie::kPieter);
  EXPECT_EQ(w.PageMain->currentWidget(), w.TabPersHuwelijk);
  const PersonComplete& p = *w.HuidigePersoon;
  // For a marriage the right person is not enough, as Pieter has more than one partner: the
  // relation with Els must be chosen too, in the data as well as in the grid, before her wedding's
  // witnesses can be shown.
  ASSERT_GE(p.huidigeRelatie, 0);
  EXPECT_EQ(p.partners[static_cast<size_t>(p.huidigeRelatie)].persoon.persoon.id, Familie::kEls);
  EXPECT_EQ(Rij(w.GrdRelatie), p.huidigeRelatie);
  EXPECT_EQ(Rij(w.GrdHuwGetuigen), 0);
}

TEST_F(FeitenVenster, RelationFormMenusAndWitnessPopup) {
  TFrmPersoon& w = W();
  const int els = Rij(w.HuidigePersoon->partners, Familie::kEls);
  w.GrdRelatieSelectCell(els);
  ASSERT_EQ(w.HuidigePersoon->huidigeRelatie, els);
  emit w.Menu(QStringLiteral("PupHuwGetuigen"))->aboutToShow();
  KiesRij(w.GrdHuwGetuigen, 0);
  emit w.Menu(QStringLiteral("PupHuwGetuigen"))->aboutToShow();
  EXPECT_TRUE(w.Actie(QStringLiteral("GetuigeHBurgerlijk"))->isEnabled());
  EXPECT_TRUE(w.Actie(QStringLiteral("GetuigeHBurgerlijk"))->isChecked());

  // Changing the form to a partnership has to take the witnesses along: Henk's link is found under
  // kind 8 afterwards, and no question is asked because nothing is lost.
  w.Actie(QStringLiteral("_REGI"))->trigger();
  EXPECT_TRUE(vraag_.gevraagd.empty());
  EXPECT_EQ(familie_.Boom().GetKoppelingTussen(Familie::kPieter, Familie::kHenk, 8).kind, 8);
  KiesRij(w.GrdHuwGetuigen, 0);
  emit w.Menu(QStringLiteral("PupHuwGetuigen"))->aboutToShow();
  EXPECT_FALSE(w.Actie(QStringLiteral("GetuigeHBurgerlijk"))->isEnabled())
      << "a partnership witness has no sub-kind";
  EXPECT_TRUE(w.Actie(QStringLiteral("Primairebron5"))->isEnabled());

  // "Geen relatie": the question, then the values and the page go.
  w.PageMain->setCurrentWidget(w.TabPersHuwelijk);
  // This change does throw away data, so here there is a question, and the yes has to be ready
  // before the action runs.
  vraag_.antwoorden.push_back(VraagAntwoord{1, false});
  w.Actie(QStringLiteral("_NORE2"))->trigger();
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_NE(w.PageMain->currentWidget(), w.TabPersHuwelijk);
  EXPECT_FALSE(w.PageMain->isTabVisible(w.PageMain->indexOf(w.TabPersHuwelijk)));
  if (auto* datum = qobject_cast<QLineEdit*>(w.DataVeld(QStringLiteral("_MARLDATE")))) {
    EXPECT_TRUE(datum->text().isEmpty());
  }
  HUWELIJK h{};
  h.relationId = Familie::kRelatieElsPieter;
  // Read again from the tree by relation id, so the test sees what was stored and not just the
  // emptied fields of the window.
  familie_.Boom().ReadHuwelijk(h);
  EXPECT_EQ(h.form, kGeenRelatie);
  EXPECT_EQ(h.civilDate, 0u);
}

TEST_F(FeitenVenster, OrderKeysAndPopups) {
  TFrmPersoon& w = W();
  // Automatic partner order: the moving items of the order popup are off.
  KiesRij(w.GrdRelatie, 1);
  emit w.Menu(QStringLiteral("PupPartnerVolgorde"))->aboutToShow();
  for (const char* naam : {"MitPartnerBovenaan1", "MitPartnerNaarboven1", "MitPartnerNaaronderen1",
                           "MitPartnerOnderaan1"}) {
    EXPECT_FALSE(w.Actie(QString::fromLatin1(naam))->isEnabled()) << naam;
  }
  EXPECT_TRUE(w.Actie(QStringLiteral("MitPartnerAutomatisch2"))->isEnabled());
  w.Actie(QStringLiteral("MitPartnerHandmatig"))->trigger();
  // Switching to manual order may refill the grid, so the row is chosen again before the popup
  // looks at it.
  KiesRij(w.GrdRelatie, 1);
  emit w.Menu(QStringLiteral("PupPartnerVolgorde"))->aboutToShow();
  EXPECT_TRUE(w.Actie(QStringLiteral("MitPartnerBovenaan1"))->isEnabled());
  // Row 1 is the last of the partners, so moving to the bottom is off while moving to the top is
  // on.
  EXPECT_FALSE(w.Actie(QStringLiteral("MitPartnerOnderaan1"))->isEnabled());
  const uint32_t tweede = w.HuidigePersoon->partners[1].persoon.persoon.id;
  w.Actie(QStringLiteral("MitPartnerBovenaan1"))->trigger();
  EXPECT_EQ(w.HuidigePersoon->partners[0].persoon.persoon.id, tweede);

  // Shift+Down on the first child: manual order, and the selection stays
  // on the moved child.
  ASSERT_FALSE(w.HuidigePersoon->AccessVlag(false, "_CHILSORT", false));
  KiesRij(w.GrdKind, 0);
  const uint32_t kind = w.HuidigePersoon->kinderen[0].persoon.persoon.id;
  QKeyEvent neer(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(w.GrdKind->OnKeyDown(&neer));
  EXPECT_TRUE(w.HuidigePersoon->AccessVlag(false, "_CHILSORT", false));
  const int rij = Rij(w.GrdKind);
  // Checks that the child moved down at least one row before the row is used as an index; a grid
  // without a current row would give -1.
  ASSERT_GE(rij, 1);
  EXPECT_EQ(w.HuidigePersoon->kinderen[static_cast<size_t>(rij)].persoon.persoon.id, kind);
  // "Bovenaan" brings it back to the top and selects the top row.
  KiesRij(w.GrdKind, rij);
  w.Actie(QStringLiteral("MitKindBovenaan1"))->trigger();
  EXPECT_EQ(w.HuidigePersoon->kinderen[0].persoon.persoon.id, kind);
  EXPECT_EQ(Rij(w.GrdKind), 0);
}

TEST_F(FeitenVenster, BirthWitnessesLinkedThroughTheMenu) {
  TFrmPersoon& w = W();
  w.GotoPersoon(Familie::kLisa, true);
  // The first choice, Jan, ends with "next" and the second, Kees, with OK, so a single menu
  // command links two witnesses.
  fixtures::NepRelatieDialoog relatie(
      {fixtures::NepRelatieDialoog::Kies(kDialoogVolgende, Familie::kJan, 1),
       fixtures::NepRelatieDialoog::Kies(kDialoogOk, Familie::kKees)});
  w.RelatieDialoog = &relatie;
  w.Actie(QStringLiteral("GetuigeGNieuw"))->trigger();
  ASSERT_EQ(w.HuidigePersoon->geboorteGetuigen.size(), 2u);
  EXPECT_EQ(w.GrdGetuigen->model()->rowCount(), 2);
  // The second request starts with kind 1, the kind picked for Jan, so the user need not choose it
  // again for the next witness.
  EXPECT_EQ(relatie.verzoeken[1].soort, 1);
  KiesRij(w.GrdGetuigen, 0);
  w.Actie(QStringLiteral("GetuigeGVerwijderen"))->trigger();
  EXPECT_EQ(w.HuidigePersoon->geboorteGetuigen.size(), 1u);
}

}  // namespace
