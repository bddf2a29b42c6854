// The process-wide lock wrapper: a lock with an on/off state, a count of
// holders and, in diagnostics mode, a trace file of its switching.
//
// Nothing enters or leaves the lock, so the trace file is its only visible
// effect. Trace lines are written only while DebugModus is set and the trace
// file is open; a file that cannot be opened or written is ignored. Used by the
// process entry on the main thread; the line counter and the file are not
// guarded.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/file_io.h"

class CriticalSection {
 public:
  // The trace file goes to trace_path; the default is TraceFilePath().
  CriticalSection();
  explicit CriticalSection(std::string trace_path);
  ~CriticalSection();  // logs "CS::Destructed" and closes the trace file
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Switches on; in diagnostics mode first starts a new trace file.
  void On();
  // Switches off and closes the trace file; false (and nothing changed) while
  // the lock has holders.
  bool Off();
  // Writes one trace line: the line number in 16 places, today's date, the
  // time of day in milliseconds, "[0x" thread id "] ", "[" holders "] " and
  // the message, ended by CR LF.
  void Log(const std::string& message);

  bool IsOn() const { return on_; }
  int32_t Holders() const { return holders_; }

  // "Helmrod thread.log" in the executable's folder when that folder is
  // writable, else in the program's folder of the user's data folder.
  static std::string TraceFilePath();

 private:
  std::mutex section_;  // the lock itself; nothing takes it yet
  bool on_ = false;
  int32_t holders_ = 0;
  platform::RawFile trace_;
  int32_t lines_ = 0;
  std::string trace_path_;
};

// The one lock wrapper of the process, alive from start-up to the clean-up.
extern CriticalSection* GlobaleSectie;
