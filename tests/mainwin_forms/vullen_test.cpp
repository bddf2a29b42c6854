// The main window showing its current person, offscreen on the family
// fixture: the rebuild fills every field and tab from the person and from
// no other, clicks during a rebuild store nothing, flag toggles store and
// show, the preferences switch hints and the explanatory cursor, and the
// new-person command drives the add-or-link dialog.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <cstring>
#include <memory>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/tekst_ruimte.h"
#include "fixtures/test_omgeving.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/persoon_weergave.h"
#include "mainwin/veld_vulling.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"

namespace {

using fixtures::Familie;

// A test puts a person in with Toon, works the controls or the person object, and then reads the
// stored state back with Opgeslagen. The tree belongs to the fixture and the window holds plain
// pointers to it and to the current person, so the fixture also frees that person.
class VullenTest : public ::testing::Test {
 protected:
  // Preferences, date separator and the remembered tab and panel state are globals that outlive a
  // window. They are set before the window is made, so that nothing an earlier test left in them
  // reaches it.
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    ZetStandaardWaarden(v, fixtures::TestOmgeving());
    v.SetZekerheidZichtbaar(true);
    v.SetGeslachtZichtbaar(true);
    v.SetAanduidingNotitieTab(true);
    v.SetAanduidingFeitenTab(true);
    v.SetAanduidingTodoTab(true);
    v.DtbVast = 0;  // the baptism and burial rows come and go
    // The dates in the tests are written with this separator, both those expected in captions,
    // such as 20-05-1950, and the typed 02-01-1927.
    SetDatumScheidingsteken("-");
    HuwelijkTabVerlaten = false;
    OnthoudenPaneelRijen.reset();
    w = std::make_unique<TFrmPersoon>();
    w->OpenStamboom = &f.Boom();
    w->PnlLinks->show();
    w->PnlRechts->show();
  }
  // The order matters: the current person, which was made on the tree, goes first, then the window
  // lets go of the tree and is destroyed. ProgrammaStopt is put back after that, since one test
  // leaves it true, and the other globals follow for the next test.
  void TearDown() override {
    delete w->HuidigePersoon;
    w->HuidigePersoon = nullptr;
    w->OpenStamboom = nullptr;
    w.reset();
    ProgrammaStopt = false;
    SetDatumScheidingsteken("");
    Configuratie = CONFIGURATIE_REC{};
  }

  // Makes the person current and rebuilds, as navigation does.
  void Toon(uint32_t id) {
    // The window does not get a copy: it points at the object made here, so the former one has to
    // be freed before the pointer is overwritten.
    delete w->HuidigePersoon;
    w->HuidigePersoon = new PersonComplete(&f.Boom(), id, true);
    w->BuildVenster(true, true);
  }
  // Reads the person from the tree anew instead of using the window's own HuidigePersoon. A change
  // that was made in the window's object or on a control but never stored therefore does not show
  // up here.
  PersonComplete Opgeslagen(uint32_t id) { return PersonComplete(&f.Boom(), id, true); }

  // Every filled data control agrees with the person view.
  void VeldenVan(PersonComplete& p) {
    // The object name of a control is also the tag under which its value is asked from the person,
    // so one loop serves them all. The cast picks what is compared: text for edits, memos and
    // labels, the ticked state for buttons.
    int gezien = 0;
    for (QWidget* veld : w->DataVelden()) {
      const std::string tag = veld->objectName().toStdString();
      SCOPED_TRACE(tag);
      // The person's texts are in code page 1252 and must be converted before they can equal what
      // a Qt control holds. A button gets this text too but is compared by its flag.
      const QString tekst = Cp1252ToQString(p.AccessTekst(false, tag, ""));
      if (auto* e = qobject_cast<QLineEdit*>(veld)) {
        EXPECT_EQ(e->text(), tekst);
      } else if (auto* m = qobject_cast<QPlainTextEdit*>(veld)) {
        EXPECT_EQ(m->toPlainText(), tekst);
      } else if (auto* l = qobject_cast<QLabel*>(veld)) {
        EXPECT_EQ(l->text(), tekst);
      } else if (auto* b = qobject_cast<QAbstractButton*>(veld)) {
        EXPECT_EQ(b->isChecked(), p.AccessVlag(false, tag, false));
      }
      ++gezien;
    }
    // With an empty or much shortened list of controls the loop would compare little and still
    // pass, so the number walked is checked as well.
    EXPECT_GT(gezien, 60);
  }

  // The pictures go to a directory under the build tree. mkpath also succeeds when the directory
  // is already there, so several tests can call this in any order.
  static QString Map() {
    const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(QDir().mkpath(map));
    return map;
  }

