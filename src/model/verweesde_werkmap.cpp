#include "model/verweesde_werkmap.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/container_stempel.h"
#include "model/overname_spoor.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "model/werkmap_kopie.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"
#include "store/index_journaal.h"
#include "store/stamboom_header.h"
#include "store/stamboom_tables.h"
#include "store/werkmap_vast.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWeesMerk = "_0x5E1B7350_";

std::string WeesTekst(const std::string& pad) {
  return "\"" + platform::PathToMessageText(pad) + "\"";
}

std::string OuderMapVan(const std::string& pad) {
  const std::string map = fs::path(pad).parent_path().string();
  return map.empty() ? "." : map;
}

bool IsEchteMap(const std::string& pad) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(pad, ec));
}

constexpr const char* kOpzijMerk = ".bewaard-";

// What the name of a work folder says: the tree name trimmed of its end
// blanks and the spelling of its extension, and whether it was set aside
// ("<work folder>.bewaard-" and a date and time). None for any other name.
struct MapNaam {
  std::string kern;
  std::string extensie;
  bool opzij = false;
};
std::optional<MapNaam> LeesWerkmapNaam(const std::string& naam) {
  const size_t p = naam.find(kWeesMerk);
  if (p == std::string::npos) return std::nullopt;
  MapNaam m{naam.substr(p + std::strlen(kWeesMerk)), p == 0 ? ".hrdf" : naam.substr(0, p)};
  // Set aside: the date alone after the mark. Its partial copy
  // (".bewaard-deel") and an import's copies are no folder of edits.
  if (const size_t q = m.kern.rfind(kOpzijMerk); q != std::string::npos) {
    const size_t datum = q + std::strlen(kOpzijMerk);
    if (datum == m.kern.size() ||
        m.kern.find_first_not_of("0123456789-", datum) != std::string::npos) {
      return std::nullopt;
    }
    m.kern.resize(q);
    m.opzij = true;
  }
  if (m.kern.empty() || m.kern.back() == ' ' ||
      (p > 0 && (m.extensie == ".hrdf" || Stamboom::ContainerExtensie(m.extensie) != m.extensie))) {
    return std::nullopt;
  }
  if (m.kern.find(kOpzijMerk) != std::string::npos || m.kern.find(".kopie") != std::string::npos) {
    return std::nullopt;
  }
  return m;
}

// The work folder a folder set aside came from.
std::string ZonderOpzij(const std::string& map) {
  const size_t q = map.rfind(kOpzijMerk);
  return q == std::string::npos ? map : map.substr(0, q);
}

// Whether some file name could be one of both trees: the names then do
// not tell whose a file is.
bool NamenBotsen(const std::string& a, const std::string& b) {
  if (a.size() == b.size()) return false;
  const std::string& kort = a.size() < b.size() ? a : b;
  const std::string& lang = a.size() < b.size() ? b : a;
  if (lang.compare(0, kort.size(), kort) != 0) return false;
  const std::string verschil = lang.substr(kort.size());
  for (const std::string& s : BoomBestandStaarten()) {
    if (s.compare(0, verschil.size(), verschil) == 0 || verschil.rfind(s, 0) == 0) return true;
  }
  return false;
}

// The tree name the files of the folder carry, when the folder is one of
// the program's work folders: the name of its folder with any blanks at
// its end. A take-up into another file that was cut off may have renamed
// some or all of them to that file's name: with some, ook gets that name;
// with all, it is the name. None for a folder of two trees of its own name.
struct NamenInMap {
  std::string naam;
  std::string ook;
};
std::optional<NamenInMap> NaamInMap(const std::string& map, const MapNaam& m) {
  const std::vector<std::string> staarten = BoomBestandStaarten();
  std::set<std::string> eigen;
  std::set<std::string> anders;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(map, ec)) {
    const std::string n = e.path().filename().string();
    // The shortest name whose files this can be: a suffix may end in
    // another.
    std::string naam;
    for (const std::string& staart : staarten) {
      const size_t p = n.find(staart);
      if (p == 0 || p == std::string::npos) continue;
      if (naam.empty() || p < naam.size()) naam = n.substr(0, p);
    }
    if (naam.empty()) continue;
    (naam.substr(0, naam.find_last_not_of(' ') + 1) == m.kern ? eigen : anders).insert(naam);
  }
  if (eigen.size() > 1 || anders.size() > 1 || (eigen.empty() && anders.empty())) {
    return std::nullopt;
  }
  if (eigen.empty()) return NamenInMap{*anders.begin(), {}};
  return NamenInMap{*eigen.begin(), anders.empty() ? std::string() : *anders.begin()};
}

