// Save as and filtered copies, the CSV dump, preferences, import, export and
// kinship commands.
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <system_error>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/forms/frm_progressbar.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "checks/forms/notitie.h"
#include "describe/person_complete.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "gedcom/forms/dlg_export.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "kinship/forms/frm_verwantschap.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/csv_dump.h"
#include "mainwin/forms/dlg_privacyfilter.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/hoofdvenster_iconen.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/opslaan_als.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"
#include "store/forms/dlg_restore.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"
#include "ui/html_grid.h"
#include "ui/voortgang_venster.h"

namespace {

constexpr char kPrivacyExportVraag[] =
    "Het privacyfilter is actief. Daardoor worden mogelijk niet alle gegevens in het "
    "GEDCOM-bestand opgenomen. Moet bij het maken van het GEDCOM-bestand rekening gehouden "
    "worden met het privacyfilter?";

bool ZelfdePersoon(const PERSOON_REC& a, const PERSOON_REC& b) {
  return record_codec::Encode(a.persoon) == record_codec::Encode(b.persoon);
}

}  // namespace

void TFrmPersoon::HandlersVoorkeuren(HandlerTabel& tabel) {
  tabel["MitOpslaanAlsClick"] = &TFrmPersoon::MitOpslaanAlsClick;
  tabel["Dump1Click"] = &TFrmPersoon::Dump1Click;
  tabel["Import1Click"] = &TFrmPersoon::Import1Click;
  tabel["MitExportGedcomClick"] = &TFrmPersoon::MitExportGedcomClick;
  tabel["MitVoorkeurenClick"] = &TFrmPersoon::MitVoorkeurenClick;
  tabel["MitVerwantschapClick"] = &TFrmPersoon::MitVerwantschapClick;
}

// ---- save as ----

void TFrmPersoon::MitOpslaanAlsClick(QObject*) {
  if (OpenStamboom == nullptr) return;
  TDlgRestore dialoog(this, OpenStamboom);
  dialoog.stamboomPad = OpenStamboom->Folder() + OpenStamboom->Naam();
  dialoog.materiaalMap = StamboomHeader::Pad(OpenStamboom->Header().materialFolder);
  dialoog.toonStamboomVak = false;
  dialoog.enkelBestand = true;
  dialoog.UpdateLayout();
  const bool ok =
      ToonLocatieDialoog ? ToonLocatieDialoog(dialoog) : dialoog.exec() == QDialog::Accepted;
  if (!ok) return;
  SaveStamboomAs(dialoog.stamboomPad, dialoog.materiaalGekozen ? dialoog.materiaalMap : "", true);
}

void TFrmPersoon::SaveStamboomAs(const std::string& invoer, const std::string& materiaalMap,
                                 bool openKopie) {
  if (OpenStamboom == nullptr) return;
  // That format is not written by this program.
  if (IsSqliteDoel(invoer)) return;
  const std::string doel = OpslaanAlsDoel(invoer);
  // The tree's own limit is stricter (its work files carry the name twice):
  // a file the program could not open again is not written either.
  if (platform::PathToProgramText(doel).size() > kMaxOpslaanPad || !IsStamboomPathLengthOk(doel)) {
    ShowFout(TranslateTekst("Padnaam is te lang: ") + platform::PathToMessageText(doel));
    return;
  }
  const int64_t grootte =
      GetFileSize64(OpenStamboom->Folder() + OpenStamboom->Naam() + OpenStamboom->Extensie());
  const OpslaanRuimte ruimte = BeoordeelOpslaanRuimte(grootte, GetDiskFree(doel));
  if (ruimte.soort == OpslaanRuimte::Fout) {
    ShowFout(ruimte.tekst);
    return;
  }
  if (ruimte.soort == OpslaanRuimte::Vraag && !ShowVraag(ruimte.tekst)) return;
  if (openKopie) {
    OpslaanAlsKopie(doel);
  } else {
    // An old-format tree of the same name beside the target is left alone.
    SaveGefilterdeKopie(doel, materiaalMap);
  }
}

