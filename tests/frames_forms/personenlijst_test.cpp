// The person-list window and two more person-list frames (as the kinship
// window holds them) on the family: the shared layout, the search edits,
// the keys that move the main window along, and screenshots to look at whose
// texts show whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/frm_vensters.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/online_match_status.h"
#include "fixtures/afgekapt.h"
#include "fixtures/personenlijst_familie.h"
#include "fixtures/systeem_invoer.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

// Keys as the user presses and releases them, on the widget that has them.
void Toets(QWidget* widget, int toets, const QString& tekst = {}) {
  // sendEvent handles the press before it returns, so a focus change made by the key is already in
  // place when the target of the release is looked up. Building both events first and sending them
  // to one widget would miss keys that move the focus.
  QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier, tekst);
  QApplication::sendEvent(widget, &druk);
  // The release goes where the focus of the window went.
  QWidget* doel =
      widget->window()->focusWidget() != nullptr ? widget->window()->focusWidget() : widget;
  QKeyEvent los(QEvent::KeyRelease, toets, Qt::NoModifier, tekst);
  QApplication::sendEvent(doel, &los);
}

void Typ(QWidget* widget, const QString& tekst) {
  // Key codes of letters are those of the capital, so "a" goes out as the key A with the text "a",
  // and the edit receives the letter in the case it was typed.
  for (QChar c : tekst) Toets(widget, QKeySequence(c.toUpper())[0].key(), QString(c));
}

