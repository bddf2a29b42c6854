// The family loops: children, parents, partners and witnesses of the
// current person as loop members, their facts and photos, the loop without
// members, and the tags that read the state of the current pass.
#include <algorithm>
#include <charconv>
#include <climits>
#include <vector>

#include "app/tekst_helpers.h"
#include "model/materiaal_lijst.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "reports/engine/lus_leden.h"
#include "reports/engine/persoon_tags.h"
#include "reports/persoon_data.h"
#include "settings/configuratie.h"

namespace {

using Tabel = PersoonTags::Tabel;

// The flag becomes the order argument of the tree queries: 1 when vlag is set in flagsC, otherwise
// 0.
int16_t Volgorde(const PERSOON_REC& p, uint8_t vlag) {
  return p.persoon.Has(p.persoon.flagsC, vlag) ? 1 : 0;
}

// The link and the tag travel with the member because DoorloopPersonen later takes the pass's
// relation, quality and memberType from them.
PersoonData Lid(const PEREL& e, Stamboom* boom, int16_t soortTag) {
  PersoonData lid(e.persoon, boom);
  lid.koppeling = e.koppeling;
  lid.soortTag = soortTag;
  return lid;
}

// The parent-kind filter of a tag parameter; -1 for none.
int32_t OuderSoortVan(int16_t tag) {
  // The result is compared with the subKind of a link. An unknown tag gives -1, which the fill
  // methods take as no filter, so it selects every kind and not an empty family.
  switch (tag) {
    case Tag("_BIOL"):
      return kBiologisch;
    case Tag("_ADOP"):
      return kAdoptie;
    case Tag("_FOST"):
      return kPleeg;
    case Tag("_STEP"):
      return kStief;
    case Tag("_LEGA"):
      return kWettig;
    default:
      return -1;
  }
}

// The reverse of RelatievormTag. A tag that names no form gives -1, and VulRelaties then takes
// partners of every form.
int32_t RelatievormVan(int16_t tag) {
  switch (tag) {
    case Tag("_MARR"):
      return kHuwelijk;
    case Tag("_REGI"):
      return kGeregistreerdPartnerschap;
    case Tag("_TOGE"):
      return kSamenleven;
    case Tag("_OTHE"):
      return kOverigeRelatie;
    case Tag("_UNRE"):
      return kOnbekendeRelatievorm;
    case Tag("_NORE"):
      return kGeenRelatie;
    default:
      return -1;
  }
}

// Gives the subKind of a witness link, the reverse of RelatieGetuigeTag: _RELI gives 1. With -1
// VulRelatieGetuigen does not filter on it.
int32_t RelatieGetuigeVan(int16_t tag) {
  switch (tag) {
    case Tag("_CIVI"):
      return 0;
    case Tag("_RELI"):
      return 1;
    case Tag("_MARL"):
      return 2;
    default:
      return -1;
  }
}

// The fact type of a tag parameter; -1 for a tag that names none.
int32_t FeitSoortVan(int16_t tag) {
  // The position in this table is the fact type handed to GetFeiten, so _ADDR is 0 and _OCCU is 1.
  // Reordering or inserting a tag changes which facts a template gets.
  static constexpr int16_t kTags[] = {Tag("_ADDR"), Tag("_OCCU"), Tag("_RELI"), Tag("_MISC"),
                                      Tag("_SOCF"), Tag("_ESTA"), Tag("_PROM"), Tag("_EDUC"),
                                      Tag("_PRED"), Tag("_TITL"), Tag("_MENT")};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kTags)); ++i)
    if (kTags[i] == tag) return i;
  return -1;
}

// The count is tested first, so parms[0] is looked at only when there is a parameter. Callers that
// rely on this test leave a text or number parameter in place.
bool IsTagParm(const TagAanroep& a) { return a.aantal > 0 && a.parms[0].soort == Parm::kTag; }

// The three tags of one family: the test, the count and the loop.
enum class Rol { kTest, kAantal, kLus };

struct Familie {
  int16_t test;
  int16_t aantal;
  int16_t lus;
};

// Gathers the members of the family of a tag for the current person,
// consuming the parameter as that family does.
using Vuller = void (*)(Sjab&, TagAanroep&, LusLeden&);

// Last step of the family handlers, with leden already filled. The test and the count leave a
// number in a.waarde and return 0; the loop runs its body here and returns the -1 of
// DoorloopPersonen.
int Familietag(Sjab& s, TagAanroep& a, Rol rol, LusLeden& leden) {
  if (rol == Rol::kLus) {
    PersoonData* owner = PersoonTags::Data(a);
    // Without a current person the body must still be consumed. The empty list sends
    // DoorloopPersonen down its path for no members, which returns before it touches niemand; that
    // object is there only because the owner is a reference.
    if (!owner) {
      LusLeden leeg(LusLeden::kDubbel);
      PersoonData niemand(PERSOON_REC{}, nullptr);
      return s.DoorloopPersonen(a.in, a.uit, a.env, leeg, niemand, false, false, 0);
    }
    return s.DoorloopPersonen(a.in, a.uit, a.env, leden, *owner, false, false, 0);
  }
  a.waarde.soort = 0;
  a.waarde.getal = rol == Rol::kTest ? (leden.Count() > 0 ? 1 : 0) : leden.Count();
  return 0;
}

