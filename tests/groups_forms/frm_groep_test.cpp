// The groups window, the group dialog and the search-result window,
// offscreen on the family with the main window, tried as a user would.
#include "groups/forms/frm_groep.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QWindow>
#include <filesystem>

#include "app/forms/frm_hint.h"
#include "fixtures/familie_venster.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/lettergrootte.h"
#include "groups/forms/cmp_selectie.h"
#include "groups/forms/dlg_groep_selectie.h"
#include "groups/forms/dlg_selectie.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/frm_lijst.h"
#include "groups/forms/groep_dialoog.h"
#include "groups/groep_eigenschappen.h"
#include "groups/selectie.h"
#include "groups/verwanten_uitbreiding.h"
#include "mainwin/forms/frm_info.h"
#include "model/personen_tekst.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/forms/dlg_restore.h"
#include "store/koppel_lijst.h"

namespace {

using fixtures::Familie;
using fixtures::kBewaard;
using fixtures::kGetypt;
using fixtures::kJa;
using fixtures::kNee;
using Ids = std::vector<uint32_t>;

// An unknown label gives index -1 and ends only this helper, not the test that called it.
// activated is emitted by hand because setCurrentIndex does not emit it.
void Kies(QComboBox* lijst, const char* label) {
  const int i = lijst->findText(QString::fromLatin1(label));
  ASSERT_GE(i, 0) << label;
  lijst->setCurrentIndex(i);
  emit lijst->activated(i);
}

// The signal is emitted separately, since Qt sends textEdited for typing and not for setText.
void Typ(QLineEdit* edit, const char* tekst) {
  edit->setText(QString::fromLatin1(tekst));
  emit edit->textEdited(edit->text());
}

// Ctrl and Shift as the application reports them to the idle handlers.
void Toetsen(QWidget* w, Qt::KeyboardModifiers mods) {
  // A widget without a native window of its own has no handle, and then nothing is sent.
  QWindow* venster = w->windowHandle();
  if (venster == nullptr) return;
  // A mouse move without buttons carries the state of the keys and presses nothing. Passing
  // Qt::NoModifier lets the keys go again.
  QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), venster->mapToGlobal(QPointF(2, 2)),
                 Qt::NoButton, Qt::NoButton, mods);
  QGuiApplication::sendEvent(venster, &ev);
}

// Cell rectangles are in the coordinates of the viewport, so the viewport does the mapping to the
// screen and not the grid around it.
QPoint Midden(HtmlGrid* grid, int col, int row) {
  return grid->viewport()->mapToGlobal(grid->CellRect(col, row).center());
}

// Collects the pinned summaries that are on screen. A TFrmInfo that is not pinned does not count,
// so the tests can compare the size of the list directly.
std::vector<TFrmInfo*> VasteSamenvattingen() {
  std::vector<TFrmInfo*> lijst;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* info = qobject_cast<TFrmInfo*>(w);
    if (info != nullptr && info->Vast() && info->isVisible()) lijst.push_back(info);
  }
  return lijst;
}

// Pasted with Ctrl+V over the whole text.
void PlakOver(QLineEdit* veld, const QString& tekst) {
  // With the whole text selected the paste replaces it; otherwise it would be inserted into the
  // suggested name.
  veld->setFocus();
  veld->selectAll();
  fixtures::Plak(veld, tekst);
}

// The rule dialog shown, at "Persoon", "Achternaam", "bevat".
TcmpSelectie& ToonRegel(TDlgSelectie& regel) {
  regel.show();
  TcmpSelectie& f = *regel.cmpSelectie;
  Kies(f.CmbParent, "Persoon");
  Kies(f.CmbToken, "Achternaam");
  Kies(f.CmbConditie, "bevat");
  return f;
}

// The rule "Achternaam bevat Bakker", confirmed.
int RegelBakker(TDlgSelectie& regel) {
  // Uses Typ() and not only setText, so the dialog sees an edit and lets the rule be confirmed.
  // The result is the dialog's own code, as GroepDialoogTonen has to return it.
  Typ(ToonRegel(regel).TxtWaarde, "Bakker");
  regel.ButOK->click();
  return regel.result();
}

// The group dialog shown, which asks for the first rule of a new group at
// once.
void ToonGroep(TDlgWijzigGroepnaam& groep) {
  // For a new group the question for a rule comes up before this function returns.
  // GroepDialoogTonen is then entered a second time, nested in the first call, with the rule
  // dialog as its argument.
  groep.show();
  QApplication::processEvents();
  QApplication::processEvents();
}

