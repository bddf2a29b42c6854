// Templates that read person marks and relation events, the preferences,
// the run's environment and date parts, the notes beside the tree, kinship
// and online matches, on the report fixture with a few persons added here.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/hrd_version.h"
#include "app/translate.h"
#include "fixtures/pad_veld_bytes.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "persoon_tags_proef.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/aantekening.h"
#include "store/txt_file.h"

namespace {

using fixtures::Familie;
using fixtures::RapportFamilie;
using persoon_tags_proef::RapportProef;
using persoon_tags_proef::Uitkomst;

// Persons added to the report fixture by these tests.
enum ExtraId : uint32_t { kLotte = 30, kWim, kOpa };

uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// Lotte (30) lives, with burial kind "onbekend" and only the description of
// free research mark 2; Wim (31) is Willem's son, so Tom's first cousin;
// Opa (32) died with burial kind "onbekend".
class ExtraProef : public RapportProef {
 public:
  ExtraProef() {
    Familie& f = fam.fam;
    PERSOON_REC lotte = f.Persoon(kLotte, "Lotte", "Berg", kVrouw, D(1990, 4, 5));
    lotte.persoon.burialKind = kBegrafenisOnbekend;
    lotte.persoon.research2 = f.Tekst(kPoolUitzoeken, "kerkboek nazoeken");
    lotte.persoon.publicationNote = f.Tekst(kPoolNotitie, "mag van Lotte");
    lotte.persoon.flagsC |= persoon_vlag::kCToestemmingPubliceren | persoon_vlag::kCGeenControle;
    lotte.persoon.entryDate = D(2021, 2, 3);
    lotte.persoon.entryTime = (8 * 60 + 15) * 60 * 1000;
    lotte.persoon.changeDate = D(2022, 5, 6);
    lotte.persoon.changeTime = (17 * 60 + 45) * 60 * 1000;
    PERSOON_REC wim = f.Persoon(kWim, "Wim", "Smit", kMan, D(1975));
    PERSOON_REC opa = f.Persoon(kOpa, "Opa", "Berg", kMan, D(1900));
    opa.persoon.flagsB |= persoon_vlag::kBOverleden | 0x20;  // with a hidden note
    opa.persoon.burialKind = kBegrafenisOnbekend;
    opa.persoon.sex = kGeslachtOnbekend;
    for (const PERSOON_REC& p : {lotte, wim, opa}) f.VoegToe(p);
    f.Index().Sort(true);
    f.Koppel(kWim, Familie::kWillem, kOuder, 0);
    f.SchrijfIndexen();
  }

  void Scheiding(uint8_t soort) {
    HUWELIJK h{};
    h.relationId = Familie::kRelatieJanMaria;
    fam.Boom().ReadHuwelijk(h);
    h.SetScheiding(soort);
    ASSERT_TRUE(fam.Boom().UpdateHuwelijk(h));
  }
};

struct Geval {
  const char* naam;
  uint32_t start;
  const char* sjabloon;
  const char* verwacht;
  int fouten = 0;
};

void DraaiTabel(RapportProef& proef, const Geval* gevallen, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Geval& g = gevallen[i];
    const Uitkomst uit = proef.Draai(g.start, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, g.fouten) << g.naam;
  }
}

// The settings of a test, put back afterwards.
class Voorkeuren {
 public:
  Voorkeuren() : bewaard_(Configuratie.Voorkeur) {}
  ~Voorkeuren() { Configuratie.Voorkeur = bewaard_; }
  Voorkeuren(const Voorkeuren&) = delete;
  Voorkeuren& operator=(const Voorkeuren&) = delete;

 private:
  VOORKEUR_REC bewaard_;
};

TEST(MerkTags, PersonMarksAndRelationEvents) {
  ExtraProef proef;
  const Geval kGevallen[] = {
      {"intent date outside a relation names the marriage tag", Familie::kJan, "[_REREDATE]",
       "[_MARLDATE zonder geldige relatie, op regel 1 van proef.hsj\n]", 1},
      {"ending tags outside a relation", Familie::kJan, "[_DIVREAS][_DIV][_RELASOUR]",
       "[Relatietag zonder geldige relatie, op regel 1 van proef.hsj\n]"
       "[_DIV zonder geldige relatie, op regel 1 van proef.hsj\n]"
       "[_RELASOUR zonder geldige relatie, op regel 1 van proef.hsj\n]",
       3},
      {"an ending with only a reason", Familie::kJan,
       "_RELABEGI[_DIV(\"n;j\") _DIVSPOK(\"n;j\") _DIVREG(\"n;j\") _DIVREAS _REDIREAS "
       "[_DIVDATE]]_RELAEND",
       "[j n n onenigheid onenigheid []]"},
      {"an ending with a date and kind 0", Familie::kSophie,
       "_RELABEGI[_DIV(\"n;j\") _DIVSPOK(\"n;j\") _DIVREG(\"n;j\") _OTDIDATE]_RELAEND",
       "[j n n 00-00-1965]"},
      {"no intent event", Familie::kJan, "_RELABEGI[_MARLDATE][_REREPLAC][_MARLSOUR]_RELAEND",
       "[][][]"},
      {"unknown burial of a living person", kLotte, "_UNBU(\"n;j\")", "n"},
      {"unknown burial of a deceased person", kOpa, "_UNBU(\"n;j\")", "j"},
      {"unknown sex", kOpa, "_SEXUN(\"n;j\")", "j"},
      {"sort name without a sort link", kLotte, "_NAMESORT=_SURN", "Berg=Berg"},
      {"only the description of free mark 2", kLotte,
       "_INQU(\"n;j\") _INQUVAR2(\"n;j\") [_INQUVAR1CAT]_INQUVAR2CAT", "j n []kerkboek nazoeken"},
      {"no research at all", Familie::kTom, "_INQU(\"n;j\")", "n"},
      {"permission, checks and publication", kLotte,
       "_PERMCHCK(\"n;j\")_EXCLVERI(\"n;j\")_EXCLPUBL(\"n;j\")_HIDENOTE(\"n;j\") _PERMNOTE",
       "jjnn mag van Lotte"},
      {"a hidden note", kOpa, "_HIDENOTE(\"n;j\")_EXCLPUBL(\"n;j\")", "jn"},
      {"record made and changed", kLotte, "_CREADATE _CREATIME _MODIDATE _MODITIME",
       "03-02-2021 08:15 06-05-2022 17:45"},
      {"photo name without photos", Familie::kTom, "[_PHOTNOCY]", "[]"},
  };
  DraaiTabel(proef, kGevallen, std::size(kGevallen));
}

