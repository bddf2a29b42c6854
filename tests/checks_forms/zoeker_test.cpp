// The finder window offscreen: its folder groups, a search over a folder tree
// made here, pausing and closing at a chosen step, opening, deleting and
// saving rows, and its screenshots.
#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/vraag.h"
#include "checks/forms/frm_zoeker.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "platform/dispatcher.h"
#include "platform/file_io.h"
#include "store/stamboom_header.h"

namespace fs = std::filesystem;

namespace {

// Makes a tree file that is only a header: zero bytes with the format at 0, the program version at
// 916 and the person count at 1180. That count is what the window later shows in column 3.
std::string Boom(uint32_t personen) {
  std::string kop(StamboomHeader::kSize, '\0');
  auto le32 = [&kop](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) kop[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  le32(0, StamboomHeader::kFormatHuidig);
  le32(916, HrdVersion(4, 2, 0, 0).ToNumber());
  le32(1180, personen);
  return kop;
}

// The parent folders come first because ofstream creates none. The stream is a temporary, so the
// file is flushed and closed before the function returns.
void Schrijf(const std::string& pad, const std::string& inhoud) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// Runs the platform queue and the Qt events in turn until cond holds, for at most 2000 rounds.
// After a timeout the last call of cond gives false. cond is called many times and must bear that.
template <class F>
bool PompTot(F cond) {
  for (int i = 0; i < 2000 && !cond(); ++i) {
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(5));
    QApplication::processEvents();
  }
  return cond();
}

class ZoekerVensterTest : public ::testing::Test {
 protected:
  // Not every file earns a row: foto.jpg and vreemd.hrd, eight bytes of 7F, must stay out of the
  // list, while kapot.hrx is no zip and still gets one.
  void SetUp() override {
    SetUserInterface(&vraag);
    w = tmp.File("schijf");
    Schrijf(w + "/familie/jansen.hrdf", Boom(120));
    Schrijf(w + "/familie/materiaal/foto.jpg", "x");
    Schrijf(w + "/oud/vreemd.hrd", std::string(8, '\x7F'));
    Schrijf(w + "/bin/helmrod.cfg", "[x]");
    Schrijf(w + "/kapot.hrx", "geen zip");
    Schrijf(w + "/dicht/weg.hrdf", Boom(1));
    for (int i = 0; i < 6; ++i) Schrijf(w + "/veel/m" + std::to_string(i) + "/t.hrdf", Boom(i));
    int fout = 0;
    zip_t* z = zip_open((w + "/kopie.hrx").c_str(), ZIP_CREATE, &fout);
    // zip_source_buffer keeps a pointer and zip_close reads through it, so the bytes must outlive
    // the close. The 0 passed after the size leaves their ownership here.
    static const std::string kop = Boom(7);
    zip_file_add(z, "home/pieters.hrdf", zip_source_buffer(z, kop.data(), kop.size(), 0), 0);
    zip_close(z);
    // The link points back to the root. A search that followed it would meet the same files again,
    // and the count of ten rows would be off.
    fs::create_directory_symlink("..", w + "/oud/lus");
  }
  void TearDown() override {
    platform::ClearFaults();
    SetUserInterface(nullptr);
    platform::PumpMainThread();
  }

  // Both callbacks refer to the fixture: a test can set inGebruik after the window exists, and
  // opened paths end up in geopend.
  std::unique_ptr<TFrmZoeker> Venster() {
    auto v = std::make_unique<TFrmZoeker>(
        nullptr, [this] { return inGebruik; },
        [this](const std::string& p) { geopend.push_back(p); });
    // The unique_ptr owns the window; deletion on close would free it a second time.
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    // No root belongs to the removable group, so its box is expected to be disabled. The network
    // root starts unticked.
    v->SetWortels({{w, ZoekerGroep::Vast, true}, {"/mnt/nas", ZoekerGroep::Netwerk, false}});
    v->show();
    return v;
  }

  // Gives the first row with this name, or -1. Callers also use the result as an item index in
  // ListView1, which holds only while both lists have the same order.
  int Index(const TFrmZoeker& v, const std::string& naam) {
    for (size_t i = 0; i < v.Rijen().size(); ++i) {
      if (v.Rijen()[i].naam == naam) return static_cast<int>(i);
    }
    return -1;
  }

