// The notes window over a tree on a full disk, with the program's own error
// dialog and two real windows: the user types a note and goes to the other
// window, the notes file cannot be written and the user clicks "OK". The
// failure is said once, not again at every change of the front that its
// message brings; the text stays in the window; the user's close tries
// again and keeps the window, and a key after room was made stores it. A
// note added, renamed or deleted there is written whole or refused; a note
// is left only once the file has it; and the tree's close asks about a note
// the disk could not take, and keeps it on "Nee".
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/forms/dlg_question.h"
#include "app/forms/frm_vensters.h"
#include "app/vensters.h"
#include "checks/aantekeningen.h"
#include "checks/forms/notitie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/geweigerde_notitie.h"
#include "fixtures/notitie_twee_vensters.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "fixtures/venster_sluiten.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "store/aantekening.h"
#include "store/txt_file.h"

namespace fs = std::filesystem;

namespace {

// A disk that fills up below one folder: as root a file system of its own
// there, filled to its last block; otherwise every write below the folder
// fails through the file layer's seam as on a full disk, and the free space
// reads 0.
class SchijfOnderMap {
 public:
  explicit SchijfOnderMap(std::string map) : map_(std::move(map)) {
    fs::create_directories(map_);
    eigen_ = ::geteuid() == 0 &&
             ::mount("tmpfs", map_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m") == 0;
  }
  ~SchijfOnderMap() {
    MaakRuimte();
    if (eigen_) ::umount2(map_.c_str(), MNT_DETACH);
  }
  SchijfOnderMap(const SchijfOnderMap&) = delete;
  SchijfOnderMap& operator=(const SchijfOnderMap&) = delete;
  bool Eigen() const { return eigen_; }

  // No room left; true once the disk refuses a write.
  bool MaakVol() {
    if (!eigen_) {
      for (int i = 0; i < 10000; ++i)
        platform::InjectFault(platform::FaultOp::Write, map_, 1, ENOSPC);
      platform::InjectDiskFree(0);
      return true;
    }
    platform::RawFile f;
    if (!f.Open(map_ + "/ballast", platform::FileMode::Create)) return false;
    std::vector<char> stuk(1 << 16, 'b');
    uint64_t eind = 0;
    for (size_t maat = stuk.size(); maat >= 512; maat /= 2) {
      while (f.WriteAt(eind, stuk.data(), maat)) eind += maat;
    }
    return !f.WriteAt(eind, stuk.data(), 1);
  }
  void MaakRuimte() {
    if (!eigen_) {
      platform::ClearFaults();
      platform::ClearDiskFree();
      return;
    }
    std::error_code ec;
    fs::remove(map_ + "/ballast", ec);
  }

 private:
  std::string map_;
  bool eigen_ = false;
};

// Clicks the button of every error message that shows, through the window
// system, as the user does, and keeps its text. From the fifth message on
// it makes room first, so that a message that keeps coming back ends. A
// question that ja picks is answered "Ja" and kept apart.
class FoutKlikker {
 public:
  explicit FoutKlikker(std::function<void()> bijHerhaling) : herhaling_(std::move(bijHerhaling)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<TdlgQuestion*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible() || d == laatste_ || !d->isActiveWindow()) return;
      laatste_ = d;
      const std::string tekst = QStringToCp1252(d->memContent->toPlainText());
      if (ja && ja(tekst)) {
        vragen.push_back(tekst);
        fixtures::SysteemKlik(d->butYes);
        return;
      }
      meldingen.push_back(tekst);
      if (meldingen.size() >= 5) herhaling_();
      fixtures::SysteemKlik(d->butNo);  // "OK"
    });
    timer_.start();
  }
  std::vector<std::string> meldingen;
  std::vector<std::string> vragen;
  std::function<bool(const std::string&)> ja;

 private:
  std::function<void()> herhaling_;
  QTimer timer_;
  QPointer<QWidget> laatste_;
};

