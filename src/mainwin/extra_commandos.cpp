/*
 * Holds the decisions behind several small window commands, which share little beyond the folder
 * and name helpers. The repair settles unsaved changes first, then runs under a guard object that
 * restores the window's state, and saves only after a complete run. The language functions build
 * on each other: TaalMenuNamen lists the names on disk, TaalOpSchijf picks one of them, and
 * TaalBestandenVoor turns that name into file paths.
 */
#include "mainwin/extra_commandos.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/log.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/online_match_status.h"
#include "mainwin/bestand_openen.h"
#include "platform/cp1252.h"
#include "settings/configuratie_rec.h"

namespace fs = std::filesystem;

namespace {

// Puts back what the repair changed, however it ends.
class HerstelToestand {
 public:
  // The old values are read in the initialiser list, before the body changes them. Without an
  // ingeschakeld callback the window counts as enabled.
  explicit HerstelToestand(const BestandsherstelVenster& s)
      : stappen_(s),
        ingeschakeld_(s.ingeschakeld ? s.ingeschakeld() : true),
        status_(OnlineMatchStatus) {
    if (stappen_.zetIngeschakeld) stappen_.zetIngeschakeld(false);
    OnlineMatchStatus = kOnlineMatchUit;
  }
  ~HerstelToestand() {
    OnlineMatchStatus = status_;
    if (stappen_.zetIngeschakeld) stappen_.zetIngeschakeld(ingeschakeld_);
  }
  HerstelToestand(const HerstelToestand&) = delete;
  HerstelToestand& operator=(const HerstelToestand&) = delete;

 private:
  // A reference, so the callbacks must outlive this object.
  const BestandsherstelVenster& stappen_;
  bool ingeschakeld_;
  uint8_t status_;
  // Declared last: it is built before the constructor body runs and destroyed after the destructor
  // body, so it spans both the disabling and the enabling of the window.
  BewerkingBezigScope bezig_;
};

// A callback that is not set counts as "no", so without heeftBoom there is no tree and without
// bewaar no save succeeds.
bool Heeft(const std::function<bool()>& f) { return f && f(); }

}  // namespace

BestandsherstelUitkomst VoerBestandsherstelUit(const BestandsherstelVenster& stappen,
                                               bool uitgebreid) {
  if (!Heeft(stappen.heeftBoom)) return BestandsherstelUitkomst::GeenBoom;
  if (Heeft(stappen.gewijzigd)) {
    const std::string tekst =
        TranslateTekst(
            "Voor het uitvoeren van het bestandsherstel dient u eerst de wijzigingen op te slaan. "
            "Als u dit niet doet verliest u de wijzigingen tijdens het bestandsherstel.") +
        "\r\n\r\n" + TranslateTekst("Wijzigingen opslaan?");
    switch (ShowVraagJaNeeAnnuleren(tekst, "Helmrod")) {
      case VraagKeuze::Annuleren:
        return BestandsherstelUitkomst::Geannuleerd;
      case VraagKeuze::Ja:
        // A failed save has told the user already; the repair does not run
        // over changes that are in no container.
        if (!Heeft(stappen.bewaar)) return BestandsherstelUitkomst::Geannuleerd;
        break;
      case VraagKeuze::Nee:
        // Reopening drops the unsaved changes, so the repair works on the tree as stored. The tree
        // is checked again because the old one is gone by now.
        if (!Heeft(stappen.heropen) || !Heeft(stappen.heeftBoom)) {
          ShowFout(
              "De stamboom kon niet opnieuw geopend worden. Het bestandsherstel is niet "
              "uitgevoerd.");
          return BestandsherstelUitkomst::GeenBoom;
        }
        break;
    }
  }

  // Made after the questions, so a cancelled repair never disables the window. It lives until the
  // return and so covers the save and the jump to the current person too.
  HerstelToestand toestand(stappen);
  const bool gelukt = stappen.herstel && stappen.herstel(uitgebreid);
  BestandsherstelUitkomst uitkomst = BestandsherstelUitkomst::Gelukt;
  if (!gelukt) {
    // A half-done repair is never packed over the container.
    WriteLog("Bestandsherstel: [FOUT] niet voltooid, stamboom niet opgeslagen.");
    ShowFout(
        "Het bestandsherstel is niet voltooid. De stamboom is niet opgeslagen; het "
        "opgeslagen bestand is ongewijzigd.");
    uitkomst = BestandsherstelUitkomst::Mislukt;
  } else if (!Heeft(stappen.bewaar)) {
    uitkomst = BestandsherstelUitkomst::BewarenMislukt;
  }
  // Done after a failed repair or save as well.
  if (stappen.gaNaarHuidige) stappen.gaNaarHuidige();
  return uitkomst;
}

