#include "mainwin/opslaan_als.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/progress.h"
#include "model/bulk_toevoegen.h"
#include "model/gedeelde_werkmap.h"
#include "model/materiaal_pad.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "model/tijdelijke_boom.h"
#include "platform/cp1252.h"
#include "platform/large_memory.h"
#include "platform/large_memory_touch.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/side_files.h"
#include "store/txt_file.h"

namespace fs = std::filesystem;

namespace {

std::string Extensie(const std::string& pad) {
  const size_t slash = pad.find_last_of("/\\");
  const size_t punt = pad.rfind('.');
  if (punt == std::string::npos || (slash != std::string::npos && punt < slash)) return {};
  return pad.substr(punt);
}

std::string Mb(double bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", bytes / 1048576.0);
  return buf;
}

TxtFile* PoolVan(Stamboom& boom, int nummer) { return boom.Pool(PoolSlot(nummer)); }

// The copy's large arrays of the whole list: from whole (huge) pages, so that
// filling them costs few page faults.
template <class T>
using GrootRij = std::vector<T, platform::GrootAllocator<T>>;

// Maps the text ids of one tree's records to those of the other tree. A
// text met before is not looked up in either pool again: its id in the
// copy is remembered (names and places recur on many records). Texts with
// a linked text are not remembered, so that their link is set as often as
// before.
class TekstKopie {
 public:
  TekstKopie(Stamboom& bron, Stamboom& doel) : bron_(bron), doel_(doel) {}
  uint32_t operator()(int pool, uint32_t id) {
    if (id == 0) return 0;
    const size_t slot = PoolSlot(pool);
    if (slot >= kAantalPools) throw Exception("Tekstbestand ontbreekt");
    auto& gezien = gezien_[slot];
    if (const auto it = gezien.find(id); it != gezien.end()) return it->second;
    TxtFile* b = bron_.Pool(slot);
    TxtFile* d = doel_.Pool(slot);
    if (b == nullptr || d == nullptr) throw Exception("Tekstbestand ontbreekt");
    const uint32_t nieuw = KopieerTekst(id, *b, *d);
    const auto gekoppeld = b->GetLinkedText(id);
    if (!gekoppeld || gekoppeld->empty()) gezien.emplace(id, nieuw);
    return nieuw;
  }

 private:
  Stamboom& bron_;
  Stamboom& doel_;
  std::array<std::unordered_map<uint32_t, uint32_t>, kAantalPools> gezien_;
};

// Marks per person id of the copied list: a plain array over the range of
// its ids (handed out one after another), looked up for every fact, file
// and link of the tree; a map only for ids spread too far for an array.
class PersoonMerken {
 public:
  static constexpr uint8_t kInFilter = 1;       // in the list
  static constexpr uint8_t kGekopieerd = 2;     // copied (masked or not)
  static constexpr uint8_t kPubliceerbaar = 4;  // passes the check without mask

  explicit PersoonMerken(const PersonenFilter& lijst) {
    if (lijst.empty()) return;
    uint32_t laagste = UINT32_MAX;
    uint32_t hoogste = 0;
    for (const PERSOON* p : lijst) {
      laagste = std::min(laagste, p->id);
      hoogste = std::max(hoogste, p->id);
    }
    const uint64_t breedte = uint64_t{hoogste} - laagste + 1;
    if (breedte <= 16 * uint64_t{lijst.size()} + (1u << 20)) {
      laagste_ = laagste;
      rij_.assign(static_cast<size_t>(breedte), 0);
    } else {
      verspreid_.reserve(lijst.size());
    }
  }
  void Zet(uint32_t id, uint8_t merk) {
    if (rij_.empty()) {
      verspreid_[id] |= merk;
      return;
    }
    if (InRij(id)) rij_[id - laagste_] |= merk;
  }
  // Fetches the mark of id into the cache ahead of its use.
  void Voorhaal(uint32_t id) const {
    if (InRij(id)) __builtin_prefetch(&rij_[id - laagste_], 1);
  }
  bool Heeft(uint32_t id, uint8_t merk) const {
    if (!rij_.empty()) return InRij(id) && (rij_[id - laagste_] & merk) == merk;
    const auto it = verspreid_.find(id);
    return it != verspreid_.end() && (it->second & merk) == merk;
  }

