// Template dialogs: the tags that define, fill, show and read them, and the
// rules their window follows, kept apart from the widgets so that they hold
// without a screen. Report thread, except the window rules.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class DSet;
class Sjab;
struct SjabDialog;
struct TagAanroep;

inline constexpr int16_t kDialoogRadio = 221;
inline constexpr int16_t kDialoogCheck = 222;
inline constexpr int16_t kDialoogEdit = 223;
inline constexpr int16_t kDialoogGetal = 224;

// A template loop could add entries without end; a window of more rows
// than this cannot be read anyway.
inline constexpr uint32_t kMaxDialoogRegels = 1000;

struct SjabDialoogTags {
  static void Registreer(std::array<int (*)(Sjab&, TagAanroep&), 528>& t);
};

// Whether a dialog of that control kind can be shown at all.
bool IsToonbareDialoog(int16_t soort);

// The window's height for n entries on a screen of that height: rows of 20
// (check boxes, radio buttons) or 40 (labelled edits) on top of the design
// height, and 40 less than the screen when that is exceeded.
int32_t SjabDialoogHoogte(int16_t soort, uint32_t n, int32_t schermHoogte);

// Whether a control starts checked: a value given and not 0.
bool SjabDialoogAan(const SjabDialog& e);
// A number edit's first number: its value, or when none was given the first
// run of digits in its text (a sign is ignored; 0 without digits).
int32_t SjabDialoogBeginGetal(const SjabDialog& e);
// A number edit's text as the answer: 0 when it is not a 32-bit integer.
int32_t SjabDialoogGetal(std::string_view tekst);

// The key rule of number edits: true when the key may go in at the caret.
// Backspace is '\b'.
bool SjabGetalToets(std::string_view tekst, int caret, bool selectie, char toets);

// The answers of OK pressed on the dialog as it opens: what a run without
// windows takes.
void SjabDialoogOngewijzigd(DSet& d);
