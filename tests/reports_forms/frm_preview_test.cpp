// The preview window: its save filters, links, saving with and without the
// files beside the page, its placement, and which folders it removes when
// it closes.
#include "reports/forms/frm_preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/vraag.h"
#include "fixtures/afgekapt.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/rapport_familie.h"
#include "fixtures/temp_dir.h"
#include "model/publicatie_filter.h"
#include "platform/cp1252.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/rapport_intern.h"
#include "reports/rapport_uitvoer.h"
#include "settings/configuratie.h"
#include "ui/beperkte_browser.h"
#include "ui/html_voorbeeld.h"
#include "ui/open_document.h"

namespace {

namespace fs = std::filesystem;

void Schrijf(const fs::path& pad, const std::string& inhoud) {
  fs::create_directories(pad.parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

std::string Lees(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Namen(const fs::path& map) {
  std::set<std::string> namen;
  std::error_code fout;
  for (const auto& e : fs::directory_iterator(map, fout)) namen.insert(e.path().filename());
  return namen;
}

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() : bewaard_(Configuratie) {
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, uitvoer_.string());
    fs::create_directories(uitvoer_);
    for (int32_t& p : Configuratie.Voorkeur.PreviewVenster) p = 0;
    SetUserInterface(&vragen_);
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toString().toStdString());
      return true;
    });
    TFrmPreview::GaNaarPersoon = [this](uint32_t id) { sprongen_.push_back(id); };
  }
  ~PreviewTest() override {
    TFrmPreview::GaNaarPersoon = nullptr;
    TFrmPreview::KiesBewaarNaam = nullptr;
    TFrmPreview::KiesMap = nullptr;
    TFrmPreview::KiesOpenBestand = nullptr;
    RapportIntern::OpenVoorbeeld = nullptr;
    SetDocumentOpener(nullptr);
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }

  // A report result: a page with a picture and a style sheet in an own
  // numbered folder, as a run leaves it.
  std::string Resultaat() {
    const std::string map = MaakEigenMap(uitvoer_.string());
    Schrijf(fs::path(map) / "index.html",
            "<html><body><p>Rapport</p><a href=\"tweede.html\">2</a></body></html>");
    Schrijf(fs::path(map) / "tweede.html", "<p>Tweede</p>");
    Schrijf(fs::path(map) / "foto.jpg", "jpg");
    Schrijf(fs::path(map) / "stijl.css", "p{}");
    return (fs::path(map) / "index.html").string();
  }

  CONFIGURATIE_REC bewaard_;
  fixtures::TempDir map_;
  fs::path uitvoer_ = map_.Path() / "Rapportuitvoer";
  NepVraagHandler vragen_;
  std::vector<std::string> geopend_;
  std::vector<uint32_t> sprongen_;
};

TEST_F(PreviewTest, TheSaveFiltersFollowTheExtension) {
  TFrmPreview p;
  const auto eerste = [&p] { return p.BewaarFilters().front().filter; };
  p.ShowFile(Resultaat(), ".html", false, false, false);
  EXPECT_EQ(eerste(), "HTML (*.htm *.html *.shtml)");
  EXPECT_EQ(p.BewaarFilters().size(), 1u);
  p.ShowFile(p.Map() + "/index.html", "html", false, false, false);
  EXPECT_EQ(eerste(), "HTML (*.htm *.html *.shtml)");
  p.ShowFile(p.Map() + "/index.html", "RTF", false, false, false);
  EXPECT_EQ(eerste(), "RTF (*.rtf)");
  EXPECT_EQ(p.BewaarFilters().back().filter, "Alle bestanden (*)");
  EXPECT_EQ(p.windowTitle().toStdString(), p.Map() + "/index.html");
}

