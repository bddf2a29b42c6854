/*
 * Restores a zip backup in two stages: a plan computed from the archive's listing, then the
 * extraction that carries it out. LeesZipItems gives the listing, MaakHerstelPlan turns it into
 * targets or a refusal text, and VoerHerstelUit opens the archive again and writes the targets by
 * rank. The plan holds positions in the archive, so both stages must see the same, unchanged file.
 * Names and link targets are judged while planning; links among the folders on the way are checked
 * just before each write. The functions at the end judge free space from figures handed to them.
 */
#include "mainwin/veiligheidskopie_herstel.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "app/translate.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/zip_extract.h"
#include "store/restore_locatie.h"
#include "store/tijdelijk_bestand.h"

namespace fs = std::filesystem;

namespace {

// Closes with zip_discard, which writes nothing back and gives no result to test; that suits
// archives opened read-only.
struct ZipSluiter {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};
using ZipPtr = std::unique_ptr<zip_t, ZipSluiter>;

// Null on failure, with the reason in fout. The reason text belongs to the zip_error_t, so it is
// copied into fout before zip_error_fini releases it.
ZipPtr OpenZip(const std::string& archief, std::string& fout) {
  int code = 0;
  ZipPtr z(zip_open(archief.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    fout = TranslateTekst("Kan de veiligheidskopie niet lezen: ") + zip_error_strerror(&e);
    zip_error_fini(&e);
  }
  return z;
}

// Changes only A to Z, so the result does not depend on the locale and the bytes of accented
// letters stay as they are.
std::string Kleine(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// From the last dot on, dot included and in lower case: "Fam.HRD" gives ".hrd". Pass a bare file
// name, since a dot in a folder name would count too.
std::string Extensie(const std::string& naam) {
  const size_t punt = naam.find_last_of('.');
  return punt == std::string::npos ? std::string() : Kleine(naam.substr(punt));
}

// The stored folders and the file name of an entry, or false for a name
// that could leave its folder.
bool SplitsNaam(const std::string& ruw, std::vector<std::string>& mappen, std::string& naam) {
  // A folder entry is refused here as well. On success the last part moves out of mappen into
  // naam, so mappen holds folders only and is empty for an entry at the top level.
  bool map = false;
  if (!platform::SplitZipEntryName(ruw, true, mappen, map) || map) return false;
  naam = mappen.back();
  mappen.pop_back();
  return true;
}

// Each folder gets a slash behind it: {"a","b","c"} from 1 gives "b/c/". With vanaf at the end the
// result is empty, so a file name can be appended either way.
std::string Samen(const std::vector<std::string>& mappen, size_t vanaf) {
  std::string s;
  for (size_t i = vanaf; i < mappen.size(); ++i) s += mappen[i] + "/";
  return s;
}

// Stops at one character, so the root "/" stays a path.
std::string ZonderSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// A dot before the last slash belongs to a folder: "/a.b/fam" comes back whole, while
// "/a.b/fam.hrd" gives "/a.b/fam".
std::string ZonderExtensie(const std::string& pad) {
  const size_t slash = pad.find_last_of('/');
  const size_t punt = pad.find_last_of('.');
  if (punt == std::string::npos || (slash != std::string::npos && punt < slash)) return pad;
  return pad.substr(0, punt);
}

// Compares part by part, not as text: "/d/foto2" is not inside "/d/foto", though the text begins
// the same. A folder counts as inside itself. Links are not resolved here, so the caller passes
// resolved paths.
bool IsBinnen(const fs::path& pad, const fs::path& wortel) {
  auto p = pad.begin();
  for (auto w = wortel.begin(); w != wortel.end(); ++w, ++p) {
    if (w->empty()) continue;
    if (p == pad.end() || *p != *w) return false;
  }
  return true;
}

}  // namespace

// No entry is skipped, so items[i] is entry i of the archive; MaakHerstelPlan stores that position
// and the extraction opens entries by it. After a failure items may hold the entries read so far.
bool LeesZipItems(const std::string& archief, std::vector<ZipItem>& items, std::string& fout) {
  items.clear();
  ZipPtr z = OpenZip(archief, fout);
  if (!z) return false;
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0) {
      fout = TranslateTekst("Kan de veiligheidskopie niet lezen: ") +
             platform::PathToMessageText(archief);
      return false;
    }
    ZipItem item;
    item.naam = st.name ? st.name : "";
    // libzip marks in valid which fields it filled; a size it does not know becomes 0.
    item.grootte = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    item.gepakt = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    // Archives made on Unix keep the file mode in the upper 16 bits of the attributes: 0xA1FF0000
    // gives 0xA1FF, a symbolic link, so gewoon becomes false. Entries from other systems, and a
    // mode of 0, stay plain.
    if (zip_file_get_external_attributes(z.get(), static_cast<zip_uint64_t>(i), 0, &os, &attr) ==
            0 &&
        os == ZIP_OPSYS_UNIX) {
      const mode_t mode = static_cast<mode_t>(attr >> 16);
      if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) item.gewoon = false;
    }
    items.push_back(item);
  }
  return true;
}