  // Declared before the window, because members are destroyed in reverse order: the tree must
  // still exist while the window goes.
  Familie f;
  std::unique_ptr<TFrmPersoon> w;
};

// The first picture is thrown away. Drawing can bring on layout and further paint events, and
// these are handled before the second picture, which is the one returned.
QPixmap Beeld(QWidget& w) {
  w.grab();
  QApplication::processEvents();
  return w.grab();
}

// The control values are checked after both rebuilds, each time against a person read afresh, so a
// control that kept its former text fails under its own tag. The captions, menus and tabs are
// checked for Pieter alone.
TEST_F(VullenTest, EveryTabShowsTheRichestPersonAndNothingOfTheOneBefore) {
  // A combo box named after a tag is not one of the filled kinds.
  auto* keuze = new QComboBox(w->TabDiversen);
  // The name looks like a tag, so a fill that went by names alone would take this box along and
  // overwrite the text set below.
  keuze->setObjectName(QStringLiteral("_CODE3"));
  keuze->setEditable(true);
  keuze->setEditText(QStringLiteral("blijft"));

  // Els first, so that every field Pieter lacks would show hers.
  Toon(Familie::kEls);
  PersonComplete els = Opgeslagen(Familie::kEls);
  VeldenVan(els);
  Toon(Familie::kPieter);
  PersonComplete pieter = Opgeslagen(Familie::kPieter);
  VeldenVan(pieter);
  EXPECT_EQ(w->DataVeld(QStringLiteral("_NAMEFIRS"))->property("text").toString(), "Pieter");
  // A dynamic property that was never set reads as an invalid value, so this shows that the fill
  // did not mark the box as one of its own.
  EXPECT_FALSE(keuze->property(kVulSoortEigenschap).isValid());
  EXPECT_EQ(keuze->currentText(), QStringLiteral("blijft"));

  // Neither baptism nor burial without their main dates missing.
  for (QWidget* rij : {static_cast<QWidget*>(w->LblGedoopt), w->DataVeld("_BAPTDATE"),
                       static_cast<QWidget*>(w->LblBegraven), w->DataVeld("_BURIPLAC")}) {
    EXPECT_TRUE(rij->isHidden()) << rij->objectName().toStdString();
  }

  // The menu items named after a tag show the person's flags and choices.
  EXPECT_TRUE(w->Actie(QStringLiteral("_BURI"))->isChecked());
  EXPECT_FALSE(w->Actie(QStringLiteral("_CREM"))->isChecked());
  EXPECT_TRUE(w->Actie(QStringLiteral("_MALE"))->isChecked());

  // Caption, panels and tabs for Pieter.
  const std::string kop = f.Boom().Folder() + f.Boom().Naam() + " (" +
                          std::to_string(f.Index().Alle().size()) + " personen) - Pieter Smit";
  EXPECT_EQ(w->windowTitle(), Cp1252ToQString(kop));
  EXPECT_EQ(w->dckKind->windowTitle().toStdString(),
            "Kinderen (" + std::to_string(pieter.kinderen.size()) + ")");
  EXPECT_EQ(w->dckPartner->windowTitle(), QStringLiteral("Huwelijk 20-05-1950"));
  // A hidden tab keeps its index in a QTabWidget, so the index can be asked first and the
  // visibility after it.
  const int huwelijk = w->PageMain->indexOf(w->TabPersHuwelijk);
  EXPECT_TRUE(w->PageMain->isTabVisible(huwelijk));
  EXPECT_EQ(w->PageMain->tabText(huwelijk), QStringLiteral("Huwelijk"));
  EXPECT_EQ(w->PageMain->tabText(w->PageMain->indexOf(w->TabFeit)), QStringLiteral("Feiten 1"));
  EXPECT_EQ(w->TabFeit->property("marker").toInt(), 4);
  EXPECT_EQ(w->PageMain->tabText(w->PageMain->indexOf(w->TabGroep)), QStringLiteral("Groepen 2"));
  // Seven characters are compared, exactly the length of the fixed part, so the number that
  // follows plays no part here.
  EXPECT_EQ(w->StatusPanel(2)->text().left(7), QStringLiteral("Intern#"));
  EXPECT_EQ(w->Menu(QStringLiteral("PupGotoVader"))->actions().size(), 1);
  EXPECT_EQ(w->Menu(QStringLiteral("PupGotoMoeder"))->actions().size(), 1);
  EXPECT_EQ(w->Menu(QStringLiteral("PupGotoKind2"))->actions().size(),
            static_cast<qsizetype>(pieter.kinderen.size()));
  EXPECT_EQ(w->Menu(QStringLiteral("PupGotoPartner"))->actions().size(), 2);
  // Showing a person also records the id in the tree's header. The test for a closing program
  // relies on the same field to see that nothing was shown.
  EXPECT_EQ(f.Boom().Header().lastPersonId, Familie::kPieter);
  // The flag has to be down again after a rebuild. Were it left up, later clicks by the user would
  // be taken for part of the filling and store nothing.
  EXPECT_FALSE(VensterVullen);

  // Every visible tab as a picture to look at.
  w->resize(w->sizeHint().expandedTo(QSize(1100, 760)));
  w->show();
  QApplication::processEvents();
  w->PnlLinks->show();
  w->PnlRechts->show();
  for (int i = 0; i < w->PageMain->count(); ++i) {
    if (!w->PageMain->isTabVisible(i)) continue;
    w->PageMain->setCurrentIndex(i);
    QApplication::processEvents();
    EXPECT_TRUE(
        Beeld(*w).save(Map() + "/persoon_pieter_" + w->PageMain->widget(i)->objectName() + ".png"));
  }
  w->PageMain->setCurrentIndex(0);
}