class FrmGroepTest : public fixtures::FamilieVensterTest {
 protected:
  // Starts from an empty configuration, since that is shared by the whole program. The summary and
  // the hint are made before the main window opens, and FrmPersoon can point to that window only
  // afterwards.
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    FrmInfo = new TFrmInfo();
    FrmHint = new TFrmHint();
    OpenVenster();
    FrmPersoon = &W();
  }
  // The keys are released while the main window still exists. The hooks are cleared because they
  // may refer to locals of a test that has ended. FrmPersoon is only set to null, as the window it
  // points to belongs to the base fixture, whose TearDown comes last.
  void TearDown() override {
    Toetsen(&W(), Qt::NoModifier);
    GroepDialoogTonen = nullptr;
    SetVerwantenGroepRunner({});
    for (TFrmInfo* info : VasteSamenvattingen()) delete info;
    delete FrmGroep;
    FrmGroep = nullptr;
    delete FrmInfo;
    FrmInfo = nullptr;
    delete FrmHint;
    FrmHint = nullptr;
    FrmPersoon = nullptr;
    FamilieVensterTest::TearDown();
  }
  Stamboom& B() { return familie_.Boom(); }
  // A group with its members stored as a refresh would store them.
  uint32_t Groep(const std::string& naam, uint8_t soort, const Ids& leden,
                 std::vector<Conditie> condities = {}) {
    GROEP g{};
    g.kind = soort;
    g.name = familie_.Tekst(kPoolGroepnaam, naam);
    EXPECT_TRUE(B().AddGroep(g));
    // The group's id exists only after AddGroep, so the conditions get it here. They are passed by
    // value, which leaves the caller's own untouched.
    for (Conditie& c : condities) {
      c.groupId = g.groupId;
      EXPECT_TRUE(B().AddConditie(c));
    }
    // Sets the members directly, without evaluating the conditions. A test can thus start with
    // members that do not follow from the rules, such as a rule group that is still empty.
    B().Groepen().Vervang(g.groupId, leden);
    return g.groupId;
  }
  // Through the menu, as the user opens it.
  TFrmGroep& Venster() {
    // The menu command sets the global FrmGroep, so the reference is valid until TearDown deletes
    // the window.
    W().Actie(QStringLiteral("ActVensterGroep"))->trigger();
    QApplication::processEvents();
    return *FrmGroep;
  }
  // Row 0 is the heading, so the group at index 0 is in row 1. A group that is not in the list
  // gives -1.
  int Rij(TFrmGroep& v, uint32_t groepId) {
    for (size_t i = 0; i < v.Groepen().size(); ++i) {
      if (v.Groepen()[i].groupId == groepId) return static_cast<int>(i) + 1;
    }
    return -1;
  }
  // The names of the enabled actions, sorted so that the order in which Qt finds the children does
  // not matter. Actions without a name are left out.
  std::vector<std::string> AanActies(TFrmGroep& v) {
    std::vector<std::string> aan;
    for (QAction* a : v.findChildren<QAction*>()) {
      if (a->isEnabled() && !a->objectName().isEmpty())
        aan.push_back(a->objectName().toStdString());
    }
    std::sort(aan.begin(), aan.end());
    return aan;
  }
  void Foto(QWidget& w, const std::string& naam) {
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(Map() + "/" + QString::fromStdString(naam) + ".png"));
  }
};

// Removes the three groups of the family first, so the window opens on a tree with none.
TEST_F(FrmGroepTest, ATreeWithoutGroupsOffersOnlyANewGroup) {
  for (uint32_t g : {Familie::kGroepKleineB, Familie::kGroepGroteA, Familie::kGroepKleineA}) {
    EXPECT_TRUE(B().DeleteGroep(g));
  }
  TFrmGroep& v = Venster();
  // The heading and one empty row: an empty list still has a row 1, with a check box. Ticking it
  // must have no effect, as there is no group behind it.
  EXPECT_EQ(v.GrdGroep->RowCount(), 2);
  EXPECT_TRUE(v.GrdGroep->HasCheckBox(0, 1));
  v.TickRij(1, true);
  EXPECT_FALSE(v.GrdGroep->GetCheckBoxState(0, 1));
  EXPECT_EQ(v.GrdPersonen->RowCount(), 2);
  EXPECT_EQ(v.StatusTekst(0), "Groepen: 0");
  EXPECT_EQ(v.StatusTekst(1), "Personen: 0");
  EXPECT_EQ(AanActies(v), (std::vector<std::string>{"ButNieuw", "Nieuwegroep1"}));
  EXPECT_EQ(v.GrdGroep->CelTekst(1, 1), QString());
  // The guarded commands do nothing.
  v.ButWijzigClick();
  v.ButKopieerClick();
  v.ButVerwijderClick();
  EXPECT_TRUE(vraag_.gevraagd.empty());
}

