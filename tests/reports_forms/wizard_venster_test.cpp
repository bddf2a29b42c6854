// The report wizard offscreen, walked as a new user would: the web route
// from page 0 to "OK" with the program's own fragments, the import route
// with two old templates, "Vorige", the question of page 8 and the checks
// on typed names and folders; a screenshot of every page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/familie_venster.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "reports/engine/sjab.h"
#include "reports/forms/frm_wizzard.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_menu.h"
#include "settings/configuratie.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

// Binary mode hands line endings over unchanged, which the later check on '\r' depends on. A file
// that cannot be opened gives an empty text, so the checks on how a description begins fail
// instead of crashing.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parent folders are made first because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete on return; an existing file is
// overwritten.
void Schrijf(const std::string& pad, const std::string& tekst) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << tekst;
}

// The first grab is thrown away: it makes the widget lay itself out and paint, and the events that
// follow from that are handled before the second grab is saved. A failing ASSERT leaves only this
// helper, so the calling test goes on.
void Foto(QWidget& w, const QString& naam) {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(map));
  w.grab();
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(map + "/" + naam + ".png"));
}

class WizardVenster : public ::testing::Test {
 protected:
  WizardVenster() : bewaard_(Configuratie) {
    ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, map_.File("Eigen sjablonen"));
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.File("Rapportuitvoer"));
    SetUserInterface(&vragen_);
    SetRegister(&register_);
    // The folder is read from the member at the moment of the click, so a test sets gekozen_map_
    // before it presses a folder button.
    w_.KiesMap = [this](std::string& map) {
      map = gekozen_map_;
      return true;
    };
    // The three different channel values show up as #123456 in the style text, so swapped channels
    // would be noticed.
    w_.KiesKleur = [](QColor& kleur) {
      kleur = QColor(0x12, 0x34, 0x56);
      return true;
    };
    w_.KiesFont = [](QFont& font, QColor& kleur) {
      font = QFont(QStringLiteral("Verdana"), 12);
      kleur = QColor(0x10, 0x20, 0x30);
      return true;
    };
  }
  // The global pointers are cleared while the objects they point to still exist, since members are
  // destroyed only after this body. Without putting Configuratie back, the next test would start
  // with folders that are gone.
  ~WizardVenster() override {
    SetRegister(nullptr);
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }

  std::string Sjabloon(const std::string& naam) const {
    return map_.File("Eigen sjablonen") + "/" + naam;
  }
  // Hiding comes first because show() on a visible window does nothing, and the wizard goes back
  // to its first page only when it is really shown.
  void Toon() {
    w_.hide();
    w_.show();
    QApplication::processEvents();
  }
  // Next, and the page it led to.
  int Volgende() {
    // click() on a disabled button is silently ignored, so without this check a blocked page would
    // only appear as a wrong page number further on.
    EXPECT_TRUE(w_.WizzardVolgend->isEnabled()) << "on page " << w_.Route().page();
    w_.WizzardVolgend->click();
    QApplication::processEvents();
    return w_.Route().page();
  }
  // The handler keeps collecting, so this returns everything asked since the last clear of
  // gevraagd. Tests empty that list before a step whose messages they compare in full.
  std::vector<std::string> Meldingen() const {
    std::vector<std::string> m;
    for (const VraagVerzoek& v : vragen_.gevraagd) m.push_back(v.tekst);
    return m;
  }
  // Page numbers and step numbers differ: page 1 is titled "Stap 2", while page 6 is "Stap 6".
  QString Stap() const { return w_.StapVak(w_.Route().page())->title(); }

  // Members are destroyed in reverse order, so the wizard goes before the registry, the question
  // handler and the temporary folder declared above it.
  CONFIGURATIE_REC bewaard_;
  fixtures::TempDir map_;
  NepVraagHandler vragen_;
  GeheugenRegister register_;
  TFrmWizzard w_;
  std::string gekozen_map_;
};

