/*
 * Checks a viewer that shows a page from a text or a file, hands clicked links to its owner and
 * loads pictures from the disk alone. The fixture puts one picture in a temporary directory and
 * records two ways out: links_ gets what the viewer reports to its owner, geopend_ what would have
 * gone to the desktop. Klik finds a text on the page and sends a real press and release there, so
 * a link travels through the browser's own mouse handling before it reaches OnLinkClick.
 */
#include "ui/html_voorbeeld.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTextDocument>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "ui/beperkte_browser.h"
#include "ui/open_document.h"

namespace {

class HtmlVoorbeeldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage beeld(4, 4, QImage::Format_RGB32);
    beeld.fill(Qt::red);
    beeld.save(QString::fromStdString(map_.File("foto.png")));
    // Stands in for the desktop: it notes the address and reports success, so no test starts
    // another program.
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toString().toStdString());
      return true;
    });
    voorbeeld_.resize(500, 300);
    voorbeeld_.show();
    voorbeeld_.OnLinkClick = [this](const std::string& href) { links_.push_back(href); };
  }
  // The opener is shared by the process and its lambda holds a pointer to this fixture, which is
  // gone after the test.
  void TearDown() override { SetDocumentOpener(nullptr); }

  // Clicks the middle of the first occurrence of a text of the page.
  void Klik(const QString& tekst) {
    BeperkteBrowser* browser = voorbeeld_.Browser();
    // find takes the first match and ignores case by default, so the text must not occur earlier
    // on the page. A missing text ends Klik alone; the test itself goes on.
    QTextCursor cursor = browser->document()->find(tekst);
    ASSERT_FALSE(cursor.isNull()) << tekst.toStdString();
    // Places the cursor after the first character and drops the selection. Two pixels to the right
    // of it the click falls on the second character, inside the link and not on its edge.
    // cursorRect already gives viewport coordinates.
    cursor.setPosition(cursor.selectionStart() + 1);
    const QPoint punt = browser->cursorRect(cursor).center() + QPoint(2, 0);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(
          type, QPointF(punt), browser->viewport()->mapToGlobal(QPointF(punt)), Qt::LeftButton,
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(browser->viewport(), &event);
    }
  }

  // Declared before the viewer and so destroyed after it: the directory exists as long as the
  // viewer may read from it.
  fixtures::TempDir map_;
  HtmlVoorbeeld voorbeeld_;
  std::vector<std::string> links_;
  std::vector<std::string> geopend_;
};

TEST_F(HtmlVoorbeeldTest, LinkClicksGoToTheOwnerAndNavigateNowhere) {
  voorbeeld_.SetHtml(
      "<p><a href=\"[JUMP]27\">Jansen</a> en <a "
      "href=\"https://example.org/x?a=1&amp;b=2\">Website</a> "
      "en <a href=\"rapport2.html\">Volgende</a> en <a href=\"#onder\">Omlaag</a></p>"
      "<p><a name=\"onder\">Onder</a> Jos\xE9</p>",
      map_.Path().string());
  const QString voor = voorbeeld_.Browser()->toPlainText();
  Klik("Jansen");
  Klik("Website");
  Klik("Volgende");
  Klik("Omlaag");  // a jump within the page is not the owner's
  // Four clicks give three links, as the jump to #onder is left out. The owner gets the href with
  // its references resolved, "&amp;" as "&", but otherwise as written: "[JUMP]27" stays whole and
  // "rapport2.html" is not joined to the directory.
  EXPECT_EQ(links_, (std::vector<std::string>{"[JUMP]27", "https://example.org/x?a=1&b=2",
                                              "rapport2.html"}));
  // The same text as before the clicks shows that the viewer loaded no other page by itself.
  EXPECT_EQ(voorbeeld_.Browser()->toPlainText(), voor);
  EXPECT_TRUE(voor.contains(QString::fromUtf8("Jos\xC3\xA9")));
  EXPECT_TRUE(geopend_.empty());
}

