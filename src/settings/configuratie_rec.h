// The settings record: one fixed layout of 10872 bytes that is also the one
// record of the settings file. The C++ members stand exactly at their file
// offsets (checked below), but bytes reach and leave the disk only through
// EncodeConfiguratie / DecodeConfiguratie, which go through the little-endian
// helpers. Texts are NUL-terminated Windows-1252 bytes; a field that keeps a
// folder or file is a PadVeld (settings/veld_pad.h), read only as the path
// on disk. Reserved bytes and bits keep whatever the file held.
//
// Plain data; the global instance lives in mainwin/configuratie.h and is
// used on the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "settings/veld_pad.h"

inline constexpr size_t kConfiguratieGrootte = 10872;  // CONFIGURATIE_REC
inline constexpr size_t kVoorkeurOffset = 264;         // Voorkeur inside it
inline constexpr size_t kVoorkeurGrootte = kConfiguratieGrootte - kVoorkeurOffset;  // 10608

// Getter and setter of one bit of a flag byte or word. Bits the record does
// not name are never touched, so reserved bits survive every change.
#define HELMROD_VLAG(Naam, veld, bit)                                        \
  bool Naam() const { return ((veld >> (bit)) & 1u) != 0; }                  \
  void Set##Naam(bool aan) {                                                 \
    using T = decltype(veld);                                                \
    veld = aan ? static_cast<T>(veld | (1u << (bit)))                        \
               : static_cast<T>(veld & ~static_cast<unsigned>(1u << (bit))); \
  }

// One entry of the recent-files list (260 bytes). The person id is an
// unaligned little-endian word, so it is kept as bytes.
struct RecentBestand {
  PadVeld<255> Pad;  // at most 254 bytes; byte 254 stays 0
  uint8_t PersoonIdBytes[4];
  uint8_t Reserve259;

  uint32_t PersoonId() const;
  void SetPersoonId(uint32_t id);
};

