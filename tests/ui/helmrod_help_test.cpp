/*
 * Checks the help from the map of context numbers to page names up to the window that shows a
 * page. The tests that open a window run on a fixture that writes a small help folder and records
 * questions and web addresses instead of showing them. A help object takes its folder when it is
 * made, and its window exists only once a page was shown, so a test shows one before it looks
 * inside the window. The settings outlive a single test, which is why the fixture marks the
 * window's place as unset each time.
 */
#include "ui/helmrod_help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "settings/configuratie.h"
#include "ui/beperkte_browser.h"
#include "ui/help_venster.h"
#include "ui/open_document.h"

namespace {

// The source tree's data/help, found from this suite's data folder by name
// (that folder need not exist).
const std::string kGedeeldeHelp =
    (std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path() / "data" /
     "help")
        .string();

TEST(HelpContexten, MapFileLinesAreReadStrictly) {
  const auto map = LeesHelpContexten(
      "# help\n"
      "0=index.html\r\n"
      "  1200 = paneel.htm  # panel\n"
      "10000000=hoofdvenster.HTML\n"
      "12=../buiten.html\n"
      "13=/etc/passwd.html\n"
      "14=map/pagina.html\n"
      "15=script.js\n"
      "x16=a.html\n"
      "-17=a.html\n"
      "18\n"
      "99999999999=a.html\n");
  const std::map<int, std::string> verwacht = {
      {0, "index.html"}, {1200, "paneel.htm"}, {10000000, "hoofdvenster.HTML"}};
  EXPECT_EQ(map, verwacht);
}

TEST(HelpContexten, ShippedPagesExistAndLinkOnlyToEachOther) {
  std::string tekst;
  std::ifstream in(kGedeeldeHelp + "/contexts.txt");
  ASSERT_TRUE(in) << kGedeeldeHelp;
  tekst.assign(std::istreambuf_iterator<char>(in), {});
  const auto map = LeesHelpContexten(tekst);
  ASSERT_TRUE(map.count(0));
  ASSERT_TRUE(map.count(10000000));  // the main window
  const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
  for (const auto& [context, pagina] : map) {
    SCOPED_TRACE(pagina);
    bool ok = false;
    const QString html = LeesHtmlBestand(QString::fromStdString(kGedeeldeHelp + "/" + pagina), &ok);
    ASSERT_TRUE(ok);
    // Each target is joined to the help folder as it stands, so a web address or a page name with
    // a #fragment fails here too: no file has that name.
    for (const auto& treffer : link.globalMatch(html)) {
      const QString doel = treffer.captured(1);
      EXPECT_TRUE(QFile::exists(QString::fromStdString(kGedeeldeHelp + "/") + doel))
          << doel.toStdString();
    }
  }
}

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(map_.Path() / "help");
    // Context 1300 maps to a page that is not written below, for the case of a mapped page that is
    // missing.
    Schrijf("help/contexts.txt", "0=index.html\n1200=paneel.html\n1300=weg.html\n");
    Schrijf("help/index.html", "<html><body><p>Inhoud</p></body></html>");
    Schrijf("help/paneel.html", "<html><body><p>Paneel Jos\xE9</p></body></html>");
    Schrijf("buiten.html", "<html><body>buiten</body></html>");
    // The handler and the opener reach into this fixture, so TearDown has to clear both before the
    // fixture goes away.
    SetUserInterface(&nep_);
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toString().toStdString());
      return true;
    });
    // The first of the four numbers is the top of the window. With -1 there the window is centred
    // as on a first start, whatever place an earlier test left behind.
    Configuratie.Voorkeur.HelpVenster[0] = -1;
  }
  void TearDown() override {
    SetUserInterface(nullptr);
    SetDocumentOpener(nullptr);
  }
  void Schrijf(const std::string& naam, const std::string& inhoud) {
    std::ofstream(map_.Path() / naam, std::ios::binary) << inhoud;
  }
  std::string Help() const { return map_.File("help"); }
  // Needs a window, so a page must have been shown before.
  static QString Pagina(HelmrodHelp& help) {
    return QFileInfo(help.Venster()->HuidigePagina()).fileName();
  }

  fixtures::TempDir map_;
  NepVraagHandler nep_;
  std::vector<std::string> geopend_;
};

TEST_F(HelpTest, F1OpensTheFirstContextUpTheParentChain) {
  QWidget form;
  QWidget paneel(&form);
  QLineEdit veld(&paneel);
  QLineEdit los(&form);
  SetHelpContext(&paneel, 1200);
  HelmrodHelp help(Help());

  help.ShowHelpFor(&veld);  // no context of its own, inside the panel
  ASSERT_NE(help.Venster(), nullptr);
  EXPECT_EQ(Pagina(help), "paneel.html");
  EXPECT_TRUE(
      help.Venster()->Browser()->toPlainText().contains(QString::fromUtf8("Paneel Jos\xC3\xA9")));
  help.ShowHelpFor(&los);  // no context anywhere: the default topic
  EXPECT_EQ(Pagina(help), "index.html");
  help.ShowHelpFor(nullptr);
  EXPECT_EQ(Pagina(help), "index.html");
  help.ShowHelp(1300);  // mapped to a page that is missing
  EXPECT_EQ(Pagina(help), "index.html");
  help.ShowHelp(4711);  // not mapped
  EXPECT_EQ(Pagina(help), "index.html");
  // Falling back to the index is silent: an unknown context or a missing page asks the user
  // nothing.
  EXPECT_TRUE(nep_.gevraagd.empty());
}

