// The tree-file commands: start-up, opening files of every kind, saving and
// closing, new trees, backup and restore.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/forms/frm_progressbar.h"
#include "app/forms/frm_vensters.h"
#include "app/globals.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/registry.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "checks/forms/notitie.h"
#include "describe/person_complete.h"
#include "frames/forms/frm_personen.h"
#include "groups/forms/frm_groep.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/extra_commandos.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/hoofdvenster_opbouw.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/stamboom_sluiten.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "model/stamboom_open.h"
#include "model/verweesde_werkmap.h"
#include "online/forms/frm_my_heritage_monitor.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/stored_path.h"
#include "plugins/forms/dlg_plugins.h"
#include "plugins/zelf_update.h"
#include "reports/forms/frm_preview.h"
#include "settings/configuratie.h"
#include "store/forms/bestandsherstel.h"
#include "store/forms/dlg_backup.h"
#include "store/forms/dlg_restore.h"
#include "store/restore_locatie.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"
#include "ui/screen_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr char kTaalSleutel[] = "\\Software\\Stichting Helmrod\\Helmrod";

// A path as the messages show it.
std::string Tekst(const std::string& pad) { return platform::PathToMessageText(pad); }

std::string MetSlash(std::string map) {
  if (!map.empty() && map.back() != '/') map += '/';
  return map;
}

std::string Bestandsnaam(const std::string& pad) { return fs::path(pad).filename().string(); }

std::string StandaardMap(const char* sub) {
  return GetMyDocumentsFolder() + "/" + platform::ProgramTextToPath(GetProgrammaTitel()) + "/" +
         sub;
}

// Keeps the window disabled for a scope and gives back its earlier state.
class Uitgeschakeld {
 public:
  explicit Uitgeschakeld(QWidget* w) : w_(w), was_(w->isEnabled()) { w_->setEnabled(false); }
  ~Uitgeschakeld() { w_->setEnabled(was_); }

 private:
  QWidget* w_;
  bool was_;
};

// The shared progress window for one open, when the program made it.
class OpenVoortgang {
 public:
  explicit OpenVoortgang(const std::string& kop) {
    if (frmProgressbar == nullptr) return;
    vorige_ = frmProgressbar->windowTitle();
    frmProgressbar->setWindowTitle(Cp1252ToQString(kop));
    frmProgressbar->Label->setText(Cp1252ToQString(TranslateTekst("Bestand")));
    frmProgressbar->pbTotaal->SetMaxValue(100);
    frmProgressbar->pbTotaal->SetProgress(0);
  }
  ~OpenVoortgang() {
    if (frmProgressbar == nullptr) return;
    frmProgressbar->hide();
    frmProgressbar->setWindowTitle(vorige_);
  }
  Voortgang* Gauge() {
    return frmProgressbar ? static_cast<Voortgang*>(&frmProgressbar->Voortgang()) : nullptr;
  }
  void Toon() {
    if (frmProgressbar) frmProgressbar->show();
  }
  void Zet(int procent) {
    if (frmProgressbar) frmProgressbar->pbTotaal->SetProgress(procent);
  }

 private:
  QString vorige_;
};

}  // namespace

// The close's steps on this window.
class TFrmPersoon::SluitVenster final : public SluitOmgeving {
 public:
  explicit SluitVenster(TFrmPersoon& w) : w_(w) {}
  void StopWerk() override {
    verwantenLiep_ = !w_.VerwantenThread.Gestopt();
    w_.VerwantenThread.Stop(false);
    // Let go of without waiting; its reply can reach no later tree.
    w_.TovanThread.Abort();
    // The queue belongs to this tree; nothing of it may reach the next one.
    // It is kept aside for a close the user goes back from.
    if (w_.OpenStamboom != nullptr) wachtrij_.swap(w_.OpenStamboom->tovanWachtrij);
    if (FrmMyHeritageMonitor != nullptr) {
      monitor_ = FrmMyHeritageMonitor->GetStamboom();
      FrmMyHeritageMonitor->SetStamboom(nullptr);
    }
  }
  void HervatWerk() override {
    Stamboom* boom = w_.OpenStamboom;
    if (boom == nullptr) return;
    boom->tovanWachtrij.insert(boom->tovanWachtrij.begin(), wachtrij_.begin(), wachtrij_.end());
    wachtrij_.clear();
    w_.TovanThread.NieuweBoom();
    if (FrmMyHeritageMonitor != nullptr && monitor_ == boom)
      FrmMyHeritageMonitor->SetStamboom(boom);
    if (verwantenLiep_ && w_.HuidigePersoon != nullptr)
      w_.StartVerwanten(w_.HuidigePersoon->persoon);
  }
  void BewaarLayout() override { w_.SaveLayout(); }
  bool BoomOpen() override { return w_.OpenStamboom != nullptr && w_.OpenStamboom->IsOpen(); }
  bool IsGewijzigd() override { return w_.OpenStamboom->IsModified(); }
  bool IsBewaard() override { return w_.OpenStamboom->IsSaved(); }
  std::string BoomNaam() override { return w_.OpenStamboom->Naam(); }
  bool Bewaar() override { return w_.SaveStamboom(); }
  bool BewarenGeannuleerd() override { return w_.OpenStamboom->bewarenGeannuleerd; }
  void SluitVensters() override {
    if (DebugModus) WriteLog("Files dirty: " + w_.OpenStamboom->GetChangedTablesText());
    if (FrmVensters != nullptr) FrmVensters->CloseAll();
    w_.PnlInvisible->show();
    w_.PnlLinks->hide();
    w_.PnlRechts->hide();
  }
  bool MaakVeiligheidskopie(const std::string& pad) override {
    return w_.MakeVeiligheidskopie(pad);
  }
  void GeefVrij() override { w_.FreeStamboom(); }