// Runs the event loop until klaar() holds, at most ms milliseconds.
template <typename Klaar>
bool WachtOp(Klaar klaar, int ms) {
  // The condition is tested before the clock, so one that already holds returns true without
  // handling a single event. Each pass gives the event loop at most about 10 ms, which means the
  // wait can run slightly past ms.
  QElapsedTimer klok;
  klok.start();
  while (!klaar()) {
    if (klok.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void Wacht(int ms) {
  // The condition never holds, so this uses up the full time. Unlike a plain sleep it keeps the
  // event loop going, and timers that are still running can fire.
  WachtOp([] { return false; }, ms);
}
using fixtures::PersonenlijstFamilie;

// KolomVolgorde goes from position to column kind; this is the way back, with -1 for a kind that
// is not in it. After kind 13 has moved to position 10, Positie(13) gives 10. A result holds until
// the order changes, so look it up again after a move.
int Positie(int soort) {
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    if (Configuratie.Voorkeur.KolomVolgorde[i] == soort) return i;
  }
  return -1;
}

// The settings, the match status, the question handler and the main-window hooks are globals, so
// they are set up afresh for each test and the last three released after it. The windows are not
// opened here: a test calls Open() itself, after it has changed the family or the filter or set
// the window register.
class Personenlijst : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests move, hide and resize columns, which all ends up in this global. Emptying it before
    // the standard columns are written keeps one test's layout out of the next.
    Configuratie = CONFIGURATIE_REC{};
    SchrijfStandaardKolommen(Configuratie, false);
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.KleurSelectie = 0xE8E8E8;
    v.KleurPanelen = 0xC0C0C0;
    v.SetAanduidingTodoLijst(true);
    v.SetAanduidingNotitieLijst(true);
    v.SetAanduidingFeitenLijst(true);
    v.SetAanduidingBestandLijst(true);
    status_ = OnlineMatchStatus;
    OnlineMatchStatus = kOnlineMatchActief;
    SetUserInterface(&vragen_);
    familie_.Index().SortPersonen();
    // Stands in for the main window: the ids the lists ask it to show are collected in naar_. The
    // lambda holds this fixture, so TearDown must clear the hook before the fixture is destroyed.
    TcmpPersonenlijst::Hoofdvenster().gotoPersoon = [this](uint32_t id, bool historie) {
      EXPECT_TRUE(historie);
      naar_.push_back(id);
    };
  }
  void TearDown() override {
    TcmpPersonenlijst::Hoofdvenster() = {};
    SetUserInterface(nullptr);
    OnlineMatchStatus = status_;
  }

  // The person-list window and the two frames of a kinship window, shown.
  void Open() {
    venster_ = std::make_unique<TFrmPersonen>(nullptr, &familie_.Boom());
    venster_->show();
    for (auto* f : {&links_, &rechts_}) {
      *f = std::make_unique<TcmpPersonenlijst>(nullptr, &familie_.Boom(), false);
      (*f)->SetToolBalkZichtbaar(false);
      (*f)->SetStatusBalkZichtbaar(false);
      (*f)->resize(500, 250);
      (*f)->show();
      (*f)->FillGrid(nullptr);
    }
    // Comes after the two frames are shown, because they are top-level widgets as well and may
    // take the activation from the person-list window.
    QApplication::setActiveWindow(venster_.get());
    QApplication::processEvents();
  }
  TcmpPersonenlijst& Lijst() { return *venster_->Frame(); }
  // Holds for a test that has called Open(); before that the window and both frames are null.
  std::vector<TcmpPersonenlijst*> Drie() { return {&Lijst(), links_.get(), rechts_.get()}; }

  uint32_t Persoon(TcmpPersonenlijst&, int rij) {
    // Row 0 of the grid is the header, so row 1 is element 0 of the visible persons. Passing row 0
    // would turn -1 into a huge index, so rij must be at least 1.
    return familie_.Boom().Personen().Zichtbaar()[static_cast<size_t>(rij - 1)]->id;
  }
  std::string Achternaam(uint32_t id) {
    // A person record refers to its surname in the tree's text pool, so the text is fetched from
    // there. The id has to be in the index, since the found record is read directly.
    return PoolTekstOfLeeg(&familie_.Boom(), kPoolAchternaam,
                           familie_.Index().FindPersoon(id)->surname, false);
  }
  std::string Panel(int i) { return QStringToCp1252(Lijst().StatusPanel(i)->text()); }
  // Types into the first search edit and waits for the search.
  void Zoek(const char* tekst) {
    QLineEdit* edit = Lijst().Zoekvelden().at(0).edit;
    // The edit is emptied first, as Typ adds to what is there. The ASSERT at the end leaves this
    // helper but not the calling test, which goes on with the failure recorded.
    edit->setFocus();
    edit->clear();
    Typ(edit, QString::fromLatin1(tekst));
    ASSERT_TRUE(WachtOp([&] { return !Lijst().Timer->isActive(); }, 2000));
  }
  QAction* KiezerItem(TcmpPersonenlijst& f, int tag) {
    for (QAction* a : f.MaakKolomMenu()->actions()) {
      // A separator carrying the same tag is passed over, so what comes back can be triggered. The
      // result is nullptr when no item has the tag.
      if (ControlTag(a) == tag && !a->isSeparator()) return a;
    }
    return nullptr;
  }
  void Foto(QWidget& w, const char* naam) {
    const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(map));
    // Rows fit their partner lines after a first paint.
    w.grab();
    // Lets the changes that the first paint set off take effect before the second grab, which is
    // the one that is saved.
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(map + "/" + naam + ".png"));
    // What the picture shows must be readable: no date without its year, no
    // header or name cut short.
    for (const QString& fout : fixtures::Afgekapt(w))
      ADD_FAILURE() << naam << ": " << fout.toStdString();
  }

  // Members are destroyed in reverse order, so the three lists go before the family whose tree
  // they were given and before the question handler. Keep the windows last.
  NepVraagHandler vragen_;
  PersonenlijstFamilie familie_;
  uint8_t status_ = 0;
  // The ids passed to gotoPersoon, oldest first; tests clear it to count from a known point.
  std::vector<uint32_t> naar_;
  std::unique_ptr<TFrmPersonen> venster_;
  std::unique_ptr<TcmpPersonenlijst> links_;
  std::unique_ptr<TcmpPersonenlijst> rechts_;
};