// Any tag that is neither the test nor the count of f counts as the loop, so the caller has to
// pass the family the tag belongs to.
Rol RolVan(int16_t tag, const Familie& f) {
  if (tag == f.test) return Rol::kTest;
  if (tag == f.aantal) return Rol::kAantal;
  return Rol::kLus;
}

int Kinderen(Sjab& s, TagAanroep& a) {
  const Rol rol = RolVan(a.tag, {Tag("_CHIL"), Tag("_CHILAMOU"), Tag("_CHILBEGI")});
  int32_t filter = -1;
  // The first parameter is consumed here whatever its kind, but only a tag sets the filter. Ouders
  // and Relaties differ: they leave a parameter that is no tag where it is.
  if (a.aantal > 0) {
    if (a.parms[0].soort == Parm::kTag) filter = OuderSoortVan(a.parms[0].tag);
    Sjab::SchuifParameters(a.aantal, a.parms);
  }
  LusLeden leden(LusLeden::kUniek);
  // Inside a partner's pass env.relation is set and the children are those of that couple; without
  // it they are all children of the person.
  if (a.persoon) s.VulKinderen(*a.persoon, a.env.relation, leden, filter);
  return Familietag(s, a, rol, leden);
}

int Ouders(Sjab& s, TagAanroep& a) {
  // One handler serves two families. The family is settled before RolVan is called, because
  // against the wrong family even _FATH or _MOTH would come out as a loop.
  const bool vaders =
      a.tag == Tag("_FATH") || a.tag == Tag("_FATHAMOU") || a.tag == Tag("_FATHBEGI");
  const Rol rol = vaders ? RolVan(a.tag, {Tag("_FATH"), Tag("_FATHAMOU"), Tag("_FATHBEGI")})
                         : RolVan(a.tag, {Tag("_MOTH"), Tag("_MOTHAMOU"), Tag("_MOTHBEGI")});
  int32_t filter = -1;
  if (IsTagParm(a)) {
    filter = OuderSoortVan(a.parms[0].tag);
    Sjab::SchuifParameters(a.aantal, a.parms);
  }
  LusLeden leden(LusLeden::kUniek);
  if (a.persoon) {
    if (vaders) {
      s.VulVaders(*a.persoon, leden, filter);
    } else {
      s.VulMoeders(*a.persoon, leden, filter);
    }
  }
  return Familietag(s, a, rol, leden);
}

int Relaties(Sjab& s, TagAanroep& a) {
  const Rol rol = RolVan(a.tag, {Tag("_RELA"), Tag("_RELAAMOU"), Tag("_RELABEGI")});
  int32_t filter = -1;
  if (IsTagParm(a)) {
    filter = RelatievormVan(a.parms[0].tag);
    Sjab::SchuifParameters(a.aantal, a.parms);
  }
  LusLeden leden(LusLeden::kUniekeRelatie);
  if (a.persoon) s.VulRelaties(*a.persoon, leden, filter);
  if (rol != Rol::kLus) return Familietag(s, a, rol, leden);
  // The depth is raised only while a loop runs its body, so a relation loop within another one
  // sees 2 if the outer one started from 0. The test and the count run no body and return before
  // this.
  ++s.relation_depth;
  const int r = Familietag(s, a, rol, leden);
  --s.relation_depth;
  return r;
}

int Getuigenissen(Sjab& s, TagAanroep& a) {
  const Rol rol = RolVan(a.tag, {Tag("_WITN"), Tag("_WITNAMOU"), Tag("_WITNBEGI")});
  int16_t filter = 0;
  if (a.aantal > 0) {
    // The filter is the role tag itself, for instance _WITNBIRT, which VulGetuigenissen compares
    // with the tag of each link; 0 means every role.
    if (a.parms[0].soort == Parm::kTag) filter = a.parms[0].tag;
    Sjab::SchuifParameters(a.aantal, a.parms);
  }
  LusLeden leden(LusLeden::kDubbel);
  if (a.persoon) s.VulGetuigenissen(*a.persoon, leden, filter);
  return Familietag(s, a, rol, leden);
}

int RelatieGetuigen(Sjab& s, TagAanroep& a) {
  const bool registratie =
      a.tag == Tag("_RERW") || a.tag == Tag("_RERWAMOU") || a.tag == Tag("_RERWBEGI");
  const Rol rol = registratie ? RolVan(a.tag, {Tag("_RERW"), Tag("_RERWAMOU"), Tag("_RERWBEGI")})
                              : RolVan(a.tag, {Tag("_MARW"), Tag("_MARWAMOU"), Tag("_MARWBEGI")});
  int32_t filter = -1;
  if (a.aantal > 0) {
    // The civil, religious or other sub-kind applies to marriage witnesses only. For a
    // registration the parameter is consumed as well, but the filter stays -1.
    if (!registratie && a.parms[0].soort == Parm::kTag) filter = RelatieGetuigeVan(a.parms[0].tag);
    Sjab::SchuifParameters(a.aantal, a.parms);
  }
  LusLeden leden(LusLeden::kDubbel);
  // The members depend on the relation in a.env: outside a partner's pass VulRelatieGetuigen adds
  // nothing, so the test and the count give 0 and the loop skips its body.
  if (a.persoon)
    s.VulRelatieGetuigen(*a.persoon, leden, registratie ? kGetuigeRegistratie : kGetuigeHuwelijk,
                         filter, a.env);
  return Familietag(s, a, rol, leden);
}

