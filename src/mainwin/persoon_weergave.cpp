/*
 * Turns a person, the open tree and the user's preferences into values ready for display:
 * captions, colours, marker numbers, row visibility and page choices. Most functions build a plain
 * result and return it, without touching a window control. A few variables at the top carry state
 * between calls: the panel rows last reported, the group being shown, and whether the marriage
 * page was left because its tab was hidden. Captions go through the translation on every call, so
 * no translated text is kept here. The last function differs from the rest, as it writes to the
 * tree's header.
 */
#include "mainwin/persoon_weergave.h"

#include "app/datum_tekst.h"
#include "app/tekst_case.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"

// Three equal bytes, so this is the same light grey whether read in RGB or BGR order.
uint32_t SelectieKleur = 0xE8E8E8u;
// Set by HuwelijkPaginaKeuze when it has to leave the marriage page; read there again to return to
// that page once the tab is visible.
bool HuwelijkTabVerlaten = false;
// The group BerekenGroepenTab looks for when choosing the row; this code only reads it.
uint32_t GetoondeGroep = 0;
// Empty until the first call of PaneelRijenVeranderd, so that call reports a change whatever the
// rows are.
std::optional<PaneelRijen> OnthoudenPaneelRijen;

namespace {

std::string T(const char* tekst) { return TranslateTekst(tekst); }

// Equals -(2^30 - 1). This exact value is shown as "[...]" instead of as a number.
constexpr int64_t kKwartierGrens = -1073741823;

// The mark of the ancestor number relative to the reference person.
std::string KwartierMerk(const PERSOON_REC& p, uint32_t referentie) {
  // Ancestor numbers are stored negated: -5 gives " [5]". Zero and positive values give no mark,
  // except for the reference person, who is number 1. The id test before the comparison keeps a
  // person without an id from matching a tree without a reference person, where both would be 0.
  const int64_t nummer = p.kwartiernummer;
  if (nummer < 0) {
    if (nummer == kKwartierGrens) return " [...]";
    return " [" + std::to_string(-nummer) + "]";
  }
  if (p.persoon.id != 0 && p.persoon.id == referentie) return " [1]";
  return {};
}

std::string PlaatsTekst(const Stamboom& boom, uint32_t id) {
  const TxtFile* pool = boom.Pool(PoolSlot(kPoolPlaats));
  // An absent pool and id 0 both count as "no place", so callers can append the result without a
  // check of their own.
  if (pool == nullptr || id == 0) return {};
  const auto tekst = pool->GetText(id);
  return tekst ? std::string(*tekst) : std::string();
}

// A date with its time after a blank when there is one.
std::string Moment(uint32_t datum, uint32_t tijd) {
  std::string tekst = DatumToTekst(Datum(datum), 0, false);
  // Time 0 stands for "no time", so a moment at exactly midnight shows the date alone.
  if (tijd != 0) tekst += " " + TijdMsToTekst(tijd, 1);
  return tekst;
}

// Returns null when there is no current relation or its index lies outside the partner list. The
// negative test must come before the cast, which would turn -1 into a huge index. The pointer
// refers into p.partners and is valid only as long as that vector is unchanged.
const PEREL* HuidigePartner(const PersonComplete& p) {
  if (p.huidigeRelatie < 0 || static_cast<size_t>(p.huidigeRelatie) >= p.partners.size()) {
    return nullptr;
  }
  return &p.partners[static_cast<size_t>(p.huidigeRelatie)];
}

}  // namespace

uint32_t LegeLijstKleur(size_t aantal, const VOORKEUR_REC& voorkeur) {
  if (aantal > 0) return SelectieKleur;
  if (voorkeur.GekleurdeRasters != 0) return voorkeur.KleurAchtergrond;
  return kKleurKnopvlak;
}

// Gives "path (12 personen) - first name prefix surname [5]". The prefix brings its own blank, so
// a person without one does not get two blanks in a row.
std::string VensterTitel(const Stamboom& boom, PersonComplete& persoon) {
  std::string titel = platform::PathToMessageText(boom.Folder() + boom.Naam()) + " (" +
                      std::to_string(boom.Personen().AantalAlle()) + " " + T("personen") + ") - " +
                      persoon.AccessTekst(false, "_NAMEFIRS", "");
  const std::string tussenvoegsel = persoon.AccessTekst(false, "_NAMEPREF", "");
  if (!tussenvoegsel.empty()) titel += " " + tussenvoegsel;
  titel += " " + persoon.AccessTekst(false, "_SURN", "");
  return titel + KwartierMerk(persoon.persoon, boom.Header().referencePersonId);
}

