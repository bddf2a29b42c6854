// The notes window, offscreen, over a real tree on disk: categories, adding,
// renaming, deleting with the pool of texts, the date line, trimming, the
// printed page, a failed write, a damaged file, and the notes after the tree
// is saved, closed and opened again.
#include "checks/forms/notitie.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextCursor>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/vraag.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "fixtures/venster_sluiten.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "store/aantekening.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"

namespace {

using fixtures::kBewaard;
using fixtures::kGetypt;
using fixtures::kJa;
using fixtures::kNee;
using fixtures::Plak;
using fixtures::Vraag;

const std::vector<std::string> kRubrieken{"Archieven", "Bronnen"};

// Ends a name edit as the user does.
void Enter(QWidget* editor) {
  QKeyEvent toets(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &toets);
  QApplication::processEvents();
}

void Toets(QWidget* veld, Qt::Key toets) {
  QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier);
  QApplication::sendEvent(veld, &druk);
  QKeyEvent los(QEvent::KeyRelease, toets, Qt::NoModifier);
  QApplication::sendEvent(veld, &los);
  QApplication::processEvents();
}

class NotitieVensterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bewaard_ = Configuratie;
    SetUserInterface(&vraag_);
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create(map_.File("Boom.hrdf"), std::nullopt));
    }
    OpenBoom();
  }
  void TearDown() override {
    venster_.reset();
    if (boom_) boom_->Close();
    boom_.reset();
    platform::ClearFaults();
    RapportIntern::OpenVoorbeeld = nullptr;
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }
  void OpenBoom() {
    boom_ = std::make_unique<Stamboom>(nullptr, true);
    ASSERT_TRUE(boom_->Open(map_.File("Boom.hrdf")));
  }
  // Shows a new window over the tree.
  TNotitie& Toon() {
    venster_ = std::make_unique<TNotitie>();
    venster_->rubrieken = kRubrieken;
    venster_->SetStamboom(boom_.get());
    venster_->show();
    QApplication::processEvents();
    return *venster_;
  }
  std::string Pad() const { return store::AantekeningPad(boom_->BasisPad()); }
  Aantekening::Lezing Bestand() const {
    std::string b;
    EXPECT_TRUE(platform::ReadWholeFile(Pad(), b));
    return Aantekening::Lees({reinterpret_cast<const uint8_t*>(b.data()), b.size()});
  }
  // Writes a notes file: (name, parent index, text) in pre-order.
  void SchrijfBestand(const std::vector<std::tuple<std::string, uint32_t, std::string>>& n) {
    std::vector<Aantekening> a(1);
    for (const auto& [naam, ouder, tekst] : n) {
      Aantekening x;
      x.naam = naam;
      x.ouder = ouder;
      x.tekstId = BewaarAantekeningTekst(Pool(), tekst);
      a.push_back(x);
    }
    Aantekening::Koppel(a);
    ASSERT_TRUE(store::SchrijfAantekeningBestand(Pad(), Aantekening::Schrijf(a)));
  }
  TxtFile& Pool() { return *boom_->Pool(kSlotAantekening); }
  QTreeWidgetItem* Item(const QString& naam) {
    const auto gevonden = W().tlList->findItems(naam, Qt::MatchExactly | Qt::MatchRecursive);
    return gevonden.isEmpty() ? nullptr : gevonden.front();
  }
  uint32_t Id(const QString& naam) { return Item(naam)->data(0, Qt::UserRole).toUInt(); }
  std::string Tekst(const QString& naam) {
    return std::string(Pool().GetText(Id(naam)).value_or(""));
  }
  std::vector<std::string> Fouten() const {
    std::vector<std::string> uit;
    for (const auto& v : vraag_.gevraagd) {
      if (v.soort == VraagSoort::Fout) uit.push_back(v.tekst);
    }
    return uit;
  }
  TNotitie& W() { return *venster_; }
  // Letters the tree cannot hold typed at the end of a note's text, in the
  // active window, as the user types them.
  void TypAanEinde(const QString& naam) {
    fixtures::Activeer(W());
    W().tlList->setCurrentItem(Item(naam));
    fixtures::Focus(W().Memo1);
    W().Memo1->moveCursor(QTextCursor::End);
    fixtures::Typ(W().Memo1, kGetypt);
  }

  CONFIGURATIE_REC bewaard_;
  NepVraagHandler vraag_;
  fixtures::TempDir map_;
  std::unique_ptr<Stamboom> boom_;
  std::unique_ptr<TNotitie> venster_;
};

