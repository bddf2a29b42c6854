/*
 * Converts the tables of an old tree into a new work folder beside them, leaving the old tables as
 * they were. Run drives it in a fixed order: write a backup zip, read six record tables into
 * memory, open old and new text pools, repair the links between persons, move each record's text
 * ids to the new pools, then write everything out. Records, pools, repair flags and the report
 * text are members shared by these steps. A failed write is thrown as SchrijfFout; Run then
 * removes the work folder and reports the reason.
 */
#include "convert/conversie.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "app/log.h"
#include "app/progress.h"
#include "app/tekst_escapes.h"
#include "convert/koppel_controle.h"
#include "convert/oude_pool.h"
#include "model/stamboom_open.h"
#include "platform/file_io.h"
#include "store/txt_file.h"

namespace fs = std::filesystem;

namespace {

// The position here is the index into oud_, because ZetOpPools opens the old pools in this order.
// OudIndex searches exactly 21 entries, so its bound must change together with the table.
constexpr const char* kOudeCodes[] = {"cd", "an", "vn", "vv", "st", "pl", "ld",
                                      "bp", "rl", "nt", "br", "rd", "oz", "op",
                                      "uz", "fu", "hh", "os", "ol", "pk", "ti"};
// The same 21 codes in alphabetical order, which fixes the order of the pool files in the backup.
// A code added to kOudeCodes must be added here too, or its files are listed as old tables without
// being backed up.
constexpr const char* kZipCodes[] = {"an", "bp", "br", "cd", "fu", "hh", "ld",
                                     "nt", "ol", "op", "os", "oz", "pk", "pl",
                                     "rd", "rl", "st", "ti", "uz", "vn", "vv"};
// An old pool is spread over four files, so code "cd" stands for basis.cd.id, .it, .ft and .vt.
constexpr const char* kPoolExt[] = {".id", ".it", ".ft", ".vt"};
// nummer is handed to TxtFile::Open and is not the index into pools_; that index is the position
// in the table. "vv" for example sits at position 3 but has number 2.
struct NieuwePool {
  const char* code;
  int nummer;
};
// "aa" and "ct" have no old pool: "aa" receives the texts of the notes tree and "ct" the category
// names of facts. NieuwIndex searches exactly 23 entries.
constexpr NieuwePool kNieuwePools[] = {
    {"cd", 0},  {"an", 1},  {"vn", 3},  {"vv", 2},  {"st", 4},  {"pl", 5},  {"ld", 6},  {"bp", 7},
    {"rl", 8},  {"nt", 12}, {"br", 13}, {"rd", 9},  {"oz", 10}, {"op", 14}, {"uz", 11}, {"fu", 15},
    {"hh", 16}, {"os", 17}, {"ol", 18}, {"pk", 19}, {"ti", 20}, {"aa", 22}, {"ct", 21}};

// grootte leaves out the 4-byte marker that precedes every record on disk, so a .sp record of 144
// bytes takes 148 bytes in the file.
struct RecordBestand {
  const char* ext;
  uint32_t grootte;
  const char* nieuw;
};
// The position is the index into records_: 0 persons, 1 births, 2 relations, 3 deaths, 4 facts, 5
// material. ConverteerRecords and Run use these numbers directly, so the order must not change.
constexpr RecordBestand kRecords[] = {{".sp", 144, "_sp"}, {".sr", 40, "_sr"}, {".sh", 72, "_sh"},
                                      {".so", 40, "_so"},  {".sf", 64, "_sf"}, {".ma", 28, "_ma"}};

std::string Naam(const std::string& basis) { return fs::path(basis).filename().string(); }
std::string Dir(const std::string& basis) {
  return fs::path(basis).parent_path().parent_path().string();
}

// Not derived from std::exception, so it needs its own catch clause. pad ends up in the reason
// shown to the user.
struct SchrijfFout {
  std::string pad;
};

// Empty content still creates the file, only the write is skipped. A failed flush counts as a
// failed write.
void SchrijfBestand(const std::string& pad, const std::vector<uint8_t>& bytes) {
  platform::RawFile f;
  if (!f.Open(pad, platform::FileMode::Create) ||
      (!bytes.empty() && !f.WriteAt(0, bytes.data(), bytes.size())) || !f.Flush())
    throw SchrijfFout{pad};
}

// One object serves one conversion: Run fills the members step by step and does not reset them for
// a second run.
class Conversie {
 public:
  Conversie(std::string basis, Voortgang* stap, Voortgang* totaal, const ConversieOpties& o)
      : basis_(std::move(basis)), stap_(stap), totaal_(totaal), opties_(o) {
    naam_ = Naam(basis_);
    dir_ = Dir(basis_);
    nieuw_ = ConversieMap(basis_);
  }
  ConversieUitkomst Run();

