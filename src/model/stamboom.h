// The open family tree. One object holds everything of one tree on disk:
// where its files lie, its ten record files, ten index files and 26 text
// pools, the in-memory arrays of the index files, the group list and a copy
// of the header record. Every other part of the program reaches records
// through it. Creating a tree is stamboom_create.cpp, packing and unpacking
// the container stamboom_container.cpp, the change state
// stamboom_wijzigingen.cpp. Main thread only; the report thread reads it
// while its modal dialog keeps the user from changing it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/relaties_zonder_partner.h"
#include "model/tovan_entry.h"
#include "platform/large_memory_touch.h"
#include "records/index_entries.h"
#include "records/koppeling.h"
#include "records/persoon_rec.h"
#include "records/text_pools.h"
#include "store/data_file.h"
#include "store/index_array.h"
#include "store/index_file.h"
#include "store/index_journaal.h"
#include "store/koppel_lijst.h"
#include "store/stamboom_header.h"
#include "store/stamboom_tables.h"
#include "store/txt_file.h"

class Voortgang;
struct InpakPlan;          // model/stamboom_container.h
struct PersoonSlotLezing;  // model/personen.h
struct NaastUitpakken;     // store/container.h
namespace platform {
class RawFile;
}
class Datum;             // links and relations
struct PERSOON_RELATIE;  // links and relations

class Stamboom {
 public:
  // Record file slots.
  enum RecordSlot : size_t {
    kPersoon,
    kGeboorte,
    kHuwelijk,
    kOverlijden,
    kFeit,
    kMateriaal,
    kGroep,
    kConditie,
    kMatch,
    kValueAdd,
    kAantalRecordBestanden
  };
  // Index file slots.
  enum IndexSlot : size_t {
    kKoppelingIdx,
    kGeboorteIdx,
    kHuwelijkIdx,
    kOverlijdenIdx,
    kFeitIdx,
    kMateriaalIdx,
    kGroepIdx,
    kConditieIdx,
    kMatchIdx,
    kValueAddIdx,
    kAantalIndexBestanden
  };

  // gauge (may be null) is stepped by long operations; direct chooses
  // whether record files and pools work on their disk files or on memory
  // images (the condition file and the condition, match and value-add
  // indexes always work directly).
  Stamboom(Voortgang* gauge, bool direct);
  // Closes the tree first, whatever its state.
  ~Stamboom();
  Stamboom(const Stamboom&) = delete;
  Stamboom& operator=(const Stamboom&) = delete;

  // Makes a new, empty tree on disk as the container folder-of-path + name +
  // ".hrdf" (a path that ends in ".hrdf" in another case keeps its own
  // spelling) and removes its work folder again; the tree is not opened.
  // False with an error message for a path too long, false for a failed pack.
  [[nodiscard]] bool Create(const std::string& path,
                            const std::optional<std::string>& materiaalPad);

  // Releases every table file, pool, index array and the group list, marks
  // the tree not open and removes its work folder (store/stamboom_close.cpp).
  void Close();

  // Change state. Every record file, index file and pool (the annotation
  // pool excepted, whose changes the notes window tracks) carries `dirty`
  // (writes the caller marks as changes) and `realdirty` (every write).
  void SetModified(bool flag);
  bool IsModified() const;
  bool IsAnyTableChanged() const;
  bool IsSaved() const { return saved_; }
  void SetSaved(bool saved) { saved_ = saved; }
  // The labels of everything with unsaved changes, each ending in a blank.
  std::string GetChangedTablesText() const;
  // Changes that live outside the table files: the main window's person
  // bookmark tabs and the notes window's text. The windows set them; the
  // change state above reads them and SetModified sets both.
  bool TabsGewijzigd = false;
  bool NotitieGewijzigd = false;

  // Switches record files 0-5, 8, 9, index files 0-5 and every pool but the
  // group names between direct and memory mode; returns the previous mode.
  bool SetDirectMode(bool direct, bool flushFirst);
  // Writes the index arrays 0-5 and the memory images to disk; true.
  [[nodiscard]] bool FlushIndexes();
  // Whether the record file of slot follows the mode SetDirectMode sets.
  static bool VolgtBoomModus(size_t slot);

  // Sets auto-completion of the pools whose texts are typed in edit fields:
  // every pool but notes, annotations, categories, group names and URL
  // prefixes (slots 14, 21, 22, 23, 25), which keep theirs.
  void SetAutoComplete(bool on);

  // The given name text of a person: its call name, else its given names;
  // none when it has neither or the pool is not loaded.
  std::optional<std::string> GetVoornaam(const PERSOON_REC& persoon) const;

  // Paths. D ends in "/"; the base path B is werkmap + "/" + N.
  const std::string& Folder() const { return folder_; }
  const std::string& Werkmap() const { return werkmap_; }
  // The path the open was given, perhaps a symbolic link to the tree file
  // whose folder and name the paths above are.
  const std::string& GeopendAls() const { return geopendAls_; }
  // The stamp of the tree file the work folder stands on; empty: none.
  const std::vector<uint8_t>& WerkmapBasis() const { return journaal_.BasisStempel(); }
  const std::string& Naam() const { return naam_; }
  const std::string& Extensie() const { return extensie_; }
  const std::string& BasisPad() const { return basisPad_; }
  // The container the tree lives in: D + N + the extension it was opened or
  // created with when that is ".hrdf" in any case, else D + N + ".hrdf" (the
  // container that replaces an older tree's header file). Save, backup and
  // the reopen of a recovery all use this one name.
  std::string ContainerPad() const;
  // extensie when it is ".hrdf" in any case, else ".hrdf".
  static std::string ContainerExtensie(const std::string& extensie);
  // B + suffix + ".hlf".
  std::string TabelPad(const std::string& suffix) const;
  // The work folder of the tree N with that extension in D: D +
  // "_0x5E1B7350_" + N for ".hrdf", trimmed of blanks at both ends. A tree
  // whose extension is ".hrdf" in other letters (its container extension)
  // has a folder of its own: D + "." + that extension without its dot +
  // "_0x5E1B7350_" + N, so that "Fam.hrdf" and "Fam.HRDF" never share one.
  static std::string WerkmapVan(const std::string& folder, const std::string& naam,
                                const std::string& extensie = ".hrdf");
  // The work folder of the tree at pad.
  static std::string WerkmapVanPad(const std::string& pad);
  // The folder that this program made for the tree at pad before its work
  // folder's name told the extensions apart, when it can only be that
  // tree's: the tree's extension is not ".hrdf" and no other tree of that
  // name lies beside it. Empty otherwise.
  static std::string OudeWerkmapVan(const std::string& pad);
  void SetPaden(const std::string& folder, const std::string& naam, const std::string& extensie);
  void SetWerkmap(const std::string& werkmap);