// A relation whose record names Henk alone (a family with one spouse from
// a GEDCOM file) shows in his partner list with its marriage.
TEST_F(VullenTest, ARelationWithOnePartnerShowsWithItsMarriage) {
  // Just one spouse is filled in; the field for the other keeps its initial value. The date given
  // as year, month, day (1897, 5, 3) comes back in the panel caption as 03-05-1897.
  HUWELIJK h{};
  h.partner1 = Familie::kHenk;
  h.relationId = 40;
  h.form = kHuwelijk;
  h.civilDate = Datum::Maak(1897, 5, 3).GetWaarde();
  f.Relatie(h);
  // The indexes are written after the relation is added and before Henk is read, so that he is
  // looked up with the relation in place.
  f.SchrijfIndexen();
  Toon(Familie::kHenk);
  EXPECT_EQ(w->dckPartner->windowTitle(), QStringLiteral("Huwelijk 03-05-1897"));
  EXPECT_TRUE(w->PageMain->isTabVisible(w->PageMain->indexOf(w->TabPersHuwelijk)));
  // The relation takes a row in the grid although it has no second person, while the menu for
  // going to a partner stays empty because there is nobody to go to.
  EXPECT_EQ(w->GrdRelatie->RowCount(), 1);
  EXPECT_TRUE(w->Menu(QStringLiteral("PupGotoPartner"))->actions().isEmpty());
  w->resize(w->sizeHint().expandedTo(QSize(1100, 760)));
  w->show();
  QApplication::processEvents();
  w->PageMain->setCurrentIndex(w->PageMain->indexOf(w->TabPersHuwelijk));
  QApplication::processEvents();
  EXPECT_TRUE(Beeld(*w).save(Map() + "/persoon_henk_een_partner.png"));
}

using fixtures::TekstRuimte;

