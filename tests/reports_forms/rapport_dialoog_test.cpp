// The report dialog with its thread, offscreen: the run starts when the
// dialog shows, stops on "Annuleer" and on the close box, and its result
// opens in the preview, through the safe opener, or after the save dialog.
// The file and privacy tags get their effects through the engine's hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/vraag.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/rapport_familie.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "platform/cp1252.h"
#include "reports/engine/sjab.h"
#include "reports/forms/frm_preview.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_menu.h"
#include "reports/rapport_uitvoer.h"
#include "settings/configuratie.h"
#include "ui/open_document.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

// Runs the event loop until klaar holds; a guard, not a timing.
template <typename F>
bool Wacht(F klaar) {
  // Each round sleeps 1 ms, so the limit is at least some 20 seconds. The events have to be
  // processed here, since the dialog cannot show what the report's thread sends it otherwise. The
  // last call of klaar decides the result, also when the limit is reached.
  for (int i = 0; i < 20000 && !klaar(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return klaar();
}

// A file that cannot be opened gives an empty text, which the comparison in the test then reports.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dialog runs a real engine on a small template that the test writes itself. A tag such as
// _NAME gets its effect from a handler that is set before the run, and the handler runs on the
// report's thread.
class RapportDialoogTest : public ::testing::Test {
 protected:
  RapportDialoogTest() : bewaard_(Configuratie) {
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.File("Rapportuitvoer"));
    // With the details on the log is visible from the start. The setting is global and the dialog
    // changes it, so it is set for each test.
    Configuratie.Voorkeur.SetRapportDetails(true);
    SetUserInterface(&vragen_);
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toString().toStdString());
      return true;
    });
    sjabloon_ = map_.File("proef.hsj");
  }
  // The previews outlive the dialog that opened them. They are gathered as QPointers first, so one
  // that disappears along with another becomes null, and deleting null does nothing.
  ~RapportDialoogTest() override {
    std::vector<QPointer<TFrmPreview>> previews;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* p = qobject_cast<TFrmPreview*>(w)) previews.emplace_back(p);
    }
    for (auto& p : previews) delete p.data();
    // The lambdas that tests put here refer to their local variables, so none may stay behind.
    TRapport::KiesBewaarNaam = nullptr;
    SetDocumentOpener(nullptr);
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }

  // A dialog ready for the template text; voorbereiding gives tags effects.
  std::unique_ptr<TRapport> Dialoog(const std::string& tekst,
                                    std::function<void(Sjab&)> voorbereiding = {},
                                    bool geenOpenen = false) {
    // The temporary stream is closed at the end of this statement, so the template is complete on
    // disk before Voorbereid gets its path. Each dialog overwrites the same file.
    std::ofstream(sjabloon_, std::ios::binary) << tekst;
    auto dlg = std::make_unique<TRapport>(nullptr, 15, "", nullptr);
    EXPECT_TRUE(dlg->Voorbereid(PERSOON_REC{}, false, geenOpenen, sjabloon_));
    // Showing the dialog starts the run, so the handlers must be in place before a test calls
    // show.
    dlg->Thread()->ZetVoorbereiding(std::move(voorbereiding));
    return dlg;
  }

  // _NAME writes the page naam into the run's folder and names it the result.
  static std::function<void(Sjab&)> Schrijft(const std::string& naam, const std::string& inhoud) {
    // Both texts are captured by value, because the handler runs later, when the arguments of this
    // call no longer exist.
    return [naam, inhoud](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [naam, inhoud](Sjab& sj, TagAanroep&) {
        // The name is put directly behind output_folder, which therefore has to end in a
        // separator.
        sj.gebruiker().SchrijfBestand(sj.output_folder + naam, inhoud);
        sj.resultaten().uitvoer_naam = naam;
        return -1;
      });
    };
  }

  // Visible previews only, unlike the destructor, which also removes hidden ones.
  static std::vector<TFrmPreview*> Previews() {
    std::vector<TFrmPreview*> lijst;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* p = qobject_cast<TFrmPreview*>(w); p != nullptr && p->isVisible())
        lijst.push_back(p);
    }
    return lijst;
  }

  static QString Knop(const TRapport& d) { return d.Afbreken->text(); }

  CONFIGURATIE_REC bewaard_;
  fixtures::TempDir map_;
  QtDispatcher dispatcher_;
  NepVraagHandler vragen_;
  std::vector<std::string> geopend_;
  std::string sjabloon_;
};

