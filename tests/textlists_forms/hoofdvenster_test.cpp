// The main window after a change in the text-list window that it opened on
// the field with the focus (Ctrl+Shift+O): a rename, a merge, a sort key
// and the removal of unused texts leave the main window showing the tree's
// texts, and leaving the field afterwards writes nothing back. Opened on a
// long list, the window shows the field's text as its top row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/familie_venster.h"
#include "fixtures/sneltoets.h"
#include "mainwin/forms/dlg_tekst_edit.h"
#include "records/text_pools.h"
#include "store/txt_file.h"
#include "textlists/forms/frm_string.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

bool WachtOp(const std::function<bool()>& klaar) {
  QElapsedTimer klok;
  klok.start();
  while (!klaar() && klok.elapsed() < 5000) QApplication::processEvents();
  return klaar();
}

class HoofdvensterNaTekstlijst : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    // The main window's own text dialog, as the user gets it.
    TFrmString::VraagTekst = nullptr;
    OpenVenster(Familie::kJan);
    W().activateWindow();
    ASSERT_TRUE(WachtOp([this] { return W().isActiveWindow(); }));
  }
  void TearDown() override {
    for (TFrmString* v : W().findChildren<TFrmString*>()) delete v;
    TFrmString::VraagTekst = nullptr;
    fixtures::FamilieVensterTest::TearDown();
  }

  QLineEdit* Veld(const char* tag) {
    auto* veld = qobject_cast<QLineEdit*>(W().DataVeld(QString::fromLatin1(tag)));
    EXPECT_NE(veld, nullptr) << tag;
    return veld;
  }
  // Clicks a command of the text-list window; the text dialog it opens
  // gets the answer and OK.
  static void Klik(QToolButton* knop, const std::string& antwoord) {
    QTimer kijker;
    QObject::connect(&kijker, &QTimer::timeout, [&] {
      auto* d = qobject_cast<TDlgTekstEdit*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) return;
      d->edtTekst->setPlainText(QString::fromStdString(antwoord));
      d->Button1->click();
    });
    if (!antwoord.empty()) kijker.start(10);
    knop->click();
  }
  // Ctrl+Shift+O in the field, given the focus by a click: the text-list
  // window it opens, once active.
  void OpenLijst(QLineEdit* veld, TFrmString*& v) {
    veld->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WachtOp([&] { return QApplication::focusWidget() == veld; }));
    ASSERT_TRUE(
        qt_sendShortcutOverrideEvent(veld, 0, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier));
    const auto vensters = W().findChildren<TFrmString*>();
    ASSERT_FALSE(vensters.empty());
    v = vensters.back();
    ASSERT_TRUE(WachtOp([&] { return v->isActiveWindow(); }));
  }
  PERSOON Jan() { return familie_.Boom().Personen().GetPersoon(Familie::kJan).persoon; }
  std::string Tekst(int pool, uint32_t id) {
    return std::string(familie_.Boom().Pool(PoolSlot(pool))->GetText(id).value_or(""));
  }
};

