// Defaults of a new settings file, the column defaults, the upgrade steps of
// older files and the completions after loading.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "app/exception.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"

namespace {

// The list is a non-deduced parameter, so T and N come from the array alone and plain integer
// constants in the braces become T, also for uint8_t fields. The list may hold at most N values,
// as the loop does not check; a shorter one leaves the remaining elements as they were.
template <class T, size_t N>
void Zet(T (&veld)[N], std::type_identity_t<std::initializer_list<T>> waarden) {
  size_t i = 0;
  for (T w : waarden) veld[i++] = w;
}

// Both folders end in a slash, because Sjabloon puts no separator between its parts.
constexpr std::string_view kRapportenMap = "Helmrod sjablonen/Helmrod rapporten/";
constexpr std::string_view kGrafischMap = "Helmrod sjablonen/Grafische rapporten/";
// The graphic templates keep the case of the shipped files: file names are
// case-sensitive here.
constexpr std::string_view kGrafischVoorgeslacht = "Kwartierstaat (Grafisch).hsj";
constexpr std::string_view kGrafischNageslacht = "Parenteel (Grafisch).hsj";

// Joins the three parts as they stand, so o.programma_map must end in a slash too.
std::string Sjabloon(const ConfiguratieOmgeving& o, std::string_view map, std::string_view naam) {
  return o.programma_map + std::string(map) + std::string(naam);
}

// Earlier versions kept some folders as their UTF-8 bytes, unmarked; the
// field reads them as the path they were. Stored again in the current form,
// where that fits whole.
template <size_t N>
void HerstelPad(PadVeld<N>& veld) {
  ZetVeldPad(veld, veld.Pad());
}

// A template path that a completion replaces: none, or one in a folder of
// standard templates (which moved between versions).
template <size_t N>
bool SjabloonVervangen(const PadVeld<N>& veld) {
  // The word is looked for in the whole path, with its case, so it counts in a file name as well
  // as in a folder name.
  return veld.Leeg() || veld.Pad().find("Standaard") != std::string::npos;
}

}  // namespace

// The limits rise, so an older file collects its own step and all later ones: a size of 10600
// passes the first three tests and gives kStapD and kStapE, while 9000 gives all five. From 10624
// up the result is 0.
unsigned UpgradeStappenVoorGrootte(uint64_t grootte) {
  unsigned stappen = 0;
  if (grootte < 9848) stappen |= kStapA;
  if (grootte < 10568) stappen |= kStapB;
  if (grootte < 10588) stappen |= kStapC;
  if (grootte < 10608) stappen |= kStapD;
  if (grootte < 10624) stappen |= kStapE;
  return stappen;
}

