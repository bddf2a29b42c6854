/*
 * Builds a short summary of one person as a list of typed lines, and turns such a list into plain
 * text or HTML. MaakSamenvatting reads the tree and adds the person with its events, then
 * partners, children, parents and family, leaving out groups that are empty. Each line carries its
 * kind, from which the two text functions choose its form without going back to the tree. The
 * functions for width, place and hit-testing work on plain pixel numbers and keep no state.
 */
#include "mainwin/samenvatting.h"

#include <algorithm>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

// "label: date place", only when there is a date or a place.
void Gebeurtenis(std::vector<Regel>& regels, const Stamboom& boom, uint32_t id,
                 const std::string& label, uint32_t datum, uint32_t plaats) {
  if (datum == 0 && plaats == 0) return;
  std::string tekst = label + ":";
  if (datum != 0) tekst += " " + DatumToTekst(Datum(datum), 0, false);
  if (plaats != 0) tekst += " " + PoolTekstOfLeeg(&boom, kPoolPlaats, plaats, false);
  // An event line has the same kind and id as the name line, but -1 where that one holds the sex.
  regels.push_back(Regel{tekst, kRegelPersoon, 0, -1, id});
}

void Kop(std::vector<Regel>& regels, int soort, const std::string& tekst) {
  regels.push_back(Regel{tekst, soort, 0, 0, 0});
}

void Verwant(std::vector<Regel>& regels, const PEREL& e, const std::string& tekst) {
  regels.push_back(Regel{tekst, kRegelVerwant, e.koppeling.quality,
                         static_cast<int8_t>(e.persoon.persoon.sex), e.persoon.persoon.id});
}

// Only a count of exactly 1 takes the singular. The callers skip empty lists, so 0 does not occur
// here.
std::string Meervoud(size_t n, const char* een, const char* meer) {
  return TranslateTekst(n == 1 ? een : meer) + ":";
}

}  // namespace

bool MaakSamenvatting(Stamboom& boom, uint32_t persoonId, std::vector<Regel>& regels,
                      std::string* naam) {
  // Emptied before the lookup, so that an unknown id leaves no lines of an earlier person; naam is
  // then not touched.
  regels.clear();
  const PERSOON_REC rec = boom.Personen().GetPersoon(persoonId);
  if (rec.persoon.id == 0) return false;
  const PERSOON& p = rec.persoon;
  Kop(regels, kRegelKop, TranslateTekst("Persoon") + ":");
  std::string naamTekst = boom.GetNaamTekst(rec, 3, false);
  if (p.code != 0) naamTekst += " [" + PoolTekstOfLeeg(&boom, kPoolCode, p.code, false) + "]";
  regels.push_back(Regel{naamTekst, kRegelPersoon, 0, static_cast<int8_t>(p.sex), p.id});
  if (naam != nullptr) *naam = naamTekst;

  Gebeurtenis(regels, boom, p.id, TranslateTekst("geboorte"), p.birthDate, p.birthPlace);
  Gebeurtenis(regels, boom, p.id, TranslateTekst("doop"), p.baptismDate, p.baptismPlace);
  Gebeurtenis(regels, boom, p.id, TranslateTekst("overlijden"), p.deathDate, p.deathPlace);
  static const char* const kBegrafenis[] = {"crematie", "begrafenis", "tbs", "vermist", "onbekend"};
  // The kind is an index into the table, so a value above 4 gets an empty label instead of reading
  // past the end.
  const std::string begrafenis = p.burialKind <= 4 ? TranslateTekst(kBegrafenis[p.burialKind]) : "";
  Gebeurtenis(regels, boom, p.id, begrafenis, p.burialDate, p.burialPlace);

  PERSOON_RELATIE partners;
  PERSOON_RELATIE kinderen;
  // Partners are relation kind 1 and children kind 3. Each list has its own flag on the person,
  // which sets the order argument to 1.
  boom.GetRelaties(p.id, 1, p.Has(p.flagsC, persoon_vlag::kCPartnerVolgorde) ? 1 : 0, partners);
  boom.GetRelaties(p.id, 3, p.Has(p.flagsC, persoon_vlag::kCKinderVolgorde) ? 1 : 0, kinderen);
  if (!partners.empty()) {
    Kop(regels, kRegelLijn, {});
    Kop(regels, kRegelKop, Meervoud(partners.size(), "Relatie", "Relaties"));
    for (const PEREL& e : partners) {
      // The line reads: relation form, date, "tot" with the end date, "met" and the partner. Each
      // part brings its own trailing space, so a missing date leaves no double space.
      std::string tekst = TranslateTekst(e.RelatievormTekst(false)) + " ";
      if (e.relatie.datum != 0) tekst += DatumToTekst(Datum(e.relatie.datum), 0, false) + " ";
      if (e.relatie.eindDatum != 0) {
        tekst +=
            TranslateTekst("tot") + " " + DatumToTekst(Datum(e.relatie.eindDatum), 0, false) + " ";
      }
      tekst += TranslateTekst("met") + " " + boom.GetPersoonSamenvatting(e.persoon, false);
      Verwant(regels, e, tekst);
    }
  }
  // Gives the kinship mark of a listed person as seen from the person of the summary; soort is 3
  // for children, 2 for parents and 6 for the family.
  const auto merk = [&](const PEREL& e, int soort) {
    return boom.GetVerwantschapTekst(rec, e.persoon, soort, {}, false, false);
  };
  if (!kinderen.empty()) {
    Kop(regels, kRegelLijn, {});
    Kop(regels, kRegelKop, Meervoud(kinderen.size(), "Kind", "Kinderen"));
    for (const PEREL& e : kinderen)
      Verwant(regels, e, merk(e, 3) + boom.GetPersoonSamenvatting(e.persoon, false));
  }
  PERSOON_RELATIE ouders;
  PERSOON_RELATIE gezin;
  boom.GetRelaties(p.id, 2, 0, ouders);
  // The family is gathered from the parents, so ouders must be filled first.
  boom.GetKinderenVanReeks(ouders, gezin, 0);
  if (!ouders.empty() || !gezin.empty()) Kop(regels, kRegelDubbeleLijn, {});
  if (!ouders.empty()) {
    Kop(regels, kRegelKop, TranslateTekst("Ouders") + ":");
    for (const PEREL& e : ouders)
      Verwant(regels, e, merk(e, 2) + boom.GetPersoonSamenvatting(e.persoon, false));
  }
  if (!gezin.empty()) {
    // Without parents the double line already stands right above, and a single line would be a
    // second separator in a row.
    if (!ouders.empty()) Kop(regels, kRegelLijn, {});
    Kop(regels, kRegelKop, TranslateTekst("Gezin") + ":");
    for (const PEREL& e : gezin)
      Verwant(regels, e, merk(e, 6) + boom.GetPersoonSamenvatting(e.persoon, false));
  }
  return true;
}

