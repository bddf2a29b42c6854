// The right pane of the main window: the ten tab sheets with their docks and
// data controls.
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mainwin/forms/foto_label.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "ui/form_translator.h"

using namespace frm_persoon_bouw;

namespace {

// A panel of labelled data fields, one per row.
class Velden {
 public:
  // The grid is created on the panel, which then owns it, so a Velden object can be a local that
  // goes away after the build while the layout stays. The panel must not have a layout yet, since
  // a widget accepts only one. Column 1, the fields, takes all spare width; the labels in column 0
  // keep their own.
  explicit Velden(QWidget* paneel) : raster_(new QGridLayout(paneel)) {
    raster_->setContentsMargins(4, 4, 4, 4);
    raster_->setVerticalSpacing(2);
    raster_->setColumnStretch(1, 1);
  }
  // The field must already have its object name, because the label's name is derived from it: a
  // field named _BIRTTIME gets the label Lbl_BIRTTIME. The buddy link lets a mnemonic in the label
  // move the focus to the field. Rows come in call order, as rij_ moves on by one each time.
  void Rij(const char* label, QWidget* veld) {
    QLabel* l = MaakLabel(nullptr, label);
    l->setObjectName(QStringLiteral("Lbl") + veld->objectName());
    l->setBuddy(veld);
    raster_->addWidget(l, rij_, 0);
    raster_->addWidget(veld, rij_, 1);
    ++rij_;
  }
  void Plaats(QLineEdit* veld) {
    ZetPlaatsBreedte(veld);
    Rij("Plaats", veld);
  }
  // For a widget that brings its own caption or layout, such as a check box: it spans both columns
  // and uses up one row, like Rij does.
  void Heel(QWidget* veld) {
    raster_->addWidget(veld, rij_, 0, 1, 2);
    ++rij_;
  }
  // Call this after the last row. rij_ then points at the first unused row, and the stretch there
  // takes the spare height, so the fields stay together at the top. With five fields in rows 0 to
  // 4, row 5 is the one that stretches.
  void Einde() { raster_->setRowStretch(rij_, 1); }

 private:
  // Owned by the panel given to the constructor, not by this object.
  QGridLayout* raster_;
  // The next free row; Rij and Heel both advance it, so they can be mixed freely.
  int rij_ = 0;
};

// The panel starts without a parent. It gets one when it is put in a layout, dock, splitter or tab
// widget, and from then on that parent deletes it.
QWidget* Paneel(const char* naam = nullptr) {
  auto* w = new QWidget();
  if (naam != nullptr) w->setObjectName(QString::fromLatin1(naam));
  return w;
}

// The position of a tab follows from the order of these calls. The object name matters beyond this
// code: the menu state finds a page by it, both to see which page is active and to enable or hide
// a tab. The title goes through the Windows-1252 conversion, so it may hold accented characters as
// single bytes.
QWidget* Tab(QTabWidget* pagina, const char* naam, const char* titel) {
  QWidget* tab = Paneel(naam);
  pagina->addTab(tab, Cp1252ToQString(titel));
  return tab;
}

// The tab's one child fills it.
template <class T>
T* Vul(QWidget* ouder, T* kind) {
  // The layout installs itself on the parent, so the parent must not have one yet. The child is
  // returned with its own type, which lets a caller create it, place it and store it in a member
  // in one statement.
  auto* layout = new QVBoxLayout(ouder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(kind);
  return kind;
}

}  // namespace

// Splitter2 must exist before this runs. The pages are built on a PnlRechts that has no parent
// yet; adding it to the splitter at the end hands the whole tree to the window.
void TFrmPersoon::BouwRechterPaneel() {
  PnlRechts = new QWidget();
  PnlRechts->setObjectName(QStringLiteral("PnlRechts"));
  PageMain = Vul(PnlRechts, new QTabWidget());
  PageMain->setObjectName(QStringLiteral("PageMain"));
  // Captions whole; on a narrow window the bar scrolls, with arrows that show
  // more tabs follow, rather than squeeze the person's panel.
  PageMain->setUsesScrollButtons(true);
  PageMain->setElideMode(Qt::ElideNone);
  // Connected before there are any tabs. Adding the first tab makes it current and emits
  // currentChanged, so PageMainChange already runs during BouwTabPersoon, when the controls of the
  // pages have not been made yet.
  connect(PageMain, &QTabWidget::currentChanged, this, [this] { PageMainChange(); });
  // The order of these calls is the order of the tabs on screen. BouwTabFeitVerwantenGroep adds
  // three of them and BouwTabDebugEnOnline two, so the indexes run from 0 for Persoon to 9 for
  // Online informatie.
  BouwTabPersoon();
  BouwTabGeboorte();
  BouwTabHuwelijk();
  BouwTabOverlijden();
  BouwTabFeitVerwantenGroep();
  BouwTabDiversen();
  BouwTabDebugEnOnline();
  Splitter2->addWidget(PnlRechts);
}

namespace {

// Makes the data controls of a tab in one fixed way: create, name, hint, register. The name is set
// before registreer receives the widget, so the registration can already read it. The widgets come
// back without a parent and the caller has to place them. Each build method keeps its own Maker as
// a local, so nothing that outlives the method may refer to it.
struct Maker {
  TFrmPersoon* form;
  std::function<void(QWidget*)> registreer;

