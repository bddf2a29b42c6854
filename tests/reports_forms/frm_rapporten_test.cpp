// The report overview: which templates its tree shows and in what order, the
// path, template file, information page and help context of each node, the
// starts with the one-shot privacy switch, the "[REPORT]" links of the pages
// and their refusals, its placement, and screenshots.
#include "reports/forms/frm_rapporten.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "app/translate.h"
#include "app/vraag.h"
#include "fixtures/familie_venster.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "reports/forms/frm_preview.h"
#include "reports/forms/rapport.h"
#include "settings/configuratie.h"
#include "ui/beperkte_browser.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_voorbeeld.h"
#include "ui/open_document.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

// The parent folders are made first, so a test can name a file at any depth. Binary mode keeps the
// "\r\n" of the link files as written. The default text makes a template non-empty, which matters:
// "leeg.hsj" is written without text, and the table of nodes expects its start button to be off.
void Schrijf(const fs::path& pad, const std::string& inhoud = "sjabloon") {
  fs::create_directories(pad.parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// The tree as one line: "text{children}", a leaf's image as ":n" when it
// differs from its parent's.
std::string Tekst(QTreeWidgetItem* node, bool wortel = false) {
  // Goes through the children depth first. A child with a non-zero Data counts as a folder and is
  // followed by its own children in braces, so "Sub{b}" is a folder with one template. With wortel
  // set no images are written, as a root has no parent node whose image it could share.
  std::string s;
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem* kind = node->child(i);
    if (!s.empty()) s += ' ';
    s += QStringToCp1252(kind->text(0));
    // A folder without templates that did get a node would be written as "Leeg{}", so the expected
    // texts also catch nodes that should not be there.
    if (TFrmRapporten::Data(kind) != 0) {
      s += '{' + Tekst(kind) + '}';
    } else if (!wortel && TFrmRapporten::Image(kind) != TFrmRapporten::Image(node)) {
      s += ':' + std::to_string(TFrmRapporten::Image(kind));
    }
  }
  return s;
}

// One call of the RunRapport hook as Venster records it. Alt is not kept, since the hook itself
// checks that it is not set.
struct Gestart {
  std::string sjabloon;
  bool ctrl = false;
  bool shift = false;
  int filter = -1;  // the privacy switch during the run
};

// Every test gets a program folder and an own folder with small files in a scratch folder, one
// file or folder for each rule of the tree. The window reads global state (Configuratie, the
// message handler, the document opener, the keyboard hook), so the fixture sets all of it and puts
// it back afterwards.
class FrmRapportenTest : public ::testing::Test {
 protected:
  // The copy in bewaard_ is taken before the body changes Configuratie, so the destructor restores
  // what was there before the test.
  FrmRapportenTest() : bewaard_(Configuratie) {
    Configuratie.Voorkeur.PrivacyfilterAan = 1;
    // A placement of all zeros makes the window open at its defaults, which the placement test
    // measures as 500 by 400 with 200 for the tree.
    for (int32_t& p : Configuratie.Voorkeur.RapportenVenster) p = 0;
    SetUserInterface(&vragen_);
    // Web addresses are caught in geopend_ instead of being opened. Returning true tells the
    // caller that the opening succeeded.
    SetDocumentOpener([this](const QUrl& url) {
      geopend_.push_back(url.toString().toStdString());
      return true;
    });
    // The window asks for the modifier keys through this hook. It reads toetsen_ at each call, so
    // a test holds Shift down by assigning the member and lets go by setting it back.
    TFrmRapporten::ToetsenNu = [this] { return toetsen_; };
    Schrijf(s_ / "Informatie.html", "<p>Informatie</p>");
    // The link is written relative to the page and with "%20" for the space, the same text that
    // the test of the report links passes to OnLinkClick.
    Schrijf(s_ / "Standaard rapporten.html",
            "<p><a href=\"[REPORT]Helmrod%20rapporten/Kwartierstaat.hsj\">K</a></p>");
    // This template lies directly in the program's folder and its name does not start as a text
    // report's, so the standard roots leave it out. It does appear under "Overige rapporten" once
    // the own folder is set to this same folder. The next file has a name that gets in.
    Schrijf(s_ / "direct.hsj");
    Schrijf(s_ / "Helmrod rapporten extra.hsj");
    Schrijf(s_ / "Helmrod rapporten" / "Kwartierstaat.hsj");
    Schrijf(s_ / "Helmrod rapporten" / "Kwartierstaat.html",
            "<p>Kwartierstaat</p><a href=\"Helmrod%20rapporten.html\">map</a>"
            "<a href=\"https://voorbeeld.nl/\">web</a>");
    Schrijf(s_ / "Helmrod rapporten" / "Helmrod rapporten.html", "<p>De map</p>");
    Schrijf(s_ / "Helmrod rapporten" / "Sub" / "b.hsj");
    // The folder holds a file, but no template, so it must not get a node. The next line does the
    // same for a folder that has only an empty folder in it.
    Schrijf(s_ / "Helmrod rapporten" / "Leeg" / "notities.txt");
    fs::create_directories(s_ / "Helmrod rapporten" / "Leeger" / "nog leeger");
    Schrijf(s_ / "Helmrod rapporten" / "-oud.hsj");
    // The target does not exist. The own folder has a "Snel.hlnk" at the same relative place with
    // a target that does, and the test of the nodes expects that one, so a lookup in the wrong
    // folder is noticed.
    Schrijf(s_ / "Helmrod rapporten" / "Snel.hlnk", "weg\\niet.hsj\r\n");
    Schrijf(s_ / "ZUV rapporten" / "Gezinsblad (ZUV).hsj");
    Schrijf(s_ / "lib Helmrod" / "lib.hsj");
    // A folder that belongs to neither standard root. Like "direct.hsj" it shows when the own
    // folder and the program's folder are the same.
    Schrijf(s_ / "Overig" / "niet.hsj");
    Schrijf(s_ / "Grafische rapporten" / "Kwartierstaat (Grafisch).hsj");
    Schrijf(s_ / "Grafische rapporten" / "Extra" / "Waaier.hsj");
    Schrijf(e_ / "abc" / "een.hsj");
    Schrijf(e_ / "abc" / "een.html", "<p>Een</p>");
    Schrijf(e_ / "A&B.hsj");
    // An empty template is listed in the tree, but it cannot be started.
    Schrijf(e_ / "leeg.hsj", "");
    // This file and the next two must stay out of the tree: one in a library folder, one in a
    // folder whose name starts with "-", and one with a hidden name.
    Schrijf(e_ / "lib User" / "x.hsj");
    Schrijf(e_ / "-x" / "y.hsj");
    Schrijf(e_ / ".verborgen.hsj");
    // A link under a standard root resolves against the own folder.
    Schrijf(e_ / "Helmrod rapporten" / "Snel.hlnk", "..\\abc\\een.hsj\r\n");
    // One step up from the own folder is the scratch folder, where "buiten.hsj" is written below.
    // Because the target exists, the refusal is about the place where it lies and not about a
    // missing file.
    Schrijf(e_ / "naar buiten.hlnk", "..\\buiten.hsj\r\n");
    // The tree gives a ".lnk" the image 3 and a ".hlnk" the image 4. The content is no real
    // shortcut, and the node is expected all the same.
    Schrijf(e_ / "via link.lnk", "geen link");
    Schrijf(dir_.Path() / "buiten.hsj");
    // The fall-back page for nodes without a page of their own. It lies next to the template
    // folder, not in it.
    Schrijf(p_ / "Helmrod bestanden" / "noreportinfo.html", "<p>Geen informatie</p>");
    mappen_.standaard = s_.string();
    mappen_.gebruiker = e_.string();
  }
  // The hooks hold this fixture or a pointer to vragen_. Left in place they would be called by a
  // later test after the members are gone.
  ~FrmRapportenTest() override {
    TFrmRapporten::ToetsenNu = nullptr;
    SetDocumentOpener(nullptr);
    SetUserInterface(nullptr);
    Configuratie = bewaard_;
  }

  // Mappen reads mappen_ each time it is called, so a test can change the folders under an
  // existing window and see the effect at the next show.
  std::unique_ptr<TFrmRapporten> Venster() {
    auto f = std::make_unique<TFrmRapporten>(nullptr);
    f->Mappen = [this] { return mappen_; };
    f->RunRapport = [this](const std::string& s, bool ctrl, bool shift, bool alt) {
      EXPECT_FALSE(alt);
      // The privacy switch is read inside the call, which is the one moment at which the temporary
      // flip can be seen from outside.
      runs_.push_back({s, ctrl, shift, Configuratie.Voorkeur.PrivacyfilterAan});
      // The run is recorded before the throw, so a test can still look at a failed run through
      // runs_.back().
      if (gooi_) throw std::runtime_error("kapot");
    };
    return f;
  }

  static std::string Boom(const TFrmRapporten& f) {
    return Tekst(f.TreeViewRapporten->invisibleRootItem(), true);
  }

  // The node under the root by its captions.
  static QTreeWidgetItem* Node(TFrmRapporten& f, std::initializer_list<const char*> pad) {
    // Goes down one level for each caption, starting at the invisible root. Of two children with
    // the same caption the last one is taken. An unknown caption fails the test with its name and
    // gives null.
    QTreeWidgetItem* node = f.TreeViewRapporten->invisibleRootItem();
    for (const char* deel : pad) {
      QTreeWidgetItem* gevonden = nullptr;
      for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == QString::fromLatin1(deel)) gevonden = node->child(i);
      }
      if (gevonden == nullptr) {
        ADD_FAILURE() << "geen knoop " << deel;
        return nullptr;
      }
      node = gevonden;
    }
    return node;
  }

  // Making a node current is what brings its page, help context and buttons up to date, and the
  // tests read those directly after this call.
  static void Kies(TFrmRapporten& f, std::initializer_list<const char*> pad) {
    f.TreeViewRapporten->setCurrentItem(Node(f, pad));
  }

  // mkpath also succeeds for a folder that exists, so the tests can share the folder in any order.
  static QString SchermMap() {
    const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(QDir().mkpath(map));
    return map;
  }

  CONFIGURATIE_REC bewaard_;
  // The paths below are built from dir_ in their initialisers, so dir_ has to stay declared before
  // them.
  fixtures::TempDir dir_;
  fs::path p_ = dir_.Path() / "prog";
  fs::path s_ = p_ / "Helmrod sjablonen";
  fs::path e_ = dir_.Path() / "eigen";
  RapportMappen mappen_;
  NepVraagHandler vragen_;
  std::vector<std::string> geopend_;
  std::vector<Gestart> runs_;
  Qt::KeyboardModifiers toetsen_ = Qt::NoModifier;
  bool gooi_ = false;
};