  fixtures::TempDir tmp;
  NepVraagHandler vraag;
  std::string w;
  std::string inGebruik;
  std::vector<std::string> geopend;
};

// One window goes through all the steps and each builds on the one before: ten rows are found, one
// is deleted and the nine left are saved.
TEST_F(ZoekerVensterTest, SearchesSortsOpensDeletesAndSaves) {
  auto v = Venster();
  auto* vast = v->GroupBox1->findChild<QCheckBox*>(QStringLiteral("FixedCheck"));
  auto* netwerk = v->GroupBox1->findChild<QCheckBox*>(QStringLiteral("RemoteCheck"));
  auto* verwisselbaar = v->GroupBox1->findChild<QCheckBox*>(QStringLiteral("RemovableCheck"));
  ASSERT_TRUE(vast && netwerk && verwisselbaar);
  EXPECT_TRUE(vast->isChecked());
  EXPECT_FALSE(netwerk->isChecked());
  EXPECT_TRUE(netwerk->isEnabled());
  EXPECT_FALSE(verwisselbaar->isEnabled());
  EXPECT_FALSE(v->Button2->isEnabled());
  EXPECT_FALSE(v->Button3->isEnabled());

  // Must be set before the click that starts the search. Reading "dicht" then fails, so weg.hrdf
  // gives no row.
  platform::InjectFault(platform::FaultOp::ReadDir, "/dicht");
  v->Button1->click();
  EXPECT_FALSE(v->Button1->isEnabled());
  EXPECT_FALSE(vast->isEnabled());
  ASSERT_TRUE(PompTot([&] { return !v->Zoekt(); }));
  EXPECT_EQ(v->Paneel[0]->text(), QStringLiteral("Klaar"));
  EXPECT_TRUE(v->Paneel[2]->text().endsWith(QStringLiteral(" 1")));
  EXPECT_TRUE(v->Button1->isEnabled());
  EXPECT_TRUE(v->Button3->isEnabled());
  // jansen, 6 trees in "veel", a tree in the backup, the damaged backup, the settings file.
  ASSERT_EQ(v->ListView1->topLevelItemCount(), 10);
  ASSERT_EQ(v->Rijen().size(), 10u);
  // Sorted by "Map" ascending at the end.
  for (size_t i = 1; i < v->Rijen().size(); ++i)
    EXPECT_LE(v->Rijen()[i - 1].map, v->Rijen()[i].map);

  // Ascending by number, with rows that have no count first: 120 comes last, where a text sort
  // would put it before 2.
  v->KolomKlik(3);
  EXPECT_EQ(v->Paneel[1]->text(), QStringLiteral("#Personen v"));
  EXPECT_EQ(v->ListView1->topLevelItem(0)->text(3), QStringLiteral("-"));
  EXPECT_EQ(v->ListView1->topLevelItem(9)->text(0), QStringLiteral("jansen.hrdf"));

  // Opening: a tree by its path, a tree inside a backup by the backup, a
  // program row not at all.
  struct Geval {
    // An empty pad means the row cannot be opened: Button5 stays disabled and a double click must
    // leave geopend empty.
    std::string naam, pad;
  };
  for (const Geval& g :
       {Geval{"jansen.hrdf", w + "/familie/jansen.hrdf"}, Geval{"pieters.hrdf", w + "/kopie.hrx"},
        Geval{"kapot", w + "/kapot.hrx"}, Geval{"helmrod.cfg", ""}}) {
    SCOPED_TRACE(g.naam);
    geopend.clear();
    const int i = Index(*v, g.naam);
    ASSERT_GE(i, 0);
    v->ListView1->setCurrentItem(v->ListView1->topLevelItem(i));
    EXPECT_EQ(v->Button5->isEnabled(), !g.pad.empty());
    emit v->ListView1->itemDoubleClicked(v->ListView1->topLevelItem(i), 0);
    EXPECT_EQ(geopend,
              g.pad.empty() ? std::vector<std::string>{} : std::vector<std::string>{g.pad});
  }

  // Shift+Delete on the tree in use is refused; on the settings file it deletes.
  inGebruik = w + "/familie/jansen.hrdf";
  v->ListView1->setCurrentItem(v->ListView1->topLevelItem(Index(*v, "jansen.hrdf")));
  // sendEvent delivers at once and takes no ownership, so one event on the stack serves both key
  // presses.
  QKeyEvent shiftDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
  QApplication::sendEvent(v->ListView1, &shiftDel);
  ASSERT_EQ(vraag.gevraagd.size(), 1u);
  EXPECT_EQ(vraag.gevraagd[0].tekst, "Deze stamboom is in gebruik en kan niet verwijderd worden.");
  EXPECT_TRUE(fs::exists(inGebruik));
  EXPECT_EQ(v->Rijen().size(), 10u);

  // Queued before the key press, because the handler has already run when sendEvent returns.
  vraag.antwoorden.push_back({1, false});
  v->ListView1->setCurrentItem(v->ListView1->topLevelItem(Index(*v, "helmrod.cfg")));
  QApplication::sendEvent(v->ListView1, &shiftDel);
  EXPECT_FALSE(fs::exists(w + "/bin/helmrod.cfg"));
  EXPECT_EQ(v->Rijen().size(), 9u);
  EXPECT_EQ(v->ListView1->topLevelItemCount(), 9);
  EXPECT_EQ(Index(*v, "helmrod.cfg"), -1);

  const std::string lijst = tmp.File("lijst.txt");
  v->KiesBewaarPad = [&] { return std::optional<std::string>(lijst); };
  v->Button3->click();
  std::string tekst;
  ASSERT_TRUE(platform::ReadWholeFile(lijst, tekst));
  size_t regels = 0;
  // Stepping 2 past each match keeps find from returning the same one again. Nine line ends and 45
  // tabs make five tabs a row, with no heading line.
  for (size_t p = 0; (p = tekst.find("\r\n", p)) != std::string::npos; p += 2) ++regels;
  EXPECT_EQ(regels, 9u);
  EXPECT_EQ(std::count(tekst.begin(), tekst.end(), '\t'), 9 * 5);

  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(map));
  QApplication::processEvents();
  EXPECT_TRUE(v->grab().save(map + "/zoeker.png"));
  Lettergrootte groot(1.5);
  auto v2 = Venster();
  v2->Button1->click();
  ASSERT_TRUE(PompTot([&] { return !v2->Zoekt(); }));
  QApplication::processEvents();
  EXPECT_TRUE(v2->grab().save(map + "/zoeker_150.png"));
}