 private:
  TFrmPersoon& w_;
  std::deque<TovanEntry> wachtrij_;
  Stamboom* monitor_ = nullptr;
  bool verwantenLiep_ = false;
};

void TFrmPersoon::HandlersBestand(HandlerTabel& tabel) {
  tabel["MenuBestandNieuwClick"] = &TFrmPersoon::MenuBestandNieuwClick;
  tabel["MenuBestandOpenClick"] = &TFrmPersoon::MenuBestandOpenClick;
  tabel["menuBestandSluitenClick"] = &TFrmPersoon::menuBestandSluitenClick;
  tabel["MitOpslaanClick"] = &TFrmPersoon::MitOpslaanClick;
  tabel["Veiligheidskopiemaken1Click"] = &TFrmPersoon::Veiligheidskopiemaken1Click;
  tabel["PupBestandenlijstPopup"] = &TFrmPersoon::PupBestandenlijstPopup;
}

// ---- start-up ----

bool TFrmPersoon::Startup(const std::string& commandLine) {
  try {
    LoadConfiguratie(*this);
  } catch (const Exception& e) {
    ShowFout(e.Message());
  }
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  if (!v.NieuweVersieGetoond()) {
    ToonNieuweVersie();
    v.SetNieuweVersieGetoond(true);
  }
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, 0);
  ProgrammaVersie = ProgrammaVersieTekst();
  if (ProgrammaMap.empty()) ProgrammaMap = platform::ProgramDataFolder();
  VerwijderVerouderdeBestanden(ProgrammaMap);
  InstalleerTaalbestanden(ProgrammaMap, v.SjablonenMap.Pad());

  std::string taal = kBrontaal;
  if (Register* reg = HuidigRegister()) {
    taal = TaalUitRegister(reg->ReadString(kTaalSleutel, "Language").value_or(""));
  }
  if (taal != kBrontaal && FrmVensters != nullptr) {
    const TaalBestanden b = TaalBestandenVoor(v.SjablonenMap.Pad(), v.TaalMapGebruiker.Pad(),
                                              TaalOpSchijf(v.SjablonenMap.Pad(), taal));
    FrmVensters->SwitchLanguage(b.taal, b.gebruiker);
  }

  PasLayoutToe();
  RapportMenuTitels();
  InstallBestanden();

  // Before any open asks about them: edits whose tree file is gone.
  MeldVerweesdeWerkmappen(RecenteBomen());

  const bool ctrl = CtrlIngedrukt
                        ? CtrlIngedrukt()
                        : (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  const auto bestand =
      KiesStartBestand(commandLine, ctrl, Configuratie.LaatsteBestand.Pad(),
                       [](const std::string& p) { return platform::FileExists(p); });
  if (bestand) OpenBestand(*bestand);

  ApplyVoorkeuren();
  UpdateMenus();
  VoorkeurMenus();
  MenuTaalClick();
  OpstartUpdates();

  OpstartBezig = false;
  SplitLeftRightMoved();
  return true;
}

void TFrmPersoon::OpstartUpdates() {
  // What an update of the program itself kept for its way back goes once
  // the new program runs.
  PluginVensters().sluitStamboom = [this] { return CloseStamboom(); };
  RuimOudProgramma(PluginVensters().programmaPad);
  if (Configuratie.Voorkeur.ZoekUpdatesBijStart()) {
    PluginThread.Abort(false);
    PluginThread.SetOmgeving(PluginVensters().thread);
    PluginThread.Start(&NieuwePlugins, 0, [this](thrPlugin&) { UpdateCheckKlaar(); });
  }
}

void TFrmPersoon::UpdateCheckKlaar() {
  PluginThread.Abort(true);
  // Only a version file that was read can offer an update.
  for (const Plugin& p : NieuwePlugins) {
    if (p.versie_onbekend == 0 && p.versie.IsOlderThan(p.huidige_versie)) ToonAutoUpdate = true;
  }
}

