// Letters the tree cannot store, typed or pasted into the person panel or
// the fact dialog, are replaced as the GEDCOM import replaces them, and only
// after the user saw what will be stored and agreed; the tree, a fresh read
// and a GEDCOM export then hold that text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/progress.h"
#include "app/user_interface.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/familie_venster.h"
#include "fixtures/getypte_invoer.h"
#include "gedcom/export/gedcom_exporter.h"
#include "mainwin/forms/dlg_feit.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/veld_opslag.h"
#include "model/stamboom.h"
#include "records/feit.h"
#include "records/text_pools.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;
using fixtures::Focus;
using fixtures::InDialoog;
using fixtures::Kijker;
using fixtures::kJa;
using fixtures::kNee;
using fixtures::Plak;
using fixtures::Typ;
using fixtures::VeldTekst;

// The shared letters and one the tree keeps as two.
const QString kGetypt = QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x80 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
// As the tree keeps it (Windows-1252), and the question that says so.
const std::string kBewaard = "L\xF3" "dz l\xB7 ?? ?";
const std::string kVraag =
    "Niet elk teken komt voor in de tekenset van de stamboom (U+0141 wordt L, U+017A wordt z, "
    "U+0140 wordt l\xB7, U+4E2D wordt ?, U+6587 wordt ?, U+1F600 wordt ?). Opgeslagen wordt "
    "'L\xF3" "dz l\xB7 ?? ?'. Deze tekst opslaan?";
// The same text in a UTF-8 GEDCOM file.
const std::string kBewaardUtf8 = "L\xC3\xB3" "dz l\xC2\xB7 ?? ?";

void Invoer(QWidget* veld, bool plak) {
  if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) {
    m->clear();  // typing over a memo's selection is another matter
  } else if (auto* e = qobject_cast<QLineEdit*>(veld)) {
    e->selectAll();
  }
  plak ? Plak(veld, kGetypt) : Typ(veld, kGetypt);
  ASSERT_EQ(VeldTekst(veld), kGetypt);
}

// One question with "Nee" first, the field holding what was typed while it
// is open (kBewaard as the tree would keep it).
void EenVraag(const Kijker& kijker) {
  ASSERT_EQ(kijker.gevraagd.size(), 1u);
  EXPECT_EQ(kijker.gevraagd[0].soort, VraagSoort::Vraag);
  EXPECT_TRUE(kijker.gevraagd[0].focus_nee);
  EXPECT_EQ(kijker.gevraagd[0].tekst, kVraag);
  EXPECT_EQ(kijker.veldBijVraag[0], kBewaard);
}