// Lets the events run for a while: a message that comes back after the
// front moved has its time to show.
void LaatLopen(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The text of the note of that name (bytes as the tree stores them) as the
// notes file on disk names it.
std::string NotitieOpDeSchijf(Stamboom& boom, const std::string& naam) {
  AantekeningenOpslag opslag(store::AantekeningPad(boom.BasisPad()), boom.Folder(), boom.Naam());
  for (const Aantekening& a : opslag.Laad().notities) {
    if (a.naam == naam && a.tekstId != 0)
      return std::string(boom.Pool(kSlotAantekening)->GetText(a.tekstId).value_or(""));
  }
  return "";
}

// Past the file layer, whose fault seam may be refusing the folder.
std::string Bytes(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class NotitieVolleSchijf : public fixtures::NotitieTweeVensters {
 protected:
  void SetUp() override {
    std::printf("Full disk: %s\n", schijf_.Eigen() ? "a tmpfs of 8 MB" : "the fault seam");
    OpenNotities(map_.File("schijf/Boom.hrdf"), {"Archieven", "Bronnen"});
    if (HasFatalFailure()) return;
    ASSERT_NE(W().tlList->currentItem(), nullptr);
  }
  void TearDown() override {
    schijf_.MaakRuimte();
    NotitieTweeVensters::TearDown();
  }
  std::string OpDeSchijf() { return NotitieOpDeSchijf(*boom_, "Archieven"); }

  fixtures::TempDir map_;
  SchijfOnderMap schijf_{map_.File("schijf")};
};

TEST_F(NotitieVolleSchijf, TheFailureIsSaidOnceAndTheUsersNextStepTriesAgain) {
  fixtures::Activeer(W());
  fixtures::Focus(W().Memo1);
  fixtures::SysteemTyp(&W(), QStringLiteral("Graf in Lask"));
  ASSERT_EQ(W().Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
  ASSERT_TRUE(schijf_.MaakVol());

  FoutKlikker klikker([this] { schijf_.MaakRuimte(); });
  fixtures::Activeer(elders_);
  ASSERT_TRUE(fixtures::Tot([&] { return !klikker.meldingen.empty(); }));
  LaatLopen(500);
  ASSERT_EQ(klikker.meldingen.size(), 1u) << klikker.meldingen.back();
  const std::string& melding = klikker.meldingen[0];
  // The file on the full disk, and the system's reason.
  EXPECT_NE(melding.find("Kan niet schrijven naar " + map_.File("schijf/")), std::string::npos)
      << melding;
  EXPECT_NE(melding.find("Geen ruimte meer op de schijf"), std::string::npos) << melding;
  EXPECT_EQ(W().Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
  EXPECT_TRUE(W().SchrijfFout());
  EXPECT_EQ(OpDeSchijf(), "");

  // Going back and forth is no step of the user's on the text.
  for (int ronde = 0; ronde < 3; ++ronde) {
    fixtures::Activeer(W());
    fixtures::Activeer(elders_);
    LaatLopen(100);
  }
  EXPECT_EQ(klikker.meldingen.size(), 1u);

  // A key while the disk is still full tries without saying it again.
  fixtures::Activeer(W());
  fixtures::Focus(W().Memo1);
  fixtures::SysteemToets(&W(), Qt::Key_End);
  fixtures::NagekomenWerk();
  EXPECT_EQ(klikker.meldingen.size(), 1u);
  EXPECT_TRUE(W().SchrijfFout());

  // A click on another note tries again and says so; the note stays
  // selected with the text.
  QTreeWidgetItem* archieven = W().tlList->currentItem();
  QTreeWidgetItem* bronnen = W().tlList->topLevelItem(1);
  ASSERT_EQ(bronnen->text(0), QStringLiteral("Bronnen"));
  fixtures::SysteemKlik(W().tlList->viewport(), W().tlList->visualItemRect(bronnen).center());
  ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() == 2u; }));
  LaatLopen(300);
  EXPECT_EQ(klikker.meldingen.size(), 2u);
  EXPECT_EQ(W().tlList->currentItem(), archieven);
  EXPECT_EQ(W().Memo1->toPlainText(), QStringLiteral("Graf in Lask"));

  // The user's close tries again, says so, and keeps the window with the text.
  fixtures::Activeer(W());
  fixtures::Focus(W().Memo1);
  fixtures::SysteemToets(&W(), Qt::Key_Escape);
  ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() == 3u; }));
  LaatLopen(300);
  EXPECT_EQ(klikker.meldingen.size(), 3u);
  EXPECT_TRUE(W().isVisible());
  EXPECT_EQ(W().Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
  EXPECT_EQ(OpDeSchijf(), "");

  // Room again: the next key stores the note, without a word.
  schijf_.MaakRuimte();
  fixtures::Activeer(W());
  fixtures::Focus(W().Memo1);
  fixtures::SysteemToets(&W(), Qt::Key_End);
  fixtures::NagekomenWerk();
  EXPECT_FALSE(W().SchrijfFout());
  EXPECT_EQ(OpDeSchijf(), "Graf in Lask");
  fixtures::SysteemToets(&W(), Qt::Key_Escape);
  ASSERT_TRUE(fixtures::Tot([&] { return !W().isVisible(); }));
  EXPECT_EQ(klikker.meldingen.size(), 3u);
}

