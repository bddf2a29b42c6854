// The preferences applied to the main window (hints, explanatory cursor,
// report-button hints), its show, activation and deactivation, and the
// handlers that toggle a flag of the current person.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <array>

#include "app/forms/frm_vensters.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/persoon_weergave.h"
#include "model/stamboom.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/idle_scheduler.h"

namespace {

// The controls whose hints the preference switches.
constexpr const char* kHintControls[] = {"butBestandBewaren",
                                         "ButRapporten",
                                         "GrdRelatie",
                                         "GrdKind",
                                         "dckPartner",
                                         "dckKind",
                                         "dckOuder",
                                         "dckGroep",
                                         "GrdOuders",
                                         "LblGeboorte",
                                         "LblOverlijden",
                                         "Foto",
                                         "_SEX",
                                         "_CODE",
                                         "_SURN",
                                         "_NAMEPREF",
                                         "_NAMEFIRS",
                                         "_NAMENICK",
                                         "_BIRTDATE",
                                         "_BIRTPLAC",
                                         "_DEATDATE",
                                         "_DEATPLAC",
                                         "_INQUVAR1CAT",
                                         "_INQUVAR2CAT",
                                         "_INQUVAR3CAT",
                                         "_BAPTDATE",
                                         "LblGedoopt",
                                         "_BURIDATE",
                                         "LblBegraven",
                                         "_BAPTPLAC",
                                         "_BURIPLAC",
                                         "_AGE",
                                         "ButNew",
                                         "ButOpen",
                                         "ButPrev",
                                         "ButHome",
                                         "ButNext",
                                         "ButIndex",
                                         "ButGroep",
                                         "Butkalender",
                                         "ButPrnKwartier",
                                         "ButPrnPersoon",
                                         "ButPreview",
                                         "GrdFeit",
                                         "GrdGroep",
                                         "GrdVerwanten",
                                         "GrdVerwantenLeft",
                                         "GrdVerwantenRight",
                                         "GrdGroepPersonen",
                                         "_PHOTPRIV",
                                         "LblCode",
                                         "ButVeiligheidskopie",
                                         "ButInstellingen",
                                         "ButNieuwPersoon",
                                         "ButVerwijderPersoon",
                                         "ButVerwantschap",
                                         "ButPrnGKwartier",
                                         "ButPrnGGenealogie",
                                         "ButHelp",
                                         "ButZoek",
                                         "ButGotoVader",
                                         "ButGotoMoeder",
                                         "ButGotoPartner",
                                         "ButGotoKind",
                                         "ButGotoGezin",
                                         "ButFotoStart",
                                         "ButFotoPrev",
                                         "ButFotoNext",
                                         "ButFotoEnd",
                                         "ButMediaPlay",
                                         "GrdOvlGetuigen",
                                         "dckOverlijdenGetuigen",
                                         "dckHuwelijkGetuigen",
                                         "GrdHuwGetuigen",
                                         "dckGeboorteGetuigen",
                                         "GrdGetuigen",
                                         "GrdWasGetuige",
                                         "ButKleur",
                                         "_DIVSPOK",
                                         "_DIVREG",
                                         "lblHuwelijk",
                                         "imgHuwelijk",
                                         "imgBegrafenis",
                                         "lblBegrafenis",
                                         "dckHuwelijkHuwelijk",
                                         "dckOverlijdenBegrafenis",
                                         "dckFeitFeit"};

// The controls that show the explanatory cursor, by the screen cursor the
// form gave them (all seven look the same).
constexpr const char* kCursorControls[] = {"_DIVSPOK",
                                           "_DIVREG",
                                           "ButKleur",
                                           "_PHOTPRIV",
                                           "dckPartner",
                                           "dckKind",
                                           "dckOuder",
                                           "dckGroep",
                                           "ControlBar1",
                                           "GrdFeit",
                                           "GrdGetuigen",
                                           "dckGeboorteGetuigen",
                                           "dckHuwelijkGetuigen",
                                           "lblHuwelijk",
                                           "GrdHuwGetuigen",
                                           "dckOverlijdenGetuigen",
                                           "GrdOvlGetuigen",
                                           "PnlFoto",
                                           "ButInstellingen",
                                           "ButNieuwPersoon",
                                           "ButVerwijderPersoon",
                                           "ButHelp",
                                           "ButGotoVader",
                                           "ButRapporten",
                                           "ButGotoMoeder",
                                           "ButGotoPartner",
                                           "ButGotoKind",
                                           "ButGotoGezin",
                                           "ButNew",
                                           "ButOpen",
                                           "ButPrev",
                                           "ButHome",
                                           "ButNext",
                                           "ButIndex",
                                           "ButGroep",
                                           "ButZoek",
                                           "ButVerwantschap",
                                           "Butkalender",
                                           "LblNaam",
                                           "LblGeboorte",
                                           "LblOverlijden",
                                           "LblGedoopt",
                                           "LblBegraven",
                                           "Foto",
                                           "ButPrnKwartier",
                                           "ButPrnPersoon",
                                           "ButPreview",
                                           "ButVeiligheidskopie",
                                           "ButPrnGKwartier",
                                           "ButPrnGGenealogie",
                                           "GrdGezin",
                                           "GrdLevensloop",
                                           "GrdVerwanten",
                                           "GrdVerwantenLeft",
                                           "GrdVerwantenRight",
                                           "GrdGroepPersonen",
                                           "_SEX",
                                           "GrdGroep",
                                           "GrdOuders",
                                           "GrdRelatie",
                                           "GrdKind"};

// Dynamic property on the control that holds the latest state of the hints preference. HintFilter
// reads it at the moment a tooltip is due, so a change of preference takes effect without
// installing or removing a filter.
constexpr const char* kToonHints = "toonHints";
// The key that the deactivation took from a history or material item.
constexpr const char* kWeggenomenToets = "weggenomenToets";

// Swallows the tooltip of a control whose hints are off.
class HintFilter : public QObject {
 public:
  // The control is also the parent, so Qt deletes the filter together with the control and
  // control_ stays valid for as long as the filter receives events.
  explicit HintFilter(QWidget* control) : QObject(control), control_(control) {}
  // Returning true ends the event, so the tooltip does not appear. The property is read from
  // control_ and not from the object that got the event, because for a scroll area that object can
  // be the viewport, on which the property is not set. A control without the property keeps its
  // tooltip, as an invalid QVariant does not count as off.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    const QVariant toon = control_->property(kToonHints);
    return toon.isValid() && !toon.toBool();
  }

