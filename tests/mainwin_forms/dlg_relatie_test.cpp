// The add-or-link dialog offscreen on the family fixture, in each of its
// forms: kind lists and codes, the sex and focus of a request, validation,
// choosing from the list, the next button writing once, the add-only form,
// its size, and the new-person command of the main window through it and
// through the scripted dialog of the command tests.
#include "mainwin/forms/dlg_relatie.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/relatie_dialoog_nep.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/cmp_personenlijst.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;
using fixtures::NepRelatieDialoog;

class DlgRelatieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
    SchrijfStandaardKolommen(Configuratie, false);
    for (int32_t& w : Configuratie.Voorkeur.RelatieVenster) w = 0;
    SetUserInterface(&vraag);
    dlg = std::make_unique<TDlgRelatie>();
  }
  void TearDown() override {
    dlg.reset();
    SetUserInterface(nullptr);
    Configuratie = CONFIGURATIE_REC{};
  }

  NieuwPersoon Vraag(int16_t modus, int32_t soort, uint8_t geslacht = 4, uint8_t toevoegen = 0) {
    NieuwPersoon v;
    v.relatieSoort = modus;
    v.soort = soort;
    v.geslacht = geslacht;
    v.toevoegen = toevoegen;
    return v;
  }
  // Loads the request as a command does and shows the dialog, active.
  void Open(const NieuwPersoon& v, int help = 11413000) {
    dlg->SetNieuwPersoon(f.Boom(), help, v, true);
    dlg->show();
    dlg->activateWindow();
    QElapsedTimer klok;
    klok.start();
    while (!dlg->isActiveWindow() && klok.elapsed() < 5000) QApplication::processEvents();
    dlg->IdleHandler();
    QApplication::processEvents();
  }
  static QString Map() {
    const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(QDir().mkpath(map));
    return map;
  }

  Familie f;
  NepVraagHandler vraag;
  std::unique_ptr<TDlgRelatie> dlg;
};

TEST_F(DlgRelatieTest, APartnerRequestOpensOnItsKindAndReturnsTheRelationForm) {
  Open(Vraag(1, 4, 1));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Partner koppelen"));
  EXPECT_EQ(dlg->CmbSoort->count(), 6);
  EXPECT_EQ(dlg->CmbSoort->currentText(), QStringLiteral("Onbekende relatievorm"));
  EXPECT_TRUE(dlg->CmbSoort->isEnabled());
  EXPECT_TRUE(dlg->RadGeslachtMan->isChecked());
  EXPECT_TRUE(dlg->ChkLevenloos->isHidden());
  EXPECT_TRUE(dlg->ButKiesUItLijst->isVisible());
  EXPECT_EQ(dlg->ButVolgende->text(), QStringLiteral("Volgende koppelen"));
  // Shown with no stored size: a client area 484 wide, at least 400 high and
  // as high as its list needs.
  EXPECT_EQ(dlg->width(), 484);
  EXPECT_EQ(dlg->height(), std::max(400, dlg->minimumSizeHint().height()));
  dlg->grab().save(Map() + "/dlg_relatie_partner.png");

  dlg->EdtNaam->setText(QStringLiteral("Kok"));
  dlg->ButOK->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), kDialoogOk);
  NieuwPersoon uit;
  ASSERT_TRUE(dlg->GetNieuwPersoon(uit));
  EXPECT_EQ(uit.soort, 5);
  EXPECT_EQ(Configuratie.Voorkeur.RelatieVenster[2], 484);

  Open(Vraag(1, 0, 0));
  dlg->CmbSoort->setCurrentText(QStringLiteral("Geen relatie"));
  dlg->EdtVoornaam->setText(QStringLiteral("Ans"));
  dlg->ButOK->click();
  ASSERT_TRUE(dlg->GetNieuwPersoon(uit));
  EXPECT_EQ(uit.soort, 4);
}

