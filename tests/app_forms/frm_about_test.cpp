// The about box shown offscreen: its texts, its closing labels and links.
#include "app/forms/frm_about.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QUrl>

#include "app/hrd_version.h"
#include "app/log.h"
#include "app/translate.h"
#include "ui/open_document.h"

namespace {

// A click as the mouse makes it: press and release.
void Klik(QWidget* w) {
  const QPointF p(w->rect().center());
  QMouseEvent druk(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &druk);
  QMouseEvent los(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
  QApplication::sendEvent(w, &los);
}

TEST(FrmAboutTest, ShowsVersionsYearsAndEachMakerOnce) {
  ProgrammaVersie = "versie 4.0";
  TFrmAbout about;
  about.show();
  EXPECT_EQ(about.lblVersieNummer->text(), QStringLiteral("Helmrod versie 4.0"));
  EXPECT_EQ(about.LblJaren->text(), QStringLiteral("1999-%1").arg(QDate::currentDate().year()));
  EXPECT_TRUE(about.lblRapportModule->text().startsWith(QStringLiteral("Rapport versie")));
  EXPECT_TRUE(about.ButOK->hasFocus() || !about.isActiveWindow());

  for (int keer = 0; keer < 3; ++keer) {  // every show fills the memo anew
    about.hide();
    about.show();
    const QStringList namen = about.Memo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(namen.size(), 3);
    EXPECT_EQ(QSet<QString>(namen.begin(), namen.end()),
              (QSet<QString>{TFrmAbout::kMakers[0], TFrmAbout::kMakers[1], TFrmAbout::kMakers[2]}));
  }
  EXPECT_FALSE(about.Label9->isVisible());
  ProgrammaVersie.clear();
}

TEST(FrmAboutTest, VersionNumbersFollowTheirCaptions) {
  // Before the main window's start-up, and without a report package of its
  // own: both show the program's version.
  ProgrammaVersie.clear();
  Vertaler.Clear();
  const HrdVersion programma = HrdVersion::Programma();
  ASSERT_EQ(programma.GetStatus(), VersieStatus::Geldig);
  TFrmAbout about;
  about.show();
  EXPECT_EQ(about.lblVersieNummer->text().toStdString(),
            "Helmrod versie " + programma.ToDisplayTekst("-"));
  EXPECT_EQ(about.lblRapportModule->text().toStdString(),
            "Rapport versie " + programma.ToDisplayTekst("-"));
}

TEST(FrmAboutTest, KeepsMarginsOnBothSides) {
  TFrmAbout about;
  about.show();
  QApplication::processEvents();
  const int links = about.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  const int rechts = about.style()->pixelMetric(QStyle::PM_LayoutRightMargin);
  // The black strip runs from edge to edge; its texts and everything below
  // it keep a margin on the left and on the right.
  for (QWidget* w : about.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->objectName() == QStringLiteral("PnlTop")) continue;
    QWidget* ouder = w->parentWidget();
    if (ouder != &about && ouder->objectName() != QStringLiteral("PnlTop")) continue;
    EXPECT_GE(w->x(), links) << w->objectName().toStdString();
    EXPECT_LE(w->geometry().right() + 1, ouder->width() - rechts) << w->objectName().toStdString();
  }
}

TEST(FrmAboutTest, VersionLabelClosesAndLinksOpenTheirSites) {
  std::vector<QUrl> geopend;
  SetDocumentOpener([&geopend](const QUrl& url) {
    geopend.push_back(url);
    return true;
  });
  TFrmAbout about;
  about.show();
  Klik(about.lblStichtingHelmrod);
  Klik(about.LblMHInfoURL);
  ASSERT_EQ(geopend.size(), 2u);
  EXPECT_EQ(geopend[0], QUrl(QString::fromLatin1(TFrmAbout::kSiteStichting)));
  EXPECT_EQ(geopend[1], QUrl(QString::fromLatin1(TFrmAbout::kSiteOnline)));
  EXPECT_TRUE(about.isVisible());

  Klik(about.lblVersieNummer);
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), 2);

  about.show();
  about.ButOK->click();
  EXPECT_EQ(about.result(), 1);
  SetDocumentOpener(nullptr);
}

}  // namespace
