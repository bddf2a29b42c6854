// Storing a changed person and keeping the members of rule-based groups up
// to date after every change of a person.
#include "app/datum.h"
#include "app/exception.h"
#include "app/log.h"
#include "app/tijd.h"
#include "app/translate.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/record_codec.h"
#include "store/koppel_lijst.h"
#include "store/restore_locatie.h"

bool Stamboom::SavePersoonIfChanged(const PERSOON_REC& opgeslagen, const PERSOON_REC& bewerkt) {
  if (!open_) return true;
  // The stored part decides, byte for byte (the flag bytes bit for bit).
  if (record_codec::Encode(opgeslagen.persoon) == record_codec::Encode(bewerkt.persoon)) {
    return true;
  }
  return SavePersoon(opgeslagen, bewerkt, true);
}

bool Stamboom::SavePersoon(const PERSOON_REC& opgeslagen, const PERSOON_REC& bewerkt,
                           bool stempel) {
  if (opgeslagen.persoon.id == 0) return false;
  // The record and the group changes it brings go to disk with one flush;
  // a caller that saves many persons holds one edit around them all.
  const auto bewerking = Bewerking();
  const uint32_t recordNr = opgeslagen.persoon.recordNr;
  PERSOON_REC nieuw = bewerkt;
  if (stempel) {
    nieuw.persoon.changeDate = DatumVandaag().GetWaarde();
    nieuw.persoon.changeTime = TijdMsNu();
    nieuw.persoon.recordNr = recordNr;
  }
  // The file first: the person index changes only when the record is on
  // disk, so that a failed write leaves index and file alike.
  bool geschreven = false;
  const platform::FileErrorWatch fouten;
  try {
    geschreven = Records(kPersoon).Write(record_codec::Encode(nieuw.persoon), recordNr, stempel);
  } catch (const Exception& e) {
    WriteLog(e.Message());
  }
  if (!geschreven) {
    ShowFout(
        MetBestandFout(TranslateTekst("Helmrod kan het record niet schrijven."), fouten.First()));
    return false;
  }
  const PERSOON_REC oud = opgeslagen;
  Personen().Remove(opgeslagen);
  Personen().Insert(nieuw);
  // Last, so that a group file that cannot be written (an exception) leaves
  // the person stored and indexed alike.
  UpdateGroepenVoorPersoon(oud, nieuw);
  return true;
}

bool Stamboom::UpdateGroep(const GROEP& groep) {
  int positie = 0;
  if (!ZoekIndexEntry(groepIndex, groep.groupId, positie)) return false;
  const uint32_t recordNr = groepIndex[static_cast<size_t>(positie)].recordNr;
  std::array<uint8_t, GROEP::kSize> bytes{};
  if (Records(kGroep).Read(bytes, recordNr)) {
    const GROEP oud = record_codec::Decode<GROEP>(bytes, Records(kGroep).alias());
    if (oud.groupId == groep.groupId && oud.name == groep.name &&
        (oud.flags & GROEP::kHerevalueren) == (groep.flags & GROEP::kHerevalueren) &&
        oud.kind == groep.kind) {
      return true;
    }
  }
  return Records(kGroep).Write(record_codec::Encode(groep), recordNr, true);
}

namespace {

constexpr uint8_t kVerwantenConditie = 2;

}  // namespace

bool Stamboom::UpdateGroepenVanPersoon(uint32_t persoonId) {
  bool resultaat = false;
  std::vector<GROEP> groepen;
  GetGroepenVanPersoon(persoonId, groepen);
  std::vector<Conditie> condities;
  for (GROEP& groep : groepen) {
    GetCondities(groep.groupId, condities);
    const bool verwanten = std::any_of(condities.begin(), condities.end(), [](const Conditie& c) {
      return c.kind == kVerwantenConditie;
    });
    if (!verwanten) continue;
    groep.flags |= GROEP::kHerevalueren;
    schrijf_weigering::Vereis([&] { return UpdateGroep(groep); });
    resultaat = true;
  }
  if (groepIndex.empty()) return resultaat;  // nothing to judge the person by
  const PERSOON_REC persoon = Personen().GetPersoon(persoonId);
  if (UpdateGroepenVoorPersoon(persoon, persoon)) resultaat = true;
  return resultaat;
}

bool Stamboom::MarkGroepenToUpdate() {
  bool gemarkeerd = false;
  std::vector<Conditie> condities;
  const std::vector<IndexEntry> groepen = groepIndex;
  for (const IndexEntry& entry : groepen) {
    GROEP groep = GetGroep(entry.key);
    if (groep.groupId == 0) continue;
    GetCondities(groep.groupId, condities);
    const bool laden = std::any_of(condities.begin(), condities.end(), [](const Conditie& c) {
      return c.criterium.veld == Conditie::kHerevaluerBijLaden;
    });
    if (!laden) continue;
    groep.flags |= GROEP::kHerevalueren;
    schrijf_weigering::Vereis([&] { return UpdateGroep(groep); });
    gemarkeerd = true;
  }
  if (gemarkeerd) CurrentUserInterface().VernieuwGroepenVenster();
  return gemarkeerd;
}
