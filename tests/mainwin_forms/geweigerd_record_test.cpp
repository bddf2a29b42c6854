// A text kept out of the tree at the letters question ("Nee") belongs to the
// record and the field it was typed for. No choice in the window's lists
// puts it into the field of another relation or material item, stores it
// there or saves it there: the choice stops as a command does, with the
// list showing the record shown, or the record stays shown. Ctrl+Z and
// "Ongedaan maken" go back to the stored value and free the field. While the
// question is open the field shows what was typed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/dlg_question.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/letters_antwoorder.h"
#include "fixtures/personenlijst_haken.h"
#include "fixtures/sneltoets.h"
#include "fixtures/systeem_invoer.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;
using fixtures::LettersAntwoorder;
using fixtures::VeldTekst;

// " Łomża": the Ł is not in Windows-1252, typed after what the field holds.
const QString kLomza = QString::fromUtf8(
    " \xC5\x81om\xC5\xBC"
    "a");
const QColor kRood(0xB0, 0x00, 0x00);
const std::string kEigenPlaats = "Sint Jan, Delft";

int RelatieRij(const PersonComplete& p, uint32_t relatie) {
  for (size_t i = 0; i < p.partners.size(); ++i) {
    if (p.partners[i].koppeling.relationId == relatie) return static_cast<int>(i);
  }
  return -1;
}

