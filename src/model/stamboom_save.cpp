// Saving a tree: packing its work folder into the container.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/gedeelde_werkmap.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "model/stamboom_open.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "store/container.h"
#include "store/restore_locatie.h"
#include "store/stamboom_header.h"
#include "store/tijdelijk_bestand.h"
#include "store/werkmap_vast.h"

namespace {

namespace fs = std::filesystem;

// The bytes a container of the folder takes: the header, then per table
// file its two length words, its name and its content.
int64_t ContainerGrootte(const std::string& werkmap) {
  int64_t grootte = StamboomHeader::kSize;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(werkmap, ec)) {
    if (e.path().extension() != ".hlf") continue;
    std::error_code ec2;
    const auto n = e.file_size(ec2);
    if (!ec2) grootte += 8 + static_cast<int64_t>(e.path().filename().string().size() + n);
  }
  return grootte;
}

// What a failed save tells: the file that could not be written and the
// system's reason, and on a disk without room for the new container, that
// the disk is full and what to do about it.
std::string BewaarFout(const std::string& werkmap, const platform::FileErrorWatch& fouten) {
  std::string fout = TranslateTekst("Er is een fout opgetreden tijdens het bewaren.");
  if (fouten.First()) fout += "\r\n\r\n" + BestandFoutTekst(*fouten.First());
  if (!platform::DirectoryExists(werkmap)) return fout;
  const int64_t nodig = ContainerGrootte(werkmap);
  const int64_t vrij = GetDiskFree(werkmap);
  if (vrij < 0 || vrij >= nodig) return fout;
  const int64_t mb = std::max<int64_t>(1, (nodig + 1048575) / 1048576);
  return fout + "\r\n\r\n" + TranslateTekst("De schijf is vol: om de stamboom te bewaren is ") +
         std::to_string(mb) +
         TranslateTekst(
             " Mb vrije ruimte nodig. Maak ruimte vrij op de schijf en bewaar de "
             "stamboom opnieuw. Tot dan blijven uw wijzigingen bewaard in de "
             "tijdelijke map van de stamboom; ook na het afsluiten van Helmrod worden "
             "ze bij het volgende openen van de stamboom weer gebruikt.");
}

