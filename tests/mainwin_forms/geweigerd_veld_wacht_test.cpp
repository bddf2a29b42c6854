// A text the user kept out of the tree at the letters question ("Nee"), in a
// field of the main window or in the notes window, is never lost by a
// command: every command of the menu table, run as the user runs it, either
// stops and says so with the field in focus, or leaves the text where it is,
// unstored and marked. So does every way the tree or the window closes.
// Several refused fields hold side by side.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/dlg_question.h"
#include "app/forms/frm_vensters.h"
#include "app/registry.h"
#include "app/vensters.h"
#include "checks/forms/notitie.h"
#include "describe/person_complete.h"
#include "fixtures/commando_effect.h"
#include "fixtures/familie.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/letters_antwoorder.h"
#include "fixtures/pump_until.h"
#include "fixtures/sneltoets.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/forms/dlg_feit.h"
#include "mainwin/forms/dlg_relatie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/menu_tabel.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "startup/qt_user_interface.h"
#include "store/forms/dlg_restore.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/open_document.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;
using fixtures::NagekomenWerk;
using fixtures::Tot;

// "Łódź": the first letter is not in Windows-1252.
const QString kLodz = QString::fromUtf8(
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA");
const QString kLask = QString::fromUtf8(
    "Graf in \xC5\x81"
    "ask");
const QColor kRood(0xB0, 0x00, 0x00);

QString Q(std::string_view text) { return Cp1252ToQString(std::string(text)); }

class GeweigerdVeldWacht : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    // The help and the web pages a command may open stay out of the desktop.
    SetDocumentOpener([](const QUrl&) { return true; });
    DlgRelatie = &relatieDialoog_;
    DlgFeit = &feitDialoog_;
    FrmVensters = &vensters_;
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(Bron(), Ongerept());
    fs::copy_file(Bron(), Ander());
    std::ofstream(Ged()) << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Jan /Nieuw/\n0 TRLR\n";
    vensters_.AddVenster(&W(), kVensterHoofd);
    // What a command that gets through would go on with: another tree, a
    // backup, a place for a new tree, a GEDCOM import into a new tree.
    W().KiesOpenBestand = [this](const std::string&) { return std::optional(openen_); };
    W().KiesBackupBestand = [this](const std::string&) { return std::optional(Kopie("x")); };
    W().ToonLocatieDialoog = [this](TDlgRestore& d) {
      d.stamboomPad = map_.File("Hersteld" + std::to_string(++teller_) + ".hrdf");
      d.materiaalMap = map_.File("Materiaal") + "/";
      d.stamboomGekozen = true;
      d.materiaalGekozen = false;
      return true;
    };
    W().ToonGedcomImport = [this](TDlgGedcom& d) {
      const std::string doel = map_.File("Import" + std::to_string(++teller_) + ".hrdf");
      d.KiesStamboom = [doel](const std::string&, const std::string&) { return doel; };
      d.show();
      QApplication::processEvents();
      d.SpeedButton2->click();
      d.ButImport->click();
      if (d.isVisible()) d.butOK->click();
      return d.result() == QDialog::Accepted;
    };
    ASSERT_TRUE(W().MakeVeiligheidskopie(Kopie("Smit")));
    Herstel();
  }
  void TearDown() override {
    SetDocumentOpener(nullptr);
    HelmrodHelp::Destroy();
    delete Notitie;
    Notitie = nullptr;
    delete FrmPersonen;
    FrmPersonen = nullptr;
    FamilieBestandTest::TearDown();
    DlgRelatie = nullptr;
    DlgFeit = nullptr;
    FrmVensters = nullptr;
  }
  std::string Ongerept() const { return map_.File("ongerept.hrdf"); }
  std::string Ander() const { return map_.File("Ander.hrdf"); }
  std::string Ged() const { return map_.File("bron.ged"); }
  std::string Kopie(const std::string& naam) const { return map_.File(naam + ".hrx"); }
  QString Gestopt() const {
    return Tr("Opdracht niet uitgevoerd: de tekst in het veld is nog niet opgeslagen");
  }

  // The saved family again at Pieter, no other window open, nothing refused.
  void Herstel() {
    delete Notitie;
    Notitie = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (t != &W() && t->isVisible() && qobject_cast<QMenu*>(t) == nullptr) t->close();
    }
    W().FreeStamboom();
    W().showNormal();
    fs::remove(Boom());
    fs::copy_file(Ongerept(), Boom());
    openen_ = Ander();
    W().OpenBestand(Boom());
    ASSERT_NE(W().OpenStamboom, nullptr);
    W().GotoPersoon(Familie::kPieter, true);
    QApplication::processEvents();
  }

  // The user types the text into the field and leaves it; the letters
  // question is answered "Nee". The field keeps the text, marked, with the
  // focus.
  QWidget* Weiger(const char* tag, const QString& tekst) {
    QWidget* veld = TypInVeld(tag, tekst);
    if (veld == nullptr) return nullptr;
    const size_t vragenVoor = antwoorder_.letterVragen;
    W().DataVeld(QStringLiteral("_CODE"))->setFocus(Qt::TabFocusReason);
    Tot([&] {
      return antwoorder_.letterVragen > vragenVoor && QApplication::focusWidget() == veld;
    });
    NagekomenWerk();
    EXPECT_EQ((antwoorder_.letterVragen - vragenVoor), 1u) << tag;
    EXPECT_EQ(QApplication::focusWidget(), veld) << tag;
    return veld;
  }

  // The same in the notes window, which the user then leaves for the main
  // window.
  void WeigerNotitie() {
    Notitie = new TNotitie();
    Notitie->rubrieken = {"Archieven"};
    Notitie->SetStamboom(W().OpenStamboom);
    Notitie->show();
    QApplication::processEvents();
    ASSERT_NE(Notitie->tlList->currentItem(), nullptr);
    notitieVoor_ = NotitieOpgeslagen();
    fixtures::Activeer(*Notitie);
    fixtures::Focus(Notitie->Memo1);
    Notitie->Memo1->moveCursor(QTextCursor::End);
    fixtures::Typ(Notitie->Memo1, kLask);
    notitieGetypt_ = Notitie->Memo1->toPlainText();
    const size_t vragenVoor = antwoorder_.letterVragen;
    fixtures::Activeer(W());
    Tot([&] { return antwoorder_.letterVragen > vragenVoor; });
    NagekomenWerk();
    ASSERT_EQ((antwoorder_.letterVragen - vragenVoor), 1u);
    ASSERT_EQ(Notitie->Memo1->toPlainText(), notitieGetypt_);
  }
  std::string NotitieOpgeslagen() {
    if (Notitie == nullptr || W().OpenStamboom == nullptr) return "<geen>";
    const uint32_t id = Notitie->tlList->currentItem()->data(0, Qt::UserRole).toUInt();
    return std::string(W().OpenStamboom->Pool(kSlotAantekening)->GetText(id).value_or(""));
  }

  // Opens the menus that hold the row, from the top, as a user does.
  void OpenHouders(std::string_view naam) {
    const MenuRegel* r = ZoekMenuRegel(naam);
    if (r == nullptr || r->ouder.empty() || r->ouder == "Hoofdmenu") return;
    OpenHouders(r->ouder);
    if (QMenu* m = W().Menu(Q(r->ouder))) emit m->aboutToShow();
  }

  fixtures::LettersAntwoorder antwoorder_;
  TDlgRelatie relatieDialoog_;
  TDlgFeit feitDialoog_;
  TFrmVensters vensters_;
  std::string openen_;
  int teller_ = 0;
  std::string notitieVoor_;
  QString notitieGetypt_;
};

