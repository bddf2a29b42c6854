// The values of the current person: identity, names, sex, age, notes and
// privacy marks, birth, baptism, death and burial with their registrations,
// and the photo values. Everything is read through the publication filter,
// so a person that may not be published yields nothing here.
#include "reports/engine/persoon_tags.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "app/datum_tekst.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "model/materiaal_lijst.h"
#include "model/materiaal_pad.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/geboorte.h"
#include "records/overlijden.h"
#include "records/text_pools.h"
#include "reports/engine/sjab_set_staat.h"
#include "reports/persoon_data.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"

// The cast down from the record to PersoonData is not checked at run time: it holds only where the
// person of the block really is a PersoonData. It also drops const, so a caller can change the
// member of the running loop. A null person stays null.
PersoonData* PersoonTags::Data(const TagAanroep& a) {
  return const_cast<PersoonData*>(static_cast<const PersoonData*>(a.persoon));
}

namespace {

namespace fs = std::filesystem;

using Tabel = PersoonTags::Tabel;

// Sets the kind together with the value, since Age and other readers look at soort to know that
// datum counts. A date of 0 still makes it a date value.
void DatumWaarde(TagAanroep& a, uint32_t d) {
  a.waarde.soort = 1;
  a.waarde.datum = Datum(d);
}

// The counterpart of DatumWaarde for a time of day: soort 2 says that the value is in tijd.
void Klok(TagAanroep& a, uint32_t ms) {
  a.waarde.soort = 2;
  a.waarde.tijd = static_cast<int32_t>(ms);
}

// Without a person the answer is false, the same as for a bit that is not set. A caller that
// negates the result must reckon with that: "not deceased" is then true for no person at all.
bool Vlag(const TagAanroep& a, uint8_t PERSOON::*byte, uint8_t bit) {
  const PERSOON* p = P(a);
  return p && (p->*byte & bit) != 0;
}

// The person tags that are a pool text of the person record.
struct PersoonPool {
  // A row names the pool as well as the field, because an id has meaning only within its own pool.
  // A field paired with another pool would give an unrelated text.
  int16_t tag;
  int pool;
  uint32_t PERSOON::*veld;
};
// Tags may share a field: _BURIPLAC and _CREMPLAC both read burialPlace, whatever the burial kind
// is. First names and call name are different fields with ids in the same pool.
constexpr PersoonPool kPersoonPools[] = {
    {Tag("_CODE"), kPoolCode, &PERSOON::code},
    {Tag("_NAMEPREF"), kPoolVoorvoegsel, &PERSOON::prefix},
    {Tag("_NAMEFIRS"), kPoolVoornaam, &PERSOON::givenNames},
    {Tag("_NAMENICK"), kPoolVoornaam, &PERSOON::callName},
    {Tag("_NOTE"), kPoolNotitie, &PERSOON::note},
    {Tag("_BIRTPLAC"), kPoolPlaats, &PERSOON::birthPlace},
    {Tag("_BIRTNOTE"), kPoolNotitie, &PERSOON::birthNote},
    {Tag("_BAPTPLAC"), kPoolPlaats, &PERSOON::baptismPlace},
    {Tag("_DEATPLAC"), kPoolPlaats, &PERSOON::deathPlace},
    {Tag("_DEATNOTE"), kPoolNotitie, &PERSOON::deathNote},
    {Tag("_BURIPLAC"), kPoolPlaats, &PERSOON::burialPlace},
    {Tag("_CREMPLAC"), kPoolPlaats, &PERSOON::burialPlace},
};

struct PersoonDatum {
  int16_t tag;
  uint32_t PERSOON::*veld;
};
// _BURIDATE and _CREMDATE read the same date. Which of the two applies follows from _BURI and
// _CREM, not from here.
constexpr PersoonDatum kPersoonDatums[] = {
    {Tag("_BIRTDATE"), &PERSOON::birthDate},  {Tag("_BAPTDATE"), &PERSOON::baptismDate},
    {Tag("_DEATDATE"), &PERSOON::deathDate},  {Tag("_BURIDATE"), &PERSOON::burialDate},
    {Tag("_CREMDATE"), &PERSOON::burialDate},
};

struct PersoonVlag {
  int16_t tag;
  uint8_t PERSOON::*byte;
  uint8_t bit;
};
constexpr PersoonVlag kPersoonVlaggen[] = {
    {Tag("_CHILLESS"), &PERSOON::flagsB, persoon_vlag::kBGeenKinderen},
    {Tag("_RELALESS"), &PERSOON::flagsC, persoon_vlag::kCGeenPartner},
    {Tag("_STIL"), &PERSOON::flagsB, persoon_vlag::kBLevenloos},
    {Tag("_DEAT"), &PERSOON::flagsB, persoon_vlag::kBOverleden},
};

// Tags of the birth record.
struct GeboortePool {
  int16_t tag;
  uint32_t GEBOORTE::*veld;
};
// No pool column is needed, since GeboortePoolTag reads these three fields from the source pool.
constexpr GeboortePool kGeboortePools[] = {
    {Tag("_BIRTSOUR"), &GEBOORTE::birthSource},
    {Tag("_BIRRSOUR"), &GEBOORTE::registrationSource},
    {Tag("_BAPTSOUR"), &GEBOORTE::baptismSource},
};

struct OverlijdenPool {
  int16_t tag;
  int pool;
  uint32_t OVERLIJDEN::*veld;
};
// Unlike the birth table this one has a pool per row, because the cause of death comes from a pool
// of its own and the others are sources.
constexpr OverlijdenPool kOverlijdenPools[] = {
    {Tag("_DEATCAUS"), kPoolOorzaak, &OVERLIJDEN::cause},
    {Tag("_DEATSOUR"), kPoolBron, &OVERLIJDEN::deathSource},
    {Tag("_DEARSOUR"), kPoolBron, &OVERLIJDEN::registrationSource},
    {Tag("_BURISOUR"), kPoolBron, &OVERLIJDEN::burialSource},
    {Tag("_CREMSOUR"), kPoolBron, &OVERLIJDEN::burialSource},
};

// Gives null for a tag without a row. The handlers use the result without a test; that holds as
// long as RegistreerPersoon binds each of them only to the tags of the table it searches.
template <class T, size_t N>
const T* Zoek(const T (&tabel)[N], int16_t tag) {
  for (const T& r : tabel)
    if (r.tag == tag) return &r;
  return nullptr;
}

// A missing or hidden birth or death record reads as all zero.
GEBOORTE Geboorte(Sjab& s, const TagAanroep& a) {
  GEBOORTE g{};
  Stamboom* boom = PersoonTags::Boom(s);
  // The record is cleared again after a failed read, so whatever the call may have filled in
  // before it failed does not reach the report.
  if (boom && a.persoon && !boom->GetGeboorte(a.persoon->persoon.id, g)) g = GEBOORTE{};
  return g;
}

OVERLIJDEN Overlijden(Sjab& s, const TagAanroep& a) {
  OVERLIJDEN o{};
  Stamboom* boom = PersoonTags::Boom(s);
  if (boom && a.persoon && !boom->GetOverlijden(a.persoon->persoon.id, o)) o = OVERLIJDEN{};
  return o;
}

// An absent person leaves the value as it was, and an id of 0 gives an empty text through
// PoolTekst.
int PersoonPoolTag(Sjab& s, TagAanroep& a) {
  const PersoonPool* r = Zoek(kPersoonPools, a.tag);
  if (P(a)) a.waarde.tekst = s.PoolTekst(r->pool, P(a)->*(r->veld), a.in);
  return 0;
}

int PersoonDatumTag(Sjab&, TagAanroep& a) {
  const PersoonDatum* r = Zoek(kPersoonDatums, a.tag);
  // The date kind is set without a person too, with date 0, unlike the pool tags, which then leave
  // the value alone.
  DatumWaarde(a, P(a) ? P(a)->*(r->veld) : 0);
  return 0;
}

int PersoonVlagTag(Sjab&, TagAanroep& a) {
  const PersoonVlag* r = Zoek(kPersoonVlaggen, a.tag);
  Getal(a, Vlag(a, r->byte, r->bit) ? 1 : 0);
  return 0;
}

int GeboortePoolTag(Sjab& s, TagAanroep& a) {
  const GeboortePool* r = Zoek(kGeboortePools, a.tag);
  // A missing record has id 0 in each field, which PoolTekst turns into an empty text, so no
  // separate test for the person or the record is needed.
  a.waarde.tekst = s.PoolTekst(kPoolBron, Geboorte(s, a).*(r->veld), a.in);
  return 0;
}

int OverlijdenPoolTag(Sjab& s, TagAanroep& a) {
  const OverlijdenPool* r = Zoek(kOverlijdenPools, a.tag);
  a.waarde.tekst = s.PoolTekst(r->pool, Overlijden(s, a).*(r->veld), a.in);
  return 0;
}

int CodeInte(Sjab&, TagAanroep& a) {
  if (P(a)) a.waarde.tekst = IntToTekst(static_cast<int32_t>(P(a)->id));
  return 0;
}

int Surn(Sjab& s, TagAanroep& a) {
  const PERSOON* p = P(a);
  if (!p) return 0;
  // Must come before the pool is read: the masked value marks a hidden surname and is not the id
  // of a text.
  if (p->surname == PERSOON::kMaskedSurname) {
    // The settings' text, not the tree's: no files to copy.
    a.waarde.tekst = VeldTekst(Configuratie.Voorkeur.TekstNietPubliek);
    PersoonTags::BoomTekst(s);
    return 0;
  }
  a.waarde.tekst = s.PoolTekst(kPoolAchternaam, p->surname, a.in);
  return 0;
}

int Name(Sjab& s, TagAanroep& a) {
  Stamboom* boom = PersoonTags::Boom(s);
  if (!boom || !a.persoon) return 0;
  const std::string naam = boom->GetVoornaamTekst(*a.persoon, 2);
  // Works on the name before its macros are expanded, since the files to copy are found from the
  // macros in it.
  s.KopieerMateriaal(naam, a.in);
  a.waarde.tekst = boom->ExpandMacros(naam, true);
  PersoonTags::BoomTekst(s);
  return 0;
}

int Sex(Sjab&, TagAanroep& a) {
  const uint8_t sex = P(a) ? P(a)->sex : static_cast<uint8_t>(kGeslachtOnbekend);
  // The number is also the position in the default list below: a man gives 0 and so "M", an
  // unknown sex or no person gives 2 and so "?", and what remains gives 1 and so "V".
  Getal(a, sex == kMan ? 0 : (sex == kGeslachtOnbekend ? 2 : 1));
  // Only when the template gave no choices of its own is the default list put in as its first
  // parameter. The count must be raised with it, or the list would not be seen as given.
  if (a.aantal == 0) {
    a.parms[0] = Parm();
    a.parms[0].soort = Parm::kTekst;
    a.parms[0].tekst = "M;V;?";
    a.aantal = 1;
  }
  return 0;
}

int Male(Sjab&, TagAanroep& a) {
  Getal(a, P(a) && P(a)->sex == kMan ? 1 : 0);
  return 0;
}

int Fema(Sjab&, TagAanroep& a) {
  Getal(a, P(a) && P(a)->sex == kVrouw ? 1 : 0);
  return 0;
}

// Without a parameter this is the age at death or today, from Leeftijd. With a tag as parameter
// that tag is run first and its date is the moment for which the age is worked out.
int Age(Sjab& s, TagAanroep& a) {
  if (!a.persoon) return 0;
  if (a.aantal == 0) {
    a.waarde.tekst = s.Leeftijd(*a.persoon);
    return 0;
  }
  // Only a value tag can give the end date; anything else gives no age.
  if (a.parms[0].soort != Parm::kTag) return 0;
  const int32_t soort = s.tags().GetItem(a.parms[0].getal).soort;
  if (soort != kTagTekst && soort != kTagGetal && soort != kTagDatum && soort != kTagTijd) return 0;
  // The inner tag gets its own value, empty parameter list and escape flag, so running it cannot
  // disturb those of the _AGE call. Person, environment and the input and output are shared with
  // it.
  SjabWaarde eind;
  bool escape = true;
  int aantal = 0;
  Parm geen[kMaxParms];
  TagAanroep sub{a.in, a.uit, eind, a.parms[0].tag, a.persoon, a.env, aantal, geen, escape};
  s.ExecuteTag(sub);
  // Starts from a fresh value, so nothing set earlier remains beside the age text.
  a.waarde = SjabWaarde();
  // The check above also lets text, number and time tags through. Their result has another soort,
  // so an empty date is passed on and LeeftijdOp gives an empty text.
  a.waarde.tekst = s.LeeftijdOp(*a.persoon, eind.soort == 1 ? eind.datum : Datum());
  return 0;
}

// Tells whether the person is private under the mode of the run. The low three bits go before the
// next three: mode 8 asks whether the person is living, but mode 9 has a low bit too and asks only
// for the mark against publication. Mode 0 uses that mark as well.
int Priv(Sjab& s, TagAanroep& a) {
  const int32_t modus = s.privacy_mode;
  int32_t n = 0;
  if (modus == 0 || (modus & 0x07) != 0) {
    n = Vlag(a, &PERSOON::flagsB, persoon_vlag::kBNietPubliceren) ? 1 : 0;
  } else if ((modus & 0x38) != 0) {
    // The answer is reversed here: not marked as deceased counts as private, and that includes a
    // block without a person.
    n = Vlag(a, &PERSOON::flagsB, persoon_vlag::kBOverleden) ? 0 : 1;
  }
  Getal(a, n);
  return 0;
}

// As a test ("_LINK?") whether the person has a page of its own in the
// report; as a text the name of that page under the link pattern.
int Link(Sjab& s, TagAanroep& a) {
  // Looks one character ahead and puts the input back, so the "?" is still there for whoever reads
  // on after this handler.
  const HrdMark mark = a.in.Mark();
  const int c = a.in.GetChar();
  a.in.Restore(mark);
  if (c != '?') {
    if (a.persoon) a.waarde.tekst = s.MaakBestandsnaam(s.link_pattern, a.persoon);
    return 0;
  }
  int32_t n = 0;
  USet* set = s.SetStaat().RapportSet();
  if (set && a.persoon && set->Bevat(PersoonData(*a.persoon, nullptr))) {
    n = 1;
    // The two bits are tested apart, so mode 9 applies both: a person marked against publication
    // and a person not marked as deceased each lose the link. This differs from _PRIV, where the
    // low bits exclude the other test.
    if ((s.privacy_mode & 1) && Vlag(a, &PERSOON::flagsB, persoon_vlag::kBNietPubliceren)) n = 0;
    if ((s.privacy_mode & 8) && !Vlag(a, &PERSOON::flagsB, persoon_vlag::kBOverleden)) n = 0;
  }
  Getal(a, n);
  return 0;
}

// Depends only on the user's settings and gives the same answer for each person.
int PrefProt(Sjab&, TagAanroep& a) {
  Getal(a, Configuratie.Voorkeur.BeveiligdeTekstTonen != 0 ? 1 : 0);
  return 0;
}

int BirtTime(Sjab& s, TagAanroep& a) {
  Klok(a, Geboorte(s, a).birthTime);
  return 0;
}

int BirrDate(Sjab& s, TagAanroep& a) {
  DatumWaarde(a, Geboorte(s, a).registrationDate);
  return 0;
}

// Serves _BIRTLENG and _BIRTWEIG. A value of 0 counts as not filled in and leaves the text unset
// instead of printing "0".
int BirtMaat(Sjab& s, TagAanroep& a) {
  const GEBOORTE g = Geboorte(s, a);
  const uint32_t n = a.tag == Tag("_BIRTLENG") ? g.length : g.weight;
  if (n != 0) a.waarde.tekst = std::to_string(n);
  return 0;
}

// The date and the place come from the person record itself, so no birth record is read. A baptism
// known only by its source therefore gives 0.
int Bapt(Sjab&, TagAanroep& a) {
  Getal(a, P(a) && (P(a)->baptismDate != 0 || P(a)->baptismPlace != 0) ? 1 : 0);
  return 0;
}

int DeatTime(Sjab& s, TagAanroep& a) {
  Klok(a, Overlijden(s, a).deathTime);
  return 0;
}

int DearDate(Sjab& s, TagAanroep& a) {
  DatumWaarde(a, Overlijden(s, a).registrationDate);
  return 0;
}

int BuriType(Sjab&, TagAanroep& a) {
  const bool overleden = Vlag(a, &PERSOON::flagsB, persoon_vlag::kBOverleden);
  // The kind is shifted by one so that 0 stays free for a person not marked as deceased: kind 0
  // gives 1, kind 2 gives 3. P(a) is not null in that branch, because Vlag is true only with a
  // person.
  Getal(a, overleden ? P(a)->burialKind + 1 : 0);
  return 0;
}

int BuriSoort(Sjab&, TagAanroep& a) {
  const bool overleden = Vlag(a, &PERSOON::flagsB, persoon_vlag::kBOverleden);
  // Cremation is the starting value and serves _CREM; the other three tags replace it. A further
  // tag bound to this handler without a line here would test for cremation.
  int soort = kGecremeerd;
  if (a.tag == Tag("_BURI")) soort = kBegraven;
  if (a.tag == Tag("_SCIE")) soort = kTerBeschikking;
  if (a.tag == Tag("_LOST")) soort = kVermist;
  Getal(a, overleden && P(a)->burialKind == soort ? 1 : 0);
  return 0;
}

// A photo whose file is not there, lies outside the material folder or could
// not be placed has no size: the report gets no picture.
bool FotoZonderBeeld(const Sjab& s, Memo& item) {
  // An item that is not a photo is not held back here, so the size it reports itself is used.
  if (dynamic_cast<MemoPhoto*>(&item) == nullptr) return false;
  return !platform::FileExists(item.Bron()) || item.BuitenMap() || s.FotoNietGeplaatst(item.Bron());
}

// The photo of a photo loop's pass, else the person's first photo.
int Foto(Sjab& s, TagAanroep& a) {
  // Keeps the first photo alive until the end of the handler; item only points to it. In a photo
  // loop it stays empty and the item belongs to the loop.
  std::unique_ptr<Memo> eerste;
  Memo* item = a.env.item;
  if (!item && a.persoon) {
    eerste = s.EersteFoto(*a.persoon);
    item = eerste.get();
  }
  if (!item) return 0;
  switch (a.tag) {
    case Tag("_PHOT"):
      a.waarde.tekst = s.PlaatsFoto(*item, a.in);
      break;
    case Tag("_PHOTTITL"):
      if (Stamboom* boom = PersoonTags::Boom(s)) {
        s.KopieerMateriaal(item->omschrijving, a.in);
        a.waarde.tekst = boom->ExpandMacros(item->omschrijving, true);
        PersoonTags::BoomTekst(s);
      }
      break;
    case Tag("_PHOTHEIG"):
      Getal(a, FotoZonderBeeld(s, *item) ? 0 : item->GetHoogte());
      break;
    // This branch serves _PHOTWIDT, the remaining tag registered for this handler.
    default:
      Getal(a, FotoZonderBeeld(s, *item) ? 0 : item->GetBreedte());
      break;
  }
  return 0;
}

// "a_b.jpg" taken: "a_b_2.jpg", "a_b_3.jpg", ...
std::string NaamMetNummer(const std::string& naam, int nummer) {
  // The number goes before the last dot, so the extension keeps its place: "a.b.jpg" with 2
  // becomes "a.b_2.jpg". A name without a dot gets the number at its end.
  const size_t punt = naam.rfind('.');
  const std::string achter = "_" + std::to_string(nummer);
  if (punt == std::string::npos) return naam + achter;
  return naam.substr(0, punt) + achter + naam.substr(punt);
}

// The folders of the path macros, each a file of a text may lie in.
std::vector<std::string> MacroMappen(const Stamboom& boom) {
  // A folder that is not set may come out as an empty string; LigtEchtInMap passes over those.
  const StamboomHeader& h = boom.Header();
  return {StamboomHeader::Pad(h.materialFolder), StamboomHeader::Pad(h.pathVariable1),
          StamboomHeader::Pad(h.pathVariable2), StamboomHeader::Pad(h.pathVariable3),
          StamboomHeader::Pad(h.pathVariable4)};
}

// Inside one of the folders after every link on the way is followed.
bool LigtEchtInMap(const std::vector<std::string>& mappen, const std::string& pad) {
  std::error_code fout;
  // The weak form also accepts a path whose last parts do not exist, so a missing file is not an
  // error here; KopieerMateriaal tests for a regular file afterwards.
  const fs::path echt = fs::weakly_canonical(pad, fout);
  if (fout) return false;
  for (const std::string& map : mappen) {
    if (map.empty() || !LigtInMap(map, pad)) continue;
    const fs::path echte_map = fs::weakly_canonical(map, fout);
    // A folder that cannot be resolved is passed over and the others still get their turn, whereas
    // a failure on the path itself refuses it at once.
    if (fout) continue;
    if (LigtInMap(echte_map.string(), echt.string())) return true;
  }
  return false;
}

// The run's name for the photo's source: its safe name, numbered when
// another source of the run has that name already.
const std::string* RunFotoNaam(std::map<std::string, std::string>& namen,
                               std::set<std::string>& doelen, const MemoPhoto& foto) {
  // The source path is the key, so a photo that occurs with several persons keeps one name during
  // the run. Both collections must be filled together: namen gives the name back, doelen tells
  // which names are taken.
  const std::string bron = foto.Bron();
  auto naam = namen.find(bron);
  if (naam == namen.end()) {
    const std::optional<std::string> veilig = foto.Doelnaam();
    // Without a safe name nothing is recorded, and the caller must handle the null result.
    if (!veilig) return nullptr;
    std::string kandidaat = *veilig;
    // Each try starts again from the safe name, so a third "a.jpg" becomes "a_3.jpg" and not
    // "a_2_3.jpg".
    for (int nummer = 2; doelen.count(kandidaat) != 0; ++nummer)
      kandidaat = NaamMetNummer(*veilig, nummer);
    doelen.insert(kandidaat);
    naam = namen.emplace(bron, kandidaat).first;
  }
  // The pointer stays valid while other photos are added, because inserting into a std::map does
  // not move its entries.
  return &naam->second;
}

}  // namespace

