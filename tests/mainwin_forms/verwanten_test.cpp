// The Verwanten tab, the life course and the kinship line of the main window
// for the family's richest person, the relatives run behind them (a run
// stopped by a navigation delivers nothing), the reference commands, and
// the clicks of the person panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/user_interface.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/pump_until.h"
#include "fixtures/temp_dir.h"
#include "fixtures/verwanten_nummering.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/html_grid.h"
#include "ui/open_document.h"

namespace {

using namespace std::chrono_literals;
using fixtures::Familie;
using fixtures::PumpUntil;
using fixtures::VasteNummeringScope;
using fixtures::Verwant;

// Pieter's blood relatives as the kinship computation would number them.
const std::vector<Verwant> kPietersBloed = {
    {Familie::kPieter, 1, 1, 0},    {Familie::kJan, 2, 1, 0},   {Familie::kMaria, 3, 1, 1},
    {Familie::kWillem, 2, 2, 0},    {Familie::kGreet, 2, 2, 2}, {Familie::kTom, 1, 2, 0},
    {Familie::kLisa, 1, 2, 0},      {Familie::kBram, 1, 2, 3},  {Familie::kDaan, 1, 2, 0},
    {Familie::kLevenloos, 1, 2, 0},
};

// Records every message instead of showing it.
class Berichten : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    teksten.push_back(verzoek.tekst);
    return {};
  }
  std::vector<std::string> teksten;
};

class VerwantenVensterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.SetZekerheidZichtbaar(true);
    SetUserInterface(&berichten_);
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toLocalFile().toStdString());
      return true;
    });
    w_.OpenStamboom = &f_.Boom();
    Ga(Familie::kPieter);
  }
  void TearDown() override {
    w_.VerwantenThread.Stop(false);
    delete w_.HuidigePersoon;
    w_.HuidigePersoon = nullptr;
    w_.OpenStamboom = nullptr;
    SetDocumentOpener(nullptr);
    SetUserInterface(nullptr);
  }
  // What a navigation does for the relatives: a new current person and a
  // new run.
  void Ga(uint32_t id) {
    delete w_.HuidigePersoon;
    w_.HuidigePersoon = new PersonComplete(&f_.Boom(), id, true);
    w_.StartVerwanten(w_.HuidigePersoon->persoon);
  }
  bool WachtOpVerwanten() {
    return PumpUntil([this] { return w_.VerwantenThread.Gestopt(); });
  }
  std::string Titel(QDockWidget* dock) { return dock->windowTitle().toStdString(); }
  std::string Cel(HtmlGrid* grid, int col, int row) {
    return grid->CelTekst(col, row).toStdString();
  }
  static QString Map() {
    const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(QDir().mkpath(map));
    return map;
  }

  Familie f_;
  Berichten berichten_;
  std::vector<std::string> geopend_;
  TFrmPersoon w_;
};

