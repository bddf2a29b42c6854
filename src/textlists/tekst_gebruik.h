// Who uses a text of a pool: one walk over the records that the field table
// names for the pool, feeding the usage search, the total overview (all
// texts in one walk) and the merge (which rewrites what it finds).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "describe/tekst_velden.h"

class Stamboom;
class Voortgang;

// One use of a text: the person, the field code and the person's summary.
struct PersoonRegel {
  uint32_t Persoon = 0;
  int32_t Veld = 0;
  std::string Tekst;
};
using PersoonRegels = std::vector<PersoonRegel>;

namespace textlists {

// Read and write failures of a walk; each is logged where it happens.
struct LoopFouten {
  int onleesbaar = 0;
  int onschrijfbaar = 0;
  bool Geen() const { return onleesbaar == 0 && onschrijfbaar == 0; }
};

// Calls f for every field of the pool in every record the pool's walks read
// (the group walk aside), in walk order. f may change the id through the
// pointer; a record with a changed field is written back in place. Persons
// are saved through the tree so that its person index follows.
using VeldBezoek = std::function<void(const TekstVeld& veld, uint32_t persoon, uint32_t& id)>;
LoopFouten LoopVelden(Stamboom& boom, int pool, Voortgang* voortgang, const VeldBezoek& f);

// The users of the text, sorted by summary bytes.
PersoonRegels ZoekPersonen(Stamboom& boom, int pool, uint32_t tekstId, Voortgang* voortgang,
                           LoopFouten* fouten = nullptr);

// The users of every text of the pool, from one walk.
std::map<uint32_t, PersoonRegels> ZoekAllePersonen(Stamboom& boom, int pool, Voortgang* voortgang,
                                                   LoopFouten* fouten = nullptr);

// The translated label of a field code of the pool; empty for codes 0, 517.
std::string VeldLabel(int pool, int32_t code);
// The tab of the main window for a field code of the pool.
TekstTab VeldTab(int pool, int32_t code);

}  // namespace textlists