// Both path checks throw before the first field of v is written, so a failure there leaves the
// record as it was. Fields not named here keep what the caller had in them; the column arrays and
// sort keys are filled by SchrijfStandaardKolommen.
void ZetStandaardWaarden(VOORKEUR_REC& v, const ConfiguratieOmgeving& o) {
  // Without a whole documents folder the data folders would land at the file
  // system's root or in whatever folder the process started in.
  if (o.documenten_map.empty() || o.documenten_map.front() != '/')
    throw Exception("Padnaam onjuist: " + platform::PathToMessageText(o.documenten_map));
  const std::string basis = o.documenten_map + "/" + o.programma_titel;
  // The order counts: entries 0, 1 and 2 are picked by index further down for three path fields,
  // while the others are only created. \xEB is the Windows-1252 byte of the e with diaeresis,
  // turned into path form before it is joined.
  const std::string mappen[] = {
      basis + "/Invoegtoepassingen",
      basis + "/Rapportuitvoer",
      basis + "/" + platform::ProgramTextToPath("Veiligheidskopie\xEBn"),
      basis + "/Gedcom",
      basis + "/Stambomen",
      basis + "/Materiaal",
  };
  for (const std::string& map : mappen) {
    // With an error_code the library reports failure here instead of throwing its own exception.
    // The return value of create_directories is no test, since it is false for a folder that
    // already exists. Folders made before a failing one stay on disk.
    std::error_code ec;
    std::filesystem::create_directories(map, ec);
    if (ec || !std::filesystem::is_directory(map, ec))
      throw Exception("Padnaam onjuist: " + platform::PathToMessageText(map));
  }

  // Flag bytes are written whole, which sets their unnamed bits as well. 0x40 is bit 6, GNumSub;
  // 0x03 below gives KLijnMan and KLijnVrouw.
  v.Vlaggen264 = 0x40;
  v.Vlaggen265 = 0x03;
  v.Vlaggen266 = 0x04;
  v.KGeslachten = 3;
  // 0x21 is bits 0 and 5: ZekerheidZichtbaar and GeslachtZichtbaar.
  v.Vlaggen272 = 0x21;
  // Bits 2-7 here and bits 0-5 of the next byte together switch on the twelve Aanduiding flags;
  // KCode and KIndex stay off.
  v.Vlaggen273 = 0xFC;
  v.Vlaggen274 = 0x3F;
  v.Vlaggen275 = 0x38;
  v.Reserve276 = 0x1E;
  v.Reserve277 = 0x11;
  v.KleurStandaard = 0x000000;
  v.KleurNietBiologisch = 0x494949;
  v.KleurHalfbroer = 0x494949;
  // Colours have blue in the high byte: this is blue 0x77, green 0, red 0x3C, and 0x0000FF for
  // KleurReferentie is pure red.
  v.KleurVoorouders = 0x77003C;
  v.KleurNageslacht = 0x000000;
  v.KleurReferentie = 0x0000FF;
  v.Reserve580 = 0x00FFFFFF;
  v.DtbVast = 1;
  Zet(v.Reserve6632, {1.5f, 2.0f, 1.5f, 1.5f});
  ZetVeldTekst(v.RapportLettertype, "Verdana");
  v.RapportLettergrootte = 10;
  // Bits 5 and 7: ZoekUpdatesBijStart and OnlineInformatieTonen on, Gendex off.
  v.Vlaggen6845 = 0xA0;
  v.Vlaggen6846 = 0xC5;
  v.BreedteChronologie = 240;
  v.BreedteLinks = 350;
  // The tool bars share top 2 and so stand in one row; by their left values the order is Bestand,
  // Goto, Overzicht, Familie, Zoek.
  Zet(v.PositieTBBestand, {11, 2});
  Zet(v.PositieTBGoto, {227, 2});
  Zet(v.PositieTBFamilie, {593, 2});
  Zet(v.PositieTBOverzicht, {415, 2});
  v.FotoBreedte = 10;
  v.FotoHoogte = 10;
  v.GrafischVeldBreedte = 18;
  v.Reserve7168 = 100;
  ZetVeldTekst(v.Reserve7252, ";");
  // Must be set before Vensterlijst, whose left is worked out from the width at index 3: 800 - 158
  // - 30 = 612.
  Zet(v.VensterPositie, {30, 30, 600, 800});
  Zet(v.FotoVenster, {50, 50, 500, 300});
  // The window list sits at the right edge of the main window.
  Zet(v.Vensterlijst, {80, v.VensterPositie[3] - 158 - 30, 158, 177});
  v.ZichtbareWerkbalken = 0xFF;
  v.Vlaggen7385 = 0x03;
  // Bits 1, 2 and 3: PerTak, VensterlijstOpen and VensterlijstVast.
  v.Vlaggen7386 = 0x0E;
  v.Vlaggen7387 = 0x00;
  v.VeiligheidskopieCompressie = 4;
  v.MaxVeiligheidskopieen = 7;
  v.OvlLeeftijd = 100;
  v.LeeftijdsoverzichtZichtbaar = 1;
  Zet(v.RelatieVenster, {200, 200, 484, 400});
  v.KleurSelectie = 0xE8E8E8;
  v.KleurPanelen = 0xD3D9DC;
  v.KleurAchtergrond = 0xF0FBFF;
  v.Reserve9728 = 3;
  v.KleurInvoer = 0xFFFFFF;
  Zet(v.PrivacyJaren, {100, 75, 0});
  v.PrivacyfilterAan = 1;
  v.PrivacyUitsluiten = 1;
  v.Reserve9823 = 1;
  // Stored one less than the depth, so 3 means four generations.
  v.SorteerGeneraties = 3;
  Zet(v.VerwantschapVenster, {10, 10, 750, 580, 325, 300});
  v.GroepVensterTop = 50;
  v.GroepVensterLeft = 50;
  v.GroepVensterHoogte = 300;
  v.GroepVensterBreedte = 500;
  v.GroepSelectieOpties[0] = 1;
  v.Reserve9896 = 1000;
  Zet(v.RapportenVenster, {100, 100, 600, 450, 200});
  v.KolombreedteVerwanten = 75;
  v.Vlaggen9924 = 0x00;
  v.Vlaggen9925 = 0xFF;
  // All bits but bit 3, so GedcomBeveiligdeTekst starts off.
  v.Vlaggen9926 = 0xF7;
  v.Vlaggen9927 = 0xFF;
  // 0xB4 is bits 2, 4, 5 and 7: HedenNaarVerleden, RapportZekerheid, FotoPartner and
  // TBZoekZichtbaar.
  v.Vlaggen9928 = 0xB4;
  v.Vlaggen9929 = 0x01;
  // Bits 1 and 9: GedcomAlleenPubliek and OnlinePrivacyfilterAan. Bits 6-8 are zero, so MatchType
  // reads 0, all matches.
  v.Vlaggen9930 = 0x0202;
  v.GroepSelectieSoort = 3;
  Zet(v.PositieTBZoek, {721, 2});
  Zet(v.KolombreedteVerwantschap, {75, 75});
  v.KolombreedteChronologie = 45;
  Zet(v.KolombreedtesFeiten, {95, 85});
  v.MateriaalZichtbaar = 1;
  v.NotitieZichtbaar = 1;
  v.GrafischKleurMan = 0xCCFFFF;
  v.GrafischKleurVrouw = 0xFFCCFF;
  v.GrafischKleurMV = 0xFFFFFF;
  v.GrafischGeneratiesVoorgeslacht = 5;
  v.GrafischGeneratiesNageslacht = 5;
  v.KolombreedteFeiten2 = 100;
  v.TekstenPaneelBreedte = 400;
  Zet(v.TekstenKolombreedtes, {200, 100});
  v.Lettergrootte = 8;
  Zet(v.HelpVenster, {0, 0, 480, 640});
  v.MinimaleBetrouwbaarheid = 20;
  v.MatchFoutcode = 200;

  // A folder or template whose stored form the field cannot hold whole stays
  // empty and is worked out again at the next load.
  ZetVeldPad(v.SjabloonVoorgeslacht, Sjabloon(o, kRapportenMap, "Kwartierstaat.hsj"));
  ZetVeldPad(v.SjabloonPersoonskaart, Sjabloon(o, kRapportenMap, "Persoonskaart.hsj"));
  ZetVeldPad(v.SjabloonNageslacht, Sjabloon(o, kRapportenMap, "Parenteel.hsj"));
  ZetVeldPad(v.SjabloonVoorgeslachtGrafisch, Sjabloon(o, kGrafischMap, kGrafischVoorgeslacht));
  ZetVeldPad(v.SjabloonNageslachtGrafisch, Sjabloon(o, kGrafischMap, kGrafischNageslacht));

  ZetVeldPad(v.SjablonenMap, mappen[0]);
  ZetVeldPad(v.RapportMap, mappen[1]);
  ZetVeldPad(v.MapVeiligheidskopie, mappen[2]);
  // Filled only when empty, so a language folder already in the record survives.
  if (v.TaalMapGebruiker.Leeg()) ZetVeldPad(v.TaalMapGebruiker, o.programma_map);

  ZetVeldTekst(v.Zekerheidstekst[1], TranslateTekst("waarschijnlijk"));
  ZetVeldTekst(v.Zekerheidstekst[2], TranslateTekst("misschien"));
  ZetVeldTekst(v.Zekerheidstekst[3], TranslateTekst("misschien"));
  // An empty first path already ends the list; the person ids are left as they are.
  for (auto& e : v.RecenteBestanden) ZetVeldPad(e.Pad, "");
  v.Reserve6109 = 0;
  ZetVeldPad(v.StartMap, o.huidige_map);

  ZetVeldTekst(v.OvlTekst, TranslateTekst("is overleden"));
  ZetVeldTekst(v.TekstNietPubliek, TranslateTekst("Niet publiek"));
  ZetVeldTekst(v.TovanUrl, kStandaardTovanUrl);
}