// Names a photo without placing it. The name comes from the same collections PlaatsFoto uses, so
// both tags agree on it. Items that are not photos give an empty text.
std::string Sjab::BenoemFoto(Memo& item) {
  auto* foto = dynamic_cast<MemoPhoto*>(&item);
  if (!foto) return {};
  if (!foto->klaar) {
    // A missing picture gets no name, as _PHOT gives it none.
    if (!platform::FileExists(foto->Bron())) return {};
    const std::string* naam = RunFotoNaam(foto_namen_, foto_doelen_, *foto);
    if (!naam) return {};
    // The name of the run must be set before the target name is made; otherwise the numbering for
    // equal file names would not be passed on.
    foto->vasteDoelnaam = *naam;
    foto->MakeTargetName();
  }
  return foto->doelnaam;
}

// The common way from an id to report text: read it from the pool, copy the files its macros name,
// then expand the macros. An id of 0, no tree, no pool or a failed read each give an empty text.
std::string Sjab::PoolTekst(int pool, uint32_t id, const extendedFile& in) {
  if (!boom_ || id == 0) return {};
  const TxtFile* bron = boom_->Pool(PoolSlot(pool));
  if (!bron) return {};
  const auto gelezen = bron->GetText(id);
  if (!gelezen) return {};
  const std::string tekst(*gelezen);
  KopieerMateriaal(tekst, in);
  // Set only once a text has really been read, so an empty result does not mark the output as tree
  // text.
  boom_tekst_ = true;
  return boom_->ExpandMacros(tekst, true);
}

