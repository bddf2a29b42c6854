// Facts, addresses and the bookkeeping lines of a person in the GEDCOM
// import, and the walk that every event handler shares.
#include <algorithm>
#include <vector>

#include "app/tekst_case.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "gedcom/format/tekst_vul.h"
#include "gedcom/import/gedcom_import.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace gedcom {

namespace {

// Only a is trimmed, so b must be given without blanks around it. Letter case does not matter: "
// Heerlijkheid " equals "heerlijkheid".
bool Gelijk(std::string_view a, std::string_view b) {
  return LowerCaseTekst(Trim(a)) == LowerCaseTekst(b);
}

// A date of the bookkeeping lines: understood, and with a year.
bool BoekDatum(std::string_view tekst, Datum& d) {
  return ParseDate(tekst, d) != DatumBegrip::NietBegrepen && d.JaarVeld() != 0;
}

}  // namespace

// The common parts of a fact handler: what the walk over its sub-lines
// needs besides the fact.
struct Gedcom::FeitLezing {
  FEIT f;
  // Gathered over the whole walk and stored once at its end by LeesFeit; what a handler appends
  // beforehand therefore stands in front of the text of the sub-lines.
  std::string note;
  TagType context = 0;
  // Untranslated label for the places after the first, which go to the note; LeesFeit translates
  // it when it is used.
  const char* plaatsLabel = "Plaats";
  // When false, a CAUS line is reported as unsupported instead of going into the note.
  bool causMag = true;
  bool plaatsGezet = false;
  // The alias tag and the field and pool it belongs to.
  TagType aliasTag = 0;
  size_t aliasPool = 0;
  // Points into the f of this same object, so a FeitLezing must not be copied or moved once this
  // is set: the copy would still write through to the old fact.
  uint32_t* aliasVeld = nullptr;
  // Tags of one handler; true when the line was taken.
  std::function<bool()> eigen;
  // The fact whose record this one takes the place of.
  std::optional<uint32_t> vervangt;
};

// --- The walk ---

void Gedcom::LoopSub(std::string& note, TagType context, bool zonderType, DoeRef doe) {
  // Kept in a local because NextLine and any walk started by doe change curLevel_.
  const uint32_t level = curLevel_;
  // The level of the line whose subtree is being passed over; UINT32_MAX means there is none.
  uint32_t genestTot = UINT32_MAX;
  while (NextLine() && curLevel_ > level) {
    // A line at the same level or higher ends the passed-over subtree and is judged afresh. With a
    // nested event at level 2, the lines at level 3 and deeper are reported, and the next line at
    // level 2 may go to doe again.
    if (curLevel_ <= genestTot) genestTot = UINT32_MAX;
    if (genestTot != UINT32_MAX) {
      ReportUnsupported(note, context, true);
      continue;
    }
    if (curHandler_ != Handler::Geen) {
      ReportUnsupported(note, context, true);
      genestTot = curLevel_;
      continue;
    }
    // Only a TYPE exactly one level down belongs to the fact itself; a deeper one says something
    // about another sub-line and goes to doe.
    if (zonderType && curTag_ == tag::kType && curLevel_ == level + 1) continue;
    // Gets lines of any depth, so it also sees a TIME below a DATE. It may read further itself, as
    // ReadAddress does, provided it hands back the line it stopped at.
    doe();
  }
  // The loop stops on a line that is no longer a sub-line. Without handing it back, the caller's
  // next NextLine would step over it.
  HandBack();
}

// Looks ahead from nextIndex_, so call it while the cursor still stands on the event's own line,
// before any sub-line is read.
std::vector<std::string> Gedcom::TypeWaarden() {
  std::vector<std::string> uit;
  const uint32_t level = curLevel_;
  // The first line that is not deeper ends the subtree, so the TYPE lines of a following event are
  // not picked up.
  for (size_t i = nextIndex_; i < lines_.size() && lines_[i].level > level; ++i) {
    const Line& l = lines_[i];
    if (l.level == level + 1 && l.tag == tag::kType)
      uit.emplace_back(Trim(Tekst(WaardeBegin(i), l.waardeLengte)));
  }
  return uit;
}

// A text line into a text field; an empty value leaves the field as it was.
void Gedcom::TekstNaar(size_t poolNummer, uint32_t& veld) {
  if (!Trim(curValue_).empty()) veld = StoreText(poolNummer, Trim(curValue_));
}