  QLineEdit* Edit(const char* naam, const char* hint = nullptr) const {
    auto* e = new QLineEdit();
    e->setObjectName(QString::fromLatin1(naam));
    ZetHint(e, hint);
    registreer(e);
    return e;
  }
  DataMemo* Memo(const char* naam, const char* hint = nullptr) const {
    auto* m = new DataMemo();
    m->setObjectName(QString::fromLatin1(naam));
    ZetHint(m, hint);
    registreer(m);
    return m;
  }
  QCheckBox* Check(const char* naam, const char* tekst, const char* hint = nullptr) const {
    auto* c = new QCheckBox(Cp1252ToQString(tekst));
    c->setObjectName(QString::fromLatin1(naam));
    ZetHint(c, hint);
    registreer(c);
    // The lambda copies the form pointer instead of capturing this, because the Maker is gone by
    // the time someone clicks. The form is also the context object, so the connection ends with
    // it. The clicked signal comes from the user and not from setChecked, so filling in a box from
    // code does not call CheckClick.
    QObject::connect(c, &QCheckBox::clicked, form, [f = form, c] { f->CheckClick(c); });
    return c;
  }
};

}  // namespace

void TFrmPersoon::BouwTabPersoon() {
  const Maker maak{this, [this](QWidget* w) { DataVeldToevoegen(w); }};
  // ActievePagina compares the current page with this object name to recognise the person page; a
  // rename here has to be made there too.
  TabPersoon = Tab(PageMain, "TabPersoon", "Persoon");
  mdTabPersoon = Vul(TabPersoon, MaakMultiDock(Qt::Vertical, "mdTabPersoon"));
  dckChronologie = MaakDock(mdTabPersoon, "dckChronologie", "Materiaal");
  dckPersoonNotitie = MaakDock(mdTabPersoon, "dckPersoonNotitie", "Notitie");
  dckPersoonNotitie->setWidget(maak.Memo("_NOTE", "Notitie bij persoon|4"));
  // The index follows the order in which the docks were made: 0 is the material, 1 the note. Of
  // extra height, three quarters go to the first and one quarter to the second.
  mdTabPersoon->setStretchFactor(0, 3);
  mdTabPersoon->setStretchFactor(1, 1);

  pnlChronologieEnMateriaal = Paneel("pnlChronologieEnMateriaal");
  dckChronologie->setWidget(pnlChronologieEnMateriaal);
  Splitter1 = Vul(pnlChronologieEnMateriaal, new QSplitter(Qt::Horizontal));
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  // Keeps a pane from being dragged down to nothing; it stops at its minimum size.
  Splitter1->setChildrenCollapsible(false);

  pnlMateriaal = Paneel("pnlMateriaal");
  auto* materiaal = new QVBoxLayout(pnlMateriaal);
  materiaal->setContentsMargins(2, 2, 2, 2);
  PnlFoto = new QFrame();
  PnlFoto->setObjectName(QStringLiteral("PnlFoto"));
  PnlFoto->setFrameShape(QFrame::StyledPanel);
  auto* foto = new QVBoxLayout(PnlFoto);
  Foto = new FotoLabel(PnlFoto);
  Foto->setObjectName(QStringLiteral("Foto"));
  Foto->setAlignment(Qt::AlignCenter);
  // The photo follows the panel's size; it never sets it.
  Foto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // With an ignored size policy the label's size hint no longer counts, so this minimum is what
  // keeps the photo from vanishing. It scales with the font: at an average character width of 7
  // and a line height of 15 pixels it is 112 by 75.
  Foto->setMinimumSize(Foto->fontMetrics().averageCharWidth() * 16,
                       Foto->fontMetrics().height() * 5);
  ZetHint(Foto, "Gebruik rechter muisknop voor toevoegen en verwijderen van materiaal|6");
  ZetPopup(Foto, "PupFoto");
  // The cast holds because this handler is asked for mouse releases only. A double click consists
  // of press, release, double click and release, so FotoClick is called before as well as after
  // the double-click handler below.
  OpGebeurtenis(Foto, QEvent::MouseButtonRelease,
                [this](QEvent* e) { FotoClick(static_cast<QMouseEvent*>(e)->modifiers()); });
  OpGebeurtenis(Foto, QEvent::MouseButtonDblClick, [this](QEvent*) {
    // The flag guards the double click on the photo alone; the button ButMediaPlay calls
    // FotoDblClick without looking at it.
    if (materiaal_dubbelklik_) FotoDblClick();
  });
  StaticTextMelding = MaakLabel("StaticTextMelding", "Melding", PnlFoto);
  StaticTextMelding->setAlignment(Qt::AlignCenter);
  StaticTextMelding->setWordWrap(true);
  StaticTextMelding->hide();  // shown with a message about the material
  // The photo has the stretch and the message has none. A hidden widget takes no room in a layout,
  // so the photo fills the frame until a message is shown, and then gives up just the height of
  // the text.
  foto->addWidget(Foto, 1);
  foto->addWidget(StaticTextMelding);
  materiaal->addWidget(PnlFoto, 1);
  DataMemo* titel = maak.Memo("_PHOTTITL", "Omschrijving|4");
  ZetPopup(titel, "popEdit");
  // At most about four lines of text, so that spare height goes to the photo above.
  titel->setMaximumHeight(titel->fontMetrics().height() * 4);
  materiaal->addWidget(titel);

  // Browsing on one row, opening and publishing on the next, so that the
  // material leaves the life course its room in a narrow window.
  PnlKnoppen = Paneel("PnlKnoppen");
  auto* rijen = new QVBoxLayout(PnlKnoppen);
  rijen->setContentsMargins(0, 0, 0, 0);
  rijen->setSpacing(2);
  auto* knoppen = new QHBoxLayout();
  knoppen->setSpacing(2);
  rijen->addLayout(knoppen);
  LblMateriaal = MaakLabel("LblMateriaal", "999:999");
  SetControlTag(LblMateriaal, 1);
  knoppen->addWidget(LblMateriaal);
  // knoppen is captured by reference on purpose: the pointer is set to a second row further on,
  // and the same lambda then adds its buttons there. Capturing it by value would put every button
  // on the first row. The lambda is used only inside this method, so the reference stays valid.
  const auto snel = [this, &knoppen](const char* naam, const char* tekst, const char* hint) {
    auto* k = new QToolButton();
    k->setObjectName(QString::fromLatin1(naam));
    k->setText(Cp1252ToQString(tekst));
    k->setAutoRaise(true);
    ZetHint(k, hint);
    knoppen->addWidget(k);
    return k;
  };
  ButFotoStart = snel("ButFotoStart", "|<", "Naar eerste bestand");
  ButFotoPrev = snel("ButFotoPrev", "<", "Naar vorige bestand");
  ButFotoNext = snel("ButFotoNext", ">", "Naar volgende bestand");
  ButFotoEnd = snel("ButFotoEnd", ">|", "Naar laatste bestand");
  knoppen->addStretch(1);
  // From here on snel fills the second row.
  knoppen = new QHBoxLayout();
  knoppen->setSpacing(2);
  rijen->addLayout(knoppen);
  ButMediaPlay = snel("ButMediaPlay", "Open bestand...", "Open bestand...");
  ButMatDown = snel("ButMatDown", "", nullptr);
  ButMatDown->setArrowType(Qt::DownArrow);
  // Reacts to the press instead of the click, so the menu opens at once. The open menu then takes
  // over the mouse and the button may not see the release; setDown(false) keeps it from staying
  // pressed in. The menu is looked up at each press, and nothing happens when there is none.
  connect(ButMatDown, &QToolButton::pressed, this, [this] {
    ButMatDown->setDown(false);
    if (QMenu* menu = Menu(QStringLiteral("PupFoto"))) menu->popup(QCursor::pos());
  });
  connect(ButMediaPlay, &QToolButton::clicked, this, [this] { FotoDblClick(); });
  connect(ButFotoStart, &QToolButton::clicked, this, [this] { ButFotoStartClick(); });
  connect(ButFotoPrev, &QToolButton::clicked, this, [this] { ButFotoPrevClick(); });
  connect(ButFotoNext, &QToolButton::clicked, this, [this] { ButFotoNextClick(); });
  connect(ButFotoEnd, &QToolButton::clicked, this, [this] { ButFotoEndClick(); });
  QCheckBox* publiceren = maak.Check("_PHOTPRIV", "Publiceren",
                                     "Zet een vinkje als de foto in rapportage moet verschijnen|6");
  knoppen->addWidget(publiceren);
  knoppen->addStretch(1);
  materiaal->addWidget(PnlKnoppen);
  TrackBarFoto = new QSlider(Qt::Horizontal);
  TrackBarFoto->setObjectName(QStringLiteral("TrackBarFoto"));
  // Unlike a signal for dragging alone, valueChanged also fires when code sets a new value, so
  // TrackBarFotoChange runs in that case too.
  connect(TrackBarFoto, &QSlider::valueChanged, this, [this] { TrackBarFotoChange(); });
  materiaal->addWidget(TrackBarFoto);

  pnlChronologie = Paneel("pnlChronologie");
  // The layout needs no variable: it installs itself on the panel, which owns it and gives it back
  // through layout(). It stays empty here.
  new QVBoxLayout(pnlChronologie);
  pnlChronologie->layout()->setContentsMargins(0, 0, 0, 0);
  // The order of adding decides the sides, not the order of making: the life course becomes pane 0
  // on the left, the material pane 1 on the right. The stretch factors and sizes below count on
  // these indexes.
  Splitter1->addWidget(pnlChronologie);
  Splitter1->addWidget(pnlMateriaal);
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 1);
  // The stretch factors divide later changes in size, this the starting position. The splitter
  // scales the numbers to the width it has: about 600 and 200 pixels in a width of 800, as far as
  // the minimum sizes allow.
  Splitter1->setSizes({3000, 1000});  // weights: the life course gets the most room
}

