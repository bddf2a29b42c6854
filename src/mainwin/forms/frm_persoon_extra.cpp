// Viewer commands and the file repair, the language menu, the Extra-menu
// switches, the toolbar menus and the small commands of the help menu. The
// report menus are in frm_persoon_extra_rapport.cpp, the groups tab in
// frm_persoon_extra_groepen.cpp.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>

#include "app/exception.h"
#include "app/forms/frm_about.h"
#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/registry.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "checks/forms/dlg_wiz_controle.h"
#include "checks/forms/frm_zoeker.h"
#include "checks/forms/notitie.h"
#include "describe/person_complete.h"
#include "describe/tussenvoegsels.h"
#include "mainwin/extra_commandos.h"
#include "mainwin/forms/dlg_nieuwe_versie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "reports/forms/frm_rapporten.h"
#include "reports/forms/frm_wizzard.h"
#include "reports/forms/rapport.h"
#include "settings/configuratie.h"
#include "store/forms/bestandsherstel.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"
#include "ui/helmrod_help.h"
#include "ui/open_document.h"

namespace {

// The key under which MenuTaalNederlandsClick stores the chosen language name.
constexpr char kTaalSleutelExtra[] = "\\Software\\Stichting Helmrod\\Helmrod";

}  // namespace

// Enters the handlers by name. The compiler checks the member pointers but not the spelling of the
// keys, so renaming a method here leaves its key to be kept in step by hand.
void TFrmPersoon::HandlersExtra(HandlerTabel& tabel) {
  tabel["MenuSTamboomTussenvoegselsConverterenClick"] =
      &TFrmPersoon::MenuSTamboomTussenvoegselsConverterenClick;
  tabel["MenuStamboomIntegriteitClick"] = &TFrmPersoon::MenuStamboomIntegriteitClick;
  tabel["MenuHelpInformatieClick"] = &TFrmPersoon::MenuHelpInformatieClick;
  tabel["ButHomeOldClick"] = &TFrmPersoon::ButHomeOldClick;
  tabel["MenuBestandAfsluitenClick"] = &TFrmPersoon::MenuBestandAfsluitenClick;
  tabel["MenuHelpDocumentatieClick"] = &TFrmPersoon::MenuHelpDocumentatieClick;
  tabel["Venster1Click"] = &TFrmPersoon::Venster1Click;
  tabel["ActBestandZoekStambomenExecute"] = &TFrmPersoon::ActBestandZoekStambomenExecute;
  tabel["MenuStamboomControleerClick"] = &TFrmPersoon::MenuStamboomControleerClick;
  tabel["MenuExtraNotitiesClick"] = &TFrmPersoon::MenuExtraNotitiesClick;
  tabel["MenuOverzichtenTekstPersoonskaartClick"] =
      &TFrmPersoon::MenuOverzichtenTekstPersoonskaartClick;
  tabel["Kwartierstaat1Click"] = &TFrmPersoon::Kwartierstaat1Click;
  tabel["MenuOverzichtenTekstGenealogieClick"] = &TFrmPersoon::MenuOverzichtenTekstGenealogieClick;
  tabel["Rapporten1Click"] = &TFrmPersoon::Rapporten1Click;
  tabel["PupRapportPopup"] = &TFrmPersoon::PupRapportPopup;
  tabel["MenuRapportClick"] = &TFrmPersoon::MenuRapportClick;
  tabel["MenuPersoonClick"] = &TFrmPersoon::MenuPersoonClick;
  tabel["MitSelectieAanNieuweGroepClick"] = &TFrmPersoon::MitSelectieAanNieuweGroepClick;
  tabel["ActVensterGroepExecute"] = &TFrmPersoon::ActVensterGroepExecute;
  tabel["PupGroepPopup"] = &TFrmPersoon::PupGroepPopup;
  tabel["MitGroepVerversenClick"] = &TFrmPersoon::MitGroepVerversenClick;
  tabel["mitAutoCompleteClick"] = &TFrmPersoon::mitAutoCompleteClick;
  tabel["MitPrivacyFilterClick"] = &TFrmPersoon::MitPrivacyFilterClick;
  tabel["PupTBPopup"] = &TFrmPersoon::PupTBPopup;
  tabel["Knoppenbalk1Click"] = &TFrmPersoon::Knoppenbalk1Click;
  tabel["MitTBBestandClick"] = &TFrmPersoon::MitTBBestandClick;
  tabel["SjabloonWizard1Click"] = &TFrmPersoon::SjabloonWizard1Click;
  tabel["MenuHelpOnlineSupportClick"] = &TFrmPersoon::MenuHelpOnlineSupportClick;
}

