// The events of a relation in the GEDCOM import: marriage, banns, divorce
// and two tags of one other program, and the qualities of partner and child
// links.
#include <charconv>

#include "app/datum_tekst.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "gedcom/import/gedcom_import.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"

namespace gedcom {

namespace {

// The fields of one of the dated events of a relation.
struct Gebeurtenis {
  // These point into the HUWELIJK that is being read and own nothing, so they may be used only as
  // long as that record stays in place.
  uint32_t* datum;
  uint32_t* plaats;
  uint32_t* bron;
};

// One TYPE word with what it stands for: the code goes back to the caller, the form goes into the
// relation.
struct RelatieWoord {
  const char* woord;
  // ConvertMarr tests only for 1, the words that send date, place and source to the church fields.
  int code;
  uint16_t vorm;
};

// Words must be in lower case here, because the value from the file is lowered before an exact
// comparison. The first match wins.
constexpr RelatieWoord kRelatieWoorden[] = {
    {"religious", 1, kHuwelijk},
    {"licence", 1, kHuwelijk},
    {"church marriage", 1, kHuwelijk},
    {"registered", 2, kGeregistreerdPartnerschap},
    {"partnership", 2, kGeregistreerdPartnerschap},
    {"partners", 3, kSamenleven},
    {"non-marrial", 3, kSamenleven},
    {"non-marital", 4, 3},
    {"unknown", 4, 3},
    {"none", 5, kGeenRelatie},
    {"not given", 6, kOnbekendeRelatievorm},
};

}  // namespace

// Sets h.form as a side effect and returns the code of the word. A word that is not in the table,
// or an empty value, gives kHuwelijk and 0. With several TYPE lines each call overwrites the form,
// so the last one decides.
int Gedcom::ReadRelationType(HUWELIJK& h) {
  const std::string w = LowerCaseTekst(Trim(curValue_));
  for (const RelatieWoord& r : kRelatieWoorden) {
    if (w == r.woord) {
      h.form = r.vorm;
      return r.code;
    }
  }
  h.form = kHuwelijk;
  return 0;
}

void Gedcom::ConvertMarr(HUWELIJK& h, std::string& note) {
  // The TYPE lines are read first: they decide whether the dates that
  // follow in the file, or precede, are those of the church.
  int code = 0;
  // The place is remembered so that the same lines can be read twice: once for TYPE, once for the
  // rest.
  const size_t eerste = nextIndex_;
  const uint32_t level = curLevel_;
  // Only a TYPE directly below the event counts; one that hangs deeper, under a source for
  // instance, is passed over. Without any TYPE the code stays 0 and h.form keeps the value it had.
  while (NextLine() && curLevel_ > level)
    if (curTag_ == tag::kType && curLevel_ == level + 1) code = ReadRelationType(h);
  // Both must be put back, or the second pass would start after the event and measure levels from
  // the wrong line. curTag_ is not restored here, so it cannot serve as the context for LoopSub,
  // as it does in ConvertMarb.
  nextIndex_ = eerste;
  curLevel_ = level;
  // "TYPE religious" gives code 1, so a DATE goes to churchDate. "TYPE registered" gives 2 and the
  // date goes to civilDate; only the form then tells it from a marriage.
  const Gebeurtenis g = code == 1 ? Gebeurtenis{&h.churchDate, &h.churchPlace, &h.churchSource}
                                  : Gebeurtenis{&h.civilDate, &h.civilPlace, &h.civilSource};
  LoopSub(note, 82, true, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, *g.datum, false);
        return;
      case tag::kDateX:
        DatumNaar(note, *g.datum, true);
        return;
      case tag::kPlac:
        // An empty PLAC leaves a place that was read earlier as it is.
        if (!Trim(curValue_).empty()) *g.plaats = StoreText(kPoolPlaats, Trim(curValue_));
        return;
      // The alias is applied to the place as it stands now, so the PLAC line has to come first.
      case tag::kPlacAs:
        ZetAlias(kPoolPlaats, *g.plaats);
        return;
      case tag::kSour:
        *g.bron = VoegTekstToe(kPoolBron, *g.bron, PoolTekst(kPoolBron, ReadSourceText()));
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kWitn:
        AppendNote(note, Trim(curValue_), "Getuige: ");
        return;
      default:
        ReportUnsupported(note, 82, false);
    }
  });
}