 private:
  QWidget* control_;
};

// Works in two parts: the filter is installed at the first call for a control, while the property
// that the filter consults is written at each call. The hints can therefore be switched on and off
// as often as needed with one filter per control.
void ZetHintsAan(QWidget* control, bool aan) {
  if (!control->property("hintFilter").isValid()) {
    auto* filter = new HintFilter(control);
    control->installEventFilter(filter);
    // In a scroll area such as a grid the mouse is over the viewport, a widget of its own that
    // receives the tooltip event first. The same filter therefore watches both.
    if (auto* vlak = qobject_cast<QAbstractScrollArea*>(control)) {
      vlak->viewport()->installEventFilter(filter);
    }
    // Marks the control as done. Without it each run of ApplyVoorkeuren would create one more
    // filter for the same control.
    control->setProperty("hintFilter", true);
  }
  control->setProperty(kToonHints, aan);
}

// The explanatory cursor: the arrow with the question mark of the data
// folder; the plain arrow when its picture is missing.
const QCursor& UitlegCursor() {
  // Built at the first call and kept until the program ends, so the picture is read from disk once
  // and a later change of the file is not seen. The first call needs a running QApplication, since
  // pixmaps and cursors depend on it.
  static const QCursor cursor = [] {
    QImage beeld(QString::fromStdString(platform::ProgramDataFolder() + "/cursors/rechts.bmp"));
    if (beeld.isNull()) return QCursor(Qt::WhatsThisCursor);
    // The loop below writes a fully transparent colour, which needs a format with an alpha
    // channel. In an image with a colour table setPixel would take its value as an index instead
    // of a colour.
    beeld = beeld.convertToFormat(QImage::Format_ARGB32);
    // The bottom right pixel tells which colour is the background. Each pixel of exactly that
    // colour becomes transparent, also inside the drawing, so the picture must not use it for a
    // visible part. The colour is copied before the loop because the loop overwrites this pixel
    // too.
    const QRgb achtergrond = beeld.pixel(beeld.width() - 1, beeld.height() - 1);
    for (int y = 0; y < beeld.height(); ++y) {
      for (int x = 0; x < beeld.width(); ++x) {
        if (beeld.pixel(x, y) == achtergrond) beeld.setPixel(x, y, qRgba(0, 0, 0, 0));
      }
    }
    // The hot spot is the top left corner of the picture, so the tip of the arrow has to be drawn
    // there.
    return QCursor(QPixmap::fromImage(beeld), 0, 0);
  }();
  return cursor;
}

