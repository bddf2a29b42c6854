// The hold of a running program on a tree's work folder. File locks on Linux
// are advisory, so the folder carries a lock file of its own, held with
// flock for as long as the tree is open: a second program (or a second tree
// object) that finds it held refuses the tree instead of taking it over, and
// a program that was killed holds nothing, because the kernel drops the lock
// with the process. The lock file is not a table file: it is never packed.
// The tree's own file is held the same way, so that a tree reached under
// another name (a hard link, whose work folder is another) is refused too.
// Not copyable; main thread only.
#pragma once

#include <string>

class WerkmapSlot {
 public:
  // Name of the lock file inside the work folder.
  static constexpr const char* kBestandsnaam = ".helmrod.lock";

  WerkmapSlot() = default;
  ~WerkmapSlot();
  WerkmapSlot(const WerkmapSlot&) = delete;
  WerkmapSlot& operator=(const WerkmapSlot&) = delete;

  // Takes the hold of an existing folder, making its lock file when needed.
  // False when another open file holds it, or the lock file cannot be made;
  // a hold on another folder is given up first.
  [[nodiscard]] bool Neem(const std::string& map);
  // Gives the hold up, of the folder and of the tree's file; the lock file
  // stays.
  void Geef();
  // Gives up the folder only.
  void GeefMap();

  // Takes the hold of the tree's file itself, whatever name reaches it;
  // false when another open file holds it. The file as it was opened stays
  // held until Geef, since another name of it may still reach it after a
  // save put a new file in its place; of the files saves made, only the
  // latest is held.
  [[nodiscard]] bool NeemBestand(const std::string& pad);
  // Whether some open file holds the tree's file now.
  static bool IsBestandVastElders(const std::string& pad);
  // Removes the lock file while the hold lasts, then gives the hold up:
  // for a folder that is about to go, or that must keep only its own files.
  void VerwijderEnGeef();

  bool Vast() const { return fd_ >= 0; }
  const std::string& Map() const { return map_; }

  // The lock file of a folder.
  static std::string Pad(const std::string& map);
  // Whether some open file (this process's other holds included) holds the
  // folder now.
  static bool IsVastElders(const std::string& map);

 private:
  int fd_ = -1;
  std::string map_;
  int bestandFd_ = -1;  // the tree's file as it was opened
  int bewaardFd_ = -1;  // the file the latest save put in its place
};