  bool IsOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  bool Direct() const { return direct_; }
  int BestandsKlasse() const { return bestandsKlasse_; }
  void SetBestandsKlasse(int klasse) { bestandsKlasse_ = klasse; }
  Voortgang* Gauge() const { return gauge_; }

  StamboomHeader& Header() { return header_; }
  const StamboomHeader& Header() const { return header_; }
  DataFile& Records(size_t slot) { return *records_.at(slot); }
  const DataFile& Records(size_t slot) const { return *records_.at(slot); }
  IndexFile& Index(size_t slot) { return *indexen_.at(slot); }
  const IndexFile& Index(size_t slot) const { return *indexen_.at(slot); }
  // The pool of a slot (model/text_pools.h), null while no tree is loaded.
  TxtFile* Pool(size_t slot) const { return pools_.at(slot).get(); }
  // The pool waits for the person sort of a load before every change.
  void SetPool(size_t slot, std::unique_ptr<TxtFile> pool);
  KoppelLijst& Groepen() { return koppelLijst_; }

  // The in-memory arrays of the index files, in entry order. Changes made
  // through their members reach the files by SlaIndexOp.
  IndexArray<Koppeling> koppelingen;
  IndexArray<IndexEntry> geboorteIndex;
  IndexArray<HuwelijkIndexEntry> huwelijkIndex;
  // The relations of huwelijkIndex with one partner, keyed by that partner.
  RelatiesZonderPartner zonderPartner;
  IndexArray<IndexEntry> overlijdenIndex;
  IndexArray<IndexEntry> feitIndex;
  IndexArray<IndexEntry> materiaalIndex;
  IndexArray<IndexEntry> groepIndex;
  IndexArray<IndexEntry> conditieIndex;
  IndexArray<MatchIndexEntry> matchIndex;
  IndexArray<ValueAddIndexEntry> valueAddIndex;
  IndexBron& IndexArrayVan(size_t slot);
  // Until the views of the load are read ahead (for tests).
  void WachtOpViewsVooruit() {
    if (viewsVooruit_) viewsVooruit_->WaitUntilDone();
  }
  // The bytes of the array of an index slot, as its file holds them.
  std::vector<uint8_t> IndexBytes(size_t slot) const;
  // After a change of the array of slot: its file takes the change (a
  // journal record, or the whole file); false when that failed, and the
  // caller then puts the array back.
  [[nodiscard]] bool SlaIndexOp(size_t slot, bool dirty = true);
  // Brings the index files up to date with their journal and empties it
  // (done by every pack); false when a file could not be written.
  [[nodiscard]] bool SchrijfIndexen();
  // Held by an edit while it runs: the index changes it makes reach the
  // journal in one write and one flush when it ends. An edit that fails
  // (a step throws, or its end does not reach the disk) is put back whole,
  // in memory and on the disk, and the failure of its end is thrown as
  // SchrijfFout (IndexJournaal::Bundel).
  [[nodiscard]] IndexJournaal::Bundel Bewerking() { return IndexJournaal::Bundel(journaal_, true); }
  // The same for bulk work that is not put back (the file repair, many
  // persons added at once): it notes no undo, and its end throws nothing.
  [[nodiscard]] IndexJournaal::Bundel BulkBewerking() { return IndexJournaal::Bundel(journaal_); }
  // Held by bulk work that brings the tree back itself when it fails (an
  // import into the open tree): its table writes are not copied into the
  // journal, and SchrijfIndexen at its end makes them lasting.
  [[nodiscard]] IndexJournaal::AlleenMerken ZonderTabelJournaal() {
    return IndexJournaal::AlleenMerken(journaal_);
  }

  // Text ids in use, gathered for the text-list maintenance.
  std::set<uint32_t> gebruikteTeksten;
  // The online-match queue and its state, kept with the tree object only
  // (model/tovan_entry.h). The front entry is the next request.
  std::deque<TovanEntry> tovanWachtrij;
  // Collection number of the next online-match queue entry.
  int32_t matchCollectie = 1;
  // Set while AddTovanEntries queues one batch.
  bool matchBatch = false;
  // Set at the end of a successful load; the matching only queues persons
  // while it is set.
  bool onlineMatching = false;
  // Set by the person-list window while it is active: the other windows'
  // idle handlers then leave the queue alone.
  bool personenlijstActief = false;
  // The persons whose match result pages were opened, in that order.
  std::vector<uint32_t> geopendeMatchPaginas;
  // The 1-based place of the person's first entry in the queue; 0 when it
  // has none (describe/stamboom_tovan.cpp).
  uint32_t FindTovanEntry(uint32_t persoonId) const;