TEST_F(Personenlijst, TheWindowOpensAtItsDefaultSizeRegisteredAndTitledWithTheCounts) {
  TFrmVensters vensters;
  // Must be set before Open(), since the window enters itself in this register when it is shown.
  FrmVensters = &vensters;
  Open();
  EXPECT_EQ(venster_->size(), QSize(673, 403));
  EXPECT_EQ(vensters.Register().IndexVan(venster_.get()), 0);
  EXPECT_EQ(vensters.Register().At(0).soort, 1);
  const std::string titel = QStringToCp1252(venster_->windowTitle());
  EXPECT_EQ(titel,
            "Personen: 38 , Geboorte: 1 , Relatie: 7 , Overlijden: 0 , Koppelingen: 31 , "
            "Feiten: 4 , Materiaal: 2 ");
  EXPECT_EQ(Panel(0), "Personen: 38");
  // The 38 persons and the header row.
  EXPECT_EQ(Lijst().GrdPersonen->RowCount(), 39);

  // Active: the tree pauses the other windows' matching; hidden: the place,
  // the size and the column widths are kept, the window leaves the list.
  QApplication::setActiveWindow(venster_.get());
  ASSERT_TRUE(WachtOp([&] { return familie_.Boom().personenlijstActief; }, 2000));
  // The grid takes a position here, while KolomBreedte is indexed by column kind. That is why the
  // width is read back under kKolGewijzigd itself and not under its position.
  Lijst().GrdPersonen->SetColWidth(Positie(kKolGewijzigd), 150);
  venster_->resize(700, 420);
  venster_->hide();
  EXPECT_FALSE(familie_.Boom().personenlijstActief);
  EXPECT_EQ(Configuratie.Voorkeur.KolomBreedte[kKolGewijzigd], 150);
  // Places 2 and 3 hold the width and the height, here the 700 by 420 of the resize above.
  EXPECT_EQ(Configuratie.Voorkeur.PersonenVenster[2], 700);
  EXPECT_EQ(Configuratie.Voorkeur.PersonenVenster[3], 420);
  EXPECT_EQ(vensters.Register().Count(), 0);
  EXPECT_TRUE(Lijst().Zoekvelden().empty());
  venster_->show();
  EXPECT_EQ(venster_->size(), QSize(700, 420));
  // The window belongs to the fixture and outlives this local register, so the global has to let
  // go of it before vensters is destroyed.
  FrmVensters = nullptr;
}

TEST_F(Personenlijst, AColumnMovedInOneListMovesInAllThree) {
  Open();
  QHeaderView* kop = Lijst().GrdPersonen->horizontalHeader();
  // The sections in between close up: those at 2, 3 and 4 go to 1, 2 and 3. The hidden Intern#
  // thus lands on position 1, which is why width 0 is expected there.
  kop->moveSection(1, 4);  // Match behind M/V
  ASSERT_TRUE(WachtOp([] { return Configuratie.Voorkeur.KolomVolgorde[4] == kKolMatch; }, 2000));
  for (TcmpPersonenlijst* f : Drie()) {
    for (int i = 0; i < kAantalPersonenKolommen; ++i) {
      EXPECT_EQ(f->GrdPersonen->ColWidth(i), Lijst().GrdPersonen->ColWidth(i)) << i;
    }
    EXPECT_EQ(f->GrdPersonen->ColWidth(4), 50);
    EXPECT_EQ(QStringToCp1252(f->GrdPersonen->CelTekst(4, 0)), "Match");
    EXPECT_EQ(f->GrdPersonen->ColWidth(1), 0);  // Intern#, hidden, moved up
  }
  // A resize reaches the others at their next fill.
  Lijst().GrdPersonen->SetColWidth(Positie(kKolAchternaam), 200);
  EXPECT_EQ(Configuratie.Voorkeur.KolomBreedte[kKolAchternaam], 200);
  EXPECT_EQ(links_->GrdPersonen->ColWidth(Positie(kKolAchternaam)), 125);
  links_->FillGrid(nullptr);
  EXPECT_EQ(links_->GrdPersonen->ColWidth(Positie(kKolAchternaam)), 200);
}

