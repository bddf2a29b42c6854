/*
 * Runs the template tags that choose where report pages go and that write or copy the files. The
 * setting tags only store a folder, name pattern, file type and write mode in the Sjab; _WRITBEGI
 * and _SJABFOR use them later. Both get their folder from ZorgVoorMap, which fills in a default
 * when none was set, and build file names by running the pattern as a small template in
 * MaakBestandsnaam. Paths are judged by one RapportZandbak per Sjab, made at first use from the
 * run's folders. _SJABFOR reads its declaration ahead of the body to choose between a page per
 * person and a single list page.
 */
#include "reports/engine/bestand_tags.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/tekenvouw.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "reports/engine/lus_leden.h"
#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/sjab_set_staat.h"
#include "reports/engine/sjabloon_gebruiker.h"
#include "reports/persoon_data.h"
#include "reports/rapport_zandbak.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

using Tabel = PersoonTags::Tabel;

// Looks only at the first two characters: "c:/x" and "C:x" count as a drive, "ab:x" does not.
bool HeeftSchijf(std::string_view t) {
  return t.size() >= 2 && t[1] == ':' &&
         ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z'));
}

// Matches two dots anywhere, so a name such as "a..b" is refused along with a real step to the
// parent folder.
bool HeeftPuntPunt(std::string_view t) { return t.find("..") != std::string_view::npos; }

// The text of a parameter that is a text or a number.
bool ParmTekst(const Parm& p, std::string& tekst) {
  // On false the output text is left untouched, so callers that ignore the result keep their
  // initial value. A tag parameter is not accepted; the number 12 becomes "12".
  if (p.soort == Parm::kTekst) {
    tekst = p.tekst;
    return true;
  }
  if (p.soort == Parm::kGetal) {
    tekst = std::to_string(p.getal);
    return true;
  }
  return false;
}

std::string LogPad(const std::string& pad) { return platform::PathToProgramText(pad); }

}  // namespace

std::string RapportBestandTags::NaarPad(const std::string& tekst) {
  std::string t = tekst;
  std::replace(t.begin(), t.end(), '\\', '/');
  return platform::ProgramTextToPath(t);
}

// The words are matched exactly, capitals included, and an unknown word falls back to kVergelijk.
// In SchrijfMetModus that mode compares the content of the files, not their dates.
uint8_t Sjab::BestandsModus(std::string_view tekst) {
  if (tekst == "overwrite") return extendedFile::kGewoon;
  if (tekst == "ifNewer") return extendedFile::kVergelijk;
  if (tekst == "ifNotExist") return extendedFile::kAlsNieuw;
  if (tekst == "append") return extendedFile::kToevoegen;
  return extendedFile::kVergelijk;
}

// The pattern is run as a template for the given person, so tags in it are filled in before the
// result is made into a file name. An empty result means that no usable name came out, and callers
// must test for it.
std::string Sjab::MaakBestandsnaam(const std::string& patroon, const PERSOON_REC* persoon) {
  environment env;
  env.mode = kModusUitvoeren;
  env.paramContext = 2;
  std::string tekst = patroon;
  extendedFile in(&tekst);
  in.Open("r");
  std::string naam;
  extendedFile uit(&naam);
  ExecuteBlock(in, uit, persoon, env, false);
  // A name typed in another script: its letters as before, then the rule.
  naam = GevouwenProgrammaTekst(naam);
  // Starts as true so that an empty name is rejected together with names made of dots only.
  bool alleen_punten = true;
  // Keeps a-z, 0-9 and the dot, lowers capitals and makes everything else an underscore: "Jan
  // Smit/2.HTML" becomes "jan_smit_2.html". As slashes go too, the result is one name without a
  // folder.
  for (char& c : naam) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') {
      c = static_cast<char>(u - 'A' + 'a');
    } else if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.')) {
      c = '_';
    }
    if (c != '.') alleen_punten = false;
  }
  // "." and ".." name folders, never a report file.
  if (alleen_punten) return {};
  return naam;
}

RapportZandbak& Sjab::Zandbak() {
  // The folders are collected once, at the first question. An output folder chosen afterwards is
  // not picked up here; MetaPath has to add it itself when it lies outside the folders already
  // open for writing.
  if (zandbak_) return *zandbak_;
  zandbak_ = std::make_unique<RapportZandbak>();
  RapportZandbak& z = *zandbak_;
  z.VoegSchrijfMap(RapportUitvoerMap());
  if (!output_folder.empty()) z.VoegSchrijfMap(output_folder);
  z.VoegLeesMap(sjabloon_map_);
  for (const std::string* map :
       {&res_.pakket_lib_map, &res_.gebruiker_lib_map, &res_.programma_lib_map})
    if (!map->empty()) z.VoegLeesMap(*map);
  if (boom_) {
    const StamboomHeader& h = boom_->Header();
    // Folders named in the tree's header become readable for the report. They may be stored with
    // backslashes, which are turned round before they are added, and empty fields are skipped.
    for (const auto* veld : {&h.materialFolder, &h.pathVariable1, &h.pathVariable2,
                             &h.pathVariable3, &h.pathVariable4}) {
      std::string map = StamboomHeader::Pad(*veld);
      std::replace(map.begin(), map.end(), '\\', '/');
      if (!map.empty()) z.VoegLeesMap(map);
    }
    // The tree's own folder is forbidden as a whole; LeesAantekeningen therefore registers the
    // notes file separately before reading it.
    if (!boom_->Folder().empty()) z.VoegVerbodenMap(boom_->Folder());
  }
  z.VoegVerbodenMap(platform::ProgramConfigFolder());
  z.VoegVerbodenMap(platform::ProgramDataFolder());
  const std::string eigen = Configuratie.Voorkeur.SjablonenMap.Pad();
  if (!eigen.empty()) z.VoegVerbodenMap(eigen);
  return z;
}

