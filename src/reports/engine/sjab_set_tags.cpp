// The set tags: defining, filling, sorting, walking and cutting the named
// sets of a run, the descendant and ancestor builders with their numbering,
// and the numbering the person loops copy from the report person set.
#include <charconv>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "app/tekst_helpers.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/engine/lus_leden.h"
#include "reports/engine/persoon_tags.h"
#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/sjab_set_staat.h"
#include "settings/configuratie.h"

// The state is made at the first tag that needs it. CopyNumbering tests set_staat_ itself instead
// of calling this, so that copying numbers in a run without sets does not create one.
SjabSetStaat& Sjab::SetStaat() {
  if (!set_staat_) set_staat_ = std::make_unique<SjabSetStaat>();
  return *set_staat_;
}

// Looks the person up in the report person set and takes over the numbering found there. Without a
// report set, or for a person outside it, the old numbers are cleared, so that a member never
// shows numbers left from another walk.
void Sjab::CopyNumbering(PersoonData& lid) {
  USet* rapport = set_staat_ ? set_staat_->RapportSet() : nullptr;
  const PersoonData* bron = rapport ? rapport->ZoekLees(lid) : nullptr;
  if (!bron) {
    ClearNumbering(lid);
    return;
  }
  // The member is the report set's own element here: its numbers are already in place, and must
  // not be cleared either.
  if (bron == &lid) return;
  lid.generatie = bron->generatie;
  lid.volgnummer = bron->volgnummer;
  lid.pad = bron->pad;
  lid.kwartiernummer = bron->kwartiernummer;
  lid.rapportPositie = bron->rapportPositie;
}

// ---- decimal numbers of any length ----

namespace {

std::string Getrimd(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return std::string(t);
}

}  // namespace

