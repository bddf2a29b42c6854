// Idle-time work, the online-match queue, grid anchors and hints, diagnostics,
// the tree search, panel, plug-in and online commands.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolBar>

#include "app/forms/frm_log.h"
#include "app/forms/frm_memory.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "checks/controle.h"
#include "checks/forms/frm_controle.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "frames/forms/cmp_personenlijst.h"
#include "groups/forms/dlg_selectie.h"
#include "groups/forms/frm_lijst.h"
#include "groups/selectie.h"
#include "mainwin/boom_zoeken.h"
#include "mainwin/datum_tijd_zelftest.h"
#include "mainwin/debug_dump.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/online_instellingen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "online/forms/frm_my_heritage_monitor.h"
#include "online/match_stap.h"
#include "online/match_werkstroom.h"
#include "plugins/forms/dlg_plugins.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/gauge_voortgang.h"
#include "ui/voortgang_venster.h"

// Carries out the main window's commands for online matching, preference panels, plug-ins, person
// checks and the tree search, each found by its handler name in the table filled here. A typical
// command returns when no tree or person is open, changes a preference or the tree, and ends with
// RefreshPersoon. The commands share OpenStamboom, Configuratie and OnlineMatchStatus, so the
// order of stopping, changing and refreshing matters. Registering also installs two callbacks
// through which idle turns elsewhere advance the matching.
void TFrmPersoon::HandlersAchtergrond(HandlerTabel& tabel) {
  tabel["MenuPersoonControleerClick"] = &TFrmPersoon::MenuPersoonControleerClick;
  tabel["ActStamboomZoekenExecute"] = &TFrmPersoon::ActStamboomZoekenExecute;
  tabel["MitToonLeeftijdoverzichtClick"] = &TFrmPersoon::MitToonLeeftijdoverzichtClick;
  tabel["MitToonMateriaalClick"] = &TFrmPersoon::MitToonMateriaalClick;
  tabel["MitToonNotitieClick"] = &TFrmPersoon::MitToonNotitieClick;
  tabel["MitPluginBeheerClick"] = &TFrmPersoon::MitPluginBeheerClick;
  tabel["MitPluginNieuwClick"] = &TFrmPersoon::MitPluginNieuwClick;
  tabel["MitGeheugenMonitorClick"] = &TFrmPersoon::MitGeheugenMonitorClick;
  tabel["mitLogClick"] = &TFrmPersoon::mitLogClick;
  tabel["MitTestClick"] = &TFrmPersoon::MitTestClick;
  tabel["MitDropMatchesClick"] = &TFrmPersoon::MitDropMatchesClick;
  tabel["MitPauzeerMatchesClick"] = &TFrmPersoon::MitPauzeerMatchesClick;
  tabel["MitMyHeritageMonitorClick"] = &TFrmPersoon::MitMyHeritageMonitorClick;
  tabel["MitPrivacyFilterMHClick"] = &TFrmPersoon::MitPrivacyFilterMHClick;
  tabel["MenuPersoonOnlineZoekresultaatClick"] = &TFrmPersoon::MenuPersoonOnlineZoekresultaatClick;
  tabel["MenuExtraClick"] = &TFrmPersoon::MenuExtraClick;

  // The other windows' idle handlers step the matching through the tree;
  // the tree hands the step back to this window.
  SetMatchStap([](bool direct) {
    // Looked up at each call, because the callback holds no window of its own; a step that comes
    // while there is no main window does nothing.
    if (FrmPersoon == nullptr) return;
    if (direct) {
      FrmPersoon->VraagMatches();
    } else {
      FrmPersoon->VraagMatchesViaTovan();
    }
  });
  // Steps the tree it is given, not OpenStamboom, and does not pass through FrmPersoon.
  TcmpPersonenlijst::Hoofdvenster().onlineMatchingStap = [](Stamboom& boom) {
    boom.StepOnlineMatching();
  };
}

namespace {

// The progress of the tree search: one gauge and a Stop button that ends
// the search after the persons being tested.
class ZoekVoortgangVenster final : public VoortgangVenster {
 public:
  explicit ZoekVoortgangVenster(QWidget* owner) : VoortgangVenster(owner) {
    setObjectName(QStringLiteral("ZoekVoortgang"));
    setWindowTitle(Cp1252ToQString(TranslateTekst("Zoeken")));
    TCGauge* gauge = MaakGauge(QStringLiteral("pbTotaal"));
    QPushButton* stop = MaakStopknop(QStringLiteral("ButStop"));
    // Refers to the bar and the Stop button, so both are made first.
    voortgang_ = std::make_unique<GaugeVoortgang>(*gauge, nullptr, stop);
    BeginRun();
  }
  // The reference lives no longer than the window, so a search must end inside the window's scope,
  // as ActStamboomZoekenExecute arranges with a block.
  Voortgang& Gauge() { return *voortgang_; }