// The route visits pages 0, 1, 2, 3, 7 and 6 in that order. Choices made on the way are looked up
// again in the written description, so changing one here means changing the expected fragments
// below.
TEST_F(WizardVenster, WebRouteFromTheKindToOkWritesADescriptionListedUnderOwnReports) {
  Toon();
  EXPECT_EQ(w_.windowTitle(), QStringLiteral("Rapportage wizard"));
  EXPECT_TRUE(w_.SoortWeb->isChecked());
  for (QRadioButton* r : {w_.SoortDocument, w_.SoortGetallen, w_.SoortExport}) {
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(r->isEnabled());
  }
  EXPECT_TRUE(w_.WizzardVolgend->isEnabled());
  EXPECT_FALSE(w_.WizzardPrevious->isEnabled());
  EXPECT_TRUE(
      w_.findChild<QPlainTextEdit*>("Help0_0")->toPlainText().startsWith("Met deze wizard"));
  Foto(w_, "wizard_pagina0");

  // Page 1: the report output folder is proposed; a quote is refused.
  EXPECT_EQ(Volgende(), 1);
  EXPECT_EQ(Stap(), QStringLiteral("Stap 2"));
  EXPECT_EQ(w_.WizzardVolgend->text(), QStringLiteral("Volgende"));
  // The proposed folder ends in a slash and the one picked below does not, yet the description
  // must end its path in exactly one.
  EXPECT_EQ(w_.PlaatsMap->text().toStdString(), map_.File("Rapportuitvoer") + "/");
  EXPECT_TRUE(w_.PlaatsGenereer->isChecked());
  // The folder is written between double quotes in _METAPATH, where a quote inside the name would
  // end the argument early.
  w_.PlaatsMap->setText(QString::fromStdString(map_.File("web\"site")));
  EXPECT_FALSE(w_.WizzardVolgend->isEnabled());
  EXPECT_TRUE(w_.PlaatsFout->isVisible());
  gekozen_map_ = map_.File("site");
  w_.PlaatsMapKnop->click();
  EXPECT_EQ(w_.PlaatsMap->text().toStdString(), map_.File("site"));
  EXPECT_FALSE(w_.PlaatsFout->isVisible());
  Foto(w_, "wizard_pagina1");

  // Page 2: the part controls follow "Deel van het bestand".
  EXPECT_EQ(Volgende(), 2);
  EXPECT_TRUE(w_.BereikVolledig->isChecked());
  EXPECT_FALSE(w_.BereikVoor->isEnabled());
  w_.BereikDeel->click();
  for (QWidget* c : std::initializer_list<QWidget*>{w_.BereikVoor, w_.BereikNa, w_.BereikMan,
                                                    w_.BereikVrouw, w_.BereikBeide})
    EXPECT_TRUE(c->isEnabled());
  // These two are picked before the switch to BereikPersoon and back, to show that disabling the
  // part controls does not lose what was chosen in them.
  w_.BereikVoor->click();
  w_.BereikVrouw->click();
  Foto(w_, "wizard_pagina2");
  w_.BereikPersoon->click();
  EXPECT_FALSE(w_.BereikVoor->isEnabled());
  EXPECT_TRUE(w_.BereikVoor->isChecked()) << "disabling keeps the check";
  w_.BereikDeel->click();

  // Page 3: the initial-letter index brings the surname index along.
  EXPECT_EQ(Volgende(), 3);
  EXPECT_FALSE(w_.ExtraHoofd->isEnabled());
  // The controls form a chain: ExtraNaam enables ExtraHoofd, and that enables ExtraLetters. The
  // value 2 set at its end is expected back as _SUBS(1,2).
  w_.ExtraNaam->click();
  EXPECT_TRUE(w_.ExtraHoofd->isEnabled());
  EXPECT_FALSE(w_.ExtraLetters->isEnabled());
  w_.ExtraHoofd->click();
  EXPECT_TRUE(w_.ExtraLetters->isEnabled());
  w_.ExtraLetters->setValue(2);
  Foto(w_, "wizard_pagina3");

  // Page 7: the demo in the creation colours, then a chosen link colour.
  EXPECT_EQ(Volgende(), 7);
  EXPECT_EQ(w_.DemoBlad->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x99));
  EXPECT_EQ(w_.DemoTekst->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xCC));
  EXPECT_EQ(w_.DemoRegels[3]->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
  EXPECT_EQ(w_.DemoRegels[0]->font().family(), QStringLiteral("Tahoma"));
  Foto(w_, "wizard_pagina7");
  w_.StijlLink->click();
  EXPECT_EQ(w_.DemoRegels[1]->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
  w_.StijlTekst->click();
  EXPECT_EQ(w_.DemoRegels[0]->font().family(), QStringLiteral("Verdana"));

  // Page 6: "OK" stays off without a plain name.
  EXPECT_EQ(Volgende(), 6);
  EXPECT_EQ(Stap(), QStringLiteral("Stap 6"));
  EXPECT_EQ(w_.WizzardVolgend->text(), QStringLiteral("OK"));
  w_.NaamMenuNaam->clear();
  EXPECT_FALSE(w_.WizzardVolgend->isEnabled());
  // The name becomes a file name in the template folder, and "../x" would point outside it. A
  // space, as in "Mijn site", is allowed.
  w_.NaamMenuNaam->setText(QStringLiteral("../x"));
  EXPECT_FALSE(w_.WizzardVolgend->isEnabled());
  EXPECT_TRUE(w_.NaamFout->isVisible());
  w_.NaamMenuNaam->setText(QStringLiteral("Mijn site"));
  EXPECT_TRUE(w_.WizzardVolgend->isEnabled());
  Foto(w_, "wizard_pagina6");

  w_.WizzardVolgend->click();
  QApplication::processEvents();
  EXPECT_FALSE(w_.isVisible());
  EXPECT_EQ(w_.result(), QDialog::Accepted);
  // The whole list is compared, so an extra question or warning anywhere on the route fails here
  // too.
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Rapportbeschrijving is klaar. Genereer dit "
                                                  "rapport onder 'Overige rapporten'."});
  const std::string tekst = Lees(Sjabloon("Mijn site.hsj"));
  // rfind with position 0 tests only the start of the text, so a result of 0 means "begins with
  // this".
  EXPECT_EQ(tekst.rfind("[?\n_METAINFO\n_METAPATH( \"" + map_.File("site") + "/\", \"g\" )\n", 0),
            0u)
      << tekst.substr(0, 200);
  // The fragments trace back to the choosers: Verdana at 12 points with colour 10 20 30 from
  // KiesFont, and 12 34 56 from KiesKleur for links.
  for (const char* deel :
       {"_SETFILL( MOEDERSET, _FAMITREE,_FEMA )", "font-family: Verdana", "font-size: 12pt",
        "color: #102030", "a:link {color: #123456}", "_SUBS(1,2)", "_FILENAME( \"index.html\" )"}) {
    EXPECT_NE(tekst.find(deel), std::string::npos) << deel;
  }
  EXPECT_EQ(tekst.find('\r'), std::string::npos);
  EXPECT_EQ(tekst.find("_WIZ"), std::string::npos);

  // Run once through the report dialog: the folder outside the report
  // output folder was agreed by the wizard, so the run asks nothing.
  {
    // The family and the dispatcher are declared before the dialog, so they outlive it. The
    // messages are cleared to leave only what the run itself asks.
    fixtures::Familie fam;
    QtDispatcher dispatcher;
    vragen_.gevraagd.clear();
    TRapport dlg(nullptr, 15, "", &fam.Boom());
    ASSERT_TRUE(dlg.Voorbereid(fam.Boom().Personen().GetPersoon(fixtures::Familie::kJan), false,
                               true, Sjabloon("Mijn site.hsj")));
    dlg.show();
    const auto klaar = [&] {
      const int st = dlg.Resultaten().status;
      return st == kRapportKlaar || st == kRapportFouten || st == kRapportAfgebroken;
    };
    // The wait ends at any of the three final states, or after 20000 rounds of at least a
    // millisecond, some twenty seconds. Events are handled in each round because the dialog needs
    // them to progress. A time-out shows up as a wrong status, with the log printed.
    for (int i = 0; i < 20000 && !klaar(); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QApplication::processEvents();
    EXPECT_EQ(dlg.Resultaten().status, kRapportKlaar) << dlg.Log->toPlainText().toStdString();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Meldingen().empty()) << Meldingen().front();
    for (const char* pagina : {"index.html", "naam.html", "start.html", "smit_jan_1.html"})
      EXPECT_TRUE(fs::exists(map_.File("site") + "/" + pagina)) << pagina;
  }

  RapportMappen mappen;
  mappen.gebruiker = map_.File("Eigen sjablonen");
  const RapportMenus menus = BuildRapportMenu(mappen);
  // Only the user's folder is filled in, so the one template just written must be the only item,
  // captioned without its ".hsj".
  ASSERT_EQ(menus.gebruiker.items.size(), 1u);
  EXPECT_EQ(menus.gebruiker.items[0].caption, "Mijn site");

  // Every show starts afresh; the name stays.
  Toon();
  // The choices of the previous walk are undone, including the font, which had become Verdana;
  // only the menu name is kept.
  EXPECT_EQ(w_.Route().page(), 0);
  EXPECT_FALSE(w_.BereikDeel->isChecked());
  EXPECT_FALSE(w_.ExtraNaam->isChecked());
  EXPECT_EQ(w_.NaamMenuNaam->text(), QStringLiteral("Mijn site"));
  EXPECT_EQ(w_.FontDialoogFont.family(), QStringLiteral("Tahoma"));
}

