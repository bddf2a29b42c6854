// Every command that writes persons to a page or a file, walked with the
// privacy filter on and a living person in the tree: each asks the privacy
// question, and after "Ja" the living person does not leave the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "checks/forms/frm_controle.h"
#include "fixtures/familie_venster.h"
#include "fixtures/pump_until.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_kalender.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_kalender.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "frames/rapport_privacy.h"
#include "groups/forms/frm_groep.h"
#include "groups/forms/frm_lijst.h"
#include "kinship/forms/frm_verwantschap.h"
#include "model/personen.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/groep.h"
#include "records/text_pools.h"
#include "reports/forms/frm_rapporten.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "textlists/forms/frm_string.h"
#include "ui/html_grid.h"
#include "ui/qt_dispatcher.h"

namespace {

using fixtures::Familie;

constexpr uint32_t kWilliam = 19;  // born 1982, living
constexpr uint32_t kRosa = 20;     // William's daughter, died as a baby: published
constexpr const char* kNaam = "Windsor";

std::string LeesPagina(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrivacyWandeling : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    // William Windsor, Tom's son, born in St. Mary in 1982: living, and
    // hidden by the filter.
    PERSOON_REC w = familie_.Persoon(kWilliam, "William Arthur Philip", kNaam, kMan,
                                     Datum::Maak(1982, 6, 21).GetWaarde());
    w.persoon.birthPlace = familie_.Tekst(kPoolPlaats, "St. Mary");
    familie_.VoegToe(w);
    // His daughter Rosa died as a baby: the filter lets her out, and her
    // person card and her ancestors name her father.
    PERSOON_REC rosa =
        familie_.Persoon(kRosa, "Rosa", "Hollander", kVrouw, Datum::Maak(2015, 3, 1).GetWaarde());
    rosa.persoon.deathDate = Datum::Maak(2015, 4, 2).GetWaarde();
    rosa.persoon.Set(rosa.persoon.flagsB, persoon_vlag::kBOverleden, true);
    familie_.VoegToe(rosa);
    familie_.Index().Sort(true);
    familie_.Index().ToonAlle();
    familie_.Koppel(kWilliam, Familie::kTom, kOuder, 0);
    familie_.Koppel(kRosa, kWilliam, kOuder, 0);
    familie_.SchrijfIndexen();
    GROEP groep{};
    groep.kind = kGroepVast;
    groep.name = familie_.Tekst(kPoolGroepnaam, "Kleinkinderen");
    ASSERT_TRUE(familie_.Boom().AddGroep(groep));
    groep_ = groep.groupId;
    familie_.Boom().Groepen().Vervang(groep_, {kWilliam, Familie::kTom});

    // A new user's settings: the person list's columns among them.
    Configuratie = CONFIGURATIE_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, StandaardOmgeving());
    SchrijfStandaardKolommen(Configuratie, false);
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.Path().string());
    Configuratie.Voorkeur.PrivacyJaren[0] = 100;
    Configuratie.Voorkeur.PrivacyJaren[1] = 75;
    Configuratie.Voorkeur.PrivacyJaren[2] = 0;
    Configuratie.Voorkeur.PrivacyUitsluiten = 1;
    OpenVenster(Familie::kPieter);
    FrmPersoon = &W();
    // The commands read the keys held (Shift starts another page or the
    // preferences): let go of those an earlier test of the run held.
    QWindow* venster = W().windowHandle();
    ASSERT_NE(venster, nullptr);
    QMouseEvent los(QEvent::MouseMove, QPointF(2, 2), venster->mapToGlobal(QPointF(2, 2)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(venster, &los);
    ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    Configuratie.Voorkeur.PrivacyfilterAan = 1;

    PrivacyVraag = [this](const std::string& bericht) { return Vraag(bericht); };
    W().PrivacyfilterVraag = [this](const std::string& bericht) { return Vraag(bericht); };
    W().ShiftIngedrukt = [] { return false; };
    W().CtrlIngedrukt = [] { return false; };
    RapportIntern::OpenVoorbeeld = [this](const std::string& pad, int32_t) {
      uitvoer_ += LeesPagina(pad);
    };
    // The file commands: what would be written is what the filter lets out.
    W().ToonGedcomExport = [this](TDlgExport&) {
      Schrijf();
      return false;
    };
    W().ToonLocatieDialoog = [this](TDlgRestore&) {
      Schrijf();
      return false;
    };
    // The template reports: the program's own templates, their result read
    // where it would be shown.
    std::filesystem::copy(std::filesystem::path(HELMROD_SOURCE_DIR) / "data" / "Helmrod sjablonen",
                          programma_.Path() / "Helmrod sjablonen",
                          std::filesystem::copy_options::recursive);
    W().ProgrammaMap = programma_.Path().string();
    const std::filesystem::path rapporten =
        programma_.Path() / "Helmrod sjablonen" / "Helmrod rapporten";
    ZetVeldPad(Configuratie.Voorkeur.SjabloonPersoonskaart,
               (rapporten / "Persoonskaart.hsj").string());
    ZetVeldPad(Configuratie.Voorkeur.SjabloonNageslacht, (rapporten / "Parenteel.hsj").string());
    TRapport::OpenPreview = [this](const std::string& pad, int32_t, bool) {
      uitvoer_ += LeesPagina(pad);
    };
    // A report dialog left waiting at "OK" (a run with errors) is closed, so
    // that the row fails instead of hanging.
    QObject::connect(&sluiter_, &QTimer::timeout, [] {
      for (QWidget* venster : QApplication::topLevelWidgets()) {
        auto* rapport = qobject_cast<TRapport*>(venster);
        if (rapport != nullptr && rapport->isVisible() && rapport->Afbreken->text() == "OK")
          rapport->close();
      }
    });
    sluiter_.start(5);
  }
  void TearDown() override {
    delete FrmPersonen;
    FrmPersonen = nullptr;
    delete FrmRapporten;
    RapportIntern::OpenVoorbeeld = nullptr;
    TRapport::OpenPreview = nullptr;
    PrivacyVraag = nullptr;
    FrmPersoon = nullptr;
    Configuratie = CONFIGURATIE_REC{};
    fixtures::FamilieVensterTest::TearDown();
  }

  PrivacyKeuze Vraag(const std::string& bericht) {
    vragen_.push_back(bericht);
    return antwoord_;
  }
  // A file command's output: the persons as the tree gives them out now.
  void Schrijf() {
    uitvoer_ += "geschreven\n";
    for (const uint32_t id : {static_cast<uint32_t>(Familie::kTom), kWilliam}) {
      const PERSOON_REC p = familie_.Boom().Personen().GetPersoon(id);
      if (p.persoon.id != 0) uitvoer_ += familie_.Boom().GetPersoonSamenvatting(p, true) + "\n";
    }
  }

  TFrmString* TekstLijst() {
    W().Actie(QStringLiteral("Plaats1"))->trigger();
    const auto vensters = W().findChildren<TFrmString*>();
    return vensters.empty() ? nullptr : vensters.back();
  }

  // The kinship window between the current person and a relative chosen on
  // the relatives tab, computed.
  TfrmVerwantschap* Verwantschap(uint32_t persoon, uint32_t verwant) {
    W().GotoPersoon(persoon, true);
    W().PageMain->setCurrentIndex(5);
    W().Verwanten.Clear();
    W().Verwanten.Add(familie_.Boom().Personen().GetPersoon(verwant));
    W().GrdVerwanten->SetRowCount(2);
    W().GrdVerwanten->SetCurrentRow(1);
    W().Actie(QStringLiteral("ActVensterVerwantschap"))->trigger();
    auto* v = qobject_cast<TfrmVerwantschap*>(W().LaatsteVerwantschapVenster());
    if (v == nullptr) return nullptr;
    v->butBereken->click();
    EXPECT_TRUE(fixtures::PumpUntil([&] {
      QApplication::processEvents();
      return !v->Bezig();
    }));
    return v;
  }

  // A template of the reports window, chosen in its tree by its caption.
  static bool KiesSjabloon(TFrmRapporten& rapporten, const QString& naam) {
    for (QTreeWidgetItemIterator it(rapporten.TreeViewRapporten); *it != nullptr; ++it) {
      if ((*it)->childCount() == 0 && (*it)->text(0) == naam) {
        rapporten.TreeViewRapporten->setCurrentItem(*it);
        return true;
      }
    }
    return false;
  }

  fixtures::TempDir map_;
  fixtures::TempDir programma_;
  QtDispatcher dispatcher_;  // the report thread's calls to the window
  QTimer sluiter_;
  uint32_t groep_ = 0;
  PrivacyKeuze antwoord_ = PrivacyKeuze::MetFilter;
  std::vector<std::string> vragen_;
  std::string uitvoer_;
};

