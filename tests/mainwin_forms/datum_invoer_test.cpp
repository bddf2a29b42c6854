// A date typed into the person panel or the fact dialog is stored as meant,
// or not without asking: the same table of typed texts through the real
// birth and death fields (keys and focus) and through the real fact dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/user_interface.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_venster.h"
#include "fixtures/getypte_invoer.h"
#include "mainwin/forms/dlg_feit.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "records/feit.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;
using fixtures::Focus;
using fixtures::InDialoog;
using fixtures::Kijker;
using fixtures::kJa;
using fixtures::kNee;

// One typed text: what it is read as (the numeric date text), and whether
// the user is asked before it is stored.
struct Typering {
  const char* getypt;
  const char* gelezen;
  bool vraag;
};

const Typering kRijen[] = {
    // Stored today as something else, without a word.
    {"12 maart 195O", "12-10-195", true},  // the letter O
    {"1950-03-12", "12-03-1950", false},
    {"2020-12-31", "31-12-2020", false},
    {"32-1-1900", "?-01-1900", true},
    {"tussen 1900 en 1910", "1910", true},
    {"31 februari 1900", "28-02-1900", true},
    // Read whole: stored as today.
    {"12-3-1950", "12-03-1950", false},
    {"12 maart 1950", "12-03-1950", false},
    {"ca 1850", "\xB1"
                "1850",
     false},
    {"voor 1900", "<1900", false},
    {"maart 1950", "?-03-1950", false},
    {"1950", "1950", false},
};

class DatumInvoerTest : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetDatumScheidingsteken("-");
  }
  void TearDown() override {
    FamilieVensterTest::TearDown();
    SetDatumScheidingsteken("");
    Configuratie = CONFIGURATIE_REC{};
  }
  void Open(uint32_t persoon) {
    OpenVenster(persoon);
    SetUserInterface(&kijker_);
    fixtures::Activeer(W());
  }

  Kijker kijker_;
};

// A key pressed and released, as the keyboard gives it; the key code of a
// printable character is its upper-case form.
void Typ(QWidget* veld, const QString& tekst) {
  for (const QChar c : tekst) {
    const int toets = c.toUpper().unicode();
    QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier, QString(c));
    QApplication::sendEvent(veld, &druk);
    QKeyEvent los(QEvent::KeyRelease, toets, Qt::NoModifier, QString(c));
    QApplication::sendEvent(veld, &los);
  }
}

// What a row asked: nothing, or one question naming the date as read, with
// "Nee" focused and the field still holding what was typed.
void VraagVanDeRij(const Kijker& kijker, const Typering& r) {
  if (!r.vraag) {
    EXPECT_TRUE(kijker.gevraagd.empty());
    return;
  }
  ASSERT_EQ(kijker.gevraagd.size(), 1u);
  EXPECT_EQ(kijker.gevraagd[0].soort, VraagSoort::Vraag);
  EXPECT_TRUE(kijker.gevraagd[0].focus_nee);
  EXPECT_NE(kijker.gevraagd[0].tekst.find(r.gelezen), std::string::npos)
      << kijker.gevraagd[0].tekst;
  EXPECT_EQ(kijker.veldBijVraag[0], r.gelezen);
}

