/*
 * Turns messages into stamped lines, appends them to one log file and hands the bare text to up to
 * two sinks. Log builds its line before it takes the mutex, so only the writing and the hand-over
 * are serialised, and lines from different threads may land slightly out of time order. The same
 * mutex guards the file, its name and the sink pointers; it is recursive, so a sink may log again
 * on the same thread.
 */
#include "app/log.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "app/globals.h"
#include "app/tijd_tekst.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"

std::string ProgrammaVersie;

LogMoment LogMomentNu() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  LogMoment m;
  // One reading of the clock for date and time, so that a line written at
  // midnight cannot carry yesterday's date with today's time.
  m.datum = Datum::Maak(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // The time is cut to hundredths, so the last digit of ms is 0: 14:05:09.876 gives 50709870.
  const uint32_t hundredths = static_cast<uint32_t>(ts.tv_nsec / 10000000);
  m.ms = static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000) +
         hundredths * 10;
  m.thread_id = static_cast<uint32_t>(gettid());
  return m;
}

std::string LogRegel(const std::string& datum, const std::string& tijd, const std::string& versie,
                     uint32_t thread_id, const std::string& text) {
  char id[16];
  std::snprintf(id, sizeof id, "%08X", thread_id);
  std::string line;
  // The extra 24 covers the 19 fixed characters, so the line is built without reallocation.
  line.reserve(datum.size() + tijd.size() + versie.size() + text.size() + 24);
  line += datum;
  line += ' ';
  line += tijd;
  line += ' ';
  line += versie;
  line += "[0x";
  line += id;
  line += "] ";
  line += " -> ";
  line += text;
  return line;
}

Logboek::Logboek() : Logboek(LogMomentNu) {}

Logboek::Logboek(Klok klok) : klok_(std::move(klok)) {}

void Logboek::Log(const std::string& bericht, bool noFile, bool noVersion) {
  // A message's path marked to be shown whole is logged as program text.
  const std::string text = platform::MessageTextToProgramText(bericht);
  std::string bytes;
  if (!text.empty()) {
    const LogMoment m = klok_();
    // Time style 3 is to the tenth of a second, and empty at exactly midnight.
    bytes = LogRegel(m.datum.ToTekst(0, false), TijdMsToTekst(m.ms, 3),
                     noVersion ? std::string() : ProgrammaVersie, m.thread_id, text);
  }
  // An empty message thus becomes a bare blank line in the file, without a stamp, and does not
  // reach the sinks.
  bytes += "\r\n";

  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Write errors are ignored: a log must never stop the work it describes.
  if (!noFile && file_.IsOpen()) file_.Append(bytes.data(), bytes.size());
  if (text.empty()) return;
  // Called with the lock held, so another thread cannot replace the sink during the call.
  if (DebugModus && venster_ != nullptr) venster_->LogTekst(text);
  if (GeheugenModus && geheugen_ != nullptr) geheugen_->LogTekst(text);
}

// The caller must hold mutex_.
void Logboek::OpenLocked(const std::string& path) {
  platform::SetFileAttributes(path, platform::kAttrNormal);
  // Kept even when opening fails, so that ClearLogFile can try the same path again.
  name_ = path;
  if (!file_.Open(path, platform::FileMode::Append)) file_.Close();
}

void Logboek::OpenLogFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  OpenLocked(path);
}

void Logboek::CloseLogFile() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  file_.Close();
}

void Logboek::ClearLogFile() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Closed before the removal; name_ survives this, so the same path can be opened again.
  file_.Close();
  if (name_.empty()) return;
  platform::SetFileAttributes(name_, platform::kAttrNormal);
  platform::RemoveFile(name_);
  OpenLocked(name_);
}

void Logboek::FlushLogFiles() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // A closed log stays closed: flushing works by closing and reopening, and must not open a file
  // that was not in use.
  if (!file_.IsOpen()) return;
  file_.Close();
  OpenLocked(name_);
}

bool Logboek::IsOpen() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return file_.IsOpen();
}

std::string Logboek::LogFileName() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return name_;
}

void Logboek::SetVensterSink(LogSink* sink) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  venster_ = sink;
}

void Logboek::SetGeheugenSink(LogSink* sink) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  geheugen_ = sink;
}

Logboek& ProgrammaLog() {
  // Created on the first call, which C++ guarantees to happen once even when threads race for it.
  static Logboek log;
  return log;
}

void WriteLog(const std::string& text) { ProgrammaLog().Log(text); }
