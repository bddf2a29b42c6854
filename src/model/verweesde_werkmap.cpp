#include "model/verweesde_werkmap.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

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

using BoomId = std::array<uint8_t, 16>;

// The tree id of the file at pad, which comes first in every stamp of its
// content: a folder of another tree is passed over without a read of the
// whole file. None when its header cannot be read.
std::optional<BoomId> BoomIdVan(const std::string& pad) {
  platform::RawFile f;
  std::array<uint8_t, StamboomHeader::kSize> kop{};
  if (!f.Open(pad, platform::FileMode::Read) ||
      f.ReadAt(0, kop.data(), kop.size()) != static_cast<int64_t>(kop.size())) {
    return std::nullopt;
  }
  return record_codec::Decode<StamboomHeader>(kop, "Stamboom").treeGuid;
}

bool IsStempelVanBoom(const std::vector<uint8_t>& stempel, const BoomId& id) {
  return stempel.size() >= id.size() && std::equal(id.begin(), id.end(), stempel.begin());
}

bool VanBoom(const std::vector<std::vector<uint8_t>>& stempels, const BoomId& id) {
  return std::any_of(stempels.begin(), stempels.end(),
                     [&](const auto& stempel) { return IsStempelVanBoom(stempel, id); });
}

// What the tree file at pad holds against the stamps of a folder's edits;
// none when its header cannot be read. Without inhoud a file of the same
// tree counts as the content, unread.
std::optional<OpDeNaam> OordeelOver(const std::string& pad,
                                    const std::vector<std::vector<uint8_t>>& stempels,
                                    bool inhoud) {
  const auto id = BoomIdVan(pad);
  if (!id) return std::nullopt;
  if (!VanBoom(stempels, *id)) return OpDeNaam::AndereBoom;
  if (!inhoud || std::any_of(stempels.begin(), stempels.end(),
                             [&](const auto& stempel) { return IsContainerVan(stempel, pad); })) {
    return OpDeNaam::Inhoud;
  }
  return OpDeNaam::AndereInhoud;
}

struct NaamNu {
  OpDeNaam op = OpDeNaam::Niets;
  std::string koppeling;
};

// What stands at bestand, the tree file whose work folder is werkmap; none
// when a tree file of that folder (another spelling of the name may share
// it) holds the content the edits stand on, which its own open takes up,
// or cannot be read (a copy on its way).
std::optional<NaamNu> WatStaatOpDeNaam(const std::string& werkmap, const std::string& bestand,
                                       const std::vector<std::vector<uint8_t>>& stempels,
                                       bool inhoud) {
  NaamNu r;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(OuderMapVan(werkmap), ec)) {
    const std::string pad = e.path().string();
    const std::string ext = e.path().extension().string();
    // Before folders told the extensions apart, every spelling of one
    // name had the folder of ".hrdf".
    if (ext.empty() || Stamboom::ContainerExtensie(ext) != ext || IsEchteMap(pad) ||
        (Stamboom::WerkmapVanPad(pad) != werkmap &&
         Stamboom::WerkmapVanPad(fs::path(pad).replace_extension(".hrdf").string()) != werkmap)) {
      continue;
    }
    NaamNu n;
    std::error_code ec2;
    if (e.is_symlink(ec2)) {
      // An open through it works in the folder of the file it reaches.
      const fs::path doel = fs::canonical(pad, ec2);
      n.koppeling = ec2 ? fs::read_symlink(pad, ec2).string() : doel.string();
      if (!ec2) n.op = OordeelOver(doel.string(), stempels, true).value_or(OpDeNaam::Niets);
    } else {
      const auto oordeel = OordeelOver(pad, stempels, inhoud);
      if (!oordeel || *oordeel == OpDeNaam::Inhoud) return std::nullopt;
      n.op = *oordeel;
    }
    if (e.path().filename() == fs::path(bestand).filename()) r = n;
  }
  return r;
}

// The program's work folder at map that holds edits no open of the file at
// its name takes up. Without inhoud a file of the same tree there takes
// them, whatever its content. With alleenVan, only a folder with edits of
// that tree: the others are passed over before the file at their name is
// read whole.
std::optional<VerweesdeWerkmap> AlsVerweesd(const std::string& map, bool inhoud,
                                            const std::optional<BoomId>& alleenVan = {}) {
  const auto m = LeesWerkmapNaam(fs::path(map).filename().string());
  if (!m || !IsEchteMap(map)) return std::nullopt;
  const auto namen = NaamInMap(map, *m);
  if (!namen) return std::nullopt;
  VerweesdeWerkmap w{map, namen->naam, {}, m->opzij, namen->ook};
  w.stempels = StempelsVanWijzigingen(map, w.naam);
  if (w.stempels.empty() || (alleenVan && !VanBoom(w.stempels, *alleenVan))) return std::nullopt;
  const std::string ouder = fs::path(map).parent_path().string();
  // The file's name keeps the blanks at its end that the folder's lacks.
  const std::string& naam = namen->naam;
  w.bestand = (ouder.empty() ? "" : ouder + "/") +
              (naam.substr(0, naam.find_last_not_of(' ') + 1) == m->kern ? naam : m->kern) +
              m->extensie;
  // A folder set aside is judged by the file at the name it was set aside
  // from.
  const auto nu =
      WatStaatOpDeNaam(m->opzij ? ZonderOpzij(map) : map, w.bestand, w.stempels, inhoud);
  if (!nu) return std::nullopt;
  w.opDeNaam = nu->op;
  w.koppeling = nu->koppeling;
  return w;
}

