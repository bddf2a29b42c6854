/*
 * Builds the wizard dialog as a stack of numbered pages above one shared button row and fills its
 * help boxes with text. The constructor installs the choice hooks for folder, colour, font and
 * file, then creates the pages one by one, storing pages, step boxes and help memos under the page
 * number. Signals go through lambdas to the click and change handlers, so the widgets themselves
 * hold no wizard logic. ZetHelpTeksten later looks up the memos by the same page numbers, so it
 * needs the constructor's work done first and can run again to replace the texts.
 */
#include "reports/forms/frm_wizzard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/stored_path.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/select_folder.h"

// Null until the creator of the dialog assigns it; the constructor does not register itself here.
TFrmWizzard* FrmWizzard = nullptr;

namespace {

constexpr int kHelpWizard = 11311000;

// One help text. pagina is the wizard's page number, not the position in PageControl, and memo is
// the position in that page's list in memos_. The paragraphs are pointers to single-byte
// Windows-1252 literals, so an accented letter is one escape, such as \xEB.
struct HelpTekst {
  int pagina;
  int memo;
  std::vector<const char*> alineas;
};

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid. Page 10 has two entries, memo 0 and memo 1; page 9 has none because it is built
// without a memo.
const std::vector<HelpTekst>& HelpTeksten() {
  static const std::vector<HelpTekst> teksten = {
      {0,
       0,
       {"Met deze wizard kunt u beschrijvingen maken voor rapporten naar eigen specificatie. "
        "De op deze manier toegevoegde beschrijvingen kunnen later bij de 'Overige rapporten' "
        "worden geselecteerd."}},
      {1,
       0,
       {"Geef de map waar de website (lokaal) moet worden gegenereerd. U kunt de website dan "
        "ook lokaal testen en daarna met een FTP-programma naar de website kopi\xEBren. Het "
        "verdient aanbeveling om voor elk sjabloon een nieuwe map te maken.",
        "Bij voorkeur geeft u een map op die binnen de map 'Rapportuitvoer' ligt zoals die "
        "is opgegeven bij instellingen."}},
      {2,
       0,
       {"Geef hier aan welk deel van uw totale bestand in het rapport moet komen. Standaard "
        "staat bij 'Deel van het bestand' een parenteel ingesteld."}},
      {3,
       0,
       {"Om bij de goede persoon te komen wordt er een index met alle namen gegenereerd. Bij "
        "grotere stambomen wordt die lijst erg lang. In dat geval kiest u voor een extra "
        "index op achternaam.",
        "Bij heel grote stambomen kan ook de lijst met achternamen te lang worden. Hiervoor "
        "is het mogelijk om nog een extra niveau te defini\xEBren met alleen de eerste "
        "letters van de achternaam, om zo een voorselectie te maken. Over het algemeen is "
        "\xE9\xE9n letter voldoende, maar u kunt ook meer beginletters kiezen."}},
      {6,
       0,
       {"De rapportagebeschrijving is nu klaar om gegenereerd te worden. U hoeft nu alleen "
        "nog een naam te geven aan dit rapport. De wizard zal deze naam toevoegen onder "
        "'Overige rapporten'.",
        "Let op! U heeft nu nog niet de rapportage zelf gegenereerd, u heeft slechts "
        "aangegeven hoe Helmrod dit voor u moet doen. De eigenlijke rapportage krijgt u door "
        "onder 'Overige rapporten' voor de aangegeven naam te kiezen. Dit kunt u net zo vaak "
        "doen als u wilt. De wizard moet u alleen starten wanneer u een nieuw type rapport "
        "wilt maken."}},
      {7,
       0,
       {"Hier kunt u lettertype en kleuren instellen. Met 'Muis-over' regelt u de kleur die "
        "gegeven wordt op het moment dat u de muis over een link beweegt.",
        "Verder geeft 'Link' de kleur van een aanklikbare link en 'Bezocht' de kleur van een "
        "link die al eens bezocht is. Tot slot kunt u met 'Tekst' kleur en lettertype van de "
        "gebruikte letters regelen. Houdt er rekening mee dat veel lettertypes niet in elke "
        "browser kunnen worden weergegeven."}},
      {8,
       0,
       {"U kunt versie 2 sjablonen omzetten naar een rapport beschrijving. Het is hierbij "
        "mogelijk om meer sjablonen te gebruiken.",
        "Vul eerst wat algemene zaken in. Eerst de naam waaronder dit sjabloon moet worden "
        "bewaard. Later kunt u dit sjabloon oproepen onder 'Overige rapporten'.",
        "Als u het tweede vak (resulaat map) leeg laat wordt er tijdens generatie om een map "
        "gevraagd."}},
      {10,
       0,
       {"Met dit deel van de wizard kunt u sjablonen welke gemaakt waren voor Helmrod "
        "release 2.x.x.x en nog bruikbaar waren tot versie 3.0.1 omzetten naar een HSJ "
        "bestand.",
        "Een HSJ bestand kan rechtstreeks door de rapportgenerator worden aangeroepen door "
        "na conversie onder 'Overige rapporten' het nieuwe sjabloon te klikken. De optie "
        "onder menu Bestand->Export->Sjablonen is met deze conversiemogelijkheid komen te "
        "vervallen."}},
      {10,
       1,
       {"U kunt de oude sjablonen \xE9\xE9n op \xE9\xE9n vertalen, maar ook is het mogelijk "
        "om bv een LIST en een KAART sjabloon dat bij elkaar hoort te combineren tot \xE9\xE9n "
        "nieuwe HSJ bestand.",
        "Na conversie installeert het nieuwe sjabloon zichzelf en zult u onder 'Overige "
        "rapporten' vanzelf het nieuwe sjabloon zien staan."}},
  };
  return teksten;
}

// The label starts empty and hidden, so it takes no room in its layout. The explicit hide also
// survives the showing of its page: a handler has to show the label itself when there is something
// to report.
QLabel* FoutLabel(QWidget* ouder, const char* naam) {
  auto* l = new QLabel(ouder);
  l->setObjectName(QString::fromLatin1(naam));
  l->setWordWrap(true);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::darkRed);
  l->setPalette(p);
  SetControlTag(l, 1);  // filled translated from code
  l->hide();
  return l;
}

