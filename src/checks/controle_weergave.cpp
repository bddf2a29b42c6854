/*
 * Turns the text of a finding into what the grid cell shows and what the HTML list writes. Both
 * paths split the text with ControleRegels and treat its leading lines as person lines, one for
 * each person id that is not 0. The cell sets those lines in bold, while the list replaces them
 * with links built from the ids. ControleLijstHtml indexes the rows without a range check, so its
 * positions must come from ControleLijstRijen with the size of the same row vector.
 */
#include "checks/controle_weergave.h"

#include "app/tekst_escapes.h"

std::vector<std::string> ControleRegels(const std::string& tekst) {
  std::vector<std::string> uit;
  size_t begin = 0;
  while (begin <= tekst.size()) {
    const size_t eind = tekst.find("\r\n", begin);
    if (eind == std::string::npos) {
      // Text after the last CR LF counts as a line only when there is some: "a\r\n" gives one
      // line, "a\r\n\r\nb" gives three with an empty middle one, and empty text gives none.
      if (begin < tekst.size()) uit.push_back(tekst.substr(begin));
      break;
    }
    uit.push_back(tekst.substr(begin, eind - begin));
    begin = eind + 2;
  }
  return uit;
}

ControleCel ControleCelTekst(const CONTROLE_REGEL& regel) {
  const std::vector<std::string> regels = ControleRegels(regel.tekst);
  ControleCel cel;
  cel.regels = static_cast<int>(regels.size());
  size_t volgende = 0;
  const auto voeg = [&](const std::string& regelTekst, bool vet) {
    if (!cel.html.empty()) cel.html += "<br />";
    const std::string veilig = HtmlEscape(regelTekst);
    cel.html += vet ? "<b>" + veilig + "</b>" : veilig;
  };
  // Person lines are taken from the front in order, so a row with only person 2 has that person on
  // its first line. The size test covers text with fewer lines than ids.
  if (regel.persoonId1 != 0 && volgende < regels.size()) voeg(regels[volgende++], true);
  if (regel.persoonId2 != 0 && volgende < regels.size()) voeg(regels[volgende++], true);
  while (volgende < regels.size()) voeg(regels[volgende++], false);
  return cel;
}

uint32_t ControleGekozenPersoon(CONTROLE_REGEL& regel, int y, int rijHoogte) {
  regel.regel = 0;
  // With a row height of 20, y from 20 to 39 picks person 2 if there is one; y = 45, on the
  // messages, falls back to person 1.
  if (regel.persoonId2 != 0 && y >= rijHoogte && y < 2 * rijHoogte) {
    regel.regel = 1;
    return regel.persoonId2;
  }
  return regel.persoonId1;
}

std::vector<size_t> ControleLijstRijen(size_t aantal, const std::vector<int>& geselecteerd) {
  std::vector<size_t> uit;
  if (geselecteerd.size() <= 1) {
    for (size_t i = 0; i < aantal; ++i) uit.push_back(i);
    return uit;
  }
  for (int r : geselecteerd)
    if (r >= 0 && static_cast<size_t>(r) < aantal) uit.push_back(static_cast<size_t>(r));
  return uit;
}

std::string ControleLijstHtml(const std::vector<CONTROLE_REGEL>& regels,
                              const std::vector<size_t>& rijen,
                              const std::function<std::string(uint32_t)>& samenvatting) {
  std::string uit;
  for (size_t i : rijen) {
    const CONTROLE_REGEL& r = regels[i];
    // Counts the links written, so that the same number of person lines is skipped in the text and
    // no name appears twice.
    size_t overslaan = 0;
    for (uint32_t id : {r.persoonId1, r.persoonId2}) {
      if (id == 0) continue;
      uit += "<a href=\"[JUMP]" + std::to_string(id) + "\"><b>" + HtmlEscape(samenvatting(id)) +
             "</b></a><br>";
      ++overslaan;
    }
    const std::vector<std::string> lijnen = ControleRegels(r.tekst);
    for (size_t j = overslaan; j < lijnen.size(); ++j) uit += HtmlEscape(lijnen[j]) + "<br />";
    uit += "<br />";
  }
  return uit;
}
