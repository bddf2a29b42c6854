// The incremental search of the person lists: which sort keys get a search
// edit, how the typed texts become a probe person, where the probe sorts in
// and what the status bar then counts. Each edit serves the key of the
// column it stands over, whatever keys before it got no edit. Main thread
// only, like the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/persoon.h"
#include "settings/configuratie_rec.h"

class Stamboom;
class PersonenFilter;
class TxtFile;

// A search edit to be placed: the key it serves and the display position of
// its column.
struct ZoekveldPlaats {
  int32_t sleutel = 0;
  int positie = 0;
};
// The edits of the sort keys, in key order, for a grid whose left-most
// visible column is linkerKolom. A key gets none when its column is M/V,
// Symbolen or Generatie, lies left of the view, or is not in the layout.
std::vector<ZoekveldPlaats> ZoekveldPlaatsen(const VOORKEUR_REC& v, int linkerKolom);
// The same for keys of a list's own.
std::vector<ZoekveldPlaats> ZoekveldPlaatsen(const VOORKEUR_REC& v, int linkerKolom,
                                             const int32_t* sleutels);

// The pool whose texts complete an edit of the key; null for keys without
// completion and without a tree.
TxtFile* ZoekPool(const Stamboom& boom, int32_t sleutel);

// A typed text and the key of the edit it was typed in.
struct ZoekTekst {
  int32_t sleutel = 0;
  std::string tekst;
};
// The probe: an empty person with the fields of the keys filled from the
// texts, each through the pool or the date reader of its key.
struct ZoekPersoon {
  PERSOON persoon;
  // A non-numeric Intern# or Match text: that field was left out.
  bool cijferFout = false;
  // The first text lies past the last text of its pool: the probe sorts
  // after every person. (A later text past the end takes the last text of
  // its pool.)
  bool voorbijEinde = false;
};
ZoekPersoon MaakZoekPersoon(const Stamboom& boom, const std::vector<ZoekTekst>& teksten);
// The position where the probe sorts in; the last position when it sorts
// after every person; 0 for an empty list.
size_t ZoekPositie(const PersonenFilter& lijst, const ZoekPersoon& probe);

// The text of status panel 3 after a search on the key at a position of the
// visible list: the label and value of the found person and how many persons
// from there on share it; empty for keys without a count or an empty list.
std::string ZoekTelling(Stamboom& boom, size_t positie, int32_t sleutel);
// The same in a list of the tree's persons in an order of its own.
std::string ZoekTelling(Stamboom& boom, const PersonenFilter& lijst, size_t positie,
                        int32_t sleutel);