// The import route visits pages 0, 10, 8 and 9. Going back from 10 to 0 keeps the chosen kind, so
// Next leads to 10 again without a new click.
TEST_F(WizardVenster, PreviousFromStepTwoAndTheImportRouteWithTwoOldTemplates) {
  Toon();
  w_.SoortBestaand->click();
  EXPECT_EQ(Volgende(), 10);
  Foto(w_, "wizard_pagina10");
  w_.WizzardPrevious->click();
  EXPECT_EQ(w_.Route().page(), 0);
  EXPECT_FALSE(w_.WizzardPrevious->isEnabled());
  EXPECT_EQ(Volgende(), 10);
  EXPECT_TRUE(w_.WizzardPrevious->isEnabled());

  // Page 8: a name that exists asks; No keeps Next off.
  EXPECT_EQ(Volgende(), 8);
  // The file has to exist before the exit handler runs, since that is when the name is checked.
  // The handler is called directly because setText moves no focus.
  Schrijf(Sjabloon("Oud.hsj"), "mijn eigen werk");
  w_.imp8naamEdit1->setText(QStringLiteral("Oud"));
  w_.imp8naamEdit1Exit();
  EXPECT_FALSE(w_.WizzardVolgend->isEnabled());
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Sjabloon Oud.hsj bestaat al, overschrijven?"});
  w_.imp8naamEdit2->setText(QStringLiteral("uit\"map"));
  EXPECT_FALSE(w_.WizzardVolgend->isEnabled());
  EXPECT_TRUE(w_.imp8Fout->isVisible());
  // Replaces the default answer that kept Next off after the question about overwriting.
  vragen_.standaard.modal_result = 1;
  gekozen_map_ = map_.File("oud site");
  w_.imp8naamButton1->click();
  EXPECT_EQ(w_.imp8naamEdit2->text().toStdString(), map_.File("oud site"));
  EXPECT_TRUE(w_.WizzardVolgend->isEnabled());
  w_.imp8naamCheck1->click();
  Foto(w_, "wizard_pagina8");

  // Page 9: a card needs no output name, a list does.
  EXPECT_EQ(Volgende(), 9);
  EXPECT_EQ(w_.WizzardVolgend->text(), QStringLiteral("OK"));
  EXPECT_FALSE(w_.WizzardVolgend->isEnabled());
  const std::string kaart = map_.File("oud/kaart.html");
  const std::string lijst = map_.File("oud/lijst.html");
  // The kind is recognised from the content: _RECO makes the file a "Kaart", _LIST a "Lijst".
  Schrijf(kaart, "_RECO(_PERS)<h1>_NAME</h1>_RECOEND");
  Schrijf(lijst, "_LIST(_FAMIFILE)<p>_NAME</p>_LISTEND");
  // The chooser refers to the local kaart, so it may be called only while this test body runs.
  w_.KiesBestand = [&](std::string& b) {
    b = kaart;
    return true;
  };
  w_.imp9toevButton1->click();
  EXPECT_EQ(w_.List_Record->text(), QStringLiteral("Kaart"));
  EXPECT_FALSE(w_.imp9toevEdit2->isEnabled());
  EXPECT_TRUE(w_.imp9button1->isEnabled());
  w_.imp9button1->click();
  // The second file is typed instead of chosen, so the exit handler has to recognise its kind.
  w_.imp9toevEdit1->setText(QString::fromStdString(lijst));
  w_.imp9toevEdit1Exit();
  EXPECT_EQ(w_.List_Record->text(), QStringLiteral("Lijst"));
  EXPECT_TRUE(w_.imp9toevEdit2->isEnabled());
  EXPECT_FALSE(w_.imp9button1->isEnabled());
  w_.imp9toevEdit2->setText(QStringLiteral("lijst.html"));
  // setText sends no key events, so the handler that reacts to typing is called by hand. With the
  // name and a mode given, the row can be added.
  w_.imp9toevEdit2KeyUp();
  w_.findChild<QRadioButton*>("imp9mode1")->click();
  EXPECT_TRUE(w_.imp9button1->isEnabled());
  w_.imp9button1->click();
  ASSERT_EQ(w_.imp9listview->topLevelItemCount(), 2);
  EXPECT_EQ(w_.imp9listview->topLevelItem(1)->text(3), QStringLiteral("Altijd"));
  EXPECT_EQ(w_.imp9listview->headerItem()->text(2), QStringLiteral("naam uit"));
  EXPECT_TRUE(w_.WizzardVolgend->isEnabled());
  Foto(w_, "wizard_pagina9");

  // "Voeg toe" with a file that went away.
  w_.imp9toevEdit1->setText(QString::fromStdString(map_.File("oud/weg.html")));
  vragen_.gevraagd.clear();
  // Calling the handler bypasses the button, whose enabled state could otherwise swallow the
  // click, and reaches the check on the missing file.
  w_.imp9button1Click();
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"File bestaat niet"});
  w_.imp9toevEdit1->clear();

  vragen_.gevraagd.clear();
  w_.WizzardVolgend->click();
  QApplication::processEvents();
  EXPECT_FALSE(w_.isVisible());
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Conversie is klaar. Genereer dit rapport onder "
                                                  "'Overige rapporten'"});
  const std::string tekst = Lees(Sjabloon("Oud.hsj"));
  // The old content "mijn eigen werk" must be gone: the file now begins with the header. Unlike
  // the web route, there is no "[?" line before it.
  EXPECT_EQ(tekst.rfind("_METAINFO\n_METAPATH( \"" + map_.File("oud site") + "/\", \"g\" )\n", 0),
            0u)
      << tekst;
  EXPECT_NE(tekst.find("_FILENAME( \"lijst.html\" )\n_SJABFOR()\n_LIST(_FAMIFILE)"),
            std::string::npos);

  // The rows stay for the next conversion.
  Toon();
  // The two lists of input are treated differently on a new show: the added rows remain, the
  // template name is emptied.
  EXPECT_EQ(w_.imp9listview->topLevelItemCount(), 2);
  EXPECT_TRUE(w_.imp8naamEdit1->text().isEmpty());
}

