// The shared progress window for the list frames' long runs: shown with a
// caption and an empty label for the life of the scope and hidden at its
// end, also when the run throws. Without the window (tests) the run goes
// without one. Main-thread-only.
#pragma once

#include <string>

#include "app/progress.h"

class LijstVoortgang {
 public:
  explicit LijstVoortgang(const std::string& caption);
  ~LijstVoortgang();
  LijstVoortgang(const LijstVoortgang&) = delete;
  LijstVoortgang& operator=(const LijstVoortgang&) = delete;

  Voortgang& operator*() { return *voortgang_; }

 private:
  Voortgang* voortgang_;
  GeenVoortgang geen_;
};