// An alias is linked to an existing text. While the field is still 0 there is nothing to link to
// and the line is dropped without a report, so the alias has to follow its text in the file.
void Gedcom::ZetAlias(size_t poolNummer, uint32_t veld) {
  if (veld == 0 || Trim(curValue_).empty()) return;
  TxtFile* pool = boom_->Pool(PoolSlot(static_cast<int>(poolNummer)));
  // veld is in the pool (not 0); a disk failure throws.
  static_cast<void>(pool->SetLink(veld, pool->AddText(Trim(curValue_), true), true));
}

// Builds the longer text and stores it as a text of its own. The caller must put the returned id
// in its field, since the id passed in still stands for the shorter text.
uint32_t Gedcom::VoegTekstToe(size_t poolNummer, uint32_t id, std::string_view tekst,
                              std::string_view prefix) {
  std::string t = PoolTekst(poolNummer, id);
  AppendNote(t, tekst, prefix);
  return StoreText(poolNummer, t);
}

// --- Facts ---

void Gedcom::LeesFeit(FeitLezing& l) {
  // Handlers must take what they need from curValue_ before calling this: after the walk the
  // cursor stands on another line.
  FEIT& f = l.f;
  LoopSub(l.note, l.context, true, [&] {
    // Comes first so that a handler can take over a common tag; ConvertResi uses this to treat
    // PLAC in its own way.
    if (l.eigen && l.eigen()) return;
    // An unknown tag also has code 0, so without the first test a fact that has no alias tag could
    // take an unknown line for its alias.
    if (l.aliasTag != 0 && curTag_ == l.aliasTag && l.aliasVeld) {
      ZetAlias(l.aliasPool, *l.aliasVeld);
      return;
    }
    DatumLezing d;
    switch (curTag_) {
      case 26:  // CAUS
        // Leaves the switch and so ends at the report below it, like a tag without a case.
        if (!l.causMag) break;
        if (!Trim(curValue_).empty())
          AppendNote(l.note, Trim(curValue_), TranslateTekst("Aanleiding") + ": ");
        return;
      case tag::kDate:
        if (LeesDatum(l.note, d)) {
          // DATE fills only an end that is still 0, while _DATE below overwrites both. A date
          // given by _DATE therefore stands whichever of the two lines comes first.
          if (f.fromDate == 0) f.fromDate = d.eerste.GetWaarde();
          if (f.untilDate == 0) f.untilDate = d.tweede.GetWaarde();
        }
        return;
      case tag::kDateX:
        if (LeesDatum(l.note, d)) {
          f.fromDate = d.eerste.GetWaarde();
          f.untilDate = d.tweede.GetWaarde();
        }
        return;
      case tag::kNote:
        AppendNote(l.note, ReadNoteText());
        return;
      case 102:  // PLAC: the first fills the place, a further one the note
        if (Trim(curValue_).empty()) return;
        if (!l.plaatsGezet && f.place == 0) {
          f.place = StoreText(kPoolPlaats, Trim(curValue_));
          l.plaatsGezet = true;
        } else {
          AppendNote(l.note, Trim(curValue_), TranslateTekst(l.plaatsLabel) + ": ");
        }
        return;
      case 190:  // _PLACAS
        ZetAlias(kPoolPlaats, f.place);
        return;
      case tag::kSour: {
        const uint32_t bron = ReadSourceText();
        // Several SOUR lines end up as one source text: the text of each is appended to what the
        // fact has already.
        f.source = VoegTekstToe(kPoolBron, f.source, PoolTekst(kPoolBron, bron));
        return;
      }
      default:
        break;
    }
    ReportUnsupported(l.note, l.context, false);
  });
  // Has to wait for the end of the walk, since nearly every sub-line can add to the note, and has
  // to precede the write, since the record holds the note's id.
  f.note = StoreText(kPoolNotitie, l.note);
  if (l.vervangt) {
    f.recordNr = *l.vervangt;
    // If the update fails, the fact is added as a new one below, so the title is still kept.
    if (boom_->UpdateFeit(f)) return;
  }
  if (!boom_->AddFeit(f.personId, f)) SchrijfFout();
}

