// What the results window of the data checks shows, apart from the window:
// the cell of a finding, which person line lies under the pointer, and the
// lines of the HTML check list. Pure functions; main thread only where they
// read the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "checks/controle.h"

// A row's text split at CR LF.
std::vector<std::string> ControleRegels(const std::string& tekst);

// The grid cell of a row: the person lines bold, the messages below, every
// line escaped; regels is the number of lines.
struct ControleCel {
  std::string html;
  int regels = 0;
};
ControleCel ControleCelTekst(const CONTROLE_REGEL& regel);

// The person of a row under a point y pixels below the cell's top: person 2
// in the second line band of a row that has one, else person 1. Records
// which line was picked in the row.
uint32_t ControleGekozenPersoon(CONTROLE_REGEL& regel, int y, int rijHoogte);

// The rows the HTML check list writes: the selected ones, or all rows when
// at most one is selected. Positions into the row list, ascending.
std::vector<size_t> ControleLijstRijen(size_t aantal, const std::vector<int>& geselecteerd);

// The body of the check list for those rows: per person a bold link that
// carries only the person's number, then the messages, all escaped.
// samenvatting gives a person's one-line summary.
std::string ControleLijstHtml(const std::vector<CONTROLE_REGEL>& regels,
                              const std::vector<size_t>& rijen,
                              const std::function<std::string(uint32_t)>& samenvatting);
