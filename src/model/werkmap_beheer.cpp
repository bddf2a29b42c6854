#include "model/werkmap_beheer.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/container_stempel.h"
#include "model/gedeelde_werkmap.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/verweesde_werkmap.h"
#include "model/werkmap_kopie.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/restore_locatie.h"
#include "store/stamboom_tables.h"
#include "store/werkmap_vast.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

// A path in a message: the path on disk, whatever letters it holds.
std::string Tekst(const std::string& pad) { return platform::PathToMessageText(pad); }
// A path in the log, which is Windows-1252.
std::string LogTekst(const std::string& pad) { return platform::PathToProgramText(pad); }

const std::string kCrLf = "\r\n";
constexpr const char* kPersoonBestand = "_sp.hlf";

std::string OuderVan(const std::string& pad) {
  const std::string map = fs::path(pad).parent_path().string();
  return map.empty() ? "." : map;
}

// While a set-aside for a restore runs: the move every BewaarWerkmap below
// it joins, for a restore that fails to put it back.
Verhuizing* lopend = nullptr;
// The folders set aside during the open that runs now (with the opens it
// makes itself): never offered back by that same open.
std::set<std::string> opzijInDezeOpen;
// Set aside by a restore for the next open (NietAanbiedenBijVolgendeOpen).
std::set<std::string> opzijVoorVolgendeOpen;
int openDiepte = 0;

// Whether the rename van -> naar moves an import's copy of a folder that
// another rename of the list moves.
bool IsKopieVan(const Verzetting& v, const std::vector<Verzetting>& alle) {
  return std::any_of(alle.begin(), alle.end(), [&](const Verzetting& w) {
    return v.van.size() > w.van.size() && v.van.rfind(w.van + ".kopie", 0) == 0;
  });
}

void MeldOpzijVoorHerstel(const std::string& opzij) {
  ShowInformatie(TranslateTekst("De tijdelijke map die een vorige sessie van deze stamboom "
                                "heeft achtergelaten, wordt niet gebruikt voor de "
                                "teruggezette veiligheidskopie. Hij is bewaard als ") +
                 Tekst(opzij));
}

// Puts back the renames in the given order, each that can; the lines say
// what went back and what could not, and why. blijft gets those still
// moved.
TerugzetUitkomst ZetTerugInVolgorde(const std::vector<Verzetting>& verzet,
                                    std::vector<Verzetting>* blijft) {
  TerugzetUitkomst uit;
  std::set<std::string> ouders;
  for (const Verzetting& v : verzet) {
    const platform::FileErrorWatch fouten;
    const bool bezet = platform::DirectoryExists(v.van) || platform::FileExists(v.van);
    if (!bezet && platform::RenameReplace(v.naar, v.van)) {
      ouders.insert(OuderVan(v.van));
      WriteLog("Verplaatsing teruggedraaid: " + LogTekst(v.van));
      // Files inside a folder and the copies an import left go back
      // unnamed: they belong to a folder.
      if (IsKopieVan(v, verzet) || !platform::DirectoryExists(v.van)) continue;
      uit.regels.push_back(TranslateTekst("De opzij gezette tijdelijke map staat weer op zijn "
                                          "plaats: ") +
                           Tekst(v.van));
      continue;
    }
    uit.alles = false;
    blijft->push_back(v);
    const std::string reden = bezet ? TranslateTekst("er staat al een map met die naam")
                                    : (fouten.First() ? MapFoutReden(fouten.First()->code)
                                                      : TranslateTekst("onbekende fout"));
    WriteLog("FOUT: verplaatsing niet teruggedraaid: " + LogTekst(v.naar));
    uit.regels.push_back(TranslateTekst("De tijdelijke map ") + Tekst(v.van) +
                         TranslateTekst(" is verplaatst naar ") + Tekst(v.naar) +
                         TranslateTekst(" en kan niet worden teruggezet (") + reden +
                         TranslateTekst("). De wijzigingen erin blijven daar bewaard."));
  }
  // Back in place before anything else is written beside them.
  for (const std::string& ouder : ouders) {
    const platform::FileErrorWatch fouten;
    if (!platform::FlushFolder(ouder)) {
      uit.regels.push_back(
          TranslateTekst(
              "Niet vast op de schijf (na een stroomstoring kan de vorige versie terugkomen): ") +
          Tekst(ouder) + (fouten.First() ? " (" + MapFoutReden(fouten.First()->code) + ")" : ""));
    }
  }
  return uit;
}

