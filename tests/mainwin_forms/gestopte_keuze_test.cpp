// A choice stopped by a refused text (the letters question answered "Nee")
// leaves the main window as it was: the person and relation shown, the rows
// the partner and child lists highlight, the page, the bookmark tab, the
// history and the focus in the refused field. Once the text is given up
// (Ctrl+Z), the same choice goes on and leaves nothing of the old state
// behind; what is typed then lands in the relation the lists highlight.
// Clicks and keys come through the window system, so that the release of a
// press that raised the question goes to the question, as a user's does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/letters_antwoorder.h"
#include "fixtures/personenlijst_haken.h"
#include "fixtures/pump_until.h"
#include "fixtures/systeem_invoer.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "groups/forms/frm_lijst.h"
#include "kinship/forms/frm_verwantschap.h"
#include "kinship/verwantschap_weergave.h"
#include "mainwin/forms/bladwijzer_balk.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace gestopte_keuze {

using fixtures::Familie;
using fixtures::LettersAntwoorder;

// " Łomża": the Ł is not in Windows-1252.
const QString kLomza = QString::fromUtf8(
    " \xC5\x81om\xC5\xBC"
    "a");

int RelatieRij(const PersonComplete& p, uint32_t relatie) {
  for (size_t i = 0; i < p.partners.size(); ++i) {
    if (p.partners[i].koppeling.relationId == relatie) return static_cast<int>(i);
  }
  return -1;
}

int KindRij(const PersonComplete& p, uint32_t relatie) {
  for (size_t i = 0; i < p.kinderen.size(); ++i) {
    if (p.kinderen[i].koppeling.relationId == relatie) return static_cast<int>(i);
  }
  return -1;
}

// The events a step left behind, and what those posted in turn.
void Uitwerken() {
  for (int ronde = 0; ronde < 3; ++ronde) {
    auto gedaan = std::make_shared<bool>(false);
    QTimer::singleShot(0, [gedaan] { *gedaan = true; });
    EXPECT_TRUE(fixtures::PumpUntil([&] {
      QApplication::processEvents();
      return *gedaan;
    }));
  }
}

QPoint RijPunt(HtmlGrid* grid, int modelRij) {
  // The first column in sight: a list may scroll its first columns away.
  return grid->visualRect(grid->model()->index(modelRij, std::max(grid->columnAt(0), 0))).center();
}

void KlikRij(HtmlGrid* grid, int modelRij) {
  ASSERT_GE(modelRij, 0);
  fixtures::SysteemKlik(grid->viewport(), RijPunt(grid, modelRij));
}

void DubbelKlikRij(HtmlGrid* grid, int modelRij) {
  ASSERT_GE(modelRij, 0);
  fixtures::SysteemDubbelKlik(grid->viewport(), RijPunt(grid, modelRij));
}

std::string Rijen(const HtmlGrid* grid) {
  std::string uit;
  for (const int r : grid->SelectedRows()) uit += std::to_string(r) + " ";
  return uit;
}

// The window as the user sees it, as one text that names what differs.
std::string Staat(TFrmPersoon& w) {
  std::ostringstream s;
  const PersonComplete* p = w.HuidigePersoon;
  s << "persoon " << (p != nullptr ? p->persoonId : 0) << ", relatie "
    << (p != nullptr ? p->huidigeRelatieId : 0) << "\npartnerlijst rij "
    << w.GrdRelatie->CurrentRow() << " gekozen " << Rijen(w.GrdRelatie) << "\nkinderen gekozen "
    << Rijen(w.GrdKind) << "\npagina " << w.PageMain->currentIndex() << "/"
    << w.PageHuwelijk->currentIndex() << ", bladwijzer "
    << static_cast<BladwijzerBalk*>(w.pagTabPersoon)->Actief() << "\nterug";
  for (const uint32_t id : w.HistorieTerug) s << " " << id;
  s << ", vooruit";
  for (const uint32_t id : w.HistorieVooruit) s << " " << id;
  // The window's own focus: a click into another window takes the
  // keyboard there, not the field's place in this one.
  QWidget* focus = w.focusWidget();
  s << "\nfocus " << (focus != nullptr ? focus->objectName().toStdString() : "geen");
  return s.str();
}

