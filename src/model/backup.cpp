#include "model/backup.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "app/datum_tekst.h"
#include "app/exception.h"
#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/tekst_case.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/materiaal_pad.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/zip_write.h"
#include "records/archive.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/restore_locatie.h"
#include "store/tijdelijk_bestand.h"

namespace {

constexpr char kMislukt[] = "Het maken van een veiligheidskopie is mislukt.";
constexpr char kCommentaar[] = "Helmrod";

// One entry's reader for libzip: reads the file through platform (so tests
// can make a read fail), reports progress and ends the archive when the user
// stopped. Only the bytes present when the backup began are read, so a log
// that grows meanwhile still gives a consistent entry.
struct Bron {
  Veiligheidskopie* kopie = nullptr;
  std::string pad;
  int64_t grootte = 0;
  time_t mtime = 0;
  platform::RawFile file;
  int64_t gelezen = 0;
  zip_error_t fout{};
};

zip_int64_t BronCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* bron = static_cast<Bron*>(state);
  try {
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        if (!bron->file.Open(bron->pad, platform::FileMode::Read)) {
          zip_error_set(&bron->fout, ZIP_ER_OPEN, 0);
          return -1;
        }
        bron->gelezen = 0;
        bron->kopie->BestandGelezen(0, bron->grootte);
        return 0;
      case ZIP_SOURCE_READ: {
        if (bron->kopie->Afbreken()) {
          zip_error_set(&bron->fout, ZIP_ER_CANCELLED, 0);
          return -1;
        }
        const uint64_t over = static_cast<uint64_t>(bron->grootte - bron->gelezen);
        const size_t n = static_cast<size_t>(std::min<uint64_t>(len, over));
        if (n == 0) return 0;
        const int64_t got = bron->file.ReadAt(static_cast<uint64_t>(bron->gelezen), data, n);
        if (got <= 0) {
          // A file that shrank meanwhile is as damaged as one that cannot be read.
          zip_error_set(&bron->fout, ZIP_ER_READ, 0);
          return -1;
        }
        bron->gelezen += got;
        bron->kopie->BestandGelezen(bron->gelezen, bron->grootte);
        return got;
      }
      case ZIP_SOURCE_CLOSE:
        bron->file.Close();
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(bron->grootte);
        st->mtime = bron->mtime;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&bron->fout, data, len);
      case ZIP_SOURCE_FREE:
        zip_error_fini(&bron->fout);
        delete bron;
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:
        zip_error_set(&bron->fout, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  } catch (...) {
    // Nothing may cross the C library; a failing progress window ends the
    // archive as a failed read.
    zip_error_set(&bron->fout, ZIP_ER_READ, 0);
    return -1;
  }
}

time_t Wijzigingstijd(const std::string& pad) {
  struct stat st {};
  return ::stat(pad.c_str(), &st) == 0 ? st.st_mtime : 0;
}

bool IsGewoonBestand(const std::string& pad) {
  std::error_code ec;
  return std::filesystem::is_regular_file(pad, ec);
}

// The archive and libzip's handle of it; discarded unless closed.
struct ZipDeleter {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};

}  // namespace

BackupInstellingen BackupInstellingenUitConfiguratie() {
  BackupInstellingen uit;
  uit.metMateriaal = Configuratie.Voorkeur.VeiligheidskopieMetMateriaal();
  uit.compressie = std::clamp<int>(Configuratie.Voorkeur.VeiligheidskopieCompressie, 1, 9);
  return uit;
}

Veiligheidskopie::Veiligheidskopie(Stamboom& boom, std::string archief, BackupVoortgang& voortgang)
    : boom_(boom), archief_(std::move(archief)), voortgang_(voortgang) {}

std::string Veiligheidskopie::EntryNaam(const std::string& pad) {
  std::filesystem::path p(pad);
  if (!p.is_absolute()) p = std::filesystem::absolute(p);
  p = p.lexically_normal();
  std::string naam = p.relative_path().generic_string();
  for (const auto& deel : std::filesystem::path(naam)) {
    if (deel == ".." || deel == ".") return {};
  }
  if (naam.empty() || naam.back() == '/') return {};
  return naam;
}

