// The dates of a stored tree in the export: a tree imported before may hold
// dates without a year ("MAY ?" and "10+" were once read so), and no DATE
// line carries a year 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/datum.h"
#include "export_hulp.h"
#include "import_hulp.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"

namespace {

using export_hulp::AllePersonen;
using export_hulp::Exporteer;
using export_hulp::Record;
using export_hulp::Regels;
using fixtures::Familie;

// The date lines of the record, with the line above each ("1 BIRT").
std::vector<std::string> DatumRegels(const std::vector<std::string>& record) {
  std::vector<std::string> uit;
  std::string boven;
  for (const std::string& r : record) {
    gedcom::RegelDelen d;
    if (!gedcom::SplitsRegel(r, d)) continue;
    if (d.tag == "DATE" || d.tag == "_DATE")
      uit.push_back(boven + " / " + r);
    else if (d.level == 1)
      boven = r.substr(0, r.find_last_not_of(' ') + 1);
  }
  return uit;
}

// A year 0 in a DATE value: the word "0" (a DATE line holds no day 0).
bool JaarNulIn(const std::string& regel) {
  gedcom::RegelDelen d;
  if (!gedcom::SplitsRegel(regel, d) || d.tag != "DATE") return false;
  const std::string w = " " + std::string(d.waarde) + " ";
  return w.find(" 0 ") != std::string::npos;
}

TEST(ExportDatum, ADateWithoutAYearIsWrittenAsOneWhoseYearIsUnknown) {
  const Datum mei = Datum::Maak(0, 5, kDagVraag);
  const Datum okt = Datum::Maak(0, 10, 12, DatumKwalificatie::Omstreeks);
  for (const bool uitbreidingen : {true, false}) {
    SCOPED_TRACE(uitbreidingen ? "met uitbreidingen" : "zonder uitbreidingen");
    Familie f;
    const PERSOON* jan = f.Index().FindPersoon(Familie::kJan);
    ASSERT_NE(jan, nullptr);
    const PERSOON_REC oud = f.Index().Kopie(*jan);
    PERSOON_REC nieuw = oud;
    nieuw.persoon.birthDate = mei.GetWaarde();
    nieuw.persoon.deathDate = okt.GetWaarde();
    nieuw.persoon.entryDate = mei.GetWaarde();
    nieuw.persoon.changeDate = okt.GetWaarde();
    ASSERT_TRUE(f.Boom().SavePersoon(oud, nieuw, false));
    FEIT feit;
    feit.personId = Familie::kJan;
    feit.type = kFeitBeroep;
    feit.occupation = f.Tekst(kPoolBeroep, "kuiper");
    feit.fromDate = mei.GetWaarde();
    feit.untilDate = Datum::Maak(1850, 14, kDagVraag).GetWaarde();
    ASSERT_TRUE(f.Boom().AddFeit(Familie::kJan, feit));
    HUWELIJK h{};
    f.Boom().GetHuwelijk(Familie::kRelatieJanMaria, Familie::kJan, Familie::kMaria, h);
    h.civilDate = okt.GetWaarde();
    ASSERT_TRUE(f.Boom().UpdateHuwelijk(h));

    gedcom::ExportOpties opties;
    opties.uitbreidingen = uitbreidingen;
    const auto u = Exporteer(f, opties, AllePersonen(f));
    ASSERT_TRUE(u.resultaat.Gereed()) << u.resultaat.reden;
    const std::vector<std::string> regels = Regels(u.bytes);
    // Every level at most one deeper than the line before it: a TIME has
    // a date line to stand under.
    int vorig = 0;
    for (const std::string& r : regels) {
      gedcom::RegelDelen d;
      ASSERT_TRUE(gedcom::SplitsRegel(r, d)) << r;
      EXPECT_LE(d.level, vorig + 1) << r;
      vorig = d.level;
      EXPECT_FALSE(JaarNulIn(r)) << r;
    }
    const auto persoon = DatumRegels(Record(regels, "0 @I1@ INDI"));
    const auto relatie =
        DatumRegels(Record(regels, "0 @F" + std::to_string(Familie::kRelatieJanMaria) + "@ FAM"));
    if (uitbreidingen) {
      EXPECT_EQ(persoon, (std::vector<std::string>{
                             "1 BIRT / 2 _DATE MAY 16381", "1 DEAT / 2 _DATE ABT 12 OCT 16381",
                             "1 OCCU kuiper / 2 _DATE FROM MAY 16381 TO 1850",
                             "1 _NEW / 2 _DATE MAY 16381", "1 CHAN / 2 _DATE ABT 12 OCT 16381"}));
      EXPECT_EQ(relatie, (std::vector<std::string>{"1 MARR / 2 DATE 1 SEP 1923",
                                                   "1 MARR / 2 _DATE ABT 12 OCT 16381"}));
    } else {
      EXPECT_EQ(persoon, std::vector<std::string>{});
      EXPECT_EQ(relatie, std::vector<std::string>{"1 MARR / 2 DATE 1 SEP 1923"});
    }
    if (!uitbreidingen) continue;
    // The import reads such a date back with its year unknown, and tells
    // nothing: it was read as written.
    import_hulp::Import terug;
    ASSERT_TRUE(terug.Bestand(u.resultaat.pad));
    PERSOON p{};
    for (const PERSOON& q : terug.Personen())
      if (terug.PoolTekst(kPoolVoornaam, q.givenNames) == "Jan") p = q;
    EXPECT_EQ(import_hulp::RuweDatum(p.birthDate), "MAY 16381");
    EXPECT_EQ(import_hulp::RuweDatum(p.deathDate), "ABT 12 OCT 16381");
    EXPECT_EQ(terug.opvang.Fouten(), std::vector<std::string>{});
  }
}

}  // namespace