  // Why the last pack or unpack failed, for the message of its caller.
  std::string containerMelding;
  // Set when the last SaveAs refused its target before writing anything
  // (another tree holds it): containerMelding then is the whole reason.
  bool doelGeweigerd = false;
  // Set when the last save wrote nothing because the user chose
  // "Annuleren" at the question about a tree file changed outside.
  bool bewarenGeannuleerd = false;
  // Set by a save for its pack while its work folder is not on the disk
  // (model/stamboom_container.h).
  const InpakPlan* inpakPlan = nullptr;
  // Set by the open for its unpack: what reads the persons beside it.
  const NaastUitpakken* uitpakNaast = nullptr;
  // A pack of the tree's own container has written the new one at tmp and
  // is about to put it in place (IndexJournaal::KondigBasisAan).
  void KondigContainerAan(const std::string& tmp);

  // The number of persons in the person index's visible list, which the
  // header records at every pack. 0 until the person index is attached.
  uint32_t AantalZichtbarePersonen() const;

  // Births, deaths, partner relations, links and relation queries
  // (model/stamboom_geboorte.cpp, stamboom_relaties.cpp,
  // stamboom_koppelingen.cpp, stamboom_queries.cpp).
  //
  // Births and deaths. Reads are false for a person that may not be
  // published or has no record.
  bool GetGeboorte(uint32_t persoonId, GEBOORTE& geboorte);
  bool GetOverlijden(uint32_t persoonId, OVERLIJDEN& overlijden);
  // A birth record is added even when the person has one: the newest is
  // found first. A death record only when the person has none.
  [[nodiscard]] bool AddGeboorte(const GEBOORTE& geboorte);
  [[nodiscard]] bool AddOverlijden(const OVERLIJDEN& overlijden);
  // Many at once, as the single adds in this order would give them, but
  // with one write of the records and one pass over the index. For deaths,
  // false and nothing added when a person has one or appears twice.
  [[nodiscard]] bool AddGeboorten(std::span<const GEBOORTE> geboorten);
  [[nodiscard]] bool AddOverlijdens(std::span<const OVERLIJDEN> overlijdens);
  // For each person of ids the record GetGeboorte (GetOverlijden) reads,
  // without the publication filter; none where it finds none. Many persons
  // take one pass over the index and one over the table.
  std::vector<std::optional<GEBOORTE>> LeesGeboorten(std::span<const uint32_t> ids);
  std::vector<std::optional<OVERLIJDEN>> LeesOverlijdens(std::span<const uint32_t> ids);
  // Adds the record when the person has none, else rewrites it when it
  // differs.
  [[nodiscard]] bool UpdateGeboorte(const GEBOORTE& geboorte);
  [[nodiscard]] bool UpdateOverlijden(const OVERLIJDEN& overlijden);
  // The date of one event of a person, 0 when none: kind 15 birth (sub-kind
  // 0 registration, 1 baptism), 16 death (0 registration, 1 burial), 13 and
  // 14 the relation of that id (sub-kind 1 church date, else relation date).
  Datum GetGebeurtenisDatum(uint32_t persoonId, int kind, int subKind, uint32_t relatieId);
  uint8_t GetGeslacht(uint32_t persoonId) const;
  uint32_t GetExportId(uint32_t persoonId) const { return persoonId; }

  // Partner relations. GetHuwelijk and ReadHuwelijk only read: for a
  // relation id without record the caller's record gets form 5 (GetHuwelijk
  // also the ids), nothing is stored. MaakHuwelijk is the read for callers
  // that need the record to exist: it stores a record of form 5 first.
  void GetHuwelijk(uint32_t relatieId, uint32_t partner1, uint32_t partner2, HUWELIJK& huwelijk);
  void ReadHuwelijk(HUWELIJK& huwelijk);
  [[nodiscard]] bool MaakHuwelijk(uint32_t relatieId, uint32_t partner1, uint32_t partner2,
                                  HUWELIJK& huwelijk);
  [[nodiscard]] bool SaveHuwelijk(const HUWELIJK& huwelijk);
  // For each link the record GetHuwelijk(relationId, personA, personB)
  // gives a zeroed record; many take one pass over the table.
  std::vector<HUWELIJK> LeesHuwelijken(std::span<const Koppeling> koppelingen);
  // New relations, as SaveHuwelijk of each in this order would store them,
  // with one append of the records and one pass over the index. False and
  // nothing added when a relation id is stored or appears twice.
  [[nodiscard]] bool AddHuwelijken(std::span<const HUWELIJK> huwelijken);
  [[nodiscard]] bool UpdateHuwelijk(const HUWELIJK& huwelijk);
  void DeleteHuwelijk(uint32_t partner1, uint32_t partner2, uint32_t relatieId);
  // File repair: of two relation-index positions with one relation id
  // removes the worse record (the index file is not written).
  [[nodiscard]] bool RepairDubbelHuwelijk(int p, int q);
  static int CountHuwelijkVelden(const HUWELIJK& huwelijk);
  [[nodiscard]] bool DeleteHuwelijkOpIndex(int positie);
  void LogVerwijderdHuwelijk(const HUWELIJK& huwelijk);
  // The repair's description of a removed relation record.
  std::string VerwijderdHuwelijkTekst(const HUWELIJK& huwelijk) const;

