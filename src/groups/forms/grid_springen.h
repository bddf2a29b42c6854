// The person grids of the groups window and the search-result window answer
// the same keys: Enter and a double click jump to the row's person, moving
// the cursor shows it without leaving the window.
#pragma once

#include <QKeyEvent>
#include <functional>

#include "ui/html_grid.h"

inline void KoppelSpringen(HtmlGrid& grid, const std::function<void(int row, bool focus)>& spring) {
  grid.OnDblClick = [spring](int, int row) { spring(row, true); };
  grid.OnKeyDown = [&grid, spring](QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    spring(grid.CurrentRow(), true);
    return true;
  };
  grid.OnKeyUp = [&grid, spring](QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_End:
      case Qt::Key_Home:
      case Qt::Key_Up:
      case Qt::Key_Down:
        spring(grid.CurrentRow(), false);
        break;
      default:
        break;
    }
  };
}