TEST_F(ZoekerVensterTest, StopAndGaDoorAtAChosenStep) {
  auto v = Venster();
  // The hook runs on the worker's thread while the test reads these on the main thread, hence the
  // atomics.
  std::atomic<int> laatste{0};
  std::atomic<bool> bijStap{false};
  std::atomic<bool> los{false};
  constexpr int kStap = 9;
  v->StapHaak = [&](int stap) {
    laatste = stap;
    // Holds the worker inside step 9, so "Stop" falls at a known point. Once los is true, later
    // steps pass freely.
    if (stap == kStap) {
      bijStap = true;
      while (!los) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  v->Button1->click();
  ASSERT_TRUE(PompTot([&] { return bijStap.load(); }));
  v->Button2->click();  // "Stop" while the worker is at step kStap
  EXPECT_EQ(v->Paneel[0]->text(), QStringLiteral("Onderbroken"));
  EXPECT_EQ(v->Button2->text(), QStringLiteral("Ga door"));
  EXPECT_TRUE(v->Button3->isEnabled());
  los = true;
  ASSERT_TRUE(PompTot([&] { return v->Werker()->Wacht(); }));
  // Rows already queued are shown first, so gevonden is final for this pause. A worker still
  // running would change the count or laatste afterwards.
  platform::PumpMainThread();
  QApplication::processEvents();
  const int gevonden = v->ListView1->topLevelItemCount();
  platform::WaitAndPumpMainThread(std::chrono::milliseconds(20));
  EXPECT_EQ(v->ListView1->topLevelItemCount(), gevonden);
  EXPECT_EQ(laatste, kStap);
  EXPECT_TRUE(v->Zoekt());

  v->Button2->click();  // "Ga door"
  EXPECT_EQ(v->Paneel[0]->text(), QStringLiteral("Zoekt"));
  EXPECT_EQ(v->Button2->text(), QStringLiteral("Stop"));
  EXPECT_FALSE(v->Button3->isEnabled());
  ASSERT_TRUE(PompTot([&] { return !v->Zoekt(); }));
  EXPECT_GT(v->ListView1->topLevelItemCount(), gevonden);
  EXPECT_EQ(v->Paneel[0]->text(), QStringLiteral("Klaar"));
}

TEST_F(ZoekerVensterTest, ClosingEndsAPausedSearchAndFreesTheWindow) {
  // A bare pointer, because this window frees itself on closing. After the deferred delete only
  // the QPointer may be used.
  auto* v = new TFrmZoeker(nullptr, {}, {});
  v->SetWortels({{w, ZoekerGroep::Vast, true}});
  v->show();
  QPointer<TFrmZoeker> wacht(v);
  std::atomic<int> laatste{0};
  v->StapHaak = [&](int stap) {
    laatste = stap;
    // The worker pauses itself here. That laatste is still 5 after close() shows that closing ends
    // the search without another step.
    if (stap == 5) v->Werker()->Pauzeer();
  };
  v->Button1->click();
  ASSERT_TRUE(PompTot([&] { return v->Werker()->Wacht(); }));
  EXPECT_TRUE(v->close());
  EXPECT_EQ(laatste, 5);
  // The deletion is a posted event and no event loop runs here to handle it, so it is delivered by
  // hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(wacht.isNull());
}

}  // namespace
