// The idle turn, the hover pop-ups, the anchors, the DEBUG tab, the tree
// search and the online commands of the main window, offscreen with the
// family.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QWindow>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document_opener.h"
#include "app/forms/frm_hint.h"
#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "checks/forms/frm_controle.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "groups/forms/cmp_selectie.h"
#include "groups/forms/dlg_selectie.h"
#include "groups/forms/frm_lijst.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/grid_anker.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/myheritage_match.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/koppel_lijst.h"
#include "ui/helmrod_help.h"
#include "ui/help_venster.h"
#include "ui/html_grid.h"
#include "ui/open_document.h"

namespace {

using fixtures::Familie;

// Returns the folder for the pictures, made when needed. It uses EXPECT because ASSERT can only be
// used in a function that returns nothing.
QString Map() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// Ctrl and Shift as the application reports them to the idle handlers.
void Toetsen(QWidget* w, Qt::KeyboardModifiers mods) {
  // A widget has a window handle only once its native window exists; before that there is nothing
  // to send to.
  QWindow* venster = w->windowHandle();
  if (venster == nullptr) return;
  QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), venster->mapToGlobal(QPointF(2, 2)),
                 Qt::NoButton, Qt::NoButton, mods);
  // Sent and not posted, so the keys are in force on return and a call of AppIdle right after it
  // sees them.
  QGuiApplication::sendEvent(venster, &ev);
}

// Finds the pinned summaries among the top-level windows. The shared FrmInfo is left out as long
// as it is not pinned itself.
std::vector<TFrmInfo*> VasteSamenvattingen() {
  std::vector<TFrmInfo*> lijst;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* info = qobject_cast<TFrmInfo*>(w);
    if (info != nullptr && info->Vast() && info->isVisible()) lijst.push_back(info);
  }
  return lijst;
}

template <class T>
std::vector<T*> Zichtbaar() {
  // The result is a separate list, so a caller can delete the windows in it while going through
  // them.
  std::vector<T*> lijst;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* t = qobject_cast<T*>(w); t != nullptr && t->isVisible()) lijst.push_back(t);
  }
  return lijst;
}

QPoint Midden(HtmlGrid* grid, int col, int row) {
  // The cell lies in coordinates of the viewport, while the cursor and widgetAt work with those of
  // the screen.
  return grid->viewport()->mapToGlobal(grid->CellRect(col, row).center());
}

// Records what the engine asks the desktop to open.
class NepOpener : public DocumentOpener {
 public:
  // Reports success without opening anything, so the caller goes on as if the document had opened.
  bool Open(const std::string& doel) override {
    geopend.push_back(doel);
    return true;
  }
  std::vector<std::string> geopend;
};

// Runs the real main window on the family tree with the outside replaced by fakes. Questions go to
// vragen_, documents opened by the engine to motor_ and addresses opened by the windows to
// geopend_. Much of the state is global, so what SetUp sets, TearDown has to undo.
class AchtergrondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The configuration is global, so each test starts from an empty one; hints are then switched
    // on because the pop-up tests need them.
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.SetHintsZichtbaar(true);
    SetUserInterface(&vragen_);
    SetOpener(&motor_);
    // The function holds a pointer to this fixture and must therefore be taken away again in
    // TearDown. Local files are kept as plain paths and other addresses in full.
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.isLocalFile() ? url.toLocalFile().toStdString()
                                           : url.toString().toStdString());
      return true;
    });
    familie_.Index().SortPersonen();
    // Points at a member, so TearDown only clears it; the two windows below are made with new and
    // have to be deleted.
    FrmPersoon = &w_;
    FrmInfo = new TFrmInfo();
    FrmHint = new TFrmHint();
    // The window needs its tree before it can go to a person.
    w_.OpenStamboom = &familie_.Boom();
    w_.resize(1000, 700);
    w_.move(0, 0);
    w_.show();
    w_.GotoPersoon(Familie::kPieter, true);
    w_.PnlLinks->show();
    w_.PnlRechts->show();
    // Lets Qt show and lay out the window, since the tests take cell positions from it right away.
    QApplication::processEvents();
  }
  void TearDown() override {
    // The state of the keys belongs to the whole application; without this the next test could
    // start with Ctrl down.
    Toetsen(&w_, Qt::NoModifier);
    // Pinned windows are separate from FrmInfo and have to be deleted one by one.
    for (TFrmInfo* info : VasteSamenvattingen()) delete info;
    for (TFrmLijst* l : Zichtbaar<TFrmLijst>()) delete l;
    delete FrmInfo;
    FrmInfo = nullptr;
    delete FrmHint;
    FrmHint = nullptr;
    // The thread is stopped before the person and the tree are taken away.
    w_.VerwantenThread.Stop(false);
    // Deleted here and then set to null, so the window is left without a pointer to a person that
    // is gone.
    delete w_.HuidigePersoon;
    w_.HuidigePersoon = nullptr;
    w_.OpenStamboom = nullptr;
    FrmPersoon = nullptr;
    SetDocumentOpener(nullptr);
    SetOpener(nullptr);
    SetUserInterface(nullptr);
    // These globals are outside the fixture and would carry over into later tests.
    OnlineMatchStatus = kOnlineMatchUit;
    DebugModus = MatchModus = false;
  }

  NepVraagHandler vragen_;
  NepOpener motor_;
  std::vector<std::string> geopend_;
  Familie familie_;
  // Declared after the family, so it is destroyed before the tree that it works on.
  TFrmPersoon w_;
};

