// Opening a tree: classification, the work folder and its recovery.
#include "model/stamboom_open.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "app/file_utils.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "model/gedeelde_werkmap.h"
#include "model/overname_spoor.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "model/tijdelijke_boom.h"
#include "model/verweesde_werkmap.h"
#include "model/werkmap_beheer.h"
#include "model/werkmap_kopie.h"
#include "platform/cp1252.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "store/container.h"
#include "store/restore_locatie.h"
#include "store/tijdelijk_bestand.h"
#include "store/werkmap_vast.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

// A path in a message: the path on disk, whatever letters it holds.
std::string Tekst(const std::string& pad) { return platform::PathToMessageText(pad); }
// A path in the log, which is Windows-1252.
std::string LogTekst(const std::string& pad) { return platform::PathToProgramText(pad); }

const std::string kCrLf = "\r\n";

// Set by RecoverWorkFolder when it kept a folder whose journal it could not
// put on a fresh unpack: the open is refused. Main thread only.
bool werkmapNietTeruggezet = false;

// The last file the classification could not read, and the system's
// refusal when there was one (none: it read whole and was too short).
struct OnleesbaarBestand {
  std::string pad;
  std::optional<platform::FileError> fout;
};
thread_local std::optional<OnleesbaarBestand> onleesbaar;

int KlasseVan(const std::string& path);

// Reads the first 1956 bytes of a file into a header; false when the file
// cannot be opened or is shorter.
bool LeesHeader(const std::string& pad, StamboomHeader& header) {
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Read)) return false;
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (f.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) return false;
  header = record_codec::Decode<StamboomHeader>(kop, "Stamboom");
  return true;
}

// The header of a run whose save failed, beside the table files (not packed:
// no ".hlf"); the container holds an older one.
constexpr const char* kKopBestand = ".helmrod.kop";

std::string KopPad(const std::string& werkmap) { return werkmap + "/" + kKopBestand; }

bool IsJournaal(const fs::directory_entry& e) {
  return e.path().extension() == IndexJournaal::kExtensie;
}

// A record of the folder's own, or the temporary file of one that a kill
// cut off before its rename.
bool IsEigenRecord(const std::string& naam, const std::string& record) {
  return naam == record || naam.rfind(record + ".tmp~", 0) == 0;
}

// The journal is no table file: it stays writable while the tree is open.
bool IsWerkbestand(const fs::directory_entry& e) {
  const std::string naam = e.path().filename().string();
  return naam != WerkmapSlot::kBestandsnaam && naam != store::kOnvastBestand &&
         !IsEigenRecord(naam, kKopBestand) && !IsEigenRecord(naam, IndexJournaal::kBasisBestand) &&
         !IsJournaal(e);
}

// Takes what the user edits in the header from the one a failed save left,
// over the container's; the rest (identity, counters) stays the container's.
void NeemBewaardeKop(const std::string& werkmap, StamboomHeader& header) {
  std::string bytes;
  if (!platform::ReadWholeFile(KopPad(werkmap), bytes) || bytes.size() != StamboomHeader::kSize)
    return;
  const auto kop = record_codec::Decode<StamboomHeader>(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "Stamboom");
  header.lastPersonId = kop.lastPersonId;
  header.kinshipDegree = kop.kinshipDegree;
  header.kinshipGenerations = kop.kinshipGenerations;
  header.pathVariable1 = kop.pathVariable1;
  header.pathVariable2 = kop.pathVariable2;
  header.pathVariable3 = kop.pathVariable3;
  header.pathVariable4 = kop.pathVariable4;
  header.referencePersonId = kop.referencePersonId;
  header.materialFolder = kop.materialFolder;
}

void SchijfMelding(const std::string& wat, int64_t mb) {
  ShowFout(TranslateTekst("Er is onvoldoende ruimte om stamboom ") + wat + kCrLf +
           TranslateTekst("Maak ruimte op de schijf of verplaats de stamboom naar een schijf met "
                          "minimaal ") +
           std::to_string(mb) + TranslateTekst(" Mb beschikbare ruimte."));
}

void InGebruikMelding(const std::string& pad) {
  ShowFout(TranslateTekst("De stamboom is al geopend in een ander programma: ") + Tekst(pad));
}

// Whether the container at pad reads whole; else says so, with the folder
// that keeps the edits of the previous session.
bool LeesbaarHeel(const std::string& pad, const std::string& naam, const std::string& werkmap) {
  std::string reden = ControleerContainer(pad, naam, true);
  if (reden.empty() && ContainerStempel(pad).empty()) {
    reden = TranslateTekst("het bestand kan niet helemaal worden gelezen");
  }
  if (reden.empty()) return true;
  WriteLog("Tijdelijke map gelaten: stamboombestand beschadigd: " + LogTekst(pad));
  ShowFout(TranslateTekst("Het stamboombestand ") + Tekst(pad) +
           TranslateTekst(" is beschadigd: ") + reden + kCrLf + kCrLf +
           TranslateTekst("De niet opgeslagen wijzigingen van de vorige sessie zijn bewaard in de "
                          "map ") +
           "\"" + Tekst(werkmap) + "\".");
  return false;
}

