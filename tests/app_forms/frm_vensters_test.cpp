// The window registry driven offscreen with plain windows of each kind.
#include "app/forms/frm_vensters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "app/translate.h"
#include "fixtures/temp_dir.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

class Lijstvenster : public QWidget, public VernieuwbaarVenster {
 public:
  explicit Lijstvenster(const char* titel) { setWindowTitle(QString::fromLatin1(titel)); }
  void FillLijst() override { ++gevuld; }
  void RefreshPersonenlijst() override { ++ververst; }
  int gevuld = 0;
  int ververst = 0;
};

class FrmVenstersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    BezigMetAfsluiten = false;
    Vertaler.Clear();
    FrmVensters = &lijst_;
    lijst_.SetVensterMenu(&menu_);
  }
  void TearDown() override {
    FrmVensters = nullptr;
    Vertaler.Clear();
  }
  Lijstvenster* Maak(const char* titel, int32_t soort) {
    vensters_.push_back(std::make_unique<Lijstvenster>(titel));
    vensters_.back()->show();
    lijst_.AddVenster(vensters_.back().get(), soort);
    return vensters_.back().get();
  }
  QStringList MenuTeksten() const {
    QStringList t;
    for (QAction* a : menu_.actions()) t << a->text();
    return t;
  }
  QString Cel(int rij) const { return lijst_.GrdVenster->CelTekst(0, rij); }

  TFrmVensters lijst_;
  QMenu menu_;
  std::vector<std::unique_ptr<Lijstvenster>> vensters_;
};

TEST_F(FrmVenstersTest, ListsWindowsInGridAndMenu) {
  // With only the main window the list has one row "Hoofdvenster".
  Lijstvenster* hoofd = Maak("Helmrod - Gratis stamboomprogramma", kVensterHoofd);
  EXPECT_EQ(lijst_.GrdVenster->RowCount(), 1);
  EXPECT_EQ(Cel(0), QStringLiteral("<IMG src=\"idx:0\">&nbsp;Hoofdvenster"));
  EXPECT_EQ(MenuTeksten(), QStringList{QStringLiteral("Hoofdvenster")});

  Lijstvenster* personen = Maak("Personen (11)", kVensterPersonen);
  Maak("Voorbeeld", kVensterPreviewBestand);
  lijst_.AddVenster(personen, kVensterPersonen);  // twice: still one entry
  ASSERT_EQ(lijst_.Register().Count(), 3);
  EXPECT_EQ(lijst_.GrdVenster->RowCount(), 3);
  EXPECT_EQ(Cel(1), QStringLiteral("<IMG src=\"idx:1\">&nbsp;Personen (11)"));
  EXPECT_EQ(Cel(2), QStringLiteral("Voorbeeld"));  // a preview of a file has no icon
  EXPECT_EQ(MenuTeksten(), (QStringList{"Hoofdvenster", "Personen (11)", "Voorbeeld"}));
  EXPECT_FALSE(menu_.actions()[1]->icon().isNull());
  EXPECT_TRUE(menu_.actions()[2]->icon().isNull());

  // A menu item brings its window back.
  personen->showMinimized();
  menu_.actions()[1]->trigger();
  EXPECT_FALSE(personen->isMinimized());

  // Removing a window that is not there leaves the menu as it was.
  QAction* eerste = menu_.actions()[0];
  QWidget vreemd;
  lijst_.RemoveVenster(&vreemd);
  EXPECT_EQ(menu_.actions()[0], eerste);

  lijst_.RemoveVenster(personen);
  EXPECT_EQ(MenuTeksten(), (QStringList{"Hoofdvenster", "Voorbeeld"}));
  lijst_.SelectVenster(vensters_[2].get());
  EXPECT_EQ(lijst_.GrdVenster->CurrentRow(), 1);
  static_cast<void>(hoofd);
}