TEST(MerkTags, TheEndingKindDecidesPronouncedAndRegistered) {
  ExtraProef proef;
  const struct {
    uint8_t soort;
    const char* verwacht;
  } kSoorten[] = {{0, "[n n]"}, {3, "[n n]"}, {1, "[j n]"}, {2, "[n j]"}};
  for (const auto& s : kSoorten) {
    proef.Scheiding(s.soort);
    const Uitkomst uit =
        proef.Draai(Familie::kJan, "_RELABEGI[_DIVSPOK(\"n;j\") _DIVREG(\"n;j\")]_RELAEND");
    EXPECT_EQ(uit.u.log, s.verwacht) << int(s.soort);
  }
}

TEST(MerkTags, ASortLinkGivesTheSortForm) {
  ExtraProef proef;
  TxtFile* pool = proef.fam.Boom().Pool(PoolSlot(kPoolAchternaam));
  const PERSOON_REC lotte = proef.fam.Boom().Personen().GetPersoon(kLotte);
  const uint32_t sorteer = pool->AddText("Berg, van den", true);
  ASSERT_TRUE(pool->SetLink(lotte.persoon.surname, sorteer, true));
  EXPECT_EQ(proef.Draai(kLotte, "_NAMESORT/_SURN").u.log, "Berg, van den/Berg");
}

// Only a _PHOT that comes first on an item places its picture.
TEST(MerkTags, ThePhotoNameWithoutThePicture) {
  RapportProef proef;
  const Uitkomst eerst_naam = proef.Draai(Familie::kPieter, "_PHOTBEGI[_PHOTNOCY=_PHOT]_PHOTEND");
  EXPECT_EQ(eerst_naam.u.log, "[a_b.jpg=a_b.jpg][pieter.png=pieter.png]");
  EXPECT_EQ(eerst_naam.u.bestanden, std::vector<std::string>{"7/"});

  const Uitkomst eerst_foto = proef.Draai(Familie::kPieter, "_PHOTBEGI[_PHOT=_PHOTNOCY]_PHOTEND");
  EXPECT_EQ(eerst_foto.u.log, "[a_b.jpg=a_b.jpg][pieter.png=pieter.png]");
  EXPECT_EQ(eerst_foto.u.bestanden, (std::vector<std::string>{"7/", "7/a_b.jpg", "7/pieter.png"}));

  const Uitkomst buiten = proef.Draai(Familie::kPieter, "_PHOTNOCY");
  EXPECT_EQ(buiten.u.log, "a_b.jpg");
  EXPECT_EQ(buiten.u.bestanden, std::vector<std::string>{"7/"});
}

