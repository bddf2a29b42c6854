// The tag interpreter as one table of handlers by tag number. The tags of
// the run frame live here; the families of person, relation, set, variable,
// dialog and file tags fill their rows as they come, and until then answer
// with the placeholder of accepted but unimplemented tags.
#include <array>

#include "reports/engine/bestand_tags.h"
#include "reports/engine/persoon_tags.h"
#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/sjab.h"
#include "reports/engine/sjab_dialoog.h"
#include "reports/engine/waarde_tags.h"

struct SjabTags {
  using Handler = int (*)(Sjab&, TagAanroep&);

  // Writes the placeholder; a block it would begin is skipped whole, so
  // that its end tag does not end the block around it.
  static int NogNietKlaar(Sjab& s, TagAanroep& a) {
    a.uit.Write("NogNietKlaar");
    const int32_t index = s.tags_.LastIndex();
    const Symbol::Item item = s.tags_.GetItem(index);
    if (item.nummer == a.tag && (item.soort == kTagBlok || item.soort == kTagLusBlok ||
                                 item.soort == kTagLijst || item.soort == kTagSjabloonLus)) {
      std::string weg_tekst;
      extendedFile weg(&weg_tekst);
      s.CheckSyntax(a.in, weg);
    }
    return 0;
  }

  static int Niets(Sjab&, TagAanroep&) { return 0; }
  static int GeenWaarde(Sjab&, TagAanroep&) { return -1; }

  static int TraceAan(Sjab&, TagAanroep&) {
    Sjab::trace_aan = true;
    return -1;
  }
  static int TraceUit(Sjab&, TagAanroep&) {
    Sjab::trace_aan = false;
    return -1;
  }

  // "[&" and "[:": the block's written text is the value when it succeeds.
  static int Haakjes(Sjab& s, TagAanroep& a) {
    const bool alles = a.tag == Tag("[&");
    environment kopie = a.env;
    if (!alles) kopie.mode = kModusEen;
    std::string buffer;
    extendedFile uit(&buffer);
    s.Trace(alles ? "AND begi" : "OR begi", a.in);
    const int r = s.ExecuteBlock(a.in, uit, a.persoon, kopie, alles);
    s.MeldSchrijfFout(uit, a.in);
    if (r) {
      s.Trace(alles ? "AND end, true" : "OR end, true", a.in);
      a.waarde.tekst = std::move(buffer);
    } else {
      s.Trace(alles ? "AND end, false" : "OR end, false", a.in);
    }
    a.escape = false;
    return r ? 1 : 0;
  }

  static int FuncBegi(Sjab& s, TagAanroep& a) {
    if (a.aantal > 0 && a.parms[0].soort == Parm::kTekst)
      s.tags_.DefineFunction(a.in, a.parms[0].tekst);
    environment controle = a.env;
    controle.mode = kModusControle;
    s.ExecuteBlock(a.in, a.uit, nullptr, controle, false);
    a.in.SkipBlankLine();
    return 0;
  }

  // At run time each _USES takes the oldest digit of the check's results.
  static int Uses(Sjab& s, TagAanroep& a) {
    // The library name is no option of the value; what follows it is.
    Sjab::SchuifParameters(a.aantal, a.parms);
    a.waarde.soort = 0;
    if (!s.bibliotheken_.empty()) {
      a.waarde.getal = s.bibliotheken_.back() - '0';
      s.bibliotheken_.pop_back();
    }
    return 0;
  }

  static int Levl(Sjab& s, TagAanroep& a) {
    a.waarde.soort = 0;
    a.waarde.getal = s.call_depth_;
    return 0;
  }

  static std::array<Handler, 528> Maak() {
    std::array<Handler, 528> t;
    t.fill(&NogNietKlaar);
    PersoonTags::Registreer(t);
    for (const char* naam :
         {"_WITNEND",  "_DESC",     "_RECOEND",    "_CHILEND",    "_ASCE",     "_LISTEND",
          "_MOTHEND",  "_FAMI",     "_PERS",       "_PERSEND",    "_RELAEND",  "_FAMIFILE",
          "_FAMITREE", "_FATHEND",  "_BIRWEND",    "_BAPWEND",    "_DERWEND",  "_BURWEND",
          "_RERWEND",  "_MARWEND",  "_FACTEND",    "_PHOTEND",    "_FUNCEND",  "_LOOPEND",
          "_QUOT",     "_UPPE",     "_ABBR",       "_SUBS",       "_ROMA",     "_LOWE",
          "_SPAC",     "_FILL",     "_PATH",       "_SETEND",     "_SWAPEND",  "&]",
          ":]",        "?]",        "_ASCECHIL",   "_ASCEFATH",   "_ASCEMOTH", "_METAINFO",
          "_METAEND",  "_METAHOST", "_METAHOSTID", "_METAHOSTPW", "_SJABBEGI", "_SJABEND",
          "_SJABINC",  "_SJABEFOR", "_WRITEND"})
      t[static_cast<size_t>(TagNummer(naam))] = &Niets;
    t[Tag("_BEGI")] = &GeenWaarde;
    t[Tag("_ELSE")] = &GeenWaarde;
    t[Tag("_END")] = &GeenWaarde;
    t[Tag("_ON")] = &TraceAan;
    t[Tag("_OFF")] = &TraceUit;
    t[Tag("[&")] = &Haakjes;
    t[Tag("[:")] = &Haakjes;
    t[Tag("_FUNCBEGI")] = &FuncBegi;
    t[Tag("_USES")] = &Uses;
    t[Tag("_LEVL")] = &Levl;
    RapportSetTags::Registreer(t);
    WaardeTags::Registreer(t);
    RapportBestandTags::Registreer(t);
    SjabDialoogTags::Registreer(t);
    return t;
  }
};

int Sjab::ExecuteTag(TagAanroep& a) {
  static const std::array<SjabTags::Handler, 528> tabel = SjabTags::Maak();
  a.waarde.soort = 3;
  if (auto eigen = tag_handlers_.find(a.tag); eigen != tag_handlers_.end())
    return eigen->second(*this, a);
  if (auto vast = vaste_waarden_.find(a.tag); vast != vaste_waarden_.end()) {
    a.waarde = vast->second.first;
    return vast->second.second;
  }
  const auto nummer = static_cast<uint16_t>(a.tag);
  if (nummer >= tabel.size()) return SjabTags::NogNietKlaar(*this, a);
  return tabel[nummer](*this, a);
}