TEST_F(VerwantenVensterTest, TheRelativesTabAndTheLifeCourseOfTheRichestPerson) {
  {
    VasteNummeringScope nummering(kPietersBloed);
    Ga(Familie::kPieter);
    EXPECT_TRUE(w_.pbStatus->isVisibleTo(&w_) || !w_.isVisible());
    ASSERT_TRUE(WachtOpVerwanten());
  }
  // The blood relatives only, in kinship order: himself, his children, his
  // father and mother, then the lines through his father.
  std::vector<uint32_t> ids = w_.Verwanten.Ids();
  EXPECT_EQ(
      ids, (std::vector<uint32_t>{
               Familie::kPieter, Familie::kTom, Familie::kLisa, Familie::kLevenloos, Familie::kBram,
               Familie::kDaan, Familie::kJan, Familie::kMaria, Familie::kWillem, Familie::kGreet}));
  EXPECT_EQ(Titel(w_.dckVerwanten), "Verwanten (10)");
  EXPECT_EQ(w_.GrdVerwanten->RowCount(), 11);
  EXPECT_EQ(Cel(w_.GrdVerwanten, 0, 2), "<IMG src=\"idx:0\"><FONT>1.02  </FONT>");
  EXPECT_EQ(Cel(w_.GrdVerwanten, 0, 10), "<IMG src=\"idx:2\"><FONT>2.02  </FONT>");
  // A row beyond the set shows nothing and a double click there goes nowhere.
  EXPECT_EQ(Cel(w_.GrdVerwanten, 1, 11), "");

  // The life course holds the family members too (the foster daughter and
  // the partners), although the list does not.
  const std::vector<Levensloop>& loop = w_.HuidigePersoon->levensloop;
  ASSERT_FALSE(loop.empty());
  EXPECT_EQ(w_.GrdLevensloop->RowCount(), static_cast<int>(loop.size()) + 1);
  EXPECT_TRUE(std::any_of(loop.begin(), loop.end(),
                          [](const Levensloop& l) { return l.persoon == Familie::kFenna; }));
  EXPECT_TRUE(std::any_of(loop.begin(), loop.end(), [](const Levensloop& l) {
    return l.persoon == Familie::kEls && l.relatieId == Familie::kRelatieElsPieter;
  }));
  EXPECT_NE(Cel(w_.GrdLevensloop, 1, 1).find("<IMG src=\"idx:"), std::string::npos);
  EXPECT_FALSE(w_.pbStatus->isVisibleTo(&w_));

  // Selecting his son: the line runs from Pieter (the ancestor, in bold, and
  // the start person, icon 13) to Tom.
  w_.GrdVerwanten->SetCurrentRow(2);
  w_.ToonVerwantschapslijn();
  EXPECT_EQ(Titel(w_.dckVerwantschapslijn), "Verwantschapslijn: zoon");
  EXPECT_EQ(w_.GrdVerwantenLeft->RowCount(), 2);
  EXPECT_EQ(w_.GrdVerwantenRight->RowCount(), 3);
  EXPECT_EQ(Cel(w_.GrdVerwantenLeft, 0, 1), "<b><IMG src=\"idx:13\"><FONT>1</b></FONT>");
  EXPECT_EQ(Cel(w_.GrdVerwantenRight, 0, 1), "<b><IMG src=\"idx:0\"><FONT>2</b></FONT>");
  EXPECT_EQ(Cel(w_.GrdVerwantenRight, 0, 2), "<IMG src=\"idx:13\"><FONT>1</FONT>");

  // His brother Willem: both sides climb to their father Jan.
  w_.GrdVerwanten->SetCurrentRow(9);
  w_.ToonVerwantschapslijn();
  EXPECT_EQ(Titel(w_.dckVerwantschapslijn),
            "Verwantschapslijn: [half] broer (halfbroer van vaderskant)");
  EXPECT_EQ(w_.LijnLinks.Count(), 2u);
  EXPECT_EQ(w_.LijnRechts[1].persoon, Familie::kJan);
  EXPECT_EQ(w_.LijnRechts[0].persoon, Familie::kWillem);

  // The pictures: the Verwanten tab and the person tab with the life course.
  w_.PnlLinks->show();
  w_.PnlRechts->show();
  w_.resize(w_.sizeHint().expandedTo(QSize(1280, 720)));
  // The widths the settings give the first columns (laid out by ResizeGrids).
  const int em = w_.fontMetrics().averageCharWidth();
  w_.GrdVerwanten->SetColWidth(0, 18 * em);
  w_.GrdLevensloop->SetColWidth(0, 8 * em);
  w_.GrdVerwantenLeft->SetColWidth(0, 10 * em);
  w_.GrdVerwantenRight->SetColWidth(0, 10 * em);
  w_.show();
  const QString map = Map();
  for (QWidget* tab : {w_.TabSheet1, w_.TabPersoon}) {
    w_.PageMain->setCurrentWidget(tab);
    QApplication::processEvents();
    w_.grab();
    QApplication::processEvents();
    EXPECT_TRUE(w_.grab().save(map + "/verwanten_" + tab->objectName() + ".png"));
  }
  for (HtmlGrid* grid : {w_.GrdVerwanten, w_.GrdVerwantenLeft, w_.GrdVerwantenRight}) {
    EXPECT_GT(grid->viewport()->height(), 2 * grid->DefaultRowHeight())
        << grid->objectName().toStdString();
  }
}

