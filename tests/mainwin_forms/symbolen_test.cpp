// Each symbol shows the picture of its meaning wherever it is drawn: the
// person summary, the main window's grids, the person list, the calendar
// and the search results. The expected pictures are the shipped files of
// those meanings, read here on their own. Screenshots go to
// build/screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "describe/person_complete.h"
#include "describe/symbool_tabel.h"
#include "fixtures/familie.h"
#include "frames/forms/cmp_kalender.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_kalender.h"
#include "frames/forms/frm_personen.h"
#include "groups/forms/frm_lijst.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

QString Schermen() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// The number of each meaning's shipped file: the numbers the summary and
// the settings dialog read; the table's own number for the meanings they
// do not show.
int Nummer(const std::string& naam) {
  static const std::map<std::string, int> nummers = {
      {"zeker", 0},
      {"waarschijnlijk", 1},
      {"twijfelachtig", 2},
      {"onbetrouwbaar", 3},
      {"vrouw", 4},
      {"man", 5},
      {"onbekend", 6},
      {"notities", 8},
      {"materiaal", 10},
      {"feiten", 11},
      {"uitzoekpunten", 12},
      {"uitgesloten", 19},
      {"toestemming", SymboolBestandNummer(Symbool::Toestemming)},
      {"leeg", SymboolBestandNummer(Symbool::Leeg)}};
  return nummers.at(naam);
}

// The picture of a meaning as its shipped file holds it, its background
// (the colour of the top-left pixel) transparent.
QImage Plaatje(const std::string& naam) {
  QImage beeld(QString::fromStdString(platform::ProgramDataFolder() + "/Helmrod bestanden/" +
                                      std::to_string(Nummer(naam)) + ".bmp"));
  EXPECT_FALSE(beeld.isNull()) << naam;
  beeld = beeld.convertToFormat(QImage::Format_ARGB32);
  const QRgb achtergrond = beeld.isNull() ? 0 : beeld.pixel(0, 0);
  for (int y = 0; y < beeld.height(); ++y) {
    for (int x = 0; x < beeld.width(); ++x) {
      if (beeld.pixel(x, y) == achtergrond) beeld.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return beeld;
}

const std::vector<std::string>& Betekenissen() {
  static const std::vector<std::string> namen = {
      "zeker",         "waarschijnlijk", "twijfelachtig", "onbetrouwbaar", "vrouw",
      "man",           "onbekend",       "notities",      "materiaal",     "feiten",
      "uitzoekpunten", "uitgesloten",    "toestemming"};
  return namen;
}

// Whether the opaque pixels of plaatje stand at (x, y) in beeld. A text
// begins right behind a mark, so the edge of its first letter may cover a
// pixel or two.
bool StaatOp(const QImage& beeld, const QImage& plaatje, int x, int y) {
  if (x + plaatje.width() > beeld.width() || y + plaatje.height() > beeld.height()) return false;
  int anders = 0;
  for (int py = 0; py < plaatje.height(); ++py) {
    for (int px = 0; px < plaatje.width(); ++px) {
      const QRgb p = plaatje.pixel(px, py);
      if (qAlpha(p) == 0) continue;
      if ((beeld.pixel(x + px, y + py) & 0xFFFFFF) != (p & 0xFFFFFF) && ++anders > 2) return false;
    }
  }
  return true;
}

// The meanings whose pictures are drawn in beeld, line by line from the top
// and each line from the left.
std::vector<std::vector<std::string>> GetekendeRegels(const QImage& beeld) {
  struct Plek {
    int y, x;
    std::string naam;
  };
  std::vector<Plek> plekken;
  const QImage b = beeld.convertToFormat(QImage::Format_ARGB32);
  for (const std::string& naam : Betekenissen()) {
    const QImage p = Plaatje(naam);
    if (p.isNull()) continue;
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        if (StaatOp(b, p, x, y)) plekken.push_back({y, x, naam});
      }
    }
  }
  std::sort(plekken.begin(), plekken.end(),
            [](const Plek& a, const Plek& c) { return a.y != c.y ? a.y < c.y : a.x < c.x; });
  std::vector<std::vector<std::string>> regels;
  int vorige = -1000;
  for (const Plek& p : plekken) {
    if (p.y - vorige > 6) regels.emplace_back();
    vorige = p.y;
    regels.back().push_back(p.naam);
  }
  return regels;
}