void TFrmPersoon::BouwTabGeboorte() {
  const Maker maak{this, [this](QWidget* w) { DataVeldToevoegen(w); }};
  TabGeboorte = Tab(PageMain, "TabGeboorte", "Geboorte");
  mdTabGeboorte = Vul(TabGeboorte, MaakMultiDock(Qt::Vertical, "mdTabGeboorte"));
  QSplitter* boven = MaakMultiDock(Qt::Horizontal, "mdTabGeboorteBoven");
  // Added before the docks for witnesses and note, so the row with the three docks side by side
  // lies at the top of the vertical splitter.
  mdTabGeboorte->addWidget(boven);

  dckGeboorteGeboorte = MaakDock(boven, "dckGeboorteGeboorte", "Geboorte");
  QWidget* geboorte = Paneel();
  Velden g(geboorte);
  g.Rij("Tijd", maak.Edit("_BIRTTIME", "Tijd"));
  g.Rij("Lengte (cm)", maak.Edit("_BIRTLENG", "Lengte (cm)"));
  g.Rij("Gewicht (gr)", maak.Edit("_BIRTWEIG", "Gewicht (gr)"));
  g.Rij("Bron", maak.Edit("_BIRTSOUR", "Bron"));
  // The box carries its own text, so it takes the full width of row 4, and Einde puts the stretch
  // in row 5.
  g.Heel(maak.Check("_STIL", "Levenloos geboren"));
  g.Einde();
  dckGeboorteGeboorte->setWidget(geboorte);

  dckGeboorteAangifte = MaakDock(boven, "dckGeboorteAangifte", "Aangifte");
  QWidget* aangifte = Paneel();
  Velden a(aangifte);
  a.Rij("Datum", maak.Edit("_BIRRDATE", "Datum"));
  a.Rij("Bron", maak.Edit("_BIRRSOUR", "Bron"));
  a.Einde();
  dckGeboorteAangifte->setWidget(aangifte);

  dckGeboorteDoop = MaakDock(boven, "dckGeboorteDoop", "Doop");
  QWidget* doop = Paneel();
  Velden d(doop);
  d.Rij("Datum", maak.Edit("_BAPTDATE2", "Datum"));
  d.Plaats(maak.Edit("_BAPTPLAC2", "Plaats"));
  d.Rij("Bron", maak.Edit("_BAPTSOUR", "Bron"));
  d.Einde();
  dckGeboorteDoop->setWidget(doop);

  dckGeboorteGetuigen =
      MaakDock(mdTabGeboorte, "dckGeboorteGetuigen", "Getuigen",
               "Gebruik rechter muisknop voor toevoegen en verwijderen van getuige|3");
  ZetPopup(dckGeboorteGetuigen, "PupGebGetuigen");
  dckGeboorteNotitie = MaakDock(mdTabGeboorte, "dckGeboorteNotitie", "Notitie");
  dckGeboorteNotitie->setWidget(maak.Memo("_BIRTNOTE", "Notitie bij geboorte|4"));
}