TEST_F(RapportDialoogTest, ShowingStartsTheRunAndAnHtmResultOpensInThePreview) {
  auto dlg = Dialoog("Begin _NAME", Schrijft("rapport.htm", "<p>Rapport</p>"));
  EXPECT_EQ(Knop(*dlg), "Start");
  dlg->show();
  // The dialog closes by itself after a good run. One with errors would stay at "OK", and this
  // wait would then fail.
  ASSERT_TRUE(Wacht([&] { return !dlg->isVisible(); }));
  EXPECT_EQ(dlg->Resultaten().status, kRapportKlaar);
  const auto previews = Previews();
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0]->vensterSoort, 15);
  EXPECT_EQ(previews[0]->Bestand(), "rapport.htm");
  EXPECT_TRUE(previews[0]->WisMap());
  EXPECT_EQ(fs::path(previews[0]->Map()).parent_path(), map_.Path() / "Rapportuitvoer");
  // The text of the template outside its tags comes in the log.
  EXPECT_TRUE(dlg->Log->toPlainText().startsWith("Begin"));
  EXPECT_TRUE(vragen_.gevraagd.empty());
}

// The first round presses "Annuleer", which leaves the dialog open at "OK" with the log. The
// second closes the window. Both must have ended the thread by the time the call returns, so the
// checks follow without a wait.
TEST_F(RapportDialoogTest, AnnuleerWaitsForTheRunAndTheCloseBoxStopsItFirst) {
  for (const bool sluitKnop : {false, true}) {
    // Written on the report's thread and read on this one, hence atomic. It is declared before
    // dlg, so the dialog and its thread are gone before it is.
    std::atomic<bool> binnen{false};
    std::unique_ptr<TRapport> dlg;
    dlg = Dialoog("a _NAME b _NAME c", [&](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [&](Sjab& sj, TagAanroep&) {
        // From here the handler holds the run until afbreken is set, so the run is certainly under
        // way when the test stops it.
        binnen = true;
        while (!sj.resultaten().afbreken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return -1;
      });
    });
    dlg->show();
    ASSERT_TRUE(Wacht([&] { return binnen.load(); }));
    EXPECT_EQ(Knop(*dlg), "Annuleer");
    if (sluitKnop) {
      dlg->close();
      EXPECT_TRUE(dlg->Thread()->Finished());
      EXPECT_FALSE(dlg->isVisible());
    } else {
      dlg->Afbreken->click();
      EXPECT_TRUE(dlg->Thread()->Finished());
      EXPECT_EQ(Knop(*dlg), "OK");
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_TRUE(dlg->Log->toPlainText().trimmed().endsWith("Export afgebroken"))
          << dlg->Log->toPlainText().toStdString();
    }
    EXPECT_EQ(dlg->Resultaten().status, kRapportAfgebroken);
    EXPECT_TRUE(Previews().empty());
  }
}