// The target fields are chosen once, from the form h has at this call. For a registered
// partnership they are the church fields, which ConvertOrdi and a religious ConvertMarr fill too;
// for other forms they are the banns fields.
void Gedcom::ConvertMarb(HUWELIJK& h, std::string& note) {
  // Kept before LoopSub, since curTag_ changes with each line read below.
  const TagType context = curTag_;
  const bool kennisgeving = h.form == kGeregistreerdPartnerschap;
  uint32_t& datum = kennisgeving ? h.churchDate : h.bannsDate;
  uint32_t& plaats = kennisgeving ? h.churchPlace : h.bannsPlace;
  uint32_t& bron = kennisgeving ? h.churchSource : h.bannsSource;
  LoopSub(note, context, false, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, datum, false);
        return;
      case tag::kDateX:
        DatumNaar(note, datum, true);
        return;
      case tag::kPlac:
        TekstNaar(kPoolPlaats, plaats);
        return;
      case tag::kPlacAs:
        ZetAlias(kPoolPlaats, plaats);
        return;
      case tag::kSour:
        bron = VoegTekstToe(kPoolBron, bron, PoolTekst(kPoolBron, ReadSourceText()));
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      default:
        ReportUnsupported(note, context, false);
    }
  });
}

void Gedcom::ConvertDiv(HUWELIJK& h, std::string& note) {
  // A DIV says that the relation ended. With no TYPE that names the kind
  // and no date to show the end ("1 DIV Y", a bare "1 DIV"), it ends as
  // pronounced, which the export writes back; "N" says it did not end.
  const std::string waarde = LowerCaseTekst(Trim(curValue_));
  // Worked out before LoopSub moves curValue_ on. For an empty or other value both are false, and
  // then the date decides.
  const bool ja = waarde == "y" || waarde == "yes";
  const bool nee = waarde == "n" || waarde == "no";
  LoopSub(note, 50, false, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, h.divorceDate, false);
        return;
      case tag::kDateX:
        DatumNaar(note, h.divorceDate, true);
        return;
      case tag::kPlac:
        TekstNaar(kPoolPlaats, h.divorcePlace);
        return;
      case tag::kPlacAs:
        ZetAlias(kPoolPlaats, h.divorcePlace);
        return;
      case tag::kCaus:
        TekstNaar(kPoolRedenScheiding, h.divorceReason);
        return;
      case tag::kCausAs:
        ZetAlias(kPoolRedenScheiding, h.divorceReason);
        return;
      // Another word leaves the kind alone, so the test after the loop still applies.
      case tag::kType: {
        const std::string w = LowerCaseTekst(Trim(curValue_));
        if (w == "uitgesproken") h.SetScheiding(kUitgesproken);
        if (w == "geregistreerd") h.SetScheiding(kGeregistreerd);
        return;
      }
      case tag::kSour:
        h.divorceSource =
            VoegTekstToe(kPoolBron, h.divorceSource, PoolTekst(kPoolBron, ReadSourceText()));
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      default:
        ReportUnsupported(note, 50, false);
    }
  });
  // This must follow the loop, which may set the kind or the date. "DIV Y" with a date ends as
  // pronounced; a bare DIV with a date keeps kGeenScheiding, as the date already shows the end. A
  // kind set by TYPE is never overwritten, not even by "N".
  if (h.Scheiding() == kGeenScheiding && !nee && (ja || h.divorceDate == 0))
    h.SetScheiding(kUitgesproken);
}

// Fills the same church fields as a MARR with a religious TYPE. Witnesses and the church have no
// field here and go to the note, with a prefix that tells them apart.
void Gedcom::ConvertOrdi(HUWELIJK& h, std::string& note) {
  LoopSub(note, 96, false, [&] {
    switch (curTag_) {
      case tag::kDate:
        DatumNaar(note, h.churchDate, false);
        return;
      case tag::kDateX:
        DatumNaar(note, h.churchDate, true);
        return;
      case tag::kPlac:
        TekstNaar(kPoolPlaats, h.churchPlace);
        return;
      case tag::kSour:
        h.churchSource =
            VoegTekstToe(kPoolBron, h.churchSource, PoolTekst(kPoolBron, ReadSourceText()));
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText());
        return;
      case tag::kWitn:
        AppendNote(note, Trim(curValue_), "Kerkelijk huwelijk (getuige): ");
        return;
      case tag::kChur:
        AppendNote(note, Trim(curValue_), "Kerkelijk huwelijk (kerk): ");
        return;
      default:
        ReportUnsupported(note, 96, false);
    }
  });
}

