// The notes the user keeps beside the tree, walked as a tree of loops; the
// kinship code and degrees between two persons; and the figures of the
// person's online match.
#include <span>
#include <string>
#include <vector>

#include "app/translate.h"
#include "kinship/relation.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/text_pools.h"
#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/waarde_tags.h"
#include "reports/rapport_zandbak.h"
#include "store/aantekening.h"

// Reads the notes once and keeps them in aantekeningen_, which owns the vector behind the returned
// pointer. A null result is not remembered, so without a tree, a file or permission the next call
// goes through all the steps again.
const std::vector<Aantekening>* Sjab::LeesAantekeningen(const extendedFile& in) {
  if (aantekeningen_) return aantekeningen_.get();
  if (!boom_) return nullptr;
  const std::string pad = store::AantekeningPad(boom_->BasisPad());
  // A tree without notes has no file: the report sees no notes, and a
  // later tag looks again.
  std::string bytes;
  if (!platform::FileExists(pad)) return nullptr;
  // Zandbak() puts the tree's folder among the forbidden ones, so this one file is registered by
  // name before MagLezen is asked about it.
  Zandbak().VoegLeesBestand(pad);
  if (!MagLezen(pad, in) || !platform::ReadWholeFile(pad, bytes)) return nullptr;
  // The reader sizes nothing by the file's counts and nests on a stack of
  // its own; a damaged file gives what could be read.
  Aantekening::Lezing lezing =
      Aantekening::Lees(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // Damage is reported but does not end the call: the notes read so far are stored below, so later
  // tags use them without reading or reporting again.
  if (lezing.beschadigd)
    Error(TranslateTekst("Aantekeningen beschadigd, gelezen tot de fout: ") +
              platform::PathToProgramText(pad),
          1, in);
  aantekeningen_ = std::make_shared<const std::vector<Aantekening>>(std::move(lezing.notities));
  return aantekeningen_.get();
}

namespace {

using Tabel = WaardeTags::Tabel;

// The note of the level; the root when the level has none yet.
const Aantekening* HuidigeNotitie(Sjab& s, TagAanroep& a,
                                  const std::vector<Aantekening>** notities) {
  const std::vector<Aantekening>* alle = s.LeesAantekeningen(a.in);
  if (notities) *notities = alle;
  if (!a.env.note && alle) a.env.note = &alle->front();
  return a.env.note;
}

// Follows the sibling chain by index. Index 0 is the root and so doubles as the end mark, and an
// index past the vector ends the chain too. With eersteKind 3, alle[3].volgende 5 and
// alle[5].volgende 0 the count is 2.
int32_t AantalKinderen(const std::vector<Aantekening>& alle, const Aantekening& n) {
  int32_t aantal = 0;
  for (uint32_t k = n.eersteKind; k != 0 && k < alle.size(); k = alle[k].volgende) ++aantal;
  return aantal;
}

int Anno(Sjab& s, TagAanroep& a) {
  const std::vector<Aantekening>* alle = nullptr;
  const Aantekening* n = HuidigeNotitie(s, a, &alle);
  const int32_t aantal = n && alle ? AantalKinderen(*alle, *n) : 0;
  Getal(a, a.tag == Tag("_ANNO") ? (aantal > 0 ? 1 : 0) : aantal);
  return 0;
}

int AnnoTekst(Sjab& s, TagAanroep& a) {
  // Unlike HuidigeNotitie this does not fall back to the root: with no note in the environment the
  // value stays as it was. The name comes from the note itself, the text by its id from the pool
  // with number kPoolAantekening, which is not the slot number.
  const Aantekening* n = a.env.note;
  if (!n) return 0;
  if (a.tag == Tag("_ANNONAME")) {
    a.waarde.tekst = n->naam;
    WaardeTags::BoomTekst(s);
  } else {
    a.waarde.tekst = s.PoolTekst(kPoolAantekening, n->tekstId, a.in);
  }
  return 0;
}

// Runs the loop body once per direct child of the current note. The count is taken beforehand
// because each pass needs the total and must know whether it is the last.
int AnnoBegi(Sjab& s, TagAanroep& a) {
  const std::vector<Aantekening>* alle = nullptr;
  const Aantekening* n = HuidigeNotitie(s, a, &alle);
  const int32_t aantal = n && alle ? AantalKinderen(*alle, *n) : 0;
  if (aantal == 0) {
    // Without children the body is still walked, in kModusControle and without a person, so that
    // reading continues behind the block instead of inside it.
    environment controle;
    controle.mode = kModusControle;
    s.ExecuteBlock(a.in, a.uit, nullptr, controle, false);
    a.in.SkipBlankLine();
    return -1;
  }
  const HrdMark mark = a.in.Mark();
  int32_t pas = 0;
  for (uint32_t k = n->eersteKind; k != 0 && k < alle->size(); k = (*alle)[k].volgende) {
    // Each pass reads the same template text, so the reader goes back to the start of the body
    // first.
    a.in.Restore(mark);
    ++pas;
    // The child is set in a copy of the environment. A loop nested in the body then starts from
    // this child, while a.env keeps the note of this level for the next pass.
    environment e = a.env;
    e.note = &(*alle)[k];
    // Bit 2 marks the first pass and bit 1 the last: three children give 2, 0, 1 and an only child
    // gives 3.
    e.firstLast = (pas == 1 ? 2 : 0) | (pas == aantal ? 1 : 0);
    e.counter = pas;
    e.total = aantal;
    s.ExecuteBlock(a.in, a.uit, a.persoon, e, false);
    if (WaardeTags::Stop(s)) {
      // The stop request is cleared here, so it ends this loop and not the loops around it.
      WaardeTags::Stop(s) = false;
      break;
    }
  }
  return -1;
}

// The number of generations an ancestor number spans.
int32_t Generaties(uint64_t k) {
  // Counts the halvings down to 1, one for each generation: 1 gives 0, 2 and 3 give 1, 4 to 7 give
  // 2. Zero also gives 0.
  int32_t g = 0;
  while (k > 1) {
    k >>= 1;
    ++g;
  }
  return g;
}

// Person A (the current person unless two are given) and person B; false
// after reporting a parameter that is no number.
bool LeesPersonen(Sjab& s, TagAanroep& a, uint32_t& persoonA, uint32_t& persoonB) {
  persoonA = a.persoon ? a.persoon->persoon.id : 0;
  // No parameter at all also gives false, but without a message.
  if (a.aantal < 1) return false;
  int32_t waarde = 0;
  if (a.aantal >= 2) {
    std::string fout = RapportSetTags::NumericParameter(s, 1, &a.parms[0], waarde);
    // The second number is read only when the first one succeeded, so one message at most is
    // reported. Nothing is shifted off before both are known to be good.
    if (fout.empty()) {
      persoonA = static_cast<uint32_t>(waarde);
      waarde = 0;
      fout = RapportSetTags::NumericParameter(s, 1, &a.parms[1], waarde);
    }
    if (!fout.empty()) {
      s.Error(fout, 2, a.in);
      return false;
    }
    persoonB = static_cast<uint32_t>(waarde);
    // One shift for each person read, so that a.parms afterwards starts with whatever followed
    // them.
    Sjab::SchuifParameters(a.aantal, a.parms);
    Sjab::SchuifParameters(a.aantal, a.parms);
    return true;
  }
  const std::string fout = RapportSetTags::NumericParameter(s, 1, &a.parms[0], waarde);
  if (!fout.empty()) {
    s.Error(fout, 2, a.in);
    return false;
  }
  persoonB = static_cast<uint32_t>(waarde);
  Sjab::SchuifParameters(a.aantal, a.parms);
  return true;
}

int Verwantschap(Sjab& s, TagAanroep& a) {
  uint32_t persoonA = 0;
  uint32_t persoonB = 0;
  if (!LeesPersonen(s, a, persoonA, persoonB)) return 0;
  Stamboom* boom = WaardeTags::Boom(s);
  // The degree tags get their 0 before the tree and the relation are looked at, so both early
  // returns below still yield a number. _KINCODE yields no text there.
  if (a.tag != Tag("_KINCODE")) Getal(a, 0);
  if (!boom) return 0;
  const Relation relatie(boom, persoonA, persoonB, 6, true);
  if (relatie.Count() == 0) return 0;
  if (a.tag == Tag("_KINCODE")) {
    a.waarde.tekst = VerwantschapTekst(relatie, 0, true);
    return 0;
  }
  // Only the first relation found counts. With K_A 5 and K_B 2 the generations are 2 and 1, so
  // _KINSDEGRCIVI gives the sum 3 and _KINSDEGRCANO the larger one, 2.
  const int32_t ga = Generaties(relatie[0].K_A);
  const int32_t gb = Generaties(relatie[0].K_B);
  Getal(a, a.tag == Tag("_KINSDEGRCIVI") ? ga + gb : std::max(ga, gb));
  return 0;
}

int OnlineMerk(Sjab&, TagAanroep& a) {
  const uint8_t bit =
      a.tag == Tag("_MHSRCH") ? persoon_vlag::kDOnlineGezocht : persoon_vlag::kDOnlineMislukt;
  Getal(a, a.persoon && (a.persoon->persoon.flagsD & bit) != 0 ? 1 : 0);
  return 0;
}

// The match record of the current person; personId 0 when it has none.
MyHeritageMatch Match(Sjab& s, const TagAanroep& a) {
  Stamboom* boom = WaardeTags::Boom(s);
  if (!boom || !a.persoon || a.persoon->persoon.id == 0) return MyHeritageMatch{};
  return boom->GetMatchVanPersoon(a.persoon->persoon.id, 1);
}

int MatchGetal(Sjab& s, TagAanroep& a) {
  const MyHeritageMatch m = Match(s, a);
  // A person without a match record gets no number at all, which differs from a record whose
  // figure is 0.
  if (m.personId == 0) return 0;
  int32_t n = 0;
  switch (a.tag) {
    case Tag("_MHVLAD"):
      n = m.allValueAdd;
      break;
    case Tag("_MHALL"):
      // The total is the count stored in the record; it is not added up from the pending,
      // confirmed and rejected figures as the group totals below are.
      n = m.count;
      break;
    case Tag("_MHALLP"):
      n = m.recordPending + m.smartPending;
      break;
    case Tag("_MHALLC"):
      n = m.recordConfirmed + m.smartConfirmed;
      break;
    case Tag("_MHALLR"):
      n = m.recordRejected + m.smartRejected;
      break;
    case Tag("_MHSMRT"):
      n = m.smartPending + m.smartConfirmed + m.smartRejected;
      break;
    case Tag("_MHSMRTP"):
      n = m.smartPending;
      break;
    case Tag("_MHSMRTC"):
      n = m.smartConfirmed;
      break;
    case Tag("_MHSMRTR"):
      n = m.smartRejected;
      break;
    case Tag("_MHRCRD"):
      n = m.recordPending + m.recordConfirmed + m.recordRejected;
      break;
    case Tag("_MHRCRDP"):
      n = m.recordPending;
      break;
    case Tag("_MHRCRDC"):
      n = m.recordConfirmed;
      break;
    case Tag("_MHRCRDR"):
      n = m.recordRejected;
      break;
    default:
      // Of the tags registered for this handler only _MHMINC ends up here. A new tag without a
      // case of its own would silently show the confidence.
      n = m.confidence;
      break;
  }
  Getal(a, n);
  return 0;
}

int MatchMoment(Sjab& s, TagAanroep& a) {
  // There is no test on personId here: without a record the fields of an empty MyHeritageMatch are
  // converted.
  const MyHeritageMatch m = Match(s, a);
  switch (a.tag) {
    case Tag("_MHCALLDATE"):
    case Tag("_MHNEXTDATE"):
      a.waarde.soort = 1;
      a.waarde.datum = Datum(a.tag == Tag("_MHCALLDATE") ? m.requestDate : m.nextDate);
      break;
    default:
      a.waarde.soort = 5;
      a.waarde.tijd =
          static_cast<int32_t>(a.tag == Tag("_MHCALLTIME") ? m.requestTime : m.nextTime);
      break;
  }
  return 0;
}

int MatchUrl(Sjab& s, TagAanroep& a) {
  const MyHeritageMatch m = Match(s, a);
  // A nonzero personId implies that Match found a tree, so Boom(s) needs no null test.
  if (m.personId != 0) a.waarde.tekst = WaardeTags::Boom(s)->GetZoekresultaatUrl(m);
  return 0;
}

// "Nieuw: a, b. Aanvulling: c. ", the trailing blank kept.
int MatchTekst(Sjab& s, TagAanroep& a) {
  const MyHeritageMatch m = Match(s, a);
  if (m.personId == 0) return 0;
  // The failure flag is tested before the count, so a failed search gives its message even if the
  // record holds matches. Match has already ruled out a null person here.
  if ((a.persoon->persoon.flagsD & persoon_vlag::kDOnlineMislukt) != 0) {
    a.waarde.tekst = TranslateTekst("Door een fout kon er geen overeenkomst gevonden worden.");
    return 0;
  }
  if (m.count == 0) return 0;
  Stamboom* boom = WaardeTags::Boom(s);
  std::vector<std::string> nieuw;
  std::vector<std::string> aanvulling;
  // Both kinds are merged into the same two lists; what divides them is the modifier, with 0 for
  // new and anything else for an addition.
  for (uint8_t soort : {uint8_t{1}, uint8_t{2}}) {
    for (const MyHeritageValueAdd& v : boom->GetValueAdds(m, soort))
      (v.modifier != 0 ? aanvulling : nieuw).push_back(Stamboom::GetValueAddVeldNaam(v.field));
  }
  const auto lijst = [](const std::string& kop, const std::vector<std::string>& namen) {
    std::string t = kop + ": ";
    for (const std::string& naam : namen) t += naam + ", ";
    // Turns the last comma into a full stop: "Nieuw: a, b, " becomes "Nieuw: a, b. ". With an
    // empty list this would hit the colon of the heading, hence the empty() tests at both calls.
    t[t.size() - 2] = '.';
    return t;
  };
  std::string tekst;
  if (!nieuw.empty()) tekst += lijst(TranslateTekst("Nieuw"), nieuw);
  if (!aanvulling.empty()) tekst += lijst(TranslateTekst("Aanvulling"), aanvulling);
  a.waarde.tekst = std::move(tekst);
  return 0;
}

}  // namespace

// Several tags share one handler, which tells them apart by a.tag. A tag added to a shared handler
// therefore needs its own branch there too, or it takes the result of the last one.
void WaardeTags::RegistreerAantekeningen(Tabel& t) {
  t[Tag("_ANNO")] = &Anno;
  t[Tag("_ANNOAMOU")] = &Anno;
  t[Tag("_ANNOBEGI")] = &AnnoBegi;
  t[Tag("_ANNONAME")] = &AnnoTekst;
  t[Tag("_ANNONOTE")] = &AnnoTekst;
  for (const char* naam : {"_KINCODE", "_KINSDEGRCIVI", "_KINSDEGRCANO"})
    t[static_cast<size_t>(TagNummer(naam))] = &Verwantschap;
  t[Tag("_MHSRCH")] = &OnlineMerk;
  t[Tag("_MHSRCHERR")] = &OnlineMerk;
  for (const char* naam :
       {"_MHVLAD", "_MHALL", "_MHALLP", "_MHALLC", "_MHALLR", "_MHSMRT", "_MHSMRTP", "_MHSMRTC",
        "_MHSMRTR", "_MHRCRD", "_MHRCRDP", "_MHRCRDC", "_MHRCRDR", "_MHMINC"})
    t[static_cast<size_t>(TagNummer(naam))] = &MatchGetal;
  for (const char* naam : {"_MHCALLDATE", "_MHCALLTIME", "_MHNEXTDATE", "_MHNEXTTIME"})
    t[static_cast<size_t>(TagNummer(naam))] = &MatchMoment;
  t[Tag("_MHRSLT")] = &MatchUrl;
  t[Tag("_MHVLADTEXT")] = &MatchTekst;
}