TEST_F(NotitieVensterTest, MissingCategoriesAreAddedAtTheTopAndWrittenAtOnce) {
  SchrijfBestand({{"Familie", 0, ""}, {"Bronnen", 1, ""}});
  TNotitie& w = Toon();
  // "Bronnen" is a child note already; only "Archieven" is added.
  ASSERT_EQ(w.tlList->topLevelItemCount(), 2);
  EXPECT_EQ(w.tlList->topLevelItem(0)->text(0), "Archieven");
  const Aantekening::Lezing l = Bestand();
  EXPECT_FALSE(l.beschadigd);
  EXPECT_EQ(l.aantalInBestand, 3u);
  EXPECT_EQ(l.notities[1].naam, "Archieven");
  EXPECT_EQ(l.notities[1].ouder, 0u);
  EXPECT_TRUE(boom_->NotitieGewijzigd);
  EXPECT_TRUE(boom_->IsModified());
}

TEST_F(NotitieVensterTest, ACategoryCannotBeDeletedOrRenamedButTakesNotesUnderIt) {
  SchrijfBestand({{"Familie", 0, ""}, {"Bronnen", 1, ""}});
  TNotitie& w = Toon();
  for (const char* rubriek : {"Archieven", "Bronnen"}) {
    SCOPED_TRACE(rubriek);
    w.tlList->setCurrentItem(Item(rubriek));
    EXPECT_FALSE(w.ButTekstVerwidjeren->isEnabled());
    EXPECT_FALSE(w.Aantekeningverwijderen1->isEnabled());
    EXPECT_FALSE(w.Naamwijzigen1->isEnabled());
    EXPECT_FALSE(Item(rubriek)->flags() & Qt::ItemIsEditable);
    vraag_.antwoorden.push_back({1});
    w.ButTekstVerwijderenClick();
    EXPECT_NE(Item(rubriek), nullptr);
  }
  EXPECT_TRUE(vraag_.gevraagd.empty());
  w.tlList->setCurrentItem(Item("Familie"));
  EXPECT_TRUE(w.ButTekstVerwidjeren->isEnabled());
  EXPECT_TRUE(w.Naamwijzigen1->isEnabled());

  w.tlList->setCurrentItem(Item("Bronnen"));
  w.ButTekstToevoegenClick();
  QTreeWidgetItem* nieuw = w.tlList->currentItem();
  ASSERT_NE(nieuw, nullptr);
  EXPECT_EQ(nieuw->text(0), "<Nieuwe aantekening>");
  EXPECT_EQ(nieuw->parent(), Item("Bronnen"));
  EXPECT_EQ(Bestand().aantalInBestand, 4u);
}

TEST_F(NotitieVensterTest, AddingUnderACollapsedNoteExpandsItAndOpensTheName) {
  SchrijfBestand({{"Familie", 0, ""}, {"Oom", 1, ""}});
  TNotitie& w = Toon();
  QTreeWidgetItem* familie = Item("Familie");
  ASSERT_FALSE(familie->isExpanded());
  w.tlList->setCurrentItem(familie);
  w.ButTekstToevoegenClick();
  EXPECT_TRUE(familie->isExpanded());
  EXPECT_EQ(familie->childCount(), 2);
  EXPECT_NE(w.tlList->findChild<QLineEdit*>(), nullptr);  // the name is open
  EXPECT_FALSE(w.SchrijfWacht());
  const Aantekening::Lezing l = Bestand();
  ASSERT_EQ(l.notities.size(), 6u);  // two categories, Familie and its two children
  // Typing the name and pressing Enter writes it.
  auto* editor = w.tlList->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("Tante");
  Enter(editor);
  EXPECT_NE(Item("Tante"), nullptr);
  bool gevonden = false;
  for (const Aantekening& a : Bestand().notities) gevonden |= a.naam == "Tante";
  EXPECT_TRUE(gevonden);

  // Nothing selected: a top-level note.
  w.tlList->setCurrentItem(nullptr);
  w.ButTekstToevoegenClick();
  EXPECT_EQ(w.tlList->currentItem()->parent(), nullptr);
}