void TFrmPersoon::VoorkeurMenus() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const auto zet = [this](const char* naam, const char* tekst, int icoon) {
    if (QAction* a = Actie(QString::fromLatin1(naam))) {
      a->setText(Cp1252ToQString(TranslateTekst(tekst)));
      a->setProperty("icoon", icoon);
    }
  };
  if (v.GeenAutoAanvullen()) {
    zet("mitAutoComplete", "Automatisch aanvullen aanzetten", 90);
  } else {
    zet("mitAutoComplete", "Automatisch aanvullen uitzetten", 89);
  }
  if (v.PrivacyfilterAan != 0) {
    zet("MitPrivacyFilter", "Algemeen privacyfilter uitzetten", 94);
  } else {
    zet("MitPrivacyFilter", "Algemeen privacyfilter aanzetten", 95);
  }
  if (v.OnlinePrivacyfilterAan()) {
    zet("MitPrivacyFilterMH", "Online privacyfilter uitzetten", 94);
  } else {
    zet("MitPrivacyFilterMH", "Online privacyfilter aanzetten", 95);
  }
}

std::array<int32_t, 2> TFrmPersoon::WerkbalkPlek(const QToolBar* balk) const {
  int dock = balk->y();
  for (const QToolBar* ander : findChildren<QToolBar*>()) {
    if (toolBarArea(ander) == toolBarArea(balk) && !ander->isHidden()) {
      dock = std::min(dock, ander->y());
    }
  }
  return {balk->x(), balk->y() - dock + 2};
}

void TFrmPersoon::PasLayoutToe() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  if (v.VensterPositie[2] > 0 && v.VensterPositie[3] > 0) {
    // On the screen as it is now, which may be smaller or scaled up since.
    ZetOpScherm(this, QRect(v.VensterPositie[0], v.VensterPositie[1], v.VensterPositie[3],
                            v.VensterPositie[2]));
  }
  if (!toolbar_indeling_hersteld_) {
    // The settings keep five toolbars' places; the other four stand where
    // the default layout puts them.
    QToolBar* const geplaatst[] = {TBBestand, TBGoto,    TBFamilie, TBOverzicht, TBZoek,
                                   TBExtra,   TBPersoon, TBVenster, TBHelp};
    const std::vector<std::array<int32_t, 2>> posities = {
        {v.PositieTBBestand[0], v.PositieTBBestand[1]},
        {v.PositieTBGoto[0], v.PositieTBGoto[1]},
        {v.PositieTBFamilie[0], v.PositieTBFamilie[1]},
        {v.PositieTBOverzicht[0], v.PositieTBOverzicht[1]},
        {v.PositieTBZoek[0], v.PositieTBZoek[1]},
        {106, 2},
        {168, 2},
        {310, 2},
        {757, 2}};
    // Taken out first, so that no break of an earlier layout remains.
    for (QToolBar* balk : geplaatst) {
      removeToolBarBreak(balk);
      removeToolBar(balk);
    }
    bool eerste = true;
    for (const std::vector<int>& rij : WerkbalkRijen(posities)) {
      if (!eerste) addToolBarBreak(Qt::TopToolBarArea);
      eerste = false;
      for (int i : rij) addToolBar(Qt::TopToolBarArea, geplaatst[i]);
    }
  }
  QToolBar* const balken[] = {TBBestand, TBExtra,     TBPersoon, TBGoto,
                              TBVenster, TBOverzicht, TBFamilie, TBHelp};
  for (size_t bit = 0; bit < std::size(balken); ++bit) {
    balken[bit]->setVisible(((v.ZichtbareWerkbalken >> bit) & 1u) != 0);
  }
  TBZoek->setVisible(v.TBZoekZichtbaar());
  if (Splitter2 != nullptr && v.BreedteLinks > 0 && Splitter2->count() == 2) {
    const int totaal = std::max(Splitter2->width(), v.BreedteLinks + 1);
    Splitter2->setSizes({v.BreedteLinks, totaal - v.BreedteLinks});
  }
  // The life course comes back at its width; the panel's minimum keeps it
  // readable when the remembered width is less.
  if (Splitter1 != nullptr && v.BreedteChronologie > 0 && Splitter1->count() == 2) {
    const int totaal = std::max(Splitter1->width(), v.BreedteChronologie + 1);
    Splitter1->setSizes({v.BreedteChronologie, totaal - v.BreedteChronologie});
  }
}