// A run slowed on purpose: the navigation to Tom while Pieter's run works
// leaves only Tom's result in the views.
TEST_F(VerwantenVensterTest, ANavigationDuringARunDiscardsThatRunsResult) {
  const std::vector<Verwant> tomsBloed = {
      {Familie::kTom, 1, 1, 0}, {Familie::kPieter, 2, 1, 0}, {Familie::kEls, 3, 1, 0}};
  int runs = 0;
  SetVerwantenNummering([&]() -> std::unique_ptr<VerwantenNummering> {
    if (runs++ == 0) return std::make_unique<fixtures::VasteNummering>(kPietersBloed, 30ms);
    return std::make_unique<fixtures::VasteNummering>(tomsBloed, 0ms);
  });
  Ga(Familie::kPieter);
  ASSERT_TRUE(PumpUntil([this] { return w_.Verwanten.Count() >= 2; }));
  Ga(Familie::kTom);  // the navigation
  EXPECT_EQ(w_.Verwanten.Count(), 0u);
  EXPECT_EQ(w_.GrdVerwanten->RowCount(), 2);
  ASSERT_TRUE(WachtOpVerwanten());
  for (int i = 0; i < 10; ++i) platform::WaitAndPumpMainThread(20ms);
  SetVerwantenNummering({});
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(w_.Verwanten.Ids(),
            (std::vector<uint32_t>{Familie::kTom, Familie::kPieter, Familie::kEls}));
  EXPECT_EQ(Titel(w_.dckVerwanten), "Verwanten (3)");
  // Tom's life course: his father's relation with Sophie, nothing of the
  // relatives only Pieter's run found (his father Jan died in Tom's life).
  const std::vector<Levensloop>& loop = w_.HuidigePersoon->levensloop;
  EXPECT_TRUE(std::any_of(loop.begin(), loop.end(), [](const Levensloop& l) {
    return l.relatieId == Familie::kRelatieSophiePieter;
  }));
  EXPECT_FALSE(std::any_of(loop.begin(), loop.end(), [](const Levensloop& l) {
    return l.persoon == Familie::kJan || l.persoon == Familie::kWillem;
  }));
}

TEST_F(VerwantenVensterTest, APersonOfIdZeroEmptiesTheViewsAndStartsNothing) {
  {
    VasteNummeringScope nummering(kPietersBloed);
    Ga(Familie::kPieter);
    ASSERT_TRUE(WachtOpVerwanten());
  }
  ASSERT_GT(w_.Verwanten.Count(), 0u);
  // Even when a run was stopped halfway and left the gauge shown.
  w_.pbStatus->show();
  PERSOON_REC niemand;
  w_.StartVerwanten(niemand);
  EXPECT_TRUE(w_.VerwantenThread.Gestopt());
  EXPECT_FALSE(w_.VerwantenThread.HeeftThread());
  EXPECT_EQ(w_.Verwanten.Count(), 0u);
  EXPECT_TRUE(w_.HuidigePersoon->levensloop.empty());
  EXPECT_EQ(Titel(w_.dckVerwanten), "Verwanten");
  for (HtmlGrid* grid :
       {w_.GrdLevensloop, w_.GrdVerwanten, w_.GrdVerwantenLeft, w_.GrdVerwantenRight}) {
    EXPECT_EQ(grid->RowCount(), 2) << grid->objectName().toStdString();
    EXPECT_EQ(Cel(grid, 1, 1), "") << grid->objectName().toStdString();
  }
  EXPECT_FALSE(w_.pbStatus->isVisibleTo(&w_));
}