TEST_F(NotitieVensterTest, RenamingToACategoryNameIsRefusedAndKeepsTheOldName) {
  SchrijfBestand({{"Oud", 0, ""}});
  TNotitie& w = Toon();
  w.tlList->setCurrentItem(Item("Oud"));
  const auto hernoem = [&](const QString& naam) {
    w.NaamWijzigenClick();
    auto* editor = w.tlList->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(naam);
    Enter(editor);
    QApplication::processEvents();
  };
  hernoem("Bronnen");
  EXPECT_EQ(Fouten(), std::vector<std::string>{"Bronnen is een gereserveerde naam."});
  EXPECT_NE(Item("Oud"), nullptr);
  // The name is open again with what was typed.
  auto* open = qobject_cast<QLineEdit*>(w.tlList->indexWidget(w.tlList->currentIndex()));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(), QStringLiteral("Bronnen"));
  EXPECT_EQ(w.tlList->findItems("Bronnen", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
  hernoem("Nieuw");
  EXPECT_NE(Item("Nieuw"), nullptr);
  EXPECT_EQ(Item("Oud"), nullptr);
  std::vector<std::string> namen;
  for (const Aantekening& a : Bestand().notities) namen.push_back(a.naam);
  EXPECT_EQ(namen, (std::vector<std::string>{"", "Archieven", "Bronnen", "Nieuw"}));
}

TEST_F(NotitieVensterTest, DeletingANoteWithTwoLevelsRemovesTheirTextsButNotSharedOnes) {
  SchrijfBestand({{"Ouder", 0, "gedeeld"},
                  {"Kind", 1, "tekst van kind"},
                  {"Kleinkind", 2, "tekst van kleinkind"},
                  {"Ander", 0, "gedeeld"},
                  {"Oma", 0, "Bij oma"},
                  {"Opa", 0, "bij Oma"}});
  TNotitie& w = Toon();
  const uint32_t gedeeld = Id("Ouder");
  const uint32_t kind = Id("Kind");
  const uint32_t kleinkind = Id("Kleinkind");
  ASSERT_EQ(Id("Ander"), gedeeld);
  w.tlList->setCurrentItem(Item("Ouder"));
  vraag_.antwoorden.push_back({2});  // Nee changes nothing
  w.ButTekstVerwijderenClick();
  EXPECT_NE(Item("Kleinkind"), nullptr);
  vraag_.antwoorden.push_back({1});
  w.ButTekstVerwijderenClick();
  ASSERT_EQ(vraag_.gevraagd.size(), 2u);
  EXPECT_EQ(vraag_.gevraagd[1].tekst,
            "De aantekening Ouder met onderliggende aantekeningen verwijderen?");
  EXPECT_EQ(Item("Ouder"), nullptr);
  EXPECT_EQ(Item("Kind"), nullptr);
  EXPECT_EQ(Item("Kleinkind"), nullptr);
  EXPECT_FALSE(Pool().GetText(kind).has_value());
  EXPECT_FALSE(Pool().GetText(kleinkind).has_value());
  EXPECT_EQ(Pool().GetText(gedeeld).value_or(""), "gedeeld");
  EXPECT_EQ(Tekst("Ander"), "gedeeld");
  EXPECT_EQ(Bestand().aantalInBestand, 5u);

  // A note without children gets the short question; texts that differ
  // only in letter case were two texts, so the other stays.
  w.tlList->setCurrentItem(Item("Opa"));
  EXPECT_EQ(Tekst("Oma"), "Bij oma");
  EXPECT_EQ(W().Memo1->toPlainText(), "bij Oma");
  vraag_.antwoorden.push_back({1});
  w.ButTekstVerwijderenClick();
  EXPECT_EQ(vraag_.gevraagd.back().tekst, "De aantekening Opa verwijderen?");
  EXPECT_EQ(Tekst("Oma"), "Bij oma");
}

TEST_F(NotitieVensterTest, TheDateGoesOnALineOfItsOwnWithShiftOrThroughTheDialog) {
  SchrijfBestand({{"Dagboek", 0, "eerste regel"}});
  TNotitie& w = Toon();
  w.tlList->setCurrentItem(Item("Dagboek"));
  boom_->NotitieGewijzigd = false;
  const QDate zondag(2026, 12, 13);
  w.Vandaag = [&] { return zondag; };
  w.ShiftIngedrukt = [] { return true; };
  w.ButDatumClick();
  const QString datum = QLocale().toString(zondag, QLocale::ShortFormat);
  EXPECT_EQ(w.Memo1->toPlainText(), "eerste regel\n[zondag " + datum + "]\n");
  EXPECT_TRUE(w.SchrijfWacht());
  EXPECT_TRUE(boom_->NotitieGewijzigd);

  // Without Shift the dialog asks; cancelling inserts nothing.
  w.ShiftIngedrukt = [] { return false; };
  w.ToonModaal = [](QDialog&) { return int(QDialog::Rejected); };
  w.ButDatumClick();
  EXPECT_EQ(w.Memo1->toPlainText(), "eerste regel\n[zondag " + datum + "]\n");
}

// A note's name is asked about when its edit ends; the note's text, which is
// stored on leaving it or on closing, as the letters come in. Without
// agreement nothing of them is stored.
TEST_F(NotitieVensterTest, LettersTheTreeCannotHoldAreStoredInANoteOnlyAfterSayingSo) {
  SchrijfBestand({{"Oud", 0, ""}, {"Zelf", 0, "x"}});
  TNotitie& w = Toon();
  const QString bewaard = Cp1252ToQString(kBewaard);
  const auto namen = [&] {
    std::vector<std::string> uit;
    for (const Aantekening& a : Bestand().notities) uit.push_back(a.naam);
    return uit;
  };
  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja ? "naam ja" : "naam nee");
    w.tlList->setCurrentItem(Item("Oud"));
    vraag_.gevraagd.clear();
    vraag_.antwoorden = {ja ? kJa : kNee};
    w.NaamWijzigenClick();
    auto* editor = w.tlList->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    Plak(editor, kGetypt);
    ASSERT_EQ(editor->text(), kGetypt);
    Enter(editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.tlList->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(vraag_.Teksten(), std::vector<std::string>{Vraag()});
    ASSERT_EQ(vraag_.gevraagd.size(), 1u);
    EXPECT_TRUE(vraag_.gevraagd[0].focus_nee);
    const std::vector<std::string> verwacht{"", "Archieven", "Bronnen", ja ? kBewaard : "Oud",
                                            "Zelf"};
    EXPECT_EQ(namen(), verwacht);
    EXPECT_EQ(Item(bewaard) != nullptr, ja);
    EXPECT_EQ(Item("Oud") != nullptr, !ja);
  }
  w.hide();
  EXPECT_EQ(Tekst("Zelf"), "x");
}

