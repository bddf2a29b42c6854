// One run of a report template: the syntax pass that checks the text and
// merges its libraries, and the execution pass that copies plain text,
// decides tests, alternatives and blocks, hands every tag to the tag table
// and writes its value. Runs on the report thread; everything it shows goes
// through SjabloonGebruiker. One Sjab per run; not copyable.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/datum.h"
#include "reports/engine/extended_file.h"
#include "reports/engine/tag_tokens.h"

class Stamboom;
class SjabloonGebruiker;
struct PERSOON_REC;
struct Koppeling;
struct FEIT;
struct HUWELIJK;
struct PersoonData;
class LusLeden;
class Memo;
struct SjabSetStaat;
class RapportZandbak;
struct Aantekening;

// The most output a run may hold in one text in memory, and write to disk
// in all; past either it stops with a line in its log.
inline constexpr int64_t kMaxUitvoerGeheugen = int64_t{256} * 1024 * 1024;
inline constexpr int64_t kMaxUitvoerSchijf = int64_t{2048} * 1024 * 1024;

// How deep blocks, brackets, sub-templates and function calls may nest, all
// counted together. Deeper templates end with "Sjabloon te diep genest".
inline constexpr int kMaxSjabloonDiepte = 200;

// The parameters of one run and, after it, its status: handed to the run,
// never kept process-wide. The clock, version and folder numbering can be
// replaced, so that a run's output compares byte for byte.
struct ExportResultaten {
  std::string sjabloon;  // the template file
  std::string data_map;  // output root: every folder the run makes lies under it
  std::string uitvoer_type = "HTML";
  std::string pakket_lib_map;     // a report package's library folder, or empty
  std::string gebruiker_lib_map;  // "lib User"
  std::string programma_lib_map;  // "lib Helmrod"
  bool zonder_gebruiker_lib = false;
  bool datum_woorden = false;              // dates in words when shown without a format
  bool datum_dagnaam = false;              // with the weekday
  std::string versie;                      // program version for the version tags
  std::function<uint32_t()> uniek_nummer;  // output folder numbering; NextUniqueId when empty
  std::function<Datum()> vandaag;          // the clock; DatumVandaag when empty
  std::function<uint32_t()> tijd_ms;       // milliseconds since midnight
  // Stops the run at its next token (the report dialog's stop button).
  std::atomic<bool> afbreken{false};
  // Tokens, and milliseconds from the start, after which the run stops as
  // if stopped by the user, with a line in its log; 0 = no limit.
  int64_t max_tokens = 0;
  int64_t max_ms = 0;
  // Bytes of output in one text in memory, and written to files in all,
  // after which the run stops the same way; 0 = no limit.
  int64_t max_geheugen = kMaxUitvoerGeheugen;
  int64_t max_schijf = kMaxUitvoerSchijf;

  // Filled by the run.
  int32_t fouten = 0;           // level-2 messages
  std::string uitvoer_map;      // the folder of the result, with its "/"
  std::string uitvoer_naam;     // the result's file name; "index.html" when a file tag opened it
  std::string resultaat_tekst;  // a result kept in memory, without a file of its own
  // The start person may not be published. Kept apart from the error count,
  // so that a later error cannot hide it.
  std::atomic<bool> niet_publiceerbaar{false};
  // The report dialog's view of the run (RapportStatus); written by the run's
  // thread, read by the dialog.
  std::atomic<int> status{6};
};

// Run statuses of the report dialog.
enum RapportStatusCode : int {
  kRapportKlaar = 0,
  kRapportAfgebroken = 1,
  kRapportBezig = 2,
  kRapportFouten = 3,
  kRapportGestart = 4,
  kRapportNietPubliceerbaar = 5,
  kRapportVoorbereid = 6,
};

// The status at the end of a run: a person that may not be published wins
// over everything, then a stop by the user, then errors.
int RapportEindStatus(bool afbreken, bool nietPubliceerbaar, int32_t fouten);

