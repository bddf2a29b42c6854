/*
 * Builds the report description of a web publication from fragment files and the user's choices,
 * and writes it to the template folder. GenereerWeb settles the folder and the overwrite question
 * first, then has WizardWebTekst assemble the text in memory, so an existing description stays
 * untouched until all of it is there. For each fragment SchrijfSectie lets LeesWoord cut out the
 * words, looks them up in WizardTokens and puts in what WizardVervanging returns. The folder
 * helpers at the end also serve the import route.
 */
#include "reports/wizard_web.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/translate.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/rapport_zandbak.h"
#include "reports/wizard_route.h"

namespace {

struct Plaatshouder {
  const char* woord;
  int32_t nummer;
};

// The numbers are the case labels of WizardVervanging, so a word added here needs a case there;
// otherwise it is replaced by nothing, as 1 to 3 are.
constexpr std::array<Plaatshouder, 14> kPlaatshouders = {{
    {"_WIZBEREIK", 0},
    {"_WIZSORT1", 1},
    {"_WIZSORT2", 2},
    {"_WIZSORT3", 3},
    {"_WIZKLEUR", 4},
    {"_WIZ_LINK_KLEUR", 5},
    {"_WIZ_VISIT_KLEUR", 6},
    {"_WIZ_HOVER_KLEUR", 7},
    {"_WIZ_ACTIVE_KLEUR", 8},
    {"_WIZBGKLEUR", 9},
    {"_WIZTBKLEUR", 10},
    {"_WIZFONT", 11},
    {"_WIZFONTSIZE", 12},
    {"_WIZPAR1", 13},
}};

// Plain ASCII ranges keep the locale out of it: an accented Windows-1252 letter ends a word.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWoordBegin(unsigned char c) { return IsLetter(c) || c == '_'; }
bool IsWoordTeken(unsigned char c) { return IsWoordBegin(c) || (c >= '0' && c <= '9'); }

void Fout(const std::string& tekst, void* owner) { ShowFout(tekst, owner); }

}  // namespace

WizardTokens::WizardTokens() : Symbol(static_cast<int32_t>(kPlaatshouders.size())) {
  for (const Plaatshouder& p : kPlaatshouders) Add(p.woord, p.nummer, 0, 0);
}

// Swaps the outer bytes and leaves green in place: 0x990000 becomes 0x000099. Bits above the low
// 24 are dropped, so WizardKleurTekst gets six digits at most.
uint32_t KleurNaarRGB(uint32_t kleur) {
  return ((kleur & 0xFF) << 16) | (kleur & 0xFF00) | ((kleur >> 16) & 0xFF);
}

std::string WizardKleurTekst(uint32_t kleur) {
  char tekst[16];
  std::snprintf(tekst, sizeof tekst, "#%06lX", static_cast<unsigned long>(KleurNaarRGB(kleur)));
  return tekst;
}

// lijn counts only for bereik 1, where it adds a second tag: both directions with lijn 0 give
// "_FAMITREE,_MALE". The default choices within bereik 1 give "_DESC" alone.
std::string WizardBereik(const WizardWebKeuzes& k) {
  switch (k.bereik) {
    case 0:
      return "_FAMIFILE";
    case 2:
      return "_PERS";
    case 1: {
      std::string tags = k.voorgeslacht && k.nageslacht ? "_FAMITREE"
                         : k.voorgeslacht               ? "_ASCE"
                         : k.nageslacht                 ? "_DESC"
                                                        : "_PERS";
      if (k.lijn == 0) tags += ",_MALE";
      if (k.lijn == 1) tags += ",_FEMA";
      return tags;
    }
    default:
      return {};
  }
}

std::string WizardVervanging(const WizardWebKeuzes& k, int32_t nummer) {
  switch (nummer) {
    case 0:
      return WizardBereik(k);
    case 4:
      return WizardKleurTekst(k.tekstKleur);
    case 5:
      return WizardKleurTekst(k.linkKleur);
    case 6:
    case 8:  // no colour of its own for active links
      return WizardKleurTekst(k.visitedKleur);
    case 7:
      return WizardKleurTekst(k.hoverKleur);
    case 9:
      return WizardKleurTekst(k.achtergrondKleur);
    case 10:
      return WizardKleurTekst(k.bladKleur);
    case 11:
      return k.font;
    case 12:
      return std::to_string(k.fontPunten) + "pt";
    // letters keeps its text while extraHoofd is off, so the "0" has to be chosen here.
    case 13:
      return k.extraHoofd ? k.letters : "0";
    default:  // the sort words are dropped
      return {};
  }
}

