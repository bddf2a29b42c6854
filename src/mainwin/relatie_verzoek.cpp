/*
 * Keeps one add-or-link request and turns it into dialog inputs, then back into a person record
 * for the tree. Laad sets the request, InvoerVan renders its pool ids and dates as text, and Kies
 * or WisInvoer replace the person while mode and kind stay. GetNieuwPersoon builds the answer and
 * Bevestig writes it. Both look at nieuw_invoer_: when true the person is made from the typed
 * input, when false an existing person was chosen and is handed on without storing anything.
 */
#include "mainwin/relatie_verzoek.h"

#include "app/datum.h"
#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "model/personen.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace relatie_verzoek {

namespace {

const char* const kGetuige = "Getuige toevoegen";
const char* const kGetuigeKoppelen = "Getuige koppelen";

TxtFile* PoolVan(Stamboom* boom, int nummer) {
  return boom != nullptr ? boom->Pool(PoolSlot(nummer)) : nullptr;
}

// Id 0, no tree, no pool and an id without text all end in an empty string, so InvoerVan can call
// this for every field without checks.
std::string TekstVan(Stamboom* boom, int pool, uint32_t id) {
  if (id == 0) return {};
  const TxtFile* lijst = PoolVan(boom, pool);
  if (lijst == nullptr) return {};
  const auto tekst = lijst->GetText(id);
  return tekst ? std::string(*tekst) : std::string();
}

// The counterpart of TekstVan: an empty text becomes id 0, which TekstVan reads back as empty.
// Without a tree or pool the result is 0 too, and the text is not kept.
uint32_t SlaTekstOp(Stamboom* boom, int pool, const std::string& tekst) {
  if (tekst.empty()) return 0;
  TxtFile* lijst = PoolVan(boom, pool);
  return lijst != nullptr ? lijst->Store(0, tekst.c_str(), true) : 0;
}

std::string DatumTekst(uint32_t waarde) {
  return waarde == 0 ? std::string() : DatumToTekst(Datum(waarde), 0, false);
}

// The dialog asked first for a date read in part.
uint32_t DatumWaarde(const std::string& tekst) { return LeesGetypteDatum(tekst).datum.GetWaarde(); }

}  // namespace

// The modes are built once as statics, so the returned reference stays valid after the call.
// Several numbers share one entry: 9, 11, 15 and 17 all give the witness list for birth and
// baptism. A number without a case falls back to the plain person mode, which has no kind list.
const Modus& ModusVan(int16_t modus) {
  static const Modus persoon{"Persoon toevoegen", "Persoon toevoegen", {}, true};
  static const Modus partner{"Partner toevoegen",
                             "Partner koppelen",
                             {"Huwelijk", "Geregistreerd partnerschap", "Samenleven", "Relatie",
                              "Onbekende relatievorm", "Geen relatie"},
                             false};
  static const Modus ouder{
      "Ouder toevoegen",
      "Ouder koppelen",
      {"Biologische ouder", "Adoptieouder", "Pleegouder", "Stiefouder", "Wettige ouder"},
      false};
  static const Modus kind{"Kind toevoegen",
                          "Kind koppelen",
                          {"Eigen kind", "Adoptiekind", "Pleegkind", "Stiefkind", "Wettig kind"},
                          true};
  static const Modus huwelijk{kGetuige,
                              kGetuigeKoppelen,
                              {"Burgerlijk huwelijk", "Kerkelijk huwelijk", "Ondertrouw"},
                              false};
  static const Modus relatie{kGetuige, kGetuigeKoppelen, {}, false};
  static const Modus geboorte{kGetuige, kGetuigeKoppelen, {"Aangifte geboorte", "Doop"}, false};
  static const Modus overlijden{
      kGetuige, kGetuigeKoppelen, {"Aangifte overlijden", "Begrafenis of crematie"}, false};
  switch (modus) {
    case 1:
      return partner;
    case 2:
      return ouder;
    case 3:
      return kind;
    case 7:
    case 13:
      return huwelijk;
    case 8:
    case 14:
      return relatie;
    case 9:
    case 11:
    case 15:
    case 17:
      return geboorte;
    case 10:
    case 12:
    case 16:
    case 18:
      return overlijden;
    default:
      return persoon;
  }
}

