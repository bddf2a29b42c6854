// The check wizard and the results window, offscreen, over the family.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <fstream>
#include <sstream>

#include "app/registry.h"
#include "app/vraag.h"
#include "checks/forms/dlg_wiz_controle.h"
#include "checks/forms/frm_controle.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/rapport_privacy.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

// Qt wants both the button that caused the event and the buttons still down after it, so a release
// passes none for the second. sendEvent runs the handler before it returns, so the tests can check
// the result at once.
void Muis(QWidget* w, QEvent::Type soort, QPoint p, Qt::KeyboardModifiers mods) {
  QMouseEvent e(soort, p, w->mapToGlobal(p), Qt::LeftButton,
                soort == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
  QApplication::sendEvent(w, &e);
}
void Klik(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QPoint p = w->rect().center();
  Muis(w, QEvent::MouseButtonPress, p, mods);
  Muis(w, QEvent::MouseButtonRelease, p, mods);
}
// The order in which Qt delivers a real double click. Events sent by hand are not joined into one,
// so the double click itself has to be sent too.
void DubbelKlik(QWidget* w, QPoint p) {
  Muis(w, QEvent::MouseButtonPress, p, Qt::NoModifier);
  Muis(w, QEvent::MouseButtonRelease, p, Qt::NoModifier);
  Muis(w, QEvent::MouseButtonDblClick, p, Qt::NoModifier);
  Muis(w, QEvent::MouseButtonRelease, p, Qt::NoModifier);
}
// The events carry no text, so this serves for navigation keys and would type nothing into an edit
// field.
void Toets(QWidget* w, int key) {
  QKeyEvent druk(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &los);
}

// mkpath also succeeds when the folder exists. The check is an EXPECT because an ASSERT cannot
// stand in a function that returns a value.
QString Schermafdrukken() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

class ControleVensterTest : public ::testing::Test {
 protected:
  // Points the program's globals at this fixture's members and resets the settings, which the
  // tests write to. A jump to a person in the main window is only noted in bezocht_.
  void SetUp() override {
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    Configuratie = CONFIGURATIE_REC{};
    TcmpPersonenlijst::Hoofdvenster().gotoPersoon = [this](uint32_t id, bool) {
      bezocht_.push_back(id);
    };
  }
  // The hooks hold references to a test's locals or to this fixture, which are gone when the next
  // test runs, so they are cleared here whatever the outcome of the test.
  void TearDown() override {
    TcmpPersonenlijst::Hoofdvenster() = PersonenlijstHoofdvenster{};
    TdlgWizControle::VensterGemaakt = nullptr;
    RapportIntern::OpenVoorbeeld = nullptr;
    PrivacyVraag = nullptr;
    SetUserInterface(nullptr);
    SetRegister(nullptr);
  }
  static std::vector<std::string> Teksten(const NepVraagHandler& v) {
    std::vector<std::string> uit;
    for (const VraagVerzoek& r : v.gevraagd) uit.push_back(r.tekst);
    return uit;
  }
  // A point in line band `band` of the row's cell.
  static QPoint InBand(TfrmControle& w, int row, int band) {
    // Band 0 is the first text line. Band 1 gives a point one line height and 4 pixels below the
    // top of the cell, just inside the second line.
    const QRect cel = w.List->CellRect(0, row);
    return {cel.left() + 10, cel.top() + band * w.List->DefaultRowHeight() + 4};
  }

  Familie familie_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::vector<uint32_t> bezocht_;
};

TEST_F(ControleVensterTest, WizardPagesEnablingShiftClickAndARefusedAge) {
  TdlgWizControle d;
  d.SetStamboom(&familie_.Boom());
  ControleOpties uit;
  uit.leeftijdsgrens = 100;
  d.SetOpties(uit);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabStap1);
  EXPECT_TRUE(d.ChkInconsistentie->isChecked());
  EXPECT_FALSE(d.ChkDubbel->isChecked());
  EXPECT_TRUE(d.ButVolgende->isEnabled());
  EXPECT_FALSE(d.ButVorige->isEnabled());
  EXPECT_FALSE(d.ChkPersoon->isEnabled());
  d.grab().save(Schermafdrukken() + "/dlg_wiz_controle.png");

  // Takes away the one tick that let the wizard go on. The Shift-click below must bring the button
  // back.
  Klik(d.ChkInconsistentie);
  EXPECT_FALSE(d.ButVolgende->isEnabled());
  EXPECT_FALSE(d.ChkUitgesloten->isEnabled());

  // Shift-click: every visible box of the page takes the clicked one's state.
  Klik(d.ChkGR, Qt::ShiftModifier);
  // ChkUitgesloten was disabled just before the click and must be ticked all the same.
  // ChkVerlorenTeksten, checked after the loop, keeps its state, so not every box of the dialog is
  // reached.
  for (QCheckBox* v : {d.ChkGR, d.ChkDubbel, d.ChkInconsistentie, d.ChkLeeftijd, d.ChkData,
                       d.ChkPersoon, d.ChkFeit, d.ChkUitgesloten})
    EXPECT_TRUE(v->isChecked()) << v->objectName().toStdString();
  EXPECT_FALSE(d.ChkVerlorenTeksten->isChecked());
  EXPECT_TRUE(d.ChkPersoon->isEnabled());
  EXPECT_TRUE(d.ButVolgende->isEnabled());

  // "Leeftijd" is ticked: the action page comes next.
  Klik(d.ButVolgende);
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabStap2);
  d.grab().save(Schermafdrukken() + "/dlg_wiz_controle_actie.png");
  d.EdtLeeftijd->setText(QStringLiteral("tachtig"));
  // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is sent
  // by hand.
  Q_EMIT d.EdtLeeftijd->textEdited(d.EdtLeeftijd->text());
  Klik(d.ButVolgende);
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabStap2);
  EXPECT_EQ(Teksten(vraag_), std::vector<std::string>{"De leeftijd moet een geheel getal zijn."});
  EXPECT_TRUE(d.isVisible());
  Klik(d.ButVorige);
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabStap1);

  // Must come before the dialog is made, so that it is laid out with letters of one and a half
  // times the size.
  Lettergrootte groot(1.5);
  TdlgWizControle g;
  g.SetOpties(uit);
  g.show();
  QApplication::processEvents();
  g.grab().save(Schermafdrukken() + "/dlg_wiz_controle_150.png");
  for (QCheckBox* v : g.TabStap1->findChildren<QCheckBox*>()) {
    if (v->isVisible()) {
      // A box narrower than its size hint would cut off its label. Hidden boxes are skipped, as
      // their width need not come from the layout.
      EXPECT_GE(v->width(), v->sizeHint().width()) << v->objectName().toStdString();
    }
  }
}

