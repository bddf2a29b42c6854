// The preferences as the user set them at the moment a tag runs, the run's
// environment (clock, version, tree, template, user data, language, privacy
// filter), translated texts run as templates, and the parts of the date a
// date tag's parameters work on.
#include <algorithm>
#include <filesystem>

#include "app/datum.h"
#include "app/geometry.h"
#include "app/hrd_version.h"
#include "app/html_tekst.h"
#include "app/tijd.h"
#include "app/translate.h"
#include "model/materiaal_item.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "reports/engine/waarde_tags.h"
#include "settings/configuratie.h"
#include "store/data_file.h"

namespace {

using Tabel = WaardeTags::Tabel;
using V = VOORKEUR_REC;

// Boxes and numbers of the preferences, read from the live settings.
struct Voorkeur {
  int16_t tag;
  // A plain function pointer, so the table can be constant while the value is read from the
  // settings at the moment of the call.
  int32_t (*lees)(const V&);
};
// Calls naam as a member function of the settings and makes its answer exactly 1 or 0.
#define VINK(tag, naam)                                              \
  {                                                                  \
    Tag(tag), [](const V& v) -> int32_t { return v.naam() ? 1 : 0; } \
  }
// For a field instead of a member function: a stored 2 also gives 1. A tag that must pass on the
// stored value needs GETAL.
#define BYTE(tag, veld)                                                 \
  {                                                                     \
    Tag(tag), [](const V& v) -> int32_t { return v.veld != 0 ? 1 : 0; } \
  }
// The expression has to use the name v, the parameter of the lambda it is pasted into.
#define GETAL(tag, expr)                                 \
  {                                                      \
    Tag(tag), [](const V& v) -> int32_t { return expr; } \
  }
// A new row here is enough for a new tag, since registration and lookup both walk this table. Some
// rows join settings: _PREFPHOT is 0 without KFoto, 1 with EenFoto as well and 2 otherwise, and
// _PREFNUMBGENA and _PREFDEATAGE drop to 0 when the setting they depend on is off. _PREFGEDCCHAR
// adds up its four boxes and counts on at most one being set, as 1 and 2 together would read as 3,
// the value for Ascii.
const Voorkeur kVoorkeuren[] = {
    VINK("_PREFMALE", KLijnMan),
    VINK("_PREFFEMA", KLijnVrouw),
    VINK("_PREFDESCSUBN", GNumSub),
    VINK("_PREFDESCORDE", GNumOp),
    VINK("_PREFDESCROMA", GNumRom),
    VINK("_PREFDESCGENE", PerGeneratie),
    VINK("_PREFDESCBRAN", PerTak),
    VINK("_PREFNOTEPERS", KNotPersoon),
    VINK("_PREFNOTEBIRT", KNotGeboorte),
    VINK("_PREFNOTERELA", KNotHuwelijk),
    VINK("_PREFNOTEDEAT", KNotOverlijden),
    VINK("_PREFFACTADDR", KAdres),
    VINK("_PREFFACTRELI", KReligie),
    VINK("_PREFFACTOCCU", KBeroep),
    VINK("_PREFFACTMISC", KOverig),
    VINK("_PREFWITN", KGetuigen),
    VINK("_PREFSOUR", KBron),
    VINK("_PREFCHIL", KKinderen),
    VINK("_PREFCODE", KCode),
    GETAL("_PREFPHOT", v.KFoto() ? (v.EenFoto() ? 1 : 2) : 0),
    VINK("_PREFINDX", KIndex),
    GETAL("_PREFNUMBGENA", v.KAantal() ? v.KGeslachten : 0),
    VINK("_PREFDAYNAME", DatumDagnaam),
    VINK("_PREFMONTNAME", DatumMaandnaam),
    GETAL("_PREFFONTSIZE", v.RapportLettergrootte),
    BYTE("_PREFDEAT", OvlAfhandeling),
    GETAL("_PREFDEATAGE", v.OvlAfhandeling != 0 ? v.OvlLeeftijd : 0),
    VINK("_PREFQUAY", RapportZekerheid),
    VINK("_PREFNOTEPERM", KNotDiversen),
    VINK("_PREFFACTSOCF", KFunctie),
    VINK("_PREFFACTTITL", KTitel),
    VINK("_PREFFACTPROM", KOnderscheiding),
    VINK("_PREFFACTPRED", KPredikaat),
    VINK("_PREFFACTEDUC", KOpleiding),
    VINK("_PREFFACTESTA", KHeerlijkheid),
    VINK("_PREFFACTMENT", KVermelding),
    VINK("_PREFASCEASCE", HedenNaarVerleden),
    VINK("_PREFASCEDESC", VerledenNaarHeden),
    VINK("_PREFPHOTPART", FotoPartner),
    VINK("_PREFGEDCFACTADDR", GedcomFeitAdres),
    VINK("_PREFGEDCFACTOCCU", GedcomFeitBeroep),
    VINK("_PREFGEDCFACTSOCF", GedcomFeitFunctie),
    VINK("_PREFGEDCFACTESTA", GedcomFeitHeerlijkheid),
    VINK("_PREFGEDCFACTPROM", GedcomFeitOnderscheiding),
    VINK("_PREFGEDCFACTEDUC", GedcomFeitOpleiding),
    VINK("_PREFGEDCFACTPRED", GedcomFeitPredikaat),
    VINK("_PREFGEDCFACTRELI", GedcomFeitReligie),
    VINK("_PREFGEDCFACTTITL", GedcomFeitTitel),
    VINK("_PREFGEDCFACTMENT", GedcomFeitVermelding),
    VINK("_PREFGEDCFACTMISC", GedcomFeitOverig),
    VINK("_PREFGEDCPROT", GedcomBeveiligdeTekst),
    VINK("_PREFGEDCSOUR", GedcomBron),
    VINK("_PREFGEDCCODE", GedcomCode),
    VINK("_PREFGEDCWITN", GedcomGetuigen),
    VINK("_PREFGEDCCHIL", GedcomKinderen),
    VINK("_PREFGEDCPHOT", GedcomMateriaal),
    VINK("_PREFGEDCNOTEPERM", GedcomNotitieDiversen),
    VINK("_PREFGEDCNOTEBIRT", GedcomNotitieGeboorte),
    VINK("_PREFGEDCNOTEDEAT", GedcomNotitieOverlijden),
    VINK("_PREFGEDCNOTEPERS", GedcomNotitiePersoon),
    VINK("_PREFGEDCNOTERELA", GedcomNotitieRelatie),
    VINK("_PREFGEDCEXT", GedcomUitbreidingen),
    GETAL("_PREFGEDCCHAR", (v.GedcomAnsi() ? 1 : 0) + (v.GedcomAnsel() ? 2 : 0) +
                               (v.GedcomAscii() ? 3 : 0) + (v.GedcomUtf8() ? 4 : 0)),
    GETAL("_PREFNGRDESCGENA", v.GrafischGeneratiesNageslacht),
    GETAL("_PREFNGRASCEGENA", v.GrafischGeneratiesVoorgeslacht),
    GETAL("_PREFGRAPWIDT", v.GrafischVeldBreedte),
    VINK("_PREFASCEREGI", AlleenGeregistreerdeVoorouders),
    VINK("_PREFREPE", KwartierHerhaling),
    VINK("_PREFNUMB", KwartierNummering),
    BYTE("_PREFSEX", GrafischGeslachtsaanduiding),
    VINK("_PREFGNDX", Gendex),
    VINK("_PREFDATA", DatumsEnPlaatsen),
    BYTE("_PREFTEXTREPE", TekstKwartierHerhaling),
    GETAL("_PREFPRIVBIRT", v.PrivacyJaren[0]),
    GETAL("_PREFPRIVRELA", v.PrivacyJaren[1]),
    GETAL("_PREFPRIVDEAT", v.PrivacyJaren[2]),
    BYTE("_PREFPRIVEXCL", PrivacyUitsluiten),
    BYTE("_PREFPRIVINDI", PrivacyAanduiding),
    BYTE("_PREFPRIVNAME", PrivacyAlleenNaam),
};
#undef VINK
#undef BYTE
#undef GETAL

int VoorkeurTag(Sjab&, TagAanroep& a) {
  // Finds the row by tag number at each call; the handler itself is shared by the whole table.
  for (const Voorkeur& r : kVoorkeuren)
    if (r.tag == a.tag) Getal(a, r.lees(Configuratie.Voorkeur));
  return 0;
}

int VoorkeurTekst(Sjab&, TagAanroep& a) {
  const V& v = Configuratie.Voorkeur;
  switch (a.tag) {
    case Tag("_PREFFONT"):
      a.waarde.tekst = VeldTekst(v.RapportLettertype);
      break;
    case Tag("_PREFDEATTEXT"):
      // With the option off the value is left as the caller passed it in, and the stored text is
      // not shown even when there is one.
      if (v.OvlAfhandeling != 0) a.waarde.tekst = VeldTekst(v.OvlTekst);
      break;
    case Tag("_PREFPRIVINDITEXT"):
      if (v.PrivacyAanduiding != 0) a.waarde.tekst = VeldTekst(v.TekstNietPubliek);
      break;
    case Tag("_PREFCOLOMALE"):
      a.waarde.tekst = ColorToHtml(v.GrafischKleurMan);
      break;
    case Tag("_PREFCOLOFEMA"):
      a.waarde.tekst = ColorToHtml(v.GrafischKleurVrouw);
      break;
    default:
      // Serves _PREFCOLOUNKN, the one registered name without a case of its own. A name added to
      // the registration without a case here would get this colour too.
      a.waarde.tekst = ColorToHtml(v.GrafischKleurMV);
      break;
  }
  return 0;
}

// Inside a photo loop the photo scaled into the preferred box.
int FotoMaat(Sjab&, TagAanroep& a) {
  const V& v = Configuratie.Voorkeur;
  // A box of zero or less becomes 1, so the scaling below never gets an empty box.
  int breedte = std::max(1, v.FotoBreedte);
  int hoogte = std::max(1, v.FotoHoogte);
  // Without an item the tags give the preferred box itself. Height and width are separate calls
  // that repeat the same calculation, so together they describe one scaled size.
  if (a.env.item) {
    int b = 0;
    int h = 0;
    ScaleToFit(a.env.item->GetBreedte(), a.env.item->GetHoogte(), breedte, hoogte, b, h);
    breedte = b;
    hoogte = h;
  }
  Getal(a, a.tag == Tag("_PREFPHOTHEIG") ? hoogte : breedte);
  return 0;
}

int KinsDegr(Sjab& s, TagAanroep& a) {
  Stamboom* boom = WaardeTags::Boom(s);
  // The degree comes from the header of the tree, so it is clamped before a template sees it;
  // without a tree the tag gives 0.
  Getal(a, boom ? StamboomHeader::ClampVerwantschap(boom->Header().kinshipDegree) : 0);
  return 0;
}

// A native folder as the output holds it, ending in its separator.
std::string MapTekst(Sjab& s, TagAanroep& a, std::string map) {
  // An empty folder stays empty: with the separator added it would read as the root of the disk.
  if (map.empty()) return {};
  if (map.back() != '/') map += '/';
  return s.PadTekst(map, a);
}

int Omgeving(Sjab& s, TagAanroep& a) {
  ExportResultaten& res = s.resultaten();
  Stamboom* boom = WaardeTags::Boom(s);
  const V& v = Configuratie.Voorkeur;
  namespace fs = std::filesystem;
  switch (a.tag) {
    case Tag("_CURRDATE"):
      // Kind 1 says that the value is in datum, and DiffDate accepts a tag's result by this same
      // kind. Kind 4 does so for tijd.
      a.waarde.soort = 1;
      // A run may bring its own clock in vandaag and tijd_ms, which makes its output repeatable;
      // the system clock is used when they are not set.
      a.waarde.datum = res.vandaag ? res.vandaag() : DatumVandaag();
      break;
    case Tag("_CURRTIME"):
      a.waarde.soort = 4;
      a.waarde.tijd = static_cast<int32_t>(res.tijd_ms ? res.tijd_ms() : TijdMsNu());
      break;
    case Tag("_CURRVERS"):
      a.waarde.tekst = HrdVersion::Programma().ToDisplayTekst("-");
      break;
    case Tag("_BETAVERS"):
      Getal(a, static_cast<int32_t>(HrdVersion::Programma().GetBuild()));
      break;
    case Tag("_DBASNAME"):
      // Without a tree the name and the folder keep the value the caller passed in, while the
      // count below gives 0.
      if (boom) a.waarde.tekst = s.PadTekst(boom->Naam(), a);
      break;
    case Tag("_DBASPATH"):
      if (boom) a.waarde.tekst = MapTekst(s, a, boom->Folder());
      break;
    case Tag("_DBASAMOU"): {
      int32_t n = 0;
      if (boom) {
        // Whatever the records throw ends here, so one number in a page does not break off the
        // run.
        try {
          n = static_cast<int32_t>(boom->Records(Stamboom::kPersoon).Count());
        } catch (...) {
          n = 0;  // a damaged person file counts no slots
        }
      }
      Getal(a, n);
      break;
    }
    case Tag("_SJABNAME"):
      // The stem drops the folder and the last extension only: boek.v2.txt gives boek.v2.
      a.waarde.tekst = s.PadTekst(fs::path(res.sjabloon).stem().string(), a);
      break;
    case Tag("_SJABPATH"):
      // A template given as a bare file name has no parent folder, and MapTekst then gives the
      // empty text.
      a.waarde.tekst = MapTekst(s, a, fs::path(res.sjabloon).parent_path().string());
      break;
    case Tag("_PLUGPATH"):
      // The page gets the folder on disk, as every other path tag gives it.
      a.waarde.tekst = MapTekst(s, a, v.SjablonenMap.Pad());
      break;
    case Tag("_LANG"):
      Getal(a, Vertaler.GetTaal());
      break;
    case Tag("_PRIVFILT"):
      // The setting is turned round: the tag gives 1 while GeenPrivacycontrole is 0.
      Getal(a, GeenPrivacycontrole == 0 ? 1 : 0);
      break;
    default:
      break;
  }
  return 0;
}

// The same design as Voorkeur, for values that are text.
struct Gebruiker {
  int16_t tag;
  std::string (*lees)(const V&);
};
#define VELD(tag, veld)                                    \
  {                                                        \
    Tag(tag), [](const V& v) { return VeldTekst(v.veld); } \
  }
const Gebruiker kGebruiker[] = {
    VELD("_USERNAME", GebruikerNaam),      VELD("_USERSTRE", GebruikerStraat),
    VELD("_USERZIP", GebruikerPostcode),   VELD("_USERCITY", GebruikerPlaats),
    VELD("_USERAREA", GebruikerProvincie), VELD("_USERCOUN", GebruikerLand),
    VELD("_USERTEL", GebruikerTelefoon),   VELD("_USERFAX", GebruikerFax),
    VELD("_USERMAIL", GebruikerEmail),     VELD("_USERURL", GebruikerWeb),
};
#undef VELD

int GebruikerTag(Sjab&, TagAanroep& a) {
  // As with the preferences, a new row in kGebruiker is enough: the registration walks the same
  // table.
  for (const Gebruiker& g : kGebruiker)
    if (g.tag == a.tag) a.waarde.tekst = g.lees(Configuratie.Voorkeur);
  return 0;
}

// The translated text runs as a template text for the current person,
// nested like a block, so the depth limit holds for it too.
int Tran(Sjab& s, TagAanroep& a) {
  if (a.aantal < 1) return 0;
  // A parameter of another kind counts as the empty text, and the steps below still run.
  std::string tekst = a.parms[0].soort == Parm::kTekst ? a.parms[0].tekst : std::string();
  const size_t begin = tekst.find_first_not_of(" \t\r\n");
  // Blanks around the text are cut before it is translated: two spaces, Born and a line break give
  // begin 2, a last position of 5 and so 4 characters. Text of blanks alone has to be handled
  // apart, because substr would throw on npos.
  tekst = begin == std::string::npos
              ? std::string()
              : tekst.substr(begin, tekst.find_last_not_of(" \t\r\n") - begin + 1);
  tekst = TranslateTekst(tekst);
  // The text was copied out of parms[0] above, so the list may change from here on.
  Sjab::SchuifParameters(a.aantal, a.parms);
  // Set before the early returns below, so it holds for them too. The result is the output of a
  // block that has already run, not a raw value.
  a.escape = false;
  // Has to stay alive until the block has run, as it stands for one level of nesting. A
  // translation that calls _TRAN on itself ends at the limit, where the tag gives no text.
  DiepteWacht wacht(s, a.in);
  if (!wacht.ok) return 0;
  // Reads from tekst itself through the pointer, so tekst must stay in place and unchanged until
  // ExecuteBlock returns.
  extendedFile in(&tekst);
  if (!in.Open("r")) return 0;
  std::string uit_tekst;
  extendedFile uit(&uit_tekst);
  s.ExecuteBlock(in, uit, a.persoon, a.env, false);
  a.waarde.tekst = std::move(uit_tekst);
  return 0;
}

// The named tag's date and the context date become their difference, on
// which the date parts that follow in the same list work.
int DiffDate(Sjab& s, TagAanroep& a) {
  // Each path returns -1, where the other handlers here return 0: this tag gives no value of its
  // own and leaves its result in contextDate.
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTag) return -1;
  SjabWaarde waarde;
  bool escape = true;
  int aantal = 0;
  Parm geen[kMaxParms];
  // The named tag runs with its own value, escape flag and empty parameter list, so it cannot
  // disturb those of this call. It does share the environment, which lets it see the same person
  // and context.
  TagAanroep sub{a.in, a.uit, waarde, a.parms[0].tag, a.persoon, a.env, aantal, geen, escape};
  s.ExecuteTag(sub);
  // When the named tag gives no date, the context date stays as it was and the parts that follow
  // work on that.
  if (waarde.soort != 1) return -1;
  Datum verschil = waarde.datum;
  verschil.Verschil(a.env.contextDate);
  // Order in the list matters: _Y after _DIFFDATE gives the years of the difference, while _Y
  // before it gives the year of the date itself.
  a.env.contextDate = verschil;
  return -1;
}

