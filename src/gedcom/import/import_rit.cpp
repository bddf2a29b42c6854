#include "gedcom/import/import_rit.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <new>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "gedcom/format/tekst_vul.h"
#include "model/materiaal_pad.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "model/werkmap_kopie.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"
#include "store/restore_locatie.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace gedcom {

namespace {

constexpr const char* kWerkmapTeken = "_0x5E1B7350_";

// As a message shows the path; the log keeps it as program text.
std::string Tekst(const std::string& pad) { return platform::PathToMessageText(pad); }

// The absolute form of a path with every link resolved as far as it exists.
fs::path Canoniek(const std::string& pad) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(pad, ec), ec);
  if (ec) p = fs::absolute(pad, ec).lexically_normal();
  return p;
}

// Counts the messages about a line and hands everything on.
class TelMelder final : public ImportMelder {
 public:
  explicit TelMelder(ImportMelder* door) : door_(door) {}
  bool Voortgang(int64_t totaal, int64_t gedaan) override {
    return door_ == nullptr || door_->Voortgang(totaal, gedaan);
  }
  void Melding(const std::string& tekst, bool fout, int64_t regel) override {
    if (regel > 0) ++regels;
    if (door_) door_->Melding(tekst, fout, regel);
  }
  void MeldingGetoond(const std::string& tekst, const std::u16string& getoond, bool fout,
                      int64_t regel) override {
    if (regel > 0) ++regels;
    if (door_) door_->MeldingGetoond(tekst, getoond, fout, regel);
  }
  void Status(const std::string& tekst) override {
    if (door_) door_->Status(tekst);
  }
  bool StructuurAkkoord(int64_t fouten, const std::string& eerste) override {
    if (!vraag) return true;
    akkoord = vraag(fouten, eerste);
    return akkoord;
  }
  int64_t regels = 0;
  // Asked for a damaged file; empty: it goes on.
  std::function<bool(int64_t, const std::string&)> vraag;
  bool akkoord = true;

 private:
  ImportMelder* door_;
};

double Seconden(std::chrono::steady_clock::time_point van) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - van).count();
}

}  // namespace

std::string NieuwDoelPad(const std::string& invoer, const std::string& gedcomPad) {
  std::string doel = invoer;
  if (fs::path(doel).extension().string() != ".hrdf") doel += ".hrdf";
  if (fs::path(doel).parent_path().empty()) {
    const std::string map = fs::path(gedcomPad).parent_path().string();
    if (!map.empty()) doel = map + "/" + doel;
  }
  return doel;
}

bool LigtIn(const std::string& pad, const std::string& map) {
  if (pad.empty() || map.empty()) return false;
  const fs::path p = Canoniek(pad);
  const fs::path m = Canoniek(map);
  auto pi = p.begin();
  for (auto mi = m.begin(); mi != m.end(); ++mi, ++pi) {
    if (mi->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *mi) return false;
  }
  return true;
}

std::string DoelWeigering(const std::string& doel, const Stamboom* open,
                          const std::string& gedcomMap) {
  if (open != nullptr && open->IsOpen()) {
    const std::string container = open->Folder() + open->Naam() + open->Extensie();
    const std::string werkmap = Stamboom::WerkmapVanPad(doel);
    if (IsZelfdeBestand(doel, container) ||
        (!open->Werkmap().empty() &&
         (IsZelfdeBestand(werkmap, open->Werkmap()) || LigtIn(doel, open->Werkmap())))) {
      return Tekst(doel) + TranslateTekst(" is momenteel geopend en kan niet overschreven worden.");
    }
  }
  if (LigtIn(doel, gedcomMap)) {
    return TranslateTekst("Stamboombestand mag niet opgeslagen worden in de map ") +
           Tekst(gedcomMap);
  }
  return {};
}

// ---- a new tree ----

NieuweBoomBouw::NieuweBoomBouw(std::string doel) : plaats_(std::move(doel), "import") {}

NieuweBoomBouw::~NieuweBoomBouw() { SluitBoom(); }

void NieuweBoomBouw::SluitBoom() {
  if (!boom_) return;
  // Nothing of it is to be kept: the close removes its work folder.
  boom_->SetModified(false);
  boom_.reset();
}

