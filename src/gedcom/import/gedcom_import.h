// The GEDCOM import: a file of any size and origin becomes persons,
// relations, names, links, material and notes of a tree. Three passes: the
// file is read and decoded (gedcom/format), every line is lexed into a
// vector that points into the decoded text (the check pass, which also fixes
// every person and relation id), and the INDI and FAM records are converted.
// Links are gathered in memory, sorted and written once; persons go in
// through one bulk scope; notes are gathered per record and stored once.
// Everything the import cannot take over is reported with its physical line
// number. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gedcom/format/gedcom_datum.h"
#include "gedcom/format/tekenset.h"
#include "gedcom/import/datum_cache.h"
#include "gedcom/import/xref_tabel.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/koppeling.h"
#include "records/overlijden.h"
#include "records/persoon_rec.h"

class Stamboom;
struct HUWELIJK;

namespace gedcom {

// What the import tells its caller. The dialog implements it, the tests
// fake it; the defaults do nothing and never stop.
class ImportMelder {
 public:
  virtual ~ImportMelder() = default;
  // done of total; false asks the import to stop.
  virtual bool Voortgang(int64_t /*totaal*/, int64_t /*gedaan*/) { return true; }
  // A Dutch, translated message; regel is the physical line of the file it
  // is about (0 for none).
  virtual void Melding(const std::string& /*tekst*/, bool /*fout*/, int64_t /*regel*/) {}
  // The same for a message that names characters Windows-1252 lacks: tekst
  // names them by code point, getoond (for a screen) shows them.
  virtual void MeldingGetoond(const std::string& tekst, const std::u16string& /*getoond*/,
                              bool fout, int64_t regel) {
    Melding(tekst, fout, regel);
  }
  virtual void Status(const std::string& /*tekst*/) {}
  // After the check pass of a file with faults in its structure (no
  // trailer, a record cut off, level jumps, ...): false keeps the target as
  // it is and ends the import.
  virtual bool StructuurAkkoord(int64_t /*fouten*/, const std::string& /*eerste*/) { return true; }
};

// Tag codes; several names share one (see InitGedcomTags).
using TagType = int16_t;
namespace tag {
inline constexpr TagType kOnbekend = 0;
inline constexpr TagType kRecIndi = -1, kRecFam = -2, kRecNote = -3, kRecSour = -4, kRecObje = -5,
                         kRecSubm = -6, kRecSubn = -7, kRecRepo = -8;
inline constexpr TagType kAbbr = 1, kAddr = 2, kAlia = 10, kAsso = 14, kAuth = 15, kBirt = 20,
                         kChan = 28, kChil = 30, kConc = 35, kCont = 38, kDate = 44, kDateX = 45,
                         kEduc = 53, kEmig = 55, kEven = 58, kFam = 59, kFamc = 60, kFams = 62,
                         kFile = 65, kFore = 66, kForm = 67, kGedc = 68, kGivn = 69, kHead = 71,
                         kHusb = 73, kImmi = 75, kIndi = 76, kName = 85, kNatu = 87, kNick = 89,
                         kNote = 91, kNpfx = 92, kNsfx = 93, kObje = 94, kOccu = 95, kOrdi = 96,
                         kPage = 98, kPatr = 99, kPedi = 100, kProp = 105, kPubl = 106, kRefn = 108,
                         kRela = 109, kReli = 110, kRepo = 111, kResi = 112, kRfn = 115, kRin = 116,
                         kSex = 118, kSour = 121, kSpfx = 122, kSubm = 126, kSubn = 127,
                         kSurn = 128, kText = 131, kTitl = 133, kTrlr = 134, kType = 135,
                         kVers = 136, kWife = 137, kWitn = 139;
inline constexpr TagType kInquBirt = 148, kInquRela = 149, kInquChil = 150, kInquDeat = 151,
                         kInquVar1 = 152, kInquVar2 = 153, kInquVar3 = 154, kInquVar1Cat = 155,
                         kInquVar2Cat = 156, kInquVar3Cat = 157, kPrivate = 161, kObjection = 162,
                         kNoCheck = 163, kBold = 164, kItalic = 165, kUnderline = 166, kColor = 167,
                         kReference = 168, kNoChild = 171, kNoPartner = 172, kSortChild = 173,
                         kSortPartner = 174, kQuay = 175, kQuayHusb = 176, kQuayWife = 177,
                         kMent = 182, kLiv = 183, kRefnAs = 185, kSurnAs = 186, kNameFirsAs = 187,
                         kNamePrefAs = 188, kNickAs = 189, kTitlAs = 197, kSpfxAs = 200;
inline constexpr TagType kCaus = 26, kPlac = 102, kTime = 141, kChur = 147, kPublish = 160,
                         kWeight = 169, kLength = 170, kPlacAs = 190, kCausAs = 191;
}  // namespace tag

// Empties a container and gives its memory back, which `x = {}` does not:
// that picks the assignment from an empty list, which only clears.
template <class T>
void LaatLos(T& x) {
  T().swap(x);
}

// A value without the blanks and control bytes around it.
inline std::string_view Trim(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

// A callable borrowed for the length of one call: unlike a std::function it
// never copies the callable to the heap, which a walk over the sub-lines of
// every fact of a million persons would do each time.
class DoeRef {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, DoeRef>) DoeRef(F&& f)
      : doel_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        roep_([](void* d) { (*static_cast<std::remove_reference_t<F>*>(d))(); }) {}
  void operator()() const { roep_(doel_); }

 private:
  void* doel_;
  void (*roep_)(void*);
};

// Fills the process-wide tag map on its first call.
void InitGedcomTags();
// The code of a tag name (any letter case); 0 when it is not in the table.
TagType ZoekTag(std::string_view naam);
// The first name of a tag code; empty when it has none.
std::string_view TagNaam(TagType code);

// What converts a line: chosen by its tag when it is lexed.
enum class Handler : uint8_t {
  Geen,
  Head,
  Indi,
  Fam,
  Name,
  Famc,
  Asso,
  Obje,
  // The record handlers that only skip (SUBM, SUBN, REPO, OBJE records).
  SlaOver,
  // Facts and bookkeeping of a person.
  Occu,
  Reli,
  Educ,
  Titl,
  Immi,
  Emig,
  Natu,
  Prop,
  Ment,
  Even,
  Resi,
  New,
  // Life events of a person.
  Birt,
  Bapm,
  Deat,
  Buri,
  Crem,
  Tbs,
  Vrm,
  Onb,
  Privacy,
  // Relation events.
  Marr,
  Marb,
  Div,
  Ordi,
  Liv,
};

// Whether a handler belongs to a person or to a relation.
inline bool IsPersoonHandler(Handler h) { return h >= Handler::Occu && h <= Handler::Privacy; }
inline bool IsRelatieHandler(Handler h) { return h >= Handler::Marr && h <= Handler::Liv; }

class Gedcom {
 public:
  // Set by the caller before Import.
  std::string fileName;
  bool optPrefixes = true;
  bool optNameCase = false;
  bool optUnsupportedToNote = false;
  Tekenset charset = Tekenset::Automatisch;
  // The target is a new tree that is written and closed right after the
  // import: the added persons stay unsorted (the caller sorts them with
  // Personen::SorteerToegevoegde once it has written and let go of the
  // tables' memory images), and the record files write their images out
  // in pieces as they grow.
  bool nieuweBoom = false;
  // Lines between two progress reports of the check pass.
  int64_t voortgangStap = 4096;
  // Lines per part of the check pass's lexing side by side; 0 lexes every
  // line in order on the calling thread.
  size_t checkDeel = size_t{1} << 16;
  // Records per part of the look-ups the conversion's loops make ahead on
  // threads beside them; 0 makes every look-up where it is needed.
  size_t opzoekDeel = 512;

