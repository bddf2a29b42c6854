// Turns the group list of a menu (describe/groep_menu.h) into the items of
// a QMenu. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "describe/groep_menu.h"

class QMenu;

// Replaces the menu's items by one per group, in the list's order, each
// holding its group id as data and calling klik with it when chosen; the
// menu is enabled exactly when the list says so.
void VulGroepMenu(QMenu& menu, const GroepMenu& groepen,
                  const std::function<void(uint32_t groepId)>& klik);