class GestopteKeuze : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    FrmInfo = new TFrmInfo();
    Configuratie.Voorkeur.AutomatischTabbladen = 1;
    // The person list shows its columns.
    SchrijfStandaardKolommen(Configuratie, false);
    // Bookmarks for Jan and Pieter.
    for (const uint32_t id : {Familie::kJan, Familie::kPieter}) {
      W().GotoPersoon(id, true);
      W().MenuPersoonMaakTabClick();
    }
    W().Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
    ASSERT_NE(FrmPersonen, nullptr);
  }
  void TearDown() override {
    SluitVensters();
    delete FrmPersonen;
    FrmPersonen = nullptr;
    delete FrmInfo;
    FrmInfo = nullptr;
    FamilieBestandTest::TearDown();
  }
  PersonComplete& P() { return *W().HuidigePersoon; }

  // Pieter with his marriage to Els shown on its page and its first child
  // chosen, Jan behind him in the history and Tom ahead, the person list
  // at Pieter.
  void Begin(uint32_t relatie = Familie::kRelatieElsPieter) {
    SluitVensters();
    W().GotoPersoon(Familie::kPieter, false);
    W().HistorieTerug = {Familie::kJan};
    W().HistorieVooruit = {Familie::kTom};
    P().SelectHuidige(PersonComplete::GetTagNummer("_RELA"), RelatieRij(P(), relatie));
    W().RefreshPersoon(false, true);
    W().PageMain->setCurrentWidget(W().TabPersHuwelijk);
    W().GrdKind->SetCurrentRow(KindRij(P(), relatie));
    FrmPersonen->Frame()->FillGrid(&P().persoon);
    Uitwerken();
    fixtures::Activeer(W());
  }
  // Typed into a field of the window, keys from the keyboard: after what
  // it holds, or in place of it.
  QWidget* Typ(const char* tag, const QString& tekst, bool erbij) {
    QWidget* veld = W().DataVeld(QString::fromLatin1(tag));
    EXPECT_NE(veld, nullptr) << tag;
    if (veld == nullptr) return nullptr;
    fixtures::SysteemKlik(veld);
    if (erbij) {
      fixtures::SysteemToets(&W(), Qt::Key_End);
    } else {
      fixtures::SysteemToets(&W(), Qt::Key_A, Qt::ControlModifier);
    }
    for (const QChar c : tekst) fixtures::SysteemToets(&W(), 0, {}, QString(c));
    EXPECT_EQ(QApplication::focusWidget(), veld) << tag;
    return veld;
  }
  // " Łomża" after the marriage's place.
  QWidget* TypPlaats() { return Typ("_RELAPLAC", kLomza, true); }
  // A relation's field as the tree holds it.
  std::string Opgeslagen(uint32_t relatie, const char* tag) {
    PersonComplete p(W().OpenStamboom, Familie::kPieter, true);
    p.SelectHuidige(PersonComplete::GetTagNummer("_RELA"), RelatieRij(p, relatie));
    return p.AccessTekst(false, tag, "");
  }
  // The partner list and the child list highlight the relation shown, or
  // no child.
  void LijstenVolgen() {
    EXPECT_EQ(W().GrdRelatie->CurrentRow(), P().huidigeRelatie);
    EXPECT_EQ(Rijen(W().GrdRelatie), std::to_string(P().huidigeRelatie) + " ");
    for (const int kind : W().GrdKind->SelectedRows()) {
      EXPECT_EQ(P().kinderen[static_cast<size_t>(kind)].koppeling.relationId,
                P().huidigeRelatieId);
    }
  }
  // Back in the field, Ctrl+Z.
  void GeefOp(QWidget* veld) {
    fixtures::Activeer(W());
    fixtures::SysteemKlik(veld);
    fixtures::SysteemToets(&W(), Qt::Key_Z, Qt::ControlModifier);
  }
  // Another window in front, as the window manager puts it there on a click.
  static void Voor(QWidget& venster) {
    venster.show();
    venster.raise();
    venster.activateWindow();
    Uitwerken();
  }
  // A window a choice starts from, closed before the next choice.
  template <class Venster>
  Venster* Open(Venster* venster) {
    vensters_.emplace_back(venster);
    return venster;
  }
  void SluitVensters() {
    for (const QPointer<QWidget>& v : vensters_) delete v.data();
    vensters_.clear();
  }
  fixtures::PersonenlijstHaken lijstHaken_;
  std::vector<QPointer<QWidget>> vensters_;
};

