// The summaries, the person list's selection actions, the calendar window,
// the overview pages and the privacy question, offscreen with the family.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/pump_until.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_kalender.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_kalender.h"
#include "frames/forms/frm_personen.h"
#include "frames/rapport_privacy.h"
#include "mainwin/forms/dlg_privacyfilter.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/samenvatting.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "reports/forms/frm_preview.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/html_voorbeeld.h"
#include "ui/open_document.h"

namespace {

using fixtures::Familie;

// Returns the screenshots folder under the build tree and makes it on demand. mkpath also succeeds
// when the folder is already there, so tests can call this in any order. A failure is recorded by
// the EXPECT, but the path is still returned.
QString Map() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// Ctrl and Shift as the application reports them to the idle handlers: an
// input event at the main window's corner that carries them.
void Toetsen(Qt::KeyboardModifiers mods) {
  // A widget has no windowHandle until it has a native window, so without a main window that has
  // been shown there is nothing to send to and the call does nothing.
  QWindow* venster = FrmPersoon != nullptr ? FrmPersoon->windowHandle() : nullptr;
  if (venster == nullptr) return;
  // A plain move with no button: what counts is the modifiers it carries. sendEvent delivers
  // before it returns, so an IdleHandler call on the next line already runs with the new key
  // state.
  QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), venster->mapToGlobal(QPointF(2, 2)),
                 Qt::NoButton, Qt::NoButton, mods);
  QGuiApplication::sendEvent(venster, &ev);
}

// Finds the pinned summaries by scanning the top-level widgets. The shared FrmInfo drops out
// because Vast() is false for it. Qt promises no order for topLevelWidgets(), so front() may be
// any of the windows when there are several.
std::vector<TFrmInfo*> VasteSamenvattingen() {
  std::vector<TFrmInfo*> lijst;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* info = qobject_cast<TFrmInfo*>(w);
    if (info != nullptr && info->Vast() && info->isVisible()) lijst.push_back(info);
  }
  return lijst;
}

// Counts visible previews, so one that has been closed no longer shows up here even if its object
// still exists. The calendar report test relies on that to find exactly one preview after every
// export.
std::vector<TFrmPreview*> Previews() {
  std::vector<TFrmPreview*> lijst;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* p = qobject_cast<TFrmPreview*>(w); p != nullptr && p->isVisible()) lijst.push_back(p);
  }
  return lijst;
}

