// The material panel of the main window with real files in a scratch
// material folder (a PNG, a TIFF, a movie, a broken picture and names that
// are missing or leave the folder), through every navigation state; the
// field-maintenance commands; the properties command with its dialog; and
// the text and connection dialogs. Screenshots go to build/screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <deque>
#include <filesystem>
#include <fstream>

#include "app/user_interface.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "gedcom/import/import_rit.h"
#include "mainwin/forms/dlg_eigenschappen.h"
#include "mainwin/forms/dlg_tekst_edit.h"
#include "mainwin/forms/dlg_verbinding.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/forms/bestand_niet_in_voorkeur.h"
#include "model/forms/frm_foto_viewer.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "textlists/forms/frm_string.h"
#include "ui/form_translator.h"
#include "ui/open_document.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;

// Each caller makes the folder again if needed, because mkpath also succeeds on a folder that
// exists; a test can therefore run alone or in any order. The check is an EXPECT, since an ASSERT
// cannot be used in a function that returns a value.
QString Schermafdrukken() {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// Each test gets a fresh family tree, a scratch folder and a real window. The window's calls to
// the outside (questions, file choice, modifier keys, opening documents) are answered by callbacks
// that read or fill the members below, so no test waits for a person unless it puts the real
// dialog back itself.
class MateriaalVensterTest : public ::testing::Test {
 protected:
  // The order counts: settings, handlers and the material folder are in place before the person is
  // built and the window shown, and the closing refresh fills the panel from all of them.
  void SetUp() override {
    // The settings are global to the program, so they start from their defaults here; otherwise a
    // value set by an earlier test would still hold.
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.MateriaalZichtbaar = 1;
    Configuratie.Voorkeur.LeeftijdsoverzichtZichtbaar = 1;
    Configuratie.Voorkeur.NotitieZichtbaar = 1;
    Configuratie.Voorkeur.KleurAchtergrond = 0x00E0FFFF;  // light yellow
    SetUserInterface(&vraag_);
    // Records the local path and reports success without starting a program. A test can then check
    // both what was opened and that nothing was.
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toLocalFile().toStdString());
      return true;
    });
    map_ = tmp_.File("materiaal");
    fs::create_directories(map_);
    // The header holds the folder with its closing separator; the log lines and the properties
    // dialog are compared with that same form.
    EXPECT_TRUE(StamboomHeader::SetTekst(f_.Boom().Header().materialFolder, map_ + "/"));
    w_.OpenStamboom = &f_.Boom();
    w_.HuidigePersoon = new PersonComplete(&f_.Boom(), Familie::kTom, true);
    // A fixed "no keys held" keeps the real keyboard out of the result. The first test swaps this
    // for Shift to check the other branch.
    w_.MateriaalToetsen = [] { return Qt::KeyboardModifiers(); };
    // Takes the place of the file dialog: each call uses up one path from the front of the queue,
    // and an empty queue answers as if nothing was chosen.
    w_.KiesMateriaalBestand = [this](const std::string&) -> std::optional<std::string> {
      if (keuzes_.empty()) return std::nullopt;
      const std::string pad = keuzes_.front();
      keuzes_.pop_front();
      return pad;
    };
    // The answer for a chosen file that lies outside the material folder. With 1 the file ends up
    // as a copy, stored as "\" and its name; the last window test clears this hook to get the real
    // dialog.
    w_.ToonBuitenMateriaalMap = [] { return 1; };
    w_.PnlLinks->show();
    w_.PnlRechts->show();
    w_.resize(w_.sizeHint().expandedTo(QSize(1280, 760)));
    w_.show();
    w_.RefreshPersoon(false, true);
  }
  // The thread is stopped before the person is deleted and the tree pointer cleared, so it cannot
  // run on while they go. The global handlers are cleared because they refer to members of this
  // fixture, which ends with the test.
  void TearDown() override {
    w_.VerwantenThread.Stop(false);
    delete w_.HuidigePersoon;
    w_.HuidigePersoon = nullptr;
    w_.OpenStamboom = nullptr;
    SetDocumentOpener(nullptr);
    SetUserInterface(nullptr);
  }
  // With a format this writes a real 120 by 80 picture in one colour. Without one it writes a few
  // plain bytes under the given name, so "kapot.png" becomes a picture that cannot be read and
  // "film.avi" a movie in name only. Returns the full path, ready for Koppel.
  std::string Maak(const std::string& naam, const char* formaat = nullptr) {
    const std::string pad = map_ + "/" + naam;
    if (formaat != nullptr) {
      QImage beeld(120, 80, QImage::Format_RGB32);
      beeld.fill(QColor(40, 120, 200));
      EXPECT_TRUE(beeld.save(QString::fromStdString(pad), formaat)) << naam;
    } else {
      std::ofstream(pad, std::ios::binary) << "geen beeld";
    }
    return pad;
  }
  // Goes through the real menu command, which fetches the queued path through
  // KiesMateriaalBestand. The new item lands directly behind the current one and becomes current:
  // with a.png current in "a.png b.png", linking a third file gives 2:3.
  void Koppel(const std::string& pad) {
    keuzes_.push_back(pad);
    w_.MitMatToevoegenClick();
  }
  // A record whose stored name the tree brings along, behind the others.
  void Record(const std::string& naam) {
    // Adds the record straight to the tree, without the file choice, so the name may be one for
    // which no file exists. The position is the present count, which puts it last: with three
    // items it gets 3. A failing ASSERT leaves only this helper; the calling test goes on.
    ARCHIVE a;
    a.personId = Familie::kTom;
    a.path = f_.Tekst(kPoolMateriaal, naam);
    a.kind = kFoto;
    a.position = static_cast<uint32_t>(w_.HuidigePersoon->materiaal.size());
    ASSERT_TRUE(f_.Boom().AddMateriaal(Familie::kTom, a));
    w_.RefreshPersoon(false, true);
  }
  // Enabled state of first, previous, next, last and the track bar.
  std::vector<bool> Navigatie() const {
    return {w_.ButFotoStart->isEnabled(), w_.ButFotoPrev->isEnabled(), w_.ButFotoNext->isEnabled(),
            w_.ButFotoEnd->isEnabled(), w_.TrackBarFoto->isEnabled()};
  }
  // isHidden looks at the label's own state. isVisible would also be false whenever a parent is
  // not shown, and would then hide a notice that was set.
  bool Melding() const { return !w_.StaticTextMelding->isHidden(); }
  // True for an icon as well as for a photo; a test that must know which one it is has to look at
  // the pixels.
  bool Beeld() const { return !w_.Foto->pixmap().isNull(); }

  // Members are built from top to bottom and destroyed in reverse. The window stands last so that
  // it goes first, while the tree, the question handler and the queues that its callbacks use
  // still exist.
  PrivacycontroleScope filter_{1};
  fixtures::TempDir tmp_;
  Familie f_;
  NepVraagHandler vraag_;
  // Paths handed to the document opener, in order; cleared before each step that checks them.
  std::vector<std::string> geopend_;
  // Paths that the next file choices will return, first in, first out.
  std::deque<std::string> keuzes_;
  std::string map_;
  TFrmPersoon w_;
};