  // Imports fileName into the target. nextPersonId 0 continues after the
  // tree's highest person id. True when the import ran to its end.
  bool Import(Stamboom* target, ImportMelder* melder, uint32_t nextPersonId = 0);
  // The same on bytes already read (tests, benchmarks).
  bool ImportBytes(Stamboom* target, ImportMelder* melder, std::string bytes,
                   uint32_t nextPersonId = 0);

  // The passes. Load decodes; Check lexes (false when the user stopped);
  // Process converts. Public for the parse benchmark.
  bool Load(GedcomBuffer bytes);
  bool Check();
  void Process();
  void Reset();

  // Counts of the check pass.
  int64_t countPersons = 0, countFamilies = 0, countNotes = 0, countSources = 0, countMedia = 0;
  // The counts of the last import's check pass, kept after it for its
  // summary (the fields above are emptied at its end).
  struct Tellingen {
    int64_t persons = 0, families = 0, notes = 0, sources = 0, media = 0;
    // Faults in the file's structure, and the message of the first.
    int64_t structuurFouten = 0;
    std::string eersteStructuurFout;
  } laatsteTelling;
  size_t AantalRegels() const { return lines_.size(); }
  const std::string& SourceProgram() const { return sourceProgram_; }

  // Name case of a text, in place (only with optNameCase).
  void ConvertNameCase(std::string& tekst) const;

