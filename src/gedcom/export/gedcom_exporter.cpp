#include "gedcom/export/gedcom_exporter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "app/file_utils.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "gedcom/format/tekst_vul.h"
#include "model/materiaal_pad.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/stamboom_relaties_opslag.h"
#include "model/vooruitlezen.h"
#include "platform/cp1252.h"
#include "platform/large_memory.h"
#include "platform/thread.h"
#include "records/archive.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/index_array.h"

namespace fs = std::filesystem;

namespace gedcom {
namespace {

// The tree's texts keep or lose their protected parts by the export option
// while the export runs, and the program shows them as before afterwards.
class BeveiligdeTekstScope {
 public:
  explicit BeveiligdeTekstScope(bool tonen) : vorige_(Configuratie.Voorkeur.BeveiligdeTekstTonen) {
    Configuratie.Voorkeur.BeveiligdeTekstTonen = tonen ? 1 : 0;
  }
  ~BeveiligdeTekstScope() { Configuratie.Voorkeur.BeveiligdeTekstTonen = vorige_; }
  BeveiligdeTekstScope(const BeveiligdeTekstScope&) = delete;
  BeveiligdeTekstScope& operator=(const BeveiligdeTekstScope&) = delete;

 private:
  uint8_t vorige_;
};

constexpr size_t kBufferBytes = 1 << 20;
constexpr uint64_t kWegschrijfBytes = 8 << 20;

std::string MeldPad(const std::string& pad) { return platform::PathToMessageText(pad); }

// The canonical form of a path whose last parts need not exist.
bool Canoniek(const std::string& pad, fs::path& uit) {
  std::error_code ec;
  uit = fs::weakly_canonical(fs::path(pad), ec);
  return !ec;
}

bool Binnen(const fs::path& map, const fs::path& pad) {
  const std::string m = map.string(), p = pad.string();
  return p.size() > m.size() && p.compare(0, m.size(), m) == 0 && p[m.size()] == '/';
}

// Every "[*" first, then every "*]": dropping a "*]" never makes a "[*".
// Every "[*" first, then every "*]", each until none is left, also those
// that a removal brings together ("[[**]]" keeps "]]"); dropping a "*]"
// never makes a "[*".
std::string ZonderPaar(const std::string& tekst, char a, char b) {
  std::string uit;
  uit.reserve(tekst.size());
  for (const char c : tekst) {
    if (c == b && !uit.empty() && uit.back() == a) {
      uit.pop_back();
    } else {
      uit += c;
    }
  }
  return uit;
}

std::string ZonderMarkeringen(const std::string& t) {
  return ZonderPaar(ZonderPaar(t, '[', '*'), '*', ']');
}

std::string TempNaamBij(const std::string& doel) {
  static std::atomic<unsigned> teller{0};
  const fs::path p(doel);
  return (p.parent_path() / (".gedcom-export-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++teller) + ".tmp"))
      .string();
}

}  // namespace

std::string ExportResultaat::Kop() const {
  switch (afloop) {
    case Afloop::Gereed:
      return TranslateTekst("GEDCOM export gereed");
    case Afloop::Gestopt:
      return TranslateTekst("GEDCOM export gestopt");
    default:
      return TranslateTekst("GEDCOM export mislukt");
  }
}

std::vector<std::string> ExportResultaat::Regels() const {
  std::vector<std::string> r;
  if (afloop != Afloop::Gereed) {
    if (!reden.empty()) r.push_back(reden);
    r.push_back(TranslateTekst("Een eerder bestand met deze naam is ongewijzigd."));
    return r;
  }
  r.push_back(
      Vul(TranslateTekst("Geschreven: %s personen, %s gezinnen, %s bronnen en %s notities."),
          {std::to_string(personen), std::to_string(families), std::to_string(bronnen),
           std::to_string(notities)}));
  if (tekens.empty()) {
    r.push_back(
        Vul(TranslateTekst("Alle tekens passen in de tekenset %s."), {UitvoerSetChar(set)}));
  } else {
    r.push_back(Vul(TranslateTekst("%s tekens passen niet in de tekenset %s:"),
                    {std::to_string(tekens.size()), UitvoerSetChar(set)}));
    for (const UitvoerMelding& m : tekens) r.push_back(m.Tekst(set));
  }
  return r;
}

GedcomExporter::GedcomExporter(Stamboom& boom, ExportOpties opties)
    : boom_(boom), opties_(std::move(opties)), schrijver_(opties_.set, buffer_) {
  schrijver_.uitbreidingen = opties_.uitbreidingen;
}

GedcomExporter::GedcomExporter(GedcomExporter& hoofd)
    : boom_(hoofd.boom_), opties_(hoofd.opties_), schrijver_(opties_.set, buffer_), hoofd_(&hoofd) {
  schrijver_.uitbreidingen = opties_.uitbreidingen;
}

std::string GedcomExporter::BestandsNaam(const std::string& getypt) {
  const size_t punt = getypt.find_last_of("./");
  if (punt != std::string::npos && getypt[punt] == '.') {
    std::string ext = getypt.substr(punt);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".GED") return getypt;
  }
  return getypt + ".ged";
}

std::string GedcomExporter::MateriaalMap(const std::string& getypt) {
  const fs::path p(getypt);
  return (p.parent_path() / (p.filename().string() + " (" +
                             platform::ProgramTextToPath(TranslateTekst("Materiaal")) + ")"))
      .string();
}

void GedcomExporter::LeegAlsVol() {
  if (buffer_.size() >= kBufferBytes) Leeg();
}

void GedcomExporter::Leeg() {
  if (buffer_.empty() || schrijfFout_) {
    buffer_.clear();
    return;
  }
  if (!bestand_.WriteAt(geschreven_, buffer_.data(), buffer_.size())) schrijfFout_ = true;
  // The disk takes what is written while the export goes on, so that the
  // flush at the end waits for little.
  const uint64_t vanaf = geschreven_ / kWegschrijfBytes * kWegschrijfBytes;
  geschreven_ += buffer_.size();
  const uint64_t tot = geschreven_ / kWegschrijfBytes * kWegschrijfBytes;
  if (tot > vanaf) bestand_.StartWriteback(vanaf, tot - vanaf);
  buffer_.clear();
}

void GedcomExporter::Weggelaten(const std::string& regel) {
  WriteLog(regel);
  if (resultaat_ != nullptr) resultaat_->log.push_back(regel);
}

ExportResultaat GedcomExporter::Export(
    const std::string& getypt, const std::vector<uint32_t>& personen, Voortgang& voortgang,
    const std::function<bool(const std::string& vraag)>& vervangen) {
  ExportResultaat r;
  resultaat_ = &r;
  r.set = opties_.set;
  BeveiligdeTekstScope beveiligd(opties_.beveiligdeTekst);
  WriteLog("");
  WriteLog("START GEDCOM EXPORT");
  const auto einde = [&]() -> ExportResultaat {
    WriteLog(r.Kop() + (r.reden.empty() ? "" : ": " + r.reden));
    WriteLog("EINDE GEDCOM EXPORT");
    WriteLog("");
    bronnen_.clear();
    notities_.clear();
    gezinnen_.clear();
    merken_ = {};
    verreMerken_ = {};
    deelSchrijvers_.clear();
    resultaat_ = nullptr;
    return r;
  };

  r.pad = BestandsNaam(getypt);
  mediaMap_ = MateriaalMap(getypt);
  const std::string naam = fs::path(r.pad).filename().string();
  if (getypt.empty() || naam.empty()) {
    r.reden = TranslateTekst("Er is geen bestandsnaam opgegeven.");
    return einde();
  }
  if (naam.size() > kMaxNaamBytes) {
    r.reden = Vul(TranslateTekst("De bestandsnaam is langer dan %s tekens."),
                  {std::to_string(kMaxNaamBytes)});
    return einde();
  }
  if (platform::DirectoryExists(r.pad)) {
    r.reden = Vul(TranslateTekst("%s is een map."), {MeldPad(r.pad)});
    return einde();
  }
  if (platform::FileExists(r.pad) && vervangen &&
      !vervangen(MeldPad(r.pad) + TranslateTekst(" bestaat al.") + "\r\n" +
                 TranslateTekst("Wilt u het vervangen?"))) {
    r.reden = Vul(TranslateTekst("%s bestaat al en is niet vervangen."), {MeldPad(r.pad)});
    return einde();
  }
  const std::string temp = TempNaamBij(r.pad);
  if (!bestand_.Open(temp, platform::FileMode::Create)) {
    r.reden = Vul(TranslateTekst("Het bestand %s kan niet worden aangemaakt."), {MeldPad(r.pad)});
    return einde();
  }
  const auto opruimen = [&] {
    bestand_.Close();
    platform::RemoveFile(temp);
  };

  materiaalMap_ = StamboomHeader::Pad(boom_.Header().materialFolder);
  merken_.clear();
  verreMerken_.clear();
  uint32_t hoogste = 0;
  for (const uint32_t id : personen) hoogste = std::max(hoogste, id);
  if (hoogste < std::max<size_t>(16 * personen.size(), size_t{1} << 20))
    merken_.assign(size_t{hoogste} + 1, 0);
  size_t inLijst = 0;
  for (const uint32_t id : personen) {
    uint8_t& m = id < merken_.size() ? merken_[id] : verreMerken_[id];
    if ((m & kInLijst) == 0) ++inLijst;
    m |= kInLijst;
  }
  buffer_.clear();
  geschreven_ = 0;
  schrijfFout_ = false;
  ontbrekend_.clear();
  zonderLink_.clear();
  // A relation without partners belongs to no person: it goes with the
  // whole tree only, not with a part of it.
  const bool heleBoom = inLijst >= boom_.Personen().Aantal();
  const bool groot = 16 * uint64_t{personen.size()} >= boom_.Personen().Aantal();
  const IndexArray<HuwelijkIndexEntry>& relaties = boom_.huwelijkIndex;
  gezinnen_.Begin(relaties.empty() ? 0 : relaties.back().relationId, relaties.size(),
                  relaties.size() * std::min<size_t>(inLijst, boom_.Personen().Aantal()) /
                      std::max<size_t>(boom_.Personen().Aantal(), 1),
                  groot);
  for (const HuwelijkIndexEntry& e : relaties) {
    if (e.partner1 == 0 && e.partner2 == 0) {
      if (heleBoom) gezinnen_[e.relationId];
    } else if (e.partner1 == 0 || e.partner2 == 0 || e.partner1 == e.partner2) {
      const uint32_t partner = e.partner1 != 0 ? e.partner1 : e.partner2;
      zonderLink_.emplace(partner, std::make_pair(e.relationId, e.partner1 == e.partner2));
      if (partner < merken_.size()) merken_[partner] |= kZonderLink;
    }
  }

  const auto poolAantal = [&](int pool) {
    const TxtFile* p = boom_.Pool(PoolSlot(pool));
    return p != nullptr ? static_cast<size_t>(p->count()) : size_t{0};
  };
  voortgang.SetMax(static_cast<int>(personen.size() + poolAantal(kPoolNotitie) +
                                    poolAantal(kPoolBron) + boom_.koppelingen.size()));
  voortgang.SetPos(0);
  // Births, deaths, relations, facts and material are read per person, out
  // of slot order: from one read of each table when the list is no small
  // part of the tree, not with a system call per record.
  std::vector<std::unique_ptr<DataFile::Leesbeeld>> leesbeelden;
  for (const size_t tabel : {Stamboom::kGeboorte, Stamboom::kOverlijden, Stamboom::kHuwelijk,
                             Stamboom::kFeit, Stamboom::kMateriaal}) {
    DataFile& file = boom_.Records(tabel);
    if (16 * uint64_t{personen.size()} >= file.Count())
      leesbeelden.push_back(std::make_unique<DataFile::Leesbeeld>(file));
  }
  std::optional<OpzoekTabellen> tabellen;
  if (groot) tabellen.emplace(boom_);
  // Parts are written on threads only while the filter passes everyone as
  // stored: it then answers without reading, and the threads, whose own
  // switch starts set, answer the same. Copies of material stay on this
  // thread.
  std::optional<platform::DelenVooraf> delen;
  if (deelGrootte > 0 && personen.size() > deelGrootte && GeenPrivacycontrole != 0 &&
      !opties_.fotoKopie) {
    // Every verdict is asked before the threads read the marks.
    for (size_t id = 0; id < merken_.size(); ++id) {
      if ((merken_[id] & kInLijst) != 0) Vraag(static_cast<uint32_t>(id), merken_[id]);
    }
    for (auto& [id, m] : verreMerken_) Vraag(id, m);
    deelSchrijvers_.clear();
    for (size_t k = 0; k < platform::DelenVooraf::kRing; ++k)
      deelSchrijvers_.push_back(std::unique_ptr<GedcomExporter>(new GedcomExporter(*this)));
    delen.emplace(
        personen.size(), deelGrootte, platform::DelenVooraf::Helpers(), [&](size_t d, size_t plek) {
          const size_t van = d * deelGrootte;
          deelSchrijvers_[plek]->WriteDeel(
              std::span(personen).subspan(van, std::min(deelGrootte, personen.size() - van)));
        });
  }
  GedcomExporter* deel = nullptr;  // the writer of the loop's part
  DeelPlek deelPlek;
  schrijver_.WriteBom();
  WriteHead();
  WriteSubm();
  int pos = 0;
  // The persons ahead are read ahead step by step, the next one's step
  // last; with the last two its families, then the marks of its relatives
  // and the children its families hold.
  const auto vooruit = [&](size_t i, int stap) {
    if (i >= personen.size()) return;
    Vooruitlezen(boom_, personen[i], stap, !delen);
    if (stap + 2 < kVooruitStappen) return;
    const bool laatste = stap + 1 == kVooruitStappen;
    for (const Koppeling& k : relaties::KoppelingenVan(boom_.koppelingen, personen[i])) {
      if (k.kind == kPartner || k.kind == kKind) gezinnen_.Vooruit(k.relationId, laatste);
      if (laatste && k.personB < merken_.size()) __builtin_prefetch(&merken_[k.personB]);
    }
  };
  for (int i = 0; i < kVooruitStappen; ++i) {
    for (int stap = 0; stap + i < kVooruitStappen; ++stap) vooruit(static_cast<size_t>(i), stap);
  }
  for (const uint32_t id : personen) {
    const auto i = static_cast<size_t>(pos);
    for (int stap = 0; stap < kVooruitStappen; ++stap)
      vooruit(i + static_cast<size_t>(kVooruitStappen - stap), stap);
    if (voortgang.Gestopt()) {
      delen.reset();
      opruimen();
      r.afloop = ExportResultaat::Afloop::Gestopt;
      r.reden = TranslateTekst("De export is gestopt voordat het bestand klaar was.");
      return einde();
    }
    if (!delen) {
      WriteIndi(id);
    } else {
      if (i % deelGrootte == 0) {
        deel = deelSchrijvers_[delen->Bij(i / deelGrootte)].get();
        deelPlek = {};
      }
      if (deel->deelMislukt_) {
        WriteIndi(id);
      } else {
        NeemOver(*deel, i % deelGrootte, deelPlek);
      }
    }
    LeegAlsVol();
    voortgang.SetPos(++pos);
    if (schrijfFout_) break;
  }
  if (delen) {
    delen.reset();
    // The sources and notes the parts named, each written once.
    for (const std::unique_ptr<GedcomExporter>& w : deelSchrijvers_) {
      bronnen_.merge(w->bronnen_);
      notities_.merge(w->notities_);
    }
    deelSchrijvers_.clear();
  }
  voortgang.SetMax(
      static_cast<int>(personen.size() + bronnen_.size() + notities_.size() + gezinnen_.size()));
  WriteFams();
  leesbeelden.clear();
  WriteSour();
  WriteNote();
  WriteTrlr();
  Leeg();
  if (!schrijfFout_ && !bestand_.Flush()) schrijfFout_ = true;
  if (schrijfFout_) {
    opruimen();
    r.reden = Vul(TranslateTekst("Het schrijven naar %s is mislukt."), {MeldPad(r.pad)});
    return einde();
  }
  bestand_.Close();
  if (!platform::RenameReplace(temp, r.pad)) {
    platform::RemoveFile(temp);
    r.reden = Vul(TranslateTekst("Het bestand %s kan niet worden vervangen."), {MeldPad(r.pad)});
    return einde();
  }
  voortgang.SetPos(static_cast<int>(personen.size() + r.bronnen + r.notities + r.families));
  r.tekens = schrijver_.Meldingen();
  r.afloop = ExportResultaat::Afloop::Gereed;
  return einde();
}

// ---- families by relation id ----

void ExportGezinnen::Begin(uint32_t hoogste, size_t relaties, size_t verwacht, bool tabel) {
  clear();
  if (tabel && TabelPerSleutel(hoogste, relaties)) {
    platform::Vergroot(tabel_, size_t{hoogste} + 1);
  } else {
    // Not rehashed again and again as the families come in.
    map_.reserve(verwacht);
  }
}

ExportGezin& ExportGezinnen::operator[](uint32_t nummer) {
  if (nummer != 0 && nummer < tabel_.size()) {
    ExportGezin& g = tabel_[nummer];
    if (g.nummer == 0) ++inTabel_;
    g.nummer = nummer;
    return g;
  }
  ExportGezin& g = map_[nummer];
  g.nummer = nummer;
  return g;
}

void ExportGezinnen::Vooruit(uint32_t nummer, bool kinderen) const {
  if (nummer == 0 || nummer >= tabel_.size()) return;
  if (!kinderen) {
    __builtin_prefetch(&tabel_[nummer]);
  } else if (!tabel_[nummer].kinderen.empty()) {
    __builtin_prefetch(tabel_[nummer].kinderen.data());
  }
}

const ExportGezin* ExportGezinnen::Zoek(uint32_t nummer) const {
  if (nummer != 0 && nummer < tabel_.size())
    return tabel_[nummer].nummer != 0 ? &tabel_[nummer] : nullptr;
  const auto it = map_.find(nummer);
  return it != map_.end() ? &it->second : nullptr;
}

void ExportGezinnen::clear() {
  tabel_ = {};
  map_ = {};
  inTabel_ = 0;
}

// ---- lines and texts ----

void GedcomExporter::Regel(int level, std::string_view tekst, bool escape) {
  Regel(level, tekst, {}, escape);
}

void GedcomExporter::Regel(int level, std::string_view tag, std::string_view waarde, bool escape) {
  schrijver_.WriteDelen(level, tag, waarde, {}, escape);
}

std::string GedcomExporter::Tekst(int pool, uint32_t id) {
  if (id == 0) return "";
  const TxtFile* p = boom_.Pool(PoolSlot(pool));
  const auto t = p != nullptr ? p->GetText(id) : std::nullopt;
  if (!t) {
    Ontbreekt(pool, id);
    return "";
  }
  // Shown protected parts keep their text but lose their markers.
  std::string uit = boom_.ExpandMacros(*t, false);
  if (!opties_.beveiligdeTekst) return uit;
  return ZonderMarkeringen(uit);
}

void GedcomExporter::Ontbreekt(int pool, uint32_t id) {
  // A writer of parts keeps each once too: the loop takes its parts in the
  // order of the file, so one it met before has reached the loop first.
  if (!ontbrekend_.insert({pool, id}).second) return;
  if (hoofd_ != nullptr) {
    bijvangst_.push_back({Bijvangst::Soort::TekstOntbreekt, pool, id});
    return;
  }
  const size_t slot = PoolSlot(pool);
  Weggelaten(Vul(TranslateTekst("GEDCOM export: tekst %s ontbreekt in %s en is weggelaten"),
                 {std::to_string(id), slot < kAantalPools ? kPools[slot].alias : "?"}));
}

bool GedcomExporter::TekstLeeg(int pool, uint32_t id) {
  if (id == 0) return true;
  const TxtFile* p = boom_.Pool(PoolSlot(pool));
  const auto t = p != nullptr ? p->GetText(id) : std::nullopt;
  // Without a hidden part or a macro the text is written as it is stored.
  if (t &&
      std::none_of(t->begin(), t->end(), [](char c) { return c == '[' || c == '*' || c == '$'; }))
    return t->empty();
  return Tekst(pool, id).empty();
}

void GedcomExporter::SortAs(int level, const char* tag, int pool, uint32_t id) {
  if (!opties_.uitbreidingen || id == 0) return;
  // The sort form is the text this one links to; IsLinked would ask the
  // reverse (whether this text is some other text's sort form).
  const TxtFile* p = boom_.Pool(PoolSlot(pool));
  if (p == nullptr) return;
  const auto t = p->GetLinkedText(id);
  if (!t) return;
  const std::string s(*t);
  schrijver_.WriteSortAs(level, tag, &s);
}

void GedcomExporter::Plaats(uint32_t plaatsId) {
  const std::string t = Tekst(kPoolPlaats, plaatsId);
  if (t.empty()) return;
  Regel(2, "PLAC ", t, true);
  SortAs(3, "_PLAC", kPoolPlaats, plaatsId);
}

void GedcomExporter::BronVerwijzing(int level, uint32_t bronId) {
  if (!opties_.bron || TekstLeeg(kPoolBron, bronId)) return;
  bronnen_[bronId] = bronId;
  NummerRegel(level, "SOUR @S", bronId, "@");
}

bool GedcomExporter::NotitieVerwijzing(int level, uint32_t notitieId) {
  if (notitieId == 0) return false;
  // A note met before has its text already: only texts with one go in.
  if (notities_.find(notitieId) == notities_.end()) {
    std::string t = Tekst(kPoolNotitie, notitieId);
    if (t.empty()) return false;
    notities_[notitieId] = std::move(t);
  }
  NummerRegel(level, "NOTE @N", notitieId, "@");
  return true;
}

bool GedcomExporter::InBestand(uint32_t persoonId, bool streng) {
  // A writer of parts reads the export's marks: every verdict is in them
  // before it starts, so it changes none.
  GedcomExporter& e = hoofd_ != nullptr ? *hoofd_ : *this;
  uint8_t* m = nullptr;
  if (persoonId < e.merken_.size()) {
    m = &e.merken_[persoonId];
  } else {
    const auto it = e.verreMerken_.find(persoonId);
    if (it != e.verreMerken_.end()) m = &it->second;
  }
  if (m == nullptr || (*m & kInLijst) == 0) return false;
  // The filter's verdicts are asked once per person: they read the person's
  // relations, facts and witnessed events. A masked person is in the file
  // (with its relatives), but not one that a witness link may name.
  if ((*m & kGevraagd) == 0) Vraag(persoonId, *m);
  return (*m & (streng ? kOngemaskeerd : kZichtbaar)) != 0;
}

void GedcomExporter::Vraag(uint32_t persoonId, uint8_t& m) {
  m |= kGevraagd;
  // Masking only turns a refusal into a masked pass: a person the filter
  // passes unmasked passes as it is when masked too.
  const bool bestaat = boom_.Personen().FindPersoon(persoonId) != nullptr;
  if (bestaat && boom_.CheckPrivacyfilterById(persoonId, false)) {
    m |= kOngemaskeerd | kZichtbaar;
  } else if (bestaat && boom_.CheckPrivacyfilterById(persoonId, true)) {
    m |= kZichtbaar;
  }
}

// ---- HEAD, SUBM, TRLR ----

void GedcomExporter::WriteHead() {
  schrijver_.SetWie("HEAD");
  Regel(0, "HEAD", false);
  Regel(1, "SOUR HELMROD", false);
  Regel(2, "VERS " + HrdVersion::Programma().ToDisplayTekst("-"), true);
  Regel(2, "NAME Helmrod", false);
  Regel(2, "CORP Stichting Helmrod", false);
  Regel(3, std::string("ADDR ") + kWebsite, false);
  Regel(1, "SUBM @U1@", false);
  Regel(1, "GEDC", false);
  Regel(2, "VERS 5.5", false);
  Regel(2, "FORM Lineage-Linked", false);
  if (opties_.charRegel) Regel(1, std::string("CHAR ") + UitvoerSetChar(opties_.set), false);
}

void GedcomExporter::WriteSubm() {
  const ExportOpties::Indiener& i = opties_.indiener;
  schrijver_.SetWie("SUBM");
  Regel(0, "@U1@ SUBM", false);
  Regel(1, "NAME " + (i.naam.empty() ? std::string("Unknown") : i.naam), true);
  const std::string stad =
      i.postcode + (!i.postcode.empty() && !i.plaats.empty() ? " " : "") + i.plaats;
  bool eerste = true;
  for (const std::string* deel : {&i.straat, &stad, &i.provincie, &i.land}) {
    if (deel->empty()) continue;
    Regel(eerste ? 1 : 2, (eerste ? "ADDR " : "CONT ") + *deel, true);
    eerste = false;
  }
  if (!i.telefoon.empty()) Regel(1, "PHON ", i.telefoon, true);
  if (opties_.uitbreidingen) {
    if (!i.fax.empty()) Regel(1, "_FAX ", i.fax, true);
    if (!i.email.empty()) Regel(1, "_EMAI ", i.email, true);
    if (!i.web.empty()) Regel(1, "_WWW ", i.web, true);
  }
}

void GedcomExporter::WriteTrlr() {
  schrijver_.SetWie("TRLR");
  Regel(0, "TRLR", false);
}

// ---- FAM ----

void GedcomExporter::WriteFams() {
  gezinnen_.InVolgorde([&](const ExportGezin& gezin) {
    LeegAlsVol();
    if (!WriteFam(gezin)) return;
    ++resultaat_->families;
    for (const ExportGezin::Kind& k : gezin.kinderen) {
      NummerRegel(1, "CHIL @I", boom_.GetExportId(k.persoon), "@");
      if (opties_.uitbreidingen) {
        if (k.kwaliteitMan != 0) NummerRegel(2, "_QUAYHUSB ", k.kwaliteitMan);
        if (k.kwaliteitVrouw != 0) NummerRegel(2, "_QUAYWIFE ", k.kwaliteitVrouw);
      }
    }
  });
  gezinnen_.clear();
}

bool GedcomExporter::WriteFam(const ExportGezin& g) {
  // A family without partners is written too: its children and its record
  // have nowhere else to go.
  const Getal nummer(g.nummer);
  wie_ = "@F";
  wie_ += nummer;
  wie_ += '@';
  schrijver_.SetWie(wie_);
  schrijver_.WriteDelen(0, wie_, " FAM");
  if (g.man != 0) NummerRegel(1, "HUSB @I", boom_.GetExportId(g.man), "@");
  if (g.vrouw != 0) NummerRegel(1, "WIFE @I", boom_.GetExportId(g.vrouw), "@");
  if (opties_.uitbreidingen && g.kwaliteit != 0) NummerRegel(2, "_QUAY ", g.kwaliteit);
  // The events of a relation tell of its partners: none of a masked one.
  if ((g.man != 0 && !InBestand(g.man, true)) || (g.vrouw != 0 && !InBestand(g.vrouw, true)))
    return true;
  int plek = 0;
  const bool record = ZoekHuwelijkEntry(boom_.huwelijkIndex, g.nummer, plek);
  if (g.man == 0 || g.vrouw == 0) {
    // Without a partner, events only of a relation that has no other one:
    // not of a single parent's children, nor of a couple cut in half.
    if (!record) return true;
    const HuwelijkIndexEntry& e = boom_.huwelijkIndex[static_cast<size_t>(plek)];
    const auto hoort = [&](uint32_t id) { return id == 0 || id == g.man || id == g.vrouw; };
    if (!hoort(e.partner1) || !hoort(e.partner2)) return true;
  }

  HUWELIJK h{};
  boom_.GetHuwelijk(g.nummer, g.man, g.vrouw, h);
  if (h.relationId == 0) return true;
  if (!record) {
    // A relation without its own record is exported with what is known.
    Weggelaten(Vul(TranslateTekst("GEDCOM export: relatie %s heeft geen relatiegegevens"),
                   {std::to_string(g.nummer)}));
  }
  const auto heeft = [&](uint32_t datum, uint32_t plaats, uint32_t bron) {
    return datum != 0 || !TekstLeeg(kPoolPlaats, plaats) || !TekstLeeg(kPoolBron, bron);
  };
  const auto blok = [&](uint32_t datum, uint32_t plaats, uint32_t bron) {
    schrijver_.WriteDate(2, Datum(datum));
    Plaats(plaats);
    BronVerwijzing(2, bron);
  };
  bool geschreven = false;
  // Banns; for a registered partnership its notice, kept in the church group.
  if (h.form != kGeregistreerdPartnerschap && heeft(h.bannsDate, h.bannsPlace, h.bannsSource)) {
    Regel(1, "MARB", false);
    blok(h.bannsDate, h.bannsPlace, h.bannsSource);
    geschreven = true;
  }
  if (h.form == kGeregistreerdPartnerschap && heeft(h.churchDate, h.churchPlace, h.churchSource)) {
    Regel(1, "MARB", false);
    blok(h.churchDate, h.churchPlace, h.churchSource);
    geschreven = true;
  }
  if (h.form == kHuwelijk && heeft(h.churchDate, h.churchPlace, h.churchSource)) {
    Regel(1, "MARR", false);
    Regel(2, "TYPE religious", false);
    blok(h.churchDate, h.churchPlace, h.churchSource);
    geschreven = true;
  }
  const std::string reden = Tekst(kPoolRedenScheiding, h.divorceReason);
  if (h.Scheiding() != 0 || heeft(h.divorceDate, h.divorcePlace, h.divorceSource) ||
      !reden.empty()) {
    Regel(1, "DIV", false);
    schrijver_.WriteDate(2, Datum(h.divorceDate));
    if (h.Scheiding() == kUitgesproken) Regel(2, "TYPE uitgesproken", false);
    if (h.Scheiding() == kGeregistreerd) Regel(2, "TYPE geregistreerd", false);
    Plaats(h.divorcePlace);
    if (!reden.empty()) {
      Regel(2, "CAUS ", reden, true);
      SortAs(3, "_CAUS", kPoolRedenScheiding, h.divorceReason);
    }
    BronVerwijzing(2, h.divorceSource);
    geschreven = true;
  }
  // The form is only in the TYPE of this line: it is written for every
  // form but a marriage.
  if (heeft(h.civilDate, h.civilPlace, h.civilSource) || !geschreven || h.form != kHuwelijk) {
    Regel(1, "MARR", false);
    static constexpr const char* kTypes[] = {"civil",   "registered", "partners",
                                             "unknown", "none",       "not given"};
    Regel(2, std::string("TYPE ") + (h.form < 6 ? kTypes[h.form] : "civil"), false);
    blok(h.civilDate, h.civilPlace, h.civilSource);
  }
  if (opties_.notitieRelatie) NotitieVerwijzing(2, h.note);
  return true;
}

// ---- OBJE ----

void GedcomExporter::WriteObje(const ARCHIVE& item) {
  const TxtFile* pool = boom_.Pool(PoolSlot(kPoolMateriaal));
  const auto naam = pool != nullptr ? pool->GetText(item.path) : std::nullopt;
  if (!naam || naam->empty()) {
    if (item.path != 0 && !naam) Tekst(kPoolMateriaal, item.path);  // logs it
    return;
  }
  const std::string bestand(*naam);
  Regel(1, "OBJE", false);
  std::string ext;
  const size_t punt = bestand.find_last_of('.');
  if (punt != std::string::npos && punt > 0) ext = bestand.substr(punt + 1, 12);
  Regel(2, "FORM ", ext, false);
  Regel(2, "FILE ", bestand, true);
  const std::string titel = Tekst(kPoolMateriaal, item.description);
  if (!titel.empty()) {
    Regel(2, "TITL ", titel, true);
    SortAs(3, "_TITL", kPoolMateriaal, item.description);
  }
  if (opties_.uitbreidingen && !item.Publiek()) Regel(2, "_PRIVATE", false);
  if (opties_.fotoKopie) KopieerMateriaal(bestand);
}

void GedcomExporter::KopieerMateriaal(const std::string& naam) {
  const auto weiger = [&](const char* waarom) { Weggelaten(Vul(TranslateTekst(waarom), {naam})); };
  const MateriaalBestand bron = MateriaalPad(materiaalMap_, naam);
  const MateriaalBestand doel = MateriaalPad(mediaMap_, naam);
  if (!bron.binnenMap || !doel.binnenMap) {
    weiger("GEDCOM export: materiaal %s ligt buiten de materiaalmap en is niet gekopieerd");
    return;
  }
  // Symbolic links are resolved: what is read must lie in the material
  // folder, and where it goes must lie in the export's folder.
  fs::path bronMap, bronPad, doelMap, doelOuder;
  std::error_code ec;
  if (!Canoniek(materiaalMap_, bronMap) || !Canoniek(bron.pad, bronPad) ||
      !Binnen(bronMap, bronPad)) {
    weiger("GEDCOM export: materiaal %s ligt buiten de materiaalmap en is niet gekopieerd");
    return;
  }
  if (!fs::is_regular_file(bronPad, ec)) {
    weiger("GEDCOM export: materiaal %s bestaat niet en is niet gekopieerd");
    return;
  }
  fs::create_directories(mediaMap_, ec);
  if (!Canoniek(mediaMap_, doelMap) ||
      !Canoniek(fs::path(doel.pad).parent_path().string(), doelOuder) ||
      !(doelOuder == doelMap || Binnen(doelMap, doelOuder))) {
    weiger("GEDCOM export: materiaal %s zou buiten de materiaalmap van de export komen");
    return;
  }
  struct stat st;
  if (::lstat(doel.pad.c_str(), &st) == 0) {
    weiger("GEDCOM export: materiaal %s bestaat al in de materiaalmap van de export");
    return;
  }
  fs::create_directories(doelOuder, ec);
  fs::path nuOuder;
  if (!Canoniek(doelOuder.string(), nuOuder) || !(nuOuder == doelMap || Binnen(doelMap, nuOuder)) ||
      !CopyFileNoOverwrite(bronPad.string(), doel.pad)) {
    weiger("GEDCOM export: materiaal %s kon niet worden gekopieerd");
  }
}

// ---- SOUR, NOTE ----

void GedcomExporter::WriteSour() {
  for (const auto& [id, ongebruikt] : bronnen_) {
    const std::string t = Tekst(kPoolBron, id);
    if (!opties_.bron || t.empty()) continue;
    schrijver_.SetWie("@S" + std::to_string(id) + "@");
    Regel(0, "@S" + std::to_string(id) + "@ SOUR", false);
    Regel(1, "TEXT", false);
    schrijver_.WriteTagLine(1, "2 CONC " + t, true);
    ++resultaat_->bronnen;
    LeegAlsVol();
  }
  bronnen_.clear();
}

void GedcomExporter::WriteNote() {
  for (const auto& [id, tekst] : notities_) {
    schrijver_.SetWie("@N" + std::to_string(id) + "@");
    Regel(0, "@N" + std::to_string(id) + "@ NOTE", false);
    schrijver_.WriteTagLine(0, "1 CONC " + tekst, true);
    ++resultaat_->notities;
    LeegAlsVol();
  }
  notities_.clear();
}

}  // namespace gedcom
