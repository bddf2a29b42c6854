/*
 * Turns text from /proc and the allocator's counters into byte counts, and those into the lines of
 * the memory monitor and the memory log. Veld picks one number out of a /proc text, and
 * GeheugenGetal formats numbers for the dump, the allocation line and the log line.
 * GealloceerdRegel remembers its last figure in a variable of this file, so its result depends on
 * the call before. GeheugenLog opens its file when first needed and writes at a position it tracks
 * itself; its mutex covers the file, that position and the two sources.
 */
#include "app/geheugen.h"

#include <malloc.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/file_utils.h"
#include "app/memory_pool.h"
#include "app/tijd.h"
#include "app/tijd_tekst.h"

namespace {

// The number after "key:" on its own line, times the unit "kB" when given.
int64_t Veld(std::string_view tekst, std::string_view key) {
  size_t pos = 0;
  while (pos < tekst.size()) {
    const size_t eind = std::min(tekst.find('\n', pos), tekst.size());
    const std::string_view regel = tekst.substr(pos, eind - pos);
    pos = eind + 1;
    // The length test comes first so that regel[key.size()] exists; the colon test rejects longer
    // names that merely begin with the key.
    if (regel.size() <= key.size() || regel.substr(0, key.size()) != key ||
        regel[key.size()] != ':') {
      continue;
    }
    std::string_view rest = regel.substr(key.size() + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    int64_t waarde = 0;
    const auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), waarde);
    // No digits, or a number too large for 64 bits, gives 0; later lines with the same key are not
    // tried.
    if (ec != std::errc()) return 0;
    const std::string_view eenheid(p, static_cast<size_t>(rest.data() + rest.size() - p));
    // For "MemTotal:  16384 kB" the rest after the digits is " kB", so the result is 16384 * 1024
    // = 16777216.
    return eenheid.find("kB") != std::string_view::npos ? waarde * 1024 : waarde;
  }
  return 0;
}

// Files of /proc report a size of 0, so they are read to their end.
std::string LeesProc(const char* pad) {
  std::ifstream in(pad);
  // A file that cannot be opened gives an empty text, which Veld turns into 0.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int64_t vorige_gealloceerd = 0;

}  // namespace

FysiekGeheugen FysiekUitMeminfo(std::string_view meminfo) {
  return {Veld(meminfo, "MemTotal"), Veld(meminfo, "MemAvailable")};
}

FysiekGeheugen LeesFysiekGeheugen() { return FysiekUitMeminfo(LeesProc("/proc/meminfo")); }

int64_t AdresruimteUitStatus(std::string_view status) { return Veld(status, "VmSize"); }

HeapStatus LeesHeapStatus() {
  const struct mallinfo2 mi = mallinfo2();
  HeapStatus h;
  h.adresruimte = AdresruimteUitStatus(LeesProc("/proc/self/status"));
  h.gealloceerd = static_cast<int64_t>(mi.uordblks + mi.hblkhd);
  h.vrij = static_cast<int64_t>(mi.fordblks);
  return h;
}

std::string GeheugenGetal(int64_t waarde, char scheiding, int breedte) {
  const bool negatief = waarde < 0;
  // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it as
  // signed would overflow.
  uint64_t rest = negatief ? 0 - static_cast<uint64_t>(waarde) : static_cast<uint64_t>(waarde);
  std::string omgekeerd;
  int cijfers = 0;
  // Builds the digits from the right: 1234567 with '.' becomes "765.432.1" and is reversed to
  // "1.234.567". Testing at the end of the loop lets 0 still give one digit.
  do {
    if (cijfers > 0 && cijfers % 3 == 0 && scheiding != 0) omgekeerd += scheiding;
    omgekeerd += static_cast<char>('0' + rest % 10);
    rest /= 10;
    ++cijfers;
  } while (rest != 0);
  if (negatief) omgekeerd += '-';
  std::string tekst(omgekeerd.rbegin(), omgekeerd.rend());
  // The width includes separators and sign: 1234 in 10 places becomes five spaces and "1.234".
  if (static_cast<int>(tekst.size()) < breedte) {
    tekst.insert(0, static_cast<size_t>(breedte) - tekst.size(), ' ');
  }
  return tekst;
}