 private:
  // A line as the lexer finds it.
  struct Lexed {
    uint32_t tagBegin = 0, tagLengte = 0;  // at most kMaxTag
    uint32_t waardeBegin = 0, waardeLengte = 0;
    uint32_t pointerLengte = 0;  // "@ID@", upper case, just before the value
    uint32_t level = 0;
    uint32_t fysiek = 0;  // physical line, from 1 (a file holds at most 1 GiB)
    TagType tag = 0;
  };
  // A line as it is kept. Millions of these stand in memory at once, so 16
  // bytes: the physical line comes from sprongen_, and the rare value that
  // lies far from its tag or pointer of over 255 characters from apart_.
  struct Line {
    uint32_t tagBegin = 0;
    uint32_t waardeLengte = 0;
    TagType tag = 0;
    uint8_t level = 0;
    uint8_t tagLengte = 0;
    uint16_t gat = 0;  // from the end of the tag to the value, pointer included
    uint8_t pointerLengte = 0;
    bool apart = false;
  };
  static_assert(sizeof(Line) == 16);
  using Xref = gedcom::Xref;
  struct Record {
    uint32_t line;
    uint32_t number;
  };

  // Import and ImportBytes; the bytes become the decoded text.
  bool Importeer(Stamboom* target, ImportMelder* melder, GedcomBuffer bytes, uint32_t nextPersonId);

  // Lexer.
  bool LexLine(size_t fysiekIndex, std::string_view regel);
  void ReserveerIds(size_t regels);
  void LexRecordId(Lexed& line, std::string_view regel, size_t& i);
  void NieuwRecord(TagType soort, std::string_view id, int64_t fysiek);
  void Ontdubbel(Lexed& line);
  void Bewaar(const Lexed& line);
  // The lexing side by side: each line is first marked (kGemerkt) at its
  // physical index with its text's bounds; those that need nothing of the
  // lines before them become their Line there, the others are lexed in
  // order by LexLine.
  void LexVooraf(size_t eerste, size_t na);
  bool LexAlleen(std::string_view regel, uint32_t basis, Line& uit);
  static constexpr uint8_t kGemerkt = 0xFF;  // a level no line has
  // The kept form of a line; false when its value lies too far from its
  // tag or its pointer is too long for it.
  static bool Kort(const Lexed& l, Line& s);
  // Puts a lexed line behind the lines kept so far.
  void Plaats(const Line& s, uint32_t fysiek);
  // A line deeper than one below the line before it is kept: its walk
  // handles it as a sub-line of that line.
  void MeldNiveauSprong(uint32_t level, int64_t fysiek) {
    if (bewaard_ > 0 && level > lines_[bewaard_ - 1].level + 1u) SprongFout(level, fysiek);
  }
  void SprongFout(uint32_t level, int64_t fysiek);
  void TelTag(TagType tag);
  // The lines kept so far in the check pass; lines_ holds the lines lexed
  // ahead behind them.
  size_t bewaard_ = 0;
  uint32_t WaardeBegin(size_t index) const;
  uint32_t PointerLengte(size_t index) const;
  int64_t Fysiek(size_t index) const;
  Handler HandlerVoor(TagType tag) const;