// The file name of a template path without folder and extension.
// A template's file name without its extension, as it is on disk.
std::string SjabloonNaam(const PadVeld<260>& sjabloon) {
  // The folder goes first, so that a dot in a folder name is not taken for the start of an
  // extension: "map.oud/kaart" becomes "kaart" and not "map". Only the part from the last dot is
  // cut: "map/kaart.v2.htm" gives "kaart.v2.htm" and then "kaart.v2". Both kinds of slash count as
  // a separator, and an empty path passes through both steps unchanged.
  std::string naam = sjabloon.Pad();
  const size_t map = naam.find_last_of("/\\");
  if (map != std::string::npos) naam.erase(0, map + 1);
  const size_t punt = naam.rfind('.');
  if (punt != std::string::npos) naam.erase(punt);
  return platform::PathToMessageText(naam);
}

}  // namespace

// Brings the window in line with Configuratie.Voorkeur and can be run again after each change,
// because every step sets the state for hints on as well as for hints off. It does not touch the
// menu texts with the template names: RapportMenuTitels does that, so a change of template needs
// both.
void TFrmPersoon::ApplyVoorkeuren() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const bool hints = v.HintsZichtbaar();
  GridHints = hints;
  if (QLabel* panel = StatusPanel(3)) panel->setProperty("icoon", -1);
  for (const char* naam : kHintControls) {
    // The controls are found by object name, at any depth below the form. A name without a widget
    // is skipped silently, so a renamed control drops out of this list without an error.
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(naam))) ZetHintsAan(w, hints);
  }
  for (const char* naam : kCursorControls) {
    auto* w = findChild<QWidget*>(QString::fromLatin1(naam));
    if (w == nullptr) continue;
    QWidget* doel = w;
    // The viewport covers the content of a scroll area and can have a cursor of its own, so the
    // cursor is set and removed there and not on the frame around it.
    if (auto* vlak = qobject_cast<QAbstractScrollArea*>(w)) doel = vlak->viewport();
    if (hints) {
      doel->setCursor(UitlegCursor());
    } else {
      // Removes the widget's own cursor, after which it shows that of its parent again. Setting an
      // arrow here would override the parent's cursor.
      doel->unsetCursor();
    }
  }
  // Pairs each report button with the template it prints. The pointers refer to the live settings
  // and are used only within this call. The buttons are used without a null check, so the form
  // must have been built before.
  const std::pair<QToolButton*, const PadVeld<260>*> rapporten[] = {
      {ButPrnKwartier, &v.SjabloonVoorgeslacht},
      {ButPrnPersoon, &v.SjabloonPersoonskaart},
      {ButPreview, &v.SjabloonNageslacht},
      {ButPrnGKwartier, &v.SjabloonVoorgeslachtGrafisch},
      {ButPrnGGenealogie, &v.SjabloonNageslachtGrafisch},
  };
  for (const auto& [knop, sjabloon] : rapporten) {
    const QString hint = Cp1252ToQString(SjabloonNaam(*sjabloon));
    // The button follows its action's tooltip; both carry the template.
    if (QAction* actie = knop->defaultAction()) actie->setToolTip(hint);
    // Set after the tooltip of the action, and also for a button without a default action, which
    // would otherwise get no template name.
    knop->setToolTip(hint);
    knop->setProperty(kHintIcoonProperty, 3);
  }
}