// The expected texts fix the order too: within a folder the subfolders come first, then the
// templates by name. "Snel" exists in both folders but shows once, under the standard root, and
// the own folder's "Helmrod rapporten" gives no node under "Overige rapporten".
TEST_F(FrmRapportenTest, TheTreeShowsWhatEachRootTakesInItsOrder) {
  auto f = Venster();
  f->show();
  // No "Informatie" without "Informatie.hlnk"; a template directly in the
  // program's folder only when its name says it is a text report; empty
  // folders, "-" names, hidden names and the libraries never.
  EXPECT_EQ(Boom(*f),
            "Standaard tekstrapporten{Helmrod rapporten{Sub{b} Kwartierstaat Snel:4} "
            "ZUV rapporten{Gezinsblad (ZUV)} Helmrod rapporten extra} "
            "Standaard grafische rapporten{Extra{Waaier} Kwartierstaat (Grafisch)} "
            "Overige rapporten{abc{een} A&B leeg naar buiten:4 via link:3}");
  // The tree is read again at every show.
  Schrijf(s_ / "Informatie.hlnk", "Informatie.html\r\n");
  // Without its folder the graphic root disappears altogether instead of staying as an empty root.
  fs::remove_all(s_ / "Grafische rapporten");
  // Showing a window that is already visible does nothing in Qt, so it is hidden first to get a
  // new reading of the folders.
  f->hide();
  f->show();
  EXPECT_EQ(Boom(*f),
            "Standaard tekstrapporten{Helmrod rapporten{Sub{b} Kwartierstaat Snel:4} "
            "ZUV rapporten{Gezinsblad (ZUV)} Helmrod rapporten extra} "
            "Overige rapporten{abc{een} A&B leeg naar buiten:4 via link:3} Informatie");

  // The own folder equal to the program's: only what the standard roots do
  // not show, never "lib User" or "Informatie.hlnk".
  Schrijf(s_ / "lib User" / "z.hsj");
  // The added slash makes the two paths differ as text while they name the same folder, so the
  // window may not rely on a plain comparison.
  mappen_.gebruiker = s_.string() + "/";
  f->hide();
  f->show();
  // Here the images are compared, since wortel is not set: "direct" without ":n" has the same
  // image as its root.
  EXPECT_EQ(Tekst(Node(*f, {"Overige rapporten"})), "Overig{niet} direct");

  // Folders that cannot be read give no nodes.
  mappen_ = {dir_.File("weg"), dir_.File("ook weg")};
  f->hide();
  f->show();
  EXPECT_EQ(Boom(*f), "");
  // With no node chosen there is nothing to start.
  EXPECT_FALSE(f->ButRapport->isEnabled());
}