TEST_F(HoofdvensterNaTekstlijst, ItShowsTheTreesTextsAndLeavingTheFieldStoresNothing) {
  struct Geval {
    const char* naam;
    const char* veld;
    int pool;
    QToolButton* TFrmString::*knop;
    std::string antwoord;
    std::string getoond;  // the field's text afterwards
  };
  const Geval gevallen[] = {
      // Only the letter case: the text keeps its id.
      {"in place", "_NAMEFIRS", kPoolVoornaam, &TFrmString::ButModify, "JAN", "JAN"},
      // Another text: every use moves to a new id.
      {"merge", "_NAMEFIRS", kPoolVoornaam, &TFrmString::ButModify, "Johannes", "Johannes"},
      {"sort key", "_SURN", kPoolAchternaam, &TFrmString::butSort, "Smid", "Smit"},
      {"clean-up", "_SURN", kPoolAchternaam, &TFrmString::ButOnderhoud, "", "Smit"},
  };
  familie_.Tekst(kPoolAchternaam, "Ongebruikt");
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    QLineEdit* veld = Veld(g.veld);
    TFrmString* v = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenLijst(veld, v));
    const PERSOON voor = Jan();
    W().setWindowTitle(QStringLiteral("-"));
    Klik(v->*g.knop, g.antwoord);
    QApplication::processEvents();

    // The main window shows the person as the tree now holds him.
    const PERSOON na = Jan();
    const uint32_t id = g.pool == kPoolVoornaam ? na.givenNames : na.surname;
    EXPECT_EQ(Tekst(g.pool, id), g.getoond);
    EXPECT_EQ(QStringToCp1252(veld->text()), g.getoond);
    EXPECT_NE(W().windowTitle(), QStringLiteral("-")) << "not rebuilt";
    const int32_t teksten = familie_.Boom().Pool(PoolSlot(g.pool))->count();

    // Back in the main window, the field is left: nothing was typed.
    v->close();
    W().activateWindow();
    ASSERT_TRUE(WachtOp([this] { return W().isActiveWindow(); }));
    ASSERT_EQ(QApplication::focusWidget(), veld);
    Veld("_NAMENICK")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WachtOp([&] { return QApplication::focusWidget() != veld; }));
    const PERSOON daarna = Jan();
    EXPECT_EQ(daarna.changeDate, voor.changeDate) << "stamped as changed";
    EXPECT_EQ(daarna.changeTime, voor.changeTime);
    EXPECT_EQ(g.pool == kPoolVoornaam ? daarna.givenNames : daarna.surname, id);
    EXPECT_EQ(familie_.Boom().Pool(PoolSlot(g.pool))->count(), teksten) << "a text came back";
    EXPECT_EQ(QStringToCp1252(veld->text()), g.getoond);
  }
  W().grab().save(Map() + "/tekstlijst_hoofdvenster.png");
}

// About 2,000 first names, every third so long that its row wraps in the
// text column: a row above the field's text grows when it is painted.
void VeleVoornamen(Familie& familie) {
  static const char* const kMidden[] = {"bert", "dolf", "fried", "gard", "hard",
                                        "helm", "mond", "rik",   "ward", "win"};
  static const char* const kEind[] = {"", "us", "o", "ijn", "e", "a", "ert", "us Jr"};
  for (int i = 0; i < 2000; ++i) {
    std::string naam = {'A', static_cast<char>('a' + i / 80)};
    naam += kMidden[(i % 80) / 8];
    naam += kEind[i % 8];
    if (i % 3 == 0) naam += " Johannes Cornelis Wilhelmus Theodorus Hendrikus Petrus Maria";
    familie.Tekst(kPoolVoornaam, naam);
  }
}

TEST_F(HoofdvensterNaTekstlijst, TheListOpensWithTheFieldsTextAsItsTopRow) {
  VeleVoornamen(familie_);
  const std::string doel = "Albrecht (Albert)";
  PERSOON_REC oud = familie_.Boom().Personen().GetPersoon(Familie::kJan);
  PERSOON_REC nieuw = oud;
  nieuw.persoon.givenNames = familie_.Tekst(kPoolVoornaam, doel);
  ASSERT_TRUE(familie_.Boom().SavePersoon(oud, nieuw, false));
  W().GotoPersoon(Familie::kJan, true);
  QLineEdit* veld = Veld("_NAMEFIRS");
  ASSERT_EQ(QStringToCp1252(veld->text()), doel);
  TFrmString* v = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenLijst(veld, v));
  HtmlGrid* g = v->GrdLijst;
  // Painted until the rows on screen keep their heights.
  const auto hoogtes = [g] {
    std::vector<int> h;
    for (int r = g->TopRow(); r < g->TopRow() + g->VisibleRowCount(); ++r)
      h.push_back(g->RowHeight(r));
    return h;
  };
  std::vector<int> vorige;
  ASSERT_TRUE(WachtOp([&] {
    g->viewport()->repaint();
    QApplication::processEvents();
    const std::vector<int> nu = hoogtes();
    const bool rust = nu == vorige;
    vorige = nu;
    return rust;
  }));

  ASSERT_GE(v->Positie(), 0);
  uint32_t id = 0;
  EXPECT_EQ(std::string(v->Bestand->GetRowText(v->Positie(), &id, false).value_or("")), doel);
  ASSERT_GT(v->Positie(), 500) << "not far down";
  EXPECT_EQ(g->TopRow(), g->CurrentRow());
  v->grab().save(Map() + "/tekstlijst_bij_veldtekst.png");
}

}  // namespace