TEST_F(ControleVensterTest, ARunFillsANewResultsWindowAndAsksQuestionNine) {
  TfrmControle* gemaakt = nullptr;
  // The only way to get hold of the results window, which the wizard makes itself. The hook is set
  // before the run, and the test deletes the window at the end.
  TdlgWizControle::VensterGemaakt = [&](TfrmControle& w) { gemaakt = &w; };
  TdlgWizControle d;
  d.SetStamboom(&familie_.Boom());
  ControleOpties o;
  o.controles1 = ControleOpties::kLeeftijd;
  o.controles2 = ControleOpties::kGeslacht;
  o.acties = ControleOpties::kMarkeerOverleden;
  // The limit itself is not included: with 80 the question speaks of 81 years and older. The 80 is
  // also expected in the settings afterwards, even though the answer is no.
  o.leeftijdsgrens = 80;
  d.SetOpties(o);
  d.show();
  // With the age check on, the first click leads to the action page and the second starts the run.
  Klik(d.ButVolgende);
  Klik(d.ButVolgende);  // the answer "Nee": nobody is marked
  ASSERT_NE(gemaakt, nullptr);
  EXPECT_FALSE(d.isVisible());
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0].tekst,
            "Hierdoor worden alle personen van 81 jaar en ouder automatisch gemarkeerd als "
            "overleden. Wilt u dit?");
  EXPECT_EQ(Configuratie.Voorkeur.OvlLeeftijd, 80);
  EXPECT_FALSE(familie_.Boom().Personen().GetPersoon(Familie::kHenk).persoon.Overleden());
  bool levenloos = false;
  for (const CONTROLE_REGEL& r : gemaakt->Regels())
    levenloos |= r.persoonId1 == Familie::kLevenloos &&
                 r.tekst.find("Geslacht niet bekend") != std::string::npos;
  EXPECT_TRUE(levenloos);
  EXPECT_TRUE(gemaakt->isVisible());
  delete gemaakt;
}