// The preference block, record bytes 264..10871. Member comments give the
// record offset where the name alone does not say what the field is.
struct VOORKEUR_REC {
  uint8_t Vlaggen264;
  uint8_t Vlaggen265;
  uint8_t Vlaggen266;
  uint8_t Reserve267;
  int32_t KGeslachten;  // generations of text reports when KAantal is set
  uint8_t Vlaggen272;
  uint8_t Vlaggen273;
  uint8_t Vlaggen274;
  uint8_t Vlaggen275;
  uint8_t Reserve276;
  uint8_t Reserve277;
  PadVeld<260> StartMap;
  uint8_t Opvulling538[2];
  uint32_t KalenderGeborenNa;  // packed date, 0: no limit
  uint8_t Reserve544[4];
  uint32_t KalenderOverledenNa;
  uint32_t KleurStandaard;  // colours: 0x00BBGGRR or 0x80000000 + system index
  uint32_t KleurNietBiologisch;
  uint32_t KleurHalfbroer;
  uint32_t KleurVoorouders;
  uint32_t KleurNageslacht;
  uint32_t KleurReferentie;
  int32_t Reserve576;
  int32_t Reserve580;
  uint8_t Reserve584;
  char Samenhang[523];       // shown in diagnostics mode only, emptied at load
  int32_t KolomBreedte[19];  // person-list columns, by column kind
  uint8_t Reserve1184[4];
  int32_t KolomVolgorde[19];  // column kind per display column
  uint8_t Reserve1264[4];
  int32_t KolomZichtbaar[19];
  uint8_t Reserve1344[4];
  int32_t KolomBreedteBewaard[19];  // width given back when a kind is shown again
  uint8_t Reserve1424[4];
  uint8_t DtbVast;
  PadVeld<260> GedcomImportMap;
  PadVeld<260> GedcomExportMap;
  PadVeld<260> RapportMap;
  char Reserve2209[260];
  PadVeld<260> GedcomStamboomMap;
  PadVeld<260> LaatsteOpenMap;
  char Reserve2989[260];
  char Reserve3249[260];
  RecentBestand RecenteBestanden[10];  // ends at the first empty path
  uint8_t Reserve6109;
  char Reserve6110[260];
  char Reserve6370[260];
  uint8_t Opvulling6630[2];
  float Reserve6632[4];
  char RapportLettertype[64];
  int32_t RapportLettergrootte;
  char Zekerheidstekst[4][32];  // Zeker, Waarschijnlijk, Twijfelachtig, Onbetrouwbaar
  uint8_t Reserve6844;
  uint8_t Vlaggen6845;
  uint8_t Vlaggen6846;
  uint8_t Reserve6847[5];
  int32_t HoofdTabPositie;
  int32_t BreedteChronologie;
  int32_t BreedteLinks;
  int32_t PositieTBBestand[2];  // tool-bar dock positions: left, top
  int32_t PositieTBGoto[2];
  int32_t PositieTBFamilie[2];
  int32_t PositieTBOverzicht[2];
  PadVeld<260> MapVeiligheidskopie;
  int32_t FotoBreedte;  // in em
  int32_t FotoHoogte;
  int32_t GrafischVeldBreedte;
  int32_t Reserve7168;
  int32_t Sorteersleutels[19];  // column kind + 1, ended by 0 or after 19
  uint8_t Reserve7248[4];
  char Reserve7252[2];
  uint8_t Opvulling7254[2];
  int32_t VensterPositie[4];   // main window: left, top, height, width
  int32_t PersonenVenster[4];  // window blocks: see the window that owns each
  int32_t FotoVenster[4];
  int32_t PreviewVenster[4];
  uint8_t Reserve7320[16];
  int32_t TekstenVenster[4];
  int32_t Vensterlijst[4];
  int32_t KalenderVenster[4];
  uint8_t ZichtbareWerkbalken;  // one bit per tool bar, see ToolbarZichtbaar
  uint8_t Vlaggen7385;
  uint8_t Vlaggen7386;
  uint8_t Vlaggen7387;
  uint8_t Reserve7388[4];
  int32_t VeiligheidskopieCompressie;  // 1..9
  uint8_t Reserve7396[32];
  int32_t MaxVeiligheidskopieen;
  uint8_t Reserve7432[20];
  int32_t ControleVenster[4];
  int32_t NotitieVenster[4];
  char GebruikerNaam[64];
  char GebruikerStraat[64];
  char GebruikerPostcode[64];
  char GebruikerPlaats[64];
  char GebruikerProvincie[64];
  char GebruikerLand[64];
  char GebruikerTelefoon[64];
  char GebruikerFax[64];
  char GebruikerEmail[64];
  char GebruikerWeb[64];
  PadVeld<260> SjabloonVoorgeslacht;
  PadVeld<260> SjabloonPersoonskaart;
  PadVeld<260> SjabloonNageslacht;
  uint8_t HuwelijkTab[3];  // last page per relation form: marriage, partnership, living together
  uint8_t Opvulling8907;
  PadVeld<260> SjablonenMap;
  PadVeld<260> TaalMapGebruiker;
  int32_t ControleAantal;
  uint8_t OvlAfhandeling;
  uint8_t Opvulling9433[3];
  int32_t OvlLeeftijd;
  char OvlTekst[256];
  uint8_t LeeftijdsoverzichtZichtbaar;
  uint8_t AutomatischTabbladen;
  uint8_t Opvulling9698[2];
  int32_t RelatieVenster[4];
  uint32_t KleurSelectie;
  uint32_t KleurPanelen;  // also the grid lines of the lists
  uint32_t KleurAchtergrond;
  int32_t Reserve9728;
  uint32_t KleurInvoer;
  uint8_t GekleurdeRasters;
  uint8_t Opvulling9737[3];
  int32_t PrivacyJaren[3];  // after birth, relation, death
  uint8_t PrivacyfilterAan;
  uint8_t PrivacyUitsluiten;
  uint8_t PrivacyAlleenNaam;
  uint8_t PrivacyAanduiding;
  char TekstNietPubliek[64];
  uint8_t PrivacyAlleVoorwaarden;
  uint8_t BeveiligdeTekstTonen;
  uint8_t PrivacyRapport;
  uint8_t Reserve9823;
  int32_t SorteerGeneraties;  // depth of sort key 18, less one; no page edits it
  uint32_t KleurVerwanten;
  int32_t VerwantschapVenster[6];
  uint8_t Reserve9856[8];
  int32_t GroepVensterTop;
  int32_t GroepVensterLeft;
  int32_t GroepVensterHoogte;
  int32_t GroepVensterBreedte;
  uint8_t GroepSelectieOpties[13];
  uint8_t Opvulling9893[3];
  int32_t Reserve9896;
  int32_t RapportenVenster[5];
  int32_t KolombreedteVerwanten;
  uint8_t Vlaggen9924;
  uint8_t Vlaggen9925;
  uint8_t Vlaggen9926;
  uint8_t Vlaggen9927;
  uint8_t Vlaggen9928;
  uint8_t Vlaggen9929;
  uint16_t Vlaggen9930;
  int32_t GroepSelectieSoort;
  int32_t PositieTBZoek[2];
  int32_t KolombreedteVerwantschap[2];
  int32_t KolombreedteChronologie;
  int32_t KolombreedtesFeiten[2];
  uint8_t MateriaalZichtbaar;
  uint8_t NotitieZichtbaar;
  uint8_t GroepSelectieOpties2[2];
  int32_t Reserve9968[4];
  int32_t PluginVenster[4];
  PadVeld<260> SjabloonVoorgeslachtGrafisch;
  PadVeld<260> SjabloonNageslachtGrafisch;
  uint32_t GrafischKleurMan;
  uint32_t GrafischKleurVrouw;
  uint32_t GrafischKleurMV;
  int32_t GrafischGeneratiesVoorgeslacht;
  int32_t GrafischGeneratiesNageslacht;
  uint8_t GrafischGeslachtsaanduiding;
  uint8_t GroepSelectieOpties3[4];
  uint8_t Opvulling10545[3];
  int32_t KolombreedteFeiten2;
  int32_t TekstenPaneelBreedte;
  int32_t TekstenKolombreedtes[2];
  uint8_t TekstKwartierHerhaling;
  uint8_t Opvulling10565[3];
  int32_t Reserve10568[3];
  int32_t Lettergrootte;
  int32_t HelpVenster[4];
  char TovanUrl[260];
  int32_t Reserve10860;
  int32_t MinimaleBetrouwbaarheid;  // percent
  int32_t MatchFoutcode;

