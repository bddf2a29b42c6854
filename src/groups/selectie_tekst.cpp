/*
 * Turns a stored group condition into one line of readable text. ConditieToTekst picks the builder
 * by the condition's kind: a field rule goes to CriteriumToTekst, a choice of relatives to
 * VerwantenKeuzeToTekst. Both append translated fragments from left to right, so the spaces and
 * brackets in each fragment have to fit the one that follows.
 */
#include "groups/selectie_tekst.h"

#include "app/tekst_case.h"
#include "app/translate.h"
#include "groups/selectie_regel.h"

namespace {

// A token without a label gives an empty string, so a null pointer never reaches TranslateTekst.
std::string Label(int32_t token) {
  const char* label = SelectieRegel::Instance()->GetLabel(token);
  return label ? TranslateTekst(label) : std::string();
}

std::string T(const char* dutch) { return TranslateTekst(dutch); }

}  // namespace

std::string ConditieToTekst(const Conditie& conditie) {
  switch (conditie.kind) {
    case 1:
      return CriteriumToTekst(conditie.criterium);
    case 2:
      return VerwantenKeuzeToTekst(conditie.keuze);
    default:
      return T("Onbekend");
  }
}

// The text is built as section, field, operator, value and options. With section "Naam", field
// "Plaats", operator -1991, value "dam" and both options set, untranslated, it grows to: Naam:
// plaats bevat "dam" [hlg, hw].
std::string CriteriumToTekst(const SelectieCriterium& regel) {
  std::string s = Label(regel.rubriek) + ": " + LowerCaseTekst(Label(regel.veld)) + " ";
  switch (regel.operatorToken) {
    // These four operators are complete without a value, so they return before the value is read.
    case -1999:
      return s + T("nee") + " ";
    case -1998:
      return s + T("ja") + " ";
    case -1989:
      return s + T("leeg") + " ";
    case -1988:
      return s + T("niet leeg") + " ";
    case -1997:
      s += "= ";
      break;
    case -1996:
      s += "<> ";
      break;
    case -1995:
      s += "> ";
      break;
    case -1994:
      s += ">= ";
      break;
    case -1993:
      s += "< ";
      break;
    case -1992:
      s += "<= ";
      break;
    case -1991:
    case -1982:
      s += T("bevat") + " ";
      break;
    case -1990:
    case -1981:
      s += T("bevat geen") + " ";
      break;
    case -1986:
      s += T("begint met") + " ";
      break;
    case -1985:
      s += T("begint niet met") + " ";
      break;
    case -1984:
      s += T("eindigt op") + " ";
      break;
    case -1983:
      s += T("eindigt niet op") + " ";
      break;
    case -1980:
      s += T("bevat alle") + " ";
      break;
    case -1979:
      s += T("bevat reeks") + " ";
      break;
    default:
      break;
  }
  const std::string_view waarde = regel.Waarde();
  // An empty text value means the rule compares a number; the field is passed along because it
  // decides how that number is worded.
  if (waarde.empty()) return s + SelectieRegel::WaardeToTekst(regel.veld, regel.getal);
  s += "\"";
  s += waarde;
  s += "\" ";
  if (regel.Hoofdlettergevoelig() || regel.HeleWoorden()) {
    s += "[";
    if (regel.Hoofdlettergevoelig()) s += T("hlg");
    if (regel.Hoofdlettergevoelig() && regel.HeleWoorden()) s += ", ";
    if (regel.HeleWoorden()) s += T("hw");
    s += "]";
  }
  return s;
}

std::string VerwantenKeuzeToTekst(const VerwantenKeuze& k) {
  namespace v = verwanten_vlag;
  const uint8_t b1 = k.composition1, b2 = k.composition2, b3 = k.composition3;
  std::string s;
  // The first matching flag wins, so the order of the tests settles which name is shown when
  // several are set.
  if (b1 & v::k1Persoon)
    s = T("persoon");
  else if (b1 & v::k1Voorouders)
    s = T("voorgeslacht");
  else if (b1 & v::k1VoorEnNazaten)
    s = T("voor- en nageslacht");
  else if (b1 & v::k1Nazaten)
    s = T("nageslacht");
  else if (b3 & v::k3Stamreeks)
    s = T("stamreeks");
  else if (b3 & v::k3Matrilineair)
    s = T("matrilineaire reeks");
  else if (b3 & v::k3Genealogie)
    s = T("genealogie");
  else if (b3 & v::k3VrouwelijkeLijn)
    s = T("nageslacht vrouwelijke lijn");
  else if (b1 & v::k1TotGraad)
    s = T("verwanten") + " graad " + std::to_string(k.degree);

  // Only flags that add a group of relatives count here. k1OudersPartners is left out because it
  // merely extends the partners.
  const bool inclusies = (b1 & (v::k1Ouders | v::k1BroersZussen)) ||
                         (b2 & (v::k2Partners | v::k2Kinderen | v::k2Getuigen | v::k2Koppelingen));
  if (!inclusies) return s;

  std::string in;
  auto komma = [&in] {
    if (!in.empty()) in += ", ";
  };
  if (b1 & v::k1Ouders) in += T("ouders");
  if (b1 & v::k1BroersZussen) {
    komma();
    in += " " + T("broers en zusters");
    // Either flag opens the bracket and one shared line closes it. Both give "(plus partners en
    // ouders van partners)", the second alone "(plus ouders van partners)".
    const bool p = b2 & v::k2BroersZussenPartners, o = b2 & v::k2BroersZussenPartnersOuders;
    if (p) in += " (" + T("plus partners");
    if (o) in += (p ? " " + T("en") + " " : " (" + T("plus") + " ") + T("ouders van partners");
    if (p || o) in += ")";
  }
  if (b2 & v::k2Partners) {
    komma();
    in += T("partners");
    if (b1 & v::k1OudersPartners) in += " (" + T("plus ouders") + ")";
  }
  if (b2 & v::k2Kinderen) {
    komma();
    in += T("kinderen");
    const bool p = b2 & v::k2KinderenPartners, o = b2 & v::k2KinderenPartnersOuders;
    if (p) in += " (" + T("plus partners");
    if (o) in += (p ? " " + T("en") + " " : " (" + T("plus") + " ") + T("ouders van partners");
    if (p || o) in += ")";
  }
  if (b2 & v::k2Getuigen) {
    komma();
    in += T("getuigen");
  }
  if (b2 & v::k2Koppelingen) {
    // The last item is joined with "en" instead of a comma.
    if (!in.empty()) in += " " + T("en") + " ";
    in += T("koppelingen van gekoppelde personen");
  }
  return s + " " + T("inclusief") + " " + in;
}