TEST_F(Personenlijst, HidingAndShowingAColumnAndTheDefaultLayout) {
  Open();
  // Hiding a column sets its width to 0 and leaves the order alone, so this position stays right
  // until the moveSection further down.
  const int gewijzigd = Positie(kKolGewijzigd);
  // Hiding must not overwrite the kept width: the 133 set here has to come back when the column is
  // shown again, and in the other two lists as well.
  Lijst().GrdPersonen->SetColWidth(gewijzigd, 133);
  QAction* item = KiezerItem(Lijst(), kKolGewijzigd);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  for (TcmpPersonenlijst* f : Drie()) EXPECT_EQ(f->GrdPersonen->ColWidth(gewijzigd), 0);
  EXPECT_FALSE(KiezerItem(Lijst(), kKolGewijzigd)->isChecked());
  // Hidden from the window's list and shown again from another one, since the chooser of any of
  // the three works on the shared layout.
  KiezerItem(*rechts_, kKolGewijzigd)->trigger();
  for (TcmpPersonenlijst* f : Drie()) EXPECT_EQ(f->GrdPersonen->ColWidth(gewijzigd), 133);
  // The sort columns cannot be hidden.
  EXPECT_FALSE(KiezerItem(Lijst(), kKolAchternaam)->isEnabled());

  // The order, the choice of columns and the sort key are disturbed in turn, so that the
  // default-layout item, tag 20, has each of them to put back.
  Lijst().GrdPersonen->horizontalHeader()->moveSection(0, 10);
  ASSERT_TRUE(WachtOp([] { return Configuratie.Voorkeur.KolomVolgorde[10] == 13; }, 2000));
  KiezerItem(Lijst(), kKolRoepnaam)->trigger();
  Lijst().GrdPersonenClickCell(0, Positie(kKolGeboren), false);
  KiezerItem(Lijst(), 20)->trigger();
  CONFIGURATIE_REC standaard{};
  SchrijfStandaardKolommen(standaard, false);
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const VOORKEUR_REC& s = standaard.Voorkeur;
  for (int k = 0; k < kAantalPersonenKolommen; ++k) {
    EXPECT_EQ(v.KolomVolgorde[k], s.KolomVolgorde[k]) << k;
    EXPECT_EQ(v.KolomBreedte[k], s.KolomBreedte[k]) << k;
    EXPECT_EQ(v.KolomZichtbaar[k], s.KolomZichtbaar[k]) << k;
  }
  // A sort key is stored as the column kind plus one, which leaves 0 for a place without a key.
  // The default is thus two keys, 2 and 3, and an empty third place.
  EXPECT_EQ(v.Sorteersleutels[0], 2);
  EXPECT_EQ(v.Sorteersleutels[1], 3);
  EXPECT_EQ(v.Sorteersleutels[2], 0);
  for (TcmpPersonenlijst* f : Drie()) {
    EXPECT_EQ(QStringToCp1252(f->GrdPersonen->CelTekst(7, 0)), "<b>Achternaam (1)</b>");
    EXPECT_EQ(f->GrdPersonen->ColWidth(0), 90);
  }
  // The list follows the keys again: Jansen before Smit.
  EXPECT_LT(familie_.Index().FindInFilter(*familie_.Index().FindPersoon(Familie::kSophie)),
            familie_.Index().FindInFilter(*familie_.Index().FindPersoon(Familie::kPieter)));
}

TEST_F(Personenlijst, TypingJanSelectsTheFirstJansenAfterTheDelayAndCountsThem) {
  Open();
  ASSERT_EQ(Lijst().Zoekvelden().size(), 2u);
  EXPECT_EQ(Lijst().Zoekvelden()[0].sleutel, 2);
  EXPECT_EQ(Lijst().Zoekvelden()[1].sleutel, 3);
  // The edit of the second key is hidden at first and comes into view after the search for the
  // first key below.
  EXPECT_FALSE(Lijst().Zoekvelden()[1].edit->isVisible());
  const int voor = Lijst().GrdPersonen->CurrentRow();
  QLineEdit* edit = Lijst().Zoekvelden()[0].edit;
  edit->setFocus();
  Typ(edit, QStringLiteral("Jan"));
  // Completed from the surnames; the search waits for the delay.
  EXPECT_EQ(edit->text(), QStringLiteral("Jansen"));
  EXPECT_TRUE(Lijst().Timer->isActive());
  EXPECT_EQ(Lijst().GrdPersonen->CurrentRow(), voor);
  ASSERT_TRUE(WachtOp([&] { return !Lijst().Timer->isActive(); }, 2000));
  const int rij = Lijst().GrdPersonen->CurrentRow();
  EXPECT_EQ(Achternaam(Persoon(Lijst(), rij)), "Jansen");
  // Another name on the row before shows that rij is the first of the twelve Jansens and not just
  // one of them.
  EXPECT_NE(Achternaam(Persoon(Lijst(), rij - 1)), "Jansen");
  EXPECT_EQ(Lijst().GrdPersonen->TopRow(), rij);
  EXPECT_EQ(Panel(3), "Aantal met naam Jansen: 12");
  EXPECT_TRUE(Lijst().Zoekvelden()[1].edit->isVisible());
  Foto(*venster_, "personenlijst_jansen");

  // Sorts behind all surnames of the family, so the search ends on the last row, and with nothing
  // to complete it to, the text stays as typed.
  Zoek("Zzz");
  EXPECT_EQ(Lijst().GrdPersonen->CurrentRow(), Lijst().GrdPersonen->RowCount() - 1);
  EXPECT_EQ(Lijst().Zoekvelden()[0].edit->text(), QStringLiteral("Zzz"));
}

