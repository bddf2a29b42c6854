// The text comparisons that order the tree's text pools, person lists,
// groups and facts. Texts are NUL-terminated Windows-1252 bytes; a null
// pointer is a missing text, which sorts before every present text, and two
// missing texts are equal. Letter case is folded with UpperCase1252, so
// accented letters compare equal to their capitals. Pure functions.
#pragma once

#include <cstddef>

// Ignores letter case and blanks between characters; blanks left over at the
// end of one text count ("ab " sorts after "ab"). -1, 0 or 1.
int CompareTekstZonderSpaties(const char* a, const char* b);
// Byte by byte as unsigned values. -1, 0 or 1.
int CompareStrNull(const char* a, const char* b);
// Byte by byte after folding letter case; the difference of the first pair
// that differs, so only the sign means anything.
int CompareTextNull(const char* a, const char* b);

// The 0-based position of the last "/" inside the part that both paths have
// in common, 0 when that part holds none. Paths are compared byte for byte,
// since Linux file names are case-sensitive.
size_t CommonPathPrefix(const char* a, const char* b);