 private:
  // The text goes into the HTML report as it is, so callers must pass names and tree texts through
  // HtmlEscape first.
  void Regel(const std::string& t) { rapport_ += t + "\r\n"; }
  void Stap(const std::string& t) {
    if (stap_) {
      stap_->SetTekst(t);
      stap_->Gestopt();
    }
  }
  void Totaal() {
    if (totaal_) totaal_->SetPos(++totaalPos_);
  }
  bool Veiligheidskopie(std::string& fout);
  // After a failure: the half-made folder goes, the old files stay.
  void Opruimen() {
    // The pool objects work on files inside nieuw_, so they are destroyed before the folder is
    // removed.
    pools_.clear();
    std::error_code ec;
    fs::remove_all(nieuw_, ec);
  }
  void LeesRecords();
  void ZetOpPools();
  void ConverteerRecords();
  uint32_t ConvertTekst(uint32_t id, int oud, int nieuw, bool beveilig);
  // Replaces an old text id by its new one in place. Call it once per field: a second call would
  // look up the new id in the old pool.
  void ConverteerVeld(uint8_t* rec, size_t off, int oud, int nieuw, bool beveilig = false) {
    ZetU32(rec + off, ConvertTekst(LeesU32(rec + off), oud, nieuw, beveilig));
  }
  void ConvertNotities();
  void SchrijfNieuw();
  std::string PersoonLink(uint32_t id) const;
  // Gives -1 for an unknown code, while callers index oud_ with the result unchecked, so pass only
  // codes from kOudeCodes.
  int OudIndex(const char* code) const {
    for (int i = 0; i < 21; ++i)
      if (!strcmp(kOudeCodes[i], code)) return i;
    return -1;
  }
  int NieuwIndex(const char* code) const {
    for (int i = 0; i < 23; ++i)
      if (!strcmp(kNieuwePools[i].code, code)) return i;
    return -1;
  }

