// The groups a menu lists, as plain data for the windows to turn into menu
// items: each with its caption and group id, in the order the menu shows
// them, and whether the menu can be opened at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GroepMenuItem {
  std::string caption;  // the group's name, translated
  uint32_t groepId = 0;

  bool operator==(const GroepMenuItem&) const = default;
};

struct GroepMenu {
  std::vector<GroepMenuItem> items;
  bool enabled = false;  // exactly when there are items
};
