/*
 * Builds the settings dialog from tables of pages, boxes, text fields, colours and dependencies,
 * and moves its values between the controls and a VOORKEUR_REC. Bewerk is the round trip:
 * LoadInstellingen fills the controls and remembers the block, exec() shows the dialog, accept()
 * checks the fields and tries the save on a copy, and SaveInstellingen then writes the caller's
 * block. Controls are found by name through maps that BouwPaginas fills, so the names in the
 * tables tie the handlers, the dependencies and the stored state together. Colours are the
 * exception: they live in kleuren_, and the buttons merely show them. The dialog translates itself
 * on show and undoes that on hide, and function members such as KiesKleur, KiesMap and OpenAdres
 * replace the built-in choosers when they are set.
 */
#include "mainwin/forms/voorkeuren.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/globals.h"
#include "app/registry.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "online/online_instellingen.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/stored_path.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/open_document.h"
#include "ui/pad_veld.h"
#include "ui/select_folder.h"
#include "ui/symbool_beelden.h"
#include "ui/tekst_veld.h"

TVoorkeuren* Voorkeuren = nullptr;

namespace {

// Table captions are Windows-1252 bytes and come through here; object names go through fromLatin1
// instead.
QString Q(const char* tekst) { return Cp1252ToQString(tekst); }

// A settings colour (0x00BBGGRR, or a system colour) as Qt shows it.
QColor AlsKleur(uint32_t kleur) {
  // A high byte that isn't zero marks a system colour. Which one it is doesn't matter here:
  // 0x80000011 and 0x80000005 both show as the palette's window text colour.
  if ((kleur & 0xFF000000u) != 0) return QApplication::palette().color(QPalette::WindowText);
  // Red sits in the lowest byte: 0x0000CCFF gives red 255, green 204, blue 0.
  return QColor(kleur & 0xFF, (kleur >> 8) & 0xFF, (kleur >> 16) & 0xFF);
}

// The reverse of AlsKleur for plain colours. The high byte stays zero, so a picked colour can't be
// mistaken for a system colour: red 255, green 204, blue 0 gives 0x0000CCFF.
uint32_t VanKleur(const QColor& k) {
  return static_cast<uint32_t>(k.red()) | (static_cast<uint32_t>(k.green()) << 8) |
         (static_cast<uint32_t>(k.blue()) << 16);
}

// Folder and template rows are treated apart from plain text: they get a browse button, no length
// limit while typing, and a stored path form in Staat and accept.
bool IsMap(const VoorkeurTekst& t) { return t.regel == TekstRegel::Map; }
bool IsSjabloon(const VoorkeurTekst& t) { return t.regel == TekstRegel::Sjabloon; }

// Which row of "Symbolen" a box is, and which column.
int SymboolRij(const std::string& naam) {
  // The order here must match the row headings that BouwPaginas lays out, where the fourth row
  // carries the longer caption "Privacy en Uitzoeken".
  const char* rijen[] = {"Notitie", "Bestand", "Feiten", "Todo"};
  for (int i = 0; i < 4; ++i) {
    // The prefix "ChkAanduiding" is 13 letters long, so the row word must start exactly at
    // position 13: "ChkAanduidingFeitenTab" gives 2. For a shorter name find returns npos, which
    // doesn't match either.
    if (naam.find(rijen[i], 13) == 13) return i;
  }
  // The caller adds 1 for the heading row, so a box needs one of the four words in its name to get
  // a row of its own.
  return -1;
}
// The ending of the name picks the column; a name with neither ending belongs to the third column,
// "Persoon".
int SymboolKolom(const std::string& naam) {
  if (naam.ends_with("Tab")) return 0;
  if (naam.ends_with("Lijst")) return 1;
  return 2;
}

}  // namespace

namespace {

// The help context of each page, by page index.
constexpr int kPaginaHelp[kAantalPaginas] = {11610100, 11610200, 11610300, 11610400, 11610500,
                                             11610600, 11610800, 11610900, 11611100, 11611200,
                                             11611300, 11611400, 11611500, 11611600};

// The grid that the text rows of a group share, so that their edits line up:
// the group's last layout when it is one, else a new one.
QGridLayout* TekstRooster(QVBoxLayout* vak) {
  // An item that holds a widget has no layout, and the cast of null stays null. So a box or button
  // added after a grid closes that grid, and the next text row starts a new one below it.
  QGridLayout* rooster = nullptr;
  if (vak->count() > 0)
    rooster = qobject_cast<QGridLayout*>(vak->itemAt(vak->count() - 1)->layout());
  if (rooster == nullptr) {
    rooster = new QGridLayout;
    // Column 0 is for a picture, 1 for the label, 2 for the edit and 3 for the browse button; the
    // edit takes the spare width.
    rooster->setColumnStretch(2, 1);
    vak->addLayout(rooster);
  }
  return rooster;
}

}  // namespace

