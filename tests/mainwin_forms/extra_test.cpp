// The viewer commands, the file repair, the report and language menus, the
// groups tab, the toolbar menus and the what's-new dialog of the main
// window, offscreen with the family.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest/QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/forms/dlg_question.h"
#include "app/forms/frm_vensters.h"
#include "app/globals.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/registry.h"
#include "app/translate.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "checks/forms/dlg_wiz_controle.h"
#include "checks/forms/frm_controle.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "groups/forms/dlg_groep_selectie.h"
#include "groups/forms/frm_groep.h"
#include "mainwin/forms/dlg_nieuwe_versie.h"
#include "mainwin/forms/dlg_privacyfilter.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/persoon_weergave.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/conditie.h"
#include "records/groep.h"
#include "records/text_pools.h"
#include "reports/forms/frm_rapporten.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/html_voorbeeld.h"
#include "ui/open_document.h"
#include "ui/qt_dispatcher.h"

namespace fs = std::filesystem;
using fixtures::Familie;

namespace {

// The returned path has no trailing slash, so callers add one before the file name. mkpath also
// succeeds when the folder is already there, so repeated calls do no harm.
QString Screenshots() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// Fills in only the modal result and leaves the other members at their defaults. The tests pass 2
// for cancel and kModalNee for no.
VraagAntwoord Antwoord(int modal) {
  VraagAntwoord a;
  a.modal_result = modal;
  return a;
}

// Runs reports through the main thread's dispatcher and closes each report
// dialog that waits at "OK" after its run.
class RapportSluiter {
 public:
  // A report dialog blocks the code that started it, but timers still fire in its event loop.
  // Every 5 ms the top-level windows are scanned, and a visible report whose button reads "OK" is
  // closed, which lets the trigger() call return. The object must therefore stay in scope for as
  // long as reports may run.
  RapportSluiter() {
    QObject::connect(&klok_, &QTimer::timeout, [] {
      for (QWidget* venster : QApplication::topLevelWidgets()) {
        auto* rapport = qobject_cast<TRapport*>(venster);
        if (rapport != nullptr && rapport->isVisible() && rapport->Afbreken->text() == "OK")
          rapport->close();
      }
    });
    klok_.start(5);
  }

 private:
  QtDispatcher dispatcher_;
  QTimer klok_;
};

// Runs a real TFrmPersoon on the test family, with its outside contacts replaced: the register
// lives in memory, questions are recorded in vragen_, and modal dialogs are noted by object name
// and answered with dialoog_resultaat_. Tests steer it through these members before they call a
// handler.
class ExtraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are global, so each test starts from an empty record with the defaults filled
    // in before the window is built.
    Configuratie = CONFIGURATIE_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
    SetRegister(&register_);
    SetUserInterface(&vragen_);
    f.Index().SortPersonen();
    w = std::make_unique<TFrmPersoon>();
    FrmPersoon = w.get();
    w->OpenStamboom = &f.Boom();
    // Read at the moment of the command, so a test can "hold" Ctrl or Shift by assigning toetsen_
    // and must set it back afterwards.
    w->ToetsenNu = [this] { return toetsen_; };
    // The dialog is not executed. dialoog_actie_, when set, can inspect or fill it first; the
    // caller then gets dialoog_resultaat_, whatever the action did to the dialog's own result.
    w->ToonModaal = [this](QDialog& d) {
      getoonde_dialogen_.push_back(d.objectName().toStdString());
      if (dialoog_actie_) dialoog_actie_(d);
      return dialoog_resultaat_;
    };
    w->resize(1000, 700);
    w->show();
    w->PnlLinks->show();
    w->PnlRechts->show();
    w->GotoPersoon(Familie::kPieter, true);
  }
  void TearDown() override {
    // Stopped first, so the thread is no longer running when the person is deleted and the tree is
    // taken from the window.
    w->VerwantenThread.Stop(false);
    // Deleting a null pointer does nothing, so tests that never opened the group window need no
    // check.
    delete FrmGroep;
    delete w->HuidigePersoon;
    w->HuidigePersoon = nullptr;
    // The tree belongs to the fixture's family, so the window lets go of it before being
    // destroyed.
    w->OpenStamboom = nullptr;
    FrmPersoon = nullptr;
    w.reset();
    // The handler and the register are members of the fixture. The globals are cleared after the
    // window is gone but before those members are destroyed.
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Configuratie = CONFIGURATIE_REC{};
    // The shown group is global as well and would otherwise carry over into the next test.
    GetoondeGroep = 0;
  }

  QAction* A(const char* naam) { return w->Actie(QString::fromLatin1(naam)); }
  QMenu* M(const char* naam) { return w->Menu(QString::fromLatin1(naam)); }
  // Gives the captions in menu order, converted to Windows-1252 so that they compare with the
  // program's own byte strings.
  static std::vector<std::string> Teksten(const QMenu* menu) {
    std::vector<std::string> t;
    for (const QAction* a : menu->actions()) t.push_back(QStringToCp1252(a->text()));
    return t;
  }
  uint32_t Huidige() const { return w->HuidigePersoon->persoonId; }

  Familie f;
  GeheugenRegister register_;
  NepVraagHandler vragen_;
  std::unique_ptr<TFrmPersoon> w;
  Qt::KeyboardModifiers toetsen_ = Qt::NoModifier;
  int dialoog_resultaat_ = QDialog::Rejected;
  std::function<void(QDialog&)> dialoog_actie_;
  std::vector<std::string> getoonde_dialogen_;
};

// ---- file repair ----

TEST_F(ExtraTest, RepairCancelledStillRefreshesAndCtrlSkipsTheExtendedPart) {
  std::vector<bool> runs;
  // Takes the place of the real repair. It notes whether the extended part was asked for and
  // checks the state during the run: window disabled, operation marked busy, online matching off.
  w->HerstelRun = [&](bool uitgebreid) {
    runs.push_back(uitgebreid);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(BewerkingBezig);
    EXPECT_EQ(OnlineMatchStatus, kOnlineMatchUit);
    return true;
  };
  // Starts as active, so the last check can tell a restored status from one left switched off.
  OnlineMatchStatus = kOnlineMatchActief;
  f.Boom().SetModified(true);
  // The modified tree brings up the save question. Cancelling it must keep the repair from
  // running, so runs stays empty.
  vragen_.antwoorden = {Antwoord(2)};  // Annuleren
  LogOpvang log;
  w->MenuStamboomIntegriteitClick();
  EXPECT_TRUE(runs.empty());
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_TRUE(vragen_.gevraagd[0].annuleren);
  // The reference update rebuilds the window: the person is shown again.
  EXPECT_EQ(Huidige(), Familie::kPieter);

  // No unsaved changes: no question; Ctrl runs the plain repair, then saves.
  f.Boom().SetModified(false);
  // The first run has Ctrl held and passes false, the second has no key and passes true, which
  // gives {false, true}.
  toetsen_ = Qt::ControlModifier;
  w->MenuStamboomIntegriteitClick();
  toetsen_ = Qt::NoModifier;
  w->MenuStamboomIntegriteitClick();
  EXPECT_EQ(runs, (std::vector<bool>{false, true}));
  // Each finished repair says so.
  ASSERT_EQ(vragen_.gevraagd.size(), 3u);
  // Entry 0 is the save question of the cancelled attempt; entries 1 and 2 are the notices of the
  // two finished repairs.
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(vragen_.gevraagd[i].soort, VraagSoort::Informatie);
    EXPECT_EQ(vragen_.gevraagd[i].tekst,
              "Het bestandsherstel is voltooid en de stamboom is opgeslagen.");
  }
  EXPECT_TRUE(w->isEnabled());
  EXPECT_FALSE(BewerkingBezig);
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchActief);
}