// ToonModaal, when set, takes the place of exec(). Its result is passed on as the dialog's, so
// callers can compare it with QDialog::Accepted either way.
int TFrmPersoon::ToonModaalDialoog(QDialog& dialoog) {
  return ToonModaal ? ToonModaal(dialoog) : dialoog.exec();
}

// Asks for the keys held down at this moment, not those of the last event handled.
Qt::KeyboardModifiers TFrmPersoon::ToetsenBijCommando() const {
  return ToetsenNu ? ToetsenNu() : QGuiApplication::queryKeyboardModifiers();
}

// With ToonModaal set, the dialog lives on the stack and is gone on return. Otherwise show()
// returns at once, so the dialog has to live on the heap.
void TFrmPersoon::ToonNieuweVersie() {
  if (ToonModaal) {
    TDlgNieuweVersie nieuw(this);
    ToonModaal(nieuw);
    return;
  }
  // Modal for the user, but start-up goes on: the window and the tree come
  // up behind the notes, which go when closed.
  auto* nieuw = new TDlgNieuweVersie(this);
  // Nobody keeps the pointer, so the dialog frees itself on closing; if it is still open when the
  // window goes, its parent takes it along.
  nieuw->setAttribute(Qt::WA_DeleteOnClose);
  nieuw->setWindowModality(Qt::ApplicationModal);
  nieuw->show();
}

// ---- viewer commands ----

void TFrmPersoon::MenuSTamboomTussenvoegselsConverterenClick(QObject*) {
  if (OpenStamboom == nullptr) return;
  if (!ShowVraagOnthoud(8, "Tussenvoegsels converteren? Dit kan niet ongedaan gemaakt worden.",
                        this)) {
    return;
  }
  {
    // The window is disabled while the conversion runs. The destructor of terug puts back the
    // earlier state, also when an exception leaves the block; a window that was already disabled
    // stays so.
    const bool aan = isEnabled();
    setEnabled(false);
    struct Terug {
      QWidget* w;
      bool aan;
      ~Terug() { w->setEnabled(aan); }
    } terug{this, aan};
    pbStatus->show();
    GaugeVoortgang voortgang(*pbStatus);
    OpenStamboom->ConvertTussenvoegsels(voortgang);
    pbStatus->hide();
  }
  // The block above has ended, so the window has its earlier state back before the person is
  // refreshed.
  RefreshPersoon(false, true);
}

void TFrmPersoon::MenuStamboomIntegriteitClick(QObject*) {
  // Ctrl held at the click gives mode 0, which RunBestandsherstel passes on as false; without Ctrl
  // it is mode 1, passed on as true.
  const bool ctrl = (ToetsenBijCommando() & Qt::ControlModifier) != 0;
  if (RunBestandsherstel(ctrl ? 0 : 1)) {
    ShowInformatie(TranslateTekst("Het bestandsherstel is voltooid en de stamboom is opgeslagen."),
                   this);
  }
  // Also after a cancelled repair.
  if (FrmVensters != nullptr) FrmVensters->RefreshSoort(9);
  UpdateReferentie();
}