// Writes the journal does not carry (the notes, a table written whole)
// record the folder's base before the first of them; only while the tree
// holds the folder. A write that refers to table bytes that wait for the
// journal's next record (the notes file to its texts) has them written and
// flushed first.
void GeefBasisVastlegger(const std::string& werkmap, const std::shared_ptr<WerkmapSlot>& slot,
                         IndexJournaal& journaal) {
  store::ZetBasisVastlegger(werkmap, slot,
                            [&journaal, houder = std::weak_ptr<WerkmapSlot>(slot)](bool wachtende) {
                              const auto vast = houder.lock();
                              if (!vast || !vast->Vast()) return true;
                              if (!journaal.LegBasisVast()) return false;
                              // The end of a bundle writes what waits, in one flush.
                              if (wachtende) IndexJournaal::Bundel{journaal};
                              return true;
                            });
}

// What killed saves, builds and imports left beside a symbolic link that
// took the tree file's place, when the file still lay there: the folder a
// crash left there is then judged as it stands (model/verweesde_werkmap.h).
void RuimNaastKoppelingOp(const std::string& koppeling, bool container) {
  const std::string map = fs::path(koppeling).parent_path().string();
  store::RuimTijdelijkeBestandenOp(map);
  if (!container) return;
  const std::string werkmap = Stamboom::WerkmapVanPad(koppeling);
  if (platform::DirectoryExists(werkmap) && !WerkmapSlot::IsVastElders(werkmap)) {
    MeldAfgebrokenImport(NeemAfgebrokenImportOp(werkmap, koppeling), koppeling);
  } else {
    RuimBouwplaatsenOp(map, koppeling);
  }
}

