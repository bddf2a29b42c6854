/*
 * Turns the template folders into report menus, and a chosen menu item or page link back into a
 * template path. BuildRapportMenu fills three trees from disk; GetRapportMenuPad rebuilds the
 * relative path from the captions of a choice, and GetRapportBestand makes a file path of it by
 * its kind. Links and shortcuts must end at a template under one of the two template folders,
 * which LigtOnder decides. RunRapport then takes a template through the checks and questions
 * before the report step. Menu texts and disk names differ in encoding, so each crossing converts.
 */
#include "reports/rapport_menu.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// Only A-Z are lowered: the menus sort by these bytes.
std::string SorteerSleutel(const std::string& s) {
  std::string uit = s;
  for (char& c : uit) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return uit;
}

// True when none of the parts occurs in the name; letter case counts here.
bool BevatNiet(const std::string& naam, std::initializer_list<const char*> delen) {
  return std::none_of(delen.begin(), delen.end(),
                      [&](const char* d) { return naam.find(d) != std::string::npos; });
}

// The modes divide the top folders: "Grafische rapporten" passes for the graphic menu and is
// refused for the text and user menus. The two library folders are refused in every mode and in
// any letter case.
bool NaamDoorFilter(const std::string& naam, int modus) {
  if (naam.empty() || naam[0] == '-' || naam[0] == '.') return false;
  const std::string laag = LowerCaseTekst(naam);
  if (laag == "lib helmrod" || laag == "lib user") return false;
  switch (modus) {
    case kModusTekst:
      return !BevatNiet(naam, {"Helmrod rapporten", "ZUV rapporten"});
    case kModusGrafisch:
      return !BevatNiet(naam, {"Grafische rapporten"});
    case kModusGebruiker:
      return BevatNiet(naam, {"Helmrod rapporten", "Grafische rapporten", "ZUV rapporten"});
    default:
      // Inside a subfolder each name that got this far is shown.
      return true;
  }
}

// Folders stay at the front in caption order; templates follow, in theirs.
void VoegMapIn(std::vector<RapportMenuItem>& items, RapportMenuItem item) {
  const std::string sleutel = SorteerSleutel(item.caption);
  auto pos = items.begin();
  auto na_laatste = items.begin();
  bool gevonden = false;
  // Stops at the first folder with a greater caption. With folders A and C before template X, B
  // goes in before C, and D goes after C but still before X. Without any folder the new one goes
  // to the front.
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (!it->map) continue;
    na_laatste = it + 1;
    if (SorteerSleutel(it->caption) > sleutel) {
      pos = it;
      gevonden = true;
      break;
    }
  }
  items.insert(gevonden ? pos : na_laatste, std::move(item));
}

void VoegSjabloonIn(std::vector<RapportMenuItem>& items, RapportMenuItem item) {
  const std::string sleutel = SorteerSleutel(item.caption);
  auto it = std::find_if(items.begin(), items.end(), [](const auto& i) { return !i.map; });
  // The search starts behind the folders. Only a strictly greater caption stops it, so equal
  // captions keep the order in which they were added.
  for (; it != items.end(); ++it) {
    if (SorteerSleutel(it->caption) > sleutel) break;
  }
  items.insert(it, std::move(item));
}

// One part must be one plain name. A separator or ".." in a caption could otherwise lead the
// joined path out of its template folder.
bool IsVeiligDeel(const std::string& deel) {
  return !deel.empty() && deel != "." && deel != ".." &&
         deel.find_first_of("/\\") == std::string::npos;
}

std::string Normaal(const std::string& pad) {
  std::error_code ec;
  // weakly_canonical follows links in the part that exists and tidies the rest, so a path need not
  // exist to be compared. On an error only the text of the path is tidied.
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(pad), ec), ec);
  if (ec) p = fs::path(pad).lexically_normal();
  std::string s = p.generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// A name on disk folded for a comparison without regard to letter case:
// the Windows-1252 fold where that holds every letter, else its own bytes
// with A-Z lowered, so that no two names match for the letters they lack.
std::string GevouwenNaam(const std::string& naam) {
  const platform::Cp1252Result r = platform::Utf8ToCp1252(naam);
  if (r.Complete()) return LowerCaseTekst(r.text);
  return SorteerSleutel(naam);
}

