// The report menus of the main window over reports/rapport_menu.h, the
// report shortcuts and the run of one template.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <filesystem>

#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "frames/rapport_privacy.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/voorkeuren.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "reports/forms/frm_rapporten.h"
#include "reports/forms/rapport.h"
#include "reports/rapport_menu.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/open_document.h"

namespace {

// Report menus are built from the template folders, and a click is turned back into a file by
// climbing from the item through its parent menus. Menu items, shortcuts and the reports window
// all end in the member RunRapport, which saves the field being edited and hands the actual steps
// as callbacks to the free function of the same name. The state of Ctrl, Shift and Alt travels
// along to that function. The folders are asked for again at each use, so a changed setting counts
// from the next call.
constexpr char kPrivacyRapportVraag[] =
    "Het privacyfilter is actief. Daardoor worden mogelijk niet alle gegevens in het rapport "
    "opgenomen. Moet bij het maken van het rapport rekening gehouden worden met het "
    "privacyfilter?";

// Walks the item tree depth first: a folder becomes a submenu filled by a further call, anything
// else becomes an action.
void VulMenu(TFrmPersoon& venster, QMenu* menu, const RapportMenuItem& bron) {
  for (const RapportMenuItem& item : bron.items) {
    if (item.map) {
      // A "&" of a name is shown, never taken as a shortcut mark.
      QMenu* sub = menu->addMenu(Cp1252ToQString(MetSneltoetsTekens(item.caption)));
      sub->menuAction()->setData(item.soort);
      VulMenu(venster, sub, item);
      continue;
    }
    QAction* a = menu->addAction(Cp1252ToQString(MetSneltoetsTekens(item.caption)));
    // MenuRapportClick reads this value back through CommandoTag to look up the file.
    a->setData(item.soort);
    a->setProperty(kHintIcoonProperty, 2);
    // Passing the window as context ends the connection when the window is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(a, &QAction::triggered, &venster,
                     [&venster, a] { venster.MenuRapportClick(a); });
  }
}

}  // namespace

RapportMappen TFrmPersoon::RapportFolders() const {
  RapportMappen m;
  m.standaard = MetScheiding(ProgrammaMap) + "Helmrod sjablonen";
  // The own template folder, which also holds "lib User"; the report output
  // folder holds results, never templates.
  m.gebruiker = Configuratie.Voorkeur.SjablonenMap.Pad();
  return m;
}

void TFrmPersoon::BuildRapportMenu() {
  // The leading :: is needed, since inside the class the bare name finds this member instead of
  // the free function.
  const RapportMenus m = ::BuildRapportMenu(RapportFolders());
  // These are pointers into m, which must therefore live until the loop is done.
  const std::pair<const char*, const RapportMenuItem*> menus[] = {
      {"MenuGebruiker", &m.gebruiker},
      {"MenuOverzichtenTekst", &m.tekst},
      {"MenuOverzichtenGrafisch", &m.grafisch},
  };
  for (const auto& [naam, item] : menus) {
    QMenu* menu = Menu(QString::fromLatin1(naam));
    if (menu == nullptr) continue;
    menu->clear();
    VulMenu(*this, menu, *item);
    // The graphic menu keeps its state even when empty.
    if (item != &m.grafisch) menu->menuAction()->setEnabled(!item->items.empty());
  }
}

namespace {

// The menu that shows an item, other than the item's own submenu; null at
// the top.
QMenu* MenuVan(const QAction* item) {
  for (QObject* o : item->associatedObjects()) {
    auto* m = qobject_cast<QMenu*>(o);
    // Skipping the item's own submenu keeps the climb in GetRapportMenuPad going upwards;
    // returning it would make that loop visit the same menu forever.
    if (m != nullptr && m->menuAction() != item) return m;
  }
  return nullptr;
}

}  // namespace

std::string TFrmPersoon::GetRapportMenuPad(const QAction* item) const {
  // The captions name the files as they are on disk.
  std::vector<RapportMenuStap> keten{{QStringToMessageText(item->text()), ""}};
  // The chain runs from the item outwards. For an item X in submenu Y of MenuGebruiker it starts
  // with X, then Y, then the title of that menu. VulMenu gives its submenus no object name, so the
  // fixed menus are told apart by theirs. The climb stops where no further QMenu holds the action.
  for (QMenu* menu = MenuVan(item); menu != nullptr; menu = MenuVan(menu->menuAction())) {
    keten.push_back({QStringToMessageText(menu->title()), QStringToCp1252(menu->objectName())});
  }
  return ::GetRapportMenuPad(keten);
}