// Typed or pasted letters the tree cannot hold take no keys: they are asked
// about once, when the note is left or the window saves it. "Nee" keeps the
// note as typed, selected and unsaved; "Ja" stores it as the question says.
// Leaving the note asks again; losing the front asks again only once the
// text was edited.
TEST_F(NotitieVensterTest, LettersTheTreeCannotHoldAreAskedAboutOnceWhenTheNoteIsLeftOrSaved) {
  SchrijfBestand({{"Ander", 0, ""}, {"Zelf", 0, "x"}});
  TNotitie& w = Toon();
  fixtures::Activeer(w);
  QWidget elders;  // the window the user goes to
  elders.show();
  fixtures::Activeer(elders);
  const QString getypt = "x" + kGetypt;
  struct Verlaten {
    const char* naam;
    bool vraagtWeer;  // without an edit
    std::function<void()> doe;
  };
  const Verlaten kManieren[] = {
      {"een andere aantekening", true, [&] { w.tlList->setCurrentItem(Item("Ander")); }},
      {"een ander venster", false, [&] { fixtures::Activeer(elders); }},
  };
  for (const Verlaten& v : kManieren) {
    for (const bool plak : {false, true}) {
      SCOPED_TRACE(std::string(v.naam) + (plak ? " geplakt" : " getypt"));
      fixtures::Activeer(w);
      w.tlList->setCurrentItem(Item("Zelf"));
      ASSERT_EQ(w.Memo1->toPlainText(), "x");
      fixtures::Focus(w.Memo1);
      w.Memo1->moveCursor(QTextCursor::End);
      vraag_.gevraagd.clear();
      plak ? Plak(w.Memo1, kGetypt) : fixtures::Typ(w.Memo1, kGetypt);
      EXPECT_TRUE(vraag_.gevraagd.empty());
      EXPECT_EQ(w.Memo1->toPlainText(), getypt);

      vraag_.antwoorden = {kNee};
      v.doe();
      QApplication::processEvents();
      ASSERT_EQ(vraag_.Teksten(), std::vector<std::string>{Vraag("x")});
      EXPECT_TRUE(vraag_.gevraagd[0].focus_nee);
      EXPECT_EQ(w.tlList->currentItem(), Item("Zelf"));
      EXPECT_EQ(w.tlList->selectedItems(), QList<QTreeWidgetItem*>{Item("Zelf")});
      EXPECT_EQ(w.Memo1->toPlainText(), getypt);
      EXPECT_EQ(w.focusWidget(), w.Memo1);
      EXPECT_EQ(Tekst("Zelf"), "x");

      // Left again: asked again, at once or after an edit that comes back
      // to the same text, and stored as agreed.
      fixtures::Activeer(w);
      vraag_.gevraagd.clear();
      vraag_.antwoorden = {kJa};
      if (!v.vraagtWeer) {
        v.doe();
        QApplication::processEvents();
        EXPECT_TRUE(vraag_.gevraagd.empty());
        EXPECT_EQ(Tekst("Zelf"), "x");
        fixtures::Activeer(w);
        fixtures::Typ(w.Memo1, QStringLiteral("a"));
        Toets(w.Memo1, Qt::Key_Backspace);
        ASSERT_EQ(w.Memo1->toPlainText(), getypt);
      }
      v.doe();
      QApplication::processEvents();
      EXPECT_EQ(vraag_.Teksten(), std::vector<std::string>{Vraag("x")});
      EXPECT_EQ(Tekst("Zelf"), "x" + kBewaard);

      // Set back for the next round.
      fixtures::Activeer(w);
      w.tlList->setCurrentItem(Item("Zelf"));
      w.Memo1->setPlainText("x");
      w.tlList->setCurrentItem(Item("Ander"));
      ASSERT_EQ(Tekst("Zelf"), "x");
    }
  }
  // Hidden with the letters typed: asked once as well.
  TypAanEinde("Zelf");
  vraag_.gevraagd.clear();
  vraag_.antwoorden = {kJa};
  w.hide();
  EXPECT_EQ(vraag_.Teksten(), std::vector<std::string>{Vraag("x")});
  EXPECT_EQ(Tekst("Zelf"), "x" + kBewaard);
}

