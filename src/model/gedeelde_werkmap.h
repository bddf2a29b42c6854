// Tree names that differ only in blanks at their end ("Fam.hrdf" and
// "Fam .hrdf") share one work folder, since its name is trimmed, while the
// tables and the journal in it carry the name as it is. A folder that
// holds the files of the other name is that tree's: no open, save as or
// copy of this name may take it up or remove it. Main thread only.
#pragma once

#include <optional>
#include <string>

struct AndereBoomInWerkmap {
  std::string werkmap;    // the shared folder
  std::string container;  // the other tree's file
  bool vast = false;      // a running program holds the folder
};

// The other tree whose tables or journal lie in the work folder of the
// tree at pad; none when the folder is missing or holds only pad's own.
std::optional<AndereBoomInWerkmap> ZoekAndereBoomInWerkmap(const std::string& pad);

// Why the tree at pad cannot have the folder now (translated): the other
// tree is open, or its folder holds its unsaved changes.
std::string AndereBoomMelding(const std::string& pad, const AndereBoomInWerkmap& andere);

// For a tree whose file is about to be made or opened at pad: true when
// the folder may be used. A folder the other tree left while its file is
// gone is set aside (with a log line and, when zeg, a message); otherwise
// fout gets the reason and false comes back.
[[nodiscard]] bool MaakGedeeldeWerkmapVrij(const std::string& pad, std::string& fout, bool zeg);

// Whether a save as or a copy may put a tree at doel: false, with the
// reason (translated), when a running program holds that file or its work
// folder, or when the folder is another tree's (above). eigen is the file
// of the tree that writes, which this program holds itself.
bool DoelVrijVoorKopie(const std::string& doel, const std::string& eigen, std::string& fout);