// One press of Ctrl gives one pop-up: it stays with the first row until the key is released. With
// Shift that pop-up becomes a separate pinned window, again at most one for each press.
TEST_F(AchtergrondTest, CtrlOverAPartnerRowShowsTheSharedSummaryAndShiftPinsOnePerPress) {
  ASSERT_FALSE(w_.HuidigePersoon->partners.empty());
  const uint32_t partner = w_.HuidigePersoon->partners[0].koppeling.personB;
  const QPoint p = Midden(w_.GrdRelatie, 0, 0);
  QCursor::setPos(p);
  // Checks that the grid is really under the cursor; otherwise the idle turn would find nothing
  // and the rest would fail for another reason.
  ASSERT_EQ(QApplication::widgetAt(p), w_.GrdRelatie->viewport());

  Toetsen(&w_, Qt::ControlModifier);
  w_.AppIdle();
  ASSERT_TRUE(FrmInfo->isVisible());
  EXPECT_EQ(FrmInfo->pos(), p + QPoint(10, 10));
  // The second line is read next, so there must be at least two.
  ASSERT_GE(FrmInfo->Regels().size(), 2u);
  EXPECT_EQ(FrmInfo->Regels()[1].persoon, partner);

  // Another row while Ctrl stays down keeps the first pop-up.
  const QPoint q = Midden(w_.GrdRelatie, 0, 1);
  QCursor::setPos(q);
  w_.AppIdle();
  EXPECT_EQ(FrmInfo->pos(), p + QPoint(10, 10));
  EXPECT_EQ(FrmInfo->Regels()[1].persoon, partner);

  // Released: hidden. Shift pins one window per Ctrl press.
  Toetsen(&w_, Qt::NoModifier);
  w_.AppIdle();
  EXPECT_FALSE(FrmInfo->isVisible());
  QCursor::setPos(p);
  Toetsen(&w_, Qt::ControlModifier | Qt::ShiftModifier);
  w_.AppIdle();
  ASSERT_EQ(VasteSamenvattingen().size(), 1u);
  EXPECT_FALSE(FrmInfo->isVisible());
  QCursor::setPos(q);
  // Two more turns over another row with both keys still down must not pin a second window.
  w_.AppIdle();
  w_.AppIdle();
  EXPECT_EQ(VasteSamenvattingen().size(), 1u);
  Toetsen(&w_, Qt::NoModifier);
  w_.AppIdle();
  // Only the release and the new press allow another pinned window, which brings the count to two.
  Toetsen(&w_, Qt::ControlModifier | Qt::ShiftModifier);
  w_.AppIdle();
  EXPECT_EQ(VasteSamenvattingen().size(), 2u);

  // The pinned summary over the main window, as a picture.
  Toetsen(&w_, Qt::NoModifier);
  w_.AppIdle();
  TFrmInfo* vast = VasteSamenvattingen().front();
  QApplication::processEvents();
  // A grab contains only the widget itself, so the pinned window has to be drawn in separately at
  // its place relative to the main window.
  QPixmap beeld = w_.grab();
  {
    // The block ends the painter before the picture is saved.
    QPainter schilder(&beeld);
    schilder.drawPixmap(vast->pos() - w_.pos(), vast->grab());
  }
  EXPECT_TRUE(beeld.save(Map() + "/hoofdvenster_samenvatting_vast.png"));
}