// Letters the tree cannot hold typed, then the window closed: asked once,
// while the window still shows, even though another window takes the front
// meanwhile. "Nee" keeps the window open with the typed text, whoever
// closes it. "Ja" stores it as asked.
TEST_F(NotitieVensterTest, ClosedWithLettersTheTreeCannotHoldAsksOnceAndNeeKeepsTheText) {
  SchrijfBestand({{"Ander", 0, ""}, {"Zelf", 0, "x"}});
  TNotitie& w = Toon();
  QWidget elders;
  elders.show();
  fixtures::Activeer(elders);
  // The answer, with the front going to another window as it is given.
  struct Wissel final : UserInterface {
    VraagAntwoord Vraag(const VraagVerzoek& verzoek) override {
      teksten.push_back(verzoek.tekst);
      zichtbaar.push_back(venster->isVisible());
      fixtures::Activeer(*anders);
      const VraagAntwoord a = antwoorden.front();
      antwoorden.pop_front();
      return a;
    }
    QWidget* venster = nullptr;
    QWidget* anders = nullptr;
    std::vector<std::string> teksten;
    std::vector<bool> zichtbaar;
    std::deque<VraagAntwoord> antwoorden;
  } wissel;
  wissel.venster = &w;
  wissel.anders = &elders;
  SetUserInterface(&wissel);
  struct Sluiten {
    const char* naam;
    std::function<void()> doe;
  };
  const Sluiten kManieren[] = {
      {"sluitknop of Alt+F4", [&] { fixtures::SluitDoorVensterbeheer(w); }},
      {"Escape", [&] { Toets(w.Memo1, Qt::Key_Escape); }},
      {"door het programma", [&] { w.close(); }},
  };
  const QString getypt = "x" + kGetypt;
  for (const Sluiten& m : kManieren) {
    SCOPED_TRACE(m.naam);
    TypAanEinde("Zelf");
    ASSERT_EQ(w.Memo1->toPlainText(), getypt);

    wissel.teksten.clear();
    wissel.zichtbaar.clear();
    wissel.antwoorden = {kNee};
    m.doe();
    EXPECT_EQ(wissel.teksten, std::vector<std::string>{Vraag("x")});
    EXPECT_EQ(wissel.zichtbaar, std::vector<bool>{true});
    EXPECT_EQ(Tekst("Zelf"), "x");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.tlList->currentItem(), Item("Zelf"));
    EXPECT_EQ(w.Memo1->toPlainText(), getypt);
    EXPECT_TRUE(w.SchrijfWacht());

    // Closed again and agreed to: stored as the question says.
    fixtures::Activeer(w);
    fixtures::Focus(w.Memo1);
    wissel.teksten.clear();
    wissel.antwoorden = {kJa};
    m.doe();
    EXPECT_EQ(wissel.teksten, std::vector<std::string>{Vraag("x")});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Tekst("Zelf"), "x" + kBewaard);

    // Set back for the next round.
    w.show();
    QApplication::processEvents();
    w.tlList->setCurrentItem(Item("Zelf"));
    w.Memo1->setPlainText("x");
    w.tlList->setCurrentItem(Item("Ander"));
    ASSERT_EQ(Tekst("Zelf"), "x");
  }
  SetUserInterface(&vraag_);
}