int GeheugenMiB(int64_t bytes) { return static_cast<int>(bytes / 1048576); }

std::vector<std::string> GeheugenDump(const FysiekGeheugen& fysiek, const HeapStatus& heap,
                                      int32_t pool_vrij, const BoomGeheugen* boom,
                                      const std::string& tijd, char scheiding) {
  auto n = [scheiding](int64_t w) { return GeheugenGetal(w, scheiding); };
  std::vector<std::string> r = {
      "Dump " + tijd,
      "Systeem",
      "Totaal geheugen: " + n(fysiek.totaal),
      "Gebruikt geheugen: " + n(fysiek.totaal - fysiek.beschikbaar),
      "Beschikbaar geheugen: " + n(fysiek.beschikbaar),
      "Overhead: " + n(heap.overhead),
      "Helmrod",
      "Beschikbaar geheugen: " + n(heap.adresruimte),
      "Gealloceerd geheugen: " + n(heap.gealloceerd),
      "Vrij geheugen: " + n(heap.vrij),
      "Vrij in Helmrod MM pool: " + n(pool_vrij),
  };
  if (boom != nullptr) {
    // Entries times the record size of each in-memory table; slot by slot.
    struct IndexRegel {
      const char* naam;
      int slot;  // -1: the person list
      int64_t grootte;
    };
    // The row order is the order of the lines in the dump. A slot other than -1 indexes
    // boom->index, so it must stay within 0 to 9.
    static constexpr IndexRegel kIndexen[] = {
        {"Index persoon: ", -1, 264}, {"Index koppelingen: ", 0, 32}, {"Index geboorte: ", 1, 40},
        {"Index relatie: ", 2, 72},   {"Index overlijden: ", 3, 40},  {"Index feit: ", 4, 64},
        {"Index materiaal: ", 5, 28}, {"Index groep: ", 6, 20},       {"Index conditie: ", 7, 108},
        {"Index match: ", 8, 124},    {"Index match value: ", 9, 16},
    };
    struct PoolRegel {
      const char* naam;
      int slot;
    };
    // Pools 15 and 20 are neither listed nor counted.
    static constexpr PoolRegel kPools[] = {
        {"Code: ", 0},
        {"Achternaam: ", 1},
        {"Voornaam: ", 2},
        {"Voorvoegsel: ", 3},
        {"Notitie: ", 14},
        {"Bron: ", 9},
        {"Straat: ", 4},
        {"Plaats: ", 5},
        {"Land: ", 6},
        {"Beroep: ", 7},
        {"Religie: ", 8},
        {"Reden scheiding: ", 10},
        {"Oorzaak overlijden: ", 11},
        {"Opmerking: ", 12},
        {"Uitzoeken: ", 13},
        {"Heerlijkheid: ", 16},
        {"Onderscheiding: ", 17},
        {"Opleiding: ", 18},
        {"Predikaat: ", 19},
        {"Aantekening: ", 21},
        {"Vermeld: ", 24},
        {"MyHeritage Match URL: ", 25},
        {"Categorie: ", 22},
        {"Groepnaam: ", 23},
    };
    // Sums in 64 bits: a large tree must not show a wrapped, negative total.
    std::vector<std::string> index_regels;
    int64_t i_totaal = 0;
    for (const IndexRegel& ir : kIndexen) {
      // For 1000 persons the first row gives 1000 * 264 = 264000 bytes. The pools below are
      // already sizes in memory and are added as they are.
      const int64_t aantal = ir.slot < 0 ? boom->personen : boom->index[ir.slot];
      const int64_t bytes = aantal * ir.grootte;
      i_totaal += bytes;
      index_regels.push_back(ir.naam + n(bytes));
    }
    std::vector<std::string> pool_regels;
    int64_t t_totaal = 0;
    for (const PoolRegel& pr : kPools) {
      t_totaal += boom->pool[pr.slot];
      pool_regels.push_back(pr.naam + n(boom->pool[pr.slot]));
    }
    // The detail lines were collected apart because the totals, known only after both loops, come
    // before them.
    r.push_back("Stamboom: " + boom->pad);
    r.push_back("Totaal data: " + n(i_totaal + t_totaal));
    r.push_back("Totaal indexen: " + n(i_totaal));
    r.push_back("Totaal tekst: " + n(t_totaal));
    r.insert(r.end(), index_regels.begin(), index_regels.end());
    r.insert(r.end(), pool_regels.begin(), pool_regels.end());
  }
  r.emplace_back();
  return r;
}