// With " 9_WIZFONT;_WIZPAR1" the first round copies the space and the digit run, the second copies
// ";" and returns "_WIZPAR1". An empty result means pos has reached the end, since the first inner
// loop stops earlier only on a word character.
std::string LeesWoord(std::string& uit, const std::string& fragment, size_t& pos) {
  for (;;) {
    const size_t begin = pos;
    while (pos < fragment.size() && !IsWoordBegin(static_cast<unsigned char>(fragment[pos])) &&
           !IsWoordTeken(static_cast<unsigned char>(fragment[pos])))
      ++pos;
    uit.append(fragment, begin, pos - begin);
    const size_t woord = pos;
    while (pos < fragment.size() && IsWoordTeken(static_cast<unsigned char>(fragment[pos]))) ++pos;
    // A run that starts with a digit is one word for the template reader
    // too ("9_WIZFONT"): it is never a placeholder, so it is copied.
    if (woord == pos || IsWoordBegin(static_cast<unsigned char>(fragment[woord])))
      return fragment.substr(woord, pos - woord);
    uit.append(fragment, woord, pos - woord);
  }
}

// An empty extensie adds the fragment bare, and modus is then unused. With an extension the output
// gets either the fixed name uitvoerNaam or, when that is empty, a _SETBEGI and _WRITBEGI pair
// around the fragment. On false uit already holds the opening, so the caller must drop the text.
bool SchrijfSectie(std::string& uit, const WizardMappen& mappen, const WizardWebKeuzes& keuzes,
                   const std::string& extensie, const std::string& uitvoerNaam,
                   const std::string& modus, const std::string& fragment) {
  if (!extensie.empty()) {
    // Both openings close their first "[?" and end with a new one open; the fragment is placed
    // inside it and the last "?]" below closes it.
    uit += "[?\n_FILEMODE( \"" + extensie + "\", \"" + modus + "\" )\n";
    if (!uitvoerNaam.empty()) {
      uit += "_FILENAME( \"" + uitvoerNaam + "\" )\n?]_FILENAME\n[?";
    } else {
      uit += "?]_SETBEGI( MOEDERSET ).[?\n_FILENAME( _METALINK )\n_WRITBEGI";
    }
  }
  const std::string pad = WizardMetScheiding(mappen.fragmenten) + fragment;
  // Tested apart from the read so that a missing fragment and a failing read get different
  // messages.
  if (!platform::FileExists(pad)) {
    Fout(TranslateTekst("Helmrod bestand ") + fragment + TranslateTekst(" ontbreekt"), nullptr);
    return false;
  }
  std::string tekst;
  try {
    if (!platform::ReadWholeFile(pad, tekst)) {
      Fout(TranslateTekst("Leesfout bij het lezen van ") + fragment, nullptr);
      return false;
    }
  } catch (const std::bad_alloc&) {
    Fout(TranslateTekst("Te weinig geheugen"), nullptr);
    return false;
  }
  const WizardTokens tokens;
  size_t pos = 0;
  while (pos < tekst.size()) {
    const std::string woord = LeesWoord(uit, tekst, pos);
    if (woord.empty()) continue;
    // Words are looked up whole, so "_WIZFONTSIZE" is not taken for "_WIZFONT" plus a rest; with
    // the default size it becomes "10pt". A word that is not found is copied unchanged.
    const int32_t index = tokens.Find(woord);
    uit += index < 0 ? woord : WizardVervanging(keuzes, tokens.GetItem(index).nummer);
  }
  // Closes what the nameless opening began, inner statement first; the condition must mirror the
  // one above.
  if (uitvoerNaam.empty() && !extensie.empty()) uit += "_WRITEND\n?]_SETEND[?\n";
  if (!extensie.empty()) uit += "?]";
  return true;
}