// Names, places and dates as long as real trees have them, in the main window
// at its first size: dates whole, places and names from their start, the
// internal number whole; at the default font and half again as large.
TEST_F(VullenTest, LongNamesPlacesAndDatesShowWholeAtTheFirstWindowSize) {
  constexpr uint32_t kLang = 19;
  PERSOON_REC p = f.Persoon(kLang, "Johannes Wilhelmus Theodorus Hendrikus",
                            "Wolfswinkel-Oosterhuis", kMan, Datum::Maak(1819, 5, 24).GetWaarde());
  // Prefix, places and names live in text pools and the record keeps what Tekst returns for them.
  // The record is completed first and handed to the tree last.
  p.persoon.prefix = f.Tekst(kPoolVoorvoegsel, "van der");
  p.persoon.birthPlace = f.Tekst(kPoolPlaats, "Sint-Michielsgestel (Noord-Brabant)");
  p.persoon.baptismDate = Datum::Maak(1819, 5, 25).GetWaarde();
  p.persoon.baptismPlace = f.Tekst(kPoolPlaats, "Hardinxveld-Giessendam");
  p.persoon.deathDate = Datum::Maak(1891, 12, 28).GetWaarde();
  p.persoon.deathPlace = f.Tekst(kPoolPlaats, "Krimpen aan den IJssel (Zuid-Holland)");
  f.VoegToe(p);
  // A closing window stores its own layout.
  const VOORKEUR_REC eerste = Configuratie.Voorkeur;
  for (const auto& [schaal, naam] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    SCOPED_TRACE(naam);
    // Freed here because the window about to be destroyed is replaced by a new one, and the
    // pointer to the person would be lost with it.
    delete w->HuidigePersoon;
    w->HuidigePersoon = nullptr;
    w.reset();
    // The letter size changes between two windows: the old one is already gone, and the new one is
    // made afterwards, so it is built and laid out at this scale from the start.
    const Lettergrootte letters(schaal);
    w = std::make_unique<TFrmPersoon>();
    w->OpenStamboom = &f.Boom();
    // The first start's size and left panel width.
    w->resize(eerste.VensterPositie[3], eerste.VensterPositie[2]);
    w->show();
    w->PnlLinks->show();
    w->PnlRechts->show();
    // The left panel gets its preferred width and the right one what remains: with a splitter of
    // 1000 and a left width of 250 the sizes are 250 and 750.
    w->Splitter2->setSizes({eerste.BreedteLinks, w->Splitter2->width() - eerste.BreedteLinks});
    Toon(kLang);
    QApplication::processEvents();
    for (const char* tag : {"_BIRTDATE", "_BAPTDATE", "_DEATDATE"}) {
      auto* e = qobject_cast<QLineEdit*>(w->DataVeld(tag));
      ASSERT_NE(e, nullptr) << tag;
      EXPECT_FALSE(e->text().isEmpty()) << tag;
      // Both sides are in pixels: the width of the text in the field's own font against the room
      // the field has for text. A date that is cut off makes the left side the larger one.
      EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), TekstRuimte(*e))
          << tag << " \"" << e->text().toStdString() << "\"";
    }
    for (const char* tag : {"_BIRTPLAC", "_BAPTPLAC", "_DEATPLAC", "_NAMEFIRS", "_SURN"}) {
      auto* e = qobject_cast<QLineEdit*>(w->DataVeld(tag));
      ASSERT_NE(e, nullptr) << tag;
      // A line edit scrolls to keep its cursor in view, and setting a text leaves the cursor at
      // the end. At position 0 a text that is too long shows its beginning.
      EXPECT_EQ(e->cursorPosition(), 0) << tag;
    }
    QLabel* intern = w->StatusPanel(2);
    EXPECT_TRUE(intern->text().startsWith(QStringLiteral("Intern#")));
    // A label's margin lies inside its contents rectangle on both sides, hence twice: a contents
    // width of 120 with a margin of 2 leaves 116 for the text.
    EXPECT_LE(intern->fontMetrics().horizontalAdvance(intern->text()),
              intern->contentsRect().width() - 2 * intern->margin())
        << intern->text().toStdString();
    EXPECT_TRUE(Beeld(*w).save(Map() + "/hoofdvenster_lange_namen_" + naam + ".png"));
  }
}

// Two persons cover the two rows. Willem's baptism row is there for want of a birth date and goes
// when one is set; Greet's burial row is there for want of a death date.
TEST_F(VullenTest, TheBaptismRowGoesOnceABirthDateIsEntered) {
  Toon(Familie::kWillem);  // baptised, no birth date
  EXPECT_FALSE(w->LblGedoopt->isHidden());
  EXPECT_FALSE(w->DataVeld("_BAPTPLAC")->isHidden());
  EXPECT_TRUE(w->LblBegraven->isHidden());
  // The date is set on the window's person object and not typed in the field, so the window knows
  // nothing of it until RefreshPersoon runs.
  ASSERT_FALSE(w->HuidigePersoon->SetTekst("_BIRTDATE", "02-01-1927").Geweigerd());
  w->RefreshPersoon(false, true);
  EXPECT_EQ(qobject_cast<QLineEdit*>(w->DataVeld("_BIRTDATE"))->text(), "02-01-1927");
  EXPECT_TRUE(w->LblGedoopt->isHidden());
  EXPECT_TRUE(w->DataVeld("_BAPTDATE")->isHidden());
  Toon(Familie::kGreet);  // buried, no death date
  EXPECT_FALSE(w->LblBegraven->isHidden());
  EXPECT_FALSE(w->DataVeld("_BURIDATE")->isHidden());
}