// The entry of a folder whose name equals naam without regard to letter
// case; the first in byte order when several do. Empty when none does.
std::string ZoekNaamInMap(const fs::path& map, const std::string& naam) {
  const std::string gezocht = GevouwenNaam(naam);
  std::error_code ec;
  std::string beste;
  for (fs::directory_iterator it(map, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string kandidaat = it->path().filename().string();
    if (GevouwenNaam(kandidaat) != gezocht) continue;
    // Keeping the smallest name makes the result independent of the listing order.
    if (beste.empty() || kandidaat < beste) beste = kandidaat;
  }
  return beste;
}

// Walks the relative path one part at a time from map. An exact name wins over one that differs in
// case; a part with no match at all ends the search with an empty result.
std::string ZonderHoofdletterZoeken(const fs::path& map, const fs::path& rel) {
  fs::path huidig = map;
  for (const fs::path& deel : rel) {
    const std::string naam = deel.string();
    if (naam.empty() || naam == "." || naam == "..") return {};
    std::error_code ec;
    if (fs::exists(huidig / deel, ec)) {
      huidig /= deel;
      continue;
    }
    const std::string gevonden = ZoekNaamInMap(huidig, naam);
    if (gevonden.empty()) return {};
    huidig /= gevonden;
  }
  return huidig.string();
}

// Only the path is lowered, so ext must be given in lower case.
bool EindigtOp(const std::string& pad, const char* ext) {
  const size_t n = std::strlen(ext);
  return pad.size() >= n && LowerCaseTekst(pad.substr(pad.size() - n)) == ext;
}

void VervangAlles(std::string& s, const std::string& van, const std::string& naar) {
  // Continues behind the inserted text, so a replacement that contains van is not replaced again.
  // van may not be empty.
  for (size_t pos = 0; (pos = s.find(van, pos)) != std::string::npos; pos += naar.size())
    s.replace(pos, van.size(), naar);
}

}  // namespace

// Repairs the letter case of a path that does not exist as written, within the two template
// folders and the standard one first. When nothing matches, the path comes back unchanged, so a
// result is no proof that the file exists.
std::string ZoekSjabloonPad(const RapportMappen& mappen, const std::string& pad) {
  if (pad.empty() || platform::FileExists(pad)) return pad;
  const fs::path p = fs::path(pad).lexically_normal();
  for (const std::string& map : {mappen.standaard, mappen.gebruiker}) {
    if (map.empty()) continue;
    const fs::path m = fs::path(MetScheiding(map)).lexically_normal();
    const fs::path rel = p.lexically_relative(m);
    // A first part ".." means the path lies outside this folder.
    if (rel.empty() || *rel.begin() == "..") continue;
    const std::string gevonden = ZonderHoofdletterZoeken(m, rel);
    if (!gevonden.empty()) return gevonden;
  }
  return pad;
}

// Three outcomes: an address without the mark leaves rapportLink false; a refused one has it true
// with a text in weigering; an accepted one has it true with the template path in sjabloon.
RapportLinkDoel BeoordeelRapportLink(const RapportMappen& mappen, const std::string& adres,
                                     const std::string& paginaMap) {
  RapportLinkDoel doel;
  const std::string hoog = UpperCaseTekst(adres);
  if (hoog.find("[REPORT]") == std::string::npos) return doel;
  doel.rapportLink = true;
  std::string tekst;
  // Drops every mark, in any letter case. Both strings are read at the same index, so the
  // uppercase form must be as long as the address. "[Report]a%20b.hsj" leaves "a%20b.hsj", and the
  // next step makes "a b.hsj" of it.
  for (size_t i = 0; i < adres.size();) {
    if (hoog.compare(i, 8, "[REPORT]") == 0) {
      i += 8;
    } else {
      tekst += adres[i++];
    }
  }
  VervangAlles(tekst, "%20", " ");
  std::replace(tekst.begin(), tekst.end(), '\\', '/');
  if (UpperCaseTekst(tekst.substr(0, 5)) == "FILE:") {
    tekst.erase(0, 5);
    // "file:///a" and "file:/a" both name "/a".
    while (tekst.size() > 1 && tekst[0] == '/' && tekst[1] == '/') tekst.erase(0, 1);
  }
  // Returns the result with rapportLink still true, so the caller can tell a refused report link
  // from an ordinary one.
  const auto weiger = [&](const std::string& pad) {
    doel.sjabloon.clear();
    doel.weigering =
        TranslateTekst("Deze koppeling start alleen een sjabloon uit de sjabloonmappen") + ": " +
        pad;
    return doel;
  };
  if (tekst.empty()) return weiger(tekst);
  fs::path pad(platform::ProgramTextToPath(tekst));
  // A relative address counts from the folder of the page that holds the link.
  if (pad.is_relative()) pad = fs::path(paginaMap) / pad;
  std::string sjabloon = ZoekSjabloonPad(mappen, pad.lexically_normal().string());
  const auto binnen = [&](const std::string& p) {
    return LigtOnder(p, mappen.standaard) || LigtOnder(p, mappen.gebruiker);
  };
  if (EindigtOp(sjabloon, ".hlnk")) {
    // The link file itself must lie in a template folder before it is read; where it points is
    // judged again below.
    if (!binnen(sjabloon)) return weiger(platform::PathToMessageText(sjabloon));
    std::string link_doel;
    try {
      link_doel = ResolveShortcut(sjabloon);
    } catch (const Exception&) {
      link_doel.clear();
    }
    if (link_doel.empty()) return weiger(platform::PathToMessageText(sjabloon));
    sjabloon = ZoekSjabloonPad(mappen, link_doel);
  }
  // This test applies to direct and linked templates alike. Just one link is followed: a .hlnk
  // that leads to another .hlnk fails on the extension.
  if (!EindigtOp(sjabloon, ".hsj") || !binnen(sjabloon))
    return weiger(platform::PathToMessageText(sjabloon));
  doel.sjabloon = sjabloon;
  return doel;
}