// Doubles digit by digit from the right; the carry passed in is added to the result, so 0 gives a
// father's number 2n and 1 a mother's 2n+1. "64" with carry 1: 4 gives 9, 6 gives 12, so 2 with
// carry 1, and the answer is "129". Working on text keeps the number exact at any depth. Only
// digits may remain after trimming.
std::string RapportSetTags::DoubleNumber(std::string_view n, int carry) {
  std::string t = Getrimd(n);
  for (size_t i = t.size(); i-- > 0;) {
    const int v = 2 * (t[i] - '0') + carry;
    t[i] = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  if (carry) t.insert(t.begin(), static_cast<char>('0' + carry));
  return t;
}

// Long division by two from the left: an odd digit hands 5 to the digit after it. "129" becomes 0,
// then 2/2+5 = 6, then 9/2 = 4, so "064", and "64" once the leading zeros are gone. The last
// remainder is dropped, so a father and a mother both lead back to their child's number. "1" and
// an empty text give "0".
std::string RapportSetTags::HalveNumber(std::string_view n) {
  std::string t = Getrimd(n);
  int vorig_oneven = 0;
  for (char& c : t) {
    const int d = c - '0';
    c = static_cast<char>('0' + d / 2 + 5 * vorig_oneven);
    vorig_oneven = d % 2;
  }
  const size_t eerste = t.find_first_not_of('0');
  if (eerste == std::string::npos) return "0";
  return t.substr(eerste);
}

// The longer number is the larger, and only equal lengths compare by their digits: "9" comes
// before "10". This holds only for numbers without leading zeros, which is why HalveNumber strips
// them.
int RapportSetTags::CompareNumbers(std::string_view a, std::string_view b) {
  const std::string x = Getrimd(a);
  const std::string y = Getrimd(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  const int c = x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- splitting a text ----

void RapportSetTags::SplitIntoSet(ESet& set, std::string tekst, int32_t start, int32_t eind,
                                  const std::string& scheiders, bool houden) {
  // eind is the longest piece allowed, counted from the start of what is left of the text. With -1
  // it is the full length, which the scan below never reaches, so only separators cut.
  if (eind == -1) eind = static_cast<int32_t>(tekst.size());
  while (!tekst.empty()) {
    const int32_t lengte = static_cast<int32_t>(tekst.size());
    // The text shrinks with each piece, so start is fitted again every time; a negative start
    // would index before the text.
    start = std::clamp(start, 0, lengte);
    std::string stuk;
    // Without separators start is a fixed piece length: "abcdefg" with 3 gives "abc", "def" and
    // "g". eind plays no part in this case.
    if (scheiders.empty() && start > 0) {
      stuk = tekst.substr(0, static_cast<size_t>(start));
      tekst.erase(0, static_cast<size_t>(start));
    } else {
      int32_t p = 0;  // 1-based position that ends the piece, 0: none
      // Separators before start are passed over, so start is also the shortest run before a cut.
      // With start 0, eind 3 and houden, "abcdefgh" becomes "abc", "def" and "gh".
      for (int32_t i = start; i + 1 < lengte; ++i) {
        if (i + 1 >= eind) {
          p = std::max(eind, 1);
          break;
        }
        if (scheiders.find(tekst[static_cast<size_t>(i)]) != std::string::npos) {
          p = i + 1;
          break;
        }
      }
      if (p > 0) {
        // Every piece takes at least one character, so the split ends.
        stuk = tekst.substr(0, static_cast<size_t>(houden ? p : p - 1));
        tekst.erase(0, static_cast<size_t>(p));
      } else {
        stuk = std::move(tekst);
        tekst.clear();
      }
    }
    // Without houden the character at the cut is dropped, so two separators in a row leave an
    // empty piece, which is not added.
    if (houden || !stuk.empty()) set.Add(HrdEvent{Datum(), std::move(stuk)});
  }
}

// ---- the set tags ----

namespace {

using Tabel = PersoonTags::Tabel;

std::string SetNietGedefinieerd(const std::string& naam) {
  return "Set " + naam + " niet gedefinieerd";
}

// Two independent bits of privacy_mode: 0x02 hides persons flagged as not to be published, 0x10
// hides everyone not known as deceased. Either one is enough to keep a person out.
bool Prive(const Sjab& s, const PERSOON_REC& p) {
  if ((s.privacy_mode & 0x02) && p.persoon.Has(p.persoon.flagsB, persoon_vlag::kBNietPubliceren))
    return true;
  return (s.privacy_mode & 0x10) && !p.persoon.Overleden();
}

}  // namespace

// Gives the named set in the kind asked for. A set of another kind is replaced by a new one when
// it is empty; when it has members the answer is null, the same as for an unknown name, so callers
// give one message for both. A pointer to the set taken before this call must not be used after
// it, since the set may have been replaced.
BSet* RapportSetTags::GetSet(Sjab& s, const std::string& naam, int32_t soort) {
  SetSymbol& tabel = s.SetStaat().sets;
  BSet* set = tabel.Get(naam);
  if (!set || set->GetKind() == soort) return set;
  if (set->Count() != 0) return nullptr;
  // Both facts are read before Delete, because the new set has to keep the duplicate rule and the
  // old one is gone by then.
  const bool dubbel = set->Duplicaten();
  const bool was_rapport = s.SetStaat().heeft_rapport && s.SetStaat().rapport_naam == naam;
  tabel.Delete(naam);
  if (soort == BSet::kTeksten) {
    tabel.AddESet(naam, dubbel);
    // The report set must hold persons, so a set that turns into a text set gives up that role.
    if (was_rapport) s.SetStaat().heeft_rapport = false;
  } else {
    tabel.AddUSet(naam, dubbel);
  }
  set = tabel.Get(naam);
  // A new set does not know the run's abort flag yet; it is linked here just as SetDef does it.
  set->ZetAfbreken(&s.resultaten().afbreken);
  return set;
}

bool RapportSetTags::Filter::Laat(Sjab& s, TagAanroep& a, const PersoonData& p) const {
  switch (tag) {
    case Tag("_FEMA"):
      return p.persoon.sex == 0;
    case Tag("_MALE"):
      return p.persoon.sex == 1;
    case Tag("_SEXUN"):
      return p.persoon.sex == 2;
    // Men always pass; others pass only when they have no relation of their own.
    case Tag("_FAMI"): {
      if (p.persoon.sex == 1) return true;
      LusLeden rel(LusLeden::kUniekeRelatie);
      s.VulRelaties(p, rel, -1);
      return rel.Count() == 0;
    }
    // The template function runs for this person with its output caught in a buffer. Any output
    // other than spaces and tabs means yes; nothing reaches the report.
    case kTagGebruikersFunctie: {
      std::string buf;
      extendedFile uit(&buf);
      s.CallFunction(a.in, uit, functie, &p, a.env);
      return !Getrimd(buf).empty();
    }
    default:
      return true;
  }
}

// Walks the descendants depth first with its own stack, so deep trees cost no call depth. Each
// person gets a path of ordinals: the start is 1, its second child 1.2, that child's first child
// 1.2.1. The tag filters work on children only, so the start person is entered whatever its sex.
// The user function is asked for every person entered, the start included, and a refusal cuts off
// the whole branch.
void RapportSetTags::AddDescendants(Sjab& s, TagAanroep& a, USet& set, PersoonData start,
                                    const Filter& filter) {
  SjabSetStaat& st = s.SetStaat();
  // Every person walked once: a person the privacy rule keeps out of the
  // set would otherwise be walked again at each meeting, and a loop in the
  // links would never end.
  std::unordered_set<uint32_t> gelopen;
  struct Stap {
    PersoonData p{PERSOON_REC{}, nullptr};
    std::vector<PersoonData> kinderen;
    // volgende is the next child to try and ordinaal the number that child will get; they drift
    // apart as soon as a child is skipped without using a number.
    size_t volgende = 0;
    int32_t ordinaal = 1;
    int32_t o = 0;
    int32_t d = 0;
  };
  std::vector<Stap> stapel;
  // Enters a person at depth d: pushes a step, or gives the ordinal that
  // follows it at once.
  const auto betreed = [&](PersoonData p, int32_t d) -> std::optional<int32_t> {
    const LidPad& pad = p.pad;
    // Depth 99 is the floor: persons there are neither added nor walked, which keeps the path
    // index within bounds.
    if (d >= 99) return pad[static_cast<size_t>(std::min(d, 99))];
    const int32_t o = pad[static_cast<size_t>(d)];
    // A refused person gives back its own ordinal, so the next sibling takes that number and no
    // gap shows.
    if (filter.tag == kTagGebruikersFunctie && !filter.Laat(s, a, p)) return o;
    // A person met again is not walked again but does use up an ordinal: the next sibling gets o +
    // 1.
    if (!gelopen.insert(p.persoon.id).second) return o + 1;
    // A person already in the set keeps the numbers it has; its children are walked all the same.
    if (!set.Bevat(p)) {
      p.generatie = d + 1;
      // The sequence number is taken before the privacy test, so a hidden person leaves a gap in
      // its generation and the walk still goes on to the children.
      p.volgnummer = ++st.Teller(d + 1);
      if (!Prive(s, p)) set.Add(p);
    }
    Stap stap{};
    LusLeden leden(LusLeden::kUniek);
    s.VulKinderen(p, nullptr, leden, -1);
    stap.kinderen.reserve(static_cast<size_t>(leden.Count()));
    for (int32_t i = 0; i < leden.Count(); ++i) stap.kinderen.push_back(std::move(leden.Lid(i)));
    // Moved last, after the set and the search for children have used the person.
    stap.p = std::move(p);
    stap.o = o;
    stap.d = d;
    stapel.push_back(std::move(stap));
    return std::nullopt;
  };
  start.pad.fill(0);
  start.pad[0] = 1;
  betreed(std::move(start), 0);
  size_t teller = 0;
  while (!stapel.empty()) {
    // The abort flag is looked at once in 1024 steps. Members added so far stay in the set.
    if ((++teller & 1023) == 0 && s.resultaten().afbreken) return;
    Stap& top = stapel.back();
    if (top.volgende >= top.kinderen.size()) {
      // Read before the pop destroys the step. The parent then continues with the ordinal after
      // this person.
      const int32_t na = top.o + 1;
      stapel.pop_back();
      if (!stapel.empty()) stapel.back().ordinaal = na;
      continue;
    }
    PersoonData kind = std::move(top.kinderen[top.volgende++]);
    const uint8_t sex = kind.persoon.sex;
    // A child left out here uses no ordinal, and its descendants are left out with it, so these
    // filters follow a purely female or male line.
    if ((filter.tag == Tag("_FEMA") && sex != 0) || (filter.tag == Tag("_MALE") && sex != 1))
      continue;
    if (filter.tag == Tag("_FAMI") && sex != 1) {
      LusLeden rel(LusLeden::kUniekeRelatie);
      s.VulRelaties(kind, rel, -1);
      if (rel.Count() > 0) continue;
    }
    // The path is the parent's up to its first 0, with the child's ordinal behind it. A 0 ends a
    // path, so the rest must be zeroed first.
    kind.pad.fill(0);
    const LidPad& van = top.p.pad;
    for (size_t i = 0; i < kind.pad.size() && van[i] != 0; ++i) kind.pad[i] = van[i];
    const int32_t d = top.d;
    if (d + 1 < static_cast<int32_t>(kind.pad.size()))
      kind.pad[static_cast<size_t>(d + 1)] = static_cast<uint16_t>(top.ordinaal);
    const auto r = betreed(std::move(kind), d + 1);
    // top may no longer be valid here, since entering a child can move the stack's memory. A value
    // means that nothing was pushed, so the back is still the parent.
    if (r) stapel.back().ordinaal = *r;
  }
}

// Walks up from the start with number 1, giving a father 2n and a mother 2n+1. Someone reachable
// along several lines ends with the lowest of those numbers. Persons the privacy rule hides are
// not added, but the walk continues through them. Only the first father and the first mother found
// are followed.
void RapportSetTags::AddAncestors(Sjab& s, TagAanroep& a, USet& set, PersoonData start,
                                  const Filter& filter) {
  // The lowest number each person was reached with, members or not: only a
  // lower number can change a result, so a loop in the links ends.
  std::unordered_map<uint32_t, std::string> bereikt;
  struct Werk {
    PersoonData p;
    std::string nummer;
    int32_t diepte;
  };
  std::vector<Werk> stapel;
  stapel.push_back({std::move(start), "1", 1});
  size_t teller = 0;
  while (!stapel.empty()) {
    if ((++teller & 1023) == 0 && s.resultaten().afbreken) return;
    Werk w = std::move(stapel.back());
    stapel.pop_back();
    if (filter.tag == kTagGebruikersFunctie && !filter.Laat(s, a, w.p)) continue;
    const uint32_t id = w.p.persoon.id;
    // Numbers grow with each step up, so coming back to a person through a loop always brings a
    // higher number and stops here. A person reached first as 12 and then as 9 is walked again,
    // and that renumbers the line above as well.
    if (auto it = bereikt.find(id);
        it != bereikt.end() && CompareNumbers(w.nummer, it->second) >= 0)
      continue;
    bereikt[id] = w.nummer;
    PersoonData* lid = set.Zoek(w.p);
    // The person is already a member and is about to get a new number, so the children in the set
    // that refer to this parent have to follow. A child whose own number is half the new one needs
    // no reference, as the parent stands where the numbering expects it; other children store the
    // number. With 12, child 6 is cleared and child 9 gets "12".
    if (lid) {
      LusLeden kinderen(LusLeden::kUniek);
      s.VulKinderen(*lid, nullptr, kinderen, -1);
      const std::string half = HalveNumber(w.nummer);
      for (int32_t i = 0; i < kinderen.Count(); ++i) {
        PersoonData* kind = set.Zoek(kinderen.Lid(i));
        if (!kind) continue;
        std::string& ref =
            lid->persoon.sex == 1 ? kind->kwartiernummerVader : kind->kwartiernummerMoeder;
        // The reference is split into father and mother only, so a parent of unknown sex is not
        // recorded.
        if (lid->persoon.sex != 1 && lid->persoon.sex != 0) continue;
        if (half != kind->kwartiernummer) {
          ref = w.nummer;
        } else {
          ref.clear();
        }
      }
    }
    // Works on the member itself when there is one, so that its new numbers land in the set;
    // otherwise on the walk's own copy, which is added below.
    PersoonData& p = lid ? *lid : w.p;
    p.generatie = w.diepte;
    p.kwartiernummer = w.nummer;
    LusLeden moeders(LusLeden::kUniek);
    LusLeden vaders(LusLeden::kUniek);
    // _FEMA follows mothers only; _MALE and _FAMI follow fathers only.
    if (filter.tag != Tag("_MALE") && filter.tag != Tag("_FAMI")) s.VulMoeders(p, moeders, -1);
    if (filter.tag != Tag("_FEMA")) s.VulVaders(p, vaders, -1);
    // A parent who is already a member gets referred to by the number held now. If the walk later
    // reaches that parent with a lower one, the step above corrects the reference. This has to
    // precede the pushes below, which move the parents out of their lists.
    if (vaders.Count() > 0)
      if (const PersoonData* v = set.Zoek(vaders.Lid(0))) p.kwartiernummerVader = v->kwartiernummer;
    if (moeders.Count() > 0)
      if (const PersoonData* m = set.Zoek(moeders.Lid(0)))
        p.kwartiernummerMoeder = m->kwartiernummer;
    const std::string nummer = p.kwartiernummer;
    if (!lid && !Prive(s, p)) set.Add(p);
    // The father's line first, as a recursion would walk it.
    if (moeders.Count() > 0)
      stapel.push_back({std::move(moeders.Lid(0)), DoubleNumber(nummer, 1), w.diepte + 1});
    if (vaders.Count() > 0)
      stapel.push_back({std::move(vaders.Lid(0)), DoubleNumber(nummer, 0), w.diepte + 1});
  }
}

// Fills a set the caller has just emptied, from a person number or from a tag with an optional
// filter. It ends by choosing the sort key that suits the numbering; sorting itself waits until a
// tag needs the order.
void RapportSetTags::FillPersonSet(Sjab& s, TagAanroep& a, USet& set, int aantal,
                                   const Parm* parms) {
  SjabSetStaat& st = s.SetStaat();
  // The generation counters belong to one fill: without this reset, a second descendant set would
  // continue the sequence numbers of the first.
  std::fill(st.generaties.begin(), st.generaties.end(), 0);
  const PersoonData* huidig = PersoonTags::Data(a);
  Stamboom* boom = PersoonTags::Boom(s);
  int16_t eerste = 0;
  if (aantal == 1 && parms[0].soort != Parm::kTag) {
    int32_t id = 0;
    // An empty message means that the parameter is a number. Such a set holds that one person and
    // keeps its sort key, as the key choice below is skipped.
    if (NumericParameter(s, aantal, parms, id).empty()) {
      if (boom) set.Add(PersoonData(boom->Personen().GetPersoon(static_cast<uint32_t>(id)), boom));
      return;
    }
  } else if (aantal >= 1 && parms[0].soort == Parm::kTag) {
    eerste = parms[0].tag;
    Filter filter;
    if (aantal >= 2 && parms[1].soort == Parm::kTag) {
      switch (parms[1].tag) {
        case Tag("_FEMA"):
        case Tag("_MALE"):
        case Tag("_FAMI"):
        case Tag("_SEXUN"):
          filter.tag = parms[1].tag;
          break;
        case kTagGebruikersFunctie:
          filter.tag = kTagGebruikersFunctie;
          filter.functie = parms[1].getal;
          break;
        default:
          break;
      }
    }
    const auto toegestaan = [&](const PersoonData& p) {
      return !Prive(s, p) && filter.Laat(s, a, p);
    };
    switch (eerste) {
      case Tag("_PERS"):
        if (huidig) set.Add(*huidig);
        break;
      case Tag("_DESC"):
        if (huidig) AddDescendants(s, a, set, *huidig, filter);
        break;
      case Tag("_ASCE"):
        if (huidig) AddAncestors(s, a, set, *huidig, filter);
        break;
      case Tag("_FAMITREE"):
        if (huidig) {
          AddDescendants(s, a, set, *huidig, filter);
          // The start person is taken out between the two walks, so that the ancestor walk adds it
          // afresh as number 1, without the path and sequence number of the descendant walk.
          set.Remove(*huidig);
          AddAncestors(s, a, set, *huidig, filter);
        }
        break;
      case Tag("_FAMIFILE"): {
        if (!boom) break;
        const Personen& personen = boom->Personen();
        // Room for everyone is reserved at once, since the whole file may pass the filter.
        set.Reserveer(personen.Zichtbaar().size());
        size_t teller = 0;
        for (const PERSOON* q : personen.Zichtbaar()) {
          if ((++teller & 1023) == 0 && s.resultaten().afbreken) break;
          if (!q) continue;
          PersoonData p(personen.GetPersoon(q->id), boom);
          // Id 0 means that no record was found for this entry.
          if (p.persoon.id == 0) continue;
          if (toegestaan(p)) set.Add(std::move(p));
        }
        break;
      }
      default:
        break;
    }
  }
  // Ancestors always sort by generation; the other forms follow the user's preference, and without
  // one the key stays as it was.
  if (eerste == Tag("_ASCE") || Configuratie.Voorkeur.PerGeneratie()) {
    set.SetKey(Tag("_DESCGENE"));
  } else if (Configuratie.Voorkeur.PerTak()) {
    set.SetKey(Tag("_DESCBRAN"));
  }
}

namespace {

// The element of an element form: a dated text, a text or the current
// person, with the set of that kind. False: no set (message given) or no
// element.
struct Element {
  bool tekst = false;
  HrdEvent event;
  BSet* set = nullptr;
  // The number of parameters the form takes, the set name included; _SETORDE removes that many.
  int gebruikt = 1;
};

// Reads one of three forms: name, text and date tag; name and text; or the name alone, which means
// the current person. The set is fetched in the matching kind, so the first text added to an empty
// person set turns it into a text set.
bool LeesElement(Sjab& s, TagAanroep& a, Element& e) {
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) return false;
  const std::string& naam = a.parms[0].tekst;
  if (a.aantal >= 3 && a.parms[1].soort == Parm::kTekst && a.parms[2].soort == Parm::kTag) {
    e.tekst = true;
    e.event.tekst = a.parms[1].tekst;
    // The date tag runs with a value and an empty parameter list of its own, so it can neither
    // overwrite the caller's answer nor consume its parameters.
    SjabWaarde w;
    bool escape = true;
    int geen = 0;
    Parm leeg[kMaxParms];
    TagAanroep sub{a.in, a.uit, w, a.parms[2].tag, a.persoon, a.env, geen, leeg, escape};
    s.ExecuteTag(sub);
    // Kind 1 is a date; when the tag gives anything else the event keeps its default date.
    if (w.soort == 1) e.event.datum = w.datum;
    e.gebruikt = 3;
  } else if (a.aantal >= 2 && a.parms[1].soort == Parm::kTekst) {
    e.tekst = true;
    e.event.tekst = a.parms[1].tekst;
    e.gebruikt = 2;
  }
  e.set = RapportSetTags::GetSet(s, naam, e.tekst ? BSet::kTeksten : BSet::kPersonen);
  if (!e.set) {
    s.Error(SetNietGedefinieerd(naam), 2, a.in);
    return false;
  }
  return e.tekst || PersoonTags::Data(a) != nullptr;
}

}  // namespace

int RapportSetTags::Elementtag(Sjab& s, TagAanroep& a) {
  Element e;
  const bool ok = LeesElement(s, a, e);
  int32_t orde = 0;
  if (ok) {
    // One body serves both kinds of set, as they share these method names; the caller below picks
    // the types.
    const auto doe = [&](auto& set, const auto& el) {
      switch (a.tag) {
        case Tag("_SETADD"):
          set.Add(el);
          break;
        case Tag("_SETSUB"):
          set.Remove(el);
          break;
        case Tag("_SETTRUNPREV"):
          // Cutting before or after an element means something only in sorted order, so both cuts
          // sort first.
          set.Sort();
          set.TruncatePrev(el);
          break;
        case Tag("_SETTRUNNEXT"):
          set.Sort();
          set.TruncateNext(el);
          break;
        case Tag("_SETORDE"):
          orde = set.OrderOf(el);
          break;
        default:
          break;
      }
    };
    if (e.tekst) {
      doe(*static_cast<ESet*>(e.set), e.event);
    } else {
      doe(*static_cast<USet*>(e.set), *PersoonTags::Data(a));
    }
  }
  // Only _SETORDE gives a value; the others end with -1. It also removes its own parameters, so
  // that those behind them are left for whatever comes next. Without an element the order is 0.
  if (a.tag != Tag("_SETORDE")) return -1;
  if (e.set || ok)
    for (int i = 0; i < e.gebruikt; ++i) Sjab::SchuifParameters(a.aantal, a.parms);
  a.waarde.soort = 0;
  a.waarde.getal = orde;
  return 0;
}

// A new set starts as a person set, because its kind is not known yet; GetSet changes it at the
// first text. The only extra parameter accepted is _SETDUPL, which allows duplicates.
int RapportSetTags::SetDef(Sjab& s, TagAanroep& a) {
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) return -1;
  bool dubbel = false;
  if (a.aantal >= 2) {
    if (a.parms[1].soort != Parm::kTag || a.parms[1].tag != Tag("_SETDUPL")) {
      s.Error("Foutieve parameter bij _SETDEF", 2, a.in);
      return -1;
    }
    dubbel = true;
  }
  if (s.SetStaat().sets.AddUSet(a.parms[0].tekst, dubbel))
    s.SetStaat().sets.Get(a.parms[0].tekst)->ZetAfbreken(&s.resultaten().afbreken);
  return -1;
}

int RapportSetTags::SetNaamtag(Sjab& s, TagAanroep& a) {
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) return -1;
  const std::string naam = a.parms[0].tekst;
  SjabSetStaat& st = s.SetStaat();
  BSet* set = st.sets.Get(naam);
  if (!set) {
    s.Error(SetNietGedefinieerd(naam), 2, a.in);
    // _SETAMOU has to give a value even for an unknown set: after the message it answers 0.
    if (a.tag != Tag("_SETAMOU")) return -1;
  }
  switch (a.tag) {
    case Tag("_SETDEL"):
      // The role is given up along with the set; otherwise a later set of the same name would
      // silently become the report set.
      if (st.heeft_rapport && st.rapport_naam == naam) st.heeft_rapport = false;
      st.sets.Delete(naam);
      return -1;
    case Tag("_SETCLR"):
      set->Clear();
      return -1;
    default:
      Sjab::SchuifParameters(a.aantal, a.parms);
      a.waarde.soort = 0;
      a.waarde.getal = set ? static_cast<int32_t>(set->Count()) : 0;
      return 0;
  }
}