// A letter the tree cannot hold is never completed: a surname "?" (an
// unknown name) would take its place without a word.
TEST_F(Personenlijst, ALetterTheTreeCannotHoldIsNotCompletedAway) {
  // Has to be added and sorted in before Open(), so that the completion has the "?" to offer when
  // the letter is typed.
  familie_.VoegToe(familie_.Persoon(90, "Onbekend", "?", 1));
  familie_.Index().SortPersonen();
  Open();
  QLineEdit* edit = Lijst().Zoekvelden().at(0).edit;
  QApplication::setActiveWindow(venster_.get());
  edit->setFocus();
  fixtures::SysteemTyp(venster_.get(), QString::fromUtf8("\xD0\xAF"));  // Я
  EXPECT_EQ(edit->text(), QString::fromUtf8("\xD0\xAF"));
}

TEST_F(Personenlijst, ALayoutChangeDropsThePendingSearch) {
  Open();
  const int voor = Lijst().GrdPersonen->CurrentRow();
  struct Geval {
    const char* wat;
    std::function<void()> wijzig;
  };
  const Geval gevallen[] = {
      {"own chooser", [&] { Lijst().MitKolomClick(kKolRoepnaam); }},
      {"copied from another list", [&] { links_->MitKolomClick(kKolRoepnaam); }},
      {"refill", [&] { Lijst().FillGrid(nullptr); }},
      {"deactivated", [&] { Lijst().Deactivate(); }},
  };
  for (const Geval& g : gevallen) {
    Lijst().FillGrid(nullptr);
    // Fetched again in each round, because a layout change can replace the edits and a pointer
    // from the round before may no longer be valid.
    QLineEdit* edit = Lijst().Zoekvelden().at(0).edit;
    Typ(edit, QStringLiteral("Jan"));
    ASSERT_TRUE(Lijst().Timer->isActive()) << g.wat;
    g.wijzig();
    EXPECT_FALSE(Lijst().Timer->isActive()) << g.wat;
    // Leaves time for a search that was still to come. The stopped timer alone would not show that
    // the current row stays where it was.
    Wacht(400);
    EXPECT_EQ(Lijst().GrdPersonen->CurrentRow(), voor) << g.wat;
  }
}

TEST_F(Personenlijst, PageDownInASearchEditMovesTheListAndTheMainWindow) {
  Open();
  Zoek("Bak");
  const int rij = Lijst().GrdPersonen->CurrentRow();
  // The search may have moved the main window already. Clearing here makes the single id expected
  // below the work of Page Down.
  naar_.clear();
  QLineEdit* edit = Lijst().Zoekvelden()[0].edit;
  Toets(edit, Qt::Key_PageDown);
  const int nieuw = Lijst().GrdPersonen->CurrentRow();
  EXPECT_GT(nieuw, rij);
  ASSERT_EQ(naar_.size(), 1u);
  EXPECT_EQ(naar_[0], Persoon(Lijst(), nieuw));
  EXPECT_EQ(edit->text(), QStringLiteral("Bakker"));
  // Down in the grid: the main window follows at the release.
  Toets(Lijst().GrdPersonen, Qt::Key_Down);
  EXPECT_EQ(Lijst().GrdPersonen->CurrentRow(), nieuw + 1);
  ASSERT_EQ(naar_.size(), 2u);
  EXPECT_EQ(naar_[1], Persoon(Lijst(), nieuw + 1));
  // Enter makes the row's person current.
  Toets(Lijst().GrdPersonen, Qt::Key_Return);
  EXPECT_EQ(naar_.back(), Persoon(Lijst(), nieuw + 1));
}