std::string MetScheiding(const std::string& map) {
  // An empty folder stays empty; adding the slash would make it the root.
  if (map.empty() || map.back() == '/') return map;
  return map + "/";
}

std::string RapportMappen::Grafisch() const {
  return MetScheiding(standaard) + "Grafische rapporten/";
}

void FillRapportMenu(RapportMenuItem& menu, const std::string& map, int modus) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(map), ec);
  // A folder that cannot be listed adds nothing and raises no error.
  if (ec) return;
  std::vector<fs::directory_entry> entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    entries.push_back(*it);
  }
  // The order of a listing is the file system's; the menus are not.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  for (const fs::directory_entry& e : entries) {
    const std::string native = e.path().filename().string();
    if (!NaamDoorFilter(platform::PathToProgramText(native), modus)) continue;
    std::error_code sec;
    // symlink_status looks at the entry itself. Following links would let one that points to a
    // parent folder keep the recursion going.
    const fs::file_status st = e.symlink_status(sec);
    if (sec || fs::is_symlink(st)) continue;  // a link is not followed
    if (fs::is_directory(st)) {
      // The graphic folder gets no submenu of its own: its contents go straight into the menu
      // given.
      if (modus == kModusGrafisch) {
        FillRapportMenu(menu, e.path().string(), kModusMap);
        continue;
      }
      RapportMenuItem sub;
      sub.caption = TranslateTekst(platform::PathToMessageText(native));
      // Submenus inherit the kind, so a template at any depth still tells which root folder its
      // path starts from.
      sub.soort = menu.soort;
      sub.map = true;
      FillRapportMenu(sub, e.path().string(), kModusMap);
      // A folder without templates, directly or deeper, leaves no empty submenu.
      if (!sub.items.empty()) VoegMapIn(menu.items, std::move(sub));
      continue;
    }
    // The text and graphic menus skip loose files at the top of the standard folder. Their
    // subfolders are read in kModusMap, where files do count.
    if (!fs::is_regular_file(st) || modus == kModusTekst || modus == kModusGrafisch) continue;
    const size_t punt = native.rfind('.');
    if (punt == std::string::npos) continue;
    const std::string ext = LowerCaseTekst(native.substr(punt));
    if (ext != ".hsj" && ext != ".lnk" && ext != ".hlnk") continue;
    RapportMenuItem item;
    // Only the last extension goes: "a.b.hsj" shows as "a.b".
    item.caption = TranslateTekst(platform::PathToMessageText(native.substr(0, punt)));
    // Link files get a kind of their own, since GetRapportBestand must add another extension and
    // resolve them.
    item.soort = ext == ".lnk"    ? kRapportSnelkoppeling
                 : ext == ".hlnk" ? kRapportLinkBestand
                                  : menu.soort;
    VoegSjabloonIn(menu.items, std::move(item));
  }
}