void TFrmPersoon::InstallBestanden() {
  const std::string bron = MetSlash(ProgrammaMap) + "Helmrod bestanden/Language Helmrod";
  const std::string sjablonenMap = Configuratie.Voorkeur.SjablonenMap.Pad();
  const std::string doel = MetSlash(sjablonenMap) + "Language Helmrod";
  if (!sjablonenMap.empty() && platform::DirectoryExists(bron)) {
    VoegMapSamen(bron, doel);
  }
  // Old-style bonus reports are retired and the current ones offered.
  const std::string sjablonen = MetSlash(ProgrammaMap) + "Helmrod sjablonen/";
  const std::string oud = sjablonen + "-Oude bonus rapporten";
  if (!platform::DirectoryExists(oud)) {
    const std::string bonus = sjablonen + "Bonus rapporten";
    if (!platform::DirectoryExists(bonus + "/Lib Bonus")) return;
    if (platform::FileExists(bonus + "/bonus.hplg")) return;
    std::error_code ec;
    fs::rename(bonus, oud, ec);
    if (ec) return;
  }
  // A plug-in names its folder in program text, read back as it is on disk.
  Plugin bonus("Bonus rapporten",
               platform::PathToMessageText(MetSlash(sjablonenMap) + "Bonus rapporten"));
  bonus.download = std::string(kWebsite) + "/site/files/downloads/bonus.zip";
  const std::vector<Plugin> aanbod{bonus};
  TDlgAutoUpdate venster(this, true, aanbod);
  venster.SetOudeBonusMap(oud);
  venster.Uitvoeren();
  MenuTaalClick();
}

// ---- opening ----

void TFrmPersoon::MenuBestandOpenClick(QObject*) {
  // Before the dialog: the close that the open needs would stop after it.
  if (GeweigerdeTekstHoudtStamboom()) return;
  std::string map = Configuratie.Voorkeur.LaatsteOpenMap.Pad();
  if (map.empty()) map = StandaardMap("Stambomen");
  std::optional<std::string> gekozen;
  if (KiesOpenBestand) {
    gekozen = KiesOpenBestand(map);
  } else {
    const QString filter = Cp1252ToQString(TranslateTekst(
        "Helmrod- en GEDCOM-bestanden (*.hrdf *.hrx *.hrd *.ged);;Helmrod-bestanden (*.hrdf "
        "*.hrd);;Veiligheidskopie (*.hrx);;GEDCOM-bestand (*.ged);;Overzicht (*.htm *.html "
        "*.shtm *.shtml)"));
    const QString pad =
        QFileDialog::getOpenFileName(this, Cp1252ToQString(TranslateTekst("Open Helmrod-bestand")),
                                     QString::fromStdString(map), filter);
    if (!pad.isEmpty()) gekozen = pad.toStdString();
  }
  if (!gekozen) return;
  // The folder for next time, whole or not at all: a cut one is another.
  ZetVeldPad(Configuratie.Voorkeur.LaatsteOpenMap, ExtractParentFolder(*gekozen));
  OpenBestand(*gekozen);
}

void TFrmPersoon::PupBestandenlijstPopup(QObject*) {
  QMenu* menu = Menu(QStringLiteral("PupBestandenlijst"));
  if (menu == nullptr) return;
  menu->clear();
  const auto& lijst = Configuratie.Voorkeur.RecenteBestanden;
  for (const std::string& pad : RecenteBestandenMenu(
           lijst, std::size(lijst), [](const std::string& p) { return platform::FileExists(p); },
           OpenStamboom != nullptr)) {
    QAction* a = menu->addAction(QString::fromStdString(pad));
    connect(a, &QAction::triggered, this, [this, pad] { OpenBestand(pad); });
  }
}

void TFrmPersoon::OpenBestand(const std::string& pad) {
  switch (KiesOpenSoort(pad)) {
    case OpenSoort::BestaatNiet:
      ShowFout("Bestand bestaat niet");
      WriteLog("Bestand openen: [FOUT] Bestand " + Tekst(pad) + " bestaat niet.");
      return;
    case OpenSoort::PadTeLang:
      ShowFout(TranslateTekst("Padnaam is te lang: ") + Tekst(pad));
      WriteLog("Bestand openen: [FOUT] Padnaam is te lang: " + Tekst(pad));
      return;
    case OpenSoort::Voorbeeld:
      ToonVoorbeeld(pad);
      return;
    case OpenSoort::Gedcom:
      ImportGedcom(pad);
      return;
    case OpenSoort::Veiligheidskopie:
      if (const std::string fout = WeigerVeiligheidskopie(pad); !fout.empty()) {
        ShowFout(fout);
        WriteLog("Bestand openen: [FOUT] " + fout);
        return;
      }
      HerstelBackup(pad);
      return;
    case OpenSoort::Onbekend:
      ShowFout(OnbekendeSoortMelding(pad));
      WriteLog("Bestand openen: [FOUT] " + OnbekendeSoortMelding(pad));
      return;
    case OpenSoort::Stamboom:
      break;
  }
  std::string bestand = pad;
  const bool oud = ExtensieHoofdletters(pad) == ".HRD";
  if (oud) {
    const HrdHernoeming h = PlanHrdHernoeming(pad);
    if (!h.fout.empty()) {
      ShowFout(h.fout);
      return;
    }
    bestand = h.doel;
  }
  // The open tree stays open until the file is known to be a tree.
  if (const auto weigering = WeigerStamboom(pad)) {
    if (weigering->informatie) {
      ShowInformatie(weigering->melding);
    } else {
      ShowFout(weigering->melding);
    }
    WriteLog("Bestand openen: [FOUT] " + weigering->melding);
    return;
  }
  if (!CloseStamboom()) return;
  if (oud) {
    platform::SetFileAttributes(pad, platform::kAttrNormal);
    // Checked again just before: an existing tree file is never replaced.
    if (platform::FileExists(bestand) || !platform::RenameReplace(pad, bestand)) {
      ShowFout(TranslateTekst("Kan het bestand niet hernoemen: ") + Tekst(pad));
      return;
    }
    platform::SetFileAttributes(bestand, platform::kAttrReadOnly);
  }
  OpenEinde(bestand, OpenBoom(bestand));
}

