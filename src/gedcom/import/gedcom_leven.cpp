// Birth, baptism, death and burial of a person in the GEDCOM import. The
// birth and death records are kept here while the INDI record is read and
// written once after it: the person is new, so nothing stored can be read
// back, and the publication filter never hides what an earlier structure of
// the same person wrote. The date lines of every handler are read here
// too: what a DATE or _DATE value gives a date field, and what it leaves in
// the note beside it.
#include <cctype>
#include <string>
#include <string_view>

#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "gedcom/format/tekst_vul.h"
#include "gedcom/import/gedcom_import.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace gedcom {

namespace {

// A date that kept no year: "1908 ?" reads the mark after the year as a
// year of its own, "MAY ?" names no year at all.
bool ZonderJaar(const DatumLezing& d) {
  const auto zonder = [](Datum x) { return x.GetWaarde() != 0 && x.JaarVeld() == 0; };
  return zonder(d.eerste) || zonder(d.tweede);
}

// A date text without the second parts of its dual years that name the
// year after the first ("1733/34" gives "1733"); "1637/36" stays, as does a
// text without one.
std::string ZonderDubbelJaar(std::string_view t) {
  const auto cijfer = [&t](size_t i) {
    return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]));
  };
  std::string uit;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '/' && i > 0 && cijfer(i - 1) && cijfer(i + 1)) {
      size_t begin = i;
      while (begin > 0 && cijfer(begin - 1)) --begin;
      size_t eind = i + 1;
      while (cijfer(eind)) ++eind;
      if (VolgendJaar(t.substr(begin, i - begin), t.substr(i + 1, eind - i - 1)) != 0) {
        i = eind - 1;
        continue;
      }
    }
    uit += t[i];
  }
  return uit;
}

}  // namespace

DatumLezing Gedcom::LeesPeriode(std::string_view tekst) {
  // The plain forms are read more cheaply than they are looked up.
  if (DatumLezing l; ParsePlainDate(tekst, l)) return l;
  if (tekst.size() <= korteDatums_.kLang) return korteDatums_.Lees(tekst);
  if (tekst.size() <= langeDatums_.kLang) return langeDatums_.Lees(tekst);
  return ParseDatePeriod(tekst);
}

bool Gedcom::LeesDatum(std::string& note, DatumLezing& uit) {
  uit = LeesPeriode(curValue_);
  // Without its mark a doubtful digit would read as another year.
  if ((uit.begrip == DatumBegrip::NietBegrepen ||
       (uit.begrip == DatumBegrip::Benaderd && ZonderJaar(uit))) &&
      !TwijfelCijfer(curValue_)) {
    // Read again without what stands after the last letter or digit; what
    // still keeps no year is not understood.
    std::string_view kern = Trim(curValue_);
    while (!kern.empty() && !std::isalnum(static_cast<unsigned char>(kern.back())))
      kern.remove_suffix(1);
    if (kern.size() < Trim(curValue_).size()) {
      const DatumLezing opnieuw = ParseDatePeriod(kern);
      if (opnieuw.begrip != DatumBegrip::NietBegrepen && !ZonderJaar(opnieuw)) {
        uit = opnieuw;
        uit.begrip = DatumBegrip::Benaderd;
      }
    }
  }
  // A date without a year is no date: the text stays in the note.
  if (uit.begrip != DatumBegrip::NietBegrepen && ZonderJaar(uit))
    uit = DatumLezing{Datum(), Datum(), DatumBegrip::NietBegrepen};
  if (uit.begrip == DatumBegrip::NietBegrepen) {
    Melding(Vul(TranslateTekst("Regel %s: datum niet begrepen, in de notitie bewaard: %s"),
                {std::to_string(CurRegel()), std::string(curValue_)}),
            true, CurRegel());
    AppendNote(note, curValue_, "Datum: ");
    return false;
  }
  if (uit.begrip == DatumBegrip::Benaderd) {
    // A dual year ("1733/34") is ordinary GEDCOM and read whole as its
    // later year: told, but no error among the real ones, and told so only
    // when that year was kept. One whose second part names another year
    // ("1637/36") keeps its first year and is told as read in part.
    const bool dubbel = ParseDatePeriod(ZonderDubbelJaar(curValue_)).begrip == DatumBegrip::Exact &&
                        (uit.eerste.GetWaarde() == 0 || JaarBekend(uit.eerste)) &&
                        (uit.tweede.GetWaarde() == 0 || JaarBekend(uit.tweede));
    Melding(Vul(TranslateTekst(dubbel ? "Regel %s: dubbel jaartal, het latere jaar bewaard: %s"
                                      : "Regel %s: datum benaderd gelezen: %s"),
                {std::to_string(CurRegel()), std::string(curValue_)}),
            !dubbel, CurRegel());
    // What was read stands in the field, the text as it was beside it.
    AppendNote(note, curValue_, "Datum: ");
  }
  return true;
}