// The state of one block level; every nested block works on its own copy.
struct environment {
  const Koppeling* relation = nullptr;
  const FEIT* fact = nullptr;
  Memo* item = nullptr;  // the photo of a photo loop's pass
  const PERSOON_REC* owner = nullptr;
  int32_t firstLast = 0;
  int16_t memberType = 0;
  int32_t counter = 0;
  uint8_t mode = 4;
  const PERSOON_REC* ownerPerson = nullptr;
  int32_t total = 0;
  const Aantekening* note = nullptr;  // the note of an annotation loop's pass
  std::string itemText;
  int32_t itemField = 0;
  Datum itemDate;
  Datum contextDate;
  int32_t compareDepth = 0;
  int32_t quality = 0;
  int32_t paramContext = 0;
};

// Block modes.
enum BlokModus : uint8_t {
  kModusAlles = 0,      // "[&": every value must be present
  kModusEen = 1,        // some value must be present
  kModusControle = 2,   // only checked and skipped
  kModusVergelijk = 3,  // inside "[?"
  kModusUitvoeren = 4,
  kModusVerzamel = 5,
};

// One parameter of a tag.
struct Parm {
  enum Soort : uint8_t { kTag = 0, kTekst = 1, kGetal = 2, kGeen = 3 };
  int16_t tag = 0;
  std::string tekst;
  uint8_t soort = kGeen;
  int32_t getal = 0;
};
inline constexpr int kMaxParms = 16;
inline constexpr int kMaxGelezenParms = 6;
inline constexpr size_t kMaxParmTekst = 4000;

// The value of a tag. Kinds: 0 number, 1 date, 2 clock time to the minute,
// 3 text, 4 clock time to the second, 5 packed Tijd to the hundredth.
struct SjabWaarde {
  uint8_t soort = 3;
  std::string tekst;
  Datum datum;
  int32_t getal = 0;
  int32_t tijd = 0;
};

class Sjab;

// What a tag handler gets: the interpreter contract of a run.
struct TagAanroep {
  extendedFile& in;
  extendedFile& uit;
  SjabWaarde& waarde;
  int16_t tag;
  const PERSOON_REC* persoon;
  environment& env;
  int& aantal;
  Parm* parms;
  bool& escape;
};

// A tag's numeric result.
inline void Getal(TagAanroep& a, int32_t n) {
  a.waarde.soort = 0;
  a.waarde.getal = n;
}

class Sjab {
 public:
  Sjab(Stamboom* boom, SjabloonGebruiker& gebruiker, ExportResultaten& resultaten);
  ~Sjab();
  Sjab(const Sjab&) = delete;
  Sjab& operator=(const Sjab&) = delete;

  // Both passes over the template read into in; log receives plain text
  // outside file tags, messages and trace lines. 1 when the text was run to
  // its end, 0 when stopped or when the check found errors.
  int Run(extendedFile& in, extendedFile& log, const PERSOON_REC* start);
  // The syntax pass alone (the first half of Run): the error count.
  int Controleer(extendedFile& in, extendedFile& log);

  // A name or path on disk (native) as a tag's value in the output: every
  // letter Windows-1252 holds as its byte, every other one as a character
  // reference (HTML, XML) or "\uN?" (RTF), escaped already, so the tag's
  // own escape goes off. A plain text output cannot hold such a letter: it
  // becomes "?" and the log says so, once for each name.
  std::string PadTekst(std::string_view pad, TagAanroep& a);
  // The same for any text of the run's own: melding names what lost
  // letters in the log.
  std::string PadTekst(std::string_view pad, bool escape, const extendedFile& in,
                       std::string_view melding);

  // During a run the person of a block is always a PersoonData: Run wraps
  // the start person, and the loops pass their members.
  int ExecuteBlock(extendedFile& in, extendedFile& uit, const PERSOON_REC* persoon, environment env,
                   bool all);
  // -1 no value handling; 0 the value in the slots; above 0 a value even
  // when the text is empty.
  int ExecuteTag(TagAanroep& a);
  int ReadParms(extendedFile& in, extendedFile& uit, Parm* parms, const PERSOON_REC* persoon,
                const environment& env);
  void Test(extendedFile& in, extendedFile& uit, bool passed, const PERSOON_REC* persoon,
            const environment& env);
  void CallFunction(extendedFile& in, extendedFile& uit, int32_t index, const PERSOON_REC* persoon,
                    const environment& env);
  int16_t CheckSyntax(extendedFile& in, extendedFile& uit);