// Birth, baptism, death and burial witnesses: link kind and sub-kind.
struct Gebeurtenis {
  Familie tags;
  int16_t soort;
  int32_t subsoort;
};
// This table drives both the registration in RegistreerLussen and the lookup in
// GebeurtenisGetuigen, so a new row needs no other change to be handled. Birth and baptism share a
// link kind and differ in the sub-kind, 0 or 1; death and burial do the same.
constexpr Gebeurtenis kGebeurtenissen[] = {
    {{Tag("_BIRW"), Tag("_BIRWAMOU"), Tag("_BIRWBEGI")}, kGetuigeGeboorte, 0},
    {{Tag("_BAPW"), Tag("_BAPWAMOU"), Tag("_BAPWBEGI")}, kGetuigeGeboorte, 1},
    {{Tag("_DERW"), Tag("_DERWAMOU"), Tag("_DERWBEGI")}, kGetuigeOverlijden, 0},
    {{Tag("_BURW"), Tag("_BURWAMOU"), Tag("_BURWBEGI")}, kGetuigeOverlijden, 1},
};

int GebeurtenisGetuigen(Sjab& s, TagAanroep& a) {
  for (const Gebeurtenis& g : kGebeurtenissen) {
    if (a.tag != g.tags.test && a.tag != g.tags.aantal && a.tag != g.tags.lus) continue;
    LusLeden leden(LusLeden::kDubbel);
    if (a.persoon) s.VulGebeurtenisGetuigen(*a.persoon, leden, g.soort, g.subsoort);
    return Familietag(s, a, RolVan(a.tag, g.tags), leden);
  }
  return 0;
}

// The facts of the current person with the type a tag parameter asks for.
bool Feiten(Sjab& s, TagAanroep& a, std::vector<FEIT>& feiten) {
  // Without a tag parameter -1 goes on to GetFeiten and no single type is asked for. A -1 that
  // comes from FeitSoortVan returns before that query, so an unknown tag does not turn into a
  // request without a type. Both callers go by the vector, which then stays empty.
  int32_t soort = -1;
  if (IsTagParm(a)) {
    soort = FeitSoortVan(a.parms[0].tag);
    Sjab::SchuifParameters(a.aantal, a.parms);
    if (soort < 0) return false;  // a tag that names no fact type: no facts
  }
  Stamboom* boom = PersoonTags::Boom(s);
  if (boom && a.persoon) boom->GetFeiten(a.persoon->persoon.id, feiten, soort, true);
  return true;
}

int FeitAantal(Sjab& s, TagAanroep& a) {
  std::vector<FEIT> feiten;
  Feiten(s, a, feiten);
  a.waarde.soort = 0;
  const auto n = static_cast<int32_t>(feiten.size());
  a.waarde.getal = a.tag == Tag("_FACT") ? (n > 0 ? 1 : 0) : n;
  return 0;
}

// The end of the body is found by executing it in control mode, with no person and a fresh
// environment. The rest of its last line is then dropped if it is blank, as DoorloopPersonen does
// for a family without members.
void SlaBlokOver(Sjab& s, TagAanroep& a) {
  environment controle;
  controle.mode = kModusControle;
  s.ExecuteBlock(a.in, a.uit, nullptr, controle, false);
  a.in.SkipBlankLine();
}

// Runs the body once per element; the current person stays.
template <class Zet>
void Doorloop(Sjab& s, TagAanroep& a, int32_t n, Zet zet) {
  // Every pass reads the same template text, so the position goes back to this mark before each
  // one. With n equal to 0 the body would not be consumed at all; the callers handle an empty list
  // with SlaBlokOver first.
  const HrdMark mark = a.in.Mark();
  for (int32_t i = 0; i < n; ++i) {
    a.in.Restore(mark);
    // Each pass works on its own copy, so what zet puts in it does not reach a.env or the next
    // pass.
    environment e = a.env;
    zet(e, i);
    // Bit 2 marks the first pass and bit 1 the last. Three elements give 2, 0 and 1; a single
    // element gives 3, so _FIRS and _LAST are then both true.
    e.firstLast = (i == 0 ? 2 : 0) | (i == n - 1 ? 1 : 0);
    e.counter = i + 1;
    s.ExecuteBlock(a.in, a.uit, a.persoon, e, false);
    // Stop hands out the flag itself. Clearing it ends this loop alone; left set, an enclosing
    // loop would stop as well at its own check after the body.
    if (PersoonTags::Stop(s)) {
      PersoonTags::Stop(s) = false;
      break;
    }
  }
}

