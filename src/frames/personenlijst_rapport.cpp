/*
 * Builds an HTML table with one row for each selected person of a list and one cell for each
 * column the report shows. The table function first turns the layout into a row of column kinds,
 * then walks the list, reads the record of a selected entry by its id and asks the cell function
 * for the text of each kind. Header and rows run over that same row of kinds, which keeps them
 * aligned. The cell function returns finished markup that is inserted as it stands, so escaping
 * has to happen while a cell is built.
 */
#include "frames/personenlijst_rapport.h"

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/geheugen.h"
#include "app/html_tekst.h"
#include "app/progress.h"
#include "app/tekst_escapes.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "describe/online_match_status.h"
#include "frames/personenlijst_cel.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/text_pools.h"

namespace {

// The result is already escaped; escaping it once more would show the entities as text.
std::string Pool(const Stamboom& boom, int pool, uint32_t id) {
  return EscapeHtmlNaam(PoolTekstOfLeeg(&boom, pool, id, false));
}

std::string DatumHtml(uint32_t d) { return DatumToTekstHtml(Datum(d), 0, false); }

// Shown in the report: width not 0, and never the symbols.
bool InRapport(const VOORKEUR_REC& v, int soort) {
  // The range tests must come before the width lookup: KolomSoortOp gives -1 for a position
  // without a valid kind, and that would index outside KolomBreedte.
  return soort >= 0 && soort < kAantalPersonenKolommen && soort != kKolSymbolen &&
         v.KolomBreedte[soort] != 0;
}

// The letters come in the fixed order G, R, K, O. The three general flags share a single mark:
// birth, children and two general flags give "GK!".
std::string Uitzoekletters(const PERSOON& p) {
  using namespace persoon_vlag;
  std::string tekst;
  if (p.Has(p.flagsA, kAUitzoekenGeboorte)) tekst += 'G';
  if (p.Has(p.flagsA, kAUitzoekenRelatie)) tekst += 'R';
  if (p.Has(p.flagsA, kAUitzoekenKinderen)) tekst += 'K';
  if (p.Has(p.flagsA, kAUitzoekenOverlijden)) tekst += 'O';
  if (p.Has(p.flagsB, kBUitzoeken1) || p.Has(p.flagsB, kBUitzoeken2) ||
      p.Has(p.flagsB, kBUitzoeken3)) {
    tekst += '!';
  }
  return tekst;
}

}  // namespace