// A template that writes to its log without end: the log reaches the dialog
// a piece at a time and stops at its cap, the dialog keeps answering, and a
// press of "Annuleer" queued behind the flood stops the run.
TEST_F(RapportDialoogTest, ATemplateThatFloodsItsLogStaysStoppable) {
  auto dlg = Dialoog("_LOOPBEGI\nEen regel van het log die steeds weer komt\n_LOOPEND\n");
  dlg->show();
  QTextDocument* doc = dlg->Log->document();
  const auto vol = [&] {
    // The message ends in a line break, which leaves an empty last block, so the message stands in
    // the one before it.
    return doc->lastBlock().previous().text().startsWith(QStringLiteral("Het log is te lang"));
  };
  ASSERT_TRUE(Wacht(vol)) << doc->characterCount();
  EXPECT_EQ(Knop(*dlg), "Annuleer");
  // Nothing more comes while the run goes on.
  const int tekens = doc->characterCount();
  // Fifty rounds give text that is still waiting the chance to arrive. The count must stay the
  // same after them.
  for (int i = 0; i < 50; ++i) QApplication::processEvents();
  EXPECT_EQ(doc->characterCount(), tekens);
  // The 200 leaves room for the closing message on top of the cap.
  EXPECT_LE(static_cast<size_t>(tekens), SjabExp::kLogMaximum + 200);

  QMetaObject::invokeMethod(dlg->Afbreken, &QPushButton::click, Qt::QueuedConnection);
  ASSERT_TRUE(Wacht([&] { return Knop(*dlg) == "OK"; }));
  EXPECT_EQ(dlg->Resultaten().status, kRapportAfgebroken);
  const QString log = dlg->Log->toPlainText();
  EXPECT_TRUE(log.trimmed().endsWith("Export afgebroken"));
  const QStringList regels = log.split(QLatin1Char('\n'));
  // The line count that was left out stands before the line of the stop.
  const auto weggelaten = std::find_if(regels.begin(), regels.end(), [](const QString& r) {
    return r.endsWith(QStringLiteral(" regels van het log zijn weggelaten"));
  });
  ASSERT_NE(weggelaten, regels.end());
  // The line starts with the number of lines left out, so its first word must be a number above 0.
  // Text that is no number gives 0 and fails.
  EXPECT_GT(weggelaten->section(QLatin1Char(' '), 0, 0).toLongLong(), 0);
  // The log keeps its beginning and drops what comes after the cap.
  EXPECT_EQ(regels.front(), QStringLiteral("Een regel van het log die steeds weer komt"));
  const QString schermen = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(schermen));
  EXPECT_TRUE(dlg->grab().save(schermen + "/rapport_dialoog_vol.png"));
}

// A page that grows in memory without end stops at the run's bound, and
// the dialog says why.
TEST_F(RapportDialoogTest, ARunStopsWhenItsOutputPassesItsBound) {
  auto dlg = Dialoog(
      "_FILENAME(\"a.txt\")_WRITBEGI\n_LOOPBEGI\nnog een regel van de pagina\n_LOOPEND\n"
      "_WRITEND\n");
  // 1024 * 1024 bytes is the "1 MB" that the message names. The bound is set before show, since
  // the run starts there.
  dlg->Resultaten().max_geheugen = 1024 * 1024;
  dlg->show();
  ASSERT_TRUE(Wacht([&] { return Knop(*dlg) == "OK"; }));
  EXPECT_EQ(dlg->Resultaten().status, kRapportAfgebroken);
  EXPECT_TRUE(dlg->Log->toPlainText().contains(
      QStringLiteral("Het sjabloon is gestopt na 1 MB uitvoer in het geheugen")))
      << dlg->Log->toPlainText().toStdString();
  EXPECT_TRUE(Previews().empty());
}

TEST_F(RapportDialoogTest, AMemoryResultAsksForAFileName) {
  // The result is left as text in memory with a type and without a file name, and that is what
  // makes the dialog ask where to save it.
  const auto inGeheugen = [](Sjab& s) {
    s.ZetTagHandler(Tag("_NAME"), [](Sjab& sj, TagAanroep&) {
      sj.resultaten().resultaat_tekst = "{\\rtf1 x}";
      sj.resultaten().uitvoer_type = "RTF";
      return -1;
    });
  };
  // Cancelled: the dialog stays with "OK".
  {
    std::vector<std::string> voorstel;
    // The hook takes the place of the save dialog. It keeps the proposed name and checks that the
    // first filter belongs to the type "RTF".
    TRapport::KiesBewaarNaam = [&](QWidget*, const std::string& v,
                                   const std::vector<BewaarFilter>& filters, int&) {
      voorstel.push_back(v);
      EXPECT_EQ(filters.front().extensie, "rtf");
      return std::string();
    };
    auto dlg = Dialoog("_NAME", inGeheugen);
    dlg->show();
    ASSERT_TRUE(Wacht([&] { return Knop(*dlg) == "OK"; }));
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(voorstel.size(), 1u);
    EXPECT_EQ(fs::path(voorstel[0]).filename(), "HelmrodTmp");
    EXPECT_TRUE(geopend_.empty());
  }
  // A name without extension gets the chosen filter's; the file opens.
  {
    // The name has no extension and the hook picks filter 0, the rtf one, so the file becomes
    // "mijn rapport.rtf". The text on disk must equal the one in memory.
    const std::string naam = map_.File("mijn rapport");
    TRapport::KiesBewaarNaam = [&](QWidget*, const std::string&, const std::vector<BewaarFilter>&,
                                   int& gekozen) {
      gekozen = 0;
      return naam;
    };
    auto dlg = Dialoog("_NAME", inGeheugen);
    dlg->show();
    ASSERT_TRUE(Wacht([&] { return !dlg->isVisible(); }));
    EXPECT_EQ(Lees(naam + ".rtf"), "{\\rtf1 x}");
    ASSERT_EQ(geopend_.size(), 1u);
    EXPECT_NE(geopend_[0].find("mijn rapport.rtf"), std::string::npos) << geopend_[0];
  }
  // A file that cannot be written is reported and the dialog stays at "OK".
  {
    geopend_.clear();
    // The folder "geen-map" was not made, so opening the file for writing fails.
    TRapport::KiesBewaarNaam = [&](QWidget*, const std::string&, const std::vector<BewaarFilter>&,
                                   int&) { return map_.File("geen-map/x.rtf"); };
    auto dlg = Dialoog("_NAME", inGeheugen);
    dlg->show();
    ASSERT_TRUE(Wacht([&] { return Knop(*dlg) == "OK"; }));
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(vragen_.gevraagd.size(), 1u);
    EXPECT_NE(vragen_.gevraagd[0].tekst.find("geen-map/x.rtf"), std::string::npos);
    EXPECT_TRUE(geopend_.empty());
  }
}