void TFrmPersoon::BouwTabHuwelijk() {
  const Maker maak{this, [this](QWidget* w) { DataVeldToevoegen(w); }};
  TabPersHuwelijk = Tab(PageMain, "TabPersHuwelijk", "Huwelijk");
  auto* tab = new QVBoxLayout(TabPersHuwelijk);
  tab->setContentsMargins(0, 0, 0, 0);
  PnlHuwelijkNotitie = new QFrame();
  PnlHuwelijkNotitie->setObjectName(QStringLiteral("PnlHuwelijkNotitie"));
  auto* notitie_kop = new QHBoxLayout(PnlHuwelijkNotitie);
  notitie_kop->addWidget(MaakLabel("LblHuwelijkNotitie", "Notitie"));
  // A child hidden explicitly stays hidden when its window is shown, and until something shows it
  // mdHuwelijk has the whole tab.
  PnlHuwelijkNotitie->hide();
  mdHuwelijk = MaakMultiDock(Qt::Vertical, "mdHuwelijk");
  tab->addWidget(mdHuwelijk, 1);
  tab->addWidget(PnlHuwelijkNotitie);

  QSplitter* boven = MaakMultiDock(Qt::Horizontal, "mdHuwelijkBoven");
  mdHuwelijk->addWidget(boven);
  dckHuwelijkHuwelijk = MaakDock(boven, "dckHuwelijkHuwelijk", "Huwelijk");
  PnlTabHuwelijk = Paneel("PnlTabHuwelijk");
  dckHuwelijkHuwelijk->setWidget(PnlTabHuwelijk);
  auto* huwelijk = new QVBoxLayout(PnlTabHuwelijk);
  huwelijk->setContentsMargins(4, 4, 4, 4);
  auto* vorm = new QHBoxLayout();
  lblHuwelijk = MaakLabel("lblHuwelijk", "Huwelijk");
  imgHuwelijk = MaakLabel("imgHuwelijk", "");
  // The text and the image act as one control: both get the same hint, popup menu and press
  // handler, so it makes no difference which of the two is clicked.
  for (QLabel* l : {lblHuwelijk, imgHuwelijk}) {
    ZetHint(l, "Klik op muisknop voor wijzigen van relatievorm|4");
    ZetPopup(l, "pupHuwelijk");
  }
  for (QLabel* l : {lblHuwelijk, imgHuwelijk}) {
    OpGebeurtenis(l, QEvent::MouseButtonPress, [this](QEvent*) { imgHuwelijkMouseDown(); });
  }
  QFont vet = lblHuwelijk->font();
  vet.setBold(true);
  lblHuwelijk->setFont(vet);
  vorm->addWidget(lblHuwelijk);
  vorm->addWidget(imgHuwelijk);
  vorm->addStretch(1);
  huwelijk->addLayout(vorm);
  QWidget* relatie = Paneel();
  // This block has no Einde call. The spare height of the dock goes to the stretch at the bottom
  // of the surrounding layout, so the fields and the tabs beneath them stay close together.
  Velden r(relatie);
  r.Rij("Datum", maak.Edit("_RELASTAR", "Datum"));
  r.Plaats(maak.Edit("_RELAPLAC", "Plaats"));
  r.Rij("Bron", maak.Edit("_RELASOUR", "Bron"));
  huwelijk->addWidget(relatie);

  PageHuwelijk = new QTabWidget();
  PageHuwelijk->setObjectName(QStringLiteral("PageHuwelijk"));
  PageHuwelijk->setUsesScrollButtons(false);
  // Connected before the tabs are added, so PageHuwelijkChange runs during the build: once when
  // the first tab becomes current, and again when the church wedding is selected below.
  connect(PageHuwelijk, &QTabWidget::currentChanged, this, [this] { PageHuwelijkChange(); });
  TabTHHOndertrouw = Tab(PageHuwelijk, "TabTHHOndertrouw", "Ondertrouw");
  Velden o(TabTHHOndertrouw);
  o.Rij("Datum", maak.Edit("_MARLDATE", "Datum"));
  o.Plaats(maak.Edit("_MARLPLAC", "Plaats"));
  o.Rij("Bron", maak.Edit("_MARLSOUR", "Bron"));
  o.Einde();
  TabTHHKHuwelijk = Tab(PageHuwelijk, "TabTHHKHuwelijk", "Kerkelijk huwelijk");
  Velden k(TabTHHKHuwelijk);
  k.Rij("Datum", maak.Edit("_MARCDATE", "Datum"));
  k.Plaats(maak.Edit("_MARCPLAC", "Plaats"));
  k.Rij("Bron", maak.Edit("_MARCSOUR", "Bron"));
  k.Einde();
  // The byte EB is an e with diaeresis in Windows-1252. A hex escape goes on as long as hex digits
  // follow; it ends properly here because the next letter is an i. With a letter from a to f
  // there, the literal would have to be split.
  TabTHHOntbintenis = Tab(PageHuwelijk, "TabTHHOntbintenis", "Be\xEBindiging");
  Velden e(TabTHHOntbintenis);
  e.Rij("Reden", maak.Edit("_DIVREAS", "Reden"));
  e.Rij("Datum", maak.Edit("_DIVDATE", "Datum"));
  e.Plaats(maak.Edit("_DIVPLAC", "Plaats"));
  e.Rij("Bron", maak.Edit("_DIVSOUR", "Bron"));
  pnlBeeindiging = Paneel("pnlBeeindiging");
  auto* einde = new QHBoxLayout(pnlBeeindiging);
  einde->setContentsMargins(0, 0, 0, 0);
  // Both buttons end up with pnlBeeindiging as parent, through its layout, and radio buttons with
  // the same parent exclude each other. Clicking the selected one does not clear it, which is why
  // Shift+click has its own route through DivMouseUp. The captures of maak and einde serve only
  // during the build; the handlers keep copies of this and b.
  const auto radio = [this, &maak, einde](const char* naam, const char* tekst, const char* hint) {
    auto* b = new QRadioButton(Cp1252ToQString(tekst));
    b->setObjectName(QString::fromLatin1(naam));
    ZetHint(b, hint);
    maak.registreer(b);
    connect(b, &QRadioButton::clicked, this, [this, b] { CheckClick(b); });
    // The mouse-up comes after the click, as the button handles it.
    OpGebeurtenis(b, QEvent::MouseButtonRelease, [this, b](QEvent* ev) {
      // Read right away, because the event no longer exists when the timer fires.
      const bool shift = static_cast<QMouseEvent*>(ev)->modifiers() & Qt::ShiftModifier;
      // A delay of zero means after the current event: the button first handles the release and
      // emits clicked, so CheckClick runs before DivMouseUp. With the form as context, the call
      // lapses if the form is deleted in the meantime.
      QTimer::singleShot(0, this, [this, b, shift] { DivMouseUp(b, shift); });
    });
    einde->addWidget(b);
  };
  radio("_DIVREG", "Geregistreerd",
        "Scheiding is geregistreerd (Shift+klik om selectie op te heffen)|6");
  radio("_DIVSPOK", "Uitgesproken",
        "Scheiding is uitgesproken (Shift+klik om selectie op te heffen)|6");
  einde->addStretch(1);
  e.Heel(pnlBeeindiging);
  e.Einde();
  // Done after all three pages are filled, so the change handler it sets off finds them complete.
  PageHuwelijk->setCurrentWidget(TabTHHKHuwelijk);
  huwelijk->addWidget(PageHuwelijk);
  // Made by hand and not through maak, so this box is not registered as a data field, although its
  // click goes to the same CheckClick.
  chkKinderloos = new QCheckBox(Cp1252ToQString("Kinderloos"));
  chkKinderloos->setObjectName(QStringLiteral("chkKinderloos"));
  connect(chkKinderloos, &QCheckBox::clicked, this, [this] { CheckClick(chkKinderloos); });
  huwelijk->addWidget(chkKinderloos);
  huwelijk->addStretch(1);

  dckHuwelijkGetuigen = MaakDock(boven, "dckHuwelijkGetuigen", "Getuigen");
  ZetPopup(dckHuwelijkGetuigen, "PupHuwGetuigen");
  // Extra width is divided three to two: of 100 pixels the marriage fields get 60 and the
  // witnesses 40.
  boven->setStretchFactor(0, 3);
  boven->setStretchFactor(1, 2);
  dckHuwelijkNotitie = MaakDock(mdHuwelijk, "dckHuwelijkNotitie", "Notitie");
  dckHuwelijkNotitie->setWidget(maak.Memo("_RELANOTE", "Notitie bij relatie|4"));
  mdHuwelijk->setStretchFactor(0, 3);
  mdHuwelijk->setStretchFactor(1, 1);
}

