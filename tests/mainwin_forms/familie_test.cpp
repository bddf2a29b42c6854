// The family commands in the main window offscreen, on the family of the
// fixture: partners and children added through the menus, persons deleted,
// and the states of the family popups.
#include "fixtures/familie.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie_venster.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/cmp_personenlijst.h"
#include "mainwin/forms/dlg_relatie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/nep_familie_dialoog.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "reports/forms/frm_preview.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;
using fixtures::NepFamilieDialoog;
using Stap = NepFamilieDialoog::Stap;

// Drives the main window through its actions and handlers, then checks the loaded person in
// HuidigePersoon, the grids and menus that show it, and the tree and index underneath. SetUp
// resets the settings, opens the window and hands it a scripted relation dialog. A test queues its
// dialog steps and its answers to questions first and triggers the command afterwards, because the
// command runs to its end before it returns. KiesRij picks the row a command works on, and Rij
// finds that row from a person's id. Two tests take the scripted dialog away and play a real
// TDlgRelatie from a timer.
class FamilieVenster : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    // Configuratie is global, so preferences set by an earlier test would carry over. It is reset
    // before OpenVenster so that the window already opens on the empty settings.
    Configuratie = CONFIGURATIE_REC{};
    OpenVenster();
    // The window gets a plain pointer to a member of this fixture, and it can only be set once
    // OpenVenster has made the window that W() returns.
    W().RelatieDialoog = &dialoog_;
  }

  // Queues an answer for a question that is still to come, so it must be called before the command
  // that asks. Several answers are used in the order of the calls; 1 stands for yes and 2, in Nee,
  // for no.
  void Ja() { vraag_.antwoorden.push_back(VraagAntwoord{1, false}); }
  void Nee() { vraag_.antwoorden.push_back(VraagAntwoord{2, false}); }
  // An unknown action name counts as not enabled but also records a failure, so a mistyped name
  // cannot pass as a disabled item in an EXPECT_FALSE.
  bool Aan(const char* naam) {
    QAction* a = W().Actie(QString::fromLatin1(naam));
    EXPECT_NE(a, nullptr) << naam;
    return a != nullptr && a->isEnabled();
  }
  // Gives false both for an unchecked action and for a name the window does not know; unlike Aan
  // it records no failure for the latter.
  bool Gevinkt(const char* naam) {
    QAction* a = W().Actie(QString::fromLatin1(naam));
    return a != nullptr && a->isChecked();
  }

  // Built from familie_, which belongs to the base class and therefore exists before this member
  // is initialised.
  NepFamilieDialoog dialoog_{familie_};
};

// Willem gains a partner and two children through the menus.
TEST_F(FamilieVenster, APartnerAndTwoChildrenThroughTheMenus) {
  TFrmPersoon& w = W();
  w.GotoPersoon(Familie::kWillem, true);
  Configuratie.Voorkeur.AutomatischTabbladen = 1;
  // Starting on page 0 makes the later check on page 2 meaningful: the index can only have changed
  // through the command.
  w.PageMain->setCurrentIndex(0);
  // Person id 0 together with a name makes the dialog create a new person, whose id ends up in
  // dialoog_.nieuw. A step with an existing id and empty names links that person instead.
  dialoog_.script.push_back(Stap{kDialoogOk, 0, "Roos", "Kramer", kVrouw, kHuwelijk});
  w.Actie(QStringLiteral("MenuGezinToevoegenPartner"))->trigger();
  ASSERT_EQ(dialoog_.nieuw.size(), 1u);
  const uint32_t roos = dialoog_.nieuw[0];
  ASSERT_EQ(w.HuidigePersoon->partners.size(), 1u);
  EXPECT_EQ(w.HuidigePersoon->partners[0].persoon.persoon.id, roos);
  EXPECT_EQ(w.PageMain->currentIndex(), 2) << "a marriage shows its page";

  w.PageMain->setCurrentIndex(0);
  // The selected partner row decides which relation the new children belong to, so Roos has to be
  // selected before the child command runs.
  KiesRij(w.GrdRelatie, 0);
  // The first step ends with "next", so the one command asks for another child; the second ends
  // with OK and finishes it. One trigger thus uses both steps and both answers queued below.
  dialoog_.script = {Stap{kDialoogVolgende, 0, "Jaap", "Smit", kMan, kBiologisch},
                     Stap{kDialoogOk, 0, "Mira", "Smit", kVrouw, kBiologisch}};
  Ja();  // Jaap: also Roos's
  Ja();  // Mira
  w.Actie(QStringLiteral("Zoontoevoegen1"))->trigger();
  // One partner plus two children makes three new persons. The requests are counted the same way:
  // verzoeken[0] was for Roos, so verzoeken[1] is the one for Jaap.
  ASSERT_EQ(dialoog_.nieuw.size(), 3u);
  EXPECT_EQ(dialoog_.verzoeken[1].geslacht, kMan) << "the Tag of \"Zoon koppelen...\"";
  EXPECT_EQ(dialoog_.verzoeken[1].persoon.persoon.surname,
            familie_.Index().FindPersoon(Familie::kWillem)->surname);
  ASSERT_EQ(w.HuidigePersoon->kinderen.size(), 2u);
  // Both children must hang under the relation of the selected partner and name Roos as the other
  // parent. A child linked to Willem alone would fail on either check.
  const uint32_t relatie = w.HuidigePersoon->partners[0].koppeling.relationId;
  for (const PEREL& k : w.HuidigePersoon->kinderen) {
    EXPECT_EQ(k.koppeling.relationId, relatie);
    EXPECT_EQ(k.relatie.andereOuder, roos);
  }
  EXPECT_EQ(w.GrdKind->model()->rowCount(), 2);
  QApplication::processEvents();
  for (QDockWidget* d : {w.dckPartner, w.dckKind, w.dckOuder, w.dchGezin}) {
    EXPECT_TRUE(d->isVisible()) << d->objectName().toStdString();
  }
  // This first picture is thrown away. Rendering the window once and then handling the events it
  // leaves behind lets the saved picture show the settled layout.
  w.grab();
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(Map() + "/familie_partner_en_kinderen.png"));
}

