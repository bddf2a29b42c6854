/*
 * Answers the questions that come up around opening a file and tidies folders on disk. The
 * choosing functions return a decision or a message and leave the opening or renaming to the
 * caller, while existence checks on persons and start files come in as callbacks. The recent-files
 * functions change just the settings record they are given. The functions that remove, merge or
 * copy files work on the disk directly, log a failed move or copy and go on with the next item, so
 * they can be run again. No state is shared between them.
 */
#include "mainwin/bestand_openen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/command_line.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/verweesde_werkmap.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// A path without a slash is returned whole, and one that ends in a slash gives an empty name.
std::string BestandsNaam(const std::string& pad) {
  const size_t slash = pad.find_last_of('/');
  return slash == std::string::npos ? pad : pad.substr(slash + 1);
}

// A link to a plain file counts as one, because stat follows it; a folder does not.
bool IsGewoonBestand(const std::string& pad) {
  struct stat st {};
  return ::stat(pad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Only the file name is searched, so the dot in "/a.b/boom" does not count and the result is
// empty. "boom.hrd.hrx" gives ".HRX". Letters outside a to z stay as they are.
std::string ExtensieHoofdletters(const std::string& pad) {
  const std::string naam = BestandsNaam(pad);
  const size_t punt = naam.find_last_of('.');
  if (punt == std::string::npos) return {};
  std::string ext = naam.substr(punt);
  for (char& c : ext) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return ext;
}

// The order matters: a path that names no plain file is reported as missing even when it is also
// too long. The look inside the archive comes last, for files whose extension decided nothing.
OpenSoort KiesOpenSoort(const std::string& pad) {
  if (pad.empty() || !IsGewoonBestand(pad)) return OpenSoort::BestaatNiet;
  if (!IsStamboomPathLengthOk(pad)) return OpenSoort::PadTeLang;
  const std::string ext = ExtensieHoofdletters(pad);
  if (ext == ".HTM" || ext == ".HTML" || ext == ".SHTM" || ext == ".SHTML") {
    return OpenSoort::Voorbeeld;
  }
  if (ext == ".GED") return OpenSoort::Gedcom;
  if (ext == ".HRD" || ext == ".HRDF") return OpenSoort::Stamboom;
  if (ext == ".HRX") return OpenSoort::Veiligheidskopie;
  if (!FindStamboomInZip(pad).empty()) return OpenSoort::Veiligheidskopie;
  return OpenSoort::Onbekend;
}

std::string OnbekendeSoortMelding(const std::string& pad) {
  return TranslateTekst("Het bestand ") + platform::PathToMessageText(pad) +
         TranslateTekst(
             " kan niet worden geopend: het is geen stamboom (.hrdf, .hrd), veiligheidskopie "
             "(.hrx), GEDCOM-bestand (.ged) of overzicht (.htm, .html).");
}

// "boom" becomes "boom.hrx" and "boom.HRX" stays, but "boom.zip" becomes "boom.zip.hrx": another
// extension is kept, not replaced.
std::string MetBackupExtensie(const std::string& pad) {
  return ExtensieHoofdletters(pad) == ".HRX" ? pad : pad + ".hrx";
}

// Renames nothing itself; the caller does so when fout is empty. The path must end in the old
// extension: the cut is at the last dot of the whole path, so a name without one could be cut
// inside a folder name, and an existing X.hrdf would be reported as blocking itself.
HrdHernoeming PlanHrdHernoeming(const std::string& pad) {
  HrdHernoeming h;
  const size_t punt = pad.find_last_of('.');
  h.doel = pad.substr(0, punt) + ".hrdf";
  if (platform::FileExists(h.doel)) {
    h.fout = TranslateTekst("Helmrod kan het bestand ") +
             platform::PathToMessageText(BestandsNaam(pad)) +
             TranslateTekst(" niet hernoemen in ") +
             platform::PathToMessageText(BestandsNaam(h.doel)) +
             TranslateTekst(", omdat het laatstgenoemde bestand al aanwezig is.") + "\r\n\r\n" +
             TranslateTekst("Hernoem \xE9\xE9n van de beide bestanden en probeer het dan opnieuw.");
  }
  return h;
}

void AddRecentBestand(CONFIGURATIE_REC& rec, const std::string& pad) {
  auto& lijst = rec.Voorkeur.RecenteBestanden;
  constexpr size_t kAantal = std::size(VOORKEUR_REC{}.RecenteBestanden);
  RecentBestand nieuw{};
  // A cut path would open another file: one the entry cannot hold whole
  // stays out of the list.
  if (pad.empty() || !ZetVeldPad(nieuw.Pad, pad)) return;
  // The value kAantal, one past the last index, means that the path is not in the list yet.
  size_t n = kAantal;
  for (size_t i = 0; i < kAantal; ++i) {
    if (!lijst[i].Pad.Leeg() && lijst[i].Pad.Pad() == pad) {
      n = i;
      break;
    }
  }
  // Already at the head: the entry and its person stay untouched.
  if (n == 0) return;
  // Read before the shift below, which overwrites entry n.
  nieuw.SetPersoonId(n == kAantal ? 0 : lijst[n].PersoonId());
  // The shift stops at the old place of the file, so later entries do not move: adding C to A, B,
  // C, D gives C, A, B, D. For a new file it runs to the end and the last entry drops off.
  const size_t laatste = n == kAantal ? kAantal - 1 : n;
  for (size_t k = laatste; k > 0; --k) lijst[k] = lijst[k - 1];
  lijst[0] = nieuw;
}

// Writes to the head entry without comparing paths, so the tree concerned must have been put there
// by AddRecentBestand first.
void ZetLaatstePersoon(CONFIGURATIE_REC& rec, uint32_t persoonId) {
  rec.Voorkeur.RecenteBestanden[0].SetPersoonId(persoonId);
}

// With an empty list no callback is called. If recent is 7 and no longer exists while laatste is
// 12 and does, the answer is 12 and eerste is not asked.
uint32_t KiesStartPersoon(uint32_t recent, uint32_t laatste, size_t zichtbaar,
                          const std::function<uint32_t()>& eerste,
                          const std::function<bool(uint32_t)>& bestaat) {
  if (zichtbaar == 0) return 0;
  if (recent != 0 && bestaat(recent)) return recent;
  if (laatste != 0 && bestaat(laatste)) return laatste;
  return eerste();
}

namespace {

std::string InAanhalingstekens(const std::string& pad) {
  return "\"" + platform::PathToMessageText(pad) + "\"";
}

// What a start says of a folder of edits whose tree file is not where the
// file was: what stands there now, and how the edits are taken up.
std::string VerweesdeWerkmapMelding(const VerweesdeWerkmap& w) {
  // Nothing stands at the old name, not even a link, so putting a file back there is advice that
  // can be followed. The other cases need the text below.
  if (w.opDeNaam == OpDeNaam::Niets && w.koppeling.empty()) {
    return TranslateTekst("Het stamboombestand ") + InAanhalingstekens(w.bestand) +
           TranslateTekst(" is er niet meer, maar de map ") + InAanhalingstekens(w.map) +
           TranslateTekst(
               " bevat wijzigingen van die stamboom die nog niet zijn "
               "bewaard. Is het bestand hernoemd of verplaatst en sindsdien "
               "niet bewaard, open het dan onder zijn nieuwe naam of op zijn "
               "nieuwe plaats: Helmrod biedt dan aan de wijzigingen over te "
               "nemen. Is het wel bewaard, dan kunnen ze alleen worden "
               "overgenomen in een bestand met de inhoud van toen: zet zo'n "
               "bestand (bijvoorbeeld een kopie van toen) terug onder de oude "
               "naam en open het.");
  }
  const std::string waar = TranslateTekst("De map ") + InAanhalingstekens(w.map) +
                           TranslateTekst(
                               " bevat wijzigingen van een vorige sessie die nog niet zijn "
                               "bewaard. Ze zijn gemaakt in het stamboombestand ") +
                           InAanhalingstekens(w.bestand) + StaatNuOpDeNaam(w) + ". ";
  // With this state, opening the tree is enough, so the advice about a renamed file or an old copy
  // is left out.
  if (w.opDeNaam == OpDeNaam::Inhoud) {
    return waar + TranslateTekst(
                      "Open de stamboom: Helmrod biedt dan aan de wijzigingen over te "
                      "nemen.");
  }
  // Put back at the old name, a file would take the place of what stands
  // there: beside the folder its open finds the folder as well.
  const std::string ouder = std::filesystem::path(w.map).parent_path().string();
  // A relative folder such as "werk" has no parent part; the message then names "." instead of an
  // empty pair of quotes.
  return waar +
         TranslateTekst(
             "Is de stamboom van toen hernoemd of verplaatst en sindsdien niet bewaard, "
             "open hem dan onder zijn nieuwe naam of op zijn nieuwe plaats: Helmrod "
             "biedt dan aan de wijzigingen over te nemen. Is hij wel bewaard, dan "
             "kunnen ze alleen worden overgenomen in een bestand met de inhoud van "
             "toen: zet zo'n bestand (bijvoorbeeld een kopie van toen) in de map ") +
         InAanhalingstekens(ouder.empty() ? "." : ouder) + TranslateTekst(" en open het.");
}

}  // namespace

void MeldVerweesdeWerkmappen(const std::vector<std::string>& recent) {
  for (const VerweesdeWerkmap& w : ZoekWerkmappenZonderBoom(recent)) {
    WriteLog("Niet opgeslagen wijzigingen zonder stamboombestand in " +
             platform::PathToProgramText(w.map));
    ShowInformatie(VerweesdeWerkmapMelding(w));
  }
}

std::optional<std::string> KiesStartBestand(
    const std::string& commandLine, bool ctrl, const std::string& laatste,
    const std::function<bool(const std::string&)>& bestaat) {
  if (ctrl) return std::nullopt;
  // The whole line is tried first because a path with blanks and no quotes would otherwise be
  // split. A file that does not exist is no error here: the search goes on to the argument and
  // then to the last tree.
  if (!commandLine.empty() && bestaat(commandLine)) return commandLine;
  // A path among switches, quoted when it holds a blank.
  const std::optional<std::string> gegeven = PathArgument(commandLine);
  if (gegeven && !gegeven->empty() && bestaat(*gegeven)) return gegeven;
  if (!laatste.empty() && bestaat(laatste)) return laatste;
  return std::nullopt;
}

// "Nederlands" gives "nederlands", and both "" and "../x" fall back to kBrontaal. The text form is
// returned, not the name on disk that was checked.
std::string TaalUitRegister(const std::string& waarde) {
  // Only A to Z: a name in another script is kept in its marked form, whose
  // UTF-8 a Windows-1252 lower-casing would break.
  std::string taal = waarde;
  for (char& c : taal) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // What is checked is the name on disk, marked or not.
  const std::string naam = platform::ProgramTextToPath(taal);
  // Two dots in a row are refused anywhere in the name, so "a..b" falls back too.
  const bool ongeldig = naam.empty() || naam == "." || naam.find("..") != std::string::npos ||
                        std::any_of(naam.begin(), naam.end(), [](char c) {
                          // Without the cast, UTF-8 bytes from 0x80 up would be negative where
                          // char is signed and would count as control bytes.
                          const auto b = static_cast<unsigned char>(c);
                          return b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':';
                        });
  return ongeldig ? std::string(kBrontaal) : taal;
}

const std::vector<VerouderdItem>& VerouderdeBestanden() {
  // Order matters: a folder must come after the files listed inside it, because it can only be
  // removed once it is empty.
  static const std::vector<VerouderdItem> lijst = {
      {"Helmrod sjablonen/Standaard Helmrod rapporten/Nageslacht.hsj", false},
      {"Helmrod sjablonen/Standaard Helmrod rapporten/Persoonskaart.hsj", false},
      {"Helmrod sjablonen/Standaard Helmrod rapporten/Voorgeslacht.hsj", false},
      {"Helmrod sjablonen/Standaard ZUV rapporten/Genealogie (ZUV).hsj", false},
      {"Helmrod sjablonen/Standaard ZUV rapporten/Nageslacht vrouwelijke lijn (ZUV).hsj", false},
      {"Helmrod sjablonen/Standaard ZUV rapporten/Parenteel (ZUV).hsj", false},
      {"Helmrod bestanden/categorie.dat", false},
      {"Helmrod sjablonen/Standaard Helmrod rapporten", true},
      {"Helmrod sjablonen/Standaard ZUV rapporten", true},
      {"Helmrod sjablonen/Helmrod rapporten/Nageslacht.hsj", false},
      {"Helmrod sjablonen/Helmrod rapporten/Voorgeslacht.hsj", false},
  };
  return lijst;
}

void VerwijderVerouderdeBestanden(const std::string& basis) {
  // An empty basis has to stop here, since back() below needs at least one character.
  if (basis.empty()) return;
  std::string map = basis;
  if (map.back() != '/') map += '/';
  for (const VerouderdItem& item : VerouderdeBestanden()) {
    const std::string pad = map + item.pad;
    struct stat st {};
    // A link is never followed out of the data folder: only a plain file or
    // folder of that name goes.
    if (::lstat(pad.c_str(), &st) != 0) continue;
    // rmdir refuses a folder that still holds something, so files a user put there keep it in
    // place. That outcome is ignored.
    if (item.map) {
      if (S_ISDIR(st.st_mode)) ::rmdir(pad.c_str());
    } else if (S_ISREG(st.st_mode)) {
      ::chmod(pad.c_str(), 0644);
      DeleteFileLogged(pad);
    }
  }
}

// Works through sub-folders by calling itself. A source that does not exist counts as finished, so
// a repeat after a complete merge returns true at once.
bool VoegMapSamen(const std::string& bron, const std::string& doel) {
  std::error_code ec;
  if (!fs::is_directory(bron, ec)) return true;
  fs::create_directories(doel, ec);
  // Checks the folder itself, not the error code, so a target that was already there is fine. On
  // failure the source is left untouched.
  if (!fs::is_directory(doel, ec)) {
    WriteLog("Kan map " + doel + " niet maken");
    return false;
  }
  bool alles = true;
  // The entries are collected before anything moves, because moving files out of a folder while
  // iterating over it may or may not change what the iterator still returns.
  std::vector<fs::directory_entry> items;
  for (const auto& e : fs::directory_iterator(bron, ec)) items.push_back(e);
  for (const auto& e : items) {
    const std::string naam = e.path().filename().string();
    const std::string van = e.path().string();
    const std::string naar = doel + "/" + naam;
    if (e.is_symlink(ec)) continue;  // never carried into the target
    if (e.is_directory(ec)) {
      // The call stands before alles on purpose: the other way round, one earlier failure would
      // make && skip all later sub-folders.
      alles = VoegMapSamen(van, naar) && alles;
      continue;
    }
    // Links and special files stay behind without counting as a failure. The source folder then is
    // not empty and remains, though the result can still be true.
    if (!e.is_regular_file(ec)) continue;
    // A rename leaves the file under one of its two names, whatever a
    // power cut keeps: the next start finishes it.
    bool klaar = platform::RenameReplace(van, naar);
    if (!klaar) {
      // Another file system: copy, then remove the delivered file, once the
      // copy and its name are on the disk.
      fs::copy_file(van, naar, fs::copy_options::overwrite_existing, ec);
      // Comparing sizes catches a short copy. On failure file_size returns the largest value, so
      // one failing side does not match, and the last test of ec covers both sides failing.
      klaar = !ec && fs::file_size(naar, ec) == fs::file_size(van, ec) && !ec;
      platform::RawFile kopie;
      // The copy is flushed first, then the folder that holds its name. If either fails, the
      // delivered file is kept.
      klaar = klaar && kopie.Open(naar, platform::FileMode::Read) && kopie.Flush() &&
              platform::FlushFolderOf(naar);
      kopie.Close();
      if (klaar) platform::RemoveFile(van);
    }
    if (!klaar) {
      WriteLog("Kan " + van + " niet verplaatsen naar " + naar);
      alles = false;
    }
  }
  if (alles) {
    fs::remove(bron, ec);  // only when empty: leftovers stay for the next try
  }
  return alles;
}

namespace {

// An empty file gives an empty string, not nullopt: inserting no characters sets the fail bit of
// inhoud, not of in. Callers can thus tell an empty file from an unreadable one.
std::optional<std::string> LeesHeel(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream inhoud;
  inhoud << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return inhoud.str();
}

}  // namespace

int InstalleerTaalbestanden(const std::string& dataMap, const std::string& sjablonenMap) {
  if (dataMap.empty() || sjablonenMap.empty()) return 0;
  std::error_code ec;
  const fs::path bron = fs::path(dataMap) / "Helmrod sjablonen" / "Language Helmrod";
  if (!fs::is_directory(bron, ec)) return 0;
  // Trailing slashes are dropped, but a lone "/" stays: "/srv/sjablonen//" becomes
  // "/srv/sjablonen".
  std::string doelTekst = sjablonenMap;
  while (doelTekst.size() > 1 && doelTekst.back() == '/') doelTekst.pop_back();
  const fs::path doel = fs::path(doelTekst) / "Language Helmrod";
  // The template folder beside the program holds them already.
  if (fs::equivalent(bron, doel, ec)) return 0;
  int geschreven = 0;
  // Creating the iterator resets ec, so an error left by the comparison above, for instance over a
  // missing target, does not end the loop. The increment resets it again after the type checks on
  // an entry.
  for (fs::directory_iterator it(bron, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::path van = it->path();
    // The extension is compared exactly, so ".ATR" is passed over.
    if (van.extension() != ".atr" || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::optional<std::string> nieuw = LeesHeel(van);
    if (!nieuw) continue;
    const fs::path naar = doel / van.filename();
    // A missing target reads as nullopt, which differs from any content, so the file is copied.
    // Equal bytes are skipped and not counted.
    if (LeesHeel(naar) == nieuw) continue;
    std::error_code fout;
    // The target folder is made only once there is something to write. Its error needs no test of
    // its own: without the folder the copy fails as well and sets fout.
    fs::create_directories(doel, fout);
    fs::copy_file(van, naar, fs::copy_options::overwrite_existing, fout);
    if (fout) {
      WriteLog("Kan " + platform::PathToProgramText(van.string()) + " niet kopi\xEBren naar " +
               platform::PathToProgramText(naar.string()));
      continue;
    }
    ++geschreven;
  }
  return geschreven;
}