TEST_F(FrmGroepTest, ANewRuleGroupThroughTheGroupDialogAndTheRuleDialog) {
  TFrmGroep& v = Venster();
  QString voorstel;
  // Called for both dialogs. The group dialog comes first, and while ToonGroep() runs the rule
  // dialog arrives in a nested call. For any other dialog the cast to a reference throws, which
  // fails the test.
  GroepDialoogTonen = [&](QDialog& d) {
    if (auto* regel = dynamic_cast<TDlgSelectie*>(&d)) return RegelBakker(*regel);
    auto& groep = dynamic_cast<TDlgWijzigGroepnaam&>(d);
    ToonGroep(groep);
    voorstel = groep.EdtNaam->text();
    // OK is already available because the rule was confirmed during ToonGroep(); the first row of
    // the list shows it.
    EXPECT_TRUE(groep.ButOK->isEnabled());
    EXPECT_FALSE(groep.ButVerwijderen->isEnabled());
    EXPECT_TRUE(groep.GrdConditie->CelTekst(0, 0).contains(QStringLiteral("Bakker")));
    Foto(groep, "dlg_wijzig_groepnaam");
    groep.ButOK->click();
    return groep.result();
  };
  v.ButNieuwClick();
  // The tree had three groups, so the suggested name takes number 4.
  EXPECT_EQ(voorstel, QStringLiteral("Groep 4"));
  ASSERT_EQ(v.Groepen().size(), 4u);
  const uint32_t nieuw = v.GekozenGroep();
  EXPECT_EQ(PoolTekstOfLeeg(&B(), kPoolGroepnaam, B().GetGroep(nieuw).name, false), "Groep 4");
  EXPECT_EQ(B().GetGroep(nieuw).kind, kGroepCondities);
  // The members were built when the group was made, so it is not marked for a refresh. The cell in
  // the list shows their number behind the name.
  EXPECT_FALSE(B().GetGroep(nieuw).MoetHerevalueren());
  EXPECT_EQ(v.GetoondePersonen(), (Ids{Familie::kEls, Familie::kKees, Familie::kTruus}));
  EXPECT_TRUE(v.GrdGroep->CelTekst(1, Rij(v, nieuw)).contains(QStringLiteral("Groep 4 (3)")));

  // The dialog of the new group again, at a larger font.
  Lettergrootte groot(1.5);
  GROEP groep = B().GetGroep(nieuw);
  std::vector<Conditie> condities;
  B().GetCondities(nieuw, condities);
  // Works on copies of the group and its conditions read from the tree. An existing group does not
  // ask for a first rule, so show() is enough here.
  TDlgWijzigGroepnaam eigenschappen(&v, condities, &groep, &B());
  eigenschappen.show();
  QApplication::processEvents();
  EXPECT_EQ(eigenschappen.EdtNaam->text(), QStringLiteral("Groep 4"));
  EXPECT_FALSE(eigenschappen.ButToevoegen->isHidden());
  for (QPushButton* b : eigenschappen.findChildren<QPushButton*>()) {
    EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
  }
  Foto(eigenschappen, "dlg_wijzig_groepnaam_150");
}