TEST_F(FrmVenstersTest, EachKindShowsItsPictureAndItsName) {
  Maak("Helmrod - Jansen", kVensterHoofd);
  Maak("Personen (11)", kVensterPersonen);
  Maak("Geheugenmonitor", kVensterGeheugen);
  Maak("kwartierstaat.html", kVensterPreviewBestand);
  // The kind in words: the hint of a row and of its menu item.
  EXPECT_TRUE(lijst_.GrdVenster->OnCellHint);
  const char* namen[] = {"Hoofdvenster", "Personenlijst", "Geheugenmonitor", "Voorbeeld"};
  for (int rij = 0; rij < 4; ++rij) {
    std::string hint;
    if (lijst_.GrdVenster->OnCellHint) lijst_.GrdVenster->OnCellHint(0, rij, hint);
    EXPECT_EQ(hint, namen[rij]);
    EXPECT_EQ(menu_.actions()[rij]->toolTip(), QString::fromLatin1(namen[rij]));
  }

  // A picture for each kind in use, each its own; none for the others.
  const std::vector<QPixmap>& iconen = lijst_.GrdVenster->Icons();
  ASSERT_EQ(iconen.size(), static_cast<size_t>(kAantalVensterIconen));
  const std::set<int> in_gebruik = {0,  1,  7,  8,  9,  10, 11, 13, 14,
                                    15, 16, 17, 18, 19, 20, 22, 23, 24};
  std::vector<QImage> gezien;
  for (int soort = 0; soort < kAantalVensterIconen; ++soort) {
    const QImage beeld =
        iconen[static_cast<size_t>(soort)].toImage().convertToFormat(QImage::Format_ARGB32);
    bool leeg = true;
    for (int y = 0; y < beeld.height(); ++y) {
      for (int x = 0; x < beeld.width(); ++x) leeg = leeg && qAlpha(beeld.pixel(x, y)) == 0;
    }
    const bool gebruikt = in_gebruik.count(soort) > 0;
    EXPECT_EQ(leeg, !gebruikt) << soort;
    if (!gebruikt) continue;
    for (const QImage& ander : gezien) EXPECT_NE(beeld, ander) << soort;
    gezien.push_back(beeld);
  }
}

TEST_F(FrmVenstersTest, ADestroyedWindowLeavesTheList) {
  Maak("Hoofd", kVensterHoofd);
  auto* preview = new QWidget;
  preview->setWindowTitle(QStringLiteral("Rapport"));
  lijst_.AddVenster(preview, kVensterPreview);
  ASSERT_EQ(lijst_.Register().Count(), 2);
  delete preview;
  EXPECT_EQ(lijst_.Register().Count(), 1);
  EXPECT_EQ(MenuTeksten(), QStringList{QStringLiteral("Hoofdvenster")});
}

TEST_F(FrmVenstersTest, ClosingOneWindowByKind) {
  Lijstvenster* hoofd = Maak("Hoofd", kVensterHoofd);
  Lijstvenster* personen = Maak("Personen", kVensterPersonen);
  Lijstvenster* preview = Maak("Rapport", kVensterPreview);

  lijst_.GrdVenster->SetCurrentRow(2);
  lijst_.Venstersluiten1->trigger();  // the preview: window gone, entry gone
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(lijst_.Register().IndexVan(preview), -1);

  lijst_.SluitVenster(1);  // the person list: only hidden, still a live form
  EXPECT_FALSE(personen->isVisible());
  EXPECT_EQ(lijst_.Register().IndexVan(personen), 1);

  lijst_.SluitVenster(0);  // the main window is minimised
  EXPECT_TRUE(hoofd->isMinimized());
  EXPECT_EQ(lijst_.Register().Count(), 2);
}

TEST_F(FrmVenstersTest, CloseAllLeavesMainWindowFinderAndMemoryMonitor) {
  const struct {
    int32_t soort;
    bool blijft;
  } gevallen[] = {{kVensterHoofd, true},          {kVensterPersonen, false}, {kVensterZoeker, true},
                  {kVensterPreview, false},       {kVensterGeheugen, true},  {kVensterLog, false},
                  {kVensterPreviewBestand, false}};
  for (const auto& g : gevallen) Maak("v", g.soort);
  lijst_.CloseAll();
  for (size_t i = 0; i < std::size(gevallen); ++i) {
    EXPECT_EQ(vensters_[i]->isVisible(), gevallen[i].blijft) << gevallen[i].soort;
  }
}