TEST_F(MateriaalVensterTest, PicturesIconsAndTheRedNoticeThroughEveryNavigationState) {
  // Writing the TIFF below needs Qt's image plugin for it; without the plugin the test stops here
  // with a clear cause.
  ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("tiff"));
  EXPECT_EQ(w_.LblMateriaal->text(), "");
  EXPECT_FALSE(w_.DataVeld("_PHOTTITL")->isEnabled());
  // The rule checked throughout: first and previous work when something lies before the current
  // item, next and last when something lies behind it, and the track bar when there is more than
  // one item. An empty panel therefore has all five off, and so has a panel with one item.
  EXPECT_EQ(Navigatie(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_FALSE(w_.ButMediaPlay->isEnabled());

  Koppel(Maak("blauw.png", "PNG"));
  EXPECT_EQ(w_.LblMateriaal->text(), "1:1");
  EXPECT_TRUE(Beeld());
  EXPECT_FALSE(Melding());
  EXPECT_TRUE(w_.DataVeld("_PHOTTITL")->isEnabled());
  EXPECT_EQ(Navigatie(), (std::vector<bool>{false, false, false, false, false})) << "one item";

  Koppel(Maak("blauw.tif", "TIFF"));
  // This file holds the same plain bytes as kapot.png further down. Here an icon appears and there
  // the red notice, so the name decides what is shown, not the content.
  Koppel(Maak("film.avi"));
  EXPECT_EQ(w_.LblMateriaal->text(), "3:3");
  EXPECT_TRUE(Beeld()) << "a movie shows its icon";
  EXPECT_FALSE(Melding());
  EXPECT_EQ(Navigatie(), (std::vector<bool>{true, true, false, false, true})) << "at the end";
  // The bar counts from zero while the label counts from one: three items give a maximum of 2, and
  // setting the bar to 0 further down shows "1:3".
  EXPECT_EQ(w_.TrackBarFoto->maximum(), 2);

  w_.ButFotoStartClick();
  EXPECT_EQ(w_.LblMateriaal->text(), "1:3");
  EXPECT_EQ(Navigatie(), (std::vector<bool>{false, false, true, true, true})) << "at the start";
  w_.ButFotoNextClick();
  EXPECT_EQ(w_.LblMateriaal->text(), "2:3");
  EXPECT_TRUE(Beeld()) << "the TIFF through Qt's reader";
  EXPECT_EQ(Navigatie(), (std::vector<bool>{true, true, true, true, true})) << "in the middle";
  w_.grab().save(Schermafdrukken() + "/materiaal_tiff.png");
  w_.ButFotoEndClick();
  w_.ButFotoPrevClick();
  EXPECT_EQ(w_.LblMateriaal->text(), "2:3");
  // Moving the bar must change the shown item by itself, just as the buttons do.
  w_.TrackBarFoto->setValue(0);
  EXPECT_EQ(w_.LblMateriaal->text(), "1:3");

  // A missing file, a broken picture and names that leave the folder: the
  // red notice and a log line; the link stays.
  const struct {
    std::string naam;
    // The exact text that must occur in a log line; for the three files that are not found it
    // includes the folder that was searched.
    std::string log;
  } missen[] = {
      {"weg.jpg", "Het bestand weg.jpg staat niet in de map " + map_ + "/"},
      {"../../etc/passwd", "Het bestand ../../etc/passwd staat niet in de map " + map_ + "/"},
      {"/etc/passwd", "Het bestand /etc/passwd staat niet in de map " + map_ + "/"},
      {"kapot.png", "De grafische module kan afbeelding kapot.png niet tonen."},
  };
  // Only this one is put on disk. The other three names have no file in the material folder, and
  // the expected log text differs accordingly.
  Maak("kapot.png");
  for (const auto& m : missen) {
    SCOPED_TRACE(m.naam);
    // A new capture for each round, so a line logged for an earlier name cannot make this round
    // pass.
    LogOpvang log;
    Record(m.naam);
    // Record puts the item last, so the jump to the end is what brings it into the panel.
    w_.ButFotoEndClick();
    EXPECT_TRUE(Melding());
    EXPECT_FALSE(Beeld());
    EXPECT_TRUE(std::any_of(log.regels.begin(), log.regels.end(), [&](const std::string& r) {
      return r.find(m.log) != std::string::npos;
    }));
    EXPECT_TRUE(w_.StaticTextMelding->text().startsWith("Kan bestand niet tonen:\n"));
    geopend_.clear();
    // Pending events are handled before the check, so an open that was only queued would be seen
    // too. On a Unix system /etc/passwd does exist, yet it must be treated like a file that is
    // missing from the folder.
    w_.FotoDblClick();
    QApplication::processEvents();
    EXPECT_TRUE(geopend_.empty()) << "never opened";
    if (m.naam == "weg.jpg") w_.grab().save(Schermafdrukken() + "/materiaal_melding.png");
  }
  // Three linked files and four records: an item that cannot be shown is kept, not dropped.
  EXPECT_EQ(w_.HuidigePersoon->materiaal.size(), 7u);
  {
    Lettergrootte groot(1.5);
    w_.RefreshPersoon(false, true);
    QApplication::processEvents();
    w_.grab().save(Schermafdrukken() + "/materiaal_melding_150.png");
  }

  // Opening: the movie through the checked desktop open, a photo in a viewer.
  w_.ButFotoStartClick();
  w_.ButFotoNextClick();
  w_.ButFotoNextClick();
  geopend_.clear();
  w_.FotoDblClick();
  ASSERT_EQ(geopend_.size(), 1u);
  // Compared as paths, not as strings, so a doubled separator between folder and name makes no
  // difference.
  EXPECT_EQ(fs::path(geopend_[0]), fs::path(map_ + "/film.avi"));
  w_.ButFotoStartClick();
  // Viewers are children of the window, so counting them before and after a double click shows
  // whether one was added.
  const auto viewers = [this] { return w_.findChildren<TFrmFotoViewer*>().size(); };
  const auto voor = viewers();
  w_.FotoDblClick();
  EXPECT_EQ(viewers(), voor + 1);
  w_.MateriaalToetsen = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
  w_.FotoDblClick();
  EXPECT_EQ(viewers(), voor + 1) << "nothing with Shift held";
  for (TFrmFotoViewer* v : w_.findChildren<TFrmFotoViewer*>()) v->close();
}

TEST_F(MateriaalVensterTest, APhotoFollowsItsPanelAndTheButtonsOpenThePanelMenus) {
  // Larger than the first two panel sizes below and smaller than the third, so both shrinking and
  // the upper limit are reached.
  QImage groot(800, 600, QImage::Format_RGB32);
  groot.fill(QColor(200, 60, 40));
  const std::string pad = map_ + "/groot.png";
  ASSERT_TRUE(groot.save(QString::fromStdString(pad), "PNG"));
  Koppel(pad);
  ASSERT_TRUE(Beeld());
  // Down to the panel, never up past the photo's own size.
  for (const QSize maat : {QSize(200, 300), QSize(400, 300), QSize(1200, 900)}) {
    w_.Foto->resize(maat);
    const QSize getoond = w_.Foto->pixmap().size();
    const QSize ruimte = w_.Foto->contentsRect().size();
    EXPECT_LE(getoond.width(), ruimte.width()) << maat.width();
    EXPECT_LE(getoond.height(), ruimte.height()) << maat.width();
    // The room is first limited to the photo's own size and the photo then fitted into it with its
    // proportions kept. Without a frame, a panel of 200 by 300 gives 200 by 150, and one of 1200
    // by 900 is limited to 800 by 600, so the photo stays at its own size.
    EXPECT_EQ(getoond, groot.size().scaled(ruimte.boundedTo(groot.size()), Qt::KeepAspectRatio))
        << maat.width();
  }

  // A press on a panel's drop-down button opens that panel's menu.
  const struct {
    QToolButton* knop;
    const char* menu;
  } knoppen[] = {{w_.ButRelatieDown, "PupPartner"},
                 {w_.ButKinderenDown, "PupKind"},
                 {w_.ButMatDown, "PupFoto"}};
  for (const auto& k : knoppen) {
    ASSERT_NE(k.knop, nullptr) << k.menu;
    QMenu* menu = w_.Menu(QString::fromLatin1(k.menu));
    ASSERT_NE(menu, nullptr) << k.menu;
    // The signal is sent directly, without a mouse. The menu has to open without waiting for a
    // choice, because the next line can only look at it once the handler has returned.
    emit k.knop->pressed();
    EXPECT_TRUE(menu->isVisible()) << k.menu;
    menu->close();
  }
  // These two buttons sit in the title bars of their dock panels, not inside the panels.
  EXPECT_EQ(w_.ButRelatieDown->parentWidget(), w_.dckPartner->titleBarWidget());
  EXPECT_EQ(w_.ButKinderenDown->parentWidget(), w_.dckKind->titleBarWidget());
}

TEST_F(MateriaalVensterTest, TheMenusLinkUnlinkAndReorder) {
  Koppel(Maak("a.png", "PNG"));
  Koppel(Maak("b.png", "PNG"));
  Koppel(Maak("c.png", "PNG"));
  // Reads the stored names from the text pool in the order of the person's list, each followed by
  // a space. "?" stands for a text number the pool does not know.
  const auto namen = [this] {
    std::string uit;
    for (const ARCHIVE& a : w_.HuidigePersoon->materiaal) {
      uit += std::string(f_.Boom().Pool(PoolSlot(kPoolMateriaal))->GetText(a.path).value_or("?"));
      uit += ' ';
    }
    return uit;
  };
  EXPECT_EQ(namen(), "a.png b.png c.png ");
  // The item linked last, c.png, is current and already at the end, so it can only move forward.
  EXPECT_FALSE(w_.Actie("MitMatNaarachteren")->isEnabled());
  EXPECT_TRUE(w_.Actie("MitMatNaarvoren")->isEnabled());
  // The moved item stays the current one: c.png goes from place 3 to place 1 and the label
  // follows.
  w_.Actie("MitMatVooraan")->trigger();
  EXPECT_EQ(namen(), "c.png a.png b.png ");
  EXPECT_EQ(w_.LblMateriaal->text(), "1:3");
  EXPECT_FALSE(w_.Actie("MitMatVooraan")->isEnabled());
  w_.Actie("MitMatNaarachteren")->trigger();
  EXPECT_EQ(namen(), "a.png c.png b.png ");
  // The answer must be queued before the command runs, because removing asks first. Here c.png at
  // place 2 of 3 goes, and b.png moves up into its place: "2:2".
  vraag_.antwoorden.push_back(VraagAntwoord{1, false});
  w_.Actie("MitMatVerwijderen")->trigger();
  EXPECT_EQ(namen(), "a.png b.png ");
  EXPECT_EQ(w_.LblMateriaal->text(), "2:2");
  // Linking from outside the folder: the copy, stored as "\" and its name.
  const std::string buiten = tmp_.File("buiten.png");
  QImage(10, 10, QImage::Format_RGB32).save(QString::fromStdString(buiten), "PNG");
  // Makes a.png current, so the new link must come between a.png and b.png.
  w_.ButFotoStartClick();
  Koppel(buiten);
  EXPECT_EQ(namen(), "a.png \\buiten.png b.png ");
  EXPECT_EQ(w_.LblMateriaal->text(), "2:3");
  EXPECT_TRUE(Beeld());
}

TEST_F(MateriaalVensterTest, FieldMaintenanceOpensTheListOfTheFieldOrOfTheMenuItem) {
  // The windows are looked up afresh each time; back() is taken as the newest one, which relies on
  // children being listed in the order they were made.
  const auto vensters = [this] { return w_.findChildren<TFrmString*>(); };
  auto* plaats = qobject_cast<QLineEdit*>(w_.DataVeld("_BAPTPLAC2"));
  ASSERT_NE(plaats, nullptr);
  plaats->setText("Leiden");
  // The command works on the field that has the focus, so the page of that field is brought
  // forward before setFocus. The ASSERT stops the test if the focus did not get there.
  w_.PageMain->setCurrentWidget(w_.TabGeboorte);
  plaats->setFocus();
  ASSERT_EQ(w_.focusWidget(), plaats);
  w_.Actie("Huidigeveld1")->trigger();
  ASSERT_EQ(vensters().size(), 1);
  TFrmString* v = vensters().back();
  EXPECT_EQ(v->cmbBestand->currentIndex(), 6);
  EXPECT_EQ(v->EdtZoek->text(), "Leiden");
  EXPECT_EQ(v->windowTitle(), "Onderhoud Plaats");
  // The same object, not an equal one: the window works on the tree's own pool, so a change in it
  // is a change in the tree.
  EXPECT_EQ(v->Lijst(), f_.Boom().Pool(PoolSlot(kPoolPlaats)));
  EXPECT_EQ(v->gauge, w_.pbStatus);
  EXPECT_TRUE(v->isVisible());
  v->grab().save(Schermafdrukken() + "/materiaal_tekstlijst.png");

  // A date field: the code list with an empty search.
  QWidget* datum = w_.DataVeld("_BIRTDATE");
  w_.PageMain->setCurrentIndex(1);
  datum->setFocus();
  w_.Onderhoud1Click();
  ASSERT_EQ(vensters().size(), 2) << "each command its own window";
  v = vensters().back();
  EXPECT_EQ(v->cmbBestand->currentIndex(), 0);
  EXPECT_EQ(v->EdtZoek->text(), "");
  EXPECT_EQ(v->windowTitle(), "Onderhoud Code");

  // The material description.
  Koppel(Maak("a.png", "PNG"));
  w_.PageMain->setCurrentWidget(w_.TabPersoon);
  QWidget* titel = w_.DataVeld("_PHOTTITL");
  titel->setFocus();
  // No title was typed, yet the search below starts with "a": linking a.png has filled the
  // description with the file name without its extension.
  w_.Onderhoud1Click();
  v = vensters().back();
  EXPECT_EQ(v->cmbBestand->currentIndex(), 22);
  EXPECT_EQ(v->windowTitle(), "Onderhoud Materiaal");
  EXPECT_EQ(v->EdtZoek->text(), "a");

  // This command names its list itself. The title field was the last to get the focus, yet list 4
  // opens and not list 22.
  w_.Actie("Vermeld1")->trigger();
  v = vensters().back();
  EXPECT_EQ(v->cmbBestand->currentIndex(), 4);
  EXPECT_EQ(v->windowTitle(), "Onderhoud Vermeld");
  EXPECT_EQ(v->Lijst(), f_.Boom().Pool(PoolSlot(kPoolVermeld)));
  EXPECT_EQ(vensters().size(), 4);
  for (TFrmString* s : vensters()) s->close();

  // A text in a script the tree cannot hold is searched for as typed: it
  // finds nothing, where "?" in its place would find the place "?".
  f_.Tekst(kPoolPlaats, "?");
  plaats->setText(QString::fromUtf8("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"));
  w_.PageMain->setCurrentWidget(w_.TabGeboorte);
  plaats->setFocus();
  ASSERT_EQ(w_.focusWidget(), plaats);
  w_.Onderhoud1Click();
  v = vensters().back();
  EXPECT_EQ(v->EdtZoek->text(), plaats->text());
  v->close();
}

// A tree whose material folder an earlier version kept as plain UTF-8: the
// properties show the folder on disk, and OK without a change keeps that
// folder (now in the stored form) and makes no other.
TEST_F(MateriaalVensterTest, ThePropertiesKeepAFolderAnEarlierVersionStoredAsUtf8) {
  Stamboom& boom = f_.Boom();
  // The literal is in two parts because a hex escape in C++ takes every hex digit that follows;
  // the letter d would otherwise be read as part of the escape before it.
  const std::string oud = tmp_.File(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC");
  fs::create_directories(oud);
  EXPECT_TRUE(StamboomHeader::SetTekst(boom.Header().materialFolder, oud + "/"));
  // Counts the entries of the scratch folder. If the name were read wrongly, OK would make a
  // second folder and raise the count. A directory iterator is used up by counting, so a new one
  // is made afterwards.
  const auto voor = fs::directory_iterator(tmp_.Path());
  const size_t mappen = static_cast<size_t>(std::distance(voor, fs::directory_iterator()));
  w_.ToonEigenschappen = [&](TDlgEigenschappen& d) {
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.EdtMapMateriaal->text().toStdString(), oud + "/");
    d.hide();
    return true;
  };
  w_.Eigenschappen1Click();
  // Pad gives the path back from the stored form. Comparing with Tekst would show the stored form
  // itself, which OK may have changed.
  EXPECT_EQ(StamboomHeader::Pad(boom.Header().materialFolder), oud + "/");
  const auto na = fs::directory_iterator(tmp_.Path());
  EXPECT_EQ(static_cast<size_t>(std::distance(na, fs::directory_iterator())), mappen);
}

TEST_F(MateriaalVensterTest, ThePropertiesCommandStoresAllOrNothing) {
  Stamboom& boom = f_.Boom();
  boom.Header().kinshipDegree = 3;
  boom.SetModified(false);
  // One step for each time the dialog appears. When no step is left the answer is false, as with
  // Annuleer, so a dialog that comes back unexpectedly ends the command and does not loop.
  std::deque<std::function<bool(TDlgEigenschappen&)>> stappen;
  w_.ToonEigenschappen = [&](TDlgEigenschappen& d) {
    d.show();  // fills the dialog as the real run does
    QApplication::processEvents();
    const bool ok = stappen.empty() ? false : stappen.front()(d);
    // Removed only after it has run, since removing a function object while it is running would
    // destroy what it has captured.
    if (!stappen.empty()) stappen.pop_front();
    d.hide();
    return ok;
  };

  // The dialog as filled, then degree 100 and a folder without separator.
  const std::string nieuw = tmp_.File("nieuw");
  stappen.push_back([&](TDlgEigenschappen& d) {
    EXPECT_EQ(d.edtVerwantschapGeneraties->text(), "3");
    EXPECT_EQ(d.EdtMapMateriaal->text().toStdString(), map_ + "/");
    EXPECT_TRUE(d.windowTitle().startsWith("Eigenschappen "));
    d.grab().save(Schermafdrukken() + "/materiaal_eigenschappen.png");
    {
      Lettergrootte groot(1.5);
      // A second dialog on the same tree, made while the larger font is in force and used for the
      // screenshot only; it is never confirmed.
      TDlgEigenschappen g(nullptr, &boom);
      g.show();
      QApplication::processEvents();
      g.grab().save(Schermafdrukken() + "/materiaal_eigenschappen_150.png");
    }
    d.edtVerwantschapGeneraties->setText("100");
    d.EdtMapMateriaal->setText(QString::fromStdString(nieuw));
    return true;
  });
  w_.Eigenschappen1Click();
  // A degree of 100 is stored as 62, and the folder gets the separator that was not typed.
  EXPECT_EQ(boom.Header().kinshipDegree, 62);
  EXPECT_EQ(StamboomHeader::Tekst(boom.Header().materialFolder), nieuw + "/");
  EXPECT_TRUE(boom.IsModified());

  // A folder that cannot be made (a file stands in its way): a message with
  // the system's reason, the dialog again with the typed text, and after Annuleer nothing stored.
  std::ofstream(tmp_.File("bestand")) << "x";
  boom.SetModified(false);
  // A copy of the whole header. The second step types degree 9 next to the refused folder;
  // comparing all bytes afterwards shows that neither of them was stored.
  const StamboomHeader voor = boom.Header();
  vraag_.gevraagd.clear();
  // Two steps for one command: OK with the impossible folder brings the message and then the
  // dialog again, and the second step reads back what was typed and cancels.
  stappen.push_back([&](TDlgEigenschappen& d) {
    d.EdtMapMateriaal->setText(QString::fromStdString(tmp_.File("bestand/sub")));
    d.edtVerwantschapGeneraties->setText("9");
    return true;
  });
  stappen.push_back([&](TDlgEigenschappen& d) {
    EXPECT_EQ(d.EdtMapMateriaal->text().toStdString(), tmp_.File("bestand/sub"));
    EXPECT_EQ(d.edtVerwantschapGeneraties->text(), "9");
    return false;
  });
  w_.Eigenschappen1Click();
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_EQ(vraag_.gevraagd[0].tekst,
            "Kan de map " + tmp_.File("bestand/sub") + "/ niet maken.\r\nIs geen map");
  EXPECT_EQ(std::memcmp(&boom.Header(), &voor, sizeof voor), 0);
  EXPECT_FALSE(boom.IsModified());

  // Two surnames that differ in case only: the box is ticked again, and
  // Annuleer leaves pool and tree as they were.
  TxtFile& an = *boom.Pool(PoolSlot(kPoolAchternaam));
  // Case sensitivity has to be on before "smit" is added, so that it can stand beside a surname
  // that differs only in case.
  an.SetCaseSensitive(true);
  an.AddText("smit", true);
  // Cleared after the preparation above, so that the flag tells only what the command itself did.
  boom.SetModified(false);
  vraag_.gevraagd.clear();
  stappen.push_back([&](TDlgEigenschappen& d) {
    EXPECT_TRUE(d.chkAchternaam->isChecked());
    d.chkAchternaam->click();
    EXPECT_TRUE(d.chkAchternaam->isChecked());
    const bool vv = d.chkTussenvoegsel->isChecked();
    // This box works on the pool at once, before OK, as the check after it shows. Annuleer
    // therefore has to put the old setting back, which is compared with vvVoor below.
    d.chkTussenvoegsel->click();
    EXPECT_NE(boom.Pool(PoolSlot(kPoolVoorvoegsel))->case_sensitive(), vv);
    return false;
  });
  const bool vvVoor = boom.Pool(PoolSlot(kPoolVoorvoegsel))->case_sensitive();
  w_.Eigenschappen1Click();
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0].soort, VraagSoort::Informatie);
  EXPECT_NE(vraag_.gevraagd[0].tekst.find("Er zijn dubbele achternamen gevonden ("),
            std::string::npos);
  EXPECT_TRUE(an.case_sensitive());
  EXPECT_EQ(boom.Pool(PoolSlot(kPoolVoorvoegsel))->case_sensitive(), vvVoor);
  EXPECT_FALSE(boom.IsModified());
}

