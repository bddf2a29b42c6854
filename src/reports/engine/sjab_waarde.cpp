// Value output: a tag's value rendered by its kind and parameters, the
// modifier chain after it, and the escaping for the report's output type.
#include <algorithm>
#include <cstring>

#include "app/datum_tekst.h"
#include "app/tekenvouw.h"
#include "app/tekst_case.h"
#include "app/tekst_escapes.h"
#include "app/tekst_helpers.h"
#include "app/tijd.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "reports/engine/sjab.h"

namespace {

// The longest text _FILL pads to and the largest number _ROMA writes: a
// template cannot make one value grow without end.
constexpr int32_t kMaxVulBreedte = 65535;
constexpr int64_t kMaxRomeins = 1000000;

// A fixed set of bytes, independent of the C locale. The no-break space of Windows-1252 (0xA0)
// does not count as blank.
bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimWit(std::string_view t) {
  size_t b = 0;
  size_t e = t.size();
  while (b < e && IsBlank(static_cast<unsigned char>(t[b]))) ++b;
  while (e > b && IsBlank(static_cast<unsigned char>(t[e - 1]))) --e;
  return std::string(t.substr(b, e - b));
}

bool GelijkZonderCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase1252(static_cast<unsigned char>(a[i])) !=
        UpperCase1252(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// i may not lie past the end of t: the subtraction is unsigned and would wrap to a huge length.
bool BegintMet(std::string_view t, size_t i, std::string_view marker) {
  return t.size() - i >= marker.size() && GelijkZonderCase(t.substr(i, marker.size()), marker);
}

// Item number of a ";" list; "\" takes the next character as it is.
bool LijstItem(std::string_view lijst, int32_t nummer, std::string& item) {
  // Items count from 0: in "geen;een;meer" number 2 is "meer" and number 3 gives false, which
  // leaves item untouched. A backslash at the very end stands for itself.
  if (nummer < 0) return false;
  int32_t plek = 0;
  std::string huidig;
  for (size_t i = 0; i < lijst.size(); ++i) {
    const char c = lijst[i];
    if (c == '\\' && i + 1 < lijst.size()) {
      huidig += lijst[++i];
    } else if (c == ';') {
      if (plek == nummer) {
        item = huidig;
        return true;
      }
      ++plek;
      huidig.clear();
    } else {
      huidig += c;
    }
  }
  // The last item has no ";" after it, so it is compared here.
  if (plek == nummer) {
    item = huidig;
    return true;
  }
  return false;
}

// Takes the largest value that still fits, again and again. This needs the table in falling order
// with pairs such as CM in it: 1994 gives M, CM, XC, IV. Zero or less gives an empty text.
std::string Romeins(int64_t n) {
  static const struct {
    int waarde;
    const char* teken;
  } kTekens[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                 {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                 {5, "V"},    {4, "IV"},   {1, "I"}};
  std::string t;
  for (const auto& k : kTekens) {
    while (n >= k.waarde) {
      t += k.teken;
      n -= k.waarde;
    }
  }
  return t;
}

// Doubling (plus one) and halving of decimal texts of any length.
std::string Verdubbel(std::string_view getal, int plus) {
  // Works from the last digit with a carry: "25" plus 1 gives 5*2+1 = 11, so 1 with carry 1, then
  // 2*2+1 = 5, together "51". The text must hold digits only.
  std::string t(getal);
  int over = plus;
  for (size_t i = t.size(); i-- > 0;) {
    const int d = (t[i] - '0') * 2 + over;
    t[i] = static_cast<char>('0' + d % 10);
    over = d / 10;
  }
  // A carry left after the first digit makes the number longer: "50" becomes "100".
  if (over) t.insert(t.begin(), static_cast<char>('0' + over));
  return t;
}

// Long division from the front, dropping the final remainder: "51" gives 5/2 = 2 rest 1, then 11/2
// = 5, so "25". Leading zeros go, but "1" still gives "0" and not an empty text.
std::string Halveer(std::string_view getal) {
  std::string t;
  int rest = 0;
  for (char c : getal) {
    const int d = rest * 10 + (c - '0');
    t += static_cast<char>('0' + d / 2);
    rest = d % 2;
  }
  const size_t eerste = t.find_first_not_of('0');
  return eerste == std::string::npos ? "0" : t.substr(eerste);
}

// The last two digits with a leading zero, for n of 0 or more: 7 gives "07" and 1901 gives "01".
std::string Getal2(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

// The kind in w.soort decides which field of the value is read: 0 the number, 1 the date, 2, 4 and
// 5 the time, and otherwise the text. escape is changed only for a date with parameters.
std::string Sjab::Render(const SjabWaarde& w, int aantal, const Parm* parms, bool& escape) const {
  switch (w.soort) {
    case 0:
      if (aantal > 0) {
        std::string item;
        // A text parameter is a list from which the number picks an item: "man;vrouw" gives
        // "vrouw" for 1. A number outside the list is written as digits.
        if (parms[0].soort == Parm::kTekst && LijstItem(parms[0].tekst, w.getal, item)) return item;
        return IntToTekst(w.getal);
      }
      return w.getal == 0 ? std::string() : IntToTekst(w.getal);
    case 1:
      if (aantal > 0) {
        // The format comes from the template, so its literal characters go out without escaping.
        escape = false;
        // A text parameter serves as a format only while its getal is 0; otherwise its text
        // replaces the date.
        if (parms[0].soort == Parm::kTekst && parms[0].getal == 0)
          return FormatDatum(w.datum, parms[0].tekst);
        return parms[0].tekst;
      }
      return DatumToTekst(w.datum, res_.datum_woorden ? 1 : 0, res_.datum_dagnaam);
    case 2:
      // With parameters midnight is written as zeros; the app's time text
      // leaves 0 empty.
      if (aantal > 0 && w.tijd == 0) return "00:00";
      return TijdMsToTekst(static_cast<uint32_t>(w.tijd), 1);
    case 4:
      if (aantal > 0 && w.tijd == 0) return "00:00:00";
      return TijdMsToTekst(static_cast<uint32_t>(w.tijd), 2);
    case 5:
      return TijdToTekst(Tijd(static_cast<uint32_t>(w.tijd)), 3);
    default:
      return w.tekst;
  }
}

// Runs of the capitals D, M and Y are fields and other characters are copied, so 5 March 1901 with
// "DD-MM-YYYY" gives "05-03-1901". An empty format falls back to the report's own date form; with
// a format, date value 0 gives an empty text.
std::string Sjab::FormatDatum(Datum d, std::string_view formaat) const {
  if (formaat.empty()) return DatumToTekst(d, res_.datum_woorden ? 1 : 0, res_.datum_dagnaam);
  if (d.GetWaarde() == 0) return {};
  // Both tables are indexed by the month, with "?" for month 0; the test on maand > 12 below keeps
  // the index inside them.
  static const char* const kVol[13] = {"?",       "januari",  "februari", "maart",    "april",
                                       "mei",     "juni",     "juli",     "augustus", "september",
                                       "oktober", "november", "december"};
  static const char* const kKort[13] = {"?",    "jan.", "febr.", "maart", "april", "mei", "juni",
                                        "juli", "aug.", "sept.", "okt.",  "nov.",  "dec."};
  const int jaar = d.JaarVeld();
  const int maand = d.MaandVeld();
  const int dag = d.DagVeld();
  std::string t;
  size_t i = 0;
  while (i < formaat.size()) {
    const char c = formaat[i];
    if (c != 'D' && c != 'M' && c != 'Y') {
      t += c;
      ++i;
      continue;
    }
    size_t n = 0;
    while (i + n < formaat.size() && formaat[i + n] == c) ++n;
    if (c == 'D') {
      // The run is stepped over before the range test, because the continue would otherwise meet
      // the same letters forever.
      i += n;
      if (dag > 31 || maand > 12) continue;
      while (n > 0) {
        // Three letters are taken as the weekday and the rest of the run as the day, without a
        // space between: "DDDD" gives the weekday's name followed by the day without leading zero.
        // Weekday 0 writes nothing.
        if (n >= 3) {
          const int weekdag = d.GetWeekdag();
          if (weekdag > 0) t += WeekdagNaam(weekdag);
          n -= 3;
        } else if (n == 2) {
          t += Getal2(dag);
          n = 0;
        } else {
          t += std::to_string(dag);
          n = 0;
        }
      }
    } else if (c == 'M') {
      i += n;
      if (maand > 12) continue;
      while (n > 0) {
        // Four letters give the full name, three the short one, two and one the number. What
        // exceeds four starts again, so "MMMMM" in March gives "maart3".
        if (n >= 4) {
          t += kVol[maand];
          n -= 4;
        } else if (n == 3) {
          t += TranslateTekst(kKort[maand]);
          n = 0;
        } else if (n == 2) {
          t += Getal2(maand);
          n = 0;
        } else {
          t += std::to_string(maand);
          n = 0;
        }
      }
    } else {
      // Only the letters used are stepped over, and the rest of the run gets its own turn:
      // "YYYYYY" for 1901 gives "1901" and then "01".
      if (n >= 4) {
        t += PadGetal(jaar, '0', 4);
        i += 4;
      } else if (n >= 2) {
        t += Getal2(jaar % 100);
        i += 2;
      } else {
        // A word that begins with Y is copied as it stands.
        t += c;
        ++i;
        // The letters after it are copied along, so that a D or M inside the word is not taken for
        // a field.
        while (i < formaat.size() && std::isalpha(static_cast<unsigned char>(formaat[i])))
          t += formaat[i++];
      }
    }
  }
  return t;
}

// Changes tekst in place. When the parameters or the text do not suit the tag, the text stays as
// it is. p holds aantal entries, so each case tests the count before it looks at them.
void Sjab::PasModificatieToe(int16_t tag, std::string& tekst, int aantal, const Parm* p) const {
  switch (tag) {
    case Tag("_QUOT"): {
      std::string t;
      for (char c : tekst) {
        if (c == '"' || c == '\\') t += '\\';
        t += c;
      }
      tekst = std::move(t);
      break;
    }
    case Tag("_UPPE"):
      tekst = UpperCaseTekst(tekst);
      break;
    case Tag("_LOWE"):
      tekst = LowerCaseTekst(tekst);
      break;
    case Tag("_ABBR"): {
      // A text with punctuation before its last character is left alone, so "J.P." stays and "Jan
      // Piet" becomes "J.P.". One mark at the very end does not prevent the change: "Jan." gives
      // "J.".
      if (tekst.size() <= 1 || tekst.find_first_of(".,!?;:") < tekst.size() - 1) break;
      const std::string t = TrimWit(tekst);
      std::string uit;
      bool begin = true;
      for (char c : t) {
        if (IsBlank(static_cast<unsigned char>(c))) {
          begin = true;
        } else if (begin) {
          uit += c;
          uit += '.';
          begin = false;
        }
      }
      tekst = std::move(uit);
      break;
    }
    case Tag("_SUBS"): {
      if (aantal < 1 || p[0].soort != Parm::kGetal || (aantal > 1 && p[1].soort != Parm::kGetal))
        break;
      const std::string t = TrimWit(tekst);
      const int64_t lengte = static_cast<int64_t>(t.size());
      int64_t van = p[0].getal;
      int64_t tot = aantal > 1 ? p[1].getal : 0;
      // Positions count from 1 and include both ends; zero or less counts back from the end. In
      // "Amsterdam" 1 and 3 give "Ams", while -2 alone becomes 7 and runs to 9: "dam". The sums
      // are in 64 bits, so an extreme parameter cannot overflow.
      if (van <= 0) van += lengte;
      if (tot <= 0) tot += lengte;
      van = std::max<int64_t>(van, 1);
      tot = std::min(tot, lengte);
      // After the limits above, a range that is not empty lies within the text, as substr needs.
      tekst = tot < van
                  ? std::string()
                  : t.substr(static_cast<size_t>(van - 1), static_cast<size_t>(tot - van + 1));
      break;
    }
    case Tag("_ROMA"): {
      // Seven digits are enough for the largest number allowed and keep stoll far from its range
      // error. Zero and larger numbers stay in digits.
      if (tekst.empty() || tekst.size() > 7 || !IsAlleenCijfers(tekst)) break;
      const int64_t n = std::stoll(tekst);
      if (n > 0 && n <= kMaxRomeins) tekst = Romeins(n);
      break;
    }
    case Tag("_SPAC"): {
      std::string t;
      for (size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (!IsBlank(static_cast<unsigned char>(c))) {
          t += c;
          continue;
        }
        // A blank is dropped when another blank or a punctuation mark follows, so the last blank
        // of a run remains as one space: "Jan  , Piet" becomes "Jan, Piet". The test for a zero
        // byte is needed because strchr would find the terminator of its own list.
        const char volgend = i + 1 < tekst.size() ? tekst[i + 1] : '\0';
        if (volgend != '\0' &&
            (std::strchr(".,!?;:", volgend) || IsBlank(static_cast<unsigned char>(volgend))))
          continue;
        t += ' ';
      }
      tekst = TrimWit(t);
      break;
    }
    case Tag("_FILL"): {
      if (aantal < 2) break;
      // The order of the parameters chooses the side: number first pads behind the text, character
      // first pads before it. With "0" and 3 the text "7" becomes "007".
      const bool achter = p[0].soort == Parm::kGetal && p[1].soort == Parm::kTekst;
      const bool voor = p[0].soort == Parm::kTekst && p[1].soort == Parm::kGetal;
      if (!achter && !voor) break;
      const Parm& breedte_parm = achter ? p[0] : p[1];
      const Parm& teken_parm = achter ? p[1] : p[0];
      if (teken_parm.tekst.empty() || breedte_parm.getal < 0) break;
      const auto breedte = static_cast<size_t>(std::min(breedte_parm.getal, kMaxVulBreedte));
      // A longer text loses its end on either side's setting: "1234" at width 3 becomes "123".
      if (tekst.size() > breedte) {
        tekst.resize(breedte);
      } else if (achter) {
        tekst.append(breedte - tekst.size(), teken_parm.tekst[0]);
      } else {
        tekst.insert(0, breedte - tekst.size(), teken_parm.tekst[0]);
      }
      break;
    }
    case Tag("_PATH"):
      for (char& c : tekst) {
        // Works byte by byte and keeps the length. Spaces, slashes and accented letters all become
        // "_": "Jan de Wit.htm" gives "jan_de_wit.htm".
        if (c >= 'A' && c <= 'Z') {
          c = static_cast<char>(c - 'A' + 'a');
        } else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.')) {
          c = '_';
        }
      }
      break;
    case Tag("_ASCEFATH"):
    case Tag("_ASCEMOTH"):
    case Tag("_ASCECHIL"):
      if (tekst.empty() || !IsAlleenCijfers(tekst)) break;
      // Ancestor numbering: the father of n is 2n, the mother 2n+1 and the child n/2 rounded down.
      // From 12 these are 24, 25 and 6. Working on the digits as text sets no limit to the number
      // of generations.
      tekst = tag == Tag("_ASCECHIL") ? Halveer(tekst)
                                      : Verdubbel(tekst, tag == Tag("_ASCEMOTH") ? 1 : 0);
      break;
    default:
      break;
  }
}

// Applies the modifiers that follow the tag in the template, from left to right, each on the
// result of the one before. Escaping comes last, so that a modifier never cuts or changes an
// escape sequence.
std::string Sjab::WriteValue(extendedFile& in, extendedFile& uit, const environment& env,
                             std::string tekst, bool escape, bool boom_tekst) {
  std::string weg_tekst;
  extendedFile weg(&weg_tekst);
  for (;;) {
    // The mark lies before the dot. When no modifier follows, the dot is put back and read again
    // as ordinary text, as with a full stop after a value.
    const HrdMark mark = in.Mark();
    if (in.GetChar() != '.') {
      in.Restore(mark);
      break;
    }
    int32_t index = 0;
    const int16_t tag = tags_.PeekToken(in, weg, index);
    const Symbol::Item item = tags_.GetItem(index);
    if (index == 0 || item.soort != kTagModificatie) {
      in.Restore(mark);
      break;
    }
    Parm parms[kMaxParms];
    int aantal = 0;
    if (!(item.vlaggen & kTagZonderOpties)) aantal = ReadParms(in, uit, parms, nullptr, env);
    // The changes work on Windows-1252: a marked text is folded first.
    tekst = GevouwenProgrammaTekst(tekst);
    PasModificatieToe(tag, tekst, aantal, parms);
  }
  // GemerkteWaarde escapes each part itself, so the Escape below must not run over its result as
  // well.
  if (tekst.find(platform::kPadBegin) != std::string::npos)
    return GemerkteWaarde(tekst, escape, boom_tekst, env, in);
  if (escape) Escape(tekst, boom_tekst);
  return tekst;
}

std::string Sjab::GemerkteWaarde(std::string_view tekst, bool escape, bool boom_tekst,
                                 const environment& env, const extendedFile& in) {
  // The same condition as in PadTekst for a tag call; the two must stay equal, or a marked path
  // would be converted in one route and kept in the other.
  const bool houden = env.paramContext == 2 || parameter_diepte_ > 0;
  std::string uit;
  for (const platform::MessageTextPart& d : platform::MessageTextParts(tekst)) {
    if (!d.path) {
      std::string deel(d.text);
      if (escape) Escape(deel, boom_tekst);
      uit += deel;
    } else if (houden) {
      // The parts come without their marks, so these are set around the path again for whoever
      // reads the value next.
      uit += platform::kPadBegin;
      uit += d.text;
      uit += platform::kPadEinde;
    } else {
      uit +=
          PadTekst(d.text, escape, in,
                   TranslateTekst("Deze tekst bevat een teken dat de uitvoer niet kan bevatten: "));
    }
  }
  return uit;
}

// The output type, compared without regard to case, decides the form; types other than XML, HTML,
// HTM and RTF leave the text unchanged.
void Sjab::Escape(std::string& tekst, bool boom_tekst) const {
  const bool html = GelijkZonderCase(output_type, "HTML") || GelijkZonderCase(output_type, "HTM");
  const bool rtf = GelijkZonderCase(output_type, "RTF");
  // Texts of the tree (notes, names, imported files) may hold "<NT>" too;
  // only the template's own text may switch escaping off.
  if (GelijkZonderCase(output_type, "XML") && boom_tekst) {
    tekst = XmlEscape(tekst);
    return;
  }
  if (GelijkZonderCase(output_type, "XML")) {
    // For XML the markers are just removed and the text between them is escaped like the rest.
    std::string t;
    for (size_t i = 0; i < tekst.size();) {
      if (BegintMet(tekst, i, "<NT>")) {
        i += 4;
      } else if (BegintMet(tekst, i, "</NT>")) {
        i += 5;
      } else {
        t += tekst[i++];
      }
    }
    tekst = XmlEscape(t);
    return;
  }
  if (!html && !rtf) return;
  std::string t;
  // False between "<NT>" and "</NT>", where text is copied as it stands; the markers themselves
  // are dropped. In HTML "a&<NT><b></NT>" gives "a&amp;<b>". Without a closing marker this lasts
  // to the end of the text.
  bool aan = true;
  for (size_t i = 0; i < tekst.size();) {
    const char c = tekst[i];
    if (!aan) {
      if (BegintMet(tekst, i, "</NT>")) {
        aan = true;
        i += 5;
      } else {
        t += c;
        ++i;
      }
      continue;
    }
    if (!boom_tekst && BegintMet(tekst, i, "<NT>")) {
      aan = false;
      i += 4;
      continue;
    }
    ++i;
    // Dropping the carriage return makes a CR LF pair count once, so RTF gets a single \par for
    // it.
    if (c == '\r') continue;
    if (rtf) {
      if (c == '\n') {
        t += "\\par\n";
      } else {
        t += c;
      }
    } else if (c == ' ') {
      t += c;
    } else if (c == '&') {
      t += "&amp;";
    } else {
      t += HtmlEscapeChar(c);
    }
  }
  tekst = std::move(t);
}

std::string Sjab::PadTekst(std::string_view pad, TagAanroep& a) {
  // Where the value becomes a name on disk (a folder text, a file-name
  // pattern, a tag's parameter) it keeps every letter in the marked form.
  if (a.env.paramContext == 2 || parameter_diepte_ > 0) {
    std::string gemerkt = platform::PathToMessageText(pad);
    if (gemerkt.find(platform::kPadBegin) != std::string::npos) {
      a.escape = false;
      return gemerkt;
    }
  }
  std::string uit =
      PadTekst(pad, a.escape, a.in,
               TranslateTekst("Dit pad bevat een teken dat niet kan worden opgeslagen: "));
  // The text has been escaped by now. A second pass would turn the "&" of a character reference
  // into "&amp;".
  a.escape = false;
  return uit;
}

std::string Sjab::PadTekst(std::string_view pad, bool escape, const extendedFile& in,
                           std::string_view melding) {
  const bool html = GelijkZonderCase(output_type, "HTML") || GelijkZonderCase(output_type, "HTM") ||
                    GelijkZonderCase(output_type, "XML");
  const bool rtf = GelijkZonderCase(output_type, "RTF");
  std::string uit;
  std::string deel;  // letters Windows-1252 holds, not yet escaped
  bool verloren = false;
  // Escapes and moves the collected letters to uit. They are treated as text of the tree, so
  // "<NT>" in a path does not switch escaping off.
  const auto schrijfDeel = [&] {
    if (escape) Escape(deel, true);
    uit += deel;
    deel.clear();
  };
  for (size_t i = 0; i < pad.size();) {
    // One character: its lead byte and the continuation bytes after it.
    size_t n = 1;
    while (i + n < pad.size() && (static_cast<unsigned char>(pad[i + n]) & 0xC0) == 0x80) ++n;
    const platform::Cp1252Result r = platform::Utf8ToCp1252(pad.substr(i, n));
    i += n;
    if (r.Complete()) {
      deel += r.text;
      continue;
    }
    const platform::Unmapped& teken = r.unmapped.front();
    // Malformed bytes have no code point to write, so they become "?" in every output type and
    // count as lost.
    if (teken.malformed || (!html && !rtf)) {
      deel += '?';
      verloren = true;
      continue;
    }
    // The letters before this character must go out first, both for the order and to keep the code
    // that follows out of Escape.
    schrijfDeel();
    if (html) {
      // For example, U+6728 becomes "&#26408;".
      uit += "&#" + std::to_string(static_cast<uint32_t>(teken.code_point)) + ";";
      continue;
    }
    std::u16string eenheden;
    platform::AppendUtf16(eenheden, teken.code_point);
    for (const char16_t e : eenheden) uit += "\\u" + std::to_string(static_cast<int16_t>(e)) + "?";
  }
  schrijfDeel();
  // The set remembers the path, so that the same path is reported once, however often it is
  // written.
  if (verloren && letters_verloren_.emplace(pad).second)
    Error(std::string(melding) + platform::PathToProgramText(pad), 1, in);
  return uit;
}