  // Bits of the flag bytes (named after their record offset).
  HELMROD_VLAG(GNumOp, Vlaggen264, 5)
  HELMROD_VLAG(GNumSub, Vlaggen264, 6)
  HELMROD_VLAG(GNumRom, Vlaggen264, 7)
  HELMROD_VLAG(KLijnMan, Vlaggen265, 0)
  HELMROD_VLAG(KLijnVrouw, Vlaggen265, 1)
  HELMROD_VLAG(KNotPersoon, Vlaggen265, 2)
  HELMROD_VLAG(KNotGeboorte, Vlaggen265, 3)
  HELMROD_VLAG(KNotHuwelijk, Vlaggen265, 4)
  HELMROD_VLAG(KNotOverlijden, Vlaggen265, 5)
  HELMROD_VLAG(KKinderen, Vlaggen265, 6)
  HELMROD_VLAG(KBron, Vlaggen265, 7)
  HELMROD_VLAG(KFoto, Vlaggen266, 0)
  HELMROD_VLAG(KAantal, Vlaggen266, 1)
  HELMROD_VLAG(HintsZichtbaar, Vlaggen266, 2)
  HELMROD_VLAG(ZekerheidZichtbaar, Vlaggen272, 0)
  HELMROD_VLAG(KReligie, Vlaggen272, 1)
  HELMROD_VLAG(KBeroep, Vlaggen272, 2)
  HELMROD_VLAG(KAdres, Vlaggen272, 3)
  HELMROD_VLAG(KOverig, Vlaggen272, 4)
  HELMROD_VLAG(GeslachtZichtbaar, Vlaggen272, 5)
  HELMROD_VLAG(KGetuigen, Vlaggen272, 6)
  HELMROD_VLAG(VerwantschapAutomatisch, Vlaggen272, 7)
  HELMROD_VLAG(KCode, Vlaggen273, 1)
  HELMROD_VLAG(AanduidingNotitieTab, Vlaggen273, 2)
  HELMROD_VLAG(AanduidingBestandTab, Vlaggen273, 3)
  HELMROD_VLAG(AanduidingFeitenTab, Vlaggen273, 4)
  HELMROD_VLAG(AanduidingTodoTab, Vlaggen273, 5)
  HELMROD_VLAG(AanduidingNotitieLijst, Vlaggen273, 6)
  HELMROD_VLAG(AanduidingBestandLijst, Vlaggen273, 7)
  HELMROD_VLAG(AanduidingFeitenLijst, Vlaggen274, 0)
  HELMROD_VLAG(AanduidingTodoLijst, Vlaggen274, 1)
  HELMROD_VLAG(AanduidingNotitiePersoon, Vlaggen274, 2)
  HELMROD_VLAG(AanduidingBestandPersoon, Vlaggen274, 3)
  HELMROD_VLAG(AanduidingFeitenPersoon, Vlaggen274, 4)
  HELMROD_VLAG(AanduidingTodoPersoon, Vlaggen274, 5)
  HELMROD_VLAG(KIndex, Vlaggen274, 7)
  HELMROD_VLAG(DatumDagnaam, Vlaggen275, 0)
  HELMROD_VLAG(DatumMaandnaam, Vlaggen275, 1)
  HELMROD_VLAG(VeiligheidskopieBijAfsluiten, Vlaggen275, 3)
  HELMROD_VLAG(ZoekUpdatesBijStart, Vlaggen6845, 5)
  HELMROD_VLAG(Gendex, Vlaggen6845, 6)
  HELMROD_VLAG(OnlineInformatieTonen, Vlaggen6845, 7)
  HELMROD_VLAG(MyHeritageAan, Vlaggen6846, 0)
  HELMROD_VLAG(StamboomNederland, Vlaggen6846, 1)
  HELMROD_VLAG(MatchOnbevestigd, Vlaggen6846, 2)
  HELMROD_VLAG(MatchBevestigd, Vlaggen6846, 3)
  HELMROD_VLAG(MatchAfgewezen, Vlaggen6846, 4)
  HELMROD_VLAG(NieuweVersieGetoond, Vlaggen6846, 5)
  HELMROD_VLAG(MyHeritageDirect, Vlaggen6846, 7)
  HELMROD_VLAG(InfoCursor, Vlaggen7385, 0)
  HELMROD_VLAG(VeiligheidskopieMetMateriaal, Vlaggen7385, 4)
  HELMROD_VLAG(BestandsherstelBijVeiligheidskopie, Vlaggen7385, 5)
  HELMROD_VLAG(PerGeneratie, Vlaggen7386, 0)
  HELMROD_VLAG(PerTak, Vlaggen7386, 1)
  HELMROD_VLAG(VensterlijstOpen, Vlaggen7386, 2)
  HELMROD_VLAG(VensterlijstVast, Vlaggen7386, 3)
  HELMROD_VLAG(EenFoto, Vlaggen7386, 4)
  HELMROD_VLAG(RapportDetails, Vlaggen7386, 6)
  HELMROD_VLAG(VensterlijstGroot, Vlaggen7386, 7)
  HELMROD_VLAG(PersonenlijstVast, Vlaggen7387, 2)  // sort lock of the person lists
  HELMROD_VLAG(GeenAutoAanvullen, Vlaggen7387, 3)
  HELMROD_VLAG(KHeerlijkheid, Vlaggen9924, 0)
  HELMROD_VLAG(KFunctie, Vlaggen9924, 1)
  HELMROD_VLAG(KOpleiding, Vlaggen9924, 2)
  HELMROD_VLAG(KOnderscheiding, Vlaggen9924, 3)
  HELMROD_VLAG(KPredikaat, Vlaggen9924, 4)
  HELMROD_VLAG(KTitel, Vlaggen9924, 5)
  HELMROD_VLAG(KVermelding, Vlaggen9924, 6)
  HELMROD_VLAG(KNotDiversen, Vlaggen9924, 7)
  HELMROD_VLAG(GedcomFeitAdres, Vlaggen9925, 0)
  HELMROD_VLAG(GedcomFeitBeroep, Vlaggen9925, 1)
  HELMROD_VLAG(GedcomFeitFunctie, Vlaggen9925, 2)
  HELMROD_VLAG(GedcomFeitHeerlijkheid, Vlaggen9925, 3)
  HELMROD_VLAG(GedcomFeitOnderscheiding, Vlaggen9925, 4)
  HELMROD_VLAG(GedcomFeitOpleiding, Vlaggen9925, 5)
  HELMROD_VLAG(GedcomFeitPredikaat, Vlaggen9925, 6)
  HELMROD_VLAG(GedcomFeitReligie, Vlaggen9925, 7)
  HELMROD_VLAG(GedcomFeitTitel, Vlaggen9926, 0)
  HELMROD_VLAG(GedcomFeitVermelding, Vlaggen9926, 1)
  HELMROD_VLAG(GedcomFeitOverig, Vlaggen9926, 2)
  HELMROD_VLAG(GedcomBeveiligdeTekst, Vlaggen9926, 3)
  HELMROD_VLAG(GedcomBron, Vlaggen9926, 4)
  HELMROD_VLAG(GedcomCode, Vlaggen9926, 5)
  HELMROD_VLAG(GedcomGetuigen, Vlaggen9926, 6)
  HELMROD_VLAG(GedcomKinderen, Vlaggen9926, 7)
  HELMROD_VLAG(GedcomMateriaal, Vlaggen9927, 0)
  HELMROD_VLAG(GedcomNotitieDiversen, Vlaggen9927, 1)
  HELMROD_VLAG(GedcomNotitieGeboorte, Vlaggen9927, 2)
  HELMROD_VLAG(GedcomNotitieOverlijden, Vlaggen9927, 3)
  HELMROD_VLAG(GedcomNotitiePersoon, Vlaggen9927, 4)
  HELMROD_VLAG(GedcomNotitieRelatie, Vlaggen9927, 5)
  HELMROD_VLAG(GedcomUitbreidingen, Vlaggen9927, 6)
  HELMROD_VLAG(GedcomAnsi, Vlaggen9927, 7)
  HELMROD_VLAG(GedcomAnsel, Vlaggen9928, 0)
  HELMROD_VLAG(GedcomAscii, Vlaggen9928, 1)
  HELMROD_VLAG(HedenNaarVerleden, Vlaggen9928, 2)
  HELMROD_VLAG(VerledenNaarHeden, Vlaggen9928, 3)
  HELMROD_VLAG(RapportZekerheid, Vlaggen9928, 4)
  HELMROD_VLAG(FotoPartner, Vlaggen9928, 5)
  HELMROD_VLAG(GroepSelectieOptie, Vlaggen9928, 6)
  HELMROD_VLAG(TBZoekZichtbaar, Vlaggen9928, 7)
  HELMROD_VLAG(VerwantschapsgraadTonen, Vlaggen9929, 0)
  HELMROD_VLAG(KwartierNummering, Vlaggen9929, 1)
  HELMROD_VLAG(KwartierHerhaling, Vlaggen9929, 2)
  HELMROD_VLAG(AlleenGeregistreerdeVoorouders, Vlaggen9929, 3)
  HELMROD_VLAG(GedcomUtf8, Vlaggen9929, 6)
  HELMROD_VLAG(DatumsEnPlaatsen, Vlaggen9929, 7)
  HELMROD_VLAG(GedcomEenFoto, Vlaggen9930, 0)
  HELMROD_VLAG(GedcomAlleenPubliek, Vlaggen9930, 1)
  HELMROD_VLAG(GedcomFotoKopie, Vlaggen9930, 2)
  HELMROD_VLAG(GedcomVoorvoegselApart, Vlaggen9930, 3)
  HELMROD_VLAG(MatchOffline, Vlaggen9930, 4)
  HELMROD_VLAG(OnlinePrivacyfilterAan, Vlaggen9930, 9)