// "Tekst wijzigen" in a list's maintenance: pasted letters the tree cannot
// hold are asked about; "Nee" brings the text dialog back with the typed text
// and, cancelled then, leaves the list as it was; "Ja" renames to the
// replaced text.
TEST_F(MateriaalVensterTest, RenamingAListTextWithLettersTheTreeCannotHoldAsksFirst) {
  TxtFile& plaatsen = *f_.Boom().Pool(PoolSlot(kPoolPlaats));
  // The number of the text in the pool. After "Nee" the same number must still give "Leiden", so a
  // rename that was undone under another number would be noticed.
  const uint32_t leiden = f_.Tekst(kPoolPlaats, "Leiden");
  const QString& getypt = fixtures::kGetypt;
  const std::string& bewaard = fixtures::kBewaard;
  const std::string vraag = fixtures::Vraag();
  auto* plaats = qobject_cast<QLineEdit*>(w_.DataVeld("_BAPTPLAC2"));
  ASSERT_NE(plaats, nullptr);
  plaats->setText("Leiden");
  w_.PageMain->setCurrentWidget(w_.TabGeboorte);
  plaats->setFocus();
  w_.Actie("Huidigeveld1")->trigger();
  const auto vensters = w_.findChildren<TFrmString*>();
  ASSERT_EQ(vensters.size(), 1);
  TFrmString* v = vensters.back();
  uint32_t gekozen = 0;
  // The rename works on the row the list stands on, so it is first made sure that this is
  // "Leiden".
  ASSERT_EQ(plaatsen.GetRowText(v->Positie(), &gekozen, false).value_or(""), "Leiden");

  const auto teksten = [&] {
    std::vector<std::string> uit;
    for (int32_t i = 0; i < static_cast<int32_t>(plaatsen.count()); ++i) {
      uint32_t id = 0;
      uit.emplace_back(plaatsen.GetRowText(i, &id, false).value_or(""));
    }
    return uit;
  };
  const auto heeft = [&](const std::string& t) {
    const auto lijst = teksten();
    return std::find(lijst.begin(), lijst.end(), t) != lijst.end();
  };
  // "Nee" has to come first: it leaves "Leiden" in the list for the second round, while "Ja"
  // renames it away.
  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja ? "ja" : "nee");
    vraag_.gevraagd.clear();
    vraag_.antwoorden = {ja ? fixtures::kJa : fixtures::kNee};
    // Each time the text dialog is shown: the first time pasted into and
    // OK, a second time (after "Nee") its text read and Annuleer.
    std::vector<QString> getoond;
    std::function<void()> inDialoog;
    // Declared after getoond and inDialoog, so it is destroyed before them; a pending timer is
    // then gone before the variables it refers to.
    QObject kontext;  // a timer left over ends with the round
    // Runs inside the dialog's own event loop, because the click on ButModify does not return
    // while the modal dialog is open. The number of texts read so far tells whether this is the
    // first or the second showing.
    inDialoog = [&] {
      auto* d = qobject_cast<TDlgTekstEdit*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      getoond.push_back(d->edtTekst->toPlainText());
      if (getoond.size() == 1) {
        d->edtTekst->setFocus();
        d->edtTekst->selectAll();
        fixtures::Plak(d->edtTekst, getypt);
        EXPECT_EQ(d->edtTekst->toPlainText(), getypt);
        QTimer::singleShot(0, &kontext, inDialoog);  // shown again after "Nee"
        d->Button1->click();
      } else {
        d->Button2->click();
      }
    };
    QTimer::singleShot(0, &kontext, inDialoog);
    v->ButModify->click();
    EXPECT_EQ(vraag_.Teksten(), std::vector<std::string>{vraag});
    if (!vraag_.gevraagd.empty()) EXPECT_TRUE(vraag_.gevraagd[0].focus_nee);
    if (ja) {
      EXPECT_EQ(getoond.size(), 1u);
      EXPECT_TRUE(heeft(bewaard));
      EXPECT_FALSE(heeft("Leiden"));
    } else {
      // An ASSERT, because the next line reads the second entry and must not run when the dialog
      // was shown only once.
      ASSERT_EQ(getoond.size(), 2u);
      EXPECT_EQ(getoond[1], getypt);
      EXPECT_TRUE(heeft("Leiden"));
      EXPECT_FALSE(heeft(bewaard));
      EXPECT_EQ(plaatsen.GetText(leiden).value_or(""), "Leiden");
    }
  }
}