TEST_F(DlgRelatieTest, AParentWithoutSexFocusesTheSexAndRefusesIncompleteInput) {
  Open(Vraag(2, 1));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Ouder koppelen"));
  EXPECT_EQ(dlg->CmbSoort->currentText(), QStringLiteral("Adoptieouder"));
  for (QRadioButton* k : {dlg->RadGeslachtMan, dlg->RadGeslachtVrouw, dlg->RadGeslachtMV}) {
    EXPECT_FALSE(k->isChecked()) << k->objectName().toStdString();
  }
  EXPECT_EQ(QApplication::focusWidget(), dlg->PnlGeslacht);

  const size_t voor = f.Index().Alle().size();
  struct Geval {
    const char* naam;
    const char* code;
    bool man;
    bool goed;
  };
  const Geval gevallen[] = {
      {"Kok", "", false, false},  // no sex
      {"", "K1", true, false},    // a code alone
      {"Kok", "", true, true},    // a surname with a sex
  };
  for (const Geval& g : gevallen) {
    vraag.gevraagd.clear();
    dlg->EdtNaam->setText(QString::fromLatin1(g.naam));
    dlg->EdtCode->setText(QString::fromLatin1(g.code));
    if (g.man) dlg->RadGeslachtMan->click();
    dlg->ButOK->click();
    EXPECT_EQ(dlg->isVisible(), !g.goed) << g.naam << g.code;
    EXPECT_EQ(f.Index().Alle().size(), voor + (g.goed ? 1 : 0));
    if (!g.goed) {
      ASSERT_EQ(vraag.gevraagd.size(), 1u);
      EXPECT_EQ(vraag.gevraagd[0].tekst, relatie_verzoek::kOnvolledig);
      // All input is kept.
      EXPECT_EQ(dlg->EdtCode->text(), QString::fromLatin1(g.code));
    }
  }
}

TEST_F(DlgRelatieTest, ChoosingFromTheListKeepsTheKindAndCreatesNobody) {
  Open(Vraag(3, 0));
  EXPECT_FALSE(dlg->ChkLevenloos->isHidden());
  dlg->CmbSoort->setCurrentText(QStringLiteral("Stiefkind"));
  const PERSOON_REC greet = f.Index().GetPersoon(Familie::kGreet);
  dlg->Personenlijst->FillGrid(&greet);
  ASSERT_EQ(dlg->Personenlijst->GetHuidigePersoon(), Familie::kGreet);
  dlg->ButKiesUItLijst->click();
  EXPECT_EQ(dlg->CmbSoort->currentText(), QStringLiteral("Stiefkind"));
  EXPECT_EQ(dlg->EdtVoornaam->text(), QStringLiteral("Greet"));
  EXPECT_TRUE(dlg->ChkOvl->isChecked());
  EXPECT_FALSE(dlg->EdtNaam->isEnabled());
  EXPECT_FALSE(dlg->RadGeslachtMan->isEnabled());

  const size_t voor = f.Index().Alle().size();
  dlg->ButVolgende->click();
  EXPECT_EQ(dlg->result(), kDialoogVolgende);
  NieuwPersoon uit;
  ASSERT_TRUE(dlg->GetNieuwPersoon(uit));
  EXPECT_EQ(uit.persoon.persoon.id, Familie::kGreet);
  EXPECT_EQ(uit.soort, 3);
  EXPECT_EQ(f.Index().Alle().size(), voor);

  // "Wis invoer" gives the empty new person again, with the presets.
  Open(Vraag(3, 0, 1));
  dlg->Personenlijst->FillGrid(&greet);
  dlg->ButKiesUItLijst->click();
  dlg->ButWisInvoer->click();
  EXPECT_TRUE(dlg->EdtNaam->isEnabled());
  EXPECT_TRUE(dlg->EdtVoornaam->text().isEmpty());
  EXPECT_TRUE(dlg->RadGeslachtMan->isChecked());
}