TEST_F(FrmVenstersTest, RefreshReachesTheWindowsOfItsKinds) {
  Maak("Hoofd", kVensterHoofd);
  Lijstvenster* teksten1 = Maak("Teksten", kVensterTeksten);
  Lijstvenster* teksten2 = Maak("Teksten 2", kVensterTeksten);
  Lijstvenster* personen = Maak("Personen", kVensterPersonen);
  Lijstvenster* verwant = Maak("Verwantschap", kVensterVerwantschap);
  Lijstvenster* zoek = Maak("Zoekresultaat", kVensterZoekLijst);
  Lijstvenster* groep = Maak("Groepen", kVensterGroepen);

  lijst_.RefreshSoort(kVensterTeksten);
  lijst_.RefreshSoort(kVensterPersonen);  // no refresh by kind for other kinds
  EXPECT_EQ(teksten1->gevuld, 1);
  EXPECT_EQ(teksten2->gevuld, 1);
  EXPECT_EQ(personen->gevuld, 0);

  lijst_.RefreshPersonenlijsten();
  EXPECT_EQ(personen->ververst, 1);
  EXPECT_EQ(verwant->ververst, 1);
  EXPECT_EQ(zoek->ververst, 1);
  EXPECT_EQ(groep->ververst, 0);
  EXPECT_EQ(teksten1->ververst, 0);
}

TEST_F(FrmVenstersTest, SwitchLanguageTranslatesBackBeforeLoadingTheNext) {
  const fixtures::TempDir map;
  const std::string engels = map.File("en.atr");
  const std::string frans = map.File("fr.atr");
  std::ofstream(engels) << "\"Bestand\" \"File\"\r\n\"Hoofdvenster\" \"Main window\"\r\n";
  std::ofstream(frans) << "\"Bestand\" \"Fichier\"\r\n";

  Maak("Hoofd", kVensterHoofd);
  Lijstvenster* venster = Maak("Log", kVensterLog);
  auto* label = new QLabel(QStringLiteral("Bestand"), venster);

  lijst_.SwitchLanguage(engels, "");
  EXPECT_EQ(label->text(), QStringLiteral("File"));
  EXPECT_EQ(MenuTeksten().front(), QStringLiteral("Main window"));
  // Only a window that went back to Dutch first finds its next translation.
  lijst_.SwitchLanguage(frans, "");
  EXPECT_EQ(label->text(), QStringLiteral("Fichier"));
  EXPECT_EQ(MenuTeksten().front(), QStringLiteral("Hoofdvenster"));
  EXPECT_TRUE(venster->updatesEnabled());

  lijst_.TranslateAllBack();
  EXPECT_EQ(label->text(), QStringLiteral("Bestand"));
  EXPECT_TRUE(venster->updatesEnabled());
}

TEST_F(FrmVenstersTest, ShowListPlacesItAndRemembersItIsOpen) {
  Configuratie.Voorkeur.Vensterlijst[0] = 40;  // top
  Configuratie.Voorkeur.Vensterlijst[1] = 30;  // left; the size is still 0
  lijst_.ShowList();
  EXPECT_TRUE(lijst_.isVisible());
  EXPECT_TRUE(Configuratie.Voorkeur.VensterlijstOpen());
  // The settings' width of 150, widened to show the caption whole in a
  // window manager's bold title beside its three buttons.
  QFont vet = lijst_.font();
  vet.setBold(true);
  const int knop = lijst_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &lijst_);
  EXPECT_GE(lijst_.width(), QFontMetrics(vet).horizontalAdvance(lijst_.windowTitle()) + 3 * knop);
  EXPECT_GE(lijst_.width(), 150);
  EXPECT_EQ(lijst_.height(), 150);
  EXPECT_EQ(lijst_.pos(), QPoint(30, 40));
  EXPECT_EQ(lijst_.windowType(), Qt::Tool);

  // With the list-open bit a new window brings the list up.
  const int breedte = lijst_.width();
  lijst_.close();
  EXPECT_FALSE(Configuratie.Voorkeur.VensterlijstOpen());
  EXPECT_EQ(Configuratie.Voorkeur.Vensterlijst[2], breedte);
  Configuratie.Voorkeur.SetVensterlijstOpen(true);
  Maak("Hoofd", kVensterHoofd);
  EXPECT_TRUE(lijst_.isVisible());

  // The pushpin decides whether it floats over the main window.
  lijst_.ButPuspin->click();
  EXPECT_EQ(lijst_.windowType(), Qt::Window);
  EXPECT_FALSE(Configuratie.Voorkeur.VensterlijstVast());
  EXPECT_TRUE(lijst_.isVisible());

  // While the program closes the open bit survives the close.
  BezigMetAfsluiten = true;
  lijst_.close();
  EXPECT_TRUE(Configuratie.Voorkeur.VensterlijstOpen());
  BezigMetAfsluiten = false;
}