void Sjab::KopieerMateriaal(std::string_view tekst, const extendedFile& in) {
  // A text without "$" holds no macro, so the search for paths and the building of the folder list
  // are skipped for ordinary texts.
  if (!boom_ || tekst.find('$') == std::string_view::npos) return;
  const std::vector<std::string> paden = boom_->GetMacroPaden(tekst);
  if (paden.empty()) return;
  const std::vector<std::string> mappen = MacroMappen(*boom_);
  for (const std::string& macro_pad : paden) {
    const std::string pad = fs::path(macro_pad).lexically_normal().string();
    // The path is recorded before it is tested, so a file is handled once in a run and a refused
    // one is also reported once, however many texts name it. It is normalised first, so "a/./b"
    // and "a/b" count as the same file.
    if (!gekopieerd_.insert(pad).second) continue;
    const std::string naam = fs::path(pad).filename().string();
    std::error_code fout;
    // A link inside the folder may lead out of it: such a file is not the
    // tree's to hand out.
    if (naam.empty() || naam == "." || naam == ".." || !LigtEchtInMap(mappen, pad) ||
        !fs::is_regular_file(pad, fout) || output_folder.empty()) {
      Error(TranslateTekst("Materiaal niet gekopieerd: ") + pad, 1, in);
      continue;
    }
    // Only the file name is kept: the copy lies directly in the output folder, without the
    // subfolders of its source.
    fs::copy_file(pad, fs::path(output_folder) / naam, fs::copy_options::overwrite_existing, fout);
    // A failed copy is reported and the loop goes on, so the other files of the text are still
    // handled.
    if (fout) Error(TranslateTekst("Materiaal niet gekopieerd: ") + pad, 1, in);
  }
}

