// The settings file: loading, creating, upgrading and writing it.
#include "settings/configuratie.h"

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/registry.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "store/data_file.h"
#include "store/restore_locatie.h"

CONFIGURATIE_REC Configuratie{};

namespace {

std::string Alias() { return TranslateTekst("stamboomconfiguratie"); }

// Said once: a folder that refuses the settings would otherwise be said at
// every person shown. A write that succeeds again ends the silence.
bool g_stilGeweigerd = false;

// What the user reads when the settings the program keeps on its own cannot
// be written: that they last for this run, and why the file refused.
std::string NietBewaard(const Exception& e) {
  return TranslateTekst(
             "De instellingen kunnen niet worden bewaard; ze gelden tot het programma sluit. Dit "
             "wordt niet opnieuw gemeld.") +
         "\r\n\r\n" + e.Message();
}

std::string HuidigeMap() {
  std::error_code ec;
  const auto pad = std::filesystem::current_path(ec);
  return ec ? std::string() : pad.string();
}

// The check, notes and plug-in windows stored width before height, and the
// preview its left before its top, until their blocks followed the settings
// table. Every byte of the record is documented, so the registry beside the
// file remembers that it was written in the table's order: the first write
// of the record sets the mark, and a record read while the mark is missing
// is turned once in memory (its file stays as it was until the next write).
// A record that needed an upgrade comes from a version that wrote the
// table's order.
constexpr const char* kVensterBlokkenMerk = "VensterblokkenVolgensTabel";

void VensterBlokkenVolgensTabel(VOORKEUR_REC& v) {
  Register* reg = HuidigRegister();
  // Without a registry nothing could remember the turn: left as read.
  if (reg == nullptr || reg->ReadDword(kHelmrodKey, kVensterBlokkenMerk).value_or(0) == 1) return;
  for (int32_t* blok : {v.ControleVenster, v.NotitieVenster, v.PluginVenster})
    std::swap(blok[2], blok[3]);
  std::swap(v.PreviewVenster[0], v.PreviewVenster[1]);
}

// The defaults of a new file: zeroed record, preference defaults, counter 1,
// the columns and the window placed one pixel smaller than stored (as the
// window frame takes it).
void MaakNieuw(CONFIGURATIE_REC& rec, const ConfiguratieOmgeving& omgeving,
               ConfiguratieVenster& venster) {
  rec = CONFIGURATIE_REC{};
  ZetStandaardWaarden(rec.Voorkeur, omgeving);
  rec.StamboomTeller = 1;
  venster.SetStandaardKolommen(rec);
  const int32_t* p = rec.Voorkeur.VensterPositie;
  venster.PlaatsVenster(p[0], p[1], p[2] - 1, p[3] - 1);
}

// Reads the live record of the file into rec (zeroed first); false when the
// slot is not live. Only the record's own bytes are read, however long the
// file is.
bool LeesRecord(const std::string& path, uint64_t grootte, CONFIGURATIE_REC& rec) {
  const uint64_t in_bestand = grootte - kConfigHeaderGrootte;
  const auto record_grootte =
      static_cast<uint32_t>(in_bestand < kConfiguratieGrootte ? in_bestand : kConfiguratieGrootte);
  std::vector<uint8_t> bytes(record_grootte);
  DataFile bestand(true);
  bestand.Open(path, record_grootte, Alias());
  const bool live = bestand.Read(bytes, 0, false);
  bestand.Close();
  if (!live) return false;
  rec = CONFIGURATIE_REC{};
  DecodeConfiguratie(bytes, rec);
  return true;
}

}  // namespace

ConfiguratieOmgeving StandaardOmgeving() {
  ConfiguratieOmgeving o;
  o.documenten_map = platform::DocumentsFolder();
  o.programma_titel = platform::ProgramTextToPath(GetProgrammaTitel());
  o.programma_map = platform::ProgramDataFolder() + "/";
  o.huidige_map = HuidigeMap();
  o.temp_map = platform::TempFolder();
  return o;
}

std::string ConfiguratieBestandsnaam() {
  return platform::ProgramConfigFolder() + "/" + platform::kProgramFolderName + ".cfg";
}

