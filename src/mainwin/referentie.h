// The tree's reference person, from whom every kinship mark and name colour
// of the program is counted: setting it, keeping it up to date after edits
// and clearing it. The window part (menus, gauge, refreshes) is the main
// window's; this is the work on the tree. Main thread only.
#pragma once

#include "records/persoon_rec.h"

class Stamboom;
class Voortgang;

// Makes the person the reference person. The tree is marked changed only
// when the id changes, but everyone is numbered again in any case: the
// record passed in and every person of the index lose their kinship data,
// then the person's ancestors and descendants are numbered, and the person
// lists are sorted again when one of their keys depends on it.
void ZetReferentie(Stamboom& boom, PERSOON_REC& persoon);

// Applies the reference person again after persons or links changed.
// False when it no longer exists: the tree is then left without one and
// everyone without kinship data, and the tree is not marked changed for it.
bool VernieuwReferentie(Stamboom& boom);

// Clears the reference person (the tree marked changed when it had one) and
// every person's ancestor number, stepping the gauge when given.
void HefReferentieOp(Stamboom& boom, Voortgang* voortgang);
