// Loading the table files of a tree and the upgrades of older formats.
#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <new>
#include <set>
#include <string>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/bestandsherstel.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/verweesde_werkmap.h"
#include "model/werkmap_beheer.h"
#include "model/werkmap_kopie.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"
#include "store/restore_locatie.h"
#include "store/work_folder_lock.h"

namespace {

// One retry per failed load: set when a load failed and the tree was closed
// and opened again, cleared when that second attempt ends.
bool herstelPoging = false;

const std::string kCrLfLaden = "\r\n";

// The index slots whose journal records did not fit, and why: the load
// builds them again from their record files.
std::vector<uint8_t> teHerbouwen;
std::string herbouwReden;

// The order in which the load opens the pools.
constexpr std::array<const char*, 26> kPoolLaadVolgorde = {
    "_cd", "_an", "_vn", "_vv", "_st", "_pl", "_ld", "_bp", "_rl", "_nt", "_br", "_rd", "_oz",
    "_op", "_uz", "_fu", "_hh", "_os", "_ol", "_pk", "_ti", "_aa", "_ct", "_gt", "_mt", "_mu"};

size_t PoolSlotVan(const std::string& suffix) {
  for (size_t slot = 0; slot < kPools.size(); ++slot) {
    if (suffix == kPools[slot].suffix) return slot;
  }
  return kPools.size();
}

void Stap(Voortgang* gauge, int& pos) {
  if (gauge) gauge->SetPos(++pos);
}

// Builds the indexes of slots again from their record files, as the file
// repair does; the links have none and only lose links to persons that are
// gone. The user's edits stay in the work folder.
void HerbouwIndexen(Stamboom& boom, const std::vector<uint8_t>& slots, const std::string& reden) {
  WriteLog("Indexen opnieuw opgebouwd uit de gegevensbestanden: " + reden);
  GeenVoortgang bestand;
  GeenVoortgang totaal;
  BestandsherstelStappen stappen(boom, false, bestand, totaal);
  bool koppelingen = false;
  try {
    for (const uint8_t slot : slots) {
      switch (slot) {
        case Stamboom::kKoppelingIdx:
          koppelingen = true;
          stappen.RepairKoppelingen();
          break;
        case Stamboom::kGeboorteIdx:
          stappen.RepairGeboorten();
          break;
        case Stamboom::kHuwelijkIdx:
          stappen.RepairHuwelijken();
          break;
        case Stamboom::kOverlijdenIdx:
          stappen.RepairOverlijden();
          break;
        case Stamboom::kFeitIdx:
          stappen.RepairFeiten();
          break;
        case Stamboom::kMateriaalIdx:
          stappen.RepairMateriaal();
          break;
        case Stamboom::kGroepIdx:
          stappen.RepairGroepen();
          break;
        case Stamboom::kConditieIdx:
          stappen.RepairCondities();
          break;
        case Stamboom::kMatchIdx:
          stappen.RepairMatch();
          break;
        case Stamboom::kValueAddIdx:
          stappen.RepairValueAdd();
          break;
        default:
          break;
      }
    }
  } catch (const Exception& e) {
    WriteLog("FOUT: " + e.Message());
    ShowFout(TranslateTekst("Bij het openen van de stamboom is de volgende fout opgetreden:") +
             kCrLfLaden + kCrLfLaden + e.Message() + kCrLfLaden + kCrLfLaden +
             TranslateTekst("Het is verstandig om een bestandsherstel uit te voeren (zie menu "
                            "Stamboom)"));
    return;
  }
  ShowInformatie(
      TranslateTekst("De indexbestanden van de stamboom konden niet worden bijgewerkt:") +
      kCrLfLaden + kCrLfLaden + reden + kCrLfLaden + kCrLfLaden +
      TranslateTekst("Ze zijn opnieuw opgebouwd uit de gegevensbestanden.") +
      (koppelingen ? kCrLfLaden + kCrLfLaden +
                         TranslateTekst("Controleer de koppelingen (ouders, kinderen, partners "
                                        "en getuigen) die in de vorige sessie zijn gewijzigd.")
                   : std::string()));
}

}  // namespace