void TFrmPersoon::BouwTabOverlijden() {
  const Maker maak{this, [this](QWidget* w) { DataVeldToevoegen(w); }};
  TabOverlijden = Tab(PageMain, "TabOverlijden", "Overlijden");
  mdOverlijden = Vul(TabOverlijden, MaakMultiDock(Qt::Vertical, "mdOverlijden"));
  QSplitter* boven = MaakMultiDock(Qt::Horizontal, "mdOverlijdenBoven");
  mdOverlijden->addWidget(boven);

  dckOverlijdenOverlijden = MaakDock(boven, "dckOverlijdenOverlijden", "Overlijden");
  QWidget* overlijden = Paneel();
  Velden o(overlijden);
  o.Rij("Oorzaak", maak.Edit("_DEATCAUS", "Oorzaak"));
  o.Rij("Tijd", maak.Edit("_DEATTIME", "Tijd"));
  o.Rij("Bron", maak.Edit("_DEATSOUR", "Bron"));
  o.Heel(maak.Check("_DEAT", "Ovl"));
  o.Einde();
  dckOverlijdenOverlijden->setWidget(overlijden);

  dckOverlijdenAangifte = MaakDock(boven, "dckOverlijdenAangifte", "Aangifte");
  QWidget* aangifte = Paneel();
  Velden a(aangifte);
  a.Rij("Datum", maak.Edit("_DEARDATE", "Datum"));
  a.Rij("Bron", maak.Edit("_DEARSOUR", "Bron"));
  a.Einde();
  dckOverlijdenAangifte->setWidget(aangifte);

  dckOverlijdenBegrafenis = MaakDock(boven, "dckOverlijdenBegrafenis", "Begrafenis");
  QWidget* begrafenis = Paneel();
  auto* b = new QVBoxLayout(begrafenis);
  b->setContentsMargins(0, 0, 0, 0);
  auto* vorm = new QHBoxLayout();
  // No margin at the bottom, since the field panel below brings its own margin of 4.
  vorm->setContentsMargins(4, 4, 4, 0);
  lblBegrafenis = MaakLabel("lblBegrafenis", "Begrafenis");
  imgBegrafenis = MaakLabel("imgBegrafenis", "");
  for (QLabel* l : {lblBegrafenis, imgBegrafenis}) {
    ZetHint(l, "Klik op muisknop om te wijzigen|4");
    ZetPopup(l, "pupBegrafenis");
  }
  for (QLabel* l : {lblBegrafenis, imgBegrafenis}) {
    OpGebeurtenis(l, QEvent::MouseButtonPress, [this](QEvent*) { imgBegrafenisMouseDown(); });
  }
  vorm->addWidget(lblBegrafenis);
  vorm->addWidget(imgBegrafenis);
  vorm->addStretch(1);
  b->addLayout(vorm);
  // The fields need a panel of their own: begrafenis already has the vertical layout, and Velden
  // installs a grid on the widget it is given.
  QWidget* velden = Paneel();
  Velden v(velden);
  v.Rij("Datum", maak.Edit("_BURIDATE2", "Datum"));
  v.Plaats(maak.Edit("_BURIPLAC2", "Plaats"));
  v.Rij("Bron", maak.Edit("_BURISOUR", "Bron"));
  v.Einde();
  b->addWidget(velden, 1);
  dckOverlijdenBegrafenis->setWidget(begrafenis);

  dckOverlijdenGetuigen = MaakDock(mdOverlijden, "dckOverlijdenGetuigen", "Getuigen");
  ZetPopup(dckOverlijdenGetuigen, "PupOvlGetuigen");
  dckOverlijdenNotitie = MaakDock(mdOverlijden, "dckOverlijdenNotitie", "Notitie");
  dckOverlijdenNotitie->setWidget(maak.Memo("_DEATNOTE", "Notitie bij overlijden|4"));
}