std::vector<std::string> RecenteBestandenMenu(
    const RecentBestand* lijst, size_t aantal,
    const std::function<bool(const std::string&)>& bestaat, bool loggen) {
  std::vector<std::string> paden;
  if (loggen) ProgrammaLog().Log("");
  // The limit of ten counts entries looked at, not files found: with 12 entries of which two in
  // the first ten are missing, the menu gets 8.
  for (size_t i = 0; i < std::min<size_t>(aantal, 10); ++i) {
    if (lijst[i].Pad.Leeg()) break;
    const std::string pad = lijst[i].Pad.Pad();
    if (loggen) WriteLog("Menu bestandenlijst: voeg toe " + platform::PathToProgramText(pad));
    if (bestaat(pad)) {
      paden.push_back(pad);
    } else if (loggen) {
      WriteLog("Menu bestandenlijst: [FOUT] " + platform::PathToProgramText(pad) +
               " bestaat niet.");
    }
  }
  if (loggen) ProgrammaLog().Log("");
  return paden;
}

std::string MapMetEenScheiding(const std::string& map) {
  if (map.empty()) return map;
  std::string uit = map;
  while (uit.size() > 1 && uit.back() == '/') uit.pop_back();
  // "a" and "a//" both become "a/", while "/" and "//" become "/", so the root is kept.
  if (uit != "/") uit += '/';
  return uit;
}

std::vector<std::string> TaalMenuNamen(const std::string& sjablonenMap) {
  std::vector<std::string> gevonden;
  if (sjablonenMap.empty()) return gevonden;
  std::error_code ec;
  fs::directory_iterator it(fs::path(MapMetEenScheiding(sjablonenMap) + "Language Helmrod"), ec);
  std::vector<std::string> namen;
  // A folder that cannot be opened gives an empty list; an error halfway ends the loop and keeps
  // the names read so far.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path p = it->path();
    if (p.extension() != ".atr") continue;
    namen.push_back(p.stem().string());
  }
  // A stable listing first, then the menu's own order.
  std::sort(namen.begin(), namen.end());
  for (const std::string& native : namen) {
    const std::string naam = platform::PathToMessageText(native);
    const std::string sleutel = LowerCaseTekst(naam);
    // Inserts before the first name with a greater key, so equal keys keep their sorted order:
    // "B", "a", "b" becomes "a", "B", "b".
    auto pos = std::find_if(gevonden.begin(), gevonden.end(),
                            [&](const std::string& g) { return LowerCaseTekst(g) > sleutel; });
    gevonden.insert(pos, naam);
  }
  return gevonden;
}

std::string TaalOpSchijf(const std::string& sjablonenMap, const std::string& taal) {
  const std::vector<std::string> namen = TaalMenuNamen(sjablonenMap);
  // An exact match wins before names are compared in their registry form.
  if (std::find(namen.begin(), namen.end(), taal) != namen.end()) return taal;
  for (const std::string& naam : namen) {
    if (TaalUitRegister(naam) == taal) return naam;
  }
  return taal;
}

TaalBestanden TaalBestandenVoor(const std::string& sjablonenMap, const std::string& gebruikerMap,
                                const std::string& naam) {
  TaalBestanden b;
  // The name is menu text and must be turned back into its form on disk; the folders already have
  // that form.
  const std::string native = platform::ProgramTextToPath(naam);
  b.taal = MapMetEenScheiding(sjablonenMap) + "Language Helmrod/" + native + ".atr";
  if (!gebruikerMap.empty()) b.gebruiker = MapMetEenScheiding(gebruikerMap) + native + ".utr";
  return b;
}

int ToolbarVanTag(int tag) {
  // Main menu tags fold onto the popup's: 104 becomes 4 and gives index 3. Tags 1 and 101 have no
  // toolbar and give -1.
  if (tag >= 100) tag -= 100;
  switch (tag) {
    case 0:
      return 0;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return tag - 1;
    default:
      return -1;
  }
}

// Only 0 is replaced; a negative setting passes unchanged.
int32_t ControleLeeftijdsgrens(int32_t instelling) { return instelling == 0 ? 100 : instelling; }
