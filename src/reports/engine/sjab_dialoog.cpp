// The template dialog tags: _DIALDEF, _DIALADD, _DIALEXP, _DIALCLR and
// _DIALDEL over the run's dialog table.
#include "reports/engine/sjab_dialoog.h"

#include <charconv>
#include <climits>

#include "reports/engine/persoon_tags.h"
#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/sjab_set_staat.h"
#include "reports/engine/sjabloon_gebruiker.h"

namespace {

constexpr int32_t kOntwerpHoogte = 107;

std::string DialoogNietGedefinieerd(const std::string& naam) {
  return "Dialoog " + naam + " niet gedefinieerd";
}

// The kind is checked before the cast, so a name that belongs to another kind of set counts as not
// defined.
DSet* Zoek(Sjab& s, const std::string& naam) {
  BSet* b = s.SetStaat().dialogen.Get(naam);
  return b && b->GetKind() == BSet::kDialoog ? static_cast<DSet*>(b) : nullptr;
}

// Takes a name and a kind, then optionally a title, a group and a width, in that order; a group
// can only follow a title. The kind is first tested when _DIALEXP shows the dialog.
int Def(Sjab& s, TagAanroep& a) {
  if (a.aantal < 2) {
    s.Error("Dialoogaanroep met onjuiste of geen parameters", 2, a.in);
    return -1;
  }
  if (a.parms[1].soort != Parm::kTag) {
    s.Error("Tweede parameter niet herkend als token", 2, a.in);
    return -1;
  }
  if (a.parms[0].soort != Parm::kTekst) return -1;
  const std::string naam = a.parms[0].tekst;
  const int16_t soort = a.parms[1].tag;
  Sjab::SchuifParameters(a.aantal, a.parms);
  Sjab::SchuifParameters(a.aantal, a.parms);
  std::string titel = "Sjabloon dialoog";
  std::string groep;
  int32_t breedte = 170;
  if (a.aantal > 0 && a.parms[0].soort == Parm::kTekst) {
    titel = a.parms[0].tekst;
    Sjab::SchuifParameters(a.aantal, a.parms);
    if (a.aantal > 0 && a.parms[0].soort == Parm::kTekst) {
      groep = a.parms[0].tekst;
      Sjab::SchuifParameters(a.aantal, a.parms);
    }
  }
  if (a.aantal > 0) {
    const std::string fout = RapportSetTags::NumericParameter(s, a.aantal, a.parms, breedte);
    if (!fout.empty()) s.Error(fout, 2, a.in);
  }
  // A name already defined keeps its first definition.
  s.SetStaat().dialogen.AddDSet(naam, soort, std::move(titel), std::move(groep), breedte);
  return -1;
}

int Add(Sjab& s, TagAanroep& a) {
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) {
    s.Error("Dialoogaanroep met onjuiste of geen parameters", 2, a.in);
    return -1;
  }
  const std::string naam = a.parms[0].tekst;
  Sjab::SchuifParameters(a.aantal, a.parms);
  SjabDialog e;
  if (a.aantal > 0 && a.parms[0].soort == Parm::kTekst) {
    e.label = a.parms[0].tekst;
    Sjab::SchuifParameters(a.aantal, a.parms);
    if (a.aantal > 0 && a.parms[0].soort == Parm::kTekst) {
      e.tekst = a.parms[0].tekst;
      Sjab::SchuifParameters(a.aantal, a.parms);
    }
  }
  if (a.aantal > 0 && a.parms[0].soort == Parm::kGetal) e.waarde = a.parms[0].getal;
  DSet* d = Zoek(s, naam);
  if (!d) {
    s.Error(DialoogNietGedefinieerd(naam), 2, a.in);
    return -1;
  }
  if (d->Count() >= kMaxDialoogRegels) {
    s.Error("Dialoog " + naam + " heeft te veel regels", 2, a.in);
    return -1;
  }
  d->Add(std::move(e));
  return -1;
}

// Shows the dialog on first use and afterwards reads the stored entries, so repeated calls do not
// ask again. With an index it gives that entry's text or number. Without one it gives the
// position, from 1, of the first non-zero entry; edit and number dialogs report an error instead.
int Exp(Sjab& s, TagAanroep& a) {
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) {
    s.Error("Dialoog aanroep met onjuiste of geen parameters", 2, a.in);
    return -1;
  }
  const std::string naam = a.parms[0].tekst;
  Sjab::SchuifParameters(a.aantal, a.parms);
  DSet* d = Zoek(s, naam);
  // An empty dialog gets the same message as an unknown one, so a _DIALADD must come before the
  // first _DIALEXP.
  if (!d || d->Count() == 0) {
    s.Error(DialoogNietGedefinieerd(naam), 2, a.in);
    return -1;
  }
  if (!d->shown) {
    const bool ok = IsToonbareDialoog(d->control) && s.gebruiker().ToonDialoog(*d);
    d->shown = true;
    if (!ok) {
      s.resultaten().afbreken = true;
      return -1;
    }
  }
  const int32_t n = static_cast<int32_t>(d->Count());
  if (a.aantal > 0) {
    int32_t index = 1;
    const std::string fout = RapportSetTags::NumericParameter(s, a.aantal, a.parms, index);
    if (!fout.empty()) {
      s.Error(fout, 2, a.in);
      return -1;
    }
    // Zero and below count back from the end: with n = 5, 0 gives 5 and -4 gives 1. What falls
    // outside, such as -5 or 6, becomes 1, so the subscript stays in range.
    if (index < 1 && index > -n) {
      index = n + index;
    } else if (index < 1 || index > n) {
      index = 1;
    }
    const SjabDialog& e = d->entries[static_cast<size_t>(index - 1)];
    if (d->control == kDialoogEdit) {
      a.waarde.tekst = e.tekst;
    } else {
      a.waarde.soort = 0;
      a.waarde.getal = e.waarde;
    }
    return 0;
  }
  if (d->control == kDialoogEdit || d->control == kDialoogGetal) {
    s.Error("Dialoog " + naam + ": Geen index opgegeven", 2, a.in);
    return -1;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (d->entries[static_cast<size_t>(i)].waarde != 0) {
      a.waarde.soort = 0;
      a.waarde.getal = i + 1;
      return 0;
    }
  }
  return -1;
}