  // Cursor.
  bool NextLine();
  void HandBack() { nextIndex_ = curIndex_; }
  void SkipSubtree();
  std::string_view Tekst(uint32_t begin, uint32_t lengte) const {
    return std::string_view(tekst_).substr(begin, lengte);
  }

  // Records and handlers.
  void ConvertHead();
  void ReadHeadSource();
  void ReadHeadGedc();
  void ConvertIndi(const Record& rec);
  void ConvertFam(const Record& rec);
  void ConvertName(PERSOON_REC& p, std::string& note);
  // A TITL value of the person: the record of a title of its NAME with the
  // same title, which the TITL line's fact takes the place of.
  std::optional<uint32_t> TitelVanNaam(std::string_view titel);
  void TweedeNaam(const PERSOON& p);
  void ConvertFamc(PERSOON_REC& p, std::string& note);
  void ConvertAsso(PERSOON_REC& p, std::string& note);
  void ConvertObje(PERSOON_REC& p, std::string& note, uint32_t& materiaal);
  void LeesObjeRegels(uint32_t level, uint32_t& pad, uint32_t& beschrijving, int32_t& soort,
                      uint8_t& vlaggen);

  // Facts, address and bookkeeping of a person.
  void ConvertPersoonHandler(PERSOON_REC& p, std::string& note);
  void ConvertOccu(PERSOON_REC& p);
  void ConvertReli(PERSOON_REC& p);
  void ConvertEduc(PERSOON_REC& p);
  void ConvertTitl(PERSOON_REC& p);
  void ConvertImmi(PERSOON_REC& p);
  void ConvertEmig(PERSOON_REC& p);
  void ConvertNatu(PERSOON_REC& p);
  void ConvertProp(PERSOON_REC& p);
  void ConvertMent(PERSOON_REC& p);
  void ConvertEven(PERSOON_REC& p);
  void ConvertResi(PERSOON_REC& p);
  void ConvertNew(PERSOON_REC& p, std::string& note);
  void ReadAddress(FEIT& f, std::string& note);
  void AdresPlaats(FEIT& f, std::string& note, bool stad);
  void ReadChange(PERSOON_REC& p);
  // The sub-lines of a fact; the fact is added at the end.
  struct FeitLezing;
  void LeesFeit(FeitLezing& lezing);

  // Life events of a person; the side records live in geboorte_ and
  // overlijden_ while the INDI record is read and are written once after it.
  void ConvertBirt(PERSOON_REC& p);
  void ConvertBapm(PERSOON_REC& p);
  void ConvertDeat(PERSOON_REC& p);
  void ConvertBuri(PERSOON_REC& p, uint8_t soort);
  void ConvertBirthRegistration(PERSOON_REC& p);
  void ConvertDeathRegistration(PERSOON_REC& p);
  void ConvertRegistratie(std::string& note, uint32_t& datum, uint32_t& bron);
  void ConvertPrivacy(PERSOON_REC& p);
  void BeginZijrecords(uint32_t persoonId);
  void SchrijfZijrecords(PERSOON_REC& p);

  // Relation events.
  void ConvertRelatieHandler(HUWELIJK& h, std::string& note);
  void ConvertMarr(HUWELIJK& h, std::string& note);
  void ConvertMarb(HUWELIJK& h, std::string& note);
  void ConvertDiv(HUWELIJK& h, std::string& note);
  void ConvertOrdi(HUWELIJK& h, std::string& note);
  void ConvertLiv(HUWELIJK& h, std::string& note);
  int ReadRelationType(HUWELIJK& h);
  int32_t ReadQuality(std::string& note);
  void ReadChildQuality(std::string& note, int32_t& vader, int32_t& moeder);