std::string TFrmPersoon::GetRapportBestand(const std::string& pad, int soort,
                                           std::string* weigering) const {
  return ::GetRapportBestand(RapportFolders(), pad, soort, weigering);
}

std::string TFrmPersoon::GetRapportDataMap(const std::string& sjabloon) const {
  return ::GetRapportDataMap(RapportFolders(), sjabloon);
}

// Building at each popup lets the menu follow the folders as they are at that moment.
void TFrmPersoon::PupRapportPopup(QObject*) { BuildRapportMenu(); }

// Any button but the left one opens the menu at the mouse pointer, rebuilt first; the left one
// opens the reports window.
void TFrmPersoon::ButRapportenMouseDown(Qt::MouseButton knop) {
  if (knop != Qt::LeftButton) {
    BuildRapportMenu();
    if (QMenu* pup = Menu(QStringLiteral("PupRapport"))) pup->popup(QCursor::pos());
    return;
  }
  Rapporten1Click(nullptr);
}

void TFrmPersoon::Rapporten1Click(QObject*) {
  if (FrmRapporten == nullptr) {
    FrmRapporten = new TFrmRapporten(this);
    // A function instead of a fixed value, because the window is made once and kept while the
    // folder setting may change.
    FrmRapporten->Mappen = [this] { return RapportFolders(); };
    FrmRapporten->RunRapport = [this](const std::string& sjabloon, bool ctrl, bool shift,
                                      bool alt) { RunRapport(sjabloon, ctrl, shift, alt); };
  }
  FrmRapporten->show();
  FrmRapporten->raise();
}

void TFrmPersoon::MenuRapportClick(QObject* bron) {
  auto* item = qobject_cast<QAction*>(bron);
  if (item == nullptr) return;
  // Taken before the lookup, so that the keys count as they were at the click.
  const Qt::KeyboardModifiers toetsen = ToetsenBijCommando();
  const std::string pad = GetRapportMenuPad(item);
  // An item without a path ends in the log only, whereas a refused file below is also told to the
  // user.
  if (pad.empty()) {
    WriteLog("Rapport: [FOUT] menu-item " + QStringToCp1252(item->text()) +
             " geeft geen geldig pad");
    return;
  }
  std::string weigering;
  const std::string bestand = GetRapportBestand(pad, CommandoTag(item), &weigering);
  if (!weigering.empty()) {
    ShowFout(weigering, this);
    return;
  }
  RunRapport(bestand, (toetsen & Qt::ControlModifier) != 0, (toetsen & Qt::ShiftModifier) != 0,
             (toetsen & Qt::AltModifier) != 0);
}

// The path comes straight from the settings, without the lookup and refusal of GetRapportBestand;
// RunRapport resolves it with ZoekSjabloonPad.
void TFrmPersoon::RapportSnelkoppeling(const PadVeld<260>& instelling) {
  const Qt::KeyboardModifiers t = ToetsenBijCommando();
  RunRapport(instelling.Pad(), (t & Qt::ControlModifier) != 0, (t & Qt::ShiftModifier) != 0,
             (t & Qt::AltModifier) != 0);
}

void TFrmPersoon::MenuOverzichtenTekstPersoonskaartClick(QObject*) {
  RapportSnelkoppeling(Configuratie.Voorkeur.SjabloonPersoonskaart);
}

void TFrmPersoon::Kwartierstaat1Click(QObject* bron) {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Tag 0 takes the first template, any other tag the graphic one, so one handler serves both menu
  // items.
  RapportSnelkoppeling(CommandoTag(bron) == 0 ? v.SjabloonVoorgeslacht
                                              : v.SjabloonVoorgeslachtGrafisch);
}

void TFrmPersoon::MenuOverzichtenTekstGenealogieClick(QObject* bron) {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  RapportSnelkoppeling(CommandoTag(bron) == 0 ? v.SjabloonNageslacht
                                              : v.SjabloonNageslachtGrafisch);
}

void TFrmPersoon::Voorgeslacht3Click(QObject*) {
  RapportSnelkoppeling(Configuratie.Voorkeur.SjabloonVoorgeslachtGrafisch);
}