// An rtf file goes to the document opener. A script and a desktop file are refused, although the
// run itself went well.
TEST_F(RapportDialoogTest, ResultsOtherThanHtmlOpenOnlyAsSafeDocuments) {
  const struct {
    const char* naam;
    bool geopend;
  } kGevallen[] = {{"rapport.rtf", true}, {"run.sh", false}, {"x.desktop", false}};
  for (const auto& g : kGevallen) {
    // Both lists belong to the fixture, so they are emptied to let each case count its own.
    geopend_.clear();
    vragen_.gevraagd.clear();
    auto dlg = Dialoog("_NAME", Schrijft(g.naam, "inhoud"));
    dlg->show();
    // Waits for either end, because an opened result closes the dialog while a refused one leaves
    // it at "OK".
    ASSERT_TRUE(Wacht([&] { return !dlg->isVisible() || Knop(*dlg) == "OK"; })) << g.naam;
    EXPECT_EQ(geopend_.size(), g.geopend ? 1u : 0u) << g.naam;
    EXPECT_TRUE(Previews().empty()) << g.naam;
    if (!g.geopend) {
      // Refused with the file and its folder named; the dialog stays.
      ASSERT_EQ(vragen_.gevraagd.size(), 1u) << g.naam;
      // The full path is expected: uitvoer_map with its separator at the end, followed by the
      // name.
      EXPECT_NE(
          vragen_.gevraagd[0].tekst.find(fs::path(dlg->Resultaten().uitvoer_map).string() + g.naam),
          std::string::npos)
          << vragen_.gevraagd[0].tekst;
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_EQ(Knop(*dlg), "OK");
    }
  }
}

TEST_F(RapportDialoogTest, WithTheNoOpenFlagTheResultOpensOnOk) {
  auto dlg = Dialoog("_NAME", Schrijft("rapport.html", "<p>x</p>"), true);
  dlg->show();
  ASSERT_TRUE(Wacht([&] { return Knop(*dlg) == "OK"; }));
  EXPECT_TRUE(Previews().empty());
  // "OK" closes the dialog and opens the result that was held back until then.
  dlg->Afbreken->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(Previews().size(), 1u);
}

TEST_F(RapportDialoogTest, APersonThatMayNotBePublishedStaysSoAfterALaterError) {
  auto dlg = Dialoog("_NAME na", [](Sjab& s) {
    s.ZetTagHandler(Tag("_NAME"), [](Sjab& sj, TagAanroep& a) {
      // The mark is set first and two errors follow. The status must remain the one for a withheld
      // person and not become kRapportFouten, and the user gets a single message.
      sj.MarkeerNietPubliceerbaar();
      sj.Error("Huidige persoon niet geldig ivm privacy", 2, a.in);
      sj.Error("Fout in parameters", 2, a.in);
      return -1;
    });
  });
  dlg->show();
  ASSERT_TRUE(Wacht([&] { return !dlg->isVisible(); }));
  EXPECT_EQ(dlg->Resultaten().status, kRapportNietPubliceerbaar);
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, "Huidige persoon mag niet gepubliceerd worden");
}

