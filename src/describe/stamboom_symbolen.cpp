// The small HTML pieces that follow a person's name in the grids: icons for
// notes, facts, material and the publication and research marks, and the
// badge of the person's online matching.
#include <string>

#include "app/translate.h"
#include "describe/online_match_status.h"
#include "describe/symbool_tabel.h"
#include "describe/tekst_meter.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

// Collects the HTML after a name in a fixed order: the icons whose preference is on and whose
// check holds for the person, then at most one match badge. Each preference is tested before its
// check, so a switched-off icon costs no lookup. The badge takes its background from
// GetMatchKleur.
std::string Stamboom::GetSymbolenHtml(uint32_t persoonId, bool metBadge) {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  std::string html;
  if (v.AanduidingTodoTab()) {
    if (IsUitgesloten(persoonId)) html += GridSymboolHtml(Symbool::Uitgesloten);
    if (HeeftPublicatieToestemming(persoonId)) html += GridSymboolHtml(Symbool::Toestemming);
    if (HeeftUitzoekpunten(persoonId)) html += GridSymboolHtml(Symbool::Uitzoekpunten);
  }
  if (v.AanduidingNotitieTab() && HeeftNotities(persoonId)) {
    html += GridSymboolHtml(Symbool::Notities);
  }
  if (v.AanduidingFeitenTab() && HeeftFeiten(persoonId)) html += GridSymboolHtml(Symbool::Feiten);
  if (v.AanduidingBestandTab() && HeeftMateriaal(persoonId)) {
    html += GridSymboolHtml(Symbool::Materiaal);
  }

  if (!metBadge || OnlineMatchStatus == kOnlineMatchUit) return html;
  const PERSOON_REC p = Personen().GetPersoon(persoonId);
  if (p.persoon.id == 0) return html;
  // Ends in the middle of the tag: each branch below adds its own text colour and closes it.
  // Someone without an entry who was not searched for gets no badge.
  const std::string begin = "&nbsp;<FONT size=\"8\" bgcolor=\"" + GetMatchKleur(p) + "\" color=";
  const bool gezocht = p.persoon.Has(p.persoon.flagsD, persoon_vlag::kDOnlineGezocht);
  // An entry found here goes before the match count, so the badge shows "?" even when matches are
  // already known. GetMatchKleur tests in the same order, which keeps colour and content in step.
  if (FindTovanEntry(p.persoon.id) != 0) {
    html += begin + "\"#000000\"><BLINK>&nbsp;?&nbsp;<BLINK></FONT>";
  } else if (gezocht && p.persoon.matchCount > 0) {
    // The link target is just the person's id and the link text the number of matches: person 12
    // with 3 matches links to "12" and shows 3.
    html += begin + "\"#000000\">&nbsp;<a href=\"" + std::to_string(p.persoon.id) + "\">" +
            std::to_string(p.persoon.matchCount) + "</a>&nbsp;</FONT>";
  } else if (gezocht && p.persoon.matchCount == 0) {
    html += begin + "\"#999999\">&nbsp;0&nbsp;</FONT>";
  }
  return html;
}

std::string Stamboom::GetMatchKleur(const PERSOON_REC& persoon) const {
  if (persoon.persoon.id == 0) return "FFFFFF";
  if (FindTovanEntry(persoon.persoon.id) != 0) return "#C0DCC0";
  return persoon.persoon.matchCount > 0 ? "#00CF00" : "#C0DCC0";
}

// Codes count from 1, so the order of the table is its meaning: 1 is "Vader" and 17 is "Kind".
// Code 0 and codes above 17 give "Onbekend".
std::string Stamboom::GetValueAddVeldNaam(uint8_t soort) {
  static const char* const kNamen[] = {"Vader",
                                       "Moeder",
                                       "Geboortedatum",
                                       "Geboorteplaats",
                                       "Overlijdensdatum",
                                       "Overlijdensplaats",
                                       "Begraafplaats",
                                       "Verhaal",
                                       "Persoonlijke foto",
                                       "Extra foto",
                                       "Middelste naam",
                                       "Beroep",
                                       "Residentie",
                                       "Opleiding",
                                       "Broer/zus",
                                       "Echtgeno(o)t(e)",
                                       "Kind"};
  constexpr size_t kAantal = sizeof(kNamen) / sizeof(kNamen[0]);
  return TranslateTekst(soort >= 1 && soort <= kAantal ? kNamen[soort - 1] : "Onbekend");
}

// Estimates the lines html takes at a given width by measuring each piece between breaks. Only the
// exact spelling "<br />" counts as a break. Every piece adds at least one line, also an empty one
// after a final break.
int CountHtmlRegels(const TekstMeter& meter, int breedte, std::string_view html) {
  static constexpr std::string_view kBreuk = "<br />";
  // At least 1, because the width is a divisor below.
  const unsigned beschikbaar = breedte < 1 ? 1u : static_cast<unsigned>(breedte);
  int regels = 0;
  for (;;) {
    const size_t breuk = html.find(kBreuk);
    const int gemeten = meter.TextWidth(html.substr(0, breuk));
    const unsigned tekstbreedte = gemeten < 0 ? 0u : static_cast<unsigned>(gemeten);
    // With 100 available, a piece of 80 takes 1 line and one of 250 takes 250 / 100 + 1 = 3.
    regels += beschikbaar > tekstbreedte ? 1 : static_cast<int>(tekstbreedte / beschikbaar) + 1;
    if (breuk == std::string_view::npos) return regels;
    html.remove_prefix(breuk + kBreuk.size());
  }
}