// The page preference is on for the whole test, so the kind of relation alone decides:
// kGeenRelatie leaves page 0 in front, kHuwelijk brings up page 2. This is checked both when a
// partner is added and when a partner row is chosen.
TEST_F(FamilieVenster, ANoRelationPartnerDoesNotShowTheMarriagePage) {
  TFrmPersoon& w = W();
  Configuratie.Voorkeur.AutomatischTabbladen = 1;
  w.GotoPersoon(Familie::kWillem, true);
  w.PageMain->setCurrentIndex(0);
  // Truus already exists in the fixture, so her id is enough and the name and sex fields of the
  // step stay empty.
  dialoog_.script.push_back(Stap{kDialoogOk, Familie::kTruus, "", "", 0, kGeenRelatie});
  w.RelatieNieuwClick();
  EXPECT_EQ(w.PageMain->currentIndex(), 0);
  dialoog_.script.push_back(Stap{kDialoogOk, Familie::kGreet, "", "", 0, kHuwelijk});
  w.RelatieNieuwClick();
  ASSERT_EQ(w.HuidigePersoon->partners.size(), 2u);
  // Choosing the rows as the user does.
  w.PageMain->setCurrentIndex(0);
  // The row is looked up by id because the order of the partners in the list need not be the order
  // in which they were added.
  w.GrdRelatieSelectCell(Rij(w.HuidigePersoon->partners, Familie::kTruus));
  EXPECT_EQ(w.PageMain->currentIndex(), 0);
  EXPECT_EQ(w.HuidigePersoon->huidigeRelatie, Rij(w.HuidigePersoon->partners, Familie::kTruus));
  // The page is still 0 from the previous choice, so reaching page 2 can only come from choosing
  // Greet's row.
  w.GrdRelatieSelectCell(Rij(w.HuidigePersoon->partners, Familie::kGreet));
  EXPECT_EQ(w.HuidigePersoon->huidigeRelatie, Rij(w.HuidigePersoon->partners, Familie::kGreet));
  EXPECT_EQ(w.PageMain->currentIndex(), 2);
}