  // Links, each stored with its mirror. The changing operations rewrite
  // _kp and re-evaluate the groups of both persons; they return false and
  // leave the list as it was when the link (or its new key) is already
  // stored or the file cannot be written.
  [[nodiscard]] bool AddKoppeling(const Koppeling& koppeling);
  // Adds many links at once in one pass over the list (imports and other
  // bulk work): all or nothing, refused when any of them or its mirror is
  // stored; a link given twice is stored once.
  [[nodiscard]] bool AddKoppelingen(const std::vector<Koppeling>& koppelingen);
  // The same for links that come with their mirrors, sorted by key (bulk
  // work that takes them from a sorted list): no sort when they are in
  // order, and one merge into the list.
  [[nodiscard]] bool AddKoppelingenMetSpiegels(std::vector<Koppeling> metSpiegels);
  [[nodiscard]] bool DeleteKoppeling(const Koppeling& koppeling);
  [[nodiscard]] bool SetKoppelingSoort(Koppeling& koppeling, int16_t soort);
  // 99 stores the quality of the given link instead of a sub-kind.
  [[nodiscard]] bool SetKoppelingSubsoort(Koppeling& koppeling, int32_t waarde);
  [[nodiscard]] bool SetKoppelingKwaliteit(Koppeling& koppeling);
  [[nodiscard]] bool SetKindRelatie(const Koppeling& kindKoppeling, uint32_t relatieId);
  bool IsKindVan(uint32_t ouderId, uint32_t kindId, int32_t ouderSoort) const;
  uint32_t CountKinderen(uint32_t persoonId) const;
  uint32_t GetOuder(uint32_t persoonId, int16_t ouderSoort, uint8_t geslacht,
                    uint32_t ouderId) const;
  uint32_t GetVader(uint32_t persoonId) const;
  uint32_t GetMoeder(uint32_t persoonId) const;
  uint32_t GetVaderVanSoort(uint32_t persoonId, int16_t ouderSoort, uint32_t ouderId) const;
  uint32_t GetMoederVanSoort(uint32_t persoonId, int16_t ouderSoort, uint32_t ouderId) const;
  void GetOudersVanSoort(uint32_t persoonId, PERSOON_RELATIE& lijst, int16_t ouderSoort) const;
  uint32_t CountOuders(uint32_t persoonId, int16_t ouderSoort) const;
  bool GetKoppeling(uint32_t persoonId, uint32_t relatieId, Koppeling& koppeling) const;
  Koppeling GetKoppelingTussen(uint32_t a, uint32_t b, int16_t soort) const;

  // Relation queries. Custom order when eigenVolgorde is set, date order
  // otherwise.
  bool GetRelaties(uint32_t persoonId, int16_t soort, int16_t eigenVolgorde,
                   PERSOON_RELATIE& lijst);
  void LoadRelaties(uint32_t persoonId, int16_t soort, int16_t eigenVolgorde,
                    PERSOON_RELATIE& lijst);
  // The relations whose record names the person as its only partner: no
  // partner link leads to them. Each entry has a link of kind partner to
  // person 0 and a related person with id 0 and no sex recorded.
  void GetRelatiesZonderPartner(uint32_t persoonId, PERSOON_RELATIE& lijst);
  bool GetKinderenVanPaar(uint32_t p1, uint32_t p2, PERSOON_RELATIE& lijst, int16_t eigenVolgorde);
  bool GetKinderenVanPaarPerOuder(uint32_t p1, uint32_t p2, PERSOON_RELATIE& lijst1,
                                  PERSOON_RELATIE& lijst2, int16_t eigenVolgorde);
  bool GetKinderenVanReeks(const PERSOON_RELATIE& personen, PERSOON_RELATIE& lijst,
                           int16_t eigenVolgorde);
  void GetKinderenVanRelaties(const PERSOON_RELATIE& personen, PERSOON_RELATIE& lijst,
                              int16_t eigenVolgorde);
  bool AddGetuigenissen(uint32_t persoonId, PERSOON_RELATIE& lijst);
  void GetGetuigenissen(uint32_t persoonId, PERSOON_RELATIE& lijst);
  bool AddKoppelingenVanRelatie(uint32_t persoonId, int16_t soort, uint32_t relatieId,
                                PERSOON_RELATIE& lijst);
  void GetKoppelingenVanRelatie(uint32_t persoonId, int16_t soort, uint32_t relatieId,
                                PERSOON_RELATIE& lijst);
  bool AddKoppelingenVanSubsoort(uint32_t persoonId, int16_t soort, int32_t subsoort,
                                 PERSOON_RELATIE& lijst);
  bool GetAlleRelaties(uint32_t persoonId, PERSOON_RELATIE& lijst);
  bool IsKoppelingZichtbaar(const Koppeling& koppeling);

  // Person predicates and generation counts.
  bool IsUitgesloten(uint32_t persoonId) const;
  bool HeeftPublicatieToestemming(uint32_t persoonId) const;
  bool HeeftUitzoekpunten(uint32_t persoonId) const;
  bool HeeftKoppelingen(uint32_t persoonId) const;
  // Raise teller by the ancestor (descendant) generations of the person, at
  // most diepte; a chain ends where it meets a person already on it.
  void CountVoorgeslacht(uint32_t persoonId, uint32_t diepte, uint32_t& teller) const;
  void CountNageslacht(uint32_t persoonId, uint32_t diepte, uint32_t& teller) const;
  std::string GetGeneratieTekst(uint32_t persoonId, bool breed) const;

  // Person texts (src/describe/). A missing record, a text id the pool
  // lacks or an empty person gives the empty text (or date 0); nothing here
  // throws.
  //
  // Ages and life dates (describe/stamboom_leeftijd.cpp).
  // The age from one date to another: "0 dagen", "1 maand", "50", "41 of
  // 42" (the months unknown: it may be one less), after "<", the plus-minus
  // sign or ">" when the dates were qualified; empty when either date is
  // empty, van lies after tot or after today, or the years are unknown.
  static std::string GetLeeftijdTekst(Datum van, Datum tot);
  // The age at the date, counted from birth, else baptism; "~" before it
  // when counted from baptism or when ongeveer. Empty for a stillborn
  // person and for one without both dates.
  static std::string GetLeeftijdOpDatum(const PERSOON_REC& persoon, Datum datum, bool ongeveer);
  // The age today, or at death (else, with "~", at burial) once deceased.
  static std::string GetLeeftijd(const PERSOON_REC& persoon);
  static Datum GetGeboorteOfDoopdatum(const PERSOON_REC& persoon);
  // Today for a living person; otherwise the death date (else the burial
  // date), unless that is qualified "voor" or earlier than the last event
  // that shows the person alive (a child, the last relation, a fact, an
  // event witnessed), whose date is then given qualified "na".
  Datum GetLaatsteLevensDatum(const PERSOON_REC& persoon);