bool IsTekst(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = bytes[i];
    if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::optional<StamboomWeigering> WeigeringVoorKlasse(const std::string& pad, int klasse) {
  switch (klasse) {
    case Stamboom::kKlasseOnleesbaar:
      // What the classification of this file met: the system's refusal, or
      // a file that reads whole and is too short.
      if (onleesbaar && onleesbaar->pad == pad) {
        if (onleesbaar->fout) {
          return StamboomWeigering{TranslateTekst("De stamboom kan niet worden geopend.") + kCrLf +
                                   kCrLf + BestandFoutTekst(*onleesbaar->fout)};
        }
        return StamboomWeigering{TranslateTekst("De stamboom kan niet worden geopend: het "
                                                "bestand is korter dan het stamboomrecord: ") +
                                 Tekst(pad)};
      }
      return StamboomWeigering{
          TranslateTekst("De stamboom kan niet worden geopend: het bestand kan niet worden "
                         "gelezen of is korter dan het stamboomrecord: ") +
          Tekst(pad)};
    case Stamboom::kKlasseTekst:
      return StamboomWeigering{TranslateTekst("Het bestand ") + Tekst(pad) +
                               TranslateTekst(" is geen stamboom: het bevat gewone tekst.")};
    case Stamboom::kKlasseNieuwer:
      return StamboomWeigering{
          TranslateTekst("Deze bestanden zijn gemaakt door een nieuwere versie van Helmrod. "
                         "Download de nieuwste versie van Helmrod van ") +
          kWebsite};
    case Stamboom::kKlasseVersie2:
      return StamboomWeigering{
          TranslateTekst("Deze bestanden zijn gemaakt in versie 2 en kunnen niet automatisch "
                         "worden geconverteerd. Gebruik GEDCOM import of converteer de stamboom "
                         "via versie 2.2.1.6 en 3.3.2 (te vinden op ") +
              kWebsite + ")",
          true};
    default:
      return std::nullopt;
  }
}

std::optional<StamboomWeigering> WeigerStamboom(const std::string& pad) {
  const int klasse = Stamboom::ClassifyFile(pad);
  if (auto w = WeigeringVoorKlasse(pad, klasse)) return w;
  if (klasse != Stamboom::kKlasseContainer) return std::nullopt;
  const std::string naam = fs::path(pad).stem().string();
  // The unsaved changes of a name that differs only in blanks at its end
  // keep the folder whatever is closed first.
  if (const auto andere = ZoekAndereBoomInWerkmap(pad);
      andere && !andere->vast && platform::FileExists(andere->container)) {
    return StamboomWeigering{AndereBoomMelding(pad, *andere)};
  }
  // A work folder left by a crash may hold the tree whatever the container
  // holds; the open decides about it.
  if (platform::DirectoryExists(Stamboom::WerkmapVanPad(pad)) ||
      !Stamboom::OudeWerkmapVan(pad).empty()) {
    return std::nullopt;
  }
  const std::string reden = ControleerContainer(pad, naam, true);
  if (reden.empty()) return std::nullopt;
  return StamboomWeigering{TranslateTekst("Het stamboombestand ") + Tekst(pad) +
                           TranslateTekst(" is beschadigd: ") + reden};
}

std::optional<int64_t> SchijfruimteTekort(int64_t grootte, int64_t vrij) {
  constexpr int64_t kMinimum = 5242880;
  if (vrij < 0 || (vrij >= 2 * grootte && vrij >= kMinimum)) return std::nullopt;
  const int64_t nodig = std::max(2 * grootte, kMinimum);
  return std::llround(static_cast<double>(nodig) / 1048576.0);
}

void MeldNietTeruggezet(const std::string& werkmap,
                        const std::optional<platform::FileError>& fout) {
  if (!fout) {
    ShowFout(TranslateTekst("De stamboom kan niet worden geopend: de wijzigingen van de vorige "
                            "sessie kunnen niet worden teruggezet. Controleer of de schijf vol "
                            "is, of dat er niet op de schijf geschreven mag worden, en open de "
                            "stamboom daarna opnieuw. De wijzigingen blijven bewaard in de map ") +
             "\"" + Tekst(werkmap) + "\".");
    return;
  }
  ShowFout(TranslateTekst("De stamboom kan niet worden geopend: de wijzigingen van de vorige "
                          "sessie kunnen niet worden teruggezet.") +
           kCrLf + kCrLf + BestandFoutTekst(*fout) + kCrLf + kCrLf +
           TranslateTekst("Verhelp dit en open de stamboom daarna opnieuw. De wijzigingen "
                          "blijven bewaard in de map ") +
           "\"" + Tekst(werkmap) + "\".");
}

std::string LatereVersieMelding(const std::string& werkmap, uint32_t versie,
                                std::optional<uint8_t> soort) {
  std::string wat;
  if (versie != 0) {
    wat = TranslateTekst("Het journaal in die map heeft versie ") + std::to_string(versie) +
          TranslateTekst("; deze versie van Helmrod leest journalen tot en met versie ") +
          std::to_string(IndexJournaal::kVersie) + ".";
  } else {
    wat = TranslateTekst(
              "Het journaal in die map bevat een soort wijziging die deze versie van Helmrod "
              "niet kent (record ") +
          std::to_string(soort.value_or(0)) + ").";
  }
  return TranslateTekst(
             "De stamboom wordt niet geopend: de niet opgeslagen wijzigingen van de "
             "vorige sessie in de map ") +
         "\"" + Tekst(werkmap) + "\" " +
         TranslateTekst("zijn gemaakt met een nieuwere versie van Helmrod.") + kCrLf + kCrLf + wat +
         kCrLf + kCrLf +
         TranslateTekst(
             "Open de stamboom met die nieuwere versie om de wijzigingen te bewaren. "
             "De map blijft zoals hij is.");
}

bool WeigerJournaalVanLatereVersie(const std::string& werkmap, const std::string& journaal) {
  const auto later = IndexJournaal::VanLatereVersie(journaal);
  if (!later) return false;
  WriteLog("Journaal van een latere versie, de map blijft staan: " + LogTekst(werkmap));
  ShowFout(LatereVersieMelding(werkmap, later->versie, later->soort));
  return true;
}

bool WerkmapGewijzigd(const std::string& werkmap) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(werkmap, ec)) {
    std::error_code ec2;
    if (e.symlink_status(ec2).type() != fs::file_type::regular) continue;
    const std::string pad = e.path().string();
    // Edits that returned before their tables were marked live in it.
    if (IsJournaal(e) && IndexJournaal::LeesBasis(pad).records) return true;
    if (!IsWerkbestand(e)) continue;
    if (platform::HasArchiveMark(pad) || !platform::IsReadOnly(pad)) return true;
  }
  return false;
}

void MarkeerWerkmapGewijzigd(const std::string& werkmap) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(werkmap, ec)) {
    std::error_code ec2;
    if (!IsWerkbestand(e) || e.symlink_status(ec2).type() != fs::file_type::regular) continue;
    platform::SetFileAttributes(e.path().string(),
                                platform::kAttrReadOnly | platform::kAttrArchive);
  }
}

void BewaarKopInWerkmap(const std::string& werkmap, const StamboomHeader& header) {
  const auto bytes = record_codec::Encode(header);
  if (!store::LegBasisVastVoor(KopPad(werkmap)) ||
      !platform::WriteWholeFileAtomic(KopPad(werkmap), bytes.data(), bytes.size())) {
    WriteLog("Stamboomrecord niet in de tijdelijke map bewaard: " + LogTekst(werkmap));
  }
}

void VergeetKopInWerkmap(const std::string& werkmap) {
  if (platform::FileExists(KopPad(werkmap))) platform::RemoveFile(KopPad(werkmap));
}