// Whether a tree file beside the folder has it as its work folder; a
// symbolic link has none of its own.
bool HeeftEigenBoom(const std::string& map) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(OuderMapVan(map), ec)) {
    std::error_code ec2;
    const std::string ext = e.path().extension().string();
    if (ext.empty() || Stamboom::ContainerExtensie(ext) != ext || IsEchteMap(e.path().string()) ||
        e.is_symlink(ec2))
      continue;
    const std::string pad = e.path().string();
    if (Stamboom::WerkmapVanPad(pad) == map || Stamboom::OudeWerkmapVan(pad) == map) return true;
  }
  return false;
}

IndexJournaal::Basis JournaalBasis(const VerweesdeWerkmap& w) {
  return IndexJournaal::LeesBasis(w.map + "/" + w.naam + IndexJournaal::kExtensie);
}

// The program's work folder at map whose tree file is gone, when it holds
// edits.
std::optional<VerweesdeWerkmap> AlsVerweesd(const std::string& map) {
  const auto m = LeesWerkmapNaam(fs::path(map).filename().string());
  // A folder set aside whose tree file is there is that file's open's.
  if (!m || !IsEchteMap(map) || HeeftEigenBoom(m->opzij ? ZonderOpzij(map) : map)) {
    return std::nullopt;
  }
  const auto namen = NaamInMap(map, *m);
  if (!namen) return std::nullopt;
  const std::string ouder = fs::path(map).parent_path().string();
  // The file's name keeps the blanks at its end that the folder's lacks.
  const std::string& naam = namen->naam;
  const std::string boom =
      naam.substr(0, naam.find_last_not_of(' ') + 1) == m->kern ? naam : m->kern;
  return VerweesdeWerkmap{map, naam, (ouder.empty() ? "" : ouder + "/") + boom + m->extensie,
                          m->opzij, namen->ook};
}

// The folders that may be such a folder: the work folders beside pad, and
// those of the recent trees (and of the files that took edits up) that are
// gone or are symbolic links now.
std::vector<std::string> WeesKandidaten(const std::string& pad,
                                        const std::vector<std::string>& recent) {
  std::vector<std::string> r;
  const auto voeg = [&](const std::string& map) {
    if (map.empty() || std::find(r.begin(), r.end(), map) != r.end()) return;
    r.push_back(map);
  };
  if (!pad.empty()) {
    std::error_code ec;
    const std::string map = fs::path(pad).parent_path().string();
    for (const auto& e : fs::directory_iterator(map.empty() ? "." : map, ec)) {
      if (LeesWerkmapNaam(e.path().filename().string())) {
        voeg((map.empty() ? "" : map + "/") + e.path().filename().string());
      }
    }
  }
  // And those of the files that took edits up and are gone since.
  std::vector<std::string> bomen = recent;
  for (std::string& doel : VerdwenenOvernameDoelen()) bomen.push_back(std::move(doel));
  for (const std::string& boom : bomen) {
    std::error_code ec;
    // A symbolic link is no tree's own name (an open through it works in
    // the folder of the file it reaches): its folder is looked at as that
    // of a file that is gone.
    const fs::file_status status = fs::symlink_status(boom, ec);
    if (fs::exists(status) && !fs::is_symlink(status)) continue;
    const std::string werkmap = Stamboom::WerkmapVanPad(boom);
    voeg(werkmap);
    // And the folders set aside from it.
    const fs::path w(werkmap);
    const std::string begin = w.filename().string() + kOpzijMerk;
    for (const auto& e : fs::directory_iterator(w.has_parent_path() ? w.parent_path() : ".", ec)) {
      const std::string n = e.path().filename().string();
      if (n.rfind(begin, 0) == 0 && LeesWerkmapNaam(n)) {
        voeg((w.has_parent_path() ? w.parent_path() / n : fs::path(n)).string());
      }
    }
  }
  return r;
}

bool ZelfdeMap(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal() ||
         fs::equivalent(a, b, ec);
}