// Builds the frame first, then the pages, then the tree and the help contexts that refer to those
// pages. No settings are read here; LoadInstellingen brings them in.
TVoorkeuren::TVoorkeuren(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Voorkeuren"));
  setWindowTitle(QStringLiteral("Instellingen"));
  auto* hoofd = new QVBoxLayout(this);
  auto* midden = new QHBoxLayout;
  hoofd->addLayout(midden, 1);
  TreeViewMenu = new QTreeWidget(this);
  TreeViewMenu->setObjectName(QStringLiteral("TreeViewMenu"));
  TreeViewMenu->setHeaderHidden(true);
  TreeViewMenu->setMinimumWidth(150);
  TreeViewMenu->setMaximumWidth(220);
  midden->addWidget(TreeViewMenu);
  PageMain = new QStackedWidget(this);
  PageMain->setObjectName(QStringLiteral("PageMain"));
  midden->addWidget(PageMain, 1);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  ButOK = new QPushButton(QStringLiteral("OK"), this);
  ButOK->setObjectName(QStringLiteral("ButOK"));
  ButOK->setDefault(true);
  ButCancel = new QPushButton(QStringLiteral("Annuleer"), this);
  ButCancel->setObjectName(QStringLiteral("ButCancel"));
  knoppen->addWidget(ButOK);
  knoppen->addWidget(ButCancel);
  hoofd->addLayout(knoppen);
  connect(ButOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(ButCancel, &QPushButton::clicked, this, [this] { reject(); });

  // Must come before the loops below: the help contexts are set on the widgets in paginas_, and
  // the tree handler switches the stack filled here.
  BouwPaginas();

  // Tree nodes by page index. A parent has to stand before its children in VoorkeurPaginas(),
  // since at() throws for a parent that has no node yet.
  std::map<int, QTreeWidgetItem*> knopen;
  for (const VoorkeurPagina& p : VoorkeurPaginas()) {
    QTreeWidgetItem* item =
        p.ouder < 0 ? new QTreeWidgetItem(TreeViewMenu) : new QTreeWidgetItem(knopen.at(p.ouder));
    item->setText(0, Q(p.knoop));
    // The page index on the node is what links the tree to the stack: the handler below reads it
    // to switch pages, and ZetPagina searches for it.
    item->setData(0, Qt::UserRole, p.index);
    knopen[p.index] = item;
  }
  TreeViewMenu->expandAll();
  connect(TreeViewMenu, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (item != nullptr) PageMain->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
          });
  // The tree takes the help context of the page it shows.
  connect(PageMain, &QStackedWidget::currentChanged, this, [this](int index) {
    // The stack reports -1 when it has no current page, which would read outside kPaginaHelp.
    if (index >= 0 && index < kAantalPaginas) {
      SetHelpContext(TreeViewMenu, kPaginaHelp[index]);
    }
  });
  SetHelpContext(this, 11610000);
  // The stack has shown page 0 since its first addWidget, before the handler above was connected,
  // so the tree's first context is set by hand.
  SetHelpContext(TreeViewMenu, kPaginaHelp[0]);
  for (int i = 0; i < kAantalPaginas; ++i) {
    // paginas_ holds the inner widget. A scroll area puts that inside its viewport, so the scroll
    // area itself is two parents up.
    SetHelpContext(paginas_[i]->parentWidget()->parentWidget(), kPaginaHelp[i]);
  }
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  // F1 works from whichever control in the dialog has the focus, but not from other windows.
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f1, &QShortcut::activated, this, [this] { HelmrodHelp::F1(this); });
  ZetPagina(kPaginaAlgemeen);
  // Room for two columns of groups at any font size.
  const QFontMetrics m = fontMetrics();
  resize(m.averageCharWidth() * 140, m.lineSpacing() * 38);
}

// Returns the group box with this caption on this page and makes it at the first request. The
// order of first requests therefore decides the layout, and the same caption on two pages gives
// two separate groups.
QWidget* TVoorkeuren::Groep(int pagina, const char* kop) {
  const auto sleutel = std::make_pair(pagina, std::string(kop));
  const auto it = groepen_.find(sleutel);
  if (it != groepen_.end()) return it->second;
  QWidget* pag = paginas_[pagina];
  auto* rooster = static_cast<QGridLayout*>(pag->layout());
  auto* groep = new QGroupBox(Q(kop), pag);
  auto* lagen = new QVBoxLayout(groep);
  lagen->setSpacing(4);
  // Pages of long texts and paths take one column, and so do groups with
  // long captions; the others fill two columns row by row.
  const bool breed = pagina == 2 || pagina == 6 || pagina == 7 || pagina == 8 || pagina == 10 ||
                     pagina == 11 || pagina == 13 || std::string(kop) == "Exporteer";
  // The next free cell of the page's grid, by reference so that the steps below move it on. Three
  // narrow groups in a row land in (0,0), (0,1) and (1,0).
  auto& [rij, kolom] = plekken_[pagina];
  if (breed) {
    // A wide group can't share a row that is half full. After one narrow group in (0,0) the next
    // cell is (0,1), so the wide one moves to row 1 and the following group starts at (2,0).
    if (kolom != 0) ++rij;
    rooster->addWidget(groep, rij++, 0, 1, 2, Qt::AlignTop);
    kolom = 0;
  } else {
    rooster->addWidget(groep, rij, kolom, Qt::AlignTop);
    if (++kolom == 2) {
      kolom = 0;
      ++rij;
    }
  }
  groepen_[sleutel] = groep;
  return groep;
}