bool Stamboom::HasNoGroupFiles() const {
  for (const char* suffix : {"_gr", "_gri", "_ci", "_cii", "_gl", "_gt", "_mt"}) {
    if (platform::FileExists(TabelPad(suffix))) return false;
  }
  return true;
}

namespace {

void ResetKopVelden(StamboomHeader& header) {
  header.kinshipDegree = 3;
  header.kinshipGenerations = 3;
  header.pathVariable1.fill(0);
  header.pathVariable2.fill(0);
  header.pathVariable3.fill(0);
  header.pathVariable4.fill(0);
}

}  // namespace

namespace {

// Makes the file at pad with maak; a file that is there already counts as
// made (maak refuses to make it again). False when it cannot be made.
template <class F>
bool MaakBestand(const std::string& pad, F&& maak) {
  return maak(pad) || platform::FileExists(pad);
}

// Creates, when missing, the record file and the index file of a slot.
void MaakTabel(Stamboom& boom, size_t recordSlot, size_t indexSlot) {
  DataFile& records = boom.Records(recordSlot);
  if (records.Create(boom.TabelPad(kRecordBestanden[recordSlot].suffix))) records.Close();
  IndexFile& index = boom.Index(indexSlot);
  if (index.Create(boom.TabelPad(kIndexBestanden[indexSlot].suffix))) index.Close();
}

}  // namespace

bool Stamboom::AddGroupFiles() {
  MaakTabel(*this, kGroep, kGroepIdx);
  MaakTabel(*this, kConditie, kConditieIdx);
  if (!MaakBestand(TabelPad(kSuffixGroeplijst),
                   [&](const std::string& pad) { return koppelLijst_.CreateFile(pad); })) {
    return false;
  }
  for (const char* suffix : {"_gt", "_mt"}) {
    TxtFile pool(TabelPad(suffix), TranslateTekst(kPools[PoolSlotVan(suffix)].alias), direct_);
    if (!MaakBestand(TabelPad(suffix), [&](const std::string&) { return pool.Create(); })) {
      return false;
    }
  }
  ResetKopVelden(header_);
  return true;
}

bool Stamboom::AddMyHeritageFiles() {
  MaakTabel(*this, kMatch, kMatchIdx);
  MaakTabel(*this, kValueAdd, kValueAddIdx);
  if (!MaakBestand(TabelPad(kSuffixGroeplijst),
                   [&](const std::string& pad) { return koppelLijst_.CreateFile(pad); })) {
    return false;
  }
  TxtFile pool(TabelPad("_mu"), TranslateTekst(kPools[PoolSlotVan("_mu")].alias), direct_);
  if (!MaakBestand(TabelPad("_mu"), [&](const std::string&) { return pool.Create(); })) {
    return false;
  }
  ResetKopVelden(header_);
  return true;
}