// A left click as the mouse gives it: the press moves the focus first.
void Klik(QWidget* w, QPoint plek) {
  for (const auto& [soort, knoppen] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                       std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
    QMouseEvent e(soort, QPointF(plek), w->mapToGlobal(QPointF(plek)), Qt::LeftButton, knoppen,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

void KlikRij(HtmlGrid* grid, int rij) {
  ASSERT_GE(rij, 0);
  Klik(grid->viewport(), grid->visualRect(grid->model()->index(rij, 0)).center());
}

class GeweigerdRecord : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    // Pieter's first relation has a place of its own, the second none.
    PersonComplete pieter(W().OpenStamboom, Familie::kPieter, true);
    ASSERT_TRUE(pieter.SelectHuidige(PersonComplete::GetTagNummer("_RELA"),
                                     RelatieRij(pieter, Familie::kRelatieElsPieter)));
    ASSERT_FALSE(pieter.SetTekst("_RELAPLAC", kEigenPlaats).Geweigerd());
    Configuratie.Voorkeur.MateriaalZichtbaar = 1;
    W().GotoPersoon(Familie::kPieter, true);
    fixtures::Activeer(W());
  }
  void TearDown() override {
    delete FrmPersonen;
    FrmPersonen = nullptr;
    FamilieBestandTest::TearDown();
  }
  PersonComplete& P() { return *W().HuidigePersoon; }
  // The second relation and the second material item shown, as the user
  // picks them.
  void KiesTweede() {
    fixtures::Activeer(W());
    KlikRij(W().GrdRelatie, RelatieRij(P(), Familie::kRelatieSophiePieter));
    W().TrackBarFoto->setValue(1);
    QApplication::processEvents();
    ASSERT_EQ(P().huidigeRelatieId, Familie::kRelatieSophiePieter);
    ASSERT_EQ(P().huidigMateriaal, 1);
  }
  // Every value of the fields in play, as the tree (by default the open
  // one) holds them: Pieter's note, both relations' place and note, both
  // items' description.
  std::vector<std::string> Opgeslagen(Stamboom* boom = nullptr) {
    std::vector<std::string> uit;
    PersonComplete p(boom != nullptr ? boom : W().OpenStamboom, Familie::kPieter, true);
    uit.push_back(p.AccessTekst(false, "_NOTE", ""));
    for (const uint32_t relatie : {Familie::kRelatieElsPieter, Familie::kRelatieSophiePieter}) {
      p.SelectHuidige(PersonComplete::GetTagNummer("_RELA"), RelatieRij(p, relatie));
      for (const char* tag : {"_RELAPLAC", "_RELANOTE"})
        uit.push_back(p.AccessTekst(false, tag, ""));
    }
    for (const int item : {0, 1}) {
      p.SetMateriaalIndex(item);
      uit.push_back(p.AccessTekst(false, "_PHOTTITL", ""));
    }
    return uit;
  }
  // Typed at the end of what the field shows, as the user adds to it.
  QWidget* TypErbij(const char* tag) {
    QWidget* veld = W().DataVeld(QString::fromLatin1(tag));
    EXPECT_NE(veld, nullptr) << tag;
    if (veld == nullptr) return nullptr;
    fixtures::Activeer(W());
    fixtures::ToonPagina(veld);
    fixtures::Focus(veld);
    fixtures::Toets(veld, Qt::Key_End, Qt::ControlModifier);
    fixtures::Typ(veld, kLomza);
    return veld;
  }
  static bool Gemarkeerd(const QWidget* veld) {
    return veld->palette().color(QPalette::Text) == kRood;
  }
  // The text the field of that tag shows for the record now shown.
  QString Eigen(const char* tag) { return Cp1252ToQString(P().AccessTekst(false, tag, "")); }
  fixtures::PersonenlijstHaken lijstHaken_;
};

TEST_F(GeweigerdRecord, NoChoiceInTheListsMovesARefusedTextIntoAnotherRecord) {
  struct Keuze {
    const char* naam;
    bool opPersoonPagina;  // its control is on the "Persoon" page only
    bool stopt;            // else the records shown stay shown
    std::function<void()> doe;
  };
  const Keuze keuzes[] = {
      {"a click on the first relation in the partner list", false, true,
       [this] { KlikRij(W().GrdRelatie, RelatieRij(P(), Familie::kRelatieElsPieter)); }},
      {"a click on a child of the first relation", false, true,
       [this] {
         int rij = -1;
         for (size_t i = 0; i < P().kinderen.size() && rij < 0; ++i) {
           if (P().kinderen[i].koppeling.relationId == Familie::kRelatieElsPieter) {
             rij = static_cast<int>(i);
           }
         }
         KlikRij(W().GrdKind, rij);
       }},
      {"a click on the material bar's start", true, true,
       [this] {
         QSlider* balk = W().TrackBarFoto;
         ASSERT_TRUE(balk->isVisible() && balk->isEnabled());
         Klik(balk, QPoint(2, balk->height() / 2));
       }},
      {"the material's first-item button", true, true,
       [this] {
         ASSERT_TRUE(W().ButFotoStart->isVisible());
         Klik(W().ButFotoStart, W().ButFotoStart->rect().center());
       }},
      {"a pick of the person shown in the person list", false, false,
       [this] {
         fixtures::Activeer(*FrmPersonen);
         HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
         ASSERT_EQ(FrmPersonen->Frame()->GetHuidigePersoon(), Familie::kPieter);
         lijst->setFocus(Qt::MouseFocusReason);
         fixtures::Toets(lijst, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
       }},
  };
  // A field of the person, of the current relation and of the current item.
  const char* const kVelden[] = {"_NOTE", "_RELAPLAC", "_PHOTTITL"};
  const QString gestopt =
      Tr("Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen");
  // The person list stands beside the main window.
  W().Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
  ASSERT_NE(FrmPersonen, nullptr);
  for (const char* tag : kVelden) {
    for (const Keuze& k : keuzes) {
      if (k.opPersoonPagina && std::string(tag) == "_RELAPLAC") continue;
      SCOPED_TRACE(std::string(tag) + ", " + k.naam);
      KiesTweede();
      const std::vector<std::string> voor = Opgeslagen();
      const uint32_t persoon = P().persoonId;
      const QString eigen = Eigen(tag);
      QWidget* veld = TypErbij(tag);
      ASSERT_NE(veld, nullptr);
      const QString getypt = eigen + kLomza;
      ASSERT_EQ(VeldTekst(veld), getypt);
      W().statusBar()->clearMessage();
      LettersAntwoorder antwoorder;

      // The first choice brings the question; the second, as a user tries
      // again, none.
      for (int poging = 0; poging < 2; ++poging) {
        SCOPED_TRACE(poging);
        k.doe();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(antwoorder.letterVragen, 1u);
        ASSERT_NE(W().HuidigePersoon, nullptr);
        // The field's record stays shown (a stopped choice changes none),
        // and the lists show the records shown.
        EXPECT_EQ(P().persoonId, persoon);
        if (k.stopt || std::string(tag) == "_RELAPLAC") {
          EXPECT_EQ(P().huidigeRelatieId, Familie::kRelatieSophiePieter);
        }
        if (k.stopt || std::string(tag) == "_PHOTTITL") EXPECT_EQ(P().huidigMateriaal, 1);
        EXPECT_EQ(W().GrdRelatie->CurrentRow(), P().huidigeRelatie);
        EXPECT_EQ(W().TrackBarFoto->value(), P().huidigMateriaal);
        // The field holds the text, marked, for its own record; no record
        // holds it.
        EXPECT_EQ(VeldTekst(veld).toStdString(), getypt.toStdString());
        EXPECT_TRUE(Gemarkeerd(veld));
        EXPECT_EQ(Opgeslagen(), voor);
        if (k.stopt) {
          EXPECT_EQ(W().statusBar()->currentMessage().toStdString(), gestopt.toStdString());
        }
      }

      // Ctrl+Z gives the text up; the choice then shows the other record
      // with its own value.
      fixtures::Activeer(W());
      fixtures::Focus(veld);
      fixtures::Toets(veld, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(VeldTekst(veld).toStdString(), eigen.toStdString());
      EXPECT_FALSE(Gemarkeerd(veld));
      k.doe();
      QApplication::processEvents();
      EXPECT_EQ(antwoorder.letterVragen, 1u);
      EXPECT_EQ(VeldTekst(veld).toStdString(), Eigen(tag).toStdString());
      EXPECT_FALSE(VeldTekst(veld).contains(kLomza));
      EXPECT_EQ(Opgeslagen(), voor);
    }
  }
  // Nothing of it was saved.
  const std::vector<std::string> voor = Opgeslagen();
  ASSERT_TRUE(W().SaveStamboom());
  // A copy of the saved file: the window still has the tree open.
  const std::string kopie = map_.File("Bewaard.hrdf");
  std::filesystem::copy_file(Boom(), kopie);
  Stamboom terug(nullptr, true);
  ASSERT_TRUE(terug.Open(kopie));
  EXPECT_EQ(Opgeslagen(&terug), voor);
  // The first relation's place, the second's none.
  EXPECT_EQ(voor[1], kEigenPlaats);
  EXPECT_EQ(voor[3], "");
}

// "Ongedaan maken" in the edit menu is there after "Nee" and goes back to
// the stored value, which frees the field: a command then runs.
TEST_F(GeweigerdRecord, UndoFromTheEditMenuGivesTheTextUp) {
  KiesTweede();
  QWidget* veld = TypErbij("_RELAPLAC");
  ASSERT_NE(veld, nullptr);
  {
    LettersAntwoorder antwoorder;
    KlikRij(W().GrdRelatie, RelatieRij(P(), Familie::kRelatieElsPieter));
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(antwoorder.letterVragen, 1u);
  }
  ASSERT_TRUE(Gemarkeerd(veld));
  ASSERT_EQ(QApplication::focusWidget(), veld);
  QAction* ongedaan = W().Actie(QStringLiteral("ActEditUndo"));
  ASSERT_NE(ongedaan, nullptr);
  QMenu* menu = W().Menu(QStringLiteral("MenuBewerken"));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  ASSERT_TRUE(ongedaan->isEnabled());
  ongedaan->trigger();
  EXPECT_EQ(VeldTekst(veld), QString());
  EXPECT_FALSE(Gemarkeerd(veld));
  KlikRij(W().GrdRelatie, RelatieRij(P(), Familie::kRelatieElsPieter));
  QApplication::processEvents();
  EXPECT_EQ(P().huidigeRelatieId, Familie::kRelatieElsPieter);
  EXPECT_EQ(VeldTekst(veld).toStdString(), kEigenPlaats);
}

// Giving a refused text up brings back exactly the stored value, also when
// a completion from the place list came between the keys ("O" completes to
// the other relation's place), from the field's Ctrl+Z or from "Ongedaan
// maken", wherever the focus is; leaving then stores nothing.
TEST_F(GeweigerdRecord, GivingUpBringsBackTheStoredValueNotACompletion) {
  const std::string andere = "Oudkerk";
  {
    PersonComplete pieter(W().OpenStamboom, Familie::kPieter, true);
    ASSERT_TRUE(pieter.SelectHuidige(PersonComplete::GetTagNummer("_RELA"),
                                     RelatieRij(pieter, Familie::kRelatieElsPieter)));
    ASSERT_FALSE(pieter.SetTekst("_RELAPLAC", andere).Geweigerd());
  }
  struct Opgeven {
    const char* naam;
    bool elders;  // the focus in another field first
    bool menu;    // else Ctrl+Z
  };
  const Opgeven kManieren[] = {
      {"Ctrl+Z in the field", false, false},
      {"Ongedaan maken, the focus in the field", false, true},
      {"Ongedaan maken, the focus in another field", true, true},
      {"Ctrl+Z, the focus in another field", true, false},
  };
  const QString omza = QString::fromUtf8(
      "Om\xC5\xBC"
      "a");
  for (const Opgeven& m : kManieren) {
    SCOPED_TRACE(m.naam);
    KiesTweede();
    const std::vector<std::string> voor = Opgeslagen();
    QWidget* veld = W().DataVeld(QStringLiteral("_RELAPLAC"));
    ASSERT_NE(veld, nullptr);
    fixtures::ToonPagina(veld);
    fixtures::SysteemKlik(veld);
    ASSERT_EQ(QApplication::focusWidget(), veld);
    ASSERT_EQ(VeldTekst(veld), QString());
    fixtures::SysteemTyp(veld, omza.left(1));
    ASSERT_EQ(VeldTekst(veld).toStdString(), andere);
    fixtures::SysteemTyp(veld, omza.mid(1));
    ASSERT_EQ(VeldTekst(veld), omza);
    LettersAntwoorder antwoorder;
    fixtures::SysteemToets(veld, Qt::Key_Tab);
    ASSERT_TRUE(fixtures::Tot(
        [&] { return antwoorder.letterVragen == 1 && QApplication::focusWidget() == veld; }));
    ASSERT_TRUE(Gemarkeerd(veld));

    QWidget* focus = veld;
    if (m.elders) {
      focus = W().DataVeld(QStringLiteral("_RELASOUR"));
      fixtures::SysteemKlik(focus);
      ASSERT_EQ(QApplication::focusWidget(), focus);
    }
    if (m.menu) {
      EXPECT_TRUE(fixtures::SysteemMenuKeuze(
          W().menuBar(), W().Menu(QStringLiteral("MenuBewerken")), "MenuBewerkenOngedaanMaken"));
    } else {
      fixtures::SysteemToets(focus, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(VeldTekst(veld).toStdString(), "");
    EXPECT_FALSE(Gemarkeerd(veld));
    // Left: nothing stored, nothing asked.
    fixtures::SysteemKlik(veld);
    fixtures::SysteemToets(veld, Qt::Key_Tab);
    fixtures::NagekomenWerk();
    EXPECT_EQ(antwoorder.letterVragen, 1u);
    EXPECT_EQ(Opgeslagen(), voor);
  }
}

// While the letters question is open the field shows what was typed; "Ja"
// shows and stores the text as the tree keeps it.
TEST_F(GeweigerdRecord, TheFieldShowsTheTypedTextUntilJa) {
  KiesTweede();
  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja ? "Ja" : "Nee");
    QWidget* veld = TypErbij("_RELAPLAC");
    ASSERT_NE(veld, nullptr);
    const QString getypt = VeldTekst(veld);
    LettersAntwoorder antwoorder(ja ? [](TdlgQuestion* d, size_t) { d->butYes->click(); }
                                    : LettersAntwoorder::Antwoord(LettersAntwoorder::Nee));
    antwoorder.kijk = [veld] { return VeldTekst(veld).toStdString(); };
    // Left for the next field, as a click does.
    W().DataVeld(QStringLiteral("_RELASOUR"))->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(antwoorder.letterVragen, 1u);
    EXPECT_EQ(antwoorder.opgeslagenBijVraag, std::vector<std::string>{getypt.toStdString()});
    const QString daarna = VeldTekst(veld);
    if (ja) {
      EXPECT_EQ(daarna.toStdString(), "Lomza");
      EXPECT_EQ(P().AccessTekst(false, "_RELAPLAC", ""), "Lomza");
    } else {
      EXPECT_EQ(daarna, getypt);
      // Leaves the field alone for the "Ja" round.
      fixtures::Focus(veld);
      fixtures::Toets(veld, Qt::Key_Z, Qt::ControlModifier);
      ASSERT_FALSE(Gemarkeerd(veld));
    }
  }
}

}  // namespace