int DatumDeel(Sjab&, TagAanroep& a) {
  const Datum d = a.env.contextDate;
  int32_t n = 0;
  switch (a.tag) {
    case Tag("_D"):
      n = d.GetDag();
      break;
    case Tag("_WD"):
      // A negative answer, for a date without a weekday, becomes 0. The week number below is
      // treated the same way.
      n = std::max(0, d.GetWeekdag());
      break;
    case Tag("_W"):
      n = std::max(0, d.GetWeeknummer());
      break;
    case Tag("_M"):
      n = d.GetMaand();
      break;
    case Tag("_Y"):
      n = d.GetJaar();
      break;
    case Tag("_E"):
      n = d.GetKwalificatieRapport();
      break;
    default:
      // Reached for _S, the one registered date part without a case of its own.
      n = d.IsVoorChristus() ? 1 : 0;
      break;
  }
  Getal(a, n);
  return 0;
}

}  // namespace

void WaardeTags::RegistreerVoorkeuren(Tabel& t) {
  // The tag number is the index into the table, so a tag must not be negative here: the cast would
  // turn it into a huge index.
  for (const Voorkeur& r : kVoorkeuren) t[static_cast<size_t>(r.tag)] = &VoorkeurTag;
  // These names are variables of a loop, so they go through TagNummer at run time; Tag also serves
  // in case labels, which need constants. A name added here needs its case in VoorkeurTekst as
  // well.
  for (const char* naam : {"_PREFFONT", "_PREFDEATTEXT", "_PREFPRIVINDITEXT", "_PREFCOLOMALE",
                           "_PREFCOLOFEMA", "_PREFCOLOUNKN"})
    t[static_cast<size_t>(TagNummer(naam))] = &VoorkeurTekst;
  t[Tag("_PREFPHOTHEIG")] = &FotoMaat;
  t[Tag("_PREFPHOTWIDT")] = &FotoMaat;
  t[Tag("_PREFKINSDEGR")] = &KinsDegr;
  for (const char* naam :
       {"_CURRDATE", "_CURRTIME", "_CURRVERS", "_BETAVERS", "_DBASNAME", "_DBASPATH", "_DBASAMOU",
        "_SJABNAME", "_SJABPATH", "_PLUGPATH", "_LANG", "_PRIVFILT"})
    t[static_cast<size_t>(TagNummer(naam))] = &Omgeving;
  for (const Gebruiker& g : kGebruiker) t[static_cast<size_t>(g.tag)] = &GebruikerTag;
  t[Tag("_TRAN")] = &Tran;
  t[Tag("_DIFFDATE")] = &DiffDate;
  // DatumDeel reads just the context date, so these parts also work after _DIFFDATE has replaced
  // it.
  for (const char* naam : {"_D", "_WD", "_W", "_M", "_Y", "_E", "_S"})
    t[static_cast<size_t>(TagNummer(naam))] = &DatumDeel;
}