// The range check comes first, so the swap only meets positions that exist. In mode 1 position 2
// stays 2, while 4 becomes 5 and 5 becomes 4. Mode 0 has an empty list, so there every position
// gives 0.
int32_t CodeVanPositie(int16_t modus, int positie) {
  const Modus& m = ModusVan(modus);
  if (positie < 0 || positie >= static_cast<int>(m.soorten.size())) return 0;
  // The partner list shows the unknown form before "no relation".
  if (modus == 1 && positie == 4) return 5;
  if (modus == 1 && positie == 5) return 4;
  return positie;
}

// Starting from 4, no choice yet, repeated calls give 1, 0, 2 and then 1 again.
uint8_t VolgendGeslacht(uint8_t geslacht) {
  switch (geslacht) {
    case 1:
      return 0;
    case 0:
      return 2;
    default:
      return 1;
  }
}

void Verzoek::Laad(Stamboom* boom, const NieuwPersoon& verzoek, bool onthoud) {
  boom_ = boom;
  verzoek_ = verzoek;
  positie_ = verzoek.soort;
  // A loaded request counts as new input even when it already carries a person id; only Kies
  // switches this off.
  nieuw_invoer_ = true;
  // The presets are pool ids, not texts. When onthoud is false those of an earlier load stay in
  // force, and WisInvoer goes on using them.
  if (onthoud) {
    preset_geslacht_ = verzoek.geslacht;
    preset_achternaam_ = verzoek.persoon.persoon.surname;
    preset_tussenvoegsel_ = verzoek.persoon.persoon.prefix;
  }
}

Invoer Verzoek::InvoerVan() const {
  const PERSOON& p = verzoek_.persoon.persoon;
  Invoer i;
  // Sex, death and stillbirth are read from the request's own fields, not from the person record.
  // That is why Kies copies them over from the chosen person.
  i.geslacht = verzoek_.geslacht;
  i.code = TekstVan(boom_, kPoolCode, p.code);
  i.achternaam = TekstVan(boom_, kPoolAchternaam, p.surname);
  i.tussenvoegsel = TekstVan(boom_, kPoolVoorvoegsel, p.prefix);
  i.voornamen = TekstVan(boom_, kPoolVoornaam, p.givenNames);
  i.roepnaam = TekstVan(boom_, kPoolVoornaam, p.callName);
  i.geborenDatum = DatumTekst(p.birthDate);
  i.geborenPlaats = TekstVan(boom_, kPoolPlaats, p.birthPlace);
  i.doopDatum = DatumTekst(p.baptismDate);
  i.doopPlaats = TekstVan(boom_, kPoolPlaats, p.baptismPlace);
  i.overlijdenDatum = DatumTekst(p.deathDate);
  i.overlijdenPlaats = TekstVan(boom_, kPoolPlaats, p.deathPlace);
  i.begravenDatum = DatumTekst(p.burialDate);
  i.begravenPlaats = TekstVan(boom_, kPoolPlaats, p.burialPlace);
  i.overleden = verzoek_.overleden != 0;
  i.levenloos = verzoek_.levenloos != 0;
  return i;
}

bool Verzoek::Kies(uint32_t persoonId) {
  if (verzoek_.toevoegen != 0 || persoonId == 0 || boom_ == nullptr) return false;
  const PERSOON_REC gekozen = boom_->Personen().GetPersoon(persoonId);
  if (gekozen.persoon.id == 0) return false;
  verzoek_.persoon = gekozen;
  verzoek_.geslacht = gekozen.persoon.sex;
  verzoek_.overleden = gekozen.persoon.Overleden() ? 1 : 0;
  verzoek_.levenloos = gekozen.persoon.Levenloos() ? 1 : 0;
  // From here on GetNieuwPersoon skips validation and storing, and Bevestig adds nothing, because
  // this person is already in the tree.
  nieuw_invoer_ = false;
  return true;
}

void Verzoek::WisInvoer() {
  // Starting from a fresh request drops everything of the earlier person, its id included; only
  // the fields copied below carry over.
  NieuwPersoon leeg;
  leeg.relatieSoort = verzoek_.relatieSoort;
  leeg.soort = verzoek_.soort;
  leeg.toevoegen = verzoek_.toevoegen;
  leeg.geslacht = preset_geslacht_;
  leeg.persoon.persoon.surname = preset_achternaam_;
  leeg.persoon.persoon.prefix = preset_tussenvoegsel_;
  verzoek_ = leeg;
  nieuw_invoer_ = true;
}