// Opens the archive itself instead of through OpenZip, because it needs the error code to tell
// "not a zip" from other failures.
std::string WeigerVeiligheidskopie(const std::string& archief) {
  int code = 0;
  ZipPtr z(zip_open(archief.c_str(), ZIP_RDONLY, &code));
  if (z) return {};
  const std::string naam = platform::PathToMessageText(archief);
  if (code == ZIP_ER_NOZIP) {
    return TranslateTekst("Het bestand ") + naam +
           TranslateTekst(" is geen veiligheidskopie: het is geen zip-archief.");
  }
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const std::string reden = zip_error_strerror(&e);
  zip_error_fini(&e);
  return TranslateTekst("De veiligheidskopie ") + naam +
         TranslateTekst(" kan niet worden gelezen: ") + reden;
}

// Goes in archive order and passes over names that SplitsNaam refuses. The name comes back without
// folders and in its stored case: "oud/Fam.HRD" gives "Fam.HRD".
std::string FindStamboomInZip(const std::string& archief) {
  std::vector<ZipItem> items;
  std::string fout;
  if (!LeesZipItems(archief, items, fout)) return {};
  for (const ZipItem& item : items) {
    std::vector<std::string> mappen;
    std::string naam;
    if (!SplitsNaam(item.naam, mappen, naam)) continue;
    const std::string ext = Extensie(naam);
    if (ext == ".hrd" || ext == ".hrdf") return naam;
  }
  return {};
}

