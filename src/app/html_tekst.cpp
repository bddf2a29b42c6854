/*
 * Makes dates and colours ready for HTML text.
 */
#include "app/html_tekst.h"

#include "app/datum_tekst.h"
#include "app/tekst_escapes.h"

std::string DatumToTekstHtml(Datum d, int stijl, bool met_dag) {
  return EscapeAngleBrackets(DatumToTekst(d, stijl, met_dag));
}

std::string ColorToHtml(uint32_t kleur) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string tekst = "#";
  // The lowest byte comes out first, so 0x000080FF gives "#FF8000".
  for (int i = 0; i < 3; ++i) {
    const unsigned byte = (kleur >> (8 * i)) & 0xFFu;
    tekst += kHex[byte >> 4];
    tekst += kHex[byte & 0xF];
  }
  return tekst;
}
