// Changes made outside an edit of persons (a group renamed, a group's
// members evaluated again, a text spelled anew in the field maintenance
// list, a text merged into another, a media line moved). A crash after
// such changes alone leaves a folder that must still name the tree file it
// stands on: the open of that file under a new name offers the folder and
// "Ja" brings the changes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/progress.h"
#include "app/tekst_case.h"
#include "describe/person_complete.h"
#include "groups/groep_eigenschappen.h"
#include "groups/groepen_beheer.h"
#include "mainwin/materiaal_regels.h"
#include "records/archive.h"
#include "store/buiten_bewerking.h"
#include "store/koppel_lijst.h"
#include "store/open_test_helpers.h"
#include "textlists/tekst_onderhoud.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;

uint32_t EersteGroep(Stamboom& boom) {
  return boom.groepIndex.empty() ? 0 : boom.groepIndex[0].key;
}

uint32_t EerstePersoon(Stamboom& boom) { return boom.Personen().Alle()[0]->id; }

// The description ids of the first person's media lines, in their order.
std::vector<uint32_t> MateriaalTeksten(Stamboom& boom) {
  std::vector<ARCHIVE> items;
  boom.GetMateriaal(EerstePersoon(boom), items);
  std::vector<uint32_t> uit;
  for (const ARCHIVE& a : items) uit.push_back(a.description);
  return uit;
}

// What the field maintenance window does when the first person's surname
// is typed anew (empty: in capitals); the child gives up unless the outcome
// is uitkomst.
void HernoemAchternaam(Stamboom& boom, std::string nieuw,
                       textlists::WijzigUitkomst::Soort uitkomst) {
  TxtFile& pool = *boom.Pool(PoolSlot(kPoolAchternaam));
  const uint32_t id = boom.Personen().Alle()[0]->surname;
  if (nieuw.empty()) nieuw = UpperCaseTekst(pool.GetText(id).value_or(""));
  if (textlists::TekstWijzigen(boom, pool, id, nieuw, nullptr).soort != uitkomst) ::_exit(3);
}

struct Geval {
  const char* naam;
  // Before the crash, saved: what the change needs.
  std::function<void(Stamboom&)> voor;
  // The change alone, as its window makes it, in the run that is killed.
  std::function<void(Stamboom&)> wijzig;
  // Whether the open tree holds the change.
  std::function<bool(Stamboom&)> heeft;
};

const std::vector<Geval>& Gevallen() {
  static const std::vector<Geval> gevallen = {
      {"group renamed in the group dialog", [](Stamboom& boom) { NieuweGroep(boom, "Familie"); },
       [](Stamboom& boom) {
         const GROEP groep = boom.GetGroep(EersteGroep(boom));
         std::vector<Conditie> condities;
         boom.GetCondities(groep.groupId, condities);
         GroepEigenschappen dialoog(&boom, condities, &groep);
         EXPECT_TRUE(dialoog.Bewaar("Verwanten"));
       },
       [](Stamboom& boom) {
         return HeeftGroep(boom, "Verwanten") && !HeeftGroep(boom, "Familie");
       }},
      {"group evaluated again",
       [](Stamboom& boom) { BewaarZoekresultaat(boom, buiten_bewerking::Mannen(), {}); },
       [](Stamboom& boom) {
         GeenVoortgang geen;
         if (!RefreshGroep(boom, EersteGroep(boom), geen)) ::_exit(3);
       },
       [](Stamboom& boom) { return boom.Groepen().Find(EersteGroep(boom)).Ids().size() == 2; }},
      {"surname spelled anew in the field maintenance list", [](Stamboom&) {},
       [](Stamboom& boom) { HernoemAchternaam(boom, "", textlists::WijzigUitkomst::Hernoemd); },
       [](Stamboom& boom) { return MetVoorvoegsel(Achternamen(boom), "OUD") == 1; }},
      {"surname renamed in the field maintenance list", [](Stamboom&) {},
       [](Stamboom& boom) {
         HernoemAchternaam(boom, "Hernoemd", textlists::WijzigUitkomst::Samengevoegd);
       },
       [](Stamboom& boom) { return MetVoorvoegsel(Achternamen(boom), "Hernoemd") == 1; }},
      {"media line moved back",
       [](Stamboom& boom) { buiten_bewerking::TweeFotos(boom, EerstePersoon(boom)); },
       [](Stamboom& boom) {
         PersonComplete persoon(&boom, EerstePersoon(boom), false);
         persoon.huidigMateriaal = 0;
         materiaal::MateriaalCommandos commandos(boom, persoon);
         if (!commandos.Herorden(materiaal::Herordening::NaarAchteren)) ::_exit(3);
       },
       [](Stamboom& boom) {
         const auto teksten = MateriaalTeksten(boom);
         TxtFile& pool = *boom.Pool(PoolSlot(kPoolMateriaal));
         return teksten.size() == 2 && pool.GetText(teksten[0]).value_or("") == "Foto 1";
       }},
  };
  return gevallen;
}

TEST(BuitenBewerkingBasis, AChangeOutsideAnEditComesBackAfterACrashAndARename) {
  for (const Geval& g : Gevallen()) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string oud = o.Pad("Familie.hrdf");
    const std::string map = o.Werkmap("Familie");
    ASSERT_NO_FATAL_FAILURE(VoegToeEnBewaar(oud, "Oud", 2));
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(oud));
      ASSERT_NO_FATAL_FAILURE(g.voor(boom));
      ASSERT_FALSE(g.heeft(boom)) << "the change is there before it was made";
      ASSERT_TRUE(boom.Save(""));
    }
    InKindEnDood(oud, [&](Stamboom& boom, int) {
      g.wijzig(boom);
      if (!g.heeft(boom)) ::_exit(7);
    });
    ASSERT_TRUE(fs::exists(map)) << "the crash left no folder";
    // In its own record, or in its journal when the change wrote one.
    EXPECT_TRUE(!IndexJournaal::LeesBasisBestand(map).empty() ||
                IndexJournaal::LeesBasis(map + "/Familie" + IndexJournaal::kExtensie).bekend)
        << "the folder names no tree file";

    const std::string nieuw = o.Pad("Familie-2.hrdf");
    fs::rename(oud, nieuw);
    ZetRecent(oud);
    o.Meldingen();
    o.vraag.standaard.modal_result = 1;  // "Ja"
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(nieuw));
    o.vraag.standaard.modal_result = 2;
    EXPECT_TRUE(Noemt(o.Meldingen(), map)) << "the open asks nothing";
    EXPECT_TRUE(g.heeft(boom)) << "the change is missing";
    EXPECT_EQ(Achternamen(boom).size(), 2u);
  }
  Configuratie = CONFIGURATIE_REC{};
}

}  // namespace