std::string Sjab::RapportUitvoerMap() {
  // The run's data folder goes before the user's report folder. Trailing slashes are removed
  // because callers add their own: "/a/b//" gives "/a/b", while a lone "/" stays.
  std::string map = res_.data_map.empty() ? gebruiker_.RapportMap() : res_.data_map;
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  return map;
}

bool Sjab::MagSchrijven(const std::string& pad, const extendedFile& in, std::string* canon) {
  // Reports the refusal itself, so callers just return. Code that wants to decide further without
  // a message, such as MetaPath, asks the sandbox directly.
  if (Zandbak().MagSchrijven(pad, canon)) return true;
  Error(TranslateTekst("Schrijven buiten de rapportmap niet toegestaan: ") + LogPad(pad), 2, in);
  return false;
}

bool Sjab::MagLezen(const std::string& pad, const extendedFile& in, std::string* canon) {
  if (Zandbak().MagLezen(pad, canon)) return true;
  Error(TranslateTekst("Lezen buiten de sjabloonmappen niet toegestaan: ") + LogPad(pad), 2, in);
  return false;
}

bool RapportBestandTags::IsSteunbestand(const std::string& naam) {
  // The extension is lowered before the comparison, so "Logo.PNG" passes. Page types such as .html
  // are not in the list, and a bare ".css" fails because a leading dot does not start an
  // extension.
  std::string ext = fs::path(naam).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  static const char* const kSteun[] = {".css",  ".js",    ".png", ".jpg", ".jpeg",
                                       ".gif",  ".svg",   ".ico", ".bmp", ".webp",
                                       ".woff", ".woff2", ".ttf", ".otf", ".eot"};
  for (const char* s : kSteun)
    if (ext == s) return true;
  return false;
}

// The handlers are static and keep nothing themselves: what one tag sets for a later one is stored
// in the Sjab.
struct RapportBestandTagsImpl {
  // The folder of the report files: the output folder, else the run's data
  // folder (when data_eerst), else the report output folder; made when
  // missing. The folder held open; -1 when it may not or cannot be made.
  static int ZorgVoorMap(Sjab& s, const extendedFile& in, bool data_eerst);
  // Writes the file naam in the open folder map_fd (map names it) the way
  // the run's file mode asks.
  // A refused link in its place is reported and counts as done.
  static bool SchrijfMetModus(Sjab& s, int map_fd, const std::string& map, const std::string& naam,
                              const std::string& inhoud, const extendedFile& in);
  static int FileCopy(Sjab& s, TagAanroep& a);
  static int SjabFor(Sjab& s, TagAanroep& a);
  static int WritBegi(Sjab& s, TagAanroep& a);
  static int MetaPrivate(Sjab& s, TagAanroep& a);
  static int Progress(Sjab& s, TagAanroep& a);
  static int MetaPath(Sjab& s, TagAanroep& a);
  static int MetaWindow(Sjab& s, TagAanroep& a);
  static int MetaLink(Sjab& s, TagAanroep& a);
  static int FileMode(Sjab& s, TagAanroep& a);
  static int FileName(Sjab& s, TagAanroep& a);
  static int FilePath(Sjab& s, TagAanroep& a);
};

