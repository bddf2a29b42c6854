// The table of the menu walk (menu_wandeling_test.cpp): what each command
// of the main window does with the family open at Pieter.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "fixtures/familie.h"

namespace menu_wandeling {

// What a command does, by its row's name. effect is a part of one of the
// texts Voer gives; "uit" for a command that is not offered in this state.
// A command may need a person other than Pieter, or a step before it (a
// command of the table) that makes it meaningful.
struct Verwacht {
  std::string_view naam;
  std::string_view effect;
  uint32_t persoon = fixtures::Familie::kPieter;
  std::string_view voor = "";
  std::string_view grid = "";  // a row the user selected first, as a right-click does
  int rij = 0;
  bool ja = false;  // its questions answered "Ja"
};

const std::vector<Verwacht>& Tabel();

}  // namespace menu_wandeling
