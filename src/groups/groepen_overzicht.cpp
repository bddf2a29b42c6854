/*
 * Builds the overviews of the groups window as HTML tables, returned as one string. The overviews
 * of groups and of persons both write a group as a GroepKop heading followed by the row of
 * GroepConditiesHtml; the one for a search result describes its single rule itself. Names,
 * summaries and condition texts are escaped on the way in, while the tags are added as they are.
 * Groups and persons appear in the order in which the caller passes them.
 */
#include "groups/groepen_overzicht.h"

#include "app/progress.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "groups/selectie_tekst.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"

namespace {

// The number in brackets is the size of the stored member list, which can differ from the number
// of persons listed below it.
std::string GroepKop(Stamboom& boom, const GROEP& g) {
  return EscapeHtmlNaam(PoolTekstOfLeeg(&boom, kPoolGroepnaam, g.name, false)) + " (" +
         std::to_string(boom.Groepen().Find(g.groupId).Ids().size()) + ")";
}

// meer chooses the wording for several groups. Null means there is no sentence to show, as for Elk
// and EenVan with one group.
const char* ModusZin(GroepModus modus, bool meer) {
  switch (modus) {
    case GroepModus::Alles:
      return meer ? "Alle personen in bovenstaande groepen:" : "Alle personen:";
    case GroepModus::EenVan:
      // The two \xE9 bytes are Latin-1 for an accented e; each escape ends where the next
      // character is no hex digit.
      return meer ? "Personen die slechts in \xE9\xE9n van de bovenstaande groepen voorkomen:"
                  : nullptr;
    case GroepModus::Elk:
      return meer ? "Personen die in elk van de bovenstaande groepen voorkomen:" : nullptr;
    case GroepModus::GeenVan:
      return meer ? "Personen die in geen van de bovenstaande groepen voorkomen:"
                  : "Personen die niet in de bovenstaand groep voorkomen:";
    case GroepModus::Geen:
      break;
  }
  return nullptr;
}

}  // namespace

std::string GroepConditiesHtml(Stamboom& boom, uint32_t groepId) {
  std::vector<Conditie> condities;
  boom.GetCondities(groepId, condities);
  // A group without conditions gets no row at all, only its heading.
  if (condities.empty()) return {};
  std::string html = "<tr><td valign=\"top\">selectie:</td><td align=\"left\">";
  for (size_t j = 0; j < condities.size(); ++j) {
    const Conditie& c = condities[j];
    if (c.referencePersonId != 0) {
      // Only conditions with a reference person get a number, and it is the place in the whole
      // list: a rule followed by a relatives condition shows "2." at the second.
      if (condities.size() > 1) html += std::to_string(j + 1) + ".&nbsp;";
      const PERSOON_REC p = boom.Personen().GetPersoon(c.referencePersonId);
      html += EscapeHtmlNaam(boom.GetPersoonSamenvatting(p, false)) + ": ";
    }
    html += EscapeHtmlNaam(ConditieToTekst(c)) + "</br >";
  }
  return html + "</br ></td></tr>";
}

std::string GroepenOverzichtHtml(Stamboom& boom, const std::vector<GROEP>& groepen) {
  std::string html =
      "<table><tr><td colspan=\"2\"><b>" + TranslateTekst("Groepen") + "</b></td></tr>";
  for (const GROEP& g : groepen) {
    html += "<tr><td colspan=\"2\" bgcolor=\"#F0F0F0\">" + GroepKop(boom, g) + "</td></tr>";
    html += GroepConditiesHtml(boom, g.groupId);
  }
  return html + "</table>";
}

std::string PersonenOverzichtHtml(Stamboom& boom, const std::vector<GROEP>& gekozen,
                                  int geselecteerd, int aangevinkt, GroepModus modus,
                                  const std::vector<uint32_t>& personen, Voortgang& voortgang) {
  // The two flags are not opposites. One selected row with three ticked gives the plural in both
  // heading and sentence; nothing selected or ticked gives the plural heading with the singular
  // sentence.
  const bool een = geselecteerd == 1 && aangevinkt <= 1;
  const bool meer = geselecteerd > 1 || aangevinkt > 1;
  std::string html = "<table><tr><td colspan = \"2\"><b>" +
                     TranslateTekst(een ? "Groep" : "Groepen") + "</b></td></tr>";
  for (const GROEP& g : gekozen) {
    html += "<tr><td  bgcolor=\"#F0F0F0\" colspan=\"2\">" + GroepKop(boom, g) + "</td></tr>";
    html += GroepConditiesHtml(boom, g.groupId);
  }
  const char* zin = ModusZin(modus, meer);
  // The null test keeps a missing sentence away from TranslateTekst; the row is still written,
  // with empty italics.
  html += "<tr><td colspan=\"2\"><br /><i>" + (zin != nullptr ? TranslateTekst(zin) : "") +
          "</i></td></tr>";
  voortgang.SetMax(static_cast<int>(personen.size()));
  voortgang.SetPos(0);
  int stand = 0;
  for (const uint32_t id : personen) {
    const PERSOON_REC p = boom.Personen().GetPersoon(id);
    // A person number of 0 marks a record that was not found; such an id gets no row.
    if (p.persoon.id == 0) continue;
    html += "<tr><td colspan=\"2\">" + EscapeHtmlNaam(boom.GetPersoonSamenvatting(p, true)) +
            "</td></tr>";
    // Counts written rows, not ids: with one of ten ids skipped, the last position is 9.
    voortgang.SetPos(++stand);
  }
  return html + "</table>";
}

std::string ZoekresultaatHtml(Stamboom& boom, const SelectieCriterium& regel,
                              const std::vector<uint32_t>& personen) {
  std::string html = "<table><tr><td><b>" + TranslateTekst("Groep") + "</b></td></tr>";
  // The count comes from the ids passed in, since a search result need not be a stored group with
  // a member list.
  html += "<tr><td  bgcolor=\"#F0F0F0\">" + TranslateTekst("Zoekresultaat") + " (" +
          std::to_string(personen.size()) + ")</td></tr>";
  html += "<tr><td>" + TranslateTekst("Selectie") + ": " + EscapeHtmlNaam(CriteriumToTekst(regel)) +
          "</td></tr>";
  html += "<tr><td>&nbsp;</td></tr><tr><td>&nbsp;</td></tr><tr><td><i>Personen:</i></td></tr>";
  for (const uint32_t id : personen) {
    const PERSOON_REC p = boom.Personen().GetPersoon(id);
    html += "<tr><td>" + EscapeHtmlNaam(boom.GetPersoonSamenvatting(p, true)) + "</td></tr>";
  }
  return html + "</table>";
}
