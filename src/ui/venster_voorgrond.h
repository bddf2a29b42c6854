// Keeps the window that a command opened in front and active, also under a
// window manager that refuses the focus to a window it does not see the user
// ask for. Main-thread-only.
#pragma once

class QEvent;
class QObject;

// Called by the application for every event before it is delivered:
// - a window (not a dialog, tool or popup) that shows is raised and made
//   active once it is up; opened while a modal dialog is up, that happens
//   when the dialog has gone, since the window manager then hands the focus
//   back to the dialog's owner;
// - when a modal dialog goes, the window that was active before it came
//   (its owner) is raised and made active again, unless a window opened
//   during the dialog goes in front.
void VoorgrondBijEvent(QObject* ontvanger, const QEvent* event);
