// Plain file access for the storage layer, in place of the Windows file API.
// Every open, read, write, flush, truncate and rename of table files passes
// through here, so that tests can make one of them fail (a full disk, a kill
// half-way) without touching the real file system.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class FileMode {
  Read,       // existing file, read only
  ReadWrite,  // existing file
  Create,     // create or truncate, read and write
  Append,     // create when missing, writes go to the end
};

// ReadDir: the listing of a folder, for code that walks folders itself.
enum class FaultOp { Open, Read, Write, Flush, Truncate, Rename, Remove, ReadDir };

// Makes the count-th next call of op on a path that contains path_part fail
// (count 1 = the very next one) with errno set to error, as the system would
// (EACCES for a folder made read-only, ENOSPC for a full disk). A failing
// write writes nothing. Test use only.
void InjectFault(FaultOp op, const std::string& path_part, int count = 1, int error = EIO);
// As InjectFault, but the count-th call ends the process with SIGKILL before
// it takes effect: a kill at an exact point, for crash tests in a child.
void InjectKill(FaultOp op, const std::string& path_part, int count = 1);
void ClearFaults();
bool FaultHits(FaultOp op, const std::string& path);  // used by the layer itself

// From now on every write and truncation of a file keeps the bytes and the
// size it replaced in a log at undo_path until the file's next flush, and
// every change of its attributes the mode it replaced until the next flush
// of its attributes (FlushAttributes; a flush of its data leaves them out);
// LoseUnflushed (in another process, once this one ended) puts back what
// no flush made lasting, as a power cut would. With renames, a rename that
// no flush of its target's folder followed goes back too, and the file it
// replaced comes back; else renames and folders are left alone. Test use
// only.
void KeepUnflushed(const std::string& undo_path, bool renames = false);
// The same for a file system that keeps every rename while the data written
// before it under either name may not have reached the disk: the cut takes
// back the unflushed writes of a file under the name it has by then, and
// no rename. Test use only.
void KeepUnflushedRenamesKept(const std::string& undo_path);
// Used by the layer itself: the mode of the file at path is about to change.
void NoteModeChange(const std::string& path);
// False when the log cannot be read.
bool LoseUnflushed(const std::string& undo_path);

// Why a file operation failed: what was done, on which path (a rename's
// new name in to) and the system's error number (errno, or the one an
// injected fault was given).
struct FileError {
  FaultOp op = FaultOp::Open;
  bool write = false;   // an open to create or change the file
  bool folder = false;  // a flush of a folder's entries
  std::string path;
  std::string to;
  int code = 0;
};

// While it lives, keeps the first file operation of this layer that fails
// on its thread, so that a message about a failed save or write can name
// the file and the system's reason after the clean-up that followed has
// failed or succeeded in its turn. Watches nest, each keeping the first
// failure of its own time. Made and ended on one thread, in stack order.
class FileErrorWatch {
 public:
  FileErrorWatch();
  ~FileErrorWatch();
  FileErrorWatch(const FileErrorWatch&) = delete;
  FileErrorWatch& operator=(const FileErrorWatch&) = delete;
  const std::optional<FileError>& First() const { return first_; }

 private:
  friend void NoteFileError(const FileError& error);
  std::optional<FileError> first_;
};

// Tells the watches of this thread of a failure; for code that calls the
// system itself (its errno, saved at once, in error.code).
void NoteFileError(const FileError& error);

// What the free-space question answers for every path from now on (-1 for
// "unknown"), in place of the file system; ClearDiskFree returns to the
// real answer. Test use only.
void InjectDiskFree(int64_t bytes);
void ClearDiskFree();
// The injected answer, or false when none is set.
bool InjectedDiskFree(int64_t& bytes);

// An open file descriptor; closed by the destructor. Not copyable.
// Main-thread-only is not required: each object is used by one thread.
class RawFile {
 public:
  RawFile() = default;
  ~RawFile();
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  RawFile(RawFile&& other) noexcept;
  RawFile& operator=(RawFile&& other) noexcept;

  // follow_link false: a symbolic link as the last part of path is refused,
  // never opened or created through.
  bool Open(const std::string& path, FileMode mode, bool follow_link = true);
  // Creates a new file named prefix followed by characters no one else
  // chose, exclusively (never an existing file or link); mode ReadWrite or
  // Append. Path() then names it.
  bool CreateUnique(const std::string& prefix, FileMode mode = FileMode::ReadWrite);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  void Close();

