// The relatives run: the blood relatives of a person, numbered in the
// background and stored in a relatives set, and the controller the main
// window holds by value for it. Also the two small helpers the main window
// uses on such a set: AddVerwant and CompareVerwanten.
//
// The worker only paces the run; every step that touches the tree or the
// set runs on the main thread (through the dispatcher), in slices of a few
// milliseconds of work so that the window answers between them, and so do
// the progress and end handlers. A stopped run delivers nothing: its end
// handler is cleared before the stop waits, so also an end already queued
// on the main thread does nothing, and steps queued before the stop are
// skipped. The controller is main-thread-only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/obj_personen.h"
#include "records/persoon_rec.h"

class Stamboom;
namespace platform {
class Thread;
}

// Adds the person to the set; a person already in it keeps his record.
void AddVerwant(objPersonen& set, const PERSOON_REC& persoon);

// Whether relative a sorts before b: by their first kinship block (K_A,
// then K_B), then by the first date of life, then by the time of birth.
bool CompareVerwanten(const objPersonen& set, uint32_t a, uint32_t b);

// How one run numbers the blood relatives. Begin, Stap and Werk run on the
// main thread; Pauze runs on the worker between slices.
class VerwantenNummering {
 public:
  virtual ~VerwantenNummering() = default;
  // Prepares the run for the person (the set is already empty); returns the
  // number of steps (the ancestors to walk).
  virtual int Begin(Stamboom& boom, const PERSOON_REC& persoon, objPersonen& set, int maxGraad) = 0;
  // Step k of the run (1-based): stores the relatives it finds in the set.
  virtual void Stap(int k) = 0;
  // Works on step k until it is done (true) or the time tot has passed
  // (false: the next call goes on where this one stopped).
  virtual bool Werk(int k, std::chrono::steady_clock::time_point tot) {
    (void)tot;
    Stap(k);
    return true;
  }
  // The work done in one main-thread slice; 0: one step per slice.
  virtual std::chrono::microseconds Plak() const { return std::chrono::milliseconds(4); }
  virtual void Pauze() {}
};

// The blood relatives of the person up to the degree (held to 1 to 62):
// every ancestor within the degree and his descendants, each stamped with
// his first kinship line in block 1 and, for a common descendant of a
// couple, the wife's line in block 2. The walks use explicit stacks and
// stop within a slice's time.
std::unique_ptr<VerwantenNummering> MaakVerwantenNummering();

// The numbering of every following run; an empty maker restores the
// default, MaakVerwantenNummering.
using VerwantenNummeringMaker = std::function<std::unique_ptr<VerwantenNummering>()>;
void SetVerwantenNummering(VerwantenNummeringMaker maker);

class ThreadVerwanten {
 public:
  using VoortgangHandler = std::function<void(int totaal, int gedaan)>;
  using EindHandler = std::function<void()>;

  ThreadVerwanten();
  // Stops a running thread first.
  ~ThreadVerwanten();
  ThreadVerwanten(const ThreadVerwanten&) = delete;
  ThreadVerwanten& operator=(const ThreadVerwanten&) = delete;

  // Only when the controller is stopped and holds no thread: starts a run
  // for the person that empties the set and fills it, reports progress
  // (totaal, 0), (totaal, k) after each step and (totaal, totaal), and then
  // calls the end handler on the main thread. False when nothing started.
  bool Start(Stamboom& boom, const PERSOON_REC& persoon, objPersonen& set, int maxGraad,
             VoortgangHandler voortgang, EindHandler einde);
  // beeindigd true (from the end handler): only marks the controller
  // stopped. False: stops a thread that is still there (its result is never
  // delivered), waits for it, frees it and logs the stop.
  void Stop(bool beeindigd);

  // Waits for a run started without handlers until its end and frees its
  // thread; the set is complete afterwards. Logs nothing.
  void WaitAndFree();

  bool Gestopt() const { return gestopt_; }
  bool HeeftThread() const { return thread_ != nullptr; }

 private:
  std::unique_ptr<platform::Thread> thread_;
  uint32_t startTijd_ = 0;
  bool gestopt_ = true;
  // Counts the runs; a handler of an earlier run does nothing.
  uint64_t run_ = 0;
};
