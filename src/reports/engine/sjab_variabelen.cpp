// The integer variables of a run and the numeric parameters of every tag:
// a literal, a numeric text or a variable's name.
#include <charconv>

#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/sjab_set_staat.h"

namespace {

using Tabel = PersoonTags::Tabel;

// The first character alone decides how an operand is read. A digit or sign makes it a number and
// rules out a lookup as a variable, so "3x" is reported as not numeric rather than unknown.
bool BegintAlsGetal(const std::string& t) {
  return !t.empty() && ((t[0] >= '0' && t[0] <= '9') || t[0] == '-' || t[0] == '+');
}

// The whole text as a 32-bit integer, as the platform's conversion reads it.
bool AlsGetal(const std::string& t, int32_t& v) {
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars reads a leading minus but no plus, so the plus is stepped over first.
  if (b != e && *b == '+') ++b;
  const auto [p, fout] = std::from_chars(b, e, v);
  // The whole text must be used up, which rejects "12a". A number outside 32 bits, such as
  // 2147483648, fails through the error code and leaves v as it was.
  return fout == std::errc() && p == e && b != e;
}

// Arithmetic in 32 bits that wraps as two's complement: no overflow traps,
// also for the lowest value divided by -1.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Works in 64 bits, where no sum or product of two 32-bit numbers overflows, and wraps the result:
// 2147483647 + 1 becomes -2147483648. Division drops the fraction, so -7 by 2 gives -3 with
// remainder -1. The caller must rule out b == 0 for _VARDIV and _VARMOD.
int32_t Reken(int16_t tag, int32_t a, int32_t b) {
  switch (tag) {
    case Tag("_VARADD"):
      return Wrap(static_cast<int64_t>(a) + b);
    case Tag("_VARSUB"):
      return Wrap(static_cast<int64_t>(a) - b);
    case Tag("_VARMUL"):
      return Wrap(static_cast<int64_t>(a) * b);
    case Tag("_VARDIV"):
      return Wrap(static_cast<int64_t>(a) / b);
    case Tag("_VARMOD"):
      return Wrap(static_cast<int64_t>(a) % b);
    case Tag("_VARMIN"):
      return std::min(a, b);
    default:
      return std::max(a, b);
  }
}

std::string Onbekend(const std::string& naam) { return "Variabele '" + naam + "' onbekend."; }

}  // namespace

// Each failure is reported here and yields 0, so the caller cannot tell it from a real 0.
int32_t RapportSetTags::GetOperand(Sjab& s, const Parm* p, const extendedFile& in) {
  if (!p || p->soort == Parm::kTag || p->soort == Parm::kGeen) {
    s.Error("Parameter is leeg", 2, in);
    return 0;
  }
  if (p->soort == Parm::kGetal) return p->getal;
  const std::string& t = p->tekst;
  if (t.empty()) {
    s.Error("Parameter is leeg", 2, in);
    return 0;
  }
  int32_t v = 0;
  if (BegintAlsGetal(t)) {
    if (AlsGetal(t, v)) return v;
    s.Error("Operand '" + t + "' is niet numeriek.", 2, in);
    return 0;
  }
  if (const int32_t* w = s.SetStaat().variabelen.Find(t)) return *w;
  s.Error(Onbekend(t), 2, in);
  return 0;
}

// Hands the error back as text instead of reporting it; an empty result means no error. The caller
// sets waarde beforehand, since it is written only when a number was found.
std::string RapportSetTags::NumericParameter(Sjab& s, int aantal, const Parm* parms,
                                             int32_t& waarde) {
  if (aantal < 1) return "Geen numerieke parameter gevonden";
  const Parm& p = parms[0];
  if (p.soort == Parm::kGetal) {
    waarde = p.getal;
    return {};
  }
  // A parameter that is neither number nor text is no error and leaves waarde unchanged.
  if (p.soort != Parm::kTekst) return {};
  if (p.tekst.empty()) return "Parameter is leeg";
  int32_t v = 0;
  if (BegintAlsGetal(p.tekst)) {
    if (!AlsGetal(p.tekst, v)) return "Operant '" + p.tekst + "' is niet numeriek.";
    waarde = v;
    return {};
  }
  if (const int32_t* w = s.SetStaat().variabelen.Find(p.tekst)) {
    waarde = *w;
    return {};
  }
  return Onbekend(p.tekst);
}