bool WerkmapInGebruik(const std::string& werkmap) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(werkmap, ec)) {
    if (!IsWerkbestand(e)) continue;
    std::error_code ec2;
    const auto soort = e.symlink_status(ec2).type();
    if (soort == fs::file_type::directory && IsFolderLocked(e.path().string())) return true;
    if (soort == fs::file_type::regular && IsFileLocked(e.path().string())) return true;
  }
  return false;
}

int32_t AantalWerkbestanden(const std::string& werkmap) {
  int32_t n = CountFilesInFolder(werkmap, false);
  // The lock, the marks and records of the folder and the journal of the
  // index files are no table files.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(werkmap, ec)) {
    if (!IsWerkbestand(e)) --n;
  }
  return n;
}

namespace {

int KlasseVan(const std::string& path) {
  platform::RawFile f;
  if (!f.Open(path, platform::FileMode::Read)) return Stamboom::kKlasseOnleesbaar;
  uint8_t woord[4];
  if (f.ReadAt(0, woord, 4) != 4) return Stamboom::kKlasseOnleesbaar;
  const int64_t grootte = f.Size();
  // Every tree's first word holds the control byte 0x1B; a start of plain
  // text is no tree of any version.
  std::array<uint8_t, 512> begin{};
  const int64_t gelezen = f.ReadAt(0, begin.data(), begin.size());
  if (gelezen > 0 && IsTekst(begin.data(), static_cast<size_t>(gelezen)))
    return Stamboom::kKlasseTekst;
  switch (ClassifyFormatWord(platform::GetLe32(woord))) {
    case FormatSoort::kVersie2:
      return Stamboom::kKlasseVersie2;
    case FormatSoort::kNieuwer:
      return Stamboom::kKlasseNieuwer;
    case FormatSoort::kOudeMap:
      break;
    default:
      // A container without its whole header cannot be a tree.
      return grootte < static_cast<int64_t>(StamboomHeader::kSize) ? Stamboom::kKlasseOnleesbaar
                                                                   : Stamboom::kKlasseContainer;
  }
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (f.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) {
    return Stamboom::kKlasseOnleesbaar;
  }
  const auto header = record_codec::Decode<StamboomHeader>(kop, "Stamboom");
  const HrdVersion opgeslagen(header.programVersion);
  if (opgeslagen.IsNewerThan(HrdVersion::Programma())) return Stamboom::kKlasseNieuwer;
  if (opgeslagen.IsNotNewerThan(HrdVersion(3, 3, 2, 0))) return Stamboom::kKlasseConversie;
  return Stamboom::kKlasseUpgrade;
}

}  // namespace

int Stamboom::ClassifyFile(const std::string& path) {
  const platform::FileErrorWatch fouten;
  const int klasse = KlasseVan(path);
  if (klasse == kKlasseOnleesbaar) {
    onleesbaar = OnleesbaarBestand{path, fouten.First()};
    // A path with nothing there: the watch leaves a missing file unnamed.
    if (!onleesbaar->fout && !platform::FileExists(path)) {
      onleesbaar->fout =
          platform::FileError{platform::FaultOp::Open, false, false, path, {}, ENOENT};
    }
  } else {
    onleesbaar.reset();
  }
  return klasse;
}

bool Stamboom::RecoverWorkFolder(const std::string& werkmap) {
  // The open has done this before it judged the folder's base.
  MeldAfgebrokenImport(NeemAfgebrokenImportOp(werkmap, ContainerPad()), ContainerPad());
  if (store::IsOnvast(werkmap)) {
    // Unpacked, but perhaps never on the disk: the container is the base
    // again, with the journal (every change since the open) on top of it.
    // Without records, or with those of the container before a save that
    // put this one in place, the folder holds nothing the container lacks.
    if (!IndexJournaal::LeesBasis(journaal_.Pad()).records || JournaalInContainer()) {
      WriteLog("Tijdelijke map van een vorige sessie was niet vastgelegd: opnieuw uitgepakt");
      RuimWerkmap(werkmap);
      return true;
    }
    const platform::FileErrorWatch fouten;
    if (UnpackStamboom(*this, ContainerPad(), naam_, werkmap) && store::LegMapVast(werkmap)) {
      WriteLog("Tijdelijke map van een vorige sessie opnieuw uitgepakt voor het journaal");
      return false;
    }
    // The journal holds that run's edits: the folder stays for an open
    // with room for the unpack.
    WriteLog("Tijdelijke map van een vorige sessie bewaard: opnieuw uitpakken mislukt");
    MeldNietTeruggezet(werkmap, fouten.First());
    werkmapNietTeruggezet = true;
    return false;
  }
  if (store::IsOnvast(werkmap) || AantalWerkbestanden(werkmap) < 43) {
    std::string map = folder_;
    if (!map.empty() && map.back() == '/') map.pop_back();
    ShowInformatie(
        TranslateTekst("Helmrod is de vorige keer niet goed afgesloten. De gegevens die u de "
                       "laatste keer in stamboom ") +
        Tekst(map) +
        TranslateTekst(" hebt aangebracht zijn mogelijk niet allemaal goed opgeslagen. Helmrod "
                       "gaat nu verder met de laatst bewaarde stamboom. Het kan zijn dat u uw "
                       "laatste wijzigingen opnieuw in deze stamboom moet aanbrengen."));
  } else if (WerkmapGewijzigd(werkmap) || WerkmapInGebruik(werkmap)) {
    LeesHeader(ContainerPad(), header_);
    return false;
  }
  RuimWerkmap(werkmap);
  return true;
}