// Names the file the edits were made in and the file they would go into:
// the content alone links them, so that may be a copy elsewhere.
std::string WeesVerklaring(const VerweesdeWerkmap& w, const std::string& pad) {
  return TranslateTekst("De map ") + WeesTekst(w.map) +
         TranslateTekst(
             " bevat wijzigingen van een vorige sessie die nog niet zijn bewaard. Ze zijn "
             "gemaakt in het stamboombestand ") +
         WeesTekst(w.bestand) + TranslateTekst(", dat er niet meer is. Het stamboombestand ") +
         WeesTekst(pad) + TranslateTekst(" heeft de inhoud die dat bestand toen had.");
}

// A folder of this tree whose edits stand on another content: named at
// every open of the tree, with the one way to take them up.
void MeldAndereInhoud(const VerweesdeWerkmap& w, const std::string& pad) {
  WriteLog("Tijdelijke map op een andere inhoud van de stamboom: " +
           platform::PathToProgramText(w.map));
  ShowInformatie(
      TranslateTekst("De map ") + WeesTekst(w.map) +
      TranslateTekst(" bevat wijzigingen van een vorige sessie die nog niet zijn bewaard. Ze zijn "
                     "gemaakt in het stamboombestand ") +
      WeesTekst(w.bestand) +
      TranslateTekst(", dat er niet meer is. Ze kunnen niet worden overgenomen in ") +
      WeesTekst(pad) +
      TranslateTekst(", omdat dat bestand sindsdien is bewaard of vervangen. Ze blijven bewaard in "
                     "die map. Overnemen kan alleen in een bestand met de inhoud van toen: zet "
                     "zo'n bestand (bijvoorbeeld een kopie van toen) terug als ") +
      WeesTekst(w.bestand) + TranslateTekst(" en open het."));
}

void MeldNietOvergenomen(const VerweesdeWerkmap& w, const std::string& pad,
                         const std::string& reden) {
  WriteLog("Tijdelijke map niet overgenomen (" + reden +
           "): " + platform::PathToProgramText(w.map));
  ShowInformatie(WeesVerklaring(w, pad) + "\r\n\r\n" +
                 TranslateTekst("De wijzigingen kunnen niet worden overgenomen: ") + reden +
                 TranslateTekst(". Ze blijven bewaard in die map."));
}

// Makes the found folder the work folder of the tree at pad: what a cut-off
// import left is settled, files never on the disk are unpacked again, the
// base goes into the folder's own record, the journal is replayed (its
// records name the files by the old name), the files take the tree's name,
// the person file last, and the folder takes the work folder's place. A
// kill at any step leaves a folder that the next open finds and takes up
// the same way.
bool ZetWeesOver(Stamboom& boom, const VerweesdeWerkmap& w, const std::string& pad,
                 const std::string& werkmap) {
  const std::string naam = fs::path(pad).stem().string();
  MeldAfgebrokenImport(NeemAfgebrokenImportOp(w.map, pad), pad);
  if (store::IsOnvast(w.map) &&
      !(UnpackStamboom(boom, pad, w.naam, w.map) && store::LegMapVast(w.map))) {
    return false;
  }
  // The stamps the folder stood on stay beside the new one: a take-up that
  // cannot finish leaves a folder that the file it came from still finds.
  const std::vector<uint8_t> stempel = ContainerStempel(pad);
  if (stempel.empty()) return false;
  const auto bewaard = IndexJournaal::LeesBasisBestand(w.map);
  auto basis = bewaard;
  for (const auto& s : {JournaalBasis(w).stempel, stempel}) {
    if (!s.empty() && std::find(basis.begin(), basis.end(), s) == basis.end()) basis.push_back(s);
  }
  if (basis != bewaard && !IndexJournaal::SchrijfBasisBestand(w.map, basis)) return false;
  const std::string journaal = w.map + "/" + w.naam + IndexJournaal::kExtensie;
  if (IndexJournaal::OnleesbareRecords(journaal) > 0) return false;
  // Once replayed the journal is empty: the marks alone then tell that the
  // folder holds edits.
  MarkeerWerkmapGewijzigd(w.map);
  std::vector<IndexJournaal::Doel> doelen;
  for (size_t slot = 0; slot < kIndexBestanden.size(); ++slot) {
    doelen.push_back({static_cast<uint8_t>(slot),
                      w.map + "/" + w.naam + kIndexBestanden[slot].suffix + kExtensieTabel,
                      static_cast<uint32_t>(kIndexBestanden[slot].entrySize)});
  }
  std::string melding;
  if (!IndexJournaal::Herstel(journaal, doelen, melding)) {
    WriteLog("Journaal van een verplaatste stamboom niet verwerkt: " + melding);
    return false;
  }
  MarkeerWerkmapGewijzigd(w.map);
  // A failure undoes every rename: the folder is then as it was found,
  // under the name of the file it came from.
  return NeemWerkmapOver(w.map, {w.naam, w.ook}, werkmap, naam);
}

