#include "ui/qt_document_opener.h"

#include "platform/cp1252.h"
#include "ui/open_document.h"

bool QtDocumentOpener::Open(const std::string& doel) {
  // OpenVeilig takes UTF-8; an address or path in program text may hold
  // Windows-1252 letters.
  return OpenVeilig(platform::ProgramTextToPath(doel));
}

void InstallQtDocumentOpener() {
  static QtDocumentOpener opener;
  SetOpener(&opener);
}