// Describes the window to VoerBestandsherstelUit as a set of functions. They read OpenStamboom
// anew at each call instead of keeping its value, because the repair can free the tree and open it
// again halfway. Returns true only for the outcome Gelukt.
bool TFrmPersoon::RunBestandsherstel(int modus) {
  BestandsherstelVenster s;
  s.heeftBoom = [this] { return OpenStamboom != nullptr; };
  s.gewijzigd = [this] { return OpenStamboom != nullptr && OpenStamboom->IsModified(); };
  s.bewaar = [this] { return SaveStamboom(); };
  s.heropen = [this] {
    // Needs an open tree. The path is put together before FreeStamboom, since its parts come from
    // the tree that call gives up.
    const std::string pad =
        OpenStamboom->Folder() + OpenStamboom->Naam() + OpenStamboom->Extensie();
    FreeStamboom();
    if (HeropenStamboom) return HeropenStamboom(pad);
    OpenBestand(pad);
    return OpenStamboom != nullptr;
  };
  s.herstel = [this](bool uitgebreid) {
    // HerstelRun, when set, replaces the repair window altogether. Otherwise the window is shown
    // without an event loop of its own, and processEvents lets it appear before Run takes the
    // thread.
    if (HerstelRun) return HerstelRun(uitgebreid);
    TBestandsherstel venster(this, uitgebreid, OpenStamboom);
    venster.show();
    QApplication::processEvents();
    const bool gelukt = venster.Run();
    venster.close();
    return gelukt;
  };
  s.gaNaarHuidige = [this] {
    if (OpenStamboom != nullptr && HuidigePersoon != nullptr) {
      GotoPersoon(HuidigePersoon->persoonId, false);
    }
  };
  s.ingeschakeld = [this] { return isEnabled(); };
  s.zetIngeschakeld = [this](bool aan) { setEnabled(aan); };
  const bool hadBoom = OpenStamboom != nullptr;
  // Starts as failed, so an Exception that is caught and shown below makes the method return
  // false. Exceptions of other types pass through to the caller.
  BestandsherstelUitkomst uitkomst = BestandsherstelUitkomst::Mislukt;
  try {
    uitkomst = VoerBestandsherstelUit(s, modus != 0);
  } catch (const Exception& e) {
    ShowFout(e.Message(), this);
  }
  // A reopen that failed leaves the window without a tree.
  if (hadBoom && OpenStamboom == nullptr) UpdateMenus();
  return uitkomst == BestandsherstelUitkomst::Gelukt;
}

void TFrmPersoon::MenuHelpInformatieClick(QObject*) {
  // Uses the about window that exists already, and otherwise one that lasts for this call only.
  if (FrmAbout != nullptr) {
    ToonModaalDialoog(*FrmAbout);
    return;
  }
  TFrmAbout about(this);
  ToonModaalDialoog(about);
}

void TFrmPersoon::ButHomeOldClick(QObject*) {
  if (OpenStamboom == nullptr) return;
  // Person number 0 stands for no reference person; the command then does nothing.
  const uint32_t referentie = OpenStamboom->Header().referencePersonId;
  if (referentie != 0) GotoPersoon(referentie, true);
}

void TFrmPersoon::MenuBestandAfsluitenClick(QObject*) { close(); }

void TFrmPersoon::MenuHelpDocumentatieClick(QObject*) {
  // Help is asked for the control with the focus in the active window, which may be another window
  // than this one. Without an active window or a focused control it falls back to the main window.
  QWidget* actief = QApplication::activeWindow();
  QWidget* focus = actief != nullptr ? actief->focusWidget() : nullptr;
  HelmrodHelp::Get().ShowHelpFor(focus != nullptr ? focus : static_cast<QWidget*>(this));
}

void TFrmPersoon::Venster1Click(QObject*) {
  if (FrmVensters != nullptr) FrmVensters->ShowList();
}

void TFrmPersoon::ActBestandZoekStambomenExecute(QObject*) {
  // An empty text means that no tree is in use. The function captures only this and no locals,
  // because the search window is shown without waiting and stays up after this method returns.
  auto inGebruik = [this] {
    return OpenStamboom != nullptr && OpenStamboom->IsOpen()
               ? OpenStamboom->Folder() + OpenStamboom->Naam() + OpenStamboom->Extensie()
               : std::string();
  };
  auto* zoeker =
      new TFrmZoeker(this, inGebruik, [this](const std::string& pad) { OpenBestand(pad); });
  zoeker->show();
}