std::string PersonenlijstRapportCel(Stamboom& boom, const VOORKEUR_REC& v, const PERSOON_REC& rec,
                                    int soort) {
  const PERSOON& p = rec.persoon;
  switch (soort) {
    case kKolTussenvoegsel:
      return Pool(boom, kPoolVoorvoegsel, p.prefix);
    case kKolAchternaam: {
      // Kept unescaped so that back() below sees the last character of the text itself and not the
      // end of an entity.
      const std::string voorvoegsel = PoolTekstOfLeeg(&boom, kPoolVoorvoegsel, p.prefix, false);
      const std::string achternaam = Pool(boom, kPoolAchternaam, p.surname);
      // The prefix joins the surname only while its own column is not visible. The empty test also
      // protects back(), which needs at least one character. "van" and "Dijk" give "van Dijk", but
      // "d'" and "Arc" give "d'Arc" without a blank.
      if (v.KolomZichtbaar[kKolTussenvoegsel] != 0 || voorvoegsel.empty()) return achternaam;
      return EscapeHtmlNaam(voorvoegsel) + (voorvoegsel.back() == '\'' ? "" : " ") + achternaam;
    }
    case kKolVoornaam:
      return Pool(boom, kPoolVoornaam, p.givenNames);
    case kKolRoepnaam:
      return Pool(boom, kPoolVoornaam, p.callName);
    case kKolGeboren:
      // The sign tells which date follows: * for birth, a tilde for the baptism that stands in
      // when birthDate is 0.
      return "<nobr>" +
             (p.birthDate != 0 ? "*" + DatumHtml(p.birthDate)
                               : "&tilde;" + DatumHtml(p.baptismDate)) +
             "</nobr>";
    case kKolGeboorteplaats:
      // The place falls back independently of the date, so one person can show a birth date beside
      // a baptism place.
      if (p.birthPlace != 0) return "*" + Pool(boom, kPoolPlaats, p.birthPlace);
      if (p.baptismPlace != 0) return "&tilde;" + Pool(boom, kPoolPlaats, p.baptismPlace);
      return {};
    case kKolOverleden:
      return "<nobr>" +
             (p.deathDate != 0 ? "+" + DatumHtml(p.deathDate) : "[]" + DatumHtml(p.burialDate)) +
             "</nobr>";
    case kKolOverlijdensplaats:
      if (p.deathPlace != 0) return "+" + Pool(boom, kPoolPlaats, p.deathPlace);
      if (p.burialPlace != 0) return "[]" + Pool(boom, kPoolPlaats, p.burialPlace);
      return {};
    case kKolUitzoeken:
      return Uitzoekletters(p);
    case kKolGeslacht:
      // Only 1 and 2 are tested; every other value reads as "Vrouw".
      if (p.sex == 2) return "?";
      return TranslateTekst(p.sex == 1 ? "Man" : "Vrouw");
    case kKolCode:
      return Pool(boom, kPoolCode, p.code);
    case kKolGewijzigd: {
      const auto stempel = [](uint32_t datum, uint32_t tijd) {
        return DatumHtml(datum) + " " + TijdMsToTekst(tijd, 2);
      };
      // Without a change date the entry stamp stands in, and only that one carries a mark.
      if (p.changeDate != 0) return "<nobr>" + stempel(p.changeDate, p.changeTime) + "</nobr>";
      return "<nobr>" + stempel(p.entryDate, p.entryTime) + (p.origin == 1 ? "[NA]" : "[NG]") +
             "</nobr>";
    }
    case kKolIntern:
      return GeheugenGetal(p.id, '.');
    case kKolRelatie: {
      PERSOON_RELATIE partners;
      const bool eigen = p.Has(p.flagsC, persoon_vlag::kCPartnerVolgorde);
      boom.GetRelaties(p.id, 1, eigen ? 1 : 0, partners);
      std::string tekst;
      // Each partner ends with its own line break, the last one too; without partners the cell
      // stays empty.
      for (const PEREL& partner : partners) {
        tekst += DatumToTekst(Datum(partner.relatie.datum), 0, false) + " " +
                 GetSamenvattingHtml(boom, partner.persoon) + "<br />";
      }
      return tekst;
    }
    case kKolGeneratie:
      return EscapeHtmlNaam(boom.GetGeneratieTekst(p.id, false));
    case kKolMatch:
      // A count of 0 leaves the cell empty, just like a person whose search flag is not set.
      if (OnlineMatchStatus != kOnlineMatchUit && p.Has(p.flagsD, persoon_vlag::kDOnlineGezocht) &&
          p.matchCount != 0) {
        return std::to_string(p.matchCount);
      }
      return {};
    default:
      return {};
  }
}

std::string PersonenlijstRapport(Stamboom& boom, const VOORKEUR_REC& v,
                                 const std::function<bool(size_t)>& geselecteerd,
                                 Voortgang& voortgang) {
  return PersonenlijstRapport(boom, v, boom.Personen().Zichtbaar(), geselecteerd, voortgang);
}

std::string PersonenlijstRapport(Stamboom& boom, const VOORKEUR_REC& v, const PersonenFilter& lijst,
                                 const std::function<bool(size_t)>& geselecteerd,
                                 Voortgang& voortgang) {
  std::string pagina = "<p><b>" + TranslateTekst("Personenlijst") + " " +
                       EscapeHtmlNaam(boom.Naam()) + "</b></p><table><tr>";
  // Collected once, in display order: shown kinds 1, 13, 2 become {1, 2}, since the symbols drop
  // out.
  std::vector<int> soorten;
  for (int positie = 0; positie < kAantalPersonenKolommen; ++positie) {
    const int soort = KolomSoortOp(v, positie);
    if (!InRapport(v, soort)) continue;
    soorten.push_back(soort);
    const char* woord = KolomKopWoord(soort);
    // A kind without a header word still gets its empty cell, otherwise the later headers would
    // stand over the wrong columns.
    pagina += "<td><i>" + (woord != nullptr ? TranslateTekst(woord) : std::string()) + "</i></td>";
  }
  pagina += "</tr>";
  voortgang.SetMax(static_cast<int>(lijst.size()));
  for (size_t i = 0; i < lijst.size(); ++i) {
    // Moves before the selection test, so skipped entries count as well and the last entry reaches
    // the maximum.
    voortgang.SetPos(static_cast<int>(i + 1));
    voortgang.Gestopt();
    if (!geselecteerd(i)) continue;
    const PERSOON_REC rec = boom.Personen().GetPersoon(lijst[i]->id);
    // An id of 0 in the record read yields no row, so the table can hold fewer rows than were
    // selected.
    if (rec.persoon.id == 0) continue;
    pagina += "<tr>";
    for (int soort : soorten)
      pagina += "<td>" + PersonenlijstRapportCel(boom, v, rec, soort) + "</td>";
    pagina += "</tr>";
  }
  pagina += "</table>";
  return pagina;
}