// A shipped report from the report command, with "Ja" and "Nee" at the
// privacy question, for Tom (born 1952), whom the filter withholds: with
// "Ja" the user is told and no page opens; with "Nee" the report opens.
TEST_F(RapportDialoogTest, YesAtThePrivacyQuestionForAPersonThatMayNotBePublishedSaysSo) {
  fixtures::RapportFamilie fam;
  // The preferences of a new installation, with the filter on.
  const ConfiguratieOmgeving omgeving = fixtures::TestOmgeving(map_);
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  ZetStandaardWaarden(v, omgeving);
  // ZetStandaardWaarden fills the preferences anew, so the scratch folder from the constructor has
  // to be set again after it. The privacy settings below are written out so that the outcome does
  // not depend on the defaults.
  ZetVeldPad(v.RapportMap, map_.File("Rapportuitvoer"));
  v.PrivacyfilterAan = 1;
  v.PrivacyJaren[0] = 100;
  v.PrivacyJaren[1] = 75;
  v.PrivacyJaren[2] = 0;
  v.PrivacyUitsluiten = 1;
  v.PrivacyAlleenNaam = 0;
  v.PrivacyAanduiding = 0;
  v.PrivacyRapport = 0;
  const fs::path sjablonen = fs::path(HELMROD_SOURCE_DIR) / "data" / "Helmrod sjablonen";
  for (const char* sjabloon : {"Helmrod rapporten/Kwartierstaat.hsj",
                               "Grafische rapporten/Kwartierstaat (Grafisch).hsj"}) {
    for (const bool ja : {true, false}) {
      vragen_.gevraagd.clear();
      // A value that is not expected in either case, so a report step that was not reached or
      // stopped early fails the check below.
      int32_t status = -1;
      std::string log;
      RapportRunStappen stappen;
      stappen.privacyVraag = [ja] {
        return ja ? PrivacyKeuze::MetFilter : PrivacyKeuze::ZonderFilter;
      };
      stappen.rapport = [&](const std::string& pad, const std::string& data, bool c, bool a) {
        // As the main window does: the start person read with the check on.
        const PERSOON_REC tom = fam.Boom().Personen().GetPersoon(fixtures::Familie::kTom);
        TRapport dlg(nullptr, 15, data, &fam.Boom());
        dlg.SetProgrammaMap((fs::path(HELMROD_SOURCE_DIR) / "data").string());
        // The step receives c before a, while Voorbereid takes a first. An ASSERT in this lambda
        // leaves just the lambda, and the checks after RunRapport then see the failure through
        // status.
        ASSERT_TRUE(dlg.Voorbereid(tom, a, c, pad));
        dlg.show();
        ASSERT_TRUE(Wacht([&] { return !dlg.isVisible() || Knop(dlg) == "OK"; })) << pad;
        status = dlg.Resultaten().status;
        log = dlg.Log->toPlainText().toStdString();
      };
      ASSERT_TRUE(RunRapport(stappen, (sjablonen / sjabloon).string(), false, false, false, true));
      if (ja) {
        EXPECT_EQ(status, kRapportNietPubliceerbaar) << sjabloon;
        ASSERT_EQ(vragen_.gevraagd.size(), 1u) << sjabloon;
        EXPECT_EQ(vragen_.gevraagd[0].tekst, "Huidige persoon mag niet gepubliceerd worden");
        EXPECT_TRUE(Previews().empty()) << sjabloon;
      } else {
        EXPECT_EQ(status, kRapportKlaar) << sjabloon << "\n" << log;
        EXPECT_TRUE(vragen_.gevraagd.empty()) << sjabloon;
        EXPECT_EQ(Previews().size(), 1u) << sjabloon;
      }
      // Without this the previews of one round would be counted in the next, where exactly one or
      // none is expected.
      for (TFrmPreview* p : Previews()) delete p;
    }
  }
}