 private:
  bool InRij(uint32_t id) const { return id >= laagste_ && id - laagste_ < rij_.size(); }
  uint32_t laagste_ = 0;
  std::vector<uint8_t> rij_;
  std::unordered_map<uint32_t, uint8_t> verspreid_;
};

// The links taken so far, by persons, relation and kind: one open table
// probed in place, as every link of the tree is looked up in it. Its
// places come zero (free) from the system, with no clearing of its own.
struct Sleutel {
  uint32_t a, b, relatie;
  int16_t soort;
  bool operator==(const Sleutel&) const = default;
};

class SleutelSet {
 public:
  SleutelSet() = default;
  SleutelSet(const SleutelSet&) = delete;
  SleutelSet& operator=(const SleutelSet&) = delete;
  ~SleutelSet() { platform::FreeLarge(vakken_, plaatsen_ * sizeof(Vak)); }

  bool Heeft(const Sleutel& s) const {
    if (aantal_ == 0) return false;
    for (size_t i = Plaats(s);; i = (i + 1) & masker_) {
      if (!vakken_[i].bezet) return false;
      if (vakken_[i].Is(s)) return true;
    }
  }
  // Fetches the place of s into the cache ahead of its lookup.
  void Voorhaal(const Sleutel& s) const {
    if (plaatsen_ > 0) __builtin_prefetch(&vakken_[Plaats(s)]);
  }
  // Room for n keys without growing.
  void Reserveer(size_t n) {
    size_t plaatsen = 1024;
    while (plaatsen < 2 * n) plaatsen *= 2;
    if (plaatsen > plaatsen_) Groei(plaatsen);
  }
  // False when s was there already.
  bool VoegToe(const Sleutel& s) {
    if (2 * (aantal_ + 1) > plaatsen_) Groei(plaatsen_ == 0 ? 1024 : 2 * plaatsen_);
    size_t i = Plaats(s);
    for (; vakken_[i].bezet; i = (i + 1) & masker_) {
      if (vakken_[i].Is(s)) return false;
    }
    vakken_[i] = {s.a, s.b, s.relatie, s.soort, 1};
    ++aantal_;
    return true;
  }

 private:
  // A key with its mark: a probe reads one place.
  struct Vak {
    uint32_t a, b, relatie;
    int16_t soort;
    uint8_t bezet;
    bool Is(const Sleutel& s) const {
      return a == s.a && b == s.b && relatie == s.relatie && soort == s.soort;
    }
  };
  static_assert(sizeof(Vak) == 16);
  size_t Plaats(const Sleutel& s) const {
    uint64_t h = (uint64_t{s.a} << 32 | s.b) * 0x9E3779B97F4A7C15ULL;
    h ^= (uint64_t{s.relatie} << 16 | static_cast<uint16_t>(s.soort)) * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<size_t>(h ^ (h >> 29)) & masker_;
  }
  void Groei(size_t n) {
    Vak* oud = vakken_;
    const size_t oudPlaatsen = plaatsen_;
    vakken_ = static_cast<Vak*>(platform::AllocateLarge(n * sizeof(Vak)));
    plaatsen_ = n;
    masker_ = n - 1;
    aantal_ = 0;
    for (size_t i = 0; i < oudPlaatsen; ++i) {
      if (oud[i].bezet) VoegToe({oud[i].a, oud[i].b, oud[i].relatie, oud[i].soort});
    }
    platform::FreeLarge(oud, oudPlaatsen * sizeof(Vak));
  }
  Vak* vakken_ = nullptr;
  size_t plaatsen_ = 0;
  size_t masker_ = 0;
  size_t aantal_ = 0;
};

}  // namespace

uint32_t KopieerTekst(uint32_t id, const TxtFile& bron, TxtFile& doel) {
  if (id == 0) return 0;
  const auto tekst = bron.GetText(id);
  if (!tekst || tekst->empty()) return 0;
  const std::string waarde(*tekst);
  const uint32_t nieuw = doel.Store(0, waarde.c_str(), true);
  const auto gekoppeld = bron.GetLinkedText(id);
  if (nieuw != 0 && gekoppeld && !gekoppeld->empty()) {
    const std::string link(*gekoppeld);
    const uint32_t doelLink = doel.Store(0, link.c_str(), true);
    // nieuw was just stored (not 0); a disk failure throws.
    if (doelLink != 0 && doelLink != nieuw) static_cast<void>(doel.SetLink(nieuw, doelLink, true));
  }
  return nieuw;
}