TEST_F(ControleVensterTest, JumpsExclusionAndTheEscapedCheckList) {
  // A name that would be markup if it were not escaped.
  Stamboom& boom = familie_.Boom();
  const PERSOON_REC tom = boom.Personen().GetPersoon(Familie::kTom);
  PERSOON_REC raar = tom;
  raar.persoon.givenNames = familie_.Tekst(kPoolVoornaam, "<b>&");
  ASSERT_TRUE(boom.SavePersoon(tom, raar, true));
  // Reads the person anew at each call, so the rows below show the changed name only because the
  // save comes first.
  const auto lijn = [&](uint32_t id) {
    return boom.GetPersoonSamenvatting(boom.Personen().GetPersoon(id), false);
  };
  TfrmControle w(nullptr, &boom);
  w.SetRegels(
      {{Familie::kTom, Familie::kLisa, 0,
        lijn(Familie::kTom) + "\r\n" + lijn(Familie::kLisa) + "\r\nPersonen mogelijk gelijk."},
       {Familie::kPieter, 0, 0, lijn(Familie::kPieter) + "\r\nGeslacht niet bekend\r\n"},
       {Familie::kEls, 0, 0, lijn(Familie::kEls) + "\r\nGeen relatie met een ander persoon"},
       {Familie::kJan, 0, 0, lijn(Familie::kJan) + "\r\nLeeftijd 101"}});
  w.show();
  QApplication::processEvents();
  w.grab().save(Schermafdrukken() + "/frm_controle.png");
  // The first row has three text lines, two persons and a message, and its height is one line more
  // than that.
  EXPECT_EQ(w.List->RowHeight(0), 4 * w.List->DefaultRowHeight());
  EXPECT_NE(w.List->CelTekst(0, 0).indexOf(QStringLiteral("&lt;b&gt;&amp;")), -1);

  // Double click: the second line of a two-person row is person 2, a message line person 1.
  DubbelKlik(w.List->viewport(), InBand(w, 0, 1));
  DubbelKlik(w.List->viewport(), InBand(w, 0, 2));
  EXPECT_EQ(bezocht_, (std::vector<uint32_t>{Familie::kLisa, Familie::kTom}));
  bezocht_.clear();
  // Moving to row 0 from code must not count as a visit. Down then goes to row 1, Pieter, and
  // PageDown adds nothing, so one visit is expected in all.
  w.List->SetCurrentRow(0);
  w.List->setFocus();
  Toets(w.List, Qt::Key_Down);
  Toets(w.List, Qt::Key_PageDown);
  EXPECT_EQ(bezocht_, std::vector<uint32_t>{Familie::kPieter});

  // Exclusion of the person under the pointer; the item is then disabled.
  w.PopActiePopup(InBand(w, 0, 1));
  EXPECT_TRUE(w.mitUitsluiten->isEnabled());
  w.MitUitsluitenClick();
  EXPECT_TRUE(boom.Personen().GetPersoon(Familie::kLisa).persoon.flagsC &
              persoon_vlag::kCGeenControle);
  w.PopActiePopup(InBand(w, 0, 1));
  EXPECT_FALSE(w.mitUitsluiten->isEnabled());

  // The check list of three selected rows, with the privacy question.
  fixtures::TempDir map;
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, map.Path().string());
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  std::string vraag;
  // A start value that the test does not expect, so the 0 at the end proves that the preview hook
  // ran and copied the flag.
  uint8_t tijdensVraag = 9;
  PrivacyVraag = [&](const std::string& bericht) {
    vraag = bericht;
    return PrivacyKeuze::MetFilter;
  };
  std::string pad;
  RapportIntern::OpenVoorbeeld = [&](const std::string& p, int32_t) {
    pad = p;
    tijdensVraag = GeenPrivacycontrole;
  };
  // The answer may change this global only while the list is made; after the click it must be back
  // at its old value.
  const uint8_t voor = GeenPrivacycontrole;
  w.List->SelectRows(0, 2);
  w.ButInstellingClick();
  EXPECT_EQ(GeenPrivacycontrole, voor);
  EXPECT_NE(vraag.find("Het privacyfilter is actief."), std::string::npos);
  ASSERT_FALSE(pad.empty());
  std::ifstream in(pad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string html = s.str();
  // The first b tag is the list's own markup, the second belongs to the name and must be escaped.
  // The number after [JUMP] is the person's id.
  EXPECT_NE(html.find("<a href=\"[JUMP]8\"><b>&lt;b&gt;&amp; Smit"), std::string::npos) << html;
  EXPECT_EQ(html.find("<b>& Smit"), std::string::npos);
  EXPECT_NE(html.find("[JUMP]9"), std::string::npos);
  EXPECT_NE(html.find("[JUMP]6"), std::string::npos);
  // The closing quote belongs to the search text: without it, a link to a person whose number
  // merely begins with 1 would match too.
  EXPECT_EQ(html.find("[JUMP]1\""), std::string::npos);  // the fourth row is not selected
  EXPECT_NE(html.find("Geen relatie met een ander persoon<br />"), std::string::npos);
  EXPECT_EQ(tijdensVraag, 0);  // the answer "Ja" obeys the filter while the list is made
}

}  // namespace
