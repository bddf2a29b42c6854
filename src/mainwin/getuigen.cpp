/*
 * Links, unlinks and regrades the witnesses of births, deaths and relations, and carries a
 * relation's witnesses along when its form changes. The three link commands only choose the ids,
 * the kind and the remembered sub-kind; KoppelGetuige does the asking and writes one link per
 * pass. Functions that take a row test it with HeeftRij before they index the list. WijzigVorm
 * asks its question first, then deletes or converts the witness links, and sets the new form last.
 */
#include "mainwin/getuigen.h"

#include <vector>

#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/relatie.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/koppeling.h"

int32_t LaatsteGetuigeHuwelijk = 0;
int32_t LaatsteGetuigeGeboorte = 0;
int32_t LaatsteGetuigeOverlijden = 0;

namespace getuigen {

namespace {

// False for -1, the "not found" value of RijVan, and for each row of an empty list.
bool HeeftRij(const PERSOON_RELATIE& lijst, int rij) {
  return rij >= 0 && static_cast<size_t>(rij) < lijst.size();
}

// The pointer leads into p.relaties and holds only as long as that vector is left alone, so
// callers copy the HUWELIJK before they change anything.
const Relatie* HuidigeRelatie(const PersonComplete& p) {
  if (p.huidigeRelatie < 0 || static_cast<size_t>(p.huidigeRelatie) >= p.relaties.size()) {
    return nullptr;
  }
  return &p.relaties[static_cast<size_t>(p.huidigeRelatie)];
}

// Every witness link of the relation, of either relation kind: a relation
// of another form keeps its witnesses as kind 8, which the grid does not
// list but a form change must still reach.
std::vector<Koppeling> GetuigenVan(Stamboom& boom, const HUWELIJK& h) {
  std::vector<Koppeling> uit;
  for (const int16_t soort : {int16_t{kGetuigeHuwelijk}, int16_t{kGetuigeRegistratie}}) {
    // A fresh list for each kind, so links of the first kind cannot be counted again with the
    // second. The links are copied out, which lets callers delete them from the tree while walking
    // the result.
    PERSOON_RELATIE lijst;
    boom.GetKoppelingenVanRelatie(h.partner1, soort, h.relationId, lijst);
    for (const PEREL& e : lijst) uit.push_back(e.koppeling);
  }
  return uit;
}

}  // namespace

GetuigeCommandos::GetuigeCommandos(Stamboom& boom, NieuwPersoonDialoog& dialoog)
    : boom_(boom), dialoog_(dialoog) {}

int GetuigeCommandos::KoppelGetuige(uint32_t relatieId, uint32_t persoonId, int32_t& onthouden,
                                    int16_t soort, int helpContext) {
  if (voorDialoog) voorDialoog();
  int resultaat = 0;
  do {
    // Built anew in each pass, so nothing of the previous person stays behind; only the sub-kind
    // travels on, through onthouden.
    NieuwPersoon verzoek;
    verzoek.relatieSoort = soort;
    verzoek.soort = onthouden;
    verzoek.toevoegen = 0;
    verzoek.geslacht = kGeslachtOnbekend;
    verzoek.persoon.persoon.sex = kGeslachtOnbekend;
    verzoek.overleden = 0;
    verzoek.levenloos = 0;
    // Every person may be chosen.
    boom_.Personen().ToonAlle();
    dialoog_.SetNieuwPersoon(boom_, helpContext, verzoek, true);
    resultaat = dialoog_.Toon();
    // kDialoogOk links and ends the loop, kDialoogVolgende links and asks again. Any other result
    // leaves without a link for this pass, while links of earlier passes stay.
    if (resultaat != kDialoogOk && resultaat != kDialoogVolgende) break;
    // Without a chosen person the loop ends too, but resultaat still holds the dialog's answer.
    // The return value therefore tells how the dialog was closed, not that a link was written.
    if (!dialoog_.GetNieuwPersoon(verzoek) || verzoek.persoon.persoon.id == 0) break;
    Koppeling k{};
    // personA is the person of the event (partner1 for a relation) and personB the witness. In a
    // role list it is the other way round, see DoelVanRol.
    k.personA = persoonId;
    k.personB = verzoek.persoon.persoon.id;
    k.relationId = relatieId;
    k.kind = soort;
    k.quality = 0;
    k.subKind = verzoek.soort;
    k.position = 0;
    schrijf_weigering::Probeer([&] { return boom_.AddKoppeling(k); });
    onthouden = verzoek.soort;
    if (naGang) naGang();
  } while (resultaat == kDialoogVolgende);
  return resultaat;
}

int GetuigeCommandos::KoppelHuwelijksGetuige(PersonComplete& p) {
  const Relatie* r = HuidigeRelatie(p);
  if (r == nullptr) return 0;
  const HUWELIJK h = r->huwelijk;
  if (h.form == kHuwelijk) {
    return KoppelGetuige(h.relationId, h.partner1, LaatsteGetuigeHuwelijk, kGetuigeHuwelijk,
                         kHelpHuwelijk);
  }
  // KoppelGetuige needs a variable to write to. A sub-kind chosen in one pass is still proposed in
  // the next pass of the same command, but the next command starts at 0 again.
  int32_t vers = 0;  // not kept
  return KoppelGetuige(h.relationId, h.partner1, vers, kGetuigeRegistratie, kHelpHuwelijk);
}

int GetuigeCommandos::KoppelGeboorteGetuige(PersonComplete& p) {
  // Relation id 0, because a birth witness hangs on the person and not on a relation.
  return KoppelGetuige(0, p.persoonId, LaatsteGetuigeGeboorte, kGetuigeGeboorte, kHelpGeboorte);
}

int GetuigeCommandos::KoppelOverlijdenGetuige(PersonComplete& p) {
  return KoppelGetuige(0, p.persoonId, LaatsteGetuigeOverlijden, kGetuigeOverlijden,
                       kHelpOverlijden);
}

bool GetuigeCommandos::Ontkoppel(const PERSOON_RELATIE& lijst, int rij) {
  if (!HeeftRij(lijst, rij)) return false;
  return boom_.DeleteKoppeling(lijst[static_cast<size_t>(rij)].koppeling);
}

bool GetuigeCommandos::ZetKwaliteitOfSubsoort(const PERSOON_RELATIE& lijst, int rij, int tag,
                                              bool relatie) {
  if (!HeeftRij(lijst, rij)) return false;
  // A copy is changed, so the caller's list still shows the old quality or sub-kind afterwards.
  Koppeling k = lijst[static_cast<size_t>(rij)].koppeling;
  if (tag >= 0 && tag <= 3) {
    k.quality = tag;
    return boom_.SetKoppelingKwaliteit(k);
  }
  // Tag 5 sets sub-kind 1 for either sort of witness. Tag 6 sets sub-kind 2 for a relation witness
  // and is refused for a birth or death witness.
  const int laatste = relatie ? 6 : 5;
  if (tag >= 4 && tag <= laatste) return boom_.SetKoppelingSubsoort(k, tag - 4);
  return false;
}

PopupStaat GebeurtenisPopup(const PERSOON_RELATIE& lijst, int rij) {
  PopupStaat s;
  if (lijst.empty()) return s;
  // Set before the row is tested: a filled list without a valid row has its commands enabled but
  // nothing checked.
  s.ontkoppel = s.kwaliteit = s.subsoort = true;
  if (!HeeftRij(lijst, rij)) return s;
  const Koppeling& k = lijst[static_cast<size_t>(rij)].koppeling;
  s.subsoortVink = k.subKind != 0 ? 1 : 0;
  // A quality outside 0 to 3 leaves the check at -1, so no item is marked.
  if (k.quality >= 0 && k.quality <= 3) s.kwaliteitVink = k.quality;
  return s;
}

PopupStaat RelatiePopup(const PERSOON_RELATIE& lijst, int rij) {
  PopupStaat s;
  if (lijst.empty()) return s;
  s.ontkoppel = s.kwaliteit = true;
  if (!HeeftRij(lijst, rij)) return s;
  const Koppeling& k = lijst[static_cast<size_t>(rij)].koppeling;
  // This depends on the link's own kind, so unlike in GebeurtenisPopup the sub-kind items stay
  // disabled without a valid row. A link of kind 7 with sub-kind 3 checks item 2.
  s.subsoort = k.kind == kGetuigeHuwelijk;
  if (s.subsoort) s.subsoortVink = k.subKind == 0 ? 0 : (k.subKind == 1 ? 1 : 2);
  if (k.quality >= 0 && k.quality <= 3) s.kwaliteitVink = k.quality;
  return s;
}

int RijVan(const PERSOON_RELATIE& lijst, uint32_t persoonId) {
  for (size_t i = 0; i < lijst.size(); ++i) {
    // The first match wins: someone who is a witness twice in the list is found at the upper row
    // only.
    if (lijst[i].persoon.persoon.id == persoonId) return static_cast<int>(i);
  }
  return -1;
}

RolDoel DoelVanRol(const PersonComplete& p, int rij) {
  RolDoel d;
  if (!HeeftRij(p.getuigenissen, rij)) return d;
  const Koppeling& k = p.getuigenissen[static_cast<size_t>(rij)].koppeling;
  // In a role the link runs from the witness to the event, so personB is the event's person and p
  // is the witness to select there.
  d.persoon = k.personB;
  d.relatieId = k.relationId;
  d.getuige = p.persoonId;
  switch (k.kind) {
    case 13:
    case 14:
      d.pagina = kPaginaHuwelijk;
      break;
    case 15:
    case 17:
      d.pagina = kPaginaGeboorte;
      break;
    case 16:
    case 18:
      d.pagina = kPaginaOverlijden;
      break;
    // Another kind keeps pagina at -1, though the person, relation and witness are already filled
    // in.
    default:
      break;
  }
  return d;
}

bool HeeftRelatieWaarden(const HUWELIJK& h) {
  // One non-zero field is enough, a note included. Form, partners and witnesses do not count,
  // which is why WijzigVorm tests the witnesses separately.
  for (const uint32_t w :
       {h.bannsDate, h.bannsPlace, h.bannsSource, h.civilDate, h.civilPlace, h.civilSource,
        h.churchDate, h.churchPlace, h.churchSource, h.divorceDate, h.divorcePlace, h.divorceReason,
        h.divorceSource, h.note}) {
    if (w != 0) return true;
  }
  return false;
}

bool WijzigVorm(PersonComplete& p, const std::string& naam, int code) {
  const Relatie* r = HuidigeRelatie(p);
  if (r == nullptr || p.boom == nullptr) return false;
  Stamboom& boom = *p.boom;
  // Copied, because the form before the change decides below what happens to the witnesses.
  const HUWELIJK h = r->huwelijk;
  std::vector<Koppeling> getuigen = GetuigenVan(boom, h);
  if (code == kGeenRelatie) {
    if (!getuigen.empty() || HeeftRelatieWaarden(h)) {
      // Line by line: the translation table holds no line ends.
      if (!ShowVraag(TranslateTekst("Door het wijzigen van de relatievorm in 'Geen relatie' worden "
                                    "de gegevens van de huidige relatievorm verwijderd.") +
                     "\r\n" + TranslateTekst("Wilt u doorgaan?"))) {
        return false;
      }
    }
    for (const Koppeling& k : getuigen) {
      schrijf_weigering::Probeer([&] { return boom.DeleteKoppeling(k); });
    }
  } else {
    // Only these two forms lead to the question or to a conversion of the links; a change from
    // another form to anything but "Geen relatie" goes straight to SetVlag.
    const bool metGetuigen = h.form == kHuwelijk || h.form == kGeregistreerdPartnerschap;
    if (metGetuigen &&
        (code == kSamenleven || code == kOverigeRelatie || code == kOnbekendeRelatievorm) &&
        !getuigen.empty()) {
      if (!ShowVraag("Door het wijzigen van de relatievorm worden de getuigen verwijderd. De "
                     "relatievorm toch wijzigen?")) {
        return false;
      }
      for (const Koppeling& k : getuigen) {
        schrijf_weigering::Probeer([&] { return boom.DeleteKoppeling(k); });
      }
    } else if (h.form == kHuwelijk && code == kGeregistreerdPartnerschap) {
      for (Koppeling k : getuigen) {
        schrijf_weigering::Probeer([&] { return boom.SetKoppelingSoort(k, kGetuigeRegistratie); });
      }
    } else if (h.form == kGeregistreerdPartnerschap && code == kHuwelijk) {
      for (Koppeling k : getuigen) {
        schrijf_weigering::Probeer([&] { return boom.SetKoppelingSoort(k, kGetuigeHuwelijk); });
      }
    }
  }
  // Reached only after the question, if there was one, was accepted; each "Nee" has returned above
  // with links and form untouched.
  p.SetVlag(naam, true);
  return true;
}

}  // namespace getuigen