// Puts a family tree, a main window and the shared summary window in place for each test, and
// takes them down again in TearDown. Much of the state is process-wide (Configuratie, FrmPersoon,
// FrmInfo, the user interface and the handlers), which is why SetUp starts from fresh values and
// TearDown puts things back. The members are destroyed in reverse order, so w_ goes before the
// tree it works on, and after TearDown has cleared its pointers.
class OverzichtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Configuratie is global, so a test that changed a setting would otherwise hand it to the next
    // one.
    Configuratie = CONFIGURATIE_REC{};
    SchrijfStandaardKolommen(Configuratie, false);
    // Reports are written below this test's own folder, which lets a test check what was made
    // there and what was removed.
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, rapporten_.Path().string());
    Configuratie.Voorkeur.RapportLettergrootte = 10;
    Configuratie.Voorkeur.KleurSelectie = 0xE8E8E8;
    // Questions and messages are recorded in vragen_.gevraagd and answered from vragen_.standaard,
    // so no modal box waits for a user who is not there.
    SetUserInterface(&vragen_);
    TFrmPersoon::HandlerTabel tabel;
    TFrmPersoon::HandlersPersonenlijst(tabel);
    TFrmPersoon::HandlersOverzicht(tabel);
    familie_.Index().SortPersonen();
    // The globals have to point at this window before anything runs that looks for them; Toetsen,
    // for one, finds its target through FrmPersoon.
    FrmPersoon = &w_;
    FrmInfo = new TFrmInfo();
    w_.OpenStamboom = &familie_.Boom();
    w_.resize(1000, 700);
    w_.move(0, 0);
    w_.show();
    w_.GotoPersoon(Familie::kPieter, true);
  }
  void TearDown() override {
    // The helper returns its own vector, so deleting windows does not disturb the loop, even
    // though it takes them out of Qt's list of top-level widgets.
    for (TFrmInfo* info : VasteSamenvattingen()) delete info;
    for (TFrmPreview* p : Previews()) delete p;
    // A test that never opened the calendar or the list leaves these null, and delete does nothing
    // on a null pointer.
    delete Frmkalender;
    delete FrmPersonen;
    delete FrmInfo;
    FrmInfo = nullptr;
    // The thread is stopped before the current person and the tree are taken away, so it cannot be
    // working on them while they go.
    w_.VerwantenThread.Stop(false);
    // w_ lives on until the fixture itself is destroyed. Its person is deleted here and the
    // pointers are cleared, so its destructor finds nulls and not dangling pointers.
    delete w_.HuidigePersoon;
    w_.HuidigePersoon = nullptr;
    w_.OpenStamboom = nullptr;
    FrmPersoon = nullptr;
    // What the main window installs once, as the other tests expect it.
    TFrmPersoon::HandlerTabel tabel;
    TFrmPersoon::HandlersPersonenlijst(tabel);
    TFrmPersoon::HandlersOverzicht(tabel);
    SetUserInterface(nullptr);
    Toetsen(Qt::NoModifier);
  }
  // The rows of the person list's grid holding these persons.
  std::vector<int> Rijen(const std::vector<uint32_t>& ids) {
    // Row 0 is the header, so a person at index i of the visible list sits in row i + 1: indexes 0
    // and 4 give {1, 5}. The result follows the order of the list, not that of ids, and a person
    // who is not visible is left out. Callers that take front() therefore need a visible person.
    std::vector<int> rijen;
    const PersonenFilter& lijst = familie_.Boom().Personen().Zichtbaar();
    for (size_t i = 0; i < lijst.size(); ++i) {
      if (std::find(ids.begin(), ids.end(), lijst[i]->id) != ids.end()) {
        rijen.push_back(static_cast<int>(i) + 1);
      }
    }
    return rijen;
  }
  TcmpPersonenlijst* OpenLijst() {
    // Opens the list through the main window's menu handler, as a user does, then gives the window
    // a fixed place and size. The pending events are handled before the frame is returned, so cell
    // positions are worked out on the final layout.
    w_.MenuVensterPersonenlijstClick(nullptr);
    EXPECT_NE(FrmPersonen, nullptr);
    FrmPersonen->move(100, 100);
    FrmPersonen->resize(700, 400);
    QApplication::processEvents();
    return FrmPersonen->Frame();
  }

  fixtures::TempDir rapporten_;
  NepVraagHandler vragen_;
  Familie familie_;
  TFrmPersoon w_;
};

// The pointer at the middle of a cell, in screen pixels.
QPoint Midden(HtmlGrid* grid, int col, int row) {
  // CellRect is taken as relative to the viewport, so the mapping starts from the viewport and not
  // from the grid. The row must be scrolled into view first, or the point falls on something else.
  return grid->viewport()->mapToGlobal(grid->CellRect(col, row).center());
}