// The menu counterpart of the button loop in ApplyVoorkeuren: the same five templates and the same
// SjabloonNaam, so that a button and its menu item show the same name. A template added to one
// list belongs in the other as well.
void TFrmPersoon::RapportMenuTitels() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const std::pair<const char*, const PadVeld<260>*> items[] = {
      {"Voorgeslacht1", &v.SjabloonVoorgeslacht},
      {"Persoonskaart1", &v.SjabloonPersoonskaart},
      {"Nageslacht1", &v.SjabloonNageslacht},
      {"Voorgeslacht2", &v.SjabloonVoorgeslachtGrafisch},
      {"Nageslachtgrafisch1", &v.SjabloonNageslachtGrafisch},
  };
  for (const auto& [naam, sjabloon] : items) {
    QAction* a = Actie(QString::fromLatin1(naam));
    // An item that this form does not have is skipped; the others still get their text.
    if (a == nullptr) continue;
    // A file name, not a text of the program: the translation leaves it.
    SetControlTag(a, 1);
    a->setText(Cp1252ToQString(SjabloonNaam(*sjabloon)));
  }
}

// Prepares the window for use: the paste item follows the clipboard as it is at this moment, the
// person tab comes to the front and the idle work starts.
void TFrmPersoon::FormShow() {
  if (QAction* plak = Actie(QStringLiteral("MenuBewerkenPlak"))) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard can return no data object at all, hence the null check. Content without a text
    // form, such as a bare image, leaves the paste item disabled.
    plak->setEnabled(data != nullptr && data->hasText());
  }
  PageMain->setCurrentWidget(TabPersoon);
  SplitLeftRightMoved();
  // The window itself is the key of the registration, and FormDeactivate removes it with the same
  // pointer. The lambda holds a bare pointer to the window, so the registration must not outlive
  // it.
  IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });
}

// The counterpart of FormDeactivate: it starts the idle work again, gives back the shortcuts that
// were put aside, selects this window in the window list and queues the match pages that were
// opened.
void TFrmPersoon::FormActivate() {
  IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });
  // Until the field entry gives back the keys that the deactivation took,
  // the activation does.
  for (QAction* a : findChildren<QAction*>()) {
    // Only an action that carries the property lost its key at a deactivation. The others keep the
    // shortcut they have, so an activation without an earlier deactivation changes no keys.
    const QVariant toets = a->property(kWeggenomenToets);
    if (!toets.isValid()) continue;
    a->setShortcut(QKeySequence::fromString(toets.toString(), QKeySequence::PortableText));
    // An invalid QVariant removes the dynamic property. If it stayed, a later activation would put
    // the old key back over a shortcut that was changed in the meantime.
    a->setProperty(kWeggenomenToets, QVariant());
  }
  if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
  UpdateMenus();
  RequeueResultaatPaginas();
  // From here on the next FormDeactivate saves the focused field again; while the flag is true it
  // skips that save.
  VeldOpgeslagen = false;
}

// Saves the field being edited before anything else, then puts the five shortcuts aside and stops
// the idle work of this window.
void TFrmPersoon::FormDeactivate() {
  if (!VeldOpgeslagen) SaveVeld(focusWidget());
  // The history and material keys work only while this window is active;
  // the next field entry gives them back.
  for (const char* naam :
       {"MenuVensterGanaarVorige", "MenuVensterGanaarReferentie", "MenuVensterGanaarVolgende",
        "ToonVorigGekoppeldBestand", "ToonVolgendGekoppeldBestand"}) {
    QAction* a = Actie(QString::fromLatin1(naam));
    // The test for an empty shortcut also protects the stored key. At a second deactivation
    // without an activation in between, the shortcut is already empty; storing it again would
    // replace the saved key by an empty text and lose it.
    if (a == nullptr || a->shortcut().isEmpty()) continue;
    // The key is stored before it is cleared, in the portable notation that FormActivate reads
    // back. That notation does not depend on the language of the system, unlike the native one.
    a->setProperty(kWeggenomenToets, a->shortcut().toString(QKeySequence::PortableText));
    a->setShortcut(QKeySequence());
  }
  IdleScheduler::Instance().Remove(this);
}

// Does the page part of FormActivate alone: shortcuts, idle work and menus stay as they are.
void TFrmPersoon::AppActivate() { RequeueResultaatPaginas(); }

// Empties the list of opened pages while queueing them. With the pages 5 and 9 in the list, 9 is
// queued first and then 5, after which the list is empty. A second call, for instance from
// AppActivate right after FormActivate, then finds nothing to do.
void TFrmPersoon::RequeueResultaatPaginas() {
  if (OpenStamboom == nullptr) return;
  // The pages the user looked at are queued again, the last opened first.
  std::vector<uint32_t>& paginas = OpenStamboom->geopendeMatchPaginas;
  while (!paginas.empty()) {
    // The number is copied and taken off the list before AddTovanEntry runs, so the loop gets
    // shorter at each turn whatever that call does.
    const uint32_t id = paginas.back();
    paginas.pop_back();
    OpenStamboom->AddTovanEntry(id, 3, 4, false);
  }
}

