// The tag table, the lexer, the cursor and the driver of the GEDCOM import.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <tuple>

#include "app/translate.h"
#include "gedcom/format/gedcom_datum.h"
#include "gedcom/format/gedcom_schrijver.h"
#include "gedcom/format/tekst_vul.h"
#include "gedcom/import/gedcom_import.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "platform/large_memory.h"
#include "platform/large_memory_touch.h"
#include "platform/thread.h"
#include "store/data_file.h"
#include "store/txt_file.h"

namespace gedcom {

namespace {

struct TagRij {
  const char* naam;
  TagType code;
};

// clang-format off
constexpr TagRij kTags[] = {
    {"ABBR", 1}, {"ADDR", 2}, {"ADR1", 3}, {"ADR2", 4}, {"ADR3", 5}, {"ADOP", 6}, {"AFN", 7},
    {"AGE", 8}, {"AGNC", 9}, {"ALIA", 10}, {"_ALIA", 10}, {"ANCE", 11}, {"ANCI", 12},
    {"ANUL", 13}, {"ASSO", 14}, {"AUTH", 15}, {"BAPL", 16}, {"BAPM", 17}, {"BARM", 18},
    {"BASM", 19}, {"BIRT", 20}, {"BLES", 21}, {"BLOB", 22}, {"BURI", 23}, {"CALN", 24},
    {"CAST", 25}, {"CAUS", 26}, {"CENS", 27}, {"CHAN", 28}, {"CHAR", 29}, {"CHIL", 30},
    {"CHR", 31}, {"CHRA", 32}, {"CITY", 33}, {"COMM", 34}, {"CONC", 35}, {"CONF", 36},
    {"CONL", 37}, {"CONT", 38}, {"COPR", 39}, {"CORP", 40}, {"CREM", 41}, {"CTRY", 42},
    {"DATA", 43}, {"DATE", 44}, {"_DATE", 45}, {"DEST", 46}, {"DEAT", 47}, {"DESC", 48},
    {"DESI", 49}, {"DIV", 50}, {"_DIV", 50}, {"DIVF", 51}, {"DSCR", 52}, {"EDUC", 53},
    {"EMAI", 54}, {"EMIG", 55}, {"ENDL", 56}, {"ENGA", 57}, {"EVEN", 58}, {"FAM", 59},
    {"FAMC", 60}, {"FAMF", 61}, {"FAMS", 62}, {"FAX", 63}, {"FCOM", 64}, {"FILE", 65},
    {"FORE", 66}, {"FORM", 67}, {"GEDC", 68}, {"GIVN", 69}, {"GRAD", 70}, {"HEAD", 71},
    {"HIST", 72}, {"HUSB", 73}, {"IDNO", 74}, {"IMMI", 75}, {"INDI", 76}, {"LANG", 77},
    {"LEGA", 78}, {"MARB", 79}, {"MARC", 80}, {"MARL", 81}, {"MARR", 82}, {"MARS", 83},
    {"MEDI", 84}, {"NAME", 85}, {"NATI", 86}, {"NATU", 87}, {"NCHI", 88}, {"NICK", 89},
    {"NMR", 90}, {"NOTE", 91}, {"_COMM", 91}, {"NPFX", 92}, {"NSFX", 93}, {"OBJE", 94},
    {"OCCU", 95}, {"ORDI", 96}, {"ORDN", 97}, {"PAGE", 98}, {"_PATR", 99}, {"PEDI", 100},
    {"PHON", 101}, {"PLAC", 102}, {"POST", 103}, {"PROB", 104}, {"PROP", 105}, {"PUBL", 106},
    {"QUAY", 107}, {"REFN", 108}, {"RELA", 109}, {"RELI", 110}, {"REPO", 111}, {"RESI", 112},
    {"RESN", 113}, {"RETI", 114}, {"RFN", 115}, {"RFN", 115}, {"RIN", 116}, {"ROLE", 117},
    {"SEX", 118}, {"SLGC", 119}, {"SLGS", 120}, {"SOUR", 121}, {"SPFX", 122}, {"SSN", 123},
    {"STAE", 124}, {"STAT", 125}, {"SUBM", 126}, {"SUBN", 127}, {"SURN", 128}, {"TEMP", 130},
    {"TEXT", 131}, {"TIME", 132}, {"TITL", 133}, {"_TITL2", 133}, {"_TITL3", 133},
    {"TRLR", 134}, {"TYPE", 135}, {"VERS", 136}, {"WIFE", 137}, {"WILL", 138}, {"WITN", 139},
    {"_WITN", 139}, {"WWW", 140},
    {"_HELMROD_TIME", 141}, {"_HELMROD_TBS", 142}, {"_HELMROD_VRM", 143},
    {"_HELMROD_ONB", 144}, {"_HELMROD_NOREL", 145}, {"_HELMROD_ID", 146}, {"_CHUR", 147},
    {"_INQUBIRT", 148}, {"_INQURELA", 149}, {"_INQUCHIL", 150}, {"_INQUDEAT", 151},
    {"_INQUVAR1", 152}, {"_INQUVAR2", 153}, {"_INQUVAR3", 154}, {"_INQUVAR1CAT", 155},
    {"_INQUVAR2CAT", 156}, {"_INQUVAR3CAT", 157}, {"_HIDENOTE", 158}, {"_PRIVACY", 159},
    {"_PUBLISH", 160}, {"_PRIVATE", 161}, {"_OBJECTION", 162}, {"_NOCHECK", 163},
    {"_BOLD", 164}, {"_ITALIC", 165}, {"_UNDERLINE", 166}, {"_COLOR", 167},
    {"_REFERENCE", 168}, {"_WEIGHT", 169}, {"_LENGTH", 170}, {"_NOCHILD", 171},
    {"_NOPARTNER", 172}, {"_SORTCHILD", 173}, {"_SORTPARTNER", 174}, {"_QUAY", 175},
    {"_QUAYHUSB", 176}, {"_QUAYWIFE", 177}, {"_EMAI", 178}, {"_FAX", 179}, {"_WWW", 180},
    {"_NEW", 181}, {"_MENT", 182}, {"_LIV", 183}, {"_SORTAS", 184}, {"_REFNAS", 185},
    {"_SURNAS", 186}, {"_NAMEFIRSAS", 187}, {"_NAMEPREFAS", 188}, {"_NICKAS", 189},
    {"_PLACAS", 190}, {"_CAUSAS", 191}, {"_ADDRAS", 192}, {"_CTRYAS", 193}, {"_OCCUAS", 194},
    {"_RELIAS", 195}, {"_EVENAS", 196}, {"_TITLAS", 197}, {"_PROPAS", 198}, {"_EDUCAS", 199},
    {"_SPFXAS", 200},
};
// clang-format on

std::map<std::string, TagType, std::less<>>& TagMap() {
  static std::map<std::string, TagType, std::less<>> map;
  return map;
}

// The handlers by tag. ORDI and _LIV get theirs only in files of the one
// program that writes them (ReadHeadSource).
Handler HandlerVan(TagType t) {
  switch (t) {
    case tag::kHead:
      return Handler::Head;
    case tag::kName:
      return Handler::Name;
    case tag::kFamc:
      return Handler::Famc;
    case tag::kAsso:
      return Handler::Asso;
    case tag::kObje:
      return Handler::Obje;
    case 17:  // BAPM
    case 31:  // CHR
    case 32:  // CHRA
      return Handler::Bapm;
    case tag::kBirt:
      return Handler::Birt;
    case 23:
      return Handler::Buri;
    case 41:
      return Handler::Crem;
    case 142:
      return Handler::Tbs;
    case 143:
      return Handler::Vrm;
    case 144:
      return Handler::Onb;
    case 47:
      return Handler::Deat;
    case 159:
      return Handler::Privacy;
    case tag::kOccu:
      return Handler::Occu;
    case tag::kReli:
      return Handler::Reli;
    case tag::kEduc:
      return Handler::Educ;
    case tag::kTitl:
      return Handler::Titl;
    case tag::kImmi:
      return Handler::Immi;
    case tag::kEmig:
      return Handler::Emig;
    case tag::kNatu:
      return Handler::Natu;
    case tag::kProp:
      return Handler::Prop;
    case tag::kMent:
      return Handler::Ment;
    case tag::kEven:
      return Handler::Even;
    case tag::kResi:
      return Handler::Resi;
    case 181:  // _NEW
      return Handler::New;
    case 82:
      return Handler::Marr;
    case 79:  // MARB
    case 81:  // MARL
      return Handler::Marb;
    case 50:
      return Handler::Div;
    default:
      return Handler::Geen;
  }
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr size_t kMaxTag = 254;

// Sorts the links of an import in ranges of personA side by side: their
// order starts with personA, so the ranges, each sorted on its own, give the
// order of the whole, and no buffer stands beside the list.
void SorteerKoppelingen(std::vector<Koppeling>& lijst) {
  const auto voor = [](const Koppeling& a, const Koppeling& b) {
    const int c = CompareKoppeling(a, b);
    return c != 0 ? c < 0 : a.reserved28 < b.reserved28;
  };
  constexpr size_t kDelen = 4;
  if (lijst.empty()) return;
  uint32_t laagste = UINT32_MAX, hoogste = 0;
  for (const Koppeling& k : lijst) {
    laagste = std::min(laagste, k.personA);
    hoogste = std::max(hoogste, k.personA);
  }
  std::array<std::vector<Koppeling>::iterator, kDelen + 1> grens;
  grens[0] = lijst.begin();
  grens[kDelen] = lijst.end();
  const uint64_t breedte = uint64_t{hoogste} - laagste + 1;
  for (size_t d = 1; d < kDelen; ++d) {
    const uint64_t drempel = laagste + breedte * d / kDelen;
    grens[d] = std::partition(grens[d - 1], lijst.end(),
                              [drempel](const Koppeling& k) { return k.personA < drempel; });
  }
  // A short list is split the same way but sorted on this thread alone.
  const size_t draden = lijst.size() < (size_t{1} << 16) ? kDelen + 1 : 2;
  platform::InDelen(kDelen, draden, [&](size_t van, size_t tot) {
    for (size_t d = van; d < tot; ++d) std::sort(grens[d], grens[d + 1], voor);
  });
}

}  // namespace

void InitGedcomTags() {
  static std::once_flag eens;
  std::call_once(eens, [] {
    for (const TagRij& r : kTags) TagMap()[r.naam] = r.code;
  });
}

namespace {

// Every line looks its tag up: tags of up to eight characters are packed
// into one word (decoded text holds no NUL) and found in a small
// open-addressed table.
uint64_t Pak(std::string_view naam) {
  uint64_t w = 0;
  for (const char c : naam) w = (w << 8) | static_cast<uint8_t>(Upper(c));
  return w;
}

struct KorteTags {
  static constexpr size_t kGrootte = 1024;  // a power of two, over twice the tags
  std::array<uint64_t, kGrootte> sleutel{};
  std::array<TagType, kGrootte> code{};