PaneelRijen BerekenPaneelRijen(const PersonComplete* persoon, const VOORKEUR_REC& voorkeur) {
  PaneelRijen rijen;
  const bool altijd = voorkeur.DtbVast != 0;
  const PERSOON* p = persoon != nullptr ? &persoon->persoon.persoon : nullptr;
  const bool bestaat = p != nullptr && p->id != 0;
  // Baptism stands in for a missing birth date: the row appears only when the birth date is 0 and
  // a baptism date or place is known. Burial and death follow the same rule below. DtbVast forces
  // both rows, even without a person.
  rijen.doop =
      altijd || (bestaat && p->birthDate == 0 && (p->baptismDate != 0 || p->baptismPlace != 0));
  rijen.begrafenis =
      altijd || (bestaat && p->deathDate == 0 && (p->burialDate != 0 || p->burialPlace != 0));
  return rijen;
}

// Stores the new rows as it compares, so a second call with the same rows returns false. Each true
// answer should therefore be acted on, as it is not repeated.
bool PaneelRijenVeranderd(const PaneelRijen& rijen) {
  if (OnthoudenPaneelRijen && *OnthoudenPaneelRijen == rijen) return false;
  OnthoudenPaneelRijen = rijen;
  return true;
}

std::optional<BegrafenisLabels> BerekenBegrafenisLabels(const PersonComplete* persoon) {
  // One row for each burialKind, 0 to 4, holding the untranslated Dutch texts; they are translated
  // on each call. Rows must stay in the order of the stored codes.
  static const char* const kTeksten[5][5] = {
      {"Gecremeerd", "Datum crematie", "Crm", "Plaats crematie", "Crematie"},
      {"Begraven", "Datum begrafenis", "Bgr", "Plaats begrafenis", "Begrafenis"},
      {"Ter beschikking gesteld aan de medische wetenschap",
       "Datum ter beschikking stelling aan de medische wetenschap", "Wtn",
       "Plaats ter beschikking stelling", "Wetenschap"},
      {"Vermist", "Datum vermist", "Vrm", "Plaats vermist", "Vermist"},
      {"Onbekend", "Datum", "Onb", "Plaats", "Onbekend"},
  };
  // Without a person the burial texts of row 1 serve as the default. The range check that follows
  // protects the table index against other codes in the record.
  const int soort = persoon != nullptr ? persoon->persoon.persoon.burialKind : 1;
  if (soort < 0 || soort > 4) return std::nullopt;
  const auto& r = kTeksten[soort];
  BegrafenisLabels labels{T(r[0]), T(r[1]), T(r[2]), T(r[3]), T(r[4])};
  if (persoon != nullptr) {
    labels.hintLabel += " " + T("(Dubbelklik om tabblad Overlijden te openen)");
  }
  return labels;
}

std::string KinderenTitel(PersonComplete& persoon) {
  std::string titel =
      persoon.AccessVlag(false, "_CHILLESS", false) ? T("Kinderloos") : T("Kinderen");
  if (!persoon.kinderen.empty()) titel += " (" + std::to_string(persoon.kinderen.size()) + ")";
  return titel;
}

namespace {

// A relation without a partner has nobody to go to.
bool GeslachtPast(const PEREL& e, int geslachtFilter) {
  if (e.persoon.persoon.id == 0) return false;
  return geslachtFilter == 2 || e.persoon.persoon.sex == geslachtFilter;
}

}  // namespace

