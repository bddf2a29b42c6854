// The publication filter over the open tree: the rules of publicatie_filter
// read the person's other records through the tree, each read made with
// the check switched off so that the reads themselves are not filtered.
#include "app/datum.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/overlijden.h"

namespace {

class StamboomBron : public PublicatieBron {
 public:
  explicit StamboomBron(Stamboom& boom) : boom_(boom) {}

  Datum OverlijdenAangifte(uint32_t id) override {
    PrivacycontroleScope geenControle(1);
    OVERLIJDEN o{};
    return Datum(boom_.GetOverlijden(id, o) ? o.registrationDate : 0);
  }

  Datum GeboorteAangifte(uint32_t id) override {
    PrivacycontroleScope geenControle(1);
    GEBOORTE g{};
    return Datum(boom_.GetGeboorte(id, g) ? g.registrationDate : 0);
  }

  std::vector<Datum> RelatieDatums(const PERSOON_REC& p) override {
    PrivacycontroleScope geenControle(1);
    PERSOON_RELATIE partners;
    const bool eigen = p.persoon.Has(p.persoon.flagsC, persoon_vlag::kCPartnerVolgorde);
    boom_.GetRelaties(p.persoon.id, kPartner, eigen ? 1 : 0, partners);
    std::vector<Datum> datums;
    for (const PEREL& e : partners) datums.emplace_back(e.relatie.datum);
    return datums;
  }

  std::vector<Datum> FeitDatums(uint32_t id) override {
    PrivacycontroleScope geenControle(1);
    std::vector<FEIT> feiten;
    boom_.GetFeiten(id, feiten, -1, false);
    std::vector<Datum> datums;
    for (const FEIT& f : feiten) datums.emplace_back(f.fromDate != 0 ? f.fromDate : f.untilDate);
    return datums;
  }

  std::vector<Datum> GetuigenisDatums(uint32_t id) override {
    PrivacycontroleScope geenControle(1);
    PERSOON_RELATIE rollen;
    boom_.GetGetuigenissen(id, rollen);
    std::vector<Datum> datums;
    for (const PEREL& e : rollen) {
      const Koppeling& k = e.koppeling;
      datums.push_back(boom_.GetGebeurtenisDatum(k.personB, k.kind, k.subKind, k.relationId));
    }
    return datums;
  }

  uint32_t Nageslacht(uint32_t id, uint32_t diepte) override {
    PrivacycontroleScope geenControle(1);
    uint32_t teller = 0;
    boom_.CountNageslacht(id, diepte, teller);
    return teller;
  }

 private:
  Stamboom& boom_;
};

}  // namespace

bool Stamboom::EvaluatePrivacyfilter(PERSOON_REC& persoon, bool masken) {
  StamboomBron bron(*this);
  // Every lookup of a person passes here; while the check is off (nearly
  // always) the settings and the clock need not be read.
  if (GeenPrivacycontrole != 0) return EvalueerPublicatie(persoon, masken, {}, 0, 1, bron);
  return EvalueerPublicatie(persoon, masken, PrivacyInstellingen::UitConfiguratie(),
                            DatumJaar(DatumVandaag()), GeenPrivacycontrole, bron);
}

bool Stamboom::CheckPrivacyfilter(PERSOON_REC& persoon, bool masken) {
  if (!PrivacyInstellingen::UitConfiguratie().actief) {
    persoon.publicatieReden = TranslateTekst("Publiceren: privacyfilter staat uit");
    return true;
  }
  return EvaluatePrivacyfilter(persoon, masken);
}

bool Stamboom::CheckPrivacyfilterById(uint32_t persoonId, bool masken) {
  // Only the answer leaves here, and with the check off it is always yes.
  if (GeenPrivacycontrole != 0) return true;
  // With the filter off the answer is yes without a copy to judge.
  if (!PrivacyInstellingen::UitConfiguratie().actief) return true;
  // The stored record, not the copy a lookup has masked already: a masked
  // copy has lost the dates that withheld the person, and judged again it
  // could pass.
  const PERSOON* opgeslagen = Personen().FindPersoon(persoonId);
  PERSOON_REC kopie = opgeslagen ? Personen().Kopie(*opgeslagen) : PERSOON_REC{};
  return CheckPrivacyfilter(kopie, masken);
}

bool Stamboom::MaskPersoon(PERSOON_REC& persoon) {
  return MaskPersoonMet(persoon, PrivacyInstellingen::UitConfiguratie());
}

namespace {

void Filter(Stamboom& boom, PERSOON_REC& persoon) { boom.CheckPrivacyfilter(persoon, true); }

}  // namespace

void KoppelPublicatieFilter(Stamboom& boom) {
  boom.Personen().SetPublicatieFilter([&boom](PERSOON_REC& p) { Filter(boom, p); });
}

std::shared_ptr<Personen> MaakPersonenIndex(Stamboom& boom) {
  auto personen = std::make_shared<Personen>(boom);
  personen->SetPublicatieFilter([&boom](PERSOON_REC& p) { Filter(boom, p); });
  return personen;
}