// A note added, renamed or deleted on a full disk is written whole or not
// at all: the list, the text and the file stay as they were, and the message
// says why, once. With room again the same step goes through.
TEST_F(NotitieVolleSchijf, ANoteAddedRenamedOrDeletedIsWrittenWholeOrRefused) {
  FoutKlikker klikker([this] { schijf_.MaakRuimte(); });
  klikker.ja = [](const std::string& tekst) { return tekst.ends_with("verwijderen?"); };
  const std::string kovacs =
      "Kov\xE1"
      "cs J\xE1"
      "nos";
  const auto inDeLijst = [this] {
    fixtures::Activeer(W());
    fixtures::Focus(W().tlList);
  };
  // With room: a note under "Archieven", named and given a text.
  QTreeWidgetItem* archieven = W().tlList->topLevelItem(0);
  ASSERT_EQ(archieven->text(0), QStringLiteral("Archieven"));
  ASSERT_EQ(W().tlList->currentItem(), archieven);
  inDeLijst();
  fixtures::SysteemToets(&W(), Qt::Key_Insert, Qt::ShiftModifier);
  fixtures::SysteemTyp(&W(), Cp1252ToQString(kovacs));
  fixtures::SysteemToets(&W(), Qt::Key_Return);
  ASSERT_EQ(archieven->childCount(), 1);
  QTreeWidgetItem* notitie = archieven->child(0);
  ASSERT_EQ(notitie->text(0), Cp1252ToQString(kovacs));
  ASSERT_EQ(W().tlList->currentItem(), notitie);
  fixtures::Focus(W().Memo1);
  fixtures::SysteemTyp(&W(), QStringLiteral("Graf in Lask"));
  fixtures::Activeer(elders_);
  ASSERT_EQ(NotitieOpDeSchijf(*boom_, kovacs), "Graf in Lask");
  ASSERT_TRUE(klikker.meldingen.empty()) << klikker.meldingen[0];
  const std::string pad = store::AantekeningPad(boom_->BasisPad());
  const std::string bestand = Bytes(pad);

  ASSERT_TRUE(schijf_.MaakVol());
  struct Stap {
    const char* naam;
    std::function<void()> doe;
  };
  const Stap kStappen[] = {
      {"verwijderen met Shift+Delete",
       [&] {
         inDeLijst();
         fixtures::SysteemToets(&W(), Qt::Key_Delete, Qt::ShiftModifier);
       }},
      {"hernoemen met F2",
       [&] {
         inDeLijst();
         const size_t voor = klikker.meldingen.size();
         fixtures::SysteemToets(&W(), Qt::Key_F2);
         fixtures::SysteemTyp(&W(), QStringLiteral("Nagy"));
         fixtures::SysteemToets(&W(), Qt::Key_Return);
         // The name opens again with what was typed, for another try;
         // Escape gives it up.
         ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() > voor; }));
         const auto veld = [this] {
           return qobject_cast<QLineEdit*>(W().tlList->indexWidget(W().tlList->currentIndex()));
         };
         ASSERT_TRUE(fixtures::Tot([&] { return veld() != nullptr && veld()->hasFocus(); }));
         EXPECT_EQ(veld()->text(), QStringLiteral("Nagy"));
         fixtures::SysteemToets(&W(), Qt::Key_Escape);
         ASSERT_TRUE(fixtures::Tot([&] { return veld() == nullptr; }));
       }},
      {"toevoegen met Shift+Insert",
       [&] {
         inDeLijst();
         fixtures::SysteemToets(&W(), Qt::Key_Insert, Qt::ShiftModifier);
       }},
      {"toevoegen met de knop",
       [&] {
         inDeLijst();
         fixtures::SysteemKlik(W().Werkbalk->widgetForAction(W().ButTekstToevoegen));
       }},
  };
  for (const Stap& stap : kStappen) {
    SCOPED_TRACE(stap.naam);
    const size_t voor = klikker.meldingen.size();
    stap.doe();
    ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() > voor; }));
    LaatLopen(300);
    ASSERT_EQ(klikker.meldingen.size(), voor + 1) << klikker.meldingen.back();
    const std::string& melding = klikker.meldingen.back();
    EXPECT_NE(melding.find("Kan niet schrijven naar " + map_.File("schijf/")), std::string::npos)
        << melding;
    EXPECT_NE(melding.find("Geen ruimte meer op de schijf"), std::string::npos) << melding;
    // The list, the selection, the text and the file as they were.
    EXPECT_EQ(W().tlList->topLevelItemCount(), 2);
    ASSERT_EQ(archieven->childCount(), 1);
    EXPECT_EQ(archieven->child(0), notitie);
    EXPECT_EQ(notitie->text(0), Cp1252ToQString(kovacs));
    EXPECT_EQ(W().tlList->currentItem(), notitie);
    EXPECT_EQ(W().Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
    EXPECT_FALSE(W().SchrijfWacht());
    EXPECT_EQ(Bytes(pad), bestand);
  }
  EXPECT_EQ(klikker.vragen.size(), 1u);

  // Room again: the delete goes through, without a word.
  schijf_.MaakRuimte();
  const size_t meldingen = klikker.meldingen.size();
  inDeLijst();
  fixtures::SysteemToets(&W(), Qt::Key_Delete, Qt::ShiftModifier);
  ASSERT_TRUE(fixtures::Tot([&] { return archieven->childCount() == 0; }));
  EXPECT_EQ(klikker.vragen.size(), 2u);
  EXPECT_EQ(klikker.meldingen.size(), meldingen);
  EXPECT_EQ(W().tlList->currentItem(), archieven);
  EXPECT_EQ(NotitieOpDeSchijf(*boom_, kovacs), "");
  EXPECT_NE(Bytes(pad), bestand);
}