bool Verzoek::GetNieuwPersoon(const Invoer& invoer, NieuwPersoon& uit, std::string* melding) {
  // Worked out from positie_ on each read, not from the stored soort. Converting soort itself
  // would swap partner codes 4 and 5 back at a second read.
  verzoek_.soort = CodeVanPositie(verzoek_.relatieSoort, positie_);
  if (nieuw_invoer_) {
    // Sex must be 0, 1 or 2, so the initial 4 is refused, and one of the three names is enough.
    // The check stands before the first SlaTekstOp, so refused input leaves no texts behind in the
    // pools.
    if (invoer.geslacht > 2 ||
        (invoer.achternaam.empty() && invoer.roepnaam.empty() && invoer.voornamen.empty())) {
      if (melding != nullptr) *melding = kOnvolledig;
      return false;
    }
    PERSOON& p = verzoek_.persoon.persoon;
    // The caller's read after the dialog's own gives the same person.
    if (p.id == 0 && boom_ != nullptr) p.id = boom_->Personen().NextId();
    // The record keeps pool ids, not texts. Call name and given names go into the same pool, and
    // so do the four places.
    p.code = SlaTekstOp(boom_, kPoolCode, invoer.code);
    p.surname = SlaTekstOp(boom_, kPoolAchternaam, invoer.achternaam);
    p.prefix = SlaTekstOp(boom_, kPoolVoorvoegsel, invoer.tussenvoegsel);
    p.callName = SlaTekstOp(boom_, kPoolVoornaam, invoer.roepnaam);
    p.givenNames = SlaTekstOp(boom_, kPoolVoornaam, invoer.voornamen);
    p.birthPlace = SlaTekstOp(boom_, kPoolPlaats, invoer.geborenPlaats);
    p.baptismPlace = SlaTekstOp(boom_, kPoolPlaats, invoer.doopPlaats);
    p.deathPlace = SlaTekstOp(boom_, kPoolPlaats, invoer.overlijdenPlaats);
    p.burialPlace = SlaTekstOp(boom_, kPoolPlaats, invoer.begravenPlaats);
    p.birthDate = DatumWaarde(invoer.geborenDatum);
    p.baptismDate = DatumWaarde(invoer.doopDatum);
    p.deathDate = DatumWaarde(invoer.overlijdenDatum);
    p.burialDate = DatumWaarde(invoer.begravenDatum);
    PERSOON::Set(p.flagsB, persoon_vlag::kBLevenloos, invoer.levenloos);
    // Stillbirth, or a date or place of death or burial, counts as dead even when the box is off:
    // a burial place alone is enough.
    const bool overleden = invoer.levenloos || invoer.overleden ||
                           !invoer.overlijdenDatum.empty() || !invoer.overlijdenPlaats.empty() ||
                           !invoer.begravenDatum.empty() || !invoer.begravenPlaats.empty();
    if (overleden) PERSOON::Set(p.flagsB, persoon_vlag::kBOverleden, true);
    PERSOON::Set(p.flagsB, persoon_vlag::kBNietPubliceren, false);
    PERSOON::Set(p.flagsB, 0x20, false);
    // Kind 1 is a burial, shown by the person summary as "begrafenis".
    p.burialKind = 1;
    p.colour = 0x80000008u;  // the system's window-text colour
    p.sex = invoer.geslacht;
    verzoek_.geslacht = invoer.geslacht;
    verzoek_.overleden = overleden ? 1 : 0;
    verzoek_.levenloos = invoer.levenloos ? 1 : 0;
  }
  // For a chosen person the inputs are ignored: its record goes out as Kies took it, with only the
  // kind set above.
  uit = verzoek_;
  return true;
}

bool Verzoek::Bevestig(const Invoer& invoer, std::string* melding) {
  NieuwPersoon uit;
  if (!GetNieuwPersoon(invoer, uit, melding)) return false;
  // A chosen person needs no new records, and without a tree there is nowhere to write them; both
  // still count as confirmed, so the dialog may close.
  if (!nieuw_invoer_ || boom_ == nullptr) return true;
  // The person with its birth and death: one edit, one flush. No person
  // without the records that belong to it: a refusal puts the edit back.
  const auto bewerking = boom_->Bewerking();
  if (!boom_->AddPersoon(uit.persoon)) return false;
  GEBOORTE geboorte;
  // Both records point at the person by the id that GetNieuwPersoon filled in, so that call has to
  // come first.
  geboorte.personId = uit.persoon.persoon.id;
  OVERLIJDEN overlijden;
  overlijden.personId = uit.persoon.persoon.id;
  const platform::FileErrorWatch fouten;
  if (!boom_->AddGeboorte(geboorte) || !boom_->AddOverlijden(overlijden)) {
    schrijf_weigering::Weiger(fouten);
  }
  return true;
}

}  // namespace relatie_verzoek
