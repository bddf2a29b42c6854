/*
 * Switches a lock state on and off and, while DebugModus is set, records the switching in a trace
 * file. On opens that file and Off closes it, so a Log call outside the pair writes nothing. The
 * holder count is only read here: Off refuses while it is not zero, and each trace line shows it.
 */
#include "online/critical_section.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/datum.h"
#include "app/file_utils.h"
#include "app/globals.h"
#include "app/tijd.h"
#include "app/tijd_tekst.h"
#include "platform/folders.h"

CriticalSection* GlobaleSectie = nullptr;

namespace {

constexpr const char* kTraceFileName = "Helmrod thread.log";

}  // namespace

CriticalSection::CriticalSection() : CriticalSection(TraceFilePath()) {}

CriticalSection::CriticalSection(std::string trace_path) : trace_path_(std::move(trace_path)) {}

CriticalSection::~CriticalSection() {
  // After a successful Off the file is already closed, so this line is written only when the
  // object goes while still on.
  Log("CS::Destructed");
  trace_.Close();
}

std::string CriticalSection::TraceFilePath() {
  const std::string exe = platform::ExecutableFolder();
  if (!exe.empty() && access(exe.c_str(), W_OK) == 0) return exe + "/" + kTraceFileName;
  return platform::ProgramUserDataFolder() + "/" + kTraceFileName;
}

void CriticalSection::On() {
  if (DebugModus) {
    DeleteFileLogged(trace_path_);  // every switch-on starts a new file
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(trace_path_).parent_path(), ignored);
    // A second On without an Off between them finds the file still open; that handle is closed
    // before the path is opened again.
    trace_.Close();
    trace_.Open(trace_path_, platform::FileMode::Append);
    Log("CS::Constructed");
  }
  on_ = true;
  Log("CS::On");
}

bool CriticalSection::Off() {
  if (holders_ != 0) {
    Log("CS::Off failed");
    return false;
  }
  on_ = false;
  // Logged before the close, because Log drops its message once the file is closed.
  Log("CS::Off");
  trace_.Close();
  return true;
}

void CriticalSection::Log(const std::string& message) {
  if (!DebugModus || !trace_.IsOpen()) return;
  // On does not reset the counter, so a new file continues the numbering.
  ++lines_;
  char head[96];
  const std::string datum = DatumVandaag().ToTekst(0, false);
  const std::string tijd = TijdMsToTekst(TijdMsNu(), 3);
  std::snprintf(head, sizeof head, "%16d ", lines_);
  std::string line = head;
  line += datum;
  line += ' ';
  line += tijd;
  std::snprintf(head, sizeof head, " [0x%08X] [%d] ", static_cast<unsigned>(gettid()), holders_);
  line += head;
  line += message;
  line += "\r\n";
  // Unbuffered: the line is in the file once Append returns. A failed write
  // is ignored.
  trace_.Append(line.data(), line.size());
}