TEST_F(FamilieVenster, PopupStates) {
  TFrmPersoon& w = W();
  // Els has one partner.
  w.GotoPersoon(Familie::kEls, true);
  KiesRij(w.GrdRelatie, 0);
  w.PupPartnerPopup();
  EXPECT_FALSE(Aan("MitPartnerSortering"));
  EXPECT_TRUE(Aan("RelatieVerwijderen"));
  EXPECT_TRUE(Aan("Primairebron1") && Aan("Onbetrouwbaar1"));
  EXPECT_TRUE(Gevinkt("Primairebron1"));

  // Pieter's children in manual order, the first selected.
  w.GotoPersoon(Familie::kPieter, true);
  ASSERT_TRUE(w.HuidigePersoon->SetVlag("_CHILSORT", true));
  // The flag changes the stored order setting; the refresh rebuilds the lists from it. The row is
  // chosen after that, so the popup sees a selection in the refreshed grid.
  w.RefreshPersoon(true, false);
  // On the first row in manual order the two upward items have nowhere to go and are off, while
  // the two downward items stay on because more children follow.
  KiesRij(w.GrdKind, 0);
  w.PupKindPopup();
  EXPECT_FALSE(Aan("MitKindBovenaan"));
  EXPECT_FALSE(Aan("MitKindNaarboven"));
  EXPECT_TRUE(Aan("MitKindNaaronderen"));
  EXPECT_TRUE(Aan("MitKindOnderaan"));
  EXPECT_TRUE(Gevinkt("MitKindHandmatig"));
  EXPECT_FALSE(Gevinkt("MitKindAutomatisch"));
  w.HuidigePersoon->SetVlag("_CHILSORT", false);
  ASSERT_FALSE(w.HuidigePersoon->AccessVlag(false, "_CHILSORT", false));
  w.RefreshPersoon(true, false);
  // Row 1 has a child above it, so its position would allow moving up. That the upward items are
  // off here as well shows that the automatic order disables them, not the place in the list.
  KiesRij(w.GrdKind, 1);
  w.PupKindPopup();
  for (const char* item :
       {"MitKindBovenaan", "MitKindNaarboven", "MitKindNaaronderen", "MitKindOnderaan"}) {
    EXPECT_FALSE(Aan(item)) << item;
  }

  // A parent link set "Twijfelachtig" through the parents popup.
  w.GotoPersoon(Familie::kTom, true);
  KiesRij(w.GrdOuders, Rij(w.HuidigePersoon->ouders, Familie::kEls));
  w.Actie(QStringLiteral("Twijfelachting1"))->trigger();
  // The link is read back from the tree, from Els to Tom as her child, although the command was
  // given on Tom's list of parents. Quality 2 is the value that goes with "Twijfelachtig".
  EXPECT_EQ(familie_.Boom().GetKoppelingTussen(Familie::kEls, Familie::kTom, kKind).quality, 2);
  // The row is chosen again so that the popup has a selected parent whatever the command did to
  // the grid.
  KiesRij(w.GrdOuders, Rij(w.HuidigePersoon->ouders, Familie::kEls));
  w.pupOuderPopup();
  EXPECT_TRUE(Gevinkt("Twijfelachting1"));
  EXPECT_FALSE(Gevinkt("Zeker1"));

  // Without partners or parents the items that need one are off.
  w.GotoPersoon(Familie::kHenk, true);
  w.PupPartnerPopup();
  w.pupOuderPopup();
  for (const char* item :
       {"RelatieVerwijderen", "MenuGezinVerwijderenPartner", "Primairebron1", "MitPartnerSortering",
        "Ouderverwijderen1", "MenuGezinVerwijderenOuder", "Zeker1"}) {
    EXPECT_FALSE(Aan(item)) << item;
  }

  // Tom's family without Bram: every child of his parents, himself
  // included, Tag its place in the list.
  familie_.Boom().DeletePersoon(Familie::kBram);
  // Bram was removed straight from the tree, behind the window's back, so Tom is loaded anew
  // before his family list and its menu are compared.
  w.GotoPersoon(Familie::kTom, true);
  QMenu* gezin = w.Menu(QStringLiteral("PupGotoGezin"));
  const PERSOON_RELATIE& lijst = w.HuidigePersoon->gezin;
  ASSERT_EQ(lijst.size(), 5u);
  ASSERT_EQ(gezin->actions().size(), 5);
  // The tag is what links a menu item to a person: item i must carry i, so that gezin[i] is the
  // person it leads to. With five people the tags run from 0 to 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TFrmPersoon::CommandoTag(gezin->actions()[i]), i);
  EXPECT_NE(Rij(lijst, Familie::kTom), -1);
}

