/*
 * Works out what the plug-in windows show and permit, from Plugin entries handed in by the caller.
 * Nothing here installs, downloads or deletes; the functions compare versions, look at folders or
 * a file's first bytes, and return a verdict, a path or lines of text. CheckCompatible is the
 * widest test and runs CheckInstalled before it looks at the disk. AutoUpdateTekst returns indices
 * next to its text, and these fit only the list they were made from.
 */
#include "plugins/plugin_keuzes.h"

#include <fstream>

#include "app/translate.h"
#include "model/stamboom_open.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "platform/stored_path.h"
#include "plugins/plugin_locatie.h"

namespace {

// Raises a to z only, so names that differ in the case of an accented letter still count as
// different. The length never changes, which PluginLinkLocatie needs to reuse an offset.
std::string Groot(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

const char* const kHernoem =
    "Hernoem of verwijder deze map om de invoegtoepassing te kunnen installeren.";

PluginOordeel Fout(std::string melding) { return {false, false, std::move(melding)}; }

}  // namespace

// An update on offer wins whatever the mode. Without one, positie 2 in a modus other than 2 gives
// 8 + 2 = 10.
int PluginAfbeelding(const Plugin& p, int modus, size_t positie) {
  if (p.huidige_versie.IsNewerThan(p.versie)) return 7;
  if (modus == 2) return p.auto_update != 0 ? 1 : 0;
  return 8 + static_cast<int>(positie);
}

bool PluginNaamVoor(const std::string& a, const std::string& b) {
  // std::string compares through char_traits<char>, which is memcmp: bytes
  // as unsigned, the code page's own order.
  return a.compare(b) < 0;
}

bool KanBijwerken(const Plugin& p, const HrdVersion& programma) {
  return p.huidige_versie.IsNewerThan(p.versie) && programma.IsNotOlderThan(p.helmrod_versie);
}

NieuwsteVersieTekst NieuwsteVersie(const Plugin& p) {
  // Comes before the versie_onbekend test, so an add-on without automatic updating never shows as
  // unknown.
  if (p.auto_update == 0) return {TranslateTekst("Niet gecontroleerd"), false};
  if (p.versie_onbekend != 0) return {TranslateTekst("Onbekend"), true};
  NieuwsteVersieTekst t{p.huidige_versie.ToTekst(), false};
  if (p.huidige_versie.IsNewerThan(p.versie)) {
    t.tekst += " (" + TranslateTekst("vanaf") + " " + p.helmrod_versie.ToTekst() + ")";
    t.rood = true;
  }
  return t;
}

// The first entry with exactly this name decides; without one the add-on is new and passes.
PluginOordeel CheckInstalled(const Plugin& d, const std::vector<Plugin>& lijst) {
  for (const Plugin& e : lijst) {
    if (e.naam != d.naam) continue;
    // This is a refusal although informatie is set, so informatie alone must not be read as
    // success.
    if (e.auto_update != 0)
      return {false, true,
              d.naam + " " +
                  TranslateTekst("is reeds ge\xEFnstalleerd en wordt automatisch bijgewerkt.")};
    if (e.versie_bestand != d.versie_bestand)
      return Fout(d.naam + " " +
                  TranslateTekst("komt van een andere locatie dan de ge\xEFnstalleerde versie.") +
                  "\r\n" +
                  TranslateTekst("Uit veiligheidsoverweging wordt de ge\xEFnstalleerde "
                                 "invoegtoepassing niet overschreven."));
    // Equal means neither newer nor older. With 2.0 installed, a 2.0 descriptor stops here, 1.0
    // stops at the next test, and 3.0 reaches the default verdict, whose ok is true.
    if (!e.versie.IsNewerThan(d.versie) && !e.versie.IsOlderThan(d.versie))
      return Fout(d.naam + " " + d.versie.ToTekst() + " " +
                  TranslateTekst("is al ge\xEFnstalleerd."));
    if (e.versie.IsNewerThan(d.versie))
      return Fout(d.naam + " " + d.versie.ToTekst() + " " +
                  TranslateTekst("is ouder dan de ge\xEFnstalleerde versie."));
    return {};
  }
  return {};
}

PluginOordeel CheckCompatible(const Plugin& d, const std::vector<Plugin>& lijst,
                              const std::string& sjablonenMap, const HrdVersion& programma) {
  if (d.helmrod_versie.IsNewerThan(programma))
    return Fout(TranslateTekst("Deze invoegtoepassing is alleen geschikt vanaf Helmrodversie") +
                " " + d.helmrod_versie.ToTekst());
  // Stripping the trailing slash lets the joins below add exactly one. wortel serves the disk
  // calls, wortelTekst the messages.
  const std::string wortel = ZonderSlash(sjablonenMap);
  const std::string wortelTekst = platform::PathToMessageText(wortel) + "/";
  // The name becomes a folder below the templates folder: an empty name
  // would make it the templates folder itself.
  if (d.naam.empty())
    return Fout(TranslateTekst("De map") + " " + wortelTekst + " " +
                TranslateTekst("is in gebruik, maar bevat geen invoegtoepassing.") + "\r\n\r\n" +
                TranslateTekst(kHernoem));
  // A name in another script is kept in its marked form; its folder is the
  // name as it is on disk.
  if (!IsAddOnMapNaam(platform::StoredTextToPath(d.naam)))
    return Fout(TranslateTekst("De naam van de invoegtoepassing is geen geldige mapnaam:") + " " +
                d.naam);
  // Runs before the folder test, so a refusal over the installed version takes precedence over one
  // about the folder.
  PluginOordeel oordeel = CheckInstalled(d, lijst);
  if (!oordeel.ok) return oordeel;
  const std::string map = wortel + "/" + platform::StoredTextToPath(d.naam);
  if (!platform::DirectoryExists(map)) return {};
  const std::string mapTekst = wortelTekst + d.naam;
  for (const Plugin& e : lijst) {
    // Ignores case, unlike CheckInstalled, since the existing folder may belong to a name in other
    // capitals. With FOO installed and Foo offered, CheckInstalled finds no entry, but this loop
    // does and lets the author decide.
    if (Groot(e.naam) != Groot(d.naam)) continue;
    if (Groot(e.auteur) == Groot(d.auteur)) return {};
    return Fout(TranslateTekst("De map") + " " + mapTekst + " " +
                TranslateTekst("bevat een invoegtoepassing die door iemand anders is gemaakt.") +
                "\r\n\r\n" + TranslateTekst(kHernoem));
  }
  // The folder exists but no entry bears its name, so its contents are unknown and must not be
  // overwritten.
  return Fout(TranslateTekst("De map") + " " + mapTekst + " " +
              TranslateTekst("is in gebruik, maar bevat geen invoegtoepassing.") + "\r\n\r\n" +
              TranslateTekst(kHernoem));
}

// The first exact match settles it. An empty result means delete nothing, and callers must test
// for it before using the path.
std::string TeVerwijderenMap(const std::vector<Plugin>& lijst, const std::string& naam,
                             const std::string& sjablonenMap) {
  for (const Plugin& p : lijst) {
    if (p.naam != naam) continue;
    const std::string map = ZonderSlash(platform::ProgramTextToPath(p.bestand));
    // The IsAddOnMap test keeps a wrong bestand from naming the templates folder itself or a path
    // elsewhere for deletion.
    if (p.soort != 3 || !IsAddOnMap(sjablonenMap, map) || !platform::DirectoryExists(map))
      return {};
    return map;
  }
  return {};
}

// A marked link with a refused address sets isPluginLink but returns false, so a caller can tell
// it from an ordinary link. locatie is filled only on success.
bool PluginLinkLocatie(const std::string& link, std::string& locatie, bool& isPluginLink) {
  static const std::string kMerk = "[PLUGIN]";
  // The marker is sought in the raised copy but cut from the original, so the address keeps its
  // case. With the marker at offset 4, the address starts at 4 + 8 = 12.
  const size_t plek = Groot(link).find(kMerk);
  isPluginLink = plek != std::string::npos;
  locatie.clear();
  if (!isPluginLink) return false;
  std::string rest = link.substr(plek + kMerk.size());
  // Ends because each pass removes one "%20" and a blank cannot help form another. Other escapes
  // stay encoded.
  for (size_t i; (i = rest.find("%20")) != std::string::npos;) rest.replace(i, 3, " ");
  const std::string schema = platform::UrlScheme(rest);
  if (schema != "http" && schema != "https") return false;
  locatie = rest;
  return true;
}

// A missing file or one shorter than four bytes fails the read and gives false. So does an archive
// without entries, which starts with its end record instead of a local header.
bool IsZipBestand(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  char kop[4] = {};
  return in.read(kop, 4) && kop[0] == 'P' && kop[1] == 'K' && kop[2] == 3 && kop[3] == 4;
}

PluginOordeel InstallUitkomst(const Plugin& p) {
  const std::string niet = TranslateTekst("De invoegtoepassing is niet ge\xEFnstalleerd");
  switch (p.uitkomst) {
    case PluginUitkomst::Geinstalleerd:
    case PluginUitkomst::Klaargezet:
      return {true, true, p.naam + " " + TranslateTekst("is ge\xEFnstalleerd.")};
    case PluginUitkomst::InGebruik:
      return Fout(
          TranslateTekst("De invoegtoepassing is niet ge\xEFnstalleerd, omdat \xE9\xE9n of meer "
                         "bestanden/mappen van de invoegtoepassing in gebruik zijn."));
    case PluginUitkomst::DownloadMislukt:
      // A local package is not downloaded, so the message names the path instead of blaming the
      // download.
      if (IsLokaalPakket(p.download))
        return Fout(TranslateTekst("De invoegtoepassing is niet ge\xEFnstalleerd, omdat dit pakket "
                                   "niet bestaat:") +
                    "\r\n" + platform::PathToMessageText(platform::StoredTextToPath(p.download)));
      return Fout(
          TranslateTekst("De invoegtoepassing is niet ge\xEFnstalleerd, omdat het pakket niet "
                         "gedownload kon worden."));
    case PluginUitkomst::Beschadigd:
      return Fout(
          TranslateTekst("De invoegtoepassing is niet ge\xEFnstalleerd, omdat het pakket "
                         "beschadigd is."));
    case PluginUitkomst::NietOpgenomen:
      return Fout(
          TranslateTekst("De invoegtoepassing is niet ge\xEFnstalleerd, omdat deze map haar "
                         "bestanden niet kon opnemen:") +
          "\r\n" + p.fout);
    case PluginUitkomst::Geweigerd:
      return Fout(
          TranslateTekst("De invoegtoepassing is niet ge\xEFnstalleerd, omdat de locatie of de "
                         "map niet is toegestaan."));
    // Has no wording of its own and ends in the general sentence below.
    case PluginUitkomst::NietGedaan:
      break;
  }
  return Fout(niet + ".");
}

// Equal versions give false, as does a newer version that needs a later program than the running
// one.
bool IsInstalleerbaar(const Plugin& p, const HrdVersion& programma) {
  return p.versie.IsOlderThan(p.huidige_versie) && !p.helmrod_versie.IsNewerThan(programma);
}

// teInstalleren is emptied first and then holds indices into aanbod, so the caller must not
// reorder aanbod before using them.
std::vector<AutoUpdateRegel> AutoUpdateTekst(const std::vector<Plugin>& aanbod, bool oudeBonus,
                                             const HrdVersion& programma,
                                             std::vector<size_t>& teInstalleren) {
  std::vector<AutoUpdateRegel> r;
  teInstalleren.clear();
  const auto regel = [&r](std::string tekst, bool vet = false) {
    AutoUpdateRegel l;
    l.tekst = std::move(tekst);
    l.vet = vet;
    r.push_back(l);
  };
  // Outdated bonus reports replace the whole normal text. Only place 0 is marked for installation,
  // without asking IsInstalleerbaar, so whatever stands first in aanbod is what gets installed.
  if (oudeBonus) {
    if (!aanbod.empty()) teInstalleren.push_back(0);
    regel(TranslateTekst("LET OP!"), true);
    regel("");
    regel(
        TranslateTekst("De ge\xEFnstalleerde bonusrapporten zijn verouderd en kunnen niet meer "
                       "worden gebruikt."));
    regel("");
    regel(
        TranslateTekst("De nieuwe bonusrapporten kunnen automatisch ingevoegd worden door "
                       "onderaan dit venster op de knop 'Installeren' te klikken."));
    regel(
        TranslateTekst("De map met de oude bonusrapporten wordt tijdens de installatie van de "
                       "nieuwe bonusrapporten automatisch verwijderd."));
    regel("");
    regel(TranslateTekst("Na installatie zijn de nieuwe bonusrapporten te vinden onder de rubriek "
                         "'Overige rapporten'"),
          true);
    return r;
  }
  // Counted ahead of the list because the heading already needs singular or plural. Zero takes the
  // singular too, but that text is cleared at the end.
  size_t n = 0;
  for (const Plugin& p : aanbod) n += IsInstalleerbaar(p, programma) ? 1 : 0;
  const bool een = n < 2;
  regel(TranslateTekst(een ? "Nieuwe versie beschikbaar" : "Nieuwe versies beschikbaar"), true);
  regel("");
  regel(
      TranslateTekst(een ? "Van het onderstaande onderdeel is een nieuwe versie beschikbaar. Klik "
                           "op de knop 'Installeren' om de nieuwe versie te installeren."
                         : "Van de onderstaande onderdelen is een nieuwe versie beschikbaar. Klik "
                           "op de knop 'Installeren' om de nieuwe versies te installeren."));
  regel(
      TranslateTekst("De installatie kan eventueel ook via menu Help - Versiebeheer uitgevoerd "
                     "worden."));
  regel("");
  for (const Plugin& p : aanbod) {
    if (p.naam != "Helmrod" || !p.versie.IsOlderThan(p.huidige_versie)) continue;
    regel("");
    AutoUpdateRegel let;
    let.tekst = "LET OP!";
    let.vet = let.rood = true;
    r.push_back(let);
    AutoUpdateRegel waarschuwing;
    waarschuwing.tekst =
        "De automatische installatie van de nieuwe versie van Helmrod is afhankelijk van de "
        "ingestelde gebruikersrechten op uw computer. Als de automatische installatie niet lukt, "
        "kan de nieuwe versie via " +
        std::string(kWebsite) + " gedownload en ge\xEFnstalleerd worden.";
    waarschuwing.rood = true;
    r.push_back(waarschuwing);
    regel("");
    regel("");
    break;
  }
  bool programmaKop = false, addOnKop = false;
  for (size_t i = 0; i < aanbod.size(); ++i) {
    const Plugin& p = aanbod[i];
    if (!IsInstalleerbaar(p, programma)) continue;
    AutoUpdateRegel kop;
    kop.onderstreept = true;
    // Position decides the heading: places 0 to 2 fall under the program, 3 and up under add-ons.
    // With 1, 3 and 4 installable, the lines are program heading, 1, blank, add-on heading, 3, 4,
    // and teInstalleren becomes {1, 3, 4}.
    if (i < 3 && !programmaKop) {
      programmaKop = true;
      kop.tekst = TranslateTekst("Nieuwe versie Helmrod:");
      r.push_back(kop);
    } else if (i >= 3 && !addOnKop) {
      addOnKop = true;
      if (programmaKop) regel("");
      kop.tekst = TranslateTekst("Nieuwe versie invoegtoepassing:");
      r.push_back(kop);
    }
    AutoUpdateRegel punt;
    punt.tekst = p.naam + ": " + p.huidige_versie.ToTekst();
    punt.opsomming = true;
    r.push_back(punt);
    teInstalleren.push_back(i);
  }
  // No heading means no entry qualified. The introduction and any warning are dropped, so an empty
  // result tells the caller there is nothing to offer.
  if (!programmaKop && !addOnKop) r.clear();
  return r;
}
