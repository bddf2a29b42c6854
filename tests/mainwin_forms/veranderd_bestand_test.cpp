// The real main window, offscreen: a tree file that something outside the
// program replaced while the tree was open is not written over when the
// user saves with Ctrl+S or quits with Ctrl+Q and "Ja"; the program asks
// and names the change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/datum_tekst.h"
#include "app/forms/dlg_question.h"
#include "app/registry.h"
#include "fixtures/familie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"
#include "store/stamboom_header.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t PersonenInBestand(const std::string& pad) {
  const auto bytes = Bytes(pad);
  if (bytes.size() < StamboomHeader::kSize) return 0;
  return record_codec::Decode<StamboomHeader>(
             std::span<const uint8_t>(bytes.data(), StamboomHeader::kSize), "Stamboom")
      .personCount;
}

class VeranderdBestand : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&kijker_);
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    // A newer copy of the same tree, made elsewhere (by another computer).
    fs::copy_file(familie_.Map() / "Smit.hrdf", map_.File("nieuwer.hrdf"));
    {
      Stamboom nieuwer(nullptr, true);
      ASSERT_TRUE(nieuwer.Open(map_.File("nieuwer.hrdf")));
      for (const char* naam : {"Elders1", "Elders2", "Elders3"}) {
        ASSERT_TRUE(fixtures::BevestigNieuwePersoon(nieuwer, naam));
      }
      ASSERT_TRUE(nieuwer.Save(""));
    }
    venster_ = std::make_unique<TFrmPersoon>();
    fixtures::ToonHoofdvenster(W());
  }
  void TearDown() override {
    fixtures::RuimHoofdvensterOp(venster_);
    SetUserInterface(nullptr);
  }
  TFrmPersoon& W() { return *venster_; }
  std::string Boom() const { return map_.File("Smit.hrdf"); }
  std::vector<std::string> Vragen() {
    std::vector<std::string> r;
    for (const auto& v : kijker_.gevraagd) r.push_back(v.tekst);
    kijker_.Wis();
    return r;
  }

  fixtures::TempDir map_;
  fixtures::Familie familie_;
  GeheugenRegister register_;
  fixtures::Kijker kijker_;
  std::unique_ptr<TFrmPersoon> venster_;
};

TEST_F(VeranderdBestand, QuittingWithJaNeverWritesOverAFileASyncToolReplaced) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  const uint32_t opDeSchijf = PersonenInBestand(Boom());
  ASSERT_TRUE(fixtures::BevestigNieuwePersoon(*W().OpenStamboom, "Hier1"));
  W().UpdateMenus();
  // The sync tool: the whole newer file beside it, renamed over it.
  fs::copy_file(map_.File("nieuwer.hrdf"), Boom() + ".sync~");
  fs::rename(Boom() + ".sync~", Boom());
  const std::vector<uint8_t> buiten = Bytes(Boom());
  ASSERT_EQ(PersonenInBestand(Boom()), opDeSchijf + 3);
  // Ctrl+S, the question closed: nothing written, the tree keeps its edit.
  QAction* opslaan = W().Actie(QStringLiteral("MitOpslaan"));
  ASSERT_NE(opslaan, nullptr);
  opslaan->trigger();
  QApplication::processEvents();
  auto vragen = Vragen();
  ASSERT_EQ(vragen.size(), 1u);
  EXPECT_NE(vragen[0].find("buiten Helmrod veranderd"), std::string::npos) << vragen[0];
  EXPECT_NE(vragen[0].find("een andere versie"), std::string::npos) << vragen[0];
  EXPECT_NE(vragen[0].find("met " + std::to_string(opDeSchijf + 3) + " personen"),
            std::string::npos)
      << vragen[0];
  EXPECT_EQ(Bytes(Boom()), buiten);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_TRUE(W().OpenStamboom->IsModified());

  QAction* afsluiten = W().Actie(QStringLiteral("MenuBestandAfsluiten"));
  ASSERT_NE(afsluiten, nullptr);

  // "Ja", then "Annuleren": nothing written, and the program stays with
  // the tree and its edit, as the button says.
  kijker_.antwoorden = {fixtures::kJa, VraagAntwoord{2, false}};
  afsluiten->trigger();
  QApplication::processEvents();
  vragen = Vragen();
  ASSERT_EQ(vragen.size(), 2u);
  EXPECT_NE(vragen[1].find("buiten Helmrod veranderd"), std::string::npos) << vragen[1];
  EXPECT_TRUE(W().isVisible());
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_TRUE(W().OpenStamboom->IsModified());
  EXPECT_EQ(Bytes(Boom()), buiten);

  // "Ja", then "Nee": the tree goes under another name and the program
  // quits; the file the sync tool put there stays as it is.
  kijker_.antwoorden = {fixtures::kJa, VraagAntwoord{kModalNee, false}};
  afsluiten->trigger();
  QApplication::processEvents();
  vragen = Vragen();
  ASSERT_GE(vragen.size(), 3u);
  EXPECT_EQ(vragen[0], "Wijzigingen opslaan?");
  EXPECT_NE(vragen[1].find("buiten Helmrod veranderd"), std::string::npos) << vragen[1];
  EXPECT_NE(vragen[2].find("Smit (kopie).hrdf"), std::string::npos) << vragen[2];
  EXPECT_FALSE(W().isVisible());
  EXPECT_EQ(W().OpenStamboom, nullptr);
  EXPECT_EQ(Bytes(Boom()), buiten);
  EXPECT_EQ(PersonenInBestand(map_.File("Smit (kopie).hrdf")), opDeSchijf + 1);
}