bool Veiligheidskopie::Afbreken() {
  if (stopBevestigd_) return true;
  if (!voortgang_.Gestopt()) return false;
  running_ = false;
  if (!ShowVraag("Het maken van een veiligheidskopie afbreken?")) {
    running_ = true;
    voortgang_.Doorgaan();
    return false;
  }
  stopBevestigd_ = true;
  return true;
}

void Veiligheidskopie::BestandGelezen(int64_t gelezen, int64_t grootte) {
  voortgang_.SetPos(grootte > 0 ? static_cast<int>(gelezen * 100 / grootte) : 100);
  const int64_t klaar = std::min(klaarBytes_ + gelezen, totaalBytes_);
  voortgang_.SetTotaal(totaalBytes_ > 0 ? static_cast<int>(klaar * 100 / totaalBytes_) : 100);
  if (gelezen == grootte) klaarBytes_ += grootte;
}

std::vector<Veiligheidskopie::Item> Veiligheidskopie::MateriaalItems() {
  std::vector<Item> items;
  const std::string map = StamboomHeader::Pad(boom_.Header().materialFolder);
  if (map.empty()) return items;
  TxtFile* pool = boom_.Pool(PoolSlot(kPoolMateriaal));
  if (!pool) return items;

  DataFile& tabel = boom_.Records(Stamboom::kMateriaal);
  const int64_t vrij = GetDiskFree(archief_);
  int64_t totaal = 0;
  std::vector<Item> buiten;
  std::set<std::string> gezien;
  std::vector<uint8_t> record(ARCHIVE::kSize);
  const uint32_t aantal = tabel.Count();
  for (uint32_t k = 0; k < aantal; ++k) {
    if (Afbreken()) return {};
    if (!tabel.Read(record, k)) continue;
    const auto rec = record_codec::Decode<ARCHIVE>(record, tabel.alias());
    const auto tekst = pool->GetText(rec.path);
    if (!tekst) continue;
    const MateriaalBestand bestand = MateriaalPad(map, *tekst);
    if (bestand.pad.empty()) continue;
    const int64_t grootte = GetFileSize64(bestand.pad);
    totaal += grootte;
    // free < 1.1 * total, in whole numbers.
    if (vrij >= 0 && vrij * 10 < totaal * 11) {
      ShowInformatie(
          "Er is te weinig ruimte om het materiaal in de veiligheidskopie op te nemen (na " +
          std::to_string(k + 1) + " bestanden nodig: " + std::to_string(totaal) +
          " bytes, vrij: " + std::to_string(vrij) +
          " bytes). De veiligheidskopie wordt gemaakt zonder de inhoud van de map met materiaal");
      return {};
    }
    if (!IsGewoonBestand(bestand.pad) || !gezien.insert(bestand.pad).second) continue;
    Item item{bestand.pad, EntryNaam(bestand.pad), grootte};
    if (item.naam.empty()) continue;
    if (DebugModus) WriteLog("Materiaal in VK: " + platform::PathToProgramText(bestand.pad));
    (bestand.binnenMap ? items : buiten).push_back(std::move(item));
  }
  if (!buiten.empty()) {
    std::vector<std::string> paden;
    for (const auto& item : buiten) paden.push_back(item.pad);
    if (MateriaalBuitenMapToestaan(paden)) {
      items.insert(items.end(), buiten.begin(), buiten.end());
    }
  }
  return items;
}

