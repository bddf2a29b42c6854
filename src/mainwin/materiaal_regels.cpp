#include "mainwin/materiaal_regels.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "model/materiaal_pad.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/restore_locatie.h"
#include "store/txt_file.h"

namespace materiaal {

namespace {

namespace fs = std::filesystem;

std::string KleineExtensie(const std::string& pad) {
  const std::string naam = fs::path(pad).filename().string();
  const size_t punt = naam.rfind('.');
  if (punt == std::string::npos) return {};
  return LowerCaseTekst(naam.substr(punt));
}

// The path with symbolic links and "." and ".." resolved as far as it exists.
std::string Opgelost(const std::string& pad) {
  std::error_code fout;
  const fs::path p = fs::weakly_canonical(fs::path(pad), fout);
  return fout ? fs::path(pad).lexically_normal().string() : p.string();
}

std::string MetScheiding(std::string map) {
  if (!map.empty() && map.back() != '/') map += '/';
  return map;
}

TxtFile* MateriaalPool(Stamboom& boom) { return boom.Pool(PoolSlot(kPoolMateriaal)); }

}  // namespace

int32_t SoortVanBestand(const std::string& pad) {
  const std::string ext = KleineExtensie(pad);
  if (ext == ".avi" || ext == ".mpe") return kFilm;
  if (ext == ".wav") return kGeluid;
  if (IsImageFile(pad)) return kFoto;
  return kTekst;
}

std::string OmschrijvingVan(const std::string& pad) {
  return platform::PathToProgramText(fs::path(pad).stem().string());
}

namespace {

// The part of pad below the folder map as the line keeps it, still as it is
// on disk; none when pad lies outside the folder.
std::optional<std::string> DeelBinnenMap(const std::string& map, const std::string& pad) {
  if (map.empty() || pad.empty()) return std::nullopt;
  const std::string basis = MetScheiding(Opgelost(map));
  const std::string echt = Opgelost(pad);
  if (!LigtInMap(basis, echt)) return std::nullopt;
  std::string rest = echt.substr(basis.size());
  std::replace(rest.begin(), rest.end(), '/', '\\');
  return rest;
}

}  // namespace

std::optional<std::string> NaamBinnenMap(const std::string& map, const std::string& pad) {
  std::optional<std::string> deel = DeelBinnenMap(map, pad);
  if (!deel) return std::nullopt;
  return platform::PathToProgramText(*deel);
}

std::string NaamNaKopie(const std::string& pad) {
  return "\\" + platform::PathToProgramText(fs::path(pad).filename().string());
}

std::string DoelInMap(const std::string& map, const std::string& pad) {
  return MetScheiding(map) + fs::path(pad).filename().string();
}

bool KopieerOver(const std::string& bron, const std::string& doel) {
  // A name of our own beside the target: the rename over it is atomic.
  std::string tijdelijk;
  for (int n = 0; n < 1000; ++n) {
    tijdelijk = doel + ".~kopie" + std::to_string(n);
    if (!platform::FileExists(tijdelijk)) break;
  }
  if (!CopyFileNoOverwrite(bron, tijdelijk)) return false;
  if (!platform::RenameReplace(tijdelijk, doel)) {
    platform::RemoveFile(tijdelijk);
    return false;
  }
  return true;
}

Weergave WeergaveVan(const std::string& map, const std::string& naam, const std::string& boomMap) {
  Weergave w;
  w.map = map;
  if (naam.empty()) return w;
  const MateriaalBestand b = ZoekMateriaal(map, boomMap, naam);
  w.pad = b.pad;
  if (b.bijBoom) {
    w.map = boomMap;
    w.binnen = true;
  } else {
    w.binnen = b.binnenMap && NaamBinnenMap(map, b.pad).has_value();
  }
  w.bestaat = w.binnen && platform::FileExists(b.pad);
  return w;
}

std::vector<size_t> MaakRuimteAchter(std::vector<ARCHIVE>& items, int32_t huidig) {
  std::vector<size_t> gewijzigd;
  for (size_t i = static_cast<size_t>(std::max(huidig + 1, 0)); i < items.size(); ++i) {
    items[i].position = static_cast<uint32_t>(i + 1);
    gewijzigd.push_back(i);
  }
  return gewijzigd;
}

uint32_t OrderVoorNieuw(const std::vector<ARCHIVE>& items, int32_t huidig) {
  return items.empty() ? 0 : static_cast<uint32_t>(huidig + 1);
}

std::vector<size_t> SluitGatNa(std::vector<ARCHIVE>& items, size_t verwijderd) {
  std::vector<size_t> gewijzigd;
  for (size_t i = verwijderd + 1; i < items.size(); ++i) {
    if (items[i].position > 0) --items[i].position;
    gewijzigd.push_back(i);
  }
  return gewijzigd;
}

std::optional<Herordend> Herorden(std::vector<ARCHIVE>& items, int32_t huidig, Herordening wat) {
  const auto n = static_cast<int32_t>(items.size());
  if (n == 0 || huidig < 0 || huidig >= n) return std::nullopt;
  const auto c = static_cast<size_t>(huidig);
  Herordend uit;
  // The guards look at the place in the list as well as the order value:
  // trees whose orders count from 1 must not step outside the list.
  switch (wat) {
    case Herordening::NaarVoren:
      if (c == 0 || items[c].position == 0) return std::nullopt;
      items[c - 1].position = items[c].position;
      --items[c].position;
      uit.gewijzigd = {c - 1, c};
      uit.nieuweIndex = huidig - 1;
      break;
    case Herordening::NaarAchteren:
      if (huidig == n - 1) return std::nullopt;
      items[c + 1].position = items[c].position;
      ++items[c].position;
      uit.gewijzigd = {c, c + 1};
      uit.nieuweIndex = huidig + 1;
      break;
    case Herordening::Vooraan: {
      if (c == 0 && items[c].position == 0) return std::nullopt;
      uint32_t volgende = 1;
      for (size_t i = 0; i < items.size(); ++i) {
        items[i].position = i == c ? 0 : volgende++;
        uit.gewijzigd.push_back(i);
      }
      uit.nieuweIndex = 0;
      break;
    }
    case Herordening::Achteraan: {
      if (huidig == n - 1) return std::nullopt;
      uint32_t a = items[c].position;
      for (size_t i = c + 1; i < items.size(); ++i) {
        items[i].position = a++;
        uit.gewijzigd.push_back(i);
      }
      // a + the items behind: n - 1 for orders from 0, and never a tie with
      // the last of them for orders from 1.
      items[c].position = a;
      uit.gewijzigd.push_back(c);
      uit.nieuweIndex = n - 1;
      break;
    }
  }
  return uit;
}

std::string BestandFilter() {
  static const char* const kFoto[] = {
      "bmp", "jpg", "jpeg", "gif", "tiff", "tif", "png", "wmf", "emf", "fax", "bw",  "rgb", "rgba",
      "sgi", "cel", "pic",  "tga", "vst",  "icb", "vda", "win", "pcx", "pcc", "scr", "pcd", "ppm",
      "pgm", "pbm", "cut",  "pal", "rla",  "rpf", "rle", "dib", "psd", "pdd", "psp",
  };
  std::string foto;
  for (const char* e : kFoto) foto += std::string(foto.empty() ? "" : " ") + "*." + e;
  return TranslateTekst("Afbeelding") + " (" + foto + ");;" + TranslateTekst("Film") +
         " (*.avi *.mpe);;" + TranslateTekst("Geluid") + " (*.wav);;" +
         TranslateTekst("Alle bestanden") + " (*)";
}

MateriaalCommandos::MateriaalCommandos(Stamboom& boom, PersonComplete& persoon)
    : boom_(boom), persoon_(persoon) {}

std::string MateriaalCommandos::Map() const {
  return StamboomHeader::Pad(boom_.Header().materialFolder);
}

void MateriaalCommandos::Herschrijf(const std::vector<ARCHIVE>& items,
                                    const std::vector<size_t>& welke) {
  // A move rewrites two lines or more: they last together, with one flush.
  const auto bewerking = boom_.Bewerking();
  for (size_t i : welke) {
    schrijf_weigering::Vereis([&] { return boom_.UpdateMateriaal(items[i]); });
  }
}

namespace {

// The person's list as it stood before a command: a refused command puts it
// back, and with it every line the command had rewritten already.
class MateriaalStand {
 public:
  MateriaalStand(Stamboom& boom, PersonComplete& persoon)
      : boom_(boom),
        persoon_(persoon),
        items_(persoon.materiaal),
        huidig_(persoon.huidigMateriaal) {}
  MateriaalStand(const MateriaalStand&) = delete;
  MateriaalStand& operator=(const MateriaalStand&) = delete;
  ~MateriaalStand() {
    if (klaar_) return;
    persoon_.materiaal = items_;
    persoon_.huidigMateriaal = huidig_;
    // The lines that are still there get their order back; one the disk
    // refuses again is logged, the refusal already said why.
    for (const ARCHIVE& a : items_) {
      try {
        if (!boom_.UpdateMateriaal(a))
          WriteLog("Materiaal niet teruggezet: " + std::to_string(a.recordNr));
      } catch (const std::exception& e) {
        WriteLog(e.what());
      }
    }
  }
  void Klaar() { klaar_ = true; }