TEST_F(VerwantenVensterTest, TheReferenceCommandsSetAndClearTheReferencePerson) {
  Stamboom& boom = f_.Boom();
  w_.MenuPersoonMaakReferentiepersoonClick(nullptr);
  EXPECT_EQ(boom.Header().referencePersonId, Familie::kPieter);
  EXPECT_EQ(boom.Personen().GetPersoon(Familie::kJan).kwartiernummer, -2);
  EXPECT_TRUE(w_.Actie(QStringLiteral("ActReferentieOpheffen"))->isEnabled());
  ASSERT_TRUE(WachtOpVerwanten());

  w_.MenuStamboomReferentieOpheffenClick();
  EXPECT_EQ(boom.Header().referencePersonId, 0u);
  EXPECT_EQ(boom.Personen().GetPersoon(Familie::kJan).kwartiernummer, 0);
  EXPECT_FALSE(w_.Actie(QStringLiteral("ActReferentieOpheffen"))->isEnabled());
  EXPECT_FALSE(w_.pbStatus->isVisibleTo(&w_));

  // Applying again after the reference person was deleted leaves none.
  w_.MenuPersoonMaakReferentiepersoonClick(nullptr);
  ASSERT_TRUE(WachtOpVerwanten());
  boom.DeletePersoon(Familie::kPieter);
  boom.Header().changed = 0;
  w_.UpdateReferentie();
  EXPECT_EQ(boom.Header().referencePersonId, 0u);
  EXPECT_EQ(boom.Header().changed, 0u);
  EXPECT_EQ(boom.Personen().GetPersoon(Familie::kJan).kwartiernummer, 0);
}

// Shift shows the path of the current material file; Ctrl alone opens it,
// but only a document of a known type inside the material folder.
TEST_F(VerwantenVensterTest, TheMaterialPictureShowsOrOpensOnlyASafeDocument) {
  fixtures::TempDir map;
  std::filesystem::create_directories(map.Path() / "materiaal");
  const std::string materiaal = (map.Path() / "materiaal").string();
  for (const char* naam : {"akte.pdf", "pieter.jpg"}) {
    std::ofstream(std::filesystem::path(materiaal) / naam) << "x";
  }
  std::ofstream(map.Path() / "start.sh") << "rm -rf /";
  Stamboom& boom = f_.Boom();
  ASSERT_TRUE(StamboomHeader::SetTekst(boom.Header().materialFolder, materiaal));
  ARCHIVE buiten;
  buiten.path = f_.Tekst(kPoolMateriaal, "..\\start.sh");
  buiten.personId = Familie::kPieter;
  buiten.kind = kTekst;
  buiten.position = 3;
  ASSERT_TRUE(boom.AddMateriaal(Familie::kPieter, buiten));
  w_.HuidigePersoon->Load(false);
  const auto index = [&](const std::string& tekst) {
    for (size_t i = 0; i < w_.HuidigePersoon->materiaal.size(); ++i) {
      const auto t =
          boom.Pool(PoolSlot(kPoolMateriaal))->GetText(w_.HuidigePersoon->materiaal[i].path);
      if (t && *t == tekst) return static_cast<int32_t>(i);
    }
    return -1;
  };
  const std::string akte = materiaal + "/akte.pdf";

  struct Geval {
    const char* bestand;
    Qt::KeyboardModifiers toetsen;
    size_t berichten;
    size_t geopend;
  };
  const Geval gevallen[] = {
      {"akte.pdf", Qt::NoModifier, 0, 0},
      {"akte.pdf", Qt::ShiftModifier, 1, 0},
      {"akte.pdf", Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
      {"akte.pdf", Qt::ControlModifier, 0, 1},
      {"..\\start.sh", Qt::ControlModifier, 1, 0},  // outside the folder: refused
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.bestand) + " " + std::to_string(g.toetsen.toInt()));
    berichten_.teksten.clear();
    geopend_.clear();
    ASSERT_GE(index(g.bestand), 0);
    w_.HuidigePersoon->SetMateriaalIndex(index(g.bestand));
    w_.FotoClick(g.toetsen);
    EXPECT_EQ(berichten_.teksten.size(), g.berichten);
    EXPECT_EQ(geopend_.size(), g.geopend);
  }
  // Shift shows the path, Ctrl opened that same file.
  w_.HuidigePersoon->SetMateriaalIndex(index("akte.pdf"));
  berichten_.teksten.clear();
  w_.FotoClick(Qt::ShiftModifier);
  ASSERT_EQ(berichten_.teksten.size(), 1u);
  EXPECT_NE(berichten_.teksten[0].find("akte.pdf"), std::string::npos);
  geopend_.clear();
  w_.FotoClick(Qt::ControlModifier);
  ASSERT_EQ(geopend_.size(), 1u);
  EXPECT_EQ(std::filesystem::path(geopend_[0]), std::filesystem::path(akte));
}