// The notes file lets a note go, but the text pool refuses to let go of
// its texts (the pool's own file fills up, here after the first of the two
// texts): the user is told which file and why, and the note stays as it
// was, with its child and both texts, in the window and in the file. With
// room again the delete goes through.
TEST_F(NotitieVolleSchijf, ANoteWhoseTextsThePoolRefusesToLetGoStaysAsItWas) {
  FoutKlikker klikker([] {});
  klikker.ja = [](const std::string& tekst) { return tekst.ends_with("verwijderen?"); };
  const std::string kovacs =
      "Kov\xE1"
      "cs J\xE1"
      "nos";
  QTreeWidgetItem* archieven = W().tlList->topLevelItem(0);
  const auto nieuweNotitie = [this](const QString& naam, const QString& tekst) {
    fixtures::Activeer(W());
    fixtures::Focus(W().tlList);
    fixtures::SysteemToets(&W(), Qt::Key_Insert, Qt::ShiftModifier);
    fixtures::SysteemTyp(&W(), naam);
    fixtures::SysteemToets(&W(), Qt::Key_Return);
    fixtures::Focus(W().Memo1);
    fixtures::SysteemTyp(&W(), tekst);
  };
  nieuweNotitie(Cp1252ToQString(kovacs), QStringLiteral("Graf in Lask"));
  nieuweNotitie(QStringLiteral("Nagy"), QStringLiteral("Brief uit Pest"));
  fixtures::Activeer(elders_);
  ASSERT_EQ(archieven->childCount(), 1);
  QTreeWidgetItem* notitie = archieven->child(0);
  ASSERT_EQ(notitie->childCount(), 1);
  ASSERT_EQ(NotitieOpDeSchijf(*boom_, kovacs), "Graf in Lask");
  ASSERT_EQ(NotitieOpDeSchijf(*boom_, "Nagy"), "Brief uit Pest");
  ASSERT_TRUE(klikker.meldingen.empty()) << klikker.meldingen[0];
  fixtures::Activeer(W());
  fixtures::SysteemKlik(W().tlList->viewport(), W().tlList->visualItemRect(notitie).center());
  ASSERT_EQ(W().tlList->currentItem(), notitie);
  const std::string pool = boom_->BasisPad() + "_aa.hlf";
  const std::string pad = store::AantekeningPad(boom_->BasisPad());
  const std::string bestand = Bytes(pad);

  // The first text goes, the second is refused.
  platform::InjectFault(platform::FaultOp::Write, pool, 2, ENOSPC);
  fixtures::Focus(W().tlList);
  fixtures::SysteemToets(&W(), Qt::Key_Delete, Qt::ShiftModifier);
  ASSERT_TRUE(fixtures::Tot([&] { return !klikker.meldingen.empty(); }));
  LaatLopen(300);
  platform::ClearFaults();
  ASSERT_EQ(klikker.vragen.size(), 1u);
  ASSERT_EQ(klikker.meldingen.size(), 1u) << klikker.meldingen.back();
  EXPECT_NE(klikker.meldingen[0].find("Kan niet schrijven naar " + pool), std::string::npos)
      << klikker.meldingen[0];
  EXPECT_NE(klikker.meldingen[0].find("Geen ruimte meer op de schijf"), std::string::npos)
      << klikker.meldingen[0];
  ASSERT_EQ(archieven->childCount(), 1);
  EXPECT_EQ(archieven->child(0), notitie);
  EXPECT_EQ(notitie->childCount(), 1);
  EXPECT_EQ(W().tlList->currentItem(), notitie);
  EXPECT_EQ(W().Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
  EXPECT_FALSE(W().SchrijfWacht());
  EXPECT_EQ(NotitieOpDeSchijf(*boom_, kovacs), "Graf in Lask");
  EXPECT_EQ(NotitieOpDeSchijf(*boom_, "Nagy"), "Brief uit Pest");

  // Room again: the delete goes through, without a word.
  fixtures::Focus(W().tlList);
  fixtures::SysteemToets(&W(), Qt::Key_Delete, Qt::ShiftModifier);
  ASSERT_TRUE(fixtures::Tot([&] { return archieven->childCount() == 0; }));
  EXPECT_EQ(klikker.vragen.size(), 2u);
  EXPECT_EQ(klikker.meldingen.size(), 1u);
  EXPECT_EQ(NotitieOpDeSchijf(*boom_, kovacs), "");
  EXPECT_NE(Bytes(pad), bestand);
}

// A text the pool holds already takes no room, so on a full disk it can be
// given to a note whose notes file cannot be written. The note is left only
// once the file has it: the program's hiding of the window and a later show
// keep it.
TEST_F(NotitieVolleSchijf, ANoteIsLeftOnlyOnceTheFileHasWhatItHolds) {
  FoutKlikker klikker([this] { schijf_.MaakRuimte(); });
  QTreeWidgetItem* archieven = W().tlList->topLevelItem(0);
  QTreeWidgetItem* bronnen = W().tlList->topLevelItem(1);
  fixtures::Activeer(W());
  fixtures::Focus(W().Memo1);
  fixtures::SysteemTyp(&W(), QStringLiteral("Graf in Lask"));
  fixtures::SysteemKlik(W().tlList->viewport(), W().tlList->visualItemRect(bronnen).center());
  ASSERT_EQ(W().tlList->currentItem(), bronnen);
  fixtures::Activeer(elders_);
  ASSERT_EQ(OpDeSchijf(), "Graf in Lask");

  ASSERT_TRUE(schijf_.MaakVol());
  fixtures::Activeer(W());
  fixtures::Focus(W().Memo1);
  fixtures::SysteemTyp(&W(), QStringLiteral("Graf in Lask"));
  fixtures::Activeer(elders_);
  ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() == 1u; }));
  ASSERT_TRUE(W().SchrijfFout());

  fixtures::Activeer(W());
  fixtures::SysteemKlik(W().tlList->viewport(), W().tlList->visualItemRect(archieven).center());
  ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() == 2u; }));
  LaatLopen(300);
  EXPECT_EQ(klikker.meldingen.size(), 2u);
  EXPECT_EQ(W().tlList->currentItem(), bronnen);
  EXPECT_EQ(W().Memo1->toPlainText(), QStringLiteral("Graf in Lask"));

  // Hidden by the program and shown again once there is room: the note has
  // its text.
  W().hide();
  ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() == 3u; }));
  schijf_.MaakRuimte();
  W().show();
  fixtures::Activeer(W());
  fixtures::Activeer(elders_);
  EXPECT_EQ(NotitieOpDeSchijf(*boom_, "Bronnen"), "Graf in Lask");
  EXPECT_EQ(klikker.meldingen.size(), 3u);
}