 private:
  Stamboom& boom_;
  PersonComplete& persoon_;
  const std::vector<ARCHIVE> items_;
  const int32_t huidig_;
  bool klaar_ = false;
};

// A text this command added to the material list goes again when the
// command is refused.
class NieuweTekst {
 public:
  NieuweTekst(TxtFile& pool, const std::string& tekst)
      : pool_(pool), volgende_(pool.NextId()), id_(pool.AddText(tekst, true)) {}
  NieuweTekst(const NieuweTekst&) = delete;
  NieuweTekst& operator=(const NieuweTekst&) = delete;
  ~NieuweTekst() {
    if (klaar_ || id_ < volgende_) return;
    try {
      pool_.Store(id_, nullptr, true);
    } catch (const std::exception& e) {
      WriteLog(e.what());
    }
  }
  uint32_t Id() const { return id_; }
  void Klaar() { klaar_ = true; }

 private:
  TxtFile& pool_;
  const uint32_t volgende_;
  const uint32_t id_;
  bool klaar_ = false;
};

}  // namespace

bool MateriaalCommandos::Koppel(const KoppelKeuzes& keuzes) {
  const std::string map = Map();
  if (map.empty()) {
    ShowInformatie(
        "Het pad naar de map met materiaal is niet bekend. Voer deze bij de eigenschappen in "
        "(menu Stamboom - Eigenschappen).");
    return false;
  }
  const std::optional<std::string> gekozen =
      keuzes.kiesBestand ? keuzes.kiesBestand(map) : std::nullopt;
  if (!gekozen || gekozen->empty()) return false;
  const std::string& pad = *gekozen;
  if (KleineExtensie(pad) == ".gif" && IsAnimatedGif(pad)) {
    ShowFout("Helmrod ondersteunt geen animatie in een gif-bestand.");
    return false;
  }
  // The line keeps the file's name as program text: a letter that lacks
  // would link a name that no file bears.
  const std::optional<std::string> deel = DeelBinnenMap(map, pad);
  const std::string bewaard = deel ? *deel : fs::path(pad).filename().string();
  if (!platform::Utf8ToCp1252(bewaard).Complete()) {
    ShowFout(TranslateTekst("De naam van dit bestand bevat tekens die de stamboom niet kan "
                            "bewaren. Geef het bestand een andere naam: ") +
             platform::PathToMessageText(bewaard));
    return false;
  }
  std::optional<std::string> naam = NaamBinnenMap(map, pad);
  if (DebugModus) {
    WriteLog("Bestand koppelen");
    WriteLog("Padnaam bestand  : " + platform::PathToProgramText(pad));
    WriteLog("Padnaam materiaal: " + platform::PathToProgramText(map));
    WriteLog(std::string("Binnen de map    : ") + (naam ? "ja" : "nee"));
  }
  // What a refused link takes back of the files: the copy it made, and the
  // source a move had taken aside.
  std::string nieuweKopie;
  std::string opzij;
  const auto zetBestandenTerug = [&] {
    if (!nieuweKopie.empty()) DeleteFileLogged(nieuweKopie);
    if (!opzij.empty() && !platform::RenameReplace(opzij, pad)) {
      WriteLog("Bestand koppelen: [FOUT] " + platform::PathToProgramText(pad) + " staat als " +
               platform::PathToProgramText(opzij));
    }
  };
  if (!naam) {
    const int keuze = keuzes.buitenMap ? keuzes.buitenMap() : 2;
    if (keuze != 1 && keuze != 4) return false;
    const std::string doel = DoelInMap(map, pad);
    const bool bestond = platform::FileExists(doel);
    if (bestond && !ShowVraag("Bestand " + platform::PathToMessageText(doel) + " overschrijven?")) {
      return false;
    }
    std::string bron = pad;
    if (keuze == 4) {
      // A move takes the file aside in its own folder first: a folder that
      // will not let it go refuses the move before anything is copied, and
      // a refused link puts it back.
      const platform::FileErrorWatch fouten;
      const std::string apart = pad + ".~verplaatst";
      if (platform::FileExists(apart) || !platform::RenameReplace(pad, apart)) {
        WriteLog("Bestand koppelen: [FOUT] verplaatsen van " + platform::PathToProgramText(pad));
        ShowFout(MetBestandFout(
            TranslateTekst("Kan bestand niet verplaatsen: ") + platform::PathToMessageText(pad),
            fouten.First()));
        return false;
      }
      opzij = apart;
      bron = apart;
    }
    // A new tree (an imported one too) names its folder without making it.
    std::error_code geenMap;
    fs::create_directories(map, geenMap);
    const platform::FileErrorWatch fouten;
    if (!KopieerOver(bron, doel)) {
      WriteLog("Bestand koppelen: [FOUT] kopie naar " + platform::PathToProgramText(doel));
      zetBestandenTerug();
      ShowFout(MetBestandFout(
          TranslateTekst("Kan bestand niet kopi\xEBren: ") + platform::PathToMessageText(doel),
          fouten.First()));
      return false;
    }
    if (!bestond) nieuweKopie = doel;
    naam = NaamNaKopie(pad);
  }

  TxtFile* pool = MateriaalPool(boom_);
  if (pool == nullptr) {
    zetBestandenTerug();
    return false;
  }
  try {
    MateriaalStand stand(boom_, persoon_);
    NieuweTekst padTekst(*pool, *naam);
    NieuweTekst omschrijving(*pool, OmschrijvingVan(pad));
    ARCHIVE item;
    item.personId = persoon_.persoonId;
    item.path = padTekst.Id();
    item.description = omschrijving.Id();
    item.flags = ARCHIVE::kPubliek;
    item.kind = SoortVanBestand(pad);

    std::vector<ARCHIVE>& items = persoon_.materiaal;
    const int32_t huidig = items.empty() ? -1 : persoon_.huidigMateriaal;
    Herschrijf(items, MaakRuimteAchter(items, huidig));
    item.position = OrderVoorNieuw(items, huidig);

    const bool hadPubliekeFoto = boom_.CountMateriaalGemarkeerd(persoon_.persoonId) > 0;
    schrijf_weigering::Vereis([&] { return boom_.AddMateriaal(persoon_.persoonId, item); });
    stand.Klaar();
    padTekst.Klaar();
    omschrijving.Klaar();
    items.insert(items.begin() + (huidig + 1), item);
    persoon_.huidigMateriaal = huidig + 1;
    if (!hadPubliekeFoto && boom_.CountMateriaalGemarkeerd(persoon_.persoonId) > 0) {
      boom_.AddTovanEntries(persoon_.persoonId, 3, 0);
    }
  } catch (const Exception&) {
    zetBestandenTerug();
    throw;
  }
  if (!opzij.empty()) DeleteFileLogged(opzij);
  return true;
}

bool MateriaalCommandos::Ontkoppel() {
  std::vector<ARCHIVE>& items = persoon_.materiaal;
  const int32_t c = persoon_.huidigMateriaal;
  if (items.empty() || c < 0 || static_cast<size_t>(c) >= items.size()) return false;
  if (!ShowVraagOnthoudAntwoord(12, 1, "Bestand ontkoppelen?")) return false;
  const bool hadPubliekeFoto = boom_.CountMateriaalGemarkeerd(persoon_.persoonId) > 0;
  // The lines behind move up first: a refusal of either step then puts
  // them back, and the item stays linked.
  MateriaalStand stand(boom_, persoon_);
  const uint32_t recordNr = items[static_cast<size_t>(c)].recordNr;
  Herschrijf(items, SluitGatNa(items, static_cast<size_t>(c)));
  if (!boom_.DeleteMateriaal(persoon_.persoonId, recordNr)) return false;
  stand.Klaar();
  items.erase(items.begin() + c);
  if (hadPubliekeFoto && boom_.CountMateriaalGemarkeerd(persoon_.persoonId) == 0) {
    boom_.AddTovanEntries(persoon_.persoonId, 3, 0);
  }
  return true;
}

bool MateriaalCommandos::Herorden(Herordening wat) {
  std::vector<ARCHIVE>& items = persoon_.materiaal;
  MateriaalStand stand(boom_, persoon_);
  const auto uit = materiaal::Herorden(items, persoon_.huidigMateriaal, wat);
  if (!uit) {
    stand.Klaar();
    return false;
  }
  Herschrijf(items, uit->gewijzigd);
  stand.Klaar();
  std::stable_sort(items.begin(), items.end(),
                   [](const ARCHIVE& a, const ARCHIVE& b) { return a.position < b.position; });
  persoon_.huidigMateriaal = uit->nieuweIndex;
  return true;
}

}  // namespace materiaal