  // Value output.
  std::string Render(const SjabWaarde& w, int aantal, const Parm* parms, bool& escape) const;
  // boom_tekst: the text came from the tree, so "<NT>" in it is text too.
  std::string WriteValue(extendedFile& in, extendedFile& uit, const environment& env,
                         std::string tekst, bool escape, bool boom_tekst = false);
  void Escape(std::string& tekst, bool boom_tekst = false) const;
  // A value that holds a text in its marked form (platform/cp1252.h: an
  // answer typed in a script Windows-1252 lacks) as written to where it
  // goes: a file-name pattern, a folder text or a tag's parameter keeps the
  // marked form, which becomes the name on disk with every letter; the
  // output gets it as PadTekst writes a name.
  std::string GemerkteWaarde(std::string_view tekst, bool escape, bool boom_tekst,
                             const environment& env, const extendedFile& in);
  std::string FormatDatum(Datum d, std::string_view formaat) const;

  // A line in the log: the message, its line and file. Level 2 counts.
  void Error(std::string_view melding, int niveau, const extendedFile& in);
  void SyntaxError(int16_t verwacht, int16_t gevonden, int niveau, const extendedFile& in);
  void Trace(std::string_view label, const extendedFile& in);
  void Progress();
  // Stops the run once the text uit holds in memory, or all it wrote to
  // disk, passes the run's bound.
  void BewaakUitvoer(const extendedFile& uit);
  // Reports the first failed write of uit (level 2) and ends the run.
  void MeldSchrijfFout(extendedFile& uit, const extendedFile& in);
  // The run wrote the file at pad without flushing it: its folder is flushed
  // once when the run ends. bytes count toward the run's bound on disk.
  void Geschreven(const std::string& pad, int64_t bytes);

  // A tag answers with this value from now on (tests and the harness).
  void ZetVasteWaarde(int16_t tag, SjabWaarde waarde, int resultaat = 0);
  // A tag runs this in place of its handler from now on (tests and the
  // harness give tags their effects this way).
  using TagHandler = std::function<int(Sjab&, TagAanroep&)>;
  void ZetTagHandler(int16_t tag, TagHandler handler);
  // The start person may not be published: the run stops and the dialog
  // says so, whatever errors follow.
  void MarkeerNietPubliceerbaar();

  // The trace switch: it stays as a template left it for later runs.
  static std::atomic<bool> trace_aan;

  TagTokens& tags() { return tags_; }
  ExportResultaten& resultaten() { return res_; }
  SjabloonGebruiker& gebruiker() { return gebruiker_; }
  // The library results as the check left them.
  const std::string& bibliotheek_resultaten() const { return bibliotheken_na_controle_; }
  int32_t fouten() const { return fouten_; }
  bool gestopt() const { return stop_; }
  bool afgebroken() const { return afgebroken_; }
  int32_t call_depth() const { return call_depth_; }
  int64_t tokens() const { return tokens_; }

  std::string output_type = "HTML";
  std::string output_folder;
  uint8_t index_flag = 0;
  uint8_t template_progress = 0;
  int32_t relation_depth = 0;

