// Dropping every result of the online matching from an open tree.
#include "app/exception.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "settings/configuratie.h"
#include "store/restore_locatie.h"

// Persons are rewritten before any file is touched, so a refused save returns 1 with the match
// files still in place. Success returns 0, and a file that cannot be created throws. Matching is
// switched off first and on again only at the very end.
int Stamboom::ResetMyHeritageFiles() {
  onlineMatching = false;
  Configuratie.Voorkeur.SetMatchType(2);
  Configuratie.Voorkeur.SetMyHeritageAan(false);
  try {
    ResetConfigFile();
  } catch (const Exception& e) {
    // A failed config reset is only logged; the rest of the reset still runs.
    WriteLog(e.Message());
  }

  // By id, taken first: a save moves the person within the list.
  std::vector<uint32_t> ids;
  for (const PERSOON* p : Personen().Zichtbaar()) ids.push_back(p->id);
  const auto bewerking = Bewerking();
  for (uint32_t id : ids) {
    const PERSOON* opgeslagen = Personen().FindPersoon(id);
    if (!opgeslagen) continue;
    const PERSOON_REC oud = Personen().Kopie(*opgeslagen);
    PERSOON_REC nieuw = oud;
    // Clears bits 1 and 2 and keeps the others: 0x07 becomes 0x01.
    nieuw.persoon.flagsD &= static_cast<uint8_t>(~0x06);
    nieuw.persoon.matchCount = 0;
    nieuw.persoon.valueAddScore = 0;
    // A refused save said why; the match files stay as they are.
    if (!SavePersoon(oud, nieuw, false)) return 1;
  }

  records_[kMatch]->Close();
  records_[kValueAdd]->Close();
  indexen_[kMatchIdx]->Close();
  indexen_[kValueAddIdx]->Close();
  for (const char* suffix : {"_mm", "_mmi", "_mv", "_mvi", "_mu"}) {
    // A read-only attribute can block a deletion, so it is taken off first.
    SetFileAttributesLogged(TabelPad(suffix), platform::kAttrNormal);
    DeleteFileLogged(TabelPad(suffix));
  }
  // Set up before the first Create, because vereis puts its first error into the message.
  const platform::FileErrorWatch fouten;
  const auto vereis = [&](bool gemaakt, const char* suffix) {
    if (gemaakt) return;
    throw SchrijfFout(MetBestandFout(TranslateTekst("Kan bestand niet schrijven: ") +
                                         platform::PathToMessageText(TabelPad(suffix)),
                                     fouten.First()));
  };
  vereis(records_[kMatch]->Create(TabelPad("_mm")), "_mm");
  vereis(records_[kValueAdd]->Create(TabelPad("_mv")), "_mv");
  vereis(indexen_[kMatchIdx]->Create(TabelPad("_mmi")), "_mmi");
  vereis(indexen_[kValueAddIdx]->Create(TabelPad("_mvi")), "_mvi");
  records_[kMatch]->Close();
  records_[kValueAdd]->Close();
  indexen_[kMatchIdx]->Close();
  indexen_[kValueAddIdx]->Close();
  const PoolInfo& mu = kPools[PoolSlot(kPoolMatchUrl)];
  {
    // The inner block destroys this temporary file object before the open pool reads the new file.
    TxtFile leeg(TabelPad(mu.suffix), TranslateTekst(mu.alias), direct_);
    vereis(leeg.Create(), mu.suffix);
  }
  // The open pool forgets the old prefixes.
  if (TxtFile* pool = Pool(PoolSlot(kPoolMatchUrl))) pool->Open(mu.nummer, mu.hoofdlettergevoelig);
  // The entries hold record numbers of the deleted files, so they must not outlive them.
  matchIndex.clear();
  valueAddIndex.clear();
  onlineMatching = true;
  return 0;
}
