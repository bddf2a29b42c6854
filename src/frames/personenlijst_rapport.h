// The body of the person-list overview: the selected persons of the tree's
// visible list as an HTML table with the list's shown columns in display
// order (the symbols column left out). Tree texts are escaped. Main thread
// only, like the tree.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "records/persoon_rec.h"
#include "settings/configuratie_rec.h"

class PersonenFilter;
class Stamboom;
class Voortgang;

// The report's text of a column kind for a person; empty for kinds 6, 9, 13
// and outside 0-18.
std::string PersonenlijstRapportCel(Stamboom& boom, const VOORKEUR_REC& v, const PERSOON_REC& p,
                                    int soort);

// geselecteerd(i) tells whether entry i of the visible list is selected.
// Progress advances once per entry of the list.
std::string PersonenlijstRapport(Stamboom& boom, const VOORKEUR_REC& v,
                                 const std::function<bool(size_t)>& geselecteerd,
                                 Voortgang& voortgang);
// The same over a list of the tree's persons in an order of its own.
std::string PersonenlijstRapport(Stamboom& boom, const VOORKEUR_REC& v, const PersonenFilter& lijst,
                                 const std::function<bool(size_t)>& geselecteerd,
                                 Voortgang& voortgang);