// A key that leaves the edit before the search's delay has passed finds the
// typed person first, not the row that was current before.
TEST_F(Personenlijst, EnterOrDownRightAfterTypingActsOnTheTypedPerson) {
  Open();
  struct Geval {
    int toets;
    int verder;  // rows past the first Jansen
  };
  // Enter stays on the row found and Down goes one further. If the first Jansen is on row r, Down
  // ends on r + 1, and taking off verder gives r again in both cases.
  for (const Geval& g : {Geval{Qt::Key_Return, 0}, Geval{Qt::Key_Down, 1}}) {
    // Puts the current row on a Bakker first. A key that acted without the pending search would
    // then start from there and be noticed by the surname checks.
    Zoek("Bak");
    naar_.clear();
    QLineEdit* edit = Lijst().Zoekvelden()[0].edit;
    edit->clear();
    // Typ does not wait as Zoek does, so the timer is still running when the next key arrives.
    Typ(edit, QStringLiteral("Jan"));
    ASSERT_TRUE(Lijst().Timer->isActive());
    Toets(edit, g.toets);
    EXPECT_FALSE(Lijst().Timer->isActive()) << g.toets;
    const int rij = Lijst().GrdPersonen->CurrentRow();
    EXPECT_EQ(Achternaam(Persoon(Lijst(), rij - g.verder)), "Jansen") << g.toets;
    EXPECT_NE(Achternaam(Persoon(Lijst(), rij - g.verder - 1)), "Jansen") << g.toets;
    ASSERT_FALSE(naar_.empty()) << g.toets;
    EXPECT_EQ(naar_.back(), Persoon(Lijst(), rij)) << g.toets;
  }
}

TEST_F(Personenlijst, EveryEditServesTheKeyOfTheColumnItStandsOver) {
  Open();
  // Keys Generatie, Voornaam: Generatie gets no edit, the one edit searches
  // given names (the Jansens have no links: generation counts 0, as the
  // probe).
  KiezerItem(Lijst(), kKolGeneratie)->trigger();
  Lijst().GrdPersonenClickCell(0, Positie(kKolGeneratie), false);
  // The last argument decides between a new sort order and a further key: false made Generatie the
  // first key, true puts Voornaam behind it.
  Lijst().GrdPersonenClickCell(0, Positie(kKolVoornaam), true);
  ASSERT_EQ(Lijst().Zoekvelden().size(), 1u);
  EXPECT_EQ(Lijst().Zoekvelden()[0].sleutel, kKolVoornaam + 1);
  // The edit and the cell have different parents, so both corners are mapped to the frame before
  // they are compared. The edit starts 3 pixels right of the cell's left edge.
  const QRect kolom = Lijst().GrdPersonen->CellRect(Positie(kKolVoornaam), 1);
  const QPoint edit = Lijst().Zoekvelden()[0].edit->mapTo(&Lijst(), QPoint(0, 0));
  const QPoint cel = Lijst().GrdPersonen->viewport()->mapTo(&Lijst(), kolom.topLeft());
  EXPECT_EQ(edit.x(), cel.x() + 3);
  Zoek("Kind35");
  EXPECT_EQ(Persoon(Lijst(), Lijst().GrdPersonen->CurrentRow()), 35u);
  EXPECT_EQ(Panel(3), "Aantal met voornaam Kind35: 1");
}

TEST_F(Personenlijst, TheSearchBoxNamesTheColumnItSearchesInTheUsersLanguage) {
  Open();
  // Fetches the edit on each call, since a header click can replace it. The placeholder must equal
  // the tip or be its last part, as "Voornaam" is of "Zoek op Voornaam".
  const auto zoekt = [&] {
    const QLineEdit* edit = Lijst().Zoekvelden().at(0).edit;
    // A narrow column shows the column's name alone; the tip says it all.
    EXPECT_TRUE(edit->placeholderText() == edit->toolTip() ||
                edit->toolTip().endsWith(" " + edit->placeholderText()))
        << edit->placeholderText().toStdString();
    return QStringToCp1252(edit->toolTip());
  };
  Lijst().GrdPersonenClickCell(0, Positie(kKolAchternaam), false);
  EXPECT_EQ(zoekt(), "Zoek op Achternaam");
  Lijst().GrdPersonenClickCell(0, Positie(kKolVoornaam), false);
  EXPECT_EQ(zoekt(), "Zoek op Voornaam");
  // The program's own English file, as the language menu loads it.
  ASSERT_TRUE(Vertaler.Load(
      std::string(HELMROD_BINARY_DIR) + "/../data/Helmrod sjablonen/Language Helmrod/english.atr",
      ""));
  // The new language is looked for after another header click, which sets up the search edit for
  // the new sort column.
  Lijst().GrdPersonenClickCell(0, Positie(kKolGeboren), false);
  EXPECT_EQ(zoekt(), "Search by Born/baptised");
  // The translator is a global, so the English texts would otherwise stay for the tests that
  // follow and expect Dutch ones.
  Vertaler.Clear();
}