  // Names and the one-line summary (describe/stamboom_namen.cpp).
  // Given names by form: 1 the first names, 2 the call name (else the first
  // names), 3 the first names with a different call name after them in
  // parentheses (else the call name), 4 the first names, else the call name.
  std::string GetVoornaamTekst(const PERSOON_REC& persoon, int vorm) const;
  // "Jan van Dijk", "Jean d'Arc"; surname first "Dijk, Jan van". A masked
  // surname shows the privacy text of the settings.
  std::string GetNaamTekst(const PERSOON_REC& persoon, int vorm, bool achternaamEerst) const;
  // The name with age, life years, relations and number of children:
  // "Jan Smit, 75, geb. 1950 (x1975-2001, r2005, 3k) ".
  std::string GetPersoonSamenvatting(const PERSOON_REC& persoon, bool achternaamEerst);
  // The HTML cell of an event the current person witnessed: the person (and
  // for a relation the partner) in colour, with the date.
  std::string GetGebeurtenisTekst(const PERSOON_REC& persoon, int kind, int subKind,
                                  uint32_t relatieId);

  // Name prefixes (describe/stamboom_tussenvoegsels.cpp).
  // Splits a surname text (SplitsTussenvoegsel, describe/tussenvoegsels.h)
  // and stores the surname and the prefix in their pools; a part that is
  // empty is not stored and gets id 0.
  void SplitTussenvoegsel(const std::string& tekst, uint32_t& achternaamId,
                          uint32_t& voorvoegselId);
  // Splits the surname of every person without a prefix; a person in whom a
  // prefix was found has its stored record rewritten. Then the person index
  // is built again from the person table and sorted once, keeping what it
  // held in memory only. A second run changes nothing. The gauge goes to
  // 2N + 1 for N persons; the run cannot be stopped.
  void ConvertTussenvoegsels(Voortgang& voortgang);

  // Kinship words, ancestor and generation numbers
  // (describe/stamboom_verwantschap.cpp).
  //
  // The kinship of r seen from p: a mark for the kind of parenthood
  // ("[adoptie] ", "[half] ", "[...] ", translated) and one word for r
  // ("broer", "zus", "vader", "dochter", ...; not translated). List kind 2
  // (p's parents) limits the parent lookups to the other person, list kind 3
  // (p's children) those of the other parent kinds. Plain: the mark, then the
  // word when metWoord. HTML: p's colour tag, the mark, "</font>", tekst,
  // p's colour tag again (left open), then the word when metWoord. For the
  // same person twice: empty, or in HTML the colour tag and "<i>".
  std::string GetVerwantschapTekst(const PERSOON_REC& p, const PERSOON_REC& r, int lijstSoort,
                                   const std::string& tekst, bool html, bool metWoord) const;
  // Whether the two share a biological parent.
  bool HeeftGemeenschappelijkeOuder(const PERSOON_REC& a, const PERSOON_REC& b) const;
  // Numbers the person (nummer, -1 for the reference person) and its
  // ancestors along biological parent links in the person index: the father
  // 2n, the mother 2n - 1, clamped to -1073741823 and -1073741824 from
  // n = -1073741823 on. A person whose number is already nearer zero (or
  // equal) is left alone with its ancestors, so pedigree collapse keeps the
  // lowest number and a parent-link cycle ends. The number held by the
  // record passed in decides for the person itself; false when it was left
  // alone. Walks with its own stack, so any depth of pedigree is safe.
  bool SetKwartierNummers(const PERSOON_REC& persoon, int64_t nummer);
  // Numbers the descendants along biological child links (in each person's
  // child order) with their generation: children of the person diepte + 1,
  // a diepte of -1 counting as 0 and not stored. The first line that reaches
  // a person decides; a person already holding a number (ancestors too) is
  // not renumbered and not walked through. False when the record passed in
  // holds a number. Walks with its own stack.
  bool SetGeneratieNummers(const PERSOON_REC& persoon, int64_t diepte);

  // Path macros and hidden text parts (describe/stamboom_macros.cpp).
  // The text ready for output: hidden parts between "[*" and "*]" dropped
  // unless the settings show them (then strip drops only their markers), and
  // "$MATERIAAL", "$HELMROD1" .. "$HELMROD4" replaced by their folders (a
  // folder Windows-1252 cannot hold in the marked form of
  // platform::PathToMessageText), or removed with strip.
  std::string ExpandMacros(std::string_view tekst, bool strip) const;
  // The native paths of the files the text names through the macros, those
  // of "$MATERIAAL" first.
  std::vector<std::string> GetMacroPaden(std::string_view tekst) const;
  // Appends the paths of one macro: its folder, "/", and what follows each
  // occurrence up to the next double quote. A path that leaves the folder is
  // left out and logged: the text comes from the tree, and the paths name
  // files that reports copy.
  static void AddMacroPaden(std::string_view tekst, std::string_view macro, const std::string& map,
                            std::vector<std::string>& paden);

  // Colours, symbols and badges (describe/stamboom_kleur.cpp,
  // describe/stamboom_symbolen.cpp). The opening FONT tag in the colour of
  // the person's kinship status, else its own colour, else the default.
  std::string GetKleurFontTag(const PERSOON_REC& persoon) const;
  // The person's icons in their fixed order, each while its symbol setting
  // is on, then, when asked and matching is not switched off, the match
  // badge (queued, number of matches, or none found).
  std::string GetSymbolenHtml(uint32_t persoonId, bool metBadge);
  // The background colour of the person's match badge.
  std::string GetMatchKleur(const PERSOON_REC& persoon) const;
  // The translated caption of a value-add field kind; "Onbekend" outside
  // 1-17.
  static std::string GetValueAddVeldNaam(uint8_t soort);

