// The one log writer of the program. Texts are Windows-1252 bytes.
//
// A line in the log file is: date, blank, time to the tenth of a second,
// blank, version text, "[0x" + the OS thread id in 8 upper-case hex digits +
// "] ", " -> ", the text, CR LF. The log window (diagnostics mode) and the
// memory log (memory-tracking mode) receive the text alone, through sinks.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "app/datum.h"
#include "platform/file_io.h"

// Receives the text of every non-empty log line. Called on the thread that
// writes the line; an implementation that owns widgets must hand it over to
// the main thread itself.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void LogTekst(const std::string& text) = 0;
};

// When a line is written: the date, the time of day in milliseconds since
// midnight (a multiple of 10) and the id of the writing thread.
struct LogMoment {
  Datum datum;
  uint32_t ms = 0;
  uint32_t thread_id = 0;
};

// Now, from the local clock, with the kernel's id of the calling thread.
LogMoment LogMomentNu();

// The line without its CR LF, from the texts of its parts.
std::string LogRegel(const std::string& datum, const std::string& tijd, const std::string& versie,
                     uint32_t thread_id, const std::string& text);

// The log file of the open tree and the sinks. Lines may come from any thread:
// the file is written under a lock. Opening, closing and attaching sinks are
// done on the main thread.
class Logboek {
 public:
  using Klok = std::function<LogMoment()>;

  Logboek();
  explicit Logboek(Klok klok);
  Logboek(const Logboek&) = delete;
  Logboek& operator=(const Logboek&) = delete;

  // Writes one line. An empty text writes an empty line to the file and
  // nothing to the sinks.
  void Log(const std::string& text, bool noFile = false, bool noVersion = false);

  // Makes a read-only log file writable, remembers the name and opens it for
  // appending, creating it when missing. A file that cannot be opened leaves
  // no file open; lines then go to no file, without a message.
  void OpenLogFile(const std::string& path);
  // Closes the log file; the name stays remembered.
  void CloseLogFile();
  // Closes, deletes and reopens (empty) the file of the remembered name.
  void ClearLogFile();
  // Closes and reopens the open file, so that its bytes are on disk and other
  // programs may read them.
  void FlushLogFiles();

  bool IsOpen() const;
  std::string LogFileName() const;

  // Sinks are borrowed; pass null to detach. The window sink is used only in
  // diagnostics mode, the memory sink only in memory-tracking mode.
  void SetVensterSink(LogSink* sink);
  void SetGeheugenSink(LogSink* sink);

 private:
  void OpenLocked(const std::string& path);

  Klok klok_;
  mutable std::recursive_mutex mutex_;
  platform::RawFile file_;
  std::string name_;
  LogSink* venster_ = nullptr;
  LogSink* geheugen_ = nullptr;
};

// The program's version text in every log line: the translated word "versie",
// a blank and the display text of the program's version. Empty until
// start-up sets it, before any other thread runs.
extern std::string ProgrammaVersie;

// The program's log, which every subsystem writes to.
Logboek& ProgrammaLog();

// Writes one log line to the program's log.
void WriteLog(const std::string& text);
