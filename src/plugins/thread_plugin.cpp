/*
 * Runs one worker at a time and decides when it can be freed. A running worker sits in thread_;
 * when its end handler calls Abort(true) it moves to klaar_, and a later Start, Abort, WaitFor or
 * the destructor frees it. gestopt_ is true while no worker counts as running. A run that ends by
 * itself must be reported through one of these calls, because Start refuses as long as gestopt_ is
 * false.
 */
#include "plugins/thread_plugin.h"

#include <cstdio>

#include "app/globals.h"
#include "app/log.h"
#include "app/tijd.h"
#include "app/tijd_tekst.h"

namespace {

std::string Hex8(uint32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", id);
  return buf;
}

}  // namespace

ThreadPlugin::ThreadPlugin() = default;

ThreadPlugin::~ThreadPlugin() {
  if (!gestopt_ && thread_) {
    // The handler goes first, so it cannot call back into an owner that is being destroyed.
    thread_->SetOnTerminate({});
    thread_->Terminate();
    thread_->WaitFor();
  }
  thread_.reset();
  klaar_.reset();
}

void ThreadPlugin::SetOmgeving(const PluginOmgeving& omgeving) {
  omgeving_ = std::make_unique<PluginOmgeving>(omgeving);
}

uint32_t ThreadPlugin::Id() const { return thread_ ? thread_->ThreadId() : 0; }

void ThreadPlugin::Ruim() {
  if (klaar_ && klaar_->Finished()) klaar_.reset();
  if (gestopt_ && thread_ && thread_->Finished()) thread_.reset();
}

void ThreadPlugin::Start(std::vector<Plugin>* lijst, int modus, Klaar klaar,
                         PluginCallback* download, PluginCallback* unzip, PluginCallback* totaal) {
  Ruim();
  if (!gestopt_ || thread_) {
    if (DebugModus) {
      WriteLog("");
      WriteLog("00:00:00:00 start auto-update-thread [" + Hex8(Id()) +
               "]: [FOUT] thread loopt nog");
    }
    return;
  }
  if (klaar_) klaar_->WaitFor();  // its end handler has run; it is leaving
  klaar_.reset();
  // Without SetOmgeving the settings are read at each start, so a changed templates folder counts
  // from the next run.
  thread_ = std::make_unique<thrPlugin>(lijst, modus, download, unzip, totaal,
                                        omgeving_ ? *omgeving_ : StandaardPluginOmgeving());
  if (klaar) {
    thread_->SetOnTerminate([klaar](platform::Thread& t) { klaar(static_cast<thrPlugin&>(t)); });
  }
  gestopt_ = false;
  thread_->Resume();
  if (DebugModus) {
    WriteLog("");
    WriteLog("00:00:00:00 start auto-update-thread [" + Hex8(Id()) + "]");
    startTijd_ = TijdMsNu();
  }
}

void ThreadPlugin::Abort(bool markeerAlleen) {
  if (DebugModus) {
    const uint32_t verschil = TijdMsNu() - startTijd_;
    const std::string tijd = verschil == 0 ? "00:00:00:00" : TijdMsToTekst(verschil, 3);
    const char* staart = markeerAlleen ? "]: normaal gestopt"
                         : gestopt_    ? "]: thread was niet gestart"
                                       : "]: afgebroken";
    WriteLog(tijd + " stop auto-update-thread [" + Hex8(Id()) + staart);
  }
  if (markeerAlleen) {
    // Called from the end handler: the thread is still leaving, so it is
    // joined later rather than here.
    gestopt_ = true;
    // The move empties thread_, so the next Start is accepted, while the object that the handler
    // holds by reference stays alive.
    klaar_ = std::move(thread_);
    return;
  }
  if (gestopt_) {
    Ruim();
    return;
  }
  gestopt_ = true;
  if (thread_) {
    thread_->SetOnTerminate({});
    thread_->Terminate();
    thread_->WaitFor();
    thread_.reset();
  }
}

void ThreadPlugin::WaitFor() {
  if (thread_) {
    // The completion handler is dropped here too: after WaitFor the caller reads the results
    // itself.
    thread_->SetOnTerminate({});
    thread_->WaitFor();
    thread_.reset();
  }
  gestopt_ = true;
  Ruim();
  if (DebugModus) {
    const uint32_t verschil = TijdMsNu() - startTijd_;
    WriteLog((verschil == 0 ? std::string("00:00:00:00") : TijdMsToTekst(verschil, 3)) +
             " stop auto-update-thread: normaal gestopt");
  }
}
