// The tag table of one template run and the token reader over a template
// text: tags, comments and plain text, with the user functions the template
// defines. Belongs to one run, on one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/symbol.h"
#include "reports/engine/extended_file.h"

inline constexpr int16_t kTagGebruikersFunctie = 527;
// The longest word the reader collects; the rest starts the next token.
inline constexpr int kMaxWoord = 100;
// Reader mode inside a comparison bracket: operators are marked.
inline constexpr int kLeesVergelijking = 0x80;

class TagTokens : public Symbol {
 public:
  TagTokens();

  // Reads the next token, copying plain text to uit; returns the tag number
  // with its entry index in index (0 and 0 at the end of the text). peek
  // reads at most one token and copies nothing: plain text ends it without
  // a token and stays unread.
  int16_t NextToken(extendedFile& in, extendedFile& uit, int32_t& index, bool peek, int mode);
  int16_t PeekToken(extendedFile& in, extendedFile& uit, int32_t& index) {
    return NextToken(in, uit, index, true, 0);
  }
  // The next NextToken returns this entry without reading.
  void PushBack(int32_t index) { push_back_ = index; }
  int32_t LastIndex() const { return last_index_; }
  int16_t LastTag() const { return static_cast<int16_t>(GetItem(last_index_).nummer); }

  // A user function whose body starts at the input's position. True when it
  // is new, or when the same definition is met again at the same place.
  bool DefineFunction(const extendedFile& in, std::string_view naam);
  // Where the body of the function of this entry begins.
  HrdMark FunctiePositie(int32_t index) const;

  // The name of the first entry with this number; the empty text for 0 and
  // for a number the table lacks.
  std::string_view NaamVan(int32_t nummer) const;

  std::vector<HrdMark> call_stack;

 private:
  int16_t Geef(int32_t index);
  // Find through a cache of the words met: a template reads the same words
  // once per person.
  int32_t ZoekWoord(std::string_view woord);

  int32_t push_back_ = -1;
  int32_t last_index_ = 0;
  std::vector<HrdMark> functie_posities_;
  std::unordered_map<std::string, int32_t> woorden_;
  int32_t woorden_count_ = -1;  // the table's size when the cache was filled
};
