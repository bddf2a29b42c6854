// The data fields of the main window, offscreen on the family fixture:
// typing with completion and leaving a field stores it and shows the stored
// form, the mirrored baptism date follows every key, the automatic pages,
// the history keys inside text fields, a refused weight reported once, and
// a pending edit stored before navigation.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <memory>
#include <string>

#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/persoon_weergave.h"
#include "mainwin/veld_opslag.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"

namespace {

using fixtures::Familie;

// A key pressed and released on the widget, as the keyboard gives it.
void VeldToets(QWidget* veld, int key, const QString& tekst = {}) {
  QKeyEvent druk(QEvent::KeyPress, key, Qt::NoModifier, tekst);
  QApplication::sendEvent(veld, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, tekst);
  QApplication::sendEvent(veld, &los);
}
// Printable ASCII: the key code is the upper-case character.
void VeldTyp(QWidget* veld, const QString& tekst) {
  for (const QChar c : tekst) VeldToets(veld, c.toUpper().unicode(), QString(c));
}

class VeldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
    Configuratie.Voorkeur.DtbVast = 1;  // the baptism and burial rows stay
    Configuratie.Voorkeur.AutomatischTabbladen = 0;
    SetDatumScheidingsteken("-");
    HuwelijkTabVerlaten = false;
    SetUserInterface(&vraag);
    // Completion is on in every list of the tree.
    for (int pool : {kPoolAchternaam, kPoolPlaats}) {
      f.Boom().Pool(PoolSlot(pool))->SetAutoComplete(true);
    }
    w = std::make_unique<TFrmPersoon>();
    w->OpenStamboom = &f.Boom();
    w->PnlLinks->show();
    w->PnlRechts->show();
    Toon(Familie::kTom);
    w->show();
    w->activateWindow();
    QElapsedTimer klok;
    klok.start();
    while (!w->isActiveWindow() && klok.elapsed() < 5000) QApplication::processEvents();
    ASSERT_TRUE(w->isActiveWindow());
  }
  void TearDown() override {
    SetUserInterface(nullptr);
    delete w->HuidigePersoon;
    w->HuidigePersoon = nullptr;
    w->OpenStamboom = nullptr;
    w.reset();
    SetDatumScheidingsteken("");
    Configuratie = CONFIGURATIE_REC{};
  }

  void Toon(uint32_t id) {
    delete w->HuidigePersoon;
    w->HuidigePersoon = new PersonComplete(&f.Boom(), id, true);
    w->BuildVenster(true, true);
  }
  QLineEdit* Edit(const char* naam) {
    auto* e = qobject_cast<QLineEdit*>(w->DataVeld(QString::fromLatin1(naam)));
    EXPECT_NE(e, nullptr) << naam;
    return e;
  }
  // Gives the field the focus as a click would.
  void Focus(QWidget* veld) {
    veld->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), veld) << veld->objectName().toStdString();
  }
  std::string Opgeslagen(uint32_t id, const char* tag) {
    return PersonComplete(&f.Boom(), id, true).AccessTekst(false, tag, "");
  }
  // The caption is written by every rebuild only.
  bool Herbouwd() {
    const bool herbouwd = w->windowTitle() != QLatin1String("-");
    w->setWindowTitle(QStringLiteral("-"));
    return herbouwd;
  }

  Familie f;
  NepVraagHandler vraag;
  std::unique_ptr<TFrmPersoon> w;
};