TEST_F(VerwantenVensterTest, ALabelDoubleClickOpensItsTab) {
  const std::pair<QLabel*, int> gevallen[] = {
      {w_.LblNaam, 0},       {w_.LblGeboorte, 1}, {w_.LblGedoopt, 1},
      {w_.LblOverlijden, 3}, {w_.LblBegraven, 3}, {w_.LblGeboorteTe, 2},
  };
  for (const auto& [label, pagina] : gevallen) {
    w_.PageMain->setCurrentIndex(2);
    w_.ControlClick(label);
    EXPECT_EQ(w_.PageMain->currentIndex(), pagina) << label->objectName().toStdString();
  }
  w_.ControlClick(w_.GrdRelatie);
  EXPECT_EQ(w_.PageMain->currentIndex(), 2);
  w_.ControlClick(w_.GrdKind);
  EXPECT_EQ(w_.PageMain->currentIndex(), 0);
}

// A sized first column goes to the settings; the last column takes the rest.
TEST_F(VerwantenVensterTest, ColumnWidthsAreStoredAndTheLastColumnTakesTheRest) {
  w_.resize(1024, 720);
  w_.show();
  // The fixture's tree is no opened container: the menu state would hide
  // the panes.
  w_.PnlLinks->show();
  w_.PnlRechts->show();
  QApplication::processEvents();
  struct Geval {
    HtmlGrid* grid;
    void (TFrmPersoon::*handler)();
    const int32_t* opgeslagen;
  };
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  const Geval gevallen[] = {
      {w_.GrdVerwanten, &TFrmPersoon::GrdVerwantenEndColumnSize, &v.KolombreedteVerwanten},
      {w_.GrdVerwantenLeft, &TFrmPersoon::GrdVerwantenLeftEndColumnSize,
       &v.KolombreedteVerwantschap[0]},
      {w_.GrdVerwantenRight, &TFrmPersoon::GrdVerwantenRightEndColumnSize,
       &v.KolombreedteVerwantschap[1]},
      {w_.GrdLevensloop, &TFrmPersoon::GrdLevensloopEndColumnSize, &v.KolombreedteChronologie},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.grid->objectName().toStdString());
    g.grid->SetColWidth(0, 150);
    (w_.*g.handler)();
    EXPECT_EQ(*g.opgeslagen, 150);
    EXPECT_EQ(g.grid->ColWidth(1), g.grid->viewport()->width() - 150);
  }
  w_.GrdFeit->SetColWidth(0, 60);
  w_.GrdFeit->SetColWidth(1, 70);
  w_.GrdFeit->SetColWidth(2, 80);
  w_.GrdFeitEndColumnSize();
  EXPECT_EQ(v.KolombreedtesFeiten[0], 60);
  EXPECT_EQ(v.KolombreedtesFeiten[1], 70);
  EXPECT_EQ(v.KolombreedteFeiten2, 80);
  EXPECT_EQ(w_.GrdFeit->ColWidth(3), w_.GrdFeit->viewport()->width() - 210);
}

}  // namespace