TEST_F(WizardVenster, EveryPageFitsAtALargerFont) {
  Lettergrootte groot(1.5);
  // The window first shrinks or grows to its preferred size at the larger font. Then each visible
  // label and button must be at least as wide as its minimum hint, or its text would be cut off.
  // Hidden ones are skipped because a layout gives them no current size.
  const auto kijk = [this] {
    const int pagina = w_.Route().page();
    w_.adjustSize();
    QApplication::processEvents();
    for (QWidget* c : w_.Pagina(pagina)->findChildren<QWidget*>()) {
      if (!c->isVisible()) continue;
      if (qobject_cast<QLabel*>(c) == nullptr && qobject_cast<QAbstractButton*>(c) == nullptr)
        continue;
      EXPECT_GE(c->width(), c->minimumSizeHint().width())
          << "page " << pagina << " " << c->objectName().toStdString();
    }
    Foto(w_, QStringLiteral("wizard_pagina%1_150").arg(pagina));
  };
  Toon();
  kijk();
  // Five presses of Next, for steps 2 to 6, cover pages 1, 2, 3, 7 and 6.
  for (int stap = 2; stap <= 6; ++stap) {
    Volgende();
    kijk();
  }
  Toon();
  w_.SoortBestaand->click();
  Volgende();
  kijk();
  Volgende();
  // Page 8 lets Next through only with a name. "Nieuw" does not exist as a template, so no
  // question about overwriting comes up.
  w_.imp8naamEdit1->setText(QStringLiteral("Nieuw"));
  w_.imp8naamEdit1Exit();
  kijk();
  Volgende();
  kijk();
}

// "Beeld > Rapportage Wizard..." shows the wizard modally, at its first page.
class WizardMenu : public fixtures::FamilieVensterTest {};

TEST_F(WizardMenu, TheMenuCommandShowsTheWizard) {
  OpenVenster();
  QDialog* getoond = nullptr;
  int pagina = -1;
  // Takes the place of the modal call, which would wait for a user. The page is read while the
  // dialog is shown, and Rejected is returned as if it was cancelled.
  W().ToonModaal = [&](QDialog& d) {
    getoond = &d;
    d.show();
    QApplication::processEvents();
    if (auto* w = qobject_cast<TFrmWizzard*>(&d)) pagina = w->Route().page();
    d.hide();
    return static_cast<int>(QDialog::Rejected);
  };
  W().Actie(QStringLiteral("ActVenserWizard"))->trigger();
  ASSERT_NE(getoond, nullptr);
  EXPECT_EQ(getoond, FrmWizzard);
  EXPECT_EQ(pagina, 0);
  // The command leaves the wizard in this global pointer. It is deleted and cleared here so that
  // no later test meets a dialog from this one.
  delete FrmWizzard;
  FrmWizzard = nullptr;
}

}  // namespace