TEST_F(Personenlijst, HeaderClicksSortAllListsAndKeepThePerson) {
  Open();
  Zoek("Jansen");
  // The person is remembered by id, as the row number changes with the new order.
  const uint32_t persoon = Lijst().GetHuidigePersoon();
  Lijst().GrdPersonenClickCell(0, Positie(kKolVoornaam), false);
  EXPECT_EQ(Lijst().GetHuidigePersoon(), persoon);
  for (TcmpPersonenlijst* f : Drie()) {
    EXPECT_EQ(QStringToCp1252(f->GrdPersonen->CelTekst(Positie(kKolVoornaam), 0)),
              "<b>Voornaam (1)</b>");
    EXPECT_EQ(QStringToCp1252(f->GrdPersonen->CelTekst(Positie(kKolAchternaam), 0)), "Achternaam");
  }
  // Symbolen refuses with a message; the lock keeps the keys and says so.
  Lijst().GrdPersonenClickCell(0, Positie(kKolSymbolen), false);
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, "Deze kolom kan niet gesorteerd worden.");
  Lijst().butLockClick();
  EXPECT_EQ(QStringToCp1252(Lijst().butLock->toolTip()), "Sortering vrijgeven");
  Lijst().GrdPersonenClickCell(0, Positie(kKolAchternaam), false);
  // Symbolen brought a message before; while the sorting is locked the click adds none, so the
  // count stays at one.
  Lijst().GrdPersonenClickCell(0, Positie(kKolSymbolen), false);
  EXPECT_EQ(Configuratie.Voorkeur.Sorteersleutels[0], kKolVoornaam + 1);
  EXPECT_EQ(vragen_.gevraagd.size(), 1u);
}

TEST_F(Personenlijst, OnlyDigitsInTheInternalNumberEdit) {
  Open();
  // Intern# is hidden in the standard layout, so it is shown first to get a column with an edit
  // over it.
  KiezerItem(Lijst(), kKolIntern)->trigger();
  Lijst().GrdPersonenClickCell(0, Positie(kKolIntern), false);
  ASSERT_EQ(Lijst().Zoekvelden().size(), 1u);
  // The letter brings one message and the current row is the first person. The search for "20"
  // below adds no message, so digits alone are accepted.
  Zoek("1a");
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, "Alleen cijfers zijn toegestaan.");
  EXPECT_EQ(Lijst().GrdPersonen->CurrentRow(), 1);
  Zoek("20");
  EXPECT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(Lijst().GetHuidigePersoon(), 20u);
}

TEST_F(Personenlijst, FillingForAPersonSelectsWhereItSortsIn) {
  Open();
  const PersonenFilter& lijst = familie_.Index().Zichtbaar();
  PERSOON_REC voorbij = familie_.Index().Kopie(*lijst[lijst.size() - 1]);
  voorbij.persoon.id += 5000000;  // after the last person of the same name
  // This copy is not in the list itself. The place where it would sort in lies past the end, so
  // the fill settles on the last row.
  Lijst().FillGrid(&voorbij);
  EXPECT_EQ(Lijst().GrdPersonen->CurrentRow(), Lijst().GrdPersonen->RowCount() - 1);
  const PERSOON_REC pieter = familie_.Index().GetPersoon(Familie::kPieter);
  Lijst().FillGrid(&pieter);
  EXPECT_EQ(Lijst().GetHuidigePersoon(), Familie::kPieter);
  const int boven = Lijst().GrdPersonen->TopRow();
  // Together the two checks say that the current row is in view: at or below the top row and less
  // than VisibleRowCount() rows from it.
  EXPECT_LE(boven, Lijst().GrdPersonen->CurrentRow());
  EXPECT_GT(boven + Lijst().GrdPersonen->VisibleRowCount(), Lijst().GrdPersonen->CurrentRow());
  EXPECT_EQ(Panel(2), "Selectie: 1");
  // Search texts survive a fill without a search.
  Zoek("Jansen");
  Lijst().FillGrid(&pieter);
  EXPECT_EQ(Lijst().Zoekvelden()[0].edit->text(), QStringLiteral("Jansen"));
  // If the kept text started a search again, the list would jump from Pieter to the first Jansen
  // after the delay.
  EXPECT_FALSE(Lijst().Timer->isActive());
  EXPECT_EQ(Lijst().GetHuidigePersoon(), Familie::kPieter);
}