// At the first start the list waits for the first-start dialog to go and
// then opens off the main window's menu; a place the user left it at is kept.
TEST_F(FrmVenstersTest, ListOpensClearOfTheMenuOnceTheFirstDialogHasGone) {
  QMainWindow hoofd;
  hoofd.menuBar()->addMenu(QStringLiteral("Bestand"));
  hoofd.setGeometry(30, 30, 760, 560);
  hoofd.show();
  QDialog eerste(&hoofd);
  eerste.setModal(true);
  eerste.setGeometry(110, 80, 600, 420);
  eerste.show();
  QApplication::processEvents();
  // The settings' first values.
  int32_t* p = Configuratie.Voorkeur.Vensterlijst;
  p[0] = 80;
  p[1] = 612;
  p[2] = 158;
  p[3] = 177;
  lijst_.ShowList();
  EXPECT_FALSE(lijst_.isVisible());
  eerste.close();
  QApplication::processEvents();
  ASSERT_TRUE(lijst_.isVisible());
  const QRect menu(hoofd.menuBar()->mapToGlobal(QPoint(0, 0)), hoofd.menuBar()->size());
  EXPECT_FALSE(lijst_.frameGeometry().intersects(menu));
  EXPECT_GE(lijst_.width(), 158);  // widened for its caption
  EXPECT_EQ(lijst_.height(), 177);
  lijst_.close();

  p[0] = 300;
  p[1] = 20;
  lijst_.ShowList();
  EXPECT_EQ(lijst_.pos(), QPoint(20, 300));
}

// The list never stands over a question: it floats over the main window
// only, steps aside while a modal dialog is open, shown or run, and comes
// back exactly where the user left it, time after time.
TEST_F(FrmVenstersTest, StepsAsideForEveryQuestionAndComesBackWhereItWasLeft) {
  QMainWindow hoofd;
  hoofd.menuBar()->addMenu(QStringLiteral("Bestand"));
  hoofd.setGeometry(30, 30, 760, 560);
  hoofd.show();
  Configuratie.Voorkeur.SetVensterlijstOpen(true);
  int32_t* p = Configuratie.Voorkeur.Vensterlijst;
  p[0] = 300;
  p[1] = 420;
  p[2] = 158;
  p[3] = 177;
  lijst_.AddVenster(&hoofd, kVensterHoofd);
  ASSERT_TRUE(lijst_.isVisible());
  EXPECT_FALSE(lijst_.windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_NE(lijst_.windowHandle(), nullptr);
  EXPECT_EQ(lijst_.windowHandle()->transientParent(), hoofd.windowHandle());
  lijst_.move(562, 414);  // where the user drags it
  QApplication::processEvents();
  const QPoint plek = lijst_.pos();

  for (int ronde = 0; ronde < 3; ++ronde) {
    SCOPED_TRACE(ronde);
    QDialog vraag(&hoofd);
    vraag.setModal(true);
    vraag.setGeometry(plek.x() - 40, plek.y() - 30, 300, 200);  // where the list stands
    vraag.show();
    QApplication::processEvents();
    EXPECT_FALSE(lijst_.isVisible());
    hoofd.activateWindow();
    vraag.close();
    QApplication::processEvents();
    EXPECT_TRUE(lijst_.isVisible());
    EXPECT_EQ(lijst_.pos(), plek);
    EXPECT_EQ(QApplication::activeWindow(), &hoofd);  // the keys stay with the user's window

    // A question run to its answer, and a window that registers under it.
    bool zichtbaar_onder_vraag = true;
    QTimer::singleShot(0, &vraag, [&] {
      Lijstvenster* nieuw = Maak("Kalender", kVensterKalender);
      QApplication::processEvents();
      zichtbaar_onder_vraag = lijst_.isVisible();
      lijst_.RemoveVenster(nieuw);
      vraag.accept();
    });
    vraag.exec();
    QApplication::processEvents();
    EXPECT_FALSE(zichtbaar_onder_vraag);
    EXPECT_TRUE(lijst_.isVisible());
    EXPECT_EQ(lijst_.pos(), plek);

    // A restart: the list opens at its remembered place with a question up.
    lijst_.hide();
    QApplication::processEvents();
    vraag.show();
    QApplication::processEvents();
    lijst_.ShowList();
    QApplication::processEvents();
    EXPECT_FALSE(lijst_.isVisible());
    vraag.close();
    QApplication::processEvents();
    EXPECT_TRUE(lijst_.isVisible());
    EXPECT_EQ(lijst_.pos(), plek);
  }
  lijst_.RemoveVenster(&hoofd);
}

}  // namespace