// In another language the roots are translated, but "Informatie" keeps its
// Dutch name, and its page is still found.
TEST_F(FrmRapportenTest, TheInformationRootKeepsItsDutchNameInEveryLanguage) {
  Schrijf(s_ / "Informatie.hlnk", "Informatie.html\r\n");
  struct Engels {
    // The translation is loaded before the window is made. The object is also declared before the
    // window, so the window is gone by the time the destructor clears the translation for the
    // tests that follow.
    Engels() {
      EXPECT_TRUE(Vertaler.Load(
          HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/english.atr", ""));
    }
    ~Engels() { Vertaler.Clear(); }
  } engels;
  auto f = Venster();
  f->show();
  std::vector<std::string> wortels;
  // The roots are compared as one list, so both their names and their order count, and a root too
  // many fails as well.
  for (int i = 0; i < f->TreeViewRapporten->topLevelItemCount(); ++i) {
    wortels.push_back(QStringToCp1252(f->TreeViewRapporten->topLevelItem(i)->text(0)));
  }
  EXPECT_EQ(wortels, (std::vector<std::string>{"Standard text reports", "Standard graphic reports",
                                               "Other reports", "Informatie"}));
  // The page is the target named in "Informatie.hlnk", looked up in the program's folder.
  Kies(*f, {"Informatie"});
  EXPECT_EQ(f->InfoAdres(), s_.string() + "/Informatie.html");
}

// Each row of the table chooses one node and compares what the window derives from it: its path,
// page and help context, and whether it can be started.
TEST_F(FrmRapportenTest, EachNodeHasItsPathTemplatePageAndHelp) {
  auto f = Venster();
  f->show();
  const std::string s = s_.string() + "/";
  const std::string e = e_.string() + "/";
  const std::string geen = p_.string() + "/Helmrod bestanden/noreportinfo.html";
  struct Geval {
    // This is a view on captions that live as long as the table does. A row copied out of the
    // table must not outlive it.
    std::initializer_list<const char*> node;
    std::string pad;
    std::string pagina;
    int help;
    bool aan;
  };
  // A path leaves out the root's caption, so "Waaier" under the graphic root gives "Extra/Waaier".
  // The page is an ".html" with the node's name beside the template, or inside the folder for a
  // folder. Without one the fall-back page is used, with "?info=helmrod" for the standard roots
  // and "?info=eigen" for the own one.
  const Geval gevallen[] = {
      {{"Standaard tekstrapporten"},
       "Standaard tekstrapporten",
       s + "Standaard rapporten.html",
       30011000,
       false},
      {{"Standaard tekstrapporten", "Helmrod rapporten"},
       "Helmrod rapporten",
       s + "Helmrod rapporten/Helmrod rapporten.html",
       30011000,
       false},
      {{"Standaard tekstrapporten", "ZUV rapporten"},
       "ZUV rapporten",
       geen + "?info=helmrod",
       30011000,
       false},
      {{"Standaard tekstrapporten", "Helmrod rapporten", "Kwartierstaat"},
       "Helmrod rapporten/Kwartierstaat",
       s + "Helmrod rapporten/Kwartierstaat.html",
       30011000,
       true},
      {{"Standaard tekstrapporten", "Helmrod rapporten", "Sub", "b"},
       "Helmrod rapporten/Sub/b",
       geen + "?info=helmrod",
       30011000,
       true},
      // A link under a standard root: its target in the own folder.
      {{"Standaard tekstrapporten", "Helmrod rapporten", "Snel"},
       "Helmrod rapporten/Snel",
       e + "abc/een.html",
       30013000,
       true},
      {{"Standaard grafische rapporten"},
       "Standaard grafische rapporten",
       geen + "?info=helmrod",
       30012000,
       false},
      {{"Standaard grafische rapporten", "Extra", "Waaier"},
       "Extra/Waaier",
       geen + "?info=helmrod",
       30012000,
       true},
      {{"Overige rapporten"}, "Overige rapporten", geen + "?info=eigen", 30013000, false},
      {{"Overige rapporten", "abc", "een"}, "abc/een", e + "abc/een.html", 30013000, true},
      // A "&" is part of the name: the template is found.
      {{"Overige rapporten", "A&B"}, "A&B", geen + "?info=eigen", 30013000, true},
      {{"Overige rapporten", "leeg"}, "leeg", geen + "?info=eigen", 30013000, false},
      // A link out of the folders can be started, to say why it does not run.
      {{"Overige rapporten", "naar buiten"}, "naar buiten", geen + "?info=eigen", 30013000, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.pad);
    Kies(*f, g.node);
    QTreeWidgetItem* node = f->TreeViewRapporten->currentItem();
    // A caption that is not found has no current node. The test stops here, because GetNodePad
    // would be given a null.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(f->GetNodePad(node), g.pad);
    EXPECT_EQ(f->InfoAdres(), g.pagina);
    EXPECT_EQ(HelpContextOf(f->TreeViewRapporten), g.help);
    EXPECT_EQ(f->ButRapport->isEnabled(), g.aan);
    EXPECT_EQ(f->ChkPrivacyFilter->isEnabled(), g.aan);
  }
  // The 4 is the image that the tree gives to a ".hlnk". The result is the target of the link, not
  // the link file itself.
  EXPECT_EQ(f->GetRapportBestand("Helmrod rapporten/Snel", 4), e + "abc/een.hsj");
  EXPECT_EQ(HelpContextOf(f->Browser), 30014000);
  EXPECT_EQ(HelpContextOf(f.get()), 30000000);
  // Without the fall-back page: a blank one.
  fs::remove(p_ / "Helmrod bestanden" / "noreportinfo.html");
  // The page is looked for again when a node is chosen, so the removal is noticed without a new
  // show.
  Kies(*f, {"Standaard tekstrapporten", "ZUV rapporten"});
  EXPECT_EQ(f->InfoAdres(), "about:blank");
}

// A checked box inverts PrivacyfilterAan during one run: 1 becomes 0 inside the call and is 1
// again afterwards, and the box is cleared so that the next run uses the normal setting.
TEST_F(FrmRapportenTest, StartsFlipThePrivacySwitchForOneRunOnly) {
  auto f = Venster();
  f->show();
  EXPECT_EQ(f->ChkPrivacyFilter->text().toStdString(), "Privacyfilter tijdelijk uitzetten");
  const std::string kwartier = s_.string() + "/Helmrod rapporten/Kwartierstaat.hsj";
  Kies(*f, {"Standaard tekstrapporten", "Helmrod rapporten", "Kwartierstaat"});
  f->ChkPrivacyFilter->setChecked(true);
  f->ButRapport->click();
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].sjabloon, kwartier);
  EXPECT_EQ(runs_[0].filter, 0);
  EXPECT_EQ(Configuratie.Voorkeur.PrivacyfilterAan, 1);
  EXPECT_FALSE(f->ChkPrivacyFilter->isChecked());
  // Unchecked, the switch stays; a double click starts as well, Shift is
  // passed on.
  toetsen_ = Qt::ShiftModifier;
  f->TreeViewRapportenDblClick();
  ASSERT_EQ(runs_.size(), 2u);
  EXPECT_EQ(runs_[1].filter, 1);
  EXPECT_TRUE(runs_[1].shift);
  EXPECT_FALSE(runs_[1].ctrl);
  toetsen_ = Qt::NoModifier;
  // A run that fails sets the switch back and clears the box all the same.
  gooi_ = true;
  f->ChkPrivacyFilter->setChecked(true);
  // The exception from the hook must end inside this call. If it came through, the checks below
  // would not be reached.
  f->ButRapportClick();
  EXPECT_EQ(runs_.back().filter, 0);
  EXPECT_EQ(Configuratie.Voorkeur.PrivacyfilterAan, 1);
  EXPECT_FALSE(f->ChkPrivacyFilter->isChecked());
  gooi_ = false;

  // A link out of the template folders: refused, naming its target.
  Kies(*f, {"Overige rapporten", "naar buiten"});
  // The count is kept because a refused start must add no run. The message is then the sole sign
  // that something was tried.
  const size_t voor = runs_.size();
  f->ButRapportClick();
  EXPECT_EQ(runs_.size(), voor);
  ASSERT_FALSE(vragen_.gevraagd.empty());
  EXPECT_NE(vragen_.gevraagd.back().tekst.find("buiten.hsj"), std::string::npos);
  // A folder starts nothing.
  Kies(*f, {"Overige rapporten", "abc"});
  // The button is disabled for a folder, so a click would prove nothing. Calling the handler
  // directly tests that it checks the node itself.
  f->ButRapportClick();
  EXPECT_EQ(runs_.size(), voor);

  // With the filter off the box offers the opposite. The caption is not tied to the setting, so it
  // is renewed by an explicit call.
  Configuratie.Voorkeur.PrivacyfilterAan = 0;
  f->SetPrivacyFilterCaption();
  EXPECT_EQ(f->ChkPrivacyFilter->text().toStdString(), "Privacyfilter tijdelijk aanzetten");
}

