#include "mainwin/stamboom_sluiten.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/datum.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/tijd.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/backup.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"

namespace fs = std::filesystem;

SluitUitkomst SluitStamboom(SluitOmgeving& o) {
  o.StopWerk();
  o.BewaarLayout();
  if (!o.BoomOpen()) return SluitUitkomst::GeenBoom;
  if (!o.IsGewijzigd() && !o.IsBewaard()) {
    o.SluitVensters();
    o.GeefVrij();
    return SluitUitkomst::Gesloten;
  }
  // The save comes before the windows go, so that a failed save leaves the
  // window as it was, with the tree and its changes.
  if (o.IsGewijzigd()) {
    // "Nee" throws the changes away: only that button does, never Escape.
    switch (ShowVraagJaNeeTerug("Wijzigingen opslaan?")) {
      case VraagKeuze::Annuleren:
        o.HervatWerk();
        return SluitUitkomst::Teruggegaan;
      case VraagKeuze::Ja:
        if (!o.Bewaar()) {
          if (o.BewarenGeannuleerd()) {
            o.HervatWerk();
            return SluitUitkomst::Teruggegaan;
          }
          return SluitUitkomst::BewarenMislukt;
        }
        break;
      case VraagKeuze::Nee:
        WriteLog("***** Wijzigingen zijn NIET bewaard *****");
        break;
    }
  }
  o.SluitVensters();
  if (o.IsBewaard() && Configuratie.Voorkeur.VeiligheidskopieBijAfsluiten()) {
    if (ShowVraagOnthoud(2, "Veiligheidskopie maken?")) {
      MaakDatumVeiligheidskopie(o);
      // The repair before the backup may have freed the tree and opened it
      // again: go on with the tree there is now.
      if (Configuratie.Voorkeur.BestandsherstelBijVeiligheidskopie() && o.BoomOpen() &&
          !o.IsGewijzigd() && !o.Bewaar()) {
        // The save said why; the file keeps the tree as before the repair.
        WriteLog("Bestandsherstel bij de veiligheidskopie niet bewaard");
      }
    }
  }
  if (o.BoomOpen()) o.GeefVrij();
  return SluitUitkomst::Gesloten;
}

std::string VeiligheidskopieMap() {
  if (!Configuratie.Voorkeur.MapVeiligheidskopie.Leeg())
    return Configuratie.Voorkeur.MapVeiligheidskopie.Pad();
  const std::string map = platform::ProgramUserDataFolder() + "/" +
                          platform::ProgramTextToPath("Veiligheidskopie\xEBn");
  std::error_code ec;
  fs::create_directories(map, ec);
  // A letter Windows-1252 lacks keeps the folder in its stored form; a name
  // that no form holds, or whose form the field cannot hold whole, is not
  // kept, and the folder is found again next time.
  ZetVeldPad(Configuratie.Voorkeur.MapVeiligheidskopie, map);
  return map;
}

bool MaakDatumVeiligheidskopie(SluitOmgeving& o) {
  const std::string map = VeiligheidskopieMap();
  const std::string naam = o.BoomNaam();
  const std::string pad = DatumVeiligheidskopiePad(map, naam, DatumVandaag(), TijdMsNu());
  if (!IsStamboomPathLengthOk(pad)) {
    const std::string tekst = platform::PathToMessageText(pad);
    ShowFout(TranslateTekst("Kan geen veiligheidskopie maken. De padnaam is te lang: ") + tekst);
    WriteLog("Bestand openen: [FOUT] Kan geen veiligheidskopie maken. De padnaam is te lang: " +
             tekst);
    return false;
  }
  if (!o.MaakVeiligheidskopie(pad)) return false;
  PruneVeiligheidskopieen(map, naam, Configuratie.Voorkeur.MaxVeiligheidskopieen, pad);
  return true;
}

int PruneVeiligheidskopieen(const std::string& map, const std::string& naam, int32_t bewaren,
                            const std::string& nieuwPad) {
  std::error_code ec;
  std::vector<DatumKopie> kopieen;
  for (const auto& e : fs::directory_iterator(map, ec)) {
    if (!e.is_regular_file(ec)) continue;
    // The name alone may be another tree's: "Fam_20240101.hrx" is also the
    // backup of the tree "Fam_20240101". What the archive holds decides.
    const std::string bestand = e.path().filename().string();
    if (!IsDatumKopie(bestand, naam) || !IsVeiligheidskopieVan(e.path().string(), naam)) continue;
    kopieen.push_back({bestand, KopieTijd(e.last_write_time(ec))});
  }
  const std::string nieuw = fs::path(nieuwPad).filename().string();
  const int64_t nu = KopieTijd(fs::file_time_type::clock::now());
  int aantal = 0;
  for (const std::string& weg : KiesOudeKopieen(kopieen, naam, bewaren, nieuw, nu)) {
    if (DeleteFileLogged(map + "/" + weg)) ++aantal;
  }
  return aantal;
}
