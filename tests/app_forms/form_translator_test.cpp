/*
 * Builds a form with Dutch texts, runs the translator over it and compares the texts the form then
 * shows with a fixed table. ProefForm fills the controls in its constructor, and Teksten reads
 * them back into a map, so that one comparison covers the whole form. The tests take such a
 * snapshot first, translate, and then check that translating back gives the same snapshot again. A
 * table that is not loaded must leave the form as it was. The last test checks the conversion
 * between Qt strings and Windows-1252 on which the lookup depends.
 */
#include "ui/form_translator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <memory>

// Readable failures.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const std::string kData = TEST_DATA_DIR;

// Adds nothing to QComboBox but a type of its own, so that the test can tell an exact QComboBox
// from a derived one: the item "Man" becomes "Male" in the plain box and stays "Man" here.
class AfgeleideCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
};

// A form with one control of every kind the walk knows.
struct ProefForm {
  // Every control gets the form or one of its children as parent, directly or through a layout or
  // tab widget, so destroying the form destroys them all.
  ProefForm() {
    form = std::make_unique<QWidget>();
    form->setWindowTitle("Personen");
    auto* layout = new QVBoxLayout(form.get());
    auto* bar = new QMenuBar(form.get());
    layout->setMenuBar(bar);
    bestand = bar->addMenu("Bestand");
    openen = bestand->addAction("&Openen");
    bestand->addSeparator();
    opslaan = bestand->addAction("Opslaan");
    // Set explicitly, although it equals the text: without it Qt derives the tooltip from the
    // text, and "opslaan hint" would turn English even if the walk skipped tooltips.
    opslaan->setToolTip("Opslaan");
    recent = bestand->addMenu("Recente bestanden");
    map_actie = recent->addAction("Map");
    auto* toolbar = new QToolBar(form.get());
    toolbar->addAction(map_actie);  // the same action reached twice
    layout->addWidget(toolbar);

    sluiten = new QPushButton("Sluiten", form.get());
    sluiten->setToolTip("Venster sluiten");
    layout->addWidget(sluiten);
    naam = new QLabel("Naam", form.get());
    layout->addWidget(naam);
    levend = new QCheckBox("Levend", form.get());
    layout->addWidget(levend);
    groep = new QGroupBox("Gegevens", form.get());
    layout->addWidget(groep);
    auto* in_groep = new QVBoxLayout(groep);
    geslacht = new QComboBox(groep);
    geslacht->addItems({"Man", "Vrouw", "Onbekend"});
    // Not the first item, so that "combo current" shows the selection surviving the change of the
    // item texts: "Vrouw" must become "Female", still at index 1.
    geslacht->setCurrentIndex(1);
    in_groep->addWidget(geslacht);
    afgeleid = new AfgeleideCombo(groep);
    afgeleid->addItems({"Man", "Vrouw"});
    in_groep->addWidget(afgeleid);

    tabs = new QTabWidget(form.get());
    tabs->addTab(new QWidget(), "Algemeen");
    tabs->addTab(new QWidget(), "Map");
    layout->addWidget(tabs);

    memo = new QPlainTextEdit("Geboorte", form.get());
    layout->addWidget(memo);
    memo_tag = new QPlainTextEdit("Geboorte", form.get());
    // Tag 1 keeps a control out of the translation. This memo holds the same text as the one
    // above, which becomes "Birth", while this one stays "Geboorte"; label_tag does the same for
    // labels.
    SetControlTag(memo_tag, 1);
    layout->addWidget(memo_tag);
    label_tag = new QLabel("Naam", form.get());
    SetControlTag(label_tag, 1);
    layout->addWidget(label_tag);

    boom = new QTreeWidget(form.get());
    boom->setHeaderLabels({"Naam", "Geboorte"});
    auto* top = new QTreeWidgetItem(boom, QStringList{"Bestand"});
    new QTreeWidgetItem(top, QStringList{"Map", "Geboorte"});
    // Turned on after the items are in; the test checks that it is still on after the texts have
    // changed. With one item at each level, sorting cannot move what Teksten reads by index.
    boom->setSortingEnabled(true);
    layout->addWidget(boom);

    // A dialog of the form translates itself when it is shown.
    dialoog = new QDialog(form.get());
    // Both dialog texts have a translation in the table, as the button "Sluiten" on the form
    // shows, so their staying Dutch proves that the walk stops at a dialog.
    dialoog->setWindowTitle("Sluiten");
    dialoog_knop = new QPushButton("Sluiten", dialoog);
  }