// A folder that could not be set aside, with the system's reason when the
// watch saw one.
std::string NietOpzijGezet(const std::string& map, const platform::FileErrorWatch& fouten) {
  return TranslateTekst("Kan de tijdelijke map van de stamboom niet opzij zetten: ") + Tekst(map) +
         (fouten.First() ? " (" + MapFoutReden(fouten.First()->code) + ")" : std::string());
}

// Whether a file name is one of the tree naam's files in its work folder.
bool IsBestandVanBoom(const std::string& bestand, const std::string& naam,
                      const std::vector<std::string>& staarten) {
  if (bestand.compare(0, naam.size(), naam) != 0) return false;
  return std::any_of(staarten.begin(), staarten.end(), [&](const std::string& staart) {
    return bestand.compare(naam.size(), staart.size(), staart) == 0;
  });
}

}  // namespace

std::vector<std::string> BoomBestandStaarten() {
  std::vector<std::string> staarten = {IndexJournaal::kExtensie};
  for (const std::string& s : StamboomSuffixen()) staarten.push_back(s + kExtensieTabel);
  return staarten;
}

bool Verhuizing::Hernoem(const std::string& van, const std::string& naar) {
  if (platform::DirectoryExists(naar) || platform::FileExists(naar) ||
      !platform::RenameReplace(van, naar)) {
    return false;
  }
  gedaan_.push_back({van, naar});
  return true;
}

void Verhuizing::NeemOp(const Verhuizing& andere) {
  gedaan_.insert(gedaan_.end(), andere.gedaan_.begin(), andere.gedaan_.end());
}

TerugzetUitkomst Verhuizing::MaakOngedaan() {
  std::vector<Verzetting> volgorde;
  for (const Verzetting& v : gedaan_) {
    if (IsKopieVan(v, gedaan_)) volgorde.push_back(v);
  }
  for (auto it = gedaan_.rbegin(); it != gedaan_.rend(); ++it) {
    if (!IsKopieVan(*it, gedaan_)) volgorde.push_back(*it);
  }
  std::vector<Verzetting> blijft;
  TerugzetUitkomst uit = ZetTerugInVolgorde(volgorde, &blijft);
  gedaan_ = std::move(blijft);
  return uit;
}

bool Verhuizing::LegVast() const {
  std::set<std::string> ouders;
  for (const Verzetting& v : gedaan_) {
    ouders.insert(OuderVan(v.van));
    ouders.insert(OuderVan(v.naar));
  }
  bool goed = true;
  for (const std::string& ouder : ouders) {
    // A folder that moved on is flushed under its new name.
    if (platform::DirectoryExists(ouder)) goed = platform::FlushFolder(ouder) && goed;
  }
  return goed;
}

std::vector<std::vector<uint8_t>> StempelsVanWijzigingen(const std::string& map,
                                                         const std::string& naam) {
  const IndexJournaal::Basis basis =
      IndexJournaal::LeesBasis(map + "/" + naam + IndexJournaal::kExtensie);
  if (store::IsOnvast(map)) {
    if (!basis.bekend || !basis.records) return {};
    return {basis.stempel};
  }
  if (!WerkmapGewijzigd(map)) return {};
  if (basis.bekend) return {basis.stempel};
  return IndexJournaal::LeesBasisBestand(map);
}

WerkmapToestand ToestandTegen(const std::string& map, const std::string& naam,
                              const std::string& pad) {
  if (!platform::DirectoryExists(map)) return WerkmapToestand::Geen;
  const auto stempels = StempelsVanWijzigingen(map, naam);
  if (stempels.empty()) return WerkmapToestand::Schoon;
  for (const auto& stempel : stempels) {
    if (IsContainerVan(stempel, pad)) return WerkmapToestand::Gewijzigd;
  }
  return WerkmapToestand::Vreemd;
}