TEST_F(FrmRapportenTest, ReportLinksRunOnlyTemplatesOfTheTemplateFolders) {
  auto f = Venster();
  f->show();
  Kies(*f, {"Standaard tekstrapporten"});
  const std::string kwartier = s_.string() + "/Helmrod rapporten/Kwartierstaat.hsj";
  // An absolute path with "%20" for its spaces, the privacy box checked.
  f->ChkPrivacyFilter->setEnabled(true);
  // The chosen root is not a template, which leaves the box disabled, so it was enabled by hand
  // above. Report links use the same one-shot switch as the button.
  f->ChkPrivacyFilter->setChecked(true);
  // True means that the window has dealt with the link itself. A refused report link gives true as
  // well, as the loop further down shows.
  EXPECT_TRUE(f->BrowserBeforeNavigate2("[REPORT]" + s_.string() +
                                        "/Helmrod%20rapporten/Kwartierstaat.hsj"));
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].sjabloon, kwartier);
  EXPECT_EQ(runs_[0].filter, 0);
  EXPECT_EQ(Configuratie.Voorkeur.PrivacyfilterAan, 1);
  EXPECT_FALSE(f->ChkPrivacyFilter->isChecked());
  // Relative to the page shown, with Ctrl and Shift: the main window opens
  // the template as a text.
  toetsen_ = Qt::ControlModifier | Qt::ShiftModifier;
  // The page shown belongs to the root and lies in the program's template folder, so the relative
  // address leads to the same template as the absolute one above.
  f->Browser->OnLinkClick("[REPORT]Helmrod%20rapporten/Kwartierstaat.hsj");
  toetsen_ = Qt::NoModifier;
  ASSERT_EQ(runs_.size(), 2u);
  EXPECT_EQ(runs_[1].sjabloon, kwartier);
  EXPECT_TRUE(runs_[1].ctrl && runs_[1].shift);
  // Outside the template folders, or not a template: refused by name.
  for (const std::string& adres :
       {"[REPORT]" + dir_.File("buiten.hsj"), std::string("[REPORT]/bin/sh"),
        "[REPORT]" + e_.string() + "/naar%20buiten.hlnk"}) {
    SCOPED_TRACE(adres);
    // Taken anew in each round, so that each address must give exactly one message of its own.
    const size_t vragen = vragen_.gevraagd.size();
    EXPECT_TRUE(f->BrowserBeforeNavigate2(adres));
    EXPECT_EQ(runs_.size(), 2u);
    ASSERT_EQ(vragen_.gevraagd.size(), vragen + 1);
    EXPECT_EQ(vragen_.gevraagd.back().soort, VraagSoort::Fout);
  }
  // The last address holds "buiten.hlnk" and not "buiten.hsj", so the message can have this name
  // only from following the link to its target.
  EXPECT_NE(vragen_.gevraagd.back().tekst.find("buiten.hsj"), std::string::npos);

  // Other links as in the preview: pages of the folder here, web addresses
  // in the user's browser.
  Kies(*f, {"Standaard tekstrapporten", "Helmrod rapporten", "Kwartierstaat"});
  // Relative to the page of "Kwartierstaat", which lies in the same folder as this page.
  f->BrowserBeforeNavigate2("Helmrod%20rapporten.html");
  EXPECT_EQ(f->InfoAdres(), s_.string() + "/Helmrod rapporten/Helmrod rapporten.html");
  f->BrowserBeforeNavigate2("https://voorbeeld.nl/");
  EXPECT_EQ(geopend_, std::vector<std::string>{"https://voorbeeld.nl/"});
  EXPECT_EQ(runs_.size(), 2u);
}

