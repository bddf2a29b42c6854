// The pictures of the main window's toolbar buttons, drawn at any size.
// Main thread only.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <vector>

// The picture of a toolbar button by its name; a null icon for a name
// without one.
QIcon KnopIcoon(const QString& naam);

// The pictures the grids' cells name by number ("idx:N"): 0 to 3 the
// certainty of a link, 4 to 6 the sex, 7 notes, 8 material, 9 facts, 10
// research points, 13 the person a line starts from, 14 and 18 life events,
// 15 excluded from publication, 16 permission to publish, 17 a group to be
// worked out again; maat pixels square.
std::vector<QPixmap> GridIconen(int maat);