// A group's name or a rule's value with letters the tree cannot hold is
// stored as replaced only after the user agreed; otherwise the dialog stays
// open with the typed text and no group is made: the name of a rule group and
// of a new relatives group, and the value of a group's rule.
TEST_F(FrmGroepTest, GroupTextsWithLettersTheTreeCannotHoldAreStoredOnlyAfterSayingSo) {
  TFrmGroep& v = Venster();
  struct Uitkomst {
    // Still visible after the click on OK, so the dialog refused to close.
    bool bleefOpen = false;
    // What the field held just after that click, read before the dialog is cancelled.
    QString veldNa;
    uint32_t groep = 0;  // the group made, 0 when none
  };
  // Pastes the name, clicks OK, and cancels a dialog that stayed open.
  const auto nieuweRegelGroep = [&] {
    Uitkomst u;
    // GekozenGroep() also gives a group when none was added, so its answer counts as the new one
    // only if the list has grown.
    const size_t voor = v.Groepen().size();
    GroepDialoogTonen = [&](QDialog& d) {
      if (auto* regel = dynamic_cast<TDlgSelectie*>(&d)) return RegelBakker(*regel);
      auto& groep = dynamic_cast<TDlgWijzigGroepnaam&>(d);
      ToonGroep(groep);
      PlakOver(groep.EdtNaam, kGetypt);
      EXPECT_EQ(groep.EdtNaam->text(), kGetypt);
      groep.ButOK->click();
      // Read before Cancel, which closes the dialog in any case. The cancelling is needed because
      // this function has to return a result before ButNieuwClick can go on.
      u.bleefOpen = groep.isVisible();
      u.veldNa = groep.EdtNaam->text();
      if (u.bleefOpen) groep.ButAnnuleer->click();
      return groep.result();
    };
    v.ButNieuwClick();
    // The function refers to u, which ends with this call, so it may not stay behind.
    GroepDialoogTonen = nullptr;
    if (v.Groepen().size() > voor) u.groep = v.GekozenGroep();
    return u;
  };
  // This dialog is made directly and does not pass through GroepDialoogTonen. It stores the group
  // itself, and GroepId() stays 0 when nothing was made.
  const auto nieuweVerwantenGroep = [&] {
    Uitkomst u;
    TDlgGroepSelectie d(&W(), "Groep 4", false, true, true, &B());
    d.show();
    QApplication::processEvents();
    PlakOver(d.EdtGroepnaam, kGetypt);
    EXPECT_EQ(d.EdtGroepnaam->text(), kGetypt);
    d.ButOK->click();
    u.bleefOpen = d.isVisible();
    u.veldNa = d.EdtGroepnaam->text();
    if (u.bleefOpen) d.ButAnnuleer->click();
    u.groep = d.GroepId();
    return u;
  };
  // The value of a group's rule is stored in the tree too.
  std::string regelWaarde;
  // Here the pasted text goes into the rule, and the group keeps its suggested name. The outcome
  // is about the rule dialog, while the group dialog around it is only finished.
  const auto nieuweRegel = [&] {
    Uitkomst u;
    const size_t voor = v.Groepen().size();
    GroepDialoogTonen = [&](QDialog& d) {
      if (auto* regel = dynamic_cast<TDlgSelectie*>(&d)) {
        TcmpSelectie& f = ToonRegel(*regel);
        PlakOver(f.TxtWaarde, kGetypt);
        EXPECT_EQ(f.TxtWaarde->text(), kGetypt);
        regel->ButOK->click();
        u.bleefOpen = regel->isVisible();
        u.veldNa = f.TxtWaarde->text();
        if (u.bleefOpen) regel->ButAnnuleer->click();
        return regel->result();
      }
      auto& groep = dynamic_cast<TDlgWijzigGroepnaam&>(d);
      // By now the nested call has dealt with the rule dialog. If its value was refused the group
      // has no rule and OK is disabled, so the group dialog is cancelled and no group is made.
      ToonGroep(groep);
      (groep.ButOK->isEnabled() ? groep.ButOK : groep.ButAnnuleer)->click();
      return groep.result();
    };
    v.ButNieuwClick();
    GroepDialoogTonen = nullptr;
    if (v.Groepen().size() > voor) u.groep = v.GekozenGroep();
    // Shared by all passes, so the value of an earlier group must not remain when this pass makes
    // none.
    regelWaarde.clear();
    if (u.groep != 0) {
      std::vector<Conditie> condities;
      B().GetCondities(u.groep, condities);
      if (!condities.empty()) regelWaarde = condities.front().criterium.waarde.data();
    }
    return u;
  };
  const struct {
    const char* naam;
    std::function<Uitkomst()> open;
  } dialogen[] = {{"regelgroep", nieuweRegelGroep},
                  {"verwantengroep", nieuweVerwantenGroep},
                  {"regelwaarde", nieuweRegel}};
  for (const auto& dialoog : dialogen) {
    // Six passes: three dialogs, each first with "no" and then with "yes". In each pass the dialog
    // has to stay open exactly when the answer was "no".
    for (const bool ja : {false, true}) {
      SCOPED_TRACE(std::string(dialoog.naam) + (ja ? " ja" : " nee"));
      // Counts the texts in the pool and not the groups, so a name that was added without its
      // group would be noticed too.
      const size_t groepenVoor = B().Pool(PoolSlot(kPoolGroepnaam))->count();
      vraag_.gevraagd.clear();
      vraag_.antwoorden = {ja ? kJa : kNee};
      const Uitkomst u = dialoog.open();
      // Exactly one question per click on OK. The focus has to be on "no", so that a careless
      // Enter does not agree; the test on an empty list keeps the index valid if no question came.
      EXPECT_EQ(vraag_.Teksten(), std::vector<std::string>{fixtures::Vraag()});
      if (!vraag_.gevraagd.empty()) EXPECT_TRUE(vraag_.gevraagd[0].focus_nee);
      EXPECT_EQ(u.bleefOpen, !ja);
      // In this case the replaced text is in the rule's value; in the other two it is the name of
      // the group.
      const bool waarde = std::string(dialoog.naam) == "regelwaarde";
      if (ja) {
        EXPECT_NE(u.groep, 0u);
        if (waarde) {
          EXPECT_EQ(regelWaarde, kBewaard);
        } else if (u.groep != 0) {
          EXPECT_EQ(PoolTekstOfLeeg(&B(), kPoolGroepnaam, B().GetGroep(u.groep).name, false),
                    kBewaard);
        }
      } else {
        // Nothing stored; the typed text stays for mending.
        EXPECT_EQ(u.groep, 0u);
        EXPECT_EQ(u.veldNa, kGetypt);
        EXPECT_EQ(B().Pool(PoolSlot(kPoolGroepnaam))->count(), groepenVoor);
      }
    }
  }
}