// The first window stores its placement in Configuratie and the second one, made afterwards, opens
// with it.
TEST_F(FrmRapportenTest, PlacementIsKeptAndScreenshots) {
  {
    auto f = Venster();
    f->show();
    EXPECT_EQ(f->size(), QSize(500, 400));
    EXPECT_EQ(f->Splitter->sizes().front(), 200);
    f->resize(640, 480);
    f->Splitter->setSizes({260, 380});
    f->hide();
  }
  // From index 2 on the array holds the width, the height and the width of the tree's part of the
  // splitter.
  const int32_t* p = Configuratie.Voorkeur.RapportenVenster;
  EXPECT_EQ(p[2], 640);
  EXPECT_EQ(p[3], 480);
  EXPECT_EQ(p[4], 260);
  auto f = Venster();
  f->show();
  EXPECT_EQ(f->size(), QSize(640, 480));
  Kies(*f, {"Standaard tekstrapporten", "Helmrod rapporten", "Kwartierstaat"});
  f->ChkPrivacyFilter->setChecked(true);
  QApplication::processEvents();
  // The chosen node keeps the active colours without the focus.
  const QPalette kleuren = f->TreeViewRapporten->palette();
  EXPECT_EQ(kleuren.color(QPalette::Inactive, QPalette::Highlight),
            kleuren.color(QPalette::Active, QPalette::Highlight));
  EXPECT_TRUE(f->grab().save(SchermMap() + "/rapporten_overzicht.png"));
  f->hide();
  // The window was made at the normal size and is hidden during the change, so this also covers an
  // existing window that is shown again at a larger font.
  Lettergrootte groot(1.5);
  f->show();
  Kies(*f, {"Overige rapporten", "abc", "een"});
  QApplication::processEvents();
  // The controls below the tree keep their text at a larger font.
  EXPECT_GE(f->ButRapport->width(), f->ButRapport->sizeHint().width());
  EXPECT_TRUE(f->grab().save(SchermMap() + "/rapporten_overzicht_150.png"));
}