// plaats goes between quotes as it stands, so it must have passed WizardMapFout, as the route's
// page 1 demands.
bool WizardWebTekst(std::string& uit, const WizardMappen& mappen, const WizardWebKeuzes& k) {
  uit = "[?\n_METAINFO\n_METAPATH( \"" + WizardMetScheiding(k.plaats) + "\"";
  if (k.maakMap) uit += ", \"g\"";
  uit += " )\n\n?]";
  // The opening fragment defines the person set the others walk: without
  // it the description cannot run, so it fails like the rest.
  if (!SchrijfSectie(uit, mappen, k, "", "", "ifNotExist", "sj7.dat")) return false;
  struct Sectie {
    const char* fragment;
    const char* naam;
    const char* modus;
  };
  std::array<Sectie, 4> secties;
  // extraHoofd matters only together with extraNaam, where it picks the index fragment. The modes
  // of start.html and index.html trade places between the two sets. "sj1.dat" has no name in
  // either, which selects the nameless form of SchrijfSectie.
  if (k.extraNaam) {
    secties = {{{"sj2.dat", "naam.html", "ifNewer"},
                {"sj1.dat", "", "ifNewer"},
                {"sj4.dat", "start.html", "ifNotExist"},
                {k.extraHoofd ? "sj3.dat" : "sj8.dat", "index.html", "ifNewer"}}};
  } else {
    secties = {{{"sj5.dat", "naam.html", "ifNewer"},
                {"sj1.dat", "", "ifNewer"},
                {"sj4.dat", "start.html", "ifNewer"},
                {"sj6.dat", "index.html", "ifNotExist"}}};
  }
  for (const Sectie& s : secties) {
    if (!SchrijfSectie(uit, mappen, k, ".html", s.naam, s.modus, s.fragment)) return false;
  }
  uit += "_METAEND\n";
  return true;
}

// An empty folder stays empty because adding "/" would turn it into the root folder.
std::string WizardMetScheiding(const std::string& map) {
  if (map.empty() || map.back() == '/') return map;
  return map + "/";
}

void WizardKeurMapGoed(const std::string& sjabloon, const std::string& map) {
  if (map.empty()) return;
  std::string native = platform::ProgramTextToPath(map);
  // A relative folder lies below the report output folder, as the run reads it.
  if (native.front() != '/') native = WizardMetScheiding(RapportMapOfTemp()) + native;
  rapport_mappen::ZetAfgesproken(sjabloon, native);
}

bool WizardMaakSjabloonMap(const std::string& map, void* owner) {
  std::error_code ec;
  // The error code keeps a failure from being thrown; its value is not used, as the check below
  // decides and also accepts a folder that was already there.
  std::filesystem::create_directories(map, ec);
  if (platform::DirectoryExists(map)) return true;
  Fout(TranslateTekst("De map ") + platform::PathToMessageText(WizardMetScheiding(map)) +
           TranslateTekst(" kan niet worden gecreeerd"),
       owner);
  return false;
}

// naam must already end in ".hsj", so that the file tested is the one that gets written.
bool WizardMagSchrijven(const std::string& map, const std::string& naam, void* owner) {
  if (!platform::FileExists(WizardMetScheiding(map) + platform::ProgramTextToPath(naam)))
    return true;
  return ShowVraag(
      TranslateTekst("Sjabloon ") + naam + TranslateTekst(" bestaat al, overschrijven?"), owner);
}

WizardUitkomst GenereerWeb(const WizardMappen& mappen, const WizardWebKeuzes& keuzes, void* owner) {
  const std::string naam = WizardSjabloonNaam(keuzes.naam);
  if (!WizardMaakSjabloonMap(mappen.sjablonen, owner)) return WizardUitkomst::kMislukt;
  // Asked before any fragment is read, so a refusal costs nothing and shows no fragment errors.
  if (!WizardMagSchrijven(mappen.sjablonen, naam, owner)) return WizardUitkomst::kGeweigerd;
  std::string tekst;
  if (!WizardWebTekst(tekst, mappen, keuzes)) {
    // Follows the more exact message that SchrijfSectie has already shown.
    Fout(TranslateTekst("Fouten tijdens genereren rapportbeschrijving"), owner);
    return WizardUitkomst::kMislukt;
  }
  const std::string pad = WizardMetScheiding(mappen.sjablonen) + platform::ProgramTextToPath(naam);
  if (!platform::WriteWholeFileAtomic(pad, tekst.data(), tekst.size())) {
    Fout(TranslateTekst("Het sjabloon ") + naam + TranslateTekst(" kan niet worden gecreeerd"),
         owner);
    return WizardUitkomst::kMislukt;
  }
  // The agreement is kept under the path just written, and only once the write has succeeded.
  WizardKeurMapGoed(pad, keuzes.plaats);
  ShowInformatie(TranslateTekst("Rapportbeschrijving is klaar. Genereer dit rapport onder "
                                "'Overige rapporten'."),
                 owner);
  return WizardUitkomst::kKlaar;
}