// A report names its pages and files in any script, a letter Windows-1252
// lacks as a character reference: the owner gets the link with every
// letter (in the marked form), so that the file it names is found.
TEST_F(HtmlVoorbeeldTest, ALinkInAnotherScriptKeepsItsLetters) {
  // The literal is cut after \xF3 because the d that follows would otherwise be read as part of
  // the hexadecimal number.
  voorbeeld_.SetHtml(
      "<p><a href=\"&#1052;&#1086;&#1081; &#1086;&#1090;&#1095;&#1105;&#1090;.html\">Verder</a> "
      "<a href=\"[REPORT]&#321;\xF3"
      "d&#378;/&#26085;&#26412;.hsj\">Rapport</a> <a href=\"caf\xE9.html\">Caf\xE9</a></p>",
      map_.Path().string());
  Klik("Verder");
  Klik("Rapport");
  Klik(QString::fromUtf8("Caf\xC3\xA9"));
  // &#321; is U+0141, in UTF-8 the bytes C5 81, and so for the others. The first two links have
  // letters that Windows-1252 lacks and arrive in the form PathToMessageText makes. The third fits
  // in Windows-1252 and stays plain, with é as the single byte E9.
  EXPECT_EQ(
      links_,
      (std::vector<std::string>{
          platform::PathToMessageText("\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBE\xD1\x82\xD1\x87\xD1\x91"
                                      "\xD1\x82.html"),
          platform::PathToMessageText("[REPORT]\xC5\x81\xC3\xB3"
                                      "d\xC5\xBA/\xE6\x97\xA5\xE6\x9C\xAC.hsj"),
          "caf\xE9.html"}));
}

TEST_F(HtmlVoorbeeldTest, PicturesLoadFromTheDiskOnlyNeverFromTheNetwork) {
  voorbeeld_.SetHtml("<img src=\"foto.png\"><img src=\"http://example.org/teller.png\">",
                     map_.Path().string());
  BeperkteBrowser* browser = voorbeeld_.Browser();
  // Asks the browser directly, as its document does for a picture. The relative name is found
  // through the directory given to SetHtml.
  EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("foto.png")).isNull());
  const QString absoluut = QString::fromStdString("file://" + map_.File("foto.png"));
  EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl(absoluut)).isNull());
  // Besides the web addresses, a file address that names a server is refused, since that is a
  // network share. The last name has no file behind it and gives the same empty answer.
  for (const char* adres : {"http://example.org/teller.png", "https://example.org/a.css",
                            "ftp://x/y.png", "file://server/share/foto.png", "weg.png"})
    EXPECT_TRUE(browser->loadResource(QTextDocument::ImageResource, QUrl(adres)).isNull()) << adres;
  // The picture exists, yet asked for as a page it is refused: the kind of resource counts, not
  // just the place.
  EXPECT_TRUE(browser->loadResource(QTextDocument::HtmlResource, QUrl("foto.png")).isNull());
}

TEST_F(HtmlVoorbeeldTest, PagesAreReadInTheirOwnEncoding) {
  const auto pagina = [&](const std::string& naam, const std::string& inhoud) {
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(map_.File(naam), std::ios::binary) << inhoud;
    return map_.File(naam);
  };
  // Names no charset and is read as Windows-1252, where E9 is é and 80 the euro sign. The other
  // page declares UTF-8 and must give the same text.
  const std::string ansi = pagina("ansi.html", "<html><body>Caf\xE9 \x80</body></html>");
  const std::string utf8 = pagina(
      "utf8.html",
      "<html><head><meta charset=\"UTF-8\"></head><body>Caf\xC3\xA9 \xE2\x82\xAC</body></html>");
  const QString verwacht = QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC");
  ASSERT_TRUE(voorbeeld_.Navigate(ansi));
  EXPECT_EQ(voorbeeld_.Browser()->toPlainText().trimmed(), verwacht);
  EXPECT_EQ(voorbeeld_.HuidigBestand(), ansi);
  ASSERT_TRUE(voorbeeld_.Navigate(utf8));
  EXPECT_EQ(voorbeeld_.Browser()->toPlainText().trimmed(), verwacht);
  EXPECT_FALSE(voorbeeld_.Navigate(map_.File("weg.html")));
  // A page that cannot be read leaves the previous one as the current file.
  EXPECT_EQ(voorbeeld_.HuidigBestand(), utf8);
}

}  // namespace