  static size_t Plek(uint64_t w) { return (w * 0x9E3779B97F4A7C15ull) >> 54; }

  KorteTags() {
    for (const TagRij& r : kTags) {
      const std::string_view naam(r.naam);
      if (naam.size() > 8) continue;
      const uint64_t w = Pak(naam);
      size_t i = Plek(w);
      while (sleutel[i] != 0 && sleutel[i] != w) i = (i + 1) & (kGrootte - 1);
      sleutel[i] = w;
      code[i] = r.code;
    }
  }
  TagType Zoek(uint64_t w) const {
    for (size_t i = Plek(w);; i = (i + 1) & (kGrootte - 1)) {
      if (sleutel[i] == w) return code[i];
      if (sleutel[i] == 0) return 0;
    }
  }
};

}  // namespace

TagType ZoekTag(std::string_view naam) {
  if (naam.empty() || naam.size() > kMaxTag) return 0;
  if (naam.size() <= 8) {
    static const KorteTags kort;
    return kort.Zoek(Pak(naam));
  }
  InitGedcomTags();
  char buf[kMaxTag];
  for (size_t i = 0; i < naam.size(); ++i) buf[i] = Upper(naam[i]);
  const auto& map = TagMap();
  const auto it = map.find(std::string_view(buf, naam.size()));
  return it == map.end() ? TagType{0} : it->second;
}

std::string_view TagNaam(TagType code) {
  for (const TagRij& r : kTags)
    if (r.code == code) return r.naam;
  return {};
}

void Gedcom::Melding(const std::string& tekst, bool fout, int64_t regel) {
  // Ids that wait to be added come first: their lines came first.
  MeldDubbeleIds();
  if (melder_) melder_->Melding(tekst, fout, regel);
}

void Gedcom::MeldingGetoond(const std::string& tekst, const std::u16string& getoond, bool fout,
                            int64_t regel) {
  MeldDubbeleIds();
  if (melder_) melder_->MeldingGetoond(tekst, getoond, fout, regel);
}

void Gedcom::StructuurFout(const std::string& tekst, int64_t regel) {
  if (structuurFouten_++ == 0) eersteStructuurFout_ = tekst;
  Melding(tekst, true, regel);
}

void Gedcom::MeldDubbeleIds() {
  xrefs_.Verwerk([this](int64_t regel, std::string_view sleutel) {
    Melding(Vul(TranslateTekst("Regel %s: id %s komt meer dan eens voor; verwijzingen gaan naar "
                               "het eerste record"),
                {std::to_string(regel), std::string("@").append(sleutel).append("@")}),
            true, regel);
  });
}

std::string Gedcom::CurTagTekst() const { return std::string(curTagText_); }

void Gedcom::Reset() {
  vooraf_.reset();  // its threads read the lines
  bron_ = GedcomTekst();
  lines_.clear();
  lines_.shrink_to_fit();
  bewaard_ = 0;
  sprongen_.clear();
  apart_.clear();
  progen_ = false;
  xrefs_.clear();
  indis_.clear();
  fams_.clear();
  reported_.clear();
  sourceProgram_.clear();
  headLine_ = 0;
  heeftHead_ = false;
  heeftTrlr_ = false;
  structuurFouten_ = 0;
  eersteStructuurFout_.clear();
  countPersons = countFamilies = countNotes = countSources = countMedia = 0;
  curLevel_ = 0;
  curTag_ = 0;
  curHandler_ = Handler::Geen;
  curValue_ = {};
  curJoined_.clear();
  curPointer_ = {};
  curTagText_ = {};
  curFysiek_ = 0;
  curIndex_ = nextIndex_ = 0;
  // Swapped out, not cleared: a cleared container keeps its memory.
  LaatLos(koppelingen_);
  regelsTerug_ = tekstTerug_ = {};
  gezinKoppelingen_ = 0;
  LaatLos(ouderSoort_);
  LaatLos(eerstePartner_);
  korteDatums_.clear();
  langeDatums_.clear();
  referentieGezet_ = false;
  livGemeld_ = false;
  gestopt_ = false;
}

bool Gedcom::Import(Stamboom* target, ImportMelder* melder, uint32_t nextPersonId) {
  if (target == nullptr) return false;
  melder_ = melder;
  Melding(TranslateTekst("Openen GEDCOM bestand"), false, 0);
  GedcomBuffer bytes;
  std::string fout;
  if (!LeesGedcomBytes(fileName, bytes, fout)) {
    Melding(fout, true, 0);
    Melding(TranslateTekst("Openen GEDCOM bestand mislukt"), true, 0);
    Melding(TranslateTekst("Het importeren van de GEDCOM is mislukt"), true, 0);
    melder_ = nullptr;
    return false;
  }
  return Importeer(target, melder, std::move(bytes), nextPersonId);
}

bool Gedcom::ImportBytes(Stamboom* target, ImportMelder* melder, std::string bytes,
                         uint32_t nextPersonId) {
  return Importeer(target, melder, GedcomBuffer(bytes), nextPersonId);
}

bool Gedcom::Importeer(Stamboom* target, ImportMelder* melder, GedcomBuffer bytes,
                       uint32_t nextPersonId) {
  if (target == nullptr) return false;
  Reset();
  laatsteTelling = {};
  boom_ = target;
  melder_ = melder;
  InitGedcomTags();
  nextPersonId_ = nextPersonId != 0 ? nextPersonId : boom_->Personen().NextId();
  // New relation ids lie above every relation id the tree knows, so a later
  // import never draws one that exists.
  uint32_t hoogste = 0;
  for (const auto& e : boom_->huwelijkIndex) hoogste = std::max(hoogste, e.relationId);
  for (const Koppeling& k : boom_->koppelingen) hoogste = std::max(hoogste, k.relationId);
  nextRelatieId_ = hoogste + 1;
  // Names and places come again and again: the pools find them by a hash.
  struct SnelToevoegen {
    Stamboom& boom;
    void Zet(bool aan) {
      for (size_t slot = 0; slot < kAantalPools; ++slot)
        if (TxtFile* pool = boom.Pool(slot)) pool->SetSnelToevoegen(aan);
    }
    ~SnelToevoegen() { Zet(false); }
  } snel{*boom_};
  snel.Zet(true);

  bool gelukt = Load(std::move(bytes));
  if (gelukt && !Check()) gelukt = false;
  if (gelukt && lines_.empty()) {
    Melding(TranslateTekst("GEDCOM bestand bevat geen gegevens"), true, 0);
    gelukt = false;
  }
  if (gelukt && structuurFouten_ > 0 && melder_ &&
      !melder_->StructuurAkkoord(structuurFouten_, eersteStructuurFout_)) {
    gestopt_ = true;
    gelukt = false;
  }
  if (gelukt) {
    Process();
    if (gestopt_) gelukt = false;
  }
  if (!gelukt) Melding(TranslateTekst("Het importeren van de GEDCOM is mislukt"), true, 0);
  if (melder_) melder_->Voortgang(0, 0);
  laatsteTelling = {countPersons, countFamilies,    countNotes,          countSources,
                    countMedia,   structuurFouten_, eersteStructuurFout_};
  Reset();
  optPrefixes = true;
  optNameCase = false;
  optUnsupportedToNote = false;
  nieuweBoom = false;
  melder_ = nullptr;
  boom_ = nullptr;
  return gelukt;
}

bool Gedcom::Load(GedcomBuffer bytes) {
  Melding(TranslateTekst("GEDCOM bestand laden"), false, 0);
  bron_ = DecodeerGedcomBytes(std::move(bytes), charset);
  charset = bron_.set;
  Melding(Vul(TranslateTekst("Karakterset: %s"), {TekensetNaam(bron_.set)}), false, 0);
  for (const std::string& m : bron_.opmerkingen) Melding(m, false, 0);
  for (const TekenMelding& m : bron_.tekens) MeldingGetoond(m.Tekst(), m.Getoond(), true, m.regel);
  for (const std::string& m : bron_.berichten) Melding(m, true, 0);
  return true;
}

bool Gedcom::Check() {
  Melding(TranslateTekst("GEDCOM bestand controleren"), false, 0);
  if (melder_) melder_->Status(TranslateTekst("GEDCOM bestand controleren"));
  const size_t n = bron_.AantalRegels();
  // Room for every line at once: growing would copy them all. A stored line
  // holds at least three bytes of text ("0 X").
  lines_.reserve(std::min<size_t>(n, tekst_.size() / 3 + 1));
  bewaard_ = 0;
  // Lines are lexed ahead side by side, each at its own index, in parts
  // that the lexer in order takes as they come; a line past the room (a
  // file of mostly blank lines) is lexed in order only.
  const size_t vooraf = checkDeel == 0 ? 0 : std::min(n, lines_.capacity());
  if (lines_.capacity() * sizeof(Line) >= platform::kHugePage)
    platform::TouchLarge(lines_.data(), vooraf * sizeof(Line));
  lines_.resize(vooraf);
  ReserveerIds(n);
  // Each line with a place holds its bounds there now: the line starts go
  // before the ids take their room.
  if (vooraf == n) LaatLos(bron_.begin);
  // The ids fill their room in order: its fresh pages are cleared on a
  // thread beside the lexer.
  std::optional<platform::TouchAhead> touch;
  if (lines_.capacity() * sizeof(Line) >= 4 * platform::kHugePage) touch.emplace(xrefs_.Ruimte());
  const size_t deel = std::max<size_t>(1, checkDeel);
  const size_t delen = (vooraf + deel - 1) / deel;
  const auto klaar = std::make_unique<std::atomic<bool>[]>(delen);
  std::atomic<size_t> volgende{0};
  std::atomic<bool> stop{false};
  // Lexes the next part nobody took; false when none is left.
  const auto lexVolgende = [&] {
    const size_t d = volgende.fetch_add(1);
    if (d >= delen || stop.load(std::memory_order_relaxed)) return false;
    LexVooraf(d * deel, std::min((d + 1) * deel, vooraf));
    klaar[d].store(true, std::memory_order_release);
    klaar[d].notify_one();
    return true;
  };
  std::vector<std::jthread> helpers;
  if (delen > 1) {
    for (size_t h = 0; h < std::min(platform::DelenVooraf::Helpers(), delen - 1); ++h) {
      try {
        helpers.emplace_back([&] {
          while (lexVolgende()) {
          }
        });
      } catch (const std::system_error&) {
        break;  // this thread lexes the parts nobody takes
      }
    }
  }
  const auto wachtOp = [&](size_t d) {
    while (!klaar[d].load(std::memory_order_acquire)) {
      if (!lexVolgende()) klaar[d].wait(false, std::memory_order_acquire);
    }
  };
  const auto sluit = [&] {
    stop = true;
    for (std::jthread& h : helpers) h.join();
    helpers.clear();
  };
  const int64_t stap = std::max<int64_t>(1, voortgangStap);
  int64_t totVoortgang = 1;
  size_t deelGrens = 0;
  // The line starts behind the lexer are never read again: their pages go
  // back as it passes them, so that they do not stand beside the full list
  // of lines at its end (45 MB for a million persons). Kept only for lines
  // without a place in lines_.
  const size_t terugStap = platform::kHugePage / sizeof(uint32_t);
  const bool terug = bron_.begin.size() * sizeof(uint32_t) >= platform::kHugePage;
  // A line's text; a line lexed ahead is never blank.
  const auto regel = [&](size_t i) {
    if (i >= vooraf) return bron_.Regel(i);
    const Line& l = lines_[i];
    return l.level == kGemerkt ? Tekst(l.tagBegin, l.waardeLengte) : std::string_view("x");
  };
  for (size_t i = 0; i < n; ++i) {
    if (terug && i > 0 && i % terugStap == 0) {
      platform::ReleasePages(bron_.begin.data() + (i - terugStap), terugStap * sizeof(uint32_t));
    }
    if (--totVoortgang == 0) {
      totVoortgang = stap;
      if (melder_ && !melder_->Voortgang(static_cast<int64_t>(n), static_cast<int64_t>(i))) {
        gestopt_ = true;
        sluit();
        lines_.resize(bewaard_);
        return false;
      }
    }
    if (i < vooraf) {
      if (i == deelGrens) {
        wachtOp(i / deel);
        deelGrens += deel;
      }
      if (const Line& l = lines_[i]; l.level != kGemerkt) {
        MeldNiveauSprong(l.level, static_cast<int64_t>(i) + 1);
        if (l.tag < 0) {
          NieuwRecord(l.tag, Tekst(l.tagBegin, l.tagLengte), static_cast<int64_t>(i) + 1);
        } else {
          TelTag(l.tag);
        }
        Plaats(l, static_cast<uint32_t>(i + 1));
        continue;
      }
    }
    if (!LexLine(i, regel(i))) {
      // TRLR: what follows it is not read, but never dropped in silence.
      for (size_t d = i / deel + 1; d < delen; ++d) wachtOp(d);
      size_t na = 0;
      for (size_t k = i + 1; k < n; ++k) {
        const std::string_view r = regel(k);
        if (std::any_of(r.begin(), r.end(), [](char c) { return !IsBlank(c); })) ++na;
      }
      if (na > 0) {
        StructuurFout(Vul(TranslateTekst("Regel %s: na TRLR volgen nog %s regels; die zijn niet "
                                         "gelezen"),
                          {std::to_string(i + 1), std::to_string(na)}),
                      static_cast<int64_t>(i + 1));
      }
      break;
    }
  }
  sluit();
  lines_.resize(bewaard_);
  MeldDubbeleIds();
  // The line starts served the lexer only; lines_ holds what Process needs.
  LaatLos(bron_.begin);
  if (!heeftTrlr_ && n > 0) {
    const std::string regel = std::to_string(n);
    StructuurFout(Vul(TranslateTekst("Regel %s: het bestand eindigt zonder TRLR; het laatste "
                                     "record is mogelijk afgebroken"),
                      {regel}),
                  static_cast<int64_t>(n));
  }
  Melding(TranslateTekst("GEDCOM bestand controleren gereed"), false, 0);
  Melding(TranslateTekst("Personen: ") + std::to_string(countPersons), false, 0);
  Melding(TranslateTekst("Families: ") + std::to_string(countFamilies), false, 0);
  Melding(TranslateTekst("Notities: ") + std::to_string(countNotes), false, 0);
  Melding(TranslateTekst("Bronnen: ") + std::to_string(countSources), false, 0);
  Melding(TranslateTekst("Materiaal: ") + std::to_string(countMedia), false, 0);
  return true;
}

// Room for every record id: a line whose first word after its level
// starts with "@". Each line with a place in lines_ is marked there with
// its bounds.
void Gedcom::ReserveerIds(size_t n) {
  std::atomic<size_t> ids{0}, bytes{0};
  // A pass over the whole text before the lexer: in parts side by side.
  platform::InDelen(n, size_t{1} << 16, [&](size_t van, size_t tot) {
    size_t deelIds = 0, deelBytes = 0;
    for (size_t i = van; i < tot; ++i) {
      const std::string_view r = bron_.Regel(i);
      if (i < lines_.size()) {
        Line& l = lines_[i];
        l.level = kGemerkt;
        l.tagBegin = bron_.begin[i];
        l.waardeLengte = static_cast<uint32_t>(r.size());
      }
      size_t k = 0;
      while (k < r.size() && IsBlank(r[k])) ++k;
      while (k < r.size() && r[k] >= '0' && r[k] <= '9') ++k;
      while (k < r.size() && IsBlank(r[k])) ++k;
      if (k == r.size() || r[k] != '@') continue;
      const size_t b = k;
      while (k < r.size() && !IsBlank(r[k])) ++k;
      ++deelIds;
      // Keys of up to seven bytes (without their "@" signs) need no room.
      if (k - b > 9) deelBytes += k - b;
    }
    ids += deelIds;
    bytes += deelBytes;
  });
  xrefs_.Reserveer(ids, bytes);
}

namespace {

// The record kind of the tag after an id, 0 for none.
TagType RecordSoort(TagType t) {
  static constexpr std::array<std::pair<TagType, TagType>, 8> kSoorten = {{
      {tag::kIndi, tag::kRecIndi},
      {tag::kFam, tag::kRecFam},
      {tag::kNote, tag::kRecNote},
      {tag::kSour, tag::kRecSour},
      {tag::kObje, tag::kRecObje},
      {tag::kSubm, tag::kRecSubm},
      {tag::kSubn, tag::kRecSubn},
      {tag::kRepo, tag::kRecRepo},
  }};
  for (const auto& [t1, soort] : kSoorten)
    if (t1 == t) return soort;
  return 0;
}

// The begin and length of the value of a line whose tag ends at i: a
// continuation keeps everything after its one delimiter; other values start
// at their first non-blank.
std::pair<uint32_t, uint32_t> Waarde(TagType t, std::string_view regel, size_t i, uint32_t basis) {
  if (i >= regel.size()) return {0, 0};
  size_t w = i + 1;
  if (t != tag::kConc && t != tag::kCont) {
    while (w < regel.size() && IsBlank(regel[w])) ++w;
  }
  w = std::min(w, regel.size());
  return {basis + static_cast<uint32_t>(w), static_cast<uint32_t>(regel.size() - w)};
}

// The length of the "@ID@" a value starts with, 0 when it is no pointer
// (dates excepted: their calendar escapes look alike).
uint32_t IdLengte(TagType t, const char* w, uint32_t n) {
  if (t == tag::kDate || t == tag::kDateX || t == tag::kConc || t == tag::kCont || n < 3 ||
      w[0] != '@' || w[1] == '@')
    return 0;
  uint32_t k = 1;
  while (k < n && w[k] != '@' && !IsBlank(w[k])) ++k;
  return k < n && w[k] == '@' ? k + 1 : 0;
}

// The id of a pointer of that length, upper case in place.
void IdHoofdletters(char* w, uint32_t lengte) {
  for (uint32_t j = 1; j + 1 < lengte; ++j) w[j] = Upper(w[j]);
}

}  // namespace

// Lines [eerste, na), marked with their bounds. Runs beside other parts and
// the lexer in order: it changes only its own lines' places and text, the
// text only as LexLine would again (upper case).
void Gedcom::LexVooraf(size_t eerste, size_t na) {
  for (size_t i = eerste; i < na; ++i) {
    Line& l = lines_[i];
    Line uit;
    if (LexAlleen(Tekst(l.tagBegin, l.waardeLengte), l.tagBegin, uit)) l = uit;
  }
}

// LexLine for a line that is kept without a message, needs no line before it
// and changes its text only in ways LexLine repeats: false for every other
// line (blank, a bad level, a long tag, a record's id without its closing
// "@" or kind, HEAD, TRLR, a value with "@@" to undo or an id without its
// closing "@", a value that does not fit a Line), whose text is then left
// as it was.
bool Gedcom::LexAlleen(std::string_view regel, uint32_t basis, Line& uit) {
  size_t i = 0;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  size_t cijfers = 0;
  uint32_t level = 0;
  while (i < regel.size() && regel[i] >= '0' && regel[i] <= '9') {
    if (++cijfers > 2) return false;
    level = level * 10 + static_cast<uint32_t>(regel[i] - '0');
    ++i;
  }
  if (cijfers == 0 || i == regel.size() || !IsBlank(regel[i])) return false;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  if (i == regel.size()) return false;
  const size_t tagBegin = i;
  while (i < regel.size() && !IsBlank(regel[i])) ++i;
  const size_t tagLengte = i - tagBegin;
  if (tagLengte > kMaxTag) return false;
  Lexed line;
  line.level = level;
  line.tagBegin = basis + static_cast<uint32_t>(tagBegin);
  line.tagLengte = static_cast<uint32_t>(tagLengte);
  if (regel[tagBegin] == '@') {
    // A record's id and its kind (LexRecordId).
    if (tagLengte < 3 || regel[i - 1] != '@') return false;
    while (i < regel.size() && IsBlank(regel[i])) ++i;
    const size_t b = i;
    while (i < regel.size() && !IsBlank(regel[i])) ++i;
    line.tag = RecordSoort(ZoekTag(regel.substr(b, i - b)));
    if (line.tag == 0) return false;
  } else {
    line.tag = ZoekTag(regel.substr(tagBegin, tagLengte));
    if (line.tag == tag::kHead || line.tag == tag::kTrlr) return false;
  }
  std::tie(line.waardeBegin, line.waardeLengte) = Waarde(line.tag, regel, i, basis);
  char* w = tekst_.data() + line.waardeBegin;
  const uint32_t id = IdLengte(line.tag, w, line.waardeLengte);
  if (id > 0) {
    // As Ontdubbel: the rest of the value goes.
    line.pointerLengte = id;
    line.waardeBegin += id;
    line.waardeLengte = 0;
  } else if (line.waardeLengte > 0 && std::memchr(w, '@', line.waardeLengte) != nullptr) {
    return false;
  }
  if (!Kort(line, uit)) return false;
  // Kept: only now is the text changed.
  for (size_t k = 0; k < tagLengte; ++k)
    tekst_[line.tagBegin + k] = Upper(tekst_[line.tagBegin + k]);
  IdHoofdletters(w, id);
  return true;
}

// One physical line. Malformed and blank lines are reported and not stored,
// so they never end the record they stand in. False after TRLR.
bool Gedcom::LexLine(size_t index, std::string_view regel) {
  const int64_t fysiek = static_cast<int64_t>(index) + 1;
  const uint32_t basis = static_cast<uint32_t>(regel.data() - tekst_.data());
  size_t i = 0;
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  if (i == regel.size()) {
    Melding(Vul(TranslateTekst("Regel %s is leeg"), {std::to_string(fysiek)}), true, fysiek);
    return true;
  }
  // Levels have at most two digits.
  size_t cijfers = 0;
  uint32_t level = 0;
  while (i < regel.size() && regel[i] >= '0' && regel[i] <= '9') {
    if (++cijfers > 2) break;
    level = level * 10 + static_cast<uint32_t>(regel[i] - '0');
    ++i;
  }
  const bool goedNiveau = cijfers >= 1 && cijfers <= 2 && (i == regel.size() || IsBlank(regel[i]));
  if (!goedNiveau) {
    StructuurFout(
        Vul(TranslateTekst("GEDCOM structuur onjuist op regel %s"), {std::to_string(fysiek)}),
        fysiek);
    return true;
  }
  MeldNiveauSprong(level, fysiek);
  Lexed line;
  line.level = level;
  line.fysiek = static_cast<uint32_t>(fysiek);
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  if (i == regel.size()) {
    Melding(Vul(TranslateTekst("Regel %s is leeg"), {std::to_string(fysiek)}), true, fysiek);
    return true;
  }
  // The tag (or a record's id), upper-cased in place.
  const size_t tagBegin = i;
  while (i < regel.size() && !IsBlank(regel[i])) ++i;
  size_t tagLengte = i - tagBegin;
  for (size_t k = 0; k < tagLengte; ++k) tekst_[basis + tagBegin + k] = Upper(regel[tagBegin + k]);
  if (tagLengte > kMaxTag) {
    Melding(Vul(TranslateTekst("Regel %s: tag langer dan 254 tekens ingekort"),
                {std::to_string(fysiek)}),
            true, fysiek);
    tagLengte = kMaxTag;
  }
  line.tagBegin = basis + static_cast<uint32_t>(tagBegin);
  line.tagLengte = static_cast<uint32_t>(tagLengte);
  const std::string_view woord = Tekst(line.tagBegin, line.tagLengte);

  if (woord[0] == '@') {
    LexRecordId(line, regel, i);
    return true;
  }
  line.tag = ZoekTag(woord);
  TelTag(line.tag);
  switch (line.tag) {
    case tag::kHead:
      if (!heeftHead_) {
        heeftHead_ = true;
        headLine_ = static_cast<uint32_t>(bewaard_);
      }
      break;
    case tag::kTrlr:
      if (level == 0) {
        heeftTrlr_ = true;
        return false;
      }
      // Inside a record it ends nothing: reported and left out.
      StructuurFout(Vul(TranslateTekst("Regel %s: TRLR op niveau %s, niet als laatste regel "
                                       "van het bestand; overgeslagen"),
                        {std::to_string(fysiek), std::to_string(level)}),
                    fysiek);
      return true;
    default:
      break;
  }
  std::tie(line.waardeBegin, line.waardeLengte) = Waarde(line.tag, regel, i, basis);
  Ontdubbel(line);
  // A line that links records and whose id misses its closing "@" links
  // nothing.
  if (line.pointerLengte == 0 && line.waardeLengte > 1 && tekst_[line.waardeBegin] == '@' &&
      tekst_[line.waardeBegin + 1] != '@') {
    switch (line.tag) {
      case tag::kHusb:
      case tag::kWife:
      case tag::kChil:
      case tag::kFamc:
      case tag::kFams:
      case tag::kAsso:
        StructuurFout(
            Vul(TranslateTekst("Regel %s: id %s mist de afsluitende @"),
                {std::to_string(fysiek), std::string(Tekst(line.waardeBegin, line.waardeLengte))}),
            fysiek);
        break;
      default:
        break;
    }
  }
  Bewaar(line);
  return true;
}

void Gedcom::SprongFout(uint32_t level, int64_t fysiek) {
  const uint32_t vorig = lines_[bewaard_ - 1].level;
  StructuurFout(Vul(TranslateTekst("Regel %s: niveau %s volgt op niveau %s"),
                    {std::to_string(fysiek), std::to_string(level), std::to_string(vorig)}),
                fysiek);
}

void Gedcom::TelTag(TagType t) {
  switch (t) {
    case tag::kNote:
      ++countNotes;
      break;
    case tag::kSour:
      ++countSources;
      break;
    case tag::kObje:
      ++countMedia;
      break;
    default:
      break;
  }
}

bool Gedcom::Kort(const Lexed& l, Line& s) {
  s = {};
  s.tagBegin = l.tagBegin;
  s.waardeLengte = l.waardeLengte;
  s.tag = l.tag;
  s.level = static_cast<uint8_t>(l.level);
  s.tagLengte = static_cast<uint8_t>(l.tagLengte);
  // A line without a value keeps begin 0: its empty value stands anywhere.
  const uint32_t tagEind = l.tagBegin + l.tagLengte;
  const uint32_t waardeBegin = std::max(l.waardeBegin, tagEind);
  if (waardeBegin - tagEind > UINT16_MAX || l.pointerLengte > UINT8_MAX) return false;
  s.gat = static_cast<uint16_t>(waardeBegin - tagEind);
  s.pointerLengte = static_cast<uint8_t>(l.pointerLengte);
  return true;
}

void Gedcom::Bewaar(const Lexed& l) {
  Line s;
  if (!Kort(l, s)) {
    s.apart = true;
    const uint32_t tagEind = l.tagBegin + l.tagLengte;
    apart_[static_cast<uint32_t>(bewaard_)] = {std::max(l.waardeBegin, tagEind), l.pointerLengte};
  }
  Plaats(s, l.fysiek);
}

void Gedcom::Plaats(const Line& s, uint32_t fysiek) {
  const auto index = static_cast<uint32_t>(bewaard_);
  const uint32_t verschil = fysiek - index;
  if ((sprongen_.empty() ? 1u : sprongen_.back().second) != verschil)
    sprongen_.push_back({index, verschil});
  // In the room of the lines lexed ahead, which lie at or after their place.
  if (bewaard_ < lines_.size()) {
    if (&lines_[bewaard_] != &s) lines_[bewaard_] = s;
  } else {
    lines_.push_back(s);
  }
  ++bewaard_;
}

uint32_t Gedcom::WaardeBegin(size_t index) const {
  const Line& l = lines_[index];
  if (l.apart) return apart_.at(static_cast<uint32_t>(index)).first;
  return l.tagBegin + l.tagLengte + l.gat;
}

uint32_t Gedcom::PointerLengte(size_t index) const {
  const Line& l = lines_[index];
  if (l.apart) return apart_.at(static_cast<uint32_t>(index)).second;
  return l.pointerLengte;
}

int64_t Gedcom::Fysiek(size_t index) const {
  const auto na = std::upper_bound(
      sprongen_.begin(), sprongen_.end(), index,
      [](size_t i, const std::pair<uint32_t, uint32_t>& s) { return i < s.first; });
  return static_cast<int64_t>(index) + (na == sprongen_.begin() ? 1 : std::prev(na)->second);
}

Handler Gedcom::HandlerVoor(TagType t) const {
  switch (t) {
    case tag::kRecIndi:
      return Handler::Indi;
    case tag::kRecFam:
      return Handler::Fam;
    case tag::kRecObje:
    case tag::kRecSubm:
    case tag::kRecSubn:
    case tag::kRecRepo:
      return Handler::SlaOver;
    case 96:  // ORDI
      if (progen_) return Handler::Ordi;
      break;
    case tag::kLiv:
      if (progen_) return Handler::Liv;
      break;
    default:
      break;
  }
  return t < 0 ? Handler::Geen : HandlerVan(t);
}

// A value that starts with "@" + id + "@" is a pointer (dates excepted: their
// calendar escapes look alike); every other value has "@@" undone in place.
void Gedcom::Ontdubbel(Lexed& line) {
  if (line.waardeLengte == 0) return;
  char* w = tekst_.data() + line.waardeBegin;
  const uint32_t n = line.waardeLengte;
  if (const uint32_t id = IdLengte(line.tag, w, n); id > 0) {
    IdHoofdletters(w, id);
    line.pointerLengte = id;
    line.waardeBegin += id;
    line.waardeLengte = 0;
    return;
  }
  // Most values hold no "@" at all and are left untouched.
  const char* at = static_cast<const char*>(std::memchr(w, '@', n));
  if (at == nullptr) return;
  uint32_t uit = static_cast<uint32_t>(at - w);
  for (uint32_t j = uit; j < n; ++j) {
    w[uit++] = w[j];
    if (w[j] == '@' && j + 1 < n && w[j + 1] == '@') ++j;
  }
  line.waardeLengte = uit;
}

void Gedcom::LexRecordId(Lexed& line, std::string_view regel, size_t& i) {
  const int64_t fysiek = line.fysiek;
  const std::string_view woord = Tekst(line.tagBegin, line.tagLengte);
  if (woord.size() < 3 || woord.back() != '@') {
    StructuurFout(Vul(TranslateTekst("Regel %s: id %s mist de afsluitende @"),
                      {std::to_string(fysiek), std::string(woord)}),
                  fysiek);
  }
  while (i < regel.size() && IsBlank(regel[i])) ++i;
  const size_t b = i;
  while (i < regel.size() && !IsBlank(regel[i])) ++i;
  const TagType soort = RecordSoort(ZoekTag(regel.substr(b, i - b)));
  if (soort == 0) {
    StructuurFout(
        Vul(TranslateTekst("GEDCOM structuur onjuist op regel %s"), {std::to_string(fysiek)}),
        fysiek);
    return;
  }
  line.tag = soort;
  // A record's own text (a NOTE record's first line) follows its tag.
  if (i < regel.size()) {
    size_t w = i + 1;
    while (w < regel.size() && IsBlank(regel[w])) ++w;
    const uint32_t regelBegin = static_cast<uint32_t>(regel.data() - tekst_.data());
    line.waardeBegin = regelBegin + static_cast<uint32_t>(std::min(w, regel.size()));
    line.waardeLengte = static_cast<uint32_t>(regel.size() - std::min(w, regel.size()));
    Ontdubbel(line);
  }
  NieuwRecord(soort, woord, fysiek);
  Bewaar(line);
}

// The record of an id line that is kept at index bewaard_.
void Gedcom::NieuwRecord(TagType soort, std::string_view woord, int64_t fysiek) {
  uint32_t number = 0;
  switch (soort) {
    case tag::kRecIndi:
      ++countPersons;
      number = nextPersonId_++;
      indis_.push_back({static_cast<uint32_t>(bewaard_), number});
      break;
    case tag::kRecFam:
      ++countFamilies;
      number = nextRelatieId_++;
      fams_.push_back({static_cast<uint32_t>(bewaard_), number});
      break;
    default:
      break;
  }
  Xref x;
  x.soort = soort;
  x.line = static_cast<uint32_t>(bewaard_);
  x.number = number;
  // Pointers go to the first record of an id; a later one keeps its own
  // number so that it is still a person or relation of its own.
  if (xrefs_.VoegToeStraks(XrefTabel::Sleutel(woord), x, fysiek)) MeldDubbeleIds();
}

// --- Cursor ---

bool Gedcom::NextLine() {
  curJoined_.clear();
  if (nextIndex_ >= lines_.size()) {
    curIndex_ = nextIndex_;
    curLevel_ = 0;
    curTag_ = 0;
    curHandler_ = Handler::Geen;
    curValue_ = {};
    curPointer_ = {};
    curTagText_ = {};
    curFysiek_ = 0;
    return false;
  }
  curIndex_ = nextIndex_++;
  const Line& l = lines_[curIndex_];
  curLevel_ = l.level;
  curTag_ = l.tag;
  curHandler_ = HandlerVoor(l.tag);
  curFysiek_ = Fysiek(curIndex_);
  curTagText_ = Tekst(l.tagBegin, l.tagLengte);
  const uint32_t waardeBegin = WaardeBegin(curIndex_);
  const uint32_t pointerLengte = PointerLengte(curIndex_);
  curPointer_ = Tekst(waardeBegin - pointerLengte, pointerLengte);
  curValue_ = Tekst(waardeBegin, l.waardeLengte);
  // Continuations: the joiner keeps their blanks; only the end is trimmed.
  bool joined = false;
  while (nextIndex_ < lines_.size()) {
    const Line& v = lines_[nextIndex_];
    if (v.level <= curLevel_ || (v.tag != tag::kConc && v.tag != tag::kCont)) break;
    if (!joined) {
      curJoined_.assign(curValue_);
      joined = true;
    }
    RegelDelen d;
    d.tag = v.tag == tag::kConc ? "CONC" : "CONT";
    d.waarde = Tekst(WaardeBegin(nextIndex_), v.waardeLengte);
    VoegVervolgToe(curJoined_, d);
    ++nextIndex_;
  }
  if (joined) curValue_ = curJoined_;
  while (!curValue_.empty() && IsBlank(curValue_.back())) curValue_.remove_suffix(1);
  return true;
}

void Gedcom::SkipSubtree() {
  const uint32_t level = curLevel_;
  while (nextIndex_ < lines_.size() && lines_[nextIndex_].level > level) ++nextIndex_;
}

void Gedcom::SkipLine() { SkipSubtree(); }

// A table file refused a write: what follows would be a tree with holes.
void Gedcom::SchrijfFout() {
  if (!gestopt_) Melding(TranslateTekst("Helmrod kan record niet schrijven."), true, CurRegel());
  gestopt_ = true;
}

// --- Driver ---

// Ordinary pages: a run of records of one kind is far shorter than a huge
// page when the kinds take turns in the file.
constexpr size_t kPagina = 4096;
constexpr size_t kMiB = size_t{1} << 20;

void Gedcom::Teruggave::Los(const void* basis) {
  const uintptr_t b = reinterpret_cast<uintptr_t>(basis);
  const uintptr_t a = (b + van + kPagina - 1) / kPagina * kPagina;
  const uintptr_t e = (b + tot) / kPagina * kPagina;
  if (e <= a) return;
  // Anonymous memory: the pages are gone, and nothing reads them again.
  platform::ReleasePages(reinterpret_cast<void*>(a), e - a);
  van = e - b;
}

void Gedcom::Teruggave::Geef(const void* basis, size_t v, size_t t, bool aansluitend) {
  if (!aansluitend) {
    Los(basis);
    van = v;
  }
  tot = t;
  // Each call costs a flush of the page tables on every processor the
  // process ran on: one per run of records or per 2 MiB.
  if (tot - van >= 512 * kPagina) Los(basis);
}

void Gedcom::VergeetRecord(size_t eerste, size_t na) {
  if (eerste >= na || na > lines_.size()) return;
  // The text from the record's first tag to the end of its last line; read
  // before the lines go.
  const Line& laatste = lines_[na - 1];
  const size_t van = lines_[eerste].tagBegin;
  const size_t tot = std::max<size_t>(laatste.tagBegin + laatste.tagLengte,
                                      WaardeBegin(na - 1) + laatste.waardeLengte);
  // Runs on from the record before when only a level and blanks lie between.
  bool aansluitend = van >= tekstTerug_.tot && van - tekstTerug_.tot <= 8;
  for (size_t i = tekstTerug_.tot; aansluitend && i < van; ++i) {
    const char c = tekst_[i];
    aansluitend = IsBlank(c) || (c >= '0' && c <= '9');
  }
  if (tot > van) tekstTerug_.Geef(tekst_.data(), van, tot, aansluitend);
  regelsTerug_.Geef(lines_.data(), eerste * sizeof(Line), na * sizeof(Line),
                    eerste * sizeof(Line) == regelsTerug_.tot);
}

void Gedcom::VergeetBestand() {
  regelsTerug_ = tekstTerug_ = {};
  LaatLos(bron_.tekst);
  LaatLos(bron_.begin);
  LaatLos(lines_);
  LaatLos(sprongen_);
  LaatLos(apart_);
  xrefs_.clear();
  LaatLos(indis_);
  LaatLos(fams_);
  curValue_ = curPointer_ = curTagText_ = {};
  LaatLos(curJoined_);
  korteDatums_.clear();
  langeDatums_.clear();
}

// The tables and the links grow to sizes the check pass bounds: room for
// them at once, so that none is copied to a place twice its size on the
// way, which would stand in memory beside the old one.
void Gedcom::ReserveerRuimte() {
  size_t koppelingen = 0;
  for (const Line& l : lines_) {
    if (l.tag == tag::kHusb || l.tag == tag::kWife || l.tag == tag::kAsso) {
      koppelingen += 2;
    } else if (l.tag == tag::kChil) {
      koppelingen += 4;
    }
  }
  koppelingen_.reserve(koppelingen);
  // Filled link by link: in huge pages, not with a fault per small page.
  platform::GrotePaginas(koppelingen_.data(), koppelingen_.capacity() * sizeof(Koppeling));
  boom_->Records(Stamboom::kHuwelijk).Reserveer(fams_.size());
}

// Taken when the persons come, not before the families: room that is
// taken is touched at its start, and by then the families' lines are gone.
void Gedcom::ReserveerPersoonRuimte() {
  // A person has at most one birth and one death record.
  for (const size_t slot : {Stamboom::kPersoon, Stamboom::kGeboorte, Stamboom::kOverlijden})
    boom_->Records(slot).Reserveer(indis_.size());
}

void Gedcom::SchrijfTabellenVooruit() {
  for (const size_t slot :
       {Stamboom::kPersoon, Stamboom::kGeboorte, Stamboom::kHuwelijk, Stamboom::kOverlijden}) {
    DataFile& bestand = boom_->Records(slot);
    bestand.SchrijfVooruit(bestand.Count());
  }
}

std::unique_ptr<XrefVooraf> Gedcom::Vooraf(const std::vector<Record>& records, bool personen) {
  if (opzoekDeel == 0 || records.size() <= opzoekDeel) return nullptr;
  const auto pointers = [this, &records, personen](size_t n,
                                                   std::vector<XrefVooraf::Gevonden>& uit) {
    const uint32_t regel = records[n].line;
    const uint8_t level = lines_[regel].level;
    for (size_t k = regel + 1; k < lines_.size() && lines_[k].level > level; ++k) {
      const Line& l = lines_[k];
      if ((l.pointerLengte == 0 && !l.apart) || (personen && l.tag == tag::kFams)) continue;
      const uint32_t lengte = PointerLengte(k);
      if (lengte > 0) uit.push_back({Tekst(WaardeBegin(k) - lengte, lengte)});
    }
  };
  return std::make_unique<XrefVooraf>(xrefs_, records.size(), opzoekDeel, pointers,
                                      platform::DelenVooraf::Helpers());
}

void Gedcom::Process() {
  Melding(TranslateTekst("GEDCOM bestand verwerken"), false, 0);
  if (melder_) melder_->Status(TranslateTekst("GEDCOM bestand verwerken"));
  if (lines_.empty()) {
    Melding(TranslateTekst("Kan GEDCOM bestand niet verwerken"), true, 0);
    return;
  }
  if (heeftHead_) {
    nextIndex_ = headLine_;
    NextLine();
    ConvertHead();
  } else {
    Melding(TranslateTekst("GEDCOM bestand heeft geen HEADER record"), true, 0);
  }
  const int64_t totaal = static_cast<int64_t>(indis_.size() + fams_.size());
  int64_t gedaan = 0;
  BulkToevoegen bulk(*boom_);
  if (nieuweBoom) bulk.SorteerLater();
  const size_t bestaand = boom_->koppelingen.size();
  ReserveerRuimte();
  // The links fill their room family by family: its fresh pages are
  // cleared on a thread a little ahead of them, not one by one under the
  // conversion. Ahead by a huge page at most, which the links then fill.
  const Koppeling* const ruimte = koppelingen_.data();
  const size_t eersteKoppeling = koppelingen_.size();
  const std::span<std::byte> kamer = std::as_writable_bytes(
      std::span(koppelingen_.data() + eersteKoppeling, koppelingen_.capacity() - eersteKoppeling));
  std::optional<platform::TouchVoor> koppelingenVooraf;
  if (kamer.size() >= 4 * platform::kHugePage) koppelingenVooraf.emplace(kamer, kMiB);
  // A family's pointers name persons anywhere in the file, each look-up a
  // wait for memory twice over: they are made ahead, beside the loop.
  vooraf_ = Vooraf(fams_, false);
  for (size_t i = 0; i < fams_.size(); ++i) {
    if (gestopt_) break;
    if (melder_ && !melder_->Voortgang(totaal, gedaan)) {
      gestopt_ = true;
      break;
    }
    if (vooraf_) vooraf_->Bij(i);
    const Record& r = fams_[i];
    nextIndex_ = r.line;
    NextLine();
    ConvertFam(r);
    if (koppelingenVooraf) {
      if (koppelingen_.data() != ruimte) {
        koppelingenVooraf.reset();  // more links than the room held moved them
      } else {
        koppelingenVooraf->Gevuld((koppelingen_.size() - eersteKoppeling) * sizeof(Koppeling));
      }
    }
    VergeetRecord(r.line, nextIndex_);
    if (++gedaan % 1024 == 0 && nieuweBoom) SchrijfTabellenVooruit();
  }
  koppelingenVooraf.reset();
  vooraf_.reset();
  gezinKoppelingen_ = koppelingen_.size();
  ReserveerPersoonRuimte();
  // The persons fill one block in their order; its fresh pages are cleared
  // on a thread a little ahead of them.
  const std::span<std::byte> personen =
      indis_.empty() ? std::span<std::byte>()
                     : boom_->Personen().Reserveer(indis_.size(), indis_.back().number, false);
  std::optional<platform::TouchVoor> personenVooraf;
  if (personen.size() >= 4 * platform::kHugePage) personenVooraf.emplace(personen, 4 * kMiB);
  // The lines and the text of the persons lie in huge pages that giving
  // back the families' parts split: read a little ahead on a thread, their
  // pages cost the conversion no first read.
  std::optional<platform::LeesVoor> regelsVoor, tekstVoor;
  if (lines_.size() * sizeof(Line) >= 4 * platform::kHugePage) {
    regelsVoor.emplace(std::as_bytes(std::span(lines_)), 2 * kMiB);
    tekstVoor.emplace(std::as_bytes(std::span(tekst_.data(), tekst_.size())), 2 * kMiB);
  }
  // The same for the persons' parents' families and their witnesses.
  vooraf_ = Vooraf(indis_, true);
  for (size_t i = 0; i < indis_.size() && !gestopt_; ++i) {
    if (melder_ && !melder_->Voortgang(totaal, gedaan)) {
      gestopt_ = true;
      break;
    }
    if (vooraf_) vooraf_->Bij(i);
    if (regelsVoor) {
      regelsVoor->Gelezen(size_t{indis_[i].line} * sizeof(Line));
      tekstVoor->Gelezen(lines_[indis_[i].line].tagBegin);
    }
    nextIndex_ = indis_[i].line;
    NextLine();
    ConvertIndi(indis_[i]);
    if (personenVooraf) personenVooraf->Gevuld(personen.size() / indis_.size() * (i + 1));
    VergeetRecord(indis_[i].line, nextIndex_);
    if (++gedaan % 1024 == 0 && nieuweBoom) SchrijfTabellenVooruit();
  }
  vooraf_.reset();
  regelsVoor.reset();
  tekstVoor.reset();
  ZetOuderSoorten();
  LaatLos(eerstePartner_);
  VergeetBestand();
  // The links: appended, sorted once and written once; a link made twice
  // (a family given twice) is stored once.
  if (!koppelingen_.empty()) {
    std::vector<Koppeling> lijst;
    if (bestaand == 0) {
      lijst.swap(koppelingen_);
      // A stable sort would take a buffer of half the links: the place in
      // the list goes into the spare word the import never sets, so that
      // a sort in place keeps links of one key in the order they came.
      for (size_t i = 0; i < lijst.size(); ++i) lijst[i].reserved28 = static_cast<uint32_t>(i);
      SorteerKoppelingen(lijst);
      for (Koppeling& k : lijst) k.reserved28 = 0;
    } else {
      lijst = boom_->koppelingen.ToVector();
      lijst.insert(lijst.end(), koppelingen_.begin(), koppelingen_.end());
      LaatLos(koppelingen_);
      std::stable_sort(lijst.begin(), lijst.end(), [](const Koppeling& a, const Koppeling& b) {
        return CompareKoppeling(a, b) < 0;
      });
    }
    lijst.erase(std::unique(lijst.begin(), lijst.end(),
                            [](const Koppeling& a, const Koppeling& b) {
                              return CompareKoppeling(a, b) == 0;
                            }),
                lijst.end());
    boom_->koppelingen.Assign(std::move(lijst));
    if (!boom_->SlaIndexOp(Stamboom::kKoppelingIdx)) SchrijfFout();
  }
  if (!bulk.Finish()) SchrijfFout();
  if (!gestopt_) Melding(TranslateTekst("GEDCOM bestand verwerken gereed"), false, 0);
}

void Gedcom::ConvertHead() {
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    if (curTag_ == tag::kGedc) {
      ReadHeadGedc();
    } else if (curTag_ == tag::kSour) {
      ReadHeadSource();
    }
  }
  HandBack();
}

void Gedcom::ReadHeadSource() {
  sourceProgram_ =
      curValue_.empty() ? TranslateTekst("onbekend programma") : std::string(curValue_);
  std::string tekst = TranslateTekst("GEDCOM gemaakt met ") + sourceProgram_;
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    if (curTag_ == tag::kVers) {
      tekst += ' ';
      tekst += curValue_;
    }
  }
  HandBack();
  Melding(tekst, false, 0);
  std::string naam = sourceProgram_;
  for (char& c : naam) c = Upper(c);
  if (naam == "PRO-GEN") progen_ = true;
}

void Gedcom::ReadHeadGedc() {
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    if (curTag_ == tag::kVers)
      Melding(TranslateTekst("GEDCOM versie ") + std::string(curValue_), false, 0);
  }
  HandBack();
}

}  // namespace gedcom
