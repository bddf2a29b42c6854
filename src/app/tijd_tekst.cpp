/*
 * Converts times to text and typed text back to milliseconds. The styles for milliseconds are all
 * cut from the one full text HH:MM:SS:hh, so its fixed positions matter to every caller of substr
 * here. In the other direction a typed time is first completed to that same layout, checked for
 * digits and then read by position. Zero stands for no time both ways.
 */
#include "app/tijd_tekst.h"

namespace {

// The decimal number at the start of the text, 0 when it holds no digit.
uint32_t LeesGetal(std::string_view s, bool* heeft_cijfer = nullptr) {
  // Reading stops once n has nine digits, so the result is at most 999999999 and cannot overflow
  // 32 bits.
  uint32_t n = 0;
  size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100000000u)
    n = n * 10 + static_cast<uint32_t>(s[i++] - '0');
  if (heeft_cijfer) *heeft_cijfer = i > 0;
  return n;
}

std::string_view Deel(std::string_view s, size_t van, size_t lengte) {
  // substr throws when its start lies past the end; a short text gives an empty part instead,
  // which LeesGetal reads as 0.
  if (van >= s.size()) return {};
  return s.substr(van, lengte);
}

}  // namespace

std::string PadGetal(int getal, char vulling, int breedte) {
  std::string tekst = std::to_string(getal);
  // A number that already fills the width is left whole, never cut: 7 at width 2 becomes "07",
  // while 123 stays "123".
  if (static_cast<int>(tekst.size()) < breedte) {
    if (getal < 0) --breedte;
    if (static_cast<int>(tekst.size()) < breedte)
      tekst.insert(0, static_cast<size_t>(breedte) - tekst.size(), vulling);
  }
  return tekst;
}

std::string TijdToTekst(Tijd tijd, int precisie) {
  if (precisie < 0 || precisie > 3) return "";
  std::string tekst = PadGetal(tijd.GetUur(), '0', 2);
  if (precisie >= 1) tekst += ":" + PadGetal(tijd.GetMinuut(), '0', 2);
  if (precisie >= 2) tekst += ":" + PadGetal(tijd.GetSeconde(), '0', 2);
  if (precisie >= 3) tekst += ":" + PadGetal(tijd.GetHonderdsten(), '0', 3);
  return tekst;
}

std::string TijdMsToVolTekst(uint32_t ms) {
  if (ms == 0) return "";
  const uint32_t uren = ms / 3600000u;
  // The division drops the minutes, so everything from 86400000 up to 89999999 ms gives this text.
  if (uren == 24) return "24:00";
  if (uren > 24) return "";
  const uint32_t rest = ms % 3600000u;
  // Each part lies below 100: two digits, without a string per part.
  const uint32_t delen[4] = {uren, rest / 60000u, rest % 60000u / 1000u, rest % 1000u / 10u};
  // Starts as eleven colons; the digits overwrite all but positions 2, 5 and 8, which remain as
  // separators. 45296780 ms gives "12:34:56:78".
  std::string tekst(11, ':');
  for (size_t i = 0; i < 4; ++i) {
    tekst[3 * i] = static_cast<char>('0' + delen[i] / 10);
    tekst[3 * i + 1] = static_cast<char>('0' + delen[i] % 10);
  }
  return tekst;
}

std::string TijdMsToBuffer(uint32_t ms, int stijl) {
  if (ms == 0) return "";
  const std::string vol = TijdMsToVolTekst(ms);
  // vol may be as short as "24:00" or empty. Taking substr from position 0 is still valid then and
  // returns what there is.
  switch (stijl) {
    case 0:
      return vol.substr(0, 2);
    case 1:
      return vol.substr(0, 5);
    case 2:
      return vol.substr(0, 8);
    case 3:
      return vol.substr(0, 10);
    case 4: {
      std::string kort = vol.substr(0, 5);
      // "12:34" becomes "1234"; the size test comes first because vol is empty from 25 hours on.
      if (kort.size() > 2 && kort[2] == ':') kort.erase(2, 1);
      return kort;
    }
    default:
      return vol;
  }
}

std::string TijdMsToTekst(uint32_t ms, int stijl) { return TijdMsToBuffer(ms, stijl); }

std::string TijdMsToTekstSeconden(uint32_t ms) { return TijdMsToBuffer(ms, 2); }

uint32_t TekstToTijdMs(std::string_view tekst) {
  if (tekst.empty() || tekst.size() > 8) return 0;
  std::string vol;
  // The length alone tells which form was typed. A one-digit hour gets a leading zero and absent
  // parts become "00", so "9:05" turns into "09:05:00:00"; lengths 3 and 6 match no form.
  switch (tekst.size()) {
    case 1:
      vol = "0" + std::string(tekst) + ":00:00:00";
      break;
    case 2:
      vol = std::string(tekst) + ":00:00:00";
      break;
    case 4:
      vol = "0" + std::string(tekst) + ":00:00";
      break;
    case 5:
      vol = std::string(tekst) + ":00:00";
      break;
    case 7:
      vol = "0" + std::string(tekst) + ":00";
      break;
    case 8:
      vol = std::string(tekst) + ":00";
      break;
    default:
      return 0;
  }
  // A part that does not start with a digit is no time at all; without this
  // check a typed word would be stored as midnight.
  for (size_t van : {0u, 3u, 6u}) {
    bool cijfer = false;
    LeesGetal(Deel(vol, van, 2), &cijfer);
    if (!cijfer) return 0;
  }
  return VolTekstToTijdMs(vol);
}

uint32_t VolTekstToTijdMs(std::string_view tekst) {
  if (tekst.empty()) return 0;
  const uint32_t uren = LeesGetal(Deel(tekst, 0, 2));
  const uint32_t minuten = LeesGetal(Deel(tekst, 3, 2));
  const uint32_t seconden = LeesGetal(Deel(tekst, 6, 2));
  const uint32_t honderdsten = tekst.size() >= 2 ? LeesGetal(tekst.substr(tekst.size() - 2)) : 0;
  // Parts have at most two digits, so even 99 in each of them gives 362439990, well within 32
  // bits. "09:05:00:00" gives 32700000.
  const uint32_t ms = uren * 3600000u + minuten * 60000u + seconden * 1000u + honderdsten * 10u;
  return ms == 0 ? 1 : ms;
}