TEST_F(ExtraTest, RepairWhoseReopenFailsLeavesTheNoTreeState) {
  bool gerund = false;
  // The assignment is also the return value, so a repair that did run would report success.
  w->HerstelRun = [&](bool) { return gerund = true; };
  std::string heropend;
  w->HeropenStamboom = [&](const std::string& pad) {
    heropend = pad;
    return false;
  };
  f.Boom().SetModified(true);
  // Answering no to saving leads to reopening the file from disk. The replaced HeropenStamboom
  // records the path and fails, so the repair is never reached.
  vragen_.antwoorden = {Antwoord(kModalNee)};
  w->MenuStamboomIntegriteitClick();
  EXPECT_FALSE(gerund);
  EXPECT_EQ(heropend, (f.Map() / "Smit.hrdf").string());
  EXPECT_EQ(w->OpenStamboom, nullptr);
  EXPECT_EQ(w->windowTitle(), Cp1252ToQString(TranslateTekst("Geen stamboom open")));
  // The first entry is the save question, the second the error message about the failed reopening.
  ASSERT_EQ(vragen_.gevraagd.size(), 2u);
  EXPECT_EQ(vragen_.gevraagd[1].soort, VraagSoort::Fout);
  EXPECT_TRUE(w->isEnabled());
  w->OpenStamboom = &f.Boom();  // for the tear-down
}

TEST_F(ExtraTest, AFailedRepairIsNotSavedOverTheContainer) {
  // Without unsaved changes there is no save question, so the one message expected below must be
  // the notice of the failed repair.
  f.Boom().SetModified(false);
  w->HerstelRun = [](bool) { return false; };
  // Asking for the write time of a missing file throws, so existence is tested first; the times
  // are compared below only if the file is there.
  const auto voor = fs::exists(f.Map() / "Smit.hrdf") ? fs::last_write_time(f.Map() / "Smit.hrdf")
                                                      : fs::file_time_type{};
  w->MenuStamboomIntegriteitClick();
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_NE(vragen_.gevraagd[0].tekst.find("niet opgeslagen"), std::string::npos);
  if (fs::exists(f.Map() / "Smit.hrdf")) {
    EXPECT_EQ(fs::last_write_time(f.Map() / "Smit.hrdf"), voor);
  }
  EXPECT_TRUE(w->isEnabled());
}

// ---- viewer commands ----

TEST_F(ExtraTest, ReferenceWithoutOneDoesNothingAndRecordsNothing) {
  // A copy taken before the click, to show that the command adds nothing to the history when it
  // has nowhere to go.
  const auto terug = w->HistorieTerug;
  w->ButHomeOldClick();
  EXPECT_EQ(Huidige(), Familie::kPieter);
  EXPECT_EQ(w->HistorieTerug, terug);
}

TEST_F(ExtraTest, RememberedYesConvertsPrefixesWithoutAsking) {
  // With 1 stored under this key the command goes on without a question, which the empty gevraagd
  // list confirms.
  EXPECT_TRUE(register_.WriteDword(kDialogsKey, "8", 1));
  w->MenuSTamboomTussenvoegselsConverterenClick();
  EXPECT_TRUE(vragen_.gevraagd.empty());
  EXPECT_TRUE(w->isEnabled());
}

TEST_F(ExtraTest, CheckWizardStartsWithEverythingOffAndTheAgeLimit) {
  ControleOpties gezien;
  // A value the wizard does not deliver, so the later check for 100 also proves that GetOpties was
  // called.
  gezien.leeftijdsgrens = -1;
  w->WizardGeopend = [&](TdlgWizControle& d) { d.GetOpties(gezien); };
  // A setting of 0 must appear in the wizard as the limit 100.
  Configuratie.Voorkeur.OvlLeeftijd = 0;
  w->MenuStamboomControleerClick();
  // Only "Fouten in database" is ticked, as the form has it.
  EXPECT_EQ(gezien.controles1, 0);
  EXPECT_EQ(gezien.controles2, ControleOpties::kInconsistentie);
  EXPECT_EQ(gezien.acties, 0u);
  EXPECT_EQ(gezien.leeftijdsgrens, 100);
  EXPECT_EQ(getoonde_dialogen_, (std::vector<std::string>{"dlgWizControle"}));
}

TEST_F(ExtraTest, RecentFilesDropDownEmptyAndWithAHole) {
  ZetVeldPad(Configuratie.Voorkeur.RecenteBestanden[0].Pad, "");
  w->PupBestandenlijstPopup();
  EXPECT_TRUE(M("PupBestandenlijst")->actions().isEmpty());
  // A hole at the third entry: at most the first two, and only existing ones.
  fixtures::TempDir tmp;
  const std::string boom = tmp.File("x.hrdf");
  std::ofstream(boom) << "x";
  const auto zet = [&](int i, const std::string& pad) {
    ZetVeldPad(Configuratie.Voorkeur.RecenteBestanden[i].Pad, pad);
  };
  zet(0, boom);
  zet(1, "/bestaat/niet.hrdf");
  // Entry 2 stays empty and ends the list. Entry 0 exists and is shown, entry 1 is missing on disk
  // and only logged, and entry 3 is not reached although its file exists, so one action remains.
  zet(3, boom);
  LogOpvang log;
  w->PupBestandenlijstPopup();
  ASSERT_EQ(M("PupBestandenlijst")->actions().size(), 1);
  EXPECT_EQ(M("PupBestandenlijst")->actions()[0]->text().toStdString(), boom);
  EXPECT_TRUE(log.Bevat("Menu bestandenlijst: [FOUT] /bestaat/niet.hrdf bestaat niet."));
}

// ---- report menus ----

