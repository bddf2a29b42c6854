/*
 * Runs a relatives numbering from the main thread and waits for it by pumping that thread's queue,
 * which the slices and the end handler need in order to run.
 */
#include "kinship/verwanten_zoeker.h"

#include <chrono>

#include "kinship/thread_verwanten.h"
#include "model/obj_personen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/dispatcher.h"

bool ZoekVerwanten(Stamboom& boom, uint32_t persoon, int graad, std::vector<uint32_t>& ids,
                   const std::function<bool()>& gestopt) {
  const PERSOON_REC referentie = boom.Personen().GetPersoon(persoon);
  if (referentie.persoon.id == 0) return false;
  ThreadVerwanten ctl;
  objPersonen set;
  bool klaar = false;
  if (!ctl.Start(boom, referentie, set, graad, {}, [&] { klaar = true; })) return false;
  while (!klaar) {
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(5));
    if (!klaar && gestopt && gestopt()) {
      // What the stopped run numbered so far is kept.
      ctl.Stop(false);
      break;
    }
  }
  // After a normal end this frees the thread still held; after a stop none is left. Either way the
  // set has stopped changing when Ids is read.
  ctl.WaitAndFree();
  ids = set.Ids();
  return true;
}