// Letters Windows-1252 lacks, pasted into a folder field: no question; the
// folder as typed is made and kept, in the stored form of a path, and no
// folder of replaced letters appears.
TEST_F(MateriaalVensterTest, AFolderWithLettersTheTreeCannotHoldIsKeptAsTyped) {
  Stamboom& boom = f_.Boom();
  const QString getypt = QString::fromStdString(tmp_.File("")) + fixtures::kGetypt;
  const std::string opDisk = getypt.toStdString();
  w_.ToonEigenschappen = [&](TDlgEigenschappen& d) {
    d.show();
    QApplication::processEvents();
    QLineEdit* e = d.EdtMapMateriaal;
    e->setFocus();
    e->selectAll();
    fixtures::Plak(e, getypt);
    EXPECT_EQ(e->text(), getypt);
    d.hide();
    return true;
  };
  boom.SetModified(false);
  vraag_.gevraagd.clear();
  w_.Eigenschappen1Click();
  // The text behind << is worked out only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(vraag_.gevraagd.empty()) << vraag_.Teksten().front();
  // The stored form of such a path: the UTF-8 text stands between the control characters 1E and
  // 1F, and the separator follows the closing one.
  EXPECT_EQ(StamboomHeader::Tekst(boom.Header().materialFolder), "\x1E" + opDisk + "\x1F/");
  EXPECT_TRUE(boom.IsModified());
  EXPECT_TRUE(fs::is_directory(opDisk));
  // The replaced text is kept in Windows-1252 and has to be turned into UTF-8 to give the name
  // such a folder would have on disk.
  EXPECT_FALSE(fs::exists(tmp_.File("") + platform::Cp1252ToUtf8(fixtures::kBewaard)));

  // Shown again as it is on disk.
  QString getoond;
  w_.ToonEigenschappen = [&](TDlgEigenschappen& d) {
    d.show();
    QApplication::processEvents();
    getoond = d.EdtMapMateriaal->text();
    d.hide();
    return false;
  };
  w_.Eigenschappen1Click();
  EXPECT_EQ(getoond, getypt + "/");
}