int FeitLus(Sjab& s, TagAanroep& a) {
  std::vector<FEIT> feiten;
  Feiten(s, a, feiten);
  if (feiten.empty()) {
    SlaBlokOver(s, a);
    return -1;
  }
  // e.fact points into feiten, so the vector must stay alive and unchanged until Doorloop returns.
  Doorloop(s, a, static_cast<int32_t>(feiten.size()),
           [&](environment& e, int32_t i) { e.fact = &feiten[static_cast<size_t>(i)]; });
  return -1;
}

int FotoLus(Sjab& s, TagAanroep& a) {
  MemoList fotos(PersoonTags::Boom(s));
  if (a.persoon) fotos.LoadMateriaal(a.persoon->persoon.id, MemoList::kFoto);
  // The count shares the loading with the loop and returns here, before any template text is
  // consumed.
  if (a.tag == Tag("_PHOTAMOU")) {
    a.waarde.soort = 0;
    a.waarde.getal = fotos.Count();
    return 0;
  }
  if (fotos.Count() == 0) {
    SlaBlokOver(s, a);
    return -1;
  }
  // The list can only be walked node by node, while Doorloop asks by index. The pointers are
  // borrowed: the nodes of fotos keep owning the photos, so fotos has to outlive the loop.
  std::vector<Memo*> items;
  MemoNode* node = fotos.First();
  for (int i = 0; i < fotos.Count(); ++i, node = node->next) items.push_back(node->item.get());
  Doorloop(s, a, fotos.Count(),
           [&](environment& e, int32_t i) { e.item = items[static_cast<size_t>(i)]; });
  return -1;
}

// Ends only by the stop flag: _BRK in the body, or the user's abort.
int Lus(Sjab& s, TagAanroep& a) {
  const HrdMark mark = a.in.Mark();
  // The pass number is 64 bits wide so that it can go on past INT32_MAX without overflowing, while
  // the counter the template sees is capped.
  for (int64_t pas = 1;; ++pas) {
    a.in.Restore(mark);
    environment e = a.env;
    // The pass number stays at its largest value rather than wrap.
    e.counter = static_cast<int32_t>(std::min<int64_t>(pas, INT32_MAX));
    // Only the bit for the first pass is added, since which pass will be the last is not known
    // beforehand. The other bits are those of the enclosing environment.
    if (pas == 1) e.firstLast |= 2;
    s.ExecuteBlock(a.in, a.uit, a.persoon, e, false);
    if (PersoonTags::Stop(s)) {
      PersoonTags::Stop(s) = false;
      break;
    }
  }
  return 0;
}

int Firs(Sjab&, TagAanroep& a) {
  Getal(a, (a.env.firstLast & 2) != 0 ? 1 : 0);
  return 0;
}

int Last(Sjab&, TagAanroep& a) {
  Getal(a, (a.env.firstLast & 1) != 0 ? 1 : 0);
  return 0;
}

// Loops count from 1. When DoorloopPersonen runs a single chosen member, this is the member's
// place in the whole list, not 1.
int Numb(Sjab&, TagAanroep& a) {
  Getal(a, a.env.counter);
  return 0;
}

int Quay(Sjab&, TagAanroep& a) {
  Getal(a, a.env.quality);
  // A bare tag gets the four configured texts as one parameter, separated by semicolons and in the
  // order of the quality numbers 0 to 3. In compare mode nothing is added and the number stands
  // alone.
  if (a.aantal == 0 && a.env.mode != kModusVergelijk) {
    const auto& woorden = Configuratie.Voorkeur.Zekerheidstekst;
    // The slot is reset first so that no kind or value of an earlier parameter remains in it. It
    // is written although aantal is 0, so parms must have room for at least one element.
    a.parms[0] = Parm();
    a.parms[0].soort = Parm::kTekst;
    a.parms[0].tekst = VeldTekst(woorden[0]) + ";" + VeldTekst(woorden[1]) + ";" +
                       VeldTekst(woorden[2]) + ";" + VeldTekst(woorden[3]);
    a.aantal = 1;
  }
  return 0;
}

// Serves both _CHILTYPE and _PARETYPE, as children and parents get their memberType from the same
// OuderSoortTag. A biological link, and any memberType not listed, gives 0.
int OuderType(Sjab&, TagAanroep& a) {
  int32_t n = 0;
  switch (a.env.memberType) {
    case Tag("_ADOP"):
      n = 1;
      break;
    case Tag("_FOST"):
      n = 2;
      break;
    case Tag("_STEP"):
      n = 3;
      break;
    case Tag("_LEGA"):
      n = 4;
      break;
    default:
      break;
  }
  Getal(a, n);
  return 0;
}

// _BIOL, _ADOP, _FOST, the relation forms and _CIVI: the member's kind.
int IsLidSoort(Sjab&, TagAanroep& a) {
  // The tag is compared with the member's own tag, so one handler serves all the kinds registered
  // for it. Witnesses of birth, baptism, death and burial carry _MARR, since
  // VulGebeurtenisGetuigen gives them that tag, and so _MARR is true for them.
  Getal(a, a.env.memberType == a.tag ? 1 : 0);
  return 0;
}