// ---- as a new user finds the reports ----

// The pages and templates that ship with the program.
std::string Sjablonen() { return platform::ProgramDataFolder() + "/Helmrod sjablonen"; }

// Reads each ".html" under the shipped template folder and follows its links on disk. A report
// link must lead to a template that exists, and a local link to a file that exists.
TEST(RapportenPaginas, TheInformationPagesLinkOnlyToWhatShips) {
  const RapportMappen mappen{Sjablonen(), ""};
  // The capture is the text between the quotes. Links in single quotes, or with HREF in capitals,
  // are not matched and so not checked.
  const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
  std::map<std::string, int> rapportLinks;
  for (const auto& e : fs::recursive_directory_iterator(Sjablonen())) {
    if (e.path().extension() != ".html") continue;
    const std::string pagina = e.path().string();
    SCOPED_TRACE(pagina);
    const std::string map = e.path().parent_path().string();
    bool ok = false;
    const QString html = LeesHtmlBestand(QString::fromStdString(pagina), &ok);
    ASSERT_TRUE(ok);
    for (const auto& treffer : link.globalMatch(html)) {
      const std::string href = QStringToCp1252(treffer.captured(1));
      // The page's own folder goes along as the base for links that are relative to the page.
      const RapportLinkDoel doel = BeoordeelRapportLink(mappen, href, map);
      if (doel.rapportLink) {
        EXPECT_TRUE(platform::FileExists(doel.sjabloon)) << href << doel.weigering;
        ++rapportLinks[fs::relative(e.path(), Sjablonen()).string()];
        continue;
      }
      // An address with a scheme, an empty one and a jump within the page name no file to look
      // for. A report link also has a colon, which is why it is handled before this line.
      if (href.find(':') != std::string::npos || href.empty() || href[0] == '#') continue;
      // Cuts off the jump target: "map/a.html#deel" becomes "map/a.html". Without a "#" find gives
      // npos and the whole text stays.
      std::string pad = href.substr(0, href.find('#'));
      size_t i = 0;
      while ((i = pad.find("%20")) != std::string::npos) pad.replace(i, 3, " ");
      EXPECT_TRUE(platform::FileExists(map + "/" + platform::ProgramTextToPath(pad))) << href;
    }
  }
  // The two root pages start the reports they name.
  EXPECT_GE(rapportLinks["Standaard rapporten.html"], 10);
  // A page that was not found or has no report links reads as 0 here and fails.
  EXPECT_GE(rapportLinks["Grafische rapporten.html"], 9);
  // The overview's "Informatie" root needs both files.
  EXPECT_TRUE(platform::FileExists(Sjablonen() + "/Informatie.hlnk"));
  EXPECT_TRUE(
      platform::FileExists(platform::ProgramDataFolder() + "/Helmrod bestanden/noreportinfo.html"));
}