// The main window over a tree on a disk that fills up, with the notes
// window over the same tree.
class NotitieVolleSchijfBoom : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    std::printf("Full disk: %s\n", schijf_.Eigen() ? "a tmpfs of 8 MB" : "the fault seam");
    FrmVensters = &vensters_;
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    vensters_.AddVenster(&W(), kVensterHoofd);
    // The window in front, the keys in its first note.
    fixtures::GeweigerdeNotitie leeg;
    fixtures::TypInNotitie(W(), QString(), leeg);
  }
  void TearDown() override {
    schijf_.MaakRuimte();
    delete Notitie;
    Notitie = nullptr;
    FamilieBestandTest::TearDown();
    FrmVensters = nullptr;
  }
  void SluitStamboom() {
    fixtures::Activeer(W());
    fixtures::SysteemToets(&W(), Qt::Key_Q, Qt::ControlModifier);
  }

  SchijfOnderMap schijf_{map_.Path().string()};
  TFrmVensters vensters_;
};

// The tree's close while the notes file cannot take a typed note, its
// question answered "Nee": the close waits, as it does for the tree's own
// failed save, with the notes window in front holding the text, also when
// the program had hidden the window. With room again the close stores the
// note and the tree has it when opened.
TEST_F(NotitieVolleSchijfBoom, TheTreesCloseWaitsForANoteTheDiskCouldNotTake) {
  fixtures::SysteemTyp(Notitie, QStringLiteral("Graf in Lask"));
  ASSERT_EQ(Notitie->Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
  ASSERT_TRUE(schijf_.MaakVol());
  FoutKlikker klikker([this] { schijf_.MaakRuimte(); });
  klikker.ja = [](const std::string& tekst) { return tekst == "Wijzigingen opslaan?"; };
  // Leaving the notes window for the main window tries and says it.
  fixtures::Activeer(W());
  ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() == 1u; }));
  const Stamboom* boom = W().OpenStamboom;
  const std::string boomBytes = Bytes(Boom());

  struct Ingang {
    const char* naam;
    std::function<void()> voor;
  };
  const Ingang kIngangen[] = {
      {"het venster op het scherm", [] {}},
      {"het venster verborgen door het programma", [] { Notitie->hide(); }},
  };
  for (const Ingang& ingang : kIngangen) {
    SCOPED_TRACE(ingang.naam);
    ingang.voor();
    const size_t voor = klikker.meldingen.size();
    SluitStamboom();
    ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() > voor; }));
    LaatLopen(300);
    EXPECT_EQ(klikker.meldingen.size(), voor + 1) << klikker.meldingen.back();
    EXPECT_NE(klikker.meldingen.back().find("Geen ruimte meer op de schijf"), std::string::npos)
        << klikker.meldingen.back();
    EXPECT_TRUE(klikker.vragen.empty()) << klikker.vragen[0];
    ASSERT_EQ(W().OpenStamboom, boom) << "the tree went";
    EXPECT_EQ(Bytes(Boom()), boomBytes);
    EXPECT_TRUE(Notitie->isVisible());
    EXPECT_TRUE(fixtures::Tot([] { return QApplication::activeWindow() == Notitie; }));
    EXPECT_EQ(Notitie->Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
  }

  // Room again: the close stores the note, asks about the tree and closes.
  schijf_.MaakRuimte();
  const size_t meldingen = klikker.meldingen.size();
  SluitStamboom();
  ASSERT_TRUE(fixtures::Tot([&] { return W().OpenStamboom == nullptr; }));
  EXPECT_EQ(klikker.meldingen.size(), meldingen) << klikker.meldingen.back();
  EXPECT_EQ(klikker.vragen, std::vector<std::string>{"Wijzigingen opslaan?"});
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_EQ(NotitieOpDeSchijf(*W().OpenStamboom, "Archieven"), "Graf in Lask");
}