// Widths, kept widths and visibility are indexed by column kind, but kVolgorde by display
// position: its first entry puts kind 13 leftmost. It must hold each kind 0..18 once, or a column
// would be lost or shown twice.
void SchrijfStandaardKolommen(CONFIGURATIE_REC& rec, bool online_matching_uit) {
  static constexpr int32_t kBreedte[19] = {0,  125, 125, 0,  70,  110, 0,   70, 110, 0,
                                           55, 0,   0,   90, 140, 0,   250, 0,  50};
  static constexpr int32_t kBewaard[19] = {55, 125, 125, 75, 70,  110, 60,  70, 110, 60,
                                           55, 25,  100, 90, 140, 70,  250, 75, 50};
  static constexpr int32_t kVolgorde[19] = {13, 18, 15, 12, 11, 0, 17, 1,  2, 3,
                                            4,  5,  16, 6,  7,  8, 9,  10, 14};
  VOORKEUR_REC& v = rec.Voorkeur;
  for (int k = 0; k < 19; ++k) {
    v.KolomBreedte[k] = kBreedte[k];
    v.KolomBreedteBewaard[k] = kBewaard[k];
    // Width 0 means hidden. Kind 0, for instance, starts hidden with width 0 and gets its kept
    // width of 55 when it is shown.
    v.KolomZichtbaar[k] = kBreedte[k] != 0 ? 1 : 0;
    v.KolomVolgorde[k] = kVolgorde[k];
  }
  // The kept width goes to 0 too, so there is no width to give back; kind 18 does keep its place
  // in the order.
  if (online_matching_uit) {
    v.KolomBreedte[18] = 0;
    v.KolomBreedteBewaard[18] = 0;
    v.KolomZichtbaar[18] = 0;
  }
  // Keys are column kind + 1, so 2 and 3 sort by kinds 1 and 2. The 0 ends the list, and whatever
  // follows it is not used.
  v.Sorteersleutels[0] = 2;
  v.Sorteersleutels[1] = 3;
  v.Sorteersleutels[2] = 0;
}