SamenvattingTekens SamenvattingTekensVan(bool plaatjes) {
  SamenvattingTekens t;
  // Without pictures the defaults go back and the settings are not read.
  if (!plaatjes) return t;
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  t.zekerheid = v.ZekerheidZichtbaar();
  t.geslacht = v.GeslachtZichtbaar();
  t.notitie = v.AanduidingNotitiePersoon();
  t.bestand = v.AanduidingBestandPersoon();
  t.feiten = v.AanduidingFeitenPersoon();
  t.todo = v.AanduidingTodoPersoon();
  return t;
}

int RegelBreedte(int tekstBreedte, const SamenvattingTekens& t) {
  // A fixed 65 pixels plus 13 for each mark that is on: a text of 200 with two marks gives 200 +
  // 65 + 26 = 291.
  int breedte = tekstBreedte + 65;
  for (bool aan : {t.zekerheid, t.geslacht, t.notitie, t.bestand, t.feiten, t.todo}) {
    if (aan) breedte += 13;
  }
  return breedte;
}

SamenvattingVlak PlaatsSamenvatting(int x, int y, int breedste, int regels, int balk,
                                    int vensterLinks, int vensterBoven, int vensterBreedte,
                                    int vensterHoogte, int hoogte) {
  SamenvattingVlak v;
  // Ten lines of 16 with a bar of 20 give 160 + 4 + 20 = 184. With y at 500 in a window from 0 to
  // 600 the bottom would be 684, so y becomes 600 - 184 - 3 = 413. A summary that just fits is not
  // moved.
  v.hoogte = regels * hoogte + 4 + balk;
  v.breedte = std::min(breedste, vensterBreedte / 2);
  const int onder = vensterBoven + vensterHoogte;
  const int rechts = vensterLinks + vensterBreedte;
  if (onder < y + v.hoogte) y = onder - v.hoogte - 3;
  if (rechts < x + v.breedte) x = rechts - v.breedte - 3;
  v.x = x;
  v.y = y;
  return v;
}

int RegelOnder(int y, int balk, int aantal, int hoogte) {
  const int boven = y - balk - 2;  // lines are painted from 2 pixels down
  if (boven < 0) return -1;
  const int regel = boven / hoogte;
  if (regel >= aantal) return -1;
  return regel;
}

std::string SamenvattingKopie(const std::vector<Regel>& regels) {
  std::string tekst;
  for (size_t i = 0; i < regels.size(); ++i) {
    // The break is added before the kind is looked at, so a separator line comes out as an empty
    // line in the copy.
    if (i > 0) tekst += "\r\n";
    const int s = regels[i].soort;
    if (s == kRegelPersoon || s == kRegelVerwant || s == kRegelKop) tekst += regels[i].tekst;
  }
  return tekst;
}

std::string SamenvattingOverzicht(const std::vector<Regel>& regels) {
  std::string pagina = "<p><b>" + TranslateTekst("Samenvatting") + " </b></p>";
  for (const Regel& r : regels) {
    switch (r.soort) {
      case kRegelLijn:
      case kRegelDubbeleLijn:
        pagina += "<br />";
        break;
      case kRegelKop:
        // Only the text is escaped, before the tags go round it; escaping the finished line would
        // show the tags as text.
        pagina += "<b>" + EscapeHtmlNaam(r.tekst) + "</b><br />";
        break;
      default:
        pagina += EscapeHtmlNaam(r.tekst) + "<br />";
        break;
    }
  }
  return pagina;
}