class TekensInvoerTest : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.NotitieZichtbaar = 1;
  }
  void TearDown() override {
    FamilieVensterTest::TearDown();
    Configuratie = CONFIGURATIE_REC{};
  }
  void Open(uint32_t persoon) {
    OpenVenster(persoon);
    SetUserInterface(&kijker_);
    fixtures::Activeer(W());
  }
  // The family as a UTF-8 GEDCOM file.
  std::string Export() {
    gedcom::ExportOpties opties;
    opties.set = gedcom::UitvoerSet::Utf8;
    opties.alleenPubliek = false;
    GeenVoortgang voortgang;
    gedcom::GedcomExporter exporter(familie_.Boom(), opties);
    std::vector<uint32_t> ids;
    for (const PERSOON* p : familie_.Index().Zichtbaar()) ids.push_back(p->id);
    const gedcom::ExportResultaat r =
        exporter.Export((familie_.Map() / "uit.ged").string(), ids, voortgang, {});
    std::ifstream in(r.pad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static size_t Tel(const std::string& tekst, const std::string& deel) {
    size_t n = 0;
    for (size_t i = tekst.find(deel); i != std::string::npos; i = tekst.find(deel, i + 1)) ++n;
    return n;
  }

  Kijker kijker_;
};

TEST_F(TekensInvoerTest, ThePersonPanelStoresReplacedLettersOnlyAfterSayingSo) {
  Open(Familie::kTom);
  const auto opgeslagen = [&](const char* veld) {
    return PersonComplete(&familie_.Boom(), Familie::kTom, true).AccessTekst(false, veld, "");
  };
  // Leaves the field for another, as a click does.
  const auto verlaat = [&] {
    W().DataVeld(QStringLiteral("_CODE"))->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  };
  // A place, a source and the person's note; typed and pasted.
  const char* const kVelden[] = {"_BIRTPLAC", "_BIRTSOUR", "_NOTE"};
  for (const char* naam : kVelden) {
    QWidget* veld = W().DataVeld(QString::fromLatin1(naam));
    ASSERT_NE(veld, nullptr) << naam;
    const int pagina = veld_opslag::TabbladVan(naam);
    if (pagina >= 0) W().PageMain->setCurrentIndex(pagina);
    kijker_.veld = veld;
    for (const bool plak : {false, true}) {
      for (const bool ja : {false, true}) {
        SCOPED_TRACE(std::string(naam) + (plak ? " geplakt" : " getypt") + (ja ? " ja" : " nee"));
        ASSERT_FALSE(PersonComplete(&familie_.Boom(), Familie::kTom, true)
                         .SetTekst(naam, "Oud")
                         .Geweigerd());
        W().RefreshPersoon(false, false);
        ASSERT_EQ(opgeslagen(naam), "Oud");
        Focus(veld);
        Invoer(veld, plak);
        kijker_.Wis();
        kijker_.antwoorden = {ja ? kJa : kNee};
        verlaat();

        EenVraag(kijker_);
        EXPECT_EQ(opgeslagen(naam), ja ? kBewaard : "Oud");
        if (ja) {
          EXPECT_EQ(QStringToCp1252(VeldTekst(veld)), kBewaard);
          continue;
        }
        // Nothing stored: the field holds what was typed, with the focus, for
        // mending; leaving it again with that text asks nothing more and
        // stores nothing.
        EXPECT_EQ(VeldTekst(veld), kGetypt);
        EXPECT_EQ(QApplication::focusWidget(), veld);
        kijker_.Wis();
        verlaat();
        EXPECT_TRUE(kijker_.gevraagd.empty());
        EXPECT_EQ(opgeslagen(naam), "Oud");
        EXPECT_EQ(VeldTekst(veld), kGetypt);
        // Mended, it is stored as any text.
        Focus(veld);
        if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) m->setPlainText(Cp1252ToQString(kBewaard));
        if (auto* e = qobject_cast<QLineEdit*>(veld)) e->setText(Cp1252ToQString(kBewaard));
        verlaat();
        EXPECT_TRUE(kijker_.gevraagd.empty());
        EXPECT_EQ(opgeslagen(naam), kBewaard);
      }
    }
  }
  // What was stored is what an export writes, once per field.
  EXPECT_EQ(Tel(Export(), kBewaardUtf8), 3u);

  // A text the tree can hold is stored without a question.
  QWidget* plaats = W().DataVeld(QStringLiteral("_BIRTPLAC"));
  W().PageMain->setCurrentIndex(veld_opslag::TabbladVan("_BIRTPLAC"));
  Focus(plaats);
  qobject_cast<QLineEdit*>(plaats)->selectAll();
  Typ(plaats, QString::fromUtf8("\xC3\x89\x63ouen \xE2\x82\xAC"));
  kijker_.Wis();
  Focus(W().DataVeld(QStringLiteral("_CODE")));
  EXPECT_TRUE(kijker_.gevraagd.empty());
  EXPECT_EQ(opgeslagen("_BIRTPLAC"), "\xC9" "couen \x80");
}

class FeitTekensTest : public TekensInvoerTest {
 protected:
  void SetUp() override {
    TekensInvoerTest::SetUp();
    dialoog_ = std::make_unique<TDlgFeit>();
    DlgFeit = dialoog_.get();
  }
  void TearDown() override {
    TekensInvoerTest::TearDown();
    DlgFeit = nullptr;
    dialoog_.reset();
  }
  // Opens the person's first fact with a double click.
  void OpenFeit() {
    {
      VensterVullenScope vullen;
      W().GrdFeit->SetCurrentRow(1);
    }
    W().GrdFeit->OnDblClick(0, 1);
    ASSERT_FALSE(dialoog_->isVisible());
  }
  std::string PoolTekst(int pool, uint32_t id) {
    if (id == 0) return {};
    const auto t = familie_.Boom().Pool(PoolSlot(pool))->GetText(id);
    return t ? std::string(*t) : std::string();
  }

  std::unique_ptr<TDlgFeit> dialoog_;
};

