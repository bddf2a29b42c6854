// Keeps the window that a command opened in front and active, also under a
// window manager that refuses the focus to a window it does not see the user
// ask for. Main-thread-only.
#pragma once

class QEvent;
class QObject;
class QWidget;

// Called by the application for every event before it is delivered. The
// window a command opened last is in front and active:
// - a window (not a dialog, tool or popup) that shows is raised and made
//   active once it is up; opened while a modal dialog is up, that happens
//   when the dialog has gone, since the window manager then hands the focus
//   back to the dialog's owner;
// - when a window in front goes, the window it was opened from (for one
//   opened under a dialog: the window that dialog came over) is raised and
//   made active again;
// - when a dialog goes, the window that was in front when it came is raised
//   and made active again, unless a window opened while it was up: that one
//   comes forward;
// - a dialog that opens while a window is being brought forward (right after
//   another dialog went) belongs to that window, not to whichever the window
//   manager made active meanwhile;
// - bringing a window forward stops once another window or dialog opens, or
//   the user clicks in another window.
void VoorgrondBijEvent(QObject* ontvanger, const QEvent* event);

// Brings a shown window in front and active now, whatever window was in
// front before: also over the one that a dialog which has just gone would
// bring back. For a window that holds what the user must deal with next.
void VensterNaarVoren(QWidget* venster);

// The platform has no window manager (offscreen, minimal): every window
// that shows is made active, and nothing takes the focus back.
bool ZonderVensterbeheer();