// The marriage page is open when Tom, who has no partner, is shown, so the window must move to
// page 0. With Els it must return to the marriage page by itself; the test does not select it
// again.
TEST_F(VullenTest, ARelationWithoutFormHidesTheMarriageTabAndItComesBack) {
  Toon(Familie::kPieter);
  const int huwelijk = w->PageMain->indexOf(w->TabPersHuwelijk);
  w->PageMain->setCurrentIndex(huwelijk);
  Toon(Familie::kTom);  // no partners: no Huwelijk tab, back on the first page
  EXPECT_FALSE(w->PageMain->isTabVisible(huwelijk));
  EXPECT_EQ(w->PageMain->currentIndex(), 0);
  Toon(Familie::kEls);
  EXPECT_TRUE(w->PageMain->isTabVisible(huwelijk));
  EXPECT_EQ(w->PageMain->currentIndex(), huwelijk);
}

TEST_F(VullenTest, ChildlessClickDuringARebuildStoresNothingAndAfterItStoresAndShows) {
  Toon(Familie::kTom);
  EXPECT_EQ(w->dckKind->windowTitle(), QStringLiteral("Kinderen"));
  {
    // The flag is up for the length of this block. The click still reaches the check box and its
    // handler, but the handler must leave the person alone.
    const VensterVullenScope vullen;
    w->chkKinderloos->click();
  }
  EXPECT_FALSE(Opgeslagen(Familie::kTom).AccessVlag(false, "_CHILLESS", false));

  // A click turns a check box over by itself, even when the program ignores it. It is put back to
  // unticked so that the next click ticks it and the flag stored is true.
  w->chkKinderloos->setChecked(false);
  w->chkKinderloos->click();
  EXPECT_TRUE(Opgeslagen(Familie::kTom).AccessVlag(false, "_CHILLESS", false));
  EXPECT_TRUE(w->chkKinderloos->isChecked());
  EXPECT_EQ(w->dckKind->windowTitle(), QStringLiteral("Kinderloos"));
  EXPECT_TRUE(w->Actie(QStringLiteral("_CHILLESS"))->isChecked());

  // The children popup's item turns it over again.
  w->Actie(QStringLiteral("_CHILLESS"))->trigger();
  EXPECT_FALSE(Opgeslagen(Familie::kTom).AccessVlag(false, "_CHILLESS", false));
  EXPECT_EQ(w->dckKind->windowTitle(), QStringLiteral("Kinderen"));
  EXPECT_FALSE(w->chkKinderloos->isChecked());

  // A data check box stores under its own name.
  auto* priv = qobject_cast<QAbstractButton*>(w->DataVeld(QStringLiteral("_PRIV")));
  priv->click();
  EXPECT_TRUE(Opgeslagen(Familie::kTom).AccessVlag(false, "_PRIV", false));
  EXPECT_EQ(w->TabDiversen->property("marker").toInt(), 21);
}

TEST_F(VullenTest, BurialMenuStoresTheKindAndRelabelsThePanel) {
  Toon(Familie::kGreet);
  EXPECT_EQ(w->LblBegraven->text(), QStringLiteral("Bgr"));
  QAction* crematie = w->Actie(QStringLiteral("_CREM"));
  {
    const VensterVullenScope vullen;  // ignored while the window fills
    crematie->trigger();
  }
  EXPECT_EQ(Opgeslagen(Familie::kGreet).persoon.persoon.burialKind, kBegraven);
  // Triggering a checkable action flips its tick even though the rebuild flag kept the choice from
  // being stored. Without this reset the next trigger would start from the wrong state.
  crematie->setChecked(false);
  crematie->trigger();
  EXPECT_EQ(Opgeslagen(Familie::kGreet).persoon.persoon.burialKind, kGecremeerd);
  EXPECT_TRUE(crematie->isChecked());
  // The two kinds exclude each other, so choosing cremation must also take the tick off burial.
  EXPECT_FALSE(w->Actie(QStringLiteral("_BURI"))->isChecked());
  EXPECT_EQ(w->LblBegraven->text(), QStringLiteral("Crm"));
  EXPECT_EQ(w->lblBegrafenis->text(), QStringLiteral("Crematie"));
  EXPECT_TRUE(w->LblBegraven->toolTip().startsWith(QStringLiteral("Gecremeerd (Dubbelklik")));
}

TEST_F(VullenTest, MovingTheMaterialBarSelectsTheItem) {
  Toon(Familie::kPieter);  // two material items
  ASSERT_EQ(w->HuidigePersoon->materiaal.size(), 2u);
  // The bar counts from 0, so with two items the value 1 is the second. The check on the number of
  // items above stops the test if these positions would mean something else.
  w->TrackBarFoto->setValue(1);
  EXPECT_EQ(w->HuidigePersoon->huidigMateriaal, 1);
  w->TrackBarFoto->setValue(5);  // clamped to the list
  EXPECT_EQ(w->HuidigePersoon->huidigMateriaal, 1);
}