TEST_F(PreviewTest, LinksJumpOpenOutsideOrStayInTheFolder) {
  TFrmPreview p;
  const std::string pagina = Resultaat();
  p.ShowFile(pagina, "html", false, false, false);
  p.show();
  EXPECT_FALSE(p.ButBack->isEnabled());
  EXPECT_FALSE(p.ButForward->isEnabled());
  // A jump, as the browser resolves it against the page's address.
  EXPECT_TRUE(p.VolgLink("file://" + p.Map() + "/[JUMP]1234"));
  EXPECT_EQ(sprongen_, std::vector<uint32_t>{1234});
  EXPECT_EQ(p.HuidigePagina(), pagina);
  // Web addresses go to the user's browser, https as well.
  p.VolgLink("https://voorbeeld.nl/a");
  p.VolgLink("HTTP://voorbeeld.nl/b");
  p.VolgLink("WWW.voorbeeld.nl");
  EXPECT_EQ(geopend_, (std::vector<std::string>{"https://voorbeeld.nl/a", "http://voorbeeld.nl/b",
                                                "http://www.voorbeeld.nl"}));
  // Scripts and files outside the page's folder are refused with a message.
  Schrijf(map_.Path() / "elders.html", "<p>elders</p>");
  p.VolgLink("javascript:alert(1)");
  p.VolgLink("../../elders.html");
  p.VolgLink("file://" + (map_.Path() / "elders.html").string());
  ASSERT_EQ(vragen_.gevraagd.size(), 3u);
  EXPECT_NE(vragen_.gevraagd[0].tekst.find("javascript:"), std::string::npos);
  EXPECT_EQ(p.HuidigePagina(), pagina);
  EXPECT_EQ(geopend_.size(), 3u);
  // A page beside it opens here; back and forward follow.
  p.VolgLink("tweede.html");
  EXPECT_EQ(fs::path(p.HuidigePagina()).filename(), "tweede.html");
  EXPECT_TRUE(p.ButBack->isEnabled());
  p.ButBack->trigger();
  EXPECT_EQ(p.HuidigePagina(), pagina);
  EXPECT_FALSE(p.ButBack->isEnabled());
  EXPECT_TRUE(p.ButForward->isEnabled());
  p.ButForward->trigger();
  EXPECT_EQ(fs::path(p.HuidigePagina()).filename(), "tweede.html");
  // A picture beside the page opens as a document, not as a page.
  p.VolgLink("foto.jpg");
  EXPECT_EQ(geopend_.size(), 4u);
}

TEST_F(PreviewTest, SavingThePageWithOrWithoutItsCompanions) {
  const std::string pagina = Resultaat();
  const std::string map = fs::path(pagina).parent_path();
  fs::path gekozen;
  TFrmPreview::KiesBewaarNaam = [&](QWidget*, const std::string& start,
                                    const std::vector<BewaarFilter>&) {
    EXPECT_EQ(start, uitvoer_.string());
    return gekozen.string();
  };
  // An internal report: only the page.
  {
    TFrmPreview p;
    p.ShowFile(pagina, "html", true, false, false);
    gekozen = map_.Path() / "intern" / "pagina.html";
    fs::create_directories(gekozen.parent_path());
    p.ButSave->trigger();
    EXPECT_EQ(Namen(gekozen.parent_path()), std::set<std::string>{"pagina.html"});
    EXPECT_EQ(Lees(gekozen), Lees(pagina));
  }
  // A report result: the files beside it follow, but not the page twice.
  {
    TFrmPreview p;
    p.ShowFile(pagina, "html", true, true, false);
    gekozen = map_.Path() / "bewaard" / "mijn.html";
    fs::create_directories(gekozen.parent_path());
    p.ButSave->trigger();
    EXPECT_EQ(Namen(gekozen.parent_path()),
              (std::set<std::string>{"mijn.html", "tweede.html", "foto.jpg", "stijl.css"}));
    // Into its own folder: only the new page is added.
    gekozen = fs::path(map) / "kopie.html";
    p.ButSave->trigger();
    EXPECT_EQ(Namen(map), (std::set<std::string>{"index.html", "kopie.html", "tweede.html",
                                                 "foto.jpg", "stijl.css"}));
  }
  // A named result: the whole folder into a chosen folder.
  {
    TFrmPreview p;
    p.ShowFile(pagina, "html", true, true, true);
    const fs::path doel = map_.Path() / "geheel";
    fs::create_directories(doel);
    TFrmPreview::KiesMap = [&](QWidget*, const std::string&) { return doel.string(); };
    p.ButSave->trigger();
    EXPECT_EQ(Namen(doel), (std::set<std::string>{"index.html", "kopie.html", "tweede.html",
                                                  "foto.jpg", "stijl.css"}));
  }
  EXPECT_TRUE(vragen_.gevraagd.empty());
  // A save that fails says why.
  {
    TFrmPreview p;
    p.ShowFile(pagina, "html", true, false, false);
    gekozen = map_.Path() / "bestaat-niet" / "x.html";
    p.ButSave->trigger();
    ASSERT_EQ(vragen_.gevraagd.size(), 1u);
    EXPECT_NE(vragen_.gevraagd[0].tekst.find("bestaat-niet/x.html"), std::string::npos);
  }
}