bool NieuweBoomBouw::Maak(Voortgang* gauge, bool direct, std::string& fout) {
  const fs::path d(plaats_.Doel());
  const std::string map = d.parent_path().empty() ? "." : d.parent_path().string();
  if (!platform::DirectoryExists(map)) {
    fout = TranslateTekst("De map bestaat niet: ") + Tekst(map);
    return false;
  }
  const std::string doelWerkmap = Stamboom::WerkmapVanPad(map + "/" + d.filename().string());
  if (platform::DirectoryExists(doelWerkmap) && WerkmapSlot::IsVastElders(doelWerkmap)) {
    fout = TranslateTekst("De stamboom is al geopend in een ander programma: ") +
           Tekst(plaats_.Doel());
    return false;
  }
  if (!plaats_.Maak(fout)) return false;
  const std::string werkmap = Stamboom::WerkmapVanPad(plaats_.Container());
  werk_ = std::make_unique<store::UnflushedFolder>(werkmap + "/");
  nieuw_ = std::make_unique<store::UnflushedFolder>(werkmap + ".nieuw");
  try {
    boom_ = std::make_unique<Stamboom>(gauge, direct);
    if (!boom_->Create(plaats_.Container(), std::nullopt) || !boom_->Open(plaats_.Container())) {
      fout = TranslateTekst("Fout bij maken stamboom") + ": " + Tekst(plaats_.Doel());
      SluitBoom();
      return false;
    }
  } catch (const std::bad_alloc&) {
    SluitBoom();
    fout = TranslateTekst("Te weinig geheugen om stamboom te openen.");
    return false;
  } catch (const std::exception& e) {
    SluitBoom();
    fout = TranslateTekst("Fout bij maken stamboom") + ": " + e.what();
    return false;
  }
  return true;
}

bool NieuweBoomBouw::Voltooi(std::string& fout) {
  if (!boom_) return false;
  bool goed = false;
  std::string reden;
  try {
    // A memory image that cannot be written throws. The record files and
    // pools write their images and let them go before the index files are
    // written, each streamed from its array: the images, a copy of the
    // links for their file and another for its image would otherwise all
    // stand in memory at once.
    goed = true;
    if (!boom_->Direct()) {
      boom_->SetDirectMode(true, false);
      for (size_t slot = Stamboom::kKoppelingIdx; slot <= Stamboom::kMateriaalIdx; ++slot) {
        if (!boom_->SlaIndexOp(slot)) goed = false;
      }
    }
    // The import left the persons unsorted: sorted now, with the images
    // gone, on a thread beside the save. The save needs only their number,
    // which is known at once; the close waits for the sort.
    Personen& personen = boom_->Personen();
    if (personen.HeeftOngesorteerde()) personen.SortOpAchtergrond(true);
    goed = goed && boom_->SchrijfIndexen();
    boom_->Header().programVersion = ProgrammaVersieNummer();
    if (goed && !boom_->SaveAs(plaats_.Container())) goed = false;
    reden = boom_->containerMelding;
  } catch (const std::exception& e) {
    goed = false;
    reden = e.what();
  }
  if (!goed) {
    fout = TranslateTekst("Er is een fout opgetreden tijdens het bewaren.");
    if (!reden.empty()) fout += " " + reden;
    return false;
  }
  SluitBoom();
  return true;
}

bool NieuweBoomBouw::Plaats(std::string& fout) {
  if (boom_) return false;
  return plaats_.Plaats(fout);
}

// ---- the open tree ----

bool OpenBoomKopie::Maak(std::string& fout) {
  const std::string werkmap = boom_.Werkmap();
  if (!boom_.IsOpen() || werkmap.find(kWerkmapTeken) == std::string::npos ||
      !platform::DirectoryExists(werkmap)) {
    fout = TranslateTekst("Importeren in deze stamboom kan pas nadat hij is bewaard.");
    return false;
  }
  if (!importkopie::Maak(werkmap, boom_.WerkmapBasis(), kopie_, fout)) return false;
  kop_ = boom_.Header();
  gewijzigd_ = boom_.IsModified();
  return true;
}

void OpenBoomKopie::Voltooi() {
  if (kopie_.empty()) return;
  importkopie::Voltooi(kopie_);
  kopie_.clear();
}

bool OpenBoomKopie::Herstel(std::string& fout) {
  if (kopie_.empty()) return false;
  const std::string werkmap = boom_.Werkmap();
  const std::string container = boom_.Folder() + boom_.Naam() + boom_.Extensie();
  const PadVeld<260> laatste = Configuratie.LaatsteBestand;
  // What the import wrote must not reach the container. The tree closes
  // on its own folder, which stays (held) until the copy has taken its
  // name: a kill on the way leaves a folder and a whole copy beside it.
  boom_.SetModified(false);
  {
    const importkopie::Vasthouden houd(werkmap);
    boom_.Close();
  }
  if (!importkopie::ZetTerug(kopie_, werkmap)) {
    // The copy stays beside the folder: the next open puts it back.
    fout = TranslateTekst("Kan de stamboom niet terugzetten: ") + Tekst(werkmap);
    return false;
  }
  kopie_.clear();
  importkopie::RondAf(werkmap);
  // The copy is a work folder like one a crash leaves: the open takes it
  // up when it holds changes, else unpacks the container it equals.
  const bool open = boom_.Open(container);
  Configuratie.LaatsteBestand = laatste;
  if (!open) {
    fout = TranslateTekst("De stamboom kan niet worden geopend: ") + Tekst(container);
    return false;
  }
  boom_.Header() = kop_;
  if (!gewijzigd_) boom_.SetModified(false);
  return true;
}