TEST_F(FrmGroepTest, TickingTwoGroupsAndSwitchingModes) {
  const uint32_t a = Groep("Ouders", kGroepVast, {Familie::kJan, Familie::kMaria});
  const uint32_t b = Groep("Smit", kGroepVast, {Familie::kJan, Familie::kPieter, Familie::kTom});
  TFrmGroep& v = Venster();
  v.resize(760, 420);
  v.TickRij(Rij(v, a), true);
  EXPECT_EQ(v.Modus(), GroepModus::Alles);
  // "Exactly one of" makes sense only with two or more groups ticked, so its button becomes
  // available with the second tick.
  EXPECT_FALSE(v.Actie("ButIntersectie")->isEnabled());
  v.TickRij(Rij(v, b), true);
  EXPECT_TRUE(v.Actie("ButIntersectie")->isEnabled());
  struct Geval {
    GroepModus modus;
    const char* knop;
    Ids personen;
    const char* kop;
    const char* foto;
  };
  // Jan is in both groups, and Maria, Pieter and Tom in one each. "All" thus gives four persons,
  // "each" gives Jan and "exactly one" gives the other three.
  const Geval gevallen[] = {
      {GroepModus::Alles,
       "ButAlles",
       {Familie::kJan, Familie::kPieter, Familie::kTom, Familie::kMaria},
       "Alle personen",
       "frm_groep_alles"},
      {GroepModus::Elk,
       "ButDeelverzameling",
       {Familie::kJan},
       "Personen in ELK van de geselecteerde groepen",
       "frm_groep_elk"},
      {GroepModus::EenVan,
       "ButIntersectie",
       {Familie::kPieter, Familie::kTom, Familie::kMaria},
       "Personen in \xC9\xC9N van de geselecteerde groepen",
       "frm_groep_een"},
      {GroepModus::GeenVan,
       "ButLegeVerzameling",
       {},
       "Personen in GEEN van de geselecteerde groepen",
       "frm_groep_geen"},
  };
  for (const Geval& g : gevallen) {
    v.Actie(g.knop)->trigger();
    EXPECT_EQ(v.Modus(), g.modus) << g.knop;
    // The four buttons exclude one another: the one just used is checked and the other three are
    // not.
    for (const char* k :
         {"ButAlles", "ButDeelverzameling", "ButIntersectie", "ButLegeVerzameling"}) {
      EXPECT_EQ(v.Actie(k)->isChecked(), std::string(k) == g.knop) << g.knop << " " << k;
    }
    // The persons in none of the groups are not written out in the table; their number is checked
    // after the loop.
    if (g.modus != GroepModus::GeenVan) {
      EXPECT_EQ(v.GetoondePersonen(), g.personen) << g.knop;
    }
    // The heading contains the byte C9, which is a capital E with an acute accent in Latin-1, so
    // it must be read as Latin-1 and not as UTF-8.
    EXPECT_EQ(v.GrdPersonen->CelTekst(0, 0), QString::fromLatin1(g.kop)) << g.knop;
    EXPECT_EQ(v.StatusTekst(1), "Personen: " + std::to_string(v.GetoondePersonen().size()));
    Foto(v, g.foto);
  }
  // The last case of the loop is still shown here. The two groups hold four different persons
  // together, so all visible persons except those four remain.
  EXPECT_EQ(v.GetoondePersonen().size(), B().Personen().Zichtbaar().size() - 4);
  // One tick left in "exactly one" goes back to "all"; none left raises them all.
  v.Actie("ButIntersectie")->trigger();
  v.TickRij(Rij(v, b), false);
  EXPECT_EQ(v.Modus(), GroepModus::Alles);
  v.TickRij(Rij(v, a), false);
  EXPECT_EQ(v.Modus(), GroepModus::Geen);
  EXPECT_EQ(v.GrdPersonen->CelTekst(0, 0), QString());
  {
    // The window is already open, so this also shows that it adapts to a larger font. The rows
    // must be at least as high as a line of text.
    Lettergrootte groot(1.5);
    v.TickRij(Rij(v, a), true);
    QApplication::processEvents();
    EXPECT_GE(v.GrdPersonen->DefaultRowHeight(), QFontMetrics(v.font()).height());
    Foto(v, "frm_groep_150");
  }
}

