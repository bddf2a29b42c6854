// The online-match queue as far as the model needs it. Online matching is
// off unless the user switches it on, and the queue itself comes with the
// online matching; until then nothing is queued.
#include "model/stamboom.h"

// Minimal: queues nobody.
bool Stamboom::AddTovanEntry(uint32_t persoonId, int modus, int relatieCode, bool forceer) {
  (void)persoonId;
  (void)modus;
  (void)relatieCode;
  (void)forceer;
  return false;
}

// Minimal: queues nobody; never fails.
void Stamboom::AddTovanEntries(uint32_t persoonId, int modus, int optie) {
  (void)persoonId;
  (void)modus;
  (void)optie;
}