// Minimised and back, the window is the same one for the user: the note
// stays selected with the typed text, and no save empties it.
TEST_F(NotitieVensterTest, MinimisedAndBackTheNoteKeepsItsTypedText) {
  SchrijfBestand({{"Ander", 0, ""}, {"Zelf", 0, "x"}});
  TNotitie& w = Toon();
  TypAanEinde("Zelf");
  vraag_.gevraagd.clear();
  vraag_.standaard = kNee;
  w.showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(w.isMinimized());
  w.showNormal();
  QApplication::processEvents();
  EXPECT_LE(vraag_.gevraagd.size(), 1u);  // at most as the focus went
  EXPECT_EQ(w.tlList->currentItem(), Item("Zelf"));
  EXPECT_EQ(w.Memo1->toPlainText(), "x" + kGetypt);
  EXPECT_EQ(Tekst("Zelf"), "x");
}

// What an X clipboard that nobody owns offers: data without a single format.
// Pasted by either key or the editor's menu, the note stays as typed.
TEST_F(NotitieVensterTest, APasteWithNothingCopiedLeavesTheNoteAsTyped) {
  SchrijfBestand({{"A", 0, ""}, {"B", 0, ""}});
  TNotitie& w = Toon();
  ASSERT_EQ(w.tlList->currentItem(), Item("A"));
  QApplication::clipboard()->setMimeData(new QMimeData);
  fixtures::Activeer(w);
  fixtures::Focus(w.Memo1);
  fixtures::Typ(w.Memo1, QStringLiteral("n"));
  fixtures::PlakToetsen(w.Memo1);
  QAction* plakken = w.PopupMenu1->findChild<QAction*>(QStringLiteral("MitPlakken"));
  ASSERT_NE(plakken, nullptr);
  plakken->trigger();
  EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("n"));
  w.tlList->setCurrentItem(Item("B"));
  EXPECT_EQ(Tekst("A"), "n");
  QApplication::clipboard()->clear();
}