// The age in whole years at death, or today for a living person. Baptism stands in for a missing
// birth date and burial for a missing death date.
std::string Sjab::Leeftijd(const PERSOON_REC& persoon) const {
  const PERSOON& p = persoon.persoon;
  if (p.birthDate == 0 && p.baptismDate == 0) return {};
  // Someone marked as deceased without a death or burial date gets no age. Without this line the
  // age would run on until today.
  if (p.deathDate == 0 && p.burialDate == 0 && p.Overleden()) return {};
  const bool vanDoop = p.birthDate == 0;
  const Datum begin(vanDoop ? p.baptismDate : p.birthDate);
  const bool totBegrafenis = p.deathDate == 0 && p.burialDate != 0;
  const Datum eind(p.deathDate != 0 ? p.deathDate : p.burialDate);
  if (begin.JaarVeld() >= 16380) return {};
  // An end date of 0 means that the person is living here, since the deceased without dates have
  // left above. The run may supply its own date of today; otherwise the current date is used.
  const Datum verschil = DatumVerschil(
      eind.GetWaarde() != 0 ? eind : (res_.vandaag ? res_.vandaag() : DatumVandaag()), begin);
  if (verschil.JaarVeld() >= 16380) return {};
  std::string tekst = vanDoop || totBegrafenis ? "~ " : "";
  const std::string teken = KwalificatieTeken(verschil.Kwalificatie());
  if (!teken.empty()) tekst += teken + " ";
  return tekst + IntToTekst(verschil.JaarVeld());
}