IndexJournaal::Basis JournaalBasis(const VerweesdeWerkmap& w) {
  return IndexJournaal::LeesBasis(w.map + "/" + w.naam + IndexJournaal::kExtensie);
}

// The folders at the name of the tree file boom: its work folder and those
// set aside from it.
std::vector<std::string> MappenOpNaam(const std::string& boom) {
  const std::string werkmap = Stamboom::WerkmapVanPad(boom);
  std::vector<std::string> r = OpzijGezetteMappen(werkmap);
  r.insert(r.begin(), werkmap);
  return r;
}

// The folders that may be such a folder: the work folders beside pad, and
// those at the names of the recent trees and of the files that took edits
// up, whatever stands there now.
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
    for (const std::string& map : MappenOpNaam(boom)) voeg(map);
  }
  return r;
}

bool ZelfdeMap(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal() ||
         fs::equivalent(a, b, ec);
}

// The folder, and the file its edits were made in as it stands now.
std::string WeesHerkomst(const VerweesdeWerkmap& w) {
  return TranslateTekst("De map ") + WeesTekst(w.map) +
         TranslateTekst(
             " bevat wijzigingen van een vorige sessie die nog niet zijn bewaard. Ze zijn "
             "gemaakt in het stamboombestand ") +
         WeesTekst(w.bestand) + StaatNuOpDeNaam(w);
}

// Names the file the edits were made in and the file they would go into:
// the content alone links them, so that may be a copy elsewhere.
std::string WeesVerklaring(const VerweesdeWerkmap& w, const std::string& pad) {
  return WeesHerkomst(w) + TranslateTekst(". Het stamboombestand ") + WeesTekst(pad) +
         TranslateTekst(" heeft de inhoud die dat bestand toen had.");
}