TEST_F(VeldenTest, TypingASurnameCompletesItAndLeavingStoresAndShowsIt) {
  QLineEdit* naam = Edit("_SURN");
  Focus(naam);
  naam->selectAll();
  VeldTyp(naam, QStringLiteral("bak"));
  // The list's spelling, with the completed part selected for typing on.
  EXPECT_EQ(naam->text(), QStringLiteral("Bakker"));
  EXPECT_EQ(naam->selectedText(), QStringLiteral("ker"));
  // Backspace removes the selection without completing again.
  VeldToets(naam, Qt::Key_Backspace);
  EXPECT_EQ(naam->text(), QStringLiteral("Bak"));
  VeldTyp(naam, QStringLiteral("k"));
  EXPECT_EQ(naam->text(), QStringLiteral("Bakker"));
  // Typing in the middle of the text completes nothing.
  naam->setCursorPosition(1);
  VeldTyp(naam, QStringLiteral("x"));
  EXPECT_EQ(naam->text(), QStringLiteral("Bxakker"));
  naam->setText(QStringLiteral("  Bakker "));

  Herbouwd();
  Focus(Edit("_CODE"));
  EXPECT_TRUE(Herbouwd());
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_SURN"), "Bakker");
  EXPECT_EQ(naam->text(), QStringLiteral("Bakker"));
  EXPECT_TRUE(w->VeldOpgeslagen == false);  // _CODE was entered

  // Leaving a field unchanged, or with blanks added only, stores nothing
  // and rebuilds nothing.
  QLineEdit* code = Edit("_CODE");
  code->setText(QStringLiteral(" ") + code->text());
  Focus(naam);
  EXPECT_FALSE(Herbouwd());
  Focus(code);
  EXPECT_FALSE(Herbouwd());
}

TEST_F(VeldenTest, TheMirroredBaptismDateShowsWhatWasTypedAfterEveryKey) {
  QLineEdit* doop = Edit("_BAPTDATE");
  QLineEdit* tweeling = Edit("_BAPTDATE2");
  Focus(doop);
  doop->clear();
  // Read as a date after every key, the twin would stay empty until the
  // year is whole.
  for (const QString& toets :
       {QStringLiteral("3"), QStringLiteral("-"), QStringLiteral("4"), QStringLiteral("-"),
        QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("0")}) {
    VeldTyp(doop, toets);
    EXPECT_EQ(tweeling->text(), doop->text());
  }
  // The twin does not copy back into the field typed in.
  EXPECT_EQ(doop->text(), QStringLiteral("3-4-1950"));
  // Places are copied as typed.
  QLineEdit* plaats = Edit("_BURIPLAC2");
  plaats->setText(QStringLiteral("Ede"));
  EXPECT_EQ(Edit("_BURIPLAC")->text(), QStringLiteral("Ede"));

  Focus(Edit("_BAPTPLAC"));
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_BAPTDATE"), "03-04-1950");
  EXPECT_EQ(doop->text(), QStringLiteral("03-04-1950"));
  EXPECT_EQ(tweeling->text(), QStringLiteral("03-04-1950"));
}

TEST_F(VeldenTest, AutomaticPagesAndTheHistoryKeysFollowTheFocusedField) {
  Configuratie.Voorkeur.AutomatischTabbladen = 1;
  w->PageMain->setCurrentIndex(2);
  HuwelijkTabVerlaten = true;
  Focus(Edit("_DEATPLAC"));
  EXPECT_EQ(w->PageMain->currentWidget(), w->TabOverlijden);
  EXPECT_FALSE(HuwelijkTabVerlaten);
  Focus(Edit("_CODE"));
  EXPECT_EQ(w->PageMain->currentWidget(), w->TabPersoon);
  // A field of no page leaves the page alone.
  w->PageMain->setCurrentWidget(w->TabGeboorte);
  Focus(Edit("_BIRTSOUR"));
  EXPECT_EQ(w->PageMain->currentWidget(), w->TabGeboorte);
  Focus(Edit("_NAMEFIRS"));
  EXPECT_EQ(w->PageMain->currentWidget(), w->TabPersoon);
  Configuratie.Voorkeur.AutomatischTabbladen = 0;
  Focus(Edit("_DEATPLAC"));
  EXPECT_EQ(w->PageMain->currentWidget(), w->TabPersoon);

  const char* const namen[] = {"MenuVensterGanaarVorige", "MenuVensterGanaarReferentie",
                               "MenuVensterGanaarVolgende", "ToonVorigGekoppeldBestand",
                               "ToonVolgendGekoppeldBestand"};
  const char* const toetsen[] = {"Ctrl+Left", "Ctrl+Home", "Ctrl+Right", "Left", "Right"};
  for (const char* naam : namen) {
    EXPECT_TRUE(w->Actie(QString::fromLatin1(naam))->shortcut().isEmpty()) << naam;
  }
  w->PageMain->setCurrentWidget(w->TabDiversen);
  auto* prive = qobject_cast<QCheckBox*>(w->DataVeld(QStringLiteral("_PRIV")));
  ASSERT_NE(prive, nullptr);
  Focus(prive);
  for (size_t i = 0; i < std::size(namen); ++i) {
    EXPECT_EQ(w->Actie(QString::fromLatin1(namen[i]))->shortcut(),
              QKeySequence(QString::fromLatin1(toetsen[i])))
        << namen[i];
  }
}