// Counts from the birth date only: unlike Leeftijd it does not fall back on the baptism, so
// without a birth date or an end date the text is empty.
std::string Sjab::LeeftijdOp(const PERSOON_REC& persoon, Datum eind) const {
  const Datum begin(persoon.persoon.birthDate);
  if (begin.GetWaarde() == 0 || eind.GetWaarde() == 0) return {};
  return Stamboom::GetLeeftijdTekst(begin, eind);
}

std::unique_ptr<Memo> Sjab::EersteFoto(const PERSOON_REC& persoon) {
  if (!boom_) return nullptr;
  MemoList lijst(boom_);
  lijst.LoadMateriaal(persoon.persoon.id, MemoList::kFoto);
  if (lijst.Count() == 0) return nullptr;
  // The photo is moved out of the list, which is destroyed on return. The caller becomes its owner
  // and must keep it as long as it uses the item.
  return std::move(lijst.First()->item);
}

// Copies a photo to the output folder and gives its name there, or an empty text when that fails.
// A source is copied once per run; failures are kept in foto_mislukt_.
std::string Sjab::PlaatsFoto(Memo& item, const extendedFile& in) {
  auto* foto = dynamic_cast<MemoPhoto*>(&item);
  if (!foto || output_folder.empty()) return {};
  const std::string bron = foto->Bron();
  if (foto->BuitenMap()) {
    // Only the user may hand out a file from outside the material folder,
    // and a report runs without asking.
    if (gekopieerd_.insert(bron).second)
      Error(TranslateTekst("Materiaal niet gekopieerd: ") + bron, 1, in);
    foto_mislukt_.insert(bron);
    return {};
  }
  const std::string* naam = RunFotoNaam(foto_namen_, foto_doelen_, *foto);
  if (!naam) {
    foto_mislukt_.insert(bron);
    return {};
  }
  // The source is in the output folder already, perhaps through another item for the same file, so
  // its name is enough and no second copy is made.
  if (foto_geplaatst_.count(bron) != 0) return *naam;
  // An item named by _PHOTNOCY first is not placed by this pass.
  if (foto->klaar) return foto->doelnaam;
  foto->vasteDoelnaam = *naam;
  std::error_code fout;
  fs::create_directories(output_folder, fout);
  foto->CopyToFolder(output_folder);
  // An empty target name after the copy is the sign that it failed. The source is then noted as
  // failed and not as placed.
  if (foto->doelnaam.empty()) {
    Error(TranslateTekst("Materiaal niet gekopieerd: ") + bron, 1, in);
    foto_mislukt_.insert(bron);
    return {};
  }
  // Recorded only after the copy has succeeded, because the test above hands out the name for such
  // a source without looking at the file again.
  foto_geplaatst_.insert(bron);
  return foto->doelnaam;
}