TEST_F(DatumInvoerTest, ADateTypedIntoThePersonPanelIsStoredAsMeantOrAsked) {
  Open(Familie::kTom);
  const char* const kOud = "01-01-1901";
  const auto opgeslagen = [&](const char* veld) {
    return PersonComplete(&familie_.Boom(), Familie::kTom, true).AccessTekst(false, veld, "");
  };
  for (const char* naam : {"_BIRTDATE", "_DEATDATE"}) {
    auto* veld = qobject_cast<QLineEdit*>(W().DataVeld(QString::fromLatin1(naam)));
    ASSERT_NE(veld, nullptr) << naam;
    kijker_.veld = veld;
    for (const Typering& r : kRijen) {
      // Without a question one pass; with one, "Nee" (the default) first.
      for (const bool ja : r.vraag ? std::vector<bool>{false, true} : std::vector<bool>{true}) {
        SCOPED_TRACE(std::string(naam) + " " + r.getypt + (ja ? " ja" : " nee"));
        ASSERT_FALSE(
            PersonComplete(&familie_.Boom(), Familie::kTom, true).SetTekst(naam, kOud).Geweigerd());
        W().RefreshPersoon(false, false);
        ASSERT_EQ(opgeslagen(naam), kOud);
        Focus(veld);
        veld->selectAll();
        Typ(veld, QString::fromLatin1(r.getypt));
        kijker_.Wis();
        kijker_.antwoorden = {ja ? kJa : kNee};
        Focus(W().DataVeld(QStringLiteral("_CODE")));

        const std::string verwacht = ja ? r.gelezen : kOud;
        EXPECT_EQ(opgeslagen(naam), verwacht);
        EXPECT_EQ(QStringToCp1252(veld->text()), verwacht);
        VraagVanDeRij(kijker_, r);
      }
    }
  }

  // A text nothing is read in is refused with its message.
  auto* geboren = qobject_cast<QLineEdit*>(W().DataVeld(QStringLiteral("_BIRTDATE")));
  const std::string voor = opgeslagen("_BIRTDATE");
  Focus(geboren);
  geboren->selectAll();
  Typ(geboren, QStringLiteral("abc"));
  kijker_.Wis();
  Focus(W().DataVeld(QStringLiteral("_CODE")));
  EXPECT_EQ(opgeslagen("_BIRTDATE"), voor);
  EXPECT_EQ(QStringToCp1252(geboren->text()), voor);
  ASSERT_EQ(kijker_.gevraagd.size(), 1u);
  EXPECT_EQ(kijker_.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_EQ(kijker_.gevraagd[0].tekst,
            "De datum is niet opgeslagen: de tekst is niet als datum gelezen.");
}

class FeitDatumTest : public DatumInvoerTest {
 protected:
  void SetUp() override {
    DatumInvoerTest::SetUp();
    dialoog_ = std::make_unique<TDlgFeit>();
    DlgFeit = dialoog_.get();
    Open(Familie::kPieter);
  }
  void TearDown() override {
    DatumInvoerTest::TearDown();
    DlgFeit = nullptr;
    dialoog_.reset();
  }
  uint32_t Van() { return W().HuidigePersoon->feiten.at(0).fromDate; }

  std::unique_ptr<TDlgFeit> dialoog_;
};

TEST_F(FeitDatumTest, ADateTypedIntoTheFactDialogIsStoredAsMeantOrAsked) {
  TFrmPersoon& w = W();
  TDlgFeit& d = *dialoog_;
  kijker_.veld = d.EdtVan;
  ASSERT_EQ(w.HuidigePersoon->feiten.size(), 1u);
  for (const Typering& r : kRijen) {
    for (const bool ja : r.vraag ? std::vector<bool>{false, true} : std::vector<bool>{true}) {
      SCOPED_TRACE(std::string(r.getypt) + (ja ? " ja" : " nee"));
      FEIT oud = w.HuidigePersoon->feiten.at(0);
      oud.fromDate = Datum::Maak(1901, 1, 1, DatumKwalificatie::Geen, false).GetWaarde();
      ASSERT_TRUE(familie_.Boom().UpdateFeit(oud));
      w.RefreshPersoon(false, false);
      const uint32_t voor = Van();
      const std::string voorTekst = DatumToTekst(Datum(voor), 0, false);
      ASSERT_NE(voorTekst, r.gelezen);
      kijker_.Wis();
      kijker_.antwoorden = {ja ? kJa : kNee};
      bool bleefOpen = false;
      std::string veldNa;
      InDialoog([&] {
        d.EdtVan->setFocus();
        d.EdtVan->selectAll();
        Typ(d.EdtVan, QString::fromLatin1(r.getypt));
        d.ButOK->click();
        bleefOpen = d.isVisible();
        veldNa = QStringToCp1252(d.EdtVan->text());
        if (bleefOpen) d.ButCancel->click();
      });
      {
        VensterVullenScope vullen;
        w.GrdFeit->SetCurrentRow(1);
      }
      w.GrdFeit->OnDblClick(0, 1);
      ASSERT_FALSE(d.isVisible());
      ASSERT_EQ(w.HuidigePersoon->feiten.size(), 1u);

      EXPECT_EQ(bleefOpen, !ja);
      EXPECT_EQ(DatumToTekst(Datum(Van()), 0, false), ja ? r.gelezen : voorTekst);
      if (!ja) {
        EXPECT_EQ(Van(), voor);
        EXPECT_EQ(veldNa, voorTekst);  // the old date again in the field
      }
      VraagVanDeRij(kijker_, r);
    }
  }
}

}  // namespace