TEST_F(OverzichtTest, CtrlOverAListRowShowsTheSummaryAndShiftPinsOnePerPress) {
  TcmpPersonenlijst* lijst = OpenLijst();
  const int rij = Rijen({Familie::kEls}).front();
  // Scrolls Els into view with up to two rows above her. Row 10 makes row 8 the top one; for row 2
  // the max keeps the result at 1, off the header.
  lijst->GrdPersonen->SetTopRow(std::max(1, rij - 2));
  QApplication::processEvents();
  const QPoint p = Midden(lijst->GrdPersonen, 1, rij);
  QCursor::setPos(p);
  // Stops here if another window covers the cell. The idle handler goes by what lies under the
  // pointer, so the checks below would otherwise fail for a misleading reason.
  ASSERT_EQ(QApplication::widgetAt(p), lijst->GrdPersonen->viewport());

  Toetsen(Qt::ControlModifier);
  // The handler is called directly, so the test does not depend on when the event loop falls idle.
  lijst->IdleHandler();
  ASSERT_TRUE(FrmInfo->isVisible());
  EXPECT_EQ(FrmInfo->pos(), p + QPoint(10, 10));
  // Guards the index on the next line: the line with index 1 is the one that carries the
  // summarised person's own id.
  ASSERT_GE(FrmInfo->Regels().size(), 2u);
  EXPECT_EQ(FrmInfo->Regels()[1].persoon, Familie::kEls);

  // Shift pins a window of its own and hides the shared one, once per
  // press of Ctrl.
  Toetsen(Qt::ControlModifier | Qt::ShiftModifier);
  lijst->IdleHandler();
  EXPECT_EQ(VasteSamenvattingen().size(), 1u);
  EXPECT_FALSE(FrmInfo->isVisible());
  // The keys are still down, so a second idle pass must not pin a second window.
  lijst->IdleHandler();
  EXPECT_EQ(VasteSamenvattingen().size(), 1u);
  Toetsen(Qt::NoModifier);
  // The handler sees the keys only when it runs, so it needs a pass with both released before a
  // new press can count. The number of pinned windows goes 1, 1 and then 2.
  lijst->IdleHandler();
  Toetsen(Qt::ControlModifier | Qt::ShiftModifier);
  lijst->IdleHandler();
  EXPECT_EQ(VasteSamenvattingen().size(), 2u);
  Toetsen(Qt::NoModifier);
  lijst->IdleHandler();
  EXPECT_FALSE(FrmInfo->isVisible());

  // Either pinned window will do: the pointer has not moved, so both show Els.
  TFrmInfo* vast = VasteSamenvattingen().front();
  vast->resize(vast->width(), vast->height());
  QApplication::processEvents();
  EXPECT_TRUE(vast->grab().save(Map() + "/samenvatting_vast.png"));
  // A double click on a related person's line goes there.
  size_t ouder = 0;
  // Looks for the line that belongs to Kees. The start value 0 doubles as "not found", which the
  // ASSERT_GT after the loop turns into a failure.
  for (size_t i = 0; i < vast->Regels().size(); ++i) {
    if (vast->Regels()[i].persoon == Familie::kKees) ouder = i;
  }
  ASSERT_GT(ouder, 0u);
  const int balk = vast->ControlBar->height();
  vast->FormClick(QPoint(20, balk + 2 + static_cast<int>(ouder) * vast->RegelHoogte() + 5));
  EXPECT_EQ(w_.HuidigePersoon->persoonId, Familie::kKees);
}

TEST_F(OverzichtTest, ANobodyIdHidesThePopupAndPinsNothing) {
  // The popup is first shown for a person who exists, so that hiding it for id 9999 is a visible
  // change and not the state it started in.
  FrmInfo->Popup(50, 50, Familie::kTom, {}, &familie_.Boom());
  ASSERT_TRUE(FrmInfo->isVisible());
  FrmInfo->Popup(50, 50, 9999, {}, &familie_.Boom());
  EXPECT_FALSE(FrmInfo->isVisible());
  // The same unknown id with pinning asked for. Events are handled before the check, so a window
  // that opens with a delay would still be caught.
  TcmpPersonenlijst::Hoofdvenster().toonSamenvatting(QPoint(50, 50), 9999, true, &w_);
  QApplication::processEvents();
  EXPECT_TRUE(VasteSamenvattingen().empty());
}