bool Stamboom::LoadTabellen(bool& gelukt) {
  (void)gelukt;
  teHerbouwen.clear();
  int pos = 0;
  if (gauge_) {
    gauge_->SetMax(38);
    gauge_->SetPos(0);
  }
  if (header_.nextPersonNumber != 0) {
    Configuratie.StamboomTeller = static_cast<int32_t>(header_.nextPersonNumber - 1);
  } else {
    header_.nextPersonNumber = 2;
    Configuratie.StamboomTeller = 1;
  }
  header_.kinshipDegree = StamboomHeader::ClampVerwantschap(header_.kinshipDegree);
  header_.kinshipGenerations = StamboomHeader::ClampVerwantschap(header_.kinshipGenerations);

  ProgrammaLog().OpenLogFile(folder_ + naam_ + ".log");
  WriteLog("");
  WriteLog("=== OPEN STAMBOOM " + platform::PathToProgramText(naam_) + " ===");
  for (const char* suffix : {"_cd", "_at"}) {
    if (platform::FileExists(TabelPad(suffix))) {
      SetFileAttributesLogged(TabelPad(suffix), platform::kAttrReadOnly);
    }
  }

  // Opening a record file only takes its name; counting its slots reads it,
  // so that a missing or damaged file is found here and not halfway the load.
  // A file the journal holds whole is counted once the replay wrote it:
  // until then its name may stand on data that never reached the disk.
  const std::set<std::string> heel = IndexJournaal::HeelGeschreven(journaal_.Pad());
  const auto vanJournaal = [&](size_t slot) {
    return heel.contains(std::filesystem::path(records_[slot]->path()).filename().string());
  };
  auto openRecords = [&](size_t slot) {
    const RecordBestandInfo& info = kRecordBestanden[slot];
    records_[slot]->Open(TabelPad(info.suffix), static_cast<uint32_t>(info.recordSize),
                         TranslateTekst(info.alias));
    if (!vanJournaal(slot)) records_[slot]->Count();
  };
  for (size_t slot = kPersoon; slot <= kMateriaal; ++slot) openRecords(slot);
  const platform::FileErrorWatch fouten;
  const auto nietGemaakt = [&] {
    return SchrijfFout(MetBestandFout(
        TranslateTekst("Kan bestand niet schrijven: ") + platform::PathToMessageText(werkmap_),
        fouten.First()));
  };
  if ((header_.formatWord < StamboomHeader::kFormatGroepen || HasNoGroupFiles()) &&
      !AddGroupFiles()) {
    throw nietGemaakt();
  }
  openRecords(kGroep);
  openRecords(kConditie);
  if (header_.formatWord < StamboomHeader::kFormatHuidig && !AddMyHeritageFiles()) {
    throw nietGemaakt();
  }
  openRecords(kMatch);
  openRecords(kValueAdd);

  // Edits of an earlier run that live only in the journal go into the
  // index files before these are read.
  {
    std::vector<IndexJournaal::Doel> doelen;
    for (size_t slot = 0; slot < indexen_.size(); ++slot) {
      doelen.push_back({static_cast<uint8_t>(slot), TabelPad(kIndexBestanden[slot].suffix),
                        static_cast<uint32_t>(kIndexBestanden[slot].entrySize)});
    }
    journaal_.Sluit();
    if (const auto later = IndexJournaal::VanLatereVersie(journaal_.Pad())) {
      throw LatereVersieFout(LatereVersieMelding(werkmap_, later->versie, later->soort));
    }
    // A damaged journal: the folder is copied aside as it is before the
    // replay writes anything; failing that, the retry of the load moves it
    // aside whole.
    std::string schade;
    if (const int onleesbaar = IndexJournaal::OnleesbareRecords(journaal_.Pad())) {
      const std::string tekst =
          TranslateTekst(
              "Het journaal met de niet opgeslagen wijzigingen van de vorige sessie "
              "is beschadigd. Records die niet konden worden gelezen: ") +
          std::to_string(onleesbaar) + ".";
      const std::string bewaard = BewaarKopieVanWerkmap(werkmap_);
      if (bewaard.empty()) throw Exception(tekst);
      schade = tekst + kCrLfLaden +
               TranslateTekst("De tijdelijke map is bewaard zoals hij was, in de map ") + "\"" +
               platform::PathToMessageText(bewaard) + "\".";
    }
    std::string melding;
    if (!IndexJournaal::Herstel(journaal_.Pad(), doelen, melding, &teHerbouwen)) {
      // Records that do not fit: their edits are in the record files too,
      // so the folder stays and those indexes are built again below.
      if (teHerbouwen.empty()) {
        if (!schade.empty()) throw Exception(schade);
        // Nothing fits badly: the disk refused a write, and the journal is
        // still whole in the folder a previous session left.
        if (werkmapHergebruikt_) throw SchrijfFout(melding);
        throw Exception(melding);
      }
      herbouwReden = schade.empty() ? melding : schade;
    }
  }
  for (size_t slot = kPersoon; slot < records_.size(); ++slot) {
    if (vanJournaal(slot)) records_[slot]->Count();
  }
  // The journal may hold the group list written whole.
  koppelLijst_.SetStamboom(this);
  koppelLijst_.SetFileName(TabelPad(kSuffixGroeplijst));
  koppelLijst_.Load();
  for (size_t slot = 0; slot < indexen_.size(); ++slot) {
    const IndexBestandInfo& info = kIndexBestanden[slot];
    indexen_[slot]->Open(TabelPad(info.suffix), static_cast<uint32_t>(info.entrySize),
                         TranslateTekst(info.aliasWoord) + " index");
  }
  for (const char* suffix : kPoolLaadVolgorde) {
    const size_t slot = PoolSlotVan(suffix);
    const PoolInfo& info = kPools[slot];
    auto pool = std::make_unique<TxtFile>(TabelPad(suffix), TranslateTekst(info.alias), direct_);
    pool->Open(info.nummer, info.hoofdlettergevoelig);
    SetPool(slot, std::move(pool));
    Stap(gauge_, pos);
  }
  return true;
}