  // Used texts, group menu and letter-case check
  // (describe/stamboom_gebruikte_teksten.cpp).
  //
  // Fills gebruikteTeksten with the ids of the texts of one pool (by pool
  // number) that records use; a field without text adds 0. False, with the
  // set empty and a message naming the table and the record, when a record
  // it needs cannot be read: the set would miss texts in use, so nothing may
  // be deleted on the strength of it.
  [[nodiscard]] bool CollectGebruikteTeksten(int poolNummer);
  // The groups of kind 2 for a menu, ordered by their lower-case names:
  // every group for persoonId 0, else those the person is a member of (lid)
  // or is not (not lid).
  struct GroepMenu FillGroepMenu(uint32_t persoonId, bool lid) const;
  // Switches the pool to case-insensitive order, unless two of its texts
  // differ in letter case alone: then it stays case-sensitive, paar gets the
  // two as "<first> en <second>" and the result is true.
  static bool FindHoofdletterDubbel(TxtFile& pool, std::string& paar);

  // Online-match queue (src/online/tovan_wachtrij.cpp). Modes: 1 only when
  // the stored match record says a request is due, 2 new data, 3 changed
  // data (replaces a waiting entry), 6 forced. AddTovanEntries queues the
  // person with its parents, partners, children and siblings as one batch
  // (optie not 0: forced past the match error mark).
  bool AddTovanEntry(uint32_t persoonId, int modus, int relatieCode, bool forceer);
  void AddTovanEntries(uint32_t persoonId, int modus, int optie);
  // Fills the prepared entry (summary, body, digest, next request, reason);
  // true when a request is needed. A person never matched before gets a
  // match record at once.
  bool BuildTovanEntry(TovanEntry& entry, int modus, bool forceer);
  // One idle-time matching step of a window other than the main window;
  // nothing while the person-list window holds the pause flag.
  void StepOnlineMatching();
  // Match hints and the search-result page
  // (describe/stamboom_zoekresultaat.cpp). The hint of the person's match
  // badge: what the matches would add, as new values and as supplements.
  std::string GetMatchHint(uint32_t persoonId, bool metKop);
  // The address of the person's result page: the stored prefix, the request
  // id and the query of the current match settings; empty without a request
  // id.
  std::string GetZoekresultaatUrl(const MyHeritageMatch& match) const;
  // Opens the result page through the installed opener, and remembers the
  // person so that its results are fetched again. Only an https address is
  // handed on; anything else is logged and not opened.
  void ShowZoekresultaat(const MyHeritageMatch& match);

  // Opening, loading, saving and closing a tree; groups and saving persons
  // (store/stamboom_open.cpp, stamboom_load.cpp, stamboom_save.cpp,
  // stamboom_close.cpp, model/stamboom_groepen.cpp,
  // stamboom_personen_opslaan.cpp).
  //
  // File classes of ClassifyFile, by the file's first word.
  enum Bestandsklasse : int {
    kKlasseUpgrade = 0,     // older tree of separate files, upgraded in place
    kKlasseVersie2 = 1,     // refused
    kKlasseNieuwer = 2,     // made by a newer program: refused
    kKlasseContainer = 3,   // a container, unpacked into the work folder
    kKlasseConversie = 4,   // older tree that must be converted
    kKlasseOnleesbaar = 5,  // cannot be read, or shorter than its header: refused
    kKlasseTekst = 6,       // plain text, no tree of any version: refused
  };
  static int ClassifyFile(const std::string& path);
  // Decides over a work folder left by an earlier run (the caller holds
  // it): true when it was removed, false when it is used again, in which
  // case the header comes from the container.
  [[nodiscard]] bool RecoverWorkFolder(const std::string& werkmap);
  // Classifies, unpacks or recovers, upgrades and loads the tree at path;
  // true when it is open. A refusal shows its message.
  bool Open(const std::string& path);
  bool Load();
  bool HasNoGroupFiles() const;
  [[nodiscard]] bool AddGroupFiles();
  [[nodiscard]] bool AddMyHeritageFiles();
  int ResetMyHeritageFiles();
  // Packs the work folder into the container. False (with the error
  // message shown) when the pack failed: the tree then stays unsaved.
  [[nodiscard]] bool Save(const std::string& naam);
  [[nodiscard]] bool SaveAs(const std::string& containerPad);
  // Save for a tree in memory mode that is closed right after it (a copy
  // built in memory): the container is packed straight from the memory
  // images, which never reach the work folder, and the images are dropped
  // when it is done. Shows the error message as Save does.
  [[nodiscard]] bool BewaarUitGeheugenEnSluit();
  // The close itself, as the close window runs it with its gauge.
  void SluitMet(Voortgang& voortgang);
  // Whether this tree holds its work folder.
  bool HoudtWerkmap() const;

  // Groups and conditions.
  [[nodiscard]] bool AddGroep(GROEP& groep);
  GROEP GetGroep(uint32_t groepId) const;
  GROEP FindGroepByNaam(uint32_t naamId);
  // Stores the group with the name naam (a text of the group-name pool)
  // and, when condities is given, those conditions in place of its own; a
  // group with id 0 is added and gets its id. One edit, whole or not at
  // all: when it cannot be made lasting it throws SchrijfFout with the file
  // and the system's reason, and the group stands as before in memory and
  // on the disk. With leden, those are its members, in the same edit.
  void BewaarGroep(GROEP& groep, const std::string& naam, std::vector<Conditie>* condities,
                   const std::vector<uint32_t>* leden = nullptr);
  // Deletes the group with its conditions and members as one edit; false
  // when there is no such group. Whole or not at all, as BewaarGroep.
  [[nodiscard]] bool DeleteGroep(uint32_t groepId);
  void RemoveGroepKoppel(uint32_t groepId);
  bool IsPersoonInGroep(uint32_t persoonId, uint32_t groepId) const;
  void GetGroepenVanPersoon(uint32_t persoonId, std::vector<GROEP>& lijst);
  [[nodiscard]] bool AddConditie(Conditie& conditie);
  // A relatives composition of the person: the flag bytes, spare byte and
  // degree of samenstelling.
  [[nodiscard]] bool AddVerwantenConditie(uint32_t groepId, uint32_t referentieId,
                                          const VerwantenKeuze& samenstelling);
  void GetCondities(uint32_t groepId, std::vector<Conditie>& lijst) const;
  // False when a write failed; the caller puts the group back.
  [[nodiscard]] bool DeleteCondities(uint32_t groepId);
  [[nodiscard]] bool DeleteConditie(uint32_t groepId, uint32_t recordNr);
  // Reads of the match records (model/stamboom_groepen_matches.cpp): the
  // empty record when the key is not stored or cannot be read.
  MyHeritageMatch GetMatch(uint32_t persoonId, uint8_t soort);
  MyHeritageMatch GetMatchVanPersoon(uint32_t persoonId, uint8_t soort);
  // The value-adds of the match's person and kind, in index order; with a
  // filter other than 0 only those of that match kind.
  std::vector<MyHeritageValueAdd> GetValueAdds(const MyHeritageMatch& match, uint8_t filter);
  // Deletes them, re-evaluating the person's groups after each; true.
  [[nodiscard]] bool DeleteValueAdds(const MyHeritageMatch& match, bool wijziging);