struct Keuze {
  const char* naam;
  std::function<void()> doe;
  // What shows once the choice went on; empty when it changes nothing in
  // the main window.
  std::function<void()> gedaan;
};

TEST_F(GestopteKeuze, AStoppedChoiceLeavesTheWindowAsItWasAndGoesOnOnceTheTextIsGivenUp) {
  // Another person, the one the person list points at.
  const auto lijstPersoonGetoond = [this] {
    EXPECT_NE(P().persoonId, Familie::kPieter);
    EXPECT_EQ(P().persoonId, FrmPersonen->Frame()->GetHuidigePersoon());
  };
  const Keuze keuzes[] = {
      {"a click on the other relation",
       [this] { KlikRij(W().GrdRelatie, RelatieRij(P(), Familie::kRelatieSophiePieter)); },
       [this] {
         EXPECT_EQ(P().huidigeRelatieId, Familie::kRelatieSophiePieter);
         LijstenVolgen();
       }},
      // The first click's focus goes back to the refused field with the
      // question; the second puts it in the list, on the row it shows.
      {"an arrow key in the partner list",
       [this] {
         const int rij = RelatieRij(P(), Familie::kRelatieElsPieter);
         KlikRij(W().GrdRelatie, rij);
         KlikRij(W().GrdRelatie, rij);
         fixtures::SysteemToets(&W(), rij == 0 ? Qt::Key_Down : Qt::Key_Up);
       },
       [this] {
         EXPECT_EQ(P().huidigeRelatieId, Familie::kRelatieSophiePieter);
         LijstenVolgen();
       }},
      {"a click on a child of the other relation",
       [this] { KlikRij(W().GrdKind, KindRij(P(), Familie::kRelatieSophiePieter)); },
       [this] {
         EXPECT_EQ(P().huidigeRelatieId, Familie::kRelatieSophiePieter);
         LijstenVolgen();
         EXPECT_EQ(Rijen(W().GrdKind),
                   std::to_string(KindRij(P(), Familie::kRelatieSophiePieter)) + " ");
       }},
      {"Down in the child list",
       [this] {
         const int rij = KindRij(P(), Familie::kRelatieElsPieter);
         KlikRij(W().GrdKind, rij);
         KlikRij(W().GrdKind, rij);
         fixtures::SysteemToets(&W(), Qt::Key_Down);
       },
       [this] {
         const int rij = KindRij(P(), Familie::kRelatieElsPieter) + 1;
         EXPECT_EQ(Rijen(W().GrdKind), std::to_string(rij) + " ");
         LijstenVolgen();
       }},
      {"a double click on a witness of the marriage",
       [this] { DubbelKlikRij(W().GrdHuwGetuigen, 0); },
       [this] {
         EXPECT_EQ(P().persoonId, Familie::kHenk);
         EXPECT_EQ(W().PageMain->currentWidget(), W().TabFeit);
       }},
      {"a click on Jan's bookmark",
       [this] {
         QTabBar* strip = W().pagTabPersoon;
         fixtures::SysteemKlik(strip, strip->tabRect(W().FindBladwijzer(Familie::kJan)).center());
       },
       [this] {
         EXPECT_EQ(P().persoonId, Familie::kJan);
         EXPECT_EQ(static_cast<BladwijzerBalk*>(W().pagTabPersoon)->Actief(),
                   W().FindBladwijzer(Familie::kJan));
       }},
      {"the toolbar's Back", [this] { fixtures::SysteemKlik(W().ButPrev); },
       [this] {
         EXPECT_EQ(P().persoonId, Familie::kJan);
         EXPECT_EQ(W().HistorieVooruit, std::deque<uint32_t>({Familie::kTom, Familie::kPieter}));
       }},
      {"the toolbar's Forward", [this] { fixtures::SysteemKlik(W().ButNext); },
       [this] {
         EXPECT_EQ(P().persoonId, Familie::kTom);
         EXPECT_EQ(W().HistorieTerug, std::deque<uint32_t>({Familie::kJan, Familie::kPieter}));
       }},
      {"a click on another person in the person list",
       [] {
         Voor(*FrmPersonen);
         HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
         KlikRij(lijst, lijst->CurrentRow());  // the row below Pieter's
       },
       {}},
      {"a double click on another person in the person list",
       [] {
         Voor(*FrmPersonen);
         HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
         DubbelKlikRij(lijst, lijst->CurrentRow());
       },
       lijstPersoonGetoond},
      {"Down in the person list",
       [] {
         Voor(*FrmPersonen);
         HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
         KlikRij(lijst, lijst->CurrentRow() - 1);  // Pieter's own row
         fixtures::SysteemToets(FrmPersonen, Qt::Key_Down);
       },
       lijstPersoonGetoond},
      {"Return on another person in the person list",
       [] {
         Voor(*FrmPersonen);
         HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
         KlikRij(lijst, lijst->CurrentRow());
         fixtures::SysteemToets(FrmPersonen, Qt::Key_Return, {}, QStringLiteral("\r"));
       },
       lijstPersoonGetoond},
      {"a double click on a hit of a search",
       [this] {
         auto* hits = Open(new TFrmLijst(&W(), W().OpenStamboom));
         hits->SetPersonen({Familie::kAnna, Familie::kTruus});
         Voor(*hits);
         DubbelKlikRij(hits->GrdPersonen, 1);
       },
       [this] { EXPECT_EQ(P().persoonId, Familie::kTruus); }},
      {"a double click on a person of a kinship line",
       [this] {
         auto* v = Open(new TfrmVerwantschap(W().OpenStamboom, &W()));
         v->FillProband(W().OpenStamboom->Personen().GetPersoon(Familie::kPieter));
         v->FillRelatie(W().OpenStamboom->Personen().GetPersoon(Familie::kWillem));
         v->resize(900, 640);
         Voor(*v);
         v->butBereken->click();
         ASSERT_TRUE(fixtures::PumpUntil([&] {
           QApplication::processEvents();
           return !v->Bezig();
         }));
         int rij = 1;
         while (rij < v->GrdRechts->RowCount() &&
                v->Weergave().PersoonRechts(rij) != Familie::kWillem) {
           ++rij;
         }
         ASSERT_LT(rij, v->GrdRechts->RowCount());
         DubbelKlikRij(v->GrdRechts, rij - v->GrdRechts->FixedRows());
       },
       [this] { EXPECT_EQ(P().persoonId, Familie::kWillem); }},
  };
  const QString gestopt =
      Tr("Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen");
  for (const Keuze& k : keuzes) {
    SCOPED_TRACE(k.naam);
    Begin();
    QWidget* veld = TypPlaats();
    ASSERT_NE(veld, nullptr);
    const QString getypt = fixtures::VeldTekst(veld);
    const std::string voor = Staat(W());
    LettersAntwoorder antwoorder;
    // The first try asks and stops; the second, as the user tries again,
    // stops without a question.
    for (int poging = 0; poging < 2; ++poging) {
      SCOPED_TRACE(poging == 0 ? "first try" : "second try");
      W().statusBar()->clearMessage();
      k.doe();
      Uitwerken();
      EXPECT_EQ(antwoorder.letterVragen, 1u);
      EXPECT_EQ(fixtures::VeldTekst(veld), getypt);
      EXPECT_EQ(Staat(W()), voor);
      if (k.gedaan) {
        // The window in front with the keys in the field, and says why.
        EXPECT_EQ(QApplication::activeWindow(), &W());
        EXPECT_EQ(QApplication::focusWidget(), veld);
        EXPECT_EQ(W().statusBar()->currentMessage().toStdString(), gestopt.toStdString());
        EXPECT_EQ(FrmPersonen->Frame()->GetHuidigePersoon(), Familie::kPieter);
      }
    }
    GeefOp(veld);
    Uitwerken();
    EXPECT_FALSE(fixtures::VeldTekst(veld).contains(kLomza));
    if (!k.gedaan) continue;
    k.doe();
    Uitwerken();
    EXPECT_EQ(antwoorder.letterVragen, 1u);
    k.gedaan();
  }
}