TEST_F(NotitieVensterTest, LeavingANoteTrimsItsTextHidingKeepsItWhole) {
  SchrijfBestand({{"A", 0, ""}, {"B", 0, ""}});
  TNotitie& w = Toon();
  ASSERT_EQ(w.tlList->currentItem(), Item("A"));
  // No stored place: 400 by 400, centred (on the screen, without a main window).
  EXPECT_EQ(w.size(), QSize(400, 400));
  EXPECT_EQ(w.frameGeometry().center(), w.screen()->availableGeometry().center());
  w.Memo1->setPlainText("  \n woord \n\n");
  w.tlList->setCurrentItem(Item("B"));
  EXPECT_EQ(Tekst("A"), "woord");
  EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
  w.tlList->setCurrentItem(Item("A"));
  EXPECT_EQ(w.Memo1->toPlainText(), "woord");
  w.Memo1->setPlainText(" x \n");
  w.hide();
  EXPECT_EQ(Tekst("A"), " x \n");
  EXPECT_FALSE(w.SchrijfWacht());
  EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
  // The place is kept for the next show.
  EXPECT_EQ(Configuratie.Voorkeur.NotitieVenster[2], w.width());
}

TEST_F(NotitieVensterTest, APrintedNoteShowsItsMarkupAsText) {
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.File(""));
  std::vector<std::string> geopend;
  RapportIntern::OpenVoorbeeld = [&](const std::string& pad, int32_t) { geopend.push_back(pad); };
  SchrijfBestand({{"<b>", 0, "<b>vet</b>\n<script>x</script>\n<img src=y>"}});
  TNotitie& w = Toon();
  w.tlList->setCurrentItem(Item("<b>"));
  w.ButPrintClick();
  ASSERT_EQ(geopend.size(), 1u);
  std::string pagina;
  ASSERT_TRUE(platform::ReadWholeFile(geopend[0], pagina));
  EXPECT_NE(pagina.find("<p><i>&lt;b&gt;</i></p>"), std::string::npos);
  EXPECT_NE(pagina.find("&lt;b&gt;vet&lt;/b&gt;<br />&lt;script&gt;x&lt;/script&gt;<br />"
                        "&lt;img src=y&gt;<br />"),
            std::string::npos);
  EXPECT_EQ(pagina.find("<script>"), std::string::npos);
  EXPECT_EQ(pagina.find("<img"), std::string::npos);
}

TEST_F(NotitieVensterTest, AFailedWriteIsShownKeepsTheFlagAndTheOldFile) {
  SchrijfBestand({{"A", 0, ""}});
  TNotitie& w = Toon();
  std::string oud;
  ASSERT_TRUE(platform::ReadWholeFile(Pad(), oud));
  // The notes are written under a temporary name first, whatever path they take.
  platform::InjectFault(platform::FaultOp::Write, "_at.hlf");
  w.Memo1->setPlainText("nieuw");
  w.SaveAantekeningen();
  ASSERT_EQ(Fouten().size(), 1u);
  EXPECT_EQ(Fouten()[0].rfind("Kan de aantekeningen niet opslaan in ", 0), 0u);
  EXPECT_TRUE(w.SchrijfWacht());
  EXPECT_TRUE(boom_->NotitieGewijzigd);
  std::string nu;
  ASSERT_TRUE(platform::ReadWholeFile(Pad(), nu));
  EXPECT_EQ(nu, oud);
  // The next save writes.
  w.SaveAantekeningen();
  EXPECT_FALSE(w.SchrijfWacht());
}