TEST_F(DlgRelatieTest, TheNextButtonWritesTheNewPersonOnceWithBothRecords) {
  Open(Vraag(7, 1, 2));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Getuige koppelen"));
  EXPECT_EQ(dlg->CmbSoort->currentText(), QStringLiteral("Kerkelijk huwelijk"));
  const uint32_t id = f.Index().NextId();
  const size_t voor = f.Index().Alle().size();
  dlg->EdtRoepnaam->setText(QStringLiteral("Bep"));
  dlg->EdtBegravenPlaats->setText(QStringLiteral("Zwolle"));
  dlg->ButVolgende->click();
  EXPECT_EQ(dlg->result(), kDialoogVolgende);
  EXPECT_EQ(f.Index().Alle().size(), voor + 1);
  NieuwPersoon uit;
  ASSERT_TRUE(dlg->GetNieuwPersoon(uit));
  EXPECT_EQ(uit.persoon.persoon.id, id);
  EXPECT_EQ(uit.soort, 1);
  EXPECT_EQ(f.Index().Alle().size(), voor + 1);
  const PERSOON_REC p = f.Index().GetPersoon(id);
  EXPECT_TRUE(p.persoon.Overleden());  // the burial place alone
  EXPECT_EQ(p.persoon.sex, 2);
  GEBOORTE g;
  OVERLIJDEN o;
  EXPECT_TRUE(f.Boom().GetGeboorte(id, g));
  EXPECT_TRUE(f.Boom().GetOverlijden(id, o));

  // Cancelled: nothing written.
  Open(Vraag(7, 0, 1));
  dlg->EdtNaam->setText(QStringLiteral("Weg"));
  dlg->CancelBtn->click();
  EXPECT_EQ(dlg->result(), 2);
  EXPECT_EQ(f.Index().Alle().size(), voor + 1);
}

TEST_F(DlgRelatieTest, TypingCompletesAndPositionsTheListEnterChoosesTheRow) {
  f.Boom().Pool(PoolSlot(kPoolAchternaam))->SetAutoComplete(true);
  Open(Vraag(1, 0, 0));
  dlg->EdtNaam->setFocus();
  for (const char c : std::string("jan")) {
    const int key = Qt::Key_A + (c - 'a');
    QKeyEvent druk(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(c)));
    QApplication::sendEvent(dlg->EdtNaam, &druk);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(c)));
    QApplication::sendEvent(dlg->EdtNaam, &los);
  }
  EXPECT_EQ(dlg->EdtNaam->text(), QStringLiteral("Jansen"));
  EXPECT_EQ(dlg->EdtNaam->selectedText(), QStringLiteral("sen"));
  EXPECT_EQ(dlg->Personenlijst->GetHuidigePersoon(), Familie::kSophie);
  EXPECT_EQ(dlg->StatusPersonen->text(), QStringLiteral("personen: 17"));

  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(dlg->Personenlijst->GrdPersonen, &enter);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->EdtVoornaam->text(), QStringLiteral("Sophie"));
  EXPECT_FALSE(dlg->EdtVoornaam->isEnabled());
}

// A name typed in a script the tree cannot hold matches nobody: not the
// person whose surname is "?" (unknown), as "?" in its place would.
TEST_F(DlgRelatieTest, ANameInAnotherScriptMatchesNobody) {
  f.VoegToe(f.Persoon(90, "Onbekend", "?", 1));
  f.VoegToe(f.Persoon(91, "Onbekend", "(onbekend)", 1));  // first in the list
  f.Index().SortPersonen();
  Open(Vraag(1, 0, 0));
  dlg->EdtNaam->setFocus();
  fixtures::SysteemTyp(dlg.get(), QString::fromUtf8("\xD0\xAF"));  // Я
  ASSERT_EQ(dlg->EdtNaam->text(), QString::fromUtf8("\xD0\xAF"));
  EXPECT_NE(dlg->Personenlijst->GetHuidigePersoon(), 90u);
}

TEST_F(DlgRelatieTest, TheAddOnlyFormOffersNoChoice) {
  Configuratie.Voorkeur.RelatieVenster[2] = 600;
  Configuratie.Voorkeur.RelatieVenster[3] = 560;
  Open(Vraag(-1, 0, 4, 1), 11411000);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Persoon toevoegen"));
  EXPECT_TRUE(dlg->ButKiesUItLijst->isHidden());
  EXPECT_FALSE(dlg->CmbSoort->isEnabled());
  EXPECT_EQ(dlg->CmbSoort->count(), 0);
  EXPECT_EQ(dlg->ButVolgende->text(), QStringLiteral("Volgende toevoegen"));
  EXPECT_EQ(dlg->size(), QSize(600, 560));
  dlg->grab().save(Map() + "/dlg_relatie_toevoegen.png");
  const PERSOON_REC tom = f.Index().GetPersoon(Familie::kTom);
  dlg->Personenlijst->FillGrid(&tom);
  dlg->Personenlijst->OnKies();  // a double-click on the row
  EXPECT_TRUE(dlg->EdtNaam->isEnabled());
  EXPECT_TRUE(dlg->EdtVoornaam->text().isEmpty());
  // Ctrl+G moves the sex on: none, Man, Vrouw, M/V, Man.
  const uint8_t reeks[] = {1, 0, 2, 1};
  for (uint8_t geslacht : reeks) {
    QKeyEvent ctrlG(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier);
    QApplication::sendEvent(dlg.get(), &ctrlG);
    EXPECT_EQ(dlg->GetGeslacht(), geslacht);
  }
}