// A folder of this tree whose edits stand on another content: named at
// every open of the tree, with the one way to take them up. A file put
// back at a name where something else stands now would take its place: it
// goes beside the folder instead, whose open finds it as well.
void MeldAndereInhoud(const VerweesdeWerkmap& w, const std::string& pad) {
  WriteLog("Tijdelijke map op een andere inhoud van de stamboom: " +
           platform::PathToProgramText(w.map));
  const bool leeg = w.opDeNaam == OpDeNaam::Niets && w.koppeling.empty();
  ShowInformatie(
      WeesHerkomst(w) + TranslateTekst(". Ze kunnen niet worden overgenomen in ") + WeesTekst(pad) +
      TranslateTekst(", omdat dat bestand sindsdien is bewaard of vervangen. Ze blijven bewaard in "
                     "die map. Overnemen kan alleen in een bestand met de inhoud van toen: zet "
                     "zo'n bestand (bijvoorbeeld een kopie van toen) ") +
      (leeg ? TranslateTekst("terug als ") + WeesTekst(w.bestand)
            : TranslateTekst("in de map ") + WeesTekst(OuderMapVan(w.map))) +
      TranslateTekst(" en open het."));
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

std::string StaatNuOpDeNaam(const VerweesdeWerkmap& w) {
  if (!w.koppeling.empty()) {
    const std::string naar =
        TranslateTekst(", waar nu een symbolische koppeling staat naar ") + WeesTekst(w.koppeling);
    switch (w.opDeNaam) {
      case OpDeNaam::Niets:
        return naar + TranslateTekst(", die niet naar een leesbare stamboom leidt");
      case OpDeNaam::Inhoud:
        return naar + TranslateTekst(", een bestand met de inhoud waarop ze zijn gemaakt");
      case OpDeNaam::AndereInhoud:
        return naar + TranslateTekst(", een andere versie van die stamboom");
      case OpDeNaam::AndereBoom:
        return naar + TranslateTekst(", een andere stamboom");
    }
  }
  switch (w.opDeNaam) {
    case OpDeNaam::AndereInhoud:
      return TranslateTekst(", dat sindsdien is bewaard of vervangen");
    case OpDeNaam::AndereBoom:
      return TranslateTekst(", waar nu een andere stamboom staat");
    default:
      return TranslateTekst(", dat er niet meer is");
  }
}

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
std::vector<VerweesdeWerkmap> ZoekWerkmappenVanBoom(const std::string& pad,
                                                    const std::vector<std::string>& recent,
                                                    bool zelfde) {
  std::vector<VerweesdeWerkmap> r;
  const auto guid = BoomIdVan(pad);
  if (!guid) return r;
  const std::string eigen = Stamboom::WerkmapVanPad(pad);
  const std::string naam = fs::path(pad).stem().string();
  for (const std::string& map : WeesKandidaten(pad, recent)) {
    // The folders at pad's own name are its open's own.
    if (ZelfdeMap(ZonderOpzij(map), eigen)) continue;
    // Set aside or not, a folder of another content is named at every
    // open: no open of pad can take it up.
    const auto w = AlsVerweesd(map, true, guid);
    if (!w) continue;
    const bool vanInhoud = std::any_of(w->stempels.begin(), w->stempels.end(), [&](const auto& s) {
      return IsStempelVanBoom(s, *guid) && IsContainerVan(s, pad);
    });
    if (vanInhoud == zelfde) r.push_back(*w);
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
  return guid && VanBoom(StempelsVanWijzigingen(map, naam), *guid);
}

std::vector<VerweesdeWerkmap> ZoekWerkmappenZonderBoom(const std::vector<std::string>& recent) {
  std::vector<VerweesdeWerkmap> r;
  // A file of the same tree at a folder's name names it at its own open.
  for (const std::string& map : WeesKandidaten("", recent)) {
    if (auto w = AlsVerweesd(map, false)) r.push_back(std::move(*w));
  }
  return r;
}

void MeldWerkmapVanAndereBoom(const std::string& map, const std::string& pad) {
  const auto w = AlsVerweesd(map, true);
  const auto guid = BoomIdVan(pad);
  if (!w || !guid || VanBoom(w->stempels, *guid)) return;
  WriteLog("Tijdelijke map van een andere stamboom: " + platform::PathToProgramText(w->map));
  ShowInformatie(
      WeesHerkomst(*w) + TranslateTekst(", en horen bij een andere stamboom dan ") +
      WeesTekst(pad) +
      TranslateTekst(". Helmrod neemt ze daarin niet over; ze blijven bewaard in die map. "
                     "Overnemen kan alleen in een bestand met de inhoud van toen (bijvoorbeeld de "
                     "stamboom van toen onder een andere naam, of een kopie van toen): zet zo'n "
                     "bestand in de map ") +
      WeesTekst(OuderMapVan(w->map)) + TranslateTekst(" en open het."));
}

namespace {

// The open's one check before it takes edits from any folder: those set
// aside from the tree's own folder on its content, those found for that
// content elsewhere, and then the tree's own. The first whose journal a
// later build wrote is said as the tree's own folder would be, and the open
// stops with every folder as it is. The tree's own folder alone is left to
// the open's own check, which reads its journal anyway. A folder that
// another running program holds is that program's to say.
bool WeigerLatereVersie(const std::string& pad, const std::string& werkmap,
                        const std::vector<VerweesdeWerkmap>& gevonden) {
  const std::string naam = fs::path(pad).stem().string();
  std::vector<std::pair<std::string, std::string>> mappen;  // folder, the name its files carry
  for (const std::string& map : AangebodenOpzijMappen(pad, werkmap, naam)) {
    mappen.emplace_back(map, naam);
  }
  for (const VerweesdeWerkmap& w : gevonden) {
    mappen.emplace_back(w.map, w.naam);
    // A take-up cut off may have renamed the journal already.
    if (!w.ook.empty()) mappen.emplace_back(w.map, w.ook);
  }
  if (mappen.empty()) return false;
  mappen.emplace_back(werkmap, naam);
  return std::any_of(mappen.begin(), mappen.end(), [](const auto& m) {
    return IsEchteMap(m.first) && !WerkmapSlot::IsVastElders(m.first) &&
           WeigerJournaalVanLatereVersie(m.first,
                                         m.first + "/" + m.second + IndexJournaal::kExtensie);
  });
}

}  // namespace

VerweesdeOvername NeemVerweesdeWerkmapOver(Stamboom& boom, const std::string& pad,
                                           const std::string& werkmap) {
  std::vector<std::string> recent = RecenteBomen();
  // The symbolic link the open went through: the folder beside it is no
  // tree's own (WeesKandidaten).
  recent.push_back(boom.GeopendAls());
  const std::vector<VerweesdeWerkmap> gevonden = ZoekWerkmappenVanInhoud(pad, recent);
  if (WeigerLatereVersie(pad, werkmap, gevonden)) return VerweesdeOvername::Mislukt;
  // Edits that can no longer go into this file are never hidden behind it.
  for (const VerweesdeWerkmap& w : ZoekWerkmappenVanAndereInhoud(pad, recent)) {
    MeldAndereInhoud(w, pad);
  }
  // Nor are another tree's edits beside the link the open went through.
  if (boom.GeopendAls() != pad) {
    for (const std::string& map : MappenOpNaam(boom.GeopendAls())) {
      MeldWerkmapVanAndereBoom(map, pad);
    }
  }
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