void TFrmPersoon::OpslaanAlsKopie(const std::string& doel) {
  const std::string nietBewaard = TranslateTekst(
      "Bestand is niet onder een andere naam bewaard. Controleer of de schijf vol is, of dat er "
      "niet op de schijf geschreven mag worden.");
  // A tree of that name open in another program, or a folder of a name
  // that differs only in blanks at its end, is refused by the save itself,
  // with its reason.
  BewaarBladwijzers();
  bool gelukt = false;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gelukt = OpenStamboom->SaveAs(doel);
    QApplication::restoreOverrideCursor();
  }
  if (!gelukt) {
    // A refused target was never written: its reason is the whole story.
    const std::string& reden = OpenStamboom->containerMelding;
    std::string tekst = nietBewaard;
    if (!reden.empty()) tekst = OpenStamboom->doelGeweigerd ? reden : tekst + "\r\n\r\n" + reden;
    ShowFout(tekst, this);
    return;
  }
  // A work folder left by an earlier run of the new name would be taken
  // for unsaved changes of it.
  if (std::string fout; !RuimWerkmapVoorNieuweBoom(doel, fout)) {
    ShowFout(fout, this);
    WriteLog("Opslaan als: [FOUT] " + fout);
  }
  // The changes stay the open tree's until the copy that holds them opens:
  // a copy that is refused leaves the tree changed, so closing still asks.
  if (const auto weigering = WeigerStamboom(doel)) {
    ShowFout(nietBewaard + "\r\n\r\n" + weigering->melding, this);
    WriteLog("Opslaan als: [FOUT] " + weigering->melding);
    return;
  }
  const std::string oudPad = OpenStamboom->ContainerPad();
  const bool gewijzigd = OpenStamboom->IsModified();
  // An old-format ".hrd" tree of the same name is another tree: it stays.
  OpenStamboom->SetModified(false);
  OpenBestand(doel);
  if (OpenStamboom != nullptr && OpenStamboom->ContainerPad() == oudPad && gewijzigd) {
    OpenStamboom->SetModified(true);
  }
}

bool TFrmPersoon::SaveGefilterdeKopie(const std::string& doel, const std::string& materiaalMap) {
  if (OpenStamboom == nullptr) return false;
  Voortgang* gauge = nullptr;
  if (frmProgressbar != nullptr) {
    const QString kop = Cp1252ToQString(TranslateTekst("Bestand opslaan"));
    frmProgressbar->setWindowTitle(kop);
    frmProgressbar->Label->setText(kop);
    frmProgressbar->show();
    gauge = static_cast<Voortgang*>(&frmProgressbar->Voortgang());
  }
  QApplication::processEvents();
  const KopieUitkomst uitkomst = MaakGefilterdeKopie(*OpenStamboom, doel, materiaalMap, gauge);
  if (frmProgressbar != nullptr) frmProgressbar->hide();
  if (!uitkomst.gelukt) {
    ShowFout(uitkomst.fout, this);
    return false;
  }
  return true;
}

uint32_t TFrmPersoon::CopyTekst(uint32_t id, const TxtFile& bron, TxtFile& doel) {
  return KopieerTekst(id, bron, doel);
}

// ---- the CSV dump ----

void TFrmPersoon::Dump1Click(QObject*) {
  if (OpenStamboom == nullptr) return;
  for (const std::string& fout : SchrijfCsvDump(*OpenStamboom)) {
    WriteLog(fout);
    ShowFout(fout, this);
  }
}

// ---- import and export ----

void TFrmPersoon::Import1Click(QObject*) { ImportGedcom(""); }