// Makes the pages, then the controls that the tables describe, then the single controls that don't
// fit a table. The order matters: the later blocks look up fields, labels and groups that the
// table loops have put in the maps, and at() throws when one isn't there.
void TVoorkeuren::BouwPaginas() {
  for (const VoorkeurPagina& p : VoorkeurPaginas()) {
    auto* vlak = new QScrollArea(PageMain);
    vlak->setObjectName(QString::fromLatin1(p.naam));
    vlak->setWidgetResizable(true);
    vlak->setFrameShape(QFrame::NoFrame);
    vlak->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pag = new QWidget;
    auto* rooster = new QGridLayout(pag);
    rooster->setAlignment(Qt::AlignTop);
    rooster->setColumnStretch(0, 1);
    rooster->setColumnStretch(1, 1);
    vlak->setWidget(pag);
    paginas_[p.index] = pag;
  }
  // The stack numbers its pages in the order they are added, and the rest of the class uses
  // p.index as the stack index. This second pass adds them by index, whatever order the table has.
  for (int i = 0; i < kAantalPaginas; ++i) {
    for (const VoorkeurPagina& p : VoorkeurPaginas()) {
      if (p.index == i) PageMain->addWidget(paginas_[i]->parentWidget()->parentWidget());
    }
  }
  // The cast relies on Groep giving each group box a QVBoxLayout.
  const auto regel = [](QWidget* groep) { return static_cast<QVBoxLayout*>(groep->layout()); };

  // Algemeen.
  {
    QWidget* g = Groep(0, "Dialogen");
    butToonDialogen = new QPushButton(QStringLiteral("Toon alle dialogen"), g);
    butToonDialogen->setObjectName(QStringLiteral("butToonDialogen"));
    regel(g)->addWidget(butToonDialogen, 0, Qt::AlignLeft);
    connect(butToonDialogen, &QPushButton::clicked, this, [this] { butToonDialogenClick(); });
    // Stays hidden and outside any layout. It carries the font size from LoadInstellingen to Staat
    // and clamps it on the way: a stored 20 comes out as 15.
    UpDownLettergrootte = new QSpinBox(g);
    UpDownLettergrootte->setObjectName(QStringLiteral("UpDownLettergrootte"));
    UpDownLettergrootte->setRange(8, 15);
    UpDownLettergrootte->hide();
  }
  // The "ChkAanduiding" boxes share this one grid, made at the first of them with its headings and
  // picture labels. The labels stay empty until LaadPlaatjes finds them by object name.
  QGridLayout* symbolen = nullptr;
  for (const VoorkeurVink& v : VoorkeurVinken()) {
    QWidget* g = Groep(v.pagina, v.kop);
    const QString naam = QString::fromLatin1(v.naam);
    QAbstractButton* knop = nullptr;
    if (std::string(v.naam).rfind("ChkAanduiding", 0) == 0) {
      if (symbolen == nullptr) {
        symbolen = new QGridLayout;
        const char* kolommen[] = {"Tab", "Lijst", "Persoon"};
        for (int k = 0; k < 3; ++k) {
          symbolen->addWidget(new QLabel(Q(kolommen[k]), g), 0, k + 1, Qt::AlignHCenter);
        }
        const char* rijen[] = {"Notitie", "Bestand", "Feiten", "Privacy en Uitzoeken"};
        const char* beelden[] = {"ImgNotitie", "ImgBestand", "ImgFeiten", "ImgPrivacy"};
        for (int r = 0; r < 4; ++r) {
          auto* kop = new QHBoxLayout;
          auto* beeld = new QLabel(g);
          beeld->setObjectName(QString::fromLatin1(beelden[r]));
          kop->addWidget(beeld);
          if (r == 3) {
            auto* tweede = new QLabel(g);
            tweede->setObjectName(QStringLiteral("ImgUitzoeken"));
            kop->addWidget(tweede);
          }
          kop->addWidget(new QLabel(Q(rijen[r]), g), 1);
          symbolen->addLayout(kop, r + 1, 0);
        }
        regel(g)->addLayout(symbolen);
      }
      // The box has no text of its own; the row and column headings around it say what it stands
      // for.
      knop = new QCheckBox(g);
      symbolen->addWidget(knop, SymboolRij(v.naam) + 1, SymboolKolom(v.naam) + 1, Qt::AlignHCenter);
    } else {
      // Radio buttons with the same parent exclude one another, so the radios of one group box
      // form one choice. The cast gives both branches a common pointer type.
      knop = v.radio ? static_cast<QAbstractButton*>(new QRadioButton(Q(v.tekst), g))
                     : new QCheckBox(Q(v.tekst), g);
      regel(g)->addWidget(knop);
    }
    knop->setObjectName(naam);
    if (v.verborgen) knop->hide();
    vinken_[naam] = knop;
    // clicked comes from the user, not from setChecked, so loading a block or setting boxes from
    // code doesn't run VinkClick.
    connect(knop, &QAbstractButton::clicked, this, [this, naam] { VinkClick(naam); });
    // Extra controls that belong right after a box.
    if (naam == "ChkRapportZekerheid" || naam == "ChkKAantal") continue;
  }
  for (const VoorkeurTekst& t : VoorkeurTeksten()) {
    QWidget* g = Groep(t.pagina, t.kop);
    const QString naam = QString::fromLatin1(t.naam);
    // The text rows of a group share one grid, so that their edits line up.
    QVBoxLayout* vak = regel(g);
    QGridLayout* rooster = TekstRooster(vak);
    const int r = rooster->rowCount();
    auto* label = new QLabel(Q(t.label), g);
    rooster->addWidget(label, r, 1);
    auto* edit = new QLineEdit(g);
    edit->setObjectName(naam);
    // A path is measured at OK by its stored form: a limit in letters here
    // would cut a picked path without a word.
    if (t.MaxLengte() > 0 && !IsMap(t) && !IsSjabloon(t)) edit->setMaxLength(t.MaxLengte());
    if (naam == "KGeslachten") {
      // The box above says what it is.
      edit->setMaxLength(2);
      label->setText(QString());
    }
    rooster->addWidget(edit, r, 2);
    if (IsMap(t) || IsSjabloon(t)) {
      auto* knop = new QToolButton(g);
      knop->setText(QStringLiteral("..."));
      QString knopNaam = naam;
      // The button takes the field's name with its first three letters replaced, so a name
      // "Edt..." becomes "But...".
      knopNaam.replace(0, 3, QStringLiteral("But"));
      knop->setObjectName(knopNaam);
      rooster->addWidget(knop, r, 3);
      // The row is captured by value, because the handler outlives this loop.
      connect(knop, &QToolButton::clicked, this, [this, naam, t] {
        if (IsMap(t)) {
          MapClick(naam);
        } else {
          SjabloonClick(naam);
        }
      });
    }
    if (t.verborgen) {
      label->hide();
      edit->hide();
    }
    // The last character of the field's name numbers the picture: "EdtZeker2" gets the label
    // "ImgZeker2", the name under which LaadPlaatjes looks for it.
    if (naam.startsWith(QStringLiteral("EdtZeker"))) {
      auto* beeld = new QLabel(g);
      beeld->setObjectName(QStringLiteral("ImgZeker") + naam.right(1));
      const int icoon = beeld->style()->pixelMetric(QStyle::PM_SmallIconSize);
      // A fixed size keeps the rows lined up even when a picture can't be loaded.
      beeld->setFixedSize(icoon, icoon);
      rooster->addWidget(beeld, r, 0);
    }
    if (naam == "edtOvlLeeftijd") label->setObjectName(QStringLiteral("lblOvl1"));
    if (naam == "edtOvlTekst") label->setObjectName(QStringLiteral("lblOvl3"));
    teksten_[naam] = edit;
    // Labels are kept too, so that they can be hidden or disabled by name. One without an object
    // name goes under its field's name plus "_label", such as "edtSamenhang_label"; the two named
    // above go under "lblOvl1" and "lblOvl3".
    overige_[label->objectName().isEmpty() ? naam + "_label" : label->objectName()] = label;
  }
  for (const VoorkeurKleur& k : VoorkeurKleuren()) {
    QWidget* g = Groep(k.pagina, k.kop);
    const QString naam = QString::fromLatin1(k.naam);
    auto* rij = new QHBoxLayout;
    auto* label = new QLabel(Q(k.tekst), g);
    auto* knop = new QPushButton(QStringLiteral("kleur"), g);
    knop->setObjectName(naam);
    rij->addWidget(label, 1);
    rij->addWidget(knop);
    regel(g)->addLayout(rij);
    if (k.verborgen) {
      label->hide();
      knop->hide();
    }
    // The button holds no value. kleur_index_ gives its place in kleuren_, which LoadInstellingen
    // fills, KleurClick changes and Staat hands back.
    kleur_knoppen_[naam] = knop;
    kleur_index_[naam] = k.kleur;
    connect(knop, &QPushButton::clicked, this, [this, naam] { KleurClick(naam); });
  }
  // Report fonts.
  {
    QWidget* g = Groep(1, "Lettertype en -grootte");
    auto* rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QStringLiteral("Lettertype"), g));
    CmbFont = new QComboBox(g);
    CmbFont->setObjectName(QStringLiteral("CmbFont"));
    CmbFont->addItems(QFontDatabase::families());
    CmbFont->setMinimumContentsLength(12);
    CmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const int times = CmbFont->findText(QStringLiteral("Times New Roman"), Qt::MatchFixedString);
    // Without Times New Roman the second family is chosen. With one family min gives 0, and with
    // none it gives -1, which means no choice.
    CmbFont->setCurrentIndex(times >= 0 ? times : std::min(1, CmbFont->count() - 1));
    rij->addWidget(CmbFont, 1);
    static_cast<QVBoxLayout*>(g->layout())->addLayout(rij);
    auto* rij2 = new QHBoxLayout;
    rij2->addWidget(new QLabel(QStringLiteral("Lettergrootte"), g));
    CmbFontSize = new QComboBox(g);
    CmbFontSize->setObjectName(QStringLiteral("CmbFontSize"));
    CmbFontSize->setEditable(true);
    for (int grootte : kRapportLettergroottes) CmbFontSize->addItem(QString::number(grootte));
    rij2->addWidget(CmbFontSize, 1);
    static_cast<QVBoxLayout*>(g->layout())->addLayout(rij2);
  }
  {
    QWidget* g = Groep(5, "Overig");
    ButStandaard = new QPushButton(QStringLiteral("Standaardkleuren"), g);
    ButStandaard->setObjectName(QStringLiteral("ButStandaard"));
    regel(g)->addWidget(ButStandaard, 0, Qt::AlignLeft);
    connect(ButStandaard, &QPushButton::clicked, this, [this] { ButStandaardClick(); });
    // Field and label show in debug mode only. showEvent sets both again, so a change of
    // DebugModus takes effect the next time the dialog opens.
    teksten_.at("edtSamenhang")->setVisible(DebugModus);
    overige_.at("edtSamenhang_label")->setVisible(DebugModus);
  }
  {
    QWidget* g = Groep(8, "Indien niet publiceren:");
    ButPFStandaard = new QPushButton(QStringLiteral("Standaardinstelling"), g);
    ButPFStandaard->setObjectName(QStringLiteral("ButPFStandaard"));
    regel(g)->addWidget(ButPFStandaard, 0, Qt::AlignLeft);
    connect(ButPFStandaard, &QPushButton::clicked, this, [this] { ButPFStandaardClick(); });
  }
  {
    QWidget* g = Groep(10, "Compressie");
    auto* rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QStringLiteral("Min"), g));
    TbVKCompressie = new QSlider(Qt::Horizontal, g);
    TbVKCompressie->setObjectName(QStringLiteral("TbVKCompressie"));
    TbVKCompressie->setRange(1, 9);
    TbVKCompressie->setTickPosition(QSlider::TicksBelow);
    rij->addWidget(TbVKCompressie, 1);
    rij->addWidget(new QLabel(QStringLiteral("Max"), g));
    regel(g)->addLayout(rij);
  }
  {
    QWidget* g = Groep(13, "MyHeritage Matches");
    auto* rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QStringLiteral("Type"), g));
    // Left empty here, because its items depend on the language; showEvent fills it. Until the
    // first show it has no items, which LoadInstellingen and Staat both allow for.
    CmbMatchtype = new QComboBox(g);
    CmbMatchtype->setObjectName(QStringLiteral("CmbMatchtype"));
    rij->addWidget(CmbMatchtype, 1);
    regel(g)->addLayout(rij);
    overige_["CmbMatchtype"] = CmbMatchtype;
    auto* rij2 = new QHBoxLayout;
    rij2->addWidget(new QLabel(QStringLiteral("Minimale betrouwbaarheid"), g));
    TBMinimalmatchconfidence = new QSlider(Qt::Horizontal, g);
    TBMinimalmatchconfidence->setObjectName(QStringLiteral("TBMinimalmatchconfidence"));
    TBMinimalmatchconfidence->setRange(0, 100);
    TBMinimalmatchconfidence->setTickInterval(5);
    TBMinimalmatchconfidence->setTickPosition(QSlider::TicksBelow);
    rij2->addWidget(TBMinimalmatchconfidence, 1);
    LblMinimaleBetrouwbaarheid = new QLabel(g);
    LblMinimaleBetrouwbaarheid->setObjectName(QStringLiteral("LblMinimaleBetrouwbaarheid"));
    rij2->addWidget(LblMinimaleBetrouwbaarheid);
    regel(g)->addLayout(rij2);
    overige_["TBMinimalmatchconfidence"] = TBMinimalmatchconfidence;
    connect(TBMinimalmatchconfidence, &QSlider::valueChanged, this,
            [this] { TBMinimalmatchconfidenceChange(); });
    LblLearnAboutMH = new QLabel(
        QStringLiteral("<a href=\"#\">Informatie over MyHeritage Matches en privacy</a>"), g);
    LblLearnAboutMH->setObjectName(QStringLiteral("LblLearnAboutMH"));
    connect(LblLearnAboutMH, &QLabel::linkActivated, this, [this] { LblLearnAboutMHClick(); });
    regel(g)->addWidget(LblLearnAboutMH);
    ButTovanDefault = new QPushButton(QStringLiteral("Standaardinstelling"), g);
    ButTovanDefault->setObjectName(QStringLiteral("ButTovanDefault"));
    regel(g)->addWidget(ButTovanDefault, 0, Qt::AlignLeft);
    overige_["ButTovanDefault"] = ButTovanDefault;
    connect(ButTovanDefault, &QPushButton::clicked, this, [this] { ButTovanDefaultClick(); });
  }
  // This group exists because one of the tables names it; without such a row at() throws here.
  BvlMatchNotVisibleFinal = groepen_.at({13, "Test"});
  BvlMatchNotVisibleFinal->setObjectName(QStringLiteral("BvlMatchNotVisibleFinal"));
  {
    // The matching's client key and service address live per user outside
    // the settings record; the key is never shown in the clear.
    QVBoxLayout* vak = regel(BvlMatchNotVisibleFinal);
    QGridLayout* rooster = TekstRooster(vak);
    // Adds one captioned edit below the group's existing rows. These edits stay out of teksten_,
    // so Staat doesn't carry them; LoadInstellingen and SaveInstellingen find them by object name.
    const auto rij = [this, rooster](const char* naam, const char* kop) {
      const int r = rooster->rowCount();
      rooster->addWidget(new QLabel(Q(kop), BvlMatchNotVisibleFinal), r, 1);
      auto* edit = new QLineEdit(BvlMatchNotVisibleFinal);
      edit->setObjectName(QString::fromLatin1(naam));
      rooster->addWidget(edit, r, 2);
      return edit;
    };
    QLineEdit* sleutel = rij("EdtClientSleutel", "Clientsleutel");
    sleutel->setEchoMode(QLineEdit::Password);
    rij("EdtMatchDienst", "Adres matchdienst");
  }
  // Makes fields and boxes reachable through overige_, where ZetAfhankelijk looks first. This
  // comes last because both maps must be complete; emplace leaves names that are already there
  // alone.
  for (auto& [naam, w] : teksten_) overige_.emplace(naam, w);
  for (auto& [naam, w] : vinken_) overige_.emplace(naam, w);
}