RapportMenus BuildRapportMenu(const RapportMappen& mappen) {
  RapportMenus m;
  m.tekst.caption = TranslateTekst("Standaard tekstrapporten");
  m.tekst.soort = kRapportStandaardTekst;
  m.grafisch.caption = TranslateTekst("Standaard grafische rapporten");
  m.grafisch.soort = kRapportStandaardGrafisch;
  m.gebruiker.caption = TranslateTekst("Overige rapporten");
  m.gebruiker.soort = kRapportGebruiker;
  m.tekst.map = m.grafisch.map = m.gebruiker.map = true;
  if (!mappen.gebruiker.empty()) FillRapportMenu(m.gebruiker, mappen.gebruiker, kModusGebruiker);
  if (!mappen.standaard.empty()) {
    // The same folder is read twice, and the mode decides which of its subfolders each menu takes.
    FillRapportMenu(m.tekst, mappen.standaard, kModusTekst);
    FillRapportMenu(m.grafisch, mappen.standaard, kModusGrafisch);
  }
  return m;
}

std::string MetSneltoetsTekens(const std::string& tekst) {
  std::string uit;
  for (const char c : tekst) {
    if (c == '&') uit += '&';
    uit += c;
  }
  return uit;
}

std::string ZonderSneltoetsTeken(const std::string& caption) {
  std::string uit;
  // "A && B&" gives "A & B&": a mark at the very end has nothing after it and stays.
  for (size_t i = 0; i < caption.size(); ++i) {
    // The mark goes and the character after it stays: "&&" is one "&".
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    uit += caption[i];
  }
  return uit;
}

namespace {

// The Dutch source of a caption as the menu shows it. A caption of the form
// is found in the translation table with its marks; one the menu made of a
// file name shows every "&" of the name doubled.
std::string MenuBron(const std::string& getoond) {
  // A changed text means the table knew the caption with its marks. Otherwise the marks go first
  // and the plain name is looked up.
  const std::string bron = ReverseTekst(getoond);
  if (bron != getoond) return ZonderSneltoetsTeken(bron);
  return ReverseTekst(ZonderSneltoetsTeken(getoond));
}

}  // namespace

// The chain runs from the chosen item outward to its parents. Parents are put in front until a
// root menu is met, by its name or by the translated caption "tekst": an item "Lijst" in a submenu
// "Familie" gives "Familie/Lijst". The extension is not part of it.
std::string GetRapportMenuPad(const std::vector<RapportMenuStap>& keten) {
  if (keten.empty()) return {};
  std::vector<std::string> delen{MenuBron(keten.front().caption)};
  const std::string tekst = SorteerSleutel(TranslateTekst("tekst"));
  for (size_t i = 1; i < keten.size(); ++i) {
    const RapportMenuStap& s = keten[i];
    const std::string naam = LowerCaseTekst(s.naam);
    if (s.caption.empty() || SorteerSleutel(s.caption) == tekst || naam == "menuoverzichtentekst" ||
        naam == "menuoverzichtengrafisch" || naam == "menugebruiker") {
      break;
    }
    delen.insert(delen.begin(), MenuBron(s.caption));
  }
  return VoegMenuPadSamen(delen);
}

std::string VoegMenuPadSamen(const std::vector<std::string>& delen) {
  std::string pad;
  for (const std::string& deel : delen) {
    // One unfit part empties the whole path; leaving it out would name a different template.
    if (!IsVeiligDeel(deel)) return {};
    if (!pad.empty()) pad += '/';
    pad += deel;
  }
  return pad;
}

// Both paths are normalised first, so a link that leaves the folder is judged by where it leads.
// The folder itself counts as under it.
bool LigtOnder(const std::string& pad, const std::string& map) {
  if (pad.empty() || map.empty()) return false;
  const std::string p = Normaal(pad);
  const std::string m = Normaal(map);
  if (p == m) return true;
  // The closing slash keeps "/a/bc" from passing as under "/a/b". The root already ends in one.
  const std::string prefix = m == "/" ? m : m + "/";
  return p.compare(0, prefix.size(), prefix) == 0;
}

