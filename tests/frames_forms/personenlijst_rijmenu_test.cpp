// The row menu of the person-list window as a user calls it up: a right-click
// on a row, the Menu key and Shift+F10, each delivered to the window the way
// the desktop delivers it; and the group actions of the row menu and of the
// group button's menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "describe/online_match_status.h"
#include "fixtures/personenlijst_familie.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::PersonenlijstFamilie;

std::vector<std::string> Teksten(const QMenu* menu) {
  std::vector<std::string> teksten;
  for (QAction* a : menu->actions()) teksten.push_back(a->text().toStdString());
  return teksten;
}

QAction* Actie(const QMenu* menu, const char* naam) {
  for (QAction* a : menu->actions()) {
    if (a->objectName() == QLatin1String(naam)) return a;
  }
  return nullptr;
}

int Positie(int soort) {
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    if (Configuratie.Voorkeur.KolomVolgorde[i] == soort) return i;
  }
  return -1;
}

const std::vector<std::string> kRijMenu = {
    "Selecteer alle personen",
    "",
    "Geselecteerde personen toevoegen aan nieuwe groep...",
    "Geselecteerde personen toevoegen aan bestaande groep...",
    "",
    "Overzicht van geselecteerde personen...",
    "Geselecteerde personen verwijderen uit stamboom...",
    ""};

class PersonenlijstRijMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SchrijfStandaardKolommen(Configuratie, false);
    status_ = OnlineMatchStatus;
    OnlineMatchStatus = kOnlineMatchActief;
    SetUserInterface(&vragen_);
    familie_.Index().SortPersonen();
    TcmpPersonenlijst::Hoofdvenster().groepDialoog =
        [this](QWidget*, std::string& naam, bool naamVeld, uint32_t& groepId, Conditie&) {
          namen_.push_back(naamVeld ? naam : "(geen veld)");
          groepId = 0;
          return false;
        };
    venster_ = std::make_unique<TFrmPersonen>(nullptr, &familie_.Boom());
    venster_->show();
    QApplication::setActiveWindow(venster_.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    if (venster_) Lijst().PopupMenu->hide();
    venster_.reset();
    TcmpPersonenlijst::Hoofdvenster() = {};
    SetUserInterface(nullptr);
    OnlineMatchStatus = status_;
  }

  TcmpPersonenlijst& Lijst() { return *venster_->Frame(); }
  HtmlGrid* Grid() { return Lijst().GrdPersonen; }
  QWindow* Venster() { return venster_->windowHandle(); }

  // A press and release of the right button at a point of the grid's
  // viewport, given to the window as the desktop gives it.
  void RechtsKlik(QPoint inViewport) {
    const QPoint inVenster = Grid()->viewport()->mapTo(venster_.get(), inViewport);
    const QPointF globaal = Venster()->mapToGlobal(QPointF(inVenster));
    QMouseEvent druk(QEvent::MouseButtonPress, QPointF(inVenster), globaal, Qt::RightButton,
                     Qt::RightButton, Qt::NoModifier);
    QGuiApplication::sendEvent(Venster(), &druk);
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(inVenster), globaal, Qt::RightButton,
                    Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(Venster(), &los);
    QApplication::processEvents();
  }
  void Toets(int toets, Qt::KeyboardModifiers mods) {
    for (QEvent::Type soort : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent ev(soort, toets, mods);
      QGuiApplication::sendEvent(Venster(), &ev);
    }
    QApplication::processEvents();
  }
  // The current row in the grid, which has the keyboard.
  void HuidigeRij(int rij) {
    Grid()->SetCurrentRow(rij);
    Grid()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Grid());
  }
  bool MenuOpen() { return Lijst().PopupMenu->isVisible(); }
  void SluitMenu() {
    Lijst().PopupMenu->hide();
    QApplication::processEvents();
  }

  NepVraagHandler vragen_;
  PersonenlijstFamilie familie_;
  uint8_t status_ = 0;
  std::vector<std::string> namen_;
  std::unique_ptr<TFrmPersonen> venster_;
};

