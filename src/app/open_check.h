// What may be handed to the desktop to open: only http and https addresses
// and existing documents of known types that cannot run as a program. Nothing
// from a tree, template or download is ever started. Pure decisions apart
// from ControleerOpenDoel, which looks at the file; safe from any thread.
#pragma once

#include <string>
#include <string_view>

enum class OpenDoel { WebAdres, Document, Geweigerd };

struct OpenBesluit {
  OpenDoel soort = OpenDoel::Geweigerd;
  std::string
      doel;  // the address, or the document's native path (a file: address becomes its path)
  std::string reden;  // why it was refused (Dutch, a message text); empty otherwise
};

// Decides from the text alone: an http/https address with a host and without
// blanks or control characters, or an absolute path (or file: address) whose
// extension is one of the document types.
OpenBesluit BeoordeelOpenDoel(std::string_view doel);

// The first bytes of a file look like a program or script (ELF, "#!", "MZ").
bool IsUitvoerbareInhoud(std::string_view begin);

// BeoordeelOpenDoel, and for a document also: the path, and the file it leads
// to through links, is a regular file of a document type whose contents are
// not a program. doel becomes the resolved path.
OpenBesluit ControleerOpenDoel(std::string_view doel);