// The take-up of the open that runs, until its load has ended.
struct WachtendeOvername {
  std::vector<uint8_t> stempel;
  std::string pad;
  std::string bron;  // the tree file the folder was made for
};
std::optional<WachtendeOvername> wachtendeOvername;

dev_t SchijfVan(const std::string& map) {
  struct stat st {};
  return ::stat(map.c_str(), &st) == 0 ? st.st_dev : 0;
}

}  // namespace

std::vector<std::string> RecenteBomen() {
  std::vector<std::string> r;
  for (const RecentBestand& b : Configuratie.Voorkeur.RecenteBestanden) {
    if (b.Pad.Leeg()) break;
    r.push_back(b.Pad.Pad());
  }
  return r;
}

namespace {

// The folders of the tree at pad (its tree id) whose edits stand on that
// very content (zelfde) or on another one of the same tree.
// The tree id of the file at pad, which comes first in every stamp of its
// content: a folder of another tree is passed over without a read of the
// whole file. None when its header cannot be read.
std::optional<std::array<uint8_t, 16>> BoomIdVan(const std::string& pad) {
  platform::RawFile f;
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (!f.Open(pad, platform::FileMode::Read) ||
      f.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) {
    return std::nullopt;
  }
  return record_codec::Decode<StamboomHeader>(kop, "Stamboom").treeGuid;
}

bool IsStempelVanBoom(const std::vector<uint8_t>& stempel, const std::array<uint8_t, 16>& id) {
  return stempel.size() >= id.size() && std::equal(id.begin(), id.end(), stempel.begin());
}

std::vector<VerweesdeWerkmap> ZoekWerkmappenVanBoom(const std::string& pad,
                                                    const std::vector<std::string>& recent,
                                                    bool zelfde) {
  std::vector<VerweesdeWerkmap> r;
  const auto guid = BoomIdVan(pad);
  if (!guid) return r;
  const std::string eigen = Stamboom::WerkmapVanPad(pad);
  const std::string naam = fs::path(pad).stem().string();
  for (const std::string& map : WeesKandidaten(pad, recent)) {
    if (ZelfdeMap(map, eigen)) continue;
    // Set aside or not, a folder of another content is named at every
    // open: no open of pad can take it up.
    const auto w = AlsVerweesd(map);
    if (!w) continue;
    bool vanBoom = false;
    bool vanInhoud = false;
    for (const auto& stempel : StempelsVanWijzigingen(w->map, w->naam)) {
      if (!IsStempelVanBoom(stempel, *guid)) continue;
      vanBoom = true;
      vanInhoud = vanInhoud || IsContainerVan(stempel, pad);
    }
    if (vanBoom && vanInhoud == zelfde) r.push_back(*w);
  }
  return r;
}

}  // namespace

std::vector<VerweesdeWerkmap> ZoekWerkmappenVanInhoud(const std::string& pad,
                                                      const std::vector<std::string>& recent) {
  return ZoekWerkmappenVanBoom(pad, recent, true);
}

std::vector<VerweesdeWerkmap> ZoekWerkmappenVanAndereInhoud(
    const std::string& pad, const std::vector<std::string>& recent) {
  return ZoekWerkmappenVanBoom(pad, recent, false);
}

bool WijzigingenVanBoom(const std::string& map, const std::string& naam, const std::string& pad) {
  const auto guid = BoomIdVan(pad);
  if (!guid) return false;
  const auto stempels = StempelsVanWijzigingen(map, naam);
  return std::any_of(stempels.begin(), stempels.end(),
                     [&](const auto& stempel) { return IsStempelVanBoom(stempel, *guid); });
}

std::vector<VerweesdeWerkmap> ZoekWerkmappenZonderBoom(const std::vector<std::string>& recent) {
  std::vector<VerweesdeWerkmap> r;
  for (const std::string& map : WeesKandidaten("", recent)) {
    const auto w = AlsVerweesd(map);
    if (w && !w->opzij && !StempelsVanWijzigingen(w->map, w->naam).empty()) r.push_back(*w);
  }
  return r;
}