TEST_F(PersonenlijstRijMenu, ARightClickOnARowShowsTheRowMenuThere) {
  ASSERT_TRUE(Lijst().MetSelectieMenu);
  const QPoint plek = Grid()->CellRect(Positie(kKolVoornaam), 3).center();
  RechtsKlik(plek);
  ASSERT_TRUE(MenuOpen());
  EXPECT_EQ(Teksten(Lijst().PopupMenu), kRijMenu);
  // At the pointer (the screen may push it sideways).
  EXPECT_EQ(Lijst().PopupMenu->pos().y(), Grid()->viewport()->mapToGlobal(plek).y());

  // Its new-group item asks for the group with the summary of the one
  // selected person as the name.
  SluitMenu();
  Grid()->selectionModel()->clearSelection();
  Grid()->SelectRows(3, 3);
  RechtsKlik(plek);
  ASSERT_TRUE(MenuOpen());
  QAction* nieuw = Actie(Lijst().PopupMenu, "MitSelectieNieuweGroepOpties");
  ASSERT_NE(nieuw, nullptr);
  nieuw->trigger();
  const PERSOON_REC persoon = familie_.Boom().Personen().GetPersoon(Lijst().Lijst()[2]->id);
  ASSERT_EQ(namen_.size(), 1u);
  EXPECT_EQ(namen_[0], familie_.Boom().GetPersoonSamenvatting(persoon, false));
  SluitMenu();

  // Below the last row nothing pops up.
  Grid()->SetTopRow(1);
  const int laatste = Grid()->RowCount() - 1;
  const QRect rij = Grid()->CellRect(0, laatste);
  if (rij.bottom() + 5 < Grid()->viewport()->height()) {
    RechtsKlik(QPoint(5, rij.bottom() + 5));
    EXPECT_FALSE(MenuOpen());
  }
}

TEST_F(PersonenlijstRijMenu, TheMenuKeyAndShiftF10ShowTheMenuOfTheCurrentRow) {
  HuidigeRij(5);
  // The Menu key: the desktop sends the window a context-menu event from the
  // keyboard, which goes to the focused widget.
  QContextMenuEvent menuToets(QContextMenuEvent::Keyboard, QPoint(1, 1),
                              Venster()->mapToGlobal(QPoint(1, 1)));
  QGuiApplication::sendEvent(Venster(), &menuToets);
  QApplication::processEvents();
  ASSERT_TRUE(MenuOpen());
  EXPECT_EQ(Teksten(Lijst().PopupMenu), kRijMenu);
  const QRect cel = Grid()->CellRect(Positie(kKolAchternaam), 5);
  const QPoint bij = Grid()->viewport()->mapFromGlobal(Lijst().PopupMenu->pos());
  EXPECT_GE(bij.y(), cel.top());
  EXPECT_LE(bij.y(), cel.bottom());
  SluitMenu();

  HuidigeRij(2);
  Toets(Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(MenuOpen());
  EXPECT_EQ(Teksten(Lijst().PopupMenu), kRijMenu);
  SluitMenu();
  // F10 alone is no menu key.
  HuidigeRij(2);
  Toets(Qt::Key_F10, Qt::NoModifier);
  EXPECT_FALSE(MenuOpen());
}

TEST_F(PersonenlijstRijMenu, TheGroupButtonsMenuOffersTheNewGroupAsWell) {
  QMenu* menu = Lijst().PopFilter;
  menu->popup(Lijst().ButFilter->mapToGlobal(QPoint(0, Lijst().ButFilter->height())));
  QApplication::processEvents();
  EXPECT_EQ(Teksten(menu),
            (std::vector<std::string>{"Selecteer alle personen", "",
                                      "Geselecteerde personen toevoegen aan nieuwe groep...",
                                      "Geselecteerde personen toevoegen aan bestaande groep"}));
  QAction* nieuw = Actie(menu, "MitGroepNieuw");
  ASSERT_NE(nieuw, nullptr);
  menu->hide();
  Lijst().MitSelectAllClick();
  nieuw->trigger();
  EXPECT_EQ(namen_, std::vector<std::string>{"Selectie personenlijst"});
}

}  // namespace