void TFrmPersoon::Nageslacht2Click(QObject*) {
  RapportSnelkoppeling(Configuratie.Voorkeur.SjabloonNageslachtGrafisch);
}

// The free function decides which of these steps run and in what order; the lambdas only give it
// access to the window, the tree and the dialogs.
void TFrmPersoon::RunRapport(const std::string& sjabloon, bool ctrl, bool shift, bool alt) {
  RapportRunStappen s;
  s.bewaarVeld = [this] {
    if (!VeldOpgeslagen) SaveVeld(QApplication::focusWidget());
  };
  s.voorkeuren = [this](bool grafisch) {
    // A ToonVoorkeuren that has been set replaces the dialog, and then the page choice by grafisch
    // plays no part.
    const bool ok = ToonVoorkeuren
                        ? ToonVoorkeuren()
                        : ToonVoorkeurenOp(Configuratie.Voorkeur,
                                           grafisch ? kPaginaRapportGrafisch : kPaginaRapportTekst);
    // Settings are applied and the person redrawn only after acceptance; the result goes back so
    // the run can tell a cancel.
    if (ok) {
      ApplyVoorkeuren();
      if (OpenStamboom != nullptr && HuidigePersoon != nullptr) RefreshPersoon(false, true);
    }
    return ok;
  };
  s.openTekst = [this](const std::string& pad) { OpenSjabloonAlsTekst(pad); };
  s.privacyVraag = [] { return VraagPrivacy(true, kPrivacyRapportVraag); };
  s.dataMap = [this](const std::string& p) { return GetRapportDataMap(p); };
  s.rapport = [this](const std::string& pad, const std::string& data, bool c, bool a) {
    // Stays a default record when no tree or person is open, so a report can also be started
    // without one. Otherwise it is fetched by id at this moment, after the pending field has been
    // saved.
    PERSOON_REC persoon;
    if (OpenStamboom != nullptr && HuidigePersoon != nullptr) {
      persoon = OpenStamboom->Personen().GetPersoon(HuidigePersoon->persoonId);
    }
    TRapport rapport(nullptr, 15, data, OpenStamboom);
    rapport.SetProgrammaMap(ProgrammaMap);
    rapport.RunModal(persoon, a, c, pad);
  };
  // The field with the focus may hold text not yet stored, so it is saved before the report reads
  // the data. If that save was refused, the next check stops the run.
  if (!VeldOpgeslagen) SaveVeld(QApplication::focusWidget());
  if (GeweigerdVeldHoudtOpdrachtTegen()) return;
  // A std::exception from the search for the template or from the run becomes a message here
  // instead of leaving the event handler.
  try {
    ::RunRapport(s, ZoekSjabloonPad(RapportFolders(), sjabloon), ctrl, shift, alt,
                 Configuratie.Voorkeur.PrivacyfilterAan != 0);
  } catch (const std::exception& e) {
    ShowFout(e.what(), this);
  }
}

void TFrmPersoon::OpenSjabloonAlsTekst(const std::string& pad) {
  // A template is a text; it opens as one, and nothing else opens here:
  // a shortcut may point at a program.
  const std::filesystem::path p(pad);
  std::string ext = p.extension().string();
  // Lower case makes ".HSJ" pass as well. The cast to unsigned char is needed because tolower is
  // undefined for negative values, which a plain char can hold.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".hsj") {
    ShowFout(TranslateTekst("Alleen een sjabloon (.hsj) wordt als tekst geopend") + ": " +
                 platform::PathToMessageText(pad),
             this);
    return;
  }
  // A template staat.hsj is opened as helmrod_sjabloon_staat.txt in the temp folder. The .txt
  // ending makes the system treat it as text, and edits there do not reach the template. Templates
  // with the same stem share this copy.
  const QString kopie =
      QDir::temp().filePath(QStringLiteral("helmrod_sjabloon_") +
                            QString::fromStdString(p.stem().string()) + QStringLiteral(".txt"));
  // QFile::copy does not overwrite, so a copy left by an earlier call must go first. If it cannot
  // be removed, the copy fails and the message below appears.
  QFile::remove(kopie);
  if (!QFile::copy(QString::fromStdString(pad), kopie)) {
    ShowFout(TranslateTekst("Sjabloon kan niet geopend worden") + ": " +
                 platform::PathToMessageText(pad),
             this);
    return;
  }
  OpenVeilig(kopie.toStdString(), this);
}