  // Walks every line below the current one and hands each to doe. A line
  // with a handler of its own is reported and kept in the note with all its
  // sub-lines, never followed: no structure nests into itself. With
  // zonderType the TYPE lines right below are passed over (read first by
  // the caller, so that the order of the lines does not decide where a
  // value goes).
  void LoopSub(std::string& note, TagType context, bool zonderType, DoeRef doe);
  // The values of the TYPE lines right below the current line; the cursor
  // does not move.
  std::vector<std::string> TypeWaarden();

  // A DATE or _DATE value: false when the parser did not understand it (its
  // text is then kept in the note and reported).
  bool LeesDatum(std::string& note, DatumLezing& uit);
  // ParseDatePeriod, remembered for the short texts: a file of many
  // persons gives the same dates again and again.
  DatumLezing LeesPeriode(std::string_view tekst);
  void DatumNaar(std::string& note, uint32_t& veld, bool vervang);
  void TekstNaar(size_t poolNummer, uint32_t& veld);
  // The alias (sort form) of a text field.
  void ZetAlias(size_t poolNummer, uint32_t veld);
  uint32_t VoegTekstToe(size_t poolNummer, uint32_t id, std::string_view tekst,
                        std::string_view prefix = {});

  // Texts.
  std::string ReadNoteText();
  uint32_t ReadSourceText();
  std::string GatherNote();
  std::string GatherSource();
  uint32_t RecordTekst(uint32_t regel, size_t poolNummer, std::string (Gedcom::*verzamel)());
  static void AppendNote(std::string& note, std::string_view tekst, std::string_view prefix = {});
  uint32_t StoreText(size_t poolNummer, std::string_view tekst);
  std::string PoolTekst(size_t poolNummer, uint32_t id) const;
  void ReportUnsupported(std::string& note, TagType context, bool naarNotitie);
  // The message of ReportUnsupported alone, once per context, level and tag.
  void MeldNietOndersteund(TagType context);
  void SkipLine();

  // The record a pointer names when it is of the kind, else null (reported).
  Xref* Verwijzing(TagType soort1, TagType soort2 = 0);
  // An integer value, or reported and kept in the note.
  bool LeesGetal(std::string& note, int32_t& uit);

  void Melding(const std::string& tekst, bool fout, int64_t regel);
  void MeldingGetoond(const std::string& tekst, const std::u16string& getoond, bool fout,
                      int64_t regel);
  // A fault in the structure of the file: reported and counted.
  void StructuurFout(const std::string& tekst, int64_t regel);
  // Adds the ids that wait and reports those that were there already.
  void MeldDubbeleIds();
  // Stops the import after a failed write.
  void SchrijfFout();
  int64_t CurRegel() const { return curFysiek_; }
  std::string CurTagTekst() const;

  Stamboom* boom_ = nullptr;
  ImportMelder* melder_ = nullptr;
  bool gestopt_ = false;

  GedcomTekst bron_;
  decltype(GedcomTekst::tekst)& tekst_ = bron_.tekst;
  std::vector<Line, platform::GrootAllocator<Line>> lines_;
  // From each first index on, the physical line is the index plus this.
  std::vector<std::pair<uint32_t, uint32_t>> sprongen_;
  // By index: where the value begins, and the pointer's length.
  std::unordered_map<uint32_t, std::pair<uint32_t, uint32_t>> apart_;
  bool progen_ = false;  // ORDI and _LIV are relation events
  XrefTabel xrefs_;
  std::vector<Record> indis_, fams_;
  std::unordered_set<std::string> reported_;
  std::string sourceProgram_;
  uint32_t headLine_ = 0;
  bool heeftHead_ = false;
  bool heeftTrlr_ = false;
  int64_t structuurFouten_ = 0;
  std::string eersteStructuurFout_;
  uint32_t nextPersonId_ = 0;
  uint32_t nextRelatieId_ = 0;

