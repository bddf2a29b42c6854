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

// The pictures the grids' cells name by number ("idx:N"), numbered as
// kGridSymbolen gives their meanings.
std::vector<QPixmap> GridIconen();