// The focus makes a list's first row current without selecting it (a
// right-click beside the rows, then Escape): the unlink commands act on no
// row then and say so; on a selected row the question names the child.
TEST_F(FamilieVenster, UnlinkCommandsActOnlyOnASelectedRowAndNameTheChild) {
  TFrmPersoon& w = W();
  w.GotoPersoon(Familie::kPieter, true);
  const size_t kinderen = w.HuidigePersoon->kinderen.size();
  ASSERT_GE(kinderen, 2u);
  // Recreates the state that focus leaves behind: the selection is emptied first, then row 0
  // becomes current with NoUpdate, which moves the current index without selecting anything.
  const auto alleenHuidig = [](HtmlGrid* grid) {
    grid->selectionModel()->clearSelection();
    grid->selectionModel()->setCurrentIndex(grid->model()->index(0, 0),
                                            QItemSelectionModel::NoUpdate);
  };
  // Pairs an action with the grid it reads and the message it must give. The grid is a pointer to
  // member, so the table can be written without a window and is applied to w with w.*g.grid.
  struct Geval {
    const char* actie;
    HtmlGrid* TFrmPersoon::*grid;
    const char* melding;
  };
  const Geval gevallen[] = {
      {"MenuGezinVerwijderenKind", &TFrmPersoon::GrdKind,
       "Kies eerst een kind in de lijst van kinderen."},
      {"KindVerwijderen", &TFrmPersoon::GrdKind, "Kies eerst een kind in de lijst van kinderen."},
      {"MenuGezinVerwijderenOuder", &TFrmPersoon::GrdOuders,
       "Kies eerst een ouder in de lijst van ouders."},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.actie);
    vraag_.gevraagd.clear();
    alleenHuidig(w.*g.grid);
    ASSERT_TRUE((w.*g.grid)->currentIndex().isValid());
    // An answer is ready in case the command asks something. Clearing the answers further down
    // keeps an unused one from answering a question of the next case.
    Nee();
    w.Actie(QString::fromLatin1(g.actie))->trigger();
    ASSERT_EQ(vraag_.gevraagd.size(), 1u);
    EXPECT_EQ(vraag_.gevraagd[0].tekst, g.melding);
    vraag_.antwoorden.clear();
    // Checked after each case on both lists, so a command that acted on the current row, or on the
    // wrong grid, shows up at once.
    EXPECT_EQ(w.HuidigePersoon->kinderen.size(), kinderen);
    EXPECT_EQ(w.HuidigePersoon->ouders.size(), 2u);
  }

  // Selected: that child goes, and the question says which one.
  vraag_.gevraagd.clear();
  const int rij = Rij(w.HuidigePersoon->kinderen, Familie::kLisa);
  ASSERT_GE(rij, 0);
  KiesRij(w.GrdKind, rij);
  // Answering no does not stop the unlinking: Lisa still leaves Pieter's list and the count drops
  // by one. The question is therefore about something beyond this link, and must not be read as a
  // confirmation.
  Nee();
  w.Actie(QStringLiteral("MenuGezinVerwijderenKind"))->trigger();
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  // rfind with start position 0 can only match at the very beginning, so the text has to open with
  // the child's name rather than merely contain it.
  EXPECT_EQ(vraag_.gevraagd[0].tekst.rfind("Lisa", 0), 0u) << vraag_.gevraagd[0].tekst;
  EXPECT_EQ(w.HuidigePersoon->kinderen.size(), kinderen - 1);
  EXPECT_EQ(Rij(w.HuidigePersoon->kinderen, Familie::kLisa), -1);
  EXPECT_NE(Rij(w.HuidigePersoon->kinderen, Familie::kTom), -1);
}

// A person born in 1905 who was never marked deceased is older than anybody
// lives: the person panel shows no age rather than "120 of 121".
TEST_F(FamilieVenster, NoAgeForALivingPersonPastTheOldestAge) {
  TFrmPersoon& w = W();
  Configuratie.Voorkeur.PrivacyJaren[0] = 100;
  PERSOON* tom = familie_.Index().FindPersoon(Familie::kTom);
  ASSERT_NE(tom, nullptr);
  // The test writes into the index's own record of Tom, so the date is kept here and put back at
  // the end.
  const uint32_t geboren = tom->birthDate;
  w.GotoPersoon(Familie::kTom, true);
  auto* leeftijd = qobject_cast<QLabel*>(w.DataVeld(QStringLiteral("_AGE")));
  ASSERT_NE(leeftijd, nullptr);
  // Shows that the label does give an age for the fixture's birth date. Without this, an empty
  // text later could just mean that the field is never filled.
  EXPECT_FALSE(leeftijd->text().isEmpty());
  tom->birthDate = Datum::Maak(1905, kMaandNietGegeven, 0, DatumKwalificatie::Geen).GetWaarde();
  // Tom is already the current person; passing true loads him again, so the label is computed from
  // the changed date.
  w.GotoPersoon(Familie::kTom, true);
  EXPECT_EQ(leeftijd->text(), QString());
  tom->birthDate = geboren;
}