// Tests the clearing twice: first by calling the handler directly with its Shift argument true,
// then through real mouse events, where the button's own reaction also plays a part.
TEST_F(VullenTest, ShiftClickOnADivorceButtonClearsBoth) {
  Toon(Familie::kPieter);  // married to Els
  ASSERT_TRUE(w->HuidigePersoon->SetVlag("_DIVSPOK", true));
  w->BuildVenster(false, true);
  auto* uitgesproken = qobject_cast<QRadioButton*>(w->DataVeld(QStringLiteral("_DIVSPOK")));
  auto* geregistreerd = qobject_cast<QRadioButton*>(w->DataVeld(QStringLiteral("_DIVREG")));
  ASSERT_TRUE(uitgesproken->isChecked());
  // The button passed is not the one that is ticked. Both must end up clear, in the window and in
  // the tree.
  w->DivMouseUp(geregistreerd, true);
  EXPECT_FALSE(uitgesproken->isChecked());
  EXPECT_FALSE(geregistreerd->isChecked());
  PersonComplete opgeslagen = Opgeslagen(Familie::kPieter);
  EXPECT_FALSE(opgeslagen.AccessVlag(false, "_DIVSPOK", false));
  EXPECT_FALSE(opgeslagen.AccessVlag(false, "_DIVREG", false));

  // The same with the mouse: a plain click ticks, a Shift+click unticks,
  // whatever the button makes of the click itself.
  w->PageMain->setCurrentWidget(w->TabPersHuwelijk);
  w->PageHuwelijk->setCurrentWidget(w->TabTHHOntbintenis);
  w->resize(1100, 760);
  w->show();
  QApplication::processEvents();
  // Sends the press and the release straight to the button and then handles what they posted. The
  // release carries no held buttons, since the left one is no longer down by then.
  const auto klik = [](QWidget* knop, Qt::KeyboardModifiers toetsen) {
    const QPointF midden(knop->rect().center());
    QMouseEvent neer(QEvent::MouseButtonPress, midden, knop->mapToGlobal(midden), Qt::LeftButton,
                     Qt::LeftButton, toetsen);
    QMouseEvent op(QEvent::MouseButtonRelease, midden, knop->mapToGlobal(midden), Qt::LeftButton,
                   Qt::NoButton, toetsen);
    QApplication::sendEvent(knop, &neer);
    QApplication::sendEvent(knop, &op);
    QApplication::processEvents();
  };
  klik(geregistreerd, Qt::NoModifier);
  EXPECT_TRUE(Opgeslagen(Familie::kPieter).AccessVlag(false, "_DIVREG", false));
  EXPECT_TRUE(geregistreerd->isChecked());
  // A ticked radio button stays ticked under a plain click, so the button alone would never clear
  // itself; the window has to undo the tick after the click.
  klik(geregistreerd, Qt::ShiftModifier);
  EXPECT_FALSE(Opgeslagen(Familie::kPieter).AccessVlag(false, "_DIVREG", false));
  EXPECT_FALSE(geregistreerd->isChecked());
  EXPECT_FALSE(uitgesproken->isChecked());
}