// Only stores keys and directions; the order is made when a tag calls Sort. Bit k of the
// directions stands for key k, and a number applies to the key named last before it. _SURN, 1,
// _BIRTDATE, 0 gives bits 1: surname descending, birth date ascending.
int RapportSetTags::SetSort(Sjab& s, TagAanroep& a) {
  if (a.aantal < 2 || a.parms[0].soort != Parm::kTekst || a.parms[1].soort != Parm::kTag) return -1;
  BSet* set = s.SetStaat().sets.Get(a.parms[0].tekst);
  if (!set) {
    s.Error(SetNietGedefinieerd(a.parms[0].tekst), 2, a.in);
    return -1;
  }
  // _SETREVSORT starts with all three keys descending, and a 0 after a key turns that one back.
  int16_t bits = a.tag == Tag("_SETREVSORT") ? 7 : 0;
  int16_t keys[3] = {a.parms[1].tag, 0, 0};
  int k = 0;
  for (int i = 2; i < a.aantal; ++i) {
    if (a.parms[i].soort == Parm::kGetal) {
      const int16_t bit = static_cast<int16_t>(1 << k);
      bits = a.parms[i].getal != 0 ? static_cast<int16_t>(bits | bit)
                                   : static_cast<int16_t>(bits & ~bit);
    } else if (a.parms[i].soort == Parm::kTag && k < 2) {
      keys[++k] = a.parms[i].tag;
    }
  }
  set->SetKey(keys[0]);
  set->SetKey2(keys[1]);
  set->SetKey3(keys[2]);
  set->SetDescending(bits);
  return -1;
}