  // Every text the test looks at, by a name of its own.
  std::map<std::string, QString> Teksten() const {
    return {
        {"title", form->windowTitle()},
        {"menu", bestand->title()},
        {"openen", openen->text()},
        {"opslaan", opslaan->text()},
        {"opslaan hint", opslaan->toolTip()},
        {"recent", recent->title()},
        {"map", map_actie->text()},
        {"sluiten", sluiten->text()},
        {"sluiten hint", sluiten->toolTip()},
        {"naam", naam->text()},
        {"levend", levend->text()},
        {"groep", groep->title()},
        {"combo 0", geslacht->itemText(0)},
        {"combo 1", geslacht->itemText(1)},
        {"combo current", geslacht->currentText()},
        {"afgeleid", afgeleid->itemText(0)},
        {"tab 0", tabs->tabText(0)},
        {"tab 1", tabs->tabText(1)},
        {"memo", memo->toPlainText()},
        {"memo tag", memo_tag->toPlainText()},
        {"label tag", label_tag->text()},
        {"header 0", boom->headerItem()->text(0)},
        {"header 1", boom->headerItem()->text(1)},
        {"node", boom->topLevelItem(0)->text(0)},
        {"child 0", boom->topLevelItem(0)->child(0)->text(0)},
        {"child 1", boom->topLevelItem(0)->child(0)->text(1)},
        {"dialog", dialoog->windowTitle()},
        {"dialog button", dialoog_knop->text()},
    };
  }

  // The owner of all the controls below; the raw pointers are valid only as long as it lives.
  std::unique_ptr<QWidget> form;
  QMenu* bestand;
  QAction* openen;
  QAction* opslaan;
  QMenu* recent;
  QAction* map_actie;
  QPushButton* sluiten;
  QLabel* naam;
  QCheckBox* levend;
  QGroupBox* groep;
  QComboBox* geslacht;
  QComboBox* afgeleid;
  QTabWidget* tabs;
  QPlainTextEdit* memo;
  QPlainTextEdit* memo_tag;
  QLabel* label_tag;
  QTreeWidget* boom;
  QDialog* dialoog;
  QPushButton* dialoog_knop;
};

}  // namespace

TEST(FormTranslator, TranslatesAFormToEnglishAndBack) {
  Translate table;
  ASSERT_TRUE(table.Load(kData + "/english.atr", ""));
  ProefForm f;
  const auto dutch = f.Teksten();

  TranslateControl(f.form.get(), table);
  const std::map<std::string, QString> english = {
      {"title", "Persons"},     {"menu", "File"},
      {"openen", "&Open"},      {"opslaan", "Save"},
      {"opslaan hint", "Save"}, {"recent", "Recent files"},
      {"map", "Folder"},  // once, although "Folder" is a key as well
      {"sluiten", "Close"},     {"sluiten hint", "Close window"},
      {"naam", "Name"},         {"levend", "Alive"},
      {"groep", "Data"},        {"combo 0", "Male"},
      {"combo 1", "Female"},    {"combo current", "Female"},
      {"afgeleid", "Man"},  // only the plain combo box holds program texts
      {"tab 0", "General"},     {"tab 1", "Folder"},
      {"memo", "Birth"},        {"memo tag", "Geboorte"},
      {"label tag", "Naam"},    {"header 0", "Name"},
      {"header 1", "Birth"},    {"node", "File"},
      {"child 0", "Folder"},    {"child 1", "Birth"},
      {"dialog", "Sluiten"},    {"dialog button", "Sluiten"},
  };
  EXPECT_EQ(f.Teksten(), english);
  EXPECT_TRUE(f.boom->isSortingEnabled());

  // Must restore the skipped controls too: they were never English, so they have to come through
  // the way back unchanged.
  TranslateControlBack(f.form.get(), table);
  EXPECT_EQ(f.Teksten(), dutch);
}

// The first half uses a table that was never loaded, and a null control, which must be accepted
// without a crash.
TEST(FormTranslator, InactiveTableOrNoControlChangesNothing) {
  Translate table;
  ProefForm f;
  const auto dutch = f.Teksten();
  TranslateControl(f.form.get(), table);
  TranslateControl(nullptr, table);
  EXPECT_EQ(f.Teksten(), dutch);
  // The global table is the default.
  ASSERT_TRUE(Vertaler.Load(kData + "/english.atr", ""));
  TranslateControl(f.form.get());
  EXPECT_EQ(f.naam->text(), "Name");
  // Has to come before Clear, since an empty table translates nothing and the form would stay
  // English.
  TranslateControlBack(f.form.get());
  Vertaler.Clear();
  EXPECT_EQ(f.Teksten(), dutch);
}

TEST(FormTranslator, TextsCrossTheWidgetBoundaryAsWindows1252) {
  EXPECT_EQ(Cp1252ToQString("Kopi\xEBren \x80"), QString::fromUtf8("Kopiëren €"));
  bool complete = false;
  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("Kopiëren €"), &complete), "Kopi\xEBren \x80");
  EXPECT_TRUE(complete);
  // One character of three UTF-8 bytes gives a single "?". The flag was true after the call
  // before, so this also shows that a failed conversion resets it.
  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("\xE4\xB8\xAD"), &complete), "?");
  EXPECT_FALSE(complete);

  // A widget text Windows-1252 cannot hold is left as it is.
  Translate table;
  // The pair has "?" as its key on purpose: if the lossy "?" were looked up, the label would
  // change to "vraagteken".
  ASSERT_TRUE(table.LoadTekst("\"?\" \"vraagteken\"\r\n", "", "x.atr"));
  QLabel label(QString::fromUtf8("\xE4\xB8\xAD"));
  TranslateControl(&label, table);
  EXPECT_EQ(label.text(), QString::fromUtf8("\xE4\xB8\xAD"));
}