// Gives null for an unknown name. The handlers that ask for a fixed name use the result without a
// check, so those names must stay in VoorkeurVinken().
QAbstractButton* TVoorkeuren::Vink(const QString& naam) const {
  const auto it = vinken_.find(naam);
  return it == vinken_.end() ? nullptr : it->second;
}

QLineEdit* TVoorkeuren::Tekst(const QString& naam) const {
  const auto it = teksten_.find(naam);
  return it == teksten_.end() ? nullptr : it->second;
}

QPushButton* TVoorkeuren::KleurKnop(const QString& naam) const {
  const auto it = kleur_knoppen_.find(naam);
  return it == kleur_knoppen_.end() ? nullptr : it->second;
}

// Moves the stack and the tree together and remembers the page for the next show. An index out of
// range changes nothing.
void TVoorkeuren::ZetPagina(int index) {
  if (index < 0 || index >= kAantalPaginas) return;
  pagina_ = index;
  PageMain->setCurrentIndex(index);
  QTreeWidgetItemIterator it(TreeViewMenu);
  while (*it) {
    if ((*it)->data(0, Qt::UserRole).toInt() == index) {
      // The stack has already been switched, so the tree's handler needn't do it again.
      QSignalBlocker stil(TreeViewMenu);
      TreeViewMenu->setCurrentItem(*it);
      break;
    }
    ++it;
  }
}