void TFrmPersoon::ImportGedcom(const std::string& pad) {
  std::unique_ptr<TDlgGedcom> eigen;
  TDlgGedcom* dialoog = DlgGedcom;
  if (dialoog == nullptr) {
    // Without a parent, as the program's own: the window it would belong
    // to is disabled while it is open.
    eigen = std::make_unique<TDlgGedcom>();
    dialoog = eigen.get();
  }
  dialoog->stamboom = OpenStamboom;
  // The open tree goes only after a complete import, with its questions.
  bool sluitenAfgebroken = false;
  dialoog->SluitOpenBoom = [this, &sluitenAfgebroken] {
    const bool dicht = CloseStamboom() && OpenStamboom == nullptr;
    sluitenAfgebroken = !dicht;
    return dicht;
  };
  // The dialog reads both fields back as native paths.
  dialoog->Import->setText(QString::fromStdString(pad));
  dialoog->Output->setText(QString::fromStdString(TDlgGedcom::BoomVoorstel(pad)));
  const bool was = isEnabled();
  bool ok = false;
  {
    VensterVullenScope vullen;
    setEnabled(false);
    ok = ToonGedcomImport ? ToonGedcomImport(*dialoog) : dialoog->exec() == QDialog::Accepted;
    setEnabled(was);
  }
  dialoog->SluitOpenBoom = nullptr;
  const std::string nieuw = dialoog->NieuweBoom();
  if (!nieuw.empty()) {
    show();
    AddRecentBestand(Configuratie, nieuw);
    OpenEinde(nieuw, OpenBoom(nieuw));
    return;
  }
  // A tree that could not be opened again after a failed import is gone.
  if (OpenStamboom != nullptr && !OpenStamboom->IsOpen()) {
    OpenStamboom->SetModified(false);
    FreeStamboom();
    return;
  }
  if (OpenStamboom == nullptr || (!ok && !dialoog->OpenBoomGeraakt())) return;
  // The user called off the close of the open tree for an import into a new
  // one: the tree is as it was, and so is the window.
  if (sluitenAfgebroken && !dialoog->OpenBoomGeraakt()) {
    // A refused text that held the close comes forward again, now that the
    // dialog no longer has the front.
    if (!GeweigerdVeldHoudtOpdrachtTegen()) {
      QTimer::singleShot(0, this, [] {
        if (Notitie != nullptr) Notitie->GeweigerdeTekstHoudtTegen();
      });
    }
    return;
  }
  // Also after a failed import into it: its lists were read again from its
  // files, and the window stays at its person.
  show();
  const PersonenFilter& lijst = OpenStamboom->Personen().Zichtbaar();
  if (FrmPersonen != nullptr && FrmPersonen->Frame() != nullptr) {
    FrmPersonen->Frame()->FillGrid(nullptr);
  }
  const uint32_t huidig = HuidigePersoon != nullptr ? HuidigePersoon->persoonId : 0;
  const bool bestaat = huidig != 0 && OpenStamboom->Personen().FindPersoon(huidig) != nullptr;
  if (ok && !lijst.empty()) {
    GotoPersoon(lijst[0]->id, true);
    UpdateReferentie();
  } else if (bestaat) {
    GotoPersoon(huidig, true);
  } else if (!lijst.empty()) {
    GotoPersoon(lijst[0]->id, true);
  }
  // A refusal was said; the recent trees last for this run.
  if (ok) static_cast<void>(BewaarConfiguratie(Configuratie, this));
  ApplyOnlineInstellingen();
}

bool TFrmPersoon::ToonVoorkeurenOp(VOORKEUR_REC& blok, int pagina,
                                   std::function<bool(const VOORKEUR_REC&, QWidget*)> bewaar) {
  TVoorkeuren* dialoog = Voorkeuren;
  std::unique_ptr<TVoorkeuren> eigen;
  if (dialoog == nullptr) {
    eigen = std::make_unique<TVoorkeuren>(this);
    dialoog = eigen.get();
  }
  if (pagina >= 0) dialoog->ZetPagina(pagina);
  dialoog->LoadInstellingen(blok);
  // The dialog is shared: its keeper is this showing's only.
  dialoog->Bewaar = std::move(bewaar);
  const bool ok = ToonVoorkeurenDialoog ? ToonVoorkeurenDialoog(*dialoog)
                                        : dialoog->exec() == QDialog::Accepted;
  dialoog->Bewaar = nullptr;
  // The dialog checked everything on OK; a save that fails now leaves the
  // block as it was and counts as a cancel.
  return ok && dialoog->SaveInstellingen(blok);
}

