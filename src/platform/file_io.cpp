/*
 * Does the program's file work through Linux system calls, and lets tests watch it, make it fail
 * or replay a power cut. A RawFile owns one descriptor; its opening, reading, writing and flushing
 * calls ask FaultHits whether an armed fault strikes before they touch the file. While
 * KeepUnflushed has an undo log open, RawFile notes the old bytes before it changes them and notes
 * each flush that succeeds; LoseUnflushed later reads that log and takes back what no flush
 * covered. Whole files are replaced by writing a temporary file and renaming it over the target.
 * The faults, the log, the step record and the observer are process-wide, each behind its own
 * mutex, while error watches belong to one thread.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_io_observer.h"

namespace platform {

namespace {

// One armed fault or kill. It waits for calls of kind op whose path contains path_part, and an
// empty path_part matches any path.
struct Fault {
  FaultOp op;
  std::string path_part;
  // Matching calls still to come, the failing one included: armed with 3, two calls pass and the
  // third is hit. It starts at 1 or more, so the countdown in FaultHits always meets zero.
  int remaining;
  bool kill;
  int error;
  pid_t owner;  // the process a kill is meant for: the one that armed it
};

std::mutex g_fault_mutex;
std::vector<Fault> g_faults;

}  // namespace

// A count below 1 is taken as 1, which strikes the next matching call. The owner stays 0 because
// only kills look at it.
void InjectFault(FaultOp op, const std::string& path_part, int count, int error) {
  std::lock_guard lock(g_fault_mutex);
  g_faults.push_back({op, path_part, count < 1 ? 1 : count, false, error, 0});
}

// The pid is taken when the kill is armed, so a test that wants a forked child to die must arm it
// in that child.
void InjectKill(FaultOp op, const std::string& path_part, int count) {
  std::lock_guard lock(g_fault_mutex);
  g_faults.push_back({op, path_part, count < 1 ? 1 : count, true, EIO, ::getpid()});
}

void ClearFaults() {
  std::lock_guard lock(g_fault_mutex);
  g_faults.clear();
}

namespace {
std::mutex g_free_mutex;
// Kept apart from the number itself, so that any value, negative ones too, can be injected.
bool g_free_set = false;
int64_t g_free_bytes = -1;
}  // namespace

void InjectDiskFree(int64_t bytes) {
  std::lock_guard lock(g_free_mutex);
  g_free_set = true;
  g_free_bytes = bytes;
}

void ClearDiskFree() {
  std::lock_guard lock(g_free_mutex);
  g_free_set = false;
}

// Leaves bytes untouched and returns false when nothing is injected, so the caller can go on with
// the real figure.
bool InjectedDiskFree(int64_t& bytes) {
  std::lock_guard lock(g_free_mutex);
  if (g_free_set) bytes = g_free_bytes;
  return g_free_set;
}

// Counts this call against the first entry that fits and no other: with two entries for the same
// path, the second starts counting once the first has struck and is gone. On a hit errno holds the
// injected error, so callers can treat it like a failed system call. Asking is itself what counts,
// so a caller asks once per operation it means to count.
bool FaultHits(FaultOp op, const std::string& path) {
  std::lock_guard lock(g_fault_mutex);
  for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
    if (it->op != op || path.find(it->path_part) == std::string::npos) continue;
    // A kill ends the process that armed it, never one forked from it
    // since, which inherits the table.
    if (it->kill && it->owner != ::getpid()) continue;
    if (--it->remaining == 0) {
      if (it->kill) ::kill(::getpid(), SIGKILL);
      // Read before the erase, which destroys the entry.
      errno = it->error;
      g_faults.erase(it);
      return true;
    }
    return false;
  }
  return false;
}

namespace {
// The watches alive on this thread, oldest first. Being thread-local it needs no lock, but a watch
// must be destroyed on the thread that made it.
thread_local std::vector<FileErrorWatch*> t_watches;

// Notes the failure with errno as it stands; false, for the caller to return.
// A file that is not there, looked for or cleared away, is no failure to
// name: code asks for such files as a matter of course.
bool NoteFailure(FaultOp op, const std::string& path, bool write = false,
                 const std::string& to = {}, bool folder = false) {
  if (t_watches.empty()) return false;
  if (errno == ENOENT && ((op == FaultOp::Open && !write) || op == FaultOp::Remove)) return false;
  FileError e;
  e.op = op;
  e.write = write;
  e.folder = folder;
  e.path = path;
  e.to = to;
  e.code = errno;
  NoteFileError(e);
  return false;
}
}  // namespace

// Watches may nest: a failure is offered to all that are alive on the thread, and each keeps the
// first one since its own start.
FileErrorWatch::FileErrorWatch() { t_watches.push_back(this); }

// Removes by value rather than popping the last, so watches need not end in reverse order.
FileErrorWatch::~FileErrorWatch() { std::erase(t_watches, this); }

void NoteFileError(const FileError& error) {
  for (FileErrorWatch* w : t_watches) {
    if (!w->first_) w->first_ = error;
  }
}

namespace {

// Guards the undo log and its settings below. The helpers that write entries take it themselves,
// and it is not recursive, so none of them may be called with it held; UndoSchrijf is the
// exception and expects it held.
std::mutex g_undo_mutex;
// -1 while no log is kept, which turns the noting functions into no-ops.
int g_undo_fd = -1;
// With renames: the log also keeps each rename and each folder flush, and
// a hard link to the file a rename replaced.
bool g_undo_renames = false;
// Renames all last, while data written before them may not (KeepUnflushedRenamesKept).
bool g_undo_renames_kept = false;
std::string g_undo_path;
// Numbers the hard links so their names differ. It is not reset when a new log is opened.
int g_undo_kept = 0;

// Lowest byte first, eight bytes whatever the value: 0x0102 becomes 02 01 and six zero bytes.
// UndoGet reads the same layout.
void UndoPut(std::string& uit, uint64_t v) {
  for (int i = 0; i < 8; ++i) uit.push_back(static_cast<char>(v >> (8 * i)));
}

// Does no bounds check: the caller must have made sure that eight bytes remain from pos, which it
// moves past them.
uint64_t UndoGet(const std::string& in, size_t& pos) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t{static_cast<uint8_t>(in[pos + i])} << (8 * i);
  pos += 8;
  return v;
}

// Expects g_undo_mutex held and the log open. The loop finishes short writes, so an entry is whole
// in the log before the change it describes is made.
void UndoSchrijf(const std::string& entry) {
  size_t done = 0;
  while (done < entry.size()) {
    const ssize_t r = ::write(g_undo_fd, entry.data() + done, entry.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) ::abort();  // a test that cannot keep its log proves nothing
    done += static_cast<size_t>(r);
  }
}

// Kind 1: what n bytes at offset of the file replace; kind 2: the file was
// flushed.
void Onthoud(int fd, const std::string& path, uint64_t offset, uint64_t n) {
  // Must run before the change, since it reads the old bytes from the file itself. Being logged
  // early does no harm: if the write never happens, undoing it puts back the bytes that are
  // already there.
  std::lock_guard lock(g_undo_mutex);
  if (g_undo_fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  const auto grootte = static_cast<uint64_t>(st.st_size);
  // Only bytes inside the old file can be restored. Writing 8 bytes at offset 6 of a 10-byte file
  // keeps min(8, 4) = 4 of them; the old size of 10 undoes the rest. At or past the end nothing is
  // kept, and the size alone is enough.
  const uint64_t oud = offset < grootte ? std::min(n, grootte - offset) : 0;
  std::string entry(1, '\1');
  UndoPut(entry, path.size());
  entry += path;
  UndoPut(entry, grootte);
  UndoPut(entry, offset);
  UndoPut(entry, oud);
  const size_t begin = entry.size();
  entry.resize(begin + oud);
  if (oud > 0 && ::pread(fd, entry.data() + begin, oud, static_cast<off_t>(offset)) !=
                     static_cast<ssize_t>(oud)) {
    ::abort();
  }
  UndoSchrijf(entry);
}

// Kind 2: the file's data was flushed; kind 4: its data and attributes.
void OnthoudFlush(const std::string& path, char soort = '\2') {
  // Called after the flush has succeeded, never before, because the entry makes LoseUnflushed drop
  // the earlier writes to this path.
  std::lock_guard lock(g_undo_mutex);
  if (g_undo_fd < 0) return;
  std::string entry(1, soort);
  UndoPut(entry, path.size());
  entry += path;
  UndoSchrijf(entry);
}

// Kind 3: the mode the file at path had, and which file that was.
void OnthoudModus(const std::string& path) {
  std::lock_guard lock(g_undo_mutex);
  if (g_undo_fd < 0) return;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::string entry(1, '\3');
  UndoPut(entry, path.size());
  entry += path;
  // The inode tells a later file of the same name, put there by a rename, from the one whose mode
  // this was.
  UndoPut(entry, static_cast<uint64_t>(st.st_ino));
  UndoPut(entry, static_cast<uint64_t>(st.st_mode & 07777));
  UndoSchrijf(entry);
}

// Kind 5: a rename that took effect, with the link to what it replaced
// (empty when nothing); kind 6: a folder flushed (empty: every folder).
std::string KeepReplaced(const std::string& to) {
  // Must run before the rename: the extra hard link keeps the old file alive once its name is
  // taken over. When there is nothing at to, the link fails and the result is empty.
  std::lock_guard lock(g_undo_mutex);
  if (g_undo_fd < 0 || !g_undo_renames) return "";
  const std::string kept = g_undo_path + ".vervangen" + std::to_string(++g_undo_kept);
  return ::link(to.c_str(), kept.c_str()) == 0 ? kept : "";
}

void OnthoudRename(const std::string& from, const std::string& to, const std::string& kept,
                   bool done) {
  std::lock_guard lock(g_undo_mutex);
  // Comes before the test for an open log, so the link of a failed rename is removed in either
  // case.
  if (!done) {
    if (!kept.empty()) ::unlink(kept.c_str());
    return;
  }
  if (g_undo_fd < 0 || !g_undo_renames) return;
  // The old name comes first, in the place where the other kinds have their path, so the reader's
  // common header parses it.
  std::string entry(1, '\5');
  for (const std::string* s : {&from, &to, &kept}) {
    UndoPut(entry, s->size());
    entry += *s;
  }
  if (g_undo_renames_kept) {
    // Lasting at once, as if its folder had been flushed.
    entry += '\6';
    UndoPut(entry, 0);
  }
  UndoSchrijf(entry);
}

void OnthoudMapFlush(const std::string& folder) {
  std::lock_guard lock(g_undo_mutex);
  if (g_undo_fd < 0 || !g_undo_renames) return;
  std::string entry(1, '\6');
  UndoPut(entry, folder.size());
  entry += folder;
  UndoSchrijf(entry);
}

// Agrees with ZonderSlash in form, since LoseUnflushed compares the two as text. "/a/b/" gives
// "/a", "/a" gives "/", and a bare "a" gives ".".
std::string MapVan(const std::string& path) {
  size_t einde = path.size();
  while (einde > 1 && path[einde - 1] == '/') --einde;
  const size_t slash = path.rfind('/', einde - 1);
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Turns an empty name into ".", because an empty folder in a kind 6 entry would mean that all
// folders were flushed.
std::string ZonderSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.empty() ? "." : folder;
}

}  // namespace

// Starts an empty log, closing the one before and wiping the file if it exists. If the file cannot
// be opened the descriptor is -1 and nothing is logged.
void KeepUnflushed(const std::string& undo_path, bool renames) {
  std::lock_guard lock(g_undo_mutex);
  if (g_undo_fd >= 0) ::close(g_undo_fd);
  g_undo_fd = ::open(undo_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  g_undo_renames = renames;
  g_undo_renames_kept = false;
  g_undo_path = undo_path;
}

// Models a file system that keeps the new name but loses the data. A new temporary file gets 5
// bytes, is not flushed and is renamed to "a": after LoseUnflushed "a" is still there, with 0
// bytes, because the write was noted with old size 0 and moved along to "a".
void KeepUnflushedRenamesKept(const std::string& undo_path) {
  KeepUnflushed(undo_path, true);
  // Taken only after KeepUnflushed has returned, since that function locks the same mutex.
  std::lock_guard lock(g_undo_mutex);
  if (g_undo_fd < 0) return;
  g_undo_renames_kept = true;
  // Kind 7: the writes follow their file through its renames.
  std::string entry(1, '\7');
  UndoPut(entry, 0);
  UndoSchrijf(entry);
}

// Call this before the mode is changed: it notes the mode as it stands now.
void NoteModeChange(const std::string& path) { OnthoudModus(path); }

// First reads the log into pending writes, renames and modes, dropping what a later flush entry
// covers, then undoes the renames, the writes and the modes in that order. Returns false when the
// log cannot be opened or when a write or mode cannot be put back; what was undone up to then
// stays undone. The log file itself is left in place.
bool LoseUnflushed(const std::string& undo_path) {
  std::string log;
  {
    const int fd = ::open(undo_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[65536];
    ssize_t r;
    while ((r = ::read(fd, buf, sizeof buf)) > 0) log.append(buf, static_cast<size_t>(r));
    ::close(fd);
  }
  // How to undo one write: put bytes back at offset, then set the size to grootte.
  struct Terug {
    uint64_t grootte, offset;
    std::string bytes;
  };
  struct Hernoeming {
    std::string from, to, kept;
    // Set once a flush of the folder holding to follows the rename in the log; such a rename is
    // not undone.
    bool blijvend = false;
  };
  std::vector<Hernoeming> hernoemingen;
  std::vector<std::pair<std::string, std::vector<Terug>>> bestanden;
  // Finds the pending writes of a path, adding an empty list if there is none. Adding may move the
  // other lists, so a returned reference must not be kept across another call.
  auto van = [&](const std::string& path) -> std::vector<Terug>& {
    for (auto& b : bestanden) {
      if (b.first == path) return b.second;
    }
    return bestanden.emplace_back(path, std::vector<Terug>{}).second;
  };
  // Per path the first mode no flush of the attributes made lasting.
  struct Modus {
    uint64_t ino, modus;
  };
  std::vector<std::pair<std::string, Modus>> modi;
  auto vergeetModus = [&](const std::string& path) {
    std::erase_if(modi, [&](const auto& m) { return m.first == path; });
  };
  // Whether the writes follow their file through its renames.
  bool volgen = false;
  size_t pos = 0;
  // An entry starts with one kind byte and an eight-byte length, nine bytes in all. If the process
  // was killed while appending, the incomplete last entry ends the loop.
  while (pos + 9 <= log.size()) {
    const char soort = log[pos++];
    const uint64_t lengte = UndoGet(log, pos);
    if (pos + lengte > log.size()) break;
    const std::string path = log.substr(pos, lengte);
    pos += lengte;
    if (soort == 7) {
      volgen = true;
      continue;
    }
    if (soort == 2 || soort == 4) {
      // "": the whole file system (SyncFileSystems).
      if (path.empty()) {
        for (auto& b : bestanden) b.second.clear();
      } else {
        van(path).clear();
      }
      if (soort == 4) vergeetModus(path);
      continue;
    }
    if (soort == 6) {
      // Only renames read so far are marked: a folder flush says nothing about a rename that comes
      // after it.
      for (Hernoeming& h : hernoemingen) {
        if (path.empty() || MapVan(h.to) == path) h.blijvend = true;  // "" flushed them all
      }
      continue;
    }
    if (soort == 5) {
      Hernoeming h{path, "", ""};
      for (std::string* s : {&h.to, &h.kept}) {
        if (pos + 8 > log.size()) break;
        const uint64_t n = UndoGet(log, pos);
        if (pos + n > log.size()) break;
        *s = log.substr(pos, n);
        pos += n;
      }
      if (volgen) {
        // The file under to is the one that was under from, with its
        // writes; the one it replaced is gone.
        std::vector<Terug> mee = std::move(van(h.from));
        // Looked up afresh because the lookup may move the lists, and cleared because a moved-from
        // vector has no promised contents.
        van(h.from).clear();
        van(h.to) = std::move(mee);
      }
      hernoemingen.push_back(std::move(h));
      continue;
    }
    // Only the first mode since the last attribute flush counts. Going from 0644 to 0444 logs
    // 0644, going on to 0600 logs 0444, and the second entry is passed over, so the file returns
    // to 0644.
    if (soort == 3) {
      if (pos + 16 > log.size()) break;
      const uint64_t ino = UndoGet(log, pos);
      const uint64_t modus = UndoGet(log, pos);
      // A mode of another file at the same name starts afresh.
      if (std::none_of(modi.begin(), modi.end(),
                       [&](const auto& m) { return m.first == path && m.second.ino == ino; })) {
        vergeetModus(path);
        modi.emplace_back(path, Modus{ino, modus});
      }
      continue;
    }
    // What is left is kind 1, a write: three eight-byte numbers, 24 bytes, followed by the old
    // bytes.
    if (pos + 24 > log.size()) break;
    Terug t;
    t.grootte = UndoGet(log, pos);
    t.offset = UndoGet(log, pos);
    const uint64_t n = UndoGet(log, pos);
    if (pos + n > log.size()) break;
    t.bytes = log.substr(pos, n);
    pos += n;
    van(path).push_back(std::move(t));
  }
  // The renames no folder flush made lasting go back first, the last first,
  // so that the writes below find their files under the names they had.
  for (auto it = hernoemingen.rbegin(); it != hernoemingen.rend(); ++it) {
    // The new file goes back to its old name first, which frees the name to for the file it had
    // replaced.
    if (!it->blijvend) {
      ::rename(it->to.c_str(), it->from.c_str());
      if (!it->kept.empty()) ::rename(it->kept.c_str(), it->to.c_str());
    }
    // Clears the link of a lasting rename. After an undone one the link has normally been renamed
    // away already, and the unlink finds nothing.
    if (!it->kept.empty()) ::unlink(it->kept.c_str());
  }
  for (auto& [path, terug] : bestanden) {
    if (terug.empty()) continue;
    // A power cut takes writes back whatever the file's mode became since:
    // a file made read-only after them is opened writable for a moment.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat alleenLezen {};
    const bool terugzetten = fd < 0 && errno == EACCES && ::stat(path.c_str(), &alleenLezen) == 0 &&
                             ::chmod(path.c_str(), alleenLezen.st_mode | S_IWUSR) == 0;
    if (terugzetten) {
      // The descriptor stays writable after the mode is put back, since permission is checked when
      // a file is opened.
      fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      ::chmod(path.c_str(), alleenLezen.st_mode & 07777);
    }
    if (fd < 0) continue;  // renamed or removed since
    // Newest first. If bytes A were overwritten by B and then by C, the log holds A, then B; going
    // backwards writes B and ends with A, while going forwards would end with B.
    for (auto it = terug.rbegin(); it != terug.rend(); ++it) {
      if (!it->bytes.empty() &&
          ::pwrite(fd, it->bytes.data(), it->bytes.size(), static_cast<off_t>(it->offset)) < 0) {
        ::close(fd);
        return false;
      }
      // Follows the write because the old bytes may lie past the present end. A file cut from 10
      // bytes to 4 gets its 6 bytes back at offset 4, which makes it 10 long again; a file that
      // had grown is cut back here.
      if (::ftruncate(fd, static_cast<off_t>(it->grootte)) != 0) {
        ::close(fd);
        return false;
      }
    }
    ::close(fd);
  }
  for (const auto& [path, m] : modi) {
    // Only the file whose mode changed: one renamed over it since keeps its own.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_ino) != m.ino) continue;
    if (::chmod(path.c_str(), static_cast<mode_t>(m.modus)) != 0) return false;
  }
  return true;
}

RawFile::~RawFile() { Close(); }

RawFile::RawFile(RawFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), mode_(other.mode_) {
  // The descriptor has one owner: without this the destructor of other would close it under the
  // new object.
  other.fd_ = -1;
}

RawFile& RawFile::operator=(RawFile&& other) noexcept {
  if (this != &other) {
    // Closes the descriptor held so far, which would otherwise leak when fd_ is replaced.
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    mode_ = other.mode_;
    other.fd_ = -1;
  }
  return *this;
}

namespace {
// Function-local, so that the mutex exists on first use, even by code that runs during static
// initialisation.
std::mutex& ObserverSlot() {
  static std::mutex slot;
  return slot;
}
std::function<void(const std::string&, FileMode)>& Observer() {
  static std::function<void(const std::string&, FileMode)> observer;
  return observer;
}
// Lets an open skip the lock while nobody observes. It is only a hint: the function itself is
// tested again under the lock, as it may have been cleared in between.
std::atomic<bool> observer_set{false};
std::atomic<uint64_t> g_opens{0};
std::atomic<uint64_t> g_writes{0};
std::atomic<uint64_t> g_folder_flushes{0};

std::atomic<bool> g_record_on{false};
std::mutex g_record_mutex;
std::vector<FileRecordEntry> g_record;

// Called after a step has succeeded, so the record holds no failed attempts. The first test avoids
// the lock while recording is off; the second, under the lock, keeps out a step that arrives after
// StopFileRecord.
void Record(FileStep step, const std::string& path, const std::string& to = {}) {
  if (!g_record_on.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(g_record_mutex);
  if (g_record_on) g_record.push_back({step, path, to});
}
}  // namespace

void StartFileRecord() {
  std::lock_guard lock(g_record_mutex);
  g_record.clear();
  g_record_on = true;
}

std::vector<FileRecordEntry> StopFileRecord() {
  std::lock_guard lock(g_record_mutex);
  g_record_on = false;
  return std::exchange(g_record, {});
}

uint64_t OpenCount() { return g_opens.load(); }
uint64_t WriteCount() { return g_writes.load(); }
uint64_t FolderFlushCount() { return g_folder_flushes.load(); }

// The observer runs with the slot's mutex held, so it must not open files through this code or set
// another observer, as either would wait for that same mutex.
void SetOpenObserver(std::function<void(const std::string& path, FileMode mode)> observer) {
  std::lock_guard<std::mutex> lock(ObserverSlot());
  observer_set = static_cast<bool>(observer);
  Observer() = std::move(observer);
}

// The file held before is closed first, so after a failure the object is closed. The count and the
// observer also see attempts that fail.
bool RawFile::Open(const std::string& path, FileMode mode, bool follow_link) {
  Close();
  ++g_opens;
  if (observer_set) {
    std::lock_guard<std::mutex> lock(ObserverSlot());
    if (Observer()) Observer()(path, mode);
  }
  const bool write = mode != FileMode::Read;
  if (FaultHits(FaultOp::Open, path)) return NoteFailure(FaultOp::Open, path, write);
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::Read:
      flags |= O_RDONLY;
      break;
    case FileMode::ReadWrite:
      flags |= O_RDWR;
      break;
    case FileMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case FileMode::Append:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
  }
  // Applies to the last part of the path only; links in the folders above it are still followed.
  if (!follow_link) flags |= O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return NoteFailure(FaultOp::Open, path, write);
  struct stat st;
  const bool stated = ::fstat(fd, &st) == 0;
  // Linux lets a folder be opened for reading, so the kind is checked afterwards. EISDIR is set by
  // hand because fstat succeeded and left no error behind.
  if (!stated || S_ISDIR(st.st_mode)) {
    if (stated) errno = EISDIR;
    ::close(fd);
    return NoteFailure(FaultOp::Open, path, write);
  }
  fd_ = fd;
  path_ = path;
  mode_ = mode;
  return true;
}

// Creates prefix plus 12 random characters. O_EXCL makes the kernel refuse a name that exists, and
// only then is another name tried, at most 100 times; other errors end it at once.
bool RawFile::CreateUnique(const std::string& prefix, FileMode mode) {
  Close();
  static constexpr char kTekens[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  int flags = O_CLOEXEC | O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
  if (mode == FileMode::Append) flags |= O_APPEND;
  for (int poging = 0; poging < 100; ++poging) {
    unsigned char bytes[12];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
    std::string path = prefix;
    // The size less one leaves out the closing null, giving 36 characters: byte 37 gives 37 % 36 =
    // 1, the letter b.
    for (unsigned char b : bytes) path += kTekens[b % (sizeof kTekens - 1)];
    ++g_opens;
    if (observer_set) {
      std::lock_guard<std::mutex> lock(ObserverSlot());
      if (Observer()) Observer()(path, FileMode::Create);
    }
    if (FaultHits(FaultOp::Open, path)) return NoteFailure(FaultOp::Open, path, true);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return NoteFailure(FaultOp::Open, path, true);
    }
    fd_ = fd;
    path_ = std::move(path);
    mode_ = mode == FileMode::Append ? FileMode::Append : FileMode::ReadWrite;
    return true;
  }
  return false;
}

// A second call does nothing. The path and mode stay as they were.
void RawFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Returns fewer than n bytes only when the file ends first, and -1 on an error, even if part was
// already read. It leaves the descriptor's own position alone.
int64_t RawFile::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (fd_ < 0 || FaultHits(FaultOp::Read, path_)) {
    NoteFailure(FaultOp::Read, path_);
    return -1;
  }
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < n) {
    ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      NoteFailure(FaultOp::Read, path_);
      return -1;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

bool RawFile::WriteAt(uint64_t offset, const void* buffer, size_t n) {
  // Linux appends on an O_APPEND descriptor even with pwrite, so the offset would be ignored; the
  // undo entry must then be made for the end of the file, which Append does.
  if (mode_ == FileMode::Append) return Append(buffer, n);
  ++g_writes;
  if (fd_ < 0 || FaultHits(FaultOp::Write, path_)) return NoteFailure(FaultOp::Write, path_, true);
  // Before the first byte is written, as the old contents are read from the file.
  Onthoud(fd_, path_, offset, n);
  size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < n) {
    ssize_t r = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return NoteFailure(FaultOp::Write, path_, true);
    }
    done += static_cast<size_t>(r);
  }
  Record(FileStep::Write, path_);
  return true;
}

// In Append mode the kernel picks the end for each write; in the other modes the end is looked up
// and passed to WriteAt, which also does the counting there.
bool RawFile::Append(const void* buffer, size_t n) {
  if (fd_ < 0 || FaultHits(FaultOp::Write, path_)) return NoteFailure(FaultOp::Write, path_, true);
  if (mode_ != FileMode::Append) {
    int64_t end = Size();
    if (end < 0) return false;
    mode_ = FileMode::ReadWrite;
    return WriteAt(static_cast<uint64_t>(end), buffer, n);
  }
  ++g_writes;
  // A file opened through Open in this mode is write-only and cannot be read back. At the end of
  // the file there are no old bytes, so the undo entry needs no read.
  if (const int64_t eind = Size(); eind >= 0) Onthoud(fd_, path_, static_cast<uint64_t>(eind), n);
  size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < n) {
    ssize_t r = ::write(fd_, in + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return NoteFailure(FaultOp::Write, path_, true);
    }
    done += static_cast<size_t>(r);
  }
  Record(FileStep::Write, path_);
  return true;
}

// Copies n bytes from offset van of the source to offset naar here. On false a part may already
// have been copied.
bool RawFile::CopyFrom(RawFile& from, uint64_t van, uint64_t naar, uint64_t n) {
  if (fd_ < 0 || from.fd_ < 0) return false;
  if (FaultHits(FaultOp::Read, from.path_)) return NoteFailure(FaultOp::Read, from.path_);
  if (FaultHits(FaultOp::Write, path_)) return NoteFailure(FaultOp::Write, path_, true);
  Onthoud(fd_, path_, naar, n);
  bool inKernel = true;
  while (n > 0) {
    if (inKernel) {
      // Copies of the offsets are passed, so the kernel advances these and not the position of
      // either descriptor.
      auto in = static_cast<off_t>(van);
      auto out = static_cast<off_t>(naar);
      const ssize_t r = ::copy_file_range(from.fd_, &in, fd_, &out, n, 0);
      if (r > 0) {
        van += static_cast<uint64_t>(r);
        naar += static_cast<uint64_t>(r);
        n -= static_cast<uint64_t>(r);
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) return false;  // the source ended early
      // Not offered here (another file system, an old kernel): by hand.
      inKernel = false;
    }
    // Pieces of at most 1 MiB: 2.5 MiB left goes in three rounds of 1, 1 and 0.5 MiB. The offsets
    // carry on from whatever the kernel had already copied.
    std::vector<char> buf(static_cast<size_t>(std::min<uint64_t>(n, 1 << 20)));
    while (n > 0) {
      const size_t deel = static_cast<size_t>(std::min<uint64_t>(n, buf.size()));
      if (from.ReadAt(van, buf.data(), deel) != static_cast<int64_t>(deel)) return false;
      if (!WriteAt(naar, buf.data(), deel)) return false;
      van += deel;
      naar += deel;
      n -= deel;
    }
  }
  Record(FileStep::Write, path_);
  return true;
}

// Takes the file over, so the caller must not use it afterwards.
void CloseInBackground(RawFile&& file) {
  if (!file.IsOpen()) return;
  try {
    std::thread([f = std::move(file)]() mutable { f.Close(); }).detach();
  } catch (const std::system_error&) {
    // No thread could be started, so the closing is done on the calling thread.
    file.Close();
  }
}

// Changes made in the view stay in memory and never reach the file. The view outlives Close and
// must be released with UnmapView and the same n. A length of zero is refused, as mmap does, and
// so is one beyond the file, since touching pages past its end raises SIGBUS.
void* RawFile::MapPrivate(size_t n, bool vooraf) {
  if (fd_ < 0 || n == 0 || FaultHits(FaultOp::Read, path_) || static_cast<int64_t>(n) > Size()) {
    return nullptr;
  }
  void* view = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd_, 0);
  if (view == MAP_FAILED) return nullptr;
#ifdef MADV_POPULATE_READ
  // Page tables for the cached pages in one call rather than a fault per
  // few pages; only a request (older kernels refuse it).
  if (vooraf) ::madvise(view, n, MADV_POPULATE_READ);
#else
  (void)vooraf;
#endif
  return view;
}

void UnmapView(void* view, size_t n) {
  if (view) ::munmap(view, n);
}

bool RawFile::Truncate(uint64_t size) {
  if (fd_ < 0) return false;
  if (FaultHits(FaultOp::Truncate, path_)) return NoteFailure(FaultOp::Truncate, path_, true);
  // The huge length stands for everything from size on, which Onthoud limits to what exists:
  // cutting 10 bytes to 4 keeps the last 6. When the file grows nothing is kept but its old size.
  Onthoud(fd_, path_, size, UINT64_MAX);
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    return NoteFailure(FaultOp::Truncate, path_, true);
  }
  Record(FileStep::Write, path_);
  return true;
}

namespace {
std::atomic<uint64_t> g_flushes{0};
}  // namespace

uint64_t FlushCount() { return g_flushes.load(); }

// fdatasync need not write out a change of mode, so this is logged as a flush of the data only;
// FlushAttributes covers both.
bool RawFile::Flush() {
  if (fd_ < 0) return false;
  ++g_flushes;
  if (FaultHits(FaultOp::Flush, path_) || ::fdatasync(fd_) != 0) {
    return NoteFailure(FaultOp::Flush, path_, true);
  }
  OnthoudFlush(path_);
  Record(FileStep::Flush, path_);
  return true;
}

// Starts writing the range to disk without waiting for it. Nothing is lasting after this, so it is
// neither logged nor recorded as a flush, and a Flush is still needed.
void RawFile::StartWriteback(uint64_t offset, uint64_t n) {
  if (fd_ >= 0 && n > 0) {
    ::sync_file_range(fd_, static_cast<off64_t>(offset), static_cast<off64_t>(n),
                      SYNC_FILE_RANGE_WRITE);
  }
}

int64_t RawFile::Size() const {
  if (fd_ < 0) return -1;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool RenameReplace(const std::string& from, const std::string& to) {
  if (FaultHits(FaultOp::Rename, to) || FaultHits(FaultOp::Rename, from)) {
    return NoteFailure(FaultOp::Rename, from, true, to);
  }
  const std::string kept = KeepReplaced(to);
  const bool done = std::rename(from.c_str(), to.c_str()) == 0;
  // Saved because noting the rename makes system calls of its own, which may change errno before
  // the failure is reported.
  const int error = errno;
  OnthoudRename(from, to, kept, done);
  if (!done) {
    errno = error;
    return NoteFailure(FaultOp::Rename, from, true, to);
  }
  Record(FileStep::Rename, from, to);
  return true;
}

bool RemoveFile(const std::string& path) {
  if (FaultHits(FaultOp::Remove, path) || ::unlink(path.c_str()) != 0) {
    return NoteFailure(FaultOp::Remove, path, true);
  }
  Record(FileStep::Remove, path);
  return true;
}

// A rename or a new name is lasting only once its folder is flushed. An empty name means the
// current folder.
bool FlushFolder(const std::string& folder) {
  ++g_folder_flushes;
  const auto failed = [&] { return NoteFailure(FaultOp::Flush, folder, false, {}, true); };
  if (FaultHits(FaultOp::Flush, folder)) return failed();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failed();
  const bool ok = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok) {
    errno = error;
    return failed();
  }
  Record(FileStep::FolderFlush, folder);
  OnthoudMapFlush(ZonderSlash(folder));
  return true;
}

bool FlushAttributes(const std::string& path) {
  ++g_flushes;
  if (FaultHits(FaultOp::Flush, path)) return NoteFailure(FaultOp::Flush, path, true);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return NoteFailure(FaultOp::Flush, path, true);
  // fsync rather than fdatasync, because a changed mode must reach the disk too. A read-only
  // descriptor is enough for it, so this also works on a file that has just been made read-only.
  const bool ok = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok) {
    errno = error;
    return NoteFailure(FaultOp::Flush, path, true);
  }
  OnthoudFlush(path, '\4');
  Record(FileStep::Flush, path);
  return true;
}

// Splits the path the way MapVan does, so the flush is matched with renames into that folder:
// "data/x" flushes "data", "/x" flushes "/", and "x" the current folder.
bool FlushFolderOf(const std::string& path) {
  size_t einde = path.size();
  while (einde > 1 && path[einde - 1] == '/') --einde;
  const size_t slash = path.rfind('/', einde - 1);
  if (slash == std::string::npos) return FlushFolder("");
  return FlushFolder(path.substr(0, slash == 0 ? 1 : slash));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads the size the file had after opening. If it has become shorter by the time it is read the
// result is false, and out may then hold partial contents.
bool ReadWholeFile(const std::string& path, std::string& out) {
  RawFile f;
  if (!f.Open(path, FileMode::Read)) return false;
  int64_t size = f.Size();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  int64_t got = f.ReadAt(0, out.data(), out.size());
  if (got != size) return false;
  return true;
}

// The temporary file stands beside the target, because a rename is atomic only within one file
// system. Readers see the old contents or the new, never a mix. With kNow, false can also mean
// that the new file is in place but its folder could not be flushed.
bool WriteWholeFileAtomic(const std::string& path, const void* data, size_t n,
                          Durability durability) {
  std::string temp;
  {
    RawFile f;
    if (!f.CreateUnique(path + ".tmp~")) return false;
    temp = f.Path();
    // Flushed before the rename: otherwise a power cut could leave the new name on a file whose
    // data never reached the disk.
    if (!f.WriteAt(0, data, n) || (durability == Durability::kNow && !f.Flush())) {
      f.Close();
      RemoveFile(temp);
      return false;
    }
  }
  if (!RenameReplace(temp, path)) {
    RemoveFile(temp);
    return false;
  }
  // The new name lasts only with its folder; kLater leaves that to the
  // SyncFileSystems that ends the run.
  return durability == Durability::kLater || FlushFolderOf(path);
}

namespace {

// A name of one entry inside a folder: no separator, no "." or "..".
bool FileIoEnkeleNaam(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Counts an open of path, shows it to the observer; false when a fault
// makes it fail.
bool FileIoMeldOpen(const std::string& path, FileMode mode) {
  ++g_opens;
  if (observer_set) {
    std::lock_guard<std::mutex> lock(ObserverSlot());
    if (Observer()) Observer()(path, mode);
  }
  return !FaultHits(FaultOp::Open, path);
}

}  // namespace

// O_PATH gives a handle that serves as the base for the functions below but cannot be read or
// flushed. The caller ends it with CloseFolder.
int OpenFolder(const std::string& path) {
  return ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Unlike OpenFolder it refuses a symbolic link, so a walk made with it, name by name, stays inside
// the real folders.
int OpenFolderAt(int folder, const std::string& name) {
  if (folder < 0 || !FileIoEnkeleNaam(name)) return -1;
  return ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int MakeFolderAt(int folder, const std::string& name, bool* made) {
  if (made) *made = false;
  const int fd = OpenFolderAt(folder, name);
  if (fd >= 0 || errno != ENOENT) return fd;
  const bool nieuw = ::mkdirat(folder, name.c_str(), 0777) == 0;
  // EEXIST means somebody else made it between the two calls. That is no failure, but made stays
  // false, as this call did not create it.
  if (!nieuw && errno != EEXIST) return -1;
  if (made) *made = nieuw;
  return OpenFolderAt(folder, name);
}

bool ReadWholeFileAt(int folder, const std::string& folder_path, const std::string& name,
                     std::string& out, bool* link) {
  if (link) *link = false;
  if (folder < 0 || !FileIoEnkeleNaam(name)) return false;
  // Used for faults and the observer only; the file itself is opened through the folder handle,
  // whatever that path now leads to.
  const std::string pad = folder_path + "/" + name;
  if (!FileIoMeldOpen(pad, FileMode::Read)) return false;
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // O_NOFOLLOW makes the kernel answer ELOOP when the name is a symbolic link, which lets the
    // caller tell a link from other failures.
    if (link && errno == ELOOP) *link = true;
    return false;
  }
  struct stat st {};
  bool goed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !FaultHits(FaultOp::Read, pad);
  if (goed) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (goed && done < out.size()) {
      const ssize_t r = ::read(fd, out.data() + done, out.size() - done);
      if (r < 0 && errno == EINTR) continue;
      // A read of 0 before the expected size means the file became shorter, which counts as a
      // failure.
      goed = r > 0;
      if (goed) done += static_cast<size_t>(r);
    }
  }
  ::close(fd);
  return goed;
}

// True for whatever bears the name, a folder or a link that leads nowhere included.
bool FileExistsAt(int folder, const std::string& name) {
  struct stat st {};
  return folder >= 0 && FileIoEnkeleNaam(name) &&
         ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsLinkAt(int folder, const std::string& name) {
  struct stat st {};
  return folder >= 0 && FileIoEnkeleNaam(name) &&
         ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

void CloseFolder(int folder) {
  if (folder >= 0) ::close(folder);
}

// Nothing is flushed here: the new contents are lasting only after a later flush such as
// SyncFileSystems. Both names are resolved through the folder handle, so the rename stays within
// one folder.
bool WriteWholeFileAtomicAt(int folder, const std::string& folder_path, const std::string& name,
                            const void* data, size_t n) {
  if (folder < 0 || !FileIoEnkeleNaam(name)) return false;
  // The temporary names follow from one random start per thread: no
  // system call for each name, and O_EXCL still refuses any that exists.
  static constexpr char kTekens[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local uint64_t volgende = [] {
    uint64_t start = 0;
    if (::getrandom(&start, sizeof start, 0) != static_cast<ssize_t>(sizeof start)) {
      start = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL;
    }
    return start;
  }();
  const std::string pad = folder_path + "/" + name;
  for (int poging = 0; poging < 100; ++poging) {
    // Each try moves the counter on, and the steps below scramble it so that successive values
    // give unlike names.
    uint64_t x = (volgende += 0x9E3779B97F4A7C15ULL);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::string tijdelijk = name + ".tmp~";
    // Writes x in base 36, lowest digit first, always 12 characters: 73 gives b (73 % 36 = 1),
    // then c (73 / 36 = 2), then ten times a.
    for (int i = 0; i < 12; ++i, x /= sizeof kTekens - 1)
      tijdelijk += kTekens[x % (sizeof kTekens - 1)];
    const std::string tijdelijk_pad = folder_path + "/" + tijdelijk;
    if (!FileIoMeldOpen(tijdelijk_pad, FileMode::Create)) return false;
    const int fd = ::openat(folder, tijdelijk.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ++g_writes;
    bool goed = !FaultHits(FaultOp::Write, tijdelijk_pad);
    const auto* in = static_cast<const char*>(data);
    for (size_t done = 0; goed && done < n;) {
      const ssize_t r = ::write(fd, in + done, n - done);
      if (r < 0 && errno == EINTR) continue;
      goed = r > 0;
      if (goed) done += static_cast<size_t>(r);
    }
    ::close(fd);
    if (goed) Record(FileStep::Write, tijdelijk_pad);
    // Asked before the link is made, so an injected rename failure leaves no link behind.
    goed = goed && !FaultHits(FaultOp::Rename, pad) && !FaultHits(FaultOp::Rename, tijdelijk_pad);
    const std::string kept = goed ? KeepReplaced(pad) : "";
    goed = goed && ::renameat(folder, tijdelijk.c_str(), folder, name.c_str()) == 0;
    // Called on failure too, as that is what removes the link.
    OnthoudRename(tijdelijk_pad, pad, kept, goed);
    if (!goed) {
      ::unlinkat(folder, tijdelijk.c_str(), 0);
      return false;
    }
    Record(FileStep::Rename, tijdelijk_pad, pad);
    return true;
  }
  return false;
}

// Flushes each file system once: of three paths, two on the same device, only two lead to a
// syncfs. It stops at the first path that fails and names it in failed; the paths after it are not
// tried.
bool SyncFileSystems(const std::vector<std::string>& paths, std::string* failed) {
  std::vector<dev_t> done;
  for (const std::string& path : paths) {
    struct stat st {};
    bool ok = ::stat(path.c_str(), &st) == 0;
    // The device number identifies the file system, so a path on one already flushed needs nothing
    // more.
    if (ok && std::find(done.begin(), done.end(), st.st_dev) != done.end()) continue;
    if (ok) {
      done.push_back(st.st_dev);
      ++g_flushes;
      const int fd =
          FaultHits(FaultOp::Flush, path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ok = fd >= 0 && ::syncfs(fd) == 0;
      if (fd >= 0) ::close(fd);
      if (ok) Record(FileStep::SyncAll, path);
      if (ok) OnthoudMapFlush("");
      if (ok) OnthoudFlush("");
    }
    if (!ok) {
      if (failed) *failed = path;
      return false;
    }
  }
  return true;
}

}  // namespace platform