// Runs the loop body in check mode, to bring the input past it when there is nothing to loop over.
// Each early exit of SetBegi needs this, or the body would be taken as ordinary template text.
void RapportSetTags::SlaBlokOver(Sjab& s, TagAanroep& a) {
  environment controle;
  controle.mode = kModusControle;
  s.ExecuteBlock(a.in, a.uit, nullptr, controle, false);
  a.in.SkipBlankLine();
}

int RapportSetTags::SetBegi(Sjab& s, TagAanroep& a) {
  // _PERSBEGI is the same loop over one fixed set name; parameters it was given are replaced.
  if (a.tag == Tag("_PERSBEGI")) {
    a.aantal = 1;
    a.parms[0] = Parm();
    a.parms[0].soort = Parm::kTekst;
    a.parms[0].tekst = "Helmrod";
  }
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) {
    SlaBlokOver(s, a);
    return -1;
  }
  const std::string naam = a.parms[0].tekst;
  SjabSetStaat& st = s.SetStaat();
  BSet* set = st.sets.Get(naam);
  if (!set) {
    s.Error(SetNietGedefinieerd(naam), 2, a.in);
    SlaBlokOver(s, a);
    return -1;
  }
  Sjab::SchuifParameters(a.aantal, a.parms);
  const bool alle = a.aantal < 1 || Sjab::LusIndex(a.aantal, a.parms, 1) == 0;
  if (set->GetKind() == BSet::kPersonen) {
    auto& personen = *static_cast<USet*>(set);
    // The report set gets its positions written into the members before the snapshot is taken, so
    // that the loop and CopyNumbering both see them.
    if (st.RapportSet() == &personen) {
      personen.Sort();
      for (int32_t i = 0; i < static_cast<int32_t>(personen.Count()); ++i)
        personen.Get(i)->rapportPositie = i + 1;
    }
    personen.Sort();
    // The loop sees the set as it is now, whatever its body does to it.
    const USet::Momentopname beeld = personen.Beeld();
    LusLeden leden(LusLeden::kDubbel);
    leden.LeesUit([&beeld](int32_t i) -> const PersoonData& { return beeld.Lid(i); },
                  beeld.Count());
    const int32_t index = alle ? 0 : Sjab::LusIndex(a.aantal, a.parms, leden.Count());
    PersoonData* huidig = PersoonTags::Data(a);
    if (huidig) return s.DoorloopPersonen(a.in, a.uit, a.env, leden, *huidig, true, false, index);
    // The loop wants a current person by reference, so an empty one stands in when there is none.
    PersoonData niemand(PERSOON_REC{}, PersoonTags::Boom(s));
    return s.DoorloopPersonen(a.in, a.uit, a.env, leden, niemand, true, false, index);
  }
  if (set->GetKind() != BSet::kTeksten || set->Count() == 0) {
    SlaBlokOver(s, a);
    return -1;
  }
  // A copy, so that the body may add to, clear or delete the set while the loop runs.
  ESet kopie(false);
  kopie.Assign(*set);
  kopie.Sort();
  const int32_t n = static_cast<int32_t>(kopie.Count());
  const int32_t keuze = alle ? 0 : Sjab::LusIndex(a.aantal, a.parms, n);
  // A chosen index 3 gives van 2 and tot 3, one round; counter and total still describe the whole
  // set.
  const int32_t van = keuze > 0 ? keuze - 1 : 0;
  const int32_t tot = keuze > 0 ? keuze : n;
  // The body is read from the template again for each member, so the input returns to this mark
  // every round.
  const HrdMark mark = a.in.Mark();
  for (int32_t i = van; i < tot; ++i) {
    a.in.Restore(mark);
    const HrdEvent& lid = *kopie.Get(i);
    environment e;
    e.itemText = lid.tekst;
    e.itemDate = lid.datum;
    e.itemField = kopie.OrderAt(i);
    e.counter = i + 1;
    e.total = n;
    // 2 marks the first round and 1 the last; a single round gets 3.
    e.firstLast = (i == van ? 2 : 0) | (i == tot - 1 ? 1 : 0);
    e.item = a.env.item;
    e.mode = kModusUitvoeren;
    s.ExecuteBlock(a.in, a.uit, a.persoon, e, false);
    bool& stop = PersoonTags::Stop(s);
    if (stop) {
      // The stop request is used up here, so that it ends this loop and not the one around it.
      stop = false;
      break;
    }
  }
  return -1;
}