TEST_F(RapportDialoogTest, ErrorsAndAMissingResultLeaveTheDialogAtOk) {
  {
    auto dlg = Dialoog("_NAME", [](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [](Sjab& sj, TagAanroep& a) {
        sj.Error("Fout in parameters", 2, a.in);
        return -1;
      });
    });
    dlg->show();
    ASSERT_TRUE(Wacht([&] { return Knop(*dlg) == "OK"; }));
    EXPECT_EQ(dlg->Resultaten().status, kRapportFouten);
    EXPECT_TRUE(dlg->Log->toPlainText().contains("Fout in parameters"));
  }
  {
    auto dlg = Dialoog("_NAME", [](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [](Sjab& sj, TagAanroep&) {
        // Names a result that was not written. The run itself has no error, so the failure comes
        // to light when the dialog wants to open the file.
        sj.resultaten().uitvoer_naam = "weg.html";
        return -1;
      });
    });
    dlg->show();
    ASSERT_TRUE(Wacht([&] { return Knop(*dlg) == "OK"; }));
    EXPECT_TRUE(Previews().empty());
    // One message for both blocks together: the error in the first block went to the log and
    // raised no question.
    ASSERT_EQ(vragen_.gevraagd.size(), 1u);
    EXPECT_NE(vragen_.gevraagd[0].tekst.find("weg.html"), std::string::npos);
  }
}

TEST_F(RapportDialoogTest, DetailsToggleTheLogAndAreRemembered) {
  Configuratie.Voorkeur.SetRapportDetails(false);
  {
    auto dlg = Dialoog("x");
    // The dialog is not shown in this test, so isVisible would be false in any case. isHidden
    // tells whether the log itself was hidden.
    EXPECT_TRUE(dlg->Log->isHidden());
    EXPECT_EQ(dlg->Details->text(), "Details >>");
    dlg->Details->click();
    EXPECT_FALSE(dlg->Log->isHidden());
    EXPECT_EQ(dlg->Details->text(), "<< Details");
    EXPECT_TRUE(Configuratie.Voorkeur.RapportDetails());
  }
  // The first dialog has to be gone by now, since a second one cannot be prepared beside it. This
  // one takes its state from the stored setting.
  auto dlg = Dialoog("x");
  EXPECT_FALSE(dlg->Log->isHidden());
  dlg->Details->click();
  EXPECT_FALSE(Configuratie.Voorkeur.RapportDetails());
}

// Being prepared is enough to keep a second report out: the first dialog was not even shown.
TEST_F(RapportDialoogTest, OneReportAtATime) {
  auto een = Dialoog("x");
  TRapport twee(nullptr, 15, "", nullptr);
  EXPECT_FALSE(twee.Voorbereid(PERSOON_REC{}, false, false, sjabloon_));
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
}

TEST_F(RapportDialoogTest, Screenshots) {
  const QString schermen = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(schermen));
  for (const double schaal : {1.0, 1.5}) {
    Lettergrootte letter(schaal);
    // Set again in each round, because the click on "Details" below stores it as off.
    Configuratie.Voorkeur.SetRapportDetails(true);
    std::atomic<bool> binnen{false};
    auto dlg = Dialoog("Regel een van het rapport\nRegel twee\n_NAME", [&](Sjab& s) {
      s.ZetTagHandler(Tag("_NAME"), [&](Sjab& sj, TagAanroep&) {
        sj.gebruiker().SetProgressPos(400);
        binnen = true;
        while (!sj.resultaten().afbreken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return -1;
      });
    });
    dlg->show();
    // The position is sent from the report's thread and reaches the bar through the event loop, so
    // binnen alone does not prove that the bar shows 400.
    ASSERT_TRUE(Wacht([&] { return binnen.load() && dlg->Voortgang->value() == 400; }));
    const QString achter = schaal > 1 ? QStringLiteral("_150") : QString();
    EXPECT_TRUE(dlg->grab().save(schermen + "/rapport_dialoog_log" + achter + ".png"));
    // Hides the log, so the second picture shows the small form of the dialog.
    dlg->Details->click();
    QApplication::processEvents();
    EXPECT_TRUE(dlg->grab().save(schermen + "/rapport_dialoog" + achter + ".png"));
    // Every control fits its text at this font.
    EXPECT_GE(dlg->Afbreken->width(), dlg->Afbreken->sizeHint().width());
    EXPECT_GE(dlg->Naam->width(), dlg->Naam->minimumSizeHint().width());
    // The handler waits until the run is stopped, so without this click the thread would not come
    // to its end by itself.
    dlg->Afbreken->click();
  }
}

}  // namespace