// Every question and message in the program's own dialog, answered with
// Return as soon as it shows; the first one is photographed.
class MetReturn final : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    gevraagd.push_back(verzoek);
    QTimer::singleShot(0, [this] { Druk(); });
    return ToonVraagDialoog(verzoek);
  }
  std::vector<VraagVerzoek> gevraagd;
  QPixmap eerste;

 private:
  void Druk() {
    QWidget* dialoog = QApplication::activeModalWidget();
    if (dialoog == nullptr) {
      QTimer::singleShot(10, [this] { Druk(); });
      return;
    }
    if (eerste.isNull()) eerste = dialoog->grab();
    QKeyEvent druk(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialoog, &druk);
  }
};

// An older copy of the tree put back over the file (with the copy's own
// time, later than the open): the question calls it another version and
// gives its date, and Return keeps both files, the tree going under another
// name.
TEST_F(VeranderdBestand, ReturnKeepsBothFilesAndAnOlderCopyIsAnotherVersionWithItsDate) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  const uint32_t ouder = PersonenInBestand(Boom());
  ASSERT_TRUE(fixtures::BevestigNieuwePersoon(*W().OpenStamboom, "Hier1"));
  W().UpdateMenus();
  QAction* opslaan = W().Actie(QStringLiteral("MitOpslaan"));
  ASSERT_NE(opslaan, nullptr);
  opslaan->trigger();
  ASSERT_TRUE(Vragen().empty());
  ASSERT_TRUE(fixtures::BevestigNieuwePersoon(*W().OpenStamboom, "Hier2"));
  // The copy from before the save goes back, dated as a copy is.
  fs::copy_file(familie_.Map() / "Smit.hrdf", Boom() + ".terug~");
  fs::rename(Boom() + ".terug~", Boom());
  std::tm tijd{};
  tijd.tm_year = 2031 - 1900;
  tijd.tm_mon = 4;
  tijd.tm_mday = 17;
  tijd.tm_hour = 10;
  tijd.tm_min = 20;
  tijd.tm_sec = 30;
  tijd.tm_isdst = -1;
  const std::time_t t = std::mktime(&tijd);
  const timespec tijden[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Boom().c_str(), tijden, 0), 0);
  const std::vector<uint8_t> teruggezet = Bytes(Boom());

  W().UpdateMenus();
  MetReturn echt;
  SetUserInterface(&echt);
  opslaan->trigger();
  QApplication::processEvents();
  SetUserInterface(&kijker_);
  ASSERT_EQ(echt.gevraagd.size(), 2u);
  const std::string& vraag = echt.gevraagd[0].tekst;
  const std::string s = DatumScheidingsteken();
  EXPECT_NE(vraag.find("er staat nu een andere versie, gewijzigd op 17" + s + "05" + s +
                       "2031 10:20:30, met " + std::to_string(ouder) + " personen"),
            std::string::npos)
      << vraag;
  EXPECT_EQ(vraag.find("nieuwer"), std::string::npos) << vraag;
  EXPECT_NE(echt.gevraagd[1].tekst.find("Smit (kopie).hrdf"), std::string::npos)
      << echt.gevraagd[1].tekst;
  EXPECT_EQ(Bytes(Boom()), teruggezet);
  EXPECT_EQ(PersonenInBestand(map_.File("Smit (kopie).hrdf")), ouder + 2);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_FALSE(W().OpenStamboom->IsModified());

  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(map));
  ASSERT_FALSE(echt.eerste.isNull());
  EXPECT_TRUE(echt.eerste.save(map + "/veranderd_bestand_vraag.png"));
}

}  // namespace