void TFrmPersoon::MitExportGedcomClick(QObject*) {
  if (OpenStamboom == nullptr) return;
  const bool shift = ShiftIngedrukt
                         ? ShiftIngedrukt()
                         : (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  const bool ctrl = CtrlIngedrukt
                        ? CtrlIngedrukt()
                        : (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  if (shift && !ctrl) {
    // The settings file is written later with the rest of the settings.
    if (!ToonVoorkeurenOp(Configuratie.Voorkeur, kPaginaUitvoer)) return;
    ApplyVoorkeuren();
    if (HuidigePersoon != nullptr) GotoPersoon(HuidigePersoon->persoonId, true);
    if (OpenStamboom == nullptr) return;
  }
  std::unique_ptr<TDlgExport> eigen;
  TDlgExport* dialoog = DlgExport;
  if (dialoog == nullptr) {
    eigen = std::make_unique<TDlgExport>(this);
    dialoog = eigen.get();
  }
  dialoog->stamboom = OpenStamboom;
  dialoog->ToonInstellingen = [this] {
    return ToonVoorkeurenOp(Configuratie.Voorkeur, kPaginaUitvoer);
  };
  if (DlgPrivacyfilter != nullptr && !DlgPrivacyfilter->ToonInstellingen) {
    DlgPrivacyfilter->ToonInstellingen = [this] {
      return ToonVoorkeurenOp(Configuratie.Voorkeur, kPaginaPrivacy);
    };
  }
  uint8_t geenControle = 1;
  if (Configuratie.Voorkeur.PrivacyfilterAan != 0) {
    PrivacyKeuze keuze = PrivacyKeuze::ZonderFilter;
    if (PrivacyfilterVraag) {
      keuze = PrivacyfilterVraag(kPrivacyExportVraag);
    } else if (DlgPrivacyfilter != nullptr) {
      keuze = DlgPrivacyfilter->Execute(kPrivacyExportVraag);
    }
    if (keuze == PrivacyKeuze::Gestopt) return;
    geenControle = GeenControleVoor(keuze);
  }
  {
    // Back to "no check" afterwards, whatever the export does.
    PrivacycontroleScope scope(geenControle);
    if (ToonGedcomExport) {
      ToonGedcomExport(*dialoog);
    } else {
      dialoog->exec();
    }
  }
  GeenPrivacycontrole = 1;
}

// ---- preferences ----

void TFrmPersoon::MitVoorkeurenClick(QObject*) {
  const VOORKEUR_REC voor = Configuratie.Voorkeur;
  VOORKEUR_REC kopie = voor;
  // The settings file takes the edits before the dialog closes: a disk that
  // refuses them is said, with the file and its reason, and the dialog stays
  // open with them while the settings in use stay as they were.
  bool geschreven = false;
  const auto bewaar = [&](const VOORKEUR_REC& nieuw, QWidget* venster) {
    if (!VoorkeurenGewijzigd(voor, nieuw)) return true;
    CONFIGURATIE_REC rec = Configuratie;
    rec.Voorkeur = nieuw;
    try {
      SchrijfConfiguratie(rec, ConfiguratieBestandsnaam());
    } catch (const Exception& e) {
      WriteLog(e.Message());
      ShowFout(e.Message(), venster);
      return false;
    }
    geschreven = true;
    return true;
  };
  if (!ToonVoorkeurenOp(kopie, -1, bewaar)) return;
  // OK without a change changes nothing, in the settings file or the
  // window; only the matching's own settings, kept outside the block, may
  // have changed.
  if (!VoorkeurenGewijzigd(voor, kopie)) {
    ApplyOnlineInstellingen();
    return;
  }
  // A dialog closed without its own OK (a seam) is written now; a refusal
  // leaves the settings and the window as they were.
  if (!geschreven && !bewaar(kopie, this)) return;
  const VOORKEUR_REC& oud = Configuratie.Voorkeur;
  const bool privacyGelijk = kopie.PrivacyfilterAan == oud.PrivacyfilterAan &&
                             kopie.PrivacyJaren[0] == oud.PrivacyJaren[0] &&
                             kopie.PrivacyJaren[1] == oud.PrivacyJaren[1] &&
                             kopie.PrivacyJaren[2] == oud.PrivacyJaren[2];
  Configuratie.Voorkeur = kopie;
  ApplyOnlineInstellingen();
  ApplyVoorkeuren();
  ApplyKleuren();
  RapportMenuTitels();
  VoorkeurMenus();
  if (TabOnlineInformatie != nullptr) {
    const int index = PageMain->indexOf(TabOnlineInformatie);
    const bool zichtbaar = Configuratie.Voorkeur.OnlineInformatieTonen() && MatchModus;
    if (index >= 0) PageMain->setTabVisible(index, zichtbaar);
  }
  MenuTaalClick();
  if (OpenStamboom == nullptr) return;
  if (FrmPersonen != nullptr) {
    for (int32_t code : Configuratie.Voorkeur.Sorteersleutels) {
      if (code == 0) break;
      if (code == 17) {
        OpenStamboom->Personen().SortPersonen();
        break;
      }
    }
  }
  if (!privacyGelijk) OpenStamboom->MarkGroepenToUpdate();
  RefreshPersoon(true, true);
  SplitLeftRightMoved();
}

void TFrmPersoon::ApplyKleuren() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const QColor selectie = KleurVanInstelling(v.KleurSelectie);
  const QColor achtergrond = KleurVanInstelling(v.KleurAchtergrond);
  const QColor vlak = palette().color(QPalette::Button);
  HtmlGrid* const grids[] = {GrdRelatie,     GrdKind, GrdOuders, GrdGetuigen,      GrdHuwGetuigen,
                             GrdOvlGetuigen, GrdFeit, GrdGroep,  GrdGroepPersonen, GrdVerwanten};
  for (size_t i = 0; i < std::size(grids); ++i) {
    HtmlGrid* grid = grids[i];
    if (grid == nullptr) continue;
    grid->SetSelectionColor(selectie);
    if (i < 8) {
      QPalette p = grid->palette();
      p.setColor(QPalette::Base, v.GekleurdeRasters != 0 ? achtergrond : vlak);
      grid->setPalette(p);
    }
    grid->viewport()->update();
  }
  const auto kleur = [](QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
  };
  const QColor invoer = KleurVanInstelling(v.KleurInvoer);
  for (QLineEdit* e : findChildren<QLineEdit*>()) kleur(e, invoer);
  for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>()) kleur(e, invoer);
  for (QTextEdit* e : findChildren<QTextEdit*>()) kleur(e, invoer);
  if (QWidget* titel = findChild<QWidget*>(QStringLiteral("_PHOTTITL"))) kleur(titel, vlak);
  if (DebugMemo != nullptr) kleur(DebugMemo, Qt::black);
  for (const char* naam : {"_CODE", "_NOTE", "_BIRTNOTE", "_RELANOTE", "_DEATNOTE", "_PERMNOTE"}) {
    if (QWidget* w = DataVeld(QString::fromLatin1(naam))) kleur(w, achtergrond);
  }
  const QColor panelen = KleurVanInstelling(v.KleurPanelen);
  QWidget* const docks[] = {dckPersoon,
                            dckPartner,
                            dckKind,
                            dckOuder,
                            dchGezin,
                            Splitter1,
                            dckChronologie,
                            dckPersoonNotitie,
                            dckGeboorteGeboorte,
                            dckGeboorteAangifte,
                            dckGeboorteDoop,
                            dckGeboorteGetuigen,
                            dckGeboorteNotitie,
                            dckHuwelijkHuwelijk,
                            dckHuwelijkGetuigen,
                            dckHuwelijkNotitie,
                            dckOverlijdenOverlijden,
                            dckOverlijdenAangifte,
                            dckOverlijdenBegrafenis,
                            dckOverlijdenGetuigen,
                            dckOverlijdenNotitie,
                            dckFeitFeit,
                            dckFeitGetuige,
                            dckGroep,
                            dckGroepPersonen,
                            dckVerwanten,
                            dckVerwantschapslijn,
                            dckVerwantschapLeft,
                            dckVerwantschapRight};
  for (QWidget* w : docks) {
    if (w == nullptr) continue;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, panelen);
    w->setPalette(p);
  }
  ZetGaugeKleuren(pbStatus, v.KleurAchtergrond, v.KleurSelectie);
}

