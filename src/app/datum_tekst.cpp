/*
 * Turns packed dates and moments into text for the screen, for reports in words and for GEDCOM
 * lines. The main formatter puts a qualifier or feast name in front and then joins the day, month
 * and year parts, leaving out the empty ones; the timestamp texts build on it. Names and words
 * pass through the translation, while the GEDCOM codes are fixed English. The only changeable
 * state is the date separator: one set by the program wins over the one derived from the regional
 * settings, which is worked out once, at first use.
 */
#include "app/datum_tekst.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "app/kalender.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"

// Indexed by month minus 1, so a caller must first rule out month 0 and the codes above 12.
const char* const GedcomMaanden[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

namespace {

// Guards scheiding_vast, in which an empty string means that no separator was set.
std::mutex scheiding_mutex;
std::string scheiding_vast;  // set by SetDatumScheidingsteken

// The separator between the first two fields of the locale's date format,
// e.g. "-" of "%d-%m-%Y". Only ASCII is taken, at most 2 characters.
std::string RegionaalScheidingsteken() {
  const char* naam = nullptr;
  // The POSIX order of precedence; a variable that is set but empty counts as not set.
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      naam = v;
      break;
    }
  }
  const std::string locale_naam = naam ? naam : "";
  // Without regional settings the program keeps its own Dutch default.
  if (locale_naam.empty() || locale_naam == "C" || locale_naam == "POSIX" ||
      locale_naam.rfind("C.", 0) == 0)
    return "-";
  // A separate locale object, so the locale of the process stays as it is.
  locale_t loc = newlocale(LC_TIME_MASK, locale_naam.c_str(), static_cast<locale_t>(nullptr));
  if (!loc) return "-";
  // Copied into a string, because the returned pointer need not stay valid after freelocale.
  const std::string formaat = nl_langinfo_l(D_FMT, loc);
  freelocale(loc);
  std::string sep;
  size_t i = formaat.find('%');
  if (i == std::string::npos) return "-";
  // Steps over the "%" and its letter: in "%d-%m-%Y" the scan starts at index 2, takes "-" and
  // stops at the next "%".
  i += 2;
  while (i < formaat.size() && formaat[i] != '%' && sep.size() < 2) {
    const unsigned char c = static_cast<unsigned char>(formaat[i]);
    if (c < 0x20 || c >= 0x80) return "-";
    sep += formaat[i++];
  }
  return sep.empty() ? "-" : sep;
}

std::string Getal2(int n) { return PadGetal(n, '0', 2); }

}  // namespace

std::string DatumScheidingsteken() {
  {
    std::lock_guard<std::mutex> lock(scheiding_mutex);
    if (!scheiding_vast.empty()) return scheiding_vast;
  }
  // Initialised once, outside the lock; later changes to the environment have no effect.
  static const std::string regionaal = RegionaalScheidingsteken();
  return regionaal;
}

void SetDatumScheidingsteken(const std::string& scheidingsteken) {
  std::lock_guard<std::mutex> lock(scheiding_mutex);
  // Keeps at most two bytes; an empty text brings back the regional separator.
  scheiding_vast = scheidingsteken.substr(0, 2);
}

std::string WeekdagNaam(int dag) {
  static const char* const kNamen[7] = {"zondag",    "maandag", "dinsdag", "woensdag",
                                        "donderdag", "vrijdag", "zaterdag"};
  if (dag < 1 || dag > 7) return "";
  return TranslateTekst(kNamen[dag - 1]);
}

std::string MaandNaam(int maand) {
  static const char* const kNamen[13] = {"januari",  "februari", "maart",    "april",     "mei",
                                         "juni",     "juli",     "augustus", "september", "oktober",
                                         "november", "december", "?"};
  // Month 13 gives the "?" entry; 0 and 14 (not given) give "0", so callers that want nothing
  // there must test first.
  if (maand < 1 || maand > 13) return "0";
  return TranslateTekst(kNamen[maand - 1]);
}