std::string OpslaanAlsDoel(const std::string& doel) {
  if (Extensie(doel) == ".hrdf") return doel;
  return doel + ".hrdf";
}

bool IsSqliteDoel(const std::string& doel) { return Extensie(doel) == ".sqlite3"; }

OpslaanRuimte BeoordeelOpslaanRuimte(int64_t grootte, int64_t vrij) {
  const float nodig =
      static_cast<float>(std::max<double>(2.0 * static_cast<double>(grootte), 5242880.0));
  const std::string mb = Mb(nodig);
  if (vrij >= 0 && vrij < grootte) {
    return {OpslaanRuimte::Fout,
            "Er is onvoldoende ruimte om de stamboom te bewaren. Maak ruimte op de schijf of "
            "bewaar de stamboom op een schijf met minimaal " +
                mb + " Mb beschikbare ruimte."};
  }
  if (vrij < 0 || vrij < 2 * grootte || vrij < 5242880) {
    return {OpslaanRuimte::Vraag,
            "Er is voldoende ruimte om de stamboom te bewaren, maar er is onvoldoende ruimte om de "
            "stamboom vanaf deze schijf te openen.\r\nOm het bestand te kunnen openen moet er "
            "namelijk minimaal " +
                mb + " Mb beschikbare ruimte zijn.\r\nHet bestand toch bewaren?"};
  }
  return {};
}