bool TFrmPersoon::OpenBoom(const std::string& pad) {
  OpenVoortgang voortgang("Open " + Tekst(Bestandsnaam(pad)));
  auto boom = std::make_unique<Stamboom>(voortgang.Gauge(), true);
  bool gelukt = false;
  {
    Uitgeschakeld uit(this);
    gelukt = boom->Open(pad);
  }
  if (!gelukt) return false;
  // Only a tree that opened enters the recent files; the head entry's
  // remembered person is the one shown first.
  AddRecentBestand(Configuratie, pad);
  eigen_boom_ = boom.release();
  OpenStamboom = eigen_boom_;
  TovanThread.NieuweBoom();
  if (MonitorModus && FrmMyHeritageMonitor != nullptr)
    FrmMyHeritageMonitor->SetStamboom(OpenStamboom);
  return true;
}

void TFrmPersoon::OpenEinde(const std::string& pad, bool gelukt) {
  if (!gelukt) {
    VensterVullen = false;
    UpdateMenus();
    return;
  }
  // A converted tree starts with the person list's standard columns.
  if (ConversieKlaar) SetStandaardKolommen(Configuratie);
  Stamboom& boom = *OpenStamboom;
  boom.Header().programVersion = ProgrammaVersieNummer();
  // A cut name would open another file at the next start.
  if (!ZetVeldPad(Configuratie.LaatsteBestand, pad)) ZetVeldPad(Configuratie.LaatsteBestand, "");
  // A refusal was said; the list lasts for this run.
  static_cast<void>(BewaarConfiguratie(Configuratie, this));
  setWindowTitle(QString::fromStdString(pad));
  ZoekCriterium = SelectieCriterium::Zoekregel();
  LaadBladwijzers();
  ResizeGrids();
  ApplyKleuren();
  ApplyOnlineInstellingen();
  const Personen& personen = boom.Personen();
  const uint32_t start = KiesStartPersoon(
      Configuratie.Voorkeur.RecenteBestanden[0].PersoonId(), boom.Header().lastPersonId,
      personen.AantalZichtbaar(),
      [&] {
        const PersonenFilter& lijst = personen.Zichtbaar();
        return lijst.size() > 0 ? lijst[0]->id : 0;
      },
      [&](uint32_t id) { return personen.FindPersoon(id) != nullptr; });
  if (start != 0) {
    GotoPersoon(start, true);
    UpdateReferentie();
  } else {
    UpdateMenus();
  }
  if (ConversieKlaar) {
    // The open converted an older tree: its report beside the old main file.
    ConversieKlaar = false;
    ToonVoorbeeld(boom.Folder() + "conversie.html");
  }
}

void TFrmPersoon::ToonVoorbeeld(const std::string& pad) {
  auto* voorbeeld = new TFrmPreview(this);
  std::string ext = ExtensieHoofdletters(pad);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  voorbeeld->ShowFile(pad, ext, false, false, false);
  voorbeeld->show();
}

void TFrmPersoon::SaveLaatstePersoon() {
  ZetLaatstePersoon(Configuratie, HuidigePersoon != nullptr ? HuidigePersoon->persoonId : 0);
  if (DebugModus) return;
  // A refusal was said; the person lasts for this run.
  static_cast<void>(BewaarConfiguratie(Configuratie, this));
}

// ---- saving and closing ----

bool TFrmPersoon::SaveStamboom() {
  if (OpenStamboom == nullptr) return false;
  BewaarBladwijzers();
  if (!OpenStamboom->Save("")) return false;
  WriteLog("***** Wijzigingen zijn bewaard *****");
  return true;
}