// Shared end of CheckClick and MenuClick. The value that SetVlag returns, and not the one that was
// clicked, decides what the control shows: when a click asks for true and SetVlag returns false,
// the check mark disappears again. The caller must have checked that there is a current person.
void TFrmPersoon::VlagKlik(QObject* bron, const std::string& tag, bool waarde) {
  const bool opgeslagen = HuidigePersoon->SetVlag(tag, waarde);
  {
    // setChecked emits toggled when the state changes, which could start a handler a second time
    // for the same click. The block around it ends the silence before RefreshPersoon runs.
    const QSignalBlocker stil(bron);
    if (auto* knop = qobject_cast<QAbstractButton*>(bron)) {
      knop->setChecked(opgeslagen);
    } else if (auto* item = qobject_cast<QAction*>(bron)) {
      item->setChecked(opgeslagen);
    }
  }
  RefreshPersoon(false, true);
}

// Handles a click on a flag button whose object name is the tag of the flag, with one exception
// below. Clicks are ignored while VensterVullen is set, so that filling the window does not write
// flags back to the person.
void TFrmPersoon::CheckClick(QObject* sender) {
  if (VensterVullen || HuidigePersoon == nullptr) return;
  auto* knop = qobject_cast<QAbstractButton*>(sender);
  if (knop == nullptr) return;
  // The check box of the Huwelijk tab carries no tag in its name: it shows
  // the person's childless mark, as the children popup's item does.
  const std::string tag = knop->objectName() == QLatin1String("chkKinderloos")
                              ? std::string("_CHILLESS")
                              : knop->objectName().toStdString();
  // At a click the button has already changed its state, so isChecked gives the wanted value and
  // not the previous one.
  VlagKlik(knop, tag, knop->isChecked());
}

// The same path for a menu item. Its object name goes to SetVlag as it is, so renaming such an
// action also changes the flag it sets.
void TFrmPersoon::MenuClick(QObject* sender) {
  if (VensterVullen || HuidigePersoon == nullptr) return;
  auto* item = qobject_cast<QAction*>(sender);
  if (item == nullptr) return;
  VlagKlik(item, item->objectName().toStdString(), item->isChecked());
}

// A plain click chooses a colour and sets the _PERSCOLO flag; with shift the flag is cleared and
// the value in colour is not touched here. Both ways end in the same refresh.
void TFrmPersoon::ButKleurClick(bool shift) {
  if (HuidigePersoon == nullptr) return;
  if (shift) {
    HuidigePersoon->SetVlag("_PERSCOLO", false);
  } else {
    PERSOON& p = HuidigePersoon->persoon.persoon;
    // The starting colour of the choice: the person's own, or the default from the settings when
    // there is none.
    const uint32_t huidige = p.HeeftEigenKleur() ? p.colour : Configuratie.Voorkeur.KleurStandaard;
    std::optional<uint32_t> gekozen;
    // When KiesKleur is set it takes the place of the dialog. It follows the same agreement: an
    // empty result means that no colour was chosen.
    if (KiesKleur) {
      gekozen = KiesKleur(huidige);
    } else {
      const QColor kleur = QColorDialog::getColor(KleurVanInstelling(huidige), this);
      // A cancelled dialog returns an invalid colour, which leaves gekozen empty.
      if (kleur.isValid()) {
        // Packs the colour with red in the lowest byte and blue in the third, the reverse of QRgb.
        // Red 0x2A, green 0x5C and blue 0xB8 become 0xB85C2A.
        gekozen = static_cast<uint32_t>(kleur.red()) | static_cast<uint32_t>(kleur.green()) << 8 |
                  static_cast<uint32_t>(kleur.blue()) << 16;
      }
    }
    if (!gekozen) return;  // cancelled: nothing changes
    // The colour is stored before the flag is set, so the flag never goes up while the old value
    // is still in place.
    p.colour = *gekozen;
    HuidigePersoon->SetVlag("_PERSCOLO", true);
  }
  RefreshPersoon(false, true);
}
