// A new tree that takes the place of a target container (an import into a
// new tree, a filtered copy) is built in a folder of its own beside the
// target, "helmrod-<kind>-XXXXXX", under the target's own name, and only the
// finished container is renamed into the target's place. The folder is held
// by a lock file while the build lasts; a build that a kill ended leaves
// only that folder, which the next build or open in the same folder
// removes. Not copyable; main thread only.
#pragma once

#include <memory>
#include <string>

class WerkmapSlot;

class Bouwplaats {
 public:
  // soort: a short word for the folder's name ("import", "kopie").
  Bouwplaats(std::string doel, std::string soort);
  // Removes the folder and all in it, unless the tree was put in place.
  // The tree built there must be closed first.
  ~Bouwplaats();
  Bouwplaats(const Bouwplaats&) = delete;
  Bouwplaats& operator=(const Bouwplaats&) = delete;

  // Removes what cut-off builds left in the target's folder, then makes
  // and holds a folder of this build. False with a translated reason.
  [[nodiscard]] bool Maak(std::string& fout);
  // The container to build: in the folder, under the target's name.
  const std::string& Container() const { return container_; }
  const std::string& Doel() const { return doel_; }
  // Puts the closed container in the target's place in one rename and
  // flushes the folder; a work folder left by an earlier tree of the
  // target's name goes first, unless a running program holds it. The log
  // of the build goes into the target's log. False with a translated
  // reason, the target as it was.
  [[nodiscard]] bool Plaats(std::string& fout);

 private:
  void Ruim();
  // The build's log (opened by the tree built here) is added to naar, and
  // the log that was open before is open again.
  void LogTerug(const std::string& naar);

  std::string doel_;
  std::string soort_;
  std::string map_;
  std::string container_;
  std::unique_ptr<WerkmapSlot> slot_;
  std::string vorigLog_;
  bool vorigLogOpen_ = false;
  bool geplaatst_ = false;
};

// Removes the folders of cut-off builds in map that no running program
// holds, each with a log line; returns how many went. The tree at behalve
// stays whatever its name: the user opens it.
int RuimBouwplaatsenOp(const std::string& map, const std::string& behalve = {});