// Whether a grid's icon is the picture: the same pixels, the background
// transparent.
bool Gelijk(const QPixmap& icoon, const QImage& plaatje) {
  const QImage a = icoon.toImage().convertToFormat(QImage::Format_ARGB32);
  if (a.size() != plaatje.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = plaatje.pixel(x, y);
      if ((qAlpha(p) == 0) != (qAlpha(q) == 0)) return false;
      if (qAlpha(q) != 0 && (p & 0xFFFFFF) != (q & 0xFFFFFF)) return false;
    }
  }
  return true;
}

// The meanings of the icons of a grid cell, in the cell's order: for each
// "idx:N" the name whose picture the grid's icon N is ("?" for none).
std::vector<std::string> CelSymbolen(HtmlGrid* grid, int col, int row) {
  std::vector<std::string> namen;
  static const QRegularExpression idx(QStringLiteral("idx:(\\d+)"));
  auto it = idx.globalMatch(grid->CelTekst(col, row));
  while (it.hasNext()) {
    const int n = it.next().captured(1).toInt();
    std::string naam = "?";
    if (n < static_cast<int>(grid->Icons().size())) {
      for (const std::string& b : Betekenissen()) {
        if (Gelijk(grid->Icons()[static_cast<size_t>(n)], Plaatje(b))) naam = b;
      }
      if (naam == "?" && Gelijk(grid->Icons()[static_cast<size_t>(n)], Plaatje("leeg"))) {
        naam = "leeg";
      }
    }
    namen.push_back(naam);
  }
  return namen;
}

// The first row of a grid with a cell that holds text.
int RijMet(HtmlGrid* grid, const QString& tekst) {
  for (int r = 0; r < grid->RowCount(); ++r) {
    for (int c = 0; c < grid->ColCount(); ++c) {
      if (grid->CelTekst(c, r).contains(tekst)) return r;
    }
  }
  return -1;
}

class SymbolenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SchrijfStandaardKolommen(Configuratie, false);
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.SetZekerheidZichtbaar(true);
    v.SetGeslachtZichtbaar(true);
    v.SetAanduidingNotitiePersoon(true);
    v.SetAanduidingBestandPersoon(true);
    v.SetAanduidingFeitenPersoon(true);
    v.SetAanduidingTodoPersoon(true);
    v.SetAanduidingNotitieTab(true);
    v.SetAanduidingBestandTab(true);
    v.SetAanduidingFeitenTab(true);
    v.SetAanduidingNotitieLijst(true);
    v.SetAanduidingBestandLijst(true);
    v.SetAanduidingFeitenLijst(true);
    v.SetAanduidingTodoLijst(true);
    SetUserInterface(&vragen_);
    familie_.Index().SortPersonen();
    FrmPersoon = &w_;
    FrmInfo = new TFrmInfo();
    // Another test may have cleared the flag with a missing file.
    SymboolBitmapsGeladen = true;
    ASSERT_TRUE(LaadSymboolBitmaps(platform::ProgramDataFolder()));
    w_.OpenStamboom = &familie_.Boom();
    w_.resize(1100, 750);
    w_.move(0, 0);
    w_.show();
    w_.GotoPersoon(Familie::kEls, true);
    QApplication::processEvents();
  }
  void TearDown() override {
    delete Frmkalender;
    delete FrmPersonen;
    delete FrmInfo;
    FrmInfo = nullptr;
    w_.VerwantenThread.Stop(false);
    delete w_.HuidigePersoon;
    w_.HuidigePersoon = nullptr;
    w_.OpenStamboom = nullptr;
    FrmPersoon = nullptr;
    SetUserInterface(nullptr);
  }

  NepVraagHandler vragen_;
  Familie familie_;
  TFrmPersoon w_;
};

