// The material items of persons for the report templates: a circular doubly
// linked list that owns its items (model/materiaal_item.h). The template
// interpreter walks it from First() through each node's next, Count() times.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "model/materiaal_item.h"

class Stamboom;

struct MemoNode {
  MemoNode* next = nullptr;
  MemoNode* prev = nullptr;
  std::unique_ptr<Memo> item;
};

class MemoList {
 public:
  explicit MemoList(Stamboom* boom) : boom_(boom) {}
  ~MemoList() { Clear(); }
  MemoList(const MemoList&) = delete;
  MemoList& operator=(const MemoList&) = delete;

  // Material kinds of the filter; kAlles takes every kind.
  static constexpr int kFoto = 0, kTekst = 1, kFilm = 2, kGeluid = 3, kAlles = 4;

  // Appends an item for every public material record of the person (after
  // the publication filter) of the filter's kind, in the person's order.
  // The list is not emptied first.
  void LoadMateriaal(uint32_t persoonId, int filter);
  void Append(std::unique_ptr<Memo> item);
  // Deletes every item and node.
  void Clear();

  MemoNode* First() const { return first_; }
  MemoNode* Last() const { return last_; }
  int Count() const { return count_; }

 private:
  MemoNode* first_ = nullptr;
  MemoNode* last_ = nullptr;
  int count_ = 0;
  Stamboom* boom_;
};
