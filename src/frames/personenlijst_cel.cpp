/*
 * Turns one person and one column kind into the HTML of a list cell. The index overload of
 * PersonenlijstCelTekst finds the person in the visible list and hands a copy to the record
 * overload, which opens the person's style tags, has Soorttekst pick the text of the kind and
 * closes the tags again. The helpers for the larger kinds read the settings in v as they go, so a
 * changed setting shows at the next call. Nothing is kept between calls.
 */
#include "frames/personenlijst_cel.h"

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/geheugen.h"
#include "app/html_tekst.h"
#include "app/tekst_escapes.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "describe/online_match_status.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/text_pools.h"

namespace {

constexpr int kRelatieGeen = 4;  // relation form "geen relatie"
constexpr uint32_t kZwart = 0x000000;
constexpr uint32_t kGrijs = 0x808080;

// The index counts in kPersonenlijstSymbolen, so it matches the picture list made by
// PersonenlijstIconen.
std::string Icoon(int index) { return "<IMG src=\"idx:" + std::to_string(index) + "\">"; }

// Tree text of a pool, escaped for the cell.
std::string Pooltekst(const Stamboom& boom, int pool, uint32_t id) {
  return EscapeHtmlNaam(PoolTekstOfLeeg(&boom, pool, id, false));
}

std::string Datumtekst(uint32_t datum) { return DatumToTekstHtml(Datum(datum), 0, false); }

// Puts the prefix before the surname only while the prefix has no visible column of its own;
// otherwise it would show twice in a row. A negative kwartiernummer adds the ancestor mark: -12
// gives " [12]".
std::string Achternaam(const Stamboom& boom, const VOORKEUR_REC& v, const PERSOON_REC& rec) {
  const PERSOON& p = rec.persoon;
  const std::string achternaam = PoolTekstOfLeeg(&boom, kPoolAchternaam, p.surname, false);
  const std::string voorvoegsel = PoolTekstOfLeeg(&boom, kPoolVoorvoegsel, p.prefix, false);
  std::string tekst;
  if (v.KolomZichtbaar[kKolTussenvoegsel] != 0 || voorvoegsel.empty()) {
    tekst = EscapeHtmlNaam(achternaam);
  } else {
    tekst = EscapeHtmlNaam(voorvoegsel);
    // A prefix that ends in an apostrophe joins the name directly: "d'" and "Hondt" give
    // "d'Hondt", while "van" and "Dijk" give "van Dijk".
    if (voorvoegsel.back() != '\'') tekst += ' ';
    tekst += EscapeHtmlNaam(achternaam);
  }
  if (rec.kwartiernummer < 0) {
    // Must be tested before the number is written, because numbers at or below the limit no longer
    // tell the real ancestor number.
    if (rec.kwartiernummer <= kKwartierOverloop) {
      tekst += " [...]";
    } else {
      tekst += " [" + std::to_string(-rec.kwartiernummer) + "]";
    }
  }
  return tekst;
}

// The four letters are written for each person, black when the flag is set and grey when not, so
// they line up from row to row. The three flags of flagsB add a black "!" apiece and leave no gap
// when they are off.
std::string Uitzoeken(const PERSOON& p) {
  using namespace persoon_vlag;
  static constexpr struct {
    uint8_t bit;
    char letter;
  } kVlaggen[] = {{kAUitzoekenGeboorte, 'G'},
                  {kAUitzoekenRelatie, 'R'},
                  {kAUitzoekenKinderen, 'K'},
                  {kAUitzoekenOverlijden, 'O'}};
  std::string tekst;
  for (const auto& vlag : kVlaggen) {
    tekst += "<FONT color=\"" + ColorToHtml(p.Has(p.flagsA, vlag.bit) ? kZwart : kGrijs) + "\">";
    tekst += vlag.letter;
    tekst += "</FONT>";
  }
  for (uint8_t bit : {kBUitzoeken1, kBUitzoeken2, kBUitzoeken3}) {
    if (p.Has(p.flagsB, bit)) tekst += "<FONT color=\"" + ColorToHtml(kZwart) + "\">!</FONT>";
  }
  return tekst;
}

// Puts an empty icon where a mark does not apply, so that the same symbol stands in the same place
// in each row. Which places exist depends on the settings alone: two with all of them off, six
// with all of them on.
std::string Symbolen(Stamboom& boom, const VOORKEUR_REC& v, const PERSOON& p) {
  using namespace persoon_vlag;
  const bool todo = v.AanduidingTodoLijst();
  std::string tekst;
  // The first two places stay even when the to-do setting is off; they are then filled with the
  // empty icon.
  tekst += Icoon(todo && p.Has(p.flagsB, kBNietPubliceren) ? kIcoonUitgesloten : kIcoonLeeg);
  tekst += Icoon(todo && p.Has(p.flagsC, kCToestemmingPubliceren) ? kIcoonToestemming : kIcoonLeeg);
  if (todo) {
    constexpr uint8_t kA =
        kAUitzoekenGeboorte | kAUitzoekenRelatie | kAUitzoekenKinderen | kAUitzoekenOverlijden;
    constexpr uint8_t kB = kBUitzoeken1 | kBUitzoeken2 | kBUitzoeken3;
    // One icon stands for all seven flags, the four of flagsA and the three of flagsB; the
    // separate flags are read in the Uitzoeken column.
    const bool punten = (p.flagsA & kA) != 0 || (p.flagsB & kB) != 0;
    tekst += Icoon(punten ? kIcoonUitzoeken : kIcoonLeeg);
  }
  if (v.AanduidingNotitieLijst()) {
    tekst += Icoon(boom.HeeftNotities(p.id) ? kIcoonNotities : kIcoonLeeg);
  }
  if (v.AanduidingFeitenLijst()) tekst += Icoon(boom.HeeftFeiten(p.id) ? kIcoonFeiten : kIcoonLeeg);
  if (v.AanduidingBestandLijst()) {
    tekst += Icoon(boom.HeeftMateriaal(p.id) ? kIcoonMateriaal : kIcoonLeeg);
  }
  return tekst;
}

std::string Gewijzigd(const PERSOON& p) {
  const auto stempel = [](uint32_t datum, uint32_t tijd) {
    return DatumToTekst(Datum(datum), 0, false) + " " + TijdMsToTekst(tijd, 2);
  };
  // A change stamp goes before the entry stamp, so the origin marks below appear only on persons
  // not changed since they were entered.
  if (p.changeDate != 0) return stempel(p.changeDate, p.changeTime);
  if (p.entryDate == 0) return {};
  std::string tekst = stempel(p.entryDate, p.entryTime);
  if (p.origin == 1) tekst += "[NA]";
  if (p.origin == 2) tekst += "[NG]";
  return tekst;
}

std::string Relatie(Stamboom& boom, const VOORKEUR_REC& v, const PERSOON_REC& rec) {
  if (rec.persoon.Has(rec.persoon.flagsC, persoon_vlag::kCGeenPartner)) {
    // The FONT tag stays open here: PersonenlijstCelTekst opens none for the Relatie column but
    // does append the closing tag.
    return "<FONT color=\"" + ColorToHtml(v.KleurStandaard) + "\">" + TranslateTekst("Ongehuwd");
  }
  PERSOON_RELATIE partners;
  GetGetoondePartners(boom, rec, partners);
  std::string tekst;
  for (const PEREL& partner : partners) {
    if (!tekst.empty()) tekst += "<br>";
    tekst += boom.GetKleurFontTag(partner.persoon);
    // A relation without a date shows just the partner, with no space in front.
    if (partner.relatie.datum != 0) tekst += Datumtekst(partner.relatie.datum) + " ";
    tekst += GetSamenvattingHtml(boom, partner.persoon);
  }
  return tekst;
}

// The order of the tests decides the mark. A person found by FindTovanEntry gets "?" whatever the
// count is; a searched person with 3 matches gets a 3 that links to the person's id; searched
// without matches gives a grey 0. A person not searched gives an empty text, even with a stored
// count.
std::string Match(const Stamboom& boom, const PERSOON_REC& rec) {
  if (OnlineMatchStatus == kOnlineMatchUit) return {};
  const PERSOON& p = rec.persoon;
  // Ends at "color=" because each outcome below adds its own text colour.
  const std::string begin = "&nbsp;<FONT bgcolor=\"" + boom.GetMatchKleur(rec) + "\" color=";
  const bool gezocht = p.Has(p.flagsD, persoon_vlag::kDOnlineGezocht);
  if (boom.FindTovanEntry(p.id) != 0) return begin + "\"#000000\">&nbsp;?&nbsp;</blink></FONT>";
  if (gezocht && p.matchCount != 0) {
    return begin + "\"#000000\">&nbsp;<a href=\"" + std::to_string(p.id) + "\">" +
           std::to_string(p.matchCount) + "</a>&nbsp;</FONT>";
  }
  if (gezocht) return begin + "\"#999999\">&nbsp;0&nbsp;</FONT>";
  return {};
}

std::string Soorttekst(Stamboom& boom, const VOORKEUR_REC& v, const PERSOON_REC& rec, int soort) {
  const PERSOON& p = rec.persoon;
  switch (soort) {
    case kKolTussenvoegsel:
      return Pooltekst(boom, kPoolVoorvoegsel, p.prefix);
    case kKolAchternaam:
      return Achternaam(boom, v, rec);
    case kKolVoornaam:
      return Pooltekst(boom, kPoolVoornaam, p.givenNames);
    case kKolRoepnaam:
      return Pooltekst(boom, kPoolVoornaam, p.callName);
    case kKolGeboren:
      // Baptism stands in only when the birth date is missing, and "~" tells the two apart. Burial
      // replaces death in the same way with "[]".
      if (p.birthDate != 0) return "*" + Datumtekst(p.birthDate);
      if (p.baptismDate != 0) return "~" + Datumtekst(p.baptismDate);
      return {};
    case kKolGeboorteplaats:
      // Chosen apart from the date column, so one row can show a birth date next to a place of
      // baptism.
      if (p.birthPlace != 0) return Pooltekst(boom, kPoolPlaats, p.birthPlace);
      if (p.baptismPlace != 0) return "~" + Pooltekst(boom, kPoolPlaats, p.baptismPlace);
      return {};
    case kKolOverleden:
      if (p.deathDate != 0) return "+" + Datumtekst(p.deathDate);
      if (p.burialDate != 0) return "[]" + Datumtekst(p.burialDate);
      return {};
    case kKolOverlijdensplaats:
      if (p.deathPlace != 0) return "+" + Pooltekst(boom, kPoolPlaats, p.deathPlace);
      if (p.burialPlace != 0) return "[]" + Pooltekst(boom, kPoolPlaats, p.burialPlace);
      return {};
    case kKolUitzoeken:
      return Uitzoeken(p);
    case kKolGeslacht:
      if (p.sex == 1) return Icoon(kIcoonMan);
      if (p.sex == 0) return Icoon(kIcoonVrouw);
      // A value other than 0 and 1 counts as unknown sex.
      return "?";
    case kKolCode:
      return Pooltekst(boom, kPoolCode, p.code);
    case kKolSymbolen:
      return Symbolen(boom, v, p);
    case kKolGewijzigd:
      return Gewijzigd(p);
    case kKolIntern:
      return GeheugenGetal(p.id, '.');
    case kKolRelatie:
      return Relatie(boom, v, rec);
    case kKolGeneratie:
      return boom.GetGeneratieTekst(p.id, false);
    case kKolMatch:
      return Match(boom, rec);
    default:  // the two date columns without header
      return {};
  }
}

}  // namespace