// Each preference tag reads its own field: with only that field set, only
// that tag reads 1.
TEST(VoorkeurTags, EveryBoxIsReadFromItsOwnField) {
  using V = VOORKEUR_REC;
  const struct {
    const char* tag;
    void (*zet)(V&);
  } kVinken[] = {
      {"_PREFMALE", [](V& v) { v.SetKLijnMan(true); }},
      {"_PREFFEMA", [](V& v) { v.SetKLijnVrouw(true); }},
      {"_PREFDESCSUBN", [](V& v) { v.SetGNumSub(true); }},
      {"_PREFDESCORDE", [](V& v) { v.SetGNumOp(true); }},
      {"_PREFDESCROMA", [](V& v) { v.SetGNumRom(true); }},
      {"_PREFDESCGENE", [](V& v) { v.SetPerGeneratie(true); }},
      {"_PREFDESCBRAN", [](V& v) { v.SetPerTak(true); }},
      {"_PREFNOTEPERS", [](V& v) { v.SetKNotPersoon(true); }},
      {"_PREFNOTEBIRT", [](V& v) { v.SetKNotGeboorte(true); }},
      {"_PREFNOTERELA", [](V& v) { v.SetKNotHuwelijk(true); }},
      {"_PREFNOTEDEAT", [](V& v) { v.SetKNotOverlijden(true); }},
      {"_PREFNOTEPERM", [](V& v) { v.SetKNotDiversen(true); }},
      {"_PREFFACTADDR", [](V& v) { v.SetKAdres(true); }},
      {"_PREFFACTRELI", [](V& v) { v.SetKReligie(true); }},
      {"_PREFFACTOCCU", [](V& v) { v.SetKBeroep(true); }},
      {"_PREFFACTMISC", [](V& v) { v.SetKOverig(true); }},
      {"_PREFFACTSOCF", [](V& v) { v.SetKFunctie(true); }},
      {"_PREFFACTTITL", [](V& v) { v.SetKTitel(true); }},
      {"_PREFFACTPROM", [](V& v) { v.SetKOnderscheiding(true); }},
      {"_PREFFACTPRED", [](V& v) { v.SetKPredikaat(true); }},
      {"_PREFFACTEDUC", [](V& v) { v.SetKOpleiding(true); }},
      {"_PREFFACTESTA", [](V& v) { v.SetKHeerlijkheid(true); }},
      {"_PREFFACTMENT", [](V& v) { v.SetKVermelding(true); }},
      {"_PREFWITN", [](V& v) { v.SetKGetuigen(true); }},
      {"_PREFSOUR", [](V& v) { v.SetKBron(true); }},
      {"_PREFCHIL", [](V& v) { v.SetKKinderen(true); }},
      {"_PREFCODE", [](V& v) { v.SetKCode(true); }},
      {"_PREFINDX", [](V& v) { v.SetKIndex(true); }},
      {"_PREFDAYNAME", [](V& v) { v.SetDatumDagnaam(true); }},
      {"_PREFMONTNAME", [](V& v) { v.SetDatumMaandnaam(true); }},
      {"_PREFDEAT", [](V& v) { v.OvlAfhandeling = 1; }},
      {"_PREFQUAY", [](V& v) { v.SetRapportZekerheid(true); }},
      {"_PREFASCEASCE", [](V& v) { v.SetHedenNaarVerleden(true); }},
      {"_PREFASCEDESC", [](V& v) { v.SetVerledenNaarHeden(true); }},
      {"_PREFPHOTPART", [](V& v) { v.SetFotoPartner(true); }},
      {"_PREFGEDCFACTADDR", [](V& v) { v.SetGedcomFeitAdres(true); }},
      {"_PREFGEDCFACTOCCU", [](V& v) { v.SetGedcomFeitBeroep(true); }},
      {"_PREFGEDCFACTSOCF", [](V& v) { v.SetGedcomFeitFunctie(true); }},
      {"_PREFGEDCFACTESTA", [](V& v) { v.SetGedcomFeitHeerlijkheid(true); }},
      {"_PREFGEDCFACTPROM", [](V& v) { v.SetGedcomFeitOnderscheiding(true); }},
      {"_PREFGEDCFACTEDUC", [](V& v) { v.SetGedcomFeitOpleiding(true); }},
      {"_PREFGEDCFACTPRED", [](V& v) { v.SetGedcomFeitPredikaat(true); }},
      {"_PREFGEDCFACTRELI", [](V& v) { v.SetGedcomFeitReligie(true); }},
      {"_PREFGEDCFACTTITL", [](V& v) { v.SetGedcomFeitTitel(true); }},
      {"_PREFGEDCFACTMENT", [](V& v) { v.SetGedcomFeitVermelding(true); }},
      {"_PREFGEDCFACTMISC", [](V& v) { v.SetGedcomFeitOverig(true); }},
      {"_PREFGEDCPROT", [](V& v) { v.SetGedcomBeveiligdeTekst(true); }},
      {"_PREFGEDCSOUR", [](V& v) { v.SetGedcomBron(true); }},
      {"_PREFGEDCCODE", [](V& v) { v.SetGedcomCode(true); }},
      {"_PREFGEDCWITN", [](V& v) { v.SetGedcomGetuigen(true); }},
      {"_PREFGEDCCHIL", [](V& v) { v.SetGedcomKinderen(true); }},
      {"_PREFGEDCPHOT", [](V& v) { v.SetGedcomMateriaal(true); }},
      {"_PREFGEDCNOTEPERM", [](V& v) { v.SetGedcomNotitieDiversen(true); }},
      {"_PREFGEDCNOTEBIRT", [](V& v) { v.SetGedcomNotitieGeboorte(true); }},
      {"_PREFGEDCNOTEDEAT", [](V& v) { v.SetGedcomNotitieOverlijden(true); }},
      {"_PREFGEDCNOTEPERS", [](V& v) { v.SetGedcomNotitiePersoon(true); }},
      {"_PREFGEDCNOTERELA", [](V& v) { v.SetGedcomNotitieRelatie(true); }},
      {"_PREFGEDCEXT", [](V& v) { v.SetGedcomUitbreidingen(true); }},
      {"_PREFASCEREGI", [](V& v) { v.SetAlleenGeregistreerdeVoorouders(true); }},
      {"_PREFREPE", [](V& v) { v.SetKwartierHerhaling(true); }},
      {"_PREFNUMB", [](V& v) { v.SetKwartierNummering(true); }},
      {"_PREFSEX", [](V& v) { v.GrafischGeslachtsaanduiding = 1; }},
      {"_PREFGNDX", [](V& v) { v.SetGendex(true); }},
      {"_PREFDATA", [](V& v) { v.SetDatumsEnPlaatsen(true); }},
      {"_PREFTEXTREPE", [](V& v) { v.TekstKwartierHerhaling = 1; }},
      {"_PREFPRIVEXCL", [](V& v) { v.PrivacyUitsluiten = 1; }},
      {"_PREFPRIVINDI", [](V& v) { v.PrivacyAanduiding = 1; }},
      {"_PREFPRIVNAME", [](V& v) { v.PrivacyAlleenNaam = 1; }},
      {"_PREFPROT", [](V& v) { v.BeveiligdeTekstTonen = 1; }},
  };
  std::string sjabloon;
  for (const auto& r : kVinken) sjabloon += std::string(r.tag) + "(\"0;1\")";
  Voorkeuren bewaard;
  RapportProef proef;
  for (size_t i = 0; i < std::size(kVinken); ++i) {
    std::memset(&Configuratie.Voorkeur, 0, sizeof(VOORKEUR_REC));
    kVinken[i].zet(Configuratie.Voorkeur);
    std::string verwacht(std::size(kVinken), '0');
    verwacht[i] = '1';
    EXPECT_EQ(proef.Draai(Familie::kJan, sjabloon).u.log, verwacht) << kVinken[i].tag;
  }
}

