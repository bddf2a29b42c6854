// The text-list window on the family, opened from the main window: a search,
// going to the field's tab, a rename, the removal message and an overview.
#include "textlists/forms/frm_string.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <string>

#include "describe/tekst_meter.h"
#include "fixtures/familie_venster.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/systeem_invoer.h"
#include "mainwin/forms/frm_info.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/tekst_meter_qt.h"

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

  // Through the main window's menu item, as the user opens it; with a
  // size, resized after it opened.
  TFrmString* Open(const char* actie, const QString& zoek, QSize maat = QSize(900, 500)) {
    W().Actie(actie)->trigger();
    const auto vensters = W().findChildren<TFrmString*>();
    EXPECT_FALSE(vensters.empty());
    TFrmString* v = vensters.back();
    v->EdtZoek->setText(zoek);
    if (maat.isValid()) v->resize(maat);
    QApplication::processEvents();
    return v;
  }
  // Tom died in Delft: the search for Delft has one row.
  uint32_t TomInDelft() {
    const uint32_t delft = familie_.Tekst(kPoolPlaats, "Delft");
    PERSOON_REC oud = familie_.Boom().Personen().GetPersoon(Familie::kTom);
    PERSOON_REC nieuw = oud;
    nieuw.persoon.deathPlace = delft;
    EXPECT_TRUE(familie_.Boom().SavePersoon(oud, nieuw, false));
    return delft;
  }

  std::string antwoord;
};

TEST_F(TekstLijstVenster, SearchGoToTheTabRenameAndRemove) {
  const uint32_t delft = TomInDelft();
  familie_.Tekst(kPoolPlaats, "Overbodig");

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

// A search typed in a script the tree cannot hold finds nothing: no jump, no
// highlight and no "next" on a place that holds a "?" in its place.
TEST_F(TekstLijstVenster, ASearchInAnotherScriptFindsNothing) {
  TomInDelft();
  familie_.Tekst(kPoolPlaats, "?");
  familie_.Tekst(kPoolPlaats, "Leiden?");
  TFrmString* v = Open("Plaats1", QStringLiteral("Delft"));
  const int32_t delft = v->Positie();
  ASSERT_GE(delft, 0);
  v->activateWindow();
  QApplication::setActiveWindow(v);
  v->EdtZoek->setFocus();
  v->EdtZoek->selectAll();
  fixtures::SysteemTyp(v, QString::fromUtf8("\xD0\x9C"));  // М
  ASSERT_EQ(v->EdtZoek->text(), QString::fromUtf8("\xD0\x9C"));
  EXPECT_EQ(v->Positie(), delft);
  fixtures::SysteemKlik(v->butZoeken);
  EXPECT_EQ(v->Positie(), delft);
  EXPECT_EQ(v->GrdLijst->CelTekst(0, v->GrdLijst->CurrentRow()).indexOf("<b>"), -1);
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

// The modifier keys as the window system last saw them.
void Toetsen(QWidget* w, Qt::KeyboardModifiers mods) {
  QWindow* venster = w->windowHandle();
  if (venster == nullptr) return;
  QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), venster->mapToGlobal(QPointF(2, 2)),
                 Qt::NoButton, Qt::NoButton, mods);
  QGuiApplication::sendEvent(venster, &ev);
}

std::vector<TFrmInfo*> VasteSamenvattingen(QWidget* eigenaar) {
  std::vector<TFrmInfo*> lijst;
  for (TFrmInfo* info : eigenaar->findChildren<TFrmInfo*>()) {
    if (info->Vast() && info->isVisible()) lijst.push_back(info);
  }
  return lijst;
}

bool Toont(const TFrmInfo& info, uint32_t persoon) {
  for (const Regel& r : info.Regels()) {
    if (r.persoon == persoon) return true;
  }
  return false;
}

TEST_F(TekstLijstVenster, CtrlOverAResultRowShowsTheSummaryAndShiftPinsOne) {
  TomInDelft();
  FrmInfo = new TFrmInfo();
  TFrmString* v = Open("Plaats1", QStringLiteral("Delft"));
  v->butZoek->click();
  ASSERT_EQ(v->Regels.size(), 1u);
  const QPoint rij =
      v->grdResultaat->viewport()->mapToGlobal(v->grdResultaat->CellRect(0, 1).center());
  const QPoint leeg = v->grdResultaat->viewport()->mapToGlobal(
      QPoint(2, v->grdResultaat->viewport()->height() - 3));
  QCursor::setPos(rij);
  ASSERT_EQ(QApplication::widgetAt(rij), v->grdResultaat->viewport());

  Toetsen(v, Qt::ControlModifier);
  v->IdleHandler();
  ASSERT_TRUE(FrmInfo->isVisible());
  EXPECT_TRUE(Toont(*FrmInfo, Familie::kTom));
  // Below the rows there is no person: the pop-up goes.
  QCursor::setPos(leeg);
  v->IdleHandler();
  EXPECT_FALSE(FrmInfo->isVisible());
  QCursor::setPos(rij);
  v->IdleHandler();
  EXPECT_TRUE(FrmInfo->isVisible());
  Toetsen(v, Qt::NoModifier);
  v->IdleHandler();
  EXPECT_FALSE(FrmInfo->isVisible());

  // Shift as well: one pinned summary per Ctrl press, owned by the window.
  Toetsen(v, Qt::ControlModifier | Qt::ShiftModifier);
  v->IdleHandler();
  v->IdleHandler();
  ASSERT_EQ(VasteSamenvattingen(v).size(), 1u);
  TFrmInfo* vast = VasteSamenvattingen(v).front();
  EXPECT_TRUE(Toont(*vast, Familie::kTom));
  EXPECT_FALSE(FrmInfo->isVisible());
  Toetsen(v, Qt::NoModifier);
  v->IdleHandler();
  QApplication::processEvents();
  QPixmap beeld = v->grab();
  {
    QPainter schilder(&beeld);
    schilder.drawPixmap(vast->pos() - v->pos(), vast->grab());
  }
  EXPECT_TRUE(beeld.save(Schermafdrukken() + "/tekstlijst_samenvatting_vast.png"));
  v->close();
  delete FrmInfo;
  FrmInfo = nullptr;
}