std::vector<GotoItem> GotoMenuItems(Stamboom& boom, const PERSOON_REC& huidige,
                                    const PERSOON_RELATIE& lijst, int verwantschapSoort,
                                    int geslachtFilter) {
  std::vector<GotoItem> items;
  for (size_t i = 0; i < lijst.size(); ++i) {
    const PEREL& e = lijst[i];
    if (!GeslachtPast(e, geslachtFilter)) continue;
    std::string caption =
        boom.GetVerwantschapTekst(huidige, e.persoon, verwantschapSoort, "", false, false);
    // The mark ends in a blank already when it has one; one blank between.
    if (!caption.empty() && caption.back() != ' ') caption += ' ';
    caption += boom.GetPersoonSamenvatting(e.persoon, false);
    // The number stored is the position in lijst, not in the menu. If entry 0 is filtered out, the
    // first menu item carries 1, so it can still be used to index the list.
    items.push_back({std::move(caption), static_cast<int>(i)});
  }
  return items;
}

// Uses the same filter as GotoMenuItems, so the count equals the number of items that function
// would build, without making any texts.
size_t GotoMenuAantal(const PERSOON_RELATIE& lijst, int geslachtFilter) {
  size_t n = 0;
  for (const PEREL& e : lijst) n += GeslachtPast(e, geslachtFilter) ? 1 : 0;
  return n;
}

int NotitieMarker(const std::string& notitie, const VOORKEUR_REC& voorkeur) {
  return voorkeur.AanduidingNotitieTab() && !notitie.empty() ? 1 : -1;
}

// Works from two lists that share the index huidigeRelatie: partners supplies the visibility and
// captions, relaties the form that decides the sub-pages. Each list has its own bounds check, as
// one may have an entry where the other does not.
HuwelijkTab BerekenHuwelijkTab(Stamboom& boom, PersonComplete& persoon,
                               const VOORKEUR_REC& voorkeur) {
  HuwelijkTab tab;
  const PEREL* e = HuidigePartner(persoon);
  tab.zichtbaar = e != nullptr && e->relatie.vorm != kGeenRelatie;

  if (e != nullptr) {
    std::string woord = TranslateTekst(e->RelatievormTekst(false));
    // The text is CP1252, so one byte is one character. The cast to uint8_t keeps accented
    // letters, at 0x80 and above, from becoming negative where char is signed.
    if (!woord.empty()) woord[0] = static_cast<char>(UpperCase1252(static_cast<uint8_t>(woord[0])));
    tab.tabCaption = woord;
    std::string partner = woord;
    if (e->relatie.datum != 0) partner += " " + DatumToTekst(Datum(e->relatie.datum), 0, false);
    if (e->relatie.plaats != 0) partner += " " + PlaatsTekst(boom, e->relatie.plaats);
    // The end date opens the bracketed part, so a divorce place without an end date is not shown.
    if (e->relatie.eindDatum != 0) {
      partner += " (" + T("tot") + " " + DatumToTekst(Datum(e->relatie.eindDatum), 0, false);
      if (e->relatie.scheidingPlaats != 0) {
        partner += " " + PlaatsTekst(boom, e->relatie.scheidingPlaats);
      }
      partner += ")";
    }
    tab.partnerCaption = partner;
  } else {
    tab.partnerCaption =
        persoon.AccessVlag(false, "_RELALESS", false) ? T("Ongehuwd") : T("Partner");
  }

  // The sub-pages follow the current relation's record; none is a marriage.
  uint16_t vorm = kHuwelijk;
  if (persoon.huidigeRelatie >= 0 &&
      static_cast<size_t>(persoon.huidigeRelatie) < persoon.relaties.size()) {
    vorm = persoon.relaties[static_cast<size_t>(persoon.huidigeRelatie)].huwelijk.form;
  }
  // Translates the remembered page number for a form into a page: index 0 is marriage, 1
  // registered partnership, 2 living together. A value outside 0 to 2 leaves the current page as
  // it is.
  const auto onthouden = [&](int index, bool metOndertrouw) {
    switch (voorkeur.HuwelijkTab[index]) {
      case 0:
        // Living together has no banns page: its 0 opens the contract.
        return metOndertrouw ? HuwelijkTab::kOndertrouw : HuwelijkTab::kKerkelijk;
      case 1:
        return HuwelijkTab::kKerkelijk;
      case 2:
        return HuwelijkTab::kOntbinding;
      default:
        return HuwelijkTab::kOngewijzigd;
    }
  };
  switch (vorm) {
    case kHuwelijk:
      tab.geldig = true;
      tab.ondertrouw = tab.kerkelijk = true;
      tab.ondertrouwCaption = T("Ondertrouw");
      tab.kerkelijkCaption = T("Kerkelijk huwelijk");
      tab.actief = onthouden(0, true);
      tab.beeindiging = tab.getuigen = true;
      break;
    case kGeregistreerdPartnerschap:
      tab.geldig = true;
      tab.ondertrouw = true;
      tab.ondertrouwCaption = T("Aangifte");
      tab.actief = onthouden(1, true);
      tab.getuigen = true;
      break;
    case kSamenleven:
      tab.geldig = true;
      tab.kerkelijk = true;
      tab.kerkelijkCaption = T("Contract");
      tab.actief = onthouden(2, false);
      break;
    case kGeenRelatie:
      break;
    default:  // a relation, an unknown form
      tab.geldig = true;
      tab.actief = HuwelijkTab::kOntbinding;
      break;
  }
  return tab;
}