void TFrmPersoon::MenuStamboomControleerClick(QObject*) {
  ControleOpties opties;  // every check and action off
  // The age limit is the one option filled in beforehand; it is derived from the preferences.
  opties.leeftijdsgrens = ControleLeeftijdsgrens(Configuratie.Voorkeur.OvlLeeftijd);
  {
    TdlgWizControle wizard(this);
    wizard.SetStamboom(OpenStamboom);
    wizard.SetOpties(opties);
    // Called when the wizard has its tree and options but is not yet on screen.
    if (WizardGeopend) WizardGeopend(wizard);
    ToonModaalDialoog(wizard);
  }
  // The dialog's result is not looked at: the person is refreshed after a cancelled wizard too.
  // The wizard itself has been destroyed by then.
  if (OpenStamboom != nullptr) RefreshPersoon(false, true);
}

void TFrmPersoon::MenuExtraNotitiesClick(QObject*) {
  // Made at first use and kept. The tree is handed over at every call, since another one may have
  // been opened in the meantime; raise() brings forward a window that was already open behind
  // others.
  if (Notitie == nullptr) Notitie = new TNotitie();
  Notitie->SetStamboom(OpenStamboom);
  Notitie->show();
  Notitie->raise();
}

// ---- language menu ----

void TFrmPersoon::MenuTaalClick() {
  QMenu* menu = Menu(QStringLiteral("MenuTaal"));
  if (menu == nullptr) return;
  // The list is built again from the names found in the templates folder at each call, so the old
  // items go first; otherwise every language would appear twice the second time.
  menu->clear();
  const auto namen = TaalMenuNamen(Configuratie.Voorkeur.SjablonenMap.Pad());
  const int tag = CommandoTag(menu);
  for (const std::string& naam : namen) {
    QAction* a = menu->addAction(Cp1252ToQString(naam));
    a->setObjectName(QStringLiteral("MenuTaal_") + Cp1252ToQString(naam));
    a->setData(tag);
    SetControlTag(a, 1);  // language names are shown as they are
    // The item passes itself along, because the handler reads the language name from its text.
    connect(a, &QAction::triggered, this, [this, a] { MenuTaalNederlandsClick(a); });
  }
  // With no languages found, both the menu entry and its separator are hidden.
  const bool zichtbaar = !namen.empty();
  if (QAction* taal = Actie(QStringLiteral("MenuTaal"))) taal->setVisible(zichtbaar);
  if (QAction* scheiding = Actie(QStringLiteral("MenuScheidingTaal"))) {
    scheiding->setVisible(zichtbaar);
  }
}

void TFrmPersoon::MenuTaalNederlandsClick(QObject* bron) {
  const auto* a = qobject_cast<const QAction*>(bron);
  if (a == nullptr) return;
  // The caption shows the file's name as it is on disk.
  const std::string naam = QStringToMessageText(a->text());
  const TaalBestanden b = TaalBestandenVoor(Configuratie.Voorkeur.SjablonenMap.Pad(),
                                            Configuratie.Voorkeur.TaalMapGebruiker.Pad(), naam);
  // The choice is kept first: a registry that refuses it leaves the
  // language as it is, and says why.
  Register* reg = HuidigRegister();
  // Without a registry object the choice is not stored, but the language still switches. Only a
  // write that fails stops the change.
  if (reg != nullptr && !reg->WriteString(kTaalSleutelExtra, "Language", naam)) {
    ShowFout(TranslateTekst("De taal is niet gewijzigd, omdat de keuze niet kan worden bewaard:") +
                 "\r\n" + reg->Fout(),
             this);
    return;
  }
  // The switch comes first, so that going to the same person again happens in the new language.
  if (FrmVensters != nullptr) FrmVensters->SwitchLanguage(b.taal, b.gebruiker);
  if (OpenStamboom != nullptr && HuidigePersoon != nullptr) {
    GotoPersoon(HuidigePersoon->persoonId, true);
  }
}

// ---- Extra menu switches ----

void TFrmPersoon::mitAutoCompleteClick(QObject*) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  // The preference is stored as a negative. From false it becomes true, so aan is false: the
  // caption then offers to switch completion on, the icon number is 90 and the open tree gets
  // SetAutoComplete(false). The caption thus names what the next click will do, not the present
  // state.
  v.SetGeenAutoAanvullen(!v.GeenAutoAanvullen());
  const bool aan = !v.GeenAutoAanvullen();
  if (QAction* a = Actie(QStringLiteral("mitAutoComplete"))) {
    a->setText(Cp1252ToQString(TranslateTekst(aan ? "Automatisch aanvullen uitzetten"
                                                  : "Automatisch aanvullen aanzetten")));
    a->setProperty("icoon", aan ? 89 : 90);
  }
  if (OpenStamboom != nullptr) OpenStamboom->SetAutoComplete(aan);
}