TEST_F(FamilieVenster, TheSexLabelCyclesBackToItsStart) {
  TFrmPersoon& w = W();
  auto* label = qobject_cast<QLabel*>(w.DataVeld(QStringLiteral("_SEX")));
  ASSERT_NE(label, nullptr);
  const QString start = label->text();
  std::vector<std::string> gezien;
  // Three clicks are one full round: from "Man" to "Vrouw", to "M/V" and back to "Man", which is
  // why the last text must equal the start.
  for (int i = 0; i < 3; ++i) {
    w._SEXClick();
    gezien.push_back(label->text().toStdString());
  }
  EXPECT_EQ(gezien, (std::vector<std::string>{"Vrouw", "M/V", "Man"}));
  EXPECT_EQ(label->text(), start);
  // The menu action sets the sex directly instead of taking the next step: from "Man" a click
  // would have given "Vrouw", but the action gives "M/V".
  w.Actie(QStringLiteral("_SEXUN"))->trigger();
  EXPECT_EQ(label->text().toStdString(), "M/V");
}

// A parent of unknown sex is neither father nor mother in the goto menus.
TEST_F(FamilieVenster, GotoMenusFilterParentsBySex) {
  TFrmPersoon& w = W();
  ASSERT_TRUE(familie_.Boom().AddPersoon(familie_.Persoon(30, "Alex", "Kort", kGeslachtOnbekend)));
  // Alex becomes a third parent, as a step-parent, so the list holds one man, one woman and one
  // person of unknown sex.
  familie_.Koppel(Familie::kTom, 30, kOuder, 0, kStief);
  w.GotoPersoon(Familie::kTom, true);
  ASSERT_EQ(w.HuidigePersoon->ouders.size(), 3u);
  const QList<QAction*> vader = w.Menu(QStringLiteral("PupGotoVader"))->actions();
  const QList<QAction*> moeder = w.Menu(QStringLiteral("PupGotoMoeder"))->actions();
  ASSERT_EQ(vader.size(), 1);
  ASSERT_EQ(moeder.size(), 1);
  const PERSOON_RELATIE& ouders = w.HuidigePersoon->ouders;
  // The tag is the row in the full list of parents, not the position in the menu. Each menu has a
  // single item here, yet its tag may be 1 or 2, and using the menu position would lead to the
  // wrong parent.
  EXPECT_EQ(TFrmPersoon::CommandoTag(vader[0]), Rij(ouders, Familie::kPieter));
  EXPECT_EQ(TFrmPersoon::CommandoTag(moeder[0]), Rij(ouders, Familie::kEls));
}