bool Veiligheidskopie::Run(const BackupInstellingen& instellingen) {
  running_ = true;
  stopBevestigd_ = false;
  voortgang_.SetMax(100);
  voortgang_.SetPos(0);
  voortgang_.SetTotaal(0);

  std::vector<Item> items;
  if (instellingen.metMateriaal) items = MateriaalItems();
  const std::string basis = boom_.Folder() + boom_.Naam();
  const std::string container = boom_.ContainerPad();
  const std::string log = basis + ".log";
  items.push_back({container, EntryNaam(container), GetFileSize64(container)});
  if (IsGewoonBestand(log)) items.push_back({log, EntryNaam(log), GetFileSize64(log)});

  std::string fout;
  if (!stopBevestigd_ && !IsGewoonBestand(container)) {
    fout = "container ontbreekt: " + platform::PathToProgramText(container);
  }
  nietVast_ = false;
  const platform::FileErrorWatch fouten;
  const bool gelukt = fout.empty() && !stopBevestigd_ &&
                      Schrijf(items, std::clamp(instellingen.compressie, 1, 9), fout);
  if (gelukt) return true;
  if (stopBevestigd_) {
    WriteLog("Veiligheidskopie afgebroken: " + platform::PathToProgramText(archief_));
  } else if (nietVast_) {
    WriteLog("Veiligheidskopie " + platform::PathToProgramText(archief_) + ": " + fout);
    const std::string map = std::filesystem::path(archief_).parent_path().string();
    ShowFout(TranslateTekst("De veiligheidskopie is geschreven: ") +
             platform::PathToMessageText(archief_) + "\r\n\r\n" + TranslateTekst("De map ") +
             platform::PathToMessageText(map) +
             TranslateTekst(" kon niet naar de schijf worden geschreven") +
             (fouten.First() ? " (" + MapFoutReden(fouten.First()->code) + ")" : std::string()) +
             TranslateTekst(": na een stroomstoring kan de veiligheidskopie daar ontbreken. Oudere "
                            "veiligheidskopie\xEBn blijven daarom staan."));
  } else {
    WriteLog("Veiligheidskopie " + platform::PathToProgramText(archief_) + ": " + fout);
    ShowFout(TranslateTekst(kMislukt) +
             (fouten.First() ? "\r\n\r\n" + BestandFoutTekst(*fouten.First()) : std::string()));
  }
  return false;
}

bool Veiligheidskopie::Schrijf(const std::vector<Item>& items, int compressie, std::string& fout) {
  const std::string tijdelijk = archief_ + "$$$";
  // Held while it is written: another backup onto the same name, or a
  // clean-up, leaves it alone; what killed backups left in the folder goes.
  store::TijdelijkSlot slot;
  if (!slot.Neem(tijdelijk)) {
    fout = "tijdelijk bestand in gebruik: " + platform::PathToProgramText(tijdelijk);
    return false;
  }
  store::RuimTijdelijkeBestandenOp(std::filesystem::path(archief_).parent_path().string());
  std::unique_ptr<zip_t, ZipDeleter> zip(platform::CreateZipArchive(tijdelijk, fout));
  if (!zip) return false;
  zip_set_archive_comment(zip.get(), kCommentaar, sizeof(kCommentaar) - 1);

  totaalBytes_ = 0;
  klaarBytes_ = 0;
  for (const auto& item : items) totaalBytes_ += item.grootte;
  std::set<std::string> namen;
  for (const auto& item : items) {
    if (item.naam.empty() || !namen.insert(item.naam).second) continue;
    auto* bron = new Bron;
    bron->kopie = this;
    bron->pad = item.pad;
    bron->grootte = item.grootte;
    bron->mtime = Wijzigingstijd(item.pad);
    zip_error_init(&bron->fout);
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = zip_source_function_create(&BronCallback, bron, &e);
    if (!source) {
      zip_error_fini(&bron->fout);
      delete bron;
      fout = zip_error_strerror(&e);
      zip_error_fini(&e);
      return false;
    }
    zip_error_fini(&e);
    const zip_int64_t index = zip_file_add(zip.get(), item.naam.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      fout = zip_strerror(zip.get());
      return false;
    }
    zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                             static_cast<zip_uint32_t>(compressie));
  }
  // The close writes the archive into the held file and flushes it, so
  // that it is on the disk before its name replaces the old archive.
  if (zip_close(zip.get()) != 0) {
    fout = zip_strerror(zip.get());
    zip.reset();
    platform::RemoveFile(tijdelijk);
    return false;
  }
  zip.release();
  voortgang_.SetTotaal(100);
  if (!platform::RenameReplace(tijdelijk, archief_)) {
    platform::RemoveFile(tijdelijk);
    fout = "hernoemen mislukt";
    return false;
  }
  if (!platform::FlushFolderOf(archief_)) {
    fout = "map niet naar schijf geschreven";
    nietVast_ = true;
    return false;
  }
  return true;
}