// Asks the stack and not pagina_: a click in the tree moves only the stack, and pagina_ catches up
// in hideEvent.
int TVoorkeuren::Pagina() const { return PageMain->currentIndex(); }

// Fills the controls from the block and keeps a pointer to it for accept(). The block must
// therefore outlive the editing; Bewerk drops the pointer afterwards.
bool TVoorkeuren::LoadInstellingen(VOORKEUR_REC& blok) {
  // VinkClick does nothing while this is set.
  bezig_ = true;
  const VoorkeurStaat s = LaadVoorkeurStaat(blok);
  // A name in the state that has no control is passed over, here and for the texts below.
  for (const auto& [naam, waarde] : s.vinken) {
    if (QAbstractButton* k = Vink(QString::fromLatin1(naam.c_str()))) k->setChecked(waarde);
  }
  for (const auto& [naam, tekst] : s.teksten) {
    if (QLineEdit* e = Tekst(QString::fromLatin1(naam.c_str()))) e->setText(Cp1252ToQString(tekst));
  }
  kleuren_ = s.kleuren;
  // Needs the new kleuren_, which ToonKleur reads.
  for (const auto& [naam, knop] : kleur_knoppen_) ToonKleur(naam);
  // A font this machine lacks stays the one the settings name, as an item of
  // its own: another in its place would change every report unasked. The
  // item goes again with the next block.
  if (const int eerder = CmbFont->findData(true); eerder >= 0) CmbFont->removeItem(eerder);
  // Without a font name in the settings this stays -1 and the list shows no choice.
  int font = -1;
  if (!s.lettertype.empty()) {
    const QString naam = Cp1252ToQString(s.lettertype);
    font = CmbFont->findText(naam, Qt::MatchFixedString);
    if (font < 0) {
      // The value true is the mark by which findData recognises this extra item at the next load
      // and removes it.
      CmbFont->insertItem(0, naam, true);
      font = 0;
    }
  }
  CmbFont->setCurrentIndex(font);
  CmbFontSize->setCurrentIndex(s.lettergrootteIndex);
  // After the index, because choosing an item overwrites the edit text. This way a size that isn't
  // in the list still shows as it was stored.
  CmbFontSize->setEditText(QString::fromStdString(s.lettergrootteTekst));
  TbVKCompressie->setValue(s.compressie);
  TBMinimalmatchconfidence->setValue(s.minimaleBetrouwbaarheid);
  // Called directly as well, since setValue sends no signal when the slider already has that
  // value.
  TBMinimalmatchconfidenceChange();
  UpDownLettergrootte->setValue(s.lettergrootte);
  // Before the first show the list is still empty, and showEvent makes the choice.
  if (CmbMatchtype->count() > 0) CmbMatchtype->setCurrentIndex(s.matchType);
  Vink(QStringLiteral("ChkStamboomNederland"))->hide();
  findChild<QLineEdit*>(QStringLiteral("EdtClientSleutel"))
      ->setText(QString::fromStdString(MatchClientSleutel()));
  findChild<QLineEdit*>(QStringLiteral("EdtMatchDienst"))
      ->setText(QString::fromStdString(MatchDienstAdres()));
  const Qt::CursorShape vorm = blok.HintsZichtbaar() ? Qt::WhatsThisCursor : Qt::ArrowCursor;
  for (auto& [naam, knop] : vinken_) knop->setCursor(vorm);
  // Has to follow the boxes, whose checked state it reads.
  ZetAfhankelijk();
  // A state to compare against: the model leaves the text of the font size
  // empty when no item is chosen.
  blok_ = &blok;
  bezig_ = false;
  return true;
}

