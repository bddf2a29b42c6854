// The pictures of the window kinds in the window list and the "Venster"
// menu, indexed by the kind. Main-thread-only.
#pragma once

#include <QPixmap>
#include <vector>

const std::vector<QPixmap>& VensterIconen();