TEST_F(AchtergrondTest, TheHeaderRowOfTheRelativesGridShowsNothing) {
  w_.PageMain->setCurrentWidget(w_.TabSheet1);
  w_.PnlLinks->show();
  w_.PnlRechts->show();
  QApplication::processEvents();
  const QPoint p = Midden(w_.GrdVerwanten, 0, 0);
  QCursor::setPos(p);
  ASSERT_EQ(QApplication::widgetAt(p), w_.GrdVerwanten->viewport());
  // An old hint is shown first, so the test can tell that the idle turn hides it and didn't merely
  // leave it hidden.
  FrmHint->ShowAt(5, 5, {}, "oud");
  Toetsen(&w_, Qt::ControlModifier);
  w_.AppIdle();
  EXPECT_FALSE(FrmInfo->isVisible());
  EXPECT_FALSE(FrmHint->isVisible());
  EXPECT_TRUE(VasteSamenvattingen().empty());
}

TEST_F(AchtergrondTest, TheGroupHintListsTheGroupsConditions) {
  Stamboom& b = familie_.Boom();
  ASSERT_FALSE(w_.HuidigePersoon->groepen.empty());
  // A copy, because going to the person again below can replace the list it comes from.
  const GROEP groep = w_.HuidigePersoon->groepen[0];
  Conditie regel{};
  regel.groupId = groep.groupId;
  regel.kind = 1;
  // The hint must turn this rule into readable text, with the surname field, the word for
  // "contains" and the value in quotes.
  regel.criterium = SelectieCriterium(81, 3, -1991, "Smit", false, false);
  ASSERT_TRUE(b.AddConditie(regel));
  ASSERT_TRUE(b.AddVerwantenConditie(groep.groupId, Familie::kJan, VerwantenKeuze{}));
  // The person is opened again after the conditions are added, before the hint is asked for.
  w_.GotoPersoon(Familie::kPieter, false);

  const std::string naam = PoolTekstOfLeeg(&b, kPoolGroepnaam, groep.name, false);
  ASSERT_FALSE(naam.empty());
  const std::string hint = w_.GroepHint(0);
  const PERSOON_REC jan = b.Personen().GetPersoon(Familie::kJan);
  // Lines are separated by a carriage return and line feed, and the first one holds just the
  // group's name.
  EXPECT_EQ(hint.substr(0, hint.find("\r\n")), naam);
  EXPECT_NE(hint.find("\r\nPersoon: achternaam bevat \"Smit\" \r\n"), std::string::npos) << hint;
  // A condition on relatives is listed under the summary of the person it starts from.
  EXPECT_NE(hint.find(b.GetPersoonSamenvatting(jan, false) + ": "), std::string::npos) << hint;

  w_.PageMain->setCurrentWidget(w_.TabGroep);
  w_.PnlRechts->show();
  QApplication::processEvents();
  const QPoint p = Midden(w_.GrdGroep, 0, 0);
  QCursor::setPos(p);
  ASSERT_EQ(QApplication::widgetAt(p), w_.GrdGroep->viewport());
  Toetsen(&w_, Qt::ControlModifier);
  w_.AppIdle();
  ASSERT_TRUE(FrmHint->isVisible());
  EXPECT_EQ(FrmHint->pos(), p + QPoint(10, 10));
  // Groups use the text hint; the summary window is only for persons.
  EXPECT_FALSE(FrmInfo->isVisible());
}