void Stamboom::LaatWerkmapStaan() {
  werkmapHergebruikt_ = false;
  for (size_t slot = 0; slot < records_.size(); ++slot) {
    records_[slot]->Close();
    indexen_[slot]->Close();
  }
  MarkeerWerkmapGewijzigd(werkmap_);
  if (werkmapSlot_) werkmapSlot_->Geef();
}

bool Stamboom::Load() {
  bool gelukt = true;
  // The system's reason of a file that would not open, read or write, for
  // the messages below: the table's own error names only the table.
  const platform::FileErrorWatch fouten;
  try {
    LoadTabellen(gelukt);
  } catch (const LatereVersieFout& e) {
    // Edits of a later build: the folder stays as it is, for that build.
    WriteLog("FOUT: " + e.Message());
    LaatWerkmapStaan();
    ShowFout(e.Message());
    Close();
    return false;
  } catch (const SchrijfFout& e) {
    // The edits of the previous session are whole in their folder; only
    // the disk is in the way, so the folder stays where it is, marked as
    // it was, for an open with room.
    WriteLog("FOUT: " + e.Message());
    LaatWerkmapStaan();
    MeldNietTeruggezet(werkmap_, fouten.First());
    Close();
    return false;
  } catch (const Exception& e) {
    const std::string container = ContainerPad();
    const std::string fout =
        e.Message() +
        (fouten.First() ? kCrLfLaden + BestandFoutTekst(*fouten.First()) : std::string());
    // Edits that only this folder holds: it stays where it is, told, when it
    // cannot be moved aside for the retry, and after a retry that failed.
    const auto houdWijzigingen = [&] {
      herstelPoging = false;
      LaatWerkmapStaan();
      ShowFout(TranslateTekst("Bij het openen van de stamboom is de volgende fout opgetreden:") +
               kCrLfLaden + kCrLfLaden + fout + kCrLfLaden + kCrLfLaden +
               TranslateTekst("Helmrod heeft de fout helaas niet kunnen herstellen. ") +
               kCrLfLaden +
               TranslateTekst("De niet opgeslagen wijzigingen van de vorige sessie zijn bewaard "
                              "in de map ") +
               "\"" + platform::PathToMessageText(werkmap_) + "\".");
      Close();
      return false;
    };
    if (!herstelPoging) {
      herstelPoging = true;
      // The retry starts again from the container; changes of an earlier run
      // that only this folder holds are moved aside, never removed.
      std::string bewaard;
      if (werkmapHergebruikt_) {
        bewaard = BewaarWerkmap(werkmap_);
        if (bewaard.empty()) return houdWijzigingen();
        werkmapHergebruikt_ = false;
      }
      ShowInformatie(TranslateTekst("Bij het openen van de stamboom is de volgende fout "
                                    "opgetreden:") +
                     kCrLfLaden + kCrLfLaden + fout + kCrLfLaden + kCrLfLaden +
                     TranslateTekst("Helmrod probeert deze fout te herstellen.") +
                     (bewaard.empty()
                          ? std::string()
                          : kCrLfLaden + kCrLfLaden +
                                TranslateTekst("De niet opgeslagen wijzigingen van de vorige "
                                               "sessie zijn bewaard in de map ") +
                                "\"" + platform::PathToMessageText(bewaard) + "\"."));
      Close();
      const bool opnieuw = Open(container);
      herstelPoging = false;
      return opnieuw;
    }
    // A folder taken up holds edits: neither the close nor the user is to
    // remove it. A fresh unpack holds none.
    if (werkmapHergebruikt_) return houdWijzigingen();
    herstelPoging = false;
    ShowFout(TranslateTekst("Helmrod heeft de fout helaas niet kunnen herstellen. ") + kCrLfLaden +
             TranslateTekst("Verwijder de verborgen map ") + "\"" +
             platform::PathToMessageText(werkmap_) + "\"" +
             TranslateTekst(" en open de stamboom dan opnieuw, of zet een recente "
                            "veiligheidskopie terug."));
    Close();
    return false;
  }

  int pos = 26;
  Stap(gauge_, pos);
  // Straight from the file into the array: the entries lie in memory as
  // in the file.
  for (size_t slot = 0; slot < indexen_.size(); ++slot) {
    IndexBron& array = IndexArrayVan(slot);
    if (!gelukt || !indexen_[slot]->LeesIn(array)) {
      gelukt = false;
      array.Lees(0, nullptr);
    }
    Stap(gauge_, pos);
  }
  zonderPartner.Vergeet();
  LaadPersonen();
  Stap(gauge_, pos);
  // The link file holds the list as it is, unless it is built again.
  std::string koppelingBestand;
  if (gelukt &&
      std::find(teHerbouwen.begin(), teHerbouwen.end(), kKoppelingIdx) == teHerbouwen.end()) {
    koppelingBestand = indexen_[kKoppelingIdx]->path();
  }
  if (!teHerbouwen.empty()) {
    const std::vector<uint8_t> slots = std::move(teHerbouwen);
    teHerbouwen.clear();
    HerbouwIndexen(*this, slots, herbouwReden);
  }
  // A damaged link file reads without an error: what a look at every link
  // costs little finds is said, and the repair mends it.
  const std::string schade = KoppelingSchade(*this, koppelingBestand);
  if (!schade.empty()) WriteLog("FOUT: " + schade);
  LeesViewsVooruit();
  if (!gelukt || !schade.empty()) {
    ShowFout(TranslateTekst("Bij het openen van de stamboom is de volgende fout opgetreden:") +
             kCrLfLaden + kCrLfLaden +
             (schade.empty() ? std::string() : schade + kCrLfLaden + kCrLfLaden) +
             TranslateTekst("Het is verstandig om een bestandsherstel uit te voeren (zie menu "
                            "Stamboom)"));
  }
  if (std::all_of(header_.treeGuid.begin(), header_.treeGuid.begin() + 8,
                  [](uint8_t b) { return b == 0; })) {
    header_.treeGuid = NieuweGuid();
  }
  if (!Configuratie.Voorkeur.GeenAutoAanvullen()) SetAutoComplete(true);
  // The stored order may be from before a rename, or from a list sorted on
  // masked names: the merges of the groups window need member order.
  koppelLijst_.Orden();
  if (const auto schade = koppelLijst_.Schade()) {
    // The lists after the damage are lost; every group is built again.
    for (const IndexEntry& entry : std::vector<IndexEntry>(groepIndex)) {
      GROEP groep = GetGroep(entry.key);
      if (groep.groupId == 0 || groep.MoetHerevalueren()) continue;
      groep.flags |= GROEP::kHerevalueren;
      // The message below asks for every group to be refreshed anyway.
      if (!UpdateGroep(groep)) WriteLog("Groep niet gemarkeerd: " + std::to_string(groep.groupId));
    }
    ShowFout(TranslateTekst("Het groepbestand is beschadigd") + ": \"" +
             platform::PathToMessageText(koppelLijst_.FileName()) + "\", byte " +
             std::to_string(*schade) + "." + kCrLfLaden +
             TranslateTekst("De groepen die daarvoor stonden zijn bewaard; alle groepen moeten "
                            "vernieuwd worden."));
  }
  MarkGroepenToUpdate();
  open_ = true;
  onlineMatching = true;
  OvernameGeladen(ContainerPad(), werkmapHergebruikt_);
  return true;
}