TEST_F(DlgRelatieTest, ScreenshotsAtLargeFont) {
  const Lettergrootte groot(1.5);
  Configuratie.Voorkeur.RelatieVenster[2] = 640;
  Configuratie.Voorkeur.RelatieVenster[3] = 620;
  Open(Vraag(1, 0, 1));
  dlg->grab().save(Map() + "/dlg_relatie_partner_150.png");
  // Nothing of the inputs is cut off.
  for (QLineEdit* e : {dlg->EdtCode, dlg->EdtBegravenPlaats, dlg->EdtTussenvoegsel}) {
    EXPECT_GE(e->height(), e->sizeHint().height()) << e->objectName().toStdString();
  }
  EXPECT_GE(dlg->ButKiesUItLijst->width(), dlg->ButKiesUItLijst->sizeHint().width());
}

// At its first size, at the default font and half again as large, the list to
// choose from shows enough rows to choose in, and the dialog opens centred on
// its owner rather than at a fixed place.
TEST_F(DlgRelatieTest, TheListShowsTenRowsAtTheFirstSize) {
  for (const double schaal : {1.0, 1.5}) {
    SCOPED_TRACE(schaal);
    const Lettergrootte letters(schaal);
    QWidget eigenaar;
    // Taller than the dialog with rows of the larger font, so that centring
    // does not take it above the screen.
    eigenaar.setGeometry(20, 40, 760, 720);
    eigenaar.show();
    dlg = std::make_unique<TDlgRelatie>(&eigenaar);
    Configuratie.Voorkeur.RelatieVenster[0] = 200;  // the settings' first place
    Configuratie.Voorkeur.RelatieVenster[1] = 200;
    Open(Vraag(1, 0, 1));
    HtmlGrid* grid = dlg->Personenlijst->GrdPersonen;
    EXPECT_GE(grid->viewport()->height(), 10 * grid->DefaultRowHeight())
        << grid->viewport()->height();
    EXPECT_LE((dlg->frameGeometry().center() - eigenaar.frameGeometry().center()).manhattanLength(),
              2);
    dlg.reset();
  }
}

class NieuwPersoonCommandoTest : public DlgRelatieTest {
 protected:
  void SetUp() override {
    DlgRelatieTest::SetUp();
    w = std::make_unique<TFrmPersoon>();
    w->OpenStamboom = &f.Boom();
    w->HuidigePersoon = new PersonComplete(&f.Boom(), Familie::kTom, true);
    w->BuildVenster(true, true);
  }
  void TearDown() override {
    DlgRelatie = nullptr;
    delete w->HuidigePersoon;
    w->HuidigePersoon = nullptr;
    w->OpenStamboom = nullptr;
    w.reset();
    DlgRelatieTest::TearDown();
  }
  std::unique_ptr<TFrmPersoon> w;
};

TEST_F(NieuwPersoonCommandoTest, TheCommandAddsThroughTheProgramsDialog) {
  DlgRelatie = dlg.get();
  const uint32_t id = f.Index().NextId();
  QTimer::singleShot(0, dlg.get(), [this] {
    dlg->RadGeslachtVrouw->click();
    dlg->EdtNaam->setText(QStringLiteral("Nieuwenhuis"));
    dlg->ButOK->click();
  });
  w->AddPersoon();
  EXPECT_EQ(w->HuidigePersoon->persoonId, id);
  EXPECT_EQ(HelpContextOf(dlg.get()), 11411000);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Persoon toevoegen"));
}