// Style 1 writes words, style 0 uses the separator, and styles 2 and 3 run the parts together, 3
// with the year first. 5 March 1890 gives "05-03-1890", "op 5 maart 1890", "05031890" and
// "18900305" for styles 0 to 3, with "-" as separator and Dutch texts. The year is not padded.
std::string DatumToTekst(Datum d, int stijl, bool met_dag) {
  if (d.IsLeeg()) return "";
  const bool compleet = d.IsCompleet();
  const bool woorden = stijl == 1;
  std::string tekst;
  if (stijl == 0 && d.Twijfel() != 0) tekst = "? ";

  switch (d.Kwalificatie()) {
    case DatumKwalificatie::Voor:
      tekst += woorden ? TranslateTekst("voor") + " " : "<";
      break;
    case DatumKwalificatie::Omstreeks:
      tekst += woorden ? TranslateTekst("omstreeks") + " " : "\xB1";
      break;
    case DatumKwalificatie::Na:
      tekst += woorden ? TranslateTekst("na") + " " : ">";
      break;
    case DatumKwalificatie::Geen:
      if (woorden) tekst += TranslateTekst(compleet ? "op" : "in") + " ";
      break;
  }
  if (!woorden && d.IsVoorChristus()) tekst += "-";

  const int dag = d.DagVeld();
  const int maand = d.MaandVeld();
  const int jaar = d.JaarVeld();

  if (met_dag && compleet) {
    // Cleared for feasts whose name already tells the weekday. The feast name is assigned, not
    // appended, so it takes the place of "op". The minus sign is not lost by this, since Feestdag
    // gives 0 before Christ.
    bool weekdag = true;
    switch (Feestdag(d)) {
      case 2:
        tekst = TranslateTekst("nieuwjaarsdag") + " ";
        break;
      case 3:
        tekst = TranslateTekst("Eerste Kerstdag") + " ";
        break;
      case 4:
        tekst = TranslateTekst("Tweede Kerstdag") + " ";
        break;
      case 8:
        tekst = TranslateTekst("Hemelvaart") + " ";
        break;
      case 5:
        tekst = TranslateTekst("paaszondag") + " ";
        weekdag = false;
        break;
      case 6:
        tekst = TranslateTekst("paasmaandag") + " ";
        weekdag = false;
        break;
      case 7:
        tekst = TranslateTekst("Goede vrijdag") + " ";
        weekdag = false;
        break;
      case 9:
        tekst = TranslateTekst("pinksterzondag") + " ";
        weekdag = false;
        break;
      case 10:
        tekst = TranslateTekst("pinkstermaandag") + " ";
        weekdag = false;
        break;
      default:
        break;
    }
    // Weekdays before Christ have no name here (the reckoning starts at 1).
    if (weekdag && jaar >= 326 && !d.IsVoorChristus())
      tekst += WeekdagNaam(DagVanDeWeek(jaar, maand, dag)) + " ";
  }

  // An empty part is left out. In words only a typed "?" is shown; the other styles also put "?"
  // for a part not given when a smaller or neighbouring part is known, to keep the positions
  // readable. March 1890 without a day is "in maart 1890" in style 1 and "?-03-1890" in style 0,
  // but a year alone is just "1890".
  std::string dag_deel;
  if (dag <= 31)
    dag_deel = woorden ? std::to_string(dag) : Getal2(dag);
  else if (woorden ? dag == kDagVraag : maand <= 12)
    dag_deel = "?";

  std::string maand_deel;
  if (maand <= 12)
    maand_deel = woorden ? MaandNaam(maand) : Getal2(maand);
  else if (woorden ? maand == kMaandVraag : dag <= 31)
    maand_deel = "?";

  std::string jaar_deel;
  if (jaar < kJaarVraag)
    jaar_deel = std::to_string(jaar);
  else if (woorden ? jaar == kJaarVraag : (dag <= 31 || maand <= 12))
    jaar_deel = "?";

  const std::string scheiding = stijl == 0 ? DatumScheidingsteken() : (woorden ? " " : "");
  const std::string* delen[3] = {&dag_deel, &maand_deel, &jaar_deel};
  if (stijl == 3) std::swap(delen[0], delen[2]);
  bool eerste = true;
  for (const std::string* deel : delen) {
    if (deel->empty()) continue;
    if (!eerste) tekst += scheiding;
    tekst += *deel;
    eerste = false;
  }

  if (woorden) {
    if (d.IsVoorChristus()) tekst += " VC";
    if (d.Twijfel() != 0) tekst += "?";
  }
  return tekst;
}

