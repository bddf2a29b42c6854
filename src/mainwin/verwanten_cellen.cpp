/*
 * Builds the markup of one grid cell per call from a column and a row. The three cell functions
 * answer the header row first, so headings appear even without a tree, then reject rows outside
 * the list, and only then fetch the entry and put icon, colour, text and symbols together. They
 * keep nothing between calls: the tree and the global Configuratie are read again for each data
 * cell that needs them.
 */
#include "mainwin/verwanten_cellen.h"

#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "describe/symbool_tabel.h"
#include "model/personen.h"
#include "model/persoon_helpers.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

namespace {

std::string Icoon(uint64_t nummer) { return "<IMG src=\"idx:" + std::to_string(nummer) + "\">"; }

// The icon of the start person of a kinship line.
constexpr int kIcoonStartpersoon = SymboolNummer(kGridSymbolen, Symbool::Startpersoon);

std::string Kop(const char* tekst) { return "<FONT>" + TranslateTekst(tekst) + "</FONT>"; }

bool Zekerheid() { return Configuratie.Voorkeur.ZekerheidZichtbaar() != 0; }

// True for the empty text as well, since find_first_not_of then finds nothing.
bool AlleenBlanco(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string LevensloopCel(Stamboom* boom, const std::vector<Levensloop>* levensloop, int col,
                          int row) {
  if (row == 0) {
    if (col == 0) return Kop("Leeftijd");
    if (col == 1) return Kop("Persoon");
    return {};
  }
  // The test row < 1 has to precede the cast: a negative row would turn into a huge size_t.
  if (boom == nullptr || levensloop == nullptr || row < 1 ||
      static_cast<size_t>(row) > levensloop->size())
    return {};
  const Levensloop& e = (*levensloop)[static_cast<size_t>(row) - 1];
  if (col == 0) return "</FONT>" + HtmlEscape(e.leeftijd) + " </FONT>";
  if (col != 1) return {};
  std::string html;
  if (Zekerheid()) html += Icoon(e.zekerheid);
  // The colour tag opens the font that the closing tag in the return ends, so texts and symbols
  // have to be added in between.
  html += boom->GetKleurFontTag(boom->Personen().GetPersoon(e.persoon));
  html += EscapeHtmlNaam(e.tekst1);
  // The space belongs to tekst1 and goes with it, so a cell without that text does not start with
  // a gap.
  if (!e.tekst1.empty()) html += " ";
  html += EscapeHtmlNaam(e.tekst2) + " " + EscapeHtmlNaam(e.tekst3);
  html += boom->GetSymbolenHtml(e.persoon, false);
  return html + "</FONT>";
}

std::string VerwantenCel(Stamboom* boom, const objPersonen& set, int col, int row) {
  if (row == 0) {
    if (col == 0) return Kop("Primaire KinCode");
    if (col == 1) return "<FONT>" + TranslateTekst("Persoon") + " </FONT>";
    return {};
  }
  if (boom == nullptr || set.Count() == 0 || row < 1 || static_cast<size_t>(row) > set.Count())
    return {};
  const PERSOON_REC& r = set.Get(static_cast<size_t>(row) - 1);
  std::string html;
  if (col == 0) {
    if (Zekerheid()) html += Icoon(GetVerwantschapGraad(r));
    html += "<FONT>" + r.lijn1.GetTekst(false) + "  " + r.lijn2.GetTekst(false);
  } else if (col == 1) {
    html += boom->GetKleurFontTag(boom->Personen().GetPersoon(r.persoon.id));
    const uint8_t optie = Configuratie.Voorkeur.VerwantschapsgraadTonen() ? 1 : 0;
    const std::string naam = GetVerwantschapTekst(r, false, optie);
    // A kinship text of spaces alone is left out together with its separator, so the summary then
    // follows the colour tag directly.
    if (!AlleenBlanco(naam)) html += EscapeHtmlNaam(naam) + " ";
    html += EscapeHtmlNaam(boom->GetPersoonSamenvatting(r, false));
    html += boom->GetSymbolenHtml(r.persoon.id, true);
  }
  return html + "</FONT>";
}

std::string VerwantschapslijnCel(Stamboom* boom, const AscentList& lijn, int col, int row) {
  if (row == 0) {
    if (col == 0) return Kop("Kwartier");
    if (col == 1) return Kop("Persoon");
    return {};
  }
  const size_t n = lijn.Count();
  if (boom == nullptr || n == 0 || row < 1 || static_cast<size_t>(row) > n) return {};
  // The list is shown back to front: with n = 5, row 1 reads entry 4 and row 5 reads entry 0. The
  // row check above keeps the index within 0 to n - 1.
  const AscentList::Entry& e = lijn[n - static_cast<size_t>(row)];
  const bool voorouder = row == 1;
  std::string html = voorouder ? "<b>" : "";
  if (col == 0) {
    // In a line of one entry row 1 is also the last row, so it is bold and carries the start
    // person's icon.
    const bool startpersoon = static_cast<size_t>(row) == n;
    if (Zekerheid()) html += startpersoon ? Icoon(kIcoonStartpersoon) : Icoon(e.icoon);
    html += "<FONT>" + std::to_string(e.kwartier);
  } else if (col == 1) {
    const PERSOON_REC p = boom->Personen().GetPersoon(e.persoon);
    html += boom->GetKleurFontTag(p);
    // When the lookup yields a record with id 0 the cell keeps its tags but shows no text.
    if (p.persoon.id != 0) {
      html += EscapeHtmlNaam(boom->GetPersoonSamenvatting(p, false));
      html += boom->GetSymbolenHtml(p.persoon.id, true);
    }
  }
  return html + (voorouder ? "</b></FONT>" : "</FONT>");
}