  // Saving persons and keeping rule-based groups up to date.
  [[nodiscard]] bool SavePersoonIfChanged(const PERSOON_REC& opgeslagen,
                                          const PERSOON_REC& bewerkt);
  [[nodiscard]] bool SavePersoon(const PERSOON_REC& opgeslagen, const PERSOON_REC& bewerkt,
                                 bool stempel);
  [[nodiscard]] bool UpdateGroep(const GROEP& groep);
  bool UpdateGroepenVoorPersoon(const PERSOON_REC& oud, const PERSOON_REC& nieuw);
  bool UpdateGroepenVanPersoon(uint32_t persoonId);
  bool MarkGroepenToUpdate();
  bool MarkGroepenForTekst(const std::string& oud, const std::string& nieuw);

  // The person index (model/personen.h), owned by the tree; Load fills it.
  class Personen& Personen();
  const class Personen& Personen() const;
  // The persons a pick of a partner, parent or child may not offer (the
  // keys of both maps; the records are not read): the visible list becomes
  // every person but those. They stay the tree's exclusion list, which
  // ToonKiesbarePersonen applies again, until the next call; two empty
  // maps end it (model/stamboom_uitsluiten.cpp).
  void ExcludePersonen(const std::map<uint32_t, PERSOON_REC*>& een,
                       const std::map<uint32_t, PERSOON_REC*>& twee);
  // The visible list: every person but those of the exclusion list.
  void ToonKiesbarePersonen();
  const std::unordered_set<uint32_t>& Uitgesloten() const { return uitgesloten_; }

 private:
  mutable std::shared_ptr<class Personen> personen_;
  std::unordered_set<uint32_t> uitgesloten_;
  std::shared_ptr<class WerkmapSlot> werkmapSlot_;
  // Whether the groups of the person may be listed (the publication filter
  // without masking).
  bool MagGroepenTonen(uint32_t persoonId);
  // The id AddGroep gives the next group.
  uint32_t VolgendGroepId() const;
  bool LoadTabellen(bool& gelukt);
  // After a failed load: the tables closed, the folder marked as holding
  // edits and let go, so that the close leaves it where it is.
  void LaatWerkmapStaan();
  bool OpenContainer(const std::string& path);
  bool OpenOudeMap(int klasse);
  // A work folder made for this tree under its older name is taken up
  // under the current one; false (with the message shown) when it cannot be.
  [[nodiscard]] bool NeemOudeWerkmapOver(const std::string& path);
  // Whether the work folder holds edits made on another container than the
  // one that lies at the tree's path now, by its journal's base or, with
  // an emptied journal, by the folder's own record.
  bool WerkmapOpAndereBasis() const;
  // Sets such a folder aside and tells the user; false (with the message
  // shown) when it cannot be.
  [[nodiscard]] bool ZetVreemdeWerkmapOpzij();
  // A folder taken up records the container it stands on, before the
  // replay of its journal empties that; false when it could not.
  [[nodiscard]] bool LegWerkmapBasisVast();
  // After a save replaced the container: the journal stands on it and the
  // hold goes to the new file.
  void ContainerBewaard();
  // The save of a folder whose unpacked files may not be on the disk yet
  // (store/werkmap_vast.h): it leaves them unflushed. False when it failed.
  [[nodiscard]] bool BewaarOnvast(const std::string& naam);
  // Whether the folder's journal stands on the container before the one
  // that lies at the tree's path now, which a save soon after the open put
  // there: the journal's changes are all in it.
  bool JournaalInContainer() const;
  // Fills the person index from the person file, or from what was read of
  // it beside its unpack.
  void LaadPersonen();
  // Starts viewsVooruit_ on the views of the index arrays, the links first.
  void LeesViewsVooruit();
  // The persons of the person file packed at offset in the tree file bron,
  // read while it is unpacked; null when they could not be read so.
  static std::shared_ptr<PersoonSlotLezing> LeesPersonenUit(platform::RawFile& bron,
                                                            uint64_t offset, uint64_t lengte,
                                                            const std::string& alias);
  // Set by the open from its unpack for the load that follows, which takes it.
  std::shared_ptr<PersoonSlotLezing> voorgelezen_;
  // After a load: the pages of the index views, read on a thread so that
  // the first edits do not fault them in one by one.
  std::unique_ptr<platform::ReadAhead> viewsVooruit_;
  // Set by a save whose pack failed, cleared by one that succeeded: the
  // close then keeps the work folder, the only copy of the changes.
  bool bewarenMislukt_ = false;
  // Before a save replaces the tree file: is it still the one the session
  // opened or last saved? When another lies there (a sync tool, a copy put
  // back), nothing is written over it unless the user says so.
  enum class BestandsKeuze { Overschrijven, AlsKopieBewaard, NietBewaard };
  BestandsKeuze KeuzeVoorBestand();
  // How the tree file that lies there now differs from the session's.
  std::string BestandVerschil() const;
  // The size and time of the session's tree file, when the base was set.
  void OnthoudBasisBestand();
  int64_t basisGrootte_ = -1;
  int64_t basisTijdNs_ = 0;