// ---- the kinship window ----

void TFrmPersoon::MitVerwantschapClick(QObject*) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  auto* venster = new TfrmVerwantschap(OpenStamboom, this);
  venster->SetGridIconen(GridIconen());
  laatste_verwantschap_ = venster;
  connect(venster, &QObject::destroyed, this, [this, venster] {
    if (laatste_verwantschap_ == venster) laatste_verwantschap_ = nullptr;
  });
  const PERSOON_REC& huidige = HuidigePersoon->persoon;
  const auto relatieInRij = [this]() -> PERSOON_REC {
    const int rij = GrdVerwanten != nullptr ? GrdVerwanten->CurrentRow() : -1;
    const auto& ids = Verwanten.Ids();
    if (rij - 1 < 0 || static_cast<size_t>(rij - 1) >= ids.size()) return PERSOON_REC{};
    return Verwanten.GetPersoon(ids[rij - 1]);
  };
  if (PageMain->currentIndex() == 5) {
    const PERSOON_REC gekozen = relatieInRij();
    if (!ZelfdePersoon(gekozen, huidige)) {
      venster->FillProband(huidige);
      venster->FillRelatie(Verwanten.Count() == 0 ? huidige : gekozen);
      venster->show();
      return;
    }
  }
  const uint32_t referentie = OpenStamboom->Header().referencePersonId;
  const PERSOON* ref = referentie != 0 ? OpenStamboom->Personen().FindPersoon(referentie) : nullptr;
  venster->FillProband(ref != nullptr ? OpenStamboom->Personen().Kopie(*ref) : huidige);
  venster->FillRelatie(huidige);
  venster->show();
}