// A minimised help window ends every idle turn at its step: no matching,
// no pop-ups, until it is restored.
TEST_F(AchtergrondTest, AMinimisedHelpWindowEndsTheIdleTurn) {
  HelmrodHelp& help = HelmrodHelp::Get();
  help.ShowHelp(0);
  ASSERT_NE(help.Venster(), nullptr);
  // The window still exists but is minimised, and that is the state that stops the idle turn.
  help.Venster()->showMinimized();
  QApplication::processEvents();
  // A waiting entry of a deleted person: the matching step drops it.
  OnlineMatchStatus = kOnlineMatchActief;
  TovanEntry weg;
  weg.persoonId = 12;
  // Put straight into the queue, so its removal shows whether the matching step was reached.
  familie_.Boom().tovanWachtrij.push_back(weg);
  // And Ctrl over a partner row.
  const QPoint p = Midden(w_.GrdRelatie, 0, 0);
  QCursor::setPos(p);
  Toetsen(&w_, Qt::ControlModifier);
  LogOpvang log("Tovan:");
  w_.AppIdle();
  // The entry is still there, nothing was logged and no pop-up came, although matching is active
  // and Ctrl is held over a partner. The turn ended before either step.
  EXPECT_EQ(familie_.Boom().tovanWachtrij.size(), 1u);
  EXPECT_TRUE(log.regels.empty());
  EXPECT_FALSE(FrmInfo->isVisible());

  help.Venster()->showNormal();
  QApplication::processEvents();
  // Nothing but the help window has changed, so the same turn now gets through and drops the entry
  // with one line in the log.
  w_.AppIdle();
  EXPECT_TRUE(familie_.Boom().tovanWachtrij.empty());
  EXPECT_EQ(log.regels.size(), 1u);
  // The help object is shared by the whole program; it is removed so that later tests don't find
  // its window.
  HelmrodHelp::Destroy();
}

TEST_F(AchtergrondTest, AnchorsOpenOnlyAddressesAndDocumentsOfTheTreesFolders) {
  fixtures::TempDir map;
  const std::filesystem::path materiaal = map.Path() / "materiaal";
  std::filesystem::create_directories(materiaal);
  // Both files exist, so the program is not refused simply because it is missing.
  std::ofstream(materiaal / "foto.jpg") << "\xFF\xD8\xFF\xE0 jpeg";
  std::ofstream(materiaal / "start.exe") << "MZ\x90";
  EXPECT_TRUE(
      StamboomHeader::SetTekst(familie_.Boom().Header().materialFolder, materiaal.string()));

  // The refused ones are a script address, a file outside the tree's folders, a path that climbs
  // out of the folder with two dots, and a program inside it. The name of the folder may be in
  // small or capital letters.
  const struct {
    std::string anker;
    bool geopend;
  } gevallen[] = {
      {"javascript:alert(1)", false},   {"file:///usr/bin/x", false},
      {"$MATERIAAL/../../x.sh", false}, {"$MATERIAAL\\start.exe", false},
      {"$materiaal\\foto.jpg", true},   {"https://example.org/akte/12", true},
  };
  for (const auto& g : gevallen) {
    geopend_.clear();
    vragen_.gevraagd.clear();
    // Starts as true, so the click has to set it to false itself: the grid must not handle the
    // anchor as well.
    bool zelf = true;
    w_.GridAnchorClick(w_.GrdLevensloop, 1, 0, g.anker, zelf);
    EXPECT_FALSE(zelf) << g.anker;
    EXPECT_EQ(geopend_.size(), g.geopend ? 1u : 0u) << g.anker;
    // Each click either opens something or gives a message, never both.
    EXPECT_EQ(vragen_.gevraagd.size(), g.geopend ? 0u : 1u) << g.anker;  // the refusal
  }
  geopend_.clear();
  bool zelf = true;
  // Clicked again to check the path itself: the folder name is replaced by the real folder and the
  // backslash becomes a separator.
  w_.GridAnchorClick(w_.GrdLevensloop, 1, 0, "$materiaal\\foto.jpg", zelf);
  ASSERT_EQ(geopend_.size(), 1u);
  // The expected path is made canonical too, since a temporary folder can lie behind a symbolic
  // link.
  EXPECT_EQ(geopend_[0], std::filesystem::weakly_canonical(materiaal / "foto.jpg").string());
}