bool HoudtEigenWijzigingen(const std::string& werkmap, const std::string& naam) {
  if (!platform::DirectoryExists(werkmap)) return false;
  if (importkopie::HeeftHeleKopie(werkmap)) return true;
  // A folder whose unpack never reached the disk counts by its journal
  // alone, as the open's own recovery judges it.
  if (store::IsOnvast(werkmap)) {
    return IndexJournaal::LeesBasis(werkmap + "/" + naam + IndexJournaal::kExtensie).records;
  }
  return WerkmapGewijzigd(werkmap);
}

void RuimWerkmap(const std::string& map) {
  SetFolderAttributes(map, platform::kAttrNormal);
  DeleteFilesInFolder(map, {}, false);
}

std::string BewaarWerkmap(const std::string& werkmap, const std::string& van,
                          const std::function<void(const std::string&)>& meld) {
  const std::time_t nu = std::time(nullptr);
  std::tm lokaal{};
  localtime_r(&nu, &lokaal);
  char stempel[32];
  std::strftime(stempel, sizeof stempel, "%Y%m%d-%H%M%S", &lokaal);
  const std::string ouder = OuderVan(werkmap);
  for (int volgnummer = 0; volgnummer < 100; ++volgnummer) {
    std::string doel = werkmap + ".bewaard-" + stempel;
    if (volgnummer > 0) doel += "-" + std::to_string(volgnummer);
    if (platform::DirectoryExists(doel) || platform::FileExists(doel)) continue;
    Verhuizing verhuizing;
    // The copy an import left beside the folder goes with it, first: left
    // behind, a later open would put it into the next folder of this name.
    const std::vector<std::string> kopieen =
        van.empty() ? importkopie::KopieenNaast(werkmap) : std::vector<std::string>{};
    bool goed = true;
    for (const std::string& kopie : kopieen) {
      goed = goed && verhuizing.Hernoem(kopie, doel + kopie.substr(werkmap.size()));
    }
    if (goed && (kopieen.empty() || platform::FlushFolder(ouder)) &&
        verhuizing.Hernoem(van.empty() ? werkmap : van, doel)) {
      if (lopend) lopend->NeemOp(verhuizing);
      opzijInDezeOpen.insert(doel);
      if (meld) meld(doel);
      // Aside before anything takes its place.
      platform::FlushFolder(ouder);
      WriteLog("Niet opgeslagen wijzigingen bewaard in " + LogTekst(doel));
      return doel;
    }
    // What could not be moved back stays moved, and is said: the Verhuizing
    // holds it for lopend.
    static_cast<void>(verhuizing.MaakOngedaan());
    if (lopend) lopend->NeemOp(verhuizing);
    break;
  }
  WriteLog("FOUT: map " + LogTekst(werkmap) + " kon niet worden bewaard");
  return {};
}

std::string ZetLosseKopieOpzij(const std::string& werkmap) {
  if (platform::DirectoryExists(werkmap)) return {};
  std::string heel;
  for (const std::string& kopie : importkopie::KopieenNaast(werkmap)) {
    if (platform::FileExists(kopie + "/" + importkopie::kGeldig)) heel = kopie;
  }
  const std::string opzij = heel.empty() ? std::string() : BewaarWerkmap(werkmap, heel);
  // A whole copy that could not be set aside stays for the folder's open.
  if (heel.empty() || !opzij.empty()) importkopie::VerwijderKopieen(werkmap);
  return opzij;
}