// Collects what the controls show now, without checking or storing it. SaveInstellingen passes the
// result on to BewaarVoorkeurStaat.
VoorkeurStaat TVoorkeuren::Staat() const {
  VoorkeurStaat s;
  for (const auto& [naam, knop] : vinken_) s.vinken[naam.toStdString()] = knop->isChecked();
  for (const auto& [naam, edit] : teksten_) {
    s.teksten[naam.toStdString()] = QStringToCp1252(edit->text());
  }
  // A folder or template is the one on disk: a letter Windows-1252 lacks
  // keeps the path in its stored form.
  for (const VoorkeurTekst& t : VoorkeurTeksten()) {
    // Second pass, over folders and templates only: it replaces the plain Windows-1252 text from
    // the loop above. Where no stored form can be made, that text stays.
    if (!IsMap(t) && !IsSjabloon(t)) continue;
    const QString tekst = Tekst(QString::fromLatin1(t.naam))->text();
    if (auto opslag = platform::PathToStoredText(tekst.toStdString())) {
      s.teksten[t.naam] = std::move(*opslag);
    }
  }
  s.kleuren = kleuren_;
  s.lettertype = QStringToMessageText(CmbFont->currentText());
  s.lettergrootteTekst = QStringToCp1252(CmbFontSize->currentText());
  s.lettergrootteIndex = CmbFontSize->currentIndex();
  // Typing in the editable list can leave the index on the item chosen before. With "12" chosen
  // and "13" typed, the texts differ, so the index becomes -1 and the typed text counts.
  if (s.lettergrootteIndex >= 0 &&
      CmbFontSize->itemText(s.lettergrootteIndex) != CmbFontSize->currentText()) {
    s.lettergrootteIndex = -1;
  }
  s.compressie = TbVKCompressie->value();
  // A list without items has index -1, which is stored as 0, the first type.
  s.matchType = std::max(0, CmbMatchtype->currentIndex());
  s.minimaleBetrouwbaarheid = TBMinimalmatchconfidence->value();
  s.lettergrootte = UpDownLettergrootte->value();
  return s;
}

// Writes the controls to the block, or reports the failure and leaves the block alone. One OK runs
// this twice, on accept()'s copy and then on the caller's block.
bool TVoorkeuren::SaveInstellingen(VOORKEUR_REC& blok) {
  std::string fout;
  VoorkeurOmgeving omgeving{ProgrammaMap.empty() ? platform::ProgramDataFolder() : ProgrammaMap};
  // The work is done on a copy, and blok is assigned only after both the settings and the registry
  // values have been accepted.
  VOORKEUR_REC nieuw = blok;
  if (!BewaarVoorkeurStaat(Staat(), nieuw, omgeving, fout)) {
    ShowFout(fout, this);
    return false;
  }
  // Spaces around the text don't count, so adding them causes no write. Below, a value equal to
  // the one already kept skips its setter.
  const auto tekst = [this](const char* naam) {
    return findChild<QLineEdit*>(QString::fromLatin1(naam))->text().trimmed().toStdString();
  };
  // The matching's key and service live in the registry: one that refuses
  // them leaves the block as it was too.
  const bool bewaard = (tekst("EdtClientSleutel") == MatchClientSleutel() ||
                        ZetMatchClientSleutel(tekst("EdtClientSleutel"))) &&
                       (tekst("EdtMatchDienst") == MatchDienstAdres() ||
                        ZetMatchDienstAdres(tekst("EdtMatchDienst")));
  if (!bewaard) {
    Register* reg = HuidigRegister();
    ShowFout(TranslateTekst("De instellingen zijn niet gewijzigd:") + "\r\n" +
                 (reg != nullptr ? reg->Fout() : std::string()),
             this);
    return false;
  }
  blok = nieuw;
  return true;
}

// Goes through the fields in table order and stops at the first one that can't be stored, with the
// dialog open on that field's page. QDialog::accept, which ends exec(), comes last.
void TVoorkeuren::accept() {
  // The settings keep Windows-1252 in fixed fields: a typed letter they
  // cannot hold is asked about, on its own page, before anything is stored.
  // A path keeps every letter (in its stored form), unasked, or is refused
  // in words where its field cannot hold that form whole.
  VOORKEUR_REC leeg{};
  // PadRuimte needs a block to work out the room for a path; an empty one serves when none was
  // loaded.
  VOORKEUR_REC& blok = blok_ != nullptr ? *blok_ : leeg;
  for (const VoorkeurTekst& t : VoorkeurTeksten()) {
    QLineEdit* edit =
        t.tekst != nullptr || t.pad != nullptr ? Tekst(QString::fromLatin1(t.naam)) : nullptr;
    // Rows without a text or path member in the record have nothing to measure.
    if (edit == nullptr) continue;
    if (IsMap(t)) {
      // The callback lets MapVeldPad bring up the field's page. No result means the folder wasn't
      // settled, and the dialog stays open.
      const auto map = MapVeldPad(edit, edit->text(), [this, &t] { ZetPagina(t.pagina); });
      if (!map) return;
      // The folder that will be made, in sight before anything is.
      if (edit->text().toStdString() != *map) edit->setText(QString::fromStdString(*map));
    }
    if (IsMap(t) || IsSjabloon(t)) {
      const std::string pad = edit->text().toStdString();
      const size_t ruimte = t.PadRuimte(pad, blok);
      if (PadVeldVorm(pad, ruimte)) continue;
      ZetPagina(t.pagina);
      PadVeldOpslag(edit, edit->text(), ruimte);
      return;
    }
    if (QStringToProgrammaTekst(edit->text()).Compleet()) continue;
    ZetPagina(t.pagina);
    // A yes here lets the loop go on to the next field; a no cancels this OK and keeps the typed
    // text.
    if (!TekstVeldBewaarbaar(edit, TekstBewaarplaats::Instellingen)) return;
  }
  // Everything is checked on a scratch block first; the dialog stays open
  // on a failure, with the block it edits untouched.
  if (blok_ != nullptr) {
    VOORKEUR_REC proef = *blok_;
    // proef is a copy, so the block behind blok_ first changes in Bewerk, after exec() has
    // returned.
    if (!SaveInstellingen(proef)) return;
    // When set, Bewaar gets the finished copy and can still keep the dialog open by returning
    // false.
    if (Bewaar && !Bewaar(proef, this)) return;
  }
  QDialog::accept();
}