  // Reads up to n bytes at offset; returns the count read, -1 on error.
  int64_t ReadAt(uint64_t offset, void* buffer, size_t n);
  // Writes all n bytes at offset (or at the end in Append mode); false on a
  // short or failed write.
  bool WriteAt(uint64_t offset, const void* buffer, size_t n);
  bool Append(const void* buffer, size_t n);
  bool Truncate(uint64_t size);
  bool Flush();  // to the disk, not only the page cache
  // Starts writing n bytes at offset to the disk and returns without
  // waiting: a later Flush then waits for less. Promises nothing lasting.
  void StartWriteback(uint64_t offset, uint64_t n);
  int64_t Size() const;
  // Copies n bytes of from at offset van to this file at offset naar, in
  // the kernel (copy_file_range) where the file system offers it, else
  // through a buffer; false on a short or failed copy.
  bool CopyFrom(RawFile& from, uint64_t van, uint64_t naar, uint64_t n);
  // A private copy-on-write view of the first n bytes (1 <= n <= the
  // file's size): reading it shares the page cache, writing a page copies
  // that page only. Null when it cannot be made (a read fault counts). The
  // file must not be written in place or shortened while the view lives;
  // replace it through a side file renamed over it. Freed by UnmapView.
  // vooraf: its page tables are made at once, for a view read through
  // soon; else each page comes on its first touch.
  void* MapPrivate(size_t n, bool vooraf = true);

 private:
  int fd_ = -1;
  std::string path_;
  FileMode mode_ = FileMode::Read;
};

// Closes the file on a thread of its own: when it held the last name of a
// large file, the file system frees its blocks there.
void CloseInBackground(RawFile&& file);

// Frees a view of RawFile::MapPrivate of n bytes.
void UnmapView(void* view, size_t n);

// Renames from over to, replacing to atomically; false on failure.
bool RenameReplace(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// Flushes a folder's entries (names made, renamed or removed in it) to the
// disk; false on failure.
bool FlushFolder(const std::string& folder);
// Flushes the folder that holds path (a file or a folder), so that the
// entry that names path lasts; false on failure.
bool FlushFolderOf(const std::string& path);
// Flushes the file at path with its attributes (RawFile::Flush takes its
// data only), so that a mark set on it lasts; false on failure.
bool FlushAttributes(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Whether a whole-file write is on the disk when it returns, or waits for
// one SyncFileSystems over everything a run of many files wrote.
enum class Durability { kNow, kLater };
// Reads or writes a whole file. WriteWholeFileAtomic writes a new temporary
// file beside the target (RawFile::CreateUnique), flushes it (kNow), renames
// it over the target and flushes the target's folder (kNow), so that a
// failure leaves the old file whole and a link in the target's place is
// replaced, never written through. False when the folder's flush failed too:
// the new file is then in place but perhaps not on the disk.
bool ReadWholeFile(const std::string& path, std::string& out);
bool WriteWholeFileAtomic(const std::string& path, const void* data, size_t n,
                          Durability durability = Durability::kNow);
// A folder held open for the calls below: it stays the same folder however
// its path changes. OpenFolder opens a path as given; OpenFolderAt opens
// the folder name inside an open folder and refuses a symbolic link there.
// -1 when it cannot be opened; CloseFolder(-1) does nothing.
int OpenFolder(const std::string& path);
int OpenFolderAt(int folder, const std::string& name);
void CloseFolder(int folder);
// WriteWholeFileAtomic with Durability::kLater into an open folder: the
// temporary file is made and renamed inside that folder by name, never
// through a link and without its path resolved again. folder_path names
// the folder for the faults and the open observer.
bool WriteWholeFileAtomicAt(int folder, const std::string& folder_path, const std::string& name,
                            const void* data, size_t n);
// ReadWholeFile and FileExists of name inside an open folder; a symbolic
// link there is never read through (link then tells so).
bool ReadWholeFileAt(int folder, const std::string& folder_path, const std::string& name,
                     std::string& out, bool* link = nullptr);
bool FileExistsAt(int folder, const std::string& name);
bool IsLinkAt(int folder, const std::string& name);
// Makes the folder name inside an open folder when it is missing and opens
// it as OpenFolderAt does; -1 when it cannot be made or is no folder.
// made tells whether this call made it.
int MakeFolderAt(int folder, const std::string& name, bool* made = nullptr);
// Flushes the file system of each path to the disk, each file system once;
// false, with the path in failed, when one of them fails.
bool SyncFileSystems(const std::vector<std::string>& paths, std::string* failed = nullptr);

}  // namespace platform