// Ctrl+C in a pinned summary does what its popup's "Kopie" (labelled
// Ctrl+C) does, though the main window that owns it has a Ctrl+C of its own.
TEST_F(OverzichtTest, CtrlCInAPinnedSummaryCopiesItsLinesAsItsKopieItemDoes) {
  // Pins a summary through the hook the person list uses, without pointer or keys. The window need
  // not be there when the call returns, hence the pumping until exactly one is found.
  TcmpPersonenlijst::Hoofdvenster().toonSamenvatting(QPoint(50, 50), Familie::kEls, true, &w_);
  ASSERT_TRUE(fixtures::PumpUntil([] {
    QApplication::processEvents();
    return VasteSamenvattingen().size() == 1;
  }));
  TFrmInfo* vast = VasteSamenvattingen().front();
  ASSERT_EQ(vast->Action1->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
  // Activation is a request that the window system answers later. The key press may be sent only
  // once the summary is the active window, because Qt chooses between equal shortcuts by the
  // active window.
  vast->activateWindow();
  ASSERT_TRUE(fixtures::PumpUntil([&] {
    QApplication::processEvents();
    return QApplication::activeWindow() == vast;
  }));
  // Emptied first, so that the text read below can only come from the key press. The same is done
  // again before the menu item is triggered.
  QApplication::clipboard()->clear();
  QTest::keyClick(vast, Qt::Key_C, Qt::ControlModifier);
  // Ctrl let go: the idle handlers read it as held for a summary.
  Toetsen(Qt::NoModifier);
  const QString toets = QApplication::clipboard()->text();
  EXPECT_TRUE(toets.contains(QStringLiteral("Els"))) << toets.toStdString();
  // SamenvattingKopie gives Windows-1252 text, which has to be converted before it can be compared
  // with the clipboard. Comparing as std::string makes a mismatch readable in the output.
  EXPECT_EQ(toets.toStdString(), Cp1252ToQString(SamenvattingKopie(vast->Regels())).toStdString());
  QApplication::clipboard()->clear();
  vast->Action1->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), toets.toStdString());
}

TEST_F(OverzichtTest, TheCalendarShowsSummariesAndIsRefilledByARebuild) {
  w_.Kalender1Click(nullptr);
  ASSERT_NE(Frmkalender, nullptr);
  Frmkalender->move(100, 100);
  QApplication::processEvents();
  EXPECT_EQ(Frmkalender->size(), QSize(500, 400));
  TcmpKalender* kal = Frmkalender->Frame();
  // Two entries at most per person, all persons with complete dates.
  const int aantal = kal->Lijst().Aantal();
  EXPECT_GT(aantal, 10);
  EXPECT_EQ(kal->GrdKalender->RowCount(), aantal + 1);
  EXPECT_TRUE(Frmkalender->grab().save(Map() + "/kalender_personen.png"));

  // Brings the first data rows into view, so that the middle of row 2 is a point on the screen.
  kal->GrdKalender->SetTopRow(1);
  QApplication::processEvents();
  const QPoint p = Midden(kal->GrdKalender, 2, 2);
  QCursor::setPos(p);
  ASSERT_EQ(QApplication::widgetAt(p), kal->GrdKalender->viewport());
  Toetsen(Qt::ControlModifier);
  kal->IdleHandler();
  ASSERT_TRUE(FrmInfo->isVisible());
  EXPECT_EQ(FrmInfo->pos(), p + QPoint(10, 10));
  EXPECT_EQ(FrmInfo->Regels()[1].persoon, kal->PersoonVanRij(2));
  Toetsen(Qt::NoModifier);
  kal->IdleHandler();
  EXPECT_FALSE(FrmInfo->isVisible());

  // A rebuild after a change refills the open calendar.
  familie_.Boom().DeletePersonen({Familie::kTom});
  w_.RefreshPersoon(true, true);
  EXPECT_EQ(kal->Lijst().Aantal(), aantal - 1);

  // Clicking an anniversary shows its year in the feast-day table.
  kal->PageControl1->setCurrentWidget(kal->TabFeestdagen);
  QApplication::processEvents();
  EXPECT_TRUE(Frmkalender->grab().save(Map() + "/kalender_feestdagen.png"));
}