TEST_F(VullenTest, ColourButtonStoresTheChoiceKeepsACancelAndShiftRestores) {
  Toon(Familie::kTom);
  std::optional<uint32_t> antwoord;
  // Stands in for the colour dialog. It reads the variable anew at each call, so the test changes
  // the answer between clicks; an empty optional means cancelled.
  w->KiesKleur = [&](uint32_t) { return antwoord; };
  w->ButKleurClick(false);  // cancelled
  EXPECT_FALSE(Opgeslagen(Familie::kTom).AccessVlag(false, "_PERSCOLO", false));
  antwoord = 0x0000FFu;
  w->ButKleurClick(false);
  PersonComplete rood = Opgeslagen(Familie::kTom);
  EXPECT_TRUE(rood.AccessVlag(false, "_PERSCOLO", false));
  // Red is in the lowest byte of the stored number: 0x0000FF gives red 255, green 0 and blue 0,
  // the colour expected on the label.
  EXPECT_EQ(rood.persoon.persoon.colour, 0x0000FFu);
  EXPECT_EQ(w->LblPresentatie->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // The chooser would still answer red here, so a cleared flag shows that the Shift click did not
  // store its answer.
  w->ButKleurClick(true);
  EXPECT_FALSE(Opgeslagen(Familie::kTom).AccessVlag(false, "_PERSCOLO", false));
}

TEST_F(VullenTest, ARebuildWhileTheProgramClosesDoesNothing) {
  Toon(Familie::kTom);
  const QString titel = w->windowTitle();
  ProgrammaStopt = true;
  // Toon does put Lisa in as the window's person, but the rebuild stops at the flag. The caption
  // and the header's last person therefore still belong to Tom.
  Toon(Familie::kLisa);
  EXPECT_EQ(w->windowTitle(), titel);
  EXPECT_EQ(f.Boom().Header().lastPersonId, Familie::kTom);
}

TEST_F(VullenTest, HintsOffLeaveNoHintAndNoExplanatoryCursor) {
  Toon(Familie::kPieter);
  w->resize(1100, 760);
  w->show();
  QApplication::processEvents();
  const char* const cursors[] = {"GrdKind",    "ButKleur",     "_DIVREG", "LblGeboorte",
                                 "dckPartner", "ButGotoVader", "GrdFeit", "_SEX"};
  const char* const hints[] = {"_SURN", "ButKleur", "LblGeboorte", "_BIRTDATE", "ButHelp"};
  // Qt sets this attribute when a widget gets a cursor of its own and clears it when the cursor is
  // unset. For grids and other scroll areas the viewport is asked, as that is the part under the
  // mouse.
  const auto cursor = [](QWidget* c) {
    if (auto* vlak = qobject_cast<QAbstractScrollArea*>(c)) c = vlak->viewport();
    return c->testAttribute(Qt::WA_SetCursor);
  };
  // Whether asking the control for its tooltip shows it.
  const auto toontHint = [](QWidget* c) {
    // Hiding a tooltip can take a moment, so the helper waits for it, two seconds at most.
    // Otherwise the hint of the control before could be taken for this one's.
    QToolTip::hideText();
    QElapsedTimer klok;
    klok.start();
    while (QToolTip::isVisible() && klok.elapsed() < 2000) QApplication::processEvents();
    QHelpEvent vraag(QEvent::ToolTip, QPoint(2, 2), c->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(c, &vraag);
    // Being visible is not enough: the text must be this control's own hint.
    return QToolTip::isVisible() && QToolTip::text() == c->toolTip();
  };
  // The print button's hint is made from this path, without directory and extension:
  // C:\Sjablonen\Kwartierstaat.hsj becomes Kwartierstaat.
  ZetVeldPad(Configuratie.Voorkeur.SjabloonVoorgeslacht, "C:\\Sjablonen\\Kwartierstaat.hsj");

  Configuratie.Voorkeur.SetHintsZichtbaar(true);
  w->ApplyVoorkeuren();
  EXPECT_TRUE(w->GridHints);
  for (const char* naam : cursors) {
    QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(naam));
    ASSERT_NE(c, nullptr) << naam;
    EXPECT_TRUE(cursor(c)) << naam;
  }
  for (const char* naam : hints) {
    QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(naam));
    ASSERT_NE(c, nullptr) << naam;
    // A control with an empty hint would show nothing in either state, and the second half of the
    // test would then prove nothing.
    ASSERT_FALSE(c->toolTip().isEmpty()) << naam;
    EXPECT_TRUE(toontHint(c)) << naam;
  }
  EXPECT_FALSE(cursor(w->LblPrivacy));  // not a listed control
  EXPECT_EQ(w->ButPrnKwartier->toolTip(), QStringLiteral("Kwartierstaat"));
  EXPECT_EQ(w->ButPrnKwartier->property(kHintIcoonProperty).toInt(), 3);

  // The same window goes from on to off, so cursors and hints that were really there have to be
  // taken away.
  Configuratie.Voorkeur.SetHintsZichtbaar(false);
  w->ApplyVoorkeuren();
  EXPECT_FALSE(w->GridHints);
  for (const char* naam : cursors) {
    EXPECT_FALSE(cursor(w->findChild<QWidget*>(QString::fromLatin1(naam)))) << naam;
  }
  for (const char* naam : hints) {
    QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(naam));
    EXPECT_FALSE(toontHint(c)) << naam;
  }
}

// A scripted add-or-link dialog: answers in turn, each OK or "next" adds
// one person.
class Dialoog : public NieuwPersoonDialoog {
 public:
  Dialoog(Familie& f, std::vector<int> antwoorden) : f_(f), antwoorden_(std::move(antwoorden)) {}
  void SetNieuwPersoon(Stamboom&, int help, const NieuwPersoon& v, bool nieuw) override {
    verzoeken.push_back(v);
    helpContext = help;
    EXPECT_TRUE(nieuw);
  }
  // Counts the showings and uses the count as the place in the script. A window that asks more
  // often than the script has answers makes at() throw, which fails the test instead of looping
  // on.
  int Toon() override { return antwoorden_.at(getoond++); }
  // Does the adding itself: the person gets the next number from 50 on and goes into the tree, so
  // three accepted rounds give 50, 51 and 52.
  bool GetNieuwPersoon(NieuwPersoon& v) override {
    v.persoon = f_.Persoon(volgende++, "Nieuw", "Persoon", kVrouw);
    f_.VoegToe(v.persoon);
    return true;
  }
  std::vector<NieuwPersoon> verzoeken;
  int helpContext = 0;
  size_t getoond = 0;
  uint32_t volgende = 50;