void TFrmPersoon::BouwTabFeitVerwantenGroep() {
  // The name TabFeit is what ActievePagina looks for to recognise the facts page. No Maker is
  // needed in this method, as none of its three tabs holds registered data fields.
  TabFeit = Tab(PageMain, "TabFeit", "Feiten");
  mdFeit = Vul(TabFeit, MaakMultiDock(Qt::Vertical, "mdFeit"));
  dckFeitFeit =
      MaakDock(mdFeit, "dckFeitFeit", "Feiten",
               "Gebruik rechter muisknop voor toevoegen, wijzigen of verwijderen van feit|4");
  ZetPopup(dckFeitFeit, "PupFeit");
  dckFeitGetuige = MaakDock(mdFeit, "dckFeitGetuige", "Getuige bij:");
  mdFeit->setStretchFactor(0, 3);
  mdFeit->setStretchFactor(1, 1);

  TabSheet1 = Tab(PageMain, "TabSheet1", "Verwanten");
  mdVerwanten = Vul(TabSheet1, MaakMultiDock(Qt::Vertical, "mdVerwanten"));
  dckVerwanten = MaakDock(mdVerwanten, "dckVerwanten", "Verwanten");
  Panel3 = Paneel("Panel3");
  // An empty layout, kept by the panel and reached through layout(), as with pnlChronologie.
  new QVBoxLayout(Panel3);
  Panel3->layout()->setContentsMargins(0, 0, 0, 0);
  dckVerwanten->setWidget(Panel3);
  dckVerwantschapslijn = MaakDock(mdVerwanten, "dckVerwantschapslijn", "Verwantschapslijn");
  Panel6 = Paneel("Panel6");
  dckVerwantschapslijn->setWidget(Panel6);
  mdVerwantschapslijn = Vul(Panel6, MaakMultiDock(Qt::Horizontal, "mdVerwantschapslijn"));
  dckVerwantschapLeft = MaakDock(mdVerwantschapslijn, "dckVerwantschapLeft", "");
  dckVerwantschapRight = MaakDock(mdVerwantschapslijn, "dckVerwantschapRight", "");
  for (QDockWidget* d : {dckVerwantschapLeft, dckVerwantschapRight}) {
    // A widget of one's own replaces the standard title bar, and an empty one leaves nothing to
    // see. Passing null would bring the standard bar back. Each dock needs its own widget, because
    // the dock becomes its owner.
    d->setTitleBarWidget(new QWidget(d));  // the line's own grid header names it
  }
  mdVerwanten->setStretchFactor(0, 2);
  mdVerwanten->setStretchFactor(1, 1);

  TabGroep = Tab(PageMain, "TabGroep", "Groepen");
  mdGroep = Vul(TabGroep, MaakMultiDock(Qt::Horizontal, "mdGroep"));
  dckGroep = MaakDock(mdGroep, "dckGroep", "Groepen");
  ZetPopup(dckGroep, "PupGroep");
  dckGroepPersonen = MaakDock(mdGroep, "dckGroepPersonen", "Personen");
}