 public:
  // Facts, material, match records, the publication filter, and adding and
  // deleting persons (model/stamboom_feiten.cpp, stamboom_materiaal.cpp,
  // stamboom_matches.cpp, stamboom_publicatie.cpp,
  // stamboom_personen_toevoegen.cpp).
  //
  // Facts and material. The reads are empty for a person that may not be
  // published; the adds give the record its record number.
  void GetFeiten(uint32_t persoonId, std::vector<FEIT>& feiten, int32_t soort, bool opSoort);
  [[nodiscard]] bool AddFeit(uint32_t persoonId, FEIT& feit);
  // False (nothing written) when the slot of its record number holds no
  // live record.
  [[nodiscard]] bool UpdateFeit(const FEIT& feit);
  [[nodiscard]] bool DeleteFeit(uint32_t persoonId, uint32_t recordNr);
  bool HeeftFeiten(uint32_t persoonId) const;
  void GetMateriaal(uint32_t persoonId, std::vector<ARCHIVE>& materiaal);
  [[nodiscard]] bool AddMateriaal(uint32_t persoonId, ARCHIVE& item);
  [[nodiscard]] bool UpdateMateriaal(const ARCHIVE& item);
  [[nodiscard]] bool DeleteMateriaal(uint32_t persoonId, uint32_t recordNr);
  bool HeeftMateriaal(uint32_t persoonId) const;
  // Photos, and photos marked public; no publication filter.
  int CountMateriaal(uint32_t persoonId);
  int CountMateriaalGemarkeerd(uint32_t persoonId);
  // The first public photo of the person whose file is a JPEG.
  bool GetPortret(uint32_t persoonId, ARCHIVE& portret);
  // A note on the person, one of its partner relations or one of its facts.
  bool HeeftNotities(uint32_t persoonId);
  // Match and value-add records; wijziging is the changed mark of every
  // write they make.
  [[nodiscard]] bool AddMatch(const MyHeritageMatch& match, bool wijziging);
  [[nodiscard]] bool UpdateMatch(const MyHeritageMatch& match, bool wijziging);
  [[nodiscard]] bool DeleteMatch(const MyHeritageMatch& match, bool wijziging);
  [[nodiscard]] bool AddValueAdd(const MyHeritageValueAdd& valueAdd, bool wijziging);

  // The publication filter (model/publicatie_filter.h). True when the person
  // may be published; the reason goes into the record, and with masken set
  // a person that may not be published is masked in place.
  bool CheckPrivacyfilter(PERSOON_REC& persoon, bool masken);
  bool CheckPrivacyfilterById(uint32_t persoonId, bool masken);
  bool EvaluatePrivacyfilter(PERSOON_REC& persoon, bool masken);
  bool MaskPersoon(PERSOON_REC& persoon);

  // Adding and deleting persons. AddPersoon refuses an id already in use
  // and leaves the person index as it was when the record cannot be
  // written; false then, with the message shown.
  [[nodiscard]] bool AddPersoon(const PERSOON_REC& persoon);
  // Many persons as AddPersoon adds them in this order, with one write of
  // their records: all or nothing, refused with the message when an id is
  // in use or given twice or the records cannot be written.
  [[nodiscard]] bool AddPersonen(std::vector<PERSOON> personen);
  // Deletes the person with everything that refers to it; nothing for an
  // unknown id.
  void DeletePersoon(uint32_t persoonId);
  // Deletes many persons as DeletePersoon deletes one, with one pass over the
  // link list for all of them (bulk work: removing the selected persons).
  void DeletePersonen(const std::vector<uint32_t>& persoonIds);
  // Forgets a deleted person in the main window's history and bookmark
  // tabs; the main window sets it.
  std::function<void(uint32_t)> verwijderUitHistorie;
  // While set (BulkToevoegen, model/personen_bulk.h) added persons are
  // sorted into the person lists once, at the end.
  int bulkToevoegen = 0;

 private:
  // DeletePersoon without taking the person's links out of the link list;
  // false for an unknown id. Links to persons of alVerwijderd (deleted
  // before in the same batch) are passed over.
  [[nodiscard]] bool DeletePersoonBehalveKoppelingen(
      uint32_t id, const std::unordered_set<uint32_t>& alVerwijderd);

  // Lets the tables write through the journal (null: not).
  void KoppelJournaal(IndexJournaal* journaal);
  // The end of every save: marks the tree saved, or keeps it unsaved with
  // the message, which names the first failure the watch of the save saw;
  // gelukt back.
  [[nodiscard]] bool NaBewaren(bool gelukt, const platform::FileErrorWatch& fouten);

  Voortgang* gauge_;
  std::string folder_;
  std::string werkmap_;
  std::string naam_;
  std::string extensie_;
  std::string geopendAls_;
  std::string basisPad_;
  bool direct_;
  int bestandsKlasse_ = 0;
  bool open_ = false;
  // The work folder being loaded holds changes of an earlier run that were
  // never saved: a failed load keeps it aside instead of removing it.
  bool werkmapHergebruikt_ = false;
  std::array<std::unique_ptr<DataFile>, kAantalRecordBestanden> records_;
  std::array<std::unique_ptr<IndexFile>, kAantalIndexBestanden> indexen_;
  IndexJournaal journaal_;
  std::array<std::unique_ptr<TxtFile>, kAantalPools> pools_;
  StamboomHeader header_;
  KoppelLijst koppelLijst_;
  bool saved_ = false;
};