int RapportBestandTagsImpl::MetaPath(Sjab& s, TagAanroep& a) {
  if (a.aantal == 0) return 0;
  // Cleared before anything is checked, so after a refusal below the old folder is gone and
  // ZorgVoorMap falls back to a default.
  s.output_folder.clear();
  // The folder text may hold tags.
  std::string sjabloon = a.parms[0].soort == Parm::kTag
                             ? std::string(s.tags().NaamVan(a.parms[0].getal))
                             : a.parms[0].tekst;
  std::string tekst;
  {
    environment env = a.env;
    env.mode = kModusUitvoeren;
    env.paramContext = 2;
    extendedFile in(&sjabloon);
    in.Open("r");
    extendedFile uit(&tekst);
    s.ExecuteBlock(in, uit, a.persoon, env, false);
  }
  // Of each further parameter only the first letter counts, in either case: g makes the folder
  // when it is missing, c asks for it to be emptied.
  bool leeg_maken = false;
  bool maken = false;
  for (int i = 1; i < a.aantal; ++i) {
    // A tag word has no first character: no option.
    if (a.parms[i].soort != Parm::kTekst || a.parms[i].tekst.empty()) continue;
    const char c = a.parms[i].tekst[0];
    if (c == 'c' || c == 'C') leeg_maken = true;
    if (c == 'g' || c == 'G') maken = true;
  }
  // The checks come after the tags have been filled in, so a drive or ".." that arrives through a
  // tag's value is refused as well.
  tekst = Trim(tekst);
  if (HeeftSchijf(tekst)) {
    s.Error("Schijfspecificatie niet toegestaan", 2, a.in);
    return 0;
  }
  if (HeeftPuntPunt(tekst)) {
    s.Error("Gebruik .. in het pad niet toegestaan", 2, a.in);
    return 0;
  }
  const std::string root = s.RapportUitvoerMap();
  // Judged on disk: a folder in its stored form starts with its mark.
  std::string map = RapportBestandTags::NaarPad(tekst);
  const bool absoluut = !map.empty() && map[0] == '/';
  if (absoluut) {
    // Both sides are made canonical before they are compared, so a link or a detour in the path
    // does not decide the outcome. An absolute path inside the output root needs no further
    // questions here.
    if (!RapportZandbak::LigtIn(RapportZandbak::Canoniek(root), RapportZandbak::Canoniek(map))) {
      s.Error("Absoluut pad in _METAPATH, overweeg hier een relatief tov de uitvoermap", 1, a.in);
      if (!s.Zandbak().MagSchrijven(map)) {
        // Forbidden folders are refused before the user is consulted, so consent cannot open one
        // of them.
        if (s.Zandbak().IsVerboden(map)) {
          s.Error(TranslateTekst("Schrijven in deze map niet toegestaan: ") + LogPad(map), 2, a.in);
          return 0;
        }
        if (!s.gebruiker().VraagMapAkkoord(s.resultaten().sjabloon, map)) {
          // Nothing of this report may land anywhere else.
          s.Error(TranslateTekst("Schrijven in de map niet toegestaan: ") + LogPad(map), 1, a.in);
          s.resultaten().afbreken = true;
          return 0;
        }
        // After consent the folder joins the write folders; without this the MagSchrijven calls
        // below would refuse it.
        s.Zandbak().VoegSchrijfMap(map);
      }
    }
  } else {
    // A relative text hangs under the output root: with root "/r" the text "a/b/" ends as
    // "/r/a/b". An empty text gives the root itself once the slash is trimmed.
    map = root + "/" + map;
  }
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  std::error_code fout;
  if (maken) {
    if (!s.MagSchrijven(map, a.in)) return 0;
    // Made as the pages will be written: from the root down, kept open.
    if (s.Zandbak().SchrijfMap(map, true) < 0) {
      s.Error("Doelmap kan niet gemaakt worden", 2, a.in);
      return 0;
    }
  } else if (!fs::is_directory(map, fout)) {
    s.Error("Doelmap bestaat niet", 2, a.in);
    return 0;
  }
  // Needed for a folder that already existed, which has passed no write check on the way here when
  // the path is relative. For a folder just made it is a second question.
  if (!s.MagSchrijven(map, a.in)) return 0;
  if (leeg_maken) {
    // Emptying a folder a template names is never done.
    if (!s.gebruiker().ShowVraag(platform::PathToMessageText(map) +
                                 TranslateTekst(" kan niet worden leegmaakt ivm veiligheid. "
                                                "Doorgaan?"))) {
      s.resultaten().afbreken = true;
      s.Error("Parameter c bij _METAPATH wordt niet meer ondersteund", 1, a.in);
    }
  }
  // Stored with its slash, since other handlers append a file name directly. Where the bare folder
  // is needed they strip it again.
  s.output_folder = map + "/";
  return 0;
}

int RapportBestandTagsImpl::MetaWindow(Sjab& s, TagAanroep&) {
  // With the folder empty, the next write takes its default from ZorgVoorMap.
  s.output_folder.clear();
  return 0;
}

int RapportBestandTagsImpl::MetaLink(Sjab& s, TagAanroep& a) {
  std::string tekst;
  // The pattern serves for more than links: _SJABFOR names its pages by it, and _FILENAME can take
  // it over.
  if (a.aantal == 1 && ParmTekst(a.parms[0], tekst)) s.link_pattern = tekst;
  return 0;
}

int RapportBestandTagsImpl::FileMode(Sjab& s, TagAanroep& a) {
  if (a.aantal == 0) {
    a.waarde.tekst = s.output_type;
    return 0;
  }
  // The message does not end the call. With a single parameter the type is still taken and the
  // mode becomes kVergelijk.
  if (a.aantal != 2) s.Error("Fout in parameters", 2, a.in);
  std::string type;
  ParmTekst(a.parms[0], type);
  // The type is kept without leading dots, because WritBegi puts one in front: ".html" becomes
  // "html". A text of dots only gives npos, which min() turns into the full length, so it becomes
  // empty.
  type.erase(0, std::min(type.size(), type.find_first_not_of('.')));
  s.output_type = type;
  std::string modus;
  s.file_mode = a.aantal >= 2 && ParmTekst(a.parms[1], modus)
                    ? Sjab::BestandsModus(modus)
                    : static_cast<uint8_t>(extendedFile::kVergelijk);
  return 0;
}

int RapportBestandTagsImpl::FileName(Sjab& s, TagAanroep& a) {
  if (a.aantal != 1) {
    a.waarde.tekst = s.file_pattern;
    return 0;
  }
  // A text or number becomes the pattern. The tag _METALINK copies the link pattern as it is at
  // this moment; another tag leaves the pattern alone.
  std::string tekst;
  if (ParmTekst(a.parms[0], tekst)) {
    s.file_pattern = tekst;
  } else if (a.parms[0].tag == Tag("_METALINK")) {
    s.file_pattern = s.link_pattern;
  }
  return 0;
}

