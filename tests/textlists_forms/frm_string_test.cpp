// The text-list window on the family, opened from the main window: a search,
// going to the field's tab, a rename, the removal message and an overview.
#include "textlists/forms/frm_string.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <string>

#include "fixtures/familie_venster.h"
#include "fixtures/lettergrootte.h"
#include "records/text_pools.h"
#include "store/txt_file.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

QString Schermafdrukken() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

class TekstLijstVenster : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    OpenVenster();
    TFrmString::VraagTekst = [this](QWidget*, const std::string&, std::string& tekst) {
      if (antwoord.empty()) return false;
      tekst = antwoord;
      return true;
    };
  }
  void TearDown() override {
    TFrmString::VraagTekst = nullptr;
    fixtures::FamilieVensterTest::TearDown();
  }

  // Through the main window's menu item, as the user opens it.
  TFrmString* Open(const char* actie, const QString& zoek) {
    W().Actie(actie)->trigger();
    const auto vensters = W().findChildren<TFrmString*>();
    EXPECT_FALSE(vensters.empty());
    TFrmString* v = vensters.back();
    v->EdtZoek->setText(zoek);
    v->resize(900, 500);
    QApplication::processEvents();
    return v;
  }

  std::string antwoord;
};

TEST_F(TekstLijstVenster, SearchGoToTheTabRenameAndRemove) {
  const uint32_t delft = familie_.Tekst(kPoolPlaats, "Delft");
  familie_.Tekst(kPoolPlaats, "Overbodig");
  PERSOON_REC oud = familie_.Boom().Personen().GetPersoon(Familie::kTom);
  PERSOON_REC nieuw = oud;
  nieuw.persoon.deathPlace = delft;
  ASSERT_TRUE(familie_.Boom().SavePersoon(oud, nieuw, false));

  TFrmString* v = Open("Plaats1", QStringLiteral("Delft"));
  EXPECT_EQ(v->windowTitle(), "Onderhoud Plaats");
  ASSERT_GE(v->Positie(), 0);
  uint32_t id = 0;
  v->Bestand->GetRowText(v->Positie(), &id, false);
  EXPECT_EQ(id, delft);
  // The highlight of the typed text in the current row.
  EXPECT_NE(v->GrdLijst->CelTekst(0, v->GrdLijst->CurrentRow()).indexOf("<b>Delft</b>"), -1);

  v->butZoek->click();
  ASSERT_EQ(v->Regels.size(), 1u);
  EXPECT_EQ(v->Regels[0].Persoon, Familie::kTom);
  EXPECT_TRUE(v->butRapport->isEnabled());
  EXPECT_EQ(v->grdResultaat->CelTekst(1, 1), "Plaats overlijden");
  v->grab().save(Schermafdrukken() + "/tekstlijst_zoeken.png");

  W().PageMain->setCurrentWidget(W().TabPersoon);
  v->grdResultaat->SetCurrentRow(1);
  v->GotoRegelPersoon(true);
  EXPECT_EQ(Huidig(), Familie::kTom);
  EXPECT_EQ(W().PageMain->currentWidget(), W().TabOverlijden);

  // A new wording through the dialog hook: the field moves to its text.
  antwoord = "Delft (ZH)";
  v->TekstWijzigen();
  const uint32_t nieuwId = familie_.Boom().Personen().GetPersoon(Familie::kTom).persoon.deathPlace;
  EXPECT_NE(nieuwId, delft);
  EXPECT_EQ(v->Bestand->GetText(nieuwId).value_or(""), "Delft (ZH)");
  EXPECT_FALSE(v->Bestand->GetText(delft).has_value());

  vraag_.gevraagd.clear();
  v->ButOnderhoudClick();
  ASSERT_FALSE(vraag_.gevraagd.empty());
  EXPECT_EQ(vraag_.gevraagd.back().tekst,
            "Er is 1 overbodige tekst verwijderd. Zie het log-bestand voor meer informatie.");
  v->close();
}

TEST_F(TekstLijstVenster, AnOverviewShowsAMarkedUpNameLiterally) {
  const uint32_t vreemd = familie_.Tekst(kPoolAchternaam, "<i>&");
  PERSOON_REC oud = familie_.Boom().Personen().GetPersoon(Familie::kLisa);
  PERSOON_REC nieuw = oud;
  nieuw.persoon.surname = vreemd;
  ASSERT_TRUE(familie_.Boom().SavePersoon(oud, nieuw, false));

  TFrmString* v = Open("Achternaam1", QStringLiteral("<i>"));
  // The grid cell shows the text, not its markup.
  EXPECT_NE(v->GrdLijst->CelTekst(0, v->GrdLijst->CurrentRow()).indexOf("&lt;i&gt;"), -1);
  const std::string html = v->TotaalOverzicht();
  EXPECT_NE(html.find("&lt;i&gt;&amp;"), std::string::npos);
  EXPECT_EQ(html.find("<i>&"), std::string::npos);
  EXPECT_NE(html.find("[JUMP]" + std::to_string(Familie::kLisa) + "\""), std::string::npos);
  v->grab().save(Schermafdrukken() + "/tekstlijst_overzicht.png");
  v->close();
}

// At 150 % the toolbar, the chooser and both grids still show.
TEST_F(TekstLijstVenster, ALargeFontKeepsEveryControlInSight) {
  const Lettergrootte groot(1.5);
  TFrmString* v = Open("Plaats1", QStringLiteral("Utrecht"));
  v->resize(v->sizeHint().expandedTo(QSize(900, 500)));
  QApplication::processEvents();
  for (QWidget* w : std::initializer_list<QWidget*>{v->cmbBestand, v->EdtZoek, v->butZoek,
                                                    v->butRapport, v->GrdLijst, v->grdResultaat}) {
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(v->rect().contains(w->geometry().translated(w->parentWidget()->mapTo(v, QPoint()))))
        << w->objectName().toStdString();
  }
  v->grab().save(Schermafdrukken() + "/tekstlijst_150.png");
  v->close();
}

}  // namespace