TEST_F(PreviewTest, TheFirstPreviewIs500By400AndTheNextOpensWhereTheLastClosed) {
  const std::string pagina = Resultaat();
  auto* een = new TFrmPreview;
  een->ShowFile(pagina, "html", false, false, false);
  een->show();
  EXPECT_EQ(een->size(), QSize(500, 400));
  een->resize(620, 410);
  een->move(40, 50);
  een->close();
  QApplication::processEvents();
  TFrmPreview twee;
  twee.ShowFile(pagina, "html", false, false, false);
  twee.show();
  EXPECT_EQ(twee.size(), QSize(620, 410));
  EXPECT_EQ(twee.pos(), QPoint(40, 50));
}

// A window of its own closes on Escape, wherever in it the focus is.
TEST_F(PreviewTest, EscapeClosesThePreview) {
  QPointer<TFrmPreview> preview = new TFrmPreview;  // deletes itself when closed
  preview->ShowFile(Resultaat(), "html", false, false, false);
  preview->show();
  QApplication::processEvents();
  ASSERT_TRUE(preview->isVisible());
  QWidget* doel = preview->focusWidget() != nullptr ? preview->focusWidget() : preview.data();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(doel, &escape);
  QApplication::processEvents();
  EXPECT_TRUE(preview.isNull() || !preview->isVisible());
  delete preview.data();
}

TEST_F(PreviewTest, ClosingRemovesOnlyAFolderTheProgramMade) {
  // An internal report's numbered folder goes with its window.
  std::string intern;
  RapportIntern::OpenVoorbeeld = [&](const std::string& pad, int32_t soort) {
    auto* p = new TFrmPreview;
    p->vensterSoort = soort;
    p->ShowFile(pad, "html", true, false, false);
    p->show();
    intern = pad;
  };
  { RapportIntern r("Titel", 15); }
  ASSERT_TRUE(fs::exists(intern));
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* p = qobject_cast<TFrmPreview*>(w)) p->close();
  }
  QApplication::processEvents();
  EXPECT_FALSE(fs::exists(fs::path(intern).parent_path()));
  // A result that a template put straight into the report folder: nothing
  // there is deleted, also not a file of the user's placed before.
  Schrijf(uitvoer_ / "van-de-gebruiker.txt", "bewaren");
  Schrijf(uitvoer_ / "HelmrodTmp.html", "<p>x</p>");
  {
    auto* p = new TFrmPreview;
    p->ShowFile((uitvoer_ / "HelmrodTmp.html").string(), "html", true, true, false);
    p->show();
    p->close();
    QApplication::processEvents();
  }
  EXPECT_EQ(Lees(uitvoer_ / "van-de-gebruiker.txt"), "bewaren");
  EXPECT_TRUE(fs::exists(uitvoer_ / "HelmrodTmp.html"));
  // "Openen..." shows a page of the user's: its folder stays.
  const std::string pagina = Resultaat();
  {
    auto* p = new TFrmPreview;
    p->ShowFile(pagina, "html", true, true, false);
    TFrmPreview::KiesOpenBestand = [&](QWidget*, const std::string&) { return pagina; };
    p->tbOpen->trigger();
    EXPECT_FALSE(p->WisMap());
    p->show();
    p->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(fs::exists(pagina));
}

