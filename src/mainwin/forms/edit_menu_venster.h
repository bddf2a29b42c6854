// The edit menu of a window over its focused field: the six commands are
// QActions that the window finds by name (mainwin/edit_menu.h). Used by the
// main window; any window with such actions can use it. Main thread only.
#pragma once

#include <QString>
#include <functional>

#include "mainwin/edit_menu.h"

class QAction;
class QWidget;

// Finds an action of the window by its object name; null when absent.
using EditActieZoeker = std::function<QAction*(const QString&)>;

// The state of the window's focused field, as the edit menu reads it; kind
// Anders for no focus, an unmarked control or a control that does not match
// its mark.
EditVeld LeesEditVeld(QWidget* venster);
bool KlembordHeeftTekst();

// Sets the six actions for the focused field; leaves them alone while the
// window fills its fields and for any control that is not a marked field.
void EditMenuBijwerken(QWidget* venster, const EditActieZoeker& acties);
// Disables the six actions.
void EditMenuUitschakelen(const EditActieZoeker& acties);
// Runs the command on the focused text field of the window when the window
// is the active one, then updates the menu.
void EditCommandoUitvoeren(QWidget* venster, EditCommando commando, const EditActieZoeker& acties);
// Connects the marked fields among the window's children, and focus changes
// inside the window, to bijwerken. A multi-line field's change of its undo
// state reaches bijwerken once the edit that caused it is done.
void KoppelEditVelden(QWidget* venster, const std::function<void()>& bijwerken);