VerweesdeOvername NeemVerweesdeWerkmapOver(Stamboom& boom, const std::string& pad,
                                           const std::string& werkmap) {
  std::vector<std::string> recent = RecenteBomen();
  // The symbolic link the open went through: the folder beside it is no
  // tree's own (WeesKandidaten).
  recent.push_back(boom.GeopendAls());
  // Edits that can no longer go into this file are never hidden behind it.
  for (const VerweesdeWerkmap& w : ZoekWerkmappenVanAndereInhoud(pad, recent)) {
    MeldAndereInhoud(w, pad);
  }
  const std::vector<VerweesdeWerkmap> gevonden = ZoekWerkmappenVanInhoud(pad, recent);
  if (gevonden.empty()) {
    // Nor are edits made on this content that another file took up; a
    // file with such edits of its own to take up is not sent elsewhere.
    MeldOvernameElders(pad);
    return VerweesdeOvername::Geen;
  }
  // A running program works in the tree's own folder: the open refuses.
  if (platform::DirectoryExists(werkmap) && WerkmapSlot::IsVastElders(werkmap)) {
    return VerweesdeOvername::Geen;
  }
  if (HoudtEigenWijzigingen(werkmap, fs::path(pad).stem().string())) {
    // The tree's own folder holds edits of its own, which the open takes
    // up: the others stay where they are, and the user knows where.
    for (const VerweesdeWerkmap& w : gevonden) {
      MeldNietOvergenomen(w, pad,
                          TranslateTekst("de eigen tijdelijke map van de stamboom bevat ook "
                                         "wijzigingen, en die worden geopend"));
    }
    return VerweesdeOvername::Geen;
  }
  const std::string naam = fs::path(pad).stem().string();
  for (const VerweesdeWerkmap& w : gevonden) {
    if (SchijfVan(OuderMapVan(w.map)) != SchijfVan(OuderMapVan(pad))) {
      MeldNietOvergenomen(w, pad,
                          TranslateTekst("de map staat op een andere schijf dan het "
                                         "stamboombestand"));
      continue;
    }
    if (NamenBotsen(w.naam, naam)) {
      MeldNietOvergenomen(w, pad,
                          TranslateTekst("de namen van de bestanden erin botsen met de nieuwe "
                                         "naam van de stamboom"));
      continue;
    }
    if (!ShowVraag(
            WeesVerklaring(w, pad) + "\r\n\r\n" +
            TranslateTekst("Wilt u deze wijzigingen overnemen in ") + WeesTekst(pad) +
            TranslateTekst("? Bij Nee opent Helmrod de stamboom zoals hij is bewaard en blijft de "
                           "map staan. Wordt dit bestand daarna bewaard, dan kunnen de wijzigingen "
                           "er niet meer in worden overgenomen."))) {
      WriteLog("Tijdelijke map niet overgenomen op verzoek: " + platform::PathToProgramText(w.map));
      continue;
    }
    WerkmapSlot slot;
    if (!slot.Neem(w.map)) {
      MeldNietOvergenomen(w, pad, TranslateTekst("de map is in gebruik door een ander programma"));
      continue;
    }
    // A folder of the tree's own without edits goes, as the open's own
    // recovery would remove it.
    const platform::FileErrorWatch fouten;
    if (platform::DirectoryExists(werkmap)) RuimWerkmap(werkmap);
    if (!ZetWeesOver(boom, w, pad, werkmap)) {
      // Undone, the edits are where they were found.
      MeldNietTeruggezet(IsEchteMap(w.map) ? w.map : werkmap, fouten.First());
      return VerweesdeOvername::Mislukt;
    }
    // The take-up leaves pad as it was: its stamp is that of the content
    // the edits stood on, which the file they came from may still have.
    // Recorded once the load holds the edits (OvernameGeladen).
    wachtendeOvername = WachtendeOvername{ContainerStempel(pad), pad, w.bestand};
    return VerweesdeOvername::Overgenomen;
  }
  return VerweesdeOvername::Geen;
}

void OvernameGeladen(const std::string& pad, bool metWerkmap) {
  if (!wachtendeOvername || !ZelfdeMap(wachtendeOvername->pad, pad)) return;
  if (metWerkmap) {
    OnthoudOvername(wachtendeOvername->stempel, wachtendeOvername->pad, wachtendeOvername->bron);
  }
  wachtendeOvername.reset();
}