// Runs a tag on one member, chosen by position in sorted order. The name, index and tag are
// shifted off one by one, so the tag finds only its own parameters. An empty set or an index out
// of range gives nothing, without a message.
int RapportSetTags::SetExp(Sjab& s, TagAanroep& a) {
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) {
    s.Error("Dialoog/setaanroep met onjuiste of geen parameters", 2, a.in);
    return -1;
  }
  const std::string naam = a.parms[0].tekst;
  BSet* set = s.SetStaat().sets.Get(naam);
  if (!set) {
    s.Error("Dialoog/set " + naam + " niet gedefinieerd", 2, a.in);
    return -1;
  }
  const int32_t n = static_cast<int32_t>(set->Count());
  if (n == 0 || set->GetKind() == BSet::kDialoog) return -1;
  Sjab::SchuifParameters(a.aantal, a.parms);
  int32_t index = 0;
  const std::string fout = NumericParameter(s, a.aantal, a.parms, index);
  if (!fout.empty()) {
    s.Error(fout, 2, a.in);
    return -1;
  }
  // Zero and below count back from the end: with 5 members 0 is the fifth, -1 the fourth and -4
  // the first, while -5 is refused.
  if (index < 1 && index > -n) {
    index = n + index;
  } else if (index < 1 || index > n) {
    return -1;
  }
  Sjab::SchuifParameters(a.aantal, a.parms);
  if (a.aantal < 1 || a.parms[0].soort != Parm::kTag) return -1;
  const int16_t tag = a.parms[0].tag;
  Sjab::SchuifParameters(a.aantal, a.parms);
  set->Sort();
  TagAanroep sub{a.in, a.uit, a.waarde, tag, a.persoon, a.env, a.aantal, a.parms, a.escape};
  if (set->GetKind() == BSet::kPersonen) {
    // A copy, because the numbering is written into it and the tag may change the set while it
    // runs.
    PersoonData lid = *static_cast<USet*>(set)->Get(index - 1);
    s.CopyNumbering(lid);
    sub.persoon = &lid;
    return s.ExecuteTag(sub);
  }
  const HrdEvent& lid = *static_cast<ESet*>(set)->Get(index - 1);
  environment kopie = a.env;
  kopie.itemText = lid.tekst;
  kopie.itemDate = lid.datum;
  TagAanroep ev{a.in, a.uit, a.waarde, tag, a.persoon, kopie, a.aantal, a.parms, a.escape};
  return s.ExecuteTag(ev);
}