int Reli(Sjab&, TagAanroep& a) {
  // The tag has two meanings. While a fact is current it asks whether that fact is of the religion
  // type; otherwise whether the member is a witness of the religious marriage. The fact takes
  // precedence.
  if (a.env.fact) {
    Getal(a, a.env.fact->type == kFeitReligie ? 1 : 0);
  } else {
    Getal(a, a.env.memberType == Tag("_RELI") ? 1 : 0);
  }
  return 0;
}

int RelaType(Sjab&, TagAanroep& a) {
  // Marriage and any memberType not listed stay 0. The numbers do not follow the order of the
  // cases: _NORE is 4 and _UNRE is 5.
  int32_t n = 0;
  switch (a.env.memberType) {
    case Tag("_REGI"):
      n = 1;
      break;
    case Tag("_TOGE"):
      n = 2;
      break;
    case Tag("_OTHE"):
      n = 3;
      break;
    case Tag("_UNRE"):
      n = 5;
      break;
    case Tag("_NORE"):
      n = 4;
      break;
    default:
      break;
  }
  Getal(a, n);
  if (a.aantal == 0 && a.env.mode != kModusVergelijk) {
    a.parms[0] = Parm();
    a.parms[0].soort = Parm::kTekst;
    // The texts stand in the order of the numbers above, from 0 for huwelijk to 4 for geen
    // relatie, so a change to one has to be made in the other.
    a.parms[0].tekst = "huwelijk;geregistreerd partnerschap;samenleven;relatie;geen relatie";
    a.aantal = 1;
  }
  return 0;
}

// The place in this table plus one is the number _WITNTYPE gives: _WITNBIRT is 1 and _WITNMARL is
// 8. New roles belong at the end, or existing templates get other numbers. RegistreerLussen
// registers these same tags.
constexpr int16_t kGetuigeRollen[] = {Tag("_WITNBIRT"), Tag("_WITNBAPT"), Tag("_WITNCIVI"),
                                      Tag("_WITNRELI"), Tag("_WITNREGI"), Tag("_WITNDEAT"),
                                      Tag("_WITNBURI"), Tag("_WITNMARL")};

// Reads the role from the person and not from the environment; 0 means no current person or one
// that is no witness.
int WitnType(Sjab&, TagAanroep& a) {
  const PersoonData* p = PersoonTags::Data(a);
  int32_t n = 0;
  for (int32_t i = 0; p && i < static_cast<int32_t>(std::size(kGetuigeRollen)); ++i)
    if (kGetuigeRollen[i] == p->soortTag) n = i + 1;
  Getal(a, n);
  return 0;
}

int IsGetuigeRol(Sjab&, TagAanroep& a) {
  const PersoonData* p = PersoonTags::Data(a);
  Getal(a, p && p->soortTag == a.tag ? 1 : 0);
  return 0;
}

}  // namespace

// The reverse of OuderSoortVan. An unknown sub-kind gives 0, and the member is still added, with a
// memberType that matches none of the parent kinds.
int16_t Sjab::OuderSoortTag(int32_t subsoort) {
  switch (subsoort) {
    case kBiologisch:
      return Tag("_BIOL");
    case kAdoptie:
      return Tag("_ADOP");
    case kPleeg:
      return Tag("_FOST");
    case kStief:
      return Tag("_STEP");
    case kWettig:
      return Tag("_LEGA");
    default:
      return 0;
  }
}

int16_t Sjab::RelatievormTag(int32_t vorm) {
  switch (vorm) {
    case kHuwelijk:
      return Tag("_MARR");
    case kGeregistreerdPartnerschap:
      return Tag("_REGI");
    case kSamenleven:
      return Tag("_TOGE");
    case kOverigeRelatie:
      return Tag("_OTHE");
    case kGeenRelatie:
      return Tag("_NORE");
    case kOnbekendeRelatievorm:
      return Tag("_UNRE");
    default:
      return 0;
  }
}

int16_t Sjab::RelatieGetuigeTag(int32_t subsoort) {
  switch (subsoort) {
    case 0:
      return Tag("_CIVI");
    case 1:
      return Tag("_RELI");
    case 2:
      return Tag("_MARL");
    default:
      return 0;
  }
}

// Birth and baptism share a branch, as do death and burial, and there the sub-kind alone decides:
// a link of kind kIsGetuigeGeboorte with sub-kind 1 gives _WITNBAPT. For a marriage every sub-kind
// other than 0 and 1 gives _WITNMARL.
int16_t Sjab::GetuigeTag(int16_t soort, int32_t subsoort) {
  switch (soort) {
    case kIsGetuigeHuwelijk:
      return subsoort == 0 ? Tag("_WITNCIVI")
                           : (subsoort == 1 ? Tag("_WITNRELI") : Tag("_WITNMARL"));
    case kIsGetuigeRegistratie:
      return Tag("_WITNREGI");
    case kIsGetuigeGeboorte:
    case kIsGetuigeDoop:
      return subsoort == 0 ? Tag("_WITNBIRT") : Tag("_WITNBAPT");
    case kIsGetuigeOverlijden:
    case kIsGetuigeBegrafenis:
      return subsoort == 0 ? Tag("_WITNDEAT") : Tag("_WITNBURI");
    default:
      return 0;
  }
}