// Returns the page to switch to, or -1 to stay. Page 2 with a hidden tab gives 0 and sets the
// flag; a later call with the tab visible gives 2. The flag is not cleared here, so the answer
// remains 2 for a visible tab while it is set.
int HuwelijkPaginaKeuze(int actievePagina, bool tabZichtbaar) {
  if (actievePagina == 2 && !tabZichtbaar) {
    HuwelijkTabVerlaten = true;
    return 0;
  }
  if (HuwelijkTabVerlaten && tabZichtbaar) return 2;
  return -1;
}

FeitenTab BerekenFeitenTab(const PersonComplete& persoon, const VOORKEUR_REC& voorkeur) {
  FeitenTab tab;
  const bool feiten = !persoon.feiten.empty();
  tab.marker = feiten && voorkeur.AanduidingFeitenTab() ? 4 : -1;
  tab.caption = T("Feiten") + " ";
  // Witness entries force the fact count to appear, even when it is 0: three facts give "Feiten
  // 3", three facts and two witness entries "Feiten 3:2", and two witness entries alone "Feiten
  // 0:2".
  if (feiten || !persoon.getuigenissen.empty())
    tab.caption += std::to_string(persoon.feiten.size());
  if (!persoon.getuigenissen.empty()) {
    tab.caption += ":" + std::to_string(persoon.getuigenissen.size());
  }
  return tab;
}

GroepenTab BerekenGroepenTab(const PersonComplete& persoon) {
  GroepenTab tab;
  const size_t n = persoon.groepen.size();
  tab.caption = T("Groepen");
  tab.dockCaption = T("Groepen");
  if (n > 0) {
    tab.caption += " " + std::to_string(n);
    tab.dockCaption += " (" + std::to_string(n) + ")";
  }
  for (size_t i = 0; i < n; ++i) {
    if ((persoon.groepen[i].flags & 1u) != 0) tab.marker = 23;
    // Without a match the row keeps its initial value, and the group is then taken from that row.
    // The lookup after the loop is guarded by n > 0 because an empty list has no row to read.
    if (persoon.groepen[i].groupId == GetoondeGroep) tab.rij = static_cast<int>(i);
  }
  if (n > 0) tab.groep = persoon.groepen[static_cast<size_t>(tab.rij)].groupId;
  return tab;
}

