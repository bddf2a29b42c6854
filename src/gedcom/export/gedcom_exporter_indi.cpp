// The INDI record of one person, and the families, sources and notes it
// refers to gathered for the records written after the last person.
#include <algorithm>
#include <cstring>
#include <set>

#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom/format/tekst_vul.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/archive.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/overlijden.h"
#include "records/text_pools.h"

namespace gedcom {
namespace {

// Turns one stored person into the lines of its INDI record, in three steps: the head, the
// relations, the tail. WriteIndi runs the three in a row on the loop's thread. WriteDeel instead
// writes heads and tails for a whole part into a buffer of its own, and NeemOver later pastes them
// into the main buffer with the relations written between them. The relations stay with the loop
// because they fill the shared table of families, where the person that comes first decides who
// gets which place. Pointers to sources and notes go through helpers while the lines are written,
// and the FAM records follow from the gathered families.
bool Vrouw(const PERSOON& p) { return p.sex == kVrouw; }

}  // namespace

// Counts the person only after the head was written, so one that is missing or withheld adds
// neither lines nor a number to the result.
void GedcomExporter::WriteIndi(uint32_t persoonId) {
  PERSOON p;
  if (!WriteIndiKop(persoonId, p)) return;
  WriteRelaties(p);
  WriteIndiStaart(p);
  ++resultaat_->personen;
}

// Returns false before the first line is written, so a person left out leaves no half record in
// the buffer. On true p holds the stored person or its masked copy, and WriteRelaties and
// WriteIndiStaart must be given that same p.
bool GedcomExporter::WriteIndiKop(uint32_t persoonId, PERSOON& p) {
  const PERSOON* opgeslagen = boom_.Personen().FindPersoon(persoonId);
  if (opgeslagen == nullptr) {
    GeenPersoon(persoonId);
    return false;
  }
  // A person the filter passes unmasked (asked once, for the links to it
  // too) is written as stored; only a masked one needs the filter's copy.
  if (InBestand(persoonId, true)) {
    p = *opgeslagen;
  } else {
    // The filter works on a copy because it may change the record it is given; the stored person
    // stays as it is.
    PERSOON_REC rec = boom_.Personen().Kopie(*opgeslagen);
    if (!boom_.CheckPrivacyfilter(rec, true)) return false;
    p = rec.persoon;
  }
  // The surname id doubles as the mark of a masked person. WriteIndiStaart tests the same value,
  // so head and tail agree without a flag between them.
  const bool gemaskeerd = p.surname == PERSOON::kMaskedSurname;
  // The number in the file is the export id, while look-ups in the tree go on using p.id. A
  // pointer to this record must be built with GetExportId too, as WriteGetuigen does.
  const Getal id(boom_.GetExportId(p.id));
  wie_ = "@I";
  wie_ += id;
  wie_ += '@';
  // Set before the first line, so that characters reported from here on are put down to this
  // person.
  schrijver_.SetWie(wie_);
  Regel(0, wie_, " INDI", false);
  Regel(1, "RIN ", id, true);
  if (gemaskeerd) {
    // A masked person carries nothing of its own but its sex and its place
    // among its relatives.
    Regel(1, "NAME /" + opties_.tekstNietPubliek + "/", true);
  } else {
    if (opties_.code) {
      const std::string code = Tekst(kPoolCode, p.code);
      if (!code.empty()) {
        Regel(1, "REFN ", code, true);
        SortAs(2, "_REFN", kPoolCode, p.code);
      }
    }
    WriteNaam(p);
  }
  // An unknown sex gives no SEX line at all; a value other than female or unknown is written as M.
  if (p.sex == kVrouw) {
    Regel(1, "SEX F", false);
  } else if (p.sex != kGeslachtOnbekend) {
    Regel(1, "SEX M", false);
  }
  if (!gemaskeerd) {
    WriteGeboorteEnOverlijden(p);
    WriteFeiten(p.id);
    if (opties_.materiaal) WriteMateriaal(p.id);
    if (opties_.uitbreidingen) WriteVlaggen(p);
    if (opties_.notitiePersoon) NotitieVerwijzing(1, p.note);
    if (opties_.getuigen) WriteGetuigen(p.id);
  }
  return true;
}

// A writer of parts only notes the id. NeemOver calls this same method again on the main exporter,
// where hoofd_ is null, and the line then reaches the log in the order of the persons.
void GedcomExporter::GeenPersoon(uint32_t persoonId) {
  if (hoofd_ != nullptr) {
    bijvangst_.push_back({Bijvangst::Soort::PersoonOntbreekt, 0, persoonId});
    return;
  }
  Weggelaten(Vul(TranslateTekst("GEDCOM export: persoon %s bestaat niet en is weggelaten"),
                 {std::to_string(persoonId)}));
}

// Must follow the relations: its level 1 lines close the record. A masked person stops at once,
// since the dates of entry and change are data of its own.
void GedcomExporter::WriteIndiStaart(const PERSOON& p) {
  if (p.surname == PERSOON::kMaskedSurname) return;
  if (opties_.uitbreidingen) {
    // Three cases: neither date gives _NEW with TYPE 3; an entry date gives _NEW with the stored
    // origin and the date; only a change date gives no _NEW, just the CHAN below.
    if (p.entryDate == 0 && p.changeDate == 0) {
      Regel(1, "_NEW", false);
      Regel(2, "TYPE 3", false);
    } else if (p.entryDate != 0) {
      Regel(1, "_NEW", false);
      NummerRegel(2, "TYPE ", p.origin);
      schrijver_.WriteDate(2, Datum(p.entryDate));
      // TIME is one level below DATE. Without a DATE line it would hang under the TYPE line, so it
      // is written only when the date is.
      if (schrijver_.SchrijftDatum(Datum(p.entryDate)))
        Regel(3, "TIME ", TijdMsToTekstSeconden(p.entryTime), false);
    }
  }
  // A change without a date to write is no CHAN structure.
  if (p.changeDate != 0 && schrijver_.SchrijftDatum(Datum(p.changeDate))) {
    Regel(1, "CHAN", false);
    schrijver_.WriteDate(2, Datum(p.changeDate));
    Regel(3, "TIME ", TijdMsToTekstSeconden(p.changeTime), false);
  }
}

// Runs on a writer of its own, with its own buffer, notes and messages. It leaves out
// WriteRelaties and only records where the lines of the relations belong, so NeemOver has to
// finish the work person by person.
void GedcomExporter::WriteDeel(std::span<const uint32_t> ids) {
  buffer_.clear();
  bijvangst_.clear();
  schrijver_.LeegMeldingen();
  deelPersonen_.clear();
  deelMislukt_ = false;
  // The positions count from the start of the part, not of the person, so the end of one person is
  // the start of the next.
  const auto plek = [&] {
    return DeelPlek{buffer_.size(), bijvangst_.size(), schrijver_.Meldingen().size()};
  };
  try {
    deelPersonen_.reserve(ids.size());
    for (const uint32_t id : ids) {
      DeelPersoon& d = deelPersonen_.emplace_back();
      // For a person left out p is unset, so the tail is skipped and kop and eind come out equal.
      // What was noted about it still lies before kop.
      d.geschreven = WriteIndiKop(id, d.p);
      d.kop = plek();
      if (d.geschreven) WriteIndiStaart(d.p);
      d.eind = plek();
    }
  } catch (const std::exception&) {
    deelMislukt_ = true;  // the loop writes this part itself
  }
}

// Must be called for k = 0, 1, 2 and so on, with van starting at zero, because the start of a
// person is known only as the end of the one before. If person 0 ended at byte 950 and person 1
// has kop 1800 and eind 1900, bytes 950 to 1800 are appended, then the relations, then 1800 to
// 1900.
void GedcomExporter::NeemOver(const GedcomExporter& w, size_t k, DeelPlek& van) {
  const DeelPersoon& d = w.deelPersonen_[k];
  // Hands on the messages from van up to tot and moves van along, so the second call for a person
  // takes only those of its tail.
  const auto meldingen = [&](size_t tot) {
    schrijver_.NeemMeldingen(
        std::span(w.schrijver_.Meldingen()).subspan(van.meldingen, tot - van.meldingen));
    van.meldingen = tot;
  };
  // Replays the notes through the main exporter's own methods, so that a text missing in several
  // parts is still logged once.
  const auto bijvangst = [&](size_t tot) {
    for (; van.bijvangst < tot; ++van.bijvangst) {
      const Bijvangst& b = w.bijvangst_[van.bijvangst];
      if (b.soort == Bijvangst::Soort::TekstOntbreekt) {
        Ontbreekt(b.pool, b.id);
      } else {
        GeenPersoon(b.id);
      }
    }
  };
  // Done before the test of geschreven: a person that does not exist wrote no lines, but its note
  // has to reach the log.
  bijvangst(d.kop.bijvangst);
  meldingen(d.kop.meldingen);
  if (d.geschreven) {
    buffer_.append(w.buffer_, van.bytes, d.kop.bytes - van.bytes);
    // Its families' lines are pointers and tags: the set holds all of them,
    // so no character of theirs needs the person's name.
    WriteRelaties(d.p);
    buffer_.append(w.buffer_, d.kop.bytes, d.eind.bytes - d.kop.bytes);
    bijvangst(d.eind.bijvangst);
    meldingen(d.eind.meldingen);
    ++resultaat_->personen;
  }
  // Needed for persons left out as well, and the only place where van.bytes moves; the byte
  // positions above rely on it keeping its old value until here.
  van = d.eind;
}

// Builds given names, slash, prefix, surname, slash: "Jan", "van" and "Dijk" become "Jan/van
// Dijk/". The level 2 and 3 lines that follow all hang under this NAME line.
void GedcomExporter::WriteNaam(const PERSOON& p) {
  const std::string achternaam = Tekst(kPoolAchternaam, p.surname);
  const std::string voorvoegsel = Tekst(kPoolVoorvoegsel, p.prefix);
  const std::string voornamen = Tekst(kPoolVoornaam, p.givenNames);
  std::string& naam = naam_;
  naam = voornamen;
  naam += '/';
  naam += voorvoegsel;
  // A prefix ending in an apostrophe is joined to the surname: "d'" and "Ancona" give "d'Ancona",
  // where "van" gets a blank behind it.
  if (!voorvoegsel.empty() && voorvoegsel.back() != '\'') naam += ' ';
  naam += achternaam;
  naam += '/';
  Regel(1, "NAME ", naam, true);
  // A reader takes the surname from between the first two slashes, so a
  // slash inside a part moves it: the parts then follow on lines of their
  // own, before the sort forms that refer to them. An empty SPFX or SURN
  // clears what the slashes made of the NAME line.
  const auto heeftSchuin = [](const std::string& t) { return t.find('/') != std::string::npos; };
  const bool schuin = heeftSchuin(voornamen) || heeftSchuin(voorvoegsel) || heeftSchuin(achternaam);
  if (schuin) {
    if (!voornamen.empty()) Regel(2, "GIVN ", voornamen, true);
    // The tag goes without its trailing blank when there is no value, so the empty line is just "2
    // SPFX".
    Regel(2, voorvoegsel.empty() ? "SPFX" : "SPFX ", voorvoegsel, true);
    // Sits directly under SPFX at level 3. When the prefix is not kept apart, its sort form goes
    // out as _NAMEPREF at level 2 below instead, so it is written once in either case.
    if (opties_.voorvoegselApart) SortAs(3, "_SPFX", kPoolVoorvoegsel, p.prefix);
    Regel(2, achternaam.empty() ? "SURN" : "SURN ", achternaam, true);
  }
  if (!achternaam.empty()) SortAs(2, "_SURN", kPoolAchternaam, p.surname);
  if (!voornamen.empty()) SortAs(2, "_NAMEFIRS", kPoolVoornaam, p.givenNames);
  if (!opties_.voorvoegselApart && !voorvoegsel.empty())
    SortAs(2, "_NAMEPREF", kPoolVoorvoegsel, p.prefix);
  // The schuin case has already written SPFX and its sort form; without this test both would
  // appear twice.
  if (opties_.voorvoegselApart && !voorvoegsel.empty() && !schuin) {
    Regel(2, "SPFX ", voorvoegsel, true);
    SortAs(3, "_SPFX", kPoolVoorvoegsel, p.prefix);
  }
  const std::string roepnaam = Tekst(kPoolVoornaam, p.callName);
  if (!roepnaam.empty()) {
    Regel(2, "NICK ", roepnaam, true);
    SortAs(3, "_NICK", kPoolVoornaam, p.callName);
  }
}

// Decides first which event stands for the birth and which for the death, because the note of each
// may be written under one event only. The lines then follow in the order birth, birth
// registration, baptism, death, death registration, burial.
void GedcomExporter::WriteGeboorteEnOverlijden(const PERSOON& p) {
  GEBOORTE g{};
  // Emptied again after a failed read, so that nothing left in the struct can count as a detail of
  // the birth. The death below is treated the same way.
  if (!boom_.GetGeboorte(p.id, g)) g = GEBOORTE{};
  OVERLIJDEN o{};
  if (!boom_.GetOverlijden(p.id, o)) o = OVERLIJDEN{};
  const auto leeg = [&](int pool, uint32_t id) { return TekstLeeg(pool, id); };
  const bool levenloos = p.Levenloos();

  // 1: there is something of the birth itself; 2: only of the baptism; 0: of neither. A person
  // with just a baptism date gets 2, so no BIRT is written and the birth note moves to CHR.
  int geboorte = 0;
  if (g.birthTime != 0 || g.weight != 0 || g.length != 0 || p.birthDate != 0 || levenloos ||
      !leeg(kPoolBron, g.birthSource) || !leeg(kPoolPlaats, p.birthPlace)) {
    geboorte = 1;
  } else if (p.baptismDate != 0 || !leeg(kPoolPlaats, p.baptismPlace) ||
             !leeg(kPoolBron, g.baptismSource)) {
    geboorte = 2;
  }
  // The same scheme for the death: 1 for the death or its registration, 2 for the burial alone, 0
  // for neither. It only steers where the death note goes; whether DEAT is written depends on
  // Overleden.
  int overlijden = 0;
  if (p.deathDate != 0 || o.registrationDate != 0 || !leeg(kPoolPlaats, p.deathPlace) ||
      !leeg(kPoolBron, o.deathSource) || !leeg(kPoolOorzaak, o.cause) ||
      !leeg(kPoolBron, o.registrationSource)) {
    overlijden = 1;
  } else if (p.burialDate != 0 || !leeg(kPoolPlaats, p.burialPlace) ||
             !leeg(kPoolBron, o.burialSource)) {
    overlijden = 2;
  }
  const bool geboorteNotitie = opties_.notitieGeboorte && !leeg(kPoolNotitie, p.birthNote);
  const bool overlijdenNotitie = opties_.notitieOverlijden && !leeg(kPoolNotitie, p.deathNote);

  if (geboorte == 1) {
    Regel(1, "BIRT ", false);
    if (levenloos) Regel(2, "TYPE stillborn", false);
    schrijver_.WriteDate(2, Datum(p.birthDate));
    Plaats(p.birthPlace);
    if (opties_.uitbreidingen) {
      if (g.weight != 0) Regel(2, "_WEIGHT ", std::to_string(g.weight), true);
      if (g.length != 0) Regel(2, "_LENGTH ", std::to_string(g.length), true);
      if (g.birthTime != 0) Regel(2, "_HELMROD_TIME ", TijdMsToTekstSeconden(g.birthTime), false);
    }
    BronVerwijzing(2, g.birthSource);
    if (geboorteNotitie) NotitieVerwijzing(2, p.birthNote);
  } else if (geboorte == 0 && geboorteNotitie) {
    Regel(1, "BIRT ", false);
    NotitieVerwijzing(2, p.birthNote);
  }
  // The registration is an event of its own at level 1, so it comes after the last level 2 line of
  // BIRT; lines written later would belong to the registration.
  if (g.registrationDate != 0 || !leeg(kPoolBron, g.registrationSource)) {
    Regel(1, "EVEN", false);
    Regel(2, "TYPE birth registration", false);
    schrijver_.WriteDate(2, Datum(g.registrationDate));
    BronVerwijzing(2, g.registrationSource);
  }
  // Tested apart from geboorte, since a person with both events gets BIRT and CHR. The note goes
  // here only when geboorte is 2, that is when BIRT did not take it.
  if (p.baptismDate != 0 || !leeg(kPoolPlaats, p.baptismPlace) ||
      !leeg(kPoolBron, g.baptismSource)) {
    Regel(1, "CHR ", false);
    schrijver_.WriteDate(2, Datum(p.baptismDate));
    Plaats(p.baptismPlace);
    BronVerwijzing(2, g.baptismSource);
    if (geboorteNotitie && geboorte == 2) NotitieVerwijzing(2, p.birthNote);
  }

  if (p.Overleden()) {
    Regel(1, "DEAT ", false);
    schrijver_.WriteDate(2, Datum(p.deathDate));
    Plaats(p.deathPlace);
    // Covers 0 as well as 1: a death without details still takes the note. With 2 the burial below
    // has it.
    if (overlijdenNotitie && overlijden != 2) NotitieVerwijzing(2, p.deathNote);
    const std::string oorzaak = Tekst(kPoolOorzaak, o.cause);
    if (!oorzaak.empty()) {
      Regel(2, "CAUS ", oorzaak, true);
      SortAs(3, "_CAUS", kPoolOorzaak, o.cause);
    }
    if (opties_.uitbreidingen && o.deathTime != 0)
      Regel(2, "_HELMROD_TIME ", TijdMsToTekstSeconden(o.deathTime), false);
    // Has to come before the registration, whose level 1 line ends the DEAT structure.
    BronVerwijzing(2, o.deathSource);
    if (o.registrationDate != 0 || !leeg(kPoolBron, o.registrationSource)) {
      Regel(1, "EVEN", false);
      Regel(2, "TYPE death registration", false);
      schrijver_.WriteDate(2, Datum(o.registrationDate));
      BronVerwijzing(2, o.registrationSource);
    }
  }
  if (p.burialDate != 0 || !leeg(kPoolPlaats, p.burialPlace) || !leeg(kPoolBron, o.burialSource)) {
    static constexpr const char* kEigen[] = {"_HELMROD_TBS", "_HELMROD_VRM", "_HELMROD_ONB"};
    // Without a tag of its own the burial stays an event with the Dutch
    // name of its kind, so that no date or place is lost.
    static constexpr const char* kNamen[] = {"ter beschikking van de wetenschap", "vermist",
                                             "onbekend"};
    if (p.burialKind == kGecremeerd) {
      Regel(1, "CREM ", false);
    } else if (p.burialKind == kBegraven) {
      Regel(1, "BURI ", false);
    } else if (p.burialKind <= kBegrafenisOnbekend && opties_.uitbreidingen) {
      Regel(1, std::string(kEigen[p.burialKind - 2]) + " ", false);
    } else {
      // Reached with the extensions off, or for a kind above kBegrafenisOnbekend. The latter has
      // no entry in kNamen and gets the general word "begrafenis".
      Regel(1, "EVEN", false);
      Regel(2,
            std::string("TYPE ") +
                (p.burialKind <= kBegrafenisOnbekend ? kNamen[p.burialKind - 2] : "begrafenis"),
            false);
    }
    schrijver_.WriteDate(2, Datum(p.burialDate));
    Plaats(p.burialPlace);
    BronVerwijzing(2, o.burialSource);
    if (overlijdenNotitie && overlijden == 2) NotitieVerwijzing(2, p.deathNote);
  }
}

// Gives each accepted fact a level 1 line by its type and then hangs note, period and source under
// it at level 2. feiten_ is a member so that its room is reused from person to person.
void GedcomExporter::WriteFeiten(uint32_t persoonId) {
  std::vector<FEIT>& feiten = feiten_;
  boom_.GetFeiten(persoonId, feiten, -1, true);
  for (const FEIT& f : feiten) {
    // The range test comes first because the type is used as an index into the options right after
    // it.
    if (f.type < 0 || f.type > kFeitSoortMax || !opties_.feit[static_cast<size_t>(f.type)])
      continue;
    const int pool = FeitWaardeVan(f.type).pool;
    // Occupation and religion are stored in fields of their own, other types in value. The id must
    // match the pool chosen above, or a text of another kind would be looked up.
    const uint32_t waardeId = f.type == kFeitBeroep    ? f.occupation
                              : f.type == kFeitReligie ? f.religion
                                                       : f.value;
    const std::string waarde = Tekst(pool, waardeId);
    // Writes the sort form of the fact's value. The caller gives the level, one deeper than the
    // line just written: 2 straight under the level 1 line, 3 after a TYPE line.
    const auto soort = [&](const char* tag, int level) {
      if (!waarde.empty()) SortAs(level, tag, pool, waardeId);
    };
    if (f.type == kFeitAdres) {
      const std::string plaats = Tekst(kPoolPlaats, f.place);
      const std::string land = Tekst(kPoolLand, f.country);
      // The postal code is a field of fixed size that may be filled to its last byte without a
      // closing zero, so the length is bounded by the size of the field.
      const std::string postcode(f.postalCode.data(),
                                 strnlen(f.postalCode.data(), f.postalCode.size()));
      Regel(1, "RESI ", false);
      Regel(2, "ADDR ", waarde, true);
      if (!postcode.empty()) {
        // Postal code and place share one continuation line of the address: "1234 AB" and
        // "Utrecht" give "CONT 1234 AB Utrecht". The sort form then goes to level 4 under it;
        // without a postal code it sits at level 3 under ADDR.
        Regel(3, "CONT " + postcode + (plaats.empty() ? "" : " " + plaats), true);
        soort("_ADDR", 4);
        Regel(3, "POST ", postcode, true);
      } else {
        soort("_ADDR", 3);
      }
      if (!plaats.empty()) {
        Regel(3, "CITY ", plaats, true);
        SortAs(4, "_PLAC", kPoolPlaats, f.place);
      }
      if (!land.empty()) {
        Regel(3, "CTRY ", land, true);
        SortAs(4, "_CTRY", kPoolLand, f.country);
      }
    } else {
      switch (f.type) {
        case kFeitBeroep:
          Regel(1, "OCCU ", waarde, true);
          soort("_OCCU", 2);
          break;
        case kFeitReligie:
          Regel(1, "RELI ", waarde, true);
          soort("_RELI", 2);
          break;
        case kFeitCategorie:
          Regel(1, "EVEN", false);
          Regel(2, "TYPE ", waarde, true);
          soort("_EVEN", 3);
          break;
        case kFeitFunctie:
          Regel(1, "EVEN ", waarde, true);
          Regel(2, "TYPE functie", false);
          soort("_EVEN", 3);
          break;
        case kFeitHeerlijkheid:
          Regel(1, "PROP ", waarde, true);
          Regel(2, "TYPE heerlijkheid", false);
          soort("_PROP", 3);
          break;
        case kFeitOnderscheiding:
          Regel(1, "EVEN ", waarde, true);
          Regel(2, "TYPE onderscheiding", false);
          soort("_EVEN", 3);
          break;
        case kFeitOpleiding:
          Regel(1, "EDUC ", waarde, true);
          soort("_EDUC", 2);
          break;
        case kFeitPredikaat:
          Regel(1, "EVEN ", waarde, true);
          Regel(2, "TYPE predikaat", false);
          soort("_EVEN", 3);
          break;
        case kFeitTitel:
          Regel(1, "TITL ", waarde, true);
          soort("_TITL", 2);
          break;
        case kFeitVermelding:
          if (opties_.uitbreidingen) {
            // The occupation of the mention survives only in the own tag.
            Regel(1, "_MENT ", Tekst(kPoolBeroep, f.occupation), true);
            Regel(2, "TYPE ", waarde, true);
          } else {
            Regel(1, "EVEN ", waarde, true);
            Regel(2, "TYPE vermelding", false);
          }
          soort("_EVEN", 3);
          break;
        default:
          break;
      }
      // An address has already named its place as CITY. For other facts the place is written only
      // with the extensions.
      if (opties_.uitbreidingen) Plaats(f.place);
    }
    // Level 2 returns to the fact's level 1 line, however deep the lines before it went.
    NotitieVerwijzing(2, f.note);
    schrijver_.WritePeriod(2, Datum(f.fromDate), Datum(f.untilDate));
    BronVerwijzing(2, f.source);
  }
}

void GedcomExporter::WriteMateriaal(uint32_t persoonId) {
  std::vector<ARCHIVE> materiaal;
  boom_.GetMateriaal(persoonId, materiaal);
  for (const ARCHIVE& a : materiaal) {
    // Tested before the photo rule, so with both options on the result is the first public photo
    // and not a non-public one that comes earlier.
    if (opties_.alleenPubliek && !a.Publiek()) continue;
    if (opties_.eenFoto && a.kind != kFoto) continue;
    WriteObje(a);
    if (opties_.eenFoto) break;
  }
}

// The order of the lines is fixed here, not by the bits. Only WriteIndiKop calls it, for an
// unmasked person and with the extensions on.
void GedcomExporter::WriteVlaggen(const PERSOON& p) {
  using namespace persoon_vlag;
  const auto vlag = [&](bool aan, const char* tag) {
    if (aan) Regel(1, tag, false);
  };
  vlag(p.Has(p.flagsB, kBGeenKinderen), "_NOCHILD");
  vlag(p.Has(p.flagsC, kCGeenPartner), "_NOPARTNER");
  vlag(p.Has(p.flagsC, kCKinderVolgorde), "_SORTCHILD");
  vlag(p.Has(p.flagsC, kCPartnerVolgorde), "_SORTPARTNER");
  vlag(boom_.Header().referencePersonId == p.id, "_REFERENCE");
  const uint32_t uitzoeken[3] = {p.research1, p.research2, p.research3};
  const uint8_t bits[3] = {kBUitzoeken1, kBUitzoeken2, kBUitzoeken3};
  for (int i = 0; i < 3; ++i) {
    const std::string t = Tekst(kPoolUitzoeken, uitzoeken[i]);
    // Without a category text neither line is written, even when the flag is set. With one, the
    // first field can give "_INQUVAR1" for the flag and gives "_INQUVAR1CAT" followed by the text.
    if (t.empty()) continue;
    const std::string n = std::to_string(i + 1);
    vlag(p.Has(p.flagsB, bits[i]), ("_INQUVAR" + n).c_str());
    Regel(1, "_INQUVAR" + n + "CAT " + t, true);
  }
  vlag(p.Has(p.flagsA, kAVet), "_BOLD");
  vlag(p.Has(p.flagsA, kACursief), "_ITALIC");
  vlag(p.Has(p.flagsA, kAOnderstreept), "_UNDERLINE");
  if (p.HeeftEigenKleur()) Regel(1, "_COLOR ", std::to_string(p.colour), true);
  vlag(p.Has(p.flagsA, kAUitzoekenGeboorte), "_INQUBIRT");
  vlag(p.Has(p.flagsA, kAUitzoekenRelatie), "_INQURELA");
  vlag(p.Has(p.flagsA, kAUitzoekenKinderen), "_INQUCHIL");
  vlag(p.Has(p.flagsA, kAUitzoekenOverlijden), "_INQUDEAT");
  vlag(p.Has(p.flagsC, kCGeenControle), "_NOCHECK");

  const bool toestemming = p.Has(p.flagsC, kCToestemmingPubliceren);
  const bool uitgesloten = p.Has(p.flagsB, kBNietPubliceren);
  const bool notitie = opties_.notitieDiversen && !TekstLeeg(kPoolNotitie, p.publicationNote);
  // The _PRIVACY line is written only when at least one line follows under it.
  if (toestemming || uitgesloten || notitie) {
    Regel(1, "_PRIVACY", false);
    if (toestemming) Regel(2, "_PUBLISH", false);
    if (uitgesloten) Regel(2, "_OBJECTION", false);
    if (notitie) NotitieVerwijzing(2, p.publicationNote);
  }
}

// Writes an ASSO for each event the person witnessed, provided its target is in the file. All
// tests come before the first line, so a link that is passed over leaves nothing behind.
void GedcomExporter::WriteGetuigen(uint32_t persoonId) {
  PERSOON_RELATIE& lijst = getuigenissen_;
  lijst.clear();
  boom_.AddGetuigenissen(persoonId, lijst);
  for (const PEREL& e : lijst) {
    const Koppeling& k = e.koppeling;
    std::string doel, type, rela;
    if (k.kind == kIsGetuigeHuwelijk || k.kind == kIsGetuigeRegistratie) {
      // The relation is in the file only with both of its partners. The
      // partner links are read as stored: one that the relation query would
      // pass over names a person missing or withheld, not in the file.
      bool beide = false;
      // personB is one partner of the witnessed marriage. The other is found among that person's
      // own partner links by the relation id, and both must be unmasked.
      if (k.relationId != 0 && InBestand(k.personB, true)) {
        for (const Koppeling& pk : relaties::KoppelingenVan(boom_.koppelingen, k.personB)) {
          if (pk.kind == kPartner && pk.relationId == k.relationId && InBestand(pk.personB, true))
            beide = true;
        }
      }
      if (!beide) continue;
      // Families are numbered by relation id, the same number the FAMS and FAMC lines use; persons
      // below go by their export id.
      doel = "@F" + std::to_string(k.relationId) + "@";
      type = "FAM";
      if (k.kind == kIsGetuigeRegistratie) {
        rela = "registered";
      } else {
        rela = k.subKind == 0   ? "civil"
               : k.subKind == 1 ? "religious"
               : k.subKind == 2 ? "licence"
                                : "";
      }
    } else if (k.kind == kIsGetuigeGeboorte || k.kind == kIsGetuigeOverlijden) {
      if (!InBestand(k.personB, true)) continue;
      doel = "@I" + std::to_string(boom_.GetExportId(k.personB)) + "@";
      type = "INDI";
      if (k.kind == kIsGetuigeGeboorte) {
        rela = k.subKind == 0 ? "birth registration" : "baptize";
      } else {
        rela = k.subKind == 0 ? "death registration" : "burial";
      }
    } else {
      continue;
    }
    if (!boom_.IsKoppelingZichtbaar(k)) continue;
    Regel(1, "ASSO ", doel, false);
    if (opties_.uitbreidingen && k.quality != 0)
      Regel(2, "_QUAY ", std::to_string(k.quality), false);
    Regel(2, "TYPE ", type, false);
    Regel(2, "RELA ", rela, true);
  }
}

// Writes the FAMS and FAMC lines and fills in the families on the way. The order matters: partner
// links and relations without a link settle the places and FAMS lines first, and the children rely
// on both.
void GedcomExporter::WriteRelaties(const PERSOON& p) {
  const bool vrouw = Vrouw(p);
  // Masked persons pass here, unlike with witnesses. The test for the file comes first, so a
  // missing relation is logged only for someone who is in it.
  const auto geldig = [&](const Koppeling& k) {
    const uint32_t ander = k.personB;
    if (!InBestand(ander)) return false;
    if (k.relationId == 0) {
      Weggelaten(Vul(TranslateTekst("GEDCOM export: koppeling van %s naar %s zonder relatie is "
                                    "weggelaten"),
                     {std::to_string(p.id), std::to_string(ander)}));
      return false;
    }
    return true;
  };
  const auto fams = [&](uint32_t relatie) { NummerRegel(1, "FAMS @F", relatie, "@"); };
  // A person has few relations: a short list beats a set.
  std::vector<uint32_t>& famsGeschreven = famsGeschreven_;
  famsGeschreven.clear();
  // The same relation can turn up as a partner link, without a link and through several children;
  // this keeps it to one FAMS line per person.
  const auto nieuweFams = [&](uint32_t relatie) {
    if (std::find(famsGeschreven.begin(), famsGeschreven.end(), relatie) != famsGeschreven.end())
      return false;
    famsGeschreven.push_back(relatie);
    return true;
  };
  // The relation queries pass over links to persons that do not exist; the
  // log names them.
  const relaties::KoppelingRun koppelingen = relaties::KoppelingenVan(boom_.koppelingen, p.id);
  for (const Koppeling& k : koppelingen) {
    if (k.kind >= kPartner && k.kind <= kKind &&
        boom_.Personen().FindPersoon(k.personB) == nullptr) {
      Weggelaten(Vul(TranslateTekst("GEDCOM export: koppeling van %s naar de ontbrekende persoon "
                                    "%s is weggelaten"),
                     {std::to_string(p.id), std::to_string(k.personB)}));
    }
  }
  // The links of one kind in the order of the relation query. A single link
  // needs no sorting, and one to a missing or withheld person fails geldig
  // as the query would have left it out: it is taken as it is. So are
  // parents of one family in one way (the usual two): whichever comes first
  // gives the same FAMC and PEDI lines.
  const auto vanSoort = [&](int16_t soort, int16_t eigenVolgorde) -> const std::vector<Koppeling>& {
    std::vector<Koppeling>& uit = vanSoort_;
    uit.clear();
    for (const Koppeling& k : koppelingen) {
      if (k.kind == soort) uit.push_back(k);
    }
    const auto eenGezin = [&] {
      return std::all_of(uit.begin(), uit.end(), [&](const Koppeling& k) {
        return k.relationId != 0 && k.relationId == uit[0].relationId &&
               k.subKind == uit[0].subKind;
      });
    };
    // Children whose families list them already (the second parent's turn)
    // change nothing that depends on their order, as long as their families
    // have their FAMS lines, at most one child is new to its family and no
    // child has two links to one family.
    const auto volgordeVrij = [&] {
      bool nieuwKind = false;
      for (auto k = uit.begin(); k != uit.end(); ++k) {
        if (k->relationId == 0) return false;
        // Two links to the same child in one family would both set its quality, and the last one
        // wins; the order then matters and the query has to decide it.
        for (auto eerder = uit.begin(); eerder != k; ++eerder) {
          if (eerder->relationId == k->relationId && eerder->personB == k->personB) return false;
        }
        // A family still without its FAMS line would get it in the order of the children, so the
        // short cut is refused.
        if (std::find(famsGeschreven_.begin(), famsGeschreven_.end(), k->relationId) ==
            famsGeschreven_.end())
          return false;
        // Looks the family up without making it; the index operator would add an empty one.
        const ExportGezin* g = gezinnen_.Zoek(k->relationId);
        const bool bekend = g != nullptr && std::any_of(g->kinderen.begin(), g->kinderen.end(),
                                                        [&](const ExportGezin::Kind& b) {
                                                          return b.persoon == k->personB;
                                                        });
        if (!bekend) {
          // One new child is appended behind the others wherever it stands in the list. With two,
          // their mutual order would show in the family.
          if (nieuwKind) return false;
          nieuwKind = true;
        }
      }
      return true;
    };
    if (uit.size() <= 1 || (soort == kOuder && eenGezin()) || (soort == kKind && volgordeVrij()))
      return uit;
    uit.clear();
    boom_.GetRelaties(p.id, soort, eigenVolgorde, relaties_);
    for (const PEREL& e : relaties_) uit.push_back(e.koppeling);
    return uit;
  };

  for (const Koppeling& k :
       vanSoort(kPartner, p.Has(p.flagsC, persoon_vlag::kCPartnerVolgorde) ? 1 : 0)) {
    if (!geldig(k)) continue;
    ExportGezin& g = gezinnen_[k.relationId];
    // The person already has a place here, from an earlier link to the same relation; going on
    // would put it in the second place too.
    if (g.man == p.id || g.vrouw == p.id) continue;
    // The first partner takes the place of its own sex, a second of the same sex the other one. Of
    // two men, 7 and then 9, 7 becomes man and 9 vrouw; of two women the second becomes man.
    if ((!vrouw && g.man == 0) || (vrouw && g.vrouw != 0)) {
      g.man = p.id;
    } else {
      g.vrouw = p.id;
    }
    g.kwaliteit = k.quality;
    if (nieuweFams(g.nummer)) fams(g.nummer);
  }
  // Relations that no partner link names: one partner, or the person as
  // both partners.
  const bool zonderLink = p.id >= merken_.size() || (merken_[p.id] & kZonderLink) != 0;
  for (auto [it, eind] = zonderLink ? zonderLink_.equal_range(p.id)
                                    : std::make_pair(zonderLink_.end(), zonderLink_.end());
       it != eind; ++it) {
    const auto [relatie, zelf] = it->second;
    ExportGezin& g = gezinnen_[relatie];
    if (zelf) {
      g.man = g.vrouw = p.id;
    } else if (g.man == 0 && g.vrouw == 0) {
      (vrouw ? g.vrouw : g.man) = p.id;
    }
    if ((g.man == p.id || g.vrouw == p.id) && nieuweFams(g.nummer)) fams(g.nummer);
  }

  for (const Koppeling& k :
       vanSoort(kKind, p.Has(p.flagsC, persoon_vlag::kCKinderVolgorde) ? 1 : 0)) {
    if (!geldig(k)) continue;
    ExportGezin& g = gezinnen_[k.relationId];
    // A parent known only through a child takes the place of its sex if that is free, unless it
    // already holds the other one. If the place belongs to someone else, the parent gets no FAMS
    // line below.
    if (!vrouw && g.man == 0 && g.vrouw != p.id) g.man = p.id;
    if (vrouw && g.vrouw == 0 && g.man != p.id) g.vrouw = p.id;
    if ((g.man == p.id || g.vrouw == p.id) && nieuweFams(g.nummer)) fams(g.nummer);
    const uint32_t kind = k.personB;
    ExportGezin::Kind* gevonden = nullptr;
    // Father and mother each bring the same child. If the father gives child 12 quality 3 and the
    // mother quality 1, the second finds the entry of the first and the family holds one child, 12
    // with 3 and 1.
    for (ExportGezin::Kind& bekend : g.kinderen) {
      if (bekend.persoon == kind) gevonden = &bekend;
    }
    if (gevonden == nullptr) {
      g.kinderen.push_back({kind, 0, 0});
      // Taken after the push_back, which may move the entries in memory.
      gevonden = &g.kinderen.back();
    }
    (vrouw ? gevonden->kwaliteitVrouw : gevonden->kwaliteitMan) = k.quality;
  }

  std::vector<uint32_t>& famc = famc_;
  famc.clear();
  for (const Koppeling& k : vanSoort(kOuder, 0)) {
    // One FAMC per family: with two parents of the same relation the first link decides the PEDI
    // line and the second is skipped.
    if (!geldig(k) || std::find(famc.begin(), famc.end(), k.relationId) != famc.end()) continue;
    famc.push_back(k.relationId);
    NummerRegel(1, "FAMC @F", k.relationId, "@");
    static constexpr const char* kPedi[] = {"", "adopted", "foster", "steph", "legal"};
    // The range test guards the table. Kind 0 has no PEDI line; kind 2, for example, gives "PEDI
    // foster".
    if (k.subKind >= 1 && k.subKind <= 4) Regel(2, std::string("PEDI ") + kPedi[k.subKind], false);
  }
}

}  // namespace gedcom