// A GEDCOM file names its pictures bare; they lie beside the file and the
// tree made from it, not in the material folder the import gives the tree.
TEST_F(MateriaalVensterTest, ThePictureOfAnImportedTreeShowsFromBesideTheTree) {
  const std::string map = tmp_.File("import") + "/";
  fs::create_directories(map);
  QImage bmp(90, 60, QImage::Format_RGB32);
  bmp.fill(QColor(30, 150, 60));
  ASSERT_TRUE(bmp.save(QString::fromStdString(map + "ImgFile.BMP"), "BMP"));
  // The smallest file that will do: one person, who becomes number 1 in the new tree, with one
  // picture named without any folder.
  std::ofstream(map + "boom.ged", std::ios::binary)
      << "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Smit/\n1 SEX F\n1 OBJE\n"
         "2 FORM bmp\n2 FILE ImgFile.BMP\n2 TITL Portret\n0 TRLR\n";
  gedcom::ImportOpdracht o;
  o.gedcom = map + "boom.ged";
  // The tree is written into the same folder as the GEDCOM file and the picture; that is the place
  // where the panel has to find the picture.
  o.doel = map + "Boom.hrdf";
  gedcom::Gedcom g;
  const gedcom::ImportAfloop af = gedcom::VoerImportUit(g, o, nullptr, [] { return true; });
  ASSERT_TRUE(af.gelukt) << af.fout;
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(o.doel));
  // The condition the test rests on: if the picture were in the material folder too, showing it
  // would prove nothing.
  ASSERT_FALSE(
      fs::exists(platform::ProgramTextToPath(StamboomHeader::Tekst(boom.Header().materialFolder)) +
                 "ImgFile.BMP"));

  // Person and tree are changed together before the refresh, so the window never draws a person of
  // one tree with the other one open.
  delete w_.HuidigePersoon;
  w_.OpenStamboom = &boom;
  w_.HuidigePersoon = new PersonComplete(&boom, 1, true);
  w_.RefreshPersoon(false, true);
  QApplication::processEvents();
  EXPECT_FALSE(Melding()) << w_.StaticTextMelding->text().toStdString();
  ASSERT_TRUE(Beeld());
  // An icon would also give a pixmap. The middle pixel in the colour of the BMP shows that it is
  // the picture itself.
  EXPECT_EQ(w_.Foto->pixmap().toImage().pixelColor(w_.Foto->pixmap().width() / 2,
                                                   w_.Foto->pixmap().height() / 2),
            QColor(30, 150, 60));
  EXPECT_EQ(w_.LblMateriaal->text(), "1:1");
  w_.grab().save(Schermafdrukken() + "/materiaal_import.png");
  // The file opens from where it was found.
  w_.FotoDblClick();
  const auto viewers = w_.findChildren<TFrmFotoViewer*>();
  EXPECT_EQ(viewers.size(), 1);
  for (TFrmFotoViewer* v : viewers) v->close();

  // The local tree ends with this test, while the window lives on until after TearDown. The window
  // is therefore put back on the family tree before the local one is closed.
  delete w_.HuidigePersoon;
  w_.HuidigePersoon = new PersonComplete(&f_.Boom(), Familie::kTom, true);
  w_.OpenStamboom = &f_.Boom();
  w_.RefreshPersoon(false, true);
  boom.Close();
}