void Sjab::VulKinderen(const PERSOON_REC& persoon, const Koppeling* relatie, LusLeden& leden,
                       int32_t ouderSoort) {
  if (!boom_) return;
  const int16_t volgorde = Volgorde(persoon, persoon_vlag::kCKinderVolgorde);
  // Both ways of collecting end here, so the filter on the parent kind is the same for each. A
  // negative ouderSoort lets every child through.
  const auto voeg = [&](const PEREL& e) {
    if (ouderSoort >= 0 && e.koppeling.subKind != ouderSoort) return;
    leden.Voeg(Lid(e, boom_, OuderSoortTag(e.koppeling.subKind)));
  };
  if (!relatie) {
    PERSOON_RELATIE kinderen;
    boom_->GetRelaties(persoon.persoon.id, kKind, volgorde, kinderen);
    for (const PEREL& e : kinderen) voeg(e);
    return;
  }
  // The couple comes from the relation; persoon now only decides the order. Members are taken from
  // vanA, with the links found there, and vanB serves to look up the same child's link to the
  // other parent.
  const uint32_t a = relatie->personA;
  const uint32_t b = relatie->personB;
  PERSOON_RELATIE vanA;
  PERSOON_RELATIE vanB;
  boom_->GetKinderenVanPaarPerOuder(a, b, vanA, vanB, volgorde);
  PERSOON_RELATIE partners;
  bool partnersGelezen = false;
  for (const PEREL& e : vanA) {
    const uint32_t kindRelatie = e.koppeling.relationId;
    // A child without a relation id, or with the id of this relation, is added at once, and so is
    // every child when this relation has no id itself.
    if (kindRelatie != 0 && kindRelatie != relatie->relationId && relatie->relationId != 0) {
      // A child of another relation of the same couple belongs to that
      // relation's pass, unless it is not the biological child of both.
      const PEREL* bijB = nullptr;
      for (const PEREL& f : vanB)
        if (f.persoon.persoon.id == e.persoon.persoon.id) bijB = &f;
      if (!bijB) continue;
      if (e.koppeling.subKind == kBiologisch && bijB->koppeling.subKind == kBiologisch) continue;
      // The partners are needed for few children, so they are read at the first one that gets here
      // and kept for the rest.
      if (!partnersGelezen) {
        boom_->GetRelaties(a, kPartner, 0, partners);
        partnersGelezen = true;
      }
      // A child that is not biological to both is also taken in the pass of the couple's first
      // relation. With relations 7, 9 and 12 in that order and an adopted child linked to 9, pass
      // 7 takes it here, pass 9 takes it by its equal id and pass 12 skips it. The list is read
      // with order 0, so the person's own partner order does not change which is first.
      const PEREL* eerste = nullptr;
      for (const PEREL& p : partners) {
        if (p.persoon.persoon.id == b) {
          eerste = &p;
          break;
        }
      }
      if (!eerste || eerste->koppeling.relationId != relatie->relationId) continue;
    }
    voeg(e);
  }
}

void Sjab::VulOuders(const PERSOON_REC& persoon, LusLeden& leden, int32_t ouderSoort, uint8_t sex) {
  if (!boom_) return;
  PERSOON_RELATIE ouders;
  boom_->GetRelaties(persoon.persoon.id, kOuder, 0, ouders);
  for (const PEREL& e : ouders) {
    // The sex has to match exactly, so a parent recorded with neither of the two values appears
    // among neither the fathers nor the mothers.
    if (e.persoon.persoon.sex != sex) continue;
    if (ouderSoort >= 0 && e.koppeling.subKind != ouderSoort) continue;
    leden.Voeg(Lid(e, boom_, OuderSoortTag(e.koppeling.subKind)));
  }
}

void Sjab::VulVaders(const PERSOON_REC& persoon, LusLeden& leden, int32_t ouderSoort) {
  VulOuders(persoon, leden, ouderSoort, kMan);
}

void Sjab::VulMoeders(const PERSOON_REC& persoon, LusLeden& leden, int32_t ouderSoort) {
  VulOuders(persoon, leden, ouderSoort, kVrouw);
}

void Sjab::VulRelaties(const PERSOON_REC& persoon, LusLeden& leden, int32_t vorm) {
  if (!boom_) return;
  PERSOON_RELATIE partners;
  boom_->GetRelaties(persoon.persoon.id, kPartner,
                     Volgorde(persoon, persoon_vlag::kCPartnerVolgorde), partners);
  for (const PEREL& e : partners) {
    if (vorm >= 0 && static_cast<int32_t>(e.relatie.vorm) != vorm) continue;
    PersoonData lid = Lid(e, boom_, RelatievormTag(static_cast<int32_t>(e.relatie.vorm)));
    // The date is passed on only when its kind is 0; for other kinds the member gets date 0.
    // DoorloopPersonen lends this date to the owner during the member's pass.
    lid.relatieDatum = Datum(e.relatie.datumSoort == 0 ? e.relatie.datum : 0);
    lid.relatieEinde = Datum(e.relatie.eindDatum);
    leden.Voeg(std::move(lid));
  }
}

