// The manual order of a person's children and partners. The order value
// lies in the person's own link to the child or partner; a child's order
// is copied to the other parent's link, so that both parents list their
// children alike.
#include <algorithm>
#include <utility>
#include <vector>

#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/persoon.h"

namespace {

// Counts a run of moves in progress, also when a move throws.
class Binnen {
 public:
  explicit Binnen(int& teller) : teller_(teller) { ++teller_; }
  ~Binnen() { --teller_; }
  Binnen(const Binnen&) = delete;
  Binnen& operator=(const Binnen&) = delete;

 private:
  int& teller_;
};

constexpr uint8_t OppositeGeslacht(uint8_t geslacht) { return geslacht == kVrouw ? kMan : kVrouw; }

}  // namespace

uint32_t PersonComplete::AndereOuder(int32_t index) const {
  if (boom == nullptr || !IsKind(index)) return 0;
  const PEREL& kind = kinderen[static_cast<size_t>(index)];
  const uint32_t kindId = kind.persoon.persoon.id;
  uint32_t ouder = boom->GetOuder(kindId, static_cast<int16_t>(kind.koppeling.subKind),
                                  OppositeGeslacht(persoon.persoon.sex), 0);
  // Two parents of one sex, or of unknown sex: the rule above finds no one,
  // but the partner that is the child's other parent still is.
  if (ouder == 0) ouder = kind.relatie.andereOuder;
  return ouder == persoonId ? 0 : ouder;
}

void PersonComplete::ZetPositie(const Koppeling& k, uint32_t positie) {
  int i = 0;
  if (!ZoekKoppeling(boom->koppelingen, k, i)) return;
  const auto plek = static_cast<size_t>(i);
  Koppeling nieuw = boom->koppelingen[plek];
  if (nieuw.position == positie) return;
  gewijzigd_.push_back(nieuw);
  nieuw.position = positie;
  boom->koppelingen.Zet(plek, nieuw);
}

bool PersonComplete::SchrijfKoppelingen() {
  if (boom->SlaIndexOp(Stamboom::kKoppelingIdx)) {
    if (bulk_ == 0) gewijzigd_.clear();
    return true;
  }
  ZetTerug();
  return false;
}

void PersonComplete::ZetTerug() {
  // The list goes back as the file holds it; newest change first, so that
  // a link changed twice gets its first value.
  for (auto it = gewijzigd_.rbegin(); it != gewijzigd_.rend(); ++it) {
    int i = 0;
    if (ZoekKoppeling(boom->koppelingen, *it, i))
      boom->koppelingen.Zet(static_cast<size_t>(i), *it);
  }
  gewijzigd_.clear();
  ShowFout(TranslateTekst("De volgorde kan niet worden opgeslagen."));
}

void PersonComplete::ZetVolgordeVlag(uint8_t bit) {
  PERSOON_REC bewerkt = persoon;
  PERSOON::Set(bewerkt.persoon.flagsC, bit, true);
  if (!boom->SavePersoon(opgeslagen, bewerkt, true)) return;
  // As stored, with its change stamp.
  persoon = boom->Personen().GetPersoon(persoonId);
  opgeslagen = persoon;
}

void PersonComplete::MoveKind(int32_t index, int32_t richting) {
  if (boom == nullptr || (richting != -1 && richting != 1)) return;
  if (!IsKind(index) || !IsKind(index + richting)) return;
  // The other parents' marks and the links: one flush.
  const auto bewerking = boom->Bewerking();
  const auto a = static_cast<size_t>(index);
  const auto b = static_cast<size_t>(index + richting);
  std::swap(kinderen[a].koppeling.position, kinderen[b].koppeling.position);
  ZetPositie(kinderen[b].koppeling, kinderen[b].koppeling.position);
  ZetPositie(kinderen[a].koppeling, kinderen[a].koppeling.position);
  SetKindVolgordeOuder(index + richting);
  SetKindVolgordeOuder(index);
  // Inside a run the run writes once, at its end.
  if (bulk_ == 0) SchrijfKoppelingen();
  LoadKinderen();
}

void PersonComplete::MoveKindNaar(int32_t index, int32_t naar) {
  if (boom == nullptr || !IsKind(index) || !IsKind(naar) || index == naar) return;
  const int32_t richting = naar < index ? -1 : 1;
  const auto bewerking = boom->Bewerking();
  // Each move would write the other parent again; the run writes each
  // other parent once, as the last move leaves it.
  uitgesteld_.clear();
  {
    const Binnen binnen(bulk_);
    for (int32_t i = index; i != naar; i += richting) MoveKind(i, richting);
  }
  for (uint32_t ouderId : uitgesteld_) SchrijfKinderVolgorde(ouderId, true);
  uitgesteld_.clear();
  // The moves changed the link list only; one journal record of the link
  // index takes them all, so that the run costs the entries it changed and
  // not a rewrite of the whole file.
  if (!SchrijfKoppelingen()) LoadKinderen();
}

void PersonComplete::SchrijfKinderVolgorde(uint32_t ouderId, bool handmatig) {
  const PERSOON_REC ouder = boom->Personen().GetPersoon(ouderId);
  PERSOON_REC bewerkt = ouder;
  PERSOON::Set(bewerkt.persoon.flagsC, persoon_vlag::kCKinderVolgorde, handmatig);
  // Only the parent's mark of a chosen order: a refused save showed why,
  // and the order of the links stands all the same.
  static_cast<void>(boom->SavePersoon(ouder, bewerkt, true));
}

void PersonComplete::SetKindVolgordeOuder(int32_t index) {
  const uint32_t ouderId = AndereOuder(index);
  if (ouderId == 0) return;
  if (bulk_ == 0) {
    SchrijfKinderVolgorde(ouderId, true);
  } else if (std::find(uitgesteld_.begin(), uitgesteld_.end(), ouderId) == uitgesteld_.end()) {
    uitgesteld_.push_back(ouderId);
  }
  const PEREL& kind = kinderen[static_cast<size_t>(index)];
  const Koppeling k = boom->GetKoppelingTussen(ouderId, kind.persoon.persoon.id, kKind);
  ZetPositie(k, kind.koppeling.position);
}

void PersonComplete::SetKindVolgordeAutomatisch(int32_t index, bool handmatig) {
  const uint32_t ouderId = AndereOuder(index);
  if (ouderId != 0) SchrijfKinderVolgorde(ouderId, handmatig);
}

void PersonComplete::SetKindVolgordeHandmatig() {
  if (boom == nullptr || persoon.persoon.id == 0) return;
  ZetVolgordeVlag(persoon_vlag::kCKinderVolgorde);
  for (size_t i = 0; i < kinderen.size(); ++i) {
    PEREL& kind = kinderen[i];
    kind.koppeling.position = kind.persoon.persoon.id;
    ZetPositie(kind.koppeling, kind.koppeling.position);
    SetKindVolgordeOuder(static_cast<int32_t>(i));
  }
  SchrijfKoppelingen();
}

void PersonComplete::SetPartnerVolgordeHandmatig() {
  if (boom == nullptr || persoon.persoon.id == 0) return;
  ZetVolgordeVlag(persoon_vlag::kCPartnerVolgorde);
  for (size_t i = 0; i < partners.size(); ++i) {
    PEREL& partner = partners[i];
    partner.koppeling.position = static_cast<uint32_t>(i + 1);
    ZetPositie(partner.koppeling, partner.koppeling.position);
  }
  SchrijfKoppelingen();
}