bool Stamboom::WerkmapOpAndereBasis() const {
  // The journal's base is the newest; emptied, the folder's own record.
  const IndexJournaal::Basis basis = IndexJournaal::LeesBasis(journaal_.Pad());
  // A folder without edits goes whatever it stood on.
  if (!basis.bekend && !WerkmapGewijzigd(werkmap_)) return false;
  const std::vector<std::vector<uint8_t>> stempels =
      basis.bekend ? std::vector<std::vector<uint8_t>>{basis.stempel}
                   : IndexJournaal::LeesBasisBestand(werkmap_);
  if (stempels.empty()) return false;
  for (const auto& stempel : stempels) {
    if (IsContainerVan(stempel, ContainerPad())) return false;
  }
  return !JournaalInContainer();
}

bool Stamboom::ZetVreemdeWerkmapOpzij() {
  // Said as soon as the folder has its new name: a kill at the flush after
  // the move would leave it aside unannounced.
  const auto meld = [](const std::string& opzij) {
    ShowInformatie(
        TranslateTekst("De tijdelijke map van een vorige sessie hoort niet bij het "
                       "stamboombestand zoals het er nu staat: het bestand is intussen vervangen, "
                       "bijvoorbeeld door een teruggezette veiligheidskopie. Helmrod opent de "
                       "stamboom uit het bestand; de wijzigingen uit die map zijn niet "
                       "overgenomen en blijven bewaard in ") +
        Tekst(opzij));
  };
  if (BewaarWerkmap(werkmap_, {}, meld).empty()) {
    ShowFout(TranslateTekst("De stamboom kan niet worden geopend: de tijdelijke map van een "
                            "vorige sessie hoort bij een ander stamboombestand en kan niet opzij "
                            "worden gezet: ") +
             Tekst(werkmap_));
    return false;
  }
  return true;
}

bool Stamboom::NeemOudeWerkmapOver(const std::string& path) {
  if (platform::DirectoryExists(werkmap_)) return true;
  const std::string oud = OudeWerkmapVan(path);
  if (oud.empty()) return true;
  if (WerkmapSlot::IsVastElders(oud)) {
    InGebruikMelding(path);
    return false;
  }
  if (!NeemWerkmapOver(oud, {naam_}, werkmap_, naam_)) {
    ShowFout(TranslateTekst("De stamboom kan niet worden geopend: de tijdelijke map van een "
                            "vorige sessie kan niet worden hernoemd: ") +
             Tekst(oud));
    return false;
  }
  return true;
}

void Stamboom::ContainerBewaard() {
  if (bestandsKlasse_ != kKlasseContainer || !werkmapSlot_) return;
  ContainerHernoemd(ContainerPad());
  const std::vector<uint8_t> voor = journaal_.BasisStempel();
  if (!journaal_.SetBasis(ContainerStempel(ContainerPad()))) {
    // The container holds every edit; only the journal could not be emptied.
    WriteLog("Journaal niet vastgelegd na het bewaren: " + platform::PathToProgramText(werkmap_));
  }
  // Edits this tree took up from another file are in it now.
  OvernameBewaard(ContainerPad(), voor, journaal_.BasisStempel());
  OnthoudBasisBestand();
  GeefBasisVastlegger(werkmap_, werkmapSlot_, journaal_);
  if (!werkmapSlot_->NeemBestand(ContainerPad())) {
    WriteLog("Stamboombestand na het bewaren niet vergrendeld: " + LogTekst(ContainerPad()));
  }
}

bool Stamboom::LegWerkmapBasisVast() {
  const std::vector<uint8_t> stempel = ContainerStempel(ContainerPad());
  // A record that names it already needs no write, which a full disk
  // would refuse.
  if (!stempel.empty() &&
      IndexJournaal::LeesBasisBestand(werkmap_) == std::vector<std::vector<uint8_t>>{stempel}) {
    return true;
  }
  if (stempel.empty() || !IndexJournaal::SchrijfBasisBestand(werkmap_, {stempel})) {
    WriteLog("Basis van de tijdelijke map niet vastgelegd: " + LogTekst(werkmap_));
    return false;
  }
  return true;
}

void Stamboom::KondigContainerAan(const std::string& tmp) {
  // Only a folder that records its base reads the new container for it.
  if (bestandsKlasse_ == kKlasseContainer && journaal_.BasisInMap()) {
    journaal_.KondigBasisAan(ContainerStempel(tmp));
  }
}