TEST_F(NotitieVensterTest, ADamagedFileOpensInPartAndIsKeptAtTheNextEdit) {
  // Archieven and Bronnen, then a note whose child count runs past the end.
  std::string b = Aantekening::Schrijf({{}, {.naam = "Archieven"}, {.naam = "Bronnen"}});
  b += std::string(
      "\x01\x00\x00\x00"
      "X"
      "\x00\x00\x00\x00"
      "\x05\x00\x00\x00\x01",
      14);
  b[0] = 3;
  ASSERT_TRUE(platform::WriteWholeFileAtomic(Pad(), b.data(), b.size()));
  TNotitie& w = Toon();
  EXPECT_NE(Item("X"), nullptr);
  EXPECT_EQ(QStringToCp1252(w.statusBar()->currentMessage()), AantekeningenOpslag::DeelsTekst());
  const std::string kopie = boom_->Folder() + "Boom - beschadigde aantekeningen.kopie";
  EXPECT_FALSE(std::filesystem::exists(kopie));
  w.tlList->setCurrentItem(Item("X"));
  w.ButTekstToevoegenClick();
  std::string bewaard;
  ASSERT_TRUE(platform::ReadWholeFile(kopie, bewaard));
  EXPECT_EQ(bewaard, b);
  EXPECT_FALSE(Bestand().beschadigd);
}

TEST_F(NotitieVensterTest, AChainNestedFarTooDeepOpensWithEveryNoteAndIsKept) {
  // Far deeper than the view's recursion survives.
  constexpr uint32_t kDiepte = 200000;
  std::vector<Aantekening> n(1);
  n.reserve(kDiepte + 1);
  for (uint32_t i = 0; i < kDiepte; ++i) n.push_back({.naam = std::to_string(i), .ouder = i});
  n[1].uitgeklapt = true;
  Aantekening::Koppel(n);
  const std::string b = Aantekening::Schrijf(n);
  ASSERT_TRUE(platform::WriteWholeFileAtomic(Pad(), b.data(), b.size()));
  TNotitie& w = Toon();
  EXPECT_EQ(QStringToCp1252(w.statusBar()->currentMessage()), AantekeningenOpslag::DeelsTekst());
  EXPECT_EQ(Bestand().notities.size(), kDiepte + 3);  // with the two categories
  std::string bewaard;
  ASSERT_TRUE(
      platform::ReadWholeFile(boom_->Folder() + "Boom - beschadigde aantekeningen.kopie", bewaard));
  EXPECT_EQ(bewaard, b);
}

TEST_F(NotitieVensterTest, NotesComeBackAfterSaveCloseAndOpenOfTheTree) {
  SchrijfBestand({{"Reis", 0, ""}, {"Dag 1", 1, ""}});
  {
    TNotitie& w = Toon();
    w.tlList->setCurrentItem(Item("Dag 1"));
    w.Memo1->setPlainText("Aangekomen in Gent.\nRegen.");
    w.tlList->setCurrentItem(Item("Reis"));
    w.Memo1->setPlainText("REIS");
    w.hide();
    EXPECT_TRUE(boom_->IsModified());
  }
  venster_.reset();
  ASSERT_TRUE(boom_->Save(""));
  EXPECT_FALSE(boom_->NotitieGewijzigd);
  boom_->Close();
  OpenBoom();
  TNotitie& w = Toon();
  ASSERT_NE(Item("Dag 1"), nullptr);
  EXPECT_EQ(Item("Dag 1")->parent(), Item("Reis"));
  EXPECT_EQ(Tekst("Dag 1"), "Aangekomen in Gent.\nRegen.");
  EXPECT_EQ(Tekst("Reis"), "REIS");
  EXPECT_FALSE(boom_->IsModified());

  w.resize(w.sizeHint().expandedTo(QSize(640, 400)));
  w.tlList->setCurrentItem(Item("Dag 1"));
  QApplication::processEvents();
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  ASSERT_TRUE(QDir().mkpath(map));
  EXPECT_TRUE(w.grab().save(map + "/notitie.png"));
  Lettergrootte groot(1.5);
  w.resize(w.sizeHint().expandedTo(QSize(640, 400)));
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(map + "/notitie_150.png"));
}

}  // namespace
