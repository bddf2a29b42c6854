// A temporary file that stands beside a tree's files while a program writes
// it (a container's "_tmp", a backup's "$$$", a restore's ".~herstel") is
// held with flock for as long as it is written, as a work folder is: a kill
// drops the hold with the process, so an unheld one is a leftover, which
// the next open, save or backup in its folder removes. Not copyable; one
// thread per object.
#pragma once

#include <string>

namespace store {

class TijdelijkSlot {
 public:
  TijdelijkSlot() = default;
  ~TijdelijkSlot() { Geef(); }
  TijdelijkSlot(const TijdelijkSlot&) = delete;
  TijdelijkSlot& operator=(const TijdelijkSlot&) = delete;

  // Holds the file at pad, made empty when missing (never through a
  // symbolic link); a hold on another file is given up first. False when
  // another open file holds it, or it cannot be made.
  [[nodiscard]] bool Neem(const std::string& pad);
  void Geef();

 private:
  int fd_ = -1;
};

// Whether a file of that name is such a temporary file: "*.hrdf_tmp",
// "*.~herstel", or an archive's "*.zip$$$" or "*.hrx$$$", also with what the
// zip library of earlier versions added to it while it wrote.
bool IsTijdelijkBestand(const std::string& naam);

// Removes the temporary files in map that no running program holds, each
// with a log line; how many went.
int RuimTijdelijkeBestandenOp(const std::string& map);

}  // namespace store
