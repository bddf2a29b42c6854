// The preferences dialog, offscreen: a typed letter the settings (Windows-1252
// in fixed fields) cannot hold is asked about on OK, as in a tree's field,
// never changed without a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <filesystem>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/pad_veld_bytes.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/voorkeuren_model.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"

namespace {

using fixtures::kJa;
using fixtures::kNee;
using fixtures::Typ;

constexpr int kPaginaGebruiker = 11;

// The script's answers, and at each question the field's text as the user
// sees it (all its letters, where Kijker keeps Windows-1252).
class VeldKijker final : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
    zichtbaar.push_back(veld != nullptr ? veld->text() : QString());
    return binnen.Vraag(verzoek);
  }
  fixtures::Kijker binnen;
  QLineEdit* veld = nullptr;
  std::vector<QString> zichtbaar;
};

class VoorkeurTekens : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&ziet_);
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
    ziet_.veld = veld;
    return veld;
  }

  fixtures::TempDir prog_;
  GeheugenRegister register_;
  VeldKijker ziet_;
  fixtures::Kijker& kijker_ = ziet_.binnen;
  TVoorkeuren d_;
  VOORKEUR_REC blok_{};
};

TEST_F(VoorkeurTekens, AUserNameWithALetterTheSettingsLackIsAskedAboutAndNeeKeepsIt) {
  // Asked, the question speaks of the settings, not of a tree, and the
  // field shows what was typed until "Ja".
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
            "Niet elk teken komt voor in de tekenset van de instellingen (U+0141 wordt L). "
            "Opgeslagen wordt 'Lucja Kowalska'. Deze tekst opslaan?");
  EXPECT_NE(kijker_.gevraagd[0].tekst_getoond.find(u"\u0141 wordt L"), std::u16string::npos);
  EXPECT_TRUE(kijker_.gevraagd[0].focus_nee);
  // While asked, the field shows what was typed, on its own page.
  ASSERT_EQ(ziet_.zichtbaar.size(), 1u);
  EXPECT_EQ(ziet_.zichtbaar[0], getypt);
  EXPECT_EQ(d_.Pagina(), kPaginaGebruiker);
  // "Nee": the dialog stays with the text as typed; nothing is stored.
  EXPECT_TRUE(d_.isVisible());
  EXPECT_EQ(naam->text(), getypt);
  EXPECT_EQ(d_.focusWidget(), naam);
  EXPECT_EQ(std::memcmp(&voor, &blok_, sizeof voor), 0);

  // "Ja": the name is stored as the question said.
  kijker_.Wis();
  ziet_.zichtbaar.clear();
  kijker_.antwoorden = {kJa};
  d_.ButOK->click();
  EXPECT_EQ(kijker_.gevraagd.size(), 1u);
  EXPECT_EQ(ziet_.zichtbaar, std::vector<QString>{getypt});
  EXPECT_FALSE(d_.isVisible());
  ASSERT_TRUE(d_.SaveInstellingen(blok_));
  EXPECT_STREQ(blok_.GebruikerNaam, "Lucja Kowalska");
}

// A folder typed with letters Windows-1252 lacks is the folder on disk: no
// question, stored in the marked form, shown again as typed; only what the
// user named is made. One no stored form holds is refused in words.
TEST_F(VoorkeurTekens, AFolderTypedWithLettersTheSettingsLackIsKeptAsItIsOnDisk) {
  namespace fs = std::filesystem;
  fixtures::TempDir tmp;
  const std::string lodz = tmp.File(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC");
  fs::create_directories(lodz);
  struct Geval {
    const char* veld;
    std::string map;
    PadVeld<260> VOORKEUR_REC::*opslag;
  };
  const Geval gevallen[] = {
      {"EdtMapOverzichten", lodz, &VOORKEUR_REC::RapportMap},
      {"EdtMapVeiligheidskopie", lodz + "/nieuw", &VOORKEUR_REC::MapVeiligheidskopie},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.veld);
    d_.LoadInstellingen(blok_);
    d_.show();
    kijker_.Wis();
    TypIn(g.veld, QString::fromStdString(g.map));
    d_.ButOK->click();
    EXPECT_TRUE(kijker_.gevraagd.empty()) << kijker_.gevraagd.front().tekst;
    EXPECT_FALSE(d_.isVisible());
    ASSERT_TRUE(d_.SaveInstellingen(blok_));
    EXPECT_EQ(fixtures::VeldBytes(blok_.*g.opslag), "\x1E" + g.map + "/\x1F");
    EXPECT_TRUE(fs::is_directory(g.map));
    d_.LoadInstellingen(blok_);
    EXPECT_EQ(d_.Tekst(QString::fromLatin1(g.veld))->text(), QString::fromStdString(g.map + "/"));
  }
  // Only the folders named: the one picked and the one typed below it.
  std::vector<std::string> gemaakt;
  for (const auto& e : fs::recursive_directory_iterator(tmp.Path())) {
    gemaakt.push_back(e.path().string());
  }
  EXPECT_EQ(gemaakt.size(), 2u);

  const VOORKEUR_REC voor = blok_;
  d_.show();
  kijker_.Wis();
  QLineEdit* veld = d_.Tekst(QStringLiteral("EdtMapOverzichten"));
  veld->setText(QString::fromStdString(lodz) + QChar(0x1E));
  d_.ButOK->click();
  ASSERT_EQ(kijker_.gevraagd.size(), 1u);
  EXPECT_EQ(kijker_.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_EQ(kijker_.gevraagd[0].tekst.rfind(
                "Dit pad bevat een teken dat niet kan worden opgeslagen: ", 0),
            0u);
  EXPECT_TRUE(d_.isVisible());
  EXPECT_EQ(d_.focusWidget(), veld);
  EXPECT_EQ(std::memcmp(&voor, &blok_, sizeof voor), 0);
}

// A report font whose name is in a script the settings cannot hold (a
// family as a desktop in Chinese names it) is refused in words on OK, never
// kept as "?": the dialog stays, the block is as it was.
TEST_F(VoorkeurTekens, AFontNamedInAnotherScriptIsRefusedInWords) {
  const QString naam = QString::fromUtf8("\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF");
  d_.CmbFont->insertItem(0, naam);
  d_.CmbFont->setCurrentIndex(0);
  const VOORKEUR_REC voor = blok_;
  d_.ButOK->click();
  ASSERT_EQ(kijker_.gevraagd.size(), 1u);
  EXPECT_EQ(kijker_.gevraagd[0].tekst,
            "De naam van dit lettertype bevat tekens die de instellingen niet kunnen bewaren. "
            "Kies een ander lettertype: " +
                platform::PathToMessageText(naam.toStdString()));
  EXPECT_TRUE(d_.isVisible());
  EXPECT_EQ(std::memcmp(&voor, &blok_, sizeof voor), 0);
  EXPECT_FALSE(d_.SaveInstellingen(blok_));
  EXPECT_EQ(std::memcmp(&voor, &blok_, sizeof voor), 0);
}

}  // namespace