void TFrmPersoon::MitPrivacyFilterClick(QObject*) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Any value other than 0 counts as on and becomes 0; 0 becomes 1.
  v.PrivacyfilterAan = v.PrivacyfilterAan != 0 ? 0 : 1;
  if (OpenStamboom != nullptr) {
    // The switch is a setting: the tree changes only when groups that
    // depend on it were marked.
    if (OpenStamboom->MarkGroepenToUpdate()) OpenStamboom->SetModified(true);
  }
  if (FrmRapporten != nullptr) FrmRapporten->SetPrivacyFilterCaption();
  // Without a current person there is nothing to refresh, so the menus that show the preferences
  // are updated directly.
  if (OpenStamboom != nullptr && HuidigePersoon != nullptr) {
    RefreshPersoon(false, true);
  } else {
    VoorkeurMenus();
  }
}

// ---- toolbars ----

QToolBar* TFrmPersoon::ToolbarNummer(int index) const {
  // The order is fixed by the numbers that ToolbarVanTag gives: 0 is TBBestand and 8 is TBZoek.
  // Moving an entry would make menu items work on the wrong toolbar. A number outside the list
  // gives nullptr, which the callers test for.
  QToolBar* const balken[] = {TBBestand,   TBExtra,   TBPersoon, TBGoto, TBVenster,
                              TBOverzicht, TBFamilie, TBHelp,    TBZoek};
  return index >= 0 && index < static_cast<int>(std::size(balken)) ? balken[index] : nullptr;
}

// Sets the checks from the toolbars as they are now. Items whose tag leads to no toolbar keep
// their check, so other commands can stand in the same menu.
void TFrmPersoon::VinkToolbarMenu(const QString& menuNaam) {
  QMenu* menu = Menu(menuNaam);
  if (menu == nullptr) return;
  for (QAction* a : menu->actions()) {
    if (QToolBar* balk = ToolbarNummer(ToolbarVanTag(CommandoTag(a)))) {
      a->setChecked(balk->isVisible());
    }
  }
}

void TFrmPersoon::PupTBPopup(QObject*) { VinkToolbarMenu(QStringLiteral("PupTB")); }

void TFrmPersoon::Knoppenbalk1Click(QObject*) { VinkToolbarMenu(QStringLiteral("Knoppenbalk1")); }

// One handler can serve the items of several toolbars, as the tag of the clicked item decides
// which one is meant.
void TFrmPersoon::MitTBBestandClick(QObject* bron) {
  auto* a = qobject_cast<QAction*>(bron);
  if (a == nullptr) return;
  QToolBar* balk = ToolbarNummer(ToolbarVanTag(CommandoTag(a)));
  if (balk == nullptr) return;
  // The item's check has flipped already with the click: it says what the
  // user asked for.
  balk->setVisible(a->isCheckable() ? a->isChecked() : !balk->isVisible());
}

// ---- wizard, support, relatives ----

void TFrmPersoon::SjabloonWizard1Click(QObject*) {
  // Made at first use and kept for later calls.
  if (FrmWizzard == nullptr) FrmWizzard = new TFrmWizzard();
  // A new description shows under "Overige rapporten" at once.
  if (ToonModaalDialoog(*FrmWizzard) == QDialog::Accepted) BuildRapportMenu();
}

void TFrmPersoon::MenuHelpOnlineSupportClick(QObject*) {
  // The address is shown as text only when opening it did not succeed, so the user can still reach
  // it by hand.
  if (OpenVeilig(kOnlineSupportAdres, this)) return;
  // Without a browser the command would do nothing visible.
  ShowInformatie(TranslateTekst("Er kon geen webbrowser gestart worden. Open zelf het adres:") +
                     "\r\n" + kOnlineSupportAdres,
                 this);
}

void TFrmPersoon::VerwantenKlaar() {
  // The thread is stopped before the list is filled; keep this order.
  VerwantenThread.Stop(true);
  FillVerwanten();
}