// A date line into a date field: the first DATE fills it, _DATE (vervang)
// overrides what stands there. A field holds one date: of a range or period
// the first end is taken (the second when there is none) and the text goes
// into the note beside it.
void Gedcom::DatumNaar(std::string& note, uint32_t& veld, bool vervang) {
  DatumLezing d;
  if (!LeesDatum(note, d) || (!vervang && veld != 0)) return;
  const uint32_t eerste = d.eerste.GetWaarde(), tweede = d.tweede.GetWaarde();
  veld = eerste != 0 ? eerste : tweede;
  if (eerste == tweede) return;
  if (d.begrip != DatumBegrip::Benaderd) AppendNote(note, curValue_, "Datum: ");
  Melding(
      Vul(TranslateTekst("Regel %s: het veld houdt een datum; de tekst staat in de notitie: %s"),
          {std::to_string(CurRegel()), std::string(curValue_)}),
      true, CurRegel());
}

void Gedcom::BeginZijrecords(uint32_t persoonId) {
  geboorte_ = GEBOORTE{};
  geboorte_.personId = persoonId;
  overlijden_ = OVERLIJDEN{};
  overlijden_.personId = persoonId;
  heeftGeboorte_ = heeftOverlijden_ = false;
  geboorteNotitie_.clear();
  overlijdenNotitie_.clear();
  publicatieNotitie_.clear();
}

// The notes go into the person; the side records are written by the caller
// once the person is in the tree.
void Gedcom::SchrijfZijrecords(PERSOON_REC& r) {
  PERSOON& p = r.persoon;
  p.birthNote = StoreText(kPoolNotitie, geboorteNotitie_);
  p.deathNote = StoreText(kPoolNotitie, overlijdenNotitie_);
  p.publicationNote = StoreText(kPoolNotitie, publicatieNotitie_);
}

void Gedcom::ConvertBirt(PERSOON_REC& r) {
  PERSOON& p = r.persoon;
  heeftGeboorte_ = true;
  std::string& note = geboorteNotitie_;
  LoopSub(note, tag::kBirt, false, [&] {
    int32_t getal = 0;
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, p.birthDate, false);
        return;
      case tag::kDateX:
        DatumNaar(note, p.birthDate, true);
        return;
      case tag::kPlac:
        TekstNaar(kPoolPlaats, p.birthPlace);
        return;
      case tag::kPlacAs:
        ZetAlias(kPoolPlaats, p.birthPlace);
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kSour:
        geboorte_.birthSource = ReadSourceText();
        return;
      case tag::kType:
        for (const char* w : {"stillborn", "stillbirth", "inanimate", "doodgeboren", "levenloos"})
          if (curValue_.find(w) != std::string_view::npos) p.SetLevenloos(true);
        return;
      case tag::kTime:
        geboorte_.birthTime = p.birthTime = TekstToTijdMs(Trim(curValue_));
        return;
      case tag::kWeight:
        if (!curValue_.empty() && LeesGetal(note, getal))
          geboorte_.weight = static_cast<uint32_t>(getal);
        return;
      case tag::kLength:
        if (!curValue_.empty() && LeesGetal(note, getal))
          geboorte_.length = static_cast<uint32_t>(getal);
        return;
      default:
        ReportUnsupported(note, tag::kBirt, false);
    }
  });
}