bool TFrmPersoon::GeweigerdeTekstHoudtStamboom(bool sluiten) {
  return !VeldKlaarVoorOpdracht() ||
         (Notitie != nullptr && Notitie->GeweigerdeTekstHoudtTegen(sluiten));
}

bool TFrmPersoon::CloseStamboom(bool* teruggegaan) {
  // Every way out of the tree passes here: a text the user kept out of the
  // tree, in a field or in the notes window, keeps the tree open and says
  // so, rather than going with it. Notes that cannot be written at all are
  // asked about, so that a disk that stays full never holds the tree.
  if (GeweigerdeTekstHoudtStamboom(true)) {
    if (teruggegaan != nullptr) *teruggegaan = true;
    return false;
  }
  SluitVenster omgeving(*this);
  const SluitUitkomst uitkomst = SluitStamboom(omgeving);
  if (teruggegaan != nullptr) *teruggegaan = uitkomst == SluitUitkomst::Teruggegaan;
  return uitkomst != SluitUitkomst::BewarenMislukt && uitkomst != SluitUitkomst::Teruggegaan;
}

void TFrmPersoon::FreeStamboom() {
  VensterVullenScope vullen;
  while (pagTabPersoon->count() > 0) pagTabPersoon->removeTab(0);
  pagTabPersoon->hide();
  if (QMenu* pup = Menu(QStringLiteral("pupReferentie"))) pup->clear();
  HistorieTerug.clear();
  HistorieVooruit.clear();
  for (QWidget* veld : DataVelden()) {
    if (auto* regel = qobject_cast<QLineEdit*>(veld)) regel->clear();
  }
  if (FrmPersonen != nullptr && FrmPersonen->OpenStamboom() == OpenStamboom) {
    delete FrmPersonen;
    FrmPersonen = nullptr;
  }
  if (FrmGroep != nullptr && FrmGroep->OpenStamboom() == OpenStamboom) {
    delete FrmGroep;
    FrmGroep = nullptr;
  }
  {
    Uitgeschakeld uit(this);
    Stamboom* boom = OpenStamboom;
    OpenStamboom = nullptr;
    if (boom != nullptr && boom == eigen_boom_) {
      eigen_boom_ = nullptr;
      delete boom;
    }
  }
  delete HuidigePersoon;
  HuidigePersoon = nullptr;
  WisGeweigerdeVelden();
  setWindowTitle(Cp1252ToQString(TranslateTekst("Geen stamboom open")));
  UpdateMenus();
}

void TFrmPersoon::MitOpslaanClick(QObject*) {
  SaveStamboom();
  UpdateMenus();
}

void TFrmPersoon::menuBestandSluitenClick(QObject*) { CloseStamboom(); }

// ---- backups ----

bool TFrmPersoon::MakeVeiligheidskopie(const std::string& pad) {
  if (OpenStamboom == nullptr) return false;
  WriteLog("");
  WriteLog("START VEILIGHEIDSKOPIE");
  if (Configuratie.Voorkeur.BestandsherstelBijVeiligheidskopie()) {
    if (BestandsherstelVoorKopie) {
      BestandsherstelVoorKopie();
    } else {
      RunBestandsherstel(0);
    }
    // The repair may have freed the tree and opened it again; without one
    // there is nothing to back up.
    if (OpenStamboom == nullptr) return false;
  }
  bool gelukt = false;
  {
    Uitgeschakeld uit(this);
    TDlgBackup venster(this, pad, OpenStamboom);
    venster.show();
    QApplication::processEvents();
    try {
      gelukt = venster.Run();
    } catch (const std::exception& e) {
      WriteLog(e.what());
    }
    venster.close();
  }
  ProgrammaLog().ClearLogFile();
  WriteLog("=== START LOG STAMBOOM " + OpenStamboom->Naam() + " ===");
  return gelukt;
}