TEST(VoorkeurTags, NumbersTextsAndTheirBoxes) {
  using V = VOORKEUR_REC;
  Voorkeuren bewaard;
  RapportProef proef;
  const struct {
    const char* naam;
    void (*zet)(V&);
    const char* sjabloon;
    const char* verwacht;
  } kGevallen[] = {
      {"photos not wanted", [](V& v) { v.SetEenFoto(true); }, "_PREFPHOT(\"0;1;2\")", "0"},
      {"at most one photo",
       [](V& v) {
         v.SetKFoto(true);
         v.SetEenFoto(true);
       },
       "_PREFPHOT(\"0;1;2\")", "1"},
      {"every photo", [](V& v) { v.SetKFoto(true); }, "_PREFPHOT(\"0;1;2\")", "2"},
      {"generations without their box", [](V& v) { v.KGeslachten = 7; }, "[_PREFNUMBGENA]", "[]"},
      {"generations with their box",
       [](V& v) {
         v.KGeslachten = 7;
         v.SetKAantal(true);
       },
       "[_PREFNUMBGENA]", "[7]"},
      {"death wording without its box",
       [](V& v) {
         ZetVeldTekst(v.OvlTekst, "is heengegaan");
         v.OvlLeeftijd = 80;
       },
       "[_PREFDEATTEXT][_PREFDEATAGE]", "[][]"},
      {"death wording with its box",
       [](V& v) {
         ZetVeldTekst(v.OvlTekst, "is heengegaan");
         v.OvlLeeftijd = 80;
         v.OvlAfhandeling = 1;
       },
       "[_PREFDEATTEXT][_PREFDEATAGE]", "[is heengegaan][80]"},
      {"GEDCOM UTF-8", [](V& v) { v.SetGedcomUtf8(true); }, "_PREFGEDCCHAR", "4"},
      {"GEDCOM ANSEL", [](V& v) { v.SetGedcomAnsel(true); }, "_PREFGEDCCHAR", "2"},
      {"GEDCOM nothing chosen", [](V&) {}, "[_PREFGEDCCHAR]", "[]"},
      {"indication text only with its choice",
       [](V& v) { ZetVeldTekst(v.TekstNietPubliek, "N.N."); }, "[_PREFPRIVINDITEXT]", "[]"},
      {"indication text",
       [](V& v) {
         ZetVeldTekst(v.TekstNietPubliek, "N.N.");
         v.PrivacyAanduiding = 1;
       },
       "[_PREFPRIVINDITEXT]", "[N.N.]"},
      {"numbers",
       [](V& v) {
         v.RapportLettergrootte = 11;
         v.GrafischGeneratiesNageslacht = 3;
         v.GrafischGeneratiesVoorgeslacht = 4;
         v.GrafischVeldBreedte = 12;
         v.PrivacyJaren[0] = 100;
         v.PrivacyJaren[1] = 75;
         v.PrivacyJaren[2] = 50;
         v.FotoBreedte = 8;
         v.FotoHoogte = 9;
       },
       "_PREFFONTSIZE/_PREFNGRDESCGENA/_PREFNGRASCEGENA/_PREFGRAPWIDT/_PREFPRIVBIRT/"
       "_PREFPRIVRELA/_PREFPRIVDEAT/_PREFPHOTWIDT/_PREFPHOTHEIG",
       "11/3/4/12/100/75/50/8/9"},
      {"texts and colours",
       [](V& v) {
         ZetVeldTekst(v.RapportLettertype, "Verdana");
         v.GrafischKleurMan = 0x00FF8000;
         v.GrafischKleurVrouw = 0x000000FF;
         v.GrafischKleurMV = 0x00123456;
       },
       "_PREFFONT/_PREFCOLOMALE/_PREFCOLOFEMA/_PREFCOLOUNKN", "Verdana/#0080FF/#FF0000/#563412"},
      {"photo size inside a photo loop, scaled into the box",
       [](V& v) {
         v.FotoBreedte = 50;
         v.FotoHoogte = 20;
       },
       "_PHOTBEGI[_PREFPHOTWIDT x _PREFPHOTHEIG]_PHOTEND", "[20 x 20][20 x 20]"},
      {"user data",
       [](V& v) {
         ZetVeldTekst(v.GebruikerNaam, "Ans");
         ZetVeldTekst(v.GebruikerStraat, "Dorpsstraat 1");
         ZetVeldTekst(v.GebruikerPostcode, "1234 AB");
         ZetVeldTekst(v.GebruikerPlaats, "Epe");
         ZetVeldTekst(v.GebruikerProvincie, "Gelderland");
         ZetVeldTekst(v.GebruikerLand, "Nederland");
         ZetVeldTekst(v.GebruikerTelefoon, "0578");
         ZetVeldTekst(v.GebruikerFax, "0579");
         ZetVeldTekst(v.GebruikerEmail, "ans@epe.nl");
         ZetVeldTekst(v.GebruikerWeb, "epe.nl");
       },
       "_USERNAME/_USERSTRE/_USERZIP/_USERCITY/_USERAREA/_USERCOUN/_USERTEL/_USERFAX/_USERMAIL/"
       "_USERURL",
       "Ans/Dorpsstraat 1/1234 AB/Epe/Gelderland/Nederland/0578/0579/ans@epe.nl/epe.nl"},
      {"own templates folder not set", [](V&) {}, "[_PLUGPATH]", "[]"},
      {"own templates folder", [](V& v) { ZetVeldPad(v.SjablonenMap, "/home/ans/eigen"); },
       "[_PLUGPATH]", "[/home/ans/eigen/]"},
  };
  for (const auto& g : kGevallen) {
    std::memset(&Configuratie.Voorkeur, 0, sizeof(VOORKEUR_REC));
    g.zet(Configuratie.Voorkeur);
    EXPECT_EQ(proef.Draai(Familie::kPieter, g.sjabloon).u.log, g.verwacht) << g.naam;
  }
}

