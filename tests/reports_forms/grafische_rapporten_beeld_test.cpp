// The first page of every graphic report kind in the program's preview,
// offscreen, as a picture under build/screenshots/ (the golden pages of the
// report tests, so that a change of a chart shows in both), also at 150 %
// font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <filesystem>
#include <string>

#include "fixtures/lettergrootte.h"
#include "reports/forms/frm_preview.h"
#include "settings/configuratie.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGoud = fs::path(HELMROD_SOURCE_DIR) / "tests/reports/data/grafisch";

QString Map() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

QPixmap Beeld(QWidget& w) {
  w.grab();
  QApplication::processEvents();
  return w.grab();
}

TEST(GrafischeRapportenBeeld, EachChartShowsInThePreview) {
  const CONFIGURATIE_REC bewaard = Configuratie;
  for (int32_t& p : Configuratie.Voorkeur.PreviewVenster) p = 0;
  const char* kPaginas[] = {"kwartierstaat",
                            "kwartierstaat_2_generaties",
                            "stamreeks",
                            "afstammingsreeks",
                            "parenteel_4_generaties",
                            "genealogie",
                            "nageslacht_vrouwelijke_lijn"};
  for (const double schaal : {1.0, 1.5}) {
    Lettergrootte letters(schaal);
    for (const char* naam : kPaginas) {
      const fs::path pad = kGoud / (std::string(naam) + ".html");
      ASSERT_TRUE(fs::exists(pad)) << pad;
      TFrmPreview p;
      p.resize(900, 650);
      p.ShowFile(pad.string(), ".html", false, false, false);
      p.show();
      QApplication::processEvents();
      const QString bestand = Map() + "/grafisch_" + naam + (schaal > 1 ? "_150" : "") + ".png";
      EXPECT_TRUE(Beeld(p).save(bestand)) << bestand.toStdString();
    }
  }
  Configuratie = bewaard;
}

}  // namespace
