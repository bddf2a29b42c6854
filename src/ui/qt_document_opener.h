// The engine's opener (app/document_opener.h) over OpenVeilig, so that what
// the engine asks to open passes the same checks as a click in a window.
// Main thread only.
#pragma once

#include "app/document_opener.h"

class QtDocumentOpener final : public DocumentOpener {
 public:
  // A refusal is shown to the user with its reason.
  bool Open(const std::string& doel) override;
};

// Installs one opener for the whole process; the start-up calls it before
// the main window runs.
void InstallQtDocumentOpener();