TEST_F(ExtraTest, ReportMenusRunTheirTemplatesThroughTheMenuPath) {
  fixtures::TempDir tmp;
  const fs::path prog = tmp.Path() / "prog";
  const fs::path eigen = tmp.Path() / "eigen";
  // Makes the folders and a small template file in one go.
  const auto maak = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "sjabloon";
  };
  maak(prog / "Helmrod sjablonen" / "Helmrod rapporten" / "Persoonskaart.hsj");
  maak(prog / "Helmrod sjablonen" / "Grafische rapporten" / "Waaier.hsj");
  maak(eigen / "abc" / "een.hsj");
  maak(eigen / "pakket" / "pakket.hplg");
  maak(eigen / "pakket" / "x" / "pak.hsj");
  w->ProgrammaMap = prog.string();
  ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, eigen.string());
  // With the filter on, a privacy question would come before the report.
  Configuratie.Voorkeur.PrivacyfilterAan = 0;

  w->PupRapportPopup();
  EXPECT_EQ(Teksten(M("MenuGebruiker")), (std::vector<std::string>{"abc", "pakket"}));
  EXPECT_EQ(Teksten(M("MenuOverzichtenTekst")), (std::vector<std::string>{"Helmrod rapporten"}));
  EXPECT_EQ(Teksten(M("MenuOverzichtenGrafisch")), (std::vector<std::string>{"Waaier"}));
  // Walks down the submenus: the second folder "pakket", its folder "x", then the template. The
  // path expected next is made of those three captions, without the extension.
  QAction* pak = M("MenuGebruiker")->actions()[1]->menu()->actions()[0]->menu()->actions()[0];
  EXPECT_EQ(w->GetRapportMenuPad(pak), "pakket/x/pak");

  LogOpvang log("Rapport: ");
  // The report dialog runs the template and waits at "OK": close it then.
  const RapportSluiter sluiter;
  pak->trigger();
  // A report that runs leaves one line with this prefix, so the number of lines counts the runs
  // throughout this test.
  ASSERT_EQ(log.regels.size(), 1u);
  EXPECT_NE(log.regels[0].find("pakket/x/pak.hsj"), std::string::npos);
  // The template lies in a folder that holds a .hplg file, and its data folder is the "Lib" below
  // that folder, not one below "x".
  EXPECT_NE(log.regels[0].find("datamap " + (eigen / "pakket").string() + "/Lib"),
            std::string::npos);

  // A fixed item of a report button's popup, its caption with an
  // accelerator mark.
  QAction* kaart = A("Persoonskaart2");
  // Qt uses "&" to mark the accelerator. It must be dropped when the caption becomes part of a
  // path, or the template would not be found.
  kaart->setText("Persoons&kaart");
  EXPECT_EQ(w->GetRapportMenuPad(kaart), "Helmrod rapporten/Persoonskaart");
  kaart->trigger();
  ASSERT_EQ(log.regels.size(), 2u);
  EXPECT_NE(log.regels[1].find("Helmrod rapporten/Persoonskaart.hsj"), std::string::npos);
  // A missing one says so and runs nothing.
  A("GezinsbladZUV1")->trigger();
  // Still two lines: the missing template produced a message and no run.
  EXPECT_EQ(log.regels.size(), 2u);
  EXPECT_NE(vragen_.gevraagd.back().tekst.find("Rapport niet gevonden: "), std::string::npos);
  // The popup spells its folder "ZUV Rapporten", the folder on disk is
  // "ZUV rapporten": found all the same.
  maak(prog / "Helmrod sjablonen" / "ZUV rapporten" / "Gezinsblad (ZUV).hsj");
  A("GezinsbladZUV1")->trigger();
  ASSERT_EQ(log.regels.size(), 3u);
  EXPECT_NE(log.regels[2].find("ZUV rapporten/Gezinsblad (ZUV).hsj"), std::string::npos);

  // Ctrl+Shift opens a copy of the template as a text, and runs nothing.
  std::vector<QUrl> geopend;
  // The opener is global and the lambda refers to the local list, so it is removed again before
  // the list goes out of scope.
  SetDocumentOpener([&](const QUrl& url) {
    geopend.push_back(url);
    return true;
  });
  toetsen_ = Qt::ControlModifier | Qt::ShiftModifier;
  pak->trigger();
  toetsen_ = Qt::NoModifier;
  SetDocumentOpener(nullptr);
  EXPECT_EQ(log.regels.size(), 3u);
  ASSERT_EQ(geopend.size(), 1u);
  // The extension is .txt, so the template itself, a .hsj file, was not what was opened.
  EXPECT_TRUE(geopend[0].toLocalFile().endsWith(".txt"));
}

// A program folder whose only template is the one "Persoonskaart" runs.
void ZetPersoonskaart(TFrmPersoon& w, const fs::path& prog) {
  fs::create_directories(prog / "Helmrod sjablonen" / "Helmrod rapporten");
  std::ofstream(prog / "Helmrod sjablonen" / "Helmrod rapporten" / "Persoonskaart.hsj")
      << "sjabloon";
  w.ProgrammaMap = prog.string();
}