  // The cursor.
  uint32_t curLevel_ = 0;
  TagType curTag_ = 0;
  Handler curHandler_ = Handler::Geen;
  std::string_view curValue_;
  std::string curJoined_;
  std::string_view curPointer_;
  std::string_view curTagText_;
  int64_t curFysiek_ = 0;
  size_t curIndex_ = 0, nextIndex_ = 0;

  // Links of the import, written once at the end. The parent kind a FAMC
  // line gives a child in a family (by child and relation id) is put on the
  // family's child links once every person is read: a map per child link
  // would cost more than the links themselves.
  std::vector<Koppeling> koppelingen_;
  size_t gezinKoppelingen_ = 0;  // the links the FAM records made come first
  std::unordered_map<uint64_t, int32_t> ouderSoort_;
  // The first partner of each family with two (0 for the others), indexed
  // by relation id from eersteRelatie_ on: the ids are close together, so a
  // witness finds the family's partner in one step.
  std::vector<uint32_t> eerstePartner_;
  uint32_t eersteRelatie_ = 0;
  void ZetEerstePartner(uint32_t relatie, uint32_t partner);
  uint32_t EerstePartner(uint32_t relatie) const;
  void ZetOuderSoorten();
  // Room for what the conversion adds, before it starts.
  void ReserveerRuimte();
  void ReserveerPersoonRuimte();
  // The look-ups of the pointers of a loop over records, made ahead beside
  // it (XrefVooraf); none for a loop of one part. A person's FAMS pointers
  // are left out: its families are read from their own records.
  std::unique_ptr<XrefVooraf> Vooraf(const std::vector<Record>& records, bool personen);
  std::unique_ptr<XrefVooraf> vooraf_;  // the loop's, while it runs
  // The entry of the current line's pointer, or nullptr.
  Xref* ZoekPointer();
  // A new tree: the record files with room for all of the conversion
  // write out what they hold so far (DataFile::SchrijfVooruit).
  void SchrijfTabellenVooruit();
  // What only the reading of the file needs, freed before the links are
  // sorted.
  void VergeetBestand();
  // The lines and text of a person or family record are read once, when it
  // is converted (notes, sources and material are read where they are
  // referred to): the memory of lines eerste up to na is given back behind
  // the conversion, in whole pages of runs of such records.
  void VergeetRecord(size_t eerste, size_t na);
  struct Teruggave {
    size_t van = 0, tot = 0;  // bytes not read again and not yet given back
    // Bytes [van, tot) are done; aansluitend: nothing that is still read
    // lies between them and the bytes done before.
    void Geef(const void* basis, size_t van, size_t tot, bool aansluitend);
    void Los(const void* basis);
  };
  Teruggave regelsTerug_, tekstTerug_;
  bool referentieGezet_ = false;
  // The person being read has had a NAME that named it.
  bool naamGelezen_ = false;
  // The title facts that the person's NAME made (NSFX, the text after the
  // surname), each with its title as compared, and the TITL values read so
  // far: a title is kept once, the TITL line's where there is one.
  struct NaamTitel {
    uint32_t recordNr;
    std::string sleutel;
  };
  std::vector<NaamTitel> naamTitels_;
  std::vector<std::string> titlTeksten_;

  // The side records of the person being read.
  GEBOORTE geboorte_;
  OVERLIJDEN overlijden_;
  bool heeftGeboorte_ = false, heeftOverlijden_ = false;
  std::string geboorteNotitie_, overlijdenNotitie_, publicatieNotitie_;
  bool livGemeld_ = false;

  // The readings of date texts read before: most in slots of 32 bytes, a
  // longer text (a period with whole dates) in slots of 64.
  DatumCache<32> korteDatums_;
  DatumCache<64> langeDatums_;
};

}  // namespace gedcom