TEST_F(OverzichtTest, DeletingTheSelectionAsksAndMovesTheMainWindowOn) {
  w_.MenuPersoonMaakReferentiepersoonClick(nullptr);
  // Making someone the reference person gives VerwantenThread work to do, so the test pumps events
  // until the thread has stopped before it goes on.
  fixtures::PumpUntil([this] { return w_.VerwantenThread.Gestopt(); });
  ASSERT_EQ(familie_.Boom().Header().referencePersonId, Familie::kPieter);
  // Walking to Jan and back puts persons who are about to be deleted into the history. Without
  // this the history check at the end would hold even if nothing were removed from it.
  w_.GotoPersoon(Familie::kJan, true);
  w_.GotoPersoon(Familie::kPieter, true);
  TcmpPersonenlijst* lijst = OpenLijst();
  const std::vector<uint32_t> weg = {Familie::kPieter, Familie::kJan, Familie::kTom};
  // Selects the three persons row by row, since they need not be neighbours in the list;
  // SelectRows adds to what is already selected. The row numbers are looked up at every call and
  // not remembered.
  const auto kies = [&] {
    lijst->ClearSelectie();
    for (int rij : Rijen(weg)) lijst->GrdPersonen->SelectRows(rij, rij);
  };
  kies();
  const size_t voor = familie_.Boom().Personen().Zichtbaar().size();

  // "Nee" changes nothing.
  vragen_.standaard.modal_result = 2;
  lijst->VerwijderSelectie();
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, "Geselecteerde personen verwijderen uit de stamboom?");
  EXPECT_EQ(familie_.Boom().Personen().Zichtbaar().size(), voor);

  vragen_.standaard.modal_result = 1;
  // Selects again, so the second round does not depend on what the refusal left selected.
  kies();
  lijst->VerwijderSelectie();
  for (uint32_t id : weg) EXPECT_EQ(familie_.Boom().Personen().FindPersoon(id), nullptr) << id;
  EXPECT_EQ(familie_.Boom().Personen().Zichtbaar().size(), voor - 3);
  // With 20 persons before, 17 remain and the grid has 18 rows, the header included.
  EXPECT_EQ(lijst->GrdPersonen->RowCount(), static_cast<int>(voor - 3) + 1);
  // The first person of the list is current, the deleted ones are out of
  // the history and the reference person is gone.
  ASSERT_NE(w_.HuidigePersoon, nullptr);
  EXPECT_EQ(w_.HuidigePersoon->persoonId, familie_.Boom().Personen().Zichtbaar()[0]->id);
  for (uint32_t id : weg) {
    EXPECT_EQ(std::count(w_.HistorieTerug.begin(), w_.HistorieTerug.end(), id), 0) << id;
  }
  // Id 0 stands for "no reference person".
  EXPECT_EQ(familie_.Boom().Header().referencePersonId, 0u);
}

TEST_F(OverzichtTest, TheListOverviewOpensAPreviewThatJumpsAndClearsItsFolder) {
  TcmpPersonenlijst* lijst = OpenLijst();
  const int rij = Rijen({Familie::kTom}).front();
  lijst->GrdPersonen->SelectRows(rij, rij);
  lijst->ButLijst->click();
  std::vector<TFrmPreview*> previews = Previews();
  ASSERT_EQ(previews.size(), 1u);
  // A copy of the folder name, because the preview is closed before the name is used for the last
  // check.
  const std::string map = previews[0]->Map();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(map) / "tmphelmrod.html"));
  // Jump links are followed here; a web address goes to the user's browser.
  std::vector<std::string> browser;
  // Catches web addresses, so that no real browser starts. The lambda holds a reference to the
  // local browser, which is why the opener is put back straight after the one call that needs it.
  SetDocumentOpener([&browser](const QUrl& url) {
    browser.push_back(url.toString().toStdString());
    return true;
  });
  // False tells the viewer that the link was not followed in the preview itself, true that it was
  // a jump within the program.
  EXPECT_FALSE(previews[0]->VolgLink("http://voorbeeld.nl/"));
  SetDocumentOpener(nullptr);
  EXPECT_EQ(browser, std::vector<std::string>{"http://voorbeeld.nl/"});
  EXPECT_TRUE(previews[0]->VolgLink("about:blank[JUMP]5"));
  EXPECT_EQ(w_.HuidigePersoon->persoonId, Familie::kPieter);
  // The id may have a space before it, and nothing is needed in front of the mark.
  EXPECT_TRUE(previews[0]->VolgLink("[JUMP] 9"));
  EXPECT_EQ(w_.HuidigePersoon->persoonId, Familie::kLisa);
  previews[0]->close();
  // The folder is checked only after the events that follow the close have been handled.
  QApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(map));
}

