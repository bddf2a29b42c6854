// The controller of the plug-in thread: starts it, stops it, waits for it
// and logs these steps in diagnostics mode. It owns its thread and frees it:
// a thread that ends by itself is joined and deleted at the next start,
// stop or wait, or when the controller goes. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "plugins/thr_plugin.h"

class ThreadPlugin {
 public:
  // Runs on the main thread when the thread's work has ended by itself.
  using Klaar = std::function<void(thrPlugin&)>;

  ThreadPlugin();
  ~ThreadPlugin();
  ThreadPlugin(const ThreadPlugin&) = delete;
  ThreadPlugin& operator=(const ThreadPlugin&) = delete;

  // Starts the thread on the caller's list when none runs (see thrPlugin for
  // the modes); the folders and bounds come from StandaardPluginOmgeving
  // unless SetOmgeving gave others.
  void Start(std::vector<Plugin>* lijst, int modus, Klaar klaar, PluginCallback* download = nullptr,
             PluginCallback* unzip = nullptr, PluginCallback* totaal = nullptr);
  // markeerAlleen: only note that the thread is ending by itself (from the
  // completion handler). Else stop a running thread, wait for it and free it;
  // its completion handler does not run then.
  void Abort(bool markeerAlleen);
  // Waits for the thread to end by itself and frees it.
  void WaitFor();

  bool Gestopt() const { return gestopt_; }
  void SetOmgeving(const PluginOmgeving& omgeving);

 private:
  uint32_t Id() const;
  void Ruim();  // frees a thread that has ended by itself

  bool gestopt_ = true;
  std::unique_ptr<thrPlugin> thread_;
  std::unique_ptr<thrPlugin> klaar_;  // ended by itself, not yet joined
  uint32_t startTijd_ = 0;
  std::unique_ptr<PluginOmgeving> omgeving_;
};