// Every command of the table with a handler, triggered as its menu item,
// key or toolbar button triggers it, with a refused birth place.
TEST_F(GeweigerdVeldWacht, EveryCommandStopsOrKeepsTheRefusedText) {
  const char* const tag = "_BIRTPLAC";
  const std::string voor = Opgeslagen(tag);
  QPointer<QWidget> veld = Weiger(tag, kLodz);
  ASSERT_NE(veld, nullptr);
  std::vector<std::string> doorgelaten;
  for (const MenuRegel& r : MenuTabel()) {
    if (r.handler.empty() || (r.soort != MenuSoort::Item && r.soort != MenuSoort::Actie)) continue;
    SCOPED_TRACE(std::string(r.naam));
    if (W().OpenStamboom == nullptr || Huidig() != Familie::kPieter || veld == nullptr ||
        veld->palette().color(QPalette::Text) != kRood || fixtures::VeldTekst(veld) != kLodz) {
      Herstel();
      veld = Weiger(tag, kLodz);
      ASSERT_NE(veld, nullptr);
    }
    QApplication::clipboard()->clear();
    OpenHouders(r.naam);
    QAction* a = W().Actie(Q(r.naam));
    ASSERT_NE(a, nullptr);
    W().statusBar()->clearMessage();
    const Stamboom* boom = W().OpenStamboom;
    {
      const size_t vragenVoor = antwoorder_.letterVragen;
      a->trigger();
      NagekomenWerk();
      EXPECT_EQ((antwoorder_.letterVragen - vragenVoor), 0u);
    }
    if (r.handler.starts_with("MenuBewerken")) {
      // The edit commands work on the field itself, as the user mends it:
      // the walk puts the refused text back for the next command.
      ASSERT_NE(veld, nullptr);
      if (auto* e = qobject_cast<QLineEdit*>(veld.data())) e->setText(kLodz);
      veld->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      continue;
    }
    const bool gestopt = W().statusBar()->currentMessage() == Gestopt();
    if (gestopt) {
      EXPECT_EQ(QApplication::focusWidget(), veld.data());
    } else {
      doorgelaten.emplace_back(r.naam);
    }
    // Stopped or not: the text is where it was, marked and unstored, in the
    // same tree at the same person.
    EXPECT_TRUE(W().isVisible());
    ASSERT_EQ(W().OpenStamboom, boom) << "the tree went";
    EXPECT_EQ(Huidig(), Familie::kPieter);
    ASSERT_NE(veld, nullptr);
    EXPECT_EQ(fixtures::VeldTekst(veld).toStdString(), kLodz.toStdString());
    EXPECT_EQ(veld->palette().color(QPalette::Text), kRood);
    EXPECT_EQ(Opgeslagen(tag), voor);
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (t != &W() && t->isVisible() && qobject_cast<QMenu*>(t) == nullptr) t->close();
    }
  }
  std::string alles;
  for (const std::string& n : doorgelaten) alles += " " + n;
  std::cout << "Commands that ran beside the refused text:" << alles << "\n";
}