// Works in two passes: the first classifies every entry, the second computes targets, which needs
// the material root and the tree's stored name from the first. The flags boom and materiaal only
// choose the targets; a bad name or size refuses the archive even when that entry would not be
// restored.
HerstelPlan MaakHerstelPlan(const std::vector<ZipItem>& items, uint64_t archiefGrootte,
                            const std::string& boomPad, const std::string& materiaalMap, bool boom,
                            bool materiaal) {
  HerstelPlan plan;
  // A refused plan has no targets left, but its other fields may already be filled; fout is what
  // tells a caller to stop.
  const auto weiger = [&](const std::string& tekst) {
    plan.fout = tekst;
    plan.doelen.clear();
    return plan;
  };
  struct Gesplitst {
    std::vector<std::string> mappen;
    std::string naam;
    ItemSoort soort;
  };
  std::vector<Gesplitst> delen(items.size());
  size_t bomen = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const ZipItem& item = items[i];
    std::string rn = item.naam;
    std::replace(rn.begin(), rn.end(), '\\', '/');
    // Folder entries such as "foto/" are accepted and passed over; their empty naam makes the
    // later loops skip them. One with a size, a leading slash, ".." or a drive letter falls
    // through to the checks below.
    if (!rn.empty() && rn.back() == '/' && item.grootte == 0 && item.gewoon && rn.front() != '/' &&
        rn.find("..") == std::string::npos && !(rn.size() >= 2 && rn[1] == ':')) {
      delen[i].soort = ItemSoort::Materiaal;
      delen[i].naam.clear();  // a folder entry: nothing to write
      continue;
    }
    Gesplitst& g = delen[i];
    if (!item.gewoon || !SplitsNaam(item.naam, g.mappen, g.naam)) {
      return weiger(TranslateTekst("De veiligheidskopie bevat een ongeldig bestand: ") +
                    platform::PathToMessageText(item.naam));
    }
    // Packed data lies inside the archive, so an entry of 5000 packed bytes cannot come from a
    // file of 4000.
    if (item.gepakt > archiefGrootte) {
      return weiger(TranslateTekst("De veiligheidskopie is beschadigd: ") +
                    platform::PathToMessageText(item.naam));
    }
    const std::string ext = Extensie(g.naam);
    // The extension is tested before the folder: a ".log" or ".hrd" inside "Genealogie" is still
    // Hoofd. A log does not count as a tree.
    if (ext == ".hrdf" || ext == ".hrd" || ext == ".log") {
      g.soort = ItemSoort::Hoofd;
      if (ext != ".log") {
        ++bomen;
        if (plan.boomBestand.empty()) plan.boomBestand = g.naam;
      }
    } else if (!g.mappen.empty() && Kleine(g.mappen.back()) == "genealogie") {
      g.soort = ItemSoort::OudeTabel;
    } else {
      g.soort = ItemSoort::Materiaal;
    }
  }
  // Both counts matter only when the tree is asked for; restoring material alone accepts an
  // archive with no tree or several.
  if (boom && bomen == 0) {
    return weiger(TranslateTekst("De veiligheidskopie bevat geen stamboom."));
  }
  if (boom && bomen > 1) {
    return weiger(TranslateTekst("De veiligheidskopie bevat meer dan \xE9\xE9n stamboom."));
  }
  // The deepest folder that holds every material entry, compared exactly.
  std::vector<std::string> wortel;
  bool eerste = true;
  for (const Gesplitst& g : delen) {
    if (g.naam.empty() || g.soort != ItemSoort::Materiaal) continue;
    if (eerste) {
      wortel = g.mappen;
      eerste = false;
      continue;
    }
    // Keeps the leading folders both have. "m/foto/a.jpg" and "m/doc/b.pdf" reduce {m, foto} to
    // {m}, and materiaalWortel becomes "m/". One material file at the top level makes the root
    // empty.
    size_t k = 0;
    while (k < wortel.size() && k < g.mappen.size() && wortel[k] == g.mappen[k]) ++k;
    wortel.resize(k);
  }
  plan.materiaalWortel = Samen(wortel, 0);

  // A tree file that is a symbolic link is restored where the link points,
  // as a save writes it: the link stays, and the tree opens through it.
  std::string boomDoel = boomPad;
  std::error_code ec;
  if (boom && fs::is_symlink(boomPad, ec)) {
    const fs::path echt = fs::canonical(boomPad, ec);
    // A link to nothing fails in canonical; a link to a folder fails the regular file test.
    if (ec || !fs::is_regular_file(echt, ec)) {
      return weiger(TranslateTekst("Kan niet schrijven naar ") +
                    platform::PathToMessageText(boomPad) +
                    TranslateTekst(": het is een symbolische koppeling naar ") +
                    platform::PathToMessageText(fs::read_symlink(boomPad, ec).string()) +
                    TranslateTekst(", en daar staat geen bestand om te vervangen."));
    }
    boomDoel = echt.string();
  }
  const std::string boomMap = ZonderSlash(fs::path(boomDoel).parent_path().string());
  const std::string boomBasis = ZonderExtensie(boomDoel);
  const std::string matMap = ZonderSlash(materiaalMap);
  std::set<std::string> gezien;
  for (size_t i = 0; i < items.size(); ++i) {
    const Gesplitst& g = delen[i];
    if (g.naam.empty()) continue;
    HerstelDoel d;
    d.index = i;
    d.soort = g.soort;
    if (g.soort == ItemSoort::Hoofd) {
      if (!boom) continue;
      // At this point there is exactly one tree entry, so boomBestand is its name. The comparison
      // below is exact in case: "Fam.log" goes with "Fam.hrd", "fam.log" does not.
      const std::string ext = Extensie(g.naam);
      if (ext == ".log") {
        // Only the log of the tree itself comes along, beside the tree.
        if (ZonderExtensie(g.naam) != ZonderExtensie(plan.boomBestand)) continue;
        // Takes the target's name, not the stored one: a tree restored as "/x/Nieuw.hrd" gets
        // "/x/Nieuw.log".
        d.doel = boomBasis + ".log";
      } else {
        d.doel = boomDoel;
      }
      d.wortel = boomMap;
      plan.hoofdBytes += items[i].grootte;
    } else if (g.soort == ItemSoort::OudeTabel) {
      if (!boom) continue;
      // Only the file name is kept and the folder is always spelled this way:
      // "oud/GENEALOGIE/t.dat" lands in "Genealogie/t.dat" beside the tree.
      d.doel = boomMap + "/Genealogie/" + g.naam;
      d.wortel = boomMap;
      plan.oudeTabellen = true;
      plan.hoofdBytes += items[i].grootte;
    } else {
      if (!materiaal) continue;
      // Drops the common root: with root "m/", the entry "m/foto/a.jpg" lands in "foto/a.jpg"
      // below matMap.
      d.doel = matMap + "/" + Samen(g.mappen, wortel.size()) + g.naam;
      d.wortel = matMap;
      plan.materiaalBytes += items[i].grootte;
    }
    // Compares targets, not stored names, because different entries can meet: "a/Genealogie/t.dat"
    // and "b/Genealogie/t.dat" both land on the same file.
    if (!gezien.insert(d.doel).second) {
      return weiger(TranslateTekst("De veiligheidskopie bevat een bestand twee keer: ") +
                    platform::PathToMessageText(g.naam));
    }
    plan.doelen.push_back(d);
  }
  // Both stay empty when the tree is not asked for; VoerHerstelUit takes an empty boomDoel as a
  // restore of material alone.
  if (boom) {
    plan.boomPad = boomPad;
    plan.boomDoel = boomDoel;
  }
  return plan;
}