  std::string basis_, naam_, dir_, nieuw_;
  // Both progress pointers may be null; each use tests for that.
  Voortgang* stap_;
  Voortgang* totaal_;
  ConversieOpties opties_;
  int totaalPos_ = 0;
  std::string rapport_;
  // Shared with KoppelControle. After a successful run the two flags choose which of the three
  // closing messages the report gets.
  KoppelVlaggen vlag_;
  // One list per entry of kRecords; the 4-byte marker has been stripped, so all offsets count from
  // the record itself.
  std::vector<std::vector<uint8_t>> records_[6];  // live records, file order
  // Copies of the person records, keyed by person id. ConverteerRecords rewrites records_[0] but
  // not these copies, so PersoonLink can still find names by their old text ids.
  PersoonTabel personen_;
  // oud_ runs parallel to kOudeCodes and pools_ to kNieuwePools.
  std::vector<std::unique_ptr<hrString>> oud_;
  std::vector<std::unique_ptr<TxtFile>> pools_;
  std::vector<uint8_t> koppelBestand_, relatieIndex_, notities_;
};

// Builds the report link from the copy in personen_ and the old pools, which makes it usable
// before, during and after the person records are converted. The old pools must be open. Names
// that have no text are left out, and an unknown id gives a "niet gevonden" text instead of a
// link.
std::string Conversie::PersoonLink(uint32_t id) const {
  const auto it = personen_.find(id);
  if (it == personen_.end()) return "<i>persoon " + std::to_string(id) + " niet gevonden</i> ";
  const uint8_t* p = it->second.data();
  std::string t = "<a href=\"[JUMP]" + std::to_string(id) + "\">" + std::to_string(id) + " ";
  const auto deel = [&](const char* code, size_t off) {
    return oud_[OudIndex(code)]->GetText(LeesU32(p + off));
  };
  if (auto v = deel("vn", 88)) t += HtmlEscape(*v) + " ";
  if (auto v = deel("vv", 84)) t += HtmlEscape(*v) + " ";
  if (auto v = deel("an", 80)) t += HtmlEscape(*v);
  return t + "</a> ";
}

// Returns false with fout filled when any step fails, and Run then stops before the work folder is
// touched. On success it adds the place and name of the backup to the report.
bool Conversie::Veiligheidskopie(std::string& fout) {
  Stap("Veiligheidskopie maken");
  const std::string zipNaam = "veiligheidskopie conversie 34 " + naam_ + ".hrx";
  std::vector<std::pair<std::string, std::string>> lijst;  // path, entry
  lijst.push_back({dir_ + "/" + naam_ + ".hrd", naam_ + ".hrd"});
  lijst.push_back({dir_ + "/" + naam_ + ".log", naam_ + ".log"});
  for (const char* e : {".at", ".ma", ".sf", ".sh", ".sp", ".sr", ".so", ".xpi", ".xpn", ".xri",
                        ".xgi", ".xhi", ".xoi", ".xfi", ".xmi"})
    lijst.push_back({basis_ + e, "Genealogie/" + naam_ + e});
  for (const char* c : kZipCodes)
    for (const char* e : kPoolExt) {
      const std::string s = std::string(".") + c + e;
      lijst.push_back({basis_ + s, "Genealogie/" + naam_ + s});
    }
  // Built in memory and written through the storage layer's file access,
  // so that a short write is seen and stops the conversion.
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* buf = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_t* z = buf ? zip_open_from_source(buf, ZIP_TRUNCATE, &ze) : nullptr;
  zip_error_fini(&ze);
  if (!z) {
    // A failed open does not take over the source, so it still has to be freed here.
    if (buf) zip_source_free(buf);
    fout = "zip";
    return false;
  }
  // The archive gives up its reference to the buffer when it is closed or discarded. This extra
  // reference keeps the finished zip readable afterwards, and every path below must release it.
  zip_source_keep(buf);
  // libzip does not copy these bytes; it reads them during zip_close. The contents must therefore
  // stay alive and unchanged until then.
  std::vector<std::vector<uint8_t>> inhoud;
  inhoud.reserve(lijst.size());
  for (const auto& [pad, entry] : lijst) {
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link or a folder with one of these names
    // is skipped as well.
    if (!fs::is_regular_file(fs::symlink_status(pad, ec))) continue;  // missing: not zipped
    inhoud.push_back(LeesHeelBestand(pad));
    auto& b = inhoud.back();
    zip_source_t* s = zip_source_buffer(z, b.data(), b.size(), 0);
    // Once zip_file_add succeeds the archive owns s. Only after a failure is it ours to free.
    if (!s || zip_file_add(z, entry.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
      if (s) zip_source_free(s);
      zip_discard(z);
      zip_source_free(buf);
      fout = "zip";
      return false;
    }
  }
  // A failed zip_close leaves the archive open, so it must still be discarded.
  if (zip_close(z) != 0) {
    zip_discard(z);
    zip_source_free(buf);
    fout = "zip";
    return false;
  }
  std::vector<uint8_t> bytes;
  zip_stat_t st;
  // Reads the finished zip back from memory. A failed or short read leaves bytes empty, which is
  // treated below as a failed write.
  if (zip_source_stat(buf, &st) == 0 && zip_source_open(buf) == 0) {
    bytes.resize(st.size);
    const zip_int64_t n = zip_source_read(buf, bytes.data(), bytes.size());
    zip_source_close(buf);
    if (n != zip_int64_t(bytes.size())) bytes.clear();
  }
  zip_source_free(buf);
  const std::string doel = dir_ + "/" + zipNaam;
  // Written under a temporary name and then renamed, so a half-written zip never carries the name
  // of the backup.
  const std::string tijdelijk = doel + ".tmp";
  try {
    if (bytes.empty()) throw SchrijfFout{doel};
    SchrijfBestand(tijdelijk, bytes);
    if (!platform::RenameReplace(tijdelijk, doel)) throw SchrijfFout{doel};
  } catch (const SchrijfFout&) {
    platform::RemoveFile(tijdelijk);
    fout = doel;
    return false;
  }
  Regel("");
  Regel(
      "<p>Er is een veiligheidskopie van de originele stamboom gemaakt.  Deze veiligheidskopie "
      "staat in " +
      HtmlEscape(dir_ + "/") + " en heet \"" + HtmlEscape(zipNaam) + "\"</p>");
  return true;
}

// Fills records_, personen_ and the three whole-file buffers. Only slots whose marker is 0 are
// kept; the others are dropped and so do not reach the new tables.
void Conversie::LeesRecords() {
  for (int i = 0; i < 6; ++i) {
    const auto bytes = LeesHeelBestand(basis_ + kRecords[i].ext);
    const size_t slot = 4 + kRecords[i].grootte;
    size_t p = kOudeKop;
    // The size test comes first because the subtraction is unsigned and would wrap for a file
    // smaller than one slot. A .sr slot is 4 + 40 = 44 bytes: 100 bytes after the header give two
    // slots, and the remaining 12 are reported as skipped.
    for (; bytes.size() >= slot && p <= bytes.size() - slot; p += slot)
      if (LeesU32(&bytes[p]) == 0)
        records_[i].emplace_back(bytes.begin() + p + 4, bytes.begin() + p + slot);
    if (bytes.size() > kOudeKop && p != bytes.size())
      Regel("<p>Het bestand " + HtmlEscape(naam_ + kRecords[i].ext) +
            " is beschadigd: " + std::to_string(bytes.size() - std::min(p, bytes.size())) +
            " bytes na het laatste volledige record zijn overgeslagen.</p>");
  }
  // When an id occurs twice the last record wins in personen_, while both stay in records_[0].
  for (const auto& r : records_[0]) {
    std::array<uint8_t, 144> kopie;
    std::memcpy(kopie.data(), r.data(), 144);
    personen_[LeesU32(r.data())] = kopie;
  }
  koppelBestand_ = LeesHeelBestand(basis_ + ".xri");
  relatieIndex_ = LeesHeelBestand(basis_ + ".xhi");
  notities_ = LeesHeelBestand(basis_ + ".at");
}

// Needs the work folder to exist, as the new pools are created in it. The order of both loops sets
// the indexes that OudIndex and NieuwIndex return.
void Conversie::ZetOpPools() {
  for (const char* c : kOudeCodes)
    oud_.push_back(std::make_unique<hrString>(basis_ + "." + c, OudePoolSoort(c)));
  for (const auto& p : kNieuwePools) {
    const std::string pad = nieuw_ + "/" + naam_ + "_" + p.code + ".hlf";
    auto pool = std::make_unique<TxtFile>(pad, p.code, true);
    if (!pool->Create()) throw SchrijfFout{pad};
    // This overload throws on failure; Run catches that as a std::exception and cleans up.
    fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
    pool->Open(p.nummer, std::string(p.code) == "vv");
    pools_.push_back(std::move(pool));
  }
}

// Copies one text from an old pool to a new one and returns its new id. Id 0 means no text and
// stays 0. An id without a text also becomes 0, is reported and sets hersteld.
uint32_t Conversie::ConvertTekst(uint32_t id, int oud, int nieuw, bool beveilig) {
  if (id == 0) return 0;
  uint32_t link = 0;
  auto tekst = oud_[oud]->GetText(id, &link);
  if (!tekst) {
    vlag_.hersteld = true;
    Regel("<p>Tekst " + std::to_string(id) + " ontbreekt in de tekstlijst " + kOudeCodes[oud] +
          " en is uit het record verwijderd. U hoeft geen actie te ondernemen.</p>");
    return 0;
  }
  uint32_t nieuweLink = 0;
  // The linked text goes first, because its new id is needed to store the text itself. Only one
  // level is followed: a link of the linked text is not carried along. If the linked text is
  // missing, the link becomes 0 without a message.
  if (link != 0)
    if (auto gekoppeld = oud_[oud]->GetText(link))
      nieuweLink = pools_[nieuw]->AddText(*gekoppeld, true);
  if (beveilig) *tekst = "[*" + *tekst + "*]";
  return pools_[nieuw]->AddTextWithLink(*tekst, nieuweLink);
}

// Must run after KoppelControle, which works on the relation records in their old form, and before
// SchrijfNieuw, which closes the pools.
void Conversie::ConverteerRecords() {
  Stap("Controle bestanden");
  for (int i = 0; i < 6; ++i) Totaal();
  int totaal = 0;
  for (const auto& r : records_) totaal += int(r.size());
  int pos = 0;
  if (stap_) {
    stap_->SetMax(totaal);
    stap_->SetPos(0);
  }
  const auto verder = [&] {
    // Moves the bar once per 1024 records, at 1024, 2048 and so on; the end position is set after
    // the last section.
    if (stap_ && (++pos & 1023) == 0) stap_->SetPos(pos);
  };
  const auto O = [&](const char* c) { return OudIndex(c); };
  const auto N = [&](const char* c) { return NieuwIndex(c); };

  Stap("Personen");
  for (auto& r : records_[0]) {
    uint8_t* p = r.data();
    // Read before the notes are converted, because it decides whether their texts are wrapped in
    // [* and *]. The bit is cleared afterwards, so the marks in the text replace it.
    const bool beveiligd = p[34] & 0x20;
    ConverteerVeld(p, 76, O("cd"), N("cd"));
    ConverteerVeld(p, 80, O("an"), N("an"));
    ConverteerVeld(p, 84, O("vv"), N("vv"));
    ConverteerVeld(p, 88, O("vn"), N("vn"));
    ConverteerVeld(p, 92, O("vn"), N("vn"));
    for (size_t off : {100, 104, 108, 112}) ConverteerVeld(p, off, O("pl"), N("pl"));
    for (size_t off : {116, 120, 124}) ConverteerVeld(p, off, O("uz"), N("uz"));
    for (size_t off : {128, 132, 136}) ConverteerVeld(p, off, O("nt"), N("nt"), beveiligd);
    if (beveiligd) {
      Regel("Persoon " + PersoonLink(LeesU32(p)) +
            " heeft beveiligde notitie. Deze notitie is tussen [* en *] gezet. U hoeft geen actie "
            "te ondernemen.<br>");
      p[34] &= ~0x20;
    }
    // Keeps bits 1 to 3, clears the higher ones and derives bit 0 from the value at offset 48. A
    // byte of 0xF5 becomes 0x04 when that value is 0x80000008, and 0x05 otherwise.
    p[36] = uint8_t((p[36] & 0x0E) | (LeesU32(p + 48) != 0x80000008u ? 1 : 0));
    ZetU32(p + 60, 0);
    ZetU32(p + 64, 0);
    ZetU32(p + 96, 0);
    p[68] = 0;
    verder();
  }
  Totaal();

  // bestand is the index into records_. A null regel selects the material message, which is put
  // together per record because it can name the file.
  struct Sectie {
    int bestand;
    const char *stap, *kop, *regel;
  };
  const Sectie secties[] = {
      {1, "Geboorte", "<p><u>Geboorte converteren</u><br>",
       "Record geboorte zonder bijbehorende persoon gevonden en verwijderd. U hoeft geen actie te "
       "ondernemen.<br>"},
      {2, "Relatie", "<p><u>Relatie converteren</u><br>",
       "Record relatie zonder bijbehorende persoon gevonden en verwijderd. U hoeft geen actie te "
       "ondernemen.<br>"},
      {3, "Overlijden", "<p><u>Overlijden converteren</u><br>",
       "Record overlijden zonder bijbehorende persoon gevonden en verwijderd. U hoeft geen actie "
       "te ondernemen.<br>"},
      {4, "Feiten", "<p><u>Feiten converteren</u><br>",
       "Record feit zonder bijbehorende persoon gevonden en verwijderd. U hoeft geen actie te "
       "ondernemen.<br>"},
      {5, "Materiaal", "<p><u>Materiaal converteren</u><br>", nullptr}};
  for (const auto& s : secties) {
    Stap(s.stap);
    bool kop = false;
    // Writes the section heading at the first message only, so a section without messages leaves
    // nothing in the report. The closing tag after the loop depends on the same flag.
    const auto Kop = [&] {
      if (!kop) Regel(s.kop);
      kop = true;
    };
    // Collects the records that stay, in file order. A continue in the loop below therefore drops
    // the record.
    std::vector<std::vector<uint8_t>> blijft;
    for (auto& r : records_[s.bestand]) {
      uint8_t* p = r.data();
      verder();
      // Each of these records starts with a person id. A relation has a second one at offset 4,
      // and both persons must exist.
      bool bestaat = personen_.count(LeesU32(p)) > 0;
      if (s.bestand == 2) bestaat = bestaat && personen_.count(LeesU32(p + 4)) > 0;
      if (!bestaat) {
        vlag_.hersteld = true;
        Kop();
        if (s.regel) {
          Regel(s.regel);
        } else {
          std::string t = "Record materiaal zonder bijbehorende persoon gevonden en verwijderd. ";
          // The field still holds the old id here, so it is looked up in the old pool. Only the
          // record is dropped, not the file it names.
          if (auto f = oud_[O("op")]->GetText(LeesU32(p + 4)))
            t += "Het bestand (" + HtmlEscape(*f) + ") is niet verwijderd. ";
          Regel(t + "U hoeft geen actie te ondernemen. <br>");
        }
        continue;
      }
      switch (s.bestand) {
        case 1:
          ConverteerVeld(p, 24, O("pl"), N("pl"));
          for (size_t off : {28, 32, 36}) ConverteerVeld(p, off, O("br"), N("br"));
          break;
        case 2:
          for (size_t off : {20, 32, 44, 56}) ConverteerVeld(p, off, O("pl"), N("pl"));
          for (size_t off : {24, 36, 48, 64}) ConverteerVeld(p, off, O("br"), N("br"));
          ConverteerVeld(p, 60, O("rd"), N("rd"));
          ConverteerVeld(p, 68, O("nt"), N("nt"));
          break;
        case 3:
          ConverteerVeld(p, 20, O("oz"), N("oz"));
          for (size_t off : {24, 32, 36}) ConverteerVeld(p, off, O("br"), N("br"));
          ConverteerVeld(p, 28, O("pl"), N("pl"));
          break;
        case 4: {
          // The kind of fact decides which fields hold text ids and in which pool. Offset 40 is a
          // "st" id for kind 0, a "ct" id for kind 3 and an id in a kWaarde pool for kinds 4 to 9.
          const uint32_t soort = LeesU32(p + 4);
          static const char* kWaarde[] = {"fu", "hh", "os", "ol", "pk", "ti"};
          if (soort == 0) {
            ConverteerVeld(p, 40, O("st"), N("st"));
            ConverteerVeld(p, 44, O("pl"), N("pl"));
            ConverteerVeld(p, 48, O("ld"), N("ld"));
          } else if (soort == 1) {
            ConverteerVeld(p, 52, O("bp"), N("bp"));
          } else if (soort == 2) {
            ConverteerVeld(p, 56, O("rl"), N("rl"));
          } else if (soort == 3) {
            // The category is stored in the record itself, in at most 16 bytes that need not end
            // in a zero; strnlen keeps the read within them.
            std::string cat(reinterpret_cast<const char*>(p + 12),
                            strnlen(reinterpret_cast<const char*>(p + 12), 16));
            // Trims spaces on both sides. A category of nothing but spaces becomes empty and is
            // then replaced by "Onbekend".
            const size_t a = cat.find_first_not_of(' '), b = cat.find_last_not_of(' ');
            cat = a == std::string::npos ? "" : cat.substr(a, b - a + 1);
            if (cat.empty()) {
              cat = "Onbekend";
              vlag_.hersteld = true;
              Kop();
              Regel(
                  "<p>Feit &quot;Overig&quot; zonder categorie gevonden. Voor dit feit is nu de "
                  "categorie &quot;Onbekend&quot; ingevuld. U hoeft geen actie te ondernemen</p>");
            }
            ZetU32(p + 40, pools_[N("ct")]->AddText(cat, true));
          } else if (soort <= 9) {
            // Kinds 4 to 9 map to positions 0 to 5, so kind 6 uses "os". The upper bound protects
            // the array; for a higher kind only the shared fields below are converted.
            ConverteerVeld(p, 40, O(kWaarde[soort - 4]), N(kWaarde[soort - 4]));
          }
          // Empties the category as a C string; for kind 3 its text is now in the "ct" pool. Kind
          // 0 keeps its byte.
          if (soort != 0) p[12] = 0;
          ConverteerVeld(p, 36, O("br"), N("br"));
          ConverteerVeld(p, 60, O("nt"), N("nt"));
          break;
        }
        case 5:
          ConverteerVeld(p, 4, O("op"), N("op"));
          // Tested after the conversion, so it also catches a name whose text was missing;
          // ConvertTekst has already reported that case.
          if (LeesU32(p + 4) == 0) continue;  // no file name: dropped silently
          ConverteerVeld(p, 8, O("op"), N("op"));
          break;
      }
      blijft.push_back(std::move(r));
    }
    records_[s.bestand] = std::move(blijft);
    if (kop) Regel("</p>");
    Totaal();
  }
  if (stap_) stap_->SetPos(totaal);
  ConvertNotities();
}

// Rebuilds the notes tree in three steps: read the nodes depth first, move their texts from "nt"
// to "aa", and write the tree out again into notities_. A file cut off halfway keeps the nodes
// read up to that point.
void Conversie::ConvertNotities() {
  // Read without recursion or trust in the counts: every node needs at
  // least 13 bytes, so the file's end bounds the work.
  struct Knoop {
    std::string titel;
    uint32_t tekst;
    // Indexes into knopen, not pointers, because the vector may move its elements while it grows.
    std::vector<size_t> kinderen;
  };
  std::vector<Knoop> knopen;
  std::vector<size_t> wortels;
  const auto& b = notities_;
  // Skips the first four bytes without using them; reading stops at the end of the data, and the
  // count is made anew when writing.
  size_t p = 4;
  // A node whose children are still being read; rest counts those to come. The top of stapel is
  // the parent of the next node, and an empty stack means the next node is a root.
  struct Open {
    size_t knoop;
    uint32_t rest;
  };
  std::vector<Open> stapel;
  bool fout = b.size() < 4;
  while (!fout && (!stapel.empty() || p < b.size())) {
    if (!stapel.empty() && stapel.back().rest == 0) {
      stapel.pop_back();
      continue;
    }
    if (p + 4 > b.size()) break;
    const uint32_t lengte = LeesU32(&b[p]);
    // A node is a 4-byte length, the title, a 4-byte text id, a 4-byte child count and one more
    // byte, so a title of 5 bytes makes 18. The sum is done in 64 bits so that a huge length
    // cannot wrap and pass the test.
    if (uint64_t(p) + 4 + lengte + 9 > b.size()) break;
    Knoop k;
    k.titel.assign(reinterpret_cast<const char*>(&b[p + 4]), lengte);
    p += 4 + lengte;
    k.tekst = LeesU32(&b[p]);
    const uint32_t kinderen = LeesU32(&b[p + 4]);
    p += 9;
    // A node whose text is missing stays in the tree with text id 0, and no message is given.
    if (auto t = oud_[OudIndex("nt")]->GetText(k.tekst))
      k.tekst = pools_[NieuwIndex("aa")]->AddText(*t, true);
    else
      k.tekst = 0;
    const size_t idx = knopen.size();
    knopen.push_back(std::move(k));
    if (stapel.empty()) {
      wortels.push_back(idx);
    } else {
      knopen[stapel.back().knoop].kinderen.push_back(idx);
      --stapel.back().rest;
    }
    if (kinderen) stapel.push_back({idx, kinderen});
  }
  std::vector<uint8_t> uit(4);
  ZetU32(uit.data(), uint32_t(knopen.size()));
  // The stack is filled in reverse so that nodes come out in reading order. With roots A and B,
  // and C and D under A, it holds B, A; taking A adds D, C, and the output is A, C, D, B.
  std::vector<size_t> volgorde(wortels.rbegin(), wortels.rend());
  while (!volgorde.empty()) {
    const Knoop& k = knopen[volgorde.back()];
    volgorde.pop_back();
    uint8_t n[4];
    ZetU32(n, uint32_t(k.titel.size()));
    uit.insert(uit.end(), n, n + 4);
    uit.insert(uit.end(), k.titel.begin(), k.titel.end());
    ZetU32(n, k.tekst);
    uit.insert(uit.end(), n, n + 4);
    // Writes the number of children actually read, not the number the old file claimed, so the new
    // file is consistent even when the old one was cut short.
    ZetU32(n, uint32_t(k.kinderen.size()));
    uit.insert(uit.end(), n, n + 4);
    uit.push_back(0);
    volgorde.insert(volgorde.end(), k.kinderen.rbegin(), k.kinderen.rend());
  }
  notities_ = std::move(uit);
}

// Writes the result into the work folder; any failed SchrijfBestand throws and so ends the
// conversion.
void Conversie::SchrijfNieuw() {
  for (int i = 0; i < 6; ++i) {
    // The new tables start with a zeroed header of the old size, and each record gets a marker of
    // 0 in front, the value LeesRecords accepts as live.
    std::vector<uint8_t> b(kOudeKop);
    for (const auto& r : records_[i]) {
      b.insert(b.end(), 4, 0);
      b.insert(b.end(), r.begin(), r.end());
    }
    SchrijfBestand(nieuw_ + "/" + naam_ + kRecords[i].nieuw + ".hlf", b);
  }
  SchrijfBestand(nieuw_ + "/" + naam_ + "_kp.hlf", koppelBestand_);
  SchrijfBestand(nieuw_ + "/" + naam_ + "_xhi.hlf", relatieIndex_);
  // These four files are written with a zeroed header only; nothing of their old contents is
  // carried over.
  for (const char* e : {"_xpi", "_xoi", "_xfi", "_xmi"})
    SchrijfBestand(nieuw_ + "/" + naam_ + e + ".hlf", std::vector<uint8_t>(kOudeKop));
  SchrijfBestand(nieuw_ + "/" + naam_ + "_at.hlf", notities_);
  for (auto& p : pools_) p->Close();
  pools_.clear();
}

// Has one exit, so the report is written after success, after a failure and also when there was
// nothing to convert.
ConversieUitkomst Conversie::Run() {
  ConversieUitkomst u;
  Regel(
      "<HTML><HEAD><TITLE>Helmrod 3.4 conversie</TITLE></HEAD><BODY><FONT SIZE=\"2\" "
      "FACE=\"Verdana\">");
  Regel("<p><b><u>Conversie van stamboom " + HtmlEscape(basis_) + ".hrd</u></b></p>");
  if (totaal_) {
    totaal_->SetMax(24);
    totaal_->SetPos(0);
  }
  Regel("");
  Regel("<b>*** B E L A N G R I J K ***</b>");
  Regel(
      "<p>Tijdens de conversie heeft Helmrod alle koppelingen tussen de personen gecontroleerd "
      "(ouder - kind, persoon - partner etc.) en indien nodig hersteld. Daarnaast zijn er nog "
      "andere controles uitgevoerd waardoor eventueel ook andere aanpassingen noodzakelijk "
      "waren.</p>");
  Regel(
      "<p>Hieronder volgt een lijst van deze aanpassingen. Als er vermeld wordt dat u geen actie "
      "hoeft te ondernemen, heeft Helmrod een foutje opgelost dat in een eerdere versie van "
      "Helmrod is ontstaan. Deze melding is informatief en dus geen reden tot zorg.</p>");
  Regel(std::string("<p>In sommige gevallen kan Helmrod een bepaald probleem niet oplossen. De "
                    "regel begint dan met <b>LET OP</b> en er volgt een beschrijving van het "
                    "probleem. U dient dan zelf het probleem op te lossen, maar uiteraard kunt u "
                    "ons via de helpdesk op <a href=\"") +
        kWebsite + "\" target=\"new\">" + kWebsite + "</a> om hulp vragen.</p>");
  Regel("");
  std::string fout;
  // Called for failures only, despite its name: it stores the reason in the result and in the
  // report.
  const auto Klaar = [&](const std::string& reden) {
    u.fout = reden;
    Regel("<p><b>De conversie is mislukt:</b> " + HtmlEscape(reden) +
          " De oorspronkelijke stamboom is niet gewijzigd.</p>");
  };
  std::error_code ec0;
  if (!fs::is_regular_file(fs::symlink_status(basis_ + ".sp", ec0))) {
    // No old person table: nothing to convert, and an empty tree must
    // never replace a container converted earlier.
    Klaar("De tabellen van de oude stamboom ontbreken (" + basis_ + ".sp).");
  } else if (!Veiligheidskopie(fout)) {
    Klaar("De veiligheidskopie kon niet volledig worden geschreven: " + fout + ".");
  } else {
    Regel("");
    Regel("<p><u>Meldingen</u></p>");
    try {
      // A leftover of an interrupted run is never trusted: start afresh.
      std::error_code ec;
      const auto st = fs::symlink_status(nieuw_, ec);
      // A symbolic link is removed itself, so whatever it points to stays untouched.
      if (fs::is_symlink(st))
        fs::remove(nieuw_, ec);
      else if (fs::exists(st))
        fs::remove_all(nieuw_, ec);
      // create_directory also returns false when the folder still exists, so a leftover that could
      // not be removed stops the conversion.
      if (!fs::create_directory(nieuw_, ec)) throw SchrijfFout{nieuw_};
      LeesRecords();
      ZetOpPools();
      Stap("Koppelingen controleren en herstellen");
      // Needs the persons, the relations and, for the links in its messages, the old pools. That
      // is why it comes after LeesRecords and ZetOpPools.
      KoppelControle kc(
          personen_, records_[2], vlag_, [this](const std::string& t) { Regel(t); },
          [this](uint32_t id) { return PersoonLink(id); });
      if (!kc.Run(koppelBestand_, relatieIndex_)) throw SchrijfFout{basis_ + ".xri"};
      Totaal();
      ConverteerRecords();
      SchrijfNieuw();
      if (!vlag_.hersteld && !vlag_.letOp)
        Regel("<p><b>Gefeliciteerd! Er zijn geen problemen gevonden.</b></p>");
      else if (!vlag_.letOp)
        Regel(
            "<p><b>Gefeliciteerd! Er zijn weliswaar wat foutjes gevonden, maar deze zijn "
            "allemaal hersteld en u hoeft zelf geen actie te ondernemen.</b></p>");
      else
        Regel("<p><u>Controleer a.u.b. de meldingen die beginnen met <b>LET OP</b> </u></p>");
      Regel("<p><small>Gegenereerd ");
      if (!opties_.gebruiker.empty()) Regel("door " + HtmlEscape(opties_.gebruiker) + " ");
      Regel("met Helmrod ");
      Regel(ProgrammaVersie);
      Regel(" ");
      Regel(opties_.datumTijd);
      Regel("</small></p>");
      Regel("</FONT></BODY></HTML>");
      // Set only after all files are written, so an exception in any earlier step leaves the
      // result without success, work folder or file list.
      u.gelukt = true;
      u.werkmap = nieuw_;
      u.oudeBestanden = OudeTabelBestanden(basis_);
    } catch (const SchrijfFout& f) {
      Opruimen();
      Klaar("Het bestand " + f.pad + " kon niet worden geschreven.");
    } catch (const std::exception& e) {
      Opruimen();
      Klaar(e.what());
    }
  }
  const std::string rapport = dir_ + "/conversie.html";
  std::error_code ec;
  // An earlier report may be read-only, which would block the new one. The error code absorbs the
  // case where there is no report yet.
  fs::permissions(rapport, fs::perms::owner_write, fs::perm_options::add, ec);
  try {
    SchrijfBestand(rapport, std::vector<uint8_t>(rapport_.begin(), rapport_.end()));
  } catch (const SchrijfFout&) {
    // Without a report the conversion still counts; the log says why.
  }
  return u;
}

}  // namespace

// The work folder lies beside the old tables: /x/Genealogie/boom gives
// /x/Genealogie/boom.conversie.
std::string ConversieMap(const std::string& oudeBasis) { return oudeBasis + ".conversie"; }

// Gives 21 x 4 pool files plus 15 others, 99 paths, without checking that they exist.
// Veiligheidskopie lists the same files, and the two lists must stay equal so that each file named
// here was offered to the backup.
std::vector<std::string> OudeTabelBestanden(const std::string& b) {
  std::vector<std::string> v;
  for (const char* c : kOudeCodes)
    for (const char* e : kPoolExt) v.push_back(b + "." + c + e);
  for (const char* e : {".xpi", ".xpn", ".xgi", ".xhi", ".xoi", ".xfi", ".xmi", ".sp", ".sr", ".sh",
                        ".so", ".sf", ".ma", ".xri", ".at"})
    v.push_back(b + e);
  return v;
}

ConversieUitkomst Convert(const std::string& oudeBasis, Voortgang* stap, Voortgang* totaal,
                          const ConversieOpties& opties) {
  return Conversie(oudeBasis, stap, totaal, opties).Run();
}