// Nothing is stored in the relation itself: each detail becomes a prefixed piece of the note.
void Gedcom::ConvertLiv(HUWELIJK& h, std::string& note) {
  (void)h;
  // The flag belongs to the importer, so the message appears once and not for each relation.
  if (!livGemeld_) {
    livGemeld_ = true;
    Melding(TranslateTekst("Er zijn gegevens over samenleven in de notities van het huwelijk "
                           "opgenomen."),
            false, CurRegel());
  }
  LoopSub(note, tag::kLiv, false, [&] {
    DatumLezing d;
    switch (curTag_) {
      case tag::kDate:
      case tag::kDateX:
        // A range or period keeps its text: the note is its only place.
        if (LeesDatum(note, d))
          AppendNote(
              note, d.eerste == d.tweede ? DatumToTekst(d.eerste, 0, true) : std::string(curValue_),
              "Samenleven (datum): ");
        return;
      case tag::kPlac:
        AppendNote(note, Trim(curValue_), "Samenleven (plaats): ");
        return;
      case tag::kNote:
        AppendNote(note, ReadNoteText(), "Samenleven (notitie): ");
        return;
      case tag::kSour:
        AppendNote(note, PoolTekst(kPoolBron, ReadSourceText()), "Samenleven (bron): ");
        return;
      default:
        ReportUnsupported(note, tag::kLiv, false);
    }
  });
}

// Only a line below the partner's: a _QUAY of the family is not his.
int32_t Gedcom::ReadQuality(std::string& note) {
  int32_t uit = 0;
  const uint32_t level = curLevel_;
  // Only the very next line is looked at. A number that cannot be read counts as 0, the same as no
  // quality at all.
  if (NextLine() && curLevel_ > level && curTag_ == tag::kQuay && !curValue_.empty()) {
    if (!LeesGetal(note, uit)) uit = 0;
    return uit;
  }
  // The line was not a quality, so it is given back for the caller to read.
  HandBack();
  return 0;
}

// Both results start at 0. Separate husband and wife lines replace what a combined value gave if
// they come later in the file.
void Gedcom::ReadChildQuality(std::string& note, int32_t& vader, int32_t& moeder) {
  vader = moeder = 0;
  const uint32_t level = curLevel_;
  while (NextLine() && curLevel_ > level) {
    int32_t w = 0;
    if (curValue_.empty()) continue;
    if (curTag_ == tag::kQuay && LeesGetal(note, w)) {
      // The combined value holds the father in bits 4 to 7 and the mother in bits 0 to 3; the
      // lowest set bit gives the quality. So 36 (0x24) gives father 1 and mother 2. An empty half
      // leaves its result unchanged.
      for (int b = 0; b < 4; ++b)
        if (w & (0x10 << b)) {
          vader = b;
          break;
        }
      for (int b = 0; b < 4; ++b)
        if (w & (0x01 << b)) {
          moeder = b;
          break;
        }
    } else if (curTag_ == tag::kQuayHusb && LeesGetal(note, w)) {
      vader = w;
    } else if (curTag_ == tag::kQuayWife && LeesGetal(note, w)) {
      moeder = w;
    }
  }
  HandBack();
}

// Relies on curHandler_ belonging to the current line. A handler without a case here does nothing
// and reports nothing, so a new relation event needs its own case.
void Gedcom::ConvertRelatieHandler(HUWELIJK& h, std::string& note) {
  switch (curHandler_) {
    case Handler::Marr:
      return ConvertMarr(h, note);
    case Handler::Marb:
      return ConvertMarb(h, note);
    case Handler::Div:
      return ConvertDiv(h, note);
    case Handler::Ordi:
      return ConvertOrdi(h, note);
    case Handler::Liv:
      return ConvertLiv(h, note);
    default:
      break;
  }
}

}  // namespace gedcom
