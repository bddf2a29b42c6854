// How the engine asks the desktop to open a web address or a document: an
// interface that the ui layer implements over its safe opener
// (ui/qt_document_opener.h) and installs at start-up. Without an installed
// opener nothing is opened. Main thread only.
#pragma once

#include <string>

class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  // doel: an http or https address, or the path of a document, as program
  // text (Windows-1252). The implementation checks it again and refuses
  // anything that could run; returns whether it was handed to the desktop.
  virtual bool Open(const std::string& doel) = 0;
};

// Borrows the opener; null removes it.
void SetOpener(DocumentOpener* opener);
DocumentOpener* HuidigeOpener();