std::string DatumVeiligheidskopiePad(const std::string& map, const std::string& naam, Datum datum,
                                     uint32_t tijdMs) {
  std::string pad = map;
  if (!pad.empty() && pad.back() != '/') pad += '/';
  return pad + naam + "_" + DatumToTekst(datum, 3, false) + TijdMsToTekst(tijdMs, 4) + ".hrx";
}

namespace {

// The file name of a stored entry, after its last slash or backslash.
std::string KopieEntryBestand(const char* ruw) {
  const std::string naam = ruw;
  const size_t streep = naam.find_last_of("/\\");
  return streep == std::string::npos ? naam : naam.substr(streep + 1);
}

}  // namespace

bool IsVeiligheidskopieVan(const std::string& archief, const std::string& naam) {
  int code = 0;
  std::unique_ptr<zip_t, ZipDeleter> zip(zip_open(archief.c_str(), ZIP_RDONLY, &code));
  if (!zip) return false;
  const zip_int64_t aantal = zip_get_num_entries(zip.get(), 0);
  if (aantal <= 0 || aantal > kMaxKopieEntries) return false;
  const std::string gezocht = AsciiHoofdletters(naam);
  for (zip_int64_t i = aantal - 1; i >= 0; --i) {
    const char* ruw = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (ruw == nullptr) continue;
    const std::string bestand = AsciiHoofdletters(KopieEntryBestand(ruw));
    constexpr std::string_view kExt = ".HRDF";
    if (bestand.size() <= kExt.size() ||
        bestand.compare(bestand.size() - kExt.size(), kExt.size(), kExt) != 0) {
      continue;
    }
    const std::string stam = bestand.substr(0, bestand.size() - kExt.size());
    return stam == gezocht || AsciiHoofdletters(platform::ProgramTextToPath(stam)) == gezocht;
  }
  return false;
}

int64_t KopieTijd(std::filesystem::file_time_type tijd) {
  return static_cast<int64_t>(tijd.time_since_epoch().count());
}

bool IsDatumKopie(const std::string& bestand, const std::string& naam) {
  const std::string voor = naam + "_";
  if (bestand.size() < voor.size() + 4 || bestand.compare(0, voor.size(), voor) != 0) return false;
  std::string ext = bestand.substr(bestand.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != ".hrx") return false;
  const std::string cijfers = bestand.substr(voor.size(), bestand.size() - voor.size() - 4);
  if (cijfers.size() != 8 && cijfers.size() != 12) return false;
  return std::all_of(cijfers.begin(), cijfers.end(),
                     [](unsigned char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> KiesOudeKopieen(const std::vector<DatumKopie>& kopieen,
                                         const std::string& naam, int32_t bewaren,
                                         const std::string& nieuw, int64_t nu) {
  std::vector<DatumKopie> oud;
  for (const DatumKopie& k : kopieen) {
    if (k.naam != nieuw && k.tijd <= nu && IsDatumKopie(k.naam, naam)) oud.push_back(k);
  }
  std::sort(oud.begin(), oud.end(), [](const DatumKopie& a, const DatumKopie& b) {
    return a.tijd != b.tijd ? a.tijd < b.tijd : a.naam < b.naam;
  });
  const size_t houden = static_cast<size_t>(std::max<int32_t>(bewaren, 1) - 1);
  std::vector<std::string> weg;
  for (size_t i = 0; i + houden < oud.size(); ++i) weg.push_back(oud[i].naam);
  return weg;
}

int DeleteOudeVeiligheidskopieen(const std::string& map, const std::string& naam, int32_t bewaren) {
  std::vector<DatumKopie> kopieen;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(map, ec), einde; !ec && it != einde;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    kopieen.push_back({it->path().filename().string(), KopieTijd(it->last_write_time(ec))});
  }
  const int64_t nu = KopieTijd(std::filesystem::file_time_type::clock::now());
  int verwijderd = 0;
  for (const std::string& weg : KiesOudeKopieen(kopieen, naam, bewaren, "", nu)) {
    if (DeleteFileLogged((std::filesystem::path(map) / weg).string())) ++verwijderd;
  }
  return verwijderd;
}