// "Bestand koppelen..." with a file from outside and "Maak kopie" in the
// real dialog, while the material folder is not there yet.
TEST_F(MateriaalVensterTest, MaakKopieMakesTheMaterialFolderItCopiesInto) {
  // None of the three levels exists yet, so the whole chain of folders has to be made, not just
  // the last one.
  const std::string nieuw = tmp_.File("nog/niet") + "/Materiaal";
  EXPECT_TRUE(StamboomHeader::SetTekst(f_.Boom().Header().materialFolder, nieuw + "/"));
  const std::string bron = tmp_.File("elders.png");
  QImage(30, 20, QImage::Format_RGB32).save(QString::fromStdString(bron), "PNG");
  // Without the hook the command shows its real dialog, which blocks until it is answered.
  w_.ToonBuitenMateriaalMap = nullptr;
  bool geklikt = false;
  // Set before the command, so that it fires in the event loop of the dialog and presses the
  // button there. The geklikt check afterwards tells that the dialog really appeared.
  QTimer::singleShot(0, &w_, [&] {
    for (QWidget* venster : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<TBestandNietInVoorkeur*>(venster); d && d->isVisible()) {
        geklikt = true;
        d->ButKopie->click();
      }
    }
  });
  Koppel(bron);
  EXPECT_TRUE(geklikt);
  EXPECT_TRUE(vraag_.gevraagd.empty()) << vraag_.Teksten().front();
  EXPECT_TRUE(fs::exists(nieuw + "/elders.png"));
  EXPECT_TRUE(fs::exists(bron)) << "a copy leaves the source";
  ASSERT_EQ(w_.HuidigePersoon->materiaal.size(), 1u);
  EXPECT_EQ(f_.Boom()
                .Pool(PoolSlot(kPoolMateriaal))
                ->GetText(w_.HuidigePersoon->materiaal[0].path)
                .value_or(""),
            "\\elders.png");
  EXPECT_TRUE(Beeld());
  EXPECT_FALSE(Melding());
}