TEST_F(FrmGroepTest, CtrlOverARelativesGroupAndShiftOverAPerson) {
  Conditie verwanten{};
  verwanten.kind = kConditieVerwanten;
  verwanten.referencePersonId = Familie::kPieter;
  verwanten.keuze.composition1 = verwanten_vlag::k1Persoon;
  verwanten.keuze.degree = 3;
  const uint32_t g =
      Groep("Familie Pieter", kGroepVast, {Familie::kPieter, Familie::kTom}, {verwanten});
  TFrmGroep& v = Venster();
  v.FillGroepen(g);
  v.activateWindow();
  QApplication::processEvents();
  const QPoint p = Midden(v.GrdGroep, 1, Rij(v, g));
  QCursor::setPos(p);
  // The hint depends on what is under the pointer. If another window covered the grid, the checks
  // below would say nothing, so the test ends here.
  ASSERT_EQ(QApplication::widgetAt(p), v.GrdGroep->viewport());
  Toetsen(&v, Qt::ControlModifier);
  // Called by hand, so the test does not have to wait until the application is idle.
  v.IdleHandler();
  ASSERT_TRUE(FrmHint->isVisible());
  const std::string hint = v.GroepHint(Rij(v, g));
  // rfind from position 0 finds the name only at the very start: the hint opens with the name of
  // the group on a line of its own.
  EXPECT_EQ(hint.rfind("Familie Pieter\r\n", 0), 0u) << hint;
  EXPECT_NE(hint.find("Pieter Smit"), std::string::npos) << hint;
  EXPECT_NE(hint.find(": "), std::string::npos) << hint;
  Toetsen(&v, Qt::NoModifier);
  v.IdleHandler();
  EXPECT_FALSE(FrmHint->isVisible());

  // Ctrl+Shift over a person pins a summary that stays after Ctrl goes.
  const QPoint q = Midden(v.GrdPersonen, 0, 1);
  QCursor::setPos(q);
  ASSERT_EQ(QApplication::widgetAt(q), v.GrdPersonen->viewport());
  // Ctrl and Shift together pin the summary. It is a window of its own that does not close when
  // the keys are released, which is why TearDown deletes what is left.
  Toetsen(&v, Qt::ControlModifier | Qt::ShiftModifier);
  v.IdleHandler();
  ASSERT_EQ(VasteSamenvattingen().size(), 1u);
  Toetsen(&v, Qt::NoModifier);
  v.IdleHandler();
  EXPECT_EQ(VasteSamenvattingen().size(), 1u);
}

