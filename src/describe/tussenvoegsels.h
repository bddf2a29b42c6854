// Name prefixes (tussenvoegsels: "van der", "'t", "d'") and the split of a
// surname text into its prefix and the bare surname, so that persons sort
// and search by the surname. Pure functions over Windows-1252 bytes; safe on
// any thread. Storing the parts in the tree's pools is
// Stamboom::SplitTussenvoegsel.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kAantalTussenvoegsels = 297;

// Lower-case prefixes of at most 15 characters, searched in this order:
// longer and more specific ones stand before the shorter ones they contain
// ("van der" before "van"), so the first that fits is the most specific.
// "by" stands twice (positions 181 and 183, counted from 0); the second
// never fits where the first did not.
extern const std::array<std::string_view, kAantalTussenvoegsels> kTussenvoegsels;

struct TussenvoegselSplitsing {
  std::string achternaam;     // trimmed; empty when the whole text is a prefix
  std::string tussenvoegsel;  // trimmed; empty when none was found
};

// Finds the prefix in a lower-case copy and cuts the parts from the text
// itself, so both keep their capitals. A prefix is accepted at the start
// followed by a blank (or as the whole text), at the start ending in an
// apostrophe ("d'Artagnan"), or at the end after a blank ("Berg van der").
// Only each prefix's first occurrence is looked at. A text without blank and
// apostrophe has no prefix.
TussenvoegselSplitsing SplitsTussenvoegsel(std::string_view tekst);

// The caption of the progress window of Stamboom::ConvertTussenvoegsels (not
// translated).
inline constexpr const char* kTussenvoegselsConverteren = "Tussenvoegsels converteren";