// Shift+Down with the partners in automatic order switches to the manual
// order first; other keys are the grid's.
TEST_F(FamilieVenster, ShiftDownInThePartnerGridSwitchesToManualOrderFirst) {
  TFrmPersoon& w = W();
  // Checks the starting point: if the order were manual already, the switch below would prove
  // nothing.
  ASSERT_FALSE(w.HuidigePersoon->AccessVlag(false, "_RELASORT", false));
  KiesRij(w.GrdRelatie, 0);
  const uint32_t eerste = w.HuidigePersoon->partners[0].persoon.persoon.id;
  QKeyEvent neer(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(w.GrdRelatieKeyDown(&neer));
  EXPECT_TRUE(w.HuidigePersoon->AccessVlag(false, "_RELASORT", false));
  // The same key press also moves the partner: the one who was in row 0 is now in row 1, so the
  // user need not press twice.
  EXPECT_EQ(w.HuidigePersoon->partners[1].persoon.persoon.id, eerste);
  QKeyEvent zonder(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // The return value tells whether the key was dealt with. False leaves a plain Down to the grid,
  // which then moves its current row as usual.
  EXPECT_FALSE(w.GrdRelatieKeyDown(&zonder));
}

TEST_F(FamilieVenster, ClearEditsEmptiesEveryEditAndMemoOfTheOwner) {
  QWidget eigenaar;
  auto* regel = new QLineEdit(QStringLiteral("a"), &eigenaar);
  auto* binnen = new QWidget(&eigenaar);
  // The memo sits one level deeper, inside another widget, to show that the clearing goes through
  // all descendants and not just the direct children.
  auto* memo = new QPlainTextEdit(QStringLiteral("b"), binnen);
  auto* label = new QLabel(QStringLiteral("c"), &eigenaar);
  TFrmPersoon::ClearEdits(&eigenaar);
  EXPECT_TRUE(regel->text().isEmpty());
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  EXPECT_EQ(label->text(), QStringLiteral("c"));
}

// ---- deleting the current person ----

TEST_F(FamilieVenster, DeletingTheCurrentPersonCleansHistoryTabsAndReference) {
  TFrmPersoon& w = W();
  // Tom visited twice, with a bookmark, and the reference person.
  for (const uint32_t id : {Familie::kTom, Familie::kLisa, Familie::kTom, Familie::kEls}) {
    w.GotoPersoon(id, true);
  }
  w.GotoPersoon(Familie::kTom, true);
  w.MenuPersoonMaakTabClick();
  ASSERT_TRUE(w.pagTabPersoon->isVisible());
  w.SetReferentie(familie_.Index().GetPersoon(Familie::kTom), 0);
  ASSERT_EQ(familie_.Boom().Header().referencePersonId, static_cast<uint32_t>(Familie::kTom));

  const Personen& personen = familie_.Index();
  const int plek = personen.GetFilterIndex(*personen.FindPersoon(Familie::kTom));
  // When Tom goes, the person after him moves up into his place. That id has to be read now, since
  // after the deletion Tom's position can no longer be asked for.
  const uint32_t na = personen.Zichtbaar()[static_cast<size_t>(plek) + 1]->id;
  Nee();
  w.MenuPersoonVerwijderClick();
  EXPECT_EQ(Huidig(), static_cast<uint32_t>(Familie::kTom)) << "\"Nee\" keeps him";
  // The dangerous question has its focus on "Nee", so pressing Enter without reading does not
  // delete anybody.
  EXPECT_TRUE(vraag_.gevraagd.back().focus_nee);
  EXPECT_EQ(vraag_.gevraagd.back().tekst,
            "Bent u zeker dat u de persoon in het hoofdvenster uit uw bestand wilt verwijderen?"
            "\r\nDit kan niet ongedaan gemaakt worden.");

  Ja();
  w.MenuPersoonVerwijderClick();
  EXPECT_EQ(personen.FindPersoon(Familie::kTom), nullptr);
  EXPECT_EQ(Huidig(), na) << "the person now at his place";
  EXPECT_EQ(std::vector<uint32_t>(w.HistorieTerug.begin(), w.HistorieTerug.end()),
            (std::vector<uint32_t>{Familie::kPieter, Familie::kLisa, Familie::kEls}));
  EXPECT_EQ(w.FindBladwijzer(Familie::kTom), -1);
  EXPECT_FALSE(w.pagTabPersoon->isVisible()) << "the last tab went";
  // A reference to a deleted person must not stay in the header; 0 stands for no reference person.
  EXPECT_EQ(familie_.Boom().Header().referencePersonId, 0u);
  // Pieter's children no longer hold him.
  w.GotoPersoon(Familie::kPieter, true);
  EXPECT_EQ(Rij(w.HuidigePersoon->kinderen, Familie::kTom), -1);
}

TEST_F(FamilieVenster, DeletingTheLastOfTheListShowsTheOneBefore) {
  TFrmPersoon& w = W();
  const Personen& personen = familie_.Index();
  // Zichtbaar() follows the index as it changes, so the size and both ids are copied before the
  // deletion. With nobody behind the last person, the window has to step back to n - 2.
  const size_t n = personen.Zichtbaar().size();
  const uint32_t laatste = personen.Zichtbaar()[n - 1]->id;
  const uint32_t ervoor = personen.Zichtbaar()[n - 2]->id;
  w.GotoPersoon(laatste, true);
  Ja();
  w.MenuPersoonVerwijderClick();
  EXPECT_EQ(Huidig(), ervoor);
  EXPECT_EQ(personen.Zichtbaar().size(), n - 1);
  // A partner deleted: the relation is gone from the other side too.
  w.GotoPersoon(Familie::kSophie, true);
  Ja();
  w.MenuPersoonVerwijderClick();
  w.GotoPersoon(Familie::kPieter, true);
  EXPECT_EQ(w.HuidigePersoon->partners.size(), 1u);
}

// "Open bestaand overzicht..." asks in the report folder and shows the
// chosen page in a new preview window; a cancelled choice shows nothing.
TEST_F(FamilieVenster, AnExistingOverviewOpensInAPreview) {
  fixtures::TempDir map;
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, map.Path().string());
  const std::string pagina = map.File("Overzicht.htm");
  // The stream is a temporary, so it is closed at the end of this statement and the page is
  // complete on disk before the window opens it.
  std::ofstream(pagina) << "<html><body>Overzicht</body></html>";
  std::vector<std::string> gevraagd;
  // Empty stands for a cancelled choice. The lambda holds it by reference, so giving it a value
  // later changes what the next call answers.
  std::optional<std::string> antwoord;
  W().KiesOpenBestand = [&](const std::string& m) {
    gevraagd.push_back(m);
    return antwoord;
  };
  W().Openbestaandoverzicht1Click();
  EXPECT_TRUE(W().findChildren<TFrmPreview*>().empty());
  antwoord = pagina;
  W().Openbestaandoverzicht1Click();
  EXPECT_EQ(gevraagd, (std::vector<std::string>{map.Path().string(), map.Path().string()}));
  const auto voorbeelden = W().findChildren<TFrmPreview*>();
  ASSERT_EQ(voorbeelden.size(), 1);
  EXPECT_TRUE(voorbeelden[0]->isVisible());
  EXPECT_EQ(voorbeelden[0]->Map(), map.Path().string());
  voorbeelden[0]->close();
  // The lambda refers to local variables of this test, and the window lives longer than they do,
  // so it is taken out before they go.
  W().KiesOpenBestand = nullptr;
}

// The same through the program's own add-or-link dialog: each time it shows,
// the next step fills it and presses a button.
TEST_F(FamilieVenster, APartnerAndTwoChildrenThroughTheRealDialog) {
  TFrmPersoon& w = W();
  ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
  // SetUp left the settings empty. The real dialog contains a person list, so it gets the standard
  // preferences and columns before it is made.
  SchrijfStandaardKolommen(Configuratie, false);
  TDlgRelatie dlg;
  DlgRelatie = &dlg;
  // Without a scripted dialog the commands use the one that DlgRelatie points to. That is a local
  // object, so the global pointer is cleared again at the end of the test.
  w.RelatieDialoog = nullptr;
  w.GotoPersoon(Familie::kWillem, true);
  const auto vul = [&dlg](QRadioButton* geslacht, const char* voornaam, const char* achternaam,
                          QPushButton* knop) {
    geslacht->click();
    dlg.EdtVoornaam->setText(QString::fromLatin1(voornaam));
    dlg.EdtNaam->setText(QString::fromLatin1(achternaam));
    // The button comes last because it ends this round of the dialog; the fields have to be filled
    // by then.
    knop->click();
  };
  std::vector<std::function<void()>> stappen = {
      [&] { vul(dlg.RadGeslachtVrouw, "Roos", "Kramer", dlg.ButOK); },
      [&] { vul(dlg.RadGeslachtMan, "Jaap", "Smit", dlg.ButVolgende); },
      [&] { vul(dlg.RadGeslachtVrouw, "Mira", "Smit", dlg.ButOK); },
  };
  size_t stap = 0;
  QTimer speler;
  QObject::connect(&speler, &QTimer::timeout, [&] {
    // The command blocks while the dialog is open, but the dialog's own event loop still runs the
    // timer. Ticks with no dialog showing do nothing, and stap is raised before the step runs, so
    // a tick during a step cannot repeat it.
    if (dlg.isVisible() && stap < stappen.size()) stappen[stap++]();
  });
  speler.start(20);

  w.Actie(QStringLiteral("MenuGezinToevoegenPartner"))->trigger();
  ASSERT_EQ(stap, 1u);
  ASSERT_EQ(w.HuidigePersoon->partners.size(), 1u);
  const uint32_t roos = w.HuidigePersoon->partners[0].persoon.persoon.id;
  // Done between the two commands, while no dialog is open, so that the children are added under
  // Roos's relation.
  KiesRij(w.GrdRelatie, 0);
  Ja();  // Jaap: also Roos's
  Ja();  // Mira
  w.Actie(QStringLiteral("Zoontoevoegen1"))->trigger();
  speler.stop();
  EXPECT_EQ(stap, 3u);
  ASSERT_EQ(w.HuidigePersoon->kinderen.size(), 2u);
  for (const PEREL& k : w.HuidigePersoon->kinderen) EXPECT_EQ(k.relatie.andereOuder, roos);
  DlgRelatie = nullptr;
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(Map() + "/familie_echte_dialoog.png"));
}

