// The pictures of the groups window, drawn: no picture files to find.
// Main thread only.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <vector>

// The tool-bar and menu pictures by their index (0 groups overview, 1
// persons overview, 2 GEDCOM, 3 new tree, 4 exactly one, 5 all, 6 every,
// 7 new, 8 properties, 9 delete, 10 none, 11 and 12 GEDCOM and new tree
// under the privacy filter, 13 copy, 15 refresh).
QIcon GroepenIcoon(int index);
// The 13 x 13 cell pictures: 0 needs a refresh, 1 up to date.
std::vector<QPixmap> GroepenGridIconen();