void TFrmPersoon::Veiligheidskopiemaken1Click(QObject*) {
  if (OpenStamboom == nullptr) return;
  const bool shift = ShiftIngedrukt
                         ? ShiftIngedrukt()
                         : (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  if (shift) {
    // The preferences first; the backup only after OK.
    const bool ok = ToonVoorkeuren
                        ? ToonVoorkeuren()
                        : Voorkeuren != nullptr &&
                              Voorkeuren->Bewerk(Configuratie.Voorkeur, kPaginaVeiligheidskopie);
    if (!ok) return;
    ApplyVoorkeuren();
    if (HuidigePersoon != nullptr) GotoPersoon(HuidigePersoon->persoonId, true);
    if (OpenStamboom == nullptr) return;
  }
  const std::string map = VeiligheidskopieMap();
  if (OpenStamboom->IsModified() && ShowVraag("Wijzigingen eerst opslaan?")) SaveStamboom();
  // The extension makes the archive one that the open command restores.
  const std::string voorstel = MetSlash(map) + OpenStamboom->Naam() + ".hrx";
  std::optional<std::string> gekozen;
  if (KiesBackupBestand) {
    gekozen = KiesBackupBestand(voorstel);
  } else {
    const QString pad = QFileDialog::getSaveFileName(
        this, QString(), QString::fromStdString(voorstel),
        Cp1252ToQString(TranslateTekst("Veiligheidskopie stamboom (*.hrx)")));
    if (!pad.isEmpty()) gekozen = pad.toStdString();
  }
  if (!gekozen) return;
  // Where the backup went; a failed one has said so itself.
  const std::string pad = MetBackupExtensie(*gekozen);
  if (MakeVeiligheidskopie(pad))
    ShowInformatie(TranslateTekst("Veiligheidskopie gemaakt") + ": " + Tekst(pad), this);
}

// ---- new tree ----

void TFrmPersoon::MenuBestandNieuwClick(QObject*) {
  // Before the dialog and the new file: the close of the open tree would
  // stop after them.
  if (GeweigerdeTekstHoudtStamboom()) return;
  std::string map;
  std::string materiaal;
  if (OpenStamboom != nullptr) {
    map = OpenStamboom->Folder();
    materiaal = StamboomHeader::Pad(OpenStamboom->Header().materialFolder);
  } else {
    map = StandaardMap("Stambomen");
    materiaal = StandaardMap("Materiaal");
  }
  TDlgRestore dialoog(this, OpenStamboom);
  dialoog.stamboomPad = MetSlash(map) + "stamboom.hrdf";
  dialoog.materiaalMap = MetSlash(materiaal);
  dialoog.toonStamboomVak = false;
  dialoog.UpdateLayout();
  const bool ok =
      ToonLocatieDialoog ? ToonLocatieDialoog(dialoog) : dialoog.exec() == QDialog::Accepted;
  if (!ok) return;
  const std::string pad = dialoog.stamboomPad;
  const RuimteOordeel ruimte = BeoordeelNieuweBoomRuimte(GetDiskFree(pad));
  if (ruimte.soort == RuimteOordeel::Fout) {
    ShowFout(ruimte.tekst);
    return;
  }
  bool gemaakt = false;
  {
    Stamboom nieuw(nullptr, true);
    gemaakt = nieuw.Create(pad, dialoog.materiaalGekozen
                                    ? std::optional<std::string>(dialoog.materiaalMap)
                                    : std::nullopt);
  }
  if (!gemaakt) return;
  OpenBestand(pad);
  // Only a tree that is open now gets its first person.
  if (OpenStamboom != nullptr && OpenStamboom->IsOpen() &&
      IsZelfdeBestand(OpenStamboom->ContainerPad(), pad)) {
    AddPersoon();
  }
}

// ---- restore ----

bool TFrmPersoon::CheckSchijfruimte(const std::string& map, uint64_t bytes) {
  const RuimteOordeel o = BeoordeelHerstelRuimte(GetDiskFree(map), bytes, Tekst(map));
  switch (o.soort) {
    case RuimteOordeel::Goed:
      return true;
    case RuimteOordeel::Fout:
      ShowFout(o.tekst);
      return false;
    case RuimteOordeel::Vraag:
      return ShowVraag(o.tekst);
  }
  return false;
}

bool TFrmPersoon::CheckRuimteVoorTerugzetten(const std::string& backup, const std::string& boomPad,
                                             const std::string& materiaalMap, bool boom,
                                             bool materiaal) {
  std::vector<ZipItem> items;
  std::string fout;
  if (!LeesZipItems(backup, items, fout)) {
    ShowFout(fout);
    return false;
  }
  const std::string boomMap = ExtractParentFolder(boomPad);
  std::error_code ec;
  if (boom && (fs::create_directories(boomMap, ec), !fs::is_directory(boomMap, ec))) {
    ShowFout(TranslateTekst("Kan map ") + Tekst(boomMap) + TranslateTekst(" niet maken"));
    return false;
  }
  if (materiaal &&
      (fs::create_directories(materiaalMap, ec), !fs::is_directory(materiaalMap, ec))) {
    ShowFout(TranslateTekst("Kan map ") + Tekst(materiaalMap) + TranslateTekst(" niet maken"));
    return false;
  }
  const HerstelPlan plan = MaakHerstelPlan(items, static_cast<uint64_t>(GetFileSize64(backup)),
                                           boomPad, materiaalMap, boom, materiaal);
  if (!plan.fout.empty()) {
    ShowFout(plan.fout);
    return false;
  }
  if (boom && materiaal) {
    if (OpZelfdeBestandssysteem(boomMap, materiaalMap)) {
      return CheckSchijfruimte(boomMap, plan.hoofdBytes + plan.materiaalBytes);
    }
    return CheckSchijfruimte(boomMap, plan.hoofdBytes) &&
           CheckSchijfruimte(materiaalMap, plan.materiaalBytes);
  }
  if (boom) return CheckSchijfruimte(boomMap, plan.hoofdBytes);
  return CheckSchijfruimte(materiaalMap, plan.materiaalBytes);
}

bool TFrmPersoon::RestoreVeiligheidskopie(std::string& pad, const std::string& boomPad,
                                          const std::string& materiaalMap, bool boom,
                                          bool materiaal) {
  const std::string backup = pad;
  std::vector<ZipItem> items;
  std::string fout;
  HerstelPlan plan;
  if (LeesZipItems(backup, items, fout)) {
    plan = MaakHerstelPlan(items, static_cast<uint64_t>(GetFileSize64(backup)), boomPad,
                           materiaalMap, boom, materiaal);
    fout = plan.fout;
  }
  OpenVoortgang voortgang(Tekst(Bestandsnaam(backup)) + TranslateTekst(" terugzetten"));
  voortgang.Toon();
  if (DebugModus) {
    WriteLog("");
    WriteLog("*** VEILIGHEIDSKOPIE ***");
    WriteLog("    Filename : " + Tekst(backup));
    WriteLog("    Tree : " + Tekst(boomPad));
    WriteLog("    Archive : " + Tekst(materiaalMap));
  }
  const bool gelukt = fout.empty() && VoerHerstelUit(
                                          backup, plan, [&](int p) { voortgang.Zet(p); }, fout);
  WriteLog("");
  WriteLog("*** EINDE VEILIGHEIDSKOPIE ***");
  if (!gelukt) {
    ShowFout(fout);
    pad.clear();
    return false;
  }
  // The tree is in place and opens; what did not follow it is said first.
  if (!fout.empty()) ShowFout(fout);
  pad = plan.boomPad;
  return plan.oudeTabellen;
}

void TFrmPersoon::HerstelBackup(const std::string& backup) {
  TDlgRestore dialoog(this, OpenStamboom);
  const std::string naam = fs::path(backup).stem().string();
  dialoog.stamboomPad = StandaardMap("Stambomen") + "/" + naam + ".hrdf";
  dialoog.materiaalMap = StandaardMap("Materiaal") + "/";
  dialoog.toonStamboomVak = true;
  dialoog.UpdateLayout();
  const bool ok =
      ToonLocatieDialoog ? ToonLocatieDialoog(dialoog) : dialoog.exec() == QDialog::Accepted;
  if (!ok || (!dialoog.stamboomGekozen && !dialoog.materiaalGekozen)) return;
  const bool boom = dialoog.stamboomGekozen;
  const bool materiaal = dialoog.materiaalGekozen;
  const std::string boomPad = dialoog.stamboomPad;
  const std::string materiaalMap = dialoog.materiaalMap;
  // Every check comes before the open tree is closed.
  if (!CheckRuimteVoorTerugzetten(backup, boomPad, materiaalMap, boom, materiaal)) return;
  if (boom && !CloseStamboom()) return;
  std::string pad = backup;
  {
    // An old-format tree is converted by the open that follows.
    Uitgeschakeld uit(this);
    RestoreVeiligheidskopie(pad, boomPad, materiaalMap, boom, materiaal);
  }
  if (!boom || pad.empty()) return;
  // Read-only between sessions, as every saved container is.
  platform::SetFileAttributes(pad, platform::kAttrReadOnly);
  if (!OpenBoom(pad)) {
    // The restored files stay where they are; the window has no tree.
    OpenEinde(pad, false);
    return;
  }
  Stamboom& s = *OpenStamboom;
  // Only material that came back moves the tree's material folder; without
  // it the tree keeps the folder its backup had.
  auto& veld = s.Header().materialFolder;
  const std::string huidig = StamboomHeader::Pad(veld);
  const auto gelijk = [](unsigned char a, unsigned char b) {
    return std::toupper(a) == std::toupper(b);
  };
  if (materiaal && !materiaalMap.empty() &&
      !std::equal(huidig.begin(), huidig.end(), materiaalMap.begin(), materiaalMap.end(), gelijk)) {
    // A folder the field cannot hold is named, never kept cut off.
    if (StamboomHeader::SetPad(veld, materiaalMap)) {
      s.SetModified(true);
    } else {
      ShowFout(TranslateTekst("Padnaam voor materiaal is te lang: ") +
               platform::PathToMessageText(materiaalMap));
    }
  }
  if (materiaal) {
    TBestandsherstel herstel(this, false, OpenStamboom);
    herstel.RepairMateriaal();
  }
  if (s.IsModified() || s.BestandsKlasse() != Stamboom::kKlasseContainer) {
    s.SetModified(true);
    // A failed save showed why and leaves the tree unsaved, still open.
    static_cast<void>(s.Save(""));
  }
  OpenEinde(pad, true);
}