void Stamboom::LeesViewsVooruit() {
  std::vector<platform::ReadAhead::View> views;
  const auto neem = [&views](const IndexBron& array) {
    platform::ReadAhead::View v;
    v.houder = array.View(v.bytes);
    if (v.houder) views.push_back(std::move(v));
  };
  neem(koppelingen);
  for (size_t slot = 0; slot < indexen_.size(); ++slot) {
    if (slot != kKoppelingIdx) neem(IndexArrayVan(slot));
  }
  viewsVooruit_.reset();
  if (!views.empty()) viewsVooruit_ = std::make_unique<platform::ReadAhead>(std::move(views));
}

void Stamboom::SetPool(size_t slot, std::unique_ptr<TxtFile> pool) {
  if (personen_) personen_->StopSortering();
  // The sort of a load reads the name, place and code pools.
  if (pool)
    pool->SetVoorWijziging([this] {
      if (personen_) personen_->StopSortering();
    });
  pools_.at(slot) = std::move(pool);
}

Personen& Stamboom::Personen() {
  return const_cast<class Personen&>(std::as_const(*this).Personen());
}

const Personen& Stamboom::Personen() const {
  if (!personen_) {
    personen_ = MaakPersonenIndex(const_cast<Stamboom&>(*this));
    personen_->SetTerugLog(&const_cast<IndexJournaal&>(journaal_).Terug());
  }
  return *personen_;
}