 private:
  Familie& f_;
  std::vector<int> antwoorden_;
};

TEST_F(VullenTest, NewPersonCommandAsksUntilTheDialogStopsSayingNext) {
  Toon(Familie::kTom);
  const size_t voor = f.Index().Alle().size();
  Dialoog drie(f, {kDialoogVolgende, kDialoogVolgende, kDialoogOk});
  // The window keeps a plain pointer to this local object, so it has to be replaced or cleared
  // before the object goes out of scope.
  w->RelatieDialoog = &drie;
  w->AddPersoon();
  EXPECT_EQ(drie.getoond, 3u);
  EXPECT_EQ(f.Index().Alle().size(), voor + 3);
  EXPECT_EQ(drie.helpContext, 11411000);
  for (const NieuwPersoon& v : drie.verzoeken) {
    EXPECT_EQ(v.relatieSoort, -1);
    EXPECT_EQ(v.toevoegen, 1);
    EXPECT_EQ(v.geslacht, 4);  // no sex chosen for the user
  }
  // The last new person is shown.
  const uint32_t laatste = w->HuidigePersoon->persoonId;
  EXPECT_EQ(f.Index().Alle().size(), voor + 3);
  // The test does not ask for a particular number, but the person shown must be another than Tom
  // and be present in the index.
  EXPECT_NE(laatste, Familie::kTom);
  EXPECT_NE(f.Index().FindPersoon(laatste), nullptr);

  // Cancelled at once: nobody added, the current person shown again.
  Dialoog geen(f, {2});
  w->RelatieDialoog = &geen;
  w->AddPersoon();
  EXPECT_EQ(f.Index().Alle().size(), voor + 3);
  EXPECT_EQ(w->HuidigePersoon->persoonId, laatste);
  // The window lives until TearDown, longer than the two scripted dialogs, and must not be left
  // pointing at one of them.
  w->RelatieDialoog = nullptr;
}

TEST_F(VullenTest, DeactivationTakesTheIdleHandlerAndTheHistoryKeysActivationGivesThemBack) {
  Toon(Familie::kTom);
  const char* const namen[] = {"MenuVensterGanaarVorige", "MenuVensterGanaarReferentie",
                               "MenuVensterGanaarVolgende", "ToonVorigGekoppeldBestand",
                               "ToonVolgendGekoppeldBestand"};
  std::vector<QKeySequence> toetsen;
  // The keys are noted before the first activation and compared again at the end, so they must
  // come back exactly as the window was made with them.
  for (const char* naam : namen) toetsen.push_back(w->Actie(naam)->shortcut());
  // If the keys were empty from the start, the check after deactivation would pass without
  // anything having been taken away.
  ASSERT_EQ(toetsen[0], QKeySequence(QStringLiteral("Ctrl+Left")));
  w->FormActivate();
  EXPECT_EQ(IdleScheduler::Instance().Owner(), w.get());
  w->FormDeactivate();
  EXPECT_NE(IdleScheduler::Instance().Owner(), w.get());
  for (const char* naam : namen) EXPECT_TRUE(w->Actie(naam)->shortcut().isEmpty()) << naam;
  w->FormActivate();
  EXPECT_EQ(IdleScheduler::Instance().Owner(), w.get());
  for (size_t i = 0; i < std::size(namen); ++i) {
    EXPECT_EQ(w->Actie(namen[i])->shortcut(), toetsen[i]) << namen[i];
  }
}

TEST_F(VullenTest, ReturningToTheProgramEmptiesTheListOfOpenedResultPages) {
  Toon(Familie::kTom);
  f.Boom().geopendeMatchPaginas = {Familie::kTom, Familie::kLisa};
  w->AppActivate();
  EXPECT_TRUE(f.Boom().geopendeMatchPaginas.empty());
  // Without a tree nothing is touched.
  delete w->HuidigePersoon;
  w->HuidigePersoon = nullptr;
  w->OpenStamboom = nullptr;
  w->AppActivate();
}

}  // namespace