// The preview of a report as the user meets it, at the default font and half
// again as large: on the screen, every button of its bar at hand, no text
// cut, and the page's heading in view.
TEST_F(PreviewTest, ScreenshotShowsThePageWholeOnTheScreen) {
  const QString schermen = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(schermen));
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, ""}, std::pair{1.5, "_150"}}) {
    SCOPED_TRACE(schaal);
    const std::string map = MaakEigenMap(uitvoer_.string());
    Schrijf(fs::path(map) / "index.html",
            "<html><body><h2>Kwartierstaat van Jan Jansen</h2><p>1. <a "
            "href=\"[JUMP]1\">Jan Jansen</a>, geboren 5 maart 1850 te Leiden.</p><p>2. Piet "
            "Jansen, vader.</p></body></html>");
    const Lettergrootte letters(schaal);
    TFrmPreview p;
    p.vensterSoort = 15;
    p.ShowFile((fs::path(map) / "index.html").string(), "html", true, true, false);
    p.show();
    QApplication::processEvents();
    EXPECT_TRUE(p.grab().save(schermen + "/preview_resultaat" + achtervoegsel + ".png"));
    for (const QString& fout : fixtures::BuitenBeeld(p)) ADD_FAILURE() << fout.toStdString();
    for (const QString& fout : fixtures::Afgekapt(p)) ADD_FAILURE() << fout.toStdString();
    // The heading is the first line the user reads.
    QTextBrowser& pagina = *p.Browser()->Browser();
    EXPECT_TRUE(pagina.toPlainText().startsWith("Kwartierstaat van Jan Jansen"))
        << pagina.toPlainText().toStdString();
    const QRect kop = pagina.cursorRect(QTextCursor(pagina.document()));
    EXPECT_TRUE(pagina.viewport()->rect().contains(kop)) << kop.y() << " " << kop.height();
    EXPECT_GT(pagina.viewport()->width(),
              pagina.fontMetrics().horizontalAdvance("Kwartierstaat van Jan Jansen"));
  }
}

// The numbered text reports, run on a small family and shown in the preview:
// a person's number stands apart from the name that follows it.
TEST_F(PreviewTest, ReportNumbersStandApartFromTheNames) {
  using fixtures::Familie;
  struct Geval {
    const char* sjabloon;
    uint32_t start;
    const char* naam;  // the first person, after the number
  };
  const Geval gevallen[] = {
      {"Parenteel.hsj", Familie::kJan, "Jan Smit,"},
      {"Genealogie.hsj", Familie::kJan, "Jan Smit,"},
      {"Naamgenealogie.hsj", Familie::kJan, "Jan Smit,"},
      {"Nageslacht vrouwelijke lijn.hsj", Familie::kAnna, "Anna Visser,"},
      {"Kwartierstaat.hsj", Familie::kTom, "Tom Smit,"},
      {"Naamreeks.hsj", Familie::kTom, "Tom Smit,"},
  };
  const fs::path sjablonen = fs::path(HELMROD_SOURCE_DIR) / "data" / "Helmrod sjablonen";
  // Without the privacy question, as when the general filter is off.
  const PrivacycontroleScope zonder_controle{1};
  fixtures::RapportFamilie fam;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.sjabloon);
    fixtures::TempDir uit;
    ExportResultaten res;
    res.sjabloon = (sjablonen / "Helmrod rapporten" / g.sjabloon).string();
    res.data_map = uit.File("uit");
    res.programma_lib_map = (sjablonen / "lib Helmrod").string();
    res.gebruiker_lib_map = uit.File("lib User");
    res.uitvoer_type = "HTML";
    const PERSOON_REC start = fam.Boom().Personen().GetPersoon(g.start);
    const HarnasUitkomst u = DraaiSjabloon(&fam.Boom(), &start, res);
    // The run writes into a numbered folder of its own.
    fs::path pagina;
    for (const std::string& b : u.bestanden) {
      if (fs::path(b).filename() == "index.html") pagina = fs::path(res.data_map) / b;
    }
    ASSERT_TRUE(fs::is_regular_file(pagina)) << u.log;
    TFrmPreview preview;
    preview.ShowFile(pagina.string(), ".html", false, false, false);
    const QString tekst = preview.Browser()->Browser()->toPlainText();
    // "I Jan Smit," or "1 Jan Smit,", never "IJan Smit," or "1Jan Smit,".
    const QRegularExpression nummer_en_naam(
        QStringLiteral("(^|\\n)\\S+ %1").arg(QRegularExpression::escape(g.naam)));
    EXPECT_TRUE(tekst.contains(nummer_en_naam)) << tekst.left(400).toStdString();
    const QRegularExpression vast(QStringLiteral("(^|\\n)[0-9IVX][0-9IVX.a-z-]*[A-Z][a-z]"));
    EXPECT_FALSE(tekst.contains(vast)) << tekst.left(400).toStdString();
  }
}

}  // namespace