TEST_F(PrivacyWandeling, EveryCommandThatWritesPersonsAsksAndJaKeepsTheLivingOut) {
  struct Opdracht {
    const char* naam;
    std::function<void()> doe;
  };
  const Opdracht opdrachten[] = {
      {"tekstlijst, overzicht van het zoekresultaat",
       [&] {
         TFrmString* v = TekstLijst();
         ASSERT_NE(v, nullptr);
         v->EdtZoek->setText(QStringLiteral("St. Mary"));
         v->butZoek->click();
         ASSERT_TRUE(v->butRapport->isEnabled());
         v->butRapport->click();
       }},
      {"tekstlijst, totaaloverzicht",
       [&] {
         TFrmString* v = TekstLijst();
         ASSERT_NE(v, nullptr);
         v->ToolButton1->click();
       }},
      {"personenlijst, overzicht",
       [&] {
         W().MenuVensterPersonenlijstClick(nullptr);
         ASSERT_NE(FrmPersonen, nullptr);
         FrmPersonen->Frame()->MitSelectAllClick();
         FrmPersonen->Frame()->ButLijst->click();
       }},
      {"kalender, verjaardagen",
       [&] {
         W().Kalender1Click(nullptr);
         ASSERT_NE(Frmkalender, nullptr);
         TcmpKalender* kal = Frmkalender->Frame();
         kal->PageControl1->setCurrentWidget(kal->TabPersonen);
         kal->GrdKalender->clearSelection();
         kal->butUitvoer->click();
       }},
      {"groepen, overzicht personen",
       [&] {
         W().ShowGroepen(groep_, true);
         ASSERT_NE(FrmGroep, nullptr);
         FrmGroep->FillGroepen(groep_);
         FrmGroep->Actie("ButLijstPersonen")->trigger();
       }},
      {"groepen, afsplitsen",
       [&] {
         W().ShowGroepen(groep_, true);
         ASSERT_NE(FrmGroep, nullptr);
         FrmGroep->FillGroepen(groep_);
         FrmGroep->Actie("ButSplitst")->trigger();
       }},
      {"zoekresultaat, overzicht",
       [&] {
         TFrmLijst lijst(&W(), &familie_.Boom());
         lijst.SetPersonen({Familie::kTom, kWilliam});
         lijst.ButLijstClick();
       }},
      {"controlelijst",
       [&] {
         TfrmControle controle(nullptr, &familie_.Boom());
         controle.SetRegels({{kWilliam, 0, 0, "William\r\nGeslacht niet bekend"},
                             {Familie::kTom, 0, 0, "Tom\r\nGeslacht niet bekend"}});
         controle.ButInstellingClick();
       }},
      {"GEDCOM-export", [&] { W().MitExportGedcomClick(); }},
      {"verwantschap, overzicht",
       [&] {
         TfrmVerwantschap* v = Verwantschap(Familie::kPieter, kWilliam);
         ASSERT_NE(v, nullptr);
         ASSERT_EQ(v->RelatieId(), kWilliam);
         v->butUitvoer->click();
       }},
      {"Parenteel",
       [&] {
         W().GotoPersoon(Familie::kJan, true);
         W().Actie(QStringLiteral("Nageslacht1"))->trigger();
       }},
      {"Persoonskaart",
       [&] {
         W().GotoPersoon(kRosa, true);
         W().Actie(QStringLiteral("Persoonskaart2"))->trigger();
       }},
      {"overzicht rapporten, Kwartierstaat",
       [&] {
         W().GotoPersoon(kRosa, true);
         W().Actie(QStringLiteral("Rapporten1"))->trigger();
         ASSERT_NE(FrmRapporten, nullptr);
         ASSERT_TRUE(KiesSjabloon(*FrmRapporten, QStringLiteral("Kwartierstaat")));
         ASSERT_FALSE(FrmRapporten->ChkPrivacyFilter->isChecked());
         FrmRapporten->ButRapport->click();
       }},
      // Not walked: F12 prints the window as it looks, and the pinned
      // summary's "Overzicht..." writes what the summary shows; neither asks.
  };
  for (const Opdracht& o : opdrachten) {
    SCOPED_TRACE(o.naam);
    // "Nee" first: the living person reaches the output, so that his
    // absence after "Ja" means something.
    for (const PrivacyKeuze a : {PrivacyKeuze::ZonderFilter, PrivacyKeuze::MetFilter}) {
      const bool ja = a == PrivacyKeuze::MetFilter;
      SCOPED_TRACE(ja ? "Ja" : "Nee");
      antwoord_ = a;
      vragen_.clear();
      uitvoer_.clear();
      o.doe();
      // The page is read once the report has ended: no report dialog is
      // left, its run finished with it.
      EXPECT_TRUE(fixtures::PumpUntil([] {
        QApplication::processEvents();
        for (QWidget* venster : QApplication::topLevelWidgets())
          if (qobject_cast<TRapport*>(venster) != nullptr) return false;
        return true;
      }));
      // The walk goes on past a command that fails, so that one run names
      // them all.
      EXPECT_EQ(vragen_.size(), 1u);
      for (const std::string& vraag : vragen_)
        EXPECT_EQ(vraag.rfind("Het privacyfilter is actief.", 0), 0u) << vraag;
      EXPECT_FALSE(uitvoer_.empty());
      const bool levende = uitvoer_.find(kNaam) != std::string::npos;
      if (ja) {
        EXPECT_FALSE(levende) << uitvoer_;
      } else {
        EXPECT_TRUE(levende) << uitvoer_;
      }
      EXPECT_EQ(GeenPrivacycontrole, 1);
    }
  }
}

// A page of persons that a command writes without having asked is not
// written; one declared to need no question is.
TEST_F(PrivacyWandeling, APageOfPersonsWithoutTheQuestionIsRefused) {
  std::vector<std::string> paginas;
  RapportIntern::OpenVoorbeeld = [&](const std::string& pad, int32_t) { paginas.push_back(pad); };
  {
    RapportIntern vergeten("Personen", 15);
    vergeten += kNaam;
    EXPECT_EQ(vergeten.Sluit(), "");
  }
  EXPECT_TRUE(paginas.empty());
  RapportMetPrivacy(true, [] {
    RapportIntern gevraagd("Personen", 15);
    gevraagd += kNaam;
    EXPECT_NE(gevraagd.Sluit(), "");
  });
  {
    RapportIntern vrij("Samenvatting", 15, PaginaPrivacy::ZonderVraag);
    EXPECT_NE(vrij.Sluit(), "");
  }
  EXPECT_EQ(paginas.size(), 2u);
  EXPECT_EQ(vragen_.size(), 1u);
}

}  // namespace