TEST_F(NieuwPersoonCommandoTest, TheScriptedDialogPlaysPassesThroughTheSameRules) {
  const uint32_t eerste = f.Index().NextId();
  const size_t voor = f.Index().Alle().size();
  NepRelatieDialoog nep({NepRelatieDialoog::Nieuw(kDialoogVolgende, 1, "Jan", "Hof"),
                         NepRelatieDialoog::Nieuw(kDialoogVolgende, 4, "Zonder", "Geslacht"),
                         NepRelatieDialoog::Nieuw(kDialoogOk, 0, "Els", "Hof")});
  w->RelatieDialoog = &nep;
  w->AddPersoon();
  w->RelatieDialoog = nullptr;
  // The pass without a sex is refused and ends the loop as a cancel.
  EXPECT_EQ(nep.getoond, 2u);
  ASSERT_EQ(nep.meldingen.size(), 1u);
  EXPECT_EQ(nep.meldingen[0], relatie_verzoek::kOnvolledig);
  EXPECT_EQ(f.Index().Alle().size(), voor + 1);
  EXPECT_EQ(w->HuidigePersoon->persoonId, eerste);
  EXPECT_EQ(nep.helpContexten, std::vector<int>(2, 11411000));
}

// A typed date of a new person: read whole it is added as read (four digits
// first year-month-day); read in part it is asked, and "Nee" keeps the
// dialog open with the field as loaded; a text nothing is read in is refused.
TEST_F(DlgRelatieTest, ATypedDateOfANewPersonIsStoredAsMeantOrAsked) {
  const struct {
    QLineEdit* TDlgRelatie::*veld;
    const char* getypt;
    const char* gelezen;   // the date added; nullptr: the dialog stays open
    const char* gevraagd;  // a part of the question or message; nullptr: none
    bool ja;
  } kRijen[] = {
      {&TDlgRelatie::EdtGeborenDatum, "1950-03-12", "12-03-1950", nullptr, false},
      {&TDlgRelatie::EdtDoopDatum, "12 maart 1950", "12-03-1950", nullptr, false},
      {&TDlgRelatie::EdtGeborenDatum, "12 maart 195O", nullptr, "gelezen is 12-10-195", false},
      {&TDlgRelatie::EdtGeborenDatum, "12 maart 195O", "12-10-195", "gelezen is 12-10-195", true},
      {&TDlgRelatie::EdtOverlijdenDatum, "31 februari 1900", nullptr, "gelezen is 28-02-1900",
       false},
      {&TDlgRelatie::EdtBegravenDatum, "abc", nullptr, "niet als datum gelezen", false},
  };
  SetDatumScheidingsteken("-");
  for (const auto& r : kRijen) {
    SCOPED_TRACE(std::string(r.getypt) + (r.ja ? " ja" : ""));
    Open(Vraag(1, 0, 1));
    QLineEdit* veld = (*dlg).*r.veld;
    dlg->EdtNaam->setText(QStringLiteral("Kok"));
    veld->setText(QString::fromLatin1(r.getypt));
    vraag.gevraagd.clear();
    vraag.antwoorden = {VraagAntwoord{r.ja ? 1 : 2, false}};
    dlg->ButOK->click();
    if (r.gevraagd == nullptr) {
      EXPECT_TRUE(vraag.gevraagd.empty());
    } else {
      EXPECT_EQ(vraag.gevraagd.size(), 1u);
      if (!vraag.gevraagd.empty()) {
        EXPECT_NE(vraag.gevraagd[0].tekst.find(r.gevraagd), std::string::npos)
            << vraag.gevraagd[0].tekst;
      }
    }
    vraag.antwoorden.clear();
    if (r.gelezen == nullptr) {
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_EQ(dlg->focusWidget(), veld);
      // Not confirmed: the field as loaded; refused: as typed, for mending.
      const bool geweigerd = std::string(r.gevraagd).find("niet als") != std::string::npos;
      EXPECT_EQ(veld->text(), geweigerd ? QString::fromLatin1(r.getypt) : QString());
      dlg->reject();
      continue;
    }
    EXPECT_FALSE(dlg->isVisible());
    NieuwPersoon uit;
    ASSERT_TRUE(dlg->GetNieuwPersoon(uit));
    const PERSOON& p = uit.persoon.persoon;
    const uint32_t datum = veld == dlg->EdtGeborenDatum ? p.birthDate : p.baptismDate;
    EXPECT_EQ(DatumToTekst(Datum(datum), 0, false), r.gelezen);
  }
  SetDatumScheidingsteken("");
}

}  // namespace