// Steps run from old to new and a later one may overwrite an earlier one, so their order must
// stay. Setters change single bits where the rest of a flag byte holds the user's own choices.
void PasUpgradeToe(CONFIGURATIE_REC& rec, unsigned stappen, ConfiguratieVenster& kolommen) {
  VOORKEUR_REC& v = rec.Voorkeur;
  if (stappen & kStapA) {
    v.KleurSelectie = 0xE8E8E8;
    v.KleurPanelen = 0xD3D9DC;
    v.KleurAchtergrond = 0xF0FBFF;
    v.KleurInvoer = 0x80000005;  // the system's window colour
    v.Reserve9728 = 3;
    v.PrivacyUitsluiten = 1;
    v.PrivacyAlleenNaam = 0;
    v.PrivacyAanduiding = 0;
    v.Reserve9823 = 1;
    ZetVeldTekst(v.TekstNietPubliek, TranslateTekst("Niet publiek"));
  }
  if (stappen & kStapB) {
    v.SorteerGeneraties = 3;
    v.KleurVerwanten = 0;
    v.KleurStandaard = 0;
    Zet(v.VerwantschapVenster, {10, 10, 750, 580, 325, 300});
    v.SetVerwantschapAutomatisch(false);
    v.SetZoekUpdatesBijStart(true);
    v.SetRapportZekerheid(true);
    v.GroepVensterTop = 10;
    v.GroepVensterLeft = 10;
    v.GroepVensterBreedte = 750;
    v.GroepVensterHoogte = 580;
    for (auto& b : v.GroepSelectieOpties) b = 0;
    v.GroepSelectieOpties[0] = 1;
    v.SetGroepSelectieOptie(false);
    v.GroepSelectieSoort = 3;
    Zet(v.GroepSelectieOpties2, {0, 0});
    Zet(v.PrivacyJaren, {100, 75, 0});
    v.PrivacyAlleVoorwaarden = 0;
    // One NUL at the front is enough to make a text empty; the bytes behind it remain.
    v.Reserve2989[0] = '\0';
    v.Reserve3249[0] = '\0';
    v.Reserve6110[0] = '\0';
    v.Reserve6370[0] = '\0';
    // Emptied so that the completion after loading gives the current paths.
    ZetVeldPad(v.SjabloonNageslacht, "");
    ZetVeldPad(v.SjabloonVoorgeslacht, "");
    v.Reserve9896 = 1000;
    v.Vlaggen9925 = 0xFF;
    v.Vlaggen9926 = 0xFF;
    v.Vlaggen9927 = 0xFF;
    v.SetGedcomAnsel(false);
    v.SetGedcomAscii(false);
    v.SetVerledenNaarHeden(false);
    v.SetHedenNaarVerleden(true);
    v.SetFotoPartner(true);
    v.KolombreedteVerwanten = 75;
    v.SetTBZoekZichtbaar(true);
    Zet(v.PositieTBZoek, {721, 2});
    v.SetVerwantschapsgraadTonen(true);
    Zet(v.KolombreedteVerwantschap, {75, 75});
    v.KolombreedteChronologie = 45;
    Zet(v.KolombreedtesFeiten, {95, 85});
    v.MateriaalZichtbaar = 1;
    v.NotitieZichtbaar = 1;
    Zet(v.Reserve9968, {10, 10, 550, 700});
    Zet(v.PluginVenster, {10, 10, 300, 450});
    v.GrafischKleurMan = 0xCCFFFF;
    v.GrafischKleurVrouw = 0xFFCCFF;
    v.GrafischKleurMV = 0xFFFFFF;
    v.GrafischGeneratiesVoorgeslacht = 5;
    v.GrafischGeneratiesNageslacht = 5;
    v.GrafischVeldBreedte = 18;
    // Older versions stored photo sizes in tenths.
    v.FotoBreedte /= 10;
    // Whole-number division drops the remainder, 95 becoming 9. The step may run only once per
    // file, as a second pass would take 100 by way of 10 to 1.
    v.FotoHoogte /= 10;
    v.SetKwartierNummering(false);
    v.SetKwartierHerhaling(false);
    // Bit 4 is cleared here and bit 5 set below by hand, as neither has a named setter. The cast
    // is needed because the expression is wider than a byte.
    v.Vlaggen9929 = static_cast<uint8_t>(v.Vlaggen9929 & ~0x10u);
    v.SetAlleenGeregistreerdeVoorouders(true);
    v.Vlaggen9929 = static_cast<uint8_t>(v.Vlaggen9929 | 0x20u);
    v.GrafischGeslachtsaanduiding = 1;
  }
  if (stappen & kStapC) {
    Zet(v.GroepSelectieOpties3, {0, 0, 0, 0});
    v.KolombreedteFeiten2 = 100;
    v.Samenhang[0] = '\0';
    v.TekstenPaneelBreedte = 400;
    Zet(v.TekstenKolombreedtes, {200, 100});
    v.SetDatumsEnPlaatsen(false);
    v.SetGedcomEenFoto(false);
    v.SetGedcomFotoKopie(false);
    v.SetGedcomAlleenPubliek(true);
    kolommen.SetStandaardKolommen(rec);
  }
  if (stappen & kStapD) {
    v.TekstKwartierHerhaling = 0;
    Zet(v.Reserve10568, {0, 0, 0});
    // A file that takes this step by its size also takes kStapE, which replaces this 0 with 8.
    v.Lettergrootte = 0;
  }
  if (stappen & kStapE) {
    v.Lettergrootte = 8;
    Zet(v.HelpVenster, {0, 0, 480, 640});
    v.SetNieuweVersieGetoond(false);  // the what's-new dialog shows again
    v.SetOnlineInformatieTonen(true);
    v.SetMyHeritageAan(true);
    v.SetMyHeritageDirect(true);
    v.SetMatchOffline(false);
    v.MatchFoutcode = 200;
    v.MinimaleBetrouwbaarheid = 10;
    v.Reserve10860 = 0;
    // Clears bits 6-8 of Vlaggen9930 only; the next line clears bit 5, which has no name.
    v.SetMatchType(0);
    v.Vlaggen9930 = static_cast<uint16_t>(v.Vlaggen9930 & ~0x20u);
    v.SetMatchBevestigd(false);
    v.SetMatchAfgewezen(false);
    v.SetMatchOnbevestigd(true);
    v.Vlaggen6846 = static_cast<uint8_t>(v.Vlaggen6846 | 0x40u);
    v.SetOnlinePrivacyfilterAan(true);
    ZetVeldTekst(v.TovanUrl, kStandaardTovanUrl);
    kolommen.SetStandaardKolommen(rec);
  }
}