bool ZetWerkmappenOpzijVoorHerstel(const std::string& pad, std::string& fout,
                                   std::vector<Verzetting>* verzet) {
  // Every move BewaarWerkmap makes below, also through the shared folder's
  // own set-aside.
  Verhuizing alles;
  struct Lopend {
    Lopend(Verhuizing& v, std::vector<Verzetting>* uit) : vorig(lopend), uit(uit), v(v) {
      lopend = &v;
    }
    ~Lopend() {
      lopend = vorig;
      if (uit) *uit = v.Gedaan();
      if (vorig) vorig->NeemOp(v);
    }
    Verhuizing* vorig;
    std::vector<Verzetting>* uit;
    Verhuizing& v;
  } noteer(alles, verzet);
  std::vector<std::string> mappen;
  for (const std::string& map : {Stamboom::WerkmapVanPad(pad), Stamboom::OudeWerkmapVan(pad)}) {
    if (!map.empty() && platform::DirectoryExists(map)) mappen.push_back(map);
  }
  bool inGebruik = WerkmapSlot::IsBestandVastElders(pad);
  for (const std::string& map : mappen) inGebruik = inGebruik || WerkmapSlot::IsVastElders(map);
  if (inGebruik) {
    fout = TranslateTekst("De stamboom is al geopend in een ander programma: ") + Tekst(pad);
    return false;
  }
  // A folder shared by a name that differs only in blanks at its end and
  // holding the other tree's files is that tree's, as the open treats it.
  const auto andere = ZoekAndereBoomInWerkmap(pad);
  for (const std::string& map : mappen) {
    if (andere && map == andere->werkmap) {
      if (platform::FileExists(andere->container)) {
        WriteLog("Tijdelijke map van een andere stamboom gelaten: " + LogTekst(map));
        ShowInformatie(TranslateTekst("De tijdelijke map ") + Tekst(map) +
                       TranslateTekst(" bevat wijzigingen van de stamboom ") +
                       Tekst(andere->container) +
                       TranslateTekst(" die nog niet zijn bewaard. Hij blijft voor die stamboom "
                                      "staan en wordt niet gebruikt voor de teruggezette "
                                      "veiligheidskopie."));
        continue;
      }
      // The tree whose changes it holds is gone: aside, as the open does.
      std::string fout2;
      if (!MaakGedeeldeWerkmapVrij(pad, fout2, true)) {
        fout = fout2;
        return false;
      }
      continue;
    }
    const platform::FileErrorWatch fouten;
    const std::string opzij = BewaarWerkmap(map, {}, MeldOpzijVoorHerstel);
    if (opzij.empty()) {
      fout = NietOpzijGezet(map, fouten);
      return false;
    }
  }
  // A copy an import left without its folder.
  if (const std::string opzij = ZetLosseKopieOpzij(Stamboom::WerkmapVanPad(pad)); !opzij.empty()) {
    MeldOpzijVoorHerstel(opzij);
  }
  return true;
}

void NietAanbiedenBijVolgendeOpen(const std::vector<Verzetting>& verzet) {
  for (const Verzetting& v : verzet) opzijVoorVolgendeOpen.insert(v.naar);
}

TerugzetUitkomst ZetVerzettingenTerug(const std::vector<Verzetting>& verzet) {
  return Verhuizing(verzet).MaakOngedaan();
}

bool RuimWerkmapVoorNieuweBoom(const std::string& pad, std::string& fout) {
  const std::string werkmap = Stamboom::WerkmapVanPad(pad);
  if (werkmap.empty()) return true;
  const bool map = platform::DirectoryExists(werkmap);
  if (!(map && WerkmapGewijzigd(werkmap)) && !importkopie::HeeftHeleKopie(werkmap)) {
    // Nothing in it that no tree file holds.
    importkopie::VerwijderKopieen(werkmap);
    if (map) RuimWerkmap(werkmap);
    return true;
  }
  // Edits of the tree that had this name, perhaps moved elsewhere since:
  // aside, as the open does, never removed, and said before the flush that
  // makes the move lasting.
  const auto meld = [&](const std::string& opzij) {
    ShowInformatie(TranslateTekst("De tijdelijke map ") + Tekst(werkmap) +
                   TranslateTekst(" bevat wijzigingen van een eerdere stamboom ") + Tekst(pad) +
                   TranslateTekst(" die nog niet zijn bewaard. De nieuwe stamboom neemt ze niet "
                                  "over; de map is bewaard als ") +
                   Tekst(opzij));
  };
  std::string opzij;
  const platform::FileErrorWatch fouten;
  if (map) {
    opzij = BewaarWerkmap(werkmap, {}, meld);
  } else {
    opzij = ZetLosseKopieOpzij(werkmap);
    if (!opzij.empty()) meld(opzij);
  }
  if (opzij.empty()) {
    fout = NietOpzijGezet(werkmap, fouten);
    return false;
  }
  // Just said: the open of the new tree that follows does not say it again.
  opzijVoorVolgendeOpen.insert(opzij);
  return true;
}

