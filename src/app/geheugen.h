// The figures of the memory monitor and the texts it makes of them: the
// computer's physical memory and the heap of this process as Linux gives
// them, the lines of its "Gealloceerd" and "Dump" buttons, and the memory log
// that memory-log mode writes beside every log line.
//
// Where the figures come from: physical memory is MemTotal and MemAvailable
// of /proc/meminfo; the heap's address space is the process's virtual size
// (VmSize of /proc/self/status); allocated and free bytes are the C library's
// mallinfo2 (bytes in use including large mapped blocks, and free bytes the
// allocator holds). The allocator keeps no figure of its own bookkeeping, so
// the overhead has no equivalent here and is always 0.
//
// The readers and texts are safe on any thread; GeheugenLog guards its file.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/log.h"
#include "platform/file_io.h"

struct FysiekGeheugen {
  int64_t totaal = 0;
  int64_t beschikbaar = 0;
};

struct HeapStatus {
  int64_t adresruimte = 0;  // address space of the process
  int64_t gealloceerd = 0;
  int64_t vrij = 0;
  int64_t overhead = 0;  // no equivalent: always 0
};

// From the text of /proc/meminfo; zeros for lines that are missing.
FysiekGeheugen FysiekUitMeminfo(std::string_view meminfo);
FysiekGeheugen LeesFysiekGeheugen();
// VmSize of the text of /proc/self/status, in bytes; 0 when missing.
int64_t AdresruimteUitStatus(std::string_view status);
HeapStatus LeesHeapStatus();

// A number of bytes as the monitor shows it: thousands separated by
// `scheiding` (0: none), no decimals, right-aligned in `breedte` characters
// (wider numbers are not cut).
std::string GeheugenGetal(int64_t waarde, char scheiding, int breedte = 0);
// Bytes in whole MiB, rounded down, for the gauges.
int GeheugenMiB(int64_t bytes);

// The open tree's in-memory tables as the dump counts them.
struct BoomGeheugen {
  std::string pad;          // folder + name + extension
  uint32_t personen = 0;    // persons in the filtered person list
  uint32_t index[10] = {};  // entries of index slots 0..9
  int32_t pool[26] = {};    // memory size of text-pool slots 0..25
};

// The lines of "Dump": the system and heap figures, with a tree the
// estimate of its tables and pools, then one empty line. tijd is the time
// of day as the monitor shows it.
std::vector<std::string> GeheugenDump(const FysiekGeheugen& fysiek, const HeapStatus& heap,
                                      int32_t pool_vrij, const BoomGeheugen* boom,
                                      const std::string& tijd, char scheiding);

// The line of "Gealloceerd": the allocated bytes and the change since the
// previous press (process-wide; the first press shows the whole figure).
std::string GealloceerdRegel(int64_t gealloceerd, const std::string& tijd, char scheiding);
// Test use: forgets the previous press.
void VergeetGealloceerd();

// The time of day as the monitor writes it (hh:mm:ss:t).
std::string GeheugenTijd();

// The memory log: in memory-log mode the program's log hands it every
// non-empty line, and it writes the heap figures with that text to
// "Helmrod MM.log" in the folder "Helmrod" of the user's documents. The file
// is made at the first line; a folder or file that cannot be made means no
// line is written, and the next line tries again. Write errors are ignored.
class GeheugenLog final : public LogSink {
 public:
  // map: the folder of the log file (made with all missing parents);
  // scheiding: the thousands separator of the numbers. Figures come from
  // LeesHeapStatus and PoolVrijBytes unless the tests give their own.
  explicit GeheugenLog(std::string map, char scheiding = '.');
  GeheugenLog(const GeheugenLog&) = delete;
  GeheugenLog& operator=(const GeheugenLog&) = delete;

  // The folder of the program's data in the user's documents.
  static std::string StandaardMap();

  void LogTekst(const std::string& text) override;
  bool OpenGeheugenLog();
  bool IsOpen() const;
  std::string Pad() const { return map_ + "/Helmrod MM.log"; }

  // For tests: fixed figures instead of the real ones.
  void ZetBron(std::function<HeapStatus()> heap, std::function<std::string()> tijd);

 private:
  bool OpenLocked();

  mutable std::mutex mutex_;
  std::string map_;
  platform::RawFile file_;
  char scheiding_;
  uint64_t positie_ = 0;
  std::function<HeapStatus()> heap_;
  std::function<std::string()> tijd_;
};

// One memory-log line without its CR LF.
std::string GeheugenLogRegel(const HeapStatus& heap, int32_t pool_vrij, const std::string& tijd,
                             const std::string& text, char scheiding);