TEST_F(AchtergrondTest, ABadgeOpensThatPersonsResultPageAndCountZeroShowsNoHint) {
  Stamboom& b = familie_.Boom();
  MyHeritageMatch m;
  m.personId = 27;
  m.kind = 1;
  m.urlPrefix = familie_.Tekst(kPoolMatchUrl, "https://example.org/resultaat/");
  // Exactly the 32 characters are copied, without the closing zero.
  std::memcpy(m.requestId.data(), "0123456789abcdef0123456789abcdef", 32);
  ASSERT_TRUE(b.AddMatch(m, true));
  bool zelf = true;
  w_.GridAnchorClick(w_.GrdRelatie, 0, 0, "27", zelf);
  EXPECT_TRUE(zelf);  // a badge leaves the grid's flag alone
  // A result page goes through the engine's opener, not through the one for addresses in the grid.
  ASSERT_EQ(motor_.geopend.size(), 1u);
  // Only the start is compared: the prefix from the text pool followed directly by the beginning
  // of the request number.
  EXPECT_EQ(motor_.geopend[0].rfind("https://example.org/resultaat/0123456789abcdef", 0), 0u);
  // The tree remembers whose page was opened.
  EXPECT_EQ(b.geopendeMatchPaginas, (std::vector<uint32_t>{27}));

  // The mouse over badges: count 0 shows nothing, a count shows the hint.
  QApplication::setActiveWindow(&w_);
  QApplication::processEvents();
  // The hints are tested with the main window active, so this is made certain first.
  ASSERT_EQ(QApplication::activeWindow(), &w_);
  w_.GridHints = true;
  w_.GridAnchorEnter(w_.GrdRelatie, 0, 0, std::to_string(Familie::kEls));
  EXPECT_FALSE(FrmHint->isVisible());
  // With no matches nothing is shown, so the grid's own cell hints stay on.
  EXPECT_TRUE(w_.GridHints);
  // The count is changed in the record itself, and the next call must use the new value.
  b.Personen().FindPersoon(Familie::kEls)->matchCount = 2;
  w_.GridAnchorEnter(w_.GrdRelatie, 0, 0, std::to_string(Familie::kEls));
  EXPECT_TRUE(FrmHint->isVisible());
  // While the badge hint is visible the cell hints are off, so the two don't appear together;
  // leaving the badge switches them on again.
  EXPECT_FALSE(w_.GridHints);
  w_.GridAnchorExit(w_.GrdRelatie, 0, 0, std::to_string(Familie::kEls));
  EXPECT_FALSE(FrmHint->isVisible());
  EXPECT_TRUE(w_.GridHints);
  // With "Hints zichtbaar" off the cell hints stay off after leaving.
  Configuratie.Voorkeur.SetHintsZichtbaar(false);
  w_.GridAnchorExit(w_.GrdRelatie, 0, 0, "5");
  EXPECT_FALSE(w_.GridHints);
}

TEST_F(AchtergrondTest, TheDebugTabDumpsThePersonInDiagnosticsMode) {
  // A marker text: as long as it is there, the tab has not been filled.
  w_.DebugMemo->setPlainText(QStringLiteral("oud"));
  w_.GotoPersoon(Familie::kWillem, true);
  EXPECT_EQ(w_.DebugMemo->toPlainText(), QStringLiteral("oud"));  // outside diagnostics mode

  DebugModus = true;
  w_.GotoPersoon(Familie::kWillem, true);
  const QString tekst = w_.DebugMemo->toPlainText();
  EXPECT_TRUE(tekst.startsWith(QStringLiteral("Huidige: -1\n\n\n") + QString(80, '=') +
                               "\nKOPPELINGEN         16 (Willem Smit)\n"))
      << tekst.toStdString();
  // The cursor is back at the start, so the long text is shown from the top.
  EXPECT_EQ(w_.DebugMemo->textCursor().position(), 0);
  w_.PageMain->setTabVisible(w_.PageMain->indexOf(w_.TabDebug), true);
  w_.PageMain->setCurrentWidget(w_.TabDebug);
  w_.PnlLinks->show();
  w_.PnlRechts->show();
  QApplication::processEvents();
  EXPECT_TRUE(w_.grab().save(Map() + "/hoofdvenster_debug.png"));
}

