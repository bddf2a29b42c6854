// The symbol pictures as the windows draw them: one 13 x 13 picture per
// meaning (describe/symbool_tabel.h), read from the program's data folder,
// with the colour of its top-left pixel transparent. Main thread only.
#pragma once

#include <QImage>
#include <QPixmap>
#include <array>
#include <string>
#include <vector>

#include "describe/symbool_tabel.h"

// The picture file nummer in data_map; a null image when the file is
// missing or unreadable.
QImage LaadSymboolBeeld(const std::string& data_map, int nummer);
// The picture of meaning s.
QImage LaadSymboolBeeld(const std::string& data_map, Symbool s);

// The pictures of a list's numbering, from the program's data folder, for
// HtmlGrid::SetIcons; a missing file gives an empty picture in its place.
std::vector<QPixmap> SymboolIconen(const Symbool* tabel, size_t aantal);
template <size_t N>
std::vector<QPixmap> SymboolIconen(const std::array<Symbool, N>& tabel) {
  return SymboolIconen(tabel.data(), N);
}