int RapportBestandTagsImpl::FilePath(Sjab& s, TagAanroep& a) {
  a.escape = false;
  // Gives the root of the output, not the folder that _METAPATH selected.
  a.waarde.tekst = s.PadTekst(s.RapportUitvoerMap() + "/", a);
  return 0;
}

int RapportBestandTagsImpl::ZorgVoorMap(Sjab& s, const extendedFile& in, bool data_eerst) {
  // A folder chosen by _METAPATH wins. Otherwise data_eerst decides whether the folder remembered
  // in res_ is tried before the output root. The choice is written back to both fields, so later
  // calls find the same folder.
  if (s.output_folder.empty()) {
    s.output_folder = data_eerst && !s.res_.uitvoer_map.empty() ? s.res_.uitvoer_map
                                                                : s.RapportUitvoerMap() + "/";
  }
  s.res_.uitvoer_map = s.output_folder;
  std::string map = s.output_folder;
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  // Checked and opened once per run; every page is then written by name
  // into the folder held open.
  if (const int fd = s.Zandbak().BewaardeMap(map); fd >= 0) return fd;
  if (!s.MagSchrijven(map, in)) return -1;
  const int fd = s.Zandbak().SchrijfMap(map, true);
  if (fd < 0) s.Error(TranslateTekst("Kan de uitvoermap niet maken: ") + LogPad(map), 2, in);
  return fd;
}

bool RapportBestandTagsImpl::SchrijfMetModus(Sjab& s, int map_fd, const std::string& map,
                                             const std::string& naam, const std::string& inhoud,
                                             const extendedFile& in) {
  const std::string pad = map + "/" + naam;
  // Shared by the modes that write. The run is told about the file only after the write succeeded.
  const auto schrijf = [&](const std::string& tekst) {
    if (!s.gebruiker_.SchrijfBestandIn(map_fd, map, naam, tekst)) return false;
    // An appended file counts with what the run added to it.
    s.Geschreven(pad, static_cast<int64_t>(inhoud.size()));
    return true;
  };
  // A link in the file's place is replaced, never written through; one that
  // leads out of the roots is refused with the run's own message. In a
  // folder the run made there is nothing older: no link, nothing to compare.
  const bool nieuw = s.Zandbak().IsNieuweMap(map_fd);
  bool link = false;
  std::string oud;
  bool gelezen = false;
  switch (s.file_mode) {
    // An existing ordinary file is left alone and counts as done, so the caller reports no error.
    // A link in its place does not count as existing and goes on to the check below.
    case extendedFile::kAlsNieuw:
      if (nieuw || !platform::FileExistsAt(map_fd, naam)) break;
      link = platform::IsLinkAt(map_fd, naam);
      if (!link) return true;
      break;
    case extendedFile::kVergelijk:
      if (nieuw) break;
      // A page with the same content is not written again, so the file on disk stays untouched and
      // is not counted.
      gelezen = platform::ReadWholeFileAt(map_fd, map, naam, oud, &link);
      if (gelezen && oud == inhoud) return true;
      break;
    case extendedFile::kToevoegen:
      // Appending reads the old content and writes old and new together as a whole file: "ab" on
      // disk and "c" new gives "abc", counted as 1 byte. If nothing could be read, only the new
      // text is written.
      gelezen = platform::ReadWholeFileAt(map_fd, map, naam, oud, &link);
      break;
    default:
      link = !nieuw && platform::IsLinkAt(map_fd, naam);
      break;
  }
  if (link && !s.MagSchrijven(pad, in)) return true;
  return schrijf(gelezen && s.file_mode == extendedFile::kToevoegen ? oud + inhoud : inhoud);
}