TEST_F(AchtergrondTest, TheTreeSearchListsHitsInMemberOrderAndStops) {
  // A copy of the rule before the search, to compare with after a cancel.
  const SelectieCriterium voor = w_.ZoekCriterium;
  // Cancelled: nothing changes.
  w_.KiesZoekregel = [](SelectieCriterium& r) {
    r.SetWaarde("weg");
    return false;
  };
  w_.ActStamboomZoekenExecute();
  EXPECT_EQ(w_.ZoekCriterium.Waarde(), voor.Waarde());
  EXPECT_TRUE(Zichtbaar<TFrmLijst>().empty());

  // No hits: the message and no window.
  w_.KiesZoekregel = [](SelectieCriterium& r) {
    r.SetWaarde("Smit");
    return true;
  };
  // Takes the place of the real comparison, so the outcome doesn't depend on the persons in the
  // tree.
  w_.ZoekMatcher = [](const PERSOON_REC&) { return false; };
  w_.ActStamboomZoekenExecute();
  // The chosen rule is kept even when it finds nobody.
  EXPECT_EQ(w_.ZoekCriterium.Waarde(), "Smit");
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, "Geen personen gevonden");
  EXPECT_TRUE(Zichtbaar<TFrmLijst>().empty());

  // Everyone: all of the visible list, in member order.
  w_.ZoekMatcher = [](const PERSOON_REC&) { return true; };
  w_.ActStamboomZoekenExecute();
  const auto lijsten = Zichtbaar<TFrmLijst>();
  ASSERT_EQ(lijsten.size(), 1u);
  const std::vector<uint32_t>& personen = lijsten[0]->Personen();
  EXPECT_EQ(personen.size(), familie_.Index().Zichtbaar().size());
  // Tests the order with the comparison of the member lists, so no fixed list of ids is needed.
  EXPECT_TRUE(std::is_sorted(personen.begin(), personen.end(), [this](uint32_t a, uint32_t b) {
    return Koppel::ComparePersonen(&familie_.Boom(), a, b);
  }));
  EXPECT_EQ(lijsten[0]->Criterium().Waarde(), "Smit");
  EXPECT_EQ(
      lijsten[0]->windowTitle(),
      QString::fromLatin1("Alle gegevens: minimaal \xE9\xE9n van de tekstvelden bevat \"Smit\" "));

  // The stop button ends the search: no window and no message.
  vragen_.gevraagd.clear();
  // Called during the search, so the window with the stop button is open and can be clicked from
  // here. It returns true, so that there are hits and the missing window can only come from the
  // stop.
  w_.ZoekMatcher = [](const PERSOON_REC&) {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (auto* stop = t->findChild<QPushButton*>(QStringLiteral("ButStop"))) stop->click();
    }
    return true;
  };
  w_.ActStamboomZoekenExecute();
  // The one window is still that of the previous search.
  EXPECT_EQ(Zichtbaar<TFrmLijst>().size(), 1u);
  EXPECT_TRUE(vragen_.gevraagd.empty());
}

TEST_F(AchtergrondTest, OnlineSettingsPauseAndDroppingMatches) {
  // A client key: without one no match request is queued.
  struct SleutelRegister {
    // Read when the member is initialised, so before the constructor puts its own register in
    // place; the destructor gives this one back, also when a failed ASSERT leaves the test early.
    Register* vorig = HuidigRegister();
    GeheugenRegister reg;
    SleutelRegister() {
      EXPECT_TRUE(
          reg.WriteString(kHelmrodKey, "MatchClientSleutel", "0123456789abcdef0123456789abcdef"));
      SetRegister(&reg);
    }
    ~SleutelRegister() { SetRegister(vorig); }
  } sleutel;
  Stamboom& b = familie_.Boom();
  QAction* pauze = w_.Actie(QStringLiteral("MitPauzeerMatches"));
  ASSERT_NE(pauze, nullptr);
  Configuratie.Voorkeur.SetOnlineInformatieTonen(true);
  Configuratie.Voorkeur.SetMyHeritageAan(true);
  w_.ApplyOnlineInstellingen();
  // Matching becomes active when the settings are applied, not when the two switches are set.
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchActief);
  EXPECT_TRUE(b.onlineMatching);
  EXPECT_EQ(Configuratie.Voorkeur.KolomZichtbaar[18], 1);
  // Fills the queue, so that finding it empty further on means something.
  ASSERT_TRUE(b.AddTovanEntry(Familie::kTom, 6, kTovanLos, false));

  // Pausing while switched off pauses; applying switches off again and
  // empties the queue.
  Configuratie.Voorkeur.SetOnlineInformatieTonen(false);
  // Set by hand to try the pause command from the off state.
  OnlineMatchStatus = kOnlineMatchUit;
  w_.MitPauzeerMatchesClick();
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchGepauzeerd);
  // The data and the text of the menu item change together: 0 with the text to start, and 1 with
  // the text to pause.
  EXPECT_EQ(pauze->data().toInt(), 0);
  EXPECT_EQ(pauze->text(), QStringLiteral("Start matches"));
  w_.ApplyOnlineInstellingen();
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchUit);
  EXPECT_TRUE(b.tovanWachtrij.empty());
  EXPECT_FALSE(b.onlineMatching);
  // Column 18 follows the setting: shown when matching is on, and with a width of 0 after it is
  // switched off.
  EXPECT_EQ(Configuratie.Voorkeur.KolomBreedte[18], 0);

  // The hidden settings keep a paused state paused.
  Configuratie.Voorkeur.SetOnlineInformatieTonen(true);
  // With MatchModus on, applying the same settings gives paused where the first call in this test
  // gave active. It then takes the menu command to start.
  MatchModus = true;
  w_.ApplyOnlineInstellingen();
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchGepauzeerd);
  w_.MitPauzeerMatchesClick();
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchActief);
  EXPECT_EQ(pauze->data().toInt(), 1);
  EXPECT_EQ(pauze->text(), QStringLiteral("Pauzeer matches"));

  // Dropping the matches asks first; No keeps them.
  MyHeritageMatch m;
  m.personId = Familie::kTom;
  m.kind = 1;
  ASSERT_TRUE(b.AddMatch(m, true));
  // The fake handler gives this as its answer: 2 is No and keeps the match, while 1 further down
  // is Yes and drops it.
  vragen_.antwoorden = {VraagAntwoord{2, false}};
  w_.MitDropMatchesClick();
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(b.GetMatchVanPersoon(Familie::kTom, 1).personId, Familie::kTom);
  vragen_.antwoorden = {VraagAntwoord{1, false}};
  w_.MitDropMatchesClick();
  // A person id of 0 in the result means that no match was found.
  EXPECT_EQ(b.GetMatchVanPersoon(Familie::kTom, 1).personId, 0u);
}

