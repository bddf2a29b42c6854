// The progress window of the conversion, offscreen, over a real conversion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <vector>

#include "convert/forms/frm_conversie333.h"
#include "convert/oude_boom.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"

namespace {

// Records the step texts and the total gauge while the window runs.
class Opname : public TfrmConversie333 {
 public:
  // The base class runs first and the label and gauge are read after it, so the lists hold what
  // the window really shows at each step and not just the argument that came in.
  void SetTekst(const std::string& t) override {
    TfrmConversie333::SetTekst(t);
    stappen.push_back(lblActie->text().toStdString());
    totaal.push_back(pb2->value());
  }
  std::vector<std::string> stappen;
  std::vector<int> totaal;
};

TEST(ConversieVenster, ShowsEveryStepAndTheTotalGauge) {
  fixtures::TempDir map;
  oud::Boom b(map.Path().string(), "Jan");
  b.Persoon(1, "Piet", "Vries");
  b.Write();
  Opname w;
  w.show();
  const auto u = w.Convert(b.Basis());
  // A failed conversion stops the test here with its own error text, before the step list is
  // compared.
  ASSERT_TRUE(u.gelukt) << u.fout;
  const std::vector<std::string> verwacht = {"Veiligheidskopie maken",
                                             "Koppelingen controleren en herstellen",
                                             "Controle bestanden",
                                             "Personen",
                                             "Geboorte",
                                             "Relatie",
                                             "Overlijden",
                                             "Feiten",
                                             "Materiaal"};
  EXPECT_EQ(w.stappen, verwacht);
  EXPECT_EQ(w.pb2->maximum(), 24);
  EXPECT_EQ(w.pb2->value(), 13);  // never reaches its maximum
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Conversie"));

  const QString schermen = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(schermen));
  w.grab().save(schermen + "/conversie_venster.png");
  {
    // Declared before the window, so the larger letters are in force while it is built and until
    // it is gone.
    Lettergrootte groot(1.5);
    Opname w2;
    w2.show();
    // No conversion runs here: the longest of the step texts is set by hand, as the hardest one to
    // fit.
    w2.SetTekst("Koppelingen controleren en herstellen");
    w2.adjustSize();
    // Lets the pending layout events take effect before the picture is taken and the width is
    // measured.
    QApplication::processEvents();
    w2.grab().save(schermen + "/conversie_venster_150.png");
    // A label narrower than its size hint would cut the text off.
    EXPECT_GE(w2.lblActie->width(), w2.lblActie->sizeHint().width());
  }
}

}  // namespace