int RapportSetTags::SetStri(Sjab&, TagAanroep& a) {
  a.waarde.tekst = a.env.itemText;
  a.escape = false;
  return 0;
}

// Value kind 1, the kind LeesElement accepts, so inside a set loop this tag can supply the date of
// a new element.
int RapportSetTags::SetDate(Sjab&, TagAanroep& a) {
  a.waarde.soort = 1;
  a.waarde.datum = a.env.itemDate;
  return 0;
}

// Three forms, told apart by what follows the target name: a text with more behind it is split, a
// tag or a number fills a person set, and a lone name copies another set. _SETFILL keeps the
// separators in the pieces and _SETSPLICE drops them.
int RapportSetTags::SetFill(Sjab& s, TagAanroep& a) {
  if (a.aantal < 2 || a.parms[0].soort != Parm::kTekst) return -1;
  const std::string doel = a.parms[0].tekst;
  Sjab::SchuifParameters(a.aantal, a.parms);
  const bool fill = a.tag == Tag("_SETFILL");
  SjabSetStaat& st = s.SetStaat();
  const auto isGetal = [&](const Parm& p) {
    int32_t v = 0;
    return NumericParameter(s, 1, &p, v).empty();
  };
  if (a.parms[0].soort == Parm::kTekst && a.aantal >= 2) {
    auto* set = static_cast<ESet*>(GetSet(s, doel, BSet::kTeksten));
    if (!set) {
      s.Error(SetNietGedefinieerd(doel), 2, a.in);
      return -1;
    }
    set->Clear();
    const std::string tekst = a.parms[0].tekst;
    const Parm& p1 = a.parms[1];
    const auto getal = [&](const Parm& p) {
      int32_t v = 0;
      NumericParameter(s, 1, &p, v);
      return v;
    };
    // A second parameter that reads as a number is a piece length; any other text is a list of
    // separator characters.
    if (a.aantal == 2 && p1.soort == Parm::kTekst && !isGetal(p1)) {
      SplitIntoSet(*set, tekst, 0, -1, p1.tekst, fill);
    } else if (a.aantal == 2) {
      SplitIntoSet(*set, tekst, getal(p1), -1, "", fill);
    } else if (a.aantal == 3 && a.parms[2].soort == Parm::kTekst) {
      SplitIntoSet(*set, tekst, getal(p1), -1, a.parms[2].tekst, fill);
    } else if (a.aantal >= 4 && a.parms[3].soort == Parm::kTekst) {
      SplitIntoSet(*set, tekst, getal(p1), getal(a.parms[2]), a.parms[3].tekst, fill);
    }
    return -1;
  }
  if (a.parms[0].soort != Parm::kTekst || !fill || isGetal(a.parms[0])) {
    auto* set = static_cast<USet*>(GetSet(s, doel, BSet::kPersonen));
    if (!set) {
      s.Error(SetNietGedefinieerd(doel), 2, a.in);
      return -1;
    }
    // The person set filled last becomes the report set, from which the person loops take their
    // numbering.
    st.rapport_naam = doel;
    st.heeft_rapport = true;
    set->Clear();
    FillPersonSet(s, a, *set, a.aantal, a.parms);
    return -1;
  }
  // The copy form.
  const std::string bron_naam = a.parms[0].tekst;
  // Emptied first, because GetSet can change the kind of an empty set only, and the target must
  // take the kind of the source.
  if (BSet* d = st.sets.Get(doel)) d->Clear();
  // Text is tried first: a person set with members gives null here and is found by the second
  // call, while an empty source becomes a text set.
  BSet* bron = GetSet(s, bron_naam, BSet::kTeksten);
  if (!bron) bron = GetSet(s, bron_naam, BSet::kPersonen);
  if (!bron) {
    s.Error(SetNietGedefinieerd(bron_naam), 2, a.in);
    return -1;
  }
  BSet* doelset = GetSet(s, doel, bron->GetKind());
  if (!doelset) {
    s.Error(SetNietGedefinieerd(doel), 2, a.in);
    return -1;
  }
  if (bron->GetKind() == BSet::kTeksten) {
    static_cast<ESet*>(doelset)->Assign(*bron);
  } else {
    static_cast<USet*>(doelset)->Assign(*bron);
  }
  return -1;
}

// Puts the handlers in the table at their tag numbers. Tags that share a handler are told apart
// inside it by a.tag.
void RapportSetTags::RegistreerSets(Tabel& t) {
  for (const char* naam : {"_SETADD", "_SETSUB", "_SETTRUNPREV", "_SETTRUNNEXT", "_SETORDE"})
    t[static_cast<size_t>(TagNummer(naam))] = &Elementtag;
  t[Tag("_SETDEF")] = &SetDef;
  for (const char* naam : {"_SETDEL", "_SETCLR", "_SETAMOU"})
    t[static_cast<size_t>(TagNummer(naam))] = &SetNaamtag;
  t[Tag("_SETSORT")] = &SetSort;
  t[Tag("_SETREVSORT")] = &SetSort;
  t[Tag("_SETBEGI")] = &SetBegi;
  t[Tag("_PERSBEGI")] = &SetBegi;
  t[Tag("_SETEXP")] = &SetExp;
  t[Tag("_SETSTRI")] = &SetStri;
  t[Tag("_SETDATE")] = &SetDate;
  t[Tag("_SETFILL")] = &SetFill;
  t[Tag("_SETSPLICE")] = &SetFill;
}