// The notes file refused for good, on a disk that stays full or in a work
// folder that stays read-only (for root, whom permissions do not stop, the
// fault seam answers as the folder would).
enum class Weigering { VolleSchijf, AlleenLezen };
// Which close the user lets the text go at.
enum class Sluiting { Stamboom, Programma };

class NotitieNietSchrijfbaar
    : public NotitieVolleSchijfBoom,
      public ::testing::WithParamInterface<std::tuple<Weigering, Sluiting>> {
 protected:
  void TearDown() override {
    if (!werkmap_.empty()) {
      std::error_code ec;
      fs::permissions(werkmap_, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    platform::ClearFaults();
    NotitieVolleSchijfBoom::TearDown();
  }
  // Makes the notes file unwritable; the reason the system then gives.
  std::string Weiger() {
    if (std::get<0>(GetParam()) == Weigering::VolleSchijf) {
      EXPECT_TRUE(schijf_.MaakVol());
      return "Geen ruimte meer op de schijf";
    }
    werkmap_ = W().OpenStamboom->Werkmap();
    fs::permissions(werkmap_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::geteuid() == 0) {
      for (int i = 0; i < 1000; ++i)
        platform::InjectFault(platform::FaultOp::Write, werkmap_ + "/", 1, EACCES);
    }
    return "Geen toegang";
  }
  void Sluit(Sluiting sluiting) {
    if (sluiting == Sluiting::Stamboom) {
      SluitStamboom();
    } else {
      fixtures::SluitDoorVensterbeheer(W());
    }
  }

  std::string werkmap_;
};

// A close of the tree or of the program while the notes file cannot take a
// typed note asks once whether to close without it, naming the file and the
// reason. "Nee" (the default) keeps the tree, the window and the text;
// "Ja" closes, and the notes file stays as it was.
TEST_P(NotitieNietSchrijfbaar, TheCloseAsksOnceWhetherToLetTheUnsavedNoteGo) {
  const auto [weigering, sluiting] = GetParam();
  fixtures::SysteemTyp(Notitie, QStringLiteral("Graf in Lask"));
  ASSERT_EQ(Notitie->Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
  const std::string pad = store::AantekeningPad(W().OpenStamboom->BasisPad());
  const std::string bestand = Bytes(pad);
  ASSERT_FALSE(bestand.empty());
  const std::string reden = Weiger();
  std::printf("Refused by: %s\n", weigering == Weigering::VolleSchijf
                                      ? (schijf_.Eigen() ? "a full tmpfs" : "the fault seam")
                                  : ::geteuid() == 0 ? "the fault seam (root)"
                                                     : "the folder's permissions");

  const std::string kVraag = "Toch sluiten? De tekst die niet is opgeslagen gaat dan verloren.";
  bool laatGaan = false;
  std::vector<std::string> bijBewaarvraag;  // the notes file when the tree asks
  FoutKlikker klikker([] {});
  klikker.ja = [&](const std::string& tekst) {
    if (tekst == "Wijzigingen opslaan?") {
      bijBewaarvraag.push_back(Bytes(pad));
      return false;  // "Nee": the tree closes without saving
    }
    return laatGaan && tekst.ends_with(kVraag);
  };
  // Leaving the notes window tries, and says why.
  fixtures::Activeer(W());
  ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() == 1u; }));
  const Stamboom* boom = W().OpenStamboom;
  // The notes go with their texts into the work folder: the file there
  // that refused, and why.
  const std::string werkmap = W().OpenStamboom->Werkmap();
  const auto zegtWaarom = [&](const std::string& tekst) {
    const size_t waar = tekst.find("Kan niet schrijven naar " + werkmap + "/Smit_");
    EXPECT_NE(waar, std::string::npos) << tekst;
    EXPECT_NE(tekst.find(reden), std::string::npos) << tekst;
    // Once.
    EXPECT_EQ(tekst.find("Kan niet schrijven naar ", waar + 1), std::string::npos) << tekst;
  };

  struct Ingang {
    const char* naam;
    bool verborgen;  // the program hid the window first (which tried, and said so)
    Sluiting sluiting;
  };
  const Ingang kIngangen[] = {
      {"Ctrl+Q in het hoofdvenster", false, Sluiting::Stamboom},
      {"sluitknop van het hoofdvenster", false, Sluiting::Programma},
      {"Ctrl+Q, het venster verborgen door het programma", true, Sluiting::Stamboom},
      {"sluitknop, het venster verborgen door het programma", true, Sluiting::Programma},
  };
  for (const Ingang& ingang : kIngangen) {
    SCOPED_TRACE(ingang.naam);
    if (ingang.verborgen) {
      const size_t voor = klikker.meldingen.size();
      Notitie->hide();
      ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() > voor; }));
    }
    const size_t voor = klikker.meldingen.size();
    fixtures::Activeer(W());
    Sluit(ingang.sluiting);
    ASSERT_TRUE(fixtures::Tot([&] { return klikker.meldingen.size() > voor; }));
    LaatLopen(300);
    // One question, answered "Nee".
    ASSERT_EQ(klikker.meldingen.size(), voor + 1) << klikker.meldingen.back();
    const std::string& vraag = klikker.meldingen.back();
    EXPECT_TRUE(vraag.ends_with(kVraag)) << vraag;
    zegtWaarom(vraag);
    EXPECT_TRUE(bijBewaarvraag.empty());
    ASSERT_EQ(W().OpenStamboom, boom) << "the tree went";
    EXPECT_TRUE(W().isVisible());
    EXPECT_TRUE(Notitie->isVisible());
    EXPECT_TRUE(fixtures::Tot([] { return QApplication::activeWindow() == Notitie; }));
    EXPECT_EQ(Notitie->Memo1->toPlainText(), QStringLiteral("Graf in Lask"));
    EXPECT_TRUE(Notitie->SchrijfFout());
    EXPECT_EQ(Bytes(pad), bestand);
  }

  // "Ja": the close goes on, once asked.
  laatGaan = true;
  const size_t meldingen = klikker.meldingen.size();
  fixtures::Activeer(W());
  Sluit(sluiting);
  ASSERT_TRUE(fixtures::Tot([&] { return W().OpenStamboom == nullptr; }));
  // Then only the tree's own question, answered "Nee".
  ASSERT_EQ(klikker.meldingen.size(), meldingen + 1) << klikker.meldingen.back();
  EXPECT_EQ(klikker.meldingen.back(), "Wijzigingen opslaan?");
  ASSERT_EQ(klikker.vragen.size(), 1u);
  EXPECT_TRUE(klikker.vragen[0].ends_with(kVraag)) << klikker.vragen[0];
  zegtWaarom(klikker.vragen[0]);
  EXPECT_FALSE(Notitie->isVisible());
  // The notes file as it was, not cut short by the close.
  ASSERT_EQ(bijBewaarvraag.size(), 1u);
  EXPECT_EQ(bijBewaarvraag[0], bestand);
}

INSTANTIATE_TEST_SUITE_P(
    , NotitieNietSchrijfbaar,
    ::testing::Combine(::testing::Values(Weigering::VolleSchijf, Weigering::AlleenLezen),
                       ::testing::Values(Sluiting::Stamboom, Sluiting::Programma)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Weigering::VolleSchijf ? "VolleSchijf"
                                                                           : "AlleenLezen") +
             (std::get<1>(info.param) == Sluiting::Stamboom ? "Boom" : "Programma");
    });

}  // namespace
