// The person-list overview page on the family fixture.
#include "frames/personenlijst_rapport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/datum.h"
#include "app/html_tekst.h"
#include "app/progress.h"
#include "app/tijd_tekst.h"
#include "fixtures/personenlijst_familie.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

namespace {

using fixtures::PersonenlijstFamilie;

// Keeps the last maximum and position the report passes on, and does not ask it to stop, so the
// page is completed. The start value -1 tells a call that did not come from one that passed 0.
class Teller final : public Voortgang {
 public:
  void SetMax(int m) override { max = m; }
  void SetPos(int p) override { pos = p; }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return false; }
  int max = -1;
  int pos = -1;
};

TEST(PersonenlijstRapport, GoldenPageWithAHiddenColumnAndBothOrigins) {
  PersonenlijstFamilie familie;
  Stamboom& boom = familie.Boom();
  // A copy of the settings, so the layout below can be changed freely without touching the global
  // record.
  VOORKEUR_REC v = Configuratie.Voorkeur;
  // Puts each kind at the position of its own number and hides it with width 0. The columns of the
  // page then follow the order of the kinds, whatever the order in the list below.
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    v.KolomVolgorde[i] = i;
    v.KolomBreedte[i] = 0;
    v.KolomZichtbaar[i] = 0;
  }
  // Surname, call name (hidden: width 0), born, place, symbols (never
  // written), changed, id.
  for (int soort :
       {kKolAchternaam, kKolGeboren, kKolGeboorteplaats, kKolSymbolen, kKolGewijzigd, kKolIntern}) {
    v.KolomBreedte[soort] = 60;
    v.KolomZichtbaar[soort] = 1;
  }
  // Visible but still width 0: the expected header has no Roepnaam, so a column needs a width as
  // well as the flag to be written.
  v.KolomZichtbaar[kKolRoepnaam] = 1;

  const std::set<uint32_t> gekozen = {PersonenlijstFamilie::kGedoopt,
                                      PersonenlijstFamilie::kGeimporteerd,
                                      PersonenlijstFamilie::kOpmaak};
  const PersonenFilter& lijst = boom.Personen().Zichtbaar();
  Teller voortgang;
  // The page asks for each row by its index in the visible list whether it is chosen; the callback
  // turns that index into a person id.
  const std::string pagina = PersonenlijstRapport(
      boom, v, [&](size_t i) { return gekozen.count(lijst[i]->id) != 0; }, voortgang);
  // Progress runs over the whole visible list, not over the three chosen persons, so the bar also
  // moves on for rows that are skipped.
  EXPECT_EQ(voortgang.max, static_cast<int>(lijst.size()));
  EXPECT_EQ(voortgang.pos, static_cast<int>(lijst.size()));

  // Uses the program's own date and time texts, so these expectations fix the table around a date
  // and not the date format itself.
  const auto stempel = [](int j, int m, int d, uint32_t ms) {
    return DatumToTekstHtml(Datum::Maak(j, m, d), 0, false) + " " + TijdMsToTekst(ms, 2);
  };
  const std::string kop = "<p><b>Personenlijst " + boom.Naam() +
                          "</b></p><table><tr><td><i>Achternaam</i></td><td><i>Geboren/gedoopt"
                          "</i></td><td><i>Plaats geboren/gedoopt</i></td><td><i>Gewijzigd</i>"
                          "</td><td><i>Intern#</i></td></tr>";
  // In list order: Kok (Wim), Kok (Nol), <b>Vet</b> sort by surname keys.
  const std::string wim = "<tr><td>Kok</td><td><nobr>&tilde;" +
                          DatumToTekstHtml(Datum::Maak(1910, 4, 5), 0, false) +
                          "</nobr></td><td>&tilde;Gouda</td><td><nobr>" + stempel(2020, 1, 1, 0) +
                          "[NA]</nobr></td><td>25</td></tr>";
  // Without a date the cell still has its tilde, while the place cell stays empty. The time is
  // given in milliseconds since midnight: 10:11:12 is 36,672 seconds, so 36,672,000.
  const std::string nol = "<tr><td>Kok</td><td><nobr>&tilde;</nobr></td><td></td><td><nobr>" +
                          stempel(2021, 3, 4, (10 * 3600 + 11 * 60 + 12) * 1000) +
                          "[NG]</nobr></td><td>27</td></tr>";
  const std::string vet =
      "<tr><td>&lt;b&gt;Vet&lt;/b&gt;</td><td><nobr>&tilde;</nobr></td><td>"
      "</td><td><nobr>" +
      stempel(2020, 1, 1, 0) + "[NA]</nobr></td><td>22</td></tr>";
  // Must hold before going on, because the rows are cut off at the length of this header.
  ASSERT_EQ(pagina.substr(0, kop.size()), kop);
  const std::string rijen = pagina.substr(kop.size());
  EXPECT_NE(rijen.find(wim), std::string::npos) << rijen;
  EXPECT_NE(rijen.find(nol), std::string::npos) << rijen;
  EXPECT_NE(rijen.find(vet), std::string::npos) << rijen;
  // The three searches show that the rows are present; the equal length shows that nothing else
  // is, such as a fourth person or an extra cell.
  EXPECT_EQ(rijen.size(), wim.size() + nol.size() + vet.size() + std::string("</table>").size());
  EXPECT_EQ(rijen.substr(rijen.size() - 8), "</table>");
}

// The report cell carries plain escaped text without the colour tags of the list, and writes the
// sex as a word where the list has an image. Kinds without report text give an empty string.
TEST(PersonenlijstRapport, CellsOfTheReportTable) {
  PersonenlijstFamilie familie;
  Stamboom& boom = familie.Boom();
  VOORKEUR_REC v = Configuratie.Voorkeur;
  // With the prefix column hidden the surname cell includes the prefix, hence "van Dam" below.
  v.KolomZichtbaar[kKolTussenvoegsel] = 0;
  struct Geval {
    uint32_t id;
    int soort;
    std::string tekst;
  } const gevallen[] = {
      {PersonenlijstFamilie::kVanDam, kKolAchternaam, "van Dam"},
      {PersonenlijstFamilie::kDAncona, kKolAchternaam, "d'Ancona"},
      {PersonenlijstFamilie::kOpmaak, kKolVoornaam, "Piet &amp; Co"},
      {PersonenlijstFamilie::kGrootId, kKolCode, "A&amp;B"},
      {PersonenlijstFamilie::kGrootId, kKolIntern, "1.234.567"},
      {PersonenlijstFamilie::kLevenloos, kKolGeslacht, "?"},
      {PersonenlijstFamilie::kTom, kKolGeslacht, "Man"},
      {PersonenlijstFamilie::kLisa, kKolGeslacht, "Vrouw"},
      {PersonenlijstFamilie::kTom, kKolSymbolen, ""},
      {PersonenlijstFamilie::kTom, kKolDoopdatum, ""},
  };
  for (const Geval& g : gevallen) {
    const PERSOON_REC p = boom.Personen().GetPersoon(g.id);
    EXPECT_EQ(PersonenlijstRapportCel(boom, v, p, g.soort), g.tekst) << g.id << " " << g.soort;
  }
}

}  // namespace
