// Screen, cursor and font helpers of the windows. Main-thread-only.
#pragma once

#include <QRect>
#include <QSize>

#include "app/geometry.h"

class QObject;
class QWidget;

// Width and height of the primary screen in pixels; 0 x 0 without a screen.
QSize GetScreenSize();

// The cursor position relative to the window, less the width and height of
// its frame (the caption bar is not taken off). False for no window or when
// the cursor is outside the window's frame.
bool GetCursorPosInWindow(const QWidget* window, Punt& point);

// For large-font screens: when on, the line edits that component holds
// directly (not further down) get a font of 14 points of line height and a
// height of 16 pixels, its text edits the same font. Nothing when off.
void GroteLettersToepassen(QObject* component, bool on);

// Places a window that is about to open: at its remembered rectangle when that
// lies on a screen, otherwise centred on the window it belongs to (the active
// window, or the screen, without one). It is then kept off the menu bar of
// every main window and off a modal dialog that is up, and on its screen,
// frame included: shrunk when it is larger, and below the menu bar when no
// free place of its size is left. Centred on an owner that has no frame or
// place yet, it is centred again once both have theirs.
void PlaatsVenster(QWidget* venster, const QWidget* eigenaar, const QRect& onthouden = QRect());

// Keeps a window where it is when it lies, frame included, on the free area of
// its screen and off every main window's menu bar; otherwise moves it onto
// the screen (its top left corner, when it is larger) and below the menu bar
// it covers. A window the window system has not framed yet is judged once it
// has (waited for up to a minute); a dialog the toolkit centred on an owner
// without a place yet is then centred on the owner's real frame.
void HoudOpScherm(QWidget* venster);

// The window with its frame, as the window system framed it; the window's
// own rectangle while it has no frame.
QRect VensterFrame(const QWidget* venster);

// True when the window's frame covers part of another main window's menu bar
// or of the caption above it.
bool RaaktMenubalk(const QWidget* venster);

// True for a shown window that HoudOpScherm judges again as soon as the
// window system has framed it (on its next move or resize).
bool WachtOpFrame(const QWidget* venster);

// Puts a window at a remembered place (its frame's top left corner and the
// size of its client area), moved onto the screen and shrunk to it when it
// is larger, below every other main window's menu bar.
void ZetOpScherm(QWidget* venster, const QRect& plaats);