DiversenTab BerekenDiversenTab(PersonComplete& persoon, const VOORKEUR_REC& voorkeur) {
  DiversenTab tab;
  const bool algemeen = voorkeur.PrivacyfilterAan != 0;
  // The caption names what a click will do, while the icon shows the present state: with the
  // filter on, the text offers to switch it off and the icon is 94.
  tab.privacyCaption =
      algemeen ? T("Algemeen privacyfilter uitzetten") : T("Algemeen privacyfilter aanzetten");
  tab.privacyIcoon = algemeen ? 94 : 95;
  const bool online = voorkeur.OnlinePrivacyfilterAan();
  tab.onlinePrivacyCaption =
      online ? T("Online privacyfilter uitzetten") : T("Online privacyfilter aanzetten");
  tab.onlinePrivacyIcoon = online ? 94 : 95;

  // The record decides first; the check boxes, filled from the same flags,
  // then decide again (steps kept apart as the window has them).
  const PERSOON& p = persoon.persoon.persoon;
  const bool todo = voorkeur.AanduidingTodoTab();
  const bool uitsluiten = p.Has(p.flagsB, persoon_vlag::kBNietPubliceren);
  const bool toestemming = p.Has(p.flagsC, persoon_vlag::kCToestemmingPubliceren);
  bool uitzoeken = false;
  for (const char* tag : {"_INQUBIRT", "_INQURELA", "_INQUCHIL", "_INQUDEAT", "_INQUVAR1",
                          "_INQUVAR2", "_INQUVAR3"}) {
    uitzoeken = uitzoeken || persoon.AccessVlag(false, tag, false);
  }
  if (todo) {
    if (uitsluiten) {
      tab.marker = 21;
    } else if (toestemming) {
      tab.marker = 22;
    } else if (uitzoeken) {
      tab.marker = 5;
    }
  }
  // This second decision has the final say. Its order is exclusion, permission, then research, and
  // the last branch resets the marker to -1. The research colour is set only in the last two
  // branches.
  if (persoon.AccessVlag(false, "_PRIV", false)) {
    if (todo) tab.marker = 21;
  } else if (persoon.AccessVlag(false, "_PERMCHCK", false)) {
    if (todo) tab.marker = 22;
  } else if (uitzoeken) {
    tab.uitzoekenKleur = kKleurRood;
    tab.marker = todo ? 5 : -1;
  } else {
    tab.uitzoekenKleur = kKleurVenstertekst;
    tab.marker = -1;
  }

  tab.voorbeeldKleur = p.HeeftEigenKleur() ? p.colour : voorkeur.KleurStandaard;
  tab.vet = p.Has(p.flagsA, persoon_vlag::kAVet);
  tab.schuin = p.Has(p.flagsA, persoon_vlag::kACursief);
  tab.onderstreept = p.Has(p.flagsA, persoon_vlag::kAOnderstreept);
  return tab;
}

std::string GetalGegroepeerd(uint64_t getal, const std::string& scheiding) {
  const std::string cijfers = std::to_string(getal);
  std::string tekst;
  for (size_t i = 0; i < cijfers.size(); ++i) {
    // A separator goes before a digit when the digits left, itself included, are a multiple of
    // three: 1234567 with "." becomes "1.234.567". The i > 0 test keeps 123 from starting with a
    // separator.
    if (i > 0 && (cijfers.size() - i) % 3 == 0) tekst += scheiding;
    tekst += cijfers[i];
  }
  return tekst;
}

StatusTeksten BerekenStatusTeksten(const PersonComplete& persoon, const Stamboom* boom,
                                   bool diagnose, uint8_t onlineMatchStatus,
                                   const std::string& scheiding) {
  StatusTeksten s;
  const PERSOON& p = persoon.persoon.persoon;
  // A person without an id leaves all three text panels untouched, and a date of 0 leaves out its
  // own panel only.
  if (p.id != 0) {
    s.panelen[2] = T("Intern#") + ": " + GetalGegroepeerd(p.id, scheiding);
    if (p.entryDate != 0) {
      std::string moment = Moment(p.entryDate, p.entryTime);
      if (p.origin == 2) moment += " (GEDCOM)";
      s.panelen[0] = T("Toegevoegd") + " " + moment;
    }
    if (p.changeDate != 0) s.panelen[1] = T("Gewijzigd") + " " + Moment(p.changeDate, p.changeTime);
  }
  if (boom != nullptr && boom->IsOpen() && diagnose) {
    // A waiting queue takes precedence over the match status, so icon 12 appears only when the
    // queue is empty and the status is 0.
    if (!boom->tovanWachtrij.empty()) {
      s.icoonPaneel6 = 10;
    } else if (onlineMatchStatus == 0) {
      s.icoonPaneel6 = 12;
    }
  }
  return s;
}

void BewaarLaatstePersoon(Stamboom& boom, uint32_t persoonId) {
  StamboomHeader& header = boom.Header();
  header.lastPersonId = persoonId;
  // The person count is taken afresh from the person table each time, so the header matches the
  // table at the moment of this call. Only the header in memory is changed here; nothing in this
  // function saves it.
  header.personCount = boom.Records(Stamboom::kPersoon).Count();
}
