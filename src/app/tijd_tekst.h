// Texts of times: the packed Tijd and milliseconds since midnight (0 meaning
// no time, shown as the empty text). Safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/tijd.h"

// Precision 0 HH, 1 HH:MM, 2 HH:MM:SS (the second field), 3 HH:MM:SS:hhh;
// any other precision gives the empty text.
std::string TijdToTekst(Tijd tijd, int precisie);
// The number with fill characters in front up to the width (a minus sign
// counts towards the width).
std::string PadGetal(int getal, char vulling, int breedte);
// HH:MM:SS:hh below 24 hours, "24:00" at exactly 24, else empty.
std::string TijdMsToVolTekst(uint32_t ms);
// Style 0 HH, 1 HH:MM, 2 HH:MM:SS, 3 HH:MM:SS:t (tenths), 4 HHMM; any other
// style the full text. Empty for 0.
std::string TijdMsToBuffer(uint32_t ms, int stijl);
// The same text; callers keep their own copy.
std::string TijdMsToTekst(uint32_t ms, int stijl);
// Style 2 (HH:MM:SS).
std::string TijdMsToTekstSeconden(uint32_t ms);
// Milliseconds of a typed time H, HH, H:MM, HH:MM, H:MM:SS or HH:MM:SS;
// midnight gives 1 so that 0 keeps meaning no time; 0 for anything else.
uint32_t TekstToTijdMs(std::string_view tekst);
// Milliseconds of a full text HH:MM:SS:hh; 1 instead of 0; no range checks.
uint32_t VolTekstToTijdMs(std::string_view tekst);