void SchrijfConfiguratie(const CONFIGURATIE_REC& rec, const std::string& path) {
  const std::string alias = Alias();
  const std::string nieuw = path + ".nieuw~";
  // The message names the file that failed and the system's reason.
  platform::FileErrorWatch watch;
  const auto fout = [&] {
    return Exception(MetBestandFout(
        "Kan " + alias + " niet opslaan in " + platform::PathToMessageText(path), watch.First()));
  };
  uint8_t bytes[kConfiguratieGrootte];
  EncodeConfiguratie(rec, bytes);

  // Made here first, the config folder is its owner's alone all the same.
  const std::filesystem::path map = std::filesystem::path(path).parent_path();
  if (!map.empty()) platform::MaakPriveMap(map.string());
  if (platform::FileExists(nieuw)) platform::RemoveFile(nieuw);  // left by a crash
  try {
    DataFile bestand(true);
    if (!bestand.Create(nieuw)) throw fout();
    bestand.Open(nieuw, kConfiguratieGrootte, alias);
    if (!bestand.Append(bytes, true)) throw fout();
    bestand.Close();
    platform::RawFile f;
    if (!f.Open(nieuw, platform::FileMode::Read) || !f.Flush()) throw fout();
    f.Close();
    if (!platform::RenameReplace(nieuw, path)) throw fout();
  } catch (const Exception&) {
    Exception e = fout();
    platform::RemoveFile(nieuw);
    throw e;
  }
  // The new settings last only with their name.
  if (!platform::FlushFolderOf(path)) throw fout();
  g_stilGeweigerd = false;
  Register* reg = HuidigRegister();
  // A registry that refuses the mark leaves the next start to turn the
  // blocks once more; the log keeps why.
  if (reg != nullptr && reg->ReadDword(kHelmrodKey, kVensterBlokkenMerk).value_or(0) != 1 &&
      !reg->WriteDword(kHelmrodKey, kVensterBlokkenMerk, 1))
    WriteLog(alias + ": " + platform::MessageTextToProgramText(reg->Fout()));
}

ConfiguratieGeladen LoadConfiguratie(CONFIGURATIE_REC& rec, const std::string& path,
                                     const ConfiguratieOmgeving& omgeving,
                                     ConfiguratieVenster& venster) {
  ConfiguratieGeladen uitkomst;
  const std::string alias = Alias();
  const std::string naam = platform::PathToProgramText(path);
  g_stilGeweigerd = false;  // a new run says it anew

  bool gelezen = false;
  bool onleesbaar = false;  // such a file is left alone, it may still be good
  if (platform::FileExists(path)) {
    int64_t grootte = -1;
    {
      platform::RawFile f;
      if (f.Open(path, platform::FileMode::Read)) grootte = f.Size();
    }
    if (grootte < 0) {
      onleesbaar = true;
      WriteLog(alias + ": " + naam + " kan niet gelezen worden; standaardinstellingen gebruikt");
    } else if (grootte < static_cast<int64_t>(kConfigHeaderGrootte)) {
      WriteLog(alias + ": " + naam + " is te kort (" + std::to_string(grootte) +
               " bytes); standaardinstellingen gebruikt");
    } else {
      try {
        gelezen = LeesRecord(path, static_cast<uint64_t>(grootte), rec);
        if (!gelezen)
          WriteLog(alias + ": het record in " + naam +
                   " is als verwijderd gemarkeerd; standaardinstellingen gebruikt");
      } catch (const Exception& e) {
        onleesbaar = true;
        WriteLog(alias + ": " + e.Message() + "; standaardinstellingen gebruikt");
      }
      if (gelezen) uitkomst.stappen = UpgradeStappenVoorGrootte(static_cast<uint64_t>(grootte));
    }
  }

  std::exception_ptr schrijffout;
  if (!gelezen) {
    MaakNieuw(rec, omgeving, venster);
    uitkomst.nieuw = true;
  } else {
    if (uitkomst.stappen == 0) VensterBlokkenVolgensTabel(rec.Voorkeur);
    PasUpgradeToe(rec, uitkomst.stappen, venster);
  }
  rec.Voorkeur.Samenhang[0] = '\0';
  if ((uitkomst.nieuw && !onleesbaar) || uitkomst.stappen != 0) {
    try {
      SchrijfConfiguratie(rec, path);
      uitkomst.herschreven = true;
    } catch (const Exception& e) {
      // The record stays usable; the caller hears of the failed write after
      // it is complete, and the program's own writes after it say no more.
      g_stilGeweigerd = true;
      schrijffout = std::make_exception_ptr(Exception(NietBewaard(e)));
    }
  }
  VulConfiguratieAan(rec, omgeving);
  if (schrijffout) std::rethrow_exception(schrijffout);
  return uitkomst;
}