  // Tool bar i visible: TBBestand, TBExtra, TBPersoon, TBGoto, TBVenster,
  // TBOverzicht, TBFamilie, TBHelp for i = 0..7.
  bool ToolbarZichtbaar(int i) const { return ((ZichtbareWerkbalken >> i) & 1u) != 0; }
  void SetToolbarZichtbaar(int i, bool aan);

  // Signed 3-bit number in bits 6-8 of the word at 9930: 0 all, 1 record
  // matches, 2 smart matches; the bits 7 read as -1. Setting keeps the low
  // three bits of the value and leaves the other bits of the word alone.
  int MatchType() const;
  void SetMatchType(int waarde);
};

#undef HELMROD_VLAG

struct CONFIGURATIE_REC {
  PadVeld<260> LaatsteBestand;  // tree last opened, created or imported
  int32_t StamboomTeller;       // carried between the settings and a tree header
  VOORKEUR_REC Voorkeur;
};

// A path field stands in the record as the char array it replaces.
static_assert(sizeof(PadVeld<260>) == 260 && alignof(PadVeld<260>) == 1);
static_assert(std::is_trivially_copyable_v<PadVeld<260>> &&
              std::is_standard_layout_v<PadVeld<260>>);
static_assert(sizeof(RecentBestand) == 260);
static_assert(offsetof(RecentBestand, PersoonIdBytes) == 255);
static_assert(offsetof(RecentBestand, Reserve259) == 259);
static_assert(sizeof(VOORKEUR_REC) == kVoorkeurGrootte);
static_assert(sizeof(CONFIGURATIE_REC) == kConfiguratieGrootte);
static_assert(offsetof(CONFIGURATIE_REC, StamboomTeller) == 260);
static_assert(offsetof(CONFIGURATIE_REC, Voorkeur) == kVoorkeurOffset);
static_assert(sizeof(float) == 4);

