// The pictures of the person lists. Main-thread-only.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <vector>

// The cell pictures, 13 x 13, by PersonenlijstIcoon (frames/personenlijst_cel.h).
std::vector<QPixmap> PersonenlijstIconen();
// The tool-bar pictures: 1 the list, 2 the open and 3 the closed lock, 12
// the group.
QIcon PersonenlijstToolIcoon(int soort);