  // Person values, family loops and relation values (persoon_tags.cpp,
  // familie_lussen.cpp, relatie_tags.cpp).
  // A pool text for output: its macro files copied, its macros stripped.
  std::string PoolTekst(int pool, uint32_t id, const extendedFile& in);
  // Copies the files the text names by path macros into the output folder,
  // each once per run; only files that really lie in their macro's folder.
  void KopieerMateriaal(std::string_view tekst, const extendedFile& in);
  std::string Leeftijd(const PERSOON_REC& persoon) const;
  std::string LeeftijdOp(const PERSOON_REC& persoon, Datum eind) const;
  // The person's first photo, or null.
  std::unique_ptr<Memo> EersteFoto(const PERSOON_REC& persoon);
  // Places the photo's picture in the output folder once per run and
  // source file; its output name, empty when it was not placed.
  std::string PlaatsFoto(Memo& item, const extendedFile& in);
  // The picture of this source was refused or could not be placed.
  bool FotoNietGeplaatst(const std::string& bron) const { return foto_mislukt_.count(bron) != 0; }
  // The record of a partner link; false when the tree has none or a
  // partner may not be published. Never writes.
  bool GetHuwelijk(const Koppeling& relatie, HUWELIJK& huwelijk);
  void VulKinderen(const PERSOON_REC& persoon, const Koppeling* relatie, LusLeden& leden,
                   int32_t ouderSoort);
  void VulOuders(const PERSOON_REC& persoon, LusLeden& leden, int32_t ouderSoort, uint8_t sex);
  void VulVaders(const PERSOON_REC& persoon, LusLeden& leden, int32_t ouderSoort);
  void VulMoeders(const PERSOON_REC& persoon, LusLeden& leden, int32_t ouderSoort);
  void VulRelaties(const PERSOON_REC& persoon, LusLeden& leden, int32_t vorm);
  void VulGetuigenissen(const PERSOON_REC& persoon, LusLeden& leden, int16_t rolTag);
  void VulRelatieGetuigen(const PERSOON_REC& persoon, LusLeden& leden, int16_t soort,
                          int32_t subsoort, const environment& env);
  void VulGebeurtenisGetuigen(const PERSOON_REC& persoon, LusLeden& leden, int16_t soort,
                              int32_t subsoort);
  static int16_t OuderSoortTag(int32_t subsoort);
  static int16_t RelatievormTag(int32_t vorm);
  static int16_t RelatieGetuigeTag(int32_t subsoort);
  static int16_t GetuigeTag(int16_t soort, int32_t subsoort);
  // Runs the loop body once per member (index: only that 1-based member).
  int DoorloopPersonen(extendedFile& in, extendedFile& uit, environment env, LusLeden& leden,
                       PersoonData& owner, bool rapport_set, bool per_lid, int32_t index);
  // The 1-based member a loop parameter asks for; 0 for none.
  static int32_t LusIndex(int aantal, const Parm* parms, int32_t leden);
  static void SchuifParameters(int& aantal, Parm* parms);
  // A member outside the report person set is not numbered.
  static void ClearNumbering(PersoonData& lid);

  // Declarations of _RECO, _LIST and _SORT, read by the per-member file run.
  int16_t declared_tag = 0;
  int16_t declared_tag2 = 0;
  int16_t declared_sort[3] = {0, 0, 0};
  uint8_t record_flag = 0;
  // The run's privacy mode for _PRIV and _LINK.
  int32_t privacy_mode = 64;
  // Sets, dialogs, variables and numbering counters of this run
  // (sjab_set_tags.cpp); made on first use.
  SjabSetStaat& SetStaat();
  // The loop runner's numbering of a member from the report person set.
  void CopyNumbering(PersoonData& lid);

  // Output file and report description tags (bestand_tags.cpp) and the
  // run's path checks.
  friend struct RapportBestandTagsImpl;
  // The file mode of a _FILEMODE text.
  static uint8_t BestandsModus(std::string_view tekst);
  // The file name a name pattern gives for the person: the pattern runs as a
  // template, then everything but ASCII letters, digits and "." becomes "_",
  // in lower case. Empty for a name of only dots.
  std::string MaakBestandsnaam(const std::string& patroon, const PERSOON_REC* persoon);
  // The run's path checker, made on first use from the run parameters.
  RapportZandbak& Zandbak();
  // The report output folder (no trailing separator): the run's output root,
  // else the preference (filled with the temporary folder when empty).
  std::string RapportUitvoerMap();
  // A path the run may write or read; refused with a level-2 message naming
  // it. The canonical path in canon.
  bool MagSchrijven(const std::string& pad, const extendedFile& in, std::string* canon = nullptr);
  bool MagLezen(const std::string& pad, const extendedFile& in, std::string* canon = nullptr);
  // The folder of the template file.
  const std::string& sjabloon_map() const { return sjabloon_map_; }
  std::string link_pattern = "_SURN[&_&]_NAME[&_&]_CODEINTE[&.&]_FILEMODE";
  std::string file_pattern;
  uint8_t file_mode = extendedFile::kVergelijk;
  int32_t progress_step = 0;
  int32_t progress_max = 0;
  // Person marks, preferences, notes, kinship and online matches
  // (merk_tags.cpp, voorkeur_tags.cpp, aantekening_tags.cpp).
  // The photo's output name as _PHOT gives it, without placing the picture.
  std::string BenoemFoto(Memo& item);
  // The tree's notes file, read once per run: entry 0 is the root; null
  // while no file was found.
  const std::vector<Aantekening>* LeesAantekeningen(const extendedFile& in);
  // One pass of the per-member file run: the body into the member's own
  // file. False when the run must end.
  bool SchrijfLidBestand(extendedFile& in, PersoonData& lid, const environment& env);
  // While _SJABFOR reads its declarations without running them (1), after
  // _RECO or _LIST (2), after what follows it (3).
  int declaratie_scan_ = 0;
  void LeesDeclaratie(int16_t tag, int aantal, const Parm* parms);

