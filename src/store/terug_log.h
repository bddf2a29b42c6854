// What an edit has changed so far, as the steps that put it back: the
// bytes a table write replaced and the length before an append, what a
// change of an index array took out, a person's record before it was
// stored. An edit that fails part way (a write refused, or its end not on
// the disk) takes them in reverse order, so that memory and the files
// stand as before it. The journal of the work folder keeps one for its
// outermost edit (store/index_journaal.h); whatever an edit changes notes
// its step while the log is on. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/log.h"

class TerugLog {
 public:
  // Bulk work in an edit (an import) notes no more than this: its log is
  // dropped, and it cannot be put back.
  static constexpr size_t kGrens = size_t{64} << 20;

  bool Aan() const { return aan_; }
  // Counts the edits the log was on for: whoever notes a step once per edit
  // (the reload of a text pool) compares it.
  uint64_t Generatie() const { return generatie_; }
  // Whether the steps since Begin can all be put back.
  bool Volledig() const { return aan_ && !teGroot_; }
  // An index went to its file whole during the edit (a checkpoint): the
  // journal's records of the edit can no longer just be dropped, and what
  // is put back goes to the files whole.
  void MarkeerTussendoor() {
    if (aan_) tussendoor_ = true;
  }
  bool Tussendoor() const { return tussendoor_; }

  void Noteer(std::function<void()> stap, size_t bytes = 0) {
    if (!aan_ || teGroot_) return;
    omvang_ += bytes + sizeof(stap);
    if (omvang_ > kGrens) {
      WriteLog("Bewerking te groot om terug te zetten");
      teGroot_ = true;
      stappen_ = {};
      return;
    }
    stappen_.push_back(std::move(stap));
  }

  // A step could not be noted: the edit cannot be put back.
  void Onvolledig() {
    if (!aan_ || teGroot_) return;
    WriteLog("Bewerking kan niet worden teruggezet");
    teGroot_ = true;
    stappen_ = {};
  }

  void Begin() {
    aan_ = true;
    teGroot_ = false;
    tussendoor_ = false;
    omvang_ = 0;
    ++generatie_;
    stappen_.clear();
  }
  // The edit lasts: its steps are dropped.
  void Laat() {
    aan_ = false;
    stappen_.clear();
  }
  // Puts the edit back, the last step first. A step that fails is logged,
  // and the rest go on.
  void ZetTerug() {
    aan_ = false;
    std::vector<std::function<void()>> stappen;
    stappen.swap(stappen_);
    for (auto it = stappen.rbegin(); it != stappen.rend(); ++it) {
      try {
        (*it)();
      } catch (...) {
        WriteLog("Stap van een bewerking niet teruggezet");
      }
    }
  }

 private:
  bool aan_ = false;
  bool teGroot_ = false;
  bool tussendoor_ = false;
  size_t omvang_ = 0;
  uint64_t generatie_ = 0;
  std::vector<std::function<void()>> stappen_;
};