namespace {

// One handler for the whole family, told apart by a.tag. _VAROUT returns 0 with a number as its
// value; the other paths return -1. A wrong parameter or unknown name leaves the variables
// unchanged.
int Vartag(Sjab& s, TagAanroep& a) {
  AllVariables& vars = s.SetStaat().variabelen;
  const bool tekst = a.aantal >= 1 && a.parms[0].soort == Parm::kTekst;
  const std::string naam = tekst ? a.parms[0].tekst : std::string();
  switch (a.tag) {
    case Tag("_VARDEF"):
      if (a.aantal != 1 || !tekst) {
        s.Error("Foutieve parameter bij _VARDEF", 2, a.in);
      } else if (!vars.Add(naam)) {
        s.Error("Variabele '" + naam +
                    "' kan niet worden gecre\xEB"
                    "erd",
                2, a.in);
      }
      return -1;
    case Tag("_VARDEL"):
      if (a.aantal == 1 && tekst) vars.Delete(naam);
      return -1;
    case Tag("_VAROUT"): {
      if ((a.aantal != 1 && a.aantal != 2) || !tekst) {
        s.Error("Foutieve parameter bij _VARADD", 2, a.in);
        return -1;
      }
      const int32_t* v = vars.Find(naam);
      if (!v) {
        s.Error(Onbekend(naam), 2, a.in);
        return -1;
      }
      // The name is taken off so that what follows it counts as the options of the value. Render
      // needs this: without options it writes 0 as an empty text.
      Sjab::SchuifParameters(a.aantal, a.parms);
      a.waarde.soort = 0;
      a.waarde.getal = *v;
      return 0;
    }
    case Tag("_VARIN"): {
      if (a.aantal != 2 || !tekst) {
        s.Error("Foutieve parameter bij _VARADD", 2, a.in);
        return -1;
      }
      int32_t* v = vars.Find(naam);
      if (!v) {
        s.Error(Onbekend(naam), 2, a.in);
        return -1;
      }
      *v = RapportSetTags::GetOperand(s, &a.parms[1], a.in);
      return -1;
    }
    case Tag("_VARABS"): {
      if ((a.aantal != 1 && a.aantal != 2) || !tekst) {
        s.Error("Foutieve parameter bij _VARABS", 2, a.in);
        return -1;
      }
      int32_t* v = vars.Find(naam);
      if (!v) {
        s.Error(Onbekend(naam), 2, a.in);
        return -1;
      }
      // With one parameter the variable's own value is made positive, with two that of the
      // operand.
      const int32_t x = a.aantal == 2 ? RapportSetTags::GetOperand(s, &a.parms[1], a.in) : *v;
      // The lowest value has no positive counterpart: it wraps to itself.
      *v = x < 0 ? Wrap(-static_cast<int64_t>(x)) : x;
      return -1;
    }
    default: {
      if ((a.aantal != 2 && a.aantal != 3) || !tekst) {
        s.Error("Foutieve parameter bij _VARADD", 2, a.in);
        return -1;
      }
      int32_t* v = vars.Find(naam);
      if (!v) {
        s.Error(Onbekend(naam), 2, a.in);
        return -1;
      }
      // With two parameters the variable is also the left operand: 5 with _VARSUB and 3 becomes 2.
      // With three it just receives the result: operands 10 and 3 give 7, whatever it held.
      int32_t x = *v;
      if (a.aantal == 3) x = RapportSetTags::GetOperand(s, &a.parms[1], a.in);
      const int32_t y = RapportSetTags::GetOperand(s, &a.parms[a.aantal - 1], a.in);
      // Tested before Reken, because an integer division by zero is undefined. An operand that
      // could not be read also arrives here as 0. The variable keeps its value.
      if ((a.tag == Tag("_VARDIV") || a.tag == Tag("_VARMOD")) && y == 0) {
        s.Error("Delen door 0", 2, a.in);
        return -1;
      }
      // The operand may have named this very variable, or been undefined.
      v = vars.Find(naam);
      if (v) *v = Reken(a.tag, x, y);
      return -1;
    }
  }
}

}  // namespace

// A name added here without its own case in Vartag reaches the default branch there, and Reken
// then works it out as a maximum.
void RapportSetTags::RegistreerVariabelen(Tabel& t) {
  for (const char* naam : {"_VARDEF", "_VARADD", "_VARSUB", "_VARMUL", "_VARDIV", "_VARMOD",
                           "_VARMIN", "_VARMAX", "_VAROUT", "_VARIN", "_VARDEL", "_VARABS"})
    t[static_cast<size_t>(TagNummer(naam))] = &Vartag;
}