bool LeesConfiguratie(CONFIGURATIE_REC& rec, const std::string& path,
                      const ConfiguratieOmgeving& omgeving, ConfiguratieVenster& venster) {
  int64_t grootte = -1;
  {
    platform::RawFile f;
    if (platform::FileExists(path) && f.Open(path, platform::FileMode::Read)) grootte = f.Size();
  }
  if (grootte < static_cast<int64_t>(kConfigHeaderGrootte)) return false;
  CONFIGURATIE_REC gelezen;
  try {
    if (!LeesRecord(path, static_cast<uint64_t>(grootte), gelezen)) return false;
  } catch (const Exception&) {
    return false;
  }
  PasUpgradeToe(gelezen, UpgradeStappenVoorGrootte(static_cast<uint64_t>(grootte)), venster);
  gelezen.Voorkeur.Samenhang[0] = '\0';
  VulConfiguratieAan(gelezen, omgeving);
  rec = gelezen;
  return true;
}

ConfiguratieGeladen LoadConfiguratie(ConfiguratieVenster& venster) {
  return LoadConfiguratie(Configuratie, ConfiguratieBestandsnaam(), StandaardOmgeving(), venster);
}

void ResetConfigFile() { SchrijfConfiguratie(Configuratie, ConfiguratieBestandsnaam()); }

void MeldConfiguratieNietBewaard(const Exception& e, void* owner) {
  WriteLog(e.Message());
  if (g_stilGeweigerd) return;
  g_stilGeweigerd = true;
  ShowFout(NietBewaard(e), owner);
}

bool BewaarConfiguratie(const CONFIGURATIE_REC& rec, void* owner) {
  try {
    SchrijfConfiguratie(rec, ConfiguratieBestandsnaam());
  } catch (const Exception& e) {
    MeldConfiguratieNietBewaard(e, owner);
    return false;
  }
  return true;
}

void BewaarLayout(CONFIGURATIE_REC& rec, const HoofdvensterLayout& l) {
  VOORKEUR_REC& v = rec.Voorkeur;
  for (int i = 0; i < 4; ++i) v.VensterPositie[i] = l.venster[i];
  v.HoofdTabPositie = l.hoofd_tab_positie;
  v.BreedteChronologie = l.breedte_chronologie;
  v.BreedteLinks = l.breedte_links;
  for (int i = 0; i < 2; ++i) {
    v.PositieTBBestand[i] = l.tb_bestand[i];
    v.PositieTBGoto[i] = l.tb_goto[i];
    v.PositieTBFamilie[i] = l.tb_familie[i];
    v.PositieTBOverzicht[i] = l.tb_overzicht[i];
    v.PositieTBZoek[i] = l.tb_zoek[i];
    v.KolombreedteVerwantschap[i] = l.kolom_verwantschap[i];
    v.KolombreedtesFeiten[i] = l.kolommen_feiten[i];
  }
  v.ZichtbareWerkbalken = l.zichtbare_werkbalken;
  v.SetTBZoekZichtbaar(l.tb_zoek_zichtbaar);
  v.SetVensterlijstOpen(l.vensterlijst_open);
  v.KolombreedteVerwanten = l.kolom_verwanten;
  v.KolombreedteChronologie = l.kolom_chronologie;
  v.KolombreedteFeiten2 = l.kolommen_feiten[2];
}

void SaveLayout(const HoofdvensterLayout& layout) {
  // Written from a copy, so that a failed write leaves the live record as
  // it was.
  CONFIGURATIE_REC nieuw = Configuratie;
  BewaarLayout(nieuw, layout);
  nieuw.Voorkeur.Reserve6109 = 0;
  SchrijfConfiguratie(nieuw, ConfiguratieBestandsnaam());
  Configuratie = nieuw;
}
