// The set, variable and numbering tags of a run (sjab_set_tags.cpp,
// sjab_variabelen.cpp, sjab_blok_tags.cpp) and the helpers they share.
#pragma once

#include <string>
#include <string_view>

#include "reports/engine/persoon_tags.h"

class BSet;
class ESet;
class USet;

struct RapportSetTags {
  using Tabel = PersoonTags::Tabel;
  static void Registreer(Tabel& t) {
    RegistreerSets(t);
    RegistreerVariabelen(t);
    RegistreerBlokken(t);
  }
  static void RegistreerSets(Tabel& t);
  static void RegistreerVariabelen(Tabel& t);
  static void RegistreerBlokken(Tabel& t);

  // The set of that kind; an empty set of the other kind becomes one of
  // this kind; null when undefined or a non-empty set of the other kind.
  static BSet* GetSet(Sjab& s, const std::string& naam, int32_t soort);

  // Who a fill follows: a sex tag, _FAMI, a user function, or 0 for all.
  struct Filter {
    int16_t tag = 0;
    int32_t functie = 0;
    bool Laat(Sjab& s, TagAanroep& a, const PersoonData& p) const;
  };
  static void FillPersonSet(Sjab& s, TagAanroep& a, USet& set, int aantal, const Parm* parms);
  static void AddDescendants(Sjab& s, TagAanroep& a, USet& set, PersoonData start,
                             const Filter& filter);
  static void AddAncestors(Sjab& s, TagAanroep& a, USet& set, PersoonData start,
                           const Filter& filter);
  static void SplitIntoSet(ESet& set, std::string tekst, int32_t start, int32_t eind,
                           const std::string& scheiders, bool houden);

  // Decimal numbers of any length.
  static std::string DoubleNumber(std::string_view n, int carry);
  static std::string FatherNumber(std::string_view n) { return DoubleNumber(n, 0); }
  static std::string MotherNumber(std::string_view n) { return DoubleNumber(n, 1); }
  static std::string HalveNumber(std::string_view n);
  static int CompareNumbers(std::string_view a, std::string_view b);

  // Variables and numeric parameters.
  static int32_t GetOperand(Sjab& s, const Parm* p, const extendedFile& in);
  // The error text, empty on success (then the value is written).
  static std::string NumericParameter(Sjab& s, int aantal, const Parm* parms, int32_t& waarde);

  // Comparison brackets and numbering.
  static bool Vergelijk(std::string_view tekst);
  static bool IsGetal(std::string_view tekst, int32_t& waarde);
  static std::string RomeinsNummer(Sjab& s, int32_t generatie, int32_t volgnummer,
                                   const std::string& scheider, bool alleenRomeins);

 private:
  static void SlaBlokOver(Sjab& s, TagAanroep& a);
  static int Elementtag(Sjab& s, TagAanroep& a);
  static int SetDef(Sjab& s, TagAanroep& a);
  static int SetNaamtag(Sjab& s, TagAanroep& a);
  static int SetSort(Sjab& s, TagAanroep& a);
  static int SetBegi(Sjab& s, TagAanroep& a);
  static int SetExp(Sjab& s, TagAanroep& a);
  static int SetStri(Sjab& s, TagAanroep& a);
  static int SetDate(Sjab& s, TagAanroep& a);
  static int SetFill(Sjab& s, TagAanroep& a);
};

// A value without the spaces, tabs and line ends around it.
inline std::string Trim(std::string_view t) {
  while (!t.empty() &&
         (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
    t.remove_prefix(1);
  while (!t.empty() &&
         (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
    t.remove_suffix(1);
  return std::string(t);
}