// The button carries an icon and no text. The folder icon is the default; page 9 replaces it,
// since its button picks a file.
QToolButton* MapKnop(QWidget* ouder, const char* naam) {
  auto* k = new QToolButton(ouder);
  k->setObjectName(QString::fromLatin1(naam));
  k->setIcon(ouder->style()->standardIcon(QStyle::SP_DirOpenIcon));
  return k;
}

}  // namespace

// Widgets get a parent on creation and are deleted with the dialog, so the members are plain
// pointers. Page blocks may use the helper lambdas in any order, but a widget must exist before
// its connect call.
TFrmWizzard::TFrmWizzard(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmWizzard"));
  setWindowTitle(QStringLiteral("Rapportage wizard"));
  setModal(true);
  SetHelpContext(this, kHelpWizard);

  // The four hooks share one contract: the argument brings the starting value in and takes the
  // choice out, and the result tells whether something was chosen. Handlers can call them without
  // knowing which dialog is behind them.
  KiesMap = [this](std::string& map) { return SelectFolder(this, map); };
  KiesKleur = [this](QColor& kleur) {
    // A cancelled colour dialog returns an invalid colour; the test keeps that from overwriting
    // the caller's colour.
    const QColor c = QColorDialog::getColor(kleur, this);
    if (!c.isValid()) return false;
    kleur = c;
    return true;
  };
  // The font dialog has no colour of its own: the colour follows it.
  KiesFont = [this](QFont& font, QColor& kleur) {
    // Two dialogs follow each other. Cancelling the font dialog changes nothing and returns false.
    // Cancelling the colour dialog afterwards keeps the old colour but still returns true, because
    // the font has already been replaced.
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, font, this);
    if (!ok) return false;
    font = f;
    const QColor c = QColorDialog::getColor(kleur, this);
    if (c.isValid()) kleur = c;
    return true;
  };
  // An empty name means the dialog was cancelled, and bestand then keeps its value. The file
  // patterns stay outside Tr, so a translation can change the labels but not what is matched; they
  // list both cases because matching can be case-sensitive. When the path has no stored form, the
  // plain Windows-1252 conversion is used instead.
  KiesBestand = [this](std::string& bestand) {
    const QString f = QFileDialog::getOpenFileName(
        this, QString(), Cp1252ToQString(bestand),
        Tr("Web sjablonen (.html, .xml)") + QStringLiteral(" (*.HTML *.XML *.html *.xml);;") +
            Tr("Tekst sjablonen") + QStringLiteral(" (*.TXT *.RTF *.txt *.rtf);;") +
            Tr("Alle typen (*.*)") + QStringLiteral(" (*)"));
    if (f.isEmpty()) return false;
    // The file on disk, in the stored form of a path.
    bestand = platform::PathToStoredText(f.toStdString()).value_or(QStringToCp1252(f));
    return true;
  };

  auto* laag = new QVBoxLayout(this);
  PageControl = new QStackedWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // The stretch factor gives the pages all spare height; the button row added at the end keeps its
  // natural height.
  laag->addWidget(PageControl, 1);

  const auto radio = [](const char* naam, const char* tekst, QWidget* ouder) {
    auto* r = new QRadioButton(QString::fromLatin1(tekst), ouder);
    r->setObjectName(QString::fromLatin1(naam));
    return r;
  };
  // Unlike radio and knop, this helper converts from Windows-1252, because one of its captions
  // holds an accented letter.
  const auto vak = [](const char* naam, const char* tekst, QWidget* ouder) {
    auto* v = new QCheckBox(Cp1252ToQString(tekst), ouder);
    v->setObjectName(QString::fromLatin1(naam));
    return v;
  };
  const auto knop = [](const char* naam, const char* tekst, QWidget* ouder) {
    auto* k = new QPushButton(QString::fromLatin1(tekst), ouder);
    k->setObjectName(QString::fromLatin1(naam));
    return k;
  };
  const auto edit = [](const char* naam, QWidget* ouder) {
    auto* e = new QLineEdit(ouder);
    e->setObjectName(QString::fromLatin1(naam));
    return e;
  };

  // Each page: its group with the controls, then the help box of its step.
  const auto pagina = [this](int nummer, const char* titel, int memos) {
    // nummer is the index into memos_, paginas_ and stap_vakken_, which therefore need room for
    // index 10. Numbers 4 and 5 are not created, so a page's number and its position in
    // PageControl differ from there on: page 6 sits at position 4 and page 10 at position 8. Go to
    // a page through paginas_, not by using its number as a stack index.
    auto* p = new QWidget(PageControl);
    p->setObjectName(QStringLiteral("Pagina%1").arg(nummer));
    auto* l = new QVBoxLayout(p);
    auto* groep = new QGroupBox(QString::fromLatin1(titel), p);
    l->addWidget(groep, 1);
    auto* stap = new QGroupBox(p);
    stap->setObjectName(QStringLiteral("Stap%1").arg(nummer));
    SetControlTag(stap, 1);  // "Stap " + step, set from code
    auto* sl = new QVBoxLayout(stap);
    for (int i = 0; i < memos; ++i) {
      auto* memo = new QPlainTextEdit(stap);
      memo->setObjectName(QStringLiteral("Help%1_%2").arg(nummer).arg(i));
      memo->setReadOnly(true);
      // Without focus the read-only text is skipped by the Tab key, which moves straight on to the
      // controls that take input.
      memo->setFocusPolicy(Qt::NoFocus);
      memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * 5);
      SetControlTag(memo, 1);  // translated by paragraph
      sl->addWidget(memo);
      // The order of adding fixes the memo number that HelpTekst refers to.
      memos_[static_cast<size_t>(nummer)].push_back(memo);
    }
    // With help text the group and the step box share the spare height equally; without memos, as
    // on pages 9 and 10, the group gets all of it.
    l->addWidget(stap, memos > 0 ? 1 : 0);
    paginas_[static_cast<size_t>(nummer)] = p;
    stap_vakken_[static_cast<size_t>(nummer)] = stap;
    PageControl->addWidget(p);
    // The group is returned without a layout; the caller has to install one before adding
    // controls.
    return groep;
  };

  // Page 0: the kind of report.
  {
    QGroupBox* g = pagina(0, "Soort rapport", 1);
    auto* l = new QVBoxLayout(g);
    SoortWeb = radio("SoortWeb", "Webpublicaties", g);
    SoortDocument = radio("SoortDocument", "Document", g);
    SoortGetallen = radio("SoortGetallen", "Getallen", g);
    SoortExport = radio("SoortExport", "Exportdocument ", g);
    SoortBestaand = radio("SoortBestaand", "Import sjabloon", g);
    // The five buttons have the same parent, which makes them mutually exclusive without a button
    // group.
    for (QRadioButton* r : {SoortWeb, SoortDocument, SoortGetallen, SoortExport, SoortBestaand})
      l->addWidget(r);
    l->addStretch();
    // Of the five kinds only Webpublicaties and Import sjabloon get a handler; the other three are
    // disabled at the end of the constructor. clicked is not emitted by setChecked, so code that
    // presets a choice must also do what the handler would have done.
    connect(SoortWeb, &QRadioButton::clicked, this, [this] { SoortWebClick(); });
    connect(SoortBestaand, &QRadioButton::clicked, this, [this] { SoortBestaandClick(); });
  }
  // Page 1: where the site goes.
  {
    QGroupBox* g = pagina(1, "Plaats", 1);
    auto* l = new QVBoxLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Plaats waar de website moet komen"), g));
    auto* regel = new QHBoxLayout;
    PlaatsMap = edit("PlaatsMap", g);
    PlaatsMapKnop = MapKnop(g, "PlaatsMapKnop");
    regel->addWidget(PlaatsMap, 1);
    regel->addWidget(PlaatsMapKnop);
    l->addLayout(regel);
    PlaatsFout = FoutLabel(g, "PlaatsFout");
    l->addWidget(PlaatsFout);
    PlaatsGenereer = vak("PlaatsGenereer", "Maak de map aan indien nodig", g);
    l->addWidget(PlaatsGenereer);
    l->addStretch();
    connect(PlaatsMapKnop, &QToolButton::clicked, this, [this] { PlaatsMapKnopClick(); });
    // textChanged fires for typed text and for text set by code alike, so the folder is looked at
    // again however it got into the edit.
    connect(PlaatsMap, &QLineEdit::textChanged, this, [this] { PlaatsMapChange(); });
    connect(PlaatsGenereer, &QCheckBox::clicked, this, [this] { PlaatsGenereerClick(); });
  }
  // Page 2: range and selection.
  {
    QGroupBox* g = pagina(2, "Bereik en selectie", 1);
    auto* l = new QVBoxLayout(g);
    BereikVolledig = radio("BereikVolledig", "Volledig bestand", g);
    BereikDeel = radio("BereikDeel", "Deel van het bestand", g);
    BereikPersoon = radio("BereikPersoon", "Alleen huidige persoon", g);
    l->addWidget(BereikVolledig);
    l->addWidget(BereikDeel);
    // Radio buttons exclude siblings with the same parent. Placed directly in g, choosing Mannen
    // would clear Deel van het bestand, so the three lines get a parent of their own.
    auto* deel = new QWidget(g);  // its own exclusive group of lines
    auto* dl = new QGridLayout(deel);
    // The left margin of two indicator widths sets these options in under Deel van het bestand and
    // follows the style's size.
    dl->setContentsMargins(style()->pixelMetric(QStyle::PM_IndicatorWidth) * 2, 0, 0, 0);
    BereikVoor = vak("BereikVoor", "Voorgeslacht", deel);
    BereikNa = vak("BereikNa", "Nageslacht", deel);
    BereikMan = radio("BereikMan", "Mannen", deel);
    BereikVrouw = radio("BereikVrouw", "Vrouwen", deel);
    BereikBeide = radio("BereikBeide", "Beide lijnen", deel);
    dl->addWidget(BereikVoor, 0, 0);
    dl->addWidget(BereikNa, 1, 0);
    dl->addWidget(BereikMan, 0, 1);
    dl->addWidget(BereikVrouw, 1, 1);
    dl->addWidget(BereikBeide, 2, 1);
    // The empty third column takes the spare width, which keeps the two filled columns together on
    // the left.
    dl->setColumnStretch(2, 1);
    l->addWidget(deel);
    l->addWidget(BereikPersoon);
    l->addStretch();
    connect(BereikVolledig, &QRadioButton::clicked, this, [this] { BereikVolledigClick(); });
    connect(BereikDeel, &QRadioButton::clicked, this, [this] { BereikDeelClick(); });
    connect(BereikPersoon, &QRadioButton::clicked, this, [this] { BereikPersoonClick(); });
    // The list type is spelled out because check boxes and radio buttons have no common type the
    // compiler could deduce. These choices need no handler of their own: a click just has
    // UpdateVolgend run again.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             BereikVoor, BereikNa, BereikMan, BereikVrouw, BereikBeide})
      connect(b, &QAbstractButton::clicked, this, [this] { UpdateVolgend(); });
  }
  // Page 3: the indexes.
  {
    QGroupBox* g = pagina(3, "Extra componenten", 1);
    auto* l = new QVBoxLayout(g);
    ExtraNaam = vak("ExtraNaam", "Genereer index met achternamen", g);
    ExtraHoofd = vak("ExtraHoofd", "Genereer ook index op beginletter(s)", g);
    l->addWidget(ExtraNaam);
    l->addWidget(ExtraHoofd);
    auto* regel = new QHBoxLayout;
    regel->addSpacing(style()->pixelMetric(QStyle::PM_IndicatorWidth) * 2);
    regel->addWidget(new QLabel(QStringLiteral("Met"), g));
    ExtraLetters = new QSpinBox(g);
    ExtraLetters->setObjectName(QStringLiteral("ExtraLetters"));
    // The spin box enforces the limits, so whoever reads its value gets 1 to 4 and needs no check
    // for zero letters. No signal is connected to it.
    ExtraLetters->setRange(1, 4);
    regel->addWidget(ExtraLetters);
    regel->addWidget(new QLabel(QStringLiteral("letters"), g));
    regel->addStretch();
    l->addLayout(regel);
    l->addStretch();
    connect(ExtraNaam, &QCheckBox::clicked, this, [this] { ExtraNaamClick(); });
    connect(ExtraHoofd, &QCheckBox::clicked, this, [this] { ExtraHoofdClick(); });
  }
  // Page 6: the name under "Overige rapporten".
  {
    QGroupBox* g = pagina(6, "Naam", 1);
    auto* l = new QVBoxLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Naam onder 'Overige rapporten':"), g));
    NaamMenuNaam = edit("NaamMenuNaam", g);
    l->addWidget(NaamMenuNaam);
    NaamFout = FoutLabel(g, "NaamFout");
    l->addWidget(NaamFout);
    l->addStretch();
    connect(NaamMenuNaam, &QLineEdit::textChanged, this, [this] { NaamMenuNaamChange(); });
  }
  // Page 7: colours and font, with the demo.
  {
    QGroupBox* g = pagina(7, "Kleur en vorm", 1);
    auto* l = new QHBoxLayout(g);
    auto* knoppen = new QVBoxLayout;
    StijlTekst = knop("StijlTekst", "Tekst", g);
    StijlLink = knop("StijlLink", "Link", g);
    StijlVisited = knop("StijlVisited", "Bezocht", g);
    StijlHover = knop("StijlHover", "Muis-Over", g);
    StijlAchtergrond = knop("StijlAchtergrond", "Achtergrond", g);
    StijlAchtergrond2 = knop("StijlAchtergrond2", "Bladkleur", g);
    for (QPushButton* k :
         {StijlTekst, StijlLink, StijlVisited, StijlHover, StijlAchtergrond, StijlAchtergrond2})
      knoppen->addWidget(k);
    knoppen->addStretch();
    l->addLayout(knoppen);
    DemoBlad = new QFrame(g);
    DemoBlad->setObjectName(QStringLiteral("DemoBlad"));
    DemoBlad->setFrameShape(QFrame::StyledPanel);
    // Without automatic filling a frame lets its parent's background show through, and a
    // background colour in its palette would not be visible. The inner frame needs the same
    // setting.
    DemoBlad->setAutoFillBackground(true);
    auto* bl = new QVBoxLayout(DemoBlad);
    DemoTekst = new QFrame(DemoBlad);
    DemoTekst->setObjectName(QStringLiteral("DemoTekst"));
    DemoTekst->setAutoFillBackground(true);
    auto* tl = new QVBoxLayout(DemoTekst);
    // The order of these texts fixes which index of DemoRegels stands for which style: 0 text, 1
    // link, 2 visited, 3 mouse-over. The loop runs to the size of DemoRegels, so that must not
    // exceed the four texts here.
    const char* regels[] = {"Tekst", "Link", "Bezocht", "Muis-over"};
    for (size_t i = 0; i < DemoRegels.size(); ++i) {
      DemoRegels[i] = new QLabel(QString::fromLatin1(regels[i]), DemoTekst);
      DemoRegels[i]->setObjectName(QStringLiteral("Demo%1").arg(i));
      tl->addWidget(DemoRegels[i]);
    }
    tl->addStretch();
    bl->addWidget(DemoTekst, 1);
    l->addWidget(DemoBlad, 1);
    connect(StijlTekst, &QPushButton::clicked, this, [this] { StijlTekstClick(); });
    // Five buttons share StijlKleurClick and differ in the colour member they pass. The lambdas
    // capture this, so the member is read at the moment of the click and not when the connection
    // is made.
    connect(StijlLink, &QPushButton::clicked, this, [this] { StijlKleurClick(LinkKleur); });
    connect(StijlVisited, &QPushButton::clicked, this, [this] { StijlKleurClick(VisitedKleur); });
    connect(StijlHover, &QPushButton::clicked, this, [this] { StijlKleurClick(HoverKleur); });
    connect(StijlAchtergrond, &QPushButton::clicked, this,
            [this] { StijlKleurClick(AchtergrondKleur); });
    connect(StijlAchtergrond2, &QPushButton::clicked, this, [this] { StijlKleurClick(BladKleur); });
  }
  // Page 8: name and result folder of a conversion.
  {
    QGroupBox* g = pagina(8, "Naam", 1);
    auto* l = new QVBoxLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Naam onder menu overzichten:"), g));
    imp8naamEdit1 = edit("imp8naamEdit1", g);
    // The dialog's eventFilter sees this edit's events before the edit does, which is how leaving
    // the field can be noticed. No textChanged connection is made for it, unlike the folder edit
    // below.
    imp8naamEdit1->installEventFilter(this);
    l->addWidget(imp8naamEdit1);
    l->addWidget(new QLabel(QStringLiteral("Map waar het resultaat komt"), g));
    auto* regel = new QHBoxLayout;
    imp8naamEdit2 = edit("imp8naamEdit2", g);
    imp8naamButton1 = MapKnop(g, "imp8naamButton1");
    regel->addWidget(imp8naamEdit2, 1);
    regel->addWidget(imp8naamButton1);
    l->addLayout(regel);
    imp8Fout = FoutLabel(g, "imp8Fout");
    l->addWidget(imp8Fout);
    // The e after \xEB is written as \x65 on purpose: a hex escape runs on as long as hex digits
    // follow, so a plain e would be read as part of it. The r ends the second escape because it is
    // not a hex digit.
    imp8naamCheck1 = vak("imp8naamCheck1", "Cre\xEB\x65r", g);
    imp8naamCheck2 = vak("imp8naamCheck2", "Maak leeg", g);
    l->addWidget(imp8naamCheck1);
    l->addWidget(imp8naamCheck2);
    l->addStretch();
    connect(imp8naamButton1, &QToolButton::clicked, this, [this] { imp8naamButton1Click(); });
    // The name's check may ask a question: it runs when the edit is left.
    connect(imp8naamEdit2, &QLineEdit::textChanged, this, [this] { UpdateVolgend(); });
  }
  // Page 9: the templates to add.
  {
    // Zero memos: this page has no entry in the help table, and its step box carries no text.
    QGroupBox* g = pagina(9, "Toevoegen sjabloon", 0);
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Naam toe te voegen sjabloon"), g), 0, 0);
    auto* regel = new QHBoxLayout;
    imp9toevEdit1 = edit("imp9toevEdit1", g);
    imp9toevEdit1->installEventFilter(this);
    imp9toevButton1 = MapKnop(g, "imp9toevButton1");
    imp9toevButton1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    regel->addWidget(imp9toevEdit1, 1);
    regel->addWidget(imp9toevButton1);
    l->addLayout(regel, 1, 0);
    List_Record = new QLabel(QStringLiteral("Soort"), g);
    List_Record->setObjectName(QStringLiteral("List_Record"));
    l->addWidget(List_Record, 1, 1);
    imp9toevLabel2 = new QLabel(QStringLiteral("Naam na generatie"), g);
    imp9toevLabel2->setObjectName(QStringLiteral("imp9toevLabel2"));
    l->addWidget(imp9toevLabel2, 2, 0);
    imp9toevEdit2 = edit("imp9toevEdit2", g);
    l->addWidget(imp9toevEdit2, 3, 0);
    auto* modes = new QGroupBox(QStringLiteral("Type toe te voegen sjabloon"), g);
    auto* ml = new QVBoxLayout(modes);
    // The button ids 0, 1 and 2 follow the order of the captions below, so checkedId gives the
    // chosen mode directly, or -1 while none is checked. Reordering the captions changes what an
    // id means.
    imp9modeRadiog = new QButtonGroup(modes);
    const char* items[] = {"Schrijf alleen indien nodig", "Schrijf altijd",
                           "Schrijf indien nog niet aanwezig"};
    for (int i = 0; i < 3; ++i) {
      auto* r = new QRadioButton(QString::fromLatin1(items[i]), modes);
      r->setObjectName(QStringLiteral("imp9mode%1").arg(i));
      imp9modeRadiog->addButton(r, i);
      ml->addWidget(r);
    }
    l->addWidget(modes, 4, 0);
    auto* knoppen = new QVBoxLayout;
    imp9button1 = knop("imp9button1", "Voeg toe", g);
    imp9button3 = knop("imp9button3", "Verwijder", g);
    knoppen->addWidget(imp9button1);
    knoppen->addWidget(imp9button3);
    knoppen->addStretch();
    l->addLayout(knoppen, 4, 1);
    imp9listview = new QTreeWidget(g);
    imp9listview->setObjectName(QStringLiteral("imp9listview"));
    imp9listview->setRootIsDecorated(false);
    imp9listview->setColumnCount(4);
    imp9listview->setMinimumHeight(imp9listview->fontMetrics().lineSpacing() * 6);
    SetControlTag(imp9listview, 1);  // rows hold untranslated kinds; headers set on show
    l->addWidget(imp9listview, 5, 0, 1, 2);
    l->setRowStretch(5, 1);
    l->setColumnStretch(0, 1);
    connect(imp9toevButton1, &QToolButton::clicked, this, [this] { imp9toevButton1Click(); });
    // textEdited fires for the user's typing and not for setText, so a name filled in by code does
    // not count as typed. The folder edits use textChanged, where both count.
    connect(imp9toevEdit2, &QLineEdit::textEdited, this, [this] { imp9toevEdit2KeyUp(); });
    connect(imp9modeRadiog, &QButtonGroup::idClicked, this, [this] { imp9modeRadiogClick(); });
    connect(imp9button1, &QPushButton::clicked, this, [this] { imp9button1Click(); });
    connect(imp9button3, &QPushButton::clicked, this, [this] { imp9button3Click(); });
    // This signal also fires when code changes or clears the selection, so the handler must cope
    // with no row being selected.
    connect(imp9listview, &QTreeWidget::itemSelectionChanged, this,
            [this] { imp9listviewSelectItem(); });
  }
  // Page 10: what a conversion does.
  {
    QGroupBox* g = pagina(10, "Beschrijving", 0);
    auto* l = new QVBoxLayout(g);
    // These memos stand in the main group instead of the step box. Because pagina was called with
    // zero memos, they become numbers 0 and 1 of memos_[10], which is where the two help entries
    // for page 10 look for them.
    for (int i = 0; i < 2; ++i) {
      auto* memo = new QPlainTextEdit(g);
      memo->setObjectName(QStringLiteral("Beschrijving%1").arg(i));
      memo->setReadOnly(true);
      memo->setFocusPolicy(Qt::NoFocus);
      SetControlTag(memo, 1);
      l->addWidget(memo);
      memos_[10].push_back(memo);
    }
    // Page 10's step box shows no memo of its own.
    stap_vakken_[10]->setVisible(false);
  }

  // The buttons belong to the dialog and not to a page, so the same three serve every step.
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  WizzardPrevious = knop("WizzardPrevious", "Vorige", this);
  WizzardVolgend = knop("WizzardVolgend", "Volgende", this);
  WizzardStop = knop("WizzardStop", "&Annuleer", this);
  // As the default button it answers Enter in an edit field, so Enter moves the wizard forward.
  WizzardVolgend->setDefault(true);
  knoppen->addWidget(WizzardPrevious);
  knoppen->addWidget(WizzardVolgend);
  knoppen->addWidget(WizzardStop);
  laag->addLayout(knoppen);
  connect(WizzardPrevious, &QPushButton::clicked, this, [this] { WizzardPreviousClick(); });
  connect(WizzardVolgend, &QPushButton::clicked, this, [this] { WizzardVolgendClick(); });
  // Cancelling needs no handler: reject closes the dialog with the rejected result, the same way
  // Escape does.
  connect(WizzardStop, &QPushButton::clicked, this, [this] { reject(); });

  // Creation: kinds without a route stay visible, greyed out.
  for (QRadioButton* r : {SoortDocument, SoortGetallen, SoortExport}) r->setEnabled(false);
  // These are the starting colours of the style page. Assigning them does not touch the demo,
  // which shows them only after its palettes or fonts have been set from them.
  HoverKleur = QColor(0xFF, 0x00, 0x00);
  LinkKleur = QColor(0x00, 0x00, 0xFF);
  VisitedKleur = QColor(0x00, 0x00, 0x99);
  AchtergrondKleur = QColor(0xFF, 0xFF, 0xCC);
  BladKleur = QColor(0xFF, 0xFF, 0x99);
  TekstKleur = QColor(0x00, 0x00, 0x00);
}

TFrmWizzard::~TFrmWizzard() = default;

// Every entry of the table is turned into one text and written over what the memo held, so a
// repeated call gives no doubled text and picks up what Tr returns at that moment.
void TFrmWizzard::ZetHelpTeksten() {
  for (const HelpTekst& h : HelpTeksten()) {
    QString tekst;
    for (const char* alinea : h.alineas) {
      // The blank line goes between paragraphs and not before the first: the two paragraphs of
      // page 1 become the first text, two line breaks, and the second text.
      if (!tekst.isEmpty()) tekst += QStringLiteral("\n\n");
      // Tr gets one paragraph at a time, so the paragraph, not the whole help text, is the unit of
      // translation.
      tekst += Tr(alinea);
    }
    const auto& memos = memos_[static_cast<size_t>(h.pagina)];
    // An entry whose memo number has no memo on its page is skipped silently. Only the memo number
    // is checked here; the page number in the table must be a valid index of memos_.
    if (static_cast<size_t>(h.memo) < memos.size())
      memos[static_cast<size_t>(h.memo)]->setPlainText(tekst);
  }
}