// Runs the main window on the shipped templates with default preferences, so the whole way from a
// menu action to a page in the preview is tested without a replaced RunRapport.
class NieuweGebruikerTest : public fixtures::FamilieVensterTest {
 protected:
  NieuweGebruikerTest() : bewaard_(Configuratie) {
    // The preferences of a fresh install, its folders in a scratch folder.
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v = VOORKEUR_REC{};
    ConfiguratieOmgeving omgeving;
    omgeving.documenten_map = map_.File("documenten");
    omgeving.programma_titel = "Helmrod";
    omgeving.programma_map = platform::ProgramDataFolder() + "/";
    omgeving.huidige_map = map_.Path().string();
    omgeving.temp_map = map_.Path().string();
    // The defaults are derived from omgeving, so it must be filled first. The two folders below
    // are set after this call, or it would overwrite them.
    ZetStandaardWaarden(v, omgeving);
    ZetVeldPad(v.RapportMap, map_.File("uit"));
    ZetVeldPad(v.SjablonenMap, map_.File("eigen"));
    // No privacy question in between.
    v.PrivacyfilterAan = 0;
  }
  ~NieuweGebruikerTest() override {
    // The previews stay open after their runs and are removed here, before the preferences are put
    // back.
    for (TFrmPreview* p : Voorbeelden()) delete p;
    Configuratie = bewaard_;
  }

  // Hidden previews are counted too, so the number does not drop when one is closed without being
  // deleted.
  static std::vector<TFrmPreview*> Voorbeelden() {
    std::vector<TFrmPreview*> lijst;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* p = qobject_cast<TFrmPreview*>(w)) lijst.push_back(p);
    }
    return lijst;
  }

  // Runs what start does, and returns the text of the page that the new
  // preview shows; a run that stops at "OK" is closed, and fails the test.
  std::string Rapport(const std::function<void()>& start, const QString& schermnaam) {
    // start returns when the report is over. Meanwhile the timer looks every 20 ms for a visible
    // dialog that waits at "OK", keeps its log for the message and closes it, because otherwise
    // start would wait for a click that does not come.
    const size_t voor = Voorbeelden().size();
    QTimer sluiter;
    bool gesloten = false;
    std::string log;
    QObject::connect(&sluiter, &QTimer::timeout, [&gesloten, &log] {
      for (QWidget* venster : QApplication::topLevelWidgets()) {
        auto* rapport = qobject_cast<TRapport*>(venster);
        if (rapport != nullptr && rapport->isVisible() && rapport->Afbreken->text() == "OK") {
          gesloten = true;
          log = rapport->Log->toPlainText().toStdString();
          rapport->close();
        }
      }
    });
    sluiter.start(20);
    start();
    sluiter.stop();
    EXPECT_FALSE(gesloten) << "het rapport stopte met een fout:\n" << log;
    const std::vector<TFrmPreview*> nu = Voorbeelden();
    // Exactly one preview more is required, so a run that opens two fails just like one that opens
    // none.
    if (nu.size() != voor + 1) {
      ADD_FAILURE() << "geen nieuw voorbeeldvenster";
      return {};
    }
    TFrmPreview* preview = nu.back();
    // Qt promises no order for its top-level windows, so the new preview is the one not in
    // gezien_. The comparison is by address, which works as long as the earlier previews are not
    // deleted between runs.
    for (TFrmPreview* p : nu) {
      if (std::find(gezien_.begin(), gezien_.end(), p) == gezien_.end()) preview = p;
    }
    gezien_.push_back(preview);
    preview->resize(900, 700);
    QApplication::processEvents();
    EXPECT_TRUE(preview->grab().save(Map() + "/" + schermnaam));
    std::string tekst;
    platform::ReadWholeFile(preview->HuidigePagina(), tekst);
    return tekst;
  }

  CONFIGURATIE_REC bewaard_;
  fixtures::TempDir map_;
  std::vector<TFrmPreview*> gezien_;
};