// Record offset of a preference field.
#define HELMROD_OP(veld, offset) \
  static_assert(offsetof(VOORKEUR_REC, veld) + kVoorkeurOffset == (offset), #veld)
HELMROD_OP(Vlaggen264, 264);
HELMROD_OP(Reserve267, 267);
HELMROD_OP(KGeslachten, 268);
HELMROD_OP(Vlaggen272, 272);
HELMROD_OP(Vlaggen275, 275);
HELMROD_OP(Reserve276, 276);
HELMROD_OP(Reserve277, 277);
HELMROD_OP(StartMap, 278);
HELMROD_OP(Opvulling538, 538);
HELMROD_OP(KalenderGeborenNa, 540);
HELMROD_OP(Reserve544, 544);
HELMROD_OP(KalenderOverledenNa, 548);
HELMROD_OP(KleurStandaard, 552);
HELMROD_OP(KleurNietBiologisch, 556);
HELMROD_OP(KleurHalfbroer, 560);
HELMROD_OP(KleurVoorouders, 564);
HELMROD_OP(KleurNageslacht, 568);
HELMROD_OP(KleurReferentie, 572);
HELMROD_OP(Reserve576, 576);
HELMROD_OP(Reserve580, 580);
HELMROD_OP(Reserve584, 584);
HELMROD_OP(Samenhang, 585);
HELMROD_OP(KolomBreedte, 1108);
HELMROD_OP(Reserve1184, 1184);
HELMROD_OP(KolomVolgorde, 1188);
HELMROD_OP(Reserve1264, 1264);
HELMROD_OP(KolomZichtbaar, 1268);
HELMROD_OP(Reserve1344, 1344);
HELMROD_OP(KolomBreedteBewaard, 1348);
HELMROD_OP(Reserve1424, 1424);
HELMROD_OP(DtbVast, 1428);
HELMROD_OP(GedcomImportMap, 1429);
HELMROD_OP(GedcomExportMap, 1689);
HELMROD_OP(RapportMap, 1949);
HELMROD_OP(Reserve2209, 2209);
HELMROD_OP(GedcomStamboomMap, 2469);
HELMROD_OP(LaatsteOpenMap, 2729);
HELMROD_OP(Reserve2989, 2989);
HELMROD_OP(Reserve3249, 3249);
HELMROD_OP(RecenteBestanden, 3509);
HELMROD_OP(Reserve6109, 6109);
HELMROD_OP(Reserve6110, 6110);
HELMROD_OP(Reserve6370, 6370);
HELMROD_OP(Opvulling6630, 6630);
HELMROD_OP(Reserve6632, 6632);
HELMROD_OP(RapportLettertype, 6648);
HELMROD_OP(RapportLettergrootte, 6712);
HELMROD_OP(Zekerheidstekst, 6716);
HELMROD_OP(Reserve6844, 6844);
HELMROD_OP(Vlaggen6845, 6845);
HELMROD_OP(Vlaggen6846, 6846);
HELMROD_OP(Reserve6847, 6847);
HELMROD_OP(HoofdTabPositie, 6852);
HELMROD_OP(BreedteChronologie, 6856);
HELMROD_OP(BreedteLinks, 6860);
HELMROD_OP(PositieTBBestand, 6864);
HELMROD_OP(PositieTBGoto, 6872);
HELMROD_OP(PositieTBFamilie, 6880);
HELMROD_OP(PositieTBOverzicht, 6888);
HELMROD_OP(MapVeiligheidskopie, 6896);
HELMROD_OP(FotoBreedte, 7156);
HELMROD_OP(FotoHoogte, 7160);
HELMROD_OP(GrafischVeldBreedte, 7164);
HELMROD_OP(Reserve7168, 7168);
HELMROD_OP(Sorteersleutels, 7172);
HELMROD_OP(Reserve7248, 7248);
HELMROD_OP(Reserve7252, 7252);
HELMROD_OP(Opvulling7254, 7254);
HELMROD_OP(VensterPositie, 7256);
HELMROD_OP(PersonenVenster, 7272);
HELMROD_OP(FotoVenster, 7288);
HELMROD_OP(PreviewVenster, 7304);
HELMROD_OP(Reserve7320, 7320);
HELMROD_OP(TekstenVenster, 7336);
HELMROD_OP(Vensterlijst, 7352);
HELMROD_OP(KalenderVenster, 7368);
HELMROD_OP(ZichtbareWerkbalken, 7384);
HELMROD_OP(Vlaggen7385, 7385);
HELMROD_OP(Vlaggen7386, 7386);
HELMROD_OP(Vlaggen7387, 7387);
HELMROD_OP(Reserve7388, 7388);
HELMROD_OP(VeiligheidskopieCompressie, 7392);
HELMROD_OP(Reserve7396, 7396);
HELMROD_OP(MaxVeiligheidskopieen, 7428);
HELMROD_OP(Reserve7432, 7432);
HELMROD_OP(ControleVenster, 7452);
HELMROD_OP(NotitieVenster, 7468);
HELMROD_OP(GebruikerNaam, 7484);
HELMROD_OP(GebruikerStraat, 7548);
HELMROD_OP(GebruikerPostcode, 7612);
HELMROD_OP(GebruikerPlaats, 7676);
HELMROD_OP(GebruikerProvincie, 7740);
HELMROD_OP(GebruikerLand, 7804);
HELMROD_OP(GebruikerTelefoon, 7868);
HELMROD_OP(GebruikerFax, 7932);
HELMROD_OP(GebruikerEmail, 7996);
HELMROD_OP(GebruikerWeb, 8060);
HELMROD_OP(SjabloonVoorgeslacht, 8124);
HELMROD_OP(SjabloonPersoonskaart, 8384);
HELMROD_OP(SjabloonNageslacht, 8644);
HELMROD_OP(HuwelijkTab, 8904);
HELMROD_OP(Opvulling8907, 8907);
HELMROD_OP(SjablonenMap, 8908);
HELMROD_OP(TaalMapGebruiker, 9168);
HELMROD_OP(ControleAantal, 9428);
HELMROD_OP(OvlAfhandeling, 9432);
HELMROD_OP(Opvulling9433, 9433);
HELMROD_OP(OvlLeeftijd, 9436);
HELMROD_OP(OvlTekst, 9440);
HELMROD_OP(LeeftijdsoverzichtZichtbaar, 9696);
HELMROD_OP(AutomatischTabbladen, 9697);
HELMROD_OP(Opvulling9698, 9698);
HELMROD_OP(RelatieVenster, 9700);
HELMROD_OP(KleurSelectie, 9716);
HELMROD_OP(KleurPanelen, 9720);
HELMROD_OP(KleurAchtergrond, 9724);
HELMROD_OP(Reserve9728, 9728);
HELMROD_OP(KleurInvoer, 9732);
HELMROD_OP(GekleurdeRasters, 9736);
HELMROD_OP(Opvulling9737, 9737);
HELMROD_OP(PrivacyJaren, 9740);
HELMROD_OP(PrivacyfilterAan, 9752);
HELMROD_OP(PrivacyUitsluiten, 9753);
HELMROD_OP(PrivacyAlleenNaam, 9754);
HELMROD_OP(PrivacyAanduiding, 9755);
HELMROD_OP(TekstNietPubliek, 9756);
HELMROD_OP(PrivacyAlleVoorwaarden, 9820);
HELMROD_OP(BeveiligdeTekstTonen, 9821);
HELMROD_OP(PrivacyRapport, 9822);
HELMROD_OP(Reserve9823, 9823);
HELMROD_OP(SorteerGeneraties, 9824);
HELMROD_OP(KleurVerwanten, 9828);
HELMROD_OP(VerwantschapVenster, 9832);
HELMROD_OP(Reserve9856, 9856);
HELMROD_OP(GroepVensterTop, 9864);
HELMROD_OP(GroepVensterLeft, 9868);
HELMROD_OP(GroepVensterHoogte, 9872);
HELMROD_OP(GroepVensterBreedte, 9876);
HELMROD_OP(GroepSelectieOpties, 9880);
HELMROD_OP(Opvulling9893, 9893);
HELMROD_OP(Reserve9896, 9896);
HELMROD_OP(RapportenVenster, 9900);
HELMROD_OP(KolombreedteVerwanten, 9920);
HELMROD_OP(Vlaggen9924, 9924);
HELMROD_OP(Vlaggen9925, 9925);
HELMROD_OP(Vlaggen9926, 9926);
HELMROD_OP(Vlaggen9927, 9927);
HELMROD_OP(Vlaggen9928, 9928);
HELMROD_OP(Vlaggen9929, 9929);
HELMROD_OP(Vlaggen9930, 9930);
HELMROD_OP(GroepSelectieSoort, 9932);
HELMROD_OP(PositieTBZoek, 9936);
HELMROD_OP(KolombreedteVerwantschap, 9944);
HELMROD_OP(KolombreedteChronologie, 9952);
HELMROD_OP(KolombreedtesFeiten, 9956);
HELMROD_OP(MateriaalZichtbaar, 9964);
HELMROD_OP(NotitieZichtbaar, 9965);
HELMROD_OP(GroepSelectieOpties2, 9966);
HELMROD_OP(Reserve9968, 9968);
HELMROD_OP(PluginVenster, 9984);
HELMROD_OP(SjabloonVoorgeslachtGrafisch, 10000);
HELMROD_OP(SjabloonNageslachtGrafisch, 10260);
HELMROD_OP(GrafischKleurMan, 10520);
HELMROD_OP(GrafischKleurVrouw, 10524);
HELMROD_OP(GrafischKleurMV, 10528);
HELMROD_OP(GrafischGeneratiesVoorgeslacht, 10532);
HELMROD_OP(GrafischGeneratiesNageslacht, 10536);
HELMROD_OP(GrafischGeslachtsaanduiding, 10540);
HELMROD_OP(GroepSelectieOpties3, 10541);
HELMROD_OP(Opvulling10545, 10545);
HELMROD_OP(KolombreedteFeiten2, 10548);
HELMROD_OP(TekstenPaneelBreedte, 10552);
HELMROD_OP(TekstenKolombreedtes, 10556);
HELMROD_OP(TekstKwartierHerhaling, 10564);
HELMROD_OP(Opvulling10565, 10565);
HELMROD_OP(Reserve10568, 10568);
HELMROD_OP(Lettergrootte, 10580);
HELMROD_OP(HelpVenster, 10584);
HELMROD_OP(TovanUrl, 10600);
HELMROD_OP(Reserve10860, 10860);
HELMROD_OP(MinimaleBetrouwbaarheid, 10864);
HELMROD_OP(MatchFoutcode, 10868);
#undef HELMROD_OP

// Text of a fixed field: the bytes up to the first NUL, never past the field.
template <size_t N>
std::string VeldTekst(const char (&veld)[N]) {
  size_t n = 0;
  while (n < N && veld[n] != '\0') ++n;
  return std::string(veld, n);
}

// Stores a text in a fixed field: at most N-1 bytes (a longer text is cut),
// the rest of the field zero.
template <size_t N>
void ZetVeldTekst(char (&veld)[N], std::string_view tekst) {
  const size_t n = tekst.size() < N ? tekst.size() : N - 1;
  for (size_t i = 0; i < N; ++i) veld[i] = i < n ? tekst[i] : '\0';
}

// One field of the layout, as walked by the encoder and decoder.
struct ConfiguratieVeld {
  enum class Soort { Tekst, Getal, Ruw };  // NUL-ended text, little-endian number(s), bytes
  const char* naam;
  size_t offset;  // record offset
  size_t grootte;
  Soort soort;
};

// Every field of the record in layout order (the list the encoder walks).
std::span<const ConfiguratieVeld> ConfiguratieVelden();

// The 10872 record bytes of the file.
void EncodeConfiguratie(const CONFIGURATIE_REC& rec, std::span<uint8_t, kConfiguratieGrootte> uit);

// Reads the first min(bytes.size(), 10872) record bytes over rec; the bytes
// after them keep their value, as an older, shorter record leaves them. The
// last byte of every named text field is forced to 0 so that no reader runs
// past it; reserved bytes are kept as they were.
void DecodeConfiguratie(std::span<const uint8_t> bytes, CONFIGURATIE_REC& rec);