void Sjab::VulGetuigenissen(const PERSOON_REC& persoon, LusLeden& leden, int16_t rolTag) {
  if (!boom_) return;
  PERSOON_RELATIE rollen;
  boom_->AddGetuigenissen(persoon.persoon.id, rollen);
  for (const PEREL& e : rollen) {
    // A link of unknown kind gets tag 0: it is kept when no role is asked for and dropped by any
    // filter.
    const int16_t tag = GetuigeTag(e.koppeling.kind, e.koppeling.subKind);
    if (rolTag != 0 && tag != rolTag) continue;
    leden.Voeg(Lid(e, boom_, tag));
  }
}

void Sjab::VulRelatieGetuigen(const PERSOON_REC& persoon, LusLeden& leden, int16_t soort,
                              int32_t subsoort, const environment& env) {
  // Needs both an owner and a current relation, which a partner's pass provides; without them the
  // list stays empty.
  if (!boom_ || (!env.owner && !env.ownerPerson) || !env.relation) return;
  PERSOON_RELATIE partners;
  boom_->GetRelaties(persoon.persoon.id, kPartner, 0, partners);
  for (const PEREL& p : partners) {
    if (p.koppeling.relationId != env.relation->relationId) continue;
    HUWELIJK h{};
    if (!GetHuwelijk(p.koppeling, h)) continue;
    PERSOON_RELATIE getuigen;
    // The witnesses are looked up under the first partner of the marriage record and not under
    // persoon, so the result does not depend on which partner is current.
    boom_->AddKoppelingenVanRelatie(h.partner1, soort, h.relationId, getuigen);
    for (const PEREL& g : getuigen) {
      if (subsoort >= 0 && g.koppeling.subKind != subsoort) continue;
      leden.Voeg(Lid(g, boom_, RelatieGetuigeTag(g.koppeling.subKind)));
    }
  }
}

void Sjab::VulGebeurtenisGetuigen(const PERSOON_REC& persoon, LusLeden& leden, int16_t soort,
                                  int32_t subsoort) {
  if (!boom_) return;
  PERSOON_RELATIE getuigen;
  boom_->AddKoppelingenVanSubsoort(persoon.persoon.id, soort, subsoort, getuigen);
  // No relation summary: the members read as of relation form 0.
  for (const PEREL& g : getuigen) leden.Voeg(Lid(g, boom_, RelatievormTag(kHuwelijk)));
}

int Sjab::DoorloopPersonen(extendedFile& in, extendedFile& uit, environment env, LusLeden& leden,
                           PersoonData& owner, bool /*rapport_set*/, bool per_lid, int32_t index) {
  const int32_t n = leden.Count();
  // No members: the body is run once in control mode, without a person, to move the reading
  // position past it.
  if (n == 0) {
    environment controle;
    controle.mode = kModusControle;
    ExecuteBlock(in, uit, nullptr, controle, false);
    in.SkipBlankLine();
    return -1;
  }
  const HrdMark mark = in.Mark();
  // The owner's relation date is replaced in every pass and put back after the loop. The loop is
  // left by break and not by return, so that this restore is reached.
  const Datum eigenDatum = owner.relatieDatum;
  // An index of 0 runs all members; otherwise it is a place counted from 1. Index 3 of 5 gives van
  // 2 and tot 3: one pass that is both first and last, with counter 3 and total 5. The caller
  // keeps the index within the list, as LusIndex does.
  const int32_t van = index > 0 ? index - 1 : 0;
  const int32_t tot = index > 0 ? index : n;
  for (int32_t i = van; i < tot; ++i) {
    in.Restore(mark);
    PersoonData& lid = leden.Lid(i);
    // Starts empty instead of as a copy of env: only compareDepth is carried over, so a fact or
    // relation of an enclosing loop does not carry on into the member's pass.
    environment e;
    // Set only for a partner link that has a first person. For children, parents and witnesses it
    // is null, so a child loop inside their pass takes all children of that member.
    e.relation =
        lid.koppeling.kind == kPartner && lid.koppeling.personA != 0 ? &lid.koppeling : nullptr;
    e.owner = &owner;
    e.ownerPerson = &owner;
    e.firstLast = (i == van ? 2 : 0) | (i == tot - 1 ? 1 : 0);
    e.memberType = lid.soortTag;
    e.counter = i + 1;
    e.mode = kModusUitvoeren;
    e.total = n;
    e.quality = lid.koppeling.quality;
    e.compareDepth = env.compareDepth;
    owner.relatieDatum = lid.relatieDatum;
    // With per_lid each member goes through SchrijfLidBestand, and the first one that fails ends
    // the loop; otherwise the members follow each other in uit.
    if (!per_lid) {
      CopyNumbering(lid);
      ExecuteBlock(in, uit, &lid, e, false);
    } else if (!SchrijfLidBestand(in, lid, e)) {
      break;
    }
    if (stop_) {
      stop_ = false;
      break;
    }
  }
  owner.relatieDatum = eigenDatum;
  return -1;
}