TEST_F(OverzichtTest, AnUnwritableReportFolderIsReportedAndOpensNothing) {
  // A plain file stands where the folder should be. No folder can be made under that name whatever
  // rights the user has, so the failure does not hang on permissions.
  const std::filesystem::path bezet = rapporten_.Path() / "bezet";
  std::ofstream(bezet) << "x";
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, bezet.string());
  TcmpPersonenlijst* lijst = OpenLijst();
  lijst->MitSelectAllClick();
  lijst->ButLijstClick();
  EXPECT_TRUE(Previews().empty());
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_NE(vragen_.gevraagd[0].tekst.find("bezet"), std::string::npos);
}

TEST_F(OverzichtTest, AReportThatFailsLeavesThePrivacySwitchAtRest) {
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  GeenPrivacycontrole = 1;
  int gevraagd = 0;
  // Counting the calls proves that the run got past the privacy question before it failed, so the
  // switch was really put to use.
  PrivacyVraag = [&](const std::string&) {
    ++gevraagd;
    return PrivacyKeuze::MetFilter;
  };
  // The report throws while it writes: the switch is back at rest.
  RapportIntern::OpenVoorbeeld = [](const std::string&, int32_t) {
    throw std::runtime_error("geen venster");
  };
  TcmpPersonenlijst* lijst = OpenLijst();
  lijst->MitSelectAllClick();
  // The exception must reach the caller: the handler may tidy up on the way out but not swallow
  // it.
  EXPECT_THROW(lijst->ButLijstClick(), std::runtime_error);
  EXPECT_EQ(gevraagd, 1);
  EXPECT_EQ(GeenPrivacycontrole, 1);
}

TEST_F(OverzichtTest, ThePrivacyQuestionObeysOnJaLeavesOutOnNeeAndStopsOnEscape) {
  TDlgPrivacyfilter dlg;
  // One number per label: index 0 is the years after birth, 1 those after a relationship and 2
  // those after death.
  Configuratie.Voorkeur.PrivacyJaren[0] = 100;
  Configuratie.Voorkeur.PrivacyJaren[1] = 80;
  Configuratie.Voorkeur.PrivacyJaren[2] = 50;
  // Execute does not return until the dialog is answered, so the answer is queued beforehand. The
  // timer fires inside the dialog's own event loop, when the labels are already filled. The later
  // rounds work the same way.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(dlg.LblGeboorte->text(), QStringLiteral("100 jaar na geboorte of"));
    EXPECT_EQ(dlg.LblOverlijden->text(), QStringLiteral("50 jaar na overlijden"));
    EXPECT_TRUE(dlg.grab().save(Map() + "/privacyfilter.png"));
    dlg.BtnJa->click();
  });
  EXPECT_EQ(dlg.Execute(kPrivacyVraagTekst), PrivacyKeuze::MetFilter);
  EXPECT_TRUE(dlg.Memo->toPlainText().startsWith(QStringLiteral("Het privacyfilter is actief.")));
  QTimer::singleShot(0, [&] { dlg.BtnNee->click(); });
  EXPECT_EQ(dlg.Execute(kPrivacyVraagTekst), PrivacyKeuze::ZonderFilter);
  QTimer::singleShot(0, [&] {
    // The key is sent straight to the dialog, so the result does not depend on which widget has
    // the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &escape);
  });
  EXPECT_EQ(dlg.Execute(kPrivacyVraagTekst), PrivacyKeuze::Gestopt);
  // Closing the window counts as stopping too, just like Escape, and not as a "Nee".
  QTimer::singleShot(0, [&] { dlg.close(); });
  EXPECT_EQ(dlg.Execute(kPrivacyVraagTekst), PrivacyKeuze::Gestopt);
  // The settings' years are read again when they change under the dialog.
  dlg.ToonInstellingen = [] {
    Configuratie.Voorkeur.PrivacyJaren[1] = 60;
    return true;
  };
  dlg.ButInstellingenClick();
  EXPECT_EQ(dlg.LblRelatie->text(), QStringLiteral("60 jaar na relatie of"));
  // The value changes to 70, yet false is returned. The label has to stay at 60, which shows that
  // a cancelled settings dialog triggers no new reading.
  dlg.ToonInstellingen = [] {
    Configuratie.Voorkeur.PrivacyJaren[1] = 70;
    return false;
  };
  dlg.ButInstellingenClick();
  EXPECT_EQ(dlg.LblRelatie->text(), QStringLiteral("60 jaar na relatie of"));
}