TEST_F(FrmGroepTest, CopyThreeTickedGroupsAndDeleteTwoTickedWhileAThirdIsCurrent) {
  Conditie regel = ZoekConditie(SelectieCriterium(81, 3, -1991, "Smit", false, false));
  // Made with a rule but without members. Any members found in its copy must therefore come from
  // evaluating the rule while copying.
  const uint32_t smit = Groep("Familie", kGroepCondities, {}, {regel});
  TFrmGroep& v = Venster();
  for (uint32_t g : {Familie::kGroepKleineB, Familie::kGroepGroteA, smit})
    v.TickRij(Rij(v, g), true);
  // The answer is put ready before the click, because the question is asked and answered within
  // that call.
  vraag_.antwoorden.push_back({1});
  v.ButKopieerClick();
  // The three groups of the family, the one made here and three copies.
  ASSERT_EQ(v.Groepen().size(), 7u);
  EXPECT_EQ(v.AantalAangevinkt(), 0);
  std::vector<std::string> namen;
  for (const GROEP& g : v.Groepen()) {
    namen.push_back(PoolTekstOfLeeg(&B(), kPoolGroepnaam, g.name, false));
  }
  EXPECT_EQ(namen, (std::vector<std::string>{"a", "A", "b", "Familie", "Kopie van A", "Kopie van b",
                                             "Kopie van Familie"}));
  // The copy of a rule group has its rule and freshly built members.
  // Smit: the stillborn child, Bram, Daan, Greet, Jan, Lisa, Pieter, Tom, Willem.
  const GROEP& kopie = v.Groepen()[6];
  EXPECT_EQ(
      B().Groepen().Find(kopie.groupId).Ids(),
      (Ids{Familie::kLevenloos, Familie::kBram, Familie::kDaan, Familie::kGreet, Familie::kJan,
           Familie::kLisa, Familie::kPieter, Familie::kTom, Familie::kWillem}));

  // Two ticked rows go, whatever row is current.
  v.GrdGroep->SetCurrentRow(1);
  v.TickRij(5, true);
  v.TickRij(6, true);
  // The ids are read before deleting, since the rows shift afterwards. Rows 5 and 6 are at index 4
  // and 5: "Kopie van A" and "Kopie van b".
  const uint32_t vijf = v.Groepen()[4].groupId;
  const uint32_t zes = v.Groepen()[5].groupId;
  const uint32_t een = v.Groepen()[0].groupId;
  vraag_.antwoorden.push_back({1});
  v.ButVerwijderClick();
  EXPECT_EQ(v.Groepen().size(), 5u);
  // For a deleted group GetGroep gives a record with id 0, so 0 means that it no longer exists.
  EXPECT_EQ(B().GetGroep(vijf).groupId, 0u);
  EXPECT_EQ(B().GetGroep(zes).groupId, 0u);
  EXPECT_NE(B().GetGroep(een).groupId, 0u);
}

TEST_F(FrmGroepTest, AStoppedRefreshOfARelativesGroupKeepsItsMembersAndTheMark) {
  Conditie verwanten{};
  verwanten.kind = kConditieVerwanten;
  verwanten.referencePersonId = Familie::kPieter;
  verwanten.keuze.composition1 = verwanten_vlag::k1Persoon;
  verwanten.keuze.degree = 3;
  const uint32_t g =
      Groep("Familie Pieter", kGroepVast, {Familie::kPieter, Familie::kTom}, {verwanten});
  // The expansion stops after storing part of the members, as Stop does.
  SetVerwantenGroepRunner([](Stamboom& boom, const std::vector<Conditie>& c, uint32_t) {
    boom.Groepen().Vervang(c.front().groupId, {Familie::kEls});
    return false;
  });
  TFrmGroep& v = Venster();
  EXPECT_FALSE(v.RefreshGroep(g));
  // The two old members are back, so the refresh undoes what the stopped run had stored. The mark
  // stays set and the command stays enabled, so the user can try again.
  EXPECT_EQ(B().Groepen().Find(g).Ids(), (Ids{Familie::kPieter, Familie::kTom}));
  EXPECT_TRUE(B().GetGroep(g).MoetHerevalueren());
  EXPECT_TRUE(v.GrdGroep->CelTekst(1, Rij(v, g)).contains(QStringLiteral("idx:0")));
  EXPECT_TRUE(v.Actie("ButRefresh")->isEnabled());
}