TEST_F(VeldenTest, AWeightThatIsNoWholeNumberIsReportedOnceAndDropped) {
  Toon(Familie::kPieter);
  const std::string gewicht = Opgeslagen(Familie::kPieter, "_BIRTWEIG");
  w->PageMain->setCurrentWidget(w->TabGeboorte);
  QLineEdit* veld = Edit("_BIRTWEIG");
  Focus(veld);
  veld->setText(QStringLiteral("3,5"));
  Focus(Edit("_BIRTTIME"));
  ASSERT_EQ(vraag.gevraagd.size(), 1u);
  EXPECT_EQ(vraag.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_NE(vraag.gevraagd[0].tekst.find("gewicht"), std::string::npos);
  EXPECT_EQ(QStringToCp1252(veld->text()), gewicht);
  EXPECT_EQ(Opgeslagen(Familie::kPieter, "_BIRTWEIG"), gewicht);
  EXPECT_TRUE(w->VeldOpgeslagen || QApplication::focusWidget() == Edit("_BIRTTIME"));

  // Typed again and left pending: the rebuild and the navigation go on and
  // report it once.
  Focus(veld);
  veld->setText(QStringLiteral("zwaar"));
  w->RefreshPersoon(false, false);
  w->GotoPersoon(Familie::kTom, true);
  w->RefreshPersoon(false, false);
  EXPECT_EQ(vraag.gevraagd.size(), 2u);
  EXPECT_EQ(w->HuidigePersoon->persoonId, Familie::kTom);
  EXPECT_EQ(Opgeslagen(Familie::kPieter, "_BIRTWEIG"), gewicht);
}

// A text the date or time reader finds nothing in keeps the stored value,
// shown again in the field and its twin, and says why; a date read in part
// is asked, and "Nee" keeps the stored value too.
TEST_F(VeldenTest, ATypoNeverErasesAStoredDateOrTime) {
  PersonComplete(&f.Boom(), Familie::kTom, true).SetTekst("_BIRTTIME", "10:30");
  const struct {
    uint32_t persoon;
    const char* veld;
    const char* getypt;
    const char* opgeslagen;  // as stored afterwards; nullptr: unchanged
    const char* melding;     // a part of the message; nullptr: none
    VraagSoort soort;
  } kGevallen[] = {
      {Familie::kTom, "_BIRTDATE", "abc", nullptr, "niet als datum gelezen", VraagSoort::Fout},
      {Familie::kWillem, "_BAPTDATE2", "xyz", nullptr, "niet als datum gelezen", VraagSoort::Fout},
      {Familie::kTom, "_BIRTTIME", "tien uur", nullptr, "niet als tijd gelezen", VraagSoort::Fout},
      {Familie::kTom, "_BIRTDATE", "31 februari 1900", nullptr, "gelezen is 28-02-1900",
       VraagSoort::Vraag},
      {Familie::kWillem, "_BAPTDATE2", "31-4-1900", nullptr, "gelezen is 30-04-1900",
       VraagSoort::Vraag},
      {Familie::kTom, "_BIRTTIME", "9:15", "09:15", nullptr, VraagSoort::Fout},
  };
  w->PageMain->setCurrentWidget(w->TabGeboorte);
  for (const auto& g : kGevallen) {
    Toon(g.persoon);
    const std::string voor = Opgeslagen(g.persoon, g.veld);
    ASSERT_FALSE(voor.empty()) << g.veld;
    QLineEdit* veld = Edit(g.veld);
    Focus(veld);
    veld->selectAll();
    VeldTyp(veld, QString::fromLatin1(g.getypt));
    vraag.gevraagd.clear();
    Focus(Edit("_BIRTSOUR"));
    const std::string na = Opgeslagen(g.persoon, g.veld);
    EXPECT_EQ(na, g.opgeslagen != nullptr ? g.opgeslagen : voor) << g.getypt;
    EXPECT_EQ(QStringToCp1252(veld->text()), na) << g.getypt;
    const std::string_view tweeling = veld_opslag::TweelingVan(g.veld);
    if (!tweeling.empty()) {
      EXPECT_EQ(QStringToCp1252(Edit(std::string(tweeling).c_str())->text()), na) << g.getypt;
    }
    if (g.melding == nullptr) {
      EXPECT_TRUE(vraag.gevraagd.empty()) << g.getypt;
    } else {
      ASSERT_EQ(vraag.gevraagd.size(), 1u) << g.getypt;
      EXPECT_EQ(vraag.gevraagd[0].soort, g.soort);
      EXPECT_NE(vraag.gevraagd[0].tekst.find(g.melding), std::string::npos)
          << vraag.gevraagd[0].tekst;
    }
  }
}

// The add dialog's rule in the main panel: a person keeps a surname, a first
// name or a call name.
TEST_F(VeldenTest, TheLastNameOfAPersonCannotBeCleared) {
  QLineEdit* voornamen = Edit("_NAMEFIRS");
  QLineEdit* achternaam = Edit("_SURN");
  Focus(voornamen);
  voornamen->clear();
  Focus(achternaam);
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_NAMEFIRS"), "");
  EXPECT_TRUE(vraag.gevraagd.empty());

  achternaam->clear();
  Focus(Edit("_CODE"));
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_SURN"), "Smit");
  EXPECT_EQ(achternaam->text(), QStringLiteral("Smit"));
  ASSERT_EQ(vraag.gevraagd.size(), 1u);
  EXPECT_EQ(vraag.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_NE(vraag.gevraagd[0].tekst.find("achternaam, voornaam of roepnaam"), std::string::npos);

  // A call name typed in its place lets the surname go.
  QLineEdit* roepnaam = Edit("_NAMENICK");
  Focus(roepnaam);
  roepnaam->setText(QStringLiteral("Tommie"));
  Focus(achternaam);
  achternaam->clear();
  Focus(Edit("_CODE"));
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_SURN"), "");
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_NAMENICK"), "Tommie");
  EXPECT_EQ(vraag.gevraagd.size(), 1u);
}

TEST_F(VeldenTest, APendingEditIsStoredBeforeNavigationWhileTheCursorStays) {
  QLineEdit* naam = Edit("_SURN");
  Focus(naam);
  naam->setText(QStringLiteral("Smid"));
  w->GotoPersoon(Familie::kLisa, true);
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_SURN"), "Smid");
  EXPECT_EQ(QApplication::focusWidget(), naam);
  const std::string lisa = Opgeslagen(Familie::kLisa, "_SURN");
  EXPECT_EQ(QStringToCp1252(naam->text()), lisa);
  // The field remembers the new person's value: leaving it stores nothing.
  EXPECT_EQ(w->VeldTekst, lisa);
  Herbouwd();
  Focus(Edit("_CODE"));
  EXPECT_FALSE(Herbouwd());
  EXPECT_EQ(Opgeslagen(Familie::kLisa, "_SURN"), lisa);
}

// Keys can reach a field before its window is active (the window is
// activated late after a dialog closes); the focus that arrives with the
// activation must not take the typed text for the stored one.
TEST_F(VeldenTest, TextTypedBeforeTheWindowIsActiveIsStoredOnLeaving) {
  w->PageMain->setCurrentWidget(w->TabGeboorte);
  QWidget ander;
  ander.show();
  ander.activateWindow();
  QElapsedTimer klok;
  klok.start();
  while (!ander.isActiveWindow() && klok.elapsed() < 5000) QApplication::processEvents();
  ASSERT_FALSE(w->isActiveWindow());

  QLineEdit* datum = Edit("_BIRTDATE");
  datum->setFocus(Qt::MouseFocusReason);
  datum->selectAll();
  VeldTyp(datum, QStringLiteral("12-03-1920"));
  w->activateWindow();
  klok.restart();
  while (!w->isActiveWindow() && klok.elapsed() < 5000) QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), datum);

  // The place typed after it, as a new user does.
  QLineEdit* plaats = Edit("_BIRTPLAC");
  Focus(plaats);
  plaats->selectAll();
  VeldTyp(plaats, QStringLiteral("Utrecht"));
  Focus(Edit("_BIRTSOUR"));
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_BIRTDATE"), "12-03-1920");
  EXPECT_EQ(Opgeslagen(Familie::kTom, "_BIRTPLAC"), "Utrecht");
  EXPECT_EQ(datum->text(), QStringLiteral("12-03-1920"));
}