// The window opens at its stored size, centred, with the stored widths of
// the result pane and the first columns; the user's sizes are stored.
TEST_F(TekstLijstVenster, SizePaneAndColumnWidthsComeFromTheSettingsAndGoBack) {
  TomInDelft();
  VOORKEUR_REC& c = Configuratie.Voorkeur;
  // Nothing stored: wide enough for every command of the tool bar.
  std::fill(std::begin(c.TekstenVenster), std::end(c.TekstenVenster), 0);
  TFrmString* eerst = Open("Plaats1", QString(), QSize());
  EXPECT_GE(eerst->width(), 600);
  EXPECT_GE(eerst->height(), 400);
  EXPECT_TRUE(eerst->butZoeken->isVisible());
  eerst->close();

  const int32_t plaats[4] = {0, 0, 760, 460};
  std::copy(std::begin(plaats), std::end(plaats), c.TekstenVenster);
  c.TekstenPaneelBreedte = 260;
  c.TekstenKolombreedtes[0] = 300;
  c.TekstenKolombreedtes[1] = 140;

  TFrmString* v = Open("Plaats1", QStringLiteral("Delft"), QSize());
  EXPECT_EQ(v->size(), QSize(760, 460));
  const QRect scherm = v->screen()->geometry();
  EXPECT_LE(std::abs(v->frameGeometry().center().x() - scherm.center().x()), 1);
  EXPECT_LE(std::abs(v->frameGeometry().center().y() - scherm.center().y()), 1);
  EXPECT_EQ(v->pnlTree->width(), 260);
  EXPECT_EQ(v->GrdLijst->ColWidth(0), 300);
  EXPECT_EQ(v->GrdLijst->ColWidth(1), v->GrdLijst->viewport()->width() - 300);
  EXPECT_EQ(v->grdResultaat->ColWidth(0), 140);
  EXPECT_EQ(v->grdResultaat->ColWidth(1), v->grdResultaat->viewport()->width() - 140);
  v->grab().save(Schermafdrukken() + "/tekstlijst_opgeslagen_maten.png");

  // The user sizes the first column; the sort-key column keeps 75 pixels.
  v->GrdLijst->horizontalHeader()->resizeSection(0, 200);
  QApplication::processEvents();
  EXPECT_EQ(c.TekstenKolombreedtes[0], 200);
  EXPECT_EQ(v->GrdLijst->ColWidth(1), v->GrdLijst->viewport()->width() - 200);
  const int client = v->grdResultaat->viewport()->width();
  v->grdResultaat->horizontalHeader()->resizeSection(0, client - 10);
  QApplication::processEvents();
  EXPECT_EQ(c.TekstenKolombreedtes[1], client - 75);
  EXPECT_EQ(v->grdResultaat->ColWidth(0), client - 75);

  v->move(40, 30);
  v->resize(700, 420);
  QApplication::processEvents();
  v->close();
  EXPECT_EQ(c.TekstenVenster[0], 30);
  EXPECT_EQ(c.TekstenVenster[1], 40);
  EXPECT_EQ(c.TekstenVenster[2], 700);
  EXPECT_EQ(c.TekstenVenster[3], 420);

  // A window narrower than the pane and 30 pixels gets half the pane.
  c.TekstenPaneelBreedte = 500;
  c.TekstenVenster[2] = 520;
  TFrmString* smal = Open("Plaats1", QString(), QSize());
  EXPECT_EQ(smal->pnlTree->width(), 250);
  smal->close();
}

// A long note wraps over as many default rows as the measured text takes in
// the column; a short one keeps one row, and a narrower window adds lines.
TEST_F(TekstLijstVenster, ALongTextRowIsAsHighAsItsLines) {
  std::string lang;
  for (int i = 0; i < 40; ++i) lang += "een lange notitie ";
  familie_.Tekst(kPoolNotitie, "aaa kort");
  familie_.Tekst(kPoolNotitie, "aab " + lang);
  TFrmString* v = Open("Notities1", QStringLiteral("aa"));
  v->grab();
  QApplication::processEvents();
  HtmlGrid* g = v->GrdLijst;
  const int standaard = g->DefaultRowHeight();
  const auto regels = [&](int row) {
    const TekstMeterQt meter(g->font());
    return CountHtmlRegels(meter, g->ColWidth(0), QStringToCp1252(g->CelTekst(0, row)));
  };
  ASSERT_EQ(g->CurrentRow(), 0);
  EXPECT_EQ(g->RowHeight(0), standaard);
  const int breed = regels(1);
  EXPECT_GE(breed, 2);
  EXPECT_EQ(g->RowHeight(1), standaard * breed);
  v->grab().save(Schermafdrukken() + "/tekstlijst_lange_notitie.png");

  v->resize(500, 500);
  QApplication::processEvents();
  v->grab();
  QApplication::processEvents();
  EXPECT_GT(regels(1), breed);
  EXPECT_EQ(g->RowHeight(1), standaard * regels(1));
  v->close();
}

}  // namespace
