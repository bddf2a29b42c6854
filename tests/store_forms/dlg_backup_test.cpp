// The backup window over a real tree, offscreen, with the stop button
// pressed while the archive is written.
#include "store/forms/dlg_backup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "ui/gauge.h"

namespace fs = std::filesystem;

namespace {

// Answers from a script and notes how the stop button looked when asked.
class KnopVraag final : public UserInterface {
 public:
  explicit KnopVraag(QPushButton*& knop) : knop_(knop) {}
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    gevraagd.push_back(verzoek.tekst);
    if (knop_) {
      knopTekst = knop_->text();
      knopAan = knop_->isEnabled();
    }
    VraagAntwoord a;
    a.modal_result = ja ? 1 : 2;
    return a;
  }
  bool ja = false;
  std::vector<std::string> gevraagd;
  QString knopTekst;
  bool knopAan = true;

 private:
  QPushButton*& knop_;
};

class DlgBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create(dir_.File("Smit.hrdf"), std::nullopt));
    }
    boom_.SetPaden(dir_.Path().string() + "/", "Smit", ".hrdf");
    SetUserInterface(&vraag_);
  }
  void TearDown() override { SetUserInterface(nullptr); }
  std::string Archief() const { return dir_.File("kopie.hrx"); }

  // Runs a backup in a shown window whose stop button is clicked as soon as
  // the window lets events through.
  bool RunMetStop() {
    TDlgBackup venster(nullptr, Archief(), &boom_);
    knop_ = venster.butStop;
    venster.show();
    QApplication::processEvents();
    EXPECT_EQ(venster.pbBestand->MaxValue(), 100);
    EXPECT_EQ(venster.pbTotaal->MaxValue(), 100);
    QTimer::singleShot(0, venster.butStop, &QPushButton::click);
    const bool gelukt = venster.Run({false, 5});
    eindTekst_ = venster.butStop->text();
    eindAan_ = venster.butStop->isEnabled();
    knop_ = nullptr;
    return gelukt;
  }

  fixtures::TempDir dir_;
  Stamboom boom_{nullptr, true};
  QPushButton* knop_ = nullptr;
  KnopVraag vraag_{knop_};
  QString eindTekst_;
  bool eindAan_ = false;
};

TEST_F(DlgBackupTest, DecliningTheStopQuestionLetsTheBackupRunOn) {
  vraag_.ja = false;
  EXPECT_TRUE(RunMetStop());
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0], "Het maken van een veiligheidskopie afbreken?");
  EXPECT_EQ(vraag_.knopTekst, QStringLiteral("Moment"));
  EXPECT_FALSE(vraag_.knopAan);
  EXPECT_EQ(eindTekst_, QStringLiteral("Stop"));
  EXPECT_TRUE(eindAan_);
  EXPECT_TRUE(fs::exists(Archief()));
}

TEST_F(DlgBackupTest, ConfirmedStopEndsWithoutArchiveOrMessage) {
  vraag_.ja = true;
  EXPECT_FALSE(RunMetStop());
  EXPECT_EQ(vraag_.gevraagd.size(), 1u);  // the question, no error after it
  EXPECT_EQ(eindTekst_, QStringLiteral("Moment"));
  EXPECT_FALSE(eindAan_);
  EXPECT_FALSE(fs::exists(Archief()));
}

}  // namespace
