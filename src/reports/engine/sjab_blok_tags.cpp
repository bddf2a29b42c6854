// The comparison bracket, the swap block, the numbering tags and the run
// counters.
#include <charconv>
#include <cstdio>

#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/sjab_set_staat.h"
#include "reports/engine/sjabloon_gebruiker.h"
#include "settings/configuratie.h"

namespace {

using Tabel = PersoonTags::Tabel;

}  // namespace

// Takes a whole non-negative number with an optional plus: "+7" gives 7, "12a" fails. A "-5" lands
// in waarde but returns false, so Vergelijk compares negatives as text. Empty text or a leading
// letter returns before waarde is written, so look at the result first.
bool RapportSetTags::IsGetal(std::string_view tekst, int32_t& waarde) {
  if (tekst.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(tekst[0]);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
  const char* b = tekst.data();
  const char* e = b + tekst.size();
  if (*b == '+') ++b;
  int32_t v = -1;
  const auto [p, fout] = std::from_chars(b, e, v);
  if (fout != std::errc() || p != e || b == e) v = -1;
  waarde = v;
  return v >= 0;
}

// Judges the text a "[?" block produced. Blank is false, and other text without a complete
// comparison marker is true. With one, "12[&>=&]5" splits into 12 and 5, which compare as numbers.
bool RapportSetTags::Vergelijk(std::string_view invoer) {
  const std::string tekst = Trim(invoer);
  if (tekst.empty()) return false;
  const size_t i = tekst.find("[&");
  if (i == std::string::npos || i + 2 >= tekst.size() || tekst.size() - i < 3 + 2) return true;
  const char c = tekst[i + 2];
  const bool is = i + 3 < tekst.size() && tekst[i + 3] == '=';
  // A marker the reader did not write (a template that spells it out)
  // counts as "=".
  int code = 0;
  if (c == '!') {
    code = 1;
  } else if (c == '>') {
    code = is ? 4 : 2;
  } else if (c == '<') {
    code = is ? 5 : 3;
  }
  const std::string links = Trim(std::string_view(tekst).substr(0, i));
  // The marker takes five characters, or six with a second "=" sign. The clamp keeps substr from
  // throwing on a cut-off "[&>=&", which passes the length test above.
  std::string rechts =
      Trim(std::string_view(tekst).substr(std::min(tekst.size(), i + 5 + (is ? 1 : 0))));
  // The first marker decides the operator. From later ones just the brackets go: "3[&=&]5" becomes
  // "3=5", which then compares as text.
  for (const char* weg : {"[&", "&]"}) {
    for (size_t p = rechts.find(weg); p != std::string::npos; p = rechts.find(weg))
      rechts.erase(p, 2);
  }
  rechts = Trim(rechts);
  int32_t x = 0;
  int32_t y = 0;
  // An empty side has no number: the comparison is then one of texts.
  const bool numeriek = IsGetal(links, x) && IsGetal(rechts, y);
  int v = 0;
  if (numeriek) {
    v = x < y ? -1 : (x > y ? 1 : 0);
  } else {
    // Byte order applies here: "10" comes before "9a", although 10 is above 9 as a number.
    const int c2 = links.compare(rechts);
    v = c2 < 0 ? -1 : (c2 > 0 ? 1 : 0);
  }
  switch (code) {
    case 0:
      return v == 0;
    case 1:
      return v != 0;
    case 2:
      return v > 0;
    case 3:
      return v < 0;
    case 4:
      return v >= 0;
    default:
      return v <= 0;
  }
}

// Builds a number such as "III-ab" from g = 3, volg = 28 and separator "-". Separator and letters
// are left out when alleenRomeins is set or the run's counter for generation g is exactly 1. A g
// outside the counters keeps them.
std::string RapportSetTags::RomeinsNummer(Sjab& s, int32_t g, int32_t volg,
                                          const std::string& scheider, bool alleenRomeins) {
  if (g == 0 && volg == 0) return {};
  std::string r;
  int64_t n = g < 0 ? 0 : g;
  static constexpr struct {
    int waarde;
    const char* teken;
  } kStappen[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                  {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                  {5, "V"},    {4, "IV"},   {1, "I"}};
  for (const auto& st : kStappen) {
    const bool herhaal = st.waarde == 1000 || st.waarde == 100 || st.waarde == 10 || st.waarde == 1;
    while (n >= st.waarde) {
      r += st.teken;
      n -= st.waarde;
      if (!herhaal) break;
    }
  }
  const std::vector<int32_t>& tellers = s.SetStaat().generaties;
  const bool enkel =
      g >= 0 && static_cast<size_t>(g) < tellers.size() && tellers[static_cast<size_t>(g)] == 1;
  if (alleenRomeins || enkel) return r;
  r += scheider;
  std::string letters;
  // The letters have no zero, hence v - 1: 1 is a, 26 is z, 27 is aa. The last letter comes out
  // first, so each goes in front.
  for (int64_t v = volg; v > 0; v = (v - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('a' + (v - 1) % 26));
  return r + letters;
}

struct RapportBlokTags {
  // Runs the condition block into a string instead of the report and lets Vergelijk judge it.
  // Mode, parameter context and compare depth change in a copy, so a.env stays as it was.
  static int Vraag(Sjab& s, TagAanroep& a) {
    environment kopie = a.env;
    kopie.mode = kModusVergelijk;
    kopie.paramContext = 3;
    kopie.compareDepth = s.blok_diepte_ + 1;
    std::string buffer;
    extendedFile uit(&buffer);
    s.Trace("TEST begi", a.in);
    s.ExecuteBlock(a.in, uit, a.persoon, kopie, false);
    s.MeldSchrijfFout(uit, a.in);
    s.Trace("Test string:>>" + buffer + " <<", a.in);
    const bool ja = RapportSetTags::Vergelijk(buffer);
    s.Trace(ja ? "TEST end, true" : "TEST end, false", a.in);
    a.escape = false;
    return ja ? 1 : 0;
  }

  // Runs the block with the roles exchanged: the owner becomes the person and the current person
  // the owner. The exchange is made in a copy, so a.env keeps its owner.
  static int Swap(Sjab& s, TagAanroep& a) {
    environment kopie = a.env;
    kopie.ownerPerson = a.persoon;
    s.ExecuteBlock(a.in, a.uit, a.env.ownerPerson, kopie, false);
    return -1;
  }

  static int Teller(Sjab& s, TagAanroep& a) {
    switch (a.tag) {
      case Tag("_AMOU"):
        Getal(a, a.env.total);
        break;
      case Tag("_CALLTYPE"):
        Getal(a, a.env.paramContext);
        break;
      case Tag("_INRELA"):
        Getal(a, s.relation_depth);
        break;
      default: {
        const PersoonData* p = PersoonTags::Data(a);
        Getal(a, p ? p->generatie : 0);
        break;
      }
    }
    return 0;
  }

  // A message box through the report thread; the run waits for it.
  static int Melding(Sjab& s, TagAanroep& a) {
    if (a.aantal < 1 || a.parms[0].soort != Parm::kTekst) {
      s.gebruiker().ShowFout("Foutieve invoer");
    } else if (a.tag == Tag("_DIALERR")) {
      s.gebruiker().ShowFout(a.parms[0].tekst);
    } else {
      s.gebruiker().ShowInformatie(a.parms[0].tekst);
    }
    return -1;
  }

  // Without parameters this gives the person's own number. A first tag can pick the mother's or
  // father's, and other tags give the person's own. A first parameter that is no tag leaves
  // a.waarde unfilled.
  static int Ascenum(Sjab&, TagAanroep& a) {
    const PersoonData* p = PersoonTags::Data(a);
    if (a.aantal > 0 && a.parms[0].soort != Parm::kTag) return 0;
    if (!p) return 0;
    if (a.aantal == 0) {
      a.waarde.tekst = p->kwartiernummer;
      return 0;
    }
    const int16_t t = a.parms[0].tag;
    a.waarde.tekst = t == Tag("_FEMA")   ? p->kwartiernummerMoeder
                     : t == Tag("_MALE") ? p->kwartiernummerVader
                                         : p->kwartiernummer;
    Sjab::SchuifParameters(a.aantal, a.parms);
    return 0;
  }

  static int Descnum(Sjab& s, TagAanroep& a) {
    if (a.aantal == 0 || a.parms[0].soort != Parm::kTag) {
      // The cap leaves room for the inserted style, so a full list loses its last parameter.
      // Copying runs from high to low so that no entry is overwritten before it has moved.
      const int n = std::min(a.aantal, kMaxParms - 1);
      for (int i = n; i > 0; --i) a.parms[i] = a.parms[i - 1];
      Parm stijl;
      stijl.soort = Parm::kTag;
      stijl.tag = Configuratie.Voorkeur.GNumSub()  ? Tag("_DESCSUBN")
                  : Configuratie.Voorkeur.GNumOp() ? Tag("_DESCORDE")
                                                   : Tag("_DESCROMA");
      a.parms[0] = stijl;
      a.aantal = n + 1;
    }
    const PersoonData* p = PersoonTags::Data(a);
    if (!p) return 0;
    switch (a.parms[0].tag) {
      case Tag("_DESCSUBN"): {
        std::string t;
        // A zero ends the path: 1, 3, 2, 0 gives "1.3.2".
        for (uint16_t b : p->pad) {
          if (b == 0) break;
          if (!t.empty()) t += '.';
          t += std::to_string(b);
        }
        a.waarde.tekst = t;
        break;
      }
      case Tag("_DESCORDE"):
        if (p->rapportPositie != 0)
          a.waarde.tekst = std::to_string(static_cast<uint32_t>(p->rapportPositie));
        break;
      default: {
        std::string scheider = "-";
        // A text separator may have more parameters behind it; a number counts as separator only
        // when it is the last one.
        if (a.aantal >= 2 && a.parms[1].soort == Parm::kTekst) {
          scheider = a.parms[1].tekst;
        } else if (a.aantal == 2 && a.parms[1].soort == Parm::kGetal) {
          scheider = std::to_string(a.parms[1].getal);
        }
        a.waarde.tekst =
            RapportSetTags::RomeinsNummer(s, p->generatie, p->volgnummer, scheider, false);
        break;
      }
    }
    return 0;
  }
};

// Handlers that serve several tags tell them apart by a.tag. A counter added here without its own
// case in Teller would print the generation.
void RapportSetTags::RegistreerBlokken(Tabel& t) {
  t[Tag("[?")] = &RapportBlokTags::Vraag;
  t[Tag("_SWAPBEGI")] = &RapportBlokTags::Swap;
  for (const char* naam : {"_AMOU", "_CALLTYPE", "_INRELA", "_GENENUM"})
    t[static_cast<size_t>(TagNummer(naam))] = &RapportBlokTags::Teller;
  t[Tag("_ASCENUM")] = &RapportBlokTags::Ascenum;
  t[Tag("_DIALERR")] = &RapportBlokTags::Melding;
  t[Tag("_DIALINFO")] = &RapportBlokTags::Melding;
  t[Tag("_DESCNUM")] = &RapportBlokTags::Descnum;
}
