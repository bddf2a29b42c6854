// How long engine work reports progress and learns that the user stopped it.
// The ui layer implements it over the gauge; tests fake it. Main thread only.
#pragma once

#include <string>

class Voortgang {
 public:
  virtual ~Voortgang() = default;
  virtual void SetMax(int max) = 0;
  virtual void SetPos(int pos) = 0;
  // A line of status text (Windows-1252), e.g. the table being worked on.
  virtual void SetTekst(const std::string& text) = 0;
  // Called between steps: keeps the window alive and tells whether the stop
  // button was pressed.
  virtual bool Gestopt() = 0;
};

// Progress that goes nowhere, for callers without a window.
class GeenVoortgang final : public Voortgang {
 public:
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return false; }
};