 private:
  std::unique_ptr<GaugeVoortgang> voortgang_;
};

}  // namespace

// ---- online matching ----

void TFrmPersoon::ApplyOnlineInstellingen() {
  QAction* pauze = Actie(QStringLiteral("MitPauzeerMatches"));
  // The tag is 1 while matching runs and 0 while it is paused, as MitPauzeerMatchesClick stores
  // it. Without the menu item it counts as running.
  const int tag = pauze != nullptr ? pauze->data().toInt() : 1;
  OnlineMatchStatus = OnlineStatusUitInstellingen(Configuratie, MatchModus, tag);
  // A tree object that exists but is not open counts as no tree.
  Stamboom* boom = OpenStamboom != nullptr && OpenStamboom->IsOpen() ? OpenStamboom : nullptr;
  // Only the off status stops the thread here, and it does so before the new status is applied to
  // the tree.
  if (OnlineMatchStatus == kOnlineMatchUit && boom != nullptr) TovanThread.Stop(false);
  PasOnlineStatusToe(OnlineMatchStatus, Configuratie, boom);
  // The settings bring matching back, also after the token attempts ran out.
  Werkstroom().Hervat();
}

void TFrmPersoon::MitPauzeerMatchesClick(QObject*) {
  QAction* pauze = Actie(QStringLiteral("MitPauzeerMatches"));
  // Only the paused status leads back to active; every other status becomes paused.
  const bool hervat = OnlineMatchStatus == kOnlineMatchGepauzeerd;
  OnlineMatchStatus = hervat ? kOnlineMatchActief : kOnlineMatchGepauzeerd;
  if (hervat) Werkstroom().Hervat();
  // The status has already changed by now; without the menu item only the tag and the text are
  // skipped.
  if (pauze == nullptr) return;
  // Must stay in step with the status, because ApplyOnlineInstellingen reads this tag when it
  // works out the status again.
  pauze->setData(hervat ? 1 : 0);
  pauze->setText(Cp1252ToQString(TranslateTekst(hervat ? "Pauzeer matches" : "Start matches")));
}

void TFrmPersoon::MitDropMatchesClick(QObject*) {
  if (OpenStamboom == nullptr) return;
  // Stored results cannot be fetched back without new requests: ask first.
  if (!ShowVraag(TranslateTekst("Alle opgeslagen online zoekresultaten van deze stamboom "
                                "verwijderen? Dit kan niet ongedaan worden gemaakt."),
                 this))
    return;
  OpenStamboom->ResetMyHeritageFiles();
  RefreshPersoon(false, true);
}

void TFrmPersoon::MitMyHeritageMonitorClick(QObject*) {
  if (!MonitorModus || FrmMyHeritageMonitor == nullptr) return;
  // Given anew at each opening, because closing a tree takes it away from the monitor. It may be
  // null here.
  FrmMyHeritageMonitor->SetStamboom(OpenStamboom);
  FrmMyHeritageMonitor->show();
}

void TFrmPersoon::MitPrivacyFilterMHClick(QObject*) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.SetOnlinePrivacyfilterAan(!v.OnlinePrivacyfilterAan());
  // The choice itself lives in Configuratie and toggles without a tree; an open tree is marked
  // modified as well, which the close looks at.
  if (OpenStamboom != nullptr) OpenStamboom->SetModified(true);
  RefreshPersoon(false, true);
}

void TFrmPersoon::MenuPersoonOnlineZoekresultaatClick(QObject*) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  const MyHeritageMatch match = OpenStamboom->GetMatchVanPersoon(HuidigePersoon->persoonId, 1);
  if (match.count == 0) return;
  // Fetched only to test how it begins; ShowZoekresultaat gets the match, not this string.
  const std::string adres = OpenStamboom->GetZoekresultaatUrl(match);
  // The tree refuses anything but https as well; here the user is told.
  if (adres.rfind("https://", 0) != 0 && adres.rfind("HTTPS://", 0) != 0) {
    ShowFout(TranslateTekst("Het online zoekresultaat kan niet geopend worden: het is geen "
                            "https-adres."),
             this);
    return;
  }
  OpenStamboom->ShowZoekresultaat(match);
}

void TFrmPersoon::BtnTovanResultClick(QObject*) { ShowOnlineResult(0); }