std::string GetSamenvattingHtml(Stamboom& boom, const PERSOON_REC& persoon) {
  return EscapeHtmlNaam(boom.GetPersoonSamenvatting(persoon, false));
}

void GetGetoondePartners(Stamboom& boom, const PERSOON_REC& persoon, PERSOON_RELATIE& lijst) {
  // Emptied first, so a caller may pass the same list again.
  lijst.clear();
  const bool eigenVolgorde =
      persoon.persoon.Has(persoon.persoon.flagsC, persoon_vlag::kCPartnerVolgorde);
  boom.GetRelaties(persoon.persoon.id, 1, eigenVolgorde ? 1 : 0, lijst);
  // Filtered after the reading, which leaves the remaining partners in the order that GetRelaties
  // gave them.
  std::erase_if(lijst, [](const PEREL& e) { return e.relatie.vorm == kRelatieGeen; });
}

// Wraps the text in the person's own style. The tags close in reverse order of opening, so the
// fragment of a bold and underlined person is nested as b, u, FONT. An empty text still comes back
// with its tags, so a caller cannot test the result for emptiness to learn whether there is data.
std::string PersonenlijstCelTekst(Stamboom& boom, const VOORKEUR_REC& v, const PERSOON_REC& persoon,
                                  int soort) {
  if (soort < 0 || soort >= kAantalPersonenKolommen) return {};
  const PERSOON& p = persoon.persoon;
  const bool vet = p.Has(p.flagsA, persoon_vlag::kAVet);
  const bool cursief = p.Has(p.flagsA, persoon_vlag::kACursief);
  const bool onderstreept = p.Has(p.flagsA, persoon_vlag::kAOnderstreept);
  std::string tekst;
  if (vet) tekst += "<b>";
  if (cursief) tekst += "<i>";
  if (onderstreept) tekst += "<u>";
  // The Relatie column sets its own colours: those of the partners, or the standard colour for an
  // unmarried person.
  if (soort != kKolRelatie) tekst += boom.GetKleurFontTag(persoon);
  tekst += Soorttekst(boom, v, persoon, soort);
  tekst += "</FONT>";
  if (onderstreept) tekst += "</u>";
  if (cursief) tekst += "</i>";
  if (vet) tekst += "</b>";
  return tekst;
}

std::string PersonenlijstCelTekst(Stamboom& boom, const VOORKEUR_REC& v, size_t index, int soort) {
  const Personen& personen = boom.Personen();
  const PersonenFilter& lijst = personen.Zichtbaar();
  // The list may have become shorter than the grid that asks, so the index is tested before the
  // element is read.
  if (index >= lijst.size()) return {};
  return PersonenlijstCelTekst(boom, v, personen.Kopie(*lijst[index]), soort);
}
