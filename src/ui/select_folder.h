// The folder picker of the preferences, location and report dialogs.
// Main-thread-only.
#pragma once

#include <memory>
#include <string>

class QFileDialog;
class QWidget;

// The dialog SelectFolder shows, starting at folder (a native path):
// captioned "Selecteer map", titled "Selecteer of maak de gewenste map"
// (shown as they stand, not translated), folders only, with a button to make
// a new folder.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const std::string& folder);

// Lets the user choose or make a folder. folder receives the dialog's folder
// afterwards, also when the user cancelled; true when the user confirmed.
bool SelectFolder(QWidget* owner, std::string& folder);