// ---- the run ----

ImportAfloop VoerImportUit(Gedcom& gedcom, const ImportOpdracht& opdracht, ImportMelder* melder,
                           const std::function<bool()>& sluitOpenBoom, Voortgang* gauge) {
  ImportAfloop af;
  auto weiger = [&](std::string fout) {
    af.geweigerd = true;
    af.fout = std::move(fout);
    return af;
  };
  if (!platform::FileExists(opdracht.gedcom)) {
    return weiger(TranslateTekst("GEDCOM bestand ") + Tekst(opdracht.gedcom) +
                  TranslateTekst(" bestaat niet."));
  }
  af.bytes = GetFileSize64(opdracht.gedcom);
  const bool inOpen = opdracht.inOpenBoom && opdracht.open != nullptr && opdracht.open->IsOpen();
  if (!inOpen) {
    const std::string weigering = DoelWeigering(opdracht.doel, opdracht.open, opdracht.gedcomMap);
    if (!weigering.empty()) return weiger(weigering);
  }

  gedcom.fileName = opdracht.gedcom;
  gedcom.optPrefixes = opdracht.optPrefixes;
  gedcom.optNameCase = opdracht.optNameCase;
  gedcom.optUnsupportedToNote = opdracht.optUnsupportedToNote;
  gedcom.charset = opdracht.charset;
  TelMelder tel(melder);
  const std::string mislukt = TranslateTekst("Het importeren van de GEDCOM is mislukt");

  // The import itself; an exception from the tables (a failed write, no
  // memory) is a failure like any other.
  auto importeer = [&](Stamboom& boom, std::string& fout) {
    const auto start = std::chrono::steady_clock::now();
    const size_t personen = boom.Personen().Aantal();
    const size_t families = boom.huwelijkIndex.size();
    bool ok = false;
    try {
      ok = gedcom.Import(&boom, &tel);
    } catch (const std::bad_alloc&) {
      fout = TranslateTekst("Te weinig geheugen om de GEDCOM te importeren.");
    } catch (const std::exception& e) {
      fout = e.what();
    }
    if (!fout.empty()) tel.Melding(fout, true, 0);
    af.personen = static_cast<int64_t>(boom.Personen().Aantal() - personen);
    af.families = static_cast<int64_t>(boom.huwelijkIndex.size() - families);
    af.notities = gedcom.laatsteTelling.notes;
    af.bronnen = gedcom.laatsteTelling.sources;
    af.materiaal = gedcom.laatsteTelling.media;
    af.structuurFouten = gedcom.laatsteTelling.structuurFouten;
    af.eersteStructuurFout = gedcom.laatsteTelling.eersteStructuurFout;
    af.secondenImport = Seconden(start);
    return ok && fout.empty();
  };

  if (inOpen) {
    Stamboom& boom = *opdracht.open;
    OpenBoomKopie kopie(boom);
    std::string fout;
    if (!kopie.Maak(fout)) return weiger(fout);
    // A damaged file changes the open tree only when the user agrees.
    tel.vraag = [](int64_t fouten, const std::string& eerste) {
      return ShowVraagNee(StructuurVraag(fouten, eerste));
    };
    bool ok = false;
    {
      // The copy brings the tree back: the import's writes need no second
      // copy in the journal, and the checkpoint at its end makes them lasting.
      const auto zonderJournaal = boom.ZonderTabelJournaal();
      const bool vorige = boom.SetDirectMode(opdracht.direct, true);
      ok = importeer(boom, fout);
      if (ok) {
        const auto start = std::chrono::steady_clock::now();
        try {
          if (!boom.Direct() && !boom.FlushIndexes()) ok = false;
          boom.SetDirectMode(vorige, false);
          if (ok && !boom.SchrijfIndexen()) ok = false;
        } catch (const std::exception& e) {
          ok = false;
          tel.Melding(e.what(), true, 0);
        }
        if (!ok) {
          tel.Melding(TranslateTekst("Er is een fout opgetreden tijdens het bewaren."), true, 0);
        }
        af.secondenImport += Seconden(start);
      }
      if (!ok) {
        try {
          // Whatever the images hold goes with the work folder the copy
          // replaces.
          boom.SetDirectMode(vorige, false);
        } catch (const std::exception& e) {
          WriteLog(e.what());
        }
      }
    }
    if (ok) {
      kopie.Voltooi();
      af.gelukt = true;
      af.gemeldeRegels = tel.regels;
      return af;
    }
    std::string herstel;
    af.structuurGeweigerd = !tel.akkoord;
    af.fout = af.structuurGeweigerd
                  ? TranslateTekst("Niet ge\xEFmporteerd: het GEDCOM bestand is beschadigd.")
                  : mislukt;
    if (!kopie.Herstel(herstel)) {
      af.fout += "\r\n" + herstel;
    } else {
      af.fout += "\r\n" + TranslateTekst("De vorige stamboom is ongewijzigd.");
    }
    af.gemeldeRegels = tel.regels;
    return af;
  }

  NieuweBoomBouw bouw(opdracht.doel);
  std::string fout;
  if (!bouw.Maak(gauge, opdracht.direct, fout)) return weiger(fout);
  // Its pictures are read from the material folder a new tree is offered.
  const bool open = opdracht.open != nullptr && opdracht.open->IsOpen();
  const std::string materiaalMap = VoorgesteldeMateriaalMap(
      open ? StamboomHeader::Pad(opdracht.open->Header().materialFolder) : std::string());
  // Only a proposal: a folder the header cannot hold is left for the user
  // to choose, and the log says so.
  if (!StamboomHeader::SetPad(bouw.Boom().Header().materialFolder, materiaalMap)) {
    WriteLog("Materiaalmap niet voorgesteld: " + platform::PathToMessageText(materiaalMap));
  }
  gedcom.nieuweBoom = true;
  bool ok = importeer(bouw.Boom(), fout);
  af.gemeldeRegels = tel.regels;
  if (ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = bouw.Voltooi(fout);
    af.secondenPak = Seconden(start);
    if (!ok) tel.Melding(fout, true, 0);
  }
  const std::string ongewijzigd = TranslateTekst("De vorige stamboom is ongewijzigd.");
  if (!ok) {
    af.fout = mislukt + "\r\n" + ongewijzigd;
    return af;
  }
  if (sluitOpenBoom && !sluitOpenBoom()) {
    af.sluitenGeweigerd = true;
    af.fout = TranslateTekst("De nieuwe stamboom is niet bewaard.") + "\r\n" + ongewijzigd;
    return af;
  }
  if (!bouw.Plaats(fout)) {
    af.fout = mislukt + "\r\n" + fout;
    return af;
  }
  af.gelukt = true;
  af.boomPad = opdracht.doel;
  return af;
}

