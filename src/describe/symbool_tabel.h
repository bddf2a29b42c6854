// The symbol pictures: what each one means, the file that holds it, and how
// each kind of list numbers them. Every list builds its pictures from its
// own numbering below and writes its numbers through it, so that a number
// always shows the picture of its meaning. tools/make_symbolen.py draws the
// numbered files <data>/Helmrod bestanden/<n>.bmp as kSymboolBestanden gives their
// meanings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class Symbool : uint8_t {
  Leeg,  // nothing: keeps a slot in line
  // The quality of a link, from sure to unreliable (KoppelingKwaliteit 0-3).
  Zeker,
  Waarschijnlijk,
  Twijfelachtig,
  Onbetrouwbaar,
  // The sex, in the order of the sex codes 0, 1, 2.
  Vrouw,
  Man,
  GeslachtOnbekend,
  Notities,
  Materiaal,
  Feiten,
  Uitzoekpunten,
  Uitgesloten,   // excluded from publication
  Toestemming,   // permission to publish
  Startpersoon,  // the person a line starts from, or another event
  Geboorte,      // a birth or baptism in a life course
  Overlijden,    // a death or burial in a life course
  Herevalueren,  // a group whose members must be worked out again
  Aantal
};

// Every picture is this many pixels square.
inline constexpr int kSymboolMaat = 13;

inline constexpr size_t kAantalSymboolBetekenissen = static_cast<size_t>(Symbool::Aantal);

// The meaning of each shipped file <n>.bmp, by n. The files 0 to 14 are the
// summary's marks, so they keep its numbers; a number without a meaning of
// its own holds the empty picture, so that every file of the set exists.
inline constexpr std::array<Symbool, 20> kSymboolBestanden = {Symbool::Zeker,
                                                              Symbool::Waarschijnlijk,
                                                              Symbool::Twijfelachtig,
                                                              Symbool::Onbetrouwbaar,
                                                              Symbool::Vrouw,
                                                              Symbool::Man,
                                                              Symbool::GeslachtOnbekend,
                                                              Symbool::Leeg,
                                                              Symbool::Notities,
                                                              Symbool::Leeg,
                                                              Symbool::Materiaal,
                                                              Symbool::Feiten,
                                                              Symbool::Uitzoekpunten,
                                                              Symbool::Startpersoon,
                                                              Symbool::Geboorte,
                                                              Symbool::Leeg,
                                                              Symbool::Toestemming,
                                                              Symbool::Herevalueren,
                                                              Symbool::Overlijden,
                                                              Symbool::Uitgesloten};

// The fifteen marks of the person summary, numbered as their files: 0-3 the
// quality of the link to the line's person, 4 + the sex code, 8 notes, 10
// material, 11 facts, 12 research points; the summary draws none of the
// others.
inline constexpr std::array<Symbool, 15> kSamenvattingSymbolen = [] {
  std::array<Symbool, 15> s{};
  for (size_t n = 0; n < s.size(); ++n) s[n] = kSymboolBestanden[n];
  return s;
}();

// The pictures of the grids that show persons with their symbols ("idx:N"
// of the main window's grids, the kinship window, the calendar, the groups
// and search windows and the text lists).
inline constexpr std::array<Symbool, 19> kGridSymbolen = {Symbool::Zeker,
                                                          Symbool::Waarschijnlijk,
                                                          Symbool::Twijfelachtig,
                                                          Symbool::Onbetrouwbaar,
                                                          Symbool::Vrouw,
                                                          Symbool::Man,
                                                          Symbool::GeslachtOnbekend,
                                                          Symbool::Notities,
                                                          Symbool::Materiaal,
                                                          Symbool::Feiten,
                                                          Symbool::Uitzoekpunten,
                                                          Symbool::Leeg,
                                                          Symbool::Leeg,
                                                          Symbool::Startpersoon,
                                                          Symbool::Geboorte,
                                                          Symbool::Uitgesloten,
                                                          Symbool::Toestemming,
                                                          Symbool::Herevalueren,
                                                          Symbool::Overlijden};

// The pictures of the person lists' cells.
inline constexpr std::array<Symbool, 9> kPersonenlijstSymbolen = {
    Symbool::Uitzoekpunten, Symbool::Notities,    Symbool::Materiaal,
    Symbool::Feiten,        Symbool::Leeg,        Symbool::Man,
    Symbool::Vrouw,         Symbool::Uitgesloten, Symbool::Toestemming};

// The number of meaning s in a list's numbering; -1 when it has none.
template <size_t N>
constexpr int SymboolNummer(const std::array<Symbool, N>& tabel, Symbool s) {
  for (size_t i = 0; i < N; ++i) {
    if (tabel[i] == s) return static_cast<int>(i);
  }
  return -1;
}

// The quality mark of a link quality (0-3) and the sex mark of a sex code
// (0-2) in a numbering that keeps them in that order.
template <size_t N>
constexpr int KwaliteitNummer(const std::array<Symbool, N>& tabel, int kwaliteit) {
  return SymboolNummer(tabel, Symbool::Zeker) + kwaliteit;
}
template <size_t N>
constexpr int GeslachtNummer(const std::array<Symbool, N>& tabel, int sex) {
  return SymboolNummer(tabel, Symbool::Vrouw) + sex;
}

static_assert(KwaliteitNummer(kSamenvattingSymbolen, 3) == 3 &&
              SymboolNummer(kSamenvattingSymbolen, Symbool::Onbetrouwbaar) == 3);
static_assert(GeslachtNummer(kSamenvattingSymbolen, 2) ==
              SymboolNummer(kSamenvattingSymbolen, Symbool::GeslachtOnbekend));
static_assert(SymboolNummer(kGridSymbolen, Symbool::Onbetrouwbaar) ==
              KwaliteitNummer(kGridSymbolen, 3));
static_assert(GeslachtNummer(kGridSymbolen, 2) ==
              SymboolNummer(kGridSymbolen, Symbool::GeslachtOnbekend));

// The grid cell text of meaning s: an image of the grid numbering.
inline std::string GridSymboolHtml(Symbool s) {
  return "<IMG src=\"idx:" + std::to_string(SymboolNummer(kGridSymbolen, s)) + "\">";
}

// The number of the file that holds meaning s.
constexpr int SymboolBestandNummer(Symbool s) { return SymboolNummer(kSymboolBestanden, s); }

constexpr bool IedereBetekenisHeeftEenBestand() {
  for (size_t i = 0; i < kAantalSymboolBetekenissen; ++i) {
    if (SymboolBestandNummer(static_cast<Symbool>(i)) < 0) return false;
  }
  return true;
}
static_assert(IedereBetekenisHeeftEenBestand());

// The picture file number n in the program's data folder.
inline std::string SymboolBestand(const std::string& data_map, int nummer) {
  return data_map + "/Helmrod bestanden/" + std::to_string(nummer) + ".bmp";
}
// The file of a meaning's picture.
inline std::string SymboolBestand(const std::string& data_map, Symbool s) {
  return SymboolBestand(data_map, SymboolBestandNummer(s));
}