void Gedcom::ConvertOccu(PERSOON_REC& p) {
  FeitLezing l;
  l.f.personId = p.persoon.id;
  l.f.type = kFeitBeroep;
  l.f.occupation = StoreText(kPoolBeroep, Trim(curValue_));
  l.context = tag::kOccu;
  l.aliasTag = 194;  // _OCCUAS
  l.aliasPool = kPoolBeroep;
  // An occupation has a field of its own; the alias must point there and not at value, which stays
  // unset here.
  l.aliasVeld = &l.f.occupation;
  LeesFeit(l);
}

void Gedcom::ConvertReli(PERSOON_REC& p) {
  FeitLezing l;
  l.f.personId = p.persoon.id;
  l.f.type = kFeitReligie;
  l.f.religion = StoreText(kPoolReligie, Trim(curValue_));
  l.context = tag::kReli;
  l.aliasTag = 195;  // _RELIAS
  l.aliasPool = kPoolReligie;
  l.aliasVeld = &l.f.religion;
  LeesFeit(l);
}

void Gedcom::ConvertEduc(PERSOON_REC& p) {
  FeitLezing l;
  l.f.personId = p.persoon.id;
  l.f.type = kFeitOpleiding;
  l.f.value = StoreText(kPoolOpleiding, Trim(curValue_));
  l.context = tag::kEduc;
  l.aliasTag = 199;  // _EDUCAS
  l.aliasPool = kPoolOpleiding;
  l.aliasVeld = &l.f.value;
  LeesFeit(l);
}

void Gedcom::ConvertTitl(PERSOON_REC& p) {
  FeitLezing l;
  l.f.personId = p.persoon.id;
  l.f.type = kFeitTitel;
  l.f.value = StoreText(kPoolTitel, Trim(curValue_));
  l.context = tag::kTitl;
  l.aliasTag = tag::kTitlAs;
  l.aliasPool = kPoolTitel;
  l.aliasVeld = &l.f.value;
  // Must be asked before LeesFeit, while curValue_ is still the title.
  l.vervangt = TitelVanNaam(Trim(curValue_));
  LeesFeit(l);
}

namespace {

FEIT Categorie(uint32_t persoonId) {
  FEIT f;
  f.personId = persoonId;
  f.type = kFeitCategorie;
  return f;
}

}  // namespace

void Gedcom::ConvertImmi(PERSOON_REC& p) {
  FeitLezing l;
  l.f = Categorie(p.persoon.id);
  // The word goes into the tree as it stands, unlike the labels in notes, which are translated.
  l.f.value = StoreText(kPoolCategorie, "Immigratie");
  l.context = tag::kImmi;
  l.plaatsLabel = "Aankomstplaats";
  l.causMag = false;
  LeesFeit(l);
}

void Gedcom::ConvertEmig(PERSOON_REC& p) {
  FeitLezing l;
  l.f = Categorie(p.persoon.id);
  l.f.value = StoreText(kPoolCategorie, "Emigratie");
  l.context = tag::kEmig;
  l.plaatsLabel = "Vertrekplaats";
  l.causMag = false;
  LeesFeit(l);
}

void Gedcom::ConvertNatu(PERSOON_REC& p) {
  FeitLezing l;
  l.f = Categorie(p.persoon.id);
  l.f.value = StoreText(kPoolCategorie, "Naturalisatie");
  l.context = tag::kNatu;
  l.causMag = false;
  LeesFeit(l);
}

void Gedcom::ConvertProp(PERSOON_REC& p) {
  const std::string waarde(Trim(curValue_));
  FeitLezing l;
  l.f.personId = p.persoon.id;
  l.f.type = kFeitHeerlijkheid;
  // TypeWaarden leaves the cursor alone, so the walk in LeesFeit still starts at the first
  // sub-line.
  for (const std::string& t : TypeWaarden())
    if (Gelijk(t, "heerlijkheid")) l.f.value = StoreText(kPoolHeerlijkheid, waarde);
  l.context = tag::kProp;
  l.aliasTag = 198;  // _PROPAS
  l.aliasPool = kPoolHeerlijkheid;
  l.aliasVeld = &l.f.value;
  if (l.f.value == 0) {
    // Without a TYPE heerlijkheid a property is a fact of its own kind; its
    // value stays in the note so that nothing is lost.
    l.f.type = kFeitCategorie;
    l.f.value = StoreText(kPoolCategorie, "Bezit");
    // Otherwise an alias line would be linked to the general word "Bezit" instead of the
    // property's name. With 0 the line is reported as unsupported.
    l.aliasTag = 0;
    if (!waarde.empty()) AppendNote(l.note, waarde);
  }
  LeesFeit(l);
}

