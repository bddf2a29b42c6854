// The preferences dialog, offscreen: a typed letter the settings (Windows-1252
// in fixed fields) cannot hold is asked about on OK, as in a tree's field,
// never changed without a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/voorkeuren_model.h"
#include "settings/configuratie.h"

namespace {

using fixtures::kJa;
using fixtures::kNee;
using fixtures::Typ;

constexpr int kPaginaGebruiker = 11;

class VoorkeurTekens : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&kijker_);
    d_.ProgrammaMap = prog_.Path().string();
    d_.LoadInstellingen(blok_);
    d_.ZetPagina(kPaginaAlgemeen);
    d_.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    d_.hide();
    SetUserInterface(nullptr);
    SetRegister(nullptr);
  }
  // Typed into the field, after what it held.
  QLineEdit* TypIn(const char* naam, const QString& tekst) {
    QLineEdit* veld = d_.Tekst(QString::fromLatin1(naam));
    veld->clear();
    veld->setFocus();
    Typ(veld, tekst);
    kijker_.veld = veld;
    return veld;
  }

  fixtures::TempDir prog_;
  GeheugenRegister register_;
  fixtures::Kijker kijker_;
  TVoorkeuren d_;
  VOORKEUR_REC blok_{};
};

TEST_F(VoorkeurTekens, AUserNameWithALetterTheSettingsLackIsAskedAboutAndNeeKeepsIt) {
  // A letter Windows-1252 holds is kept as it is, without a question.
  TypIn("edtNaam", QString::fromUtf8("Zo\xC3\xAB Smit"));
  d_.ButOK->click();
  EXPECT_FALSE(d_.isVisible());
  EXPECT_TRUE(kijker_.gevraagd.empty());
  ASSERT_TRUE(d_.SaveInstellingen(blok_));
  EXPECT_STREQ(blok_.GebruikerNaam, "Zo\xEB Smit");

  d_.LoadInstellingen(blok_);
  d_.ZetPagina(kPaginaAlgemeen);
  d_.show();
  const QString getypt = QString::fromUtf8("\xC5\x81ucja Kowalska");
  QLineEdit* naam = TypIn("edtNaam", getypt);
  const VOORKEUR_REC voor = blok_;
  kijker_.antwoorden = {kNee};
  d_.ButOK->click();
  ASSERT_EQ(kijker_.gevraagd.size(), 1u);
  EXPECT_EQ(kijker_.gevraagd[0].tekst,
            "Niet elk teken komt voor in de tekenset van de stamboom (U+0141 wordt L). "
            "Opgeslagen wordt 'Lucja Kowalska'. Deze tekst opslaan?");
  EXPECT_NE(kijker_.gevraagd[0].tekst_getoond.find(u"\u0141 wordt L"), std::u16string::npos);
  EXPECT_TRUE(kijker_.gevraagd[0].focus_nee);
  // While asked, the field shows what would be stored, on its own page.
  EXPECT_EQ(kijker_.veldBijVraag[0], "Lucja Kowalska");
  EXPECT_EQ(d_.Pagina(), kPaginaGebruiker);
  // "Nee": the dialog stays with the text as typed; nothing is stored.
  EXPECT_TRUE(d_.isVisible());
  EXPECT_EQ(naam->text(), getypt);
  EXPECT_EQ(d_.focusWidget(), naam);
  EXPECT_EQ(std::memcmp(&voor, &blok_, sizeof voor), 0);

  // "Ja": the name is stored as the question said.
  kijker_.Wis();
  kijker_.antwoorden = {kJa};
  d_.ButOK->click();
  EXPECT_EQ(kijker_.gevraagd.size(), 1u);
  EXPECT_FALSE(d_.isVisible());
  ASSERT_TRUE(d_.SaveInstellingen(blok_));
  EXPECT_STREQ(blok_.GebruikerNaam, "Lucja Kowalska");
}

}  // namespace