// Every way the tree or the window closes, with a refused field of the main
// window and with a refused note: each stops, the tree and the text stay.
TEST_F(GeweigerdVeldWacht, EveryCloseOfTheTreeOrTheWindowKeepsTheRefusedText) {
  struct Route {
    const char* naam;
    std::function<void()> doe;
    bool sluit = true;  // the tree would close: the route stops and says so
    // The notes window still shows why once the import's dialog is gone.
    bool notitieMelding = true;
  };
  const auto toets = [this](int key, Qt::KeyboardModifiers mods) {
    fixtures::Activeer(W());
    QWidget* focus = QApplication::focusWidget();
    fixtures::Toets(focus != nullptr ? focus : &W(), key, mods);
  };
  const Route routes[] = {
      {"the window's close", [this] { W().close(); }},
      {"the window list",
       [this] {
         vensters_.GrdVenster->SetCurrentRow(vensters_.Register().IndexVan(&W()));
         vensters_.Venstersluiten1->trigger();
       },
       false},
      {"Quit, Ctrl+Q", [&] { toets(Qt::Key_Q, Qt::ControlModifier); }},
      {"the menu's Sluiten",
       [this] { W().Actie(QStringLiteral("menuBestandSluiten"))->trigger(); }},
      {"Open, Ctrl+O", [&] { toets(Qt::Key_O, Qt::ControlModifier); }},
      {"a recent tree",
       [this] {
         AddRecentBestand(Configuratie, Ander());
         AddRecentBestand(Configuratie, Boom());
         QMenu* recent = W().Menu(QStringLiteral("PupBestandenlijst"));
         ASSERT_NE(recent, nullptr);
         emit recent->aboutToShow();
         for (QAction* a : recent->actions()) {
           if (a->text().toStdString() == Ander()) return a->trigger();
         }
         ADD_FAILURE() << "no recent tree";
       }},
      {"a tree opened from the tree finder", [this] { W().OpenBestand(Ander()); }},
      {"GEDCOM import into a new tree, Ctrl+Shift+I",
       [&] {
         openen_ = Ged();
         toets(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
       },
       true, false},
      {"a GEDCOM file opened from the tree finder", [this] { W().OpenBestand(Ged()); }},
      {"restore, Ctrl+O on a backup",
       [&] {
         openen_ = Kopie("Smit");
         toets(Qt::Key_O, Qt::ControlModifier);
       }},
      {"a backup opened from the tree finder", [this] { W().OpenBestand(Kopie("Smit")); }},
  };
  for (const bool notitie : {false, true}) {
    for (const Route& r : routes) {
      SCOPED_TRACE(std::string(r.naam) + (notitie ? ", refused note" : ", refused field"));
      Herstel();
      const std::string voor = Opgeslagen("_BIRTPLAC");
      QPointer<QWidget> veld;
      if (notitie) {
        WeigerNotitie();
      } else {
        veld = Weiger("_BIRTPLAC", kLodz);
        ASSERT_NE(veld, nullptr);
      }
      const Stamboom* boom = W().OpenStamboom;
      W().statusBar()->clearMessage();
      if (Notitie != nullptr) Notitie->statusBar()->clearMessage();
      {
        const size_t vragenVoor = antwoorder_.letterVragen;
        r.doe();
        NagekomenWerk();
        EXPECT_EQ((antwoorder_.letterVragen - vragenVoor), 0u);
      }
      // The tree and the window stay, at the same person.
      EXPECT_FALSE(ProgrammaStopt);
      ASSERT_EQ(W().OpenStamboom, boom) << "the tree went";
      EXPECT_EQ(Huidig(), Familie::kPieter);
      EXPECT_TRUE(W().isVisible());
      if (!notitie) {
        ASSERT_NE(veld, nullptr);
        EXPECT_EQ(fixtures::VeldTekst(veld).toStdString(), kLodz.toStdString());
        EXPECT_EQ(veld->palette().color(QPalette::Text), kRood);
        EXPECT_EQ(Opgeslagen("_BIRTPLAC"), voor);
        if (r.sluit) {
          Tot([&] {
            return W().statusBar()->currentMessage() == Gestopt() &&
                   QApplication::focusWidget() == veld.data();
          });
          EXPECT_EQ(W().statusBar()->currentMessage().toStdString(), Gestopt().toStdString());
          EXPECT_EQ(QApplication::focusWidget(), veld.data());
        }
      } else {
        ASSERT_NE(Notitie, nullptr);
        EXPECT_EQ(Notitie->Memo1->toPlainText().toStdString(), notitieGetypt_.toStdString());
        EXPECT_EQ(NotitieOpgeslagen(), notitieVoor_);
        if (r.sluit) {
          EXPECT_TRUE(Notitie->isVisible());
        }
        if (r.sluit && r.notitieMelding) {
          // The notes window says why.
          Tot([&] { return Notitie->statusBar()->currentMessage() == Gestopt(); });
          EXPECT_EQ(Notitie->statusBar()->currentMessage().toStdString(), Gestopt().toStdString());
        }
      }
    }
  }
}

// With a refused note, the commands that open another tree stop before
// their dialog shows, as they do for a refused field: the close they lead
// to would stop only after a file was picked or a new tree made.
TEST_F(GeweigerdVeldWacht, ARefusedNoteStopsAnOpenBeforeItsDialog) {
  int dialogen = 0;
  const auto kies = W().KiesOpenBestand;
  W().KiesOpenBestand = [&](const std::string& map) {
    ++dialogen;
    return kies(map);
  };
  const auto locatie = W().ToonLocatieDialoog;
  W().ToonLocatieDialoog = [&](TDlgRestore& d) {
    ++dialogen;
    return locatie(d);
  };
  struct Opdracht {
    const char* naam;
    std::function<void()> doe;
  };
  const Opdracht opdrachten[] = {
      {"Ctrl+O", [this] { fixtures::SysteemToets(&W(), Qt::Key_O, Qt::ControlModifier); }},
      {"Bestand, Nieuw...",
       [this] {
         EXPECT_TRUE(fixtures::SysteemMenuKeuze(
             W().menuBar(), W().Menu(QStringLiteral("MenuBestand")), "MenuBestandNieuw"));
       }},
  };
  for (const Opdracht& o : opdrachten) {
    SCOPED_TRACE(o.naam);
    Herstel();
    WeigerNotitie();
    const Stamboom* boom = W().OpenStamboom;
    Notitie->statusBar()->clearMessage();
    fixtures::Activeer(W());
    dialogen = 0;
    const size_t vragenVoor = antwoorder_.letterVragen;
    o.doe();
    NagekomenWerk();
    EXPECT_EQ(dialogen, 0);
    EXPECT_EQ(antwoorder_.letterVragen, vragenVoor);
    EXPECT_EQ(W().OpenStamboom, boom);
    EXPECT_EQ(Notitie->Memo1->toPlainText().toStdString(), notitieGetypt_.toStdString());
    EXPECT_EQ(NotitieOpgeslagen(), notitieVoor_);
    EXPECT_TRUE(Tot([&] { return Notitie->statusBar()->currentMessage() == Gestopt(); }));
  }
}

// A second refused field leaves the first as it was: both red, both hold a
// command, and each is freed only by mending it.
TEST_F(GeweigerdVeldWacht, TwoRefusedFieldsBothStayMarkedAndBothHold) {
  QPointer<QWidget> notitie = Weiger("_NOTE", kLask);
  ASSERT_NE(notitie, nullptr);
  QPointer<QWidget> plaats = Weiger("_BIRTPLAC", kLodz);
  ASSERT_NE(plaats, nullptr);
  const std::string notitieVoor = Opgeslagen("_NOTE");
  const std::string plaatsVoor = Opgeslagen("_BIRTPLAC");
  EXPECT_EQ(fixtures::VeldTekst(notitie).toStdString(), kLask.toStdString());
  EXPECT_EQ(notitie->palette().color(QPalette::Text), kRood);
  EXPECT_EQ(plaats->palette().color(QPalette::Text), kRood);

  // Save and quit both stop; neither text goes.
  for (const char* opdracht : {"ActBestandOpen", "ActBestandAfsluiten"}) {
    SCOPED_TRACE(opdracht);
    W().statusBar()->clearMessage();
    const size_t vragenVoor = antwoorder_.letterVragen;
    W().Actie(QString::fromLatin1(opdracht))->trigger();
    NagekomenWerk();
    EXPECT_EQ((antwoorder_.letterVragen - vragenVoor), 0u);
    EXPECT_EQ(W().statusBar()->currentMessage().toStdString(), Gestopt().toStdString());
    ASSERT_NE(W().OpenStamboom, nullptr);
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(fixtures::VeldTekst(notitie).toStdString(), kLask.toStdString());
    EXPECT_EQ(notitie->palette().color(QPalette::Text), kRood);
    EXPECT_EQ(fixtures::VeldTekst(plaats).toStdString(), kLodz.toStdString());
    EXPECT_EQ(plaats->palette().color(QPalette::Text), kRood);
    EXPECT_EQ(Opgeslagen("_NOTE"), notitieVoor);
    EXPECT_EQ(Opgeslagen("_BIRTPLAC"), plaatsVoor);
  }

  // The place mended and stored: the note still holds, red, with the focus.
  fixtures::Focus(plaats);
  qobject_cast<QLineEdit*>(plaats.data())->setText(QStringLiteral("Lodz"));
  fixtures::Focus(W().DataVeld(QStringLiteral("_CODE")));
  EXPECT_EQ(Opgeslagen("_BIRTPLAC"), "Lodz");
  EXPECT_NE(plaats->palette().color(QPalette::Text), kRood);
  W().statusBar()->clearMessage();
  {
    const size_t vragenVoor = antwoorder_.letterVragen;
    W().Actie(QStringLiteral("ActBestandOpen"))->trigger();
    NagekomenWerk();
    EXPECT_EQ((antwoorder_.letterVragen - vragenVoor), 0u);
  }
  EXPECT_EQ(W().statusBar()->currentMessage().toStdString(), Gestopt().toStdString());
  EXPECT_EQ(QApplication::focusWidget(), notitie.data());
  EXPECT_EQ(notitie->palette().color(QPalette::Text), kRood);
  EXPECT_EQ(Opgeslagen("_NOTE"), notitieVoor);

  // The note mended and stored: nothing holds any more, the open goes on.
  qobject_cast<QPlainTextEdit*>(notitie.data())->setPlainText(QStringLiteral("Graf in Lask"));
  fixtures::Focus(W().DataVeld(QStringLiteral("_CODE")));
  EXPECT_EQ(Opgeslagen("_NOTE"), "Graf in Lask");
  EXPECT_NE(notitie->palette().color(QPalette::Text), kRood);
  // The open goes on to its question about the stored changes.
  W().statusBar()->clearMessage();
  const size_t vragen = antwoorder_.vragen.size();
  W().Actie(QStringLiteral("ActBestandOpen"))->trigger();
  Tot([&] { return antwoorder_.vragen.size() > vragen; });
  NagekomenWerk();
  EXPECT_NE(W().statusBar()->currentMessage().toStdString(), Gestopt().toStdString());
  ASSERT_EQ(antwoorder_.vragen.size(), vragen + 1);
  EXPECT_EQ(antwoorder_.vragen.back().toStdString(), "Wijzigingen opslaan?");
}

}  // namespace