// The add-or-link dialog of a partner, child or parent lets a person of the
// tree be chosen, but does not offer the persons that its command would
// refuse anyway, also after its list was refilled; the tree's person list
// holds everybody again once the dialog is gone.
TEST_F(FamilieVenster, TheRealDialogLeavesOutThePersonsItsCommandRefuses) {
  TFrmPersoon& w = W();
  ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
  SchrijfStandaardKolommen(Configuratie, false);
  TDlgRelatie dlg;
  DlgRelatie = &dlg;
  w.RelatieDialoog = nullptr;
  // Truus is marked unmarried: no one's partner.
  familie_.Index().FindPersoon(Familie::kTruus)->flagsC |= persoon_vlag::kCGeenPartner;
  const std::set<uint32_t> kinderen = {Familie::kTom,  Familie::kLisa,  Familie::kDaan,
                                       Familie::kBram, Familie::kFenna, Familie::kLevenloos};
  // Takes the first set by value, so the shared set of children stays as it is while each case
  // gets its own union with it.
  const auto met = [](std::set<uint32_t> a, const std::set<uint32_t>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  struct Geval {
    const char* actie;
    std::set<uint32_t> weg;      // Pieter's own refusals
    std::set<uint32_t> blijven;  // some who may be chosen
  };
  // The refusals differ per command. Jan cannot become Pieter's child but may be chosen as his
  // parent, and Truus, barred as a partner, is still allowed as child and as parent.
  const Geval gevallen[] = {
      {"MenuGezinToevoegenPartner",
       {Familie::kPieter, Familie::kTruus},
       {Familie::kEls, Familie::kGreet, Familie::kTom, Familie::kJan}},
      {"Zoontoevoegen1",
       met({Familie::kPieter, Familie::kJan, Familie::kMaria}, kinderen),
       {Familie::kWillem, Familie::kTruus, Familie::kEls}},
      {"Vader1",
       met({Familie::kPieter}, kinderen),
       {Familie::kJan, Familie::kKees, Familie::kWillem, Familie::kTruus}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.actie);
    w.GotoPersoon(Familie::kPieter, true);
    const size_t allen = familie_.Index().Alle().size();
    // What the list offers when it shows, and again after a sex button
    // refilled it.
    std::vector<std::set<uint32_t>> getoond;
    const auto lees = [&] {
      std::set<uint32_t> ids;
      const PersonenFilter& lijst = familie_.Index().Zichtbaar();
      // Row 0 is the header, so grid row rij shows lijst[rij - 1]. The size check skips grid rows
      // that have no person behind them, as an empty list may leave.
      for (int rij = 1; rij < dlg.Personenlijst->GrdPersonen->RowCount(); ++rij) {
        if (static_cast<size_t>(rij) <= lijst.size()) ids.insert(lijst[rij - 1]->id);
      }
      getoond.push_back(ids);
    };
    QTimer speler;
    bool kiesbaar = false;
    QObject::connect(&speler, &QTimer::timeout, [&] {
      if (!dlg.isVisible()) return;
      // The link form: a listed person can be chosen, with a kind.
      kiesbaar = dlg.ButKiesUItLijst->isVisible() && dlg.CmbSoort->isEnabled();
      lees();
      // Pressing a sex button refills the list, and the second reading shows whether the refusals
      // survive that.
      dlg.RadGeslachtMV->click();
      lees();
      if (&g == &gevallen[0]) dlg.grab().save(Map() + "/relatie_dialoog_partner.png");
      // Cancelling lets the blocked command return without linking anybody, so the next case
      // starts from the same family. Later ticks find the dialog hidden and stop at once.
      dlg.CancelBtn->click();
    });
    speler.start(20);
    w.Actie(QString::fromLatin1(g.actie))->trigger();
    speler.stop();
    EXPECT_EQ(getoond.size(), 2u);
    EXPECT_TRUE(kiesbaar);
    for (const std::set<uint32_t>& ids : getoond) {
      for (const uint32_t id : g.weg) EXPECT_EQ(ids.count(id), 0u) << "offered: " << id;
      for (const uint32_t id : g.blijven) EXPECT_EQ(ids.count(id), 1u) << "missing: " << id;
      // Also catches persons left out without reason: for the father command that is Pieter and
      // six children, so the list must be exactly seven shorter than the tree.
      EXPECT_EQ(ids.size(), allen - g.weg.size());
    }
    // The dialog narrows the same visible list that the main window uses, so leaving it filtered
    // would hide people there after the dialog has closed.
    EXPECT_EQ(familie_.Index().Zichtbaar().size(), allen);
  }
  DlgRelatie = nullptr;
}

}  // namespace
