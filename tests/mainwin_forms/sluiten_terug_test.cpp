// Closing the real main window, offscreen, with the program's own question
// dialog: Escape or closing the question "Wijzigingen opslaan?" keeps the
// program open with the tree and its unsaved edit, whichever way the close
// began; "Nee" still throws the edit away.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/forms/dlg_question.h"
#include "app/registry.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/temp_dir.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "startup/qt_user_interface.h"
#include "ui/form_translator.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;

// Answers the next question dialog as the user would, once it is up, and
// keeps its text.
class Antwoorder {
 public:
  explicit Antwoorder(std::function<void(TdlgQuestion*)> antwoord)
      : antwoord_(std::move(antwoord)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<TdlgQuestion*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) return;
      timer_.stop();
      vragen.push_back(QStringToCp1252(d->memContent->toPlainText()));
      antwoord_(d);
    });
    timer_.start();
  }
  std::vector<std::string> vragen;

 private:
  std::function<void(TdlgQuestion*)> antwoord_;
  QTimer timer_;
};

// Escape pressed where the dialog has the focus.
void Escape(TdlgQuestion* d) {
  QWidget* doel = QApplication::focusWidget();
  if (doel == nullptr || doel->window() != d) doel = d;
  QKeyEvent druk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(doel, &druk);
  QKeyEvent los(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(doel, &los);
}

class SluitenTerug : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    InstallUserInterface();
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    venster_ = std::make_unique<TFrmPersoon>();
    fixtures::ToonHoofdvenster(W());
  }
  void TearDown() override { fixtures::RuimHoofdvensterOp(venster_); }
  TFrmPersoon& W() { return *venster_; }
  std::string Boom() const { return map_.File("Smit.hrdf"); }
  // The surname of the person shown, as the open tree holds it.
  std::string Achternaam() {
    return PersonComplete(W().OpenStamboom, W().HuidigePersoon->persoonId, true)
        .AccessTekst(false, "_SURN", "");
  }
  // Types a new surname into the person's field and leaves it in the
  // field, unstored, as a user would before closing.
  void TypAchternaam(const QString& naam) {
    auto* veld = qobject_cast<QLineEdit*>(W().DataVeld(QStringLiteral("_SURN")));
    ASSERT_NE(veld, nullptr);
    veld->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    veld->setText(naam);
  }

  fixtures::TempDir map_;
  Familie familie_;
  GeheugenRegister register_;
  std::unique_ptr<TFrmPersoon> venster_;
};

TEST_F(SluitenTerug, EscapeOrClosingTheSaveQuestionKeepsTheTreeAndItsEdit) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  ASSERT_NE(W().HuidigePersoon, nullptr);
  const uint32_t persoon = W().HuidigePersoon->persoonId;
  ASSERT_NE(Achternaam(), "Escapee");

  struct Geval {
    const char* wat;
    std::function<void()> sluit;
    std::function<void(TdlgQuestion*)> antwoord;
  } gevallen[] = {
      {"Ctrl+Q, Escape", [&] { W().Actie(QStringLiteral("MenuBestandAfsluiten"))->trigger(); },
       Escape},
      {"Ctrl+Q, the question closed",
       [&] { W().Actie(QStringLiteral("MenuBestandAfsluiten"))->trigger(); },
       [](TdlgQuestion* d) { d->close(); }},
      {"the window closed, Escape", [&] { W().close(); }, Escape},
      {"the window closed, the question closed", [&] { W().close(); },
       [](TdlgQuestion* d) { d->close(); }},
      {"Bestand > Sluiten, Escape",
       [&] { W().Actie(QStringLiteral("menuBestandSluiten"))->trigger(); }, Escape},
  };
  int n = 0;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    const QString naam = QStringLiteral("Escapee%1").arg(++n);
    TypAchternaam(naam);
    Antwoorder antwoorder(g.antwoord);
    g.sluit();
    EXPECT_EQ(antwoorder.vragen, std::vector<std::string>{"Wijzigingen opslaan?"});
    QApplication::processEvents();
    EXPECT_TRUE(W().isVisible());
    EXPECT_FALSE(ProgrammaStopt);
    ASSERT_NE(W().OpenStamboom, nullptr);
    EXPECT_TRUE(W().OpenStamboom->IsOpen());
    EXPECT_TRUE(W().OpenStamboom->IsModified());
    ASSERT_NE(W().HuidigePersoon, nullptr);
    EXPECT_EQ(W().HuidigePersoon->persoonId, persoon);
    EXPECT_EQ(Achternaam(), naam.toStdString());
    // The window still works on the tree: its panels are shown.
    EXPECT_TRUE(W().PnlLinks->isVisible());
  }

  // "Nee" is still the answer that throws the edit away and quits.
  Antwoorder nee([](TdlgQuestion* d) { d->butNo->click(); });
  W().Actie(QStringLiteral("MenuBestandAfsluiten"))->trigger();
  EXPECT_EQ(nee.vragen, std::vector<std::string>{"Wijzigingen opslaan?"});
  EXPECT_FALSE(W().isVisible());
  EXPECT_EQ(W().OpenStamboom, nullptr);
}

// An import into a new tree closes the open one first; Escape at its save
// question keeps the tree, its edit, and the window at the person shown.
TEST_F(SluitenTerug, EscapeAtTheSaveQuestionBeforeAnImportKeepsThePersonShown) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  Stamboom* boom = W().OpenStamboom;
  const PersonenFilter& lijst = boom->Personen().Zichtbaar();
  ASSERT_GE(lijst.size(), 2u);
  const uint32_t persoon = lijst[lijst.size() - 1]->id;
  ASSERT_NE(persoon, lijst[0]->id);
  W().GotoPersoon(persoon, true);
  TypAchternaam(QStringLiteral("Escapee"));
  // Stored as the field is left: the tree has a change to ask about.
  W().DataVeld(QStringLiteral("_NAMEFIRS"))->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(boom->IsModified());

  const std::string ged = map_.File("klein.ged");
  std::ofstream(ged, std::ios::binary)
      << "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Jan /Bos/\r\n0 TRLR\r\n";
  const std::string doel = map_.File("Nieuw.hrdf");
  W().ToonGedcomImport = [&](TDlgGedcom& d) {
    d.KiesStamboom = [&](const std::string&, const std::string&) { return doel; };
    d.show();
    d.SpeedButton2->click();
    EXPECT_FALSE(d.ChkHuidig->isChecked());
    d.ButImport->click();
    d.butOK->click();
    return d.result() == QDialog::Accepted;
  };
  Antwoorder antwoorder(Escape);
  W().ImportGedcom(ged);
  EXPECT_EQ(antwoorder.vragen, std::vector<std::string>{"Wijzigingen opslaan?"});
  QApplication::processEvents();
  ASSERT_EQ(W().OpenStamboom, boom);
  EXPECT_TRUE(boom->IsOpen());
  EXPECT_TRUE(boom->IsModified());
  ASSERT_NE(W().HuidigePersoon, nullptr);
  EXPECT_EQ(W().HuidigePersoon->persoonId, persoon);
  EXPECT_EQ(Achternaam(), "Escapee");
}

}  // namespace