 private:
  friend struct DiepteWacht;
  friend struct SjabTags;
  friend struct PersoonTags;
  friend struct RapportSetTags;
  friend struct RapportBlokTags;
  friend struct WaardeTags;
  bool Dieper(const extendedFile& in);
  void Schrijf(const std::string& regel);
  void LosBibliotheekOp(extendedFile& in, const Parm* parms, int aantal);
  void CheckVraagteken(extendedFile& in, extendedFile& uit, const Symbol::Item& item);
  void WaarschuwFF(extendedFile& in, int32_t vanaf);
  void MaakUitvoerMap();
  void PasModificatieToe(int16_t tag, std::string& tekst, int aantal, const Parm* parms) const;

  Stamboom* boom_;
  SjabloonGebruiker& gebruiker_;
  ExportResultaten& res_;
  TagTokens tags_;
  std::string bibliotheken_;  // one digit per _USES, newest first
  std::string bibliotheken_na_controle_;
  std::set<std::string> aangevoegd_;  // real paths of appended libraries
  std::set<int32_t> uses_gezien_;     // text positions of the _USES resolved
  std::string sjabloon_map_;
  extendedFile* log_ = nullptr;
  std::vector<std::string> geschreven_mappen_;  // folders written, each once
  int32_t fouten_ = 0;
  int32_t call_depth_ = 0;
  bool stop_ = false;
  bool afgebroken_ = false;  // abort: every level returns
  bool te_diep_ = false;
  bool syntax_pass_ = false;
  uint8_t map_toestand_ = 255;  // 255 until the output folder is made, 0 after _METAPATH
  // Process-wide in the design; members here, one run at a time either way.
  int32_t blok_diepte_ = 0;
  int32_t parameter_diepte_ = 0;  // inside a block that makes a tag's parameter
  int32_t nesting_ = 0;
  int32_t lus_diepte_ = 0;
  int64_t tokens_ = 0;
  int64_t begin_ms_ = 0;      // the run's start on the steady clock
  std::string grens_;         // the limit that stopped the run, for its log
  int64_t schijf_bytes_ = 0;  // written to files that were closed
  std::map<int16_t, std::pair<SjabWaarde, int>> vaste_waarden_;
  // Set by a tag whose value is a text of the tree.
  bool boom_tekst_ = false;
  // Per run: the output name of each picture source, the names given, the
  // pictures placed and the macro files copied.
  std::map<std::string, std::string> foto_namen_;
  std::set<std::string> foto_doelen_;
  std::set<std::string> foto_geplaatst_;
  std::set<std::string> foto_mislukt_;
  std::set<std::string> gekopieerd_;
  std::set<std::string> letters_verloren_;  // names a plain text output lost letters of, each once
  std::map<int16_t, TagHandler> tag_handlers_;
  std::unique_ptr<SjabSetStaat> set_staat_;
  std::unique_ptr<RapportZandbak> zandbak_;
  // The notes of the run (LeesAantekeningen).
  std::shared_ptr<const std::vector<Aantekening>> aantekeningen_;
};

// Counts one re-entry of the executor or the check against the depth limit.
struct DiepteWacht {
  DiepteWacht(Sjab& s, const extendedFile& in) : sjab(s) { ok = sjab.Dieper(in); }
  ~DiepteWacht() { --sjab.nesting_; }
  DiepteWacht(const DiepteWacht&) = delete;
  DiepteWacht& operator=(const DiepteWacht&) = delete;
  Sjab& sjab;
  bool ok;
};