bool NeemWerkmapOver(const std::string& van, const std::vector<std::string>& vanNamen,
                     const std::string& naar, const std::string& naam) {
  Verhuizing verhuizing;
  const auto maakOngedaan = [&] {
    if (!verhuizing.MaakOngedaan().alles) {
      WriteLog("Verplaatsing van " + LogTekst(van) +
               " niet helemaal teruggedraaid; de "
               "volgende opening neemt de map over");
    }
    return false;
  };
  // Its import's copies first, so that no open finds the folder without
  // them.
  for (const std::string& kopie : importkopie::KopieenNaast(van)) {
    if (!verhuizing.Hernoem(kopie, naar + kopie.substr(van.size()))) return maakOngedaan();
  }
  const std::vector<std::string> staarten = BoomBestandStaarten();
  std::vector<std::pair<std::string, std::string>> bestanden;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(van, ec)) {
    const std::string n = e.path().filename().string();
    for (const std::string& vanNaam : vanNamen) {
      if (vanNaam.empty() || vanNaam == naam || !IsBestandVanBoom(n, vanNaam, staarten)) continue;
      // A name that is the start of another: the longer one owns the file.
      const bool langer = std::any_of(vanNamen.begin(), vanNamen.end(), [&](const auto& ander) {
        return ander.size() > vanNaam.size() && IsBestandVanBoom(n, ander, staarten);
      });
      if (!langer) bestanden.emplace_back(n, naam + n.substr(vanNaam.size()));
    }
  }
  if (!bestanden.empty()) {
    // The person file names the tree of a folder: last, so that a kill
    // half-way leaves a folder the next open finds under the old name.
    std::stable_partition(bestanden.begin(), bestanden.end(), [&](const auto& b) {
      return std::none_of(vanNamen.begin(), vanNamen.end(), [&](const auto& vanNaam) {
        return b.first == vanNaam + kPersoonBestand;
      });
    });
    for (const auto& [oud, nieuw] : bestanden) {
      if (!verhuizing.Hernoem(van + "/" + oud, van + "/" + nieuw)) return maakOngedaan();
    }
    if (!platform::FlushFolder(van)) return maakOngedaan();
  }
  if (!verhuizing.Hernoem(van, naar)) return maakOngedaan();
  verhuizing.LegVast();
  WriteLog("Tijdelijke map " + LogTekst(van) + " overgenomen als " + LogTekst(naar));
  return true;
}

OpenRonde::OpenRonde() {
  if (openDiepte == 0) {
    opzijInDezeOpen = std::move(opzijVoorVolgendeOpen);
    opzijVoorVolgendeOpen.clear();
  }
  ++openDiepte;
}

OpenRonde::~OpenRonde() { --openDiepte; }

std::vector<std::string> OpzijGezetteMappen(const std::string& werkmap) {
  const fs::path w(werkmap);
  const std::string begin = w.filename().string() + ".bewaard-";
  std::vector<std::string> mappen;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(w.has_parent_path() ? w.parent_path() : ".", ec)) {
    const std::string n = e.path().filename().string();
    std::error_code ec2;
    if (n.size() <= begin.size() || n.compare(0, begin.size(), begin) != 0 ||
        n.find_first_not_of("0123456789-", begin.size()) != std::string::npos ||
        e.symlink_status(ec2).type() != fs::file_type::directory) {
      continue;
    }
    mappen.push_back((w.has_parent_path() ? w.parent_path() / n : fs::path(n)).string());
  }
  std::sort(mappen.rbegin(), mappen.rend());
  return mappen;
}

namespace {

// A folder set aside whose edits stand on another content than the file at
// pad has now (it was saved or replaced since): no open of pad can take
// them up, so every open names it until the file of that content is back
// (the offer takes it up) or the folder is gone.
void MeldOpzijOpAndereInhoud(const std::string& map, const std::string& pad) {
  WriteLog("Opzij gezette map op een andere inhoud van de stamboom: " + LogTekst(map));
  ShowInformatie(
      TranslateTekst("De map ") + "\"" + Tekst(map) + "\"" +
      TranslateTekst(" bevat wijzigingen van een vorige sessie die nog niet zijn bewaard. Ze zijn "
                     "opzij gezet en kunnen niet worden overgenomen in ") +
      "\"" + Tekst(pad) + "\"" +
      TranslateTekst(", omdat dat bestand sindsdien is bewaard of vervangen. Ze blijven bewaard in "
                     "die map. Overnemen kan alleen in een bestand met de inhoud van toen: zet "
                     "zo'n bestand (bijvoorbeeld een kopie van toen) terug als ") +
      "\"" + Tekst(pad) + "\"" + TranslateTekst(" en open het."));
}

std::string OpzijVerklaring(const std::string& map) {
  return TranslateTekst("De map ") + "\"" + Tekst(map) + "\"" +
         TranslateTekst(
             " bevat wijzigingen van een vorige sessie die nog niet zijn bewaard. Ze "
             "zijn opzij gezet omdat er toen een ander bestand op de plaats van dit "
             "stamboombestand stond; het bestand waarop ze zijn gemaakt, staat er nu "
             "weer.");
}

}  // namespace

