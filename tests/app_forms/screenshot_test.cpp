// Pictures of the main window's placeholder with the window list beside it,
// saved under the build folder for a look by eye, with their texts whole and
// every part on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <map>
#include <string>
#include <utility>

#include "app/forms/frm_about.h"
#include "app/forms/frm_memory.h"
#include "app/forms/frm_vensters.h"
#include "app/vensters.h"
#include "fixtures/afgekapt.h"
#include "fixtures/lettergrootte.h"
#include "mainwin/forms/frm_persoon.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

TEST(ScreenshotTest, MainWindowPlaceholderWithTheWindowList) {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(map));
  // At the default font and half again as large, each picture shows its
  // texts whole.
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, ""}, std::pair{1.5, "_150"}}) {
    SCOPED_TRACE(schaal);
    const Lettergrootte letters(schaal);
    const auto bewaar = [&](QWidget& w, const char* naam) {
      EXPECT_TRUE(w.grab().save(map + "/" + naam + achtervoegsel + ".png"));
      for (const QString& fout : fixtures::Afgekapt(w) + fixtures::BuitenBeeld(w))
        ADD_FAILURE() << naam << ": " << fout.toStdString();
    };
    Configuratie = CONFIGURATIE_REC{};
    TFrmVensters lijst;
    FrmVensters = &lijst;
    TFrmPersoon hoofd;
    hoofd.setWindowTitle(QStringLiteral("Helmrod - Gratis stamboomprogramma"));
    QMenu* venster_menu = hoofd.menuBar()->addMenu(QStringLiteral("Venster"));
    lijst.SetVensterMenu(venster_menu);
    hoofd.resize(640, 420);
    hoofd.show();
    lijst.AddVenster(&hoofd, kVensterHoofd);
    TFrmMemory monitor;
    monitor.show();
    Configuratie.Voorkeur.Vensterlijst[2] = 220;
    Configuratie.Voorkeur.Vensterlijst[3] = 120;
    lijst.ShowList();
    QApplication::processEvents();
    EXPECT_EQ(venster_menu->actions().size(), 2);

    bewaar(hoofd, "hoofdvenster");
    bewaar(lijst, "vensterlijst");
    bewaar(monitor, "geheugenmonitor");
    monitor.hide();
    TFrmAbout about;
    about.show();
    QApplication::processEvents();
    bewaar(about, "over");
    FrmVensters = nullptr;
  }
}

// Each kind of window the list names has a picture of its own that shows:
// something drawn on it, and no other kind with the same one.
TEST(ScreenshotTest, TheWindowListsPictureOfEachKind) {
  TFrmVensters lijst;
  const std::vector<QPixmap>& iconen = lijst.GrdVenster->Icons();
  QPixmap blad(4 * 180, 7 * 40);
  blad.fill(Qt::white);
  QPainter p(&blad);
  int plaats = 0;
  std::map<QByteArray, std::string> gezien;
  for (int soort = 0; soort < static_cast<int>(iconen.size()); ++soort) {
    const std::string naam = VensterSoortNaam(soort);
    if (naam.empty()) continue;
    SCOPED_TRACE(naam);
    const QImage beeld = iconen[static_cast<size_t>(soort)].toImage().convertToFormat(
        QImage::Format_ARGB32);
    int getekend = 0;
    for (int y = 0; y < beeld.height(); ++y) {
      for (int x = 0; x < beeld.width(); ++x) getekend += qAlpha(beeld.pixel(x, y)) > 0;
    }
    EXPECT_GT(getekend, beeld.width() * beeld.height() / 8);
    const QByteArray bytes(reinterpret_cast<const char*>(beeld.constBits()),
                           static_cast<int>(beeld.sizeInBytes()));
    const auto [eerder, nieuw] = gezien.emplace(bytes, naam);
    EXPECT_TRUE(nieuw) << "the same picture as " << eerder->second;
    const QPoint hoek((plaats % 4) * 180 + 4, (plaats / 4) * 40 + 4);
    p.drawPixmap(QRect(hoek, QSize(32, 32)), iconen[static_cast<size_t>(soort)]);
    p.drawPixmap(hoek + QPoint(36, 8), iconen[static_cast<size_t>(soort)]);
    p.drawText(hoek + QPoint(56, 20), QString::fromLatin1(naam.c_str()));
    ++plaats;
  }
  p.end();
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(map));
  EXPECT_TRUE(blad.save(map + "/venstersoorten.png"));
}

}  // namespace