bool Stamboom::HoudtWerkmap() const { return werkmapSlot_ && werkmapSlot_->Vast(); }

bool Stamboom::Open(const std::string& gevraagd) {
  const OpenRonde ronde;
  // A tree reached through a symbolic link is the tree it points to, with
  // that tree's work folder and hold; a folder a crash left beside the link
  // (before the link replaced the file) is found as one whose file is gone.
  geopendAls_ = gevraagd;
  std::string path = gevraagd;
  std::error_code ec;
  if (fs::is_symlink(gevraagd, ec)) {
    const fs::path doel = fs::canonical(gevraagd, ec);
    if (!ec) path = doel.string();
  }
  const fs::path p(path);
  const std::string map = p.parent_path().string();
  SetPaden(map.empty() ? "" : map + "/", p.stem().string(), p.extension().string());
  if (!werkmapSlot_) werkmapSlot_ = std::make_shared<WerkmapSlot>();
  const int klasse = ClassifyFile(path);
  SetBestandsKlasse(klasse);
  if (const auto weigering = WeigeringVoorKlasse(path, klasse)) {
    if (weigering->informatie) {
      ShowInformatie(weigering->melding);
    } else {
      ShowFout(weigering->melding);
    }
    return false;
  }
  // What killed saves, backups and restores left beside the tree, and
  // beside a link that took the tree file's place.
  store::RuimTijdelijkeBestandenOp(folder_);
  if (path != gevraagd) RuimNaastKoppelingOp(gevraagd, klasse == kKlasseContainer);
  // The stamp of the tree file, which the journal needs once the tree is
  // open, is read beside the unpack; it is kept for that file.
  std::thread stempel;
  if (klasse == kKlasseContainer) {
    stempel = std::thread([p = ContainerPad()] { ContainerStempel(p); });
  }
  const bool open = klasse == kKlasseContainer ? OpenContainer(path) : OpenOudeMap(klasse);
  if (stempel.joinable()) stempel.join();
  // A refused open holds nothing.
  if (!open && !HoudtWerkmap()) werkmapSlot_->Geef();
  // Made now, the journal costs the first edit no more than the next.
  if (open) {
    if (klasse == kKlasseContainer) {
      // Just opened: no edit waits that would have to reach the files first.
      static_cast<void>(journaal_.SetBasis(ContainerStempel(ContainerPad())));
      OnthoudBasisBestand();
      GeefBasisVastlegger(werkmap_, werkmapSlot_, journaal_);
    }
    // When it cannot be made now, the first edit's record tries again.
    static_cast<void>(journaal_.Maak());
    // From here a single write to a table is lasting with its edit's flush.
    KoppelJournaal(&journaal_);
  }
  return open;
}