namespace {

// Constructs the person of a live slot in its place.
void ZetPersoon(std::span<PERSOON> plaatsen, std::span<uint8_t> levend, uint32_t n,
                std::span<const uint8_t> bytes, const std::string& alias) {
  PERSOON* p = new (&plaatsen[n]) PERSOON(record_codec::Decode<PERSOON>(bytes, alias));
  p->recordNr = n;
  levend[n] = 1;
}

}  // namespace

std::shared_ptr<PersoonSlotLezing> Stamboom::LeesPersonenUit(platform::RawFile& bron,
                                                             uint64_t offset, uint64_t lengte,
                                                             const std::string& alias) {
  const uint32_t slot =
      static_cast<uint32_t>(kRecordBestanden[kPersoon].recordSize) + DataFile::kStatusSize;
  if (lengte < DataFile::kHeaderSize || (lengte - DataFile::kHeaderSize) / slot > UINT32_MAX) {
    return nullptr;
  }
  const auto n = static_cast<uint32_t>((lengte - DataFile::kHeaderSize) / slot);
  const DataFile::Lezer lees = [&bron, offset, lengte](uint64_t van, void* buffer, size_t k) {
    return van + k <= lengte && bron.ReadAt(offset + van, buffer, k) == static_cast<int64_t>(k);
  };
  try {
    auto lezing = std::make_shared<PersoonSlotLezing>(Personen::LeesSlots(
        n, [&](size_t van, size_t tot, std::span<PERSOON> plaatsen, std::span<uint8_t> levend) {
          DataFile::ForEachLiveIn(slot, static_cast<uint32_t>(van), static_cast<uint32_t>(tot),
                                  lees, alias, [&](uint32_t i, std::span<const uint8_t> bytes) {
                                    ZetPersoon(plaatsen, levend, i, bytes, alias);
                                  });
        }));
    // What did not read is read again from the unpacked file, which says why.
    if (lezing->fout) return nullptr;
    return lezing;
  } catch (...) {
    return nullptr;
  }
}

void Stamboom::LaadPersonen() {
  ::Personen& index = Personen();
  index.Clear();
  DataFile& file = Records(kPersoon);
  std::shared_ptr<PersoonSlotLezing> voor = std::move(voorgelezen_);
  voorgelezen_.reset();
  const uint32_t n = file.Count();
  if (voor && voor->n == n) {
    // Read beside the unpack from the bytes the person file was given.
    index.NeemSlots(std::move(*voor));
  } else {
    voor.reset();
    // Every slot has its place, deleted ones too: the records then stand in
    // one array in file order, each part of the file read on its own thread.
    index.LaadSlots(
        n, [&file](size_t van, size_t tot, std::span<PERSOON> plaatsen, std::span<uint8_t> levend) {
          file.ForEachLive(static_cast<uint32_t>(van), static_cast<uint32_t>(tot),
                           [&](uint32_t i, std::span<const uint8_t> bytes) {
                             ZetPersoon(plaatsen, levend, i, bytes, file.alias());
                           });
        });
  }
  // The first window shows a person by id; the order is waited for by
  // whatever reads it first.
  index.SortOpAchtergrond(true);
}