namespace {

// The order of the restore: the tree file, then the other main files, the
// old-format tables and the material, so that nothing of the material is
// replaced when the tree cannot be.
int Rang(const HerstelDoel& d, const HerstelPlan& plan) {
  if (d.soort == ItemSoort::Hoofd) return d.doel == plan.boomDoel ? 0 : 1;
  return d.soort == ItemSoort::OudeTabel ? 2 : 3;
}

// The system's reason of the first failure the watch saw, as " (reason)".
std::string Reden(const platform::FileErrorWatch& fouten) {
  // Empty when the watch saw no failure, so the text can be appended without a test.
  return fouten.First() ? " (" + MapFoutReden(fouten.First()->code) + ")" : std::string();
}

}  // namespace

bool VoerHerstelUit(const std::string& archief, const HerstelPlan& plan,
                    const std::function<void(int)>& voortgang, std::string& fout) {
  if (!plan.fout.empty()) {
    fout = plan.fout;
    return false;
  }
  ZipPtr z = OpenZip(archief, fout);
  if (!z) return false;
  // What an earlier run left of the tree must not be taken up over the
  // restored file. A restore that then fails before it replaced anything
  // puts it back, so that the unchanged tree opens with its edits.
  std::vector<Verzetting> verzet;
  // Gives false so that a caller can return its result directly. tekst may be fout itself, as in
  // the first call below, so the lines are appended only after the assignment.
  const auto zetTerug = [&](const std::string& tekst) {
    const TerugzetUitkomst terug = ZetVerzettingenTerug(verzet);
    verzet.clear();
    fout = tekst;
    for (const std::string& regel : terug.regels) fout += "\r\n" + regel;
    if (terug.alles) {
      fout += "\r\n" + TranslateTekst("Er is niets vervangen.");
    } else {
      fout += "\r\n" + TranslateTekst("Er is geen bestand vervangen.");
    }
    return false;
  };
  // This can fail halfway. Folders already moved are listed in verzet and go back; with none
  // moved, the reason in fout stands alone.
  if (!plan.boomDoel.empty() && !ZetWerkmappenOpzijVoorHerstel(plan.boomDoel, fout, &verzet)) {
    return verzet.empty() ? false : zetTerug(fout);
  }
  std::vector<HerstelDoel> doelen = plan.doelen;
  // The sort is stable, so entries of equal rank keep their archive order.
  std::stable_sort(doelen.begin(), doelen.end(), [&](const HerstelDoel& a, const HerstelDoel& b) {
    return Rang(a, plan) < Rang(b, plan);
  });
  uint64_t totaal = 0;
  uint64_t klaar = 0;
  for (const HerstelDoel& d : doelen) {
    zip_stat_t st;
    zip_stat_init(&st);
    // Counts the chosen targets only, so the progress reaches its end without the entries that are
    // left out.
    if (zip_stat_index(z.get(), d.index, 0, &st) == 0) totaal += st.size;
  }
  // Every folder that got a file, the folders between it and its root and
  // the root's own entry: flushed once the files are in place, deepest
  // first, so that a power cut keeps the names as well as the bytes.
  std::set<std::string> mappen;
  // For root "/d/mat" and file "/d/mat/foto/x/a.jpg" this records "/d/mat", "/d/mat/foto",
  // "/d/mat/foto/x" and "/d". The last is needed because the name "mat" itself stands in "/d".
  const auto onthoudMappen = [&](const HerstelDoel& d) {
    const fs::path wortel = fs::path(d.wortel).lexically_normal();
    fs::path map = wortel;
    mappen.insert(map.string());
    for (const fs::path& deel : fs::path(d.doel).parent_path().lexically_relative(wortel)) {
      if (deel == "." || deel.empty()) continue;
      map /= deel;
      mappen.insert(map.string());
    }
    if (wortel.has_parent_path() && wortel.parent_path() != wortel) {
      mappen.insert(wortel.parent_path().string());
    }
  };
  // Every folder is tried; those that failed, in that order, with why.
  const auto flushMappen = [&]() {
    std::vector<std::string> lijst(mappen.begin(), mappen.end());
    // A folder's path is longer than its parent's, so sorting by length puts each folder before
    // the ones above it.
    std::sort(lijst.begin(), lijst.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<std::string> mislukt;
    for (const std::string& map : lijst) {
      // A new watch per folder, so that the reason shown is that folder's own.
      const platform::FileErrorWatch fouten;
      if (!platform::FlushFolder(map)) {
        mislukt.push_back(platform::PathToMessageText(map) + Reden(fouten));
      }
    }
    return mislukt;
  };
  const auto mislukt = [&](const std::string& wat) {
    flushMappen();
    return zetTerug(TranslateTekst("Het terugzetten van de veiligheidskopie is mislukt: ") + wat);
  };
  // Once the tree file is in place the restore cannot be undone: what fails
  // after it is named, and the rest still goes on. Without a tree that
  // holds from the first material file in place.
  bool boomGeplaatst = false;
  bool geplaatst = false;
  std::vector<std::string> teruggezet;
  int materiaal = 0;
  std::string materiaalMap;
  std::vector<std::string> nietTeruggezet;
  std::vector<char> buffer(1 << 16);
  for (const HerstelDoel& d : doelen) {
    const fs::path doel(d.doel);
    const std::string naam = platform::PathToMessageText(d.doel);
    std::error_code ec;
    // The result is not tested here; a folder that could not be made shows when the temporary file
    // in it cannot be opened.
    fs::create_directories(doel.parent_path(), ec);
    // No folder on the way may lead elsewhere: the real parent must still
    // lie where the plan put it.
    const fs::path echt = fs::weakly_canonical(doel.parent_path(), ec);
    // The root is resolved too, so a link at or above it is allowed: if "/u/mat" links to
    // "/d/mat", both sides become "/d/mat". A folder "foto" below it that links to "/x" resolves
    // outside the root and is refused.
    const fs::path wortel = fs::weakly_canonical(d.wortel, ec);
    const bool buiten = ec || !IsBinnen(echt, wortel);
    // The tree's own link was already resolved in the plan, so a link found here is one the plan
    // did not follow.
    const bool link = !buiten && fs::is_symlink(doel, ec);
    if (buiten || link) {
      const std::string waarom =
          link ? TranslateTekst(
                     ": het is een symbolische koppeling, en die volgt het "
                     "terugzetten niet")
               : TranslateTekst(": de map leidt via een symbolische koppeling buiten ") +
                     platform::PathToMessageText(d.wortel);
      if (geplaatst) {
        nietTeruggezet.push_back(naam + waarom);
        continue;
      }
      flushMappen();
      return zetTerug(TranslateTekst("Kan niet schrijven naar ") + naam + waarom);
    }
    // Lies in the target's own folder, so the rename stays within one file system.
    const std::string tijdelijk = d.doel + ".~herstel";
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(z.get(), d.index, 0),
                                                         &zip_fclose);
    const platform::FileErrorWatch fouten;
    // Held while it is written, so that a clean-up leaves it alone.
    store::TijdelijkSlot slot;
    platform::RawFile uit;
    const bool geopend =
        slot.Neem(tijdelijk) && uit.Open(tijdelijk, platform::FileMode::Create, false);
    // An entry that cannot be opened and a temporary file that cannot be taken or made end the
    // same way: nothing is read and the failure branch below runs.
    bool goed = in != nullptr && geopend;
    uint64_t pos = 0;
    while (goed) {
      const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
      // Zero is the end of the entry and a negative count a read error; goed tells them apart
      // after the loop, so a half-read file never replaces a target.
      if (n < 0) goed = false;
      if (n <= 0) break;
      goed = uit.WriteAt(pos, buffer.data(), static_cast<size_t>(n));
      pos += static_cast<uint64_t>(n);
      klaar += static_cast<uint64_t>(n);
      // 30 of 120 bytes gives 25. The test on totaal avoids a division by zero when every target
      // is empty.
      if (voortgang && totaal > 0) voortgang(static_cast<int>(klaar * 100 / totaal));
    }
    // On the disk before its name replaces the old file, as a save does.
    goed = goed && uit.Flush();
    uit.Close();
    // Set on the temporary file, so the target has these permissions from the moment its name
    // appears.
    if (goed) ::chmod(tijdelijk.c_str(), 0644);
    if (!goed || !platform::RenameReplace(tijdelijk, d.doel)) {
      const std::string reden = Reden(fouten);
      // Another restore's file is its own.
      if (geopend) ::unlink(tijdelijk.c_str());
      // Decides between giving up and going on: before geplaatst is true the whole restore stops,
      // after it the file is listed and the loop continues.
      if (!geplaatst) return mislukt(naam + reden);
      nietTeruggezet.push_back(naam + reden);
      continue;
    }
    // Reached only after the rename, so the flush covers just the branches that received a file.
    onthoudMappen(d);
    // Material files are only counted, since there may be many; the log and the old tables are
    // reported by name. The plan gives all material the same root, so the first one will do.
    if (d.soort == ItemSoort::Materiaal) {
      ++materiaal;
      if (materiaalMap.empty()) materiaalMap = d.wortel;
    } else if (d.doel != plan.boomDoel) {
      teruggezet.push_back(naam);
    }
    boomGeplaatst = boomGeplaatst || d.doel == plan.boomDoel;
    // Without a tree the first file in place makes this true; with one, only the tree file does,
    // and Rang puts that first.
    geplaatst = boomGeplaatst || plan.boomDoel.empty();
  }
  const std::vector<std::string> nietGeflusht = flushMappen();
  if (!geplaatst && !nietGeflusht.empty()) return mislukt(nietGeflusht.front());
  // The user chose the backup over the edits set aside for it: its own
  // open leaves them where the message said.
  if (boomGeplaatst) NietAanbiedenBijVolgendeOpen(verzet);
  // Files that were not restored, or that are empty, can leave the running percentage below 100,
  // so the end is reported apart.
  if (voortgang) voortgang(100);
  if (nietTeruggezet.empty() && nietGeflusht.empty()) return true;
  // Everything that was replaced, then what was not and why.
  std::vector<std::string> regels;
  if (boomGeplaatst) {
    regels.push_back(TranslateTekst("De stamboom is teruggezet: ") +
                     platform::PathToMessageText(plan.boomDoel));
  }
  for (const std::string& pad : teruggezet) regels.push_back(TranslateTekst("Teruggezet: ") + pad);
  if (materiaal > 0) {
    regels.push_back(TranslateTekst("Het materiaal is teruggezet: ") +
                     platform::PathToMessageText(materiaalMap) + " (" + std::to_string(materiaal) +
                     TranslateTekst(materiaal == 1 ? " bestand)" : " bestanden)"));
  }
  for (const std::string& pad : nietTeruggezet) {
    regels.push_back(TranslateTekst("Niet teruggezet: ") + pad);
  }
  for (const std::string& map : nietGeflusht) {
    regels.push_back(
        TranslateTekst(
            "Niet vast op de schijf (na een stroomstoring kan de vorige versie terugkomen): ") +
        map);
  }
  // The report is built from nothing, with a line break between lines only.
  fout.clear();
  for (const std::string& regel : regels) fout += (fout.empty() ? "" : "\r\n") + regel;
  return true;
}