// ---- panels, tool bars and the "Extra" menu ----

void TFrmPersoon::ToggleVoorkeurPaneel(uint8_t& waarde) {
  // Works on the preference byte itself through the reference: 0 becomes 1 and any other value
  // becomes 0, so a stored 2 also switches the panel off.
  waarde = waarde == 0 ? 1 : 0;
  if (OpenStamboom != nullptr) OpenStamboom->SetModified(true);
  RefreshPersoon(false, true);
  SplitLeftRightMoved();
}

void TFrmPersoon::MitToonLeeftijdoverzichtClick(QObject*) {
  ToggleVoorkeurPaneel(Configuratie.Voorkeur.LeeftijdsoverzichtZichtbaar);
}
void TFrmPersoon::MitToonMateriaalClick(QObject*) {
  ToggleVoorkeurPaneel(Configuratie.Voorkeur.MateriaalZichtbaar);
}
void TFrmPersoon::MitToonNotitieClick(QObject*) {
  ToggleVoorkeurPaneel(Configuratie.Voorkeur.NotitieZichtbaar);
}

void TFrmPersoon::MenuExtraClick(QObject*) {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Each text names what a click will do, so it is the opposite of the current state.
  // VoorkeurMenus sets the same texts with their icons, and the two must agree.
  const auto zet = [this](const char* naam, const char* tekst) {
    if (QAction* item = Actie(QString::fromLatin1(naam)))
      item->setText(Cp1252ToQString(TranslateTekst(tekst)));
  };
  zet("MitPrivacyFilter", v.PrivacyfilterAan != 0 ? "Algemeen privacyfilter uitzetten"
                                                  : "Algemeen privacyfilter aanzetten");
  zet("MitPrivacyFilterMH", v.OnlinePrivacyfilterAan() ? "Online privacyfilter uitzetten"
                                                       : "Online privacyfilter aanzetten");
  // This preference is a negative: true means completion is off, so the item then offers to switch
  // it on.
  zet("mitAutoComplete", v.GeenAutoAanvullen() ? "Automatisch aanvullen aanzetten"
                                               : "Automatisch aanvullen uitzetten");
}

// ---- plug-ins and diagnostics windows ----

void TFrmPersoon::PluginCommando(int modus) {
  // The start-up update check uses the same thread and the same NieuwePlugins list, so it is
  // aborted before the list goes to a new run.
  PluginThread.Abort(false);
  // A manager window serves one mode. Asking for the same mode again reuses it; going from 1 to 2
  // closes and deletes it, and the null pointer makes the code below build a new one.
  if (plugin_beheer_ != nullptr && plugin_beheer_modus_ != modus) {
    plugin_beheer_->close();
    delete plugin_beheer_;
    plugin_beheer_ = nullptr;
  }
  // The templates folder as the settings name it now: the preferences may
  // have changed it since the start.
  PluginVensters().thread.sjablonenMap = StandaardPluginOmgeving().sjablonenMap;
  PluginThread.SetOmgeving(PluginVensters().thread);
  {
    // The manager follows after either result, with the list as it stands.
    TDlgWaitForPlugin wacht(this, &PluginThread, modus, &NieuwePlugins);
    // Holds this method until the dialog ends; its result is not used.
    wacht.exec();
  }
  if (plugin_beheer_ == nullptr) {
    auto* beheer = new TDlgPluginNieuw(this, &NieuwePlugins, modus);
    // A language add-on installed or removed changes the language menu.
    beheer->OnGewijzigd = [this] { MenuTaalClick(); };
    plugin_beheer_ = beheer;
    plugin_beheer_modus_ = modus;
  }
  plugin_beheer_->show();
  // A reused window may be open behind others, where show() alone would not bring it forward.
  plugin_beheer_->raise();
}

void TFrmPersoon::MitPluginBeheerClick(QObject*) { PluginCommando(1); }
void TFrmPersoon::MitPluginNieuwClick(QObject*) { PluginCommando(2); }

void TFrmPersoon::MitGeheugenMonitorClick(QObject*) {
  if (FrmMemory != nullptr) FrmMemory->show();
}

void TFrmPersoon::mitLogClick(QObject*) {
  if (FrmLog != nullptr) FrmLog->ShowLog();
}

void TFrmPersoon::MitTestClick(QObject*) { DatumTijdTest(); }

// ---- diagnostics of the current person ----

