// Opens a document or web address with the desktop's own handler, in place of
// the shell's "open" verb, after the checks of app/open_check.h: only http and
// https addresses and documents of known, non-executable types. Main-thread-only.
#pragma once

#include <QUrl>
#include <functional>
#include <string>

class QWidget;

// doel: an address or a native path (UTF-8); a program text (Windows-1252)
// becomes a path through platform::ProgramTextToPath first. A refusal is
// shown to the user with its reason; returns whether it was opened.
bool OpenVeilig(const std::string& doel, QWidget* parent = nullptr);

// What actually opens a checked address; QDesktopServices unless replaced
// (tests). Null restores the default.
void SetDocumentOpener(std::function<bool(const QUrl&)> opener);