bool Stamboom::OpenContainer(const std::string& path) {
  // Held by whatever name reaches it: another name has another work folder.
  if (!werkmapSlot_->NeemBestand(path)) {
    if (WerkmapSlot::IsBestandVastElders(path)) {
      InGebruikMelding(path);
    } else {
      ShowFout(TranslateTekst("De stamboom kan niet worden geopend: ") + Tekst(path));
    }
    return false;
  }
  SetWerkmap(WerkmapVan(folder_, naam_, extensie_));
  if (!NeemOudeWerkmapOver(path)) return false;
  // A name that differs only in blanks at its end shares the folder.
  if (std::string fout; !MaakGedeeldeWerkmapVrij(path, fout, true)) {
    ShowFout(fout);
    return false;
  }
  // What a copy or an import into this folder left when it was cut off;
  // the recovery of a work folder clears it on its own way.
  if (!platform::DirectoryExists(werkmap_)) {
    RuimBouwplaatsenOp(folder_, path);
    // A copy left without its folder would be put into the next one.
    if (const std::string opzij = ZetLosseKopieOpzij(werkmap_); !opzij.empty()) {
      ShowInformatie(TranslateTekst("De niet opgeslagen wijzigingen van de vorige sessie zijn "
                                    "bewaard in de map ") +
                     "\"" + Tekst(opzij) + "\".");
    }
  }
  // Edits set aside while another file lay at this name, now that the file
  // they were made on is back.
  BiedOpzijGezetteWerkmapAan(path, werkmap_, naam_);
  // Edits this tree left under a name or in a folder it has no longer.
  if (NeemVerweesdeWerkmapOver(*this, path, werkmap_) == VerweesdeOvername::Mislukt) {
    werkmapSlot_->Geef();
    return false;
  }
  if (platform::DirectoryExists(werkmap_)) {
    // A folder that another running program works in is its, not ours.
    if (!werkmapSlot_->Neem(werkmap_)) {
      InGebruikMelding(path);
      return false;
    }
    // Edits of a later build are neither replayed in part nor built over:
    // the folder waits for that build as it is.
    if (WeigerJournaalVanLatereVersie(werkmap_, journaal_.Pad())) {
      werkmapSlot_->Geef();
      return false;
    }
    // A folder whose unpacked files may not have reached the disk is
    // unpacked again under its journal: edits made on another container
    // never go onto this one.
    werkmapNietTeruggezet = false;
    // A copy that an import cut off left is put back first: what the
    // folder then holds is judged like any folder.
    const importkopie::Afloop import = NeemAfgebrokenImportOp(werkmap_, path);
    if (WerkmapOpAndereBasis()) {
      // Only a file read whole is another base: a file cut short (a copy
      // still on its way) leaves the folder where it is.
      if (!LeesbaarHeel(path, naam_, werkmap_)) {
        werkmapSlot_->Geef();
        return false;
      }
      // On the disk or not, its edits never go onto the file that lies
      // there now.
      if (!ZetVreemdeWerkmapOpzij()) return false;
    } else {
      MeldAfgebrokenImport(import, path);
      if (!RecoverWorkFolder(werkmap_)) {
        if (werkmapNietTeruggezet) {
          werkmapSlot_->Geef();
          return false;
        }
        WriteLog("Tijdelijke map van een vorige sessie wordt gebruikt: " + LogTekst(werkmap_));
        // The replay empties the journal: from then on only the marks tell
        // the next open that the folder holds edits, and only the folder's
        // record what file they stand on. Without that record the journal
        // stays, and so does the folder.
        const platform::FileErrorWatch fouten;
        if (bestandsKlasse_ == kKlasseContainer && !LegWerkmapBasisVast()) {
          MeldNietTeruggezet(werkmap_, fouten.First());
          werkmapSlot_->Geef();
          return false;
        }
        MarkeerWerkmapGewijzigd(werkmap_);
        NeemBewaardeKop(werkmap_, header_);
        werkmapHergebruikt_ = true;
        const bool geladen = Load();
        werkmapHergebruikt_ = false;
        if (geladen) {
          SetModified(true);
          // A later run finds the folder again whatever happens before the
          // next save.
          MarkeerWerkmapGewijzigd(werkmap_);
          // New edits build on what the killed run left, replayed or written
          // but never flushed: it goes to the disk before them.
          if (!store::LegMapVast(werkmap_)) {
            WriteLog("Tijdelijke map niet naar schijf geschreven: " + LogTekst(werkmap_));
          }
        }
        return geladen;
      }
    }
    werkmapSlot_->GeefMap();
  }
  if (const auto mb =
          SchijfruimteTekort(GetFileSize64(path), GetDiskFree(folder_.empty() ? "." : folder_))) {
    SchijfMelding(Tekst(path) + TranslateTekst(" te openen."), *mb);
    return false;
  }
  std::error_code ec;
  fs::create_directories(werkmap_, ec);
  if (!platform::DirectoryExists(werkmap_)) {
    // The folder the system refused, and why, in place of a guess.
    ShowFout(ec ? TranslateTekst("De stamboom kan niet worden geopend.") + kCrLf + kCrLf +
                      TranslateTekst("Kan de tijdelijke map niet maken: ") + Tekst(werkmap_) +
                      " (" + MapFoutReden(ec.value()) + ")"
                : TranslateTekst("De stamboom kan niet worden geopend. Controleer of de schijf "
                                 "vol is, of dat er niet op de schijf geschreven mag worden."));
    return false;
  }
  SetFileAttributesLogged(werkmap_, platform::kAttrHidden);
  if (!werkmapSlot_->Neem(werkmap_)) {
    InGebruikMelding(path);
    return false;
  }
  // Until its files are on the disk the folder is not to be recovered.
  const bool gemarkeerd = store::MarkeerOnvast(werkmap_);
  // The persons are read beside the unpack, from the bytes that it gives
  // the person file.
  std::shared_ptr<PersoonSlotLezing> voor;
  const RecordBestandInfo& personen = kRecordBestanden[kPersoon];
  const NaastUitpakken naast{fs::path(TabelPad(personen.suffix)).filename().string(),
                             [&voor, alias = TranslateTekst(personen.alias)](
                                 platform::RawFile& bron, uint64_t offset, uint64_t lengte) {
                               voor = LeesPersonenUit(bron, offset, lengte, alias);
                             }};
  uitpakNaast = &naast;
  std::optional<platform::FileError> uitpakFout;
  bool uitgepakt = false;
  {
    const platform::FileErrorWatch fouten;
    uitgepakt = UnpackStamboom(*this, path, naam_, werkmap_);
    uitpakFout = fouten.First();
  }
  uitpakNaast = nullptr;
  // A fresh unpack: edits taken up into this file that no save wrote went
  // with the folder that held them.
  if (uitgepakt) VergeetOnbewaardeOvernames(path);
  if (!uitgepakt) {
    // The system's reason, when a file step gave one, says which it is.
    ShowFout(
        uitpakFout
            ? TranslateTekst("De stamboom kan niet worden geopend.") + kCrLf + kCrLf +
                  BestandFoutTekst(*uitpakFout)
            : TranslateTekst("De stamboom kan niet worden geopend. Dit kan \xE9\xE9n van de "
                             "volgende oorzaken hebben:") +
                  kCrLf + kCrLf + TranslateTekst("1. Het stamboombestand is beschadigd, of") +
                  kCrLf +
                  TranslateTekst("2. Er is te weinig vrije ruimte op de schijf beschikbaar, of") +
                  kCrLf + TranslateTekst("3. Er mag niet naar de schijf geschreven worden.") +
                  kCrLf +
                  TranslateTekst(
                      "4. De padnaam van \xE9\xE9n of meer uitgepakte bestanden is te lang."));
    SetFolderAttributes(werkmap_, platform::kAttrNormal);
    werkmapSlot_->VerwijderEnGeef();
    DeleteFilesInFolder(werkmap_, {}, false);
    return false;
  }
  // Off the path of the open and of the first edit: only what the journal
  // cannot bring back waits for it.
  if (gemarkeerd) {
    store::LegMapVastOpAchtergrond(werkmap_);
  } else if (!store::LegMapVast(werkmap_)) {
    WriteLog("Tijdelijke map niet naar schijf geschreven: " + LogTekst(werkmap_));
  }
  voorgelezen_ = std::move(voor);
  return Load();
}