void TFrmPersoon::FillDebugTab() {
  if (!DebugModus || DebugMemo == nullptr) return;
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  const std::vector<std::string> regels = DebugDump(*OpenStamboom, *HuidigePersoon);
  QString tekst;
  for (const std::string& r : regels) tekst += Cp1252ToQString(r) + QLatin1Char('\n');
  // Painting is held back while the whole text is replaced.
  DebugMemo->setUpdatesEnabled(false);
  DebugMemo->setPlainText(tekst);
  DebugMemo->setUpdatesEnabled(true);
  DebugMemo->moveCursor(QTextCursor::Start);
}

void TFrmPersoon::DumpKoppelingen(unsigned persoonId) {
  if (OpenStamboom == nullptr || DebugMemo == nullptr) return;
  // The call below needs its leading "::", since the plain name would find this member, which
  // takes other arguments. The lines are added to the memo, not put in place of its text.
  std::vector<std::string> regels;
  ::DumpKoppelingen(*OpenStamboom, persoonId, regels);
  for (const std::string& r : regels) DebugMemo->appendPlainText(Cp1252ToQString(r));
}

void TFrmPersoon::MenuPersoonControleerClick(QObject*) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  ControleOpties opties;
  // Person, partner, children, parents, facts; sex, order of dates, stillborn.
  opties.controles1 = 0x1F;
  // Together 0x0D: bit 0x02 is left out, so that check is not asked for.
  opties.controles2 = 0x01 | 0x04 | 0x08;
  opties.leeftijdsgrens = 100;
  std::vector<CONTROLE_REGEL> regels;
  {
    hrControle controle(OpenStamboom);
    const uint32_t id = HuidigePersoon->persoonId;
    std::string tekst = controle.ControlePersoon(id, opties);
    if (!tekst.empty()) {
      WriteLog("Controle persoon [" + std::to_string(id) + "]: " + tekst);
      // The text is moved out here, so the log line that reads it has to come first. All findings
      // for the person share this one row.
      regels.push_back({id, 0, 0, std::move(tekst)});
    }
  }
  if (regels.empty()) {
    ShowInformatie(TranslateTekst("Er zijn geen fouten gevonden."), this);
  } else {
    // Without a parent it is a window of its own, and the attribute below frees it when it closes.
    auto* venster = new TfrmControle(nullptr, OpenStamboom);
    venster->SetRegels(std::move(regels));
    venster->setAttribute(Qt::WA_DeleteOnClose);
    venster->show();
  }
  RefreshPersoon(false, true);
}

// ---- the tree search ----

void TFrmPersoon::ActStamboomZoekenExecute(QObject*) {
  if (OpenStamboom == nullptr) return;
  // A working copy, so that a cancelled choice leaves the previous criterion as it was.
  SelectieCriterium regel = ZoekCriterium;
  bool ok = false;
  if (KiesZoekregel) {
    ok = KiesZoekregel(regel);
  } else {
    TDlgSelectie dialoog(this, ZoekCriterium, OpenStamboom);
    ok = dialoog.exec() == QDialog::Accepted;
    regel = dialoog.Criterium();
  }
  // A tree without visible persons also stops here, before the new criterion is kept.
  if (!ok || OpenStamboom->Personen().AantalZichtbaar() == 0) return;
  ZoekCriterium = regel;
  // Lets pending events run, such as repainting where the dialog stood, before the search takes
  // over.
  QApplication::processEvents();

  Selectie selectie(OpenStamboom);
  selectie.AddCriterium(ZoekCriterium);
  // The fallback captures selectie by reference, so selectie must live until the search has ended.
  const std::function<bool(const PERSOON_REC&)> isMatch =
      ZoekMatcher ? ZoekMatcher : [&selectie](const PERSOON_REC& p) { return selectie.IsMatch(p); };

  ZoekUitkomst uitkomst;
  {
    ZoekVoortgangVenster venster(this);
    venster.show();
    // Paints at once; show() alone would wait for the event loop.
    venster.repaint();
    uitkomst = ZoekInStamboom(*OpenStamboom, isMatch, venster.Gauge());
  }
  // A stopped search shows no list, even if it had already found persons.
  if (uitkomst.gestopt) return;
  if (uitkomst.treffers.empty()) {
    ShowInformatie(TranslateTekst("Geen personen gevonden"), this);
    return;
  }
  auto* lijst = new TFrmLijst(this, OpenStamboom);
  lijst->setAttribute(Qt::WA_DeleteOnClose);
  lijst->setWindowTitle(Cp1252ToQString(ConditieToTekst(ZoekConditie(ZoekCriterium))));
  lijst->SetCriterium(ZoekCriterium);
  // The hits are moved into the list, so uitkomst.treffers must not be read after this.
  lijst->SetPersonen(std::move(uitkomst.treffers));
  lijst->show();
}