namespace {

// The copy itself; throws Exception at the first failure.
void Kopieer(Stamboom& bron, Stamboom& kopie, const std::string& materiaalMap, Voortgang* gauge) {
  const auto mislukt = [] { throw Exception(kKopieMislukt); };
  StamboomHeader& kop = kopie.Header();
  const StamboomHeader& bronKop = bron.Header();
  if (!StamboomHeader::SetPad(kop.materialFolder, materiaalMap)) {
    WriteLog("Gefilterde kopie: materiaalmap niet op te slaan: " +
             platform::PathToProgramText(materiaalMap));
    mislukt();
  }
  bool materiaal = false;
  std::string doelMap;
  if (!materiaalMap.empty()) {
    doelMap = materiaalMap;
    std::error_code ec;
    fs::create_directories(doelMap, ec);
    materiaal = fs::is_directory(doelMap, ec);
  }
  kop.pathVariable1 = bronKop.pathVariable1;
  kop.pathVariable2 = bronKop.pathVariable2;
  kop.pathVariable3 = bronKop.pathVariable3;
  kop.pathVariable4 = bronKop.pathVariable4;
  kop.kinshipDegree = bronKop.kinshipDegree;
  kop.kinshipGenerations = bronKop.kinshipGenerations;

  Personen& personen = bron.Personen();
  const PersonenFilter& lijst = personen.Zichtbaar();
  DataFile& feiten = bron.Records(Stamboom::kFeit);
  DataFile& archief = bron.Records(Stamboom::kMateriaal);
  const uint32_t aantalFeiten = feiten.Count();
  const uint32_t aantalMateriaal = archief.Count();
  int stap = 0;
  if (gauge) {
    gauge->SetMax(
        static_cast<int>(lijst.size() + aantalFeiten + aantalMateriaal + bron.koppelingen.size()));
    gauge->SetPos(0);
  }
  const auto verder = [&] {
    if (gauge) gauge->SetPos(++stap);
  };

  TekstKopie tekst(bron, kopie);
  BulkToevoegen bulk(kopie);
  PersoonMerken merk(lijst);
  std::vector<uint32_t> ids;
  ids.reserve(lijst.size());
  uint32_t hoogsteId = 0;
  for (const PERSOON* p : lijst) {
    merk.Zet(p->id, PersoonMerken::kInFilter);
    ids.push_back(p->id);
    hoogsteId = std::max(hoogsteId, p->id);
  }
  const auto teKopieren = [&](uint32_t id) {
    return merk.Heeft(id, PersoonMerken::kInFilter | PersoonMerken::kPubliceerbaar);
  };
  // Persons go in by runs, as they come; births and deaths after the loop,
  // in the same order, in one append each: the index of the copy takes them
  // in one pass.
  constexpr size_t kRun = 4096;
  // How far ahead the loops below fetch what they will read at random.
  constexpr size_t kVooruit = 8;
  std::vector<PERSOON> run;
  GrootRij<GEBOORTE> geboorten;
  GrootRij<OVERLIJDEN> overlijdens;
  run.reserve(kRun);
  geboorten.reserve(lijst.size());
  overlijdens.reserve(lijst.size());
  // The copy's tables take at most the list (the facts at most all of the
  // tree's) and are filled at once: their fresh pages are cleared on a
  // thread of its own while the source is read, in the order they fill.
  // The person index takes the list at once, whatever the order of its ids.
  const auto ruimte = [](auto& rij) {
    return std::as_writable_bytes(std::span(rij.data(), rij.capacity()));
  };
  const std::array<std::span<std::byte>, 4> persoonsLus = {
      kopie.Personen().Reserveer(lijst.size(), hoogsteId, false),
      kopie.Records(Stamboom::kPersoon).ReserveerGroot(lijst.size()), ruimte(geboorten),
      ruimte(overlijdens)};
  std::vector<std::span<std::byte>> vooraf;
  // What the person loop fills side by side is touched side by side.
  constexpr size_t kDelen = 16;
  for (size_t d = 0; d < kDelen; ++d) {
    for (const std::span<std::byte> rij : persoonsLus) {
      const size_t van = rij.size() * d / kDelen;
      vooraf.push_back(rij.subspan(van, rij.size() * (d + 1) / kDelen - van));
    }
  }
  vooraf.push_back(kopie.Records(Stamboom::kGeboorte).ReserveerGroot(lijst.size()));
  vooraf.push_back(kopie.Records(Stamboom::kOverlijden).ReserveerGroot(lijst.size()));
  const std::span<std::byte> feitRuimte =
      kopie.Records(Stamboom::kFeit).ReserveerGroot(aantalFeiten);
  const size_t deel = std::max<size_t>(personen.Aantal(), lijst.size());
  vooraf.push_back(feitRuimte.first(deel == 0 ? 0 : feitRuimte.size() / deel * lijst.size()));
  const platform::TouchAhead aanraken(std::move(vooraf));
  // The births and deaths of the list, read in one pass each (the deaths
  // on a thread beside), in list order; only those of the persons that
  // pass are kept.
  auto leesOverlijdens = std::async(std::launch::async | std::launch::deferred,
                                    [&] { return bron.LeesOverlijdens(ids); });
  const auto bronGeboorten = bron.LeesGeboorten(ids);
  const auto bronOverlijdens = leesOverlijdens.get();
  std::vector<uint32_t>().swap(ids);

  const auto tekstNietPubliek = [&]() -> uint32_t {
    TxtFile* pool = PoolVan(kopie, kPoolAchternaam);
    const std::string t = VeldTekst(Configuratie.Voorkeur.TekstNietPubliek);
    return pool != nullptr && !t.empty() ? pool->Store(0, t.c_str(), true) : 0u;
  };

  // With the filter off every person passes unmasked: no check per person.
  const bool filterAan = PrivacyInstellingen::UitConfiguratie().actief;
  uint32_t nietPubliekId = 0;
  bool nietPubliekGemaakt = false;
  for (size_t plaats = 0; plaats < lijst.size(); ++plaats) {
    // The persons of a sorted list lie anywhere in memory: those a few
    // places on, and then their marks, are fetched while this one is copied.
    if (plaats + 2 * kVooruit < lijst.size()) {
      const auto* verder = reinterpret_cast<const char*>(lijst[plaats + 2 * kVooruit]);
      for (size_t b = 0; b < sizeof(PERSOON); b += 64) __builtin_prefetch(verder + b);
    }
    if (plaats + kVooruit < lijst.size()) merk.Voorhaal(lijst[plaats + kVooruit]->id);
    const PERSOON* opgeslagen = lijst[plaats];
    // The stored record alone: what the open tree keeps in memory beside
    // it (kinship, the reason of the filter) means nothing in the copy.
    PERSOON_REC rec;
    rec.persoon = *opgeslagen;
    if (filterAan && !bron.CheckPrivacyfilter(rec, true)) {
      verder();
      continue;
    }
    PERSOON& p = rec.persoon;
    if (p.id == bronKop.referencePersonId && p.id != 0) {
      kop.referencePersonId = p.id;
      kop.lastPersonId = p.id;
    }
    p.code = tekst(kPoolCode, p.code);
    if (p.surname == PERSOON::kMaskedSurname) {
      if (!nietPubliekGemaakt) {
        nietPubliekId = tekstNietPubliek();
        nietPubliekGemaakt = true;
      }
      p.surname = nietPubliekId;
    } else {
      p.surname = tekst(kPoolAchternaam, p.surname);
    }
    p.prefix = tekst(kPoolVoorvoegsel, p.prefix);
    p.givenNames = tekst(kPoolVoornaam, p.givenNames);
    p.callName = tekst(kPoolVoornaam, p.callName);
    for (uint32_t* veld : {&p.birthPlace, &p.baptismPlace, &p.deathPlace, &p.burialPlace}) {
      *veld = tekst(kPoolPlaats, *veld);
    }
    for (uint32_t* veld : {&p.research1, &p.research2, &p.research3}) {
      *veld = tekst(kPoolUitzoeken, *veld);
    }
    for (uint32_t* veld : {&p.note, &p.birthNote, &p.deathNote, &p.publicationNote}) {
      *veld = tekst(kPoolNotitie, *veld);
    }
    run.push_back(p);
    if (run.size() == kRun) {
      if (!kopie.AddPersonen(run)) mislukt();
      run.clear();
    }
    merk.Zet(p.id, PersoonMerken::kGekopieerd);
    // A person that may not be published keeps no birth or death details.
    const bool publiek = !filterAan || bron.CheckPrivacyfilterById(p.id, false);
    if (publiek) merk.Zet(p.id, PersoonMerken::kPubliceerbaar);

    GEBOORTE g{};
    if (publiek && bronGeboorten[plaats]) {
      g = *bronGeboorten[plaats];
      for (uint32_t* veld : {&g.registrationSource, &g.birthSource, &g.baptismSource}) {
        *veld = tekst(kPoolBron, *veld);
      }
    }
    g.personId = p.id;
    geboorten.push_back(g);

    OVERLIJDEN o{};
    if (publiek && bronOverlijdens[plaats]) {
      o = *bronOverlijdens[plaats];
      o.cause = tekst(kPoolOorzaak, o.cause);
      for (uint32_t* veld : {&o.deathSource, &o.burialSource, &o.registrationSource}) {
        *veld = tekst(kPoolBron, *veld);
      }
    }
    o.personId = p.id;
    overlijdens.push_back(o);
    verder();
  }
  if (!kopie.AddPersonen(std::move(run)) || !kopie.AddGeboorten(geboorten) ||
      !kopie.AddOverlijdens(overlijdens)) {
    mislukt();
  }

  // The facts in blocks, not one read per record.
  feiten.ForEachLive([&](uint32_t, std::span<const uint8_t> bytes) {
    FEIT f = record_codec::Decode<FEIT>(bytes, feiten.alias());
    if (!teKopieren(f.personId)) return;
    f.source = tekst(kPoolBron, f.source);
    f.note = tekst(kPoolNotitie, f.note);
    static constexpr int kWaardePool[] = {kPoolStraat,         kPoolBeroep,    kPoolReligie,
                                          kPoolCategorie,      kPoolFunctie,   kPoolHeerlijkheid,
                                          kPoolOnderscheiding, kPoolOpleiding, kPoolPredikaat,
                                          kPoolTitel,          kPoolVermeld};
    if (f.type >= 0 && f.type < static_cast<int32_t>(std::size(kWaardePool))) {
      f.value = tekst(kWaardePool[f.type], f.value);
    } else {
      f.value = 0;
    }
    f.place = tekst(kPoolPlaats, f.place);
    f.country = tekst(kPoolLand, f.country);
    f.occupation = tekst(kPoolBeroep, f.occupation);
    f.religion = tekst(kPoolReligie, f.religion);
    if (!kopie.AddFeit(f.personId, f)) mislukt();
    verder();
  });

  const std::string bronMap = StamboomHeader::Pad(bronKop.materialFolder);
  std::vector<uint8_t> bytes(ARCHIVE::kSize);
  TxtFile* bronOp = PoolVan(bron, kPoolMateriaal);
  for (uint32_t n = 0; n < aantalMateriaal; ++n) {
    verder();
    if (!materiaal || bronOp == nullptr || !archief.Read(bytes, n)) continue;
    ARCHIVE a = record_codec::Decode<ARCHIVE>(bytes, archief.alias());
    if (!teKopieren(a.personId)) continue;
    const auto naam = bronOp->GetText(a.path);
    if (!naam || naam->empty()) continue;
    const MateriaalBestand van = MateriaalPad(bronMap, *naam);
    const MateriaalBestand naar = MateriaalPad(doelMap, *naam);
    if (!van.binnenMap || !naar.binnenMap || !LigtInMap(bronMap, van.pad) ||
        !LigtInMap(doelMap, naar.pad)) {
      WriteLog("Gefilterde kopie: materiaal buiten de map niet gekopieerd: " + std::string(*naam));
      continue;
    }
    std::error_code ec;
    if (!fs::is_regular_file(van.pad, ec)) continue;
    a.path = tekst(kPoolMateriaal, a.path);
    a.description = tekst(kPoolMateriaal, a.description);
    if (!kopie.AddMateriaal(a.personId, a)) mislukt();
    fs::create_directories(fs::path(naar.pad).parent_path(), ec);
    // An existing file is kept; a file that cannot be copied is passed over.
    CopyFileNoOverwrite(van.pad, naar.pad);
  }

  // The links between two copied persons, counted first: what holds them
  // takes its size once.
  const auto tussenGekopieerden = [&merk](const Koppeling& k) {
    return merk.Heeft(k.personA, PersoonMerken::kGekopieerd) &&
           merk.Heeft(k.personB, PersoonMerken::kGekopieerd);
  };
  size_t tussen = 0;
  for (const Koppeling& k : bron.koppelingen) tussen += tussenGekopieerden(k);
  GrootRij<Koppeling> koppelingen;
  koppelingen.reserve(tussen);
  std::unordered_set<uint32_t> relaties;
  std::vector<Koppeling> relatieLinks;
  SleutelSet toegevoegd;
  toegevoegd.Reserveer(tussen);
  const auto sleutel = [](const Koppeling& k) {
    return Sleutel{k.personA, k.personB, k.relationId, k.kind};
  };
  for (size_t i = 0; i < bron.koppelingen.size(); ++i) {
    verder();
    // The keys land anywhere in the set: those of a link a few on are
    // fetched while this one is looked up.
    if (i + kVooruit < bron.koppelingen.size()) {
      const Koppeling& v = bron.koppelingen[i + kVooruit];
      if (tussenGekopieerden(v)) {
        toegevoegd.Voorhaal(sleutel(v));
        toegevoegd.Voorhaal(sleutel(v.Spiegel()));
      }
    }
    const Koppeling& k = bron.koppelingen[i];
    if (!tussenGekopieerden(k)) continue;
    if (toegevoegd.Heeft(sleutel(k.Spiegel()))) continue;
    if (!toegevoegd.VoegToe(sleutel(k))) continue;
    koppelingen.push_back(k);
    if ((k.kind == 0 || k.kind == kPartner) && relaties.insert(k.relationId).second) {
      relatieLinks.push_back(k);
    }
  }
  // The links with their mirrors, cleared beside the relations' work.
  GrootRij<Koppeling> spiegels;
  spiegels.reserve(koppelingen.size());
  std::vector<Koppeling> alle;
  alle.reserve(2 * koppelingen.size());
  std::optional<platform::TouchAhead> linksVooraf;
  linksVooraf.emplace(std::vector{ruimte(spiegels), ruimte(alle)});
  // The relation of each partner link met first, read in one pass and
  // stored in one append, in the order of the links.
  std::vector<HUWELIJK> huwelijken = bron.LeesHuwelijken(relatieLinks);
  std::vector<Koppeling>().swap(relatieLinks);
  std::vector<uint32_t> relatieIds;
  relatieIds.reserve(huwelijken.size());
  for (HUWELIJK& h : huwelijken) {
    for (uint32_t* veld : {&h.bannsPlace, &h.civilPlace, &h.churchPlace, &h.divorcePlace}) {
      *veld = tekst(kPoolPlaats, *veld);
    }
    for (uint32_t* veld : {&h.bannsSource, &h.civilSource, &h.churchSource, &h.divorceSource}) {
      *veld = tekst(kPoolBron, *veld);
    }
    h.divorceReason = tekst(kPoolRedenScheiding, h.divorceReason);
    h.note = tekst(kPoolNotitie, h.note);
    relatieIds.push_back(h.relationId);
  }
  std::sort(relatieIds.begin(), relatieIds.end());
  if (std::adjacent_find(relatieIds.begin(), relatieIds.end()) == relatieIds.end()) {
    if (!kopie.AddHuwelijken(huwelijken)) mislukt();
  } else {
    // A damaged source can give one relation id twice (a record that does
    // not carry its entry's id): the single saves decide, as they always did.
    for (const HUWELIJK& h : huwelijken) {
      if (!kopie.SaveHuwelijk(h)) mislukt();
    }
  }
  // The links taken keep the order of the source list; their mirrors are
  // sorted apart and merged in, so that the copy's list needs no sort.
  for (const Koppeling& k : koppelingen) spiegels.push_back(k.Spiegel());
  const auto kleiner = [](const Koppeling& a, const Koppeling& b) {
    return CompareKoppeling(a, b) < 0;
  };
  std::sort(spiegels.begin(), spiegels.end(), kleiner);
  std::merge(koppelingen.begin(), koppelingen.end(), spiegels.begin(), spiegels.end(),
             std::back_inserter(alle), kleiner);
  linksVooraf.reset();
  GrootRij<Koppeling>().swap(koppelingen);
  GrootRij<Koppeling>().swap(spiegels);
  if (!kopie.AddKoppelingenMetSpiegels(std::move(alle))) mislukt();
  // The copy is closed once packed: its persons need no order, only their
  // count in the container.
  bulk.SorteerLater();
  if (!bulk.Finish()) mislukt();
  kopie.Personen().ToonAlle();
}

}  // namespace