// With the filter on, Escape at the privacy question, or its window's close,
// stops the command that asked: no report runs, no export or split-off
// starts, no overview page is written or opened.
TEST_F(ExtraTest, EscapeAtThePrivacyQuestionStopsEveryCommandThatAsks) {
  fixtures::TempDir tmp;
  ZetPersoonskaart(*w, tmp.Path() / "prog");
  const fs::path paginas = tmp.Path() / "paginas";
  // The report folder starts out empty, so any overview page written by a command shows up in the
  // is_empty check.
  fs::create_directories(paginas);
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, paginas.string());
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  TDlgPrivacyfilter dlg(w.get());
  // The global points to a local dialog and is cleared at the end of the test, before the dialog
  // is destroyed.
  DlgPrivacyfilter = &dlg;

  // What would leave the program.
  LogOpvang log("Rapport: ");
  int geopend = 0;
  RapportIntern::OpenVoorbeeld = [&](const std::string&, int32_t) { ++geopend; };
  int export_ = 0;
  // If a command gets this far, the counter shows it, and false keeps the export from going on.
  // The split-off hook below works the same way.
  w->ToonGedcomExport = [&](TDlgExport&) {
    ++export_;
    return false;
  };
  int afgesplitst = 0;
  w->ToonLocatieDialoog = [&](TDlgRestore&) {
    ++afgesplitst;
    return false;
  };
  // Both modifier keys read as not pressed, whatever the state of the real keyboard.
  w->ShiftIngedrukt = [] { return false; };
  w->CtrlIngedrukt = [] { return false; };
  const RapportSluiter sluiter;  // a report that did run waits at "OK"

  GROEP ouders{};
  ouders.kind = kGroepVast;
  ouders.name = f.Tekst(kPoolGroepnaam, "Ouders");
  ASSERT_TRUE(f.Boom().AddGroep(ouders));
  // The group number is read from the record after AddGroep, so the group has to be added before
  // its members are set.
  f.Boom().Groepen().Vervang(ouders.groupId, {Familie::kJan, Familie::kMaria});

  struct Opdracht {
    const char* naam;
    std::function<void()> doe;
  };
  const Opdracht opdrachten[] = {
      {"Persoonskaart", [&] { A("Persoonskaart2")->trigger(); }},
      {"GEDCOM-export", [&] { w->MitExportGedcomClick(); }},
      {"afsplitsen",
       [&] {
         w->ShowGroepen(ouders.groupId, true);
         // An ASSERT inside a lambda leaves only the lambda. Here it prevents the use of a null
         // window; the test itself goes on with its checks.
         ASSERT_NE(FrmGroep, nullptr);
         FrmGroep->FillGroepen(ouders.groupId);
         FrmGroep->ButSplitstClick();
       }},
      {"overzicht personenlijst",
       [&] {
         w->MenuVensterPersonenlijstClick(nullptr);
         ASSERT_NE(FrmPersonen, nullptr);
         FrmPersonen->Frame()->MitSelectAllClick();
         FrmPersonen->Frame()->ButLijstClick();
       }},
      {"controlelijst",
       [&] {
         // Lives only for this command: the list gets a single line about Pieter and is destroyed
         // when the lambda returns.
         TfrmControle controle(nullptr, &f.Boom());
         controle.SetRegels({{Familie::kPieter, 0, 0, "Pieter\r\nGeslacht niet bekend"}});
         controle.ButInstellingClick();
       }},
  };
  // Inside this test the name hides the function Antwoord defined near the top of the file.
  struct Antwoord {
    const char* naam;
    std::function<void()> geef;
  };
  const Antwoord antwoorden[] = {
      {"Escape",
       [&] {
         // The key goes to the focused child, as from a keyboard. A key event that a child does
         // not accept is passed on to its parent, so it can still reach the dialog.
         QWidget* doel = dlg.focusWidget() != nullptr ? dlg.focusWidget() : &dlg;
         QKeyEvent druk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(doel, &druk);
         QKeyEvent los(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(doel, &los);
       }},
      {"sluiten", [&] { dlg.close(); }},
  };
  for (const Opdracht& o : opdrachten) {
    // Five commands with two answers each give ten rounds. The counters are not reset in between,
    // since each of them must stay at 0 throughout.
    for (const Antwoord& a : antwoorden) {
      SCOPED_TRACE(std::string(o.naam) + ", " + a.naam);
      bool gevraagd = false;
      // Arranged before the command starts, because o.doe() does not return while the question is
      // open.
      fixtures::InDialoog([&] {
        gevraagd = QApplication::activeModalWidget() == &dlg;
        a.geef();
      });
      o.doe();
      QApplication::processEvents();
      // Without this check a command that never asked and did nothing would pass too.
      EXPECT_TRUE(gevraagd);
      EXPECT_FALSE(dlg.isVisible());
      EXPECT_EQ(log.regels, std::vector<std::string>{});
      EXPECT_EQ(geopend, 0);
      EXPECT_EQ(export_, 0);
      EXPECT_EQ(afgesplitst, 0);
      EXPECT_TRUE(fs::is_empty(paginas));
      EXPECT_EQ(GeenPrivacycontrole, 1);
    }
  }
  // TearDown removes the group window but not the person list, so the test deletes the latter
  // itself.
  delete FrmPersonen;
  FrmPersonen = nullptr;
  // This hook refers to the local counter and must not outlive the test.
  RapportIntern::OpenVoorbeeld = nullptr;
  DlgPrivacyfilter = nullptr;
}

// Keys typed just after the command (a Return, Enter or Space meant for the
// window before) do not answer the privacy question: it is still open after
// them. A click answers at once; once the moment is over Return answers "Ja".
TEST_F(ExtraTest, KeysTypedAheadOfThePrivacyQuestionDoNotAnswerIt) {
  fixtures::TempDir tmp;
  ZetPersoonskaart(*w, tmp.Path() / "prog");
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  TDlgPrivacyfilter dlg(w.get());
  DlgPrivacyfilter = &dlg;
  // The filter switch each report runs with: 0 obeys the filter ("Ja").
  struct Rapporten : LogOpvang {
    Rapporten() : LogOpvang("Rapport: sjabloon") {}
    // Notes the switch at the moment the report logs its start, because the value may have changed
    // by the time the command returns.
    void LogTekst(const std::string& text) override {
      if (text.rfind("Rapport: sjabloon", 0) == 0) geenControle.push_back(GeenPrivacycontrole);
    }
    std::vector<int> geenControle;
  } rapporten;
  const RapportSluiter sluiter;
  struct Wachttijd {
    // The waiting time is shared by all privacy dialogs. The destructor puts it back even when an
    // assertion ends the test early.
    ~Wachttijd() { TDlgPrivacyfilter::ZetToetsWachttijd(TDlgPrivacyfilter::kToetsWachttijd); }
  } wachttijd;

  struct Geval {
    const char* naam;
    std::function<void()> antwoord;
    int geenControle;
  };
  // "Nee" lets the report run without the filter (1), while "Ja" and a late Return run it with the
  // filter (0).
  const Geval gevallen[] = {
      {"klik op Nee", [&] { QTest::mouseClick(dlg.BtnNee, Qt::LeftButton); }, 1},
      {"klik op Ja", [&] { QTest::mouseClick(dlg.BtnJa, Qt::LeftButton); }, 0},
      {"Return na het moment",
       [&] {
         // Setting the wait to zero ends the moment at once, so the test need not sleep.
         TDlgPrivacyfilter::ZetToetsWachttijd(std::chrono::milliseconds(0));
         QTest::keyClick(dlg.BtnJa, Qt::Key_Return);
       },
       0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Long enough that the keys below surely fall inside it.
    TDlgPrivacyfilter::ZetToetsWachttijd(std::chrono::hours(1));
    rapporten.geenControle.clear();
    bool openNaToetsen = false;
    fixtures::InDialoog([&] {
      ASSERT_EQ(QApplication::activeModalWidget(), &dlg);
      // At the focused button, at "Ja" (the default) and at the dialog.
      for (const Qt::Key toets : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Three keys at up to three targets give at most nine presses, each of which must leave
        // the question open. The dialog may have no focused child, hence the null check.
        for (QWidget* doel :
             {dlg.focusWidget(), static_cast<QWidget*>(dlg.BtnJa), static_cast<QWidget*>(&dlg)}) {
          if (doel != nullptr) QTest::keyClick(doel, toets);
        }
      }
      openNaToetsen = dlg.isVisible();
      // The answer is given only to an open dialog. If an early key did close it, openNaToetsen
      // stays false and the check after the command fails.
      if (openNaToetsen) g.antwoord();
      // Left open, the command would wait for ever.
      if (dlg.isVisible()) dlg.close();
    });
    A("Persoonskaart2")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(openNaToetsen);
    EXPECT_FALSE(dlg.isVisible());
    // Exactly one report ran, and with the expected switch: a second run or none would change the
    // length of the list.
    EXPECT_EQ(rapporten.geenControle, std::vector<int>{g.geenControle});
  }
  DlgPrivacyfilter = nullptr;
}

// ---- language menu ----

TEST_F(ExtraTest, LanguageMenuListsFilesAndHidesWithoutThem) {
  fixtures::TempDir sjablonen;
  ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, sjablonen.Path().string());
  // The template folder has no language folder yet, so both the menu and its separator must
  // disappear.
  w->MenuTaalClick();
  EXPECT_FALSE(A("MenuTaal")->isVisible());
  EXPECT_FALSE(A("MenuScheidingTaal")->isVisible());

  fs::create_directories(sjablonen.Path() / "Language Helmrod");
  for (const char* n : {"English.atr", "deutsch.atr"}) {
    std::ofstream(sjablonen.Path() / "Language Helmrod" / n) << "";
  }
  w->MenuTaalClick();
  EXPECT_TRUE(A("MenuTaal")->isVisible());
  EXPECT_TRUE(A("MenuScheidingTaal")->isVisible());
  // Sorted without regard to case: by plain byte value the capital "E" would come before the small
  // "d".
  EXPECT_EQ(Teksten(M("MenuTaal")), (std::vector<std::string>{"deutsch", "English"}));
}