std::string Datum::ToTekst(int stijl, bool met_dag) const {
  return DatumToTekst(*this, stijl, met_dag);
}

// The same signs as the wordless styles above; the date parser reads them back. "\xB1" is the
// plus-minus sign in Windows-1252, not UTF-8.
std::string KwalificatieTeken(DatumKwalificatie k) {
  switch (k) {
    case DatumKwalificatie::Voor:
      return "<";
    case DatumKwalificatie::Omstreeks:
      return "\xB1";
    case DatumKwalificatie::Na:
      return ">";
    case DatumKwalificatie::Geen:
      break;
  }
  return "";
}

std::string DatumJaarTekst(Datum d) {
  if (d.IsLeeg()) return "";
  std::string tekst = KwalificatieTeken(d.Kwalificatie());
  if (d.IsVoorChristus()) tekst += "-";
  const int jaar = d.JaarVeld();
  tekst += (jaar == kJaarVraag || jaar == kJaarNietGegeven) ? "?" : std::to_string(jaar);
  return tekst;
}

std::string DatumTijdToTekst(const DatumTijd& stamp) {
  return DatumToTekst(stamp.datum, 0, false) + " " + TijdToTekst(stamp.tijd, 3);
}

std::string DatumToGedcom(Datum d) {
  // GEDCOM text needs a real year: year 0, with or without the mark, and both special years give
  // an empty text.
  if (d.GetWaarde() == 0 || d.JaarCode() < 2 || d.JaarVeld() >= kJaarVraag) return "";
  const int jaar = d.JaarVeld();
  const int maand = d.MaandVeld();
  const int dag = d.DagVeld();
  std::string tekst = std::to_string(jaar);
  if (maand >= 1 && maand <= 12) {
    tekst = std::string(GedcomMaanden[maand - 1]) + " " + tekst;
    // A day the month does not have is dropped and the month kept: 31 April 1890 becomes "APR
    // 1890".
    if (dag >= 1 && dag <= DagenInMaand(maand, jaar, d.IsVoorChristus()))
      tekst = std::to_string(dag) + " " + tekst;
  }
  // The text grows from the year outwards, so the qualifier goes in front last: "BEF 5 MAR 44 BC".
  switch (d.Kwalificatie()) {
    case DatumKwalificatie::Voor:
      tekst = "BEF " + tekst;
      break;
    case DatumKwalificatie::Omstreeks:
      tekst = "ABT " + tekst;
      break;
    case DatumKwalificatie::Na:
      tekst = "AFT " + tekst;
      break;
    case DatumKwalificatie::Geen:
      break;
  }
  if (d.IsVoorChristus()) tekst += " BC";
  return tekst;
}

std::string MomentTekst(int64_t seconden) {
  const std::time_t t = static_cast<std::time_t>(seconden);
  std::tm lokaal{};
  localtime_r(&t, &lokaal);
  // Milliseconds since local midnight: 13:05:00 gives 47100000, and a whole day fits easily in 32
  // bits.
  const uint32_t ms =
      static_cast<uint32_t>((lokaal.tm_hour * 3600 + lokaal.tm_min * 60 + lokaal.tm_sec) * 1000);
  // 0 would read as no time at all.
  return DatumToTekst(Datum::Maak(lokaal.tm_year + 1900, lokaal.tm_mon + 1, lokaal.tm_mday), 0,
                      false) +
         " " + TijdMsToTekst(std::max<uint32_t>(ms, 1), 2);
}