TEST_F(VeldenTest, ANameChangeRefillsTheActivePersonListASourceDoesNot) {
  SchrijfStandaardKolommen(Configuratie, false);
  auto lijst = std::make_unique<TFrmPersonen>(nullptr, &f.Boom());
  FrmPersonen = lijst.get();
  f.Boom().personenlijstActief = true;
  const PERSOON_REC henk = f.Index().GetPersoon(Familie::kHenk);
  lijst->Frame()->FillGrid(&henk);
  ASSERT_EQ(lijst->Frame()->GetHuidigePersoon(), Familie::kHenk);

  struct Geval {
    const char* veld;
    const char* tekst;
    uint32_t rij;  // the list's current row afterwards
  };
  const Geval gevallen[] = {
      {"_BIRTSOUR", "Doopboek", Familie::kHenk},
      {"_NAMEFIRS", "Thomas", Familie::kTom},
  };
  for (const Geval& g : gevallen) {
    w->PageMain->setCurrentWidget(w->TabGeboorte);
    QLineEdit* veld = Edit(g.veld);
    Focus(veld);
    veld->setText(QString::fromLatin1(g.tekst));
    Focus(Edit("_CODE"));
    EXPECT_EQ(Opgeslagen(Familie::kTom, g.veld), g.tekst);
    EXPECT_EQ(lijst->Frame()->GetHuidigePersoon(), g.rij) << g.veld;
  }
  f.Boom().personenlijstActief = false;
  lijst.reset();
  EXPECT_EQ(FrmPersonen, nullptr);
}

TEST_F(VeldenTest, ACheckBoxIsStoredByItsStateAndDeceasedCannotBeCleared) {
  Toon(Familie::kGreet);
  w->PageMain->setCurrentWidget(w->TabOverlijden);
  auto* ovl = qobject_cast<QCheckBox*>(w->DataVeld(QStringLiteral("_DEAT")));
  ASSERT_NE(ovl, nullptr);
  ASSERT_TRUE(ovl->isChecked());
  Focus(ovl);
  {
    const VensterVullenScope stil;  // as if the click handler had not run
    ovl->setChecked(false);
  }
  Focus(Edit("_DEATCAUS"));
  EXPECT_TRUE(PersonComplete(&f.Boom(), Familie::kGreet, true).persoon.persoon.Overleden());
  EXPECT_TRUE(ovl->isChecked());
}

}  // namespace