TEST_F(Personenlijst, ASingleListedPersonKeepsItsSelection) {
  Personen& index = familie_.Index();
  // Walks over a copy of the pointers, because RemoveFromFilter changes the visible list and would
  // upset a loop running over that list itself.
  for (const PERSOON* p :
       std::vector<PERSOON*>(index.Zichtbaar().begin(), index.Zichtbaar().end())) {
    if (p->id != Familie::kTom) index.RemoveFromFilter(*p);
  }
  Open();
  // With one person listed, clearing leaves row 1 selected, so GetHuidigePersoon() still answers
  // with Tom.
  Lijst().ClearSelectie();
  EXPECT_TRUE(Lijst().GrdPersonen->IsRowSelected(1));
  EXPECT_EQ(Lijst().GetHuidigePersoon(), Familie::kTom);
}

TEST_F(Personenlijst, ChooseModeHidesItsPanelsAndLeavesTheKeysToTheHost) {
  TcmpPersonenlijst kies(nullptr, &familie_.Boom(), true);
  kies.SetTopPanelZichtbaar(false);
  kies.SetStatusBalkZichtbaar(false);
  int gekozen = 0;
  // In choose mode the host hears of a choice through this callback. The main window must not move
  // along, so naar_ stays empty after Enter as well as after the double click.
  kies.OnKies = [&] { ++gekozen; };
  kies.resize(500, 300);
  kies.show();
  kies.FillGrid(nullptr);
  EXPECT_FALSE(kies.PnlTop->isVisible());
  EXPECT_FALSE(kies.StatusBar->isVisible());
  EXPECT_FALSE(kies.ButLijst->isEnabled());
  Toets(kies.GrdPersonen, Qt::Key_Return);
  EXPECT_TRUE(naar_.empty());
  kies.GrdPersonen->OnDblClick(0, kies.GrdPersonen->CurrentRow());
  EXPECT_EQ(gekozen, 1);
  EXPECT_TRUE(naar_.empty());
  Foto(kies, "personenlijst_kiezen");
}

TEST_F(Personenlijst, WithoutATreeNothingHappens) {
  // The second argument is the tree. Each call below has to return without one, and the current
  // person is then 0.
  TcmpPersonenlijst leeg(nullptr, nullptr, false);
  leeg.resize(400, 200);
  leeg.show();
  leeg.FillGrid(nullptr);
  leeg.ClearSelectie();
  leeg.RefreshStatus();
  leeg.TimerTimer();
  leeg.butLockClick();
  EXPECT_EQ(leeg.GetHuidigePersoon(), 0u);
  // The header and one row under it, though there is no person to show.
  EXPECT_EQ(leeg.GrdPersonen->RowCount(), 2);
  EXPECT_FALSE(Configuratie.Voorkeur.PersonenlijstVast());
  // The layout works without one.
  KiezerItem(leeg, kKolRoepnaam)->trigger();
  // The column toggle shows Roepnaam at width 75, so this part rests on the settings and needs no
  // tree.
  EXPECT_EQ(leeg.GrdPersonen->ColWidth(Positie(kKolRoepnaam)), 75);
}

TEST_F(Personenlijst, ScreenshotsOfTheWindowAndTheKinshipFrames) {
  // The pictures are not compared with earlier ones. What can fail here is saving them, or a text
  // that Foto finds cut short.
  Open();
  venster_->resize(1100, 500);
  Lijst().GrdPersonen->horizontalScrollBar()->setValue(0);
  Lijst().FillGrid(nullptr);
  Foto(*venster_, "personenlijst");
  // Scrolled to the right: the edits follow their columns.
  Lijst().GrdPersonen->horizontalScrollBar()->setValue(300);
  // Lets the edits move to their scrolled columns before the picture is taken.
  QApplication::processEvents();
  Foto(*venster_, "personenlijst_rechts");
  Foto(*links_, "personenlijst_verwantschap");
  // The Smits: the badges, and Pieter's two partners on two lines.
  Lijst().GrdPersonen->horizontalScrollBar()->setValue(0);
  // Filling for Pieter makes his row current and brings it into view, so the picture shows the
  // Smits rather than the start of the list.
  const PERSOON_REC pieter = familie_.Index().GetPersoon(Familie::kPieter);
  Lijst().FillGrid(&pieter);
  QApplication::processEvents();
  Foto(*venster_, "personenlijst_smit");
}

}  // namespace