TEST_F(NieuweGebruikerTest, FindsAReportInTheOverviewAndOnTheButtons) {
  QtDispatcher dispatcher;
  OpenVenster();
  // Set before the overview opens, so that it reads the shipped templates.
  W().ProgrammaMap = platform::ProgramDataFolder();
  W().Actie(QStringLiteral("ActVensterRapporten"))->trigger();
  ASSERT_NE(FrmRapporten, nullptr);
  TFrmRapporten& f = *FrmRapporten;
  EXPECT_TRUE(f.isVisible());
  QTreeWidget* boom = f.TreeViewRapporten;
  ASSERT_GE(boom->topLevelItemCount(), 3);
  // The roots as they come, "Informatie" last.
  EXPECT_EQ(boom->topLevelItem(0)->text(0).toStdString(), "Standaard tekstrapporten");
  EXPECT_EQ(boom->topLevelItem(1)->text(0).toStdString(), "Standaard grafische rapporten");
  EXPECT_EQ(boom->topLevelItem(boom->topLevelItemCount() - 1)->text(0).toStdString(), "Informatie");

  // Makes every node on the way current, like a user who goes down the tree. When a caption is
  // missing it returns false, and the last node found stays chosen.
  const auto kies = [&](std::initializer_list<const char*> pad) {
    QTreeWidgetItem* node = boom->invisibleRootItem();
    for (const char* deel : pad) {
      QTreeWidgetItem* volgende = nullptr;
      for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == QString::fromLatin1(deel)) volgende = node->child(i);
      }
      if (volgende == nullptr) return false;
      node = volgende;
      boom->setCurrentItem(node);
    }
    return true;
  };
  ASSERT_TRUE(kies({"Standaard tekstrapporten"}));
  EXPECT_EQ(f.InfoAdres(), Sjablonen() + "/Standaard rapporten.html");
  ASSERT_TRUE(kies({"Standaard tekstrapporten", "Helmrod rapporten"}));
  EXPECT_EQ(f.InfoAdres(), Sjablonen() + "/Helmrod rapporten/Helmrod rapporten.html");
  ASSERT_TRUE(kies({"Standaard tekstrapporten", "Helmrod rapporten", "Kwartierstaat"}));
  EXPECT_EQ(f.InfoAdres(), Sjablonen() + "/Helmrod rapporten/Kwartierstaat.html");
  ASSERT_TRUE(f.ButRapport->isEnabled());
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(Map() + "/rapporten_nieuwe_gebruiker.png"));

  // The name in the page shows that the report was filled with the data of the family file and not
  // just opened.
  const std::string kwartier = Rapport([&] { f.ButRapport->click(); }, "rapport_kwartierstaat.png");
  EXPECT_NE(kwartier.find("Pieter"), std::string::npos);
  // The same from the main window's buttons.
  EXPECT_NE(
      Rapport([&] { W().ButPrnKwartier->click(); }, "rapport_voorgeslacht_knop.png").find("Pieter"),
      std::string::npos);
  EXPECT_NE(
      Rapport([&] { W().ButPrnPersoon->click(); }, "rapport_persoonskaart.png").find("Pieter"),
      std::string::npos);
  EXPECT_NE(Rapport([&] { W().ButPrnGGenealogie->click(); }, "rapport_nageslacht_grafisch.png")
                .find("Pieter"),
            std::string::npos);
  // Every other kind once, for its first page, from the overview.
  struct Soort {
    std::initializer_list<const char*> pad;
    const char* scherm;
  };
  const Soort soorten[] = {
      {{"Standaard tekstrapporten", "Helmrod rapporten", "Parenteel"}, "rapport_parenteel.png"},
      {{"Standaard tekstrapporten", "ZUV rapporten", "Gezinsblad (ZUV)"},
       "rapport_gezinsblad_zuv.png"},
      {{"Standaard grafische rapporten", "Kwartierstaat (Grafisch)"},
       "rapport_kwartierstaat_grafisch.png"},
  };
  for (const Soort& soort : soorten) {
    SCOPED_TRACE(soort.scherm);
    ASSERT_TRUE(kies(soort.pad));
    // An empty text means that no new preview came, which Rapport has then already reported as a
    // failure.
    EXPECT_FALSE(Rapport([&] { f.ButRapport->click(); }, soort.scherm).empty());
  }
}

}  // namespace
