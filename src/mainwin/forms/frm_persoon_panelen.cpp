// The toolbars, the left pane with the person's core fields and the status
// bar of the main window.
#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/forms/hoofdvenster_iconen.h"
#include "mainwin/grid_anker.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"

using namespace frm_persoon_bouw;

namespace {

// The bar is made without a parent; addToolBar in BouwToolbars makes the window its owner. Qt's
// saveState and restoreState recognise a bar by its object name, so the name must be unique and
// stay the same.
QToolBar* MaakBalk(const char* naam, const char* titel) {
  auto* balk = new QToolBar(Cp1252ToQString(titel));
  balk->setObjectName(QString::fromLatin1(naam));
  balk->setMovable(true);
  balk->setFloatable(false);
  return balk;
}

}  // namespace

// Makes one button on a bar. When the named action exists, the bar makes the button from it and
// click, text and enabled state come from the action; otherwise a plain button is built from the
// hint. dropdown adds an arrow with a menu beside the button, popup a menu bound through ZetPopup.
QToolButton* TFrmPersoon::Knop(QToolBar* balk, const char* naam, const char* hint,
                               const char* actie, const char* dropdown, const char* popup) {
  const QString objectnaam = QString::fromLatin1(naam);
  QAction* a = actie != nullptr ? Actie(QString::fromLatin1(actie)) : nullptr;
  // Looked up by the button's name and not the action's, in both branches.
  const QIcon icoon = KnopIcoon(objectnaam);
  QToolButton* knop = nullptr;
  if (a != nullptr) {
    // The action's picture shows in its menu items too; the button follows
    // the action's state, its visibility included.
    if (a->icon().isNull()) a->setIcon(icoon);
    balk->addAction(a);
    // The bar creates its button during addAction, so it can be asked for only after that line.
    knop = qobject_cast<QToolButton*>(balk->widgetForAction(a));
    if (knop == nullptr) {  // a bar that made no button of its own
      knop = new QToolButton(balk);
      knop->setDefaultAction(a);
      balk->addWidget(knop);
    }
    // The action keeps the tooltip; the icon number is the button's own.
    const char* bar = hint != nullptr ? std::strchr(hint, '|') : nullptr;
    // Only a hint with a bar carries an icon number: "Vorige persoon|4" sets the property, while
    // the null hint of ButOpen leaves it unset. The text before the bar is not used in this
    // branch.
    if (bar != nullptr) knop->setProperty(kHintIcoonProperty, HintIcoonNummer(hint));
  } else {
    knop = new QToolButton(balk);
    ZetHint(knop, hint);
    // Until the action exists the button shows the text of its hint.
    QString tekst = knop->toolTip();
    // The text falls back in steps: the tooltip that came from the hint, then the name of the
    // action, then the name of the button. The button therefore never stays blank, and the tooltip
    // gets the same text if it was empty.
    if (tekst.isEmpty()) tekst = QString::fromLatin1(actie != nullptr ? actie : naam);
    knop->setText(tekst);
    if (knop->toolTip().isEmpty()) knop->setToolTip(tekst);
    knop->setIcon(icoon);
    balk->addWidget(knop);
  }
  // Set after both branches, because a button made by the bar has no name from here yet.
  knop->setObjectName(objectnaam);
  knop->setAutoRaise(true);
  if (dropdown != nullptr) {
    // A menu that is not found leaves an ordinary button without an arrow.
    if (QMenu* menu = Menu(QString::fromLatin1(dropdown))) {
      knop->setMenu(menu);
      // Only the arrow opens the menu; the rest of the button still performs its own click.
      knop->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
  if (popup != nullptr) ZetPopup(knop, popup);
  return knop;
}

// Builds the nine bars and puts them in the window. Knop looks up actions and drop-down menus
// once, so those must have been made before this runs; one made later is not picked up by its
// button.
void TFrmPersoon::BouwToolbars() {
  TBBestand = MaakBalk("TBBestand", "Bestand");
  ButNew = Knop(TBBestand, "ButNew", "Nieuwe stamboom...|4", "ActBestandNieuw");
  ButOpen = Knop(TBBestand, "ButOpen", nullptr, "ActBestandOpen", "PupBestandenlijst");
  butBestandBewaren = Knop(TBBestand, "butBestandBewaren", nullptr, "ActBestandSave");

  TBPersoon = MaakBalk("TBPersoon", "Persoon");
  ButNieuwPersoon = Knop(TBPersoon, "ButNieuwPersoon", nullptr, "ActPersoonNieuw");
  ButVerwijderPersoon =
      Knop(TBPersoon, "ButVerwijderPersoon", "Persoon verwijderen...|4", "ActPersoonVerwijder");

  TBGoto = MaakBalk("TBGoto", "TBGoto");
  ButPrev = Knop(TBGoto, "ButPrev", "Vorige persoon|4", "ActGotoVorige");
  ButHome = Knop(TBGoto, "ButHome", "Ga naar referentiepersoon|4", "ActGotoReferentie");
  ButNext = Knop(TBGoto, "ButNext", "Volgende persoon|4", "ActGotoVolgende");

  TBFamilie = MaakBalk("TBFamilie", "Familie");
  struct Goto {
    // A pointer to member, so that the loop below can store each button in its own field of the
    // window.
    QToolButton* TFrmPersoon::*knop;
    const char* naam;
    const char* hint;
    const char* tekst;
    const char* dropdown;
  };
  // Their mouse handling is the navigation's (KoppelNavigatie).
  const Goto gotos[] = {
      {&TFrmPersoon::ButGotoVader, "ButGotoVader", "Ga naar vader (F2)|4", "Vader", "PupGotoVader"},
      {&TFrmPersoon::ButGotoMoeder, "ButGotoMoeder", "Ga naar moeder (F3)|4", "Moeder",
       "PupGotoMoeder"},
      {&TFrmPersoon::ButGotoGezin, "ButGotoGezin", "Ga naar broer/zuster|4", "Broer/zuster",
       "PupGotoGezin"},
      {&TFrmPersoon::ButGotoPartner, "ButGotoPartner", "Ga naar partner|4", "Partner",
       "PupGotoPartner"},
      {&TFrmPersoon::ButGotoKind, "ButGotoKind", "Ga naar kind|4", "Kind", "PupGotoKind"},
  };
  for (const Goto& g : gotos) {
    // No action is given, so Knop takes its branch for plain buttons and uses the hint as text.
    QToolButton* knop = Knop(TBFamilie, g.naam, g.hint, nullptr, g.dropdown);
    // Replaces the long text from the hint by the short caption: the tooltip keeps speaking of
    // going to the father, the button says just "Vader".
    knop->setText(Cp1252ToQString(g.tekst));
    this->*g.knop = knop;
  }

  TBZoek = MaakBalk("TBZoek", "Zoeken");
  ButZoek = Knop(TBZoek, "ButZoek", nullptr, "ActStamboomZoeken");

  TBOverzicht = MaakBalk("TBOverzicht", "Overzicht");
  ButRapporten = Knop(TBOverzicht, "ButRapporten", nullptr, "ActVensterRapporten", "PupRapport");
  // The event type is fixed to a mouse press, which makes the cast to QMouseEvent valid. The
  // handler is told which button was pressed, something a clicked signal would not tell.
  OpGebeurtenis(ButRapporten, QEvent::MouseButtonPress, [this](QEvent* e) {
    ButRapportenMouseDown(static_cast<QMouseEvent*>(e)->button());
  });
  // A separator is a QAction in Qt, in spite of the name of the field. It divides the reports
  // button from the print buttons that follow.
  ToolButton3 = TBOverzicht->addSeparator();
  ToolButton3->setObjectName(QStringLiteral("ToolButton3"));
  // The menu goes in as popup and not as dropdown, so this button and the four after it have no
  // arrow beside them.
  ButPrnKwartier = Knop(TBOverzicht, "ButPrnKwartier", "Voorgeslacht (tekst)|3", "ActOvzKSTekst",
                        nullptr, "PupVoorgeslacht");
  ButPrnGKwartier = Knop(TBOverzicht, "ButPrnGKwartier", "Voorgeslacht (grafisch)|6",
                         "ActOvzKSGrafisch", nullptr, "PupGrafischVoorgeslacht");
  ButPrnPersoon = Knop(TBOverzicht, "ButPrnPersoon", "Persoonskaart|3", "ActOvzPRS", nullptr,
                       "PupPersoonskaart");
  ButPreview = Knop(TBOverzicht, "ButPreview", "Nageslacht (tekst)|3", "ActOvzGENTekst", nullptr,
                    "PupNageslacht");
  ButPrnGGenealogie = Knop(TBOverzicht, "ButPrnGGenealogie", "Nageslacht (grafisch)|6",
                           "ActOvzGENGrafisch", nullptr, "PupGrafischNageslacht");

  TBVenster = MaakBalk("TBVenster", "Venster");
  ButIndex = Knop(TBVenster, "ButIndex", "Personenlijst...|4", "ActVensterPersonenlijst");
  ButGroep = Knop(TBVenster, "ButGroep", nullptr, "ActVensterGroep");
  Butkalender = Knop(TBVenster, "Butkalender", "Kalender...|4", "ActVensterKalender");
  ButVerwantschap = Knop(TBVenster, "ButVerwantschap", nullptr, "ActVensterVerwantschap");

  TBExtra = MaakBalk("TBExtra", "TBExtra");
  ButVeiligheidskopie = Knop(TBExtra, "ButVeiligheidskopie", "Veiligheidskopie maken...|6",
                             "ActBestandVeiligheidskopie");
  ButInstellingen = Knop(TBExtra, "ButInstellingen", "Instellingen...|4", "ActBestandInstellingen");

  TBHelp = MaakBalk("TBHelp", "TBHelp");
  ButHelp = Knop(TBHelp, "ButHelp", "Help...|4", "ActHelp");

  // The order of this list is the order in which the bars are first laid out along the top.
  for (QToolBar* balk :
       {TBBestand, TBPersoon, TBGoto, TBFamilie, TBZoek, TBOverzicht, TBVenster, TBExtra, TBHelp}) {
    addToolBar(Qt::TopToolBarArea, balk);
    // The hint has no text before its bar, only the icon number.
    ZetHint(balk, "|4");
    ZetPopup(balk, "PupTB");
  }
}

// Builds the left pane in three steps: the docks, then the widgets of the person dock, then the
// grid that arranges them. Splitter2 must exist already, since the finished pane is added to it at
// the end.
void TFrmPersoon::BouwLinkerPaneel() {
  PnlLinks = new QWidget();
  PnlLinks->setObjectName(QStringLiteral("PnlLinks"));
  auto* links = new QVBoxLayout(PnlLinks);
  links->setContentsMargins(0, 0, 0, 0);
  mdPersoon = MaakMultiDock(Qt::Vertical, "mdPersoon", PnlLinks);
  links->addWidget(mdPersoon);
  // A resize of the stacked docks is what reports here that the division between left and right
  // has moved.
  OpGebeurtenis(mdPersoon, QEvent::Resize, [this](QEvent*) { SplitLeftRightMoved(); });

  // The person dock has to come first: the stretch factors below go by position and treat index 0
  // as this dock.
  dckPersoon = MaakDock(mdPersoon, "dckPersoon", "Persoon");
  dckOuder = MaakDock(mdPersoon, "dckOuder", "Ouders",
                      "Gebruik rechter muisknop voor toevoegen en verwijderen van ouder|3");
  ZetPopup(dckOuder, "pupOuder");
  dckPartner = MaakDock(mdPersoon, "dckPartner", "Partner",
                        "Gebruik rechter muisknop voor toevoegen en verwijderen van partner|3");
  ZetPopup(dckPartner, "PupPartner");
  // PaneelKnop copies the title of the dock into a title bar of its own, so the dock must have its
  // title by now.
  ButRelatieDown = PaneelKnop(dckPartner, "ButRelatieDown", "PupPartner");
  dckKind = MaakDock(mdPersoon, "dckKind", "Kinderen",
                     "Gebruik rechter muisknop voor toevoegen en verwijderen van kind|3");
  ZetPopup(dckKind, "PupKind");
  ButKinderenDown = PaneelKnop(dckKind, "ButKinderenDown", "PupKind");
  dchGezin = MaakDock(mdPersoon, "dchGezin", "Gezin");
  // The core fields need a fixed height, so extra height goes to the docks after them, in equal
  // shares; the person dock gets none.
  mdPersoon->setStretchFactor(0, 0);
  for (int i = 1; i < mdPersoon->count(); ++i) mdPersoon->setStretchFactor(i, 1);

  Panel1 = new QWidget();
  Panel1->setObjectName(QStringLiteral("Panel1"));
  dckPersoon->setWidget(Panel1);
  auto* raster = new QGridLayout(Panel1);
  raster->setContentsMargins(4, 4, 4, 4);
  raster->setHorizontalSpacing(4);
  raster->setVerticalSpacing(2);

  // Makes an input field and registers it with DataVeldToevoegen, under the object name given
  // here. A field built without this helper would miss that registration. The layout that receives
  // the field gives it its parent.
  const auto edit = [this](const char* naam, const char* hint) {
    auto* e = new QLineEdit();
    e->setObjectName(QString::fromLatin1(naam));
    ZetHint(e, hint);
    DataVeldToevoegen(e);
    return e;
  };
  // The label is captured by value, as the pointer parameter is gone by the time of the double
  // click; ControlClick is told which label it was.
  const auto dubbelklik = [this](QLabel* label) {
    OpGebeurtenis(label, QEvent::MouseButtonDblClick,
                  [this, label](QEvent*) { ControlClick(label); });
  };

  LblCode = MaakLabel("LblCode", "Code");
  LblNaam = MaakLabel("LblNaam", "Naam");
  LblGeboorte = MaakLabel("LblGeboorte", "Geb");
  ZetHint(LblGeboorte, "Geboren (Dubbelklik om tabblad Geboorte te openen)");
  LblGedoopt = MaakLabel("LblGedoopt", "Ged");
  ZetHint(LblGedoopt, "Gedoopt (Dubbelklik om tabblad Geboorte te openen)");
  LblOverlijden = MaakLabel("LblOverlijden", "Ovl");
  ZetHint(LblOverlijden, "Overleden (Dubbelklik om tabblad Overlijden te openen)");
  LblBegraven = MaakLabel("LblBegraven", "Bgr");
  ZetHint(LblBegraven, "Begraven (Dubbelklik om tabblad Overlijden te openen)|4");
  ZetPopup(LblBegraven, "pupBegrafenis");
  LblGeboorteTe = MaakLabel("LblGeboorteTe", "te");
  LblGedooptTe = MaakLabel("LblGedooptTe", "te");
  LblOverlijdenTe = MaakLabel("LblOverlijdenTe", "te");
  LblBegravenTe = MaakLabel("LblBegravenTe", "te");
  // Both the caption and the "te" of the burial row get this menu, so that it opens from either
  // one.
  ZetPopup(LblBegravenTe, "pupBegrafenis");
  // The "te" labels take part as well, so a double click works at both places in a row.
  for (QLabel* l : {LblCode, LblNaam, LblGeboorte, LblGedoopt, LblOverlijden, LblBegraven,
                    LblGeboorteTe, LblGedooptTe, LblOverlijdenTe, LblBegravenTe}) {
    dubbelklik(l);
  }

  // Sex and age are labels, not input fields, yet they are registered as data fields just like the
  // edits.
  QLabel* sex = MaakLabel("_SEX", "Vrouw");
  ZetHint(sex, "Geslacht (Klik om te wijzigen)|8");
  ZetPopup(sex, "pupGeslacht");
  OpGebeurtenis(sex, QEvent::MouseButtonRelease, [this](QEvent* e) {
    // The right button is left out because it belongs to the menu pupGeslacht; without the test,
    // asking for the menu would also count as a click.
    if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) _SEXClick();
  });
  DataVeldToevoegen(sex);
  QLabel* leeftijd = MaakLabel("_AGE", "000");
  ZetHint(leeftijd, "Leeftijd");
  DataVeldToevoegen(leeftijd);
  imgGeslacht = MaakLabel("imgGeslacht", "");
  ZetHint(imgGeslacht, "Klik op muisknop voor wijzigen van relatievorm|4");
  ZetPopup(imgGeslacht, "pupGeslacht");
  // Unlike the label beside it, the picture reacts to the press, and to whichever mouse button is
  // used.
  OpGebeurtenis(imgGeslacht, QEvent::MouseButtonPress, [this](QEvent*) { imgGeslachtMouseDown(); });

  // The badge that ShowOnlineResult colours, fills and shows. It is a plain frame without a click
  // of its own, so the click is caught on the label inside it.
  ButOnlineResult = new QFrame();
  ButOnlineResult->setObjectName(QStringLiteral("ButOnlineResult"));
  ButOnlineResult->setFrameShape(QFrame::StyledPanel);
  auto* online = new QHBoxLayout(ButOnlineResult);
  online->setContentsMargins(4, 0, 4, 0);
  LblMatchCount = MaakLabel("LblMatchCount", "888", ButOnlineResult);
  SetControlTag(LblMatchCount, 1);  // a number, not a word
  online->addWidget(LblMatchCount);
  OpGebeurtenis(LblMatchCount, QEvent::MouseButtonRelease,
                [this](QEvent*) { ButOnlineResultClick(); });
  ButOnlineResult->hide();  // shown by the online matching when it has results

  QLineEdit* code = edit("_CODE", "Eigen code van de persoon");
  QLineEdit* achternaam = edit("_SURN", "Achternaam");
  QLineEdit* voornamen = edit("_NAMEFIRS", "Voornamen");
  QLineEdit* tussenvoegsel = edit("_NAMEPREF", "Tussenvoegsel(s)");
  QLineEdit* roepnaam = edit("_NAMENICK", "Roepnaam");

  // Code, sex and age; first names and call name; prefix and surname; then
  // one row per event: date, "te", place.
  auto* kop = new QHBoxLayout();
  kop->setSpacing(4);
  kop->addWidget(code, 1);
  kop->addWidget(imgGeslacht);
  kop->addWidget(sex);
  kop->addWidget(leeftijd);
  raster->addWidget(LblCode, 0, 0);
  // The three name and code rows span columns 1 to 3, so their own stretch factors count there and
  // not the column widths of the event rows.
  raster->addLayout(kop, 0, 1, 1, 3);
  auto* namen = new QHBoxLayout();
  namen->setSpacing(4);
  namen->addWidget(voornamen, 3);  // a call name is one name of them
  namen->addWidget(roepnaam, 1);
  raster->addWidget(LblNaam, 1, 0);
  raster->addLayout(namen, 1, 1, 1, 3);
  auto* achter = new QHBoxLayout();
  achter->setSpacing(4);
  achter->addWidget(tussenvoegsel, 1);
  // Without a stretch factor the badge takes just the width it needs, and while hidden it takes
  // none, leaving the row to prefix and surname.
  achter->addWidget(ButOnlineResult);
  achter->addWidget(achternaam, 4);
  raster->addLayout(achter, 2, 1, 1, 3);

  // One event row: the caption and "te" are labels made above, the two edits are named here and
  // made in the loop.
  struct Regel {
    QLabel* label;
    const char* datum;
    const char* datum_hint;
    QLabel* te;
    const char* plaats;
    const char* plaats_hint;
  };
  const Regel regels[] = {
      {LblGeboorte, "_BIRTDATE", "Datum geboorte", LblGeboorteTe, "_BIRTPLAC", "Plaats geboren"},
      {LblGedoopt, "_BAPTDATE", "Datum doop", LblGedooptTe, "_BAPTPLAC", "Plaats doop"},
      {LblOverlijden, "_DEATDATE", "Datum overlijden", LblOverlijdenTe, "_DEATPLAC",
       "Plaats overlijden"},
      {LblBegraven, "_BURIDATE", "Begraven", LblBegravenTe, "_BURIPLAC", "Begraafplaats"},
  };
  // Rows 0 to 2 hold the code, first names and surname, so the events start at 3. After four
  // events rij is 7.
  int rij = 3;
  for (const Regel& r : regels) {
    raster->addWidget(r.label, rij, 0);
    // For the width set below: with a sample text of 70 pixels and a frame of 2 the minimum
    // becomes 70 + 2 * 2 + 6 = 80 pixels. It is measured in the field's own font, so a larger font
    // widens the column too.
    QLineEdit* datum = edit(r.datum, r.datum_hint);
    // A whole day, month and year fit; the place gets the rest.
    datum->setMinimumWidth(datum->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000")) +
                           2 * datum->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6);
    raster->addWidget(datum, rij, 1);
    raster->addWidget(r.te, rij, 2);
    QLineEdit* plaats = edit(r.plaats, r.plaats_hint);
    ZetPlaatsBreedte(plaats);
    raster->addWidget(plaats, rij, 3);
    ++rij;
  }
  raster->setColumnStretch(3, 1);  // the places take what the dates leave
  // rij is now one past the last event, an empty row. It takes the spare height, so the filled
  // rows stay together at the top.
  raster->setRowStretch(rij, 1);

  Splitter2->addWidget(PnlLinks);
}

void TFrmPersoon::BouwStatusBalk() {
  // QMainWindow creates its status bar at the first call of statusBar(), so there is no separate
  // construction here.
  QStatusBar* balk = statusBar();
  balk->setObjectName(QStringLiteral("StatusBar"));
  ZetPopup(balk, "pupReferentie");
  // Panel 0 holds the mouse icons, 1 to 6 the texts of the current person.
  const int rek[] = {0, 2, 2, 2, 2, 1, 1};
  // The seven is the number of entries in rek and both must change together. The factors add up to
  // 10: of 1000 spare pixels panels 1 to 4 get about 200 each, panels 5 and 6 about 100 each, and
  // panel 0 nothing.
  for (int i = 0; i < 7; ++i) {
    auto* panel = new QLabel();
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    SetControlTag(panel, 1);  // filled with texts that are translated already
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    // With an average character of 7 pixels, panel 0 is at least 28 wide and the others 56, so an
    // empty panel does not shrink away.
    panel->setMinimumWidth(panel->fontMetrics().averageCharWidth() * (i == 0 ? 4 : 8));
    balk->addWidget(panel, rek[i]);
    // The position in status_panelen_ equals the panel number, which holds only while this loop
    // runs once and adds in order.
    status_panelen_.push_back(panel);
  }
  pbStatus = new TCGauge();
  pbStatus->setObjectName(QStringLiteral("pbStatus"));
  // A permanent widget sits at the right end and is not covered by temporary status messages, as
  // the panels added with addWidget are.
  balk->addPermanentWidget(pbStatus);
}

// Gives a dock a title bar with a menu button. A custom title bar replaces the whole one that Qt
// draws, caption included, so the caption has to be rebuilt as a label.
QToolButton* TFrmPersoon::PaneelKnop(QDockWidget* dock, const char* naam, const char* popup) {
  // The caption keeps following the dock's title, which translation sets.
  auto* balk = new QWidget(dock);
  auto* rij = new QHBoxLayout(balk);
  rij->setContentsMargins(4, 1, 1, 1);
  rij->setSpacing(2);
  auto* titel = new QLabel(dock->windowTitle(), balk);
  // A long place in the caption goes to a second line, not past the panel.
  titel->setWordWrap(true);
  // A single copy of the title would go stale as soon as the title changes.
  connect(dock, &QDockWidget::windowTitleChanged, titel, &QLabel::setText);
  rij->addWidget(titel, 1);
  auto* knop = new QToolButton(balk);
  knop->setObjectName(QString::fromLatin1(naam));
  knop->setArrowType(Qt::DownArrow);
  knop->setAutoRaise(true);
  rij->addWidget(knop);
  dock->setTitleBarWidget(balk);
  const QString menu = QString::fromLatin1(popup);
  // The name of the menu is captured, not the menu: it is looked up at the press, so the menu may
  // be made after this button. Knop, by contrast, looks up its drop-down menu while building.
  connect(knop, &QToolButton::pressed, this, [this, knop, menu] {
    // popup() returns at once and the open menu then takes the mouse, so the button may not see
    // the release; without this it could stay drawn as pressed.
    knop->setDown(false);
    if (QMenu* m = Menu(menu)) m->popup(QCursor::pos());
  });
  return knop;
}