// Edits the block in a modal dialog and returns whether OK closed it. A negative page keeps the
// one shown last. On Cancel the block isn't written.
bool TVoorkeuren::Bewerk(VOORKEUR_REC& blok, int pagina) {
  if (pagina >= 0) ZetPagina(pagina);
  LoadInstellingen(blok);
  const bool ok = exec() == QDialog::Accepted;
  if (ok) SaveInstellingen(blok);
  // The block belongs to the caller and may be gone after this call.
  blok_ = nullptr;
  return ok;
}

// Enables a control when each box it depends on is checked. A box that doesn't exist counts as
// unchecked, and a control with an empty list of boxes is enabled.
void TVoorkeuren::ZetAfhankelijk() {
  for (const VoorkeurAfhankelijk& a : VoorkeurAfhankelijkheden()) {
    bool aan = true;
    for (const char* van : a.van) {
      QAbstractButton* k = Vink(QString::fromLatin1(van));
      aan = aan && k != nullptr && k->isChecked();
    }
    const QString naam = QString::fromLatin1(a.naam);
    // Names that were never put in overige_, such as those of the browse buttons, are still found
    // by object name.
    QWidget* w = overige_.count(naam) ? overige_.at(naam) : findChild<QWidget*>(naam);
    if (w != nullptr) w->setEnabled(aan);
  }
}