TEST_F(ExtraTest, ARebuildBringsThePersonListAndTheReportsWindowsPrivacyCaptionUpToDate) {
  TFrmRapporten rapporten(w.get());
  FrmRapporten = &rapporten;
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  rapporten.SetPrivacyFilterCaption();
  EXPECT_EQ(rapporten.ChkPrivacyFilter->text(), "Privacyfilter tijdelijk uitzetten");
  w->MenuVensterPersonenlijstClick(nullptr);
  ASSERT_NE(FrmPersonen, nullptr);
  HtmlGrid* lijst = FrmPersonen->Frame()->GrdPersonen;
  // Gives the grid row of a person: the position among the visible persons plus one, so the first
  // person is on row 1. A person who is not visible gives -1.
  const auto rijVan = [this](uint32_t id) {
    const PersonenFilter& zichtbaar = f.Boom().Personen().Zichtbaar();
    for (size_t i = 0; i < zichtbaar.size(); ++i) {
      if (zichtbaar[i]->id == id) return static_cast<int>(i) + 1;
    }
    return -1;
  };
  ASSERT_EQ(lijst->CurrentRow(), rijVan(Familie::kPieter));
  // Only the setting is changed here. The caption and the selected row are left to the rebuild
  // that GotoPersoon causes.
  Configuratie.Voorkeur.PrivacyfilterAan = 0;
  w->GotoPersoon(Familie::kJan, true);
  EXPECT_EQ(rapporten.ChkPrivacyFilter->text(), "Privacyfilter tijdelijk aanzetten");
  EXPECT_EQ(lijst->CurrentRow(), rijVan(Familie::kJan));
  delete FrmPersonen;
  FrmPersonen = nullptr;
  FrmRapporten = nullptr;
}

TEST_F(ExtraTest, SwitchingToEnglishAndBackWithScreenshots) {
  TFrmVensters vensters;
  FrmVensters = &vensters;
  // The window is registered with a local object, so it is removed from it and the global cleared
  // before the test ends.
  vensters.AddVenster(w.get(), 0);
  fixtures::TempDir sjablonen;
  const fs::path taal = sjablonen.Path() / "Language Helmrod";
  fs::create_directories(taal);
  // A real translation is needed to see the captions change. The file name without its extension
  // becomes the menu caption and the value in the register.
  fs::copy_file(HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/english.atr",
                taal / "English.atr");
  std::ofstream(taal / "Nederlands.atr") << "";
  // The folder ends in a slash here and has none in the other language tests; both spellings must
  // work.
  ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, sjablonen.Path().string() + "/");
  w->MenuTaalClick();
  QAction* engels = nullptr;
  QAction* nederlands = nullptr;
  for (QAction* a : M("MenuTaal")->actions()) {
    if (a->text() == "English") engels = a;
    if (a->text() == "Nederlands") nederlands = a;
  }
  ASSERT_NE(engels, nullptr);
  ASSERT_NE(nederlands, nullptr);

  engels->trigger();
  QApplication::processEvents();
  EXPECT_EQ(register_.ReadString("\\Software\\Stichting Helmrod\\Helmrod", "Language"), "English");
  EXPECT_EQ(Huidige(), Familie::kPieter);
  // No Dutch caption left in the menu bar.
  std::vector<std::string> balk;
  for (QAction* a : w->menuBar()->actions()) balk.push_back(QStringToCp1252(a->text()));
  for (const char* nl : {"Bestand", "Bewerken", "Persoon", "Venster"}) {
    // Counts exact captions, so a single untranslated main menu is enough to fail.
    EXPECT_EQ(std::count(balk.begin(), balk.end(), nl), 0) << nl;
  }
  w->grab().save(Screenshots() + "/extra_taal_engels.png");

  nederlands->trigger();
  QApplication::processEvents();
  EXPECT_EQ(register_.ReadString("\\Software\\Stichting Helmrod\\Helmrod", "Language"),
            "Nederlands");
  EXPECT_EQ(QStringToCp1252(w->menuBar()->actions().front()->text()), "Bestand");
  w->grab().save(Screenshots() + "/extra_taal_nederlands.png");
  vensters.RemoveVenster(w.get());
  FrmVensters = nullptr;
}

TEST_F(ExtraTest, SwitchingWithoutATreeWritesTheChoiceOnly) {
  TFrmVensters vensters;
  FrmVensters = &vensters;
  fixtures::TempDir sjablonen;
  fs::create_directories(sjablonen.Path() / "Language Helmrod");
  std::ofstream(sjablonen.Path() / "Language Helmrod" / "Frysk.atr") << "";
  ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, sjablonen.Path().string());
  w->FreeStamboom();
  w->MenuTaalClick();
  ASSERT_EQ(M("MenuTaal")->actions().size(), 1);
  M("MenuTaal")->actions().front()->trigger();
  EXPECT_EQ(register_.ReadString("\\Software\\Stichting Helmrod\\Helmrod", "Language"), "Frysk");
  // There is no person to show again, so the choice must be stored without any attempt to rebuild
  // the window.
  EXPECT_EQ(w->HuidigePersoon, nullptr);
  FrmVensters = nullptr;
  w->OpenStamboom = &f.Boom();
}

// ---- groups tab ----