TEST_F(AchtergrondTest, APersonWithoutFindingsGetsTheMessageAndNoWindow) {
  w_.MenuPersoonControleerClick();
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, "Er zijn geen fouten gevonden.");
  EXPECT_TRUE(Zichtbaar<TfrmControle>().empty());
}

TEST_F(AchtergrondTest, ABrokenHintNumberLeavesTheIconAsItWas) {
  // A known icon to start from, so an unchanged icon can be told from one that was set.
  w_.ZetHintIcoonVan(5);
  // The number after the bar must be correct as a whole: "4x" is not read as 4, and an empty or
  // unreadable number leaves the icon at 5.
  for (const char* hint : {"Ga naar (F2)|4x", "tekst|", "tekst|x"}) {
    w_.ZetHintIcoonVan(HintIcoonNummer(hint));
    EXPECT_EQ(w_.HintIcoon(), 5) << hint;
  }
  w_.ZetHintIcoonVan(HintIcoonNummer("Ga naar vader (F2)|4"));
  EXPECT_EQ(w_.HintIcoon(), 4);
}

TEST_F(AchtergrondTest, TheRuleDialogAndTheResultWindowAtALargerFont) {
  for (const double schaal : {1.0, 1.5}) {
    // Lives for one turn of the loop, and the windows are made after it so that they are built
    // with the larger font.
    Lettergrootte letter(schaal);
    TDlgSelectie dialoog(&w_, w_.ZoekCriterium, &familie_.Boom());
    dialoog.cmpSelectie->TxtWaarde->setText(QStringLiteral("Smit"));
    // The handler for typed text is called by hand after the text is set, as if the user had typed
    // it.
    dialoog.cmpSelectie->TxtWaardeChange(QStringLiteral("Smit"));
    dialoog.show();
    TFrmLijst lijst(&w_);
    lijst.SetPersonen({Familie::kJan, Familie::kPieter});
    lijst.show();
    QApplication::processEvents();
    for (QWidget* w : dialoog.findChildren<QWidget*>()) {
      if (w->isVisible()) {
        // A widget narrower than its minimum size hint would cut off its text, which is the risk
        // with a font one and a half times as large.
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << schaal;
      }
    }
    const QString naam = schaal > 1.0 ? QStringLiteral("_150") : QString();
    EXPECT_TRUE(dialoog.grab().save(Map() + "/zoekregel" + naam + ".png"));
    EXPECT_TRUE(lijst.grab().save(Map() + "/zoekresultaat" + naam + ".png"));
    dialoog.ButOK->click();
    EXPECT_EQ(dialoog.Criterium().Waarde(), "Smit");
    // The field to search in comes from the rule that was passed in, since only the value was
    // changed in the dialog.
    EXPECT_EQ(dialoog.Criterium().rubriek, w_.ZoekCriterium.rubriek);
  }
}

}  // namespace