TEST_F(OverzichtTest, TheRowMenuOverDataRowsOnlyInTheListWindow) {
  TcmpPersonenlijst* lijst = OpenLijst();
  QMenu* menu = lijst->PopupMenuPopup(lijst->GrdPersonen->CellRect(1, 1).center());
  std::vector<std::string> teksten;
  for (QAction* a : menu->actions()) teksten.push_back(a->text().toStdString());
  // Separators come back as empty texts, so this compares the grouping of the items as well as
  // their order.
  EXPECT_EQ(teksten,
            (std::vector<std::string>{"Selecteer alle personen", "",
                                      "Geselecteerde personen toevoegen aan nieuwe groep...",
                                      "Geselecteerde personen toevoegen aan bestaande groep...", "",
                                      "Overzicht van geselecteerde personen...",
                                      "Geselecteerde personen verwijderen uit stamboom...", ""}));
  // The family has fixed groups: the sub-menu lists them.
  QMenu* bestaand = menu->findChild<QMenu*>(QStringLiteral("MitBestaandeGroep"));
  ASSERT_NE(bestaand, nullptr);
  EXPECT_EQ(bestaand->actions().size(), 3);
  // At the same spot over a data row, the frame with this switch off still returns a menu, but one
  // without items.
  lijst->MetSelectieMenu = false;
  EXPECT_TRUE(lijst->PopupMenuPopup(lijst->GrdPersonen->CellRect(1, 1).center())->isEmpty());
}

TEST_F(OverzichtTest, GroupActionsAddARelativesConditionPerSelectedPerson) {
  TcmpPersonenlijst* lijst = OpenLijst();
  // A reference, not a copy: the hooks assigned below are the ones the list itself calls.
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  std::vector<std::string> namen;
  std::vector<uint32_t> getoond;
  int vernieuwd = 0;
  // Answers the group dialog at once. naamVeld tells the two uses apart: with a name field a new
  // group is being made, and Familie::kGroepKleineA is handed back as its id; without one groepId
  // becomes 0. That 0 is what ends the list in getoond.
  h.groepDialoog = [&](QWidget*, std::string& naam, bool naamVeld, uint32_t& groepId,
                       Conditie& keuze) {
    namen.push_back(naamVeld ? naam : "(geen veld)");
    groepId = naamVeld ? Familie::kGroepKleineA : 0;
    keuze.keuze.degree = 3;
    return true;
  };
  h.refreshPersoon = [&] { ++vernieuwd; };
  h.toonGroepen = [&](uint32_t id) { getoond.push_back(id); };

  // One person: the group is named after its summary.
  lijst->ClearSelectie();
  const int tom = Rijen({Familie::kTom}).front();
  lijst->GrdPersonen->SelectRows(tom, tom);
  lijst->MitSelectieNieuweGroepOptiesClick();
  // Two: the general name; an existing group has no name field.
  for (int rij : Rijen({Familie::kLisa})) lijst->GrdPersonen->SelectRows(rij, rij);
  lijst->MitSelectieNieuweGroepOptiesClick();
  lijst->MitBestaandeGroepClick(Familie::kGroepGroteA);
  ASSERT_EQ(namen.size(), 3u);
  EXPECT_EQ(namen[0], familie_.Boom().GetPersoonSamenvatting(
                          familie_.Boom().Personen().GetPersoon(Familie::kTom), false));
  EXPECT_EQ(namen[1], "Selectie personenlijst");
  EXPECT_EQ(namen[2], "(geen veld)");
  EXPECT_EQ(vernieuwd, 3);
  EXPECT_EQ(getoond, (std::vector<uint32_t>{Familie::kGroepKleineA, Familie::kGroepKleineA, 0}));

  std::vector<Conditie> condities;
  familie_.Boom().GetCondities(Familie::kGroepKleineA, condities);
  std::vector<uint32_t> personen;
  for (const Conditie& c : condities) {
    // Conditions without a reference person are the ones not made by these actions, so they are
    // passed over.
    if (c.referencePersonId != 0) personen.push_back(c.referencePersonId);
  }
  // The order in which conditions are stored is not under test, so the ids are sorted before they
  // are compared.
  std::sort(personen.begin(), personen.end());
  // Tom once from the first action, Tom and Lisa from the second.
  EXPECT_EQ(personen, (std::vector<uint32_t>{Familie::kTom, Familie::kTom, Familie::kLisa}));
  condities.clear();
  familie_.Boom().GetCondities(Familie::kGroepGroteA, condities);
  // The third action ran with Tom and Lisa selected, which gives two conditions in the existing
  // group.
  EXPECT_EQ(std::count_if(condities.begin(), condities.end(),
                          [](const Conditie& c) { return c.referencePersonId != 0; }),
            2);
}