TEST(TekstDialogen, CtrlEnterConfirmsEscapeCancelsEnterAddsALine) {
  TDlgTekstEdit d;
  d.setWindowTitle("Tekst wijzigen");
  d.lblTekst->setText("Tekst wijzigen");
  // Sends the key straight to the text field, whatever window has the focus, and returns once it
  // has been handled. Return carries its "\r" as a real key press does.
  const auto toets = [&](int key, Qt::KeyboardModifiers mod) {
    QKeyEvent druk(QEvent::KeyPress, key, mod, key == Qt::Key_Return ? "\r" : QString());
    QApplication::sendEvent(d.edtTekst, &druk);
  };
  d.edtTekst->setPlainText("Amsterdam");
  // open() returns at once, unlike exec(), so the test can send keys while the dialog is showing.
  d.open();
  d.edtTekst->moveCursor(QTextCursor::End);
  toets(Qt::Key_Return, Qt::NoModifier);
  EXPECT_TRUE(d.isVisible()) << "Enter alone stays";
  EXPECT_EQ(d.edtTekst->toPlainText(), "Amsterdam\n");
  d.grab().save(Schermafdrukken() + "/materiaal_tekst_edit.png");
  toets(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.edtTekst->toPlainText(), "Amsterdam\n") << "no line break from Ctrl+Enter";

  d.open();
  // The same dialog was accepted just before, so Rejected here also shows that the earlier result
  // does not linger.
  toets(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  {
    Lettergrootte groot(1.5);
    TDlgTekstEdit g;
    g.lblTekst->setText("Sorteren als");
    g.edtTekst->setPlainText("Amsterdam");
    g.show();
    g.grab().save(Schermafdrukken() + "/materiaal_tekst_edit_150.png");
  }

  TdlgVerbinding v;
  v.show();
  EXPECT_EQ(v.windowTitle(), "Verbinding maken");
  EXPECT_TRUE(v.Label1->text().startsWith("Verbinden met "));
  // Two line breaks, so the text has three lines.
  EXPECT_EQ(v.Memo1->toPlainText().count('\n'), 2);
  v.grab().save(Schermafdrukken() + "/materiaal_verbinding.png");
}

}  // namespace
