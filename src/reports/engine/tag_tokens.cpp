/*
 * Splits a template text into tag entries and plain text: words and two-character marks are looked
 * up in the tag table, and whatever the table lacks goes to the output unchanged. User functions
 * are entries of that same table; their entry keeps a slot number in soort, which points to the
 * position of the body in functie_posities_. Adding an entry can move later indexes, so an index
 * handed out earlier must not be kept across a new definition.
 */
#include "reports/engine/tag_tokens.h"

namespace {

// Takes an int so that the -1 at the end of the text counts as no word character. Bytes 0xC0 to
// 0xFE are taken as accented letters.
bool IsWoordTeken(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         (c >= 0xC0 && c <= 0xFE);
}

}  // namespace

TagTokens::TagTokens() : Symbol(kTagAantal + 20) {
  for (const TagRij& rij : kTagTabel) Add(rij);
  call_stack.reserve(20);
  functie_posities_.reserve(20);
}

// Each return of NextToken passes through here, so LastIndex and LastTag follow a peek as well as
// a read.
int16_t TagTokens::Geef(int32_t index) {
  last_index_ = index;
  return static_cast<int16_t>(GetItem(index).nummer & 0xFFFF);
}

int32_t TagTokens::ZoekWoord(std::string_view woord) {
  // Entries only come in during a run (user functions), and an insert
  // moves later indexes: start the cache again after one.
  if (woorden_count_ != Count() || woorden_.size() > 65536) {
    woorden_.clear();
    woorden_count_ = Count();
  }
  // A word the table lacks is cached too, as -1, so plain text that repeats costs no second Find.
  auto [it, nieuw] = woorden_.try_emplace(std::string(woord), -1);
  if (nieuw) it->second = Find(woord);
  return it->second;
}

int16_t TagTokens::NextToken(extendedFile& in, extendedFile& uit, int32_t& index, bool peek,
                             int mode) {
  // There is one slot: a second PushBack replaces the first, and a peek uses the slot up as well.
  if (push_back_ >= 0) {
    index = push_back_;
    push_back_ = -1;
    return Geef(index);
  }
  index = 0;
  bool eerste = true;
  for (;; eerste = false) {
    // A comment takes up the one pass of a peek: it has been read past, and the peek ends without
    // a token.
    if (peek && !eerste) return Geef(0);
    int c = peek ? in.GetChar() : in.CopyBlanks(uit);
    if (c == -1) return Geef(0);
    if (c == ':') {
      const int d = in.GetChar();
      if (d == '.') {
        // A comment runs to the end of its line; the next line's indentation goes too.
        do {
          c = in.GetChar();
        } while (c != -1 && c != '\n');
        if (c == -1) return Geef(0);
        do {
          c = in.GetChar();
        } while (c == ' ' || c == '\t');
        // The line break went with the comment, so an "a:." line followed by an indented "b" gives
        // "ab".
        in.PushBack(c);
        continue;
      }
      in.PushBack(d);
    }
    if (IsWoordTeken(c)) {
      char woord[kMaxWoord];
      int n = 0;
      woord[n++] = static_cast<char>(c);
      while (n < kMaxWoord) {
        c = in.GetChar();
        if (!IsWoordTeken(c)) {
          in.PushBack(c);
          break;
        }
        woord[n++] = static_cast<char>(c);
      }
      // The word is looked up whole, so a tag name inside a longer word is not found. A run of 130
      // letters is tried as 100 and then 30.
      const int32_t gevonden = ZoekWoord(std::string_view(woord, n));
      if (gevonden >= 0) {
        index = gevonden;
        return Geef(gevonden);
      }
      if (peek) {
        // Last character first, so the word reads in order again. The cast keeps bytes above 0x7F
        // from turning negative and passing for the end.
        for (int i = n - 1; i >= 0; --i) in.PushBack(static_cast<unsigned char>(woord[i]));
        return Geef(0);
      }
      uit.Write(woord, static_cast<size_t>(n));
      continue;
    }
    if (c == '[' || c == ':' || c == '&' || c == '?') {
      const int d = in.GetChar();
      if (d != -1) {
        const char paar[2] = {static_cast<char>(c), static_cast<char>(d)};
        const int32_t gevonden = ZoekWoord(std::string_view(paar, 2));
        if (gevonden >= 0) {
          index = gevonden;
          return Geef(gevonden);
        }
      }
      in.PushBack(d);
      if (peek) {
        in.PushBack(c);
        return Geef(0);
      }
      // Just the first character becomes text; the second went back and may start a token itself.
      const char ch = static_cast<char>(c);
      uit.Write(&ch, 1);
      continue;
    }
    if (mode == kLeesVergelijking && (c == '<' || c == '>' || c == '!' || c == '=')) {
      char op[2] = {static_cast<char>(c), 0};
      size_t lengte = 1;
      const int d = in.GetChar();
      if (d == '=') {
        op[lengte++] = '=';
      } else {
        in.PushBack(d);
      }
      // The operator is written as marked text, not returned as a token: a >= becomes [&>=&].
      uit.Write("[&", 2);
      uit.Write(op, lengte);
      uit.Write("&]", 2);
      continue;
    }
    if (peek) {
      in.PushBack(c);
      return Geef(0);
    }
    const char ch = static_cast<char>(c);
    uit.Write(&ch, 1);
  }
}

bool TagTokens::DefineFunction(const extendedFile& in, std::string_view naam) {
  const int32_t index = Find(naam);
  if (index < 0) {
    // The slot is the size before the push, and the push waits for Add to succeed, so slots and
    // positions stay in step.
    const auto slot = static_cast<int32_t>(functie_posities_.size());
    if (!Add(naam, kTagGebruikersFunctie, slot, kTagZonderOpties)) return false;
    functie_posities_.push_back(in.Mark());
    return true;
  }
  const Item item = GetItem(index);
  if (item.nummer != kTagGebruikersFunctie) return false;
  return functie_posities_[static_cast<size_t>(item.soort)] == in.Mark();
}

HrdMark TagTokens::FunctiePositie(int32_t index) const {
  const Item item = GetItem(index);
  if (item.nummer != kTagGebruikersFunctie || item.soort < 0 ||
      static_cast<size_t>(item.soort) >= functie_posities_.size())
    return {};
  return functie_posities_[static_cast<size_t>(item.soort)];
}

std::string_view TagTokens::NaamVan(int32_t nummer) const {
  if (nummer == 0) return {};
  for (int32_t i = 0; i < Count(); ++i) {
    const Item item = GetItem(i);
    // Compares the low 16 bits because Geef returns an int16_t: 40000 comes out as -25536 and
    // still matches.
    if ((item.nummer & 0xFFFF) == (nummer & 0xFFFF)) return item.naam;
  }
  return {};
}