void Gedcom::ConvertMent(PERSOON_REC& p) {
  FeitLezing l;
  l.f.personId = p.persoon.id;
  l.f.type = kFeitVermelding;
  l.f.occupation = StoreText(kPoolBeroep, Trim(curValue_));
  // The TYPE is the value here and the line's own text the occupation. With several TYPE lines the
  // last one stands.
  for (const std::string& t : TypeWaarden()) l.f.value = StoreText(kPoolVermeld, t);
  l.context = tag::kMent;
  l.aliasTag = 196;  // _EVENAS
  l.aliasPool = kPoolVermeld;
  l.aliasVeld = &l.f.value;
  LeesFeit(l);
}

void Gedcom::ConvertEven(PERSOON_REC& p) {
  // The TYPE lines are read first, wherever they stand.
  const std::vector<std::string> types = TypeWaarden();
  // A separate loop ahead of the rest, so that a registration wins even when another TYPE precedes
  // it. The cursor is still on the EVEN line, and the registration handler reads the sub-lines
  // itself.
  for (const std::string& t : types) {
    if (Gelijk(t, "birth registration")) return ConvertBirthRegistration(p);
    if (Gelijk(t, "death registration")) return ConvertDeathRegistration(p);
  }
  const std::string waarde(Trim(curValue_));
  FeitLezing l;
  l.f = Categorie(p.persoon.id);
  l.context = tag::kEven;
  struct Soort {
    const char* woord;
    int32_t soort;
    size_t pool;
  };
  static constexpr Soort kSoorten[] = {
      {"functie", kFeitFunctie, kPoolFunctie},
      {"onderscheiding", kFeitOnderscheiding, kPoolOnderscheiding},
      {"titel", kFeitTitel, kPoolTitel},
      {"predikaat", kFeitPredikaat, kPoolPredikaat},
      {"vermelding", kFeitVermelding, kPoolVermeld},
  };
  // Each turn overwrites type, value and pool together, so the last TYPE decides. EVEN
  // "Burgemeester" with TYPE "Functie" becomes a function fact with that value; a TYPE outside the
  // table becomes a category named after the TYPE.
  for (const std::string& t : types) {
    const Soort* s = nullptr;
    for (const Soort& k : kSoorten)
      if (Gelijk(t, k.woord)) s = &k;
    if (s) {
      l.f.type = s->soort;
      l.f.value = StoreText(s->pool, waarde);
      l.aliasPool = s->pool;
    } else {
      l.f.type = kFeitCategorie;
      l.f.value = StoreText(kPoolCategorie, t);
      l.aliasPool = kPoolCategorie;
    }
  }
  if (types.empty() && !waarde.empty()) AppendNote(l.note, waarde);
  l.aliasVeld = &l.f.value;
  const bool eigenAlias = l.f.type == kFeitFunctie || l.f.type == kFeitOnderscheiding ||
                          l.f.type == kFeitPredikaat || l.f.type == kFeitVermelding ||
                          l.f.type == kFeitCategorie;
  // Two alias tags are possible: _EVENAS for every kind but a title, and the title's own tag for a
  // title. The wrong one for the kind returns false and is then reported by LeesFeit. The lambda
  // refers to l, which outlives the walk.
  l.eigen = [&]() {
    if (curTag_ == 196) {  // _EVENAS
      if (eigenAlias) ZetAlias(l.aliasPool, l.f.value);
      return eigenAlias;
    }
    if (curTag_ == tag::kTitlAs) {
      if (l.f.type == kFeitTitel) ZetAlias(kPoolTitel, l.f.value);
      return l.f.type == kFeitTitel;
    }
    return false;
  };
  LeesFeit(l);
}