std::vector<std::string> AangebodenOpzijMappen(const std::string& path, const std::string& werkmap,
                                               const std::string& naam) {
  std::vector<std::string> mappen;
  for (const std::string& map : OpzijGezetteMappen(werkmap)) {
    if (opzijInDezeOpen.count(map) == 0 &&
        ToestandTegen(map, naam, path) == WerkmapToestand::Gewijzigd) {
      mappen.push_back(map);
    }
  }
  return mappen;
}

void BiedOpzijGezetteWerkmapAan(const std::string& path, const std::string& werkmap,
                                const std::string& naam) {
  // Those of the file as it lies there now are offered; the others are
  // named, as every open names them. What this open set aside it has said.
  const std::vector<std::string> mappen = AangebodenOpzijMappen(path, werkmap, naam);
  for (const std::string& map : OpzijGezetteMappen(werkmap)) {
    if (opzijInDezeOpen.count(map) > 0) continue;
    if (ToestandTegen(map, naam, path) != WerkmapToestand::Vreemd) continue;
    // Edits of a tree made anew under this name are no edits of this one,
    // but no file holds them: said as what they are.
    if (WijzigingenVanBoom(map, naam, path)) {
      MeldOpzijOpAndereInhoud(map, path);
    } else {
      MeldWerkmapVanAndereBoom(map, path);
    }
  }
  if (mappen.empty()) return;
  // Edits of a later build are offered by no step: the next one refuses
  // the open for them, with every folder as it is.
  if (std::any_of(mappen.begin(), mappen.end(), [&](const std::string& map) {
        return IndexJournaal::VanLatereVersie(map + "/" + naam + IndexJournaal::kExtensie)
            .has_value();
      })) {
    return;
  }
  // A running program works in the tree's own folder: the open refuses.
  // Edits of its own are taken up; the others stay where they were said
  // to be.
  if (platform::DirectoryExists(werkmap) &&
      (WerkmapSlot::IsVastElders(werkmap) || HoudtEigenWijzigingen(werkmap, naam))) {
    return;
  }
  // The folder a renamed or moved tree left is offered first, by its own
  // step; these stay until that is settled.
  if (!ZoekWerkmappenVanInhoud(path, RecenteBomen()).empty()) return;
  for (const std::string& map : mappen) {
    if (!ShowVraag(OpzijVerklaring(map) + kCrLf + kCrLf +
                   TranslateTekst("Wilt u deze wijzigingen overnemen? Bij Nee opent Helmrod de "
                                  "stamboom zoals hij is bewaard en blijft de map staan."))) {
      WriteLog("Opzij gezette map niet overgenomen op verzoek: " + LogTekst(map));
      continue;
    }
    std::string reden;
    {
      WerkmapSlot slot;
      if (!slot.Neem(map)) {
        reden = TranslateTekst("de map is in gebruik door een ander programma");
      } else {
        const platform::FileErrorWatch fouten;
        if (platform::DirectoryExists(werkmap)) RuimWerkmap(werkmap);
        if (!NeemWerkmapOver(map, {naam}, werkmap, naam)) {
          reden = platform::DirectoryExists(werkmap)
                      ? TranslateTekst("er staat al een map met die naam")
                      : (fouten.First() ? MapFoutReden(fouten.First()->code)
                                        : TranslateTekst("onbekende fout"));
        }
      }
    }
    if (!reden.empty()) {
      WriteLog("Opzij gezette map niet overgenomen: " + LogTekst(map));
      ShowInformatie(OpzijVerklaring(map) + kCrLf + kCrLf +
                     TranslateTekst("De wijzigingen kunnen niet worden overgenomen: ") + reden +
                     TranslateTekst(". Ze blijven bewaard in die map."));
      continue;
    }
    return;
  }
}