TEST_F(HelpTest, TheFormsF1RuleUsesTheShippedPages) {
  QWidget form;
  QLineEdit veld(&form);
  SetHelpContext(&form, 10000000);
  veld.setFocus();
  // No folder is passed, so the shared instance finds the shipped help itself. The fixture's own
  // map lacks 10000000 and would have ended at index.html.
  HelmrodHelp::F1(&form);
  ASSERT_NE(HelmrodHelp::Instance(), nullptr);
  EXPECT_EQ(Pagina(*HelmrodHelp::Instance()), "hoofdvenster.html");
  HelmrodHelp::Destroy();
  EXPECT_EQ(HelmrodHelp::Instance(), nullptr);
}

TEST_F(HelpTest, WindowOpensWhereItWasLeftUnlessThatWasAboveTheScreen) {
  {
    // The first time centred on the main window, under its menu.
    QMainWindow hoofd;
    hoofd.menuBar()->addMenu(QStringLiteral("Bestand"));
    // A help window 480 high, centred on 560, leaves (560 - 480) / 2 = 40 pixels above it, frames
    // aside, for the menu bar.
    hoofd.setGeometry(0, 0, 700, 560);
    hoofd.show();
    QApplication::setActiveWindow(&hoofd);
    HelmrodHelp help(Help());
    help.ShowHelp(0);
    const int32_t* plaats = Configuratie.Voorkeur.HelpVenster;
    // Height, then width, as the settings file keeps them after top and left.
    EXPECT_EQ((std::vector<int32_t>(plaats + 2, plaats + 4)), (std::vector<int32_t>{480, 640}));
    EXPECT_EQ(help.Venster()->size(), QSize(640, 480));
    EXPECT_EQ(help.Venster()->frameGeometry().center(), hoofd.frameGeometry().center());
    const QRect menu(hoofd.menuBar()->mapToGlobal(QPoint(0, 0)), hoofd.menuBar()->size());
    EXPECT_FALSE(help.Venster()->frameGeometry().intersects(menu));
    hoofd.hide();
    // Moving takes x before y and resizing width before height, while the settings hold top, left,
    // height, width: these two calls come back as 40, 30, 300, 500 once the help object is gone.
    help.Venster()->move(30, 40);
    help.Venster()->resize(500, 300);
  }
  const int32_t* plaats = Configuratie.Voorkeur.HelpVenster;
  EXPECT_EQ((std::vector<int32_t>(plaats, plaats + 4)), (std::vector<int32_t>{40, 30, 300, 500}));
  {
    HelmrodHelp help(Help());
    help.ShowHelp(0);
    EXPECT_EQ(help.Venster()->pos(), QPoint(30, 40));
    // A top of -20 lies above the screen, so the place kept from the previous round must survive
    // this one unchanged.
    help.Venster()->move(10, -20);
  }
  EXPECT_EQ((std::vector<int32_t>(plaats, plaats + 4)), (std::vector<int32_t>{40, 30, 300, 500}));

  // The settings' own default opens the window landscape, as the block reads.
  auto standaard = std::make_unique<VOORKEUR_REC>();
  ZetStandaardWaarden(*standaard, fixtures::TestOmgeving());
  std::copy_n(standaard->HelpVenster, 4, Configuratie.Voorkeur.HelpVenster);
  HelmrodHelp help(Help());
  help.ShowHelp(0);
  EXPECT_EQ(help.Venster()->size(), QSize(640, 480));
}

// With no help folder there is no index to fall back on: one error is reported and the window
// stays null, which a caller has to allow for.
TEST_F(HelpTest, MissingHelpNamesTheHelpFileAndProgram) {
  HelmrodHelp help(map_.File("bestaat_niet"));
  help.ShowHelp(1200);
  ASSERT_EQ(nep_.gevraagd.size(), 1u);
  EXPECT_EQ(nep_.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_NE(nep_.gevraagd[0].tekst.find("Helmrod.chm"), std::string::npos);
  EXPECT_NE(nep_.gevraagd[0].tekst.find("Helmrod.exe"), std::string::npos);
  EXPECT_EQ(help.Venster(), nullptr);
}

TEST_F(HelpTest, LinksStayInsideTheHelpFolder) {
  Schrijf("help/index.html",
          "<a href=\"paneel.html\">p</a><a href=\"../buiten.html\">b</a><a "
          "href=\"https://example.org/\">w</a>");
  HelmrodHelp help(Help());
  help.ShowHelp(0);
  BeperkteBrowser* browser = help.Venster()->Browser();
  // Hands the link straight to the browser's handler, as address and as raw text, without a mouse
  // click.
  const auto klik = [&](const char* href) {
    browser->OnLink(QUrl(QString::fromLatin1(href)), href);
  };
  klik("../buiten.html");
  // This page exists, so it is refused for its place and not because it is missing.
  klik(("file://" + map_.File("buiten.html")).c_str());
  klik("mailto:a@b.nl");
  klik("paneel.js");
  EXPECT_EQ(Pagina(help), "index.html");
  klik("https://example.org/");
  // The single entry also proves that none of the four refused links reached the opener.
  EXPECT_EQ(geopend_, (std::vector<std::string>{"https://example.org/"}));
  klik("paneel.html");
  EXPECT_EQ(Pagina(help), "paneel.html");
  // Resources follow the same rule.
  EXPECT_TRUE(browser->LokaalPad(QUrl("../buiten.html")).isEmpty());
  EXPECT_FALSE(browser->LokaalPad(QUrl("index.html")).isEmpty());
}

}  // namespace