void Gedcom::ConvertResi(PERSOON_REC& p) {
  FeitLezing l;
  l.f.personId = p.persoon.id;
  l.f.type = kFeitAdres;
  l.f.value = StoreText(kPoolStraat, Trim(curValue_));
  l.context = tag::kResi;
  l.causMag = false;
  l.eigen = [&]() {
    switch (curTag_) {
      case tag::kAddr:
        ReadAddress(l.f, l.note);
        return true;
      case 33:  // CITY
        AdresPlaats(l.f, l.note, true);
        l.plaatsGezet = true;
        return true;
      case 102:  // PLAC: only when no CITY gave the place
        AdresPlaats(l.f, l.note, false);
        l.plaatsGezet = true;
        return true;
      case 42:  // CTRY
        TekstNaar(kPoolLand, l.f.country);
        return true;
      case 103: {  // POST
        const std::string_view w = Trim(curValue_);
        // Clears an earlier code first: "9000" written over "1234 AB" would otherwise read "9000
        // AB". The copy leaves the last byte 0, and a code too long for the field is cut off.
        l.f.postalCode.fill(0);
        std::copy_n(w.begin(), std::min<size_t>(w.size(), l.f.postalCode.size() - 1),
                    l.f.postalCode.begin());
        return true;
      }
      case 101:  // PHON
        // The phone number goes to the note under its own label.
        AppendNote(l.note, Trim(curValue_), TranslateTekst("telefoon") + ": ");
        return true;
      default:
        return false;
    }
  };
  LeesFeit(l);
}

// An address has one place: the city fills it (stad) or, without one, the
// PLAC; a place that gives way to another keeps its text in the note.
void Gedcom::AdresPlaats(FEIT& f, std::string& note, bool stad) {
  const std::string_view w = Trim(curValue_);
  if (w.empty()) return;
  const std::string oud = PoolTekst(kPoolPlaats, f.place);
  // A repeated place with the same text adds nothing to the note.
  if (f.place == 0 || oud == w) {
    f.place = StoreText(kPoolPlaats, w);
  } else if (stad) {
    // PLAC "Holland" and CITY "Delft" give the same result in either order: Delft becomes the
    // place and Holland goes to the note, here when the PLAC came first and in the last branch
    // when the CITY did.
    AppendNote(note, oud, TranslateTekst("Plaats") + ": ");
    f.place = StoreText(kPoolPlaats, w);
  } else {
    AppendNote(note, w, TranslateTekst("Plaats") + ": ");
  }
}

// An ADDR line and its sub-lines; the parts go into the fact given.
void Gedcom::ReadAddress(FEIT& f, std::string& note) {
  // Copied before the walk, which replaces curValue_ with the values of the sub-lines.
  std::string straat(curValue_);
  std::string post, stad, alias;
  std::vector<std::string> regels;  // ADR1, ADR2
  // Nobody reads TYPE lines ahead for an address, so they are not skipped but reported like other
  // unknown tags.
  LoopSub(note, tag::kAddr, false, [&] {
    const std::string_view w = Trim(curValue_);
    switch (curTag_) {
      case 3:  // ADR1
      case 4:  // ADR2
        // Held back until the repeated last line has been checked; appended now, they would become
        // the last line themselves.
        if (!w.empty()) regels.emplace_back(w);
        return;
      case 33:  // CITY
        AdresPlaats(f, note, true);
        stad = w;
        return;
      case 42:  // CTRY
        if (!w.empty()) f.country = StoreText(kPoolLand, w);
        return;
      case 103:  // POST
        post = w;
        f.postalCode.fill(0);
        std::copy_n(w.begin(), std::min<size_t>(w.size(), f.postalCode.size() - 1),
                    f.postalCode.begin());
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kSour:
        f.source = VoegTekstToe(kPoolBron, f.source, PoolTekst(kPoolBron, ReadSourceText()));
        return;
      case 192:  // _ADDRAS
        // Waits until after the walk, because the street has no id before its text is final.
        alias = w;
        return;
      case 190:  // _PLACAS
        ZetAlias(kPoolPlaats, f.place);
        return;
      case 193:  // _CTRYAS
        ZetAlias(kPoolLand, f.country);
        return;
      default:
        ReportUnsupported(note, tag::kAddr, false);
    }
  });
  // A street may have several lines; a last line that only repeats the
  // postal code and city of the sub-lines is not part of it.
  const size_t laatste = straat.rfind("\r\n");
  // Needs a line break, so a street of one line is never erased, even if it equals the city.
  if (laatste != std::string::npos && (!post.empty() || !stad.empty())) {
    const std::string_view regel = Trim(std::string_view(straat).substr(laatste + 2));
    // With POST "1234 AB" and CITY "Delft" this is "1234 AB Delft"; a street "Dorpsstraat 1"
    // followed by that line keeps only "Dorpsstraat 1". The comparison is exact, so a line with
    // different spacing or letter case stays.
    const std::string beide = post + (post.empty() || stad.empty() ? "" : " ") + stad;
    if (regel == beide || regel == post || regel == stad) straat.erase(laatste);
  }
  for (const std::string& r : regels) AppendNote(straat, r);
  f.value = StoreText(kPoolStraat, Trim(straat));
  if (f.value != 0 && !alias.empty()) {
    TxtFile* pool = boom_->Pool(PoolSlot(kPoolStraat));
    // The street is in the pool (not 0); a disk failure throws.
    static_cast<void>(pool->SetLink(f.value, pool->AddText(alias, true), true));
  }
}