// Has to follow PasUpgradeToe, whose kStapB empties two template paths that are filled again here.
// Values already present are kept, except template paths that SjabloonVervangen picks out.
void VulConfiguratieAan(CONFIGURATIE_REC& rec, const ConfiguratieOmgeving& o) {
  VOORKEUR_REC& v = rec.Voorkeur;
  if (v.RapportLettertype[0] == '\0') ZetVeldTekst(v.RapportLettertype, "Verdana");
  if (v.RapportLettergrootte == 0) v.RapportLettergrootte = 10;
  // The pointers in the list must have one type, so it holds the PadVeld<260> fields and the
  // shorter recent-file paths get their own loop. The paths are restored before the tests below
  // read them.
  for (auto* veld :
       {&v.StartMap, &v.GedcomImportMap, &v.GedcomExportMap, &v.RapportMap, &v.GedcomStamboomMap,
        &v.LaatsteOpenMap, &v.MapVeiligheidskopie, &v.SjabloonVoorgeslacht,
        &v.SjabloonPersoonskaart, &v.SjabloonNageslacht, &v.SjablonenMap, &v.TaalMapGebruiker,
        &v.SjabloonVoorgeslachtGrafisch, &v.SjabloonNageslachtGrafisch, &rec.LaatsteBestand})
    HerstelPad(*veld);
  for (RecentBestand& e : v.RecenteBestanden) HerstelPad(e.Pad);
  if (SjabloonVervangen(v.SjabloonNageslacht))
    ZetVeldPad(v.SjabloonNageslacht, Sjabloon(o, kRapportenMap, "Parenteel.hsj"));
  if (SjabloonVervangen(v.SjabloonVoorgeslacht))
    ZetVeldPad(v.SjabloonVoorgeslacht, Sjabloon(o, kRapportenMap, "Kwartierstaat.hsj"));
  if (SjabloonVervangen(v.SjabloonPersoonskaart))
    ZetVeldPad(v.SjabloonPersoonskaart, Sjabloon(o, kRapportenMap, "Persoonskaart.hsj"));
  if (v.SjablonenMap.Leeg()) ZetVeldPad(v.SjablonenMap, o.programma_map + "Helmrod sjablonen/");
  if (SjabloonVervangen(v.SjabloonVoorgeslachtGrafisch))
    ZetVeldPad(v.SjabloonVoorgeslachtGrafisch, Sjabloon(o, kGrafischMap, kGrafischVoorgeslacht));
  if (SjabloonVervangen(v.SjabloonNageslachtGrafisch))
    ZetVeldPad(v.SjabloonNageslachtGrafisch, Sjabloon(o, kGrafischMap, kGrafischNageslacht));
  // An empty report folder falls back to the temporary folder, not to the Rapportuitvoer folder
  // that a new settings file gets.
  if (v.RapportMap.Leeg()) ZetVeldPad(v.RapportMap, o.temp_map);
}