// The first parameter is always the name on the template side and the second the name on the
// output side. _FILECOPYBACK keeps that order and turns the direction round.
int RapportBestandTagsImpl::FileCopy(Sjab& s, TagAanroep& a) {
  if (a.aantal != 2) {
    s.Error("_FILECOPY moet twee parameters hebben", 2, a.in);
    return -1;
  }
  if (a.parms[0].soort != Parm::kTekst || a.parms[1].soort != Parm::kTekst) {
    s.Error("_FILECOPY moet stringparameters hebben", 2, a.in);
    return -1;
  }
  const bool terug = a.tag == Tag("_FILECOPYBACK");
  // Comes before the paths are built, because it fills output_folder when no folder was chosen
  // yet.
  if (ZorgVoorMap(s, a.in, true) < 0) return -1;
  const std::string naam1 = Trim(a.parms[0].tekst);
  const std::string naam2 = Trim(a.parms[1].tekst);
  if (HeeftSchijf(naam1) || HeeftSchijf(naam2)) {
    s.Error("Schijfspecificatie niet toegestaan", 2, a.in);
    return -1;
  }
  if (HeeftPuntPunt(naam1) || HeeftPuntPunt(naam2)) {
    s.Error("Gebruik .. in het pad niet toegestaan", 2, a.in);
    return -1;
  }
  // Joining an fs::path with an absolute one drops the left side, so a leading slash would escape
  // the folder put in front. The backslash is tested too, as NaarPad later makes it a slash.
  for (const std::string* n : {&naam1, &naam2}) {
    if (!n->empty() && ((*n)[0] == '\\' || (*n)[0] == '/')) {
      s.Error("Alleen relatieve paden toegestaan", 2, a.in);
      return -1;
    }
  }
  const fs::path p1(RapportBestandTags::NaarPad(naam1));
  const fs::path p2(RapportBestandTags::NaarPad(naam2));
  const fs::path uitvoer(s.output_folder);
  const fs::path sjabloon(s.sjabloon_map_);
  std::vector<fs::path> kandidaten;
  fs::path doel;
  if (terug) {
    kandidaten.push_back(uitvoer / p2);
    doel = sjabloon / p1;
  } else {
    // The order is the priority: the template's own folder first, then the package, user and
    // program libraries. The first one that holds a regular file wins.
    kandidaten.push_back(sjabloon / p1);
    if (!s.res_.pakket_lib_map.empty()) kandidaten.push_back(fs::path(s.res_.pakket_lib_map) / p1);
    if (!s.res_.gebruiker_lib_map.empty())
      kandidaten.push_back(fs::path(s.res_.gebruiker_lib_map) / p1);
    if (!s.res_.programma_lib_map.empty())
      kandidaten.push_back(fs::path(s.res_.programma_lib_map) / p1);
    doel = uitvoer / p2;
  }
  const std::string ext_bron = kandidaten[0].extension().string();
  const std::string ext_doel = doel.extension().string();
  // A name without an extension borrows the other's: "logo.png" to "img/logo" writes
  // "img/logo.png". When both have one they must be equal, capitals included. The first candidate
  // speaks for all, since they share the same relative name.
  const std::string ext = ext_bron.empty() ? ext_doel : ext_bron;
  if (!ext_bron.empty() && !ext_doel.empty() && ext_bron != ext_doel) {
    s.Error("Bestandsextenties niet gelijk", 2, a.in);
    return -1;
  }
  for (fs::path& k : kandidaten) k.replace_extension(ext);
  doel.replace_extension(ext);
  std::error_code fout;
  const fs::path* bron = nullptr;
  for (const fs::path& k : kandidaten) {
    if (fs::is_regular_file(k, fout)) {
      bron = &k;
      break;
    }
  }
  if (!bron) {
    s.Error(
        TranslateTekst("File ") + LogPad(kandidaten[0].string()) + TranslateTekst(" bestaat niet"),
        2, a.in);
    return -1;
  }
  if (!s.MagLezen(bron->string(), a.in)) return -1;
  if (terug) {
    // Only support files of the published pages go back, and only into the
    // template's own folder as it really is.
    std::string canon;
    // A file with any execute bit, for owner, group or others, is not copied back, whatever its
    // extension.
    const fs::perms rechten = fs::status(*bron, fout).permissions();
    const bool uitvoerbaar =
        (rechten & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
        fs::perms::none;
    if (!RapportBestandTags::IsSteunbestand(doel.string()) || uitvoerbaar) {
      s.Error(TranslateTekst("Alleen ondersteunende bestanden mogen naar de sjabloonmap: ") +
                  LogPad(doel.string()),
              2, a.in);
      return -1;
    }
    // The resolved target is tested again for folder and type, because a link under the template
    // folder may lead elsewhere or to a file of another kind.
    canon = RapportZandbak::Canoniek(doel.string());
    if (!RapportZandbak::LigtIn(RapportZandbak::Canoniek(s.sjabloon_map_), canon) ||
        !RapportBestandTags::IsSteunbestand(canon)) {
      s.Error(TranslateTekst("Schrijven buiten de sjabloonmap niet toegestaan: ") +
                  LogPad(doel.string()),
              2, a.in);
      return -1;
    }
    // From here on the resolved path is used, so the path written is the one that was tested.
    doel = canon;
  } else if (!s.MagSchrijven(doel.string(), a.in)) {
    return -1;
  }
  fs::create_directories(doel.parent_path(), fout);
  // The outcome is judged by whether the folder exists, since create_directories also returns
  // false when it was already there.
  if (!fs::is_directory(doel.parent_path(), fout)) {
    s.Error("Kan de doelmap niet maken", 2, a.in);
    return -1;
  }
  std::string inhoud;
  if (!platform::ReadWholeFile(bron->string(), inhoud) ||
      !platform::WriteWholeFileAtomic(doel.string(), inhoud.data(), inhoud.size(),
                                      platform::Durability::kLater)) {
    s.Error(TranslateTekst("Kan bestand niet kopi\xEBren: ") + LogPad(doel.string()), 2, a.in);
  } else {
    s.Geschreven(doel.string(), static_cast<int64_t>(inhoud.size()));
  }
  return -1;
}

int RapportBestandTagsImpl::SjabFor(Sjab& s, TagAanroep& a) {
  // Cleared first, so that a block without a declaration does not inherit that of an earlier
  // _SJABFOR.
  s.declared_tag = 0;
  s.declared_tag2 = 0;
  std::fill(std::begin(s.declared_sort), std::end(s.declared_sort), int16_t{0});
  s.record_flag = 0;
  const HrdMark mark = a.in.Mark();
  {
    // The declarations are read without running the body: nothing it does
    // may happen twice.
    std::string weg_tekst;
    extendedFile weg(&weg_tekst);
    // Value 1 lets LeesDeclaratie accept a declaration during this pass, and 0 switches it off
    // before the body really runs. The text the pass produces is thrown away.
    s.declaratie_scan_ = 1;
    s.CheckSyntax(a.in, weg);
    s.declaratie_scan_ = 0;
  }
  a.in.Restore(mark);
  SjabSetStaat& st = s.SetStaat();
  // Deleted and added again, so that each block starts with an empty set and without old sort
  // keys.
  st.sets.Delete("Helmrod");
  st.sets.AddUSet("Helmrod", false);
  auto* set = static_cast<USet*>(st.sets.Get("Helmrod"));
  if (s.declared_tag != 0) {
    Parm parms[2];
    parms[0].soort = Parm::kTag;
    parms[0].tag = s.declared_tag;
    parms[1].soort = Parm::kTag;
    parms[1].tag = s.declared_tag2;
    // The second declared tag is passed on only when there is one; the count tells FillPersonSet
    // how many entries of parms to use.
    RapportSetTags::FillPersonSet(s, a, *set, s.declared_tag2 != 0 ? 2 : 1, parms);
  }
  if (s.declared_sort[0] != 0) {
    set->SetKey(s.declared_sort[0]);
    set->SetKey2(s.declared_sort[1]);
    set->SetKey3(s.declared_sort[2]);
  }
  int resultaat = 0;
  if (s.record_flag) {
    // Pages per person are named by the link pattern, even if _FILENAME set another one, so that
    // links and file names agree.
    s.file_pattern = s.link_pattern;
    set->Sort();
    const USet::Momentopname beeld = set->Beeld();
    LusLeden leden(LusLeden::kDubbel);
    leden.LeesUit([&beeld](int32_t i) -> const PersoonData& { return beeld.Lid(i); },
                  beeld.Count());
    // Every page may link to every other: the members are the report's persons.
    st.rapport_naam = "Helmrod";
    st.heeft_rapport = true;
    if (ZorgVoorMap(s, a.in, true) >= 0) {
      PersoonData* huidig = PersoonTags::Data(a);
      // Stands in as an empty person when there is no current one, because DoorloopPersonen is
      // given an object and not a pointer.
      PersoonData niemand(PERSOON_REC{}, s.boom_);
      s.DoorloopPersonen(a.in, a.uit, a.env, leden, huidig ? *huidig : niemand, true, true, 0);
    }
    st.heeft_rapport = false;
    resultaat = -1;
  } else {
    // The list page starts with the other sets cleared. Its own file pattern goes before the link
    // pattern here, unlike in the branch above.
    st.sets.ClearBehalve("Helmrod");
    st.rapport_naam = "Helmrod";
    st.heeft_rapport = true;
    if (s.file_pattern.empty()) s.file_pattern = s.link_pattern;
    if (ZorgVoorMap(s, a.in, true) >= 0) {
      const std::string naam = s.MaakBestandsnaam(s.file_pattern, a.persoon);
      const std::string pad = s.output_folder + naam;
      if (naam.empty()) {
        s.Error(TranslateTekst("Ongeldige bestandsnaam: ") + s.file_pattern, 2, a.in);
      } else if (s.MagSchrijven(pad, a.in)) {
        s.res_.uitvoer_naam = naam;
        if (s.file_pattern == "index.html") s.index_flag = 1;
        s.res_.uitvoer_type = s.output_type;
        // The write mode is handed to the file object here; this page does not pass through
        // SchrijfMetModus.
        extendedFile bestand(pad, static_cast<extendedFile::Soort>(s.file_mode));
        bestand.ZetGebufferd();
        if (!bestand.Open("wb")) {
          s.Error(TranslateTekst("Kan bestand niet schrijven: ") + LogPad(pad), 2, a.in);
        } else {
          s.ExecuteBlock(a.in, bestand, a.persoon, a.env, false);
          bestand.Close();
          // The page is counted only when the file object says it wrote something, and this is
          // asked after Close() because the output is buffered.
          if (bestand.Schreef()) s.Geschreven(pad, bestand.Uitvoer());
          s.MeldSchrijfFout(bestand, a.in);
        }
      }
    }
    st.heeft_rapport = false;
  }
  s.file_pattern.clear();
  // What lies between the end of the declared block and _SJABEFOR is never
  // written.
  if (s.tags().LastTag() != Tag("_SJABEFOR")) {
    std::string weg_tekst;
    extendedFile weg(&weg_tekst);
    for (;;) {
      int32_t index = 0;
      const int16_t tag = s.tags().NextToken(a.in, weg, index, false, 0);
      // Emptied after every token so the discarded text does not pile up. The loop ends at
      // _SJABEFOR or at the end of the input, seen as tag 0 with index 0.
      weg_tekst.clear();
      if ((tag == 0 && index == 0) || tag == Tag("_SJABEFOR")) break;
    }
  }
  a.in.SkipBlankLine();
  return resultaat;
}

void Sjab::LeesDeclaratie(int16_t tag, int aantal, const Parm* parms) {
  // A missing parameter or one that is not a tag counts as 0, which SjabFor reads as not declared.
  const auto tagVan = [&](int i) {
    return i < aantal && parms[i].soort == Parm::kTag ? parms[i].tag : static_cast<int16_t>(0);
  };
  // The scan moves from 1 (waiting) through 2 (declaration just seen) to 3 (done). The first _RECO
  // or _LIST counts and later ones are ignored. If _SORT with one key follows at once,
  // declared_sort becomes that key, 0, 0; any other tag in between closes the declaration without
  // sort keys.
  if (declaratie_scan_ == 1 && (tag == Tag("_RECO") || tag == Tag("_LIST"))) {
    declared_tag = tagVan(0);
    declared_tag2 = tagVan(1);
    record_flag = tag == Tag("_RECO") ? 1 : 0;
    declaratie_scan_ = 2;
  } else if (declaratie_scan_ == 2) {
    // Sort keys count only right after the declaration.
    if (tag == Tag("_SORT"))
      for (int i = 0; i < 3; ++i) declared_sort[i] = tagVan(i);
    declaratie_scan_ = 3;
  }
}

// Writes the page of one person. True means that the caller may go on with the next person, also
// when this page was skipped; false ends the run.
bool Sjab::SchrijfLidBestand(extendedFile& in, PersoonData& lid, const environment& env) {
  const std::string naam = MaakBestandsnaam(file_pattern, &lid);
  if (naam.empty()) {
    Error(TranslateTekst("Ongeldige bestandsnaam: ") + file_pattern, 2, in);
    // A skipped page still has its block walked in kModusControle, with the text discarded, so
    // that the reader ends up behind it.
    environment controle;
    controle.mode = kModusControle;
    std::string weg_tekst;
    extendedFile weg(&weg_tekst);
    ExecuteBlock(in, weg, nullptr, controle, false);
    return true;
  }
  const std::string pad = output_folder + naam;
  std::string weg_tekst;
  extendedFile weg(&weg_tekst);
  if (!MagSchrijven(pad, in)) {
    environment controle;
    controle.mode = kModusControle;
    ExecuteBlock(in, weg, nullptr, controle, false);
    return true;
  }
  extendedFile bestand(pad, static_cast<extendedFile::Soort>(file_mode));
  bestand.ZetGebufferd();
  if (!bestand.Open("wb")) {
    // The run ends: every further page would fail the same way.
    Error(TranslateTekst("Kan bestand niet schrijven: ") + LogPad(pad), 2, in);
    afgebroken_ = true;
    stop_ = true;
    return false;
  }
  ExecuteBlock(in, bestand, &lid, env, false);
  bestand.Close();
  if (bestand.Schreef()) Geschreven(pad, bestand.Uitvoer());
  MeldSchrijfFout(bestand, in);
  // Looks at the flag again because the body or a write error may have ended the run in the
  // meantime.
  return !afgebroken_;
}

int RapportBestandTagsImpl::WritBegi(Sjab& s, TagAanroep& a) {
  // Never a path relative to wherever the process stands.
  const int map_fd = ZorgVoorMap(s, a.in, false);
  if (map_fd < 0) {
    // Without a folder the block is only walked through, so that the text after it is still
    // processed normally.
    environment controle;
    controle.mode = kModusControle;
    std::string weg_tekst;
    extendedFile weg(&weg_tekst);
    s.ExecuteBlock(a.in, weg, nullptr, controle, false);
    a.in.SkipBlankLine();
    return -1;
  }
  if (!s.file_pattern.empty()) {
    s.res_.uitvoer_naam = s.file_pattern;
    // Compared in lower case because MaakBestandsnaam lowers the real name too: "Index.HTML" ends
    // up as index.html.
    std::string klein = s.file_pattern;
    for (char& c : klein)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (klein == "index.html") s.index_flag = 1;
  } else {
    // Without a pattern the name of the previous output is reused. If that is empty as well, the
    // text goes to resultaat_tekst and no file is made.
    s.file_pattern = s.res_.uitvoer_naam;
  }
  s.res_.uitvoer_type = s.output_type;
  if (s.file_pattern.empty()) {
    std::string tekst;
    extendedFile uit(&tekst);
    s.ExecuteBlock(a.in, uit, a.persoon, a.env, false);
    a.in.SkipBlankLine();
    s.res_.resultaat_tekst = std::move(tekst);
    return -1;
  }
  // The page is built in memory first: its body may still change the file pattern, and
  // SchrijfMetModus needs the whole text to compare or append.
  std::string tekst;
  {
    extendedFile uit(&tekst);
    s.ExecuteBlock(a.in, uit, a.persoon, a.env, false);
    a.in.SkipBlankLine();
  }
  if (s.res_.afbreken) {
    // A run stopped inside the page writes no half of it.
    s.file_pattern.clear();
    return -1;
  }
  std::string naam = s.MaakBestandsnaam(s.file_pattern, a.persoon);
  s.file_pattern.clear();
  if (naam.empty()) {
    s.Error(TranslateTekst("Ongeldige bestandsnaam: ") + naam, 2, a.in);
    return -1;
  }
  // The type is added after the name was cleaned, so its characters are kept as given: "tree" with
  // type "html" gives "tree.html".
  if (fs::path(naam).extension().empty()) naam += "." + s.output_type;
  s.res_.uitvoer_naam = naam;
  const std::string pad = s.output_folder + naam;
  // A file type may bring a folder into the name: that folder is checked
  // and held open as the output folder is.
  const fs::path p = fs::path(pad).lexically_normal();
  std::string map = s.output_folder;
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  int fd = map_fd;
  // MaakBestandsnaam leaves no slash, so one found here came with the type. The page then needs
  // the descriptor of that deeper folder instead of map_fd.
  if (naam.find('/') != std::string::npos) {
    if (!s.MagSchrijven(pad, a.in)) return -1;
    map = p.parent_path().string();
    fd = s.Zandbak().SchrijfMap(map, false);
  }
  if (fd < 0 || !SchrijfMetModus(s, fd, map, p.filename().string(), tekst, a.in))
    s.Error(TranslateTekst("Kan bestand niet schrijven: ") + LogPad(pad), 2, a.in);
  return -1;
}

int RapportBestandTagsImpl::MetaPrivate(Sjab& s, TagAanroep& a) {
  if (a.aantal != 1 && a.aantal != 2) {
    s.Error("Fout in parameters", 2, a.in);
    return 0;
  }
  const std::string soort = a.parms[0].soort == Parm::kTekst ? a.parms[0].tekst : std::string();
  const std::string variant =
      a.aantal == 2 && a.parms[1].soort == Parm::kTekst ? a.parms[1].tekst : std::string();
  if (soort == "levend" || soort == "priv") {
    if (a.aantal != 2) {
      s.Error("Fout in parameters", 2, a.in);
      return 0;
    }
    const bool levend = soort == "levend";
    // The values for "levend" are eight times those for "priv": 1, 3, 4 against 8, 24, 32. A
    // variant other than the texts "1" and "2" takes the last value. The field is replaced, not
    // combined, so a later call overrides an earlier one.
    s.privacy_mode = variant == "1"   ? (levend ? 8 : 1)
                     : variant == "2" ? (levend ? 24 : 3)
                                      : (levend ? 32 : 4);
  } else if (soort == "filter") {
    // A person the filter withholds reaches the run as an empty record when
    // the filter excludes it (the mask keeps no id): while the filter
    // applies, an empty current person is one that may not be published.
    const PersoonData* p = PersoonTags::Data(a);
    const bool leeg = p == nullptr || p->persoon.id == 0;
    // An empty person is refused only while the privacy check is on and the filter is active; a
    // person with an id is put to MagPubliceren.
    const bool weigeren =
        leeg ? GeenPrivacycontrole == 0 && PrivacyInstellingen::UitConfiguratie().actief
             : s.boom_ && !relaties::MagPubliceren(*s.boom_, p->persoon.id);
    if (weigeren) {
      s.Error("Huidige persoon niet geldig ivm privacy", 2, a.in);
      s.MarkeerNietPubliceerbaar();
      a.waarde.tekst = "\n ";
    }
  } else {
    s.Error("Geldige parameters: 'priv', 'levend' of 'filter'", 2, a.in);
  }
  return 0;
}

int RapportBestandTagsImpl::Progress(Sjab& s, TagAanroep& a) {
  if (a.aantal == 1) {
    int32_t maximum = 0;
    const std::string fout = RapportSetTags::NumericParameter(s, a.aantal, a.parms, maximum);
    if (!fout.empty()) {
      s.Error(fout, 2, a.in);
    } else if (maximum > 10) {
      s.template_progress = 1;
      s.progress_max = maximum;
      s.progress_step = 0;
      s.gebruiker_.SetProgressPos(0);
    }
  } else if (a.aantal == 0 && s.template_progress && s.progress_max > 0) {
    ++s.progress_step;
    const int64_t stap = s.progress_step;
    // The number of whole percents this step passes, as the difference of two rounded-down
    // percentages. With a maximum of 40 step 1 gives 2 - 0 = 2 and step 2 gives 5 - 2 = 3; with
    // 250 the first two steps give 0 and the third 1. After the maximum number of steps the total
    // is exactly 100. The 64-bit type keeps the multiplication from overflowing.
    const int64_t keer = stap * 100 / s.progress_max - (stap * 100 - 100) / s.progress_max;
    for (int64_t i = 0; i < keer; ++i) s.gebruiker_.StepProgress();
  }
  return -1;
}

void RapportBestandTags::Registreer(Tabel& t) {
  using I = RapportBestandTagsImpl;
  // Both copy tags share one handler, which reads the direction from a.tag.
  t[Tag("_FILECOPY")] = &I::FileCopy;
  t[Tag("_FILECOPYBACK")] = &I::FileCopy;
  t[Tag("_SJABFOR")] = &I::SjabFor;
  t[Tag("_WRITBEGI")] = &I::WritBegi;
  t[Tag("_METAPRIVATE")] = &I::MetaPrivate;
  t[Tag("_PROGRESS")] = &I::Progress;
  t[Tag("_METAPATH")] = &I::MetaPath;
  t[Tag("_METAWINDOW")] = &I::MetaWindow;
  t[Tag("_METALINK")] = &I::MetaLink;
  t[Tag("_FILEMODE")] = &I::FileMode;
  t[Tag("_FILENAME")] = &I::FileName;
  t[Tag("_FILEPATH")] = &I::FilePath;
}