namespace {
// Rounds to the nearest MiB by adding half of one: 5242880 gives "5", 1572864 (one and a half)
// gives "2".
std::string Mb(uint64_t bytes) { return std::to_string((bytes + 524288) / 1048576); }
}  // namespace

// With 10 MiB to restore, 15 MiB free is an Fout that names 20 Mb. With 1 MiB to restore, 4 MiB
// free covers twice the bytes but stays below kMinimaalVrij, so it is a Vraag that names 5 Mb.
RuimteOordeel BeoordeelHerstelRuimte(int64_t vrij, uint64_t bytes, const std::string& map) {
  // The figure shown is never below kMinimaalVrij, so a user who frees that much does not then
  // meet the question.
  const uint64_t nodig = std::max<uint64_t>(2 * bytes, kMinimaalVrij);
  RuimteOordeel o;
  if (vrij >= 0 && static_cast<uint64_t>(vrij) < 2 * bytes) {
    o.soort = RuimteOordeel::Fout;
    o.tekst = TranslateTekst("Er is onvoldoende ruimte om de veiligheidskopie terug te zetten.") +
              TranslateTekst(
                  " Maak ruimte op deze schijf of open de veiligheidskopie op een schijf "
                  "met minimaal ") +
              Mb(nodig) + TranslateTekst(" Mb beschikbare ruimte.");
  } else if (vrij < 0 || vrij < kMinimaalVrij) {
    o.soort = RuimteOordeel::Vraag;
    o.tekst = TranslateTekst(
                  "Er is voldoende ruimte om de veiligheidskopie terug te zetten, maar er is "
                  "onvoldoende ruimte om de stamboom vanaf deze schijf te kunnen openen.") +
              "\r\n" +
              TranslateTekst("Om de stamboom te kunnen openen moet er namelijk minimaal ") +
              Mb(nodig) + TranslateTekst(" Mb beschikbare ruimte zijn.") + "\r\n" +
              TranslateTekst("De veiligheidskopie toch terug zetten in ") + map + "?";
  }
  return o;
}

// Exactly kMinimaalVrij is enough. A negative vrij, for unknown, gives Goed with an empty text.
RuimteOordeel BeoordeelNieuweBoomRuimte(int64_t vrij) {
  RuimteOordeel o;
  if (vrij >= 0 && vrij < kMinimaalVrij) {
    o.soort = RuimteOordeel::Fout;
    o.tekst = TranslateTekst("Er is onvoldoende ruimte om een nieuwe stamboom te maken.") +
              TranslateTekst(
                  " Maak ruimte op de schijf of maak de nieuwe stamboom op een schijf "
                  "met minimaal ") +
              Mb(kMinimaalVrij) + TranslateTekst(" Mb beschikbare ruimte.");
  }
  return o;
}

// Compares the device numbers from stat, which follows links, so the place a link leads to counts.
// If either path cannot be examined the answer is false.
bool OpZelfdeBestandssysteem(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}