bool Stamboom::OpenOudeMap(int klasse) {
  const std::string opgeslagen = folder_ + naam_ + extensie_;
  SetWerkmap(folder_ + "Genealogie");
  if (!platform::DirectoryExists(werkmap_)) {
    ShowFout(TranslateTekst("De stamboom kan niet worden geopend: de map met de bestanden van de "
                            "stamboom ontbreekt: ") +
             Tekst(werkmap_));
    return false;
  }
  if (!werkmapSlot_->Neem(werkmap_)) {
    InGebruikMelding(opgeslagen);
    return false;
  }
  if (const auto mb = SchijfruimteTekort(GetFolderSize(werkmap_), GetDiskFree(werkmap_))) {
    SchijfMelding(
        Tekst(klasse == kKlasseConversie ? folder_ + naam_ + ".hrd" : opgeslagen) +
            TranslateTekst(klasse == kKlasseConversie ? " te converteren naar deze nieuwe versie."
                                                      : " te openen."),
        *mb);
    werkmapSlot_->Geef();
    return false;
  }
  const std::string container = ContainerPad();
  if (klasse == kKlasseConversie) {
    ConversieUitkomst uitkomst;
    if (!CurrentUserInterface().Converteer(*this, werkmap_ + "/" + naam_, uitkomst)) {
      ShowFout(TranslateTekst("Deze stamboom moet eerst worden geconverteerd; de conversie is in "
                              "deze versie niet beschikbaar: ") +
               Tekst(opgeslagen));
      werkmapSlot_->Geef();
      return false;
    }
    if (!uitkomst.gelukt) {
      // Nothing was converted: open nothing and pack nothing.
      ShowFout(TranslateTekst("De stamboom kon niet worden geconverteerd: ") + uitkomst.fout);
      werkmapSlot_->Geef();
      return false;
    }
    if (!uitkomst.werkmap.empty()) {
      // The old folder's lock file was made for the conversion only.
      werkmapSlot_->VerwijderEnGeef();
      SetWerkmap(uitkomst.werkmap);
      if (!werkmapSlot_->Neem(werkmap_)) {
        InGebruikMelding(opgeslagen);
        return false;
      }
    }
    if (!Load()) return false;
    CurrentUserInterface().HerstelVenster(*this);
    if (!PackStamboom(*this, werkmap_, naam_, container)) return true;
    // Only now that the container holds the converted tree do the old
    // tables go; exact names only, never through a symbolic link.
    for (const auto& pad : uitkomst.oudeBestanden) {
      std::error_code ec;
      if (fs::is_regular_file(fs::symlink_status(pad, ec))) {
        fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add, ec);
        platform::RemoveFile(pad);
      }
    }
    ConversieKlaar = true;
    return true;
  }
  SetFileAttributesLogged(opgeslagen, platform::kAttrNormal);
  LeesHeader(opgeslagen, header_);
  SetFileAttributesLogged(opgeslagen, platform::kAttrReadOnly);
  {
    const platform::FileErrorWatch fouten;
    if (!AddGroupFiles()) {
      ShowFout(MetBestandFout(
          TranslateTekst("Kan bestand niet schrijven: ") + platform::PathToMessageText(werkmap_),
          fouten.First()));
      return false;
    }
  }
  // As after a conversion: the folder holds the tree, and the next save
  // packs it; the log says why this one did not.
  if (!PackStamboom(*this, werkmap_, naam_, container)) WriteLog(containerMelding);
  return Load();
}

bool ConversieKlaar = false;