// Turns a parameter into the index for DoorloopPersonen, where 0 means all members. No parameter,
// one of another kind, or a text that is not entirely a number, such as "3x", gives 0.
int32_t Sjab::LusIndex(int aantal, const Parm* parms, int32_t leden) {
  if (aantal < 1) return 0;
  int64_t i = 0;
  if (parms[0].soort == Parm::kTekst) {
    const std::string& t = parms[0].tekst;
    const auto [einde, fout] = std::from_chars(t.data(), t.data() + t.size(), i);
    if (fout != std::errc() || einde != t.data() + t.size() || t.empty()) return 0;
  } else if (parms[0].soort == Parm::kGetal) {
    i = parms[0].getal;
  } else {
    return 0;
  }
  // With 5 members, 3 stays 3, 0 gives the last one (5), and -1 gives 4, counted back from the
  // last. Anything outside the list, such as 9 or -5, gives 1.
  if (i >= 1 && i <= leden) return static_cast<int32_t>(i);
  if (i == 0) return leden;
  if (i < 0 && -i < leden) return static_cast<int32_t>(leden + i);
  return 1;
}

// Drops the first parameter, so its value has to be read before the call. Of three, the second and
// third move to places 0 and 1, the freed place 2 is reset so that no moved-from value remains,
// and aantal becomes 2. With no parameters nothing happens.
void Sjab::SchuifParameters(int& aantal, Parm* parms) {
  if (aantal <= 0) return;
  for (int i = 1; i < aantal; ++i) parms[i - 1] = std::move(parms[i]);
  parms[aantal - 1] = Parm();
  --aantal;
}

void Sjab::ClearNumbering(PersoonData& lid) {
  lid.generatie = 0;
  lid.volgnummer = 0;
  lid.rapportPositie = 0;
  lid.pad.fill(0);
  lid.kwartiernummer.clear();
  lid.kwartiernummerMoeder.clear();
  lid.kwartiernummerVader.clear();
}

// Fills the table by tag number with the handler that runs for it. A handler that serves several
// tags finds out which one was called from a.tag, so each tag registered for it must be one it
// knows.
void PersoonTags::RegistreerLussen(Tabel& t) {
  for (const char* naam : {"_CHIL", "_CHILAMOU", "_CHILBEGI"})
    t[static_cast<size_t>(TagNummer(naam))] = &Kinderen;
  for (const char* naam : {"_FATH", "_FATHAMOU", "_FATHBEGI", "_MOTH", "_MOTHAMOU", "_MOTHBEGI"})
    t[static_cast<size_t>(TagNummer(naam))] = &Ouders;
  for (const char* naam : {"_RELA", "_RELAAMOU", "_RELABEGI"})
    t[static_cast<size_t>(TagNummer(naam))] = &Relaties;
  for (const char* naam : {"_WITN", "_WITNAMOU", "_WITNBEGI"})
    t[static_cast<size_t>(TagNummer(naam))] = &Getuigenissen;
  for (const char* naam : {"_MARW", "_MARWAMOU", "_MARWBEGI", "_RERW", "_RERWAMOU", "_RERWBEGI"})
    t[static_cast<size_t>(TagNummer(naam))] = &RelatieGetuigen;
  for (const Gebeurtenis& g : kGebeurtenissen)
    for (int16_t tag : {g.tags.test, g.tags.aantal, g.tags.lus})
      t[static_cast<size_t>(tag)] = &GebeurtenisGetuigen;
  t[Tag("_FACT")] = &FeitAantal;
  t[Tag("_FACTAMOU")] = &FeitAantal;
  t[Tag("_FACTBEGI")] = &FeitLus;
  t[Tag("_PHOTAMOU")] = &FotoLus;
  t[Tag("_PHOTBEGI")] = &FotoLus;
  t[Tag("_LOOPBEGI")] = &Lus;
  t[Tag("_FIRS")] = &Firs;
  t[Tag("_LAST")] = &Last;
  t[Tag("_NUMB")] = &Numb;
  t[Tag("_QUAY")] = &Quay;
  t[Tag("_CHILTYPE")] = &OuderType;
  t[Tag("_PARETYPE")] = &OuderType;
  for (const char* naam :
       {"_BIOL", "_ADOP", "_FOST", "_MARR", "_REGI", "_TOGE", "_OTHE", "_UNRE", "_NORE", "_CIVI"})
    t[static_cast<size_t>(TagNummer(naam))] = &IsLidSoort;
  // Kept apart from the member kinds above because within a fact loop this tag asks about the
  // fact.
  t[Tag("_RELI")] = &Reli;
  t[Tag("_RELATYPE")] = &RelaType;
  t[Tag("_WITNTYPE")] = &WitnType;
  for (int16_t tag : kGetuigeRollen) t[static_cast<size_t>(tag)] = &IsGetuigeRol;
}
