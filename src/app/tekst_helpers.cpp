/*
 * Builds small pieces of text: HTML for one byte, language codes, JSON fragments and the program's
 * title. The JSON functions keep no state between calls, so the caller joins the pieces in order
 * and asks for a comma wherever another element follows. Two overloads without arguments first
 * look up shared state, the language of Vertaler and the program's own version, and pass it to the
 * overload that decides.
 */
#include "app/tekst_helpers.h"

#include <cstdio>

#include "app/hrd_version.h"
#include "app/translate.h"

std::string IntToTekst(int32_t value) { return std::to_string(value); }

std::string HtmlEscapeChar(char c) {
  // Without the cast, 0xB1 and 0xA9 would be negative where char is signed and would match neither
  // of their cases.
  switch (static_cast<unsigned char>(c)) {
    case '\n':
      return "<br />";
    case '\r':
      return "";
    case '"':
      return "&quot;";
    case '\'':
      return "&rsquo;";
    // Escaped like the others: a bare "&" would start an entity in the page.
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '~':
      return "&#126;";
    case 0xB1:
      return "&plusmn;";
    case 0xA9:
      return "&copy;";
    default:
      return std::string(1, c);
  }
}

std::string GetTaalCode(int taal) {
  switch (taal) {
    case 2:
      return "EN";
    case 4:
      return "FR";
    case 5:
      return "DE";
    case 6:
      return "DA";
    case 7:
      return "NO";
    case 8:
      return "ES";
    case 9:
      return "PT";
    case 10:
      return "IT";
    default:
      return "NL";
  }
}

// Until a language file has been read the number is 0, which ends in the default "NL".
std::string GetTaalCode() { return GetTaalCode(Vertaler.GetTaal()); }

std::string JsonEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Compared as unsigned: a signed char from 0x80 up is negative and would pass for a control
    // character below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", byte);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out;
}

std::string JsonObjectBegin() { return "{"; }

std::string JsonObjectEnd(bool comma) { return comma ? "}," : "}"; }

std::string JsonArrayBegin(std::string_view key) { return "\"" + std::string(key) + "\" : ["; }

std::string JsonArrayEnd(bool comma) { return comma ? "]," : "]"; }

std::string JsonPairTekst(std::string_view key, std::string_view value, bool comma) {
  std::string out = "\"" + std::string(key) + "\" : \"" + JsonEscape(value) + "\"";
  if (comma) out += ',';
  return out;
}

std::string JsonPairGetal(std::string_view key, int32_t number, bool comma) {
  std::string out = "\"" + std::string(key) + "\" : " + IntToTekst(number);
  if (comma) out += ',';
  return out;
}

std::string GetProgrammaTitel() { return GetProgrammaTitel(HrdVersion::Programma()); }

std::string GetProgrammaTitel(const HrdVersion& programma) {
  return programma.IsBeta() ? "Helmrod beta" : "Helmrod";
}

bool IsAlleenCijfers(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