// --- Bookkeeping ---

void Gedcom::ConvertNew(PERSOON_REC& r, std::string& note) {
  PERSOON& p = r.persoon;
  // A flag rather than a test of entryDate, so a date already in the record does not block the
  // first usable DATE. A _DATE replaces the date in either order.
  bool datumGezet = false;
  // TYPE lines are wanted here, as they carry the origin; passing true would lose them.
  LoopSub(note, 181, false, [&] {
    Datum d;
    switch (curTag_) {
      case tag::kDate:
        if (!datumGezet && BoekDatum(curValue_, d)) {
          p.entryDate = d.GetWaarde();
          datumGezet = true;
        }
        return;
      case tag::kDateX:
        if (BoekDatum(curValue_, d)) {
          p.entryDate = d.GetWaarde();
          datumGezet = true;
        }
        return;
      case 132:  // TIME
        p.entryTime = TekstToTijdMs(Trim(curValue_));
        return;
      case tag::kType: {
        int32_t herkomst = 0;
        // Only the low byte is kept: 258 is stored as 2. A value that is no number leaves origin
        // as it was.
        if (!curValue_.empty() && LeesGetal(note, herkomst))
          p.origin = static_cast<uint8_t>(herkomst & 0xFF);
        return;
      }
      default:
        ReportUnsupported(note, 181, false);
    }
  });
}

void Gedcom::ReadChange(PERSOON_REC& r) {
  PERSOON& p = r.persoon;
  const uint32_t level = curLevel_;
  // A plain loop instead of LoopSub: other lines are passed over without a report. Lines of any
  // depth count, which is how a TIME below its DATE is found.
  while (NextLine() && curLevel_ > level) {
    Datum d;
    // The last date that is understood and has a year stands; unlike in ConvertNew, _DATE has no
    // precedence over DATE.
    if ((curTag_ == tag::kDate || curTag_ == tag::kDateX) && BoekDatum(curValue_, d)) {
      p.changeDate = d.GetWaarde();
    } else if (curTag_ == 132) {
      p.changeTime = TekstToTijdMs(Trim(curValue_));
    }
  }
  HandBack();
}

// --- Dispatch ---

void Gedcom::ConvertPersoonHandler(PERSOON_REC& p, std::string& note) {
  // Every handler that IsPersoonHandler accepts needs a case here; a new one in that range without
  // a case would have its line ignored silently.
  switch (curHandler_) {
    case Handler::Occu:
      return ConvertOccu(p);
    case Handler::Reli:
      return ConvertReli(p);
    case Handler::Educ:
      return ConvertEduc(p);
    case Handler::Titl:
      return ConvertTitl(p);
    case Handler::Immi:
      return ConvertImmi(p);
    case Handler::Emig:
      return ConvertEmig(p);
    case Handler::Natu:
      return ConvertNatu(p);
    case Handler::Prop:
      return ConvertProp(p);
    case Handler::Ment:
      return ConvertMent(p);
    case Handler::Even:
      return ConvertEven(p);
    case Handler::Resi:
      return ConvertResi(p);
    case Handler::New:
      // Makes no fact of its own, so its leftovers go into the note passed in by the caller.
      return ConvertNew(p, note);
    case Handler::Birt:
      return ConvertBirt(p);
    case Handler::Bapm:
      return ConvertBapm(p);
    case Handler::Deat:
      return ConvertDeat(p);
    case Handler::Buri:
      // The five burial handlers share one method and differ only in the kind passed along.
      return ConvertBuri(p, kBegraven);
    case Handler::Crem:
      return ConvertBuri(p, kGecremeerd);
    case Handler::Tbs:
      return ConvertBuri(p, 2);
    case Handler::Vrm:
      return ConvertBuri(p, 3);
    case Handler::Onb:
      return ConvertBuri(p, 4);
    case Handler::Privacy:
      return ConvertPrivacy(p);
    // Nothing is read for other handlers: the cursor stays on their line and no report is made.
    default:
      break;
  }
}

}  // namespace gedcom