// After the text is given up, the choice that was stopped shows its
// relation, and what the user types then lands in the relation the lists
// highlight, not in the one that held the refused text.
TEST_F(GestopteKeuze, WhatIsTypedAfterTheGiveUpLandsInTheHighlightedRelation) {
  struct Geval {
    const char* naam;
    uint32_t geweigerd;  // the relation shown while the text is refused
    uint32_t gekozen;    // the relation the choice goes to
    std::function<void()> kies;
  };
  const Geval gevallen[] = {
      {"the partner list", Familie::kRelatieSophiePieter, Familie::kRelatieElsPieter,
       [this] { KlikRij(W().GrdRelatie, RelatieRij(P(), Familie::kRelatieElsPieter)); }},
      {"the child list", Familie::kRelatieElsPieter, Familie::kRelatieSophiePieter,
       [this] { KlikRij(W().GrdKind, KindRij(P(), Familie::kRelatieSophiePieter)); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Begin(g.geweigerd);
    const std::string plaats = Opgeslagen(g.geweigerd, "_RELAPLAC");
    const std::string bron = Opgeslagen(g.geweigerd, "_RELASOUR");
    QWidget* veld = TypPlaats();
    ASSERT_NE(veld, nullptr);
    {
      LettersAntwoorder antwoorder;
      // Once with the question, once more after "Nee"; then given up.
      g.kies();
      Uitwerken();
      g.kies();
      Uitwerken();
      EXPECT_EQ(antwoorder.letterVragen, 1u);
      GeefOp(veld);
      Uitwerken();
      g.kies();
      Uitwerken();
      Typ("_RELAPLAC", QStringLiteral("Amsterdam"), false);
      Typ("_RELASOUR", QStringLiteral("Akte 1928"), false);
      fixtures::SysteemToets(&W(), Qt::Key_Tab);
      Uitwerken();
      EXPECT_EQ(antwoorder.letterVragen, 1u);
    }
    // The lists highlight the relation chosen, which holds what was typed;
    // the one that held the refused text keeps its own.
    EXPECT_EQ(P().huidigeRelatieId, g.gekozen);
    LijstenVolgen();
    EXPECT_EQ(Opgeslagen(g.gekozen, "_RELAPLAC"), "Amsterdam");
    EXPECT_EQ(Opgeslagen(g.gekozen, "_RELASOUR"), "Akte 1928");
    EXPECT_EQ(Opgeslagen(g.geweigerd, "_RELAPLAC"), plaats);
    EXPECT_EQ(Opgeslagen(g.geweigerd, "_RELASOUR"), bron);
  }
}

}  // namespace gestopte_keuze
