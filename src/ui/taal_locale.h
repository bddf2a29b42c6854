// The program's QLocale follows its interface language, so that what Qt
// words and formats by itself (the date picker's month and day names, digit
// groups, dates in edit fields) is in that language too. Main-thread-only.
#pragma once

#include <string>

class Register;

// Makes the locale of a language, named as its language file is
// ("nederlands", "english"; letter case does not count), the default, and
// hands it to the windows that exist. A language without a locale here gets
// the Dutch one: Dutch is the program's own language.
void ZetLocaleVoorTaal(const std::string& taal);

// The interface language the user chose: the registry value "Language",
// "nederlands" when there is none.
std::string GekozenTaal(Register& reg);

// At start-up, before any window exists: the locale of the chosen language,
// read from the user's registry file.
void ZetStartLocale();