void TFrmPersoon::BouwTabDiversen() {
  const Maker maak{this, [this](QWidget* w) { DataVeldToevoegen(w); }};
  TabDiversen = Tab(PageMain, "TabDiversen", "Diversen");
  auto* raster = new QGridLayout(TabDiversen);
  raster->setContentsMargins(8, 8, 8, 8);
  raster->setVerticalSpacing(2);
  raster->setHorizontalSpacing(24);
  const auto kop = [](const char* naam, const char* tekst) {
    QLabel* l = MaakLabel(naam, tekst);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
  };

  // Left column: privacy and its note.
  auto* privacy = new QVBoxLayout();
  LblPrivacy = kop("LblPrivacy", "Privacy");
  privacy->addWidget(LblPrivacy);
  privacy->addWidget(maak.Check("_PRIV", "Uitsluiten van publicatie"));
  // Maker has no method for labels, so this one is registered by hand below. It takes part as a
  // data field, but the user cannot type in it.
  QLabel* reden = MaakLabel("_PRIVREAS", "privacy reden");
  reden->setWordWrap(true);  // the reason may be longer than the column is wide
  maak.registreer(reden);
  privacy->addWidget(reden);
  privacy->addWidget(maak.Check("_PERMCHCK", "Toestemming tot publicatie verleend"));
  LblMemoToestemming = MaakLabel("LblMemoToestemming", "Notitie");
  privacy->addWidget(LblMemoToestemming);
  DataMemo* toestemming = maak.Memo("_PERMNOTE");
  // The only item in this column with a stretch, so the note takes the spare height and the boxes
  // keep theirs.
  privacy->addWidget(toestemming, 1);
  LblControle = kop("LblControle", "Controleer gegevens");
  privacy->addWidget(LblControle);
  privacy->addWidget(maak.Check("_EXCLVERI", "Uitsluiten van controle"));
  // Spans both rows of the grid, because the right column consists of two blocks, in rows 0 and 1.
  raster->addLayout(privacy, 0, 0, 2, 1);

  // Right column: presentation with its preview, then research points.
  auto* presentatie = new QGridLayout();
  presentatie->setVerticalSpacing(2);
  LblOpmaak = kop("LblOpmaak", "Presentatie");
  presentatie->addWidget(LblOpmaak, 0, 0, 1, 3);
  presentatie->addWidget(maak.Check("_PERSBOLD", "Vet"), 1, 0);
  presentatie->addWidget(maak.Check("_PERSITAL", "Schuin"), 1, 1);
  presentatie->addWidget(maak.Check("_PERSUNDE", "Onderstreept"), 1, 2);
  auto* kleur = new QHBoxLayout();
  // The box has no text of its own; the button and the preview beside it serve as its caption.
  kleur->addWidget(maak.Check("_PERSCOLO", ""));
  ButKleur = new QToolButton();
  ButKleur->setObjectName(QStringLiteral("ButKleur"));
  ButKleur->setText(QStringLiteral("kleur"));
  ZetHint(ButKleur, "Kleur van de persoon (Shift+klik voor standaardkleur)|6");
  // The clicked signal does not carry the modifier keys, so they are asked for at the moment of
  // the click.
  connect(ButKleur, &QToolButton::clicked, this,
          [this] { ButKleurClick(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
  kleur->addWidget(ButKleur);
  LblPresentatie = MaakLabel("LblPresentatie", "Voorbeeld");
  kleur->addSpacing(LblPresentatie->fontMetrics().averageCharWidth() * 2);
  kleur->addWidget(LblPresentatie);
  kleur->addStretch(1);
  presentatie->addLayout(kleur, 2, 0, 1, 3);
  raster->addLayout(presentatie, 0, 1);

  auto* uitzoeken = new QGridLayout();
  uitzoeken->setVerticalSpacing(2);
  LblUitzoeken = kop("LblUitzoeken", "Uitzoeken");
  uitzoeken->addWidget(LblUitzoeken, 0, 0, 1, 2);
  uitzoeken->addWidget(maak.Check("_INQUBIRT", "Geboorte"), 1, 0);
  uitzoeken->addWidget(maak.Check("_INQURELA", "Relatie"), 2, 0);
  uitzoeken->addWidget(maak.Check("_INQUDEAT", "Overlijden"), 3, 0);
  uitzoeken->addWidget(maak.Check("_INQUCHIL", "Kinderen"), 4, 0);
  // Each pair is a check box without text and the edit beside it that holds its description. Rows
  // 0 to 4 are taken by the heading and the four fixed points, so the pairs land in rows 5, 6 and
  // 7; rij ends at 8, the empty row that gets the stretch. An extra pair needs no other change
  // here.
  const char* const vrij[][2] = {
      {"_INQUVAR1", "_INQUVAR1CAT"}, {"_INQUVAR2", "_INQUVAR2CAT"}, {"_INQUVAR3", "_INQUVAR3CAT"}};
  int rij = 5;
  for (const auto& v : vrij) {
    uitzoeken->addWidget(maak.Check(v[0], ""), rij, 0);
    uitzoeken->addWidget(maak.Edit(v[1], "Omschrijving"), rij, 1);
    ++rij;
  }
  uitzoeken->setColumnStretch(1, 1);
  uitzoeken->setRowStretch(rij, 1);
  raster->addLayout(uitzoeken, 1, 1);
  raster->setColumnStretch(0, 1);
  raster->setColumnStretch(1, 1);
  // Only the lower row grows, which keeps the presentation block at its natural height at the top
  // right.
  raster->setRowStretch(1, 1);
}

void TFrmPersoon::BouwTabDebugEnOnline() {
  TabDebug = Tab(PageMain, "TabDebug", "DEBUG");
  // Not made through a Maker, so it is not registered as a data field; the same goes for the
  // controls on the online page.
  DebugMemo = Vul(TabDebug, new MemoVeld());
  DebugMemo->setObjectName(QStringLiteral("DebugMemo"));
  SetControlTag(DebugMemo, 1);  // the program's own output

  TabOnlineInformatie = Tab(PageMain, "TabOnlineInformatie", "Online informatie");
  auto* online = new QVBoxLayout(TabOnlineInformatie);
  online->setContentsMargins(0, 0, 0, 0);
  PnlOnlineTop = Paneel("PnlOnlineTop");
  auto* top = new QGridLayout(PnlOnlineTop);
  ButTovanMatch = new QToolButton();
  ButTovanMatch->setObjectName(QStringLiteral("ButTovanMatch"));
  ButTovanMatch->setText(QStringLiteral("Get matches"));
  ZetHint(ButTovanMatch, "Get matches");
  connect(ButTovanMatch, &QToolButton::clicked, this, [this] { ButTovanMatchClick(); });
  // Spans the four rows of the grid beside it; aligned to the top, it keeps its own height instead
  // of being stretched over them.
  top->addWidget(ButTovanMatch, 0, 0, 4, 1, Qt::AlignTop);
  // Takes the member by reference, so one call both fills it and returns the widget for the grid.
  // The edits are read-only: their text can be selected and copied, but not changed by the user.
  const auto edit = [](QLineEdit*& veld, const char* naam) {
    veld = new QLineEdit();
    veld->setObjectName(QString::fromLatin1(naam));
    veld->setReadOnly(true);
    return veld;
  };
  const auto waarde = [](QLabel*& veld, const char* naam) {
    veld = MaakLabel(naam, "");
    return veld;
  };
  top->addWidget(MaakLabel("LblLink", "Link"), 0, 1);
  top->addWidget(edit(EdtTovanStatus, "EdtTovanStatus"), 0, 2);
  top->addWidget(MaakLabel("LblRequestId", "Request ID"), 1, 1);
  top->addWidget(edit(EdtRequestId, "EdtRequestId"), 1, 2);
  top->addWidget(MaakLabel("LblCalled", "Called"), 2, 1);
  top->addWidget(edit(EdtCall, "EdtCall"), 2, 2);
  top->addWidget(MaakLabel("LblNextCall", "Next call"), 3, 1);
  top->addWidget(edit(EdtCallNext, "EdtCallNext"), 3, 2);
  top->addWidget(MaakLabel("LblMatches", "Matches"), 0, 3);
  top->addWidget(waarde(LblMatchesWaarde, "LblMatchesWaarde"), 0, 4);
  top->addWidget(MaakLabel("LblSearched", "Searched"), 1, 3);
  top->addWidget(waarde(LblSearchedWaarde, "LblSearchedWaarde"), 1, 4);
  top->addWidget(MaakLabel("LblError", "Error"), 2, 3);
  top->addWidget(waarde(LblErrorWaarde, "LblErrorWaarde"), 2, 4);
  top->addWidget(MaakLabel("LblWait", "Wait"), 3, 3);
  top->addWidget(waarde(LblWaitWaarde, "LblWaitWaarde"), 3, 4);
  // Captions stand in columns 1 and 3, values in 2 and 4. The value columns share the spare width
  // equally.
  top->setColumnStretch(2, 1);
  top->setColumnStretch(4, 1);
  online->addWidget(PnlOnlineTop);
  PnlOnlineInformatieClient = Paneel("PnlOnlineInformatieClient");
  ListResult = Vul(PnlOnlineInformatieClient, new QTreeWidget());
  ListResult->setObjectName(QStringLiteral("ListResult"));
  ListResult->setHeaderHidden(true);
  // With the only stretch on this page, the result list takes all the height the top panel leaves.
  online->addWidget(PnlOnlineInformatieClient, 1);
}