// Els has a note (with her hobby) and facts; her partner Pieter has facts
// and material, no note.
TEST_F(SymbolenTest, TheSummaryDrawsTheMarkOfEachMeaning) {
  ASSERT_TRUE(familie_.Boom().HeeftNotities(Familie::kEls));
  ASSERT_TRUE(familie_.Boom().HeeftFeiten(Familie::kEls));
  ASSERT_FALSE(familie_.Boom().HeeftMateriaal(Familie::kEls));
  // No events in between: the main window's idle turn hides the pop-up
  // while Ctrl is up.
  FrmInfo->Popup(50, 50, Familie::kEls, nullptr, &familie_.Boom());
  ASSERT_TRUE(FrmInfo->isVisible());
  FrmInfo->grab().save(Schermen() + "/samenvatting_symbolen.png");

  // Drawn at one pixel per pixel, whatever the screen's scale.
  QImage beeld(FrmInfo->PaintBox->size(), QImage::Format_ARGB32);
  beeld.fill(Qt::white);
  FrmInfo->PaintBox->render(&beeld);
  const auto regels = GetekendeRegels(beeld);
  ASSERT_GE(regels.size(), 2u);
  // The name line: her sex, then her note and her facts.
  EXPECT_EQ(regels[0], (std::vector<std::string>{"vrouw", "notities", "feiten"}));
  // The partner line: the quality of the link, his sex, his marks.
  const auto& pieter = regels[1];
  ASSERT_GE(pieter.size(), 2u);
  EXPECT_EQ(pieter[0], "zeker");
  EXPECT_EQ(pieter[1], "man");
  EXPECT_NE(std::find(pieter.begin(), pieter.end(), "materiaal"), pieter.end());
  EXPECT_NE(std::find(pieter.begin(), pieter.end(), "feiten"), pieter.end());
  // Every relative's line starts with a quality mark and a sex mark.
  for (size_t i = 1; i < regels.size(); ++i) {
    std::string alle;
    for (const auto& n : regels[i]) alle += n + " ";
    SCOPED_TRACE(alle);
    ASSERT_GE(regels[i].size(), 2u);
    const std::set<std::string> kwaliteit = {"zeker", "waarschijnlijk", "twijfelachtig",
                                             "onbetrouwbaar"};
    const std::set<std::string> sekse = {"vrouw", "man", "onbekend"};
    EXPECT_EQ(kwaliteit.count(regels[i][0]), 1u) << regels[i][0];
    EXPECT_EQ(sekse.count(regels[i][1]), 1u) << regels[i][1];
  }
}

TEST_F(SymbolenTest, TheGridsShowThePictureOfEachNumber) {
  // The main window: Pieter in Els's partner list.
  EXPECT_EQ(CelSymbolen(w_.GrdRelatie, 0, 0),
            (std::vector<std::string>{"zeker", "man", "feiten", "materiaal"}));
  w_.grab().save(Schermen() + "/symbolen_hoofdvenster.png");

  // The person list: her sex and her symbol slots.
  w_.MenuVensterPersonenlijstClick(nullptr);
  ASSERT_NE(FrmPersonen, nullptr);
  HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
  QApplication::processEvents();
  const int rij = RijMet(lijst, QStringLiteral("Els"));
  ASSERT_GT(rij, 0);
  std::vector<std::vector<std::string>> cellen;
  for (int c = 0; c < lijst->ColCount(); ++c) {
    auto s = CelSymbolen(lijst, c, rij);
    if (!s.empty()) cellen.push_back(s);
  }
  EXPECT_EQ(cellen, (std::vector<std::vector<std::string>>{
                        {"leeg", "leeg", "leeg", "notities", "feiten", "leeg"}, {"vrouw"}}));
  FrmPersonen->grab().save(Schermen() + "/symbolen_personenlijst.png");

  // The calendar and the search results: her symbols after her summary.
  w_.Kalender1Click(nullptr);
  ASSERT_NE(Frmkalender, nullptr);
  HtmlGrid* kalender = Frmkalender->Frame()->GrdKalender;
  const int dag = RijMet(kalender, QStringLiteral("Els"));
  ASSERT_GT(dag, 0);
  EXPECT_EQ(CelSymbolen(kalender, 2, dag), (std::vector<std::string>{"notities", "feiten"}));

  TFrmLijst zoek(nullptr, &familie_.Boom());
  zoek.SetPersonen({Familie::kEls});
  EXPECT_EQ(CelSymbolen(zoek.GrdPersonen, 0, 0), (std::vector<std::string>{"notities", "feiten"}));
}

}  // namespace