TEST_F(FeitTekensTest, TheFactDialogStoresReplacedLettersOnlyAfterSayingSo) {
  Open(Familie::kPieter);
  TFrmPersoon& w = W();
  TDlgFeit& d = *dialoog_;
  ASSERT_EQ(w.HuidigePersoon->feiten.size(), 1u);
  struct Veld {
    const char* naam;
    QWidget* veld;
    int pool;
    uint32_t FEIT::*id;
  };
  // The street, the place, the fact's note and its source.
  const Veld velden[] = {{"straat", d.EdtStraat, kPoolStraat, &FEIT::value},
                         {"plaats", d.EdtPlaats, kPoolPlaats, &FEIT::place},
                         {"notitie", d.EdtOpmAdres, kPoolNotitie, &FEIT::note},
                         {"bron", d.EdtBron, kPoolBron, &FEIT::source}};
  for (const Veld& v : velden) {
    kijker_.veld = v.veld;
    for (const bool ja : {false, true}) {
      SCOPED_TRACE(std::string(v.naam) + (ja ? " ja" : " nee"));
      const FEIT voor = w.HuidigePersoon->feiten.at(0);
      kijker_.Wis();
      kijker_.antwoorden = {ja ? kJa : kNee};
      bool bleefOpen = false;
      QString veldNa;
      InDialoog([&] {
        Focus(v.veld);
        Invoer(v.veld, ja);
        d.ButOK->click();
        bleefOpen = d.isVisible();
        veldNa = VeldTekst(v.veld);
        if (bleefOpen) d.ButCancel->click();
      });
      OpenFeit();
      ASSERT_EQ(w.HuidigePersoon->feiten.size(), 1u);

      EenVraag(kijker_);
      EXPECT_EQ(bleefOpen, !ja);
      const FEIT na = PersonComplete(&familie_.Boom(), Familie::kPieter, true).feiten.at(0);
      if (ja) {
        EXPECT_EQ(PoolTekst(v.pool, na.*v.id), kBewaard);
      } else {
        // Nothing stored; the typed text stays in the field for mending.
        EXPECT_EQ(na.*v.id, voor.*v.id);
        EXPECT_EQ(veldNa, kGetypt);
      }
    }
  }
  // The address place goes out as its place and in the address.
  const std::string uit = Export();
  EXPECT_GE(Tel(uit, kBewaardUtf8), 4u);
  EXPECT_EQ(Tel(uit, "?\xC3\xB3" "d?"), 0u);
}

// What an X clipboard that nobody owns offers: data without a single format.
// A paste of it, by either key, leaves each multi-line field of the main
// window and the fact dialog as typed.
TEST_F(FeitTekensTest, APasteWithNothingCopiedLeavesEveryMultiLineFieldAsTyped) {
  Open(Familie::kPieter);
  QApplication::clipboard()->setMimeData(new QMimeData);
  ASSERT_TRUE(QApplication::clipboard()->mimeData()->formats().isEmpty());
  const auto getyptEnGeplakt = [](QPlainTextEdit* veld) {
    veld->clear();
    Typ(veld, QStringLiteral("n"));
    fixtures::PlakToetsen(veld);
    return veld->toPlainText();
  };
  std::vector<QPlainTextEdit*> velden{W().DebugMemo};
  for (const char* naam : {"_NOTE", "_BIRTNOTE", "_PERMNOTE", "_PHOTTITL"}) {
    velden.push_back(qobject_cast<QPlainTextEdit*>(W().DataVeld(QString::fromLatin1(naam))));
    ASSERT_NE(velden.back(), nullptr) << naam;
  }
  for (QPlainTextEdit* veld : velden) {
    EXPECT_EQ(getyptEnGeplakt(veld), QStringLiteral("n")) << veld->objectName().toStdString();
  }
  TDlgFeit& d = *dialoog_;
  std::vector<QString> inDialoog;
  InDialoog([&] {
    for (QPlainTextEdit* veld : {d.EdtOpmReligie, d.EdtOv1}) {
      inDialoog.push_back(getyptEnGeplakt(veld));
    }
    d.ButCancel->click();
  });
  OpenFeit();
  EXPECT_EQ(inDialoog, std::vector<QString>(2, QStringLiteral("n")));
  QApplication::clipboard()->clear();
}

}  // namespace