// Handles a user's click on a box or radio button: with Shift the whole group follows it, and then
// the dependent controls are brought up to date.
void TVoorkeuren::VinkClick(const QString& naam) {
  if (bezig_) return;
  QAbstractButton* knop = Vink(naam);
  // A ShiftIngedrukt function takes precedence when set; otherwise the keyboard's present state is
  // asked.
  const bool shift = ShiftIngedrukt
                         ? ShiftIngedrukt()
                         : (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  const std::vector<const char*>* groep = VoorkeurShiftGroep(naam.toStdString());
  // True for ChkHint with or without Shift, despite the name.
  const bool tovanZonderShift = naam == "ChkHint";
  if (shift && groep != nullptr && knop != nullptr) {
    bezig_ = true;
    for (const char* lid : *groep) {
      // clicked arrives after the box has changed, so isChecked() is the new state: Shift-clicking
      // a box on sets its whole group on.
      if (QAbstractButton* k = Vink(QString::fromLatin1(lid))) k->setChecked(knop->isChecked());
    }
    bezig_ = false;
  }
  // The hints group leaves the matching page as it was until the next
  // click on an online box.
  if (tovanZonderShift) return;
  ZetAfhankelijk();
}

// Shows the colour as the text colour of the button, reading it from kleuren_ by the button's
// index.
void TVoorkeuren::ToonKleur(const QString& naam) {
  QPushButton* knop = KleurKnop(naam);
  if (knop == nullptr) return;
  QPalette pal = knop->palette();
  pal.setColor(QPalette::ButtonText, AlsKleur(kleuren_[kleur_index_.at(naam)]));
  knop->setPalette(pal);
}

// Lets the user pick a colour and keeps it in kleuren_; the block gets it at OK. A cancelled
// choice leaves gekozen empty and changes nothing.
void TVoorkeuren::KleurClick(const QString& naam) {
  const int index = kleur_index_.at(naam);
  std::optional<uint32_t> gekozen;
  if (KiesKleur) {
    gekozen = KiesKleur(kleuren_[index]);
  } else {
    QColorDialog dlg(AlsKleur(kleuren_[index]), this);
    // These two custom colours are put back in their slots each time the dialog opens.
    QColorDialog::setCustomColor(0, QColor(0xFF, 0xFF, 0xCC));
    QColorDialog::setCustomColor(1, QColor(0xFF, 0xCC, 0xFF));
    // What comes back is a plain colour. Pressing OK on a system colour such as 0x80000011
    // therefore replaces it with the fixed colour that AlsKleur showed for it.
    if (dlg.exec() == QDialog::Accepted) gekozen = VanKleur(dlg.selectedColor());
  }
  if (!gekozen) return;
  kleuren_[index] = *gekozen;
  ToonKleur(naam);
}

// map goes in as the folder to start from and comes back as the one chosen; on a cancel the field
// keeps its text.
void TVoorkeuren::MapClick(const QString& edit) {
  QLineEdit* e = Tekst(edit);
  std::string map = e->text().toStdString();
  const bool ok = KiesMap ? KiesMap(map) : SelectFolder(this, map);
  if (ok) e->setText(QString::fromStdString(map));
}

void TVoorkeuren::SjabloonClick(const QString& edit) {
  QLineEdit* e = Tekst(edit);
  // The field holds the path on disk; a name without a folder lies among
  // the program's templates.
  std::string start = e->text().toStdString();
  // A path that starts with "/" is used as it is. "brief.hsj" becomes "<program folder>/Helmrod
  // sjablonen/brief.hsj", and an empty field opens the templates folder itself.
  if (start.empty() || start.front() != '/') {
    start = (ProgrammaMap.empty() ? platform::ProgramDataFolder() : ProgrammaMap) +
            "/Helmrod sjablonen/" + start;
  }
  std::optional<std::string> gekozen;
  if (KiesSjabloon) {
    gekozen = KiesSjabloon(start);
  } else {
    const QString pad = QFileDialog::getOpenFileName(
        this, QString(), QString::fromStdString(start),
        Cp1252ToQString(TranslateTekst("Helmrod sjabloon (*.hsj);;Alle bestanden (*.*)")));
    // The file dialog returns an empty path on cancel, which leaves gekozen unset and the field as
    // it was.
    if (!pad.isEmpty()) gekozen = pad.toStdString();
  }
  if (gekozen) e->setText(QString::fromStdString(*gekozen));
}

void TVoorkeuren::ButStandaardClick() {
  // The high bit marks a system colour, the form AlsKleur recognises: 0x80000000 with 17 gives
  // 0x80000011.
  const uint32_t grijs = 0x80000000u | 17;   // grey text
  const uint32_t venster = 0x80000000u | 5;  // window
  // Changes only kleuren_, so the buttons are repainted after it. Cancel still discards the new
  // colours.
  ZetStandaardKleuren(kleuren_, grijs, venster);
  for (const auto& [naam, knop] : kleur_knoppen_) ToonKleur(naam);
  Vink(QStringLiteral("chkLijst"))->setChecked(false);
}

// Puts the defaults in the controls only; they reach the block at OK.
void TVoorkeuren::ButPFStandaardClick() {
  Tekst(QStringLiteral("edtPrivacyOverlijden"))->setText(QStringLiteral("0"));
  Tekst(QStringLiteral("edtPrivacyRelatie"))->setText(QStringLiteral("75"));
  Tekst(QStringLiteral("edtPrivacyGeboorte"))->setText(QStringLiteral("100"));
  Vink(QStringLiteral("chkPrivacy"))->setChecked(true);
  Vink(QStringLiteral("chkPrivacyAll"))->setChecked(false);
  Vink(QStringLiteral("chkPrivacyNiets"))->setChecked(true);
  Tekst(QStringLiteral("edtAanduiding"))
      ->setText(Cp1252ToQString(TranslateTekst("Niet publiceren")));
  // setChecked doesn't emit clicked, so VinkClick hasn't updated the dependent controls.
  ZetAfhankelijk();
}

void TVoorkeuren::ButTovanDefaultClick() {
  // This box and the next are enabled, not ticked; whether they are checked stays as the user left
  // it.
  Vink(QStringLiteral("ChkTabOnlineInformatie"))->setEnabled(true);
  Vink(QStringLiteral("ChkTovan"))->setEnabled(true);
  CmbMatchtype->setCurrentIndex(0);
  Vink(QStringLiteral("ChkMatchConfirmed"))->setChecked(false);
  Vink(QStringLiteral("ChkMatchPending"))->setChecked(true);
  Vink(QStringLiteral("ChkMatchRejected"))->setChecked(false);
  // When this moves the slider, its signal also changes the label, here to "10%".
  TBMinimalmatchconfidence->setValue(10);
}

// Once this has succeeded the button stays disabled until showEvent enables it again.
void TVoorkeuren::butToonDialogenClick() {
  // A registry that keeps them said so; the button stays for another try.
  if (ToonAlleDialogen(this)) butToonDialogen->setEnabled(false);
}

void TVoorkeuren::LblLearnAboutMHClick() {
  // Uses the key that is kept, not one still being typed in the field.
  const std::string adres = MatchPrivacyAdres(MatchClientSleutel(), GetTaalCode());
  if (OpenAdres) {
    OpenAdres(adres);
  } else {
    OpenVeilig(adres, this);
  }
}

void TVoorkeuren::TBMinimalmatchconfidenceChange() {
  LblMinimaleBetrouwbaarheid->setText(QString::number(TBMinimalmatchconfidence->value()) + "%");
}

// Puts the symbol pictures in the labels that BouwPaginas made. The two are joined by object name
// alone, so a label renamed there stays without a picture.
void TVoorkeuren::LaadPlaatjes() {
  // A missing picture leaves its place empty; the dialog opens regardless.
  // The pictures are the symbol files, drawn as every window draws them.
  const std::string map = ProgrammaMap.empty() ? platform::ProgramDataFolder() : ProgrammaMap;
  const std::pair<const char*, int> plaatjes[] = {
      {"ImgZeker0", 0},  {"ImgZeker1", 1},     {"ImgZeker2", 2},
      {"ImgZeker3", 3},  {"ImgNotitie", 8},    {"ImgBestand", 10},
      {"ImgFeiten", 11}, {"ImgUitzoeken", 12}, {"ImgPrivacy", 19}};
  for (const auto& [naam, nummer] : plaatjes) {
    auto* label = findChild<QLabel*>(QString::fromLatin1(naam));
    if (label == nullptr) continue;
    const QImage beeld = LaadSymboolBeeld(map, nummer);
    if (beeld.isNull()) {
      // Labels outlive a show, so a picture from an earlier one is removed when its file can no
      // longer be read.
      label->clear();
    } else {
      label->setPixmap(QPixmap::fromImage(beeld));
    }
  }
}

// Prepares what can differ between two openings: language, debug and match mode, pictures and the
// page. hideEvent is its counterpart.
void TVoorkeuren::showEvent(QShowEvent* event) {
  TranslateControl(this);
  teksten_.at("edtSamenhang")->setVisible(DebugModus);
  overige_.at("edtSamenhang_label")->setVisible(DebugModus);
  {
    QSignalBlocker stil(CmbMatchtype);
    // The choice comes from Configuratie.Voorkeur and replaces the one LoadInstellingen made. A
    // number outside 0 to 2 becomes 0, "Alle Matches".
    const int keuze = Configuratie.Voorkeur.MatchType();
    // The items are made anew for the current language; without this each show would add three
    // more.
    CmbMatchtype->clear();
    CmbMatchtype->addItem(Cp1252ToQString(TranslateTekst("Alle Matches")));
    CmbMatchtype->addItem(QStringLiteral("Record Matches ") +
                          Cp1252ToQString(TranslateTekst("(historische gegevens)")));
    CmbMatchtype->addItem(QStringLiteral("Smart Matches ") +
                          Cp1252ToQString(TranslateTekst("(stamboomgegevens)")));
    CmbMatchtype->setCurrentIndex(keuze >= 0 && keuze < 3 ? keuze : 0);
  }
  BvlMatchNotVisibleFinal->setVisible(MatchModus);
  // Returns to the page from before the last hide, or to the one that Bewerk asked for.
  ZetPagina(pagina_);
  TreeViewMenu->setFocus();
  LaadPlaatjes();
  butToonDialogen->setEnabled(true);
  QDialog::showEvent(event);
}

// Saves the page from the stack, because clicks in the tree don't update pagina_, and undoes the
// translation that showEvent applied.
void TVoorkeuren::hideEvent(QHideEvent* event) {
  pagina_ = PageMain->currentIndex();
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