TEST_F(OverzichtTest, TheCalendarReportWritesTheSelectedRowsOrTheWholeList) {
  w_.Kalender1Click(nullptr);
  TcmpKalender* kal = Frmkalender->Frame();
  // Reads the one open report and closes its preview, so the next export again finds a single
  // preview. The text is read before the close, because the folder with the page goes away with
  // the window.
  const auto pagina = [] {
    std::vector<TFrmPreview*> previews = Previews();
    EXPECT_EQ(previews.size(), 1u);
    // The EXPECT above does not stop the lambda, so an empty list has to be caught before
    // previews[0] is used.
    if (previews.empty()) return std::string();
    std::ifstream in(std::filesystem::path(previews[0]->Map()) / "tmphelmrod.html",
                     std::ios::binary);
    std::string tekst((std::istreambuf_iterator<char>(in)), {});
    previews[0]->close();
    QApplication::processEvents();
    return tekst;
  };
  // Rows after the header row.
  const auto rijen = [](const std::string& tekst) {
    size_t n = 0;
    // Counts the closing row tags and takes off the header row: six tags mean five data rows. The
    // search resumes one character past the previous hit, so no tag is counted twice.
    for (size_t pos = 0; (pos = tekst.find("</tr>", pos)) != std::string::npos; ++pos) ++n;
    return n - 1;
  };
  kal->PageControl1->setCurrentWidget(kal->TabFeestdagen);
  kal->GrdFeestdagen->clearSelection();
  // Rows 5 to 9 inclusive make five rows, whose first and last years are looked for in the page.
  kal->GrdFeestdagen->SelectRows(5, 9);
  kal->butUitvoer->click();
  std::string tekst = pagina();
  EXPECT_EQ(rijen(tekst), 5u);
  EXPECT_NE(tekst.find("<tr><td>4094</td>"), std::string::npos);
  EXPECT_NE(tekst.find("<tr><td>4090</td>"), std::string::npos);
  kal->GrdFeestdagen->clearSelection();
  // A single selected row does not count as a selection to export: the page then holds the whole
  // table.
  kal->GrdFeestdagen->SelectRows(7, 7);
  kal->butUitvoer->click();
  EXPECT_EQ(rijen(pagina()), static_cast<size_t>(kFeestdagRijen));

  // The anniversaries: a person deleted since the fill is left out.
  kal->PageControl1->setCurrentWidget(kal->TabPersonen);
  kal->GrdKalender->clearSelection();
  kal->GrdKalender->SelectRows(1, 1);
  // The person is looked up before the deletion, and the calendar is not refilled afterwards. Its
  // list therefore still counts the deleted person, and the page has one row less than Aantal()
  // says. With one row selected the whole list is written, as above.
  familie_.Boom().DeletePersonen({kal->PersoonVanRij(1)});
  kal->butUitvoer->click();
  EXPECT_EQ(rijen(pagina()), static_cast<size_t>(kal->Lijst().Aantal() - 1));
  // Without a privacy filter no question is asked.
  EXPECT_TRUE(vragen_.gevraagd.empty());
}

}  // namespace