// Fills the slots for the person, with the tag number as index. The tables are walked with the
// handler that searches that same table; this pairing is what lets the handlers use the result of
// Zoek without a test for null.
void PersoonTags::RegistreerPersoon(Tabel& t) {
  for (const PersoonPool& r : kPersoonPools) t[static_cast<size_t>(r.tag)] = &PersoonPoolTag;
  for (const PersoonDatum& r : kPersoonDatums) t[static_cast<size_t>(r.tag)] = &PersoonDatumTag;
  for (const PersoonVlag& r : kPersoonVlaggen) t[static_cast<size_t>(r.tag)] = &PersoonVlagTag;
  for (const GeboortePool& r : kGeboortePools) t[static_cast<size_t>(r.tag)] = &GeboortePoolTag;
  for (const OverlijdenPool& r : kOverlijdenPools)
    t[static_cast<size_t>(r.tag)] = &OverlijdenPoolTag;
  t[Tag("_CODEINTE")] = &CodeInte;
  t[Tag("_SURN")] = &Surn;
  t[Tag("_NAME")] = &Name;
  t[Tag("_SEX")] = &Sex;
  t[Tag("_MALE")] = &Male;
  t[Tag("_FEMA")] = &Fema;
  t[Tag("_AGE")] = &Age;
  t[Tag("_PRIV")] = &Priv;
  t[Tag("_LINK")] = &Link;
  t[Tag("_PREFPROT")] = &PrefProt;
  t[Tag("_BIRTTIME")] = &BirtTime;
  t[Tag("_BIRRDATE")] = &BirrDate;
  t[Tag("_BIRTLENG")] = &BirtMaat;
  t[Tag("_BIRTWEIG")] = &BirtMaat;
  t[Tag("_BAPT")] = &Bapt;
  t[Tag("_DEATTIME")] = &DeatTime;
  t[Tag("_DEARDATE")] = &DearDate;
  t[Tag("_BURITYPE")] = &BuriType;
  for (const char* naam : {"_CREM", "_BURI", "_SCIE", "_LOST"})
    t[static_cast<size_t>(TagNummer(naam))] = &BuriSoort;
  for (const char* naam : {"_PHOT", "_PHOTTITL", "_PHOTHEIG", "_PHOTWIDT"})
    t[static_cast<size_t>(TagNummer(naam))] = &Foto;
}