class GroepenTest : public ExtraTest {
 protected:
  // A group of forty new persons with Pieter among them.
  uint32_t VeertigLeden() {
    GROEP g{};
    g.kind = kGroepVast;
    g.name = f.Tekst(kPoolGroepnaam, "veertig");
    EXPECT_TRUE(f.Boom().AddGroep(g));
    Koppel& k = f.Boom().Groepen().Nieuw(g.groupId);
    k.Add(Familie::kPieter);
    for (uint32_t i = 0; i < 39; ++i) {
      // The numbers run from 100 to 138 and the first names from "Lid10" to "Lid48". Together with
      // Pieter that makes forty members.
      const uint32_t id = 100 + i;
      f.VoegToe(f.Persoon(id, "Lid" + std::to_string(10 + i), "Groep", 1));
      k.Add(id);
    }
    // The new persons have to be in the sorted index before the window shows them.
    f.Index().SortPersonen();
    return g.groupId;
  }
  // The rows of the group grid follow the order of the person's groups. A group the person is not
  // in gives -1.
  int RijVan(uint32_t groepId) const {
    const auto& g = w->HuidigePersoon->groepen;
    for (size_t i = 0; i < g.size(); ++i) {
      if (g[i].groupId == groepId) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(GroepenTest, APersonInNoGroup) {
  w->GotoPersoon(Familie::kTom, true);
  EXPECT_EQ(w->GrdGroep->RowCount(), 1);  // one empty row
  EXPECT_TRUE(w->HuidigePersoon->groepen.empty());
  EXPECT_EQ(w->GrdGroepPersonen->RowCount(), 1);
  EXPECT_EQ(w->dckGroepPersonen->windowTitle(), "Personen");
  // Every group is offered, equal names in the order of the table; nothing
  // to refresh.
  w->PupGroepPopup();
  EXPECT_EQ(Teksten(M("MitToevoegenGroepBestaand")), (std::vector<std::string>{"A", "a", "b"}));
  EXPECT_FALSE(A("MitGroepVerversen")->isEnabled());
  // Called directly, past the disabled menu item, it must still do nothing and open no group
  // window.
  w->MitGroepVerversenClick();  // inert
  EXPECT_EQ(FrmGroep, nullptr);
}

TEST_F(GroepenTest, MembersAndTheirCellTexts) {
  // Pieter is in "A" and "b"; the first row's group shows its members.
  ASSERT_EQ(w->HuidigePersoon->groepen.size(), 2u);
  w->GrdGroep->SetCurrentRow(RijVan(Familie::kGroepGroteA));
  // The handler is called by hand, so the test does not depend on whether setting the row already
  // reported a change.
  w->GrdGroepSelectionChanged();
  EXPECT_EQ(GetoondeGroep, Familie::kGroepGroteA);
  EXPECT_EQ(w->HuidigePersoon->groepPersonen, std::vector<uint32_t>{Familie::kPieter});
  EXPECT_EQ(w->dckGroepPersonen->windowTitle(), "Personen (1)");
  const std::string cel = w->GrdGroepPersonenGetDisplText(0, 0);
  EXPECT_NE(cel.find("Smit"), std::string::npos);
  // The closing tag is seven characters long, so it must be the very last thing in the cell.
  EXPECT_EQ(cel.rfind("</FONT>"), cel.size() - 7);
  // With one member only the cell at (0, 0) has text; one step further in either direction gives
  // an empty string.
  EXPECT_EQ(w->GrdGroepPersonenGetDisplText(1, 0), "");
  EXPECT_EQ(w->GrdGroepPersonenGetDisplText(0, 1), "");
  // A double click on row 0 goes to the first member.
  w->GotoPersoon(Familie::kTom, true);
  // Tom is in no group, so the member list is filled by hand to have someone to jump to.
  w->FillGroepPersonen(Familie::kGroepGroteA);
  w->GrdGroepPersonen->SetCurrentRow(0);
  w->GrdGroepPersonenDblClick();
  EXPECT_EQ(Huidige(), Familie::kPieter);
}

TEST_F(GroepenTest, WalkingFortyMembersWithDownKeepsTheGroup) {
  const uint32_t groep = VeertigLeden();
  w->GotoPersoon(Familie::kPieter, true);
  w->GrdGroep->SetCurrentRow(RijVan(groep));
  w->GrdGroepSelectionChanged();
  const std::vector<uint32_t> leden = w->HuidigePersoon->groepPersonen;
  ASSERT_EQ(leden.size(), 40u);
  // Set so that the loop can also check that walking through the members leaves this setting as it
  // was.
  Configuratie.Voorkeur.AutomatischTabbladen = 1;
  for (size_t i = 0; i < leden.size(); ++i) {
    w->GrdGroepPersonen->SetCurrentRow(static_cast<int>(i));
    w->GrdGroepPersonenKeyUp(Qt::Key_Down);
    // Stops at the first wrong step. Each step shows another person and rebuilds the lists, so if
    // the group were lost, the next row would belong to a different member list.
    ASSERT_EQ(Huidige(), leden[i]) << i;
    EXPECT_EQ(GetoondeGroep, groep) << i;
    EXPECT_EQ(w->GrdGroep->CurrentRow(), RijVan(groep)) << i;
    EXPECT_EQ(w->HuidigePersoon->groepPersonen, leden) << i;
    EXPECT_EQ(Configuratie.Voorkeur.AutomatischTabbladen, 1);
  }
  // Other keys do nothing.
  w->GrdGroepPersonen->SetCurrentRow(0);
  w->GrdGroepPersonenKeyUp(Qt::Key_A);
  // The current row is now 0, but the person is still the last one reached with Down.
  EXPECT_EQ(Huidige(), leden.back());
}

TEST_F(GroepenTest, AShownGroupTheNextPersonLacksFallsBackToTheFirst) {
  const uint32_t groep = VeertigLeden();
  w->GotoPersoon(Familie::kPieter, true);
  w->GrdGroep->SetCurrentRow(RijVan(groep));
  w->GrdGroepSelectionChanged();
  w->GotoPersoon(101, true);  // a member of "veertig" only
  EXPECT_EQ(GetoondeGroep, groep);
  w->GotoPersoon(Familie::kPieter, true);
  w->GotoPersoon(Familie::kEls, true);  // in no group
  // With no group to show the memory is cleared, so returning to Pieter selects the first of his
  // groups and not "veertig".
  EXPECT_EQ(GetoondeGroep, 0u);
  w->GotoPersoon(Familie::kPieter, true);
  EXPECT_EQ(w->GrdGroep->CurrentRow(), 0);
  EXPECT_EQ(GetoondeGroep, w->HuidigePersoon->groepen.front().groupId);
}

TEST_F(GroepenTest, APersonInEveryGroupFindsTheExistingGroupMenuDisabled) {
  // Pieter is already in "A" and "b"; adding him to "a" leaves no group to offer.
  f.Boom().Groepen().Nieuw(Familie::kGroepKleineA).Add(Familie::kPieter);
  w->RefreshPersoon(true, true);
  w->MenuPersoonClick();
  EXPECT_FALSE(A("MitSelectieAanBestaandeGroep")->isEnabled());
  EXPECT_TRUE(M("MitSelectieAanBestaandeGroep")->actions().isEmpty());
  w->GotoPersoon(Familie::kTom, true);
  w->MenuPersoonClick();
  EXPECT_TRUE(A("MitSelectieAanBestaandeGroep")->isEnabled());
  EXPECT_EQ(Teksten(M("MitSelectieAanBestaandeGroep")), (std::vector<std::string>{"A", "a", "b"}));
}

TEST_F(GroepenTest, AddingToAnExistingGroupSelectsItWithoutShowingTheWindow) {
  w->GotoPersoon(Familie::kTom, true);
  w->PupGroepPopup();
  QAction* kleineA = nullptr;
  for (QAction* a : M("MitToevoegenGroepBestaand")->actions()) {
    if (a->text() == "a") kleineA = a;
  }
  ASSERT_NE(kleineA, nullptr);
  dialoog_resultaat_ = QDialog::Rejected;
  kleineA->trigger();
  // After a rejected dialog neither a window nor a condition of the group may exist.
  EXPECT_EQ(FrmGroep, nullptr);  // cancelled: nothing
  std::vector<Conditie> condities;
  f.Boom().GetCondities(Familie::kGroepKleineA, condities);
  EXPECT_TRUE(condities.empty());

  dialoog_resultaat_ = QDialog::Accepted;
  kleineA->trigger();
  ASSERT_NE(FrmGroep, nullptr);
  EXPECT_EQ(FrmGroep->GekozenGroep(), Familie::kGroepKleineA);
  EXPECT_FALSE(FrmGroep->isVisible());
  f.Boom().GetCondities(Familie::kGroepKleineA, condities);
  // Adding a person is stored as a condition of the group that refers to that person, here exactly
  // one for Tom.
  ASSERT_EQ(condities.size(), 1u);
  EXPECT_EQ(condities[0].referencePersonId, Familie::kTom);
  EXPECT_EQ(getoonde_dialogen_.back(), "DlgGroepSelectie");

  // A double click on a group shows the same window on that group.
  w->GotoPersoon(Familie::kPieter, true);
  // Kept to show that the double click reuses the hidden window instead of making a second one.
  TFrmGroep* venster = FrmGroep;
  w->GrdGroep->SetCurrentRow(0);
  w->GrdGroepDblClick();
  EXPECT_EQ(FrmGroep, venster);
  EXPECT_TRUE(FrmGroep->isVisible());
  EXPECT_EQ(FrmGroep->GekozenGroep(), w->HuidigePersoon->groepen[0].groupId);
}

TEST_F(GroepenTest, ANewGroupFromTheDialog) {
  dialoog_resultaat_ = QDialog::Accepted;
  dialoog_actie_ = [](QDialog& d) {
    // The cast relies on this command showing no other dialog than the group selection.
    auto& g = static_cast<TDlgGroepSelectie&>(d);
    // The dialog is never shown here, so isVisible would be false; isVisibleTo tells whether the
    // field would appear along with it.
    EXPECT_TRUE(g.EdtGroepnaam->isVisibleTo(&g));
    EXPECT_FALSE(g.EdtGroepnaam->text().isEmpty());  // the person's summary
    g.EdtGroepnaam->setText("nieuw");
    g.accept();
  };
  w->MitSelectieAanNieuweGroepClick();
  ASSERT_NE(FrmGroep, nullptr);
  const uint32_t nieuw = FrmGroep->GekozenGroep();
  // The new group gets a number of its own, above that of the existing group "a".
  EXPECT_GT(nieuw, Familie::kGroepKleineA);
  EXPECT_EQ(f.Boom().GetGroep(nieuw).kind, kGroepVast);
}

// ---- Extra menu, toolbars, summaries ----

TEST_F(ExtraTest, ToolbarMenusHideAndCheck) {
  // The check marks are brought up to date when the menu opens, so the handler is called again
  // before each reading.
  w->PupTBPopup();
  EXPECT_TRUE(A("MitTBGanaar")->isChecked());
  A("MitTBGanaar")->trigger();  // hides "Ga naar"
  EXPECT_FALSE(w->TBGoto->isVisible());
  w->PupTBPopup();
  EXPECT_FALSE(A("MitTBGanaar")->isChecked());
  // The main menu has its own set of items for the same toolbars and must show the change made
  // through the other menu.
  w->Knoppenbalk1Click();
  EXPECT_FALSE(A("MitTBGanaar2")->isChecked());
  EXPECT_TRUE(A("MitTBZoek2")->isChecked() == w->TBZoek->isVisible());
  A("MitTBGanaar2")->trigger();  // and back through the main menu
  EXPECT_TRUE(w->TBGoto->isVisible());
}

TEST_F(ExtraTest, CompletionSwitchFlipsTheSettingAndCaption) {
  ASSERT_FALSE(Configuratie.Voorkeur.GeenAutoAanvullen());
  A("mitAutoComplete")->trigger();
  EXPECT_TRUE(Configuratie.Voorkeur.GeenAutoAanvullen());
  // The caption names what the next click will do: completion is now off, so it offers to switch
  // it on.
  EXPECT_EQ(A("mitAutoComplete")->text(), "Automatisch aanvullen aanzetten");
  A("mitAutoComplete")->trigger();
  EXPECT_FALSE(Configuratie.Voorkeur.GeenAutoAanvullen());
  EXPECT_EQ(A("mitAutoComplete")->text(), "Automatisch aanvullen uitzetten");
}

// The switch is a setting: with no group that depends on it the tree has
// nothing to save; a group whose rule does is marked, and that is a change.
TEST_F(ExtraTest, PrivacySwitchChangesTheTreeOnlyThroughDependentGroups) {
  f.Boom().SetModified(false);
  const uint8_t was = Configuratie.Voorkeur.PrivacyfilterAan;
  A("MitPrivacyFilter")->trigger();
  EXPECT_NE(Configuratie.Voorkeur.PrivacyfilterAan, was);
  EXPECT_FALSE(f.Boom().IsModified());
  // The second switch restores the setting, so the dependent group below starts from the original
  // value.
  A("MitPrivacyFilter")->trigger();
  EXPECT_EQ(Configuratie.Voorkeur.PrivacyfilterAan, was);
  EXPECT_FALSE(f.Boom().IsModified());

  Conditie regel{};
  regel.groupId = Familie::kGroepKleineA;
  regel.kind = 1;
  regel.criterium.veld = Conditie::kHerevaluerBijLaden;
  ASSERT_TRUE(f.Boom().AddConditie(regel));
  // Cleared once more after the rule was added, so only the switch itself can mark the tree as
  // changed.
  f.Boom().SetModified(false);
  A("MitPrivacyFilter")->trigger();
  EXPECT_TRUE(f.Boom().IsModified());
  EXPECT_TRUE(f.Boom().GetGroep(Familie::kGroepKleineA).MoetHerevalueren());
}

// No browser: the command says where to go instead of doing nothing.
TEST_F(ExtraTest, OnlineSupportWithoutABrowserGivesTheAddress) {
  std::vector<QUrl> geopend;
  SetDocumentOpener([&](const QUrl& url) {
    geopend.push_back(url);
    // Returning false reports that the page could not be opened, which must lead to a message
    // holding the address.
    return false;
  });
  A("MenuHelpOnlineSupport")->trigger();
  SetDocumentOpener(nullptr);
  ASSERT_EQ(geopend.size(), 1u);
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].soort, VraagSoort::Informatie);
  EXPECT_NE(vragen_.gevraagd[0].tekst.find("https://www.helmrod.nl/forum/"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so the message must begin
  // with this sentence.
  EXPECT_EQ(vragen_.gevraagd[0].tekst.rfind("Er kon geen webbrowser gestart worden.", 0), 0u);
}

TEST_F(ExtraTest, TwoSummaryWindows) {
  FrmInfo = new TFrmInfo();
  A("ActVensterSamenvatting")->trigger();
  A("ActVensterSamenvatting")->trigger();
  int vast = 0;
  for (QWidget* tw : QApplication::topLevelWidgets()) {
    auto* info = qobject_cast<TFrmInfo*>(tw);
    // The shared FrmInfo exists too, but only visible windows whose Vast() is true are counted.
    if (info != nullptr && info->Vast() && info->isVisible()) {
      ++vast;
      // Deletion is put off, so the current handler and the loop are done with the window before
      // it goes.
      tw->deleteLater();
    }
  }
  EXPECT_EQ(vast, 2);
  delete FrmInfo;
  FrmInfo = nullptr;
  QApplication::processEvents();
}

// ---- the three-button question ----

TEST(DrieKnoppenVraag, ButtonsAnswerAndFitAtLargeFont) {
  struct Geval {
    const char* knop;
    int resultaat;
  };
  // A click ends the dialog, so each button gets a new one.
  for (const Geval g : {Geval{"butYes", 1}, Geval{"butNo", kModalNee}, Geval{"butCancel", 2}}) {
    // The larger font applies while this object lives, so it is made before the dialog.
    Lettergrootte groot(1.5);
    TdlgQuestion d;
    d.soort = 0;
    d.annuleren = true;
    d.memContent->setPlainText("Wijzigingen opslaan?");
    d.show();
    QApplication::processEvents();
    for (QPushButton* b : {d.butYes, d.butNo, d.butCancel}) {
      EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
      // A button narrower than its size hint would cut off its caption.
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    EXPECT_EQ(d.butCancel->text(), "Annuleren");
    // The three dialogs look the same, so one picture, taken before the click closes the window,
    // is enough.
    if (g.resultaat == 1) d.grab().save(Screenshots() + "/extra_vraag_drie_knoppen_150.png");
    d.findChild<QPushButton*>(g.knop)->click();
    EXPECT_EQ(d.result(), g.resultaat) << g.knop;
  }
  // Without the third button it stays hidden and "Nee" answers 2.
  TdlgQuestion d;
  d.soort = 0;
  d.show();
  QApplication::processEvents();
  EXPECT_FALSE(d.butCancel->isVisible());
  d.butNo->click();
  EXPECT_EQ(d.result(), 2);
}

// ---- what's new ----

TEST(NieuweVersie, ShippedPagesAndANoticeWhenUnreadable) {
  for (bool beta : {false, true}) {
    TDlgNieuweVersie d;
    d.DataMap = HELMROD_SOURCE_DIR "/data";
    d.Beta = beta;
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.Browser->HuidigBestand(), TDlgNieuweVersie::PaginaVoor(d.DataMap, beta));
    EXPECT_TRUE(fs::exists(d.Browser->HuidigBestand()));
    // The version of the information window, not another number.
    EXPECT_EQ(QStringToCp1252(d.windowTitle()), "Informatie over " + ProgrammaVersieTekst());
    // Only the page of the regular release is kept as a picture.
    if (!beta) d.grab().save(Screenshots() + "/extra_nieuwe_versie.png");
  }
  TDlgNieuweVersie d;
  d.DataMap = "/bestaat/niet";
  d.show();
  QApplication::processEvents();
  // With no page to show the browser has no current file, and the button still lets the user close
  // the dialog.
  EXPECT_EQ(d.Browser->HuidigBestand(), "");
  EXPECT_EQ(d.ButOK->text(), "Sluit");
}

TEST(NieuweVersie, TheDialogAtLargeFont) {
  Lettergrootte groot(1.5);
  TDlgNieuweVersie d;
  d.DataMap = HELMROD_SOURCE_DIR "/data";
  d.Beta = false;
  d.show();
  QApplication::processEvents();
  EXPECT_GE(d.ButOK->width(), d.ButOK->sizeHint().width());
  d.grab().save(Screenshots() + "/extra_nieuwe_versie_150.png");
}

TEST(NieuweVersie, ShownAtTheFirstStartAndNotAtTheSecond) {
  Configuratie = CONFIGURATIE_REC{};
  std::error_code ec;
  // The variant with an error code does not throw, so a configuration file that is already absent
  // causes no failure.
  fs::remove(ConfiguratieBestandsnaam(), ec);  // a first start
  GeheugenRegister reg;
  SetRegister(&reg);
  NepVraagHandler vragen;
  SetUserInterface(&vragen);
  std::vector<std::string> getoond;
  for (int start = 0; start < 2; ++start) {
    TFrmPersoon w;
    // Ctrl counts as held during startup, so no tree is opened and the dialog is all that remains
    // to observe.
    w.CtrlIngedrukt = [] { return true; };  // no tree
    w.ToonModaal = [&](QDialog& d) {
      getoond.push_back(d.objectName().toStdString());
      // The dialog is shown only for the picture and not executed, so startup goes on right away.
      d.show();
      QApplication::processEvents();
      d.grab().save(Screenshots() + "/extra_nieuwe_versie_start.png");
      return 0;
    };
    w.Startup("");
    EXPECT_TRUE(Configuratie.Voorkeur.NieuweVersieGetoond());
    // One after the first start and still one after the second: the remembered setting keeps the
    // dialog from coming back.
    EXPECT_EQ(getoond.size(), 1u) << "start " << start;
    ResetConfigFile();  // the next start reads what this one remembered
    // Set again so that the next round begins in the startup state, as a new run of the program
    // does.
    OpstartBezig = true;
  }
  EXPECT_EQ(getoond, std::vector<std::string>{"DlgNieuweVersie"});
  SetUserInterface(nullptr);
  SetRegister(nullptr);
  Configuratie = CONFIGURATIE_REC{};
}

}  // namespace
