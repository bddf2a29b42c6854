/*
 * Links the controls of a settings window to the fields of one VOORKEUR_REC block. The tables at
 * the top give a control its name, page, group, label and accessor, and the code after them walks
 * these tables instead of naming the fields one by one. LaadVoorkeurStaat turns the block into a
 * VoorkeurStaat keyed by control name, and BewaarVoorkeurStaat checks such a state and writes it
 * back through a copy, so that a refused value leaves the block as it was. VoorkeurenGewijzigd
 * then tells whether two blocks differ. The control names are the shared keys: tables,
 * dependencies, box groups and default templates find each other by these strings alone.
 */
#include "mainwin/voorkeuren_model.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/datum.h"
#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "app/registry.h"
#include "app/translate.h"
#include "mainwin/materiaal_eigenschappen.h"
#include "platform/cp1252.h"
#include "platform/stored_path.h"
#include "settings/veld_pad.h"

namespace fs = std::filesystem;

// Accessors of the block's fields for the tables.
#define BIT(Naam) \
  [](const VOORKEUR_REC& v) { return v.Naam(); }, [](VOORKEUR_REC& v, bool a) { v.Set##Naam(a); }
// For a switch with a field of its own instead of a getter and setter. Any nonzero value reads as
// on, but writing gives exactly 1 or 0, so a stored 5 comes back as 1 after a save and then counts
// as a change in VoorkeurenGewijzigd.
#define BYTE(veld)                                   \
  [](const VOORKEUR_REC& v) { return v.veld != 0; }, \
      [](VOORKEUR_REC& v, bool a) { v.veld = a ? 1 : 0; }
// This macro and the three below fill the accessor slots of a VoorkeurTekst row in the order text,
// number, date, path. A row sets one slot and leaves the others null, because loading and saving
// pick the kind of field by the first slot that is not null. A change in the order of those
// members must be repeated in these macros and in the rows that write their lambda out.
#define TEKST(veld) [](VOORKEUR_REC& v) { return std::span<char>(v.veld); }, nullptr, nullptr
#define GETAL(veld) nullptr, [](VOORKEUR_REC& v) { return &v.veld; }, nullptr
#define DATUM(veld) nullptr, nullptr, [](VOORKEUR_REC& v) { return &v.veld; }
#define PAD(veld) nullptr, nullptr, nullptr, [](VOORKEUR_REC& v) { return &v.veld; }

namespace {

// The third value is the page number that the other tables refer to, and the fourth is the number
// of the page it falls under, or -1 at the top level: Kalender is 7 under 5. The rows are not in
// number order, since 11 comes after 12 and 13, so find a page by its number and not by its
// position.
constexpr VoorkeurPagina kPaginas[] = {
    {"TabHelmrodAlgemeen", "Algemeen", 0, -1},
    {"TabOverzichtAlgemeen", "Rapporten", 1, -1},
    {"TabOverzichtBestanden", "Bestanden", 2, 1},
    {"TabOverzichtGrafisch", "Grafisch", 3, 1},
    {"TabOverzichtTekst", "Tekst", 4, 1},
    {"TabSchermAlgemeen", "Vensters", 5, -1},
    {"TabSchermHoofdscherm", "Hoofdvenster", 6, 5},
    {"TabSchermKalender", "Kalender", 7, 5},
    {"tabPrivacy", "Privacy", 8, -1},
    {"TabUitvoer", "GEDCOM Export", 9, -1},
    {"TabVeiligheidskopie", "Veiligheidskopie", 10, -1},
    {"TabOnline", "Online diensten", 12, -1},
    {"TabTovan", "MyHeritage", 13, 12},
    {"TabGebruiker", "Gebruiker", 11, -1},
};

// The name is the key in VoorkeurStaat::vinken, so two rows with the same name would overwrite
// each other's value. Radio rows are separate bits too, and saving writes each as the state has
// it; which one of a group is on is settled in the state. Accented letters in the labels are
// single Windows-1252 bytes. A \x escape swallows all hex digits after it, so a label in which a
// letter from a to f follows one must be split into two literals.
const VoorkeurVink kVinken[] = {
    {"ChkUpdate", 0, "Updates Helmrod en invoegtoepassingen",
     "Controleren op updates bij opstarten", BIT(ZoekUpdatesBijStart)},
    // Rapporten
    {"ChkKCode", 1, "Presentatie", "Code", BIT(KCode)},
    {"ChkKIndex", 1, "Presentatie", "Index", BIT(KIndex)},
    {"ChkRapportZekerheid", 1, "Zekerheid", "Tonen", BIT(RapportZekerheid)},
    {"ChkGNumOp", 1, "Nummering (nageslacht)", "Opeenvolgend", BIT(GNumOp), true},
    {"ChkGNumSub", 1, "Nummering (nageslacht)", "Subnummering", BIT(GNumSub), true},
    {"ChkGNumRom", 1, "Nummering (nageslacht)", "Romeinse nummering", BIT(GNumRom), true},
    {"RadHedenVerleden", 1, "Volgorde (reeks)", "Van heden naar verleden", BIT(HedenNaarVerleden),
     true},
    {"RadVerledenHeden", 1, "Volgorde (reeks)", "Van verleden naar heden", BIT(VerledenNaarHeden),
     true},
    {"ChkKLijnMan", 1, "Lijnen (overige rapporten)", "Mannelijk", BIT(KLijnMan)},
    {"ChkKLijnVrouw", 1, "Lijnen (overige rapporten)", "Vrouwelijk", BIT(KLijnVrouw)},
    {"ChkKAantal", 1, "Begrenzing", "Aantal generaties:", BIT(KAantal)},
    {"ChkGendex", 1, "Extra", "Genereer Gendex-bestand", BIT(Gendex)},
    // Grafisch
    {"ChkGeslachtsaanduiding", 3, "Overig", "Geslachtsaanduiding tonen",
     BYTE(GrafischGeslachtsaanduiding)},
    {"ChkGeregistreerdeVoorouders", 3, "Kwartierstaat", "Alleen geregistreerde voorouders",
     BIT(AlleenGeregistreerdeVoorouders)},
    {"_PREFDATA", 3, "Nageslacht", "Toon datums en plaatsen", BIT(DatumsEnPlaatsen)},
    {"ChkKwartierherhaling", 3, "Kwartierstaat en nageslacht", "Herhaling tonen",
     BIT(KwartierHerhaling)},
    {"ChkKwartiernummer", 3, "Kwartierstaat en nageslacht", "Nummering tonen",
     BIT(KwartierNummering)},
    // Tekst
    {"chkSecret", 4, "Presentatie", "[*Beveiligde*] tekst", BYTE(BeveiligdeTekstTonen)},
    {"ChkKBron", 4, "Presentatie", "Bronvermeldingen", BIT(KBron)},
    {"ChkKGetuigen", 4, "Presentatie", "Getuigen", BIT(KGetuigen)},
    {"ChkKKinderen", 4, "Presentatie", "Kinderen", BIT(KKinderen)},
    {"ChkKFoto", 4, "Presentatie", "Materiaal", BIT(KFoto)},
    {"ChkFotoSingle", 4, "Presentatie", "Maximaal \xE9\xE9n foto", BIT(EenFoto)},
    {"ChkPREFPHOTPART", 4, "Presentatie", "Foto partner naast persoon", BIT(FotoPartner)},
    {"ChkKNotGeboorte", 4, "Notities", "Notitie bij geboorte", BIT(KNotGeboorte)},
    {"ChkKNotOverlijden", 4, "Notities", "Notitie bij overlijden", BIT(KNotOverlijden)},
    {"ChkKNotPersoon", 4, "Notities", "Notitie bij persoon", BIT(KNotPersoon)},
    {"ChkNotDiversen", 4, "Notities", "Notitie bij publiceren", BIT(KNotDiversen)},
    {"ChkKNotHuwelijk", 4, "Notities", "Notitie bij relatie", BIT(KNotHuwelijk)},
    {"chkOvl", 4, "Ovl-afhandeling", "Ovl-afhandeling", BYTE(OvlAfhandeling)},
    {"ChkKAdres", 4, "Feiten", "Adres", BIT(KAdres)},
    {"ChkKBeroep", 4, "Feiten", "Beroep", BIT(KBeroep)},
    {"ChkFunctie", 4, "Feiten", "Functie", BIT(KFunctie)},
    {"ChkHeerlijkheid", 4, "Feiten", "Heerlijkheid", BIT(KHeerlijkheid)},
    {"ChkOnderscheiding", 4, "Feiten", "Onderscheiding", BIT(KOnderscheiding)},
    {"ChkOpleiding", 4, "Feiten", "Opleiding", BIT(KOpleiding)},
    {"ChkPredikaat", 4, "Feiten", "Predikaat", BIT(KPredikaat)},
    {"ChkReligie", 4, "Feiten", "Religie", BIT(KReligie)},
    {"ChkTitel", 4, "Feiten", "Titel", BIT(KTitel)},
    {"ChkVermelding", 4, "Feiten", "Vermelding", BIT(KVermelding)},
    {"ChkKOverig", 4, "Feiten", "Overige", BIT(KOverig)},
    {"RadGeneratie", 4, "Uitwerken (nageslacht)", "Per generatie", BIT(PerGeneratie), true},
    {"RadTak", 4, "Uitwerken (nageslacht)", "Per tak", BIT(PerTak), true},
    {"ChkDateDayName", 4, "Datum", "Naam van de dag", BIT(DatumDagnaam)},
    {"ChkDateMonthName", 4, "Datum", "Naam van de maand", BIT(DatumMaandnaam)},
    {"ChkTekstKwartierherhaling", 4, "Kwartierstaat", "Herhaling tonen",
     BYTE(TekstKwartierHerhaling)},
    // Vensters
    {"chkLijst", 5, "Overig", "inclusief lijsten", BYTE(GekleurdeRasters)},
    {"ChkAanduidingNotitieTab", 5, "Symbolen", "Notitie", BIT(AanduidingNotitieTab)},
    {"ChkAanduidingNotitieLijst", 5, "Symbolen", "Notitie", BIT(AanduidingNotitieLijst)},
    {"ChkAanduidingNotitiePersoon", 5, "Symbolen", "Notitie", BIT(AanduidingNotitiePersoon)},
    {"ChkAanduidingBestandTab", 5, "Symbolen", "Bestand", BIT(AanduidingBestandTab)},
    {"ChkAanduidingBestandLijst", 5, "Symbolen", "Bestand", BIT(AanduidingBestandLijst)},
    {"ChkAanduidingBestandPersoon", 5, "Symbolen", "Bestand", BIT(AanduidingBestandPersoon)},
    {"ChkAanduidingFeitenTab", 5, "Symbolen", "Feiten", BIT(AanduidingFeitenTab)},
    {"ChkAanduidingFeitenLijst", 5, "Symbolen", "Feiten", BIT(AanduidingFeitenLijst)},
    {"ChkAanduidingFeitenPersoon", 5, "Symbolen", "Feiten", BIT(AanduidingFeitenPersoon)},
    {"ChkAanduidingTodoTab", 5, "Symbolen", "Privacy en Uitzoeken", BIT(AanduidingTodoTab)},
    {"ChkAanduidingTodoLijst", 5, "Symbolen", "Privacy en Uitzoeken", BIT(AanduidingTodoLijst)},
    {"ChkAanduidingTodoPersoon", 5, "Symbolen", "Privacy en Uitzoeken", BIT(AanduidingTodoPersoon)},
    // Hoofdvenster
    {"ChkHint", 6, "Hoofdvenster", "Hints zichtbaar", BIT(HintsZichtbaar)},
    {"ChkZekerheid", 6, "Hoofdvenster", "Zekerheid zichtbaar", BIT(ZekerheidZichtbaar)},
    {"ChkGeslacht", 6, "Hoofdvenster", "Geslachtsaanduiding zichtbaar", BIT(GeslachtZichtbaar)},
    {"ChkDtbVast", 6, "Hoofdvenster", "Doop- en begrafenisveld altijd zichtbaar", BYTE(DtbVast)},
    {"ChkVisLeeftijd", 6, "Hoofdvenster", "Leeftijdsoverzicht zichtbaar",
     BYTE(LeeftijdsoverzichtZichtbaar)},
    {"ChkVisMateriaal", 6, "Hoofdvenster", "Materiaal zichtbaar", BYTE(MateriaalZichtbaar)},
    {"ChkVisNotitie", 6, "Hoofdvenster", "Notitie zichtbaar", BYTE(NotitieZichtbaar)},
    {"ChkAutoTab", 6, "Hoofdvenster", "Automatisch tabbladen selecteren",
     BYTE(AutomatischTabbladen)},
    {"ChkVerwantGraad", 6, "Hoofdvenster", "Toon verwantschapsgraad indien omschrijving ontbreekt",
     BIT(VerwantschapsgraadTonen)},
    // Privacy
    {"chkPrivacy", 8, "Privacyfilter", "Actief", BYTE(PrivacyfilterAan)},
    {"chkPrivacyAll", 8, "Publiceer een persoon:", "Aan alle voorwaarden",
     BYTE(PrivacyAlleVoorwaarden), false, true},
    {"chkPrivacyNiets", 8, "Indien niet publiceren:", "Persoon uitsluiten", BYTE(PrivacyUitsluiten),
     true},
    {"chkPrivacyAanduiding", 8, "Indien niet publiceren:", "Toon aanduiding",
     BYTE(PrivacyAanduiding), true},
    {"chkPrivacyNaam", 8, "Indien niet publiceren:", "Toon alleen voor- en achternaam",
     BYTE(PrivacyAlleenNaam), true},
    {"chkPrivacyRapport", 8, "Indien niet publiceren:", "Rapport bepaalt te tonen gegevens",
     BYTE(PrivacyRapport), true, true},
    // GEDCOM export
    {"ChkGedcomUitbreidingen", 9, "Exporteer",
     "Helmrod-uitbreidingen die buiten de GEDCOM-standaard vallen", BIT(GedcomUitbreidingen)},
    {"ChkGedcomBeveiligdeTekst", 9, "Algemeen", "[*Beveiligde*] tekst", BIT(GedcomBeveiligdeTekst)},
    {"ChkGedcomBron", 9, "Algemeen", "Bronvermeldingen", BIT(GedcomBron)},
    {"ChkGedcomCode", 9, "Algemeen", "Code", BIT(GedcomCode)},
    {"ChkGedcomGetuigen", 9, "Algemeen", "Getuigen", BIT(GedcomGetuigen)},
    {"ChkGedcomKinderen", 9, "Algemeen", "Kinderen", BIT(GedcomKinderen)},
    {"ChkGedcomMateriaal", 9, "Algemeen", "Materiaal", BIT(GedcomMateriaal)},
    {"_PREFGEDCPHOTPRIV", 9, "Algemeen", "Alleen publiceerbaar materiaal",
     BIT(GedcomAlleenPubliek)},
    {"_PREFGEDCONEPHOT", 9, "Algemeen", "Maximaal \xE9\xE9n foto", BIT(GedcomEenFoto)},
    {"_PREFGEDCPHOTCOPY", 9, "Algemeen", "Kopi\xEBren naar aparte map", BIT(GedcomFotoKopie)},
    {"ChkGedcomNotitieGeboorte", 9, "Notities", "Notitie bij geboorte", BIT(GedcomNotitieGeboorte)},
    {"ChkGedcomNotitieOverlijden", 9, "Notities", "Notitie bij overlijden",
     BIT(GedcomNotitieOverlijden)},
    {"ChkGedcomNotitiePersoon", 9, "Notities", "Notitie bij persoon", BIT(GedcomNotitiePersoon)},
    {"ChkGedcomNotitieDiversen", 9, "Notities", "Notitie bij publiceren",
     BIT(GedcomNotitieDiversen)},
    {"ChkGedcomNotitieRelatie", 9, "Notities", "Notitie bij relatie", BIT(GedcomNotitieRelatie)},
    {"ChkGedcomVoorvoegselApart", 9, "Notities", "Tussenvoegsel in tag SPFX",
     BIT(GedcomVoorvoegselApart)},
    {"ChkGedcomFeitAdres", 9, "Feiten", "Adres", BIT(GedcomFeitAdres)},
    {"ChkGedcomFeitBeroep", 9, "Feiten", "Beroep", BIT(GedcomFeitBeroep)},
    {"ChkGedcomFeitFunctie", 9, "Feiten", "Functie", BIT(GedcomFeitFunctie)},
    {"ChkGedcomFeitHeerlijkheid", 9, "Feiten", "Heerlijkheid", BIT(GedcomFeitHeerlijkheid)},
    {"ChkGedcomFeitOnderscheiding", 9, "Feiten", "Onderscheiding", BIT(GedcomFeitOnderscheiding)},
    {"ChkGedcomFeitOpleiding", 9, "Feiten", "Opleiding", BIT(GedcomFeitOpleiding)},
    {"ChkGedcomFeitPredikaat", 9, "Feiten", "Predikaat", BIT(GedcomFeitPredikaat)},
    {"ChkGedcomFeitReligie", 9, "Feiten", "Religie", BIT(GedcomFeitReligie)},
    {"ChkGedcomFeitTitel", 9, "Feiten", "Titel", BIT(GedcomFeitTitel)},
    {"ChkGedcomFeitVermelding", 9, "Feiten", "Vermelding", BIT(GedcomFeitVermelding)},
    {"ChkGedcomFeitOverig", 9, "Feiten", "Overige", BIT(GedcomFeitOverig)},
    {"RadANSI", 9, "Karakterset", "ANSI", BIT(GedcomAnsi), true},
    {"RadANSEL", 9, "Karakterset", "ANSEL", BIT(GedcomAnsel), true},
    {"RadASCII", 9, "Karakterset", "ASCII", BIT(GedcomAscii), true},
    {"RadUTF8", 9, "Karakterset", "UTF-8", BIT(GedcomUtf8), true},
    // Veiligheidskopie
    {"ChkBestandscontrole", 10, "Algemeen", "Bestandsherstel uitvoeren",
     BIT(BestandsherstelBijVeiligheidskopie)},
    {"ChkVKMateriaal", 10, "Algemeen", "Inclusief materiaal", BIT(VeiligheidskopieMetMateriaal)},
    {"ChkCopyAfsluiten", 10, "Automatische veiligheidskopie", "Bij afsluiten",
     BIT(VeiligheidskopieBijAfsluiten)},
    // Online
    {"chkPrivacyOnline", 12, "Privacyfilter", "Actief", BIT(OnlinePrivacyfilterAan)},
    {"ChkTabOnlineInformatie", 12, "Online diensten", "Gebruik online diensten",
     BIT(OnlineInformatieTonen)},
    {"ChkTovan", 12, "Online diensten", "MyHeritage", BIT(MyHeritageAan)},
    {"ChkStamboomNederland", 12, "Online diensten", "StamboomNederland", BIT(StamboomNederland),
     false, true},
    {"ChkMatchConfirmed", 13, "Status", "Bevestigd", BIT(MatchBevestigd)},
    {"ChkMatchPending", 13, "Status", "Onbevestigd", BIT(MatchOnbevestigd)},
    {"ChkMatchRejected", 13, "Status", "Afgewezen", BIT(MatchAfgewezen)},
    {"ChkOffline", 13, "Test", "Offline", BIT(MatchOffline)},
    {"ChkCallMMAPIFromHElmrod", 13, "Test", "Call MyHeritage from Helmrod", BIT(MyHeritageDirect)},
};

// The TekstRegel of a row decides how BewaarVoorkeurStaat checks or corrects the typed text, and
// the label returns in its error messages. A Map or Sjabloon row needs a PAD accessor, as the code
// for those rules works on the path field. The years in PrivacyJaren stand in the reverse order of
// the rows: index 2 is for death, 1 for relation and 0 for birth.
const VoorkeurTekst kTeksten[] = {
    {"EdtZeker0", 1, "Zekerheid", "Zeker", TekstRegel::Tekst,
     [](VOORKEUR_REC& v) { return std::span<char>(v.Zekerheidstekst[0]); }},
    {"EdtZeker1", 1, "Zekerheid", "Waarschijnlijk", TekstRegel::Tekst,
     [](VOORKEUR_REC& v) { return std::span<char>(v.Zekerheidstekst[1]); }},
    {"EdtZeker2", 1, "Zekerheid", "Twijfelachtig", TekstRegel::Tekst,
     [](VOORKEUR_REC& v) { return std::span<char>(v.Zekerheidstekst[2]); }},
    {"EdtZeker3", 1, "Zekerheid", "Onbetrouwbaar", TekstRegel::Tekst,
     [](VOORKEUR_REC& v) { return std::span<char>(v.Zekerheidstekst[3]); }},
    {"KGeslachten", 1, "Begrenzing", "Aantal generaties:", TekstRegel::Generaties,
     GETAL(KGeslachten)},
    {"EdtMapOverzichten", 2, "Standaard mappen", "Rapportuitvoer", TekstRegel::Map,
     PAD(RapportMap)},
    {"EdtMapSjablonen", 2, "Standaard mappen", "Eigen sjablonen en invoegtoepassingen",
     TekstRegel::Map, PAD(SjablonenMap)},
    {"edtSjabloonVG", 2, "Standaard tekstrapporten", "Voorgeslacht", TekstRegel::Sjabloon,
     PAD(SjabloonVoorgeslacht)},
    {"edtSjabloonPersoon", 2, "Standaard tekstrapporten", "Persoonskaart", TekstRegel::Sjabloon,
     PAD(SjabloonPersoonskaart)},
    {"edtSjabloonNG", 2, "Standaard tekstrapporten", "Nageslacht", TekstRegel::Sjabloon,
     PAD(SjabloonNageslacht)},
    {"edtSjabloonGrafischVG", 2, "Standaard grafische rapporten", "Voorgeslacht",
     TekstRegel::Sjabloon, PAD(SjabloonVoorgeslachtGrafisch)},
    {"edtSjabloonGrafischNG", 2, "Standaard grafische rapporten", "Nageslacht",
     TekstRegel::Sjabloon, PAD(SjabloonNageslachtGrafisch)},
    {"EdtGrafischBreed", 3, "Formaat grafisch veld", "Breedte (em)", TekstRegel::Geheel,
     GETAL(GrafischVeldBreedte)},
    {"EdtGrafischVoorgeslacht", 3, "Kwartierstaat", "Generaties per pagina", TekstRegel::MinTwee,
     GETAL(GrafischGeneratiesVoorgeslacht)},
    {"EdtGrafischNageslacht", 3, "Nageslacht", "Generaties per pagina", TekstRegel::MinTwee,
     GETAL(GrafischGeneratiesNageslacht)},
    {"edtOvlLeeftijd", 4, "Ovl-afhandeling", "Tot ... jaar geleden", TekstRegel::Leeftijd,
     GETAL(OvlLeeftijd)},
    {"edtOvlTekst", 4, "Ovl-afhandeling", "de volgende tekst gebruiken", TekstRegel::Tekst,
     TEKST(OvlTekst)},
    {"EdtFotoBreedte", 4, "Formaat afbeelding", "Breedte (em)", TekstRegel::Foto,
     GETAL(FotoBreedte)},
    {"EdtFotoHoogte", 4, "Formaat afbeelding", "Hoogte (em)", TekstRegel::Foto, GETAL(FotoHoogte)},
    {"edtSamenhang", 5, "Overig", "Samenhang", TekstRegel::Tekst, TEKST(Samenhang)},
    {"GeboorteNa", 7, "Kalender", "Alleen geboren na:", TekstRegel::Datum,
     DATUM(KalenderGeborenNa)},
    {"OverlijdenNa", 7, "Kalender", "Alleen overleden na:", TekstRegel::Datum,
     DATUM(KalenderOverledenNa)},
    {"edtPrivacyOverlijden", 8, "Publiceer een persoon:", "jaar na overlijden, of",
     TekstRegel::Geheel, nullptr, [](VOORKEUR_REC& v) { return &v.PrivacyJaren[2]; }},
    {"edtPrivacyRelatie", 8, "Publiceer een persoon:", "jaar na relatie, of", TekstRegel::Geheel,
     nullptr, [](VOORKEUR_REC& v) { return &v.PrivacyJaren[1]; }},
    {"edtPrivacyGeboorte", 8, "Publiceer een persoon:", "jaar na geboorte", TekstRegel::Geheel,
     nullptr, [](VOORKEUR_REC& v) { return &v.PrivacyJaren[0]; }},
    {"edtAanduiding", 8, "Indien niet publiceren:", "Aanduiding", TekstRegel::Tekst,
     TEKST(TekstNietPubliek)},
    {"EdtMapVeiligheidskopie", 10, "Veiligheidskopie", "Standaardmap voor veiligheidskopie",
     TekstRegel::Map, PAD(MapVeiligheidskopie)},
    {"EdtCopyMax", 10, "Automatische veiligheidskopie", "Maximum aantal", TekstRegel::MinEen,
     GETAL(MaxVeiligheidskopieen)},
    {"edtNaam", 11, "Gebruiker", "Naam", TekstRegel::Tekst, TEKST(GebruikerNaam)},
    {"edtStraat", 11, "Gebruiker", "Straat", TekstRegel::Tekst, TEKST(GebruikerStraat)},
    {"edtPostcode", 11, "Gebruiker", "Postcode", TekstRegel::Tekst, TEKST(GebruikerPostcode)},
    {"edtPlaats", 11, "Gebruiker", "Plaats", TekstRegel::Tekst, TEKST(GebruikerPlaats)},
    {"edtProvincie", 11, "Gebruiker", "Provincie", TekstRegel::Tekst, TEKST(GebruikerProvincie)},
    {"edtLand", 11, "Gebruiker", "Land", TekstRegel::Tekst, TEKST(GebruikerLand)},
    {"edtTelefoon", 11, "Gebruiker", "Telefoon", TekstRegel::Tekst, TEKST(GebruikerTelefoon)},
    {"edtFax", 11, "Gebruiker", "Fax", TekstRegel::Tekst, TEKST(GebruikerFax)},
    {"edtEmail", 11, "Gebruiker", "E-mail", TekstRegel::Tekst, TEKST(GebruikerEmail)},
    {"edtWeb", 11, "Gebruiker", "Web", TekstRegel::Tekst, TEKST(GebruikerWeb)},
    {"EdtUrlTovan", 13, "Test", "URL Tovan", TekstRegel::Tekst, TEKST(TovanUrl)},
    {"MHErrorcode", 13, "Test", "HTTP Status", TekstRegel::Geheel, GETAL(MatchFoutcode)},
};

// The last number in a row is the index that KleurVeld and VoorkeurStaat::kleuren share. An index
// without a button, such as kKleurReserve576, is still loaded and saved with the rest.
const VoorkeurKleur kKleurKnoppen[] = {
    {"ButGrafischMan", 3, "Achtergrondkleur", "Man", kKleurGrafischMan},
    {"ButGrafischVrouw", 3, "Achtergrondkleur", "Vrouw", kKleurGrafischVrouw},
    {"ButGrafischMV", 3, "Achtergrondkleur", "M/V", kKleurGrafischMV},
    {"ButActief", 5, "Personen", "Standaard", kKleurStandaard},
    {"ButVoorouders", 5, "Personen", "Voorouders referentie", kKleurVoorouders},
    {"ButReferentie", 5, "Personen", "Referentie", kKleurReferentie},
    {"ButNageslacht", 5, "Personen", "Nageslacht referentie", kKleurNageslacht},
    {"ButHalf", 5, "Personen", "Halfbroer of -zus", kKleurHalfbroer, true},
    {"ButPassief", 5, "Personen", "Niet biologische relatie", kKleurNietBiologisch, true},
    {"ButVerwanten", 5, "Personen", "Overige verwanten", kKleurVerwanten, true},
    {"ButSelBack", 5, "Overig", "Selectie", kKleurSelectie},
    {"ButSelFront", 5, "Overig", "Kaders", kKleurPanelen},
    {"ButColEdit", 5, "Overig", "Invoer primair", kKleurInvoer},
    {"ButColInput", 5, "Overig", "Invoer secundair", kKleurAchtergrond},
};

// Reads up to the first NUL or to the end of the field, whichever comes first. A field filled to
// its last byte without a terminator is therefore read whole and not past its end.
std::string Lees(std::span<char> veld) {
  size_t n = 0;
  while (n < veld.size() && veld[n] != '\0') ++n;
  return std::string(veld.data(), n);
}

// A whole decimal number with optional sign and blanks around it, as the
// strict conversion takes it.
bool Geheel(const std::string& tekst, int32_t& uit) {
  // Just spaces are trimmed, so a tab makes the text invalid. Empty or blank text has no first
  // character and is refused here, before b is used as an offset.
  size_t b = tekst.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = tekst.find_last_not_of(' ');
  // For " 12 " b is 1 and e is 2, which gives a view of 2 characters. The view points into tekst,
  // so nothing is copied.
  std::string_view s(tekst.data() + b, e - b + 1);
  // from_chars takes a minus sign but no plus sign, so the plus is removed first. A plus on its
  // own leaves an empty range, which from_chars refuses.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  int64_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The second test makes the number cover the whole text: "12a" parses as 12 but stops at the a,
  // and is refused.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  // The value is parsed in 64 bits so that this test can see what does not fit in 32: 3000000000
  // is read without an error and refused here. A number too large even for 64 bits has already
  // failed with an error code.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  // The output is written on success alone; after a refusal the caller's variable still has its
  // old value.
  uit = static_cast<int32_t>(v);
  return true;
}

// The lenient form, for rules that correct a value instead of refusing it: text that is not a
// whole number counts as 0, and the caller brings that 0 into its own range.
int32_t GeheelOfNul(const std::string& tekst) {
  int32_t v = 0;
  return Geheel(tekst, v) ? v : 0;
}

// The bit of Vlaggen6846 that every save clears: a mark of the program's,
// read by nothing.
constexpr uint8_t kBewaardMerk = 0x40;

// What a folder field keeps for the folder on disk pad: the folder it holds
// when that is the same one, with or without a separator, so that OK
// without a change changes nothing; else pad with its separator.
std::string MapVoorVeld(const std::string& pad, const std::string& oud) {
  // The two folders are compared as text after both have their separator. With "/data/a" in the
  // field and "/data/a/" as the new folder both become "/data/a/", and the old "/data/a" is
  // returned, so the bytes in the block stay the same.
  std::string nieuw = MapMetScheiding(pad);
  return MapMetScheiding(oud) == nieuw ? oud : nieuw;
}

// A control missing from the state reads as empty text. The empty string is static because the
// result is a reference and must outlive the call. What empty means depends on the row: no date,
// the default template, or a refusal for a number under a strict rule.
const std::string& Tekst(const VoorkeurStaat& s, const char* naam) {
  static const std::string leeg;
  const auto it = s.teksten.find(naam);
  return it == s.teksten.end() ? leeg : it->second;
}

}  // namespace

// These spans point straight into the constant tables, so they stay valid for the whole run and
// nobody has to free them.
std::span<const VoorkeurPagina> VoorkeurPaginas() { return kPaginas; }
std::span<const VoorkeurVink> VoorkeurVinken() { return kVinken; }
std::span<const VoorkeurTekst> VoorkeurTeksten() { return kTeksten; }
std::span<const VoorkeurKleur> VoorkeurKleuren() { return kKleurKnoppen; }

// The number of characters the field can hold. The path slot is tested first, because a path row
// has no text slot either and would otherwise end at 0, the answer for numbers and dates. For a
// text field one byte is kept for the closing NUL, so a field of 41 bytes gives 40.
int VoorkeurTekst::MaxLengte() const {
  if (pad != nullptr) return static_cast<int>(PadVeld<260>::kRuimte);
  if (tekst == nullptr) return 0;
  // The accessor needs a block before it can give a span. This one is there to be measured, and
  // its contents are not read.
  static VOORKEUR_REC leeg{};
  const size_t n = tekst(leeg).size();
  return n == 0 ? 0 : static_cast<int>(n - 1);
}

// The room for typed text, less what the stored form adds to it. A folder gains a separator: with
// room for 100, typing "/data" is stored as "/data/", one longer, and 99 is left. If blok already
// holds "/data" without a separator, that form is kept and the answer stays 100. Pass the block
// that will be saved into, since the outcome depends on the folder it holds now.
size_t VoorkeurTekst::PadRuimte(std::string_view getypt, VOORKEUR_REC& blok) const {
  const size_t n = static_cast<size_t>(MaxLengte());
  if (regel != TekstRegel::Map) return n;
  const std::string veld = MapVoorVeld(std::string(getypt), pad(blok)->Pad());
  // Both calls to min keep the unsigned subtractions from wrapping. The inner one matters when the
  // stored form is shorter than the typed one, as with "/data/" typed over a stored "/data": 5 -
  // min(5, 6) is 0, so nothing is taken off.
  return n - std::min(n, veld.size() - std::min(veld.size(), getypt.size()));
}

// Returns a reference into the block, so that one mapping serves both loading and saving. An index
// without a case of its own ends at Reserve580. A new colour therefore needs its case here, or it
// would share that field.
uint32_t& KleurVeld(VOORKEUR_REC& v, int index) {
  switch (index) {
    case kKleurStandaard:
      return v.KleurStandaard;
    case kKleurNietBiologisch:
      return v.KleurNietBiologisch;
    case kKleurHalfbroer:
      return v.KleurHalfbroer;
    case kKleurVoorouders:
      return v.KleurVoorouders;
    case kKleurReferentie:
      return v.KleurReferentie;
    case kKleurNageslacht:
      return v.KleurNageslacht;
    case kKleurVerwanten:
      return v.KleurVerwanten;
    case kKleurGrafischMan:
      return v.GrafischKleurMan;
    case kKleurGrafischVrouw:
      return v.GrafischKleurVrouw;
    case kKleurGrafischMV:
      return v.GrafischKleurMV;
    case kKleurSelectie:
      return v.KleurSelectie;
    case kKleurPanelen:
      return v.KleurPanelen;
    case kKleurAchtergrond:
      return v.KleurAchtergrond;
    case kKleurInvoer:
      return v.KleurInvoer;
    case kKleurReserve576:
      // The reserved fields are viewed as one 32-bit value, so each must be at least that wide.
      // They pass through the state like a colour, which lets a save put back what was loaded.
      return reinterpret_cast<uint32_t&>(v.Reserve576);
    default:
      return reinterpret_cast<uint32_t&>(v.Reserve580);
  }
}

// Pairs a control with the boxes it depends on. The list is written out in full: ChkOffline names
// ChkTovan and also ChkTabOnlineInformatie, on which ChkTovan itself depends, so no chain has to
// be followed. Some names, such as lblOvl1 and CmbMatchtype, have no row in the tables above.
// Saving does not look at these pairs: "abc" in EdtCopyMax is refused even when ChkCopyAfsluiten
// is off.
const std::vector<VoorkeurAfhankelijk>& VoorkeurAfhankelijkheden() {
  static const std::vector<VoorkeurAfhankelijk> lijst = {
      {"KGeslachten", {"ChkKAantal"}},
      {"ChkFotoSingle", {"ChkKFoto"}},
      {"ChkPREFPHOTPART", {"ChkKFoto"}},
      {"edtOvlLeeftijd", {"chkOvl"}},
      {"edtOvlTekst", {"chkOvl"}},
      {"lblOvl1", {"chkOvl"}},
      {"lblOvl2", {"chkOvl"}},
      {"lblOvl3", {"chkOvl"}},
      {"edtAanduiding", {"chkPrivacyAanduiding"}},
      {"_PREFGEDCPHOTPRIV", {"ChkGedcomMateriaal"}},
      {"_PREFGEDCONEPHOT", {"ChkGedcomMateriaal"}},
      {"_PREFGEDCPHOTCOPY", {"ChkGedcomMateriaal"}},
      {"EdtCopyMax", {"ChkCopyAfsluiten"}},
      {"ChkTovan", {"ChkTabOnlineInformatie"}},
      {"ChkStamboomNederland", {"ChkTabOnlineInformatie"}},
      {"CmbMatchtype", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"ChkMatchConfirmed", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"ChkMatchPending", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"ChkMatchRejected", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"TBMinimalmatchconfidence", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"ButTovanDefault", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"EdtUrlTovan", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"ChkOffline", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"MHErrorcode", {"ChkTabOnlineInformatie", "ChkTovan"}},
      {"ChkCallMMAPIFromHElmrod", {"ChkTabOnlineInformatie", "ChkTovan"}},
  };
  return lijst;
}

// Gives the group of boxes that belongs to box, or null when box heads no group. The lists are
// built at the first call and live for the rest of the run, so the caller may keep the pointer but
// does not own it. Being in a group is not the same as heading one: ChkTovan is in two lists here,
// yet asking for it gives null.
const std::vector<const char*>* VoorkeurShiftGroep(const std::string& box) {
  static const std::vector<const char*> hints = {"ChkHint",
                                                 "ChkDtbVast",
                                                 "ChkZekerheid",
                                                 "ChkGeslacht",
                                                 "ChkVisLeeftijd",
                                                 "ChkVisMateriaal",
                                                 "ChkVisNotitie",
                                                 "ChkAutoTab",
                                                 "ChkVerwantGraad",
                                                 "ChkTabOnlineInformatie",
                                                 "ChkStamboomNederland",
                                                 "ChkTovan"};
  // Written out by hand, so a new box on the text page does not join by itself. The radio buttons,
  // the two date boxes and ChkTekstKwartierherhaling are on that page but not in this group.
  static const std::vector<const char*> tekst = {
      "chkSecret",         "ChkKNotGeboorte", "ChkKNotOverlijden", "ChkKNotPersoon",
      "ChkNotDiversen",    "ChkKNotHuwelijk", "ChkKBron",          "ChkKFoto",
      "ChkReligie",        "ChkFunctie",      "ChkKAdres",         "ChkKBeroep",
      "ChkKOverig",        "ChkKGetuigen",    "ChkKKinderen",      "ChkOpleiding",
      "ChkOnderscheiding", "ChkHeerlijkheid", "ChkPredikaat",      "ChkTitel",
      "ChkVermelding",     "ChkFotoSingle",   "ChkPREFPHOTPART",   "chkOvl"};
  // Taken from the table, so a new box on the export page joins without a change here. Radio
  // buttons are left out, because giving them all one value makes no sense where one of several is
  // to be chosen.
  static const std::vector<const char*> gedcom = [] {
    std::vector<const char*> l;
    for (const VoorkeurVink& v : kVinken) {
      if (v.pagina == kPaginaUitvoer && !v.radio) l.push_back(v.naam);
    }
    return l;
  }();
  static const std::vector<const char*> online = {"ChkTabOnlineInformatie", "ChkStamboomNederland",
                                                  "ChkTovan"};
  static const std::map<std::string, std::vector<const char*>> kolommen = [] {
    std::map<std::string, std::vector<const char*>> m;
    for (const char* kolom : {"Tab", "Lijst", "Persoon"}) {
      std::vector<const char*> l;
      for (const VoorkeurVink& v : kVinken) {
        const std::string n = v.naam;
        // The prefix is 13 characters long and the longest column word is 7, so once the first two
        // tests pass, the subtraction cannot go below zero. For "ChkAanduidingBestandTab", 23
        // characters, the comparison with "Tab" starts at 20. A marker box that should join its
        // column has to keep both this prefix and the ending.
        if (n.rfind("ChkAanduiding", 0) == 0 && n.size() > 13 &&
            n.compare(n.size() - std::string(kolom).size(), std::string::npos, kolom) == 0) {
          l.push_back(v.naam);
        }
      }
      m[std::string("ChkAanduidingNotitie") + kolom] = l;
    }
    return m;
  }();
  if (box == "ChkHint") return &hints;
  if (box == "chkSecret") return &tekst;
  if (box == "ChkGedcomBeveiligdeTekst") return &gedcom;
  if (box == "ChkTabOnlineInformatie") return &online;
  const auto it = kolommen.find(box);
  return it == kolommen.end() ? nullptr : &it->second;
}

// The block is not const, because the accessors hand out writable pointers and because a font size
// of 0 is replaced in the block itself. A copy meant for VoorkeurenGewijzigd differs in that field
// if it was taken before this call.
VoorkeurStaat LaadVoorkeurStaat(VOORKEUR_REC& v) {
  VoorkeurStaat s;
  for (const VoorkeurVink& vink : kVinken) s.vinken[vink.naam] = vink.lees(v);
  for (const VoorkeurTekst& t : kTeksten) {
    std::string tekst;
    // The slots are tested in the same order as in BewaarVoorkeurStaat. Keep the two chains in
    // step, or a row would be read as one kind of field and written as another.
    if (t.getal) {
      const int32_t waarde = *t.getal(v);
      // A photo size of 0 is shown as 10, the same value that saving puts in its place. The block
      // keeps its 0 here, so a save without any typing still turns it into 10.
      tekst = std::to_string(t.regel == TekstRegel::Foto && waarde == 0 ? 10 : waarde);
    } else if (t.datum) {
      const uint32_t d = *t.datum(v);
      // Zero stands for no date and becomes empty text; saving turns blank text back into 0.
      tekst = d == 0 ? std::string() : DatumToTekst(Datum(d), 0, false);
    } else if (t.tekst) {
      tekst = Lees(t.tekst(v));
    } else if (t.pad) {
      const std::string pad = t.pad(v)->Pad();
      // The stored form of the path is preferred, and PathToProgramText steps in when there is
      // none. Saving goes back through ProgramTextToPath.
      tekst = platform::PathToStoredText(pad).value_or(platform::PathToProgramText(pad));
    }
    s.teksten[t.naam] = tekst;
  }
  // Runs over all indices, those without a button included, so that the save finds a value for
  // each of them.
  for (int i = 0; i < kAantalKleuren; ++i) s.kleuren[i] = KleurVeld(v, i);
  s.lettertype = VeldTekst(v.RapportLettertype);
  // Unlike the photo size, this default goes into the block as well, before the text and the list
  // position are taken from it.
  if (v.RapportLettergrootte == 0) v.RapportLettergrootte = 12;
  s.lettergrootteTekst = std::to_string(v.RapportLettergrootte);
  const auto it = std::find(kRapportLettergroottes.begin(), kRapportLettergroottes.end(),
                            v.RapportLettergrootte);
  // The index is -1 for a size outside the list. The text still carries the number, and saving
  // goes by the text as long as it is not empty.
  s.lettergrootteIndex = it == kRapportLettergroottes.end()
                             ? -1
                             : static_cast<int>(it - kRapportLettergroottes.begin());
  s.compressie = v.VeiligheidskopieCompressie;
  s.matchType = v.MatchType();
  s.minimaleBetrouwbaarheid = v.MinimaleBetrouwbaarheid;
  s.lettergrootte = v.Lettergrootte;
  return s;
}

// Finds the template by the control name from kTeksten, so renaming a template row there must be
// repeated here. A name without a case gives an empty string, and the field then stays empty.
std::string StandaardSjabloon(const std::string& naam, const VoorkeurOmgeving& omgeving) {
  const std::string tekst = MapMetScheiding(omgeving.programmaMap) + "Helmrod sjablonen/";
  if (naam == "edtSjabloonNG") return tekst + "Helmrod rapporten/Parenteel.hsj";
  if (naam == "edtSjabloonPersoon") return tekst + "Helmrod rapporten/Persoonskaart.hsj";
  if (naam == "edtSjabloonVG") return tekst + "Helmrod rapporten/Kwartierstaat.hsj";
  if (naam == "edtSjabloonGrafischVG") {
    return tekst + "Grafische rapporten/Kwartierstaat (Grafisch).hsj";
  }
  if (naam == "edtSjabloonGrafischNG")
    return tekst + "Grafische rapporten/Parenteel (Grafisch).hsj";
  return {};
}

// Returns false at the first value it refuses, with the reason in fout and blok unchanged. On
// success fout is left as it was, so go by the result and not by the text.
bool BewaarVoorkeurStaat(const VoorkeurStaat& s, VOORKEUR_REC& blok,
                         const VoorkeurOmgeving& omgeving, std::string& fout) {
  // All changes go into this copy. Writing to blok directly would leave it half changed when a
  // later row fails.
  VOORKEUR_REC kopie = blok;
  std::vector<std::string> mappen;
  for (const VoorkeurVink& vink : kVinken) {
    const auto it = s.vinken.find(vink.naam);
    // A box that is missing from the state keeps its present value, unlike a missing text, which
    // is handled as empty.
    if (it != s.vinken.end()) vink.zet(kopie, it->second);
  }
  for (const VoorkeurTekst& t : kTeksten) {
    std::string tekst = Tekst(s, t.naam);
    const std::string veldNaam = t.label;
    if (t.getal) {
      int32_t waarde = 0;
      switch (t.regel) {
        case TekstRegel::Generaties:
          // This rule does not refuse anything: empty text or "abc" counts as 0 and becomes 1, and
          // 120 becomes 99.
          waarde = std::clamp(GeheelOfNul(tekst), 1, 99);
          break;
        case TekstRegel::Leeftijd:
          // Lenient as well: "-5" and unreadable text both become 0.
          waarde = std::max(GeheelOfNul(tekst), 0);
          break;
        default:
          // The remaining rules demand a real whole number, and an empty text is refused too.
          // After that MinTwee raises 1 to 2, MinEen turns 0 into 1, and Foto replaces 0 or less
          // by 10. Geheel has no correction of its own.
          if (!Geheel(tekst, waarde)) {
            fout = "'" + tekst + "' is geen geldig geheel getal (" + veldNaam + ").";
            return false;
          }
          if (t.regel == TekstRegel::MinTwee) waarde = std::max(waarde, 2);
          if (t.regel == TekstRegel::MinEen && waarde == 0) waarde = 1;
          if (t.regel == TekstRegel::Foto && waarde <= 0) waarde = 10;
          break;
      }
      *t.getal(kopie) = waarde;
    } else if (t.datum) {
      uint32_t d = 0;
      // A text of nothing but spaces means no date. It skips the parser and stores 0, so it is not
      // reported as an invalid date.
      if (tekst.find_first_not_of(' ') != std::string::npos) {
        // A text read only in part is refused like one not read at all:
        // the settings are checked as a whole, with no question between.
        const GetypteDatum gelezen = LeesGetypteDatum(tekst);
        d = gelezen.datum.GetWaarde();
        if (d == 0 || !gelezen.heel) {
          fout = "'" + tekst + "' is geen geldige datum (" + veldNaam + ").";
          return false;
        }
      }
      *t.datum(kopie) = d;
    } else if (t.tekst) {
      std::span<char> veld = t.tekst(kopie);
      // A text that does not fit is reported instead of cut. The limit in the message is one less
      // than the field, for the closing NUL.
      if (!platform::StoreWhole(veld, tekst)) {
        fout = "De tekst van '" + veldNaam + "' is te lang (ten hoogste " +
               std::to_string(veld.size() - 1) + " tekens).";
        return false;
      }
    } else if (t.pad) {
      PadVeld<260>& veld = *t.pad(kopie);
      // The default template is a path on disk; one the field cannot hold
      // whole stays empty and is worked out again at the next load.
      if (t.regel == TekstRegel::Sjabloon && tekst.empty())
        tekst = PadVeldVorm(StandaardSjabloon(t.naam, omgeving), veld.kRuimte).value_or("");
      std::string pad = platform::ProgramTextToPath(tekst);
      // Done before the comparison below, so that a folder which differs by its separator alone
      // counts as unchanged.
      if (t.regel == TekstRegel::Map) pad = MapVoorVeld(pad, veld.Pad());
      // A path equal to the one in the field is not written again. The bytes stay the same and
      // VoorkeurenGewijzigd sees no difference, and a path that is already there cannot be refused
      // for its length.
      if (pad != veld.Pad() && !ZetVeldPad(veld, pad)) {
        fout = "De tekst van '" + veldNaam + "' is te lang (ten hoogste " +
               std::to_string(veld.kRuimte) + " tekens).";
        return false;
      }
      // The typed text is kept, because the error message shows it. An unchanged folder is listed
      // too, so one that has disappeared from the disk is made again at the next save. An empty
      // field asks for no folder.
      if (t.regel == TekstRegel::Map && !tekst.empty()) mappen.push_back(tekst);
    }
  }
  // Writes back all indices, the reserved ones included. A state that does not come from
  // LaadVoorkeurStaat must fill them too, or it would change those fields.
  for (int i = 0; i < kAantalKleuren; ++i) KleurVeld(kopie, i) = s.kleuren[i];
  // The font size: the item, or the number typed (10 when it is none).
  kopie.RapportLettergrootte = s.lettergrootteIndex;
  if (!s.lettergrootteTekst.empty()) {
    int32_t grootte = 0;
    kopie.RapportLettergrootte = Geheel(s.lettergrootteTekst, grootte) ? grootte : 10;
  }
  // The field keeps Windows-1252 only, and the reports name the font by it.
  if (s.lettertype.find(platform::kPadBegin) != std::string::npos) {
    fout = TranslateTekst(
               "De naam van dit lettertype bevat tekens die de instellingen niet kunnen "
               "bewaren. Kies een ander lettertype: ") +
           s.lettertype;
    return false;
  }
  // The extra 1 is for the closing NUL. A name that is too long is refused, since a shortened one
  // would no longer name the same font.
  if (s.lettertype.size() + 1 > sizeof kopie.RapportLettertype) {
    fout = "De naam van het lettertype is te lang.";
    return false;
  }
  ZetVeldTekst(kopie.RapportLettertype, s.lettertype);
  kopie.VeiligheidskopieCompressie = s.compressie;
  kopie.SetMatchType(s.matchType);
  kopie.MinimaleBetrouwbaarheid = s.minimaleBetrouwbaarheid;
  kopie.Lettergrootte = s.lettergrootte;
  // Cleared in the copy whatever blok had, so a save can change this bit without any change by the
  // user. That is why VoorkeurenGewijzigd leaves it out of its comparison.
  kopie.Vlaggen6846 = static_cast<uint8_t>(kopie.Vlaggen6846 & ~kBewaardMerk);
  // Folders last: a text that fails above has made none of them.
  for (const std::string& map : mappen) {
    const std::string pad = platform::ProgramTextToPath(map);
    std::error_code ec;
    // The error_code overloads report a failure without throwing, so a bad path ends in the
    // message below instead of an exception.
    if (fs::is_directory(pad, ec)) continue;
    fs::create_directories(pad, ec);
    // What counts is whether the folder is there afterwards, not what create_directories returned,
    // as that also gives false for a folder that exists. When a second folder fails, the first one
    // stays on disk although the settings are not saved.
    if (!fs::is_directory(pad, ec)) {
      fout = "Kan de map " + map + " niet maken.";
      return false;
    }
  }
  // The one place where the caller's block changes. It comes after the last step that can fail.
  blok = kopie;
  return true;
}

// na is passed by value, so its mark can be adjusted without touching the caller's block. The bit
// is taken over from voor: with 0x41 before and 0x01 after, na becomes 0x41 and the two count as
// equal.
bool VoorkeurenGewijzigd(const VOORKEUR_REC& voor, VOORKEUR_REC na) {
  na.Vlaggen6846 =
      static_cast<uint8_t>((na.Vlaggen6846 & ~kBewaardMerk) | (voor.Vlaggen6846 & kBewaardMerk));
  // Compares all bytes, so reserved fields and whatever stands after the NUL in a text field count
  // as well. This is why saving leaves an unchanged path alone.
  return std::memcmp(&voor, &na, sizeof na) != 0;
}

// Sets the standard colours in an array the caller has already filled. The three chart colours and
// the reserved entries are not touched and keep what k holds. The colours for Halfbroer and Invoer
// come from the caller, as grijs and venster.
void ZetStandaardKleuren(std::array<uint32_t, kAantalKleuren>& k, uint32_t grijs,
                         uint32_t venster) {
  k[kKleurStandaard] = 0x000000;
  k[kKleurNietBiologisch] = 0x494949;
  k[kKleurHalfbroer] = grijs;
  k[kKleurVoorouders] = 0x77003C;
  k[kKleurReferentie] = 0x0000FF;
  k[kKleurNageslacht] = 0x008000;
  k[kKleurVerwanten] = 0x000000;
  k[kKleurSelectie] = 0xE8E8E8;
  k[kKleurPanelen] = 0xD3D9DC;
  k[kKleurAchtergrond] = 0xF0FBFF;
  k[kKleurInvoer] = venster;
}

// Adds the key and the language to the address, each only if it passes its check. With "1aF" and
// "nl" the query is "partner=1aF&lang=nl"; with the language alone it is "lang=nl"; with neither,
// the address comes back without a question mark. A value that fails is left out without an error.
std::string MatchPrivacyAdres(const std::string& sleutel, const std::string& taal) {
  std::string adres =
      "https://www.myheritage.com/FP/Company/matches-for-partners-privacy-policy.php";
  std::string query;
  // Only a key of hexadecimal digits goes into the address.
  const bool sleutelGoed =
      !sleutel.empty() && std::all_of(sleutel.begin(), sleutel.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      });
  if (sleutelGoed) query += "partner=" + sleutel;
  // Exactly two ASCII letters: "nl" passes, while "nl-NL" is dropped as a whole and not shortened.
  const bool taalGoed = taal.size() == 2 && std::all_of(taal.begin(), taal.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                        });
  // The ampersand appears only when the key is already in the query. The literal "lang=" is made a
  // std::string because two plain character pointers cannot be added together.
  if (taalGoed) query += (query.empty() ? "" : "&") + std::string("lang=") + taal;
  return query.empty() ? adres : adres + "?" + query;
}

namespace {
// Shared by the reader and the writer below. With another name, a key stored earlier would no
// longer be found.
constexpr char kSleutelNaam[] = "MatchClientSleutel";
}

// Gives an empty string both when there is no register and when the value cannot be read, so the
// caller cannot tell the two apart.
std::string MatchClientSleutel() {
  Register* reg = HuidigRegister();
  if (reg == nullptr) return {};
  return reg->ReadString(kHelmrodKey, kSleutelNaam).value_or("");
}

// Without a register nothing is stored and the result is still true. False therefore means that
// there was a register and that WriteString reported a failure.
bool ZetMatchClientSleutel(const std::string& sleutel) {
  Register* reg = HuidigRegister();
  return reg == nullptr || reg->WriteString(kHelmrodKey, kSleutelNaam, sleutel);
}