void Gedcom::ConvertBapm(PERSOON_REC& r) {
  PERSOON& p = r.persoon;
  heeftGeboorte_ = true;
  std::string& note = geboorteNotitie_;
  LoopSub(note, 17, false, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, p.baptismDate, false);
        return;
      case tag::kDateX:
        DatumNaar(note, p.baptismDate, true);
        return;
      case tag::kPlac:
        TekstNaar(kPoolPlaats, p.baptismPlace);
        return;
      case tag::kPlacAs:
        ZetAlias(kPoolPlaats, p.baptismPlace);
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kSour:
        geboorte_.baptismSource = ReadSourceText();
        return;
      case tag::kWitn:
        AppendNote(note, ReadNoteText(), "Getuige: ");
        return;
      default:
        ReportUnsupported(note, 17, false);
    }
  });
}

void Gedcom::ConvertDeat(PERSOON_REC& r) {
  PERSOON& p = r.persoon;
  heeftOverlijden_ = true;
  PERSOON::Set(p.flagsB, persoon_vlag::kBOverleden, true);
  std::string& note = overlijdenNotitie_;
  LoopSub(note, 47, false, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, p.deathDate, false);
        return;
      case tag::kDateX:
        DatumNaar(note, p.deathDate, true);
        return;
      case tag::kPlac:
        TekstNaar(kPoolPlaats, p.deathPlace);
        return;
      case tag::kPlacAs:
        ZetAlias(kPoolPlaats, p.deathPlace);
        return;
      case tag::kCaus:
        TekstNaar(kPoolOorzaak, overlijden_.cause);
        return;
      case tag::kCausAs:
        ZetAlias(kPoolOorzaak, overlijden_.cause);
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kSour:
        overlijden_.deathSource = ReadSourceText();
        return;
      case tag::kTime:
        overlijden_.deathTime = TekstToTijdMs(Trim(curValue_));
        return;
      default:
        ReportUnsupported(note, 47, false);
    }
  });
}

void Gedcom::ConvertBuri(PERSOON_REC& r, uint8_t soort) {
  PERSOON& p = r.persoon;
  heeftOverlijden_ = true;
  p.burialKind = soort;
  PERSOON::Set(p.flagsB, persoon_vlag::kBOverleden, true);
  const TagType context = curTag_;
  std::string& note = overlijdenNotitie_;
  LoopSub(note, context, false, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, p.burialDate, false);
        return;
      case tag::kDateX:
        DatumNaar(note, p.burialDate, true);
        return;
      case tag::kPlac:
        TekstNaar(kPoolPlaats, p.burialPlace);
        return;
      case tag::kPlacAs:
        ZetAlias(kPoolPlaats, p.burialPlace);
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kSour:
        overlijden_.burialSource = ReadSourceText();
        return;
      case tag::kWitn:
        AppendNote(note, ReadNoteText(), "Getuige: ");
        return;
      default:
        ReportUnsupported(note, context, false);
    }
  });
}

// Called on the EVEN line whose TYPE names the registration.
void Gedcom::ConvertBirthRegistration(PERSOON_REC&) {
  heeftGeboorte_ = true;
  ConvertRegistratie(geboorteNotitie_, geboorte_.registrationDate, geboorte_.registrationSource);
}

void Gedcom::ConvertDeathRegistration(PERSOON_REC&) {
  heeftOverlijden_ = true;
  ConvertRegistratie(overlijdenNotitie_, overlijden_.registrationDate,
                     overlijden_.registrationSource);
}

// A birth or death registration: its date (the first DATE, or _DATEX over
// it), its sources and its notes.
void Gedcom::ConvertRegistratie(std::string& note, uint32_t& datum, uint32_t& bron) {
  LoopSub(note, tag::kEven, true, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, datum, false);
        return;
      case tag::kDateX:
        DatumNaar(note, datum, true);
        return;
      case tag::kSour:
        bron = VoegTekstToe(kPoolBron, bron, PoolTekst(kPoolBron, ReadSourceText()));
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      default:
        ReportUnsupported(note, tag::kEven, false);
    }
  });
}

void Gedcom::ConvertPrivacy(PERSOON_REC& r) {
  PERSOON& p = r.persoon;
  std::string& note = publicatieNotitie_;
  LoopSub(note, 159, false, [&] {
    switch (curTag_) {
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kPublish:
        PERSOON::Set(p.flagsC, persoon_vlag::kCToestemmingPubliceren, true);
        return;
      case tag::kPrivate:
      case tag::kObjection:
        PERSOON::Set(p.flagsB, persoon_vlag::kBNietPubliceren, true);
        return;
      default:
        ReportUnsupported(note, 159, false);
    }
  });
}

}  // namespace gedcom