TEST_F(FrmGroepTest, ASplitOffIsATreeOfItsOwnWithOnlyTheGroupsPersons) {
  const uint32_t g = Groep("Ouders", kGroepVast, {Familie::kJan, Familie::kMaria, Familie::kKees});
  const std::string doel = (familie_.Map() / "Afgesplitst.hrdf").string();
  std::string voorstel;
  // Takes the place of the dialog for the location: it notes the suggested path, fills in another
  // and confirms with true.
  W().ToonLocatieDialoog = [&](TDlgRestore& d) {
    voorstel = d.stamboomPad;
    d.stamboomPad = doel;
    return true;
  };
  TFrmGroep& v = Venster();
  v.FillGroepen(g);
  const size_t zichtbaar = B().Personen().Zichtbaar().size();
  v.ButSplitstClick();
  EXPECT_EQ(voorstel, B().Folder() + "Smit [selectie].hrdf");
  // Splitting off copies the persons; the open tree keeps all of its own.
  EXPECT_EQ(B().Personen().Zichtbaar().size(), zichtbaar);
  // A second tree, opened from the file just written, so the checks are on what was saved and not
  // on something in memory.
  Stamboom kopie(nullptr, true);
  ASSERT_TRUE(kopie.Open(doel));
  Ids ids;
  for (const PERSOON* p : kopie.Personen().Alle()) ids.push_back(p->id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (Ids{Familie::kJan, Familie::kMaria, Familie::kKees}));
}

TEST_F(FrmGroepTest, ASurnameSearchStoredAsANewGroupShowsInTheGroupsWindow) {
  // Stands in for the rule dialog of the search: it fills in the rule and confirms it.
  W().KiesZoekregel = [](SelectieCriterium& r) {
    r = SelectieCriterium(81, 3, -1991, "Bakker", false, false);
    return true;
  };
  W().Actie(QStringLiteral("ActStamboomZoeken"))->trigger();
  TFrmLijst* lijst = nullptr;
  // The menu command returns no pointer to the window with the result, so it is looked up among
  // the visible top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* l = qobject_cast<TFrmLijst*>(w); l != nullptr && l->isVisible()) lijst = l;
  }
  ASSERT_NE(lijst, nullptr);
  EXPECT_EQ(lijst->Personen(), (Ids{Familie::kEls, Familie::kKees, Familie::kTruus}));
  EXPECT_EQ(lijst->StatusTekst(), "Aantal personen: 3");
  lijst->resize(489, 400);
  Foto(*lijst, "frm_lijst");
  // The groups window was not opened before in this test. Storing the result has to open it, with
  // the new group chosen.
  lijst->ButGroepClick();
  ASSERT_NE(FrmGroep, nullptr);
  EXPECT_TRUE(FrmGroep->isVisible());
  const uint32_t nieuw = FrmGroep->GekozenGroep();
  EXPECT_EQ(PoolTekstOfLeeg(&B(), kPoolGroepnaam, B().GetGroep(nieuw).name, false),
            CriteriumToTekst(SelectieCriterium(81, 3, -1991, "Bakker", false, false)));
  EXPECT_EQ(FrmGroep->GetoondePersonen(), (Ids{Familie::kEls, Familie::kKees, Familie::kTruus}));
  // The group keeps the rule of the search beside the persons found, so it can be evaluated again
  // later. Its name is that rule written out as text.
  std::vector<Conditie> condities;
  B().GetCondities(nieuw, condities);
  ASSERT_EQ(condities.size(), 1u);
  EXPECT_EQ(condities[0].criterium.Waarde(), "Bakker");
}

TEST_F(FrmGroepTest, TheResultWindowJumpsOnlyFromRowsWithAPerson) {
  Venster();  // the first command links the lists to the main window
  TFrmLijst leeg(&W(), &B());
  leeg.SetPersonen({});
  leeg.show();
  EXPECT_EQ(leeg.GrdPersonen->RowCount(), 1);
  EXPECT_EQ(leeg.StatusTekst(), "Aantal personen: 0");
  // Puts the main window on a known person, so that a jump from the empty list would show.
  W().GotoPersoon(Familie::kPieter, true);
  leeg.GrdPersonen->SetCurrentRow(0);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(leeg.GrdPersonen, &enter);
  EXPECT_EQ(Huidig(), Familie::kPieter);

  TFrmLijst lijst(&W(), &B());
  lijst.SetPersonen({Familie::kJan, Familie::kTom});
  lijst.show();
  // The persons start at row 0 here: Jan is in row 0 and Tom in row 1. The empty list above also
  // has a row 0, but without a person, so Enter does nothing there.
  lijst.GrdPersonen->SetCurrentRow(1);
  QApplication::sendEvent(lijst.GrdPersonen, &enter);
  EXPECT_EQ(Huidig(), Familie::kTom);
  // A link that is not a person's number opens nothing.
  lijst.OpenMatch("javascript:alert(1)");
  // Digits only, but far above 4294967295, the highest number that fits in the 32 bits of a
  // person's id. Both calls just have to return.
  lijst.OpenMatch("99999999999999");
}

}  // namespace