int64_t TijdNs(const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// A name beside the tree file that nothing holds yet: "T (kopie).hrdf",
// then "T (kopie 2).hrdf" and on.
std::string VrijeKopieNaam(const std::string& folder, const std::string& naam,
                           const std::string& extensie) {
  const std::string kopie = platform::ProgramTextToPath(TranslateTekst("kopie"));
  for (int n = 1;; ++n) {
    const std::string pad = folder + naam + " (" + kopie +
                            (n > 1 ? " " + std::to_string(n) : std::string()) + ")" + extensie;
    if (!platform::FileExists(pad) && !platform::DirectoryExists(pad)) return pad;
  }
}

// The index file of the array bron as the pack takes it from memory: its
// header, then the array's bytes, written straight from the array when the
// pack reaches the file, the runs it still shares with the file it was
// read from copied from that file. The array stays as it is until then:
// the pack runs on the main thread, which alone changes it.
container::Geheugenbeeld IndexBeeld(const IndexBron& bron) {
  static constexpr uint8_t kIndexkop[IndexFile::kHeaderSize] = {};
  container::Geheugenbeeld beeld{std::span<const uint8_t>(kIndexkop)};
  beeld.stroomLengte = uint64_t{bron.Aantal()} * bron.EntrySize();
  beeld.stroom = [&bron](const container::Geheugenbeeld::Schrijver& schrijf,
                         const container::Geheugenbeeld::Kopieerder& kopieer) {
    return bron.SchrijfOfKopieer(schrijf, kopieer);
  };
  return beeld;
}

// Holds the file a save is about to replace and lets go of it on a thread
// of its own: when its last descriptor closes, the file system frees all
// its blocks (0.17 s for 345 MB on ext4), which nothing has to wait for.
class VorigBestand {
 public:
  explicit VorigBestand(const std::string& pad) : fd_(::open(pad.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~VorigBestand() {
    if (fd_ >= 0) std::thread([fd = fd_] { ::close(fd); }).detach();
  }
  VorigBestand(const VorigBestand&) = delete;
  VorigBestand& operator=(const VorigBestand&) = delete;

 private:
  int fd_;
};

}  // namespace

void Stamboom::OnthoudBasisBestand() {
  struct stat st {};
  if (::stat(ContainerPad().c_str(), &st) != 0) return;
  basisGrootte_ = st.st_size;
  basisTijdNs_ = TijdNs(st.st_mtim);
}

std::string Stamboom::BestandVerschil() const {
  const std::string pad = ContainerPad();
  struct stat st {};
  platform::RawFile f;
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (::stat(pad.c_str(), &st) != 0 || !f.Open(pad, platform::FileMode::Read) ||
      f.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) {
    return TranslateTekst("het bestand kan niet worden gelezen");
  }
  const auto header = record_codec::Decode<StamboomHeader>(kop, "Stamboom");
  const int64_t tijd = TijdNs(st.st_mtim);
  std::string wat;
  if (header.treeGuid != header_.treeGuid) {
    wat = TranslateTekst("er staat nu een andere stamboom");
  } else if (tijd != basisTijdNs_) {
    // Its date tells nothing of which is newer: a copy put back gets the
    // time of the copy, a synced file the time of another clock.
    wat = TranslateTekst("er staat nu een andere versie");
  } else {
    wat = TranslateTekst(st.st_size == basisGrootte_
                             ? "er staat nu een andere versie met dezelfde datum en grootte"
                             : "er staat nu een andere versie met dezelfde datum");
  }
  return wat + TranslateTekst(", gewijzigd op ") + MomentTekst(tijd / 1000000000) +
         TranslateTekst(", met ") + std::to_string(header.personCount) +
         TranslateTekst(" personen; de stamboom die hier open is heeft er ") +
         std::to_string(AantalZichtbarePersonen());
}

Stamboom::BestandsKeuze Stamboom::KeuzeVoorBestand() {
  const std::string pad = ContainerPad();
  const std::vector<uint8_t>& basis = journaal_.BasisStempel();
  // A file moved away or deleted: nothing of anyone's is written over.
  if (bestandsKlasse_ != kKlasseContainer || basis.empty() || !platform::FileExists(pad) ||
      IsContainerVan(basis, pad)) {
    return BestandsKeuze::Overschrijven;
  }
  const std::string kopie = VrijeKopieNaam(folder_, naam_, ContainerExtensie(extensie_));
  WriteLog("Stamboombestand is buiten Helmrod veranderd: " + platform::PathToProgramText(pad));
  const std::string tekst =
      TranslateTekst("Het stamboombestand ") + platform::PathToMessageText(pad) +
      TranslateTekst(" is buiten Helmrod veranderd sinds het hier is geopend of bewaard: ") +
      BestandVerschil() + ".\r\n\r\n" +
      TranslateTekst("Bewaren zou die versie overschrijven. Wilt u het bestand overschrijven?") +
      "\r\n\r\n" + TranslateTekst("Ja: overschrijven met de stamboom zoals hij hier open is.") +
      "\r\n" + TranslateTekst("Nee: de stamboom bewaren onder een andere naam: ") +
      platform::PathToMessageText(kopie) + "\r\n" +
      TranslateTekst("Annuleren: niet bewaren; het bestand blijft zoals het is.");
  // Return keeps both files.
  switch (ShowVraagJaNeeAnnulerenNee(tekst)) {
    case VraagKeuze::Ja:
      WriteLog("Veranderd stamboombestand wordt overschreven");
      return BestandsKeuze::Overschrijven;
    case VraagKeuze::Nee: {
      const platform::FileErrorWatch fouten;
      if (!SaveAs(kopie)) {
        ShowFout(BewaarFout(werkmap_, fouten));
        return BestandsKeuze::NietBewaard;
      }
      WriteLog("Stamboom bewaard als " + platform::PathToProgramText(kopie));
      ShowInformatie(TranslateTekst("De stamboom is bewaard als ") +
                     platform::PathToMessageText(kopie) + TranslateTekst(". Het bestand ") +
                     platform::PathToMessageText(pad) + TranslateTekst(" is niet veranderd."));
      return BestandsKeuze::AlsKopieBewaard;
    }
    case VraagKeuze::Annuleren:
      bewarenGeannuleerd = true;
      break;
  }
  WriteLog("Niet bewaard: het stamboombestand is buiten Helmrod veranderd");
  return BestandsKeuze::NietBewaard;
}

bool Stamboom::Save(const std::string& naam) {
  // Adds refused since the last message are counted up to here.
  schrijf_weigering::Voorbij();
  bewarenGeannuleerd = false;
  const platform::FileErrorWatch fouten;
  store::RuimTijdelijkeBestandenOp(folder_);
  switch (KeuzeVoorBestand()) {
    case BestandsKeuze::Overschrijven:
      break;
    case BestandsKeuze::AlsKopieBewaard:
      // Every edit is in the copy; the tree's own file stays as it lies.
      SetModified(false);
      saved_ = true;
      return true;
    case BestandsKeuze::NietBewaard:
      return false;
  }
  const VorigBestand vervangen(ContainerPad());
  bool gelukt = false;
  if (platform::DirectoryExists(werkmap_)) {
    // Changes that still live in memory images belong in the container: a
    // container without them is no save.
    if (!direct_ && !FlushIndexes()) return NaBewaren(false, fouten);
    if (direct_ && store::IsOnvast(werkmap_) && !journaal_.BasisStempel().empty() &&
        bestandsKlasse_ == kKlasseContainer && werkmap_ == WerkmapVan(folder_, naam_, extensie_)) {
      gelukt = BewaarOnvast(naam);
    } else {
      gelukt = PackStamboom(*this, werkmap_, naam.empty() ? naam_ : naam, ContainerPad());
    }
  }
  return NaBewaren(gelukt, fouten);
}

// The unpacked files would have to reach the disk before the journal could
// be emptied onto them, and the pack copies them anyway: the new container
// takes the lagging indexes from memory, and the mark names it before it
// replaces the old one. From then on a recovery unpacks it and passes over
// the journal, so the indexes catch up only after the pack, unflushed.
bool Stamboom::BewaarOnvast(const std::string& naam) {
  // The folder's flush on its thread would compete with the pack, and its
  // waits would flush the folder here; it starts again afterwards.
  store::StopMap(werkmap_);
  bool gelukt = false;
  if (!store::IsOnvast(werkmap_)) {
    gelukt = PackStamboom(*this, werkmap_, naam.empty() ? naam_ : naam, ContainerPad());
  } else {
    InpakPlan plan;
    for (size_t i = 0; i < indexen_.size(); ++i) {
      if (!indexen_[i]->achter()) continue;
      plan.beelden[std::filesystem::path(indexen_[i]->path()).filename().string()] =
          IndexBeeld(IndexArrayVan(i));
    }
    plan.voorHernoemen = [this](const std::string& tmp) {
      const std::vector<uint8_t> stempel = ContainerStempel(tmp);
      return !stempel.empty() && store::ZetMerkStempel(werkmap_, stempel);
    };
    // The indexes the checkpoint below writes whole are written while the
    // disk takes the container; it then only renames them.
    // None written ahead: VastleggenInContainer then writes its own.
    plan.tijdensFlush = [this] { static_cast<void>(journaal_.SchrijfVooruit()); };
    inpakPlan = &plan;
    gelukt = PackStamboom(*this, werkmap_, naam.empty() ? naam_ : naam, ContainerPad());
    inpakPlan = nullptr;
    if (!gelukt) journaal_.VergeetVooruit();
    if (gelukt) {
      // Should this fail, the journal stays, and the new base brings it in
      // once the folder is on the disk (ContainerBewaard).
      if (journaal_.VastleggenInContainer()) {
        // What the indexes took is what the container holds: the folder
        // stays as the pack left it, saved.
        SetFolderAttributes(werkmap_, platform::kAttrReadOnly);
      } else {
        WriteLog("Indexbestanden na het bewaren niet bijgewerkt: " +
                 platform::PathToProgramText(werkmap_));
      }
    } else if (!store::LegMapVast(werkmap_)) {
      // The mark may name a container that is in place all the same (its
      // folder's flush failed): the folder and its journal count from now,
      // or else the mark names none.
      if (!store::ZetMerkStempel(werkmap_, {})) {
        WriteLog("Merk van de tijdelijke map niet gewist: " +
                 platform::PathToProgramText(werkmap_));
      }
    }
  }
  if (store::IsOnvast(werkmap_)) store::LegMapVastOpAchtergrond(werkmap_);
  return gelukt;
}

bool Stamboom::JournaalInContainer() const {
  const IndexJournaal::Basis basis = IndexJournaal::LeesBasis(journaal_.Pad());
  return basis.bekend && !IsContainerVan(basis.stempel, ContainerPad()) &&
         IsContainerVan(store::MerkStempel(werkmap_), ContainerPad());
}

bool Stamboom::NaBewaren(bool gelukt, const platform::FileErrorWatch& fouten) {
  const bool eigenMap = werkmap_ == WerkmapVan(folder_, naam_, extensie_);
  if (!gelukt) {
    // The tree stays unsaved, so that the close keeps the work folder, and
    // the folder says so, so that the next open takes it up whatever
    // happens to this run.
    bewarenMislukt_ = true;
    if (eigenMap && platform::DirectoryExists(werkmap_)) {
      // A pack that failed once its container was in place: the folder and
      // its journal stand on that one, not on another file.
      const std::vector<uint8_t> stempel = ContainerStempel(ContainerPad());
      if (bestandsKlasse_ == kKlasseContainer && !stempel.empty() &&
          stempel != journaal_.BasisStempel()) {
        // The save's message follows; the folder keeps its edits either way.
        if (!journaal_.SetBasis(stempel, true)) {
          WriteLog("Basis van de tijdelijke map niet gezet: " +
                   platform::PathToProgramText(werkmap_));
        }
        OnthoudBasisBestand();
      }
      // The close empties the journal: the folder names its base first.
      if (!journaal_.LegBasisVast()) {
        WriteLog("Basis van de tijdelijke map niet vastgelegd: " +
                 platform::PathToProgramText(werkmap_));
      }
      BewaarKopInWerkmap(werkmap_, header_);
      MarkeerWerkmapGewijzigd(werkmap_);
    }
    ShowFout(BewaarFout(werkmap_, fouten));
    return false;
  }
  if (eigenMap) VergeetKopInWerkmap(werkmap_);
  bewarenMislukt_ = false;
  ContainerBewaard();
  SetModified(false);
  saved_ = true;
  return true;
}

bool Stamboom::SaveAs(const std::string& containerPad) {
  // A tree that a running program holds keeps its file: the pack would
  // replace it under that program's feet. The tree's own file is a save.
  std::error_code ec;
  doelGeweigerd = false;
  if (!std::filesystem::equivalent(containerPad, ContainerPad(), ec)) {
    std::string fout;
    if (!DoelVrijVoorKopie(containerPad, ContainerPad(), fout)) {
      containerMelding = fout;
      doelGeweigerd = true;
      WriteLog("Opslaan als: [FOUT] " + fout);
      return false;
    }
  }
  store::RuimTijdelijkeBestandenOp(fs::path(containerPad).parent_path().string());
  // A copy without the changes in memory images would be no copy.
  if (!direct_ && !FlushIndexes()) return false;
  return PackStamboom(*this, werkmap_, naam_, containerPad);
}

bool Stamboom::BewaarUitGeheugenEnSluit() {
  const platform::FileErrorWatch fouten;
  if (direct_) {
    if (!Save("")) return false;
    Close();
    return true;
  }
  bool gelukt = false;
  if (platform::DirectoryExists(werkmap_) && SchrijfIndexen()) {
    // What FlushIndexes would write, file by file, taken as it stands.
    const auto bestandsnaam = [](const std::string& pad) {
      return std::filesystem::path(pad).filename().string();
    };
    container::Geheugenbeelden beelden;
    for (size_t i = kKoppelingIdx; i <= kMateriaalIdx; ++i) {
      if (indexen_[i]->direct()) continue;
      beelden[bestandsnaam(indexen_[i]->path())] = IndexBeeld(IndexArrayVan(i));
    }
    for (size_t i = 0; i < records_.size(); ++i) {
      if (!VolgtBoomModus(i)) continue;
      if (const auto beeld = records_[i]->OngeschrevenBeeld()) {
        beelden[bestandsnaam(records_[i]->path())] = {*beeld};
      } else {
        // Written already, or partly out in a side file: the file holds it.
        records_[i]->Flush();
      }
    }
    for (size_t slot = 0; slot < pools_.size(); ++slot) {
      if (slot == kSlotGroepnaam || !pools_[slot]) continue;
      if (const auto beeld = pools_[slot]->OngeschrevenBeeld()) {
        beelden[bestandsnaam(pools_[slot]->path())] = {*beeld};
      }
    }
    containerMelding.clear();
    GeenVoortgang geen;
    gelukt = PackContainer(header_, AantalZichtbarePersonen(), ProgrammaVersieNummer(), werkmap_,
                           naam_, ContainerPad(), geen, &containerMelding, beelden);
  }
  if (!NaBewaren(gelukt, fouten)) return false;
  // The images are in the container; the close writes none of them to the
  // folder it removes.
  for (size_t i = kKoppelingIdx; i <= kMateriaalIdx; ++i) indexen_[i]->set_direct(true);
  for (size_t i = 0; i < records_.size(); ++i) {
    if (VolgtBoomModus(i)) records_[i]->Close();
  }
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    if (slot != kSlotGroepnaam && pools_[slot]) pools_[slot]->Close();
  }
  Close();
  return true;
}