// For the known kinds pad is a menu path without extension; any other kind takes it as a finished
// path. An empty result means a shortcut that could not be used, and weigering, which may be null,
// is filled only when its target was found but refused.
std::string GetRapportBestand(const RapportMappen& mappen, const std::string& pad, int soort,
                              std::string* weigering) {
  const std::string rel = platform::ProgramTextToPath(pad);
  switch (soort) {
    case kRapportStandaardTekst:
      return ZoekSjabloonPad(mappen, MetScheiding(mappen.standaard) + rel + ".hsj");
    case kRapportStandaardGrafisch:
      return ZoekSjabloonPad(mappen, mappen.Grafisch() + rel + ".hsj");
    case kRapportGebruiker:
      return ZoekSjabloonPad(mappen, MetScheiding(mappen.gebruiker) + rel + ".hsj");
    case kRapportSnelkoppeling:
    case kRapportLinkBestand: {
      const std::string link =
          ZoekSjabloonPad(mappen, MetScheiding(mappen.gebruiker) + rel +
                                      (soort == kRapportSnelkoppeling ? ".lnk" : ".hlnk"));
      std::string doel;
      try {
        doel = ResolveShortcut(link);
      } catch (const Exception&) {
        doel.clear();
      }
      // A shortcut that cannot be resolved returns empty without a refusal text.
      if (doel.empty()) return {};
      if (!LigtOnder(doel, mappen.standaard) && !LigtOnder(doel, mappen.gebruiker)) {
        if (weigering != nullptr) {
          *weigering = TranslateTekst("Snelkoppeling wijst buiten de sjabloonmappen") + ": " +
                       platform::PathToMessageText(doel);
        }
        return {};
      }
      doel = ZoekSjabloonPad(mappen, fs::path(doel).lexically_normal().string());
      if (!EindigtOp(doel, ".hsj")) {
        if (weigering != nullptr) {
          *weigering = TranslateTekst("Snelkoppeling wijst niet naar een sjabloon") + ": " +
                       platform::PathToMessageText(doel);
        }
        return {};
      }
      return doel;
    }
    default:
      return pad;
  }
}

// Climbs from the template's folder to the nearest one that holds a .hplg file and names the "Lib"
// folder in it. For "/r/pak/sub/x.hsj" with a .hplg file in "/r/pak" that is "/r/pak/Lib". The
// result is not checked for existence.
std::string GetRapportDataMap(const RapportMappen& mappen, const std::string& sjabloon) {
  fs::path f = fs::path(sjabloon).parent_path();
  const std::string gebruiker = MetScheiding(mappen.gebruiker);
  for (int diepte = 0; diepte < 256 && !f.empty(); ++diepte) {
    const std::string fs_tekst = MetScheiding(f.string());
    // Tested before the listing, so a .hplg file in the user folder itself does not count and the
    // climb ends there.
    if (!gebruiker.empty() && fs_tekst == gebruiker) return {};
    std::error_code ec;
    for (fs::directory_iterator it(f, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      if (LowerCaseTekst(it->path().extension().string()) == ".hplg") return fs_tekst + "Lib";
    }
    // The parent of the root is the root again, so the climb has to be ended here.
    if (!f.has_relative_path()) break;  // the root
    f = f.parent_path();
  }
  return {};
}

// True means the run got as far as the report step, not that the report succeeded. Shift alone
// asks for preferences first, Ctrl with Shift opens the template as text instead of running it,
// and Ctrl or Alt alone is passed on to the report step.
bool RunRapport(const RapportRunStappen& stappen, const std::string& sjabloon, bool ctrl,
                bool shift, bool alt, bool filterAan) {
  // Runs before all checks, so it has been done even when the run is then refused.
  if (stappen.bewaarVeld) stappen.bewaarVeld();
  if (sjabloon.empty() || !platform::FileExists(sjabloon)) {
    ShowFout(TranslateTekst("Rapport niet gevonden") + ": " +
             platform::PathToMessageText(sjabloon));
    return false;
  }
  if (shift && !ctrl) {
    const bool grafisch = UpperCaseTekst(sjabloon).find("GRAFISCH") != std::string::npos;
    // A missing preferences step counts as a cancel.
    if (!stappen.voorkeuren || !stappen.voorkeuren(grafisch)) return false;
  }
  if (ctrl && shift) {
    if (stappen.openTekst) stappen.openTekst(sjabloon);
    return false;
  }
  const PrivacyKeuze keuze =
      filterAan && stappen.privacyVraag ? stappen.privacyVraag() : PrivacyKeuze::ZonderFilter;
  if (keuze == PrivacyKeuze::Gestopt) return false;
  // The scope must stay a named local: it lasts until the return and so covers both the data
  // folder step and the report itself.
  PrivacycontroleScope scope(GeenControleVoor(keuze));
  const std::string data = stappen.dataMap ? stappen.dataMap(sjabloon) : std::string();
  if (stappen.rapport) stappen.rapport(sjabloon, data, ctrl, alt);
  return true;
}
