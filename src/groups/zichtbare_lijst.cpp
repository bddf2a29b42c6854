/*
 * Swaps a tree's visible person list for the length of a scope: the constructor keeps a copy,
 * Beperk may refill the list, and the destructor puts the copy back.
 */
#include "groups/zichtbare_lijst.h"

#include "app/progress.h"
#include "describe/online_match_status.h"
#include "model/personen.h"
#include "model/stamboom.h"

ZichtbareLijstScope::ZichtbareLijstScope(Stamboom& boom)
    : boom_(boom),
      bewaard_(std::make_unique<PersonenFilter>(boom.Personen().Vergelijker())),
      bezig_(BewerkingBezig) {
  BewerkingBezig = true;
  bewaard_->CopyFrom(boom.Personen().Zichtbaar());
}

ZichtbareLijstScope::~ZichtbareLijstScope() {
  boom_.Personen().ZetZichtbaar(*bewaard_);
  // The earlier value, not simply false: a scope inside another leaves the flag set for the outer
  // one.
  BewerkingBezig = bezig_;
}

void ZichtbareLijstScope::Beperk(const std::vector<uint32_t>& ids, Voortgang& voortgang) {
  Personen& personen = boom_.Personen();
  personen.LeegZichtbaar();
  voortgang.SetMax(static_cast<int>(ids.size()));
  voortgang.SetPos(0);
  int stand = 0;
  for (const uint32_t id : ids) {
    if (const PERSOON* p = personen.FindPersoon(id)) personen.AddToFilter(*p);
    voortgang.SetPos(++stand);
  }
}
