/*
 * Runs the commands that add, link and unlink partners, children and parents in the open tree. The
 * three adding loops share Gang, which shows the dialog once and returns a chosen or newly written
 * person; the loop then checks that person against the tree and passes it to LinkPartner or
 * KoppelOuderKind. Relation ids tie the work together: partner links, child links and the relation
 * record of a couple carry the same id, and NieuweRelatieId supplies an unused one. Dialog
 * exclusions only shorten the list, so the checks are made again after the dialog closes.
 */
#include "mainwin/familie_commandos.h"

#include <algorithm>
#include <vector>

#include "app/sorteren.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_opslag.h"
#include "records/codes.h"
#include "records/huwelijk.h"

namespace familie {

namespace {

// Both persons of a parent link exist; a message names the one that does not.
bool OuderEnKindBestaan(Personen& personen, uint32_t ouderId, uint32_t kindId) {
  // The parent is looked up first, so when both are missing the message is about the parent.
  if (personen.FindPersoon(ouderId) == nullptr) {
    ShowInformatie(TranslateTekst("Ouder niet gevonden"));
    return false;
  }
  if (personen.FindPersoon(kindId) == nullptr) {
    ShowInformatie(TranslateTekst("Kind niet gevonden"));
    return false;
  }
  return true;
}

// Help contexts handed to the dialog, one for each adding loop.
constexpr int kHelpPartner = 11413000;
constexpr int kHelpKind = 11414000;
constexpr int kHelpOuder = 11412000;

// Follows links of one kind from person to person. An id enters the work list only when it is
// first put in the set, so nobody is expanded twice and a loop in the links ends. With parents 8
// and 9 of person 5, and 12 as parent of 8, the ancestors of 5 are 8, 9 and 12.
std::unordered_set<uint32_t> Lijn(const Stamboom& boom, uint32_t persoonId, int16_t soort) {
  std::unordered_set<uint32_t> gezien;
  std::vector<uint32_t> werk{persoonId};
  while (!werk.empty()) {
    const uint32_t id = werk.back();
    werk.pop_back();
    for (const Koppeling& k : relaties::KoppelingenVan(boom.koppelingen, id)) {
      // The start person is skipped here, so a loop that leads back to it does not put it in its
      // own result.
      if (k.kind != soort || k.personB == persoonId) continue;
      if (gezien.insert(k.personB).second) werk.push_back(k.personB);
    }
  }
  return gezien;
}

// A record with id 0 stands for no person, so its flags do not count.
bool Heeft(const PERSOON& p, uint8_t byte, uint8_t bit) { return (byte & bit) != 0 && p.id != 0; }

bool Kinderloos(const PERSOON& p) { return Heeft(p, p.flagsB, persoon_vlag::kBGeenKinderen); }

// The flag as 1 or 0, in the form GetRelaties takes for the order of its list.
int16_t Handmatig(const PERSOON& p, uint8_t bit) { return (p.flagsC & bit) != 0 ? 1 : 0; }

std::string Naam(const Stamboom& boom, const PERSOON_REC& p) {
  return boom.GetNaamTekst(p, 3, false);
}

// Fills the first %s with a and the next one with b, so a translated text must keep the two names
// in that order. A text with fewer places leaves the remaining names out.
std::string Vervang(std::string tekst, const std::string& a, const std::string& b) {
  for (const std::string* s : {&a, &b}) {
    const auto pos = tekst.find("%s");
    if (pos == std::string::npos) break;
    tekst.replace(pos, 2, *s);
  }
  return tekst;
}

// The relation record of two partners: a woman's partner is listed first.
HUWELIJK NieuwHuwelijk(const PERSOON_REC& eerste, uint32_t tweede, uint32_t relatieId,
                       uint16_t vorm) {
  HUWELIJK h{};
  // Only the sex of eerste is looked at. A woman 7 with partner 3 gives partner1 = 3 and partner2
  // = 7; if eerste is a man or of unknown sex, eerste itself comes first.
  const bool vrouw = eerste.persoon.sex == kVrouw;
  h.partner1 = vrouw ? tweede : eerste.persoon.id;
  h.partner2 = vrouw ? eerste.persoon.id : tweede;
  h.relationId = relatieId;
  h.form = vorm;
  return h;
}

// The persons that the command of the mode refuses whatever else the dialog
// holds, so that its list does not offer them: the person itself and its
// ancestors in the first map, its descendants (or, for a partner, every
// person marked unmarried) in the second.
void VulUitsluiting(const Stamboom& boom, PersonComplete& huidige, int16_t modus) {
  huidige.uitsluiten1.clear();
  huidige.uitsluiten2.clear();
  huidige.uitsluiten1[huidige.persoonId] = &huidige.persoon;
  // Partner mode stops before the family lines are walked, so ancestors and descendants stay on
  // offer as partners.
  if (modus == kModusPartner) {
    for (const PERSOON* p : boom.Personen().Alle()) {
      if ((p->flagsC & persoon_vlag::kCGeenPartner) != 0) huidige.uitsluiten2[p->id] = nullptr;
    }
    return;
  }
  // Ancestors are left out only when a child is sought. For a parent they stay in the list,
  // matching OuderToevoegen, which refuses descendants but not ancestors.
  if (modus == kModusKind) {
    for (const uint32_t id : Voorouders(boom, huidige.persoonId)) huidige.uitsluiten1[id] = nullptr;
  }
  for (const uint32_t id : Nakomelingen(boom, huidige.persoonId)) huidige.uitsluiten2[id] = nullptr;
}

}  // namespace

std::unordered_set<uint32_t> Voorouders(const Stamboom& boom, uint32_t persoonId) {
  return Lijn(boom, persoonId, kOuder);
}

std::unordered_set<uint32_t> Nakomelingen(const Stamboom& boom, uint32_t persoonId) {
  return Lijn(boom, persoonId, kKind);
}

// A binary search, so huwelijkIndex must be sorted by ascending relationId. The search stops at
// the first id that is not smaller, hence the test for equality: with 2, 5 and 9 in the index, 4
// lands on 5 and gives false.
bool HuwelijkBestaat(const Stamboom& boom, uint32_t relatieId) {
  const auto& index = boom.huwelijkIndex;
  const auto it =
      std::lower_bound(index.begin(), index.end(), relatieId,
                       [](const HuwelijkIndexEntry& e, uint32_t id) { return e.relationId < id; });
  return it != index.end() && it->relationId == relatieId;
}

// The links are scanned as well because a link can carry an id that has no relation record, such
// as the non-biological child links that KoppelOuderKind makes.
bool RelatieIdInGebruik(const Stamboom& boom, uint32_t relatieId) {
  if (HuwelijkBestaat(boom, relatieId)) return true;
  return std::any_of(boom.koppelingen.begin(), boom.koppelingen.end(),
                     [relatieId](const Koppeling& k) { return k.relationId == relatieId; });
}

// Zero is passed over because KoppelOuderKind uses relation id 0 for "not decided yet". If the
// counter gives 0, then 7 which is in use, then 8, the result is 8. The counter must move on at
// each call, or the loop would not end.
uint32_t NieuweRelatieId(const Stamboom& boom, const std::function<uint32_t()>& teller) {
  // An empty index alone is not enough: a link may already carry id 1 without a record.
  if (boom.huwelijkIndex.empty() && !RelatieIdInGebruik(boom, 1)) return 1;
  uint32_t id = teller();
  while (id == 0 || RelatieIdInGebruik(boom, id)) id = teller();
  return id;
}

// Only biological parents are limited; other kinds pass at once. A parent of unknown sex is tested
// on the father's side, as in LinkPartner. KoppelOuderKind repeats this test, so callers need it
// beforehand only when they must clean up a new person.
std::string BiologischeWeigering(const Stamboom& boom, uint8_t ouderGeslacht, uint32_t kindId,
                                 int32_t ouderSoort) {
  if (ouderSoort != kBiologisch) return {};
  if (ouderGeslacht != kVrouw && boom.GetVader(kindId) != 0) {
    return TranslateTekst("Er is al een biologische vader aanwezig.");
  }
  if (ouderGeslacht == kVrouw && boom.GetMoeder(kindId) != 0) {
    return TranslateTekst("Er is al een biologische moeder aanwezig.");
  }
  // Reached when the place for this sex is free, yet two biological parents can still be present,
  // for instance when the sex of one of them is not known.
  if (boom.CountOuders(kindId, kBiologisch) >= 2) {
    return TranslateTekst("Er zijn al twee biologische ouders aanwezig.");
  }
  return {};
}

// The tree and the dialog are kept by reference and must outlive this object. The three hooks
// start empty, which is why they are tested before each call.
FamilieCommandos::FamilieCommandos(Stamboom& boom, NieuwPersoonDialoog& dialoog)
    : teller(NextUniqueId), boom_(boom), dialoog_(dialoog) {}

int FamilieCommandos::Gang(PersonComplete& huidige, int helpContext, NieuwPersoon& verzoek,
                           bool& nieuw) {
  nieuw = false;
  // Built anew for each pass, since a link made in the previous pass changes who is an ancestor or
  // descendant.
  VulUitsluiting(boom_, huidige, verzoek.relatieSoort);
  boom_.ExcludePersonen(huidige.uitsluiten1, huidige.uitsluiten2);
  dialoog_.SetNieuwPersoon(boom_, helpContext, verzoek, true);
  if (voorDialoog) voorDialoog();
  const int resultaat = dialoog_.Toon();
  // Lifted before the result is looked at, so that a cancelled pass does not leave persons hidden
  // in the tree's lists.
  boom_.ExcludePersonen({}, {});
  if (resultaat != kDialoogOk && resultaat != kDialoogVolgende) return resultaat;
  // Must be read before GetNieuwPersoon, which may write a person. If the next id is 120, a person
  // written now gets 120 or higher and counts as new, while a chosen person 57 does not.
  const uint32_t volgende = boom_.Personen().NextId();
  if (!dialoog_.GetNieuwPersoon(verzoek) || verzoek.persoon.persoon.id == 0) return 0;
  nieuw = verzoek.persoon.persoon.id >= volgende;
  return resultaat;
}

// Does nothing for id 0 or for a person who is not in the tree.
void FamilieCommandos::VerwijderWees(uint32_t persoonId) {
  if (persoonId != 0 && boom_.Personen().FindPersoon(persoonId) != nullptr) {
    boom_.DeletePersoon(persoonId);
  }
}

// Stores the partner link and relation record under one new id, then offers to make the partner a
// parent of the current person's children who lack one on that side. Declining the question still
// counts as success, because the partner is linked by then.
bool FamilieCommandos::LinkPartner(PersonComplete& huidige, const PERSOON_REC& partner,
                                   uint16_t vorm) {
  const PERSOON_REC& ik = huidige.persoon;
  const uint32_t relatieId = NieuweRelatieId(boom_, teller);
  Koppeling k{};
  k.personA = ik.persoon.id;
  k.personB = partner.persoon.id;
  k.relationId = relatieId;
  k.kind = kPartner;
  // Counted from the view's list, so the view must be up to date: with two partners present the
  // new one gets position 3.
  k.position = static_cast<uint32_t>(huidige.partners.size()) + 1;
  // The link, its record and the links and persons of the children are one
  // edit with one flush: a write refused part way puts it all back.
  auto bewerking = boom_.Bewerking();
  // Without the link and its record there is no relation to put children
  // under.
  if (!schrijf_weigering::Probeer([&] { return boom_.AddKoppeling(k); })) return false;
  schrijf_weigering::Vereis(
      [&] { return boom_.SaveHuwelijk(NieuwHuwelijk(ik, partner.persoon.id, relatieId, vorm)); });

  // The first child that lacks a biological parent on the partner's side.
  const bool vader = partner.persoon.sex != kVrouw;
  const bool vraag =
      std::any_of(huidige.kinderen.begin(), huidige.kinderen.end(), [&](const PEREL& kind) {
        const uint32_t id = kind.koppeling.personB;
        return (vader ? boom_.GetVader(id) : boom_.GetMoeder(id)) == 0;
      });
  if (!vraag) return true;
  const std::string tekst = Vervang(
      TranslateTekst(vader ? "Is %s de vader van die kinderen van %s waaraan nog geen vader is "
                             "gekoppeld?"
                           : "Is %s de moeder van die kinderen van %s waaraan nog geen moeder is "
                             "gekoppeld?"),
      Naam(boom_, partner), Naam(boom_, ik));
  if (!ShowVraag(tekst)) return true;
  for (const PEREL& kind : huidige.kinderen) {
    const uint32_t kindId = kind.koppeling.personB;
    // Two biological parents are the maximum, so such a child keeps its links and its relation.
    if (boom_.CountOuders(kindId, kBiologisch) >= 2) continue;
    // As the question says: a child with a father (mother) other than the
    // partner keeps it.
    const uint32_t kant = vader ? boom_.GetVader(kindId) : boom_.GetMoeder(kindId);
    if (kant != 0 && kant != partner.persoon.id) continue;
    Koppeling eigen = kind.koppeling;
    eigen.position = k.position;
    // The partner is already a biological parent here, so no link is added; the links of both
    // parents move to the new relation instead.
    if (boom_.IsKindVan(partner.persoon.id, kindId, kBiologisch)) {
      Koppeling andere = eigen;
      andere.personA = partner.persoon.id;
      schrijf_weigering::Probeer([&] { return boom_.SetKindRelatie(eigen, relatieId); });
      schrijf_weigering::Probeer([&] { return boom_.SetKindRelatie(andere, relatieId); });
      continue;
    }
    Koppeling nieuw{};
    nieuw.personA = partner.persoon.id;
    nieuw.personB = kindId;
    nieuw.relationId = relatieId;
    nieuw.kind = kKind;
    // The partner becomes the same kind of parent to this child as the current person is.
    nieuw.subKind = kind.koppeling.subKind;
    nieuw.position = k.position;
    if (!boom_.AddKoppeling(nieuw)) continue;
    if (PERSOON* p = boom_.Personen().FindPersoon(kindId)) {
      const PERSOON_REC rec = boom_.Personen().Kopie(*p);
      if (!boom_.SavePersoon(rec, rec, true)) {
        // It said why; the partner and the children before stand as before.
        bewerking.ZetTerug();
        return false;
      }
    }
    // The current person's own link follows last, so that both parents' links to the child carry
    // the couple's relation id.
    schrijf_weigering::Probeer([&] { return boom_.SetKindRelatie(eigen, relatieId); });
  }
  return true;
}

// A refused choice uses continue, which jumps to the loop condition: after "next" the dialog opens
// again, after OK the loop ends. laatste keeps the partner of an earlier pass when a later one is
// refused.
int FamilieCommandos::PartnerToevoegen(PersonComplete& huidige, uint32_t* nieuwePartner) {
  uint32_t laatste = 0;
  int resultaat = 0;
  do {
    NieuwPersoon verzoek;
    verzoek.relatieSoort = kModusPartner;
    verzoek.toevoegen = 0;  // a person of the tree may be chosen too
    verzoek.soort = 4;      // the list opens on "Onbekende relatievorm"
    const uint8_t sex = huidige.persoon.persoon.sex;
    // Proposes the opposite sex, or unknown when the current person's sex is not known.
    verzoek.geslacht = sex == kVrouw ? kMan : sex == kMan ? kVrouw : kGeslachtOnbekend;
    bool nieuw = false;
    resultaat = Gang(huidige, kHelpPartner, verzoek, nieuw);
    if (resultaat != kDialoogOk && resultaat != kDialoogVolgende) break;
    const PERSOON_REC& partner = verzoek.persoon;
    if (partner.persoon.id == huidige.persoonId) {
      ShowFout(TranslateTekst("Persoon kan geen partner van zichzelf zijn"));
      continue;
    }
    // The mark is read from the tree's own record and not from the dialog's copy.
    const PERSOON* opgeslagen = boom_.Personen().FindPersoon(partner.persoon.id);
    if (opgeslagen != nullptr && (opgeslagen->flagsC & persoon_vlag::kCGeenPartner) != 0) {
      ShowFout(TranslateTekst("Partner is gekenmerkt als ongehuwd"));
      continue;
    }
    if (LinkPartner(huidige, partner, static_cast<uint16_t>(verzoek.soort))) {
      laatste = partner.persoon.id;
    }
    // LinkPartner takes the new position and the children from this view, so it has to be reloaded
    // before the next pass.
    huidige.Load(false);
    for (size_t i = 0; i < huidige.partners.size(); ++i) {
      // There is no break, so if the same person appears in more than one row, the last of these
      // rows becomes current.
      if (huidige.partners[i].persoon.persoon.id == laatste) {
        huidige.SelectHuidige(PersonComplete::GetTagNummer("_RELA"), static_cast<int32_t>(i));
      }
    }
    if (naGang) naGang();
  } while (resultaat == kDialoogVolgende);
  if (resultaat == kDialoogOk) boom_.AddTovanEntries(huidige.persoonId, 3, 0);
  if (nieuwePartner != nullptr) *nieuwePartner = laatste;
  return resultaat;
}

// Nothing is deleted until the checks and the question are done, so a refusal or a "no" leaves the
// relation as it was.
bool FamilieCommandos::PartnerOntkoppelen(PersonComplete& huidige, int rij) {
  if (rij < 0 || rij >= static_cast<int>(huidige.partners.size())) return false;
  const Koppeling k = huidige.partners[static_cast<size_t>(rij)].koppeling;
  PERSOON_RELATIE samen;
  boom_.GetKinderenVanPaar(k.personA, k.personB, samen, 0);
  // The same two persons may have more than one relation; only children under this relation id
  // block the removal.
  if (std::any_of(samen.begin(), samen.end(),
                  [&](const PEREL& e) { return e.koppeling.relationId == k.relationId; })) {
    // Line by line: the translation table holds no line ends.
    ShowInformatie(TranslateTekst("Er zijn kinderen aan deze relatie gekoppeld.") + "\r\n" +
                   TranslateTekst("Verwijderen is niet mogelijk."));
    return false;
  }
  // The witnesses of the relation being unlinked, stored on either side.
  PERSOON_RELATIE getuigen;
  // Witness links may hang on either partner and come in two kinds, hence four lookups. They are
  // collected first because the question is asked only if there are some.
  for (const uint32_t p : {k.personA, k.personB}) {
    for (const int16_t soort : {kGetuigeHuwelijk, kGetuigeRegistratie}) {
      PERSOON_RELATIE lijst;
      boom_.GetKoppelingenVanRelatie(p, soort, k.relationId, lijst);
      getuigen.insert(getuigen.end(), lijst.begin(), lijst.end());
    }
  }
  if (!getuigen.empty() &&
      !ShowVraag(TranslateTekst("De informatie die u bij deze relatie hebt ingevoerd zal ook "
                                "worden verwijderd.") +
                 "\r\n" + TranslateTekst("Wilt u doorgaan?"))) {
    return false;
  }
  // The links of the witnesses go first, then the partner link, then the relation record they all
  // refer to.
  for (const PEREL& g : getuigen)
    schrijf_weigering::Probeer([&] { return boom_.DeleteKoppeling(g.koppeling); });
  schrijf_weigering::Probeer([&] { return boom_.DeleteKoppeling(k); });
  boom_.DeleteHuwelijk(k.personA, k.personB, k.relationId);
  boom_.AddTovanEntries(k.personA, 3, 0);
  boom_.AddTovanEntries(k.personB, 3, 0);
  return true;
}

// Repeats the dialog while the user asks for a next child. The current person chosen as its own
// child passes the ancestor and descendant tests, which leave the person out, and is refused in
// KoppelOuderKind.
int FamilieCommandos::KindToevoegen(PersonComplete& huidige, int partnerRij, uint8_t geslacht) {
  const PERSOON& ik = huidige.persoon.persoon;
  const bool rijGeldig = partnerRij >= 0 && partnerRij < static_cast<int>(huidige.partners.size());
  const PERSOON* partner =
      rijGeldig ? &huidige.partners[static_cast<size_t>(partnerRij)].persoon.persoon : nullptr;
  // A partner marked as having no children is not passed on as the other parent.
  const uint32_t kandidaat = partner != nullptr && !Kinderloos(*partner) ? partner->id : 0;
  int resultaat = 0;
  do {
    NieuwPersoon verzoek;
    verzoek.relatieSoort = kModusKind;
    verzoek.toevoegen = 0;  // a person of the tree may be chosen too
    verzoek.soort = 0;
    verzoek.geslacht = geslacht;
    // The proposed surname is the current person's own, unless she is a woman with partners. Then
    // it comes from the selected partner if that is not a woman, and otherwise stays empty.
    if (ik.sex != kVrouw || huidige.partners.empty()) {
      verzoek.persoon.persoon.surname = ik.surname;
      verzoek.persoon.persoon.prefix = ik.prefix;
    } else if (partner != nullptr && partner->sex != kVrouw) {
      verzoek.persoon.persoon.surname = partner->surname;
      verzoek.persoon.persoon.prefix = partner->prefix;
    }
    bool nieuw = false;
    resultaat = Gang(huidige, kHelpKind, verzoek, nieuw);
    if (resultaat != kDialoogOk && resultaat != kDialoogVolgende) break;
    const uint32_t kind = verzoek.persoon.persoon.id;
    if (Voorouders(boom_, huidige.persoonId).count(kind) != 0) {
      ShowFout(TranslateTekst("Voorouder van de persoon kan niet als kind gekoppeld worden"));
      continue;
    }
    if (Nakomelingen(boom_, huidige.persoonId).count(kind) != 0) {
      ShowFout(TranslateTekst("Nageslacht van de persoon kan niet als kind gekoppeld worden"));
      continue;
    }
    const std::string weigering =
        BiologischeWeigering(boom_, ik.sex, kind, static_cast<int32_t>(verzoek.soort));
    // Only a person written in this pass has to be removed again. For an existing person the code
    // goes on to KoppelOuderKind, which makes the same test and shows the message.
    if (!weigering.empty() && nieuw) {
      ShowInformatie(weigering);
      VerwijderWees(kind);
      if (naWeigering) naWeigering();
      continue;
    }
    KoppelOuderKind(huidige.persoonId, kandidaat, partnerRij, kind,
                    static_cast<int32_t>(verzoek.soort));
    if (naGang) naGang();
  } while (resultaat == kDialoogVolgende);
  return resultaat;
}

int FamilieCommandos::OuderToevoegen(PersonComplete& huidige, uint8_t geslacht) {
  int resultaat = 0;
  do {
    NieuwPersoon verzoek;
    verzoek.relatieSoort = kModusOuder;
    verzoek.toevoegen = 0;  // a person of the tree may be chosen too
    verzoek.soort = 0;
    verzoek.geslacht = geslacht;
    // Only a father is proposed with the child's surname.
    if (geslacht == kMan) {
      verzoek.persoon.persoon.surname = huidige.persoon.persoon.surname;
      verzoek.persoon.persoon.prefix = huidige.persoon.persoon.prefix;
    }
    bool nieuw = false;
    resultaat = Gang(huidige, kHelpOuder, verzoek, nieuw);
    if (resultaat != kDialoogOk && resultaat != kDialoogVolgende) break;
    const uint32_t ouder = verzoek.persoon.persoon.id;
    // A parent-link loop: a descendant can no more be a parent than an
    // ancestor can be a child.
    if (ouder != huidige.persoonId && Nakomelingen(boom_, huidige.persoonId).count(ouder) != 0) {
      ShowFout(TranslateTekst("Nageslacht van de persoon kan niet als ouder gekoppeld worden"));
      continue;
    }
    // Refusals that do not depend on who the parent is: a person the
    // dialog wrote for a refused pass would stay behind without a link.
    const std::string weigering = BiologischeWeigering(
        boom_, verzoek.persoon.persoon.sex, huidige.persoonId, static_cast<int32_t>(verzoek.soort));
    if (!weigering.empty() && nieuw) {
      ShowInformatie(weigering);
      VerwijderWees(ouder);
      if (naWeigering) naWeigering();
      continue;
    }
    // No other parent and no selected row are given. With row -1, KoppelOuderKind offers the
    // parent's partner as second parent if there is exactly one.
    KoppelOuderKind(ouder, 0, -1, huidige.persoonId, static_cast<int32_t>(verzoek.soort));
    if (naGang) naGang();
  } while (resultaat == kDialoogVolgende);
  return resultaat;
}

// The child's relation id is settled in steps: the relation shared with the other biological
// parent, else that of a partner the user accepts, else that of a child with a single biological
// parent, else a new id. The link itself is written last, once the id is known.
bool FamilieCommandos::KoppelOuderKind(uint32_t ouderId, uint32_t andereOuderId, int partnerRij,
                                       uint32_t kindId, int32_t ouderSoort) {
  Personen& personen = boom_.Personen();
  if (!OuderEnKindBestaan(personen, ouderId, kindId)) return false;
  const PERSOON_REC ouder = personen.GetPersoon(ouderId);
  PERSOON_RELATIE kinderen;
  PERSOON_RELATIE partners;
  // Both lists are read before anything is written, so they show the family without the new link.
  // partnerRij is an index into the partner list.
  boom_.GetRelaties(ouderId, kKind, Handmatig(ouder.persoon, persoon_vlag::kCKinderVolgorde),
                    kinderen);
  boom_.GetRelaties(ouderId, kPartner, Handmatig(ouder.persoon, persoon_vlag::kCPartnerVolgorde),
                    partners);
  if (ouderId == kindId) {
    ShowInformatie(TranslateTekst("Ouder en kind zijn gelijk"));
    return false;
  }
  Koppeling link{};
  link.personA = ouderId;
  link.personB = kindId;
  link.kind = kKind;
  link.subKind = ouderSoort;
  link.position = kindId;
  // A non-biological link gets a relation id of its own and leaves the couple's relation, the
  // partner question and the relation record alone.
  if (ouderSoort != kBiologisch) {
    link.relationId = NieuweRelatieId(boom_, teller);
    return boom_.AddKoppeling(link);
  }
  const std::string weigering = BiologischeWeigering(boom_, ouder.persoon.sex, kindId, kBiologisch);
  if (!weigering.empty()) {
    ShowInformatie(weigering);
    if (naWeigering) naWeigering();
    return false;
  }

  // Persons who get a tovan entry at the end; a partner is added when it becomes involved.
  std::vector<uint32_t> wachtrij{ouderId, kindId};
  uint32_t andere = 0;
  // Looks for a biological parent the child already has: mother, then father, then one of unknown
  // sex. The first that is not ouderId wins.
  for (const uint32_t kandidaat : {boom_.GetMoeder(kindId), boom_.GetVader(kindId),
                                   boom_.GetOuder(kindId, kBiologisch, kGeslachtOnbekend, 0)}) {
    if (kandidaat != 0 && kandidaat != ouderId) {
      andere = kandidaat;
      break;
    }
  }
  uint32_t relatieId = 0;
  if (andere == 0) {
    const PEREL* partner = nullptr;
    bool haakjes = false;
    // A selected row decides which partner is offered. Without a selection there is an offer only
    // if there is a single partner, since with two the choice would be arbitrary.
    if (partnerRij >= 0 && partnerRij < static_cast<int>(partners.size())) {
      partner = &partners[static_cast<size_t>(partnerRij)];
      haakjes = partner->koppeling.subKind == 4;
    } else if (partnerRij < 0 && partners.size() == 1) {
      partner = &partners[0];
      haakjes = partner->koppeling.subKind != 4;
    }
    // A partner of the same sex is not offered. Two persons of unknown sex count as the same, so
    // no question appears for them either.
    if (partner != nullptr && !Kinderloos(partner->persoon.persoon) &&
        partner->persoon.persoon.sex != ouder.persoon.sex) {
      std::string tekst = TranslateTekst("Ook koppelen aan ") + Naam(boom_, partner->persoon);
      if (haakjes) {
        tekst += TranslateTekst(" (de partner van ") + Naam(boom_, ouder) + ")";
      }
      tekst += "?";
      if (ShowVraag(tekst)) {
        relatieId = partner->koppeling.relationId;
        // Copied while link has no relation id yet; the child, link kind and position carry over,
        // and the partner's relation id is filled in.
        Koppeling ander = link;
        ander.personA = partner->persoon.persoon.id;
        ander.subKind = kBiologisch;
        ander.relationId = relatieId;
        schrijf_weigering::Probeer([&] { return boom_.AddKoppeling(ander); });
        wachtrij.push_back(ander.personA);
      }
    }
  } else {
    const PEREL* gevonden = nullptr;
    // The selected row comes first, because a couple with several relations has several rows for
    // the same person. The loop below takes the first fitting row only if the selected one does
    // not fit.
    if (andere == andereOuderId && partnerRij >= 0 &&
        partnerRij < static_cast<int>(partners.size()) &&
        partners[static_cast<size_t>(partnerRij)].persoon.persoon.id == andere &&
        partners[static_cast<size_t>(partnerRij)].koppeling.subKind == 0) {
      gevonden = &partners[static_cast<size_t>(partnerRij)];
    }
    for (const PEREL& p : partners) {
      if (gevonden == nullptr && p.persoon.persoon.id == andere && p.koppeling.subKind == 0) {
        gevonden = &p;
      }
    }
    const Koppeling anderLink = boom_.GetKoppelingTussen(andere, kindId, kKind);
    if (gevonden != nullptr) {
      relatieId = gevonden->koppeling.relationId;
      // The other parent's link moves to the couple's relation, so that both parents hold the
      // child under one id.
      Koppeling nieuw = anderLink;
      nieuw.position = 0;
      schrijf_weigering::Probeer([&] { return boom_.SetKindRelatie(nieuw, relatieId); });
    } else {
      // The child joins the relation of the other parent's link, unless that
      // id belongs to a relation record already: that record is another
      // couple's and must not be rewritten.
      relatieId = anderLink.relationId;
      // If the other parent's link carries 12 and no record has that id, 12 is shared. If a record
      // 12 exists, a new id is drawn and that link moves to it first.
      if (relatieId == 0 || HuwelijkBestaat(boom_, relatieId)) {
        relatieId = NieuweRelatieId(boom_, teller);
        schrijf_weigering::Probeer([&] { return boom_.SetKindRelatie(anderLink, relatieId); });
      }
      Koppeling impliciet{};
      impliciet.personA = ouderId;
      impliciet.personB = andere;
      impliciet.relationId = relatieId;
      impliciet.kind = kPartner;
      // subKind 4 marks a partner link made only because two persons share a child. The search for
      // a couple's relation above asks for subKind 0 and so passes such links over.
      impliciet.subKind = 4;
      impliciet.position = kindId;
      if (boom_.AddKoppeling(impliciet)) {
        schrijf_weigering::Probeer([&] {
          return boom_.SaveHuwelijk(NieuwHuwelijk(ouder, andere, relatieId, kGeenRelatie));
        });
        wachtrij.push_back(andere);
      }
    }
  }
  if (relatieId == 0) {
    // Children with one known biological parent share a relation. If child 20 has two parents
    // under relation 3 and child 21 has one under relation 5, the new child gets 5.
    for (const PEREL& k : kinderen) {
      if (boom_.CountOuders(k.koppeling.personB, kBiologisch) == 1) {
        relatieId = k.koppeling.relationId;
        break;
      }
    }
  }
  if (relatieId == 0) relatieId = NieuweRelatieId(boom_, teller);
  link.relationId = relatieId;
  const bool gelukt = boom_.AddKoppeling(link);
  for (const uint32_t id : wachtrij) boom_.AddTovanEntries(id, 3, 0);
  return gelukt;
}

// partnerRij only selects the wording of the question; the other parent is found through the
// child's remaining links.
bool FamilieCommandos::OntkoppelOuderKind(uint32_t ouderId, int partnerRij, uint32_t kindId,
                                          const Koppeling& koppeling) {
  Personen& personen = boom_.Personen();
  if (!OuderEnKindBestaan(personen, ouderId, kindId)) return false;
  const PERSOON_REC ouder = personen.GetPersoon(ouderId);
  PERSOON_RELATIE partners;
  boom_.GetRelaties(ouderId, kPartner, Handmatig(ouder.persoon, persoon_vlag::kCPartnerVolgorde),
                    partners);
  if (!boom_.DeleteKoppeling(koppeling)) return false;
  boom_.AddTovanEntries(ouderId, 3, 0);
  boom_.AddTovanEntries(kindId, 3, 0);
  // The other parent is a matter for biological links only; any other kind is finished here.
  if (koppeling.subKind != kBiologisch) return true;
  uint32_t andere = boom_.GetMoeder(kindId);
  // The father is tried when there is no mother or when she is the parent just unlinked; if
  // neither gives another person, there is nothing to ask.
  if (andere == 0 || andere == ouderId) andere = boom_.GetVader(kindId);
  if (andere == ouderId) andere = 0;
  if (andere == 0) return true;
  const auto partner = std::find_if(partners.begin(), partners.end(),
                                    [&](const PEREL& p) { return p.persoon.persoon.id == andere; });
  // The question makes sense only if the other parent is also a partner of this parent, since
  // otherwise they have no relation in common.
  if (partner == partners.end()) return true;
  const uint32_t relatieId = partner->koppeling.relationId;
  // The question names the child: the link to this parent is gone already.
  if (ShowVraag(Naam(boom_, personen.GetPersoon(kindId)) + ": " +
                TranslateTekst(partnerRij >= 0 ? "Ook ontkoppelen van de andere ouder?"
                                               : "Andere ouder ook ontkoppelen?"))) {
    Koppeling ander{};
    ander.personA = andere;
    ander.personB = kindId;
    ander.kind = kKind;
    ander.subKind = kBiologisch;
    ander.relationId = relatieId;
    schrijf_weigering::Probeer(
        [&] { return boom_.DeleteKoppeling(ander); });  // only an exactly matching link goes
    boom_.AddTovanEntries(andere, 3, 0);
  } else {
    // The child stays with the other parent but leaves the couple's relation: that link moves to a
    // new relation id.
    Koppeling ander{};
    ander.personA = andere;
    ander.personB = kindId;
    ander.kind = kKind;
    ander.subKind = kBiologisch;
    schrijf_weigering::Probeer(
        [&] { return boom_.SetKindRelatie(ander, NieuweRelatieId(boom_, teller)); });
  }
  return true;
}

// Works on a copy, so the caller's link keeps its old quality. A value such as 4 is refused before
// the tree is touched.
bool FamilieCommandos::ZetKwaliteit(const Koppeling& koppeling, int32_t kwaliteit) {
  if (kwaliteit < 0 || kwaliteit > 3) return false;
  Koppeling k = koppeling;
  k.quality = kwaliteit;
  return boom_.SetKoppelingKwaliteit(k);
}

}  // namespace familie