std::string GealloceerdRegel(int64_t gealloceerd, const std::string& tijd, char scheiding) {
  const auto verschil =
      static_cast<int32_t>(static_cast<uint32_t>(gealloceerd - vorige_gealloceerd));
  // Replaced only after the difference is taken: a call with 1500 after one with 1000 shows
  // "[500]", and 1200 after that shows "[-300]".
  vorige_gealloceerd = gealloceerd;
  return "Gealloceerd geheugen (" + tijd + "): " + GeheugenGetal(gealloceerd, scheiding) + " [" +
         GeheugenGetal(verschil, scheiding) + "]";
}

void VergeetGealloceerd() { vorige_gealloceerd = 0; }

std::string GeheugenTijd() { return TijdMsToTekst(TijdMsNu(), 3); }

std::string GeheugenLogRegel(const HeapStatus& heap, int32_t pool_vrij, const std::string& tijd,
                             const std::string& text, char scheiding) {
  // The tabs match the four columns of the heading in OpenLocked; time and text share the last
  // one.
  return GeheugenGetal(heap.gealloceerd, scheiding, 10) + "\t" +
         GeheugenGetal(heap.vrij, scheiding, 10) + "\t" + GeheugenGetal(pool_vrij, scheiding, 10) +
         "\t" + tijd + " " + text;
}

GeheugenLog::GeheugenLog(std::string map, char scheiding)
    : map_(std::move(map)), scheiding_(scheiding), heap_(&LeesHeapStatus), tijd_(&GeheugenTijd) {}

std::string GeheugenLog::StandaardMap() { return GetMyDocumentsFolder() + "/Helmrod"; }

void GeheugenLog::ZetBron(std::function<HeapStatus()> heap, std::function<std::string()> tijd) {
  std::lock_guard lock(mutex_);
  // LogTekst calls both functions without a check, so neither may be empty: calling an empty
  // std::function throws.
  heap_ = std::move(heap);
  tijd_ = std::move(tijd);
}

bool GeheugenLog::IsOpen() const {
  std::lock_guard lock(mutex_);
  return file_.IsOpen();
}

bool GeheugenLog::OpenGeheugenLog() {
  std::lock_guard lock(mutex_);
  return OpenLocked();
}

// The caller must hold mutex_. It is not recursive, so locking it here, or calling IsOpen, would
// deadlock.
bool GeheugenLog::OpenLocked() {
  if (file_.IsOpen()) return true;
  std::error_code ec;
  std::filesystem::create_directories(map_, ec);
  if (ec || !platform::DirectoryExists(map_)) return false;
  if (!file_.Open(Pad(), platform::FileMode::Create)) return false;
  static constexpr char kKop[] = "allocated\tfree\treserved\tmessage\r\n";
  positie_ = 0;
  // The size leaves out the closing zero byte. If the heading cannot be written the file still
  // counts as open, and the first line goes to position 0.
  if (file_.WriteAt(0, kKop, sizeof kKop - 1)) positie_ = sizeof kKop - 1;
  return true;
}

void GeheugenLog::LogTekst(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (!OpenLocked()) return;
  // Both sources run while the mutex is held, so they must not call back into this log.
  const std::string regel =
      GeheugenLogRegel(heap_(), PoolVrijBytes.load(), tijd_(), text, scheiding_) + "\r\n";
  // The position moves only after a successful write, so the next line takes the place of one that
  // failed.
  if (file_.WriteAt(positie_, regel.data(), regel.size())) positie_ += regel.size();
}