std::string MetRegelnummer(const std::string& tekst, int64_t regel) {
  if (regel <= 0) return tekst;
  const std::string kop = TranslateTekst("Regel ") + std::to_string(regel);
  if (tekst.compare(0, kop.size(), kop) == 0) return tekst;
  return kop + ": " + tekst;
}

std::string StructuurVraag(int64_t fouten, const std::string& eerste) {
  return Vul(TranslateTekst("Het GEDCOM bestand is beschadigd: %s structuurfouten, de eerste: %s"),
             {std::to_string(fouten), eerste}) +
         "\r\n" + TranslateTekst("Toch importeren in de huidige stamboom?");
}

std::string EindRegel(const ImportAfloop& a) {
  if (a.structuurFouten == 0) return TranslateTekst("GEDCOM import gereed");
  return Vul(TranslateTekst(a.structuurGeweigerd
                                ? "GEDCOM import niet uitgevoerd; het bestand is beschadigd: %s "
                                  "structuurfouten, de eerste: %s"
                                : "GEDCOM import gereed; het bestand is beschadigd: %s "
                                  "structuurfouten, de eerste: %s"),
             {std::to_string(a.structuurFouten), a.eersteStructuurFout});
}

std::vector<std::string> SamenvattingRegels(const ImportAfloop& a) {
  return {
      TranslateTekst("Personen overgenomen: ") + std::to_string(a.personen),
      TranslateTekst("Families overgenomen: ") + std::to_string(a.families),
      TranslateTekst("Notities overgenomen: ") + std::to_string(a.notities),
      TranslateTekst("Bronnen overgenomen: ") + std::to_string(a.bronnen),
      TranslateTekst("Materiaal overgenomen: ") + std::to_string(a.materiaal),
      TranslateTekst("Gemelde regels: ") + std::to_string(a.gemeldeRegels),
  };
}

}  // namespace gedcom