// _DIALCLR resets shown and keeps the entries, so the next _DIALEXP asks again. _DIALDEL removes
// the definition, after which _DIALDEF can set the name up anew.
int ClrDel(Sjab& s, TagAanroep& a) {
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) return -1;
  const std::string& naam = a.parms[0].tekst;
  DSet* d = Zoek(s, naam);
  if (!d) {
    s.Error(DialoogNietGedefinieerd(naam), 2, a.in);
  } else if (a.tag == Tag("_DIALCLR")) {
    d->shown = false;
  } else {
    s.SetStaat().dialogen.Delete(naam);
  }
  return -1;
}

}  // namespace

void SjabDialoogTags::Registreer(std::array<int (*)(Sjab&, TagAanroep&), 528>& t) {
  t[Tag("_DIALDEF")] = &Def;
  t[Tag("_DIALADD")] = &Add;
  t[Tag("_DIALEXP")] = &Exp;
  t[Tag("_DIALCLR")] = &ClrDel;
  t[Tag("_DIALDEL")] = &ClrDel;
}

// This is a range test, so a kind numbered between these two constants passes as well.
bool IsToonbareDialoog(int16_t soort) { return soort >= kDialoogRadio && soort <= kDialoogGetal; }

// Adds the rows to the base height: three radio rows give 107 + 60 = 167, three edit rows 107 +
// 120 + 10 = 237. A sum above the screen height becomes that height less 40. The 64-bit sum cannot
// overflow on a large n.
int32_t SjabDialoogHoogte(int16_t soort, uint32_t n, int32_t schermHoogte) {
  const int64_t rij = soort == kDialoogEdit || soort == kDialoogGetal ? 40 : 20;
  const int64_t extra = rij == 40 ? 10 : 0;
  const int64_t h = kOntwerpHoogte + static_cast<int64_t>(n) * rij + extra;
  return h > schermHoogte ? schermHoogte - 40 : static_cast<int32_t>(h);
}

bool SjabDialoogAan(const SjabDialog& e) { return e.waarde != 0 && e.waarde != INT32_MIN; }

// INT32_MIN means no number was given. The first run of digits in the text then counts, without
// its sign: "ca. 1850" gives 1850, "-12" gives 12, and no digits gives 0.
int32_t SjabDialoogBeginGetal(const SjabDialog& e) {
  if (e.waarde != INT32_MIN) return e.waarde;
  const std::string& t = e.tekst;
  size_t b = 0;
  while (b < t.size() && (t[b] < '0' || t[b] > '9')) ++b;
  size_t eind = b;
  while (eind < t.size() && t[eind] >= '0' && t[eind] <= '9') ++eind;
  int32_t v = 0;
  // Too many digits for 32 bits reads as 0, as an answer would.
  if (std::from_chars(t.data() + b, t.data() + eind, v).ec != std::errc()) v = 0;
  return v;
}

// The whole text must be a number: "-5" gives -5, while "12a", empty text and overflow give 0.
int32_t SjabDialoogGetal(std::string_view tekst) {
  const char* b = tekst.data();
  const char* e = b + tekst.size();
  if (b != e && *b == '+') ++b;
  int32_t v = 0;
  const auto [p, fout] = std::from_chars(b, e, v);
  return fout == std::errc() && p == e && b != e ? v : 0;
}

// Nothing may be typed in front of an existing sign. A new sign passes only at the very start with
// no selection; elsewhere digits and backspace pass.
bool SjabGetalToets(std::string_view tekst, int caret, bool selectie, char toets) {
  if (caret == 0 && !selectie) {
    if (!tekst.empty() && (tekst[0] == '-' || tekst[0] == '+')) return false;
    if (toets == '-' || toets == '+') return true;
  }
  return (toets >= '0' && toets <= '9') || toets == '\b';
}

// Brings radio and check entries to 0 or 1, which suits the non-zero test in _DIALEXP, and number
// entries to their starting number. Edit entries stay as they are.
void SjabDialoogOngewijzigd(DSet& d) {
  switch (d.control) {
    case kDialoogRadio: {
      // One button of a group stays checked: the last one given.
      size_t aan = d.entries.size();
      // With no button on, aan keeps the entry count and matches no index, so the whole group
      // becomes 0.
      for (size_t i = 0; i < d.entries.size(); ++i)
        if (SjabDialoogAan(d.entries[i])) aan = i;
      for (size_t i = 0; i < d.entries.size(); ++i) d.entries[i].waarde = i == aan ? 1 : 0;
      break;
    }
    case kDialoogCheck:
      for (SjabDialog& e : d.entries) e.waarde = SjabDialoogAan(e) ? 1 : 0;
      break;
    case kDialoogGetal:
      for (SjabDialog& e : d.entries) e.waarde = SjabDialoogBeginGetal(e);
      break;
    default:
      break;
  }
}