// A preference changed while the run goes on is seen at once.
TEST(VoorkeurTags, TheLiveSettingsAreReadWhenTheTagRuns) {
  Voorkeuren bewaard;
  Configuratie.Voorkeur.SetKCode(false);
  sjabloon_proef::Proef proef;
  proef.res.uitvoer_type = "TXT";
  const HarnasUitkomst u = proef.Draai("_PREFCODE(\"0;1\") _NAME _PREFCODE(\"0;1\")", [](Sjab& s) {
    s.ZetTagHandler(Tag("_NAME"), [](Sjab&, TagAanroep&) {
      Configuratie.Voorkeur.SetKCode(true);
      return -1;
    });
  });
  EXPECT_EQ(u.log, "0  1");
}

TEST(OmgevingTags, EnvironmentAndDateParts) {
  RapportProef proef;
  // The fixture's person file has one deleted slot.
  const size_t slots = proef.fam.Boom().Personen().Aantal() + 1;
  const std::string versie = HrdVersion::Programma().ToDisplayTekst("-");
  const std::string build = std::to_string(HrdVersion::Programma().GetBuild());
  const std::string map = proef.fam.fam.Map().string() + "/";
  const struct {
    const char* naam;
    uint32_t start;
    std::string sjabloon;
    std::string verwacht;
  } kGevallen[] = {
      {"age at death from the birth date inside the death date", Familie::kJan,
       "_DEATDATE([:_DIFFDATE(_BIRTDATE)_Y:])", "70"},
      {"date parts of a birth date", Familie::kPieter, "_BIRTDATE([:_D-_M-_Y _WD _W [_E][_S]:])",
       "1-6-1925 2 23 [][]"},
      {"date parts outside a date work on an empty date", Familie::kJan, "[_D][_M][_Y]", "[][][]"},
      {"a difference with a tag that is no date leaves the date", Familie::kJan,
       "_DEATDATE([:_DIFFDATE(_SURN)_Y:])", "1970"},
      {"today", Familie::kJan, "_CURRDATE", "01-01-2026"},
      {"version", Familie::kJan, "_CURRVERS/[_BETAVERS(\"0;1\")]", versie + "/[" + build + "]"},
      {"tree", Familie::kJan, "_DBASAMOU/_DBASNAME/_DBASPATH",
       std::to_string(slots) + "/" + proef.fam.Boom().Naam() + "/" + map},
      {"template", Familie::kJan, "_SJABNAME", "proef"},
      {"kinship degree of the tree", Familie::kJan, "_PREFKINSDEGR", "3"},
      {"privacy filter", Familie::kJan, "_PRIVFILT(\"0;1\")_PREFPRIVFILT(\"0;1\")",
       GeenPrivacycontrole == 0 ? "11" : "00"},
      {"a translated text runs as a template", Familie::kJan,
       "<_TRAN(\" _NAMEFIRS _SURN (_BIRTDATE) \")>", "<Jan Smit (01-03-1900)>"},
  };
  for (const auto& g : kGevallen) {
    const Uitkomst uit = proef.Draai(g.start, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
  }
}

TEST(OmgevingTags, TheTemplatesFolder) {
  RapportProef proef;
  std::string sjabloon;
  const Uitkomst uit = proef.Draai(Familie::kJan, "_SJABPATH", "TXT",
                                   [&](ExportResultaten& r) { sjabloon = r.sjabloon; });
  EXPECT_EQ(uit.u.log, std::filesystem::path(sjabloon).parent_path().string() + "/");
}

// A template named in Cyrillic ("Мой & отчёт") in a folder named in
// Polish and Japanese, that folder also the own templates folder, kept in
// the settings in its stored form: the tags give each name as it is on
// disk, in the form the output holds: a page (HTML, XML) a character
// reference for every letter Windows-1252 lacks, escaped as the rest of
// the name; RTF its "\uN?". A plain text cannot hold those letters: "?",
// and the log says so once for each name. Never the marks of the stored
// form.
TEST(OmgevingTags, NamesOnDiskKeepTheirLettersInTheOutput) {
  Voorkeuren bewaard;
  RapportProef proef;
  fixtures::TempDir tmp;
  // "Łódź 日本" on disk (UTF-8).
  const std::string map = tmp.File(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC");
  std::filesystem::create_directories(map);
  // The form earlier versions wrote: the separator after the marks.
  fixtures::ZetVeldBytes(Configuratie.Voorkeur.SjablonenMap, "\x1E" + map + "\x1F/");
  const std::string naam = "\xD0\x9C\xD0\xBE\xD0\xB9 & \xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82";
  const std::string basis = tmp.Path().string() + "/";
  const struct {
    const char* type;
    std::string map;
    std::string naam;
  } kGevallen[] = {
      {"HTML",
       basis + "&#321;\xF3"
               "d&#378; &#26085;&#26412;/",
       "&#1052;&#1086;&#1081; &amp; &#1086;&#1090;&#1095;&#1105;&#1090;"},
      {"XML",
       basis + "&#321;\xF3"
               "d&#378; &#26085;&#26412;/",
       "&#1052;&#1086;&#1081; &#38; &#1086;&#1090;&#1095;&#1105;&#1090;"},
      {"RTF",
       basis + "\\u321?\xF3"
               "d\\u378? \\u26085?\\u26412?/",
       "\\u1052?\\u1086?\\u1081? & \\u1086?\\u1090?\\u1095?\\u1105?\\u1090?"},
      {"TXT",
       basis + "?\xF3"
               "d? ??/",
       "??? & ?????"},
  };
  for (const auto& g : kGevallen) {
    SCOPED_TRACE(g.type);
    const Uitkomst uit =
        proef.Draai(Familie::kJan, "[_SJABPATH][_SJABNAME][_PLUGPATH]\n", g.type,
                    [&](ExportResultaten& r) { r.sjabloon = map + "/" + naam + ".hsj"; });
    // A plain text output is the log here: the notes stand between the values.
    std::string pagina = uit.u.log;
    size_t meldingen = 0;
    for (size_t p = 0; (p = pagina.find("Dit pad bevat een teken", p)) != std::string::npos;) {
      pagina.erase(p, pagina.find('\n', p) + 1 - p);
      ++meldingen;
    }
    EXPECT_EQ(pagina, "[" + g.map + "][" + g.naam + "][" + g.map + "]\n");
    EXPECT_EQ(meldingen, std::string(g.type) == "TXT" ? 2u : 0u) << uit.u.log;
    EXPECT_EQ(uit.u.log.find_first_of("\x1E\x1F"), std::string::npos);
  }
}

// A name tag in a folder text or a file's name: the folder the run makes
// is named with every letter of the template's name, whatever the output
// type can hold; a file-name pattern keeps its own rule ("_" for what is
// not a-z, 0-9 or "."), never "?".
TEST(OmgevingTags, ANameTagNamesAFolderWithEveryLetter) {
  RapportProef proef;
  fixtures::TempDir tmp;
  const std::string naam = "\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82";
  for (const char* type : {"TXT", "HTML"}) {
    SCOPED_TRACE(type);
    const Uitkomst uit =
        proef.Draai(Familie::kJan,
                    "_METAPATH(\"_SJABNAME\",\"g\")_FILEMODE(\"txt\",\"overwrite\")"
                    "_FILENAME(\"p-_SJABNAME\")_WRITBEGI\nx\n_WRITEND\n",
                    type, [&](ExportResultaten& r) { r.sjabloon = tmp.File(naam + ".hsj"); });
    std::vector<std::string> namen;
    for (const auto& [bestand, inhoud] : uit.inhoud) namen.push_back(bestand);
    EXPECT_EQ(namen, std::vector<std::string>{naam + "/p" + std::string(10, '_') + ".txt"})
        << uit.u.log;
  }
}

TEST(OmgevingTags, TheRunsClock) {
  RapportProef proef;
  const Uitkomst uit =
      proef.Draai(Familie::kJan, "_CURRDATE _CURRTIME", "TXT", [](ExportResultaten& r) {
        r.vandaag = [] { return Datum::Maak(2030, 12, 31); };
        r.tijd_ms = [] { return uint32_t{((13 * 60 + 2) * 60 + 3) * 1000}; };
      });
  EXPECT_EQ(uit.u.log, "31-12-2030 13:02:03");
}

TEST(OmgevingTags, TheMessagesAreInTheTranslationTable) {
  Translate engels;
  ASSERT_TRUE(
      engels.Load(HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/english.atr", ""));
  for (const char* tekst : {"_RELASOUR zonder geldige relatie", "_MARLDATE zonder geldige relatie",
                            "_MARLPLAC zonder geldige relatie", "_MARLSOUR zonder geldige relatie",
                            "_DIV zonder geldige relatie", "_DIVSPOK zonder geldige relatie",
                            "_DIVREG zonder geldige relatie", "Relatietag zonder geldige relatie",
                            "Aantekeningen beschadigd, gelezen tot de fout: "})
    EXPECT_NE(engels.Tekst(tekst), tekst) << tekst;
}

TEST(OmgevingTags, UsesGivesItsLibrariesInTemplateOrder) {
  sjabloon_proef::Proef proef;
  proef.res.uitvoer_type = "TXT";
  proef.Bibliotheek("lib User/twee.hsjl", "");
  proef.Bibliotheek("sjablonen/een.hsjl", "");
  const HarnasUitkomst u = proef.Draai("_USES(een)_USES(twee)_USES(drie)_USES(een,\"nul;een\")");
  EXPECT_EQ(u.log, "12een\n");
}

// A translation that runs itself again ends at the depth limit of every
// template text.
TEST(OmgevingTags, ATranslationThatRunsItselfStopsAtTheDepthLimit) {
  const int32_t taal = Vertaler.GetTaal();
  ASSERT_TRUE(
      Vertaler.LoadTekst("_LANG(2)\r\n\"lus\" = \"_TRAN(lus)\"\r\n\"hallo\" = "
                         "\"hello _NAMEFIRS\"\r\n",
                         "", "proef.atr"));
  RapportProef proef;
  const Uitkomst vertaald = proef.Draai(Familie::kJan, "_TRAN(\"hallo\")/_LANG");
  const Uitkomst lus = proef.Draai(Familie::kJan, "_TRAN(lus)");
  Vertaler.LoadTekst("_LANG(" + std::to_string(taal) + ")\r\n", "", "proef.atr");
  Vertaler.Clear();
  EXPECT_EQ(vertaald.u.log, "hello Jan/2");
  EXPECT_NE(lus.u.log.find("Sjabloon te diep genest"), std::string::npos) << lus.u.log;
  EXPECT_GT(lus.u.fouten, 0);
}

// A library that is a link leading out of the library folders is refused
// by name and never read.
TEST(OmgevingTags, ALibraryLinkLeadingOutIsNotRead) {
  sjabloon_proef::Proef proef;
  proef.res.uitvoer_type = "TXT";
  proef.Bibliotheek("geheim.hsjl", "GEHEIM");
  std::filesystem::create_directories(proef.map.File("sjablonen"));
  std::filesystem::create_symlink(proef.map.File("geheim.hsjl"),
                                  proef.map.File("sjablonen/uit.hsjl"));
  const HarnasUitkomst u = proef.Draai("_USES(uit)");
  EXPECT_EQ(u.log.find("GEHEIM"), std::string::npos) << u.log;
  EXPECT_NE(u.log.find("Lezen buiten de sjabloonmappen niet toegestaan: "), std::string::npos)
      << u.log;
  EXPECT_EQ(u.bibliotheken, "0");
}

// Notes files written for a tree: the notes A (A1, A2) and B, or raw bytes.
class NotitieProef : public RapportProef {
 public:
  void Schrijf(const std::string& bytes) {
    sjabloon_proef::SchrijfBestand(store::AantekeningPad(fam.Boom().BasisPad()), bytes);
  }
  void SchrijfAB() {
    std::vector<Aantekening> n(5);
    const char* namen[] = {"", "A", "A1", "A2", "B"};
    const uint32_t ouders[] = {0, 0, 1, 1, 0};
    for (size_t i = 1; i < n.size(); ++i) {
      n[i].naam = namen[i];
      n[i].ouder = ouders[i];
      n[i].tekstId = fam.fam.Tekst(kPoolAantekening, std::string("tekst ") + namen[i]);
    }
    Aantekening::Koppel(n);
    Schrijf(Aantekening::Schrijf(n));
  }
};

std::string Le32(uint32_t v) {
  std::string t(4, '\0');
  for (int i = 0; i < 4; ++i) t[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return t;
}

// One note record of the file: name, text id, child count, expanded byte.
std::string Record(const std::string& naam, uint32_t kinderen) {
  return Le32(static_cast<uint32_t>(naam.size())) + naam + Le32(0) + Le32(kinderen) + '\0';
}

TEST(AantekeningTags, NestedLoopsOverTheNotes) {
  NotitieProef proef;
  proef.SchrijfAB();
  const Geval kGevallen[] = {
      {"nested loops", Familie::kJan,
       "_ANNOAMOU\n_ANNOBEGI\n[_ANNONAME]=_ANNONOTE (_ANNOAMOU(\"0;1;2\"))\n_ANNOBEGI\n"
       "- _ANNONAME _NUMB/_ANNOEND\n_ANNOEND\neinde",
       "2\n[A]=tekst A (2)\n- A1 1/- A2 2/[B]=tekst B (0)\neinde"},
      {"the name outside a loop", Familie::kJan, "_ANNO(\"n;j\")[_ANNONAME][_ANNONOTE]", "j[][]"},
      {"a break ends the loop after its pass", Familie::kJan,
       "_ANNOBEGI\n_ANNONAME\n_BRK\n_ANNOEND\nna", "A\nna"},
  };
  DraaiTabel(proef, kGevallen, std::size(kGevallen));
}

TEST(AantekeningTags, WithoutANotesFileThereAreNoNotes) {
  NotitieProef proef;
  const Uitkomst uit =
      proef.Draai(Familie::kJan, "_ANNO(\"n;j\")_ANNOAMOU(\"0;1\")\n_ANNOBEGI\nx\n_ANNOEND\nna");
  EXPECT_EQ(uit.u.log, "n0\nna");
  EXPECT_EQ(uit.u.fouten, 0);
}

// A damaged or hostile file gives the notes read up to the fault and one
// warning; nothing is sized by its counts and nothing recurses per level.
TEST(AantekeningTags, ADamagedNotesFileGivesWhatCouldBeRead) {
  std::string diep = Le32(100000);
  for (int i = 0; i < 100000; ++i) diep += Record("n" + std::to_string(i), i + 1 < 100000 ? 1 : 0);
  const struct {
    const char* naam;
    std::string bytes;
    const char* verwacht;
    bool gewaarschuwd;
  } kGevallen[] = {
      {"a count of 0xFFFFFFFF", Le32(0xFFFFFFFFu) + Record("X", 0), "1:X,", true},
      {"a child count past the end", Le32(2) + Record("A", 5) + Record("A1", 0), "1:A,", true},
      {"a name past the end", Le32(1) + Le32(1000) + "kort", "0:", true},
      {"100 000 nested notes", diep, "1:n0,", false},
  };
  for (const auto& g : kGevallen) {
    NotitieProef proef;
    proef.Schrijf(g.bytes);
    const Uitkomst uit =
        proef.Draai(Familie::kJan, "_ANNOAMOU(\"0;1\"):_ANNOBEGI\n_ANNONAME,_ANNOEND\n");
    const std::string log = uit.u.log;
    const size_t waarschuwing = log.find("Aantekeningen beschadigd, gelezen tot de fout: ");
    EXPECT_EQ(waarschuwing != std::string::npos, g.gewaarschuwd) << g.naam << ": " << log;
    EXPECT_EQ(log.find("Aantekeningen beschadigd", waarschuwing + 1), std::string::npos) << g.naam;
    EXPECT_EQ(log.substr(log.rfind('\n') + 1), g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, 0) << g.naam;
  }
}

TEST(VerwantschapTags, KinshipCodesAndDegrees) {
  ExtraProef proef;
  const Geval kGevallen[] = {
      {"first cousins", Familie::kJan, "_KINSDEGRCIVI(8,31)/_KINSDEGRCANO(8,31)/_KINCODE(8,31)",
       "4/2/4.04"},
      {"a person and himself", Familie::kJan,
       "_KINSDEGRCIVI(8,8,\"nul;een\")/_KINSDEGRCANO(8,8,\"nul;een\")/_KINCODE(8,8)", "nul/nul/1"},
      {"one parameter measures from the current person", Familie::kTom,
       "_KINSDEGRCIVI(31)/_KINSDEGRCANO(31)/_KINSDEGRCIVI(5)", "4/2/1"},
      {"a grandparent", Familie::kTom, "_KINCODE(1)", "4"},
      {"not related within the limit", Familie::kTom, "[_KINCODE(7)][_KINSDEGRCIVI(30)]", "[][]"},
      {"a parameter that is no number", Familie::kTom, "[_KINCODE(\"12x\")]",
       "[Operant '12x' is niet numeriek., op regel 1 van proef.hsj\n]", 1},
  };
  DraaiTabel(proef, kGevallen, std::size(kGevallen));
}

class MatchProef : public RapportProef {
 public:
  MatchProef() {
    MyHeritageMatch m;
    m.personId = Familie::kPieter;
    m.kind = 1;
    m.count = 4;
    m.confidence = 70;
    m.recordPending = 1;
    m.recordConfirmed = 2;
    m.recordRejected = 3;
    m.smartPending = 10;
    m.smartConfirmed = 20;
    m.smartRejected = 30;
    m.allValueAdd = 99;
    m.requestDate = D(2025, 3, 4);
    m.nextDate = D(2025, 4, 5);
    EXPECT_TRUE(fam.Boom().AddMatch(m, true));
    // Two new values (one of a record match, one of a smart match) and one
    // supplement.
    const uint8_t kValueAdds[][3] = {{1, 3, 0}, {2, 5, 0}, {1, 7, 1}};
    for (const auto& w : kValueAdds) {
      MyHeritageValueAdd v;
      v.personId = Familie::kPieter;
      v.kind = 1;
      v.matchKind = w[0];
      v.field = w[1];
      v.modifier = w[2];
      EXPECT_TRUE(fam.Boom().AddValueAdd(v, true));
    }
  }
};

TEST(OnlineMatchTags, FiguresAndValueAddsOfAMatch) {
  MatchProef proef;
  const std::string nieuw =
      Stamboom::GetValueAddVeldNaam(3) + ", " + Stamboom::GetValueAddVeldNaam(5) + ". ";
  const std::string aanvulling = Stamboom::GetValueAddVeldNaam(7) + ". ";
  const struct {
    const char* naam;
    uint32_t start;
    const char* sjabloon;
    std::string verwacht;
  } kGevallen[] = {
      {"counts and their sums", Familie::kPieter,
       "_MHALL/_MHMINC/_MHVLAD/_MHRCRDP _MHRCRDC _MHRCRDR _MHRCRD/_MHSMRTP _MHSMRTC _MHSMRTR "
       "_MHSMRT/_MHALLP _MHALLC _MHALLR",
       "4/70/99/1 2 3 6/10 20 30 60/11 22 33"},
      {"moments", Familie::kPieter, "_MHCALLDATE/_MHNEXTDATE", "04-03-2025/05-04-2025"},
      {"value adds in words with the trailing blank", Familie::kPieter, "<_MHVLADTEXT>",
       "<Nieuw: " + nieuw + "Aanvulling: " + aanvulling + ">"},
      {"no match record", Familie::kTom, "[_MHALL][_MHSMRT][_MHVLADTEXT][_MHRSLT]", "[][][][]"},
      {"marks of a person never matched", Familie::kTom, "_MHSRCH(\"n;j\")_MHSRCHERR(\"n;j\")",
       "nn"},
  };
  for (const auto& g : kGevallen) {
    const Uitkomst uit = proef.Draai(g.start, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
  }
}

TEST(OnlineMatchTags, AMatchErrorOrNoMatchesGiveNoValueAdds) {
  MatchProef proef;
  PERSOON* pieter = proef.fam.Boom().Personen().FindPersoon(Familie::kPieter);
  ASSERT_NE(pieter, nullptr);
  pieter->flagsD |= persoon_vlag::kDOnlineMislukt;
  EXPECT_EQ(proef.Draai(Familie::kPieter, "_MHSRCHERR(\"n;j\") <_MHVLADTEXT>").u.log,
            "j <Door een fout kon er geen overeenkomst gevonden worden.>");
}

}  // namespace
