// The program's standard text reports, run headless over the report
// fixture with fixed clock and version: every output against its golden
// file under tests/golden/standaard_rapporten (HELMROD_GOUD_BIJWERKEN=1
// rewrites them, for review as a diff), the preference variations, a run
// without any message for every template and the library, and every link
// of every page written leading to a file (and place) of the same report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/datum.h"
#include "fixtures/rapport_familie.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/engine/tag_tokens.h"
#include "settings/configuratie.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Familie;
using fixtures::RapportFamilie;

fs::path SjabloonMap() { return fs::path(HELMROD_SOURCE_DIR) / "data" / "Helmrod sjablonen"; }
fs::path GoudMap() {
  return fs::path(HELMROD_SOURCE_DIR) / "tests" / "golden" / "standaard_rapporten";
}

std::string Lees(const fs::path& pad) {
  std::ifstream f(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The default preferences of a new installation for the test's life.
class StandaardVoorkeuren {
 public:
  StandaardVoorkeuren() : bewaard_(Configuratie.Voorkeur) {
    const ConfiguratieOmgeving omgeving = fixtures::TestOmgeving(map_);
    Configuratie.Voorkeur = VOORKEUR_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, omgeving);
  }
  ~StandaardVoorkeuren() { Configuratie.Voorkeur = bewaard_; }
  StandaardVoorkeuren(const StandaardVoorkeuren&) = delete;
  StandaardVoorkeuren& operator=(const StandaardVoorkeuren&) = delete;

 private:
  fixtures::TempDir map_;
  VOORKEUR_REC bewaard_;
};

// The value of every href="..." and src="..." in a page.
std::vector<std::string> Verwijzingen(const std::string& pagina) {
  std::vector<std::string> uit;
  for (const std::string sleutel : {"href=\"", "src=\""}) {
    for (size_t i = pagina.find(sleutel); i != std::string::npos; i = pagina.find(sleutel, i + 1)) {
      const size_t begin = i + sleutel.size();
      const size_t eind = pagina.find('"', begin);
      if (eind == std::string::npos) break;
      uit.push_back(pagina.substr(begin, eind - begin));
    }
  }
  return uit;
}

// Links of the pages under root that lead nowhere in the report: a missing
// file, a place (#...) the target page does not define or defines twice, or
// a way out.
std::vector<std::string> KapotteLinks(const fs::path& root, const std::vector<std::string>& namen) {
  std::vector<std::string> kapot;
  for (const std::string& naam : namen) {
    const fs::path bestand = root / naam;
    if (bestand.extension() != ".html") continue;
    const std::string pagina = Lees(bestand);
    // A place defined twice makes its links ambiguous.
    std::set<std::string> plekken;
    for (size_t i = pagina.find(" id=\""); i != std::string::npos;
         i = pagina.find(" id=\"", i + 1)) {
      const size_t begin = i + 5;
      const std::string id = pagina.substr(begin, pagina.find('"', begin) - begin);
      if (!plekken.insert(id).second) kapot.push_back(naam + ": id " + id + " twice");
    }
    for (const std::string& link : Verwijzingen(pagina)) {
      const size_t hekje = link.find('#');
      const std::string doel = link.substr(0, hekje);
      const std::string plek = hekje == std::string::npos ? "" : link.substr(hekje + 1);
      const fs::path doelpad = doel.empty() ? bestand : bestand.parent_path() / doel;
      const bool binnen = doel.find("..") == std::string::npos &&
                          doel.find(':') == std::string::npos &&
                          (doel.empty() || doel.front() != '/');
      const auto heeftPlek = [&] {
        const std::string doelpagina = Lees(doelpad);
        return doelpagina.find("id=\"" + plek + "\"") != std::string::npos ||
               doelpagina.find("<a name=\"" + plek + "\"") != std::string::npos;
      };
      if (!binnen || !fs::is_regular_file(doelpad) || (!plek.empty() && !heeftPlek()))
        kapot.push_back(naam + ": " + link);
    }
  }
  return kapot;
}

struct Uitvoer {
  HarnasUitkomst u;
  std::string tekst;  // the log and every file, as the golden file holds them
  std::vector<std::string> kapotte_links;
  bool niet_publiceerbaar = false;  // the run's mark for the report dialog
};

Uitvoer Draai(RapportFamilie& fam, const std::string& sjabloon, uint32_t start,
              const std::function<void(Sjab&)>& zet = {}) {
  fixtures::TempDir map;
  ExportResultaten res;
  res.sjabloon = (SjabloonMap() / sjabloon).string();
  res.data_map = map.File("uit");
  res.programma_lib_map = (SjabloonMap() / "lib Helmrod").string();
  res.gebruiker_lib_map = map.File("lib User");
  res.uitvoer_type = "HTML";
  res.uniek_nummer = [] { return 7u; };
  res.vandaag = [] { return Datum::Maak(2026, 1, 1); };
  res.tijd_ms = [] { return 12u * 3600u * 1000u; };
  Sjab::trace_aan = false;
  const PERSOON_REC persoon = fam.Boom().Personen().GetPersoon(start);
  Uitvoer uit;
  uit.u = DraaiSjabloon(&fam.Boom(), &persoon, res, [&zet](Sjab& s) {
    // The program's own version shows in every footer; a release must not
    // change the golden files.
    SjabWaarde versie;
    versie.soort = 3;
    versie.tekst = "7.1.0";
    s.ZetVasteWaarde(Tag("_CURRVERS"), versie);
    if (zet) zet(s);
  });
  uit.tekst = "== log ==\n" + uit.u.log;
  for (const std::string& naam : uit.u.bestanden) {
    if (naam.empty() || naam.back() == '/') continue;
    uit.tekst += "\n== " + naam + " ==\n" + Lees(fs::path(res.data_map) / naam);
  }
  uit.kapotte_links = KapotteLinks(res.data_map, uit.u.bestanden);
  uit.niet_publiceerbaar = res.niet_publiceerbaar;
  // Messages name files of the fixture's scratch folder, which differs per run.
  const std::string scratch = fam.fam.Map().string();
  for (size_t i = uit.tekst.find(scratch); i != std::string::npos; i = uit.tekst.find(scratch, i))
    uit.tekst.replace(i, scratch.size(), "$STAMBOOM");
  return uit;
}

void VergelijkGoud(const std::string& naam, const Uitvoer& uit) {
  const fs::path pad = GoudMap() / (naam + ".txt");
  if (std::getenv("HELMROD_GOUD_BIJWERKEN") != nullptr) {
    fs::create_directories(pad.parent_path());
    std::ofstream(pad, std::ios::binary) << uit.tekst;
    return;
  }
  ASSERT_TRUE(fs::is_regular_file(pad))
      << pad << " is missing; HELMROD_GOUD_BIJWERKEN=1 writes it for review";
  EXPECT_EQ(uit.tekst, Lees(pad)) << naam << ": the output differs from its golden file";
}

struct Standaard {
  const char* sjabloon;
  uint32_t start;
};

// Every standard text report with the person it starts from: ancestors of
// Tom reach Kees's facts of every kind, the witnesses and the second
// relation of Kees and Anna; descendants of Jan reach adopted, foster and
// stillborn children and Noor, whom the publication filter hides.
constexpr Standaard kStandaard[] = {
    {"Helmrod rapporten/Kwartierstaat.hsj", Familie::kTom},
    {"Helmrod rapporten/Stamreeks.hsj", Familie::kTom},
    {"Helmrod rapporten/Matrilineaire reeks.hsj", Familie::kTom},
    {"Helmrod rapporten/Afstammingsreeks.hsj", Familie::kTom},
    {"Helmrod rapporten/Naamreeks.hsj", Familie::kTom},
    {"Helmrod rapporten/Parenteel.hsj", Familie::kJan},
    {"Helmrod rapporten/Genealogie.hsj", Familie::kJan},
    {"Helmrod rapporten/Nageslacht vrouwelijke lijn.hsj", Familie::kAnna},
    {"Helmrod rapporten/Naamgenealogie.hsj", Familie::kJan},
    {"Helmrod rapporten/Persoonskaart.hsj", Familie::kPieter},
    {"ZUV rapporten/Afstammingsreeks (ZUV).hsj", Familie::kTom},
    {"ZUV rapporten/Kwartierstaat (ZUV).hsj", Familie::kTom},
    {"ZUV rapporten/Kwartierstaat in stamreeksen (ZUV).hsj", Familie::kTom},
    {"ZUV rapporten/Matrilineaire reeks (ZUV).hsj", Familie::kTom},
    {"ZUV rapporten/Naamreeks (ZUV).hsj", Familie::kTom},
    {"ZUV rapporten/Stamreeks (ZUV).hsj", Familie::kTom},
    {"ZUV rapporten/Genealogie (ZUV).hsj", Familie::kJan},
    {"ZUV rapporten/Naamgenealogie (ZUV).hsj", Familie::kJan},
    {"ZUV rapporten/Nageslacht vrouwelijke lijn (ZUV).hsj", Familie::kAnna},
    {"ZUV rapporten/Parenteel (ZUV).hsj", Familie::kJan},
    {"ZUV rapporten/Gezinsblad (ZUV).hsj", Familie::kPieter},
};

std::string Stam(const std::string& sjabloon) { return fs::path(sjabloon).stem().string(); }

class StandaardRapporten : public ::testing::Test {
 protected:
  StandaardVoorkeuren voorkeuren;
  // The report starts without the privacy check, as the program does when
  // the general filter is off.
  PrivacycontroleScope zonder_controle{1};
  RapportFamilie fam;
};

TEST_F(StandaardRapporten, EveryTemplateMatchesItsGoldenOutputWithWorkingLinks) {
  for (const Standaard& s : kStandaard) {
    const Uitvoer uit = Draai(fam, s.sjabloon, s.start);
    EXPECT_EQ(uit.u.status, SjabloonStatus::kKlaar) << s.sjabloon << "\n" << uit.u.log;
    EXPECT_EQ(uit.u.fouten, 0) << s.sjabloon;
    // Warnings name a line too; a standard template gives none.
    EXPECT_EQ(uit.u.log.find(", op regel "), std::string::npos) << s.sjabloon << "\n" << uit.u.log;
    EXPECT_EQ(uit.kapotte_links, std::vector<std::string>{}) << s.sjabloon;
    VergelijkGoud(Stam(s.sjabloon), uit);
  }
}

// Parent links in a circle: Tom is the father of his grandfather Jan, Lisa
// the mother of her grandmother Anna. Every text report and every chart ends
// clean, each person written once.
TEST_F(StandaardRapporten, EveryTemplateEndsOnATreeWithParentLinkCycles) {
  fam.fam.Koppel(Familie::kJan, Familie::kTom, kOuder, 0);
  fam.fam.Koppel(Familie::kAnna, Familie::kLisa, kOuder, 0);
  fam.fam.SchrijfIndexen();
  std::vector<std::pair<std::string, uint32_t>> alle;
  for (const Standaard& s : kStandaard) alle.emplace_back(s.sjabloon, s.start);
  // The charts of descendants start from Jan, the others from Tom.
  for (const char* grafisch :
       {"Kwartierstaat", "Stamreeks", "Matrilineaire reeks", "Afstammingsreeks", "Naamreeks"})
    alle.emplace_back("Grafische rapporten/" + std::string(grafisch) + " (Grafisch).hsj",
                      Familie::kTom);
  for (const char* grafisch : {"Parenteel", "Genealogie", "Naamgenealogie"})
    alle.emplace_back("Grafische rapporten/" + std::string(grafisch) + " (Grafisch).hsj",
                      Familie::kJan);
  alle.emplace_back("Grafische rapporten/Nageslacht vrouwelijke lijn (Grafisch).hsj",
                    Familie::kAnna);
  for (const auto& [sjabloon, start] : alle) {
    const Uitvoer uit = Draai(fam, sjabloon, start);
    EXPECT_EQ(uit.u.status, SjabloonStatus::kKlaar) << sjabloon << "\n" << uit.u.log;
    EXPECT_EQ(uit.u.fouten, 0) << sjabloon << "\n" << uit.u.log;
    EXPECT_EQ(uit.u.log.find(", op regel "), std::string::npos) << sjabloon << "\n" << uit.u.log;
    EXPECT_EQ(uit.kapotte_links, std::vector<std::string>{}) << sjabloon;
  }
}

TEST_F(StandaardRapporten, EveryTemplateOnDiskHasAGoldenRunAndTheLibraryChecksClean) {
  std::set<std::string> bekend;
  for (const Standaard& s : kStandaard) bekend.insert(s.sjabloon);
  for (const char* map : {"Helmrod rapporten", "ZUV rapporten"}) {
    for (const auto& e : fs::directory_iterator(SjabloonMap() / map)) {
      if (e.path().extension() != ".hsj") continue;
      const std::string rel = std::string(map) + "/" + e.path().filename().string();
      EXPECT_TRUE(bekend.count(rel)) << rel << " has no golden run";
    }
  }
  // The library run as a template only defines its functions.
  const Uitvoer lib = Draai(fam, "lib Helmrod/Helmrod.hsjl", Familie::kJan);
  EXPECT_EQ(lib.u.fouten, 0) << lib.u.log;
  EXPECT_EQ(lib.u.log.find_first_not_of(" \r\n"), std::string::npos) << lib.u.log;
}

// A template copied away from the program's folders without its library
// tells the reader so instead of writing the library's function names.
TEST_F(StandaardRapporten, ATemplateWithoutItsLibrarySaysSo) {
  fixtures::TempDir map;
  const fs::path kopie = map.Path() / "Kwartierstaat.hsj";
  fs::copy_file(SjabloonMap() / "Helmrod rapporten" / "Kwartierstaat.hsj", kopie);
  ExportResultaten res;
  res.sjabloon = kopie.string();
  res.data_map = map.File("uit");
  res.programma_lib_map = map.File("geen lib");
  res.gebruiker_lib_map = map.File("geen lib User");
  res.uniek_nummer = [] { return 7u; };
  const PERSOON_REC tom = fam.Boom().Personen().GetPersoon(Familie::kTom);
  const HarnasUitkomst u = DraaiSjabloon(&fam.Boom(), &tom, res);
  EXPECT_NE(u.log.find("De bibliotheek Helmrod is niet gevonden."), std::string::npos) << u.log;
}

// Persons the publication filter (100 years after birth, 75 after the last
// relation, at death) withholds from a report for decades to come: living,
// born after 1950, without a relation.
constexpr const char* kVerborgen[] = {"Tom Smit",  "Lisa Smit", "Daan Smit",
                                      "Bram Smit", "Noor Smit", "Fenna Mulder"};

// "Ja" at the privacy question: each text report shows whom the filter lets
// through, living or not, and none of those it withholds. Pieter, born 1925
// and not marked deceased, may be published, and so may his mother Maria
// (1902) and his wife Els (1927); his children may not.
TEST_F(StandaardRapporten, WithTheFilterEveryTextReportShowsWhomItAllowsAndNoOneElse) {
  PrivacycontroleScope ja(0);
  const std::string pieter = "01-06-1925";
  const std::string maria = "14-07-1902";
  const std::string link_maria = "#p-2\">Maria de Vries</a>";
  struct Geval {
    const char* sjabloon;
    uint32_t start;
    std::vector<std::string> verwacht;
  };
  const Geval kGevallen[] = {
      {"Helmrod rapporten/Kwartierstaat.hsj", Familie::kPieter, {pieter, maria, link_maria}},
      {"Helmrod rapporten/Stamreeks.hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"Helmrod rapporten/Matrilineaire reeks.hsj", Familie::kPieter, {pieter, maria}},
      {"Helmrod rapporten/Afstammingsreeks.hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"Helmrod rapporten/Naamreeks.hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"Helmrod rapporten/Parenteel.hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"Helmrod rapporten/Genealogie.hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"Helmrod rapporten/Nageslacht vrouwelijke lijn.hsj", Familie::kMaria, {maria, "Greet Smit"}},
      {"Helmrod rapporten/Naamgenealogie.hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"Helmrod rapporten/Persoonskaart.hsj", Familie::kPieter, {pieter, "Maria de Vries"}},
      {"ZUV rapporten/Afstammingsreeks (ZUV).hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"ZUV rapporten/Kwartierstaat (ZUV).hsj", Familie::kPieter, {pieter, maria}},
      {"ZUV rapporten/Kwartierstaat in stamreeksen (ZUV).hsj", Familie::kPieter, {pieter, maria}},
      {"ZUV rapporten/Matrilineaire reeks (ZUV).hsj", Familie::kPieter, {pieter, maria}},
      {"ZUV rapporten/Naamreeks (ZUV).hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"ZUV rapporten/Stamreeks (ZUV).hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"ZUV rapporten/Genealogie (ZUV).hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"ZUV rapporten/Naamgenealogie (ZUV).hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"ZUV rapporten/Nageslacht vrouwelijke lijn (ZUV).hsj",
       Familie::kMaria,
       {maria, "Greet Smit"}},
      {"ZUV rapporten/Parenteel (ZUV).hsj", Familie::kPieter, {pieter, "Els Bakker"}},
      {"ZUV rapporten/Gezinsblad (ZUV).hsj", Familie::kPieter, {pieter, "30-08-1927"}},
  };
  std::set<std::string> getoetst;
  for (const Geval& g : kGevallen) {
    getoetst.insert(g.sjabloon);
    const Uitvoer uit = Draai(fam, g.sjabloon, g.start);
    EXPECT_EQ(uit.u.status, SjabloonStatus::kKlaar) << g.sjabloon << "\n" << uit.u.log;
    EXPECT_EQ(uit.u.fouten, 0) << g.sjabloon << "\n" << uit.u.log;
    EXPECT_FALSE(uit.niet_publiceerbaar) << g.sjabloon;
    EXPECT_EQ(uit.kapotte_links, std::vector<std::string>{}) << g.sjabloon;
    for (const std::string& tekst : g.verwacht)
      EXPECT_NE(uit.tekst.find(tekst), std::string::npos) << g.sjabloon << ": " << tekst;
    for (const char* naam : kVerborgen)
      EXPECT_EQ(uit.tekst.find(naam), std::string::npos) << g.sjabloon << ": " << naam;
  }
  for (const Standaard& s : kStandaard) EXPECT_TRUE(getoetst.count(s.sjabloon)) << s.sjabloon;
}

// "Ja" and a start person the filter withholds: every report, text or
// chart, stops with the mark that makes the report dialog say so, and
// writes no page. The program reads the start person through the filter,
// which leaves nothing of Tom (born 1952) but an empty record.
TEST_F(StandaardRapporten, WithTheFilterAStartPersonThatMayNotBePublishedStopsEveryReport) {
  PrivacycontroleScope ja(0);
  std::vector<std::string> sjablonen;
  for (const Standaard& s : kStandaard) sjablonen.push_back(s.sjabloon);
  for (const auto& e : fs::directory_iterator(SjabloonMap() / "Grafische rapporten")) {
    if (e.path().extension() == ".hsj")
      sjablonen.push_back("Grafische rapporten/" + e.path().filename().string());
  }
  ASSERT_EQ(sjablonen.size(), 30u);
  for (const std::string& sjabloon : sjablonen) {
    const Uitvoer uit = Draai(fam, sjabloon, Familie::kTom);
    EXPECT_TRUE(uit.niet_publiceerbaar) << sjabloon << "\n" << uit.u.log;
    EXPECT_NE(uit.u.log.find("Huidige persoon niet geldig ivm privacy"), std::string::npos)
        << sjabloon << "\n"
        << uit.u.log;
    for (const std::string& naam : uit.u.bestanden)
      EXPECT_FALSE(naam.empty() || naam.back() != '/') << sjabloon << ": " << naam;
  }
  // Without the filter the same start person gets the report.
  PrivacycontroleScope nee(1);
  const Uitvoer uit = Draai(fam, "Helmrod rapporten/Kwartierstaat.hsj", Familie::kTom);
  EXPECT_FALSE(uit.niet_publiceerbaar);
  EXPECT_NE(uit.tekst.find("10-10-1952"), std::string::npos);
}

// The short life span of the library, after a partner's or a child's
// name: birth and death years with their places, each place with its sign
// also without a year, the comma only between birth and death, nothing for
// a person without either. Every combination in the template alone and as
// the partners of Greet's person card.
TEST_F(StandaardRapporten, AShortLifeSpanStartsWithWhatIsKnown) {
  const auto jaar = [](int j) { return Datum::Maak(j, 7, 7).GetWaarde(); };
  const uint32_t westminster = fam.fam.Tekst(kPoolPlaats, "Westminster");
  const uint32_t burgh = fam.fam.Tekst(kPoolPlaats, "Burgh");
  const uint32_t j1239 = jaar(1239), j1307 = jaar(1307);
  struct Geval {
    const char* voornaam;
    uint32_t geboren;
    uint32_t geboorteplaats;
    uint32_t overleden;
    uint32_t overlijdensplaats;
    const char* verwacht;
  };
  const Geval kGevallen[] = {
      {"Edward", 0, 0, j1307, 0, " (+ 1307)"},
      {"Harold", 0, 0, j1307, burgh, " (+ 1307 Burgh)"},
      {"Alfred", j1239, westminster, j1307, burgh, " (* 1239 Westminster, + 1307 Burgh)"},
      {"Edmund", j1239, 0, j1307, 0, " (* 1239, + 1307)"},
      {"Henry", j1239, 0, 0, 0, " (* 1239)"},
      {"John", 0, 0, 0, 0, ""},
      {"Richard", 0, 0, 0, burgh, " (+ Burgh)"},
      {"Stephen", 0, westminster, 0, 0, " (* Westminster)"},
      {"William", 0, westminster, j1307, 0, " (* Westminster, + 1307)"},
      {"Arthur", 0, westminster, 0, burgh, " (* Westminster, + Burgh)"},
      {"Geoffrey", j1239, westminster, 0, burgh, " (* 1239 Westminster, + Burgh)"},
      {"Robert", j1239, 0, 0, burgh, " (* 1239, + Burgh)"},
      {"Thomas", j1239, westminster, 0, 0, " (* 1239 Westminster)"},
      {"Walter", 0, westminster, j1307, burgh, " (* Westminster, + 1307 Burgh)"},
      {"Hugh", j1239, 0, j1307, burgh, " (* 1239, + 1307 Burgh)"},
      {"Roger", j1239, westminster, j1307, 0, " (* 1239 Westminster, + 1307)"},
  };
  fixtures::TempDir map;
  const std::string sjabloon = map.File("levensloop.hsj");
  std::ofstream(sjabloon, std::ios::binary) << "_USES(\"Helmrod\")?_BEGI\n_END\n_hrLevenKort:.";
  uint32_t id = 30;
  for (const Geval& g : kGevallen) {
    SCOPED_TRACE(g.voornaam);
    PERSOON_REC p = fam.fam.Persoon(id, g.voornaam, "England", kMan, g.geboren);
    p.persoon.birthPlace = g.geboorteplaats;
    p.persoon.deathDate = g.overleden;
    p.persoon.deathPlace = g.overlijdensplaats;
    if (g.overleden != 0 || g.overlijdensplaats != 0) p.persoon.flagsB |= persoon_vlag::kBOverleden;
    fam.fam.VoegToe(p);
    fam.Boom().Personen().Sort(true);
    const Uitvoer uit = Draai(fam, sjabloon, id);
    EXPECT_EQ(uit.u.fouten, 0) << uit.u.log;
    EXPECT_EQ(uit.u.log, g.verwacht);
    ++id;
  }
  // In a report: each of them one of Greet's later husbands.
  for (uint32_t i = 0; i < std::size(kGevallen); ++i) {
    HUWELIJK h{};
    h.partner1 = 30 + i;
    h.partner2 = Familie::kGreet;
    h.relationId = 6 + i;
    h.form = kHuwelijk;
    fam.fam.Relatie(h);
    fam.fam.Koppel(30 + i, Familie::kGreet, kPartner, 6 + i);
  }
  fam.fam.SchrijfIndexen();
  const Uitvoer kaart = Draai(fam, "Helmrod rapporten/Persoonskaart.hsj", Familie::kGreet);
  EXPECT_EQ(kaart.u.fouten, 0) << kaart.u.log;
  for (const Geval& g : kGevallen) {
    const std::string regel = "<p class=\"relatie\">Relatie (huwelijk) met " +
                              std::string(g.voornaam) + " England" + g.verwacht + "</p>";
    EXPECT_NE(kaart.tekst.find(regel), std::string::npos) << regel << "\n" << kaart.tekst;
  }
}

struct Variatie {
  const char* naam;
  const char* sjabloon;
  uint32_t start;
  std::function<void(VOORKEUR_REC&)> zet;
  int32_t privacy = 64;   // the run's privacy mode before the template sets it
  bool controle = false;  // the privacy check applies to the run
};

void Nummering(VOORKEUR_REC& v, bool sub, bool op, bool rom) {
  v.SetGNumSub(sub);
  v.SetGNumOp(op);
  v.SetGNumRom(rom);
}

// Every part of a text report switched on: notes, facts of each kind,
// witnesses, sources, children, code, photos, index and reliability.
void AllesAan(VOORKEUR_REC& v) {
  for (auto zet : {&VOORKEUR_REC::SetKNotPersoon,   &VOORKEUR_REC::SetKNotGeboorte,
                   &VOORKEUR_REC::SetKNotHuwelijk,  &VOORKEUR_REC::SetKNotOverlijden,
                   &VOORKEUR_REC::SetKKinderen,     &VOORKEUR_REC::SetKBron,
                   &VOORKEUR_REC::SetKFoto,         &VOORKEUR_REC::SetKReligie,
                   &VOORKEUR_REC::SetKBeroep,       &VOORKEUR_REC::SetKAdres,
                   &VOORKEUR_REC::SetKOverig,       &VOORKEUR_REC::SetKGetuigen,
                   &VOORKEUR_REC::SetKCode,         &VOORKEUR_REC::SetKIndex,
                   &VOORKEUR_REC::SetKHeerlijkheid, &VOORKEUR_REC::SetKFunctie,
                   &VOORKEUR_REC::SetKOpleiding,    &VOORKEUR_REC::SetKOnderscheiding,
                   &VOORKEUR_REC::SetKPredikaat,    &VOORKEUR_REC::SetKTitel,
                   &VOORKEUR_REC::SetKVermelding,   &VOORKEUR_REC::SetRapportZekerheid,
                   &VOORKEUR_REC::SetFotoPartner})
    (v.*zet)(true);
}

TEST_F(StandaardRapporten, PreferenceVariationsMatchTheirGoldenOutput) {
  const char* parenteel = "Helmrod rapporten/Parenteel.hsj";
  const char* kwartierstaat = "Helmrod rapporten/Kwartierstaat.hsj";
  const char* kaart = "Helmrod rapporten/Persoonskaart.hsj";
  const Variatie kVariaties[] = {
      {"Kwartierstaat alles aan", kwartierstaat, Familie::kTom, AllesAan},
      {"Parenteel alles aan", parenteel, Familie::kJan, AllesAan},
      {"Persoonskaart alles aan", kaart, Familie::kPieter, AllesAan},
      {"Persoonskaart Gerrit alles aan", kaart, RapportFamilie::kGerrit, AllesAan},
      {"Gezinsblad (ZUV) alles aan", "ZUV rapporten/Gezinsblad (ZUV).hsj", Familie::kKees,
       AllesAan},
      {"Parenteel subnummering", parenteel, Familie::kJan,
       [](VOORKEUR_REC& v) { Nummering(v, true, false, false); }},
      {"Parenteel opeenvolgend", parenteel, Familie::kJan,
       [](VOORKEUR_REC& v) { Nummering(v, false, true, false); }},
      {"Parenteel romeins", parenteel, Familie::kJan,
       [](VOORKEUR_REC& v) { Nummering(v, false, false, true); }},
      {"Parenteel per generatie", parenteel, Familie::kJan,
       [](VOORKEUR_REC& v) {
         v.SetPerGeneratie(true);
         v.SetPerTak(false);
       }},
      {"Parenteel per tak", parenteel, Familie::kJan,
       [](VOORKEUR_REC& v) {
         v.SetPerGeneratie(false);
         v.SetPerTak(true);
       }},
      {"Parenteel 2 generaties", parenteel, Familie::kJan,
       [](VOORKEUR_REC& v) {
         v.SetKAantal(true);
         v.KGeslachten = 2;
       }},
      {"Parenteel 4 generaties", parenteel, Familie::kJan,
       [](VOORKEUR_REC& v) {
         v.SetKAantal(true);
         v.KGeslachten = 4;
       }},
      {"Kwartierstaat van heden naar verleden", kwartierstaat, Familie::kTom,
       [](VOORKEUR_REC& v) {
         v.SetHedenNaarVerleden(true);
         v.SetVerledenNaarHeden(false);
       }},
      {"Kwartierstaat van verleden naar heden", kwartierstaat, Familie::kTom,
       [](VOORKEUR_REC& v) {
         v.SetHedenNaarVerleden(false);
         v.SetVerledenNaarHeden(true);
       }},
      {"Kwartierstaat 2 generaties", kwartierstaat, Familie::kTom,
       [](VOORKEUR_REC& v) {
         v.SetKAantal(true);
         v.KGeslachten = 2;
       }},
      {"Kwartierstaat 4 generaties", kwartierstaat, RapportFamilie::kNoor,
       [](VOORKEUR_REC& v) {
         v.SetKAantal(true);
         v.KGeslachten = 4;
       }},
      {"Kwartierstaat zonder levenden", kwartierstaat, Familie::kTom, {}, 24},
      {"Persoonskaart zonder levenden", kaart, Familie::kWillem, {}, 24},
      // With the check the report shows whom the publication filter allows.
      {"Parenteel met privacycontrole", parenteel, Familie::kJan, {}, 64, true},
      {"Persoonskaart een foto met partner", kaart, Familie::kPieter,
       [](VOORKEUR_REC& v) {
         v.SetKFoto(true);
         v.SetEenFoto(true);
         v.SetFotoPartner(true);
       }},
  };
  for (const Variatie& var : kVariaties) {
    StandaardVoorkeuren standaard;
    if (var.zet) var.zet(Configuratie.Voorkeur);
    std::unique_ptr<PrivacycontroleScope> controle;
    if (var.controle) controle = std::make_unique<PrivacycontroleScope>(0);
    const int32_t modus = var.privacy;
    const Uitvoer uit =
        Draai(fam, var.sjabloon, var.start, [modus](Sjab& s) { s.privacy_mode = modus; });
    EXPECT_EQ(uit.u.fouten, 0) << var.naam << "\n" << uit.u.log;
    EXPECT_EQ(uit.kapotte_links, std::vector<std::string>{}) << var.naam;
    VergelijkGoud(var.naam, uit);
  }
}

}  // namespace

namespace {

// The library's functions are called by name; a function that calls itself
// (as the line of fathers does) ends at the nesting limit with a message
// when nothing stops it, and the run ends with errors instead of a crash.
TEST(GebruikersFunctie, CalledByNameAndEndlessRecursionStopsAtTheLimit) {
  struct Geval {
    const char* sjabloon;
    const char* begin;  // how the log starts
    SjabloonStatus status;
  } gevallen[] = {
      {"_FUNCBEGI(\"_f\")\n[_NAME]:.\n_FUNCEND\n<_f>", "<[Jan]>", SjabloonStatus::kKlaar},
      {"_FUNCBEGI(\"_f\")\n<_LEVL>:.\n[?_LEVL<3?]?_BEGI\n_f:.\n_END\n_FUNCEND\n_f.", "<1><2><3>.",
       SjabloonStatus::kKlaar},
      {"_FUNCBEGI(\"_f\")\n_f\n_FUNCEND\n_f", "", SjabloonStatus::kFouten},
  };
  for (const Geval& g : gevallen) {
    fixtures::TempDir map;
    ExportResultaten res;
    res.sjabloon = map.File("f.hsj");
    std::ofstream(res.sjabloon, std::ios::binary) << g.sjabloon;
    res.data_map = map.File("uit");
    res.uitvoer_type = "TXT";
    res.uniek_nummer = [] { return 7u; };
    PERSOON_REC jan{};
    const HarnasUitkomst u = DraaiSjabloon(nullptr, &jan, res, [](Sjab& s) {
      SjabWaarde naam;
      naam.soort = 3;
      naam.tekst = "Jan";
      s.ZetVasteWaarde(Tag("_NAME"), naam);
    });
    EXPECT_EQ(u.log.rfind(g.begin, 0), 0u) << g.sjabloon << "\n" << u.log;
    EXPECT_EQ(u.status, g.status) << g.sjabloon;
    if (g.status == SjabloonStatus::kFouten) {
      EXPECT_NE(u.log.find("Sjabloon te diep genest"), std::string::npos) << u.log;
    }
  }
}

}  // namespace