KopieUitkomst MaakGefilterdeKopie(Stamboom& bron, const std::string& doel,
                                  const std::string& materiaalMap, Voortgang* gauge) {
  KopieUitkomst uitkomst;
  // A tree that a running program holds keeps its file.
  if (std::string weigering; !DoelVrijVoorKopie(doel, bron.ContainerPad(), weigering)) {
    WriteLog("Gefilterde kopie: " + weigering);
    uitkomst.fout = weigering;
    return uitkomst;
  }
  // Built beside the target under a name of its own and put in its place
  // only when complete: a copy cut off leaves no tree at the target.
  Bouwplaats plaats(doel, "kopie");
  std::string fout;
  bool gelukt = plaats.Maak(fout);
  try {
    const fs::path c(plaats.Container());
    const std::string werkmap = gelukt ? Stamboom::WerkmapVanPad(c.string()) : "";
    // The copy's tables go to work folders (the one Create builds in, then
    // the tree's own) that are removed; only the container needs to reach
    // the disk, and its writes flush as always.
    const store::UnflushedFolder werk(werkmap.empty() ? "" : werkmap + "/");
    const store::UnflushedFolder bouw(werkmap.empty() ? "" : werkmap + ".nieuw");
    if (gelukt) {
      auto kopie = std::make_unique<Stamboom>(nullptr, false);
      gelukt = kopie->Create(plaats.Container(), std::nullopt) && kopie->Open(plaats.Container());
      if (gelukt) {
        Kopieer(bron, *kopie, materiaalMap, gauge);
        // Packed from memory: the tables never go through the work folder.
        gelukt = kopie->BewaarUitGeheugenEnSluit();
      }
    }
  } catch (const std::exception& e) {
    WriteLog(std::string("Gefilterde kopie: ") + e.what());
    gelukt = false;
  }
  if (gelukt) gelukt = plaats.Plaats(fout);
  if (!fout.empty()) WriteLog("Gefilterde kopie: " + fout);
  // Whatever way it ended, nothing half-made stays: the build's folder goes
  // with it.
  uitkomst.gelukt = gelukt;
  if (!gelukt) uitkomst.fout = kKopieMislukt;
  return uitkomst;
}
